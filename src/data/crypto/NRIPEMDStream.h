#pragma once

#include "data/crypto/NHashStream.h"

#include <cstdint>

/// The RIPEMD-160 digest of what is written: 20 bytes, the five state words each little-endian.
class NRIPEMDStream : public NHashStream {
public:
    NRIPEMDStream();

    /// Starts a new message; a pending block is dropped.
    void Initialize() override;
    /// Pads the message: a 1 bit, zero bits and the length in bits as the last two words of the final
    /// block (an extra block when more than 55 bytes are pending).
    void Finish() override;
    void WriteDigest(NStream& target) override;
    int32_t GetDigestSize() const override { return 20; }

protected:
    void ProcessBlock(const uint8_t* block) override;

private:
    void Compress(const uint32_t* words) noexcept;

    uint32_t state_[5] = {};
    uint32_t byteCountLow_ = 0;
    uint32_t byteCountHigh_ = 0;
};
