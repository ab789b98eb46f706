#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeBlend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

/// A curve over x 0 ... 10, y -1 ... 1, through `points` (x, y), straight unless said otherwise.
NEnvelope Curve(std::initializer_list<std::array<double, 2>> points) {
    NEnvelope curve;
    curve.SetRangeX(0.0, 10.0);
    curve.SetRangeY(-1.0, 1.0);
    for (const auto& [x, y] : points)
        curve.AddPoint(x, y, 0.0);
    return curve;
}

/// The weighted mean of the curves' values at `x`, each curve evaluated on its own.
double MeanAt(const std::vector<const NEnvelope*>& curves, const std::vector<double>& weights, double x) {
    double sum = 0.0;
    double total = 0.0;
    for (size_t k = 0; k < curves.size(); ++k)
        if (weights[k] > 0.0) {
            sum += weights[k] * curves[k]->GetValueAt(x);
            total += weights[k];
        }
    return sum / total;
}

struct Slots {
    NEnvelope four = Curve({{0, 0}, {2, 0.8}, {5, -0.6}, {10, 0.5}});
    NEnvelope fourAlike = Curve({{0, -0.2}, {2, 0.1}, {5, 0.9}, {10, -1}});
    NEnvelope seven = Curve({{0, 0.3}, {1, -0.9}, {1.5, 0.4}, {3, 0.4}, {3 + 1e-10, -0.5}, {8, 1}, {10, 0}});
    NEnvelope one = Curve({{4, 0.3}});
    /// A fourth-order bend and a rounded corner.
    NEnvelope bent = [] {
        NEnvelope curve = Curve({{0, 0}, {3, 0.9}, {6, -0.4}, {10, 0}});
        curve.GetPoint(0).c = 0.7;
        curve.GetPoint(2).smoothX1 = 0.5;
        return curve;
    }();
};

} // namespace

TEST(EnvelopeBlend, ACurveAloneIsCopiedExactly) {
    Slots s;
    s.seven.SetDrawingMode(1);
    for (const NEnvelope* curve : {&s.four, &s.seven, &s.one, &s.bent}) {
        NEnvelope result = Curve({{1, 1}});
        const std::array<const NEnvelope*, 4> curves{&s.four, curve, &s.one, &s.bent};
        NBlendEnvelopes(curves, std::array{0.0, 1.0, 0.0, -0.0}, result);
        EXPECT_TRUE(NEnvelopesEqual(result, *curve)) << curve->GetPointCount();
        EXPECT_EQ(result.GetDrawingMode(), curve->GetDrawingMode());
    }
    // Curves alike blend to themselves, bends and all, at any weights.
    const Slots same;
    NEnvelope result = Curve({{1, 1}});
    NBlendEnvelopes(std::array<const NEnvelope*, 4>{&s.bent, &same.bent, &s.bent, &same.bent},
                    std::array{0.1, 0.2, 0.3, 0.4}, result);
    EXPECT_TRUE(NEnvelopesEqual(result, s.bent));
    // No weight: nothing to blend, nothing set.
    result = Curve({{1, 1}});
    NBlendEnvelopes(std::array<const NEnvelope*, 2>{&s.four, &s.one}, std::array{0.0, 0.0}, result);
    EXPECT_TRUE(NEnvelopesEqual(result, Curve({{1, 1}})));
}

TEST(EnvelopeBlend, TheResultIsTheWeightedMeanAtEveryXAndItsPointsNeverMeet) {
    Slots s;
    struct Case {
        const char* name;
        std::vector<const NEnvelope*> curves;
        std::vector<double> weights;
        double tolerance;
        int32_t points; // expected, or 0 for any
    };
    const Case cases[] = {
        {"equal counts", {&s.four, &s.fourAlike}, {0.5, 0.5}, 1e-12, 4},
        {"different counts", {&s.four, &s.seven}, {0.3, 0.7}, 1e-12, 9},
        {"a single point", {&s.one, &s.four}, {0.75, 0.25}, 1e-12, 5},
        {"four slots", {&s.four, &s.seven, &s.one, &s.fourAlike}, {0.25, 0.25, 0.25, 0.25}, 1e-12, 0},
        // Bends are sampled finely enough to stay far below a tenth of a dB at any range.
        {"bent", {&s.bent, &s.four}, {0.6, 0.4}, 1e-3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NEnvelope result;
        NBlendEnvelopes(c.curves, c.weights, result);
        if (c.points != 0) {
            EXPECT_EQ(result.GetPointCount(), c.points);
        }
        ASSERT_GE(result.GetPointCount(), 2);
        EXPECT_EQ(result.GetPoint(0).x, 0.0);
        EXPECT_EQ(result.GetPoint(result.GetPointCount() - 1).x, 10.0);
        // The ends as a new curve has them, the inner points as new points.
        NEnvelope fresh;
        fresh.AddEndPoints(0.0, 0.0);
        EXPECT_EQ(result.GetPoint(0).flags, fresh.GetPoint(0).flags);
        EXPECT_EQ(result.GetPoint(result.GetPointCount() - 1).flags, fresh.GetPoint(1).flags);
        for (int32_t i = 1; i + 1 < result.GetPointCount(); ++i)
            ASSERT_EQ(result.GetPoint(i).flags, NEnvelopePoint().flags) << i;
        for (int32_t i = 1; i < result.GetPointCount(); ++i)
            ASSERT_GT(result.GetPoint(i).x, result.GetPoint(i - 1).x) << i;
        // Every x of a fine grid and every point of the slots, the vertical step's two sides included.
        std::vector<double> xs;
        for (int32_t i = 0; i <= 1000; ++i)
            xs.push_back(i * 0.01);
        for (const NEnvelope* curve : c.curves)
            for (int32_t i = 0; i < curve->GetPointCount(); ++i)
                xs.push_back(curve->GetPoint(i).x);
        for (const double x : xs)
            ASSERT_NEAR(result.GetValueAt(x), MeanAt(c.curves, c.weights, x), c.tolerance) << x;
    }
}

TEST(EnvelopeBlend, ABlendKeepsToTheLargestPointCountOfItsCurves) {
    // Four smooth curves of 200 points each, every one at x of its own: their union has 800 points.
    std::array<NEnvelope, 4> slots;
    for (size_t k = 0; k < slots.size(); ++k) {
        slots[k].SetRangeX(0.0, 10.0);
        slots[k].SetRangeY(-1.0, 1.0);
        for (int32_t i = 0; i < 200; ++i) {
            const double x = i == 0     ? 0.0
                             : i == 199 ? 10.0
                                        : (i + 0.2 * static_cast<double>(k)) * 10.0 / 199.0;
            slots[k].AddPoint(x, 0.8 * std::sin(x + static_cast<double>(k)), 0.0);
        }
    }
    const std::vector<const NEnvelope*> curves{&slots[0], &slots[1], &slots[2], &slots[3]};
    const std::vector<double> weights{0.1, 0.2, 0.3, 0.4};
    NEnvelope result;
    NBlendEnvelopes(curves, weights, result);
    EXPECT_EQ(result.GetPointCount(), 200);
    EXPECT_EQ(result.GetPoint(0).x, 0.0);
    EXPECT_EQ(result.GetPoint(result.GetPointCount() - 1).x, 10.0);
    for (int32_t i = 1; i < result.GetPointCount(); ++i)
        ASSERT_GT(result.GetPoint(i).x, result.GetPoint(i - 1).x) << i;
    // Every point kept is the mean exactly; what is left out lies close to the line of what stays, far
    // below a hundredth of the range.
    for (int32_t i = 0; i < result.GetPointCount(); ++i) {
        const double x = result.GetPoint(i).x;
        ASSERT_NEAR(result.GetPoint(i).y, MeanAt(curves, weights, x), 1e-12) << x;
    }
    for (int32_t i = 0; i <= 1000; ++i)
        ASSERT_NEAR(result.GetValueAt(i * 0.01), MeanAt(curves, weights, i * 0.01), 2e-3) << i * 0.01;
}

TEST(EnvelopeBlend, EndPointsKeepTheHeaviestCurvesFlags) {
    NEnvelope heavy = Curve({{0, 0.5}, {5, -0.5}, {10, 0.2}});
    heavy.GetPoint(0).flags = NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY | NEnvelopePoint::kSelected;
    heavy.GetPoint(2).flags = NEnvelopePoint::kFixedX | NEnvelopePoint::kLocked;
    // The light curve's first point is inside the range: the blend's first point still lies on its end.
    NEnvelope light = Curve({{1, -0.3}, {10, 0.9}});
    const std::vector<const NEnvelope*> curves{&light, &heavy};
    const std::vector<double> weights{0.25, 0.75};
    NEnvelope blend;
    NBlendEnvelopes(curves, weights, blend);
    ASSERT_GE(blend.GetPointCount(), 3);
    EXPECT_EQ(blend.GetPoint(0).flags, NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY);
    EXPECT_EQ(blend.GetPoint(blend.GetPointCount() - 1).flags,
              NEnvelopePoint::kFixedX | NEnvelopePoint::kLocked);
    for (int32_t i = 1; i + 1 < blend.GetPointCount(); ++i)
        EXPECT_EQ(blend.GetPoint(i).flags, NEnvelopePoint{}.flags) << "point " << i;

    // A heaviest curve without a point on an end gives that end a new point's flags, fixed in x.
    NEnvelope inner = Curve({{2, 0.1}, {8, -0.1}});
    const std::vector<const NEnvelope*> others{&inner, &light};
    NBlendEnvelopes(others, weights, blend);
    EXPECT_EQ(blend.GetPoint(0).flags, NEnvelopePoint{}.flags | NEnvelopePoint::kFixedX);
}
