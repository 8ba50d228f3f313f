// Small blocks come from size-class pools: these check that pool blocks
// behave like heap blocks for every caller of the allocation helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ruvo.h"
#include "supp.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool pools_on = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pools_on = false;
#else
constexpr bool pools_on = true;
#endif
#else
constexpr bool pools_on = true;
#endif

uint8_t pattern(size_t block, size_t i) { return uint8_t(block * 31 + i * 7 + 1); }

}  // namespace

TEST(PoolAlloc, BlocksOfEverySizeAreDistinctAlignedAndKeepTheirBytes) {
  // Enough blocks of each size to fill more than one pool chunk for some.
  const size_t sizes[] = {1, 7, 8, 9, 16, 24, 40, 48, 56, 64, 72, 100, 128, 255, 256, 257, 1000};
  std::vector<std::pair<uint8_t *, size_t>> blocks;
  for (size_t round = 0; round < 3000; round++) {
    for (size_t n : sizes) {
      auto *p = static_cast<uint8_t *>(alloc_mem(n));
      if (n % 16 == 0) {
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
      }
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % sizeof(void *), 0u) << n;
      for (size_t i = 0; i < n; i++) p[i] = pattern(blocks.size(), i);
      blocks.push_back({p, n});
    }
  }
  for (size_t b = 0; b < blocks.size(); b++)
    for (size_t i = 0; i < blocks[b].second; i++)
      ASSERT_EQ(blocks[b].first[i], pattern(b, i)) << b << " " << i;
  for (auto &blk : blocks) free_mem(blk.first);
}

TEST(PoolAlloc, FreedBlocksAreReusedAndComeBackZeroedWhenAsked) {
  auto *p = static_cast<uint8_t *>(alloc_mem(40));
  memset(p, 0xAB, 40);
  free_mem(p);
  auto *q = static_cast<uint8_t *>(alloc_zeroed(40));
  if (pools_on) {
    EXPECT_EQ(p, q);
  }
  for (int i = 0; i < 40; i++) EXPECT_EQ(q[i], 0) << i;
  free_mem(q);
}

TEST(PoolAlloc, ReallocMovesBetweenPoolAndHeapKeepingContents) {
  // Without pools (sanitizer builds) the heap may move even a shrinking block.
  if (!pools_on) GTEST_SKIP();
  auto *p = static_cast<uint8_t *>(alloc_mem(24));
  for (int i = 0; i < 24; i++) p[i] = uint8_t(i + 1);
  // Shrinking or staying within the block keeps it in place.
  EXPECT_EQ(realloc_mem(p, 10), p);
  for (size_t n : {size_t(40), size_t(200), size_t(5000), size_t(100000)}) {
    p = static_cast<uint8_t *>(realloc_mem(p, n));
    for (int i = 0; i < 24; i++) ASSERT_EQ(p[i], uint8_t(i + 1)) << n;
    p[n - 1] = 0x5A;
  }
  free_mem(p);
}

TEST(PoolAlloc, DebugBlocksStillCarryTheirHeader) {
  // Only a pool block may be freed across the -debug switch; a plain heap
  // block made before it has no header.
  if (!pools_on) GTEST_SKIP();
  // A pool block made before -debug can be freed under it.
  void *early = alloc_mem(32);
  debug_mode = 1;
  auto *p = static_cast<uint8_t *>(alloc_mem(32));
  size_t size;
  memcpy(&size, p - sizeof(size_t), sizeof size);
  EXPECT_EQ(size, 32u);
  free_mem(p);
  free_mem(early);
  debug_mode = 0;
}
