#pragma once

#include "gui/richtext/NSTMLItem.h"

#include <cstdint>
#include <memory>
#include <vector>

/// A cell of a table row: a container of paragraphs, objects and further rows, inside its padding and
/// border rings, with its own fill and vertical alignment.
class NSTMLTableCell final : public NSTMLContainer {
public:
    enum class VAlign : int32_t { Top = 0, Center = 1, Bottom = 2 };

    NSTMLTableCell() = default;
    NSTMLTableCell(const NSTMLTableCell& other) = default;

    std::unique_ptr<NSTMLItem> Clone() const override;
    int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) override;
    int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width, int32_t& naturalWidth) override;
    /// The content's minimum or the cell's own pixel or metric width, whichever is larger.
    int32_t MeasureMinimalWidth(const NSTMLContext& context) override;
    int32_t MeasureMinimalHeight(const NSTMLContext& context) override;
    /// Rings and fill, then the content aligned down the cell by the height of its last layout.
    void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    /// Padding plus border, on every side; pixels.
    int32_t GetMargin() const noexcept { return int32_t{padding} + border; }

    /// The width the row gave the cell for its last measure or paint, margins included.
    int32_t widthInUse = 0;
    /// A percentage of what the fixed cells leave (0: an equal share of what the other percentages
    /// leave, fixed at the first layout), pixels or a metric.
    NSTMLSize width{NSTMLSize::Mode::Percent, 0, 0};
    int16_t padding = 2;
    uint8_t borderAlpha = 255;
    int16_t border = 0;
    VAlign valign = VAlign::Top;
    /// The cell takes its content's natural width.
    bool autosize = false;
    /// For an autosized cell, the width (pixels or a metric, margins excluded) at which its content
    /// wraps; not set: the content's width unwrapped.
    NSTMLSize maxWidth;
};

/// A row of cells side by side, which shares its width among them: fixed and natural widths first, then
/// percentages of the rest. Rows do not align their columns with each other.
class NSTMLTableRow final : public NSTMLItem {
public:
    NSTMLTableRow() = default;
    NSTMLTableRow(const NSTMLTableRow& other);
    NSTMLTableRow& operator=(const NSTMLTableRow&) = delete;
    ~NSTMLTableRow() override;

    std::unique_ptr<NSTMLItem> Clone() const override;
    /// The tallest cell plus the margins, raised to the row's requested height (a percentage of
    /// `height`, or pixels or a metric up to `height`).
    int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) override;
    /// A row of fixed height reports that height; otherwise what its cells need.
    int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width, int32_t& naturalWidth) override;
    int32_t MeasureMinimalWidth(const NSTMLContext& context) override;
    int32_t MeasureMinimalHeight(const NSTMLContext& context) override;
    /// Border rings, then each cell in the width it was given.
    void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;
    bool CanWrap() const override;

    NSTMLTableCell& AddCell(std::unique_ptr<NSTMLTableCell> cell);
    int32_t GetCellCount() const noexcept { return static_cast<int32_t>(cells_.size()); }
    NSTMLTableCell& GetCell(int32_t index) const noexcept { return *cells_[static_cast<size_t>(index)]; }
    NSTMLTableCell* GetLastCell() const noexcept { return cells_.empty() ? nullptr : cells_.back().get(); }

    /// Padding plus border, on every side; pixels.
    int32_t GetMargin() const noexcept { return int32_t{padding} + border; }

    NSTMLSize height;
    int16_t padding = 0;
    uint8_t borderAlpha = 255;
    int16_t border = 0;
    /// Pixels between neighbouring cells.
    int16_t cellSpacing = 0;

private:
    /// Gives every cell its width in use out of `available` pixels; returns the total of the fixed and
    /// natural widths.
    int64_t ShareWidths(const NSTMLContext& context, int64_t available);
    /// Spacing between the cells and the margins on both sides.
    int64_t GetFrameWidth() const noexcept;
    /// Whether the requested height fixes the row's height whatever its cells need.
    bool HasFixedHeight() const noexcept { return height.IsSet() && height.mode != NSTMLSize::Mode::Percent; }
    /// The cell is sized by a set percentage.
    static bool HasPercentShare(const NSTMLTableCell& cell) noexcept;

    std::vector<std::unique_ptr<NSTMLTableCell>> cells_;
};
