#include "platform/NPlatformRandom.h"

#include "platform/posix/PosixSupport.h"

#include <cstring>
#include <sys/random.h>

namespace nt::platform {

Status FillSecureRandom(void* buffer, std::size_t size) noexcept {
    auto* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(at, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return posix::FailFromErrno();
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return {};
}

Result<Guid> CreateGuid() noexcept {
    unsigned char bytes[16];
    if (Status status = FillSecureRandom(bytes, sizeof bytes); !status)
        return status;
    Guid guid;
    std::memcpy(&guid.data1, bytes, 4);
    std::memcpy(&guid.data2, bytes + 4, 2);
    std::memcpy(&guid.data3, bytes + 6, 2);
    std::memcpy(guid.data4, bytes + 8, 8);
    guid.data3 = static_cast<std::uint16_t>((guid.data3 & 0x0FFF) | 0x4000);  // version 4: random
    guid.data4[0] = static_cast<std::uint8_t>((guid.data4[0] & 0x3F) | 0x80); // the standard variant
    return guid;
}

} // namespace nt::platform
