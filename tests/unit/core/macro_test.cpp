// Macros, repeat blocks and structures: body collection with quotes,
// comments and nesting, missing end keywords, calls with defaults and the
// recursion limit, parameter fetches, irp/irpc values, repeat counts, and
// the structure directives' checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ruvo.h"
#include "parse_internal.h"
#include "test_support.h"

namespace {

using ::testing::ExitedWithCode;

// Each row pairs a keyword's length with its text, so "endm" goes with 4, and the row of 0 and
// nullptr closes the list.
const keyword_list end_macro[] = {{4, "endm"}, {0, nullptr}};
// Keywords that open a further block inside a repeat body. Each one found needs an end keyword of
// its own before the outer block can end.
const keyword_list nest_repeat[] = {{4, "rept"}, {3, "irp"}, {0, nullptr}};
const keyword_list end_repeat[] = {{4, "endr"}, {0, nullptr}};

// Replaces each '@' of the text by the build's comment character.
std::string with_comment(std::string text) {
  // Which character starts a comment differs between builds, so the texts below write '@' and have
  // it replaced before use.
  for (char &c : text)
    if (c == '@') c = line_comment_char;
  return text;
}

// Makes a source over a private copy of the text and makes it current. A second call while another
// source is current acts as an include: the tests with outer.s and inner.s rely on the first file
// standing behind the second.
source *source_over(const std::string &text, const char *name = "test.s") {
  // The copies are kept until the process ends, because sources and macros from one test can
  // outlive the test's own strings. The vector holds pointers so that growing it never moves the
  // characters, which std::string may store inside the object itself.
  static std::vector<std::string *> keep;
  keep.push_back(new std::string(text));
  std::string *t = keep.back();
  t->push_back('\0');
  // The size comes from the argument, not from the copy, so the added NUL lies just behind the
  // counted text.
  source *s = create_source(name, nullptr, t->data(), int(text.size()));
  current_source = s;
  return s;
}

// Gives a call its own writable copy of a literal or of a string that is local to the test.
char *own(const char *text) { return copy_string(text); }

// Reads every line; a line "rept N" starts a repeat block of N passes, as the
// directive would.
std::vector<std::string> read_with_repeats() {
  // Stands in for the directive dispatcher. The repeat has to begin right after its line was read
  // and before the next call of next_line(), since the body starts at the current read position.
  // The "rept" line itself is left out of the result, while the line of the end keyword shows up
  // as an empty string.
  std::vector<std::string> lines;
  while (char *l = next_line()) {
    std::string line(l);
    size_t at = line.find("rept ");
    if (at != std::string::npos) {
      // Skips the five characters of "rept " to reach the count: in " rept 2" the match is at 1
      // and the number is read from 6.
      begin_repeat(REPEAT_COUNT, std::stoi(line.substr(at + 5)), nullptr, nullptr, nest_repeat,
                   end_repeat);
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

// Forgets a body collection that a death test left behind in this process.
void abandon_block() {
  // EXPECT_EXIT runs its statement in a child process, so the parent still holds the open block
  // that define_macro() or begin_repeat() set up. Without this reset the next call of next_line()
  // would go on collecting that body.
  defining_macro = nullptr;
  block_end_keywords = nullptr;
  block_nest_keywords = nullptr;
  block_source = nullptr;
  repeat_kind = REPEAT_NONE;
  repeat_count = -1;
}

// Fixture for tests that drive the line reader directly. It resets the reader's global state
// around each test, but macros, sections and structures stay in their tables, so tests use names
// of their own.
class Parse : public ::testing::Test {
 protected:
  void SetUp() override {
    abandon_block();
    // The tables are set up once per process; the static keeps the result for the tests that
    // follow.
    static const bool ready = setup_symbol_tables() && setup_parse();
    ASSERT_TRUE(ready);
    current_source = nullptr;
    current_listing = nullptr;
    listing_on = 0;
    nocase_macros = 0;
    ignore_case = 0;
    // High enough to stay out of the way of ordinary calls; RecursionLimit lowers it.
    max_macro_recursions = 1000;
    // The message printer drops a message that repeats the last source, line and number, so the
    // memory of the last one is cleared to keep tests independent.
    last_message_source = nullptr;
    error_count = warning_count = 0;
    // With 0 the errors provoked on purpose do not end the run.
    error_limit = 0;
  }
  void TearDown() override {
    current_source = nullptr;
    ignore_case = 0;
    nocase_macros = 0;
    error_count = warning_count = 0;
  }
};

TEST_F(Parse, MacroBodyEndsAtTheKeywordOutsideQuotesAndComments) {
  source *s = source_over(with_comment("mac\n body1\n x\"endm\" 'endm'\n @ endm\n xendm rest\nafter\n"));
  EXPECT_STREQ(next_line(), "mac");
  macro *m = define_macro("body_m", end_macro, nullptr);
  EXPECT_EQ(m->defsrc, s);
  // The definition is placed at the line read last, which is the "mac" line, not at the first body
  // line.
  EXPECT_EQ(m->defline, 1);
  // A count of -1 means that no parameter names were declared; LeftOutParametersTakeTheirDefaults
  // sets a real count by hand.
  EXPECT_EQ(m->num_argnames, -1);
  EXPECT_EQ(lookup_macro("body_m", 6), nullptr);  // not callable before its end
  EXPECT_STREQ(next_line(), "");                  // the end keyword's line
  EXPECT_EQ(s->line, 5);
  EXPECT_EQ(defining_macro, nullptr);
  EXPECT_EQ(block_end_keywords, nullptr);
  EXPECT_EQ(std::string(m->text, size_t(m->size)),
            with_comment(" body1\n x\"endm\" 'endm'\n @ endm\n"));
  EXPECT_EQ(lookup_macro("body_m", 6), m);
  // New macros go to the head of the list.
  EXPECT_EQ(macro_list, m);
  EXPECT_STREQ(next_line(), "after");
  EXPECT_EQ(next_line(), nullptr);
}

TEST_F(Parse, MacroCallReadsTheBodyAndCountsExpansions) {
  source_over("mac\n one\n two\nendm\nlast\n");
  next_line();
  macro *m = define_macro("callme", end_macro, nullptr);
  next_line();
  source *caller = current_source;
  // An unknown name gives 0 and leaves the current source alone, so the caller can try the word as
  // something else. A known one gives 1 and makes the expansion the current source.
  EXPECT_EQ(call_macro("nomacro", 7, nullptr, nullptr, 0, own("")), 0);
  EXPECT_EQ(call_macro("callme", 6, nullptr, nullptr, 0, own("")), 1);
  source *x = current_source;
  EXPECT_NE(x, caller);
  EXPECT_EQ(x->macro, m);
  // Called without arguments, an expansion has 0 parameters; -1 is what a repeat block outside any
  // macro gets.
  EXPECT_EQ(x->num_params, 0);
  EXPECT_EQ(x->defsrc, m->defsrc);
  EXPECT_EQ(x->parent, caller);
  EXPECT_STREQ(x->name, "callme");
  EXPECT_EQ(m->recursions, 1);
  EXPECT_STREQ(next_line(), " one");
  EXPECT_STREQ(next_line(), " two");
  // At the end of the body the same call of next_line() goes back to the caller and returns its
  // next line. Leaving the expansion also takes back the recursion count.
  EXPECT_STREQ(next_line(), "last");
  EXPECT_EQ(m->recursions, 0);
  EXPECT_EQ(current_source, caller);
}

// With nocase_macros set, the name is stored in lower case and the looked-up word is folded as
// well. With it off, both are taken as written.
TEST_F(Parse, MacroNamesAndCase) {
  source_over("mac\nendm\nmac\nendm\n");
  next_line();
  nocase_macros = 1;
  macro *m = define_macro("MixEd", end_macro, nullptr);
  EXPECT_STREQ(m->name, "mixed");
  // Reads through "endm", which enters the macro; before this the lookups would find nothing.
  next_line();
  EXPECT_EQ(lookup_macro("MIXED", 5), m);
  EXPECT_EQ(lookup_macro("mixedx", 5), m);  // by length
  nocase_macros = 0;
  next_line();
  macro *exact = define_macro("Exact", end_macro, nullptr);
  next_line();
  EXPECT_EQ(lookup_macro("Exact", 5), exact);
  EXPECT_EQ(lookup_macro("EXACT", 5), nullptr);

  EXPECT_EQ(delete_macro("Exact"), 1);
  EXPECT_EQ(lookup_macro("Exact", 5), nullptr);
  testing::internal::CaptureStderr();
  // The first delete took the entry out, so the second has nothing to find and reports error 69.
  // The current source is a plain file, so exit_macro() has no expansion to leave, returns -1 and
  // reports error 37.
  EXPECT_EQ(delete_macro("Exact"), 0);
  EXPECT_EQ(exit_macro(), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 69") && contains(err, "macro <Exact> does not exist")) << err;
  EXPECT_TRUE(contains(err, "error 37") && contains(err, "no current macro to exit")) << err;
}

#if !HAVE_MNEMONIC_AVAILABLE
TEST_F(Parse, MacroNamedLikeAMnemonicIsNotEntered) {
  // The test borrows the name of the first table entry, so it needs at least one.
  if (mnemonic_count == 0) GTEST_SKIP() << "no instruction table in this build yet";
  if (!mnemonic_hash) fill_mnemonic_hash();
  std::string name = mnemonic_table[0].name;
  // In upper case the name still has to conflict, so the check does not depend on case.
  for (char &c : name) c = char(toupper(static_cast<unsigned char>(c)));
  source_over("mac\n body\nendm\n");
  next_line();
  testing::internal::CaptureStderr();
  macro *m = define_macro(name.c_str(), end_macro, nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "warning 52") && contains(err, "conflicts with mnemonic")) << err;
  // The macro object exists but gets no text. The body must be read all the same, or its lines
  // would be assembled as ordinary source.
  EXPECT_EQ(m->text, nullptr);
  EXPECT_STREQ(next_line(), "");  // the body is still collected
  EXPECT_EQ(lookup_macro(name.c_str(), int(name.size())), nullptr);
  EXPECT_EQ(next_line(), nullptr);
}
#endif

// The call passes no arguments, so each parameter falls back on its default: an empty one for a,
// "5" for b and none for c, which is required.
TEST_F(Parse, LeftOutParametersTakeTheirDefaults) {
  source_over("mac\n body\nendm\n");
  next_line();
  macro *m = define_macro("defaults_m", end_macro, nullptr);
  // Parameters a, b=5, c:req, as the syntax module's qualifier reader
  // leaves them.
  m->num_argnames = 3;
  const char *a = "a", *b = "b", *c = "c", *five = "5";
  append_macro_arg(&m->argnames, a, a + 1);
  append_macro_arg(&m->argnames, b, b + 1);
  append_macro_arg(&m->argnames, c, c + 1);
  // The default is given as start and end of its text. Equal pointers make an empty default, and
  // two null pointers the mark MACRO_ARG_NO_TEXT, which makes the argument required.
  append_macro_arg(&m->defaults, a, a);
  append_macro_arg(&m->defaults, five, five + 1);
  append_macro_arg(&m->defaults, nullptr, nullptr);
  EXPECT_EQ(m->defaults->next->next->len, MACRO_ARG_NO_TEXT);
  next_line();
  testing::internal::CaptureStderr();
  // The missing argument is an error but the call still goes ahead and returns 1. The message
  // counts from 1, so index 2 is argument 3.
  ASSERT_EQ(call_macro("defaults_m", 10, nullptr, nullptr, 0, own("")), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 74") && contains(err, "required macro argument 3 was left out"))
      << err;
  source *x = current_source;
  EXPECT_EQ(x->num_params, 3);
  char buf[8];
  // The result is the number of characters copied, so 0 stands for an empty value and -1 for a
  // buffer that is too small.
  EXPECT_EQ(fetch_macro_param(x, 0, buf, sizeof buf), 0);
  ASSERT_EQ(fetch_macro_param(x, 1, buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], '5');
  EXPECT_EQ(fetch_macro_param(x, 2, buf, sizeof buf), 0);
  EXPECT_EQ(fetch_macro_param(x, 1, buf, 0), -1);  // no room
  // An index behind the last parameter, even one at max_macro_args, reads as empty instead of
  // failing.
  EXPECT_EQ(fetch_macro_param(x, 3, buf, sizeof buf), 0);
  EXPECT_EQ(fetch_macro_param(x, max_macro_args, buf, sizeof buf), 0);
  EXPECT_EQ(macro_keyword_index(x, "b", 1), 1);
  EXPECT_EQ(macro_keyword_index(x, "c", 1), 2);
  EXPECT_EQ(macro_keyword_index(x, "B", 1), -1);  // with case
  EXPECT_EQ(macro_keyword_index(x, "bb", 2), -1);
  // macro_keyword_index() gives -1 for a name it does not know, so its result must be checked
  // before it is used for a fetch: a negative index like this one ends the run.
  EXPECT_EXIT(fetch_macro_param(x, -1, buf, sizeof buf), ExitedWithCode(1), "internal error 0");
}

// The calls are stacked without reading a line in between, so each expansion lies inside the one
// before. Three calls fill the limit of 3 and the fourth is fatal.
TEST_F(Parse, RecursionLimit) {
  source_over("mac\n again\nendm\n");
  next_line();
  macro *m = define_macro("deep", end_macro, nullptr);
  next_line();
  max_macro_recursions = 3;
  for (int i = 0; i < 3; i++) ASSERT_EQ(call_macro("deep", 4, nullptr, nullptr, 0, own("")), 1);
  EXPECT_EQ(m->recursions, 3);
  EXPECT_EXIT(call_macro("deep", 4, nullptr, nullptr, 0, own("")), ExitedWithCode(1),
              "fatal error 57.*maximum number of macro recursions \\(3\\) reached");
  EXPECT_EQ(next_line(), std::string(" again"));
  // Reading to the end leaves all three expansions, and each of them lowers the count by one.
  while (next_line()) {
  }
  EXPECT_EQ(m->recursions, 0);
}

TEST_F(Parse, MissingMacroEnd) {
  source_over("mac\n body\n");
  next_line();
  define_macro("open_m", end_macro, nullptr);
  EXPECT_EXIT(next_line(), ExitedWithCode(1),
              "fatal error 26.*missing end directive for macro \"open_m\"");
}

TEST_F(Parse, MacroBodyMustEndInItsOwnFile) {
  // The including file has the end keyword, the included one does not.
  source_over("inc\nendm\n", "outer.s");
  // Consumes "inc", so that "endm" would be the very next line if the reader ran on into the outer
  // file.
  next_line();
  source_over("mac\n", "inner.s");
  EXPECT_STREQ(next_line(), "mac");
  define_macro("cut_m", end_macro, nullptr);
  EXPECT_EXIT(next_line(), ExitedWithCode(1),
              "fatal error 26 in line 1 of \"inner.s\": missing end directive for macro \"cut_m\"");
  // A short remainder is read as a line first.
  abandon_block();
  source_over("inc\nendm\n", "outer2.s");
  next_line();
  // The remainder "x" is handed out as a line by the first call, and the missing end is reported
  // only by the second.
  source_over("mac\nx", "inner2.s");
  next_line();
  define_macro("cut2_m", end_macro, nullptr);
  EXPECT_STREQ(next_line(), "x");
  EXPECT_EXIT(next_line(), ExitedWithCode(1), "fatal error 26");
}

// The body of outer_m is the single line "mac". Starting a definition while that line is being
// expanded is fatal.
TEST_F(Parse, MacroDefinitionInsideAnExpansion) {
  source_over("mac\nmac\nendm\n");
  next_line();
  define_macro("outer_m", end_macro, nullptr);
  next_line();
  ASSERT_EQ(call_macro("outer_m", 7, nullptr, nullptr, 0, own("")), 1);
  EXPECT_STREQ(next_line(), "mac");
  EXPECT_EXIT(define_macro("inner_m", end_macro, nullptr), ExitedWithCode(1),
              "fatal error 27.*macro definition inside macro \"outer_m\"");
  EXPECT_EXIT(define_macro("x", end_macro, nullptr), ExitedWithCode(1), "called from line 3");
}

// The lines are what next_line() returns after the block was begun. The first is the empty one
// that stands for the line of the end keyword.
struct repeat_case {
  const char *name;
  int count;
  std::vector<std::string> lines;
};

// The body is " inst\nlab: ", everything between the "rept" line and the end keyword, and " tail"
// is dropped. Two passes thus read " inst", "lab: ", " inst", "lab: " before "after". Counts of
// zero or less skip the body. The kind is passed apart from the count, so REPEAT_IRP given as a
// count starts no irp block.
TEST_F(Parse, RepeatCounts) {
  const repeat_case cases[] = {
      {"two passes", 2, {"", " inst", "lab: ", " inst", "lab: ", "after"}},
      {"one pass", 1, {"", " inst", "lab: ", "after"}},
      {"zero", 0, {"", "after"}},
      {"negative", -5, {"", "after"}},
      {"no irp kind", REPEAT_IRP, {"", "after"}},
  };
  for (const repeat_case &c : cases) {
    source *s = source_over("rept\n inst\nlab: endr tail\nafter\n");
    next_line();
    begin_repeat(REPEAT_COUNT, c.count, nullptr, nullptr, nest_repeat, end_repeat);
    EXPECT_EQ(block_body_start, s->srcptr);
    EXPECT_EQ(block_origin_source, s);
    EXPECT_EQ(block_origin_line, 1);
    std::vector<std::string> lines;
    lines.emplace_back(next_line());
    EXPECT_EQ(s->line, 3) << c.name;
    if (c.count > 0) {
      source *rs = current_source;
      EXPECT_NE(rs, s) << c.name;
      // The name carries the line where the end keyword was found, while defline keeps the line of
      // "rept".
      EXPECT_STREQ(rs->name, "REPEAT:test.s:line 3");
      EXPECT_EQ(rs->defsrc, s);
      EXPECT_EQ(rs->defline, 1);
      EXPECT_EQ(rs->repeat, c.count);
      EXPECT_EQ(rs->irpname, nullptr);
      // The block was opened in a file, so there are no macro arguments to pass on.
      EXPECT_EQ(rs->num_params, -1);
#if HAVE_REPEAT_COUNTER
      EXPECT_EQ(rs->reptcnt, 0);
#endif
    } else {
      EXPECT_EQ(current_source, s) << c.name;
    }
    while (char *l = next_line()) lines.emplace_back(l);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(repeat_kind, REPEAT_NONE);
  }
}

// The inner "rept" raises the nesting, so the inner end keyword does not close the outer block;
// the quoted and commented ones are not counted at all. The outer body is read twice, and each
// time the inner block is collected afresh. That gives "", two passes of the inner body and " out"
// per outer pass.
TEST_F(Parse, NestedRepeatsAndHiddenKeywords) {
  source_over(with_comment("rept 2\n rept 2\n in \"endr\" 'endr' @ endr\n endr\n out\nendr\nafter\n"));
  // The blank before the inner end keyword belongs to the inner body.
  std::string in = with_comment(" in \"endr\" 'endr' @ endr");
  std::vector<std::string> expect = {"", "", in, " ", in, " ", " out",
                                     "", in, " ", in, " ", " out", "after"};
  EXPECT_EQ(read_with_repeats(), expect);
}

TEST_F(Parse, MissingRepeatEnd) {
  // The only end keyword belongs to the inner block, which leaves the outer one open at the end of
  // the text.
  source_over("rept\n body\n rept\n endr\n");
  next_line();
  begin_repeat(REPEAT_COUNT, 2, nullptr, nullptr, nest_repeat, end_repeat);
  EXPECT_EXIT(next_line(), ExitedWithCode(1),
              "fatal error 33.*missing end directive in repeat-block");
  // The body may not run on into the including file.
  abandon_block();
  source_over("inc\nendr\n", "outer.s");
  next_line();
  source_over("rept\n", "inner.s");
  next_line();
  begin_repeat(REPEAT_COUNT, 2, nullptr, nullptr, nest_repeat, end_repeat);
  EXPECT_EXIT(next_line(), ExitedWithCode(1), "fatal error 33 in line 1 of \"inner.s\"");
}

struct values_case {
  int kind;
  const char *text;
  std::vector<std::string> values;
};

// For irp, commas or blanks separate the values, quotes keep blanks and commas inside one value
// and are removed, and an empty place as in "a,,b" ends the list. For irpc, each character is a
// value, with blanks and commas skipped. In both kinds a comment ends the list, and a list without
// values still makes one pass with an empty value.
TEST_F(Parse, IrpAndIrpcValues) {
  const values_case cases[] = {
      {REPEAT_IRP, "a, \"b c\" ,d", {"a", "b c", "d"}},
      {REPEAT_IRP, "'x,y' z", {"x,y", "z"}},
      {REPEAT_IRP, "", {""}},
      {REPEAT_IRP, "   ", {""}},
      {REPEAT_IRP, "a,,b", {"a"}},
      {REPEAT_IRP, "a,b @c", {"a", "b"}},
      {REPEAT_IRPC, "abc", {"a", "b", "c"}},
      {REPEAT_IRPC, "a b,c", {"a", "b", "c"}},
      {REPEAT_IRPC, "", {""}},
      {REPEAT_IRPC, ", ,", {""}},
      {REPEAT_IRPC, "ab@cd", {"a", "b"}},
  };
  for (const values_case &c : cases) {
    std::string text = with_comment(c.text);
    source *s = source_over("irp\n body\nendr\nafter\n");
    next_line();
    // The count of 0 does not matter here: the number of passes comes from the values, so "abc" as
    // irpc gives 3.
    begin_repeat(c.kind, 0, own("v"), own(text.c_str()), nest_repeat, end_repeat);
    EXPECT_STREQ(next_line(), "");
    source *rs = current_source;
    ASSERT_NE(rs, s) << text;
    EXPECT_STREQ(rs->irpname, "v");
    EXPECT_EQ(rs->repeat, int(c.values.size())) << text;
    std::vector<std::string> seen;
    for (size_t pass = 0; pass < c.values.size(); pass++) {
      EXPECT_STREQ(next_line(), " body");  // a pass begins when its first line is read
      // The loop variable has its own index, apart from the macro parameters and from the -1 for
      // an unknown name.
      ASSERT_EQ(macro_keyword_index(rs, "v", 1), REPEAT_VAR_INDEX);
      EXPECT_EQ(macro_keyword_index(rs, "V", 1), -1);
      char buf[16];
      int n = fetch_macro_param(rs, REPEAT_VAR_INDEX, buf, sizeof buf);
      // An empty value has length 0, which is valid; only a negative result is a failure.
      ASSERT_GE(n, 0);
      seen.emplace_back(buf, size_t(n));
#if HAVE_REPEAT_COUNTER
      EXPECT_EQ(rs->reptcnt, int(pass));
#endif
    }
    EXPECT_EQ(seen, c.values) << text;
    EXPECT_STREQ(next_line(), "after");
    EXPECT_EQ(next_line(), nullptr);
  }
}

// A repeat inside an expansion must still resolve the macro's parameters, so its source takes over
// the argument names and values of the expansion it was opened in.
TEST_F(Parse, RepeatInsideAMacroKeepsItsArguments) {
  source_over("mac\nrept\n body\nendr\nendm\n");
  next_line();
  macro *m = define_macro("with_rept", end_macro, nullptr);
  m->num_argnames = 1;
  const char *p = "p", *dv = "dv";
  append_macro_arg(&m->argnames, p, p + 1);
  append_macro_arg(&m->defaults, dv, dv + 2);
  next_line();
  ASSERT_EQ(call_macro("with_rept", 9, nullptr, nullptr, 0, own("")), 1);
  source *x = current_source;
  EXPECT_STREQ(next_line(), "rept");
  begin_repeat(REPEAT_COUNT, 2, nullptr, nullptr, nest_repeat, end_repeat);
  EXPECT_EQ(block_origin_source, x->defsrc);
  EXPECT_EQ(block_origin_line, 1 + x->defline);
  EXPECT_STREQ(next_line(), "");
  source *rs = current_source;
  ASSERT_NE(rs, x);
  EXPECT_EQ(rs->num_params, 1);
  // The name list is shared with the expansion, not copied.
  EXPECT_EQ(rs->argnames, x->argnames);
  char buf[4];
  ASSERT_EQ(fetch_macro_param(rs, macro_keyword_index(rs, "p", 1), buf, sizeof buf), 2);
  EXPECT_EQ(std::string(buf, 2), "dv");
  EXPECT_STREQ(next_line(), " body");
  EXPECT_STREQ(next_line(), " body");
  // The repeat, the macro and the file all end here, and one call passes through all three.
  EXPECT_EQ(next_line(), nullptr);
}

// A source name of 2000 characters does not fit, so the middle part is cut while the prefix and
// the line number are kept whole.
TEST_F(Parse, RepeatNameIsBounded) {
  std::string longname(2000, 'n');
  source_over("rept\nx\nendr\n", longname.c_str());
  next_line();
  begin_repeat(REPEAT_COUNT, 1, nullptr, nullptr, nest_repeat, end_repeat);
  next_line();
  std::string name = current_source->name;
  EXPECT_LE(name.size(), 1023u);
  EXPECT_EQ(name.substr(0, 8), "REPEAT:n");
  EXPECT_EQ(name.substr(name.size() - 7), ":line 3");
}

// Inside an expansion the source counts lines of the macro body, here 1, but file_line_number()
// goes up to the file and gives 4, the line "x" read last before the call.
TEST_F(Parse, FileLineNumberWalksOutOfExpansions) {
  source_over("mac\n a\nendm\nx\n");
  next_line();
  define_macro("fl", end_macro, nullptr);
  next_line();
  next_line();
  EXPECT_EQ(file_line_number(), 4);
  call_macro("fl", 2, nullptr, nullptr, 0, own(""));
  next_line();
  EXPECT_EQ(current_source->line, 1);
  EXPECT_EQ(file_line_number(), 4);
}

// Takes one structure through opening, a refused second opening, closing and reopening. A
// structure is built as an unallocated section, which is active while it is open.
TEST_F(Parse, Structures) {
  section *text = create_section("struct_text", "acrx", 1);
  make_current_section(text);
  ASSERT_EQ(open_structure("point"), 1);
  section *st = open_structure_section;
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(active_section, st);
  EXPECT_STREQ(st->attr, "u");
  EXPECT_TRUE(st->flags & SEC_UNALLOCATED);

  testing::internal::CaptureStderr();
  EXPECT_EQ(open_structure("other"), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 49") && contains(err, "within structure")) << err;
  EXPECT_EQ(open_structure_section, st);

  // Only the first 5 characters count, so this is the structure that is still open. Using it
  // inside itself would need an endless size, hence the fatal error. "pointer" merely begins with
  // the same letters and is just not found.
  EXPECT_EXIT(lookup_structure("point x", 5), ExitedWithCode(1),
              "fatal error 56.*illegal structure recursion");
  EXPECT_EQ(lookup_structure("pointer", 7), nullptr);

  section *back = nullptr;
  // Closing hands back the section that was active before the structure was opened, which is why a
  // section is made current first.
  EXPECT_EQ(close_structure(&back), 1);
  EXPECT_EQ(back, text);
  EXPECT_EQ(open_structure_section, nullptr);
  EXPECT_EQ(lookup_structure("point", 5), st);
  testing::internal::CaptureStderr();
  EXPECT_EQ(close_structure(&back), 0);
  err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 50") && contains(err, "no structure")) << err;

  // A second definition takes the same section again.
  ASSERT_EQ(open_structure("point"), 1);
  EXPECT_EQ(open_structure_section, st);
  close_structure(&back);
  EXPECT_EQ(lookup_structure("point", 5), st);
}

// An ordinary section already has this name. The opening is refused, and the section must keep its
// flags and attributes and stay active.
TEST_F(Parse, StructureNamedLikeASection) {
  section *text = create_section("struct_code", "acrx", 1);
  make_current_section(text);
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_structure("struct_code"), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(contains(err, "error 68") && contains(err, "struct_code")) << err;
  EXPECT_EQ(open_structure_section, nullptr);
  EXPECT_EQ(text->flags & SEC_UNALLOCATED, 0u);
  EXPECT_STREQ(text->attr, "acrx");
  EXPECT_EQ(active_section, text);
}

// The check for a structure used inside itself compares names by the same rule as other lookups:
// "VEC" is the open "Vec" only when case is ignored.
TEST_F(Parse, StructureRecursionFollowsTheCaseRule) {
  make_current_section(create_section("struct_case", "acrx", 1));
  ASSERT_EQ(open_structure("Vec"), 1);
  EXPECT_EQ(lookup_structure("VEC", 3), nullptr);  // another name with case
  ignore_case = 1;
  EXPECT_EXIT(lookup_structure("VEC", 3), ExitedWithCode(1), "fatal error 56");
  ignore_case = 0;
  section *back;
  close_structure(&back);
}

}  // namespace
