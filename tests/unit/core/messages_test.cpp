// The message printer: format, include/macro chains with folding, the source
// echo, the repeat filter, the error limit, fatal ends and warning control.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ruvo.h"

namespace {

// Sources are built by hand; the texts are string literals that outlive them.
source make_file_source(source_text *st, include_dir *dir, const char *name, const char *text,
                        source *parent, int parent_line, int line) {
  *st = source_text{};
  st->incpath = dir;
  st->name = const_cast<char *>(name);
  st->text = const_cast<char *>(text);
  // The size leaves out the closing NUL. The source points to *st, so the caller must keep that
  // object as long as the source is used.
  st->size = strlen(text);
  source s{};
  s.parent = parent;
  s.parent_line = parent_line;
  s.srcfile = st;
  s.name = const_cast<char *>(name);
  s.text = st->text;
  s.size = int(st->size);
  // A file source has -1 here, an expansion from make_expansion() has 0 and no srcfile.
  s.num_params = -1;
  // No read position is set, so the echo has to find this line by counting line ends from the
  // start of the text.
  s.line = line;
  // Bounds the echoed line, closing NUL included: at most 255 characters with this size.
  s.bufsize = 256;
  return s;
}

// Builds a macro expansion. For a source of this kind the chain says "called from", where an
// included file gets "included from".
source make_expansion(const char *name, const char *body, source *parent, int parent_line,
                      int line) {
  source s{};
  s.parent = parent;
  s.parent_line = parent_line;
  s.name = const_cast<char *>(name);
  s.text = const_cast<char *>(body);
  s.size = int(strlen(body));
  s.num_params = 0;
  s.line = line;
  s.bufsize = 256;
  return s;
}

// Fixture that puts the printer's global state at a known start and gives the changed settings
// back afterwards, so that a test may set flags, limits and the current source freely.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_source = current_source;
    saved_listing = current_listing;
    saved_limit = error_limit;
    saved_hide = hide_warnings;
    saved_input_dir = input_dir;
    error_limit = 0;
    hide_warnings = 0;
    error_count = 0;
    warning_count = 0;
    // The repeat filter remembers the last source by its address. The sources here are local
    // variables, so a new one can land where an old one was and be mistaken for it.
    last_message_source = nullptr;
    current_listing = nullptr;
    memcpy(saved_general, general_messages, sizeof(saved_general));
    memcpy(saved_output, output_messages, sizeof(saved_output));
  }
  void TearDown() override {
    current_source = saved_source;
    current_listing = saved_listing;
    error_limit = saved_limit;
    hide_warnings = saved_hide;
    input_dir = saved_input_dir;
    error_count = 0;
    warning_count = 0;
    last_message_source = nullptr;
    memcpy(general_messages, saved_general, sizeof(saved_general));
    memcpy(output_messages, saved_output, sizeof(saved_output));
  }
  // Everything report_general(n, ...) prints on standard error.
  template <typename... Args>
  std::string general(general_message n, Args... args) {
    ::testing::internal::CaptureStderr();
    // The message is really reported, so counts, the repeat filter and the error limit move with
    // each call. Messages that go to standard output are not caught here.
    report_general(n, args...);
    return ::testing::internal::GetCapturedStderr();
  }

  // The directory is put in front of the file name without a separator, so "inc/" carries its own
  // slash and the empty path prints the bare name.
  include_dir cwd{nullptr, const_cast<char *>(""), 0};
  include_dir incdir{nullptr, const_cast<char *>("inc/"), 0};
  source_text main_text{}, inc_text{};

 private:
  source *saved_source;
  listing *saved_listing;
  int saved_limit, saved_hide;
  char *saved_input_dir;
  message_entry saved_general[75];
  message_entry saved_output[14];
};

// Without a current source the message has neither a position nor a chain nor an echo. Errors and
// warnings are counted apart.
TEST_F(Messages, NoSourceHasNoPosition) {
  current_source = nullptr;
  EXPECT_EQ(general(GMSG_UNKNOWN_MNEMONIC, "movz"), "\nerror 2: unknown mnemonic <movz>\n");
  EXPECT_EQ(general(GMSG_SYMBOL_REDEFINED, "x"), "\nwarning 6: symbol <x> redefined\n");
  EXPECT_EQ(error_count, 1);
  EXPECT_EQ(warning_count, 1);
}

TEST_F(Messages, IncludeChainAndEcho) {
  source top = make_file_source(&main_text, &cwd, "main.s", "a\nb\nc\nd\ne\nf\n include \"a.i\"\n",
                                nullptr, 0, 7);
  source inc = make_file_source(&inc_text, &incdir, "a.i", "x\ny\n  movz %eax\n", &top, 7, 3);
  current_source = &inc;
  EXPECT_EQ(general(GMSG_UNKNOWN_MNEMONIC, "movz"),
            "\nerror 2 in line 3 of \"inc/a.i\": unknown mnemonic <movz>\n"
            "\tincluded from line 7 of \"main.s\"\n"
            ">  movz %eax\n");
  // A row without position ignores the current source.
  EXPECT_EQ(general(GMSG_UNKNOWN_OPTION, "-q"), "\nerror 15: unknown option <-q>\n");
}

TEST_F(Messages, DirectoryFoundBelowInputDirIsPrefixed) {
  input_dir = const_cast<char *>("src/");
  incdir.compdir = 1;
  source inc = make_file_source(&inc_text, &incdir, "a.i", "nop\n", nullptr, 0, 1);
  // This has to follow make_file_source(), which clears the text record. The prefix "src/" needs
  // the mark on the file's own record too: b.i shares the marked directory but has none, so it
  // prints without the prefix.
  inc_text.compdir = 1;
  ::testing::internal::CaptureStdout();
  print_source_name(stdout, &inc);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\"src/inc/a.i\"");
  // Another file of the same directory, found without the input directory.
  source_text other_text;
  source other = make_file_source(&other_text, &incdir, "b.i", "nop\n", nullptr, 0, 1);
  ::testing::internal::CaptureStdout();
  print_source_name(stdout, &other);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\"inc/b.i\"");
}

TEST_F(Messages, NestedExpansionsFromOneLineFold) {
  source top = make_file_source(&main_text, &cwd, "main.s", "\n\n\n\n m\n", nullptr, 0, 5);
  // Each expansion of m calls m again from its body's first line.
  source e1 = make_expansion("m", " m\n", &top, 5, 1);
  source e2 = make_expansion("m", " m\n", &e1, 1, 1);
  source e3 = make_expansion("m", " m\n", &e2, 1, 1);
  source e4 = make_expansion("m", " m\n", &e3, 1, 1);
  current_source = &e4;
  EXPECT_EQ(general(GMSG_UNKNOWN_MNEMONIC, "m"),
            "\nerror 2 in line 1 of \"m\": unknown mnemonic <m>\n"
            "\tcalled from line 1 of \"m\" 3 times\n"
            "\tcalled from line 5 of \"main.s\"\n"
            "> m\n");
}

TEST_F(Messages, FoldingStopsAtOtherNamesAndLines) {
  source top = make_file_source(&main_text, &cwd, "main.s", "\n\n m\n", nullptr, 0, 3);
  source e1 = make_expansion("m", "\n n\n", &top, 3, 2);
  source e2 = make_expansion("n", "\n m\n", &e1, 2, 2);
  source e3 = make_expansion("m", "\n bad\n", &e2, 2, 2);
  current_source = &e3;
  // e2's parent line equals e3's, but e1 is named differently from e2.
  EXPECT_EQ(general(GMSG_UNKNOWN_MNEMONIC, "bad"),
            "\nerror 2 in line 2 of \"m\": unknown mnemonic <bad>\n"
            "\tcalled from line 2 of \"n\"\n"
            "\tcalled from line 2 of \"m\"\n"
            "\tcalled from line 3 of \"main.s\"\n"
            "> bad\n");
}

// The longer text reads as five lines: "a" up to CR LF, "b" up to LF, an empty one up to the CR
// behind it, "c" up to a lone CR, and "d". The echo must agree with the line reader, or messages
// would show the wrong line.
TEST_F(Messages, EchoFindsLinesByEveryLineEnd) {
  struct Case {
    const char *text;
    int line;
    const char *echo;
  };
  static const Case cases[] = {
      {"one\ntwo\n", 1, ">one\n"},
      {"one\ntwo\n", 2, ">two\n"},
      // Lines are counted as the line reader counts them: CR LF is one line
      // end, LF CR two.
      {"a\r\nb\n\rc\rd\n", 2, ">b\n"},
      {"a\r\nb\n\rc\rd\n", 3, ">\n"},
      {"a\r\nb\n\rc\rd\n", 4, ">c\n"},
      {"a\r\nb\n\rc\rd\n", 5, ">d\n"},
      {"a\n\nc\n", 2, ">\n"},
      {"a\r\rc\n", 3, ">c\n"},
  };
  for (const Case &c : cases) {
    source s = make_file_source(&main_text, &cwd, "t.s", c.text, nullptr, 0, c.line);
    current_source = &s;
    // Some neighbouring cases use the same line number, and the source may be built at the same
    // address each time, so the filter would swallow the second message.
    last_message_source = nullptr;
    std::string out = general(GMSG_NO_SECTION);
    std::string want = "\nerror 4 in line " + std::to_string(c.line) +
                       " of \"t.s\": no current section specified\n" + c.echo;
    EXPECT_EQ(out, want) << c.text << " line " << c.line;
  }
}

TEST_F(Messages, EchoIsCutToTheLineBuffer) {
  std::string line(600, 'x');
  std::string text = "first\n" + line + "\n";
  source s = make_file_source(&main_text, &cwd, "t.s", text.c_str(), nullptr, 0, 2);
  for (unsigned size : {16u, 256u, 1024u}) {
    s.bufsize = size;
    current_source = &s;
    // The source, line and number are the same in each round, so the filter has to forget the last
    // message.
    last_message_source = nullptr;
    std::string out = general(GMSG_NO_SECTION);
    size_t pos = out.find('>');
    ASSERT_NE(pos, std::string::npos);
    // One place is kept for the closing NUL: size 16 shows 15 characters, 256 shows 255, and 1024
    // shows all 600.
    size_t shown = size - 1 < line.size() ? size - 1 : line.size();
    EXPECT_EQ(out.substr(pos), ">" + line.substr(0, shown) + "\n") << size;
  }
}

TEST_F(Messages, RepeatOnOneLineIsPrintedAndCountedOnce) {
  source s = make_file_source(&main_text, &cwd, "t.s", "a\nb\n", nullptr, 0, 1);
  current_source = &s;
  EXPECT_NE(general(GMSG_DIVISION_BY_ZERO), "");
  EXPECT_EQ(general(GMSG_DIVISION_BY_ZERO), "");  // same source, line and number
  EXPECT_EQ(error_count, 1);
  EXPECT_NE(general(GMSG_ILLEGAL_RELOC), "");  // another number on the same line
  s.line = 2;
  EXPECT_NE(general(GMSG_ILLEGAL_RELOC), "");  // the same number on another line
  // Four reports were made and one was swallowed, so three count.
  EXPECT_EQ(error_count, 3);
}

TEST_F(Messages, HiddenAndDisabledWarningsAreNotCounted) {
  current_source = nullptr;
  hide_warnings = 1;
  EXPECT_EQ(general(GMSG_SYMBOL_REDEFINED, "x"), "");
  EXPECT_EQ(warning_count, 0);
  EXPECT_NE(general(GMSG_UNKNOWN_MNEMONIC, "x"), "");  // errors still show
  hide_warnings = 0;
  // Shown numbers start at 1 and rows at 0, so warning 40 is row 39. suppress_warning() takes the
  // shown number.
  uint32_t saved = general_messages[39].flags;
  suppress_warning(40);
  EXPECT_EQ(general_messages[39].flags, saved | MSG_DISABLED);
  EXPECT_EQ(general(GMSG_LABEL_IS_MNEMONIC), "");
  EXPECT_EQ(warning_count, 0);
  // Putting the flags back makes the warning appear again, so the disabled bit alone had silenced
  // it.
  general_messages[39].flags = saved;
  EXPECT_EQ(general(GMSG_LABEL_IS_MNEMONIC), "\nwarning 40: label name conflicts with mnemonic\n");
}

// General messages are numbered from 1, those of the syntax module from 1001, the cpu module from
// 2001 and the output module from 3001. A number is refused with error 34 if its row is not a
// warning, as with 1 and 3001, or if it lies just past a table, as 3015 does with 14 output rows.
// Zero and negative numbers are accepted silently.
TEST_F(Messages, SuppressWarningChoosesTableByNumber) {
  current_source = nullptr;
  struct Case {
    int shown;
    bool valid;
  };
  static const Case cases[] = {
      {0, true},      {-7, true},     {6, true},      {75, false},   {76, false},
      {1, false},     {1000, false},  {3001, false},  {3010, true},  {3011, true},
      {3014, true},   {3015, false},  {2000 + cpu_message_count + 1, false},
      {1000 + syntax_message_count + 1, false},
  };
  for (const Case &c : cases) {
    // Error 34 comes up several times in a row here. Without a current source the repeat filter
    // does not drop it, so each refusal is printed and counted.
    int before = error_count;
    ::testing::internal::CaptureStderr();
    suppress_warning(c.shown);
    std::string out = ::testing::internal::GetCapturedStderr();
    if (c.valid) {
      EXPECT_EQ(out, "") << c.shown;
      EXPECT_EQ(error_count, before) << c.shown;
    } else {
      EXPECT_EQ(out, "\nerror 34: #" + std::to_string(c.shown) + " is not a valid warning message\n");
      EXPECT_EQ(error_count, before + 1) << c.shown;
    }
  }
}

// The flags are written as plain numbers instead of the MSG_ names, so a change to the constants
// is noticed as well as a change to a row.
TEST_F(Messages, TablesHaveTheirKinds) {
  EXPECT_EQ(general_message_count, 79);
  EXPECT_EQ(output_message_count, 14);
  struct Row {
    int shown;
    uint32_t flags;
  };
  static const Row rows[] = {
      {1, 0x1},   {5, 0x11},  {6, 0x2},   {8, 0x111}, {12, 0x101}, {13, 0x11}, {16, 0x111},
      {24, 0x102}, {29, 0x102}, {34, 0x101}, {38, 0x11}, {54, 0x101}, {66, 0x11}, {75, 0x1}, {76, 0x111},
      {77, 0x1}, {78, 0x1}, {79, 0x1},
  };
  for (const Row &r : rows) EXPECT_EQ(general_messages[r.shown - 1].flags, r.flags) << r.shown;
  static const Row out_rows[] = {
      {3001, 0x111}, {3002, 0x101}, {3003, 0x111}, {3008, 0x111}, {3009, 0x1},
      {3010, 0x102}, {3011, 0x102}, {3013, 0x1},   {3014, 0x2},
  };
  // Output rows start at shown number 3001, so 3003 is row 2, the "write error" checked below.
  for (const Row &r : out_rows) EXPECT_EQ(output_messages[r.shown - 3001].flags, r.flags) << r.shown;
  EXPECT_STREQ(output_messages[2].text, "write error");
}

TEST_F(Messages, FlagSettersReplaceListedRows) {
  // The list of rows ends with 0. The new flags replace the old ones completely: message 2 was an
  // error and now prints as a warning.
  set_general_message_flags(MSG_WARNING | MSG_NO_POSITION, GMSG_UNKNOWN_MNEMONIC,
                            GMSG_UNKNOWN_SECTION, 0);
  EXPECT_EQ(general_messages[GMSG_UNKNOWN_MNEMONIC].flags, MSG_WARNING | MSG_NO_POSITION);
  EXPECT_EQ(general_messages[GMSG_UNKNOWN_SECTION].flags, MSG_WARNING | MSG_NO_POSITION);
  current_source = nullptr;
  EXPECT_EQ(general(GMSG_UNKNOWN_MNEMONIC, "q"), "\nwarning 2: unknown mnemonic <q>\n");
}

// An informational message is headed "message", goes to standard output and is not counted as an
// error. When only dependencies are wanted it is dropped, so it can't mix with their output.
TEST_F(Messages, InfoGoesToStandardOutput) {
  // The fixture does not save this setting, so the test does it itself.
  int saved_deps = dependencies_only;
  set_general_message_flags(MSG_INFO | MSG_NO_POSITION, GMSG_UNKNOWN_MNEMONIC, 0);
  ::testing::internal::CaptureStdout();
  report_general(GMSG_UNKNOWN_MNEMONIC, "i");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nmessage 2: unknown mnemonic <i>\n");
  dependencies_only = 1;
  ::testing::internal::CaptureStdout();
  report_general(GMSG_UNKNOWN_MNEMONIC, "i");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  dependencies_only = saved_deps;
  EXPECT_EQ(error_count, 0);
}

TEST_F(Messages, ListingRecordGetsTheShownNumber) {
  listing rec{};
  current_listing = &rec;
  current_source = nullptr;
  general(GMSG_EXPECTED, '(');
  // The record keeps the number the user sees, which is one more than the row of the message.
  EXPECT_EQ(rec.error, 7);
}

// The first error leaves the count at 1. The second reaches the limit of 2: its own message is
// still printed, then the notice, and the run ends with code 1.
TEST_F(Messages, ErrorLimitEndsTheRun) {
  current_source = nullptr;
  error_limit = 2;
  EXPECT_NE(general(GMSG_UNKNOWN_MNEMONIC, "a"), "");
  EXPECT_EXIT(report_general(GMSG_UNKNOWN_MNEMONIC, "b"), ::testing::ExitedWithCode(1),
              "error 2: unknown mnemonic <b>\n\\*\\*\\*maximum number of errors reached!\\*\\*\\*\n");
}

// Each fatal report ends only the child process of its death test, so the three can follow one
// another.
TEST_F(Messages, FatalMessagesAbort) {
  current_source = nullptr;
  EXPECT_EXIT(report_general(GMSG_NO_INPUT), ::testing::ExitedWithCode(1),
              "\nfatal error 16: no input file specified\naborting...\n");
  EXPECT_EXIT(report_general(GMSG_INTERNAL_SYMBOL_REDEFINED, "__RUVO"), ::testing::ExitedWithCode(1),
              "fatal error 38: internal symbol __RUVO redefined by user\naborting");
  // internal_error() takes a line and a file name and comes out as message 5, with the line of the
  // program's own source in its text.
  EXPECT_EXIT(internal_error(42, "supp"), ::testing::ExitedWithCode(1),
              "fatal error 5: internal error 0 in line 42 of supp\naborting");
}

TEST_F(Messages, EchoPastTheTextIsAnInternalError) {
  source s = make_file_source(&main_text, &cwd, "t.s", "only\n", nullptr, 0, 3);
  current_source = &s;
  EXPECT_EXIT(report_general(GMSG_NO_SECTION), ::testing::ExitedWithCode(1),
              "error 4 in line 3 of \"t.s\": no current section specified\n\n"
              "fatal error 5 in line 3 of \"t.s\": internal error 0 in line [0-9]+ of error");
}

}  // namespace
