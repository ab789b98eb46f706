// The vector sine-cosine and its twin on every processor index, against sinl and cosl of an exact
// argument reduction (TrigOracle.h).

#include "MathHookRecorder.h"
#include "MathTestSupport.h"
#include "TrigOracle.h"

#include "vectorkit/vmath/vkSinCos.h"

#include <algorithm>
#include <random>

namespace {

using namespace vmathtest;

using SinCosOp = VkStatus (*)(const float*, float*, float*, int32_t) noexcept;

struct SinCosOutcome {
    std::vector<float> sine;
    std::vector<float> cosine;
    VkStatus status;
};

// Both destinations are separate from the source and exactly as long, so callers can reuse x for
// another run and compare outcomes element by element.
SinCosOutcome RunSinCos(SinCosOp op, const std::vector<float>& x) {
    SinCosOutcome out{std::vector<float>(x.size()), std::vector<float>(x.size()), vkOk};
    out.status = op(x.data(), out.sine.data(), out.cosine.data(), static_cast<int32_t>(x.size()));
    return out;
}

/// The patterns, so that NaNs compare too.
std::vector<uint32_t> BitsOf(const std::vector<float>& x) {
    std::vector<uint32_t> bits(x.size());
    std::transform(x.begin(), x.end(), bits.begin(), Bits);
    return bits;
}

/// Inputs the vector indices compute in their blocks: |x| <= 10000, with small magnitudes and the floats
/// nearest multiples of pi/2, where the remainder is smallest.
std::vector<float> InRange(uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-10000.0f, 10000.0f);
    std::vector<float> x;
    for (int i = 0; i < 6000; ++i)
        x.push_back(uniform(random));
    // The factor runs from 2^-13 down to 2^-72, which takes a uniform value of up to 10000 to at
    // most about 1.2 and mostly far below.
    for (int i = 0; i < 1000; ++i)
        x.push_back(uniform(random) * std::ldexp(1.0f, -(i % 60) - 13));
    // The step of 7 is odd, so k passes through all four quadrants. The largest product is about
    // 3000 * 1.5708 = 4712, well inside the range of the blocks. The neighbour towards zero is
    // added for each, giving a second small remainder.
    for (int k = -3000; k <= 3000; k += 7) {
        const auto near = static_cast<float>(k * 1.57079632679489661923L);
        x.push_back(near);
        x.push_back(std::nextafter(near, 0.0f));
    }
    x.push_back(10000.0f);
    return x;
}

/// Inputs beyond 10000, up to the largest float, which every index takes through the core.
std::vector<float> Beyond(uint32_t seed) {
    std::mt19937 random(seed);
    // Positive floats sort like their bit patterns, so an integer range selects a float range:
    // 0x461C4000 is 10000.0f, 0x461C4001 the next float, and 0x7F7FFFFF the largest finite one.
    // The sign bit is added afterwards, to every second value.
    std::uniform_int_distribution<uint32_t> pattern(0x461C4001, 0x7F7FFFFF);
    std::vector<float> x = {1.0e6f,     0x1p100f, 3.0e38f, 131072.0f,
                            131071.99f, 0x1p23f,  0x1p30f, 3.4028235e38f};
    for (int i = 0; i < 3000; ++i)
        x.push_back(FromBits(pattern(random) | (i % 2 == 0 ? 0x80000000u : 0u)));
    return x;
}

/// Inputs with their exact sines and cosines, worked out once for all indices.
struct Reference {
    std::vector<float> x;
    std::vector<SinCosExact> exact;
};
Reference MakeReference(std::vector<float> x) {
    Reference r{std::move(x), {}};
    // The loop reads r.x because the parameter x has already been moved from. It also keeps
    // exact[i] paired with x[i], which WorstUlps and the length test index together.
    for (const float v : r.x)
        r.exact.push_back(SinCosExactly(v));
    return r;
}
const Reference& InRangeReference() {
    // The local static is built on the first call and shared from then on by the tests of all
    // indices. A test that wants to change inputs has to copy them first, as the length test does.
    static const Reference reference = MakeReference(InRange(1));
    return reference;
}
const Reference& BeyondReference() {
    static const Reference reference = MakeReference(Beyond(2));
    return reference;
}

/// The worst error of either output in units in the last place.
double WorstUlps(const Reference& reference, const SinCosOutcome& out) {
    double worst = 0;
    for (size_t i = 0; i < reference.x.size(); ++i) {
        const SinCosExact& exact = reference.exact[i];
        worst = std::max({worst, Ulps(out.sine[i], exact.sine), Ulps(out.cosine[i], exact.cosine)});
    }
    return worst;
}

class SinCos : public EveryIndex {
protected:
    // Members are initialised after the EveryIndex base, so the row is looked up once that base is
    // constructed. The pointers then stay fixed for the whole test; code that forces another index
    // has to look up the row again.
    SinCosOp exact_ = vkRowOf(vkSinCosDispatchTable).sinCos;
    SinCosOp fast_ = vkRowOf(vkSinCosDispatchTable).sinCosFast;
};

TEST_P(SinCos, StaysWithinOneUnitInTheLastPlace) {
    // The vector indices' blocks reduce and evaluate in double (about 0.56 units); the core, which index
    // 0 runs everywhere, rounds a nearly correct double once.
    const Reference& in = InRangeReference();
    // A correctly rounded float is at most 0.5 units off. The extra 0.0001 covers the small error
    // of the double before its single rounding, while 0.6 leaves a margin over the 0.56 of the
    // blocks.
    EXPECT_LT(WorstUlps(in, RunSinCos(exact_, in.x)), Plain() ? 0.5001 : 0.6);
    const Reference& beyond = BeyondReference();
    EXPECT_LT(WorstUlps(beyond, RunSinCos(exact_, beyond.x)), 0.5001);
    // The fast twin has to meet the tight bound here too, since inputs beyond 10000 go through the
    // core in both operations.
    EXPECT_LT(WorstUlps(beyond, RunSinCos(fast_, beyond.x)), 0.5001);
}

TEST_P(SinCos, FastTwinStaysWithinItsAbsoluteBound) {
    const Reference& reference = InRangeReference();
    const SinCosOutcome out = RunSinCos(fast_, reference.x);
    // At the plain index the twin must match the accurate operation bit for bit, so the looser
    // bound below applies only to the other indices.
    if (Plain()) {
        const SinCosOutcome exact = RunSinCos(exact_, reference.x);
        EXPECT_EQ(BitsOf(out.sine), BitsOf(exact.sine));
        EXPECT_EQ(BitsOf(out.cosine), BitsOf(exact.cosine));
        return;
    }
    long double worst = 0;
    for (size_t i = 0; i < reference.x.size(); ++i) {
        const SinCosExact& exact = reference.exact[i];
        // The error is measured absolutely because units in the last place mean little near a
        // zero. At the float nearest pi/2 the cosine is about -4.4e-8 with a unit of 2^-48, so an
        // error of 1.5e-5 would count as billions of units.
        worst = std::max({worst, fabsl(out.sine[i] - exact.sine), fabsl(out.cosine[i] - exact.cosine)});
    }
    EXPECT_LT(worst, 1.5e-5L);
}

TEST_P(SinCos, NegatedInputsNegateTheSineAndKeepTheCosine) {
    std::vector<float> x = InRange(4);
    const std::vector<float> beyond = Beyond(5);
    x.insert(x.end(), beyond.begin(), beyond.end());
    std::vector<float> negated(x.size());
    std::transform(x.begin(), x.end(), negated.begin(), [](float v) { return -v; });
    for (const SinCosOp op : {exact_, fast_}) {
        const SinCosOutcome a = RunSinCos(op, x);
        const SinCosOutcome b = RunSinCos(op, negated);
        for (size_t i = 0; i < x.size(); ++i) {
            // Comparing patterns makes the symmetry exact: one differing last bit, or a zero with
            // the wrong sign, fails. This holds across blocks, tails and the core, since x mixes
            // both input ranges.
            ASSERT_EQ(Bits(a.sine[i]), Bits(-b.sine[i])) << x[i];
            ASSERT_EQ(Bits(a.cosine[i]), Bits(b.cosine[i])) << x[i];
        }
    }
}

TEST_P(SinCos, GivesTheSpecialResultsAndWarnings) {
    struct Case {
        uint32_t input;
        uint32_t sine;
        uint32_t cosine;
        VkStatus status;
    };
    // An infinity gives the default NaN with a warning, while a NaN input passes through without
    // one, only gaining the quiet bit 0x00400000: 0xFFA00002 becomes 0xFFE00002. The float nearest
    // pi/2 lies slightly above it, hence the small negative cosine.
    const Case cases[] = {
        {0x00000000, 0x00000000, 0x3F800000, vkOk},          // +0
        {0x80000000, 0x80000000, 0x3F800000, vkOk},          // -0 keeps its sign
        {0x00000001, 0x00000001, 0x3F800000, vkOk},          // the smallest denormal
        {0x807FFFFF, 0x807FFFFF, 0x3F800000, vkOk},          // a negative denormal
        {0x7F800000, 0xFFC00000, 0xFFC00000, vkWarnDomain},  // +infinity
        {0xFF800000, 0xFFC00000, 0xFFC00000, vkWarnDomain},  // -infinity
        {0x7FC00001, 0x7FC00001, 0x7FC00001, vkOk},          // a quiet NaN
        {0xFFA00002, 0xFFE00002, 0xFFE00002, vkOk},          // a signalling NaN, made quiet
        {0x3FC90FDB, 0x3F800000, Bits(-4.371139e-8f), vkOk}, // the float nearest pi/2
    };
    for (const SinCosOp op : {exact_, fast_}) {
        for (const Case& c : cases) {
            // Alone (the tail at the vector indices) and inside a block of ordinary elements.
            for (const size_t len : {size_t{1}, size_t{8}, size_t{11}}) {
                std::vector<float> x(len, 0.25f);
                // The special value lands at index 0, 4 or 5. For length 11 it is therefore still
                // in the first block of 8, with a tail of three ordinary elements behind it. The
                // filler 0.25 raises no warning, so the status comes from the special value alone.
                x[len / 2] = FromBits(c.input);
                const SinCosOutcome out = RunSinCos(op, x);
                EXPECT_EQ(out.status, c.status) << std::hex << c.input;
                EXPECT_EQ(Bits(out.sine[len / 2]), c.sine) << std::hex << c.input << " " << len;
                EXPECT_EQ(Bits(out.cosine[len / 2]), c.cosine) << std::hex << c.input << " " << len;
            }
        }
    }
}

TEST_P(SinCos, ABlockWithALargeElementGoesWholeThroughTheCore) {
    // 10000 is the largest magnitude of the blocks. From the next float on the whole block of 8 takes
    // the core, which index 0 runs on every element; the others of the array stay in their blocks.
    std::vector<float> x(19);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 9000.0f + 0.01f * static_cast<float>(3 + i);
    const SinCosOutcome ordinary = RunSinCos(exact_, x);
    const SinCosOutcome plain = [&] {
        // The row is looked up after the index is forced, since the lookup depends on the current
        // index. The lambda ends the lifetime of the forcing object as soon as this one run is
        // done.
        VkForcedCpuIndex forced(vkIndexX87);
        return RunSinCos(vkRowOf(vkSinCosDispatchTable).sinCos, x);
    }();
    // 9000.11 and 9000.15, in the second block, differ between the two methods in the last bit.
    if (!Plain()) {
        // This guards the loop below. If both methods gave equal bits throughout, an element sent
        // down the wrong path would go unnoticed.
        EXPECT_NE(BitsOf(ordinary.sine), BitsOf(plain.sine));
    }
    // Floats between 8192 and 16384 are 2^-10 = 0.0009765625 apart, so the two values are the last
    // one a block accepts and the first one it does not.
    for (const float large : {10000.0f, 10000.0009765625f}) {
        std::vector<float> y = x;
        y[10] = large;
        const SinCosOutcome out = RunSinCos(exact_, y);
        for (size_t i = 0; i < x.size(); ++i) {
            if (i == 10)
                continue;
            // Element 10 belongs to the block of elements 8 to 15, so only those change to the
            // core's results, and only for the larger value. Elements 0 to 7 and the tail from 16
            // to 18 must keep their ordinary bits.
            const bool core = large > 10000.0f && i >= 8 && i < 16;
            EXPECT_EQ(Bits(out.sine[i]), Bits(core ? plain.sine[i] : ordinary.sine[i])) << large << " " << i;
            EXPECT_EQ(Bits(out.cosine[i]), Bits(core ? plain.cosine[i] : ordinary.cosine[i]))
                << large << " " << i;
        }
    }
}

TEST_P(SinCos, EveryLengthOffsetAndInPlaceCallGivesTheSameResults) {
    // The inputs in range with one of every 97 beyond.
    const Reference& in = InRangeReference();
    const Reference& beyond = BeyondReference();
    std::vector<float> x(in.x.begin(), in.x.begin() + 1100);
    std::vector<SinCosExact> exact(in.exact.begin(), in.exact.begin() + 1100);
    // The replacement starts at element 0, so even the run of length 1 has a large argument, and
    // the first block of the longer runs takes the core. The exact values are replaced along with
    // the inputs to keep the pairs matched.
    for (size_t i = 0; i < x.size(); i += 97) {
        x[i] = beyond.x[i];
        exact[i] = beyond.exact[i];
    }
    for (const SinCosOp op : {exact_, fast_}) {
        // Lengths below 8 are all tail, 8 and 16 are whole blocks, and the rest mix both: 1037 is
        // 129 blocks and a tail of 5.
        for (const int32_t len : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 1037}) {
            const std::vector<float> src(x.begin(), x.begin() + len);
            const SinCosOutcome expected = RunSinCos(op, src);
            for (int32_t i = 0; i < len; ++i) {
                if (op == exact_) {
                    ASSERT_LT(Ulps(expected.sine[i], exact[i].sine), 1.0) << src[i];
                } else {
                    ASSERT_LT(fabsl(expected.sine[i] - exact[i].sine), 1.5e-5L) << src[i];
                }
            }
            for (const int offset : {1, 3}) {
                // The three arrays and the gaps before them take 3 * len + 3 * offset elements, at
                // most 3 * len + 9, so cosine[len] is still inside the buffer. No sine or cosine
                // can be -7, which makes an overwritten guard visible.
                std::vector<float> buffer(3 * len + 16, -7.0f);
                float* in = buffer.data() + offset;
                float* sine = in + len + offset;
                float* cosine = sine + len + offset;
                std::copy(src.begin(), src.end(), in);
                ASSERT_EQ(op(in, sine, cosine, len), vkOk);
                EXPECT_TRUE(std::equal(sine, sine + len, expected.sine.begin())) << len;
                EXPECT_TRUE(std::equal(cosine, cosine + len, expected.cosine.begin())) << len;
                EXPECT_EQ(cosine[len], -7.0f) << "wrote past the end";
                // Either destination may be the source.
                ASSERT_EQ(op(in, in, cosine, len), vkOk);
                EXPECT_TRUE(std::equal(in, in + len, expected.sine.begin())) << len;
                // The previous call overwrote the source with sines, so the inputs are put back
                // first.
                std::copy(src.begin(), src.end(), in);
                ASSERT_EQ(op(in, sine, in, len), vkOk);
                EXPECT_TRUE(std::equal(in, in + len, expected.cosine.begin())) << len;
            }
        }
    }
}

TEST_P(SinCos, CallerControlModesChangeNothingAndComeBackExactly) {
    std::vector<float> x = InRange(8);
    x.resize(300);
    x.push_back(FromBits(0x00001234)); // a denormal, read as it is
    x.push_back(2.5e9f);
    const uint32_t savedMxcsr = vkGetMxcsr();
    const uint32_t savedX87 = vkGetX87Control();
    // In MXCSR, 0x6000 selects rounding toward zero, 0x8000 flushes denormal results and 0x40
    // reads denormal inputs as zero. That last bit is set only where the processor has it, because
    // loading an unsupported bit faults.
    const uint32_t mxcsr = vkMxcsrDefault | 0x6000 | 0x8000 | (vkCpuHasDaz() != 0 ? 0x40u : 0u);
    // Clearing 0x0F00 removes the x87 precision and rounding fields. Adding 0x0400 then leaves
    // single precision with rounding down, which would spoil the core's double arithmetic if the
    // operation did not set its own mode.
    const uint32_t x87 = (savedX87 & ~0x0F00u) | 0x0400;
    for (const SinCosOp op : {exact_, fast_}) {
        const SinCosOutcome expected = RunSinCos(op, x);
        std::vector<float> sine(x.size());
        std::vector<float> cosine(x.size());
        vkLoadMxcsr(mxcsr);
        vkLoadX87Control(x87);
        const VkStatus status = op(x.data(), sine.data(), cosine.data(), static_cast<int32_t>(x.size()));
        const uint32_t mxcsrAfter = vkGetMxcsr();
        const uint32_t x87After = vkGetX87Control();
        // Both registers are read and then restored before the expectations, so the test framework
        // and the comparisons do not run under the altered modes.
        vkLoadX87Control(savedX87);
        vkLoadMxcsr(savedMxcsr);
        EXPECT_EQ(status, vkOk);
        // Nothing is masked out, so the sticky exception flags must come back as they were too.
        EXPECT_EQ(mxcsrAfter, mxcsr);
        EXPECT_EQ(x87After, x87);
        EXPECT_EQ(sine, expected.sine);
        EXPECT_EQ(cosine, expected.cosine);
    }
}

VMATH_EVERY_INDEX(SinCos);

TEST(SinCosIndexGroups, VectorIndicesGiveTheSameBitsAndIndexZeroTheCores) {
    std::mt19937 random(9);
    std::uniform_int_distribution<uint32_t> pattern;
    std::vector<float> x(2001);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = i % 5 == 0 ? FromBits(pattern(random)) : FromBits(pattern(random) & 0xC61FFFFF);
    for (const bool fast : {false, true}) {
        std::vector<SinCosOutcome> outcomes;
        for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
            VkForcedCpuIndex forced(index);
            const VkSinCosRow& row = vkRowOf(vkSinCosDispatchTable);
            outcomes.push_back(RunSinCos(fast ? row.sinCosFast : row.sinCos, x));
        }
        // Index 1 is the reference for the vector indices. Index 0 is left out because it runs the
        // core on every element and can differ in the last bit. With only one or two supported
        // indices the loop does not run, so outcomes[1] is not read when it does not exist.
        for (size_t index = 2; index < outcomes.size(); ++index) {
            EXPECT_EQ(BitsOf(outcomes[index].sine), BitsOf(outcomes[1].sine)) << index;
            EXPECT_EQ(BitsOf(outcomes[index].cosine), BitsOf(outcomes[1].cosine)) << index;
        }
    }
}

template <class Row> class SinCosReports : public ::testing::Test {
protected:
    // The record is a global shared by all rows, so calls left by an earlier test would otherwise
    // be counted here.
    void SetUp() override { gRecordedHookCalls.clear(); }
};
TYPED_TEST_SUITE(SinCosReports, HookRecordingRows);

TYPED_TEST(SinCosReports, EveryInfinityIsReportedOnceInIndexOrderWithBothDestinations) {
    using Row = TypeParam;
    const bool plain = Row::kIndex == vkIndexX87;
    const struct {
        SinCosOp op;
        const char* name;
    } ops[] = {{&vkSinCosVariant<Row>, plain ? vkMathEmptyName : vkSinCosName},
               {&vkSinCosFastVariant<Row>, plain ? vkMathEmptyName : vkSinCosFastName}};
    for (const auto& [op, name] : ops) {
        // The source ends at the last infinity. The first case has 9 elements with the infinity in
        // the tail; the second has 21, with one infinity in each of the two blocks and one in the
        // tail.
        for (const std::vector<int32_t>& at : {std::vector<int32_t>{8}, std::vector<int32_t>{2, 12, 20}}) {
            std::vector<float> src(at.back() + 1, 0.75f);
            for (const int32_t i : at)
                src[i] = i % 4 == 0 ? INFINITY : -INFINITY;
            std::vector<float> sine(src.size() + 1, -7.0f);
            std::vector<float> cosine(src.size() + 1, -7.0f);
            gRecordedHookCalls.clear();
            EXPECT_EQ(op(src.data(), sine.data(), cosine.data(), static_cast<int32_t>(src.size())),
                      vkWarnDomain);
            std::vector<RecordedHookCall> expected;
            for (const int32_t i : at)
                expected.push_back(
                    {vkWarnDomain, i, src.data(), src.data(), sine.data(), cosine.data(), name});
            EXPECT_EQ(gRecordedHookCalls, expected);
            EXPECT_LT(fabsl(sine[0] - sinl(0.75L)), 1.5e-5L);
            // The last element is the guard and is left out of the count. A NaN is unequal to -7,
            // so the results for infinities count as written.
            EXPECT_EQ(std::count(sine.begin(), sine.end() - 1, -7.0f), 0) << "a sine was left unwritten";
            EXPECT_EQ(sine.back(), -7.0f);
            EXPECT_EQ(cosine.back(), -7.0f);
        }
    }
}

TYPED_TEST(SinCosReports, ChecksTheLengthFirstThenTheArraysInOrder) {
    using Row = TypeParam;
    for (const SinCosOp op : {&vkSinCosVariant<Row>, &vkSinCosFastVariant<Row>}) {
        float src = 1.0f;
        float sine = 7.0f;
        float cosine = 7.0f;
        // A length of zero is an error rather than an empty success, and it takes precedence over
        // the null pointers passed with it.
        EXPECT_EQ(op(nullptr, nullptr, nullptr, 0), vkErrSize);
        EXPECT_EQ(op(&src, &sine, &cosine, -1), vkErrSize);
        EXPECT_EQ(op(nullptr, &sine, &cosine, 1), vkErrNullPointer);
        EXPECT_EQ(op(&src, nullptr, &cosine, 1), vkErrNullPointer);
        EXPECT_EQ(op(&src, &sine, nullptr, 1), vkErrNullPointer);
        EXPECT_EQ(sine, 7.0f);
        EXPECT_EQ(cosine, 7.0f);
        EXPECT_EQ(op(&src, &sine, &cosine, 1), vkOk);
    }
    // Bad arguments are told through the return value only; none of the calls above may reach the
    // hook.
    EXPECT_TRUE(gRecordedHookCalls.empty());
}

TEST(SinCosEntry, RunsTheVariantOfTheCurrentIndex) {
    // 12345 and 1e30 send the first eight elements through the core at the vector indices, and
    // 0.001 is left for the tail.
    const std::vector<float> x = {0.5f, -2.0f, 12345.0f, 1e30f, 3.0f, -0.0f, 7.5f, 100.0f, 0.001f};
    for (int32_t index = 0; index <= vkSupportedCpuIndex(); ++index) {
        VkForcedCpuIndex forced(index);
        const SinCosOutcome viaEntry = RunSinCos(&vkSinCos, x);
        const SinCosOutcome viaRow = RunSinCos(vkRowOf(vkSinCosDispatchTable).sinCos, x);
        EXPECT_EQ(BitsOf(viaEntry.sine), BitsOf(viaRow.sine));
        EXPECT_EQ(BitsOf(viaEntry.cosine), BitsOf(viaRow.cosine));
    }
}

} // namespace
