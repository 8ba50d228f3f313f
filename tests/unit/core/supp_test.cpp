/*
 * Pins down the exact results of low-level helpers: allocation, linked lists, byte and bit access
 * in both byte orders, float encoding, file output, alignment, strings, symbol values and LEB128.
 * Many tests walk a table of rows and stream the row's key, so a failure names its case. File
 * tests write to a temporary stream, then read the bytes back and compare them. Calls expected to
 * end the process run under EXPECT_EXIT in a child process, so neither the exit nor a changed
 * global reaches other tests. The allocation tests share the global debug_mode, which has to be 0
 * again when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "atom.h"
#include "expr.h"
#include "ruvo.h"
#include "symbol.h"
#include "supp.h"

using testing::ExitedWithCode;

namespace {

// Size of the header word that a debug block carries directly in front of its data, and also the
// unit that alloc_mem rounds to.
constexpr size_t word = sizeof(size_t);

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The second check is
// nested because a compiler without __has_feature could not parse it in the same condition.
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// The size alloc_mem should record under debug: 0 counts as 1, then the size goes up to a multiple
// of the word. With 8-byte words 5 gives (5 + 7) / 8 * 8 = 8, and 9 gives 16.
size_t rounded(size_t n) { return ((n ? n : 1) + word - 1) / word * word; }

// Reads the word just before the block. Valid only for blocks obtained while debug_mode was on, as
// the tests look for this header in that mode alone. memcpy avoids reading a size_t through a byte
// pointer.
size_t debug_size_word(void *block) {
  size_t w;
  memcpy(&w, static_cast<unsigned char *>(block) - word, sizeof w);
  return w;
}

// Turns -debug on for one test; blocks made under it are freed under it.
struct DebugMode {
  DebugMode() { debug_mode = 1; }
  // Sets 0 instead of restoring an earlier value, so nested objects would switch debugging off
  // when the inner one ends.
  ~DebugMode() { debug_mode = 0; }
};

// Returns the whole stream from its start, whatever the current position, and leaves the position
// at the end. The flush pushes out buffered writes before the switch to reading. c is an int so
// that a 0xFF byte stays distinct from EOF.
std::vector<uint8_t> read_back(FILE *f) {
  std::vector<uint8_t> bytes;
  fflush(f);
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
  return bytes;
}

}  // namespace

TEST(SuppAlloc, DebugHeaderHoldsRoundedSizeAndFill) {
  DebugMode debug;
  // With 8-byte words these sizes are 1, 3, 5, 8, 9 and 23 and should be recorded as 8, 8, 8, 8,
  // 16 and 24.
  for (size_t n : {size_t(1), size_t(3), size_t(5), word, word + 1, size_t(3 * word - 1)}) {
    auto *p = static_cast<uint8_t *>(alloc_mem(n));
    ASSERT_EQ(debug_size_word(p), rounded(n)) << n;
    // The fill has to cover the rounded size, including the bytes past the requested ones.
    for (size_t i = 0; i < rounded(n); i++) ASSERT_EQ(p[i], 0xDD) << n << " " << i;
    free_mem(p);
  }
}

TEST(SuppAlloc, FiveBytesRoundToTheHostWord) {
  DebugMode debug;
  void *p = alloc_mem(5);
  // 5 rounds to one 8-byte word or to two 4-byte words, hence the same number on either host.
  EXPECT_EQ(debug_size_word(p), size_t(8));  // 8 on both 32- and 64-bit hosts
  free_mem(p);
}

TEST(SuppAlloc, ZeroBytesWarnsUnderDebugAndGivesAUsableBlock) {
  testing::internal::CaptureStdout();
  void *quiet = alloc_mem(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  static_cast<uint8_t *>(quiet)[0] = 1;
  // Freed before the DebugMode object exists, because a block must be released in the mode it was
  // allocated in.
  free_mem(quiet);

  DebugMode debug;
  testing::internal::CaptureStdout();
  void *p = alloc_mem(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning! Allocating 0 bytes. Adjusted to 1 byte.\n");
  // The adjusted single byte is still rounded up, so the header shows a full word and not 1.
  EXPECT_EQ(debug_size_word(p), word);
  static_cast<uint8_t *>(p)[0] = 1;
  free_mem(p);
}

TEST(SuppAlloc, ZeroedClearsTheRequestedBytesOnly) {
  DebugMode debug;
  auto *p = static_cast<uint8_t *>(alloc_zeroed(5));
  for (int i = 0; i < 5; i++) EXPECT_EQ(p[i], 0) << i;
  // On a 64-bit host bytes 5 to 7 keep the debug fill: clearing covers the requested length, not
  // the rounded one.
  for (size_t i = 5; i < rounded(5); i++) EXPECT_EQ(p[i], 0xDD) << i;
  free_mem(p);
  auto *q = static_cast<uint8_t *>(alloc_zeroed(100));
  for (int i = 0; i < 100; i++) EXPECT_EQ(q[i], 0) << i;
  free_mem(q);
}

TEST(SuppAlloc, ReallocKeepsContentsAndRecordsTheExactSize) {
  // Runs the same steps without and with debugging. The checks are EXPECT and not ASSERT, so a
  // failure still reaches the line that sets debug_mode back to 0.
  for (int debug : {0, 1}) {
    debug_mode = debug;
    auto *p = static_cast<uint8_t *>(realloc_mem(nullptr, 3));
    memcpy(p, "abc", 3);
    // There is a header to look at only under debug. Unlike alloc_mem, realloc_mem records 3 as 3,
    // without rounding.
    if (debug) {
      EXPECT_EQ(debug_size_word(p), size_t(3));
    }
    p = static_cast<uint8_t *>(realloc_mem(p, 1001));
    EXPECT_EQ(memcmp(p, "abc", 3), 0);
    if (debug) {
      EXPECT_EQ(debug_size_word(p), size_t(1001));
    }
    free_mem(p);
    // Releasing null must be accepted in both modes.
    free_mem(nullptr);
    debug_mode = 0;
  }
}

// SIZE_MAX - 2 plus 7, the rounding step for 8-byte words, wraps to 4 and would round down to 0,
// so a huge request could look like a tiny one. Both modes must report error 18 instead.
TEST(SuppAllocDeathTest, ExhaustedHeapIsFatalOutOfMemory) {
  // Sizes that would wrap in the rounding never reach the heap.
  EXPECT_EXIT(alloc_mem(SIZE_MAX - 2), ExitedWithCode(1), "error 18");
  // debug_mode is set inside the statement, so it changes in the child process alone and needs no
  // reset here.
  EXPECT_EXIT(
      {
        debug_mode = 1;
        alloc_mem(SIZE_MAX - 2);
      },
      ExitedWithCode(1), "error 18");
  // The copy needs one byte more for its terminator, and SIZE_MAX + 1 would wrap to 0.
  EXPECT_EXIT(copy_string_n("x", SIZE_MAX), ExitedWithCode(1), "error 18");
  // The sanitizer's allocator aborts on an impossible size instead of
  // returning null, so the heap's own refusal is seen only without it.
  if (!address_sanitizer) {
    // Half of SIZE_MAX survives the rounding without wrapping, so here it is the heap that has to
    // refuse.
    EXPECT_EXIT(alloc_mem(SIZE_MAX / 2), ExitedWithCode(1), "error 18");
    EXPECT_EXIT(realloc_mem(nullptr, SIZE_MAX / 2), ExitedWithCode(1), "error 18");
  }
}

// The node must stay the first member: the list walk casts a list_node pointer straight back to a
// test_record.
struct test_record {
  list_node node;
  int id;
};

// An empty list points into itself. first addresses null_word, which is then read as the next
// pointer of an end sentinel, and last addresses the list, which acts as the sentinel in front.
// Adding and removing therefore need no null checks for neighbours.
TEST(SuppList, SentinelLayoutOfAnEmptyList) {
  list l;
  list_init(&l);
  EXPECT_EQ(l.first, reinterpret_cast<list_node *>(&l.null_word));
  EXPECT_EQ(l.null_word, nullptr);
  EXPECT_EQ(l.last, reinterpret_cast<list_node *>(&l));
  EXPECT_EQ(l.first->next, nullptr);  // a walk stops at once
  EXPECT_EQ(list_remove_head(&l), nullptr);
}

// Follows four records through adding at the tail and removing from the middle, the head and the
// tail, checking that the end nodes link to the two sentinels and not to null.
TEST(SuppList, AddWalkRemove) {
  test_record r[4];
  list l;
  list_init(&l);
  for (int i = 0; i < 4; i++) {
    r[i].id = i;
    EXPECT_EQ(list_add_tail(&l, &r[i].node), &r[i].node);
  }
  EXPECT_EQ(l.last, &r[3].node);
  EXPECT_EQ(r[0].node.prev, reinterpret_cast<list_node *>(&l));
  EXPECT_EQ(r[3].node.next, reinterpret_cast<list_node *>(&l.null_word));

  // Unlinking needs the node alone: its neighbours are joined to each other without naming the
  // list.
  list_remove(&r[2].node);
  std::vector<int> ids;
  // The test is on n->next and not on n, since the walk ends at the sentinel, which is a valid
  // pointer whose next is null.
  for (list_node *n = l.first; n->next; n = n->next)
    ids.push_back(reinterpret_cast<test_record *>(n)->id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 3}));

  EXPECT_EQ(list_remove_head(&l), &r[0].node);
  EXPECT_EQ(r[1].node.prev, reinterpret_cast<list_node *>(&l));
  EXPECT_EQ(list_remove_head(&l), &r[1].node);
  list_remove(&r[3].node);  // the last member: the list is empty again
  EXPECT_EQ(l.first, reinterpret_cast<list_node *>(&l.null_word));
  EXPECT_EQ(l.last, reinterpret_cast<list_node *>(&l));
  EXPECT_EQ(list_remove_head(&l), nullptr);

  // r[2] was unlinked earlier; adding it again shows that a removed node can be reused as well.
  list_add_tail(&l, &r[2].node);  // usable after being emptied
  EXPECT_EQ(l.first, &r[2].node);
  EXPECT_EQ(list_remove_head(&l), &r[2].node);
}

TEST(SuppValue, WriteReadEverySizeBothOrders) {
  constexpr uint64_t v = 0x1122334455667788ull;
  const uint8_t be_all[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  for (size_t n = 0; n <= 8; n++) {
    // One byte longer than the largest value: the byte at index n keeps 0xAA and exposes a write
    // past the end.
    uint8_t le[9], be[9];
    memset(le, 0xAA, sizeof le);
    memset(be, 0xAA, sizeof be);
    EXPECT_EQ(write_value(0, le, n, v), le + n);
    EXPECT_EQ(write_value(1, be, n, v), be + n);
    for (size_t i = 0; i < n; i++) {
      // The low n bytes are written. For n = 2 the big-endian buffer holds 77 88, taken from
      // be_all[6] on, and the little-endian one 88 77.
      EXPECT_EQ(be[i], be_all[8 - n + i]) << n << " " << i;
      EXPECT_EQ(le[i], be_all[7 - i]) << n << " " << i;
    }
    EXPECT_EQ(le[n], 0xAA);
    EXPECT_EQ(be[n], 0xAA);
    // n = 8 is handled apart because shifting a 64-bit value by 64 is undefined. For n = 0 the
    // mask is 0, so reading no bytes gives 0.
    uint64_t low = n == 8 ? v : v & ((uint64_t(1) << (8 * n)) - 1);
    EXPECT_EQ(read_value(0, le, n), low) << n;
    EXPECT_EQ(read_value(1, be, n), low) << n;
  }
}

TEST(SuppValue, ThreeBytes) {
  uint8_t b[3];
  // The top byte 0xFF does not fit in three bytes and is dropped without an error.
  write_value(1, b, 3, 0xFF223344);
  EXPECT_EQ(memcmp(b, "\x22\x33\x44", 3), 0);
  EXPECT_EQ(read_value(1, b, 3), 0x223344u);
  write_value(0, b, 3, 0x223344);
  EXPECT_EQ(memcmp(b, "\x44\x33\x22", 3), 0);
  EXPECT_EQ(read_value(0, b, 3), 0x223344u);
}

// The padding goes on the high-order side, which is in front for big-endian and behind for
// little-endian. It repeats the sign: -2 is preceded by FF bytes, 0x1234 is followed by 00 bytes.
TEST(SuppValue, ExtendedWithSignPadding) {
  uint8_t b[6];
  EXPECT_EQ(write_value_ext(1, b, 2, 3, uint64_t(-2)), b + 5);
  EXPECT_EQ(memcmp(b, "\xFF\xFF\xFF\xFF\xFE", 5), 0);
  EXPECT_EQ(write_value_ext(0, b, 3, 2, 0x1234), b + 5);
  EXPECT_EQ(memcmp(b, "\x34\x12\x00\x00\x00", 5), 0);
}

// Values are held in 64 bits, so a count of 9 must stop with error 5 before any byte is handled.
TEST(SuppValueDeathTest, MoreThanEightBytesIsAnInternalError) {
  uint8_t b[16] = {};
  EXPECT_EXIT(read_value(0, b, 9), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(write_value(1, b, 9, 0), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(write_value_ext(1, b, 0, 9, 0), ExitedWithCode(1), "error 5");
}

namespace {

// Reference model, bit by bit: little-endian offsets count from bit 0 of the
// first byte upward; big-endian offsets from the top bit of the first byte.
int memory_bit(int big_endian, const uint8_t *buf, int nbytes, int pos) {
  // Position 10 is in the second byte: bit 5 of it in big-endian order, bit 2 in little-endian
  // order.
  if (big_endian) return (buf[pos / 8] >> (7 - pos % 8)) & 1;
  (void)nbytes;
  return (buf[pos / 8] >> (pos % 8)) & 1;
}

// Builds the value from its lowest bit upward. In big-endian order that bit is the field's last
// position: for a first byte of 0x34, offset 0 and width 4, positions 3, 2, 1, 0 give 1, 1, 0, 0,
// which is 3.
uint64_t reference_field(int big_endian, const uint8_t *buf, int nbytes, int offset, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; i++) {
    int bit = big_endian ? memory_bit(1, buf, nbytes, offset + width - 1 - i)
                         : memory_bit(0, buf, nbytes, offset + i);
    v |= uint64_t(bit) << i;
  }
  return v;
}

}  // namespace

// Compares read_bits and write_bits with the reference model for each offset and width that fits
// in containers of 1 to 8 bytes, 6672 fields per byte order. ASSERT ends the run at the first
// mismatch instead of printing thousands.
TEST(SuppBits, EveryFieldOfEveryContainerBothOrders) {
  const uint8_t pattern[8] = {0x9C, 0x35, 0xE1, 0x07, 0xBA, 0x4F, 0x62, 0xD8};
  constexpr uint64_t value = 0xA5C3F00F5A3C0FF1ull;
  for (int be = 0; be <= 1; be++)
    for (int nbytes = 1; nbytes <= 8; nbytes++) {
      int bits = 8 * nbytes;
      for (int offset = 0; offset < bits; offset++)
        for (int width = 1; offset + width <= bits; width++) {
          ASSERT_EQ(read_bits(be, pattern, bits, offset, width),
                    reference_field(be, pattern, nbytes, offset, width))
              << be << " " << bits << " " << offset << " " << width;
          // Each write starts from a fresh copy of the pattern, so that the unchanged bits can be
          // compared afterwards.
          uint8_t buf[8];
          memcpy(buf, pattern, 8);
          write_bits(be, buf, bits, offset, width, value);
          // Only the low width bits of value may arrive. Width 64 needs its own case, as a shift
          // by 64 is undefined.
          uint64_t mask = width == 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
          ASSERT_EQ(reference_field(be, buf, nbytes, offset, width), value & mask)
              << be << " " << bits << " " << offset << " " << width;
          // Only the field changed.
          for (int pos = 0; pos < 64; pos++) {
            // The loop covers all 64 bits, so positions from bits upward check that the bytes
            // behind a smaller container stay untouched too.
            bool inside = pos < bits && pos >= offset && pos < offset + width;
            if (!inside) {
              ASSERT_EQ(memory_bit(be, buf, 8, pos), memory_bit(be, pattern, 8, pos))
                  << be << " " << bits << " " << offset << " " << width << " " << pos;
            }
          }
        }
    }
}

TEST(SuppBits, KnownFields) {
  const uint8_t b[2] = {0x34, 0x12};
  // Little-endian positions 12 to 15 are the upper half of the second byte, 0x12, so the field is
  // 1. The big-endian read below takes the upper half of the first byte, 0x34, which is 3.
  EXPECT_EQ(read_bits(0, b, 16, 12, 4), 1u);
  EXPECT_EQ(read_bits(1, b, 16, 0, 4), 3u);
  uint8_t w[4] = {};
  write_bits(0, w, 32, 8, 8, 0x1FF);  // wider than the field
  EXPECT_EQ(memcmp(w, "\x00\xFF\x00\x00", 4), 0);
  uint8_t q[8];
  memset(q, 0xFF, 8);
  write_bits(1, q, 64, 0, 64, 0x0102030405060708ull);
  EXPECT_EQ(memcmp(q, "\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0);
  // Offset 16 skips the first two bytes; the remaining six, 03 to 08, are read with 03 as the
  // lowest.
  EXPECT_EQ(read_bits(0, q, 64, 16, 48), 0x080706050403ull);
}

// One broken rule per call: a container that is no multiple of 8 bits, a field ending at 17 of 16,
// a container above 64 bits, a field wider than its container, a negative offset and a width of 0.
TEST(SuppBitsDeathTest, FieldOutsideItsContainer) {
  uint8_t b[16] = {};
  EXPECT_EXIT(read_bits(0, b, 12, 0, 4), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(read_bits(1, b, 16, 10, 7), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(read_bits(0, b, 72, 0, 8), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(write_bits(0, b, 32, 0, 33, 0), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(write_bits(1, b, 8, -1, 2, 0), ExitedWithCode(1), "error 5");
  EXPECT_EXIT(write_bits(0, b, 8, 0, 0, 0), ExitedWithCode(1), "error 5");
}

TEST(SuppValue, BitsOverflow) {
  struct row {
    int is_signed, bits;
    uint64_t value;
    int overflow;
  };
  // Negative values are passed sign-extended to 64 bits. Signed 8 bits accept -128 to 127, so 0x80
  // overflows as a positive 128. A signed single bit holds 0 and -1, hence 1 overflows.
  static const row rows[] = {
      {0, 8, 0xFF, 0},       {0, 8, 0x100, 1},           {0, 64, ~0ull, 0},
      {0, 1, 1, 0},          {1, 8, 0x7F, 0},            {1, 8, 0x80, 1},
      {1, 8, uint64_t(-128), 0}, {1, 8, uint64_t(-129), 1}, {1, 64, 0x8000000000000000ull, 0},
      {1, 1, uint64_t(-1), 0}, {1, 1, 1, 1},
  };
  // Both sides are reduced to true or false, so any nonzero result counts as overflow.
  for (const row &r : rows)
    EXPECT_EQ(bits_overflow(r.is_signed, r.bits, r.value) != 0, r.overflow != 0)
        << r.is_signed << " " << r.bits << " " << r.value;
}

// -1 must count RUVO_TADDR_BITS ones, not a fixed 32 or 64. 0x1234 has 1 + 1 + 2 + 1 = 5.
TEST(SuppValue, CountOnesAtTaddrWidth) {
  EXPECT_EQ(count_ones(0), 0);
  EXPECT_EQ(count_ones(-1), RUVO_TADDR_BITS);
  EXPECT_EQ(count_ones(0x1234), 5);
  EXPECT_EQ(count_ones(std::numeric_limits<taddr>::min()), 1);
}

// store_taddr takes no byte-order argument; the order comes from RUVO_BIG_ENDIAN, and the expected
// bytes follow it.
TEST(SuppValue, StoreTaddrInTargetOrder) {
  uint8_t b[8];
  memset(b, 0, sizeof b);
  store_taddr(b, 0x1234, 2);
  if (RUVO_BIG_ENDIAN)
    EXPECT_EQ(memcmp(b, "\x12\x34", 2), 0);
  else
    EXPECT_EQ(memcmp(b, "\x34\x12", 2), 0);
  // The full width; the top byte of -2 is 0xFF, the lowest 0xFE.
  store_taddr(b, -2, sizeof(taddr));
  EXPECT_EQ(b[RUVO_BIG_ENDIAN ? sizeof(taddr) - 1 : 0], 0xFE);
  EXPECT_EQ(b[RUVO_BIG_ENDIAN ? 0 : sizeof(taddr) - 1], 0xFF);
}

// The limit is the size of taddr and not the 8 bytes of write_value, so on a 4-byte taddr 5
// already fails.
TEST(SuppValueDeathTest, StoreTaddrBeyondTheAddressSize) {
  uint8_t b[16] = {};
  EXPECT_EXIT(store_taddr(b, 1, sizeof(taddr) + 1), ExitedWithCode(1), "error 5");
}

TEST(SuppFloat, IeeeBytesOfKnownValues) {
  struct row {
    floatval value;
    uint32_t single;
    uint64_t dbl;
  };
  // Expected values are bit patterns, which keeps -0.0 apart from 0.0. 0.1 shows rounding to
  // nearest. 3.4028235e38 still rounds to the largest single, while 3.4028236e38 lies past the
  // halfway point and becomes infinity, though both remain finite as doubles.
  static const row rows[] = {
      {1.0L, 0x3F800000u, 0x3FF0000000000000ull},
      {-2.5L, 0xC0200000u, 0xC004000000000000ull},
      {0.1L, 0x3DCCCCCDu, 0x3FB999999999999Aull},
      {0.0L, 0x00000000u, 0x0000000000000000ull},
      {-0.0L, 0x80000000u, 0x8000000000000000ull},
      {65504.0L, 0x477FE000u, 0x40EFFC0000000000ull},
      // Beyond a format's range: the largest finite value, then infinity.
      {3.4028235e38L, 0x7F7FFFFFu, 0x47EFFFFFE54DAFF8ull},
      {3.4028236e38L, 0x7F800000u, 0x47EFFFFFF514A7BCull},
      {-1e39L, 0xFF800000u, 0xC8078287F49C4A1Dull},
      {floatval(INFINITY), 0x7F800000u, 0x7FF0000000000000ull},
  };
  for (const row &r : rows)
    for (int be = 0; be <= 1; be++) {
      uint8_t b[8];
      EXPECT_EQ(write_ieee32(be, b, r.value), b + 4);
      EXPECT_EQ(read_value(be, b, 4), r.single) << double(r.value) << " " << be;
      EXPECT_EQ(write_ieee64(be, b, r.value), b + 8);
      EXPECT_EQ(read_value(be, b, 8), r.dbl) << double(r.value) << " " << be;
    }
  // A finite 1e400 exists only where floatval is wider than double; it must turn into an infinity
  // that keeps its sign.
  if (sizeof(floatval) > sizeof(double)) {
    uint8_t b8[8];
    write_ieee64(0, b8, 1e400L);
    EXPECT_EQ(read_value(0, b8, 8), 0x7FF0000000000000ull);
    write_ieee64(0, b8, -1e400L);
    EXPECT_EQ(read_value(0, b8, 8), 0xFFF0000000000000ull);
  }
  uint8_t b[4];
  write_ieee32(1, b, std::numeric_limits<floatval>::quiet_NaN());
  // The mask drops the sign bit, which is not prescribed for a NaN.
  EXPECT_EQ(b[0] & 0x7F, 0x7F);
  EXPECT_GE(b[1], 0x80);  // exponent all ones, fraction not zero
  write_ieee32(1, b, 1.0L);
  EXPECT_EQ(memcmp(b, "\x3F\x80\x00\x00", 4), 0);
  write_ieee32(0, b, 1.0L);
  EXPECT_EQ(memcmp(b, "\x00\x00\x80\x3F", 4), 0);
}

// The big-endian layout is two bytes of sign and exponent, two zero bytes, then a 64-bit mantissa
// with its leading 1 stored. -3 is -1.5 * 2, giving exponent 0x4000 with the sign bit, C0 00, and
// mantissa C0 followed by zeros. Little-endian reverses all twelve bytes.
TEST(SuppFloat, Extended96) {
  struct row {
    floatval value;
    uint8_t be[12];
  };
  static const row rows[] = {
      {1.0L, {0x3F, 0xFF, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}},
      {-3.0L, {0xC0, 0x00, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
      {0.0L, {0}},
      {-0.0L, {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const row &r : rows) {
    uint8_t be[12], le[12];
    EXPECT_EQ(write_ext96(1, be, r.value), be + 12);
    EXPECT_EQ(write_ext96(0, le, r.value), le + 12);
    for (int i = 0; i < 12; i++) {
      EXPECT_EQ(be[i], r.be[i]) << double(r.value) << " " << i;
      EXPECT_EQ(le[i], r.be[11 - i]) << double(r.value) << " " << i;
    }
  }
}

TEST(SuppFloat, InRange) {
  struct row {
    floatval value;
    int bits, in;
  };
  // A value fits if it suits either a signed or an unsigned field: for 8 bits from -128 up to, but
  // not including, 256. The fraction of 255.75 does no harm, while -128.5 is already below the
  // limit. 1.8e19 is under 2^64, and -9.3e18 is below -2^63.
  static const row rows[] = {
      {-128.0L, 8, 1}, {-128.5L, 8, 0}, {255.75L, 8, 1}, {256.0L, 8, 0},
      {0.0L, 1, 1},    {-1.0L, 1, 1},   {1.5L, 1, 1},    {2.0L, 1, 0},
      {1.8e19L, 64, 1}, {-9.3e18L, 64, 0},
  };
  for (const row &r : rows)
    EXPECT_EQ(float_in_range(r.value, r.bits), r.in) << double(r.value) << " " << r.bits;
}

TEST(SuppFile, WritersPutTheirBytes) {
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  // Only the low byte, 0xAB, is written.
  file_put8(f, 0x1AB);
  file_put16(f, 0x1234, 1);
  file_put16(f, 0x1234, 0);
  file_put32(f, 0x11223344, 1);
  file_put32(f, 0x11223344, 0);
  file_put_block(f, "xyz", 3);
  // A null pointer is accepted together with length 0.
  file_put_block(f, nullptr, 0);
  file_put_zeros(f, 2);
  file_put_zeros(f, 0);
  // The padding comes from the position passed in, not from the stream: 18 bytes are written by
  // now, which would call for two zeros, but 3 needs just one to reach 4. An alignment of 0 writes
  // nothing.
  file_align(f, 3, 4);  // one zero byte
  file_align(f, 8, 4);  // none
  file_align(f, 5, 0);  // none
  EXPECT_EQ(file_size(f), 19);
  std::vector<uint8_t> want = {0xAB, 0x12, 0x34, 0x34, 0x12, 0x11, 0x22, 0x33, 0x44, 0x44, 0x33,
                               0x22, 0x11, 'x',  'y',  'z',  0,    0,    0};
  std::vector<uint8_t> got = read_back(f);
  EXPECT_EQ(got, want);
  fclose(f);
}

TEST(SuppFile, ManyZerosAndSizeKeepsPosition) {
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  file_put_zeros(f, 10000);
  file_put8(f, 7);
  // Moves away from the end so that the next two checks show file_size finds the end and then
  // returns to byte 100.
  fseek(f, 100, SEEK_SET);
  EXPECT_EQ(file_size(f), 10001);
  EXPECT_EQ(ftell(f), 100);
  std::vector<uint8_t> got = read_back(f);
  ASSERT_EQ(got.size(), size_t(10001));
  EXPECT_EQ(got[9999], 0);
  EXPECT_EQ(got[10000], 7);
  fclose(f);
}

TEST(SuppFile, SizeOfAStreamThatCannotSeek) {
  // A pipe has no position, so file_size must report -1 instead of a length.
  FILE *f = popen("true", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(file_size(f), -1);
  pclose(f);
}

TEST(SuppFileDeathTest, FailedWritesAreFatalWriteErrors) {
  // Unbuffered: every single write reaches the full device; buffered: the
  // failure shows when the buffer is flushed in a later write.
  struct row {
    const char *name;
    bool buffered;
    void (*write)(FILE *);
  };
  // The lambdas capture nothing and so convert to plain function pointers. The buffered rows write
  // 100000 items, enough to force a flush while the helper is still running.
  static const row rows[] = {
      {"put8", false, [](FILE *f) { file_put8(f, 1); }},
      {"put16", false, [](FILE *f) { file_put16(f, 1, 0); }},
      {"put32", false, [](FILE *f) { file_put32(f, 1, 1); }},
      {"block", false, [](FILE *f) { file_put_block(f, "ab", 2); }},
      {"zeros", false, [](FILE *f) { file_put_zeros(f, 1); }},
      {"align", false, [](FILE *f) { file_align(f, 1, 8); }},
      {"put8 buffered", true, [](FILE *f) { for (int i = 0; i < 100000; i++) file_put8(f, 1); }},
      {"zeros buffered", true, [](FILE *f) { file_put_zeros(f, 100000); }},
      {"put32 buffered", true,
       [](FILE *f) { for (int i = 0; i < 100000; i++) file_put32(f, 1, 0); }},
  };
  // Writes to /dev/full fail for lack of space. If the device cannot be opened the child exits
  // with 3, which fails the test instead of passing for the expected 1. setvbuf has to come before
  // the first write to the stream.
  for (const row &r : rows)
    EXPECT_EXIT(
        {
          FILE *f = fopen("/dev/full", "wb");
          if (!f) std::exit(3);
          if (!r.buffered) setvbuf(f, nullptr, _IONBF, 0);
          r.write(f);
          std::exit(0);  // reached only when the failure went unnoticed
        },
        ExitedWithCode(1), "error 3003")
        << r.name;
}

TEST(SuppAlign, PaddingArithmetic) {
  constexpr taddr top = std::numeric_limits<taddr>::min();  // only the top bit set
  struct row {
    taddr value, alignment, padding;
  };
  // Values count as unsigned, so -1 aligned to 4 needs 1 byte and wraps to 0. 0x13 is 19 and needs
  // 13 to reach 32. Alignments 0 and 1 give no padding. With only the top bit as alignment the
  // result for 1 is the largest positive taddr.
  static const row rows[] = {
      {0, 4, 0},   {1, 4, 3},  {4, 4, 0},  {5, 8, 3},  {7, 1, 0},   {7, 0, 0},
      {-1, 4, 1},  {-3, 2, 1}, {-8, 8, 0}, {1, 2, 1},  {0x13, 16, 13},
      {1, top, taddr(taddr_unsigned(top) - 1)}, {top, top, 0},
  };
  for (const row &r : rows)
    EXPECT_EQ(align_padding(r.value, r.alignment), r.padding)
        << int64_t(r.value) << " " << int64_t(r.alignment);
}

TEST(SuppAlign, PaddingToAPowerOfTwo) {
  struct row {
    taddr value;
    int n;
    taddr padding;
  };
  // The alignment is 2 to the power n: 17 with n = 4 needs 15 to reach 32, and a negative n asks
  // for nothing. From RUVO_TADDR_BITS on, address 0 is the only aligned one, so the padding is the
  // negated value: -1 for 1, and 2 for -2.
  static const row rows[] = {
      {5, 0, 0}, {5, 1, 1}, {5, 3, 3}, {16, 4, 0}, {17, 4, 15}, {3, -1, 0},
      {1, RUVO_TADDR_BITS - 1, taddr(taddr_unsigned(std::numeric_limits<taddr>::min()) - 1)},
      {0, RUVO_TADDR_BITS, 0}, {1, RUVO_TADDR_BITS, -1}, {-2, RUVO_TADDR_BITS + 5, 2},
  };
  for (const row &r : rows)
    EXPECT_EQ(align_padding_exp(r.value, r.n), r.padding) << int64_t(r.value) << " " << r.n;
}

TEST(SuppString, AbsolutePathsFollowTheHost) {
  struct row {
    const char *path;
    int abs;
  };
  // Drive letters and a leading backslash count only on Windows; the empty string is relative on
  // either host.
  static const row rows[] = {
      {"/usr/include", 1}, {"/", 1}, {"inc/file.s", 0}, {"file.s", 0}, {"", 0},
#ifdef _WIN32
      {"E:file.s", 1}, {"\\dir", 1},
#else
      {"E:file.s", 0}, {"\\dir", 0},  // ordinary characters in a POSIX name
#endif
  };
  for (const row &r : rows) EXPECT_EQ(is_abs_path(r.path), r.abs) << r.path;
}

TEST(SuppString, CaseBlindComparison) {
  EXPECT_EQ(compare_nocase("MixedCase", "mIXEDcASE"), 0);
  EXPECT_LT(compare_nocase("A", "b"), 0);
  EXPECT_GT(compare_nocase("b", "A"), 0);
  EXPECT_LT(compare_nocase("ab", "abc"), 0);
  EXPECT_GT(compare_nocase("abc", "AB"), 0);
  // With a signed char 0xE9 would be negative and sort before e.
  EXPECT_GT(compare_nocase("\xE9", "e"), 0);  // bytes above 127 compare unsigned
  // The limit of 3 stops before d and x, which differ; a limit of 4 includes them.
  EXPECT_EQ(compare_nocase_n("ABCd", "abcx", 3), 0);
  EXPECT_NE(compare_nocase_n("ABCd", "abcx", 4), 0);
  EXPECT_EQ(compare_nocase_n("x", "y", 0), 0);
  EXPECT_EQ(compare_nocase_n("ab", "AB", 10), 0);  // stops at the end of both
  EXPECT_LT(compare_nocase_n("ab", "ABc", 10), 0);
}

TEST(SuppString, CopiesAndCase) {
  char *a = copy_string("Hello");
  EXPECT_STREQ(a, "Hello");
  char *b = copy_string_n("Hello, world", 5);
  EXPECT_STREQ(b, "Hello");
  char *c = copy_string_n("abc", 0);
  EXPECT_STREQ(c, "");
  // Lowercasing happens in place and returns the same pointer, so the argument must be writable.
  EXPECT_EQ(lower_string(a), a);
  EXPECT_STREQ(a, "hello");
  // An array and not a literal, because the text is changed. The byte 0xC4 must pass through
  // unaltered.
  char mixed[] = "MoV.W\xC4";
  EXPECT_STREQ(lower_string(mixed), "mov.w\xC4");
  // The caller owns each copy, the empty one included, and releases it with free_mem.
  free_mem(a);
  free_mem(b);
  free_mem(c);
}

TEST(SuppString, GraphicStrings) {
  struct row {
    const char *text;
    int graphic;
  };
  // Space, tab, DEL and bytes from 0x80 are refused, and one such character rejects the whole
  // string. An empty string has none and passes.
  static const row rows[] = {
      {"", 1}, {"abc!~", 1}, {"a b", 0}, {"tab\t", 0}, {"\x7F", 0}, {"\x80", 0},
  };
  for (const row &r : rows) EXPECT_EQ(is_graphic_string(r.text), r.graphic) << r.text;
}

namespace {

// Stores the pointer, not a copy, so the space_block must outlive the atom. Data and instruction
// atoms pass null.
atom padded_atom(atom_type type, taddr align, space_block *sb) {
  atom a{};
  a.type = type;
  set_atom_align(&a, align);
  a.content.space = sb;
  return a;
}

// The length is given apart from the text, so a pattern may contain zero bytes. It must not exceed
// the pad array.
section pattern_section(const char *pattern, int len) {
  section sec{};
  memcpy(sec.pad, pattern, size_t(len));
  sec.padbytes = len;
  return sec;
}

}  // namespace

// atom_aligned_pc predicts the address and file_put_padding writes the bytes and returns the
// address. The two must agree, or the addresses given to labels would drift from the file's
// contents.
TEST(SuppPadding, AlignedPcAndPaddingBytesAgree) {
  section sec = pattern_section("\x90\x91", 2);
  // count stays 0, so this block is pure alignment and its own fill pads the gap instead of the
  // section pattern.
  space_block align_space{};
  align_space.element_size = 1;
  align_space.fill[0] = 0xEE;
  space_block limited = align_space;
  // At most 3 bytes of padding are allowed. If more are needed, the alignment is dropped
  // altogether and not cut short.
  limited.max_padding = 3;
  space_block sized_space = limited;  // a fill with a count: the section pattern pads it
  sized_space.count = 4;
  space_block big = align_space;
  big.element_size = 4;
  memcpy(big.fill, "\x01\x02\x03\x04", 4);
  struct row {
    const char *name;
    atom a;
    taddr pc, aligned;
    std::vector<uint8_t> bytes;
  };
  // When the gap is no multiple of the pattern, zeros come first and whole patterns follow: 5
  // bytes with a 2-byte pattern are one zero and two patterns, 6 bytes with a 4-byte fill are two
  // zeros and one fill. At pc 4 an alignment of 8 needs 4 bytes, above the limit of 3, so nothing
  // is written.
  const row rows[] = {
      {"no alignment", padded_atom(ATOM_DATA, 0, nullptr), 5, 5, {}},
      {"alignment 1", padded_atom(ATOM_DATA, 1, nullptr), 5, 5, {}},
      {"already aligned", padded_atom(ATOM_DATA, 8, nullptr), 16, 16, {}},
      {"section pattern, 5 bytes", padded_atom(ATOM_DATA, 8, nullptr), 3, 8,
       {0x00, 0x90, 0x91, 0x90, 0x91}},
      {"section pattern, even", padded_atom(ATOM_INST, 16, nullptr), 12, 16,
       {0x90, 0x91, 0x90, 0x91}},
      {"alignment space fill", padded_atom(ATOM_SPACE, 4, &align_space), 1, 4, {0xEE, 0xEE, 0xEE}},
      {"4-byte space fill", padded_atom(ATOM_SPACE, 8, &big), 2, 8,
       {0x00, 0x00, 0x01, 0x02, 0x03, 0x04}},
      {"within max padding", padded_atom(ATOM_SPACE, 4, &limited), 1, 4, {0xEE, 0xEE, 0xEE}},
      {"beyond max padding", padded_atom(ATOM_SPACE, 8, &limited), 4, 4, {}},
      {"counted space beyond max", padded_atom(ATOM_SPACE, 8, &sized_space), 4, 4, {}},
      {"wraps at the top", padded_atom(ATOM_DATA, 4, nullptr), -2, 0, {0x90, 0x91}},
  };
  for (const row &r : rows) {
    EXPECT_EQ(atom_aligned_pc(&r.a, r.pc), r.aligned) << r.name;
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(file_put_padding(f, &r.a, &sec, r.pc), r.aligned) << r.name;
    EXPECT_EQ(read_back(f), r.bytes) << r.name;
    fclose(f);
  }
}

TEST(SuppPadding, CountedSpaceWithinLimitUsesTheSectionPattern) {
  section sec = pattern_section("\xAB", 1);
  space_block sb{};
  // With a count the fill is the atom's own content, so the gap from 1 to 4 takes 0xAB from the
  // section. max_padding is left at 0, which sets no limit.
  sb.count = 2;
  sb.element_size = 1;
  sb.fill[0] = 0xEE;
  atom a = padded_atom(ATOM_SPACE, 4, &sb);
  FILE *f = tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(file_put_padding(f, &a, &sec, 1), 4);
  EXPECT_EQ(read_back(f), (std::vector<uint8_t>{0xAB, 0xAB, 0xAB}));
  fclose(f);
}

TEST(SuppFile, SpacePatternRepeated) {
  struct row {
    size_t element_size, count;
  };
  // Covers an empty block, element sizes that are no power of two, and totals up to 1000 bytes.
  // Only the first element_size bytes of the fill may appear, repeated from the start.
  static const row rows[] = {
      {1, 0}, {1, 1}, {1, 1000}, {2, 3}, {3, 200}, {sizeof(taddr), 77}, {8, 33},
  };
  for (const row &r : rows) {
    space_block sb{};
    sb.element_size = r.element_size;
    sb.count = r.count;
    memcpy(sb.fill, "\x11\x22\x33\x44\x55\x66\x77\x88", 8);
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    file_put_space(f, &sb);
    std::vector<uint8_t> got = read_back(f);
    ASSERT_EQ(got.size(), r.element_size * r.count) << r.element_size << " " << r.count;
    for (size_t i = 0; i < got.size(); i++)
      ASSERT_EQ(got[i], sb.fill[i % r.element_size]) << r.element_size << " " << i;
    fclose(f);
  }
}

TEST(SuppSizes, SectionSize) {
  EXPECT_EQ(get_section_size(nullptr), 0);
  section sec{};
  sec.org = 0x100;
  sec.pc = 0x180;
  EXPECT_EQ(get_section_size(&sec), 0x80);
  // The size is pc - org, and the step from the highest taddr to the lowest is 1 when computed in
  // the unsigned range.
  sec.org = std::numeric_limits<taddr>::max();
  sec.pc = std::numeric_limits<taddr>::min();
  EXPECT_EQ(get_section_size(&sec), 1);  // wraps at the taddr width
}

TEST(SuppSizes, SymbolValueAndSize) {
  expr forty{}, two{}, sum{};
  forty.type = EXPR_NUM;
  forty.value = 40;
  two.type = EXPR_NUM;
  two.value = 2;
  sum.type = EXPR_ADD;
  sum.left = &forty;
  sum.right = &two;

  symbol lab{};
  lab.type = SYM_LAB;
  lab.value = 0x1234;
  EXPECT_EQ(get_symbol_value(&lab), 0x1234);
  // Copied before lab receives a size below. The COMMON flag makes the value the alignment, 16,
  // and the copied 0x1234 must be ignored.
  symbol common = lab;
  common.flags = COMMON;
  symbol_extra_of(&common)->align = 16;
  EXPECT_EQ(get_symbol_value(&common), 16);
  symbol imp{};
  imp.type = SYM_IMP;
  // A value that must not show through: an imported symbol reads as 0.
  imp.value = 99;
  EXPECT_EQ(get_symbol_value(&imp), 0);
  symbol equ{};
  equ.type = SYM_EXPR;
  // The value is worked out from the tree at the call, 40 + 2, and not taken from the value field.
  equ.expr = &sum;
  EXPECT_EQ(get_symbol_value(&equ), 42);

  // No size expression means 0. Once set, the size is evaluated like any expression, whether a
  // plain number or a sum.
  EXPECT_EQ(get_symbol_size(&lab), 0);
  symbol_extra_of(&lab)->size = &two;
  EXPECT_EQ(get_symbol_size(&lab), 2);
  symbol_extra_of(&lab)->size = &sum;
  EXPECT_EQ(get_symbol_size(&lab), 42);
}

// A SYM_EXPR symbol with a null expression is a broken internal state and must end with error 5,
// not with a null access.
TEST(SuppSizesDeathTest, ExpressionSymbolWithoutExpression) {
  symbol broken{};
  broken.type = SYM_EXPR;
  EXPECT_EXIT(get_symbol_value(&broken), ExitedWithCode(1), "error 5");
}

// What the LEB128 writers write, the readers read back, at the edges of
// each byte count and of the 64-bit range.
TEST(SuppLeb128, ReadersTakeBackWhatTheWritersWrote) {
  // Each byte carries 7 bits, so the length grows from 127 to 128 and from 16383 to 16384. 64 bits
  // need ten bytes, which is the size of the buffer.
  const uint64_t unsigned_values[] = {0, 1, 127, 128, 16383, 16384, uint64_t(1) << 63,
                                      ~uint64_t(0)};
  for (uint64_t v : unsigned_values) {
    uint8_t bytes[10];
    size_t n = write_uleb128(bytes, v);
    const uint8_t *p = bytes;
    EXPECT_EQ(read_uleb128(&p), v) << v;
    // The reader moves the caller's pointer, and it must stop exactly where the writer did, or the
    // next value in a stream would be misread.
    EXPECT_EQ(size_t(p - bytes), n) << v;
  }
  // One of the 7 bits carries the sign, so one byte spans -64 to 63, and 64 and -65 need a second.
  // Two bytes reach from -8192 to 8191.
  const int64_t signed_values[] = {0, 1, -1, 63, 64, -64, -65, 8191, -8192,
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min()};
  for (int64_t v : signed_values) {
    uint8_t bytes[10];
    size_t n = write_sleb128(bytes, v);
    const uint8_t *p = bytes;
    EXPECT_EQ(read_sleb128(&p), v) << v;
    EXPECT_EQ(size_t(p - bytes), n) << v;
  }
}
