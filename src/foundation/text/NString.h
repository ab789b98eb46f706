#pragma once

#include "foundation/text/NByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NCharFilter {
class Interface;
}
class NStringList;

/// Reads one byte of 8-bit text the way the whole library does: as a signed value, so that the bytes
/// 0x80-0xFF become U+FF80-U+FFFF. The library's own literals are ASCII, where this changes nothing.
constexpr char16_t NCodeUnit(char byte) noexcept {
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
}
constexpr char16_t NCodeUnit(char16_t unit) noexcept {
    return unit;
}

/// A reference to a reference-counted byte block {count, data, size, borrowed flag}.
///
/// Copies share the block (one interlocked increment); the last reference frees the data, unless it is
/// borrowed, and the block. Writers go through `MutableData` or `Resize`, which first give this reference
/// a private copy when the block is shared. This is the result of the string encodings and the data of
/// memory streams. Blocks shared between threads are safe to copy and release; one reference object must
/// not be changed on two threads at once.
class NSharedBytes {
public:
    /// A new, empty, owned block with count 1. Throws `NException` "Out of memory.".
    NSharedBytes();
    NSharedBytes(const NSharedBytes& other) noexcept;
    NSharedBytes& operator=(const NSharedBytes& other) noexcept;
    ~NSharedBytes();

    /// A new block (count 1) that refers to `size` bytes at `data` without owning them; the memory must
    /// outlive every reference to the block.
    static NSharedBytes Borrow(void* data, int32_t size);

    const uint8_t* Data() const noexcept { return block_->buffer.Data(); }
    /// Size in bytes.
    int32_t Size() const noexcept { return block_->buffer.Size(); }
    bool IsBorrowed() const noexcept { return block_->buffer.IsBorrowed(); }
    /// Number of references to the block.
    int32_t ShareCount() const noexcept;

    /// The bytes for writing. A shared or borrowed block is first copied into a private, owned one
    /// (count 1), so that writing never reaches other references or memory that the block only borrows.
    /// Throws `NException` "Out of memory.".
    uint8_t* MutableData();

    /// Makes the block private and owned with `size` bytes, keeping the first min(old, new) bytes.
    /// Throws `NException` "Out of memory." and then leaves this reference unchanged.
    void Resize(int32_t size);

private:
    struct Block {
        int32_t count;
        NByteBuffer buffer;
    };

    static Block* NewBlock();
    static void Drop(Block* block) noexcept;
    void MakePrivate(int32_t size);

    Block* block_;
};

/// The library's one text type: UTF-16 text that is either a static 8-bit literal or a reference-counted
/// buffer shared copy-on-write.
///
/// A literal only refers to its text: it costs no allocation and must refer to text that outlives every
/// string made from it (string constants only). A buffer is one block from the C heap {capacity in bytes,
/// reference count, characters, zero}; copies share it with one interlocked increment, and the first change
/// of a shared buffer gives the changed string a buffer of its own. Capacities are powers of two, so
/// repeated appends reallocate only logarithmically often. Literals are read as `NCodeUnit` widens them.
///
/// Every operation that allocates throws `NException` "Out of memory." (translated) when the heap refuses
/// or a size overflows, and then leaves the string unchanged. Strings that share a buffer may be copied,
/// read and released on different threads; one string object must not be changed on two threads at once.
class NString {
public:
    /// The largest count: compares or removes up to the end of any text.
    static constexpr int32_t kMaxCount = 2147483647;

    /// The empty literal.
    NString() noexcept : text_(kEmpty), length_(0), flags_(kLiteral) {}
    /// Refers to a static 8-bit text without copying it; null gives the empty literal.
    NString(const char* literal) noexcept
        : text_(literal ? literal : kEmpty),
          length_(literal ? static_cast<int32_t>(std::strlen(literal)) : 0), flags_(kLiteral) {}
    /// An owned copy of a zero-terminated UTF-16 text; null gives the empty literal.
    NString(const char16_t* text);
    /// An owned copy of a zero-terminated 8-bit text, widened; null gives the empty literal.
    static NString FromNarrow(const char* text);

    NString(const NString& other) noexcept;
    /// Takes over the other string; the other one becomes the empty literal.
    NString(NString&& other) noexcept;
    /// Shares the other string's buffer or literal; assigning a string to itself leaves it intact.
    NString& operator=(const NString& other) noexcept;
    NString& operator=(NString&& other) noexcept;
    /// Releases the old buffer, then refers to the given literal (null gives the empty literal).
    NString& operator=(const char* literal) noexcept;
    ~NString() { Release(); }

    /// Releases the buffer and becomes the empty literal.
    void Clear() noexcept;

    /// Makes the string writable with room for `count` characters, the terminator included: a literal or a
    /// shared buffer is copied into a new buffer (text cut to `count` - 1 characters if longer), an unshared
    /// buffer grows when too small and never shrinks.
    void ReserveUnique(int32_t count);

    // Inspecting.

    int32_t GetLength() const noexcept { return length_; }
    bool IsEmpty() const noexcept { return length_ == 0; }
    bool IsLiteral() const noexcept { return (flags_ & kLiteral) != 0; }
    /// The character at `index`, 0 <= index <= length (the terminator at length reads 0).
    char16_t operator[](int32_t index) const noexcept {
        return IsLiteral() ? NCodeUnit(static_cast<const char*>(text_)[index])
                           : static_cast<const char16_t*>(text_)[index];
    }
    /// Calls `visit(text, length)` with the characters as `const char*` for a literal or as
    /// `const char16_t*` for a buffer, both zero-terminated; read single units through `NCodeUnit`.
    template <class Visitor> decltype(auto) VisitText(Visitor&& visit) const {
        if (IsLiteral())
            return visit(static_cast<const char*>(text_), length_);
        return visit(static_cast<const char16_t*>(text_), length_);
    }
    /// Size of the buffer block in bytes, header included; 0 for a literal.
    int32_t GetCapacity() const noexcept;
    /// Number of strings sharing the buffer; 0 for a literal.
    int32_t GetShareCount() const noexcept;

    /// Bytes of a buffer block for `count` characters (terminator included): 2 x count + 8 rounded up
    /// to a power of two. Throws `NException` "Out of memory." when that exceeds 2^30.
    static int32_t CapacityFor(int32_t count);

    // Appending and inserting.

    NString& operator+=(const NString& other);
    /// Appends a zero-terminated 8-bit text, widened.
    NString& operator+=(const char* text);
    /// Appends `count` UTF-16 units from `units`.
    void AppendWide(const char16_t* units, int32_t count);
    /// Appends `count` copies of one character.
    void AppendRepeated(char16_t character, int32_t count);
    /// Appends a line feed (10).
    void AppendNewLine();
    /// Inserts a text before the character at `index`; an index beyond the length appends. `index` >= 0.
    void Insert(int32_t index, const NString& text);
    /// Inserts one character, with the same clamping as `Insert`.
    void InsertCharacter(int32_t index, char16_t character);

    // Removing and replacing.

    /// Removes min(count, length - index) characters at `index`; a negative index or a count that comes
    /// out 0 or less changes nothing.
    void Remove(int32_t index, int32_t count);
    /// Replaces every occurrence of `character` by `text`, searching on behind each inserted text.
    /// Returns the number of replacements.
    int32_t ReplaceCharacter(char16_t character, const NString& text);
    /// Replaces every occurrence of `find` (found as `FindNoCase` finds it) by `replacement`, searching on
    /// behind each inserted text. An empty `find` replaces nothing. Returns the number of replacements.
    int32_t ReplaceNoCase(const NString& find, const NString& replacement);
    /// Remove the leading / trailing characters with codes up to 32 (blanks and control characters).
    void TrimLeft();
    void TrimRight();
    void Trim();
    /// A trimmed copy; this string stays unchanged.
    NString Trimmed() const;
    /// Remove the leading / trailing characters that have codes up to 32 or are the digits 0-9.
    void TrimLeftBlanksAndDigits();
    void TrimRightBlanksAndDigits();
    /// Removes every character with a code up to 32.
    void RemoveWhitespace();
    /// Removes the characters 1-8 and 11-31; keeps tab (9) and line feed (10).
    void RemoveControlCharacters();
    /// Replaces every character with a code up to 32 by a space.
    void ControlCharactersToSpaces();
    /// Keeps only the characters that the filter accepts, in order.
    void ApplyCharFilter(const NCharFilter::Interface& filter);

    // Searching.

    /// Index of the first `character` at or after `start` (>= 0), or -1.
    int32_t Find(char16_t character, int32_t start = 0) const noexcept;
    /// Index of the last `character` at or before `start`, or -1; a start beyond the end searches from the
    /// last character, a negative one finds nothing.
    int32_t FindLast(char16_t character, int32_t start = kMaxCount) const noexcept;
    /// Index of the first occurrence of `text` at or after `start`, A-Z and a-z taken as equal (no other
    /// folding); -1 when there is none, when `text` is empty or when `start` is beyond the length.
    int32_t FindNoCase(const NString& text, int32_t start = 0) const noexcept;
    /// True when every character is 0-9; true for the empty string.
    bool IsDigits() const noexcept;

    // Splitting; the list type is `NStringList` ("foundation/containers/NStringList.h").

    /// Appends to `pieces` the pieces of this text between occurrences of `separator`. Leading separators
    /// are skipped; after that every separator ends one piece, so two separators side by side give an empty
    /// piece; a separator at the very end adds no trailing piece. An empty text, or one made only of
    /// separators, adds nothing: "a,,b," gives a, the empty text and b; ",a" gives a.
    void Split(char16_t separator, NStringList& pieces) const;
    /// Appends to `pieces` the pieces of this text between occurrences of the separator text, found with
    /// `FindNoCase`. Unlike `Split`, a leading separator gives an empty first piece; a separator at the very
    /// end adds no trailing piece. An empty text adds nothing; an empty separator gives the whole text as one
    /// piece.
    void SplitNoCase(const NString& separator, NStringList& pieces) const;
    /// Case- and accent-insensitive hash, equal for texts that `NCompareNoCase` finds equal: each character
    /// is mapped by `NBaseLetter`, A-Z lowered, and its low 8 bits (signed) shifted by its index and
    /// combined by exclusive or. Texts of 16 or more characters hash only the characters at 0, 4, 8, ...
    /// below min(length / 4, 8). The empty string hashes to 0. Buckets use the low bits.
    uint32_t HashNoCase() const noexcept;
    /// `count` characters from `index` (count clamped to the end). A negative or too large index, or no
    /// character left, gives the empty literal; the whole string gives a shared copy; any other part is a
    /// new buffer.
    NString Mid(int32_t index, int32_t count) const;

    // Case (ASCII letters only; every other character stays unchanged).

    NString ToUpper() const;
    NString ToLower() const;

    // Numbers from text (independent of the C locale).

    /// The signed 64-bit number at the start of the text: an optional "-", then digits 0-9 (radix 10) or
    /// digits and letters A-F / a-f worth less than `radix` (2-16), accumulated with wrap-around on
    /// overflow. No "+", no leading blanks. `used`, when given, receives the characters used, sign
    /// included. No digits give 0. A radix outside 2-16 is taken as the nearest of them.
    int64_t ToInteger(int radix = 10, int32_t* used = nullptr) const noexcept;
    /// The decimal number at the start of the text after leading blanks, with "." as the decimal point (no
    /// hexadecimal form, no infinity or NaN; too large a number gives infinity);
    /// reading stops at the first character that cannot continue the number (a unit behind it is ignored).
    /// No number gives 0.0.
    double ToDouble() const noexcept;

    // Conversions to byte blocks. `zeroTerminate` adds one terminating unit to the block.

    /// UTF-16 for system calls: a buffer string lends its own buffer (valid while the string lives
    /// unchanged); a literal is widened into a new block. The size counts bytes.
    NSharedBytes ToWide(bool zeroTerminate) const;
    /// 8-bit text: a literal lends its own bytes; other text is converted by `ConvertToNarrow`.
    NSharedBytes ToNarrow(bool zeroTerminate) const;
    /// One byte per character: the low 8 bits of its `NBaseLetter` (U+00E9 gives "e", U+20AC gives 0xAC).
    NSharedBytes ConvertToNarrow(bool zeroTerminate) const;
    /// UTF-8 bytes, no byte-order mark.
    NSharedBytes ToUTF8(bool zeroTerminate) const;
    /// A literal lends its own bytes (ASCII is UTF-8); other text as `ToUTF8`.
    NSharedBytes ToUTF8OrLiteral(bool zeroTerminate) const;
    /// Sets the string from 8-bit text: at most the block's size in characters, stopping at a zero byte.
    void AssignNarrowBytes(const NSharedBytes& bytes);
    /// Sets the string from UTF-16 text: at most size / 2 characters, stopping at a zero character.
    void AssignWideBytes(const NSharedBytes& bytes);

    /// printf-style text, each conversion printed by the C library's snprintf, at most 8,191 characters
    /// (the rest cut off), widened. Whatever the C locale says, the decimal point is "." and numbers are
    /// not grouped; "%n" writes nothing and only skips its argument.
    static NString Format(const char* format, ...);

private:
    struct Header {
        int32_t capacity;
        int32_t count;
    };
    static constexpr uint8_t kLiteral = 1;
    static constexpr const char* kEmpty = "";

    const char* Literal() const noexcept { return static_cast<const char*>(text_); }
    char16_t* Units() const noexcept { return static_cast<char16_t*>(const_cast<void*>(text_)); }
    Header* GetHeader() const noexcept;
    static char16_t* NewBuffer(int32_t count);
    void Release() noexcept;
    void SetLiteral(const char* literal) noexcept;
    void InitFromNarrow(const char* text, int32_t length);
    void InitFromWide(const char16_t* text, int32_t length);
    /// `ReserveUnique` for the larger of the old and the new length + 1; the characters for writing.
    char16_t* PrepareWrite(int32_t newLength);
    void SetLength(int32_t length) noexcept;
    template <class Unit> void AppendUnits(const Unit* units, int32_t count);
    template <class Predicate> void RemoveWhere(Predicate remove);
    NSharedBytes WidenLiteral(bool zeroTerminate) const;

    const void* text_;
    int32_t length_;
    uint8_t flags_;
};

/// Exact comparison, unit by unit (a literal read as `NCodeUnit` widens it).
bool operator==(const NString& a, const NString& b) noexcept;

/// A new string: `a` followed by `b`.
NString operator+(const NString& a, const NString& b);
NString operator+(const char* a, const NString& b);
