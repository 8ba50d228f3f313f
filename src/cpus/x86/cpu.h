// x86 backend: the core's compile-time configuration for this build, and the
// backend's own records (operand, mnemonic_encoding, instruction_encoding).
#pragma once
#define RUVO_TADDR_BITS 64
#define RUVO_BIG_ENDIAN 0
#define MAX_OPERANDS 3
#define MAX_QUALIFIERS 1
#define HAVE_INSTRUCTION_ENCODING 1  // and prepare_encoding
#define HAVE_REGISTER_SYMBOLS 1
#define HAVE_BYTE_OPERATORS 0
#define HAVE_MNEMONIC_AVAILABLE 0
#define HAVE_DATA_OPERAND_TYPE_HOOK 1
#define HAVE_PARSE_INSTRUCTION 1
#define HAVE_OBJECT_FORMATS 1   // elf and aout writers exist in this build
#define HAVE_OPERAND_REFIT 1    // refit_operand, discard_operand and refit_class exist
#define HAVE_CODE_PADDING 1     // alignment in code is padded with nops
#define HAVE_STORE_SETTLED 1    // store_settled_instruction exists
#define HAVE_OPERAND_TREES 0    // pending instructions stay instruction records

#include "core_types.h"

struct register_symbol;
struct instruction;

// One operand-type entry per slot: a 32-bit mask of operand-type bits.
using operand_type_t = uint32_t;

struct mnemonic_encoding {
  uint32_t opcode;            // 1-3 opcode bytes, most significant first
  uint32_t extension_opcode;  // ModRM digit, final byte (MOD_EXT_BYTE) or NO_EXTENSION
  uint32_t opcode_modifier;   // MOD_* bits
  uint32_t cpu_mask;          // CPU_* bits, all needed in cpu_selection
};

// instruction_encoding flags.
constexpr uint8_t ENC_REGISTER_OPERAND = 0x01;
constexpr uint8_t ENC_ROW_CHOSEN = 0x02;
constexpr uint8_t ENC_MODRM = 0x04;
constexpr uint8_t ENC_SIB = 0x08;
constexpr uint8_t ENC_SIZE_FIXED = 0x10;  // the size can no longer change: sizing returns last_size
constexpr uint8_t ENC_BYTES_FIXED = 0x20;  // neither can the bytes, nor a message come at the end
constexpr uint8_t ENC_GREW = 0x40;
constexpr uint8_t ENC_SHRANK = 0x80;

// Prefix slots, written in this order.
constexpr int PREFIX_SLOTS = 6;
constexpr int PREFIX_SLOT_WAIT = 0;
constexpr int PREFIX_SLOT_REPEAT = 1;   // lock, rep, repne
constexpr int PREFIX_SLOT_ADDRESS = 2;
constexpr int PREFIX_SLOT_OPERAND = 3;
constexpr int PREFIX_SLOT_SEGMENT = 4;

struct instruction_encoding {
  uint32_t opcode;  // working opcode: the row's, changed by the encoding steps
  uint8_t flags;    // ENC_*
  uint8_t prefix_count;
  uint8_t prefix[PREFIX_SLOTS];  // by slot, 0 = empty
  uint8_t mod, reg, rm;          // ModRM fields
  uint8_t scale, index, base;    // SIB fields
  int16_t last_size;             // size of the previous sizing call, -1 before
  // Added for mixed-mode sources: the code_mode at the instruction's place,
  // stored by prepare_encoding (record_code_mode of x86.h); sizing and
  // encoding read it here, not the global code_mode.
  uint8_t code_mode;
  // Set when instruction_size left the final build of a settled instruction
  // in the record: eval_instruction writes it as it stands.
  uint8_t built;
  // Set by choose_row (and find_matching_instruction): is_plain_jump of the
  // row and operands, which every sizing and build asks.
  uint8_t plain_jump;
  // Left by build_instruction for store_instruction: bit k when operand k
  // takes a displacement field, bit 3 + k when it takes an immediate.
  uint8_t fields;
};

// operand flags.
constexpr uint32_t OPF_REGISTER = 1;      // register operand, the register is in base
constexpr uint32_t OPF_RIP_RELATIVE = 2;  // memory operand based on %rip

// The 32-bit fields come first so that the record packs into 56 bytes.
struct operand {
  uint32_t type;        // required type AND given type, narrowed while sizing
  uint32_t given_type;  // the bits the operand's text gives
  uint32_t flags;       // OPF_*
  uint32_t scale_code;  // 0-3 for the scale 1, 2, 4, 8
  expr *value;          // immediate, displacement, jump target or data value
  register_symbol *base;
  register_symbol *index;
  expr *scale;          // scale factor as written
  register_symbol *segment;
};

