/*
 * Checks the two-word 128-bit integer routines against the compiler's own 128-bit arithmetic. H
 * and U convert between the two forms, and EXPECT_HUGE compares them as hexadecimal text. Inputs
 * come from a table of boundary values and from a seeded generator; check_pair puts each pair
 * through the two-operand routines, with ref_div, ref_mod and ref_cmp supplying the signed
 * answers. Smaller tables cover what the oracle cannot, such as shift counts out of range, and
 * calls that must end the process run as death tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ruvo.h"
#include "hugeint.h"

using testing::ExitedWithCode;

namespace {

// The compiler's 128-bit integers are the oracle; all of the oracle's
// arithmetic is done unsigned so that it wraps like the module.
using u128 = unsigned __int128;
using s128 = __int128;

// hi is widened before the shift, because shifting a 64-bit value by 64 is undefined.
constexpr u128 make(uint64_t hi, uint64_t lo) { return (u128{hi} << 64) | lo; }
u128 U(hugeint h) { return make(h.hi, h.lo); }
hugeint H(u128 v) { return hugeint{static_cast<uint64_t>(v >> 64), static_cast<uint64_t>(v)}; }
// Bit 127 is the sign in two's complement, so an unsigned value can be asked for its signed
// reading.
bool neg(u128 v) { return (v >> 127) != 0; }
u128 p2(int n) { return u128{1} << n; }
constexpr u128 MIN128 = u128{1} << 127;
constexpr u128 ALL = ~u128{0};

std::string hex(u128 v) {
  char buf[40];
  // Both halves are padded to 16 digits, so two texts are equal exactly when the values are. The
  // text needs 2 + 32 characters and the null, which fits in 40.
  snprintf(buf, sizeof buf, "0x%016llx%016llx", static_cast<unsigned long long>(v >> 64),
           static_cast<unsigned long long>(v));
  return buf;
}

#define EXPECT_HUGE(expected, actual) EXPECT_EQ(hex(expected), hex(U(actual)))

// Quotient toward zero, remainder with the dividend's sign; MIN / -1 wraps.
u128 ref_div(u128 a, u128 b) {
  // Works on magnitudes: -7 / 2 becomes 7 / 2 = 3 and is then negated to -3. Unsigned negation
  // leaves 2^127 as it is, which is the right magnitude for the most negative value.
  u128 q = (neg(a) ? -a : a) / (neg(b) ? -b : b);
  return neg(a) != neg(b) ? -q : q;
}
u128 ref_mod(u128 a, u128 b) {
  // The divisor's sign has no part in the result: -7 % 2 and -7 % -2 both give 1, negated to -1.
  u128 r = (neg(a) ? -a : a) % (neg(b) ? -b : b);
  return neg(a) ? -r : r;
}
// Gives exactly -1, 0 or 1, and the callers test for equality, so huge_cmp has to return these
// values and not just the right sign.
int ref_cmp(u128 a, u128 b) {
  s128 x = static_cast<s128>(a), y = static_cast<s128>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Values at the word and digit boundaries, signs and bit patterns.
std::vector<u128> edge_values() {
  std::vector<u128> v = {0, 1, 2, 3, 7, 10, 0xFF, 0x80};
  for (int n : {31, 32, 33, 63, 64, 65, 95, 96, 97, 126, 127}) {
    v.push_back(p2(n));
    v.push_back(p2(n) - 1);
    v.push_back(p2(n) + 1);
  }
  v.push_back(make(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull));
  v.push_back(make(0xFFFFFFFF00000000ull, 0x00000000FFFFFFFFull));
  v.push_back(make(0x8000000000000000ull, 0x8000000000000000ull));
  v.push_back(make(0, 0xFFFFFFFF00000001ull));
  v.push_back(make(1, 0));
  // The size is taken before the loop because the loop appends. 8 + 33 + 5 = 46 values become 92
  // with their negations; repeated values, such as a second 0, do no harm.
  size_t n = v.size();
  for (size_t i = 0; i < n; i++) v.push_back(-v[i]);
  return v;
}

// Random values of random bit lengths, so every digit count is common.
struct sweep {
  // The fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937_64 gen{20240611};
  u128 next() {
    u128 v = make(gen(), gen());
    // A length from 0 to 128. Length 0 masks everything away and gives zero; 128 skips the mask,
    // since p2(128) would shift by the full width, which is undefined.
    int bits = static_cast<int>(gen() % 129);
    if (bits < 128) v &= p2(bits) - 1;
    // About a quarter of the values are negated, so that small negative numbers with long runs of
    // leading ones turn up too.
    if (gen() % 4 == 0) v = -v;
    return v;
  }
};

// Compares the two-operand routines with the oracle for one pair. The division checks are left out
// for b == 0, which is undefined for the oracle and ends the process in the module.
void check_pair(u128 a, u128 b) {
  SCOPED_TRACE(hex(a) + " , " + hex(b));
  hugeint x = H(a), y = H(b);
  EXPECT_HUGE(a + b, huge_add(x, y));
  EXPECT_HUGE(a - b, huge_sub(x, y));
  EXPECT_HUGE(a * b, huge_mul(x, y));
  EXPECT_HUGE(a & b, huge_and(x, y));
  EXPECT_HUGE(a | b, huge_or(x, y));
  EXPECT_HUGE(a ^ b, huge_xor(x, y));
  EXPECT_EQ(ref_cmp(a, b), huge_cmp(x, y));
  // The second factor is the low word of b taken without a sign.
  EXPECT_HUGE(a * static_cast<uint64_t>(b), huge_mul_uint64(x, static_cast<uint64_t>(b)));
  // Here the low word of b is read as signed and extended to 128 bits: a low word of all ones adds
  // -1, not 2^64 - 1.
  EXPECT_HUGE(a + static_cast<u128>(static_cast<s128>(static_cast<int64_t>(b))),
              huge_add_int64(x, static_cast<int64_t>(b)));
  if (b != 0) {
    // Preset to a value that is rarely the answer, so that a remainder left unwritten shows up.
    hugeint r = {1, 1};
    EXPECT_HUGE(a / b, huge_udivmod(x, y, &r));
    EXPECT_HUGE(a % b, r);
    // The remainder pointer may be null when only the quotient is wanted.
    EXPECT_HUGE(a / b, huge_udivmod(x, y, nullptr));
    EXPECT_HUGE(ref_div(a, b), huge_div(x, y));
    EXPECT_HUGE(ref_mod(a, b), huge_mod(x, y));
  }
}

// Each of the 92 values meets each other one and itself, in both orders: 8464 pairs.
TEST(Hugeint, ArithmeticOverEdgeValues) {
  std::vector<u128> v = edge_values();
  for (u128 a : v)
    for (u128 b : v) check_pair(a, b);
}

TEST(Hugeint, ArithmeticOverSeededSweep) {
  sweep s;
  // The compiler may evaluate the two arguments in either order, so which value becomes a can
  // differ between compilers.
  for (int i = 0; i < 50000; i++) check_pair(s.next(), s.next());
}

TEST(Hugeint, LongDivisionCorrections) {
  // Dividends and divisors whose trial quotient digit is too large: some
  // need the add-back step (found by instrumenting the routine), others
  // only the two-digit estimate test; divisors near 2^64 and 2^128; top
  // digits with the top bit set, which are not normalised.
  const struct {
    u128 dividend, divisor;
  } cases[] = {
      {make(0x8000000100000000ull, 0x5c3be0b900000002ull), make(0x0000000080000001ull, 0x00000000ffffffffull)},
      {make(0x8000000000000001ull, 0x0df0275680000001ull), make(0x0000000080000000ull, 0x80000001ffffffffull)},
      {make(0x8eebbbeb00000001ull, 0x0000000200000001ull), make(0x0000000080000000ull, 0x00000000eca22951ull)},
      {make(0xfffffffe7fffffffull, 0xdad20be5a5c37b74ull), make(0x0000000100000000ull, 0x8000000108105d7eull)},
      {make(0xfffffffefffffffeull, 0xc78238b004d7666eull), make(0x7fffffff7fffffffull, 0x7fffffff8a09473cull)},
      {make(0x8000000000000000ull, 0x4ece6641fffffffeull), make(0x0000000200000000ull, 0x00000001adf4cbf1ull)},
      {ALL, make(1, 1)},
      {ALL, make(1, 0)},
      {ALL, make(0, ~0ull)},
      {ALL, make(0, 0x100000000ull)},
      {ALL, MIN128},
      {ALL, MIN128 + 1},
      {ALL, ALL},
      {ALL - 1, ALL},
      {MIN128, MIN128 - 1},
      {make(0xFFFFFFFFull, 0), make(0xFFFFFFFFull, 1)},
      {make(0x7FFFFFFFFFFFFFFFull, ~0ull), make(0x8000000000000000ull >> 32, 0xFFFFFFFFull)},
      {make(~0ull, 0), make(0xFFFFFFFFull, ~0ull)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(hex(c.dividend) + " / " + hex(c.divisor));
    hugeint r;
    hugeint q = huge_udivmod(H(c.dividend), H(c.divisor), &r);
    EXPECT_HUGE(c.dividend / c.divisor, q);
    EXPECT_HUGE(c.dividend % c.divisor, r);
    // These two checks do not use the oracle's division: a remainder below the divisor and a
    // product that rebuilds the dividend leave only one possible quotient.
    EXPECT_LT(U(r), c.divisor);
    EXPECT_EQ(hex(c.dividend), hex(U(q) * c.divisor + U(r)));
  }
}

// When the dividend is the smaller one it comes back whole as the remainder. ALL counts as 2^128 -
// 1 here; read as signed it would be -1 and the quotient would be -5.
TEST(Hugeint, DividendBelowDivisorIsQuotientZero) {
  hugeint r;
  EXPECT_HUGE(0, huge_udivmod(H(p2(100)), H(p2(100) + 1), &r));
  EXPECT_HUGE(p2(100), r);
  EXPECT_HUGE(0, huge_udivmod(H(5), H(ALL), &r));
  EXPECT_HUGE(5, r);
}

TEST(Hugeint, SignedDivisionTruncatesTowardZero) {
  // Each row satisfies a = b * quot + rem, for example 7 = -2 * -3 + 1.
  const struct {
    int64_t a, b, quot, rem;
  } cases[] = {
      {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {7, 2, 3, 1}, {0, -5, 0, 0}, {-1, 5, 0, -1},
  };
  for (const auto &c : cases) {
    hugeint a = huge_from_int64(c.a), b = huge_from_int64(c.b);
    EXPECT_EQ(0, huge_cmp(huge_div(a, b), huge_from_int64(c.quot))) << c.a << " / " << c.b;
    EXPECT_EQ(0, huge_cmp(huge_mod(a, b), huge_from_int64(c.rem))) << c.a << " % " << c.b;
  }
  // The most negative value divided by -1 wraps to itself.
  EXPECT_HUGE(MIN128, huge_div(H(MIN128), huge_from_int64(-1)));
  // The remainder is still 0 although the quotient wraps.
  EXPECT_HUGE(0, huge_mod(H(MIN128), huge_from_int64(-1)));
}

// The module reports a zero divisor and exits with code 1. EXPECT_EXIT runs the call in a child
// process, so the test program goes on; the pattern leaves the line number open.
TEST(Hugeint, ZeroDivisorIsInternalError) {
  EXPECT_EXIT(huge_udivmod(H(1), huge_zero(), nullptr), ExitedWithCode(1),
              "fatal error 5: internal error 0 in line [0-9]+ of hugeint\naborting");
  EXPECT_EXIT(huge_div(H(1), huge_zero()), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
  EXPECT_EXIT(huge_mod(H(1), huge_zero()), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
}

TEST(Hugeint, Shifts) {
  // Counts on both sides of 32 and 64, where bits start to cross into another digit or word, up to
  // 127, the largest count the oracle's shift defines.
  const int counts[] = {0, 1, 8, 31, 32, 33, 63, 64, 65, 100, 126, 127};
  std::vector<u128> values = edge_values();
  sweep s;
  for (int i = 0; i < 200; i++) values.push_back(s.next());
  for (u128 v : values) {
    for (int c : counts) {
      SCOPED_TRACE(hex(v) + " by " + std::to_string(c));
      EXPECT_HUGE(v << c, huge_shl(H(v), c));
      EXPECT_HUGE(v >> c, huge_lsr(H(v), c));
      // Builds an arithmetic shift from logical ones: the complement of a negative value has a
      // clear top bit, so zeros move in and turn to ones when complemented back. For -8 by 1:
      // ~(-8) = 7, 7 >> 1 = 3, ~3 = -4.
      u128 asr = neg(v) ? ~(~v >> c) : v >> c;
      EXPECT_HUGE(asr, huge_asr(H(v), c));
    }
  }
  // Counts outside 0 to 127 are taken modulo 128.
  const struct {
    // The low seven bits of the count decide: 200 - 128 = 72, -1 has all seven set and gives 127,
    // and INT32_MIN has none set and gives 0. The routine is compared with itself, as the oracle's
    // shift is undefined for these counts.
    int32_t count, same_as;
  } outside[] = {{128, 0}, {129, 1}, {200, 72}, {-1, 127}, {-64, 64}, {INT32_MIN, 0}, {INT32_MAX, 127}};
  hugeint v = H(make(0x8123456789ABCDEFull, 0x0FEDCBA987654321ull));
  for (const auto &o : outside) {
    SCOPED_TRACE(o.count);
    EXPECT_HUGE(U(huge_shl(v, o.same_as)), huge_shl(v, o.count));
    EXPECT_HUGE(U(huge_lsr(v, o.same_as)), huge_lsr(v, o.count));
    EXPECT_HUGE(U(huge_asr(v, o.same_as)), huge_asr(v, o.count));
  }
}

TEST(Hugeint, UnaryOperations) {
  for (u128 v : edge_values()) {
    SCOPED_TRACE(hex(v));
    EXPECT_HUGE(-v, huge_neg(H(v)));
    EXPECT_HUGE(~v, huge_cpl(H(v)));
    // Logical not gives the number 1 or 0, not a mask of all ones.
    EXPECT_HUGE(v == 0 ? 1 : 0, huge_lnot(H(v)));
  }
  // The most negative value has no positive counterpart and stays as it is.
  EXPECT_HUGE(MIN128, huge_neg(H(MIN128)));
}

TEST(Hugeint, WordConversions) {
  const int64_t values[] = {0, 1, -1, 42, -42, INT64_MAX, INT64_MIN};
  for (int64_t v : values) {
    hugeint h = huge_from_int64(v);
    // The upper word is filled with copies of the sign bit.
    EXPECT_EQ(v < 0 ? ~0ull : 0ull, h.hi) << v;
    EXPECT_EQ(static_cast<uint64_t>(v), h.lo) << v;
    EXPECT_EQ(v, huge_to_int64(h));
  }
  EXPECT_HUGE(0, huge_zero());
  // The upper word is dropped unchecked.
  EXPECT_EQ(5, huge_to_int64(H(p2(64) + 5)));
  // Bit 63 becomes the sign of the result, whatever the upper word held.
  EXPECT_EQ(INT64_MIN, huge_to_int64(H(make(7, 0x8000000000000000ull))));
}

// A value fits in n bits if it lies from -2^n to 2^n - 1, which is wider than the usual signed
// range so that unsigned values pass too. For 8 bits, 255 and -256 fit but 256 does not; for 0
// bits only 0 and -1 do; from 128 bits on every value fits.
TEST(Hugeint, Fits) {
  const struct {
    u128 value;
    int bits, fits;
  } cases[] = {
      {p2(64) - 1, 64, 1}, {-p2(64), 64, 1}, {p2(64), 64, 0}, {-p2(64) - 1, 64, 0},
      {0, 0, 1},           {ALL, 0, 1},      {1, 0, 0},       {p2(8) - 1, 8, 1},
      {p2(8), 8, 0},       {-p2(8), 8, 1},   {MIN128, 120, 0}, {MIN128, 128, 1},
      {p2(127) - 1, 128, 1}, {MIN128, 256, 1}, {p2(119) - 1, 120, 1}, {p2(120), 120, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(c.fits, huge_fits(H(c.value), c.bits)) << hex(c.value) << " " << c.bits;
  // Widths of 12 and -8 are refused as internal errors rather than answered with 0.
  EXPECT_EXIT(huge_fits(H(1), 12), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
  EXPECT_EXIT(huge_fits(H(1), -8), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
}

TEST(Hugeint, FitsAtThisBuildsAddressWidth) {
  const int bits = RUVO_TADDR_BITS;
  // Computed in 128 bits so that max + 1 and min - 1, one step outside the range on each side, do
  // not overflow.
  const s128 max = (s128{1} << bits) - 1;
  const s128 min = -(s128{1} << bits);
  EXPECT_EQ(1, huge_fits(H(static_cast<u128>(max)), bits));
  EXPECT_EQ(1, huge_fits(H(static_cast<u128>(min)), bits));
  EXPECT_EQ(0, huge_fits(H(static_cast<u128>(max + 1)), bits));
  EXPECT_EQ(0, huge_fits(H(static_cast<u128>(min - 1)), bits));
  // The evaluator keeps the low taddr-width bits of a value that does not fit.
  hugeint wide = huge_add(huge_shl(huge_from_int64(1), bits), huge_from_int64(-2));
  // wide is 2^bits - 2, whose low bits are all set except the lowest; read as a signed taddr that
  // is -2.
  EXPECT_EQ(static_cast<taddr>(-2), static_cast<taddr>(huge_to_int64(wide)));
  EXPECT_EQ(std::numeric_limits<taddr>::max(),
            static_cast<taddr>(huge_to_int64(huge_from_int64(std::numeric_limits<taddr>::max()))));
  EXPECT_EQ(std::numeric_limits<taddr>::min(),
            static_cast<taddr>(huge_to_int64(huge_from_int64(std::numeric_limits<taddr>::min()))));
}

TEST(Hugeint, ToFloat) {
  EXPECT_EQ(-5.0L, huge_to_float(huge_from_int64(-5)));
  EXPECT_EQ(std::ldexp(1.0L, 100), huge_to_float(H(p2(100))));
  EXPECT_EQ(-std::ldexp(1.0L, 127), huge_to_float(H(MIN128)));
  // 2^127 - 1 has more bits than any floating mantissa: it rounds up.
  EXPECT_EQ(std::ldexp(1.0L, 127), huge_to_float(H(MIN128 - 1)));
  std::vector<u128> values = edge_values();
  sweep s;
  for (int i = 0; i < 5000; i++) values.push_back(s.next());
  for (u128 v : values) {
    // A negative value is the negation of its magnitude's conversion.
    floatval want = neg(v) ? -static_cast<floatval>(-v) : static_cast<floatval>(v);
    // Compared exactly, so huge_to_float has to round just as the compiler's conversion does.
    EXPECT_EQ(want, huge_to_float(H(v))) << hex(v);
  }
}

TEST(Hugeint, FromFloat) {
  // Fractions are cut toward zero, so 0.9 and -0.9 both give 0 and -2.5 gives -2. Infinities and
  // NaN give 0. 2^100 + 2^40 spans 61 bits, so that row needs a floatval whose mantissa holds at
  // least that many.
  const struct {
    floatval x;
    u128 want;
  } cases[] = {
      {0.0L, 0},
      {-0.0L, 0},
      {0.9L, 0},
      {-0.9L, 0},
      {2.5L, 2},
      {-2.5L, static_cast<u128>(s128{-2})},
      {std::ldexp(1.0L, 64), p2(64)},
      {std::ldexp(1.0L, 64) + 4096.0L, p2(64) + 4096},
      {std::ldexp(1.0L, 100) + std::ldexp(1.0L, 40), p2(100) + p2(40)},
      {-std::ldexp(1.0L, 100), -p2(100)},
      {std::ldexp(1.0L, 127), MIN128},  // wraps like every result
      {-std::ldexp(1.0L, 127), MIN128},
      // Beyond 2^128 the magnitude wraps modulo 2^128.
      {std::ldexp(1.0L, 128) + std::ldexp(1.0L, 70), p2(70)},
      {std::ldexp(3.0L, 130), 0},
      {std::numeric_limits<floatval>::infinity(), 0},
      {-std::numeric_limits<floatval>::infinity(), 0},
      {std::numeric_limits<floatval>::quiet_NaN(), 0},
  };
  for (const auto &c : cases) EXPECT_HUGE(c.want, float_to_huge(c.x)) << static_cast<double>(c.x);
  sweep s;
  for (int i = 0; i < 5000; i++) {
    u128 v = s.next();
    floatval x = huge_to_float(H(v));
    floatval mag = std::fabs(x);
    // Converting a magnitude of 2^128 or more to u128 would be undefined, so the oracle has no
    // answer there.
    if (mag >= std::ldexp(1.0L, 128)) continue;
    u128 m = static_cast<u128>(mag);
    EXPECT_HUGE(x < 0 ? -m : m, float_to_huge(x)) << hex(v);
  }
}

TEST(Hugeint, ByteImages) {
  // The first argument of huge_read picks the byte order, nonzero for most significant byte first.
  // 80 00 then reads as 0x8000, sign-extended to -32768, and FF 7F in the other order as 0x7FFF =
  // 32767.
  const uint8_t be[] = {0x80, 0x00};
  const uint8_t le[] = {0xFF, 0x7F};
  EXPECT_EQ(0, huge_cmp(huge_from_int64(-32768), huge_read(1, be, 2)));
  EXPECT_EQ(0, huge_cmp(huge_from_int64(32767), huge_read(0, le, 2)));
  // Zero bytes read as zero.
  EXPECT_HUGE(0, huge_read(0, le, 0));
  EXPECT_HUGE(-u128{128}, huge_read(1, be, 1));

  u128 v = make(0x0102030405060708ull, 0x090A0B0C0D0E0F10ull);
  for (size_t n = 0; n <= 16; n++) {
    SCOPED_TRACE(n);
    // One byte more than the longest image; the 0xEE fill shows whether a write of n bytes touches
    // byte n.
    uint8_t big[17], little[17];
    memset(big, 0xEE, sizeof big);
    memset(little, 0xEE, sizeof little);
    // The result points just past the last byte written, and equals the start when n is 0.
    EXPECT_EQ(big + n, huge_write(1, big, n, H(v)));
    EXPECT_EQ(little + n, huge_write(0, little, n, H(v)));
    EXPECT_EQ(0xEE, big[n]);
    EXPECT_EQ(0xEE, little[n]);
    for (size_t i = 0; i < n; i++) {
      // Byte i counts from the least significant end. For n = 2 the bytes are 10 and 0F, so big
      // holds 0F 10 and little holds 10 0F.
      uint8_t byte = static_cast<uint8_t>(v >> (8 * i));
      EXPECT_EQ(byte, big[n - 1 - i]);
      EXPECT_EQ(byte, little[i]);
    }
    // All 16 bytes are taken without a mask, since p2(128) would shift by the full width.
    if (n > 0) {
      // Reading back sign-extends the low n bytes (all positive here).
      u128 low = n == 16 ? v : v & (p2(static_cast<int>(8 * n)) - 1);
      EXPECT_HUGE(low, huge_read(1, big, n));
      EXPECT_HUGE(low, huge_read(0, little, n));
    }
  }
  // Full-width round trips, which also bring in negative values.
  sweep s;
  for (int i = 0; i < 500; i++) {
    u128 x = s.next();
    uint8_t buf[16];
    huge_write(1, buf, 16, H(x));
    EXPECT_HUGE(x, huge_read(1, buf, 16));
    huge_write(0, buf, 16, H(x));
    EXPECT_HUGE(x, huge_read(0, buf, 16));
  }
  uint8_t buf[17] = {};
  // A value has 16 bytes, so a length of 17 is an internal error for reading and for writing.
  EXPECT_EXIT(huge_read(0, buf, 17), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
  EXPECT_EXIT(huge_write(1, buf, 17, H(1)), ExitedWithCode(1), "internal error 0 in line [0-9]+ of hugeint");
}

TEST(Hugeint, ShlDigits) {
  // The most significant digit comes first and each digit takes in the top bits of the next. d[0]
  // is (1 << 1) | (0x80000000 >> 31) = 3; zeros enter at the last digit.
  uint32_t d[3] = {0x00000001, 0x80000000, 0xC0000001};
  huge_shl_digits(d, 3, 1);
  EXPECT_EQ(0x00000003u, d[0]);
  EXPECT_EQ(0x00000001u, d[1]);
  EXPECT_EQ(0x80000002u, d[2]);
  uint32_t e[2] = {0x0000FFFF, 0xFFFF0000};
  // 31 is the largest shift within a digit: e[0] keeps only its lowest bit, moved to the top, and
  // gains 0xFFFF0000 >> 1 = 0x7FFF8000.
  huge_shl_digits(e, 2, 31);
  EXPECT_EQ(0xFFFF8000u, e[0]);
  EXPECT_EQ(0x00000000u, e[1]);
}

TEST(Hugeint, EdgeCasesOfTheNumberReader) {
  EXPECT_EQ(0, huge_cmp(huge_from_int64(4), huge_add(huge_from_int64(5), huge_from_int64(-1))));
  EXPECT_EQ(0, huge_cmp(huge_from_int64(6), huge_sub(huge_from_int64(5), huge_from_int64(-1))));
  EXPECT_EQ(-1, huge_cmp(huge_from_int64(-3), huge_from_int64(-1)));
  EXPECT_EQ(-1, huge_cmp(huge_from_int64(-1), huge_from_int64(1)));
  // ceil(2^64 / 10) * 10 = 2^64 + 4.
  hugeint p = huge_mul_uint64(H(p2(64) / 10 + 1), 10);
  // The product carries past the low word, so the upper word must be 1.
  EXPECT_EQ(1u, p.hi);
  EXPECT_EQ(4u, p.lo);
  // Digit by digit, as the number reader builds a literal past 2^64.
  const char *digits = "18446744073709551620";
  hugeint v = huge_zero();
  // Multiplies before adding the digit. The second literal below is 2^128 - 1, so its last step
  // reaches the largest value without wrapping.
  for (const char *c = digits; *c; c++) v = huge_add_int64(huge_mul_uint64(v, 10), *c - '0');
  EXPECT_HUGE(p2(64) + 4, v);
  const char *max = "340282366920938463463374607431768211455";
  v = huge_zero();
  for (const char *c = max; *c; c++) v = huge_add_int64(huge_mul_uint64(v, 10), *c - '0');
  EXPECT_HUGE(ALL, v);
  // -2^100 has ones from bit 100 upward. The arithmetic shift by 100 leaves all ones, while the
  // logical one keeps just 128 - 100 = 28 of them.
  EXPECT_HUGE(static_cast<u128>(s128{-1}), huge_asr(H(-p2(100)), 100));
  EXPECT_HUGE(p2(28) - 1, huge_lsr(H(-p2(100)), 100));
  EXPECT_HUGE(MIN128, huge_shl(H(1), 127));
}

}  // namespace
