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
#define HAVE_OPERAND_REFIT 1    // refit_operand and discard_operand exist
#define HAVE_CODE_PADDING 1     // alignment in code is padded with nops
#define CPU_DIR "cpus/x86"

#include "core_types.h"

struct register_symbol;
struct instruction;

// One operand-type entry per slot: a 32-bit mask of operand-type bits.
using operand_type_t = uint32_t;

// Operand-type bits: what a row requires of an operand, what an operand's
// text gives, and a register's class in register_table.
constexpr uint32_t Reg8 = 0x1;
constexpr uint32_t Reg16 = 0x2;
constexpr uint32_t Reg32 = 0x4;
constexpr uint32_t Reg64 = 0x8;
constexpr uint32_t Imm8 = 0x10;
constexpr uint32_t Imm8S = 0x20;
constexpr uint32_t Imm16 = 0x40;
constexpr uint32_t Imm32 = 0x80;
constexpr uint32_t Imm32S = 0x100;
constexpr uint32_t Imm64 = 0x200;
constexpr uint32_t Imm1 = 0x400;
constexpr uint32_t Disp8 = 0x800;
constexpr uint32_t Disp16 = 0x1000;
constexpr uint32_t Disp32 = 0x2000;
constexpr uint32_t Disp32S = 0x4000;
constexpr uint32_t Disp64 = 0x8000;
constexpr uint32_t BaseIndex = 0x10000;
constexpr uint32_t ShiftCntReg = 0x20000;
constexpr uint32_t IOPortReg = 0x40000;
constexpr uint32_t CtrlReg = 0x80000;
constexpr uint32_t DebugReg = 0x100000;
constexpr uint32_t TestReg = 0x200000;
constexpr uint32_t Acc = 0x400000;
constexpr uint32_t SegReg2 = 0x800000;
constexpr uint32_t SegReg3 = 0x1000000;
constexpr uint32_t MMXReg = 0x2000000;
constexpr uint32_t XMMReg = 0x4000000;
constexpr uint32_t FloatReg = 0x8000000;
constexpr uint32_t FloatAcc = 0x10000000;
constexpr uint32_t EsSeg = 0x20000000;
constexpr uint32_t JmpAbs = 0x40000000;
constexpr uint32_t InvMem = 0x80000000;

// Groups of operand-type bits the matching, sizing and encoding steps test.
constexpr uint32_t MODRM_REGISTER_TYPES = 0x07b8000f;  // registers ModRM can hold
constexpr uint32_t MEMORY_TYPES = 0x80017800;          // Disp8..Disp32S, BaseIndex, InvMem
constexpr uint32_t ANY_REGISTER_TYPES = 0x1fb8000f;    // ModRM classes plus x87 registers
constexpr uint32_t GENERAL_REGISTER_TYPES = 0xf;       // Reg8..Reg64
constexpr uint32_t IMMEDIATE_TYPES = 0x3f0;            // Imm8..Imm64, not Imm1
constexpr uint32_t DISPLACEMENT_TYPES = 0xf800;        // Disp8..Disp64

// Trace names of the operand-type bits, bit 0 first.
extern const char *const operand_type_names[32];

// Opcode-modifier bits of a row (mnemonic_encoding::opcode_modifier).
constexpr uint32_t MOD_SIZE_BIT = 0x1;
constexpr uint32_t MOD_MODRM = 0x4;
constexpr uint32_t MOD_FLOAT_REVERSE = 0x8;
constexpr uint32_t MOD_REG_IN_OPCODE = 0x10;
constexpr uint32_t MOD_FLOAT_SIZE = 0x20;
constexpr uint32_t MOD_JUMP = 0x40;
constexpr uint32_t MOD_JUMP_NEAR = 0x80;
constexpr uint32_t MOD_JUMP_BYTE = 0x100;
constexpr uint32_t MOD_JUMP_FAR = 0x200;
constexpr uint32_t MOD_FLOAT_DIRECTION = 0x400;
constexpr uint32_t MOD_SEG2_IN_OPCODE = 0x800;
constexpr uint32_t MOD_SEG3_IN_OPCODE = 0x1000;
constexpr uint32_t MOD_SIZE16 = 0x2000;
constexpr uint32_t MOD_SIZE32 = 0x4000;
constexpr uint32_t MOD_SIZE64 = 0x8000;
constexpr uint32_t MOD_ANY_SIZE = 0x10000;
constexpr uint32_t MOD_DEFAULT_SIZE = 0x20000;
constexpr uint32_t MOD_NO_B = 0x40000;
constexpr uint32_t MOD_NO_W = 0x80000;
constexpr uint32_t MOD_NO_L = 0x100000;
constexpr uint32_t MOD_NO_S = 0x200000;
constexpr uint32_t MOD_NO_Q = 0x400000;
constexpr uint32_t MOD_NO_X = 0x800000;
constexpr uint32_t MOD_FWAIT = 0x1000000;
constexpr uint32_t MOD_STRING = 0x2000000;
constexpr uint32_t MOD_DUP_REGISTER = 0x4000000;
constexpr uint32_t MOD_PREFIX = 0x8000000;
constexpr uint32_t MOD_EXT_BYTE = 0x10000000;
constexpr uint32_t MOD_NO_REX64 = 0x20000000;
constexpr uint32_t MOD_REX64 = 0x40000000;
constexpr uint32_t MOD_TRANSLATE = 0x80000000;

// All six suffix bits: the row takes no suffix at all.
constexpr uint32_t MOD_NO_SUFFIX = 0x00fc0000;

// extension_opcode of a row that has neither a ModRM digit nor a final byte.
constexpr uint32_t NO_EXTENSION = 0xffff;

// The suffix bit of a suffix letter in either case; 0 for no suffix or an
// unknown letter.
constexpr uint32_t suffix_bit(int c) {
  switch (c | 0x20) {
    case 'b': return MOD_NO_B;
    case 'w': return MOD_NO_W;
    case 'l': return MOD_NO_L;
    case 's': return MOD_NO_S;
    case 'q': return MOD_NO_Q;
    case 'x': return MOD_NO_X;
    default: return 0;
  }
}

// Cpu bits of a row's cpu_mask and of cpu_selection.
constexpr uint32_t CPU_8086 = 0x1;
constexpr uint32_t CPU_186 = 0x2;
constexpr uint32_t CPU_286 = 0x4;
constexpr uint32_t CPU_386 = 0x8;
constexpr uint32_t CPU_486 = 0x10;
constexpr uint32_t CPU_586 = 0x20;
constexpr uint32_t CPU_686 = 0x40;
constexpr uint32_t CPU_P4 = 0x80;
constexpr uint32_t CPU_K6 = 0x100;
constexpr uint32_t CPU_ATHLON = 0x200;
constexpr uint32_t CPU_SLEDGEHAMMER = 0x400;
constexpr uint32_t CPU_MMX = 0x800;
constexpr uint32_t CPU_SSE = 0x1000;
constexpr uint32_t CPU_SSE2 = 0x2000;
constexpr uint32_t CPU_3DNOW = 0x4000;
constexpr uint32_t CPU_SSE3 = 0x8000;
constexpr uint32_t CPU_ONLY64 = 0x4000000;  // row exists only in a 64-bit selection
constexpr uint32_t CPU_NOT64 = 0x8000000;   // row does not exist in a 64-bit selection

// cpu_selection when no "-m" option chose a processor: bits 0 to 16.
constexpr uint32_t CPU_DEFAULT_SELECTION = 0x1ffff;

// One processor selection of the "-m" option: the text after "-m", the
// cpu_selection it sets, bytes_per_taddr it sets (0: unchanged), and whether
// the processor has the long nop (0f 1f) that code padding is made of.
struct cpu_selection_entry {
  const char *name;
  uint32_t selection;
  int taddr_bytes;
  int long_nops;
};
extern const cpu_selection_entry cpu_selection_table[];
extern const int cpu_selection_count;

// register_symbol flags.
constexpr uint32_t REG_REX_BIT = 1;    // register 8 to 15 of its class
constexpr uint32_t REG_NEEDS_REX = 2;  // byte register that exists only with REX

// The 168 static registers, ended by a row with a null name; setup enters
// the rows themselves into register_hash.
extern register_symbol register_table[];
constexpr int REGISTER_TABLE_ROWS = 168;

// Code modes (code_mode), set by the .code16/.code32/.code64 statements.
constexpr int CODE_MODE_32 = 0;
constexpr int CODE_MODE_16 = 1;
constexpr int CODE_MODE_64 = 2;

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

// Backend state.
extern uint32_t cpu_selection;
extern int code_mode;
extern long cpu_debug;
// Opcode bytes of the prefix, pop-segment, moffs-mov and short-jmp rows,
// taken from the table at set-up so that the table alone decides them.
extern uint8_t addr16_opcode, data16_opcode, lock_opcode, wait_opcode, rep_opcode,
    repne_opcode;
extern uint8_t es_opcode, cs_opcode, ss_opcode, ds_opcode, fs_opcode, gs_opcode;
extern uint8_t pop_segment_opcode, mov_moffs_opcode, jmp_short_opcode;
