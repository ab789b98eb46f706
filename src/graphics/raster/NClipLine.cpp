#include "graphics/raster/NClipLine.h"

#include "foundation/NNumericConstants.h"
#include "graphics/raster/NMulDiv.h"

#include <cmath>
#include <utility>

namespace {

enum OutCode : unsigned { kLeftOf = 1, kRightOf = 2, kAbove = 4, kBelow = 8 };

template <class Number> struct Box { Number left, top, right, bottom; };

template <class Number> struct Segment { Number ax, ay, bx, by; };

template <class Number> unsigned OutCodeOf(Number x, Number y, const Box<Number>& clip) {
    return (x < clip.left ? kLeftOf : 0u) | (x > clip.right ? kRightOf : 0u) | (y < clip.top ? kAbove : 0u) |
           (y > clip.bottom ? kBelow : 0u);
}

/// p × q / r: truncated toward zero in integers, exact in floating point.
int64_t Scaled(int64_t p, int64_t q, int64_t r) {
    return NRaster::NMulDivTowardZero(p, q, r);
}
template <class Float> Float Scaled(Float p, Float q, Float r) {
    return p * q / r;
}

/// Clips a segment whose ends are ordered (ax <= bx) to a non-empty box. Every quotient below has a divisor
/// that the outcodes keep from 0 and a magnitude no larger than its first factor, and every moved end lands
/// on the box between the two old ends.
template <class Number> bool ClipOrderedSegment(const Box<Number>& clip, Segment<Number>& s) {
    unsigned codeA = OutCodeOf(s.ax, s.ay, clip);
    unsigned codeB = OutCodeOf(s.bx, s.by, clip);
    if ((codeA & codeB) != 0)
        return false;
    unsigned either = codeA | codeB;
    // Only the left end can lie left of the box, only the right one right of it.
    if ((either & kLeftOf) != 0) {
        s.ay = s.ay + Scaled(s.by - s.ay, clip.left - s.ax, s.bx - s.ax);
        s.ax = clip.left;
    }
    if ((either & kRightOf) != 0) {
        s.by = s.by - Scaled(s.by - s.ay, s.bx - clip.right, s.bx - s.ax);
        s.bx = clip.right;
    }

    codeA = OutCodeOf(s.ax, s.ay, clip);
    codeB = OutCodeOf(s.bx, s.by, clip);
    if ((codeA & codeB) != 0)
        return false;
    either = codeA | codeB;
    if ((either & kAbove) != 0) {
        if (s.ay < clip.top) {
            s.ax = s.ax + Scaled(clip.top - s.ay, s.bx - s.ax, s.by - s.ay);
            s.ay = clip.top;
        } else {
            s.bx = s.bx + Scaled(clip.top - s.by, s.bx - s.ax, s.by - s.ay);
            s.by = clip.top;
        }
    }
    if ((either & kBelow) != 0) {
        if (s.ay > clip.bottom) {
            s.ax = s.ax - Scaled(s.bx - s.ax, s.ay - clip.bottom, s.by - s.ay);
            s.ay = clip.bottom;
        } else {
            s.bx = s.bx - Scaled(s.bx - s.ax, s.by - clip.bottom, s.by - s.ay);
            s.by = clip.bottom;
        }
    }
    return true;
}

template <class Number, class Point, class Rect> bool ClipInPrecision(const Rect& clip, Point& a, Point& b) {
    const Box<Number> box{Number(clip.left), Number(clip.top), Number(clip.right), Number(clip.bottom)};
    Segment<Number> s{Number(a.x), Number(a.y), Number(b.x), Number(b.y)};
    if (s.bx < s.ax) {
        std::swap(s.ax, s.bx);
        std::swap(s.ay, s.by);
    }
    if (!ClipOrderedSegment(box, s))
        return false;
    using Coordinate = decltype(a.x);
    a = Point{static_cast<Coordinate>(s.ax), static_cast<Coordinate>(s.ay)};
    b = Point{static_cast<Coordinate>(s.bx), static_cast<Coordinate>(s.by)};
    return true;
}

/// Below this magnitude every difference of two coordinates and every product of two differences is finite
/// in a double.
constexpr double kDoubleSafeMagnitude = 1e150;

} // namespace

bool NClipLineInt(const NRect& clip, NPoint& a, NPoint& b) noexcept {
    if (clip.right < clip.left || clip.bottom < clip.top)
        return false;
    // 64 bits hold every difference of two 32-bit coordinates; the products go through NMulDivTowardZero.
    return ClipInPrecision<int64_t>(clip, a, b);
}

bool NClipLineDouble(const NPreciseRect& clip, NPrecisePoint& a, NPrecisePoint& b) noexcept {
    const double values[] = {clip.left, clip.top, clip.right, clip.bottom, a.x, a.y, b.x, b.y};
    bool moderate = true;
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
        moderate = moderate && std::fabs(value) <= kDoubleSafeMagnitude;
    }
    if (clip.left + kNegligible >= clip.right || clip.top + kNegligible >= clip.bottom)
        return false;
    // The same steps in a wider exponent range keep huge but finite ends from overflowing to infinity.
    return moderate ? ClipInPrecision<double>(clip, a, b) : ClipInPrecision<long double>(clip, a, b);
}

namespace NRaster {

bool ClipLineDouble(const NBitmap& bitmap, NPrecisePoint& a, NPrecisePoint& b) noexcept {
    const NRect& clip = bitmap.ClipRect();
    return NClipLineDouble(
        NPreciseRect{double(clip.left), double(clip.top), double(clip.right), double(clip.bottom)}, a, b);
}

} // namespace NRaster
