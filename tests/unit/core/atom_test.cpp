// Sections (default, org, offset, relocated org, dump) and atoms (makers,
// appending, sizes of every kind, space fills and their relocations, the
// value and LEB128 appenders, copies, dumps, make_instruction).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "atom.h"
#include "expr.h"
#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"
#include "test_support.h"

namespace {

using testing::ExitedWithCode;

// Makes a leaf that refers to the symbol itself, with no lookup by name, so a test can compare
// relocation symbols by pointer.
expr *sym_leaf(symbol *sym) {
  expr *e = new_expr_node(EXPR_SYM, nullptr, nullptr);
  e->symbol = sym;
  return e;
}

// Runs a dump function on a stream in memory and returns its text, so a test can compare the
// output of anything that writes to a FILE.
template <class F>
std::string printed(F &&print) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  print(f);
  // The stream must be closed before buf and len are read, because open_memstream brings them up
  // to date only on a flush or close. The buffer then belongs to the caller, hence the free below.
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

std::string atom_dump(atom *a) {
  return printed([a](FILE *f) { dump_atom(f, a); });
}

std::string symbol_dump(symbol *sym) {
  return printed([sym](FILE *f) { dump_symbol(f, sym); });
}

// Joins the contents of the data atoms in list order. Atoms of other types and alignment gaps add
// nothing, so positions in the result are not addresses.
std::vector<uint8_t> bytes_of(section *sec) {
  std::vector<uint8_t> out;
  for (atom *a = sec->first; a; a = a->next)
    if (a->type == ATOM_DATA)
      out.insert(out.end(), a->content.data->data, a->content.data->data + a->content.data->size);
  return out;
}

std::vector<atom_type> types_of(section *sec) {
  std::vector<atom_type> out;
  for (atom *a = sec->first; a; a = a->next) out.push_back(a->type);
  return out;
}

// The core keeps its sections, symbols, counters and modes in globals that all tests of the
// process share. This fixture puts them into a known state before each test, so no test depends on
// the one before it.
class Atoms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old lists are dropped, not freed. Without this, create_section would find a section of
    // an earlier test by its name and return it with its old contents.
    section_list = section_list_tail = active_section = nullptr;
    // The number in the generated OFFSET names comes from this counter, and OffsetSections expects
    // it to start at 000000.
    offset_section_count = 0;
    setup_symbol_tables();
    symbol_list = nullptr;
    symbol_mark = nullptr;
    // OrgSections narrows the mask to 0xff, so it has to be computed anew for the next test.
    addr_mask = mask_of(bytes_per_taddr);
    current_source = nullptr;
    current_listing = nullptr;
    last_message_source = nullptr;
    listing_on = 0;
    error_count = warning_count = 0;
    error_limit = 0;
    final_pass_flag = 0;
    pic_mode = 0;
    unnamed_sections = 0;
    src = source{};
    src.name = const_cast<char *>("x.s");
    src.num_params = -1;
  }
  void TearDown() override {
    // The source is a member of the fixture and ends with it, so the global must not keep pointing
    // to it.
    current_source = nullptr;
    final_pass_flag = 0;
    pic_mode = 0;
    unnamed_sections = 0;
    error_count = warning_count = 0;
  }

  source src;  // for tests that need a current source; they print no message

  // Sizes the atom in the final pass and returns what it printed on stderr.
  std::string final_size(atom *a, section *sec, taddr pc, size_t *size) {
    // Constant checks, relocations of a fill and their messages belong to the final pass, so the
    // flag has to be set before the atom is sized.
    final_pass_flag = 1;
    testing::internal::CaptureStderr();
    *size = size_of_atom(a, sec, pc);
    // The flag is dropped at once, so that later calls in the same test count as ordinary passes
    // again.
    final_pass_flag = 0;
    return testing::internal::GetCapturedStderr();
  }
};

// Sections

TEST_F(Atoms, DefaultSectionIsCreatedOnceAndSelected) {
  EXPECT_EQ(active_section, nullptr);
  // The first call creates the section from the default name and attributes and selects it. The
  // second call below must return the same section and not add another.
  section *s = get_default_section();
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name, ".text");
  EXPECT_STREQ(s->attr, "acrwx");
  EXPECT_EQ(s->align, 1);
  EXPECT_EQ(s->padbytes, 1);
  EXPECT_EQ(active_section, s);
  EXPECT_EQ(section_list, s);
  EXPECT_EQ(get_default_section(), s);
  // The first atom appended without a section goes there too.
  section_list = section_list_tail = active_section = nullptr;
  // A null section stands for the active one. With none active the default section is created
  // first, and the atom becomes its first entry.
  append_atom(nullptr, make_rorg_end_atom());
  ASSERT_NE(active_section, nullptr);
  EXPECT_STREQ(active_section->name, ".text");
  EXPECT_EQ(active_section->first->type, ATOM_RORG_END);
}

TEST_F(Atoms, NoDefaultSectionDropsAtom) {
  const char *saved = default_section_name;
  // Without a default name there is no section to fall back on. The append and begin_rorg each
  // report the error, which gives the count of 2, and no section is created.
  default_section_name = nullptr;
  testing::internal::CaptureStderr();
  append_atom(nullptr, make_rorg_end_atom());
  begin_rorg(0x10);
  std::string err = testing::internal::GetCapturedStderr();
  default_section_name = saved;
  EXPECT_EQ(section_list, nullptr);
  EXPECT_EQ(error_count, 2);
  EXPECT_TRUE(contains(err, "error 4: no current section specified")) << err;
}

TEST_F(Atoms, CreateLookupAndSelect) {
  section *a = create_section("data", "adrw", 4);
  section *b = create_section("bss", "aurw", -1);
  EXPECT_EQ(b->align, taddr(-1));  // sign-extended
  // A section is identified by its name alone. The later attributes and alignment are ignored, so
  // the first ones, "adrw" and 4, stay.
  EXPECT_EQ(create_section("data", "acrx", 16), a);
  EXPECT_STREQ(a->attr, "adrw");
  EXPECT_EQ(a->align, 4);
  EXPECT_EQ(lookup_section("data", "whatever"), a);
  // Names are compared with case, while the attribute string has no influence on the lookup.
  EXPECT_EQ(lookup_section("Data", "adrw"), nullptr);
  EXPECT_EQ(section_list, a);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(section_list_tail, b);
  select_section("data", "");
  EXPECT_EQ(active_section, a);
  make_current_section(b);
  EXPECT_EQ(active_section, b);
  testing::internal::CaptureStderr();
  select_section("nope", "");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 3: unknown section <nope>")) << err;
  // A failed selection leaves the previous section active.
  EXPECT_EQ(active_section, b);
}

TEST_F(Atoms, OrgSections) {
  section *s = open_org_section(0x1000);
  // The name is "seg" with the address in hex, and this name is also how a later open finds the
  // section again.
  EXPECT_STREQ(s->name, "seg1000");
  EXPECT_STREQ(s->attr, "acrwx");
  EXPECT_EQ(s->org, 0x1000);
  EXPECT_EQ(s->pc, 0x1000);
  EXPECT_TRUE(s->flags & SEC_ABSOLUTE);
  EXPECT_EQ(active_section, nullptr);  // the caller selects it
  append_value_atom(s, 2, 1, 0);
  EXPECT_EQ(s->pc, 0x1002);
  // Reopening resets org and pc; the contents continue after the first block.
  EXPECT_EQ(open_org_section(0x1000), s);
  EXPECT_EQ(s->pc, 0x1000);
  append_value_atom(s, 1, 1, 0);
  // Both blocks are atoms of one list. Setting pc back to 0x1000 does not discard the first one.
  EXPECT_EQ(s->first->next, s->last);
  // Addresses that differ only above the address mask share one section.
  addr_mask = 0xff;
  section *low = open_org_section(0x34);
  EXPECT_STREQ(low->name, "seg34");
  // 0x1234 masked with 0xff is 0x34, so the name is again seg34 and the section is found. Its org
  // nevertheless takes the full 0x1234.
  EXPECT_EQ(open_org_section(0x1234), low);
  EXPECT_EQ(low->org, 0x1234);
}

TEST_F(Atoms, OffsetSections) {
  struct Step {
    const char *name;
    taddr offset;
    const char *expected;
  };
  // An offset of -1 means to continue: without a name it returns to the latest unnamed section, or
  // creates the first one. An unnamed call with a real offset opens a new section each time. So
  // the fourth step comes back to OFFSET000002 instead of making number 3.
  const Step steps[] = {
      {nullptr, -1, "OFFSET000000"}, {nullptr, 0x10, "OFFSET000001"},
      {nullptr, 0x20, "OFFSET000002"}, {nullptr, -1, "OFFSET000002"},
      {"frame", 4, "frame"},
  };
  for (const Step &st : steps) {
    taddr before = 0;
    // The pc is noted before the call, since a step with -1 must leave it as it was. A section
    // that does not exist yet is expected to start at 0.
    if (section *old = lookup_section(st.expected, "")) before = old->pc;
    section *s = select_offset_section(st.name, st.offset);
    EXPECT_STREQ(s->name, st.expected);
    EXPECT_STREQ(s->attr, "u");
    EXPECT_TRUE(s->flags & SEC_UNALLOCATED);
    EXPECT_EQ(active_section, s);
    EXPECT_EQ(s->pc, st.offset == -1 ? before : st.offset) << st.expected;
    EXPECT_EQ(s->org, st.offset == -1 ? s->org : st.offset) << st.expected;
  }
}

TEST_F(Atoms, UnnamedSectionsAreOneSection) {
  unnamed_sections = 1;
  section *a = create_section(".text", "acrx", 1);
  section *b = create_section(".data", "adrw", 1);
  section *org = open_org_section(0x100);
  // With unnamed_sections set, every creation here yields the same section, even the one for an
  // org. It has an empty name and keeps the attributes of the first request.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, org);
  EXPECT_STREQ(a->name, "");
  EXPECT_STREQ(a->attr, "acrx");
  // The name .bss was not created, yet selecting it is no error in this mode, as names are not
  // told apart.
  select_section(".bss", "");
  EXPECT_EQ(active_section, a);
  EXPECT_EQ(error_count, 0);
}

TEST_F(Atoms, RelocatedOrg) {
  struct Case {
    bool org_section;
    uint32_t inside;  // flags while the block is open
    uint32_t after;   // flags after it ended
  };
  // A relocated block makes its section absolute while it is open. SEC_WAS_ABSOLUTE remembers that
  // the section was absolute before, so that the end of the block clears SEC_ABSOLUTE in a plain
  // section and keeps it in an org section.
  const Case cases[] = {
      {false, SEC_IN_RORG | SEC_ABSOLUTE, 0},
      {true, SEC_IN_RORG | SEC_ABSOLUTE | SEC_WAS_ABSOLUTE, SEC_ABSOLUTE | SEC_WAS_ABSOLUTE},
  };
  const uint32_t watched = SEC_IN_RORG | SEC_ABSOLUTE | SEC_WAS_ABSOLUTE;
  for (const Case &c : cases) {
    section_list = section_list_tail = active_section = nullptr;
    section *s = c.org_section ? open_org_section(0x8000) : create_section(".text", "acrx", 1);
    make_current_section(s);
    begin_rorg(0x4000);
    EXPECT_EQ(s->flags & watched, c.inside) << c.org_section;
    ASSERT_EQ(s->last->type, ATOM_RORG);
    EXPECT_EQ(*s->last->content.rorg, 0x4000);
    EXPECT_EQ(finish_rorg(), 1);
    EXPECT_EQ(s->flags & watched, c.after) << c.org_section;
    EXPECT_EQ(s->last->type, ATOM_RORG_END);
    EXPECT_EQ(finish_open_rorg(), 0);  // nothing open: no message
    EXPECT_EQ(error_count, 0);
  }
}

TEST_F(Atoms, RelocatedOrgErrorsAndReopen) {
  section *s = create_section(".text", "acrx", 1);
  make_current_section(s);
  testing::internal::CaptureStderr();
  // finish_rorg demands an open block and reports its absence, whereas finish_open_rorg just
  // returns 0. The failed call must leave no atom and no flag behind.
  EXPECT_EQ(finish_rorg(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 45: reloc org was not set")) << err;
  EXPECT_EQ(s->first, nullptr);
  EXPECT_EQ(s->flags, 0u);
  // A second begin ends the open block first.
  begin_rorg(0x10);
  begin_rorg(0x20);
  // Blocks do not nest. The second begin puts an end atom before its own start, and the section
  // stays in a block until the final call.
  EXPECT_EQ(types_of(s), (std::vector<atom_type>{ATOM_RORG, ATOM_RORG_END, ATOM_RORG}));
  EXPECT_EQ(finish_open_rorg(), 1);
  EXPECT_FALSE(s->flags & SEC_IN_RORG);
  // The one error is that of the first finish_rorg. Ending a block through a second begin reports
  // nothing.
  EXPECT_EQ(error_count, 1);
}

TEST_F(Atoms, DumpSection) {
  section *s = create_section(".data", "adrw", 1);
  s->org = 0x100;
  s->pc = 0x100;
  append_value_atom(s, 1, 1, 0xab);
  // After the first byte pc is 0x101, and alignment 4 moves this atom to 0x104. It also raises the
  // section's alignment from 1 to 4, which the header line shows.
  append_value_atom(s, 2, 4, 0x0102);
  std::string bytes = RUVO_BIG_ENDIAN ? "01 02 " : "02 01 ";
  EXPECT_EQ(printed([s](FILE *f) { dump_section(f, s); }),
            "section .data (attr=<adrw> align=4):\n"
            "     100: data(1): ab \n"
            "     104: data(2): " + bytes + "\n");
}

// Appending and sizes

TEST_F(Atoms, AppendAlignsAndRaisesSectionAlignment) {
  struct Case {
    taddr pc;
    taddr align;
    size_t size;
    taddr start;
    taddr end;
  };
  // The start is pc rounded up to the alignment and the end is start plus size: 0x11 with
  // alignment 16 gives 0x20, and 4 bytes more give 0x24. Alignment 0 rounds nothing, so 7 stays 7.
  // An atom of size 0 still moves pc, from 0x7f to 0x80.
  const Case cases[] = {
      {0, 1, 3, 0, 3},       {1, 4, 2, 4, 6},      {4, 4, 1, 4, 5},
      {0x11, 16, 4, 0x20, 0x24}, {7, 0, 1, 7, 8},  {0x7f, 2, 0, 0x80, 0x80},
  };
  for (const Case &c : cases) {
    // The lists are emptied for each case, because otherwise create_section would return the .text
    // of the previous case with its raised alignment.
    section_list = section_list_tail = active_section = nullptr;
    section *s = create_section(".text", "acrx", 2);
    s->pc = c.pc;
    atom *a = append_value_atom(s, c.size, c.align, 0);
    EXPECT_EQ(atom_aligned_pc(a, c.pc), c.start) << c.pc << "/" << c.align;
    EXPECT_EQ(s->pc, c.end) << c.pc << "/" << c.align;
    EXPECT_EQ(a->last_size, c.size);
    // The section starts with alignment 2. An atom can raise this but not lower it.
    EXPECT_EQ(s->align, c.align > 2 ? c.align : 2);
    EXPECT_EQ(s->first, a);
    EXPECT_EQ(s->last, a);
  }
}

TEST_F(Atoms, AppendRecordsSourceLineAndListing) {
  src.line = 12;
  current_source = &src;
  listing rec{};
  current_listing = &rec;
  section *s = create_section(".text", "acrx", 1);
  listing_on = 0;
  atom *a = append_value_atom(s, 1, 1, 0);
  EXPECT_EQ(a->source, &src);
  EXPECT_EQ(a->line, 12);
  // An atom gets the current listing record only while listing_on is set, even if a record exists.
  EXPECT_EQ(a->listing, nullptr);
  EXPECT_EQ(a->changes, 0u);
  listing_on = 1;
  atom *b = append_value_atom(s, 1, 1, 0);
  atom *c = append_value_atom(s, 1, 1, 0);
  listing_on = 0;
  current_listing = nullptr;
  EXPECT_EQ(b->listing, &rec);
  EXPECT_EQ(c->listing, &rec);
  // Two atoms share the record, and listing_atom gives the first of them, so a listing can start
  // at the beginning of its line's output.
  EXPECT_EQ(listing_atom(&rec), b);
}

TEST_F(Atoms, LabelTakesAlignmentOfItemOnItsLine) {
  current_source = &src;
  struct Case {
    int label_line;
    int item_line;
    bool space;  // a space atom; else a data atom
    taddr expected;
  };
  // The label takes the alignment 8 only if the item is a space atom and has the same line number.
  // Either difference, another line or a data atom, leaves it at 1.
  const Case cases[] = {
      {3, 3, true, 8}, {3, 4, true, 1}, {3, 3, false, 1},
  };
  for (const Case &c : cases) {
    section_list = section_list_tail = active_section = nullptr;
    section *s = create_section(".text", "acrx", 1);
    // pc starts unaligned so that the two results differ: a label with alignment 8 lands on 8, one
    // with alignment 1 stays at 1. Without this rule the label would name the gap in front of the
    // space.
    s->pc = 1;
    src.line = c.label_line;
    atom *label = make_label_atom(import_symbol("here"));
    append_atom(s, label);
    src.line = c.item_line;
    atom *item = c.space ? make_space_atom(num_leaf(1), 1, nullptr) : make_data_atom(new_data_block(), 8);
    set_atom_align(item, 8);
    append_atom(s, item);
    EXPECT_EQ(atom_align(label), c.expected) << c.label_line << " " << c.item_line << " " << c.space;
    EXPECT_EQ(atom_aligned_pc(label, 1), c.expected == 8 ? 8 : 1);
  }
}

TEST_F(Atoms, SizeOfEveryKind) {
  section *s = create_section(".text", "acrx", 1);
  s->org = 0x10;
  data_block *db = new_data_block();
  db->size = 5;
  instruction *deleted = static_cast<instruction *>(alloc_zeroed(sizeof(instruction)));
  // A code of -1 marks a deleted instruction, which takes up no bytes.
  deleted->code = -1;
  struct Case {
    atom *a;
    taddr pc;
    size_t size;
  };
  // A datadef's bits are rounded up to whole bytes, so 12 bits take 2 bytes and 1 bit takes 1. A
  // roffs atom fills up to org plus offset, here 0x10 + 0x20 = 0x30: from 0x14 that is 0x1c bytes.
  // At or beyond the target it is 0, not a negative size.
  const Case cases[] = {
      {make_label_atom(import_symbol("l")), 0, 0},
      {make_data_atom(db, 1), 0, 5},
      {make_inst_atom(deleted), 0, 0},
      {make_space_atom(num_leaf(3), 2, nullptr), 0, 6},
      {make_space_atom(num_leaf(0), 1, nullptr), 0, 0},
      {make_datadef_atom(1, nullptr), 0, 1},
      {make_datadef_atom(8, nullptr), 0, 1},
      {make_datadef_atom(12, nullptr), 0, 2},
      {make_datadef_atom(64, nullptr), 0, 8},
      {make_line_atom(3), 0, 0},
      {make_reserved_atom(3), 0, 0},
      {make_text_atom("t"), 0, 0},
      {make_expr_atom(num_leaf(1), PRINT_HEX, 8), 0, 0},
      // offset 0x20 from the org 0x10: up to 0x30
      {make_roffs_atom(num_leaf(0x20)), 0x14, 0x1c},
      {make_roffs_atom(num_leaf(0x20)), 0x30, 0},
      {make_roffs_atom(num_leaf(0x20)), 0x40, 0},
      {make_rorg_atom(0x100), 0, 0},
      {make_rorg_end_atom(), 0, 0},
      {make_assert_atom(nullptr, "x", nullptr), 0, 0},
      {make_nlist_atom("n", 1, 2, 3, nullptr), 0, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(size_of_atom(c.a, s, c.pc), c.size) << "type " << c.a->type;
  EXPECT_EQ(error_count, 0);
}

TEST_F(Atoms, InternalErrors) {
  section *s = create_section(".text", "acrx", 1);
  // Value initialization gives type 0, which is no valid atom type. 15 is checked below as another
  // value outside the known types.
  atom bad{};
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program and
  // leaves no changed state here. The expected text contains the number that the core passes to
  // its internal error.
  EXPECT_EXIT(size_of_atom(&bad, s, 0), ExitedWithCode(1), "internal error 0 in line 275 of atom");
  bad.type = atom_type(15);
  EXPECT_EXIT(size_of_atom(&bad, s, 0), ExitedWithCode(1), "internal error 0 in line 275 of atom");
  EXPECT_EXIT(dump_atom(stdout, make_reserved_atom(1)), ExitedWithCode(1),
              "internal error 0 in line 366 of atom");
  EXPECT_EXIT(dump_atom(stdout, &bad), ExitedWithCode(1), "internal error 0 in line 366 of atom");
  EXPECT_EXIT(make_space_atom(num_leaf(1), 0, nullptr), ExitedWithCode(1),
              "internal error 0 in line 553 of atom");
  struct Bad {
    bool null_tree;
    int format;
    int bits;
  };
  // Each entry breaks one condition of make_expr_atom: a missing tree, a width outside 1 to 64
  // bits, or a format outside 0 to 4.
  for (const Bad &b : {Bad{true, 0, 8}, Bad{false, 0, 0}, Bad{false, 0, 65}, Bad{false, 5, 8},
                       Bad{false, -1, 8}})
    EXPECT_EXIT(make_expr_atom(b.null_tree ? nullptr : num_leaf(1), b.format, b.bits),
                ExitedWithCode(1), "internal error 0 in line 604 of atom");
  atom *e = make_expr_atom(num_leaf(1), PRINT_HEX, 8);
  // The maker refuses a bad format, so it is written into a valid atom afterwards to reach the
  // check in the dump.
  e->content.exprb->format = print_format(7);
  EXPECT_EXIT(dump_expr_value(e->content.exprb, s, 0), ExitedWithCode(1),
              "internal error 0 in line 409 of atom");
}

// Spaces

TEST_F(Atoms, SpaceCountDuringAndAfterResolve) {
  section *s = create_section(".text", "acrx", 1);
  symbol *ext = import_symbol("undefined_count");
  atom *a = make_space_atom(sym_leaf(ext), 2, nullptr);
  // An import computes as 0 while the passes run.
  EXPECT_EQ(size_of_atom(a, s, 0), 0u);
  EXPECT_EQ(error_count, 0);
  // The stored count is set by hand to a value the expression cannot give. That shows what the
  // final pass does with it: 7 elements of 2 bytes make 14, so the error did not overwrite the
  // count.
  a->content.space->count = 7;
  size_t size = 0;
  std::string err = final_size(a, s, 0, &size);
  EXPECT_TRUE(contains(err, "error 31: expression must be constant")) << err;
  EXPECT_EQ(size, 14u);  // the count keeps its old value
}

// A negative count is an error, never a request for most of the address space;
// where taddr is as wide as the 16-bit address space it reads as unsigned.
TEST_F(Atoms, NegativeSpaceCount) {
  // True when the host type is exactly as wide as a target address and below 8 bytes. A negative
  // count then cannot be told from a large one: with 2 bytes, -4 is 0xfffc, or 65532 elements.
  const bool narrow = sizeof(taddr) == size_t(bytes_per_taddr) && sizeof(taddr) < 8;
  section *s = create_section(".text", "acrx", 1);
  atom *a = make_space_atom(num_leaf(-4), 1, nullptr);
  size_t unsigned_count = size_t(taddr_unsigned(taddr(-4)));
  EXPECT_EQ(size_of_atom(a, s, 0), narrow ? unsigned_count : 0u);
  EXPECT_EQ(error_count, 0);  // may be transient while labels move
  // Starts at 1 so that the expected 0 can only come from the call.
  size_t size = 1;
  std::string err = final_size(a, s, 0, &size);
  if (narrow) {
    EXPECT_EQ(size, unsigned_count);
    EXPECT_EQ(err, "");
    return;
  }
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(a->content.space->count, 0u);
  EXPECT_EQ(error_count, 1);
  EXPECT_TRUE(contains(err, "error 46: address space overflow")) << err;
  // Sized again after the final pass (listing, -debug dump): reported once.
  EXPECT_EQ(final_size(a, s, 0, &size), "");
  EXPECT_EQ(error_count, 1);
}

TEST_F(Atoms, SpaceSizeBeyondSizeType) {
  if (sizeof(taddr) < sizeof(size_t)) GTEST_SKIP() << "count times element size always fits";
  section *s = create_section(".text", "acrx", 1);
  // The count is 2 to the power of the type's width minus 3. Times the element size 8, this is 2
  // to the full width: for an 8-byte type 2^61 * 8 = 2^64, one more than size_t can hold.
  atom *a = make_space_atom(num_leaf(taddr(taddr_unsigned(1) << (8 * sizeof(taddr) - 3))), 8,
                            nullptr);
  size_t size = 1;
  std::string err = final_size(a, s, 0, &size);
  // The overflow gives size 0 together with the error, not a product that wrapped around.
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(contains(err, "error 46: address space overflow")) << err;
}

TEST_F(Atoms, SpaceFillWithLabelMakesOneRelocationPerElement) {
  section *data = create_section(".data", "adrw", 1);
  section *text = create_section(".text", "acrx", 1);
  // Gives the label the offset 0x12 in its section, a value that can be recognized in the addend
  // and in the fill bytes.
  text->pc = 0x12;
  symbol *target = set_label_symbol(text, "target");
  atom *a = make_space_atom(num_leaf(3), 2, sym_leaf(target));
  append_atom(data, a);
  EXPECT_EQ(a->content.space->relocs, nullptr);  // not before the final pass
  // The final size is asked for twice, because listings and dumps may size an atom again. The
  // second round must not add a second set of relocations.
  for (int round = 0; round < 2; round++) {
    size_t size = 0;
    std::string err = final_size(a, data, 0, &size);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(err, "");
  }
  std::vector<size_t> offsets;
  for (reloc_node *n = a->content.space->relocs; n; n = n->next) {
    EXPECT_EQ(n->type, RELOC_ABS);
    EXPECT_EQ(n->reloc->symbol, target);
    EXPECT_EQ(n->reloc->addend, 0x12);
    EXPECT_EQ(n->reloc->bit_offset, 0u);
    EXPECT_EQ(n->reloc->bit_size, 16u);
    // The list has the newest relocation first. Inserting at the front turns it round, so three
    // elements of 2 bytes appear as 0, 2, 4.
    offsets.insert(offsets.begin(), n->reloc->byte_offset);
  }
  EXPECT_EQ(offsets, (std::vector<size_t>{0, 2, 4}));  // made once, newest first
  // The fill also holds the label's value, although relocations exist for it. Its byte order is
  // that of the target.
  const uint8_t *fill = a->content.space->fill;
  EXPECT_EQ(RUVO_BIG_ENDIAN ? fill[1] : fill[0], 0x12);
  EXPECT_EQ(RUVO_BIG_ENDIAN ? fill[0] : fill[1], 0x00);
  // Making the relocation marks the symbol with REF.
  EXPECT_TRUE(target->flags & REF);
}

TEST_F(Atoms, SpaceFillCases) {
  section *data = create_section(".data", "adrw", 1);
  section *text = create_section(".text", "acrx", 1);
  section *org = open_org_section(0x40);
  symbol *l1 = set_label_symbol(text, "l1");
  symbol *l2 = set_label_symbol(text, "l2");
  symbol *absl = set_label_symbol(org, "absl");
  symbol *ext = import_symbol("ext");
  struct Case {
    const char *name;
    expr *fill;
    int pic;
    int relocs;
    const char *message;  // null: no message
    uint8_t low_byte;
  };
  // A label in an org section has a fixed address, so its 0x40 is a plain constant. An import
  // needs one relocation for each of the two elements. A difference with the current pc, or a sum
  // of two labels, cannot be expressed as the kind of relocation a fill allows. With pic_mode set
  // the relocations are still made, but each is reported.
  const Case cases[] = {
      {"constant", num_leaf(0x5a), 0, 0, nullptr, 0x5a},
      {"absolute label", sym_leaf(absl), 0, 0, nullptr, 0x40},
      {"import", sym_leaf(ext), 0, 2, nullptr, 0},
      {"pc-relative", new_expr_node(EXPR_SUB, sym_leaf(ext), pc_symbol_node()), 0, 0,
       "error 39: illegal relocation", 0},
      {"two labels", new_expr_node(EXPR_ADD, sym_leaf(l1), sym_leaf(l2)), 0, 0,
       "error 39: illegal relocation", 0},
      {"-pic", sym_leaf(ext), 1, 2, "error 35: relocation not allowed", 0},
  };
  for (const Case &c : cases) {
    atom *a = make_space_atom(num_leaf(2), 1, c.fill);
    // Appending sizes the atom in an ordinary pass. That is why pic_mode and the error count are
    // set after it and cover just the final pass.
    append_atom(data, a);
    pic_mode = c.pic;
    error_count = 0;
    size_t size = 0;
    std::string err = final_size(a, data, data->pc, &size);
    pic_mode = 0;
    EXPECT_EQ(size, 2u) << c.name;
    int n = 0;
    for (reloc_node *r = a->content.space->relocs; r; r = r->next) n++;
    EXPECT_EQ(n, c.relocs) << c.name;
    if (c.message) {
      EXPECT_TRUE(contains(err, c.message)) << c.name << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.name;
    }
    if (c.pic) {
      EXPECT_EQ(error_count, 2) << c.name;  // once per relocation
    }
    EXPECT_EQ(a->content.space->fill[0], c.low_byte) << c.name;
    // Sizing again after the final pass must stay silent, also for cases that failed the first
    // time, or one mistake would be reported several times.
    int errors = error_count;
    EXPECT_EQ(final_size(a, data, data->pc, &size), "") << c.name << ": reported once";
    EXPECT_EQ(error_count, errors) << c.name;
  }
}

TEST_F(Atoms, SpaceFillWiderThanAddressOrEmpty) {
  section *data = create_section(".data", "adrw", 1);
  symbol *ext = import_symbol("ext");
  // A zero count makes no relocation.
  atom *empty = make_space_atom(num_leaf(0), 2, sym_leaf(ext));
  size_t size = 1;
  EXPECT_EQ(final_size(empty, data, 0, &size), "");
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(empty->content.space->relocs, nullptr);
  if (sizeof(taddr) >= 8) GTEST_SKIP() << "no fill element is wider than taddr here";
  // An element of 8 bytes is wider than taddr, and a fill of this width takes no label. The value
  // is reported as not constant and no relocation is made, but the space keeps its 8 bytes, so
  // later addresses do not shift.
  atom *wide = make_space_atom(num_leaf(1), 8, sym_leaf(ext));
  std::string err = final_size(wide, data, 0, &size);
  EXPECT_TRUE(contains(err, "error 31: expression must be constant")) << err;
  EXPECT_EQ(wide->content.space->relocs, nullptr);
  EXPECT_EQ(size, 8u);
}

// Makers, copies and appenders

TEST_F(Atoms, MakerDefaults) {
  atom *t = make_text_atom(nullptr);
  // A null text becomes a single line end, so the content is not a null pointer.
  EXPECT_STREQ(t->content.text, "\n");
  EXPECT_EQ(atom_align(t), 1);
  EXPECT_EQ(t->next, nullptr);
  space_block *sb = make_space_atom(num_leaf(1), 4, nullptr)->content.space;
  // The maker does not evaluate the expression. The count stays 0 until the atom is sized, even
  // for the constant 1.
  EXPECT_EQ(sb->count, 0u);
  EXPECT_EQ(sb->element_size, 4u);
  EXPECT_EQ(sb->relocs, nullptr);
  EXPECT_EQ(sb->max_padding, 0);
  EXPECT_EQ(sb->flags, 0u);
  EXPECT_EQ(sb->fill_expr, nullptr);
  for (uint8_t b : sb->fill) EXPECT_EQ(b, 0);
  // The maker reads this global when it creates the atom, so it can be set back right after the
  // call.
  instruction_alignment = 4;
  atom *inst = make_inst_atom(nullptr);
  instruction_alignment = 1;
  EXPECT_EQ(atom_align(inst), 4);
  data_block *db = new_data_block();
  EXPECT_EQ(db->size, 0u);
  EXPECT_EQ(db->data, nullptr);
  EXPECT_EQ(db->relocs, nullptr);
  EXPECT_EQ(atom_align(make_data_atom(db, 16)), 16);
  atom *as = make_assert_atom(nullptr, "x > 1", nullptr);
  EXPECT_STREQ(as->content.assertion->expr_text, "x > 1");
  EXPECT_EQ(as->content.assertion->message, nullptr);
}

TEST_F(Atoms, CopyAtom) {
  section *s = create_section(".text", "acrx", 1);
  instruction *ip = static_cast<instruction *>(alloc_zeroed(sizeof(instruction)));
  // Marked as deleted, the instruction has size 0 when it is appended, so the test does not depend
  // on the instructions of a backend.
  ip->code = -1;
  ip->operands[0] = reinterpret_cast<operand *>(alloc_zeroed(64));
  atom *inst = make_inst_atom(ip);
  append_atom(s, inst);
  atom *def = make_datadef_atom(16, nullptr);
  append_atom(s, def);
  atom *data = append_value_atom(s, 2, 2, 7);

  atom *ci = copy_atom(inst);
  // The instruction and the datadef get their own copy, so changing one atom's does not affect the
  // other. The operands of the instruction and the data block below remain shared, and a change to
  // them shows in both atoms.
  EXPECT_NE(ci->content.inst, ip);
  EXPECT_EQ(ci->content.inst->code, -1);
  EXPECT_EQ(ci->content.inst->operands[0], ip->operands[0]);  // operands stay shared
  EXPECT_EQ(ci->next, nullptr);
  atom *cd = copy_atom(def);
  EXPECT_NE(cd->content.datadef, def->content.datadef);
  EXPECT_EQ(cd->content.datadef->bits, 16u);
  atom *cv = copy_atom(data);
  EXPECT_EQ(cv->content.data, data->content.data);
  EXPECT_EQ(atom_align(cv), 2);
  // The copy keeps the alignment and last size of the original, but is not linked into any list.
  EXPECT_EQ(cv->last_size, 2u);
  EXPECT_EQ(cv->source, nullptr);
  EXPECT_EQ(cv->line, 0);
  EXPECT_EQ(cv->listing, nullptr);
}

TEST_F(Atoms, ValueAndBytesAppenders) {
  struct Case {
    size_t n;
    taddr value;
    std::vector<uint8_t> little;
  };
  // Expected bytes are given for little endian and reversed for a big-endian target. The value is
  // cut to its low bytes, so 0x1234 in one byte is 0x34. A wider atom is filled with the sign,
  // which gives -2 in 4 bytes three bytes of 0xff.
  const Case cases[] = {
      {2, 0x1234, {0x34, 0x12}},
      {1, 0x1234, {0x34}},
      {0, 0x1234, {}},
      {4, -2, {0xfe, 0xff, 0xff, 0xff}},
  };
  for (const Case &c : cases) {
    section_list = section_list_tail = active_section = nullptr;
    section *s = create_section(".data", "adrw", 1);
    atom *a = append_value_atom(s, c.n, 1, c.value);
    EXPECT_EQ(a->type, ATOM_DATA);
    EXPECT_EQ(a->content.data->size, c.n);
    if (c.n == 0) {
      // Even at size 0 there is a buffer with one byte written, so the pointer may be followed.
      // The size keeps that byte out of the output.
      EXPECT_EQ(a->content.data->data[0], 0x34);  // stored all the same
    }
    std::vector<uint8_t> expected = c.little;
    if (RUVO_BIG_ENDIAN) expected.assign(c.little.rbegin(), c.little.rend());
    EXPECT_EQ(bytes_of(s), expected) << c.n;
    EXPECT_EQ(s->pc, taddr(c.n));
  }
  section *s = create_section(".bytes", "adrw", 1);
  const uint8_t raw[] = {1, 2, 3};
  atom *a = append_bytes_atom(s, raw, 3);
  EXPECT_EQ(atom_align(a), 1);
  // The bytes are copied into a buffer of the atom's own, so the caller's array may end before the
  // atom does.
  EXPECT_NE(a->content.data->data, raw);
  EXPECT_EQ(bytes_of(s), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(Atoms, Leb128) {
  struct U {
    uint64_t value;
    std::vector<uint8_t> bytes;
  };
  // Each byte carries 7 bits, lowest first, with 0x80 set on all but the last. 624485 is 0x98765:
  // its groups are 0x65, 0x0e and 0x26, stored as e5 8e 26. The largest 64-bit value takes nine
  // full groups and one more byte for its top bit.
  const U unsigned_cases[] = {
      {0, {0x00}},
      {127, {0x7f}},
      {128, {0x80, 0x01}},
      {624485, {0xe5, 0x8e, 0x26}},
      {~uint64_t(0), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}},
  };
  for (const U &c : unsigned_cases) {
    section_list = section_list_tail = active_section = nullptr;
    section *s = create_section(".debug", "", 1);
    atom *last = append_uleb128_atom(s, c.value);
    EXPECT_EQ(last, s->last);
    EXPECT_EQ(bytes_of(s), c.bytes) << c.value;
    // Every byte is an atom of its own, and the appender returns the last one.
    for (atom *a = s->first; a; a = a->next) EXPECT_EQ(a->content.data->size, 1u);
  }
  struct S {
    int64_t value;
    std::vector<uint8_t> bytes;
  };
  // Bit 6 of the last byte is the sign. 64 would end in a byte with that bit set and read as
  // negative, so it needs a further 0x00. -64 fits in 0x40 alone, while -65 needs a second byte
  // 0x7f to carry the sign.
  const S signed_cases[] = {
      {0, {0x00}},
      {63, {0x3f}},
      {64, {0xc0, 0x00}},
      {-1, {0x7f}},
      {-64, {0x40}},
      {-65, {0xbf, 0x7f}},
      {-123456, {0xc0, 0xbb, 0x78}},
      {INT64_MIN, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7f}},
  };
  for (const S &c : signed_cases) {
    section_list = section_list_tail = active_section = nullptr;
    section *s = create_section(".debug", "", 1);
    append_sleb128_atom(s, c.value);
    EXPECT_EQ(bytes_of(s), c.bytes) << c.value;
  }
}

// Dumps

TEST_F(Atoms, DumpAtomKinds) {
  section *s = create_section(".text", "acrx", 1);
  symbol *ext = import_symbol("ext");
  atom *space4 = make_space_atom(num_leaf(4), 1, nullptr);
  atom *space2 = make_space_atom(num_leaf(2), 2, nullptr);
  space2->content.space->fill[0] = 0x12;
  space2->content.space->fill[1] = 0x34;
  // The dump prints the stored count, which sizing fills in. Without these two calls both spaces
  // would show a length of 0.
  size_of_atom(space4, s, 0);
  size_of_atom(space2, s, 0);
  atom *data = append_value_atom(s, 2, 1, 0x0102);
  add_reloc(&data->content.data->relocs, ext, 0, RELOC_ABS, 0, 16, 0);
  instruction *ip = static_cast<instruction *>(alloc_zeroed(sizeof(instruction)));
  ip->code = -1;
  std::string pointers;
  for (int i = 0; i < MAX_OPERANDS; i++) {
    char p[32];
    // The text for a null pointer depends on the C library, so the expected string is made with
    // the same %p conversion instead of being written out.
    snprintf(p, sizeof p, "%p ", static_cast<void *>(nullptr));
    pointers += p;
  }
  const char *saved_input = input_name;
  // The dump of a line atom shows the name of the input, so it needs a known value here. It is
  // restored at the end of the test.
  input_name = const_cast<char *>("in.s");
  std::string data_bytes = RUVO_BIG_ENDIAN ? "01 02 " : "02 01 ";
  char reloc_text[64];
  // The relocation prints its byte offset, bit range, mask and addend. 16 bits from bit 0 read as
  // 0-15, and the mask is taken from addr_mask because it depends on the target's address width.
  snprintf(reloc_text, sizeof reloc_text, "rabs(0,0-15,0x%llx,0x0,",
           static_cast<unsigned long long>(addr_mask));
  struct Case {
    atom *a;
    std::string text;
  };
  const Case cases[] = {
      {make_label_atom(ext), "symbol: " + symbol_dump(ext)},
      {data, "data(2): " + data_bytes + reloc_text + symbol_dump(ext) + ") "},
      {make_inst_atom(ip), "inst -1(deleted) " + pointers},
      {space4, "space(4,fill=00)"},
      {space2, "space(4,fill=12 34)"},
      {make_datadef_atom(16, nullptr), "datadef(16 bits)"},
      {make_line_atom(12), "line: 12 of in.s"},
      {make_text_atom("hi"), "text: \"hi\""},
      {make_expr_atom(num_leaf(1), PRINT_HEX, 8),
       "expr: " + printed([](FILE *f) { dump_expr(f, num_leaf(1)); })},
      {make_roffs_atom(num_leaf(2)),
       "roffs: offset " + printed([](FILE *f) { dump_expr(f, num_leaf(2)); })},
      {make_rorg_atom(0x1234), "rorg: relocate to 0x1234"},
      {make_rorg_end_atom(), "rorg end"},
      {make_assert_atom(nullptr, "x>1", "oops"), "assert: x>1 (message: oops)\n"},
      {make_assert_atom(nullptr, "x", nullptr), "assert: x (message: )\n"},
      {make_nlist_atom(nullptr, 1, 2, 3, nullptr), "nlist: <NULL> (type 1, other 2, desc 3) with value NULL"},
      {make_nlist_atom("n", 4, 0, 0, num_leaf(5)),
       "nlist: n (type 4, other 0, desc 0) with value " +
           printed([](FILE *f) { dump_expr(f, num_leaf(5)); })},
  };
  for (const Case &c : cases) EXPECT_EQ(atom_dump(c.a), c.text) << "type " << c.a->type;
  input_name = const_cast<char *>(saved_input);
}

TEST_F(Atoms, DumpExprValue) {
  section *s = create_section(".text", "acrx", 1);
  struct Case {
    taddr value;
    int format;
    int bits;
    const char *text;
  };
  // The value is first cut to the given bits: 0x1ff in 8 bits is FF, and 0x80 read as signed is
  // -128. Binary keeps leading zeros. ASCII takes bytes from the top and shows an unprintable one
  // as a dot. 12 bits count as two bytes, so 0x41 gives ".A".
  const Case cases[] = {
      {0x1ff, PRINT_HEX, 8, "FF"},
      {-1, PRINT_HEX, 64, "FFFFFFFFFFFFFFFF"},
      {-1, PRINT_SIGNED, 8, "-1"},
      {0x80, PRINT_SIGNED, 8, "-128"},
      {0x7f, PRINT_SIGNED, 8, "127"},
      {-1, PRINT_SIGNED, 64, "-1"},
      {-1, PRINT_UNSIGNED, 16, "65535"},
      {5, PRINT_BINARY, 4, "0101"},
      {0x4142, PRINT_ASCII, 16, "AB"},
      {0x0a41, PRINT_ASCII, 16, ".A"},
      {0x41, PRINT_ASCII, 12, ".A"},
  };
  for (const Case &c : cases) {
    atom *a = make_expr_atom(num_leaf(c.value), c.format, c.bits);
    // dump_expr_value takes no stream and writes to stdout, so the output has to be captured
    // instead of going through printed.
    testing::internal::CaptureStdout();
    dump_expr_value(a->content.exprb, s, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text) << c.format << "/" << c.bits;
  }
}

// make_instruction

TEST_F(Atoms, UnknownMnemonic) {
  // The hash is filled once and serves the whole process, so each test that needs it fills it only
  // if no earlier one did.
  if (!mnemonic_hash) fill_mnemonic_hash();
  char name[] = "frobnicate";
  testing::internal::CaptureStderr();
  // The name is passed with a length of 4 and not ended there, so the lookup and the message must
  // both use just "frob". With no operands the two arrays may be null.
  EXPECT_EQ(make_instruction(name, 4, 0, nullptr, nullptr), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 2: unknown mnemonic <frob>")) << err;
  EXPECT_EQ(error_count, 1);
}

// Counts the used slots up to the first zero one, or up to MAX_OPERANDS if all are used.
int slot_count(unsigned idx) {
  int n = 0;
  while (n < MAX_OPERANDS && mnemonic_table[idx].operand_type[n]) n++;
  return n;
}

// Tells whether the row exists for the selected processor. Backends without such a choice offer
// every row.
bool row_usable(unsigned idx) {
#if HAVE_MNEMONIC_AVAILABLE
  return mnemonic_available(int(idx)) != 0;
#else
  (void)idx;
  return true;
#endif
}

// The first row of the first name whose rows all have (or all lack) slots.
int first_name_where(bool with_slots) {
  // Goes through the table name by name: j runs over the adjacent rows of one name, then i jumps
  // to the next. This relies on rows of a name being neighbours. A single row that is unavailable
  // or has the wrong kind of slots rules out the whole name.
  for (unsigned i = 0; i < mnemonic_count;) {
    unsigned j = i;
    bool all = true;
    while (j < mnemonic_count && !strcmp(mnemonic_table[j].name, mnemonic_table[i].name)) {
      all = all && (slot_count(j) > 0) == with_slots && row_usable(j);
      j++;
    }
    // An entry with an empty name is no mnemonic and is passed over.
    if (all && mnemonic_table[i].name[0]) return int(i);
    i = j;
  }
  return -1;
}

TEST_F(Atoms, MakeInstructionMatchesSlotCounts) {
  if (!mnemonic_hash) fill_mnemonic_hash();
  // All rows of the name must be alike. If a name had rows both with and without slots, one of
  // them could match the operand count that is meant to fail below.
  int bare = first_name_where(false);
  int with_slots = first_name_where(true);
  if (bare < 0 || with_slots < 0) GTEST_SKIP() << "the backend's table is not there yet";

  // Found in upper case: mnemonics ignore case.
  std::string upper = mnemonic_table[bare].name;
  // toupper is defined for values of unsigned char and EOF, so a char that may be negative has to
  // be converted first.
  for (char &ch : upper) ch = char(toupper(static_cast<unsigned char>(ch)));
  upper += " rest";  // only the given length counts
  instruction *ip = make_instruction(upper.data(), int(strlen(mnemonic_table[bare].name)), 0,
                                     nullptr, nullptr);
  ASSERT_NE(ip, nullptr);
  // The code of an instruction is the index of its row in the table, which leads back to its name
  // and opcode.
  EXPECT_EQ(ip->code, bare);
  for (operand *op : ip->operands) EXPECT_EQ(op, nullptr);
  EXPECT_EQ(error_count, 0);

  // An operand never matches a row without slots; no operand never a row with them.
  char text[] = "1";
  char *ops[] = {text};
  int lens[] = {1};
  struct Case {
    int row;
    int n;
  };
  // Both names exist, so the failure must be reported as illegal operand types and not as an
  // unknown mnemonic. The count is reset to show exactly one error for each call.
  for (const Case &c : {Case{bare, 1}, Case{with_slots, 0}}) {
    error_count = 0;
    std::string name = mnemonic_table[c.row].name;
    testing::internal::CaptureStderr();
    EXPECT_EQ(make_instruction(name.data(), int(name.size()), c.n, ops, lens), nullptr) << name;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(err, "error 1: illegal operand types")) << name << ": " << err;
    EXPECT_EQ(error_count, 1);
  }
}

}  // namespace
