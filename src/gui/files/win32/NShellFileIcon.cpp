#include "gui/files/NShellFileIcon.h"

#include "data/files/NSystemPath.h"
#include "graphics/NBitmap.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <string>

namespace {

/// Destroys the icon handle on every way out.
class IconHandle {
public:
    explicit IconHandle(HICON icon) noexcept : icon_(icon) {}
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    ~IconHandle() {
        if (icon_ != nullptr)
            ::DestroyIcon(icon_);
    }
    HICON Get() const noexcept { return icon_; }

private:
    HICON icon_;
};

/// The shell's form of a path: backslashes, and a folder ending in one, so that a drive such as C: is asked
/// for as C:\.
std::wstring ShellPath(const NString& path, bool folder) {
    std::u16string text = NToSystemPath(path);
    if (folder)
        text.push_back(u'/');
    std::replace(text.begin(), text.end(), u'/', u'\\');
    return std::wstring(text.begin(), text.end());
}

} // namespace

bool NLoadShellFileIcon(const NString& path, bool folder, NBitmap& bitmap, int32_t size) noexcept {
    try {
        const std::wstring shellPath = ShellPath(path, folder);
        SHFILEINFOW info{};
        const UINT flags = SHGFI_ICON | (size <= 24 ? SHGFI_SMALLICON : SHGFI_LARGEICON);
        if (::SHGetFileInfoW(shellPath.c_str(), 0, &info, sizeof info, flags) == 0 || info.hIcon == nullptr)
            return false;
        const IconHandle icon(info.hIcon);
        NBitmap picture;
        if (!picture.LoadFromIcon(icon.Get()))
            return false;
        bitmap.TakeImageFrom(picture);
        return true;
    } catch (...) {
        return false;
    }
}
