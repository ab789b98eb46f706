#pragma once

#include "foundation/text/NString.h"

#include <cstddef>
#include <string>

/// A text as UTF-8, for messages and comparisons in tests.
inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}
