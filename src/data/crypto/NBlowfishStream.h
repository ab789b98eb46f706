#pragma once

#include "data/crypto/NCryptoStream.h"

#include <cstdint>

/// Blowfish with 16 rounds over 8-byte blocks in cipher-block chaining (`CBCBlockModification`: the short
/// last block travels unencrypted, as its bytes xor the last full plain block).
///
/// The key is always the whole 56-byte buffer, zero bytes included. Each block is taken as two 32-bit
/// halves in little-endian byte order (bytes 0-3 the left half), unlike the big-endian halves of the
/// usual form of the cipher. Before a key operation has run the tables are empty and encipher nothing
/// useful.
class NBlowfishStream : public NCryptoStream {
public:
    static constexpr int32_t kKeySize = 56;

    explicit NBlowfishStream(NStream* target);

    /// Fills the 56 key bytes from the system's random source and schedules them; `option` is ignored.
    void GenerateKeys(bool option) override;
    /// Writes the 56 key bytes; `which` is ignored.
    void WriteKey(NStream& target, bool which) override;
    /// Reads 56 key bytes and schedules them; `which` is ignored. Fewer bytes throw "Could not read required
    /// data from stream." and leave the key as it was.
    void ReadKey(NStream& source, bool which) override;
    /// The low 8 bits of the first 56 characters, the rest of the key zero bytes.
    void SetKeyText(const NString& text) override;

protected:
    void EncodeBlock(const uint8_t* plain, uint8_t* processed) override;
    void DecodeBlock(const uint8_t* processed, uint8_t* plain) override;

private:
    void ScheduleKey() noexcept;
    uint32_t Round(uint32_t half) const noexcept;
    void Encipher(uint32_t& left, uint32_t& right) const noexcept;
    void Decipher(uint32_t& left, uint32_t& right) const noexcept;

    uint8_t key_[kKeySize] = {};
    uint32_t p_[18] = {};
    uint32_t s_[4][256] = {};
};
