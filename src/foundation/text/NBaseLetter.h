#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

// Names, keys, file names and user input are compared without regard to accents, and usually without regard
// to case: a name written with an accented capital E equals the same name written with a plain small e.

/// A character and the character it maps to; tables of them are sorted by `character`.
struct NCharPair {
    char16_t character;
    char16_t mapped;
};

/// Every character from U+00C0 to U+FB4E with a canonical decomposition into two characters in the
/// Unicode 3.2 database (Hangul syllables and U+0344 left out), paired with the first character of its
/// full decomposition: U+00C9 gives "E", U+0419 gives U+0418, U+30AC gives U+30AB.
inline constexpr int32_t kBaseLetterCount = 988;
extern const NCharPair NBaseLetterTable[kBaseLetterCount];

/// The base letter of a character in `NBaseLetterTable`; every other character unchanged (U+00C6, U+00D8
/// and U+00DF have no decomposition and stay).
char16_t NBaseLetter(char16_t character) noexcept;

/// Binary search for `character` among the sorted pairs table[first..last]; its index or -1.
int32_t NFindCharPair(int32_t first, int32_t last, const NCharPair* table, char16_t character) noexcept;

/// Compares at most `count` characters of `a` from `aStart` with `b` from `bStart`, each character mapped
/// by `NBaseLetter` and then A-Z lowered to a-z. Stops with 0 at a zero character or when `count` runs
/// out; otherwise returns the difference of the first two mapped characters that differ, as unsigned
/// 16-bit values (first minus second), so a shorter text sorts before every longer text that begins with
/// it. Starts are clamped into 0..length; the end of a text reads as zero. `NCompareNoCase`("a", "b") is -1.
int NCompareNoCase(const NString& a, int32_t aStart, const NString& b, int32_t bStart,
                   int32_t count) noexcept;
/// Whole texts.
int NCompareNoCase(const NString& a, const NString& b) noexcept;

/// As `NCompareNoCase`, without the case folding: U+00E9 equals "e", "E" and "e" differ by -32.
int NCompareBaseLetters(const NString& a, int32_t aStart, const NString& b, int32_t bStart,
                        int32_t count) noexcept;
/// Whole texts.
int NCompareBaseLetters(const NString& a, const NString& b) noexcept;

/// Character filters: which characters an edit field or a parser accepts. Each test compares the whole
/// 16-bit code: a-z means the codes 97-122 only.
namespace NCharFilter {

/// The groups of keys a filter lets through, combined in `Interface::GetKeyGroups`.
enum KeyGroup : uint8_t {
    kLetters = 1,
    kDigits = 2,
    /// The point and the other signs of numbers and words.
    kSigns = 4,
    kHexLetters = 8,
    kOthers = 16,
};

class Interface {
public:
    /// True when the character may be entered.
    virtual bool Accept(char16_t character) const noexcept = 0;
    /// The set of `KeyGroup`s the filter lets through.
    virtual uint8_t GetKeyGroups() const noexcept = 0;

protected:
    ~Interface() = default;
};

/// Every character.
class AllFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// a-z, A-Z.
class LettersFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// a-z, A-Z, 0-9, space, "-", ".".
class AlphaFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// a-z, A-Z, 0-9.
class AlphaStrictFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// 0-9, a-f, A-F.
class IntegerHexaFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// 0-9, "-".
class IntegerFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

/// 0-9, "-", ".".
class FloatFilter final : public Interface {
public:
    bool Accept(char16_t character) const noexcept override;
    uint8_t GetKeyGroups() const noexcept override;
};

} // namespace NCharFilter

/// The one instance of each filter: `NAllFilter` for free text, `NIntegerFilter` for integer values,
/// `NFloatFilter` for floating-point values, `NAlphaStrictFilter` for name matching.
extern const NCharFilter::AllFilter NAllFilter;
extern const NCharFilter::LettersFilter NLettersFilter;
extern const NCharFilter::AlphaFilter NAlphaFilter;
extern const NCharFilter::AlphaStrictFilter NAlphaStrictFilter;
extern const NCharFilter::IntegerHexaFilter NIntegerHexaFilter;
extern const NCharFilter::IntegerFilter NIntegerFilter;
extern const NCharFilter::FloatFilter NFloatFilter;
