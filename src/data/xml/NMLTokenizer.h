#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <memory>
#include <string_view>

/// Where a markup tokenizer takes its text from: one line at a time.
class NMLLineSource {
public:
    /// The next line followed by one line feed (10), which stands for the line end; the line itself holds
    /// no line feed. The view is valid until the next call. False when no line is left.
    virtual bool NextLine(std::u16string_view& line) = 0;
    /// Decodes the lines after the current one with the codec for `encoding` (`NEncoding::GetCodec`,
    /// whose error propagates).
    virtual void SetEncoding(const NString& encoding) = 0;

protected:
    ~NMLLineSource() = default;
};

/// Cuts markup text into tokens by character classes: separators, specials and ordinary characters.
///
/// The tokenizer reads either a line source, line after line, or one fixed text. In the `Collapse` mode
/// (XML documents) every run of characters up to code 32 in text is one space, and line ends inside
/// quoted values disappear; in the `Keep` mode (rich text) text comes as it is written and the markup
/// parser keeps attributes in the order they are written.
///
/// Reads that need a closing delimiter throw "Invalid file contents. No ending delimiter found." (code
/// 256) when the input ends before it.
class NMLTokenizer {
public:
    enum class Mode { Collapse, Keep };
    enum CharClass : uint8_t { kOrdinary = 0, kSeparator = 1, kSpecial = 2 };

    /// Reads the lines of `reader`, which must outlive the tokenizer.
    explicit NMLTokenizer(NMLLineSource& reader, Mode mode = Mode::Collapse);
    /// Reads one text.
    explicit NMLTokenizer(const NString& text, Mode mode = Mode::Collapse);

    NMLTokenizer(const NMLTokenizer&) = delete;
    NMLTokenizer& operator=(const NMLTokenizer&) = delete;

    /// Codes 0-32 and the characters of `separators` become separators, those of `specials` specials,
    /// all others up to 255 ordinary. Characters above 255 are always ordinary.
    void SetClasses(const char* separators, const char* specials) noexcept;

    Mode GetMode() const noexcept { return mode_; }
    /// The line source, or null for a tokenizer over one text.
    NMLLineSource* GetReader() const noexcept { return reader_; }
    /// Set once a read found no character left.
    bool IsEnded() const noexcept { return ended_; }

    /// Whether a character is left.
    bool HasMore() { return Available(); }
    /// Skips separators; a special is returned as a one-character text and not consumed; otherwise the
    /// run of ordinary characters up to the next separator, special or line end, consuming a separator
    /// that ends it. The empty text at the end of the input.
    NString NextToken();
    /// `NextToken` into `token`, which must be empty.
    void NextTokenInto(NString& token);
    /// Skips separators; consumes and returns a special; 0 (consuming nothing) before an ordinary
    /// character and at the end.
    char16_t NextSpecial();
    /// Consumes and returns the next character above code 32; 0 at the end.
    char16_t NextNonBlank();
    /// Reads up to `delimiter` and consumes it. In the `Collapse` mode every run of characters up to code
    /// 32 becomes one space; in the `Keep` mode the text comes as written. At the end returns what it has.
    NString ReadUntil(char16_t delimiter);
    /// The text before markup, as the parser reports it: `ReadUntil`, but in the `Collapse` mode without the
    /// space at either end.
    NString ReadText(char16_t delimiter);
    /// Reads up to `delimiter` and consumes it, collapsing as `ReadUntil` or taking every character as it
    /// is; uncollapsed line ends of a line source vanish in the `Collapse` mode. Throws at the end.
    NString ReadDelimited(char16_t delimiter, bool collapse);
    /// `ReadDelimited` without collapsing into `text`, which must be empty.
    void ReadDelimitedInto(NString& text, char16_t delimiter);
    /// Reads words separated by characters up to code 32 until one holds `delimiter` (A-Z and a-z taken as
    /// equal); returns the words before it joined by single spaces and the part of that word before the
    /// delimiter, and continues after the delimiter. Throws at the end.
    NString ReadUntilSequence(const NString& delimiter);
    /// Every character as written up to `delimiter` (A-Z and a-z taken as equal), which is consumed.
    /// Throws at the end.
    NString ReadRawUntilSequence(const NString& delimiter);

private:
    bool Available() { return position_ < length_ || Refill(); }
    bool Refill();
    bool IsSeparator(char16_t unit) const noexcept { return unit < 256 && classes_[unit] == kSeparator; }
    bool IsSpecial(char16_t unit) const noexcept { return unit < 256 && classes_[unit] == kSpecial; }
    bool IsOrdinary(char16_t unit) const noexcept { return unit >= 256 || classes_[unit] == kOrdinary; }
    void SkipSeparators();
    /// Whether line ends are markers of the line source and vanish from raw text.
    bool DropsLineEnds() const noexcept { return reader_ != nullptr && mode_ == Mode::Collapse; }
    NString ReadCollapsed(char16_t delimiter, bool required, bool trim);
    NString ReadRaw(char16_t delimiter, bool required);
    void ReadRawInto(NString& text, char16_t delimiter, bool required);
    /// Puts the units into `text`, which must be empty; a short text shares the buffer of an equal text
    /// made before, so that the names and small values that a document repeats cost one allocation each.
    void InternInto(NString& text, const char16_t* units, int32_t count);

    struct InternedText {
        NString text;
        const char16_t* units = nullptr;
        int32_t length = -1;
    };
    static constexpr int32_t kInternSlots = 256;
    static constexpr int32_t kInternLength = 32;

    NMLLineSource* reader_ = nullptr;
    Mode mode_;
    uint8_t classes_[256];
    /// The fixed text, or nothing while a line source is read.
    NString text_;
    const char16_t* units_ = nullptr;
    int32_t length_ = 0;
    int32_t position_ = 0;
    bool ended_ = false;
    std::unique_ptr<InternedText[]> interned_;
};

/// Throws `NException` with the translated "Invalid file contents. " followed directly by the translated
/// `message`, code 256.
[[noreturn]] void NThrowMarkupError(const char* message);
