#pragma once

#include "graphics/NColor.h"
#include "graphics/NColorOp.h"

#include <cstdint>

class NBitmap;
class NFont;
class NString;
class NTextLayout;

namespace NRaster {

/// Draws every glyph of a laid-out text into the target: each glyph's mask at its place, blended in `color`
/// by `MaskBltT<Op>` (only the pixels of the mask's runs), clipped to the target's clip rectangle. Lines
/// after the first that begin below the layout's rectangle are not drawn. The layout stays as it is.
/// Instantiated for the operations 1 to 16.
template <NColorOp Op> void DrawTextLayoutT(NBitmap& target, const NTextLayout& layout, NColor color);

/// Lays `text` out in `font` in the inclusive rectangle by the `NTextAlign` flags and draws it in `color`
/// with `DrawTextLayoutT<Op>`.
template <NColorOp Op>
void AlignedTextOutT(NBitmap& target, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const NString& text, NFont& font, uint32_t flags, NColor color);

} // namespace NRaster
