// 128-bit two's-complement arithmetic on {hi, lo} pairs of 64-bit words.
// Everything is done in unsigned words so that wrap-around is defined.
#include "hugeint.h"

#include <cmath>

#include "error.h"

namespace {

constexpr uint64_t DIGIT_MASK = 0xFFFFFFFFu;
constexpr floatval TWO_TO_64 = 18446744073709551616.0L;

bool huge_is_negative(hugeint v) { return (v.hi >> 63) != 0; }

bool huge_is_zero(hugeint v) { return v.hi == 0 && v.lo == 0; }

bool huge_ult(hugeint a, hugeint b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

// The four 32-bit digits of a value, most significant first.
void huge_to_digits(hugeint v, uint32_t *d) {
  d[0] = static_cast<uint32_t>(v.hi >> 32);
  d[1] = static_cast<uint32_t>(v.hi & DIGIT_MASK);
  d[2] = static_cast<uint32_t>(v.lo >> 32);
  d[3] = static_cast<uint32_t>(v.lo & DIGIT_MASK);
}

// The value of count digits (at most four), most significant first.
hugeint huge_from_digits(const uint32_t *d, int count) {
  hugeint v = {0, 0};
  for (int i = 0; i < count; i++) {
    v.hi = (v.hi << 32) | (v.lo >> 32);
    v.lo = (v.lo << 32) | d[i];
  }
  return v;
}

int leading_zeros32(uint32_t x) {
  int n = 0;
  while (n < 32 && (x & 0x80000000u) == 0) {
    x <<= 1;
    n++;
  }
  return n;
}

// Magnitude conversion shared by both directions' sign handling.
floatval huge_unsigned_to_float(hugeint v) {
  // hi is exact in a 64-bit mantissa and the scaling by 2^64 is exact, so
  // the one addition is the only rounding.
  return static_cast<floatval>(v.hi) * TWO_TO_64 + static_cast<floatval>(v.lo);
}

}  // namespace

hugeint huge_zero() { return hugeint{0, 0}; }

hugeint huge_from_int64(int64_t value) {
  return hugeint{value < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(value)};
}

int64_t huge_to_int64(hugeint value) { return static_cast<int64_t>(value.lo); }

floatval huge_to_float(hugeint value) {
  if (huge_is_negative(value)) return -huge_unsigned_to_float(huge_neg(value));
  return huge_unsigned_to_float(value);
}

hugeint float_to_huge(floatval value) {
  // Infinities and NaNs have no integer value; they become 0.
  if (!std::isfinite(value)) return huge_zero();
  bool negative = value < 0;
  floatval x = negative ? -value : value;
  // Magnitudes of 2^128 and more wrap like every other result (fmod is exact).
  x = std::fmod(x, TWO_TO_64 * TWO_TO_64);
  hugeint v;
  v.hi = static_cast<uint64_t>(x / TWO_TO_64);
  v.lo = static_cast<uint64_t>(x - static_cast<floatval>(v.hi) * TWO_TO_64);
  return negative ? huge_neg(v) : v;
}

hugeint huge_read(int big_endian, const uint8_t *buf, size_t count) {
  if (count > 16) internal_error(__LINE__, "hugeint");
  if (count == 0) return huge_zero();
  uint8_t top = big_endian ? buf[0] : buf[count - 1];
  hugeint v = (top & 0x80) ? hugeint{~uint64_t{0}, ~uint64_t{0}} : huge_zero();
  for (size_t i = 0; i < count; i++) {
    uint8_t byte = big_endian ? buf[i] : buf[count - 1 - i];
    v = huge_shl(v, 8);
    v.lo |= byte;
  }
  return v;
}

uint8_t *huge_write(int big_endian, uint8_t *buf, size_t count, hugeint value) {
  if (count > 16) internal_error(__LINE__, "hugeint");
  for (size_t i = 0; i < count; i++) {
    uint8_t byte = static_cast<uint8_t>(value.lo & 0xFF);
    if (big_endian)
      buf[count - 1 - i] = byte;
    else
      buf[i] = byte;
    value = huge_lsr(value, 8);
  }
  return buf + count;
}

int huge_fits(hugeint value, int bits) {
  if (bits < 0 || bits % 8 != 0) internal_error(__LINE__, "hugeint");
  if (bits >= 128) return 1;
  hugeint rest = huge_asr(value, bits);
  return (rest.hi == rest.lo && (rest.lo == 0 || rest.lo == ~uint64_t{0})) ? 1 : 0;
}

hugeint huge_neg(hugeint value) { return huge_sub(huge_zero(), value); }

hugeint huge_cpl(hugeint value) { return hugeint{~value.hi, ~value.lo}; }

hugeint huge_lnot(hugeint value) { return hugeint{0, huge_is_zero(value) ? 1u : 0u}; }

hugeint huge_and(hugeint a, hugeint b) { return hugeint{a.hi & b.hi, a.lo & b.lo}; }

hugeint huge_or(hugeint a, hugeint b) { return hugeint{a.hi | b.hi, a.lo | b.lo}; }

hugeint huge_xor(hugeint a, hugeint b) { return hugeint{a.hi ^ b.hi, a.lo ^ b.lo}; }

// Callers pass the low 32 bits of an expression unchecked; taking the count
// modulo 128 matches the way the 64-bit folder treats its counts.
hugeint huge_shl(hugeint value, int32_t count) {
  uint32_t c = static_cast<uint32_t>(count) & 127u;
  if (c == 0) return value;
  if (c >= 64) return hugeint{value.lo << (c - 64), 0};
  return hugeint{(value.hi << c) | (value.lo >> (64 - c)), value.lo << c};
}

hugeint huge_lsr(hugeint value, int32_t count) {
  uint32_t c = static_cast<uint32_t>(count) & 127u;
  if (c == 0) return value;
  if (c >= 64) return hugeint{0, value.hi >> (c - 64)};
  return hugeint{value.hi >> c, (value.lo >> c) | (value.hi << (64 - c))};
}

hugeint huge_asr(hugeint value, int32_t count) {
  uint32_t c = static_cast<uint32_t>(count) & 127u;
  if (c == 0) return value;
  uint64_t sign = huge_is_negative(value) ? ~uint64_t{0} : 0;
  int64_t hi = static_cast<int64_t>(value.hi);
  if (c >= 64) return hugeint{sign, static_cast<uint64_t>(hi >> (c - 64))};
  return hugeint{static_cast<uint64_t>(hi >> c), (value.lo >> c) | (value.hi << (64 - c))};
}

hugeint huge_add(hugeint a, hugeint b) {
  uint64_t lo = a.lo + b.lo;
  uint64_t carry = lo < a.lo ? 1 : 0;
  return hugeint{a.hi + b.hi + carry, lo};
}

hugeint huge_sub(hugeint a, hugeint b) {
  uint64_t borrow = a.lo < b.lo ? 1 : 0;
  return hugeint{a.hi - b.hi - borrow, a.lo - b.lo};
}

hugeint huge_add_int64(hugeint a, int64_t b) { return huge_add(a, huge_from_int64(b)); }

int huge_cmp(hugeint a, hugeint b) {
  int64_t ahi = static_cast<int64_t>(a.hi);
  int64_t bhi = static_cast<int64_t>(b.hi);
  if (ahi != bhi) return ahi < bhi ? -1 : 1;
  if (a.lo != b.lo) return a.lo < b.lo ? -1 : 1;
  return 0;
}

hugeint huge_mul(hugeint a, hugeint b) {
  uint64_t a0 = a.lo & DIGIT_MASK, a1 = a.lo >> 32;
  uint64_t b0 = b.lo & DIGIT_MASK, b1 = b.lo >> 32;
  uint64_t p00 = a0 * b0;
  uint64_t p01 = a0 * b1;
  uint64_t p10 = a1 * b0;
  uint64_t p11 = a1 * b1;
  uint64_t mid = p01 + p10;
  uint64_t mid_carry = mid < p01 ? 1 : 0;  // worth 2^96, i.e. 2^32 in hi
  uint64_t lo = p00 + (mid << 32);
  uint64_t lo_carry = lo < p00 ? 1 : 0;
  uint64_t hi = p11 + (mid >> 32) + (mid_carry << 32) + lo_carry;
  hi += a.lo * b.hi + a.hi * b.lo;
  return hugeint{hi, lo};
}

hugeint huge_mul_uint64(hugeint a, uint64_t b) { return huge_mul(a, hugeint{0, b}); }

void huge_shl_digits(uint32_t *digits, int count, int shift) {
  if (shift < 0 || shift > 31) internal_error(__LINE__, "hugeint");
  if (shift == 0 || count <= 0) return;
  for (int i = 0; i < count - 1; i++)
    digits[i] = (digits[i] << shift) | (digits[i + 1] >> (32 - shift));
  digits[count - 1] <<= shift;
}

hugeint huge_udivmod(hugeint dividend, hugeint divisor, hugeint *remainder) {
  if (huge_is_zero(divisor)) internal_error(__LINE__, "hugeint");
  if (huge_ult(dividend, divisor)) {
    if (remainder) *remainder = dividend;
    return huge_zero();
  }

  uint32_t u[4];
  huge_to_digits(dividend, u);

  if (divisor.hi == 0 && divisor.lo <= DIGIT_MASK) {
    uint64_t d = divisor.lo;
    uint32_t q[4];
    uint64_t r = 0;
    for (int i = 0; i < 4; i++) {
      uint64_t cur = (r << 32) | u[i];
      q[i] = static_cast<uint32_t>(cur / d);
      r = cur % d;
    }
    if (remainder) *remainder = hugeint{0, r};
    return huge_from_digits(q, 4);
  }

  // Long division with 32-bit digits, most significant first.
  uint32_t d[4];
  huge_to_digits(divisor, d);
  int n = divisor.hi > DIGIT_MASK ? 4 : divisor.hi != 0 ? 3 : 2;
  const uint32_t *dsig = d + (4 - n);
  uint32_t v[4];
  for (int i = 0; i < n; i++) v[i] = dsig[i];

  int k = 4;
  while (k > 0 && u[4 - k] == 0) k--;
  // w[0] is the extra zero digit that takes the dividend's top bits on
  // normalisation; w[1..k] are its significant digits.
  uint32_t w[5];
  w[0] = 0;
  for (int i = 0; i < k; i++) w[i + 1] = u[4 - k + i];

  int s = leading_zeros32(v[0]);
  if (s != 0) {
    huge_shl_digits(v, n, s);
    huge_shl_digits(w, k + 1, s);
  }

  int m = k - n + 1;
  uint32_t q[4] = {0, 0, 0, 0};
  uint64_t d1 = v[0], d2 = v[1];
  for (int j = 0; j < m; j++) {
    uint64_t u1 = w[j], u2 = w[j + 1], u3 = w[j + 2];
    uint64_t qhat, rhat;
    if (u1 == d1) {
      qhat = DIGIT_MASK;
      rhat = u2 + d1;
    } else {
      uint64_t num = (u1 << 32) | u2;
      qhat = num / d1;
      rhat = num % d1;
    }
    while (rhat <= DIGIT_MASK && qhat * d2 > ((rhat << 32) | u3)) {
      qhat--;
      rhat += d1;
    }

    // Subtract qhat * divisor from w[j..j+n], least significant first; the
    // borrow carries the high half of each partial product.
    int64_t borrow = 0;
    for (int i = n - 1; i >= 0; i--) {
      uint64_t p = qhat * v[i];
      int64_t t = static_cast<int64_t>(w[j + i + 1]) - borrow - static_cast<int64_t>(p & DIGIT_MASK);
      w[j + i + 1] = static_cast<uint32_t>(static_cast<uint64_t>(t) & DIGIT_MASK);
      borrow = static_cast<int64_t>(p >> 32) - (t >> 32);
    }
    int64_t top = static_cast<int64_t>(w[j]) - borrow;

    if (top < 0) {
      // The estimate was one too large: add the divisor back below the top
      // digit. The top digit then is zero again, so its carry is dropped.
      qhat--;
      uint64_t carry = 0;
      for (int i = n - 1; i >= 0; i--) {
        uint64_t t = static_cast<uint64_t>(w[j + i + 1]) + v[i] + carry;
        w[j + i + 1] = static_cast<uint32_t>(t & DIGIT_MASK);
        carry = t >> 32;
      }
    }
    // Whatever the path, the window's top digit is now zero.
    w[j] = 0;
    q[j] = static_cast<uint32_t>(qhat);
  }

  if (remainder) {
    // The remainder is the last n digits, with w[m - 1] (zero) above them.
    uint32_t *r = w + m;
    if (s != 0) {
      for (int i = n - 1; i > 0; i--) r[i] = (r[i] >> s) | (r[i - 1] << (32 - s));
      r[0] >>= s;
    }
    *remainder = huge_from_digits(r, n);
  }
  return huge_from_digits(q, m);
}

hugeint huge_div(hugeint a, hugeint b) {
  bool an = huge_is_negative(a), bn = huge_is_negative(b);
  hugeint q = huge_udivmod(an ? huge_neg(a) : a, bn ? huge_neg(b) : b, nullptr);
  return an != bn ? huge_neg(q) : q;
}

hugeint huge_mod(hugeint a, hugeint b) {
  bool an = huge_is_negative(a), bn = huge_is_negative(b);
  hugeint r;
  huge_udivmod(an ? huge_neg(a) : a, bn ? huge_neg(b) : b, &r);
  return an ? huge_neg(r) : r;
}
