// 128-bit two's-complement integers for constants wider than 64 bits.
// Pure value arithmetic: every operation wraps modulo 2^128 and reports no
// overflow; only misuse (zero divisor, bad counts) is an internal error.
#pragma once
#include <cstddef>
#include <cstdint>

#include "cpu.h"  // fixes the taddr width before core_types.h
#include "core_types.h"

// The value is hi (as signed) * 2^64 + lo; bit 127 is the sign.
struct hugeint {
  uint64_t hi;
  uint64_t lo;
};

// Conversions.
hugeint huge_zero();
hugeint huge_from_int64(int64_t value);
int64_t huge_to_int64(hugeint value);
floatval huge_to_float(hugeint value);
hugeint float_to_huge(floatval value);
// count 0 to 16 bytes; sign-extended from the top bit of the most
// significant byte.
hugeint huge_read(int big_endian, const uint8_t *buf, size_t count);
// Stores the low count bytes and returns the position after them.
uint8_t *huge_write(int big_endian, uint8_t *buf, size_t count, hugeint value);
// 1 when the value lies in [-2^bits, 2^bits - 1]; bits is a multiple of 8.
int huge_fits(hugeint value, int bits);

// Bitwise and logical operations.
hugeint huge_neg(hugeint value);
hugeint huge_cpl(hugeint value);
hugeint huge_lnot(hugeint value);
hugeint huge_and(hugeint a, hugeint b);
hugeint huge_or(hugeint a, hugeint b);
hugeint huge_xor(hugeint a, hugeint b);

// Shifts by 0 to 127; other counts are taken modulo 128.
hugeint huge_shl(hugeint value, int32_t count);
hugeint huge_lsr(hugeint value, int32_t count);
hugeint huge_asr(hugeint value, int32_t count);

// Addition, subtraction, signed comparison (-1, 0 or 1).
hugeint huge_add(hugeint a, hugeint b);
hugeint huge_sub(hugeint a, hugeint b);
hugeint huge_add_int64(hugeint a, int64_t b);
int huge_cmp(hugeint a, hugeint b);

// Low 128 bits of the product.
hugeint huge_mul(hugeint a, hugeint b);
hugeint huge_mul_uint64(hugeint a, uint64_t b);

// Unsigned quotient; the unsigned remainder goes to *remainder when it is
// not null. A zero divisor is an internal error.
hugeint huge_udivmod(hugeint dividend, hugeint divisor, hugeint *remainder);
// Signed quotient truncated toward zero; remainder with the dividend's sign.
hugeint huge_div(hugeint a, hugeint b);
hugeint huge_mod(hugeint a, hugeint b);
// Shifts count digits (32-bit, most significant first) left by 1 to 31
// bits, each taking the top bits of the digit after it; for huge_udivmod.
void huge_shl_digits(uint32_t *digits, int count, int shift);
