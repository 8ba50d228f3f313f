// The contract between the core and a backend: the fixed-name operations
// and data every backend provides, bound at link time, and the
// configuration points its cpu.h must set. cpu.h holds that configuration
// and the backend's records (operand, mnemonic_encoding and, where present,
// instruction_encoding) only.
#pragma once
#include "cpu.h"
#include "error.h"

// Every point must be set, to 0 where the backend lacks the feature: one a
// backend forgets would read as 0 in #if and silently compile it out.
#if !defined(RUVO_TADDR_BITS) || !defined(RUVO_BIG_ENDIAN)
#error "cpu.h must define RUVO_TADDR_BITS and RUVO_BIG_ENDIAN"
#endif
#if !defined(MAX_OPERANDS) || !defined(MAX_QUALIFIERS)
#error "cpu.h must define MAX_OPERANDS and MAX_QUALIFIERS"
#endif
// instruction_encoding and prepare_encoding.
#if !defined(HAVE_INSTRUCTION_ENCODING)
#error "cpu.h must define HAVE_INSTRUCTION_ENCODING"
#endif
// Register symbols in register_hash.
#if !defined(HAVE_REGISTER_SYMBOLS)
#error "cpu.h must define HAVE_REGISTER_SYMBOLS"
#endif
// Unary "<" and ">", eval_byte_operator and find_byte_select_base.
#if !defined(HAVE_BYTE_OPERATORS)
#error "cpu.h must define HAVE_BYTE_OPERATORS"
#endif
// mnemonic_available.
#if !defined(HAVE_MNEMONIC_AVAILABLE)
#error "cpu.h must define HAVE_MNEMONIC_AVAILABLE"
#endif
// data_operand_type, or the one DATA_OPERAND_TYPE of every data operand.
#if !defined(HAVE_DATA_OPERAND_TYPE_HOOK)
#error "cpu.h must define HAVE_DATA_OPERAND_TYPE_HOOK"
#elif !HAVE_DATA_OPERAND_TYPE_HOOK && !defined(DATA_OPERAND_TYPE)
#error "cpu.h must define DATA_OPERAND_TYPE where it has no data_operand_type"
#endif
// parse_instruction and fill_default_qualifiers.
#if !defined(HAVE_PARSE_INSTRUCTION)
#error "cpu.h must define HAVE_PARSE_INSTRUCTION"
#endif
// The elf and aout writers.
#if !defined(HAVE_OBJECT_FORMATS)
#error "cpu.h must define HAVE_OBJECT_FORMATS"
#endif
// refit_operand and refit_class.
#if !defined(HAVE_OPERAND_REFIT)
#error "cpu.h must define HAVE_OPERAND_REFIT"
#endif
// code_padding_kind and plan_code_padding.
#if !defined(HAVE_CODE_PADDING)
#error "cpu.h must define HAVE_CODE_PADDING"
#endif
// store_settled_instruction.
#if !defined(HAVE_STORE_SETTLED)
#error "cpu.h must define HAVE_STORE_SETTLED"
#endif

// operand_tree_fields, so that the core can keep a pending instruction
// packed (0: its pending instructions stay instruction records).
#ifndef HAVE_OPERAND_TREES
#error "cpu.h must define HAVE_OPERAND_TREES"
#endif
// The most expression trees one operand record holds.
constexpr int MAX_OPERAND_TREES = 4;

struct mnemonic {
  const char *name;
  operand_type_t operand_type[MAX_OPERANDS];
  mnemonic_encoding ext;
};

struct instruction {
  int code;  // row of mnemonic_table; negative: an instruction of size 0
#if MAX_QUALIFIERS > 0
  char *qualifiers[MAX_QUALIFIERS];
#endif
  operand *operands[MAX_OPERANDS];
#if HAVE_INSTRUCTION_ENCODING
  instruction_encoding encoding;
#endif
};

extern const mnemonic mnemonic_table[];
extern const unsigned int mnemonic_count;
extern int bytes_per_taddr;
extern int bits_per_byte;
extern const char *cpu_name;
extern const char *cpu_banner;
extern message_entry cpu_messages[];
extern const int cpu_message_count;

int parse_cpu_option(char *opt);
int setup_cpu();
char *parse_cpu_statement(char *s);
#if HAVE_PARSE_INSTRUCTION
char *parse_instruction(char *s, int *inst_len, char **ext, int *ext_len, int *ext_cnt);
int fill_default_qualifiers(char **ext, int *ext_len);
#endif
#if HAVE_INSTRUCTION_ENCODING
void prepare_encoding(instruction_encoding *enc);
#endif
#if HAVE_MNEMONIC_AVAILABLE
int mnemonic_available(int idx);
#endif
int parse_operand(char *text, int len, operand *op, operand_type_t required);
#if HAVE_OPERAND_REFIT
// The fit of a record parse_operand filled for another row of the same
// statement: 1 or 0 as parse_operand would answer for required, or -2 when
// the text must be read again for it (its reading depends on required, or
// traces are on).
int refit_operand(operand *op, operand_type_t required);
// Non-zero when refit_operand answers from the record alone, the same for
// every record of this value and the same required type; 0 otherwise.
uint64_t refit_class(const operand *op);
#endif
operand *make_operand();
#if HAVE_OPERAND_TREES
// The fields of the record that own expression trees (at most
// MAX_OPERAND_TREES), into fields in the order they lie in the record; their
// count. The same fields for every record, found without reading it; the
// rest of the record is plain data that a byte copy keeps.
int operand_tree_fields(operand *op, expr **fields[MAX_OPERAND_TREES]);
#endif
// Frees the expression trees a record holds, not the record.
void discard_operand(operand *op);
#if HAVE_DATA_OPERAND_TYPE_HOOK
operand_type_t data_operand_type(int bits);
#endif
#if HAVE_CODE_PADDING
// Padding of one length in code: head (a jump over the rest, or nothing),
// body_count copies of body, then tail.
struct code_padding_plan {
  uint8_t head[8];
  size_t head_len;
  const uint8_t *body;
  size_t body_len;
  uint64_t body_count;
  const uint8_t *tail;
  size_t tail_len;
};
// The kind of padding for code assembled from here on, which depends on the
// code mode and the processor; never 0.
uint32_t code_padding_kind();
void plan_code_padding(uint32_t kind, uint64_t count, code_padding_plan *plan);
#endif
size_t instruction_size(instruction *ip, section *sec, taddr pc);
data_block *eval_instruction(instruction *ip, section *sec, taddr pc);
// Non-zero when the last instruction_size found that the bytes
// eval_instruction gives can no longer change, at any address and whatever
// follows, and that encoding them reports nothing: the core may then take
// them at once, and discard the instruction.
int instruction_settled(const instruction *ip);
// Non-zero when the size instruction_size gives this instruction is the same
// at any address and whatever follows, though its bytes may not be (a branch
// or a call to a label): the core may keep the place of its bytes inside a
// run of settled code and encode it there in the final pass.
int instruction_size_final(const instruction *ip);
#if HAVE_STORE_SETTLED
// For an instruction with a row: when it is settled (as instruction_settled
// answers), the bytes eval_instruction would give it (its size as the last
// instruction_size gave) are written to out and the answer is 1; no block
// is made for bytes that go straight into a run. Otherwise 0, and what out
// holds is of no meaning. Asked in place of instruction_settled where the
// bytes have room, so that a backend that finds out by encoding encodes once.
int store_settled_instruction(instruction *ip, section *sec, taddr pc, uint8_t *out);
#endif
// Frees an instruction together with the operands and expressions it owns.
void discard_instruction(instruction *ip);
data_block *eval_datadef(operand *op, size_t bitsize, section *sec, taddr pc);
// Non-zero when eval_datadef gives the data value's bytes without
// relocations or messages, the same at any address (a constant): the core
// may then take them at once, and discard the operand.
int datadef_settled(const operand *op, size_t bitsize);
#if HAVE_BYTE_OPERATORS
int eval_byte_operator(int type, taddr val, taddr *result, int cnst);
int find_byte_select_base(expr *p, symbol **base, section *sec, taddr pc);
#endif
