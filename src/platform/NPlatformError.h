#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

/// The platform layer: a thin, OS-neutral view of the services the library needs from the operating system.
/// One Win32 backend (win32/) and one POSIX backend (posix/) implement these headers; the same tests run on
/// both.
///
/// Errors are values. A function that can fail returns a `Status` or a `Result<T>`; nothing here throws
/// (except `std::bad_alloc` where a function returns a string or a container). Every function that fails
/// also leaves its error code as the calling thread's last error, so `LastErrorText()` read right after the
/// failure describes it.
namespace nt::platform {

/// An operating-system error code: a Win32 error code (GetLastError, WSAGetLastError, or the bits of an
/// HRESULT) on Windows, an errno value on POSIX. 0 means no error.
using ErrorCode = std::uint32_t;

/// The calling thread's last error code.
ErrorCode LastError() noexcept;

/// Sets the calling thread's last error code.
void SetLastError(ErrorCode code) noexcept;

/// The system's text for `code`, in UTF-16, exactly as the system words it (on Windows in the default
/// language and with the line break the system puts at its end). Empty when the system has no text for the
/// code; the caller then shows its own fallback. Code 0 has a text of its own on both systems.
std::optional<std::u16string> ErrorText(ErrorCode code);

/// `ErrorText(LastError())`.
std::optional<std::u16string> LastErrorText();

/// The outcome of an operation: success, or a failure with the system's error code.
class [[nodiscard]] Status {
public:
    /// Success.
    constexpr Status() noexcept = default;

    /// A failure with `code` (which may be 0 when the system gave no code).
    static constexpr Status Failure(ErrorCode code) noexcept { return Status(code); }

    /// A failure with the calling thread's last error code.
    static Status FromLastError() noexcept { return Status(LastError()); }

    constexpr bool Ok() const noexcept { return !failed_; }
    constexpr explicit operator bool() const noexcept { return !failed_; }

    /// The error code of a failure; 0 for success.
    constexpr ErrorCode Code() const noexcept { return code_; }

    /// The system's text for the code (see `ErrorText`).
    std::optional<std::u16string> Text() const { return ErrorText(code_); }

private:
    constexpr explicit Status(ErrorCode code) noexcept : code_(code), failed_(true) {}

    ErrorCode code_ = 0;
    bool failed_ = false;
};

/// A value or the failure that prevented it.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}

    /// `status` must be a failure.
    Result(Status status) : status_(status) {}

    bool Ok() const noexcept { return status_.Ok(); }
    explicit operator bool() const noexcept { return status_.Ok(); }

    const Status& GetStatus() const noexcept { return status_; }

    /// The value; default-constructed after a failure.
    const T& Value() const& noexcept { return value_; }
    T& Value() & noexcept { return value_; }
    T&& Value() && noexcept { return std::move(value_); }

    T ValueOr(T fallback) const& { return status_.Ok() ? value_ : std::move(fallback); }

private:
    T value_{};
    Status status_;
};

} // namespace nt::platform
