#pragma once

#include "gui/controls/NGeometry.h"

class NFont;
class NString;

/// The width of the widest line and the height of all lines of `text` (lines end at '\n') in `font`;
/// 0 x 0 without a font. For labels that graphs place themselves.
NSize NMeasureTextLines(NFont* font, const NString& text);
