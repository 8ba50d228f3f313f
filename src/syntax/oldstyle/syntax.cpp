// oldstyle syntax: the line parser with its statement splitter, structure
// instances, the hooks the core's readers call, the directive lookup, the
// module's options and its message table.
#include <cstdio>
#include <cstring>

#include "ruvo.h"
#include "condstack.h"
#include "oldstyle_syntax.h"

char line_comment_char = ';';
const char *default_section_name = ".text";
const char *default_section_attrs = "acrwx";
const char *syntax_banner = "ruvo oldstyle syntax module 1.0 (c) 2026 the ruvo developers";
hash_table *directive_hash = nullptr;

message_entry syntax_messages[] = {
    {"syntax error", MSG_ERROR},
    {"invalid extension", MSG_ERROR},
    {"no space before operands", MSG_WARNING},
    {"too many closing parentheses", MSG_WARNING},
    {"missing closing parentheses", MSG_WARNING},
    {"missing operand", MSG_ERROR},
    {"garbage at end of line", MSG_WARNING},
    {"%c expected", MSG_WARNING},
    {"invalid data operand", MSG_ERROR},
    {", expected", MSG_WARNING},
    {"identifier expected", MSG_ERROR},
    {"invalid numeric expansion", MSG_ERROR},
    {"unexpected \"%s\" without \"%s\"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_ERROR},
    {"", MSG_WARNING},
    {"alignment too big", MSG_WARNING},
    {"label <%s> has already been defined", MSG_WARNING},
    {"skipping instruction in struct init", MSG_WARNING},
    {"last %d bytes of string constant have been cut", MSG_WARNING},
};
const int syntax_message_count = sizeof(syntax_messages) / sizeof(syntax_messages[0]);
static_assert(sizeof(syntax_messages) / sizeof(syntax_messages[0]) == 25);

int dot_directives;
int auto_export;
taddr org_option = -1;
int blank_ends_operands;
int no_c_prefixes;
int no_intel_suffixes;
int end_directive_seen;

namespace {

inline bool is_blank(char c) {
  return (char_classes.cls[static_cast<uint8_t>(c)] & char_class_table::blank) != 0;
}
inline bool is_hex_digit(char c) {
  return (char_classes.cls[static_cast<uint8_t>(c)] & char_class_table::hex) != 0;
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The blank skipper of the expression reader and the operand scanner: with
// -i a blank ends the text; a comment character ends it always.
inline char *cut_at_expr_blanks(char *s) {
  if (!blank_ends_operands)
    s = skip_blanks(s);
  else if (is_blank(*s))
    *s = '\0';
  if (*s == ';') *s = '\0';
  return s;
}

// The parts of a local label written at s: ".loop", "loop$" or "main.loop"
// (a global part given). Nothing is copied.
struct local_label_parts {
  const char *global;  // null: the most recent global label
  size_t global_len;
  const char *local;
  size_t local_len;
  char *end;  // past the name and its '$'
};

bool find_local_label(char *s, local_label_parts *out) {
  char c = *s;
  if (!is_id_char(c) && c != '.') return false;
  char *w = s + 1;
  while (is_id_char(*w)) w++;
  if (c == '.') {
    if (w - s < 2) return false;
    *out = {nullptr, 0, s + 1, size_t(w - s - 1), w};
    return true;
  }
  if (*w == '$') {
    *out = {nullptr, 0, s, size_t(w + 1 - s), w + 1};
    return true;
  }
  if (*w == '.' && is_id_char(w[1]) && !is_digit(c)) {
    char *local = w + 1;
    char *e = local;
    while (is_id_char(*e)) e++;
    *out = {s, size_t(w - s), local, size_t(e - local), e};
    return true;
  }
  return false;
}

// The label of the statement being parsed; it lives until the next one.
// A module buffer that grows to the longest name, so that labels cost no
// allocation of their own.
char *label_buffer;
size_t label_buffer_size;

char *label_room(size_t n) {
  if (n > label_buffer_size) {
    label_buffer_size = n < 256 ? 256 : n * 2;
    free_mem(label_buffer);
    label_buffer = static_cast<char *>(alloc_mem(label_buffer_size));
  }
  return label_buffer;
}

// Where the label of the statement at s ends: past its colon and the
// blanks after it; null when there is none. The name is described by
// *local (is_local set) or runs from *name_start to *name_end.
struct label_scan {
  char *start;
  char *end;  // of the name
  bool is_local;
  bool is_pc;
  local_label_parts local;
  // Where no label was found: the end of the name characters of the word
  // at start (past its first character), or null when the word was not
  // scanned. The statement's word is then not scanned again.
  char *word_end;
};

[[gnu::always_inline]] inline char *scan_statement_label(char *s, label_scan *out) {
  char *p = s;
  bool colon_required = false;
  if (is_blank(*p)) {
    p = skip_blanks(p);
    colon_required = true;
  }
  out->start = p;
  out->is_pc = false;
  out->is_local = false;
  out->word_end = nullptr;
  char *end = nullptr;
  // The name is scanned once: a local label shows in its first character
  // or the one after its name, and otherwise the name is skip_ident's.
  if (char c = *p; is_id_char(c) || c == '.') {
    char *w = p + 1;
    while (is_id_char(*w)) w++;
    out->word_end = w;
    if ((c == '.' || *w == '$' || *w == '.') && find_local_label(p, &out->local)) {
      out->is_local = true;
      end = out->local.end;
    } else if (is_id_start(c) && !(w == p + 1 && is_id_lone_forbidden(c))) {
      end = w;
    }
  }
  if (end) {
    out->end = end;
    char *q = skip_blanks(end);
    if (*q == ':') return skip_blanks(q + 1);
    if (!colon_required) return q;
  }
  if (*p == pc_symbol_char && *p && !is_id_char(p[1])) {
    out->is_local = false;
    out->is_pc = true;
    out->end = p + 1;
    return skip_blanks(p + 1);
  }
  return nullptr;
}

// The scanned label's full name, in label_buffer.
char *label_name(const label_scan &l) {
  if (!l.is_local) {
    size_t n = size_t(l.end - l.start);
    char *name = label_room(n + 1);
    memcpy(name, l.start, n);
    name[n] = '\0';
    return name;
  }
  const char *global = l.local.global;
  size_t global_len = l.local.global_len;
  if (!global) {
    global = recent_global_label;
    global_len = strlen(global);
  }
  char *name = label_room(global_len + l.local.local_len + 3);
  name[0] = ' ';
  memcpy(name + 1, global, global_len);
  name[global_len + 1] = ' ';
  memcpy(name + global_len + 2, l.local.local, l.local.local_len);
  name[global_len + l.local.local_len + 2] = '\0';
  return name;
}

// A label keyword at s (with its dot under -dotdir), compared without
// regard to case: the position after it, or null.
char *label_keyword(char *s, const char *word, size_t n) {
  if (dot_directives) {
    if (*s != '.') return nullptr;
    s++;
  }
  if (compare_nocase_n(s, word, n) != 0) return nullptr;
  return s + n;
}

// Followed by a blank ("equ", "set"), or also by the statement's end (macro).
char *keyword_then_blank(char *s, const char *word, size_t n, bool end_too) {
  char *after = label_keyword(s, word, n);
  if (!after) return nullptr;
  if (is_blank(*after) || (end_too && at_statement_end(*after))) return after;
  return nullptr;
}

void export_if_wanted(symbol *sym) {
  if (auto_export && sym && !is_local_name(sym->name)) sym->flags |= EXPORT;
}

// A word of 1 to 7 name characters folded to lower case (A-Z, as the nocase
// lookups fold) and its length in one key, 0 for other lengths. Name
// characters lie below 0x80, so no byte carries into the next.
uint64_t short_word_key(const char *name, size_t len) {
  if (len == 0 || len > 7) return 0;
  uint64_t key = pack_short_name(name, len);
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  uint64_t upper = (key + ones * (0x80 - 'A')) & ~(key + ones * (0x80 - 'Z' - 1)) & highs;
  key |= upper >> 2;
  return key << 8 | len;
}

// A bit per length and folded first and last character of the directive
// names: most words asked for, mnemonics, have no bit and are answered
// without a further look.
uint64_t directive_outlines[64];

inline uint8_t fold(char c) { return uint8_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }
inline unsigned outline_bit(const char *name, size_t len) {
  return unsigned(len * 0x9E37u + fold(name[0]) * 0x3Bu + fold(name[len - 1]) * 0x1F5u) & 4095u;
}
inline bool may_be_directive(const char *name, size_t len) {
  unsigned b = outline_bit(name, len);
  return (directive_outlines[b >> 6] >> (b & 63)) & 1;
}

// The directive rows of the short names (up to 7 bytes), as directive_hash
// answers them, by their key: every statement's word is asked for, mostly a
// mnemonic, and one probe or two settle it without hashing the word. Longer
// words are asked of directive_hash.
struct short_directive {
  uint64_t key;  // 0: an empty slot
  int row;
};
constexpr unsigned short_directive_bits = 9;
short_directive short_directives[size_t(1) << short_directive_bits];

void add_short_directive(uint64_t key, int row) {
  constexpr size_t mask = (size_t(1) << short_directive_bits) - 1;
  for (size_t i = short_name_slot(key, short_directive_bits);; i = (i + 1) & mask) {
    if (short_directives[i].key == key) return;
    if (!short_directives[i].key) {
      short_directives[i] = short_directive{key, row};
      return;
    }
  }
}

// The row of a word of 1 to 7 bytes with this key, or -1.
int find_short_directive(uint64_t key) {
  constexpr size_t mask = (size_t(1) << short_directive_bits) - 1;
  for (size_t i = short_name_slot(key, short_directive_bits);; i = (i + 1) & mask) {
    const short_directive &e = short_directives[i];
    if (e.key == key) return e.row;
    if (!e.key) return -1;
  }
}

// find_directive for the word at s (not a blank), whose name characters
// after the first end at end.
int find_directive_after_outline(char **cursor, char *name, char *end, size_t len);

// The quick refusal inline: most statement words are mnemonics, which the
// outline of the directive names passes over.
[[gnu::always_inline]] inline int find_directive_at(char **cursor, char *s, char *end) {
  if (!is_id_start(*s)) return -1;
  char *name = s;
  if (*s == '.') {
    if (!dot_directives) return -1;
    name = s + 1;
  }
  size_t len = size_t(end - name);
  if (len == 0 || !directive_hash || !may_be_directive(name, len)) return -1;
  return find_directive_after_outline(cursor, name, end, len);
}

int find_directive_after_outline(char **cursor, char *name, char *end, size_t len) {
  if (uint64_t key = short_word_key(name, len)) {
    int row = find_short_directive(key);
    if (row >= 0) *cursor = end;
    return row;
  }
  hash_data d;
  if (!hash_lookup_len_nocase(directive_hash, name, len, &d)) return -1;
  *cursor = end;
  return int(d.idx);
}

enum class skip_role : uint8_t { none, if_block, else_block, endif_block };
skip_role *row_roles;

void parse_skipped_statement(char *s) {
  label_scan l;
  if (char *after = scan_statement_label(s, &l)) s = after;
  int row = find_directive(&s);
  if (row < 0) return;
  switch (row_roles[row]) {
    case skip_role::if_block: condstack_skip_nested(); break;
    case skip_role::else_block: condstack_else_while_skipping(); break;
    case skip_role::endif_block: condstack_endif(); break;
    case skip_role::none: break;
  }
}

void instantiate_structure(section *model, char *s);
char *scan_operand_end(char *s);

// The statement's label, a label of the current section's pc; parsing goes
// on at s.
int define_line_label(char **cursor, char *s, char *name) {
  section *sec = get_default_section();
  symbol *sym = set_label_symbol(sec, name);
  if (sec) append_atom(sec, make_label_atom(sym));
  export_if_wanted(sym);
  *cursor = s;
  return 0;
}

// The label keywords: 1 when the statement is finished, else 0 and *s is
// where parsing goes on.
int parse_label_line(char **cursor, const label_scan &l) {
  char *s = *cursor;
  char *name = label_name(l);
  char *after;
  // Most labels stand alone or before an instruction: every keyword begins
  // with one of these letters (after its dot, with -dotdir).
  const char *k = s;
  if (dot_directives && *k == '.') k++;
  char c = char(*k | 0x20);
  bool keyword_start = (k != s || !dot_directives) && (c == 'e' || c == 's' || c == 'm');
  if (*s != '=' && !keyword_start) return define_line_label(cursor, s, name);
  if (*s == '=' || (after = keyword_then_blank(s, "equ", 3, false)) ||
      (after = keyword_then_blank(s, "eq", 2, false))) {
    if (*s == '=') after = s + 1;
    if (l.is_pc) {
      directive_org(skip_blanks(after));
      return 1;
    }
    s = skip_blanks(after);
    symbol *sym = set_equate_symbol(name, read_expr_pc_label(&s));
    export_if_wanted(sym);
    *cursor = s;
    return 0;
  }
  if ((after = keyword_then_blank(s, "set", 3, false))) {
    if (l.is_pc) {
      report_syntax(OMSG_IDENTIFIER_EXPECTED);
      return 1;
    }
    s = skip_blanks(after);
    symbol *sym = set_expr_symbol(name, read_expr_pc_label(&s));
    export_if_wanted(sym);
    *cursor = s;
    return 0;
  }
  if ((after = keyword_then_blank(s, "macro", 5, true)) ||
      (after = keyword_then_blank(s, "mac", 3, true))) {
    char *id_end = skip_ident(l.start);
    if (!id_end) {
      report_syntax(OMSG_IDENTIFIER_EXPECTED);
      return 1;
    }
    size_t n = size_t(id_end - l.start);
    char *macro_name = label_room(n + 1);
    memcpy(macro_name, l.start, n);
    macro_name[n] = '\0';
    define_macro(macro_name, active_macro_end_keywords(), skip_blanks(after));
    return 1;
  }
  return define_line_label(cursor, s, name);
}

void parse_statement(char *s) {
  if (end_directive_seen) return;
  if (!condstack_state()) {
    parse_skipped_statement(s);
    return;
  }
  label_scan l;
  // The statement's word as the label scan found it, when no label came
  // before it.
  char *word = nullptr, *word_end = nullptr;
  if (char *after = scan_statement_label(s, &l)) {
    s = after;
    if (parse_label_line(&s, l)) return;
  } else {
    word = l.start;
    word_end = l.word_end;
  }
  s = skip_blanks(s);
  if (at_statement_end(*s)) return;
  s = skip_blanks(parse_cpu_statement(s));
  if (at_statement_end(*s)) return;
  if (*s == pc_symbol_char && s[1] == '=') {
    directive_org(skip_blanks(s + 2));
    return;
  }
  if (s != word || !word_end) {
    word = s;
    word_end = s + 1;
    while (is_id_char(*word_end)) word_end++;
  }
  int row = find_directive_at(&s, s, word_end);
  if (row >= 0) {
    directive_table[row].handler(skip_blanks(s));
    return;
  }
  if (!is_id_start(*s)) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return;
  }
  char *mnemonic = s;
  // Name characters are no blanks: the mnemonic runs on from their end.
  s = word_end;
  while (*s && !is_blank(*s)) s++;
  int mnemonic_len = int(s - mnemonic);
  s = skip_blanks(s);
  if (call_macro(mnemonic, mnemonic_len, nullptr, nullptr, 0, s)) return;
  if (section *model = lookup_structure(mnemonic, mnemonic_len)) {
    instantiate_structure(model, s);
    return;
  }

  char *ops[MAX_OPERANDS];
  int op_lens[MAX_OPERANDS];
  int n = 0;
  while (!at_statement_end(*s) && n < MAX_OPERANDS) {
    char *end = scan_operand_end(s);
    char *text_end = end;
    while (text_end > s && is_blank(text_end[-1])) text_end--;
    if (text_end == s) {
      report_syntax(OMSG_MISSING_OPERAND);
    } else {
      ops[n] = s;
      op_lens[n] = int(text_end - s);
      n++;
    }
    s = end;
    if (blank_ends_operands) {
      if (*s != ',') break;
      s++;
    } else {
      s = skip_blanks(s);
      if (*s != ',') break;
      s = skip_blanks(s + 1);
    }
  }
  check_eol(s);
  if (instruction *ip = make_instruction(mnemonic, mnemonic_len, n, ops, op_lens))
    append_inst_atom(get_default_section(), ip);
}

// A data field of a structure instance: the model's size, zeros but for
// what the initialiser gives.
void instance_data(atom *a, char *s, char *end) {
  size_t size = a->content.data->size;
  data_block *db = new_data_block();
  db->size = size;
  db->data = static_cast<uint8_t *>(alloc_zeroed(size ? size : 1));
  if (*s == '"' || *s == '\'') {
    size_t count = 0;
    check_quoted(s, *s, &count);
    uint8_t small[64];
    uint8_t *chars = count <= sizeof small ? small : static_cast<uint8_t *>(alloc_mem(count));
    copy_quoted(chars, s, *s, 8);
    memcpy(db->data, chars, count < size ? count : size);
    if (chars != small) free_mem(chars);
    if (count > size) report_syntax(OMSG_STRING_CUT, int(count - size));
  } else {
    char saved = *end;
    *end = '\0';
    taddr value = read_const_expr(&s);
    *end = saved;
    // The value as the build stores a constant field: four or two bytes at
    // the start, or (big-endian) its two low bytes at the field's end.
    constexpr size_t width = z80_dialect ? 4 : 2;
    uint8_t bytes[width];
    write_value(RUVO_BIG_ENDIAN, bytes, width, uint64_t(int64_t(value)));
    if (!RUVO_BIG_ENDIAN)
      memcpy(db->data, bytes, width < size ? width : size);
    else if (size >= width)
      memcpy(db->data + size - width, bytes, width);
    else
      memcpy(db->data, bytes + width - size, size);
  }
  append_atom(get_default_section(), make_data_atom(db, atom_align(a)));
}

void instantiate_structure(section *model, char *s) {
  section *sec = get_default_section();
  for (atom *a = model->first; a; a = a->next) {
    if (a->type == ATOM_INST) {
      report_syntax(OMSG_SKIPPING_INSTRUCTION);
      continue;
    }
    if (a->type != ATOM_DATA && a->type != ATOM_DATADEF && a->type != ATOM_SPACE) continue;
    s = skip_blanks(s);
    char *end = find_operand_end(s);
    char *text_end = end;
    while (text_end > s && is_blank(text_end[-1])) text_end--;
    if (text_end == s) {
      append_atom(sec, copy_atom(a));
    } else if (a->type == ATOM_DATADEF) {
      operand *op = make_operand();
      if (parse_operand(s, int(text_end - s), op, DATA_OPERAND_TYPE) > 0) {
        atom *d = make_datadef_atom(a->content.datadef->bits, op);
        set_atom_align(d, atom_align(a));
        append_atom(sec, d);
      } else {
        free_mem(op);
        report_syntax(OMSG_INVALID_DATA_OPERAND);
      }
    } else if (a->type == ATOM_SPACE) {
      const space_block *m = a->content.space;
      char saved = *end;
      *end = '\0';
      char *p = s;
      expr *fill = read_expr_pc_label(&p);
      *end = saved;
      atom *c = copy_atom(a);
      c->content.space = new_space_block(clone_expr(m->count_expr), m->element_size, fill);
      append_atom(sec, c);
    } else {
      instance_data(a, s, text_end);
    }
    s = skip_blanks(end);
    if (*s == ',') s++;
  }
  check_eol(s);
}

// z80 build: the ':' that ends the statement at s is made a NUL and its
// position returned; null when the statement runs to the line's end. A
// label's own colon at the line's start is no separator.
[[maybe_unused]] char *split_statement(char *s, bool line_start) {
  char *p = s;
  if (line_start) {
    label_scan l;
    if (char *after = scan_statement_label(p, &l)) p = after;
  }
  for (;;) {
    char c = *p;
    if (c == '\0' || c == ';') return nullptr;
    if (c == ':') {
      *p = '\0';
      return p;
    }
    // A quote right after a letter is part of a word: "af'".
    if ((c == '\'' || c == '"') && !is_letter(p[-1])) {
      p = check_quoted(p, c, nullptr);
      continue;
    }
    p++;
  }
}

}  // namespace

int setup_syntax() {
  directive_hash = create_hash_table(512);
  row_roles = static_cast<skip_role *>(alloc_zeroed(size_t(directive_count) * sizeof(skip_role)));
  for (int i = 0; i < directive_count; i++) {
    const char *name = directive_table[i].name;
    hash_data d;
    d.idx = static_cast<size_t>(i);
    hash_insert(directive_hash, name, d);
    if (name[0] == 'i' && name[1] == 'f')
      row_roles[i] = skip_role::if_block;
    else if (!strcmp(name, "else") || !strcmp(name, "el"))
      row_roles[i] = skip_role::else_block;
    else if (!strcmp(name, "endif"))
      row_roles[i] = skip_role::endif_block;
  }
  // Filled after every name is in, with the row the hash gives each name.
  for (int i = 0; i < directive_count; i++) {
    const char *name = directive_table[i].name;
    unsigned b = outline_bit(name, strlen(name));
    directive_outlines[b >> 6] |= uint64_t{1} << (b & 63);
    hash_data d;
    uint64_t key = short_word_key(name, strlen(name));
    if (key && hash_lookup_len_nocase(directive_hash, name, strlen(name), &d))
      add_short_directive(key, int(d.idx));
  }
  condstack_init();
  set_internal_symbol("__RPTCNT", -1);
  pc_symbol_char = '*';
  if (org_option != -1) make_current_section(open_org_section(org_option));
  return 1;
}

int parse_syntax_option(char *opt) {
  if (!strcmp(opt, "-dotdir")) {
    dot_directives = 1;
    return 1;
  }
  if (!strcmp(opt, "-autoexp")) {
    auto_export = 1;
    return 1;
  }
  if (!strncmp(opt, "-org=", 5)) {
    const char *p = opt + 5;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Wrapping accumulation in the address width: a long number is no
    // reason for undefined behaviour.
    taddr_unsigned v = 0;
    for (; is_digit(*p); p++) v = taddr_unsigned(v * 10u + unsigned(*p - '0'));
    if (negative) v = taddr_unsigned(0u - v);
    org_option = taddr(v);
    return 1;
  }
  if (!strcmp(opt, "-i")) {
    blank_ends_operands = 1;
    return 1;
  }
  if (!strcmp(opt, "-noc")) {
    no_c_prefixes = 1;
    return 1;
  }
  if (!strcmp(opt, "-noi")) {
    no_intel_suffixes = 1;
    return 1;
  }
  return 0;
}

void parse_lines() {
  for (char *line; (line = next_line());) {
    if constexpr (z80_dialect) {
      char *s = line;
      for (;;) {
        char *next = end_directive_seen ? nullptr : split_statement(s, s == line);
        parse_statement(s);
        if (!next) break;
        // The next statement begins with a blank: no label can start it.
        *next = ' ';
        s = next;
      }
    } else {
      parse_statement(line);
    }
  }
  condstack_check_closed();
}

char *skip_expr_blanks(char *s) { return cut_at_expr_blanks(s); }

void check_eol(char *s) {
  if (blank_ends_operands) {
    if (!at_statement_end(*s) && !is_blank(*s)) report_syntax(OMSG_GARBAGE_AT_EOL);
    return;
  }
  s = skip_blanks(s);
  if (!at_statement_end(*s)) report_syntax(OMSG_GARBAGE_AT_EOL);
}

int find_directive(char **cursor) {
  char *s = skip_blanks(*cursor);
  if (!is_id_start(*s)) return -1;
  char *end = s + 1;
  while (is_id_char(*end)) end++;
  return find_directive_at(cursor, s, end);
}

namespace {

// The operand scan inline, for the statement parser's loop over operands.
[[gnu::always_inline]] inline char *scan_operand_end(char *s) {
  int depth = 0;
  char last = 0;
  s = cut_at_expr_blanks(s);
  for (;;) {
    // Most of an operand is names and digits: a run of them is one table
    // look a character.
    if (char_classes.cls[uint8_t(*s)] & char_class_table::operand_plain) {
      do s++;
      while (char_classes.cls[uint8_t(*s)] & char_class_table::operand_plain);
      last = s[-1];
      s = cut_at_expr_blanks(s);
      continue;
    }
    char c = *s;
    if (c == '\0') {
      if (depth > 0) report_syntax(OMSG_MISSING_CLOSING_PARENS);
      return s;
    }
    if (c == ',' && depth == 0) return s;
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (depth == 0)
        report_syntax(OMSG_TOO_MANY_CLOSING_PARENS);
      else
        depth--;
    } else if ((c == '\'' || c == '"') && !(z80_dialect && is_letter(last))) {
      s = cut_at_expr_blanks(check_quoted(s, c, nullptr));
      last = c;
      continue;
    }
    last = c;
    s = cut_at_expr_blanks(s + 1);
  }
}

}  // namespace

char *find_operand_end(char *s) { return scan_operand_end(s); }

// ------------------------------------------------ numbers and local labels

namespace {

// The radix an Intel-style suffix gives the number at s, or 0.
int intel_suffix_radix(const char *s) {
  // The smallest radix all digits so far fit, and all but the last.
  int all = 2, before_last = 2;
  const char *p = s;
  for (; is_hex_digit(*p); p++) {
    char c = *p;
    int needs = c <= '1' ? 2 : c <= '7' ? 8 : c <= '9' ? 10 : 16;
    before_last = all;
    if (needs > all) all = needs;
  }
  if (p == s) return 0;
  char c = *p;
  if (c == 'h' || c == 'H') return 16;
  if ((c == 'o' || c == 'O' || c == 'q' || c == 'Q') && all <= 8) return 8;
  if (p - s >= 2) {
    char last = p[-1];
    if ((last == 'd' || last == 'D') && before_last <= 10) return 10;
    if ((last == 'b' || last == 'B') && before_last <= 2) return 2;
  }
  return 0;
}

}  // namespace

char *scan_radix_prefix(char *s, int *radix) {
  char c = *s;
  // The commonest prefix first: no digit is a '$'.
  if (c == '$' && is_hex_digit(s[1])) {
    *radix = 16;
    return s + 1;
  }
  if (is_digit(c)) {
    if (!no_intel_suffixes) {
      if (int r = intel_suffix_radix(s)) {
        *radix = r;
        return s;
      }
    }
    *radix = 10;
    if (no_c_prefixes) return s;
    if (c == '0') {
      if (s[1] == 'x' || s[1] == 'X') {
        *radix = 16;
        return s + 2;
      }
      if (s[1] == 'b' || s[1] == 'B') {
        *radix = 2;
        return s + 2;
      }
      *radix = 8;
      return s;
    }
    if (c >= '2' && s[1] == '#') {
      *radix = c - '0';
      return s + 2;
    }
    return s;
  }
  if (z80_dialect && (c == '#' || c == '&') && is_hex_digit(s[1])) {
    *radix = 16;
    return s + 1;
  }
  if (c == '%') {
    *radix = 2;
    return s + 1;
  }
  if (c == '@') {
    *radix = z80_dialect ? 2 : 8;
    return s + 1;
  }
  *radix = 0;
  return s;
}

char *scan_radix_suffix(char *start, char *end) {
  if (is_digit(*start) && !no_intel_suffixes && intel_suffix_radix(start)) return end + 1;
  return end;
}

char *scan_local_label(char **cursor) {
  local_label_parts l;
  if (!find_local_label(*cursor, &l)) return nullptr;
  char *name = build_local_name(l.global, l.global_len, l.local, l.local_len);
  *cursor = skip_blanks(l.end);
  return name;
}

// -------------------------------------------------------------- macros

char *scan_macro_argument(macro *, char *s, text_span *arg, text_span *keyword) {
  keyword->len = 0;
  char *end;
  char *text_end;
  if (*s == '"' || *s == '\'') {
    end = check_quoted(s, *s, nullptr);
    text_end = end;
  } else {
    end = find_operand_end(s);
    text_end = end;
    while (text_end > s && is_blank(text_end[-1])) text_end--;
  }
  arg->text = s;
  arg->len = int(text_end - s);
  return end;
}

namespace {

// "\<name>": the decimal value of an equate. 0 and the cursor moved past
// the '>' when written or nothing is to be written; -1 when the room is too
// small; -2 after a message (the backslash then stays as written).
int numeric_expansion(char **cursor, char *out, size_t room, int *written) {
  char *s = *cursor + 2;
  char *name = scan_local_label(&s);
  if (!name) {
    if (char *end = skip_ident(s)) {
      name = copy_string_n(s, size_t(end - s));
      s = end;
    }
  }
  if (!name) {
    report_syntax(OMSG_IDENTIFIER_EXPECTED);
    return -2;
  }
  if (*s != '>') {
    free_mem(name);
    report_syntax(OMSG_INVALID_NUMERIC_EXPANSION);
    return -2;
  }
  symbol *sym = lookup_symbol(name);
  free_mem(name);
  taddr value = 0;
  *written = 0;
  expr held;
  if (sym && sym->type == SYM_EXPR && compute_expr(symbol_tree(sym, &held), &value, nullptr, 0)) {
    char digits[16];
    int n = snprintf(digits, sizeof digits, "%lu",
                     static_cast<unsigned long>(static_cast<uint32_t>(int32_t(value))));
    if (size_t(n) > room) return -1;
    memcpy(out, digits, size_t(n));
    *written = n;
  }
  *cursor = s + 1;
  return 0;
}

}  // namespace

int expand_macro_escape(source *src, char **cursor, char *out, size_t room) {
  char *s = *cursor;
  if (*s != '\\') return 0;
  char c = s[1];
  if (c == '\\') {
    size_t n = escapes_enabled ? 2 : 1;
    if (n > room) return -1;
    out[0] = '\\';
    if (n == 2) out[1] = '\\';
    *cursor = s + 2;
    return int(n);
  }
  if (is_digit(c)) {
    int n = fetch_macro_param(src, c == '0' ? 0 : c - '1', out, room);
    if (n < 0) return -1;
    *cursor = s + 2;
    return n;
  }
  if (c == '@') {
    char digits[16];
    int n = snprintf(digits, sizeof digits, "_%06u", src->id);
    if (size_t(n) > room) return -1;
    memcpy(out, digits, size_t(n));
    *cursor = s + 2;
    return n;
  }
  if (c == '(' && s[2] == ')') {
    *cursor = s + 3;
    return 0;
  }
  if (c == '<') {
    int written = 0;
    int r = numeric_expansion(cursor, out, room, &written);
    if (r == -1) return -1;
    return r == 0 ? written : 0;
  }
  if (char *end = skip_ident(s + 1)) {
    int index = macro_keyword_index(src, s + 1, int(end - (s + 1)));
    if (index >= 0) {
      int n = fetch_macro_param(src, index, out, room);
      if (n < 0) return -1;
      *cursor = end;
      return n;
    }
  }
  // Any other backslash stays as written, so that string escapes such as
  // "\n" reach the string reader unchanged.
  return 0;
}

char *skip_param_name(char *s) {
  if (*s == '\\') s++;
  return skip_ident(s);
}
