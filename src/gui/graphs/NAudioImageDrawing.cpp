/*
 * Turns a range of samples into a waveform picture, written straight into a bitmap's pixels.
 * NDrawAudioImage limits the range, builds one AmplitudeScale shared by the channels and picks, by
 * how many samples fall on a pixel, between joined lines and one span per pixel. Both ways send
 * their values through that scale. Softening runs last, over the channels drawn together.
 */
#include "gui/graphs/NAudioImageGraph.h"

#include "audiofiles/NAudioSample.h"
#include "graphics/raster/NLine.h"
#include "graphics/raster/NModulateLines.h"
#include "vectorkit/dispatch/vkOperations.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// Alpha of every waveform pixel.
constexpr uint8_t kTraceAlpha = 240;
/// The softening every picture gets.
constexpr float kSoftening = 0.2f;
/// Below these magnitudes the decibel modes draw 0: -90 dB and -120 dB.
constexpr double kFloor90 = 3.16227766e-05;
constexpr double kFloor120 = 1e-06;

/// The transfer function of a mode and the pixel offset of a value across the picture: hi gives 0, lo
/// gives the full extent.
class AmplitudeScale {
public:
    // With lo -1, hi 1 and across 100 the scale is 50: 1 lands on pixel 0, 0 on 50 and -1 on 100,
    // one past the last pixel.
    AmplitudeScale(NAudioImageMode mode, float lo, float hi, int32_t across) noexcept
        : mode_(mode), hi_(hi), scale_(static_cast<double>(across) / (static_cast<double>(hi) - lo)) {}

    double Transfer(double v) const noexcept {
        switch (mode_) {
        case NAudioImageMode::Magnitude:
            return std::abs(v);
        case NAudioImageMode::Power:
            return v * v;
        // The floor keeps log10 away from 0 and meets the curve, as -90 dB gives 1 - 90 / 90 = 0.
        // A value of 0.1 is -20 dB and gives about 0.78.
        case NAudioImageMode::Decibels90:
            return std::abs(v) < kFloor90 ? 0.0 : 1.0 + 20.0 * std::log10(std::abs(v)) / 90.0;
        case NAudioImageMode::Decibels120:
            return std::abs(v) < kFloor120 ? 0.0 : 1.0 + 20.0 * std::log10(std::abs(v)) / 120.0;
        case NAudioImageMode::Wave:
            break;
        }
        return v;
    }

    /// Truncated toward zero and saturated, so that a narrow window gives positions the raster routines
    /// clip; none for a window of no extent.
    std::optional<int32_t> Level(double v) const noexcept {
        return NGraphPixel((hi_ - Transfer(v)) * scale_);
    }

    bool IsMagnitude() const noexcept { return mode_ != NAudioImageMode::Wave; }

private:
    NAudioImageMode mode_;
    double hi_;
    double scale_;
};

/// Where one channel's trace goes: the time axis along the columns (horizontal) or up the rows (vertical).
struct TraceGeometry {
    bool vertical;
    int32_t width;
    int32_t height;

    int32_t Along() const noexcept { return vertical ? height : width; }
    int32_t Across() const noexcept { return vertical ? width : height; }
};

NColor ChannelColor(int32_t channel, int32_t channelCount, NColor colorA, NColor colorB) noexcept {
    if (channelCount == 1)
        return NColor{0, 0, 0, kTraceAlpha};
    return channel % 2 == 0 ? colorB : colorA;
}

/// No more samples than pixels along: the samples joined by lines, the pen starting at the middle of the
/// first edge; the last sample lies one pixel past the far edge.
void DrawLines(NBitmap& bitmap, const TraceGeometry& geometry, const AmplitudeScale& scale, const float* data,
               int64_t count, NColor color) {
    const int32_t w = geometry.width;
    const int32_t h = geometry.height;
    // A single sample would make the divisor last 0 below, so it becomes a straight line over the
    // whole time axis.
    if (count == 1) {
        const std::optional<int32_t> level = scale.Level(data[0]);
        if (!level)
            return;
        if (geometry.vertical)
            NRaster::LineCopyAlpha(bitmap, *level, 0, *level, h, color, kTraceAlpha);
        else
            NRaster::LineCopyAlpha(bitmap, 0, *level, w, *level, color, kTraceAlpha);
        return;
    }
    const int64_t last = count - 1;
    bitmap.SetCurrentPoint(geometry.vertical ? NPoint{w / 2, h - 1} : NPoint{0, h / 2});
    for (int64_t i = 0; i < count; ++i) {
        const std::optional<int32_t> level = scale.Level(data[i]);
        if (!level)
            continue;
        // Five samples over a width of 100 fall on columns 0, 25, 50, 75 and 100. Rows count
        // downwards, so the vertical case reverses the index to let time rise.
        const NPoint point = geometry.vertical ? NPoint{*level, static_cast<int32_t>((last - i) * h / last)}
                                               : NPoint{static_cast<int32_t>(i * w / last), *level};
        NRaster::LineToCopyAlpha(bitmap, point, color, kTraceAlpha);
    }
}

/// More samples than pixels along: each pixel column (row) shows the range of its slice as one span.
void DrawColumns(NBitmap& bitmap, const TraceGeometry& geometry, const AmplitudeScale& scale,
                 const float* data, int64_t count, NColor color) {
    const int32_t along = geometry.Along();
    // Level would put 0 one pixel further out for a window of 0..1, so the edge pixel is named
    // directly.
    const int32_t zeroEdge = geometry.Across() - 1;
    float prevMin = 0.0f;
    float prevMax = 0.0f;
    int64_t begin = 0;
    for (int32_t k = 0; k < along; ++k) {
        // Multiplying before dividing spreads the remainder: 1000 samples over 300 pixels end
        // their first slices at 3, 6 and 10, and the last slice ends exactly at count.
        const int64_t end = std::max((k + 1) * count / along, begin + 1);
        float low = 0.0f;
        float high = 0.0f;
        vkMinMax(data + begin, static_cast<int32_t>(end - begin), &low, &high);
        begin = end;
        // Written so that a NaN slice shows the whole range.
        low = std::max(-1.0f, low);
        // std::max and std::min return their first argument when a comparison with NaN fails, so
        // the limits have to stay first.
        high = std::min(1.0f, high);
        // Joins in sample values, before the mode is applied: after a span of -0.1..0.1, a slice
        // of 0.3..0.5 is widened to 0.1..0.5. The first slice is joined to 0.
        if (prevMax <= low)
            low = prevMax;
        if (prevMin >= high)
            high = prevMin;
        std::optional<int32_t> from;
        std::optional<int32_t> to;
        // A slice of -0.5..0.2 holds magnitudes from 0 to 0.5, while its two ends alone would give
        // only 0.2..0.5.
        if (scale.IsMagnitude() && low < 0.0f && high > 0.0f) {
            from = scale.Level(std::max(-low, high));
            to = zeroEdge;
        } else {
            from = scale.Level(high);
            to = scale.Level(low);
        }
        if (from && to) {
            if (geometry.vertical)
                NRaster::HLineModulateSetAlpha(bitmap, *from, geometry.height - 1 - k, *to, color,
                                               kTraceAlpha);
            else
                NRaster::VLineModulateSetAlpha(bitmap, k, *from, *to, color, kTraceAlpha);
        }
        prevMin = low;
        prevMax = high;
    }
}

} // namespace

NAudioImageMode NAudioImageModeFrom(int32_t mode) noexcept {
    // The upper bound names the last enumerator, so a mode added after it has to move this test
    // along.
    return mode >= 0 && mode <= static_cast<int32_t>(NAudioImageMode::Decibels120)
               ? static_cast<NAudioImageMode>(mode)
               : NAudioImageMode::Wave;
}

NAudioImageWindow NAudioImageValueWindow(NAudioImageMode mode, double viewStart, double viewEnd) noexcept {
    // A view of 0.25..0.75 gives the window -0.5..0.5 here and stays 0.25..0.75 in the other
    // modes.
    if (mode == NAudioImageMode::Wave)
        return {static_cast<float>(2.0 * viewStart - 1.0), static_cast<float>(2.0 * viewEnd - 1.0)};
    return {static_cast<float>(viewStart), static_cast<float>(viewEnd)};
}

void NDrawAudioImage(NBitmap& bitmap, const NAudioSample& sample, bool vertical, int32_t first, int32_t last,
                     float lo, float hi, NColor colorA, NColor colorB, NAudioImageMode mode) {
    const TraceGeometry geometry{vertical, bitmap.Width(), bitmap.Height()};
    const int32_t length = sample.GetLength();
    if (geometry.width < 1 || geometry.height < 1 || length <= 0 || !bitmap.HasPixels())
        return;
    first = std::clamp(first, 0, length - 1);
    last = std::clamp(last, 0, length - 1);
    // Both ends are included, so 10..19 is 10 samples. A reversed range gives 0 or less and skips
    // the loop.
    const int64_t count = static_cast<int64_t>(last) - first + 1;
    const int32_t channels = sample.GetChannelCount();
    const AmplitudeScale scale(mode, lo, hi, geometry.Across());
    for (int32_t c = 0; c < channels && count > 0; ++c) {
        const float* data = sample.GetChannelData(c);
        if (data == nullptr)
            continue;
        const NColor color = ChannelColor(c, channels, colorA, colorB);
        if (count <= geometry.Along())
            DrawLines(bitmap, geometry, scale, data + first, count, color);
        else
            DrawColumns(bitmap, geometry, scale, data + first, count, color);
    }
    NSoftenBitmap(bitmap, kSoftening);
}

void NSoftenBitmap(NBitmap& bitmap, float factor) noexcept {
    const int32_t w = bitmap.Width();
    const int32_t h = bitmap.Height();
    if (w < 3 || h < 3 || !bitmap.HasPixels())
        return;
    // std::clamp passes NaN through, and converting NaN to an integer is undefined, hence the
    // separate test.
    const float limited = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    const int c = static_cast<int>(limited * 255.0f);
    const int keep = 255 - c;
    for (int32_t y = 1; y < h - 1; ++y) {
        const uint8_t* above = reinterpret_cast<const uint8_t*>(bitmap.Row(y - 1));
        uint8_t* row = reinterpret_cast<uint8_t*>(bitmap.Row(y));
        const uint8_t* below = reinterpret_cast<const uint8_t*>(bitmap.Row(y + 1));
        for (int32_t i = 4; i < (w - 1) * 4; ++i) {
            // Bytes 4 apart belong to the same channel of neighbouring pixels. With c = 51, a 0
            // among four bytes of 255 gets avg 4 x 63 = 252 and becomes (252 x 51) >> 8 = 50.
            const int avg = (above[i] >> 2) + (below[i] >> 2) + (row[i - 4] >> 2) + (row[i + 4] >> 2);
            row[i] = static_cast<uint8_t>((row[i] * keep + avg * c) >> 8);
        }
    }
}
