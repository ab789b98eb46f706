#include "platform/NPlatformError.h"

#include "platform/NPlatformInternal.h"
#include "platform/posix/PosixSupport.h"

#include <cerrno>
#include <cstring>

namespace nt::platform {

ErrorCode LastError() noexcept {
    return static_cast<ErrorCode>(errno);
}

void SetLastError(ErrorCode code) noexcept {
    errno = static_cast<int>(code);
}

std::optional<std::u16string> ErrorText(ErrorCode code) {
    // strerrordesc_np knows no locale and, unlike strerror, gives nothing for unknown codes.
    const char* text = code <= 0x7FFFFFFF ? strerrordesc_np(static_cast<int>(code)) : nullptr;
    if (text == nullptr)
        return std::nullopt;
    return posix::FromUtf8(text);
}

std::optional<std::u16string> LastErrorText() {
    return ErrorText(LastError());
}

namespace internal {
ErrorCode InvalidArgumentCode() noexcept {
    return EINVAL;
}
} // namespace internal

} // namespace nt::platform
