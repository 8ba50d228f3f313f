// z80-family backend: the core's compile-time configuration and the
// backend's own records.
#pragma once
#define RUVO_TADDR_BITS 32
#define RUVO_BIG_ENDIAN 0
#define MAX_OPERANDS 2
#define MAX_QUALIFIERS 0
#define HAVE_INSTRUCTION_ENCODING 1
#define HAVE_REGISTER_SYMBOLS 0
#define HAVE_BYTE_OPERATORS 1
#define HAVE_MNEMONIC_AVAILABLE 0
#define HAVE_DATA_OPERAND_TYPE_HOOK 0
#define DATA_OPERAND_TYPE 62
#define HAVE_PARSE_INSTRUCTION 0
#define HAVE_OBJECT_FORMATS 0
#define HAVE_OPERAND_REFIT 1
#define HAVE_CODE_PADDING 0
#define HAVE_STORE_SETTLED 1
#define HAVE_OPERAND_TREES 1

#include "core_types.h"

// An operand-type word: the class in bits 0-5 and the OPT_* bits (z80.h).
using operand_type_t = int;

struct mnemonic_encoding {
  uint8_t encoding_class;  // how the opcode is completed (encode.cpp)
  uint32_t opcode;         // 1 to 4 bytes, the most significant written first
  uint8_t cpu_mask;        // CPU_* bits of the processors that have the row
  uint8_t prefix_flags;    // what the Rabbit prefix words may do with it
  uint8_t alternative[4];  // Rabbit 2000, 3000, 4000, gbz80: ALT_* or 0
};

// The Rabbit prefix words given on the statement.
struct instruction_encoding {
  uint8_t altd;
  uint8_t ioi;
  uint8_t ioe;
};

struct operand {
  int reg;     // register code: number in bits 0-4, 0x20 ix, 0x40 iy, 0x80 primed, 0x100 (ix+d)/(iy+d)
  int type;    // the operand-type word a match stored; -1 in a fresh record
  int cond;    // condition code of a condition operand
  int reg2;    // code of a second register inside the parentheses, -1 for none
  expr *value; // immediate, address, bit number or displacement; owned
  // What the text read as, before a row's position adjusted it, so that the
  // next row is fitted without reading the text again.
  int read_given;
  int read_reg;
  int fit_key;         // what decides the fit (cpu.cpp); 0 when nothing does alone
  uint8_t read_kind;   // plain, condition, data, failed
  uint8_t cond_name;   // the text also names a condition
  uint8_t value_made;  // value is a displacement of 0 a fit supplied
};
