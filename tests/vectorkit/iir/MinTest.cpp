// The minimum kernels of every index: values against a plain scan, and the lane layout that decides NaN and
// signed-zero results.

#include "IirOracle.h"

#include "vectorkit/iir/vkMin.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Minimum : public EveryIndex {
protected:
    const VkMinimumRow& row() const { return vkRowOf(vkMinimumTable); }

    /// `values` copied to a 64-byte aligned block plus `offset` bytes.
    float MinAt(const std::vector<float>& values, size_t offset) {
        alignas(64) unsigned char block[4200 * 4 + 64];
        std::memcpy(block + offset, values.data(), values.size() * 4);
        float result = -1;
        EXPECT_EQ(row().min(reinterpret_cast<const float*>(block + offset), int32_t(values.size()), &result),
                  vkOk);
        return result;
    }
};

TEST_P(Minimum, FindsTheSmallestElementAtEveryLengthAndAlignment) {
    std::mt19937 random(3);
    for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 33, 64, 100, 4099}) {
        for (const size_t offset : {0u, 4u, 8u, 12u, 16u, 20u, 1u}) {
            std::vector<float> x = Noise(len, len * 7 + offset);
            const int32_t at = static_cast<int32_t>(random() % len);
            x[at] = -5.0f;
            EXPECT_EQ(MinAt(x, offset), -5.0f) << len << " " << offset;
        }
    }
    float m = 0;
    EXPECT_EQ(row().min(nullptr, 3, &m), vkErrNullPointer);
    const float x[3] = {1, 2, 3};
    EXPECT_EQ(row().min(x, 0, &m), vkErrSize);
    EXPECT_EQ(row().min(x, 3, nullptr), vkErrNullPointer);
}

TEST_P(Minimum, NaNAndSignedZerosFollowTheLaneLayout) {
    const bool plain = GetParam() == vkIndexX87;
    for (const size_t offset : {0u, 4u, 8u, 12u, 16u, 1u}) {
        // A NaN last element is the newcomer of the last step: NaN everywhere but the plain scan.
        const float last = MinAt({3, 1, 2, 4, kNaN}, offset);
        EXPECT_EQ(std::isnan(last), !plain) << offset;
        // Two zeros of opposite sign: the second (the newcomer) at the vector indices, the first in the scan.
        EXPECT_EQ(std::signbit(MinAt({0.0f, -0.0f}, offset)), !plain) << offset;
    }
    // The only NaN is element 0 of an aligned group: the other lanes drop it; the scan keeps it.
    const float first = MinAt({kNaN, 4, 3, 2, 5}, 0);
    if (plain)
        EXPECT_TRUE(std::isnan(first));
    else
        EXPECT_EQ(first, 2.0f);
}

TEST_P(Minimum, MinimumWithIndexGivesTheFirstPosition) {
    std::vector<float> x = Noise(3000, 5);
    x[2500] = x[2900] = -7.0f;
    float m = 0;
    int32_t index = -1;
    ASSERT_EQ(row().minIndex(x.data(), 3000, &m, &index), vkOk);
    EXPECT_EQ(m, -7.0f);
    EXPECT_EQ(index, 2500);
    index = -1;
    ASSERT_EQ(row().minIndex(x.data(), 3000, &m, nullptr), vkOk);
    EXPECT_EQ(m, -7.0f);
    EXPECT_EQ(index, -1);
}

TEST_P(Minimum, DoubleAndInt16KernelsAtEveryLengthAndAlignment) {
    if (GetParam() == vkIndexX87) {
        EXPECT_EQ(row().minDouble, nullptr);
        EXPECT_EQ(row().minInt16, nullptr);
        return;
    }
    std::mt19937 random(8);
    for (const int32_t len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 1001}) {
        for (const size_t offset : {0u, 2u, 8u, 1u}) {
            alignas(64) unsigned char block[1001 * 8 + 64];
            std::vector<double> d(len);
            std::vector<int16_t> s(len);
            for (int32_t i = 0; i < len; ++i) {
                d[i] = static_cast<double>(random() % 20000) - 10000.0;
                s[i] = static_cast<int16_t>(random() % 60000 - 30000);
            }
            // The minimum only among the last elements, or -32768.
            d[len - 1] = -20000.0;
            s[len - 1] = static_cast<int16_t>(-32768);
            std::memcpy(block + offset, d.data(), len * 8);
            double dm = 0;
            row().minDouble(reinterpret_cast<const double*>(block + offset), len, &dm);
            EXPECT_EQ(dm, -20000.0) << len << " " << offset;
            std::memcpy(block + offset, s.data(), len * 2);
            int16_t sm = 0;
            row().minInt16(reinterpret_cast<const int16_t*>(block + offset), len, &sm);
            EXPECT_EQ(sm, -32768) << len << " " << offset;
        }
    }
}

IIR_ON_EVERY_INDEX(Minimum);

} // namespace
