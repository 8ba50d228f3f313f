// z80-family backend: the instruction, register, condition and message
// tables; options, set-up, operand parsing, the byte-selection hooks and
// data definitions. Sizing and encoding are in encode.cpp.
#include <cstring>

#include "ruvo.h"
#include "reloc.h"
#include "symbol.h"
#include "z80.h"

// The rows come from mnemonics.txt through gen_tables.py.
const mnemonic mnemonic_table[] = {
#include "mnemonic_rows.inc"
};
const unsigned int mnemonic_count = sizeof mnemonic_table / sizeof mnemonic_table[0];
static_assert(sizeof mnemonic_table / sizeof mnemonic_table[0] == 397);

int bytes_per_taddr = 2;
int bits_per_byte = 8;
const char *cpu_name = "z80";
const char *cpu_banner = "ruvo 8080/gbz80/z80/z180/rcmX000 cpu backend 0.2 (c) 2026 the ruvo developers";

message_entry cpu_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "cpu_messages.def"
#undef MESSAGE
};
const int cpu_message_count = sizeof cpu_messages / sizeof cpu_messages[0];
static_assert(cpu_message_count == z80_message_rows && z80_message_rows == 27);
#define MESSAGE(shown, name, kind, text) static_assert(name + 2001 == shown);
#include "cpu_messages.def"
#undef MESSAGE

uint8_t cpu_selection = CPU_Z80;
int byte_select;
int rcm_emulation;
int swap_ixiy;
int z80asm_mode;

namespace {
// The prefix words read on the statement being parsed.
instruction_encoding pending_prefixes;
}  // namespace

namespace {

struct register_row {
  const char *name;
  int type;
  int code;
};

// Primed and longer names stand before the names they begin with. The
// Rabbit's eir is its interrupt register (ld a,eir is ed 57 as ld a,i) and
// iir its refresh-register counterpart (ed 5f as ld a,r).
constexpr register_row register_table[] = {
    {"bc'", 0x1909, 0x80},  {"de'", 0x1908, 0x81},  {"hl'", 0x1907, 0x82},
    {"af'", 0x905, 0x84},   {"bc", 0x1c09, 0x00},   {"hl", 0x1c07, 0x02},
    {"de", 0x1c08, 0x01},   {"sp", 0x406, 0x03},    {"af", 0x805, 0x04},
    {"ixl", 0x84, 0x25},    {"ixh", 0x84, 0x24},    {"iyl", 0x84, 0x45},
    {"iyh", 0x84, 0x44},    {"ix", 0xc87, 0x22},    {"iy", 0xc87, 0x42},
    {"ip", 0x17, 0x0c},     {"a'", 0x10d, 0x87},    {"b'", 0x104, 0x80},
    {"c'", 0x104, 0x81},    {"d'", 0x104, 0x82},    {"e'", 0x104, 0x83},
    {"h'", 0x104, 0x84},    {"l'", 0x104, 0x85},    {"a", 0xd, 0x07},
    {"b", 0x4, 0x00},       {"c", 0x4, 0x01},       {"d", 0x4, 0x02},
    {"e", 0x4, 0x03},       {"h", 0x4, 0x04},       {"l", 0x4, 0x05},
    {"r", 0xe, 0x09},       {"iir", 0xe, 0x09},     {"i", 0xf, 0x08},
    {"eir", 0xf, 0x08},     {"f", 0x10, 0x0a},      {"xpc", 0x18, 0x0d},
    {"pw'", 0x125, 0x90},   {"px'", 0x125, 0x91},   {"py'", 0x125, 0x92},
    {"pz'", 0x125, 0x93},   {"pw", 0x25, 0x10},     {"px", 0x25, 0x11},
    {"py", 0x25, 0x12},     {"pz", 0x25, 0x13},     {"su", 0x26, 0x14},
    {"htr", 0x27, 0x15},    {"jkhl'", 0x10c, 0x8f}, {"jkhl", 0xc, 0x0f},
    {"bcde'", 0x10b, 0x8e}, {"bcde", 0xb, 0x0e},    {"jk'", 0x10a, 0x8d},
    {"jk", 0xa, 0x0d},
};
static_assert(sizeof register_table / sizeof register_table[0] == 52);

struct condition_row {
  const char *name;
  int cls;
  int code;
};

constexpr condition_row condition_table[] = {
    {"z", CLS_CC, 1},   {"nz", CLS_CC, 0},   {"c", CLS_CC, 3},    {"nc", CLS_CC, 2},
    {"pe", CLS_CC, 5},  {"po", CLS_CC, 4},   {"p", CLS_CC, 6},    {"m", CLS_CC, 7},
    {"lz", CLS_CC, 4},  {"lo", CLS_CC, 5},   {"gtu", CLS_CC4, 1}, {"gt", CLS_CC4, 0},
    {"lt", CLS_CC4, 2}, {"v", CLS_CC4, 3},
};
static_assert(sizeof condition_table / sizeof condition_table[0] == 14);

// Register and condition names are at most 5 characters: each is compared
// as one number of its lower-case bytes and its length, every operand text
// being tried against them for every row.
constexpr int NAME_MAX = 5;

constexpr uint64_t pack_name(const char *s, int len) {
  uint64_t key = uint64_t(len);
  for (int i = 0; i < len; i++) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    key = key << 8 | uint8_t(c);
  }
  return key;
}

constexpr int name_length(const char *s) {
  int n = 0;
  while (s[n]) n++;
  return n;
}

// The keys of a table's names, and an open-addressed index of them: every
// operand text is looked up several times per statement.
template <typename Row, size_t N>
struct name_keys {
  static constexpr unsigned slot_bits = 7;
  static constexpr unsigned slot_mask = (1u << slot_bits) - 1;
  static_assert(N <= slot_mask / 2, "the index stays at most half full");
  uint64_t key[N];
  uint8_t slot[slot_mask + 1];  // row index + 1 of a key placed there; 0: free

  static constexpr unsigned home(uint64_t k) {
    return unsigned((k * 0x9E3779B97F4A7C15ull) >> (64 - slot_bits));
  }
  constexpr explicit name_keys(const Row (&rows)[N]) : key{}, slot{} {
    for (size_t i = 0; i < N; i++) {
      key[i] = pack_name(rows[i].name, name_length(rows[i].name));
      unsigned h = home(key[i]);
      while (slot[h] && key[slot[h] - 1] != key[i]) h = (h + 1) & slot_mask;
      // A name given twice keeps its first row, as a scan from the start would.
      if (!slot[h]) slot[h] = uint8_t(i + 1);
    }
  }
  // The index of the row named k, or -1.
  int find(uint64_t k) const {
    for (unsigned h = home(k);; h = (h + 1) & slot_mask) {
      unsigned s = slot[h];
      if (!s) return -1;
      if (key[s - 1] == k) return int(s - 1);
    }
  }
};

constexpr name_keys register_keys(register_table);
constexpr name_keys condition_keys(condition_table);

// 0 for a text that cannot be a name.
uint64_t text_key(const char *s, int len) { return len > 0 && len <= NAME_MAX ? pack_name(s, len) : 0; }

// With -swapixiy every name of ix or iy reads as the other register, in
// whatever position it stands, so that each row encodes it as the other.
const register_row *swapped_index_register(const register_row *r) {
  if (!swap_ixiy || !(r->code & REG_INDEX)) return r;
  int other = r->code ^ REG_INDEX;
  for (const register_row &o : register_table)
    if (o.code == other && o.type == r->type) return &o;
  return r;
}

// The row for the len characters at s, which name a register exactly.
const register_row *find_register_row(const char *s, int len) {
  uint64_t key = text_key(s, len);
  int i = key ? register_keys.find(key) : -1;
  return i < 0 ? nullptr : swapped_index_register(&register_table[i]);
}

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

// Where a register candidate ends: the first of the stop characters.
char *candidate_end(char *s, char *end, const char *stops) {
  while (s < end && !std::strchr(stops, *s)) s++;
  return s;
}

// Reads an expression that must reach exactly to end (blanks aside); null
// when it does not.
expr *read_whole_expr(char *s, char *end) {
  char *p = skip_blanks(s);
  expr *tree = read_expr(&p);
  p = skip_blanks(p);
  if (p != end) {
    discard_expr(tree);
    return nullptr;
  }
  return tree;
}

// What parse_operand read from the text, before it is matched.
struct reading {
  int given;
  int reg;
  int reg2;
  int cond;
  expr *value;
};

// The fit key of a read: the register row (or 52 for an expression, 53 for
// a parenthesised one), the parentheses, a displacement and the second
// register's row. The fit to any row follows from it alone.
constexpr int KEY_EXPR = 52;
constexpr int KEY_PAREN_EXPR = 53;
int read_key(int row, int given, int second_row) {
  return row | (given & OPT_IND ? 0x40 : 0) | (given & OPT_DISP ? 0x80 : 0) | (second_row + 1) << 8;
}
int row_index(const register_row *r) { return int(r - register_table); }

// The primed rule: a primed register where the row wants one, an unprimed
// one elsewhere; a Rabbit also takes a primed one for an alternate
// destination.
bool primed_fits(int required, int given, int reg) {
  bool primed = (given & OPT_PRIMED) != 0;
  if (primed == ((required & OPT_PRIMED) != 0)) return true;
  if (!primed || !rabbit_selected() || !(required & OPT_ALTD_OK)) return false;
  return (reg & REG_NUMBER) != REG_NUMBER_MEMORY || (required & OPT_ALTD_MEM);
}

bool index_fits(int required, int given) { return (required & OPT_IDX) || !(given & OPT_IDX); }

int second_register_code(int required) {
  if (required & OPT_WITH_A) return 0x07;
  if (required & OPT_WITH_HL) return 0x02;
  if (required & OPT_WITH_BC) return 0x00;
  if (required & OPT_WITH_DE) return 0x01;
  if (required & OPT_WITH_IX) return 0x22;
  return 0x42;
}

// The 8-bit register position: b c d e h l a, the index halves where the
// row takes index registers, and the memory operands (hl), (ix+d), (iy+d).
bool match_register8(int required, reading &r) {
  if ((r.given & OPT_IND) && (r.given & CLS_MASK) == CLS_HL && (r.reg & REG_NUMBER) == REG_NUMBER_HL &&
      r.reg2 < 0) {
    r.given = CLS_R | (r.given & (OPT_IDX | OPT_PRIMED | OPT_DISP));
    if (r.reg & REG_INDEX) {
      r.reg = (r.reg & (REG_INDEX | REG_PRIMED)) | REG_NUMBER_MEMORY | REG_INDEXED_MEMORY;
      if (!r.value) r.value = num_leaf(0);
      r.given |= OPT_DISP;
    } else {
      if (r.value) return false;  // (hl+1) is no 8-bit operand
      r.reg = (r.reg & REG_PRIMED) | REG_NUMBER_MEMORY;
    }
  } else {
    if (r.value || r.reg2 >= 0) return false;
    // Any other parenthesised register ((c), (bc)) is an operand of its own.
    if (r.given & OPT_IND) return false;
    if ((r.given & CLS_MASK) == CLS_A) r.given = (r.given & ~CLS_MASK) | CLS_R;
    // An index half only where the row takes it: elsewhere its prefix would
    // turn the opcode into another instruction.
    if (!index_fits(required, r.given)) return false;
  }
  return (r.given & CLS_MASK) == CLS_R && primed_fits(required, r.given, r.reg);
}

// Matches what was read against a required word; the word to store, or -1.
int match(int required, reading &r) {
  int g = r.given;
  if (required & OPT_GROUP_SS) {
    bool ok = (g & OPT_GROUP_SS) && !(g & OPT_IND) && index_fits(required, g) &&
              primed_fits(required, g, r.reg) && !r.value && r.reg2 < 0;
    return ok ? g : -1;
  }
  if (required & (OPT_GROUP_QQ | OPT_GROUP_PRIMABLE)) {
    int group = required & (OPT_GROUP_QQ | OPT_GROUP_PRIMABLE);
    bool ok = (g & group) && !(g & OPT_IND) && index_fits(required, g) &&
              primed_fits(required, g, r.reg) && !r.value && r.reg2 < 0;
    return ok ? g : -1;
  }
  int cls = required & CLS_MASK;
  switch (cls) {
    case CLS_N:
    case CLS_NN:
    case CLS_K:
    case CLS_NNN:
    case CLS_NNNN:
      // A value, not a register with an offset; parenthesised only where
      // the row is.
      if (!r.value || (g != CLS_NN && g != (CLS_NN | OPT_IND))) return -1;
      if ((g & OPT_IND) && !(required & OPT_IND)) return -1;
      return required;
    case CLS_R:
      return match_register8(required, r) ? r.given : -1;
    case CLS_AF:
    case CLS_SP:
    case CLS_HL:
    case CLS_DE:
    case CLS_BC:
    case CLS_JK:
    case CLS_BCDE:
    case CLS_JKHL:
    case CLS_A:
    case CLS_RREG:
    case CLS_IREG:
    case CLS_F:
    case CLS_IP:
    case CLS_XPC:
    case CLS_P:
    case CLS_SU:
    case CLS_HTR:
      if ((g & CLS_MASK) != cls || !index_fits(required, g) || (g & OPT_IND) != (required & OPT_IND) ||
          !primed_fits(required, g, r.reg))
        return -1;
      if (required & OPT_WITH_ANY) {
        if (r.reg2 != second_register_code(required) || r.value) return -1;
      } else if (required & OPT_DISP) {
        if (r.reg2 >= 0) return -1;
        if (!r.value) r.value = num_leaf(0);
        g |= OPT_DISP;
      } else if (r.value || r.reg2 >= 0) {
        return -1;
      }
      return g;
    case CLS_PORT_C:
      return g == (CLS_R | OPT_IND) && r.reg == 1 && r.reg2 < 0 && !r.value ? g : -1;
    case CLS_CC:
    case CLS_CC4:
      return g == required ? g : -1;
    case CLS_IND_NN:
      return g == (CLS_NN | OPT_IND) && r.value ? g : -1;
    case CLS_IND_N:
      return g == (CLS_NN | OPT_IND) && r.value ? CLS_N : -1;
    case CLS_IND_NNN:
      return g == (CLS_NN | OPT_IND) && r.value ? CLS_NNN : -1;
    case CLS_IX:
    case CLS_IY: {
      int code = cls == CLS_IX ? 0x22 : 0x42;
      if ((g & CLS_MASK) != CLS_HL || (g & OPT_IND) != (required & OPT_IND) || r.reg != code || r.reg2 >= 0)
        return -1;
      if (required & OPT_DISP) {
        r.reg = code | 0x04;
        if (!r.value) r.value = num_leaf(0);
      } else if (r.value) {
        return -1;
      }
      return required;
    }
    case CLS_DATA:
      return CLS_DATA;
    default:
      report_cpu(ZMSG_UNHANDLED_TYPE, required, g);
      return -1;
  }
}

// How a text was read: a condition name is read as one only for a
// condition position, and a data operand only as an expression.
constexpr uint8_t READ_PLAIN = 0;
constexpr uint8_t READ_CONDITION = 1;
constexpr uint8_t READ_DATA = 2;
constexpr uint8_t READ_FAILED = 3;

bool condition_position(int required) {
  return (required & CLS_MASK) == CLS_CC || (required & CLS_MASK) == CLS_CC4;
}

bool data_position(int required) { return required == CLS_DATA; }

const condition_row *find_condition(const char *s, int len) {
  uint64_t key = text_key(s, len);
  int i = key ? condition_keys.find(key) : -1;
  return i < 0 ? nullptr : &condition_table[i];
}

// Reads the operand text s..end (no blanks at either end); the key of what
// it read and how (READ_*).
bool read_operand(char *s, char *end, int required, reading &r, int &key, uint8_t &kind) {
  r = reading{0, 0, -1, 0, nullptr};
  key = 0;
  kind = READ_PLAIN;
  if (data_position(required)) {
    kind = READ_DATA;
    r.value = read_whole_expr(s, end);
    r.given = CLS_DATA;
    return r.value != nullptr;
  }
  if (*s == '(' && is_parenthesized(s, end) && end[-1] == ')') {
    char *close = end - 1;
    char *p = skip_blanks(s + 1);
    char *cand = candidate_end(p, close, ") +-\t");
    const register_row *reg = find_register_row(p, int(cand - p));
    if (!reg) {
      // A parenthesised address: the expression ends at the ")".
      r.value = read_whole_expr(p, close);
      r.given = CLS_NN | OPT_IND;
      key = KEY_PAREN_EXPR;
      return r.value != nullptr;
    }
    r.reg = reg->code;
    r.given = reg->type | OPT_IND;
    key = read_key(row_index(reg), r.given, -1);
    p = skip_blanks(cand);
    if (p == close) return true;
    if (*p == '+') {
      char *name = skip_blanks(p + 1);
      char *name_end = name < close ? candidate_end(name + 1, close, ") \t+-") : name;
      const register_row *second = find_register_row(name, int(name_end - name));
      if (second) {
        r.reg2 = second->code;
        key = read_key(row_index(reg), r.given, row_index(second));
        return skip_blanks(name_end) == close;
      }
    } else if (*p != '-') {
      return false;
    }
    // The displacement is read up to the ")": after a "+", or with its "-"
    // so that (ix-5) is -5.
    char *start = *p == '+' ? p + 1 : p;
    *close = '\0';
    r.value = read_whole_expr(start, close);
    *close = ')';
    r.given |= OPT_DISP;
    key = read_key(row_index(reg), r.given, -1);
    return r.value != nullptr;
  }
  if (const condition_row *c = find_condition(s, int(end - s))) {
    if (condition_position(required)) {
      kind = READ_CONDITION;
      r.given = c->cls;
      r.cond = c->code;
      return true;
    }
  }
  const register_row *reg = find_register_row(s, int(end - s));
  char *rest = end;
  if (!reg) {
    rest = candidate_end(s, end, " \t+-");
    reg = find_register_row(s, int(rest - s));
  }
  if (reg) {
    r.reg = reg->code;
    r.given = reg->type;
    key = read_key(row_index(reg), r.given, -1);
    char *p = skip_blanks(rest);
    if (p == end) return true;
    if (*p != '+') return false;  // nothing else may follow a register
    char *name = skip_blanks(p + 1);
    char *name_end = candidate_end(name, end, " \t+-");
    if (const register_row *second = find_register_row(name, int(name_end - name))) {
      r.reg2 = second->code;
      key = read_key(row_index(reg), r.given, row_index(second));
      return skip_blanks(name_end) == end;
    }
    r.value = read_whole_expr(p + 1, end);
    r.given |= OPT_DISP;
    key = read_key(row_index(reg), r.given, -1);
    return r.value != nullptr;
  }
  // The compatibility mode writes immediates as #n.
  if (z80asm_mode && *s == '#') s++;
  r.value = read_whole_expr(s, end);
  r.given = CLS_NN;
  key = KEY_EXPR;
  return r.value != nullptr;
}

// The fit of a read record to a required word: parse_operand's answer. A
// displacement of 0 that an earlier fit supplied is dropped first.
int fit_operand(operand *op, int required) {
  if (op->value_made) {
    discard_expr(op->value);
    op->value = nullptr;
    op->value_made = 0;
  }
  reading r{op->read_given, op->read_reg, op->reg2, op->cond, op->value};
  int stored = match(required, r);
  op->value_made = r.value != op->value;
  op->value = r.value;
  if (stored < 0) {
    op->type = -1;
    op->reg = op->read_reg;
    return 0;
  }
  op->reg = r.reg;
  op->type = stored;
  return 1;
}

}  // namespace

int parse_cpu_option(char *opt) {
  static const struct {
    const char *option;
    uint8_t selection;
    const char *name;
  } options[] = {
      {"-8080", CPU_8080, "8080"},
      {"-rcm2000", CPU_RCM2000, "Rabbit2000"},
      {"-rcm3000", CPU_RCM3000, "Rabbit3000"},
      {"-rcm4000", CPU_RCM4000, "Rabbit4000"},
      {"-hd64180", CPU_HD64180, "hd64180"},
      {"-gbz80", CPU_GBZ80, "gbz80"},
  };
  for (const auto &o : options) {
    if (std::strcmp(opt, o.option) == 0) {
      cpu_selection = o.selection;
      cpu_name = o.name;
      return 1;
    }
  }
  static const struct {
    const char *option;
    int *flag;
  } switches[] = {{"-swapixiy", &swap_ixiy}, {"-rcmemu", &rcm_emulation}, {"-z80asm", &z80asm_mode}};
  for (const auto &o : switches) {
    if (std::strcmp(opt, o.option) == 0) {
      *o.flag = 1;
      return 1;
    }
  }
  return 0;
}

int setup_cpu() {
  pc_symbol_char = '$';
  return 1;
}

namespace {

bool is_word_char(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool word_is(const char *s, size_t len, const char *word) {
  if (std::strlen(word) != len) return false;
  for (size_t i = 0; i < len; i++) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// One prefix word at s: its flag is set and the cursor moves past it;
// anything else leaves the cursor where it is.
char *parse_prefix_word(char *s) {
  char *e = s;
  while (is_word_char(*e)) e++;
  size_t len = size_t(e - s);
  if (word_is(s, len, "altd"))
    pending_prefixes.altd = 1;
  else if (word_is(s, len, "ioi"))
    pending_prefixes.ioi = 1;
  else if (word_is(s, len, "ioe"))
    pending_prefixes.ioe = 1;
  else
    return s;
  return e;
}

// ASMPC stands for the current pc: each whole word ASMPC outside quotes
// and before a comment becomes "$" and blanks, in place. A quote right
// after a name is its prime (af'), not a string.
void rewrite_asmpc(char *s) {
  char prev = ' ';
  for (char *p = s; *p && *p != ';';) {
    if ((*p == '"' || *p == '\'') && !(*p == '\'' && (is_word_char(prev)))) {
      char quote = *p++;
      while (*p && *p != quote) p++;
      if (*p) p++;
      prev = quote;
      continue;
    }
    if (is_word_char(*p) || *p == '.' || *p == '$' || *p == '@') {
      char *w = p;
      while (is_word_char(*p) || *p == '.' || *p == '$' || *p == '@') p++;
      if (p - w == 5 && std::strncmp(w, "ASMPC", 5) == 0) std::memcpy(w, "$    ", 5);
      prev = p[-1];
      continue;
    }
    prev = *p++;
  }
}

// The compatibility mode's statement: a module statement names the module
// and makes nothing.
char *z80asm_compat(char *s) {
  char *e = s;
  while (is_word_char(*e)) e++;
  if (!word_is(s, size_t(e - s), "module")) return s;
  char *p = skip_blanks(e);
  char *name = read_name(&p);
  if (name) free_mem(name);
  check_eol(p);
  while (*p) p++;
  return p;
}

}  // namespace

char *parse_cpu_statement(char *s) {
  pending_prefixes = instruction_encoding{};
  if (z80asm_mode) rewrite_asmpc(s);
  if (*s != '.' && *s != '_' && !((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))) return s;
  char *p = parse_prefix_word(s);
  if (p == s) return z80asm_mode ? z80asm_compat(s) : s;
  // Up to three prefix words, in any order, stand before the mnemonic.
  for (int i = 0; i < 2; i++) {
    char *q = skip_blanks(p);
    char *r = parse_prefix_word(q);
    if (r == q) return q;
    p = r;
  }
  return skip_blanks(p);
}

void prepare_encoding(instruction_encoding *enc) { *enc = pending_prefixes; }

operand *make_operand() {
  operand *op = static_cast<operand *>(alloc_zeroed(sizeof(operand)));
  op->type = -1;
  op->reg2 = -1;
  return op;
}

int parse_operand(char *text, int len, operand *op, operand_type_t required) {
  *op = operand{};
  op->type = -1;
  op->reg2 = -1;
  op->read_kind = READ_FAILED;
  char *end = text + len;
  char *s = skip_blanks(text);
  if (s > end) s = end;
  while (end > s && is_blank_char(end[-1])) end--;
  if (s == end) return 0;
  // The expression reader stops at a NUL: the text is cut at its length for
  // the read and mended afterwards.
  char saved = *end;
  *end = '\0';
  reading r;
  int key = 0;
  uint8_t kind = READ_PLAIN;
  bool read = read_operand(s, end, required, r, key, kind);
  op->cond_name = kind == READ_PLAIN && find_condition(s, int(end - s)) != nullptr;
  *end = saved;
  if (!read) {
    discard_expr(r.value);
    return 0;
  }
  op->read_kind = kind;
  op->read_given = r.given;
  op->read_reg = r.reg;
  op->reg2 = r.reg2;
  op->cond = r.cond;
  op->value = r.value;
  op->fit_key = key;
  if (kind == READ_DATA) {
    op->type = CLS_DATA;
    return 1;
  }
  return fit_operand(op, required);
}

int refit_operand(operand *op, operand_type_t required) {
  // A read that differs for this position must be made again.
  if (op->read_kind == READ_DATA || op->read_kind == READ_FAILED || data_position(required))
    return -2;
  bool cc = condition_position(required);
  if (op->read_kind == READ_CONDITION ? !cc : cc && op->cond_name) return -2;
  return fit_operand(op, required);
}

uint64_t refit_class(const operand *op) {
  if (op->read_kind != READ_PLAIN || op->cond_name || !op->fit_key) return 0;
  return uint64_t(op->fit_key);
}

// Byte selection: < and > select the low and high byte of a constant; a
// relocatable operand passes unchanged, and its relocation selects the byte.
int eval_byte_operator(int type, taddr val, taddr *result, int cnst) {
  if (type != EXPR_LOBYTE && type != EXPR_HIBYTE) return 0;
  if (!cnst)
    *result = val;
  else
    *result = type == EXPR_LOBYTE ? (val & 0xff) : ((val >> 8) & 0xff);
  return 1;
}

int find_byte_select_base(expr *p, symbol **base, section *sec, taddr pc) {
  if (!p) return 0;
  bool num_right = p->right && p->right->type == EXPR_NUM;
  if ((p->type == EXPR_DIV && num_right && p->right->value == 256)) {
    discard_expr(p->right);
    p->right = nullptr;
    p->type = EXPR_HIBYTE;
  } else if ((p->type == EXPR_MOD && num_right && p->right->value == 256) ||
             (p->type == EXPR_BAND && num_right && p->right->value == 255)) {
    discard_expr(p->right);
    p->right = nullptr;
    p->type = EXPR_LOBYTE;
  } else if (p->type != EXPR_LOBYTE && p->type != EXPR_HIBYTE) {
    return 0;
  }
  byte_select = p->type;
  return locate_base(p->left, base, sec, pc);
}

taddr apply_byte_select(reloc_node *node, taddr value) {
  if (byte_select == EXPR_LOBYTE) {
    if (node) node->reloc->mask = 0xff;
    return value & 0xff;
  }
  if (byte_select == EXPR_HIBYTE) {
    if (node) node->reloc->mask = 0xff00;
    return (value >> 8) & 0xff;
  }
  return value;
}

// The value is the record's only tree.
int operand_tree_fields(operand *op, expr **fields[MAX_OPERAND_TREES]) {
  fields[0] = &op->value;
  return 1;
}

void discard_operand(operand *op) {
  discard_expr(op->value);
  op->value = nullptr;
  op->value_made = 0;
}

// A constant element of a size the build writes, which an 8-bit element
// must hold: its bytes are the same wherever it lands, and nothing is
// reported.
int datadef_settled(const operand *op, size_t bits) {
  if (!op->value || op->value->type != EXPR_NUM) return 0;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  taddr v = op->value->value;
  return bits != 8 || (v >= -128 && v <= 255);
}

data_block *eval_datadef(operand *op, size_t bits, section *sec, taddr pc) {
  data_block *db = new_inline_data_block(bits / 8);
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    report_cpu(ZMSG_DATA_SIZE, int(bits));
    return db;
  }
  taddr v = 0;
  if (!compute_expr(op->value, &v, sec, pc)) {
    symbol *base = nullptr;
    byte_select = 0;
    base_kind kind = locate_base(op->value, &base, sec, pc);
    if (kind == BASE_SYMBOL) {
      v = apply_byte_select(add_reloc(&db->relocs, base, v, RELOC_ABS, 0, bits, 0), v);
    } else if (kind == BASE_PCREL && !byte_select) {
      add_reloc(&db->relocs, base, v, RELOC_PC, 0, bits, 0);
    } else if (kind != BASE_ABSOLUTE) {
      report_general(GMSG_ILLEGAL_RELOC);
    }
  }
  if (bits == 8 && (v < -128 || v > 255)) report_cpu(ZMSG_BYTE_RANGE, int(v));
  write_value(RUVO_BIG_ENDIAN, db->data, db->size, uint64_t(int64_t(v)));
  return db;
}
