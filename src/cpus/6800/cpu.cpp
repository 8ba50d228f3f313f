// 6800-family backend: the 6800/6802/6808, 6801/6803 and 68HC11. Operands
// are read by addressing mode; sizing and encoding are one function of the
// instruction, its section and pc, so that any number of sizing passes and
// the final encoding agree.
#include <cstring>

#include "ruvo.h"
#include "reloc.h"

namespace {

enum m6800_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "cpu_messages.def"
#undef MESSAGE
  m6800_message_rows
};

}  // namespace

constexpr mnemonic mnemonic_table[] = {
#include "mnemonic_rows.inc"
};
constexpr unsigned int mnemonic_count = sizeof mnemonic_table / sizeof mnemonic_table[0];
static_assert(sizeof mnemonic_table / sizeof mnemonic_table[0] == 331);

int bytes_per_taddr = 2;
int bits_per_byte = 8;
const char *cpu_name = "6800";
const char *cpu_banner = "ruvo 6800/6801/68hc11 cpu backend 1.0 (c) 2026 the ruvo developers";

message_entry cpu_messages[] = {
#define MESSAGE(shown, name, kind, text) {text, kind},
#include "cpu_messages.def"
#undef MESSAGE
};
const int cpu_message_count = sizeof cpu_messages / sizeof cpu_messages[0];
static_assert(sizeof cpu_messages / sizeof cpu_messages[0] == m6800_message_rows &&
              m6800_message_rows == 3);
#define MESSAGE(shown, name, kind, text) static_assert(name + 2001 == shown);
#include "cpu_messages.def"
#undef MESSAGE

// The selected processor: one of the CPU_* bits. Set by the options only.
uint8_t cpu_selection = CPU_6800;

namespace {

// The byte selection that find_byte_select_base found for the tree whose
// base was just located; read right after locate_base returns.
int byte_select;

// The longest instruction: prebyte, opcode, offset, mask, branch byte.
constexpr size_t MAX_INSTRUCTION_BYTES = 6;

// A branch target is always a row's last slot, so the end of its byte is the
// end of the instruction: the distance a pc-relative relocation subtracts.
constexpr bool branch_slots_last() {
  for (const mnemonic &m : mnemonic_table)
    for (int i = 0; i + 1 < MAX_OPERANDS; i++)
      if (m.operand_type[i] == MODE_REL && m.operand_type[i + 1] != MODE_NONE) return false;
  return true;
}
static_assert(branch_slots_last());

constexpr bool same_name(const char *a, const char *b) {
  while (*a && *a == *b) a++, b++;
  return *a == *b;
}

// The core finds a name's rows as one run from its first row: a name never
// comes back after another, and there are 173 of them.
constexpr int name_runs() {
  int runs = 0;
  for (unsigned i = 0; i < mnemonic_count; i++) {
    if (i && same_name(mnemonic_table[i].name, mnemonic_table[i - 1].name)) continue;
    for (unsigned j = 0; j < i; j++)
      if (same_name(mnemonic_table[i].name, mnemonic_table[j].name)) return -1;
    runs++;
  }
  return runs;
}
static_assert(name_runs() == 173);

// One operand as placed in the instruction: its final mode, its size and
// its bytes (high byte first).
struct placed_operand {
  int mode;
  size_t size;
  taddr_unsigned value;
};

bool fits_8_bits(taddr v) { return v >= -128 && v <= 255; }

// Applies a recorded byte selection to a relocation and its field's value.
taddr select_byte(reloc_node *node, taddr v, int select) {
  if (select == EXPR_LOBYTE) {
    if (node) node->reloc->mask = 0xFF;
    return taddr(taddr_unsigned(v) & 0xFF);
  }
  if (select == EXPR_HIBYTE) {
    if (node) node->reloc->mask = taddr(0xFF00);
    return taddr((taddr_unsigned(v) >> 8) & 0xFF);
  }
  return v;
}

// Places one operand at byte offset `offset` of an instruction at pc. With
// relocs (the final encoding) it also checks ranges and adds relocations;
// without, it only decides the mode and size, the same way.
[[gnu::always_inline]] inline placed_operand place_operand(const operand *op,
                                                          const mnemonic_encoding &enc, section *sec,
                                                          taddr pc, size_t offset,
                                                          reloc_node **relocs) {
  placed_operand out{op->mode, 0, 0};
  taddr v = 0;
  // Sizing looks at the value of an address only. A label's value is not
  // worked out for nothing: nothing can be reported on it, unlike on an
  // expression or an equate's.
  const expr *e = op->value;
  bool unused = !relocs && out.mode != MODE_ADDR && e && e->type == EXPR_SYM &&
                e->symbol->type != SYM_EXPR;
  bool constant = !e || unused || compute_expr(op->value, &v, sec, pc);
  switch (out.mode) {
    case MODE_IMM8:
    case MODE_DIR:
    case MODE_REL: out.size = 1; break;
    case MODE_IMM16:
    case MODE_EXT: out.size = 2; break;
    case MODE_ADDR:
      // Labels take the extended form: their address is not known to fit.
      if (constant && taddr_unsigned(v) < 0x100 && (enc.direct_cpus & cpu_selection)) {
        out.mode = MODE_DIR;
        out.size = 1;
      } else {
        out.mode = MODE_EXT;
        out.size = 2;
      }
      break;
    default: return out;
  }
  if (!relocs) return out;

  int select = 0;
  bool relocated = false;
  if (!constant) {
    symbol *base = nullptr;
    byte_select = 0;
    base_kind kind = locate_base(op->value, &base, sec, pc);
    select = byte_select;
    if (select) compute_expr(op->value, &v, sec, pc);
    size_t bits = out.size * 8;
    if (kind == BASE_SYMBOL && out.mode == MODE_REL) {
      if (pcrel_needs_reloc(base, sec)) {
        // Measured from the field like every pc-relative relocation: the
        // branch byte ends the instruction, one byte after the field. The
        // linker checks the distance.
        v = taddr(taddr_unsigned(v) - 1);
        add_reloc(relocs, base, v, RELOC_PC, 0, bits, offset);
        relocated = true;
      } else {
        v = taddr(taddr_unsigned(v) - taddr_unsigned(pc) - offset - 1);
      }
    } else if (kind == BASE_SYMBOL) {
      reloc_node *node = add_reloc(relocs, base, v, RELOC_ABS, 0, bits, offset);
      relocated = node != nullptr;
      v = select_byte(node, v, select);
    } else if (kind == BASE_PCREL) {
      // The expression measures from the instruction's pc; the relocation
      // from the field.
      v = taddr(taddr_unsigned(v) + offset);
      v = select_byte(add_reloc(relocs, base, v, RELOC_PC, 0, bits, offset), v, select);
      relocated = true;
    } else if (kind == BASE_ILLEGAL) {
      report_general(GMSG_ILLEGAL_RELOC);
    }
  }
  if (out.mode == MODE_REL) {
    // A constant target is the displacement itself.
    if (!relocated && (v < -128 || v > 127)) report_cpu(CMSG_BRANCH_RANGE);
  } else if (out.mode == MODE_IMM8 && !select) {
    if (!fits_8_bits(v)) report_cpu(CMSG_NOT_8_BITS);
  } else if (out.mode == MODE_DIR && !select) {
    if (taddr_unsigned(v) > 0xFF) report_cpu(CMSG_NOT_8_BITS);
  }
  out.value = taddr_unsigned(v);
  return out;
}

// Sizes the instruction at pc and, with bytes and relocs, encodes it: the
// one path both take, so their sizes cannot differ.
[[gnu::always_inline]] inline size_t build_instruction(const instruction *ip, section *sec,
                                                      taddr pc, uint8_t *bytes,
                                                      reloc_node **relocs) {
  const mnemonic &row = mnemonic_table[ip->code];
  const mnemonic_encoding &enc = row.ext;
  size_t size = enc.prebyte ? 2 : 1;
  uint8_t opcode = enc.opcode;
  // The operand bytes go straight to their place after the opcode.
  uint8_t scratch[MAX_INSTRUCTION_BYTES];
  uint8_t *q = (bytes ? bytes : scratch) + size;
  for (int i = 0; i < MAX_OPERANDS && ip->operands[i]; i++) {
    placed_operand p = place_operand(ip->operands[i], enc, sec, pc, size, relocs);
    if (p.mode == MODE_DIR) {
      opcode = enc.opcode2;
      // An address row whose processor lacks the direct form ("jsr <" on the 6800).
      if (relocs && row.operand_type[i] == MODE_ADDR && !(enc.direct_cpus & cpu_selection))
        report_general(GMSG_NOT_SUPPORTED_ON_CPU);
    }
    if (p.size == 2) *q++ = uint8_t(p.value >> 8);
    if (p.size) *q++ = uint8_t(p.value);
    size += p.size;
  }
  if (bytes) {
    if (enc.prebyte) bytes[0] = enc.prebyte;
    bytes[enc.prebyte ? 1 : 0] = opcode;
  }
  return size;
}

bool is_register_letter(char c, char upper) { return c == upper || c == upper + ('a' - 'A'); }

}  // namespace

int parse_cpu_option(char *opt) {
  if (strncmp(opt, "-m68", 4) != 0) return 0;
  const char *p = opt + 4;
  if (!strcmp(p, "00") || !strcmp(p, "02") || !strcmp(p, "08")) {
    cpu_selection = CPU_6800;
    return 1;
  }
  if (!strcmp(p, "01") || !strcmp(p, "03")) {
    cpu_selection = CPU_6801;
    return 1;
  }
  if ((p[0] == 'h' || p[0] == 'H') && (p[1] == 'c' || p[1] == 'C') && !strcmp(p + 2, "11")) {
    cpu_selection = CPU_68HC11;
    return 1;
  }
  return 0;
}

int setup_cpu() { return 1; }

char *parse_cpu_statement(char *s) { return s; }

int mnemonic_available(int idx) { return mnemonic_table[idx].ext.cpu_mask & cpu_selection; }

operand *make_operand() {
  operand *op = static_cast<operand *>(alloc_zeroed(sizeof(operand)));
  op->mode = -1;
  return op;
}

namespace {

// Where a mode's expression begins in an operand text: a function of the
// mode and the text's first character alone, so that two modes that begin
// at the same place read the same expression and take the same rest.
enum read_start : uint8_t {
  FROM_NOTHING,   // the record holds no read
  FROM_REFUSED,   // the mode refuses the text before anything is read
  FROM_REGISTER,  // no expression: the register modes
  FROM_TEXT,      // the text itself
  FROM_ANGLE,     // after its "<" or ">"
  FROM_HASH,      // after its "#" and the blanks after it
};

// What a record knows of its text: the first character (LEAD_* in the low
// bits), and the answers of the modes that begin where the read began.
constexpr uint8_t LEAD_OTHER = 0, LEAD_HASH = 1, LEAD_LESS = 2, LEAD_GREATER = 3;
constexpr uint8_t LEAD_MASK = 0x03;
constexpr uint8_t SHAPE_KNOWN = 0x04;
constexpr uint8_t SHAPE_TO_END = 0x08;   // the expression took the whole rest
constexpr uint8_t SHAPE_X_ALONE = 0x10;  // the text is the register X
constexpr uint8_t SHAPE_Y_ALONE = 0x20;

uint8_t lead_of(const char *p, const char *end) {
  if (p >= end) return LEAD_OTHER;
  return *p == '#' ? LEAD_HASH : *p == '<' ? LEAD_LESS : *p == '>' ? LEAD_GREATER : LEAD_OTHER;
}

constexpr read_start start_of(int mode, uint8_t lead) {
  // An immediate fits no other mode: refused before the expression reader
  // would report the "#".
  if (lead == LEAD_HASH && mode != MODE_IMM8 && mode != MODE_IMM16 && mode != MODE_DATA)
    return FROM_REFUSED;
  switch (mode) {
    case MODE_IMM8:
    case MODE_IMM16: return lead == LEAD_HASH ? FROM_HASH : FROM_REFUSED;
    case MODE_ADDR: return lead == LEAD_LESS || lead == LEAD_GREATER ? FROM_ANGLE : FROM_TEXT;
    case MODE_EXT:
      return lead == LEAD_LESS ? FROM_REFUSED : lead == LEAD_GREATER ? FROM_ANGLE : FROM_TEXT;
    case MODE_DIR:
      return lead == LEAD_GREATER ? FROM_REFUSED : lead == LEAD_LESS ? FROM_ANGLE : FROM_TEXT;
    case MODE_REL:
    case MODE_DATA: return FROM_TEXT;
    case MODE_X:
    case MODE_Y: return FROM_REGISTER;
    default: return FROM_REFUSED;
  }
}

// start_of for every lead and mode, asked for every row and every read.
struct start_table {
  uint8_t start[LEAD_MASK + 1][MODE_DATA + 1];
};
constexpr start_table make_start_table() {
  start_table t{};
  for (int lead = 0; lead <= LEAD_MASK; lead++)
    for (int m = 0; m <= MODE_DATA; m++) t.start[lead][m] = start_of(m, uint8_t(lead));
  return t;
}
constexpr start_table starts = make_start_table();

inline read_start start_for(int mode, uint8_t lead) {
  return mode >= 0 && mode <= MODE_DATA ? read_start(starts.start[lead][mode]) : FROM_REFUSED;
}

// The mode a record that fits required takes: "<" and ">" choose the form
// of an address.
int16_t fitted_mode(int required, uint8_t lead) {
  if (required == MODE_ADDR && lead == LEAD_LESS) return MODE_DIR;
  if (required == MODE_ADDR && lead == LEAD_GREATER) return MODE_EXT;
  return int16_t(required);
}

}  // namespace

int parse_operand(char *text, int len, operand *op, operand_type_t required) {
  // Whatever tree the record still names is not this read's to free: the
  // core frees the trees of rows that failed, and a matched statement's
  // belong to its instruction.
  op->value = nullptr;
  char *p = text;
  char *end = text + len;
  uint8_t lead = lead_of(p, end);
  op->read_from = FROM_NOTHING;
  op->shape = uint8_t(SHAPE_KNOWN | lead);
  read_start from = start_for(required, lead);
  switch (from) {
    case FROM_REFUSED:
    case FROM_NOTHING: return 0;
    case FROM_REGISTER:
      // The register alone: "xyz" is no register.
      op->read_from = FROM_REGISTER;
      if (len == 1 && is_register_letter(*p, 'X')) op->shape |= SHAPE_X_ALONE;
      if (len == 1 && is_register_letter(*p, 'Y')) op->shape |= SHAPE_Y_ALONE;
      if (!(op->shape & (required == MODE_X ? SHAPE_X_ALONE : SHAPE_Y_ALONE))) return 0;
      op->mode = int16_t(required);
      return 1;
    case FROM_HASH: p = skip_blanks(p + 1); break;
    case FROM_ANGLE: p++; break;
    case FROM_TEXT: break;
  }
  op->value = read_expr(&p);
  // The reader also takes the blanks after the expression, which may lie
  // past the operand's end.
  while (p > end && (p[-1] == ' ' || p[-1] == '\t')) p--;
  op->read_from = from;
  if (p != end) {
    // Text the expression did not take belongs to no operand of this row,
    // nor of any row that begins reading at the same place.
    discard_expr(op->value);
    op->value = nullptr;
    return 0;
  }
  op->shape |= SHAPE_TO_END;
  op->mode = fitted_mode(required, lead);
  return 1;
}

int refit_operand(operand *op, operand_type_t required) {
  if (!(op->shape & SHAPE_KNOWN)) return -2;
  uint8_t lead = op->shape & LEAD_MASK;
  read_start from = start_for(required, lead);
  if (from == FROM_REFUSED) return 0;
  if (from != op->read_from) return -2;
  uint8_t need = from != FROM_REGISTER ? SHAPE_TO_END
                 : required == MODE_X  ? SHAPE_X_ALONE
                                       : SHAPE_Y_ALONE;
  if (!(op->shape & need)) return 0;
  op->mode = fitted_mode(required, lead);
  return 1;
}

uint64_t refit_class(const operand *op) {
  if (!(op->shape & SHAPE_KNOWN)) return 0;
  return uint64_t(op->shape) | uint64_t(op->read_from) << 8;
}

size_t instruction_size(instruction *ip, section *sec, taddr pc) {
  return build_instruction(ip, sec, pc, nullptr, nullptr);
}

data_block *eval_instruction(instruction *ip, section *sec, taddr pc) {
  uint8_t bytes[MAX_INSTRUCTION_BYTES];
  reloc_node *relocs = nullptr;
  size_t n = build_instruction(ip, sec, pc, bytes, &relocs);
  data_block *db = new_inline_data_block(n);
  memcpy(db->data, bytes, n);
  db->relocs = relocs;
  return db;
}

int store_settled_instruction(instruction *ip, section *sec, taddr pc, uint8_t *out) {
  if (!instruction_settled(ip)) return 0;
  reloc_node *relocs = nullptr;
  build_instruction(ip, sec, pc, out, &relocs);
  return 1;
}

namespace {

// A value the same at any address and whatever follows: a number alone
// (constant trees are folded to one when read), or no value.
bool fixed_value(const expr *e, taddr *v) {
  *v = 0;
  if (!e) return true;
  if (e->type != EXPR_NUM) return false;
  *v = e->value;
  return true;
}

}  // namespace

int instruction_settled(const instruction *ip) {
  if (ip->code < 0) return 0;
  const mnemonic &row = mnemonic_table[ip->code];
  for (int i = 0; i < MAX_OPERANDS && ip->operands[i]; i++) {
    const operand *op = ip->operands[i];
    taddr v;
    if (!fixed_value(op->value, &v)) return 0;
    // Values the final encoding would report on wait for it.
    switch (op->mode) {
      case MODE_IMM8:
        if (!fits_8_bits(v)) return 0;
        break;
      case MODE_DIR:
        if (taddr_unsigned(v) > 0xFF) return 0;
        if (row.operand_type[i] == MODE_ADDR && !(row.ext.direct_cpus & cpu_selection)) return 0;
        break;
      case MODE_REL:
        if (v < -128 || v > 127) return 0;
        break;
      default: break;
    }
  }
  return 1;
}

// Only an address that may take the direct form depends on its value.
int instruction_size_final(const instruction *ip) {
  if (ip->code < 0) return 0;
  const mnemonic &row = mnemonic_table[ip->code];
  for (int i = 0; i < MAX_OPERANDS && ip->operands[i]; i++) {
    const operand *op = ip->operands[i];
    if (op->mode == MODE_ADDR && op->value && (row.ext.direct_cpus & cpu_selection)) return 0;
  }
  return 1;
}

// The value is the record's only tree.
int operand_tree_fields(operand *op, expr **fields[MAX_OPERAND_TREES]) {
  fields[0] = &op->value;
  return 1;
}

void discard_operand(operand *op) {
  discard_expr(op->value);
  op->value = nullptr;
}

void discard_instruction(instruction *ip) {
  for (operand *op : ip->operands) {
    if (!op) continue;
    discard_operand(op);
    free_mem(op);
  }
  free_mem(ip);
}

int datadef_settled(const operand *op, size_t bits) {
  taddr v;
  if ((bits != 8 && bits != 16) || !op->value || !fixed_value(op->value, &v)) return 0;
  return bits == 16 || fits_8_bits(v);
}

data_block *eval_datadef(operand *op, size_t bits, section *sec, taddr pc) {
  data_block *db = new_inline_data_block(bits / 8);
  if (bits != 8 && bits != 16) {
    report_cpu(CMSG_DATA_SIZE, int(bits));
    return db;
  }
  taddr v = 0;
  int select = 0;
  if (op->value && !compute_expr(op->value, &v, sec, pc)) {
    byte_select = 0;
    symbol *base = nullptr;
    base_kind kind = locate_base(op->value, &base, sec, pc);
    select = byte_select;
    if (select) compute_expr(op->value, &v, sec, pc);
    if (kind == BASE_SYMBOL) {
      v = select_byte(add_reloc(&db->relocs, base, v, RELOC_ABS, 0, bits, 0), v, select);
    } else if (kind == BASE_PCREL && !select) {
      add_reloc(&db->relocs, base, v, RELOC_PC, 0, bits, 0);
    } else if (kind != BASE_ABSOLUTE) {
      report_general(GMSG_ILLEGAL_RELOC);
    }
  }
  if (bits == 8 && !select && !fits_8_bits(v)) report_cpu(CMSG_NOT_8_BITS);
  write_value(RUVO_BIG_ENDIAN, db->data, db->size, uint64_t(taddr_unsigned(v)));
  return db;
}

int eval_byte_operator(int type, taddr val, taddr *result, int cnst) {
  if (type != EXPR_LOBYTE && type != EXPR_HIBYTE) return 0;
  if (!cnst)
    *result = val;
  else if (type == EXPR_LOBYTE)
    *result = taddr(taddr_unsigned(val) & 0xFF);
  else
    *result = taddr((taddr_unsigned(val) >> 8) & 0xFF);
  return 1;
}

// The rewrite changes what compute_expr gives for the tree (x/256 is the
// high byte, HIBYTE(x) of a relocatable x is x itself): callers compute the
// value again after a selection was found.
int find_byte_select_base(expr *p, symbol **base, section *sec, taddr pc) {
  auto is_number = [](const expr *e, taddr n) { return e && e->type == EXPR_NUM && e->value == n; };
  if ((p->type == EXPR_DIV && is_number(p->right, 256)) ||
      (p->type == EXPR_MOD && is_number(p->right, 256)) ||
      (p->type == EXPR_BAND && is_number(p->right, 255))) {
    // Rewritten once, so later evaluations read the selection directly.
    p->type = p->type == EXPR_DIV ? EXPR_HIBYTE : EXPR_LOBYTE;
    discard_expr(p->right);
    p->right = nullptr;
  }
  if (p->type != EXPR_LOBYTE && p->type != EXPR_HIBYTE) return 0;
  byte_select = p->type;
  return locate_base(p->left, base, sec, pc);
}
