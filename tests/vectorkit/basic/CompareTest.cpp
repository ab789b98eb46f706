// Extrema on every processor index: the element-wise maximum and minimum, bit for bit, and the largest
// element, with the NaN and equal-value rules of each index.

#include "BasicTest.h"

#include "vectorkit/basic/vkCompare.h"

#include <algorithm>

namespace {

class Compare : public EveryIndex {};

/// Values with many ties, zeros of both signs and NaNs.
float Tricky(std::mt19937& random) {
    switch (random() % 8) {
    case 0:
        return NAN;
    case 1:
        return -0.0f;
    case 2:
        return 0.0f;
    default:
        // The remainder less 4 runs from -4 to 4, so these are the nine multiples of 0.5 from -2
        // to 2. With so few values, source and destination are often equal.
        return static_cast<float>(static_cast<int>(random() % 9) - 4) * 0.5f;
    }
}

TEST_P(Compare, ElementWiseMaximumAndMinimumKeepTheDestinationForNaNsAndTies) {
    std::mt19937 random(61);
    // The minimum is called straight from the table row of this index, while the maximum below
    // goes through the public function, which follows the forced index.
    const auto minEvery = vkCompareTable[Index()]->minEveryInPlace;
    for (const bool maximum : {true, false}) {
        for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 31, 32, 33, 47, 64, 65, 100, 1003}) {
            for (const size_t dstOffset : {0, 1, 4, 8, 12, 16, 20, 28}) {
                const size_t bytes = 4 * static_cast<size_t>(len);
                // The source offset comes out as 8, 7 or 4: destination offsets 0, 1 and 12 give
                // 8, 7 and 4. Source and destination are thus tested both at equal and at
                // different distances from a 16-byte boundary.
                Placed src(bytes, 8 - dstOffset % 8), dst(bytes, dstOffset);
                for (int32_t i = 0; i < len; ++i) {
                    SetFloatAt(src.data(), i, Tricky(random));
                    SetFloatAt(dst.data(), i, Tricky(random));
                }
                const auto before = dst.Contents();
                const VkStatus status = maximum ? vkMaxEveryInPlace(src.As<float>(), dst.As<float>(), len)
                                                : minEvery(src.As<float>(), dst.As<float>(), len);
                ASSERT_EQ(status, vkOk);
                for (int32_t i = 0; i < len; ++i) {
                    const float s = FloatAt(src.data(), i);
                    const float d = FloatAt(before.data(), i);
                    // Both comparisons are false when either side is a NaN and when the values are
                    // equal, 0.0f and -0.0f included, so in those cases the old destination is
                    // expected.
                    const bool takeSource = maximum ? s > d : s < d;
                    const uint32_t expected = takeSource ? BitsAt(src.data(), i) : BitsAt(before.data(), i);
                    // Bits are compared because a kept NaN equals nothing, and because == could
                    // not tell which of two zeros was taken.
                    ASSERT_EQ(BitsAt(dst.data(), i), expected)
                        << (maximum ? "max " : "min ") << len << " " << dstOffset << " at " << i;
                }
                ASSERT_TRUE(dst.GuardsIntact());
            }
        }
    }
}

TEST_P(Compare, MaxFindsTheLargestElementForEveryLengthAndAlignment) {
    std::mt19937 random(62);
    // The values stay within -100 to 100, so the 250 planted below is the one largest element.
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 12, 15, 16, 17, 19, 20, 23, 31, 33, 36, 64, 100, 3001}) {
        for (const size_t offset : {0, 1, 4, 8, 12, 16, 20, 24, 28}) {
            Placed src(4 * static_cast<size_t>(len), offset);
            std::vector<float> values(len);
            for (float& x : values)
                x = value(random);
            // The largest value at every position in turn, for the short arrays.
            const int32_t at = len <= 36 ? static_cast<int32_t>(random() % len) : len / 3;
            // Up to 36 elements the position is drawn at random for each offset; longer arrays use
            // a third of the length, such as 33 for 100 elements.
            values[at] = 250.0f;
            for (int32_t i = 0; i < len; ++i)
                SetFloatAt(src.data(), i, values[i]);
            float max = 0.0f;
            ASSERT_EQ(vkMax(src.As<float>(), len, &max), vkOk);
            ASSERT_EQ(max, 250.0f) << len << " " << offset << " at " << at;
        }
    }
    // With only negative elements, a running maximum that started at zero instead of at an element
    // would return 0.
    std::vector<float> equal(77, -3.0f);
    float max = 0.0f;
    ASSERT_EQ(vkMax(equal.data(), 77, &max), vkOk);
    EXPECT_EQ(max, -3.0f);
}

TEST_P(Compare, MaxFollowsTheNaNAndTieRulesOfItsIndex) {
    // Index 0 never takes a NaN after the first element and keeps the earlier of equal values; the vector
    // indices replace a NaN by the next value of its lane and take the later of equal values.
    const bool plain = Index() == vkIndexX87;
    struct Case {
        std::vector<float> values;
        uint32_t plainBits;
        uint32_t vectorBits;
    };
    // In the first case nothing compares greater than the leading NaN, so index 0 keeps it, while
    // the vector indices drop it and reach 2. In the second, both rules end at 2. In the third,
    // the zeros are equal, so index 0 keeps the earlier 0.0f and the vector indices take the later
    // -0.0f.
    const Case cases[] = {
        {{NAN, 1.0f, 2.0f}, BitsOf(NAN), BitsOf(2.0f)},
        {{1.0f, NAN, 2.0f}, BitsOf(2.0f), BitsOf(2.0f)},
        {{0.0f, -0.0f}, BitsOf(0.0f), BitsOf(-0.0f)},
    };
    for (const Case& c : cases) {
        for (const size_t offset : {0, 4, 8, 12, 16, 20, 24, 28}) {
            Placed src(4 * c.values.size(), offset);
            // The source is filled byte by byte, which keeps the NaN's bits as they are.
            std::memcpy(src.data(), c.values.data(), src.size());
            float max = 7.0f;
            ASSERT_EQ(vkMax(src.As<float>(), static_cast<int32_t>(c.values.size()), &max), vkOk);
            EXPECT_EQ(BitsOf(max), plain ? c.plainBits : c.vectorBits) << c.values.size() << " " << offset;
        }
    }
}

TEST_P(Compare, DoubleAndInt16MaximaFindTheLargestElement) {
    std::mt19937 random(63);
    // The double and int16 forms are called through the table row of this index.
    const VkCompareRow& row = *vkCompareTable[Index()];
    for (const int32_t len : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 1001}) {
        // Offsets 2 and 12 put the doubles off their 8-byte boundary, while the int16 values stay
        // on whole elements throughout.
        for (const size_t offset : {0, 2, 8, 12}) {
            Placed d(8 * static_cast<size_t>(len), offset), s(2 * static_cast<size_t>(len), offset);
            std::vector<double> doubles(len);
            std::vector<int16_t> shorts(len);
            for (int32_t i = 0; i < len; ++i) {
                doubles[i] = std::uniform_real_distribution<double>(-1e300, 1e300)(random);
                // The cast keeps the low 16 bits, so the values cover the whole int16 range,
                // negative ones included.
                shorts[i] = static_cast<int16_t>(random());
            }
            std::memcpy(d.data(), doubles.data(), 8 * static_cast<size_t>(len));
            std::memcpy(s.data(), shorts.data(), 2 * static_cast<size_t>(len));
            double maxDouble = 0.0;
            int16_t maxShort = 0;
            ASSERT_EQ(row.maxDouble(d.As<double>(), len, &maxDouble), vkOk);
            ASSERT_EQ(row.maxInt16(s.As<int16_t>(), len, &maxShort), vkOk);
            EXPECT_EQ(maxDouble, *std::max_element(doubles.begin(), doubles.end())) << len << " " << offset;
            EXPECT_EQ(maxShort, *std::max_element(shorts.begin(), shorts.end())) << len << " " << offset;
        }
    }
    // Nine elements are one more than a 16-byte vector holds, so a leftover element is involved
    // too. A running maximum starting at 0 would return 0 here.
    const int16_t lowest[9] = {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
    int16_t maxShort = 0;
    ASSERT_EQ(row.maxInt16(lowest, 9, &maxShort), vkOk);
    EXPECT_EQ(maxShort, -32768);
}

TEST_P(Compare, UnreachableFormsCheckTheirArguments) {
    const VkCompareRow& row = *vkCompareTable[Index()];
    float f[2] = {1, 2};
    double d = 1.0;
    int16_t s = 1;
    // Both arguments are bad here, and the null pointer is the one reported: it takes precedence
    // over the length.
    EXPECT_EQ(row.minEveryInPlace(f, nullptr, 0), vkErrNullPointer);
    EXPECT_EQ(row.minEveryInPlace(f, f, 0), vkErrSize);
    EXPECT_EQ(row.maxDouble(&d, 1, nullptr), vkErrNullPointer);
    EXPECT_EQ(row.maxDouble(&d, -1, &d), vkErrSize);
    EXPECT_EQ(row.maxInt16(nullptr, 1, &s), vkErrNullPointer);
    EXPECT_EQ(row.maxInt16(&s, 0, &s), vkErrSize);
    // The calls with a bad length had valid result pointers, and still nothing was written through
    // them.
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(s, 1);
}

TEST_P(Compare, ThresholdRaisesEveryElementBelowTheLevel) {
    std::mt19937 random(64);
    const bool plain = Index() == vkIndexX87;
    for (const int32_t len : {1, 3, 4, 7, 8, 9, 17, 33, 1000}) {
        for (const size_t offset : {0, 1, 4, 8, 12}) {
            Placed data(4 * static_cast<size_t>(len), offset);
            for (int32_t i = 0; i < len; ++i)
                SetFloatAt(data.data(), i, Tricky(random));
            const auto before = data.Contents();
            ASSERT_EQ(vkThresholdBelowInPlace(data.As<float>(), len, 0.0f), vkOk);
            for (int32_t i = 0; i < len; ++i) {
                const float x = FloatAt(before.data(), i);
                // Index 0 replaces what compares below the level; the vector indices keep only what
                // compares above it, so NaNs and -0 become the level there.
                const bool replaced = plain ? x < 0.0f : !(x > 0.0f);
                // At index 0 a NaN and -0.0f keep their bits, since neither compares below 0. A
                // value such as -1.5 becomes 0 and 1.5 stays at every index.
                const uint32_t expected = replaced ? BitsOf(0.0f) : BitsAt(before.data(), i);
                ASSERT_EQ(BitsAt(data.data(), i), expected) << len << " " << offset << " at " << i;
            }
            ASSERT_TRUE(data.GuardsIntact());
        }
    }
    // A negative level: -300 is raised to it and 5 is kept. The element equal to the level gives
    // -200 whether it counts as kept or replaced.
    float levels[3] = {-300.0f, -200.0f, 5.0f};
    ASSERT_EQ(vkThresholdBelowInPlace(levels, 3, -200.0f), vkOk);
    EXPECT_EQ(levels[0], -200.0f);
    EXPECT_EQ(levels[1], -200.0f);
    EXPECT_EQ(levels[2], 5.0f);
    // As with the other forms, the null pointer is reported ahead of the bad length.
    EXPECT_EQ(vkThresholdBelowInPlace(nullptr, 0, 1.0f), vkErrNullPointer);
    EXPECT_EQ(vkThresholdBelowInPlace(levels, 0, 1.0f), vkErrSize);
}

VK_ON_EVERY_INDEX(Compare);

} // namespace
