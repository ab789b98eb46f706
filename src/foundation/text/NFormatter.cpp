/*
 * Builds texts from placeholder formats, scans texts against patterns in the same syntax, and
 * writes numbers and printf formats as strings. The formatter parses its format once into literal
 * text plus insertion positions; each argument is then turned into text and inserted, and the
 * positions behind it move along. The scanner matches in its constructor, and its readers
 * afterwards only walk the captures. Both are handles to a counted record and read specifications
 * through FormatReader. NString::Format works apart from them: it splits its format into single
 * conversions and hands each to snprintf with an argument of the matching type.
 */
#include "foundation/text/NFormatter.h"

#include "foundation/NException.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <type_traits>

namespace {

constexpr int32_t kPlaceholders = 32;
constexpr int kMaxWidth = 62;
constexpr int kMaxDecimals = 99;
constexpr uint8_t kHexadecimal = 1;
constexpr uint8_t kSign = 2;

// Relaxed order is enough, because the caller already holds a reference that keeps the record
// alive.
void AddReference(int32_t& count) noexcept {
    std::atomic_ref<int32_t>(count).fetch_add(1, std::memory_order_relaxed);
}

// True for the last owner, who must then delete the record. The acquire-release order makes the
// other owners' earlier writes visible before that deletion.
bool DropReference(int32_t& count) noexcept {
    return std::atomic_ref<int32_t>(count).fetch_sub(1, std::memory_order_acq_rel) == 1;
}

/// A record allocated so that a refusal is the library's "Out of memory.".
template <class Record> Record* NewRecord() {
    auto* record = new (std::nothrow) Record();
    if (!record)
        NThrowOutOfMemory();
    return record;
}

/// The placeholder settings that a specification sets.
struct Specification {
    uint8_t flags = 0;
    uint8_t width = 0;
    char16_t pad = u' ';
    uint8_t decimals = 4;
};

/// Reads a format or pattern unit by unit; the end reads as 0, like the terminating zero.
template <class Unit> class FormatReader {
public:
    FormatReader(const Unit* text, int32_t length) noexcept : text_(text), length_(length) {}

    // Reading past the end gives 0, so callers may look ahead without a length check. A zero unit
    // inside the text reads the same and therefore ends it too.
    char16_t Peek(int32_t ahead = 0) const noexcept {
        return index_ + ahead < length_ ? NCodeUnit(text_[index_ + ahead]) : u'\0';
    }
    void Skip(int32_t count) noexcept { index_ += count; }

    /// The number in the next at most `digits` units as `NString::ToInteger` reads it (an optional "-",
    /// then decimal digits); the units used are skipped.
    int64_t Number(int32_t digits) noexcept {
        // The "-" counts among the permitted units: with 3, "-12}" gives -12 and "1234" gives 123,
        // leaving "4" unread. Without digits the result is 0, so "{}" means index 0.
        int32_t used = 0;
        const bool negative = used < digits && Peek(used) == u'-';
        if (negative)
            ++used;
        int64_t value = 0;
        for (; used < digits && Peek(used) >= u'0' && Peek(used) <= u'9'; ++used)
            value = value * 10 + (Peek(used) - u'0');
        Skip(used);
        return negative ? -value : value;
    }

    /// After the index of a placeholder: reads its specification up to and including "}".
    void ReadSpecification(Specification& specification) {
        // Each setting takes its digits at once, so the "0" in ".02" belongs to the decimals and
        // is not seen as a pad. For the same reason the width goes first: "08.2" sets width 8 and
        // 2 decimals, while ".208" sets 20 decimals and skips the "8".
        for (;;) {
            const char16_t c = Peek();
            if (c == 0)
                throw NException("Formatting string ends in an argument specification.");
            Skip(1);
            switch (c) {
            case u'}':
                return;
            case u' ':
            case u'0':
                specification.pad = c;
                // The clamp comes before the narrowing to 8 bits: "-5" becomes 0 and "99" becomes
                // 62, the widest that NumberText pads to.
                specification.width = static_cast<uint8_t>(std::clamp<int64_t>(Number(2), 0, kMaxWidth));
                break;
            case u'.':
                specification.decimals =
                    static_cast<uint8_t>(std::clamp<int64_t>(Number(2), 0, kMaxDecimals));
                break;
            case u'+':
                specification.flags |= kSign;
                break;
            case u'x':
                specification.flags |= kHexadecimal;
                break;
            default:
                break;
            }
        }
    }

private:
    const Unit* text_;
    int32_t length_;
    int32_t index_ = 0;
};

/// Gathers characters and appends them to a string in blocks.
class CharBuffer {
public:
    // Keeps a reference to the target, which must outlive the buffer. Characters still held here
    // are missing from the target until Flush, and there is no destructor that does it.
    explicit CharBuffer(NString& target) noexcept : target_(target) {}

    void Add(char16_t c) {
        units_[count_++] = c;
        // Flushing as soon as 255 units are held keeps the next write inside the array.
        if (count_ == kSize - 1)
            Flush();
    }
    void Flush() {
        target_.AppendWide(units_, count_);
        count_ = 0;
    }
    /// Length of the target once flushed.
    int32_t Length() const noexcept { return target_.GetLength() + count_; }

private:
    static constexpr int32_t kSize = 256;
    NString& target_;
    char16_t units_[kSize];
    int32_t count_ = 0;
};

} // namespace

// NFormatter.

struct NFormatter::Record {
    // A position of -1 marks an index that the format does not contain; otherwise it is an offset
    // into the result as it stands now, not into the format.
    struct Placeholder {
        int32_t position = -1;
        Specification specification;
        /// How many other placeholders stood at the same position when this one was parsed.
        int8_t order = 0;
    };

    // The handle that creates the record owns the first reference, so it does not call
    // AddReference.
    int32_t count = 1;
    Placeholder placeholders[kPlaceholders];
    NString result;
    int32_t placeholderCount = 0;
    int32_t current = 0;

    template <class Unit> void Parse(const Unit* text, int32_t length);
};

// Splits the format into literal text, which goes to the result, and placeholders, which leave
// only their offset in it. For "a{1}b{0}" the result is "ab", with placeholder 1 at offset 1 and
// placeholder 0 at offset 2.
template <class Unit> void NFormatter::Record::Parse(const Unit* text, int32_t length) {
    FormatReader<Unit> reader(text, length);
    CharBuffer staged(result);
    for (char16_t c = reader.Peek(); c != 0; c = reader.Peek()) {
        // Has to be tested before the single "{", which would otherwise take the escape for a
        // placeholder.
        if (c == u'{' && reader.Peek(1) == u'{') {
            staged.Add(u'{');
            reader.Skip(2);
        } else if (c == u'}') {
            // "}" stands for the character behind it; a lone "}" at the very end is dropped.
            if (reader.Peek(1) == 0)
                break;
            staged.Add(reader.Peek(1));
            reader.Skip(2);
        } else if (c == u'{') {
            reader.Skip(1);
            const int64_t index = reader.Number(3);
            Placeholder ignored;
            // An index outside the table still needs its specification read, so that parsing goes
            // on behind the "}"; the settings go into a local that is thrown away.
            Placeholder& placeholder = index >= 0 && index < kPlaceholders ? placeholders[index] : ignored;
            if (&placeholder != &ignored) {
                placeholderCount = std::max(placeholderCount, static_cast<int32_t>(index) + 1);
                // The offset includes characters still in the buffer. When an index occurs twice,
                // the later position replaces the earlier one, so the argument appears only at the
                // last occurrence.
                placeholder.position = staged.Length();
                placeholder.order = 0;
                // In "{1}{0}" both stand at offset 0: placeholder 1 is parsed first and gets order
                // 0, placeholder 0 gets order 1. NextArgument uses this to keep the text order
                // although argument 0 is inserted first.
                for (int32_t other = 0; other < placeholderCount; ++other) {
                    if (other != index && placeholders[other].position == placeholder.position)
                        ++placeholder.order;
                }
            }
            reader.ReadSpecification(placeholder.specification);
        } else {
            staged.Add(c);
            reader.Skip(1);
        }
    }
    staged.Flush();
}

NFormatter::NFormatter(const NString& format) : record_(NewRecord<Record>()) {
    try {
        // The generic lambda lets Parse be compiled for whichever unit type VisitText passes.
        format.VisitText([&](const auto* text, int32_t length) { record_->Parse(text, length); });
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the record has to
        // be deleted here.
        delete record_;
        throw;
    }
}

NFormatter::NFormatter(const NFormatter& other) noexcept : record_(other.record_) {
    AddReference(record_->count);
}

NFormatter& NFormatter::operator=(const NFormatter& other) noexcept {
    // The new reference is taken before the old one is dropped. On self-assignment with a count of
    // 1 the count goes to 2 and back to 1, instead of reaching 0 and deleting the record still in
    // use.
    AddReference(other.record_->count);
    if (DropReference(record_->count))
        delete record_;
    record_ = other.record_;
    return *this;
}

NFormatter::~NFormatter() {
    if (DropReference(record_->count))
        delete record_;
}

namespace {

/// The specification of the placeholder that the next argument fills; defaults past the last one.
template <class Record> const Specification& CurrentSpecification(const Record& record) {
    // Must be asked before Insert, which moves current on to the next placeholder. An index below
    // 32 that the format lacks has the default settings as well.
    static const Specification kDefault;
    return record.current < kPlaceholders ? record.placeholders[record.current].specification : kDefault;
}

} // namespace

// Puts the text at the current placeholder's offset and moves to the next index. An argument
// without a placeholder is dropped but still uses up its index: with "{1}" the first argument
// vanishes and the second is shown.
void NFormatter::Insert(const NString& text) {
    Record& record = *record_;
    if (record.current < kPlaceholders && record.placeholders[record.current].position >= 0) {
        record.result.Insert(record.placeholders[record.current].position, text);
        NextArgument(text.GetLength());
    } else {
        ++record.current;
    }
}

// Moves the offsets that lie behind the inserted text. In "{0}-{1}" the offsets are 0 and 1; after
// "abc" goes in at 0, placeholder 1 moves to 4. At an equal offset only a higher order moves, so
// in "{1}{0}" placeholder 1 stays at 0 and its text lands in front. Absent placeholders hold -1
// and so never move.
void NFormatter::NextArgument(int32_t insertedLength) {
    Record& record = *record_;
    const Record::Placeholder& current = record.placeholders[record.current];
    for (int32_t i = record.current + 1; i < kPlaceholders; ++i) {
        Record::Placeholder& later = record.placeholders[i];
        if (later.position > current.position ||
            (later.position == current.position && later.order > current.order))
            later.position += insertedLength;
    }
    ++record.current;
}

NFormatter& NFormatter::Arg(const char* text) {
    Insert(NString(text));
    return *this;
}

NFormatter& NFormatter::Arg(const NString& text) {
    Insert(text);
    return *this;
}

NFormatter& NFormatter::Arg(long long value) {
    const Specification& specification = CurrentSpecification(*record_);
    NString text = NIntegerToString(value, specification.flags & kHexadecimal ? 16 : 10, specification.width,
                                    specification.pad);
    // The plus goes in after the padding, just as NumberText places a minus, and is not part of
    // the width: 5 with width 3 and pad "0" gives "+005".
    if ((specification.flags & kSign) && value > 0)
        text.InsertCharacter(0, u'+');
    Insert(text);
    return *this;
}

NFormatter& NFormatter::Arg(unsigned long long value) {
    const Specification& specification = CurrentSpecification(*record_);
    NString text = NUnsignedToString(value, specification.flags & kHexadecimal ? 16 : 10, specification.width,
                                     specification.pad);
    // Testing for 0 is enough, since an unsigned value cannot be negative.
    if ((specification.flags & kSign) && value != 0)
        text.InsertCharacter(0, u'+');
    Insert(text);
    return *this;
}

NFormatter& NFormatter::Arg(double value) {
    const Specification& specification = CurrentSpecification(*record_);
    NString text = NDoubleToString(value, specification.decimals);
    // The test looks at the value and not at the rounded text, so 0.001 with 2 decimals gives
    // "+0.00". Zero, negative values and NaN get no plus.
    if ((specification.flags & kSign) && value > 1e-20)
        text.InsertCharacter(0, u'+');
    Insert(text);
    return *this;
}

NString NFormatter::GetText() const {
    return record_->result;
}

// NTextScanner.

struct NTextScanner::Record {
    // Entries are stored under their placeholder index, while reached counts captures and
    // readIndex is the next entry to hand out. For "{0} {2}" fully matched, reached is 2 and
    // indexCount is 3.
    int32_t count = 1;
    Entry entries[kMaxEntries];
    NString input;
    int32_t reached = 0;
    int32_t indexCount = 0;
    int32_t readIndex = 0;

    template <class Unit> void Scan(const Unit* text, int32_t length);
};

// Walks pattern and input side by side, with i as the input position. For the pattern "{0}x{1}"
// and the input "12x34", the first capture stops at "x" and takes "12", the "x" matches itself,
// and the second capture runs to the end and takes "34".
template <class Unit> void NTextScanner::Record::Scan(const Unit* text, int32_t length) {
    FormatReader<Unit> pattern(text, length);
    const int32_t inputLength = input.GetLength();
    int32_t i = 0;
    const auto isBlank = [](char16_t c) { return c <= 32; };
    // The end of the input also ends the scan, so a placeholder that has no input left is not
    // reached: "{0} {1}" against "5" reaches one.
    while (pattern.Peek() != 0 && i < inputLength) {
        char16_t c = pattern.Peek();
        if (c == u'{' && pattern.Peek(1) != u'{') {
            pattern.Skip(1);
            const int64_t index = pattern.Number(3);
            Specification specification;
            pattern.ReadSpecification(specification);
            // The capture runs up to the pattern's next character, or up to a blank.
            const char16_t end = pattern.Peek();
            int32_t stop = i;
            if (end > 32) {
                while (stop < inputLength && input[stop] != end)
                    ++stop;
            } else {
                while (stop < inputLength && !isBlank(input[stop]))
                    ++stop;
            }
            // An empty capture counts as reached too. The flag bits have the same values in a
            // specification and in an entry, so they carry over unchanged.
            if (index >= 0 && index < kMaxEntries) {
                entries[index].text = input.Mid(i, stop - i);
                entries[index].flags |= specification.flags & (kHexadecimal | kSign);
                ++reached;
                indexCount = std::max(indexCount, static_cast<int32_t>(index) + 1);
            }
            // The delimiter itself is not consumed; the next round compares it with the pattern
            // like any other character.
            i = stop;
            continue;
        }
        // Pattern units that the current character takes up: 1, or 2 for an escape, where the
        // second unit is the one compared.
        int32_t width = 1;
        if (c == u'{') {
            width = 2;
        } else if (c == u'}') {
            if (pattern.Peek(1) == 0)
                break;
            c = pattern.Peek(1);
            width = 2;
        }
        if (!isBlank(c)) {
            if (input[i] != c)
                break;
            pattern.Skip(width);
            ++i;
            continue;
        }
        // A blank in the pattern needs at least one blank in the input; after that, both runs are
        // skipped whole, whatever their lengths.
        if (!isBlank(input[i]))
            break;
        pattern.Skip(width);
        while (pattern.Peek() != 0 && isBlank(pattern.Peek()))
            pattern.Skip(1);
        while (i < inputLength && isBlank(input[i]))
            ++i;
    }
}

NTextScanner::NTextScanner(const NString& pattern, const NString& input) : record_(NewRecord<Record>()) {
    try {
        // The input has to be in the record before the scan, which reads it from there.
        record_->input = input;
        Scan(pattern);
    } catch (...) {
        delete record_;
        throw;
    }
}

NTextScanner::NTextScanner(const NTextScanner& other) noexcept : record_(other.record_) {
    AddReference(record_->count);
}

NTextScanner& NTextScanner::operator=(const NTextScanner& other) noexcept {
    // Taken before the old reference is dropped, so that self-assignment does not delete the
    // record.
    AddReference(other.record_->count);
    if (DropReference(record_->count))
        delete record_;
    record_ = other.record_;
    return *this;
}

NTextScanner::~NTextScanner() {
    if (DropReference(record_->count))
        delete record_;
}

void NTextScanner::Scan(const NString& pattern) {
    pattern.VisitText([&](const auto* text, int32_t length) { record_->Scan(text, length); });
}

// An entry that holds no number is consumed as well and still returns true, so the return value
// only tells whether an entry was left.
bool NTextScanner::ReadInt64(int64_t& out) {
    Record& record = *record_;
    if (record.readIndex >= record.reached)
        return false;
    const Entry& entry = record.entries[record.readIndex++];
    out = entry.text.ToInteger(entry.flags & kHexadecimal ? 16 : 10);
    return true;
}

bool NTextScanner::ReadDouble(double& out) {
    Record& record = *record_;
    if (record.readIndex >= record.reached)
        return false;
    out = record.entries[record.readIndex++].text.ToDouble();
    return true;
}

// Reads through the 64-bit conversion and then narrows, keeping the low bits: "300" read into 8
// bits gives 44. The number of characters used tells a real 0 from an entry without a number.
template <class T> bool NTextScanner::ReadNarrow(T& out) {
    Record& record = *record_;
    if (record.readIndex >= record.reached)
        return false;
    const Entry& entry = record.entries[record.readIndex];
    int32_t used = 0;
    const int64_t value = entry.text.ToInteger(entry.flags & kHexadecimal ? 16 : 10, &used);
    if (used == 0) {
        out = 0;
        // Lowering reached to the present index ends the reading for the other readers too, and
        // GetReachedCount then reports the smaller number. With "5", "x" and "7" the results are
        // 5, then 0, then false.
        record.reached = record.readIndex;
        return true;
    }
    out = static_cast<T>(value);
    ++record.readIndex;
    return true;
}

bool NTextScanner::ReadInt32(int32_t& out) {
    return ReadNarrow(out);
}
bool NTextScanner::ReadInt16(int16_t& out) {
    return ReadNarrow(out);
}
bool NTextScanner::ReadInt8(int8_t& out) {
    return ReadNarrow(out);
}

int32_t NTextScanner::GetReachedCount() const noexcept {
    return record_->reached;
}

int32_t NTextScanner::GetIndexCount() const noexcept {
    return record_->indexCount;
}

const NTextScanner::Entry& NTextScanner::GetEntry(int32_t index) const noexcept {
    // One shared empty entry, so that an index out of range still yields a valid reference.
    static const Entry kNone;
    return index >= 0 && index < kMaxEntries ? record_->entries[index] : kNone;
}

// Number texts.

namespace {

// Writes from the end of the array towards its start, since the division yields the lowest digit
// first. 255 in radix 16 with width 4 and pad "0" becomes "FF", then "00FF".
NString NumberText(uint64_t magnitude, bool negative, int radix, int width, char16_t pad) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    radix = std::clamp(radix, 2, 16);
    width = std::clamp(width, 0, kMaxWidth);
    // 64 binary digits at most, or up to `width` digits, and a sign.
    char16_t units[66];
    int32_t start = 66;
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        units[--start] = kDigits[magnitude % static_cast<uint64_t>(radix)];
        magnitude /= static_cast<uint64_t>(radix);
    } while (magnitude != 0);
    // Only digits and pads are counted at this point; the sign follows, so -7 with width 3 and pad
    // "0" gives "-007".
    while (66 - start < width)
        units[--start] = pad;
    if (negative)
        units[--start] = u'-';
    NString text;
    text.AppendWide(units + start, 66 - start);
    return text;
}

} // namespace

NString NIntegerToString(int64_t value, int radix, int width, char16_t pad) {
    // Subtracting in unsigned arithmetic also works for the lowest value, whose magnitude
    // 9223372036854775808 does not fit into int64_t.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return NumberText(magnitude, value < 0, radix, width, pad);
}

// A negative value keeps its sign in every radix: -255 in radix 16 is "-FF", not a two's
// complement pattern.
NString NIntToString(int32_t value, int radix, int width, char16_t pad) {
    return NIntegerToString(value, radix, width, pad);
}

NString NUnsignedToString(uint64_t value, int radix, int width, char16_t pad) {
    return NumberText(value, false, radix, width, pad);
}

NString NPointerToString(const void* address) {
    return NUnsignedToString(reinterpret_cast<uintptr_t>(address), 16, 2 * sizeof(void*), u'0');
}

NString NUInt16ToString(uint16_t value) {
    return NUnsignedToString(value);
}

NString NCharToString(char16_t character) {
    NString text;
    text.AppendRepeated(character, 1);
    return text;
}

NString NDoubleToString(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // Enough for every double in fixed form with 9 decimals, and for 99 significant digits.
    char narrow[400];
    // At 10 the meaning of decimals changes from places behind the point to significant digits:
    // 1.5 gives "1.500000000" with 9 and "1.5" with 10. The longest fixed text has a sign, 309
    // digits, a point and 9 decimals, 320 characters in all.
    const auto [end, error] =
        decimals < 10
            ? std::to_chars(narrow, narrow + sizeof narrow, value, std::chars_format::fixed, decimals)
            : std::to_chars(narrow, narrow + sizeof narrow, value, std::chars_format::general, decimals);
    if (error != std::errc())
        return NString();
    char16_t wide[sizeof narrow];
    // std::to_chars writes no terminating zero, so the length comes from the end pointer.
    const auto length = static_cast<int32_t>(end - narrow);
    for (int32_t i = 0; i < length; ++i)
        wide[i] = NCodeUnit(narrow[i]);
    NString text;
    text.AppendWide(wide, length);
    return text;
}

namespace {

/// The printf text, cut at 8,191 characters; always zero-terminated.
class PrintfText {
public:
    // Includes the terminating zero. length_ never exceeds kSize - 1, which keeps the subtractions
    // below from wrapping around.
    static constexpr size_t kSize = 8192;

    bool IsFull() const noexcept { return length_ == kSize - 1; }
    const char* Text() const noexcept { return text_; }

    void Append(const char* text, size_t count) noexcept {
        count = std::min(count, kSize - 1 - length_);
        std::memcpy(text_ + length_, text, count);
        length_ += count;
        text_[length_] = 0;
    }

    /// Prints one conversion with the C library's snprintf, cut like the whole text. The decimal point of
    /// a floating-point conversion is "." whatever the C locale says.
    template <class T> void Print(const char* conversion, T value, bool floatingPoint) noexcept {
        // Prints straight onto the end of the text, over the old terminating zero.
        char* at = text_ + length_;
        const size_t room = kSize - length_;
        const int written = std::snprintf(at, room, conversion, value);
        if (written <= 0)
            return;
        // snprintf returns the length the whole conversion would have had. With 8,190 characters
        // present the room is 2, so a conversion of 5 characters adds 1 and the text is full.
        size_t count = std::min(static_cast<size_t>(written), room - 1);
        if (floatingPoint)
            count = UsePointAsDecimalPoint(at, count);
        length_ += count;
        text_[length_] = 0;
    }

private:
    // Replaces the first occurrence of the locale's decimal point and returns the new length. A
    // point of several bytes shrinks to one, so the rest moves left: with two bytes the count
    // drops by 1. Texts without a point, such as "inf", stay as they are.
    static size_t UsePointAsDecimalPoint(char* text, size_t count) noexcept {
        const char* point = std::localeconv()->decimal_point;
        const size_t size = point ? std::strlen(point) : 0;
        if (size == 0 || (size == 1 && *point == '.'))
            return count;
        char* end = text + count;
        char* found = std::search(text, end, point, point + size);
        if (found == end)
            return count;
        *found = '.';
        std::memmove(found + 1, found + size, static_cast<size_t>(end - (found + size)));
        return count - (size - 1);
    }

    char text_[kSize] = {};
    size_t length_ = 0;
};

/// One conversion of a printf format, "%" up to its conversion character, with every "*" replaced by the
/// number it takes from the arguments.
class Conversion {
public:
    Conversion() noexcept { Add('%'); }

    // Keeps one place for the terminating zero, so a conversion holds at most 63 characters;
    // beyond that it returns false and PrintConversion gives up.
    bool Add(char c) noexcept {
        if (length_ + 1 >= sizeof text_)
            return false;
        text_[length_++] = c;
        text_[length_] = 0;
        return true;
    }
    // Writing the number into the conversion leaves snprintf with the value as its only argument.
    // A negative width works as in printf, because its "-" acts as the left-justify flag: "%*d"
    // with -5 becomes "%-5d".
    bool AddNumber(int value) noexcept {
        char digits[16];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        for (const char* p = digits; p < end; ++p) {
            if (!Add(*p))
                return false;
        }
        return error == std::errc();
    }
    void DropLast() noexcept { text_[--length_] = 0; }
    const char* Text() const noexcept { return text_; }

private:
    char text_[64];
    size_t length_ = 0;
};

/// What a wide character arrives as through "...": `wint_t` is narrower than int on some systems.
using PromotedWideCharacter = std::conditional_t<(sizeof(wint_t) < sizeof(int)), int, wint_t>;

enum class Size { Default, Char, Short, Long, LongLong, Max, SizeT, PtrDiff, LongDouble };

// The type given to va_arg must match what the caller passed, or this argument and those behind it
// are misread. The list is a reference, so the caller goes on behind the argument taken here.
template <class Signed, class Unsigned>
void PrintInteger(PrintfText& out, const Conversion& conversion, bool isSigned, va_list& arguments) noexcept {
    if (isSigned)
        out.Print(conversion.Text(), va_arg(arguments, Signed), false);
    else
        out.Print(conversion.Text(), va_arg(arguments, Unsigned), false);
}

/// Reads one conversion from `p` (just behind its "%"), takes its arguments and prints it. Returns the
/// character behind the conversion, or null for a conversion that cannot be read, which ends the text.
const char* PrintConversion(PrintfText& out, const char* p, va_list& arguments) noexcept {
    Conversion conversion;
    // The test for the end comes first because strchr also finds the terminating zero of its set.
    for (; *p && std::strchr("-+ #0'", *p); ++p) {
        // Digit grouping ("'") follows the C locale; numbers here are never grouped.
        if (*p != '\'' && !conversion.Add(*p))
            return nullptr;
    }
    if (*p == '*') {
        ++p;
        if (!conversion.AddNumber(va_arg(arguments, int)))
            return nullptr;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (!conversion.Add(*p))
            return nullptr;
    }
    if (*p == '.') {
        conversion.Add(*p++);
        if (*p == '*') {
            ++p;
            const int precision = va_arg(arguments, int);
            // A negative precision counts as none.
            if (precision < 0)
                conversion.DropLast();
            else if (!conversion.AddNumber(precision))
                return nullptr;
        }
        for (; *p >= '0' && *p <= '9'; ++p) {
            if (!conversion.Add(*p))
                return nullptr;
        }
    }
    Size size = Size::Default;
    // Accepts one length character: it is copied into the conversion, passed over in the format
    // and recorded as the size. Without a match nothing changes.
    const auto sizeCharacter = [&](char c, Size meaning) {
        if (*p != c)
            return false;
        conversion.Add(*p++);
        size = meaning;
        return true;
    };
    // A doubled letter overrides the first result: "ll" sets Long and then LongLong.
    if (sizeCharacter('h', Size::Short))
        sizeCharacter('h', Size::Char);
    else if (sizeCharacter('l', Size::Long))
        sizeCharacter('l', Size::LongLong);
    else
        sizeCharacter('j', Size::Max) || sizeCharacter('z', Size::SizeT) ||
            sizeCharacter('t', Size::PtrDiff) || sizeCharacter('L', Size::LongDouble);
    const char type = *p;
    if (!type || !conversion.Add(type))
        return nullptr;
    switch (type) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X': {
        const bool isSigned = type == 'd' || type == 'i';
        // The size chooses only the type taken from the arguments. The length characters stay in
        // the conversion, so snprintf does the narrowing: "%hhd" with 300 prints 44.
        switch (size) {
        case Size::Long:
            PrintInteger<long, unsigned long>(out, conversion, isSigned, arguments);
            break;
        case Size::LongLong:
            PrintInteger<long long, unsigned long long>(out, conversion, isSigned, arguments);
            break;
        case Size::Max:
            PrintInteger<intmax_t, uintmax_t>(out, conversion, isSigned, arguments);
            break;
        case Size::SizeT:
        case Size::PtrDiff:
            PrintInteger<ptrdiff_t, size_t>(out, conversion, isSigned, arguments);
            break;
        default:
            // Narrower integers arrive promoted to int.
            PrintInteger<int, unsigned>(out, conversion, isSigned, arguments);
            break;
        }
        break;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        // A float arrives promoted to double and needs no case of its own.
        if (size == Size::LongDouble)
            out.Print(conversion.Text(), va_arg(arguments, long double), true);
        else
            out.Print(conversion.Text(), va_arg(arguments, double), true);
        break;
    case 'c':
        if (size == Size::Long)
            out.Print(conversion.Text(), va_arg(arguments, PromotedWideCharacter), false);
        else
            out.Print(conversion.Text(), va_arg(arguments, int), false);
        break;
    case 's':
        if (size == Size::Long)
            out.Print(conversion.Text(), va_arg(arguments, const wchar_t*), false);
        else
            out.Print(conversion.Text(), va_arg(arguments, const char*), false);
        break;
    case 'p':
        out.Print(conversion.Text(), va_arg(arguments, void*), false);
        break;
    case 'n':
        // Writing the count through an argument is not offered; the argument is skipped.
        va_arg(arguments, void*);
        break;
    case '%':
        // The collected conversion is not used, so "%5%" also gives a single "%".
        out.Append("%", 1);
        break;
    default:
        // Without a known type the argument cannot be passed over, so nothing behind it could be
        // read correctly.
        return nullptr;
    }
    return p + 1;
}

} // namespace

NString NString::Format(const char* format, ...) {
    PrintfText out;
    va_list arguments;
    va_start(arguments, format);
    // Ends at the end of the format, at a full text, or when PrintConversion returns null; what
    // was printed before that is kept. A null format gives an empty string.
    for (const char* p = format; p && *p && !out.IsFull();) {
        if (*p != '%') {
            // Plain text is copied in one piece up to the next "%"; Append cuts it when the room
            // runs out.
            const char* next = std::strchr(p, '%');
            const size_t count = next ? static_cast<size_t>(next - p) : std::strlen(p);
            out.Append(p, count);
            p += count;
            continue;
        }
        p = PrintConversion(out, p + 1, arguments);
    }
    va_end(arguments);
    if (out.Text()[0] == 0)
        return NString();
    return FromNarrow(out.Text());
}
