// The std syntax hooks the core calls: number prefixes, local labels, the
// operand scanner, macro arguments, escapes in macro bodies, parameter
// qualifiers, the options and the directive lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ruvo.h"
#include "std_syntax.h"

namespace {

// A line buffer like the line reader's: a NUL before the text.
struct line {
  // Two bytes longer than the text and filled with zeros, which supplies the NUL in front and the
  // terminator. "1$" is held as 0, '1', '$', 0.
  std::vector<char> buf;
  explicit line(std::string_view text) : buf(text.size() + 2, 0) {
    std::copy(text.begin(), text.end(), buf.begin() + 1);
  }
  char *text() { return buf.data() + 1; }
  // Turns a cursor returned by a hook into an offset the tables can state. The pointer must lie
  // within this buffer.
  size_t at(const char *p) { return static_cast<size_t>(p - text()); }
};

// Takes the diagnostic counters as they are when the object is created. This fixture does not
// reset them, so the object has to be created just before the call under test and is then read as
// a difference.
struct counts {
  int errors = error_count;
  int warnings = warning_count;
  int new_errors() const { return error_count - errors; }
  int new_warnings() const { return warning_count - warnings; }
};

// The syntax module as the driver leaves it: directives hashed, default flags.
class StdSyntax : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = false;
    // The symbol and parse tables are built once per process, while setup_syntax runs before every
    // test.
    if (!ready) {
      setup_symbol_tables();
      setup_parse();
      ready = true;
    }
    // Both flags are cleared before setup_syntax, because it derives escapes_enabled from
    // no_escapes.
    dot_not_needed = 0;
    no_escapes = 0;
    ASSERT_EQ(setup_syntax(), 1);
  }
};

TEST_F(StdSyntax, SetupFixesCoreSettings) {
  // Starts from the opposite value, so the 1 seen below can only come from setup_syntax.
  escapes_enabled = 0;
  no_escapes = 0;
  setup_syntax();
  EXPECT_EQ(pc_symbol_char, '.');
  EXPECT_EQ(nocase_macros, 1);
  EXPECT_EQ(escapes_enabled, 1);
  no_escapes = 1;
  setup_syntax();
  EXPECT_EQ(escapes_enabled, 0);
  // Runs set-up once more with the option off, which leaves escapes enabled again.
  no_escapes = 0;
  setup_syntax();
  EXPECT_EQ(syntax_message_count, 24);
}

TEST_F(StdSyntax, RadixPrefix) {
  // digits_at is where the digits start. A two-character prefix is skipped, but the octal "017"
  // keeps its leading zero and stays at 0. A "0" followed by an unknown letter, as in "0z", is
  // read as plain decimal.
  struct row {
    const char *text;
    int radix;
    size_t digits_at;
  };
  static const row rows[] = {
      {"0x1F", 16, 2}, {"0X1f", 16, 2}, {"0b101", 2, 2}, {"0B101", 2, 2}, {"017", 8, 0},
      {"0d17", 10, 2}, {"0D17", 10, 2}, {"0f17", 10, 2}, {"0F1", 10, 2},  {"0r17", 10, 2},
      {"0R17", 10, 2}, {"17", 10, 0},   {"0", 10, 0},    {"0z", 10, 0},   {"x17", 0, 0},
      {"", 0, 0},      {"9x", 10, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    // Starts at -1, which no row expects, so a hook that leaves the radix unset is caught. Text
    // without a number must actively store 0.
    int radix = -1;
    char *p = scan_radix_prefix(l.text(), &radix);
    EXPECT_EQ(radix, r.radix) << r.text;
    EXPECT_EQ(l.at(p), r.digits_at) << r.text;
  }
  char digits[] = "123";
  // This syntax has no radix suffixes, so the end of the digits comes back unchanged.
  EXPECT_EQ(scan_radix_suffix(digits, digits + 3), digits + 3);
}

TEST_F(StdSyntax, LocalLabels) {
  // Local names are built from the latest global label: ".1" after "glob" becomes " glob .1",
  // which lets the same local label be used again under another global one.
  recent_global_label = "glob";
  // Two spellings are accepted: "." followed by digits or underscores, and digits, with an
  // optional "_" before them, followed by "$". Scanning stops at the first character that does not
  // belong, so "._x" uses two characters and "12$x" three.
  struct row {
    const char *text;
    const char *name;  // null: no local label
    size_t cursor;
  };
  static const row rows[] = {
      {".1", " glob .1", 2},     {".12 + 1", " glob .12", 4}, {"._x", " glob ._", 2},
      {".1_2", " glob .1_2", 4}, {"1$", " glob 1$", 2},      {"10$ ,", " glob 10$", 4},
      {"_1$", " glob _1$", 3},   {"_$", nullptr, 0},         {".x", nullptr, 0},
      {"1", nullptr, 0},         {"1_$", nullptr, 0},        {"x1$", nullptr, 0},
      {".", nullptr, 0},         {"$", nullptr, 0},          {"12$x", " glob 12$", 3},
  };
  for (const row &r : rows) {
    line l(r.text);
    char *cursor = l.text();
    char *name = scan_local_label(&cursor);
    if (!r.name) {
      EXPECT_EQ(name, nullptr) << r.text;
      // Text that is no local label must leave the cursor alone, so the caller can try another
      // reading.
      EXPECT_EQ(cursor, l.text()) << r.text;
      continue;
    }
    ASSERT_NE(name, nullptr) << r.text;
    EXPECT_STREQ(name, r.name) << r.text;
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text;
    // The name is allocated for the caller, who has to release it.
    free_mem(name);
  }
}

TEST_F(StdSyntax, OperandEnd) {
  // A comma ends the operand only outside parentheses and quotes, so "(1,2),3" ends at 5. A "#"
  // outside quotes ends it too. Unbalanced parentheses are warned about without stopping the scan:
  // "a)),b" gives two warnings and still ends at the comma, at 3.
  struct row {
    const char *text;
    size_t end;
    int warnings;
  };
  static const row rows[] = {
      {"%eax,%ebx", 4, 0},   {"(1,2),3", 5, 0},      {"f(1,2", 5, 1},  {"1)", 2, 1},
      {"'#',1", 3, 0},       {"\"a,b#\" , 2", 7, 0}, {"x # c", 2, 0},  {"", 0, 0},
      {"((a)", 4, 1},        {"a)),b", 3, 2},        {"8(%ebp,%eax,4), %ecx", 14, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    counts c;
    char *end = find_operand_end(l.text());
    EXPECT_EQ(l.at(end), r.end) << r.text;
    EXPECT_EQ(c.new_warnings(), r.warnings) << r.text;
    EXPECT_EQ(c.new_errors(), 0) << r.text;
  }
}

TEST_F(StdSyntax, CheckEol) {
  // Blanks and a comment may follow a statement. Anything else brings one warning and no error.
  static const struct {
    const char *text;
    int warnings;
  } rows[] = {{"", 0}, {"   ", 0}, {"  # note", 0}, {" x", 1}, {",", 1}};
  for (const auto &r : rows) {
    line l(r.text);
    counts c;
    check_eol(l.text());
    EXPECT_EQ(c.new_warnings(), r.warnings) << r.text;
  }
}

TEST_F(StdSyntax, MacroArguments) {
  // Quotes are dropped from the argument but counted in next, so "a b, c" in quotes moves the
  // cursor by 8. A character constant is evaluated to decimal text: 'A'+1 becomes 66. Only the
  // first "=" separates a keyword, so "a==b" passes "=b" for a.
  struct row {
    const char *text;
    const char *keyword;  // "" for none
    const char *arg;
    size_t next;
    int warnings;
  };
  static const row rows[] = {
      {"a b", "", "a", 1, 0},
      {"a,b", "", "a", 1, 0},
      {"(a, b) c", "", "(a, b)", 6, 0},
      {"f(x) y", "", "f(x)", 4, 0},
      {"x)", "", "x", 1, 0},
      {"x # c", "", "x", 1, 0},
      {"\"a b, c\" d", "", "a b, c", 8, 0},
      {"\"open", "", "open", 5, 1},
      {"'A'", "", "65", 3, 0},
      {"'A'+1, 2", "", "66", 5, 0},
      {"key = val, x", "key", "val", 9, 0},
      {"n=\"q r\"", "n", "q r", 7, 0},
      {"k='B'", "k", "66", 5, 0},
      {",x", "", "", 0, 0},
      {"a==b", "a", "=b", 4, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    counts c;
    // Preset to -1 so the checks below show that the scanner stores a length itself, with 0 for an
    // argument without a keyword.
    text_span arg = {-1, nullptr}, keyword = {-1, nullptr};
    char *next = scan_macro_argument(nullptr, l.text(), &arg, &keyword);
    ASSERT_NE(next, nullptr) << r.text;
    EXPECT_EQ(l.at(next), r.next) << r.text;
    // A span has a length and need not end in NUL, so the string is built from both parts.
    EXPECT_EQ(std::string(arg.text, size_t(arg.len)), r.arg) << r.text;
    EXPECT_EQ(keyword.len, int(std::strlen(r.keyword))) << r.text;
    if (keyword.len > 0) {
      EXPECT_EQ(std::string(keyword.text, size_t(keyword.len)), r.keyword) << r.text;
    }
    EXPECT_EQ(c.new_warnings(), r.warnings) << r.text;
  }
}

// A macro expansion with parameters name (bound to "VAL"), e (bound empty)
// and long (bound to a 40-character text).
source *expansion() {
  static char body[] = "\n";
  source *src = create_source("m", nullptr, body, 1);
  // The list is kept between calls. Appending on every call would add the three names again.
  static macro_arg *names = nullptr;
  if (!names) {
    for (const char *n : {"name", "e", "long"}) append_macro_arg(&names, n, n + std::strlen(n));
  }
  src->argnames = names;
  src->num_params = 3;
  static char val[] = "VAL", empty[] = "", longer[] = "0123456789012345678901234567890123456789";
  // Values are matched to names by position, so the order here must follow the list: name, e,
  // long.
  src->param[0] = val;
  src->param_len[0] = 3;
  src->param[1] = empty;
  src->param_len[1] = 0;
  src->param[2] = longer;
  src->param_len[2] = 40;
  // The number that "\@" expands to.
  src->id = 42;
  return src;
}

TEST_F(StdSyntax, MacroEscapes) {
  source *src = expansion();
  // result is the number of characters written and cursor the number consumed. An escape that
  // yields nothing does not end the call: "\e\name" passes the empty parameter and goes on to
  // "VAL", consuming 2 + 5 = 7. The whole identifier is looked up, so "\names" does not match name
  // and only its first two characters are copied.
  struct row {
    const char *text;
    int result;
    const char *written;
    size_t cursor;
  };
  static const row rows[] = {
      {"x", 0, "", 0},
      {"\\@x", 2, "42", 2},
      {"\\()y", 0, "", 3},
      {"\\name,", 3, "VAL", 5},
      {"\\names", 2, "\\n", 2},  // no parameter "names": left as written
      {"\\\\name", 1, "\\", 2},
      {"\\q", 2, "\\q", 2},
      {"\\e\\name", 3, "VAL", 7},
      {"\\()\\@", 2, "42", 5},
      {"\\", 1, "\\", 1},
      {"\\(x", 2, "\\(", 2},
  };
  for (const row &r : rows) {
    line l(r.text);
    char out[64] = {};
    char *cursor = l.text();
    int n = expand_macro_escape(src, &cursor, out, sizeof out);
    EXPECT_EQ(n, r.result) << r.text;
    // The guard keeps a result of -1 from being converted into a huge length.
    EXPECT_EQ(std::string(out, n > 0 ? size_t(n) : 0), r.written) << r.text;
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text;
  }
}

TEST_F(StdSyntax, MacroEscapeNeedsRoom) {
  source *src = expansion();
  // Too little room gives -1. "\@" is refused with room for 2 although "42" is two characters
  // long, whereas a parameter text may fill the buffer exactly, as the 40-character case below
  // shows. In "\e\long" the cursor must return to the start even though "\e" had already been
  // passed.
  static const struct {
    const char *text;
    size_t room;
  } rows[] = {{"\\@", 2}, {"\\long", 39}, {"\\e\\long", 20}, {"\\q", 1}};
  for (const auto &r : rows) {
    line l(r.text);
    char out[64];
    char *cursor = l.text();
    EXPECT_EQ(expand_macro_escape(src, &cursor, out, r.room), -1) << r.text;
    EXPECT_EQ(cursor, l.text()) << r.text;  // the reader grows and calls again
  }
  line l("\\long");
  char out[64];
  char *cursor = l.text();
  EXPECT_EQ(expand_macro_escape(src, &cursor, out, 40), 40);
}

std::vector<std::string> defaults_of(macro *m) {
  std::vector<std::string> v;
  // A required parameter is marked by a special length and has no text, which sets it apart from
  // an empty default of length 0.
  for (macro_arg *a = m->defaults; a; a = a->next)
    v.push_back(a->len == MACRO_ARG_NO_TEXT ? "<required>" : std::string(a->text(), size_t(a->len)));
  return v;
}

TEST_F(StdSyntax, ParamQualifiers) {
  // A default ends at a comma outside parentheses and keeps the blanks before it, giving "f(1,2)
  // ". The default of a vararg runs on to the end of the text. Giving both :req and a default is
  // an error, but the default is still stored and replaces the required mark.
  struct row {
    const char *text;
    long next;  // -1: none
    const char *def;  // null: nothing appended
    int vararg;
    int errors;
  };
  static const row rows[] = {
      {":req, b", 4, "<required>", -1, 0},
      {":REQ  x", 6, "<required>", -1, 0},
      {":req=2, x", 6, "2", -1, 1},
      {":req = 2", 8, "2", -1, 1},
      {":vararg", 7, "", 0, 0},
      {":VarArg = a b", 13, "a b", 0, 0},
      {"=1, c", 2, "1", -1, 0},
      {"= f(1,2) , c", 9, "f(1,2) ", -1, 0},
      {"=", 1, "", -1, 0},
      {":foo", -1, nullptr, -1, 0},
      {":requ", -1, nullptr, -1, 0},
      {":", -1, nullptr, -1, 0},
      {", b", -1, nullptr, -1, 0},
  };
  for (const row &r : rows) {
    macro m{};
    // -1 means no vararg parameter. The call passes position 0, so a vararg qualifier must store 0
    // here.
    m.vararg = -1;
    line l(r.text);
    char name[] = "p";
    counts c;
    char *next = read_param_qualifier(&m, 0, name, l.text());
    if (r.next < 0) {
      EXPECT_EQ(next, nullptr) << r.text;
    } else {
      ASSERT_NE(next, nullptr) << r.text;
      EXPECT_EQ(l.at(next), size_t(r.next)) << r.text;
    }
    std::vector<std::string> d = defaults_of(&m);
    if (r.def) {
      // ASSERT, because d[0] is read next and an empty list has no such element.
      ASSERT_EQ(d.size(), 1u) << r.text;
      EXPECT_EQ(d[0], r.def) << r.text;
    } else {
      EXPECT_TRUE(d.empty()) << r.text;
    }
    EXPECT_EQ(m.vararg, r.vararg) << r.text;
    EXPECT_EQ(c.new_errors(), r.errors) << r.text;
  }
}

TEST_F(StdSyntax, Options) {
  // Names must match in full: neither the longer "-aligned" nor the shortened "-nodotneede" is
  // taken.
  struct row {
    const char *opt;
    int taken;
  };
  static const row rows[] = {
      {"-align", 1},     {"-nodotneeded", 1}, {"-noesc", 1},   {"-ac", 1},
      {"-sdlimit=8", 1}, {"-aligned", 0},     {"-ac2", 0},     {"-esc", 0},
      {"-sdlimit", 0},   {"-m64", 0},         {"-nodotneede", 0},
  };
  for (const row &r : rows) {
    std::string opt = r.opt;
    EXPECT_EQ(parse_syntax_option(opt.data()), r.taken) << r.opt;
  }
  EXPECT_EQ(align_data, 1);
  EXPECT_EQ(dot_not_needed, 1);
  EXPECT_EQ(no_escapes, 1);
  EXPECT_EQ(alloc_commons, 1);
  // Cleared by hand for the tests that follow, as SetUp resets only two of these four.
  align_data = dot_not_needed = no_escapes = alloc_commons = 0;

  // The leading number counts and the rest is ignored, so "+16x" gives 16. Zero, a negative
  // number, an empty value and text without a number all store -1.
  static const struct {
    const char *opt;
    taddr limit;
  } limits[] = {{"-sdlimit=8", 8},   {"-sdlimit=+16x", 16}, {"-sdlimit=0", -1},
                {"-sdlimit=", -1},   {"-sdlimit=-4", -1},   {"-sdlimit=1", 1},
                {"-sdlimit=abc", -1}};
  for (const auto &l : limits) {
    std::string opt = l.opt;
    ASSERT_EQ(parse_syntax_option(opt.data()), 1);
    EXPECT_EQ(small_data_limit, l.limit) << l.opt;
  }
  small_data_limit = -1;
}

TEST_F(StdSyntax, DirectiveLookup) {
  // Finds the expected index by a plain search through the table, independently of the hashed
  // lookup being tested.
  auto row_of = [](const char *name) {
    for (int i = 0; i < directive_count; i++)
      if (!std::strcmp(directive_table[i].name, name)) return i;
    return -1;
  };
  int byte_row = row_of("byte");
  ASSERT_GE(byte_row, 0);
  // The name must match as a whole word in either letter case. Leading blanks are skipped, so "
  // .byte" ends at 2 + 5 = 7. Without a match the cursor does not move.
  struct row {
    const char *text;
    int nodot;
    int found;  // 1: the byte row
    size_t cursor;
  };
  static const row rows[] = {
      {".byte 1", 0, 1, 5}, {".BYTE 1", 0, 1, 5}, {"  .byte", 0, 1, 7}, {".bytes 1", 0, 0, 0},
      {"byte 1", 0, 0, 0},  {"byte 1", 1, 1, 4},  {".byte", 1, 1, 5},   {".", 0, 0, 0},
      {"1", 1, 0, 0},       {".byt", 0, 0, 0},
  };
  for (const row &r : rows) {
    // Set per row and read during the lookup: "byte 1" is a directive only while this flag is on,
    // and ".byte" is found either way.
    dot_not_needed = r.nodot;
    line l(r.text);
    char *cursor = l.text();
    int found = find_directive(&cursor);
    EXPECT_EQ(found, r.found ? byte_row : -1) << r.text;
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text;
  }
  dot_not_needed = 0;
  // Each table entry must lead back to its own index, so two rows with the same name would fail
  // here.
  for (int i = 0; i < directive_count; i++) {
    std::string text = std::string(".") + directive_table[i].name;
    char *cursor = text.data();
    EXPECT_EQ(find_directive(&cursor), i) << text;
  }
}

}  // namespace
