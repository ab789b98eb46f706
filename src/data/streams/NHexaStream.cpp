/*
 * Converts in pieces of up to 128 bytes through a local array of 256 characters, so large
 * transfers need no heap memory here. Write splits each byte into two digits, and Read joins pairs
 * of digits with NHexDigitValue, whose exception on a bad character ends the read. Seek,
 * GetPosition and GetSize scale by two between bytes and characters.
 */
#include "data/streams/NHexaStream.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>
#include <limits>

namespace {

/// Bytes converted per call of the target.
constexpr int32_t kPiece = 128;

} // namespace

int NHexDigitValue(char16_t character) {
    if (character >= u'0' && character <= u'9')
        return character - u'0';
    if (character >= u'A' && character <= u'F')
        return character - u'A' + 10;
    if (character >= u'a' && character <= u'f')
        return character - u'a' + 10;
    throw NException(NTranslate("Invalid character to be converted to a number."), NDataError::kGeneral);
}

void NHexaStream::Write(const void* bytes, int32_t count) {
    NStream& target = Target("write to stream");
    const auto* source = static_cast<const uint8_t*>(bytes);
    char digits[2 * kPiece];
    while (count > 0) {
        const int32_t piece = std::min(count, kPiece);
        for (int32_t i = 0; i < piece; ++i) {
            // The byte 0x3F gives 63 >> 4 = 3 and 63 & 15 = 15, so the characters 3 and F.
            digits[2 * i] = "0123456789ABCDEF"[source[i] >> 4];
            digits[2 * i + 1] = "0123456789ABCDEF"[source[i] & 15];
        }
        target.Write(digits, 2 * piece);
        source += piece;
        count -= piece;
    }
}

int32_t NHexaStream::Read(void* buffer, int32_t count) {
    if (count < 1)
        return 0;
    NStream& target = Target("read from stream");
    auto* out = static_cast<uint8_t*>(buffer);
    char digits[2 * kPiece];
    int32_t done = 0;
    while (done < count) {
        const int32_t wanted = std::min(count - done, kPiece);
        const int32_t got = target.Read(digits, 2 * wanted);
        // Five characters make 2 pairs; a negative result counts as none.
        const int32_t pairs = got > 0 ? got / 2 : 0;
        for (int32_t i = 0; i < pairs; ++i)
            out[done + i] = static_cast<uint8_t>(NHexDigitValue(static_cast<char16_t>(digits[2 * i])) * 16 +
                                                 NHexDigitValue(static_cast<char16_t>(digits[2 * i + 1])));
        done += pairs;
        // A short read is taken as the end of the data, so the target is not asked again.
        if (pairs < wanted)
            break;
    }
    return done;
}

void NHexaStream::Seek(int64_t offset, NSeekOrigin origin) {
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 2;
    // Limiting the offset to half the range keeps the doubling from overflowing.
    Target("seek in a stream").Seek(std::clamp(offset, -kLimit, kLimit) * 2, origin);
}

int64_t NHexaStream::GetPosition() {
    return Target("get stream position").GetPosition() / 2;
}

int64_t NHexaStream::GetSize() {
    return Target("stream size detection").GetSize() / 2;
}
