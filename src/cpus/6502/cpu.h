// 6502 backend: the core's compile-time configuration and the backend's own
// records.
#pragma once
#define RUVO_TADDR_BITS 16
#define RUVO_BIG_ENDIAN 0
#define MAX_OPERANDS 3
#define MAX_QUALIFIERS 0
#define HAVE_INSTRUCTION_ENCODING 0
#define HAVE_REGISTER_SYMBOLS 0
#define HAVE_BYTE_OPERATORS 1
#define HAVE_MNEMONIC_AVAILABLE 1
#define HAVE_DATA_OPERAND_TYPE_HOOK 0
#define DATA_OPERAND_TYPE 16
#define HAVE_PARSE_INSTRUCTION 0
#define HAVE_OBJECT_FORMATS 0
#define HAVE_OPERAND_REFIT 1
#define HAVE_CODE_PADDING 0
#define HAVE_STORE_SETTLED 1
#define HAVE_OPERAND_TREES 1

#include <cstdint>

#include "core_types.h"

// An addressing mode, as a row's slot requires it; rows may add flag bits
// above MODE_MASK.
using operand_type_t = int;

struct mnemonic_encoding {
  uint8_t opcode;            // absolute or only form
  uint8_t zero_page_opcode;  // 0: the row has no zero-page form
  uint16_t availability;     // processors that have the row
  uint16_t refused_by;       // processors among them whose opcode means something else
};

struct operand {
  int mode;     // -1 until parse_operand matched it
  expr *value;  // null for the register and accumulator modes
  uint16_t dp;  // direct-page base in force where the operand was read
  // How the text read, so that the statement's next rows are fitted without
  // reading it again (cpu.cpp): where the expression began, the shape of
  // the text, and per mode that begins there whether the rest fits or
  // refuses (bits by refit index; neither: read again).
  uint8_t read_from;
  uint8_t shape;
  uint16_t fits;
  uint16_t refuses;
};
