#pragma once

#include "gui/layout/NLayout.h"

#include <array>
#include <cstdint>

/// Rows and columns. Controls are added cell by cell, left to right and row by row, from an insertion
/// cursor, and may span columns and rows. Column widths come from the controls, widened for spanning
/// controls, and share the free width by weight, no growing control getting less than its minimal width
/// where the width holds them all; rows take their controls' heights and, with vertical fill, share the
/// free height by weight. The grid takes a band at the top of its rectangle and returns the rectangle
/// below its last row.
class NLayoutGrid : public NLayout {
public:
    /// A row holds this many cells; column counts are kept within 1 to it.
    static constexpr int32_t kMaxColumns = 32;

    /// `columns` is kept within 1 to `kMaxColumns`; `rows` empty rows are made.
    NLayoutGrid(int32_t columns, int32_t rows = 0);
    ~NLayoutGrid() override;

    /// The base attributes, then "columns", "rows", "verticalfill" and "columnspancount".
    void LoadFromXml(const NXMLItem& element) override;
    /// "hspan" (the cells it covers are skipped) and "vspan".
    void LoadControlPlacement(NControl& control, const NXMLItem& element) override;
    /// Clears the control's cell; an emptied row is removed and the cursor kept within the rows.
    void Extract(NControl& control) override;
    /// The next cell at the cursor, appending a row when the cursor stands past the last.
    void AddControl(NControl& control) override;
    NRect Arrange(NControl& owner, const NRect& rectangle) override;
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override;
    uint8_t GetPlasticDirections() override;

    /// Puts a control into a cell (extracting the one there) with spans 1.
    void SetCell(int32_t column, int32_t row, NControl& control);
    NControl* GetCell(int32_t column, int32_t row) const;
    /// Appends an empty row and puts the cursor at its start.
    void AppendRow();
    /// Advances the cursor by one cell; the column after the skipped one, before any wrap.
    int32_t SkipCell();
    /// Skips `count` cells (nothing for 0 or less).
    void Append(int32_t count);
    /// The column the next added control goes to.
    int32_t GetCursorColumn() const noexcept { return cursorColumn_; }
    /// Appends or removes rows at the end; the cursor stays within the rows.
    void SetRowCount(int32_t rows);
    /// Extracts the controls of dropped columns; the count is kept within 1 to `kMaxColumns`.
    void SetColumnCount(int32_t columns);
    int32_t GetColumnCount() const noexcept { return columns_; }
    int32_t GetRowCount() const noexcept;
    /// The period of column groups that share their widths; 0 for none.
    void SetColumnSpanCount(int32_t count) noexcept { columnSpanCount_ = count; }
    /// Rows share the free height by their weights.
    void SetVerticalFill(bool fill) noexcept { verticalFill_ = fill; }

private:
    struct Row {
        std::array<NControl*, kMaxColumns> cells{};
        /// Computed by every arrangement and measurement.
        int32_t height = 0;
        int32_t weight = 0;
        bool allPlastic = false;
    };

    /// A control's spans as far as they lie inside the grid, from column `column` and row `row`.
    int32_t ColumnSpanAt(const NControl& control, int32_t column) const noexcept;
    int32_t RowSpanAt(const NControl& control, int32_t row) const noexcept;
    /// Columns `column` to `column` + `span` - 1 with the spacing between them.
    int32_t GetSpannedWidth(const int32_t* widths, int32_t column, int32_t span, int32_t sp) const noexcept;
    /// The height a control counts for in its row while the grid is measured with `computer`.
    int32_t RowHeightOf(const NControl& control, const SizeComputer& computer) const;
    /// Raises each column's floor to the minimal width of every visible growing control that it holds
    /// alone, so that the free width is not shared out below what such a control needs.
    void CollectMinimalWidths(int32_t* floors) const;
    /// The heights of the rows that hold only plastic controls, from the column widths.
    void ComputePlasticRowHeights(const int32_t* widths, int32_t sp);

    int32_t columns_;
    int32_t cursorRow_ = 0;
    int32_t cursorColumn_ = 0;
    int32_t columnSpanCount_ = 0;
    bool verticalFill_ = false;
    NList<Row> rows_;
};
