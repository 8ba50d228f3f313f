#include "expr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "atom.h"
#include "ruvo.h"
#include "symbol.h"

char *expr_cursor;
expr_type parse_number_type = EXPR_NUM;
int pc_makes_label;
symbol *pc_dummy_symbol;
char pc_symbol_char = '$';

unsigned long symbol_references;

namespace {

constexpr const char *module_name = "expr";

// The walkers recurse over a tree, so a hostile line must not make one deeper
// than the stack allows: a parse stops at this many parentheses or nodes
// (equates cloned in count) and reports the expression as unusable.
constexpr int max_paren_depth = 500;
constexpr size_t max_parse_nodes = 5000;
int paren_depth;
// A primary read ahead by read_plain_symbol: the next read_unary returns it.
expr *pending_primary;
size_t parse_nodes;
bool parse_too_deep;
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
  parse_nodes++;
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

eval_info walk(expr *p, section *sec, taddr pc, bool quiet);

eval_info walk_symbol(symbol *sym, section *sec, taddr pc, bool quiet) {
  eval_info e{0, false, false, nullptr, BASE_SYMBOL, sym};
  if (sym->type == SYM_EXPR) {
    if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
    if (!sym->expr) internal_error(925, module_name);
    sym->flags |= EVAL_BUSY;
    e = walk(sym->expr, sec, pc, quiet);
    sym->flags &= ~EVAL_BUSY;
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

eval_info walk(expr *p, section *sec, taddr pc, bool quiet) {
  eval_info e{0, true, true, nullptr, BASE_ILLEGAL, nullptr};
  switch (p->type) {
    case EXPR_NUM:
      e.value = p->value;
      return e;
    case EXPR_HUGE:
      e.value = huge_leaf_value(p->huge_value, quiet);
      return e;
    case EXPR_FLOAT:
      e.value = float_leaf_value(p->float_value, quiet);
      return e;
    case EXPR_SYM:
      return walk_symbol(p->symbol, sec, pc, quiet);
    default:
      break;
  }

  const eval_info none{0, true, true, nullptr, BASE_ILLEGAL, nullptr};
  eval_info l = p->left ? walk(p->left, sec, pc, quiet) : none;
  eval_info r = p->right ? walk(p->right, sec, pc, quiet) : none;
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
  if (p->type == EXPR_FLOAT) return p->float_value;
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
    p->float_value = result;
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

expr *read_logor();

inline expr *binary(expr_type type, expr *left, expr *right) {
  return new_expr_node(type, left, right);
}

expr *read_primary();

expr *read_unary() {
  if (expr *p = pending_primary) {
    pending_primary = nullptr;
    return p;
  }
  char c = *expr_cursor;
  expr_type type;
  switch (c) {
    case '-': type = EXPR_NEG; break;
    case '~': type = EXPR_CPL; break;
    case '!': type = EXPR_NOT; break;
    case '+':
      expr_cursor++;
      skip();
      return read_primary();
#if HAVE_BYTE_OPERATORS
    case '<': type = EXPR_LOBYTE; break;
    case '>': type = EXPR_HIBYTE; break;
#endif
    default: return read_primary();
  }
  expr_cursor++;
  skip();
  return binary(type, read_primary(), nullptr);
}

expr *read_shift() {
  expr *left = read_unary();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    expr_type type;
    if (s[0] == '<' && s[1] == '<')
      type = EXPR_SHL;
    else if (s[0] == '>' && s[1] == '>')
      type = logical_right_shift ? EXPR_SHRU : EXPR_SHR;
    else
      return left;
    expr_cursor += 2;
    skip();
    left = binary(type, left, read_unary());
  }
}

expr *read_bitand() {
  expr *left = read_shift();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    if (s[0] != '&' || s[1] == '&') return left;
    expr_cursor++;
    skip();
    left = binary(EXPR_BAND, left, read_shift());
  }
}

expr *read_bitxor() {
  expr *left = read_bitand();
  for (;;) {
    skip();
    char c = *expr_cursor;
    if (c != '^' && c != '~') return left;
    expr_cursor++;
    skip();
    left = binary(EXPR_XOR, left, read_bitand());
  }
}

expr *read_bitor() {
  expr *left = read_bitxor();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    if (!((s[0] == '|' && s[1] != '|') || (s[0] == '!' && s[1] != '='))) return left;
    expr_cursor++;
    skip();
    left = binary(EXPR_BOR, left, read_bitxor());
  }
}

expr *read_mul() {
  expr *left = read_bitor();
  for (;;) {
    skip();
    expr_type type;
    switch (*expr_cursor) {
      case '*': type = EXPR_MUL; break;
      case '%': type = EXPR_MOD; break;
      case '/': type = EXPR_DIV; break;
      default: return left;
    }
    expr_cursor++;
    skip();
    if (type == EXPR_DIV && *expr_cursor == '/') {
      type = EXPR_MOD;
      expr_cursor++;
      skip();
    }
    left = binary(type, left, read_bitor());
  }
}

expr *read_add() {
  expr *left = read_mul();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    expr_type type;
    if (s[0] == '+' && s[1] != '+')
      type = EXPR_ADD;
    else if (s[0] == '-' && s[1] != '-')
      type = EXPR_SUB;
    else
      return left;
    expr_cursor++;
    skip();
    left = binary(type, left, read_mul());
  }
}

expr *read_rel() {
  expr *left = read_add();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    expr_type type;
    if (s[0] == '<' && s[1] != '<' && s[1] != '>')
      type = s[1] == '=' ? EXPR_LE : EXPR_LT;
    else if (s[0] == '>' && s[1] != '>')
      type = s[1] == '=' ? EXPR_GE : EXPR_GT;
    else
      return left;
    expr_cursor += s[1] == '=' ? 2 : 1;
    skip();
    left = binary(type, left, read_add());
  }
}

expr *read_eq() {
  expr *left = read_rel();
  for (;;) {
    skip();
    const char *s = expr_cursor;
    expr_type type;
    int len;
    if (s[0] == '=') {
      type = EXPR_EQ;
      len = s[1] == '=' ? 2 : 1;
    } else if ((s[0] == '!' && s[1] == '=') || (s[0] == '<' && s[1] == '>')) {
      type = EXPR_NE;
      len = 2;
    } else {
      return left;
    }
    expr_cursor += len;
    skip();
    left = binary(type, left, read_rel());
  }
}

expr *read_logand() {
  expr *left = read_eq();
  for (;;) {
    skip();
    if (expr_cursor[0] != '&' || expr_cursor[1] != '&') return left;
    expr_cursor += 2;
    skip();
    left = binary(EXPR_LAND, left, read_eq());
  }
}

expr *read_logor() {
  expr *left = read_logand();
  for (;;) {
    skip();
    if (expr_cursor[0] != '|' || expr_cursor[1] != '|') return left;
    expr_cursor += 2;
    skip();
    left = binary(EXPR_LOR, left, read_logand());
  }
}

// The tree a named symbol stands for: equates are copied in as they are now.
expr *symbol_reference(symbol *sym) {
  symbol_references++;
  sym->flags |= USED_IN_EXPR;
  if (parse_nodes > max_parse_nodes) {
    parse_too_deep = true;
    return num_leaf(0);
  }
  if (sym->type == SYM_EXPR && sym->expr) return clone_expr(sym->expr);
  expr *p = new_leaf(EXPR_SYM);
  p->symbol = sym;
  return p;
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c, int radix) {
  if (radix == 16) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  if (c >= '0' && c < '0' + radix) return c - '0';
  return -1;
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
    for (int d; (d = digit_value(*end, radix)) >= 0; end++) {
      if (value > (limit - static_cast<taddr_unsigned>(d)) / static_cast<taddr_unsigned>(radix)) {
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
      p = new_leaf(EXPR_FLOAT);
      end = read_float_digits(digits, &p->float_value);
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
      p = new_leaf(EXPR_FLOAT);
      end = read_float_digits(digits, &p->float_value);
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

expr *read_primary() {
  char *s = expr_cursor;
  if (*s == '(') {
    if (paren_depth >= max_paren_depth || parse_nodes > max_parse_nodes) {
      // The rest of the text is given up; the outer levels see its end.
      parse_too_deep = true;
      expr_cursor += strlen(expr_cursor);
      return num_leaf(0);
    }
    expr_cursor++;
    skip();
    paren_depth++;
    expr *inner = read_logor();
    paren_depth--;
    if (*expr_cursor == ')')
      expr_cursor++;
    else
      report_general(GMSG_EXPECTED, ')');
    skip();
    return inner;
  }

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
    hash_data d;
    symbol *sym;
    if (hash_lookup_len(symbol_hash, s, static_cast<size_t>(end - s), &d)) {
      sym = static_cast<symbol *>(d.ptr);
    } else {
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

// A plain decimal number, negated or not, that a delimiter ends is by far the
// commonest operand: it is read without the descent through every
// precedence level, into the tree that the descent would build. Null (the
// cursor unmoved) for anything else.
expr *read_plain_number() {
  char *s = expr_cursor;
  bool negative = *s == '-';
  if (negative) s++;
  if (!is_decimal(*s) || (*s == '0' && is_decimal(s[1]))) return nullptr;
  int radix = 0;
  if (scan_radix_prefix(s, &radix) != s || radix != 10) return nullptr;
  const taddr_unsigned limit = std::numeric_limits<taddr_unsigned>::max();
  // Below this no digit can overflow: the exact test is left for the rest.
  constexpr taddr_unsigned safe = (std::numeric_limits<taddr_unsigned>::max() - 9) / 10;
  taddr_unsigned value = 0;
  char *end = s;
  for (; is_decimal(*end); end++) {
    auto d = static_cast<taddr_unsigned>(*end - '0');
    if (value > safe && value > (limit - d) / 10) return nullptr;
    value = static_cast<taddr_unsigned>(value * 10 + d);
  }
  char c = *end;
  if (c != ' ' && c != '\t' && c != ',' && c != ')' && c != '(' && c != '\0' &&
      !(c == line_comment_char && c))
    return nullptr;
  if (scan_radix_suffix(s, end) != end) return nullptr;
  // The descent skips the same blanks (and cuts a comment) after a number.
  char *next = skip_space(end);
  c = *next;
  if (c != ',' && c != ')' && c != '(' && c != '\0') return nullptr;
  expr_cursor = next;
  expr *leaf = new_leaf(EXPR_NUM);
  leaf->value = static_cast<taddr>(value);
  return negative ? binary(EXPR_NEG, leaf, nullptr) : leaf;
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
  pending_primary = p;
  return read_logor();
}

expr *parse_entry(char **s, int pc_label, expr_type number_type) {
  pc_makes_label = pc_label;
  parse_number_type = number_type;
  expr_cursor = *s;
  paren_depth = 0;
  parse_nodes = 0;
  parse_too_deep = false;
  expr *tree = number_type == EXPR_NUM ? read_plain_number() : nullptr;
  if (!tree) tree = read_plain_symbol();
  if (!tree) tree = read_logor();
  if (parse_too_deep || parse_nodes > max_parse_nodes) {
    // Too deep to walk even once (freeing included): the tree is left as it is.
    report_general(GMSG_NUMBER_OR_ID_EXPECTED);
    tree = num_leaf(0);
  } else if (tree->type != EXPR_NUM || tree->left || tree->right) {
    // A number leaf, the commonest tree, has nothing to fold.
    fold_constants(tree);
  }
  *s = expr_cursor;
  return tree;
}

}  // namespace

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
  p->float_value = value;
  return p;
}

expr *pc_symbol_node() {
  symbol_references++;
  if (!pc_dummy_symbol) {
    pc_dummy_symbol = import_symbol(" *current pc dummy*");
    pc_dummy_symbol->type = SYM_LAB;
    pc_dummy_symbol->flags |= INTERNAL | PROT;
  }
  expr *p = new_leaf(EXPR_SYM);
  p->symbol = pc_dummy_symbol;
  return p;
}

expr *clone_expr(expr *tree) {
  if (!tree) return nullptr;
  expr *p = static_cast<expr *>(alloc_mem(sizeof(expr)));
  parse_nodes++;
  *p = *tree;
  p->right = clone_expr(tree->right);
  p->left = clone_expr(tree->left);
  return p;
}

void discard_expr(expr *tree) {
  if (!tree) return;
  discard_expr(tree->left);
  discard_expr(tree->right);
  free_mem(tree);
}

void fold_constants(expr *p) {
  if (!p) return;
  fold_constants(p->left);
  fold_constants(p->right);
  if (!p->left && !p->right) {
    if (p->type == EXPR_SYM && p->symbol->type == SYM_EXPR && is_const_leaf(p->symbol->expr) &&
        !p->symbol->expr->left && !p->symbol->expr->right) {
      const expr *leaf = p->symbol->expr;
      p->type = leaf->type;
      if (leaf->type == EXPR_NUM)
        p->value = leaf->value;
      else if (leaf->type == EXPR_HUGE)
        p->huge_value = leaf->huge_value;
      else
        p->float_value = leaf->float_value;
    }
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

int compute_expr(expr *tree, taddr *out, section *sec, taddr pc) {
  if (!tree) internal_error(925, module_name);
  // Most operands are a single number: what walk would return, at once.
  if (tree->type == EXPR_NUM) {
    *out = tree->value;
    return 1;
  }
  // A lone symbol, as most jump targets are, needs none of walk's frame.
  eval_info e = tree->type == EXPR_SYM ? walk_symbol(tree->symbol, sec, pc, false)
                                       : walk(tree, sec, pc, false);
  *out = e.value;
  return e.cnst ? 1 : 0;
}

base_kind locate_base(expr *tree, symbol **base, section *sec, taddr pc) {
  if (!tree) internal_error(925, module_name);
  // The values were computed and reported by compute_expr already.
  eval_info e = tree->type == EXPR_SYM ? walk_symbol(tree->symbol, sec, pc, true)
                                       : walk(tree, sec, pc, true);
  base_result b = located(tree, e, sec, pc);
  *base = b.base;
  return b.kind;
}

expr_type widest_leaf_type(expr *p) {
  if (!p) return static_cast<expr_type>(0);
  switch (p->type) {
    case EXPR_NUM:
    case EXPR_HUGE:
    case EXPR_FLOAT: return p->type;
    case EXPR_SYM: {
      symbol *sym = p->symbol;
      if (sym->type != SYM_EXPR) return EXPR_NUM;
      if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
      sym->flags |= EVAL_BUSY;
      expr_type t = widest_leaf_type(sym->expr);
      sym->flags &= ~EVAL_BUSY;
      return t;
    }
    default: {
      expr_type l = widest_leaf_type(p->left), r = widest_leaf_type(p->right);
      return l > r ? l : r;
    }
  }
}

int compute_expr_float(expr *p, floatval *out) {
  if (!p) internal_error(1205, module_name);
  switch (p->type) {
    case EXPR_NUM: *out = static_cast<floatval>(p->value); return 1;
    case EXPR_HUGE: *out = huge_to_float(p->huge_value); return 1;
    case EXPR_FLOAT: *out = p->float_value; return 1;
    case EXPR_SYM: {
      symbol *sym = p->symbol;
      if (sym->type != SYM_EXPR || !sym->expr) return 0;
      if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
      sym->flags |= EVAL_BUSY;
      int ok = compute_expr_float(sym->expr, out);
      sym->flags &= ~EVAL_BUSY;
      return ok;
    }
    default: break;
  }
  floatval a = 0, b = 0;
  if (p->left && !compute_expr_float(p->left, &a)) return 0;
  if (p->right && !compute_expr_float(p->right, &b)) return 0;
  bool is_truth;
  return float_op(p->type, a, b, out, &is_truth);
}

int compute_expr_huge(expr *p, hugeint *out) {
  if (!p) internal_error(1082, module_name);
  switch (p->type) {
    case EXPR_NUM: *out = huge_from_int64(p->value); return 1;
    case EXPR_HUGE: *out = p->huge_value; return 1;
    case EXPR_FLOAT: *out = float_to_huge(p->float_value); return 1;
    case EXPR_SYM: {
      symbol *sym = p->symbol;
      if (sym->type != SYM_EXPR || !sym->expr) {
        *out = huge_zero();
        return 0;
      }
      if (sym->flags & EVAL_BUSY) recursive_symbol(sym);
      sym->flags |= EVAL_BUSY;
      int ok = compute_expr_huge(sym->expr, out);
      sym->flags &= ~EVAL_BUSY;
      return ok;
    }
    default: break;
  }
  hugeint a = huge_zero(), b = huge_zero();
  *out = huge_zero();
  if (p->type > EXPR_SYM) return 0;
  if (p->left && !compute_expr_huge(p->left, &a)) return 0;
  if (p->right && !compute_expr_huge(p->right, &b)) return 0;
  taddr truth;
  bool is_truth;
  if (!huge_op(p->type, a, b, out, &truth, &is_truth)) return 0;
  if (is_truth) *out = huge_from_int64(truth);
  return 1;
}

void dump_expr(FILE *f, expr *tree) {
  if (!tree) internal_error(1279, module_name);
  fold_constants(tree);
  switch (tree->type) {
    case EXPR_NUM:
      fprintf(f, "%lld=0x%llx", static_cast<long long>(tree->value),
              static_cast<unsigned long long>(static_cast<uint64_t>(int64_t{tree->value}) & addr_mask));
      break;
    case EXPR_HUGE:
      fprintf(f, "0x%016llx%016llx", static_cast<unsigned long long>(tree->huge_value.hi),
              static_cast<unsigned long long>(tree->huge_value.lo));
      break;
    case EXPR_FLOAT:
      fprintf(f, "%.8g", static_cast<double>(tree->float_value));
      break;
    default:
      fputs("complex expression", f);
      break;
  }
}

taddr read_const_expr(char **s) {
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
