// The reader is linked into the program only, so the test compiles it in.
#include "ruofdump.cpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A FILE that collects what is written to it.
struct capture {
  // A tmpfile is deleted when it is closed, so the tests leave nothing behind.
  FILE *f = std::tmpfile();
  ~capture() { std::fclose(f); }
  // Flushes pending output, then reads the file from its start. Reading to the end leaves the
  // position there, so later output is appended.
  std::string text() {
    std::fflush(f);
    std::string s;
    std::rewind(f);
    // c is an int so that a byte of 0xff is not taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
      s += static_cast<char>(c);
    return s;
  }
};

struct reader_fixture : ::testing::Test {
  capture out, err;
  std::vector<uint8_t> bytes;
  // The reader works on globals. The bytes are moved into the fixture first, because file_buffer
  // keeps only a pointer and the caller's vector may be a temporary.
  void use(std::vector<uint8_t> b) {
    bytes = std::move(b);
    file_buffer = bytes.data();
    file_size = bytes.size();
    read_cursor = 0;
    dump_out = out.f;
    dump_err = err.f;
  }
  // Some tests replace the allocator, and a replacement left behind would reach the tests that
  // follow.
  void TearDown() override { dump_alloc = std::malloc; }
};

// cursor is where reading must end: behind the first byte and all bytes it announces.
struct packed_case {
  std::vector<uint8_t> bytes;
  bool sign_extend;
  int64_t value;
  size_t cursor;
};

// A first byte below 0x80 is the value itself, so 0x7f stays 127 even with sign_extend. Otherwise
// its low seven bits count the bytes that follow, lowest first: 0x82, 0x45, 0x23 gives 0x2345 and
// cursor 3. A count of zero gives 0 and leaves the 0x55 unread. With sign_extend the top bit of
// the last byte fills the rest, so 0x81, 0xff is -1 instead of 255.
const packed_case packed_cases[] = {
    {{0x05}, false, 5, 1},
    {{0x7f}, true, 127, 1},
    {{0x80, 0x55}, true, 0, 1},
    {{0x81, 0xff}, false, 255, 2},
    {{0x81, 0xff}, true, -1, 2},
    {{0x81, 0x7f}, true, 127, 2},
    {{0x82, 0xc8, 0x00}, false, 200, 3},
    {{0x82, 0x45, 0x23}, true, 0x2345, 3},
    {{0x82, 0x00, 0x80}, true, -32768, 3},
    {{0x83, 0x01, 0x02, 0x83}, true, static_cast<int64_t>(0xffffffffff830201ull), 4},
    {{0x84, 0xff, 0xff, 0xff, 0xff}, false, 0xffffffffll, 5},
    {{0x84, 0xfc, 0xff, 0xff, 0xff}, true, -4, 5},
    {{0x88, 0xfc, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false, -4, 9},
    {{0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, true, INT64_MIN, 9},
    // Bytes beyond the eighth are read past and dropped.
    {{0x89, 1, 2, 3, 4, 5, 6, 7, 8, 0xff}, false, 0x0807060504030201ll, 10},
};

TEST_F(reader_fixture, ReadPackedNumberTable) {
  for (const packed_case &c : packed_cases) {
    use(c.bytes);
    // Converted to int so that the byte is printed as a number, not as a character.
    EXPECT_EQ(read_packed_number(c.sign_extend), c.value) << "first byte " << int{c.bytes[0]};
    EXPECT_EQ(read_cursor, c.cursor) << "first byte " << int{c.bytes[0]};
  }
}

TEST_F(reader_fixture, ReadPackedNumberLongestCount) {
  std::vector<uint8_t> b(128, 0x11);
  b[0] = 0xff;  // 127 bytes follow
  use(b);
  // Eight bytes make up the value, but the cursor passes all that were announced: 1 + 127 = 128.
  EXPECT_EQ(read_packed_number(false), 0x1111111111111111ll);
  EXPECT_EQ(read_cursor, 128u);
}

TEST_F(reader_fixture, ReadPackedNumberPastTheEndStops) {
  // In turn: no first byte at all, two of four bytes, none of one, and one of 127.
  const std::vector<uint8_t> cases[] = {{}, {0x84, 0x01, 0x02}, {0x81}, {0xff, 0x00}};
  for (const auto &b : cases) {
    use(b);
    EXPECT_THROW(read_packed_number(true), dump_stop);
    EXPECT_LE(read_cursor, file_size);
  }
  std::string corrupt = "\nObject file is corrupt! Aborting.\n";
  // The four cases share one err, so each adds its message once.
  EXPECT_EQ(err.text(), corrupt + corrupt + corrupt + corrupt);
}

TEST_F(reader_fixture, SkipCstring) {
  use({'a', 'b', 0, 'c', 0});
  skip_cstring();
  EXPECT_EQ(read_cursor, 3u);
  skip_cstring();
  EXPECT_EQ(read_cursor, 5u);
  // At the end, and a string without its NUL.
  EXPECT_THROW(skip_cstring(), dump_stop);
  use({'a', 'b'});
  EXPECT_THROW(skip_cstring(), dump_stop);
  // The missing NUL is noticed before the cursor moves, so it stays at the start of the string.
  EXPECT_EQ(read_cursor, 0u);
}

// RUOF, little endian, 8 bits, 4 bytes, "x86", one section, two symbols.
const std::vector<uint8_t> small_object = {
    'R', 'U', 'O', 'F', 2, 8, 4, 'x', '8', '6', 0, 1, 2,
    's', 0, 1, 3, 1, 0, 0,  // section symbol
    'g', 0, 1, 8, 1, 2, 0,  // global label
    't', 0, 'a', 0, 0, 1, 4, 0, 4, 1, 2, 3, 4,
};

// How many more requests failing_alloc grants before it returns null.
int fail_after = 0;
// The old value is tested before it is lowered: with 1 the first request succeeds and the second
// fails.
void *failing_alloc(size_t bytes) { return fail_after-- > 0 ? std::malloc(bytes) : nullptr; }

TEST_F(reader_fixture, CompleteReportExitsZero) {
  EXPECT_EQ(dump_ruof_buffer(small_object.data(), small_object.size(), out.f, err.f), 0);
  EXPECT_EQ(err.text(), "");
  // 0x14 is where the record of g starts in the file: 13 bytes of header and counts, then 7 for
  // the section symbol.
  EXPECT_NE(out.text().find("00000014: GLOB 00000000             t        2 g\n"), std::string::npos) << out.text();
}

TEST_F(reader_fixture, AllocationFailuresAreMessages) {
  // The symbol table is allocated first and the section table second, so the number of granted
  // requests selects which one fails.
  struct {
    int succeed;
    std::string message;
  } cases[] = {
      {0, "Cannot allocate " + std::to_string(2 * sizeof(dump_symbol)) + " bytes for symbols!\n"},
      {1, "Cannot allocate " + std::to_string(sizeof(dump_section)) + " bytes for sections!\n"},
  };
  for (const auto &c : cases) {
    capture o, e;
    fail_after = c.succeed;
    dump_alloc = failing_alloc;
    EXPECT_EQ(dump_ruof_buffer(small_object.data(), small_object.size(), o.f, e.f), 1);
    EXPECT_EQ(e.text(), c.message);
    // Both counts are printed before the tables are allocated, so they appear even in a failed
    // run.
    EXPECT_NE(o.text().find("2 symbols.\n1 section.\n"), std::string::npos);
  }
}

// Needs a real file, because it is dump_ruof_file that allocates the buffer for the contents.
TEST_F(reader_fixture, BufferAllocationFailureIsAMessage) {
  std::string name = ::testing::TempDir() + "ruofdump_alloc.o";
  FILE *f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(small_object.data(), 1, small_object.size(), f);
  std::fclose(f);
  // The very first request fails, before any of the report is written.
  fail_after = 0;
  dump_alloc = failing_alloc;
  EXPECT_EQ(dump_ruof_file(name.c_str(), out.f, err.f), 1);
  EXPECT_EQ(err.text(), "Unable to allocate " + std::to_string(small_object.size()) + " bytes to buffer file \"" +
                            name + "\"!\n");
  EXPECT_EQ(out.text(), "");
  std::remove(name.c_str());
}

size_t largest_request;
// Passes requests on to malloc and keeps the largest size asked for.
void *recording_alloc(size_t bytes) {
  if (bytes > largest_request)
    largest_request = bytes;
  return std::malloc(bytes);
}

// Counts the file cannot hold never size an allocation, and still end in
// the corrupt-file stop.
TEST_F(reader_fixture, HugeCountsAreBoundedByTheFile) {
  // In turn: 0x4000000000000000 symbols and no sections, 0x7fffffffffffffff sections and no
  // symbols, and 0xffffffff of both.
  const std::vector<uint8_t> cases[] = {
      {'R', 'U', 'O', 'F', 2, 8, 8, 0, 0, 0x88, 0, 0, 0, 0, 0, 0, 0, 0x40, 'a', 0, 1, 0, 0, 0, 0},
      {'R', 'U', 'O', 'F', 2, 8, 8, 0, 0x88, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0, 's', 0, 0, 0, 0, 0, 0, 0, 0},
      {'R', 'U', 'O', 'F', 1, 8, 4, 0, 0x84, 0xff, 0xff, 0xff, 0xff, 0x84, 0xff, 0xff, 0xff, 0xff},
  };
  for (const auto &b : cases) {
    capture o, e;
    largest_request = 0;
    dump_alloc = recording_alloc;
    EXPECT_EQ(dump_ruof_buffer(b.data(), b.size(), o.f, e.f), 1);
    EXPECT_EQ(e.text(), "\nObject file is corrupt! Aborting.\n");
    // The bound grants one symbol for every six bytes of the file, plus one: the first case has 25
    // bytes, so 25 / 6 + 1 = 5 symbols.
    EXPECT_LE(largest_request, (b.size() / 6 + 1) * sizeof(dump_symbol));
  }
}

// Two symbols, a section with contents, a standard and a special relocation,
// and an empty section.
const std::vector<uint8_t> full_object = {
    0x52, 0x55, 0x4f, 0x46, 0x02, 0x08, 0x04, 0x78, 0x38, 0x36, 0x00, 0x02, 0x02, 0x2e, 0x74, 0x65,
    0x78, 0x74, 0x00, 0x01, 0x03, 0x01, 0x00, 0x00, 0x73, 0x74, 0x61, 0x72, 0x74, 0x00, 0x01, 0x08,
    0x01, 0x84, 0x00, 0x02, 0x00, 0x00, 0x03, 0x2e, 0x74, 0x65, 0x78, 0x74, 0x00, 0x61, 0x63, 0x72,
    0x78, 0x00, 0x01, 0x04, 0x05, 0x02, 0x05, 0xe8, 0xfc, 0xff, 0xff, 0xff, 0x02, 0x01, 0x00, 0x20,
    0x84, 0xff, 0xff, 0xff, 0xff, 0x84, 0xfc, 0xff, 0xff, 0xff, 0x02, 0x14, 0x02, 0x01, 0x02, 0x2e,
    0x64, 0x61, 0x74, 0x61, 0x00, 0x61, 0x64, 0x72, 0x77, 0x00, 0x00, 0x01, 0x04, 0x00, 0x00,
};

// Every proper prefix of a complete object is damaged: each one stops with
// status 1 and one stop message, and nothing is read past its end (the
// prefix is copied into a buffer of its own length for the sanitizers).
TEST(dump_ruof_buffer, EveryPrefixStops) {
  // The undamaged object must dump without an error first; its report is the reference for all
  // prefixes.
  capture whole_out, whole_err;
  ASSERT_EQ(dump_ruof_buffer(full_object.data(), full_object.size(), whole_out.f, whole_err.f), 0);
  for (size_t n = 0; n < full_object.size(); n++) {
    std::vector<uint8_t> prefix(full_object.begin(), full_object.begin() + static_cast<std::ptrdiff_t>(n));
    capture o, e;
    EXPECT_EQ(dump_ruof_buffer(prefix.data(), prefix.size(), o.f, e.f), 1) << n;
    std::string message = e.text();
    // Which of the three messages comes depends on where the cut falls.
    EXPECT_TRUE(message == "Not a RUOF file!\n" || message == "\nObject file is corrupt! Aborting.\n" ||
                message == "\nSection \".text\" is corrupt! Aborting.\n")
        << n << ": " << message;
    // What was printed before the stop must be the beginning of the full report, so a cut never
    // alters earlier output.
    EXPECT_EQ(whole_out.text().compare(0, o.text().size(), o.text()), 0) << n;
  }
}

TEST(ruofdump_main, WrongArgumentCountIsUsage) {
  char prog[] = "ruofdump", a[] = "a", b[] = "b";
  // As in main, the array ends with a null that argc does not count: 1 means no file name, and 3
  // means one too many.
  char *one[] = {prog, nullptr};
  char *three[] = {prog, a, b, nullptr};
  for (auto [argc, argv] : {std::pair{1, one}, std::pair{3, three}}) {
    capture o, e;
    EXPECT_EQ(ruofdump_main(argc, argv, o.f, e.f), 1);
    EXPECT_EQ(e.text(), std::string("ruofdump V") + ruofdump_version + "\nUsage: ruofdump <file name>\n");
    EXPECT_EQ(o.text(), "");
  }
}

}  // namespace
