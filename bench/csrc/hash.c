/* Hash functions, checksums and hash tables keyed by several types. */
#include "rt.h"

/* Turns bytes and strings into hashes, checksums and SHA-256 digests, steps small random
   generators, and builds typed hash maps, a Bloom filter and key-to-node lookups on top. The plain
   hash functions are pure: equal bytes and an equal seed or key give an equal result. State lives
   in objects the caller passes in, except for the CRC-32 table, which is static and filled on
   first use. A SHA-256 context must go through init, then updates, then final. The maps mask a
   32-bit hash down to a slot index, so the key hashes need well-mixed low bits. */
u32 fnv1a32(const void *p, size_t n) {
  const u8 *s = p;
  u32 h = 2166136261u;
  for (size_t i = 0; i < n; i++)
    h = (h ^ s[i]) * 16777619u;
  return h;
}

/* Same XOR-then-multiply order as fnv1a32, carried in 64 bits with its own start value and prime.
   Empty input returns the start value unchanged. */
u64 fnv1a64(const void *p, size_t n) {
  const u8 *s = p;
  u64 h = 14695981039346656037ull;
  for (size_t i = 0; i < n; i++)
    h = (h ^ s[i]) * 1099511628211ull;
  return h;
}

/* The u8 cast keeps bytes above 127 from being sign-extended where char is signed, so results
   match across platforms. For "a" the result is 5381 * 33 + 97 = 177670. */
u32 djb2(const char *s) {
  u32 h = 5381;
  for (; *s; s++)
    h = h * 33 + (u8)*s;
  return h;
}

/* The shifts and the subtraction multiply h by 64 + 65536 - 1 = 65599 modulo 2^32. For "ab" that
   gives 97 * 65599 + 98 = 6363201. */
u32 sdbm(const char *s) {
  u32 h = 0;
  for (; *s; s++)
    h = (u8)*s + (h << 6) + (h << 16) - h;
  return h;
}

/* r must be 1 to 31: with 0 the right shift would be by the full width, which C leaves undefined.
   Callers here pass constants in that range. */
static inline u32 rotl32(u32 x, int r) { return x << r | x >> (32 - r); }
/* The 64-bit form needs r from 1 to 63 for the same reason. */
static inline u64 rotl64(u64 x, int r) { return x << r | x >> (64 - r); }

/* Builds a little-endian word byte by byte, so p needs no alignment and the hashes come out the
   same on big-endian hosts. Widening before the shift keeps a top byte of 0x80 or more out of an
   int's sign bit. */
static inline u32 read32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
static inline u64 read64(const u8 *p) { return (u64)read32(p) | (u64)read32(p + 4) << 32; }

/* Mixes whole 4-byte blocks into h, then the 0 to 3 leftover bytes, then the length, and ends with
   a scramble of the final word. */
u32 murmur3_32(const void *key, size_t len, u32 seed) {
  const u8 *data = key;
  /* A length of 11 gives 2 blocks and leaves 3 bytes for the tail switch. */
  size_t nblocks = len / 4;
  u32 h = seed;
  const u32 c1 = 0xcc9e2d51, c2 = 0x1b873593;
  for (size_t i = 0; i < nblocks; i++) {
    u32 k = read32(data + 4 * i);
    k *= c1;
    k = rotl32(k, 15);
    k *= c2;
    h ^= k;
    h = rotl32(h, 13);
    h = h * 5 + 0xe6546b64;
  }
  const u8 *tail = data + nblocks * 4;
  u32 k = 0;
  /* Cases fall through so that each tail byte lands at its little-endian position before k is
     mixed once. With no leftover bytes nothing matches and h is untouched. */
  switch (len & 3) {
  case 3: k ^= (u32)tail[2] << 16; /* fall through */
  case 2: k ^= (u32)tail[1] << 8; /* fall through */
  case 1:
    k ^= tail[0];
    k *= c1;
    k = rotl32(k, 15);
    k *= c2;
    h ^= k;
  }
  /* Zero tail bytes leave h unchanged, so without the length an empty key and a key holding one
     zero byte would collide. */
  h ^= (u32)len;
  /* Each shift feeds high bits into low ones and each multiply carries them back up, so one
     changed input bit can reach the whole result. */
  h ^= h >> 16;
  h *= 0x85ebca6b;
  h ^= h >> 13;
  h *= 0xc2b2ae35;
  h ^= h >> 16;
  return h;
}

/* Long input runs through four independent lanes that are merged afterwards; shorter input skips
   them and starts from seed + p5. Both paths then share the word, byte and final mixing steps. */
u32 xxh32(const void *input, size_t len, u32 seed) {
  const u32 p1 = 2654435761u, p2 = 2246822519u, p3 = 3266489917u, p4 = 668265263u, p5 = 374761393u;
  const u8 *p = input, *end = p + len;
  u32 h;
  /* The loop below reads 16 bytes before testing its condition, so it may be entered only when a
     full stripe exists. */
  if (len >= 16) {
    u32 v1 = seed + p1 + p2, v2 = seed + p2, v3 = seed, v4 = seed - p1;
    do {
      v1 = rotl32(v1 + read32(p) * p2, 13) * p1;
      v2 = rotl32(v2 + read32(p + 4) * p2, 13) * p1;
      v3 = rotl32(v3 + read32(p + 8) * p2, 13) * p1;
      v4 = rotl32(v4 + read32(p + 12) * p2, 13) * p1;
      p += 16;
    } while (p + 16 <= end);
    h = rotl32(v1, 1) + rotl32(v2, 7) + rotl32(v3, 12) + rotl32(v4, 18);
  } else
    h = seed + p5;
  h += (u32)len;
  /* At most 15 bytes remain here: up to three words, then up to three single bytes. A length of 23
     is one stripe, one word and three bytes. */
  for (; p + 4 <= end; p += 4)
    h = rotl32(h + read32(p) * p3, 17) * p4;
  for (; p < end; p++)
    h = rotl32(h + *p * p5, 11) * p1;
  /* Final scramble; it comes after the tail loops so the last bytes are spread as widely as the
     first. */
  h ^= h >> 15;
  h *= p2;
  h ^= h >> 13;
  h *= p3;
  h ^= h >> 16;
  return h;
}

/* Works directly on variables named v0 to v3 in the calling scope, so a user must declare them as
   u64. The do-while wrapper makes the steps behave as one statement. */
#define SIPROUND                                                                              \
  do {                                                                                       \
    v0 += v1;                                                                                \
    v1 = rotl64(v1, 13);                                                                     \
    v1 ^= v0;                                                                                \
    v0 = rotl64(v0, 32);                                                                     \
    v2 += v3;                                                                                \
    v3 = rotl64(v3, 16);                                                                     \
    v3 ^= v2;                                                                                \
    v0 += v3;                                                                                \
    v3 = rotl64(v3, 21);                                                                     \
    v3 ^= v0;                                                                                \
    v2 += v1;                                                                                \
    v1 = rotl64(v1, 17);                                                                     \
    v1 ^= v2;                                                                                \
    v2 = rotl64(v2, 32);                                                                     \
  } while (0)

/* Keyed hash with two rounds per 8-byte word and four at the end. The key is read as two
   little-endian halves, each of which seeds two of the four state words. */
u64 siphash24(const void *src, size_t len, const u8 key[16]) {
  const u8 *m = src;
  u64 k0 = read64(key), k1 = read64(key + 8);
  u64 v0 = k0 ^ 0x736f6d6570736575ull, v1 = k1 ^ 0x646f72616e646f6dull;
  u64 v2 = k0 ^ 0x6c7967656e657261ull, v3 = k1 ^ 0x7465646279746573ull;
  /* The low 8 bits of the length take the top byte of the last word. At most 7 tail bytes are ORed
     in below, so they cannot overlap it: with length 10, the two tail bytes fill bits 0 to 15. */
  u64 b = (u64)len << 56;
  size_t i = 0;
  for (; i + 8 <= len; i += 8) {
    u64 x = read64(m + i);
    /* Each word enters v3 before the rounds and v0 after them; the last word b follows the same
       pattern. */
    v3 ^= x;
    SIPROUND;
    SIPROUND;
    v0 ^= x;
  }
  /* Runs even when no bytes are left over, in which case b carries just the length and is still
     mixed in. */
  for (size_t k = 0; i + k < len; k++)
    b |= (u64)m[i + k] << (8 * k);
  v3 ^= b;
  SIPROUND;
  SIPROUND;
  v0 ^= b;
  /* Marks the switch from absorbing input to finishing, so the closing rounds differ from ordinary
     message rounds. */
  v2 ^= 0xff;
  SIPROUND;
  SIPROUND;
  SIPROUND;
  SIPROUND;
  return v0 ^ v1 ^ v2 ^ v3;
}

/* Effect of one byte value on the CRC, filled by the first crc32 call. */
static u32 crc_table[256];
static int crc_ready;

/* Supports running totals: pass 0 for the first piece and the previous result for the next one. An
   n of 0 returns crc unchanged. */
u32 crc32(u32 crc, const void *p, size_t n) {
  const u8 *s = p;
  if (!crc_ready) {
    for (u32 i = 0; i < 256; i++) {
      /* Eight shift steps, low bit first, with the polynomial in reflected form. For i = 128 seven
         shifts bring the set bit down to 1 and the eighth leaves 0xedb88320. */
      u32 c = i;
      for (int k = 0; k < 8; k++)
        c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      crc_table[i] = c;
    }
    /* Set after the loop, so the flag never announces a half-filled table to later code in this
       call. */
    crc_ready = 1;
  }
  /* Undoes the inversion done on return, which is what lets a previous result be fed back in. */
  crc = ~crc;
  for (size_t i = 0; i < n; i++)
    crc = crc_table[(crc ^ s[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

/* Bitwise CRC, high bit first, starting from 0xffff and with no final inversion, so empty input
   returns 0xffff. */
u16 crc16_ccitt(const u8 *p, size_t n) {
  u16 crc = 0xffff;
  for (size_t i = 0; i < n; i++) {
    /* Lines the byte up with the top of the register, because the loop tests bit 15. The u16 casts
       there discard the bit shifted out. */
    crc ^= (u16)(p[i] << 8);
    for (int k = 0; k < 8; k++)
      crc = crc & 0x8000 ? (u16)(crc << 1 ^ 0x1021) : (u16)(crc << 1);
  }
  return crc;
}

/* Keeps a running byte sum in a, starting at 1, and a sum of those sums in b. One byte of 97 makes
   both 98, giving 0x00620062; empty input gives 1. */
u32 adler32(const u8 *p, size_t n) {
  u32 a = 1, b = 0;
  while (n) {
    /* 5552 is the largest run of bytes for which b still fits in 32 bits, so the costly modulo is
       needed once per chunk instead of once per byte. */
    size_t chunk = n < 5552 ? n : 5552;
    n -= chunk;
    while (chunk--) {
      a += *p++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return b << 16 | a;
}

/* Ones' complement sum of big-endian 16-bit words. The 32-bit total can hold 65537 words of 0xffff
   without losing a carry, so folding waits until the end. */
u16 inet_checksum(const u8 *p, size_t n) {
  u32 sum = 0;
  for (; n > 1; n -= 2, p += 2)
    sum += (u32)p[0] << 8 | p[1];
  /* An odd last byte counts as the high half of a word whose low half is zero. */
  if (n)
    sum += (u32)p[0] << 8;
  /* Adds the carries back into the low half, and repeats because that can carry again: 0x1ffff
     becomes 0x10000, then 1. */
  while (sum >> 16)
    sum = (sum & 0xffff) + (sum >> 16);
  return (u16)~sum;
}

/* Computes the check digit to append to digits, which must hold decimal digits and not yet include
   the check digit. For "18" the 8 doubles to 16 and becomes 7, plus 1 makes 8, so the result is 2. */
u8 luhn_digit(const char *digits) {
  size_t n = strlen(digits);
  u32 sum = 0;
  for (size_t i = 0; i < n; i++) {
    u32 d = (u32)(digits[n - 1 - i] - '0');
    /* Doubling begins with the rightmost digit, since the appended check digit will take the
       undoubled place after it. */
    if (i % 2 == 0) {
      d *= 2;
      /* Subtracting 9 equals adding the two digits of a value from 10 to 18. */
      if (d > 9)
        d -= 9;
    }
    sum += d;
  }
  /* The outer modulo turns 10 into 0 when the sum is already a multiple of ten. */
  return (u8)((10 - sum % 10) % 10);
}

/* SHA-256. */
struct sha256 {
  /* Running digest, updated once per compressed block. */
  u32 h[8];
  u8 buf[64];
  /* Total bytes passed to sha256_update, which includes the padding once sha256_final has started. */
  u64 len;
  /* Number of waiting bytes in buf, 0 to 63 whenever sha256_update has returned. */
  size_t fill;
};

/* One constant per round, indexed by the round counter, so the order is part of the algorithm. */
static const u32 sha_k[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

/* r must lie between 1 and 31, as with rotl32. */
static inline u32 rotr32(u32 x, int r) { return x >> r | x << (32 - r); }

/* Folds the 64 bytes at p into c->h and leaves buf, len and fill to the caller. */
static void sha256_block(struct sha256 *c, const u8 *p) {
  u32 w[64];
  for (int i = 0; i < 16; i++)
    w[i] = (u32)p[4 * i] << 24 | (u32)p[4 * i + 1] << 16 | (u32)p[4 * i + 2] << 8 | p[4 * i + 3];
  /* Stretches the 16 message words to 64, each new word built from four earlier ones, so each
     round has its own input. */
  for (int i = 16; i < 64; i++) {
    u32 s0 = rotr32(w[i - 15], 7) ^ rotr32(w[i - 15], 18) ^ (w[i - 15] >> 3);
    u32 s1 = rotr32(w[i - 2], 17) ^ rotr32(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  /* Rounds work on copies, because the old digest is still needed for the addition at the end. The
     name cc avoids a clash with the context pointer c. */
  u32 a = c->h[0], b = c->h[1], cc = c->h[2], d = c->h[3], e = c->h[4], f = c->h[5], g = c->h[6], h = c->h[7];
  for (int i = 0; i < 64; i++) {
    u32 t1 = h + (rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25)) + ((e & f) ^ (~e & g)) + sha_k[i] + w[i];
    u32 t2 = (rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22)) + ((a & b) ^ (a & cc) ^ (b & cc));
    /* Values shift down one place starting from h, so each variable is read before it is
       overwritten; e must take the old d before d receives cc. */
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = cc;
    cc = b;
    b = a;
    a = t1 + t2;
  }
  /* Adding the old digest back links this block to the ones before it. */
  c->h[0] += a;
  c->h[1] += b;
  c->h[2] += cc;
  c->h[3] += d;
  c->h[4] += e;
  c->h[5] += f;
  c->h[6] += g;
  c->h[7] += h;
}

/* Must come before the first update, and again before a context is reused after final. buf can
   stay as it is because fill of 0 marks it empty. */
void sha256_init(struct sha256 *c) {
  static const u32 iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  memcpy(c->h, iv, sizeof(iv));
  c->len = 0;
  c->fill = 0;
}

/* May be called repeatedly with pieces of any size; the digest depends on the joined bytes, not on
   how they were split. */
void sha256_update(struct sha256 *c, const void *data, size_t n) {
  const u8 *p = data;
  c->len += n;
  while (n) {
    /* Takes the smaller of the free space and the remaining input. With 60 bytes waiting and 10
       new ones it copies 4, compresses, then stores 6. */
    size_t k = 64 - c->fill < n ? 64 - c->fill : n;
    memcpy(c->buf + c->fill, p, k);
    c->fill += k;
    p += k;
    n -= k;
    /* Compressing as soon as the buffer is full leaves free space for the next copy; otherwise k
       could be 0 and the loop would not advance. */
    if (c->fill == 64) {
      sha256_block(c, c->buf);
      c->fill = 0;
    }
  }
}

/* Pads the message, compresses what is left and writes the digest. The context is spent
   afterwards. */
void sha256_final(struct sha256 *c, u8 out[32]) {
  /* Taken before padding, since the padding goes through sha256_update and would raise len. */
  u64 bits = c->len * 8;
  u8 pad = 0x80;
  sha256_update(c, &pad, 1);
  pad = 0;
  /* Zeros run until 8 bytes remain in a block. After "abc" and the 0x80 byte, 52 zeros are added;
     when fill starts beyond 56 the zeros first finish that block and go on into another. */
  while (c->fill != 56)
    sha256_update(c, &pad, 1);
  u8 len[8];
  for (int i = 0; i < 8; i++)
    len[i] = (u8)(bits >> (56 - 8 * i));
  /* These 8 bytes bring fill to 64, which triggers the last compression, so the digest can be read
     only after this call. */
  sha256_update(c, len, 8);
  /* Digest words are written high byte first, matching how message words are read. */
  for (int i = 0; i < 8; i++) {
    out[4 * i] = (u8)(c->h[i] >> 24);
    out[4 * i + 1] = (u8)(c->h[i] >> 16);
    out[4 * i + 2] = (u8)(c->h[i] >> 8);
    out[4 * i + 3] = (u8)c->h[i];
  }
}

/* Pseudo-random generators. */
u64 splitmix64(u64 *state) {
  /* The state just steps by an odd constant, so it visits all 2^64 values before repeating and any
     seed works, including 0. */
  u64 z = (*state += 0x9e3779b97f4a7c15ull);
  /* Scrambles a copy; the scrambled value does not go back into the state. */
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

/* Advances the four-word state and returns a value taken from it beforehand. The state must not be
   all zero, because that maps to itself and yields 0 forever. */
u64 xoshiro256(u64 s[4]) {
  u64 result = rotl64(s[1] * 5, 7) * 9;
  /* Saved now because s[1] changes before t is used. */
  u64 t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl64(s[3], 45);
  return result;
}

/* Output comes from the old state while a linear step prepares the next one. ORing 1 into inc
   keeps the increment odd, which a full period requires. */
u32 pcg32(u64 *state, u64 inc) {
  u64 old = *state;
  *state = old * 6364136223846793005ull + (inc | 1);
  u32 x = (u32)(((old >> 18) ^ old) >> 27);
  /* The top five bits choose a rotation from 0 to 31. */
  u32 rot = (u32)(old >> 59);
  /* Masking the negated count makes rotation 0 shift by 0 both ways and return x, where 32 - rot
     would be an undefined shift. */
  return x >> rot | x << ((-rot) & 31);
}

/* Multiplies modulo 2^31 - 1 without dividing: 2^31 leaves remainder 1, so the high part can be
   added to the low part. Seed with 1 to 2^31 - 2, as 0 and 2^31 - 1 map to themselves. From 44489
   the product is 2147528519, split into 1 and 44871, giving 44872. */
u32 lcg_park_miller(u32 *state) {
  u64 p = (u64)*state * 48271;
  u32 x = (u32)((p & 0x7fffffff) + (p >> 31));
  /* The first fold can still reach past 31 bits, so a second one is needed. */
  x = (x & 0x7fffffff) + (x >> 31);
  return *state = x;
}

/* Open-addressing hash maps, one per key and value type. */
#define DEFINE_MAP(P, K, V, HASH, EQ)                                                         \
  struct P##_entry {                                                                         \
    K key;                                                                                   \
    V value;                                                                                 \
    u32 hash;                                                                                \
    u8 used;                                                                                 \
  };                                                                                         \
  struct P {                                                                                 \
    struct P##_entry *slots;                                                                 \
    size_t cap, count, tombs;                                                                \
  };                                                                                         \
  static size_t P##_probe(const struct P *m, K key, u32 h) {                                 \
    size_t mask = m->cap - 1, i = h & mask, tomb = (size_t)-1;                               \
    for (size_t step = 1;; step++) {                                                         \
      const struct P##_entry *e = &m->slots[i];                                              \
      if (e->used == 0)                                                                      \
        return tomb != (size_t)-1 ? tomb : i;                                                \
      if (e->used == 2) {                                                                    \
        if (tomb == (size_t)-1)                                                              \
          tomb = i;                                                                          \
      } else if (e->hash == h && EQ(e->key, key))                                            \
        return i;                                                                            \
      i = (i + step) & mask;                                                                 \
    }                                                                                        \
  }                                                                                          \
  static int P##_resize(struct P *m, size_t cap) {                                           \
    struct P##_entry *old = m->slots;                                                        \
    size_t oldcap = m->cap;                                                                  \
    m->slots = calloc(cap, sizeof(*m->slots));                                               \
    if (!m->slots) {                                                                         \
      m->slots = old;                                                                        \
      return -1;                                                                             \
    }                                                                                        \
    m->cap = cap;                                                                            \
    m->count = 0;                                                                            \
    m->tombs = 0;                                                                            \
    for (size_t i = 0; i < oldcap; i++)                                                      \
      if (old[i].used == 1) {                                                                \
        size_t j = P##_probe(m, old[i].key, old[i].hash);                                    \
        m->slots[j] = old[i];                                                                \
        m->count++;                                                                          \
      }                                                                                      \
    free(old);                                                                               \
    return 0;                                                                                \
  }                                                                                          \
  int P##_put(struct P *m, K key, V value) {                                                 \
    if ((m->count + m->tombs + 1) * 4 > m->cap * 3 &&                                        \
        P##_resize(m, m->cap ? (m->count * 2 > m->cap ? m->cap * 2 : m->cap) : 16))          \
      return -1;                                                                             \
    u32 h = HASH(key);                                                                       \
    size_t i = P##_probe(m, key, h);                                                         \
    struct P##_entry *e = &m->slots[i];                                                      \
    if (e->used == 1) {                                                                      \
      e->value = value;                                                                      \
      return 0;                                                                              \
    }                                                                                        \
    if (e->used == 2)                                                                        \
      m->tombs--;                                                                            \
    e->key = key;                                                                            \
    e->value = value;                                                                        \
    e->hash = h;                                                                             \
    e->used = 1;                                                                             \
    m->count++;                                                                              \
    return 1;                                                                                \
  }                                                                                          \
  V *P##_get(struct P *m, K key) {                                                           \
    if (!m->count)                                                                           \
      return NULL;                                                                           \
    size_t i = P##_probe(m, key, HASH(key));                                                 \
    return m->slots[i].used == 1 ? &m->slots[i].value : NULL;                                \
  }                                                                                          \
  int P##_remove(struct P *m, K key) {                                                       \
    if (!m->count)                                                                           \
      return 0;                                                                              \
    size_t i = P##_probe(m, key, HASH(key));                                                 \
    if (m->slots[i].used != 1)                                                               \
      return 0;                                                                              \
    m->slots[i].used = 2;                                                                    \
    m->count--;                                                                              \
    m->tombs++;                                                                              \
    return 1;                                                                                \
  }                                                                                          \
  size_t P##_each(const struct P *m, int (*fn)(K, V *, void *), void *ctx) {                 \
    size_t n = 0;                                                                            \
    for (size_t i = 0; i < m->cap; i++)                                                      \
      if (m->slots[i].used == 1) {                                                           \
        n++;                                                                                 \
        if (fn(m->slots[i].key, &m->slots[i].value, ctx))                                    \
          break;                                                                             \
      }                                                                                      \
    return n;                                                                                \
  }                                                                                          \
  void P##_clear(struct P *m) {                                                              \
    free(m->slots);                                                                          \
    m->slots = NULL;                                                                         \
    m->cap = m->count = m->tombs = 0;                                                        \
  }

/* Map slots come from the low bits, so high bits are folded down to keep keys that differ only
   near the top apart. */
static inline u32 hash_u32(u32 x) {
  x ^= x >> 16;
  x *= 0x7feb352d;
  x ^= x >> 15;
  x *= 0x846ca68b;
  return x ^ (x >> 16);
}
/* Folds the upper half in before truncating to 32 bits, so both halves of the key affect the
   result. */
static inline u32 hash_u64(u64 x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return (u32)x;
}
/* Covers the text without its terminator, which agrees with strcmp equality. */
static inline u32 hash_str(const char *s) { return fnv1a32(s, strlen(s)); }
/* Hashes the bit pattern, since converting to an integer would give 1.25 and 1.5 the same hash.
   Copying with memcpy avoids reading a double through an integer pointer. */
static inline u32 hash_dbl(double d) {
  u64 bits;
  memcpy(&bits, &d, sizeof bits);
  return hash_u64(bits);
}
#define EQ_VAL(a, b) ((a) == (b))
/* Compares text, so a lookup succeeds with a different pointer to an equal string. */
#define EQ_STR(a, b) (!strcmp((a), (b)))
struct pair32 {
  i32 a, b;
};
/* Unsigned arithmetic makes overflow wrap. Pairs may share a hash, as (0, 31) and (1, 0) do, and
   EQ_PAIR then tells them apart. */
static inline u32 hash_pair(struct pair32 p) { return hash_u32((u32)p.a * 31u + (u32)p.b); }
#define EQ_PAIR(x, y) ((x).a == (y).a && (x).b == (y).b)
/* The maps store this pointer and not the text, so a key string must stay alive and unchanged
   while its entry exists. */
typedef const char *key_str;

/* A zeroed map is a valid empty one; the first put allocates 16 slots. Capacities stay powers of
   two, and growing probe steps then reach each slot. Put rebuilds once live, removed and new
   entries exceed three quarters, so a free slot always ends a probe; it doubles only if more than
   half is live, otherwise it just drops removed marks. Put returns 1 for a new key, 0 for a
   replaced value and -1 when allocation fails. Pointers from get last until a rebuild or clear. */
DEFINE_MAP(map_u32_u32, u32, u32, hash_u32, EQ_VAL)
DEFINE_MAP(map_u32_ptr, u32, void *, hash_u32, EQ_VAL)
DEFINE_MAP(map_u64_u64, u64, u64, hash_u64, EQ_VAL)
DEFINE_MAP(map_u64_dbl, u64, double, hash_u64, EQ_VAL)
DEFINE_MAP(map_str_i32, key_str, i32, hash_str, EQ_STR)
DEFINE_MAP(map_str_str, key_str, key_str, hash_str, EQ_STR)
DEFINE_MAP(map_str_u64, key_str, u64, hash_str, EQ_STR)
DEFINE_MAP(map_dbl_u32, double, u32, hash_dbl, EQ_VAL)
DEFINE_MAP(map_pair_i64, struct pair32, i64, hash_pair, EQ_PAIR)
DEFINE_MAP(map_pair_pair, struct pair32, struct pair32, hash_pair, EQ_PAIR)

/* A Bloom filter over k derived hashes. */
struct bloom {
  /* Must point to enough 64-bit words for nbits bits, rounded up; neither function here allocates
     it. */
  u64 *bits;
  /* nbits is used as a divisor and must not be 0; k is the number of bits set per item. */
  u32 nbits, k;
};

void bloom_add(struct bloom *b, const void *p, size_t n) {
  u32 h1 = murmur3_32(p, n, 0x9747b28c), h2 = xxh32(p, n, 17);
  for (u32 i = 0; i < b->k; i++) {
    /* Two hashes stand in for k separate ones. With h1 = 10, h2 = 7 and 64 bits, the first three
       positions are 10, 17 and 24. */
    u32 bit = (h1 + i * h2) % b->nbits;
    b->bits[bit / 64] |= 1ull << (bit % 64);
  }
}

/* Must use the same seeds and formula as bloom_add. A 0 proves the item was not added; a 1 may
   come from bits set by other items. */
int bloom_maybe(const struct bloom *b, const void *p, size_t n) {
  u32 h1 = murmur3_32(p, n, 0x9747b28c), h2 = xxh32(p, n, 17);
  for (u32 i = 0; i < b->k; i++) {
    u32 bit = (h1 + i * h2) % b->nbits;
    if (!(b->bits[bit / 64] & (1ull << (bit % 64))))
      return 0;
  }
  return 1;
}

/* Consistent hashing ring lookup. */
u32 ring_lookup(const u32 *points, const u16 *owners, size_t n, const char *key) {
  u32 h = murmur3_32(key, strlen(key), 42);
  /* Finds the first point not below h, so points must be in ascending order, with owners in
     matching order. */
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (points[mid] < h)
      lo = mid + 1;
    else
      hi = mid;
  }
  /* A hash past the last point wraps to the first. With points 100, 200 and 300, hash 250 picks
     index 2 and hash 350 picks index 0. n must be at least 1. */
  return owners[lo == n ? 0 : lo];
}

/* Jump consistent hash. */
i32 jump_hash(u64 key, i32 buckets) {
  /* b is the last bucket reached and j the next candidate. With buckets of 0 or less the loop does
     not run and the result is -1. */
  i64 b = -1, j = 0;
  while (j < buckets) {
    b = j;
    key = key * 2862933555777941757ull + 1;
    /* The divisor lies between 1 and 2^31, so the ratio is at least 1 and j always moves past b. */
    j = (i64)((double)(b + 1) * ((double)(1ll << 31) / (double)((key >> 33) + 1)));
  }
  /* The jumps do not depend on buckets, which is just the stopping point. Going from n to n + 1
     buckets therefore leaves a key in place or moves it to the new bucket n. */
  return (i32)b;
}
