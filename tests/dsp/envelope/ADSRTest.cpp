/*
 * Checks how NADSR turns stage times, levels and shapes into an envelope of points, and that its
 * computer and stage boundaries follow that envelope. Most cases set the values first and then
 * call UpdateEnvelope before they read points, boundaries or curve values. The expected x
 * positions are running sums of the stage times multiplied by the scale, with a fixed stretch of
 * 0.05 for the sustain between decay and release. Further cases cover drawn attack and release
 * curves and the lock that is held during an update.
 */
#include "dsp/envelope/NADSR.h"

#include "foundation/threads/NSynchronizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Value = NADSR::Value;

struct StagePoint {
    double x, y;
};

std::vector<StagePoint> PointsOf(const NEnvelope& envelope) {
    std::vector<StagePoint> points;
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        points.push_back({envelope.GetPoint(i).x, envelope.GetPoint(i).y});
    return points;
}

// Sets the times, the sustain level and the scale but leaves smoothing and the shapes as they are.
// Callers run UpdateEnvelope afterwards, once any further values are set.
void Configure(NADSR& adsr, double delay, double attack, double hold, double decay, double release,
               double sustain, double scale) {
    adsr.SetValue(Value::Delay, delay);
    adsr.SetValue(Value::Attack, attack);
    adsr.SetValue(Value::Hold, hold);
    adsr.SetValue(Value::Decay, decay);
    adsr.SetValue(Value::Release, release);
    adsr.SetValue(Value::Sustain, sustain);
    adsr.SetValue(Value::Scale, scale);
}

/// Counts acquisitions and checks that they are balanced.
class CountingLock : public NSynchronizer {
public:
    int Lock(int) override {
        ++locks;
        ++held;
        return 0;
    }
    void Unlock() override { --held; }
    int locks = 0;
    // Back at 0 when each Lock has had its Unlock; locks keeps the total.
    int held = 0;
};

struct StageCase {
    const char* name;
    double delay, attack, hold, decay, release, sustain, scale;
    std::vector<StagePoint> expected;
};

} // namespace

TEST(ADSR, NewEnvelopeHasUnitScaleAndOnlyTheFixedSustainStretch) {
    NADSR adsr;
    EXPECT_EQ(adsr.GetValue(Value::Scale), 1.0);
    EXPECT_EQ(NADSR::GetValueName(10), NString("Reserved"));
    EXPECT_EQ(NADSR::GetValueName(7), NString("Attack shape"));
    EXPECT_TRUE(NADSR::GetValueName(11).IsEmpty());
    // With no stage times set, what remains is the sustain stretch, 0.05 at scale 1.
    EXPECT_DOUBLE_EQ(adsr.GetBoundary(NADSR::Boundary::ReleaseEnd), 0.05);
    EXPECT_DOUBLE_EQ(adsr.GetEnvelope().GetMaxX(), 0.05);
}

TEST(ADSR, StagePointsFollowTheStageTimes) {
    // In the first case the ends add up as 0.1, 0.3, 0.6, 1.0, then 1.05 after the sustain stretch
    // and 1.55 after the release. A stage of length 0 adds no point. At full sustain the decay's
    // end at (1.0, 1) is left out, as it lies on a level line, but its 0.4 still counts towards
    // 1.05. Scale 2 doubles the stretch as well, from 2.0 to 2.1.
    const std::vector<StageCase> cases = {
        {"all stages",
         0.1,
         0.2,
         0.3,
         0.4,
         0.5,
         0.6,
         1.0,
         {{0, 0}, {0.1, 0}, {0.3, 1}, {0.6, 1}, {1.0, 0.6}, {1.05, 0.6}, {1.55, 0}}},
        {"no delay",
         0,
         0.2,
         0.3,
         0.4,
         0.5,
         0.6,
         1.0,
         {{0, 0}, {0.2, 1}, {0.5, 1}, {0.9, 0.6}, {0.95, 0.6}, {1.45, 0}}},
        {"no hold",
         0.1,
         0.2,
         0,
         0.4,
         0.5,
         0.6,
         1.0,
         {{0, 0}, {0.1, 0}, {0.3, 1}, {0.7, 0.6}, {0.75, 0.6}, {1.25, 0}}},
        {"full sustain",
         0.1,
         0.2,
         0.3,
         0.4,
         0.5,
         1.0,
         1.0,
         {{0, 0}, {0.1, 0}, {0.3, 1}, {0.6, 1}, {1.05, 1}, {1.55, 0}}},
        {"scale 2, sustain stretch included",
         0.1,
         0.2,
         0.3,
         0.4,
         0.5,
         0.6,
         2.0,
         {{0, 0}, {0.2, 0}, {0.6, 1}, {1.2, 1}, {2.0, 0.6}, {2.1, 0.6}, {3.1, 0}}},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        NADSR adsr;
        Configure(adsr, c.delay, c.attack, c.hold, c.decay, c.release, c.sustain, c.scale);
        adsr.UpdateEnvelope();
        const std::vector<StagePoint> points = PointsOf(adsr.GetEnvelope());
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-12) << "point " << i;
            EXPECT_EQ(points[i].y, c.expected[i].y) << "point " << i;
        }
        EXPECT_NEAR(adsr.GetEnvelope().GetMaxX(), c.expected.back().x, 1e-12);
        EXPECT_NEAR(adsr.GetBoundary(NADSR::Boundary::ReleaseEnd), c.expected.back().x, 1e-12);
        // The computer follows the new curve: the sustain level just before the release.
        const double releaseStart = adsr.GetBoundary(NADSR::Boundary::SustainEnd);
        EXPECT_NEAR(adsr.GetComputer().GetValue(releaseStart - 1e-9), c.sustain, 1e-6);
    }
}

TEST(ADSR, StagePointsCarryShapesAndRoundingAsSet) {
    NADSR adsr;
    Configure(adsr, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1.0);
    adsr.SetValue(Value::Smoothing, 0.25);
    adsr.SetValue(Value::AttackShape, 0.5);
    adsr.SetValue(Value::DecayShape, 0.3);
    adsr.SetValue(Value::ReleaseShape, -0.7);
    adsr.UpdateEnvelope();
    const NEnvelope& envelope = adsr.GetEnvelope();
    ASSERT_EQ(envelope.GetPointCount(), 7);
    // A point's curvature bends the segment that starts there: entry 1 is the attack, 3 the decay
    // and 5 the release. The attack shape arrives negated, 0.5 as -0.5, while the decay and
    // release shapes keep their sign. The first point repeats the attack's value and the hold
    // repeats the decay's.
    const double curvature[] = {-0.5, -0.5, 0.3, 0.3, 0.0, -0.7, 0.0};
    // The first point, the release's start and the last point stay sharp. The decay's end is
    // rounded on its arriving side only, so its smoothX2 is 0.
    const double smoothX1[] = {0, 0.25, 0.25, 0.25, 0.25, 0, 0};
    const double smoothX2[] = {0, 0.25, 0.25, 0.25, 0, 0, 0};
    for (int32_t i = 0; i < 7; ++i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        EXPECT_EQ(point.c, curvature[i]) << i;
        EXPECT_EQ(point.smoothX1, smoothX1[i]) << i;
        EXPECT_EQ(point.smoothX2, smoothX2[i]) << i;
        EXPECT_EQ(point.flags, 0) << i;
        EXPECT_EQ(point.type, NEnvelopePointType::Mode2) << i;
    }
}

TEST(ADSR, OppositeAttackShapesBendTheAttackToOppositeSides) {
    double middle[2];
    for (int side = 0; side < 2; ++side) {
        NADSR adsr;
        Configure(adsr, 0, 1, 0, 1, 1, 0.5, 1.0);
        adsr.SetValue(Value::AttackShape, side == 0 ? 0.8 : -0.8);
        adsr.UpdateEnvelope();
        // The attack lasts 1, so 0.5 is its middle. The product below is negative only if the two
        // deviations have opposite signs; a shape without effect would give 0 and fail too. Which
        // sign bends upwards is left open.
        middle[side] = adsr.GetComputer().GetValue(0.5);
    }
    // The straight attack passes 0.5 at its middle.
    EXPECT_LT((middle[0] - 0.5) * (middle[1] - 0.5), 0.0);
}

TEST(ADSR, CustomReleaseStartsWhereTheDrawnAttackAndDecayEnd) {
    NADSR adsr;
    Configure(adsr, 0, 2, 0, 0, 4, 0, 1.0);
    adsr.SetCustomShape(true);
    NEnvelope& attack = adsr.GetCustomAttackDecay();
    attack.AddPoint(0.0, 0.0, 0.0);
    attack.AddPoint(0.5, 1.0, 0.0);
    attack.AddPoint(1.0, 0.8, 0.0);
    NEnvelope& release = adsr.GetCustomRelease();
    // Drawn to fill its y range, so that fitting the scaled copy to its scaled range keeps its shape.
    release.SetRangeY(0.0, 0.5);
    release.AddPoint(0.0, 0.5, 0.0);
    release.AddPoint(0.5, 0.25, 0.0);
    release.AddPoint(1.0, 0.0, 0.0);
    adsr.UpdateEnvelope();

    EXPECT_DOUBLE_EQ(adsr.GetBoundary(NADSR::Boundary::AttackEnd), 2.0);
    EXPECT_DOUBLE_EQ(adsr.GetBoundary(NADSR::Boundary::SustainEnd), 2.05);
    EXPECT_DOUBLE_EQ(adsr.GetBoundary(NADSR::Boundary::ReleaseEnd), 6.05);
    const std::vector<StagePoint> points = PointsOf(adsr.GetEnvelope());
    ASSERT_EQ(points.size(), 6u);
    // The attack's x of 0 .. 1 is stretched to 2, and its last y, 0.8, becomes the sustain level
    // although Sustain is 0. The release starts at 2.05 and lasts 4, so its middle falls at 2.05 +
    // 0.5 * 4 = 4.05. Its y is scaled by 0.8 / 0.5 = 1.6 to join without a jump, which turns 0.25
    // into 0.4.
    const StagePoint expected[] = {{0, 0}, {1, 1}, {2, 0.8}, {2.05, 0.8}, {4.05, 0.4}, {6.05, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-12) << i;
    }
    EXPECT_DOUBLE_EQ(adsr.GetEnvelope().GetMaxX(), 6.05);
    // The drawn curves themselves stay as drawn.
    EXPECT_EQ(release.GetPoint(0).y, 0.5);
    EXPECT_EQ(attack.GetPoint(2).x, 1.0);
}

TEST(ADSR, UpdateHoldsTheLentLock) {
    NADSR adsr;
    CountingLock lock;
    adsr.SetLock(&lock);
    adsr.UpdateEnvelope();
    // One update takes the lock once, not once per stage, and has given it back by the time it
    // returns.
    EXPECT_EQ(lock.locks, 1);
    EXPECT_EQ(lock.held, 0);
}
