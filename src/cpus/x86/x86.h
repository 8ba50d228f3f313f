// x86 backend: what the operand parser, data definitions and set-up
// (cpu.cpp) share with row selection, sizing and encoding (select.cpp,
// size.cpp, encode.cpp).
#pragma once
#include <cstdint>

#include "cpu_interface.h"
#include "supp.h"

// Operand-type bits: what a row requires of an operand, what an operand's
// text gives, and a register's class in register_table.
constexpr uint32_t Reg8 = 0x1;
constexpr uint32_t Reg16 = 0x2;
constexpr uint32_t Reg32 = 0x4;
constexpr uint32_t Reg64 = 0x8;
constexpr uint32_t Imm8 = 0x10;
constexpr uint32_t Imm8S = 0x20;
constexpr uint32_t Imm16 = 0x40;
constexpr uint32_t Imm32 = 0x80;
constexpr uint32_t Imm32S = 0x100;
constexpr uint32_t Imm64 = 0x200;
constexpr uint32_t Imm1 = 0x400;
constexpr uint32_t Disp8 = 0x800;
constexpr uint32_t Disp16 = 0x1000;
constexpr uint32_t Disp32 = 0x2000;
constexpr uint32_t Disp32S = 0x4000;
constexpr uint32_t Disp64 = 0x8000;
constexpr uint32_t BaseIndex = 0x10000;
constexpr uint32_t ShiftCntReg = 0x20000;
constexpr uint32_t IOPortReg = 0x40000;
constexpr uint32_t CtrlReg = 0x80000;
constexpr uint32_t DebugReg = 0x100000;
constexpr uint32_t TestReg = 0x200000;
constexpr uint32_t Acc = 0x400000;
constexpr uint32_t SegReg2 = 0x800000;
constexpr uint32_t SegReg3 = 0x1000000;
constexpr uint32_t MMXReg = 0x2000000;
constexpr uint32_t XMMReg = 0x4000000;
constexpr uint32_t FloatReg = 0x8000000;
constexpr uint32_t FloatAcc = 0x10000000;
constexpr uint32_t EsSeg = 0x20000000;
constexpr uint32_t JmpAbs = 0x40000000;
constexpr uint32_t InvMem = 0x80000000;

// Groups of operand-type bits the matching, sizing and encoding steps test.
constexpr uint32_t MODRM_REGISTER_TYPES = 0x07b8000f;  // registers ModRM can hold
constexpr uint32_t MEMORY_TYPES = 0x80017800;          // Disp8..Disp32S, BaseIndex, InvMem
constexpr uint32_t ANY_REGISTER_TYPES = 0x1fb8000f;    // ModRM classes plus x87 registers
constexpr uint32_t GENERAL_REGISTER_TYPES = 0xf;       // Reg8..Reg64
constexpr uint32_t IMMEDIATE_TYPES = 0x3f0;            // Imm8..Imm64, not Imm1
constexpr uint32_t DISPLACEMENT_TYPES = 0xf800;        // Disp8..Disp64

// Trace names of the operand-type bits, bit 0 first.
extern const char *const operand_type_names[32];

// Opcode-modifier bits of a row (mnemonic_encoding::opcode_modifier).
constexpr uint32_t MOD_SIZE_BIT = 0x1;
constexpr uint32_t MOD_MODRM = 0x4;
constexpr uint32_t MOD_FLOAT_REVERSE = 0x8;
constexpr uint32_t MOD_REG_IN_OPCODE = 0x10;
constexpr uint32_t MOD_FLOAT_SIZE = 0x20;
constexpr uint32_t MOD_JUMP = 0x40;
constexpr uint32_t MOD_JUMP_NEAR = 0x80;
constexpr uint32_t MOD_JUMP_BYTE = 0x100;
constexpr uint32_t MOD_JUMP_FAR = 0x200;
constexpr uint32_t MOD_FLOAT_DIRECTION = 0x400;
constexpr uint32_t MOD_SEG2_IN_OPCODE = 0x800;
constexpr uint32_t MOD_SEG3_IN_OPCODE = 0x1000;
constexpr uint32_t MOD_SIZE16 = 0x2000;
constexpr uint32_t MOD_SIZE32 = 0x4000;
constexpr uint32_t MOD_SIZE64 = 0x8000;
constexpr uint32_t MOD_ANY_SIZE = 0x10000;
constexpr uint32_t MOD_DEFAULT_SIZE = 0x20000;
constexpr uint32_t MOD_NO_B = 0x40000;
constexpr uint32_t MOD_NO_W = 0x80000;
constexpr uint32_t MOD_NO_L = 0x100000;
constexpr uint32_t MOD_NO_S = 0x200000;
constexpr uint32_t MOD_NO_Q = 0x400000;
constexpr uint32_t MOD_NO_X = 0x800000;
constexpr uint32_t MOD_FWAIT = 0x1000000;
constexpr uint32_t MOD_STRING = 0x2000000;
constexpr uint32_t MOD_DUP_REGISTER = 0x4000000;
constexpr uint32_t MOD_PREFIX = 0x8000000;
constexpr uint32_t MOD_EXT_BYTE = 0x10000000;
constexpr uint32_t MOD_NO_REX64 = 0x20000000;
constexpr uint32_t MOD_REX64 = 0x40000000;
constexpr uint32_t MOD_TRANSLATE = 0x80000000;

// All six suffix bits: the row takes no suffix at all.
constexpr uint32_t MOD_NO_SUFFIX = 0x00fc0000;

// extension_opcode of a row that has neither a ModRM digit nor a final byte.
constexpr uint32_t NO_EXTENSION = 0xffff;

// The suffix bit of a suffix letter in either case; 0 for no suffix or an
// unknown letter.
constexpr uint32_t suffix_bit(int c) {
  switch (c | 0x20) {
    case 'b': return MOD_NO_B;
    case 'w': return MOD_NO_W;
    case 'l': return MOD_NO_L;
    case 's': return MOD_NO_S;
    case 'q': return MOD_NO_Q;
    case 'x': return MOD_NO_X;
    default: return 0;
  }
}

// Cpu bits of a row's cpu_mask and of cpu_selection.
constexpr uint32_t CPU_8086 = 0x1;
constexpr uint32_t CPU_186 = 0x2;
constexpr uint32_t CPU_286 = 0x4;
constexpr uint32_t CPU_386 = 0x8;
constexpr uint32_t CPU_486 = 0x10;
constexpr uint32_t CPU_586 = 0x20;
constexpr uint32_t CPU_686 = 0x40;
constexpr uint32_t CPU_P4 = 0x80;
constexpr uint32_t CPU_K6 = 0x100;
constexpr uint32_t CPU_ATHLON = 0x200;
constexpr uint32_t CPU_SLEDGEHAMMER = 0x400;
constexpr uint32_t CPU_MMX = 0x800;
constexpr uint32_t CPU_SSE = 0x1000;
constexpr uint32_t CPU_SSE2 = 0x2000;
constexpr uint32_t CPU_3DNOW = 0x4000;
constexpr uint32_t CPU_SSE3 = 0x8000;
constexpr uint32_t CPU_ONLY64 = 0x4000000;  // row exists only in a 64-bit selection
constexpr uint32_t CPU_NOT64 = 0x8000000;   // row does not exist in a 64-bit selection

// cpu_selection when no "-m" option chose a processor: bits 0 to 16.
constexpr uint32_t CPU_DEFAULT_SELECTION = 0x1ffff;

// One processor selection of the "-m" option: the text after "-m", the
// cpu_selection it sets, bytes_per_taddr it sets (0: unchanged), and whether
// the processor has the long nop (0f 1f) that code padding is made of.
struct cpu_selection_entry {
  const char *name;
  uint32_t selection;
  int taddr_bytes;
  int long_nops;
};
extern const cpu_selection_entry cpu_selection_table[];
extern const int cpu_selection_count;

// register_symbol flags.
constexpr uint32_t REG_REX_BIT = 1;    // register 8 to 15 of its class
constexpr uint32_t REG_NEEDS_REX = 2;  // byte register that exists only with REX

// The 168 static registers, ended by a row with a null name; setup enters
// the rows themselves into register_hash.
extern register_symbol register_table[];
constexpr int REGISTER_TABLE_ROWS = 168;

// The words that name a mnemonic: each name, and each name with a suffix
// letter after it where that is no name itself, found by the key of their
// first eight characters (lower case, the first in the lowest byte) and
// their length. Built with the table at compile time (cpu.cpp).
struct mnemonic_word {
  uint64_t key;
  uint16_t row;    // the name's first row
  uint8_t len;     // of the word, suffix included
  char suffix;     // the suffix letter, 0 for the name alone
};
constexpr uint32_t MNEMONIC_WORD_SLOTS = 8192;  // a power of two, near twice the words
// The number of words the table gives (checked where it is built).
constexpr unsigned MNEMONIC_WORDS = 4552;
struct mnemonic_word_table {
  uint16_t slots[MNEMONIC_WORD_SLOTS];  // 0 empty, else the word's place + 1
  mnemonic_word words[MNEMONIC_WORDS];
  unsigned count;
};
extern const mnemonic_word_table mnemonic_words;
constexpr uint32_t mnemonic_word_slot(uint64_t key, size_t len) {
  return uint32_t(((key + len) * 0x9e3779b97f4a7c15ull) >> 51) & (MNEMONIC_WORD_SLOTS - 1);
}
static_assert(MNEMONIC_WORD_SLOTS == 1u << 13, "the slot takes the top 13 bits of the product");

// Code modes (code_mode), set by the .code16/.code32/.code64 statements.
constexpr int CODE_MODE_32 = 0;
constexpr int CODE_MODE_16 = 1;
constexpr int CODE_MODE_64 = 2;

// Backend state.
extern uint32_t cpu_selection;
extern int code_mode;
extern long cpu_debug;
// Opcode bytes of the prefix, pop-segment, moffs-mov and short-jmp rows,
// taken from the table when it is compiled so that the table alone decides them.
extern const uint8_t addr16_opcode, data16_opcode, lock_opcode, wait_opcode, rep_opcode,
    repne_opcode;
extern const uint8_t es_opcode, cs_opcode, ss_opcode, ds_opcode, fs_opcode, gs_opcode;
extern const uint8_t pop_segment_opcode, mov_moffs_opcode, jmp_short_opcode;

// Rows of cpu_messages by name; the value is the row that report_cpu takes
// (shown = 2001 + row).
enum x86_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "cpu_messages.def"
#undef MESSAGE
  x86_message_rows
};

// Reads "%" and a register name at *s (after blanks) and moves *s behind the
// name. Null, with *s unchanged, for no name, an unknown name, or a register
// refused in the current code_mode (64-bit registers, the REX registers and
// %rip exist only in 64-bit code).
register_symbol *parse_register(char **s);

// 1 when a register may be named in the current code_mode.
int register_allowed(const register_symbol *reg);

// The fit test of parse_operand, shared with find_matching_instruction: the
// overlap must have a bit other than JmpAbs, and a "*" or parenthesised
// operand needs a row type that takes JmpAbs or BaseIndex.
inline int operand_type_fits(uint32_t required, uint32_t given) {
  uint32_t overlap = required & given;
  if ((overlap & ~JmpAbs) == 0) return 0;
  if ((given & (JmpAbs | BaseIndex)) & ~overlap) return 0;
  return 1;
}

// The code mode of an instruction is the mode at its place in the source, so
// that one source can mix .code16/.code32/.code64: prepare_encoding stores
// code_mode in encoding.code_mode, and every sizing and encoding step reads
// it from there instead of the global, which holds only the mode the last
// statement left.
inline void record_code_mode(instruction_encoding *enc) {
  enc->code_mode = static_cast<uint8_t>(code_mode);
}
inline int instruction_code_mode(const instruction *ip) { return ip->encoding.code_mode; }

// -cpudebug= traces (standard output).
// Names of the set bits from bit 0 upward, separated by sep.
void print_operand_types(uint32_t type, char sep);
// The instruction dump: with an address when pc is not null.
void print_instruction(const instruction *ip, const taddr *pc);

// Trace bits of cpu_debug.
constexpr long DEBUG_PARSE_INSTRUCTION = 0x1;
constexpr long DEBUG_PARSE_OPERAND = 0x2;
constexpr long DEBUG_INSTRUCTION = 0x4;
constexpr long DEBUG_MODRM = 0x8;
constexpr long DEBUG_SIZES = 0x10;
constexpr long DEBUG_MATCHING = 0x20;
constexpr long DEBUG_SUFFIX = 0x40;

// Sizes (and, with final set, encodes in place) one instruction; the size
// in bytes (encode.cpp).
int build_instruction(instruction *ip, section *sec, taddr pc, int final);
// Suffixes and row selection (select.cpp).
// 1, or 0 after CMSG_REGISTER_WITH_SUFFIX or CMSG_ILLEGAL_SUFFIX; may replace
// registers (CMSG_USING_REGISTER).
int check_suffix(instruction *ip);
// The suffix letter the registers give (and the qualifier set to it), or 0.
int suffix_from_registers(instruction *ip);
// 1 when a later row of the name takes the operands, suffix and processor;
// the instruction then uses that row.
int find_matching_instruction(instruction *ip);
// The narrowed immediate type for the suffix, or 0 (2025 when final)
// (size.cpp).
uint32_t immediate_size_class(const char *qualifier, uint8_t operand_prefix, uint32_t type,
                              int final, int mode);
// Prefix slot 0 to 4 of a prefix byte; -1 for a byte that is no prefix
// (encode.cpp).
int prefix_group(uint8_t prefix);
// Stores 8, 16, 32 or 64 bits little-endian; the position after them.
// Inline: every immediate and displacement of every instruction is stored
// through it, and the widths are known.
inline uint8_t *store_sized_value(uint8_t *pos, uint64_t value, int bits) {
  // Byte by byte at each fixed width, which the compiler makes one store.
  switch (bits) {
    case 8:
      pos[0] = uint8_t(value);
      return pos + 1;
    case 16:
      for (int i = 0; i < 2; i++) pos[i] = uint8_t(value >> (8 * i));
      return pos + 2;
    case 32:
      for (int i = 0; i < 4; i++) pos[i] = uint8_t(value >> (8 * i));
      return pos + 4;
    case 64:
      for (int i = 0; i < 8; i++) pos[i] = uint8_t(value >> (8 * i));
      return pos + 8;
    default:
      return write_value(0, pos, size_t(bits / 8), value);
  }
}
