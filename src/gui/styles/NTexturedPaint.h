#pragma once

#include "foundation/NRect.h"
#include "graphics/NColor.h"
#include "gui/styles/NTexturedElements.h"

#include <cstdint>

class NDrawer;

// Painting one textured element for a draw state (`NDrawStateBits`): the state and the alpha the draw state
// chooses (`NTexturedElement::ChooseState`, `ChooseAlpha`), the first image of that state whose minimal size
// fits the rectangle cut in nine parts, then the state's rectangle (filled flat, as a mirrored gradient or
// rounded, and outlined). Rectangles are inclusive and in the drawer's coordinates; everything goes through
// the drawer, so its origin and clip rectangle hold as for any drawer operation. A state without images
// paints its rectangle only, an element without defined states its normal state. Nothing here throws for
// missing images.

/// The whole element into `rectangle`.
void NPaintTexturedElement(NDrawer& drawer, const NTexturedElement& element, const NRect& rectangle,
                           uint8_t drawState);

/// Into the top of `rectangle` only, as high as the chosen state's natural height times `heightFactor`, with
/// the clip narrowed to `rectangle` for the call. Element images are read at their drawn size, so a style at
/// another size factor passes its vertical factor here to keep the element as high as what it frames.
void NPaintTexturedElementAtOwnHeight(NDrawer& drawer, const NTexturedElement& element,
                                      const NRect& rectangle, uint8_t drawState, double heightFactor = 1.0);

/// The chosen image scaled into `rectangle` with its aspect ratio kept and placed by `fitFlags`
/// (`NBitmapFitFlags`); the rectangle's fill and outline with no inset and no gradient.
void NPaintTexturedElementFitted(NDrawer& drawer, const NTexturedElement& element, const NRect& rectangle,
                                 uint8_t drawState, uint32_t fitFlags);

/// The colour a gradient fill of `color` shades toward: its value (the largest of blue, green and red) moved
/// by the low byte of `amount`, down from 128 on and up below, kept to a byte, with the other channels
/// scaled in proportion (all three the new value for black). Alpha stays.
NColor NTexturedGradientShade(NColor color, int32_t amount) noexcept;

/// `alpha` of a colour or image under an element's alpha `factor` (0 to 255): ((alpha + 1) × factor) / 256.
constexpr uint8_t NTexturedAlpha(uint8_t alpha, uint8_t factor) noexcept {
    return static_cast<uint8_t>(((alpha + 1) * factor) / 256);
}
