// x86 backend: what row selection and suffixes (select.cpp), sizing
// (size.cpp) and encoding (encode.cpp) share: the row and suffix helpers,
// the constants of the build, and the sizing steps the encoder runs.
#pragma once
#include <cstdint>

#include "x86.h"

// Set when a sizing passes a message that only the final encoding prints:
// such an instruction waits for the final pass, where the message belongs.
// Cleared by instruction_size before it builds and read right after.
extern bool final_message_pending;

// Whether a step reports its message now (the final build); a sizing notes
// the message for the final pass instead.
inline bool reports_now(int final) {
  if (!final) final_message_pending = true;
  return final != 0;
}

// The REX byte sits in the slot after the segment override, so that it is
// written last of all prefixes and counted by prefix_count.
constexpr int PREFIX_SLOT_REX = 5;

constexpr uint32_t JUMP_ROWS = MOD_JUMP | MOD_JUMP_NEAR | MOD_JUMP_BYTE;
constexpr uint32_t FIXED_SIZE = MOD_SIZE16 | MOD_SIZE32 | MOD_SIZE64;
constexpr uint32_t IMM_PAIR_BITS = Imm8 | Imm8S | Imm16 | Imm32 | Imm32S;
constexpr int NO_SEGMENT = -1;
constexpr int SEG_DS = 3;
constexpr int SEG_SS = 2;

inline char suffix_texts[4][2] = {"b", "w", "l", "q"};

inline const mnemonic &row_of(const instruction *ip) { return mnemonic_table[ip->code]; }
inline uint32_t modifiers(const instruction *ip) { return row_of(ip).ext.opcode_modifier; }

constexpr int lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

inline int suffix_letter(const instruction *ip) {
  const char *q = ip->qualifiers[0];
  return q && *q ? lower(static_cast<unsigned char>(*q)) : 0;
}

inline void set_suffix(instruction *ip, int c) {
  int i = c == 'b' ? 0 : c == 'w' ? 1 : c == 'l' ? 2 : 3;
  ip->qualifiers[0] = suffix_texts[i];
}

inline int mode_bits(int mode) {
  return mode == CODE_MODE_16 ? 16 : mode == CODE_MODE_64 ? 64 : 32;
}

inline int operand_count(const instruction *ip) {
  int n = 0;
  while (n < MAX_OPERANDS && ip->operands[n]) n++;
  return n;
}

inline bool is_register(const operand *op) { return op && (op->flags & OPF_REGISTER) && op->base; }

// Width of a general register's class, 0 for any other register.
inline int register_bits(uint32_t type) {
  if (type & Reg8) return 8;
  if (type & Reg16) return 16;
  if (type & Reg32) return 32;
  if (type & Reg64) return 64;
  return 0;
}

inline int size_letter(int bits) {
  return bits == 8 ? 'b' : bits == 16 ? 'w' : bits == 32 ? 'l' : bits == 64 ? 'q' : 0;
}

// The general register of a class and number among the table's rows that
// exist in every mode (the suffix replacements of check_suffix).
inline register_symbol *general_register(uint32_t cls, uint32_t number) {
  for (register_symbol *r = register_table; r->name; r++)
    if ((r->type & cls) && !(r->type & (CtrlReg | DebugReg | TestReg)) && !r->flags &&
        r->number == number)
      return r;
  return nullptr;
}

// movsx and movzx name the source's size with their suffix; the
// destination register gives the operand size.
constexpr bool row_source_sized(const mnemonic &row) {
  // "movsx" or "movzx", tested by hand: every sizing asks.
  const char *n = row.name;
  return n[0] == 'm' && n[1] == 'o' && n[2] == 'v' && (n[3] == 's' || n[3] == 'z') && n[4] == 'x' &&
         n[5] == '\0';
}

// Rows whose mnemonic already fixes the source (movsbw, movzwl, movslq ...):
// the destination register gives the operand size.
constexpr bool row_destination_sized(const mnemonic &row) {
  uint32_t mod = row.ext.opcode_modifier;
  if (row_source_sized(row)) return true;
  if ((mod & MOD_NO_SUFFIX) != MOD_NO_SUFFIX || (mod & (MOD_ANY_SIZE | FIXED_SIZE))) return false;
  if (!(mod & MOD_MODRM)) return false;
  uint32_t last = row.operand_type[1];
  return last == Reg16 || last == Reg32 || last == Reg64;
}

// Rows whose operand size in 64-bit code is 64 without REX.W.
constexpr bool row_default_64(const mnemonic &row) {
  uint32_t mod = row.ext.opcode_modifier;
  if (mod & (MOD_NO_REX64 | JUMP_ROWS)) return true;
  // The descriptor-table and selector instructions ignore the operand size.
  uint32_t op = row.ext.opcode, digit = row.ext.extension_opcode;
  if (op == 0x0f00 || (op == 0x0f01 && digit <= 3)) return true;
  return (mod & MOD_DEFAULT_SIZE) && (row.ext.opcode == 0xc8 || row.ext.opcode == 0xc9);
}

// The three tests above of every row, made with the table (cpu.cpp): each
// build asks them.
constexpr uint8_t ROW_SOURCE_SIZED = 1, ROW_DESTINATION_SIZED = 2, ROW_DEFAULT_64 = 4;
struct row_trait_table {
  uint8_t traits[1021];
};
extern const row_trait_table row_traits;
inline uint8_t traits_of(const mnemonic &row) { return row_traits.traits[&row - mnemonic_table]; }
inline bool source_sized(const mnemonic &row) { return traits_of(row) & ROW_SOURCE_SIZED; }
inline bool destination_sized(const mnemonic &row) { return traits_of(row) & ROW_DESTINATION_SIZED; }
inline bool default_64(const mnemonic &row) { return traits_of(row) & ROW_DEFAULT_64; }

inline bool row_available(const mnemonic &row, int mode) {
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

// The low six bits of the opcodes above, one bit each: most rows of 64-bit
// code are passed by this one test instead of a walk of the table.
constexpr uint64_t refused_size_opcode_bits = [] {
  uint64_t bits = 0;
  for (const refused_size_row &r : refused_sizes_64) bits |= uint64_t(1) << (r.opcode & 63);
  return bits;
}();

inline bool forbids_suffix(const mnemonic &row, int c, int mode) {
  if (row.ext.opcode_modifier & suffix_bit(c)) return true;
  if (mode != CODE_MODE_64 || !c || (row.ext.opcode_modifier & MOD_EXT_BYTE)) return false;
  if (!((refused_size_opcode_bits >> (row.ext.opcode & 63)) & 1)) return false;
  for (const refused_size_row &r : refused_sizes_64)
    if (r.opcode == row.ext.opcode && r.digit == row.ext.extension_opcode &&
        strchr(r.suffixes, c))
      return true;
  return false;
}

inline void trace_types(uint32_t t) { print_operand_types(t, '|'); }

// Sizing steps of one operand (size.cpp), run by every build.
void size_immediate(instruction *ip, operand *op, section *sec, taddr pc, int final);
void size_displacement(instruction *ip, operand *op, section *sec, taddr pc, int final);
void size_jump(instruction *ip, operand *op, section *sec, taddr pc, int final);
// The field type size_jump gives the operand, and the opcode it makes of
// *opcode; the reports are size_jump's.
uint32_t jump_field(const instruction *ip, const operand *op, section *sec, taddr pc, int final,
                    uint32_t *opcode);
void size_scale(operand *op, section *sec, taddr pc, int final);
// size_scale of an operand, with the common case of no scale inline.
inline void size_scale_of(operand *op, section *sec, taddr pc, int final) {
  if (op->scale)
    size_scale(op, sec, pc, final);
  else
    op->scale_code = 0;
}
// Address width of a memory operand: its registers', else the code mode's.
inline int address_bits(const operand *op, int mode) {
  const register_symbol *r = op->base ? op->base : op->index;
  if (!r || (op->flags & OPF_REGISTER)) return mode_bits(mode);
  if (r->type == BaseIndex) return 64;  // %rip
  int bits = register_bits(r->type);
  return bits ? bits : mode_bits(mode);
}
// Bytes of an operand's immediate or displacement field, of an opcode.
// Inline: every sizing adds them up for every operand.
inline int operand_bytes(uint32_t t) {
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
inline int opcode_bytes(uint32_t opcode) { return opcode > 0xffff ? 3 : opcode > 0xff ? 2 : 1; }
// A jump or call whose only operand is a target without registers, segment
// or suffix: of all build steps only the sizing of its displacement touches
// it (no prefix, ModRM or REX). Jumps are sized again in every pass, and
// such a jump is sized and built by that step alone.
constexpr uint32_t PLAIN_JUMP_MODIFIERS = MOD_JUMP | MOD_JUMP_NEAR | MOD_DEFAULT_SIZE | MOD_NO_SUFFIX;
inline bool is_plain_jump(const instruction *ip) {
  uint32_t mod = modifiers(ip);
  if (!(mod & (MOD_JUMP | MOD_JUMP_NEAR)) || (mod & ~PLAIN_JUMP_MODIFIERS)) return false;
  const operand *op = ip->operands[0];
  static_assert(MAX_OPERANDS == 3, "a plain jump has one operand of three");
  if (!op || ip->operands[1] || ip->operands[2] || suffix_letter(ip)) return false;
  if (!op->value || op->flags || op->base || op->index || op->segment || op->scale) return false;
  return !(op->type & IMMEDIATE_TYPES) && (op->type & DISPLACEMENT_TYPES);
}
// is_plain_jump as choose_row found it for the row it chose.
inline bool plain_jump(const instruction *ip) { return ip->encoding.plain_jump != 0; }
// The -cpudebug trace of a sizing.
void print_size(const instruction *ip, taddr pc, int size);
