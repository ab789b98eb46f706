/*
 * Converts between UTF-8 bytes and UTF-16 units. Both reading paths, `NDecodeUTF8` and the codec's
 * `ReadLine`, feed single bytes to a `Utf8Decoder`, which carries an unfinished sequence from one
 * byte to the next. Both writing paths go through `EncodeText`, which joins surrogate pairs and
 * hands finished bytes to the caller's `put`, so a memory block and a stream receive the same
 * encoding.
 */
#include "foundation/text/NTextCodecUTF8.h"

#include "foundation/NException.h"

#include <cstdint>
#include <limits>

namespace {

/// What a broken sequence decodes to.
constexpr char16_t kBrokenSequence = 0x0001;
constexpr uint32_t kByteOrderMark = 0xFEFF;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

/// Turns UTF-8 bytes into UTF-16 units, one byte at a time.
class Utf8Decoder {
public:
    /// Feeds one byte; stores the units of a character that it completes in `units` (room for two) and
    /// returns their number, 0 when it completes none.
    int Push(uint8_t byte, char16_t* units) noexcept {
        // `expected_` alone tells whether a sequence is open; `value_` and `minimum_` may still
        // hold the numbers of an earlier one.
        if (expected_ == 0)
            return Start(byte, units);
        if ((byte & 0xC0) != 0x80) {
            // Clearing the count makes the next byte start afresh. The current byte is used up
            // even if it is plain ASCII: 0xC3 0x41 gives U+0001 and no letter A.
            expected_ = 0;
            units[0] = kBrokenSequence;
            return 1;
        }
        // Each continuation byte adds six bits: 0xE2 0x82 0xAC starts as 0x2, becomes 0x82 and
        // ends as 0x20AC.
        value_ = value_ << 6 | (byte & 0x3Fu);
        if (--expected_ > 0)
            return 0;
        return Finish(units);
    }

    bool InSequence() const noexcept { return expected_ > 0; }

private:
    int Start(uint8_t byte, char16_t* units) noexcept {
        if (byte < 0x80) {
            units[0] = byte;
            return 1;
        }
        if (byte >= 0xC0 && byte <= 0xDF)
            Begin(byte & 0x1Fu, 1, 0x80);
        else if (byte >= 0xE0 && byte <= 0xEF)
            Begin(byte & 0x0Fu, 2, 0x800);
        else if (byte >= 0xF0 && byte <= 0xF7)
            Begin(byte & 0x07u, 3, 0x10000);
        // A stray continuation byte or 0xF8-0xFF is dropped.
        return 0;
    }

    // The minimum is kept until `Finish`, since only the complete value can show an overlong form:
    // 0xC0 0x8A yields 0x0A, which is below 0x80 and becomes U+0001.
    void Begin(uint32_t value, int expected, uint32_t minimum) noexcept {
        value_ = value;
        expected_ = expected;
        minimum_ = minimum;
    }

    int Finish(char16_t* units) const noexcept {
        // An overlong form could smuggle a zero or a line feed into a line; a value beyond Unicode
        // would give a broken surrogate pair.
        if (value_ < minimum_ || value_ > kLastCodePoint) {
            units[0] = kBrokenSequence;
            return 1;
        }
        if (value_ == kByteOrderMark)
            return 0;
        if (value_ > 0xFFFF) {
            // For U+1F600 the offset is 0xF600; its upper bits, 0x3D, give 0xD83D and its low ten
            // bits, 0x200, give 0xDE00.
            const uint32_t offset = value_ - 0x10000;
            units[0] = static_cast<char16_t>(0xD800 + (offset >> 10));
            units[1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
            return 2;
        }
        units[0] = static_cast<char16_t>(value_);
        return 1;
    }

    uint32_t value_ = 0;
    /// The smallest value that needs the current sequence's length.
    uint32_t minimum_ = 0;
    /// Continuation bytes still expected.
    int expected_ = 0;
};

// Writes the shortest form, highest bits first, with six bits in each continuation byte. The value
// must not exceed 0x10FFFF; `EncodeUnits` keeps to this, as the largest pair gives 0x10000 +
// 0xFFC00 + 0x3FF, exactly that limit.
template <class Put> void PutCodePoint(uint32_t value, Put& put) {
    if (value < 0x80) {
        put(static_cast<uint8_t>(value));
    } else if (value < 0x800) {
        put(static_cast<uint8_t>(0xC0 | value >> 6));
        put(static_cast<uint8_t>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        put(static_cast<uint8_t>(0xE0 | value >> 12));
        put(static_cast<uint8_t>(0x80 | (value >> 6 & 0x3F)));
        put(static_cast<uint8_t>(0x80 | (value & 0x3F)));
    } else {
        put(static_cast<uint8_t>(0xF0 | value >> 18));
        put(static_cast<uint8_t>(0x80 | (value >> 12 & 0x3F)));
        put(static_cast<uint8_t>(0x80 | (value >> 6 & 0x3F)));
        put(static_cast<uint8_t>(0x80 | (value & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Encodes every unit of a text through `put(byte)`.
template <class Unit, class Put> void EncodeUnits(const Unit* text, int32_t length, Put& put) {
    // Zero can mean that nothing is held, because only high surrogates are stored here. One still
    // held when the loop ends is dropped.
    char16_t held = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = NCodeUnit(text[i]);
        if (held != 0) {
            const char16_t high = held;
            held = 0;
            if (IsLowSurrogate(unit)) {
                PutCodePoint(0x10000 + (static_cast<uint32_t>(high - 0xD800) << 10) + (unit - 0xDC00u), put);
                continue;
            }
            // The unpaired high surrogate is dropped; this unit is encoded on its own.
        }
        // The unit after an unpaired high surrogate gets here too, so of two high surrogates in a
        // row the second can still find its partner.
        if (IsHighSurrogate(unit))
            held = unit;
        else if (!IsLowSurrogate(unit))
            PutCodePoint(unit, put);
    }
}

template <class Put> void EncodeText(const NString& text, Put& put) {
    text.VisitText([&put](const auto* units, int32_t length) { EncodeUnits(units, length, put); });
}

} // namespace

NSharedBytes NEncodeUTF8(const NString& text, bool terminate) {
    // `put` below checks no bounds and relies on this size: a single unit takes at most three
    // bytes, a surrogate pair four for its two units, and the extra byte is for the terminator.
    const int64_t capacity = int64_t{3} * text.GetLength() + 1;
    if (capacity > std::numeric_limits<int32_t>::max())
        NThrowOutOfMemory();
    NSharedBytes bytes;
    bytes.Resize(static_cast<int32_t>(capacity));
    uint8_t* const start = bytes.MutableData();
    uint8_t* out = start;
    auto put = [&out](uint8_t byte) { *out++ = byte; };
    EncodeText(text, put);
    if (terminate)
        *out++ = 0;
    bytes.Resize(static_cast<int32_t>(out - start));
    return bytes;
}

NString NDecodeUTF8(const uint8_t* data, int32_t size) {
    constexpr int32_t kChunk = 256;
    // The spare unit is needed because a push can start with 255 units gathered and add a
    // surrogate pair, making 257.
    char16_t chunk[kChunk + 1];
    int32_t gathered = 0;
    NString text;
    Utf8Decoder decoder;
    for (int32_t i = 0; i < size; ++i) {
        // A zero inside a sequence goes to the decoder instead, which reports the sequence as
        // broken, and decoding goes on.
        if (data[i] == 0 && !decoder.InSequence())
            break;
        gathered += decoder.Push(data[i], chunk + gathered);
        if (gathered >= kChunk) {
            text.AppendWide(chunk, gathered);
            gathered = 0;
        }
    }
    text.AppendWide(chunk, gathered);
    return text;
}

namespace NEncoding {

const UTF8Codec gUTF8Codec{};

NString UTF8Codec::GetName() const {
    return "utf8";
}

NString UTF8Codec::Decode(const NSharedBytes& bytes) const {
    return NDecodeUTF8(bytes.Data(), bytes.Size());
}

NSharedBytes UTF8Codec::Encode(const NString& text, bool terminate) const {
    return NEncodeUTF8(text, terminate);
}

void UTF8Codec::ReadHeader(NCodecStream&) const {}

void UTF8Codec::WriteHeader(NCodecStream&) const {}

bool UTF8Codec::ReadLine(NStreamByteSource& source, NString& line) const {
    // The decoder lives outside the lambda because a character may take several calls; a call that
    // returns 0 has used a byte without completing one.
    Utf8Decoder decoder;
    return NReadCodecLine(source, line, [&decoder](NStreamByteSource& from, char16_t* units) {
        uint8_t byte = 0;
        if (!from.TakeByte(byte))
            return -1;
        return decoder.Push(byte, units);
    });
}

void UTF8Codec::Write(NStreamByteSink& sink, const NString& text) const {
    auto put = [&sink](uint8_t byte) { sink.Put(byte); };
    EncodeText(text, put);
}

} // namespace NEncoding
