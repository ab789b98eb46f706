/*
 * Moves text to and from byte pairs, low byte first. `Decode`, `Encode` and `Write` build and
 * split the pairs by shifting, so their result does not depend on the host's byte order. The code
 * here neither pairs nor checks surrogates; each unit stands on its own.
 */
#include "foundation/text/NTextCodecUTF16.h"

#include "foundation/NException.h"

#include <limits>

namespace NEncoding {

namespace {

constexpr uint8_t kHeader[2] = {0xFF, 0xFE};

} // namespace

const UTF16Codec gUTF16Codec{};

NString UTF16Codec::GetName() const {
    return "utf16";
}

NString UTF16Codec::Decode(const NSharedBytes& bytes) const {
    const uint8_t* data = bytes.Data();
    // Halving leaves out an odd last byte: five bytes give two units, and the loop below stays
    // inside the block.
    const int32_t units = bytes.Size() / 2;
    // Finding the end before copying lets the text reserve its storage in one step. Both bytes of
    // a pair must be zero to end it: 0x00 0x01 is U+0100 and is kept.
    int32_t length = 0;
    while (length < units && (data[2 * length] | data[2 * length + 1]) != 0)
        ++length;
    NString text;
    if (length > 0)
        text.ReserveUnique(length + 1);
    constexpr int32_t kChunk = 256;
    char16_t chunk[kChunk];
    for (int32_t start = 0; start < length; start += kChunk) {
        const int32_t count = length - start < kChunk ? length - start : kChunk;
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* pair = data + 2 * (start + i);
            chunk[i] = static_cast<char16_t>(pair[0] | pair[1] << 8);
        }
        text.AppendWide(chunk, count);
    }
    return text;
}

NSharedBytes UTF16Codec::Encode(const NString& text, bool terminate) const {
    // The size is computed in 64 bits so that the check sees its true value: 1073741824 units need
    // 2147483648 bytes, one more than int32_t holds.
    const int64_t size = int64_t{2} * text.GetLength() + (terminate ? 2 : 0);
    if (size > std::numeric_limits<int32_t>::max())
        NThrowOutOfMemory();
    NSharedBytes bytes;
    bytes.Resize(static_cast<int32_t>(size));
    uint8_t* out = bytes.MutableData();
    // `out` is captured by reference so that the terminator below continues where the units end.
    text.VisitText([&out](const auto* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            const char16_t unit = NCodeUnit(units[i]);
            *out++ = static_cast<uint8_t>(unit & 0xFF);
            *out++ = static_cast<uint8_t>(unit >> 8);
        }
    });
    if (terminate) {
        *out++ = 0;
        *out++ = 0;
    }
    return bytes;
}

void UTF16Codec::ReadHeader(NCodecStream& stream) const {
    uint8_t header[2] = {};
    stream.ReadRequired(header, 2);
    if (header[0] != kHeader[0] || header[1] != kHeader[1])
        throw NException("Invalid UTF8 header.", 0);
}

void UTF16Codec::WriteHeader(NCodecStream& stream) const {
    stream.Write(kHeader, 2);
}

bool UTF16Codec::ReadLine(NStreamByteSource& source, NString& line) const {
    return NReadCodecLine(source, line, [](NStreamByteSource& from, char16_t* units) {
        return from.TakeUnit16(units[0]) ? 1 : -1;
    });
}

void UTF16Codec::Write(NStreamByteSink& sink, const NString& text) const {
    text.VisitText([&sink](const auto* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            const char16_t unit = NCodeUnit(units[i]);
            sink.Put(static_cast<uint8_t>(unit & 0xFF));
            sink.Put(static_cast<uint8_t>(unit >> 8));
        }
    });
}

} // namespace NEncoding
