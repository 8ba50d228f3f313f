// x86 instruction selection, suffixes, sizing and encoding: bytes, sizes,
// relocations and messages of single instructions in 16-, 32- and 64-bit
// code. Expected bytes are GNU as's unless a comment says otherwise.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <regex>
#include <string>
#include <vector>

#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"
#include "x86.h"

namespace {

// Cases name the mode by these short aliases. The two selections below are what assemble() uses
// when a case passes 0 as its selection: 64-bit mode takes SELECT_64, while 16- and 32-bit mode
// share SELECT_32.
constexpr int M16 = CODE_MODE_16, M32 = CODE_MODE_32, M64 = CODE_MODE_64;
constexpr uint32_t SELECT_32 = CPU_DEFAULT_SELECTION | CPU_NOT64;
constexpr uint32_t SELECT_64 = 0x401ffff;

// Numbers become equates, so that the cases do not depend on the syntax
// module's number reader; register names (st(1) included) stay as written.
std::string numbers_as_equates(const std::string &in) {
  // The counter runs on across calls, so each number gets a k_N name of its own and an equate that
  // an earlier statement refers to is not redefined by a later one.
  static int count;
  std::string out;
  for (size_t i = 0; i < in.size();) {
    char c = in[i], prev = i ? in[i - 1] : ' ';
    // For "%st(1)" the digit is at i, the parenthesis at i - 1 and "st" at i - 3 and i - 2, so the
    // 1 is copied as part of the register name. The i >= 3 test keeps the compare inside the
    // string.
    bool st = prev == '(' && i >= 3 && (in.compare(i - 3, 2, "st") == 0);
    // A digit starts a number only where no letter, digit, underscore or percent sign stands
    // before it, so %r10d and labels such as beyond16 are copied whole. A minus sign is copied
    // too: -32768(%bx) becomes -k_N(%bx), and the negation is left to the expression parser.
    if (!isdigit(static_cast<unsigned char>(c)) || isalnum(static_cast<unsigned char>(prev)) ||
        prev == '_' || prev == '%' || st) {
      out += c;
      i++;
      continue;
    }
    size_t j = i;
    int base = 10;
    if (c == '0' && i + 1 < in.size() && (in[i + 1] == 'x' || in[i + 1] == 'X')) {
      base = 16;
      j = i + 2;
    }
    // digits marks the first character after any 0x, so 0x20 is converted from "20" in base 16 and
    // gives 32.
    size_t digits = j;
    while (j < in.size() && isxdigit(static_cast<unsigned char>(in[j]))) j++;
    uint64_t v = strtoull(in.substr(digits, j - digits).c_str(), nullptr, base);
    std::string name = "k_" + std::to_string(count++);
    // The equate has to exist before the rewritten text is parsed, because the operand then refers
    // to the value by name only.
    set_expr_symbol(name.c_str(), num_leaf(taddr(v)));
    out += name;
    i = j;
  }
  return out;
}

// "error 2011 warning 2010": the shown numbers of the messages printed.
std::string message_numbers(const std::string &err) {
  // Only severity and number are kept, joined by single spaces without a leading one, so rewording
  // a message does not disturb the cases. An empty result means that no numbered message was
  // printed.
  std::string out;
  static const std::regex re("(error|warning) ([0-9]+)");
  for (std::sregex_iterator it(err.begin(), err.end(), re), end; it != end; ++it)
    out += (out.empty() ? "" : " ") + (*it)[1].str() + " " + (*it)[2].str();
  return out;
}

// What one assemble() call produced. When no instruction could be made, ip and db stay null and
// sizes and hex stay empty, but messages is still filled in; tests therefore check ip before they
// use db.
struct assembled {
  instruction *ip = nullptr;
  data_block *db = nullptr;
  std::vector<size_t> sizes;  // one per sizing pass
  std::string hex, messages;
};

std::string hex_of(const data_block *db) {
  // A null block gives an empty string. The buffer b holds exactly one separator, two hex digits
  // and the terminating NUL.
  std::string s;
  char b[4];
  for (size_t i = 0; db && i < db->size; i++) {
    snprintf(b, sizeof b, "%s%02x", i ? " " : "", db->data[i]);
    s += b;
  }
  return s;
}

// Fixture that drives the assembler without its command line. The symbol tables and the mnemonic
// hash are built once and shared by the tests, so symbols defined in one test are still there in
// the next; the mode, the selection and the message counts are globals, which SetUp and TearDown
// save, clear and put back around each test.
class X86Encode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool ready = false;
    // GoogleTest calls this again for each round of a repeated run, and the tables must not be set
    // up a second time in the same process.
    if (ready) return;
    ready = true;
    setup_symbol_tables();
    setup_cpu();
    if (!mnemonic_hash) fill_mnemonic_hash();
    current_source = nullptr;
  }
  void SetUp() override {
    saved_mode = code_mode;
    saved_selection = cpu_selection;
    error_count = warning_count = 0;
    error_limit = 0;
    sec = create_section("encode_test", "acrx", 1);
  }
  void TearDown() override {
    code_mode = saved_mode;
    cpu_selection = saved_selection;
    final_pass_flag = 0;
    error_count = warning_count = 0;
  }

  // Builds one statement as the line parser would (mnemonic, suffix,
  // operands split at top-level commas), sizes it `passes` times at pc and
  // evaluates it.
  assembled assemble(int mode, const char *line, taddr pc = 0, uint32_t selection = 0,
                     int passes = 2) {
    static std::vector<std::string> buffers;  // operands keep pointers into the text
    buffers.push_back(numbers_as_equates(line));
    char *s = buffers.back().data();
    code_mode = mode;
    // An explicit selection wins; zero stands for the default of the mode. A case can therefore
    // not ask for an empty selection.
    cpu_selection = selection ? selection : mode == M64 ? SELECT_64 : SELECT_32;
    assembled a;
    // Capturing starts before parsing, so the messages of parsing, row selection, sizing and
    // evaluation end up in one string, in the order printed. GoogleTest allows one stderr capture
    // at a time, so every path has to reach GetCapturedStderr below.
    testing::internal::CaptureStderr();
    int len = 0, count = 0;
    char *ext[MAX_QUALIFIERS];
    int ext_len[MAX_QUALIFIERS];
    // On return len is the length of the mnemonic without its suffix, ext and count describe the
    // suffix, and p stands behind the whole word. For "addl $1,%eax" that is len 3, suffix "l" and
    // p at the space.
    char *p = parse_instruction(s, &len, ext, ext_len, &count);
    std::vector<char *> ops;
    std::vector<int> lens;
    while (*p == ' ') p++;
    while (*p) {
      char *start = p;
      // Commas inside parentheses do not split: in 8(%eax,%ebx,4),%ecx the first two are met at
      // depth 1 and only the last one at depth 0, which gives two operands. The pieces are not
      // NUL-terminated, so their lengths travel with them.
      for (int depth = 0; *p && (depth || *p != ','); p++) depth += *p == '(' ? 1 : *p == ')' ? -1 : 0;
      ops.push_back(start);
      lens.push_back(int(p - start));
      if (*p == ',') p++;
    }
    a.ip = keep_instruction(make_instruction(s, len, int(ops.size()), ops.data(), lens.data()));
    if (a.ip) {
      // The suffix must be in place before the first sizing, since it takes part in choosing the
      // operand size and with it the table row.
      if (count) a.ip->qualifiers[0] = ext[0];
      // Sizing is repeated because a jump may change its size from one pass to the next. With
      // passes 0 the instruction is evaluated without being sized first, which suits a test that
      // wants to call instruction_size itself.
      for (int i = 0; i < passes; i++) a.sizes.push_back(instruction_size(a.ip, sec, pc));
      // The flag is raised for the evaluation alone, so the sizing passes run as they do before
      // the final pass.
      final_pass_flag = 1;
      a.db = eval_instruction(a.ip, sec, pc);
      final_pass_flag = 0;
      a.hex = hex_of(a.db);
    }
    // This stands outside the block above so that a rejected statement, which has no instruction,
    // still delivers its messages and ends the capture.
    a.messages = message_numbers(testing::internal::GetCapturedStderr());
    return a;
  }

  section *sec = nullptr;
  int saved_mode = 0;
  uint32_t saved_selection = 0;
};

// One line of source with its expected result. The messages are compared in full, so "" demands
// silence; a case may expect both bytes and a message, as a warning does not stop encoding.
struct encode_case {
  int mode;
  const char *line;
  const char *bytes;     // "-" when only the messages matter
  const char *messages;  // "" for none
};

// Operands are in AT&T order, source first. For 8(%eax,%ebx,4),%ecx the ModRM byte 4c is mod 01
// (byte displacement), reg 1 (ecx) and rm 100 (SIB follows); the SIB byte 98 is scale 10 (times
// 4), index 3 (ebx) and base 0 (eax). (%ebp) still gets a zero displacement byte, because mod 00
// with rm 101 means an address without a base. In 16-bit addressing 0xff80 wraps to -128 and so
// fits one byte, whereas 0xff80(%eax) needs all four.
const encode_case encode_cases[] = {
    // ModRM, SIB and the size bit
    {M32, "mov %eax,%ebx", "89 c3", ""},
    {M32, "movb %al,%bl", "88 c3", ""},
    {M32, "movw %ax,%bx", "66 89 c3", ""},
    {M16, "movw %ax,%bx", "89 c3", ""},
    {M32, "movl $5,%eax", "b8 05 00 00 00", ""},
    {M32, "movb $5,%al", "b0 05", ""},
    {M32, "movl (%esp),%eax", "8b 04 24", ""},
    {M32, "movl (%ebp),%eax", "8b 45 00", ""},
    {M32, "movl 8(%eax,%ebx,4),%ecx", "8b 4c 98 08", ""},
    {M32, "movl (,%ebx,4),%ecx", "8b 0c 9d 00 00 00 00", ""},
    {M32, "movl 200(%ebx),%eax", "8b 83 c8 00 00 00", ""},
    {M32, "movl 100(%ebx),%eax", "8b 43 64", ""},
    {M32, "movl 0x1234,%ecx", "8b 0d 34 12 00 00", ""},
    {M16, "movw 0x1234,%cx", "8b 0e 34 12", ""},
    {M64, "movl 0x1234,%ecx", "8b 0c 25 34 12 00 00", ""},
    {M16, "movw 4(%bp,%di),%ax", "8b 43 04", ""},
    {M16, "movw (%bp),%ax", "8b 46 00", ""},
    {M16, "movw (%si),%ax", "8b 04", ""},
    {M16, "movw 0xff80(%bx),%ax", "8b 47 80", ""},
    {M16, "movw 65535(%bx),%ax", "8b 47 ff", ""},
    {M16, "movw -32768(%bx),%ax", "8b 87 00 80", ""},
    {M16, "movw 65536(%bx),%ax", "-", "error 2026"},
    {M32, "clr %eax", "31 c0", ""},
    {M32, "imul $5,%eax", "6b c0 05", ""},
    {M32, "imul $-3,8(%ebx),%cx", "66 6b 4b 08 fd", ""},
    {M32, "shld $3,%eax,%ebx", "0f a4 c3 03", ""},
    // immediate size classes and later rows
    {M32, "addl $1000,%ebx", "81 c3 e8 03 00 00", ""},
    {M32, "addl $1000,%eax", "05 e8 03 00 00", ""},
    {M32, "addl $100,%ebx", "83 c3 64", ""},
    {M32, "addl $0xffffffff,%eax", "83 c0 ff", ""},
    {M32, "addw $0xffff,%ax", "66 83 c0 ff", ""},
    {M32, "push $1000", "68 e8 03 00 00", ""},
    {M16, "push $1000", "68 e8 03", ""},
    {M32, "movb $1000,%al", "-", "error 2024"},
    {M32, "movl $0x123456789,%eax", "-", "error 2024"},
    {M32, "movw $0x12345,%ax", "-", "error 2024"},
    {M64, "movq $0x123456789,%rax", "48 b8 89 67 45 23 01 00 00 00", ""},
    {M64, "movq $-1,%rax", "48 c7 c0 ff ff ff ff", ""},
    {M64, "movabs $0x123456789abcdef0,%rax", "48 b8 f0 de bc 9a 78 56 34 12", ""},
    {M32, "ljmp $0x10,$0x20", "ea 20 00 00 00 10 00", ""},
    {M16, "ljmp $0x10,$0x20", "ea 20 00 10 00", ""},
    // shift by one
    {M32, "shll $1,%eax", "d1 e0", ""},
    {M32, "shl %eax", "d1 e0", ""},
    {M32, "shll $2,%eax", "c1 e0 02", ""},
    {M64, "shll $1,%r10d", "41 d1 e2", ""},
    // suffixes and registers
    {M32, "movb %ax,%bl", "88 c3", "warning 2010"},
    {M32, "movb %si,%bl", "-", "error 2011"},
    {M32, "movw %eax,%bx", "66 89 c3", "warning 2010"},
    {M32, "mov %cl,%ecx", "-", "error 2011"},
    {M32, "movx %eax,%ebx", "-", "error 2012"},
    {M32, "mov $5,0x1234", "c6 05 34 12 00 00 05", "error 2013"},
    {M32, "addq $1,%eax", "-", "error 2011"},
    {M32, "addq $1,(%eax)", "-", "error 2012"},
    {M32, "bswap %eax", "0f c8", ""},
    {M32, "lar %cx,%ecx", "0f 02 c9", ""},
    {M16, "lar %cx,%ecx", "66 0f 02 c9", ""},
    {M32, "movsx %al,%ebx", "0f be d8", ""},
    {M32, "movsx %ax,%ebx", "0f bf d8", ""},
    {M32, "movsx %al,%bx", "66 0f be d8", ""},
    {M32, "movsxw (%eax),%ebx", "0f bf 18", ""},
    {M32, "movsx (%eax),%ebx", "0f be 18", ""},
    {M32, "movzx %al,%ebx", "0f b6 d8", ""},
    {M32, "movsbw %al,%bx", "66 0f be d8", ""},
    {M16, "movzwl %ax,%ebx", "66 0f b7 d8", ""},
    {M16, "movsbw %al,%bx", "0f be d8", ""},
    {M64, "movzx %al,%rbx", "48 0f b6 d8", ""},
    {M64, "movsx %ax,%r8", "4c 0f bf c0", ""},
    {M64, "movslq %eax,%rbx", "48 63 d8", ""},
    // fixed operand sizes
    {M32, "cbw", "66 98", ""},
    {M32, "cwde", "98", ""},
    {M16, "cwde", "66 98", ""},
    {M16, "cbw", "98", ""},
    {M16, "cdq", "66 99", ""},
    {M32, "cwd", "66 99", ""},
    {M64, "cdqe", "48 98", ""},
    {M64, "cqo", "48 99", ""},
    {M16, "movsd", "66 a5", ""},
    {M32, "movsd", "a5", ""},
    {M32, "movsw", "66 a5", ""},
    {M64, "cmpsq", "48 a7", ""},
    // segments
    {M32, "movl %ds:(%eax),%ebx", "8b 18", ""},
    {M32, "movl %ss:(%ebp),%ebx", "8b 5d 00", ""},
    {M32, "movl %es:(%eax),%ebx", "26 8b 18", ""},
    {M32, "movl %ds:(%ebp),%ebx", "3e 8b 5d 00", ""},
    {M32, "movsb %fs:(%esi),%es:(%edi)", "64 a4", ""},
    {M32, "stosb %al,%es:(%edi)", "aa", ""},
    {M16, "lodsb 8(%bx)", "ac", ""},
    {M32, "push %es", "06", ""},
    {M32, "push %ds", "1e", ""},
    {M32, "push %fs", "0f a0", ""},
    {M32, "pop %gs", "0f a9", ""},
    {M32, "pop %cs", "-", "error 2016"},
    {M32, "movw %ds,8(%ebx)", "8c 5b 08", ""},
    {M32, "movw %ds,%ax", "66 8c d8", ""},
    {M32, "movw %ax,%ds", "8e d8", ""},
    // address size
    {M32, "movl (%bx),%eax", "67 8b 07", ""},
    {M16, "movw (%eax),%ax", "67 8b 00", ""},
    {M16, "movw 0xff80(%eax),%ax", "67 8b 80 80 ff 00 00", ""},
    {M64, "movl (%eax),%eax", "67 8b 00", ""},
    {M32, "movsb (%si),%es:(%di)", "67 a4", ""},
    {M32, "movl 0x123456789,%eax", "a1 89 67 45 23", "warning 22"},
    // x87, waits and final bytes
    {M32, "fldl (%eax)", "dd 00", ""},
    {M32, "filds (%eax)", "df 00", ""},
    {M32, "fildl (%eax)", "db 00", ""},
    {M32, "fld %st(1)", "d9 c1", ""},
    {M32, "fldl %st(1)", "d9 c1", "warning 2018"},
    {M32, "fsub", "de e1", ""},
    {M32, "fsub %st(2)", "d8 e2", ""},
    {M32, "fsubp %st,%st(2)", "de e2", ""},
    {M32, "fsubp %st(2),%st", "de e2", "warning 2017"},  // the table's translating row
    {M32, "finit", "9b db e3", ""},
    {M32, "fninit", "db e3", ""},
    {M32, "lfence", "0f ae e8", ""},
    {M32, "cmpeqps %xmm1,%xmm2", "0f c2 d1 00", ""},
    {M32, "pfadd %mm1,%mm2", "0f 0f d1 9e", ""},
    {M32, "pshufd $3,%xmm1,%xmm2", "66 0f 70 d1 03", ""},
    // 64-bit code
    {M64, "movq %rax,%rbx", "48 89 c3", ""},
    {M64, "mov %rax,%rbx", "48 89 c3", ""},
    {M64, "push %r12", "41 54", ""},
    {M64, "pushq $1000", "68 e8 03 00 00", ""},
    {M64, "pushw %ax", "66 50", ""},
    {M64, "movl (%r13),%eax", "41 8b 45 00", ""},
    {M64, "movl 8(%r13,%r9,4),%r10d", "47 8b 54 8d 08", ""},
    {M64, "movq (%r12),%rax", "49 8b 04 24", ""},
    {M64, "addps %xmm8,%xmm1", "41 0f 58 c8", ""},
    {M64, "movaps (%r9),%xmm15", "45 0f 28 39", ""},
    {M64, "cvtsi2sdq %rax,%xmm0", "f2 48 0f 2a c0", ""},
    {M64, "cvtsi2sd %rax,%xmm10", "f2 4c 0f 2a d0", ""},
    {M64, "cvttsd2si %xmm1,%r9", "f2 4c 0f 2c c9", ""},
    {M64, "movd %rax,%xmm1", "66 48 0f 6e c8", ""},
    {M64, "movmskps %xmm0,%rax", "0f 50 c0", ""},
    {M64, "movnti %rax,(%rbx)", "48 0f c3 03", ""},
    {M64, "incl %eax", "ff c0", ""},
    {M64, "decw %cx", "66 ff c9", ""},
    {M64, "movb %sil,%al", "40 88 f0", ""},
    {M64, "movzbl %sil,%eax", "40 0f b6 c6", ""},
    {M64, "movb %ah,%al", "88 e0", ""},
    {M64, "movb %ah,%sil", "-", "error 1"},
    {M64, "movb %ah,%r8b", "-", "error 1"},
    {M64, "movw %ax,%r9w", "66 41 89 c1", ""},
    {M64, "movq %cr8,%rax", "44 0f 20 c0", ""},
    {M64, "xchg %r8,%rax", "49 90", ""},
    {M64, "bswap %r9", "49 0f c9", ""},
    {M64, "movl %eax,%fs:(%r8)", "64 41 89 00", ""},
    {M64, "lea 8(%rip),%rax", "48 8d 05 08 00 00 00", ""},
    {M64, "leave", "c9", ""},
    {M64, "leaveq", "c9", ""},
    {M64, "ret", "c3", ""},
    {M64, "iretq", "48 cf", ""},
    {M64, "lretq", "48 cb", ""},
    {M64, "sysretq", "48 0f 07", ""},
    {M64, "lgdtq (%rax)", "0f 01 10", ""},
    {M64, "stosq", "48 ab", ""},
    {M64, "rex64", "48", ""},
    {M64, "movl %eax,0x123456789", "-", "error 2026"},
    // invalid in 64-bit code
    {M64, "aaa", "-", "error 2001"},
    {M64, "daa", "-", "error 2001"},
    {M64, "aam", "-", "error 2001"},
    {M64, "into", "-", "error 2001"},
    {M64, "bound %eax,(%rbx)", "-", "error 2001"},
    {M64, "pusha", "-", "error 2001"},
    {M64, "push %es", "-", "error 2001"},
    {M64, "pop %ds", "-", "error 2001"},
    {M64, "push %fs", "0f a0", ""},
};

TEST_F(X86Encode, BytesAndMessages) {
  for (const encode_case &c : encode_cases) {
    assembled a = assemble(c.mode, c.line);
    SCOPED_TRACE(std::string(c.line) + " in mode " + std::to_string(c.mode));
    EXPECT_EQ(a.messages, c.messages);
    if (strcmp(c.bytes, "-")) {
      // A fatal failure leaves the whole test, so the rows after this one are not run; a mere
      // mismatch of bytes or messages lets the loop go on.
      ASSERT_NE(a.ip, nullptr);
      EXPECT_EQ(a.hex, c.bytes);
    }
    // This also covers "-" rows whose instruction was built and whose error came later. A size
    // that differed from the bytes written would put every label behind the instruction at a wrong
    // address.
    if (a.ip) {
      // Every sizing agreed with the bytes written.
      for (size_t s : a.sizes) EXPECT_EQ(s, a.db->size);
    }
  }
}

// The same instruction is accepted or refused according to the selection. A shift by 1 has an
// opcode of its own, d1, and passes where the form with an immediate count, needed for 2, is
// refused. The selections are nonzero, as zero would make assemble() use the default.
TEST_F(X86Encode, ProcessorSelections) {
  struct selection_case {
    const char *line;
    uint32_t selection;
    const char *bytes, *messages;
  } cases[] = {
      {"bswap %eax", 0xf | CPU_NOT64, "-", "error 2001"},
      {"shl $1,%ax", 0x1 | CPU_NOT64, "d1 e0", ""},
      {"shl $2,%ax", 0x1 | CPU_NOT64, "-", "error 2001"},
      {"cpuid", 0x1f | CPU_NOT64, "0f a2", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    assembled a = assemble(M16, c.line, 0, c.selection);
    EXPECT_EQ(a.messages, c.messages);
    if (strcmp(c.bytes, "-")) {
      EXPECT_EQ(a.hex, c.bytes);
    }
  }
}

// A suffix comes off a word that is no mnemonic only when the rest is one:
// another word stays whole, for the message that names it as written.
TEST_F(X86Encode, ParseInstructionSplitsSuffixOnlyOffUnknownWords) {
  // length is that of the mnemonic left after the split. "movsd" is a mnemonic itself and stays
  // whole, "movsb" comes apart into "movs" and "b", and "foow" stays whole because "foo" is no
  // mnemonic either. The suffix must be lower case though the mnemonic need not be: "ADDl" splits,
  // "addL" does not.
  struct split_case {
    const char *text;
    int length;
    const char *suffix;
  } cases[] = {
      {"movsd", 5, ""}, {"cmpsd %xmm1,%xmm2", 5, ""}, {"shl %eax", 3, ""},
      {"movsb", 4, "b"}, {"addl $1,%eax", 3, "l"}, {"x", 1, ""},
      {"foow", 4, ""}, {"bogus", 5, ""}, {"addL", 4, ""}, {"ADDl", 3, "l"},
  };
  for (const auto &c : cases) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s", c.text);
    char *ext[MAX_QUALIFIERS] = {};
    int ext_len[MAX_QUALIFIERS] = {}, count = 0, len = 0;
    char *end = parse_instruction(buf, &len, ext, ext_len, &count);
    EXPECT_EQ(len, c.length) << c.text;
    EXPECT_EQ(std::string(count ? std::string(ext[0], size_t(ext_len[0])) : ""), c.suffix) << c.text;
    // Whether or not a suffix was split off, the returned pointer must be behind the complete
    // word; assemble() goes on from there to find the operands.
    EXPECT_EQ(*end == '\0' || *end == ' ', true) << c.text;
  }
}

// Every mnemonic ending in a suffix letter stays whole, in either case
// before its last letter.
TEST_F(X86Encode, ParseInstructionKeepsEverySuffixedMnemonicWhole) {
  for (unsigned i = 0; i < mnemonic_count; i++) {
    std::string name = mnemonic_table[i].name;
    // Other endings cannot be mistaken for a suffix, and a one-letter name would leave nothing in
    // front of it.
    if (name.size() < 2 || !strchr("blqswx", name.back())) continue;
    for (int upper = 0; upper < 2; upper++) {
      std::string word = name;
      // The last letter stays in lower case because an upper-case one is not taken as a suffix, so
      // the word would stay whole without the table being consulted. "shl" is tried as "SHl" and
      // must still come back with length 3.
      if (upper)
        for (size_t k = 0; k + 1 < word.size(); k++)
          word[k] = char(toupper(static_cast<unsigned char>(word[k])));
      std::vector<char> buf(word.begin(), word.end());
      buf.push_back('\0');
      char *ext[MAX_QUALIFIERS] = {};
      int ext_len[MAX_QUALIFIERS] = {}, count = 0, len = 0;
      parse_instruction(buf.data(), &len, ext, ext_len, &count);
      EXPECT_EQ(len, int(word.size())) << word;
      EXPECT_EQ(count, 0) << word;
    }
  }
}

TEST_F(X86Encode, PrepareEncodingAndPrefixSlots) {
  instruction_encoding enc;
  // Filling the structure with a nonzero pattern shows that prepare_encoding sets the checked
  // fields itself and does not rely on memory that happens to be zero.
  memset(&enc, 0x5a, sizeof enc);
  code_mode = M16;
  prepare_encoding(&enc);
  EXPECT_EQ(enc.last_size, -1);
  EXPECT_EQ(enc.flags, 0);
  EXPECT_EQ(enc.opcode, 0u);
  EXPECT_EQ(enc.code_mode, M16);
  EXPECT_EQ(prefix_group(0x9b), PREFIX_SLOT_WAIT);
  EXPECT_EQ(prefix_group(0xf3), PREFIX_SLOT_REPEAT);
  EXPECT_EQ(prefix_group(0x67), PREFIX_SLOT_ADDRESS);
  EXPECT_EQ(prefix_group(0x66), PREFIX_SLOT_OPERAND);
  EXPECT_EQ(prefix_group(0x65), PREFIX_SLOT_SEGMENT);
  // 0x90 is an opcode, not a prefix, and so belongs to no slot.
  EXPECT_EQ(prefix_group(0x90), -1);
  uint8_t buf[8] = {};
  // The width is given in bits. Only the low 32 bits, 0x55667788, are stored, lowest byte first,
  // and the result points just behind them, ready for the next field; buf[4] must remain
  // untouched.
  EXPECT_EQ(store_sized_value(buf, 0x1122334455667788ull, 32), buf + 4);
  EXPECT_EQ(buf[0], 0x88);
  EXPECT_EQ(buf[3], 0x55);
  EXPECT_EQ(buf[4], 0x00);
}

// Out of the immediate types a row allows, the one matching the operand size is picked. With "q"
// that is Imm32S, the sign-extended 32-bit form. Without a suffix the mode decides between Imm16
// and Imm32, but only when exactly these two are offered: adding Imm32S gives 0, no class. A lone
// Imm8S is kept even with "l", as such a row has no wider form to choose.
TEST_F(X86Encode, ImmediateSizeClass) {
  struct isc_case {
    const char *suffix;
    int mode;
    uint32_t type, result;
  } cases[] = {
      {"b", M32, Imm8 | Imm16 | Imm32 | Imm32S, Imm8},
      {"w", M32, Imm8 | Imm16 | Imm32 | Imm32S, Imm16},
      {"l", M32, Imm8 | Imm16 | Imm32 | Imm32S, Imm32},
      {"q", M64, Imm8 | Imm16 | Imm32 | Imm32S, Imm32S},
      {nullptr, M16, Imm16 | Imm32, Imm16},
      {nullptr, M32, Imm16 | Imm32, Imm32},
      {nullptr, M32, Imm16 | Imm32 | Imm32S, 0},
      {"l", M32, Imm8S, Imm8S},
      {"s", M32, Imm8 | Imm16, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(immediate_size_class(c.suffix, 0, c.type, 0, c.mode), c.result)
        << (c.suffix ? c.suffix : "none") << " " << c.type;
}

// A label of the test section at an address.
symbol *label_at(section *sec, const char *name, taddr value) {
  symbol *sym = set_label_symbol(sec, name);
  // Setting the value directly places the label at any address without having to fill the section
  // up to it.
  sym->value = value;
  return sym;
}

TEST_F(X86Encode, JumpsStartNearAndShrink) {
  // The instructions below are assembled at 0x100, so this label is 12 bytes from their start. A
  // displacement counts from the end of the instruction, which is why the expected value falls as
  // the encoding gets longer.
  label_at(sec, "ahead", 0x100 + 12);
  assembled a = assemble(M32, "jmp ahead", 0x100, 0, 3);
  ASSERT_NE(a.ip, nullptr);
  // The first sizing assumes the near form of 5 bytes. The second finds the target 10 bytes behind
  // a 2-byte jump, well within a signed byte, and the third confirms that the size is stable.
  EXPECT_EQ(a.sizes, (std::vector<size_t>{5, 2, 2}));
  EXPECT_EQ(a.hex, "eb 0a");
  label_at(sec, "further", 0x100 + 300);
  assembled j = assemble(M32, "jne further", 0x100, 0, 2);
  // The 32-bit near form takes 6 bytes, so the displacement is 300 - 6 = 294, or 0x126; the 16-bit
  // form below takes 4 and gives 296, or 0x128.
  EXPECT_EQ(j.hex, "0f 85 26 01 00 00");
  assembled w = assemble(M16, "jne further", 0x100, 0, 2);
  EXPECT_EQ(w.hex, "0f 85 28 01");
  assembled js = assemble(M16, "jne ahead", 0x100, 0, 2);
  EXPECT_EQ(js.hex, "75 0a");
  assembled c = assemble(M32, "call ahead", 0x100, 0, 2);
  // A call has no byte form and stays at 5 bytes however close the target: 12 - 5 = 7. The
  // suffixes below change the operand size, so a 66 prefix and a displacement of the other width
  // give 12 - 4 = 8 and 12 - 6 = 6.
  EXPECT_EQ(c.hex, "e8 07 00 00 00");
  assembled cw = assemble(M32, "callw ahead", 0x100, 0, 2);
  EXPECT_EQ(cw.hex, "66 e8 08 00");
  assembled cl = assemble(M16, "calll ahead", 0x100, 0, 2);
  EXPECT_EQ(cl.hex, "66 e8 06 00 00 00");
  assembled loop = assemble(M32, "loop ahead", 0x100, 0, 2);
  EXPECT_EQ(loop.hex, "e2 0a");
  assembled jcxz = assemble(M32, "jcxz ahead", 0x100, 0, 2);
  // The counter register is chosen by the address size, not the operand size, so a counter other
  // than the mode's own costs a 67 prefix. That makes 3 bytes and a displacement of 12 - 3 = 9 in
  // place of 10.
  EXPECT_EQ(jcxz.hex, "67 e3 09");
  assembled loopl = assemble(M64, "loopl ahead", 0x100, 0, 2);
  EXPECT_EQ(loopl.hex, "67 e2 09");
  assembled loop64 = assemble(M64, "loop ahead", 0x100, 0, 2);
  EXPECT_EQ(loop64.hex, "e2 0a");
  assembled jrcxz = assemble(M64, "jrcxz ahead", 0x100, 0, 2);
  EXPECT_EQ(jrcxz.hex, "e3 0a");
  assembled jecxz = assemble(M64, "jecxz ahead", 0x100, 0, 2);
  EXPECT_EQ(jecxz.hex, "67 e3 09");
  // The cases above compare bytes only, so this catches an error reported beside correct-looking
  // output.
  EXPECT_EQ(error_count, 0);
}

TEST_F(X86Encode, JumpThatGrewAndShrankStaysNear) {
  symbol *target = label_at(sec, "moving", 0x100 + 12);
  // With no sizing passes the instruction has no size history yet, and each call below is one pass
  // under the control of the test.
  assembled b = assemble(M32, "jmp moving", 0x100, 0, 0);
  ASSERT_NE(b.ip, nullptr);
  EXPECT_EQ(instruction_size(b.ip, sec, 0x100), 5u);  // starts near
  EXPECT_EQ(instruction_size(b.ip, sec, 0x100), 2u);  // shrank
  target->value = 0x100 + 300;
  EXPECT_EQ(instruction_size(b.ip, sec, 0x100), 5u);  // grew
  target->value = 0x100 + 12;
  // The target is back where the short form fitted, yet the size must stay 5. A jump that has both
  // shrunk and grown could otherwise switch to and fro as the labels behind it move, and the
  // sizing passes would never come to rest. The two flags checked next are what remembers this.
  EXPECT_EQ(instruction_size(b.ip, sec, 0x100), 5u);  // locked near
  EXPECT_TRUE((b.ip->encoding.flags & (ENC_GREW | ENC_SHRANK)) == (ENC_GREW | ENC_SHRANK));
}

TEST_F(X86Encode, JumpOutOfRange) {
  label_at(sec, "far_away", 0x100 + 300);
  // loop exists with a byte displacement only, and 300 - 2 = 298 is beyond 127, so there is no
  // longer form to fall back on.
  assembled loop = assemble(M32, "loop far_away", 0x100, 0, 2);
  EXPECT_EQ(loop.messages, "error 2023");
  label_at(sec, "beyond16", 0x100 + 40000);
  // The near jump of 16-bit code takes 3 bytes, and 40000 - 3 = 39997 is beyond the signed 16-bit
  // limit of 32767.
  assembled j = assemble(M16, "jmp beyond16", 0x100, 0, 2);
  EXPECT_EQ(j.messages, "error 2023");
}

TEST_F(X86Encode, SizeCheckAfterEvaluationAgrees) {
  // The core's -debug check sizes an evaluated instruction once more.
  label_at(sec, "distant", 0x100 + 1000);
  // The lines include cases in which evaluation adds something to the operands as written: callw
  // gets a 66 prefix, clr and the two-operand imul use their one register in both ModRM fields,
  // and (%ebp) gets a displacement byte. Counting any of these again in the later sizing would
  // show as a larger size.
  const char *lines[] = {"jmp distant", "jne distant", "callw distant", "clr %eax",
                         "addl $1000,%ebx", "movl (%ebp),%eax", "imul $5,%ecx"};
  for (const char *line : lines) {
    assembled a = assemble(M32, line, 0x100, 0, 2);
    ASSERT_NE(a.ip, nullptr) << line;
    EXPECT_EQ(instruction_size(a.ip, sec, 0x100), a.db->size) << line;
  }
}

// Sizing works on a copy: the operands' types and the prefix slots of an
// instruction whose bytes may still change stay as the first sizing left
// them. A settled one keeps its final build instead, which gives the bytes
// a fresh build gives.
TEST_F(X86Encode, SizingLeavesTheInstructionAlone) {
  code_mode = M32;
  cpu_selection = SELECT_32;
  char text[] = "k_sizing";
  set_expr_symbol(text, num_leaf(1000));
  static char suffix[] = "l";
  // k_later is never defined, so the first instruction's bytes may still change, whereas k_sizing
  // is 1000 and lets the second one settle.
  char op0[] = "$k_later", op1[] = "4(%ebx)", op2[] = "$k_sizing";
  char *ops[] = {op0, op1};
  int lens[] = {int(strlen(op0)), int(strlen(op1))};
  // The length 3 cuts the name down to "mov"; the suffix is handed over separately, as assemble()
  // does it.
  instruction *ip = keep_instruction(make_instruction("movl", 3, 2, ops, lens));
  ASSERT_NE(ip, nullptr);
  ip->qualifiers[0] = suffix;
  uint32_t before0 = ip->operands[0]->type, before1 = ip->operands[1]->type;
  // Opcode, ModRM and displacement byte plus a 4-byte immediate make 7. The second call must give
  // the same, which it would not if the first had left prefixes or narrowed types behind.
  EXPECT_EQ(instruction_size(ip, sec, 0), 7u);
  EXPECT_EQ(instruction_size(ip, sec, 0), 7u);
  EXPECT_FALSE(instruction_settled(ip));
  EXPECT_EQ(ip->operands[0]->type, before0);
  EXPECT_EQ(ip->operands[1]->type, before1);
  EXPECT_EQ(ip->encoding.prefix_count, 0);

  ops[0] = op2;
  lens[0] = int(strlen(op2));
  instruction *settled = keep_instruction(make_instruction("movl", 3, 2, ops, lens));
  instruction *fresh = keep_instruction(make_instruction("movl", 3, 2, ops, lens));
  ASSERT_NE(settled, nullptr);
  ASSERT_NE(fresh, nullptr);
  settled->qualifiers[0] = fresh->qualifiers[0] = suffix;
  EXPECT_EQ(instruction_size(settled, sec, 0), 7u);
  EXPECT_TRUE(instruction_settled(settled));
  EXPECT_EQ(instruction_size(fresh, sec, 0), 7u);
  // Clearing built makes the evaluation build this instruction anew, while the settled one uses
  // the build it kept. The two are otherwise alike, so any difference in the bytes comes from the
  // kept build.
  fresh->encoding.built = 0;
  data_block *a = eval_instruction(settled, sec, 0), *b = eval_instruction(fresh, sec, 0);
  ASSERT_EQ(a->size, 7u);
  ASSERT_EQ(b->size, 7u);
  EXPECT_EQ(memcmp(a->data, b->data, 7), 0);
}

// The operands read for rows that then fail are freed: statements that try
// many rows before one fits leave in use only what their instructions hold.
// Counted through malloc, which -debug's allocation goes to (no pools).
TEST_F(X86Encode, RowsThatFailLeaveNoExpressions) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps no glibc statistics";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer's allocator keeps no glibc statistics";
#endif
#endif
  code_mode = M32;
  cpu_selection = SELECT_32;
  char name[] = "k_failed_rows";
  // The value is a sum, so reading an operand involves more than a single number. At 1024 neither
  // the immediate nor the displacement fits the byte forms.
  set_expr_symbol(name, new_expr_node(EXPR_ADD, num_leaf(1000), num_leaf(24)));
  char op0[] = "$k_failed_rows", op1[] = "k_failed_rows(%ebx)";
  char *ops[] = {op0, op1};
  int lens[] = {int(strlen(op0)), int(strlen(op1))};
  int saved_debug = debug_mode;
  debug_mode = 1;
  // Builds one instruction and frees everything the finished result holds, operands first and the
  // instruction last. Whatever is still in use afterwards was left behind by rows that were tried
  // and given up.
  auto one_statement = [&] {
    instruction *ip = keep_instruction(make_instruction("movl", 3, 2, ops, lens));
    if (!ip) return false;
    for (operand *&op : ip->operands) {
      if (!op) continue;
      discard_expr(op->value);
      discard_expr(op->scale);
      free_mem(op);
      op = nullptr;
    }
    free_mem(ip);
    return true;
  };
  // The first statement runs before the measurement, so memory that is allocated once and kept
  // does not count as growth.
  bool built = one_statement();
  // uordblks is the number of bytes malloc has handed out and not got back. A single node left per
  // statement would show up a thousandfold in the second reading.
  size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 1000 && built; i++) built = one_statement();
  size_t after = mallinfo2().uordblks;
  // The mode is put back before the assertions, because ASSERT_TRUE leaves the test at once when
  // it fails and TearDown does not restore debug_mode.
  debug_mode = saved_debug;
  ASSERT_TRUE(built);
  EXPECT_EQ(error_count, 0);
  EXPECT_LE(after, before);
}

// A flat copy of one relocation, so that tests can compare plain values. A relocation without a
// symbol has an empty name here.
struct reloc_seen {
  reloc_type type;
  size_t byte_offset, bits;
  taddr addend;
  std::string symbol;
};

std::vector<reloc_seen> relocs_of(const data_block *db) {
  std::vector<reloc_seen> out;
  // The entries keep the order of the chain. The block itself must not be null, so callers check
  // the instruction first.
  for (reloc_node *n = db->relocs; n; n = n->next)
    out.push_back({n->type, n->reloc->byte_offset, n->reloc->bit_size, n->reloc->addend,
                   n->reloc->symbol ? n->reloc->symbol->name : ""});
  return out;
}

TEST_F(X86Encode, Relocations) {
  // An imported symbol has no address at assembly time, so each use of it has to leave a
  // relocation.
  import_symbol("ext");
  struct reloc_case {
    int mode;
    const char *line;
    const char *bytes;
    reloc_type type;
    size_t offset, bits;
    // For PC-relative fields the addend makes up for the distance from the field to the end of the
    // instruction: -4 when the field comes last, 8 - 4 = 4 for ext+8, and -8 in movl $1,ext(%rip),
    // where a 4-byte immediate follows the displacement. The same value is also written into the
    // field, hence fc ff ff ff for -4.
    taddr addend;
  } cases[] = {
      {M32, "call ext", "e8 fc ff ff ff", RELOC_PC, 1, 32, -4},
      {M32, "call ext+8", "e8 04 00 00 00", RELOC_PC, 1, 32, 4},
      {M64, "movl %eax,ext(%rip)", "89 05 fc ff ff ff", RELOC_PC, 2, 32, -4},
      {M64, "movl $1,ext(%rip)", "c7 05 f8 ff ff ff 01 00 00 00", RELOC_PC, 2, 32, -8},
      {M32, "movl ext,%ebx", "8b 1d 00 00 00 00", RELOC_ABS, 2, 32, 0},
      {M32, "movl $ext,%ebx", "bb 00 00 00 00", RELOC_ABS, 1, 32, 0},
      {M32, "movb $ext,%al", "b0 00", RELOC_ABS, 1, 8, 0},
      {M32, "movw $ext,%ax", "66 b8 00 00", RELOC_ABS, 2, 16, 0},
      {M32, "pushl $ext", "68 00 00 00 00", RELOC_ABS, 1, 32, 0},
      {M64, "movq $ext,%rax", "48 c7 c0 00 00 00 00", RELOC_ABS, 3, 32, 0},
      {M64, "movabs $ext,%rax", "48 b8 00 00 00 00 00 00 00 00", RELOC_ABS, 2, 64, 0},
      {M16, "movw ext(%bx),%ax", "8b 87 00 00", RELOC_ABS, 2, 16, 0},
      {M32, "movl ext(%ebx),%eax", "8b 83 00 00 00 00", RELOC_ABS, 2, 32, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    assembled a = assemble(c.mode, c.line);
    ASSERT_NE(a.ip, nullptr);
    EXPECT_EQ(a.messages, "");
    EXPECT_EQ(a.hex, c.bytes);
    std::vector<reloc_seen> r = relocs_of(a.db);
    // Exactly one is expected: a second relocation for the same field would apply the symbol's
    // address twice.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, c.type);
    EXPECT_EQ(r[0].byte_offset, c.offset);
    EXPECT_EQ(r[0].bits, c.bits);
    EXPECT_EQ(r[0].addend, c.addend);
    EXPECT_EQ(r[0].symbol, "ext");
  }
}

TEST_F(X86Encode, LocalPcRelativeDisplacementNeedsNoRelocation) {
  label_at(sec, "here", 0x40);
  assembled a = assemble(M64, "leaq here(%rip),%rax", 0x10);
  ASSERT_NE(a.ip, nullptr);
  // The instruction takes 7 bytes from 0x10 and ends at 0x17, and 0x40 - 0x17 = 0x29. Label and
  // instruction share a section, so their distance holds wherever the section is placed and
  // nothing is left for the linker.
  EXPECT_EQ(a.hex, "48 8d 05 29 00 00 00");
  EXPECT_EQ(a.db->relocs, nullptr);
}

// The scale occupies the top two bits of the SIB byte as a power of two: 8 is 11 and gives d8, 2
// is 01 and gives 58. A factor of 3 has no such code and is reported as 2020, while an imported
// symbol has no constant value to test and is reported as 2019.
TEST_F(X86Encode, ScaleFactors) {
  struct scale_case {
    const char *line, *bytes, *messages;
  } cases[] = {
      {"movl (%eax,%ebx,8),%ecx", "8b 0c d8", ""},
      {"movl (%eax,%ebx,2),%ecx", "8b 0c 58", ""},
      {"movl (%eax,%ebx,3),%ecx", "-", "error 2020"},
      {"movl (%eax,%ebx,ext),%ecx", "-", "error 2019"},
  };
  import_symbol("ext");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    assembled a = assemble(M32, c.line);
    EXPECT_EQ(a.messages, c.messages);
    if (strcmp(c.bytes, "-")) {
      EXPECT_EQ(a.hex, c.bytes);
    }
  }
}

TEST_F(X86Encode, RelocatableDisplacementNeedsWidth) {
  import_symbol("ext");
  // The address of ext is unknown, so its displacement cannot be shortened to fit a value and
  // takes the full address size of the mode: two bytes here, four in the 32-bit case below. Both
  // lines use the accumulator opcodes, a0 and a3, which need no ModRM byte.
  assembled a = assemble(M16, "movb ext,%al");
  EXPECT_EQ(a.hex, "a0 00 00");
  assembled b = assemble(M32, "movl %eax,ext", 0, 0, 2);
  EXPECT_EQ(b.hex, "a3 00 00 00 00");
}

}  // namespace
