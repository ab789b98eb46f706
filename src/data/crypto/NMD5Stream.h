#pragma once

#include "data/crypto/NHashStream.h"

#include <cstdint>

/// The MD5 digest (RFC 1321) of what is written. The digest is 16 bytes: the state words A to D, each
/// little-endian.
///
/// A variant other than 0 shifts the four start values by fixed multiples of it, which gives a digest of
/// its own; the library builds every stream with variant 0, the standard MD5.
class NMD5Stream : public NHashStream {
public:
    explicit NMD5Stream(int32_t variant = 0);

    /// Adds bytes to the message.
    void Write(const void* bytes, int32_t count) override;
    /// Starts a new message with the variant's start values.
    void Initialize() override;
    /// Pads the message: a 0x80 byte, zero bytes up to 56 modulo 64, then the bit count as 8 little-endian
    /// bytes. The context is not wiped.
    void Finish() override;
    void WriteDigest(NStream& target) override;
    int32_t GetDigestSize() const override { return 16; }

private:
    void Transform(const uint8_t* block) noexcept;

    int32_t variant_;
    uint32_t bitCountLow_ = 0;
    uint32_t bitCountHigh_ = 0;
    uint8_t input_[64] = {};
    uint32_t state_[4] = {};
};
