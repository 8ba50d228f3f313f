// DWARF line information: section headers of both versions, the line
// program's opcodes for address and line steps, address ranges, absolute
// (org) code, the file and directory tables, and the refused set-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dwarf.h"
#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"

namespace {

using testing::ExitedWithCode;
using bytes = std::vector<uint8_t>;

struct image_reloc {
  size_t offset;
  size_t bits;
  taddr addend;
};

// A section's bytes as an object writer lays them out from offset 0.
struct image {
  bytes data;
  std::vector<image_reloc> relocs;
};

// Only data atoms add bytes, while pc moves on by the size of every atom. Positions in data
// therefore equal section offsets as long as the other atoms have no size, which the relocation
// offsets rely on.
image image_of(section *sec) {
  image im;
  taddr pc = 0;
  for (atom *a = sec->first; a; a = a->next) {
    taddr aligned = atom_aligned_pc(a, pc);
    // The alignment gap becomes zero bytes: with pc at 12 and an aligned address of 16, four are
    // added.
    im.data.resize(im.data.size() + size_t(aligned - pc), 0);
    pc = aligned;
    if (a->type == ATOM_DATA) {
      const data_block *db = a->content.data;
      for (reloc_node *n = db->relocs; n; n = n->next)
        im.relocs.push_back({size_t(pc) + n->reloc->byte_offset, n->reloc->bit_size, n->reloc->addend});
      im.data.insert(im.data.end(), db->data, db->data + db->size);
    }
    pc = taddr(pc + taddr(size_of_atom(a, sec, pc)));
  }
  return im;
}

bytes value_bytes(uint64_t v, int n) {
  bytes out(static_cast<size_t>(n));
  write_value(RUVO_BIG_ENDIAN, out.data(), size_t(n), v);
  return out;
}

// There is no bounds check, so the caller must keep at + n within b.
uint64_t read_at(const bytes &b, size_t at, int n) {
  return read_value(RUVO_BIG_ENDIAN, b.data() + at, size_t(n));
}

bytes cat(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// DW_LNE_set_address with the address.
bytes set_address(uint64_t addr) {
  // The length byte counts the opcode 2 and the address but not itself. With 4-byte addresses the
  // result is 0, 5, 2 and then the four address bytes.
  const int A = bytes_per_taddr;
  return cat({bytes{0, uint8_t(A + 1), 2}, value_bytes(addr, A)});
}

// Eight bytes need their own case because shifting a 64-bit value by 64 is undefined. For n = 4
// the result is 0xFFFFFFFF.
uint64_t ones(int n) { return n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1; }

class Dwarf : public ::testing::Test {
 protected:
  // Tests that loop over several set-ups call this again by hand, so it has to reset everything a
  // previous round changed, including dw and the section list.
  void SetUp() override {
    section_list = section_list_tail = active_section = nullptr;
    setup_symbol_tables();
    symbol_list = nullptr;
    current_source = nullptr;
    current_listing = nullptr;
    listing_on = 0;
    error_count = warning_count = 0;
    error_limit = 0;
    unnamed_sections = 0;
    format_name = "test";
    input_dir = nullptr;
    input_name = const_cast<char *>("main.s");
    main_text = source_text{};
    main_text.index = 1;
    main_text.name = const_cast<char *>("main.s");
    // Created on an empty list, this is the first section, and the debug sections follow it. Tests
    // find them by counting next links from code.
    code = create_section(".text", "acrx", 1);
    dw = dwarf_state{};
    dw.producer = "ruvo 1.0";
    dwarf_run_state = dwarf_state{};
  }
  void TearDown() override {
    format_name = "test";
    unnamed_sections = 0;
    error_count = warning_count = 0;
  }

  void setup(int version) {
    dw.version = version;
    dwarf_setup(&dw, nullptr, &main_text);
  }

  // Rows at (pc, line) of file 1 in the code section, then its end at end_pc.
  void rows(std::initializer_list<std::pair<int, int>> list, int end_pc) {
    for (auto [pc, line] : list) {
      // Offsets are relative to org, so the same list works for absolute code: with org 0x1000,
      // offset 2 becomes pc 0x1002.
      code->pc = taddr(code->org + pc);
      dwarf_add_row(&dw, code, 1, line);
    }
    code->pc = taddr(code->org + end_pc);
    dwarf_end_section(&dw, code);
  }

  // The line program after the header of .debug_line.
  bytes program() {
    bytes b = image_of(dw.line_section).data;
    // The header length at offset 6 counts from the byte after that field, which is offset 10.
    // With main.s as the only file it is 26, so the program starts at 36.
    size_t start = 10 + size_t(read_at(b, 6, 4));
    return bytes(b.begin() + long(start), b.end());
  }

  // The debug sections follow code in the order aranges, info, abbrev for both versions, so three
  // links lead here. A change in creation order would break this.
  section *abbrev_section_for_test() { return code->next->next->next; }

  dwarf_state dw;
  source_text main_text;
  section *code;
};

std::vector<std::string> section_names() {
  std::vector<std::string> out;
  for (section *s = section_list; s; s = s->next) out.push_back(s->name);
  return out;
}

TEST_F(Dwarf, ProducerIsBannerUpToBlankBeforeParenthesis) {
  EXPECT_STREQ(dwarf_producer_name("ruvo 1.0 (c) 2026 the ruvo developers"), "ruvo 1.0");
  // Without a blank in front, the cut falls at the parenthesis itself.
  EXPECT_STREQ(dwarf_producer_name("ruvo 1.0(c)"), "ruvo 1.0");
  EXPECT_STREQ(dwarf_producer_name("no notice"), "no notice");
}

TEST_F(Dwarf, Version3Headers) {
  setup(3);
  // Closing without any rows leaves every table at its minimum, so the sizes and bytes below are
  // those of headers and terminators alone.
  dwarf_close(&dw);
  EXPECT_EQ(section_names(), (std::vector<std::string>{".text", ".debug_aranges", ".debug_info",
                                                        ".debug_abbrev", ".debug_ranges",
                                                        ".debug_line"}));
  for (section *s = code->next; s; s = s->next) {
    EXPECT_STREQ(s->attr, "r");
    EXPECT_TRUE(dwarf_is_debug_section(s));
  }
  EXPECT_FALSE(dwarf_is_debug_section(code));

  image abbrev = image_of(abbrev_section_for_test());
  EXPECT_EQ(abbrev.data, (bytes{1, 0x11, 0x00, 0x25, 0x08, 0x13, 0x05, 0x03, 0x08, 0x1b, 0x08,
                                0x10, 0x06, 0x55, 0x06, 0x00, 0x00, 0}));

  const int A = bytes_per_taddr;
  image info = image_of(code->next->next);
  // The length field does not count its own four bytes.
  EXPECT_EQ(read_at(info.data, 0, 4), info.data.size() - 4);
  EXPECT_EQ(read_at(info.data, 4, 2), 3u);
  EXPECT_EQ(info.data[10], A);
  EXPECT_EQ(info.data[11], 1);
  std::string producer = std::string("ruvo 1.0 ") + cpu_name;
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&info.data[12])), producer);
  // The producer string starts at 12 and its terminating zero takes one more byte; the two-byte
  // value comes next and then the file name.
  size_t at = 12 + producer.size() + 1;
  EXPECT_EQ(read_at(info.data, at, 2), 0x8001u);
  EXPECT_STREQ(reinterpret_cast<const char *>(&info.data[at + 2]), "main.s");
  // abbreviation offset, stmt_list and ranges: 32-bit offsets to section starts
  ASSERT_EQ(info.relocs.size(), 3u);
  for (const image_reloc &r : info.relocs) {
    EXPECT_EQ(r.bits, 32u);
    EXPECT_EQ(r.addend, 0);
  }
  EXPECT_EQ(info.relocs[0].offset, 6u);
  EXPECT_EQ(info.data.back(), 0);
  // The relocation for the ranges offset is the last one, so its four bytes are followed only by
  // the closing zero.
  EXPECT_EQ(info.data.size(), info.relocs[2].offset + 4 + 1);

  image ranges = image_of(dw.ranges);
  // The first pair, an address of all ones and then 0, sets the base to 0, so later entries hold
  // full addresses. The pair of zeros ends the list; no sequence lies between them.
  EXPECT_EQ(ranges.data, cat({value_bytes(ones(A), A), value_bytes(0, A), value_bytes(0, 2 * A)}));
  EXPECT_EQ(dw.ranges->align, 2 * A);

  image line = image_of(dw.line_section);
  EXPECT_EQ(read_at(line.data, 0, 4), line.data.size() - 4);
  EXPECT_EQ(read_at(line.data, 4, 2), 3u);
  EXPECT_EQ(bytes(line.data.begin() + 10, line.data.begin() + 24),
            (bytes{1, 1, 0xF8, 16, 10, 0, 1, 1, 1, 1, 0, 0, 0, 1}));
  // no directories; one file "main.s" in directory 0
  EXPECT_EQ(bytes(line.data.begin() + 24, line.data.end()),
            (bytes{0, 'm', 'a', 'i', 'n', '.', 's', 0, 0, 0, 0, 0}));
  // The header reaches to the end of the section, which means that no line program was written.
  EXPECT_EQ(read_at(line.data, 6, 4), line.data.size() - 10);
}

TEST_F(Dwarf, Version2HasLowAndHighPcAndNoRanges) {
  setup(2);
  rows({{0, 1}}, 6);
  dwarf_close(&dw);
  EXPECT_EQ(dw.ranges, nullptr);
  EXPECT_EQ(section_names(), (std::vector<std::string>{".text", ".debug_aranges", ".debug_info",
                                                        ".debug_abbrev", ".debug_line"}));
  image abbrev = image_of(abbrev_section_for_test());
  EXPECT_EQ(abbrev.data, (bytes{1, 0x11, 0x00, 0x25, 0x08, 0x13, 0x05, 0x03, 0x08, 0x1b, 0x08,
                                0x10, 0x06, 0x11, 0x01, 0x12, 0x01, 0x00, 0x00, 0}));
  const int A = bytes_per_taddr;
  image info = image_of(code->next->next);
  EXPECT_EQ(read_at(info.data, 4, 2), 2u);
  // low pc = start, high pc = end of the one section, both relocated
  size_t low = info.data.size() - 1 - 2 * size_t(A);
  // The two addresses are the last values before the closing zero byte, hence the offset counted
  // back from the end.
  EXPECT_EQ(read_at(info.data, low, A), 0u);
  EXPECT_EQ(read_at(info.data, low + A, A), 6u);
  std::vector<size_t> at;
  for (const image_reloc &r : info.relocs)
    if (r.bits == size_t(8 * A) && r.offset >= low) at.push_back(r.offset);
  EXPECT_EQ(at.size(), 2u);
  EXPECT_EQ(read_at(image_of(dw.line_section).data, 4, 2), 2u);
}

// One low and high pair cannot describe two separate sections, so the unit claims everything from
// 0 to the highest address.
TEST_F(Dwarf, Version2WithTwoSectionsCoversEverything) {
  setup(2);
  rows({{0, 1}}, 4);
  section *other = create_section("other", "acrx", 1);
  other->pc = 0;
  dwarf_add_row(&dw, other, 1, 2);
  other->pc = 2;
  dwarf_end_section(&dw, other);
  dwarf_close(&dw);
  const int A = bytes_per_taddr;
  image info = image_of(code->next->next);
  size_t low = info.data.size() - 1 - 2 * size_t(A);
  EXPECT_EQ(read_at(info.data, low, A), 0u);
  EXPECT_EQ(read_at(info.data, low + A, A), ones(A));
  // Both bounds are constants here, so no relocation may touch them, unlike the case with one
  // section.
  for (const image_reloc &r : info.relocs) EXPECT_LT(r.offset, low);
}

struct program_case {
  const char *what;
  std::vector<std::pair<int, int>> rows;  // (offset, line)
  int end;
  // The leading set_address and the closing set_address with end of sequence are the same for all
  // cases, so the loop adds them.
  bytes after_first;  // opcodes after the first row's set_address
};

TEST_F(Dwarf, LineProgramOpcodes) {
  // Opcode 8 advances by 15, the address step of opcode 255. An advance of 20 becomes 8 and a
  // special opcode for the remaining 5. For 30 the remaining 15 would give 9 + 240 + 10 = 259, so
  // opcode 2 carries it. At 15, a line step of -3 gives exactly 255, while -2 gives 256 and no
  // longer fits.
  const program_case cases[] = {
      {"line 1 only", {{0, 1}}, 1, {1}},
      {"first row at line 100", {{0, 100}}, 1, {3, 0xE3, 0x00, 1}},
      {"consecutive lines at 0, 3, 5", {{0, 1}, {3, 2}, {5, 3}}, 6, {1, 0x43, 0x33}},
      {"advance 20", {{0, 1}, {20, 2}}, 21, {1, 8, (1 + 8) + 16 * 5 + 10}},
      {"advance 30: const_add_pc, then 15 alone", {{0, 1}, {30, 2}}, 31, {1, 8, 2, 15, (1 + 8) + 10}},
      {"advance 40", {{0, 1}, {40, 2}}, 41, {1, 2, 40, (1 + 8) + 10}},
      {"line back 9", {{0, 10}, {1, 1}}, 2, {3, 9, 1, 3, 0x77, 8 + 16 + 10}},
      {"line forward 8", {{0, 1}, {1, 9}}, 2, {1, 3, 8, 8 + 16 + 10}},
      {"line back 8 is special", {{0, 9}, {1, 1}}, 2, {3, 8, 1, 0 + 16 + 10}},
      {"advance 15, line -3 fits", {{0, 10}, {15, 7}}, 16, {3, 9, 1, 255}},
      {"advance 15, line -2 does not", {{0, 10}, {15, 8}}, 16, {3, 9, 1, 2, 15, 6 + 10}},
      {"advance 15, line +7 does not", {{0, 1}, {15, 8}}, 16, {1, 2, 15, 15 + 10}},
      {"same address, same line", {{0, 1}, {0, 1}}, 1, {1, 8 + 10}},
  };
  for (const program_case &c : cases) {
    // Every case needs an empty section list and a new dw, or the programs of earlier cases would
    // still be there.
    SetUp();
    setup(3);
    for (auto [pc, line] : c.rows) {
      code->pc = taddr(pc);
      dwarf_add_row(&dw, code, 1, line);
    }
    code->pc = taddr(c.end);
    dwarf_end_section(&dw, code);
    dwarf_close(&dw);
    // The end address is set outright, not reached by an advance, so it does not depend on the
    // last row's address.
    bytes expect = cat({set_address(0), c.after_first, set_address(uint64_t(c.end)), bytes{0, 1, 1}});
    EXPECT_EQ(program(), expect) << c.what;
  }
}

TEST_F(Dwarf, FileChangesAndNewSequences) {
  setup(3);
  code->pc = 0;
  dwarf_add_row(&dw, code, 2, 5);
  code->pc = 1;
  dwarf_add_row(&dw, code, 1, 5);
  code->pc = 2;
  dwarf_end_section(&dw, code);
  dwarf_end_section(&dw, code);  // no sequence open: nothing
  section *other = create_section("other", "acrx", 1);
  dwarf_end_section(&dw, other);  // no instructions: no sequence
  other->pc = 4;
  dwarf_add_row(&dw, other, 1, 3);
  other->pc = 5;
  dwarf_end_section(&dw, other);
  dwarf_close(&dw);
  EXPECT_EQ(dw.sequence_count, 2);
  bytes expect = cat({set_address(0), bytes{4, 2, 3, 4, 1, 4, 1, 8 + 16 + 10}, set_address(2),
                      bytes{0, 1, 1}, set_address(4), bytes{3, 2, 1}, set_address(5),
                      bytes{0, 1, 1}});
  EXPECT_EQ(program(), expect);

  // One range per sequence, each start relocated to its section's start.
  const int A = bytes_per_taddr;
  image ranges = image_of(dw.ranges);
  // The second range is 0 to 5 although its first row is at 4: a range begins at the start of the
  // section, not at the first instruction.
  EXPECT_EQ(ranges.data, cat({value_bytes(ones(A), A), value_bytes(0, A), value_bytes(0, A),
                              value_bytes(2, A), value_bytes(0, A), value_bytes(5, A),
                              value_bytes(0, 2 * A)}));
  EXPECT_EQ(ranges.relocs.size(), 4u);
}

TEST_F(Dwarf, AddressRanges) {
  setup(3);
  rows({{0, 1}, {3, 2}}, 6);
  dwarf_close(&dw);
  const int A = bytes_per_taddr;
  image ar = image_of(dw.aranges);
  // The 12 header bytes are rounded up to a multiple of one address pair. With A = 4 this is (12 +
  // 7) / 8 * 8 = 16.
  size_t first = (12 + 2 * size_t(A) - 1) / (2 * size_t(A)) * (2 * size_t(A));
  if (A == 4) {
    EXPECT_EQ(first, 16u);
  }
  EXPECT_EQ(read_at(ar.data, 0, 4), ar.data.size() - 4);
  EXPECT_EQ(read_at(ar.data, 4, 2), 2u);
  EXPECT_EQ(read_at(ar.data, 6, 4), 0u);
  EXPECT_EQ(ar.data[10], A);
  EXPECT_EQ(ar.data[11], 0);
  // Four addresses follow the padding: one pair for the code and a pair of zeros as the end mark.
  ASSERT_EQ(ar.data.size(), first + 4 * size_t(A));
  EXPECT_EQ(read_at(ar.data, first, A), 0u);
  // The second value is a length, not an end address. They coincide here because the code starts
  // at 0.
  EXPECT_EQ(read_at(ar.data, first + A, A), 6u);
  EXPECT_EQ(read_at(ar.data, first + 2 * A, A), 0u);
  EXPECT_EQ(read_at(ar.data, first + 3 * A, A), 0u);
  // the offset into .debug_info and the range's start
  ASSERT_EQ(ar.relocs.size(), 2u);
  EXPECT_EQ(ar.relocs[0].offset, 6u);
  EXPECT_EQ(ar.relocs[0].bits, 32u);
  EXPECT_EQ(ar.relocs[1].offset, first);
  EXPECT_EQ(ar.relocs[1].bits, size_t(8 * A));
}

TEST_F(Dwarf, AbsoluteCodeHasAbsoluteAddressesAndNoRelocations) {
  for (int version : {2, 3}) {
    SetUp();
    section *org = open_org_section(0x1000);
    // SetUp has already made .text, and the org section comes after it. Pointing code at the org
    // section makes rows() use its addresses and keeps the next links leading to the debug
    // sections.
    code = org;
    setup(version);
    rows({{0, 1}, {2, 2}}, 5);
    dwarf_close(&dw);
    const int A = bytes_per_taddr;
    EXPECT_EQ(program(), cat({set_address(0x1000), bytes{1, 0x33}, set_address(0x1005), bytes{0, 1, 1}}));
    EXPECT_TRUE(image_of(dw.line_section).relocs.empty());
    image ar = image_of(dw.aranges);
    EXPECT_EQ(ar.relocs.size(), 1u);  // only the offset into .debug_info
    size_t first = (12 + 2 * size_t(A) - 1) / (2 * size_t(A)) * (2 * size_t(A));
    EXPECT_EQ(read_at(ar.data, first, A), 0x1000u);
    // The length stays 5 here, while .debug_ranges and the high pc hold the end address 0x1005.
    EXPECT_EQ(read_at(ar.data, first + A, A), 5u);
    if (version == 3) {
      image r = image_of(dw.ranges);
      EXPECT_TRUE(r.relocs.empty());
      // The first two addresses are the pair that sets the base, so the range itself starts at 2 *
      // A.
      EXPECT_EQ(read_at(r.data, 2 * size_t(A), A), 0x1000u);
      EXPECT_EQ(read_at(r.data, 3 * size_t(A), A), 0x1005u);
    } else {
      image info = image_of(code->next->next);
      size_t low = info.data.size() - 1 - 2 * size_t(A);
      EXPECT_EQ(read_at(info.data, low, A), 0x1000u);
      EXPECT_EQ(read_at(info.data, low + A, A), 0x1005u);
      EXPECT_EQ(info.relocs.size(), 2u);  // abbreviations and stmt_list
    }
  }
}

TEST_F(Dwarf, VersionAbove3IsRefused) {
  testing::internal::CaptureStderr();
  setup(4);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error 15: unknown option <-dwarf=4>"), std::string::npos) << err;
  EXPECT_EQ(error_count, 1);
  EXPECT_EQ(section_names(), std::vector<std::string>{".text"});
  // After the refusal the caller may go on as usual; adding rows and closing must then have no
  // effect.
  rows({{0, 1}}, 1);
  dwarf_close(&dw);
  EXPECT_EQ(section_names(), std::vector<std::string>{".text"});
}

TEST_F(Dwarf, FlatImagesGetNoDebugSections) {
  for (const char *fmt : {"bin", "srec"}) {
    SetUp();
    // This has to come after SetUp, which puts format_name back to "test", and before setup, which
    // looks at the format.
    format_name = fmt;
    setup(3);
    rows({{0, 1}}, 1);
    dwarf_close(&dw);
    EXPECT_EQ(section_names(), std::vector<std::string>{".text"}) << fmt;
    EXPECT_EQ(error_count, 0);
  }
}

TEST_F(Dwarf, UnnamedSectionsKeepDebugSectionsApart) {
  unnamed_sections = 1;
  setup(3);
  EXPECT_EQ(section_names(), (std::vector<std::string>{".text", ".debug_aranges", ".debug_info",
                                                        ".debug_abbrev", ".debug_ranges",
                                                        ".debug_line"}));
  // No atom may end up in .text, which shows that the debug data went to the sections of its own.
  EXPECT_EQ(code->first, nullptr);
}

TEST_F(Dwarf, InternalErrors) {
  // The exit happens in a child process, so the refused version leaves dw untouched for the set-up
  // below. The pattern includes the reported line number, so the test depends on that as well as
  // on the failure.
  EXPECT_EXIT(setup(1), ExitedWithCode(1), "internal error 0 in line 161 of dwarf");
  setup(3);
  // File and line numbers both count from 1, and a zero in either one is fatal.
  EXPECT_EXIT(dwarf_add_row(&dw, code, 0, 1), ExitedWithCode(1), "internal error 0 in line 386 of dwarf");
  EXPECT_EXIT(dwarf_add_row(&dw, code, 1, 0), ExitedWithCode(1), "internal error 0 in line 386 of dwarf");
}

TEST_F(Dwarf, FileAndDirectoryTables) {
  include_dir cur{}, inc{};
  cur.path = const_cast<char *>("");
  inc.path = const_cast<char *>("inc/");
  source_text t[5]{};
  const char *names[5] = {"sub/main.s", "a.i", "b.i", "x/c.i", "d.i"};
  for (int i = 0; i < 5; i++) {
    // The indexes must run from 1 without gaps in list order, since a file's place in the table is
    // its number.
    t[i].index = i + 1;
    t[i].name = const_cast<char *>(names[i]);
    if (i) t[i - 1].next = &t[i];
  }
  t[1].incpath = &inc;                 // inc/a.i
  t[2].incpath = &cur;                 // sub/b.i, below the input's directory
  // This flag is what separates b.i from d.i: both have the empty path, but b.i is placed in the
  // input's directory and d.i in directory 0.
  t[2].compdir = 1;
  t[3].incpath = &inc;                 // inc/x/c.i
  t[4].incpath = &cur;                 // d.i in the current directory
  input_dir = const_cast<char *>("sub/");
  dwarf_build_file_tables(&t[0]);
  std::vector<std::string> dirs;
  for (dwarf_dir *d = dwarf_dirs; d; d = d->next) dirs.push_back(d->name);
  // Directories are numbered from 1 in order of first use and lose their trailing slash. The path
  // "inc/" with the name "x/c.i" gives directory "inc/x" and file "c.i".
  EXPECT_EQ(dirs, (std::vector<std::string>{"sub", "inc", "inc/x"}));
  std::vector<std::pair<std::string, int>> files;
  for (dwarf_file *f = dwarf_files; f; f = f->next) files.push_back({f->name, f->dir});
  EXPECT_EQ(files, (std::vector<std::pair<std::string, int>>{
                       {"main.s", 1}, {"a.i", 2}, {"b.i", 1}, {"c.i", 3}, {"d.i", 0}}));

  input_dir = nullptr;
  EXPECT_EXIT(dwarf_build_file_tables(&t[0]), ExitedWithCode(1), "internal error 0 in line 91 of dwarf");
  // The input directory is put back so that the wrong index, 7 where 2 is due, is the only thing
  // left to refuse.
  input_dir = const_cast<char *>("sub/");
  t[1].index = 7;
  EXPECT_EXIT(dwarf_build_file_tables(&t[0]), ExitedWithCode(1), "internal error 0 in line 135 of dwarf");
}

}  // namespace
