#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "equalizer/effect/NEqualizerFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kMinX = 1.3010299956639813;
constexpr double kMaxX = 4.301029995663981;

struct CurvePoint {
    double x;
    double y;
};

/// A curve of straight segments (points without curvature) over the equalizer's x range.
NEnvelope StraightCurve(const std::vector<CurvePoint>& points) {
    NEnvelope envelope;
    envelope.SetRangeX(kMinX, kMaxX);
    envelope.SetRangeY(-1.0, 1.0);
    for (const CurvePoint& p : points)
        envelope.AddPoint(p.x, p.y, 0.0);
    return envelope;
}

/// The oracle: the straight-segment curve at x, in long double, the end values held outside.
long double CurveAt(const std::vector<CurvePoint>& points, long double x) {
    if (x <= points.front().x)
        return points.front().y;
    for (size_t i = 1; i < points.size(); ++i) {
        if (x <= points[i].x) {
            const long double t = (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
            return points[i - 1].y + t * (points[i].y - points[i - 1].y);
        }
    }
    return points.back().y;
}

long double SlopeAt(const std::vector<CurvePoint>& points, long double x) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (x > points[i - 1].x && x <= points[i].x)
            return (points[i].y - points[i - 1].y) / static_cast<long double>(points[i].x - points[i - 1].x);
    }
    return 0.0L;
}

const std::vector<CurvePoint> kTilt = {{kMinX, -0.5}, {3.0, 0.75}, {kMaxX, 0.25}};

NEqualizerFilter Rebuilt(const NEnvelope& envelope, double rate, int size, double range, double phase) {
    NEnvelopeComputer computer(envelope);
    NEqualizerFilter filter;
    filter.Rebuild(computer, rate, size, range, phase);
    return filter;
}

TEST(EqualizerFilter, FirstFilteredElementIsTheFirstEvenElementAtOrAbove20Hz) {
    struct Case {
        double rate;
        int size;
        int first;
    };
    // 44.1 kHz, N 8192: element 7 is at 18.84 Hz, 8 at 21.53 Hz. 48 kHz, N 2048: element 2 is at 23.4 Hz.
    // 96 kHz, N 2048: element 1 is already at 23.4 Hz, so even DC and Nyquist take the curve.
    for (const Case c : {Case{44100.0, 8192, 8}, Case{48000.0, 2048, 2}, Case{96000.0, 2048, 0}}) {
        const NEqualizerFilter filter =
            Rebuilt(StraightCurve({{kMinX, 1.0}, {kMaxX, 1.0}}), c.rate, c.size, 24.0, 0.0);
        EXPECT_EQ(filter.GetFirstFilteredElement(), c.first) << c.rate << " Hz, N " << c.size;
        for (int i = 0; i < c.first; ++i)
            EXPECT_EQ(filter.GetGain(i), 1.0f) << i;
        EXPECT_NEAR(filter.GetGain(c.first), 15.848932f, 1e-4f);
    }
}

TEST(EqualizerFilter, GainsFollowTheDrawnCurveInDecibels) {
    const double rate = 48000.0;
    const int size = 4096;
    const double range = 18.0;
    const NEqualizerFilter filter = Rebuilt(StraightCurve(kTilt), rate, size, range, 0.0);
    ASSERT_FALSE(filter.HasRotation());
    for (int i = filter.GetFirstFilteredElement(); i < size; i += 2) {
        const long double hz = i * static_cast<long double>(rate) / (2.0L * size);
        const long double expected = std::pow(10.0L, range * CurveAt(kTilt, std::log10(hz)) / 20.0L);
        ASSERT_NEAR(filter.GetGain(i), static_cast<double>(expected), 2e-6 * static_cast<double>(expected))
            << i;
        ASSERT_EQ(filter.GetGain(i + 1), filter.GetGain(i)) << i;
    }
}

TEST(EqualizerFilter, RangeZeroGivesUnitGainWhateverTheCurve) {
    const NEqualizerFilter filter = Rebuilt(StraightCurve(kTilt), 44100.0, 2048, 0.0, 1.0);
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(filter.GetGain(i), 1.0f) << i;
}

TEST(EqualizerFilter, PhaseRotatesEachBinByTheCurvesSlopePerDecade) {
    const double rate = 44100.0;
    const int size = 8192;
    const double range = 24.0;
    const double phase = 1.5;
    const NEqualizerFilter filter = Rebuilt(StraightCurve(kTilt), rate, size, range, phase);
    ASSERT_TRUE(filter.HasRotation());
    for (int i = filter.GetFirstFilteredElement(); i < size; i += 2) {
        const long double hz = i * static_cast<long double>(rate) / (2.0L * size);
        const long double a = -0.1L * phase * range * SlopeAt(kTilt, std::log10(hz));
        const auto m = filter.GetRotation(i);
        ASSERT_NEAR(m[0], static_cast<double>(std::cos(a)), 1e-6) << i;
        ASSERT_NEAR(m[2], static_cast<double>(std::sin(a)), 1e-6) << i;
        ASSERT_EQ(m[1], -m[2]);
        ASSERT_EQ(m[3], m[0]);
    }
}

TEST(EqualizerFilter, PhaseBelowTheThresholdKeepsTheFilterLinearPhase) {
    const NEnvelope steep = StraightCurve({{kMinX, -1.0}, {2.0, 1.0}, {kMaxX, -1.0}});
    EXPECT_FALSE(Rebuilt(steep, 48000.0, 8192, 64.0, 0.0).HasRotation());
    EXPECT_FALSE(Rebuilt(steep, 48000.0, 8192, 64.0, 1e-51).HasRotation());
}

TEST(EqualizerFilter, AVerticalStepSaturatesTheAngleAtAHundredPi) {
    const double rate = 48000.0;
    const int size = 8192;
    // A step of height 2 over 1e-10 decades, centred on the log-frequency of bin 100.
    const double x = std::log10(200.0 * rate / (2.0 * size));
    const NEqualizerFilter filter =
        Rebuilt(StraightCurve({{kMinX, -1.0}, {x - 5e-11, -1.0}, {x + 5e-11, 1.0}, {kMaxX, 1.0}}), rate, size,
                64.0, 2.0);
    const auto m = filter.GetRotation(200);
    EXPECT_NEAR(m[0], std::cos(NEqualizerFilter::kMaxRotation), 1e-6);
    EXPECT_NEAR(m[2], -std::sin(NEqualizerFilter::kMaxRotation), 1e-6);
}

TEST(EqualizerFilter, ApplyMultipliesFromTheFirstFilteredElementAndRotatesByPlusA) {
    const double rate = 44100.0;
    const int size = 2048;
    const NEqualizerFilter filter = Rebuilt(StraightCurve(kTilt), rate, size, 12.0, 1.0);
    std::vector<float> spectrum(size);
    for (int i = 0; i < size; ++i)
        spectrum[i] = 0.25f + 0.001f * static_cast<float>(i % 97);
    std::vector<float> filtered = spectrum;
    filter.Apply(size, filtered.data());

    const int first = filter.GetFirstFilteredElement();
    ASSERT_GT(first, 0);
    for (int i = 0; i < first; ++i)
        EXPECT_EQ(filtered[i], spectrum[i]) << i;
    for (int i = first; i < size; i += 2) {
        const long double hz = i * static_cast<long double>(rate) / (2.0L * size);
        const long double gain = std::pow(10.0L, 12.0L * CurveAt(kTilt, std::log10(hz)) / 20.0L);
        const long double a = -0.1L * 12.0L * SlopeAt(kTilt, std::log10(hz));
        const long double re = spectrum[i] * gain;
        const long double im = spectrum[i + 1] * gain;
        ASSERT_NEAR(filtered[i], static_cast<double>(re * std::cos(a) - im * std::sin(a)), 1e-5) << i;
        ASSERT_NEAR(filtered[i + 1], static_cast<double>(re * std::sin(a) + im * std::cos(a)), 1e-5) << i;
    }
}

TEST(EqualizerFilter, ARateNotAboveZeroLeavesTheFilterAsItWas) {
    NEnvelopeComputer computer(StraightCurve(kTilt));
    NEqualizerFilter filter;
    filter.Rebuild(computer, 48000.0, 2048, 24.0, 0.0);
    const float before = filter.GetGain(100);
    NEnvelopeComputer flat(StraightCurve({{kMinX, 0.0}, {kMaxX, 0.0}}));
    filter.Rebuild(flat, 0.0, 2048, 24.0, 0.0);
    EXPECT_EQ(filter.GetGain(100), before);
    EXPECT_EQ(filter.GetSize(), 2048);
}

TEST(EqualizerFraming, QualitiesMapToSizeAndOverlapAndOutOfRangeTakesTheNearestEnd) {
    struct Case {
        int quality;
        int size;
        int overlap;
    };
    for (const Case c : {Case{0, 2048, 2}, Case{1, 4096, 2}, Case{2, 8192, 2}, Case{3, 8192, 8},
                         Case{4, 8192, 32}, Case{-7, 2048, 2}, Case{99, 8192, 32}}) {
        const NEqualizerFraming framing = NEqualizerFramingFor(c.quality);
        EXPECT_EQ(framing.size, c.size) << c.quality;
        EXPECT_EQ(framing.overlap, c.overlap) << c.quality;
    }
}

} // namespace
