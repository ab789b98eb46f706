/*
 * Checks biquad designs by evaluating their transfer function in long double, and cascades by
 * filtering real sines. Response turns a stored record into H(e^jw), Magnitude takes its absolute
 * value, and CascadeMagnitude multiplies the sections, which gives the reference for both the
 * design tests and the processing tests. Process runs a cascade's sections over a block and keeps
 * the filter memory in a separate States object, made when first needed. Each record carries a
 * version that rises with every design, by which a state can tell that its coefficients are out of
 * date.
 */
#include "../fft/AllocationCounter.h"
#include "dsp/filters/NBiquadCascade.h"
#include "dsp/filters/NBiquadCoefficients.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using Complex = std::complex<long double>;
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr double kRate = 48000.0;

/// H(e^jw) of a stored record at `f` Hz, in long double.
template <class Real>
Complex Response(const NBiquadCoefficientsT<Real>& r, long double f, long double rate = kRate) {
    const auto& c = r.coefficients;
    // z1 is one sample of delay, e^(−jw): 1 at DC and −1 at the Nyquist frequency.
    const Complex z1 = std::polar(1.0L, -2.0L * kPi * f / rate);
    const Complex z2 = z1 * z1;
    const Complex num = (long double)c[kTapB0] + (long double)c[kTapB1] * z1 + (long double)c[kTapB2] * z2;
    // The record stores the feedback taps negated, so they are subtracted here: 1 − (−a1) z1 −
    // (−a2) z2 is the usual 1 + a1 z1 + a2 z2. Adding them would move the poles.
    const Complex den = 1.0L - (long double)c[kTapMinusA1] * z1 - (long double)c[kTapMinusA2] * z2;
    return num / den;
}

template <class Real> long double Magnitude(const NBiquadCoefficientsT<Real>& r, long double f) {
    return std::abs(Response(r, f));
}

long double Db(long double db) {
    // Amplitude decibels, so 6 dB is a factor of about 1.995 and 20 dB a factor of 10.
    return std::pow(10.0L, db / 20.0L);
}

/// The gains a design must reach: at the design frequency, at DC and at the Nyquist frequency (−1: any).
struct DesignCase {
    NBiquadType type;
    double gainDb;
    double q;
    long double atF0;
    long double atDc;
    long double atNyquist;
};

// The fixture is empty and just carries the type parameter, so that the typed tests run once with
// double and once with float records.
template <class Real> class BiquadDesign : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(BiquadDesign, Precisions);

TYPED_TEST(BiquadDesign, ReachesTheGainsOfItsTypeAtTheDesignFrequencyAndTheBandEnds) {
    constexpr double f0 = 2000.0;
    // A shelf reaches half its decibels at the design frequency, 6 of 12 dB, and the inverse of
    // that factor when it cuts. The low-pass and high-pass have a gain equal to q there.
    const long double a = Db(6.0L);
    const DesignCase cases[] = {
        {NBiquadType::Peak, 12.0, 2.0, Db(12.0L), 1.0L, 1.0L},
        {NBiquadType::Peak, -9.0, 0.5, Db(-9.0L), 1.0L, 1.0L},
        {NBiquadType::LowShelf, 12.0, 0.7071, a, Db(12.0L), 1.0L},
        {NBiquadType::HighShelf, 12.0, 0.7071, a, 1.0L, Db(12.0L)},
        {NBiquadType::LowShelf, -12.0, 1.0, 1.0L / a, Db(-12.0L), 1.0L},
        {NBiquadType::LowPass, 0.0, 3.0, 3.0L, 1.0L, 0.0L},
        {NBiquadType::HighPass, 0.0, 0.6, 0.6L, 0.0L, 1.0L},
        {NBiquadType::BandPass, 0.0, 4.0, 1.0L, 0.0L, 0.0L},
        {NBiquadType::Notch, 0.0, 2.0, 0.0L, 1.0L, 1.0L},
        {NBiquadType::AllPass, 0.0, 1.5, 1.0L, 1.0L, 1.0L},
        {NBiquadType::OnePoleAllPass, 0.0, 1.0, 1.0L, 1.0L, 1.0L},
        {NBiquadType::OnePoleLowPass, 0.0, 1.0, -1.0L, 1.0L, -1.0L},
        {NBiquadType::OnePoleHighPass, 0.0, 1.0, -1.0L, 0.0L, 1.0L},
    };
    // Float coefficients carry about seven digits; the double record ten and more.
    const long double tolerance = sizeof(TypeParam) == 4 ? 2e-5L : 1e-9L;
    // A negative gain skips the check, as for the one-pole low-pass, whose gain at the Nyquist
    // frequency depends on its pole: with f0 = 2000 Hz it is about 0.13, neither 0 nor 1. At the
    // design frequency the tolerance grows with the gain; at the band ends it is ten times wider.
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        NBiquadCoefficientsT<TypeParam> r;
        r.Set(c.type, c.gainDb, f0, kRate, c.q);
        if (c.atF0 >= 0) {
            EXPECT_NEAR(Magnitude(r, f0), c.atF0, tolerance * (1 + c.atF0));
        }
        EXPECT_NEAR(Magnitude(r, 0.0L), c.atDc, tolerance * 10);
        if (c.atNyquist >= 0) {
            EXPECT_NEAR(Magnitude(r, kRate / 2), c.atNyquist, tolerance * 10);
        }
    }
}

// At 0 dB the numerator and the denominator of a peak filter are the same, so H is 1 whatever q
// is. 23999 Hz lies just below the Nyquist frequency.
TYPED_TEST(BiquadDesign, PeakWithoutGainPassesEveryFrequencyUnchanged) {
    NBiquadCoefficientsT<TypeParam> r;
    r.Set(NBiquadType::Peak, 0.0, 1000.0, kRate, 0.3);
    for (long double f : {0.0L, 50.0L, 1000.0L, 9000.0L, 23999.0L})
        EXPECT_NEAR(Magnitude(r, f), 1.0L, 1e-6L) << f;
}

TEST(BiquadDesign, BandPassFallsByThreeDecibelsWhereTheCookbookBandEdgesLie) {
    // With c = cos w0 the edges of the constant-peak band-pass solve |cos w − c| = α sin w.
    NBiquadCoefficients r;
    r.Set(NBiquadType::BandPass, 0.0, 3000.0, kRate, 2.5);
    // g is negative at w0, where the difference of cosines is 0, and positive near DC and near π,
    // so each half of the band holds one sign change to bisect.
    for (int side : {-1, 1}) {
        // Bisect g(w) = (cos w − c)² − α² sin² w on the side's half of the band.
        long double lo = side < 0 ? 1e-6L : 2 * kPi * 3000 / kRate;
        long double hi = side < 0 ? 2 * kPi * 3000 / kRate : kPi - 1e-6L;
        auto g = [&](long double w) {
            const long double d = std::cos(w) - r.cosW0;
            return d * d - r.alpha * r.alpha * std::sin(w) * std::sin(w);
        };
        for (int i = 0; i < 200; ++i) {
            // The end whose sign matches the midpoint moves there, which keeps the root between lo
            // and hi. 200 halvings go beyond the precision of a long double, so either end can
            // serve as the root.
            const long double mid = (lo + hi) / 2;
            ((g(mid) > 0) == (g(lo) > 0) ? lo : hi) = mid;
        }
        EXPECT_NEAR(Magnitude(r, lo * kRate / (2 * kPi)), 1.0L / std::sqrt(2.0L), 1e-9L);
    }
}

TEST(BiquadDesign, OnePoleLowPassFollowsItsClosedForm) {
    NBiquadCoefficients r;
    r.Set(NBiquadType::OnePoleLowPass, 0.0, 500.0, kRate, 1.0);
    // The pole is e^(−2π · 500 / 48000) ≈ 0.9366. The factor 1 − p makes the gain 1 at DC.
    const long double p = std::exp(-2 * kPi * 500 / kRate);
    for (long double f : {100.0L, 500.0L, 5000.0L}) {
        const long double expected = (1 - p) / std::abs(1.0L - p * std::polar(1.0L, -2 * kPi * f / kRate));
        EXPECT_NEAR(Magnitude(r, f), expected, 1e-12L) << f;
    }
    // The second-order taps of a one-pole record are exactly 0, with no offset added.
    EXPECT_EQ(r.coefficients[kTapB2], 0.0);
    EXPECT_EQ(r.coefficients[kTapMinusA2], 0.0);
}

TEST(BiquadDesign, AllPassTurnsThePhaseByHalfACycleAtTheDesignFrequency) {
    NBiquadCoefficients r;
    r.Set(NBiquadType::AllPass, 0.0, 4000.0, kRate, 0.9);
    // The angle may come out as +π or −π depending on rounding, so its absolute value is compared.
    EXPECT_NEAR(std::abs(std::arg(Response(r, 4000.0L))), kPi, 1e-9L);
}

TEST(BiquadDesign, StoredCoefficientsCarryTheAntiDenormalOffset) {
    NBiquadCoefficients r;
    r.Set(NBiquadType::BandPass, 0.0, 12000.0, kRate, 1.0); // b1 = 0 and a1 = −2 cos(π/2) ≈ 0
    // b1 of this band-pass is exactly 0, so the stored value is the offset alone and can be
    // compared for equality.
    EXPECT_EQ(r.coefficients[kTapB1], 1e-15);
    NBiquadCoefficientsFloat f;
    f.Set(NBiquadType::BandPass, 0.0, 12000.0f, kRate, 1.0);
    EXPECT_EQ(f.coefficients[kTapB1], 1e-15f);
}

TEST(BiquadDesign, OnePoleAndUnknownTypesAreRefusedByTheBiquadDesign) {
    // Set accepts types such as OnePoleLowPass, as the tests above show, while calling Design
    // directly with one of these numbers must throw.
    for (int type : {5, 6, 10, 11, -1}) {
        NBiquadCoefficients r;
        r.type = static_cast<NBiquadType>(type);
        const int before = r.version;
        EXPECT_THROW(
            {
                try {
                    // The inner handler checks the message and rethrows, since EXPECT_THROW would
                    // otherwise see no exception.
                    r.Design(1.0);
                } catch (const NException& e) {
                    EXPECT_EQ(e.Message(), NString("Invalid filter type."));
                    throw;
                }
            },
            NException);
        EXPECT_EQ(r.version, before + 1) << "a design counts also when it fails";
    }
    NBiquadCoefficientsFloat f;
    EXPECT_THROW(f.Set(static_cast<NBiquadType>(12), 0.0, 1000.0, kRate, 1.0), NException);
}

// The first argument is the number of second-order sections, the second the section, counted from
// 1. For ten sections, k = 1 gives 1 / (2 cos(19π/40)) ≈ 6.37 and k = 10 gives 1 / (2 cos(π/40)) ≈
// 0.50, so the order is descending.
TEST(BiquadDesign, ButterworthQsAreTheStandardOnesLargestFirst) {
    EXPECT_NEAR(NButterworthQ(1, 1), std::sqrt(0.5), 1e-15);
    const double order8[] = {2.562915447741506, 0.899976223136416, 0.601344886935045, 0.509795579104159};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(NButterworthQ(4, k), order8[k - 1], 1e-12);
    // The 20th-order row, as 1 / (2 cos((2k − 1) π / 40)) from k = 10 down.
    for (int k = 1; k <= 10; ++k)
        EXPECT_NEAR(NButterworthQ(10, k),
                    1.0 / (2.0 * std::cos((2.0 * (11 - k) - 1.0) * std::numbers::pi / 40.0)), 1e-12);
}

/// The bilinear Butterworth low-pass of order 2n: 1 / sqrt(1 + (tan(πf/fs) / tan(πfc/fs))^(2n)).
long double ButterworthLowPass(long double f, long double fc, int order, long double rate = kRate) {
    // The tangents account for the frequency warping of the bilinear transform. `order` is the
    // order of the whole filter, twice the number of sections; at f = fc the ratio is 1 and the
    // result 1/√2 for any order.
    const long double ratio = std::tan(kPi * f / rate) / std::tan(kPi * fc / rate);
    return 1.0L / std::sqrt(1.0L + std::pow(ratio, 2.0L * order));
}

template <class Cascade> long double CascadeMagnitude(const Cascade& cascade, long double f) {
    // Only the first `count` sections take part, as records beyond them may hold no design. With a
    // count of 0 the gain is 1.
    long double m = 1.0L;
    for (int i = 0; i < cascade.count; ++i)
        m *= Magnitude(cascade.sections[i], f);
    return m;
}

TEST(BiquadCascade, ButterworthMagnitudeIsMaximallyFlatWithMinusThreeDecibelsAtTheCutoff) {
    // n sections make a filter of order 2n, which is what the reference gets.
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        NIIRCascade<10> cascade;
        cascade.SetButterworth(NBiquadType::LowPass, 5000.0, kRate, n);
        ASSERT_EQ(cascade.count, n);
        for (long double f : {100.0L, 2500.0L, 5000.0L, 7000.0L, 10000.0L, 20000.0L})
            EXPECT_NEAR(CascadeMagnitude(cascade, f), ButterworthLowPass(f, 5000.0L, 2 * n), 1e-9L) << f;
        EXPECT_NEAR(CascadeMagnitude(cascade, 5000.0L), 1.0L / std::sqrt(2.0L), 1e-9L);
    }
}

TEST(BiquadCascade, FourFloatSectionsRollOffByFortyEightDecibelsPerOctave) {
    NBiquadBank bank;
    bank.Design(NBiquadType::LowPass, 500.0, kRate, 4);
    const long double drop =
        20 * std::log10(CascadeMagnitude(bank, 2000.0L) / CascadeMagnitude(bank, 4000.0L));
    // Four sections are order 8, at 6 dB per octave and order. Warping steepens the slope a
    // little: tan(15°) / tan(7.5°) ≈ 2.035 instead of 2 gives about 49.4 dB, hence the wide
    // tolerance around 48.
    EXPECT_NEAR(drop, 20 * std::log10(ButterworthLowPass(2000, 500, 8) / ButterworthLowPass(4000, 500, 8)),
                1e-3);
    EXPECT_NEAR(drop, 48.0L, 1.5L);
    EXPECT_NEAR(CascadeMagnitude(bank, 500.0L), 1.0L / std::sqrt(2.0L), 1e-5L);
}

TEST(BiquadCascade, SectionCountOutsideTheRecordsIsClampedToThem) {
    NButterworthCascade bank;
    // This cascade has four records, so 9 becomes 4, and 0 becomes 1 rather than an empty cascade.
    bank.SetButterworth(NBiquadType::HighPass, 1000.0, kRate, 9);
    EXPECT_EQ(bank.count, 4);
    bank.SetButterworth(NBiquadType::HighPass, 1000.0, kRate, 0);
    EXPECT_EQ(bank.count, 1);
}

std::vector<float> Sine(long double f, int n, long double rate = kRate) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::sin(2 * kPi * f * i / rate));
    return x;
}

/// RMS over the second half, where the filter has settled, relative to a unit sine's.
double SettledGain(const std::vector<float>& y) {
    // The last 24000 of 48000 samples hold whole cycles of the sines used below (300 at 600 Hz),
    // so no partial cycle disturbs the mean. The factor √2 makes a unit sine give 1.
    long double s = 0;
    for (std::size_t i = y.size() / 2; i < y.size(); ++i)
        s += (long double)y[i] * y[i];
    return static_cast<double>(std::sqrt(s / (y.size() - y.size() / 2)) * std::sqrt(2.0L));
}

template <class Cascade>
void ExpectFiltersSinesAsDesigned(const Cascade& cascade, typename Cascade::States& states, bool inPlace) {
    for (long double f : {600.0L, 3000.0L, 9000.0L}) {
        std::vector<float> x = Sine(f, 48000);
        // Filled with 7 so that output which Process fails to write would spoil the measured gain.
        std::vector<float> y(x.size(), 7.0f);
        if (inPlace) {
            // Source and destination are the same buffer, so a section may not read a sample after
            // overwriting it.
            cascade.Process(states, x.data(), x.data(), static_cast<int>(x.size()));
            y = x;
        } else {
            cascade.Process(states, x.data(), y.data(), static_cast<int>(x.size()));
        }
        EXPECT_NEAR(SettledGain(y), CascadeMagnitude(cascade, f), 2e-3) << f;
        // Drops the filter memory, so the next frequency starts from rest; Process then makes new
        // states in the same object.
        NFreeIIRFilterStates(states);
    }
}

TEST(BiquadCascade, ProcessRunsTheSectionsInSeriesThroughTheKit) {
    NIIRCascade<10> cascade;
    cascade.SetButterworth(NBiquadType::LowPass, 3000.0, kRate, 3);
    NIIRCascade<10>::States states;
    ExpectFiltersSinesAsDesigned(cascade, states, false);
    ExpectFiltersSinesAsDesigned(cascade, states, true);

    NButterworthCascade bank;
    bank.SetButterworth(NBiquadType::HighPass, 3000.0, kRate, 4);
    NButterworthCascade::States bankStates;
    ExpectFiltersSinesAsDesigned(bank, bankStates, true);

    NIIRCascade<2> weighting;
    // The sections are designed one by one here, which does not touch `count`, so it has to be set
    // by hand. A new cascade runs no sections.
    weighting.sections[0].Set(NBiquadType::HighShelf, 4.0, 1501.5, kRate, 0.7072);
    weighting.sections[1].Set(NBiquadType::HighPass, 0.0, 38.05, kRate, 0.5);
    weighting.count = 2;
    NIIRCascade<2>::States weightingStates;
    ExpectFiltersSinesAsDesigned(weighting, weightingStates, false);
}

// The same signal is filtered once as a whole and once in blocks of 400, 100 and 500. The results
// must be equal to the bit, so a reload that cleared the memory would show from sample 500 on.
TEST(BiquadCascade, NewCoefficientsKeepTheFilterMemory) {
    NIIRCascade<2> cascade;
    cascade.SetButterworth(NBiquadType::LowPass, 2000.0, kRate, 2);
    const std::vector<float> x = Sine(440.0L, 1000);
    std::vector<float> whole(1000);
    NIIRCascade<2>::States fresh;
    cascade.Process(fresh, x.data(), whole.data(), 1000);

    NIIRCascade<2>::States states;
    std::vector<float> parts(1000);
    cascade.Process(states, x.data(), parts.data(), 400);
    const int version = states[0].Version();
    cascade.Process(states, x.data() + 400, parts.data() + 400, 100); // same version: nothing reloaded
    EXPECT_EQ(states[0].Version(), version);
    // Identical taps raise the version all the same, which forces a reload without changing what
    // the output should be.
    cascade.SetButterworth(NBiquadType::LowPass, 2000.0, kRate, 2); // same taps, new version
    cascade.Process(states, x.data() + 500, parts.data() + 500, 500);
    EXPECT_NE(states[0].Version(), version);
    EXPECT_EQ(parts, whole);
}

TEST(BiquadCascade, AStateThatCannotBeMadeThrowsAndIsMadeByALaterBlock) {
    NIIRCascade<2> cascade;
    cascade.SetButterworth(NBiquadType::LowPass, 2000.0, kRate, 2);
    const std::vector<float> x = Sine(440.0L, 256);
    std::vector<float> y(256);
    NIIRCascade<2>::States states;
    {
        // Memory is refused within this block alone, so the later Process call can make the
        // states.
        ffttest::AllocationCounter refuse(true);
        try {
            cascade.Process(states, x.data(), y.data(), 256);
            FAIL() << "no exception";
        } catch (const NException& e) {
            EXPECT_EQ(e.Message(), NString("Out of memory."));
        }
        EXPECT_FALSE(states[0].HasState());
    }
    cascade.Process(states, x.data(), y.data(), 256);
    // Comparing with a fresh set of states shows that the failed block left nothing behind that
    // affects the next one.
    NIIRCascade<2>::States fresh;
    std::vector<float> expected(256);
    cascade.Process(fresh, x.data(), expected.data(), 256);
    EXPECT_EQ(y, expected);
}

// With a count of 0 the input is not even copied: the fives stay, and no state is made.
TEST(BiquadCascade, WithoutSectionsTheDestinationIsUntouched) {
    NIIRCascade<10> cascade;
    NIIRCascade<10>::States states;
    const std::vector<float> x(64, 1.0f);
    std::vector<float> y(64, 5.0f);
    cascade.Process(states, x.data(), y.data(), 64);
    EXPECT_EQ(y, std::vector<float>(64, 5.0f));
    EXPECT_FALSE(states[0].HasState());
}

} // namespace
