/*
 * Builds words from bytes with shifts alone, so neither the machine's byte order nor the alignment
 * of the pointer matters.
 */
#pragma once

#include <cstdint>

/// 32-bit words from and to bytes in a fixed order, whatever the machine's.

inline uint32_t NLoadLittleEndian32(const uint8_t* bytes) noexcept {
    // The bytes 78 56 34 12 give 0x12345678. The casts keep the shift by 24 out of signed int.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void NStoreLittleEndian32(uint8_t* bytes, uint32_t word) noexcept {
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
    bytes[2] = static_cast<uint8_t>(word >> 16);
    bytes[3] = static_cast<uint8_t>(word >> 24);
}

inline uint32_t NLoadBigEndian32(const uint8_t* bytes) noexcept {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// `bits` must be 1 to 31, as 0 would shift by 32: 0x80000001 rotated by 4 is 0x00000018.
inline uint32_t NRotateLeft32(uint32_t word, int bits) noexcept {
    return word << bits | word >> (32 - bits);
}
