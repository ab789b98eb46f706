/*
 * Wraps the calling thread's Win32 error code and looks up the system's message text for a code.
 */
#include "platform/NPlatformError.h"

#include "platform/NPlatformInternal.h"
#include "platform/win32/WinSupport.h"

namespace nt::platform {

ErrorCode LastError() noexcept {
    return ::GetLastError();
}

void SetLastError(ErrorCode code) noexcept {
    ::SetLastError(code);
}

std::optional<std::u16string> ErrorText(ErrorCode code) {
    constexpr DWORD kNeutralLanguage = 0x400; // neutral language, default sublanguage
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer. IGNORE_INSERTS is needed because no arguments are supplied for placeholders in the
    // message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
        code, kNeutralLanguage, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return std::nullopt;
    std::u16string result;
    // The conversion may throw, and the system's buffer must go back through LocalFree on that
    // path too.
    try {
        result = win32::FromWide(std::wstring_view(text, length));
    } catch (...) {
        LocalFree(text);
        throw;
    }
    LocalFree(text);
    return result;
}

std::optional<std::u16string> LastErrorText() {
    return ErrorText(LastError());
}

namespace internal {
ErrorCode InvalidArgumentCode() noexcept {
    return ERROR_INVALID_PARAMETER;
}
} // namespace internal

} // namespace nt::platform
