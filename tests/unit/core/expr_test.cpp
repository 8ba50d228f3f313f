// Expression parser, folding and evaluation, in every taddr width.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ruvo.h"

namespace {

// Builds expression trees by hand or from text and checks what folding, evaluation and base
// location make of them. The base fixture resets the global parser and symbol state and defines v0
// to v9 as the numbers 0 to 9, so a text made of them folds to one number while it is parsed.
// Names that are not defined become imports and keep the operators above them unfolded. A derived
// fixture adds sections and labels for the relocatable cases. Message counts are taken as
// differences, because the global counters run on from test to test, and calls that end the run
// are made in a child process.
constexpr taddr tmin = std::numeric_limits<taddr>::min();
constexpr taddr tmax = std::numeric_limits<taddr>::max();

// Snapshot of the global message counters. It has to be created right before the calls under test,
// as everything reported after its construction is counted.
struct Msgs {
  int e0 = error_count, w0 = warning_count;
  int errors() const { return error_count - e0; }
  int warnings() const { return warning_count - w0; }
};

expr *N(taddr v) { return num_leaf(v); }
expr *F(floatval v) { return float_leaf(v); }
expr *H(uint64_t hi, uint64_t lo) { return huge_leaf(hugeint{hi, lo}); }
// Symbol leaf made without the parser, so no name lookup happens and the node refers to exactly
// the symbol passed in.
expr *S(symbol *s) {
  expr *p = new_expr_node(EXPR_SYM, nullptr, nullptr);
  p->symbol = s;
  return p;
}
// Operator node over ready operands. Leaving out the right one gives a unary node. Nothing is
// folded here, so the operator stays until a test folds it.
expr *B(expr_type t, expr *l, expr *r = nullptr) { return new_expr_node(t, l, r); }

// Fatal messages end the run through exit_program, whatever its status.
bool ended(int status) { return WIFEXITED(status); }

// Returns what dump_expr prints. The stream sets buf and len for good only when it is closed, so
// fclose has to come before the copy, and the buffer belongs to the caller, hence the free. The
// tree may come back folded.
std::string dumped(expr *tree) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  dump_expr(f, tree);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

// Common ground for the tests: a fresh set of globals before each one, and helpers that parse,
// evaluate and set up sections.
class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_symbol_tables();
    // These are globals of the program, so a section or symbol left by an earlier test in the same
    // process would otherwise still be linked in here.
    symbol_list = nullptr;
    symbol_mark = nullptr;
    pc_dummy_symbol = nullptr;
    section_list = section_list_tail = nullptr;
    active_section = nullptr;
    current_source = nullptr;
    escapes_enabled = 1;
    error_limit = 0;  // the tests count many errors
    logical_right_shift = 0;
    ignore_case = 0;
    pc_symbol_char = '*';
    // Shifting a 64-bit value by 64 is undefined in C++, so the full width gets its mask directly.
    // With 16 bits the other branch gives 0x10000 - 1 = 0xffff.
    addr_mask = RUVO_TADDR_BITS == 64 ? ~uint64_t{0} : (uint64_t{1} << RUVO_TADDR_BITS) - 1;
    // Defines v0 to v9 as expression symbols that hold their own digit. Test texts use them as
    // operands, which leaves number syntax out of the parser tests.
    for (int i = 0; i <= 9; i++) {
      std::string name = "v" + std::to_string(i);
      set_expr_symbol(name.c_str(), num_leaf(taddr(i)));
    }
  }

  // Parses a copy of the text; rest is what the parser left.
  expr *parse(const char *text, expr *(*reader)(char **) = read_expr) {
    // The copy includes the terminating null and is writable, since the parser may cut the text at
    // a comment character. It is kept in buffers, so pointers into the text stay valid after the
    // return.
    buffers.emplace_back(text, text + strlen(text) + 1);
    char *s = buffers.back().data();
    expr *tree = reader(&s);
    rest = s;
    return tree;
  }

  // Evaluates a tree for a statement at pc in sec and returns the value. The result of
  // compute_expr, nonzero for a constant, goes to cnst when the caller asks for it.
  taddr value(expr *tree, section *sec = nullptr, taddr pc = 0, int *cnst = nullptr) {
    taddr v = 0;
    int c = compute_expr(tree, &v, sec, pc);
    if (cnst) *cnst = c;
    return v;
  }

  section *make_section(const char *name, uint32_t flags, taddr org = 0) {
    section *s = create_section(name, "acrwx", 1);
    // Adds to the flags that create_section has set instead of replacing them.
    s->flags |= flags;
    s->org = org;
    return s;
  }

  // Places a label at pc. The section's own pc is moved first, because the label takes its address
  // from there, and it stays at that address afterwards.
  symbol *label_at(section *sec, const char *name, taddr pc) {
    sec->pc = pc;
    return set_label_symbol(sec, name);
  }

  // Holds each parsed text until the fixture is destroyed. Growing the outer vector moves the
  // inner ones without relocating their characters.
  std::vector<std::vector<char>> buffers;
  std::string rest;
};

// ------------------------------------------------------------- folding

struct IntCase {
  expr_type type;
  // For the unary operators b is not used.
  taddr a, b;
  taddr want;
  // Messages expected from one pass. Folding and evaluation are each checked against them
  // separately.
  int errors, warnings;
};

// Comparisons, && and || give -1 for true, while the unary ! gives 1. Division truncates toward
// zero, so -7/2 is -3 and the remainder is -1. The lowest value divided by -1 stays as it is and
// warns. Shift counts wrap: with 64 bits a count of 64 acts as 0 and -1 as 63. With 16-bit
// addresses they wrap at 32, not at 16, so 1<<16 loses its bit and gives 0, but 1<<32 gives 1
// again.
const IntCase int_cases[] = {
    {EXPR_ADD, tmax, 1, tmin, 0, 0},
    {EXPR_SUB, tmin, 1, tmax, 0, 0},
    {EXPR_MUL, tmax, 2, -2, 0, 0},
    {EXPR_DIV, 7, -2, -3, 0, 0},
    {EXPR_DIV, -7, 2, -3, 0, 0},
    {EXPR_MOD, 7, -2, 1, 0, 0},
    {EXPR_MOD, -7, 2, -1, 0, 0},
    {EXPR_DIV, 7, 0, 0, 1, 0},
    {EXPR_MOD, 7, 0, 0, 1, 0},
    {EXPR_DIV, tmin, -1, tmin, 0, 1},
    {EXPR_MOD, tmin, -1, 0, 0, 0},
    {EXPR_NEG, tmin, 0, tmin, 0, 0},
    {EXPR_NEG, 5, 0, -5, 0, 0},
    {EXPR_CPL, 0, 0, -1, 0, 0},
    {EXPR_LAND, 5, 0, 0, 0, 0},
    {EXPR_LAND, 5, 3, -1, 0, 0},
    {EXPR_LOR, 5, 0, -1, 0, 0},
    {EXPR_LOR, 0, 0, 0, 0, 0},
    {EXPR_NOT, 5, 0, 0, 0, 0},
    {EXPR_NOT, 0, 0, 1, 0, 0},
    {EXPR_BAND, 6, 3, 2, 0, 0},
    {EXPR_BOR, 6, 3, 7, 0, 0},
    {EXPR_XOR, 6, 3, 5, 0, 0},
    {EXPR_LT, 3, 4, -1, 0, 0},
    {EXPR_LT, -1, 0, -1, 0, 0},
    {EXPR_GT, -1, 0, 0, 0, 0},
    {EXPR_LE, 4, 3, 0, 0, 0},
    {EXPR_GE, 4, 4, -1, 0, 0},
    {EXPR_NE, 1, 2, -1, 0, 0},
    {EXPR_EQ, 2, 2, -1, 0, 0},
    {EXPR_SHR, -1, 20, -1, 0, 0},
#if RUVO_TADDR_BITS == 64
    {EXPR_SHL, 1, 64, 1, 0, 0},
    {EXPR_SHL, 1, 63, tmin, 0, 0},
    {EXPR_SHL, 1, -1, tmin, 0, 0},
    {EXPR_SHR, -1, 40, -1, 0, 0},
    {EXPR_SHRU, -1, 60, 15, 0, 0},
#elif RUVO_TADDR_BITS == 32
    {EXPR_SHL, 1, 32, 1, 0, 0},
    {EXPR_SHL, 1, 31, tmin, 0, 0},
    {EXPR_SHRU, -1, 28, 15, 0, 0},
    {EXPR_SHR, tmin, 31, -1, 0, 0},
#else
    {EXPR_SHL, 1, 16, 0, 0, 0},
    {EXPR_SHL, 1, 15, tmin, 0, 0},
    {EXPR_SHL, 1, 32, 1, 0, 0},
    {EXPR_SHR, tmin, 31, -1, 0, 0},
    {EXPR_SHRU, -1, 12, 15, 0, 0},
    {EXPR_SHRU, -1, 16, 0, 0, 0},
#endif
};

TEST_F(ExprTest, IntegerFoldingAndEvaluationAgree) {
  for (const IntCase &c : int_cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " a " << c.a << " b " << c.b);
    bool unary = c.type == EXPR_NEG || c.type == EXPR_CPL || c.type == EXPR_NOT;
    expr *folded = B(c.type, N(c.a), unary ? nullptr : N(c.b));
    Msgs m;
    // Folding rewrites the node in place: the operator becomes a number leaf and its operands are
    // dropped, which the check for a null left child confirms.
    fold_constants(folded);
    ASSERT_EQ(folded->type, EXPR_NUM);
    EXPECT_EQ(folded->value, c.want);
    EXPECT_EQ(folded->left, nullptr);
    EXPECT_EQ(m.errors(), c.errors);
    EXPECT_EQ(m.warnings(), c.warnings);

    // A second tree is needed, as the first is a plain leaf by now and would not take evaluation
    // through the operator.
    expr *tree = B(c.type, N(c.a), unary ? nullptr : N(c.b));
    Msgs m2;
    int cnst = 0;
    EXPECT_EQ(value(tree, nullptr, 0, &cnst), c.want);
    EXPECT_EQ(cnst, 1);
    EXPECT_EQ(m2.errors(), c.errors);
    EXPECT_EQ(m2.warnings(), c.warnings);
    discard_expr(folded);
    discard_expr(tree);
  }
}

// The option is looked at while parsing and settles the node type there. The name a is undefined,
// so the shift cannot fold and its type remains visible.
TEST_F(ExprTest, UnsignedShiftOptionMakesShru) {
  logical_right_shift = 1;
  expr *t = parse("a>>v1");
  EXPECT_EQ(t->type, EXPR_SHRU);
  logical_right_shift = 0;
  t = parse("a>>v1");
  EXPECT_EQ(t->type, EXPR_SHR);
}

TEST_F(ExprTest, HugeClassFolding) {
  // 2^64 + (-1). The integer has to be sign-extended to 128 bits to give 2^64 - 1, that is a high
  // half of 0 and a low half of all ones.
  expr *t = B(EXPR_ADD, H(1, 0), N(-1));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_HUGE);
  EXPECT_EQ(t->huge_value.hi, 0u);
  EXPECT_EQ(t->huge_value.lo, ~uint64_t{0});
  EXPECT_EQ(dumped(t), "0x0000000000000000ffffffffffffffff");

  // Truth values come back as integers; other results stay 128-bit.
  t = B(EXPR_GT, H(1, 0), N(1));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_NUM);
  EXPECT_EQ(t->value, -1);
  t = B(EXPR_LAND, H(1, 0), N(0));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_NUM);
  EXPECT_EQ(t->value, 0);
  t = B(EXPR_SUB, H(0, 5), N(5));
  fold_constants(t);
  // The difference is 0 and would fit an address, yet the node is not narrowed back to an integer.
  EXPECT_EQ(t->type, EXPR_HUGE);

  Msgs m;
  // Division by zero reports one error and still folds, to a zero of the 128-bit class.
  t = B(EXPR_DIV, H(1, 0), N(0));
  fold_constants(t);
  EXPECT_EQ(m.errors(), 1);
  ASSERT_EQ(t->type, EXPR_HUGE);
  EXPECT_EQ(t->huge_value.hi | t->huge_value.lo, 0u);

  // Shift counts beyond 127 have a defined result.
  t = B(EXPR_SHL, H(0, 1), N(129));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_HUGE);
  // The count is taken modulo 128: 129 acts as 1, and 1<<1 is 2.
  EXPECT_EQ(t->huge_value.lo, 2u);
}

TEST_F(ExprTest, FloatClassFolding) {
  // One float operand is enough to make the whole operation a float one.
  expr *t = B(EXPR_MUL, F(1.5L), N(2));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_FLOAT);
  EXPECT_EQ(expr_float(t), 3.0L);

  t = B(EXPR_LT, F(1.5L), N(2));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_NUM);
  EXPECT_EQ(t->value, -1);

  Msgs m;
  t = B(EXPR_DIV, F(1.0L), N(0));
  fold_constants(t);
  EXPECT_EQ(m.errors(), 1);
  ASSERT_EQ(t->type, EXPR_FLOAT);
  EXPECT_EQ(expr_float(t), 0.0L);

  // No remainder of floats: the node stays, and evaluation truncates leaves.
  t = B(EXPR_MOD, F(1.5L), N(2));
  fold_constants(t);
  EXPECT_EQ(t->type, EXPR_MOD);
  // 1.5 is cut to 1, and 1 % 2 is 1.
  EXPECT_EQ(value(t), 1);

  const floatval nan = std::numeric_limits<floatval>::quiet_NaN();
  struct {
    expr_type type;
    taddr want;
  } nan_cases[] = {{EXPR_LT, 0}, {EXPR_GE, 0}, {EXPR_EQ, 0}, {EXPR_NE, -1}};
  // Comparisons with a NaN are false except for "not equal". A >= worked out as the negation of <
  // would come out true here and fail.
  for (auto &c : nan_cases) {
    t = B(c.type, F(nan), F(nan));
    fold_constants(t);
    ASSERT_EQ(t->type, EXPR_NUM);
    EXPECT_EQ(t->value, c.want) << c.type;
  }

  // Mixed with 128-bit: the float class wins.
  t = B(EXPR_ADD, H(1, 0), F(0.5L));
  fold_constants(t);
  ASSERT_EQ(t->type, EXPR_FLOAT);
  // The expected value is formed by the same addition, so a float type too narrow to hold 2^64 +
  // 0.5 rounds both sides alike.
  EXPECT_EQ(expr_float(t), ldexpl(1.0L, 64) + 0.5L);
}

TEST_F(ExprTest, WideLeavesWarnAndSaturate) {
  // Taken from the target's address size at run time, which is what the limits follow, and not
  // from the width of taddr.
  const int bits = bytes_per_taddr * 8;
  // Saturation is to the signed range of the target width.
  const taddr high = taddr(taddr_unsigned((uint64_t{1} << (bits - 1)) - 1));
  // With 16-bit addresses this is 0 - 0x8000, which as a wider taddr is still -32768. The upper
  // limit is 0x7fff.
  const taddr low = taddr(taddr_unsigned(uint64_t{0} - (uint64_t{1} << (bits - 1))));
  // The classes differ in how they handle excess: a 128-bit leaf keeps its low bits, so 7 remains
  // of the first one, while a float goes to the nearest limit. Both warn. Dropping a fraction is
  // silent, and a NaN becomes 0 with a warning.
  struct {
    expr *leaf;
    taddr want;
    int warnings;
  } cases[] = {
      {H(1u << 20, 7), 7, 1},
      {H(0, 5), 5, 0},
      {F(1.9L), 1, 0},
      {F(-1.9L), -1, 0},
      {F(1e30L), high, 1},
      {F(-1e30L), low, 1},
      {F(std::numeric_limits<floatval>::quiet_NaN()), 0, 1},
      {F(std::numeric_limits<floatval>::infinity()), high, 1},
  };
  for (auto &c : cases) {
    Msgs m;
    int cnst = 0;
    EXPECT_EQ(value(c.leaf, nullptr, 0, &cnst), c.want);
    EXPECT_EQ(cnst, 1);
    EXPECT_EQ(m.warnings(), c.warnings);
  }
}

#if HAVE_BYTE_OPERATORS
// The expected value is asked of the backend itself, so the test holds for each target. A result
// of zero from eval_byte_operator means the operator was refused, and folding must then leave the
// node alone.
TEST_F(ExprTest, ByteOperatorsGoThroughTheBackend) {
  for (expr_type type : {EXPR_LOBYTE, EXPR_HIBYTE}) {
    taddr want = 0;
    int known = eval_byte_operator(type, 0x1234, &want, 1);
    expr *t = B(type, N(0x1234));
    fold_constants(t);
    if (known) {
      ASSERT_EQ(t->type, EXPR_NUM);
      EXPECT_EQ(t->value, want);
    } else {
      EXPECT_EQ(t->type, type);  // a refused node stays
    }
  }
}
#endif

// ------------------------------------------------------------- parsing

struct TextCase {
  const char *text;
  taddr want;
};

// Each value tells which grouping the parser chose. "v2*v3|v1" is 2*(3|1) = 6, where the other
// grouping gives 7. "v6&v3^v5" is (6&3)^5 = 7 and not 6, and "v1|v6^v3" is 1|(6^3) = 5 and not 4,
// so & binds tighter than ^ and ^ tighter than |. "v1||v0&&v0" is true only if && binds tighter
// than ||. Equal levels group from the left: 9-2-3 is 4.
const TextCase precedence_cases[] = {
    {"v2*v3|v1", 6},          // bitwise binds tighter than multiplication
    {"v1+v2<<v3", 17},        // shifts tighter than addition
    {"v0<=v0<-v1", 0},        // (0<=0) is -1, and -1<-1 is false
    {"v7//v2", 1},
    {"v7 // v2", 1},
    {"v7 / / v2", 1},
    {"v7/v2", 3},
    {"v7%v2", 1},
    {"v5!v2", 7},             // two-operand ! is an inclusive or
    {"v5~v1", 4},             // two-operand ~ is an exclusive or
    {"v5!=v2", -1},
    {"v5<>v5", 0},
    {"v5=v5", -1},
    {"v5==v4", 0},
    {"- v5", -5},
    {"+v5", 5},
    {"~v0", -1},
    {"!v5", 0},
    {"!v0", 1},
    {"v1||v0&&v0", -1},
    {"v0&&v1||v1", -1},
    {"v1<v2==v3<v4", -1},
    {"v4>v3>=v0", 0},
    {"v2+v3*v4", 14},
    {"v9-v2-v3", 4},
    {"v8/v2/v2", 2},
    {"v6&v3^v5", 7},
    {"v1|v6^v3", 5},
    {"v3&v6<<v1", 0},
    {"(v1+v2)*v3", 9},
    {"( v1 + v2 ) * v3", 9},
    {"v2 < v3", -1},
    {"v1-v2", -1},
};

TEST_F(ExprTest, PrecedenceLevels) {
  for (const TextCase &c : precedence_cases) {
    Msgs m;
    expr *t = parse(c.text);
    // A number at the top shows that the tree was folded completely during parsing.
    ASSERT_EQ(t->type, EXPR_NUM) << c.text;
    EXPECT_EQ(t->value, c.want) << c.text;
    EXPECT_EQ(rest, "") << c.text;
    EXPECT_EQ(m.errors() + m.warnings(), 0) << c.text;
  }
}

TEST_F(ExprTest, OperatorTokensMakeTheirNodes) {
  // Both names are undefined, so nothing folds and the top node shows the operator. A unary plus
  // makes no node: the operand itself is returned.
  const struct {
    const char *text;
    expr_type type;
  } cases[] = {
      {"a//b", EXPR_MOD}, {"a / / b", EXPR_MOD}, {"a/b", EXPR_DIV},  {"a%b", EXPR_MOD},
      {"a!b", EXPR_BOR},  {"a|b", EXPR_BOR},     {"a~b", EXPR_XOR},  {"a^b", EXPR_XOR},
      {"a!=b", EXPR_NE},  {"a<>b", EXPR_NE},     {"a=b", EXPR_EQ},   {"a==b", EXPR_EQ},
      {"a<b", EXPR_LT},   {"a<=b", EXPR_LE},     {"a>b", EXPR_GT},   {"a>=b", EXPR_GE},
      {"a<<b", EXPR_SHL}, {"a>>b", EXPR_SHR},    {"a&&b", EXPR_LAND}, {"a||b", EXPR_LOR},
      {"a&b", EXPR_BAND}, {"a*b", EXPR_MUL},     {"a+b", EXPR_ADD},  {"a-b", EXPR_SUB},
      {"-a", EXPR_NEG},   {"~a", EXPR_CPL},      {"!a", EXPR_NOT},   {"+a", EXPR_SYM},
#if HAVE_BYTE_OPERATORS
      {"<a", EXPR_LOBYTE}, {">a", EXPR_HIBYTE},
#endif
  };
  for (auto &c : cases) {
    expr *t = parse(c.text);
    EXPECT_EQ(t->type, c.type) << c.text;
    EXPECT_EQ(rest, "") << c.text;
  }
  // Each relational operator is judged by its own '='.
  expr *t = parse("a<b<=c<d");
  // Grouped from the left as ((a<b)<=c)<d, so the last operator is at the top.
  ASSERT_EQ(t->type, EXPR_LT);
  ASSERT_EQ(t->left->type, EXPR_LE);
  EXPECT_EQ(t->left->left->type, EXPR_LT);
}

TEST_F(ExprTest, ParseErrorsGiveSubstitutes) {
  // A missing operand reports one error and is replaced by -1. In "--v5" the first minus finds no
  // primary and negates -1 to 1, then the second one subtracts: 1 - 5 = -4. A missing closing
  // parenthesis only warns and keeps the value. A surplus one is left in the text without a
  // message, for the caller to judge.
  const struct {
    const char *text;
    taddr want;
    int errors, warnings;
    const char *rest;
  } cases[] = {
      {" v1", -1, 1, 0, "v1"},      // no blank is skipped before the first token
      {"", -1, 1, 0, ""},
      // A unary operand is a primary: the second operator gets -1, and the
      // text goes on as a two-operand operator.
      {"--v5", 1 - 5, 1, 0, ""},
      {"-~v5", 1 ^ 5, 1, 0, ""},
      {"(v1+v2", 3, 0, 1, ""},
      {"v1 )", 1, 0, 0, ")"},
      {"v1+", -1 + 1, 1, 0, ""},
  };
  for (auto &c : cases) {
    Msgs m;
    expr *t = parse(c.text);
    ASSERT_EQ(t->type, EXPR_NUM) << c.text;
    EXPECT_EQ(t->value, c.want) << c.text;
    EXPECT_EQ(m.errors(), c.errors) << c.text;
    EXPECT_EQ(m.warnings(), c.warnings) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

#if !HAVE_SKIP_EXPR_BLANKS
TEST_F(ExprTest, CommentCharacterCutsTheLine) {
  std::string text = std::string("a ") + line_comment_char + " comment";
  expr *t = parse(text.c_str());
  ASSERT_EQ(t->type, EXPR_SYM);
  EXPECT_STREQ(t->symbol->name, "a");
  EXPECT_EQ(rest, "");
  // Index 2 is where the comment character stood, after the a and the blank. The parser overwrites
  // it in the caller's buffer, which is why the text must be writable.
  EXPECT_EQ(buffers.back()[2], '\0');
}
#endif

// Reads digits as if the syntax's prefix had announced the radix.
struct NumberCase {
  const char *digits;
  int radix;
  // Class that parse_number_type is set to before the read. The number read may come out wider
  // than this.
  expr_type start_type;
  expr_type want_type;
  taddr want;        // EXPR_NUM
  uint64_t hi, lo;   // EXPR_HUGE
  long double fval;  // EXPR_FLOAT
  // Text expected at expr_cursor after the read.
  const char *rest;
};

#if RUVO_TADDR_BITS == 64
// The MAX texts are the largest numbers that fit the address width unsigned, so they read as -1 in
// the signed taddr. The OVER texts are one higher, which moves the number to the 128-bit class.
#define MAX_DEC "18446744073709551615"
#define OVER_DEC "18446744073709551616"
#define MAX_HEX "ffffffffffffffff"
#define OVER_HEX "10000000000000000"
// The OVER number split into 128-bit halves. 2^64 is just past the low half; for the narrower
// widths the number fits in the low half.
constexpr uint64_t over_hi = 1, over_lo = 0;
#elif RUVO_TADDR_BITS == 32
#define MAX_DEC "4294967295"
#define OVER_DEC "4294967296"
#define MAX_HEX "ffffffff"
#define OVER_HEX "100000000"
constexpr uint64_t over_hi = 0, over_lo = uint64_t{1} << 32;
#else
#define MAX_DEC "65535"
#define OVER_DEC "65536"
#define MAX_HEX "ffff"
#define OVER_HEX "10000"
constexpr uint64_t over_hi = 0, over_lo = 65536;
#endif

// A number that outgrows an address becomes 128-bit, and a fraction or exponent makes it a float,
// but only in radix 10: hexadecimal "1.5" stops at the dot. A dot without a digit behind it is
// left in the text as well. Starting in the float class, decimal "16" stays a float while
// hexadecimal "10" becomes a 128-bit 16. "0x1p4" in radix 10 ends after the 0, so C's hexadecimal
// floats are not taken.
const NumberCase number_cases[] = {
    {"ff", 16, EXPR_NUM, EXPR_NUM, 255, 0, 0, 0, ""},
    {"FfX", 16, EXPR_NUM, EXPR_NUM, 255, 0, 0, 0, "X"},
    {"777", 8, EXPR_NUM, EXPR_NUM, 511, 0, 0, 0, ""},
    // A decimal digit beyond the radix is reported and taken into the number.
    {"19", 8, EXPR_NUM, EXPR_NUM, 1, 0, 0, 0, ""},
    {"12a", 2, EXPR_NUM, EXPR_NUM, 1, 0, 0, 0, "a"},
    {"1011", 2, EXPR_NUM, EXPR_NUM, 11, 0, 0, 0, ""},
    {"129", 10, EXPR_NUM, EXPR_NUM, 129, 0, 0, 0, ""},
    {"", 16, EXPR_NUM, EXPR_NUM, 0, 0, 0, 0, ""},
    {"\x81", 10, EXPR_NUM, EXPR_NUM, 0, 0, 0, 0, "\x81"},
    {MAX_DEC, 10, EXPR_NUM, EXPR_NUM, -1, 0, 0, 0, ""},
    {OVER_DEC, 10, EXPR_NUM, EXPR_HUGE, 0, over_hi, over_lo, 0, ""},
    {MAX_HEX, 16, EXPR_NUM, EXPR_NUM, -1, 0, 0, 0, ""},
    {OVER_HEX, 16, EXPR_NUM, EXPR_HUGE, 0, over_hi, over_lo, 0, ""},
    // 2^128 + 1 wraps silently.
    {"340282366920938463463374607431768211457", 10, EXPR_NUM, EXPR_HUGE, 0, 0, 1, 0, ""},
    {"1.5", 10, EXPR_NUM, EXPR_FLOAT, 0, 0, 0, 1.5L, ""},
    {"1e3", 10, EXPR_NUM, EXPR_FLOAT, 0, 0, 0, 1000.0L, ""},
    {"2E-1+", 10, EXPR_NUM, EXPR_FLOAT, 0, 0, 0, 0.2L, "+"},
    {"1.", 10, EXPR_NUM, EXPR_NUM, 1, 0, 0, 0, "."},
    {"1.5", 16, EXPR_NUM, EXPR_NUM, 1, 0, 0, 0, ".5"},
    {"1.5", 16, EXPR_HUGE, EXPR_HUGE, 0, 0, 1, 0, ".5"},
    {"5", 10, EXPR_HUGE, EXPR_HUGE, 0, 0, 5, 0, ""},
    {"5.25", 10, EXPR_HUGE, EXPR_FLOAT, 0, 0, 0, 5.25L, ""},
    {"10", 16, EXPR_FLOAT, EXPR_HUGE, 0, 0, 16, 0, ""},
    {"16", 10, EXPR_FLOAT, EXPR_FLOAT, 0, 0, 0, 16.0L, ""},
    {"0x1p4", 10, EXPR_FLOAT, EXPR_FLOAT, 0, 0, 0, 0.0L, "x1p4"},
};

TEST_F(ExprTest, NumbersInEveryRadixAndClass) {
  for (const NumberCase &c : number_cases) {
    SCOPED_TRACE(c.digits);
    buffers.emplace_back(c.digits, c.digits + strlen(c.digits) + 1);
    char *s = buffers.back().data();
    // Set again for each case, because a read can change it and the change outlasts the call.
    parse_number_type = c.start_type;
    expr *t = read_number(s, s, c.radix);
    ASSERT_EQ(t->type, c.want_type);
    if (c.want_type == EXPR_NUM) {
      EXPECT_EQ(t->value, c.want);
    }
    if (c.want_type == EXPR_HUGE) {
      EXPECT_EQ(t->huge_value.hi, c.hi);
      EXPECT_EQ(t->huge_value.lo, c.lo);
    }
    if (c.want_type == EXPR_FLOAT) {
      // A fraction such as 0.2 has no exact binary form, so the reader and the C++ compiler may
      // differ in the last bits.
      EXPECT_NEAR(double(expr_float(t)), double(c.fval), 1e-12);
    }
    // read_number reports where it stopped through the global expr_cursor, unlike the expression
    // readers, which advance the caller's pointer.
    EXPECT_STREQ(expr_cursor, c.rest);
  }
}

TEST_F(ExprTest, NumberClassSwitchLastsForTheExpression) {
  char text[] = OVER_DEC " 1";
  parse_number_type = EXPR_NUM;
  expr *big = read_number(text, text, 10);
  EXPECT_EQ(big->type, EXPR_HUGE);
  // The second read starts where the first one stopped. Only its class is checked: it is 128-bit
  // although nothing left in the text needs that width.
  char *one = expr_cursor;
  expr *small = read_number(one, one, 10);
  EXPECT_EQ(small->type, EXPR_HUGE);
  EXPECT_EQ(parse_number_type, EXPR_HUGE);
  // A new entry point starts over.
  parse("v1");
  EXPECT_EQ(parse_number_type, EXPR_NUM);
}

TEST_F(ExprTest, UnknownRadixIsInternalError) {
  char text[] = "12";
  parse_number_type = EXPR_NUM;
  // The integer and the 128-bit reader each have their own check, hence the two start classes. The
  // pattern is matched against the child's stderr and includes the position of the check in the
  // expression source, so moving that code means updating the pattern.
  EXPECT_EXIT(read_number(text, text, 12), ended, "line 141 of expr");
  parse_number_type = EXPR_HUGE;
  EXPECT_EXIT(read_number(text, text, 12), ended, "line 164 of expr");
}

TEST_F(ExprTest, CharacterConstants) {
  // The first character goes into the lowest byte: 'ab' is 0x61 + (0x62 << 8) = 0x6261. Only the
  // last byte carries a sign, so 'a\200' is 0x61 - 0x8000 = -0x7F9F. A doubled quote stands for
  // one quote, and a missing closing quote is accepted without a message. The octal escapes rely
  // on escapes_enabled from the fixture.
  const struct {
    const char *text;
    taddr want;
    const char *rest;
  } cases[] = {
      {"'ab'", 0x6261, ""},
      {"\"a\"", 0x61, ""},
      {"''", 0, ""},
      {"''''", 0x27, ""},
      {"'a", 0x61, ""},
      {"'", 0, ""},
      {"'\\200'", -128, ""},
      {"'\\377\\1'", 0x1FF, ""},      // only the last byte is signed
      {"'a\\200'", taddr(-0x7F9F), ""},
      {"'a' +v1", 0x62, ""},
  };
  for (auto &c : cases) {
    Msgs m;
    expr *t = parse(c.text);
    ASSERT_EQ(t->type, EXPR_NUM) << c.text;
    EXPECT_EQ(t->value, c.want) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
    EXPECT_EQ(m.warnings() + m.errors(), 0) << c.text;
  }
}

TEST_F(ExprTest, CharacterConstantLongerThanAnAddress) {
  std::string text = "'";
  taddr_unsigned want = 0;
  // Writes one character more than an address has bytes and collects only those that fit. With
  // four bytes the text is 'abcde' and the value 0x64636261.
  for (int i = 0; i <= bytes_per_taddr; i++) {
    text += char('a' + i);
    if (i < bytes_per_taddr) want |= taddr_unsigned(taddr_unsigned('a' + i) << (8 * i));
  }
  text += "'";
  Msgs m;
  expr *t = parse(text.c_str());
  EXPECT_EQ(m.warnings(), 1);
  ASSERT_EQ(t->type, EXPR_NUM);
  EXPECT_EQ(t->value, taddr(want));
  // The surplus character has been consumed but not stored, and parsing stops in front of the
  // closing quote.
  EXPECT_EQ(rest, "'");
}

// --------------------------------------------------- symbols and the pc

TEST_F(ExprTest, NamesBecomeImportsAndEquatesAreCopied) {
  // An unknown name is entered in the symbol table as an import at once, and later lookups return
  // that same symbol.
  expr *t = parse("fresh");
  ASSERT_EQ(t->type, EXPR_SYM);
  EXPECT_EQ(t->symbol->type, SYM_IMP);
  EXPECT_TRUE(t->symbol->flags & USED_IN_EXPR);
  EXPECT_EQ(lookup_symbol("fresh"), t->symbol);

  set_expr_symbol("eq", num_leaf(5));
  expr *before = parse("eq+v1");
  set_expr_symbol("eq", num_leaf(6));
  // The equate's value was folded into the tree while parsing, so the redefinition does not reach
  // it: 5 + 1 stays 6.
  ASSERT_EQ(before->type, EXPR_NUM);
  EXPECT_EQ(before->value, 6);
  EXPECT_EQ(value(parse("eq")), 6);

  // A name defined after the tree was read folds when the tree is folded again.
  expr *late = parse("later*v2");
  EXPECT_EQ(late->type, EXPR_MUL);
  // The definition reaches the symbol the tree already refers to, so folding again finds 21 * 2.
  set_expr_symbol("later", num_leaf(21));
  fold_constants(late);
  ASSERT_EQ(late->type, EXPR_NUM);
  EXPECT_EQ(late->value, 42);
}

TEST_F(ExprTest, CurrentPcSymbol) {
  section *text = make_section(".text", 0);
  expr *t = parse("*");
  ASSERT_EQ(t->type, EXPR_SYM);
  EXPECT_EQ(t->symbol, pc_dummy_symbol);
  EXPECT_TRUE(pc_dummy_symbol->flags & INTERNAL);
  EXPECT_TRUE(pc_dummy_symbol->flags & PROT);
  int cnst = 1;
  // Evaluation moves the pc symbol to the section and pc passed in. The result is an address in a
  // relocatable section and so not a constant.
  EXPECT_EQ(value(t, text, 0x40, &cnst), 0x40);
  EXPECT_EQ(cnst, 0);
  // Without a section the pc argument is ignored, here 0x99.
  EXPECT_EQ(value(t, nullptr, 0x99), 0x40);  // keeps the last pc given

  EXPECT_EQ(value(parse("*-v2"), text, 0x40), 0x3E);
  // The first asterisk multiplies. The second stands where an operand is due and is the pc: 2 *
  // 0x40.
  EXPECT_EQ(value(parse("v2**"), text, 0x40), 0x80);

  Msgs m;
  parse("*x");  // a name character behind keeps it from standing alone
  EXPECT_EQ(m.errors(), 1);
}

TEST_F(ExprTest, PcLabelEntryMakesATemporaryLabel) {
  section *text = make_section(".text", 0);
  // The temporary label goes into the current section, so one has to be selected before parsing.
  make_current_section(text);
  text->pc = 0x10;
  expr *t = parse("*+v1", read_expr_pc_label);
  ASSERT_EQ(t->type, EXPR_ADD);
  symbol *label = t->left->symbol;
  ASSERT_EQ(label->type, SYM_LAB);
  EXPECT_EQ(strncmp(label->name, " *tmp", 5), 0);
  EXPECT_EQ(label->value, 0x10);
  // The label must also be in the section's atom list, as its last atom, and not just in the
  // symbol table.
  ASSERT_NE(text->last, nullptr);
  EXPECT_EQ(text->last->type, ATOM_LABEL);
  EXPECT_EQ(text->last->content.label, label);
  text->pc = 0x20;  // the label keeps the statement's position
  // 0x10 + 1, although the pc passed in is 0x20. The ordinary pc symbol would have given 0x21.
  EXPECT_EQ(value(t, text, 0x20), 0x11);
  parse("v1");
  // The ordinary entry point switches label making off again, so the mode does not leak into the
  // next expression.
  EXPECT_EQ(pc_makes_label, 0);
}

// ------------------------------------------------ evaluation and bases

class EvalTest : public ExprTest {
 protected:
  void SetUp() override {
    // Has to run first: it empties the symbol tables and the section list, and would throw away
    // the sections and labels made below.
    ExprTest::SetUp();
    text = make_section(".text", 0);
    data = make_section(".data", 0);
    abss = make_section("ORG0001", SEC_ABSOLUTE, 0x1000);
    off = make_section("OFFSET", SEC_UNALLOCATED);
    label_at(text, "l1", 0x10);
    label_at(text, "l2", 0x30);
    label_at(text, "l3", 0x50);
    label_at(data, "d1", 0x8);
    label_at(abss, "a1", 0x1000);
    label_at(abss, "a2", 0x1010);
    label_at(off, "o1", 0x4);
    // A weak label evaluates as 0 and not as its address, since "w+v1" is expected to be 1 with w
    // as the base.
    label_at(text, "w", 0x60)->flags |= WEAK;
    import_symbol("e");
  }
  section *text, *data, *abss, *off;
};

struct EvalCase {
  const char *text;
  int cnst;
  taddr value;
  // BASE_ILLEGAL in a constant row is only a filler.
  base_kind kind;  // checked only for non-constant results
  // Null means that locate_base must hand back no symbol.
  const char *base;
};

constexpr taddr P = 0x100;  // the pc of the statement, in .text

// Labels of one section cancel: l2-l1 is 0x30 - 0x10 and constant. Subtracting a label of the
// statement's own section from a foreign symbol is pc-relative and adds the pc: e-l1 is 0 - 0x10 +
// 0x100 = 0xF0 with base e. In e-a1 the right side lies in another section, so no pc is added and
// no base is found. Offsets in the unallocated section are plain constants. In l2-l3+l1 the first
// two cancel to -0x20, which leaves l1 as the base and -0x20 + 0x10 = -0x10 as the value.
const EvalCase eval_cases[] = {
    {"l2-l1", 1, 0x20, BASE_ILLEGAL, nullptr},
    {"l1-l2+v4", 1, -0x1C, BASE_ILLEGAL, nullptr},
    {"l1+v4", 0, 0x14, BASE_SYMBOL, "l1"},
    {"v4+l1", 0, 0x14, BASE_SYMBOL, "l1"},
    {"l1-v4", 0, 0x0C, BASE_SYMBOL, "l1"},
    {"v4-l1", 0, -0x0C, BASE_ILLEGAL, nullptr},
    {"l1+l2", 0, 0x40, BASE_ILLEGAL, nullptr},
    {"-l1", 0, -0x10, BASE_ILLEGAL, nullptr},
    {"e", 0, 0, BASE_SYMBOL, "e"},
    {"w+v1", 0, 1, BASE_SYMBOL, "w"},
    {"e*v2", 0, 0, BASE_ILLEGAL, nullptr},
    {"e-l1", 0, P - 0x10, BASE_PCREL, "e"},
    {"e-*", 0, 0, BASE_PCREL, "e"},
    {"d1-l1", 0, 0x8 - 0x10 + P, BASE_PCREL, "d1"},
    {"a1-a2+v4", 1, -0x0C, BASE_ABSOLUTE, nullptr},
    {"a1+v4", 0, 0x1004, BASE_SYMBOL, "a1"},
    {"a1-a2", 1, -0x10, BASE_ABSOLUTE, nullptr},
    {"v9-a1", 1, taddr(9 - 0x1000), BASE_ABSOLUTE, nullptr},
    {"o1", 1, 4, BASE_ILLEGAL, nullptr},
    {"o1*v2", 1, 8, BASE_ILLEGAL, nullptr},
    {"l2-(l3-l1)", 0, -0x10, BASE_SYMBOL, "l2"},
    // A non-absolute left operand keeps the difference relocatable.
    {"e*v2-a1", 0, -0x1000, BASE_ILLEGAL, nullptr},
    {"l2-l3-l1", 0, -0x30, BASE_ILLEGAL, nullptr},
    {"l2-l3+l1", 0, -0x10, BASE_SYMBOL, "l1"},
    // An absolute target seen pc-relatively from a relocatable section.
    {"a1-l1", 0, taddr(0x1000 - 0x10 + P - 0x1000), BASE_ILLEGAL, nullptr},
    {"a1-*", 0, taddr(0x1000 - P + P - 0x1000), BASE_ILLEGAL, nullptr},
    {"e-a1", 0, -0x1000, BASE_ILLEGAL, nullptr},
};

TEST_F(EvalTest, ValuesConstantFlagsAndBases) {
  for (const EvalCase &c : eval_cases) {
    SCOPED_TRACE(c.text);
    Msgs m;
    expr *t = parse(c.text);
    // Neither of the expected values, so a flag that was not written is noticed.
    int cnst = -1;
    EXPECT_EQ(value(t, text, P, &cnst), c.value);
    EXPECT_EQ(cnst, c.cnst);
    if (!c.cnst) {
      // Starts as a pointer that is not null, so the null check below proves that locate_base has
      // written the result.
      symbol *base = reinterpret_cast<symbol *>(1);
      EXPECT_EQ(locate_base(t, &base, text, P), c.kind);
      if (c.base) {
        ASSERT_NE(base, nullptr);
        EXPECT_STREQ(base->name, c.base);
      } else {
        EXPECT_EQ(base, nullptr);
      }
    }
    EXPECT_EQ(m.errors() + m.warnings(), 0);
  }
}

TEST_F(EvalTest, DifferencesInsideAnAbsoluteSection) {
  int cnst = 0;
  // 0x1010 - 0x1008. Both addresses are absolute, which makes the difference a constant.
  EXPECT_EQ(value(parse("a2-*"), abss, 0x1008, &cnst), 8);
  EXPECT_EQ(cnst, 1);
  // Evaluating in an absolute section marks the pc symbol as absolute too.
  EXPECT_TRUE(pc_dummy_symbol->flags & ABS);
  symbol *base;
  EXPECT_EQ(locate_base(parse("*+v2"), &base, abss, 0x1008), BASE_SYMBOL);
  EXPECT_EQ(base, pc_dummy_symbol);
  // Back in a relocatable section the pc is no longer absolute.
  value(parse("*"), text, P);
  EXPECT_FALSE(pc_dummy_symbol->flags & ABS);
}

TEST_F(EvalTest, DivisionByAnImportReports) {
  Msgs m;
  int cnst = 1;
  // The import counts as 0, so this is a division by zero: one error and the value 0, which is
  // still not a constant.
  EXPECT_EQ(value(parse("v4/e"), text, P, &cnst), 0);
  EXPECT_EQ(cnst, 0);
  EXPECT_EQ(m.errors(), 1);
  // locate_base leaves the reporting to compute_expr.
  symbol *base;
  locate_base(parse("l1+v4/e"), &base, text, P);
  // Still the one error from above, as the same counter snapshot is in use.
  EXPECT_EQ(m.errors(), 1);
}

TEST_F(EvalTest, DeepTreesEvaluateInOneWalk) {
  // Alternating +1/-1 around a label: a walk per level and operand would
  // double at every level.
  expr *t = S(lookup_symbol("l1"));
  // 200 additions and 200 subtractions of 1 cancel out, which leaves the address of l1. Built by
  // hand, the tree keeps all 400 levels because nothing folds it on the way.
  for (int i = 0; i < 400; i++) t = B(i % 2 ? EXPR_SUB : EXPR_ADD, t, N(1));
  int cnst = 1;
  EXPECT_EQ(value(t, text, P, &cnst), 0x10);
  EXPECT_EQ(cnst, 0);
  symbol *base;
  EXPECT_EQ(locate_base(t, &base, text, P), BASE_SYMBOL);
  EXPECT_EQ(base, lookup_symbol("l1"));

  expr *d = S(lookup_symbol("l2"));
  for (int i = 0; i < 400; i++) d = B(EXPR_ADD, d, N(0));
  d = B(EXPR_SUB, d, S(lookup_symbol("l1")));
  // Each round adds l1 and takes it away again, so the constant 0x20 turns relocatable and back
  // 400 times. The constant flag has to follow every step in the same walk.
  for (int i = 0; i < 400; i++) d = B(EXPR_SUB, B(EXPR_ADD, d, S(lookup_symbol("l1"))), S(lookup_symbol("l1")));
  EXPECT_EQ(value(d, text, P, &cnst), 0x20);
  EXPECT_EQ(cnst, 1);
}

TEST_F(EvalTest, SymbolsDefinedThroughThemselvesAreFatal) {
  symbol *r = import_symbol("r1");
  // The symbol's expression contains the symbol itself, so following it would not end without a
  // check.
  set_expr_symbol("r1", B(EXPR_ADD, S(r), N(1)));
  expr *t = S(r);
  EXPECT_EXIT(value(t, text, P), ended, "symbol <r1> recursively defined");
  symbol *base;
  EXPECT_EXIT(locate_base(t, &base, text, P), ended, "recursively defined");
  EXPECT_EXIT(widest_leaf_type(t), ended, "recursively defined");
  // The fatal calls ran in child processes, so this reads the parent's own copy of the symbol.
  EXPECT_EQ(r->flags & EVAL_BUSY, 0u);
}

TEST_F(EvalTest, ExpressionSymbolsReferringToLabels) {
  // A set symbol that was an import when the tree was read is walked each time.
  expr *t = parse("later+v1");
  set_expr_symbol("later", parse("l1+v2"));
  int cnst = 1;
  // 0x10 + 2 + 1. The tree still holds the symbol, so its expression is followed at evaluation
  // time, and l1 is found as the base through it.
  EXPECT_EQ(value(t, text, P, &cnst), 0x13);
  EXPECT_EQ(cnst, 0);
  symbol *base;
  EXPECT_EQ(locate_base(t, &base, text, P), BASE_SYMBOL);
  EXPECT_STREQ(base->name, "l1");
  // These walks ran in this process, so a flag left set on the way out would show here and could
  // pass for a recursion next time.
  EXPECT_EQ(lookup_symbol("later")->flags & EVAL_BUSY, 0u);
}

TEST_F(EvalTest, NullTreesAreInternalErrors) {
  taddr v;
  floatval f;
  hugeint h;
  symbol *base;
  // As with the radix checks, the patterns contain source positions and have to follow the code
  // when it moves.
  EXPECT_EXIT(compute_expr(nullptr, &v, nullptr, 0), ended, "line 925 of expr");
  EXPECT_EXIT(compute_expr_float(nullptr, &f), ended, "line 1205 of expr");
  EXPECT_EXIT(compute_expr_huge(nullptr, &h), ended, "line 1082 of expr");
  EXPECT_EXIT(dump_expr(stdout, nullptr), ended, "line 1279 of expr");
  EXPECT_EXIT(locate_base(nullptr, &base, nullptr, 0), ended, "internal error");
}

// ------------------------------------------------------ smaller evaluators

TEST_F(EvalTest, ReadConstExpr) {
  set_expr_symbol("hv", huge_leaf(hugeint{1, 0}));
  set_expr_symbol("fv", float_leaf(1.5L));
  // Stricter than compute_expr: o1 evaluates to a constant 4 there but is refused here with error
  // 31. 128-bit and float values have errors of their own, 60 and 61. A float remainder does not
  // fold to a float leaf, so it gets 31 and not 61. A null message means success.
  const struct {
    const char *text;
    taddr want;
    const char *message;
  } cases[] = {
      {"v4+v1", 5, nullptr},
      {"l1", 0, "error 31"},
      {"o1", 0, "error 31"},
      {"hv", 0, "error 60"},
      {"fv", 0, "error 61"},
      {"fv%v2", 0, "error 31"},
  };
  for (auto &c : cases) {
    buffers.emplace_back(c.text, c.text + strlen(c.text) + 1);
    char *s = buffers.back().data();
    Msgs m;
    // The counter only shows that an error happened. Which one it was has to be read from the text
    // on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_const_expr(&s), c.want) << c.text;
    std::string err = testing::internal::GetCapturedStderr();
    // The text is consumed on errors as well, so the caller can go on behind the expression.
    EXPECT_EQ(*s, '\0');
    EXPECT_EQ(m.errors(), c.message ? 1 : 0) << c.text;
    if (c.message) {
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
  }
}

TEST_F(EvalTest, DumpExpr) {
  EXPECT_EQ(dumped(parse("v2+v3")), "5=0x5");
  // The mask applies to the hexadecimal half of the output only. The decimal half stays signed.
  addr_mask = 0xffffffff;
  EXPECT_EQ(dumped(num_leaf(-1)), "-1=0xffffffff");
  EXPECT_EQ(dumped(huge_leaf(hugeint{0x12, 0x34})), "0x00000000000000120000000000000034");
  EXPECT_EQ(dumped(float_leaf(1.5L)), "1.5");
  EXPECT_EQ(dumped(parse("l1+v1")), "complex expression");
  // Dumping folds in place.
  expr *t = B(EXPR_ADD, N(1), N(2));
  dumped(t);
  EXPECT_EQ(t->type, EXPR_NUM);
}

TEST_F(EvalTest, WidestLeafTypeAndFloatAndHugeEvaluation) {
  set_expr_symbol("hv", huge_leaf(hugeint{1, 0}));
  // A null tree is allowed here and gives 0, while the evaluators treat one as an internal error.
  EXPECT_EQ(widest_leaf_type(nullptr), 0);
  EXPECT_EQ(widest_leaf_type(B(EXPR_ADD, N(1), F(2))), EXPR_FLOAT);
  // Expression symbols are followed to their own leaves, so hv counts as 128-bit. A label counts
  // as a plain number.
  EXPECT_EQ(widest_leaf_type(B(EXPR_ADD, S(lookup_symbol("l1")), S(lookup_symbol("hv")))),
            EXPR_HUGE);
  EXPECT_EQ(widest_leaf_type(S(lookup_symbol("l1"))), EXPR_NUM);

  floatval f = 0;
  // A return value of 1 means that a number was produced. A label, or a remainder of floats, makes
  // the evaluation return 0.
  EXPECT_EQ(compute_expr_float(B(EXPR_MUL, F(1.5L), N(2)), &f), 1);
  EXPECT_EQ(f, 3.0L);
  EXPECT_EQ(compute_expr_float(B(EXPR_LT, F(1.5L), H(1, 0)), &f), 1);
  EXPECT_EQ(f, -1.0L);
  EXPECT_EQ(compute_expr_float(B(EXPR_ADD, F(1.5L), S(lookup_symbol("l1"))), &f), 0);
  EXPECT_EQ(compute_expr_float(B(EXPR_MOD, F(1.5L), N(2)), &f), 0);
  Msgs m;
  // Negative zero is a zero divisor too. The error is reported, but the call still succeeds, with
  // 0 as the result.
  EXPECT_EQ(compute_expr_float(B(EXPR_DIV, F(1.5L), F(-0.0L)), &f), 1);
  EXPECT_EQ(f, 0.0L);
  EXPECT_EQ(m.errors(), 1);

  hugeint h{};
  EXPECT_EQ(compute_expr_huge(B(EXPR_SUB, H(1, 0), N(1)), &h), 1);
  EXPECT_EQ(h.hi, 0u);
  EXPECT_EQ(h.lo, ~uint64_t{0});
  EXPECT_EQ(compute_expr_huge(B(EXPR_EQ, N(3), N(3)), &h), 1);
  // True is -1, which in 128 bits sets every bit of both halves.
  EXPECT_EQ(h.hi, ~uint64_t{0});
  EXPECT_EQ(h.lo, ~uint64_t{0});
  EXPECT_EQ(compute_expr_huge(B(EXPR_ADD, N(3), S(lookup_symbol("l1"))), &h), 0);
}

TEST_F(ExprTest, CloneAndDiscard) {
  symbol *a = import_symbol("a");
  expr *t = B(EXPR_SUB, B(EXPR_ADD, S(a), H(2, 3)), F(0.5L));
  expr *c = clone_expr(t);
  ASSERT_NE(c, t);
  EXPECT_EQ(c->type, EXPR_SUB);
  // Operand nodes are copied and not shared, so each tree is discarded on its own. The symbol they
  // refer to is the same one.
  EXPECT_NE(c->left, t->left);
  EXPECT_EQ(c->left->left->symbol, a);
  EXPECT_EQ(c->left->right->huge_value.hi, 2u);
  EXPECT_EQ(expr_float(c->right), 0.5L);
  EXPECT_EQ(clone_expr(nullptr), nullptr);
  discard_expr(t);
  discard_expr(nullptr);
  EXPECT_EQ(lookup_symbol("a"), a);  // symbols are not freed with trees
  discard_expr(c);
}

}  // namespace
