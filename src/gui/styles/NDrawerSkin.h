#pragma once

#include "foundation/NRect.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyleTypes.h"

#include <cstdint>

// Painting steps of skinned looks, made only of a drawer's public operations, so that they work on any
// drawer: a mirrored gradient, a bitmap laid into a rectangle, a nine-part bitmap and a selection frame.
// Rectangles are inclusive.

class NBitmap;

/// How a bitmap's source rectangle fills a target rectangle. The numbers are stored in style definitions.
enum class NBitmapLayout : uint8_t {
    /// Scaled in both directions.
    Stretch = 0,
    /// Scaled down the height, columns repeated across.
    StretchV = 1,
    /// Scaled across the width, rows repeated down.
    StretchH = 2,
    /// Repeated in both directions from the top-left corner.
    Tile = 3,
};

/// A gradient from `color1` at both edges to `color2` in the middle: a vertical one runs down to the
/// middle row ((top + bottom) / 2) and back up, a horizontal one across to the middle column and back.
void NFillMirroredGradient(NDrawer& drawer, const NRect& rectangle, NColor color1, NColor color2,
                           NGradientDirection direction, NColorOp op);

/// Draws `source` of `bitmap` into `target` by `layout`; nothing for an empty bitmap. A layout number
/// outside the enumeration throws `NException` "Invalid bitmap layout flags specified for processing.".
void NDrawBitmapLayout(NDrawer& drawer, const NRect& target, NBitmap& bitmap, const NRect& source,
                       NBitmapLayout layout, uint8_t alpha, NColorOp op);

/// Draws `source` of `bitmap` into `target` as nine parts: the corners of `corner` pixels keep their size,
/// the top and bottom edges follow `edgesTopBottom`, the left and right ones `edgesLeftRight` and the
/// centre `centre`. Equal sizes of target and source make one plain copy; an empty bitmap draws nothing.
void NDrawBitmapNinePatch(NDrawer& drawer, const NRect& target, NBitmap& bitmap, const NRect& source,
                          NSize corner, NBitmapLayout centre, NBitmapLayout edgesTopBottom,
                          NBitmapLayout edgesLeftRight, uint8_t alpha, NColorOp op);

/// A rectangle between two corners in any order, filled with the drawer's style colour `color` at a fifth
/// of its opacity and outlined with it opaque.
void NDrawSelectionRectangle(NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             NStdColor color);
