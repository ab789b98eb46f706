/*
 * Checks how values from a host are brought into the range 0 to 1, and how NAutomationEchoGuard
 * tells a plug-in's own report coming back from a real change. A Report marks one parameter for as
 * long as the object lives, and IsEcho is true just for that parameter on the thread that made the
 * report. Nested reports hide the outer one until the inner one ends.
 */
#include "hosts/common/NHostParameters.h"

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <optional>
#include <thread>

namespace {

TEST(HostParameters, ValuesAreClampedIntoTheUnitRangeAndNaNIsIgnored) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        double expected;
    } cases[] = {{0.25, 0.25}, {0.0, 0.0}, {1.0, 1.0}, {-0.5, 0.0}, {1.5, 1.0}, {inf, 1.0}, {-inf, 0.0}};
    for (const auto& c : cases) {
        const std::optional<double> value = NHostNormalizedValue(c.value);
        ASSERT_TRUE(value.has_value()) << c.value;
        EXPECT_EQ(*value, c.expected) << c.value;
    }
    // NaN compares false with both bounds, so clamping has no end to put it at; the empty optional
    // tells the caller that there is no value.
    EXPECT_FALSE(NHostNormalizedValue(std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(AutomationEchoGuard, DropsOnlyTheReportedParameterOnTheReportingThread) {
    NAutomationEchoGuard guard;
    EXPECT_FALSE(guard.IsEcho(3));
    {
        NAutomationEchoGuard::Report report(guard, 3);
        EXPECT_TRUE(guard.IsEcho(3));
        EXPECT_FALSE(guard.IsEcho(4));
        EXPECT_FALSE(guard.IsEcho(-1));
        // Starts as true so that the check below passes only if the thread really stored false;
        // the join orders that write before the read.
        bool echoElsewhere = true;
        std::thread other([&] { echoElsewhere = guard.IsEcho(3); });
        other.join();
        EXPECT_FALSE(echoElsewhere) << "a change from another thread is the host's own";
    }
    EXPECT_FALSE(guard.IsEcho(3));
}

TEST(AutomationEchoGuard, NestedReportsRestoreTheOuterOne) {
    NAutomationEchoGuard guard;
    {
        NAutomationEchoGuard::Report outer(guard, 1);
        {
            NAutomationEchoGuard::Report inner(guard, 2);
            EXPECT_TRUE(guard.IsEcho(2));
            EXPECT_FALSE(guard.IsEcho(1));
        }
        EXPECT_TRUE(guard.IsEcho(1));
    }
    EXPECT_FALSE(guard.IsEcho(1));
}

TEST(AutomationEchoGuard, OverlappingReportsOfTwoThreadsLeaveNothingRaised) {
    // Thread A reports 1, thread B reports 5 meanwhile; whichever ends first, neither report may stay
    // raised after both ended, or A's later changes of 1 would be dropped as echoes.
    for (const bool firstEndsFirst : {true, false}) {
        NAutomationEchoGuard guard;
        std::promise<void> bRaised, aEnded, bEnded;
        // The optional lets this thread end its report at a chosen moment with reset() instead of
        // at the end of a scope.
        std::optional<NAutomationEchoGuard::Report> a;
        a.emplace(guard, 1);
        std::thread b([&] {
            {
                NAutomationEchoGuard::Report report(guard, 5);
                bRaised.set_value();
                // The promises fix the order of the two ends. In the first pass B holds its report
                // until A has ended; in the second B ends at once and this thread waits for bEnded
                // before it resets A.
                if (firstEndsFirst)
                    aEnded.get_future().wait();
            }
            bEnded.set_value();
        });
        bRaised.get_future().wait();
        if (!firstEndsFirst)
            bEnded.get_future().wait();
        a.reset();
        if (firstEndsFirst)
            aEnded.set_value();
        b.join();
        EXPECT_FALSE(guard.IsEcho(1)) << firstEndsFirst;
        EXPECT_FALSE(guard.IsEcho(5)) << firstEndsFirst;
    }
}

} // namespace
