// x86 backend: sizing: the size class of every immediate, displacement and
// jump target (instruction_size, which runs them through a build, is in
// select.cpp, beside the row choice it starts with).
#include <cstdint>
#include <cstring>

#include "reloc.h"
#include "ruvo.h"
#include "parse.h"
#include "symbol.h"
#include "build.h"

bool final_message_pending;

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

}  // namespace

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

namespace {

// Operand size of a near call: the w suffix, or 16-bit code without l.
bool near_jump_16(const instruction *ip) {
  int c = suffix_letter(ip);
  return c == 'w' || (instruction_code_mode(ip) == CODE_MODE_16 && c != 'l' && c != 'q');
}

}  // namespace

// The field type size_jump gives the operand, and the opcode it makes of
// *opcode; the reports are size_jump's.
uint32_t jump_field(const instruction *ip, const operand *op, section *sec, taddr pc, int final,
                    uint32_t *opcode) {
  uint32_t mod = modifiers(ip);
  const instruction_encoding *enc = &ip->encoding;
  taddr v = 0;
  bool local = false;
  int64_t d = 0;
  if (!op->value) return op->type;
  symbol *base = nullptr;
  base_kind kind = BASE_ILLEGAL;
  if (!compute_expr_or_base(op->value, &v, &kind, &base, sec, pc)) {
    if (kind != BASE_SYMBOL) {
      if (final) report_general(GMSG_ILLEGAL_RELOC);
      return op->type;
    }
    if (base->type == SYM_LAB && !(base->flags & WEAK) && base->section == sec) {
      local = true;
      d = int64_t(uint64_t(v) - uint64_t(pc) - uint64_t(int64_t(enc->last_size)));
    }
  }
  if (mod & MOD_JUMP_BYTE) {
    if (final && local && (d < -128 || d > 127)) report_cpu(CMSG_JUMP_RANGE, (long long)d);
    return Disp8;
  }
  bool word = near_jump_16(ip);
  uint32_t t;
  if (mod & MOD_JUMP) {
    if (local && enc->last_size >= 0 && d >= -128 && d <= 127 &&
        (enc->flags & (ENC_GREW | ENC_SHRANK)) != (ENC_GREW | ENC_SHRANK))
      return Disp8;
    t = word ? Disp16 : Disp32;
    if (*opcode == jmp_short_opcode)
      *opcode = 0xe9;
    else
      *opcode += 0xf10;
  } else {
    t = op->type & (word ? ~(Disp32 | Disp32S | Disp8 | Disp64) : ~(Disp16 | Disp8 | Disp64));
  }
  if (final && local) {
    bool out = word ? (d < -32768 || d > 32767) : (d < -2147483648LL || d > 2147483647LL);
    if (out) report_cpu(CMSG_JUMP_RANGE, (long long)d);
  }
  return t;
}

void size_jump(instruction *ip, operand *op, section *sec, taddr pc, int final) {
  uint32_t opcode = ip->encoding.opcode;
  op->type = jump_field(ip, op, sec, pc, final, &opcode);
  ip->encoding.opcode = opcode;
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

void print_size(const instruction *ip, taddr pc, int size) {
  printf("%08lx: (%u) %s", static_cast<unsigned long>(pc), unsigned(size), row_of(ip).name);
}

// A call to a target takes a field of one width at any distance, and so
// does an address relative to %rip; jumps relax, and other displacements and
// immediates shrink with their values. Under -cpudebug every sizing traces.
int instruction_size_final(const instruction *ip) {
  if (ip->code < 0 || cpu_debug) return 0;
  if (ip->encoding.flags & ENC_SIZE_FIXED) return 1;
  if (modifiers(ip) & JUMP_ROWS) return plain_jump(ip) && !(modifiers(ip) & MOD_JUMP);
  for (const operand *op : ip->operands) {
    if (!op) continue;
    if (op->scale && op->scale->type != EXPR_NUM) return 0;
    if (!op->value || op->value->type == EXPR_NUM) continue;
    bool rip = op->base && op->base->type == BaseIndex && !op->index && !(op->flags & OPF_REGISTER);
    if (!rip) return 0;
  }
  return 1;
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
