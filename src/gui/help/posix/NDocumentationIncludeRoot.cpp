/*
 * Reads the folder as UTF-8 from the environment variable named by kDataRootVariable; an unset or
 * empty variable gives an empty string.
 */
#include "gui/help/NDocumentationIncludeRoot.h"

#include "foundation/text/NTextCodecUTF8.h"
#include "platform/NPlatformShell.h"

#include <cstdlib>
#include <cstring>

NString NDefaultDocumentationIncludeFolder() {
    const char* root = std::getenv(nt::platform::kDataRootVariable);
    if (root == nullptr || *root == '\0')
        return NString();
    return NDecodeUTF8(reinterpret_cast<const uint8_t*>(root), static_cast<int32_t>(std::strlen(root)));
}
