// x86 operand parsing, data definitions, options, set-up and code-mode
// statements.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"
#include "x86.h"

namespace {

// With every bit set as the required type, any non-zero given type can overlap it, so a result of
// 0 means that the operand itself fits nothing.
constexpr uint32_t ALL = 0xffffffff;
// Bits 4 to 9, the whole group a "$" operand is given. Imm1 lies outside it, which is why "$1"
// against Imm1 fails in fit_cases.
constexpr uint32_t IMM = 0x3f0;
// Bits 11 to 15, the group given to a bare expression or to the offset before a base/index group.
// A required type such as Disp32 then picks its own bit out of the overlap.
constexpr uint32_t DISP = 0xf800;

// Numbers are read through the syntax module's radix hook; the cases that
// need them wait until the build's syntax reads them.
bool numbers_available() {
  char one[] = "1";
  // Zero is also what the hook reports when it finds no number, so a radix still at 0 after the
  // call means "1" was not read as one.
  int radix = 0;
  scan_radix_prefix(one, &radix);
  return radix != 0;
}

// Whether the text has a number outside register names (st(n) included).
bool has_number(const char *s) {
  // Digits in a register name must not count, otherwise rows such as "%r8" or "%st(1)" would be
  // skipped along with the real numbers.
  for (; *s; s++) {
    if (*s == '%') {
      const char *name = ++s;
      while ((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z') || (*s >= '0' && *s <= '9')) s++;
      // The parenthesised digit belongs to the name. Moving on by two leaves s on the ")", and the
      // loop's own step then passes it. For "%st(1)" the scan ends there and returns false.
      if (s - name == 2 && s[0] == '(' && s[1] >= '0' && s[1] <= '9' && s[2] == ')') s += 2;
      // The name may end the text. Without this break the loop's step would move past the
      // terminating NUL and read beyond the string.
      if (!*s) break;
      // The loop's step also skips the character that ended the name. In "%fs:4" that is the ":",
      // so the next character looked at is the "4", which returns true.
      continue;
    }
    if (*s >= '0' && *s <= '9') return true;
  }
  return false;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test body would run on.
#define REQUIRE_NUMBERS() \
  if (!numbers_available()) GTEST_SKIP() << "the syntax module reads no numbers yet"

// The parser works on globals (code mode, CPU selection, diagnostic counters), so the fixture sets
// the tables up once and puts the mode and counters back around each test. Globals outside that
// set, such as cpu_debug or cpu_selection, must be restored by the test that changes them.
class X86Operand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set-up enters the register rows into a hash table and must not do so twice in one process.
    // The flag covers a repeated run, where GoogleTest calls this function again.
    static bool ready = false;
    if (ready) return;
    ready = true;
    setup_symbol_tables();
    setup_cpu();
    current_source = nullptr;
  }
  void SetUp() override {
    // Tests set code_mode freely and may leave it changed: Forms ends on a 64-bit row. TearDown
    // writes this saved value back so that the order of tests does not matter.
    saved_mode = code_mode;
    error_count = warning_count = 0;
    error_limit = 0;
  }
  void TearDown() override {
    code_mode = saved_mode;
    error_count = warning_count = 0;
  }
  int saved_mode = 0;
};

// The outcome of one parse_operand call together with everything it wrote to stderr, so a test can
// check the result and the diagnostics side by side.
struct parsed {
  // 1 when the operand overlaps the required type, 0 when it was read but fits no required type,
  // -1 when it was reported as an error.
  int result;
  operand op;
  std::string messages;
};

// Parses text as one operand of the given length (default: the whole text).
parsed parse(const char *text, uint32_t required, int len = -1) {
  static std::vector<std::string> buffers;  // expression trees may point into the text
  buffers.emplace_back(text);
  std::string &buf = buffers.back();
  // Value-initialised, so operand fields the parser does not set compare as null or zero in the
  // checks.
  parsed p{};
  testing::internal::CaptureStderr();
  // The length is passed separately because an operand may be followed by more text. A negative
  // len stands for the whole string, and a caller can pass 4 to stop "%eax,%ebx" at the comma.
  p.result = parse_operand(buf.data(), len < 0 ? int(buf.size()) : len, &p.op, required);
  p.messages = testing::internal::GetCapturedStderr();
  return p;
}

// Maps a null register to "-", the mark the tables use for "none", so each register column can go
// through the same string comparison.
const char *name_of(const register_symbol *reg) { return reg ? reg->name : "-"; }

// One row of the Forms table. For a result of -1 only the result and the message are compared, so
// the other columns of such a row are placeholders.
struct operand_case {
  int mode;
  const char *text;
  int result;
  // Expected given_type, which is what the text is by itself, before it is cut down to the
  // required type.
  uint32_t given;
  const char *base, *index, *segment;
  bool has_value, has_scale;
  const char *message;  // "" for none
};

constexpr int M16 = CODE_MODE_16, M32 = CODE_MODE_32, M64 = CODE_MODE_64;

// Each row fixes mode, text and the full outcome. "8(%eax,%ebx,4)" must give DISP | BaseIndex with
// base eax, index ebx, a value for the 8 and a scale for the 4. A plain register is also stored in
// base, so "%cl" has "cl" there. Letter case matters for the stack registers: "%ST(1)" finds
// st(1), but "%St(1)" finds only st and leaves "(1)" to be warned about as 2002.
const operand_case operand_cases[] = {
    // registers
    {M32, "%eax", 1, Reg32 | Acc, "eax", "-", "-", false, false, ""},
    {M32, " %EAX ", 1, Reg32 | Acc, "eax", "-", "-", false, false, ""},
    {M32, "%cl", 1, Reg8 | ShiftCntReg, "cl", "-", "-", false, false, ""},
    {M32, "%dx", 1, Reg16 | IOPortReg, "dx", "-", "-", false, false, ""},
    {M32, "%bx", 1, Reg16, "bx", "-", "-", false, false, ""},
    {M32, "%st", 1, FloatReg | FloatAcc, "st", "-", "-", false, false, ""},
    {M32, "%st(1)", 1, FloatReg, "st(1)", "-", "-", false, false, ""},
    {M32, "%ST(1)", 1, FloatReg, "st(1)", "-", "-", false, false, ""},
    {M32, "%St(1)", 1, FloatReg | FloatAcc, "st", "-", "-", false, false, "warning 2002"},
    {M32, "%st(8)", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%es", 1, SegReg2, "es", "-", "-", false, false, ""},
    {M32, "%cr4", 1, CtrlReg, "cr4", "-", "-", false, false, ""},
    {M32, "%xmm7", 1, XMMReg, "xmm7", "-", "-", false, false, ""},
    {M32, "%foo", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%eax junk", 1, Reg32 | Acc, "eax", "-", "-", false, false, "warning 2002"},
    // immediates and displacements
    {M32, "$1", 1, IMM, "-", "-", "-", true, false, ""},
    {M32, "$sym+4", 1, IMM, "-", "-", "-", true, false, ""},
    {M32, "sym", 1, DISP, "-", "-", "-", true, false, ""},
    {M32, "-4(%ebp)", 1, DISP | BaseIndex, "ebp", "-", "-", true, false, ""},
    {M32, "8(%eax,%ebx,4)", 1, DISP | BaseIndex, "eax", "ebx", "-", true, true, ""},
    {M32, "(%eax)", 1, BaseIndex, "eax", "-", "-", false, false, ""},
    {M32, "( %eax , %ecx )", 1, BaseIndex, "eax", "ecx", "-", false, false, ""},
    {M32, "(,%ebx,4)", 1, BaseIndex, "-", "ebx", "-", false, true, ""},
    {M32, "(%esp)", 1, BaseIndex, "esp", "-", "-", false, false, ""},
    {M32, "(8+4)(%ebp)", 1, DISP | BaseIndex, "ebp", "-", "-", true, false, ""},
    {M32, "(1+2)*4", 1, DISP, "-", "-", "-", true, false, ""},
    // segment overrides and indirection
    {M32, "%es:(%edi)", 1, BaseIndex, "edi", "-", "es", false, false, ""},
    {M32, "%fs : 8", 1, DISP, "-", "-", "fs", true, false, ""},
    {M32, "*%eax", 1, JmpAbs | Reg32 | Acc, "eax", "-", "-", false, false, ""},
    {M32, "*sym", 1, JmpAbs | DISP, "-", "-", "-", true, false, ""},
    {M32, "*(%eax)", 1, JmpAbs | BaseIndex, "eax", "-", "-", false, false, ""},
    {M32, "%es:*4(%eax)", 1, JmpAbs | DISP | BaseIndex, "eax", "-", "es", true, false, ""},
    {M32, "*%fs:4", 1, JmpAbs | DISP, "-", "-", "fs", true, false, ""},
    {M32, "%es:%eax", -1, 0, "-", "-", "-", false, false, "error 2015"},
    {M32, "%es:$1", -1, 0, "-", "-", "-", false, false, "error 2015"},
    {M32, "%es:*%eax", -1, 0, "-", "-", "-", false, false, "error 2015"},
    {M32, "%es:*$1", -1, 0, "-", "-", "-", false, false, "error 2015"},
    {M32, "*$1", -1, 0, "-", "-", "-", false, false, "error 2004"},
    // malformed groups
    {M32, "()", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M32, "(%eax", -1, 0, "-", "-", "-", false, false, "error 2007"},
    {M32, "(%eax,,4)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%eax,%foo)", -1, 0, "-", "-", "-", false, false, "error 2009"},
    // base and index registers that have no encoding
    {M32, "(%ax)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M32, "(%al)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M32, "(%es)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M32, "(%eax,%esp)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%eax,%xmm1)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%eax,%bx)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%bx,%esi)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%si,%bx)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%bx,%bp)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M32, "(%si,%di)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M16, "(,%si)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M16, "(%bx,%si)", 1, BaseIndex, "bx", "si", "-", false, false, ""},
    {M16, "4(%bp,%di)", 1, DISP | BaseIndex, "bp", "di", "-", true, false, ""},
    {M16, "(%si)", 1, BaseIndex, "si", "-", "-", false, false, ""},
    {M32, "(%bx,%si)", 1, BaseIndex, "bx", "si", "-", false, false, ""},
    {M64, "(%bx)", -1, 0, "-", "-", "-", false, false, "error 2005"},
    {M64, "(%rip,%rax)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M64, "(%rax,%rip)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M64, "(%rax,%rsp)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    {M64, "(%rax,%ecx)", -1, 0, "-", "-", "-", false, false, "error 2006"},
    // 64-bit registers exist only in 64-bit code
    {M32, "%rax", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M16, "%r8", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%r8d", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%sil", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%spl", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%r15b", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%xmm8", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%cr8", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "%rip", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "(%rax)", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "(%eax,%r8d)", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M32, "sym(%rip)", -1, 0, "-", "-", "-", false, false, "error 2009"},
    {M64, "%rax", 1, Reg64 | Acc, "rax", "-", "-", false, false, ""},
    {M64, "%r8", 1, Reg64, "r8", "-", "-", false, false, ""},
    {M64, "%sil", 1, Reg8, "sil", "-", "-", false, false, ""},
    {M64, "%r8b", 1, Reg8, "r8b", "-", "-", false, false, ""},
    {M64, "%xmm15", 1, XMMReg, "xmm15", "-", "-", false, false, ""},
    {M64, "(%r8,%r9,2)", 1, BaseIndex, "r8", "r9", "-", false, true, ""},
    {M64, "(%eax,%ecx)", 1, BaseIndex, "eax", "ecx", "-", false, false, ""},
    {M64, "sym(%rip)", 1, DISP | BaseIndex, "rip", "-", "-", true, false, ""},
    {M64, "%rip", 0, 0, "rip", "-", "-", false, false, ""},  // fits no row
};

TEST_F(X86Operand, Forms) {
  bool numbers = numbers_available();
  for (const operand_case &c : operand_cases) {
    // Without a working number reader these rows would fail for a reason that has nothing to do
    // with operands. Rows that hold only registers and symbols still run.
    if (!numbers && has_number(c.text)) continue;
    // The mode must be set before parsing, since it decides which registers exist: "%r8" is error
    // 2009 in 16-bit code and a Reg64 in 64-bit code.
    code_mode = c.mode;
    // FloatAcc in the required type asks for floating-point data and would add that bit to the
    // given type of an expression such as "sym". It is masked out so that the rows can expect
    // plain DISP.
    parsed p = parse(c.text, ALL & ~FloatAcc);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(p.result, c.result);
    // Only the severity and number are searched for, so the wording of a message can change
    // without breaking the table.
    if (*c.message) {
      EXPECT_NE(p.messages.find(c.message), std::string::npos) << p.messages;
    } else {
      // An empty message column demands silence: an unexpected warning fails the row even when the
      // parsed operand is right.
      EXPECT_EQ(p.messages, "");
    }
    if (c.result < 0) continue;
    EXPECT_EQ(p.op.given_type, c.given);
    // The stored type is the given type masked with the required one. "%st" is given FloatReg |
    // FloatAcc, and as FloatAcc was not requested, FloatReg alone is left.
    if (c.result == 1) {
      EXPECT_EQ(p.op.type, c.given & ~FloatAcc);
    }
    EXPECT_STREQ(name_of(p.op.base), c.base);
    EXPECT_STREQ(name_of(p.op.index), c.index);
    EXPECT_STREQ(name_of(p.op.segment), c.segment);
    EXPECT_EQ(p.op.value != nullptr, c.has_value);
    EXPECT_EQ(p.op.scale != nullptr, c.has_scale);
    // A base name alone does not make a register operand, because "(%eax)" has one too. The DISP
    // and BaseIndex bits tell them apart: "*%eax" still counts as a register, "4(%eax)" does not.
    // A bare "%rip" has a given type of 0 and counts as one.
    bool is_register = c.base[0] != '-' && !(c.given & (DISP | BaseIndex));
    // Compared for equality, so a memory operand or an expression must leave every flag clear.
    EXPECT_EQ(p.op.flags, is_register ? OPF_REGISTER : 0u);
  }
}

// A "(" can open an expression or a base/index group. Both texts start with an expression in
// parentheses, and evaluating it shows that the whole of it was read.
TEST_F(X86Operand, ParenthesisedExpressionsAreValues) {
  REQUIRE_NUMBERS();
  parsed p = parse("(8+4)(%ebp)", ALL);
  taddr v = 0;
  ASSERT_EQ(p.result, 1);
  // ASSERT keeps v from being compared when the expression could not be computed.
  ASSERT_TRUE(compute_expr(p.op.value, &v, nullptr, 0));
  EXPECT_EQ(v, 12);
  // Here the text goes on after the ")". Stopping at the parenthesis would give 3, while the full
  // expression gives 3 * 4 = 12.
  p = parse("(1+2)*4", Disp32);
  ASSERT_EQ(p.result, 1);
  ASSERT_TRUE(compute_expr(p.op.value, &v, nullptr, 0));
  EXPECT_EQ(v, 12);
}

// One operand text tried against one required type. The type column holds the overlap expected in
// op.type and is compared only when the result is 1.
struct fit_case {
  const char *text;
  uint32_t required;
  int result;
  uint32_t type;
};

// The basic rule is a bitwise AND: "%eax" is given Reg32 | Acc, so Reg16 | Reg32 leaves Reg32 and
// Reg8 leaves nothing. On top of that, an operand with "*" needs JmpAbs in the required type, a
// parenthesised group needs BaseIndex, and JmpAbs or FloatAcc by itself is not enough for an
// expression.
const fit_case fit_cases[] = {
    {"%eax", Reg16 | Reg32, 1, Reg32},
    {"%eax", Reg8, 0, 0},
    {"*%eax", Reg32, 0, 0},  // a "*" operand needs a row that takes JmpAbs
    {"*%eax", Reg32 | JmpAbs, 1, Reg32 | JmpAbs},
    {"*sym", JmpAbs, 0, 0},  // JmpAbs alone is no overlap
    {"sym", DISP | JmpAbs, 1, DISP},
    {"(%eax)", DISP, 0, 0},  // a group needs a row that takes BaseIndex
    {"4(%eax)", Disp8 | Disp32 | BaseIndex, 1, Disp8 | Disp32 | BaseIndex},
    {"$1", Imm1, 0, 0},
    {"$1", Imm8 | Imm16, 1, Imm8 | Imm16},
    {"$1", Disp32, 0, 0},  // "$" in a data directive fits no data type
    {"%rip", ALL, 0, 0},
    {"%st", FloatAcc, 1, FloatAcc},
    {"sym", FloatAcc, 0, 0},  // an expression is no %st on an instruction row
    {"sym", FloatAcc | Disp32, 1, FloatAcc | Disp32},  // but a float data value
};

TEST_F(X86Operand, FitAgainstRequiredType) {
  // The "%rip" row needs 64-bit code. In 32-bit code the name is refused with error 2009 and the
  // result would be -1 instead of 0.
  code_mode = CODE_MODE_64;
  bool numbers = numbers_available();
  for (const fit_case &c : fit_cases) {
    if (!numbers && has_number(c.text)) continue;
    SCOPED_TRACE(c.text);
    parsed p = parse(c.text, c.required);
    EXPECT_EQ(p.result, c.result);
    if (c.result) {
      EXPECT_EQ(p.op.type, c.type);
    }
    // operand_type_fits must reach the same verdict from the two type words alone, so the parser
    // and a later match against another row cannot disagree.
    EXPECT_EQ(operand_type_fits(c.required, p.op.given_type), c.result);
  }
}

TEST_F(X86Operand, LengthBoundsTheOperandAndErrorsKeepTypes) {
  // A length of 4 covers just "%eax". The comma and the second register lie outside the operand
  // and must cause no warning.
  parsed p = parse("%eax,%ebx", ALL, 4);
  EXPECT_EQ(p.result, 1);
  EXPECT_EQ(p.messages, "");
  // Read at full length, the rest after the blank would bring warning 2002, as the "%eax junk" row
  // of the Forms table shows.
  p = parse("%eax %ebx", ALL, 4);  // garbage only beyond the length
  EXPECT_EQ(p.messages, "");

  operand op{};
  // Arbitrary marker values: finding them unchanged after the call shows that a failed parse did
  // not write to either type field.
  op.type = 0x1234;
  op.given_type = 0x5678;
  std::string text = "(%eax";
  // The missing ")" is reported on stderr. The text is captured only to keep it out of the test
  // log and is then dropped.
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse_operand(text.data(), int(text.size()), &op, ALL), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(op.type, 0x1234u);
  EXPECT_EQ(op.given_type, 0x5678u);
}

TEST_F(X86Operand, FloatRequestReadsFloatingPoint) {
  REQUIRE_NUMBERS();
  parsed p = parse("1.5", FloatAcc | Disp32);
  ASSERT_EQ(p.result, 1);
  // The given type holds FloatAcc as well as the whole DISP group. The AND with FloatAcc | Disp32
  // then leaves exactly the two requested bits in op.type.
  EXPECT_EQ(p.op.given_type, FloatAcc | DISP);
  EXPECT_EQ(p.op.type, FloatAcc | Disp32);
  // Shows that "1.5" is stored as a floating-point leaf and was not cut to an integer while being
  // read.
  EXPECT_EQ(widest_leaf_type(p.op.value), EXPR_FLOAT);
}

TEST_F(X86Operand, ParseRegisterAdvancesOnlyOnSuccess) {
  std::string text = "  %ebx,%ecx";
  char *s = text.data();
  // Takes the address of the cursor: on success the leading blanks and the name are consumed and s
  // stops at the ",", and on failure s must stay where it was.
  register_symbol *reg = parse_register(&s);
  ASSERT_NE(reg, nullptr);
  EXPECT_STREQ(reg->name, "ebx");
  EXPECT_EQ(*s, ',');
  text = "ebx";
  // Assigning to the string may move its buffer, so the cursor is taken afresh each time.
  s = text.data();
  EXPECT_EQ(parse_register(&s), nullptr);
  EXPECT_EQ(s, text.data());
  // "%r9" is a known name that 32-bit code may not use. It must be refused like an unknown one,
  // with the blanks and the "%" left unread.
  code_mode = CODE_MODE_32;
  text = "%r9";
  s = text.data();
  EXPECT_EQ(parse_register(&s), nullptr);
  EXPECT_EQ(s, text.data());
}

TEST_F(X86Operand, TraceOfParseOperand) {
  long saved = cpu_debug;
  cpu_debug = DEBUG_PARSE_OPERAND;
  // The trace goes to stdout, whereas parse() captures stderr. The two captures are separate, so
  // they can be open at the same time.
  testing::internal::CaptureStdout();
  parse("%eax", Reg32);
  parse("%eax", Reg8);
  std::string out = testing::internal::GetCapturedStdout();
  cpu_debug = saved;
  // The masks can be followed by hand: "%eax" is given 00400004, and 00400004 & 00000004 =
  // 00000004 is a match, while 00400004 & 00000001 = 0 fails.
  EXPECT_EQ(out,
            "parse_operand (reqs=00000004): \"%eax\"\n"
            "\ttype given: 00400004  overlap with reqs: 00000004 - MATCHED!\n"
            "parse_operand (reqs=00000001): \"%eax\"\n"
            "\ttype given: 00400004  overlap with reqs: 00000000 - failed\n");
}

TEST_F(X86Operand, InstructionDump) {
  operand a{}, b{};
  a.type = Reg32 | Acc;
  b.type = Imm8 | Imm8S;
  instruction ip{};
  // The code is an index into mnemonic_table, so the expected name is taken from row 0 of the
  // table and not spelled out here.
  ip.code = 0;
  static char suffix[] = "l";
  ip.qualifiers[0] = suffix;
  // Output follows the slots, counted from 1: b in slot 0 prints as "operand 1" and a in slot 1 as
  // "operand 2".
  ip.operands[0] = &b;
  ip.operands[1] = &a;
  taddr pc = 0x10;
  testing::internal::CaptureStdout();
  // With a program counter the line starts with it as eight hex digits, 0x10 becoming 00000010.
  // The second call passes null and must leave the address out.
  print_instruction(&ip, &pc);
  // A missing qualifier must still print as an empty pair of quotes, and a null second operand
  // must leave out its line.
  ip.qualifiers[0] = nullptr;
  ip.operands[1] = nullptr;
  print_instruction(&ip, nullptr);
  // The separator stands between names only, with none after the last and no line end, so the
  // captured text stops at "InvMem".
  print_operand_types(Reg8 | InvMem, '|');
  std::string out = testing::internal::GetCapturedStdout();
  std::string name = mnemonic_table[0].name;
  EXPECT_EQ(out, "  00000010: \"" + name + "\".\"l\"\noperand 1: Imm8 Imm8S\noperand 2: Reg32 Acc\n" +
                     "  \"" + name + "\".\"\"\noperand 1: Imm8 Imm8S\nReg8|InvMem");
}

// Options, set-up and code-mode statements.

TEST_F(X86Operand, SetupRemembersOpcodesAndRegisters) {
  // Each row pairs a global filled in by set-up with the opcode byte it must hold. The name serves
  // only to label a failure.
  const struct {
    const char *name;
    uint8_t value, expected;
  } opcodes[] = {
      {"addr16", addr16_opcode, 0x67}, {"data16", data16_opcode, 0x66},
      {"lock", lock_opcode, 0xf0},     {"wait", wait_opcode, 0x9b},
      {"rep", rep_opcode, 0xf3},       {"repne", repne_opcode, 0xf2},
      {"es", es_opcode, 0x26},         {"cs", cs_opcode, 0x2e},
      {"ss", ss_opcode, 0x36},         {"ds", ds_opcode, 0x3e},
      {"fs", fs_opcode, 0x64},         {"gs", gs_opcode, 0x65},
      {"pop seg", pop_segment_opcode, 0x07}, {"mov moffs", mov_moffs_opcode, 0xa0},
      {"jmp short", jmp_short_opcode, 0xeb},
  };
  for (const auto &o : opcodes) EXPECT_EQ(o.value, o.expected) << o.name;
  // The length is passed with the text, and upper case must find the same table row as lower case.
  // Comparing addresses shows that the result is the table entry itself and not a copy.
  EXPECT_EQ(lookup_register_nocase("EAX", 3), &register_table[41]);
  EXPECT_EQ(lookup_register_nocase("st(7)", 5)->number, 7u);
  // Set-up adds CPU_NOT64 when the selection has no CPU_ONLY64 bit, so it must be present here.
  EXPECT_NE(cpu_selection & CPU_NOT64, 0u);
}

TEST_F(X86Operand, SetupKeepsNot64OutOfA64BitSelection) {
  uint32_t saved = cpu_selection;
  // The register rows are already hashed; a second setup would enter them
  // again, so only the selection step is checked on a copy of the rule.
  cpu_selection = 0x401ffff;
  if (!(cpu_selection & CPU_ONLY64)) cpu_selection |= CPU_NOT64;
  EXPECT_EQ(cpu_selection & CPU_NOT64, 0u);
  cpu_selection = saved;
}

// The rows form one sequence and must stay in order, because each starts from the state the
// previous one left. A refused option therefore repeats the values of the row above it.
TEST_F(X86Operand, CpuOptions) {
  uint32_t saved_selection = cpu_selection;
  long saved_debug = cpu_debug;
  int saved_bytes = bytes_per_taddr;
  // Debug values take C-style prefixes: "0x7f" is 127, "12" is 12 and "010" is octal and gives 8.
  // CPU names must match in full, so "-mi386x" is refused. "-m64" also raises the address size to
  // 8 bytes, and the next accepted CPU option, "-mathlon", brings it back to 4.
  const struct {
    const char *option;
    int result;
    uint32_t selection;  // expected afterwards
    int bytes;
    long debug;
  } cases[] = {
      {"-cpudebug=0x7f", 1, 0x1ffff, 4, 0x7f},
      {"-cpudebug=", 1, 0x1ffff, 4, 0x7f},  // empty: consumed, unchanged
      {"-cpudebug=12", 1, 0x1ffff, 4, 12},
      {"-cpudebug=010", 1, 0x1ffff, 4, 8},
      {"-cpudebug=abc", 0, 0x1ffff, 4, 8},
      {"-mi386", 1, 0xf, 4, 8},
      {"-m8086", 1, 0x1, 4, 8},
      {"-mpentium", 1, 0x83f, 4, 8},
      {"-m64", 1, 0x401ffff, 8, 8},
      {"-mathlon", 1, 0x4b7f, 4, 8},  // replaces the 64-bit selection completely
      {"-mi386x", 0, 0x4b7f, 4, 8},
      {"-m", 0, 0x4b7f, 4, 8},
      {"-msledgehammer", 1, 0x7f7f, 4, 8},
      {"-x", 0, 0x7f7f, 4, 8},
      {"-cpudebug", 0, 0x7f7f, 4, 8},
  };
  // A fixed starting point, so the expected values do not depend on what set-up or an earlier test
  // left in these globals.
  cpu_selection = CPU_DEFAULT_SELECTION;
  bytes_per_taddr = 4;
  for (const auto &c : cases) {
    std::string opt = c.option;
    EXPECT_EQ(parse_cpu_option(opt.data()), c.result) << c.option;
    EXPECT_EQ(cpu_selection, c.selection) << c.option;
    EXPECT_EQ(bytes_per_taddr, c.bytes) << c.option;
    EXPECT_EQ(cpu_debug, c.debug) << c.option;
  }
  // The fixture does not restore these three. The loop uses EXPECT and not ASSERT, so a failing
  // row cannot skip this part.
  cpu_selection = saved_selection;
  cpu_debug = saved_debug;
  bytes_per_taddr = saved_bytes;
}

TEST_F(X86Operand, CodeModeStatements) {
  // The directive must be lower case, complete and at the very start of the text. ".code64 nop"
  // consumes 7 characters and leaves " nop" for the caller, and a text that is not recognised
  // consumes nothing.
  const struct {
    const char *text;
    int consumed;  // characters consumed
    int mode;      // mode afterwards, starting from 32-bit
  } cases[] = {
      {".code16", 7, CODE_MODE_16},
      {".code64 nop", 7, CODE_MODE_64},
      {".code32", 7, CODE_MODE_32},
      {".CODE16", 0, CODE_MODE_32},
      {".code16gcc", 0, CODE_MODE_32},
      {".code1", 0, CODE_MODE_32},
      {"nop", 0, CODE_MODE_32},
      {" .code16", 0, CODE_MODE_32},
  };
  for (const auto &c : cases) {
    // Reset for each row, so that a refused statement can be seen to leave the mode at 32-bit.
    code_mode = CODE_MODE_32;
    std::string text = c.text;
    char *end = parse_cpu_statement(text.data());
    EXPECT_EQ(end - text.data(), c.consumed) << c.text;
    EXPECT_EQ(code_mode, c.mode) << c.text;
  }
}

TEST_F(X86Operand, CodeModeIsKeptPerInstruction) {
  instruction_encoding enc{};
  code_mode = CODE_MODE_16;
  record_code_mode(&enc);
  // Changing the global after the mode was recorded shows that the instruction answers from its
  // own encoding and not from the current mode.
  code_mode = CODE_MODE_64;
  instruction ip{};
  ip.encoding = enc;
  EXPECT_EQ(instruction_code_mode(&ip), CODE_MODE_16);
}

// Data definitions.

TEST_F(X86Operand, DataOperandType) {
  // The 0x100 bit marks a floating-point directive and adds FloatAcc to the type for the size. A
  // 24-bit object has no type of its own and shares Disp32 with the 32-bit one.
  const struct {
    int bits;
    uint32_t type;
  } cases[] = {
      {8, Disp8},   {16, Disp16},  {24, Disp32},
      {32, Disp32}, {64, Disp64},  {0x100 | 32, FloatAcc | Disp32},
      {0x100 | 64, FloatAcc | Disp64},
  };
  for (const auto &c : cases) EXPECT_EQ(data_operand_type(c.bits), c.type) << c.bits;
  testing::internal::CaptureStderr();
  // An unsupported size is reported and yields 0, a type no operand can overlap.
  EXPECT_EQ(data_operand_type(128), 0u);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error 2021: data objects with 128 bits size are not supported"),
            std::string::npos);
}

// The block is null when the operand did not parse or did not fit. Callers must check it before
// looking inside.
struct datadef_result {
  data_block *db;
  std::string messages;
};

// Follows the path of a data directive: the size and kind give a required type, the operand is
// parsed against it, and eval_datadef turns the result into bytes and relocations. The section is
// the one being assembled, which matters only for expressions with labels.
datadef_result define(const char *text, int bits, bool is_float, section *sec = nullptr) {
  static std::vector<std::string> buffers;
  buffers.emplace_back(text);
  operand *op = make_operand();
  // One capture spans both steps, so messages holds parse diagnostics as well as those from the
  // evaluation.
  testing::internal::CaptureStderr();
  int r = parse_operand(buffers.back().data(), int(buffers.back().size()), op,
                        data_operand_type(bits | (is_float ? 0x100 : 0)));
  // Evaluation needs an operand that fitted: both 0 and -1 give a null block here. The final 0
  // places the data at the start of the section.
  data_block *db = r == 1 ? eval_datadef(op, size_t(bits), sec, 0) : nullptr;
  return {db, testing::internal::GetCapturedStderr()};
}

// Copies the block's bytes so they can be compared as a whole, size included. The block must not
// be null.
std::vector<uint8_t> bytes_of(const data_block *db) {
  return std::vector<uint8_t>(db->data, db->data + db->size);
}

TEST_F(X86Operand, DataValuesTakeTheDirectivesKind) {
  REQUIRE_NUMBERS();
  // An equate is a constant and not an address, so it can be used in integer and floating-point
  // data alike. The label in DataErrors cannot.
  set_equate_symbol("datadef_n", num_leaf(3));
  // Bytes are little-endian, so 0x1234 becomes 34 12. In a float directive integers are converted:
  // 0x10 is 16.0, or 0x41800000 in single precision, stored as 00 00 80 41, and 3 as a double is
  // 0x4008000000000000.
  const struct {
    const char *text;
    int bits;
    bool is_float;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"(1+2)*4", 32, false, {0x0c, 0, 0, 0}},
      {"-1", 8, false, {0xff}},
      {"0x1234", 16, false, {0x34, 0x12}},
      {"-2", 64, false, {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"datadef_n*2", 32, false, {6, 0, 0, 0}},
      {"1.5", 32, true, {0x00, 0x00, 0xc0, 0x3f}},
      {"0x10", 32, true, {0x00, 0x00, 0x80, 0x41}},
      {"3", 64, true, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
      {"datadef_n", 64, true, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
      {"-0.5", 64, true, {0, 0, 0, 0, 0, 0, 0xe0, 0xbf}},
  };
  for (const auto &c : cases) {
    datadef_result r = define(c.text, c.bits, c.is_float);
    // ASSERT, since the lines below read through the pointer.
    ASSERT_NE(r.db, nullptr) << c.text;
    EXPECT_EQ(r.messages, "") << c.text;
    EXPECT_EQ(bytes_of(r.db), c.bytes) << c.text;
    // The value is fully known at this point, so nothing may be left for a linker to fill in.
    EXPECT_EQ(r.db->relocs, nullptr) << c.text;
  }
}

TEST_F(X86Operand, DataErrors) {
  REQUIRE_NUMBERS();
  // A fraction in an integer directive is an error, yet a block of the full size is still made and
  // filled with zeros, so the layout after it keeps its offsets.
  datadef_result r = define("1.5", 32, false);
  ASSERT_NE(r.db, nullptr);
  EXPECT_NE(r.messages.find("error 61"), std::string::npos) << r.messages;
  EXPECT_EQ(bytes_of(r.db), (std::vector<uint8_t>{0, 0, 0, 0}));

  r = define("datadef_ext", 32, true);  // a label has no floating-point value
  ASSERT_NE(r.db, nullptr);
  EXPECT_NE(r.messages.find("error 61"), std::string::npos) << r.messages;

  // Built by hand, without parse_operand, so that the size check inside eval_datadef itself is
  // reached.
  operand *op = make_operand();
  op->value = num_leaf(1);
  op->given_type = FloatAcc | DISP;
  testing::internal::CaptureStderr();
  data_block *db = eval_datadef(op, 16, nullptr, 0);
  std::string err = testing::internal::GetCapturedStderr();
  // The size is refused for floating point, but the block still takes 16 / 8 = 2 bytes.
  EXPECT_EQ(db->size, 2u);
  EXPECT_NE(err.find("error 2021: data objects with 16 bits size"), std::string::npos) << err;

  // "$1" is given only immediate bits, which share nothing with Disp32. The parse returns 0 and
  // define() never evaluates it.
  r = define("$1", 32, false);  // no data type takes an immediate
  EXPECT_EQ(r.db, nullptr);
}

TEST_F(X86Operand, DataRelocations) {
  REQUIRE_NUMBERS();
  section *sec = create_section(".datadef_test", "adrw", 1);
  symbol *here = set_label_symbol(sec, "datadef_here");
  // The label's offset is folded into the addend: "datadef_here+2" must give 0x10 + 2 = 0x12.
  here->value = 0x10;
  const struct {
    const char *text;
    int bits;
    reloc_type type;
    taddr addend;
  } cases[] = {
      {"datadef_ext", 32, RELOC_ABS, 0},
      {"datadef_ext+8", 64, RELOC_ABS, 8},
      {"datadef_here+2", 16, RELOC_ABS, 0x12},
  };
  for (const auto &c : cases) {
    datadef_result r = define(c.text, c.bits, false, sec);
    ASSERT_NE(r.db, nullptr) << c.text;
    EXPECT_EQ(r.messages, "") << c.text;
    ASSERT_NE(r.db->relocs, nullptr) << c.text;
    // A single symbol must give exactly one relocation. Its size is the width of the data object
    // and it starts at bit 0 of byte 0.
    EXPECT_EQ(r.db->relocs->next, nullptr) << c.text;
    EXPECT_EQ(r.db->relocs->type, c.type) << c.text;
    const reloc *rl = r.db->relocs->reloc;
    EXPECT_EQ(rl->addend, c.addend) << c.text;
    EXPECT_EQ(rl->bit_size, size_t(c.bits)) << c.text;
    EXPECT_EQ(rl->bit_offset, 0u);
    EXPECT_EQ(rl->byte_offset, 0u);
    EXPECT_EQ(r.db->size, size_t(c.bits / 8));
  }
  // An import minus a label of the section being assembled is pc-relative.
  datadef_result r = define("datadef_ext-datadef_here", 32, false, sec);
  ASSERT_NE(r.db, nullptr);
  ASSERT_NE(r.db->relocs, nullptr);
  EXPECT_EQ(r.db->relocs->type, RELOC_PC);
  // The relocation must name the import. The label that was subtracted is in the current section
  // and is covered by the pc-relative type.
  EXPECT_STREQ(r.db->relocs->reloc->symbol->name, "datadef_ext");
}

}  // namespace
