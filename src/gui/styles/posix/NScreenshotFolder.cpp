/*
 * Picks the POSIX screenshot folder from an environment variable, decoded as UTF-8, or falls back
 * to the temporary folder.
 */
#include "gui/styles/NWindowScreenshot.h"

#include "data/files/NSystemFolders.h"
#include "foundation/text/NTextCodecUTF8.h"
#include "platform/NPlatformShell.h"

#include <cstdlib>
#include <cstring>

NString NGetScreenshotFolder() {
    // Null when unset; a variable set to an empty text counts as unset too.
    const char* root = std::getenv(nt::platform::kDataRootVariable);
    if (root != nullptr && *root != '\0')
        return NDecodeUTF8(reinterpret_cast<const uint8_t*>(root), static_cast<int32_t>(std::strlen(root)));
    return NGetSystemPath(NSystemFolder::Temporary);
}
