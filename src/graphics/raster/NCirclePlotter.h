#pragma once

#include "foundation/NRect.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NColorOp.h"
#include "graphics/NPixelBlend.h"
#include "graphics/NPixelBlendRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace NRaster::Detail {

/// Writes the pixels of the round shapes (circles and rounded rectangles, outlines and fills) through the
/// colour step of one operation, never outside the target's clip rectangle.
///
/// Positions are 64-bit, so that shape arithmetic on any 32-bit coordinate or radius (a centre near
/// INT_MAX plus a radius, say) stays exact and has no overflow; whatever falls outside the clip rectangle is
/// skipped.
template <NColorOp Op> class NCirclePlotter {
public:
    /// `IsEmpty()` when the target has nothing to draw into: an empty or indexed image.
    NCirclePlotter(NBitmap& target, NColor color) noexcept
        : pixels_(target.Pixels()), width_(target.Width()), step_{color} {
        if (pixels_ != nullptr) {
            const NRect& clip = target.ClipRect();
            left_ = clip.left;
            top_ = clip.top;
            right_ = clip.right;
            bottom_ = clip.bottom;
        }
    }

    bool IsEmpty() const noexcept { return right_ < left_ || bottom_ < top_; }

    /// The clip rectangle, inclusive (empty when `IsEmpty()`).
    int64_t Left() const noexcept { return left_; }
    int64_t Top() const noexcept { return top_; }
    int64_t Right() const noexcept { return right_; }
    int64_t Bottom() const noexcept { return bottom_; }

    bool ContainsRow(int64_t y) const noexcept { return top_ <= y && y <= bottom_; }

    /// False when the rectangle left..right by top..bottom (inclusive) lies wholly outside the clip
    /// rectangle, so that nothing within it can show.
    bool Meets(int64_t left, int64_t top, int64_t right, int64_t bottom) const noexcept {
        return left <= right_ && left_ <= right && top <= bottom_ && top_ <= bottom;
    }

    /// Applies the step to pixel (x, y) with `coverage` when the pixel lies inside the clip rectangle.
    void Plot(int64_t x, int64_t y, uint8_t coverage) const noexcept {
        if (left_ <= x && x <= right_ && top_ <= y && y <= bottom_) {
            Apply(x, y, coverage);
        }
    }

    /// Pixels `first` to `last` (inclusive) of row `y` at full coverage, cut to the clip rectangle first.
    void Solid(int64_t y, int64_t first, int64_t last) const noexcept {
        if (!ContainsRow(y)) {
            return;
        }
        const int64_t from = std::max(first, left_);
        const int64_t to = std::min(last, right_);
        if (from <= to) {
            NPixelBlendRows::Fill(PixelAt(from, y), static_cast<int32_t>(to - from + 1), step_);
        }
    }

    /// Pixels `first` to `last` of row `y`, each with `coverageAt(x)`, cut to the clip rectangle first.
    template <class CoverageAt>
    void WeighedRun(int64_t y, int64_t first, int64_t last, CoverageAt coverageAt) const noexcept {
        if (!ContainsRow(y)) {
            return;
        }
        const int64_t from = std::max(first, left_);
        const int64_t to = std::min(last, right_);
        for (int64_t x = from; x <= to; ++x) {
            Apply(x, y, coverageAt(x));
        }
    }

private:
    /// (x, y) lies inside the clip rectangle, hence inside the image.
    NColor* PixelAt(int64_t x, int64_t y) const noexcept {
        return pixels_ + static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    void Apply(int64_t x, int64_t y, uint8_t coverage) const noexcept {
        step_.Apply(*PixelAt(x, y), coverage);
    }

    NColor* pixels_;
    int64_t width_;
    NPixelBlendColor<Op> step_;
    // Empty unless the image has pixels.
    int64_t left_ = 0;
    int64_t top_ = 0;
    int64_t right_ = -1;
    int64_t bottom_ = -1;
};

} // namespace NRaster::Detail
