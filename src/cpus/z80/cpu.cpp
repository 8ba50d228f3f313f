// z80 backend. Only the operations the core needs to start exist so far.
#include "ruvo.h"

const mnemonic mnemonic_table[] = {
    {"", {}, {}},
};
const unsigned int mnemonic_count = 0;
int bytes_per_taddr = 2;
int bits_per_byte = 8;
const char *cpu_name = "z80";
const char *cpu_banner = "ruvo z80 cpu backend 0.1 (c) 2026 the ruvo developers";

message_entry cpu_messages[] = {
    {"", 0},
};
const int cpu_message_count = 0;

int parse_cpu_option(char *) { return 0; }
int setup_cpu() { return 1; }
char *parse_cpu_statement(char *s) { return s; }
#if HAVE_PARSE_INSTRUCTION
char *parse_instruction(char *s, int *inst_len, char **, int *, int *ext_cnt) {
  char *p = s;
  while (*p && *p != ' ' && *p != '\t') p++;
  *inst_len = int(p - s);
  *ext_cnt = 0;
  return p;
}
int fill_default_qualifiers(char **, int *) { return 0; }
#endif
#if HAVE_PREPARE_ENCODING
void prepare_encoding(instruction_encoding *enc) { *enc = instruction_encoding{}; }
#endif
#if HAVE_MNEMONIC_AVAILABLE
int mnemonic_available(int) { return 1; }
#endif
int parse_operand(char *, int, operand *, operand_type_t) { return 0; }
operand *make_operand() { return nullptr; }
#if HAVE_DATA_OPERAND_TYPE_HOOK
operand_type_t data_operand_type(int) { return 0; }
#endif
size_t instruction_size(instruction *, section *, taddr) { return 0; }
data_block *eval_instruction(instruction *, section *, taddr) { return nullptr; }
data_block *eval_datadef(operand *, size_t, section *, taddr) { return nullptr; }
#if HAVE_BYTE_OPERATORS
int eval_byte_operator(int, taddr, taddr *, int) { return 0; }
int find_byte_select_base(expr *, symbol **, section *, taddr) { return 0; }
#endif
