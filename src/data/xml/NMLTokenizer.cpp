#include "data/xml/NMLTokenizer.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <cstring>
#include <type_traits>

namespace {

constexpr char16_t kLineEnd = u'\n';
constexpr char16_t kSpace = u' ';

char16_t FoldAscii(char16_t unit) noexcept {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

/// The index of `delimiter` in units[start..end), A-Z and a-z taken as equal; -1 when it is not there.
int32_t FindFolded(const char16_t* units, int32_t start, int32_t end, const NString& delimiter) noexcept {
    const int32_t count = delimiter.GetLength();
    for (int32_t index = start; index + count <= end; ++index) {
        int32_t matched = 0;
        while (matched < count && FoldAscii(units[index + matched]) == FoldAscii(delimiter[matched]))
            ++matched;
        if (matched == count)
            return index;
    }
    return -1;
}

} // namespace

void NThrowMarkupError(const char* message) {
    throw NException(NTranslate("Invalid file contents. ") + NTranslate(message), 256);
}

NMLTokenizer::NMLTokenizer(NMLLineSource& reader, Mode mode) : reader_(&reader), mode_(mode) {
    SetClasses("", "");
}

NMLTokenizer::NMLTokenizer(const NString& text, Mode mode) : mode_(mode), text_(text) {
    SetClasses("", "");
    text_.ReserveUnique(text_.GetLength() + 1);
    text_.VisitText([this](const auto* units, int32_t length) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*units)>, char16_t>)
            units_ = units;
        length_ = length;
    });
}

void NMLTokenizer::SetClasses(const char* separators, const char* specials) noexcept {
    std::memset(classes_, kOrdinary, sizeof classes_);
    std::memset(classes_, kSeparator, 33);
    for (const char* c = separators; *c != 0; ++c)
        classes_[static_cast<uint8_t>(*c)] = kSeparator;
    for (const char* c = specials; *c != 0; ++c)
        classes_[static_cast<uint8_t>(*c)] = kSpecial;
}

bool NMLTokenizer::Refill() {
    if (!ended_ && reader_ != nullptr) {
        std::u16string_view line;
        while (reader_->NextLine(line)) {
            if (line.empty())
                continue;
            units_ = line.data();
            length_ = static_cast<int32_t>(line.size());
            position_ = 0;
            return true;
        }
    }
    ended_ = true;
    units_ = nullptr;
    length_ = 0;
    position_ = 0;
    return false;
}

void NMLTokenizer::SkipSeparators() {
    while (Available()) {
        while (position_ < length_ && IsSeparator(units_[position_]))
            ++position_;
        if (position_ < length_)
            return;
    }
}

void NMLTokenizer::InternInto(NString& text, const char16_t* units, int32_t count) {
    if (count <= 0)
        return;
    if (count > kInternLength) {
        text.AppendWide(units, count);
        return;
    }
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < count; ++i)
        hash = (hash ^ units[i]) * 16777619u;
    if (!interned_)
        interned_ = std::make_unique<InternedText[]>(kInternSlots);
    InternedText& slot = interned_[(hash ^ hash >> 16) % kInternSlots];
    if (slot.length == count &&
        std::memcmp(slot.units, units, sizeof(char16_t) * static_cast<size_t>(count)) == 0) {
        text = slot.text;
        return;
    }
    text.AppendWide(units, count);
    slot.text = text;
    slot.length = count;
    text.VisitText([&slot](const auto* stored, int32_t) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*stored)>, char16_t>)
            slot.units = stored;
    });
}

NString NMLTokenizer::NextToken() {
    NString token;
    NextTokenInto(token);
    return token;
}

void NMLTokenizer::NextTokenInto(NString& token) {
    SkipSeparators();
    if (!Available())
        return;
    if (IsSpecial(units_[position_])) {
        InternInto(token, units_ + position_, 1);
        return;
    }
    const int32_t start = position_;
    while (position_ < length_ && IsOrdinary(units_[position_]))
        ++position_;
    InternInto(token, units_ + start, position_ - start);
    if (position_ < length_ && IsSeparator(units_[position_]))
        ++position_;
}

char16_t NMLTokenizer::NextSpecial() {
    SkipSeparators();
    if (!Available() || !IsSpecial(units_[position_]))
        return 0;
    return units_[position_++];
}

char16_t NMLTokenizer::NextNonBlank() {
    while (Available()) {
        const char16_t unit = units_[position_++];
        if (unit > 32)
            return unit;
    }
    return 0;
}

NString NMLTokenizer::ReadUntil(char16_t delimiter) {
    return mode_ == Mode::Keep ? ReadRaw(delimiter, false) : ReadCollapsed(delimiter, false, false);
}

NString NMLTokenizer::ReadText(char16_t delimiter) {
    return mode_ == Mode::Keep ? ReadRaw(delimiter, false) : ReadCollapsed(delimiter, false, true);
}

NString NMLTokenizer::ReadDelimited(char16_t delimiter, bool collapse) {
    return collapse ? ReadCollapsed(delimiter, true, false) : ReadRaw(delimiter, true);
}

NString NMLTokenizer::ReadCollapsed(char16_t delimiter, bool required, bool trim) {
    NString text;
    bool words = false;
    bool blank = false;
    while (Available()) {
        int32_t end = position_;
        while (end < length_ && units_[end] > 32 && units_[end] != delimiter)
            ++end;
        if (end > position_) {
            if (blank && (words || !trim))
                text.AppendRepeated(kSpace, 1);
            blank = false;
            words = true;
            text.AppendWide(units_ + position_, end - position_);
        }
        position_ = end;
        if (end == length_)
            continue;
        const char16_t unit = units_[position_++];
        if (unit == delimiter) {
            if (!blank || trim)
                return text;
            if (!words)
                return NString(" "); // a gap between tags costs no allocation
            text.AppendRepeated(kSpace, 1);
            return text;
        }
        blank = true;
    }
    if (required)
        NThrowMarkupError("No ending delimiter found.");
    return text;
}

void NMLTokenizer::ReadDelimitedInto(NString& text, char16_t delimiter) {
    ReadRawInto(text, delimiter, true);
}

NString NMLTokenizer::ReadRaw(char16_t delimiter, bool required) {
    NString text;
    ReadRawInto(text, delimiter, required);
    return text;
}

void NMLTokenizer::ReadRawInto(NString& text, char16_t delimiter, bool required) {
    const bool dropLineEnds = DropsLineEnds();
    if (Available()) {
        // Most values end on the line they start on.
        int32_t end = position_;
        while (end < length_ && units_[end] != delimiter && !(dropLineEnds && units_[end] == kLineEnd))
            ++end;
        if (end < length_ && units_[end] == delimiter) {
            InternInto(text, units_ + position_, end - position_);
            position_ = end + 1;
            return;
        }
    }
    while (Available()) {
        int32_t end = position_;
        while (end < length_ && units_[end] != delimiter && !(dropLineEnds && units_[end] == kLineEnd))
            ++end;
        if (end > position_)
            text.AppendWide(units_ + position_, end - position_);
        position_ = end;
        if (end == length_)
            continue;
        if (units_[position_++] == delimiter)
            return;
    }
    if (required)
        NThrowMarkupError("No ending delimiter found.");
}

NString NMLTokenizer::ReadUntilSequence(const NString& delimiter) {
    NString text;
    auto add = [&text](const char16_t* units, int32_t count) {
        if (count == 0)
            return;
        if (!text.IsEmpty())
            text.AppendRepeated(kSpace, 1);
        text.AppendWide(units, count);
    };
    for (;;) {
        while (Available() && units_[position_] <= 32)
            ++position_;
        if (!Available())
            NThrowMarkupError("No ending delimiter found.");
        const int32_t start = position_;
        int32_t end = start;
        while (end < length_ && units_[end] > 32)
            ++end;
        const int32_t found = FindFolded(units_, start, end, delimiter);
        if (found >= 0) {
            add(units_ + start, found - start);
            position_ = found + delimiter.GetLength();
            return text;
        }
        add(units_ + start, end - start);
        position_ = end;
    }
}

NString NMLTokenizer::ReadRawUntilSequence(const NString& delimiter) {
    // The delimiter may run across line ends, so each character is appended and the tail compared.
    NString text;
    const int32_t count = delimiter.GetLength();
    while (Available()) {
        text.AppendRepeated(units_[position_++], 1);
        const int32_t start = text.GetLength() - count;
        if (start < 0)
            continue;
        int32_t matched = 0;
        while (matched < count && FoldAscii(text[start + matched]) == FoldAscii(delimiter[matched]))
            ++matched;
        if (matched == count) {
            text.Remove(start, count);
            return text;
        }
    }
    NThrowMarkupError("No ending delimiter found.");
}
