#pragma once

#include "foundation/text/NString.h"

#include <cstdlib>
#include <string>

namespace testsupport {

/// The text as UTF-8, for comparisons and messages.
inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// The private data root of the test run, with '/' separators.
inline std::string DataRoot() {
    const char* root = std::getenv("NTESSELLA_DATA_ROOT");
    std::string text = root != nullptr ? root : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

} // namespace testsupport
