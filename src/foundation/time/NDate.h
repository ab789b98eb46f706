#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

/// A day of the proleptic Gregorian calendar. Year 1 is the calendar's first year; a year is a leap year
/// when it is above 0, divisible by 4, and not divisible by 100 unless divisible by 400.
///
/// Day numbers count days from 0001-01-01 (day 0). Fields outside their ranges are kept as they are; the
/// conversions clamp the month into 1-12.
struct NDate {
    int16_t year = 1980;
    int8_t month = 1; ///< 1-12
    int8_t day = 1;   ///< 1-31

    static bool IsLeapYear(int year) noexcept;

    /// 0-based day within the year; a month below 1 counts as January, above 12 as December.
    int DayOfYear() const noexcept;
    /// Sets month and day for the 0-based day `dayOfYear` of the date's year.
    void SetFromDayOfYear(int dayOfYear) noexcept;

    int ToDayNumber() const noexcept;
    /// Sets year, month and day from a day number.
    void SetFromDayNumber(int dayNumber) noexcept;

    /// "2011-03-07": the year with at least four digits, month and day with two.
    NString ToText() const;
    /// Reads "year-month-day" as `ToText` writes it, also with fewer digits ("2011-3-7"). Fields from the
    /// first one missing keep their defaults (1980-01-01); a field without digits reads 0 and ends reading.
    static NDate FromText(const NString& text);
};

bool operator==(const NDate& a, const NDate& b) noexcept;
