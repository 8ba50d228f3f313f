// Packed pending records give back what was packed: the row, each operand
// record's bytes whatever they hold, its trees, and, in a stream read back in
// order, each record's place, source and the labels its trees name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu_interface.h"
#include "expr.h"
#include "pending.h"
#include "ruvo.h"

// Only backends that name their operands' trees have packed records.
#if HAVE_OPERAND_TREES
namespace {

// Symbols are only carried, never looked into: any address stands for one.
symbol *fake_symbol(uintptr_t address) { return reinterpret_cast<symbol *>(address); }
const source *fake_source(uintptr_t address) { return reinterpret_cast<const source *>(address); }

expr *symbol_leaf(uintptr_t address) {
  expr *e = alloc_expr_node();
  e->type = EXPR_SYM;
  e->symbol = fake_symbol(address);
  return e;
}

bool same_tree(const expr *a, const expr *b) {
  if (!a || !b) return a == b;
  if (a->type != b->type) return false;
  if (a->type == EXPR_NUM && a->value != b->value) return false;
  if (a->type == EXPR_SYM && a->symbol != b->symbol) return false;
  return same_tree(a->left, b->left) && same_tree(a->right, b->right);
}

// An instruction of two operand records (one where the backend has only
// one slot): every byte outside the tree fields set from a pattern, the
// tree fields holding the trees given.
struct packed_case {
  instruction ins{};
  operand ops[MAX_OPERANDS];
  int used = 0;

  packed_case(int code, uint8_t (*pattern)(size_t), const std::vector<expr *> &trees) {
    ins.code = code;
    used = MAX_OPERANDS < 2 ? MAX_OPERANDS : 2;
    size_t next_tree = 0;
    for (int k = 0; k < used; k++) {
      auto *bytes = reinterpret_cast<uint8_t *>(&ops[k]);
      for (size_t i = 0; i < sizeof(operand); i++) bytes[i] = pattern(i + 31 * size_t(k));
      expr **fields[MAX_OPERAND_TREES];
      int count = operand_tree_fields(&ops[k], fields);
      for (int f = 0; f < count; f++)
        *fields[f] = next_tree < trees.size() ? trees[next_tree++] : nullptr;
      ins.operands[k] = &ops[k];
    }
  }

  // The unpacked instruction holds the same row, bytes and trees.
  void expect_same(const instruction *got) const {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->code, ins.code);
    for (int k = 0; k < used; k++) {
      ASSERT_NE(got->operands[k], nullptr);
      operand want = ops[k], have = *got->operands[k];
      expr **want_fields[MAX_OPERAND_TREES], **have_fields[MAX_OPERAND_TREES];
      int count = operand_tree_fields(&want, want_fields);
      ASSERT_EQ(operand_tree_fields(&have, have_fields), count);
      for (int f = 0; f < count; f++) {
        EXPECT_TRUE(same_tree(*want_fields[f], *have_fields[f])) << "operand " << k << " tree " << f;
        *want_fields[f] = *have_fields[f] = nullptr;
      }
      EXPECT_EQ(memcmp(&want, &have, sizeof(operand)), 0) << "operand " << k << " bytes";
    }
  }
};

uint8_t all_set(size_t i) { return uint8_t(0x80 | (i * 7)); }
uint8_t all_zero(size_t) { return 0; }
uint8_t mixed(size_t i) { return i % 3 == 0 ? uint8_t(i) : 0; }

void free_trees(instruction *ip, int used) {
  for (int k = 0; k < used; k++) {
    expr **fields[MAX_OPERAND_TREES];
    int count = operand_tree_fields(ip->operands[k], fields);
    for (int f = 0; f < count; f++) {
      discard_expr(*fields[f]);
      *fields[f] = nullptr;
    }
  }
}

}  // namespace

TEST(PendingRecords, StreamGivesBackRecordsInOrder) {
  // Symbols far apart in both directions, and across the top of the
  // address space: each is written as its step from the one before.
  const uintptr_t top = ~uintptr_t(0) - 0xF;
  std::vector<packed_case> cases;
  cases.reserve(4);
  cases.emplace_back(3, all_set, std::vector<expr *>{symbol_leaf(0x10000), num_leaf(-2)});
  cases.emplace_back(1, all_zero, std::vector<expr *>{symbol_leaf(0x10)});
  cases.emplace_back(
      7, mixed,
      std::vector<expr *>{new_expr_node(EXPR_ADD, symbol_leaf(top), num_leaf(5)), symbol_leaf(0x10)});
  cases.emplace_back(2, all_set, std::vector<expr *>{symbol_leaf(0x20), nullptr});
  const pending_place places[] = {{0, 10}, {3, 9}, {200000, 4000}, {2, 1}};
  const source *sources[] = {fake_source(0x1000), fake_source(0x1000), fake_source(0x2000),
                             fake_source(0x1000)};

  pending_stream *stream = nullptr;
  open_pending_stream(&stream);
  for (size_t i = 0; i < cases.size(); i++) {
    if (!pack_pending(stream, &cases[i].ins, sources[i], uint32_t(i + 2), &places[i])) {
      for (packed_case &c : cases) free_trees(&c.ins, c.used);
      free_pending_records();
      GTEST_SKIP() << "this backend keeps its pending instructions whole";
    }
  }
  const source *src = nullptr;
  for (size_t i = 0; i < cases.size(); i++) {
    instruction into{};
    operand operands[MAX_OPERANDS];
    uint32_t size = 0;
    pending_place place{};
    instruction *got = unpack_pending(stream, next_pending_record(stream), &src, &size, &place,
                                      &into, operands);
    EXPECT_EQ(size, uint32_t(i + 2));
    EXPECT_EQ(place.offset_step, places[i].offset_step);
    EXPECT_EQ(place.line, places[i].line);
    EXPECT_EQ(src, sources[i]);
    cases[i].expect_same(got);
    free_trees(got, cases[i].used);
  }
  for (packed_case &c : cases) free_trees(&c.ins, c.used);
  free_pending_records();
}

TEST(PendingRecords, MarkedRecordsReadInAnyOrder) {
  // Records that marks point to are read as the runs are walked: each
  // stands on its own, its labels written whole.
  packed_case first(4, mixed, {symbol_leaf(0x123456)});
  packed_case second(5, all_set, {symbol_leaf(0x10)});
  const uint8_t *a = pack_pending(nullptr, &first.ins, fake_source(0x1000), 3, nullptr);
  const uint8_t *b = pack_pending(nullptr, &second.ins, nullptr, 2, nullptr);
  if (!a || !b) {
    free_pending_records();
    for (packed_case *c : {&first, &second}) free_trees(&c->ins, c->used);
    GTEST_SKIP() << "this backend keeps its pending instructions whole";
  }
  for (const uint8_t *rec : {b, a}) {
    instruction into{};
    operand operands[MAX_OPERANDS];
    uint32_t size = 0;
    const source *src = fake_source(0x9999);
    instruction *got = unpack_pending(nullptr, rec, &src, &size, nullptr, &into, operands);
    const packed_case &c = rec == a ? first : second;
    EXPECT_EQ(size, rec == a ? 3u : 2u);
    EXPECT_EQ(src, rec == a ? fake_source(0x1000) : fake_source(0x9999));
    c.expect_same(got);
    free_trees(got, c.used);
  }
  for (packed_case *c : {&first, &second}) free_trees(&c->ins, c->used);
  free_pending_records();
}
#endif
