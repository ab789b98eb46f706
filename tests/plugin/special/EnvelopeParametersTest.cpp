/*
 * Checks the adapters that show an envelope's points to the host as a fixed row of parameters from
 * 0 to 1, four per point in the order x, y, curvature, smoothness. The fixture builds one
 * three-point curve, and the tests write through the adapter and then look at the points
 * themselves. The counting effect and the graph double record who was told and whether the lock
 * was held. Ordinary sets clamp, store and notify; silent sets belong to a glide, which starts and
 * ends with `SetParameterInterpolating` and must leave the points as they were or as a morph step
 * left them.
 */
#include "SpecialParameterTestSupport.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeBlend.h"
#include "plugin/special/NEnvelopeParameters.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using specialtest::CountingPlugin;
using specialtest::Utf8;

/// A graph over an envelope that counts the calls of its change handlers.
class TestGraph : public NEnvelopeGraphLink {
public:
    NEnvelope& GetLinkedEnvelope() override {
        // A load swaps the envelope under the effect's lock: it may be asked for only under that lock.
        if (lock != nullptr && lock->held == 0)
            ++unlockedReads;
        return envelope;
    }
    // The graph offers no lock of its own, so the locking these tests count is that of the effect.
    NSynchronizer* GetLinkedLock() override { return nullptr; }
    void CallChangeHandlers() override { ++changeCalls; }
    NEvent<NOnNotifyParams>& GetParameterChangeEvent() override { return parameterChange; }

    NEnvelope envelope;
    NEvent<NOnNotifyParams> parameterChange;
    int changeCalls = 0;
    // Null until a test sets it, so the fixture's own setup and the other tests are not counted as
    // unlocked reads.
    const specialtest::CountingLock* lock = nullptr;
    int unlockedReads = 0;
};

/// Three points over x 0 ... 10, y −2 ... 2: (0, 0), (4, 1) with asymmetric rounding, (10, −1).
class EnvelopeParameters : public ::testing::Test {
protected:
    EnvelopeParameters() : parameters("Shape", plugin, graph, nullptr) {
        NEnvelope& e = graph.envelope;
        e.SetRangeX(0.0, 10.0);
        e.SetRangeY(-2.0, 2.0);
        e.AddPoint(0.0, 0.0, 0.0).flags |= NEnvelopePoint::kFixedX;
        // The reference is last used before the next `AddPoint`, so nothing here depends on points
        // keeping their address when one is added.
        NEnvelopePoint& middle = e.AddPoint(4.0, 1.0, 0.5);
        // With the sides unlocked, the left and right rounding can differ. The tests need this: a
        // glide that lost the right side would go unnoticed on a symmetric point.
        middle.flags &= ~NEnvelopePoint::kLockSides;
        middle.smoothX1 = 0.25;
        middle.smoothX2 = 0.75;
        e.AddPoint(10.0, -1.0, 0.0).flags |= NEnvelopePoint::kFixedX;
    }

    // Counts from 0, while parameter names count from 1: `Point(1)` is "Point 2", at indices 4 to
    // 7.
    NEnvelopePoint& Point(int i) { return graph.envelope.GetPoint(i); }

    // The order of these members matters: the adapter is built over the effect and the graph, so
    // both must be constructed before it and destroyed after it.
    CountingPlugin plugin;
    TestGraph graph;
    ParameterEnvelopeGraph parameters;
};

TEST_F(EnvelopeParameters, ValuesTextsAndParsingFollowTheirPart) {
    struct Case {
        int index;
        double value;
        const char* text;
        const char* typed;
        double parsed;
    };
    // Point 2 (indices 4 to 7): x 4 of 0 ... 10, y 1 of −2 ... 2, curvature 0.5, left rounding 0.25.
    for (const Case c : {Case{4, 0.4, "40.0%", "40%", 0.4}, Case{5, 0.75, "75.0%", "75", 0.75},
                         Case{6, 0.75, "50.0%", "50%", 0.75}, Case{7, 0.25, "25.0%", "25 %", 0.25}}) {
        // x gives 4 / 10 = 0.4 and y gives (1 + 2) / 4 = 0.75, and their texts show that position.
        // Curvature runs from −1 to 1, so 0.5 is stored as (0.5 + 1) / 2 = 0.75 while its text
        // shows the curvature itself, 50%. Smoothness reads the left side, 0.25, not the right
        // one.
        EXPECT_DOUBLE_EQ(parameters.GetParameter(c.index), c.value) << c.index;
        EXPECT_EQ(Utf8(parameters.GetParameterValueName(c.index)), c.text) << c.index;
        EXPECT_DOUBLE_EQ(parameters.ParseParameterValueName(c.index, c.typed), c.parsed) << c.index;
    }
    EXPECT_EQ(Utf8(parameters.GetParameterValueNameFrom01(6, 0.25)), "-50.0%");
    // An index splits into point and part by division by four: 4 is point 2 with remainder 0, x;
    // 19 is point 5 with remainder 3, smoothness.
    EXPECT_EQ(Utf8(parameters.GetParameterName(4)), "Point 2 X");
    EXPECT_EQ(Utf8(parameters.GetParameterName(19)), "Point 5 smoothness");
    // The count stays at five points of four values although the curve has three, so it does not
    // follow the points.
    EXPECT_EQ(parameters.GetParameterCount(), 20);
}

TEST_F(EnvelopeParameters, IndicesBeyondThePointsReadZeroAndSetNothing) {
    // Three points fill indices 0 to 11, which leaves 12 to 19 without a point behind them.
    for (int index = 12; index < 20; ++index) {
        EXPECT_EQ(parameters.GetParameter(index), 0.0) << index;
        EXPECT_TRUE(parameters.GetParameterValueName(index).IsEmpty()) << index;
    }
    parameters.SetParameter(12, 0.5, false);
    EXPECT_EQ(graph.envelope.GetPointCount(), 3);
    EXPECT_EQ(plugin.changes, 0);
    EXPECT_EQ(graph.changeCalls, 0);
}

TEST_F(EnvelopeParameters, AHostSetWritesUnderTheLockAndTellsGraphAndEffect) {
    parameters.SetParameter(5, 1.0, false);
    EXPECT_EQ(Point(1).y, 2.0);
    EXPECT_EQ(graph.changeCalls, 1);
    EXPECT_EQ(plugin.changes, 1);
    // The effect is told −1 rather than index 5.
    EXPECT_EQ(plugin.lastIndex, -1);
    EXPECT_TRUE(plugin.heldWhenChanged);

    // One smoothness value drives both sides: a host set makes them equal even on a point whose
    // sides are unlocked.
    parameters.SetParameter(7, 0.5, false);
    EXPECT_EQ(Point(1).smoothX1, 0.5);
    EXPECT_EQ(Point(1).smoothX2, 0.5);
    parameters.SetParameter(6, 0.0, false);
    EXPECT_EQ(Point(1).c, -1.0);

    const int locksBefore = plugin.lock.locks;
    parameters.GetParameter(5);
    parameters.GetParameterValueName(5);
    // Each of the two reads takes the lock exactly once, and the count of holds then returns to
    // zero.
    EXPECT_EQ(plugin.lock.locks, locksBefore + 2) << "reads take the lock too";
    EXPECT_EQ(plugin.lock.held, 0);
}

TEST_F(EnvelopeParameters, OutOfRangeValuesAreClampedAndNaNIsIgnored) {
    // 1.7 counts as 1 and lands on the top of the range, −2 + 1 · 4 = 2; −3 counts as 0 and lands
    // on −2. Both are real changes, while NaN adds none, hence two notices in all.
    parameters.SetParameter(5, 1.7, false);
    EXPECT_EQ(Point(1).y, 2.0);
    parameters.SetParameter(5, -3.0, false);
    EXPECT_EQ(Point(1).y, -2.0);
    parameters.SetParameter(5, std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_EQ(Point(1).y, -2.0);
    EXPECT_EQ(plugin.changes, 2);
}

TEST_F(EnvelopeParameters, XStaysBetweenTheNeighboursAndFixedOrLockedPointsIgnoreSets) {
    parameters.SetParameter(4, 1.0, false);
    // A full-range x would put point 2 on its right neighbour at 10. It stops one gap short
    // instead, and likewise above the left neighbour at 0, so the points keep their order.
    EXPECT_EQ(Point(1).x, 10.0 - ParameterEnvelopeBase::kNeighbourGap);
    parameters.SetParameter(4, 0.0, false);
    EXPECT_EQ(Point(1).x, 0.0 + ParameterEnvelopeBase::kNeighbourGap);

    parameters.SetParameter(0, 0.5, false);
    EXPECT_EQ(Point(0).x, 0.0) << "fixed in x";
    parameters.SetParameter(1, 1.0, false);
    EXPECT_EQ(Point(0).y, 2.0) << "fixed in x only";

    Point(1).flags |= NEnvelopePoint::kLocked;
    // The count is taken after the earlier sets, so the last check shows that sets on a locked
    // point notify nobody as well as changing nothing.
    const int changes = plugin.changes;
    parameters.SetParameter(5, 0.0, false);
    parameters.SetParameter(6, 0.0, false);
    EXPECT_EQ(Point(1).y, 1.0);
    EXPECT_EQ(Point(1).c, 0.5);
    EXPECT_EQ(plugin.changes, changes);
}

TEST_F(EnvelopeParameters, AGlideEndsWithThePointsExactlyAsBefore) {
    // The host moved point 2 and its rounding just before the block: that is where the glide ends.
    const std::vector<NEnvelopePoint> before = {Point(0), Point(1), Point(2)};
    // The glide takes x from 9.5 down to 4, and the rounding from 0.6 to 0.25.
    const double startX = 0.95;
    const double startSmooth = 0.6;
    const double targetX = parameters.GetParameter(4);
    const double targetSmooth = parameters.GetParameter(7);

    // The block's glide: from the old values to the current ones, in silent steps.
    parameters.SetParameterInterpolating(4, true);
    parameters.SetParameter(4, startX, true);
    parameters.SetParameterInterpolating(7, true);
    parameters.SetParameter(7, startSmooth, true);
    // The smoothness setter writes both sides, so this step overwrites the right rounding of 0.75.
    // The final target is only the left value, 0.25, and cannot bring it back: the glide has to
    // remember the point.
    EXPECT_NE(Point(1).smoothX2, before[1].smoothX2) << "the glide writes through the setter";
    parameters.SetParameter(4, (startX + targetX) / 2, true);
    parameters.SetParameter(7, (startSmooth + targetSmooth) / 2, true);
    // Here the end of each glide comes before the write of its target; in the morph test below the
    // target comes first. The points must come out right in both orders.
    parameters.SetParameterInterpolating(4, false);
    parameters.SetParameter(4, targetX, true);
    parameters.SetParameterInterpolating(7, false);
    parameters.SetParameter(7, targetSmooth, true);

    // The comparison is exact on purpose: going through the 0 to 1 value and back must not leave a
    // rounding error in any point.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Point(i).x, before[i].x) << i;
        EXPECT_EQ(Point(i).y, before[i].y) << i;
        EXPECT_EQ(Point(i).c, before[i].c) << i;
        EXPECT_EQ(Point(i).smoothX1, before[i].smoothX1) << i;
        EXPECT_EQ(Point(i).smoothX2, before[i].smoothX2) << i;
        EXPECT_EQ(Point(i).flags, before[i].flags) << i;
    }
    EXPECT_EQ(plugin.changes, 0) << "silent sets tell nobody";
    EXPECT_EQ(graph.changeCalls, 0);

    // After the glide, host sets of the same index apply again.
    parameters.SetParameter(4, 0.5, false);
    // A remembered glide that outlived its end would put x back to 4 here.
    EXPECT_EQ(Point(1).x, 5.0);
}

TEST_F(EnvelopeParameters, AMorphStepDuringAGlideLeavesTheCurveAsBlended) {
    // Another slot's curve: the same three points at other heights.
    TestGraph slot;
    slot.envelope.CopyFrom(graph.envelope);
    // Gives heights 0, −0.5 and −1. The outer two match the fixture's curve, so only point 2
    // differs, at −0.5 instead of 1.
    for (int i = 0; i < 3; ++i)
        slot.envelope.GetPoint(i).y = -0.5 * i;
    ParameterEnvelopeGraph slotParameters("Shape", plugin, slot, nullptr);
    const auto source = slotParameters.TakeMorphSource();
    // Holds a borrowed pointer; `source` keeps ownership and has to live until the blend is made.
    const std::array<const ParameterEnvelopeBase::MorphSource*, 1> sources{source.get()};
    // A single source at full weight makes the blend equal to the slot's curve, so the result can
    // be compared with it directly.
    const auto blend = parameters.BlendMorphSources(sources, std::array{1.0});
    ASSERT_NE(blend, nullptr);

    // A glide of point 2's Y as a block runs it: steps, the final write of its target, then its end. The
    // morph step falls between two of the steps.
    const double target = parameters.GetParameter(5);
    parameters.SetParameterInterpolating(5, true);
    parameters.SetParameter(5, 0.1, true);
    ASSERT_TRUE(parameters.SetFromMorphSource(*blend));
    parameters.SetParameter(5, 0.4, true);
    parameters.SetParameter(5, target, true);
    parameters.SetParameterInterpolating(5, false);
    EXPECT_TRUE(NEnvelopesEqual(graph.envelope, slot.envelope)) << Point(1).y;

    // The next glide starts from the blend and ends on it.
    parameters.SetParameterInterpolating(4, true);
    parameters.SetParameter(4, 0.9, true);
    // No target is written this time: ending the glide alone has to bring x back from 9 to 4.
    parameters.SetParameterInterpolating(4, false);
    EXPECT_TRUE(NEnvelopesEqual(graph.envelope, slot.envelope)) << Point(1).x;
}

TEST_F(EnvelopeParameters, EveryEntryTakesTheEnvelopeUnderTheLock) {
    // Between a look at the envelope outside the lock and the lock, a load on another thread may swap
    // the envelope and free the one looked at.
    graph.lock = &plugin.lock;
    const auto source = parameters.TakeMorphSource();
    ASSERT_NE(source, nullptr);
    parameters.GetParameter(5);
    parameters.GetParameterValueName(5);
    parameters.SetParameter(5, 0.25, false);
    parameters.SetParameterInterpolating(5, true);
    parameters.SetParameterInterpolating(5, false);
    parameters.SetFromMorphSource(*source);
    EXPECT_EQ(graph.unlockedReads, 0);
    EXPECT_EQ(plugin.lock.held, 0);
}

TEST(EnvelopeParameter, AnEnvelopeWithoutItsEditorTellsOnlyTheEffect) {
    CountingPlugin plugin;
    NEnvelope envelope;
    envelope.AddEndPoints(0.0, 0.0);
    ParameterEnvelope parameters("Curve", plugin, &envelope, nullptr, nullptr);
    // The two end points make index 5 the y of the last one.
    parameters.SetParameter(5, 1.0, false);
    EXPECT_EQ(envelope.GetPoint(1).y, 1.0);
    EXPECT_EQ(plugin.changes, 1);
    // Nothing is asserted after these calls: the test passes if both cope with having no editor to
    // connect to or update.
    parameters.ConnectEvents();
    parameters.UpdateControl();
}

} // namespace
