// The parse module's name and string readers: escape sequences, identifiers
// of both syntaxes, label definitions, names, quoted strings.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ruvo.h"
#include "parse.h"
#include "atom.h"

namespace {

// Runs the parse module's readers over tables of short texts and compares both what they produce
// and where they stop. Each text sits in a line buffer, which turns returned pointers into
// offsets, and names go through take, which frees them. The expected identifiers depend on
// std_syntax, fixed at compile time from SYNTAX_DIR. Tests whose result depends on the global
// escapes_enabled hold a guard that restores it. quoted_rows feeds both check_quoted and
// copy_quoted, so counting and copying must agree on length and end.
constexpr bool std_syntax = std::string_view(SYNTAX_DIR) == "syntax/std";

// The member initializer saves the old setting before the constructor body overwrites it. The
// destructor puts it back even when a failed ASSERT leaves the test early.
struct escapes_guard {
  int saved = escapes_enabled;
  explicit escapes_guard(int on) { escapes_enabled = on; }
  ~escapes_guard() { escapes_enabled = saved; }
};

// A line buffer like the line reader's: a NUL before the text, so that
// backward scans stop there.
struct line {
  std::vector<char> buf;
  // For "ab" the buffer is 0, a, b, 0: the zero fill supplies both the leading NUL and the
  // terminator, as only the text is copied over it.
  explicit line(std::string_view text) : buf(text.size() + 2, 0) {
    std::copy(text.begin(), text.end(), buf.begin() + 1);
  }
  char *text() { return buf.data() + 1; }
  // p must point into this buffer at or after the text; an earlier pointer would wrap to a huge
  // offset.
  size_t at(const char *p) { return static_cast<size_t>(p - text()); }
};

// Takes ownership of s: it is copied, then freed with free_mem. Null becomes "<null>", so a
// missing name stays distinct from an empty one.
std::string take(char *s) {
  std::string r = s ? s : "<null>";
  if (s) free_mem(s);
  return r;
}

TEST(ReadEscape, Table) {
  escapes_guard g(1);
  struct row {
    const char *text;
    uint8_t byte;
    size_t used;
  };
  // Octal takes up to three digits and accepts 8 and 9: \89 is 8*8+9 = 73 = 0x49, \1234 stops
  // after 123, and \777 is 511, cut to 0xff. Hex reads on past two digits and keeps the low byte,
  // so \x123 uses five characters and gives 0x23. With no digit after it, \x gives 0.
  static const row rows[] = {
      {"\\\"", 0x22, 2}, {"\\'", 0x27, 2},    {"\\\\", 0x5c, 2},  {"\\b", 0x08, 2},
      {"\\e", 0x1b, 2},  {"\\f", 0x0c, 2},    {"\\n", 0x0a, 2},   {"\\r", 0x0d, 2},
      {"\\t", 0x09, 2},  {"\\101", 0x41, 4},  {"\\1234", 0x53, 4}, {"\\9", 9, 2},
      {"\\0", 0, 2},     {"\\89", 0x49, 3},   {"\\777", 0xff, 4}, {"\\x41", 0x41, 4},
      {"\\X4a", 0x4a, 4}, {"\\x123", 0x23, 5}, {"\\xg", 0, 2},     {"\\x", 0, 2},
      {"\\xFfFfz", 0xff, 6},
  };
  for (const row &r : rows) {
    line l(r.text);
    char byte = 0;
    char *end = read_escape(l.text(), &byte);
    // Plain char may be signed; without the cast 0xff would compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(byte), r.byte) << r.text;
    EXPECT_EQ(l.at(end), r.used) << r.text;
    EXPECT_EQ(read_escape(l.text(), nullptr), end) << r.text;  // out is optional
  }
}

TEST(ReadEscape, UnknownEscapeIsABackslashWithWarning36) {
  escapes_guard g(1);
  line l("\\q");
  char byte = 0;
  // The counter is global and may hold earlier tests' warnings, so only its growth is checked.
  int warnings = warning_count;
  testing::internal::CaptureStderr();
  char *end = read_escape(l.text(), &byte);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(byte, '\\');
  // Only the backslash is consumed, which leaves the q to be read next as an ordinary character.
  EXPECT_EQ(l.at(end), size_t{1});
  EXPECT_EQ(warning_count, warnings + 1);
  EXPECT_NE(err.find("warning 36"), std::string::npos) << err;
  EXPECT_NE(err.find("illegal escape sequence \\q"), std::string::npos) << err;
}

// With escapes off even a valid escape yields just its backslash, without a warning being checked
// here.
TEST(ReadEscape, EscapesOffKeepTheBackslash) {
  escapes_guard g(0);
  line l("\\n");
  char byte = 0;
  char *end = read_escape(l.text(), &byte);
  EXPECT_EQ(byte, '\\');
  EXPECT_EQ(l.at(end), size_t{1});
}

// The exit happens in a child process, so the test run goes on. The pattern leaves the line number
// open, so edits to parse don't break it.
TEST(ReadEscapeDeathTest, NotAtABackslashIsInternal) {
  line l("n");
  EXPECT_EXIT(read_escape(l.text(), nullptr), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of parse");
}

struct ident_row {
  const char *text;
  int std_len;  // length of the identifier in the std build, -1 for none
  int old_len;  // the same in the oldstyle builds
  // What read_symbol_name gives in the oldstyle builds when the text is a
  // local label there (no global label defined yet); null: the identifier.
  const char *old_symbol = nullptr;
};

// a.b is one name in the std build but ends after the a in oldstyle. Bytes above 0x7f neither
// start nor continue a name. The oldstyle local labels come back starting with a blank, which
// read_ident refuses as a first character, so they can't equal a plain identifier.
const ident_row ident_rows[] = {
    {"abc def", 3, 3},
    {"a1_b2+", 5, 5},
    {"_x", 2, 2},
    {"Zz9", 3, 3},
    {".loop", 5, 5, "  loop"},
    {"a.b", 3, 1, " a b"},
    {"a$b", 3, 1, "  a$"},
    {"$x", 2, -1},
    {"@x", 2, -1},
    {"@", -1, -1},
    {"@@", -1, -1},
    {"_", -1, -1},
    {"_ x", -1, -1},
    {".", -1, -1},
    {"$", -1, -1},
    {"..", 2, -1},
    {"1abc", -1, -1},
    {"", -1, -1},
    {" abc", -1, -1},
    {"\xe9t\xe9", -1, -1},
    {"a\xe9", 1, 1},
};

TEST(Identifiers, SkipAndReadFollowTheBuildsRule) {
  for (const ident_row &r : ident_rows) {
    int want = std_syntax ? r.std_len : r.old_len;
    line l(r.text);
    char *end = skip_ident(l.text());
    if (want < 0) {
      EXPECT_EQ(end, nullptr) << r.text;
    } else {
      ASSERT_NE(end, nullptr) << r.text;
      EXPECT_EQ(l.at(end), size_t(want)) << r.text;
    }
    char *cursor = l.text();
    std::string name = take(read_ident(&cursor));
    EXPECT_EQ(name, want < 0 ? "<null>" : std::string(r.text, want)) << r.text;
    // A failed read must leave the cursor at the start.
    EXPECT_EQ(l.at(cursor), size_t(want < 0 ? 0 : want)) << r.text;
    cursor = l.text();
    // name is already "<null>" where no identifier exists, so one comparison also covers the rows
    // in which read_symbol_name must fail.
    EXPECT_EQ(take(read_symbol_name(&cursor)), !std_syntax && r.old_symbol ? r.old_symbol : name)
        << r.text;
  }
}

TEST(ReadLabelDef, ColonRules) {
  struct row {
    const char *text;
    int colon_required;
    const char *name;  // null: no label
    size_t cursor;     // where the cursor ends
  };
  // A name in the first column may go without a colon unless one is required; an indented name
  // needs it in either case. The cursor passes blanks before the colon and the colon itself, or
  // one blank if there is no colon: "label  :x" ends at 5 + 2 + 1 = 8.
  static const row rows[] = {
      {"label: nop", 0, "label", 6},
      {"label: nop", 1, "label", 6},
      {"label nop", 0, "label", 6},
      {"label nop", 1, nullptr, 0},
      {"label", 0, "label", 5},
      {"label  :x", 1, "label", 8},
      {" label nop", 0, nullptr, 0},
      {" label: nop", 0, "label", 7},
      {"\tlabel\t:\tnop", 0, "label", 8},
      {"9lives: nop", 0, nullptr, 0},
      {": nop", 0, nullptr, 0},
      {"", 0, nullptr, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    char *cursor = l.text();
    EXPECT_EQ(take(read_label_def(&cursor, r.colon_required)), r.name ? r.name : "<null>")
        << r.text << " " << r.colon_required;
    // When the colon is missing but required, the cursor stays at 0 although a name was there to
    // read.
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text << " " << r.colon_required;
  }
}

TEST(ReadName, QuotedAndPlainNames) {
  // The comment character is a run-time value here, so these texts are built as strings and the
  // table can't be made of literals alone.
  std::string comment = std::string("file") + line_comment_char + "c";
  std::string lone_comment = std::string(1, line_comment_char) + "c";
  struct row {
    std::string text;
    const char *name;
    size_t cursor;
  };
  // Quotes are dropped but escapes stay undecoded. Blanks after a name are skipped while a comma
  // is left: the first row ends at 11 + 2 = 13. An empty quoted name is an empty string, not null,
  // and an unterminated one runs to the end of the text.
  const row rows[] = {
      {"\"my file.s\"  , x", "my file.s", 13},
      {"'a \"b\" c' x", "a \"b\" c", 10},
      {"\"a\\n\"", "a\\n", 5},
      {"\"\" x", "", 3},
      {"\"unterminated x", "unterminated x", 15},
      {"file.s, x", "file.s", 6},
      {"file.s  x", "file.s", 8},
      {"dir/f-1.bin\tx", "dir/f-1.bin", 12},
      {comment, "file", 4},
      {lone_comment, nullptr, 0},
      {", x", nullptr, 0},
      {" x", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    char *cursor = l.text();
    EXPECT_EQ(take(read_name(&cursor)), r.name ? r.name : "<null>") << r.text;
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text;
  }
}

struct quoted_row {
  const char *text;
  // Kept apart from the text because the last row has no opening quote.
  char delim;
  int escapes;
  const char *bytes;  // the string's bytes, in order
  size_t count;
  size_t end;      // position after the string
  int warnings;    // "%c expected" warnings
};

// A doubled delimiter stands for one: 'it''s' has 4 bytes but ends at 7, while the same pair
// inside double quotes stays two characters. With escapes on, \" doesn't close the string, so
// "ab\" runs to the end and warns. A missing opening quote warns too, and reading starts at the
// first character.
const quoted_row quoted_rows[] = {
    {"\"abc\",1", '"', 0, "abc", 3, 5, 0},
    {"'it''s' x", '\'', 0, "it's", 4, 7, 0},
    {"\"it''s\"", '"', 0, "it''s", 5, 7, 0},
    {"\"\"", '"', 0, "", 0, 2, 0},
    {"\"\"\"\"", '"', 0, "\"", 1, 4, 0},
    {"\"a\\n\"", '"', 1, "a\n", 2, 5, 0},
    {"\"a\\n\"", '"', 0, "a\\n", 3, 5, 0},
    {"\"\\\"\"", '"', 1, "\"", 1, 4, 0},
    {"\"\\x41\\101\"", '"', 1, "AA", 2, 10, 0},
    {"\"abc", '"', 0, "abc", 3, 4, 1},
    {"\"", '"', 0, "", 0, 1, 1},
    {"\"ab\\\"", '"', 1, "ab\"", 3, 5, 1},
    {"abc\" x", '"', 0, "abc", 3, 4, 1},
};

TEST(CheckQuoted, CountsCharactersAndWarnsWithoutDelimiters) {
  for (const quoted_row &r : quoted_rows) {
    escapes_guard g(r.escapes);
    line l(r.text);
    // No row has 99 characters, so a count left unwritten shows up.
    size_t count = 99;
    int warnings = warning_count;
    testing::internal::CaptureStderr();
    char *end = check_quoted(l.text(), r.delim, &count);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, r.count) << r.text;
    EXPECT_EQ(l.at(end), r.end) << r.text;
    EXPECT_EQ(warning_count - warnings, r.warnings) << r.text;
    if (r.warnings) {
      EXPECT_NE(err.find(std::string("warning 7: ") + r.delim + " expected"), std::string::npos)
          << err;
    }
    // This call comes after the capture and the warning comparison, so its own warnings affect
    // neither.
    EXPECT_EQ(check_quoted(l.text(), r.delim, nullptr), end) << r.text;  // count is optional
  }
}

TEST(CopyQuoted, ElementsHoldTheByteLowByteFirst) {
  for (const quoted_row &r : quoted_rows) {
    escapes_guard g(r.escapes);
    for (int width : {8, 16, 32}) {
      size_t element = width / 8;
      // The spare last byte keeps its 0xaa unless the copy runs too far. The same fill shows
      // whether the upper bytes of wide elements are really zeroed.
      std::vector<uint8_t> buf(r.count * element + 1, 0xaa);
      line l(r.text);
      testing::internal::CaptureStderr();
      char *end = copy_quoted(buf.data(), l.text(), r.delim, width);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(l.at(end), r.end) << r.text;
      for (size_t i = 0; i < r.count; i++) {
        EXPECT_EQ(buf[i * element], static_cast<uint8_t>(r.bytes[i])) << r.text << " " << i;
        // At width 16 "AA" must be stored as 41 00 41 00.
        for (size_t k = 1; k < element; k++) EXPECT_EQ(buf[i * element + k], 0) << r.text;
      }
      EXPECT_EQ(buf.back(), 0xaa) << r.text << ": wrote past the string";
    }
  }
}

TEST(CopyQuotedDeathTest, WidthNotAMultipleOfEightIsInternal) {
  line l("\"ab\"");
  uint8_t buf[8];
  EXPECT_EXIT(copy_quoted(buf, l.text(), '"', 12), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of parse");
}

TEST(QuotedToData, BlocksOfElementsAndTheOneCharacterCase) {
  escapes_guard g(1);
  struct row {
    const char *text;
    int width;
    int made;          // 0: no block, the cursor stays
    const char *data;  // the block's bytes
    size_t size;
    size_t cursor;
  };
  // One character at width 8 makes no block, whether it is plain, an escape or a doubled quote; an
  // empty string still makes one. 'a\0b' at width 32 takes 3 * 4 = 12 bytes, and its embedded
  // zeros are why size is given separately.
  static const row rows[] = {
      {"\"ab\",x", 8, 1, "ab", 2, 4},
      {"\"ab\",x", 16, 1, "a\0b\0", 4, 4},
      {"'a\\0b'", 32, 1, "a\0\0\0\0\0\0\0b\0\0\0", 12, 6},
      {"\"\"", 8, 1, "", 0, 2},
      {"\"\"", 16, 1, "", 0, 2},
      {"'x' ", 8, 0, "", 0, 0},
      {"'\\n'", 8, 0, "", 0, 0},
      {"''''", 8, 0, "", 0, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    char *cursor = l.text();
    data_block *db = quoted_to_data(&cursor, r.text[0], r.width);
    EXPECT_EQ(l.at(cursor), r.cursor) << r.text;
    if (!r.made) {
      EXPECT_EQ(db, nullptr) << r.text;
      continue;
    }
    ASSERT_NE(db, nullptr) << r.text;
    ASSERT_EQ(db->size, r.size) << r.text;
    EXPECT_EQ(db->relocs, nullptr);
    if (r.size == 0) {
      // An empty string gives a block without storage, so size must be looked at before data.
      EXPECT_EQ(db->data, nullptr) << r.text;
    }
    for (size_t i = 0; i < r.size; i++)
      EXPECT_EQ(db->data[i], static_cast<uint8_t>(r.data[i])) << r.text << " " << i;
  }
}

TEST(QuotedToDataDeathTest, WidthNotAMultipleOfEightIsInternal) {
  line l("\"ab\"");
  char *cursor = l.text();
  EXPECT_EXIT(quoted_to_data(&cursor, '"', 12), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of parse");
}

TEST(IsParenthesized, OneGroupWithBlanksAround) {
  struct row {
    const char *text;
    size_t len;  // operand length; 0 for the whole text
    int result;
  };
  // The first parenthesis must close at the operand's end: (a)+(b) starts and ends with one but
  // fails. The rows with a length show that the end pointer counts, not the NUL: (hl),a passes
  // when cut to 4.
  static const row rows[] = {
      {"(a)", 0, 1},         {"  ( a )  ", 0, 1}, {"((a)+(b))", 0, 1}, {"(a)+(b)", 0, 0},
      {"(a) b", 0, 0},       {"a", 0, 0},         {"(a", 0, 0},        {"a(b)", 0, 0},
      {"", 0, 0},            {"(hl),a", 4, 1},    {"(ix+(2)),a", 8, 1}, {"(a)+1", 3, 1},
      {"((a)", 0, 0},
  };
  for (const row &r : rows) {
    line l(r.text);
    size_t len = r.len ? r.len : std::string_view(r.text).size();
    EXPECT_EQ(is_parenthesized(l.text(), l.text() + len), r.result) << r.text;
  }
}

TEST(LineHelpers, LineEndAndBackOverBlanks) {
  line l("ab  \t");
  EXPECT_EQ(l.at(line_end(l.text())), size_t{5});
  EXPECT_EQ(l.at(back_over_blanks(l.text() + 5)), size_t{2});
  EXPECT_EQ(l.at(back_over_blanks(l.text() + 2)), size_t{2});
  // With nothing but blanks the backward scan ends at the text's start, where the NUL in front
  // stops it.
  line blanks("   ");
  EXPECT_EQ(blanks.at(back_over_blanks(blanks.text() + 3)), size_t{0});
}

}  // namespace
