/*
 * Checks calendar arithmetic, text conversion and the clock readers of NDate and NDateTime against
 * values worked out apart from the library. The builders fill fields directly without any
 * checking, so a case can also hold a month 13 or 0, and Text turns library strings into something
 * gtest can compare and print. One test walks the day numbers one by one, and the others use
 * chosen samples for seconds, written texts, lenient reading and rejected input. The clock test
 * can check only loose bounds, since its input is the real time.
 */
#include "foundation/NException.h"
#include "foundation/time/NDate.h"
#include "foundation/time/NDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The casts narrow silently, so the year must fit 16 bits and month and day 8 bits. Values outside
// the calendar pass through unchanged, which the day-of-year cases rely on.
NDate MakeDate(int year, int month, int day) {
    NDate date;
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<int8_t>(month);
    date.day = static_cast<int8_t>(day);
    return date;
}

NDateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second, int microsecond = 0) {
    NDateTime time;
    time.date = MakeDate(year, month, day);
    time.hour = static_cast<uint8_t>(hour);
    time.minute = static_cast<uint8_t>(minute);
    time.second = static_cast<uint8_t>(second);
    time.microsecond = microsecond;
    return time;
}

// Cuts each character to its low byte, so the result is faithful only for texts of single-byte
// characters, such as the digits and punctuation compared here.
std::string Text(const NString& text) {
    std::string result;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        result += static_cast<char>(text[i]);
    return result;
}

/// Month lengths worked out independently of the library's tables.
int DaysInMonth(int year, int month) {
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 divides by 100 but not by 400 and gets 28 days in February; 2000 divides by 400 and
    // gets 29. The month must be 1 to 12, as it indexes the table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kLengths[month - 1];
}

} // namespace

TEST(Date, DayOfYearFollowsTheLeapYearRules) {
    struct Case {
        int year, month, day, dayOfYear;
    };
    // The count starts at 0: 2000-02-29 is 31 + 29 - 1 = 59. Months outside the year count as the
    // nearest real one, so month 13 gives 334 like 1 December and month 0 with day 5 gives 4 like
    // 5 January. Year 0 counts as a common year here.
    const Case cases[] = {
        {2000, 2, 29, 59},   {1900, 3, 1, 59},   {2000, 3, 1, 60}, {2011, 1, 1, 0}, {2012, 12, 31, 365},
        {2011, 12, 31, 364}, {2011, 13, 1, 334}, {2011, 0, 5, 4},  {1, 1, 1, 0},    {0, 3, 1, 59},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDate(c.year, c.month, c.day).DayOfYear(), c.dayOfYear)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Date, EveryDayNumberFromTheFirstDayOnIsTheNextCalendarDay) {
    // Walks the calendar day by day from 0001-01-01 to the end of 2500, comparing both conversions with an
    // independent count.
    int year = 1, month = 1, day = 1;
    for (int number = 0; year <= 2500; ++number) {
        NDate date;
        date.SetFromDayNumber(number);
        // Stops at the first mismatch, since one wrong day would shift all the days after it.
        ASSERT_TRUE(date == MakeDate(year, month, day)) << "day number " << number;
        ASSERT_EQ(MakeDate(year, month, day).ToDayNumber(), number);
        // Steps to the next day only after the comparison, so number 0 meets 0001-01-01. After
        // 1900-02-28 the day becomes 29, more than 28, and rolls over to 1 March.
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

TEST(DateTime, SecondsCountFromTheFirstDayAndConvertBackWithoutMicroseconds) {
    EXPECT_EQ(MakeDateTime(1, 1, 1, 0, 0, 0).ToSeconds(), 0);
    // One full day is 86400 seconds and 01:02:03 is 3723. The product, over 90 billion, needs
    // 64-bit arithmetic.
    EXPECT_EQ(MakeDateTime(1, 1, 2, 1, 2, 3, 4).ToMicroseconds(), (86400 + 3723) * int64_t{1000000} + 4);

    const NDateTime samples[] = {
        MakeDateTime(1, 1, 1, 0, 0, 0),         MakeDateTime(2000, 12, 31, 23, 59, 59, 999999),
        MakeDateTime(2004, 2, 29, 12, 0, 1, 5), MakeDateTime(1900, 2, 28, 6, 30, 0),
        MakeDateTime(2011, 3, 7, 9, 5, 0, 42),  MakeDateTime(9999, 12, 31, 23, 59, 59),
    };
    for (const NDateTime& t : samples) {
        // Whole seconds carry no fraction, so it is cleared before comparing. The sample ending in
        // .999999 shows that the fraction is dropped and not rounded up into the next year.
        NDateTime expected = t;
        expected.microsecond = 0;
        EXPECT_TRUE(NDateTime::FromSeconds(t.ToSeconds()) == expected) << Text(t.ToText());
    }
}

TEST(DateTime, TextsAreZeroFilledAndMicrosecondsHaveSixDigits) {
    const NDateTime t = MakeDateTime(2011, 3, 7, 9, 5, 0, 5000);
    EXPECT_EQ(Text(t.ToText()), "2011-03-07 09:05:00");
    EXPECT_EQ(Text(t.TimeToText(false)), "09:05:00");
    EXPECT_EQ(Text(t.TimeToText(true)), "09:05:00.005000");
    EXPECT_EQ(Text(MakeDateTime(1, 1, 1, 23, 59, 59, 999999).TimeToText(true)), "23:59:59.999999");
    EXPECT_EQ(Text(MakeDate(812, 10, 2).ToText()), "0812-10-02");
}

TEST(DateTime, FromTextReadsShortFieldsAndKeepsDefaultsForMissingOnes) {
    struct Case {
        const char* text;
        NDateTime expected;
    };
    // A missing month or day becomes 1, but an unreadable month becomes 0 and the day behind it is
    // not read, so "2011-x-7" gives month 0, day 1. The digits after the dot are a plain count of
    // microseconds: ".5000" means 5000, not half a second.
    const Case cases[] = {
        {"2011-03-07 09:05:00", MakeDateTime(2011, 3, 7, 9, 5, 0)},
        {"2011-3-7 9:5", MakeDateTime(2011, 3, 7, 9, 5, 0)},
        {"2011-03-07 x", MakeDateTime(2011, 3, 7, 0, 0, 0)},
        {"  2011-03-07 09:05:00\r\n", MakeDateTime(2011, 3, 7, 9, 5, 0)},
        {"2011 10:11:12", MakeDateTime(2011, 1, 1, 10, 11, 12)},
        {"2011-x-7 10:11", MakeDateTime(2011, 0, 1, 10, 11, 0)},
        // The time's microseconds as written now and as texts without leading zeros read the same.
        {"2011-03-07 09:05:00.005000", MakeDateTime(2011, 3, 7, 9, 5, 0, 5000)},
        {"2011-03-07 09:05:00.5000", MakeDateTime(2011, 3, 7, 9, 5, 0, 5000)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(NDateTime::FromText(c.text) == c.expected)
            << c.text << " gave " << Text(NDateTime::FromText(c.text).ToText());
}

TEST(DateTime, TextWithMicrosecondsReadsBackUnchanged) {
    const NDateTime t = MakeDateTime(2024, 2, 29, 23, 0, 7, 120);
    const NDateTime back = NDateTime::FromText(t.date.ToText() + " " + t.TimeToText(true));
    EXPECT_TRUE(back == t) << Text(back.TimeToText(true));
}

TEST(DateTime, TextWithoutSpaceIsRejected) {
    // The blank text does contain spaces and is still refused, so spaces at the ends do not count
    // as the separator between date and time.
    for (const char* text : {"2011-03-07", "", "   "}) {
        try {
            NDateTime::FromText(text);
            ADD_FAILURE() << "no exception for \"" << text << "\"";
        } catch (const NException& e) {
            EXPECT_EQ(Text(e.Message()), "Invalid datetime format.");
            EXPECT_EQ(e.Code(), 0);
        }
    }
}

TEST(DateTime, ClockReadersGiveAPlausibleTimeToTheMillisecond) {
    const NDateTime utc = NDateTime::UtcNow();
    const NDateTime local = NDateTime::LocalNow();
    EXPECT_GE(utc.date.year, 2020);
    // The clock is read in whole milliseconds, so the last three of the six digits must be zero.
    EXPECT_EQ(utc.microsecond % 1000, 0);
    EXPECT_EQ(local.microsecond % 1000, 0);
    // Time zones lie within a day and a bit of universal time.
    EXPECT_LT(std::abs(local.ToSeconds() - utc.ToSeconds()), 26 * 3600);
}
