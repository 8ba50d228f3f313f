// The x86 instruction, register, processor-selection and message tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ruvo.h"
#include "x86.h"
#include "symbol.h"

namespace {

constexpr uint32_t R = Reg8 | Reg16 | Reg32 | Reg64;
constexpr uint32_t W = Reg16 | Reg32 | Reg64;
constexpr uint32_t M = Disp8 | Disp16 | Disp32 | Disp32S | BaseIndex | InvMem;
constexpr uint32_t I = Imm8 | Imm16 | Imm32 | Imm32S;
constexpr uint32_t J = Disp8 | Disp16 | Disp32 | Disp32S | Disp64;
// Extension value expected in rows without one. It is above 0xff, so it can't be mistaken for an
// extension byte or for the real digit 0, as in add row 2.
constexpr uint32_t NONE = 0xffff;

// Instruction rows without the closing row, so loops up to kRows never see the empty name. Adding
// or removing a row means changing this number, and the count of 653 names too if a name comes or
// goes.
constexpr unsigned kRows = 1020;

// Index of the first row named name, or -1.
int first_row(const char *name) {
  for (unsigned i = 0; i < kRows; i++)
    if (!strcmp(mnemonic_table[i].name, name)) return int(i);
  return -1;
}

// Counts over the whole table, not just one run. It equals the length of the run that starts at
// first_row only because rows of a name are adjacent, which NamesAreDistinctRunsOfLowerCase
// checks.
int rows_of(const char *name) {
  int n = 0;
  for (unsigned i = 0; i < kRows; i++) n += !strcmp(mnemonic_table[i].name, name);
  return n;
}

// This table ends at a row with a null name, whereas the instruction table ends at an empty
// string, so the two scans can't share a stop condition.
const register_symbol *find_register(const char *name) {
  for (const register_symbol *r = register_table; r->name; r++)
    if (!strcmp(r->name, name)) return r;
  return nullptr;
}

TEST(X86Table, RowCountAndClosingRow) {
  // Fatal on purpose: the lines below read mnemonic_table[kRows], which exists only if the count
  // includes the closing row.
  ASSERT_EQ(mnemonic_count, kRows + 1);
  for (unsigned i = 0; i < kRows; i++) EXPECT_NE(mnemonic_table[i].name[0], '\0') << i;
  const mnemonic &last = mnemonic_table[kRows];
  EXPECT_STREQ(last.name, "");
  for (uint32_t t : last.operand_type) EXPECT_EQ(t, 0u);
  EXPECT_EQ(last.ext.opcode, 0u);
  EXPECT_EQ(last.ext.extension_opcode, 0u);
  // The closing row is not all zero: bits 18 to 23 of its modifier are set, the same six that
  // swapgs has in 0x10fc0000.
  EXPECT_EQ(last.ext.opcode_modifier, 0x00fc0000u);
  EXPECT_EQ(last.ext.cpu_mask, 0u);
  // The last instruction row: searches for further swapgs rows stop at the closing row.
  EXPECT_STREQ(mnemonic_table[kRows - 1].name, "swapgs");
}

TEST(X86Table, NamesAreDistinctRunsOfLowerCase) {
  std::set<std::string> seen;
  for (unsigned i = 0; i < kRows; i++) {
    const char *name = mnemonic_table[i].name;
    for (const char *p = name; *p; p++)
      EXPECT_TRUE((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) << name;
    // A name equal to the one before continues its run, so only the first row of each run reaches
    // the set.
    if (i > 0 && !strcmp(name, mnemonic_table[i - 1].name)) continue;
    // The insert fails if the name already began an earlier run: the order mov, movsx, mov would
    // fail at the third row.
    EXPECT_TRUE(seen.insert(name).second) << "rows of " << name << " are not adjacent";
  }
  EXPECT_EQ(seen.size(), 653u);
}

// A zero type ends the operand list, so code may stop at the first zero. {0, X, 0} fails the first
// check, {X, 0, Y} and {0, 0, Y} the second.
TEST(X86Table, OperandsAreLeadingEntries) {
  for (unsigned i = 0; i < kRows; i++) {
    const uint32_t *t = mnemonic_table[i].operand_type;
    if (!t[0]) {
      EXPECT_EQ(t[1], 0u) << mnemonic_table[i].name;
    }
    if (!t[1]) {
      EXPECT_EQ(t[2], 0u) << mnemonic_table[i].name;
    }
  }
}

// One expected row, found by name and position within that name's run. Rows of other names can be
// added without touching it, but a new row earlier in the same run shifts nth. Types stand source
// first: mov row 4 has its immediate before its register.
struct row_case {
  const char *name;
  int nth;  // row of the name, from 0
  uint32_t types[3];
  uint32_t opcode, extension, modifier, cpu;
};

// Rows written out again from the catalogue, modifiers as plain numbers.
const row_case kRowCases[] = {
    {"mov", 0, {Disp16 | Disp32, Acc, 0}, 0xa0, NONE, 0xa00001, 0x8000000},
    {"mov", 4, {I, Reg8 | Reg16 | Reg32, 0}, 0xb0, NONE, 0xe00011, 0},
    {"mov", 6, {Imm64, Reg64, 0}, 0xb0, NONE, 0xbc0011, 0x4000000},
    {"mov", 13, {CtrlReg, Reg64 | InvMem, 0}, 0x0f20, NONE, 0x20bd0004, 0x4000000},
    {"mov", 20, {Reg32 | InvMem, TestReg, 0}, 0x0f26, NONE, 0xed0004, 0x8000008},
    {"movsx", 4, {M | Reg32, Reg64, 0}, 0x63, NONE, 0x40ec0004, 0x4000000},
    {"push", 0, {W, 0, 0}, 0x50, NONE, 0xe60010, 0x8000000},
    {"push", 9, {Imm16 | Imm32S, 0, 0}, 0x68, NONE, 0x20b60000, 0x4000002},
    {"pop", 2, {SegReg2, 0, 0}, 0x07, NONE, 0xe60800, 0x8000000},
    {"add", 2, {Imm8S, W | M, 0}, 0x83, 0, 0xa40004, 0},
    {"cmp", 4, {I, R | M, 0}, 0x80, 7, 0xa00005, 0},
    {"xor", 0, {R, R | M, 0}, 0x30, NONE, 0xa00005, 0},
    {"clr", 0, {R, 0, 0}, 0x30, NONE, 0x4a00005, 0},
    {"imul", 4, {Imm8S, W, 0}, 0x6b, NONE, 0x4a40004, 0x2},
    {"shl", 1, {Imm8, R | M, 0}, 0xc0, 4, 0xa00005, 0x2},
    {"sar", 0, {Imm1, R | M, 0}, 0xd0, 7, 0xa00005, 0},
    {"jmp", 0, {J, 0, 0}, 0xeb, NONE, 0xfc0040, 0},
    {"jne", 0, {J, 0, 0}, 0x75, NONE, 0xfc0040, 0},
    {"call", 0, {Disp16 | Disp32, 0, 0}, 0xe8, NONE, 0xa60080, 0},
    {"call", 4, {M, 0, 0}, 0xff, 3, 0x7e0004, 0},
    {"ljmp", 0, {Imm16, Imm16 | Imm32, 0}, 0xea, NONE, 0xe40200, 0x8000000},
    {"jecxz", 1, {J, 0, 0}, 0x67e3, NONE, 0xfc4100, 0x4000000},
    {"loop", 1, {J, 0, 0}, 0xe2, NONE, 0x20ac0100, 0x4000000},
    {"sete", 0, {M | Reg8, 0, 0}, 0x0f94, 0, 0xf80004, 0x8},
    {"movs", 1, {M, M | EsSeg, 0}, 0xa4, NONE, 0x2a00001, 0},
    {"movsd", 0, {0, 0, 0}, 0xa5, NONE, 0x2fc4000, 0},
    {"cmpsd", 2, {Imm8, M | XMMReg, XMMReg}, 0xf20fc2, NONE, 0xfd0004, 0x2000},
    {"fld", 1, {M, 0, 0}, 0xd9, 0, 0xcd0024, 0},
    {"fld", 2, {FloatReg, 0, 0}, 0xd9c0, NONE, 0x80ed0010, 0},
    {"fsub", 0, {FloatReg, FloatAcc, 0}, 0xd8e0, NONE, 0xfd0418, 0},
    {"fsubp", 4, {FloatAcc, FloatReg, 0}, 0xdee8, NONE, 0xfd0010, 0},
    {"finit", 0, {0, 0, 0}, 0xdbe3, NONE, 0x1fd0000, 0},
    {"lock", 0, {0, 0, 0}, 0xf0, NONE, 0x8fc0000, 0},
    {"data16", 0, {0, 0, 0}, 0x66, NONE, 0x8fd2000, 0x8},
    {"rex64xyz", 0, {0, 0, 0}, 0x4f, NONE, 0x8fc0000, 0x4000000},
    {"lfence", 0, {0, 0, 0}, 0x0fae, 0xe8, 0x10fd0000, 0x80},
    {"cmpnltps", 0, {M | XMMReg, XMMReg, 0}, 0x0fc2, 0x05, 0x10fd0004, 0x1000},
    {"pfadd", 0, {M | MMXReg, MMXReg, 0}, 0x0f0f, 0x9e, 0x10fd0004, 0x4000},
    {"pswapd", 0, {M | MMXReg, MMXReg, 0}, 0x0f0f, 0xbb, 0x10fd0004, 0x4040},
    {"paddb", 1, {M | XMMReg, XMMReg, 0}, 0x660ffc, NONE, 0xfd0004, 0x2000},
    {"psllq", 3, {Imm8, XMMReg, 0}, 0x660f73, 6, 0xfd0004, 0x2000},
    {"movq", 4, {Reg64, M | Reg64, 0}, 0x88, NONE, 0xfc8005, 0x4000000},
    {"swapgs", 0, {0, 0, 0}, 0x0f01, 0xf8, 0x10fc0000, 0x4000000},
    {"aad", 0, {0, 0, 0}, 0xd50a, NONE, 0xfc0000, 0x8000000},
    {"arpl", 0, {Reg16, M | Reg16, 0}, 0x63, NONE, 0xf50004, 0x8000004},
    {"lcall", 2, {M | JmpAbs, 0, 0}, 0xff, 3, 0x20ee0004, 0x4000000},
    {"bswap", 0, {Reg32 | Reg64, 0, 0}, 0x0fc8, NONE, 0xac0010, 0x10},
    {"monitor", 1, {Reg32, Reg32, Reg32}, 0x0f01, 0xc8, 0x10fd0000, 0x8000},
    {"in", 1, {IOPortReg, Acc, 0}, 0xec, NONE, 0xe00001, 0},
    {"cvtsi2ss", 0, {M | Reg32 | Reg64, XMMReg, 0}, 0xf30f2a, NONE, 0xad0004, 0x1000},
    {"enter", 0, {Imm16, Imm8, 0}, 0xc8, NONE, 0xa60000, 0x2},
};

TEST(X86Table, KnownRows) {
  for (const row_case &c : kRowCases) {
    SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(c.nth));
    int first = first_row(c.name);
    // Fatal, because -1 would make the index below point outside the run, or before the table when
    // nth is 0.
    ASSERT_GE(first, 0);
    // Keeps first + nth inside the run: mov has 21 rows, so nth may go up to 20, and 21 would land
    // on another name.
    ASSERT_LT(c.nth, rows_of(c.name));
    const mnemonic &row = mnemonic_table[first + c.nth];
    EXPECT_STREQ(row.name, c.name);
    for (int k = 0; k < 3; k++) EXPECT_EQ(row.operand_type[k], c.types[k]) << "operand " << k;
    EXPECT_EQ(row.ext.opcode, c.opcode);
    EXPECT_EQ(row.ext.extension_opcode, c.extension);
    EXPECT_EQ(row.ext.opcode_modifier, c.modifier);
    EXPECT_EQ(row.ext.cpu_mask, c.cpu);
  }
}

// Catches a row added or lost at the end of a run, which leaves the positions used by KnownRows
// unchanged.
TEST(X86Table, RowCountsOfNames) {
  const struct {
    const char *name;
    int rows;
  } cases[] = {{"mov", 21}, {"push", 12}, {"pop", 8}, {"imul", 6}, {"movq", 12},
               {"movd", 8}, {"fsubp", 7}, {"add", 5}, {"jmp", 5}, {"nop", 1}};
  for (const auto &c : cases) EXPECT_EQ(rows_of(c.name), c.rows) << c.name;
}

TEST(X86Table, EveryBitIsKnown) {
  // Whole mask values, not single bits: 0x4040 is listed for pswapd although 0x4000 and 0x40 are
  // there too. A row with a new combination of known bits fails until the combination is added
  // here.
  const std::set<uint32_t> cpu_masks = {
      0,     0x2,    0x4,    0x8,       0x10,      0x20,      0x40,
      0x80,  0x100,  0x800,  0x1000,    0x2000,    0x4000,    0x4040,
      0x8000, 0x4000000, 0x4000002, 0x4000008, 0x8000000, 0x8000002, 0x8000004,
      0x8000008};
  for (unsigned i = 0; i < kRows; i++) {
    const mnemonic &row = mnemonic_table[i];
    SCOPED_TRACE(row.name);
    uint32_t mod = row.ext.opcode_modifier;
    EXPECT_EQ(mod & 0x2u, 0u);  // the one modifier bit no row carries
    EXPECT_TRUE(cpu_masks.count(row.ext.cpu_mask)) << std::hex << row.ext.cpu_mask;
    // An opcode holds at most three bytes, such as 0x660ffc, where a mandatory prefix leads the
    // two-byte opcode.
    EXPECT_LE(row.ext.opcode, 0xffffffu);
    uint32_t ext = row.ext.extension_opcode;
    // With this bit the extension is a full byte; lfence's 0xe8 and pfadd's 0x9e can pass only
    // here. A row with the bit but no extension fails, since its filler value exceeds 0xff.
    if (mod & MOD_EXT_BYTE) {
      EXPECT_LE(ext, 0xffu);
    } else {
      // Otherwise an extension is a digit for the three-bit reg field of the ModRM byte, like the
      // 7 of cmp row 4. It therefore needs MOD_MODRM, and the limit of 7 is the width of the
      // field.
      EXPECT_TRUE(ext == NO_EXTENSION || (ext <= 7 && (mod & MOD_MODRM)));
    }
  }
}

TEST(X86Table, OperandTypeNamesFollowTheBits) {
  const struct {
    uint32_t bit;
    const char *name;
  } cases[] = {{Reg8, "Reg8"},           {Imm8S, "Imm8S"},         {Imm1, "Imm1"},
               {Disp32S, "Disp32S"},     {BaseIndex, "BaseIndex"}, {ShiftCntReg, "ShiftCntReg"},
               {Acc, "Acc"},             {SegReg3, "SegReg3"},     {FloatAcc, "FloatAcc"},
               {InvMem, "InvMem"}};
  for (const auto &c : cases) {
    // The name's index is the position of the bit: a mask of 0x8 would give n = 3. Each case needs
    // a nonzero mask with one bit, or the search below has nothing to stop it or finds just the
    // lowest.
    int n = 0;
    while (!(c.bit >> n & 1)) n++;
    EXPECT_STREQ(operand_type_names[n], c.name);
  }
  // Each of the 32 positions needs a string, so a name can be looked up for whichever bit of a
  // type word is set.
  for (int n = 0; n < 32; n++) ASSERT_NE(operand_type_names[n], nullptr);
}

TEST(X86Table, PrefixRows) {
  int count = 0;
  for (unsigned i = 0; i < kRows; i++) {
    const mnemonic &row = mnemonic_table[i];
    if (!(row.ext.opcode_modifier & MOD_PREFIX)) continue;
    count++;
    EXPECT_EQ(row.operand_type[0], 0u) << row.name;
    // A prefix is a single byte, unlike instruction opcodes, which may take up to three.
    EXPECT_LE(row.ext.opcode, 0xffu) << row.name;
  }
  EXPECT_EQ(count, 37);
  // A rex row's name spells its low bits: 64 = W, x = X, y = R, z = B.
  for (unsigned bits = 0; bits < 16; bits++) {
    // The parts are appended in a fixed order, so each value has one spelling. 0 gives plain rex
    // with opcode 0x40; 13 = 8 + 4 + 1 gives rex64xz with 0x4d.
    std::string name = "rex";
    if (bits & 8) name += "64";
    if (bits & 4) name += "x";
    if (bits & 2) name += "y";
    if (bits & 1) name += "z";
    int row = first_row(name.c_str());
    ASSERT_GE(row, 0) << name;
    EXPECT_EQ(mnemonic_table[row].ext.opcode, 0x40 + bits) << name;
    // Outside 64-bit mode the bytes 0x40 to 0x4f encode inc and dec, so these rows must be limited
    // to 64-bit code.
    EXPECT_EQ(mnemonic_table[row].ext.cpu_mask, CPU_ONLY64) << name;
  }
}

// An SSE2 row right after the matching MMX (or SSE) row of its name has the
// MMX opcode with a leading 66.
TEST(X86Table, Sse2FormsFollowTheirMmxForms) {
  int pairs = 0;
  for (unsigned i = 1; i < kRows; i++) {
    const mnemonic &a = mnemonic_table[i - 1], &b = mnemonic_table[i];
    // The mask must equal CPU_SSE2 exactly; a row that combines it with another bit is not taken
    // as the second half of a pair.
    if (strcmp(a.name, b.name) || b.ext.cpu_mask != CPU_SSE2) continue;
    if (a.ext.cpu_mask != CPU_MMX && a.ext.cpu_mask != CPU_SSE) continue;
    bool same = true;
    for (int k = 0; k < 3; k++) {
      uint32_t t = a.operand_type[k];
      // Translates the MMX operand to its SSE2 counterpart before comparing: M | MMXReg becomes M
      // | XMMReg. Types without MMXReg stay as they are, which is what lets SSE rows pair up.
      if (t & MMXReg) t = (t & ~MMXReg) | XMMReg;
      same = same && t == b.operand_type[k];
    }
    // Neighbours with different operand shapes are separate forms, and their opcodes need not be
    // related.
    if (!same) continue;
    pairs++;
    // Adding 0x660000 puts the byte 66 in front of a two-byte opcode: 0x0ffc becomes 0x660ffc, the
    // value of paddb row 1.
    EXPECT_EQ(b.ext.opcode, 0x660000 + a.ext.opcode) << b.name;
    EXPECT_EQ(b.ext.extension_opcode, a.ext.extension_opcode) << b.name;
  }
  // A lower bound, so new pairs can be added freely, while a filter that stops matching can't let
  // the test pass without comparing anything.
  EXPECT_GE(pairs, 50);
}

// The rows set-up takes its remembered opcodes from agree on one byte each.
TEST(X86Table, RememberedOpcodeRowsAgree) {
  const struct {
    const char *name;
    int position;
    uint32_t type;
    uint32_t opcode;
  } cases[] = {{"pop", 0, SegReg2, 0x07}, {"mov", 1, Acc, 0xa0}, {"jmp", 0, J, 0xeb}};
  for (const auto &c : cases) {
    int found = 0;
    for (unsigned i = 0; i < kRows; i++) {
      const mnemonic &row = mnemonic_table[i];
      // The type must match exactly, not just share a bit, so a mov row whose second operand is a
      // wider mask that includes Acc is left out.
      if (strcmp(row.name, c.name) || row.operand_type[c.position] != c.type) continue;
      found++;
      // More than one row may match, and each must give the same low byte, so it doesn't matter
      // which of them the opcode is taken from.
      EXPECT_EQ(row.ext.opcode & 0xff, c.opcode) << c.name;
    }
    EXPECT_GE(found, 1) << c.name;
  }
  const struct {
    const char *name;
    uint32_t opcode;
  } prefixes[] = {{"addr16", 0x67}, {"data16", 0x66}, {"lock", 0xf0}, {"wait", 0x9b},
                  {"rep", 0xf3},    {"repne", 0xf2},  {"es", 0x26},   {"cs", 0x2e},
                  {"ss", 0x36},     {"ds", 0x3e},     {"fs", 0x64},   {"gs", 0x65}};
  for (const auto &p : prefixes) {
    // Exactly one row per prefix name. This also rules out -1 from first_row in the line below.
    ASSERT_EQ(rows_of(p.name), 1) << p.name;
    EXPECT_EQ(mnemonic_table[first_row(p.name)].ext.opcode, p.opcode) << p.name;
  }
}

TEST(X86Registers, CountAndOrder) {
  int n = 0;
  while (register_table[n].name) n++;
  EXPECT_EQ(n, 168);
  // The constant leaves out the closing null row, as the count above does.
  EXPECT_EQ(REGISTER_TABLE_ROWS, 168);
  // The suffix check finds the byte register 24 rows before a 16-bit one and
  // 40 before a 32-bit one, and the 16/32-bit twins 16 rows apart.
  for (uint32_t k = 0; k < 4; k++) {
    // The distances in the rows: 25 - 1 = 24, 41 - 1 = 40 and 41 - 25 = 16. Only four byte
    // registers take part, because numbers 4 to 7 without a REX prefix mean the high bytes, such
    // as bh, and not the low part of sp to di.
    const register_symbol &b = register_table[1 + k], &w = register_table[25 + k],
                          &l = register_table[41 + k];
    // Masked because rows carry role bits as well: al is Reg8 | Acc, and comparing the whole type
    // would fail.
    EXPECT_EQ(b.type & GENERAL_REGISTER_TYPES, Reg8);
    EXPECT_EQ(w.type & GENERAL_REGISTER_TYPES, Reg16);
    EXPECT_EQ(l.type & GENERAL_REGISTER_TYPES, Reg32);
    EXPECT_EQ(b.number, k);
    EXPECT_EQ(w.number, k);
    EXPECT_EQ(l.number, k);
  }
  // The 16 and 32-bit twins match for all eight numbers, so here the range is twice that of the
  // loop above.
  for (uint32_t k = 0; k < 8; k++) {
    EXPECT_EQ(register_table[25 + k].number, register_table[41 + k].number);
    EXPECT_EQ(register_table[41 + k].type & GENERAL_REGISTER_TYPES, Reg32);
  }
}

TEST(X86Registers, KnownRows) {
  const struct {
    const char *name;
    uint32_t type, flags, number;
  } cases[] = {
      {"st", FloatReg | FloatAcc, 0, 0},
      {"al", Reg8 | Acc, 0, 0},
      {"cl", Reg8 | ShiftCntReg, 0, 1},
      {"bh", Reg8, 0, 7},
      {"axl", Reg8 | Acc, REG_NEEDS_REX, 0},
      {"dil", Reg8, REG_NEEDS_REX, 7},
      {"r8b", Reg8, REG_REX_BIT | REG_NEEDS_REX, 0},
      {"dx", Reg16 | IOPortReg, 0, 2},
      {"bp", Reg16 | BaseIndex, 0, 5},
      {"sp", Reg16, 0, 4},
      {"r15w", Reg16, REG_REX_BIT, 7},
      {"eax", Reg32 | Acc | BaseIndex, 0, 0},
      {"esp", Reg32, 0, 4},
      {"r9d", Reg32 | BaseIndex, REG_REX_BIT, 1},
      {"rsp", Reg64, 0, 4},
      {"r15", Reg64 | BaseIndex, REG_REX_BIT, 7},
      {"ds", SegReg2, 0, 3},
      {"gs", SegReg3, 0, 5},
      {"cr8", CtrlReg, REG_REX_BIT, 0},
      {"db7", DebugReg, 0, 7},
      {"dr15", DebugReg, REG_REX_BIT, 7},
      {"tr6", TestReg, 0, 6},
      {"mm3", MMXReg, 0, 3},
      {"xmm9", XMMReg, REG_REX_BIT, 1},
      {"st(0)", FloatReg | FloatAcc, 0, 0},
      {"st(7)", FloatReg, 0, 7},
      {"rip", BaseIndex, 0, 0},
  };
  // Numbers hold only the low three bits, and REG_REX_BIT stands for the added 8: r15 is 7 with
  // the flag. bh and dil are both Reg8 number 7, told apart only by REG_NEEDS_REX. esp and rsp
  // lack BaseIndex, while ebp's 16-bit twin bp has it.
  for (const auto &c : cases) {
    const register_symbol *r = find_register(c.name);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->type, c.type) << c.name;
    EXPECT_EQ(r->flags, c.flags) << c.name;
    EXPECT_EQ(r->number, c.number) << c.name;
  }
  // Names just past the end of their groups must not be found; st(7) is the last stack register.
  EXPECT_EQ(find_register("st(8)"), nullptr);
  EXPECT_EQ(find_register("tr8"), nullptr);
}

TEST(X86Registers, NamesUniqueAndNumbersFit) {
  std::set<std::string> seen;
  for (const register_symbol *r = register_table; r->name; r++) {
    // A lookup that stops at the first match would never reach a second row of the same name.
    EXPECT_TRUE(seen.insert(r->name).second) << r->name;
    // The number goes into a three-bit encoding field, so cr8 is stored as 0 with REG_REX_BIT and
    // not as 8.
    EXPECT_LE(r->number, 7u) << r->name;
    EXPECT_EQ(r->flags & ~(REG_REX_BIT | REG_NEEDS_REX), 0u) << r->name;
  }
}

TEST(X86Suffix, Bits) {
  // Letters count in either case, as q and Q show, while 0 and letters that are no suffix give no
  // bit. The quote (0x22) shares its low five bits with b (0x62), so a lookup by those bits alone
  // would fail here.
  const struct {
    int c;
    uint32_t bit;
  } cases[] = {{'b', MOD_NO_B}, {'W', MOD_NO_W}, {'l', MOD_NO_L}, {'S', MOD_NO_S},
               {'q', MOD_NO_Q}, {'x', MOD_NO_X}, {0, 0},          {'d', 0},
               {'Q', MOD_NO_Q}, {'"', 0}};
  for (const auto &c : cases) EXPECT_EQ(suffix_bit(c.c), c.bit) << c.c;
  // The six bits together are the whole of MOD_NO_SUFFIX; a seventh suffix would have to be added
  // to both sides.
  EXPECT_EQ(MOD_NO_B | MOD_NO_W | MOD_NO_L | MOD_NO_S | MOD_NO_Q | MOD_NO_X, MOD_NO_SUFFIX);
}

TEST(X86Cpu, Selections) {
  // Expected selections in table order, since they are compared by index. From 8086 to i486 each
  // adds one bit to the one before: 0x1, 0x3, 0x7, 0xf, 0x1f. The entry 64 is the default 0x1ffff
  // plus 0x4000000, the mask of the 64-bit-only rows, and alone has a nonzero taddr_bytes.
  const struct {
    const char *name;
    uint32_t selection;
    int taddr_bytes;
  } cases[] = {{"8086", 0x1, 0},        {"i186", 0x3, 0},        {"i286", 0x7, 0},
               {"i386", 0xf, 0},        {"i486", 0x1f, 0},       {"i586", 0x83f, 0},
               {"pentium", 0x83f, 0},   {"i686", 0x187f, 0},     {"pentiumpro", 0x187f, 0},
               {"pentium4", 0x38ff, 0}, {"k6", 0x493f, 0},       {"athlon", 0x4b7f, 0},
               {"sledgehammer", 0x7f7f, 0}, {"64", 0x401ffff, 8}};
  // Fatal, so that the loop can't index past the 14 cases.
  ASSERT_EQ(cpu_selection_count, 14);
  for (int i = 0; i < cpu_selection_count; i++) {
    EXPECT_STREQ(cpu_selection_table[i].name, cases[i].name);
    EXPECT_EQ(cpu_selection_table[i].selection, cases[i].selection) << cases[i].name;
    EXPECT_EQ(cpu_selection_table[i].taddr_bytes, cases[i].taddr_bytes) << cases[i].name;
  }
  EXPECT_EQ(CPU_DEFAULT_SELECTION, 0x1ffffu);
}

TEST(X86Cpu, Globals) {
  EXPECT_STREQ(cpu_name, "x86");
  EXPECT_EQ(bits_per_byte, 8);
  // Compares just the first 20 characters, the length of this literal, so the rest of the banner
  // may change freely.
  EXPECT_EQ(strncmp(cpu_banner, "ruvo x86 cpu backend", 20), 0);
}

TEST(X86Messages, Table) {
  ASSERT_EQ(cpu_message_count, 29);
  // Indexes, not message numbers: index 9 is reported as 2010, because numbering starts at 2001.
  const int warnings[] = {1, 2, 7, 9, 16, 17, 28};
  for (int i = 0; i < cpu_message_count; i++) {
    bool warning = false;
    for (int w : warnings) warning = warning || w == i;
    // MSG_DISABLED is masked out, so a message may carry it or not; what remains must be exactly
    // the warning or the error flag.
    EXPECT_EQ(cpu_messages[i].flags & ~MSG_DISABLED, warning ? MSG_WARNING : MSG_ERROR) << 2001 + i;
  }
  EXPECT_STREQ(cpu_messages[0].text, "instruction not supported on selected architecture");
  EXPECT_STREQ(cpu_messages[9].text, "using register %%%s instead of %%%s due to '%c' suffix");
  // The entry holds its place: removing it would move each later message down one index and so
  // change its number.
  EXPECT_STREQ(cpu_messages[13].text, "UNUSED");
  // Conversions are part of the check, because the arguments passed must agree with them in type
  // and order; %lld, for one, takes a long long.
  EXPECT_STREQ(cpu_messages[22].text, "pc-relative jump destination out of range (%lld)");
  EXPECT_STREQ(cpu_messages[25].text, "displacement doesn't fit into %d bits");
  EXPECT_STREQ(cpu_messages[26].text, "0x%llx out of range of signed 32bit displacement");
  EXPECT_STREQ(cpu_messages[27].text, "scale factor other than 1 in 16-bit addressing");
  EXPECT_STREQ(cpu_messages[28].text, "value 0x%llx truncated to 0x%llx");
}

}  // namespace
