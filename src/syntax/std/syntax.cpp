// std syntax: the line parser, the hooks the core's readers call, the
// directive lookup, the module's options and its message table.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "ruvo.h"
#include "condstack.h"
#include "std_syntax.h"

char line_comment_char = '#';
const char *default_section_name = ".text";
const char *default_section_attrs = "acrwx";
const char *syntax_banner = "ruvo std syntax module 1.0 (c) 2026 the ruvo developers";
hash_table *directive_hash = nullptr;

message_entry syntax_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "syntax_messages.def"
#undef MESSAGE
};
const int syntax_message_count = sizeof(syntax_messages) / sizeof(syntax_messages[0]);
static_assert(syntax_message_count == std_syntax_message_rows && std_syntax_message_rows == 24);
#define MESSAGE(shown, name, kind, text) static_assert(name + 1001 == shown);
#include "syntax_messages.def"
#undef MESSAGE

int align_data;
int dot_not_needed;
int no_escapes;
int alloc_commons;
taddr small_data_limit = -1;
int assembly_aborted;

namespace {

// isspace of the C locale, the only one the assembler runs in, without a
// library call per character.
inline bool is_blank(char c) {
  return (char_classes.cls[static_cast<uint8_t>(c)] & char_class_table::blank) != 0;
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The end of a statement: the terminating NUL or the comment character.
inline bool at_statement_end(char c) { return c == '\0' || c == '#'; }

// The bytes find_operand_end must look at; it passes over all others at once.
struct operand_stop_table {
  bool stop[256];
  constexpr operand_stop_table() : stop() {
    const char stops[] = {'\0', '#', ',', '(', ')', '\'', '"'};
    for (char c : stops) stop[static_cast<uint8_t>(c)] = true;
  }
};
constexpr operand_stop_table operand_stops;

// find_operand_end, inline in the statement parser that asks it for every
// operand.
[[gnu::always_inline]] inline char *operand_end(char *s) {
  int depth = 0;
  for (;;) {
    // Four bytes a step; each is read only after the one before it passed,
    // so nothing past the terminating NUL is touched.
    while (!operand_stops.stop[static_cast<uint8_t>(s[0])]) {
      if (operand_stops.stop[static_cast<uint8_t>(s[1])]) {
        s += 1;
        break;
      }
      if (operand_stops.stop[static_cast<uint8_t>(s[2])]) {
        s += 2;
        break;
      }
      if (operand_stops.stop[static_cast<uint8_t>(s[3])]) {
        s += 3;
        break;
      }
      s += 4;
    }
    char c = *s;
    if (at_statement_end(c)) {
      if (depth > 0) report_syntax(SMSG_MISSING_CLOSING_PARENS);
      return s;
    }
    if (c == ',' && depth == 0) return s;
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (depth == 0)
        report_syntax(SMSG_TOO_MANY_CLOSING_PARENS);
      else
        depth--;
    } else if (c == '\'' || c == '"') {
      s = check_quoted(s, c, nullptr);
      continue;
    }
    s++;
  }
}

// The section that labels and instructions go to; the default one is made
// when code comes before any section directive.
section *current_section() { return get_default_section(); }

// Directive rows that the parser follows while a conditional block is skipped.
int else_row = -1;
int endif_row = -1;

bool is_if_row(int row) {
  const char *name = directive_table[row].name;
  return name[0] == 'i' && name[1] == 'f';
}

// A line inside a skipped conditional block: only the conditional directives
// count, and only for the nesting of the stack.
void parse_skipped_line(char *s) {
  if (char *label = read_label_def(&s, 1)) free_mem(label);
  int row = find_directive(&s);
  if (row < 0) return;
  if (is_if_row(row))
    condstack_skip_nested();
  else if (row == else_row)
    condstack_else_while_skipping();
  else if (row == endif_row)
    condstack_endif();
}

// A word that find_directive turns away unread: s is past any blanks.
inline bool may_be_directive(const char *s) { return *s == '.' || dot_not_needed; }

// Whether read_label_def could find a label at s (past any blanks): a plain
// identifier is one only when a colon follows, and most statements start
// with a mnemonic, which is then scanned no further than here.
bool may_be_label(char *s) {
  char c = *s;
  if (!is_id_start(c) || c == '_' || (c == '.' && (is_digit(s[1]) || s[1] == '_'))) return true;
  char *end = s + 1;
  while (is_id_char(*end)) end++;
  return *skip_blanks(end) == ':';
}

void parse_instruction_statement(char *s);

void parse_statement(char *s) {
  // parse_lines passes the line past its blanks.
  if (may_be_directive(s) && dispatch_directive(s)) return;
  if (at_statement_end(*s)) return;
  char *first = s;

  if (char *name = may_be_label(s) ? read_label_def(&s, 1) : nullptr) {
    section *sec = current_section();
    symbol *sym = set_label_symbol(sec, name);
    if (sec) append_atom(sec, make_label_atom(sym));
    free_mem(name);
    s = skip_blanks(s);
    if (at_statement_end(*s)) return;
  }

  // s is past blanks here: only a statement the backend took moves it.
  char *after_cpu = parse_cpu_statement(s);
  if (after_cpu != s) {
    s = skip_blanks(after_cpu);
    if (at_statement_end(*s)) return;
  }
  // Looked up once more only when something stood before it: a directive
  // at the very start was already ruled out above.
  if (s != first && may_be_directive(s) && dispatch_directive(s)) return;

  if (!is_id_start(*s)) {
    report_syntax(SMSG_IDENTIFIER_EXPECTED);
    return;
  }
  parse_instruction_statement(s);
}

void parse_instruction_statement(char *s) {
  char *mnemonic = s;
  int mnemonic_len = 0;
  char *quals[MAX_QUALIFIERS > 0 ? MAX_QUALIFIERS : 1] = {};
  int qual_lens[MAX_QUALIFIERS > 0 ? MAX_QUALIFIERS : 1] = {};
  int num_quals = 0;
  char *word_end = parse_instruction(s, &mnemonic_len, quals, qual_lens, &num_quals);
  s = skip_blanks(word_end);

  // A macro may itself end in a letter that reads as a size suffix: the whole
  // word is tried as a macro before the split-off form.
  int word_len = static_cast<int>(word_end - mnemonic);
  if (word_len != mnemonic_len && call_macro(mnemonic, word_len, nullptr, nullptr, 0, s)) return;
  if (call_macro(mnemonic, mnemonic_len, quals, qual_lens, num_quals, s)) return;

  char *ops[MAX_OPERANDS];
  int op_lens[MAX_OPERANDS];
  int num_ops = 0;
  if (!at_statement_end(*s)) {
    for (;;) {
      char *end = operand_end(s);
      char *text_end = end;
      while (text_end > s && is_blank(text_end[-1])) text_end--;
      if (text_end == s) {
        report_syntax(SMSG_MISSING_OPERAND);
      } else {
        ops[num_ops] = s;
        op_lens[num_ops] = static_cast<int>(text_end - s);
        num_ops++;
      }
      // find_operand_end stops at a ',' or the statement's end, never a blank.
      s = end;
      if (*s != ',' || num_ops == MAX_OPERANDS) break;
      char *next = skip_blanks(s + 1);
      if (at_statement_end(*next)) break;
      s = next;
    }
  }
  if (!at_statement_end(*s)) report_syntax(SMSG_SCRATCH_AT_EOL);

  instruction *ip = make_instruction(mnemonic, mnemonic_len, num_ops, ops, op_lens);
  if (!ip) return;
#if MAX_QUALIFIERS > 0
  ip->qualifiers[0] =
      num_quals > 0 ? copy_qualifier(ip, 0, quals[0], static_cast<size_t>(qual_lens[0])) : nullptr;
#endif
  section *sec = current_section();
  if (sec) append_inst_atom(sec, ip);
}

}  // namespace

int setup_syntax() {
  directive_hash = create_hash_table(512);
  for (int i = 0; i < directive_count; i++) {
    hash_data d;
    d.idx = static_cast<size_t>(i);
    hash_insert(directive_hash, directive_table[i].name, d);
    if (!std::strcmp(directive_table[i].name, "else")) else_row = i;
    if (!std::strcmp(directive_table[i].name, "endif")) endif_row = i;
  }
  condstack_init();
  pc_symbol_char = '.';
  nocase_macros = 1;
  escapes_enabled = no_escapes ? 0 : 1;
  return 1;
}

int parse_syntax_option(char *opt) {
  if (!std::strcmp(opt, "-align")) {
    align_data = 1;
    return 1;
  }
  if (!std::strcmp(opt, "-nodotneeded")) {
    dot_not_needed = 1;
    return 1;
  }
  if (!std::strcmp(opt, "-noesc")) {
    no_escapes = 1;
    return 1;
  }
  if (!std::strcmp(opt, "-ac")) {
    alloc_commons = 1;
    return 1;
  }
  if (!std::strncmp(opt, "-sdlimit=", 9)) {
    const char *p = opt + 9;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Wrapping accumulation: an over-long number is no reason for undefined
    // behaviour.
    taddr_unsigned v = 0;
    for (; is_digit(*p); p++) v = static_cast<taddr_unsigned>(v * 10u + static_cast<unsigned>(*p - '0'));
    if (negative) v = static_cast<taddr_unsigned>(0u - v);
    taddr limit = static_cast<taddr>(v);
    small_data_limit = limit >= 1 ? limit : -1;
    return 1;
  }
  return 0;
}

void parse_lines() {
  for (char *line; (line = next_line());) {
    if (assembly_aborted) continue;
    char *s = skip_blanks(line);
    if (*s == '#') continue;
    if (!condstack_state()) {
      parse_skipped_line(s);
      continue;
    }
    parse_statement(s);
  }
  condstack_check_closed();
}

void check_eol(char *s) {
  s = skip_blanks(s);
  if (!at_statement_end(*s)) report_syntax(SMSG_SCRATCH_AT_EOL);
}

char *scan_radix_prefix(char *s, int *radix) {
  if (!is_digit(*s)) {
    *radix = 0;
    return s;
  }
  *radix = 10;
  if (*s != '0') return s;
  switch (s[1]) {
    case 'x':
    case 'X':
      *radix = 16;
      return s + 2;
    case 'b':
    case 'B':
      *radix = 2;
      return s + 2;
    case 'd':
    case 'D':
    case 'f':
    case 'F':
    case 'r':
    case 'R':
      return s + 2;
    default:
      if (is_digit(s[1])) *radix = 8;
      return s;
  }
}

char *scan_radix_suffix(char *, char *end) { return end; }

char *scan_local_label(char **cursor) {
  char *s = *cursor;
  char *end = nullptr;
  if (*s == '.' && (is_digit(s[1]) || s[1] == '_')) {
    end = s + 1;
    while (is_digit(*end) || *end == '_') end++;
  } else if (is_digit(*s) || *s == '_') {
    char *p = s + 1;
    while (is_digit(*p)) p++;
    if (*p == '$' && is_digit(p[-1])) end = p + 1;
  }
  if (!end) return nullptr;
  char *name = build_local_name(nullptr, 0, s, static_cast<size_t>(end - s));
  *cursor = skip_blanks(end);
  return name;
}

char *scan_macro_argument(macro *, char *s, text_span *arg, text_span *keyword) {
  keyword->len = 0;
  if (char *id_end = skip_ident(s)) {
    char *p = skip_blanks(id_end);
    if (*p == '=') {
      keyword->len = static_cast<int>(id_end - s);
      keyword->text = s;
      s = skip_blanks(p + 1);
    }
  }

  if (*s == '\'') {
    char *p = s;
    taddr value = read_const_expr(&p);
    char digits[16];
    int n = std::snprintf(digits, sizeof digits, "%lu",
                          static_cast<unsigned long>(static_cast<uint32_t>(value)));
    arg->text = copy_string(digits);
    arg->len = n;
    return p;
  }

  if (*s == '"') {
    char *text = s + 1;
    char *close = std::strchr(text, '"');
    if (!close) {
      report_general(GMSG_EXPECTED, '"');
      arg->text = text;
      arg->len = static_cast<int>(std::strlen(text));
      return text + arg->len;
    }
    arg->text = text;
    arg->len = static_cast<int>(close - text);
    return close + 1;
  }

  int depth = 0;
  char *p = s;
  for (; !at_statement_end(*p); p++) {
    if (*p == '(') {
      depth++;
    } else if (*p == ')') {
      if (depth == 0) break;
      depth--;
    } else if (depth == 0 && (*p == ',' || is_blank(*p))) {
      break;
    }
  }
  arg->text = s;
  arg->len = static_cast<int>(p - s);
  return p;
}

int expand_macro_escape(source *src, char **cursor, char *out, size_t room) {
  char *s = *cursor;
  if (*s != '\\') return 0;
  // Escapes that stand next to each other are all expanded here, so that
  // one which writes nothing cannot leave the next one to be copied as text.
  size_t written = 0;
  while (*s == '\\') {
    size_t left = room - written;
    if (s[1] == '@') {
      char digits[16];
      int n = std::snprintf(digits, sizeof digits, "%u", src->id);
      if (static_cast<size_t>(n) >= left) return -1;
      std::memcpy(out + written, digits, static_cast<size_t>(n));
      written += static_cast<size_t>(n);
      s += 2;
      continue;
    }
    if (s[1] == '(' && s[2] == ')') {
      s += 3;
      continue;
    }
    if (char *end = skip_ident(s + 1)) {
      int index = macro_keyword_index(src, s + 1, static_cast<int>(end - (s + 1)));
      if (index >= 0) {
        int n = fetch_macro_param(src, index, out + written, left);
        if (n < 0) return -1;
        written += static_cast<size_t>(n);
        s = end;
        continue;
      }
    }
    // "\\" is the body's escape for one backslash. Any other backslash is
    // left as written, so string escapes such as "\n" reach the string
    // reader unchanged.
    char c = s[1];
    if (c == '\0' || c == '\n' || c == '\r') {
      if (left < 2) return -1;
      out[written++] = '\\';
      s++;
      break;
    }
    if (left < 3) return -1;
    if (c != '\\') out[written++] = '\\';
    out[written++] = c;
    s += 2;
  }
  *cursor = s;
  return static_cast<int>(written);
}

char *read_param_qualifier(macro *m, int n, char *name, char *s) {
  char *p = s;
  bool required = false;
  if (*p == ':') {
    char *word = p + 1;
    char *end = skip_ident(word);
    if (!end) return nullptr;
    size_t len = static_cast<size_t>(end - word);
    if (len == 3 && !compare_nocase_n(word, "req", 3)) {
      required = true;
    } else if (len == 6 && !compare_nocase_n(word, "vararg", 6)) {
      m->vararg = n;
    } else {
      return nullptr;
    }
    p = skip_blanks(end);
    if (*p != '=') {
      if (required)
        append_macro_arg(&m->defaults, nullptr, nullptr);
      else
        append_macro_arg(&m->defaults, p, p);
      return p;
    }
  }
  if (*p != '=') return nullptr;
  if (required) {
    char *name_end = skip_ident(name);
    size_t len = name_end ? static_cast<size_t>(name_end - name) : std::strlen(name);
    char *copy = copy_string_n(name, len);
    report_syntax(SMSG_DEFAULT_FOR_REQUIRED, copy);
    free_mem(copy);
  }
  char *value = skip_blanks(p + 1);
  char *end = find_operand_end(value);
  append_macro_arg(&m->defaults, value, end);
  return end;
}

void macro_call_hook(source *) {}

int find_directive(char **cursor) {
  char *s = skip_blanks(*cursor);
  if (!is_id_start(*s)) return -1;
  // Without a dot only -nodotneeded makes a word a directive; a mnemonic is
  // turned away before its end is looked for.
  if (*s != '.' && !dot_not_needed) return -1;
  char *end = s + 1;
  while (is_id_char(*end)) end++;
  char *name = *s == '.' ? s + 1 : s;
  size_t len = static_cast<size_t>(end - name);
  int row = directive_hash ? directive_row(name, len) : -1;
  if (row < 0) return -1;
  *cursor = end;
  return row;
}

int dispatch_directive(char *s) {
  int row = find_directive(&s);
  if (row < 0) return 0;
  directive_table[row].handler(skip_blanks(s));
  return 1;
}

char *find_operand_end(char *s) { return operand_end(s); }
