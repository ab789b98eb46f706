/*
 * Implements a drawer that is a shifted view of an inner drawer: basic calls add the origin to
 * their target coordinates and pass on to `inner_`, while style questions pass through unchanged.
 * Without an inner drawer, drawing does nothing and questions get a neutral answer. Composite
 * operations such as tiling, fitting and gradient slices are broken down into this drawer's own
 * basic calls, still in view coordinates, so that the origin is added exactly once. Rectangles
 * include their right and bottom edges throughout. Clip rectangle, draw state and current pen
 * point are not stored here but handed to the inner drawer.
 */
#include "graphics/NDrawer.h"

#include "graphics/NBitmap.h"
#include "graphics/NDrawerTiles.h"
#include "graphics/raster/NMulDiv.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Held as 64-bit values so that clamping and range tests happen before anything is narrowed.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// With inclusive edges, a right edge one less than the left means no columns at all; {0, 0, 0, 0}
// would be one pixel.
constexpr NRect kEmptyRect{0, 0, -1, -1};

/// Held to the 32-bit range: a view far off the inner drawer's area moves absurd coordinates to the edge of
/// the range instead of wrapping them round into view.
int32_t Saturated(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, kInt32Min, kInt32Max));
}

// View to inner coordinates. The value is widened before the addition, as a 32-bit sum could
// overflow: 2147483000 moved by 1000 stops at 2147483647.
int32_t Moved(int32_t value, int32_t offset) noexcept {
    return Saturated(int64_t{value} + offset);
}

// Inner to view coordinates, undoing `Moved` except where that one was stopped at the end of the
// range.
int32_t MovedBack(int32_t value, int32_t offset) noexcept {
    return Saturated(int64_t{value} - offset);
}

/// `start` + (to - from), which the callers keep within the 32-bit range.
int32_t Offset(int32_t start, int32_t from, int32_t to) noexcept {
    // Used to cut a source rectangle to the size of a band: start 10 with a band from 20 to 24
    // gives 14, again an inclusive edge.
    return static_cast<int32_t>(int64_t{start} + (int64_t{to} - from));
}

/// a b < c d for spans of up to 33 bits, whose products need up to 66: compared as 128-bit products built
/// from 32-bit halves.
bool ProductLess(int64_t a, int64_t b, int64_t c, int64_t d) noexcept {
    // An unsigned 128-bit product; the high half decides a comparison and the low half only breaks
    // a tie.
    struct Wide {
        uint64_t high;
        uint64_t low;
    };
    const auto multiply = [](uint64_t x, uint64_t y) {
        const uint64_t lowLow = (x & 0xffffffffu) * (y & 0xffffffffu);
        const uint64_t highLow = (x >> 32) * (y & 0xffffffffu);
        const uint64_t lowHigh = (x & 0xffffffffu) * (y >> 32);
        // Sums what falls into bits 32 to 63. Three terms below 2^32 cannot overflow 64 bits, and
        // the upper half of the sum is the carry into `high`.
        const uint64_t cross = (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
        return Wide{(x >> 32) * (y >> 32) + (highLow >> 32) + (lowHigh >> 32) + (cross >> 32),
                    (cross << 32) | (lowLow & 0xffffffffu)};
    };
    // The casts need operands that are not negative; `DrawBitmapFitted` returns on spans of zero
    // or less before it compares.
    const Wide left = multiply(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
    const Wide right = multiply(static_cast<uint64_t>(c), static_cast<uint64_t>(d));
    return left.high < right.high || (left.high == right.high && left.low < right.low);
}

/// Byte by byte, alpha included: (a (255 - t) + b t) >> 8.
NColor MixColors(NColor a, NColor b, int t) noexcept {
    // The weights add up to 255 but the shift divides by 256, so results round down: 255 mixed
    // with 255 gives 65025 >> 8 = 254 at any t, and 0 stays 0.
    const auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * (255 - t) + y * t) >> 8); };
    return NColor{mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red), mix(a.alpha, b.alpha)};
}

} // namespace

NDrawer::~NDrawer() = default;

// Size and clipping.

int32_t NDrawer::GetWidth() {
    // Zero means that no width of its own is set; the view then reaches to the inner drawer's
    // right edge. An inner width of 200 and an origin of 30 give 170, and an origin beyond the
    // inner width gives a negative result.
    if (width_ != 0)
        return width_;
    return inner_ ? MovedBack(inner_->GetWidth(), originX_) : 0;
}

int32_t NDrawer::GetHeight() {
    // Decided apart from the width, so one can be fixed while the other follows the inner drawer.
    if (height_ != 0)
        return height_;
    return inner_ ? MovedBack(inner_->GetHeight(), originY_) : 0;
}

NRect NDrawer::GetClipRect() {
    if (!inner_)
        return kEmptyRect;
    // The part of the inner clip rectangle that this view's coordinates can name: a clip that lies wholly
    // beyond their range is empty here, so that narrowing it never widens the inner one.
    const NRect clip = inner_->GetClipRect();
    // Kept in 64 bits until the range test below, which could not tell a saturated edge from a
    // real one.
    const int64_t left = int64_t{clip.left} - originX_;
    const int64_t top = int64_t{clip.top} - originY_;
    const int64_t right = int64_t{clip.right} - originX_;
    const int64_t bottom = int64_t{clip.bottom} - originY_;
    // Only a clip wholly out of range is rejected. Saturating it instead would leave a sliver at
    // the end of the range: an inner left edge of 2147483647 with origin -10 lies at 2147483657,
    // and both edges would become 2147483647, a column that counts as visible. A clip partly in
    // range just has its outer edges limited.
    if (left > kInt32Max || top > kInt32Max || right < kInt32Min || bottom < kInt32Min)
        return kEmptyRect;
    return NRect{Saturated(left), Saturated(top), Saturated(right), Saturated(bottom)};
}

// Replaces the inner clip rather than intersecting with it; a caller that wants to narrow must
// intersect with `GetClipRect` first and set the old rectangle again afterwards.
void NDrawer::SetClipRect(const NRect& clip) {
    if (inner_)
        inner_->SetClipRect(NRect{Moved(clip.left, originX_), Moved(clip.top, originY_),
                                  Moved(clip.right, originX_), Moved(clip.bottom, originY_)});
}

// Style questions.

NBitmap* NDrawer::GetStdIconElement(int32_t index) {
    // Null without an inner drawer, as for the bitmaps and fonts below, so callers have to test
    // the result.
    return inner_ ? inner_->GetStdIconElement(index) : nullptr;
}

NBitmap* NDrawer::GetStdBitmapElement(int32_t index) {
    return inner_ ? inner_->GetStdBitmapElement(index) : nullptr;
}

NFont* NDrawer::GetStdFont(int32_t index) {
    return inner_ ? inner_->GetStdFont(index) : nullptr;
}

NColor NDrawer::GetStyleColor(int32_t index) {
    // The default colour has alpha 0, unlike the opaque black that `GetPixel` falls back to.
    return inner_ ? inner_->GetStyleColor(index) : NColor{};
}

int32_t NDrawer::GetStyleMetric(int32_t index) {
    return inner_ ? inner_->GetStyleMetric(index) : 0;
}

int32_t NDrawer::GetStateAlpha() {
    return inner_ ? inner_->GetStateAlpha() : 0;
}

int32_t NDrawer::ScaleX(int32_t length) {
    // Without an inner drawer every length scales to 0, not to itself.
    return inner_ ? inner_->ScaleX(length) : 0;
}

int32_t NDrawer::ScaleY(int32_t length) {
    return inner_ ? inner_->ScaleY(length) : 0;
}

uint8_t NDrawer::GetDrawState() {
    return inner_ ? inner_->GetDrawState() : 0;
}

void NDrawer::SetDrawState(uint8_t state) {
    if (inner_)
        inner_->SetDrawState(state);
}

// Blits.

void NDrawer::PatBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* pattern,
                     int32_t patternLeft, int32_t patternTop, int32_t patternRight, int32_t patternBottom,
                     uint8_t alpha, NColorOp op) {
    if (!pattern || pattern->IsEmpty())
        return;
    // Cut to the pattern before tiling, so the repeat distance is that of the part that exists:
    // columns 8 to 31 of a pattern 16 pixels wide become 8 to 15 and repeat every 8 pixels.
    const NRect tile = NRectIntersection(NRect{patternLeft, patternTop, patternRight, patternBottom},
                                         NRect{0, 0, pattern->Width() - 1, pattern->Height() - 1});
    if (tile.right < tile.left || tile.bottom < tile.top)
        return;
    // The area and the clip rectangle are both in view coordinates, and so are the tiles handed
    // back; `BitBlt` adds the origin. Passing moved coordinates here would shift the tiles twice.
    NForEachTile(NRect{left, top, right, bottom}, GetClipRect(), NRectWidth64(tile), NRectHeight64(tile),
                 [&](const NRect& at) {
                     BitBlt(at.left, at.top, at.right, at.bottom, pattern, tile.left, tile.top, alpha, op);
                 });
}

void NDrawer::BitBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                     int32_t sourceX, int32_t sourceY, uint8_t alpha, NColorOp op) {
    // Only the target moves. The source position counts in the bitmap's own pixels, which the
    // origin does not touch.
    if (inner_)
        inner_->BitBlt(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                       Moved(bottom, originY_), source, sourceX, sourceY, alpha, op);
}

void NDrawer::MaskBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const NAlphaMask* mask,
                      int32_t maskX, int32_t maskY, NColor color, NColorOp op) {
    if (inner_)
        inner_->MaskBlt(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                        Moved(bottom, originY_), mask, maskX, maskY, color, op);
}

void NDrawer::StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                         int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                         uint8_t alpha, NColorOp op) {
    // Opposite edges move by the same offset, so the target keeps its size, and with it the scale,
    // as long as neither edge is stopped at the end of the range.
    if (inner_)
        inner_->StretchBlt(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                           Moved(bottom, originY_), source, sourceLeft, sourceTop, sourceRight, sourceBottom,
                           alpha, op);
}

void NDrawer::StretchBltH(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                          uint8_t alpha, NColorOp op) {
    // Edges are inclusive, so equal ones still name one column or row. A reversed rectangle would
    // give the tiling below a height of zero or less.
    if (!source || source->IsEmpty() || sourceRight < sourceLeft || sourceBottom < sourceTop)
        return;
    // Bands of the source rectangle's height, each one stretch across the full width; the last band takes
    // as many source rows as it has rows.
    const NRect area{left, top, right, bottom};
    // For source rows 0 to 9 and a target 25 rows high, the bands have 10, 10 and 5 rows; the last
    // reads source rows 0 to 4, so rows are repeated and never scaled vertically.
    NForEachTile(area, GetClipRect(), NRectWidth64(area), int64_t{sourceBottom} - sourceTop + 1,
                 [&](const NRect& band) {
                     StretchBlt(band.left, band.top, band.right, band.bottom, source, sourceLeft, sourceTop,
                                sourceRight, Offset(sourceTop, band.top, band.bottom), alpha, op);
                 });
}

void NDrawer::StretchBltV(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                          uint8_t alpha, NColorOp op) {
    if (!source || source->IsEmpty() || sourceRight < sourceLeft || sourceBottom < sourceTop)
        return;
    const NRect area{left, top, right, bottom};
    // The same with the axes exchanged: bands as wide as the source and as high as the whole area,
    // so columns repeat while rows are stretched.
    NForEachTile(area, GetClipRect(), int64_t{sourceRight} - sourceLeft + 1, NRectHeight64(area),
                 [&](const NRect& band) {
                     // With source columns 3 to 6, a full band from 8 to 11 gives 3 + 3 = 6, the
                     // source's own right edge; only a shorter band reads fewer columns.
                     StretchBlt(band.left, band.top, band.right, band.bottom, source, sourceLeft, sourceTop,
                                Offset(sourceLeft, band.left, band.right), sourceBottom, alpha, op);
                 });
}

void NDrawer::DrawBitmapFitted(int32_t left, int32_t top, int32_t right, int32_t bottom, NBitmap* bitmap,
                               int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight,
                               int32_t sourceBottom, uint32_t flags, uint8_t alpha, NColorOp op) {
    if (!bitmap)
        return;
    // Spans (right - left), as the placement arithmetic counts them.
    const int64_t sourceWidth = int64_t{sourceRight} - sourceLeft;
    // A span is one less than the number of pixels: 0 to 31 holds 32 pixels and has span 31.
    // Adding a span to a left or top edge therefore gives the inclusive opposite edge directly.
    const int64_t sourceHeight = int64_t{sourceBottom} - sourceTop;
    const int64_t width = int64_t{right} - left;
    const int64_t height = int64_t{bottom} - top;
    // This also drops rectangles a single pixel wide or high, whose span is 0, and keeps the
    // divisions below from dividing by zero.
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return;

    int64_t w = sourceWidth;
    int64_t h = sourceHeight;
    // The height limits when height / sourceHeight < width / sourceWidth, compared here without
    // division. Source spans 200 x 100 in 100 x 40 give 8000 < 10000, so h is 40 and w is 40 x 200
    // / 100 = 80. In 100 x 80 it is 16000 against 10000, so w is 100 and h is 50.
    if (sourceWidth > width || sourceHeight > height) {
        // Scaled down to the side that limits it, never up; each quotient is at most the other span.
        if (ProductLess(height, sourceWidth, width, sourceHeight)) {
            h = height;
            w = NRaster::NMulDivTowardZero(height, sourceWidth, sourceHeight);
        } else {
            w = width;
            // A very flat source may truncate to 0, which still draws one row because the bottom
            // edge is inclusive.
            h = NRaster::NMulDivTowardZero(width, sourceHeight, sourceWidth);
        }
    }

    // Centred unless a flag says otherwise; an odd remainder leaves the extra pixel on the right.
    // Spans 100 and 79 leave 21, so x is left + 10.
    int64_t x = left + (width - w) / 2;
    // Full width wins over left, and left over right. It replaces only w, so the proportions are
    // given up, and it can enlarge a bitmap that the step above left at its own size.
    if (flags & kFitFullWidth) {
        x = left;
        w = width;
    } else if (flags & kFitLeft) {
        x = left;
    } else if (flags & kFitRight) {
        x = right - w;
    }
    // Vertical placement follows the same precedence, independently of the horizontal one.
    int64_t y = top + (height - h) / 2;
    if (flags & kFitFullHeight) {
        y = top;
        h = height;
    } else if (flags & kFitTop) {
        y = top;
    } else if (flags & kFitBottom) {
        y = bottom - h;
    }

    // Inside the rectangle, so within the 32-bit range.
    const auto l = static_cast<int32_t>(x);
    const auto t = static_cast<int32_t>(y);
    const auto r = static_cast<int32_t>(x + w);
    const auto b = static_cast<int32_t>(y + h);
    // At the original size a plain copy does; the source's right and bottom edges then follow from
    // the target's size. Both branches take view coordinates.
    if (w == sourceWidth && h == sourceHeight)
        BitBlt(l, t, r, b, bitmap, sourceLeft, sourceTop, alpha, op);
    else
        StretchBlt(l, t, r, b, bitmap, sourceLeft, sourceTop, sourceRight, sourceBottom, alpha, op);
}

// Text.

void NDrawer::AlignedTextOut(NFont* font, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             const NString& text, uint32_t flags, NColor color, NColorOp) {
    // The operation passed by the caller is ignored: text is always handed on as Alphablend.
    if (inner_)
        inner_->AlignedTextOut(font, Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                               Moved(bottom, originY_), text, flags, color, NColorOp::Alphablend);
}

// Pens and lines.

void NDrawer::MoveTo(int32_t x, int32_t y) {
    // The point goes to the inner drawer, already moved, so a later `LineTo` on this view must not
    // add the origin to the start again.
    if (inner_)
        inner_->MoveTo(Moved(x, originX_), Moved(y, originY_));
}

void NDrawer::LineTo(int32_t x, int32_t y, NColor color, NColorOp op) {
    if (inner_)
        inner_->LineTo(Moved(x, originX_), Moved(y, originY_), color, op);
}

void NDrawer::MoveToF(double x, double y) {
    // No saturation is needed: a 32-bit origin converts to double exactly, and the sum cannot
    // wrap.
    if (inner_)
        inner_->MoveToF(x + originX_, y + originY_);
}

void NDrawer::LineToF(double x, double y, NColor color, NColorOp op) {
    if (inner_)
        inner_->LineToF(x + originX_, y + originY_, color, op);
}

// Shapes.

void NDrawer::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color, NColorOp op) {
    if (inner_)
        inner_->Rectangle(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                          Moved(bottom, originY_), color, op);
}

void NDrawer::FillRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color,
                            NColorOp op) {
    if (inner_)
        inner_->FillRectangle(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                              Moved(bottom, originY_), color, op);
}

void NDrawer::FillColumns(int32_t left, std::span<const int32_t> tops, std::span<const int32_t> bottoms,
                          NColor color, NColorOp op) {
    // If the spans differ in length, the surplus entries of the longer one are ignored.
    const size_t count = std::min(tops.size(), bottoms.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t x = Saturated(int64_t{left} + static_cast<int64_t>(i));
        // A top below its bottom marks a column with nothing to fill, while equal values fill one
        // pixel. Tops and bottoms stay in view coordinates, as `FillRectangle` moves them.
        if (tops[i] <= bottoms[i])
            FillRectangle(x, tops[i], x, bottoms[i], color, op);
    }
}

void NDrawer::FillRectangleGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, NColor color1,
                                    NColor color2, NGradientDirection direction, NColorOp op) {
    if (inner_)
        inner_->FillRectangleGradient(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                                      Moved(bottom, originY_), color1, color2, direction, op);
}

void NDrawer::RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                             NColor color, NColorOp op) {
    // The radius is a length, not a position, so it is passed on unmoved; the circles below treat
    // theirs the same way.
    if (inner_)
        inner_->RoundRectangle(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                               Moved(bottom, originY_), radius, color, op);
}

void NDrawer::FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius,
                                 NColor color, NColorOp op) {
    if (inner_)
        inner_->FillRoundRectangle(Moved(left, originX_), Moved(top, originY_), Moved(right, originX_),
                                   Moved(bottom, originY_), radius, color, op);
}

void NDrawer::Circle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) {
    if (inner_)
        inner_->Circle(Moved(x, originX_), Moved(y, originY_), radius, color, op);
}

void NDrawer::FillCircle(int32_t x, int32_t y, int32_t radius, NColor color, NColorOp op) {
    if (inner_)
        inner_->FillCircle(Moved(x, originX_), Moved(y, originY_), radius, color, op);
}

namespace {

// Copies because the caller's points are read-only. Each point is limited separately, so one far
// out does not disturb the others.
std::vector<NPoint> MovedPoints(std::span<const NPoint> points, int32_t dx, int32_t dy) {
    std::vector<NPoint> moved;
    moved.reserve(points.size());
    for (const NPoint& point : points)
        moved.push_back(NPoint{Moved(point.x, dx), Moved(point.y, dy)});
    return moved;
}

} // namespace

void NDrawer::PolyLine(std::span<const NPoint> points, NColor color, NColorOp op) {
    if (!inner_)
        return;
    // A view without an offset hands the caller's points straight on and saves the allocation.
    // Otherwise the moved copy is a temporary that lives only until the inner call returns.
    if (originX_ == 0 && originY_ == 0)
        inner_->PolyLine(points, color, op);
    else
        inner_->PolyLine(MovedPoints(points, originX_, originY_), color, op);
}

void NDrawer::FillPolygon(std::span<const NPoint> points, NColor color, NColorOp op) {
    if (!inner_)
        return;
    if (originX_ == 0 && originY_ == 0)
        inner_->FillPolygon(points, color, op);
    else
        inner_->FillPolygon(MovedPoints(points, originX_, originY_), color, op);
}

// Pixels.

NColor NDrawer::GetPixel(int32_t x, int32_t y) {
    // The initialisers run blue, green, red, alpha, so this is opaque black.
    if (!inner_)
        return NColor{0, 0, 0, 255};
    return inner_->GetPixel(Moved(x, originX_), Moved(y, originY_));
}

void NDrawer::SetPixel(int32_t x, int32_t y, NColor color) {
    if (inner_)
        inner_->SetPixel(Moved(x, originX_), Moved(y, originY_), color);
}

void NDrawer::CopyPixelsTo(int32_t left, int32_t top, NBitmap& target) {
    // The inner drawer does the whole copy; only the corner read from is moved, as the target is
    // always filled from its own pixel 0, 0.
    if (inner_) {
        inner_->CopyPixelsTo(Moved(left, originX_), Moved(top, originY_), target);
        return;
    }
    if (!target.HasPixels())
        return;
    // Far out, where every pixel reads as none, the coordinates stop at the integer's end.
    const auto at = [](int32_t origin, int32_t offset) {
        // Only the upper end needs a limit, because the offsets start at 0 and never take the sum
        // below the origin.
        return static_cast<int32_t>(
            std::min<int64_t>(int64_t{origin} + offset, std::numeric_limits<int32_t>::max()));
    };
    for (int32_t y = 0; y < target.Height(); ++y)
        for (int32_t x = 0; x < target.Width(); ++x)
            target.PixelAt(x, y) = GetPixel(at(left, x), at(top, y));
}

// The software gradient.

void NDrawer::FillRectangleGradientSlices(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                          NColor color1, NColor color2, NGradientDirection direction,
                                          NColorOp op) {
    // Fills one-pixel columns or rows of constant colour, each through `FillRectangle`, which adds
    // the origin.
    if (right < left || bottom < top)
        return;
    const bool horizontal = direction == NGradientDirection::Horizontal;
    const int64_t first = horizontal ? left : top;
    const int64_t last = horizontal ? right : bottom;
    // At least 1, so that a rectangle one pixel long does not divide by zero; its single slice has
    // weight 0 and is mixed from `color1` alone.
    const int64_t steps = std::max<int64_t>(1, last - first);
    const NRect clip = GetClipRect();
    // The clip shortens the loop but not the gradient. An empty clip of 0 to -1 gives `from` at
    // least 0 and `to` at most -1, so nothing is drawn.
    const int64_t from = std::max<int64_t>(first, horizontal ? clip.left : clip.top);
    const int64_t to = std::min<int64_t>(last, horizontal ? clip.right : clip.bottom);
    // A 64-bit counter, as a 32-bit one would overflow when the last slice lies at the largest
    // integer.
    for (int64_t slice = from; slice <= to; ++slice) {
        // Measured from the rectangle's own edge, not from `from`, so that colours stay in place
        // when only a part is redrawn. From 0 to 100, slice 50 has weight 12750 / 100 = 127, and
        // the last slice has 255.
        const auto weight = static_cast<int>(255 * (slice - first) / steps);
        const NColor color = MixColors(color1, color2, weight);
        const auto at = static_cast<int32_t>(slice);
        if (horizontal)
            FillRectangle(at, top, at, bottom, color, op);
        else
            FillRectangle(left, at, right, at, color, op);
    }
}
