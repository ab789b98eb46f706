#include "hosts/common/NHostTimeInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(HostTimeInfo, BarStartSnapsToTheNearestStepOfTheDenominator) {
    const struct {
        double barStart;
        int32_t denominator;
        double expected;
    } cases[] = {
        {10.4, 8, 10.5},                   // q = 2: 20.8 rounds to 21
        {10.5, 4, 11.0},                   // halves round up
        {10.49, 4, 10.0}, {7.3, 16, 7.25}, // q = 4
        {3.2, 2, 3.0},                     // q = 0 counts as 1
        {3.7, 0, 4.0},    {-1.6, 4, -2.0}, {-1.5, 4, -1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NRoundBarStart(c.barStart, c.denominator), c.expected)
            << c.barStart << " in /" << c.denominator;
}

TEST(HostTimeInfo, ACycleMustEndAfterItStarts) {
    EXPECT_TRUE(NIsValidCycle(8.0, 16.0));
    EXPECT_FALSE(NIsValidCycle(8.0, 8.0));
    EXPECT_FALSE(NIsValidCycle(16.0, 8.0));
}

} // namespace
