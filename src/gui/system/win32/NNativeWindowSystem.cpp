/*
 * Binds the platform-neutral window-system entry points to Win32 and its message box.
 */
#include "gui/system/NNativeWindowSystem.h"

#include "gui/system/win32/NWindowSystemMSWindows.h"

std::unique_ptr<NWindowSystem> NMakeNativeWindowSystem() {
    return std::make_unique<NWindowSystemMSWindows>();
}

void NShowSystemWarning(const NString& text) {
    // Kept in a local because the box reads this buffer until it is dismissed.
    const NSharedBytes wide = text.ToWide(true);
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(wide.Data()), nullptr, MB_OK | MB_ICONWARNING);
}
