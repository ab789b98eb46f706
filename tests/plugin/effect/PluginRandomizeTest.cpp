/*
 * Checks what randomizing does to each type of parameter and how many random numbers it draws. The
 * tests seed the runtime's shared generator and run an independent copy of its rule beside it, so
 * expected values are computed draw by draw. Where no value may change, the generator's state is
 * compared instead, because an extra or a missing draw would shift the values of the declarations
 * that follow.
 */
#include "EffectTestSupport.h"

#include "foundation/NRuntime.h"
#include "plugin/effect/NParameterRandomizer.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::TestEffect;

namespace {

/// The shared generator's rule, computed here on its own: x · 214013 + 2531011 modulo 2^32.
struct Oracle {
    // Unsigned, so that the product wraps modulo 2^32 as the rule demands.
    uint32_t state;
    // Advances the state first and then returns its bits 16 to 30, a number from 0 to 32767. From
    // the seed 12345 the state becomes 2644521496 and the first draw is 7584.
    int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

constexpr uint32_t kSeed = 12345;

// The generator is shared by the whole process, so a test has to seed it before the draws that it
// predicts.
void Seed(uint32_t seed) {
    NRuntime::Get().Random32().Seed(seed);
}

} // namespace

// An amount of zero still uses three draws, one each for gain, steps and quality, while the
// switches use none. The effect is also told once to update, although no value has changed.
TEST(PluginRandomize, AmountZeroKeepsValuesButStillDrawsForNumbersIntegersAndLists) {
    TestEffect effect;
    effect.declarations[TestEffect::kGain].number.value = 6.0;
    effect.declarations[TestEffect::kSteps].integer.value = 3;
    effect.declarations[TestEffect::kQuality].list.index = 1;
    effect.declarations[TestEffect::kBypass].toggle.value = true;
    Seed(kSeed);
    EXPECT_EQ(effect.Randomize(0.0), 0);
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.value, 6.0);
    EXPECT_EQ(effect.declarations[TestEffect::kSteps].integer.value, 3);
    EXPECT_EQ(effect.declarations[TestEffect::kQuality].list.index, 1);
    EXPECT_TRUE(effect.declarations[TestEffect::kBypass].toggle.value);
    EXPECT_TRUE(effect.bandOn);
    Oracle oracle{kSeed};
    for (int i = 0; i < 3; ++i)
        oracle.Next();
    EXPECT_EQ(NRuntime::Get().Random32().Peek(), oracle.state);
    EXPECT_EQ(effect.updatesFromParameters, 1);
}

// The draw n from 0 to 1 becomes a shift of (2n - 1) times the amount, and the result is clamped
// to the range. The first draw, 7584, gives n = 0.2315 and a shift of -0.2685, which takes 0.5 to
// 0.2315. Each round starts from the value that the last one left.
TEST(PluginRandomize, PartialAmountMovesANumberByAtMostTheAmountOfItsRange) {
    NParameterDeclaration number;
    NDeclareNumberParameter(number, "N", "n", "", 0.0, 1.0, 0.5, "", nullptr);
    Oracle oracle{kSeed};
    Seed(kSeed);
    for (int i = 0; i < 200; ++i) {
        const double before = number.number.value;
        NRandomizeDeclaration(number, false, 0.5);
        const double n = oracle.Next() / 32767.0;
        EXPECT_DOUBLE_EQ(number.number.value, std::clamp(before + (2.0 * n - 1.0) * 0.5, 0.0, 1.0));
        EXPECT_EQ(number.number.processingValue, number.number.value);
    }
}

TEST(PluginRandomize, SwitchesAndGroupSwitchesDrawFromHalfAnAmountOn) {
    NParameterDeclaration toggle;
    NDeclareBoolParameter(toggle, "S", "s", "", false, false);
    bool bandOn = false;
    NParameterDeclaration band;
    band.type = NDeclarationType::GroupStart;
    band.group = {&bandOn, false};
    NParameterDeclaration unswitched;
    unswitched.type = NDeclarationType::GroupStart;
    Seed(kSeed);
    NRandomizeDeclaration(toggle, false, 0.49);
    NRandomizeDeclaration(band, false, 0.49);
    // A group without its switch has nothing to draw for.
    NRandomizeDeclaration(unswitched, false, 1.0);
    // An untouched seed shows that none of the three calls drew, neither the two below half an
    // amount nor the group without a switch.
    EXPECT_EQ(NRuntime::Get().Random32().Peek(), kSeed);
    Oracle oracle{kSeed};
    for (int i = 0; i < 16; ++i) {
        // Switch and group take turns at the one generator, so the copy must be asked in the same
        // order. The lowest bit of a draw decides.
        NRandomizeDeclaration(toggle, false, 0.5);
        EXPECT_EQ(toggle.toggle.value, (oracle.Next() & 1) != 0);
        NRandomizeDeclaration(band, false, 0.5);
        EXPECT_EQ(bandOn, (oracle.Next() & 1) != 0);
    }
}

TEST(PluginRandomize, FullAmountDrawsAfreshAndKeepsListsInRange) {
    static const char* const kNames[] = {"a", "b", "c", "d", "e"};
    NParameterDeclaration list;
    NDeclareListParameter(list, "L", "l", "", kNames, 5, 0);
    NParameterDeclaration integer;
    integer.type = NDeclarationType::Integer;
    integer.integer = {-10, 10, 0, 0, 0};
    // The state whose next draw is r = 32767 gives index 5 before the clamp.
    uint32_t seed = 0;
    // A step of 65536 changes only the upper 16 bits of the next state. Since the multiplier is
    // odd, those bits run through all their values, so the search is sure to end.
    while (Oracle{seed}.Next() != 32767)
        seed += 65536;
    Seed(seed);
    NRandomizeDeclaration(list, false, 1.0);
    EXPECT_EQ(list.list.index, 4);

    Seed(kSeed);
    Oracle oracle{kSeed};
    for (int i = 0; i < 50; ++i) {
        NRandomizeDeclaration(integer, false, 1.0);
        const double n = oracle.Next() / 32767.0;
        // Rounds to the nearest whole number. The first draw, 7584, gives 0.2315 * 20 - 10 = -5.37
        // and so -5; the extreme draws give exactly -10 and 10.
        EXPECT_EQ(integer.integer.value, static_cast<int32_t>(std::floor(n * 20.0 - 10.0 + 0.5)));
    }
}

// Unlike an amount of zero, a cleared flag also prevents the draw, so the generator keeps its seed
// even at full amount.
TEST(PluginRandomize, DeclarationsWithoutTheRandomizableFlagNeverChange) {
    TestEffect effect;
    for (NParameterDeclaration& declaration : effect.declarations)
        declaration.SetFlag(NParameterFlag::kRandomizable, false);
    effect.declarations[TestEffect::kGain].number.value = 6.0;
    Seed(kSeed);
    effect.Randomize(1.0);
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.value, 6.0);
    EXPECT_EQ(effect.declarations[TestEffect::kQuality].list.index, 2);
    EXPECT_EQ(NRuntime::Get().Random32().Peek(), kSeed);
}

TEST(PluginRandomize, WholeNumberFlagRoundsARandomNumber) {
    NParameterDeclaration number;
    NDeclareNumberParameter(number, "N", "n", "", 0.0, 100.0, 0.0, "", nullptr);
    number.SetFlag(NParameterFlag::kWholeNumber, true);
    Seed(kSeed);
    for (int i = 0; i < 20; ++i) {
        NRandomizeDeclaration(number, false, 1.0);
        // A number equals its own floor only if it is whole; the first draw would otherwise give
        // about 23.15.
        EXPECT_EQ(number.number.value, std::floor(number.number.value));
    }
}
