// The direct form with float taps on every processor index, against a long-double direct form, and the
// multiplication by a constant that its order 0 runs on.

#include "IirOracle.h"

#include "vectorkit/iir/vkIirOperations.h"
#include "vectorkit/iir/vkIirState.h"

#include <cstring>
#include <limits>

namespace {

using namespace iirtest;

/// A stable direct form of order m: the product of (1 - p z^-1) over poles p of radius 0.3 to 0.6, and a
/// numerator of m + 1 small taps; a0 = 1.
std::vector<double> StableTaps(int32_t m) {
    std::vector<double> a{1.0};
    for (int32_t k = 0; k < m; ++k) {
        // The poles alternate in sign and grow with k: for m = 2 they are 0.3 and -0.4. The radius
        // stays below 0.6 because k / (m + 1) stays below 1.
        const double p = (k % 2 == 0 ? 1 : -1) * (0.3 + 0.3 * k / (m + 1.0));
        // Multiplies the polynomial so far by (1 - p z^-1), which adds one coefficient. For m = 2,
        // {1} becomes {1, -0.3} and then {1, 0.1, -0.12}.
        std::vector<double> next(a.size() + 1, 0.0);
        for (size_t i = 0; i < a.size(); ++i) {
            next[i] += a[i];
            next[i + 1] -= p * a[i];
        }
        a = next;
    }
    // The layout is b0 to bm, then a0 to am. Each value is rounded to float before it is kept as a
    // double, so that the oracle and the float filter use the same taps; otherwise the rounding of
    // the taps would count as filter error.
    std::vector<double> taps;
    for (int32_t k = 0; k <= m; ++k)
        taps.push_back(static_cast<float>(0.5 / (k + 1)));
    for (const double v : a)
        taps.push_back(static_cast<float>(v));
    return taps;
}

std::vector<float> FloatTaps(const std::vector<double>& taps) {
    return std::vector<float>(taps.begin(), taps.end());
}

double Tolerance(int32_t index) {
    return index == vkIndexX87 ? 1e-6 : 4e-6;
}

class DirectFilter : public EveryIndex {};

TEST_P(DirectFilter, MatchesTheDirectFormForEveryOrderPathAndBlock) {
    // Lengths 4m (sample by sample) and 4m + 1 (the block path), odd lengths, and more than one block.
    for (const int32_t m : {1, 2, 3, 4, 5, 6, 9, 13}) {
        const std::vector<double> taps = StableTaps(m);
        for (const int32_t len : {1, 4 * m, 4 * m + 1, 4 * m + 2, 4 * m + 7, 1025, 2100}) {
            StateHolder state;
            ASSERT_EQ(vkIirCreateDirect(state.Out(), FloatTaps(taps).data(), m, nullptr), vkOk);
            // State and oracle live through both calls below, so the second comparison also checks
            // the memory that the first call left behind.
            DirectOracle oracle(taps);
            const std::vector<float> x = Noise(len, m * 100 + len);
            std::vector<float> y(len + 1, 555.0f);
            ASSERT_EQ(vkIirFilter(x.data(), y.data(), len, state.get()), vkOk);
            EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), Tolerance(GetParam())) << m << " " << len;
            EXPECT_EQ(y[len], 555.0f);
            const std::vector<float> more = Noise(len, m * 100 + len + 1);
            ASSERT_EQ(vkIirFilter(more.data(), y.data(), len, state.get()), vkOk);
            EXPECT_LE(RelativeError(y.data(), oracle.Run(more)), Tolerance(GetParam()))
                << m << " " << len << " again";
            EXPECT_EQ(state.get()->f.delayLine[m], 0.0f) << "the element after the delay line stays 0";
        }
    }
}

TEST_P(DirectFilter, HighOrdersGoSampleBySample) {
    const int32_t m = 300;
    std::vector<double> taps(2 * (m + 1), 0.0);
    // This gives y[n] = 0.5 x[n] + 0.25 x[n - 300] + 0.5 y[n - 300], with a0 at index 301 and a300
    // at 601. The 1500 samples go through the 300-sample feedback several times and are more than
    // 4m, so a short call is not what leads to single steps here.
    taps[0] = 0.5;
    taps[m] = 0.25;
    taps[m + 1] = 1.0;
    taps[m + 1 + m] = -0.5;
    StateHolder state;
    ASSERT_EQ(vkIirCreateDirect(state.Out(), FloatTaps(taps).data(), m, nullptr), vkOk);
    const std::vector<float> x = Noise(1500, 9);
    std::vector<float> y(1500);
    ASSERT_EQ(vkIirFilter(x.data(), y.data(), 1500, state.get()), vkOk);
    DirectOracle oracle(taps);
    EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), Tolerance(GetParam()));
}

TEST_P(DirectFilter, CallsOfAnyLengthInPlaceOrMisalignedContinueOneSignal) {
    const std::vector<double> taps = StableTaps(5);
    const std::vector<float> x = Noise(1100, 31);
    StateHolder whole;
    ASSERT_EQ(vkIirCreateDirect(whole.Out(), FloatTaps(taps).data(), 5, nullptr), vkOk);
    std::vector<float> expected(1100);
    ASSERT_EQ(vkIirFilter(x.data(), expected.data(), 1100, whole.get()), vkOk);
    // Offsets in bytes: 0 and 4 keep the floats aligned to their size, 1 and 7 do not. The 16
    // spare bytes leave room for the shift.
    for (const size_t offset : {0u, 4u, 1u, 7u}) {
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect(state.Out(), FloatTaps(taps).data(), 5, nullptr), vkOk);
        std::vector<unsigned char> bytes(1100 * 4 + 16);
        std::memcpy(bytes.data() + offset, x.data(), 1100 * 4);
        auto* data = reinterpret_cast<float*>(bytes.data() + offset);
        int32_t at = 0;
        // The pieces add up to 1100. For order 5, 20 is 4m and 21 is 4m + 1, so neighbouring calls
        // fall on either side of the switch to the block path and one path has to go on from the
        // memory of the other.
        for (const int32_t len : {20, 21, 1, 1024, 34}) {
            ASSERT_EQ(vkIirFilter(data + at, data + at, len, state.get()), vkOk);
            at += len;
        }
        for (int32_t i = 0; i < 1100; ++i) {
            float y;
            // Copied out as bytes, because at offsets 1 and 7 the sample is not aligned for a
            // float load.
            std::memcpy(&y, bytes.data() + offset + 4 * i, 4);
            ASSERT_NEAR(y, expected[i], 4e-6f) << offset << " at " << i;
        }
    }
}

TEST_P(DirectFilter, OrderZeroIsAGain) {
    const std::vector<float> x = Noise(2100, 2, 10.0f);
    for (const float b0 : {0.75f, 1.0f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const float taps[2] = {b0, 1.0f};
        StateHolder state;
        ASSERT_EQ(vkIirCreateDirect(state.Out(), taps, 0, nullptr), vkOk);
        // Filled with 3 so that samples left unwritten for a zero gain would show.
        std::vector<float> y(2100, 3.0f);
        ASSERT_EQ(vkIirFilter(x.data(), y.data(), 2100, state.get()), vkOk);
        for (size_t i = 0; i < x.size(); ++i) {
            const float expected = x[i] * b0;
            // NaN needs its own case because it compares unequal to itself. For a zero gain the
            // sign matters: -2 * 0 is -0, which is accepted at vkIndexX87 only. The comparison b0
            // == 0 takes in -0 as well.
            if (std::isnan(b0))
                ASSERT_TRUE(std::isnan(y[i])) << i;
            else if (b0 == 0.0f)
                // The vector indices clear (+0); index 0 multiplies.
                ASSERT_TRUE(y[i] == 0.0f && (GetParam() == vkIndexX87 || !std::signbit(y[i])))
                    << b0 << " at " << i;
            else
                ASSERT_EQ(y[i], expected) << b0 << " at " << i;
        }
    }
}

TEST_P(DirectFilter, UnitNumeratorPassesTheSignalAndKeepsTheMemoryClear) {
    // Here b = {1, 0, 0, 0} and a = {1, 0, 0, 0}, so y = x without rounding and the comparison can
    // be exact.
    const float taps[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    StateHolder state;
    ASSERT_EQ(vkIirCreateDirect(state.Out(), taps, 3, nullptr), vkOk);
    const std::vector<float> x = Noise(1500, 6, 100.0f);
    std::vector<float> y(1500);
    ASSERT_EQ(vkIirFilter(x.data(), y.data(), 1500, state.get()), vkOk);
    EXPECT_EQ(y, x);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(state.get()->f.delayLine[i], 0.0f);
}

TEST_P(DirectFilter, NewTapsKeepTheMemoryAndAZeroA0IsRefusedBeforeAnyChange) {
    const std::vector<double> taps = StableTaps(2);
    StateHolder state;
    ASSERT_EQ(vkIirCreateDirect(state.Out(), FloatTaps(taps).data(), 2, nullptr), vkOk);
    const std::vector<float> x = Noise(400, 12);
    std::vector<float> y(400);
    ASSERT_EQ(vkIirFilter(x.data(), y.data(), 200, state.get()), vkOk);
    std::vector<float> bad = FloatTaps(taps);
    // Order 2 lays the taps out as b0 b1 b2 a0 a1 a2, so index 3 is a0.
    bad[3] = 0.0f;
    bad[0] = 99.0f;
    EXPECT_EQ(vkIirSetTaps(bad.data(), state.get()), vkErrDivByZero);
    EXPECT_EQ(vkIirSetTaps(FloatTaps(taps).data(), state.get()), vkOk);
    ASSERT_EQ(vkIirFilter(x.data() + 200, y.data() + 200, 200, state.get()), vkOk);
    // The oracle runs over the 400 samples without a break: the two calls that set taps in between
    // must leave the delay line as the first 200 samples made it.
    DirectOracle oracle(taps);
    EXPECT_LE(RelativeError(y.data(), oracle.Run(x)), Tolerance(GetParam()));
}

IIR_ON_EVERY_INDEX(DirectFilter);

TEST(DirectFilterGroups, IndicesOfAGroupAgreeBitForBitAndTheGroupsDiffer) {
    for (const int32_t m : {3, 7}) {
        const std::vector<float> taps = FloatTaps(StableTaps(m));
        const std::vector<float> x = Noise(2500, 40 + m);
        std::vector<std::vector<float>> results;
        for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
            // Forced before the state is created and still in force for the filter call, so that
            // both run under the same index.
            VkForcedCpuIndex forced(index);
            StateHolder state;
            ASSERT_EQ(vkIirCreateDirect(state.Out(), taps.data(), m, nullptr), vkOk);
            std::vector<float> y(2500);
            ASSERT_EQ(vkIirFilter(x.data(), y.data(), 2500, state.get()), vkOk);
            results.push_back(y);
        }
        // Indices with the same number must agree: 0 stands alone, 1 and 2 form a group, 3 to 5
        // another. Only supported indices have results, so the pairs compared depend on the
        // processor.
        const int32_t group[vkIndexCount] = {0, 1, 1, 3, 3, 3};
        for (size_t i = 0; i < results.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                if (group[i] == group[j])
                    EXPECT_EQ(results[i], results[j]) << m << ": index " << i << " and " << j;
                else
                    EXPECT_NE(results[i], results[j]) << m << ": index " << i << " and " << j;
            }
    }
}

class MulConstantGain : public EveryIndex {};

TEST_P(MulConstantGain, MultipliesEveryLengthAndAlignmentAndHandsOneAndZeroOn) {
    const std::vector<float> x = Noise(140008, 1, 50.0f);
    for (const int32_t len : {1, 3, 10, 11, 12, 31, 1000, 140000}) {
        // Offsets count floats here, not bytes. The 140008 input samples cover the longest length
        // from offset 3, and the 8 spare outputs leave room for the offset and the guard value.
        for (const size_t offset : {0u, 1u, 3u}) {
            std::vector<float> y(len + 8, 7.0f);
            ASSERT_EQ(vkMulConstant(x.data() + offset, -1.25f, y.data() + offset, len), vkOk);
            for (int32_t i = 0; i < len; ++i)
                ASSERT_EQ(y[offset + i], x[offset + i] * -1.25f) << len << " " << offset << " at " << i;
            EXPECT_EQ(y[offset + len], 7.0f);
        }
    }
    // 1 copies bit for bit, 0 and -0 write +0, NaN multiplies.
    float src[12], dst[12];
    for (int i = 0; i < 12; ++i)
        src[i] = i % 3 == 0 ? std::numeric_limits<float>::signaling_NaN() : -static_cast<float>(i);
    // Bytes are compared because NaN is unequal to itself. A multiplication would also turn the
    // signalling NaNs quiet, so equal bytes show a copy.
    ASSERT_EQ(vkMulConstant(src, 1.0f, dst, 12), vkOk);
    EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);
    for (const float zero : {0.0f, -0.0f}) {
        // NaN times either zero is NaN, and -1 * 0 is -0, so a result of nothing but +0 cannot
        // come from multiplying.
        ASSERT_EQ(vkMulConstant(src, zero, dst, 12), vkOk);
        for (const float v : dst)
            EXPECT_TRUE(v == 0.0f && !std::signbit(v));
    }
    ASSERT_EQ(vkMulConstant(src + 1, std::numeric_limits<float>::quiet_NaN(), dst, 11), vkOk);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(std::isnan(dst[i]));
    // In place.
    std::vector<float> data = Noise(37, 4);
    const std::vector<float> before = data;
    ASSERT_EQ(vkMulConstant(data.data(), 3.0f, data.data(), 37), vkOk);
    for (int i = 0; i < 37; ++i)
        EXPECT_EQ(data[i], before[i] * 3.0f);
    // Length 0 together with a null source reports the pointer: null is checked before the length.
    EXPECT_EQ(vkMulConstant(nullptr, 2.0f, dst, 0), vkErrNullPointer);
    EXPECT_EQ(vkMulConstant(src, 2.0f, nullptr, 3), vkErrNullPointer);
    EXPECT_EQ(vkMulConstant(src, 2.0f, dst, 0), vkErrSize);
}

IIR_ON_EVERY_INDEX(MulConstantGain);

} // namespace
