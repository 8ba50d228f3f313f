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
#define HAVE_OPERAND_REFIT 0
#define HAVE_CODE_PADDING 0

#include "core_types.h"

using operand_type_t = int;

struct mnemonic_encoding {
  uint32_t opcode;
  uint32_t flags;
  uint32_t cpus;
};

struct instruction_encoding {
  uint32_t prefix_flags;
};

struct operand {
  int type;
  int reg;
  expr *value;
};
