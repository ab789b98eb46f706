#pragma once

#include "platform/NPlatformError.h"

#include <cstddef>
#include <cstdint>

namespace nt::platform {

/// Fills `size` bytes at `buffer` from the system's cryptographic random source (BCryptGenRandom on
/// Windows, getrandom on POSIX). On failure the buffer's content is unspecified.
Status FillSecureRandom(void* buffer, std::size_t size) noexcept;

/// A globally unique identifier, laid out in memory as the Windows GUID (first three fields in the
/// machine's byte order).
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

/// A new random (version 4) identifier: CoCreateGuid on Windows, the secure random source on POSIX.
Result<Guid> CreateGuid() noexcept;

} // namespace nt::platform
