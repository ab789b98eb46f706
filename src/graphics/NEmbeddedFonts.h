#pragma once

#include <cstdint>
#include <span>

/// The font files built into the library: the faces of the embedded family, so that text looks the same
/// on every system. Static data, valid for the library's whole lifetime. The build writes their
/// definition from the installed font package.
std::span<const std::span<const uint8_t>> NEmbeddedFontFiles() noexcept;
