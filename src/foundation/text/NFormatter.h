#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <type_traits>

/// Builds a text from a format with numbered placeholders, such as "{0}", "{0;.2} dB" or "{1;+.02}".
///
/// Format syntax: "{{" stands for "{" and "}" followed by any character for that character ("}}" gives
/// "}"). A placeholder is "{", an index of up to three digits, then specification characters up to "}":
/// " " or "0" followed by up to two digits set the pad character and the minimum number of digits of an
/// integer (at most 62), "." followed by up to two digits the decimals of a double (4 by default), "+"
/// shows a plus sign, "x" writes integers in hexadecimal; other characters, such as ";", are skipped.
/// Indices 0-31 exist; a placeholder with another index is dropped. A format that ends inside a
/// specification throws `NException` "Formatting string ends in an argument specification."; a lone "}" at
/// the very end is dropped.
///
/// Arguments fill the placeholders in the order of their indices, 0 first, wherever they stand in the
/// text; placeholders that stand side by side receive their arguments in text order. An argument for an
/// index that does not occur in the format is dropped; placeholders left without an argument stay empty.
/// Every `Arg` returns the formatter, so calls chain:
///
///     NFormatter("No codec found for encoding {0}.").Arg(name).GetText()
///
/// The formatter is a handle to a reference-counted record: copies share it. It belongs to the thread
/// that builds it; only the count is interlocked.
class NFormatter {
public:
    /// Parses the format. Throws `NException` for a format that ends inside a specification.
    explicit NFormatter(const NString& format);
    NFormatter(const NFormatter& other) noexcept;
    NFormatter& operator=(const NFormatter& other) noexcept;
    ~NFormatter();

    /// Inserts a zero-terminated 8-bit text (not null), widened.
    NFormatter& Arg(const char* text);
    NFormatter& Arg(const NString& text);
    /// Decimal, or hexadecimal for "x", with the placeholder's width and pad; "+" first for a value
    /// above 0 when the placeholder asks for a sign.
    NFormatter& Arg(long long value);
    /// As the signed form; with "+", a plus sign for every value other than 0.
    NFormatter& Arg(unsigned long long value);
    /// `NDoubleToString`(value, placeholder's decimals); "+" first when asked and the value exceeds 1e-20.
    /// Width and pad do not apply.
    NFormatter& Arg(double value);
    NFormatter& Arg(float value) { return Arg(static_cast<double>(value)); }
    /// Narrower integers go as 64-bit values. Characters and bool are not numbers here.
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
             !std::is_same_v<T, wchar_t>) NFormatter& Arg(T value) {
        if constexpr (std::is_signed_v<T>)
            return Arg(static_cast<long long>(value));
        else
            return Arg(static_cast<unsigned long long>(value));
    }

    /// The text in its present state.
    NString GetText() const;

private:
    struct Record;

    void Insert(const NString& text);
    void NextArgument(int32_t insertedLength);

    Record* record_;
};

/// Matches a text against a pattern in the formatter's placeholder syntax and hands the captured pieces
/// out as numbers, in index order.
///
/// A pattern character above 32 must equal the input character; a run of blanks or control characters in
/// the pattern matches a run of one or more in the input; "{{" matches "{". A placeholder captures up to
/// the first occurrence of the pattern character behind its "}" (when that is above 32), otherwise up to
/// the next blank or control character, or up to the end of the input. Its "x" flag makes the integer
/// readers read hexadecimal; width, pad and decimals are read and ignored; indices outside 0-31 capture
/// nothing. Scanning stops without error at the first mismatch or at the end of either text, keeping what
/// it captured. A pattern that ends inside a specification throws `NException` "Formatting string ends in
/// an argument specification.".
///
/// Like `NFormatter`, a handle to a reference-counted record.
class NTextScanner {
public:
    /// Entry flags.
    static constexpr uint32_t kHexadecimal = 1;
    static constexpr uint32_t kSign = 2;

    /// One placeholder's capture.
    struct Entry {
        NString text;
        uint32_t flags = 0;
    };
    static constexpr int32_t kMaxEntries = 32;

    /// Scans `input` against `pattern` at once.
    NTextScanner(const NString& pattern, const NString& input);
    NTextScanner(const NTextScanner& other) noexcept;
    NTextScanner& operator=(const NTextScanner& other) noexcept;
    ~NTextScanner();

    /// Each reader, while arguments remain, stores the next entry's number and returns true; otherwise it
    /// leaves `out` unchanged and returns false. The 64-bit and double readers always consume the entry.
    /// The narrower readers store 0 for an entry without digits and then end the reading: every later
    /// reader leaves its output unchanged.
    bool ReadInt64(int64_t& out);
    bool ReadInt32(int32_t& out);
    bool ReadInt16(int16_t& out);
    bool ReadInt8(int8_t& out);
    bool ReadDouble(double& out);

    /// Number of placeholders the scan reached (and that the readers may still give out, read or not).
    int32_t GetReachedCount() const noexcept;
    /// Highest placeholder index reached + 1.
    int32_t GetIndexCount() const noexcept;
    /// The capture of placeholder `index` (0-31); empty when it captured nothing.
    const Entry& GetEntry(int32_t index) const noexcept;

private:
    struct Record;

    void Scan(const NString& pattern);
    template <class T> bool ReadNarrow(T& out);

    Record* record_;
};

// Number texts. Digits are "0123456789ABCDEF"; `width` (0-62) is the minimum number of digits, filled up on
// the left with `pad`; a "-" goes in front of the pad characters and does not count in the width. A radix
// outside 2-16 is taken as the nearest of them.

NString NIntegerToString(int64_t value, int radix = 10, int width = 0, char16_t pad = u' ');
NString NIntToString(int32_t value, int radix = 10, int width = 0, char16_t pad = u' ');
/// Never a sign.
NString NUnsignedToString(uint64_t value, int radix = 10, int width = 0, char16_t pad = u' ');
/// The address in upper-case hexadecimal, two digits per byte of a pointer, padded with "0".
NString NPointerToString(const void* address);
NString NUInt16ToString(uint16_t value);
NString NCharToString(char16_t character);
/// `decimals` below 10: fixed point with that many decimals, rounded to nearest ("%.Nf"). 10 to 99: that
/// many significant digits, exponent form for very small or large values, trailing zeros dropped ("%.Ng").
/// The decimal point is "." whatever the C locale says.
NString NDoubleToString(double value, int decimals);
