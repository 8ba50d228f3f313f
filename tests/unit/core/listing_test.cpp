// The listing file from hand-made records (heading lines, byte rows, the
// address of a line's later atoms, tables, error summary, write failures)
// and the dependency list in both forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "listing.h"
#include "reloc.h"
#include "ruvo.h"
#include "symbol.h"

namespace {

using testing::ExitedWithCode;

// A file that cannot be opened reads as an empty string, so the failure shows in the caller's
// comparison.
std::string read_file(const std::string &name) {
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs print on an in-memory stream and returns what it wrote. buf and len are settled by the
// fclose, so the string is made after it; the block comes from the C library and goes back through
// free.
template <class F>
std::string printed(F &&print) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream(&buf, &len);
  print(f);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

// Appends an atom of n bytes that count up from first, so a listed byte shows its place in the
// atom: 41 bytes from 0 end with 0x28. The count wraps at 256.
atom *data_atom(section *sec, size_t n, uint8_t first, taddr align) {
  data_block *db = new_data_block();
  db->size = n;
  db->data = static_cast<uint8_t *>(alloc_mem(n));
  for (size_t i = 0; i < n; i++) db->data[i] = uint8_t(first + i);
  atom *a = make_data_atom(db, align);
  append_atom(sec, a);
  return a;
}

// Resets the global state the listing and dependency code works on, so that each test starts
// without sections, symbols, records or errors. Titles are not reset.
class Listing : public ::testing::Test {
 protected:
  // Also called directly by a test that needs a clean state between its table rows.
  void SetUp() override {
    section_list = section_list_tail = active_section = nullptr;
    setup_symbol_tables();
    symbol_list = nullptr;
    current_source = nullptr;
    current_listing = nullptr;
    free_listing_records();
    dependency_list = dependency_tail = nullptr;
    listing_on = 0;
    listing_wanted = 0;
    error_count = warning_count = 0;
    error_limit = 0;
    dependency_mode = 0;
    output_name = nullptr;
  }
  // Removes the test's file and clears the settings and the error count, so that they do not reach
  // code that runs after the test.
  void TearDown() override {
    std::remove(path.c_str());
    dependency_mode = 0;
    output_name = nullptr;
    error_count = 0;
  }

  listing *record(source *src, int line, const char *text) {
    return append_listing_record(src, line, text, strlen(text), false);
  }

  // The atoms appended next belong to the record.
  void attach(listing *l) {
    listing_on = 1;
    current_listing = l;
  }

  // Test programs of the four builds (and other checkouts) run side by
  // side: each test gets a file of its own.
  std::string path = unique_path();
  // mkstemp fills in the X characters in place and creates the file, which reserves the name. The
  // descriptor is closed because emit_listing opens the file by name.
  static std::string unique_path() {
    std::string templ = testing::TempDir() + "ruvo_listing_test_XXXXXX";
    int fd = mkstemp(templ.data());
    if (fd >= 0) close(fd);
    return templ;
  }
};

TEST_F(Listing, Switch) {
  // Each row is wanted, argument, result. The listing is on only if both are nonzero, and 5 is
  // turned into 1.
  const int cases[][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 5, 1}};
  for (const auto &c : cases) {
    listing_wanted = c[0];
    listing_switch(c[1]);
    EXPECT_EQ(listing_on, c[2]) << c[0] << " " << c[1];
  }
}

TEST_F(Listing, TitlesAreCopiedWithTheirLine) {
  source src{};
  src.line = 12;
  current_source = &src;
  // Titles from earlier tests may still be there, so the count and the index are relative to this.
  int before = listing_title_count;
  // The length cuts the text to Title; the 40 titles that follow check that the first one stays
  // intact as the list grows.
  listing_set_title("Title here", 5);
  for (int i = 0; i < 40; i++) listing_set_title("x", 1);
  // src is local to the test, so the global must not go on pointing at it.
  current_source = nullptr;
  EXPECT_EQ(listing_title_count, before + 41);
  EXPECT_STREQ(listing_titles[before], "Title");
  EXPECT_EQ(listing_title_lines[before], 12);
}

TEST_F(Listing, File) {
  source main{}, expansion{}, other{};
  main.name = const_cast<char *>("main.s");
  main.id = 0;
  expansion.name = const_cast<char *>("mac");
  expansion.id = 2;
  // Shares id 2 with expansion, whose record comes first. The table of sources therefore names F02
  // as mac and this name does not appear.
  other.name = const_cast<char *>("never first");
  other.id = 2;
  section *text = create_section(".text", "acrx", 1);
  section *data = create_section("data", "adrw", 1);

  // 41 bytes and 2 more at the next multiple of 4, all from one line.
  data_atom(text, 16, 0xF0, 1);  // an earlier line's, not listed
  listing *l1 = record(&main, 3, "\t.byte 0,1,2");
  attach(l1);
  atom *first = data_atom(text, 41, 0, 1);
  // The 41 bytes from 0x10 end at 0x39, and alignment to 4 moves this atom to 0x3C, the address
  // expected in the last row of the line.
  data_atom(text, 2, 0xAA, 4);
  // The final pass's view: the line's first atom and its address.
  set_listing_atom(l1, first);
  set_listing_place(l1, text, 0x10);
  listing *l2 = record(&main, 4, "# a comment");
  // Shown as E1002 in the heading of its line.
  l2->error = 1002;
  listing *l3 = record(&expansion, 1, "\t.long sym");
  attach(l3);
  atom *rel = data_atom(data, 4, 1, 1);
  // The relocation is what puts [R] after the bytes.
  add_reloc(&rel->content.data->relocs, make_temp_label(data), 0, RELOC_ABS, 0, 32, 0);
  set_listing_place(l3, data, 0);
  // Long enough to show that the source text is not cut.
  std::string full(120, 'x');
  listing *l4 = record(&other, 9, full.c_str());
  listing_on = 0;
  current_listing = nullptr;
  // Emptied so that nothing is expected under the Symbols heading.
  symbol_list = nullptr;

  emit_listing(path.c_str());
  std::string row = "\n               ";
  std::string expect =
      "F00:0003       \t.byte 0,1,2" + row + "S01:00000010:  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F" +
      row + "S01:00000020:  10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F" + row +
      "S01:0000003C:  AA AB\n"
      "F00:0004 E1002 # a comment\n"
      "F02:0001       \t.long sym" + row + "S02:00000000:  01 02 03 04 [R]\n"
      "F02:0009       " + full + "\n"
      "\n\nSections:\nS01  .text\nS02  data\n"
      "\n\nSources:\nF00  main.s\nF02  mac\n"
      "\n\nSymbols:\n"
      "\nThere have been no errors.\n";
  EXPECT_EQ(read_file(path), expect);
  // Writing the listing also uses up the records: the walk finds none and the atom's link is
  // cleared, so l1 to l4 are no longer valid here.
  listing_walk walk;
  EXPECT_EQ(first_listing_record(&walk), nullptr);
  EXPECT_EQ(listing_tail, nullptr);
  EXPECT_EQ(current_listing, nullptr);
  EXPECT_EQ(first->listing, nullptr);
  (void)l4;
}

// A record keeps only the parts its line needs, and grows while it is the
// last one made: a copied text moves behind the new parts. A later piece of
// a run finds its atom and address through the run's first line.
TEST_F(Listing, RecordsGrowWithTheirLine) {
  source main{};
  main.name = const_cast<char *>("main.s");
  section *text = create_section(".text", "acrx", 1);
  listing *bare = record(&main, 1, "label:");
  listing *head = record(&main, 2, "\tnop 1");
  atom *run = data_atom(text, 5, 0x10, 1);
  set_listing_atom(head, run);
  // The text is fetched again after the record has grown, since a pointer taken earlier could be
  // stale.
  EXPECT_EQ(std::string(listing_text(head), head->txt_len), "\tnop 1");
  head->piece_unmarked = 1;
  // The head line owns the first 3 of the run's 5 bytes. The piece starts at offset 3 with an open
  // length and takes the remaining 2, listed at 0x40 + 3 = 0x43.
  head->run_len = 3;
  run->listing = head;
  set_listing_place(head, text, 0x40);
  listing *piece = record(&main, 3, "\tnop 2");
  set_listing_head(piece, head);
  piece->piece_unmarked = 1;
  piece->run_offset = 3;
  piece->run_len = listing_open_piece;
  EXPECT_EQ(listing_atom(piece), run);
  EXPECT_EQ(listing_atom(bare), nullptr);
  EXPECT_EQ(std::string(listing_text(piece), piece->txt_len), "\tnop 2");
  // A marked piece needs an address of its own.
  listing *marked = record(&main, 4, "\tjmp x");
  // The head is set first because listing_atom finds the run through it; the next call then stores
  // that atom in the record itself.
  set_listing_head(marked, head);
  set_listing_atom(marked, listing_atom(marked));
  EXPECT_EQ(listing_atom(marked), run);
  // Not marked as a piece, so this line lists the whole atom again, at its own address 0x48.
  set_listing_place(marked, text, 0x48);
  EXPECT_EQ(std::string(listing_text(marked), marked->txt_len), "\tjmp x");
  // A record made earlier cannot grow.
  EXPECT_EXIT(set_listing_atom(bare, run), ExitedWithCode(1), "internal error [0-9]+ in line [0-9]+ of listing");
  EXPECT_EXIT(set_listing_place(piece, text, 0), ExitedWithCode(1), "internal error [0-9]+ in line [0-9]+ of listing");
  listing_walk walk;
  std::vector<listing *> seen;
  // The walk returns the records in the order they were made.
  for (listing *r = first_listing_record(&walk); r; r = next_listing_record(&walk)) seen.push_back(r);
  EXPECT_EQ(seen, (std::vector<listing *>{bare, head, piece, marked}));

  symbol_list = nullptr;
  emit_listing(path.c_str());
  std::string row = "\n               ";
  std::string got = read_file(path);
  // The first blank line ends the source lines, so the tables after it are left out of the
  // comparison.
  EXPECT_EQ(got.substr(0, got.find("\n\n")),
            "F00:0001       label:\n"
            "F00:0002       \tnop 1" + row + "S01:00000040:  10 11 12\n"
            "F00:0003       \tnop 2" + row + "S01:00000043:  13 14\n"
            "F00:0004       \tjmp x" + row + "S01:00000048:  10 11 12 13 14");
}

TEST_F(Listing, ErrorSummaryAndSymbols) {
  source main{};
  main.name = const_cast<char *>("main.s");
  section *text = create_section(".text", "acrx", 1);
  set_label_symbol(text, "start");
  record(&main, 1, "start:");
  error_count = 3;
  emit_listing(path.c_str());
  std::string got = read_file(path);
  // The expected symbol line comes from dump_symbol itself, so this test checks that it is there
  // and where, not its format.
  std::string sym = printed([](FILE *f) { dump_symbol(f, symbol_list); });
  EXPECT_NE(got.find("\n\nSymbols:\n" + sym + "\n"), std::string::npos) << got;
  EXPECT_NE(got.find("\nThere have been 3 errors!\n"), std::string::npos) << got;
}

TEST_F(Listing, FileErrors) {
  EXPECT_EXIT(emit_listing("/nonexistent-dir/x.lst"), ExitedWithCode(1),
              "fatal error 14: could not open </nonexistent-dir/x.lst> for output");
  // This device can be opened but refuses writes for lack of space, which reaches the write error
  // and not the open error.
  EXPECT_EXIT(emit_listing("/dev/full"), ExitedWithCode(1), "fatal error 3003: write error");
}

TEST_F(Listing, RecordDependency) {
  record_dependency("ignored.s");  // no dependency mode
  EXPECT_EQ(dependency_list, nullptr);
  dependency_mode = DEPS_LIST;
  for (const char *n : {"./a.s", "a.s", ".\\b.s", "b.s", "inc/c.s", "./inc/c.s", ".x.s", "a.s"})
    record_dependency(n);
  std::string got = printed([](FILE *f) { write_dependencies(f); });
  EXPECT_EQ(got, "a.s\nb.s\ninc/c.s\n.x.s\n");
}

// One run of the dependency writer: a null output means that no output name was given, for which
// the make form uses a.out.
struct deps_case {
  int mode;
  const char *output;
  std::vector<const char *> names;
  const char *expect;
};

TEST_F(Listing, WriteDependencies) {
  const deps_case cases[] = {
      {DEPS_LIST, nullptr, {}, ""},
      {DEPS_MAKE, "out.o", {}, "\n"},
      {DEPS_LIST, "out.o", {"a.s", "dir/b c.i", "d$.i"}, "a.s\ndir/b c.i\nd$.i\n"},
      {DEPS_MAKE, "out.o", {"a.s", "dir/b.i"}, "out.o: a.s dir/b.i\n"},
      {DEPS_MAKE, nullptr, {"a.s"}, "a.out: a.s\n"},
      {DEPS_MAKE, "my out.o", {"a b.s", "t\tab.s"}, "my\\ out.o: a\\ b.s t\\\tab.s\n"},
      {DEPS_MAKE, "$o", {"x$y.s", "h#.i", "p%.i"}, "$$o: x$$y.s h\\#.i p%.i\n"},
      {DEPS_MAKE, "o", {"a\\ b.s", "c\\d.s"}, "o: a\\\\\\ b.s c\\d.s\n"},
  };
  for (const deps_case &c : cases) {
    // The fixture is set up once per test, not per row, so the previous row's names are cleared
    // here.
    SetUp();
    // Names are recorded in list mode and the row's mode is set afterwards, so that it affects
    // only the writing.
    dependency_mode = DEPS_LIST;
    for (const char *n : c.names) record_dependency(n);
    dependency_mode = c.mode;
    output_name = const_cast<char *>(c.output);
    std::string got = printed([](FILE *f) { write_dependencies(f); });
    EXPECT_EQ(got, c.expect) << c.mode << " " << (c.output ? c.output : "(none)");
  }
  // A mode that is neither of the two forms ends in an internal error.
  dependency_mode = 7;
  EXPECT_EXIT(printed([](FILE *f) { write_dependencies(f); }), ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of listing");
}

}  // namespace
