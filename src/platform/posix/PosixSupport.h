#pragma once

// Helpers shared by the POSIX backend's sources.

#include "platform/NPlatformError.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace nt::platform::posix {

/// UTF-8 of `text`; nothing when it holds an unpaired surrogate.
std::optional<std::string> ToUtf8(std::u16string_view text);

/// UTF-16 of `text`; every byte that is not part of a valid UTF-8 sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

/// A failure with `code`, which also becomes errno.
inline Status Fail(int code) noexcept {
    errno = code;
    return Status::Failure(static_cast<ErrorCode>(code));
}

/// A failure with the current errno.
inline Status FailFromErrno() noexcept {
    return Fail(errno);
}

/// The UTF-8 path, or EILSEQ.
Result<std::string> NativePath(std::u16string_view path);

} // namespace nt::platform::posix
