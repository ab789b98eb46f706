#include "foundation/time/NDate.h"

#include "foundation/text/NFormatter.h"

#include <algorithm>
#include <array>

namespace {

/// Days before each month, for common and for leap years, with the year's total as a 13th entry.
constexpr std::array<std::array<int, 13>, 2> kDaysBeforeMonth = {{
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

const std::array<int, 13>& DaysBeforeMonth(int year) noexcept {
    return kDaysBeforeMonth[NDate::IsLeapYear(year)];
}

/// Day number of the first of January of `year`; 64-bit, so that no day number of an `int` overflows it.
int64_t FirstDayOfYear(int64_t year) noexcept {
    const int64_t before = year - 1;
    return 365 * before + before / 4 - before / 100 + before / 400;
}

} // namespace

bool NDate::IsLeapYear(int year) noexcept {
    return year > 0 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int NDate::DayOfYear() const noexcept {
    const int monthIndex = std::clamp<int>(month, 1, 12) - 1;
    return day - 1 + DaysBeforeMonth(year)[monthIndex];
}

void NDate::SetFromDayOfYear(int dayOfYear) noexcept {
    const auto& before = DaysBeforeMonth(year);
    int m = std::clamp(dayOfYear / 31 + 1, 1, 12);
    while (m < 12 && dayOfYear >= before[m])
        ++m;
    month = static_cast<int8_t>(m);
    day = static_cast<int8_t>(dayOfYear - before[m - 1] + 1);
}

int NDate::ToDayNumber() const noexcept {
    return DayOfYear() + static_cast<int>(FirstDayOfYear(year));
}

void NDate::SetFromDayNumber(int dayNumber) noexcept {
    // 146097 days make 400 years; estimate the year from that mean, then correct it by whole years.
    int64_t y = static_cast<int64_t>(dayNumber) * 400 / 146097 + 1;
    while (FirstDayOfYear(y) > dayNumber)
        --y;
    while (FirstDayOfYear(y + 1) <= dayNumber)
        ++y;
    year = static_cast<int16_t>(y);
    SetFromDayOfYear(static_cast<int>(dayNumber - FirstDayOfYear(y)));
}

NString NDate::ToText() const {
    return NFormatter("{0:04}-{1:02}-{2:02}").Arg(year).Arg(month).Arg(day).GetText();
}

NDate NDate::FromText(const NString& text) {
    NDate date;
    NTextScanner scanner("{0:04}-{1:02}-{2:02}", text);
    // A reader leaves its field unchanged once the reading has ended.
    scanner.ReadInt16(date.year);
    scanner.ReadInt8(date.month);
    scanner.ReadInt8(date.day);
    return date;
}

bool operator==(const NDate& a, const NDate& b) noexcept {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}
