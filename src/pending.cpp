// Packed pending instructions: the instruction's row, its operand records
// as plain bytes and their expression trees in prefix order, in records
// bumped from large blocks that live until exit.
#include "pending.h"

#include <cstring>

#include "cpu_interface.h"
#include "expr.h"
#include "ruvo.h"

// Whole instructions are packed where the backend names the trees of its
// operands; elsewhere every record holds a kept instruction.
#define PACKS_INSTRUCTIONS (HAVE_OPERAND_TREES && MAX_QUALIFIERS == 0)

namespace {

// A record's head byte.
constexpr uint8_t HAS_SOURCE = 0x1;
constexpr uint8_t KEPT = 0x2;       // a pointer to a kept instruction follows
constexpr uint8_t HAS_PLACE = 0x4;  // the steps of offset and line follow

#if PACKS_INSTRUCTIONS
// Node shapes: which children follow and what the value holds.
constexpr uint8_t NODE_LEFT = 0x1;
constexpr uint8_t NODE_RIGHT = 0x2;
constexpr uint8_t VALUE_NUM = 0x4;
constexpr uint8_t VALUE_SYM = 0x8;
constexpr uint8_t VALUE_RAW = 0x10;  // all bytes of the value (huge, float)
constexpr uint8_t NO_TREE = 0xFF;    // in place of a node type: a null field

// Larger records (deep or wide trees) stay instructions: a bound keeps the
// walks' recursion shallow and every record inside one block.
constexpr size_t MOST_RECORD_BYTES = 512;
constexpr int MOST_TREE_DEPTH = 32;
#endif
constexpr size_t BLOCK_BYTES = size_t(64) << 10;

// Blocks are mapped pages of their own: all of them go back to the system
// after the final pass, which has read every record.
struct pending_block {
  pending_block *next;  // the stream's next block
  pending_block *all;   // every block, for freeing
};
pending_block *all_blocks;

// A record head that ends a block's records: the stream goes on at the
// start of the next block.
constexpr uint8_t BLOCK_END = 0xFF;

}  // namespace

struct pending_stream {
  pending_block *last;
  uint8_t *next;  // writing
  size_t left;    // bytes from next on, one kept for a BLOCK_END
  const uint8_t *read;
  pending_block *read_block;
  // What the last record written and the last one read name (or are at).
  const source *write_source, *read_source;
  int write_line, read_line;
  uintptr_t write_symbol, read_symbol;
};

namespace {

// Records that marks point to, for runs read line by line.
pending_stream marked_stream;

// Room for n more bytes at s->next.
void ensure_room(pending_stream *s, size_t n) {
  if (s->left >= n) return;
  auto *b = static_cast<pending_block *>(alloc_pages(BLOCK_BYTES));
  b->next = nullptr;
  b->all = all_blocks;
  all_blocks = b;
  if (s->next) *s->next = BLOCK_END;
  if (s->last)
    s->last->next = b;
  else
    s->read_block = b;
  s->last = b;
  s->next = reinterpret_cast<uint8_t *>(b + 1);
  s->left = BLOCK_BYTES - sizeof *b - 1;
}

// The bytes from s->next to end are taken.
const uint8_t *take_room(pending_stream *s, uint8_t *end) {
  const uint8_t *rec = s->next;
  s->left -= size_t(end - s->next);
  s->next = end;
  return rec;
}

template <typename T>
uint8_t *put(uint8_t *p, const T &v) {
  memcpy(p, &v, sizeof v);
  return p + sizeof v;
}

template <typename T>
const uint8_t *get(const uint8_t *p, T *v) {
  memcpy(v, p, sizeof *v);
  return p + sizeof *v;
}

#if PACKS_INSTRUCTIONS
uint8_t node_shape(const expr *e) {
  uint8_t shape = (e->left ? NODE_LEFT : 0) | (e->right ? NODE_RIGHT : 0);
  if (e->type == EXPR_NUM) return shape | VALUE_NUM;
  if (e->type == EXPR_SYM) return shape | VALUE_SYM;
  if (e->type == EXPR_HUGE || e->type == EXPR_FLOAT) return shape | VALUE_RAW;
  return shape;
}

size_t value_bytes(uint8_t shape) {
  if (shape & VALUE_NUM) return sizeof(taddr);
  if (shape & VALUE_SYM) return sizeof(symbol *);
  if (shape & VALUE_RAW) return sizeof(hugeint) > sizeof(floatval) ? sizeof(hugeint) : sizeof(floatval);
  return 0;
}

// A symbol is written as its distance from the one written before it in
// the same stream (SLEB128): the labels a stretch of code names were made
// near one another, so that a few bytes stand for a whole pointer. Only
// streamed records, which are read back in the order written, carry a
// previous symbol; the others write the whole pointer.
uint8_t *put_symbol(uint8_t *p, const symbol *sym, uintptr_t *last) {
  if (!last) return put(p, sym);
  uintptr_t step = reinterpret_cast<uintptr_t>(sym) - *last;
  *last = reinterpret_cast<uintptr_t>(sym);
  return p + write_sleb128(p, int64_t(intptr_t(step)));
}

const uint8_t *get_symbol(const uint8_t *p, symbol **sym, uintptr_t *last) {
  if (!last) return get(p, sym);
  *last += uintptr_t(intptr_t(read_sleb128(&p)));
  *sym = reinterpret_cast<symbol *>(*last);
  return p;
}

// Writes the tree at p, at most up to end; null past the bounds.
uint8_t *put_tree(uint8_t *p, const uint8_t *end, const expr *e, int depth, uintptr_t *last_symbol) {
  if (size_t(end - p) < 2 + sizeof(hugeint) + sizeof(floatval) || depth > MOST_TREE_DEPTH) return nullptr;
  if (!e) {
    *p++ = NO_TREE;
    return p;
  }
  uint8_t shape = node_shape(e);
  *p++ = uint8_t(e->type);
  *p++ = shape;
  if (shape & VALUE_NUM) p = put(p, e->value);
  if (shape & VALUE_SYM) p = put_symbol(p, e->symbol, last_symbol);
  if (shape & VALUE_RAW) {
    size_t n = value_bytes(shape);
    memcpy(p, &e->huge_value, n);
    p += n;
  }
  if (e->left && !(p = put_tree(p, end, e->left, depth + 1, last_symbol))) return nullptr;
  if (e->right && !(p = put_tree(p, end, e->right, depth + 1, last_symbol))) return nullptr;
  return p;
}

const uint8_t *get_tree(const uint8_t *p, expr **out, uintptr_t *last_symbol) {
  if (*p == NO_TREE) {
    *out = nullptr;
    return p + 1;
  }
  expr *e = static_cast<expr *>(alloc_mem(sizeof(expr)));
  e->type = expr_type(*p++);
  uint8_t shape = *p++;
  e->left = e->right = nullptr;
  *out = e;
  if (shape & VALUE_NUM) p = get(p, &e->value);
  if (shape & VALUE_SYM) p = get_symbol(p, &e->symbol, last_symbol);
  if (shape & VALUE_RAW) {
    size_t n = value_bytes(shape);
    memcpy(&e->huge_value, p, n);
    p += n;
  }
  if (shape & NODE_LEFT) p = get_tree(p, &e->left, last_symbol);
  if (shape & NODE_RIGHT) p = get_tree(p, &e->right, last_symbol);
  return p;
}

// An operand record without its trees is mostly zero bytes (unset fields,
// small numbers, padding): it is written, eight bytes at a time, as a mask
// of the nonzero bytes and those bytes. Its tree fields are left out as
// zeros; the trees follow. Both sides go through the same 64-bit words, so
// the byte order of the host does not matter.
constexpr size_t OPERAND_WORDS = (sizeof(operand) + 7) / 8;
constexpr size_t OPERAND_MASK_BYTES = OPERAND_WORDS;

uint8_t *put_operand_bytes(uint8_t *p, operand *op, expr **const *fields, int count) {
  uint64_t words[OPERAND_WORDS] = {};
  memcpy(words, op, sizeof(operand));
  auto *bytes = reinterpret_cast<uint8_t *>(words);
  for (int f = 0; f < count; f++)
    memset(bytes + (reinterpret_cast<uint8_t *>(fields[f]) - reinterpret_cast<uint8_t *>(op)), 0,
           sizeof(expr *));
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
  for (uint64_t w : words) {
    // The top bit of each nonzero byte.
    uint64_t nonzero = (((w & low7) + low7) | w) & ~low7;
    uint8_t *mask = p++;
    *mask = 0;
    while (nonzero) {
      unsigned bit = unsigned(__builtin_ctzll(nonzero));
      *mask = uint8_t(*mask | 1u << (bit / 8));
      *p++ = uint8_t(w >> (bit - 7));
      nonzero &= nonzero - 1;
    }
  }
  return p;
}

const uint8_t *get_operand_bytes(const uint8_t *p, operand *op) {
  uint64_t words[OPERAND_WORDS];
  for (uint64_t &w : words) {
    unsigned mask = *p++;
    w = 0;
    while (mask) {
      unsigned byte = unsigned(__builtin_ctz(mask));
      w |= uint64_t(*p++) << (8 * byte);
      mask &= mask - 1;
    }
  }
  memcpy(op, words, sizeof(operand));
  return p;
}

#endif

// Head, source, size and place: what every record starts with.
constexpr size_t MOST_HEAD_BYTES = 1 + sizeof(void *) + 5 + 5 + 5;

uint8_t *put_head(pending_stream *s, uint8_t *p, uint8_t flags, const source *src, uint32_t size,
                  const pending_place *place) {
  if (place) {
    // Streamed records name a source where it differs from the record's
    // before them in the stream.
    flags |= HAS_PLACE;
    if (src == s->write_source) src = nullptr;
    else s->write_source = src;
  }
  *p++ = uint8_t(flags | (src ? HAS_SOURCE : 0));
  if (src) p = put(p, src);
  p += write_uleb128(p, size);
  if (place) {
    p += write_uleb128(p, place->offset_step);
    p += write_sleb128(p, int64_t(place->line) - s->write_line);
    s->write_line = place->line;
  }
  return p;
}

}  // namespace

const uint8_t *pack_pending(pending_stream *s, const instruction *ip, const source *src,
                            uint32_t size, const pending_place *place) {
#if PACKS_INSTRUCTIONS
  static_assert(MAX_OPERANDS <= 8, "one bit per operand slot");
  for (int k = 1; k < MAX_OPERANDS; k++)
    for (int j = 0; j < k; j++)
      if (ip->operands[k] && ip->operands[j] == ip->operands[k]) return nullptr;
  // Written in place, within the bound; a record that would pass it leaves
  // the room untaken.
  if (!s) s = &marked_stream;
  ensure_room(s, MOST_RECORD_BYTES);
  uint8_t *end = s->next + MOST_RECORD_BYTES;
  // The stream's state moves only with a record written whole.
  const source *saved_source = s->write_source;
  int saved_line = s->write_line;
  uintptr_t saved_symbol = s->write_symbol;
  uintptr_t *last_symbol = place ? &s->write_symbol : nullptr;
  auto refuse = [&]() -> const uint8_t * {
    s->write_source = saved_source;
    s->write_line = saved_line;
    s->write_symbol = saved_symbol;
    return nullptr;
  };
  uint8_t *p = put_head(s, s->next, 0, src, size, place);
  p += write_uleb128(p, uint64_t(uint32_t(ip->code)));
#if HAVE_INSTRUCTION_ENCODING
  p = put(p, ip->encoding);
#endif
  uint8_t *slots = p++;
  *slots = 0;
  // Each operand record as its bytes without its tree fields, then the trees.
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    *slots = uint8_t(*slots | (1u << k));
    expr **fields[MAX_OPERAND_TREES];
    int count = operand_tree_fields(op, fields);
    if (size_t(end - p) < OPERAND_MASK_BYTES + sizeof(operand)) return refuse();
    p = put_operand_bytes(p, op, fields, count);
    for (int f = 0; f < count; f++)
      if (!(p = put_tree(p, end, *fields[f], 0, last_symbol))) return refuse();
  }
  return take_room(s, p);
#else
  (void)s;
  (void)ip;
  (void)src;
  (void)size;
  (void)place;
  return nullptr;
#endif
}

const uint8_t *pack_kept_pending(pending_stream *s, instruction *kept, const source *src,
                                 uint32_t size, const pending_place *place) {
  if (!s) s = &marked_stream;
  ensure_room(s, MOST_HEAD_BYTES + sizeof kept);
  return take_room(s, put(put_head(s, s->next, KEPT, src, size, place), kept));
}

const uint8_t *next_pending_record(pending_stream *s) {
  if (!s->read) s->read = reinterpret_cast<const uint8_t *>(s->read_block + 1);
  if (*s->read == BLOCK_END) {
    s->read_block = s->read_block->next;
    s->read = reinterpret_cast<const uint8_t *>(s->read_block + 1);
  }
  return s->read;
}

instruction *unpack_pending(pending_stream *s, const uint8_t *rec, const source **src,
                            uint32_t *size, pending_place *place, instruction *into,
                            operand *operands) {
  if (!s) s = &marked_stream;
  const uint8_t *p = rec;
  uint8_t flags = *p++;
  if (flags & HAS_SOURCE) p = get(p, src);
  *size = uint32_t(read_uleb128(&p));
  if (flags & HAS_PLACE) {
    if (flags & HAS_SOURCE)
      s->read_source = *src;
    else
      *src = s->read_source;
    place->offset_step = uint32_t(read_uleb128(&p));
    s->read_line = int(s->read_line + read_sleb128(&p));
    place->line = s->read_line;
  }
  instruction *ip;
  if (flags & KEPT) {
    s->read = get(p, &ip);
    return ip;
  }
#if PACKS_INSTRUCTIONS
  ip = into;
  ip->code = int(uint32_t(read_uleb128(&p)));
#if HAVE_INSTRUCTION_ENCODING
  p = get(p, &ip->encoding);
#endif
  uintptr_t *last_symbol = flags & HAS_PLACE ? &s->read_symbol : nullptr;
  uint8_t slots = *p++;
  for (int k = 0; k < MAX_OPERANDS; k++) {
    if (!(slots & (1u << k))) continue;
    operand *op = &operands[k];
    ip->operands[k] = op;
    // The fields' places depend on the record's type alone.
    p = get_operand_bytes(p, op);
    expr **fields[MAX_OPERAND_TREES];
    int count = operand_tree_fields(op, fields);
    for (int f = 0; f < count; f++) p = get_tree(p, fields[f], last_symbol);
  }
  s->read = p;
  return ip;
#else
  (void)into;
  (void)operands;
  internal_error(5, "pending");
#endif
}

pending_stream *open_pending_stream(pending_stream **slot) {
  if (!*slot) *slot = static_cast<pending_stream *>(alloc_zeroed(sizeof(pending_stream)));
  return *slot;
}

void free_pending_records() {
  while (pending_block *b = all_blocks) {
    all_blocks = b->all;
    free_pages(b, BLOCK_BYTES);
  }
  marked_stream = pending_stream{};
}
