// 6502 backend: the instruction and message tables, processor options, the
// direct-page statement, operand parsing by addressing mode, sizing and
// encoding of instructions and data elements, and the byte-select hooks.
#include <cstring>
#include <initializer_list>

#include "ruvo.h"
#include "m6502.h"
#include "reloc.h"
#include "symbol.h"

// The empty name of the last row ends every search for further rows.
const mnemonic mnemonic_table[] = {
#include "mnemonic_rows.inc"
    {"", {0, 0, 0}, {0, 0, 0, 0}},
};
const unsigned int mnemonic_count = sizeof mnemonic_table / sizeof mnemonic_table[0] - 1;
static_assert(sizeof mnemonic_table / sizeof mnemonic_table[0] == 288);

int bytes_per_taddr = 2;
int bits_per_byte = 8;
const char *cpu_name = "6502";
const char *cpu_banner = "ruvo 6502 cpu backend 1.0 (c) 2026 the ruvo developers";

message_entry cpu_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "cpu_messages.def"
#undef MESSAGE
};
const int cpu_message_count = sizeof cpu_messages / sizeof cpu_messages[0];
static_assert(cpu_message_count == m6502_message_rows && m6502_message_rows == 8);
#define MESSAGE(shown, name, kind, text) static_assert(name + 2001 == shown);
#include "cpu_messages.def"
#undef MESSAGE

uint16_t cpu_selection = CPU_6502;

namespace {

// Set by "setdp" while the source is read; each operand keeps its own copy,
// so sizing and encoding never look at it.
uint16_t dp_base;
int opt_branch;
// The byte selection find_byte_select_base found in the tree locate_base
// was last given; read right after that call.
int byte_select;

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes an operand of each mode adds to the opcode.
constexpr uint8_t mode_bytes[20] = {0, 2, 2, 2, 2, 1, 1, 1, 2, 1, 1, 1, 4, 1, 1, 0, 0, 0, 0, 0};

// The direct page ends at $FFFF: it does not wrap round into the zero page.
inline bool in_direct_page(uint16_t v, uint16_t dp) { return v >= dp && uint32_t(v) <= dp + 0xFFu; }
inline bool fits_byte(uint16_t v) { return v <= 0xFF || v >= 0xFF80; }

inline taddr selected_byte(taddr v) {
  if (byte_select == EXPR_LOBYTE) return taddr(uint16_t(v) & 0xFF);
  if (byte_select == EXPR_HIBYTE) return taddr((uint16_t(v) >> 8) & 0xFF);
  return v;
}

// The value of a non-constant operand and its base; the byte selection of
// the tree is left in byte_select. A rewritten x/256 (or x%256, x&255) only
// has its selected value when computed after locate_base.
base_kind locate_operand(expr *value, symbol **base, taddr *v, section *sec, taddr pc) {
  byte_select = 0;
  base_kind kind = locate_base(value, base, sec, pc);
  if (byte_select) compute_expr(value, v, sec, pc);
  return kind;
}

// The address an ABS, ABSX or ABSY operand has where it is assembled, when it
// is already known: a constant, or a label of an absolute section.
bool known_address(const operand *op, section *sec, taddr pc, uint16_t *out) {
  taddr v = 0;
  if (compute_expr(op->value, &v, sec, pc)) {
    *out = uint16_t(v);
    return true;
  }
  symbol *base = nullptr;
  if (locate_operand(op->value, &base, &v, sec, pc) != BASE_SYMBOL || base->type != SYM_LAB ||
      !base->section || !(base->section->flags & SEC_ABSOLUTE))
    return false;
  *out = uint16_t(selected_byte(v));
  return true;
}

// A conditional branch (bpl ... beq: xxx10000) to a label of this section
// that lies beyond -128..127 from the end of the two-byte branch.
bool needs_long_branch(const mnemonic_encoding &row, const operand *op, section *sec, taddr pc) {
  if ((row.opcode & 0x1F) != 0x10) return false;
  taddr v = 0;
  if (compute_expr(op->value, &v, sec, pc)) return false;
  symbol *base = nullptr;
  if (locate_operand(op->value, &base, &v, sec, pc) != BASE_SYMBOL || byte_select ||
      base->type != SYM_LAB || (base->flags & WEAK) || base->section != sec)
    return false;
  return uint16_t(uint16_t(v) + 126u - uint16_t(pc)) > 255;
}

// Merges an address with a following index register, or (address) with a
// following Y, into one operand; at most one pair per call.
void merge_index_registers(instruction *ip) {
  // Most instructions have at most one operand: there is nothing to merge.
  if (!ip->operands[1]) return;
  for (int k = 0; k + 1 < MAX_OPERANDS; k++) {
    operand *a = ip->operands[k], *b = ip->operands[k + 1];
    if (!a || !b) continue;
    int merged = 0;
    if (a->mode == M_ABS && b->mode == M_RX) merged = M_ABSX;
    else if (a->mode == M_ABS && b->mode == M_RY) merged = M_ABSY;
    else if (a->mode == M_IND && b->mode == M_RY) merged = M_INDY;
    if (!merged) continue;
    a->mode = merged;
    drop_operand(ip, k + 1);
    return;
  }
}

// The mode an operand whose value is a number takes: the zero-page form
// where the row has one and the address lies in the zero or direct page.
inline int number_mode(const mnemonic_encoding &row, const operand *op) {
  int m = op->mode;
  if ((m == M_ABS || m == M_ABSX || m == M_ABSY) && row.zero_page_opcode) {
    uint16_t addr = uint16_t(op->value->value);
    if (addr <= 0xFF || in_direct_page(addr, op->dp)) m += M_ZP - M_ABS;
  }
  return m;
}

inline size_t mode_size(int mode) { return mode > 0 && mode < M_BIT ? mode_bytes[mode] : 0; }

inline size_t size_of_modes(const int modes[MAX_OPERANDS]) {
  size_t size = 1;
  for (int i = 0; i < MAX_OPERANDS; i++) size += mode_size(modes[i]);
  return size;
}

// choose_modes for an instruction with a value that is not a number.
[[gnu::noinline]] size_t choose_modes_at(const instruction *ip, section *sec, taddr pc,
                                         int modes[MAX_OPERANDS]) {
  const mnemonic_encoding &row = mnemonic_table[ip->code].ext;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    int m = op ? op->mode : M_NONE;
    if (op && op->value) {
      uint16_t addr;
      if ((m == M_ABS || m == M_ABSX || m == M_ABSY) && row.zero_page_opcode &&
          known_address(op, sec, pc, &addr) && (addr <= 0xFF || in_direct_page(addr, op->dp)))
        m += M_ZP - M_ABS;
      else if (m == M_REL && opt_branch && needs_long_branch(row, op, sec, pc))
        m = M_LONG;
    }
    modes[i] = m;
  }
  return size_of_modes(modes);
}

// The modes the operands take at pc (zero-page forms, long branches) and the
// instruction's size: a function of the instruction, its section and pc.
// Number values, the most, take the same modes at any pc.
[[gnu::always_inline]] inline size_t choose_modes(const instruction *ip, section *sec, taddr pc,
                                                int modes[MAX_OPERANDS]) {
  const mnemonic_encoding &row = mnemonic_table[ip->code].ext;
  size_t size = 1;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    int m = M_NONE;
    if (op) {
      if (!op->value)
        m = op->mode;
      else if (op->value->type == EXPR_NUM)
        m = number_mode(row, op);
      else
        return choose_modes_at(ip, sec, pc, modes);
    }
    modes[i] = m;
    size += mode_size(m);
  }
  return size;
}

// The message a field of this mode with the value u reports, or -1.
[[gnu::always_inline]] inline int field_message(int mode, uint16_t u, uint16_t dp, uint8_t opcode) {
  switch (mode) {
    case M_ABSX:
    case M_ABSY:
      // Only a zero-page form (stx abs,y): the address must fit it.
      return opcode ? -1 : CMSG_NOT_8_BITS;
    case M_INDX:
    case M_INDY:
    case M_ZIND:
    case M_ZP:
    case M_ZPX:
    case M_ZPY: return in_direct_page(u, dp) || fits_byte(u) ? -1 : CMSG_NOT_8_BITS;
    case M_REL: return u <= 0x7F || u >= 0xFF80 ? -1 : CMSG_BRANCH_RANGE;
    case M_IMM: return fits_byte(u) ? -1 : CMSG_NOT_8_BITS;
    case M_BIT: return u <= 7 ? -1 : CMSG_BIT_NUMBER;
    default: return -1;
  }
}

// The opcode of the row for the modes chosen.
uint8_t chosen_opcode(const mnemonic_encoding &row, const int *modes) {
  uint8_t opcode = row.opcode;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    if (modes[i] >= M_ZP && modes[i] <= M_ZPY) opcode = row.zero_page_opcode;
    if (modes[i] == M_LONG) opcode ^= 0x20;  // the inverted condition branches over the JMP
  }
  return opcode;
}

uint8_t *store16(uint8_t *p, taddr v) {
  p[0] = uint8_t(uint16_t(v) & 0xFF);
  p[1] = uint8_t(uint16_t(v) >> 8);
  return p + 2;
}

// Writes the field of an operand of this mode and value at out (a bit
// number goes into the opcode, bytes[0]); the end of the field.
[[gnu::always_inline]] inline uint8_t *store_field(int mode, taddr v, uint16_t dp, uint8_t *bytes,
                                                      uint8_t *out) {
  uint16_t u = uint16_t(v);
  switch (mode) {
    case M_ABS:
    case M_IND:
    case M_AINDX:
    case M_ABSX:
    case M_ABSY: return store16(out, v);
    case M_INDX:
    case M_INDY:
    case M_ZIND:
    case M_ZP:
    case M_ZPX:
    case M_ZPY:
      if (in_direct_page(u, dp)) u = uint16_t(u - dp);
      *out++ = uint8_t(u);
      return out;
    case M_LONG:
      *out++ = 0x03;
      *out++ = 0x4C;
      return store16(out, v);
    case M_REL:
    case M_IMM: *out++ = uint8_t(u); return out;
    case M_BIT:
      bytes[0] = uint8_t(bytes[0] | ((u & 7) << 4));
      return out;
    default: return out;
  }
}

}  // namespace

int parse_cpu_option(char *opt) {
  if (!strcmp(opt, "-opt-branch")) {
    opt_branch = 1;
    return 1;
  }
  // The processor options replace the selection; -illegal and -dtv add to it.
  static const struct {
    const char *name;
    uint16_t bits;
    bool add;
  } options[] = {
      {"-illegal", CPU_ILLEGAL, true},
      {"-dtv", CPU_DTV, true},
      {"-c02", CPU_6502 | CPU_65C02, false},
      {"-wdc02", CPU_6502 | CPU_65C02 | CPU_WDC, false},
      {"-ce02", CPU_6502 | CPU_65C02 | CPU_WDC | CPU_65CE02, false},
      {"-6280", CPU_6502 | CPU_65C02 | CPU_WDC | CPU_HUC6280, false},
  };
  for (const auto &o : options) {
    if (strcmp(opt, o.name)) continue;
    cpu_selection = o.add ? uint16_t(cpu_selection | o.bits) : o.bits;
    return 1;
  }
  return 0;
}

int setup_cpu() { return 1; }

// "setdp expression": the base of the direct page for the operands after it.
char *parse_cpu_statement(char *s) {
  // Asked for every statement: most are told apart by their first two
  // letters.
  // Either case of each letter: c | 0x20 is 's' for 's' and 'S' alone.
  if ((s[0] | 0x20) != 's' || (s[1] | 0x20) != 'e') return s;
  char *p = s + 1;
  while (*p == '_' || is_letter(*p) || is_digit(*p)) p++;
  if (p - s != 5) return s;
  static const char word[] = "setdp";
  for (int i = 0; i < 5; i++)
    if (lower(s[i]) != word[i]) return s;
  p = skip_blanks(p);
  dp_base = uint16_t(read_const_expr(&p));
  check_eol(p);
  return line_end(p);
}

int mnemonic_available(int idx) {
  const mnemonic_encoding &e = mnemonic_table[idx].ext;
  return (e.availability & cpu_selection) && !(e.refused_by & cpu_selection);
}

operand *make_operand() {
  operand *op = static_cast<operand *>(alloc_zeroed(sizeof(operand)));
  op->mode = -1;
  return op;
}

namespace {

// Where a mode's expression begins in an operand text: a function of the
// mode and the text's shape alone, so that two modes that begin at the same
// place read the same expression.
enum read_start : uint8_t {
  FROM_NOTHING,     // the record holds no read
  FROM_REFUSED,     // the mode refuses the text before anything is read
  FROM_REGISTER,    // no expression: the accumulator and register modes
  FROM_TEXT,        // the text itself
  FROM_HASH,        // after its "#"
  FROM_PAREN,       // inside its parentheses
  FROM_PAREN_HASH,  // after its "(#"
};

// The shape of an operand text, as far as the modes' starts depend on it.
constexpr uint8_t SHAPE_KNOWN = 0x01;
constexpr uint8_t SHAPE_PAREN = 0x02;       // wholly in parentheses
constexpr uint8_t SHAPE_HASH = 0x04;        // "#" first
constexpr uint8_t SHAPE_PAREN_HASH = 0x08;  // "(" and then "#"
constexpr uint8_t SHAPE_BARE_A = 0x10;      // an "a" alone where the expression begins

uint8_t text_shape(char *p, char *end, int len) {
  uint8_t shape = SHAPE_KNOWN;
  if (*p == '#') shape |= SHAPE_HASH;
  // p is past the blanks: a text not opening with "(" is not parenthesized.
  if (*p == '(' && len > 0 && is_parenthesized(p, end)) {
    shape |= SHAPE_PAREN;
    if (*skip_blanks(p + 1) == '#') shape |= SHAPE_PAREN_HASH;
  }
  return shape;
}

constexpr read_start start_of(int mode, uint8_t shape) {
  if (mode == M_DATA) return FROM_TEXT;
  bool indirect = mode >= M_IND && mode <= M_AINDX;
  if (shape & SHAPE_PAREN) {
    if (mode == M_IMM) return shape & SHAPE_PAREN_HASH ? FROM_PAREN_HASH : FROM_REFUSED;
    return indirect ? FROM_PAREN : FROM_REFUSED;
  }
  if (mode == M_IMM) return shape & SHAPE_HASH ? FROM_HASH : FROM_REFUSED;
  if (mode == M_BIT) return shape & SHAPE_HASH ? FROM_HASH : FROM_TEXT;
  if (indirect) return FROM_REFUSED;
  return mode <= M_DATA ? FROM_TEXT : FROM_REGISTER;
}

// An "a" alone, which a slot with NOT_A does not take for an address.
bool bare_a(char *p, char *end) {
  if (lower(*p) != 'a') return false;
  char *q = skip_blanks(p + 1);
  return q >= end || !*q;
}

enum read_end { END_FITS, END_GARBAGE, END_REFUSED, END_NO_PAREN };

// What a mode makes of the text after its expression (from p): fits, fits
// with trailing garbage, refuses, or lacks its ")". Only p and the mode
// decide, so that every mode that began at the same place can be asked.
read_end end_of_read(int mode, char *p, char *end, int len) {
  switch (mode) {
    case M_INDX:
    case M_AINDX:
      p = skip_blanks(p);
      if (*p != ',') return END_REFUSED;
      p = skip_blanks(p + 1);
      if (lower(*p) != 'x') return END_REFUSED;
      p++;
      break;
    case M_ACC:
      if (len == 1 && lower(*p) == 'a')
        p++;
      else if (len != 0)
        return END_REFUSED;
      break;
    case M_RX:
    case M_RY:
      if (lower(*p) != (mode == M_RX ? 'x' : 'y')) return END_REFUSED;
      p++;
      break;
    default: break;
  }
  if (mode >= M_IND && mode <= M_AINDX) {
    p = skip_blanks(p);
    // "(address,x)" is another mode, not an unclosed "(address)".
    if (*p == ',' && (mode == M_IND || mode == M_ZIND)) return END_REFUSED;
    if (*p != ')') return END_NO_PAREN;
    p++;
  }
  p = skip_blanks(p);
  return p < end && *p ? END_GARBAGE : END_FITS;
}

// The modes of the rows' slots, by their bit in a record's fits and
// refuses; the modes no slot has are always read again. Modes that treat
// the text after the expression alike stand together.
constexpr int refit_modes[] = {M_ABS, M_ZP,    M_REL, M_IMM, M_BIT, M_IND,
                               M_ZIND, M_INDX, M_AINDX, M_ACC, M_RX, M_RY};
constexpr int refit_mode_count = sizeof refit_modes / sizeof refit_modes[0];
static_assert(refit_mode_count <= 12);

constexpr int8_t refit_index_of(int mode) {
  for (int k = 0; k < refit_mode_count; k++)
    if (refit_modes[k] == mode) return int8_t(k);
  return -1;
}

// The start of every mode for every shape (its PAREN, HASH and PAREN_HASH
// bits), and which slot modes begin at each start: asked for every row and
// every read.
constexpr int shape_index(uint8_t shape) { return (shape >> 1) & 7; }
struct start_tables {
  uint8_t start[8][M_RY + 1];
  uint16_t same_start[8][FROM_PAREN_HASH + 1];
  int8_t index[M_RY + 1];
};
constexpr start_tables make_start_tables() {
  start_tables t{};
  for (int sh = 0; sh < 8; sh++) {
    uint8_t shape = uint8_t(SHAPE_KNOWN | sh << 1);
    for (int m = 0; m <= M_RY; m++) t.start[sh][m] = start_of(m, shape);
    for (int k = 0; k < refit_mode_count; k++)
      t.same_start[sh][start_of(refit_modes[k], shape)] |= uint16_t(1u << k);
  }
  for (int m = 0; m <= M_RY; m++) t.index[m] = refit_index_of(m);
  return t;
}
constexpr start_tables starts = make_start_tables();
static_assert(starts.start[shape_index(SHAPE_PAREN)][M_INDX] == FROM_PAREN);
static_assert(starts.start[shape_index(SHAPE_HASH)][M_BIT] == FROM_HASH);

constexpr uint16_t refit_bits(std::initializer_list<int> modes) {
  uint16_t bits = 0;
  for (int m : modes) bits = uint16_t(bits | 1u << refit_index_of(m));
  return bits;
}

// Records, for every slot mode that begins where this read began, whether
// the rest of the text fits it or refuses it. end_of_read looks at the mode
// only to tell the groups spread here apart.
void record_read(operand *op, read_start from, char *after, char *end, int len) {
  uint16_t same = starts.same_start[shape_index(op->shape)][from];
  uint16_t fits = 0, refuses = 0;
  auto spread = [&](uint16_t group, int mode) {
    if (!(same & group)) return;
    read_end e = end_of_read(mode, after, end, len);
    if (e == END_FITS) fits = uint16_t(fits | (same & group));
    else if (e == END_REFUSED) refuses = uint16_t(refuses | (same & group));
  };
  switch (from) {
    case FROM_REGISTER:
      spread(refit_bits({M_ACC}), M_ACC);
      spread(refit_bits({M_RX}), M_RX);
      spread(refit_bits({M_RY}), M_RY);
      break;
    case FROM_PAREN:
      spread(refit_bits({M_IND, M_ZIND}), M_IND);
      spread(refit_bits({M_INDX, M_AINDX}), M_INDX);
      break;
    default: spread(refit_bits({M_ABS, M_ZP, M_REL, M_IMM, M_BIT}), M_ABS); break;
  }
  op->read_from = from;
  op->fits = fits;
  op->refuses = refuses;
}

}  // namespace

namespace {

// parse_operand past the refusals that the text's shape decides, which
// most rows a statement tries end with.
[[gnu::noinline]] int read_operand(char *p, char *end, int len, operand *op,
                                   operand_type_t required, read_start from) {
  int mode = required & MODE_MASK;
  if (from == FROM_HASH || from == FROM_PAREN) {
    p = skip_blanks(p + 1);
  } else if (from == FROM_PAREN_HASH) {
    p = skip_blanks(skip_blanks(p + 1) + 1);
  }
  op->dp = dp_base;
  if (from != FROM_REGISTER) {
    if (bare_a(p, end)) {
      op->shape |= SHAPE_BARE_A;
      if (required & NOT_A) return 0;
    }
    op->value = read_expr(&p);
  }
  // A refused read keeps its tree: the statement's next row may begin its
  // expression at the same place and take it.
  read_end e;
  if (mode == M_DATA) {
    e = end_of_read(mode, p, end, len);
  } else {
    record_read(op, from, p, end, len);
    // The record has this mode's answer unless the text ends badly for it.
    int k = mode <= M_RY ? starts.index[mode] : -1;
    unsigned bit = k < 0 ? 0 : 1u << k;
    e = op->fits & bit ? END_FITS : op->refuses & bit ? END_REFUSED : end_of_read(mode, p, end, len);
  }
  switch (e) {
    case END_REFUSED: return 0;
    case END_NO_PAREN:
      report_cpu(CMSG_MISSING_PAREN);
      discard_operand(op);
      return -1;
    case END_GARBAGE: report_cpu(CMSG_TRAILING_GARBAGE); break;
    case END_FITS: break;
  }
  op->mode = mode;
  return 1;
}

}  // namespace

int parse_operand(char *text, int len, operand *op, operand_type_t required) {
  // Whatever tree the record still names is not this read's to free: the
  // core frees the trees of rows that failed, and a matched statement's
  // belong to its instruction.
  op->value = nullptr;
  op->mode = -1;
  op->read_from = FROM_NOTHING;
  int mode = required & MODE_MASK;
  char *end = text + len;
  char *p = skip_blanks(text);
  // A data element is never fitted to another mode: its text's shape is
  // not looked at.
  op->shape = mode == M_DATA ? 0 : text_shape(p, end, len);
  read_start from = mode <= M_RY ? read_start(starts.start[shape_index(op->shape)][mode])
                                 : start_of(mode, op->shape);
  if (from == FROM_REFUSED) return 0;
  return read_operand(p, end, len, op, required, from);
}

int refit_operand(operand *op, operand_type_t required) {
  if (!(op->shape & SHAPE_KNOWN)) return -2;
  int mode = required & MODE_MASK;
  if (mode > M_RY) return -2;
  read_start from = read_start(starts.start[shape_index(op->shape)][mode]);
  if (from == FROM_REFUSED) return 0;
  if (from != op->read_from || starts.index[mode] < 0) return -2;
  if ((required & NOT_A) && from != FROM_REGISTER && (op->shape & SHAPE_BARE_A)) return 0;
  unsigned bit = 1u << starts.index[mode];
  if (op->fits & bit) {
    op->mode = mode;
    return 1;
  }
  return op->refuses & bit ? 0 : -2;
}

uint64_t refit_class(const operand *op) {
  if (!(op->shape & SHAPE_KNOWN)) return 0;
  return uint64_t(op->fits) | uint64_t(op->refuses) << 12 | uint64_t(op->shape) << 24 |
         uint64_t(op->read_from) << 29;
}

size_t instruction_size(instruction *ip, section *sec, taddr pc) {
  merge_index_registers(ip);
  int modes[MAX_OPERANDS];
  return choose_modes(ip, sec, pc, modes);
}

namespace {

// Writes the instruction's bytes at pc to bytes (its size of them, at most
// 8), adding its relocations to *relocs; the size.
size_t encode_instruction(instruction *ip, section *sec, taddr pc, uint8_t *bytes,
                          reloc_node **relocs) {
  const mnemonic_encoding &row = mnemonic_table[ip->code].ext;
  int modes[MAX_OPERANDS];
  size_t size = choose_modes(ip, sec, pc, modes);
  memset(bytes, 0, size);
  uint8_t opcode = chosen_opcode(row, modes);
  bytes[0] = opcode;
  uint8_t *out = bytes + 1;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op || !op->value) continue;
    int mode = modes[i];
    size_t offset = size_t(out - bytes);
    taddr v = 0;
    // A branch field the linker fills, or a field already refused, gets no
    // range message.
    bool relocated = false;
    if (!compute_expr(op->value, &v, sec, pc)) {
      symbol *base = nullptr;
      base_kind kind = locate_operand(op->value, &base, &v, sec, pc);
      if (kind == BASE_ABSOLUTE && mode != M_BIT) {
        // Only absolute labels, cancelling out: v is the address.
      } else if (kind != BASE_SYMBOL || mode == M_BIT || (mode == M_REL && byte_select)) {
        report_general(GMSG_ILLEGAL_RELOC);
        relocated = true;
      } else if (mode == M_REL) {
        if (pcrel_needs_reloc(base, sec)) {
          // Measured from the field, as in every backend: the addend takes
          // away the bytes from the field to the end of the instruction.
          v = taddr(uint16_t(v) - uint16_t(size - offset));
          add_reloc(relocs, base, v, RELOC_PC, 0, 8, offset);
          relocated = true;
        } else {
          v = taddr(uint16_t(v) - uint16_t(pc) - uint16_t(size));
        }
      } else {
        bool wide = mode <= M_IND || mode == M_AINDX || mode == M_LONG;
        reloc_node *node = add_reloc(relocs, base, v, RELOC_ABS, 0, wide ? 16 : 8,
                                     mode == M_LONG ? 3 : offset);
        if (byte_select && node) node->reloc->mask = byte_select == EXPR_LOBYTE ? 0xFF : 0xFF00;
        v = selected_byte(v);
      }
    }
    uint16_t u = uint16_t(v);
    if (!relocated) {
      int message = field_message(mode, u, op->dp, opcode);
      if (message >= 0) report_cpu(message);
    }
    out = store_field(mode, v, op->dp, bytes, out);
  }
  return size;
}

}  // namespace

data_block *eval_instruction(instruction *ip, section *sec, taddr pc) {
  uint8_t bytes[8];
  reloc_node *relocs = nullptr;
  size_t size = encode_instruction(ip, sec, pc, bytes, &relocs);
  data_block *db = new_inline_data_block(size);
  memcpy(db->data, bytes, size);
  db->relocs = relocs;
  return db;
}

namespace {

// For an instruction whose values are all numbers: its bytes, written to
// out (room for its size, at most 8), when no field of them reports
// anything; false otherwise. Number operands take the same modes and bytes
// at any address. The fields are checked and stored by the functions the
// final encoding uses, so that the two cannot differ.
bool settled_bytes(const instruction *ip, uint8_t *out) {
  // The modes and the opcode as choose_modes and chosen_opcode find them
  // for number values, in one pass.
  const mnemonic_encoding &row = mnemonic_table[ip->code].ext;
  int modes[MAX_OPERANDS];
  uint8_t opcode = row.opcode;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    int m = M_NONE;
    if (op) {
      if (op->value && op->value->type != EXPR_NUM) return false;
      m = op->value ? number_mode(row, op) : op->mode;
      // Every byte is written below: a field is one of a value.
      if (!op->value && mode_size(m)) return false;
    }
    modes[i] = m;
    if (m >= M_ZP && m <= M_ZPY) opcode = row.zero_page_opcode;
    if (m == M_LONG) opcode ^= 0x20;
  }
  out[0] = opcode;
  uint8_t *p = out + 1;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op || !op->value) continue;
    taddr v = op->value->value;
    if (field_message(modes[i], uint16_t(v), op->dp, opcode) >= 0) return false;
    p = store_field(modes[i], v, op->dp, out, p);
  }
  return true;
}

}  // namespace

// Found out and written by one choice of the modes.
int store_settled_instruction(instruction *ip, section *, taddr, uint8_t *out) {
  return settled_bytes(ip, out);
}

// Constant operands give the same bytes at any address, and the checks
// eval_instruction makes on them can be made now.
int instruction_settled(const instruction *ip) {
  uint8_t scratch[8];
  return settled_bytes(ip, scratch);
}

// Only a choice between a zero-page and an absolute form, and a long
// branch, depend on the value.
int instruction_size_final(const instruction *ip) {
  if (ip->code < 0) return 0;
  const mnemonic_encoding &row = mnemonic_table[ip->code].ext;
  for (const operand *op : ip->operands) {
    if (!op || !op->value) continue;
    int m = op->mode;
    if ((m == M_ABS || m == M_ABSX || m == M_ABSY) && row.zero_page_opcode) return 0;
    if (m == M_REL && opt_branch) return 0;
  }
  return 1;
}

// The value is the record's only tree.
int operand_tree_fields(operand *op, expr **fields[MAX_OPERAND_TREES]) {
  fields[0] = &op->value;
  return 1;
}

void discard_operand(operand *op) {
  if (op->value) discard_expr(op->value);
  op->value = nullptr;
}

void discard_instruction(instruction *ip) {
  for (operand *&op : ip->operands) {
    if (!op) continue;
    discard_operand(op);
    free_mem(op);
    op = nullptr;
  }
  free_mem(ip);
}

int datadef_settled(const operand *op, size_t bits) {
  if ((bits != 8 && bits != 16) || !op->value || op->value->type != EXPR_NUM) return 0;
  return bits == 16 || fits_byte(uint16_t(op->value->value));
}

data_block *eval_datadef(operand *op, size_t bits, section *sec, taddr pc) {
  data_block *db = new_data_block();
  db->size = bits / 8;
  db->data = static_cast<uint8_t *>(alloc_zeroed(db->size ? db->size : 1));
  if (bits != 8 && bits != 16) {
    report_cpu(CMSG_DATA_SIZE, int(bits));
    return db;
  }
  if (!op->value) return db;
  taddr v = 0;
  if (!compute_expr(op->value, &v, sec, pc)) {
    symbol *base = nullptr;
    base_kind kind = locate_operand(op->value, &base, &v, sec, pc);
    if (kind == BASE_SYMBOL) {
      reloc_node *node = add_reloc(&db->relocs, base, v, RELOC_ABS, 0, bits, 0);
      if (byte_select && node) node->reloc->mask = byte_select == EXPR_LOBYTE ? 0xFF : 0xFF00;
      v = selected_byte(v);
    } else if (kind == BASE_PCREL && !byte_select) {
      add_reloc(&db->relocs, base, v, RELOC_PC, 0, bits, 0);
    } else if (kind != BASE_ABSOLUTE) {
      report_general(GMSG_ILLEGAL_RELOC);
    }
  }
  if (bits == 8 && !fits_byte(uint16_t(v))) report_cpu(CMSG_NOT_8_BITS);
  write_value(0, db->data, db->size, uint64_t(uint16_t(v)));
  return db;
}

int eval_byte_operator(int type, taddr val, taddr *result, int cnst) {
  if (type != EXPR_LOBYTE && type != EXPR_HIBYTE) return 0;
  uint16_t u = uint16_t(val);
  *result = !cnst ? val : type == EXPR_LOBYTE ? taddr(u & 0xFF) : taddr((u >> 8) & 0xFF);
  return 1;
}

int find_byte_select_base(expr *p, symbol **base, section *sec, taddr pc) {
  auto number = [](const expr *e, taddr n) { return e && e->type == EXPR_NUM && e->value == n; };
  expr_type becomes = p->type;
  if (p->type == EXPR_DIV && number(p->right, 256))
    becomes = EXPR_HIBYTE;
  else if ((p->type == EXPR_MOD && number(p->right, 256)) || (p->type == EXPR_BAND && number(p->right, 255)))
    becomes = EXPR_LOBYTE;
  if (becomes != EXPR_LOBYTE && becomes != EXPR_HIBYTE) return 0;
  if (becomes != p->type) {
    discard_expr(p->right);
    p->right = nullptr;
    p->type = becomes;
  }
  byte_select = becomes;
  return locate_base(p->left, base, sec, pc);
}
