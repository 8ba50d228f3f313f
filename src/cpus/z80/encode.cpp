// z80-family sizing and encoding. Both are functions of the instruction
// alone (and, for the encoding, its section and pc): the row a processor
// switches to and the implied prefixes are worked out on every call, never
// remembered.
#include <cstdio>
#include <cstring>

#include "ruvo.h"
#include "reloc.h"
#include "symbol.h"
#include "z80.h"

namespace {

// Column of a processor in a row's alternatives; -1 when it has none.
int alternative_column() {
  switch (cpu_selection) {
    case CPU_RCM2000: return 0;
    case CPU_RCM3000: return 1;
    case CPU_RCM4000: return 2;
    case CPU_GBZ80: return 3;
    default: return -1;
  }
}

int opcode_bytes(uint32_t opcode) {
  if (opcode >> 24) return 4;
  if (opcode >> 16) return 3;
  if (opcode >> 8) return 2;
  return 1;
}

const operand *op_at(const instruction *ip, int i) { return ip->operands[i]; }

bool has_index_operand(const instruction *ip) {
  for (int i = 0; i < MAX_OPERANDS; i++)
    if (op_at(ip, i) && (op_at(ip, i)->type & OPT_IDX)) return true;
  return false;
}

// The row the instruction is encoded with: a processor may take a later
// row of the name instead (the gbz80 opcodes, the Rabbit 4000 prefix forms).
int effective_row(const instruction *ip) {
  int row = ip->code;
  int col = alternative_column();
  const mnemonic_encoding &e = mnemonic_table[row].ext;
  if (col < 0 || !(e.cpu_mask & cpu_selection) || e.alternative[col] != ALT_NEXT) return row;
  if (has_index_operand(ip)) return row;
  if (e.encoding_class == 3) {
    int dst = op_at(ip, 0) ? op_at(ip, 0)->reg & REG_NUMBER : 0;
    int src = op_at(ip, 1) ? op_at(ip, 1)->reg & REG_NUMBER : 0;
    // ld a,a keeps no one-byte form: its byte 7f is the Rabbit 4000 prefix.
    bool a_to_a = dst == 7 && src == 7;
    if (!a_to_a && (dst == REG_NUMBER_MEMORY || dst == 7 || src == REG_NUMBER_MEMORY || src == 7)) return row;
  }
  for (unsigned next = unsigned(row) + 1; next < mnemonic_count; next++) {
    if (mnemonic_table[next].name != mnemonic_table[row].name) break;
    if (mnemonic_table[next].ext.cpu_mask & cpu_selection) return int(next);
  }
  return row;
}

// The conditional call, which a Rabbit lacks: a branch on the opposite
// condition around an unconditional call.
bool rabbit_conditional_call(const instruction *ip, int row) {
  const mnemonic_encoding &e = mnemonic_table[row].ext;
  return rabbit_selected() && e.encoding_class == 5 && e.opcode == 0xc4 && op_at(ip, 0);
}

bool emulated(int row) {
  int col = alternative_column();
  const mnemonic_encoding &e = mnemonic_table[row].ext;
  return col >= 0 && (e.cpu_mask & cpu_selection) && e.alternative[col] == ALT_EMULATE;
}

// altd as given, or implied by a primed register in an alternate-destination
// position.
bool altd_set(const instruction *ip, int row) {
  if (ip->encoding.altd) return true;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = op_at(ip, i);
    if (op && (mnemonic_table[row].operand_type[i] & OPT_ALTD_OK) && op->type >= 0 &&
        (op->type & OPT_PRIMED))
      return true;
  }
  return false;
}

// Bytes of the value an operand's stored type carries.
int value_bytes(int type) {
  switch (type & ~OPT_IND) {
    case CLS_N: return 1;
    case CLS_NN: return 2;
    case CLS_NNN: return 3;
    case CLS_NNNN: return 4;
    default: return 0;
  }
}

// The longest instruction that is settled before the final pass.
constexpr size_t max_settled_size = 16;

struct layout {
  int row;
  size_t size;
  int value_index;    // operand with the value, -1 for none
  int disp_index;     // operand with the displacement, -1 for none
};

layout lay_out(const instruction *ip) {
  layout l{effective_row(ip), 0, -1, -1};
  const mnemonic_encoding &e = mnemonic_table[l.row].ext;
  if (emulated(l.row)) {
    l.size = 3;
    return l;
  }
  if (rabbit_conditional_call(ip, l.row)) {
    // A relative jump over the call for nz z nc c, an absolute one beyond.
    l.size = op_at(ip, 0)->cond < 4 ? 5 : 6;
    l.value_index = 1;
    return l;
  }
  size_t size = size_t(opcode_bytes(e.opcode));
  if (has_index_operand(ip) && e.encoding_class != 10 && e.encoding_class != 12 && e.encoding_class != 13) {
    size++;
  }
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = op_at(ip, i);
    if (!op) continue;
    if (value_bytes(op->type)) l.value_index = i;
    if ((op->type & OPT_DISP) && l.disp_index < 0) l.disp_index = i;
  }
  if (l.value_index >= 0) size += size_t(value_bytes(op_at(ip, l.value_index)->type));
  if (l.disp_index >= 0) size++;
  int prefixes = int(altd_set(ip, l.row)) + ip->encoding.ioi + ip->encoding.ioe;
  l.size = size + size_t(prefixes);
  return l;
}

// What the encoding of one instruction has found so far. Without report
// it only finds out whether encoding would report anything.
struct encoder {
  const instruction *ip;
  section *sec;
  taddr pc;
  uint8_t *out;
  size_t size;
  reloc_node **relocs;
  const char *name;
  bool report;
  bool stop;     // an error after which the bytes are left unfilled
  bool faulted;  // any message
};

template <typename... Args>
void fail(encoder &en, int n, Args... args) {
  en.faulted = true;
  if (en.report) report_cpu(n, args...);
}

void fail_general(encoder &en, int n) {
  en.faulted = true;
  if (en.report) report_general(n);
}

// The value of an operand that must be constant for the opcode; false after
// error 2020.
bool constant_operand(encoder &en, const operand *op, taddr *v) {
  if (op->value && compute_expr(op->value, v, en.sec, en.pc)) return true;
  fail(en, ZMSG_NOT_CONSTANT, en.name);
  return false;
}

int reg_number(const operand *op) { return op ? op->reg & REG_NUMBER : 0; }
bool index_based(const operand *op) { return op && (op->reg & REG_INDEX); }
bool index_half(const operand *op) { return index_based(op) && !(op->reg & REG_INDEXED_MEMORY) && reg_number(op) != REG_NUMBER_HL; }

// The value added to the last opcode byte.
int class_adjustment(encoder &en, int row) {
  const instruction *ip = en.ip;
  const mnemonic &m = mnemonic_table[row];
  const operand *a = op_at(ip, 0), *b = op_at(ip, 1);
  switch (m.ext.encoding_class) {
    case 1:
      return reg_number(b ? b : a);
    case 2:
      return reg_number((m.operand_type[0] & CLS_MASK) == CLS_R && !(m.operand_type[0] & OPT_IND) ? a : b) * 8;
    case 3: {
      int dst = reg_number(a), src = reg_number(b);
      if (dst == REG_NUMBER_MEMORY && src == REG_NUMBER_MEMORY)
        fail(en, ZMSG_DOUBLE_INDIRECTION);
      else if (index_based(a) && index_based(b) && (a->reg & REG_INDEX) != (b->reg & REG_INDEX))
        fail(en, ZMSG_DIFFERENT_INDEX);
      else if (index_based(a) && src == REG_NUMBER_MEMORY)
        fail(en, ZMSG_INDEX_WITH_HL);
      else if (index_half(a) && !index_based(b) && (src == 4 || src == 5))
        fail(en, ZMSG_INDEX_WITH_HL);
      else if (!index_based(a) && (dst == 4 || dst == 5) && index_half(b))
        fail(en, ZMSG_INDEX_WITH_HL);
      // The prefix of an index half would make the memory operand indexed.
      else if (dst == REG_NUMBER_MEMORY && index_half(b))
        fail(en, ZMSG_INDEX_WITH_HL);
      return dst * 8 + src;
    }
    case 4:
      if (a && b && reg_number(a) == REG_NUMBER_HL && reg_number(b) == REG_NUMBER_HL &&
          (a->reg & REG_INDEX) != (b->reg & REG_INDEX) && (a->type & CLS_MASK) == CLS_HL &&
          (b->type & CLS_MASK) == CLS_HL)
        fail(en, ZMSG_MISMATCHED_INDEX, en.name);
      if (m.operand_type[1] & OPT_GROUP_SS) return reg_number(b) * 16;
      return reg_number(a) == 4 ? 0x30 : reg_number(a) * 16;
    case 5:
    case 6: {
      bool cond = a && ((m.operand_type[0] & CLS_MASK) == CLS_CC || (m.operand_type[0] & CLS_MASK) == CLS_CC4);
      if (!cond) return 0;
      bool relative = m.ext.encoding_class == 6 && (m.ext.opcode & 0xff) != 0x10;
      if (a->cond > 3 && (cpu_selection == CPU_GBZ80 || relative)) {
        fail(en, ZMSG_BRANCH_TYPE, en.name);
        en.stop = true;
      }
      return a->cond * 8;
    }
    case 7: {
      taddr bit = 0;
      if (!constant_operand(en, a, &bit)) {
        en.stop = true;
        return 0;
      }
      if (bit < 0 || bit > 7) {
        fail(en, ZMSG_BIT_NUMBER, int(bit));
        en.stop = true;
        return 0;
      }
      return reg_number(b) + int(bit) * 8;
    }
    case 8: {
      taddr v = 0;
      if (a->value && compute_expr(a->value, &v, en.sec, en.pc)) {
        if (v < 0 || v > 0x38 || (v & 7)) {
          fail(en, ZMSG_RST_RANGE, int(v), int(v));
          en.stop = true;
          return 0;
        }
        if (cpu_selection == CPU_RCM2000 && (v == 0 || v == 8 || v == 0x30)) {
          fail(en, ZMSG_RABBIT_RST, int(v));
          en.stop = true;
          return 0;
        }
        return int(v);
      }
      // A label of an absolute section is as good as a number here.
      symbol *base = nullptr;
      byte_select = 0;
      base_kind kind = a->value ? locate_base(a->value, &base, en.sec, en.pc) : BASE_ILLEGAL;
      if (kind == BASE_SYMBOL && base->type == SYM_LAB && !(base->flags & WEAK) && base->section &&
          (base->section->flags & SEC_ABSOLUTE))
        return int(v);
      if (kind == BASE_SYMBOL)
        fail(en, ZMSG_NOT_CONSTANT, en.name);
      else
        fail_general(en, GMSG_ILLEGAL_RELOC);
      en.stop = true;
      return 0;
    }
    case 9:
    case 11: {
      taddr v = 0;
      if (!constant_operand(en, a, &v)) {
        en.stop = true;
        return 0;
      }
      static const int im_adjust[] = {0x00, 0x10, 0x18};
      static const int ipset_adjust[] = {0x00, 0x10, 0x08, 0x18};
      taddr top = m.ext.encoding_class == 9 ? 2 : 3;
      if (v < 0 || v > top) {
        fail(en, ZMSG_VALUE_RANGE, en.name, int(v));
        en.stop = true;
        return 0;
      }
      return m.ext.encoding_class == 9 ? im_adjust[v] : ipset_adjust[v];
    }
    case 12:
      for (int i = 0; i < MAX_OPERANDS; i++)
        if (op_at(ip, i) && (op_at(ip, i)->type & CLS_MASK) == CLS_P) return (op_at(ip, i)->reg & 3) * 16;
      return 0;
    case 14:
      return (b ? (b->reg & 3) * 16 : 0) + (a->reg & 3) * 64;
    case 15: {
      taddr v = 0;
      if (!constant_operand(en, b, &v)) {
        en.stop = true;
        return 0;
      }
      if (v != 0) {
        fail(en, ZMSG_OUT_C_ZERO, en.name);
        en.stop = true;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// The displacement byte at offset; false when it cannot be written.
bool displacement(encoder &en, const operand *op, size_t offset, uint8_t *out) {
  taddr v = 0;
  if (op->value && !compute_expr(op->value, &v, en.sec, en.pc)) {
    symbol *base = nullptr;
    byte_select = 0;
    if (locate_base(op->value, &base, en.sec, en.pc) != BASE_SYMBOL) {
      fail_general(en, GMSG_ILLEGAL_RELOC);
      return false;
    }
    v = apply_byte_select(add_reloc(&*en.relocs, base, v, RELOC_ABS, 0, 8, offset), v);
  }
  // The Rabbit forms (sp+d) and (hl+d) take an unsigned offset as well.
  taddr top = (op->reg == REG_NUMBER_SP || reg_number(op) == REG_NUMBER_HL) ? 255 : 127;
  if (v < -128 || v > top) {
    fail(en, ZMSG_INDEX_OFFSET, int(v));
    return false;
  }
  *out = uint8_t(v);
  return true;
}

// The value field of width bytes at offset.
void value_field(encoder &en, expr *value, int width, bool relative, size_t offset) {
  taddr v = 0;
  size_t size = en.size;
  bool pc_reloc = false;
  if (!compute_expr(value, &v, en.sec, en.pc)) {
    symbol *base = nullptr;
    byte_select = 0;
    base_kind kind = locate_base(value, &base, en.sec, en.pc);
    if (kind != BASE_SYMBOL || (relative && byte_select)) {
      fail_general(en, GMSG_ILLEGAL_RELOC);
      return;
    }
    if (relative) {
      if (pcrel_needs_reloc(base, en.sec)) {
        // Measured from the field to the end of the instruction; the range
        // is the linker's to check.
        v = taddr(taddr_unsigned(v) - taddr_unsigned(taddr(size - offset)));
        add_reloc(&*en.relocs, base, v, RELOC_PC, 0, size_t(width) * 8, offset);
        pc_reloc = true;
      } else {
        v = taddr(taddr_unsigned(v) - taddr_unsigned(en.pc) - taddr_unsigned(taddr(size)));
      }
    } else {
      v = apply_byte_select(add_reloc(&*en.relocs, base, v, RELOC_ABS, 0, size_t(width) * 8, offset), v);
    }
  } else if (relative) {
    v = taddr(taddr_unsigned(v) - taddr_unsigned(en.pc) - taddr_unsigned(taddr(size)));
  }
  if (width == 1 && !pc_reloc && (v < -128 || v > (relative ? 127 : 255))) {
    fail(en, ZMSG_BYTE_RANGE, int(v));
    return;
  }
  write_value(0, en.out + offset, size_t(width), uint64_t(int64_t(v)));
}

// The call to the routine that stands for an opcode the processor lacks;
// its name is made an import when the source does not define it.
void emulation_call(encoder &en, const char *mnemonic) {
  char name[128];
  emulation_name(name, mnemonic);
  if (!lookup_symbol(name)) import_symbol(name);
  char *p = name;
  expr *target = read_expr(&p);
  en.out[0] = 0xcd;
  value_field(en, target, 2, false, 1);
  discard_expr(target);
}

// call cc,nn on a Rabbit: jr or jp on the opposite condition over a call.
void conditional_call(encoder &en) {
  const operand *cc = op_at(en.ip, 0), *target = op_at(en.ip, 1);
  static const uint8_t opposite[] = {0x28, 0x20, 0x38, 0x30, 0xea, 0xe2, 0xfa, 0xf2};
  int cond = cc->cond & 7;
  en.out[0] = opposite[cond];
  size_t call_at = 2;
  if (cond < 4) {
    en.out[1] = 0x03;
  } else {
    expr *after = new_expr_node(EXPR_ADD, pc_symbol_node(), num_leaf(6));
    value_field(en, after, 2, false, 1);
    discard_expr(after);
    call_at = 3;
  }
  en.out[call_at] = 0xcd;
  value_field(en, target->value, 2, false, call_at + 1);
}

// The checks of the prefix words against the row, on a Rabbit.
void check_prefix_words(encoder &en, int row) {
  const instruction *ip = en.ip;
  const mnemonic &m = mnemonic_table[row];
  uint8_t flags = m.ext.prefix_flags;
  if (ip->encoding.ioi && ip->encoding.ioe) {
    fail(en, ZMSG_IOI_AND_IOE);
    en.stop = true;
  }
  if (altd_set(ip, row)) {
    if (flags & PF_ALTD_REDUNDANT) {
      fail(en, ZMSG_PREFIX_REDUNDANT, "altd", m.name);
    } else if (!(flags & PF_ALTD)) {
      fail(en, ZMSG_PREFIX_INVALID, "altd", m.name);
      en.stop = true;
    }
    if (flags & PF_ALTD_NO_MEMORY) {
      for (int i = 0; i < MAX_OPERANDS; i++) {
        const operand *op = op_at(ip, i);
        if (op && (m.operand_type[i] & OPT_ALTD_OK) && reg_number(op) == REG_NUMBER_MEMORY)
          fail(en, ZMSG_PREFIX_NO_EFFECT, "altd", m.name);
      }
    }
    const operand *first = op_at(ip, 0);
    if (first && (first->reg == 0x22 || first->reg == 0x42)) fail(en, ZMSG_ALTD_INDEX);
  }
  bool memory = false;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = op_at(ip, i);
    if (op && (op->type & CLS_MASK) == CLS_R && reg_number(op) == REG_NUMBER_MEMORY) memory = true;
  }
  if (!(flags & PF_IO) && !memory) {
    if (ip->encoding.ioi) fail(en, ZMSG_PREFIX_NO_EFFECT, "ioi", m.name);
    if (ip->encoding.ioe) fail(en, ZMSG_PREFIX_NO_EFFECT, "ioe", m.name);
  }
}

}  // namespace

void emulation_name(char *buffer, const char *mnemonic) {
  std::snprintf(buffer, 128, "rcmx_%s", mnemonic);
}

size_t instruction_size(instruction *ip, section *, taddr) {
  if (ip->code < 0) return 0;
  return lay_out(ip).size;
}

namespace {

// Checks and writes the instruction into en.out (en.size bytes, zeroed).
void encode(encoder &en, const layout &l) {
  const instruction *ip = en.ip;
  const mnemonic &m = mnemonic_table[l.row];
  const mnemonic_encoding &e = m.ext;
  if (!(e.cpu_mask & cpu_selection)) {
    fail(en, ZMSG_NOT_SUPPORTED, cpu_name, m.name);
    return;
  }
  if (emulated(l.row)) {
    if (rcm_emulation)
      emulation_call(en, m.name);
    else
      fail(en, ZMSG_EMULATED, cpu_name, m.name);
    return;
  }
  if (!rabbit_selected()) {
    static const char *const words[] = {"altd", "ioi", "ioe"};
    const uint8_t given[] = {ip->encoding.altd, ip->encoding.ioi, ip->encoding.ioe};
    for (int i = 0; i < 3; i++) {
      if (!given[i]) continue;
      fail(en, ZMSG_RABBIT_ONLY, words[i]);
      en.stop = true;
    }
  } else {
    check_prefix_words(en, l.row);
  }
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = op_at(ip, i);
    if (!op) continue;
    if (op->type == (CLS_R | OPT_IDX) && (rabbit_selected() || cpu_selection == CPU_HD64180)) {
      fail(en, rabbit_selected() ? ZMSG_RABBIT_INDEX_HALVES : ZMSG_Z180_INDEX_HALVES);
      en.stop = true;
    }
    if ((op->type & OPT_IDX) && (cpu_selection == CPU_8080 || cpu_selection == CPU_GBZ80)) {
      fail(en, ZMSG_NO_INDEX_REGISTERS, cpu_name);
      en.stop = true;
      break;
    }
  }
  if (en.stop) return;

  if (rabbit_conditional_call(ip, l.row)) {
    if (rcm_emulation)
      conditional_call(en);
    else
      fail(en, ZMSG_EMULATED, cpu_name, m.name);
    return;
  }
  int adjust = class_adjustment(en, l.row);
  if (en.stop) return;

  uint8_t *out = en.out;
  size_t pos = 0;
  if (altd_set(ip, l.row)) out[pos++] = 0x76;
  if (ip->encoding.ioi) out[pos++] = 0xd3;
  if (ip->encoding.ioe) out[pos++] = 0xdb;
  int cls = e.encoding_class;
  int prefix = 0;
  if (cls != 12 && cls != 13) {
    for (int i = 0; i < MAX_OPERANDS; i++) {
      const operand *op = op_at(ip, i);
      if (op && (op->type & OPT_IDX)) prefix = (op->reg & REG_IX) ? 0xdd : (op->reg & REG_IY) ? 0xfd : prefix;
    }
    if (cls == 10 && !prefix) prefix = 0xed;
    if (prefix) out[pos++] = uint8_t(prefix);
  }
  int nbytes = cls == 10 ? 1 : opcode_bytes(e.opcode);
  bool cb_group = ((e.opcode >> 8) & 0xff) == 0xcb;
  for (int i = nbytes - 1; i >= 0; i--) {
    uint8_t byte = uint8_t(e.opcode >> (8 * i));
    if (i == 0) {
      byte = uint8_t(byte + adjust);
      if (cb_group && l.disp_index >= 0) {
        // dd cb d op: the displacement stands before the last opcode byte.
        displacement(en, op_at(ip, l.disp_index), pos, &out[pos]);
        pos++;
      }
    }
    out[pos++] = byte;
  }
  if (l.disp_index >= 0 && !cb_group) {
    displacement(en, op_at(ip, l.disp_index), pos, &out[pos]);
    pos++;
  }
  if (l.value_index >= 0) {
    const operand *op = op_at(ip, l.value_index);
    value_field(en, op->value, value_bytes(op->type), cls == 6, pos);
  }
}

}  // namespace

data_block *eval_instruction(instruction *ip, section *sec, taddr pc) {
  layout l = lay_out(ip);
  data_block *db = new_inline_data_block(l.size);
  encoder en{ip, sec, pc, db->data, l.size, &db->relocs, mnemonic_table[l.row].name, true, false, false};
  encode(en, l);
  return db;
}

namespace {

// Whether ip can be settled before it is encoded, and its layout then.
bool settled_layout(const instruction *ip, layout *l) {
  if (ip->code < 0) return false;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = op_at(ip, i);
    if (op && op->value && op->value->type != EXPR_NUM) return false;
  }
  *l = lay_out(ip);
  if (mnemonic_table[l->row].ext.encoding_class == 6) return false;
  // The call of an emulation names a routine, and the conditional call's
  // jump may name the pc: neither is known here.
  if (emulated(l->row) || rabbit_conditional_call(ip, l->row)) return false;
  return l->size <= max_settled_size;
}

// Encodes ip into out (zeroed, room for l.size bytes) without a message:
// settled when that reports nothing and relocates nothing.
bool encode_settled(const instruction *ip, const layout &l, section *sec, taddr pc, uint8_t *out) {
  reloc_node *relocs = nullptr;
  encoder en{ip, sec, pc, out, l.size, &relocs, mnemonic_table[l.row].name, false, false, false};
  encode(en, l);
  return !en.faulted && !relocs;
}

}  // namespace

// Settled: every value a number (no label, no pc), no relative branch, and
// an encoding that reports nothing; the bytes are then the same anywhere.
int instruction_settled(const instruction *ip) {
  layout l;
  if (!settled_layout(ip, &l)) return 0;
  uint8_t scratch[max_settled_size] = {};
  return encode_settled(ip, l, nullptr, 0, scratch);
}

// Found out and written by one encoding.
int store_settled_instruction(instruction *ip, section *sec, taddr pc, uint8_t *out) {
  layout l;
  if (!settled_layout(ip, &l)) return 0;
  memset(out, 0, l.size);
  return encode_settled(ip, l, sec, pc, out);
}

// The layout, and so the size, follows from the row and the operand kinds
// alone.
int instruction_size_final(const instruction *ip) { return ip->code >= 0; }

void discard_instruction(instruction *ip) {
  for (operand *op : ip->operands) {
    if (!op) continue;
    discard_expr(op->value);
    free_mem(op);
  }
  free_mem(ip);
}
