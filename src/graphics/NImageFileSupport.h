#pragma once

#include <cstdint>

class NStream;

// What the image-file readers share.

/// The code of the readers' "Invalid file contents. " exceptions.
inline constexpr int32_t kInvalidImageFileContents = 256;

/// Throws `NException` with code 256 and the translated "Invalid file contents. " followed directly by the
/// translated `reason`.
[[noreturn]] void NThrowInvalidImageFile(const char* reason);

/// Reads until `count` bytes have come or the stream ends; the number read.
int32_t NReadImageBytesUpTo(NStream& stream, void* buffer, int32_t count);

/// Reads exactly `count` bytes, asking the stream again after a short read; throws "Could not read required
/// data from stream." (code 256) when the stream ends first.
void NReadImageBytes(NStream& stream, void* buffer, int32_t count);
