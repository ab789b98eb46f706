/*
 * Paints one textured element into a rectangle for a draw state. The element first chooses its
 * state and alpha; the first image that fits is then drawn in nine parts or scaled with its aspect
 * ratio kept, and the state's rectangle follows on top. The variant for an element's own height
 * works out a shorter or taller rectangle, narrows the clip and hands over to the plain variant.
 * The colour and alpha helpers keep no state, so calls do not depend on one another.
 */
#include "gui/styles/NTexturedPaint.h"

#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NStyleDefinitionValues.h"

#include <algorithm>

namespace {

// Rectangles include both edges: columns 0 to 9 are 10 wide.
int32_t WidthOf(const NRect& r) noexcept {
    return r.right - r.left + 1;
}

int32_t HeightOf(const NRect& r) noexcept {
    return r.bottom - r.top + 1;
}

/// The first image of the state whose minimal size fits the rectangle, in definition order; null when none
/// does.
const NTexturedImage* FittingImage(const NTexturedStateImages& state, const NRect& rectangle) noexcept {
    const int32_t width = WidthOf(rectangle);
    const int32_t height = HeightOf(rectangle);
    // The order of definition decides, not the closest match: an image without a minimal size
    // hides those listed after it. Null entries are passed over.
    for (const auto& image : state.images)
        if (image != nullptr && image->geometry.minWidth <= width && image->geometry.minHeight <= height)
            return image.get();
    return nullptr;
}

/// The corners a definition gave, held to what the bitmap holds, so that no part reads outside it.
NSize CornersWithin(const NTexturedImage& image) noexcept {
    // Half the bitmap is the limit, so opposite corners cannot overlap: a corner of 10 in a bitmap
    // 15 wide becomes 7. The inner max keeps the upper bound from dropping below 0, which
    // std::clamp does not allow.
    const NBitmap& bitmap = image.bitmap;
    return {std::clamp(image.geometry.hCorner, 0, std::max(bitmap.Width() / 2, 0)),
            std::clamp(image.geometry.vCorner, 0, std::max(bitmap.Height() / 2, 0))};
}

void DrawNinePart(NDrawer& drawer, const NTexturedImage& image, const NRect& rectangle, uint8_t alpha,
                  NColorOp op) {
    // The drawing call takes a non-const bitmap, hence the cast.
    auto& bitmap = const_cast<NBitmap&>(image.bitmap);
    if (bitmap.IsEmpty())
        return;
    const NTexturedImageGeometry& geometry = image.geometry;
    NDrawBitmapNinePatch(drawer, rectangle, bitmap, {0, 0, bitmap.Width() - 1, bitmap.Height() - 1},
                         CornersWithin(image), geometry.fill, geometry.hFill, geometry.vFill, alpha, op);
}

NColor WithAlpha(NColor color, uint8_t factor) noexcept {
    color.alpha = NTexturedAlpha(color.alpha, factor);
    return color;
}

/// The state's rectangle: rounded when it has a corner size, else square, filled flat or with the mirrored
/// gradient when `gradient` allows, then outlined.
void DrawStateRectangle(NDrawer& drawer, const NTexturedDrawParameters& parameters, const NRect& r,
                        uint8_t alpha, bool gradient) {
    const NColor fill = WithAlpha(parameters.color, alpha);
    const NColor outline = WithAlpha(parameters.rectangleColor, alpha);
    const NColorOp op = parameters.op;
    if (parameters.cornerSize > 0) {
        // The tests look at the alpha as defined, so a colour defined as transparent costs no
        // drawer call. A rounded rectangle ignores the gradient.
        if (parameters.color.alpha != 0)
            drawer.FillRoundRectangle(r.left, r.top, r.right, r.bottom, parameters.cornerSize, fill, op);
        if (parameters.rectangleColor.alpha != 0)
            drawer.RoundRectangle(r.left, r.top, r.right, r.bottom, parameters.cornerSize, outline, op);
        return;
    }
    if (parameters.color.alpha != 0) {
        if (!gradient || parameters.gradient == 0)
            drawer.FillRectangle(r.left, r.top, r.right, r.bottom, fill, op);
        else
            NFillMirroredGradient(drawer, r, fill, NTexturedGradientShade(fill, parameters.gradient),
                                  NGradientDirection::Vertical, op);
    }
    // Drawn after the fill, which covers the same edge pixels.
    if (parameters.rectangleColor.alpha != 0)
        drawer.Rectangle(r.left, r.top, r.right, r.bottom, outline, op);
}

} // namespace

NColor NTexturedGradientShade(NColor color, int32_t amount) noexcept {
    const int32_t value = std::max({color.blue, color.green, color.red});
    const int32_t step = amount & 0xFF;
    // The mask wraps and does not saturate: a value of 100 moved by 200 gives 300 and ends as 44.
    const int32_t shaded = (value >= 128 ? value - step : value + step) & 0xFF;
    const auto scale = [&](uint8_t channel) {
        // Blue 50, green 100 and red 200 with an amount of 40 have the value 200, shaded to 160,
        // and become 40, 80 and 160. No channel exceeds the value, so the results fit a byte;
        // black is handled apart because it would divide by 0.
        return static_cast<uint8_t>(value == 0 ? shaded : channel * shaded / value);
    };
    return NColor{scale(color.blue), scale(color.green), scale(color.red), color.alpha};
}

void NPaintTexturedElement(NDrawer& drawer, const NTexturedElement& element, const NRect& rectangle,
                           uint8_t drawState) {
    const NTexturedStateImages& state = element.ChooseState(drawState);
    const uint8_t alpha = element.ChooseAlpha(drawState);
    const NTexturedDrawParameters& parameters = state.parameters;
    if (const NTexturedImage* image = FittingImage(state, rectangle))
        DrawNinePart(drawer, *image, rectangle, NTexturedAlpha(parameters.alpha, alpha), parameters.op);
    // The borders inset just the state's rectangle; the image above takes the full one.
    const NRect inset{
        rectangle.left + parameters.rectangleBorderX, rectangle.top + parameters.rectangleBorderY,
        rectangle.right - parameters.rectangleBorderX, rectangle.bottom - parameters.rectangleBorderY};
    DrawStateRectangle(drawer, parameters, inset, alpha, true);
}

void NPaintTexturedElementAtOwnHeight(NDrawer& drawer, const NTexturedElement& element,
                                      const NRect& rectangle, uint8_t drawState, double heightFactor) {
    // An element higher than the rectangle is cut off here, and the guard puts the former clip
    // back on return.
    const NDrawerClipGuard clip(drawer, rectangle, NClipMode::Intersect);
    // A natural height of 24 at a factor of 1.5 gives 36 rows. The nine parts are laid out for
    // those 36, whatever the height of the rectangle.
    const int32_t height =
        NStyleValues::ScaleSize(element.ChooseState(drawState).parameters.height, heightFactor);
    NPaintTexturedElement(drawer, element,
                          {rectangle.left, rectangle.top, rectangle.right, rectangle.top + height - 1},
                          drawState);
}

void NPaintTexturedElementFitted(NDrawer& drawer, const NTexturedElement& element, const NRect& rectangle,
                                 uint8_t drawState, uint32_t fitFlags) {
    const NTexturedStateImages& state = element.ChooseState(drawState);
    const uint8_t alpha = element.ChooseAlpha(drawState);
    const NTexturedDrawParameters& parameters = state.parameters;
    if (const NTexturedImage* image = FittingImage(state, rectangle);
        image != nullptr && !image->bitmap.IsEmpty()) {
        auto& bitmap = const_cast<NBitmap&>(image->bitmap);
        drawer.DrawBitmapFitted(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, &bitmap, 0,
                                0, bitmap.Width() - 1, bitmap.Height() - 1, fitFlags,
                                NTexturedAlpha(parameters.alpha, alpha), parameters.op);
    }
    // Also runs when no image fitted, so the state's colours still show.
    DrawStateRectangle(drawer, parameters, rectangle, alpha, false);
}
