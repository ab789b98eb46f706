// The real FFT at the vector indices through the entry points: every order the unit run can check against
// the long-double oracle with every scaling flag, the larger orders of every method by their impulse
// responses and round trips, the caller's work buffer against the transform's own, and the index groups
// that give the same bits.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace fft_oracle;
using namespace fft_test;

// Flag 2 scales the inverse by 1/N and flag 8 scales neither direction, as the fixed values
// further down show; with flag 4 a round trip returns the input.
constexpr int32_t kFlags[] = {1, 2, 4, 8};

// Expected results are the unscaled oracle values times this factor. It is read from the
// specification, so the test needs no table of what each flag does, but a wrong scale stored there
// would not show here.
long double FactorOf(const VkFftSpec* spec, bool forward) {
    return (forward ? spec->scaleForward : spec->scaleInverse) != 0 ? spec->scale : 1.0L;
}

// The transforms are called through the public entry points, so the fixture has to force the index
// under test instead of picking a table row.
class VectorFft : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
        // The index is forced after the skip, so one that this processor cannot run is never
        // forced. The object lives as long as the fixture and so covers the whole test body.
        forced_ = std::make_unique<VkForcedCpuIndex>(GetParam());
    }
    std::unique_ptr<VkForcedCpuIndex> forced_;
};

/// The input of an order and its oracle results, computed once for all indices.
struct Reference {
    // The same random numbers serve twice: as a time signal for spectrum and as a packed spectrum
    // for signal. N real numbers in packed form describe a real signal, so no second input is
    // needed.
    std::vector<float> x;
    std::vector<long double> spectrum;
    std::vector<long double> signal;
};

const Reference& ReferenceOf(int32_t order) {
    // The long-double results depend on the order alone, so later flags and indices reuse them.
    // Inserting into a std::map does not move its elements, so references handed out earlier stay
    // valid.
    static std::map<int32_t, Reference> references;
    // try_emplace leaves an existing entry as it is, and added is true only for the first request
    // of an order, when the entry is still empty and must be filled.
    auto [at, added] = references.try_emplace(order);
    if (added) {
        at->second.x = RandomSignal(size_t{1} << order, 900 + order);
        at->second.spectrum = PackedSpectrum(at->second.x);
        at->second.signal = InverseOfPacked(at->second.x);
    }
    return at->second;
}

TEST_P(VectorFft, ForwardAndInverseAreTheDftAtEveryOrderAndFlag) {
    for (int32_t order = 0; order <= 16; ++order) {
        const Reference& reference = ReferenceOf(order);
        const std::vector<float>& x = reference.x;
        const std::vector<long double>& spectrum = reference.spectrum;
        const std::vector<long double>& signal = reference.signal;
        for (const int32_t flag : kFlags) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const Spec spec = Create(order, flag);
            ASSERT_NE(spec, nullptr);
            // The buffer may come out empty, and DataOrNull then stands in for work.data() in the
            // calls below.
            std::vector<unsigned char> work = WorkBufferFor(spec.get());
            // The transforms overwrite their input, so each call gets a fresh copy of x.
            std::vector<float> y = x;
            ASSERT_EQ(vkFftForward(y.data(), spec.get(), DataOrNull(work)), vkOk);
            EXPECT_LE(RelativeError(y.data(), spectrum, FactorOf(spec.get(), true)), Bound(order));
            std::vector<float> own = x;
            ASSERT_EQ(vkFftForward(own.data(), spec.get(), nullptr), vkOk);
            // Where the buffer comes from must not change a single bit, so the two runs are
            // compared exactly and not within the bound.
            EXPECT_TRUE(SameBits(own, y)) << "the transform's own work buffer";
            std::vector<float> z = x;
            ASSERT_EQ(vkFftInverse(z.data(), spec.get(), DataOrNull(work)), vkOk);
            EXPECT_LE(RelativeError(z.data(), signal, FactorOf(spec.get(), false)), Bound(order));
        }
    }
}

TEST_P(VectorFft, ImpulsesGiveTheirExactSpectraAndReturnThroughEveryMethod) {
    const VkFftPlan& plan = vkFftPlans[GetParam()];
    // The two-step order, the first large order and the first tiled ones, as real orders.
    for (const int32_t order : {plan.completeLimit + 2, plan.firstLargeOrder + 1, plan.tiledOrder + 1}) {
        // A real transform of order n runs on a complex one of order n - 1, which is why the
        // plan's limits, given as complex orders, are raised by one here.
        const int64_t n = int64_t{1} << order;
        // Flag 2 leaves the forward result unscaled, so it can be compared directly with the
        // impulse's spectrum, and the inverse brings back a height of one.
        const Spec spec = Create(order, 2);
        ASSERT_NE(spec, nullptr);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        // The first impulse lies near the start and the second in the upper half, at 515 for n =
        // 1024. Each bin of such a spectrum has modulus one, so an error in any bin counts.
        for (const int64_t t0 : {int64_t{1}, n / 2 + 3}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " impulse at " << t0);
            std::vector<float> x(static_cast<size_t>(n), 0.0f);
            x[t0] = 1.0f;
            ASSERT_EQ(vkFftForward(x.data(), spec.get(), DataOrNull(work)), vkOk);
            EXPECT_LE(RelativeError(x.data(), ImpulseSpectrum(n, t0)), Bound(order));
            ASSERT_EQ(vkFftInverse(x.data(), spec.get(), DataOrNull(work)), vkOk);
            std::vector<long double> impulse(static_cast<size_t>(n), 0);
            impulse[t0] = 1;
            // The inverse starts from the computed spectrum, so the errors of both transforms add
            // up and the bound is doubled.
            EXPECT_LE(RelativeError(x.data(), impulse), 2 * Bound(order));
        }
    }
}

TEST_P(VectorFft, RandomSignalsReturnScaledBothWaysAndUnscaledAtTheLargeOrders) {
    const VkFftPlan& plan = vkFftPlans[GetParam()];
    for (const int32_t order : {plan.firstLargeOrder + 1, plan.tiledOrder + 1}) {
        // The input itself is the reference for the round trip, so these large orders need no
        // long-double transform.
        const std::vector<float> x = RandomSignal(size_t{1} << order, 950 + order);
        for (const int32_t flag : {4, 8}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const Spec spec = Create(order, flag);
            ASSERT_NE(spec, nullptr);
            std::vector<unsigned char> work = WorkBufferFor(spec.get());
            std::vector<float> y = x;
            ASSERT_EQ(vkFftForward(y.data(), spec.get(), DataOrNull(work)), vkOk);
            ASSERT_EQ(vkFftInverse(y.data(), spec.get(), DataOrNull(work)), vkOk);
            // With flag 8 neither direction divides, so the round trip returns N times the input:
            // 1024 times at order 10. Flag 4 returns it at its own height.
            const long double factor = flag == 8 ? std::ldexp(1.0L, order) : 1.0L;
            EXPECT_LE(RelativeError(y.data(), std::vector<long double>(x.begin(), x.end()), factor),
                      2 * Bound(order));
        }
    }
}

TEST_P(VectorFft, SmallOrdersGiveTheirFixedValues) {
    struct Case {
        int32_t order;
        int32_t flag;
        bool forward;
        std::vector<float> in;
        std::vector<float> out;
    };
    // At order 1 the inverse of 3, 5 is (3 + 5) / 2 = 4 and (3 - 5) / 2 = -1. At order 2 the
    // packed output of 1, 2, 3, 4 is the sum 10, the alternating sum -2, then bin 1 as (1 - 3) +
    // i(4 - 2) = -2 + 2i.
    const Case cases[] = {
        {0, 1, true, {2.5f}, {2.5f}},
        {1, 2, false, {3.0f, 5.0f}, {4.0f, -1.0f}},
        {2, 8, true, {1.0f, 2.0f, 3.0f, 4.0f}, {10.0f, -2.0f, -2.0f, 2.0f}},
        {2, 8, false, {10.0f, -2.0f, -2.0f, 2.0f}, {4.0f, 8.0f, 12.0f, 16.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
        const Spec spec = Create(c.order, c.flag);
        std::vector<float> data = c.in;
        ASSERT_EQ(c.forward ? vkFftForward(data.data(), spec.get(), nullptr)
                            : vkFftInverse(data.data(), spec.get(), nullptr),
                  vkOk);
        // The inputs and results are small multiples of one half, which float holds exactly, so no
        // tolerance is needed.
        EXPECT_EQ(data, c.out);
    }
    // Every order from 5: a constant gives N times it at DC and zeros elsewhere; bin N/4 of an impulse is
    // the conjugate (1, -0).
    for (int32_t order = 5; order <= 12; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const size_t n = size_t{1} << order;
        const Spec spec = Create(order, 8);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        std::vector<float> constant(n, 0.75f);
        ASSERT_EQ(vkFftForward(constant.data(), spec.get(), DataOrNull(work)), vkOk);
        std::vector<float> dc(n, 0.0f);
        dc[0] = 0.75f * static_cast<float>(n);
        // The vectors are compared by value, so a bin that comes out as -0 still counts as zero.
        EXPECT_EQ(constant, dc);
        std::vector<float> impulse(n, 0.0f);
        impulse[0] = 1.0f;
        ASSERT_EQ(vkFftForward(impulse.data(), spec.get(), DataOrNull(work)), vkOk);
        // Bin k is stored at 2k and 2k + 1, so bin N/4 starts at n / 2: for n = 32, bin 8 is at 16
        // and 17.
        EXPECT_EQ(impulse[n / 2], 1.0f);
        // An ordinary comparison takes -0 and +0 as equal, so the sign bit is read instead.
        EXPECT_TRUE(std::signbit(impulse[n / 2 + 1]));
    }
}

TEST_P(VectorFft, GivenWorkBuffersAreUsedAndNothingIsAllocated) {
    const VkFftPlan& plan = vkFftPlans[GetParam()];
    for (const int32_t order : {7, plan.completeLimit + 2, plan.firstLargeOrder + 1}) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const Spec spec = Create(order, 4);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        ASSERT_FALSE(work.empty());
        std::vector<float> x = RandomSignal(size_t{1} << order, 980 + order);
        // The counter comes after the specification, the work buffer and the signal, so that only
        // what the transforms request is counted.
        CountingAllocator counting;
        // The pointer is moved four bytes from the start of the buffer, so the transforms cannot
        // rely on the alignment of what the caller passes.
        ASSERT_EQ(vkFftForward(x.data(), spec.get(), work.data() + 4), vkOk);
        ASSERT_EQ(vkFftInverse(x.data(), spec.get(), work.data() + 4), vkOk);
        EXPECT_EQ(CountingAllocator::allocations, 0);
        // A transform that cannot get its own buffer changes nothing.
        const std::vector<float> before = x;
        for (const bool forward : {true, false}) {
            // Count and refusal are set again for each direction, so the inverse is refused at its
            // first request just as the forward is.
            CountingAllocator::allocations = 0;
            CountingAllocator::refuseAt = 1;
            EXPECT_EQ(forward ? vkFftForward(x.data(), spec.get(), nullptr)
                              : vkFftInverse(x.data(), spec.get(), nullptr),
                      vkErrMemory);
            // x holds the result of the round trip above. The comparison by bits shows that the
            // refusal came before the first write to the caller's data.
            EXPECT_TRUE(SameBits(x, before));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VectorIndices, VectorFft, ::testing::Range(1, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

/// The forward and inverse results of one index at one order, or empty when it does not run here.
std::vector<float> RoundOf(int32_t index, int32_t order, bool forward, const std::vector<float>& x) {
    if (index > vkSupportedCpuIndex())
        return {};
    // The index stays forced until the function returns, so the specification is created and used
    // under the same one.
    VkForcedCpuIndex forced(index);
    const Spec spec = Create(order, 8);
    std::vector<unsigned char> work = WorkBufferFor(spec.get());
    std::vector<float> y = x;
    // An EXPECT is used because the function returns a value; GoogleTest's ASSERT macros work only
    // in functions that return void.
    EXPECT_EQ(forward ? vkFftForward(y.data(), spec.get(), DataOrNull(work))
                      : vkFftInverse(y.data(), spec.get(), DataOrNull(work)),
              vkOk);
    return y;
}

TEST(VectorFftGroups, IndicesOfOneGroupGiveTheSameBits) {
    // Groups {2, 3} and {4, 5}; index 1 rounds odd complex orders its own way.
    for (const int32_t order : {4, 5, 6, 7, 8, 11, 12, 13, 17, 18, 19}) {
        const std::vector<float> x = RandomSignal(size_t{1} << order, 990 + order);
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(testing::Message() << "order " << order << (forward ? " forward" : " inverse"));
            // first + 1 is the other member of each group, so the check relies on the two indices
            // of a group being neighbours.
            for (const int32_t first : {vkIndexSse3, vkIndexSse41}) {
                const std::vector<float> a = RoundOf(first, order, forward, x);
                const std::vector<float> b = RoundOf(first + 1, order, forward, x);
                // If the higher index runs here, so does the lower, because support is a single
                // upper limit. Testing b alone therefore covers both.
                if (!b.empty()) {
                    EXPECT_TRUE(SameBits(a, b)) << "indices " << first << " and " << first + 1;
                }
            }
        }
    }
}

} // namespace
