#include "gui/files/NShellFileIcon.h"

// This system's desktop has no shell icons that the library could read: files show without a picture.
bool NLoadShellFileIcon(const NString&, bool, NBitmap&, int32_t) noexcept {
    return false;
}
