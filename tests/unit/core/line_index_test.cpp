// The index of line starts behind the message echo: it must name the same
// line starts as counting line ends from the start of the text, for every
// kind of line end, in any order of questions, and grow only as far as asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_index.h"

namespace {

// Line starts counted from the first byte, the way the echo counted them
// before it had an index: LF, CR, or CR LF as one line end; a line starts
// only below the size.
std::vector<size_t> counted_starts(const std::string &t) {
  std::vector<size_t> starts;
  size_t i = 0;
  while (i < t.size()) {
    starts.push_back(i);
    while (i < t.size() && t[i] != '\n' && t[i] != '\r') i++;
    if (i >= t.size()) break;
    char c = t[i++];
    if (c == '\r' && i < t.size() && t[i] == '\n') i++;
  }
  return starts;
}

bool has_cr(const std::string &t) { return t.find('\r') != std::string::npos; }

// Many lines of every kind of ending, crossing many marks of the index.
std::string mixed_lines(int lines) {
  static const char *const ends[] = {"\n", "\r\n", "\r", "\n\r", ""};
  std::string t;
  for (int n = 0; n < lines; n++) {
    t += "l" + std::to_string(n);
    if (n % 7 == 3) t += '\0';
    t += ends[n % 5];
  }
  return t + "\n";
}

std::string plain_lines(int lines) {
  std::string t;
  for (int n = 0; n < lines; n++) t += (n % 3 ? "\tnop " : "") + std::to_string(n) + "\n";
  return t;
}

const std::vector<std::string> &texts() {
  static const std::vector<std::string> all = {
      "",
      "\n",
      "a",
      "one\ntwo\nthree\n",
      "last line without end",
      "crlf\r\nlines\r\n",
      "lone\rcr\rends\r",
      "lf\n\rcr\n\r",
      "cr at end\r",
      "nul\0inside\nline\n",
      std::string("\0\n\0\r\0", 5),
      "\n\n\r\r\n\n",
      mixed_lines(1000),
      plain_lines(1000),
  };
  return all;
}

indexed_text as_text(const std::string &t) { return {t.data(), t.size(), !has_cr(t)}; }

TEST(LineIndex, LineStartsAreTheCountedOnes) {
  for (const std::string &t : texts()) {
    std::vector<size_t> want = counted_starts(t);
    line_index ix{};
    for (uint32_t line = 1; line <= want.size() + 2; line++) {
      size_t expect = line <= want.size() ? want[line - 1] : no_line;
      EXPECT_EQ(line_start(&ix, as_text(t), line), expect) << "line " << line << " of text "
                                                           << t.substr(0, 40);
    }
    EXPECT_EQ(line_start(&ix, as_text(t), 0), no_line);
  }
}

TEST(LineIndex, LineAtEachOffset) {
  for (const std::string &t : texts()) {
    std::vector<size_t> starts = counted_starts(t);
    std::vector<uint32_t> want(t.size() + 2, 0);
    for (size_t n = 0; n < starts.size(); n++) want[starts[n]] = uint32_t(n + 1);
    line_index ix{};
    for (size_t at = 0; at < want.size(); at++)
      EXPECT_EQ(line_starting_at(&ix, as_text(t), at), want[at]) << "offset " << at;
  }
}

// Messages come in any order: far lines first, then near ones, and offsets
// between questions about lines; each answer is the same as a fresh count.
TEST(LineIndex, AnyOrderOfQuestions) {
  for (const std::string &t : {mixed_lines(500), plain_lines(500)}) {
    std::vector<size_t> want = counted_starts(t);
    line_index ix{};
    const uint32_t order[] = {400, 3, 33, 32, 31, 64, 65, 1, 499, 500, 501, 250, 97};
    for (uint32_t line : order) {
      size_t expect = line <= want.size() ? want[line - 1] : no_line;
      EXPECT_EQ(line_start(&ix, as_text(t), line), expect) << "line " << line;
      if (expect != no_line) {
        EXPECT_EQ(line_starting_at(&ix, as_text(t), expect), line);
      }
    }
  }
}

// A text nobody asks about costs nothing; a question about an early line of a
// long text reads no further than that line, and the marks are sparse.
TEST(LineIndex, GrowsOnlyAsFarAsAsked) {
  std::string t = plain_lines(100000);
  line_index ix{};
  EXPECT_EQ(ix.count, 0u);
  EXPECT_EQ(ix.marks, nullptr);
  ASSERT_NE(line_start(&ix, as_text(t), 5), no_line);
  EXPECT_EQ(ix.last_line, 5u);
  EXPECT_EQ(ix.count, 1u);
  ASSERT_NE(line_start(&ix, as_text(t), 100000), no_line);
  EXPECT_EQ(ix.count, (100000 - 1) / line_index_stride + 1);
  EXPECT_FALSE(ix.at_end);
  EXPECT_EQ(line_start(&ix, as_text(t), 100001), no_line);
  EXPECT_TRUE(ix.at_end);
}

// The plain search (LF only) and the byte search agree on texts without CR.
TEST(LineIndex, PlainSearchAgrees) {
  std::string t = plain_lines(300) + "tail";
  for (size_t at = 0; at <= t.size(); at++)
    EXPECT_EQ(next_line_start(t.data(), t.size(), at, true),
              next_line_start(t.data(), t.size(), at, false))
        << "offset " << at;
}

}  // namespace
