#pragma once

#include <array>
#include <cstdint>

/// The pictures of the signal-generator editor's mode buttons, each a 24 x 16 alpha-mask block in the
/// stream format of NAlphaMaskFile.h (`NLoadAlphaMaskFromMemory`). Made by tools/gen_mode_masks.py.
extern const std::array<uint8_t, 544> kNSignalGeneratorShapeModeMask;
extern const std::array<uint8_t, 544> kNSignalGeneratorHarmonicsModeMask;
