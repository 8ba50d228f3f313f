// x86 backend: the core's compile-time configuration for this build, and the
// backend's own records (operand, mnemonic_encoding, instruction_encoding).
#pragma once
#define RUVO_TADDR_BITS 64
#define RUVO_BIG_ENDIAN 0
#define MAX_OPERANDS 3
#define MAX_QUALIFIERS 1
#define HAVE_INSTRUCTION_ENCODING 1
#define HAVE_PREPARE_ENCODING 1
#define HAVE_REGISTER_SYMBOLS 1
#define HAVE_BYTE_OPERATORS 0
#define HAVE_MNEMONIC_AVAILABLE 0
#define HAVE_DATA_OPERAND_TYPE_HOOK 1
#define HAVE_PARSE_INSTRUCTION 1
#define HAVE_OBJECT_FORMATS 1   // elf and aout writers exist in this build
#define CPU_DIR "cpus/x86"

#include "core_types.h"

// One operand-type entry per slot: a 32-bit mask of operand-type bits.
using operand_type_t = uint32_t;

struct mnemonic_encoding {
  uint32_t opcode[2];
  uint32_t flags;
  uint32_t cpus;
};

struct instruction_encoding {
  uint32_t dummy;
};

struct operand {
  uint32_t type;
  expr *value;
};
