#pragma once

#include "foundation/containers/NList.h"

#include <cstdint>
#include <type_traits>

/// A two-dimensional table of cells: a number of columns, a number of rows, and one array of cells per row.
///
/// Cells are plain records (their object words refer to objects the table does not own). Resizing keeps
/// the cells that stay inside the new size and gives new cells zero; destroying the table frees the rows.
template <class Cell> class NCellTable {
    static_assert(std::is_trivially_copyable_v<Cell> && std::is_default_constructible_v<Cell>, "plain cells");

public:
    NCellTable() noexcept = default;

    int32_t GetColumnCount() const noexcept { return columns_; }
    int32_t GetRowCount() const noexcept { return rows_.GetCount(); }

    /// The cell at column `column` of row `row`; both below their counts.
    Cell& At(int32_t column, int32_t row) noexcept { return rows_[row][column]; }
    const Cell& At(int32_t column, int32_t row) const noexcept { return rows_[row][column]; }

    /// Sets the size; negative sizes count as 0. Throws "Out of memory." and then keeps the old size and
    /// cells.
    void Resize(int32_t columns, int32_t rows) {
        columns = columns < 0 ? 0 : columns;
        rows = rows < 0 ? 0 : rows;
        NList<NList<Cell>> resized;
        resized.Resize(rows);
        for (int32_t row = 0; row < rows; ++row) {
            NList<Cell>& cells = resized[row];
            if (row < rows_.GetCount())
                cells = rows_[row];
            cells.Resize(columns);
        }
        rows_ = std::move(resized);
        columns_ = columns;
    }

private:
    int32_t columns_ = 0;
    NList<NList<Cell>> rows_;
};
