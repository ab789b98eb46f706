/*
 * Paints gradients, skin bitmaps and selection frames purely through calls on the drawer passed
 * in, keeping no state between calls. NDrawBitmapNinePatch cuts target and source into matching
 * bands and sends the edges and centre through NDrawBitmapLayout, while corners are copied
 * unscaled. Rectangles include their right and bottom pixels, so a width adds 1 and a run of
 * pixels ends at start + size - 1.
 */
#include "gui/styles/NDrawerSkin.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NBitmap.h"

#include <algorithm>

namespace {

// Both edges count: left 4 and right 9 give 6 pixels, and right = left - 1 gives 0.
int32_t WidthOf(const NRect& r) noexcept {
    return r.right - r.left + 1;
}

int32_t HeightOf(const NRect& r) noexcept {
    return r.bottom - r.top + 1;
}

void BlitCorner(NDrawer& drawer, int32_t left, int32_t top, NSize size, NBitmap& bitmap, int32_t sourceX,
                int32_t sourceY, uint8_t alpha, NColorOp op) {
    drawer.BitBlt(left, top, left + size.width - 1, top + size.height - 1, &bitmap, sourceX, sourceY, alpha,
                  op);
}

} // namespace

void NFillMirroredGradient(NDrawer& drawer, const NRect& r, NColor color1, NColor color2,
                           NGradientDirection direction, NColorOp op) {
    if (direction == NGradientDirection::Horizontal) {
        // The halves must not share the middle column, or a blending operation would apply there
        // twice. For 0 to 9 the middle is 4, giving 0 to 4 and 5 to 9; for 0 to 8 the first half
        // is one column longer.
        const int32_t middle = (r.left + r.right) / 2;
        drawer.FillRectangleGradient(r.left, r.top, middle, r.bottom, color1, color2, direction, op);
        drawer.FillRectangleGradient(middle + 1, r.top, r.right, r.bottom, color2, color1, direction, op);
        return;
    }
    const int32_t middle = (r.top + r.bottom) / 2;
    drawer.FillRectangleGradient(r.left, r.top, r.right, middle, color1, color2, direction, op);
    drawer.FillRectangleGradient(r.left, middle + 1, r.right, r.bottom, color2, color1, direction, op);
}

void NDrawBitmapLayout(NDrawer& drawer, const NRect& t, NBitmap& bitmap, const NRect& s, NBitmapLayout layout,
                       uint8_t alpha, NColorOp op) {
    if (bitmap.Width() < 1 || bitmap.Height() < 1)
        return;
    switch (layout) {
    case NBitmapLayout::Stretch:
        drawer.StretchBlt(t.left, t.top, t.right, t.bottom, &bitmap, s.left, s.top, s.right, s.bottom, alpha,
                          op);
        return;
    case NBitmapLayout::StretchV:
        drawer.StretchBltV(t.left, t.top, t.right, t.bottom, &bitmap, s.left, s.top, s.right, s.bottom, alpha,
                           op);
        return;
    case NBitmapLayout::StretchH:
        drawer.StretchBltH(t.left, t.top, t.right, t.bottom, &bitmap, s.left, s.top, s.right, s.bottom, alpha,
                           op);
        return;
    case NBitmapLayout::Tile:
        drawer.PatBlt(t.left, t.top, t.right, t.bottom, &bitmap, s.left, s.top, s.right, s.bottom, alpha, op);
        return;
    }
    // The switch has no default, so a number outside the enumeration ends up here. An empty bitmap
    // has already returned by then and does not throw.
    throw NException(NTranslate("Invalid bitmap layout flags specified for processing."));
}

void NDrawBitmapNinePatch(NDrawer& drawer, const NRect& t, NBitmap& bitmap, const NRect& s, NSize corner,
                          NBitmapLayout centre, NBitmapLayout edgesTopBottom, NBitmapLayout edgesLeftRight,
                          uint8_t alpha, NColorOp op) {
    if (bitmap.Width() < 1 || bitmap.Height() < 1)
        return;
    // Nothing needs stretching or repeating at equal sizes, so one copy replaces the nine parts;
    // the corner size and the three layouts are not looked at on this path.
    if (WidthOf(t) == WidthOf(s) && HeightOf(t) == HeightOf(s)) {
        drawer.BitBlt(t.left, t.top, t.right, t.bottom, &bitmap, s.left, s.top, alpha, op);
        return;
    }
    const int32_t cx = corner.width;
    const int32_t cy = corner.height;
    if (cy > 0) {
        // With target columns 0 to 99 and a corner width of 8, this band covers 8 to 91 and the
        // right corners start at 99 - 8 + 1 = 92, so neighbouring parts meet without overlapping.
        NDrawBitmapLayout(drawer, {t.left + cx, t.top, t.right - cx, t.top + cy - 1}, bitmap,
                          {s.left + cx, s.top, s.right - cx, s.top + cy - 1}, edgesTopBottom, alpha, op);
        NDrawBitmapLayout(drawer, {t.left + cx, t.bottom - cy + 1, t.right - cx, t.bottom}, bitmap,
                          {s.left + cx, s.bottom - cy + 1, s.right - cx, s.bottom}, edgesTopBottom, alpha,
                          op);
        // Corners need both extents; with a corner width of 0 the two bands above already span the
        // full width.
        if (cx >= 1) {
            BlitCorner(drawer, t.left, t.top, corner, bitmap, s.left, s.top, alpha, op);
            BlitCorner(drawer, t.left, t.bottom - cy + 1, corner, bitmap, s.left, s.bottom - cy + 1, alpha,
                       op);
            BlitCorner(drawer, t.right - cx + 1, t.top, corner, bitmap, s.right - cx + 1, s.top, alpha, op);
            BlitCorner(drawer, t.right - cx + 1, t.bottom - cy + 1, corner, bitmap, s.right - cx + 1,
                       s.bottom - cy + 1, alpha, op);
        }
    }
    // The side bands leave out the corner rows. With a corner height of 0 they run the full
    // height.
    if (cx > 0) {
        NDrawBitmapLayout(drawer, {t.left, t.top + cy, t.left + cx - 1, t.bottom - cy}, bitmap,
                          {s.left, s.top + cy, s.left + cx - 1, s.bottom - cy}, edgesLeftRight, alpha, op);
        NDrawBitmapLayout(drawer, {t.right - cx + 1, t.top + cy, t.right, t.bottom - cy}, bitmap,
                          {s.right - cx + 1, s.top + cy, s.right, s.bottom - cy}, edgesLeftRight, alpha, op);
    }
    NDrawBitmapLayout(drawer, {t.left + cx, t.top + cy, t.right - cx, t.bottom - cy}, bitmap,
                      {s.left + cx, s.top + cy, s.right - cx, s.bottom - cy}, centre, alpha, op);
}

void NDrawSelectionRectangle(NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             NStdColor color) {
    NColor outline = drawer.GetStyleColor(static_cast<int32_t>(color));
    NColor fill = outline;
    // Alpha 255 gives (256 * 50) >> 8 = 50, 127 gives 25 and 0 stays 0. The fill was copied before
    // the outline turns opaque, so it keeps the style colour's own alpha as its base.
    fill.alpha = static_cast<uint8_t>(((fill.alpha + 1) * 50) >> 8);
    outline.alpha = 255;
    const int32_t left = std::min(x1, x2);
    const int32_t right = std::max(x1, x2);
    const int32_t top = std::min(y1, y2);
    const int32_t bottom = std::max(y1, y2);
    // The outline is drawn second so that it lies over the border pixels of the fill.
    drawer.FillRectangle(left, top, right, bottom, fill, NColorOp::Alphablend);
    drawer.Rectangle(left, top, right, bottom, outline, NColorOp::Alphablend);
}
