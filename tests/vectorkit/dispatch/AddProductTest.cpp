// The multiply-add family on every processor index this machine runs, against a long-double oracle.

#include "vectorkit/VectorKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

/// Index 0 rounds the exact srcdst + src1 × src2 once; the vector indices round the product to float first.
float Oracle(int32_t index, float a, float b, float d) {
    // The product of two 24-bit significands needs at most 48 bits, so it is exact in long double
    // even where that type is no wider than double.
    const long double product = static_cast<long double>(a) * b;
    if (index == vkIndexX87)
        return static_cast<float>(d + product);
    return static_cast<float>(d + static_cast<long double>(static_cast<float>(product)));
}

/// Within half a unit in the last place of the exact value (double intermediates may add 2^-29 of it).
bool RoundedOnce(float result, long double exact) {
    const float magnitude = std::fabs(result);
    // The gap is measured away from zero on the magnitude, so both signs get the same tolerance.
    // At a power of two this is the wider of the two neighbouring gaps.
    const long double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::fabs(static_cast<long double>(result) - exact) <= ulp * (0.5L + 0x1p-28L);
}

class AddProduct : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
    // Constructed with the fixture, before SetUp decides whether to skip, and kept until the
    // fixture is destroyed, so the index stays forced throughout the test body.
    VkForcedCpuIndex forced_{GetParam()};
};

TEST_P(AddProduct, MatchesTheOracleForEveryLengthAndAlignment) {
    const int32_t index = GetParam();
    std::mt19937 random(index + 1);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    // The furthest element touched is the sentinel at 100 + 5 + 4099 = 4204, so 5000 leaves room
    // for every offset.
    std::vector<float> a(5000), b(5000), d(5000);
    for (const int32_t len : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 100, 4099}) {
        for (const int offset : {0, 1, 2, 3, 5}) {
            // The three offsets follow different cycles, so the arrays are rarely aligned alike:
            // offset 0 starts them at elements 1, 0 and 100, and offset 5 at 2, 2 and 105.
            float* src1 = a.data() + (offset + 1) % 4;
            float* src2 = b.data() + offset % 3;
            float* srcdst = d.data() + 100 + offset;
            for (int32_t i = 0; i < len; ++i) {
                src1[i] = value(random);
                src2[i] = value(random);
                srcdst[i] = value(random);
            }
            // Written again for each run, since longer runs and other offsets reuse this memory.
            srcdst[len] = 1234.5f;
            // The destination is also an input, so its old values must be saved before the call
            // overwrites them.
            const std::vector<float> before(srcdst, srcdst + len);
            ASSERT_EQ(vkAddProduct(src1, src2, srcdst, len), vkOk);
            for (int32_t i = 0; i < len; ++i) {
                const float expected = Oracle(index, src1[i], src2[i], before[i]);
                // Index 0 may keep intermediates in double and round twice, so it gets a
                // tolerance. The vector indices have to match the oracle exactly.
                if (index == vkIndexX87) {
                    const long double exact = before[i] + static_cast<long double>(src1[i]) * src2[i];
                    ASSERT_TRUE(RoundedOnce(srcdst[i], exact)) << len << " " << offset << " at " << i;
                } else {
                    ASSERT_EQ(srcdst[i], expected) << len << " " << offset << " at " << i;
                }
            }
            EXPECT_EQ(srcdst[len], 1234.5f) << "wrote past the end";
        }
    }
}

TEST_P(AddProduct, ArraysOffTheFourByteGridGiveTheSameResults) {
    // No alignment is asked of the arrays, not even to their elements: a destination off the grid runs
    // element by element, and nothing may be read or written through a misaligned float.
    const int32_t index = GetParam();
    std::mt19937 random(21);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    for (const int32_t len : {3, 17, 100}) {
        for (const size_t offset : {1, 2, 3}) {
            std::vector<unsigned char> bytes(3 * 4 * static_cast<size_t>(len) + 16);
            unsigned char* src1 = bytes.data() + offset;
            // The extra 1 and 2 bytes give the arrays different remainders modulo 4. From an
            // aligned buffer, offset 1 puts them at 1, 2 and 0, so the sources are off the grid
            // and the destination is on it; offset 2 gives 2, 3 and 1. The 16 spare bytes cover
            // the largest shift, 6.
            unsigned char* src2 = src1 + 4 * static_cast<size_t>(len) + 1;
            unsigned char* srcdst = src2 + 4 * static_cast<size_t>(len) + 2;
            std::vector<float> a(len), b(len), d(len);
            for (int32_t i = 0; i < len; ++i) {
                a[i] = value(random);
                b[i] = value(random);
                d[i] = value(random);
            }
            // Values go in and out by memcpy so that the test itself does not access a misaligned
            // float.
            std::memcpy(src1, a.data(), 4 * a.size());
            std::memcpy(src2, b.data(), 4 * b.size());
            std::memcpy(srcdst, d.data(), 4 * d.size());
            ASSERT_EQ(vkAddProduct(reinterpret_cast<const float*>(src1), reinterpret_cast<const float*>(src2),
                                   reinterpret_cast<float*>(srcdst), len),
                      vkOk);
            std::vector<float> result(len);
            std::memcpy(result.data(), srcdst, 4 * result.size());
            for (int32_t i = 0; i < len; ++i) {
                const long double exact = d[i] + static_cast<long double>(a[i]) * b[i];
                if (index == vkIndexX87)
                    ASSERT_TRUE(RoundedOnce(result[i], exact)) << len << " " << offset << " at " << i;
                else
                    ASSERT_EQ(result[i], Oracle(index, a[i], b[i], d[i]))
                        << len << " " << offset << " at " << i;
            }
        }
    }
}

TEST_P(AddProduct, PlainIndexRoundsOnceAndVectorIndicesRoundTheProductFirst) {
    // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the last term is half a float ulp and is lost when the product is
    // rounded to float on its own.
    std::vector<float> a(40, 1.0f + 0x1p-12f), b(40, 1.0f + 0x1p-12f), d(40, -1.0f);
    ASSERT_EQ(vkAddProduct(a.data(), b.data(), d.data(), 40), vkOk);
    // The rounded product is a tie between 1 + 2^-11 and the next float, and goes to the even one,
    // 1 + 2^-11. Adding -1 leaves 2^-11. Rounded once, the sum keeps the 2^-24 term, as 2^-11 +
    // 2^-24 fits in a float.
    const float expected = GetParam() == vkIndexX87 ? 0x1p-11f + 0x1p-24f : 0x1p-11f;
    for (const float x : d)
        EXPECT_EQ(x, expected);
}

TEST_P(AddProduct, OverlappingDestinationRunsElementByElementInIndexOrder) {
    const int32_t index = GetParam();
    std::vector<float> buffer(260), src2(256);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (float& x : buffer)
        x = value(random);
    for (float& x : src2)
        x = value(random);
    // With shift 1 each product reads the result just stored, and with shift 3 the one stored
    // three steps earlier, so handling several elements at once would read stale values. With
    // shift -1 each source element is read before it is overwritten.
    for (const int shift : {1, -1, 3}) {
        std::vector<float> data = buffer;
        float* src1 = data.data() + 4;
        float* srcdst = src1 + shift;
        std::vector<float> expected = buffer;
        float* e1 = expected.data() + 4;
        // The model updates its own copy in ascending order, so e1[i] may already hold an earlier
        // result, just as the call must see it.
        for (int32_t i = 0; i < 200; ++i)
            e1[shift + i] = Oracle(index, e1[i], src2[i], e1[shift + i]);
        ASSERT_EQ(vkAddProduct(src1, src2.data(), srcdst, 200), vkOk);
        // The whole buffers are compared, so a write outside the 200 destination elements also
        // fails.
        EXPECT_EQ(data, expected) << "shift " << shift;
    }
}

TEST_P(AddProduct, RefusesNullPointersAndShortLengthsWithoutWriting) {
    float a[4] = {1, 2, 3, 4};
    float d[4] = {5, 6, 7, 8};
    // The length is invalid here too, which fixes the order: pointers are checked before the size.
    EXPECT_EQ(vkAddProduct(nullptr, a, d, 0), vkErrNullPointer);
    EXPECT_EQ(vkAddProduct(a, nullptr, d, 4), vkErrNullPointer);
    EXPECT_EQ(vkAddProduct(a, a, nullptr, 4), vkErrNullPointer);
    EXPECT_EQ(vkAddProduct(a, a, d, 0), vkErrSize);
    EXPECT_EQ(vkAddProduct(a, a, d, -4), vkErrSize);
    EXPECT_EQ(d[0], 5.0f);
    EXPECT_EQ(d[3], 8.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryIndex, AddProduct, ::testing::Range(0, vkIndexCount),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // GoogleTest expects the name generator to return a std::string,
                             // hence the explicit conversion.
                             return std::string(vkCpuIndexSuffix(info.param));
                         });

} // namespace
