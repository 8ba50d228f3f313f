// Expression trees: the parser of operand text, constant folding and the
// evaluators that give a tree its value, constant flag and relocation base.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cpu.h"  // fixes the taddr width and the build's HAVE_* points
#include "core_types.h"
#include "hugeint.h"

// The numbering is fixed: the evaluators dispatch on it and
// EXPR_NUM < EXPR_HUGE < EXPR_FLOAT orders the value classes.
enum expr_type : int32_t {
  EXPR_ADD = 0,
  EXPR_SUB = 1,
  EXPR_MUL = 2,
  EXPR_DIV = 3,
  EXPR_MOD = 4,
  EXPR_NEG = 5,
  EXPR_CPL = 6,
  EXPR_LAND = 7,
  EXPR_LOR = 8,
  EXPR_BAND = 9,
  EXPR_BOR = 10,
  EXPR_XOR = 11,
  EXPR_NOT = 12,
  EXPR_SHL = 13,
  EXPR_SHR = 14,
  EXPR_SHRU = 15,
  EXPR_LT = 16,
  EXPR_GT = 17,
  EXPR_LE = 18,
  EXPR_GE = 19,
  EXPR_NE = 20,
  EXPR_EQ = 21,
  EXPR_NUM = 22,
  EXPR_HUGE = 23,
  EXPR_FLOAT = 24,
  EXPR_SYM = 25,
#if HAVE_BYTE_OPERATORS
  EXPR_LOBYTE = 26,
  EXPR_HIBYTE = 27,
#endif
};

enum base_kind : int32_t {
  BASE_ABSOLUTE = -1,
  BASE_ILLEGAL = 0,
  BASE_SYMBOL = 1,
  BASE_PCREL = 2,
};

struct expr {
  expr_type type;
  expr *left;   // the only operand of a one-operand node
  expr *right;
  union {
    taddr value;           // EXPR_NUM
    hugeint huge_value;    // EXPR_HUGE
    // EXPR_FLOAT: a floatval's bytes, through expr_float and set_expr_float.
    // A floatval member would align every node to 16 bytes and make it 48
    // bytes long; unsettled code keeps a tree for most of its lines.
    alignas(8) unsigned char float_bytes[sizeof(floatval)];
    struct symbol *symbol; // EXPR_SYM
  };
};

inline floatval expr_float(const expr *p) {
  floatval v;
  memcpy(&v, p->float_bytes, sizeof v);
  return v;
}
inline void set_expr_float(expr *p, floatval v) { memcpy(p->float_bytes, &v, sizeof v); }

// Parser state: one parse runs to its end before another starts.
extern char *expr_cursor;
extern expr_type parse_number_type;
extern int pc_makes_label;
extern symbol *pc_dummy_symbol;
extern char pc_symbol_char;

// Entry points: parse the longest expression at *s, fold it and move *s
// behind it and the blanks after it. Never null.
expr *read_expr(char **s);
expr *read_expr_pc_label(char **s);
expr *read_expr_huge(char **s);
expr *read_expr_float(char **s);
// The number reader of the primaries: digits at `digits` in the radix the
// syntax's prefix gave, `start` being where the prefix began.
expr *read_number(char *start, char *digits, int radix);

expr *alloc_expr_node();
expr *new_expr_node(expr_type type, expr *left, expr *right);
expr *num_leaf(taddr value);
// The tree of an absolute label made a constant once nothing moves
// (make_constant): the number stays in the symbol's value field and this
// shared marker stands for its leaf, as a program has such a label every
// few lines and each leaf of its own would take a node. Trees of symbols
// are read through symbol_tree.
extern expr held_value;
// The tree an expression symbol stands for: its own, or for a held value
// that value's number leaf, written to scratch.
expr *symbol_tree(symbol *sym, expr *scratch);
expr *huge_leaf(hugeint value);
expr *float_leaf(floatval value);
expr *pc_symbol_node();
expr *clone_expr(expr *tree);
void discard_expr(expr *tree);

void fold_constants(expr *tree);
// compute_expr for a tree that is not a lone number.
int compute_expr_tree(expr *tree, taddr *out, section *sec, taddr pc);
// Most operands are a single number: answered here, without a call, as
// sizing and encoding ask for every operand several times.
inline int compute_expr(expr *tree, taddr *out, section *sec, taddr pc) {
  if (tree && tree->type == EXPR_NUM) {
    *out = tree->value;
    return 1;
  }
  return compute_expr_tree(tree, out, sec, pc);
}
base_kind locate_base(expr *tree, symbol **base, section *sec, taddr pc);
// compute_expr, and for a value that is not constant also what locate_base
// gives (*kind, *base): a target that is a label is walked once, not twice.
int compute_expr_or_base(expr *tree, taddr *out, base_kind *kind, symbol **base, section *sec,
                         taddr pc);
// Evaluations without a section between these calls may take what an
// earlier one found for a shared equate tree: for a run of evaluations over
// symbols that no longer move, as the end-of-run checks are.
void begin_settled_evaluations();
void end_settled_evaluations();
expr_type widest_leaf_type(expr *tree);
int compute_expr_float(expr *tree, floatval *out);
int compute_expr_huge(expr *tree, hugeint *out);
void dump_expr(FILE *f, expr *tree);
// The same text at out, which has room for expr_text_max bytes; its length.
constexpr size_t expr_text_max = 48;
size_t format_expr(char *out, expr *tree);
taddr read_const_expr(char **s);
// A plain number (no sign) that a delimiter ends: its value, and *s moved
// as read_expr would move it; false, *s unmoved, for anything else.
bool read_plain_constant(char **s, taddr *value);
