// 6800-family backend: the core's compile-time configuration and the
// backend's own records. The only big-endian build.
#pragma once
#define RUVO_TADDR_BITS 16
#define RUVO_BIG_ENDIAN 1
#define MAX_OPERANDS 4
#define MAX_QUALIFIERS 0
#define HAVE_INSTRUCTION_ENCODING 0
#define HAVE_REGISTER_SYMBOLS 0
#define HAVE_BYTE_OPERATORS 1
#define HAVE_MNEMONIC_AVAILABLE 1
#define HAVE_DATA_OPERAND_TYPE_HOOK 0
#define DATA_OPERAND_TYPE 9
#define HAVE_PARSE_INSTRUCTION 0
#define HAVE_OBJECT_FORMATS 0
#define HAVE_OPERAND_REFIT 1
#define HAVE_CODE_PADDING 0
#define HAVE_STORE_SETTLED 1
#define HAVE_OPERAND_TREES 1

#include "core_types.h"

// Addressing modes: the required type of a row's slot, and the mode an
// operand record was read in.
enum m6800_mode : int {
  MODE_NONE = 0,
  MODE_IMM8 = 1,   // "#" expression, one byte
  MODE_IMM16 = 2,  // "#" expression, two bytes
  MODE_ADDR = 3,   // direct or extended, chosen by the value
  MODE_EXT = 4,    // extended, also written ">" address
  MODE_DIR = 5,    // direct, also written "<" address, or the offset before X or Y
  MODE_REL = 6,    // relative branch target
  MODE_X = 7,      // the register X
  MODE_Y = 8,      // the register Y
  MODE_DATA = 9,   // a data-definition element
};
static_assert(DATA_OPERAND_TYPE == MODE_DATA);

using operand_type_t = int;

// Processor bits of cpu_selection and of the rows.
constexpr uint8_t CPU_6800 = 0x01;  // also 6802, 6808
constexpr uint8_t CPU_6801 = 0x02;  // also 6803
constexpr uint8_t CPU_68HC11 = 0x04;

struct mnemonic_encoding {
  uint8_t prebyte;      // 0x18, 0x1A, 0xCD or 0 for none
  uint8_t opcode;       // inherent, immediate, extended or relative form
  uint8_t opcode2;      // the form used when an operand ends up direct or indexed
  uint8_t cpu_mask;     // processors that have the row
  uint8_t direct_cpus;  // processors that have the direct form of an address row
};

struct operand {
  int16_t mode;  // -1 in a fresh record
  // How the text read, so that the statement's next rows are fitted without
  // reading it again (cpu.cpp): where the expression began and what the
  // text holds for the modes that begin there.
  uint8_t read_from;
  uint8_t shape;
  expr *value;
};
