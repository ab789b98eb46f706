// The vector indices' large-size drivers. First over a traits row of the test's own whose radix-4 passes
// are the long-double DFT and whose plans are small, so that the tiled bit reversal, both out-of-place
// paths, odd outer orders and the recursion into an inner level all run on a few thousand points; then each
// index's own drivers and plans at their first large order, against the oracle.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include "vectorkit/fft/vkFftLarge.h"
#include "vectorkit/fft/vkFftTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace fft_oracle;
using namespace fft_test;

// Runs the large-size decomposition on small inputs and compares it with a long-double DFT.
// SmallSpec has the kit build tables for a shrunken plan, SmallDrivers instantiates VkFftLarge
// with that plan, and the passes it calls on sub-blocks are replaced by OraclePasses, so an error
// in the result points at the driver's own reordering, column passes or scaling. RunBothWays puts
// each driver through both buffer arrangements, and DftOf keeps the reference results. The last
// suite repeats the check with the real rows and plans, where specifications come from Create.
template <int32_t I> struct OracleRow {
    static constexpr int32_t kIndex = I;
    using Scalar = VkF32x1<OracleRow>;
    using Float = VkF32x4<OracleRow>;
    using Float4 = VkF32x4<OracleRow>;
    using Double = VkF64x2<OracleRow>;
    using Double2 = VkF64x2<OracleRow>;
};

// Mirrors the low bits of i and drops any above them: with 3 bits, 1 becomes 4 and 6 becomes 3.
// Applying it twice gives i back, which OraclePasses relies on.
int64_t Reverse(int64_t i, int32_t bits) {
    int64_t r = 0;
    for (int32_t b = 0; b < bits; ++b)
        r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

// Reads 2n floats as n points and widens them, so the reference DFT starts from exactly the values
// the driver gets.
std::vector<Complex> ComplexOf(const float* data, int64_t n) {
    std::vector<Complex> z(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k)
        z[k] = {data[2 * k], data[2 * k + 1]};
    return z;
}

// The inverse of that layout step, kept in long double so that the reference is not rounded to
// float before the comparison.
std::vector<long double> FloatsOf(const std::vector<Complex>& z) {
    std::vector<long double> x(2 * z.size());
    for (size_t k = 0; k < z.size(); ++k) {
        x[2 * k] = z[k].real();
        x[2 * k + 1] = z[k].imag();
    }
    return x;
}

/// The passes' contract: bit-reversed points in, their DFT out in natural order, interleaved or split.
void OraclePasses(float* data, int32_t n, int sign, int32_t interleave) {
    // Finds c with 2^c = n, for example 6 for 64 points. For an n that is no power of two it would
    // stop at the next larger one, and the reversal would index past the data.
    int32_t c = 0;
    while ((1 << c) < n)
        ++c;
    std::vector<Complex> x(static_cast<size_t>(n));
    // Position p of the input holds point Reverse(p), and as the reversal undoes itself, point j
    // lies at position Reverse(j). For n = 8, point 1 is read from floats 8 and 9. The points are
    // gathered in x first because the results overwrite data.
    for (int64_t j = 0; j < n; ++j)
        x[j] = {data[2 * Reverse(j, c)], data[2 * Reverse(j, c) + 1]};
    const std::vector<Complex> y = Dft(x, sign);
    for (int64_t k = 0; k < n; ++k) {
        // The one rounding to float in a pass, so a sub-block adds far less error than a chain of
        // radix-4 stages would.
        const float re = static_cast<float>(y[k].real());
        const float im = static_cast<float>(y[k].imag());
        if (interleave == 1) {
            data[2 * k] = re;
            data[2 * k + 1] = im;
        } else {
            // Split layout: blocks of eight floats with four real parts before four imaginary
            // parts. Result 5 is lane 1 of block 1 and goes to floats 9 and 13; interleaved it
            // would go to 10 and 11.
            data[8 * (k / 4) + k % 4] = re;
            data[8 * (k / 4) + 4 + k % 4] = im;
        }
    }
}

} // namespace

// Gives a row the stages that the driver calls by template. The passes ignore the twiddle and work
// pointers, so the sub-blocks' own twiddle tables are not exercised here. The definitions must
// precede SmallDrivers' use of the rows, because a specialisation has to be declared before
// anything instantiates the template.
#define VK_FFT_ORACLE_PASSES(R)                                                                              \
    template <>                                                                                              \
    void vkFftForwardRadix4Passes<R>(float* data, int32_t n, const float*, void*,                            \
                                     int32_t interleave) noexcept {                                          \
        OraclePasses(data, n, -1, interleave);                                                               \
    }                                                                                                        \
    template <>                                                                                              \
    void vkFftInverseRadix4Passes<R>(float* data, int32_t n, const float*, void*,                            \
                                     int32_t interleave) noexcept {                                          \
        OraclePasses(data, n, +1, interleave);                                                               \
    }                                                                                                        \
    template <> void vkMulConstantInPlaceKernel<R>(float value, float* srcdst, int32_t len) noexcept {       \
        for (int32_t i = 0; i < len; ++i)                                                                    \
            srcdst[i] *= value;                                                                              \
    }                                                                                                        \
    template <> void vkZeroBytesKernel<R>(void* dst, size_t bytes) noexcept {                                \
        std::memset(dst, 0, bytes);                                                                          \
    }                                                                                                        \
    template <> void vkCopyBytesKernel<R>(const void* src, void* dst, size_t bytes) noexcept {               \
        std::memcpy(dst, src, bytes);                                                                        \
    }

// The three rows differ in kIndex alone and share the same 4-wide types, so whatever the driver
// decides by index is tried without needing a wider processor.
VK_FFT_ORACLE_PASSES(OracleRow<1>)
VK_FFT_ORACLE_PASSES(OracleRow<2>)
VK_FFT_ORACLE_PASSES(OracleRow<3>)

namespace {

/// A small plan: tiles from order 13, sub-blocks of at most 64 points, so that orders 12 to 14 recurse
/// once and orders 9 and 14 end their column phase with a radix-2 pass.
constexpr VkFftPlan SmallPlan() {
    // The empty braces zero both order arrays; only the five orders used by the tests receive
    // entries below.
    VkFftPlan plan{VkFftTableFormat::Vector, 4, 6, 8, 13, 6, {}, {}};
    // Each row is a complex order, its outer order and its tile order. Taking the outer order off
    // leaves 6 for orders 8 and 9, the 64-point sub-blocks. Orders 12, 13 and 14 are left with 9,
    // which has a row of its own and is split once more. A new order here needs a row for whatever
    // remains if that exceeds 6.
    const int8_t outer[][3] = {{8, 2, 5}, {9, 3, 6}, {12, 3, 7}, {13, 4, 8}, {14, 5, 9}};
    for (const auto& row : outer) {
        plan.outerOrder[row[0]] = row[1];
        plan.tileOrder[row[0]] = row[2];
    }
    return plan;
}

// Wraps the plan in a type, since the driver takes it as a template argument and reads its numbers
// at compile time.
struct SmallPlanOf {
    static constexpr VkFftPlan kPlan = SmallPlan();
};

/// A specification of complex order m under the small plan, built by the kit's large-order builder.
struct SmallSpec {
    // The spec points into block, so the object must outlive its use, and a copy would still point
    // into the original's memory. Sines of order 15 cover the largest case, m = 14, whose real
    // order is 15.
    SmallSpec(int32_t m, int32_t flag)
        : sines(static_cast<size_t>(vkFftSineReserve(15) / 4)), block((size_t{48} << m) + 4096) {
        vkFftInitSineTable(15, sines.data());
        spec.header.kind = vkKindFftSpec;
        spec.order = m + 1;
        spec.scaleForward = flag == 1;
        spec.scaleInverse = flag == 2;
        // A power of two, 2^-10 for m = 9, so multiplying by it changes the exponent and leaves
        // the significand as it was.
        spec.scale = std::ldexp(1.0f, -(m + 1));
        auto* permutation = reinterpret_cast<int32_t*>(Aligned(block.data()));
        spec.bitReverse = permutation;
        // The tables follow the permutation within the same block, at the distance the kit
        // reserves for it. Changing the start of one moves the other.
        void* tables = reinterpret_cast<unsigned char*>(permutation) + vkFftBitReverseReserve(m);
        vkFftInitLargeTables(SmallPlanOf::kPlan, &spec, m, VkFftSines{sines.data(), 15}, tables, nullptr);
        // Sized after the builder has run, because workBufferSize comes from it. The 32 spare
        // bytes allow for the alignment in Work.
        work.resize(static_cast<size_t>(std::max(spec.workBufferSize, 65536)) + 32);
    }
    static unsigned char* Aligned(unsigned char* p) {
        // The outer remainder turns a distance of 32 into 0: an address 16 past a boundary moves
        // up by 16, and an aligned one stays. At most 31 bytes are skipped.
        return p + (32 - reinterpret_cast<uintptr_t>(p) % 32) % 32;
    }
    void* Work() { return Aligned(work.data()); }

    VkFftSpec spec{};
    std::vector<float> sines;
    std::vector<unsigned char> block;
    std::vector<unsigned char> work;
};

// Gives both directions plain functions of one signature, so that drivers of different rows fit
// into the table as Driver pointers.
template <class R> struct SmallDrivers {
    using Large = VkFftLarge<R, SmallPlanOf>;
    static void Forward(const VkFftSpec* s, const float* src, float* dst, int32_t m, void* work) {
        Large::template Transform<VkFftDirection::Forward>(s, src, dst, m, work);
    }
    static void Inverse(const VkFftSpec* s, const float* src, float* dst, int32_t m, void* work) {
        Large::template Transform<VkFftDirection::Inverse>(s, src, dst, m, work);
    }
};

using Driver = void (*)(const VkFftSpec*, const float*, float*, int32_t, void*);

struct DriverPair {
    int32_t index;
    Driver forward;
    Driver inverse;
};

// Listing a row here is what instantiates its drivers.
// ScalingMultipliesEverySubBlockOnceAfterItsPasses uses the first entry alone.
const DriverPair kSmallDrivers[] = {
    {1, &SmallDrivers<OracleRow<1>>::Forward, &SmallDrivers<OracleRow<1>>::Inverse},
    {2, &SmallDrivers<OracleRow<2>>::Forward, &SmallDrivers<OracleRow<2>>::Inverse},
    {3, &SmallDrivers<OracleRow<3>>::Forward, &SmallDrivers<OracleRow<3>>::Inverse},
};

/// The DFT of the 2^m points of x with the exponent's sign `sign`, computed once for every driver that
/// transforms the same input.
const std::vector<long double>& DftOf(int32_t m, const std::vector<float>& x, int sign) {
    // The key leaves out m because the length of x, 2^(m + 1) floats, already fixes it. References
    // handed out stay valid while later results are added, as a std::map does not move its
    // elements.
    static std::map<std::pair<std::vector<float>, int>, std::vector<long double>> results;
    // try_emplace inserts an empty result if the key is new and reports so in added; the DFT is
    // computed in that case only.
    auto [at, added] = results.try_emplace({x, sign});
    if (added)
        at->second = FloatsOf(Dft(ComplexOf(x.data(), int64_t{1} << m), sign));
    return at->second;
}

/// Runs a driver in place and out of place on `x` and checks the two agree and the source stays.
std::vector<float> RunBothWays(Driver driver, const VkFftSpec* spec, int32_t m, void* work,
                               const std::vector<float>& x) {
    std::vector<float> inPlace = x;
    driver(spec, inPlace.data(), inPlace.data(), m, work);
    const std::vector<float> source = x;
    // The extra leading float shifts the destination by 4 bytes, off any vector boundary, and its
    // -3 must survive, which catches a write just before the output.
    std::vector<float> copied(x.size() + 1, -3.0f);
    driver(spec, source.data(), copied.data() + 1, m, work);
    EXPECT_TRUE(SameBits(source, x)) << "the source is only read";
    EXPECT_TRUE(SameBits(std::vector<float>(copied.begin() + 1, copied.end()), inPlace))
        << "out of place, misaligned, the same bits";
    EXPECT_EQ(copied[0], -3.0f);
    return inPlace;
}

// Orders 8 and 9 go straight to the sub-blocks, 12 adds the recursion, and 13 and 14 add the tiled
// reversal. The seed depends on m alone, so the three drivers transform the same signal and share
// its cached reference.
TEST(FftLargeDriver, EveryPathOfTheDecompositionGivesTheDft) {
    for (const DriverPair& drivers : kSmallDrivers) {
        for (const int32_t m : {8, 9, 12, 13, 14}) {
            SCOPED_TRACE(testing::Message() << "thresholds of index " << drivers.index << ", order " << m);
            SmallSpec small(m, 8);
            const std::vector<float> x = RandomSignal(size_t{2} << m, 500 + m);
            const std::vector<float> forward = RunBothWays(drivers.forward, &small.spec, m, small.Work(), x);
            EXPECT_LE(RelativeError(forward.data(), DftOf(m, x, -1)), Bound(m));
            // The inverse starts from the same x, not from the forward result, so errors of the
            // two directions cannot cancel. Flag 8 leaves it unscaled, as the reference is.
            const std::vector<float> inverse = RunBothWays(drivers.inverse, &small.spec, m, small.Work(), x);
            EXPECT_LE(RelativeError(inverse.data(), DftOf(m, x, +1)), Bound(m));
        }
    }
}

TEST(FftLargeDriver, TiledOrdersReserveTheTwoTilesOfThePermutationWhateverTheirSubBlocks) {
    // The small plan's sub-blocks and column tiles need at most 4 KiB; its tiles of 64 x 64 points 64 KiB.
    EXPECT_LT(SmallSpec(12, 8).spec.workBufferSize, 65536);
    // Two tiles of 64 x 64 points at 8 bytes a point take 2 x 32768 = 65536 bytes. The test reads
    // the size in the specification, because SmallSpec never allocates less than that for its own
    // buffer.
    for (const int32_t m : {13, 14})
        EXPECT_GE(SmallSpec(m, 8).spec.workBufferSize, 65536) << "order " << m;
}

// Order 9 has one level of sub-blocks and order 14 two, where scaling at both levels would
// multiply twice. At order 9 that would give a factor of 2^-20 instead of 2^-10 and fail the
// comparison of bits.
TEST(FftLargeDriver, ScalingMultipliesEverySubBlockOnceAfterItsPasses) {
    const DriverPair& drivers = kSmallDrivers[0];
    for (const int32_t m : {9, 14}) {
        SCOPED_TRACE(testing::Message() << "order " << m);
        const std::vector<float> x = RandomSignal(size_t{2} << m, 600 + m);
        // All three specifications carry the same scale factor and differ in their flags, so any
        // difference in the results comes from the flags.
        SmallSpec plain(m, 8);
        SmallSpec forwardScaled(m, 1);
        SmallSpec inverseScaled(m, 2);
        // The factor is a power of two, so scaling early scales every later rounding alike.
        for (const bool forward : {true, false}) {
            std::vector<float> want = x;
            (forward ? drivers.forward : drivers.inverse)(&plain.spec, want.data(), want.data(), m,
                                                          plain.Work());
            // The expected result is the unscaled transform multiplied once at the end.
            for (float& v : want)
                v *= plain.spec.scale;
            SmallSpec& scaled = forward ? forwardScaled : inverseScaled;
            SmallSpec& other = forward ? inverseScaled : forwardScaled;
            std::vector<float> got = x;
            (forward ? drivers.forward : drivers.inverse)(&scaled.spec, got.data(), got.data(), m,
                                                          scaled.Work());
            EXPECT_TRUE(SameBits(got, want)) << (forward ? "forward" : "inverse");
            // Runs this direction with the flag of the other one set. The result has to match the
            // plain transform bit for bit, though the factor in the specification is not 1.
            std::vector<float> unscaled = x;
            (forward ? drivers.forward : drivers.inverse)(&other.spec, unscaled.data(), unscaled.data(), m,
                                                          other.Work());
            std::vector<float> reference = x;
            (forward ? drivers.forward : drivers.inverse)(&plain.spec, reference.data(), reference.data(), m,
                                                          plain.Work());
            EXPECT_TRUE(SameBits(unscaled, reference)) << "the other direction's flag is not this one's";
        }
    }
}

/// Each index's own drivers on a specification that index builds.
class FftLargeIndex : public ::testing::TestWithParam<int32_t> {
protected:
    // Skipping here keeps the kernels of a higher index from running on a processor that lacks
    // their instructions.
    void SetUp() override {
        if (GetParam() > vkSupportedCpuIndex())
            GTEST_SKIP() << "this processor does not run index " << GetParam();
    }
};

TEST_P(FftLargeIndex, FirstLargeOrderIsTheDftInBothDirections) {
    const int32_t index = GetParam();
    const VkFftLargeRow& row = *vkFftLargeTable[index];
    const int32_t m = vkFftPlans[index].firstLargeOrder;
    // Declared before the inner block so that the specification outlives the forced index.
    // Creation has to see that index for the tables to suit the row taken above.
    Spec spec;
    {
        VkForcedCpuIndex forced(index);
        spec = Create(m + 1, 8);
    }
    // Stops the test before the specification is read for its work size.
    ASSERT_NE(spec, nullptr);
    std::vector<unsigned char> buffer(static_cast<size_t>(spec->workBufferSize) + 32);
    void* work = buffer.data() + (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32;
    const std::vector<float> x = RandomSignal(size_t{2} << m, 700 + m);
    const std::vector<float> forward = RunBothWays(row.forward, spec.get(), m, work, x);
    EXPECT_LE(RelativeError(forward.data(), DftOf(m, x, -1)), Bound(m));
    // A copy, as the inverse runs in place and the forward result was needed unchanged for the
    // comparison above.
    std::vector<float> back = forward;
    row.inverse(spec.get(), back.data(), back.data(), m, work);
    // Neither direction scales, so the round trip returns x times 2^m, the factor passed as the
    // last argument. The bound is doubled because two transforms have added their rounding.
    EXPECT_LE(RelativeError(back.data(), std::vector<long double>(x.begin(), x.end()), std::ldexp(1.0L, m)),
              2 * Bound(m));
}

// Range leaves out its end, so the indices run from 1 to vkIndexCount - 1. The suffix names each
// instance, which needs the suffixes to be distinct.
INSTANTIATE_TEST_SUITE_P(VectorIndices, FftLargeIndex, ::testing::Range(1, vkIndexCount),
                         [](const auto& info) { return std::string(vkCpuIndexSuffix(info.param)); });

} // namespace
