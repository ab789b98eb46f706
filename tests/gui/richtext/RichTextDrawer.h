#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/NFont.h"
#include "gui/styles/NStyleTypes.h"

#include <array>
#include <cstdint>
#include <memory>

/// A drawer over a bitmap that answers the style questions with fixed numbers, so that rich text can be
/// measured and its pixels predicted by hand.
///
/// Fonts are cell fonts: every printable character a box outline one pixel smaller than its cell in both
/// directions, drawn from the cell's top-left pixel; the space is empty. The small font and the control
/// font (-1) are `kNormal`; "large1" to "large4" are `kLarge`; the other standard fonts are `kNormal` too.
/// Standard icons are `kIconSize` squares and standard bitmaps `kBitmapSize` squares, each filled with
/// `ImageColor` of its number. Metrics are `Metric(n)`; lengths are scaled by `SetScale`.
class RichTextDrawer : public NDrawerToNBitmap {
public:
    struct CellMetrics {
        int32_t width;
        int32_t height;
        int32_t ascent;
    };
    static constexpr CellMetrics kNormal{6, 8, 7};
    static constexpr CellMetrics kLarge{12, 16, 14};
    static constexpr int32_t kIconSize = 16;
    static constexpr int32_t kBitmapSize = 24;
    static constexpr NColor kBackground = NColorFromValue(0xFFFFFFFF);

    static NColor StdColor(NStdColor color) noexcept;
    /// Colours within 3 steps in every channel: blending at full opacity may lose one or two steps.
    static bool Near(NColor a, NColor b) noexcept;
    static int32_t Metric(NStdMetric metric) noexcept { return 20 + static_cast<int32_t>(metric); }
    /// Icons are numbered from 0, standard bitmaps after them from `kStdIconCount`.
    static NColor ImageColor(int32_t index) noexcept;

    /// A drawer over a new white bitmap of that size.
    RichTextDrawer(int32_t width, int32_t height);
    ~RichTextDrawer() override;

    NBitmap& GetBitmap() noexcept { return bitmap_; }
    void Clear() noexcept { bitmap_.Fill(kBackground); }
    /// Lengths in pixels are multiplied by `percent` / 100.
    void SetScale(int32_t percent) noexcept { scale_ = percent; }

    NBitmap* GetStdIconElement(int32_t index) override;
    NBitmap* GetStdBitmapElement(int32_t index) override;
    NFont* GetStdFont(int32_t index) override;
    NColor GetStyleColor(int32_t index) override;
    int32_t GetStyleMetric(int32_t index) override;
    int32_t GetStateAlpha() override { return 255; }
    int32_t ScaleX(int32_t length) override { return length * scale_ / 100; }
    int32_t ScaleY(int32_t length) override { return length * scale_ / 100; }

    // Reading the picture back.

    NColor PixelAt(int32_t x, int32_t y) const;
    /// Whether the pixel differs from the background.
    bool IsInked(int32_t x, int32_t y) const { return PixelAt(x, y) != kBackground; }
    /// The leftmost and rightmost inked columns within the rows top..bottom, or -1 when none is.
    int32_t FirstInkedColumn(int32_t top, int32_t bottom) const;
    int32_t LastInkedColumn(int32_t top, int32_t bottom) const;
    /// The topmost and bottommost inked rows within the columns left..right, or -1 when none is.
    int32_t FirstInkedRow(int32_t left, int32_t right) const;
    int32_t LastInkedRow(int32_t left, int32_t right) const;

private:
    NBitmap bitmap_;
    NFont normal_;
    NFont large_;
    std::array<std::unique_ptr<NBitmap>, kStdIconCount> icons_;
    std::array<std::unique_ptr<NBitmap>, 5> bitmaps_;
    int32_t scale_ = 100;
};
