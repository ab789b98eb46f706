/*
 * Checks the smoothing kernel against slow direct sums in long double: OracleTaps rebuilds the
 * taps, At extends the source beyond its ends, and Oracle combines both into a weighted mean, sum
 * or maximum. The tests build a kernel for a width, feed it seeded noise and compare the results
 * through ExpectNear, with the transform path allowed and refused. Others cover state that
 * outlives one call: a spectrum kept between calls, a changed radius, a copy and a failed
 * allocation. A fresh kernel holds the single tap 1, so Build has to come before any smoothing by
 * a width.
 */
#include "../fft/AllocationCounter.h"
#include "dsp/windows/NGaussianKernel.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

/// The kernel's taps from their definition, in long double: centre 1, side k exp(−(2k/w)²), normalised.
std::vector<long double> OracleTaps(double width) {
    // The radius is the width rounded up. Width 2.5 gives n = 3 and seven taps: the raw side
    // weights are 0.527, 0.077 and 0.003, the total is 2.216 and the centre tap becomes 1 / 2.216
    // = 0.451.
    const int n = static_cast<int>(std::ceil(width));
    std::vector<long double> taps(2 * n + 1, 1.0L);
    long double total = 1;
    for (int k = 1; k <= n; ++k) {
        const long double u = 2.0L * k / width;
        taps[n - k] = taps[n + k] = std::exp(-u * u);
        total += 2 * taps[n + k];
    }
    for (long double& t : taps)
        t /= total;
    return taps;
}

/// Source value at padded position j − n, by the extension in use.
float At(const std::vector<float>& src, long j, bool periodic) {
    const long count = static_cast<long>(src.size());
    // The remainder of a negative j is negative or zero in C++, so count is added and the
    // remainder taken again. With 20 samples, j = −46 gives −6, then 14.
    if (periodic)
        return src[((j % count) + count) % count];
    return src[std::clamp(j, 0L, count - 1)];
}

enum class Mode { Mean, Sum, Max };

std::vector<float> Oracle(const std::vector<float>& src, double width, bool periodic, Mode mode) {
    const std::vector<long double> taps = OracleTaps(width);
    const int n = static_cast<int>(taps.size() / 2);
    long double total = 0;
    for (long double t : taps)
        total += t;
    // The raw centre weight was 1, so the normalised centre tap is 1 / total and its inverse
    // restores the scale. Sum and Max use it to undo the normalisation.
    const long double scale = 1 / taps[n]; // the total before normalisation
    std::vector<float> out(src.size());
    for (long i = 0; i < static_cast<long>(src.size()); ++i) {
        long double acc = mode == Mode::Max ? -INFINITY : 0;
        for (int k = -n; k <= n; ++k) {
            const long double v = taps[n + k] * At(src, i + k, periodic);
            acc = mode == Mode::Max ? std::max(acc, v) : acc + v;
        }
        out[i] = static_cast<float>(mode == Mode::Mean ? acc / total : acc * scale);
    }
    return out;
}

std::vector<float> Noise(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = value(random);
    return v;
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance) {
    // A failed ASSERT leaves only this helper, not the calling test. Comparing the sizes first
    // keeps the loop within both vectors.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST(GaussianKernel, TapsAreTheNormalisedGaussianOfTheWidth) {
    NGaussianKernel kernel;
    EXPECT_EQ(kernel.Taps(), std::vector<float>{1.0f});
    kernel.Build(2.5);
    ASSERT_EQ(kernel.Radius(), 3);
    const std::vector<long double> expected = OracleTaps(2.5);
    ASSERT_EQ(kernel.Taps().size(), 7u);
    long double sum = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(kernel.Taps()[i], expected[i], 1e-7L) << i;
        EXPECT_EQ(kernel.Taps()[i], kernel.Taps()[6 - i]);
        sum += kernel.Taps()[i];
    }
    EXPECT_NEAR(sum, 1.0L, 1e-6L);
    EXPECT_NEAR(kernel.Total(), 1 / expected[3], 1e-6);
    kernel.Build(0.0);
    EXPECT_EQ(kernel.Taps(), std::vector<float>{1.0f});
    // Width 1 gives a radius of 1, so the radius 0 after NaN comes from that Build and is not left
    // over from the one for width 0.
    kernel.Build(1.0);
    kernel.Build(std::nan(""));
    EXPECT_EQ(kernel.Radius(), 0);
    kernel.Build(1e300);
    EXPECT_EQ(kernel.Radius(), NGaussianKernel::kMaxRadius);
}

struct SmoothCase {
    double width;
    int count;
    bool allowFft;
};

TEST(GaussianKernel, ExtendedAndPeriodicSmoothingMatchDirectSums) {
    // Radii on both sides of 30; a block shorter than the radius makes the periodic form wrap repeatedly.
    const SmoothCase cases[] = {
        {4.2, 200, true}, {40.0, 300, true}, {40.0, 300, false}, {45.5, 20, true}, {1.0, 1, true}};
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.count << (c.allowFft ? " fft" : ""));
        NGaussianKernel kernel;
        kernel.Build(c.width);
        const std::vector<float> src = Noise(c.count, 11);
        for (bool periodic : {false, true}) {
            std::vector<float> dst(c.count);
            if (periodic)
                kernel.Apply(dst.data(), src.data(), c.count, c.allowFft);
            else
                kernel.ApplyExtended(dst.data(), src.data(), c.count, c.allowFft);
            ExpectNear(dst, Oracle(src, c.width, periodic, Mode::Mean), 2e-6f);
            std::vector<float> inPlace = src;
            if (periodic)
                kernel.Apply(inPlace.data(), inPlace.data(), c.count, c.allowFft);
            else
                kernel.ApplyExtended(inPlace.data(), inPlace.data(), c.count, c.allowFft);
            // Zero tolerance: working in place has to give exactly the floats of a separate
            // destination, so no source sample may be overwritten while it is still needed.
            ExpectNear(inPlace, dst, 0.0f);
        }
    }
}

TEST(GaussianKernel, RepeatedSmoothingReusesTheCachedSpectrumAndFollowsARadiusChange) {
    NGaussianKernel kernel;
    kernel.Build(35.0);
    const std::vector<float> a = Noise(500, 1);
    std::vector<float> dst(500);
    for (int round = 0; round < 2; ++round) {
        kernel.ApplyExtended(dst.data(), a.data(), 500, true);
        ExpectNear(dst, Oracle(a, 35.0, false, Mode::Mean), 2e-6f);
    }
    // Both radii lead to the same working length: 500 + 2 · 35 = 570 and 500 + 2 · 60 = 620 both
    // round up to 1024. A cached spectrum matched by length alone would still be the one for 35.
    kernel.Build(60.0);
    kernel.ApplyExtended(dst.data(), a.data(), 500, true);
    ExpectNear(dst, Oracle(a, 60.0, false, Mode::Mean), 2e-6f);
}

TEST(GaussianKernel, ACopySmoothsLikeItsSourceWithATransformOfItsOwn) {
    NGaussianKernel kernel;
    kernel.Build(40.0);
    const std::vector<float> a = Noise(256, 2);
    std::vector<float> expected(256), actual(256);
    kernel.Apply(expected.data(), a.data(), 256, true);
    NGaussianKernel copy = kernel;
    kernel = NGaussianKernel(); // the source goes; the copy must not share its transform
    copy.Apply(actual.data(), a.data(), 256, true);
    EXPECT_EQ(actual, expected);
}

TEST(GaussianKernel, ExtendedSmoothingKeepsAConstant) {
    NGaussianKernel kernel;
    // Taps that sum to 1 keep a constant up to the borders only if the positions beyond the ends
    // repeat the end samples; zeros there would pull the borders down.
    for (double width : {3.0, 50.0}) {
        kernel.Build(width);
        std::vector<float> v(100, 0.25f);
        kernel.Smooth(v.data(), v.data(), 100, true);
        for (float x : v)
            ASSERT_NEAR(x, 0.25f, 1e-6f);
    }
}

TEST(GaussianKernel, ATransformThatCannotBeMadeLeavesNoStaleSpectrum) {
    NGaussianKernel kernel;
    kernel.Build(40.0);
    const std::vector<float> a = Noise(100, 4); // working length 256
    std::vector<float> dst(100);
    kernel.ApplyExtended(dst.data(), a.data(), 100, true);
    {
        // The counter lives only in this block, so it is gone before the next call, which needs
        // the length 256 again after the failed move to 512.
        ffttest::AllocationCounter refuse(true);
        std::vector<float> b = Noise(300, 5); // working length 512: a new transform
        EXPECT_THROW(kernel.ApplyExtended(b.data(), b.data(), 300, true), NException);
    }
    kernel.ApplyExtended(dst.data(), a.data(), 100, true);
    ExpectNear(dst, Oracle(a, 40.0, false, Mode::Mean), 2e-6f);
}

TEST(GaussianKernel, ApplyTimesTotalIsTheWeightedSum) {
    NGaussianKernel kernel;
    for (double width : {2.5, 40.0}) {
        SCOPED_TRACE(width);
        kernel.Build(width);
        const std::vector<float> src = Noise(300, 6);
        std::vector<float> dst = src;
        kernel.ApplyTimesTotal(dst.data(), dst.data(), 300);
        // The tolerance grows with the total because the sums do: at width 40 the total is about
        // 35, against 2.2 at width 2.5.
        ExpectNear(dst, Oracle(src, width, false, Mode::Sum), 2e-5f * static_cast<float>(kernel.Total()));
        // A flat run is raised by the total, unlike the weighted mean and maximum.
        std::vector<float> flat(50, 0.5f);
        kernel.ApplyTimesTotal(flat.data(), flat.data(), 50);
        for (float x : flat)
            ASSERT_NEAR(x, 0.5 * kernel.Total(), 1e-5 * kernel.Total());
    }
}

TEST(GaussianKernel, PrepareGivesTheWorkingLength) {
    NGaussianKernel kernel;
    kernel.Build(31.0);
    // A radius of 31 adds 62 positions: 100 + 62 = 162 is used as it stands without the transform
    // and rounded up to a power of two with it. 194 + 62 = 256 just fits; 195 needs 257 and so
    // takes 512.
    EXPECT_EQ(kernel.Prepare(100, false), 162);
    EXPECT_EQ(kernel.Prepare(100, true), 256);
    EXPECT_EQ(kernel.Prepare(194, true), 256);
    EXPECT_EQ(kernel.Prepare(195, true), 512);
}

TEST(GaussianKernel, MaxFilterIsTheWeightedMaximumTimesTheTotal) {
    NGaussianKernel kernel;
    kernel.Build(6.0);
    const std::vector<float> src = Noise(1024, 5);
    std::vector<float> dst = src;
    kernel.MaxFilter(dst.data(), dst.data(), 1024);
    ExpectNear(dst, Oracle(src, 6.0, false, Mode::Max), 2e-6f);

    // A lone peak keeps its level and flanks it with the kernel's shape; a flat run keeps its level.
    std::vector<float> peak(64, 0.0f);
    peak[32] = 2.0f;
    kernel.MaxFilter(peak.data(), peak.data(), 64);
    EXPECT_NEAR(peak[32], 2.0f, 1e-6f);
    // Three points off at width 6 the raw weight is exp(−(6/6)²) = 0.368, so the level there is
    // 0.736.
    EXPECT_NEAR(peak[35], 2.0f * std::exp(-1.0f), 1e-6f);
    std::vector<float> flat(64, 0.5f);
    kernel.MaxFilter(flat.data(), flat.data(), 64);
    for (float x : flat)
        ASSERT_NEAR(x, 0.5f, 1e-6f);
}

} // namespace
