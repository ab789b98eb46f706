/*
 * Checks how the time information of a host reaches the plug-in: the rounding of bar starts, the
 * test for a usable cycle, and NHostTimeTracker, which applies one report after another to an
 * NAudioPlugin. Fields that are left out or unusable keep the plug-in's earlier values, except the
 * cycle, which is cleared when not reported. The tracker also remembers the last position to
 * detect jumps, so the order of the Apply calls matters.
 */
#include "hosts/common/NHostTimeInfo.h"

#include "plugin/audio/NAudioPlugin.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(HostTimeInfo, BarStartSnapsToTheNearestStepOfTheDenominator) {
    const struct {
        double barStart;
        int32_t denominator;
        // Here q is the denominator divided by 4 in whole numbers, at least 1, and the result is
        // the nearest multiple of 1/q: 7.3 in /16 becomes 29.2, then 29, then 7.25. Halves go up
        // below zero as well, so -1.5 gives -1, where std::round would give -2.
        double expected;
    } cases[] = {
        {10.4, 8, 10.5},                   // q = 2: 20.8 rounds to 21
        {10.5, 4, 11.0},                   // halves round up
        {10.49, 4, 10.0}, {7.3, 16, 7.25}, // q = 4
        {3.2, 2, 3.0},                     // q = 0 counts as 1
        {3.7, 0, 4.0},    {-1.6, 4, -2.0}, {-1.5, 4, -1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NRoundBarStart(c.barStart, c.denominator), c.expected)
            << c.barStart << " in /" << c.denominator;
}

TEST(HostTimeInfo, ACycleMustEndAfterItStarts) {
    EXPECT_TRUE(NIsValidCycle(8.0, 16.0));
    EXPECT_FALSE(NIsValidCycle(8.0, 8.0));
    EXPECT_FALSE(NIsValidCycle(16.0, 8.0));
}

TEST(HostTimeTracker, FieldsTheHostLeavesOutKeepThePlugInsValues) {
    NAudioPlugin plugin;
    NHostTimeTracker tracker;
    NHostTimeInfo time;
    time.position = 3.0;
    time.tempo = 140.0;
    time.timeSignature = NHostTimeSignature{3, 4};
    // In 3/4 the step is a whole quarter note, so 2.9 arrives in the plug-in as 3.0.
    time.barStart = 2.9;
    time.cycle = NHostCycle{1.0, 5.0};
    time.playing = true;
    tracker.Apply(plugin, time);
    EXPECT_DOUBLE_EQ(plugin.barStart, 3.0);
    EXPECT_DOUBLE_EQ(plugin.cycleEnd, 5.0);
    EXPECT_TRUE(plugin.GetTransport().repositioned) << "from 0 to 3 while playing";

    // A host that gives only the playing flag: the values stay, the loop goes (none was reported), and the
    // position the plug-in keeps is in step with the last one.
    NHostTimeInfo sparse;
    sparse.playing = true;
    tracker.Apply(plugin, sparse);
    EXPECT_DOUBLE_EQ(plugin.position, 3.0);
    EXPECT_DOUBLE_EQ(plugin.tempo, 140.0);
    EXPECT_EQ(plugin.timeSignatureNumerator, 3);
    // A start of -1 stands for no cycle; the earlier 1 to 5 must not go on looping once the host
    // stops reporting it.
    EXPECT_EQ(plugin.cycleStart, -1.0);
    EXPECT_FALSE(plugin.GetTransport().repositioned);
    EXPECT_TRUE(plugin.GetTransport().playing);
    EXPECT_TRUE(plugin.GetTransport().playingChanged);

    tracker.Reset();
    // The plug-in still holds position 3 while the tracker's last position is back at 0, so the
    // same report that was in step before now counts as a jump.
    tracker.Apply(plugin, sparse);
    EXPECT_TRUE(plugin.GetTransport().repositioned) << "after a reset the last position is 0 again";
}

TEST(HostTimeTracker, ValuesThatCannotBeRightKeepThePlugInsValues) {
    NAudioPlugin plugin;
    NHostTimeTracker tracker;
    NHostTimeInfo good;
    good.position = 8.0;
    good.tempo = 120.0;
    // The denominator 32 gives q = 8 and stays in force for the next report, whose own 0/4 is
    // refused. That makes 1e308 * 8 overflow to infinity; with a denominator of 4 the product
    // would stay finite.
    good.timeSignature = NHostTimeSignature{4, 32};
    good.barStart = 8.0;
    tracker.Apply(plugin, good);

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    NHostTimeInfo bad;
    bad.position = nan;
    bad.tempo = -inf;
    bad.timeSignature = NHostTimeSignature{0, 4};
    // In steps of an eighth of a quarter note this exceeds the largest double.
    bad.barStart = 1e308;
    tracker.Apply(plugin, bad);
    NHostTimeInfo infinite;
    infinite.position = inf;
    infinite.tempo = 0.0;
    infinite.barStart = nan;
    tracker.Apply(plugin, infinite);
    NHostTimeInfo noDenominator;
    noDenominator.timeSignature = NHostTimeSignature{4, 0};
    noDenominator.barStart = -inf;
    tracker.Apply(plugin, noDenominator);
    // Checking once at the end is enough: no later report brings a usable value that could restore
    // a field, so anything wrongly accepted from any of the three would still show here.
    EXPECT_DOUBLE_EQ(plugin.position, 8.0);
    EXPECT_DOUBLE_EQ(plugin.tempo, 120.0);
    EXPECT_EQ(plugin.timeSignatureNumerator, 4);
    EXPECT_EQ(plugin.timeSignatureDenominator, 32);
    EXPECT_DOUBLE_EQ(plugin.barStart, 8.0);
}

} // namespace
