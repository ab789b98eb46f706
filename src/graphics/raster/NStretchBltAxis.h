#pragma once

// The clipping and stepping of one axis of the scaled copies, apart from any bitmap: a scaled axis maps the
// destination positions d1..d2 corner to corner onto the source coordinates s1..s2 (single precision); a
// repeated axis walks the source rows or columns s1..s2 again and again from d1 on. Both keep every
// destination position inside the clip range and every source position inside the source, for any input.

#include <cstdint>

namespace NRaster {

/// A scaled axis once clipped: destination positions `first`..`last` (inside the clip range), where position
/// d samples the source at `At(d)`.
struct NStretchSpan {
    int32_t first = 0;
    int32_t last = -1;
    /// Source coordinate of `first`, at least 0.
    float start = 0;
    /// Source pixels per destination pixel, at least 0.
    float step = 0;
    /// The source's last pixel, which no position passes.
    float limit = 0;

    /// single(start + (d - first) × step), computed in double from the start and the index (never by adding
    /// up steps), at most `limit`; d in first..last.
    float At(int32_t d) const noexcept {
        const double index = static_cast<double>(d) - static_cast<double>(first);
        const auto position =
            static_cast<float>(static_cast<double>(start) + index * static_cast<double>(step));
        return position < limit ? position : limit;
    }
};

/// Clips the scaled axis d1..d2 <- s1..s2 to the inclusive clip range clipLow..clipHigh and to a source of
/// `sourceSize` pixels; false when nothing is drawn: a reversed range (d1 > d2 or s2 < s1), a coordinate that
/// is not finite, a step beyond single precision, or nothing left once clipped.
///
/// The step is single((s2 - s1) / (d2 - d1)) (0 for one destination pixel), its inverse single(1 / step) (0
/// for a step of 0). In this order: a start left of the clip range moves to it and the source start with it
/// by the step; a negative source start moves the destination start right by trunc(-s1 / step) and becomes
/// 0; an end past the clip range moves back to it and the source end with it; a source end past the
/// source's last pixel cuts the destination end at the last position that does not pass that pixel, and the
/// step stays, so the image is cut rather than squeezed. Each end is only ever lowered, and a source start
/// past the source's last pixel leaves nothing: no position handed to the sampler lies beyond the source.
bool NClipStretchAxis(int32_t d1, int32_t d2, float s1, float s2, int32_t clipLow, int32_t clipHigh,
                      int32_t sourceSize, NStretchSpan& span) noexcept;

/// A repeated axis once clipped: destination positions `first`..`last` (inside the clip range) take the
/// source rows (or columns) `sourceFirst`..`sourceFirst + period - 1` in turn, the first of them at the
/// unclipped destination start, so that clipping never shifts the pattern.
struct NRepeatSpan {
    int32_t first = 0;
    int32_t last = -1;
    int32_t sourceFirst = 0;
    /// At least 1.
    int32_t period = 1;
    /// (first - unclipped start) mod period: where in the pattern `first` falls.
    int32_t phase = 0;

    /// The source row (column) of destination position d in first..last, as the sampler takes it. The sum
    /// stays below 2^32.
    float At(int32_t d) const noexcept {
        const uint32_t index = static_cast<uint32_t>(phase) + static_cast<uint32_t>(d - first);
        return static_cast<float>(sourceFirst + static_cast<int32_t>(index % static_cast<uint32_t>(period)));
    }
};

/// Clips the repeated axis d1..d2 <- rows (or columns) s1..s2 inclusive to the clip range and to a source of
/// `sourceSize` rows: the destination to the clip range without moving the anchor d1, the source range to
/// 0..sourceSize - 1. False when nothing is drawn: a reversed range, or nothing left of either range.
bool NClipRepeatAxis(int32_t d1, int32_t d2, int32_t s1, int32_t s2, int32_t clipLow, int32_t clipHigh,
                     int32_t sourceSize, NRepeatSpan& span) noexcept;

} // namespace NRaster
