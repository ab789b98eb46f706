#pragma once

#include "foundation/text/NString.h"
#include "foundation/time/NDate.h"

#include <cstdint>

/// A time stamp: a time of day on a calendar day. Seconds and microseconds count from 0001-01-01 00:00:00.
///
/// The default, which the clock readers and parsers start from, is 1980-01-01 00:00:00.000000. Fields
/// outside their ranges are kept as they are.
struct NDateTime {
    uint8_t hour = 0;        ///< 0-23
    uint8_t minute = 0;      ///< 0-59
    uint8_t second = 0;      ///< 0-59
    int32_t microsecond = 0; ///< 0-999999
    NDate date;

    /// The system clock now, in universal or in local time, to the millisecond.
    static NDateTime UtcNow() noexcept;
    static NDateTime LocalNow() noexcept;

    int64_t ToSeconds() const noexcept;
    int64_t ToMicroseconds() const noexcept;
    /// The time stamp `seconds` after 0001-01-01 00:00:00, with 0 microseconds.
    static NDateTime FromSeconds(int64_t seconds) noexcept;

    /// "09:05:00", or with microseconds "09:05:00.005000" (six digits).
    NString TimeToText(bool withMicroseconds) const;
    /// "2011-03-07 09:05:00": the date, one space and the time without microseconds.
    NString ToText() const;

    /// Reads "hour:minute:second.microsecond", also with fewer digits ("9:5") or fields. The microseconds are
    /// a whole number, so ".005000" and ".5000" both read 5000. Fields from the first one missing keep their
    /// defaults (1980-01-01 00:00:00.000000); a field without digits reads 0 and ends reading.
    static NDateTime TimeFromText(const NString& text);
    /// Reads a date, one space and a time (`NDate::FromText`, `TimeFromText`), after removing leading and
    /// trailing blanks and control characters. Throws `NException` "Invalid datetime format." (code 0) for a
    /// text without a space.
    static NDateTime FromText(const NString& text);
};

bool operator==(const NDateTime& a, const NDateTime& b) noexcept;
