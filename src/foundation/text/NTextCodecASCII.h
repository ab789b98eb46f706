#pragma once

#include "foundation/text/NTextCodec.h"

namespace NEncoding {

/// The codec "ascii": one byte per character. Decoding widens bytes by sign, as the library reads all
/// 8-bit text (0x80-0xFF give U+FF80-U+FFFF) and stops at a zero byte. `Encode` replaces accented letters
/// by their base letters (`NString::ConvertToNarrow`); `Write` sends the low 8 bits of each unit as it is.
class ASCIICodec final : public Codec {
public:
    constexpr ASCIICodec() noexcept = default;

    NString GetName() const override;
    NString Decode(const NSharedBytes& bytes) const override;
    NSharedBytes Encode(const NString& text, bool terminate) const override;
    /// Nothing: ASCII has no header.
    void ReadHeader(NCodecStream& stream) const override;
    void WriteHeader(NCodecStream& stream) const override;
    bool ReadLine(NStreamByteSource& source, NString& line) const override;
    void Write(NStreamByteSink& sink, const NString& text) const override;
};

extern const ASCIICodec gASCIICodec;

} // namespace NEncoding
