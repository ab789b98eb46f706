#include "platform/NPlatformClock.h"

#include <ctime>

namespace nt::platform {

namespace {

std::int64_t Nanoseconds(clockid_t clock) noexcept {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// Splits `t` into whole seconds and microseconds 0-999999, also before 1970.
void Split(TimeStamp t, time_t& seconds, int& microsecond) noexcept {
    TimeStamp whole = t / 1000000;
    TimeStamp rest = t % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --whole;
    }
    seconds = static_cast<time_t>(whole);
    microsecond = static_cast<int>(rest);
}

CalendarTime FromTm(const std::tm& fields, int microsecond) noexcept {
    CalendarTime time;
    time.year = fields.tm_year + 1900;
    time.month = fields.tm_mon + 1;
    time.day = fields.tm_mday;
    time.dayOfWeek = fields.tm_wday;
    time.hour = fields.tm_hour;
    time.minute = fields.tm_min;
    time.second = fields.tm_sec;
    time.microsecond = microsecond;
    return time;
}

} // namespace

std::uint32_t TickMilliseconds() noexcept {
    return static_cast<std::uint32_t>(Nanoseconds(CLOCK_MONOTONIC) / 1000000);
}

std::int64_t CounterNow() noexcept {
    return Nanoseconds(CLOCK_MONOTONIC);
}

std::int64_t CounterFrequency() noexcept {
    return 1000000000;
}

TimeStamp Now() noexcept {
    return Nanoseconds(CLOCK_REALTIME) / 1000;
}

CalendarTime UtcCalendar(TimeStamp t) noexcept {
    time_t seconds;
    int microsecond;
    Split(t, seconds, microsecond);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return FromTm(fields, microsecond);
}

CalendarTime LocalCalendar(TimeStamp t) noexcept {
    time_t seconds;
    int microsecond;
    Split(t, seconds, microsecond);
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return FromTm(fields, microsecond);
}

CalendarTime UtcNow() noexcept {
    return UtcCalendar(Now());
}

CalendarTime LocalNow() noexcept {
    return LocalCalendar(Now());
}

int TimeZoneBiasMinutes() noexcept {
    const time_t now = time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    return static_cast<int>(-fields.tm_gmtoff / 60);
}

} // namespace nt::platform
