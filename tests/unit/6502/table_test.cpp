// The 6502-family instruction and message tables and the processor choice.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "ruvo.h"
#include "m6502.h"

namespace {

// Returns the index of the first row of that name whose slots hold exactly these modes, or -1.
// Only the mode bits are compared, so a flag such as NOT_A makes no difference. The slots after
// the list must be zero, so {} finds a row without operands and {M_ABS} does not find one with
// M_ABS, M_RX. The list may have at most MAX_OPERANDS entries.
int row_of(const char *name, std::initializer_list<int> modes) {
  for (unsigned i = 0; i < mnemonic_count; i++) {
    if (strcmp(mnemonic_table[i].name, name)) continue;
    int k = 0;
    bool same = true;
    for (int m : modes) same = same && (mnemonic_table[i].operand_type[k++] & MODE_MASK) == m;
    for (; k < MAX_OPERANDS; k++) same = same && mnemonic_table[i].operand_type[k] == 0;
    if (same) return int(i);
  }
  return -1;
}

// Restores the selection the options changed.
struct selection_guard {
  // Read when the guard is constructed, so the guard must stand before the first change. The
  // destructor also runs when an ASSERT leaves the test early.
  uint16_t saved = cpu_selection;
  ~selection_guard() { cpu_selection = saved; }
};

TEST(M6502Table, RowsAreSortedByNameWithTheRowsOfANameAdjacent) {
  ASSERT_EQ(mnemonic_count, 287u);
  std::set<std::string> names;
  for (unsigned i = 0; i < mnemonic_count; i++) {
    names.insert(mnemonic_table[i].name);
    if (i) {
      // Equal neighbours are allowed, since one name can have several rows. In sorted order they
      // are necessarily adjacent.
      EXPECT_LE(strcmp(mnemonic_table[i - 1].name, mnemonic_table[i].name), 0) << i;
    }
  }
  EXPECT_EQ(names.size(), 153u);
  // The entry just past the count is an end mark with an empty name, which the table must keep.
  EXPECT_STREQ(mnemonic_table[mnemonic_count].name, "");
}

TEST(M6502Table, EveryRowHasLeadingModesOfTheTableAndKnownProcessors) {
  const std::set<int> slot_modes = {M_ABS, M_IND, M_INDX, M_ZIND, M_AINDX, M_ZP, M_REL,
                                    M_IMM, M_BIT, M_ACC, M_RX,  M_RY};
  for (unsigned i = 0; i < mnemonic_count; i++) {
    const mnemonic &row = mnemonic_table[i];
    bool ended = false;
    for (int k = 0; k < MAX_OPERANDS; k++) {
      int t = row.operand_type[k];
      // After the first zero slot the rest must be zero too, so a reader can stop at the first
      // zero.
      if (!t) {
        ended = true;
        continue;
      }
      EXPECT_FALSE(ended) << row.name << " row " << i;
      EXPECT_TRUE(slot_modes.count(t & MODE_MASK)) << row.name << " row " << i;
      EXPECT_EQ(t & ~(MODE_MASK | NOT_A), 0) << row.name;
    }
    EXPECT_NE(row.ext.availability, 0) << row.name;
    // The mask 0x5f leaves out 0x20, the bit that -ce02 sets in the selection below. No row may
    // carry it.
    EXPECT_EQ(row.ext.availability & ~0x5f, 0) << row.name;
    // Only a row with an address (or a zero-page slot) has a zero-page form.
    if (row.ext.zero_page_opcode) {
      bool address = false;
      for (int t : row.operand_type) address = address || (t & MODE_MASK) == M_ABS || t == M_ZP;
      EXPECT_TRUE(address) << row.name << " row " << i;
    }
  }
}

TEST(M6502Table, RowsOfTheListing) {
  struct {
    const char *name;
    std::initializer_list<int> modes;
    uint8_t opcode, zero_page;
    uint16_t cpus;
  } cases[] = {
      {"lda", {M_IND, M_RY}, 0xB1, 0x00, CPU_6502},
      {"stx", {M_ABS, M_RY}, 0x00, 0x96, CPU_6502},
      {"jmp", {M_AINDX}, 0x7C, 0x00, CPU_65C02},
      {"bbr", {M_BIT, M_ZP, M_REL}, 0x00, 0x0F, CPU_WDC},
      {"bra", {M_REL}, 0x12, 0x00, CPU_DTV},
      {"tst", {M_IMM, M_ABS, M_RX}, 0xB3, 0xA3, CPU_HUC6280},
      {"sax", {}, 0x22, 0x00, CPU_HUC6280},
      {"lax", {M_ABS, M_RY}, 0xBF, 0xB7, CPU_ILLEGAL},
  };
  for (const auto &c : cases) {
    // Since the first match counts, the order of rows with equal modes matters here: the first bra
    // row with M_REL has to be the CPU_DTV one.
    int r = row_of(c.name, c.modes);
    ASSERT_GE(r, 0) << c.name;
    EXPECT_EQ(mnemonic_table[r].ext.opcode, c.opcode) << c.name;
    EXPECT_EQ(mnemonic_table[r].ext.zero_page_opcode, c.zero_page) << c.name;
    EXPECT_EQ(mnemonic_table[r].ext.availability, c.cpus) << c.name;
  }
}

TEST(M6502Table, ProcessorOptionsReplaceTheSelectionAndTheAdditionsAddToIt) {
  selection_guard guard;
  struct {
    std::initializer_list<const char *> options;
    uint16_t selection;
  } cases[] = {
      {{}, 0x0001},
      {{"-illegal", "-dtv"}, 0x0007},
      {{"-illegal", "-c02"}, 0x0009},
      {{"-c02", "-illegal"}, 0x000B},
      {{"-wdc02"}, 0x0019},
      {{"-ce02"}, 0x0039},
      {{"-6280", "-dtv"}, 0x005D},
  };
  // Each case starts again from CPU_6502. With -illegal before -c02 the selection goes 1, 3, 9,
  // because -c02 replaces what was there. In the other order it goes 1, 9, 0xB, because -illegal
  // adds its bit 2.
  for (const auto &c : cases) {
    cpu_selection = CPU_6502;
    for (const char *o : c.options) {
      std::string text = o;
      EXPECT_EQ(parse_cpu_option(text.data()), 1) << o;
    }
    EXPECT_EQ(cpu_selection, c.selection);
  }
  std::string other = "-m65c02";
  EXPECT_EQ(parse_cpu_option(other.data()), 0);
}

TEST(M6502Table, StpAndWaiAreTheWdcSelectionsOnly) {
  selection_guard guard;
  int stp = row_of("stp", {}), wai = row_of("wai", {});
  ASSERT_GE(stp, 0);
  ASSERT_GE(wai, 0);
  struct {
    uint16_t selection;
    int available;
  } cases[] = {{0x0001, 0}, {0x0009, 0}, {0x0019, 1}, {0x0039, 0}, {0x0059, 0}};
  // 0x0039 and 0x0059 contain all bits of 0x0019 and still must not offer stp and wai, so a plain
  // test for shared bits would not pass.
  for (const auto &c : cases) {
    cpu_selection = c.selection;
    EXPECT_EQ(mnemonic_available(stp) != 0, c.available != 0) << c.selection;
    EXPECT_EQ(mnemonic_available(wai) != 0, c.available != 0) << c.selection;
  }
}

TEST(M6502Table, MessagesAreShownFrom2001) {
  ASSERT_EQ(cpu_message_count, 8);
  EXPECT_STREQ(cpu_messages[CMSG_NOT_8_BITS].text, "operand doesn't fit into 8-bits");
  EXPECT_EQ(cpu_messages[CMSG_TRAILING_GARBAGE].flags & MSG_WARNING, MSG_WARNING);
}

}  // namespace
