#include "supp.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define RUVO_HAVE_MMAP 1
#else
#define RUVO_HAVE_MMAP 0
#endif

#include "atom.h"
#include "expr.h"
#include "ruvo.h"
#include "symbol.h"

namespace {

constexpr size_t host_word = sizeof(size_t);
constexpr size_t debug_header = 2 * host_word;

[[noreturn]] void out_of_memory() {
  report_general(GMSG_OUT_OF_MEMORY);
  exit_program();  // the message is fatal; this only guards a disabled table row
}

[[noreturn]] void write_error() {
  report_output(OMSG_WRITE_ERROR);
  exit_program();
}

// The writers make one call per atom; the program has one thread, so the
// stream's lock is not taken for each.
#if defined(__GLIBC__)
inline size_t put_bytes(const void *buf, size_t n, FILE *f) { return fwrite_unlocked(buf, 1, n, f); }
inline int stream_error(FILE *f) { return ferror_unlocked(f); }
#else
inline size_t put_bytes(const void *buf, size_t n, FILE *f) { return fwrite(buf, 1, n, f); }
inline int stream_error(FILE *f) { return ferror(f); }
#endif

// A write counts only when the stream took all of it and has no error
// pending from an earlier buffered write.
void check_written(FILE *f, bool ok) {
  if (!ok || stream_error(f)) write_error();
}

size_t *debug_header_of(void *block) {
  return reinterpret_cast<size_t *>(static_cast<unsigned char *>(block) - debug_header);
}

uint64_t field_mask(int width) { return width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1; }

// The field's shift inside its container, or -1 when the field does not fit.
int bit_field_shift(int big_endian, int container_bits, int offset, int width) {
  if (container_bits <= 0 || container_bits > 64 || container_bits % 8 != 0 || offset < 0 ||
      width < 1 || width > 64 || container_bits - offset < width)
    return -1;
  return big_endian ? container_bits - offset - width : offset;
}

// A conversion to a narrower floating type whose range the value exceeds is
// undefined; round it as IEEE does: to the largest finite value while below
// half a unit past it, else to infinity.
template <typename T>
T narrow_float(floatval value) {
  constexpr int digits = std::numeric_limits<T>::digits;
  const floatval largest = floatval(std::numeric_limits<T>::max());
  if (std::isnan(value) || fabsl(value) <= largest) return T(value);
  const floatval halfway =
      ldexpl(2.0L - ldexpl(1.0L, -digits), std::numeric_limits<T>::max_exponent - 1);
  T magnitude = fabsl(value) < halfway ? std::numeric_limits<T>::max()
                                       : std::numeric_limits<T>::infinity();
  return std::signbit(value) ? -magnitude : magnitude;
}

// Small blocks come from pools, one per size class of host words: records
// that live until exit (atoms, instructions, operands, expression nodes) then
// cost no heap header and no heap search each. A pool chunk holds blocks of
// one class, is aligned to its size, and is known by its address, so
// free_mem and realloc_mem tell pool blocks from heap blocks. -debug blocks
// keep their header and never come from a pool; nor does anything under
// AddressSanitizer, which must see every block.
#if defined(__SANITIZE_ADDRESS__)
#define RUVO_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_POOLS 0
#endif
#endif
#ifndef RUVO_POOLS
#define RUVO_POOLS 1
#endif

constexpr size_t pool_chunk_size = size_t(1) << 20;
constexpr size_t pool_max_block = 32 * host_word;
constexpr size_t pool_classes = pool_max_block / host_word + 1;

// A class's chunk is used from its start, a stretch at a time: the pages of
// its first quarter come a fault at a time (most classes take less in most
// runs), those of each later stretch are asked for at once as it starts (a
// request costs about as much as a few faults; a stretch holds sixteen).
struct pool_class {
  unsigned char *next;  // bump pointer into the newest chunk
  unsigned char *end;   // the end of the stretch in use, at most last
  unsigned char *last;  // the end of the chunk's last whole block
  void *free_list;      // released blocks, linked through their first word
};
constexpr size_t pool_stretch = size_t(64) << 10;
constexpr size_t pool_faulted = pool_chunk_size / 4;
pool_class pools[pool_classes];

// Open-addressed set of chunk numbers (address / chunk size) with each
// chunk's class; 0 marks an empty slot (no chunk starts at address 0).
uintptr_t *pool_chunk_keys;
uint8_t *pool_chunk_class;
size_t pool_chunk_slots;
size_t pool_chunk_count;

size_t chunk_slot(uintptr_t key) {
  size_t i = size_t(key * uintptr_t(0x9E3779B97F4A7C15ull)) & (pool_chunk_slots - 1);
  while (pool_chunk_keys[i] && pool_chunk_keys[i] != key) i = (i + 1) & (pool_chunk_slots - 1);
  return i;
}

void remember_chunk(uintptr_t key, size_t cls) {
  if (2 * (pool_chunk_count + 1) > pool_chunk_slots) {
    uintptr_t *old_keys = pool_chunk_keys;
    uint8_t *old_class = pool_chunk_class;
    size_t old_slots = pool_chunk_slots;
    pool_chunk_slots = old_slots ? 2 * old_slots : 64;
    pool_chunk_keys = static_cast<uintptr_t *>(calloc(pool_chunk_slots, sizeof(uintptr_t)));
    pool_chunk_class = static_cast<uint8_t *>(calloc(pool_chunk_slots, 1));
    if (!pool_chunk_keys || !pool_chunk_class) out_of_memory();
    for (size_t i = 0; i < old_slots; i++) {
      if (!old_keys[i]) continue;
      size_t j = chunk_slot(old_keys[i]);
      pool_chunk_keys[j] = old_keys[i];
      pool_chunk_class[j] = old_class[i];
    }
    free(old_keys);
    free(old_class);
  }
  size_t i = chunk_slot(key);
  pool_chunk_keys[i] = key;
  pool_chunk_class[i] = uint8_t(cls);
  pool_chunk_count++;
}

// Chunks normally come from one reserved stretch of address space, so that
// telling a pool block from a heap block and finding its class is a
// subtraction and one table entry (free_mem runs several times per source
// line). The stretch is only address space: pages count once touched, as
// with any other allocation. Where it cannot be reserved, or once it is
// used up, chunks come from the heap and are found through the set above.
constexpr size_t arena_reserve = size_t(1) << (sizeof(void *) >= 8 ? 34 : 28);
uintptr_t arena_base;
size_t arena_chunks;  // chunks the stretch holds; 0: none reserved
size_t arena_used;    // chunks handed out, from the start
uintptr_t arena_bytes;  // arena_used * pool_chunk_size
size_t arena_writable;  // chunks from the start that may be written
// Chunks are made writable eight at a time: each change of protection is a
// system call that splits the mapping, and a 10,000-line run takes a score
// of chunks.
constexpr size_t arena_batch = 8;
// Static, so zero without being cleared: a run touches only the pages of
// the entries of chunks it takes (a calloc cleared all 16 KiB in every run).
uint8_t arena_class[arena_reserve / pool_chunk_size];
bool arena_tried;

void reserve_arena() {
  arena_tried = true;
#if RUVO_HAVE_MMAP
  void *p = mmap(nullptr, arena_reserve + pool_chunk_size, PROT_NONE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return;
  size_t chunks = arena_reserve / pool_chunk_size;
  uintptr_t start = reinterpret_cast<uintptr_t>(p);
  arena_base = (start + pool_chunk_size - 1) & ~uintptr_t(pool_chunk_size - 1);
  arena_chunks = chunks;
#endif
}

// A chunk from the stretch, or null when there is none left.
void *arena_chunk(size_t cls) {
  if (!arena_tried) reserve_arena();
  if (arena_used >= arena_chunks) return nullptr;
  void *chunk = reinterpret_cast<void *>(arena_base + arena_used * pool_chunk_size);
#if RUVO_HAVE_MMAP
  if (arena_used >= arena_writable) {
    size_t n = arena_chunks - arena_used < arena_batch ? arena_chunks - arena_used : arena_batch;
    // Refused when a data-size limit is reached: then the one chunk is asked
    // for alone, and its refusal is the heap's too.
    if (mprotect(chunk, n * pool_chunk_size, PROT_READ | PROT_WRITE) != 0) {
      n = 1;
      if (mprotect(chunk, pool_chunk_size, PROT_READ | PROT_WRITE) != 0) out_of_memory();
    }
    arena_writable = arena_used + n;
  }
#endif
  arena_class[arena_used++] = uint8_t(cls);
  arena_bytes = arena_used * pool_chunk_size;
  return chunk;
}

// The block size of a pool block, or 0 for a heap block.
inline size_t pool_block_size(const void *block) {
  uintptr_t offset = reinterpret_cast<uintptr_t>(block) - arena_base;
  if (offset < arena_bytes)
    return size_t(arena_class[offset / pool_chunk_size]) * host_word;
  if (!pool_chunk_count) return 0;
  uintptr_t key = reinterpret_cast<uintptr_t>(block) / pool_chunk_size;
  size_t i = chunk_slot(key);
  return pool_chunk_keys[i] ? size_t(pool_chunk_class[i]) * host_word : 0;
}

// n: a multiple of the host word, at most pool_max_block. Blocks whose size
// is a multiple of 16 stay 16-byte aligned, as the chunk is.
// The class's next stretch, in a new chunk where its own is used up: kept
// out of line so that the common paths of alloc_mem stay short (it runs
// several times per source line).
[[gnu::noinline]] void *pool_refill(pool_class &pc, size_t n) {
  if (size_t(pc.last - pc.next) < n) {
    void *chunk = arena_chunk(n / host_word);
    if (!chunk) {
      chunk = aligned_alloc(pool_chunk_size, pool_chunk_size);
      if (!chunk) out_of_memory();
      remember_chunk(reinterpret_cast<uintptr_t>(chunk) / pool_chunk_size, n / host_word);
    }
    pc.next = pc.end = static_cast<unsigned char *>(chunk);
    pc.last = pc.next + pool_chunk_size / n * n;
  }
  unsigned char *first = pc.last - pool_chunk_size / n * n;
  unsigned char *to = size_t(pc.last - pc.end) > pool_stretch ? pc.end + pool_stretch : pc.last;
  if (size_t(pc.end - first) >= pool_faulted) populate_pages(pc.end, to);
  pc.end = to;
  void *p = pc.next;
  pc.next += n;
  return p;
}

}  // namespace

void populate_pages(void *from, void *to) {
#if RUVO_HAVE_MMAP && defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
  // Refused by a system older than the request (Linux 5.14): not asked again.
  static bool refused;
  static uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  if (refused || !page || (page & (page - 1)) != 0) return;
  // Whole pages only, none past to: the page that to falls in may end the
  // mapping; it comes by a fault, or with the next stretch.
  uintptr_t a = reinterpret_cast<uintptr_t>(from) & ~(page - 1);
  uintptr_t b = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
  if (b <= a) return;
  // A caller's errno is not this hint's business.
  int saved = errno;
  if (madvise(reinterpret_cast<void *>(a), b - a, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
    refused = true;
  errno = saved;
#else
  (void)from;
  (void)to;
#endif
}

namespace {

inline void *pool_alloc(size_t n) {
  pool_class &pc = pools[n / host_word];
  if (void *p = pc.free_list) {
    pc.free_list = *static_cast<void **>(p);
    return p;
  }
  if (size_t(pc.end - pc.next) < n) return pool_refill(pc, n);
  void *p = pc.next;
  pc.next += n;
  return p;
}

void pool_free(void *block, size_t n) {
  pool_class &pc = pools[n / host_word];
  *static_cast<void **>(block) = pc.free_list;
  pc.free_list = block;
}

}  // namespace

namespace {

[[gnu::noinline]] void *alloc_mem_slow(size_t n) {
  if (n == 0) {
    if (debug_mode) printf("Warning! Allocating 0 bytes. Adjusted to 1 byte.\n");
    n = 1;
  }
  // A request near SIZE_MAX would wrap to a tiny block in the rounding.
  if (n > SIZE_MAX - debug_header - host_word) out_of_memory();
  n = (n + host_word - 1) & ~(host_word - 1);
  if (!debug_mode) {
    if (RUVO_POOLS && n <= pool_max_block) return pool_alloc(n);
    void *p = malloc(n);
    if (!p) out_of_memory();
    return p;
  }
  auto *hdr = static_cast<size_t *>(malloc(n + debug_header));
  if (!hdr) out_of_memory();
  hdr[0] = 0;
  hdr[1] = n;
  unsigned char *p = reinterpret_cast<unsigned char *>(hdr) + debug_header;
  memset(p, 0xDD, n);
  return p;
}

}  // namespace

// The common case, a small block from a pool outside -debug, without the
// checks only the other cases need.
void *alloc_mem(size_t n) {
  if (RUVO_POOLS && n - 1 < pool_max_block && !debug_mode)
    return pool_alloc((n + host_word - 1) & ~(host_word - 1));
  return alloc_mem_slow(n);
}

void *alloc_zeroed(size_t n) {
  // A large block (a hash table's buckets) comes zeroed from the system:
  // its pages are only touched where they are used, not all at once.
  if (!debug_mode && n > pool_max_block && n <= SIZE_MAX - debug_header - host_word) {
    void *p = calloc(1, (n + host_word - 1) & ~(host_word - 1));
    if (!p) out_of_memory();
    return p;
  }
  void *p = alloc_mem(n);
  memset(p, 0, n);
  return p;
}

void *realloc_mem(void *block, size_t n) {
  // realloc of 0 bytes may free the block and return null.
  size_t want = n ? n : 1;
  // A first allocation is an allocation: small ones come from the pools,
  // as growing arrays (a run's marks) start small.
  if (!block && !debug_mode) return alloc_mem(want);
  if (size_t have = block ? pool_block_size(block) : 0) {
    if (want <= have) return block;
    void *p = alloc_mem(want);
    memcpy(p, block, have);
    pool_free(block, have);
    return p;
  }
  if (!debug_mode) {
    void *p = realloc(block, want);
    if (!p) out_of_memory();
    return p;
  }
  if (want > SIZE_MAX - debug_header) out_of_memory();
  auto *hdr = static_cast<size_t *>(realloc(block ? debug_header_of(block) : nullptr,
                                             want + debug_header));
  if (!hdr) out_of_memory();
  if (!block) hdr[0] = 0;
  hdr[1] = n;
  return reinterpret_cast<unsigned char *>(hdr) + debug_header;
}

void free_mem(void *block) {
  if (!block) return;
  if (size_t have = pool_block_size(block)) {
    pool_free(block, have);
    return;
  }
  if (!debug_mode) {
    free(block);
    return;
  }
  size_t *hdr = debug_header_of(block);
  memset(block, 0xFF, hdr[1]);
  free(hdr);
}

void *alloc_pages(size_t n) {
#if RUVO_HAVE_MMAP && RUVO_POOLS
  if (!debug_mode) {
    void *p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) out_of_memory();
    return p;
  }
#endif
  return alloc_mem(n);
}

void free_pages(void *block, size_t n) {
#if RUVO_HAVE_MMAP && RUVO_POOLS
  if (!debug_mode) {
    munmap(block, n);
    return;
  }
#endif
  (void)n;
  free_mem(block);
}

void list_init(list *l) {
  l->first = reinterpret_cast<list_node *>(&l->null_word);
  l->null_word = nullptr;
  l->last = reinterpret_cast<list_node *>(l);
}

list_node *list_add_tail(list *l, list_node *node) {
  list_node *old_last = l->last;
  node->next = old_last->next;
  old_last->next = node;
  node->prev = old_last;
  l->last = node;
  return node;
}

list_node *list_remove_head(list *l) {
  list_node *node = l->first;
  if (!node->next) return nullptr;  // only the tail sentinel is left
  l->first = node->next;
  node->next->prev = node->prev;
  return node;
}

void list_remove(list_node *node) {
  node->next->prev = node->prev;
  node->prev->next = node->next;
}

uint64_t read_value(int big_endian, const uint8_t *buf, size_t n) {
  if (n > 8) internal_error(146, "supp");
  uint64_t v = 0;
  for (size_t i = 0; i < n; i++) v = (v << 8) | buf[big_endian ? i : n - 1 - i];
  return v;
}

size_t write_uleb128(uint8_t *out, uint64_t value) {
  size_t n = 0;
  for (;;) {
    uint8_t byte = uint8_t(value & 0x7f);
    value >>= 7;
    if (value == 0) {
      out[n++] = byte;
      return n;
    }
    out[n++] = uint8_t(byte | 0x80);
  }
}

size_t write_sleb128(uint8_t *out, int64_t value) {
  size_t n = 0;
  for (;;) {
    uint8_t byte = uint8_t(uint64_t(value) & 0x7f);
    value >>= 7;  // arithmetic: keeps the sign
    if ((value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40))) {
      out[n++] = byte;
      return n;
    }
    out[n++] = uint8_t(byte | 0x80);
  }
}

uint64_t read_uleb128(const uint8_t **p) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = *(*p)++;
    if (shift < 64) v |= uint64_t(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
}

int64_t read_sleb128(const uint8_t **p) {
  uint64_t v = 0;
  int shift = 0;
  uint8_t b;
  do {
    b = *(*p)++;
    if (shift < 64) v |= uint64_t(b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  if (shift < 64 && (b & 0x40)) v |= ~uint64_t(0) << shift;
  return int64_t(v);
}

uint8_t *write_value(int big_endian, uint8_t *buf, size_t n, uint64_t value) {
  if (n > 8) internal_error(170, "supp");
  // The second bound is the first's: it keeps it in sight of the optimiser
  // where the loop is unrolled.
  for (size_t i = 0; i < n && i < 8; i++) {
    buf[big_endian ? n - 1 - i : i] = uint8_t(value);
    value >>= 8;
  }
  return buf + n;
}

uint8_t *write_value_ext(int big_endian, uint8_t *buf, size_t pad, size_t n, uint64_t value) {
  if (n > 8) internal_error(197, "supp");
  uint8_t sign = (value >> 63) ? 0xFF : 0x00;
  if (big_endian) {
    memset(buf, sign, pad);
    write_value(1, buf + pad, n, value);
  } else {
    write_value(0, buf, n, value);
    memset(buf + n, sign, pad);
  }
  return buf + pad + n;
}

uint64_t read_bits(int big_endian, const uint8_t *buf, int container_bits, int offset, int width) {
  int shift = bit_field_shift(big_endian, container_bits, offset, width);
  if (shift < 0) {
    internal_error(229, "supp");
    return 0;
  }
  uint64_t container = read_value(big_endian, buf, size_t(container_bits / 8));
  return (container >> shift) & field_mask(width);
}

void write_bits(int big_endian, uint8_t *buf, int container_bits, int offset, int width,
                uint64_t value) {
  int shift = bit_field_shift(big_endian, container_bits, offset, width);
  if (shift < 0) internal_error(246, "supp");
  size_t n = size_t(container_bits / 8);
  uint64_t mask = field_mask(width);
  uint64_t container = read_value(big_endian, buf, n);
  container = (container & ~(mask << shift)) | ((value & mask) << shift);
  write_value(big_endian, buf, n, container);
}

int bits_overflow(int is_signed, int bits, uint64_t value) {
  if (is_signed) {
    if (bits <= 0) return 1;
    if (bits >= 64) return 0;
    // The bits from bits-1 upward must all equal the sign bit.
    uint64_t high = value >> (bits - 1);
    uint64_t all = ~uint64_t(0) >> (bits - 1);
    return high != 0 && high != all;
  }
  if (bits <= 0) return value != 0;
  if (bits >= 64) return 0;
  return (value >> bits) != 0;
}

int count_ones(taddr value) {
  taddr_unsigned v = taddr_unsigned(value);
  int n = 0;
  for (; v; v &= taddr_unsigned(v - 1)) n++;
  return n;
}

void store_taddr(uint8_t *buf, taddr value, size_t n) {
  if (n > sizeof(taddr)) internal_error(273, "supp");
  write_value(RUVO_BIG_ENDIAN, buf, n, uint64_t(taddr_unsigned(value)));
}

uint8_t *write_ieee32(int big_endian, uint8_t *buf, floatval value) {
  float f = narrow_float<float>(value);
  uint32_t bits;
  memcpy(&bits, &f, sizeof bits);
  return write_value(big_endian, buf, 4, bits);
}

uint8_t *write_ieee64(int big_endian, uint8_t *buf, floatval value) {
  double d = narrow_float<double>(value);
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  return write_value(big_endian, buf, 8, bits);
}

uint8_t *write_ext96(int big_endian, uint8_t *buf, floatval value) {
  double d = narrow_float<double>(value);
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  uint8_t be[12] = {};
  if ((bits << 1) != 0) {
    uint32_t sign = uint32_t(bits >> 63);
    uint32_t exponent = uint32_t((bits >> 52) & 0x7FF) + 15360;
    uint64_t mantissa = ((bits & 0xFFFFFFFFFFFFFull) << 11) | (uint64_t(1) << 63);
    write_value(1, be, 2, (sign << 15) | (exponent & 0x7FFF));
    write_value(1, be + 4, 8, mantissa);
  } else if (bits >> 63) {
    be[0] = 0x80;  // minus zero keeps its sign
  }
  for (size_t i = 0; i < 12; i++) buf[i] = be[big_endian ? i : 11 - i];
  return buf + 12;
}

int float_in_range(floatval value, int bits) {
  return value >= -ldexpl(1.0L, bits - 1) && value < ldexpl(1.0L, bits);
}

void file_put8(FILE *f, uint32_t value) { check_written(f, fputc(int(value & 0xFF), f) != EOF); }

void file_put16(FILE *f, uint32_t value, int big_endian) {
  uint8_t b[2];
  write_value(big_endian, b, 2, value);
  file_put_block(f, b, 2);
}

void file_put32(FILE *f, uint32_t value, int big_endian) {
  uint8_t b[4];
  write_value(big_endian, b, 4, value);
  file_put_block(f, b, 4);
}

void file_put_block(FILE *f, const void *buf, size_t n) {
  if (n == 0) return;
  check_written(f, put_bytes(buf, n, f) == n);
}

void file_put_zeros(FILE *f, size_t n) {
  static const uint8_t zeros[256] = {};
  while (n > 0) {
    size_t chunk = n < sizeof zeros ? n : sizeof zeros;
    file_put_block(f, zeros, chunk);
    n -= chunk;
  }
}

void file_align(FILE *f, taddr pos, taddr alignment) {
  file_put_zeros(f, size_t(taddr_unsigned(align_padding(pos, alignment))));
}

void file_put_space(FILE *f, const space_block *sb) {
  size_t n = sb->element_size;
  if (n > sizeof sb->fill) internal_error(300, "supp");  // the pattern holds at most 8 bytes
  if (n == 0 || sb->count == 0) return;
  // Whole patterns batched into one buffer, so a long fill is not a write per element.
  uint8_t chunk[256];
  size_t per_chunk = sizeof chunk / n;
  for (size_t i = 0; i < per_chunk; i++) memcpy(chunk + i * n, sb->fill, n);
  for (size_t left = sb->count; left > 0;) {
    size_t k = left < per_chunk ? left : per_chunk;
    file_put_block(f, chunk, k * n);
    left -= k;
  }
}

namespace {

taddr_unsigned padding_before(const atom *a, taddr pc) {
  if (atom_align(a) == 0) return 0;
  return taddr_unsigned(align_padding(pc, atom_align(a)));
}

// An alignment space that may pad at most max_padding bytes pads nothing
// when more would be needed.
bool padding_exceeds_limit(const space_block *sb, taddr_unsigned padding) {
  return sb->max_padding != 0 && taddr_unsigned(sb->max_padding) < padding;
}

// The atom whose fill and limit rule the padding before a: a itself, or,
// for a label that took the alignment of the space on its line, that space.
const atom *padding_owner(const atom *a) {
  if (a->type != ATOM_LABEL) return a;
  const atom *n = a->next;
  if (n && n->type == ATOM_SPACE && atom_align(n) == atom_align(a) && n->line == a->line &&
      n->source == a->source && n->content.space->count == 0)
    return n;
  return a;
}

bool padding_refused(const atom *a, taddr_unsigned padding) {
  const atom *owner = padding_owner(a);
  return owner->type == ATOM_SPACE && padding_exceeds_limit(owner->content.space, padding);
}

// times copies of a pattern of len bytes (1 to 16), batched into chunks.
void put_repeated(const uint8_t *pattern, size_t len, uint64_t times, padding_sink put, void *ctx) {
  if (len == 0 || times == 0) return;
  uint8_t chunk[256];
  size_t per_chunk = sizeof chunk / len;
  // Only as much of the chunk as one put takes is filled: most padding is a
  // few bytes.
  if (times < per_chunk) per_chunk = size_t(times);
  if (len == 1)
    memset(chunk, pattern[0], per_chunk);
  else
    for (size_t i = 0; i < per_chunk; i++) memcpy(chunk + i * len, pattern, len);
  for (uint64_t left = times; left > 0;) {
    size_t k = left < per_chunk ? size_t(left) : per_chunk;
    put(chunk, k * len, ctx);
    left -= k;
  }
}

void put_to_file(const uint8_t *bytes, size_t n, void *ctx) {
  file_put_block(static_cast<FILE *>(ctx), bytes, n);
}

}  // namespace

void put_padding(const atom *a, const section *sec, taddr_unsigned padding, padding_sink put,
                 void *ctx) {
  if (padding == 0) return;
  const atom *owner = padding_owner(a);
  const uint8_t *pattern;
  size_t len;
  if (owner->type == ATOM_SPACE && owner->content.space->count == 0) {
    const space_block *sb = owner->content.space;  // an alignment directive pads with its own fill
#if HAVE_CODE_PADDING
    if (sb->code_padding) {
      code_padding_plan plan;
      plan_code_padding(sb->code_padding, uint64_t(padding), &plan);
      if (plan.head_len) put(plan.head, plan.head_len, ctx);
      put_repeated(plan.body, plan.body_len, plan.body_count, put, ctx);
      if (plan.tail_len) put(plan.tail, plan.tail_len, ctx);
      return;
    }
#endif
    pattern = sb->fill;
    len = sb->element_size;
  } else {
    pattern = sec->pad;
    len = sec->padbytes > 0 ? size_t(sec->padbytes) : 0;
  }
  if (len > 8) internal_error(301, "supp");
  // Leading zeros put the pattern on pattern-length boundaries counted from
  // the aligned address.
  static const uint8_t zero = 0;
  if (len == 0) {
    put_repeated(&zero, 1, padding, put, ctx);
  } else {
    put_repeated(&zero, 1, padding % len, put, ctx);
    put_repeated(pattern, len, padding / len, put, ctx);
  }
}

taddr file_put_padding(FILE *f, const atom *a, const section *sec, taddr pc) {
  taddr_unsigned padding = padding_before(a, pc);
  if (padding == 0) return pc;
  // The limit is checked for every space, as atom_aligned_pc does, so the
  // bytes written always agree with the addresses computed.
  if (padding_refused(a, padding)) return pc;
  put_padding(a, sec, padding, put_to_file, f);
  return taddr(taddr_unsigned(taddr_unsigned(pc) + padding));
}

taddr padded_pc(const atom *a, taddr pc) {
  taddr_unsigned padding = padding_before(a, pc);
  if (padding == 0 || padding_refused(a, padding)) return pc;
  return taddr(taddr_unsigned(taddr_unsigned(pc) + padding));
}

int64_t file_size(FILE *f) {
  long pos = ftell(f);
  if (pos < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
  long size = ftell(f);
  if (fseek(f, pos, SEEK_SET) != 0 || size < 0) return -1;
  return size;
}

uint64_t address_width_mask() {
#if defined(HAVE_OBJECT_FORMATS) && HAVE_OBJECT_FORMATS
  int bits = bytes_per_taddr * bits_per_byte;
#else
  int bits = RUVO_TADDR_BITS;  // no object class narrows the addresses
#endif
  if (bits >= 64) return ~uint64_t(0);
  return bits <= 0 ? 0 : (uint64_t(1) << bits) - 1;
}

taddr align_padding(taddr value, taddr alignment) {
  if (alignment == 0) return 0;
  taddr_unsigned v = taddr_unsigned(value), a = taddr_unsigned(alignment);
  taddr_unsigned aligned = taddr_unsigned(taddr_unsigned(v + a - 1) & taddr_unsigned(-a));
  return taddr(taddr_unsigned(aligned - v));
}

taddr align_padding_exp(taddr value, int n) {
  if (n < 0) return 0;
  // 2^n at or beyond the taddr width is 0 modulo 2^width: pad up to a
  // wrap-around boundary, which is the plain negation.
  if (n >= RUVO_TADDR_BITS) return taddr(taddr_unsigned(-taddr_unsigned(value)));
  return align_padding(value, taddr(taddr_unsigned(taddr_unsigned(1) << n)));
}

taddr get_symbol_value(symbol *sym) {
  if (sym->flags & COMMON) return symbol_align(sym);
  switch (sym->type) {
    case SYM_LAB:
      return sym->value;
    case SYM_EXPR: {
      if (!sym->expr) internal_error(637, "supp");
      taddr v = 0;
      expr held;
      compute_expr(symbol_tree(sym, &held), &v, nullptr, 0);
      return v;
    }
    default:
      return 0;
  }
}

taddr get_symbol_size(symbol *sym) {
  expr *size = symbol_size(sym);
  if (!size) return 0;
  taddr v = 0;
  compute_expr(size, &v, nullptr, 0);
  return v;
}

taddr get_section_size(const section *sec) {
  if (!sec) return 0;
  return taddr(taddr_unsigned(taddr_unsigned(sec->pc) - taddr_unsigned(sec->org)));
}

int is_abs_path(const char *path) {
  if (path[0] == '/' || path[0] == host_path_separator) return 1;
  if (host_drive_separator && strchr(path, host_drive_separator)) return 1;
  return 0;
}

int compare_nocase(const char *a, const char *b) {
  for (;; a++, b++) {
    int ca = tolower(static_cast<unsigned char>(*a));
    int cb = tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int compare_nocase_n(const char *a, const char *b, size_t n) {
  for (; n > 0; n--, a++, b++) {
    // tolower of the C locale, inline: this runs for every row a mnemonic tries.
    int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

char *copy_string(const char *text) { return copy_string_n(text, strlen(text)); }

char *copy_string_n(const char *text, size_t n) {
  if (n == SIZE_MAX) out_of_memory();
  char *p = static_cast<char *>(alloc_mem(n + 1));
  memcpy(p, text, n);
  p[n] = '\0';
  return p;
}

char *lower_string(char *text) {
  for (char *p = text; *p; p++) *p = char(tolower(static_cast<unsigned char>(*p)));
  return text;
}

int is_graphic_string(const char *text) {
  for (; *text; text++)
    if (!isgraph(static_cast<unsigned char>(*text))) return 0;
  return 1;
}
