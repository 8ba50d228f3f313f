// z80-family backend: what the operand parser, options and data
// definitions (cpu.cpp) share with sizing and encoding (encode.cpp).
#pragma once
#include <cstdint>

#include "cpu_interface.h"

// Rows of cpu_messages by name; the value is the row that report_cpu takes
// (shown = 2001 + row).
enum z80_message : int {
#define MESSAGE(shown, name, kind, text) name,
#include "cpu_messages.def"
#undef MESSAGE
  z80_message_rows
};

// Operand classes: bits 0-5 of an operand-type word.
constexpr int CLS_MASK = 0x3f;
constexpr int CLS_N = 1;      // 8-bit value
constexpr int CLS_NN = 2;     // 16-bit value
constexpr int CLS_R = 4;      // 8-bit register or memory operand
constexpr int CLS_AF = 5;
constexpr int CLS_SP = 6;
constexpr int CLS_HL = 7;     // also ix, iy
constexpr int CLS_DE = 8;
constexpr int CLS_BC = 9;
constexpr int CLS_JK = 10;
constexpr int CLS_BCDE = 11;
constexpr int CLS_JKHL = 12;
constexpr int CLS_A = 13;
constexpr int CLS_RREG = 14;  // refresh register
constexpr int CLS_IREG = 15;  // interrupt register
constexpr int CLS_F = 16;
constexpr int CLS_PORT_C = 17;
constexpr int CLS_CC = 18;
constexpr int CLS_CC4 = 19;
constexpr int CLS_IND_NN = 20;  // (nn)
constexpr int CLS_K = 21;       // small constant folded into the opcode
constexpr int CLS_IND_N = 22;   // (n), a port
constexpr int CLS_IP = 23;
constexpr int CLS_XPC = 24;
constexpr int CLS_NNN = 25;     // 24-bit value
constexpr int CLS_NNNN = 32;    // 32-bit value
constexpr int CLS_IND_NNN = 33; // (nnn)
constexpr int CLS_IX = 35;
constexpr int CLS_IY = 36;
constexpr int CLS_P = 37;       // pw px py pz
constexpr int CLS_SU = 38;
constexpr int CLS_HTR = 39;
constexpr int CLS_DATA = DATA_OPERAND_TYPE;

constexpr int OPT_IND = 0x40;
constexpr int OPT_IDX = 0x80;
constexpr int OPT_PRIMED = 0x100;
constexpr int OPT_DISP = 0x200;
constexpr int OPT_GROUP_SS = 0x400;
constexpr int OPT_GROUP_QQ = 0x800;
constexpr int OPT_GROUP_PRIMABLE = 0x1000;
constexpr int OPT_ALTD_OK = 0x2000;
constexpr int OPT_ALTD_MEM = 0x4000;
constexpr int OPT_WITH_A = 0x8000;
constexpr int OPT_WITH_HL = 0x10000;
constexpr int OPT_WITH_BC = 0x20000;
constexpr int OPT_WITH_DE = 0x40000;
constexpr int OPT_WITH_IX = 0x80000;
constexpr int OPT_WITH_IY = 0x100000;
constexpr int OPT_WITH_ANY =
    OPT_WITH_A | OPT_WITH_HL | OPT_WITH_BC | OPT_WITH_DE | OPT_WITH_IX | OPT_WITH_IY;

// Register-code bits beside the number in bits 0-4.
constexpr int REG_NUMBER = 0x1f;
constexpr int REG_IX = 0x20;
constexpr int REG_IY = 0x40;
constexpr int REG_INDEX = REG_IX | REG_IY;
constexpr int REG_PRIMED = 0x80;
constexpr int REG_INDEXED_MEMORY = 0x100;
constexpr int REG_NUMBER_MEMORY = 6;
constexpr int REG_NUMBER_HL = 2;
constexpr int REG_NUMBER_SP = 3;

// Processor selection bits (cpu_mask of a row).
constexpr uint8_t CPU_8080 = 0x01;
constexpr uint8_t CPU_Z80 = 0x02;
constexpr uint8_t CPU_RCM2000 = 0x04;
constexpr uint8_t CPU_RCM3000 = 0x08;
constexpr uint8_t CPU_RCM4000 = 0x10;
constexpr uint8_t CPU_HD64180 = 0x20;
constexpr uint8_t CPU_GBZ80 = 0x80;
constexpr uint8_t CPU_RABBIT = CPU_RCM2000 | CPU_RCM3000 | CPU_RCM4000;

// Row alternatives for a processor.
constexpr uint8_t ALT_NEXT = 1;     // the next row that processor has
constexpr uint8_t ALT_EMULATE = 2;  // the processor lacks it: a call to a routine

// Prefix flags of a row.
constexpr uint8_t PF_IO = 0x1;
constexpr uint8_t PF_ALTD = 0x2;
constexpr uint8_t PF_ALTD_REDUNDANT = 0x4;
constexpr uint8_t PF_ALTD_NO_MEMORY = 0x8;

// The selected processor (one CPU_* bit), set by the options.
extern uint8_t cpu_selection;

// The mode switches of the options.
extern int rcm_emulation;  // calls to rcmx_* routines for opcodes a Rabbit lacks
extern int swap_ixiy;      // ix and iy exchanged wherever they are named
extern int z80asm_mode;    // compatibility: ASMPC, module, #n immediates

inline bool rabbit_selected() { return (cpu_selection & CPU_RABBIT) != 0; }

// The byte selection the last find_byte_select_base recorded for the base
// it located: 0, EXPR_LOBYTE or EXPR_HIBYTE. Cleared before every search,
// read right after it; it carries nothing from one instruction to the next.
extern int byte_select;

// Applies the recorded byte selection to the relocation just added (its
// mask) and to the value written in the field.
taddr apply_byte_select(reloc_node *node, taddr value);

// The name of the routine that emulates mnemonic: "rcmx_" and the
// mnemonic, in a buffer of 128 bytes.
void emulation_name(char *buffer, const char *mnemonic);
