/*
 * These tests check the clock layer in three ways: elapsed time around a real sleep, fixed time
 * stamps split into calendar fields, and local time against UTC. A time stamp counts microseconds
 * from 1970-01-01 UTC and may be negative. The two helpers turn calendar fields back into a minute
 * count without the code under test, so the comparison does not lean on it.
 */
#include "platform/NPlatformClock.h"

#include "platform/NPlatformThread.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

/// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // The year is counted from March, which puts the leap day last. 2000-02-29 becomes year 1999,
    // era 4, year of era 399, day of year 337 + 28 = 365 and day of era 146096, which gives day
    // 11016.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first: year -1 must land in
    // era -1, not 0.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

std::int64_t MinutesOf(const CalendarTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 1440 + t.hour * 60 + t.minute;
}

TEST(Clock, TickAndCounterAdvanceWithTheTimeSlept) {
    const std::uint32_t tick = TickMilliseconds();
    const std::int64_t counter = CounterNow();
    SleepMilliseconds(60);
    const std::uint32_t ticks = TickMilliseconds() - tick; // unsigned: survives the wrap
    const std::int64_t counted = (CounterNow() - counter) * 1000 / CounterFrequency();
    // The lower bounds sit below the 60 ms slept to allow for coarse timers; the tick gets more
    // slack than the counter.
    EXPECT_GE(ticks, 40u);
    EXPECT_LT(ticks, 5000u);
    EXPECT_GE(counted, 55);
    EXPECT_LT(counted, 5000);
    EXPECT_GT(CounterFrequency(), 1000);
}

TEST(Clock, UtcCalendarSplitsKnownTimeStamps) {
    struct Case {
        TimeStamp t;
        CalendarTime expected;
    };
    // Day of week counts from Sunday as 0, so Thursday 1970-01-01 is 4. The stamp -1 must round
    // down into the day before, not towards zero.
    const Case cases[] = {
        {0, {1970, 1, 1, 4, 0, 0, 0, 0}},
        {951827696789012, {2000, 2, 29, 2, 12, 34, 56, 789012}},
        {-1, {1969, 12, 31, 3, 23, 59, 59, 999999}},
        {4102444799000000, {2099, 12, 31, 4, 23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        const CalendarTime got = UtcCalendar(c.t);
        EXPECT_EQ(got.year, c.expected.year) << c.t;
        EXPECT_EQ(got.month, c.expected.month) << c.t;
        EXPECT_EQ(got.day, c.expected.day) << c.t;
        EXPECT_EQ(got.dayOfWeek, c.expected.dayOfWeek) << c.t;
        EXPECT_EQ(got.hour, c.expected.hour) << c.t;
        EXPECT_EQ(got.minute, c.expected.minute) << c.t;
        EXPECT_EQ(got.second, c.expected.second) << c.t;
        EXPECT_EQ(got.microsecond, c.expected.microsecond) << c.t;
    }
    EXPECT_EQ(UtcCalendar(951827696789012).Millisecond(), 789);
}

TEST(Clock, LocalTimeIsUtcMinusTheBias) {
    const TimeStamp now = Now();
    const CalendarTime utc = UtcCalendar(now);
    const CalendarTime local = LocalCalendar(now);
    // Whole dates go into the minute count, so the difference also holds when local time is on
    // another day. One hour ahead of UTC gives -60.
    EXPECT_EQ(MinutesOf(utc) - MinutesOf(local), TimeZoneBiasMinutes());
    EXPECT_EQ(local.microsecond, utc.microsecond);
    // The calendar readers agree with the clock within a few seconds.
    EXPECT_LE(std::abs(MinutesOf(UtcNow()) - MinutesOf(utc)), 1);
    EXPECT_LE(std::abs(MinutesOf(LocalNow()) - MinutesOf(local)), 1);
    EXPECT_GE(utc.year, 2024);
}

} // namespace
} // namespace nt::platform
