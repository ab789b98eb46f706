/*
 * Supplies what rich-text items share: sizes read from markup, the painting of fills and borders,
 * and a container that stacks its children from top to bottom. Layout hands each child the height
 * left over and leaves the result stored in the child, and painting later reads those stored
 * heights to place the children. A container therefore has to be laid out at the width in question
 * before it is painted; measuring through the container stores no height of its own. The
 * background is painted before the content and decides whether the content appears inverted.
 */
#include "gui/richtext/NSTMLItem.h"

#include "graphics/NDrawer.h"
#include "gui/richtext/NSTMLPaint.h"
#include "gui/styles/NDrawerSkin.h"
#include "gui/styles/NStyleTypes.h"
#include "values/NEnumParsers.h"

#include <algorithm>

NSTMLSize NSTMLSize::Parse(const NString& text) {
    NSTMLSize size;
    if (text.IsEmpty())
        return size;
    const char16_t first = text[0];
    // A sign is not a digit, so "-5" is looked up as a metric name, while "50%" goes on to become
    // a percentage.
    if (first < u'0' || first > u'9') {
        size.mode = Mode::Metric;
        size.metric = NParseStyleMetric(text);
        return size;
    }
    size.value = static_cast<int32_t>(text.ToInteger(10));
    size.mode = text.Find(u'%') >= 0 ? Mode::Percent : Mode::Pixels;
    return size;
}

int32_t NSTMLSize::Resolve(NDrawer& drawer, bool vertical) const {
    switch (mode) {
    case Mode::Metric:
        return drawer.GetStyleMetric(metric);
    case Mode::Pixels:
        return vertical ? drawer.ScaleY(value) : drawer.ScaleX(value);
    // The space offered is not known here, so a caller has to work out percentages itself.
    case Mode::Percent:
        break;
    }
    return 0;
}

NColor NSTMLTextColor(NDrawer& drawer, bool inverted) {
    // This is the style's colour, not the context's, so borders and fills ignore the colour passed
    // for runs.
    const NColor text = drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Text));
    return inverted ? NSTMLInvertChannels(text) : text;
}

void NSTMLPaintFill(NDrawer& drawer, const NRect& rectangle, NColor color) {
    // Items far down a long document lie wholly outside the clip; they are not even split in two.
    const NRect clip = drawer.GetClipRect();
    // Edges are inclusive, so touching the clip by one pixel still paints. Taking the maximum with
    // the rectangle's own left and top also rejects empty rectangles, such as left 10 with right
    // 9.
    if (rectangle.right < std::max(rectangle.left, clip.left) || rectangle.left > clip.right ||
        rectangle.bottom < std::max(rectangle.top, clip.top) || rectangle.top > clip.bottom)
        return;
    NFillMirroredGradient(drawer, rectangle, color, NSTMLGradientPartner(color), NGradientDirection::Vertical,
                          NColorOp::Alphablend);
}

bool NSTMLItem::PaintBackground(const NSTMLContext& context, const NRect& rectangle, bool inverted,
                                int32_t border, uint8_t borderAlpha) const {
    NDrawer& drawer = context.drawer;
    // Inverting wins over everything else: the border, `fillAlpha` and `fill` are not looked at.
    if (invert) {
        const NColor color = NSTMLTextColor(drawer, inverted);
        NSTMLPaintFill(drawer, rectangle, NSTMLScaleAlpha(color, 255));
        return !inverted;
    }
    NRect inner = rectangle;
    if (border > 0) {
        const NColor ring = NSTMLScaleAlpha(NSTMLTextColor(drawer, inverted), borderAlpha);
        for (int32_t i = 0; i < border; ++i) {
            drawer.Rectangle(inner.left, inner.top, inner.right, inner.bottom, ring, NColorOp::Alphablend);
            // Each ring takes one pixel off every side, so a border of 2 on 0..9 leaves 2..7 for
            // the fill. The 64-bit sums keep the steps from overflowing at extreme coordinates.
            inner = NSTMLRect(int64_t{inner.left} + 1, int64_t{inner.top} + 1, int64_t{inner.right} - 1,
                              int64_t{inner.bottom} - 1);
            // Rings past the middle would draw nothing.
            if (inner.right < inner.left || inner.bottom < inner.top)
                break;
        }
    }
    // Takes precedence over `fill`. The text colour already follows `inverted`, so the content
    // keeps the flag as it came.
    if (fillAlpha > 0) {
        NSTMLPaintFill(drawer, inner, NSTMLScaleAlpha(NSTMLTextColor(drawer, inverted), fillAlpha));
        return inverted;
    }
    if (fill.alpha > 0) {
        NSTMLPaintFill(drawer, inner, inverted ? NSTMLInvertValue(fill) : fill);
        return false;
    }
    return inverted;
}

// The base copy carries over the fill settings and the last laid-out height.
NSTMLContainer::NSTMLContainer(const NSTMLContainer& other) : NSTMLItem(other) {
    items_.reserve(other.items_.size());
    for (const auto& item : other.items_)
        items_.push_back(item->Clone());
}

NSTMLContainer::~NSTMLContainer() = default;

// A derived container must override this, or its clone becomes a plain container.
std::unique_ptr<NSTMLItem> NSTMLContainer::Clone() const {
    return std::make_unique<NSTMLContainer>(*this);
}

int32_t NSTMLContainer::LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) {
    int64_t sum = 0;
    for (const auto& item : items_)
        sum += item->LayoutHeight(context, width, NSTMLClamp(height - sum));
    // Only the container's own height is capped; the children keep the heights they stored.
    const int32_t result = NSTMLClamp(std::min<int64_t>(sum, height));
    SetHeight(result);
    return result;
}

int32_t NSTMLContainer::MeasureHeightForWidth(const NSTMLContext& context, int32_t width,
                                              int32_t& naturalWidth) {
    int64_t sum = 0;
    naturalWidth = 0;
    for (const auto& item : items_) {
        int32_t itemWidth = 0;
        sum += item->MeasureHeightForWidth(context, width, itemWidth);
        naturalWidth = std::max(naturalWidth, itemWidth);
    }
    return NSTMLClamp(sum);
}

int32_t NSTMLContainer::MeasureMinimalWidth(const NSTMLContext& context) {
    int32_t widest = 0;
    for (const auto& item : items_)
        widest = std::max(widest, item->MeasureMinimalWidth(context));
    return widest;
}

int32_t NSTMLContainer::MeasureMinimalHeight(const NSTMLContext& context) {
    int64_t sum = 0;
    for (const auto& item : items_)
        sum += item->MeasureMinimalHeight(context);
    return NSTMLClamp(sum);
}

void NSTMLContainer::PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) {
    // The background is an argument, so it is painted before any child, and its result becomes the
    // children's inverted flag.
    PaintChildren(context, rectangle, PaintBackground(context, rectangle, inverted, 0, 255));
}

bool NSTMLContainer::CanWrap() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item->CanWrap(); });
}

NSTMLItem& NSTMLContainer::Append(std::unique_ptr<NSTMLItem> item) {
    items_.push_back(std::move(item));
    // The reference survives later appends, because the vector moves only the owning pointers.
    return *items_.back();
}

void NSTMLContainer::PaintChildren(const NSTMLContext& context, const NRect& rectangle, bool inverted) {
    int64_t y = rectangle.top;
    for (const auto& item : items_) {
        const int32_t height = item->GetHeight();
        // With y 10 and height 20 a child gets 10..29 and the next starts at 30; a child of height
        // 0 gets a bottom above its top.
        item->PaintItem(context, NSTMLRect(rectangle.left, y, rectangle.right, y + height - 1), inverted);
        y += height;
    }
}
