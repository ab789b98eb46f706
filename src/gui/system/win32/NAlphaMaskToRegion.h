#pragma once

#include "gui/system/win32/NWin32Gdi.h"

#include <cstdint>

class NAlphaMask;

/// The region of a mask's pixels whose value is at least `threshold`, in the mask's coordinates: the whole
/// rectangle of a mask that reaches the threshold everywhere, an empty region when no pixel does. Made of
/// the rows' covered runs at once, so a window shape of any size costs one region.
NWin32Region NAlphaMaskToRegion(const NAlphaMask& mask, uint8_t threshold);
