#include "foundation/text/NBaseLetter.h"

#include <algorithm>

char16_t NBaseLetter(char16_t character) noexcept {
    if (character < NBaseLetterTable[0].character)
        return character;
    const int32_t index = NFindCharPair(0, kBaseLetterCount - 1, NBaseLetterTable, character);
    return index < 0 ? character : NBaseLetterTable[index].mapped;
}

int32_t NFindCharPair(int32_t first, int32_t last, const NCharPair* table, char16_t character) noexcept {
    while (first <= last) {
        const int32_t count = last - first + 1;
        if (count < 2)
            return table[first].character == character ? first : -1;
        // The lower middle of an even range.
        const int32_t probe = first + count / 2 - (count % 2 == 0 ? 1 : 0);
        const char16_t key = table[probe].character;
        if (key == character)
            return probe;
        if (key < character)
            first = probe + 1;
        else
            last = probe - 1;
    }
    return -1;
}

namespace {

constexpr char16_t LowerAscii(char16_t c) noexcept {
    return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

/// The comparison of both routines, for each combination of literal and buffer text.
template <bool kFoldCase, class UnitA, class UnitB>
int Compare(const UnitA* a, int32_t aLength, const UnitB* b, int32_t bLength, int32_t count) noexcept {
    for (int32_t i = 0; count > 0; ++i, --count) {
        char16_t x = i < aLength ? NBaseLetter(NCodeUnit(a[i])) : u'\0';
        char16_t y = i < bLength ? NBaseLetter(NCodeUnit(b[i])) : u'\0';
        if constexpr (kFoldCase) {
            x = LowerAscii(x);
            y = LowerAscii(y);
        }
        if (x != y)
            return static_cast<int>(x) - static_cast<int>(y);
        if (x == 0)
            return 0;
    }
    return 0;
}

template <bool kFoldCase>
int CompareTexts(const NString& a, int32_t aStart, const NString& b, int32_t bStart, int32_t count) noexcept {
    aStart = std::clamp(aStart, 0, a.GetLength());
    bStart = std::clamp(bStart, 0, b.GetLength());
    return a.VisitText([&](const auto* x, int32_t xLength) {
        return b.VisitText([&](const auto* y, int32_t yLength) {
            return Compare<kFoldCase>(x + aStart, xLength - aStart, y + bStart, yLength - bStart, count);
        });
    });
}

} // namespace

int NCompareNoCase(const NString& a, int32_t aStart, const NString& b, int32_t bStart,
                   int32_t count) noexcept {
    return CompareTexts<true>(a, aStart, b, bStart, count);
}

int NCompareNoCase(const NString& a, const NString& b) noexcept {
    return CompareTexts<true>(a, 0, b, 0, NString::kMaxCount);
}

int NCompareBaseLetters(const NString& a, int32_t aStart, const NString& b, int32_t bStart,
                        int32_t count) noexcept {
    return CompareTexts<false>(a, aStart, b, bStart, count);
}

int NCompareBaseLetters(const NString& a, const NString& b) noexcept {
    return CompareTexts<false>(a, 0, b, 0, NString::kMaxCount);
}

// Character filters.

namespace {

constexpr bool IsLetter(char16_t c) noexcept {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
constexpr bool IsDigit(char16_t c) noexcept {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsHexLetter(char16_t c) noexcept {
    return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

namespace NCharFilter {

bool AllFilter::Accept(char16_t) const noexcept {
    return true;
}
uint8_t AllFilter::GetKeyGroups() const noexcept {
    return kLetters | kDigits | kSigns | kOthers;
}

bool LettersFilter::Accept(char16_t c) const noexcept {
    return IsLetter(c);
}
uint8_t LettersFilter::GetKeyGroups() const noexcept {
    return kLetters;
}

bool AlphaFilter::Accept(char16_t c) const noexcept {
    return IsLetter(c) || IsDigit(c) || c == u' ' || c == u'-' || c == u'.';
}
uint8_t AlphaFilter::GetKeyGroups() const noexcept {
    return kLetters | kDigits | kSigns;
}

bool AlphaStrictFilter::Accept(char16_t c) const noexcept {
    return IsLetter(c) || IsDigit(c);
}
uint8_t AlphaStrictFilter::GetKeyGroups() const noexcept {
    return kLetters | kDigits;
}

bool IntegerHexaFilter::Accept(char16_t c) const noexcept {
    return IsDigit(c) || IsHexLetter(c);
}
uint8_t IntegerHexaFilter::GetKeyGroups() const noexcept {
    return kDigits | kHexLetters;
}

bool IntegerFilter::Accept(char16_t c) const noexcept {
    return IsDigit(c) || c == u'-';
}
uint8_t IntegerFilter::GetKeyGroups() const noexcept {
    return kDigits;
}

bool FloatFilter::Accept(char16_t c) const noexcept {
    return IsDigit(c) || c == u'-' || c == u'.';
}
uint8_t FloatFilter::GetKeyGroups() const noexcept {
    return kDigits | kSigns;
}

} // namespace NCharFilter

const NCharFilter::AllFilter NAllFilter{};
const NCharFilter::LettersFilter NLettersFilter{};
const NCharFilter::AlphaFilter NAlphaFilter{};
const NCharFilter::AlphaStrictFilter NAlphaStrictFilter{};
const NCharFilter::IntegerHexaFilter NIntegerHexaFilter{};
const NCharFilter::IntegerFilter NIntegerFilter{};
const NCharFilter::FloatFilter NFloatFilter{};
