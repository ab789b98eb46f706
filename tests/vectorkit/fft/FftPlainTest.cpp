// The real FFT at processor index 0 against the long-double oracle: the transforms at every order that
// fits the unit run (the largest ones: FftLargestTest.cpp) with every scaling flag, in place and out of
// place, with and without a work buffer; then index 0's own pieces on their own.

#include "FftOracle.h"
#include "FftTestSupport.h"

#include "vectorkit/fft/vkFft.h"
#include "vectorkit/fft/vkFftPlain.h"
#include "vectorkit/fft/vkFftTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace fft_oracle;
using namespace fft_test;
using Plain = vk::x87::Traits;

// Keeps the index forced for the length of a test: gtest builds a new fixture object for each one,
// so forced_ is constructed before the body runs and destroyed after it.
class PlainFft : public ::testing::Test {
protected:
    VkForcedCpuIndex forced_{vkIndexX87};
};

// Flag 8 multiplies by nothing in either direction, so a round trip returns N times the signal.
// Under 1, 2 and 4 the factors of the two directions multiply to 1.
constexpr int32_t kFlags[] = {1, 2, 4, 8};

/// The factor a direction multiplies by: the specification's own float.
long double FactorOf(const VkFftSpec* spec, bool forward) {
    // scaleForward and scaleInverse serve as switches here, and the factor itself is spec->scale.
    // Taking the specification's float, not a factor recomputed in long double, keeps the rounding
    // of that factor out of the measured error.
    return (forward ? spec->scaleForward : spec->scaleInverse) != 0 ? spec->scale : 1.0L;
}

/// The packed spectrum of a random signal of N points: real DC and Nyquist values, any pairs.
std::vector<float> RandomSpectrum(int32_t order, uint32_t seed) {
    return RandomSignal(size_t{1} << order, seed);
}

TEST_F(PlainFft, ForwardIsTheDftAtEveryOrderAndFlagInPlaceAndOutOfPlace) {
    // The range crosses order 14, the first that needs a work buffer; up to order 13 the work
    // vector below is empty.
    for (int32_t order = 0; order <= 16; ++order) {
        const std::vector<float> x = RandomSignal(size_t{1} << order, 100 + order);
        // One unscaled reference serves the four flags, since they differ only by a factor that
        // RelativeError applies to it.
        const std::vector<long double> want = PackedSpectrum(x);
        for (const int32_t flag : kFlags) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const Spec spec = Create(order, flag);
            ASSERT_NE(spec, nullptr);
            std::vector<unsigned char> work = WorkBufferFor(spec.get());
            std::vector<float> inPlace = x;
            ASSERT_EQ(vkFftForward(inPlace.data(), spec.get(), DataOrNull(work)), vkOk);
            // The error is divided by the norm of the scaled reference, so one bound holds for
            // every flag. At order 16 it is 20 · 2^-24, about 1.2e-6.
            EXPECT_LE(RelativeError(inPlace.data(), want, FactorOf(spec.get(), true)), Bound(order));

            const std::vector<float> source = x;
            // An element the transform fails to write stays NaN. The in-place result has already
            // been held to the bound, which a NaN cannot meet, so the bit comparison below catches
            // the gap.
            std::vector<float> outOfPlace(x.size(), std::numeric_limits<float>::quiet_NaN());
            // This run gets no work buffer while the in-place run got one, so from order 14 on the
            // bit comparison also shows that the source of the buffer does not affect the result.
            ASSERT_EQ(vkFftForwardKernel<Plain>(source.data(), outOfPlace.data(), spec.get(), nullptr), vkOk);
            EXPECT_TRUE(SameBits(outOfPlace, inPlace));
            EXPECT_TRUE(SameBits(source, x));
        }
    }
}

TEST_F(PlainFft, InverseIsTheUnnormalisedInverseDftAtEveryOrderAndFlagInPlaceAndOutOfPlace) {
    for (int32_t order = 0; order <= 16; ++order) {
        const std::vector<float> spectrum = RandomSpectrum(order, 200 + order);
        // The oracle fills bins N/2 + 1 to N - 1 with conjugates of the lower ones and runs a full
        // complex DFT, so it shares none of the packing shortcuts of the code under test.
        const std::vector<long double> want = InverseOfPacked(spectrum);
        for (const int32_t flag : kFlags) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const Spec spec = Create(order, flag);
            ASSERT_NE(spec, nullptr);
            std::vector<unsigned char> work = WorkBufferFor(spec.get());
            std::vector<float> inPlace = spectrum;
            ASSERT_EQ(vkFftInverse(inPlace.data(), spec.get(), DataOrNull(work)), vkOk);
            EXPECT_LE(RelativeError(inPlace.data(), want, FactorOf(spec.get(), false)), Bound(order));

            const std::vector<float> source = spectrum;
            std::vector<float> outOfPlace(spectrum.size(), std::numeric_limits<float>::quiet_NaN());
            ASSERT_EQ(vkFftInverseKernel<Plain>(source.data(), outOfPlace.data(), spec.get(), nullptr), vkOk);
            EXPECT_TRUE(SameBits(outOfPlace, inPlace));
            EXPECT_TRUE(SameBits(source, spectrum));
        }
    }
}

TEST_F(PlainFft, ForwardThenInverseReturnsTheSignalTimesTheUnscaledFactor) {
    // Orders 13 and 14 lie on either side of the first work buffer. Orders 17, 19 and 20 go beyond
    // the direct comparisons above, which is affordable because the input itself is the reference.
    for (const int32_t order : {0, 1, 5, 6, 7, 11, 12, 13, 14, 17, 19, 20}) {
        const std::vector<float> x = RandomSignal(size_t{1} << order, 300 + order);
        for (const int32_t flag : kFlags) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const Spec spec = Create(order, flag);
            ASSERT_NE(spec, nullptr);
            std::vector<unsigned char> work = WorkBufferFor(spec.get());
            std::vector<float> y = x;
            ASSERT_EQ(vkFftForward(y.data(), spec.get(), DataOrNull(work)), vkOk);
            ASSERT_EQ(vkFftInverse(y.data(), spec.get(), DataOrNull(work)), vkOk);
            // With flag 8 the pair of transforms multiplies by N, for example 32 at order 5. The
            // bound is doubled because the errors of two transforms add up.
            const long double factor = flag == 8 ? std::ldexp(1.0L, order) : 1.0L;
            EXPECT_LE(RelativeError(y.data(), std::vector<long double>(x.begin(), x.end()), factor),
                      2 * Bound(order));
        }
    }
}

TEST_F(PlainFft, ImpulsesGiveTheirExactSpectraAtOrdersTheOracleDoesNotReach) {
    // A unit impulse at t0 has X[k] = e^(-2πi·k·t0/N): each bin exercises a different product of factors.
    for (const int32_t order : {17, 19, 21}) {
        const int64_t n = int64_t{1} << order;
        const Spec spec = Create(order, 8);
        ASSERT_NE(spec, nullptr);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        // At t0 = 1 bin k is the k-th root itself. At N/2 + 3 the factor is (-1)^k ·
        // e^(-2πi·3k/N), so neighbouring bins flip sign. Both positions are odd, which makes the
        // Nyquist value -1.
        for (const int64_t t0 : {int64_t{1}, n / 2 + 3}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " impulse at " << t0);
            std::vector<float> x(static_cast<size_t>(n), 0.0f);
            x[t0] = 1.0f;
            ASSERT_EQ(vkFftForward(x.data(), spec.get(), DataOrNull(work)), vkOk);
            EXPECT_LE(RelativeError(x.data(), ImpulseSpectrum(n, t0)), Bound(order));
            ASSERT_EQ(vkFftInverse(x.data(), spec.get(), DataOrNull(work)), vkOk);
            std::vector<long double> impulse(static_cast<size_t>(n), 0);
            // Flag 8 leaves the inverse unnormalised, so the impulse comes back with height N.
            impulse[t0] = n;
            EXPECT_LE(RelativeError(x.data(), impulse), 2 * Bound(order));
        }
    }
}

TEST_F(PlainFft, SmallOrdersGiveTheirFixedValues) {
    struct Case {
        int32_t order;
        int32_t flag;
        bool forward;
        std::vector<float> in;
        std::vector<float> out;
    };
    // The order 2 row by hand: x = 1, 2, 3, 4 gives X[0] = 10, X[2] = 1 - 2 + 3 - 4 = -2 and X[1]
    // = (1 - 3) + i(4 - 2) = -2 + 2i, packed as 10, -2, -2, 2. Its inverse is 4 times the input.
    // With flag 2 the order 1 inverse halves 8 and -2 to 4 and -1.
    const Case cases[] = {
        {0, 8, true, {2.5f}, {2.5f}},
        {0, 1, true, {2.5f}, {2.5f}},
        {0, 2, false, {-3.0f}, {-3.0f}},
        {1, 8, true, {3.0f, 5.0f}, {8.0f, -2.0f}},
        {1, 8, false, {3.0f, 5.0f}, {8.0f, -2.0f}},
        {1, 2, false, {3.0f, 5.0f}, {4.0f, -1.0f}},
        {2, 8, true, {1.0f, 2.0f, 3.0f, 4.0f}, {10.0f, -2.0f, -2.0f, 2.0f}},
        {2, 8, false, {10.0f, -2.0f, -2.0f, 2.0f}, {4.0f, 8.0f, 12.0f, 16.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "order " << c.order << " flag " << c.flag << " forward " << c.forward);
        const Spec spec = Create(c.order, c.flag);
        std::vector<float> data = c.in;
        ASSERT_EQ(c.forward ? vkFftForward(data.data(), spec.get(), nullptr)
                            : vkFftInverse(data.data(), spec.get(), nullptr),
                  vkOk);
        // Exact equality is fair here: the inputs, sums and factors of these cases are all exactly
        // representable in float.
        EXPECT_EQ(data, c.out);
    }
    // Order 0 copies its word: a NaN keeps its payload.
    const Spec spec = Create(0, 8);
    // The bits are copied in with memcpy because a conversion from the integer would change them.
    // The result is compared as bits too, since a NaN is unequal even to itself.
    float payload;
    const uint32_t bits = 0x7FC12345;
    std::memcpy(&payload, &bits, 4);
    for (const bool forward : {true, false}) {
        float data = payload;
        ASSERT_EQ(forward ? vkFftForward(&data, spec.get(), nullptr)
                          : vkFftInverse(&data, spec.get(), nullptr),
                  vkOk);
        EXPECT_EQ(BitsOf(data), bits);
    }
}

TEST_F(PlainFft, ImpulseAndConstantGiveExactSpectra) {
    for (int32_t order = 1; order <= 16; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const size_t n = size_t{1} << order;
        const Spec spec = Create(order, 8);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        std::vector<float> impulse(n, 0.0f);
        impulse[0] = 1.0f;
        ASSERT_EQ(vkFftForward(impulse.data(), spec.get(), DataOrNull(work)), vkOk);
        std::vector<float> ones(n, 1.0f);
        // An impulse at 0 has X[k] = 1 for every k. In packed form DC and Nyquist are both 1 and
        // each later pair is (1, 0), so just the odd slots from 3 on are cleared; order 2 gives 1,
        // 1, 1, 0.
        for (size_t k = 1; k < n / 2; ++k)
            ones[2 * k + 1] = 0.0f;
        EXPECT_EQ(impulse, ones);
        if (order >= 6) {
            // Slot N/2 + 1 is the imaginary part of bin N/4, slot 33 at order 6. The vector
            // comparison above treats -0 and 0 as equal, so the sign needs its own check.
            EXPECT_TRUE(std::signbit(impulse[n / 2 + 1])) << "bin N/4 is the conjugate: (1, -0)";
        }

        std::vector<float> constant(n, 0.75f);
        ASSERT_EQ(vkFftForward(constant.data(), spec.get(), DataOrNull(work)), vkOk);
        std::vector<float> dc(n, 0.0f);
        // The sum is exact in float: 0.75 times a power of two, at most 49152 at order 16. Every
        // other bin has to cancel to exactly zero, of either sign.
        dc[0] = 0.75f * static_cast<float>(n);
        EXPECT_EQ(constant, dc);
    }
}

TEST_F(PlainFft, ScaledKernelsKeepSumsBeyondTheFloatRangeFinite) {
    for (const bool forward : {true, false}) {
        const VkFftKernelTable& kernels =
            forward ? vkFftForwardKernels<Plain>() : vkFftInverseKernels<Plain>();
        for (int32_t order = 1; order <= 5; ++order) {
            SCOPED_TRACE(testing::Message() << "order " << order << " forward " << forward);
            const size_t n = size_t{1} << order;
            std::vector<float> real(n, 0.0f);
            // Forward: x[0] = x[N/2]; inverse: DC and Nyquist, whose sum leads every even output.
            real[0] = 2e38f;
            real[forward ? n / 2 : 1] = 2e38f;
            // The plain sum 4e38 exceeds the largest float, about 3.4e38, while the scaled 4e35
            // fits. A kernel that rounded the sum to float before multiplying would return
            // infinity. Source and destination are the same array, so this also runs the kernel in
            // place.
            kernels.realScaled[order](real.data(), real.data(), 0.001f);
            EXPECT_FLOAT_EQ(real[0], 4e35f);
            std::vector<float> complex(2 * n, 0.0f);
            complex[0] = 2e38f;
            // Index n is the real part of point n/2, because each point takes two floats. Output 0
            // is the sum of all points in both directions, so one setup serves forward and
            // inverse.
            complex[n] = 2e38f;
            kernels.complexScaled[order](complex.data(), complex.data(), 0.001f);
            EXPECT_FLOAT_EQ(complex[0], 4e35f);
        }
    }
}

TEST_F(PlainFft, FixedKernelsTurnByQuarterTurnsWithoutAProduct) {
    // In these kernels every path from an input to an output meets at most one factor other than a power
    // of i, so an infinite impulse gives infinite or zero parts; a product by the 0 of a quarter turn would
    // give NaN.
    struct Kernel {
        bool complex;
        int32_t order;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const bool forward : {true, false}) {
        const VkFftKernelTable& kernels =
            forward ? vkFftForwardKernels<Plain>() : vkFftInverseKernels<Plain>();
        for (const Kernel k :
             {Kernel{false, 2}, Kernel{false, 3}, Kernel{true, 2}, Kernel{true, 3}, Kernel{true, 4}}) {
            // A complex kernel of order k works on 2 · 2^k floats and a real one on 2^k, so
            // complex order 4 is probed at 32 positions and real order 3 at 8.
            const size_t floats = (k.complex ? size_t{2} : size_t{1}) << k.order;
            for (size_t at = 0; at < floats; ++at) {
                SCOPED_TRACE(testing::Message()
                             << (forward ? "forward " : "inverse ") << (k.complex ? "complex" : "real")
                             << " order " << k.order << ", infinity at " << at);
                // The other inputs are zero, so a NaN in the output comes from the arithmetic on
                // this one infinity. A turn by i has to be done by swapping the parts and changing
                // a sign, since infinity times 0 is NaN.
                std::vector<float> x(floats, 0.0f);
                x[at] = inf;
                (k.complex ? kernels.complex : kernels.real)[k.order](x.data(), x.data());
                for (size_t i = 0; i < floats; ++i)
                    EXPECT_FALSE(std::isnan(x[i])) << i;
            }
        }
    }
}

TEST_F(PlainFft, WorkBufferIsTheCallersWhenGivenAndTheTransformsOwnOtherwise) {
    const int32_t order = 14; // the first order of index 0 that needs a work buffer
    const Spec spec = Create(order, 4);
    std::vector<unsigned char> work = WorkBufferFor(spec.get());
    // The size is written out as a number, so a change in what order 14 asks for shows up here.
    ASSERT_EQ(work.size(), 2048u + 32u);
    const std::vector<float> x = RandomSignal(size_t{1} << order, 400);

    std::vector<float> own = x;
    {
        CountingAllocator counting;
        ASSERT_EQ(vkFftForward(own.data(), spec.get(), nullptr), vkOk);
        // One allocation matched by one release shows that the transform gives its own buffer back
        // before it returns.
        EXPECT_EQ(CountingAllocator::allocations, 1);
        EXPECT_EQ(CountingAllocator::releases, 1);
    }
    // Any 4-byte offset of a buffer of the reported size serves: the transform aligns it.
    std::vector<unsigned char> offsetBuffer(work.size() + 4);
    // The second pointer starts 4 bytes into a vector that is 4 bytes longer, so exactly the
    // reported size remains behind it.
    for (void* buffer : {static_cast<void*>(work.data()), static_cast<void*>(offsetBuffer.data() + 4)}) {
        std::vector<float> given = x;
        CountingAllocator counting;
        ASSERT_EQ(vkFftForward(given.data(), spec.get(), buffer), vkOk);
        ASSERT_EQ(vkFftInverse(given.data(), spec.get(), buffer), vkOk);
        EXPECT_EQ(CountingAllocator::allocations, 0);
        // The spectrum computed with the transform's own buffer is taken back the same way. This
        // has to follow the check for zero allocations, because the inverse without a buffer
        // allocates again.
        std::vector<float> ownRoundTrip = own;
        ASSERT_EQ(vkFftInverse(ownRoundTrip.data(), spec.get(), nullptr), vkOk);
        EXPECT_TRUE(SameBits(given, ownRoundTrip));
    }
    // A transform that cannot get its own buffer changes nothing.
    for (const bool forward : {true, false}) {
        std::vector<float> refused = x;
        CountingAllocator counting;
        // The transform makes a single allocation at this order, as counted above, so refusing the
        // first one is the one failure to cover.
        CountingAllocator::refuseAt = 1;
        EXPECT_EQ(forward ? vkFftForward(refused.data(), spec.get(), nullptr)
                          : vkFftInverse(refused.data(), spec.get(), nullptr),
                  vkErrMemory);
        // Identical bits mean the buffer must be obtained before the first write to the data; a
        // transform that allocated halfway would leave a partly transformed signal.
        EXPECT_TRUE(SameBits(refused, x));
    }
}

TEST_F(PlainFft, OrdersUpToThirteenLeaveTheBufferArgumentAlone) {
    for (int32_t order = 0; order <= 13; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const Spec spec = Create(order, 2);
        std::vector<unsigned char> work = WorkBufferFor(spec.get());
        EXPECT_TRUE(work.empty());
        // A non-null buffer filled with a known pattern: an order that used it as scratch would
        // disturb the pattern, and one that allocated instead would show in the count.
        std::vector<unsigned char> sentinel(64, 0xA5);
        std::vector<float> x = RandomSignal(size_t{1} << order, 500);
        CountingAllocator counting;
        ASSERT_EQ(vkFftForward(x.data(), spec.get(), sentinel.data()), vkOk);
        ASSERT_EQ(vkFftInverse(x.data(), spec.get(), sentinel.data()), vkOk);
        EXPECT_EQ(CountingAllocator::allocations, 0);
        EXPECT_EQ(sentinel, std::vector<unsigned char>(64, 0xA5));
    }
}

// Index 0's pieces on their own.

/// The twiddle records of 2^f points, from the constant sine table or one of order 12.
std::vector<float> RecordsOf(int32_t f) {
    // Static because the VkFftSines below keeps a pointer into it across calls. The vector is
    // never resized, so the pointer stays valid. It holds a quarter period with its end point,
    // 1025 values, and 8 further floats.
    static std::vector<float> sines12((4096 / 4 + 1) + 8);
    static const VkFftSines large = [] {
        vkFftInitSineTable(12, sines12.data());
        return VkFftSines{sines12.data(), 12};
    }();
    // Lengths up to 1024 points read the constant table and longer ones the table of order 12, so
    // f may go up to 12, the largest value these tests pass.
    const VkFftSines sines = f <= 10 ? VkFftSines{vkFftSineTable1024, 10} : large;
    std::vector<float> records(static_cast<size_t>(vkFftTwiddleReserve(f) / 4));
    vkFftInitTwiddlesX87(f, sines, records.data());
    return records;
}

std::vector<int32_t> SwapTableOf(int32_t a) {
    // The reserve is in bytes, hence the division by 4. The two extra entries keep the vector
    // non-empty even where the reserve is 0.
    std::vector<int32_t> table(static_cast<size_t>(vkFftBitReverseReserve(a) / 4) + 2, 0);
    vkFftInitSwapPairTable(a, table.data());
    return table;
}

// Reverses the lowest `bits` bits one at a time, without the swap table, so that the table can be
// checked against it. With 3 bits, 1 becomes 4 and 6 becomes 3; with 0 bits the result is 0.
int64_t Reversed(int64_t i, int32_t bits) {
    int64_t r = 0;
    for (int32_t b = 0; b < bits; ++b)
        r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}

std::vector<float> ComplexSignal(int64_t n, uint32_t seed) {
    return RandomSignal(static_cast<size_t>(2 * n), seed);
}

std::vector<Complex> AsComplex(const std::vector<float>& x) {
    std::vector<Complex> z(x.size() / 2);
    for (size_t i = 0; i < z.size(); ++i)
        z[i] = {x[2 * i], x[2 * i + 1]};
    return z;
}

std::vector<long double> Interleaved(const std::vector<Complex>& z) {
    std::vector<long double> x(2 * z.size());
    for (size_t i = 0; i < z.size(); ++i) {
        x[2 * i] = z[i].real();
        x[2 * i + 1] = z[i].imag();
    }
    return x;
}

std::vector<float> BitReversedCopy(const std::vector<float>& x, int32_t bits) {
    std::vector<float> y(x.size());
    for (int64_t p = 0; p < int64_t{1} << bits; ++p) {
        // Point p is fetched from its reversed position, so four points come out in the order 0,
        // 2, 1, 3. Reversal is its own inverse, so writing each point to its reversed position
        // would give the same array.
        y[2 * p] = x[2 * Reversed(p, bits)];
        y[2 * p + 1] = x[2 * Reversed(p, bits) + 1];
    }
    return y;
}

TEST_F(PlainFft, BitReversalFollowsTheSwapPairTableInPlaceAndByCopy) {
    for (int32_t bits = 0; bits <= 12; ++bits) {
        SCOPED_TRACE(testing::Message() << "points " << (1 << bits));
        const int32_t n = 1 << bits;
        const std::vector<float> x = ComplexSignal(n, 600 + bits);
        const std::vector<int32_t> table = SwapTableOf(bits);
        const std::vector<float> want = BitReversedCopy(x, bits);
        std::vector<float> inPlace = x;
        vkFftBitReverseInPlace<Plain>(inPlace.data(), n, table.data());
        EXPECT_TRUE(SameBits(inPlace, want));
        std::vector<float> copy(x.size(), -1.0f);
        vkFftBitReverseCopy<Plain>(x.data(), copy.data(), n, table.data());
        EXPECT_TRUE(SameBits(copy, want));
        // Reversing twice has to restore the signal, which also shows that the table still works
        // after both earlier uses.
        vkFftBitReverseInPlace<Plain>(inPlace.data(), n, table.data());
        EXPECT_TRUE(SameBits(inPlace, x));
    }
}

TEST_F(PlainFft, RadixFourPassesTransformBitReversedInputForEveryLength) {
    // Both parities of `bits` matter: 16 points are a power of four but 8 are not, so radix-4
    // steps alone cannot cover the odd ones.
    for (int32_t bits = 2; bits <= 12; ++bits) {
        const int32_t n = 1 << bits;
        const std::vector<float> x = ComplexSignal(n, 700 + bits);
        const std::vector<float> records = RecordsOf(bits);
        for (const int sign : {-1, +1}) {
            SCOPED_TRACE(testing::Message() << "points " << n << " sign " << sign);
            // The passes expect bit-reversed input and leave the result in natural order, so it is
            // compared with the DFT of the unpermuted signal.
            std::vector<float> data = BitReversedCopy(x, bits);
            if (sign < 0)
                vkFftForwardRadix4PassesX87(data.data(), n, records.data());
            else
                vkFftInverseRadix4PassesX87(data.data(), n, records.data());
            EXPECT_LE(RelativeError(data.data(), Interleaved(Dft(AsComplex(x), sign))), Bound(bits));
        }
    }
}

TEST_F(PlainFft, CombinePassesMergeTransformedBlocksWhateverTheirRunLength) {
    const VkFftSines sines12 = [] {
        static std::vector<float> table(4096 / 4 + 1 + 8);
        vkFftInitSineTable(12, table.data());
        return VkFftSines{table.data(), 12};
    }();
    const std::vector<float> blockRecords = RecordsOf(10);
    // These lengths give one, two and four blocks of 1024 points.
    for (const int32_t bits : {10, 11, 12}) {
        const int32_t n = 1 << bits;
        std::vector<float> combine(static_cast<size_t>(vkFftCombineReserve(bits) / 4));
        vkFftInitCombineTwiddles(bits, sines12, combine.data());
        const std::vector<float> x = ComplexSignal(n, 800 + bits);
        for (const int sign : {-1, +1}) {
            std::vector<float> blocks = BitReversedCopy(x, bits);
            // After the reversal over the full length, each block holds an evenly spaced subset of
            // the signal, itself in bit-reversed order. At 4096 points block 1 holds points 2, 6,
            // 10 and so on, because 01 reversed is 10. The 1024-point passes therefore yield the
            // partial DFTs that the combine passes merge.
            for (int32_t b = 0; b < n / 1024; ++b) {
                float* block = blocks.data() + 2048 * b;
                if (sign < 0)
                    vkFftForwardRadix4PassesX87(block, 1024, blockRecords.data());
                else
                    vkFftInverseRadix4PassesX87(block, 1024, blockRecords.data());
            }
            std::vector<float> first;
            // The run length may change how the work is grouped but not its result. The result of
            // run 4 is kept in `first` and the later runs have to match it bit for bit.
            for (const int32_t run : {4, 256, 1024}) {
                SCOPED_TRACE(testing::Message() << "points " << n << " sign " << sign << " run " << run);
                std::vector<float> data = blocks;
                if (sign < 0)
                    vkFftForwardCombinePasses(data.data(), n, 1024, combine.data(), run);
                else
                    vkFftInverseCombinePasses(data.data(), n, 1024, combine.data(), run);
                if (n == 1024) {
                    // A single block is already the whole transform, so there is nothing to merge
                    // and the data must stay untouched.
                    EXPECT_TRUE(SameBits(data, blocks));
                }
                EXPECT_LE(RelativeError(data.data(), Interleaved(Dft(AsComplex(x), sign))), Bound(bits));
                if (first.empty())
                    first = data;
                EXPECT_TRUE(SameBits(data, first));
            }
        }
    }
}

TEST_F(PlainFft, SplitPassesOfTheOtherDirectionRecombineForTheOppositeExponent) {
    const int32_t order = 8;
    // The 256 real samples are treated as 128 complex points, even samples as real parts and odd
    // ones as imaginary parts.
    const int32_t n = 1 << (order - 1);
    const Spec spec = Create(order, 8);
    const std::vector<float> x = RandomSignal(size_t{1} << order, 900);
    // Forward pass with direction 0: Z of the positive exponent becomes the packed spectrum of that exponent.
    std::vector<float> data = x;
    const std::vector<long double> z = Interleaved(Dft(AsComplex(x), +1));
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<float>(z[i]);
    // Z[0] holds the sum of the even samples and the sum of the odd ones. DC is their sum and
    // Nyquist their difference, formed here before the split pass handles the other bins. Both are
    // saved first because data[0] is overwritten before data[1] is computed.
    const float d0 = data[0];
    const float d1 = data[1];
    data[0] = d0 + d1;
    data[1] = d0 - d1;
    vkFftForwardSplitPass<Plain>(data.data(), n, 0, spec->forwardSplit);
    EXPECT_LE(RelativeError(data.data(), PackedSpectrum(x, +1)), Bound(order));
    // Inverse pre-pass with direction 1 on that spectrum: 2·Z of the positive exponent, which the forward
    // complex DFT turns back into N·z.
    std::vector<float> packed = data;
    std::vector<float> twiceZ(packed.size());
    // Undoes the step above up to a factor of 2: (d0 + d1) + (d0 - d1) = 2·d0, and the difference
    // gives 2·d1. That matches the 2·Z the split pass writes for the other bins.
    twiceZ[0] = packed[0] + packed[1];
    twiceZ[1] = packed[0] - packed[1];
    vkFftInverseSplitPass<Plain>(packed.data(), twiceZ.data(), n, 1, spec->inverseSplit);
    const std::vector<long double> back = Interleaved(Dft(AsComplex(twiceZ), -1));
    std::vector<float> backFloat(back.begin(), back.end());
    // The factor is 256: the 128-point DFT pair contributes 128 and the doubled Z contributes 2.
    // The result was narrowed to float because RelativeError takes its measured side as floats.
    EXPECT_LE(RelativeError(backFloat.data(), std::vector<long double>(x.begin(), x.end()), 1 << order),
              2 * Bound(order));
}

} // namespace
