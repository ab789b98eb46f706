#pragma once

#include "foundation/text/NTextCodec.h"

#include <cstdint>

// UTF-8 as the library reads and writes it: no byte-order mark is written, and one met in the data is
// dropped.
//
// Decoding: a broken sequence (a lead byte followed by a byte that is not a continuation, an overlong
// form, or a value above U+10FFFF) gives U+0001 and consumes the offending byte; stray continuation bytes
// and the bytes 0xF8-0xFF are dropped; a sequence cut off by the end of the data is dropped; U+FEFF is
// dropped wherever it stands; values above U+FFFF become surrogate pairs. Any input is safe to decode.
//
// Encoding: a surrogate pair gives one four-byte sequence; a surrogate without its partner is dropped
// (the unit after it is encoded as usual). 8-bit literals are read as `NCodeUnit` widens them.

/// The UTF-8 bytes of `text`, without a byte-order mark; `terminate` appends one zero byte. The block is
/// sized for three bytes per unit, then shrunk to the bytes written. This is `NString::ToUTF8`.
NSharedBytes NEncodeUTF8(const NString& text, bool terminate);

/// Decodes `size` bytes at `data`, stopping at a zero byte outside a sequence or at the end.
NString NDecodeUTF8(const uint8_t* data, int32_t size);

namespace NEncoding {

/// The codec "utf8".
class UTF8Codec final : public Codec {
public:
    constexpr UTF8Codec() noexcept = default;

    NString GetName() const override;
    NString Decode(const NSharedBytes& bytes) const override;
    NSharedBytes Encode(const NString& text, bool terminate) const override;
    /// Nothing: UTF-8 has no header.
    void ReadHeader(NCodecStream& stream) const override;
    void WriteHeader(NCodecStream& stream) const override;
    bool ReadLine(NStreamByteSource& source, NString& line) const override;
    void Write(NStreamByteSink& sink, const NString& text) const override;
};

extern const UTF8Codec gUTF8Codec;

} // namespace NEncoding
