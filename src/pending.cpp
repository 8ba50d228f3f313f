// Packed pending instructions: the instruction's row, its operand records
// as plain bytes and their expression trees in prefix order, in records
// bumped from large blocks that live until exit.
#include "pending.h"

#include <cstring>
#include <initializer_list>

#include "cpu_interface.h"
#include "expr.h"
#include "ruvo.h"

namespace {

constexpr uint8_t HAS_SOURCE = 0x1;
constexpr uint8_t KEPT = 0x2;  // a pointer to a kept instruction follows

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
constexpr size_t BLOCK_BYTES = size_t(64) << 10;

uint8_t *block_next;
size_t block_left;

uint8_t *record_room(size_t n) {
  if (block_left < n) {
    block_next = static_cast<uint8_t *>(alloc_mem(BLOCK_BYTES));
    block_left = BLOCK_BYTES;
  }
  uint8_t *p = block_next;
  block_next += n;
  block_left -= n;
  return p;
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

// Bytes the packed tree takes, or 0 past the bounds.
size_t tree_bytes(const expr *e, int depth) {
  if (!e) return 1;
  if (depth > MOST_TREE_DEPTH) return 0;
  uint8_t shape = node_shape(e);
  size_t n = 2 + value_bytes(shape);
  for (const expr *child : {e->left, e->right}) {
    if (!child) continue;
    size_t c = tree_bytes(child, depth + 1);
    if (!c) return 0;
    n += c;
    if (n > MOST_RECORD_BYTES) return 0;
  }
  return n;
}

uint8_t *put_tree(uint8_t *p, const expr *e) {
  if (!e) {
    *p++ = NO_TREE;
    return p;
  }
  uint8_t shape = node_shape(e);
  *p++ = uint8_t(e->type);
  *p++ = shape;
  if (shape & VALUE_NUM) p = put(p, e->value);
  if (shape & VALUE_SYM) p = put(p, e->symbol);
  if (shape & VALUE_RAW) {
    size_t n = value_bytes(shape);
    memcpy(p, &e->huge_value, n);
    p += n;
  }
  if (e->left) p = put_tree(p, e->left);
  if (e->right) p = put_tree(p, e->right);
  return p;
}

const uint8_t *get_tree(const uint8_t *p, expr **out) {
  if (*p == NO_TREE) {
    *out = nullptr;
    return p + 1;
  }
  expr *e = static_cast<expr *>(alloc_mem(sizeof(expr)));
  e->type = expr_type(*p++);
  uint8_t shape = *p++;
  e->left = e->right = nullptr;
  if (shape & VALUE_NUM) p = get(p, &e->value);
  if (shape & VALUE_SYM) p = get(p, &e->symbol);
  if (shape & VALUE_RAW) {
    size_t n = value_bytes(shape);
    memcpy(&e->huge_value, p, n);
    p += n;
  }
  if (shape & NODE_LEFT) p = get_tree(p, &e->left);
  if (shape & NODE_RIGHT) p = get_tree(p, &e->right);
  *out = e;
  return p;
}

// Head, source, size: what every record starts with.
constexpr size_t MOST_HEAD_BYTES = 1 + sizeof(void *) + 5;

uint8_t *put_head(uint8_t *p, uint8_t flags, const source *src, uint32_t size) {
  *p++ = uint8_t(flags | (src ? HAS_SOURCE : 0));
  if (src) p = put(p, src);
  return p + write_uleb128(p, size);
}

}  // namespace

const uint8_t *pack_pending(const instruction *ip, const source *src, uint32_t size) {
#if HAVE_OPERAND_TREES && MAX_QUALIFIERS == 0
  static_assert(MAX_OPERANDS <= 8, "one bit per operand slot");
  // Operand records are packed whole, with the trees of their tree fields
  // after them, in slot order.
  expr **fields[MAX_OPERANDS][MAX_OPERAND_TREES];
  int field_count[MAX_OPERANDS] = {};
  uint8_t slots = 0;
  size_t n = MOST_HEAD_BYTES + 5 + 1;
#if HAVE_INSTRUCTION_ENCODING
  n += sizeof ip->encoding;
#endif
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    for (int j = 0; j < k; j++)
      if (ip->operands[j] == op) return nullptr;
    slots |= uint8_t(1u << k);
    n += sizeof(operand);
    field_count[k] = operand_tree_fields(op, fields[k]);
    for (int f = 0; f < field_count[k]; f++) {
      size_t t = tree_bytes(*fields[k][f], 0);
      if (!t) return nullptr;
      n += t;
    }
    if (n > MOST_RECORD_BYTES) return nullptr;
  }
  uint8_t *rec = record_room(n);
  uint8_t *p = put_head(rec, 0, src, size);
  p += write_uleb128(p, uint64_t(uint32_t(ip->code)));
#if HAVE_INSTRUCTION_ENCODING
  p = put(p, ip->encoding);
#endif
  *p++ = slots;
  for (int k = 0; k < MAX_OPERANDS; k++)
    if (const operand *op = ip->operands[k]) p = put(p, *op);
  for (int k = 0; k < MAX_OPERANDS; k++)
    for (int f = 0; f < field_count[k]; f++) p = put_tree(p, *fields[k][f]);
  // Only what was written stays taken.
  size_t unused = n - size_t(p - rec);
  block_next -= unused;
  block_left += unused;
  return rec;
#else
  (void)ip;
  (void)src;
  (void)size;
  return nullptr;
#endif
}

const uint8_t *pack_kept_pending(instruction *kept, const source *src, uint32_t size) {
  uint8_t *rec = record_room(MOST_HEAD_BYTES + sizeof kept);
  uint8_t *p = put(put_head(rec, KEPT, src, size), kept);
  size_t unused = MOST_HEAD_BYTES + sizeof kept - size_t(p - rec);
  block_next -= unused;
  block_left += unused;
  return rec;
}

instruction *unpack_pending(const uint8_t *rec, const source **src, uint32_t *size) {
  const uint8_t *p = rec;
  uint8_t flags = *p++;
  if (flags & HAS_SOURCE) p = get(p, src);
  *size = uint32_t(read_uleb128(&p));
  instruction *ip;
  if (flags & KEPT) {
    get(p, &ip);
    return ip;
  }
#if HAVE_OPERAND_TREES && MAX_QUALIFIERS == 0
  ip = static_cast<instruction *>(alloc_mem(sizeof(instruction)));
  *ip = instruction{};
  ip->code = int(uint32_t(read_uleb128(&p)));
#if HAVE_INSTRUCTION_ENCODING
  p = get(p, &ip->encoding);
#endif
  uint8_t slots = *p++;
  for (int k = 0; k < MAX_OPERANDS; k++) {
    if (!(slots & (1u << k))) continue;
    operand *op = static_cast<operand *>(alloc_mem(sizeof(operand)));
    p = get(p, op);
    ip->operands[k] = op;
  }
  for (int k = 0; k < MAX_OPERANDS; k++) {
    operand *op = ip->operands[k];
    if (!op) continue;
    expr **fields[MAX_OPERAND_TREES];
    int count = operand_tree_fields(op, fields);
    for (int f = 0; f < count; f++) p = get_tree(p, fields[f]);
  }
  return ip;
#else
  internal_error(5, "pending");
#endif
}
