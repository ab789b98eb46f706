// vkSub and vkMulConstantInPlace on every index: each element one correctly rounded difference or
// product, wherever it falls (scalar path, head, blocks, streaming or prefetching blocks, tail) and however
// the arrays are placed.

#include "vectorkit/convert/vkSubtractScale.h"

#include "KernelTestSupport.h"

#include <random>

namespace {

// The operands are widened before subtracting, so float rounding happens once, in the cast back.
// The order is src2 minus src1, as the kernel defines it: with src1 = 1 and src2 = 3 the result is
// 2.
float Difference(float src2, float src1) {
    return static_cast<float>(static_cast<long double>(src2) - static_cast<long double>(src1));
}

std::vector<float> RandomFloats(size_t count, uint32_t seed) {
    // A fixed seed gives the same vector on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-20, 20);
    std::vector<float> out(count);
    for (float& x : out)
        x = std::ldexp(mantissa(random), exponent(random));
    return out;
}

using Sub = EveryIndexTest;

TEST_P(Sub, EveryElementIsOneRoundedDifference) {
    uint32_t seed = 1;
    // Lengths around the scalar limit and the block size, and on both sides of this index's streaming
    // threshold: more than 5461 blocks of 8 at index 1, more than 10922 at the others.
    const size_t streaming = Index() == vkIndexSse2 ? 43696 : 87384;
    std::vector<size_t> lengths = {1, 2, 3, 9, 10, 11, 12, 18, 19, 27, 100};
    // The two long lengths differ by one block and straddle the threshold. At index 1, 43691
    // elements are 5461 blocks of 8 plus 3 over, and 43699 are 5462 blocks plus 3. Index 0 runs
    // the short lengths alone.
    if (Index() != vkIndexX87)
        lengths.insert(lengths.end(), {streaming - 8 + 3, streaming + 3});
    for (const size_t len : lengths) {
        for (const auto& [o1, o2, od] : {std::tuple{0, 0, 0}, {4, 0, 4}, {0, 8, 12}, {12, 4, 8}, {1, 2, 3}}) {
            // Long arrays run just with the placements {0, 0, 0}, {0, 8, 12} and {1, 2, 3}, which
            // keeps the test time down.
            if (len > 1000 && o1 != 0 && o1 != 1)
                continue;
            PlacedArray<float> src1(len, o1), src2(len, o2), dst(len, od);
            src1.Fill(RandomFloats(len, seed++));
            src2.Fill(RandomFloats(len, seed++));
            ASSERT_EQ(vkSub(src1.data(), src2.data(), dst.data(), static_cast<int32_t>(len)), vkOk);
            for (size_t i = 0; i < len; ++i) {
                // Bit patterns are compared because float equality would accept -0 for +0.
                ASSERT_EQ(BitsOf(dst.Get(i)), BitsOf(Difference(src2.Get(i), src1.Get(i))))
                    << "len " << len << " offsets " << o1 << "/" << o2 << "/" << od << " at " << i;
            }
            ASSERT_TRUE(dst.Intact()) << len;
        }
    }
}

TEST_P(Sub, DestinationMayBeEitherSource) {
    const size_t len = 45;
    const std::vector<float> a = RandomFloats(len, 3), b = RandomFloats(len, 4);
    for (const bool intoFirst : {true, false}) {
        // Both sources are rebuilt in each pass, since the pass before overwrote one of them. The
        // expected values come from a and b, which the kernel does not touch.
        PlacedArray<float> src1(len, 4), src2(len, 8);
        src1.Fill(a);
        src2.Fill(b);
        float* dst = intoFirst ? src1.data() : src2.data();
        ASSERT_EQ(vkSub(src1.data(), src2.data(), dst, static_cast<int32_t>(len)), vkOk);
        const PlacedArray<float>& result = intoFirst ? src1 : src2;
        for (size_t i = 0; i < len; ++i)
            ASSERT_EQ(result.Get(i), Difference(b[i], a[i])) << (intoFirst ? "src1" : "src2") << " at " << i;
    }
}

TEST_P(Sub, SecondOperandMinusFirstAndRefusals) {
    const float one = 1.0f, three = 3.0f;
    float out = 0.0f;
    ASSERT_EQ(vkSub(&one, &three, &out, 1), vkOk);
    EXPECT_EQ(out, 2.0f);
    // The value 7 marks the output, so a refused call that still wrote something would show in the
    // last check.
    out = 7.0f;
    // A null pointer together with length 0 must report the pointer, which fixes the order of the
    // checks: pointers first, then length.
    EXPECT_EQ(vkSub(nullptr, &three, &out, 0), vkErrNullPointer);
    EXPECT_EQ(vkSub(&one, nullptr, &out, 1), vkErrNullPointer);
    EXPECT_EQ(vkSub(&one, &three, nullptr, 1), vkErrNullPointer);
    EXPECT_EQ(vkSub(&one, &three, &out, 0), vkErrSize);
    EXPECT_EQ(out, 7.0f);
}

using MulConstant = EveryIndexTest;

TEST_P(MulConstant, EveryElementIsOneRoundedProduct) {
    uint32_t seed = 100;
    // Lengths around the scalar limit and on both sides of this index's prefetch threshold: more than
    // 131072 elements in blocks at index 1, more than 262144 at the others.
    const size_t prefetch = Index() == vkIndexSse2 ? 131072 : 262144;
    std::vector<size_t> lengths = {1, 2, 9, 10, 11, 12, 19, 20, 45};
    // At index 1 the first long length has exactly 131072 elements in whole blocks, which is not
    // yet above the threshold, and the second has 131080. The 3 extra elements leave a tail in
    // both.
    if (Index() != vkIndexX87)
        lengths.insert(lengths.end(), {prefetch + 3, prefetch + 8 + 3});
    for (const size_t len : lengths) {
        for (const size_t offset : {0, 4, 8, 12, 2}) {
            // The factor 1e30 keeps products finite, as the values stay within 2^20. The factor
            // 2^-140 is itself subnormal and gives products from about 2^-120 down to zero, so a
            // kernel that flushed subnormals would fail the bit comparison.
            for (const float factor : {3.0f, -0.7f, 1e30f, 0x1p-140f}) {
                if (len > 1000 && (factor != -0.7f || offset != 4))
                    continue;
                // The inputs are kept apart because the call overwrites its array and the expected
                // products need the original elements.
                const std::vector<float> values = RandomFloats(len, seed++);
                PlacedArray<float> data(len, offset);
                data.Fill(values);
                ASSERT_EQ(vkMulConstantInPlace(factor, data.data(), static_cast<int32_t>(len)), vkOk);
                for (size_t i = 0; i < len; ++i) {
                    // Two 24-bit significands multiply to at most 48 bits, which long double holds
                    // exactly, so the cast to float is the one rounding.
                    const float expected = static_cast<float>(static_cast<long double>(values[i]) *
                                                              static_cast<long double>(factor));
                    ASSERT_EQ(BitsOf(data.Get(i)), BitsOf(expected))
                        << "len " << len << " offset " << offset << " factor " << factor << " at " << i;
                }
                ASSERT_TRUE(data.Intact()) << len;
            }
        }
    }
}

TEST_P(MulConstant, FactorOneKeepsEveryBitAndFactorZeroWritesPlusZero) {
    // The list mixes NaNs, infinities, subnormals and negative values. 0xFFA00001 is a signalling
    // NaN, which a real multiplication by one would turn quiet, so factor 1 has to leave the data
    // alone.
    const std::vector<uint32_t> patterns = {0x7FC01234u, 0xFFA00001u, 0x80000000u, 0x7F800000u, 0xFF800000u,
                                            0x00000001u, 0x3F800000u, 0xC2280000u, 0x7FC00000u, 0x80000001u,
                                            0x12345678u, 0x9ABCDEF0u, 0x7F7FFFFFu};
    for (const float factor : {1.0f, 0.0f, -0.0f}) {
        PlacedArray<float> data(patterns.size(), 4);
        for (size_t i = 0; i < patterns.size(); ++i)
            data.Set(i, FloatOf(patterns[i]));
        ASSERT_EQ(vkMulConstantInPlace(factor, data.data(), static_cast<int32_t>(patterns.size())), vkOk);
        // For factor 0 a true product would give NaN for infinities and -0 for negative elements.
        // The expected result is +0 everywhere, and -0.0f as factor behaves the same.
        for (size_t i = 0; i < patterns.size(); ++i)
            EXPECT_EQ(BitsOf(data.Get(i)), factor == 1.0f ? patterns[i] : 0u) << factor << " at " << i;
    }
}

TEST_P(MulConstant, RefusedCallsWriteNothing) {
    float data[2] = {3.0f, 4.0f};
    EXPECT_EQ(vkMulConstantInPlace(2.0f, nullptr, 0), vkErrNullPointer);
    // Factor 0 with length 0 is still refused, so the special factor does not bypass the length
    // check.
    EXPECT_EQ(vkMulConstantInPlace(0.0f, data, 0), vkErrSize);
    EXPECT_EQ(vkMulConstantInPlace(2.0f, data, -2), vkErrSize);
    EXPECT_EQ(data[0], 3.0f);
    EXPECT_EQ(data[1], 4.0f);
}

// Range leaves out its end, so the parameters run from 0 to vkIndexCount - 1. The two aliases form
// separate suites and each needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(EveryIndex, MulConstant, ::testing::Range(0, vkIndexCount), IndexName);
INSTANTIATE_TEST_SUITE_P(EveryIndex, Sub, ::testing::Range(0, vkIndexCount), IndexName);

} // namespace
