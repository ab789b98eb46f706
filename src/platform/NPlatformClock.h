#pragma once

#include <cstdint>

namespace nt::platform {

/// A point in time: microseconds since 1970-01-01 00:00:00 UTC (negative before).
using TimeStamp = std::int64_t;

/// A time as calendar fields.
struct CalendarTime {
    int year = 1970;     ///< e.g. 2011
    int month = 1;       ///< 1-12
    int day = 1;         ///< 1-31
    int dayOfWeek = 4;   ///< 0 = Sunday
    int hour = 0;        ///< 0-23
    int minute = 0;      ///< 0-59
    int second = 0;      ///< 0-59 (60 where the system reports a leap second)
    int microsecond = 0; ///< 0-999999, the fraction of the second

    int Millisecond() const noexcept { return microsecond / 1000; }
};

/// Milliseconds since an arbitrary start (the system start on Windows), wrapping modulo 2^32 after about
/// 49.7 days like the multimedia timer: take differences of two ticks as unsigned 32-bit numbers.
std::uint32_t TickMilliseconds() noexcept;

/// A monotonic high-resolution counter; divide differences by `CounterFrequency`.
std::int64_t CounterNow() noexcept;

/// Counts of `CounterNow` per second; constant while the process runs.
std::int64_t CounterFrequency() noexcept;

/// The system clock now.
TimeStamp Now() noexcept;

/// `t` as UTC calendar fields. Valid from year 1601 to 30827.
CalendarTime UtcCalendar(TimeStamp t) noexcept;

/// `t` as calendar fields in the system's local time zone, with the daylight-saving rule in force at `t`.
CalendarTime LocalCalendar(TimeStamp t) noexcept;

/// The system clock now, as UTC calendar fields.
CalendarTime UtcNow() noexcept;

/// The system clock now, as local calendar fields.
CalendarTime LocalNow() noexcept;

/// The local time zone's bias now, in minutes: UTC = local time + bias, daylight saving included (so -60 in
/// Central Europe in winter, -120 in summer, 300 in New York in winter).
int TimeZoneBiasMinutes() noexcept;

} // namespace nt::platform
