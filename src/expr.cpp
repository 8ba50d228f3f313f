#include "expr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "atom.h"
#include "ruvo.h"
#include "symbol.h"

char *expr_cursor;
expr_type parse_number_type = EXPR_NUM;
int pc_makes_label;
symbol *pc_dummy_symbol;
char pc_symbol_char = '$';

namespace {

constexpr const char *module_name = "expr";

// Long chains of operators are read and walked without recursion: only the
// operand of a parenthesis (a right-hand operand or the operand of a prefix
// operator) and the tree of a named symbol take a level of the C stack. The
// levels are counted so that a text nested too deeply is an error, not a
// stack overflow; the limits leave room for the frames of a sanitizer build.
constexpr int max_paren_depth = 1000;
constexpr int max_walk_nesting = 2000;
int paren_depth;
int walk_nesting;
bool parse_too_deep;

// An equate's tree of more nodes than this is shared with the trees that
// name it instead of copied into each, so that equates built on earlier
// ones twice over stay linear in size.
constexpr size_t max_copied_nodes = 64;

// Each top-level evaluation has its own serial number; 0 is none. Between
// begin_settled_evaluations and its end, evaluations without a section
// share one serial per kind.
uint64_t last_serial;
uint64_t walk_serial, wide_serial, float_serial, fold_serial;
bool settled;
uint64_t settled_walk_serial[2];  // compute_expr, locate_base

// Nodes of the left spines being walked, shared by the walkers: each takes
// the part above the size it found and leaves the stack as it was.
std::vector<expr *> spine;

struct nesting_guard {
  nesting_guard() {
    if (++walk_nesting > max_walk_nesting) {
      report_general(GMSG_TOO_DEEP, max_walk_nesting);
      exit_program();
    }
  }
  ~nesting_guard() { --walk_nesting; }
  nesting_guard(const nesting_guard &) = delete;
  nesting_guard &operator=(const nesting_guard &) = delete;
};

// Sets a walker's serial for one top-level call and puts the outer one back.
struct serial_scope {
  uint64_t &slot, saved;
  explicit serial_scope(uint64_t &s) : slot(s), saved(s) { slot = ++last_serial; }
  serial_scope(uint64_t &s, uint64_t serial) : slot(s), saved(s) { slot = serial; }
  ~serial_scope() { slot = saved; }
  serial_scope(const serial_scope &) = delete;
  serial_scope &operator=(const serial_scope &) = delete;
};

inline bool is_operator_node(const expr *p) {
  return p->type != EXPR_NUM && p->type != EXPR_HUGE && p->type != EXPR_FLOAT &&
         p->type != EXPR_SYM;
}

constexpr taddr taddr_min = std::numeric_limits<taddr>::min();

// Shifts work on 64 bits in the 64-bit build and on 32 bits elsewhere; the
// 16-bit builds widen their operand first.
#if RUVO_TADDR_BITS == 64
using shift_signed = int64_t;
using shift_unsigned = uint64_t;
constexpr unsigned shift_count_mask = 63;
#else
using shift_signed = int32_t;
using shift_unsigned = uint32_t;
constexpr unsigned shift_count_mask = 31;
#endif

// Wrapping taddr arithmetic, done unsigned so that no signed overflow occurs.
inline taddr wrap(uint64_t v) { return static_cast<taddr>(static_cast<taddr_unsigned>(v)); }
inline uint64_t bits_of(taddr v) { return static_cast<taddr_unsigned>(v); }

inline bool is_const_leaf(const expr *p) {
  return p && (p->type == EXPR_NUM || p->type == EXPR_HUGE || p->type == EXPR_FLOAT);
}

inline bool is_plain_label(const symbol *s) {
  return s && s->type == SYM_LAB && !(s->flags & WEAK);
}

expr *new_leaf(expr_type type) {
  expr *p = static_cast<expr *>(alloc_mem(sizeof(expr)));
  p->type = type;
  p->left = nullptr;
  p->right = nullptr;
  return p;
}

// ---------------------------------------------------------------- values

// The integer class shared by the folder and the evaluator. Returns 0 for a
// node type it does not know.
int integer_op(expr_type type, taddr a, taddr b, taddr *out, bool quiet) {
  taddr r = 0;
  switch (type) {
    case EXPR_ADD: r = wrap(bits_of(a) + bits_of(b)); break;
    case EXPR_SUB: r = wrap(bits_of(a) - bits_of(b)); break;
    case EXPR_MUL: r = wrap(bits_of(a) * bits_of(b)); break;
    case EXPR_DIV:
    case EXPR_MOD:
      if (b == 0) {
        if (!quiet) report_general(GMSG_DIVISION_BY_ZERO);
        r = 0;
      } else if (a == taddr_min && b == -1) {
        // The quotient does not fit; the remainder is exactly 0.
        if (type == EXPR_DIV) {
          if (!quiet) report_general(GMSG_DATA_OVERFLOW, RUVO_TADDR_BITS);
          r = taddr_min;
        } else {
          r = 0;
        }
      } else {
        r = type == EXPR_DIV ? static_cast<taddr>(a / b) : static_cast<taddr>(a % b);
      }
      break;
    case EXPR_NEG: r = wrap(0 - bits_of(a)); break;
    case EXPR_CPL: r = wrap(~bits_of(a)); break;
    case EXPR_LAND: r = (a != 0 && b != 0) ? -1 : 0; break;
    case EXPR_LOR: r = (a != 0 || b != 0) ? -1 : 0; break;
    case EXPR_BAND: r = wrap(bits_of(a) & bits_of(b)); break;
    case EXPR_BOR: r = wrap(bits_of(a) | bits_of(b)); break;
    case EXPR_XOR: r = wrap(bits_of(a) ^ bits_of(b)); break;
    case EXPR_NOT: r = a == 0 ? 1 : 0; break;
    case EXPR_SHL:
    case EXPR_SHR:
    case EXPR_SHRU: {
      unsigned count = static_cast<unsigned>(bits_of(b)) & shift_count_mask;
      shift_unsigned v;
      if (type == EXPR_SHL)
        v = static_cast<shift_unsigned>(static_cast<shift_signed>(a)) << count;
      else if (type == EXPR_SHR)
        v = static_cast<shift_unsigned>(static_cast<shift_signed>(a) >> count);
      else
        v = static_cast<shift_unsigned>(static_cast<taddr_unsigned>(a)) >> count;
      r = wrap(v);
      break;
    }
    case EXPR_LT: r = a < b ? -1 : 0; break;
    case EXPR_GT: r = a > b ? -1 : 0; break;
    case EXPR_LE: r = a <= b ? -1 : 0; break;
    case EXPR_GE: r = a >= b ? -1 : 0; break;
    case EXPR_NE: r = a != b ? -1 : 0; break;
    case EXPR_EQ: r = a == b ? -1 : 0; break;
    default: return 0;
  }
  *out = r;
  return 1;
}

// Truncates toward zero. A value outside the target's range saturates to
// the largest or smallest signed value of the target width, and a NaN is 0:
// no conversion is made that the value does not fit.
taddr float_to_taddr(floatval v) {
  if (std::isnan(v)) return 0;
  int bits = bytes_per_taddr * 8;
  if (bits > RUVO_TADDR_BITS || bits <= 0) bits = RUVO_TADDR_BITS;
  const uint64_t sign_bit = uint64_t{1} << (bits - 1);
  if (!float_in_range(v, bits)) return v < 0 ? wrap(0 - sign_bit) : wrap(sign_bit - 1);
  v = truncl(v);
  // In range: at least -2^(bits-1) and below 2^bits, bits being at most 64.
  if (v < 0) return wrap(static_cast<uint64_t>(static_cast<int64_t>(v)));
  return wrap(static_cast<uint64_t>(v));
}

taddr huge_leaf_value(hugeint v, bool quiet) {
  if (!quiet && !huge_fits(v, bytes_per_taddr * 8))
    report_general(GMSG_DATA_OVERFLOW, bytes_per_taddr * 8);
  return wrap(v.lo);
}

taddr float_leaf_value(floatval v, bool quiet) {
  if (!quiet && !float_in_range(v, bytes_per_taddr * 8))
    report_general(GMSG_DATA_OVERFLOW, bytes_per_taddr * 8);
  return float_to_taddr(v);
}

[[noreturn]] void recursive_symbol(symbol *sym) {
  report_general(GMSG_RECURSIVE_SYMBOL, sym->name);
  exit_program();  // only reached when the repeat filter swallowed the message
}

void update_pc_dummy(symbol *sym, section *sec, taddr pc) {
  if (sym != pc_dummy_symbol || !sec) return;
  sym->value = pc;
  sym->section = sec;
  if (sec->flags & SEC_ABSOLUTE)
    sym->flags |= ABS;
  else
    sym->flags &= ~ABS;
}

// ------------------------------------------------------------ evaluation

// Everything compute_expr and locate_base need about one subtree, gathered
// in a single bottom-up walk so that evaluation stays linear in the tree.
struct eval_info {
  taddr value;
  bool cnst;
  bool abs_ok;        // only numbers and ABS labels, the labels cancelling in pairs
  symbol *abs_label;  // the ABS label left over
  base_kind kind;     // the search for a base symbol of the form symbol +- constants
  symbol *base;
};

struct base_result {
  base_kind kind;
  symbol *base;
};

// The record that shares an equate's tree, with what the evaluators last
// worked out for it: within one evaluation a shared tree gives one answer
// however often it is named, so it is walked once.
struct shared_tree : symbol {
  uint64_t walk_serial;
  uint64_t wide_serial;
  uint64_t float_serial;
  eval_info walked;
  expr_type wide;
  int float_ok;
  floatval float_value;
  // What folding the tree gives with the symbols as they are now: a reader
  // of a copied tree would see the same.
  uint64_t fold_serial;
  bool fold_const;
  ::expr folded;
};

inline shared_tree *shared_record_of(symbol *sym) {
  return (sym->flags & SHARED_TREE) ? static_cast<shared_tree *>(sym) : nullptr;
}

// locate_base of an already walked subtree.
base_result located(expr *p, const eval_info &e, section *sec, taddr pc) {
#if HAVE_BYTE_OPERATORS
  symbol *sel = nullptr;
  if (int k = find_byte_select_base(p, &sel, sec, pc)) return {static_cast<base_kind>(k), sel};
#else
  (void)p;
  (void)sec;
  (void)pc;
#endif
  if (e.abs_ok) return e.abs_label ? base_result{BASE_SYMBOL, e.abs_label} : base_result{BASE_ABSOLUTE, nullptr};
  if (e.kind == BASE_ILLEGAL) return {BASE_ILLEGAL, nullptr};
  return {e.kind, e.base};
}

}  // namespace

expr held_value;

expr *symbol_tree(symbol *sym, expr *scratch) {
  if (sym->expr != &held_value) return sym->expr;
  *scratch = expr{};
  scratch->type = EXPR_NUM;
  scratch->value = sym->value;
  return scratch;
}

namespace {

eval_info walk(expr *p, section *sec, taddr pc, bool quiet);

eval_info walk_symbol(symbol *sym, section *sec, taddr pc, bool quiet) {
  eval_info e{0, false, false, nullptr, BASE_SYMBOL, sym};
  if (sym->type == SYM_EXPR) {
    shared_tree *shared = shared_record_of(sym);
    if (shared && walk_serial && shared->walk_serial == walk_serial) return shared->walked;
    if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
    if (!sym->expr) internal_error(925, module_name);
    expr held;
    sym->flags |= EVAL_BUSY;
    e = walk(symbol_tree(sym, &held), sec, pc, quiet);
    sym->flags &= ~EVAL_BUSY;
    if (shared) {
      shared->walk_serial = walk_serial;
      shared->walked = e;
    }
    return e;
  }
  update_pc_dummy(sym, sec, pc);
  if (is_plain_label(sym)) {
    e.value = sym->value;
    e.cnst = sym->section && (sym->section->flags & SEC_UNALLOCATED);
    if (sym->flags & ABS) {
      e.abs_ok = true;
      e.abs_label = sym;
    }
  }
  return e;
}

// The constant flag and value of a difference. The placement-independent
// shapes are Y+c - Z+d with both labels in one section, and absolute minus
// absolute; a pc-relative difference gets the addend of its relocation.
void eval_sub(expr *p, const eval_info &l, const eval_info &r, eval_info &e, section *sec,
              taddr pc) {
  e.value = wrap(bits_of(l.value) - bits_of(r.value));
  if (l.cnst && r.cnst) {
    e.cnst = true;
    return;
  }
  e.cnst = false;
  base_result y = located(p->left, l, sec, pc);
  base_result z = located(p->right, r, sec, pc);
  symbol *ys = y.base, *zs = z.base;
  if (!is_plain_label(zs)) return;
  if (!ys) {
    e.cnst = y.kind == BASE_ABSOLUTE && (zs->flags & ABS);
    return;
  }
  bool left_linear = l.abs_ok || (l.kind == BASE_SYMBOL && l.base == ys);
  bool right_linear = r.abs_ok || (r.kind == BASE_SYMBOL && r.base == zs);
  if (!left_linear || !right_linear) return;
  if (is_plain_label(ys) && ys->section == zs->section) {
    e.cnst = true;
    return;
  }
  if (sec && zs->section == sec) {
    if ((ys->flags & ABS) && (zs->flags & ABS)) {
      e.cnst = true;
      return;
    }
    taddr org = ys->section ? ys->section->org : 0;
    e.value = wrap(bits_of(e.value) + bits_of(pc) - bits_of(org));
  }
}

eval_info walk_leaf(expr *p, section *sec, taddr pc, bool quiet) {
  eval_info e{0, true, true, nullptr, BASE_ILLEGAL, nullptr};
  switch (p->type) {
    case EXPR_NUM: e.value = p->value; break;
    case EXPR_HUGE: e.value = huge_leaf_value(p->huge_value, quiet); break;
    case EXPR_FLOAT: e.value = float_leaf_value(expr_float(p), quiet); break;
    default: return walk_symbol(p->symbol, sec, pc, quiet);
  }
  return e;
}

// One operator node from what its operands gave.
eval_info combine(expr *p, const eval_info &l, const eval_info &r, section *sec, taddr pc,
                  bool quiet) {
  eval_info e{0, true, true, nullptr, BASE_ILLEGAL, nullptr};
  e.cnst = l.cnst && r.cnst;

  if (!l.abs_ok) {
    e.abs_ok = false;
  } else if (!l.abs_label) {
    e.abs_ok = r.abs_ok;
    e.abs_label = r.abs_label;
  } else {
    e.abs_ok = r.abs_ok;
    e.abs_label = r.abs_label ? nullptr : l.abs_label;
  }

  // A constant added to or taken from a based value keeps its base, so
  // "ext-.+2" is as pc-relative as "ext+2-.".
  if (p->type == EXPR_ADD) {
    if (l.cnst && (r.kind == BASE_SYMBOL || r.kind == BASE_PCREL)) {
      e.kind = r.kind;
      e.base = r.base;
    } else if (r.cnst && (l.kind == BASE_SYMBOL || l.kind == BASE_PCREL)) {
      e.kind = l.kind;
      e.base = l.base;
    }
  } else if (p->type == EXPR_SUB) {
    if (r.cnst && (l.kind == BASE_SYMBOL || l.kind == BASE_PCREL)) {
      e.kind = l.kind;
      e.base = l.base;
    } else if (l.kind == BASE_SYMBOL && r.kind == BASE_SYMBOL && sec && is_plain_label(r.base) &&
               r.base->section == sec) {
      // An absolute target seen from a relocatable position would need a
      // relocation that add_reloc never makes for ABS symbols: refuse it.
      if (!((l.base->flags & ABS) && !(r.base->flags & ABS))) {
        e.kind = BASE_PCREL;
        e.base = l.base;
      }
    }
  }

  if (p->type == EXPR_SUB) {
    eval_sub(p, l, r, e, sec, pc);
    return e;
  }
#if HAVE_BYTE_OPERATORS
  if (p->type == EXPR_LOBYTE || p->type == EXPR_HIBYTE) {
    taddr result;
    if (!eval_byte_operator(p->type, l.value, &result, l.cnst)) internal_error(1069, module_name);
    e.value = result;
    e.cnst = l.cnst;
    return e;
  }
#endif
  if (!integer_op(p->type, l.value, r.value, &e.value, quiet)) internal_error(1069, module_name);
  return e;
}

// Post-order, the left operand before the right one; the left spine is
// followed in a loop.
eval_info walk(expr *p, section *sec, taddr pc, bool quiet) {
  nesting_guard guard;
  const eval_info none{0, true, true, nullptr, BASE_ILLEGAL, nullptr};
  const size_t base = spine.size();
  while (is_operator_node(p) && p->left) {
    spine.push_back(p);
    p = p->left;
  }
  // A named symbol is walked from here: one frame less for each equate that
  // names another.
  eval_info acc = p->type == EXPR_SYM ? walk_symbol(p->symbol, sec, pc, quiet)
                  : is_operator_node(p)
                      ? combine(p, none, p->right ? walk(p->right, sec, pc, quiet) : none, sec, pc, quiet)
                      : walk_leaf(p, sec, pc, quiet);
  while (spine.size() > base) {
    expr *q = spine.back();
    spine.pop_back();
    eval_info r = q->right ? walk(q->right, sec, pc, quiet) : none;
    acc = combine(q, acc, r, sec, pc, quiet);
  }
  return acc;
}

// ---------------------------------------------------------------- folding

void fold_integer(expr *p, taddr a, taddr b) {
  taddr result;
#if HAVE_BYTE_OPERATORS
  if (p->type == EXPR_LOBYTE || p->type == EXPR_HIBYTE) {
    if (!eval_byte_operator(p->type, a, &result, 1)) return;
  } else
#endif
  if (!integer_op(p->type, a, b, &result, false)) {
    return;
  }
  discard_expr(p->left);
  discard_expr(p->right);
  p->left = p->right = nullptr;
  p->type = EXPR_NUM;
  p->value = result;
}

hugeint as_huge(const expr *p) {
  if (!p) return huge_zero();
  if (p->type == EXPR_HUGE) return p->huge_value;
  return huge_from_int64(p->value);
}

floatval as_float(const expr *p) {
  if (!p) return 0;
  if (p->type == EXPR_FLOAT) return expr_float(p);
  if (p->type == EXPR_HUGE) return huge_to_float(p->huge_value);
  return static_cast<floatval>(p->value);
}

// 128-bit operators shared by the folder and compute_expr_huge; truth values
// come back in *truth (as -1 or 0) with the result type EXPR_NUM.
int huge_op(expr_type type, hugeint a, hugeint b, hugeint *out, taddr *truth, bool *is_truth) {
  const hugeint zero = huge_zero();
  *is_truth = false;
  switch (type) {
    case EXPR_ADD: *out = huge_add(a, b); return 1;
    case EXPR_SUB: *out = huge_sub(a, b); return 1;
    case EXPR_MUL: *out = huge_mul(a, b); return 1;
    case EXPR_DIV:
    case EXPR_MOD:
      if (huge_cmp(b, zero) == 0) {
        report_general(GMSG_DIVISION_BY_ZERO);
        *out = zero;
      } else {
        *out = type == EXPR_DIV ? huge_div(a, b) : huge_mod(a, b);
      }
      return 1;
    case EXPR_NEG: *out = huge_neg(a); return 1;
    case EXPR_CPL: *out = huge_cpl(a); return 1;
    case EXPR_BAND: *out = huge_and(a, b); return 1;
    case EXPR_BOR: *out = huge_or(a, b); return 1;
    case EXPR_XOR: *out = huge_xor(a, b); return 1;
    case EXPR_NOT: *out = huge_lnot(a); return 1;
    case EXPR_SHL:
    case EXPR_SHR:
    case EXPR_SHRU: {
      int32_t count = static_cast<int32_t>(static_cast<uint32_t>(b.lo));
      *out = type == EXPR_SHL ? huge_shl(a, count)
             : type == EXPR_SHR ? huge_asr(a, count)
                                : huge_lsr(a, count);
      return 1;
    }
    default: break;
  }
  bool t;
  int c = huge_cmp(a, b);
  switch (type) {
    case EXPR_LAND: t = huge_cmp(a, zero) != 0 && huge_cmp(b, zero) != 0; break;
    case EXPR_LOR: t = huge_cmp(a, zero) != 0 || huge_cmp(b, zero) != 0; break;
    case EXPR_LT: t = c < 0; break;
    case EXPR_GT: t = c > 0; break;
    case EXPR_LE: t = c <= 0; break;
    case EXPR_GE: t = c >= 0; break;
    case EXPR_NE: t = c != 0; break;
    case EXPR_EQ: t = c == 0; break;
    default: return 0;
  }
  *is_truth = true;
  *truth = t ? -1 : 0;
  return 1;
}

void fold_huge(expr *p) {
  hugeint result;
  taddr truth;
  bool is_truth;
  if (!huge_op(p->type, as_huge(p->left), as_huge(p->right), &result, &truth, &is_truth)) return;
  discard_expr(p->left);
  discard_expr(p->right);
  p->left = p->right = nullptr;
  if (is_truth) {
    p->type = EXPR_NUM;
    p->value = truth;
  } else {
    p->type = EXPR_HUGE;
    p->huge_value = result;
  }
}

// Floating operators shared by the folder and compute_expr_float.
int float_op(expr_type type, floatval a, floatval b, floatval *out, bool *is_truth) {
  *is_truth = false;
  switch (type) {
    case EXPR_ADD: *out = a + b; return 1;
    case EXPR_SUB: *out = a - b; return 1;
    case EXPR_MUL: *out = a * b; return 1;
    case EXPR_NEG: *out = -a; return 1;
    case EXPR_DIV:
      if (b == 0.0L) {
        report_general(GMSG_DIVISION_BY_ZERO);
        *out = 0.0L;
      } else {
        *out = a / b;
      }
      return 1;
    default: break;
  }
  bool t;
  switch (type) {
    case EXPR_LT: t = std::isless(a, b); break;
    case EXPR_GT: t = std::isgreater(a, b); break;
    case EXPR_LE: t = std::islessequal(a, b); break;
    case EXPR_GE: t = std::isgreaterequal(a, b); break;
    case EXPR_EQ: t = !std::isunordered(a, b) && a == b; break;
    case EXPR_NE: t = std::isunordered(a, b) || a != b; break;
    default: return 0;
  }
  *is_truth = true;
  *out = t ? -1.0L : 0.0L;
  return 1;
}

void fold_float(expr *p) {
  floatval result;
  bool is_truth;
  if (!float_op(p->type, as_float(p->left), as_float(p->right), &result, &is_truth)) return;
  discard_expr(p->left);
  discard_expr(p->right);
  p->left = p->right = nullptr;
  if (is_truth) {
    p->type = EXPR_NUM;
    p->value = result != 0 ? -1 : 0;
  } else {
    p->type = EXPR_FLOAT;
    set_expr_float(p, result);
  }
}

// ---------------------------------------------------------------- parsing

// Blanks after a token; a comment character there ends the text.
inline char *skip_space(char *s) {
#if HAVE_SKIP_EXPR_BLANKS
  return skip_expr_blanks(s);
#else
  s = skip_blanks(s);
  if (*s == line_comment_char && *s) *s = '\0';
  return s;
#endif
}

inline void skip() { expr_cursor = skip_space(expr_cursor); }

expr *read_primary();

// Binding strength of the two-operand operators, loosest first; all of them
// associate to the left. 0 marks an open parenthesis on the operator stack.
enum : int8_t {
  PREC_PAREN = 0,
  PREC_LOR,
  PREC_LAND,
  PREC_EQ,
  PREC_REL,
  PREC_ADD,
  PREC_MUL,
  PREC_BITOR,
  PREC_BITXOR,
  PREC_BITAND,
  PREC_SHIFT,
};

struct binary_token {
  expr_type type;
  int8_t prec;  // PREC_PAREN: no operator here
  int8_t len;
};

// The two-operand operator at s. Each token means one operator wherever it
// stands: "<<" is a shift, "<>" and "!=" are not-equal, a "!" or "~" between
// operands is an inclusive or exclusive or; "++" and "--" end the expression.
binary_token match_binary(const char *s) {
  switch (s[0]) {
    case '|': return s[1] == '|' ? binary_token{EXPR_LOR, PREC_LOR, 2} : binary_token{EXPR_BOR, PREC_BITOR, 1};
    case '&': return s[1] == '&' ? binary_token{EXPR_LAND, PREC_LAND, 2} : binary_token{EXPR_BAND, PREC_BITAND, 1};
    case '=': return {EXPR_EQ, PREC_EQ, static_cast<int8_t>(s[1] == '=' ? 2 : 1)};
    case '!': return s[1] == '=' ? binary_token{EXPR_NE, PREC_EQ, 2} : binary_token{EXPR_BOR, PREC_BITOR, 1};
    case '<':
      if (s[1] == '<') return {EXPR_SHL, PREC_SHIFT, 2};
      if (s[1] == '>') return {EXPR_NE, PREC_EQ, 2};
      if (s[1] == '=') return {EXPR_LE, PREC_REL, 2};
      return {EXPR_LT, PREC_REL, 1};
    case '>':
      if (s[1] == '>') return {logical_right_shift ? EXPR_SHRU : EXPR_SHR, PREC_SHIFT, 2};
      if (s[1] == '=') return {EXPR_GE, PREC_REL, 2};
      return {EXPR_GT, PREC_REL, 1};
    case '+': return s[1] == '+' ? binary_token{EXPR_ADD, PREC_PAREN, 0} : binary_token{EXPR_ADD, PREC_ADD, 1};
    case '-': return s[1] == '-' ? binary_token{EXPR_SUB, PREC_PAREN, 0} : binary_token{EXPR_SUB, PREC_ADD, 1};
    case '*': return {EXPR_MUL, PREC_MUL, 1};
    case '%': return {EXPR_MOD, PREC_MUL, 1};
    case '/': return {EXPR_DIV, PREC_MUL, 1};
    case '^':
    case '~': return {EXPR_XOR, PREC_BITXOR, 1};
    default: return {EXPR_ADD, PREC_PAREN, 0};
  }
}

// An operator waiting for its right operand, or an open parenthesis with
// the prefix operator written before it (EXPR_NUM for none).
struct pending_operator {
  expr_type type;
  int8_t prec;
};

// The stacks of the expression reader; a read takes the part above the
// sizes it found and leaves them as they were.
std::vector<expr *> operand_stack;
std::vector<pending_operator> operator_stack;

// Makes the nodes of the waiting operators above base that bind at least
// as tightly as prec, stopping at an open parenthesis.
void reduce_operators(size_t base, int prec) {
  while (operator_stack.size() > base) {
    pending_operator op = operator_stack.back();
    if (op.prec == PREC_PAREN || op.prec < prec) return;
    operator_stack.pop_back();
    expr *right = operand_stack.back();
    operand_stack.pop_back();
    operand_stack.back() = new_expr_node(op.type, operand_stack.back(), right);
  }
}

// A whole expression, by precedence climbing over explicit stacks: neither
// a chain of operators nor nested parentheses take C stack. `first` is a
// primary read already, or null.
expr *read_expression(expr *first) {
  const size_t base = operator_stack.size();
  expr *operand = first;
  for (;;) {
    // An operand: prefix operators, then a primary or an open parenthesis.
    while (!operand) {
      // The operand of a prefix operator is a primary: "--1" is an error.
      expr_type unary = EXPR_NUM;
      bool prefix = true;
      switch (*expr_cursor) {
        case '-': unary = EXPR_NEG; break;
        case '~': unary = EXPR_CPL; break;
        case '!': unary = EXPR_NOT; break;
#if HAVE_BYTE_OPERATORS
        case '<': unary = EXPR_LOBYTE; break;
        case '>': unary = EXPR_HIBYTE; break;
#endif
        case '+': break;  // no node
        default: prefix = false; break;
      }
      if (prefix) {
        expr_cursor++;
        skip();
      }
      if (*expr_cursor == '(') {
        if (paren_depth >= max_paren_depth) {
          // The rest of the text is given up; the open levels see its end.
          if (!parse_too_deep) report_general(GMSG_TOO_DEEP, max_paren_depth);
          parse_too_deep = true;
          expr_cursor += strlen(expr_cursor);
          operand = num_leaf(0);
          break;
        }
        expr_cursor++;
        skip();
        paren_depth++;
        operator_stack.push_back({unary, PREC_PAREN});
        continue;
      }
      operand = read_primary();
      if (unary != EXPR_NUM) operand = new_expr_node(unary, operand, nullptr);
    }
    operand_stack.push_back(operand);
    operand = nullptr;

    // An operator, or the end of a parenthesis or of the expression.
    for (;;) {
      skip();
      binary_token op = match_binary(expr_cursor);
      if (op.prec != PREC_PAREN) {
        reduce_operators(base, op.prec);
        expr_cursor += op.len;
        skip();
        if (op.type == EXPR_DIV && *expr_cursor == '/') {
          // "a//b" and "a / / b" are remainders.
          op.type = EXPR_MOD;
          expr_cursor++;
          skip();
        }
        operator_stack.push_back({op.type, op.prec});
        break;
      }
      reduce_operators(base, PREC_LOR);
      if (operator_stack.size() == base) {
        expr *result = operand_stack.back();
        operand_stack.pop_back();
        return result;
      }
      pending_operator open = operator_stack.back();
      operator_stack.pop_back();
      paren_depth--;
      if (*expr_cursor == ')')
        expr_cursor++;
      else if (!parse_too_deep)
        report_general(GMSG_EXPECTED, ')');
      skip();
      if (open.type != EXPR_NUM) operand_stack.back() = new_expr_node(open.type, operand_stack.back(), nullptr);
    }
  }
}

// Whether a tree has at most `left` nodes; counts down what it finds.
bool tree_fits(const expr *p, size_t &left) {
  for (; p; p = p->left) {
    if (left == 0) return false;
    left--;
    if (p->right && !tree_fits(p->right, left)) return false;
  }
  return true;
}

// The shared record of an equate's tree as it is now; a redefinition gives
// the symbol a new tree and, when it is named, a new record.
symbol *shared_record(symbol *sym) {
  symbol *shared = symbol_shared(sym);
  if (shared && shared->expr == sym->expr) return shared;
  auto *rec = static_cast<shared_tree *>(alloc_zeroed(sizeof(shared_tree)));
  rec->type = SYM_EXPR;
  rec->flags = INTERNAL | SHARED_TREE;
  rec->name = sym->name;
  rec->expr = sym->expr;
  symbol_extra_of(sym)->shared = rec;
  return rec;
}

// The tree a named symbol stands for: equates are copied in as they are now,
// or, when large, named through a record that keeps their tree as it is now.
expr *symbol_reference(symbol *sym) {
  sym->flags |= USED_IN_EXPR;
  expr *p;
  if (sym->type == SYM_EXPR && sym->expr) {
    size_t budget = max_copied_nodes;
    expr held;
    expr *tree = symbol_tree(sym, &held);
    if (tree_fits(tree, budget)) return clone_expr(tree);
    sym = shared_record(sym);
  }
  p = new_leaf(EXPR_SYM);
  p->symbol = sym;
  return p;
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a character as a digit of radix 16, 99 for the others.
struct digit_table {
  uint8_t of[256];
  constexpr digit_table() : of() {
    for (int c = 0; c < 256; c++)
      of[c] = c >= '0' && c <= '9'   ? uint8_t(c - '0')
              : c >= 'a' && c <= 'f' ? uint8_t(c - 'a' + 10)
              : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10)
                                     : 99;
  }
};
constexpr digit_table digit_values;

int digit_value(char c, int radix) {
  int v = digit_values.of[static_cast<uint8_t>(c)];
  return v < radix ? v : -1;
}

// A decimal number with a fraction or an exponent becomes floating.
bool looks_floating(const char *s) {
  return (s[0] == '.' && s[1] >= '0' && s[1] <= '9') || s[0] == 'e' || s[0] == 'E';
}

char *read_float_digits(char *digits, floatval *out) {
  // Only decimal digits reach here, but strtold would read a "0x" as a hex
  // float: such a text is the number 0 followed by the rest.
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    *out = 0;
    return digits + 1;
  }
  char *end;
  *out = strtold(digits, &end);
  if (end == digits) {
    *out = 0;
    end = digits;
  }
  return end;
}

}  // namespace

// ------------------------------------------------------------ public API

expr *read_number(char *start, char *digits, int radix) {
  char *end = digits;
  expr *p = nullptr;
  if (parse_number_type == EXPR_NUM) {
    if (radix != 16 && (radix < 2 || radix > 10)) internal_error(141, module_name);
    taddr_unsigned value = 0;
    bool overflow = false;
    const taddr_unsigned limit = std::numeric_limits<taddr_unsigned>::max();
    // Below this no digit of any radix overflows: the exact test, a
    // division, is made only near the limit.
    constexpr taddr_unsigned safe = (std::numeric_limits<taddr_unsigned>::max() - 15) / 16;
    for (int d; (d = digit_value(*end, radix)) >= 0; end++) {
      if (value > safe &&
          value > (limit - static_cast<taddr_unsigned>(d)) / static_cast<taddr_unsigned>(radix)) {
        overflow = true;
        break;
      }
      value = static_cast<taddr_unsigned>(value * static_cast<taddr_unsigned>(radix) +
                                          static_cast<taddr_unsigned>(d));
    }
    if (overflow) {
      parse_number_type = EXPR_HUGE;
    } else if (radix == 10 && looks_floating(end)) {
      parse_number_type = EXPR_FLOAT;
    } else {
      p = new_leaf(EXPR_NUM);
      p->value = static_cast<taddr>(value);
    }
  }
  if (!p && parse_number_type == EXPR_FLOAT) {
    if (radix == 10) {
      floatval v;
      end = read_float_digits(digits, &v);
      p = float_leaf(v);
    } else {
      parse_number_type = EXPR_HUGE;
    }
  }
  if (!p && parse_number_type == EXPR_HUGE) {
    if (radix != 16 && (radix < 2 || radix > 10)) internal_error(164, module_name);
    hugeint value = huge_zero();
    end = digits;
    for (int d; (d = digit_value(*end, radix)) >= 0; end++)
      value = huge_add_int64(huge_mul_uint64(value, static_cast<uint64_t>(radix)), d);
    if (radix == 10 && looks_floating(end)) {
      parse_number_type = EXPR_FLOAT;
      floatval v;
      end = read_float_digits(digits, &v);
      p = float_leaf(v);
    } else {
      p = new_leaf(EXPR_HUGE);
      p->huge_value = value;
    }
  }
  if (!p) internal_error(174, module_name);
  // "08" or "0b102" is a mistake, not a number followed by more text: the
  // stray digits belong to the number.
  if (radix < 10 && is_decimal_digit(*end)) {
    report_general(GMSG_BAD_DIGIT, *end, radix);
    while (is_decimal_digit(*end)) end++;
  }
  expr_cursor = skip_space(scan_radix_suffix(start, end));
  return p;
}

namespace {

expr *read_char_constant() {
  const char delim = *expr_cursor++;
  taddr_unsigned value = 0;
  int count = 0;
  unsigned char last = 0;
  for (;;) {
    char c = *expr_cursor;
    if (c == '\0') break;
    if (c == '\\') {
      expr_cursor = read_escape(expr_cursor, &c);
    } else if (c == delim) {
      expr_cursor++;
      if (*expr_cursor != delim) break;
      expr_cursor++;
    } else {
      expr_cursor++;
    }
    if (++count > bytes_per_taddr) {
      report_general(GMSG_DATA_OVERFLOW, bytes_per_taddr * 8);
      count--;
      break;
    }
    last = static_cast<unsigned char>(c);
    value = static_cast<taddr_unsigned>(value | static_cast<taddr_unsigned>(
                                                    static_cast<taddr_unsigned>(last) << (8 * (count - 1))));
  }
  // Bytes combine unsigned; only the last (most significant) one is signed.
  int top = 8 * count;
  if (count > 0 && (last & 0x80) && top < RUVO_TADDR_BITS)
    value = static_cast<taddr_unsigned>(value | static_cast<taddr_unsigned>(
                                                    ~static_cast<taddr_unsigned>(0) << top));
  skip();
  expr *p = new_leaf(EXPR_NUM);
  p->value = static_cast<taddr>(value);
  return p;
}

// Everything but a parenthesis, which read_expression takes itself.
expr *read_primary() {
  char *s = expr_cursor;
  if (char *name = scan_local_label(&expr_cursor)) {
    symbol *sym = import_symbol(name);
    free_mem(name);
    return symbol_reference(sym);
  }

  int radix = 0;
  char *digits = scan_radix_prefix(s, &radix);
  if (radix != 0) return read_number(s, digits, radix);

  if (*s == pc_symbol_char && *s && !is_id_char(s[1])) {
    expr_cursor++;
    skip();
    if (!pc_makes_label) return pc_symbol_node();
    symbol *label = make_temp_label(active_section);
    if (label->type == SYM_LAB) append_atom(label->section, make_label_atom(label));
    return symbol_reference(label);
  }

  if (char *end = skip_ident(s)) {
    // Known names are found in place; only a new import copies its name.
    symbol *sym = lookup_symbol_len(s, static_cast<size_t>(end - s));
    if (!sym) {
      char saved = *end;
      *end = '\0';
      sym = import_unknown_symbol(s);
      *end = saved;
    }
    expr_cursor = end;
    skip();
    return symbol_reference(sym);
  }

  if (*s == '\'' || *s == '"') return read_char_constant();

  report_general(GMSG_NUMBER_OR_ID_EXPECTED);
  return num_leaf(-1);
}

bool is_decimal(char c) { return c >= '0' && c <= '9'; }

// A plain number that a delimiter ends is by far the commonest operand:
// decimal, hexadecimal with "0x" (the fill bytes of compiler alignments,
// masks) or with a syntax's one-character prefix. It is read without the
// descent through every precedence level. Its value at s (no sign) and
// where the descent would leave the cursor behind it; false for anything
// else.
bool scan_plain_number(char *s, taddr_unsigned *out, char **after) {
  int radix = 0;
  char *digits;
  // Decimal, "0x", and the one-character prefixes of a syntax ("$12",
  // "%101"): no local label is written that way.
  int shift;
  if (is_decimal(*s)) {
    if (*s == '0' && is_decimal(s[1])) return false;
    digits = scan_radix_prefix(s, &radix);
    if (radix == 16 && digits == s + 2)
      shift = 4;
    else if (digits == s && radix == 10)
      shift = 0;
    else
      return false;
  } else {
    digits = scan_radix_prefix(s, &radix);
    if (digits != s + 1) return false;
    shift = radix == 16 ? 4 : radix == 8 ? 3 : radix == 2 ? 1 : 0;
    if (!shift) return false;
  }
  const taddr_unsigned limit = std::numeric_limits<taddr_unsigned>::max();
  // Below this no digit can overflow: the exact test is left for the rest.
  constexpr taddr_unsigned safe = (std::numeric_limits<taddr_unsigned>::max() - 9) / 10;
  taddr_unsigned value = 0;
  char *end = digits;
  if (shift) {
    // A value too wide for taddr is the descent's (a huge number).
    for (int d; (d = digit_value(*end, radix)) >= 0; end++) {
      if (value > (limit >> shift)) return false;
      value = static_cast<taddr_unsigned>(value << shift | static_cast<taddr_unsigned>(d));
    }
    if (end == digits) return false;
  }
  for (; !shift && is_decimal(*end); end++) {
    auto d = static_cast<taddr_unsigned>(*end - '0');
    if (value > safe && value > (limit - d) / 10) return false;
    value = static_cast<taddr_unsigned>(value * 10 + d);
  }
  char c = *end;
  if (c != ' ' && c != '\t' && c != ',' && c != ')' && c != '(' && c != '\0' &&
      !(c == line_comment_char && c))
    return false;
  if (scan_radix_suffix(s, end) != end) return false;
  // The descent skips the same blanks (and cuts a comment) after a number.
  char *next = skip_space(end);
  c = *next;
  if (c != ',' && c != ')' && c != '(' && c != '\0') return false;
  *out = value;
  *after = next;
  return true;
}

// Such a number, negated or not, into the tree that the descent would
// build; null (the cursor unmoved) for anything else.
expr *read_plain_number() {
  char *s = expr_cursor;
  bool negative = *s == '-';
  if (negative) s++;
  taddr_unsigned value;
  char *next;
  if (!scan_plain_number(s, &value, &next)) return nullptr;
  expr_cursor = next;
  expr *leaf = new_leaf(EXPR_NUM);
  leaf->value = static_cast<taddr>(value);
  return negative ? new_expr_node(EXPR_NEG, leaf, nullptr) : leaf;
}

// A name is the commonest operand after a number (jump and call targets).
// It is read as the descent would read it; when a delimiter follows, no
// level of the descent has anything to add, otherwise the descent goes on
// from the primary already read.
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

expr *read_plain_symbol() {
  if (!is_ascii_letter(*expr_cursor)) return nullptr;
  expr *p = read_primary();
  char c = *expr_cursor;
  if (c == ',' || c == ')' || c == '(' || c == '\0') return p;
  return read_expression(p);
}

expr *parse_entry(char **s, int pc_label, expr_type number_type) {
  pc_makes_label = pc_label;
  parse_number_type = number_type;
  expr_cursor = *s;
  paren_depth = 0;
  parse_too_deep = false;
  expr *tree = number_type == EXPR_NUM ? read_plain_number() : nullptr;
  if (!tree) tree = read_plain_symbol();
  if (!tree) tree = read_expression(nullptr);
  if (parse_too_deep) {
    // Reported where the limit was reached; what was read is unusable.
    discard_expr(tree);
    tree = num_leaf(0);
  } else if (tree->type != EXPR_NUM || tree->left || tree->right) {
    // A number leaf, the commonest tree, has nothing to fold.
    fold_constants(tree);
  }
  *s = expr_cursor;
  return tree;
}

}  // namespace

bool read_plain_constant(char **s, taddr *value) {
  taddr_unsigned v;
  char *next;
  if (!scan_plain_number(*s, &v, &next)) return false;
  *s = next;
  *value = static_cast<taddr>(v);
  return true;
}

expr *read_expr(char **s) { return parse_entry(s, 0, EXPR_NUM); }
expr *read_expr_pc_label(char **s) { return parse_entry(s, 1, EXPR_NUM); }
expr *read_expr_huge(char **s) { return parse_entry(s, 0, EXPR_HUGE); }
expr *read_expr_float(char **s) { return parse_entry(s, 0, EXPR_FLOAT); }

expr *alloc_expr_node() { return new_leaf(EXPR_NUM); }

expr *new_expr_node(expr_type type, expr *left, expr *right) {
  expr *p = new_leaf(type);
  p->left = left;
  p->right = right;
  return p;
}

expr *num_leaf(taddr value) {
  expr *p = new_leaf(EXPR_NUM);
  p->value = value;
  return p;
}

expr *huge_leaf(hugeint value) {
  expr *p = new_leaf(EXPR_HUGE);
  p->huge_value = value;
  return p;
}

expr *float_leaf(floatval value) {
  expr *p = new_leaf(EXPR_FLOAT);
  set_expr_float(p, value);
  return p;
}

expr *pc_symbol_node() {
  if (!pc_dummy_symbol) {
    pc_dummy_symbol = import_symbol(" *current pc dummy*");
    pc_dummy_symbol->type = SYM_LAB;
    pc_dummy_symbol->flags |= INTERNAL | PROT;
  }
  expr *p = new_leaf(EXPR_SYM);
  p->symbol = pc_dummy_symbol;
  return p;
}

// The left spine is copied in a loop, each node's right operand first.
expr *clone_expr(expr *tree) {
  nesting_guard guard;
  expr *result = nullptr;
  expr **slot = &result;
  for (expr *t = tree; t; t = t->left) {
    expr *p = static_cast<expr *>(alloc_mem(sizeof(expr)));
    *p = *t;
    p->right = clone_expr(t->right);
    *slot = p;
    slot = &p->left;
  }
  *slot = nullptr;
  return result;
}

void discard_expr(expr *tree) {
  // Most operands have no tree or a single leaf (and most have no scale):
  // they need no nesting count.
  if (!tree) return;
  if (!tree->left && !tree->right) {
    free_mem(tree);
    return;
  }
  nesting_guard guard;
  while (tree) {
    discard_expr(tree->right);
    expr *left = tree->left;
    free_mem(tree);
    tree = left;
  }
}

namespace {

// The constant a shared tree folds to now, or null: folded once per
// top-level fold, however often the tree is named in it.
const expr *folded_shared(shared_tree *sh) {
  if (sh->fold_serial != fold_serial) {
    sh->fold_serial = fold_serial;
    expr *copy = clone_expr(sh->expr);
    fold_constants(copy);
    sh->fold_const = is_const_leaf(copy) && !copy->left && !copy->right;
    if (sh->fold_const) sh->folded = *copy;
    discard_expr(copy);
  }
  return sh->fold_const ? &sh->folded : nullptr;
}

// A symbol node takes the type and value of the constant leaf it names.
void take_const_leaf(expr *p, const expr *leaf) {
  p->type = leaf->type;
  if (leaf->type == EXPR_NUM)
    p->value = leaf->value;
  else if (leaf->type == EXPR_HUGE)
    p->huge_value = leaf->huge_value;
  else
    set_expr_float(p, expr_float(leaf));
}

// One node of fold_constants, its left operand folded already.
void fold_node(expr *p) {
  fold_constants(p->right);
  if (!p->left && !p->right) {
    if (p->type == EXPR_SYM)
      if (shared_tree *sh = shared_record_of(p->symbol))
        if (const expr *leaf = folded_shared(sh)) {
          take_const_leaf(p, leaf);
          return;
        }
    expr held;
    const expr *tree = p->type == EXPR_SYM && p->symbol->type == SYM_EXPR
                           ? symbol_tree(p->symbol, &held)
                           : nullptr;
    if (is_const_leaf(tree) && !tree->left && !tree->right) take_const_leaf(p, tree);
    return;
  }
  // (a + c1) + c2 and its kin become a + (c1 + c2): a symbol stepped by a
  // constant again and again (.set y, y+1) keeps a tree of three nodes
  // instead of one that grows with every step. Same value at the width.
  if ((p->type == EXPR_ADD || p->type == EXPR_SUB) && p->right->type == EXPR_NUM &&
      (p->left->type == EXPR_ADD || p->left->type == EXPR_SUB) && p->left->right->type == EXPR_NUM) {
    expr *inner = p->left;
    taddr_unsigned c1 = taddr_unsigned(inner->right->value);
    taddr_unsigned c2 = taddr_unsigned(p->right->value);
    if (inner->type == EXPR_SUB) c1 = 0 - c1;
    if (p->type == EXPR_SUB) c2 = 0 - c2;
    p->type = EXPR_ADD;
    p->right->value = taddr(c1 + c2);
    p->left = inner->left;
    inner->left = nullptr;
    discard_expr(inner);
    return;
  }
  if (!is_const_leaf(p->left) || (p->right && !is_const_leaf(p->right))) return;
  expr_type widest = p->left->type;
  if (p->right && p->right->type > widest) widest = p->right->type;
  if (widest == EXPR_NUM)
    fold_integer(p, p->left->value, p->right ? p->right->value : 0);
  else if (widest == EXPR_HUGE)
    fold_huge(p);
  else
    fold_float(p);
}

}  // namespace

// Post-order; the left spine in a loop, from its bottom up.
void fold_constants(expr *p) {
  if (!p) return;
  nesting_guard guard;
  serial_scope serial = fold_serial ? serial_scope(fold_serial, fold_serial) : serial_scope(fold_serial);
  const size_t base = spine.size();
  for (; p->left; p = p->left) spine.push_back(p);
  fold_node(p);
  while (spine.size() > base) {
    expr *q = spine.back();
    spine.pop_back();
    fold_node(q);
  }
}

int compute_expr_tree(expr *tree, taddr *out, section *sec, taddr pc) {
  if (!tree) internal_error(925, module_name);
  serial_scope serial = settled && !sec ? serial_scope(walk_serial, settled_walk_serial[0])
                                         : serial_scope(walk_serial);
  // A lone symbol, as most jump targets are, needs none of walk's frame.
  eval_info e = tree->type == EXPR_SYM ? walk_symbol(tree->symbol, sec, pc, false)
                                       : walk(tree, sec, pc, false);
  *out = e.value;
  return e.cnst ? 1 : 0;
}

base_kind locate_base(expr *tree, symbol **base, section *sec, taddr pc) {
  if (!tree) internal_error(925, module_name);
  serial_scope serial = settled && !sec ? serial_scope(walk_serial, settled_walk_serial[1])
                                         : serial_scope(walk_serial);
  // The values were computed and reported by compute_expr already.
  eval_info e = tree->type == EXPR_SYM ? walk_symbol(tree->symbol, sec, pc, true)
                                       : walk(tree, sec, pc, true);
  base_result b = located(tree, e, sec, pc);
  *base = b.base;
  return b.kind;
}

namespace {

expr_type widest_in(expr *p);

// The tree of an expression symbol, walked once per top-level call when shared.
expr_type widest_of_symbol(symbol *sym) {
  if (sym->type != SYM_EXPR) return EXPR_NUM;
  shared_tree *shared = shared_record_of(sym);
  if (shared && shared->wide_serial == wide_serial) return shared->wide;
  if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
  sym->flags |= EVAL_BUSY;
  expr held;
  expr_type t = widest_in(symbol_tree(sym, &held));
  sym->flags &= ~EVAL_BUSY;
  if (shared) {
    shared->wide_serial = wide_serial;
    shared->wide = t;
  }
  return t;
}

expr_type widest_in(expr *p) {
  nesting_guard guard;
  auto best = static_cast<expr_type>(0);
  // Down the left spine; each right operand on the way is a subtree of its own.
  for (; p; p = p->left) {
    expr_type t;
    switch (p->type) {
      case EXPR_NUM:
      case EXPR_HUGE:
      case EXPR_FLOAT: return p->type > best ? p->type : best;
      case EXPR_SYM: t = widest_of_symbol(p->symbol); return t > best ? t : best;
      default: t = widest_in(p->right); break;
    }
    if (t > best) best = t;
  }
  return best;
}

int float_of_tree(expr *p, floatval *out);

int float_of_leaf(expr *p, floatval *out) {
  switch (p->type) {
    case EXPR_NUM: *out = static_cast<floatval>(p->value); return 1;
    case EXPR_HUGE: *out = huge_to_float(p->huge_value); return 1;
    case EXPR_FLOAT: *out = expr_float(p); return 1;
    default: break;
  }
  symbol *sym = p->symbol;
  if (sym->type != SYM_EXPR || !sym->expr) return 0;
  shared_tree *shared = shared_record_of(sym);
  if (shared && shared->float_serial == float_serial) {
    if (shared->float_ok) *out = shared->float_value;
    return shared->float_ok;
  }
  if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
  sym->flags |= EVAL_BUSY;
  floatval v = 0;
  expr held;
  int ok = float_of_tree(symbol_tree(sym, &held), &v);
  sym->flags &= ~EVAL_BUSY;
  if (shared) {
    shared->float_serial = float_serial;
    shared->float_ok = ok;
    shared->float_value = v;
  }
  if (ok) *out = v;
  return ok;
}

// Post-order like walk; the first operand that cannot be evaluated ends it.
int float_of_tree(expr *p, floatval *out) {
  nesting_guard guard;
  const size_t base = spine.size();
  while (is_operator_node(p) && p->left) {
    spine.push_back(p);
    p = p->left;
  }
  floatval acc = 0;
  int ok;
  bool is_truth;
  if (!is_operator_node(p)) {
    ok = float_of_leaf(p, &acc);
  } else {
    floatval b = 0;
    ok = (!p->right || float_of_tree(p->right, &b)) && float_op(p->type, 0, b, &acc, &is_truth);
  }
  while (spine.size() > base) {
    expr *q = spine.back();
    spine.pop_back();
    if (!ok) continue;
    floatval b = 0;
    ok = (!q->right || float_of_tree(q->right, &b)) && float_op(q->type, acc, b, &acc, &is_truth);
  }
  if (ok) *out = acc;
  return ok;
}

int huge_of_tree(expr *p, hugeint *out);

int huge_of_leaf(expr *p, hugeint *out) {
  switch (p->type) {
    case EXPR_NUM: *out = huge_from_int64(p->value); return 1;
    case EXPR_HUGE: *out = p->huge_value; return 1;
    case EXPR_FLOAT: *out = float_to_huge(expr_float(p)); return 1;
    default: break;
  }
  symbol *sym = p->symbol;
  if (sym->type != SYM_EXPR || !sym->expr) {
    *out = huge_zero();
    return 0;
  }
  if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
  sym->flags |= EVAL_BUSY;
  expr held;
  int ok = huge_of_tree(symbol_tree(sym, &held), out);
  sym->flags &= ~EVAL_BUSY;
  return ok;
}

int huge_of_node(expr *q, hugeint a, hugeint *out) {
  *out = huge_zero();
  if (q->type > EXPR_SYM) return 0;
  hugeint b = huge_zero();
  if (q->right && !huge_of_tree(q->right, &b)) return 0;
  taddr truth;
  bool is_truth;
  if (!huge_op(q->type, a, b, out, &truth, &is_truth)) return 0;
  if (is_truth) *out = huge_from_int64(truth);
  return 1;
}

int huge_of_tree(expr *p, hugeint *out) {
  nesting_guard guard;
  const size_t base = spine.size();
  while (is_operator_node(p) && p->left && p->type <= EXPR_SYM) {
    spine.push_back(p);
    p = p->left;
  }
  hugeint acc = huge_zero();
  int ok = is_operator_node(p) ? huge_of_node(p, huge_zero(), &acc) : huge_of_leaf(p, &acc);
  while (spine.size() > base) {
    expr *q = spine.back();
    spine.pop_back();
    if (ok) ok = huge_of_node(q, acc, &acc);
  }
  *out = ok ? acc : huge_zero();
  return ok;
}

}  // namespace

void begin_settled_evaluations() {
  settled = true;
  settled_walk_serial[0] = ++last_serial;
  settled_walk_serial[1] = ++last_serial;
}

void end_settled_evaluations() { settled = false; }

expr_type widest_leaf_type(expr *p) {
  serial_scope serial(wide_serial);
  return widest_in(p);
}

int compute_expr_or_base(expr *tree, taddr *out, base_kind *kind, symbol **base, section *sec,
                         taddr pc) {
  if (!tree) internal_error(925, module_name);
  if (tree->type == EXPR_NUM) {
    *out = tree->value;
    return 1;
  }
#if HAVE_BYTE_OPERATORS
  constexpr bool byte_select = true;
#else
  constexpr bool byte_select = false;
#endif
  // A settled evaluation without a section has a serial for each question;
  // a byte selection is searched for by a walk of its own.
  if (byte_select || (settled && !sec)) {
    if (compute_expr(tree, out, sec, pc)) return 1;
    *kind = locate_base(tree, base, sec, pc);
    return 0;
  }
  // One walk answers both: the quiet walk of locate_base would find the same
  // value, base and kind, and compute_expr's reported what there is.
  serial_scope serial(walk_serial);
  eval_info e = tree->type == EXPR_SYM ? walk_symbol(tree->symbol, sec, pc, false)
                                       : walk(tree, sec, pc, false);
  *out = e.value;
  if (e.cnst) return 1;
  base_result b = located(tree, e, sec, pc);
  *base = b.base;
  *kind = b.kind;
  return 0;
}

int compute_expr_float(expr *p, floatval *out) {
  if (!p) internal_error(1205, module_name);
  serial_scope serial(float_serial);
  return float_of_tree(p, out);
}

int compute_expr_huge(expr *p, hugeint *out) {
  if (!p) internal_error(1082, module_name);
  return huge_of_tree(p, out);
}

size_t format_expr(char *out, expr *tree) {
  if (!tree) internal_error(1279, module_name);
  fold_constants(tree);
  int len;
  switch (tree->type) {
    case EXPR_NUM:
      len = snprintf(out, expr_text_max, "%lld=0x%llx", static_cast<long long>(tree->value),
                     static_cast<unsigned long long>(static_cast<uint64_t>(int64_t{tree->value}) & addr_mask));
      break;
    case EXPR_HUGE:
      len = snprintf(out, expr_text_max, "0x%016llx%016llx",
                     static_cast<unsigned long long>(tree->huge_value.hi),
                     static_cast<unsigned long long>(tree->huge_value.lo));
      break;
    case EXPR_FLOAT:
      len = snprintf(out, expr_text_max, "%.8g", static_cast<double>(expr_float(tree)));
      break;
    default:
      len = snprintf(out, expr_text_max, "complex expression");
      break;
  }
  return len < 0 ? 0 : size_t(len) < expr_text_max ? size_t(len) : expr_text_max - 1;
}

void dump_expr(FILE *f, expr *tree) {
  char text[expr_text_max];
  fwrite(text, 1, format_expr(text, tree), f);
}

taddr read_const_expr(char **s) {
  // Most constants are a plain number: no tree is made to be thrown away.
  taddr plain;
  if (read_plain_constant(s, &plain)) return plain;
  expr *tree = read_expr(s);
  fold_constants(tree);
  taddr value = 0;
  switch (tree->type) {
    case EXPR_NUM: value = tree->value; break;
    case EXPR_HUGE: report_general(GMSG_HUGE_NOT_CONSTANT); break;
    case EXPR_FLOAT: report_general(GMSG_FLOAT_NOT_CONSTANT); break;
    default: report_general(GMSG_NOT_CONSTANT); break;
  }
  discard_expr(tree);
  return value;
}
