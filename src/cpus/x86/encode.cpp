// x86 backend: encoding: prefixes, ModRM, SIB and REX of a build, and the
// bytes and relocations eval_instruction writes.
#include <cstdint>
#include <cstring>

#include "reloc.h"
#include "ruvo.h"
#include "parse.h"
#include "symbol.h"
#include "build.h"

// Prefixes of one group exclude each other, so a byte's group is also its slot in the encoding
// record. A byte that belongs to no group gives -1. REX is not looked up here: make_rex fills that
// slot itself.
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

namespace {

// 1 when the slot was empty; a filled slot takes the new byte.
int add_prefix(instruction_encoding *enc, uint8_t p) {
  // Replacing a byte leaves prefix_count alone, so the count stays equal to the number of filled
  // slots. The size sum adds prefix_count while store_instruction writes the filled slots, and
  // both must agree.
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

// Registers that went into the ModRM reg and r/m fields, the SIB index and
// base, or the opcode: their REX bits.
struct rex_registers {
  // A pointer stays null when its field holds no register. reg supplies REX.R, index supplies
  // REX.X, and rm and base share REX.B; a register placed in the opcode is noted as rm.
  const register_symbol *reg, *rm, *index, *base;
};

void add_size_prefix(instruction *ip, uint8_t p, bool *filled, int final) {
  // The flag behind filled is only set here, never cleared, so the caller has to start it at
  // false.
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
  // Rows with MOD_PREFIX get no size bit, size prefix or REX.W, whatever suffix was written.
  if (mod & MOD_PREFIX) return 0;
  if ((cpu_debug & DEBUG_SUFFIX) && c != 'b')
    printf("%s(%c%c): process_suffix(%dbit): %c\n", row.name, (mod & MOD_SIZE_BIT) ? 'W' : ' ',
           (mod & MOD_REG_IN_OPCODE) ? 'S' : ' ', mode_bits(mode), c ? c : ' ');
  // Byte size is the opcode's base form and needs nothing more. The exception is a row sized by
  // its destination: with movzbl the suffix describes the source, and the register written to may
  // still call for a prefix or REX.W.
  if (c == 'b' && !destination_sized(row)) return 0;
  // The size bit is bit 0 in ordinary opcodes, 88 becoming 89. Where the low three bits hold a
  // register it is bit 3, so b0 becomes b8.
  if ((mod & MOD_SIZE_BIT) && c != 'b') enc->opcode |= (mod & MOD_REG_IN_OPCODE) ? 8 : 1;

  bool filled = false;
  int rex_w = 0;
  if (mod & MOD_JUMP_BYTE) {
    // jcxz, jecxz and loop count in cx, ecx or rcx: the address size.
    int bits = (mod & MOD_SIZE16) ? 16 : (mod & MOD_SIZE32) ? 32 : (mod & MOD_SIZE64) ? 64
               : c == 'w' ? 16 : c == 'l' ? 32 : c == 'q' ? 64 : 0;
    // This row carries the address-size byte as the upper byte of its opcode; adding the prefix as
    // well would write it twice.
    bool already = (enc->opcode >> 8) == addr16_opcode;  // the 64-bit jecxz row
    if (bits && bits != mode_bits(mode) && !already && !(bits == 64 && mode == CODE_MODE_64))
      add_size_prefix(ip, addr16_opcode, &filled, final);
  } else {
    // Zero means that no operand size was found, so neither a prefix nor REX.W follows. The size
    // comes from the row if it is fixed there, else from the destination register or the suffix.
    int bits = 0;
    if (mod & FIXED_SIZE)
      bits = (mod & MOD_SIZE16) ? 16 : (mod & MOD_SIZE32) ? 32 : 64;
    else if (destination_sized(row)) {
      // Operands are in source, destination order, so slot 1 is the destination. For movzbw
      // %al,%cx the 16 bits come from %cx, not from the suffix.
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
      // The top byte tells these rows apart: f20f2a is a conversion, while 0f6e and 660f6e are
      // movd. f30f7e matches neither test and so never gets REX.W in this step.
      bool cvt = (top == 0xf2 || top == 0xf3) && (low == 0x2a || low == 0x2c || low == 0x2d);
      bool movd = (top == 0 || top == 0x66) && ((op & 0xffff) == 0x0f6e || (op & 0xffff) == 0x0f7e);
      // A 64-bit general register asks for the wide form even when no q suffix was written.
      bool gpr64 = false;
      for (int i = 0; i < operand_count(ip); i++)
        if (is_register(ip->operands[i]) && (ip->operands[i]->base->type & Reg64)) gpr64 = true;
      if ((cvt || movd || op == 0x0fc3) && (c == 'q' || gpr64)) bits = 64;
    }
    // The prefix switches to the size that is not the mode's default. A 16-bit operand needs it in
    // 32- and 64-bit code, and a 32-bit operand needs it in 16-bit code only. In 64-bit code 32
    // bits is the default, and 64 bits is asked for with REX.W instead.
    if (mode != CODE_MODE_16 && bits == 16) add_size_prefix(ip, data16_opcode, &filled, final);
    if (mode == CODE_MODE_16 && bits == 32) add_size_prefix(ip, data16_opcode, &filled, final);
    if (mode == CODE_MODE_64 && bits == 64 && !default_64(row)) rex_w = 1;
  }
  // Exclusive-or serves both directions of the x87 size bit: d9 becomes dd for a real operand, and
  // df becomes db for an integer one.
  if (c == 'l' && (mod & MOD_FLOAT_SIZE) && !filled) enc->opcode ^= 4;
  return rex_w;
}

// ModRM and SIB fields of the instruction; the default segment.
void make_modrm(instruction *ip, int final, int *default_segment, rex_registers *rex) {
  // The way the fields are filled depends on the count of register and memory operands. With two
  // registers the row decides their places; otherwise memory fills mod and r/m, and the reg field
  // takes the register or the row's digit. Registers used are noted in *rex for make_rex, and
  // build_instruction compares *default_segment with any override.
  const mnemonic &row = row_of(ip);
  instruction_encoding *enc = &ip->encoding;
  int mode = instruction_code_mode(ip);
  // The register and memory operands, and the first of each.
  int regs = 0, mems = 0;
  operand *m = nullptr;
  const operand *r = nullptr;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    operand *op = ip->operands[i];
    if (!op) continue;
    // The register test comes first, so an operand whose type still has bits of both kinds counts
    // as a register. Immediates count as neither.
    if (op->type & MODRM_REGISTER_TYPES) {
      if (!regs++) r = op;
    } else if (op->type & MEMORY_TYPES) {
      if (!mems++) m = op;
    }
  }
  enc->flags |= ENC_MODRM;
  if (final && (cpu_debug & DEBUG_MODRM))
    printf("make_modrm(): %s: %d reg operands, %d mem operands\n", row.name, regs, mems);

  if (regs == 2) {
    enc->mod = 3;
    // A leading immediate or other operand is skipped, as in the three-operand imul. The two
    // registers must then be neighbours.
    int i = (ip->operands[0]->type & MODRM_REGISTER_TYPES) ? 0 : 1;
    const operand *a = ip->operands[i], *b = ip->operands[i + 1];
    if (!a || !b) internal_error(2, "cpus/x86/encode");
    // The row decides, not the operands given: the slot that could also hold memory belongs in
    // r/m. For mov %eax,%ebx with opcode 89 that is slot 1, so reg is 0, r/m is 3 and the ModRM
    // byte is c3.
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
      // The displacement bits are split off so that the branches can force a width while the
      // remaining type bits are kept.
      uint32_t disp = m->type & DISPLACEMENT_TYPES;
      uint32_t keep = m->type & ~DISPLACEMENT_TYPES;
      bool a16 = enc->prefix[PREFIX_SLOT_ADDRESS] != 0;
      if (!m->base) {
        enc->mod = 0;
        if (final && !m->value) m->value = num_leaf(0);
        // Without a base, SIB base 5 under mod 0 means a 32-bit displacement and no base register,
        // so the field exists even when none was written. (,%ecx,4) has scale 2, index 1 and base
        // 5, which makes the SIB byte 8d.
        if (m->index) {
          enc->rm = 4;
          enc->base = 5;
          enc->index = uint8_t(m->index->number);
          enc->scale = uint8_t(m->scale_code);
          rex->index = m->index;
          m->type = keep | (mode == CODE_MODE_64 ? Disp32S : Disp32);
          enc->flags |= ENC_SIB;
        } else if ((mode == CODE_MODE_16 && !a16) || (mode == CODE_MODE_32 && a16)) {
          // In 16-bit addressing, r/m 6 under mod 0 is a bare 16-bit address.
          enc->rm = 6;
          m->type = keep | Disp16;
        } else if (mode == CODE_MODE_64 && !a16) {
          // In 64-bit code r/m 5 under mod 0 means an address relative to %rip. An absolute
          // address therefore goes through a SIB byte with neither index nor base, which is 25.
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
        // A base whose type is BaseIndex and nothing else is treated as %rip. The displacement is
        // then 32 bits wide even if none was written, and the flag makes displacement_value count
        // from the instruction's end.
        enc->rm = 5;
        enc->mod = 0;
        m->flags |= OPF_RIP_RELATIVE;
        m->type = keep | Disp32S;
        if (final && !m->value) m->value = num_leaf(0);
        *default_segment = SEG_DS;
      } else if (m->base->type & Reg16) {
        // 16-bit addressing has only eight fixed register combinations. Base 3 is %bx: with index
        // %si or %di, 6 or 7, r/m becomes 0 or 1, and alone it is 7. Base 5 is %bp: r/m is 2 or 3
        // with an index. %si and %di alone give 4 and 5.
        uint32_t n = m->base->number;
        *default_segment = SEG_DS;
        if (n == 3) {
          enc->rm = m->index ? uint8_t(m->index->number - 6) : 7;
        } else if (n == 5) {
          if (m->index) {
            enc->rm = uint8_t(m->index->number - 4);
          } else {
            // Under mod 0 this r/m value would mean a bare address, so (%bp) is written with an
            // 8-bit displacement of zero.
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
        // The type is read again here because the %bp case may just have added Disp8. An 8-bit
        // displacement gives mod 1, a wider one mod 2, none mod 0.
        uint32_t t = m->type;
        enc->mod = (t & Disp8) ? 1 : (t & (Disp16 | Disp32 | Disp32S)) ? 2 : 0;
      } else {
        // 64-bit addressing has only 8-bit and sign-extended 32-bit displacements. The short form
        // stays possible if it was, and any other width becomes Disp32S.
        if (mode == CODE_MODE_64 && disp) m->type = keep | ((disp & Disp8) ? Disp8 | Disp32S : Disp32S);
        uint32_t n = m->base->number;
        rex->base = m->base;
        enc->rm = uint8_t(n);
        enc->base = uint8_t(n);
        // Base 5 under mod 0 means that there is no base, so (%ebp) needs a zero byte as
        // displacement: mod 1, r/m 5, and the byte 00 after it.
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
        // Index 4 stands for no index. r/m 4 announces a SIB byte, so a base numbered 4 can only
        // be named inside one: (%esp) takes the SIB byte 24. Other bases do without.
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
      // The extension is a digit for the reg field unless MOD_EXT_BYTE is set; then it is a whole
      // byte that store_instruction writes at the end.
      if (row.ext.extension_opcode != NO_EXTENSION && !(row.ext.opcode_modifier & MOD_EXT_BYTE))
        enc->reg = uint8_t(row.ext.extension_opcode);
    } else {
      // The digit occupies the reg field, so the single register moves to r/m. negl %ecx, f7 with
      // digit 3, gets mod 3, reg 3 and r/m 1, which is d9.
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
  // The first memory operand that has a base or index decides for the whole instruction, since one
  // prefix covers all its addresses. A bare displacement is passed over because it has no register
  // to give a width.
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
  // W is 8, R is 4, X is 2 and B is 1. Storing %r8 at (%rax) with 64-bit size sets W and R, so the
  // prefix is 4c.
  uint8_t rex = uint8_t(rex_w ? 8 : 0);
  if (rr.reg && (rr.reg->flags & REG_REX_BIT)) rex |= 4;
  if (rr.index && (rr.index->flags & REG_REX_BIT)) rex |= 2;
  if ((rr.rm && (rr.rm->flags & REG_REX_BIT)) || (rr.base && (rr.base->flags & REG_REX_BIT)))
    rex |= 1;
  // REX may be needed with all four bits clear: a bare 40 is what turns byte registers 4 to 7 from
  // %ah..%bh into %spl..%dil.
  bool needed = rex != 0;
  const register_symbol *high = nullptr;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    const operand *op = ip->operands[i];
    if (!is_register(op)) continue;
    const register_symbol *r = op->base;
    if (r->flags & REG_NEEDS_REX) needed = true;
    // %ah, %ch, %dh and %bh are the byte registers numbered from 4 up that carry no flags; their
    // numbers are shared with %spl..%dil, which REG_NEEDS_REX marks.
    if ((r->type & Reg8) && !r->flags && r->number >= 4) high = r;
  }
  if (!needed) return;
  if (high && reports_now(final)) report_general(GMSG_ILLEGAL_OPERANDS);
  instruction_encoding *enc = &ip->encoding;
  // The slot is counted once only, as in add_prefix, because the size is summed from prefix_count.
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

}  // namespace

// Returns the instruction's length in bytes and leaves in the record all that store_instruction
// needs. Operand types are narrowed first, because the size step, ModRM and the final sum read
// them; REX comes last because it needs the registers chosen before it. final is 1 for the build
// whose bytes are written, and sizing passes 0.
int build_instruction(instruction *ip, section *sec, taddr pc, int final) {
  instruction_encoding *enc = &ip->encoding;
  // Every build starts from the row: the final pass and a later size check
  // then see the same prefixes and opcode as every sizing did.
  enc->opcode = row_of(ip).ext.opcode;
  // Prefixes are only ever added during a build, so leftovers of an earlier one would be counted
  // and written again.
  memset(enc->prefix, 0, sizeof enc->prefix);
  enc->prefix_count = 0;
  // Only the two flags that belong to one build are cleared. The chosen row and the settled state
  // have to outlive it.
  enc->flags &= uint8_t(~(ENC_MODRM | ENC_SIB));
  enc->mod = enc->reg = enc->rm = enc->scale = enc->index = enc->base = 0;
  // A plain jump is just opcode and target, so the prefix, ModRM and REX steps are left out. With
  // tracing on it takes the long way, where the trace output is printed.
  if (!cpu_debug && plain_jump(ip)) {
    operand *op = ip->operands[0];
    size_jump(ip, op, sec, pc, final);
    op->scale_code = 0;
    uint32_t t = op->type;
    // The field is operand 0's: bit 3 for an immediate, bit 0 for a displacement.
    enc->fields = uint8_t((t & IMMEDIATE_TYPES) ? 8 : (t & DISPLACEMENT_TYPES) ? 1 : 0);
    return opcode_bytes(enc->opcode) + operand_bytes(t);
  }

  // Noted on the way for the steps below: whether any operand has a
  // segment override, and the first memory operand with registers (which
  // decide the address size).
  bool overrides = false;
  const operand *addressed = nullptr;
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    if (op->segment) overrides = true;
    if (!addressed && !(op->flags & OPF_REGISTER) && (op->base || op->index)) addressed = op;
    uint32_t mod = modifiers(ip);
    if (op->type & IMMEDIATE_TYPES) size_immediate(ip, op, sec, pc, final);
    if (op->type & DISPLACEMENT_TYPES) {
      if (mod & JUMP_ROWS)
        size_jump(ip, op, sec, pc, final);
      else
        size_displacement(ip, op, sec, pc, final);
    }
    size_scale_of(op, sec, pc, final);
  }

  const mnemonic &row = row_of(ip);
  uint32_t mod = row.ext.opcode_modifier;
  // The operands of a string instruction only name its segments and size:
  // their addresses are implicit.
  if (mod & MOD_STRING)
    for (int k = 0; k < MAX_OPERANDS; k++)
      if (ip->operands[k] && !is_register(ip->operands[k]))
        ip->operands[k]->type &= ~DISPLACEMENT_TYPES;
  // The row's size bit has to be in the working opcode before a register or segment number is
  // merged into it. REX.W is only remembered here and used by make_rex at the end.
  int rex_w = process_suffix(ip, final);

  if ((mod & MOD_DUP_REGISTER) && ip->operands[0]) {
    // The register is repeated in the next slot, so imul $5,%eax becomes the three-operand form
    // with %eax as source and destination. Both slots then point to one operand record. Building
    // again finds the same register and repeats the same copy.
    int i = (ip->operands[0]->type & GENERAL_REGISTER_TYPES) ? 0 : 1;
    if (i + 1 < MAX_OPERANDS) ip->operands[i + 1] = ip->operands[i];
  }

  rex_registers rr{};
  int default_segment = NO_SEGMENT;
  if ((mod & MOD_REG_IN_OPCODE) && ip->operands[0]) {
    const operand *r = (ip->operands[0]->type & (GENERAL_REGISTER_TYPES | FloatReg))
                           ? ip->operands[0] : ip->operands[1];
    if (!is_register(r)) internal_error(3, "cpus/x86/encode");
    // The register number goes into the low opcode bits: push %ebx turns 50 into 53. REX.B extends
    // this number, hence its place in rr.rm.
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
      // 07 with segment 1 merged in would be 0f, the byte that introduces two-byte opcodes, so
      // popping %cs cannot be encoded.
      if (row.ext.opcode == pop_segment_opcode && s->base->number == 1 && reports_now(final)) {
        report_cpu(CMSG_CANNOT_POP, s->base->name);
        default_segment = -2;  // no override step
      } else {
        // Bits 3 and up of the opcode hold the segment number: push %ds turns 06 into 1e.
        enc->opcode |= s->base->number << 3;
      }
    }
  } else if (row.ext.opcode == mov_moffs_opcode || (mod & MOD_STRING)) {
    // These forms have no ModRM byte but still address memory through %ds, so an explicit %ds
    // override adds no prefix.
    default_segment = SEG_DS;
  }
  // A doubled register may have replaced an operand.
  if (mod & MOD_DUP_REGISTER)
    derive_address_size(ip);
  else if (addressed) {
    int mode = instruction_code_mode(ip);
    // Adding this after ModRM does no harm to the byte order, because prefixes are written by slot
    // and not in the order they were added.
    if (address_bits(addressed, mode) != mode_bits(mode)) add_prefix(enc, addr16_opcode);
  }
  if (mod & MOD_FWAIT) add_prefix(enc, wait_opcode);

  if (default_segment != -2 && overrides) {
    for (int k = 0; k < MAX_OPERANDS; k++) {
      const operand *op = ip->operands[k];
      if (!op || !op->segment) continue;
      // A string destination is always es: its override never applies.
      if ((mod & MOD_STRING) && (row.operand_type[k] & EsSeg)) continue;
      int n = segment_number(op->segment);
      // An override that names the default segment costs no byte: %ss:(%ebp) gets no prefix, while
      // %ds:(%ebp) does.
      if (n == default_segment) continue;
      if (!add_prefix(enc, segment_prefix(n))) {
        if (!final) report_cpu(CMSG_SAME_PREFIX);
        break;
      }
    }
  }
  if (instruction_code_mode(ip) == CODE_MODE_64) make_rex(ip, rex_w, rr, final);

  // This sum must match what store_instruction writes byte for byte. prefix_count already includes
  // REX. For movl $5,8(%ebx) it is 1 for the opcode, 1 for ModRM, 1 for the displacement and 4 for
  // the immediate, 7 in all.
  int size = opcode_bytes(enc->opcode) + enc->prefix_count;
  if (enc->flags & ENC_MODRM) size++;
  if (enc->flags & ENC_SIB) size++;
  if (mod & MOD_EXT_BYTE) size++;
  unsigned fields = 0;
  // The loop ends at the first empty slot, so operands have to fill the slots from 0 without gaps.
  // In the movl example above, operand 0 sets bit 3 and operand 1 sets bit 1, giving fields the
  // value 0a.
  for (int k = 0; k < MAX_OPERANDS && ip->operands[k]; k++) {
    uint32_t t = ip->operands[k]->type;
    size += operand_bytes(t);
    if (t & IMMEDIATE_TYPES)
      fields |= 8u << k;
    else if (t & DISPLACEMENT_TYPES)
      fields |= 1u << k;
  }
  enc->fields = uint8_t(fields);
  if (cpu_debug & DEBUG_SIZES) print_size(ip, pc, size);
  return size;
}

void prepare_encoding(instruction_encoding *enc) {
  *enc = instruction_encoding{};
  // The mode is recorded after the record is cleared, since clearing would wipe it.
  enc->last_size = -1;
  record_code_mode(enc);
}

namespace {

// The value of a displacement field: constant, absolute relocation, or a
// distance from the end of the instruction.
uint64_t displacement_value(instruction *ip, operand *op, section *sec, taddr pc, int bits,
                            size_t offset, size_t size, reloc_node **relocs) {
  if (!op->value) return 0;
  if (op->value->type == EXPR_NUM) return uint64_t(op->value->value);
  taddr v = 0;
  symbol *base = nullptr;
  base_kind kind = BASE_ILLEGAL;
  // A value that can be computed completely is stored as it is, without a relocation.
  if (compute_expr_or_base(op->value, &v, &kind, &base, sec, pc)) return uint64_t(v);
  if (kind != BASE_SYMBOL) {
    report_general(GMSG_ILLEGAL_RELOC);
    return uint64_t(v);
  }
  bool pcrel = (modifiers(ip) & JUMP_ROWS) || (op->flags & OPF_RIP_RELATIVE);
  if (!pcrel) {
    add_reloc(relocs, base, v, RELOC_ABS, 0, size_t(bits), offset);
    return uint64_t(v);
  }
  // The processor counts from the end of the instruction, but the relocation applies at the field,
  // so the bytes from the field to the end are subtracted. A 5-byte call with its field at offset
  // 1 gets an addend of -4.
  if (pcrel_needs_reloc(base, sec)) {
    taddr addend = taddr(uint64_t(v) - uint64_t(size - offset));
    add_reloc(relocs, base, addend, RELOC_PC, 0, size_t(bits), offset);
    return uint64_t(addend);
  }
  // No relocation is needed, so the distance is final: a target at 120 hex from a 2-byte jump at
  // 100 hex gives 1e.
  return uint64_t(v) - uint64_t(pc) - uint64_t(size);
}

uint64_t immediate_value(operand *op, section *sec, taddr pc, int bits, size_t offset,
                         reloc_node **relocs) {
  // Works like displacement_value, but an immediate is never relative to the instruction, so a
  // symbol always gets an absolute relocation. After an error the value is still returned, so the
  // field is filled and the length holds.
  if (!op->value) return 0;
  if (op->value->type == EXPR_NUM) return uint64_t(op->value->value);
  taddr v = 0;
  symbol *base = nullptr;
  base_kind kind = BASE_ILLEGAL;
  if (compute_expr_or_base(op->value, &v, &kind, &base, sec, pc)) return uint64_t(v);
  if (kind == BASE_SYMBOL)
    add_reloc(relocs, base, v, RELOC_ABS, 0, size_t(bits), offset);
  else
    report_general(GMSG_ILLEGAL_RELOC);
  return uint64_t(v);
}

int field_bits(uint32_t t) { return operand_bytes(t) * 8; }

// A mandatory 66, f2 or f3 of an SSE opcode precedes the REX byte.
bool has_mandatory_prefix(uint32_t opcode) {
  // Only three-byte opcodes can qualify. One that begins with 0f stays in one piece behind REX.
  uint32_t top = opcode >> 16;
  return opcode > 0xffff && (top == 0x66 || top == 0xf2 || top == 0xf3);
}

void store_instruction(instruction *ip, section *sec, taddr pc, size_t n, uint8_t *out,
                       reloc_node **relocs);
data_block *write_instruction(instruction *ip, section *sec, taddr pc, size_t n);
}  // namespace

data_block *eval_instruction(instruction *ip, section *sec, taddr pc) {
  if (cpu_debug & DEBUG_INSTRUCTION) {
    printf("eval_instruction():\n");
    print_instruction(ip, &pc);
  }
  // When the last sizing already left the final build in the record, its size is last_size and
  // nothing is built again.
  int size = ip->encoding.built ? ip->encoding.last_size : build_instruction(ip, sec, pc, 1);
  if (cpu_debug & DEBUG_SIZES) putchar('\n');
  return write_instruction(ip, sec, pc, size_t(size));
}

int store_settled_instruction(instruction *ip, section *sec, taddr pc, uint8_t *out) {
  // instruction_settled, inline: asked for every instruction.
  if (!(ip->encoding.flags & ENC_BYTES_FIXED) || cpu_debug) return 0;
  // Returning 0 above means that nothing was written and the caller must encode the instruction
  // another way. From here on the bytes go straight to out, which needs room for size bytes.
  int size = ip->encoding.built ? ip->encoding.last_size : build_instruction(ip, sec, pc, 1);
  // Settled bytes depend on no symbol: nothing is relocated.
  reloc_node *relocs = nullptr;
  store_instruction(ip, sec, pc, size_t(size), out, &relocs);
  // The caller gets no relocation list, so one created here would be lost without notice.
  if (relocs) internal_error(5, "cpus/x86/encode");
  return 1;
}

namespace {

// The n bytes of a built instruction into out, its relocations onto *relocs.
void store_instruction(instruction *ip, section *sec, taddr pc, size_t n, uint8_t *out,
                       reloc_node **relocs) {
  // Writes in the fixed x86 order: prefixes, REX, opcode, ModRM, SIB, displacement, immediate,
  // trailing opcode byte. It decides nothing itself and relies on the record and operand types
  // left by the last build.
  instruction_encoding *enc = &ip->encoding;
  uint32_t mod = modifiers(ip);
  uint8_t *p = out;

  if (enc->prefix_count)
    for (int slot = 0; slot < PREFIX_SLOT_REX; slot++)
      if (enc->prefix[slot]) *p++ = enc->prefix[slot];
  uint32_t opcode = enc->opcode;
  uint8_t rex = enc->prefix[PREFIX_SLOT_REX];
  // REX has to stand directly before the opcode proper, or the processor ignores it. With REX.W,
  // f20f2a is therefore written as f2 48 0f 2a.
  if (rex && has_mandatory_prefix(opcode)) {
    *p++ = uint8_t(opcode >> 16);
    *p++ = rex;
    opcode &= 0xffff;
    *p++ = uint8_t(opcode >> 8);
    *p++ = uint8_t(opcode);
  } else {
    if (rex) *p++ = rex;
    // Leading zero bytes of the opcode are not written.
    if (opcode > 0xffff) *p++ = uint8_t(opcode >> 16);
    if (opcode > 0xff) *p++ = uint8_t(opcode >> 8);
    *p++ = uint8_t(opcode);
  }
  // Three bits fit in each register field; the fourth bit of a register travels in REX.
  if (enc->flags & ENC_MODRM) *p++ = uint8_t(enc->mod << 6 | (enc->reg & 7) << 3 | (enc->rm & 7));
  if (enc->flags & ENC_SIB)
    *p++ = uint8_t(enc->scale << 6 | (enc->index & 7) << 3 | (enc->base & 7));

  // The fields build_instruction found: displacements, then immediates (a
  // far jump's offset, its second operand, before its segment).
  unsigned fields = enc->fields;
  // Each round takes the lowest set bit and clears it, so the fields follow in operand order.
  for (unsigned m = fields & 7; m; m &= m - 1) {
    operand *op = ip->operands[__builtin_ctz(m)];
    int bits = field_bits(op->type & DISPLACEMENT_TYPES);
    size_t offset = size_t(p - out);
    // The full length n is passed along because immediates may still follow the field. In cmpl
    // $1,x(%rip), 7 bytes long with the field at offset 2, the end lies 5 bytes past the start of
    // the field.
    uint64_t v = displacement_value(ip, op, sec, pc, bits, offset, n, relocs);
    p = store_sized_value(p, v, bits);
  }
  unsigned imm = fields >> 3;
  if (imm && (mod & MOD_JUMP_FAR)) {
    static constexpr int far_order[MAX_OPERANDS] = {1, 0, 2};
    for (int k : far_order) {
      if (!(imm & (1u << k))) continue;
      operand *op = ip->operands[k];
      int bits = field_bits(op->type & IMMEDIATE_TYPES);
      size_t offset = size_t(p - out);
      p = store_sized_value(p, immediate_value(op, sec, pc, bits, offset, relocs), bits);
    }
    // All immediates are written by now; clearing the mask keeps the general loop from writing
    // them twice.
    imm = 0;
  }
  for (; imm; imm &= imm - 1) {
    operand *op = ip->operands[__builtin_ctz(imm)];
    int bits = field_bits(op->type & IMMEDIATE_TYPES);
    size_t offset = size_t(p - out);
    p = store_sized_value(p, immediate_value(op, sec, pc, bits, offset, relocs), bits);
  }
  // This byte comes after every displacement and immediate, although it is part of the opcode.
  if (mod & MOD_EXT_BYTE) *p++ = uint8_t(row_of(ip).ext.extension_opcode);
  // A length that differs from the computed size would shift every address after this instruction,
  // so it stops here as an internal error.
  if (p != out + n) internal_error(4, "cpus/x86/encode");
}

data_block *write_instruction(instruction *ip, section *sec, taddr pc, size_t n) {
  // The block is created with exactly the n bytes the build computed, and the relocations are
  // gathered in the block itself.
  data_block *db = new_inline_data_block(n);
  store_instruction(ip, sec, pc, n, db->data, &db->relocs);
  return db;
}

}  // namespace
