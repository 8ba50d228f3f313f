// x86 backend: what the operand parser, data definitions and set-up
// (cpu.cpp) share with instruction selection, sizing and encoding
// (encode.cpp).
#pragma once
#include <cstdint>

#include "cpu_interface.h"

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

// Selection, suffixes, sizing and encoding (encode.cpp).

// Sizes (and, with final set, encodes in place) one instruction; the size
// in bytes.
int build_instruction(instruction *ip, section *sec, taddr pc, int final);
// 1, or 0 after CMSG_REGISTER_WITH_SUFFIX or CMSG_ILLEGAL_SUFFIX; may replace
// registers (CMSG_USING_REGISTER).
int check_suffix(instruction *ip);
// The suffix letter the registers give (and the qualifier set to it), or 0.
int suffix_from_registers(instruction *ip);
// 1 when a later row of the name takes the operands, suffix and processor;
// the instruction then uses that row.
int find_matching_instruction(instruction *ip);
// The narrowed immediate type for the suffix, or 0 (2025 when final).
uint32_t immediate_size_class(const char *qualifier, uint8_t operand_prefix, uint32_t type,
                              int final, int mode);
// Prefix slot 0 to 4 of a prefix byte; -1 for a byte that is no prefix.
int prefix_group(uint8_t prefix);
// Stores 8, 16, 32 or 64 bits little-endian; the position after them.
uint8_t *store_sized_value(uint8_t *pos, uint64_t value, int bits);
