#pragma once

// Helpers shared by the Win32 backend's sources.

#include "platform/NPlatformError.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace nt::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

/// A null-terminated copy for the system's wide-character calls.
inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

/// A failure with `code`, which also becomes the thread's last error.
inline Status Fail(DWORD code) noexcept {
    ::SetLastError(code);
    return Status::Failure(code);
}

/// A failure with the thread's last error.
inline Status FailFromLastError() noexcept {
    return Fail(::GetLastError());
}

/// Converts a path, or reports that there was no memory for it.
template <class Operation> Status WithWidePath(std::u16string_view path, Operation operation) noexcept {
    try {
        const std::wstring wide = Wide(path);
        return operation(wide.c_str());
    } catch (...) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

/// A system call's BOOL as a status.
inline Status Check(BOOL succeeded) noexcept {
    return succeeded ? Status() : FailFromLastError();
}

/// Keeps the system from showing its own dialogs (no disk in drive, missing library) on this thread.
class QuietErrors {
public:
    QuietErrors() noexcept {
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_);
    }
    ~QuietErrors() {
        const DWORD error = ::GetLastError();
        SetThreadErrorMode(previous_, nullptr);
        ::SetLastError(error);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    DWORD previous_ = 0;
};

/// Converts between FILETIME (100 ns since 1601) and microseconds since 1970.
inline constexpr std::int64_t kFileTimeOf1970 = 116444736000000000LL;

inline std::int64_t FileTimeToTimeStamp(const FILETIME& time) noexcept {
    const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                                 time.dwLowDateTime);
    const std::int64_t since1970 = ticks - kFileTimeOf1970;
    return since1970 >= 0 ? since1970 / 10 : -((-since1970 + 9) / 10);
}

} // namespace nt::platform::win32
