#pragma once

// The pixel walk that the scaled copies share, once their two axes are clipped.

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"
#include "graphics/NPixelBlendRows.h"
#include "graphics/raster/NSampleBilinear.h"
#include "graphics/raster/NStretchBltAxis.h"

#include <cstdint>

namespace NRaster::StretchBltRows {

/// The image that a scaled copy into `target` samples: `source` itself, or, allocated here, a copy of it when
/// it is the target, so that no sample reads a pixel that the same copy has written. Throws
/// `std::bad_alloc` when that copy cannot be made.
class Source {
public:
    Source(const NBitmap& target, const NBitmap& source) : bitmap_(&source) {
        if (&source == &target) {
            copy_.CopyFrom(source);
            bitmap_ = &copy_;
        }
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    const NBitmap& Get() const noexcept { return *bitmap_; }

private:
    NBitmap copy_;
    const NBitmap* bitmap_;
};

/// The first and last pixel along an axis of `size` pixels that the samples of a span read: the cells of its
/// smallest and largest position (a stretched span's positions rise; a repeated span's lie in its period).
struct ReadRange {
    int32_t first;
    int32_t last;
};

inline ReadRange CellsRead(float lowest, float highest, int32_t size) noexcept {
    const int32_t last = SampleBilinearDetail::CellStart(highest, size) + 1;
    return {SampleBilinearDetail::CellStart(lowest, size), last < size ? last : size - 1};
}

inline ReadRange CellsRead(const NStretchSpan& span, int32_t size) noexcept {
    return CellsRead(span.At(span.first), span.At(span.last), size);
}

inline ReadRange CellsRead(const NRepeatSpan& span, int32_t size) noexcept {
    return CellsRead(static_cast<float>(span.sourceFirst),
                     static_cast<float>(span.sourceFirst + span.period - 1), size);
}

/// Which source rows are of one colour across the columns that the samples read, so that a destination row
/// whose samples read only such rows is one colour too: the mix of two equal pixels does not depend on its
/// weight, and a source one pixel high is sampled only at row 0. Frames drawn flat or with a vertical
/// gradient are mostly such rows. Looks at no more than `budget` pixels and no more than `kMaxRows` rows,
/// and beyond them holds for no row.
class OneColourRows {
public:
    static constexpr int32_t kMaxRows = 256;

    template <class Columns, class Rows>
    OneColourRows(const NBitmap& source, const Columns& columns, const Rows& rows, int64_t budget) noexcept
        : height_(source.Height()) {
        if (source.IsEmpty() || (!source.IsIndexed() && !source.HasPixels()))
            return;
        const ReadRange across = CellsRead(columns, source.Width());
        down_ = CellsRead(rows, height_);
        const int32_t count = down_.last - down_.first + 1;
        if (count > kMaxRows || int64_t{across.last - across.first + 1} * count > budget)
            return;
        for (int32_t y = down_.first; y <= down_.last; ++y) {
            const NColor first = source.ColorAt(across.first, y);
            bool same = true;
            for (int32_t x = across.first + 1; x <= across.last && same; ++x) {
                const NColor pixel = source.ColorAt(x, y);
                same = pixel.blue == first.blue && pixel.green == first.green && pixel.red == first.red &&
                       pixel.alpha == first.alpha;
            }
            oneColour_[static_cast<size_t>(y - down_.first)] = same;
        }
        checked_ = true;
    }

    /// Whether the samples at source row position `y` (one of the span's) read only rows of one colour.
    bool Holds(float y) const noexcept {
        if (!checked_)
            return false;
        const int32_t upper = SampleBilinearDetail::CellStart(y, height_);
        const int32_t lower = height_ > 1 ? upper + 1 : upper;
        return oneColour_[static_cast<size_t>(upper - down_.first)] &&
               oneColour_[static_cast<size_t>(lower - down_.first)];
    }

private:
    int32_t height_;
    ReadRange down_{0, -1};
    bool checked_ = false;
    bool oneColour_[kMaxRows] = {};
};

/// Every pixel (x, y) of the clipped axes, rows top to bottom: the bilinear sample of `source` at
/// (columns.At(x), rows.At(y)) blended in with `NPixelBlendSource<Op>` at `opacity`. Each axis is an
/// `NStretchSpan` or an `NRepeatSpan` inside the target's clip rectangle and the source, which is therefore
/// not empty.
///
/// A row whose samples read only source rows of one colour (`OneColourRows`) is sampled once and filled:
/// the same pixels, without a sample for each.
template <NColorOp Op, class Columns, class Rows>
void Draw(NBitmap& target, const NBitmap& source, const Columns& columns, const Rows& rows, uint8_t opacity) {
    const Source from(target, source);
    const NBitmap& image = from.Get();
    const NPixelBlendSource<Op> step{opacity};
    const int32_t count = columns.last - columns.first + 1;
    const OneColourRows oneColour(image, columns, rows, int64_t{count} * (rows.last - rows.first + 1));
    for (int32_t y = rows.first; y <= rows.last; ++y) {
        const float sy = rows.At(y);
        NColor* row = target.Row(y);
        if (oneColour.Holds(sy)) {
            const NColor colour = SampleBilinear(image, columns.At(columns.first), sy);
            if (opacity == 255) {
                NPixelBlendRows::Fill<Op>(row + columns.first, count, NPixelBlendColor<Op>{colour});
            } else {
                for (int32_t x = columns.first; x <= columns.last; ++x)
                    step.Apply(row[x], colour);
            }
            continue;
        }
        for (int32_t x = columns.first; x <= columns.last; ++x)
            step.Apply(row[x], SampleBilinear(image, columns.At(x), sy));
    }
}

} // namespace NRaster::StretchBltRows
