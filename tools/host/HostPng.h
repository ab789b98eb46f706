#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nthost {

/// A picture read back from the screen: rows from the top, pixels as 0x00RRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const noexcept {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

/// The picture as a PNG file: 8-bit RGB, no interlace, every row filtered "None", one zlib stream.
std::vector<uint8_t> FormatPng(const Picture& picture);

/// Reads back a PNG that `FormatPng` wrote (8-bit RGB, filter None); throws `std::runtime_error` for any
/// other file or a damaged one (a chunk's CRC, the stream).
Picture ParsePng(std::span<const uint8_t> bytes);

} // namespace nthost
