#pragma once

#include <cstdint>

class NStream;

// What the audio-file readers share.

/// The code of the readers' "Invalid file contents. " exceptions.
inline constexpr int32_t kInvalidAudioFileContents = 256;

/// Throws `NException` with code 256 and the translated "Invalid file contents. " followed by the
/// translated `reason`.
[[noreturn]] void NThrowInvalidAudioFile(const char* reason);

/// Reads until `count` bytes have come or the stream ends; the number read.
int32_t NReadFully(NStream& stream, void* buffer, int32_t count);

/// The bytes from the stream's position to its end; 0 when the position is at or past the end. Readers
/// compare a declared data size with it before they allocate for the data, so they need a stream that
/// tells its size and position (files and memory do; others throw "not implemented").
int64_t NBytesLeft(NStream& stream);

inline uint16_t NLoadLE16(const uint8_t* p) noexcept {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t NLoadLE32(const uint8_t* p) noexcept {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t NLoadBE16(const uint8_t* p) noexcept {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t NLoadBE32(const uint8_t* p) noexcept {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}
