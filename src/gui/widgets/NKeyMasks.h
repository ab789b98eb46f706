#pragma once

#include <cstdint>

class NAlphaMask;

/// A built-in alpha mask: `width` x `height` coverage values, row by row.
struct NBuiltInMask {
    int32_t width;
    int32_t height;
    const uint8_t* values;
};

/// The key symbol on an edit's keyboard button.
extern const NBuiltInMask kNEditKeySymbolMask;
/// The return arrow of the on-screen keyboard's Enter key.
extern const NBuiltInMask kNKeyboardEnterMask;
/// The left arrow of its Backspace key.
extern const NBuiltInMask kNKeyboardBackspaceMask;

/// Fills `mask` with the built-in values, span list included.
void NLoadBuiltInMask(NAlphaMask& mask, const NBuiltInMask& data);
