// x86 backend: the instruction, register, processor-selection and message
// tables. The other operations are still the do-nothing versions.
#include "ruvo.h"
#include "symbol.h"
#include "x86.h"

namespace {

// Shorthands of the instruction catalogue (mnemonics.txt).
constexpr uint32_t R = Reg8 | Reg16 | Reg32 | Reg64;
constexpr uint32_t W = Reg16 | Reg32 | Reg64;
constexpr uint32_t M = Disp8 | Disp16 | Disp32 | Disp32S | BaseIndex | InvMem;
constexpr uint32_t I = Imm8 | Imm16 | Imm32 | Imm32S;
constexpr uint32_t J = Disp8 | Disp16 | Disp32 | Disp32S | Disp64;

}  // namespace

// The rows come from mnemonics.txt through gen_tables.py; the empty name of
// the last row ends every search for further rows of a name.
const mnemonic mnemonic_table[] = {
#include "mnemonic_rows.inc"
    {"", {0, 0, 0}, {0, 0, MOD_NO_SUFFIX, 0}},
};
const unsigned int mnemonic_count = sizeof mnemonic_table / sizeof mnemonic_table[0];
static_assert(sizeof mnemonic_table / sizeof mnemonic_table[0] == 1021);

register_symbol register_table[] = {
#include "register_rows.inc"
    {nullptr, 0, 0, 0},
};
static_assert(sizeof register_table / sizeof register_table[0] == REGISTER_TABLE_ROWS + 1);

const char *const operand_type_names[32] = {
    "Reg8", "Reg16", "Reg32", "Reg64",  // bits 0-3
    "Imm8", "Imm8S", "Imm16", "Imm32",  // bits 4-7
    "Imm32S", "Imm64", "Imm1", "Disp8",  // bits 8-11
    "Disp16", "Disp32", "Disp32S", "Disp64",  // bits 12-15
    "BaseIndex", "ShiftCntReg", "IOPortReg", "CtrlReg",  // bits 16-19
    "DebugReg", "TestReg", "Acc", "SegReg2",  // bits 20-23
    "SegReg3", "MMXReg", "XMMReg", "FloatReg",  // bits 24-27
    "FloatAcc", "EsSeg", "JmpAbs", "InvMem",  // bits 28-31
};

const cpu_selection_entry cpu_selection_table[] = {
    {"8086", 0x1, 0},
    {"i186", 0x3, 0},
    {"i286", 0x7, 0},
    {"i386", 0xf, 0},
    {"i486", 0x1f, 0},
    {"i586", 0x83f, 0},
    {"pentium", 0x83f, 0},
    {"i686", 0x187f, 0},
    {"pentiumpro", 0x187f, 0},
    {"pentium4", 0x38ff, 0},
    {"k6", 0x493f, 0},
    {"athlon", 0x4b7f, 0},
    {"sledgehammer", 0x7f7f, 0},
    {"64", 0x401ffff, 8},
};
const int cpu_selection_count = sizeof cpu_selection_table / sizeof cpu_selection_table[0];

uint32_t cpu_selection = CPU_DEFAULT_SELECTION;
int code_mode = CODE_MODE_32;
long cpu_debug;
uint8_t addr16_opcode, data16_opcode, lock_opcode, wait_opcode, rep_opcode, repne_opcode;
uint8_t es_opcode, cs_opcode, ss_opcode, ds_opcode, fs_opcode, gs_opcode;
uint8_t pop_segment_opcode, mov_moffs_opcode, jmp_short_opcode;

int bytes_per_taddr = 4;
int bits_per_byte = 8;
const char *cpu_name = "x86";
const char *cpu_banner = "ruvo x86 cpu backend 1.0 (c) 2026 the ruvo developers";

// Shown as 2001 + index; rows no check reports keep their place.
message_entry cpu_messages[] = {
    {"instruction not supported on selected architecture", MSG_ERROR},
    {"trailing garbage in operand", MSG_WARNING},
    {"same type of prefix used twice", MSG_WARNING},
    {"immediate operand illegal with absolute jump", MSG_ERROR},
    {"base register expected", MSG_ERROR},
    {"scale factor without index register", MSG_ERROR},
    {"missing ')' in baseindex addressing mode", MSG_ERROR},
    {"redundant %s prefix ignored", MSG_WARNING},
    {"unknown register specified", MSG_ERROR},
    {"using register %%%s instead of %%%s due to '%c' suffix", MSG_WARNING},
    {"%%%s not allowed with '%c' suffix", MSG_ERROR},
    {"illegal suffix '%c'", MSG_ERROR},
    {"instruction has no suffix and no register operands - size is unknown", MSG_ERROR},
    {"UNUSED", MSG_ERROR},
    {"memory operand expected", MSG_ERROR},
    {"you cannot pop %%%s", MSG_ERROR},
    {"translating to %s %%%s,%%%s", MSG_WARNING},
    {"translating to %s %%%s", MSG_WARNING},
    {"absolute scale factor required", MSG_ERROR},
    {"illegal scale factor (valid: 1,2,4,8)", MSG_ERROR},
    {"data objects with %d bits size are not supported", MSG_ERROR},
    {"need at least %d bits for a relocatable symbol", MSG_ERROR},
    {"pc-relative jump destination out of range (%lld)", MSG_ERROR},
    {"instruction doesn't support these operand sizes", MSG_ERROR},
    {"cannot determine immediate operand size without a suffix", MSG_ERROR},
    {"displacement doesn't fit into %d bits", MSG_ERROR},
};
const int cpu_message_count = sizeof cpu_messages / sizeof cpu_messages[0];
static_assert(sizeof cpu_messages / sizeof cpu_messages[0] == 26);

int parse_cpu_option(char *) { return 0; }
int setup_cpu() { return 1; }
char *parse_cpu_statement(char *s) { return s; }
// Stand-ins until the selection, sizing and encoding module exists.
#if !__has_include("encode.cpp")
char *parse_instruction(char *s, int *inst_len, char **, int *, int *ext_cnt) {
  char *p = s;
  while (*p && *p != ' ' && *p != '\t') p++;
  *inst_len = int(p - s);
  *ext_cnt = 0;
  return p;
}
void prepare_encoding(instruction_encoding *enc) {
  *enc = instruction_encoding{};
  enc->last_size = -1;
  record_code_mode(enc);
}
size_t instruction_size(instruction *, section *, taddr) { return 0; }
data_block *eval_instruction(instruction *, section *, taddr) { return nullptr; }
#endif
int fill_default_qualifiers(char **, int *) { return 0; }
#if HAVE_MNEMONIC_AVAILABLE
int mnemonic_available(int) { return 1; }
#endif
int parse_operand(char *, int, operand *, operand_type_t) { return 0; }
operand *make_operand() { return nullptr; }
#if HAVE_DATA_OPERAND_TYPE_HOOK
operand_type_t data_operand_type(int) { return 0; }
#endif
data_block *eval_datadef(operand *, size_t, section *, taddr) { return nullptr; }
#if HAVE_BYTE_OPERATORS
int eval_byte_operator(int, taddr, taddr *, int) { return 0; }
int find_byte_select_base(expr *, symbol **, section *, taddr) { return 0; }
#endif
