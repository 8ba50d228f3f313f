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
#define HAVE_OPERAND_REFIT 0
#define HAVE_CODE_PADDING 0

#include "core_types.h"

using operand_type_t = int;

struct mnemonic_encoding {
  uint8_t opcode;
  uint32_t cpus;
};

struct operand {
  int mode;
  expr *value;
};
