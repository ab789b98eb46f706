#include "platform/NPlatformRandom.h"

#include "platform/win32/WinSupport.h"

#include <bcrypt.h>
#include <combaseapi.h>
#include <cstring>

namespace nt::platform {

Status FillSecureRandom(void* buffer, std::size_t size) noexcept {
    auto* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        if (BCryptGenRandom(nullptr, at, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
            return win32::Fail(ERROR_GEN_FAILURE);
        at += piece;
        size -= piece;
    }
    return {};
}

Result<Guid> CreateGuid() noexcept {
    GUID created{};
    const HRESULT result = CoCreateGuid(&created);
    if (FAILED(result))
        return win32::Fail(static_cast<DWORD>(result));
    static_assert(sizeof(GUID) == sizeof(Guid));
    Guid guid;
    guid.data1 = created.Data1;
    guid.data2 = created.Data2;
    guid.data3 = created.Data3;
    std::memcpy(guid.data4, created.Data4, sizeof guid.data4);
    return guid;
}

} // namespace nt::platform
