/*
 * Tests a filter that scales and rotates spectrum bins by a drawn curve, whose x is the base-10
 * logarithm of the frequency and whose y, from -1 to 1, is a share of a range in decibels. The
 * first tests compare gains and rotations with the formula, worked out in long double by CurveAt
 * and SlopeAt. The later ones drive one filter through many rebuilds and compare it bit by bit
 * with a filter built once from the same curve and settings. They count on a rebuild leaving its
 * work pending until a frame or a read asks for the response, so where a test reads or applies
 * decides how many rebuilds are computed together.
 */
#include "AllocationCounter.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "equalizer/effect/NEqualizerFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// With x as log10 of Hz, these ends are 20 Hz and 20 kHz, three decades apart.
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
    // A y of 1 means the full range upwards: with a range of 24, that is +24 dB.
    envelope.SetRangeY(-1.0, 1.0);
    for (const CurvePoint& p : points)
        envelope.AddPoint(p.x, p.y, 0.0);
    return envelope;
}

/// The oracle: the straight-segment curve at x, in long double, the end values held outside.
long double CurveAt(const std::vector<CurvePoint>& points, long double x) {
    // The points must be non-empty and in ascending x, as this search walks them from the left.
    if (x <= points.front().x)
        return points.front().y;
    for (size_t i = 1; i < points.size(); ++i) {
        // The first segment whose right end reaches x is used. Since x is then beyond the left
        // end, the width divided by is above zero even when two points share an x. For kTilt at x
        // = 2, t = 0.69897 / 1.69897 = 0.4114 and y = -0.5 + 0.4114 · 1.25 = 0.0143.
        if (x <= points[i].x) {
            const long double t = (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
            return points[i - 1].y + t * (points[i].y - points[i - 1].y);
        }
    }
    return points.back().y;
}

// Gives the change of y per decade. A point belongs to the segment on its left, and outside the
// curve the slope is 0 because the end values are held there.
long double SlopeAt(const std::vector<CurvePoint>& points, long double x) {
    for (size_t i = 1; i < points.size(); ++i) {
        if (x > points[i - 1].x && x <= points[i].x)
            return (points[i].y - points[i - 1].y) / static_cast<long double>(points[i].x - points[i - 1].x);
    }
    return 0.0L;
}

// One rising and one falling segment, with slopes of 1.25 / 1.69897 = 0.736 and -0.5 / 1.30103 =
// -0.384 per decade, so that both signs of the rotation angle are tested. The knee is at 1 kHz.
const std::vector<CurvePoint> kTilt = {{kMinX, -0.5}, {3.0, 0.75}, {kMaxX, 0.25}};

// The computer is local and gone on return, so the callers read a filter whose curve source no
// longer exists.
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
        // A flat curve at 1 with a range of 24 asks for 24 dB in each filtered bin, which is
        // 10^(24/20) = 15.848932. That sets the first filtered element clearly apart from the unit
        // gains below it.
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
        // Elements i and i + 1 are the two parts of bin i / 2, and bins lie rate / size apart,
        // hence the 2 in the divisor. Element 100 is at 100 · 48000 / 8192 = 585.9 Hz, where kTilt
        // gives 0.579, so 10.4 dB and a gain of about 3.32.
        const long double hz = i * static_cast<long double>(rate) / (2.0L * size);
        const long double expected = std::pow(10.0L, range * CurveAt(kTilt, std::log10(hz)) / 20.0L);
        // The tolerance is relative, as the gains run from well below 1 to above 4. Bins above 20
        // kHz are checked too, against the held end value 0.25.
        ASSERT_NEAR(filter.GetGain(i), static_cast<double>(expected), 2e-6 * static_cast<double>(expected))
            << i;
        // Both parts of a bin need the same gain, or scaling would also turn its phase.
        ASSERT_EQ(filter.GetGain(i + 1), filter.GetGain(i)) << i;
    }
}

TEST(EqualizerFilter, RangeZeroGivesUnitGainWhateverTheCurve) {
    // Zero decibels is a gain of 10^0, exactly 1, so equality can be asked for without a
    // tolerance.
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
        // On the rising segment the angle is -0.1 · 1.5 · 24 · 0.736 = -2.65 rad, on the falling
        // one +1.38 rad. Above 20 kHz the slope is 0 and the matrix must be the identity.
        const long double a = -0.1L * phase * range * SlopeAt(kTilt, std::log10(hz));
        // The four values are a 2×2 matrix by rows, cos, -sin, sin, cos, that multiplies the
        // column of real and imaginary part.
        const auto m = filter.GetRotation(i);
        ASSERT_NEAR(m[0], static_cast<double>(std::cos(a)), 1e-6) << i;
        ASSERT_NEAR(m[2], static_cast<double>(std::sin(a)), 1e-6) << i;
        ASSERT_EQ(m[1], -m[2]);
        ASSERT_EQ(m[3], m[0]);
    }
}

TEST(EqualizerFilter, PhaseBelowTheThresholdKeepsTheFilterLinearPhase) {
    // The first segment rises by 2 in 0.699 decades. With a range of 64, a Phase of 1 would turn
    // it by 18.3 rad, so a missing rotation here is due to Phase and not to a gentle slope.
    const NEnvelope steep = StraightCurve({{kMinX, -1.0}, {2.0, 1.0}, {kMaxX, -1.0}});
    EXPECT_FALSE(Rebuilt(steep, 48000.0, 8192, 64.0, 0.0).HasRotation());
    // Not zero, so a mere comparison of Phase with 0 would fail here.
    EXPECT_FALSE(Rebuilt(steep, 48000.0, 8192, 64.0, 1e-51).HasRotation());
}

TEST(EqualizerFilter, AVerticalStepSaturatesTheAngleAtAHundredPi) {
    const double rate = 48000.0;
    const int size = 8192;
    // A step of height 2 over 1e-10 decades, centred on the log-frequency of bin 100.
    const double x = std::log10(200.0 * rate / (2.0 * size));
    // The slope in the step is 2 / 1e-10 = 2e10, and the formula gives -0.1 · 2 · 64 · 2e10 =
    // -2.56e11 rad. The test wants this cut to -kMaxRotation, with its sign kept.
    const NEqualizerFilter filter =
        Rebuilt(StraightCurve({{kMinX, -1.0}, {x - 5e-11, -1.0}, {x + 5e-11, 1.0}, {kMaxX, 1.0}}), rate, size,
                64.0, 2.0);
    // Bin 100 begins at element 200, as rotations are read by element and not by bin.
    const auto m = filter.GetRotation(200);
    EXPECT_NEAR(m[0], std::cos(NEqualizerFilter::kMaxRotation), 1e-6);
    EXPECT_NEAR(m[2], -std::sin(NEqualizerFilter::kMaxRotation), 1e-6);
}

TEST(EqualizerFilter, ApplyMultipliesFromTheFirstFilteredElementAndRotatesByPlusA) {
    const double rate = 44100.0;
    const int size = 2048;
    const NEqualizerFilter filter = Rebuilt(StraightCurve(kTilt), rate, size, 12.0, 1.0);
    std::vector<float> spectrum(size);
    // The pattern repeats after 97 elements, an odd number, and the two parts of a bin differ, so
    // swapping them would show.
    for (int i = 0; i < size; ++i)
        spectrum[i] = 0.25f + 0.001f * static_cast<float>(i % 97);
    std::vector<float> filtered = spectrum;
    filter.Apply(size, filtered.data());

    const int first = filter.GetFirstFilteredElement();
    // If the first element were 0, the loop below would check nothing and the next one would take
    // the logarithm of 0 Hz.
    ASSERT_GT(first, 0);
    for (int i = 0; i < first; ++i)
        EXPECT_EQ(filtered[i], spectrum[i]) << i;
    for (int i = first; i < size; i += 2) {
        const long double hz = i * static_cast<long double>(rate) / (2.0L * size);
        const long double gain = std::pow(10.0L, 12.0L * CurveAt(kTilt, std::log10(hz)) / 20.0L);
        // Phase is 1 here, so its factor is left out of the formula.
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
    // Element 100 is at 1171.9 Hz, where the curve gives about 17.4 dB, a gain near 7.4. The flat
    // curve passed next would give 1, so an unchanged value shows that the rebuild at rate 0 was
    // ignored.
    const float before = filter.GetGain(100);
    NEnvelopeComputer flat(StraightCurve({{kMinX, 0.0}, {kMaxX, 0.0}}));
    filter.Rebuild(flat, 0.0, 2048, 24.0, 0.0);
    EXPECT_EQ(filter.GetGain(100), before);
    EXPECT_EQ(filter.GetSize(), 2048);
}

/// The settings besides the curve that a rebuild takes.
struct Settings {
    // Some tests fill these fields by position, as in {48000.0, 8192, 18.0, 1.2}. Swapping range
    // and phase here would still compile and change what those tests check.
    double rate = 48000.0;
    int size = 8192;
    double range = 24.0;
    double phase = 0.7;
};

// Goes through the overload that takes the envelope itself, whereas Rebuilt goes through a
// computer.
void Rebuild(NEqualizerFilter& filter, const NEnvelope& curve, const Settings& s) {
    filter.Rebuild(curve, s.rate, s.size, s.range, s.phase);
}

/// Every gain, and with Phase every rotation of the filtered bins, to the bit.
::testing::AssertionResult SameResponse(const NEqualizerFilter& a, const NEqualizerFilter& b) {
    // Comparing the sizes first keeps the indices below valid for both filters.
    if (a.GetSize() != b.GetSize() || a.GetFirstFilteredElement() != b.GetFirstFilteredElement() ||
        a.HasRotation() != b.HasRotation())
        return ::testing::AssertionFailure() << "size, first element or rotation differ";
    for (int i = 0; i < a.GetSize(); ++i) {
        const float ga = a.GetGain(i);
        const float gb = b.GetGain(i);
        // Bytes are compared because == would take 0.0 and -0.0 for equal.
        if (std::memcmp(&ga, &gb, sizeof ga) != 0)
            return ::testing::AssertionFailure() << "gain " << i << ": " << ga << " against " << gb;
    }
    if (!a.HasRotation())
        return ::testing::AssertionSuccess();
    for (int i = a.GetFirstFilteredElement(); i < a.GetSize(); i += 2) {
        const auto ma = a.GetRotation(i);
        const auto mb = b.GetRotation(i);
        if (std::memcmp(ma.data(), mb.data(), sizeof ma) != 0)
            return ::testing::AssertionFailure() << "rotation " << i;
    }
    return ::testing::AssertionSuccess();
}

/// Random edits of a curve as its editor, the host's automation and loading make them.
class CurveEditor {
public:
    // A fixed seed repeats the same edits on each run. Standard libraries may map the engine's
    // numbers to ranges differently, so a failing step can have another number on another
    // platform.
    explicit CurveEditor(unsigned seed) : random_(seed) {}

    void Edit(NEnvelope& curve, Settings& settings) {
        // The curve needs at least two points. The random choices here are drawn before the switch
        // even if the case does not use them, so adding a draw shifts all the edits that follow.
        const int32_t count = curve.GetPointCount();
        // An inner point is neither the first nor the last: with five points the index is 1 to 3.
        // It is -1 when only the ends are left.
        const int32_t inner = count > 2 ? 1 + Index(count - 2) : -1;
        const int32_t any = Index(count);
        switch (Index(20)) {
        case 0:
        case 1:
        case 2:
        case 3: // a point glides in y, by a little or a lot
            // The step is up to 0.02 times 1 to 20, so at most 0.4, and the result is held to the
            // y range.
            curve.GetPoint(any).y =
                std::clamp(curve.GetPoint(any).y + Uniform(-0.02, 0.02) * (1 + Index(20)), -1.0, 1.0);
            break;
        case 4:
        case 5: // and in x, between its neighbours
            if (inner > 0)
                curve.GetPoint(inner).x =
                    Uniform(curve.GetPoint(inner - 1).x + 1e-6, curve.GetPoint(inner + 1).x - 1e-6);
            break;
        case 6:
        case 7:
            // Caps the curve at 24 points, the number the allocation test reserves room for. Raise
            // both together.
            if (count < 24) {
                const int32_t after = Index(count - 1);
                // The new point starts as a copy of its left neighbour and so takes over its type
                // and smoothing. Flags, x and y are then replaced.
                NEnvelopePoint point = curve.GetPoint(after);
                point.flags = NEnvelopePoint().flags;
                point.x = Uniform(curve.GetPoint(after).x, curve.GetPoint(after + 1).x);
                point.y = Uniform(-1.0, 1.0);
                curve.InsertPoint(after + 1, point);
            }
            break;
        case 8:
            // The two end points are never removed, so a curve that starts with both keeps at
            // least two points.
            if (inner > 0)
                curve.RemovePointAt(inner);
            break;
        case 9:
        case 10:
            // Types 0 to 11 are drawn. The tests of failing rebuilds use 12 and 99, outside this
            // span.
            curve.GetPoint(any).type = static_cast<NEnvelopePointType>(Index(12));
            break;
        case 11:
        case 12:
            // Exactly 0 is given one time in four, since a draw from a continuous range would
            // hardly ever hit it.
            curve.GetPoint(any).c = Index(4) == 0 ? 0.0 : Uniform(-1.0, 1.0);
            curve.GetPoint(any).cx = Uniform(-1.0, 1.0);
            break;
        case 13:
        case 14:
            curve.GetPoint(any).smoothX1 = Index(3) == 0 ? 0.0 : Uniform(0.0, 1.0);
            curve.GetPoint(any).smoothX2 = Uniform(0.0, 1.0);
            // Toggles the flag in half of the cases and leaves it alone otherwise.
            curve.GetPoint(any).flags ^= Index(2) == 0 ? NEnvelopePoint::kLockSides : 0;
            curve.GetPoint(any).smoothingType = static_cast<NEnvelopeSmoothingType>(Index(2));
            break;
        case 15:
            settings.range = Index(4) == 0 ? 0.0 : Uniform(0.0, 64.0);
            break;
        case 16:
            // Zero comes up one time in three, so sequences switch the rotation off and on again,
            // not just change its angle.
            settings.phase = Index(3) == 0 ? 0.0 : Uniform(0.0, 2.0);
            break;
        case 17:
            // Gives 2048, 4096 or 8192.
            settings.size = 2048 << Index(3);
            break;
        case 18:
            settings.rate = Index(2) == 0 ? 44100.0 : 96000.0;
            break;
        default: // a rebuild with nothing changed
            break;
        }
        curve.CorrectPoints();
    }

private:
    // Both bounds of the distribution are inclusive, hence count - 1; count must be at least 1.
    int32_t Index(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random_); }
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    std::mt19937 random_;
};

TEST(EqualizerFilter, AfterAnySequenceOfChangesTheResponseIsTheOneBuiltFromScratch) {
    NEnvelope curve = StraightCurve({{kMinX, 0.0}, {2.2, 0.5}, {3.1, -0.4}, {3.7, 0.2}, {kMaxX, 0.1}});
    Settings settings;
    CurveEditor editor(20261229u);
    // Run lengths come from an engine of their own, so changing them leaves the order of the edits
    // as it is.
    std::mt19937 runs(5u);
    NEqualizerFilter filter;
    Rebuild(filter, curve, settings);
    int64_t recomputed = 0;
    int64_t filtered = 0;
    for (int step = 0; step < 600; ++step) {
        // Mostly one rebuild between two reads; every third step a run of several, as while the host
        // glides a point between two frames, whose changes may overlap, undo each other or come with
        // other settings that are then set back.
        const int run = step % 3 == 0 ? std::uniform_int_distribution<int>(2, 8)(runs) : 1;
        for (int i = 0; i < run; ++i) {
            editor.Edit(curve, settings);
            Rebuild(filter, curve, settings);
        }
        // A new filter has no earlier response to keep, so it serves as the full computation to
        // compare with.
        NEqualizerFilter fresh;
        Rebuild(fresh, curve, settings);
        ASSERT_TRUE(SameResponse(filter, fresh)) << "step " << step << ", a run of " << run;
        recomputed += filter.GetRecomputedBinCount();
        // Counts bins, two elements each: at 44.1 kHz and N 8192 the first element is 8, which
        // leaves 4096 - 4 = 4092.
        filtered += filter.GetSize() / 2 - filter.GetFirstFilteredElement() / 2;
        // Now and then the overload taking a computer is held to the same bits as the one taking
        // the envelope.
        if (step % 50 == 0) {
            NEnvelopeComputer computer(curve);
            NEqualizerFilter fromComputer;
            fromComputer.Rebuild(computer, settings.rate, settings.size, settings.range, settings.phase);
            ASSERT_TRUE(SameResponse(filter, fromComputer)) << "step " << step;
        }
    }
    // Most computations were partial, or the comparison above tested nothing of the kind.
    EXPECT_LT(recomputed, filtered / 2);
}

TEST(EqualizerFilter, APreparedCurveRebuildsAsTheEnvelopeDoesInAnyMix) {
    // The same random edits into two filters: one rebuilt from the envelope, the other by turns from the
    // envelope and from curves prepared aside (from a copy that keeps its point records), with a read
    // between some rebuilds. Every response and every count of recomputed bins is the same; a curve that
    // fails to build hands in nothing.
    NEnvelope curve = StraightCurve({{kMinX, 0.0}, {2.2, 0.5}, {3.1, -0.4}, {3.7, 0.2}, {kMaxX, 0.1}});
    Settings settings;
    CurveEditor editor(20261231u);
    std::mt19937 choices(9u);
    NEqualizerFilter direct;
    NEqualizerFilter staged;
    NEnvelope copy;
    NEqualizerFilter::PreparedCurve prepared;
    for (int step = 0; step < 400; ++step) {
        editor.Edit(curve, settings);
        Rebuild(direct, curve, settings);
        if (std::uniform_int_distribution<int>(0, 3)(choices) == 0) {
            Rebuild(staged, curve, settings);
        } else {
            copy.CopyFrom(curve);
            // The room is asked of the filter that will take the curve, and asked again each time.
            prepared.Build(copy, staged.GetCurveRoom());
            staged.Rebuild(prepared, settings.rate, settings.size, settings.range, settings.phase);
        }
        // Both filters are read at the same steps, here every second one, so two rebuilds are
        // pending at each read after the first. Reading just one of them in between would make the
        // counts differ.
        if (step % 2 == 0) {
            ASSERT_TRUE(SameResponse(staged, direct)) << "step " << step;
            ASSERT_EQ(staged.GetRecomputedBinCount(), direct.GetRecomputedBinCount()) << "step " << step;
        }
    }
    NEnvelope broken = curve;
    broken.GetPoint(1).type = static_cast<NEnvelopePointType>(99);
    EXPECT_ANY_THROW(prepared.Build(broken, staged.GetCurveRoom()));
    // The range is raised by 1 so that a rebuild which did take something from the failed curve
    // would show in the gains.
    staged.Rebuild(prepared, settings.rate, settings.size, settings.range + 1.0, settings.phase);
    EXPECT_TRUE(SameResponse(staged, direct));
}

TEST(EqualizerFilter, ARunOfRebuildsIsComputedOnceFromTheNewestCurveWhereItDiffersFromTheComputedOne) {
    std::vector<CurvePoint> points = {{kMinX, 0.0}, {2.0, 0.3}, {2.6, -0.2}, {3.5, 0.6}, {kMaxX, -0.1}};
    const Settings settings{48000.0, 8192, 18.0, 1.2};
    NEqualizerFilter filter;
    Rebuild(filter, StraightCurve(points), settings);
    // This read makes the filter compute the first curve, which the runs below are measured
    // against. Element 1000 is at 2929.7 Hz, x = 3.467, between points 2 and 3, so moving point 2
    // does affect it.
    const std::array<float, 4> kept = filter.GetRotation(1000);

    // A point that glides and ends where it began changes nothing, however far it went meanwhile.
    for (const double y : {0.0, 0.4, -0.9, -0.2}) {
        points[2].y = y;
        Rebuild(filter, StraightCurve(points), settings);
    }
    EXPECT_EQ(filter.GetRecomputedBinCount(), 0);
    EXPECT_EQ(filter.GetRotation(1000), kept);

    // One that glides on to a new place is computed for that place, over its segments only.
    for (const double y : {0.1, 0.8, 0.45}) {
        points[2].y = y;
        Rebuild(filter, StraightCurve(points), settings);
    }
    NEqualizerFilter fresh;
    Rebuild(fresh, StraightCurve(points), settings);
    EXPECT_TRUE(SameResponse(filter, fresh));
    int expected = 0;
    // Moving point 2 changes the curve from x = 2.0 to 3.5, or 100 Hz to 3162 Hz. With bins 5.859
    // Hz apart, those are bins 18 to 539, so 522 are expected.
    for (int k = filter.GetFirstFilteredElement() / 2; k < settings.size / 2; ++k) {
        const double x = std::log10(k * settings.rate / settings.size);
        expected += x >= points[1].x && x < points[3].x ? 1 : 0;
    }
    EXPECT_EQ(filter.GetRecomputedBinCount(), expected);
}

TEST(EqualizerFilter, ARebuildThatFailsKeepsTheResponseThatWasPending) {
    const Settings settings;
    const NEnvelope wanted = StraightCurve({{kMinX, 0.2}, {2.5, -0.5}, {kMaxX, 0.4}});
    NEqualizerFilter filter;
    Rebuild(filter, StraightCurve(kTilt), settings);
    // Besides showing that the first curve has an effect, this read completes it, so the next
    // rebuild is the one left pending.
    ASSERT_NE(filter.GetGain(1000), 1.0f);
    Rebuild(filter, wanted, settings);
    NEnvelope broken = wanted;
    broken.GetPoint(1).type = static_cast<NEnvelopePointType>(12);
    // The broken curve is refused while the wanted one still waits. The comparison below then asks
    // for the wanted response, not for the first curve's.
    EXPECT_ANY_THROW(Rebuild(filter, broken, settings));
    NEqualizerFilter fresh;
    Rebuild(fresh, wanted, settings);
    EXPECT_TRUE(SameResponse(filter, fresh));
}

TEST(EqualizerFilter, AMovedPointRecomputesTheBinsOfItsSegmentsAndStaysWithTheFormula) {
    std::vector<CurvePoint> points = {{kMinX, 0.0}, {2.0, 0.3}, {2.6, -0.2}, {3.5, 0.6}, {kMaxX, -0.1}};
    const Settings settings{48000.0, 8192, 18.0, 1.2};
    NEqualizerFilter filter;
    Rebuild(filter, StraightCurve(points), settings);
    // A frame between the two rebuilds computes the first curve.
    filter.Apply(settings.size, std::vector<float>(settings.size, 1.0f).data());
    // Point 2 is between points 1 and 3, so the bins of the segments on both its sides change, and
    // those outside them keep what the frame computed.
    points[2].y = 0.45;
    Rebuild(filter, StraightCurve(points), settings);

    int expected = 0;
    const int firstBin = filter.GetFirstFilteredElement() / 2;
    for (int k = firstBin; k < settings.size / 2; ++k) {
        const double x = std::log10(k * settings.rate / settings.size);
        expected += x >= points[1].x && x < points[3].x ? 1 : 0;
    }
    EXPECT_EQ(filter.GetRecomputedBinCount(), expected);

    // Every bin, recomputed or kept, against the formula in long double: gains within 2e-6 of their value,
    // rotations within 1e-6 (each angle is reduced to ±π before it is rounded to float).
    for (int i = filter.GetFirstFilteredElement(); i < settings.size; i += 2) {
        const long double x =
            std::log10(i * static_cast<long double>(settings.rate) / (2.0L * settings.size));
        const long double gain = std::pow(10.0L, settings.range * CurveAt(points, x) / 20.0L);
        const long double a = -0.1L * settings.phase * settings.range * SlopeAt(points, x);
        ASSERT_NEAR(filter.GetGain(i), static_cast<double>(gain), 2e-6 * static_cast<double>(gain)) << i;
        const auto m = filter.GetRotation(i);
        ASSERT_NEAR(m[0], static_cast<double>(std::cos(a)), 1e-6) << i;
        ASSERT_NEAR(m[2], static_cast<double>(std::sin(a)), 1e-6) << i;
    }
}

TEST(EqualizerFilter, RebuildsWithinTheRoomMadeAndTheApplicationsThatComputeThemAllocateNothing) {
    NEnvelope curve = StraightCurve({{kMinX, 0.0}, {2.2, 0.5}, {3.1, -0.4}, {kMaxX, 0.1}});
    Settings settings;
    NEqualizerFilter filter;
    // Matches the cap on points in CurveEditor. With less room, a rebuild of a fuller curve could
    // allocate and fail the test.
    filter.Reserve(24);
    CurveEditor editor(7u);
    std::vector<float> spectrum(NEqualizerFilter::kMaxSize, 0.5f);
    // From the first rebuild on, with points added up to the room made (the edits themselves allocate),
    // and with one or two rebuilds before each application.
    long allocations = 0;
    for (int step = 0; step < 300; ++step) {
        {
            // The inner block ends the counter before the edit below, whose own allocations must
            // not be counted.
            ffttest::AllocationCounter counter;
            Rebuild(filter, curve, settings);
            if (step % 2 == 0)
                filter.Apply(filter.GetSize(), spectrum.data());
            allocations += counter.Count();
        }
        editor.Edit(curve, settings);
    }
    EXPECT_EQ(allocations, 0);
}

TEST(EqualizerFilter, ACopyOrAMovedFilterKeepsTheResponseAndRebuildsAsAFreshOne) {
    std::vector<CurvePoint> points = {{kMinX, 0.2}, {2.5, -0.5}, {kMaxX, 0.4}};
    const Settings settings;
    NEqualizerFilter original;
    Rebuild(original, StraightCurve(points), settings);
    NEqualizerFilter copy = original;
    EXPECT_TRUE(SameResponse(copy, original));

    points[1].y = 0.7;
    NEqualizerFilter fresh;
    Rebuild(fresh, StraightCurve(points), settings);
    // Copy and original are rebuilt one after the other, so state shared between them would show
    // as a difference from the fresh filter in one of the two.
    Rebuild(copy, StraightCurve(points), settings);
    Rebuild(original, StraightCurve(points), settings);
    EXPECT_TRUE(SameResponse(copy, fresh));
    EXPECT_TRUE(SameResponse(original, fresh));

    // Moved in (as a state load swaps in a filter built aside), it goes on rebuilding in part.
    NEqualizerFilter moved;
    moved = std::move(original);
    points[1].x = 2.9;
    NEqualizerFilter freshAgain;
    Rebuild(freshAgain, StraightCurve(points), settings);
    Rebuild(moved, StraightCurve(points), settings);
    EXPECT_TRUE(SameResponse(moved, freshAgain));
    // Moving the middle of three points changes both segments, so the bins left to keep are those
    // above 20 kHz, where the last value is held: 3414 to 4095 here.
    EXPECT_LT(moved.GetRecomputedBinCount(), settings.size / 2 - moved.GetFirstFilteredElement() / 2);
}

TEST(EqualizerFilter, WorkPendingWhenAFilterIsCopiedOrMovedIsDoneByTheNewOne) {
    std::vector<CurvePoint> points = {{kMinX, 0.2}, {2.5, -0.5}, {kMaxX, 0.4}};
    const Settings settings;
    NEqualizerFilter fresh;
    Rebuild(fresh, StraightCurve(points), settings);
    std::vector<float> expected(settings.size, 0.25f);
    fresh.Apply(settings.size, expected.data());

    // Copying and moving are tested alike, each from a newly staged filter.
    for (const bool move : {false, true}) {
        NEqualizerFilter staged;
        Rebuild(staged, StraightCurve({{kMinX, -0.3}, {3.0, 0.1}, {kMaxX, 0.4}}), settings);
        // Computes the first curve, so that what is pending at the transfer is a change to an
        // existing response and not a first build.
        staged.Apply(settings.size, std::vector<float>(settings.size).data());
        // Rebuilt for the wanted curve, and copied or moved in before any frame completed it.
        Rebuild(staged, StraightCurve(points), settings);
        NEqualizerFilter live;
        if (move)
            live = std::move(staged);
        else
            live = staged;
        std::vector<float> spectrum(settings.size, 0.25f);
        // The first frame after the transfer has to finish the pending work by itself, as nothing
        // has read the filter yet.
        live.Apply(settings.size, spectrum.data());
        EXPECT_EQ(std::memcmp(spectrum.data(), expected.data(), spectrum.size() * sizeof(float)), 0)
            << (move ? "moved" : "copied");
        EXPECT_TRUE(SameResponse(live, fresh)) << (move ? "moved" : "copied");
    }
}

// From quality 2 on the size stays at 8192 and just the overlap grows, 2, 8, 32. The qualities -7
// and 99 must give the same pairs as 0 and 4.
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

TEST(EqualizerFilter, ACurveWithMorePointsThanTheRoomMadeMakesRoomForTheRebuildsAfterIt) {
    // A loaded curve of more points than editing gives: its first rebuild (the loading thread's) may
    // allocate, the ones after it (the audio thread's, alternating between the two kept curves) may not.
    std::vector<CurvePoint> points;
    // The y values cycle through 0, 0.2 and 0.4, so no segment is flat.
    for (int i = 0; i < 300; ++i)
        points.push_back({kMinX + (kMaxX - kMinX) * i / 299.0, (i % 3) * 0.2});
    Settings settings;
    NEqualizerFilter filter;
    filter.Reserve(16);
    std::vector<float> spectrum(NEqualizerFilter::kMaxSize, 0.5f);
    Rebuild(filter, StraightCurve(points), settings);
    filter.Apply(filter.GetSize(), spectrum.data());
    // The curves are made ahead of the counter, since building them allocates.
    std::vector<NEnvelope> moved;
    for (int step = 0; step < 4; ++step) {
        // Point 150 starts at y = 0 (150 is divisible by 3), so step 0 rebuilds with an unchanged
        // curve and the other three move the point.
        points[150].y = 0.1 * step;
        moved.push_back(StraightCurve(points));
    }
    ffttest::AllocationCounter counter;
    for (const NEnvelope& curve : moved) {
        Rebuild(filter, curve, settings);
        filter.Apply(filter.GetSize(), spectrum.data());
    }
    EXPECT_EQ(counter.Count(), 0);
}
