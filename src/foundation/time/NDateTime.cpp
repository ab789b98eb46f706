/*
 * Converts time stamps between calendar fields, counts since 0001-01-01 and text. `NDate` does the
 * day arithmetic and the date's text, while this code adds the time of day. Parsing starts from a
 * default stamp and overwrites the fields it can read, so a short text still gives a complete
 * value.
 */
#include "foundation/time/NDateTime.h"

#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "platform/NPlatformClock.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

NDateTime FromCalendar(const nt::platform::CalendarTime& time) noexcept {
    NDateTime result;
    result.date.year = static_cast<int16_t>(time.year);
    result.date.month = static_cast<int8_t>(time.month);
    result.date.day = static_cast<int8_t>(time.day);
    result.hour = static_cast<uint8_t>(time.hour);
    result.minute = static_cast<uint8_t>(time.minute);
    result.second = static_cast<uint8_t>(time.second);
    // The clock's milliseconds are scaled up, so 5 ms is stored as 5000 and the last three digits
    // are 0.
    result.microsecond = time.Millisecond() * 1000;
    return result;
}

/// Reads an 8-bit field as the scanner's narrow reader reads it, keeping the field when it reads nothing.
void ReadField(NTextScanner& scanner, uint8_t& field) {
    // The range 0-59 fits a signed byte, so valid hours, minutes and seconds pass through it
    // unchanged.
    int8_t value = static_cast<int8_t>(field);
    if (scanner.ReadInt8(value))
        field = static_cast<uint8_t>(value);
}

} // namespace

NDateTime NDateTime::UtcNow() noexcept {
    return FromCalendar(nt::platform::UtcNow());
}

// The result carries no mark of its zone, so its second count differs from that of `UtcNow` by the
// local offset.
NDateTime NDateTime::LocalNow() noexcept {
    return FromCalendar(nt::platform::LocalNow());
}

int64_t NDateTime::ToSeconds() const noexcept {
    // The 64-bit constant widens the product: 1980-01-01 is day 722814, which gives 62451129600
    // seconds, too many for 32 bits.
    return date.ToDayNumber() * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

int64_t NDateTime::ToMicroseconds() const noexcept {
    return ToSeconds() * kMicrosecondsPerSecond + microsecond;
}

NDateTime NDateTime::FromSeconds(int64_t seconds) noexcept {
    NDateTime result;
    // For counts from 0 up, the remainder is the time of day and the quotient the day number.
    // 90061 leaves 3661, which is 01:01:01, on day 1, 0001-01-02.
    const int64_t rest = seconds % kSecondsPerDay;
    result.second = static_cast<uint8_t>(rest % 60);
    result.minute = static_cast<uint8_t>(rest / 60 % 60);
    result.hour = static_cast<uint8_t>(rest / 3600);
    result.date.SetFromDayNumber(static_cast<int>(seconds / kSecondsPerDay));
    return result;
}

NString NDateTime::TimeToText(bool withMicroseconds) const {
    if (!withMicroseconds)
        return NFormatter("{0:02}:{1:02}:{2:02}").Arg(hour).Arg(minute).Arg(second).GetText();
    return NFormatter("{0:02}:{1:02}:{2:02}.{3:06}")
        .Arg(hour)
        .Arg(minute)
        .Arg(second)
        .Arg(microsecond)
        .GetText();
}

// Microseconds are dropped, so reading this text back with `FromText` gives 0 for them.
NString NDateTime::ToText() const {
    return date.ToText() + " " + TimeToText(false);
}

NDateTime NDateTime::TimeFromText(const NString& text) {
    NDateTime result;
    NTextScanner scanner("{0:02}:{1:02}:{2:02}.{3}", text);
    // A reader leaves its field unchanged once the reading has ended.
    ReadField(scanner, result.hour);
    ReadField(scanner, result.minute);
    ReadField(scanner, result.second);
    scanner.ReadInt32(result.microsecond);
    return result;
}

NDateTime NDateTime::FromText(const NString& text) {
    const NString trimmed = text.Trimmed();
    // Trimming came first so that a leading blank is not taken for the separator; a date followed
    // by blanks alone has no space left and throws.
    const int32_t space = trimmed.Find(u' ');
    if (space < 0)
        throw NException("Invalid datetime format.");
    NDateTime result = TimeFromText(trimmed.Mid(space + 1, NString::kMaxCount));
    // Assigned after the time, because `TimeFromText` returns a whole stamp with the default date.
    result.date = NDate::FromText(trimmed.Mid(0, space));
    return result;
}

// Compares fields, not instants: 00:60:00 and 01:00:00 on one day have equal `ToSeconds` but are
// unequal here.
bool operator==(const NDateTime& a, const NDateTime& b) noexcept {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.microsecond == b.microsecond && a.date == b.date;
}
