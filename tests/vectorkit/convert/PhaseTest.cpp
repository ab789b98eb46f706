// The complex phase on every processor index against atan2 in long double.

#include "vectorkit/convert/vkPhase.h"

#include "ThresholdTestSupport.h"

#include <random>

namespace {

// Compares vkPhase, and the split-input kernel behind it, with atan2 evaluated in long double, for
// each processor index the fixture is run on. Random elements go through ExpectPhase, which picks
// the error bound by index, while axes, zeros and special values have stricter expectations of
// their own. Where results must agree in signed zeros or between two code paths, the tests compare
// bit patterns instead of values. Source and destination buffers are placed at different offsets,
// and their guards are checked after the call in the tests that vary length.
class Phase : public OnEveryIndex {};

// Widening the parts is exact and keeps the sign of a zero, which atan2 needs to choose between π
// and -π on the negative real axis.
long double Exact(float re, float im) {
    return std::atan2(static_cast<long double>(im), static_cast<long double>(re));
}

/// Index 0 and the exact path round the exact phase to float (through double: one unit at most); the
/// approximation of indices 1 to 5 lies within 6e-7 radians of it.
void ExpectPhase(int32_t index, float re, float im, float result, const std::string& where) {
    const long double exact = Exact(re, im);
    // The two bounds differ in kind: index 0 is held to units in the last place, the others to an
    // absolute error. Near π a float step is about 2.4e-7, so 6e-7 is some two and a half steps,
    // but for a phase near 0 it spans a great many.
    if (index == vkIndexX87)
        EXPECT_LE(UlpDistance(result, static_cast<float>(exact)), 1)
            << where << " (" << re << ", " << im << ")";
    else
        EXPECT_LE(std::fabs(result - exact), 6e-7L) << where << " (" << re << ", " << im << ")";
}

/// Complex elements with parts of either sign, magnitudes from 2^-60 to 2^60 and some zero parts.
std::vector<VkComplex32> RandomElements(std::mt19937& random, size_t count) {
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::uniform_int_distribution<int> kind(0, 15);
    // One part in sixteen is a zero of random sign. Kind 1 divides the exponent down to -6 to 6,
    // so two such parts are of similar size and give angles well away from the axes.
    const auto part = [&]() {
        const int k = kind(random);
        if (k == 0)
            return random() & 1 ? -0.0f : 0.0f;
        const float x = std::ldexp(mantissa(random), k == 1 ? exponent(random) / 10 : exponent(random));
        return random() & 1 ? -x : x;
    };
    std::vector<VkComplex32> elements(count);
    for (auto& c : elements) {
        c.re = part();
        c.im = part();
    }
    return elements;
}

// dst must hold as many elements as the source. A failed ASSERT only leaves this helper, and the
// caller continues with whatever dst contains.
void RunPhase(const std::vector<VkComplex32>& elements, Placed<float>& dst) {
    Placed<VkComplex32> src(elements.size(), 8);
    src.Fill(elements);
    ASSERT_EQ(vkPhase(src.data(), dst.data(), static_cast<int32_t>(elements.size())), vkOk);
}

TEST_P(Phase, LiesWithinTheBoundOfTheExactPhaseForEveryLengthAndPlace) {
    // Adding the index gives each one its own data, repeatable from run to run.
    std::mt19937 random(7 + Index());
    for (const int32_t len : kLengths) {
        for (const size_t offset : kOffsets) {
            const std::vector<VkComplex32> elements = RandomElements(random, static_cast<size_t>(len));
            // The source offset is four more than the destination's, so the two buffers are never
            // placed alike.
            Placed<VkComplex32> src(static_cast<size_t>(len), offset + 4);
            src.Fill(elements);
            Placed<float> dst(static_cast<size_t>(len), offset);
            ASSERT_EQ(vkPhase(src.data(), dst.data(), len), vkOk);
            ASSERT_TRUE(dst.GuardsIntact()) << len << " at " << offset;
            for (int32_t k = 0; k < len; ++k) {
                const VkComplex32 c = elements[static_cast<size_t>(k)];
                ExpectPhase(Index(), c.re, c.im, dst.Get(static_cast<size_t>(k)), std::to_string(k));
                // Every lane, head and tail computes alike: the element on its own gives the same bits.
                float alone = 0;
                ASSERT_EQ(vkPhase(&c, &alone, 1), vkOk);
                ASSERT_EQ(Bits(alone), Bits(dst.Get(static_cast<size_t>(k)))) << len << " at " << k;
            }
        }
    }
}

TEST_P(Phase, AxesAndZerosGiveExactAngles) {
    // These literals are the floats nearest to π and π/2, so the results can be compared bit for
    // bit.
    const float pi = 3.14159274f;
    const float halfPi = 1.57079637f;
    struct Case {
        float re, im, phase;
    };
    const std::vector<Case> cases{
        {0.0f, 1.0f, halfPi},  {0.0f, -1.0f, -halfPi},  {-1.0f, 0.0f, pi},   {-1.0f, -0.0f, -pi},
        {0.0f, 0.0f, 0.0f},    {0.0f, -0.0f, -0.0f},    {-0.0f, 0.0f, pi},   {-0.0f, -0.0f, -pi},
        {5.0f, 0.0f, 0.0f},    {5.0f, -0.0f, -0.0f},    {-5.0f, 0.0f, pi},   {-5.0f, -0.0f, -pi},
        {-0.0f, 3.0f, halfPi}, {0.0f, -3e20f, -halfPi}, {1e30f, 0.0f, 0.0f}, {-1e-30f, -0.0f, -pi},
    };
    std::vector<VkComplex32> src;
    for (const Case& c : cases)
        src.push_back({c.re, c.im});
    std::vector<float> dst(cases.size());
    ASSERT_EQ(vkPhase(src.data(), dst.data(), static_cast<int32_t>(src.size())), vkOk);
    // Comparing bits separates 0.0 from -0.0, which compare equal as floats: (5, -0) must give -0,
    // not 0.
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(Bits(dst[k]), Bits(cases[k].phase)) << "(" << cases[k].re << ", " << cases[k].im << ")";
}

TEST_P(Phase, SubnormalInfiniteAndHugePartsGetTheExactPhaseAtEveryPosition) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float big = std::numeric_limits<float>::max();
    const std::vector<VkComplex32> specials{
        {tiny, tiny}, {-3e-39f, 1e-39f},    {1.0f, 1e-40f},    {1e-41f, -1.0f},
        {inf, 1.0f},  {-inf, 1.0f},         {2.0f, -inf},      {inf, inf},
        {-inf, -inf}, {0x1p126f, 0x1p125f}, {-0x1p127f, 3.0f}, {big, big / 3},
        {-big, -big}, {0x1p125f, 1.0f},     {3e38f, -2e38f},   {-1e-38f, -1e-39f},
    };
    for (const VkComplex32 special : specials) {
        // The special element at each place of a vector of ordinary ones: head, body lanes and tail.
        for (size_t at = 0; at < 11; ++at) {
            // The ordinary neighbours also show that one special element in a vector does not
            // depend on the rest being special.
            std::vector<VkComplex32> elements(11, VkComplex32{0.5f, -2.0f});
            elements[at] = special;
            Placed<float> dst(11, 4);
            RunPhase(elements, dst);
            const float result = dst.Get(at);
            // atan2 defines the infinite cases: (inf, inf) gives π/4 and (-inf, -inf) gives -3π/4,
            // where a plain quotient would be NaN.
            const float expected = static_cast<float>(Exact(special.re, special.im));
            // One unit is demanded on each index here, also on those that ExpectPhase allows 6e-7,
            // since such elements are expected to take the exact path.
            EXPECT_LE(UlpDistance(result, expected), 1)
                << "(" << special.re << ", " << special.im << ") at " << at << ": " << result;
        }
    }
}

TEST_P(Phase, NaNPartsGiveNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero next to a NaN must not be answered as an axis: (0, -NaN) is NaN, not ±π/2. The sign
    // and payload of the result are left open.
    const std::vector<VkComplex32> elements{{nan, 1.0f}, {1.0f, nan}, {nan, nan}, {-nan, 0.0f}, {0.0f, -nan}};
    std::vector<float> dst(elements.size());
    ASSERT_EQ(vkPhase(elements.data(), dst.data(), static_cast<int32_t>(elements.size())), vkOk);
    for (const float x : dst)
        EXPECT_TRUE(std::isnan(x));
}

TEST_P(Phase, SplitPartsGiveThePhasesOfThePairs) {
    std::mt19937 random(3);
    for (const int32_t len : {1, 3, 4, 9, 13, 100}) {
        const std::vector<VkComplex32> elements = RandomElements(random, static_cast<size_t>(len));
        Placed<float> re(static_cast<size_t>(len), 4);
        Placed<float> im(static_cast<size_t>(len), 8);
        for (int32_t k = 0; k < len; ++k) {
            re.Set(static_cast<size_t>(k), elements[static_cast<size_t>(k)].re);
            im.Set(static_cast<size_t>(k), elements[static_cast<size_t>(k)].im);
        }
        // Both destinations use the same offset, so a difference between them comes from how the
        // inputs are read. The test asks for equal bits only; closeness to the exact phase is
        // covered by the test over lengths and places.
        Placed<float> split(static_cast<size_t>(len), 12);
        Placed<float> pairs(static_cast<size_t>(len), 12);
        vkRowOf(vkPhaseTable).phaseSplit(re.data(), im.data(), split.data(), len);
        RunPhase(elements, pairs);
        EXPECT_TRUE(split.GuardsIntact());
        for (int32_t k = 0; k < len; ++k)
            ASSERT_EQ(Bits(split.Get(static_cast<size_t>(k))), Bits(pairs.Get(static_cast<size_t>(k))))
                << len << " at " << k;
    }
}

TEST_P(Phase, RefusesNullPointersAndShortLengthsWithoutWriting) {
    const VkComplex32 src[2] = {{1.0f, 1.0f}, {2.0f, 2.0f}};
    float dst[2] = {7.0f, 7.0f};
    // With a null pointer and length 0 together, the pointer error wins, which fixes the order of
    // the two checks.
    EXPECT_EQ(vkPhase(nullptr, dst, 0), vkErrNullPointer);
    EXPECT_EQ(vkPhase(src, nullptr, 2), vkErrNullPointer);
    EXPECT_EQ(vkPhase(src, dst, 0), vkErrSize);
    EXPECT_EQ(vkPhase(src, dst, -1), vkErrSize);
    // The sentinel 7 shows that a refused call left the destination alone.
    EXPECT_EQ(dst[0], 7.0f);
    EXPECT_EQ(dst[1], 7.0f);
}

VK_EVERY_INDEX(Phase);

} // namespace
