// 6800 backend. Only the operations the core needs to start exist so far.
#include "ruvo.h"
#include "reloc.h"

const mnemonic mnemonic_table[] = {
    {"", {}, {}},
};
const unsigned int mnemonic_count = 0;
int bytes_per_taddr = 2;
int bits_per_byte = 8;
const char *cpu_name = "6800";
const char *cpu_banner = "ruvo 6800 cpu backend 0.1 (c) 2026 the ruvo developers";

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
#if HAVE_INSTRUCTION_ENCODING
void prepare_encoding(instruction_encoding *enc) { *enc = instruction_encoding{}; }
#endif
#if HAVE_MNEMONIC_AVAILABLE
int mnemonic_available(int) { return 1; }
#endif
// Data definitions: an operand is one expression, stored in the element's
// bytes in target byte order, with a relocation when it is not constant.
// The instruction set comes later; its operands are refused until then.
operand *make_operand() { return static_cast<operand *>(alloc_zeroed(sizeof(operand))); }
int parse_operand(char *text, int len, operand *op, operand_type_t required) {
  if (required != DATA_OPERAND_TYPE) return 0;
  char *p = text;
  op->value = read_expr(&p);
  if (p < text + len && *p) {
    discard_expr(op->value);
    op->value = nullptr;
    return 0;
  }
  return 1;
}
#if HAVE_DATA_OPERAND_TYPE_HOOK
operand_type_t data_operand_type(int) { return 0; }
#endif
size_t instruction_size(instruction *, section *, taddr) { return 0; }
data_block *eval_instruction(instruction *, section *, taddr) { return nullptr; }
int instruction_settled(const instruction *) { return 0; }
int datadef_settled(const operand *, size_t) { return 0; }
void discard_operand(operand *op) {
  discard_expr(op->value);
  op->value = nullptr;
}
void discard_instruction(instruction *ip) { free_mem(ip); }
data_block *eval_datadef(operand *op, size_t bits, section *sec, taddr pc) {
  data_block *db = new_data_block();
  db->size = bits / 8;
  db->data = static_cast<uint8_t *>(alloc_zeroed(db->size ? db->size : 1));
  taddr v = 0;
  if (!compute_expr(op->value, &v, sec, pc)) {
    symbol *base = nullptr;
    base_kind kind = locate_base(op->value, &base, sec, pc);
    if (kind == BASE_SYMBOL || kind == BASE_PCREL)
      add_reloc(&db->relocs, base, v, kind == BASE_PCREL ? RELOC_PC : RELOC_ABS, 0, bits, 0);
    else if (kind != BASE_ABSOLUTE)
      report_general(38);  // illegal relocation
  } else if (bits < RUVO_TADDR_BITS && bits_overflow(0, int(bits), uint64_t(taddr_unsigned(v))) &&
             bits_overflow(1, int(bits), uint64_t(int64_t(v)))) {
    report_general(21, int(bits));  // target data type overflow
  }
  write_value(RUVO_BIG_ENDIAN, db->data, db->size, uint64_t(int64_t(v)));
  return db;
}
#if HAVE_BYTE_OPERATORS
int eval_byte_operator(int, taddr, taddr *, int) { return 0; }
int find_byte_select_base(expr *, symbol **, section *, taddr) { return 0; }
#endif
