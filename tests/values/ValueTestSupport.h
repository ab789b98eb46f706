/*
 * Encodes each 16-bit unit of a text on its own as one to three bytes of UTF-8.
 */
#pragma once

#include "foundation/text/NString.h"

#include <string>

/// The text as UTF-8, so that expectations read and print as plain strings.
inline std::string Utf8(const NString& text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t unit = text[i];
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // The upper five bits go first, then the lower six: 0xE9 gives C3 A9.
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}
