#pragma once

#include "foundation/text/NString.h"
#include "graphics/NFont.h"

#include <cstdint>
#include <string>

// Fonts the text tests are built on.
//
// The cell font is a bitmap font written here in BDF, FreeType's text format for 1-bit fonts: one strike
// of 8 pixels (ascent 7, descent 1), every character from 33 to 126 a block of 5 x 7 pixels and an
// advance of 6, the space an advance of 6 and no pixels, and "A" the letter below. Layout positions in it
// can be worked out by hand.

namespace TextFixtures {

inline constexpr int32_t kCellAdvance = 6;
inline constexpr int32_t kCellAscent = 7;
inline constexpr int32_t kCellLineHeight = 8;
/// The rows of "A", 5 pixels wide, the most significant bit the leftmost pixel.
inline constexpr uint8_t kLetterA[7] = {0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88};

/// The cell font's BDF text. `family` empty leaves the family name out; `properties` adds BDF property
/// lines such as "WEIGHT_NAME \"Bold\"".
std::string CellFontText(const std::string& family, const std::string& properties = "");

/// Writes bytes to a file through the library's file stream (so any path works).
void WriteFile(const NString& path, const std::string& bytes);

/// The system's fonts folder; the test programs' private one.
NString FontsFolder();

/// The files the fonts-folder scan finds: put there by the test environment before any test runs.
NString NonAsciiFontPath();

/// A cell font at its one size, loaded from memory: the text it was read from is gone by the time its
/// glyphs render, so the font must hold a copy of its own.
void LoadCellFont(NFont& font);

/// The embedded family's regular face at a size in pixels.
void LoadEmbeddedFont(NFont& font, int32_t pixels, bool bold = false, bool italic = false);

} // namespace TextFixtures
