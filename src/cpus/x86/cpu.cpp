// x86 backend: the instruction, register, processor-selection and message
// tables; options, set-up, code-mode statements, operand parsing, data
// definitions and the -cpudebug traces. Row selection, sizing and encoding
// are in select.cpp, size.cpp and encode.cpp.
#include <cstdlib>
#include <cstring>

#include "ruvo.h"
#include "reloc.h"
#include "symbol.h"
#include "build.h"

namespace {

// Shorthands of the instruction catalogue (mnemonics.txt).
constexpr uint32_t R = Reg8 | Reg16 | Reg32 | Reg64;
constexpr uint32_t W = Reg16 | Reg32 | Reg64;
constexpr uint32_t M = Disp8 | Disp16 | Disp32 | Disp32S | BaseIndex | InvMem;
constexpr uint32_t I = Imm8 | Imm16 | Imm32 | Imm32S;
constexpr uint32_t J = Disp8 | Disp16 | Disp32 | Disp32S | Disp64;

}  // namespace

// The rows come from mnemonics.txt through gen_tables.py; the empty name of
// the last row ends every search for further rows of a name.
constexpr mnemonic mnemonic_table[] = {
#include "mnemonic_rows.inc"
    {"", {0, 0, 0}, {0, 0, MOD_NO_SUFFIX, 0}},
};
const unsigned int mnemonic_count = sizeof mnemonic_table / sizeof mnemonic_table[0];
static_assert(sizeof mnemonic_table / sizeof mnemonic_table[0] == 1021);

namespace {

constexpr char word_suffixes[] = "blqswx";

constexpr size_t name_length(const char *n) {
  size_t len = 0;
  while (n[len]) len++;
  return len;
}

constexpr bool same_name(const char *a, const char *b) {
  for (;; a++, b++) {
    if (*a != *b) return false;
    if (!*a) return true;
  }
}

// Character k of a word: the name's, then the suffix letter.
constexpr char word_char(const mnemonic_word &w, size_t k) {
  return w.suffix && k + 1 == w.len ? w.suffix : mnemonic_table[w.row].name[k];
}

constexpr bool same_word(const mnemonic_word &a, const mnemonic_word &b) {
  if (a.key != b.key || a.len != b.len) return false;
  for (size_t k = 8; k < a.len; k++)
    if (word_char(a, k) != word_char(b, k)) return false;
  return true;
}

constexpr void enter_word(mnemonic_word_table &t, const mnemonic_word &w) {
  uint32_t slot = mnemonic_word_slot(w.key, w.len);
  for (; t.slots[slot]; slot = (slot + 1) & (MNEMONIC_WORD_SLOTS - 1))
    if (same_word(t.words[t.slots[slot] - 1], w)) return;  // entered already
  t.words[t.count] = w;
  t.slots[slot] = uint16_t(++t.count);
}

constexpr mnemonic_word make_word(unsigned row, char suffix) {
  mnemonic_word w{0, uint16_t(row), 0, suffix};
  w.len = uint8_t(name_length(mnemonic_table[row].name) + (suffix ? 1 : 0));
  for (size_t k = 0; k < w.len && k < 8; k++)
    w.key |= uint64_t(static_cast<unsigned char>(word_char(w, k))) << (8 * k);
  return w;
}

constexpr bool first_row_of_name(unsigned i) {
  return i == 0 || !same_name(mnemonic_table[i].name, mnemonic_table[i - 1].name);
}

constexpr mnemonic_word_table make_word_table() {
  mnemonic_word_table t{};
  // The names first: a name that is another name and a suffix letter (movs,
  // movsb) is a name.
  for (unsigned i = 0; i + 1 < mnemonic_count; i++)
    if (first_row_of_name(i)) enter_word(t, make_word(i, 0));
  for (unsigned i = 0; i + 1 < mnemonic_count; i++)
    if (first_row_of_name(i))
      for (const char *c = word_suffixes; *c; c++) enter_word(t, make_word(i, *c));
  return t;
}

}  // namespace

constexpr mnemonic_word_table mnemonic_words = make_word_table();
static_assert(mnemonic_words.count == MNEMONIC_WORDS, "MNEMONIC_WORDS (x86.h) must be the count");
static_assert(MNEMONIC_WORDS * 3 < MNEMONIC_WORD_SLOTS * 2, "sparse enough for short probes");

namespace {

constexpr row_trait_table make_row_traits() {
  row_trait_table t{};
  static_assert(sizeof t.traits == sizeof mnemonic_table / sizeof mnemonic_table[0]);
  for (unsigned i = 0; i < mnemonic_count; i++) {
    const mnemonic &row = mnemonic_table[i];
    t.traits[i] = uint8_t((row_source_sized(row) ? ROW_SOURCE_SIZED : 0) |
                          (row_destination_sized(row) ? ROW_DESTINATION_SIZED : 0) |
                          (row_default_64(row) ? ROW_DEFAULT_64 : 0));
  }
  return t;
}

}  // namespace

constexpr row_trait_table row_traits = make_row_traits();

register_symbol register_table[] = {
#include "register_rows.inc"
    {nullptr, 0, 0, 0},
};
static_assert(sizeof register_table / sizeof register_table[0] == REGISTER_TABLE_ROWS + 1);

const char *const operand_type_names[32] = {
    "Reg8", "Reg16", "Reg32", "Reg64",  // bits 0-3
    "Imm8", "Imm8S", "Imm16", "Imm32",  // bits 4-7
    "Imm32S", "Imm64", "Imm1", "Disp8",  // bits 8-11
    "Disp16", "Disp32", "Disp32S", "Disp64",  // bits 12-15
    "BaseIndex", "ShiftCntReg", "IOPortReg", "CtrlReg",  // bits 16-19
    "DebugReg", "TestReg", "Acc", "SegReg2",  // bits 20-23
    "SegReg3", "MMXReg", "XMMReg", "FloatReg",  // bits 24-27
    "FloatAcc", "EsSeg", "JmpAbs", "InvMem",  // bits 28-31
};

// GNU as gives i686 no long nop: processors of that class without it exist.
const cpu_selection_entry cpu_selection_table[] = {
    {"8086", 0x1, 0, 0},
    {"i186", 0x3, 0, 0},
    {"i286", 0x7, 0, 0},
    {"i386", 0xf, 0, 0},
    {"i486", 0x1f, 0, 0},
    {"i586", 0x83f, 0, 0},
    {"pentium", 0x83f, 0, 0},
    {"i686", 0x187f, 0, 0},
    {"pentiumpro", 0x187f, 0, 1},
    {"pentium4", 0x38ff, 0, 1},
    {"k6", 0x493f, 0, 0},
    {"athlon", 0x4b7f, 0, 1},
    {"sledgehammer", 0x7f7f, 0, 1},
    {"64", 0x401ffff, 8, 1},
};
const int cpu_selection_count = sizeof cpu_selection_table / sizeof cpu_selection_table[0];

uint32_t cpu_selection = CPU_DEFAULT_SELECTION;
// Without "-m" code is padded for any 32-bit processor: with single nops.
int cpu_long_nops;
int code_mode = CODE_MODE_32;
long cpu_debug;

namespace {

// The low opcode byte of the last row of that name whose operand at slot
// has exactly that type (any row of the name for a slot of -1): read from
// the table when it is compiled, so that the table alone decides them and a
// run does not search it.
constexpr uint8_t row_opcode(const char *name, int slot = -1, uint32_t type = 0) {
  uint8_t low = 0;
  for (unsigned i = 0; i < mnemonic_count; i++) {
    const mnemonic &row = mnemonic_table[i];
    if (same_name(row.name, name) && (slot < 0 || row.operand_type[slot] == type))
      low = static_cast<uint8_t>(row.ext.opcode & 0xff);
  }
  return low;
}

}  // namespace

constexpr uint8_t addr16_opcode = row_opcode("addr16"), data16_opcode = row_opcode("data16");
constexpr uint8_t lock_opcode = row_opcode("lock"), wait_opcode = row_opcode("wait");
constexpr uint8_t rep_opcode = row_opcode("rep"), repne_opcode = row_opcode("repne");
constexpr uint8_t es_opcode = row_opcode("es"), cs_opcode = row_opcode("cs");
constexpr uint8_t ss_opcode = row_opcode("ss"), ds_opcode = row_opcode("ds");
constexpr uint8_t fs_opcode = row_opcode("fs"), gs_opcode = row_opcode("gs");
constexpr uint8_t pop_segment_opcode = row_opcode("pop", 0, SegReg2);
constexpr uint8_t mov_moffs_opcode = row_opcode("mov", 1, Acc);
constexpr uint8_t jmp_short_opcode = row_opcode("jmp", 0, DISPLACEMENT_TYPES);

int bytes_per_taddr = 4;
int bits_per_byte = 8;
const char *cpu_name = "x86";
const char *cpu_banner = "ruvo x86 cpu backend 1.0 (c) 2026 the ruvo developers";

message_entry cpu_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "cpu_messages.def"
#undef MESSAGE
};
const int cpu_message_count = sizeof cpu_messages / sizeof cpu_messages[0];
static_assert(cpu_message_count == x86_message_rows && x86_message_rows == 29);
#define MESSAGE(shown, name, kind, text) static_assert(name + 2001 == shown);
#include "cpu_messages.def"
#undef MESSAGE

namespace {

constexpr uint32_t ADDRESS_REGISTER_TYPES = Reg16 | Reg32 | Reg64;

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_name_start(char c) {
  return is_letter(c) || c == '_' || c == '$' || c == '.' || c == '@';
}
constexpr bool is_name_char(char c) {
  return is_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '$';
}

// The two predicates above as a table, and each character folded to lower
// case (A-Z only), for the register reader that runs for nearly every operand.
constexpr uint8_t NAME_START = 1, NAME_CHAR = 2;
struct name_char_table {
  uint8_t cls[256];
  uint8_t folded[256];
  constexpr name_char_table() : cls(), folded() {
    for (int i = 0; i < 256; i++) {
      char c = static_cast<char>(i);
      cls[i] = uint8_t((is_name_start(c) ? NAME_START : 0) | (is_name_char(c) ? NAME_CHAR : 0));
      folded[i] = uint8_t(i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
  }
};
constexpr name_char_table name_chars;

inline uint8_t name_class(char c) { return name_chars.cls[static_cast<uint8_t>(c)]; }
inline uint8_t folded_char(char c) { return name_chars.folded[static_cast<uint8_t>(c)]; }

bool is_segment_register(const register_symbol *reg) {
  return (reg->type & (SegReg2 | SegReg3)) != 0;
}

// %rip is the one register whose type is BaseIndex alone.
bool is_rip(const register_symbol *reg) { return reg->type == BaseIndex; }

inline register_symbol *read_register(char **s);

int operand_error(x86_message n) {
  report_cpu(n);
  return -1;
}

// A register operand at '%' (step 2 of the operand syntax), or a segment
// override when a segment register is followed by ':': 1 register, 2
// override (*pp then after the colon and its blanks), -1 after a message.
[[gnu::always_inline]] inline int read_register_or_segment(char **pp, operand *op, uint32_t *given) {
  char *q = *pp;
  register_symbol *reg = read_register(&q);
  if (!reg) return operand_error(CMSG_UNKNOWN_REGISTER);
  if (is_segment_register(reg)) {
    char *after = skip_blanks(q);
    if (*after == ':') {
      op->segment = reg;
      *pp = skip_blanks(after + 1);
      return 2;
    }
  }
  op->base = reg;
  op->flags |= OPF_REGISTER;
  *given |= reg->type & ~BaseIndex;
  *pp = q;
  return 1;
}

// Base and index are checked here, where the text is, so that no row can
// take a group that has no encoding: a 16-bit group is (%bx|%bp)[,%si|%di]
// or (%si) or (%di), outside 64-bit code; a 32- or 64-bit group takes any
// register of its width as base and any but %esp/%rsp as index; %rip takes
// no index.
int check_base_index(const operand *op) {
  const register_symbol *base = op->base, *index = op->index;
  if (base && !is_rip(base)) {
    if (!(base->type & ADDRESS_REGISTER_TYPES)) return operand_error(CMSG_BASE_EXPECTED);
    if ((base->type & Reg16) && (!(base->type & BaseIndex) || code_mode == CODE_MODE_64))
      return operand_error(CMSG_BASE_EXPECTED);
  }
  if (!index) return 1;
  if (!(index->type & ADDRESS_REGISTER_TYPES) || !(index->type & BaseIndex))
    return operand_error(CMSG_INDEX_EXPECTED);
  if (base && (is_rip(base) ||
               (base->type & ADDRESS_REGISTER_TYPES) != (index->type & ADDRESS_REGISTER_TYPES)))
    return operand_error(CMSG_INDEX_EXPECTED);
  if (index->type & Reg16) {
    if (!base) return operand_error(CMSG_BASE_EXPECTED);
    if (index->number < 6) return operand_error(CMSG_INDEX_EXPECTED);  // si 6, di 7
    if (base->number != 3 && base->number != 5) return operand_error(CMSG_BASE_EXPECTED);
  }
  return 1;
}

// The group (base,index,scale) at '('.
int read_base_index(char **pp, operand *op, uint32_t *given) {
  char *p = skip_blanks(*pp + 1);
  if (*p != ',') {
    if (*p != '%') return operand_error(CMSG_BASE_EXPECTED);
    register_symbol *reg = read_register(&p);
    if (!reg) return operand_error(CMSG_UNKNOWN_REGISTER);
    op->base = reg;
    p = skip_blanks(p);
  }
  if (*p == ',') {
    p = skip_blanks(p + 1);
    if (*p != '%') return operand_error(CMSG_INDEX_EXPECTED);
    register_symbol *reg = read_register(&p);
    if (!reg) return operand_error(CMSG_UNKNOWN_REGISTER);
    op->index = reg;
    p = skip_blanks(p);
    if (*p == ',') {
      p = skip_blanks(p + 1);
      op->scale = read_expr(&p);
      p = skip_blanks(p);
    }
  }
  *given |= BaseIndex;
  if (*p != ')') return operand_error(CMSG_MISSING_PAREN);
  if (check_base_index(op) < 0) return -1;
  *pp = p + 1;
  return 1;
}

// A '(' opens a group only before a register, a ',' or a ')': otherwise it
// belongs to the displacement expression, as in (8+4)(%ebp) or (1+2)*4.
bool opens_group(const char *p) {
  const char *q = skip_blanks(const_cast<char *>(p) + 1);
  return *q == '%' || *q == ',' || *q == ')';
}

// A memory operand: a displacement, a group, or both.
int read_memory(char **pp, operand *op, uint32_t *given, uint32_t required) {
  char *p = *pp;
  if (*p != '(' || !opens_group(p)) {
    // Only a data request (FloatAcc with displacement bits) reads a float:
    // an instruction row's FloatAcc is the register %st, which no
    // expression may stand for.
    if ((required & FloatAcc) && (required & DISPLACEMENT_TYPES)) {
      *given |= FloatAcc | DISPLACEMENT_TYPES;
      op->value = read_expr_float(&p);
    } else {
      *given |= DISPLACEMENT_TYPES;
      op->value = read_expr(&p);
    }
    p = skip_blanks(p);
  }
  if (*p == '(' && read_base_index(&p, op, given) < 0) return -1;
  *pp = p;
  return 1;
}

// Everything after the leading blanks: 1 when read, -1 after a message.
int read_operand(char **pp, operand *op, uint32_t *given, uint32_t required) {
  char *p = *pp;
  if (*p == '%') {
    int r = read_register_or_segment(&p, op, given);
    if (r != 2) {
      *pp = p;
      return r;
    }
    if (*p == '%' || *p == '$') return operand_error(CMSG_MEMORY_EXPECTED);
  }
  if (*p == '*') {
    *given |= JmpAbs;
    p = skip_blanks(p + 1);
    if (*p == '%') {
      if (op->segment) return operand_error(CMSG_MEMORY_EXPECTED);
      int r = read_register_or_segment(&p, op, given);
      if (r != 2) {
        *pp = p;
        return r;
      }
      if (*p == '%' || *p == '$') return operand_error(CMSG_MEMORY_EXPECTED);
    } else if (*p == '$') {
      return operand_error(op->segment ? CMSG_MEMORY_EXPECTED : CMSG_IMMEDIATE_WITH_JMPABS);
    }
  } else if (*p == '$') {
    *given |= IMMEDIATE_TYPES;
    p++;
    op->value = read_expr(&p);
    *pp = p;
    return 1;
  }
  int r = read_memory(&p, op, given, required);
  *pp = p;
  return r;
}

}  // namespace

int register_allowed(const register_symbol *reg) {
  if (code_mode == CODE_MODE_64) return 1;
  return !(reg->flags & (REG_REX_BIT | REG_NEEDS_REX)) && !(reg->type & Reg64) && !is_rip(reg);
}

namespace {

// parse_register, inline in the operand reader.
[[gnu::always_inline]] inline register_symbol *read_register(char **s) {
  char *p = *s;
  if (*p != '%') p = skip_blanks(p);
  if (*p != '%') return nullptr;
  char *name = p + 1;
  if (!(name_class(*name) & NAME_START)) return nullptr;
  // The name's short_name_key is built while it is scanned.
  uint64_t key = folded_char(*name);
  unsigned shift = 8;
  char *end = name + 1;
  for (; name_class(*end) & NAME_CHAR; end++, shift += 8)
    if (shift < 56) key |= uint64_t{folded_char(*end)} << shift;
  size_t len = size_t(end - name);
  // st(0) to st(9), in exactly these two spellings.
  if (len == 2 && (!strncmp(name, "st(", 3) || !strncmp(name, "ST(", 3)) && is_digit(name[3]) &&
      name[4] == ')') {
    end = name + 5;
    len = 5;
    key = short_name_key(name, len);
  } else {
    key = len <= 7 ? key << 8 | len : 0;
  }
  register_symbol *reg = lookup_register_nocase_keyed(name, len, key);
  if (!reg || !register_allowed(reg)) return nullptr;
  *s = end;
  return reg;
}

}  // namespace

register_symbol *parse_register(char **s) { return read_register(s); }

int parse_operand(char *text, int len, operand *op, operand_type_t required) {
  if (cpu_debug & DEBUG_PARSE_OPERAND)
    printf("parse_operand (reqs=%08lx): \"%.*s\"\n", static_cast<unsigned long>(required), len,
           text);
  // The core clears the record once per instruction, not per row.
  op->flags = 0;
  op->value = nullptr;
  op->base = op->index = op->segment = nullptr;
  op->scale = nullptr;
  op->scale_code = 0;

  char *p = skip_blanks(text);
  uint32_t given = 0;
  if (read_operand(&p, op, &given, required) < 0) return -1;

  p = skip_blanks(p);
  if (p < text + len && *p) report_cpu(CMSG_TRAILING_GARBAGE);
  op->given_type = given;
  uint32_t overlap = required & given;
  int fits = operand_type_fits(required, given);
  if (cpu_debug & DEBUG_PARSE_OPERAND)
    printf("\ttype given: %08lx  overlap with reqs: %08lx - %s\n",
           static_cast<unsigned long>(given), static_cast<unsigned long>(overlap),
           fits ? "MATCHED!" : "failed");
  if (!fits) return 0;
  op->type = overlap;
  return 1;
}

int refit_operand(operand *op, operand_type_t required) {
  // Only a float data request reads the text differently; the trace prints
  // per call.
  bool float_wanted = (required & FloatAcc) && (required & DISPLACEMENT_TYPES);
  bool float_read = (op->given_type & FloatAcc) && !(op->flags & OPF_REGISTER);
  if ((cpu_debug & DEBUG_PARSE_OPERAND) || float_wanted || float_read) return -2;
  if (!operand_type_fits(required, op->given_type)) return 0;
  op->type = required & op->given_type;
  return 1;
}

uint64_t refit_class(const operand *op) {
  bool float_read = (op->given_type & FloatAcc) && !(op->flags & OPF_REGISTER);
  if ((cpu_debug & DEBUG_PARSE_OPERAND) || float_read) return 0;
  return uint64_t{op->given_type} | uint64_t{1} << 32;
}

void discard_operand(operand *op) {
  // Most operands have no scale, and registers no value.
  if (op->value) discard_expr(op->value);
  if (op->scale) discard_expr(op->scale);
  op->value = op->scale = nullptr;
}

operand *make_operand() { return static_cast<operand *>(alloc_zeroed(sizeof(operand))); }

int datadef_settled(const operand *op, size_t bits) {
  // Integer constants of the sizes eval_datadef writes; floating-point
  // values wait for the final pass, which converts them.
  if ((op->given_type & FloatAcc) || bits == 0 || bits > 64 || bits % 8) return 0;
  return op->value && op->value->type == EXPR_NUM;
}

operand_type_t data_operand_type(int bits) {
  int size = bits & 0xff;
  if (bits & 0x100) return FloatAcc | (size <= 32 ? Disp32 : Disp64);
  if (size <= 8) return Disp8;
  if (size <= 16) return Disp16;
  if (size <= 32) return Disp32;
  if (size <= 64) return Disp64;
  report_cpu(CMSG_NOT_SUPPORTED_SIZE, size);
  return 0;
}

namespace {

// A value fits its element when it is in the element's signed or unsigned
// range; one that does not is cut to the element, with a warning.
void check_data_range(taddr v, size_t bits) {
  if (bits == 0 || bits >= 64) return;
  const int64_t low = -(int64_t{1} << (bits - 1));
  const int64_t high = static_cast<int64_t>((uint64_t{1} << bits) - 1);
  if (v >= low && v <= high) return;
  const auto u = static_cast<uint64_t>(v);
  report_cpu(CMSG_DATA_TRUNCATED, static_cast<unsigned long long>(u),
             static_cast<unsigned long long>(u & ((uint64_t{1} << bits) - 1)));
}

}  // namespace

data_block *eval_datadef(operand *op, size_t bits, section *sec, taddr pc) {
  data_block *db = new_data_block();
  db->size = bits / 8;
  db->data = static_cast<uint8_t *>(alloc_zeroed(db->size ? db->size : 1));
  expr *value = op->value;
  if (!value) return db;

  // A value takes the directive's kind: a float directive converts integer
  // values, an integer directive refuses floating-point ones.
  if (op->given_type & FloatAcc) {
    if (bits != 32 && bits != 64) {
      report_cpu(CMSG_NOT_SUPPORTED_SIZE, int(bits));
      return db;
    }
    floatval f;
    if (!compute_expr_float(value, &f)) {
      report_general(GMSG_FLOAT_NOT_CONSTANT);
      return db;
    }
    if (bits == 32)
      write_ieee32(0, db->data, f);
    else
      write_ieee64(0, db->data, f);
    return db;
  }
  if (bits > 64) {
    report_cpu(CMSG_NOT_SUPPORTED_SIZE, int(bits));
    return db;
  }
  if (widest_leaf_type(value) == EXPR_FLOAT) {
    report_general(GMSG_FLOAT_NOT_CONSTANT);
    return db;
  }
  taddr v = 0;
  symbol *base = nullptr;
  base_kind kind = BASE_ILLEGAL;
  if (compute_expr_or_base(value, &v, &kind, &base, sec, pc)) {
    check_data_range(v, bits);
  } else {
    if (kind == BASE_SYMBOL || kind == BASE_PCREL)
      add_reloc(&db->relocs, base, v, kind == BASE_PCREL ? RELOC_PC : RELOC_ABS, 0, bits, 0);
    else if (kind == BASE_ABSOLUTE)
      check_data_range(v, bits);  // no relocation: the value is final
    else
      report_general(GMSG_ILLEGAL_RELOC);
  }
  if (db->size) write_value(0, db->data, db->size, static_cast<uint64_t>(v));
  return db;
}

int parse_cpu_option(char *opt) {
  if (!strncmp(opt, "-cpudebug=", 10)) {
    const char *text = opt + 10;
    if (!*text) return 1;
    char *end;
    long value = strtol(text, &end, 0);
    if (end == text) return 0;
    cpu_debug = value;
    return 1;
  }
  if (!strncmp(opt, "-m", 2)) {
    for (int i = 0; i < cpu_selection_count; i++) {
      const cpu_selection_entry &e = cpu_selection_table[i];
      if (strcmp(opt + 2, e.name)) continue;
      // A later selection replaces an earlier one, address width included.
      cpu_selection = e.selection;
      bytes_per_taddr = e.taddr_bytes ? e.taddr_bytes : 4;
      cpu_long_nops = e.long_nops;
      return 1;
    }
  }
  return 0;
}

int setup_cpu() {
  if (!(cpu_selection & CPU_ONLY64)) cpu_selection |= CPU_NOT64;
  for (register_symbol *reg = register_table; reg->name; reg++) hash_register_symbol(reg);
  return 1;
}

namespace {

// Kinds of code padding: single nops; the 16-bit forms; the long nops.
constexpr uint32_t PAD_SINGLE_NOPS = 1;
constexpr uint32_t PAD_NOPS_16 = 2;
constexpr uint32_t PAD_LONG_NOPS = 3;

// The no-operation instructions of 1 to 11 bytes, and of 1 to 4 bytes for
// 16-bit code, that GNU as pads with, so that objects compare equal.
constexpr uint8_t long_nops[11][11] = {
    {0x90},
    {0x66, 0x90},
    {0x0f, 0x1f, 0x00},
    {0x0f, 0x1f, 0x40, 0x00},
    {0x0f, 0x1f, 0x44, 0x00, 0x00},
    {0x66, 0x0f, 0x1f, 0x44, 0x00, 0x00},
    {0x0f, 0x1f, 0x80, 0x00, 0x00, 0x00, 0x00},
    {0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x66, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x66, 0x2e, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x66, 0x66, 0x2e, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
};
constexpr uint8_t nops_16[4][11] = {
    {0x90},
    {0x66, 0x90},
    {0x8d, 0x74, 0x00},        // lea 0(%si),%si
    {0x8d, 0xb4, 0x00, 0x00},  // lea 0w(%si),%si
};
constexpr uint8_t single_nop[1] = {0x90};

struct padding_patterns {
  const uint8_t (*nops)[11];
  uint64_t longest;
  uint64_t most_in_a_row;  // longer padding starts with a jump over it
};
constexpr padding_patterns patterns_16 = {nops_16, 4, 2};
constexpr padding_patterns patterns_long = {long_nops, 11, 7};

}  // namespace

uint32_t code_padding_kind() {
  if (!cpu_long_nops) return PAD_SINGLE_NOPS;
  return code_mode == CODE_MODE_16 ? PAD_NOPS_16 : PAD_LONG_NOPS;
}

void plan_code_padding(uint32_t kind, uint64_t count, code_padding_plan *plan) {
  *plan = code_padding_plan{};
  if (kind == PAD_SINGLE_NOPS) {
    plan->body = single_nop;
    plan->body_len = 1;
    plan->body_count = count;
    return;
  }
  const padding_patterns &p = kind == PAD_NOPS_16 ? patterns_16 : patterns_long;
  if (count / p.longest > p.most_in_a_row) {
    if (count - 2 <= 127) {
      count -= 2;
      plan->head[0] = 0xeb;
      plan->head[1] = uint8_t(count);
      plan->head_len = 2;
    } else {
      // jmp rel32 (66 e9 in 16-bit code); beyond its reach only nops.
      size_t jump = kind == PAD_NOPS_16 ? 2 : 1;
      uint64_t rest = count - jump - 4;
      if (rest <= 0x7fffffff) {
        if (jump == 2) plan->head[0] = 0x66;
        plan->head[jump - 1] = 0xe9;
        write_value(0, plan->head + jump, 4, rest);
        plan->head_len = jump + 4;
        count = rest;
      }
    }
  }
  plan->body = p.nops[p.longest - 1];
  plan->body_len = size_t(p.longest);
  plan->body_count = count / p.longest;
  uint64_t last = count % p.longest;
  if (last) {
    plan->tail = p.nops[last - 1];
    plan->tail_len = size_t(last);
  }
}

char *parse_cpu_statement(char *s) {
  // Every code-mode word starts with a dot: a mnemonic is turned away unscanned.
  if (*s != '.') return s;
  char *end = s + 1;
  while (is_name_char(*end)) end++;
  if (end - s != 7) return s;
  static const struct {
    const char *word;
    int mode;
  } modes[] = {{".code16", CODE_MODE_16}, {".code32", CODE_MODE_32}, {".code64", CODE_MODE_64}};
  for (const auto &m : modes) {
    if (!strncmp(s, m.word, 7)) {
      code_mode = m.mode;
      return end;
    }
  }
  return s;
}

void print_operand_types(uint32_t type, char sep) {
  bool first = true;
  for (int bit = 0; bit < 32; bit++) {
    if (!(type & (uint32_t{1} << bit))) continue;
    if (!first) putchar(sep);
    fputs(operand_type_names[bit], stdout);
    first = false;
  }
}

void print_instruction(const instruction *ip, const taddr *pc) {
  const char *name = ip->code >= 0 ? mnemonic_table[ip->code].name : "";
  const char *suffix = ip->qualifiers[0] ? ip->qualifiers[0] : "";
  if (pc)
    printf("  %08lx: \"%s\".\"%.1s\"\n", static_cast<unsigned long>(*pc), name, suffix);
  else
    printf("  \"%s\".\"%.1s\"\n", name, suffix);
  for (int i = 0; i < MAX_OPERANDS && ip->operands[i]; i++) {
    printf("operand %d: ", i + 1);
    print_operand_types(ip->operands[i]->type, ' ');
    putchar('\n');
  }
}
