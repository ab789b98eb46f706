/*
 * Pins both generators and the helpers that reduce their states to fixed numbers, so that a change
 * in step, width or chosen bits shows.
 */
#include "foundation/time/NRandom.h"

#include <gtest/gtest.h>

TEST(Random, The32BitStateGivesTheClassicSequence) {
    NRandomState32 state(1);
    for (int32_t expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(NRandomValue(state.Next()), expected);
}

TEST(Random, The64BitStateWrapsModulo2To64) {
    NRandomState64 state(0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(state.Next(), 0x235AC6ull);
    EXPECT_EQ(state.Next(), 0x73742B2671ull);
    EXPECT_EQ(state.Next(), 0x17906028D2E2F70ull);
    // Peek shows the current state without stepping, so it repeats the last Next.
    EXPECT_EQ(state.Peek(), 0x17906028D2E2F70ull);
}

TEST(Random, ChoiceUsesTheHighSixteenBits) {
    EXPECT_EQ(NRandomChoice(0xFFFF0000u, 10), 65535 % 10);
    EXPECT_EQ(NRandomChoice(0x0000FFFFu, 10), 0);
    EXPECT_EQ(NRandomValue(0xFFFF0000u), 0x7FFF);
}
