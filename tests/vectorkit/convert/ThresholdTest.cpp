// The threshold clamps on every processor index against the rules of each index group, element by element.

#include "vectorkit/convert/vkThreshold.h"

#include "ThresholdTestSupport.h"

#include <random>

namespace {

class ThresholdClamp : public OnEveryIndex {
protected:
    const VkThresholdRow& Row() const { return vkRowOf(vkThresholdTable); }
};

/// The clamp of a floating-point element. Indices 1 to 5: in the less-than form the element only where
/// it compares greater than the level, else the level (NaN elements and equal ones give the level);
/// index 0: the level only where the element compares below it, else the element.
template <class E> E Clamped(int32_t index, E x, E level, bool greater) {
    // At index 0 a NaN element fails the comparison and is kept. For x = -0 and level +0 the two
    // compare equal, so x returns with its sign.
    if (index == vkIndexX87)
        return (greater ? x > level : x < level) ? level : x;
    // Here the comparison must succeed for the element to survive, so NaN gives the level, and x =
    // -0 against level +0 gives +0. The SSE maximum and minimum instructions behave this way when
    // the level is their second operand.
    return (greater ? x < level : x > level) ? x : level;
}

/// Values around the level: below, above, equal, zeros of both signs, infinities and NaNs.
template <class E> std::vector<E> ValuesAround(std::mt19937& random, size_t count, E level) {
    std::uniform_real_distribution<E> spread(-4, 4);
    std::vector<E> values(count);
    for (E& x : values) {
        // Three draws in eight give a special value, so even short arrays often contain one; the
        // rest lie within 4 of the level on either side.
        switch (random() % 8) {
        case 0:
            x = level;
            break;
        case 1:
            // Against a level of zero these compare equal but differ in bits, which reveals
            // whether the element or the level was returned.
            x = random() & 1 ? E(-0.0) : E(0.0);
            break;
        case 2:
            x = random() & 1 ? std::numeric_limits<E>::quiet_NaN() : -std::numeric_limits<E>::infinity();
            break;
        default:
            x = level + spread(random);
        }
    }
    return values;
}

TEST_P(ThresholdClamp, FloatsInPlaceFollowTheRuleOfTheirIndexInBothModes) {
    std::mt19937 random(31);
    for (const int32_t mode : {vkThresholdLess, vkThresholdGreater}) {
        // The levels +0 and -0 select the same elements but leave different bits behind, so both
        // are needed with the bit comparison below.
        for (const float level : {0.0f, -0.0f, 1.5f}) {
            for (const int32_t len : kLengths) {
                for (const size_t offset : kOffsets) {
                    const std::vector<float> values = ValuesAround(random, static_cast<size_t>(len), level);
                    Placed<float> data(values.size(), offset);
                    // The array is refilled for each case, since the kernel overwrites it; the
                    // expected result is computed from the separate copy.
                    data.Fill(values);
                    ASSERT_EQ(Row().thresholdInPlace(data.data(), len, level, mode), vkOk);
                    ASSERT_TRUE(data.GuardsIntact());
                    for (size_t i = 0; i < values.size(); ++i) {
                        const float expected = Clamped(Index(), values[i], level, mode == vkThresholdGreater);
                        ASSERT_EQ(Bits(data.Get(i)), Bits(expected))
                            << values[i] << " mode " << mode << " level " << level << " len " << len << " at "
                            << offset;
                    }
                }
            }
        }
    }
}

TEST_P(ThresholdClamp, BelowInPlaceRaisesToTheFloor) {
    // Minus infinity and -300 rise to -200, the equal element stays, and 5 is untouched. No NaN or
    // signed zero occurs, so one expectation holds for every index group.
    std::vector<float> spectrum{-std::numeric_limits<float>::infinity(), -300.0f, -200.0f, 5.0f};
    ASSERT_EQ(Row().thresholdBelowInPlace(spectrum.data(), 4, -200.0f), vkOk);
    EXPECT_EQ(spectrum, (std::vector<float>{-200.0f, -200.0f, -200.0f, 5.0f}));
    std::vector<float> above{0.5f, 1.0f, 3.0f};
    ASSERT_EQ(Row().thresholdInPlace(above.data(), 3, 1.0f, vkThresholdGreater), vkOk);
    EXPECT_EQ(above, (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

TEST_P(ThresholdClamp, NaNLevelTurnsEveryElementIntoItExceptAtIndexZero) {
    // The comparison below is made on bits, so the very NaN passed as level has to appear in the
    // elements, not just some NaN.
    const float nan = std::nanf("7");
    // Eleven elements are more than a multiple of four or eight, so elements left over after whole
    // vectors are covered too.
    const std::vector<float> values{1.0f, -2.0f, 0.0f, 3e30f, -0.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f};
    for (const int32_t mode : {vkThresholdLess, vkThresholdGreater}) {
        std::vector<float> data = values;
        ASSERT_EQ(Row().thresholdInPlace(data.data(), static_cast<int32_t>(data.size()), nan, mode), vkOk);
        // At index 0 no element compares below or above a NaN, so the array stays as it was. The
        // other indices keep an element just where its comparison succeeds, which never happens
        // here.
        for (size_t i = 0; i < data.size(); ++i)
            EXPECT_EQ(Bits(data[i]), Bits(Index() == vkIndexX87 ? values[i] : nan)) << i << " mode " << mode;
    }
}

TEST_P(ThresholdClamp, RefusesModesOtherThanLessAndGreaterAfterPointersAndLength) {
    float data[3] = {-1.0f, 0.0f, 1.0f};
    // The value 1 is refused by this entry, although the same number picks the greater form in the
    // kernels that take a flag. Modes and flags are not interchangeable.
    for (const int32_t mode : {1, 2, 3, 5, -1, 8}) {
        EXPECT_EQ(Row().thresholdInPlace(data, 3, 0.5f, mode), vkErrBadArgument) << mode;
        // The mode is invalid in these two calls as well, so the codes show the order of the
        // checks: pointer, then length, then mode.
        EXPECT_EQ(Row().thresholdInPlace(nullptr, 3, 0.5f, mode), vkErrNullPointer);
        EXPECT_EQ(Row().thresholdInPlace(data, 0, 0.5f, mode), vkErrSize);
    }
    EXPECT_EQ(Row().thresholdBelowInPlace(nullptr, 0, 0.5f), vkErrNullPointer);
    EXPECT_EQ(Row().thresholdBelowInPlace(data, -3, 0.5f), vkErrSize);
    // A clamp to 0.5 would have raised -1, so this shows that the refused calls wrote nothing.
    EXPECT_EQ(data[0], -1.0f);
    EXPECT_EQ(data[2], 1.0f);
}

TEST_P(ThresholdClamp, FloatsToADestinationTakeTheGreaterFormOnlyForOne) {
    std::mt19937 random(33);
    // The flags 2 and -1 have to act like 0 here, while the double and int16 kernels treat them as
    // the greater form.
    for (const int32_t greater : {0, 1, 2, -1}) {
        for (const int32_t len : {1, 3, 8, 13, 40}) {
            const std::vector<float> values = ValuesAround(random, static_cast<size_t>(len), 0.25f);
            Placed<float> src(values.size(), 4);
            src.Fill(values);
            Placed<float> dst(values.size(), 8);
            // The level comes first and the flag last, unlike the in-place entry, which takes the
            // data first and a mode at the end.
            Row().threshold(0.25f, src.data(), dst.data(), len, greater);
            ASSERT_TRUE(dst.GuardsIntact());
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(Bits(dst.Get(i)), Bits(Clamped(Index(), values[i], 0.25f, greater == 1)))
                    << greater;
        }
    }
}

TEST_P(ThresholdClamp, DoublesTakeTheGreaterFormForAnyNonZeroFlag) {
    std::mt19937 random(35);
    for (const int32_t greater : {0, 1, 2, -1}) {
        for (const int32_t len : {1, 2, 3, 5, 8, 9, 31}) {
            for (const size_t offset : {0, 8, 16, 24, 4}) {
                // A negative level makes ordinary zeros lie above it, so they pass through the
                // less form and are clamped by the greater one.
                const std::vector<double> values = ValuesAround(random, static_cast<size_t>(len), -0.5);
                Placed<double> src(values.size(), 16);
                src.Fill(values);
                Placed<double> dst(values.size(), offset);
                Row().thresholdDouble(-0.5, src.data(), dst.data(), len, greater);
                Placed<double> inPlace(values.size(), offset);
                inPlace.Fill(values);
                Row().thresholdDoubleInPlace(-0.5, inPlace.data(), len, greater);
                ASSERT_TRUE(dst.GuardsIntact() && inPlace.GuardsIntact());
                for (size_t i = 0; i < values.size(); ++i) {
                    // The flag is tested against zero, so 2 and -1 expect the greater form, and
                    // both entries must agree on this.
                    const double expected = Clamped(Index(), values[i], -0.5, greater != 0);
                    ASSERT_EQ(Bits(dst.Get(i)), Bits(expected)) << values[i] << " flag " << greater;
                    ASSERT_EQ(Bits(inPlace.Get(i)), Bits(expected)) << values[i] << " flag " << greater;
                }
            }
        }
    }
}

template <class E> std::vector<E> RandomIntegers(std::mt19937& random, size_t count) {
    std::vector<E> values(count);
    // The shift runs from 0 to one less than the width of E, so values of every bit length appear
    // and small levels such as 40 get elements on both sides. An int16 of 16384 shifted by 10
    // becomes 16.
    for (E& x : values)
        x = static_cast<E>(static_cast<E>(random()) >> (random() % (8 * sizeof(E))));
    return values;
}

TEST_P(ThresholdClamp, IntegersCompareExactly) {
    std::mt19937 random(37);
    for (const int32_t len : {1, 3, 7, 8, 9, 16, 17, 33, 200}) {
        for (const size_t offset : {0, 2, 4, 8, 12, 1}) {
            const std::vector<int16_t> shorts = RandomIntegers<int16_t>(random, static_cast<size_t>(len));
            // The extreme levels make one form a no-op and the other a fill. At -32768 the less
            // form keeps every element and the greater form sets them to -32768; at 32767 it is
            // the reverse.
            for (const int16_t level :
                 {int16_t{-32768}, int16_t{-3}, int16_t{0}, int16_t{40}, int16_t{32767}}) {
                for (const int32_t greater : {0, 1, 5}) {
                    Placed<int16_t> dst(shorts.size(), offset);
                    Row().thresholdInt16(level, shorts.data(), dst.data(), len, greater);
                    ASSERT_TRUE(dst.GuardsIntact());
                    for (size_t i = 0; i < shorts.size(); ++i) {
                        const int16_t x = shorts[i];
                        // The greater form caps at the level and the less form raises to it. With
                        // x = -20 and level -3 they give -20 and -3.
                        ASSERT_EQ(dst.Get(i), greater != 0 ? std::min(x, level) : std::max(x, level));
                    }
                }
            }
            const std::vector<int32_t> ints = RandomIntegers<int32_t>(random, static_cast<size_t>(len));
            // INT32_MIN and INT32_MAX catch comparisons made by subtraction, where the difference
            // would overflow.
            for (const int32_t level : {INT32_MIN, -7, 0, 1000, INT32_MAX}) {
                Placed<int32_t> below(ints.size(), offset);
                Placed<int32_t> above(ints.size(), offset);
                // For int32 the direction is part of the entry's name instead of a flag. Below
                // means that elements under the level are raised, so it corresponds to the maximum
                // and above to the minimum.
                Row().thresholdBelowInt32(ints.data(), below.data(), len, level);
                Row().thresholdAboveInt32(ints.data(), above.data(), len, level);
                Placed<int32_t> belowInPlace(ints.size(), offset);
                Placed<int32_t> aboveInPlace(ints.size(), offset);
                // The in-place arrays get their own copies, because each kernel overwrites its
                // input and the expected values need the original integers.
                belowInPlace.Fill(ints);
                aboveInPlace.Fill(ints);
                Row().thresholdBelowInt32InPlace(belowInPlace.data(), len, level);
                Row().thresholdAboveInt32InPlace(aboveInPlace.data(), len, level);
                ASSERT_TRUE(below.GuardsIntact() && above.GuardsIntact() && belowInPlace.GuardsIntact() &&
                            aboveInPlace.GuardsIntact());
                for (size_t i = 0; i < ints.size(); ++i) {
                    ASSERT_EQ(below.Get(i), std::max(ints[i], level));
                    ASSERT_EQ(belowInPlace.Get(i), std::max(ints[i], level));
                    ASSERT_EQ(above.Get(i), std::min(ints[i], level));
                    ASSERT_EQ(aboveInPlace.Get(i), std::min(ints[i], level));
                }
            }
        }
    }
}

VK_EVERY_INDEX(ThresholdClamp);

} // namespace
