#pragma once

// The pixel walk that the scaled copies share, once their two axes are clipped.

#include "graphics/NBitmap.h"
#include "graphics/NPixelBlend.h"
#include "graphics/raster/NSampleBilinear.h"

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

/// Every pixel (x, y) of the clipped axes, rows top to bottom: the bilinear sample of `source` at
/// (columns.At(x), rows.At(y)) blended in with `NPixelBlendSource<Op>` at `opacity`. Each axis is an
/// `NStretchSpan` or an `NRepeatSpan` inside the target's clip rectangle and the source, which is therefore
/// not empty.
template <NColorOp Op, class Columns, class Rows>
void Draw(NBitmap& target, const NBitmap& source, const Columns& columns, const Rows& rows, uint8_t opacity) {
    const Source from(target, source);
    const NPixelBlendSource<Op> step{opacity};
    for (int32_t y = rows.first; y <= rows.last; ++y) {
        const float sy = rows.At(y);
        NColor* row = target.Row(y);
        for (int32_t x = columns.first; x <= columns.last; ++x)
            step.Apply(row[x], SampleBilinear(from.Get(), columns.At(x), sy));
    }
}

} // namespace NRaster::StretchBltRows
