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

// The section that labels and instructions go to; the default one is made
// when code comes before any section directive.
section *current_section() { return get_default_section(); }

// Directive rows that the parser follows while a conditional block is skipped.
int else_row = -1;
int endif_row = -1;
int macro_row = -1;
int endm_row = -1;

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

#if defined(HAVE_EARLY_ENCODING) && HAVE_EARLY_ENCODING
// Source code repeats its lines. An instruction line that became settled
// bytes in a run of its section, without reading a symbol and without a
// message, gives the same bytes when the same text comes again, as long as
// nothing else that a build reads has changed. What can change it is a
// macro definition (a macro may take a mnemonic's name), a code-mode word or
// a change of the register names: each of these starts a new generation, and
// entries of an older one are not used. Other directives (sections, data,
// symbols, alignment) change nothing such a build reads, and whether the
// bytes can join a run is checked at every hit. A hit appends the bytes and
// reads nothing more of the line.
struct line_entry {
  uint32_t generation;  // 0: empty
  uint8_t text_len;
  uint8_t size;
  uint8_t bytes[15];
  char text[41];  // the statement from its mnemonic to the line's end
};
static_assert(sizeof(line_entry) == 64, "one cache line an entry");

// Entries are stored one after another as they first go in, and a slot
// holds 1 + its entry's index (0: none): the pages a source touches follow
// the entries it stored, not the spread of their hashes (each page costs a
// fault in a new process), while every slot is in use from the start. An
// entry whose slot is taken replaces the one there, so there are never more
// entries than slots.
template <typename Entry, uint32_t Bits>
struct slot_table {
  static_assert((size_t(1) << Bits) <= 0xffff, "a slot holds 1 + an entry index");
  static constexpr size_t mask = (size_t(1) << Bits) - 1;
  Entry entries[size_t(1) << Bits];
  uint32_t stored;
  uint16_t slots[size_t(1) << Bits];

  // The entry in a slot, whatever it holds; null for none.
  const Entry *at(size_t slot) const {
    uint16_t i = slots[slot];
    return i ? &entries[i - 1] : nullptr;
  }
  // The entry that goes into a slot: the one there, or a new one.
  Entry *take(size_t slot) {
    uint16_t &i = slots[slot];
    if (!i) i = uint16_t(++stored);
    return &entries[i - 1];
  }
};

constexpr uint32_t LINE_ENTRY_BITS = 14;
slot_table<line_entry, LINE_ENTRY_BITS> line_table;
uint32_t line_generation = 1;
#if HAVE_REGISTER_SYMBOLS
uint32_t line_register_changes;
#endif

void new_line_generation() { line_generation++; }

size_t line_slot(const char *text, size_t len) {
  // Eight bytes a step: every instruction line is hashed.
  uint64_t h = len * 0x9E3779B97F4A7C15ull;
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t w;
    memcpy(&w, text + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  }
  if (i < len) {
    // The last eight bytes again where there are eight (a fixed-size load),
    // else the few there are.
    uint64_t w = 0;
    if (len >= 8)
      memcpy(&w, text + len - 8, 8);
    else
      for (size_t k = 0; k < len; k++) w |= uint64_t(uint8_t(text[k])) << (8 * k);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
  }
  h ^= h >> 29;
  h *= 0xc4ceb9fe1a85ec53ull;
  return size_t(h >> 32) & line_table.mask;
}

// Stores a line's bytes under its text in the slot.
void store_line_entry(size_t slot, const char *text, size_t text_len, const uint8_t *bytes,
                      size_t n) {
  line_entry *entry = line_table.take(slot);
  entry->generation = line_generation;
  entry->text_len = uint8_t(text_len);
  entry->size = uint8_t(n);
  memcpy(entry->bytes, bytes, n);
  memcpy(entry->text, text, text_len);
}

#if HAVE_VALUE_FIELDS
// Lines of one form: the same text but for some numbers and registers.
// Taken out are decimal numbers that stand as an immediate ("$12", "$-3")
// or as a displacement before "(" ("16(", "-4(") at the start of an
// operand, and 16-, 32- and 64-bit general registers that stand as an
// operand or as the base or index of a memory operand. A number reaches the
// bytes only through its field once its range settles the row and every
// size: each range below holds the values that every choice of row, operand
// size and suffix narrowing (16 or 32 bits) treats alike. A register
// reaches them only through the three bits of its number in ModRM, SIB or
// the opcode once its type and flags are the same (the accumulator and the
// stack pointer have types of their own) and, as a base, its number is
// alike where bases are special (4 needs SIB, 5 a displacement). A line
// whose text missed is looked up by its form, in which each such item is
// replaced by a mark and its kind: a hit writes the line's items into the
// form's bytes. A form is stored only from a line encoded afresh whose
// bytes hold each item where the encoder reported putting it.
constexpr int MAX_FORM_ITEMS = 5;
constexpr int MAX_FORM_PATCHES = 8;
constexpr char FORM_MARK = '\x01';

struct line_form {
  char text[96];
  size_t len;
  int count;
  struct item {
    bool is_register;
    bool immediate;  // a number: immediate, else displacement
    uint8_t operand;
    int64_t value;  // a number's value, a register's number
    const register_symbol *reg;
  } items[MAX_FORM_ITEMS];
  // The registers left in the text: one of them taken out elsewhere in the
  // line would have fields that belong to neither place alone.
  int kept;
  const register_symbol *kept_registers[MAX_FORM_ITEMS];
};

// Where an item goes in the bytes: a number's field (bytes wide), or a
// register's three bits (at the shift).
struct form_patch {
  uint8_t item;
  uint8_t offset;
  uint8_t bytes;  // 0: register bits
  uint8_t shift;
};

struct form_entry {
  uint32_t generation;  // 0: empty
  uint8_t text_len;
  uint8_t size;
  uint8_t patches;
  uint8_t bytes[15];
  form_patch patch[MAX_FORM_PATCHES];
  char text[72];
};
static_assert(sizeof(form_entry) == 128, "two cache lines an entry");
slot_table<form_entry, 12> form_table;

// The range a number falls in, as a character of the form.
char range_class(int64_t v) {
  static const struct {
    int64_t low, high;
  } ranges[] = {
      {0, 0},
      {1, 1},
      {-128, 127},
      {128, 255},
      {-32768, 32767},
      {32768, 65535 - 128},
      {65536 - 128, 65535},
      {INT32_MIN, INT32_MAX},
      {int64_t(1) << 31, (int64_t(1) << 32) - 32769},
      {(int64_t(1) << 32) - 32768, (int64_t(1) << 32) - 129},
      {(int64_t(1) << 32) - 128, (int64_t(1) << 32) - 1},
  };
  int i = 0;
  for (const auto &r : ranges) {
    if (v >= r.low && v <= r.high) break;
    i++;
  }
  return char('A' + i);
}

// A register a form may take out: a general register of 16 bits or more.
bool form_register(const register_symbol *r) {
  return r && (r->type & (Reg16 | Reg32 | Reg64)) && !(r->type & Reg8);
}

// The form of a line's text (len bytes from s, its mnemonic first, with a
// NUL or comment after them), or false when it has no item to take out, too
// many, or anything the scan does not vouch for: quotes, comments, an
// operand that starts with a letter (a symbol, or a word after a prefix).
bool read_line_form(char *s, size_t len, line_form *f) {
  f->count = 0;
  f->kept = 0;
  f->len = 0;
  auto put = [f](const void *p, size_t n) {
    if (f->len + n <= sizeof f->text) memcpy(f->text + f->len, p, n);
    f->len += n;
  };
  auto put_char = [&put](char c) { put(&c, 1); };
  size_t i = 0;
  while (i < len && !is_blank(s[i])) put_char(s[i++]);
  int operand = 0, depth = 0, commas = 0;  // commas: in the parentheses
  bool at_start = true;
  while (i < len) {
    char c = s[i];
    if (c == '#' || c == '\'' || c == '"' || c == '\\' || c == FORM_MARK) return false;
    bool base_place = depth == 1 && s[i - 1] == '(';
    bool index_place = depth == 1 && commas == 1 && s[i - 1] == ',';
    if (c == '%') {
      char *end = s + i;
      register_symbol *r = parse_register(&end);
      if (form_register(r) && size_t(end - s) <= len &&
          ((at_start && depth == 0) || base_place || index_place)) {
        if (f->count == MAX_FORM_ITEMS) return false;
        f->items[f->count++] = {true, false, uint8_t(operand), int64_t(r->number), r};
        uint8_t kind[6] = {uint8_t(FORM_MARK), uint8_t(r->type), uint8_t(r->type >> 8),
                           uint8_t(r->type >> 16), uint8_t(r->type >> 24),
                           uint8_t(r->flags << 4 | (!base_place     ? 0
                                                   : r->number == 4 ? 1
                                                   : r->number == 5 ? 2
                                                                    : 3))};
        put(kind, sizeof kind);
        at_start = false;
        i = size_t(end - s);
        continue;
      }
      if (r) {
        if (f->kept == MAX_FORM_ITEMS) return false;
        f->kept_registers[f->kept++] = r;
      }
    }
    if (at_start && !is_blank(c)) {
      at_start = false;
      if (c != '$' && is_id_start(c)) return false;
      size_t j = i + (c == '$');
      bool negative = j < len && s[j] == '-';
      if (negative) j++;
      size_t digits = j;
      while (j < len && is_digit(s[j])) j++;
      size_t n = j - digits;
      bool number = depth == 0 && n > 0 && n <= 18 && (n == 1 || s[digits] != '0');
      if (number && c == '$') {
        size_t e = j;
        while (e < len && is_blank(s[e])) e++;
        number = e == len || s[e] == ',';
      } else if (number) {
        number = j < len && s[j] == '(';
      }
      if (number) {
        if (f->count == MAX_FORM_ITEMS) return false;
        int64_t v = 0;
        for (size_t k = digits; k < j; k++) v = v * 10 + (s[k] - '0');
        if (negative) v = -v;
        f->items[f->count++] = {false, c == '$', uint8_t(operand), v, nullptr};
        if (c == '$') put_char('$');
        put_char(FORM_MARK);
        put_char(range_class(v));
        i = j;
        continue;
      }
    }
    if (c == '(') {
      depth++;
      commas = 0;
    } else if (c == ')') {
      depth--;
    } else if (c == ',' && depth == 0) {
      operand++;
      at_start = true;
    } else if (c == ',') {
      commas++;
    }
    put_char(c);
    i++;
  }
  return f->count > 0 && f->len <= sizeof(form_entry::text);
}

size_t form_slot(const line_form &f) { return line_slot(f.text, f.len) & form_table.mask; }

// The bytes of a line of a stored form, appended to the section's run; the
// line's text then goes into its own entry as well.
bool append_line_of_form(const line_form &f, section *sec, size_t slot, const char *text,
                         size_t text_len) {
  const form_entry *found = form_table.at(form_slot(f));
  if (!found) return false;
  const form_entry &e = *found;
  if (e.generation != line_generation || e.text_len != f.len || memcmp(e.text, f.text, f.len))
    return false;
  uint8_t bytes[sizeof e.bytes];
  memcpy(bytes, e.bytes, e.size);
  for (int k = 0; k < e.patches; k++) {
    const form_patch &p = e.patch[k];
    uint64_t v = uint64_t(f.items[p.item].value);
    if (p.bytes) {
      for (size_t b = 0; b < p.bytes; b++) bytes[p.offset + b] = uint8_t(v >> (8 * b));
    } else {
      bytes[p.offset] = uint8_t((bytes[p.offset] & ~(7u << p.shift)) | (v & 7) << p.shift);
    }
  }
  if (!append_settled_bytes(sec, bytes, e.size)) return false;
  store_line_entry(slot, text, text_len, bytes, e.size);
  return true;
}

// Stores the form of a line just encoded into bytes (n of them), when the
// encoder's fields account for each of its items and hold them.
void store_line_form(const line_form &f, const uint8_t *bytes, size_t n) {
  form_entry e{};
  int patches = 0;
  for (int i = 0; i < f.count; i++) {
    const line_form::item &it = f.items[i];
    int found = 0;
    if (it.is_register) {
      for (int j = 0; j < i; j++)
        if (f.items[j].reg == it.reg) return;  // which is which would be unknown
      for (int j = 0; j < f.kept; j++)
        if (f.kept_registers[j] == it.reg) return;
      for (int k = 0; k < stored_register_count; k++) {
        const register_field &r = stored_registers[k];
        if (r.reg != it.reg) continue;
        if (patches == MAX_FORM_PATCHES || r.offset >= n || r.shift > 5 ||
            (bytes[r.offset] >> r.shift & 7) != (uint64_t(it.value) & 7))
          return;
        e.patch[patches++] = {uint8_t(i), r.offset, 0, r.shift};
        found++;
      }
    } else {
      for (int k = 0; k < stored_field_count; k++) {
        const value_field &v = stored_fields[k];
        if (v.operand != it.operand || v.immediate != it.immediate) continue;
        if (found || patches == MAX_FORM_PATCHES ||
            (v.bytes != 1 && v.bytes != 2 && v.bytes != 4 && v.bytes != 8) ||
            size_t(v.offset) + v.bytes > n)
          return;
        for (size_t b = 0; b < v.bytes; b++)
          if (bytes[v.offset + b] != uint8_t(uint64_t(it.value) >> (8 * b))) return;
        e.patch[patches++] = {uint8_t(i), v.offset, v.bytes, 0};
        found++;
      }
    }
    // The accumulator of a size is the only register of its kind: a row of
    // its own may leave it out of the bytes.
    if (!found && !(it.is_register && (it.reg->type & Acc) && !it.reg->flags)) return;
  }
  e.generation = line_generation;
  e.text_len = uint8_t(f.len);
  e.size = uint8_t(n);
  e.patches = uint8_t(patches);
  memcpy(e.bytes, bytes, n);
  memcpy(e.text, f.text, f.len);
  *form_table.take(form_slot(f)) = e;
}
#endif

#else
void new_line_generation() {}
#endif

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

  char *after_cpu = parse_cpu_statement(s);
  if (after_cpu != s) new_line_generation();
  s = skip_blanks(after_cpu);
  if (at_statement_end(*s)) return;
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
#if defined(HAVE_EARLY_ENCODING) && HAVE_EARLY_ENCODING
  bool keep = false;  // the line's text fits an entry
  size_t slot = 0;
#if HAVE_VALUE_FIELDS
  line_form form;
  bool have_form = false;
#endif
  char text[sizeof(line_entry::text)];
  size_t text_len = 0;
  if (merge_settled_code) {
#if HAVE_REGISTER_SYMBOLS
    if (register_changes != line_register_changes) {
      line_register_changes = register_changes;
      new_line_generation();
    }
#endif
    text_len = strlen(s);
    if (text_len <= sizeof text) {
      keep = true;
      slot = line_slot(s, text_len);
      const line_entry *entry = line_table.at(slot);
      // Not current_section(): that would make the default section for a
      // line that turns out to be a macro call with nothing in it.
      section *sec = active_section;
      if (entry && entry->generation == line_generation && entry->text_len == text_len &&
          !memcmp(entry->text, s, text_len) && sec &&
          append_settled_bytes(sec, entry->bytes, entry->size))
        return;
      // Kept aside: reading the statement may change the line's text.
      memcpy(text, s, text_len);
#if HAVE_VALUE_FIELDS
      have_form = read_line_form(s, text_len, &form);
      if (have_form && sec && append_line_of_form(form, sec, slot, text, text_len)) return;
#endif
    }
  }
  unsigned long messages = messages_raised;
  unsigned long references = symbol_references;
#endif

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
      char *end = find_operand_end(s);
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
  ip->qualifiers[0] = num_quals > 0 ? copy_string_n(quals[0], static_cast<size_t>(qual_lens[0]))
                                    : nullptr;
#endif
  section *sec = current_section();
  if (!sec) return;
  size_t n = 0;
#if HAVE_VALUE_FIELDS
  unsigned long stores = instructions_stored;
#endif
  const uint8_t *bytes = append_inst_atom(sec, ip, &n);
#if defined(HAVE_EARLY_ENCODING) && HAVE_EARLY_ENCODING
  if (keep && bytes && n >= 1 && n <= sizeof line_entry::bytes &&
      messages_raised == messages && symbol_references == references) {
    store_line_entry(slot, text, text_len, bytes, n);
#if HAVE_VALUE_FIELDS
    // The fields are this line's only when its bytes were stored afresh.
    if (have_form && instructions_stored == stores + 1) store_line_form(form, bytes, n);
#endif
  }
#else
  (void)bytes;
#endif
}

}  // namespace

int setup_syntax() {
#if defined(HAVE_EARLY_ENCODING) && HAVE_EARLY_ENCODING
  syntax_serves_repeats = 1;
#endif
  directive_hash = create_hash_table(512);
  for (int i = 0; i < directive_count; i++) {
    hash_data d;
    d.idx = static_cast<size_t>(i);
    hash_insert(directive_hash, directive_table[i].name, d);
    if (!std::strcmp(directive_table[i].name, "else")) else_row = i;
    if (!std::strcmp(directive_table[i].name, "endif")) endif_row = i;
    if (!std::strcmp(directive_table[i].name, "macro")) macro_row = i;
    if (!std::strcmp(directive_table[i].name, "endm")) endm_row = i;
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
  hash_data d;
  if (len == 0 || !directive_hash || !hash_lookup_len_nocase(directive_hash, name, len, &d))
    return -1;
  *cursor = end;
  return static_cast<int>(d.idx);
}

int dispatch_directive(char *s) {
  int row = find_directive(&s);
  if (row < 0) return 0;
  directive_table[row].handler(skip_blanks(s));
  // A macro shadows a mnemonic from its definition on.
  if (row == macro_row || row == endm_row) new_line_generation();
  return 1;
}

char *find_operand_end(char *s) {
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
