/*
 * Sizes, places and draws the rich-text items that have a natural size of their own: rules,
 * rectangles, indicators and images. Painting starts in PaintItem, where Place asks the subclass
 * for its natural size and works out extent and start along each axis; DrawInRect then draws into
 * the result. Layout and measuring also go through GetNaturalSize but compute no positions.
 * Rectangles include their right and bottom pixels, hence the recurring + 1 and - 1, and sums run
 * in 64 bits until NSTMLRect clamps them.
 */
#include "gui/richtext/NSTMLObject.h"

#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "gui/richtext/NSTMLPaint.h"

#include <algorithm>
#include <cmath>

namespace {

/// The extent an object takes of `space` pixels with the natural extent `natural`: a percentage of the
/// space (not limited to it), or a pixel or metric size limited to the space; never below the natural
/// extent.
int64_t PlacedExtent(const NSTMLContext& context, const NSTMLSize& size, int64_t space, int32_t natural,
                     bool vertical) {
    if (!size.IsSet())
        return natural;
    // In 200 pixels of space, 50 percent gives 100, or 120 if the natural extent is 120. Above 100
    // percent the result exceeds the space and Place cuts it.
    if (size.mode == NSTMLSize::Mode::Percent)
        return std::max<int64_t>(natural, space * size.value / 100);
    // The natural extent is applied last and so wins over the space: 300 pixels in a space of 200
    // give 200, but a natural extent of 250 gives 250.
    return std::max<int64_t>(natural, std::min<int64_t>(space, size.Resolve(context.drawer, vertical)));
}

/// The start of an extent inside [first, last] by an alignment of 0 (start), 2 (end) or other (centre).
int64_t AlignedStart(int32_t alignment, int64_t first, int64_t last, int64_t extent) {
    // An extent that fills or exceeds the space starts at its beginning whatever the alignment, so
    // the excess lies at the end, where Place cuts it off.
    if (extent >= last - first + 1)
        return first;
    switch (alignment) {
    case 0:
        return first;
    case 2:
        return last - extent + 1;
    default:
        return (last + first - extent) / 2;
    }
}

/// A position on the indicator's scale as a pixel offset in `span` pixels, truncated toward zero; a scale
/// position that is no number lies at the start.
int64_t ScaleOffset(double span, double position, double min, double max) {
    const double offset = span * (position - min) / (max - min);
    // Only NaN differs from itself, as after 0 / 0. It has to go before the clamp, which would
    // pass it on to an integer conversion that is undefined for it.
    if (!(offset == offset))
        return 0;
    // A tiny scale can give offsets beyond the range of int64_t, where the conversion is
    // undefined. This bound fits and leaves room to add a pixel coordinate.
    constexpr double kLimit = 1e12;
    return static_cast<int64_t>(std::clamp(offset, -kLimit, kLimit));
}

} // namespace

int32_t NSTMLObject::LayoutHeight(const NSTMLContext& context, int32_t, int32_t) {
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    GetNaturalSize(context, naturalWidth, naturalHeight);
    int32_t result = naturalHeight;
    // A percentage refers to the space, so it waits for Place. A natural height of 16 with 40
    // pixels requested gives 40.
    if (height.mode != NSTMLSize::Mode::Percent)
        result = std::max(result, height.Resolve(context.drawer, true));
    SetHeight(result);
    return result;
}

int32_t NSTMLObject::MeasureHeightForWidth(const NSTMLContext& context, int32_t, int32_t& naturalWidth) {
    int32_t naturalHeight = 0;
    GetNaturalSize(context, naturalWidth, naturalHeight);
    return naturalHeight;
}

int32_t NSTMLObject::MeasureMinimalWidth(const NSTMLContext& context) {
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    GetNaturalSize(context, naturalWidth, naturalHeight);
    return naturalWidth;
}

int32_t NSTMLObject::MeasureMinimalHeight(const NSTMLContext& context) {
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    GetNaturalSize(context, naturalWidth, naturalHeight);
    return naturalHeight;
}

void NSTMLObject::PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) {
    DrawInRect(context, Place(context, rectangle), inverted);
}

// A 16 by 16 image with unset width, a height of 100 percent and right alignment, in the space 0
// to 99 by 0 to 19, gets w = 16, h = 20 and x = 84, so it takes 84 to 99 by 0 to 19.
NRect NSTMLObject::Place(const NSTMLContext& context, const NRect& space) {
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    GetNaturalSize(context, naturalWidth, naturalHeight);
    const int64_t spaceWidth = int64_t{space.right} - space.left + 1;
    const int64_t spaceHeight = int64_t{space.bottom} - space.top + 1;
    const int64_t w = PlacedExtent(context, width, spaceWidth, naturalWidth, false);
    const int64_t h = PlacedExtent(context, height, spaceHeight, naturalHeight, true);
    // The casts rely on HAlign and VAlign both numbering start, centre and end as 0, 1 and 2.
    const int64_t x = AlignedStart(static_cast<int32_t>(align), space.left, space.right, w);
    const int64_t y = AlignedStart(static_cast<int32_t>(valign), space.top, space.bottom, h);
    return NSTMLRect(std::max<int64_t>(x, space.left), std::max<int64_t>(y, space.top),
                     std::min<int64_t>(x + w - 1, space.right), std::min<int64_t>(y + h - 1, space.bottom));
}

NSTMLLine::NSTMLLine() {
    // Place turns this into the full width. Left unset, the default hspace of 6 would make the
    // item 13 pixels wide (2 x 6 + 1).
    width = NSTMLSize{NSTMLSize::Mode::Percent, 100, 0};
}

std::unique_ptr<NSTMLItem> NSTMLLine::Clone() const {
    return std::make_unique<NSTMLLine>(*this);
}

void NSTMLLine::GetNaturalSize(const NSTMLContext&, int32_t& naturalWidth, int32_t& naturalHeight) {
    naturalWidth = NSTMLClamp(std::max<int64_t>(0, 2 * int64_t{hspace} + 1));
    naturalHeight = NSTMLClamp(std::max<int64_t>(0, size + 2 * int64_t{vspace}));
}

void NSTMLLine::DrawInRect(const NSTMLContext& context, const NRect& r, bool inverted) {
    NColor lineColor = NSTMLScaleAlpha(context.drawer.GetStyleColor(color), alpha);
    if (lineColor.alpha == 0)
        return;
    if (inverted)
        lineColor = NSTMLInvertChannels(lineColor);
    const int64_t y0 = (int64_t{r.top} + r.bottom - size) / 2;
    const NRect bar = NSTMLRect(int64_t{r.left} + hspace, y0, int64_t{r.right} - hspace, y0 + size - 1);
    context.drawer.FillRectangle(bar.left, bar.top, bar.right, bar.bottom, lineColor, NColorOp::Alphablend);
}

std::unique_ptr<NSTMLItem> NSTMLRectangle::Clone() const {
    return std::make_unique<NSTMLRectangle>(*this);
}

void NSTMLRectangle::GetNaturalSize(const NSTMLContext&, int32_t& naturalWidth, int32_t& naturalHeight) {
    naturalWidth = 1;
    naturalHeight = 1;
}

void NSTMLRectangle::DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool) {
    NDrawer& drawer = context.drawer;
    NRect r = rectangle;
    if (borderColor.alpha != 0) {
        drawer.Rectangle(r.left, r.top, r.right, r.bottom, borderColor, NColorOp::Alphablend);
        // The fill shrinks by the border's pixel on each side, so that a translucent fill does not
        // blend over the border.
        r = NSTMLRect(int64_t{r.left} + 1, int64_t{r.top} + 1, int64_t{r.right} - 1, int64_t{r.bottom} - 1);
    }
    if (color.alpha != 0)
        drawer.FillRectangle(r.left, r.top, r.right, r.bottom, color, NColorOp::Alphablend);
}

std::unique_ptr<NSTMLItem> NSTMLIndicator::Clone() const {
    return std::make_unique<NSTMLIndicator>(*this);
}

void NSTMLIndicator::GetNaturalSize(const NSTMLContext&, int32_t& naturalWidth, int32_t& naturalHeight) {
    naturalWidth = 1;
    naturalHeight = 1;
}

void NSTMLIndicator::DrawInRect(const NSTMLContext& context, const NRect& r, bool) {
    NDrawer& drawer = context.drawer;
    // Without an extent the scale has no positions: no bar and no marker.
    const bool hasScale = max != min;
    // The distance between the outer pixels, not their number, so that `max` falls exactly on
    // r.right. With left 10, right 110 and a scale of 0 to 1, the value 0.25 lies at 35.
    const double span = static_cast<double>(int64_t{r.right} - r.left);
    const int64_t middleX = r.left + (hasScale ? ScaleOffset(span, middle, min, max) : 0);
    if (hasScale && color.alpha != 0) {
        double v = value;
        if (v < min)
            v = min;
        if (v > max)
            v = max;
        const int64_t valueX = r.left + ScaleOffset(span, v, min, max);
        int64_t top = int64_t{r.top} + 1;
        int64_t bottom = int64_t{r.bottom} - 1;
        // In fewer than three rows the insets cross: rows 0 to 1 give top 1 and bottom 0, which
        // the swap puts back in order.
        if (bottom < top)
            std::swap(top, bottom);
        NSTMLPaintFill(drawer, NSTMLRect(std::min(middleX, valueX), top, std::max(middleX, valueX), bottom),
                       color);
    }
    if (borderColor.alpha != 0) {
        // Border and marker come after the bar, so they stay visible on top of it.
        const NRect border =
            NSTMLRect(int64_t{r.left} + 1, int64_t{r.top} + 1, int64_t{r.right} - 1, int64_t{r.bottom} - 1);
        drawer.Rectangle(border.left, border.top, border.right, border.bottom, borderColor,
                         NColorOp::Alphablend);
        if (hasScale) {
            const NRect marker =
                NSTMLRect(middleX - 1, int64_t{r.top} + 2, middleX + 1, int64_t{r.bottom} - 2);
            drawer.FillRectangle(marker.left, marker.top, marker.right, marker.bottom, borderColor,
                                 NColorOp::Alphablend);
        }
    }
}

std::unique_ptr<NSTMLItem> NSTMLImage::Clone() const {
    return std::make_unique<NSTMLImage>(*this);
}

// Looked up afresh for measuring and for drawing; the item stores only the kind and number, and
// neither keeps nor frees the bitmap.
NBitmap* NSTMLImage::Resolve(const NSTMLContext& context) const {
    switch (kind) {
    case NSTMLImageKind::TableEntry:
        return context.document.FindImage(static_cast<uint32_t>(value), context.drawer);
    case NSTMLImageKind::StdIcon:
        return context.drawer.GetStdIconElement(value);
    case NSTMLImageKind::StdBitmap:
        return context.drawer.GetStdBitmapElement(value);
    case NSTMLImageKind::None:
        break;
    }
    return nullptr;
}

void NSTMLImage::GetNaturalSize(const NSTMLContext& context, int32_t& naturalWidth, int32_t& naturalHeight) {
    const NBitmap* image = Resolve(context);
    naturalWidth = image ? image->Width() : 0;
    naturalHeight = image ? image->Height() : 0;
}

void NSTMLImage::DrawInRect(const NSTMLContext& context, const NRect& r, bool) {
    NBitmap* image = Resolve(context);
    // Still needed although such an image measures 0 by 0: a requested size can give it a
    // rectangle with pixels.
    if (!image || image->Width() < 1 || image->Height() < 1)
        return;
    // Clamped before the narrowing, since 256 would otherwise wrap to 0.
    const auto alpha = static_cast<uint8_t>(std::clamp(context.drawer.GetStateAlpha(), 0, 255));
    context.drawer.StretchBlt(r.left, r.top, r.right, r.bottom, image, 0, 0, image->Width() - 1,
                              image->Height() - 1, alpha, NColorOp::Alphablend);
}
