#pragma once

// For the platform layer's own sources only: error codes that the shared code reports, supplied by each
// backend in its own system's terms.

#include "platform/NPlatformError.h"

namespace nt::platform::internal {

/// The system's code for an argument or object state that a call does not accept.
ErrorCode InvalidArgumentCode() noexcept;

/// Sets `status`'s code as the thread's last error again (after clean-up calls) and returns it.
inline Status Reported(Status status) noexcept {
    SetLastError(status.Code());
    return status;
}

} // namespace nt::platform::internal
