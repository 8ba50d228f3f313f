// Source files and the line reader: line ends, Ctrl-Z and NUL, line-buffer
// growth, files read once, include directories and their search order, the
// include depth limit, incbin ranges, listing records and keyword matching.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "ruvo.h"
#include "test_support.h"

namespace {

using ::testing::ExitedWithCode;

// Every line the reader returns until the end of all input.
std::vector<std::string> read_all() {
  std::vector<std::string> lines;
  while (char *l = next_line()) lines.emplace_back(l);
  return lines;
}

// A source over a copy of text, kept alive for the test.
source *source_over(const std::string &text) {
  static std::vector<std::string *> keep;
  keep.push_back(new std::string(text));
  std::string *t = keep.back();
  t->push_back('\0');
  source *s = create_source("test.s", nullptr, t->data(), int(text.size()));
  current_source = s;
  return s;
}

void write_file(const std::string &path, const std::string &bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// Each test runs in a fresh directory of its own, with no include directory
// and no current source; file names are unique per test since texts once
// read are kept for the whole run.
class Source : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/ruvo_source_XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    current_source = nullptr;
    current_listing = nullptr;
    listing_on = 0;
    include_dir_list = nullptr;
    input_dir = nullptr;
    ignore_mult_inc = 0;
    debug_mode = 0;
    last_message_source = nullptr;
    error_count = warning_count = 0;
    error_limit = 0;
    static const bool ready = setup_symbol_tables() && setup_parse();
    ASSERT_TRUE(ready);
  }
  void TearDown() override {
    current_source = nullptr;
    listing_on = 0;
    include_dir_list = nullptr;
    input_dir = nullptr;
    error_count = warning_count = 0;
    [[maybe_unused]] int rc = chdir(saved_cwd);
    std::string cmd = "rm -rf " + dir;
    rc = system(cmd.c_str());
  }
  std::string unique(const char *base) {
    static int n;
    return std::string(base) + std::to_string(++n) + ".s";
  }
  std::string dir;
  char saved_cwd[4096];
};

struct line_case {
  const char *name;
  std::string text;
  std::vector<std::string> lines;
};

TEST_F(Source, LineEndsCtrlZAndNul) {
  const line_case cases[] = {
      {"lf", "a\nb\n", {"a", "b"}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone cr", "a\rb\n", {"a", "b"}},
      {"cr late in the text", "a\nb\r\nc\n", {"a", "b", "c"}},
      {"lf cr is two ends", "a\n\rb\n", {"a", "", "b"}},
      {"no final line end", "a\nb", {"a", "b"}},
      {"empty lines", "\n\n", {"", ""}},
      {"ctrl-z ends the text", std::string("a\n\x1a" "b\nc\n"), {"a", ""}},
      {"ctrl-z mid line", std::string("ab\x1a" "cd\n"), {"ab"}},
      {"nul ends the pass", std::string("a\n\0b\n", 5), {"a"}},
      {"nul mid line", std::string("ab\0cd\n", 6), {"ab"}},
  };
  for (const line_case &c : cases) {
    source *s = source_over(c.text);
    EXPECT_EQ(read_all(), c.lines) << c.name;
    EXPECT_EQ(s->linebuf, nullptr) << c.name;  // freed at the end
  }
}

TEST_F(Source, LineNumbersAndLeadingNul) {
  source *s = source_over("one\ntwo\n");
  EXPECT_EQ(s->line, 0);
  char *l = next_line();
  EXPECT_STREQ(l, "one");
  EXPECT_EQ(l[-1], '\0');
  EXPECT_EQ(s->line, 1);
  EXPECT_STREQ(next_line(), "two");
  EXPECT_EQ(s->line, 2);
  EXPECT_EQ(next_line(), nullptr);
  EXPECT_EQ(next_line(), nullptr);  // stays at the end
}

// Texts with only LF line ends are copied a line at a time, others a byte at
// a time: both must grow the buffer in the same steps.
TEST_F(Source, LongLineDoublesTheBuffer) {
  std::string longline(600, 'x');
  for (const char *eol : {"\n", "\r\n"}) {
    // The allocation helpers mark blocks differently under -debug: the line
    // buffer is made, grown and freed in that mode alone.
    debug_mode = 1;
    source *s = source_over(longline + eol + "short" + eol);
    testing::internal::CaptureStdout();
    char *l = next_line();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(l), longline);
    EXPECT_EQ(s->bufsize, 1024u);
    EXPECT_EQ(out,
              "Doubled line buffer size to 512 bytes.\nDoubled line buffer size to 1024 bytes.\n");
    EXPECT_STREQ(next_line(), "short");
    EXPECT_EQ(next_line(), nullptr);
    debug_mode = 0;
  }
}

TEST_F(Source, ExactFitDoesNotGrow) {
  for (const char *eol : {"\n", "\r\n"}) {
    source *s = source_over(std::string(254, 'y') + eol);
    EXPECT_EQ(std::string(next_line()).size(), 254u);
    EXPECT_EQ(s->bufsize, 256u);
  }
}

TEST_F(Source, FilesAreReadOnceAndShared) {
  add_include_dir("");
  std::string name = unique("once");
  write_file(name, "first\nsecond");
  int count = source_text_count;
  source *a = include_file(name.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(source_text_count, count + 1);
  ASSERT_NE(a->srcfile, nullptr);
  EXPECT_EQ(a->srcfile->index, source_text_count);
  EXPECT_EQ(a->srcfile->size, 13u);  // the appended line feed counts
  EXPECT_EQ(a->srcfile->text[13], '\0');
  EXPECT_EQ(read_all(), (std::vector<std::string>{"first", "second"}));

  write_file(name, "changed\n");  // never read again
  source *b = include_file(name.c_str());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->srcfile, a->srcfile);
  EXPECT_EQ(b->text, a->text);
  EXPECT_NE(b->id, a->id);
  EXPECT_EQ(source_text_count, count + 1);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"first", "second"}));

  ignore_mult_inc = 1;
  source *cur = current_source;
  EXPECT_EQ(include_file(name.c_str()), nullptr);
  EXPECT_EQ(current_source, cur);  // nothing changed
}

TEST_F(Source, EmptyFileIsOneEmptyLine) {
  add_include_dir("");
  std::string name = unique("empty");
  write_file(name, "");
  source *s = include_file(name.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, 1);
  EXPECT_EQ(read_all(), (std::vector<std::string>{""}));
}

TEST_F(Source, CtrlZEndsTheTextForEveryInclude) {
  add_include_dir("");
  std::string name = unique("ctrlz");
  write_file(name, std::string("a\n\x1a" "hidden\n"));
  ASSERT_NE(include_file(name.c_str()), nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"a", ""}));
  ASSERT_NE(include_file(name.c_str()), nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"a", ""}));
}

// A file is searched for CR, NUL and Ctrl-Z in blocks: a mark far from the
// start must still be found, and only one before the Ctrl-Z counts.
TEST_F(Source, MarksFarIntoAFile) {
  add_include_dir("");
  std::string filler;
  for (int i = 0; i < 12000; i++) filler += "xyz\n";  // 48000 bytes: past the first block
  struct file_case {
    const char *name;
    std::string tail;
    std::vector<std::string> last;  // the lines after the filler
  } cases[] = {
      {"cr", "b\r\nc\n", {"b", "c", ""}},
      {"nul", std::string("b\0c\nd\n", 6), {"b"}},
      {"ctrl-z", std::string("b\n\x1a" "c\r\n"), {"b", ""}},
  };
  for (const file_case &c : cases) {
    std::string name = unique(c.name);
    write_file(name, filler + c.tail);
    ASSERT_NE(include_file(name.c_str()), nullptr) << c.name;
    std::vector<std::string> lines = read_all();
    ASSERT_GE(lines.size(), 12000u) << c.name;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12000, lines.end()), c.last) << c.name;
  }
}

TEST_F(Source, NamesCompareByTheHostRule) {
  add_include_dir("");
  std::string lower = unique("case"), upper = lower;
  upper[0] = 'C';
  write_file(lower, "lower\n");
  write_file(upper, "upper\n");
  ASSERT_NE(include_file(lower.c_str()), nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"lower", ""}));
  ASSERT_NE(include_file(upper.c_str()), nullptr);
  EXPECT_EQ(read_all(),
            (std::vector<std::string>{host_names_ignore_case ? "lower" : "upper", ""}));
  // A name with a directory part is another file than the bare name.
  ASSERT_NE(include_file(("./" + lower).c_str()), nullptr);
  EXPECT_NE(current_source->srcfile->name, std::string(lower));
}

TEST_F(Source, IncludeDirectoriesAreKeptOnce) {
  include_dir *a = add_include_dir("inc");
  EXPECT_STREQ(a->path, "inc/");
  EXPECT_EQ(add_include_dir("inc/"), a);
  EXPECT_EQ(add_include_dir("inc"), a);
  include_dir *e = add_include_dir("");
  EXPECT_STREQ(e->path, "");
  include_dir *b = add_include_dir("Inc");
  if (host_names_ignore_case)
    EXPECT_EQ(b, a);
  else
    EXPECT_NE(b, a);
  // List order is the order of adding.
  EXPECT_EQ(include_dir_list, a);
  EXPECT_EQ(a->next, e);
}

TEST_F(Source, SearchOrderAndInputDirectory) {
  // cwd: inc/both.s; input directory src/: inc/both.s, inc/below.s
  ASSERT_EQ(system("mkdir -p inc src/inc"), 0);
  write_file("inc/both.s", "from cwd\n");
  write_file("src/inc/both.s", "from input dir\n");
  write_file("src/inc/below.s", "below\n");
  write_file("src/top.s", "top\n");
  add_include_dir("");
  include_dir *inc = add_include_dir("inc");
  std::string in = dir + "/src/";
  input_dir = in.data();
  add_include_dir(input_dir);

  ASSERT_NE(include_file("both.s"), nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"from cwd", ""}));
  EXPECT_EQ(inc->compdir, 0);
  EXPECT_EQ(current_source->srcfile->compdir, 0);
  EXPECT_EQ(current_source->srcfile->incpath, inc);

  source *s = include_file("below.s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"below", ""}));
  EXPECT_EQ(s->srcfile->incpath, inc);
  EXPECT_EQ(s->srcfile->compdir, 1);
  EXPECT_EQ(inc->compdir, 1);

  // The current directory's entry, tried below the input directory, comes
  // before the input directory's own entry.
  s = include_file("top.s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->srcfile->compdir, 1);
  EXPECT_STREQ(s->srcfile->incpath->path, "");
  read_all();

  // An absolute name is opened as it stands.
  std::string abs = dir + "/src/inc/both.s";
  s = include_file(abs.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->srcfile->incpath, nullptr);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"from input dir", ""}));
}

TEST_F(Source, InputFileIsOpenedWhereGiven) {
  ASSERT_EQ(system("mkdir -p sub"), 0);
  write_file("in.s", "cwd copy\n");
  write_file("sub/in.s", "given\n");
  add_include_dir("");
  source *s = include_input_file("sub/in.s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->srcfile->incpath, nullptr);
  EXPECT_STREQ(s->srcfile->name, "sub/in.s");
  EXPECT_EQ(read_all(), (std::vector<std::string>{"given", ""}));
}

TEST_F(Source, MissingFileIsFatal) {
  add_include_dir("");
  EXPECT_EXIT(include_file("no_such_file.s"), ExitedWithCode(1),
              "fatal error 13.*could not open <no_such_file.s> for input");
  EXPECT_EXIT(include_input_file("no_such_input.s"), ExitedWithCode(1),
              "fatal error 13.*could not open <no_such_input.s> for input");
  std::string longname(1100, 'n');
  write_file("short.s", "x\n");
  EXPECT_EXIT(include_file(longname.c_str()), ExitedWithCode(1), "fatal error 13");
}

TEST_F(Source, RunawayIncludeStopsAtFixedDepth) {
  add_include_dir("");
  std::string name = unique("self");
  write_file(name, "again\n");
  EXPECT_EXIT(
      {
        for (int i = 0; i < 100000; i++) include_file(name.c_str());
      },
      ExitedWithCode(1), "fatal error 13 in line 0 of .*could not open <" + name + ">");
  // 99 nested includes are fine.
  for (int i = 0; i < 99; i++) ASSERT_NE(include_file(name.c_str()), nullptr);
  ASSERT_NE(include_file(name.c_str()), nullptr);
  EXPECT_EQ(read_all().size(), 200u);  // "again" and the empty last line each
}

struct incbin_case {
  taddr offset, length;
  int added;  // bytes of the data atom; -1: message 47, no atom
};

TEST_F(Source, IncbinRanges) {
  add_include_dir("");
  write_file("ten.bin", "0123456789");
  write_file("none.bin", "");
  section *sec = create_section("incbin_test", "acrwx", 1);
  make_current_section(sec);
  const incbin_case cases[] = {
      {0, 0, 10}, {4, 0, 6}, {4, 3, 3}, {4, 6, 6}, {4, 7, -1}, {4, 100, -1}, {10, 0, 0},
      {11, 0, -1}, {-1, 0, -1}, {0, -1, -1}, {9, 1, 1}, {10, 1, -1},
  };
  for (const incbin_case &c : cases) {
    atom *before = sec->last;
    int errors = error_count;
    testing::internal::CaptureStderr();
    include_raw_file("ten.bin", c.offset, c.length);
    std::string err = testing::internal::GetCapturedStderr();
    if (c.added < 0) {
      EXPECT_EQ(sec->last, before) << c.offset << "," << c.length;
      EXPECT_EQ(error_count, errors + 1);
      EXPECT_TRUE(contains(err, "error 47")) << err;
      EXPECT_TRUE(contains(err, "bad file-offset argument")) << err;
      continue;
    }
    ASSERT_NE(sec->last, before) << c.offset << "," << c.length;
    atom *a = sec->last;
    ASSERT_EQ(a->type, ATOM_DATA);
    EXPECT_EQ(atom_align(a), 1);
    ASSERT_EQ(a->content.data->size, size_t(c.added));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(a->content.data->data), size_t(c.added)),
              std::string("0123456789").substr(size_t(c.offset), size_t(c.added)));
  }
  atom *before = sec->last;
  include_raw_file("none.bin", 0, 0);
  include_raw_file("none.bin", 5, 0);  // nothing to add, nothing to check
  EXPECT_EQ(sec->last, before);
  EXPECT_EQ(error_count, 6);
  EXPECT_EXIT(include_raw_file("missing.bin", 0, 0), ExitedWithCode(1), "fatal error 13");
}

TEST_F(Source, ListingRecordPerLine) {
  listing *before = listing_tail;
  listing_on = 1;
  std::string long120(130, 'L');
  source *s = source_over("first\n" + long120 + "\n");
  next_line();
  ASSERT_NE(current_listing, nullptr);
  EXPECT_NE(current_listing, before);
  EXPECT_EQ(listing_source(current_listing), s);
  EXPECT_EQ(current_listing->line, 1);
  EXPECT_EQ(current_listing->txt_len, 5);
  EXPECT_EQ(std::string(listing_text(current_listing), 5), "first");
  listing *first = current_listing;
  next_line();
  listing_walk walk;
  listing *rec = first_listing_record(&walk);
  while (rec && rec != first) rec = next_listing_record(&walk);
  ASSERT_EQ(rec, first);
  EXPECT_EQ(next_listing_record(&walk), current_listing);
  EXPECT_EQ(listing_tail, current_listing);
  EXPECT_EQ(current_listing->txt_len, 120);
  EXPECT_EQ(std::string(listing_text(current_listing), 120), long120.substr(0, 120));
  listing_on = 0;
  listing *last = current_listing;
  EXPECT_EQ(next_line(), nullptr);
  EXPECT_EQ(current_listing, last);
}

TEST_F(Source, StopSourceEndsItAtOnce) {
  source *s = source_over("a\nb\nc\n");
  s->cond_level = 0;
  EXPECT_STREQ(next_line(), "a");
  stop_source(s);
  EXPECT_EQ(next_line(), nullptr);
}

TEST_F(Source, NestedSourcesReturnToTheParent) {
  source *outer = source_over("o1\no2\n");
  EXPECT_STREQ(next_line(), "o1");
  source *inner = source_over("i1\n");
  EXPECT_EQ(inner->parent, outer);
  EXPECT_EQ(inner->parent_line, 1);
  EXPECT_EQ(read_all(), (std::vector<std::string>{"i1", "o2"}));
  EXPECT_EQ(current_source, outer);
}

const keyword_list end_words[] = {{5, ".endrepeat"}, {7, ".endrepeat"}, {10, ".endrepeat"}, {0, nullptr}};

struct match_case {
  const char *text;
  int len;  // matched entry, 0 = none
};

TEST(KeywordList, MinLenAndMatch) {
  EXPECT_EQ(keyword_list_min_len(end_words), 5);
  const keyword_list none[] = {{0, nullptr}};
  EXPECT_EQ(keyword_list_min_len(none), 0);
  const match_case cases[] = {
      {".endr", 5},      {".ENDR x", 5},    {".endrep", 7},  {".EndRepeat;", 10},
      {".endre", 0},     {".endrx", 0},     {"endr", 0},     {".endrepeats", 0},
      {".endr_", 0},     {"", 0},         {" .endr", 0},
  };
  for (const match_case &c : cases) {
    const char *end = c.text + strlen(c.text);
    const keyword_list *k = keyword_list_match(c.text, end, end_words);
    EXPECT_EQ(k ? k->len : 0, c.len) << c.text;
  }
  // The word ends at the end given, not at the text's end.
  const char *t = ".endrepeat";
  const keyword_list *k = keyword_list_match(t, t + 5, end_words);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->len, 5);
}

}  // namespace
