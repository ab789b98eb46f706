#pragma once

#include "foundation/text/NTextCodec.h"

namespace NEncoding {

/// The codec "utf16": little-endian UTF-16, two bytes per unit, low byte first. Files start with the
/// bytes 0xFF 0xFE. Decoding stops at a zero unit; `Encode` with `terminate` appends two zero bytes.
class UTF16Codec final : public Codec {
public:
    constexpr UTF16Codec() noexcept = default;

    NString GetName() const override;
    NString Decode(const NSharedBytes& bytes) const override;
    NSharedBytes Encode(const NString& text, bool terminate) const override;
    /// Reads two bytes (the stream's read error when it cannot) and throws `NException` "Invalid UTF8
    /// header." (code 0) unless they are 0xFF, 0xFE.
    void ReadHeader(NCodecStream& stream) const override;
    /// Writes 0xFF, 0xFE.
    void WriteHeader(NCodecStream& stream) const override;
    bool ReadLine(NStreamByteSource& source, NString& line) const override;
    void Write(NStreamByteSink& sink, const NString& text) const override;
};

extern const UTF16Codec gUTF16Codec;

} // namespace NEncoding
