// 6502 backend: names shared by the tables and the code in cpu.cpp.
#pragma once
#include <cstdint>

#include "cpu_interface.h"

// Rows of cpu_messages by name; the value is the row that report_cpu takes
// (shown = 2001 + row).
enum m6502_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "cpu_messages.def"
#undef MESSAGE
  m6502_message_rows
};

// Addressing modes of operands and row slots.
enum address_mode : int {
  M_NONE = 0,
  M_ABS = 1,     // address
  M_ABSX = 2,    // address,X (M_ABS merged with a following X)
  M_ABSY = 3,    // address,Y
  M_IND = 4,     // (address)
  M_INDX = 5,    // (zero page,X)
  M_INDY = 6,    // (zero page),Y (M_IND merged with a following Y)
  M_ZIND = 7,    // (zero page)
  M_AINDX = 8,   // (address,X)
  M_ZP = 9,      // zero page, and the zero-page forms of M_ABS, M_ABSX, M_ABSY
  M_ZPX = 10,
  M_ZPY = 11,
  M_LONG = 12,   // conditional branch turned into a branch over a JMP
  M_REL = 13,    // branch target
  M_IMM = 14,    // #value
  M_BIT = 15,    // bit number, placed into the opcode
  M_DATA = 16,   // data-definition element
  M_ACC = 17,    // A, or no operand text
  M_RX = 18,     // the register X
  M_RY = 19,     // the register Y
};
constexpr int MODE_MASK = 0xff;
// Slot flag: a bare "a" is not an address here, as the name has an
// accumulator form (which the selected processor may lack).
constexpr int NOT_A = 0x100;
constexpr int M_ABS_NOT_A = M_ABS | NOT_A;

// Processor bits of cpu_selection and the rows.
constexpr uint16_t CPU_6502 = 0x0001;
constexpr uint16_t CPU_ILLEGAL = 0x0002;
constexpr uint16_t CPU_DTV = 0x0004;
constexpr uint16_t CPU_65C02 = 0x0008;
constexpr uint16_t CPU_WDC = 0x0010;
constexpr uint16_t CPU_65CE02 = 0x0020;
constexpr uint16_t CPU_HUC6280 = 0x0040;
// The WDC-only opcodes (stp DB, wai CB) are other instructions, or none, on
// the 65CE02 and the HuC6280, whose selections include the WDC bit.
constexpr uint16_t WDC_ONLY = CPU_65CE02 | CPU_HUC6280;

extern uint16_t cpu_selection;
