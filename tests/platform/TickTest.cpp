/*
 * Checks that the tick count runs on from a value the test sets, and that unsigned subtraction
 * still gives the elapsed time across the wrap.
 */
#include <gtest/gtest.h>

#include "platform/Tick.h"

namespace {

TEST(TickCount, CountsOnFromTheSeamValue)
{
    SetTickCountForTest(1000);
    uint32_t first = GetTickCount();
    EXPECT_GE(first, 1000u);
    EXPECT_LT(first, 1000u + 1000u);
    Sleep(30);
    uint32_t later = GetTickCount();
    EXPECT_GE(later - first, 30u);
}

TEST(TickCount, UnsignedDifferenceMeasuresAcrossTheWrap)
{
    // 21 ms before the wrap: from 0xFFFFFFEB to 39 the difference is 60.
    SetTickCountForTest(0xFFFFFFFFu - 20);
    uint32_t start = GetTickCount();
    Sleep(60);
    uint32_t now = GetTickCount();
    EXPECT_LT(now, start);  // the counter has wrapped
    uint32_t elapsed = now - start;
    EXPECT_GE(elapsed, 60u);
    EXPECT_LT(elapsed, 60u + 10000u);
}

}  // namespace
