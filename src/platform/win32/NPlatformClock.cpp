/*
 * Provides the Windows clocks: a millisecond tick, the performance counter, and wall-clock time as
 * a TimeStamp or split into calendar fields. A TimeStamp counts microseconds from 1970; the
 * calendar functions turn it into FILETIME and then SYSTEMTIME, carrying the microseconds
 * separately because SYSTEMTIME stops at milliseconds.
 */
#include "platform/NPlatformClock.h"

#include "platform/win32/WinSupport.h"

#include <mmsystem.h>

namespace nt::platform {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000; // FILETIME counts 100 ns

/// `t` as FILETIME ticks, with the microseconds of its second apart.
bool ToFileTime(TimeStamp t, FILETIME& time, int& microsecond) noexcept {
    const std::int64_t ticks = t * 10 + win32::kFileTimeOf1970;
    // FILETIME begins in 1601; earlier moments are refused.
    if (ticks < 0)
        return false;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    // The last seven digits of the tick count are the fraction of the second: 1234567 ticks give
    // 123456 microseconds.
    microsecond = static_cast<int>((ticks % kTicksPerSecond) / 10);
    return true;
}

CalendarTime FromSystemTime(const SYSTEMTIME& fields, int microsecond) noexcept {
    CalendarTime time;
    time.year = fields.wYear;
    time.month = fields.wMonth;
    time.day = fields.wDay;
    time.dayOfWeek = fields.wDayOfWeek;
    time.hour = fields.wHour;
    time.minute = fields.wMinute;
    time.second = fields.wSecond;
    time.microsecond = microsecond;
    return time;
}

std::int64_t QueryFrequency() noexcept {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

} // namespace

// Wraps to 0 after 2^32 ms, about 49.7 days, so intervals should be computed by unsigned
// subtraction.
std::uint32_t TickMilliseconds() noexcept {
    return timeGetTime();
}

std::int64_t CounterNow() noexcept {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

std::int64_t CounterFrequency() noexcept {
    // The frequency is fixed while the system runs, so one query on first use is enough.
    static const std::int64_t frequency = QueryFrequency();
    return frequency;
}

TimeStamp Now() noexcept {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return win32::FileTimeToTimeStamp(now);
}

CalendarTime UtcCalendar(TimeStamp t) noexcept {
    FILETIME time{};
    int microsecond = 0;
    SYSTEMTIME fields{};
    // A time that cannot be converted gives a default-constructed CalendarTime.
    if (!ToFileTime(t, time, microsecond) || !FileTimeToSystemTime(&time, &fields))
        return {};
    return FromSystemTime(fields, microsecond);
}

CalendarTime LocalCalendar(TimeStamp t) noexcept {
    FILETIME time{};
    int microsecond = 0;
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!ToFileTime(t, time, microsecond) || !FileTimeToSystemTime(&time, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return {};
    return FromSystemTime(local, microsecond); // zones differ by whole minutes: the fraction stays
}

CalendarTime UtcNow() noexcept {
    return UtcCalendar(Now());
}

CalendarTime LocalNow() noexcept {
    return LocalCalendar(Now());
}

// The bias is UTC minus local time, so zones east of Greenwich are negative: Bias -60 with
// DaylightBias -60 gives -120 in summer.
int TimeZoneBiasMinutes() noexcept {
    TIME_ZONE_INFORMATION zone{};
    switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
        return static_cast<int>(zone.Bias + zone.StandardBias);
    case TIME_ZONE_ID_DAYLIGHT:
        return static_cast<int>(zone.Bias + zone.DaylightBias);
    // Here the zone has no daylight saving time, so neither seasonal correction applies.
    case TIME_ZONE_ID_UNKNOWN:
        return static_cast<int>(zone.Bias);
    default:
        return 0;
    }
}

} // namespace nt::platform
