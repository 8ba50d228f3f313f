// x86 backend: size suffixes, row selection, sizing and encoding (ModRM,
// SIB, prefixes, REX) of instructions.
#include <cstdint>
#include <cstring>

#include "reloc.h"
#include "ruvo.h"
#include "parse.h"
#include "symbol.h"
#include "x86.h"

// Set when a sizing passes a message that only the final encoding prints:
// such an instruction waits for the final pass, where the message belongs.
// Cleared by instruction_size before it builds and read right after.
static bool final_message_pending;

static bool reports_now(int final) {
  if (!final) final_message_pending = true;
  return final != 0;
}

namespace {

// The REX byte sits in the slot after the segment override, so that it is
// written last of all prefixes and counted by prefix_count.
constexpr int PREFIX_SLOT_REX = 5;

constexpr uint32_t JUMP_ROWS = MOD_JUMP | MOD_JUMP_NEAR | MOD_JUMP_BYTE;
constexpr uint32_t FIXED_SIZE = MOD_SIZE16 | MOD_SIZE32 | MOD_SIZE64;
constexpr uint32_t IMM_PAIR_BITS = Imm8 | Imm8S | Imm16 | Imm32 | Imm32S;
constexpr int NO_SEGMENT = -1;
constexpr int SEG_DS = 3;
constexpr int SEG_SS = 2;

char suffix_texts[4][2] = {"b", "w", "l", "q"};

const mnemonic &row_of(const instruction *ip) { return mnemonic_table[ip->code]; }
uint32_t modifiers(const instruction *ip) { return row_of(ip).ext.opcode_modifier; }

int lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int suffix_letter(const instruction *ip) {
  const char *q = ip->qualifiers[0];
  return q && *q ? lower(static_cast<unsigned char>(*q)) : 0;
}

void set_suffix(instruction *ip, int c) {
  int i = c == 'b' ? 0 : c == 'w' ? 1 : c == 'l' ? 2 : 3;
  ip->qualifiers[0] = suffix_texts[i];
}

int mode_bits(int mode) {
  return mode == CODE_MODE_16 ? 16 : mode == CODE_MODE_64 ? 64 : 32;
}

int operand_count(const instruction *ip) {
  int n = 0;
  while (n < MAX_OPERANDS && ip->operands[n]) n++;
  return n;
}

bool is_register(const operand *op) { return op && (op->flags & OPF_REGISTER) && op->base; }

// Width of a general register's class, 0 for any other register.
int register_bits(uint32_t type) {
  if (type & Reg8) return 8;
  if (type & Reg16) return 16;
  if (type & Reg32) return 32;
  if (type & Reg64) return 64;
  return 0;
}

int size_letter(int bits) {
  return bits == 8 ? 'b' : bits == 16 ? 'w' : bits == 32 ? 'l' : bits == 64 ? 'q' : 0;
}

// The general register of a class and number among the table's rows that
// exist in every mode (the suffix replacements of check_suffix).
register_symbol *general_register(uint32_t cls, uint32_t number) {
  for (register_symbol *r = register_table; r->name; r++)
    if ((r->type & cls) && !(r->type & (CtrlReg | DebugReg | TestReg)) && !r->flags &&
        r->number == number)
      return r;
  return nullptr;
}

// movsx and movzx name the source's size with their suffix; the
// destination register gives the operand size.
bool source_sized(const mnemonic &row) {
  // "movsx" or "movzx", tested by hand: every sizing asks.
  const char *n = row.name;
  return n[0] == 'm' && n[1] == 'o' && n[2] == 'v' && (n[3] == 's' || n[3] == 'z') && n[4] == 'x' &&
         n[5] == '\0';
}

// Rows whose mnemonic already fixes the source (movsbw, movzwl, movslq ...):
// the destination register gives the operand size.
bool destination_sized(const mnemonic &row) {
  uint32_t mod = row.ext.opcode_modifier;
  if (source_sized(row)) return true;
  if ((mod & MOD_NO_SUFFIX) != MOD_NO_SUFFIX || (mod & (MOD_ANY_SIZE | FIXED_SIZE))) return false;
  if (!(mod & MOD_MODRM)) return false;
  uint32_t last = row.operand_type[1];
  return last == Reg16 || last == Reg32 || last == Reg64;
}

// Rows whose operand size in 64-bit code is 64 without REX.W.
bool default_64(const mnemonic &row) {
  uint32_t mod = row.ext.opcode_modifier;
  if (mod & (MOD_NO_REX64 | JUMP_ROWS)) return true;
  // The descriptor-table and selector instructions ignore the operand size.
  uint32_t op = row.ext.opcode, digit = row.ext.extension_opcode;
  if (op == 0x0f00 || (op == 0x0f01 && digit <= 3)) return true;
  return (mod & MOD_DEFAULT_SIZE) && (row.ext.opcode == 0xc8 || row.ext.opcode == 0xc9);
}

bool row_available(const mnemonic &row, int mode) {
  if (row.ext.cpu_mask & ~cpu_selection) return false;
  if (mode != CODE_MODE_64) return true;
  // push and pop of es, cs, ss and ds have no opcode in 64-bit code; the
  // 64-bit rows of push and pop carry them only to spell the suffixes.
  return !(row.ext.cpu_mask & CPU_NOT64) && !(row.ext.opcode_modifier & MOD_SEG2_IN_OPCODE);
}

// Operand sizes that rows valid in 64-bit code lack there: enter, leave and
// the near call default to 64 bits and have no 32-bit form, the descriptor-
// table loads and stores always move ten bytes, and lfs, lgs and lss have no
// 64-bit form (AMD64). By opcode and ModRM digit.
struct refused_size_row {
  uint32_t opcode;
  uint32_t digit;
  char suffixes[3];
};
constexpr refused_size_row refused_sizes_64[] = {
    {0xe8, NO_EXTENSION, "l"}, {0xc8, NO_EXTENSION, "l"}, {0xc9, NO_EXTENSION, "l"},
    {0x0f01, 0, "wl"},         {0x0f01, 1, "wl"},         {0x0f01, 2, "wl"},
    {0x0f01, 3, "wl"},         {0x0fb2, NO_EXTENSION, "q"}, {0x0fb4, NO_EXTENSION, "q"},
    {0x0fb5, NO_EXTENSION, "q"},
};

bool forbids_suffix(const mnemonic &row, int c, int mode) {
  if (row.ext.opcode_modifier & suffix_bit(c)) return true;
  if (mode != CODE_MODE_64 || !c || (row.ext.opcode_modifier & MOD_EXT_BYTE)) return false;
  for (const refused_size_row &r : refused_sizes_64)
    if (r.opcode == row.ext.opcode && r.digit == row.ext.extension_opcode &&
        strchr(r.suffixes, c))
      return true;
  return false;
}

void trace_types(uint32_t t) { print_operand_types(t, '|'); }

}  // namespace

int prefix_group(uint8_t p) {
  if (p == wait_opcode) return PREFIX_SLOT_WAIT;
  if (p == lock_opcode || p == rep_opcode || p == repne_opcode) return PREFIX_SLOT_REPEAT;
  if (p == addr16_opcode) return PREFIX_SLOT_ADDRESS;
  if (p == data16_opcode) return PREFIX_SLOT_OPERAND;
  if (p == es_opcode || p == cs_opcode || p == ss_opcode || p == ds_opcode || p == fs_opcode ||
      p == gs_opcode)
    return PREFIX_SLOT_SEGMENT;
  return -1;
}

uint8_t *store_sized_value(uint8_t *pos, uint64_t value, int bits) {
  return write_value(0, pos, size_t(bits / 8), value);
}

namespace {

// 1 when the slot was empty; a filled slot takes the new byte.
int add_prefix(instruction_encoding *enc, uint8_t p) {
  int slot = prefix_group(p);
  if (slot < 0) internal_error(1, "cpus/x86/encode");
  if (enc->prefix[slot]) {
    enc->prefix[slot] = p;
    return 0;
  }
  enc->prefix[slot] = p;
  enc->prefix_count++;
  return 1;
}

}  // namespace

int suffix_from_registers(instruction *ip) {
  const mnemonic &row = row_of(ip);
  bool skip_io = ((row.operand_type[0] | row.operand_type[1]) & IOPortReg) != 0;
  // The second operand decides, then the first, then the third (imul's
  // destination); a shift count or port register never does.
  static const int order[] = {1, 0, 2};
  for (int i : order) {
    operand *op = ip->operands[i];
    if (!op || row.operand_type[i] == ShiftCntReg) continue;
    uint32_t g = op->given_type;
    if (skip_io && (g & IOPortReg)) continue;
    int c = size_letter(register_bits(g));
    if (c) {
      set_suffix(ip, c);
      return c;
    }
  }
  return suffix_letter(ip);
}

namespace {

// The registers against suffix c: a register the suffix cannot take is
// 2011; outside 64-bit code a general register of another size is replaced
// by its twin (2010), unless the size came from the registers themselves
// (implied), where a mix of sizes is an error.
void check_register_sizes(instruction *ip, int c, bool implied) {
  const mnemonic &row = row_of(ip);
  int mode = instruction_code_mode(ip);
  int n = operand_count(ip);
  if (c == 'b') {
    for (int i = 0; i < n; i++) {
      operand *op = ip->operands[i];
      if (!is_register(op)) continue;
      register_symbol *reg = op->base;
      // In 64-bit code no byte register stands in for a wider one (the REX
      // byte registers take their numbers), the accumulator included.
      bool wide = mode == CODE_MODE_64 && (reg->type & (Reg16 | Reg32 | Reg64)) &&
                  (op->type & (Acc | GENERAL_REGISTER_TYPES));
      if (!wide && (!(op->type & ANY_REGISTER_TYPES) || (op->type & Reg8))) continue;
      if (implied && !(op->type & GENERAL_REGISTER_TYPES)) continue;
      if (implied || wide || !(reg->type & (Reg16 | Reg32 | Reg64)) || reg->number > 3) {
        report_cpu(CMSG_REGISTER_WITH_SUFFIX, reg->name, c);
        suffix_from_registers(ip);
        return;
      }
      if (reg->type & Reg64) continue;
      register_symbol *byte = general_register(Reg8, reg->number);
      if (!byte) continue;
      report_cpu(CMSG_USING_REGISTER, byte->name, reg->name, c);
      op->base = byte;
      op->type = (op->type & ~GENERAL_REGISTER_TYPES) | Reg8;
      op->given_type = (op->given_type & ~GENERAL_REGISTER_TYPES) | Reg8;
    }
    return;
  }
  uint32_t own = c == 'w' ? Reg16 : c == 'l' ? Reg32 : Reg64;
  for (int i = 0; i < n; i++) {
    operand *op = ip->operands[i];
    if (!is_register(op)) continue;
    // lar and lsl read a selector of any register size.
    if (implied && i == 0 && (row.ext.opcode == 0x0f02 || row.ext.opcode == 0x0f03)) continue;
    register_symbol *reg = op->base;
    uint32_t t = row.operand_type[i];
    uint32_t cls = reg->type & GENERAL_REGISTER_TYPES;
    if (!cls || (cls & own)) continue;
    bool bad = (cls & Reg8) ? (t & (Acc | Reg16 | Reg32)) != 0
                            : (t & (Acc | own)) != 0 || (c == 'q' && (t & Reg32));
    if (!bad) continue;
    bool twin_ok = !implied && ((c == 'w' && cls == Reg32) || (c == 'l' && cls == Reg16));
    if (!twin_ok || mode == CODE_MODE_64) {
      report_cpu(CMSG_REGISTER_WITH_SUFFIX, reg->name, c);
      suffix_from_registers(ip);
      return;
    }
    register_symbol *twin = general_register(own, reg->number);
    if (!twin) continue;
    report_cpu(CMSG_USING_REGISTER, twin->name, reg->name, c);
    op->base = twin;
    op->type = (op->type & ~GENERAL_REGISTER_TYPES) | own;
    op->given_type = (op->given_type & ~GENERAL_REGISTER_TYPES) | own;
  }
}

// True when no general register operand differs in size from own: then
// check_register_sizes with a w, l or q suffix changes and reports nothing.
bool registers_fit_suffix(const instruction *ip, uint32_t own) {
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op) break;
    if (!is_register(op)) continue;
    uint32_t cls = op->base->type & GENERAL_REGISTER_TYPES;
    if (cls && !(cls & own)) return false;
  }
  return true;
}

}  // namespace

int check_suffix(instruction *ip) {
  const mnemonic &row = row_of(ip);
  uint32_t mod = row.ext.opcode_modifier;
  int c = suffix_letter(ip);
  if (!c && (mod & MOD_NO_SUFFIX) == MOD_NO_SUFFIX) return 1;
  if (mod & FIXED_SIZE) {
    c = (mod & MOD_SIZE16) ? 'w' : (mod & MOD_SIZE64) ? 'q' : 'l';
    set_suffix(ip, c);
  } else if (source_sized(row)) {
    // Only the source takes the suffix; the destination sets the size.
    const operand *src = ip->operands[0];
    int from_register = is_register(src) ? size_letter(register_bits(src->base->type)) : 0;
    if (!c) {
      if (from_register) set_suffix(ip, from_register);
      return 1;
    }
    if (from_register && from_register != c)
      report_cpu(CMSG_REGISTER_WITH_SUFFIX, src->base->name, c);
    return 1;
  } else if (ip->encoding.flags & ENC_REGISTER_OPERAND) {
    switch (c) {
      case 0:
        c = suffix_from_registers(ip);
        if (c) check_register_sizes(ip, c, true);
        break;
      case 'w':
      case 'l':
      case 'q':
        // Registers of the suffix's own size, the usual case, need no walk.
        if (registers_fit_suffix(ip, c == 'w' ? Reg16 : c == 'l' ? Reg32 : Reg64)) return 1;
        check_register_sizes(ip, c, false);
        return 1;
      case 'b':
        check_register_sizes(ip, c, false);
        return 1;
      default:
        if (mod & MOD_ANY_SIZE) return 1;
        suffix_from_registers(ip);
        report_cpu(CMSG_ILLEGAL_SUFFIX, c);
        return 0;
    }
  }
  if (c) return 1;
  if (mod & MOD_SIZE_BIT) {
    report_cpu(CMSG_SIZE_UNKNOWN);
    set_suffix(ip, 'b');
    return 0;
  }
  return 1;
}

int find_matching_instruction(instruction *ip) {
  const mnemonic &cur = row_of(ip);
  int mode = instruction_code_mode(ip);
  bool trace = (cpu_debug & DEBUG_MATCHING) != 0;
  if (trace) {
    printf("Finding next matching instruction for (opcode=0x%x):\n",
           static_cast<unsigned>(ip->encoding.opcode));
    if (!(cpu_debug & DEBUG_INSTRUCTION)) print_instruction(ip, nullptr);
  }
  for (unsigned idx = unsigned(ip->code) + 1; idx < mnemonic_count; idx++) {
    const mnemonic &row = mnemonic_table[idx];
    if (strcmp(row.name, cur.name)) break;
    bool fits = true;
    for (int k = 0; k < MAX_OPERANDS && fits; k++) {
      uint32_t t = row.operand_type[k];
      const operand *op = ip->operands[k];
      fits = t ? op && operand_type_fits(t, op->given_type) : !op;
    }
    if (!fits) continue;
    bool suffix_ok = !forbids_suffix(row, suffix_letter(ip), mode);
    bool cpu_ok = row_available(row, mode);
    if (trace) printf("\toperands match, suffixOK=%d, cpuOK=%d\n", suffix_ok, cpu_ok);
    if (!suffix_ok || !cpu_ok) continue;
    for (int k = 0; k < MAX_OPERANDS; k++) {
      operand *op = ip->operands[k];
      if (!op) continue;
      uint32_t t = row.operand_type[k] & op->given_type;
      if (trace) {
        printf("\tnew op %d: ", k + 1);
        trace_types(op->given_type);
        printf(" & ");
        trace_types(row.operand_type[k]);
        printf(" = ");
        trace_types(t);
        putchar('\n');
      }
      op->type = t;
    }
    ip->code = int(idx);
    ip->encoding.opcode = row.ext.opcode;
    if (trace) printf("\tNew opcode=0x%x!\n", static_cast<unsigned>(row.ext.opcode));
    check_suffix(ip);
    return 1;
  }
  if (trace) printf("\tNo matching instruction found!\n");
  return 0;
}

uint32_t immediate_size_class(const char *qualifier, uint8_t operand_prefix, uint32_t t,
                              int final, int mode) {
  uint32_t imm = t & IMMEDIATE_TYPES;
  if (!(t & IMM_PAIR_BITS) || imm == Imm8 || imm == Imm8S || imm == Imm16 || imm == Imm32 ||
      imm == Imm32S || imm == Imm64)
    return t;
  int c = qualifier && *qualifier ? lower(static_cast<unsigned char>(*qualifier)) : 0;
  uint32_t kept = 0;
  switch (c) {
    case 'b':
      kept = t & (Imm8 | Imm8S);
      if (kept) return kept;
      break;
    case 'w': kept = t & Imm16; break;
    case 'l': kept = t & Imm32; break;
    case 'q': kept = t & (Imm32S | Imm64); break;
    case 0:
      kept = ((mode == CODE_MODE_16) != (operand_prefix != 0)) ? t & Imm16 : t & (Imm32 | Imm32S);
      break;
    default: break;
  }
  if (kept == Imm16 || kept == Imm32 || kept == Imm32S || kept == Imm64) return kept;
  if (reports_now(final)) report_cpu(CMSG_IMMEDIATE_SIZE);
  return 0;
}

namespace {

// Size class of an immediate value. A constant is first taken at the
// operand size its suffix names, as the processor reads it (addw $0xffff
// is addw $-1); a relocatable value fits every width but the sign-extended
// byte.
uint32_t immediate_class(operand *op, int c, section *sec, taddr pc) {
  taddr v = 0;
  if (!op->value || !compute_expr(op->value, &v, sec, pc)) return IMMEDIATE_TYPES & ~Imm8S;
  int64_t x = v;
  if (c == 'w' && x >= -32768 && x <= 65535) x = int16_t(uint16_t(uint64_t(x)));
  if (c == 'l' && x >= -2147483648LL && x <= 4294967295LL) x = int32_t(uint32_t(uint64_t(x)));
  if (x >= -128 && x <= 127) return 0x3f0;
  if (x >= 128 && x <= 255) return 0x3d0;
  if (x >= -32768 && x <= 65535) return 0x3c0;
  if (x >= -2147483648LL && x <= 2147483647LL) return 0x380;
  if (x >= 0 && x <= 4294967295LL) return 0x280;
  return 0x200;
}

void size_immediate(instruction *ip, operand *op, section *sec, taddr pc, int final) {
  int mode = instruction_code_mode(ip);
  uint32_t g = immediate_class(op, suffix_letter(ip), sec, pc);
  uint8_t slot = ip->encoding.prefix[PREFIX_SLOT_OPERAND];
  uint32_t n = immediate_size_class(ip->qualifiers[0], slot, op->type, final, mode) & g;
  if (n) {
    op->type = n;
    return;
  }
  // A later row of the name may take this value: a wider immediate, or the
  // accumulator form.
  for (;;) {
    uint32_t saved = op->type;
    op->type = g;
    if (!find_matching_instruction(ip)) {
      op->type = saved;
      if (reports_now(final)) report_cpu(CMSG_OPERAND_SIZES);
      return;
    }
    uint32_t t = op->type;
    n = immediate_size_class(ip->qualifiers[0], slot, t, final, mode) & t & g;
    if (n) {
      op->type = n;
      return;
    }
  }
}

// Address width of a memory operand: its registers', else the code mode's.
int address_bits(const operand *op, int mode) {
  const register_symbol *r = op->base ? op->base : op->index;
  if (!r || (op->flags & OPF_REGISTER)) return mode_bits(mode);
  if (r->type == BaseIndex) return 64;  // %rip
  int bits = register_bits(r->type);
  return bits ? bits : mode_bits(mode);
}

void size_displacement(instruction *ip, operand *op, section *sec, taddr pc, int final) {
  int aw = address_bits(op, instruction_code_mode(ip));
  uint32_t t = op->type;
  taddr v = 0;
  if (op->value && compute_expr(op->value, &v, sec, pc)) {
    int64_t x = v;
    if (aw == 16) {
      t &= ~(Disp32 | Disp32S | Disp64);
      // 16-bit addresses wrap: 0xff80(%bx) is -128(%bx).
      if (x >= -32768 && x <= 65535)
        x = int16_t(uint16_t(uint64_t(x)));
      else if (reports_now(final))
        report_cpu(CMSG_DISPLACEMENT_FIT, 16);
      if (x >= -128 && x <= 127 && (t & Disp8))
        t &= ~Disp16;
      else
        t &= ~Disp8;
    } else {
      t &= ~Disp16;
      // An operand already narrowed to Disp8 keeps it: sizing it again (the
      // -debug check after the final pass) must give the same size.
      bool byte = x >= -128 && x <= 127 && (t & Disp8);
      if (!byte && (x < -2147483648LL || x > 4294967295LL || !(t & Disp32))) {
        if ((t & Disp32) && !(t & Disp64) && aw == 32) {
          // An address beyond 32 bits wraps at the 32-bit address size.
          if (reports_now(final)) report_general(GMSG_DATA_OVERFLOW, 32);
          t &= ~(Disp8 | Disp32S);
        } else if ((t & (Disp32 | Disp32S)) && !(t & Disp64)) {
          if (reports_now(final)) report_cpu(CMSG_DISPLACEMENT_FIT, 32);
          t &= ~(Disp8 | Disp32);
        } else {
          t &= ~(Disp8 | Disp16 | Disp32 | Disp32S);
        }
      } else {
        // A 64-bit address takes its 32-bit displacement sign-extended:
        // 2^31 and above would address below the base.
        if (aw == 64 && x >= 2147483648LL && !(t & Disp64) && reports_now(final))
          report_cpu(CMSG_SIGNED_DISPLACEMENT, static_cast<unsigned long long>(x));
        t &= ~Disp64;
        if (x < 2147483648LL && (t & Disp32S)) t &= ~Disp32;
        if (byte)
          t &= ~(Disp32 | Disp32S);
        else
          t &= ~Disp8;
      }
    }
  } else if (op->value) {
    if (aw == 16) {
      t &= ~(DISPLACEMENT_TYPES & ~Disp16);
      if (final && !(t & Disp16)) report_cpu(CMSG_RELOC_BITS, 16);
    } else {
      t &= ~(Disp8 | Disp16);
      if (final && !(t & (Disp32 | Disp32S | Disp64))) report_cpu(CMSG_RELOC_BITS, 32);
    }
  }
  op->type = t;
}

// Operand size of a near call: the w suffix, or 16-bit code without l.
bool near_jump_16(const instruction *ip) {
  int c = suffix_letter(ip);
  return c == 'w' || (instruction_code_mode(ip) == CODE_MODE_16 && c != 'l' && c != 'q');
}

void size_jump(instruction *ip, operand *op, section *sec, taddr pc, int final) {
  uint32_t mod = modifiers(ip);
  instruction_encoding *enc = &ip->encoding;
  taddr v = 0;
  bool local = false;
  int64_t d = 0;
  if (!op->value) return;
  if (!compute_expr(op->value, &v, sec, pc)) {
    symbol *base = nullptr;
    base_kind kind = locate_base(op->value, &base, sec, pc);
    if (kind != BASE_SYMBOL) {
      if (final) report_general(GMSG_ILLEGAL_RELOC);
      return;
    }
    if (base->type == SYM_LAB && !(base->flags & WEAK) && base->section == sec) {
      local = true;
      d = int64_t(uint64_t(v) - uint64_t(pc) - uint64_t(int64_t(enc->last_size)));
    }
  }
  if (mod & MOD_JUMP_BYTE) {
    op->type = Disp8;
    if (final && local && (d < -128 || d > 127)) report_cpu(CMSG_JUMP_RANGE, (long long)d);
    return;
  }
  bool word = near_jump_16(ip);
  if (mod & MOD_JUMP) {
    if (local && enc->last_size >= 0 && d >= -128 && d <= 127 &&
        (enc->flags & (ENC_GREW | ENC_SHRANK)) != (ENC_GREW | ENC_SHRANK)) {
      op->type = Disp8;
      return;
    }
    op->type = word ? Disp16 : Disp32;
    if (enc->opcode == jmp_short_opcode)
      enc->opcode = 0xe9;
    else
      enc->opcode += 0xf10;
  } else {
    op->type &= word ? ~(Disp32 | Disp32S | Disp8 | Disp64) : ~(Disp16 | Disp8 | Disp64);
  }
  if (final && local) {
    bool out = word ? (d < -32768 || d > 32767) : (d < -2147483648LL || d > 2147483647LL);
    if (out) report_cpu(CMSG_JUMP_RANGE, (long long)d);
  }
}

void size_scale(operand *op, section *sec, taddr pc, int final) {
  op->scale_code = 0;
  if (!op->scale) return;
  taddr v = 0;
  // 16-bit addressing has no scale: only 1 may be written.
  bool index16 = op->index && (op->index->type & Reg16);
  if (!final) {
    bool valid = compute_expr(op->scale, &v, sec, pc) &&
                 (v == 1 || (!index16 && (v == 2 || v == 4 || v == 8)));
    if (!valid) {
      final_message_pending = true;
      return;
    }
    op->scale_code = v == 1 ? 0 : v == 2 ? 1 : v == 4 ? 2 : 3;
    return;
  }
  if (!compute_expr(op->scale, &v, sec, pc)) {
    report_cpu(CMSG_SCALE_NOT_CONSTANT);
    return;
  }
  if (index16 && v != 1) {
    report_cpu(CMSG_SCALE_16);
    return;
  }
  switch (v) {
    case 1: op->scale_code = 0; break;
    case 2: op->scale_code = 1; break;
    case 4: op->scale_code = 2; break;
    case 8: op->scale_code = 3; break;
    default: report_cpu(CMSG_ILLEGAL_SCALE); break;
  }
}

// Registers that went into the ModRM reg and r/m fields, the SIB index and
// base, or the opcode: their REX bits.
struct rex_registers {
  const register_symbol *reg, *rm, *index, *base;
};

void add_size_prefix(instruction *ip, uint8_t p, bool *filled, int final) {
  if (cpu_debug & DEBUG_SUFFIX) printf("\tadding prefix %02x\n", p);
  if (!add_prefix(&ip->encoding, p)) {
    *filled = true;
    if (!final) report_cpu(CMSG_SAME_PREFIX);
  }
}

// The suffix step: size bit, operand- and address-size prefixes and the
// x87 size bit. Returns 1 when the operand size needs REX.W.
int process_suffix(instruction *ip, int final) {
  const mnemonic &row = row_of(ip);
  uint32_t mod = row.ext.opcode_modifier;
  instruction_encoding *enc = &ip->encoding;
  int mode = instruction_code_mode(ip);
  int c = suffix_letter(ip);
  if (mod & MOD_PREFIX) return 0;
  if ((cpu_debug & DEBUG_SUFFIX) && c != 'b')
    printf("%s(%c%c): process_suffix(%dbit): %c\n", row.name, (mod & MOD_SIZE_BIT) ? 'W' : ' ',
           (mod & MOD_REG_IN_OPCODE) ? 'S' : ' ', mode_bits(mode), c ? c : ' ');
  if (c == 'b' && !destination_sized(row)) return 0;
  if ((mod & MOD_SIZE_BIT) && c != 'b') enc->opcode |= (mod & MOD_REG_IN_OPCODE) ? 8 : 1;

  bool filled = false;
  int rex_w = 0;
  if (mod & MOD_JUMP_BYTE) {
    // jcxz, jecxz and loop count in cx, ecx or rcx: the address size.
    int bits = (mod & MOD_SIZE16) ? 16 : (mod & MOD_SIZE32) ? 32 : (mod & MOD_SIZE64) ? 64
               : c == 'w' ? 16 : c == 'l' ? 32 : c == 'q' ? 64 : 0;
    bool already = (enc->opcode >> 8) == addr16_opcode;  // the 64-bit jecxz row
    if (bits && bits != mode_bits(mode) && !already && !(bits == 64 && mode == CODE_MODE_64))
      add_size_prefix(ip, addr16_opcode, &filled, final);
  } else {
    int bits = 0;
    if (mod & FIXED_SIZE)
      bits = (mod & MOD_SIZE16) ? 16 : (mod & MOD_SIZE32) ? 32 : 64;
    else if (destination_sized(row)) {
      const operand *dst = ip->operands[1];
      bits = is_register(dst) ? register_bits(dst->base->type) : 0;
    } else if (!(mod & MOD_ANY_SIZE))
      bits = c == 'w' ? 16 : c == 'l' ? 32 : c == 'q' ? 64 : 0;
    // A segment register stored to memory is always 16 bits wide.
    if (row.operand_type[0] & (SegReg2 | SegReg3) && (mod & MOD_MODRM) && ip->operands[1] &&
        !is_register(ip->operands[1]))
      bits = 0;
    if ((mod & MOD_ANY_SIZE) && !(mod & FIXED_SIZE) && mode == CODE_MODE_64) {
      // Size-independent rows that still widen to 64 bits with REX.W: the
      // conversions between general and SSE registers, movd and movnti.
      uint32_t op = row.ext.opcode, low = op & 0xff, top = op >> 16;
      bool cvt = (top == 0xf2 || top == 0xf3) && (low == 0x2a || low == 0x2c || low == 0x2d);
      bool movd = (top == 0 || top == 0x66) && ((op & 0xffff) == 0x0f6e || (op & 0xffff) == 0x0f7e);
      bool gpr64 = false;
      for (int i = 0; i < operand_count(ip); i++)
        if (is_register(ip->operands[i]) && (ip->operands[i]->base->type & Reg64)) gpr64 = true;
      if ((cvt || movd || op == 0x0fc3) && (c == 'q' || gpr64)) bits = 64;
    }
    if (mode != CODE_MODE_16 && bits == 16) add_size_prefix(ip, data16_opcode, &filled, final);
    if (mode == CODE_MODE_16 && bits == 32) add_size_prefix(ip, data16_opcode, &filled, final);
    if (mode == CODE_MODE_64 && bits == 64 && !default_64(row)) rex_w = 1;
  }
  if (c == 'l' && (mod & MOD_FLOAT_SIZE) && !filled) enc->opcode ^= 4;
  return rex_w;
}

// ModRM and SIB fields of the instruction; the default segment.
void make_modrm(instruction *ip, int final, int *default_segment, rex_registers *rex) {
  const mnemonic &row = row_of(ip);
  instruction_encoding *enc = &ip->encoding;
  int mode = instruction_code_mode(ip);
  int regs = 0, mems = 0;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op) continue;
    if (op->type & MODRM_REGISTER_TYPES)
      regs++;
    else if (op->type & MEMORY_TYPES)
      mems++;
  }
  enc->flags |= ENC_MODRM;
  if (final && (cpu_debug & DEBUG_MODRM))
    printf("make_modrm(): %s: %d reg operands, %d mem operands\n", row.name, regs, mems);

  if (regs == 2) {
    enc->mod = 3;
    int i = (ip->operands[0]->type & MODRM_REGISTER_TYPES) ? 0 : 1;
    const operand *a = ip->operands[i], *b = ip->operands[i + 1];
    if (!a || !b) internal_error(2, "cpus/x86/encode");
    if (row.operand_type[i + 1] & MEMORY_TYPES) {
      rex->reg = a->base;
      rex->rm = b->base;
    } else {
      rex->reg = b->base;
      rex->rm = a->base;
    }
    enc->reg = uint8_t(rex->reg->number);
    enc->rm = uint8_t(rex->rm->number);
    *default_segment = NO_SEGMENT;
  } else {
    if (mems) {
      operand *m = nullptr;
      for (int i = 0; i < MAX_OPERANDS && !m; i++)
        if (ip->operands[i] && (ip->operands[i]->type & MEMORY_TYPES) &&
            !(ip->operands[i]->type & MODRM_REGISTER_TYPES))
          m = ip->operands[i];
      if (final && (cpu_debug & DEBUG_MODRM)) {
        if (m->base) {
          printf("\tbase=%%%s(", m->base->name);
          trace_types(m->base->type);
          printf(")");
        } else {
          printf("\tbase=none");
        }
        if (m->index) {
          printf(" index=%%%s(", m->index->name);
          trace_types(m->index->type);
          printf(")");
        } else {
          printf(" index=none");
        }
        printf(" scale=%d\n", 1 << m->scale_code);
      }
      uint32_t disp = m->type & DISPLACEMENT_TYPES;
      uint32_t keep = m->type & ~DISPLACEMENT_TYPES;
      bool a16 = enc->prefix[PREFIX_SLOT_ADDRESS] != 0;
      if (!m->base) {
        enc->mod = 0;
        if (final && !m->value) m->value = num_leaf(0);
        if (m->index) {
          enc->rm = 4;
          enc->base = 5;
          enc->index = uint8_t(m->index->number);
          enc->scale = uint8_t(m->scale_code);
          rex->index = m->index;
          m->type = keep | (mode == CODE_MODE_64 ? Disp32S : Disp32);
          enc->flags |= ENC_SIB;
        } else if ((mode == CODE_MODE_16 && !a16) || (mode == CODE_MODE_32 && a16)) {
          enc->rm = 6;
          m->type = keep | Disp16;
        } else if (mode == CODE_MODE_64 && !a16) {
          enc->rm = 4;
          enc->base = 5;
          enc->index = 4;
          m->type = keep | Disp32S;
          enc->flags |= ENC_SIB;
        } else {
          enc->rm = 5;
          m->type = keep | Disp32;
        }
        *default_segment = SEG_DS;
      } else if (m->base->type == BaseIndex) {
        enc->rm = 5;
        enc->mod = 0;
        m->flags |= OPF_RIP_RELATIVE;
        m->type = keep | Disp32S;
        if (final && !m->value) m->value = num_leaf(0);
        *default_segment = SEG_DS;
      } else if (m->base->type & Reg16) {
        uint32_t n = m->base->number;
        *default_segment = SEG_DS;
        if (n == 3) {
          enc->rm = m->index ? uint8_t(m->index->number - 6) : 7;
        } else if (n == 5) {
          if (m->index) {
            enc->rm = uint8_t(m->index->number - 4);
          } else {
            enc->rm = 6;
            if (!disp) {
              m->type |= Disp8;
              if (final && !m->value) m->value = num_leaf(0);
            }
          }
          *default_segment = SEG_SS;
        } else {
          enc->rm = uint8_t(n - 2);
        }
        uint32_t t = m->type;
        enc->mod = (t & Disp8) ? 1 : (t & (Disp16 | Disp32 | Disp32S)) ? 2 : 0;
      } else {
        if (mode == CODE_MODE_64 && disp) m->type = keep | ((disp & Disp8) ? Disp8 | Disp32S : Disp32S);
        uint32_t n = m->base->number;
        rex->base = m->base;
        enc->rm = uint8_t(n);
        enc->base = uint8_t(n);
        if (n == 5) {
          if (!(m->type & DISPLACEMENT_TYPES)) {
            m->type |= Disp8;
            if (final && !m->value) m->value = num_leaf(0);
          }
          *default_segment = SEG_SS;
        } else {
          *default_segment = n == 4 ? SEG_SS : SEG_DS;
        }
        enc->scale = uint8_t(m->scale_code);
        uint32_t t = m->type;
        enc->mod = (t & Disp8) ? 1 : (t & (Disp16 | Disp32 | Disp32S)) ? 2 : 0;
        if (!m->index) {
          enc->index = 4;
          if (enc->rm == 4) enc->flags |= ENC_SIB;
        } else {
          enc->rm = 4;
          enc->index = uint8_t(m->index->number);
          rex->index = m->index;
          enc->flags |= ENC_SIB;
        }
      }
    }
    if (!regs) {
      if (row.ext.extension_opcode != NO_EXTENSION && !(row.ext.opcode_modifier & MOD_EXT_BYTE))
        enc->reg = uint8_t(row.ext.extension_opcode);
    } else {
      const operand *r = nullptr;
      for (int i = 0; i < MAX_OPERANDS && !r; i++)
        if (ip->operands[i] && (ip->operands[i]->type & MODRM_REGISTER_TYPES)) r = ip->operands[i];
      if (row.ext.extension_opcode != NO_EXTENSION && !(row.ext.opcode_modifier & MOD_EXT_BYTE)) {
        enc->rm = uint8_t(r->base->number);
        rex->rm = r->base;
        if (!mems) enc->mod = 3;
        enc->reg = uint8_t(row.ext.extension_opcode);
      } else {
        enc->reg = uint8_t(r->base->number);
        rex->reg = r->base;
        if (!mems) enc->mod = 3;
      }
      if (!mems) *default_segment = NO_SEGMENT;
    }
  }
  if (final && (cpu_debug & DEBUG_MODRM)) {
    printf("\tMod/RM: mode=%d reg=%d regmem=%d\n", enc->mod, enc->reg, enc->rm);
    if (enc->flags & ENC_SIB)
      printf("\tSIB:    scale=%d index=%d base=%d\n", enc->scale, enc->index, enc->base);
  }
}

// The memory operand's registers decide its address width; one that
// differs from the code mode's needs the address-size prefix.
void derive_address_size(instruction *ip) {
  int mode = instruction_code_mode(ip);
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!op || (op->flags & OPF_REGISTER) || !(op->base || op->index)) continue;
    if (address_bits(op, mode) != mode_bits(mode)) add_prefix(&ip->encoding, addr16_opcode);
    return;
  }
}

// REX for 64-bit operand size and for the registers 8 to 15 and the byte
// registers spl..dil; %ah..%bh cannot be encoded next to one.
void make_rex(instruction *ip, int rex_w, const rex_registers &rr, int final) {
  uint8_t rex = uint8_t(rex_w ? 8 : 0);
  if (rr.reg && (rr.reg->flags & REG_REX_BIT)) rex |= 4;
  if (rr.index && (rr.index->flags & REG_REX_BIT)) rex |= 2;
  if ((rr.rm && (rr.rm->flags & REG_REX_BIT)) || (rr.base && (rr.base->flags & REG_REX_BIT)))
    rex |= 1;
  bool needed = rex != 0;
  const register_symbol *high = nullptr;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!is_register(op)) continue;
    const register_symbol *r = op->base;
    if (r->flags & REG_NEEDS_REX) needed = true;
    if ((r->type & Reg8) && !r->flags && r->number >= 4) high = r;
  }
  if (!needed) return;
  if (high && reports_now(final)) report_general(GMSG_ILLEGAL_OPERANDS);
  instruction_encoding *enc = &ip->encoding;
  if (!enc->prefix[PREFIX_SLOT_REX]) enc->prefix_count++;
  enc->prefix[PREFIX_SLOT_REX] = uint8_t(0x40 | rex);
}

// Segment number of a segment register: es 0 ... gs 5.
int segment_number(const register_symbol *r) { return int(r->number); }

uint8_t segment_prefix(int n) {
  switch (n) {
    case 0: return es_opcode;
    case 1: return cs_opcode;
    case 2: return ss_opcode;
    case 3: return ds_opcode;
    case 4: return fs_opcode;
    default: return gs_opcode;
  }
}

int operand_bytes(uint32_t t) {
  if (t & IMMEDIATE_TYPES) {
    if (t & (Imm8 | Imm8S)) return 1;
    if (t & Imm16) return 2;
    if (t & Imm64) return 8;
    return 4;
  }
  if (t & DISPLACEMENT_TYPES) {
    if (t & Disp8) return 1;
    if (t & Disp16) return 2;
    if (t & Disp64) return 8;
    return 4;
  }
  return 0;
}

int opcode_bytes(uint32_t opcode) { return opcode > 0xffff ? 3 : opcode > 0xff ? 2 : 1; }

void print_size(const instruction *ip, taddr pc, int size) {
  printf("%08lx: (%u) %s", static_cast<unsigned long>(pc), unsigned(size), row_of(ip).name);
}

}  // namespace

namespace {

// A jump or call whose only operand is a target without registers, segment
// or suffix: of all build steps only the sizing of its displacement touches
// it (no prefix, ModRM or REX). Jumps are sized again in every pass, and
// such a jump is sized and built by that step alone.
constexpr uint32_t PLAIN_JUMP_MODIFIERS = MOD_JUMP | MOD_JUMP_NEAR | MOD_DEFAULT_SIZE | MOD_NO_SUFFIX;

bool is_plain_jump(const instruction *ip) {
  uint32_t mod = modifiers(ip);
  if (!(mod & (MOD_JUMP | MOD_JUMP_NEAR)) || (mod & ~PLAIN_JUMP_MODIFIERS)) return false;
  const operand *op = ip->operands[0];
  static_assert(MAX_OPERANDS == 3, "a plain jump has one operand of three");
  if (!op || ip->operands[1] || ip->operands[2] || suffix_letter(ip)) return false;
  if (!op->value || op->flags || op->base || op->index || op->segment || op->scale) return false;
  return !(op->type & IMMEDIATE_TYPES) && (op->type & DISPLACEMENT_TYPES);
}

}  // namespace

int build_instruction(instruction *ip, section *sec, taddr pc, int final) {
  instruction_encoding *enc = &ip->encoding;
  // Every build starts from the row: the final pass and a later size check
  // then see the same prefixes and opcode as every sizing did.
  enc->opcode = row_of(ip).ext.opcode;
  memset(enc->prefix, 0, sizeof enc->prefix);
  enc->prefix_count = 0;
  enc->flags &= uint8_t(~(ENC_MODRM | ENC_SIB));
  enc->mod = enc->reg = enc->rm = enc->scale = enc->index = enc->base = 0;
  if (!cpu_debug && is_plain_jump(ip)) {
    operand *op = ip->operands[0];
    size_jump(ip, op, sec, pc, final);
    op->scale_code = 0;
    return opcode_bytes(enc->opcode) + operand_bytes(op->type);
  }

  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    uint32_t mod = modifiers(ip);
    if (op->type & IMMEDIATE_TYPES) size_immediate(ip, op, sec, pc, final);
    if (op->type & DISPLACEMENT_TYPES) {
      if (mod & JUMP_ROWS)
        size_jump(ip, op, sec, pc, final);
      else
        size_displacement(ip, op, sec, pc, final);
    }
    size_scale(op, sec, pc, final);
  }

  const mnemonic &row = row_of(ip);
  uint32_t mod = row.ext.opcode_modifier;
  // The operands of a string instruction only name its segments and size:
  // their addresses are implicit.
  if (mod & MOD_STRING)
    for (int k = 0; k < MAX_OPERANDS; k++)
      if (ip->operands[k] && !is_register(ip->operands[k]))
        ip->operands[k]->type &= ~DISPLACEMENT_TYPES;
  int rex_w = process_suffix(ip, final);

  if ((mod & MOD_DUP_REGISTER) && ip->operands[0]) {
    int i = (ip->operands[0]->type & GENERAL_REGISTER_TYPES) ? 0 : 1;
    if (i + 1 < MAX_OPERANDS) ip->operands[i + 1] = ip->operands[i];
  }

  rex_registers rr{};
  int default_segment = NO_SEGMENT;
  if ((mod & MOD_REG_IN_OPCODE) && ip->operands[0]) {
    const operand *r = (ip->operands[0]->type & (GENERAL_REGISTER_TYPES | FloatReg))
                           ? ip->operands[0] : ip->operands[1];
    if (!is_register(r)) internal_error(3, "cpus/x86/encode");
    enc->opcode |= r->base->number;
    rr.rm = r->base;
    if ((mod & MOD_TRANSLATE) && reports_now(final)) {
      if (ip->operands[1])
        report_cpu(CMSG_TRANSLATING2, row.name, ip->operands[1]->base->name,
                   ip->operands[0]->base->name);
      else
        report_cpu(CMSG_TRANSLATING1, row.name, ip->operands[0]->base->name);
    }
  } else if (mod & MOD_MODRM) {
    make_modrm(ip, final, &default_segment, &rr);
  } else if (mod & (MOD_SEG2_IN_OPCODE | MOD_SEG3_IN_OPCODE)) {
    const operand *s = ip->operands[0];
    if (s && is_register(s)) {
      if (row.ext.opcode == pop_segment_opcode && s->base->number == 1 && reports_now(final)) {
        report_cpu(CMSG_CANNOT_POP, s->base->name);
        default_segment = -2;  // no override step
      } else {
        enc->opcode |= s->base->number << 3;
      }
    }
  } else if (row.ext.opcode == mov_moffs_opcode || (mod & MOD_STRING)) {
    default_segment = SEG_DS;
  }
  derive_address_size(ip);
  if (mod & MOD_FWAIT) add_prefix(enc, wait_opcode);

  if (default_segment != -2) {
    for (int k = 0; k < MAX_OPERANDS; k++) {
      const operand *op = ip->operands[k];
      if (!op || !op->segment) continue;
      // A string destination is always es: its override never applies.
      if ((mod & MOD_STRING) && (row.operand_type[k] & EsSeg)) continue;
      int n = segment_number(op->segment);
      if (n == default_segment) continue;
      if (!add_prefix(enc, segment_prefix(n))) {
        if (!final) report_cpu(CMSG_SAME_PREFIX);
        break;
      }
    }
  }
  if (instruction_code_mode(ip) == CODE_MODE_64) make_rex(ip, rex_w, rr, final);

  int size = opcode_bytes(enc->opcode) + enc->prefix_count;
  if (enc->flags & ENC_MODRM) size++;
  if (enc->flags & ENC_SIB) size++;
  if (mod & MOD_EXT_BYTE) size++;
  for (int k = 0; k < MAX_OPERANDS && ip->operands[k]; k++)
    size += operand_bytes(ip->operands[k]->type);
  if (cpu_debug & DEBUG_SIZES) print_size(ip, pc, size);
  return size;
}

namespace {

// The mnemonic names by a hash of their case-folded text: parse_instruction
// asks whether a word, and the word without its last letter, is one, with
// the hash it makes while it scans the word.
constexpr uint32_t NAME_SLOTS = 2048;  // a power of two, over twice the names
uint16_t name_slots[NAME_SLOTS];       // 1 + the first row of a name, 0 empty
bool name_slots_built;
static_assert(NAME_SLOTS > 2 * 653, "sparse enough for short probes");

constexpr uint32_t fnv_start = 2166136261u;
inline uint32_t fnv_step(uint32_t h, char c) {
  // Folding with 0x20 maps A-Z onto a-z; mnemonics hold only a-z and 0-9.
  return (h ^ uint32_t(static_cast<unsigned char>(c) | 0x20)) * 16777619u;
}
inline uint32_t name_slot(uint32_t h) { return (h ^ (h >> 16)) & (NAME_SLOTS - 1); }

bool is_suffix_letter(char c) {
  return c == 'b' || c == 'l' || c == 'q' || c == 's' || c == 'w' || c == 'x';
}

[[gnu::noinline]] void build_name_slots() {
  for (unsigned i = 0; i < mnemonic_count; i++) {
    const char *n = mnemonic_table[i].name;
    if (!*n || (i > 0 && !strcmp(n, mnemonic_table[i - 1].name))) continue;
    uint32_t h = fnv_start;
    for (const char *c = n; *c; c++) h = fnv_step(h, *c);
    uint32_t slot = name_slot(h);
    while (name_slots[slot]) slot = (slot + 1) & (NAME_SLOTS - 1);
    name_slots[slot] = uint16_t(i + 1);
  }
  name_slots_built = true;
}

// Whether the len characters at s, of hash h, name a mnemonic in any case.
bool names_mnemonic(const char *s, size_t len, uint32_t h) {
  if (!name_slots_built) build_name_slots();
  for (uint32_t slot = name_slot(h); name_slots[slot]; slot = (slot + 1) & (NAME_SLOTS - 1)) {
    const char *n = mnemonic_table[name_slots[slot] - 1].name;
    size_t k = 0;
    while (k < len && n[k] && lower(static_cast<unsigned char>(s[k])) == n[k]) k++;
    if (k == len && !n[k]) return true;
  }
  return false;
}

[[gnu::noinline]] void trace_parsed_instruction(const char *s, int len, const char *suffix) {
  printf("\tinst=\"%.*s\" suffix=\"%.*s\"\n", len, s, suffix ? 1 : 0, suffix ? suffix : "");
}

// Ends of a mnemonic word: the end of the text and the blanks.
constexpr bool word_end_char(unsigned char c) {
  return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

char *parse_instruction(char *s, int *inst_len, char **ext, int *ext_len, int *ext_cnt) {
  if (cpu_debug & DEBUG_PARSE_INSTRUCTION) printf("parse_instruction: \"%s\"\n", s);
  char *p = s;
  uint32_t h = fnv_start, stem = fnv_start;
  while (!word_end_char(static_cast<unsigned char>(*p))) {
    stem = h;
    h = fnv_step(h, *p++);
  }
  int len = int(p - s);
  *inst_len = len;
  char *suffix = nullptr;
  // A suffix letter comes off a word that is no mnemonic as written when the
  // rest is a mnemonic or a macro (which then sees the letter as its
  // qualifier): any other word stays whole, for the message that names it.
  if (len > 1 && *ext_cnt < MAX_QUALIFIERS && is_suffix_letter(s[len - 1]) &&
      !names_mnemonic(s, size_t(len), h) &&
      (names_mnemonic(s, size_t(len - 1), stem) || lookup_macro(s, len - 1))) {
    suffix = s + len - 1;
    ext[*ext_cnt] = suffix;
    ext_len[*ext_cnt] = 1;
    (*ext_cnt)++;
    *inst_len = len - 1;
  }
  if (cpu_debug & DEBUG_PARSE_INSTRUCTION) trace_parsed_instruction(s, *inst_len, suffix);
  return p;
}

int fill_default_qualifiers(char **, int *) { return 0; }

void prepare_encoding(instruction_encoding *enc) {
  *enc = instruction_encoding{};
  enc->last_size = -1;
  record_code_mode(enc);
}

namespace {

// The first sizing fixes the row: suffix, one-operand shifts, and a later
// row when the suffix, processor or code mode rules this one out.
void choose_row(instruction *ip, section *sec, taddr pc) {
  instruction_encoding *enc = &ip->encoding;
  if (cpu_debug & DEBUG_INSTRUCTION) {
    printf("instruction_size():\n");
    print_instruction(ip, &pc);
  }
  enc->opcode = row_of(ip).ext.opcode;
  for (int k = 0; k < MAX_OPERANDS && ip->operands[k]; k++)
    if (ip->operands[k]->flags & OPF_REGISTER) enc->flags |= ENC_REGISTER_OPERAND;
  check_suffix(ip);
  enc->flags |= ENC_ROW_CHOSEN;
  int mode = instruction_code_mode(ip);

  // A constant 1 takes the shift-by-one row before the Imm8 one.
  const mnemonic &row = row_of(ip);
  operand *count = ip->operands[0];
  if (ip->code > 0 && row.operand_type[0] == Imm8 && count && (count->type & IMMEDIATE_TYPES)) {
    const mnemonic &prev = mnemonic_table[ip->code - 1];
    taddr v = 0;
    if (!strcmp(prev.name, row.name) && prev.operand_type[0] == Imm1 &&
        prev.operand_type[1] == row.operand_type[1] && count->value &&
        compute_expr(count->value, &v, sec, pc) && v == 1 &&
        !forbids_suffix(prev, suffix_letter(ip), mode) && row_available(prev, mode)) {
      ip->code--;
      enc->opcode = prev.ext.opcode;
      count->type = Imm1;
    }
  }

  int c = suffix_letter(ip);
  if (c == 'q' && mode != CODE_MODE_64) {
    report_cpu(CMSG_ILLEGAL_SUFFIX, c);
    return;
  }
  const mnemonic &now = row_of(ip);
  if (forbids_suffix(now, c, mode) || !row_available(now, mode)) {
    if (!find_matching_instruction(ip)) report_cpu(CMSG_NOT_SUPPORTED);
  }
}

// An instruction whose operands hold only registers and numbers, and that
// is no jump, gets the same size at every address and in every pass.
bool size_is_fixed(const instruction *ip) {
  if (modifiers(ip) & JUMP_ROWS) return false;
  for (int k = 0; k < MAX_OPERANDS; k++) {
    const operand *op = ip->operands[k];
    if (!op) continue;
    if (op->value && op->value->type != EXPR_NUM) return false;
    if (op->scale && op->scale->type != EXPR_NUM) return false;
  }
  return true;
}

// Sizes a jump or call whose only operand is a target as build_instruction
// would, on a copy of the operand so that the instruction stays as it is.
int plain_jump_size(instruction *ip, section *sec, taddr pc) {
  operand target = *ip->operands[0];
  instruction_encoding *enc = &ip->encoding;
  uint32_t opcode = enc->opcode;
  enc->opcode = row_of(ip).ext.opcode;
  size_jump(ip, &target, sec, pc, 0);
  int size = opcode_bytes(enc->opcode) + operand_bytes(target.type);
  enc->opcode = opcode;
  return size;
}

}  // namespace

namespace {

// A settled instruction's build is its final one (its bytes depend on
// nothing that can change): it replaces the instruction and its operands, so
// that eval_instruction need not build it again.
void keep_build(instruction *ip, const instruction *built, const operand *operands) {
  operand *own[MAX_OPERANDS];
  for (int k = 0; k < MAX_OPERANDS; k++) {
    own[k] = ip->operands[k];
    if (own[k]) *own[k] = operands[k];
  }
  *ip = *built;
  // A doubled register operand points at the record it doubles.
  for (int k = 0; k < MAX_OPERANDS; k++)
    for (int j = 0; j < MAX_OPERANDS; j++)
      if (built->operands[k] == &operands[j]) ip->operands[k] = own[j];
  ip->encoding.built = 1;
}

}  // namespace

size_t instruction_size(instruction *ip, section *sec, taddr pc) {
  if (ip->code < 0) return 0;
  instruction_encoding *enc = &ip->encoding;
  // Sizing runs at parse time and in every resolve pass; a size that cannot
  // change is built once. Under -cpudebug every sizing still traces.
  if ((enc->flags & ENC_SIZE_FIXED) && !cpu_debug) return size_t(enc->last_size);
  int before_row = error_count + warning_count;
  if (!(enc->flags & ENC_ROW_CHOSEN)) choose_row(ip, sec, pc);
  bool fixed = size_is_fixed(ip);
  int messages = error_count + warning_count;

  // The build works on a copy: the row and operands it reads stay as they are.
  final_message_pending = false;
  int size;
  if (!fixed && !cpu_debug && is_plain_jump(ip)) {
    size = plain_jump_size(ip, sec, pc);
  } else {
    instruction copy = *ip;
    operand operands[MAX_OPERANDS];
    for (int k = 0; k < MAX_OPERANDS; k++) {
      if (!ip->operands[k]) continue;
      operands[k] = *ip->operands[k];
      copy.operands[k] = &operands[k];
    }
    size = build_instruction(&copy, sec, pc, 0);
    if (fixed && !final_message_pending && before_row == error_count + warning_count)
      keep_build(ip, &copy, operands);
  }
  if (enc->last_size >= 0 && size != enc->last_size) {
    if (size > enc->last_size)
      enc->flags |= ENC_GREW;
    else
      enc->flags |= ENC_SHRANK;
  }
  if (cpu_debug & DEBUG_SIZES) {
    if (enc->last_size >= 0 && size < enc->last_size)
      printf(" (%d bytes gained)\n", enc->last_size - size);
    else if (enc->last_size >= 0 && size > enc->last_size)
      printf(" (%d bytes lost)\n", size - enc->last_size);
    else
      putchar('\n');
  }
  enc->last_size = int16_t(size);
  // A sizing that reported something is left to report again later.
  if (messages == error_count + warning_count && fixed) {
    enc->flags |= ENC_SIZE_FIXED;
    if (!final_message_pending && before_row == messages) enc->flags |= ENC_BYTES_FIXED;
  }
  return size_t(size);
}

int instruction_settled(const instruction *ip) {
  // Under -cpudebug the final pass traces every instruction.
  return (ip->encoding.flags & ENC_BYTES_FIXED) && !cpu_debug;
}

void discard_instruction(instruction *ip) {
  // A doubled register operand shares its record with the operand before it.
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op || (k > 0 && op == ip->operands[k - 1])) continue;
    discard_expr(op->value);
    discard_expr(op->scale);
    free_mem(op);
  }
  // A suffix taken from the row points into suffix_texts, a written one was copied.
  char *q = ip->qualifiers[0];
  uintptr_t at = reinterpret_cast<uintptr_t>(q), texts = reinterpret_cast<uintptr_t>(suffix_texts);
  bool from_row = at >= texts && at < texts + sizeof suffix_texts;
  if (!from_row) free_mem(q);
  free_mem(ip);
}

namespace {

// The value of a displacement field: constant, absolute relocation, or a
// distance from the end of the instruction.
uint64_t displacement_value(instruction *ip, operand *op, section *sec, taddr pc, int bits,
                            size_t offset, size_t size, reloc_node **relocs) {
  taddr v = 0;
  if (!op->value || compute_expr(op->value, &v, sec, pc)) return uint64_t(v);
  symbol *base = nullptr;
  if (locate_base(op->value, &base, sec, pc) != BASE_SYMBOL) {
    report_general(GMSG_ILLEGAL_RELOC);
    return uint64_t(v);
  }
  bool pcrel = (modifiers(ip) & JUMP_ROWS) || (op->flags & OPF_RIP_RELATIVE);
  if (!pcrel) {
    add_reloc(relocs, base, v, RELOC_ABS, 0, size_t(bits), offset);
    return uint64_t(v);
  }
  if (pcrel_needs_reloc(base, sec)) {
    taddr addend = taddr(uint64_t(v) - uint64_t(size - offset));
    add_reloc(relocs, base, addend, RELOC_PC, 0, size_t(bits), offset);
    return uint64_t(addend);
  }
  return uint64_t(v) - uint64_t(pc) - uint64_t(size);
}

uint64_t immediate_value(operand *op, section *sec, taddr pc, int bits, size_t offset,
                         reloc_node **relocs) {
  taddr v = 0;
  if (!op->value || compute_expr(op->value, &v, sec, pc)) return uint64_t(v);
  symbol *base = nullptr;
  if (locate_base(op->value, &base, sec, pc) == BASE_SYMBOL)
    add_reloc(relocs, base, v, RELOC_ABS, 0, size_t(bits), offset);
  else
    report_general(GMSG_ILLEGAL_RELOC);
  return uint64_t(v);
}

int field_bits(uint32_t t) { return operand_bytes(t) * 8; }

// A mandatory 66, f2 or f3 of an SSE opcode precedes the REX byte.
bool has_mandatory_prefix(uint32_t opcode) {
  uint32_t top = opcode >> 16;
  return opcode > 0xffff && (top == 0x66 || top == 0xf2 || top == 0xf3);
}

}  // namespace

namespace {
void store_instruction(instruction *ip, section *sec, taddr pc, size_t n, uint8_t *out,
                       reloc_node **relocs);
data_block *write_instruction(instruction *ip, section *sec, taddr pc, size_t n);
}  // namespace

data_block *eval_instruction(instruction *ip, section *sec, taddr pc) {
  if (cpu_debug & DEBUG_INSTRUCTION) {
    printf("eval_instruction():\n");
    print_instruction(ip, &pc);
  }
  int size = ip->encoding.built ? ip->encoding.last_size : build_instruction(ip, sec, pc, 1);
  if (cpu_debug & DEBUG_SIZES) putchar('\n');
  return write_instruction(ip, sec, pc, size_t(size));
}

namespace {

// The n bytes of a built instruction into out, its relocations onto *relocs.
void store_instruction(instruction *ip, section *sec, taddr pc, size_t n, uint8_t *out,
                       reloc_node **relocs) {
  instruction_encoding *enc = &ip->encoding;
  uint32_t mod = modifiers(ip);
  uint8_t *p = out;

  if (enc->prefix_count)
    for (int slot = 0; slot < PREFIX_SLOT_REX; slot++)
      if (enc->prefix[slot]) *p++ = enc->prefix[slot];
  uint32_t opcode = enc->opcode;
  uint8_t rex = enc->prefix[PREFIX_SLOT_REX];
  if (rex && has_mandatory_prefix(opcode)) {
    *p++ = uint8_t(opcode >> 16);
    *p++ = rex;
    opcode &= 0xffff;
    *p++ = uint8_t(opcode >> 8);
    *p++ = uint8_t(opcode);
  } else {
    if (rex) *p++ = rex;
    if (opcode > 0xffff) *p++ = uint8_t(opcode >> 16);
    if (opcode > 0xff) *p++ = uint8_t(opcode >> 8);
    *p++ = uint8_t(opcode);
  }
  if (enc->flags & ENC_MODRM) *p++ = uint8_t(enc->mod << 6 | (enc->reg & 7) << 3 | (enc->rm & 7));
  if (enc->flags & ENC_SIB)
    *p++ = uint8_t(enc->scale << 6 | (enc->index & 7) << 3 | (enc->base & 7));

  for (int k = 0; k < MAX_OPERANDS && ip->operands[k]; k++) {
    operand *op = ip->operands[k];
    if (!(op->type & DISPLACEMENT_TYPES) || (op->type & IMMEDIATE_TYPES)) continue;
    int bits = field_bits(op->type & DISPLACEMENT_TYPES);
    size_t offset = size_t(p - out);
    uint64_t v = displacement_value(ip, op, sec, pc, bits, offset, n, relocs);
    p = store_sized_value(p, v, bits);
  }
  int order[MAX_OPERANDS];
  for (int k = 0; k < MAX_OPERANDS; k++) order[k] = k;
  if (mod & MOD_JUMP_FAR) {
    order[0] = 1;
    order[1] = 0;
  }
  for (int j = 0; j < MAX_OPERANDS; j++) {
    operand *op = ip->operands[order[j]];
    if (!op || !(op->type & IMMEDIATE_TYPES)) continue;
    int bits = field_bits(op->type & IMMEDIATE_TYPES);
    size_t offset = size_t(p - out);
    p = store_sized_value(p, immediate_value(op, sec, pc, bits, offset, relocs), bits);
  }
  if (mod & MOD_EXT_BYTE) *p++ = uint8_t(row_of(ip).ext.extension_opcode);
  if (p != out + n) internal_error(4, "cpus/x86/encode");
}

data_block *write_instruction(instruction *ip, section *sec, taddr pc, size_t n) {
  data_block *db = new_inline_data_block(n);
  store_instruction(ip, sec, pc, n, db->data, &db->relocs);
  return db;
}

}  // namespace
