/*
 * Compares computed signal windows, value by value and by their recorded sum and energy, with
 * closed forms worked out in long double. One loop runs through the window types at odd and even
 * lengths, and through the Kaiser type at two attenuations. Further tests fix the borders: halves
 * that add up to one, lengths 0 to 2, an unknown type, and the Bessel function that the Kaiser
 * formula rests on.
 */
#include "dsp/windows/NSignalWindow.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

/// The closed form of each window in long double; I0 from the standard library.
long double Expected(NSignalWindowType type, long double i, long double n, long double attenuation) {
    switch (type) {
    case NSignalWindowType::Rectangular:
        return 1;
    case NSignalWindowType::Hamming:
        return 0.53836L - 0.46164L * std::cos(2 * kPi * i / (n - 1));
    case NSignalWindowType::Hann:
        return 0.5L - 0.5L * std::cos(2 * kPi * i / (n - 1));
    case NSignalWindowType::Blackman:
        return 0.42L - 0.5L * std::cos(2 * kPi * i / (n - 1)) + 0.08L * std::cos(4 * kPi * i / (n - 1));
    case NSignalWindowType::Cosine:
        return std::sin(kPi * i / (n - 1));
    case NSignalWindowType::Lanczos: {
        // x runs from −1 to 1, so the end values are sin(1) = 0.841. The middle of an odd length
        // gives x = 0, where the quotient would be 0 / 0.
        const long double x = 2 * i / (n - 1) - 1;
        return x == 0 ? 1 : std::sin(x) / x;
    }
    case NSignalWindowType::Bartlett:
        return 1 - std::fabs(2 * i / (n - 1) - 1);
    case NSignalWindowType::Gauss: {
        const long double c = (n - 1) / 2;
        return std::exp(-0.5L * std::pow((i - c) / (0.4L * c), 2));
    }
    case NSignalWindowType::Kaiser: {
        // 60 dB gives beta = 5.65 and 170 dB gives 17.78; below 20 beta is 0 and the quotient
        // becomes 1.
        const long double beta = attenuation >= 20 ? 0.1102L * (attenuation - 8.7L) : 0;
        // The centre is n / 2, not (n − 1) / 2 as in the Gauss form, so the window is not
        // symmetric over its samples: for n = 5 sample 0 has d = −2.5 and a root of 0, while
        // sample 4 has d = 1.5.
        const long double d = i - n / 2;
        return std::cyl_bessel_i(0.0L, beta * std::sqrt(1 - 4 * d * d / (n * n))) /
               std::cyl_bessel_i(0.0L, beta);
    }
    }
    // A type without a case yields NaN, which fails the ASSERT_NEAR of the loop over the types.
    return NAN;
}

TEST(SignalWindow, EveryTypeFollowsItsClosedFormAndRecordsItsSums) {
    for (int t = 0; t < kSignalWindowTypeCount; ++t) {
        const auto type = static_cast<NSignalWindowType>(t);
        for (double attenuation : {170.0, 60.0}) {
            if (type != NSignalWindowType::Kaiser && attenuation != 170.0)
                continue;
            for (int n : {5, 64, 1023}) {
                SCOPED_TRACE(testing::Message() << "type " << t << ", A " << attenuation << ", N " << n);
                NSignalWindow w;
                w.kaiserAttenuation = attenuation;
                NComputeSignalWindow(w, n, type, false);
                ASSERT_EQ(w.values.size(), static_cast<size_t>(n));
                EXPECT_EQ(w.type, type);
                EXPECT_EQ(w.length, n);
                long double sum = 0, energy = 0;
                for (int i = 0; i < n; ++i) {
                    const long double e = Expected(type, i, n, attenuation);
                    ASSERT_NEAR(w.values[i], e, 2e-6L) << i;
                    sum += e;
                    energy += e * e;
                }
                EXPECT_NEAR(w.sum, sum, 1e-5L * n);
                EXPECT_NEAR(w.energy, energy, 1e-5L * n);
            }
        }
    }
}

TEST(SignalWindow, HammingOfFiveHasItsTextbookValues) {
    NSignalWindow w;
    NComputeSignalWindow(w, 5, NSignalWindowType::Hamming, false);
    EXPECT_NEAR(w.values[0], 0.07672f, 1e-6f);
    EXPECT_NEAR(w.values[4], 0.07672f, 1e-6f);
    EXPECT_NEAR(w.values[2], 1.0f, 1e-6f);
}

TEST(SignalWindow, ComplementaryHalvesAddUpToOneExactly) {
    for (NSignalWindowType type :
         {NSignalWindowType::Hann, NSignalWindowType::Blackman, NSignalWindowType::Kaiser}) {
        NSignalWindow w;
        NComputeSignalWindow(w, 1024, type, true);
        // The closed form alone does not do this. For Blackman, samples 256 and 768 are both about
        // 0.34 and add up to 0.68, so the last argument has to change the values. 512 pairs of 1
        // then give the sum 512.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(w.values[i] + w.values[i + 512], 1.0f) << i;
        EXPECT_NEAR(w.sum, 512.0f, 1e-3f);
    }
}

TEST(SignalWindow, KaiserBelowTwentyDecibelsIsRectangular) {
    NSignalWindow w;
    w.kaiserAttenuation = 10.0;
    NComputeSignalWindow(w, 33, NSignalWindowType::Kaiser, false);
    for (float v : w.values)
        EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(w.sum, 33.0f);
}

TEST(SignalWindow, ShortWindowsStayFinite) {
    // One value divides every formula over N − 1 by zero; the kit windows refuse fewer than three.
    for (int t = 0; t < kSignalWindowTypeCount; ++t) {
        NSignalWindow w;
        NComputeSignalWindow(w, 1, static_cast<NSignalWindowType>(t), false);
        EXPECT_EQ(w.values[0], 1.0f) << t;
        NComputeSignalWindow(w, 2, static_cast<NSignalWindowType>(t), false);
        EXPECT_TRUE(std::isfinite(w.values[0]) && std::isfinite(w.values[1])) << t;
    }
    NSignalWindow w;
    NComputeSignalWindow(w, 0, NSignalWindowType::Hann, true);
    EXPECT_TRUE(w.values.empty());
    EXPECT_EQ(w.sum, 0.0f);
}

TEST(SignalWindow, UnknownTypeThrowsAfterStoringTypeAndLength) {
    NSignalWindow w;
    try {
        NComputeSignalWindow(w, 16, static_cast<NSignalWindowType>(9), false);
        FAIL() << "no exception";
    } catch (const NException& e) {
        EXPECT_EQ(e.Message(), NString("Unknown signal window type."));
    }
    EXPECT_EQ(static_cast<int>(w.type), 9);
    EXPECT_EQ(w.length, 16);
}

TEST(SignalWindow, BesselI0MatchesTheLibraryFunction) {
    EXPECT_EQ(NBesselI0(0.0), 1.0);
    // The quotient turns the tolerance into a relative one, as I0(17.78) is about 5 million. 17.78
    // is the Kaiser beta for 170 dB.
    for (double x : {0.5, 1.0, 4.0, 17.78})
        EXPECT_NEAR(NBesselI0(x) / std::cyl_bessel_i(0.0, x), 1.0, 1e-8) << x;
}

} // namespace
