/*
 * Checks that taddr is as wide as RUVO_TADDR_BITS promises.
 */
#include <gtest/gtest.h>
#include "ruvo.h"

TEST(Build, TaddrWidthFollowsBackend) { EXPECT_EQ(sizeof(taddr) * 8, size_t(RUVO_TADDR_BITS)); }
