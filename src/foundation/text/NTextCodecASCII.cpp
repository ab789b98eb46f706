/*
 * Converts between bytes and text one byte at a time, widening through `NCodeUnit` on the way in
 * and keeping a unit's low byte in `Write`. `Decode` handles a whole block, while `ReadLine` hands
 * `NReadCodecLine` a reader for single bytes.
 */
#include "foundation/text/NTextCodecASCII.h"

namespace NEncoding {

const ASCIICodec gASCIICodec{};

NString ASCIICodec::GetName() const {
    return "ascii";
}

NString ASCIICodec::Decode(const NSharedBytes& bytes) const {
    constexpr int32_t kChunk = 256;
    char16_t chunk[kChunk];
    int32_t gathered = 0;
    NString text;
    const uint8_t* data = bytes.Data();
    for (int32_t i = 0; i < bytes.Size() && data[i] != 0; ++i) {
        chunk[gathered++] = NCodeUnit(static_cast<char>(data[i]));
        // Emptying the full chunk here keeps the next store inside the array; the append after the
        // loop takes the rest, possibly zero units.
        if (gathered == kChunk) {
            text.AppendWide(chunk, gathered);
            gathered = 0;
        }
    }
    text.AppendWide(chunk, gathered);
    return text;
}

NSharedBytes ASCIICodec::Encode(const NString& text, bool terminate) const {
    return text.ConvertToNarrow(terminate);
}

void ASCIICodec::ReadHeader(NCodecStream&) const {}

void ASCIICodec::WriteHeader(NCodecStream&) const {}

bool ASCIICodec::ReadLine(NStreamByteSource& source, NString& line) const {
    return NReadCodecLine(source, line, [](NStreamByteSource& from, char16_t* units) {
        uint8_t byte = 0;
        if (!from.TakeByte(byte))
            return -1;
        units[0] = NCodeUnit(static_cast<char>(byte));
        return 1;
    });
}

void ASCIICodec::Write(NStreamByteSink& sink, const NString& text) const {
    // The mask undoes the sign widening: byte 0x80, read as U+FF80, goes out as 0x80 again.
    text.VisitText([&sink](const auto* units, int32_t length) {
        for (int32_t i = 0; i < length; ++i)
            sink.Put(static_cast<uint8_t>(NCodeUnit(units[i]) & 0xFF));
    });
}

} // namespace NEncoding
