/*
 * Arranges controls in rows and columns across the full width of the rectangle and returns what
 * remains below them. Controls enter at a cursor that runs along each row and appends a row when
 * it passes the last one. `Arrange` and `ComputeSize` both settle row heights first, then column
 * widths, and last the heights of rows whose height follows from their width. The height, weight
 * and `allPlastic` flag in each row are working values that both methods set anew, so neither may
 * rely on what the other left there.
 */
#include "gui/layout/NLayoutGrid.h"

#include "foundation/containers/NListStorage.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutAttributes.h"
#include "gui/layout/NLayoutWeights.h"

#include <algorithm>

namespace {

// Keeps the column count within the fixed arrays of `Columns`, which are indexed without further
// checks. A count of 0 or less becomes 1.
int32_t ClampColumns(int32_t columns) noexcept {
    return std::clamp(columns, int32_t{1}, NLayoutGrid::kMaxColumns);
}

/// Working widths and weights of the columns during one arrangement or measurement.
struct Columns {
    // For a weighted column this is a lower bound until `ShareFreeWidth` sets the final width; for
    // a column of weight 0 it is the width itself.
    std::array<int32_t, NLayoutGrid::kMaxColumns> width{};
    std::array<int32_t, NLayoutGrid::kMaxColumns> weight{};
    /// The minimal width of the growing controls a column holds alone.
    std::array<int32_t, NLayoutGrid::kMaxColumns> floor{};
};

/// Widens the columns a control of `span` columns from `first` covers until they hold `need`: the
/// weighted columns of the span share what is missing by weight; without one, it is spread evenly, the
/// first column taking the rest of the division.
void WidenForSpan(Columns& columns, int32_t first, int32_t span, int32_t need) {
    int32_t sum = 0;
    for (int32_t k = first; k < first + span; ++k) {
        sum += columns.width[k];
        if (columns.weight[k] == 0)
            continue;
        if (sum < need) {
            int32_t unweighted = 0;
            int32_t weights = 0;
            for (int32_t m = first; m < first + span; ++m) {
                if (columns.weight[m] == 0)
                    unweighted += columns.width[m];
                else
                    weights += columns.weight[m];
            }
            // Fixed columns keep their width and the weighted ones cover the rest. For a need of
            // 100 over a fixed column of 40 and two empty ones of weights 1 and 2, 60 is shared as
            // 20 and 40.
            const int32_t weightedNeed = need - unweighted;
            for (int32_t m = first; m < first + span; ++m) {
                if (columns.weight[m] != 0)
                    columns.width[m] =
                        std::max(columns.width[m], NShare(weightedNeed, columns.weight[m], weights));
            }
        }
        return;
    }
    if (sum >= need)
        return;
    // With 10 pixels missing over 3 columns, the second and third get 3 each and the first gets 4,
    // so the sum is met exactly.
    const int32_t missing = need - sum;
    const int32_t each = missing / span;
    for (int32_t k = first + 1; k < first + span; ++k)
        columns.width[k] += each;
    columns.width[first] += missing - (span - 1) * each;
}

/// Columns of a group (every `period`-th) that mix weighted and fixed columns all become fixed, as wide
/// as the widest of the group.
void ShareGroupWidths(Columns& columns, int32_t count, int32_t period) {
    // With a period of at least the column count every group would hold a single column, and there
    // would be nothing to share.
    if (period <= 0 || period >= count)
        return;
    for (int32_t start = 0; start < period; ++start) {
        bool weighted = false;
        bool fixed = false;
        int32_t widest = 0;
        for (int32_t k = start; k < count; k += period) {
            (columns.weight[k] > 0 ? weighted : fixed) = true;
            widest = std::max(widest, columns.width[k]);
        }
        if (!weighted || !fixed)
            continue;
        for (int32_t k = start; k < count; k += period) {
            if (columns.weight[k] > 0) {
                columns.weight[k] = 0;
                columns.width[k] = widest;
            }
        }
    }
}

/// Shares `free` pixels among the weighted columns by weight, no column below its width. Where the free
/// width holds every weighted column's floor as well, no column gets less than its floor either: a column
/// whose share falls short keeps its floor and the others share what is left, until every share holds.
/// Where it does not, the columns take their shares one after the other, as narrow as the room leaves them.
void ShareFreeWidth(Columns& columns, int32_t count, int32_t free) {
    // Starts from the widths, so that a fixed control in a weighted column still sets a minimum
    // where the column has no larger floor.
    std::array<int32_t, NLayoutGrid::kMaxColumns> least = columns.width;
    int64_t floors = 0;
    int32_t weights = 0;
    for (int32_t j = 0; j < count; ++j) {
        if (columns.weight[j] <= 0)
            continue;
        least[j] = std::max(least[j], columns.floor[j]);
        floors += least[j];
        weights += columns.weight[j];
    }
    std::array<bool, NLayoutGrid::kMaxColumns> held{};
    if (floors <= free) {
        // Holding one column shrinks the share of the others, so the test repeats until a pass
        // holds none. With 100 free, equal weights and minimums of 70 and 10, the first column's
        // share of 50 is too small: it keeps 70 and the second gets 30. Each repeated pass holds
        // at least one more column, so the loop ends.
        for (bool changed = true; changed && weights > 0;) {
            changed = false;
            for (int32_t j = 0; j < count; ++j) {
                if (columns.weight[j] <= 0 || held[j] || NShare(free, columns.weight[j], weights) >= least[j])
                    continue;
                held[j] = true;
                columns.width[j] = least[j];
                free -= least[j];
                weights -= columns.weight[j];
                changed = true;
            }
        }
    }
    // Width and weight are taken off after each column, so the last one is offered exactly what is
    // left and rounding loses no pixel.
    for (int32_t j = 0; j < count; ++j) {
        if (columns.weight[j] <= 0 || held[j])
            continue;
        const int32_t width = std::max(NShare(free, columns.weight[j], weights), columns.width[j]);
        columns.width[j] = width;
        free -= width;
        weights -= columns.weight[j];
    }
}

} // namespace

NLayoutGrid::NLayoutGrid(int32_t columns, int32_t rows) : columns_(ClampColumns(columns)) {
    // Needs `columns_` to be set already, which the initializer list does.
    SetRowCount(rows);
}

NLayoutGrid::~NLayoutGrid() = default;

void NLayoutGrid::LoadFromXml(const NXMLItem& element) {
    NLayout::LoadFromXml(element);
    // One variable serves three attributes. This works because an absent attribute returns false
    // and its leftover value is then not used.
    int32_t value = 0;
    if (NReadLayoutAttribute(element, "columns", value))
        SetColumnCount(value);
    if (NReadLayoutAttribute(element, "rows", value))
        SetRowCount(value);
    if (NReadLayoutAttribute(element, "verticalfill", value))
        verticalFill_ = value != 0;
    NReadLayoutAttribute(element, "columnspancount", columnSpanCount_);
}

void NLayoutGrid::LoadControlPlacement(NControl& control, const NXMLItem& element) {
    int16_t span = control.GetColumnSpan();
    if (NReadLayoutAttribute(element, "hspan", span)) {
        control.SetSpans(span, control.GetRowSpan());
        // Adding the control moved the cursor just behind it, so skipping `span - 1` cells keeps
        // the next control out of the covered ones. In a grid of 4 columns, a control in column 0
        // with a span of 3 leaves the cursor at column 3. The placement must therefore be read
        // right after the control is added.
        if (span > 1)
            Append(span - 1);
    }
    // Only records the span. No cells are skipped in the rows below, so the cursor will still
    // visit them.
    if (NReadLayoutAttribute(element, "vspan", span))
        control.SetSpans(control.GetColumnSpan(), span);
}

void NLayoutGrid::Extract(NControl& control) {
    // Throws for a control the grid does not hold, before a cell or the cursor is touched.
    NLayout::Extract(control);
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        Row& row = rows_[i];
        const auto cells = row.cells.begin();
        const auto found = std::find(cells, cells + columns_, &control);
        if (found == cells + columns_)
            continue;
        *found = nullptr;
        if (std::all_of(cells, cells + columns_, [](const NControl* c) { return c == nullptr; })) {
            // `row` and `cells` no longer refer to this row after the removal and must not be used
            // below.
            rows_.RemoveAt(i);
            // The rows below moved up; a cursor in them follows, one at the removed row stays on the
            // row that took its place.
            if (cursorRow_ > i)
                --cursorRow_;
            if (cursorRow_ >= rows_.GetCount()) {
                cursorRow_ = rows_.GetCount();
                cursorColumn_ = 0;
            }
        }
        return;
    }
}

// Fills the grid row by row. Between calls the cursor column stays below `columns_`, while the
// cursor row may equal the row count, which means that the next control starts a new row. A
// control already standing at the cursor is replaced by `SetCell`.
void NLayoutGrid::AddControl(NControl& control) {
    if (cursorRow_ >= rows_.GetCount())
        AppendRow();
    SetCell(cursorColumn_, cursorRow_, control);
    if (++cursorColumn_ >= columns_) {
        ++cursorRow_;
        cursorColumn_ = 0;
    }
}

void NLayoutGrid::SetCell(int32_t column, int32_t row, NControl& control) {
    // Checked before anything changes, so a failing call leaves the former control in place.
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_.GetCount())
        NThrowIndexOutOfRange();
    NControl*& cell = rows_[row].cells[static_cast<size_t>(column)];
    // The former control leaves the layout but not the row, which the new one fills at once.
    if (NControl* former = cell) {
        cell = nullptr;
        NLayout::Extract(*former);
    }
    Insert(control);
    cell = &control;
    // Spans of an earlier place do not carry over; a caller that wants other spans sets them after
    // this call.
    control.SetSpans(1, 1);
}

// Null stands both for an empty cell and for a position outside the grid, where `SetCell` throws
// instead.
NControl* NLayoutGrid::GetCell(int32_t column, int32_t row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_.GetCount())
        return nullptr;
    return rows_[row].cells[static_cast<size_t>(column)];
}

// Moves the cursor to the start of the new row, even when cells before it are still free.
// `SetRowCount` adds rows without moving the cursor.
void NLayoutGrid::AppendRow() {
    rows_.Add(Row{});
    cursorRow_ = rows_.GetCount() - 1;
    cursorColumn_ = 0;
}

int32_t NLayoutGrid::SkipCell() {
    if (cursorRow_ >= rows_.GetCount())
        AppendRow();
    // The result is taken before the wrap: in a grid of 3 columns, skipping from column 2 returns
    // 3 while the cursor goes to column 0 of the next row.
    const int32_t column = ++cursorColumn_;
    if (cursorColumn_ >= columns_) {
        ++cursorRow_;
        cursorColumn_ = 0;
    }
    return column;
}

void NLayoutGrid::Append(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        SkipCell();
}

void NLayoutGrid::SetRowCount(int32_t rows) {
    // A negative count, which a description can contain, is taken as 0.
    rows = std::max(0, rows);
    while (rows_.GetCount() < rows)
        rows_.Add(Row{});
    if (rows_.GetCount() > rows)
        rows_.Truncate(rows);
    if (cursorRow_ >= rows) {
        cursorRow_ = rows;
        cursorColumn_ = 0;
    }
}

void NLayoutGrid::SetColumnCount(int32_t columns) {
    columns = ClampColumns(columns);
    // Does nothing when the grid gets wider. When it narrows, the controls beyond the new edge
    // must leave the layout, because the other loops stop at `columns_` and would no longer reach
    // them. The base `Extract` keeps rows that become empty, so the row index stays valid.
    for (int32_t i = 0; i < rows_.GetCount() && columns < columns_; ++i) {
        for (int32_t j = columns; j < columns_; ++j) {
            NControl*& cell = rows_[i].cells[static_cast<size_t>(j)];
            if (NControl* dropped = cell) {
                cell = nullptr;
                NLayout::Extract(*dropped);
            }
        }
    }
    columns_ = columns;
    // A cursor beyond the new edge moves to the start of the next row, as if its row were full.
    if (cursorColumn_ >= columns_) {
        cursorColumn_ = 0;
        if (cursorRow_ < rows_.GetCount())
            ++cursorRow_;
    }
}

int32_t NLayoutGrid::GetRowCount() const noexcept {
    return rows_.GetCount();
}

uint8_t NLayoutGrid::GetPlasticDirections() {
    uint8_t directions = 0;
    for (const Row& row : rows_) {
        for (int32_t j = 0; j < columns_; ++j) {
            NControl* control = row.cells[static_cast<size_t>(j)];
            if (!control || !control->GetState().visible)
                continue;
            const uint8_t own = control->GetPlasticDirections();
            // A control counts only if it has a weight in the direction and can grow in it. Height
            // counts only with vertical fill, as rows otherwise take no share of free height.
            if (control->GetLayoutRatioX() > 0 && (own & kPlasticWidth))
                directions |= kPlasticWidth;
            if (verticalFill_ && control->GetLayoutRatioY() > 0 && (own & kPlasticHeight))
                directions |= kPlasticHeight;
        }
    }
    return directions;
}

// Cuts a span at the last column: a span of 3 in column 2 of 4 counts as 2. `RowSpanAt` does the
// same at the last row, so loops over a span stay inside the grid.
int32_t NLayoutGrid::ColumnSpanAt(const NControl& control, int32_t column) const noexcept {
    return std::min<int32_t>(control.GetColumnSpan(), columns_ - column);
}

int32_t NLayoutGrid::RowSpanAt(const NControl& control, int32_t row) const noexcept {
    return std::min<int32_t>(control.GetRowSpan(), rows_.GetCount() - row);
}

int32_t NLayoutGrid::GetSpannedWidth(const int32_t* widths, int32_t column, int32_t span,
                                     int32_t sp) const noexcept {
    // The spacing between covered columns belongs to the control: widths of 30 and 40 with a
    // spacing of 5 give 75.
    int32_t width = (span - 1) * sp;
    for (int32_t k = column; k < column + span; ++k)
        width += widths[k];
    return width;
}

int32_t NLayoutGrid::RowHeightOf(const NControl& control, const SizeComputer& computer) const {
    const int32_t counted = computer.GetHeight(control);
    const NControlState& state = control.GetState();
    if (verticalFill_ || state.plastic || state.collapsed)
        return counted;
    // Without vertical fill no row gives up height: a row is placed as high as its controls are, so each
    // counts as fixed in height, whatever its weight.
    return std::max(counted, control.GetHeight() + 2 * control.GetLayoutBorderY());
}

// Column widths must be known before this runs. In a row with other controls, a plastic one
// derives its width from the row height; in a row marked `allPlastic` nothing else sets the
// height, so here it follows from the width.
void NLayoutGrid::ComputePlasticRowHeights(const int32_t* widths, int32_t sp) {
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        Row& row = rows_[i];
        if (!row.allPlastic)
            continue;
        row.height = 0;
        for (int32_t j = 0; j < columns_; ++j) {
            NControl* control = row.cells[static_cast<size_t>(j)];
            if (!control || !control->GetState().visible || !control->GetState().plastic ||
                RowSpanAt(*control, i) > 1)
                continue;
            // The width is given; the height follows from it.
            const int32_t width = GetSpannedWidth(widths, j, std::max(1, ColumnSpanAt(*control, j)), sp);
            row.height = std::max(row.height, control->GetPlasticExtent(NExtent::Width, width));
        }
    }
}

// Takes the largest minimal width in each column, for `ShareFreeWidth` to respect. Spanning
// controls are left out because no single column has to hold them. `floors` must have an entry for
// every column and start at 0.
void NLayoutGrid::CollectMinimalWidths(int32_t* floors) const {
    const MinimalSizeComputer computer;
    for (int32_t i = 0; i < rows_.GetCount(); ++i) {
        const Row& row = rows_[i];
        if (row.allPlastic)
            continue;
        for (int32_t j = 0; j < columns_; ++j) {
            const NControl* control = row.cells[static_cast<size_t>(j)];
            if (control == nullptr || NWeightX(*control) == 0 || !control->GetState().visible ||
                control->GetState().plastic || ColumnSpanAt(*control, j) > 1)
                continue;
            floors[j] = std::max(floors[j], computer.GetWidth(*control));
        }
    }
}

NRect NLayoutGrid::Arrange(NControl&, const NRect& rectangle) {
    const int32_t sp = GetSpacing();
    const int32_t rowCount = rows_.GetCount();

    for (int32_t i = 0; i < rowCount; ++i) {
        Row& row = rows_[i];
        // True until a visible control that is not plastic and covers one row is found. An empty
        // row thus stays marked, with a height of 0, and takes no room.
        row.allPlastic = true;
        row.height = 0;
        row.weight = 0;
        for (int32_t j = 0; j < columns_; ++j) {
            const NControl* control = row.cells[static_cast<size_t>(j)];
            if (!control || !control->GetState().visible || RowSpanAt(*control, i) > 1)
                continue;
            row.height =
                std::max(row.height, control->GetEffectiveSize().height + 2 * control->GetLayoutBorderY());
            row.weight = std::max(row.weight, NWeightY(*control));
            if (!control->GetState().plastic)
                row.allPlastic = false;
        }
    }

    if (verticalFill_) {
        // Rows without weight keep their height and the others share the rest. With 100 pixels, a
        // spacing of 4, a fixed row of 20 and two rows of equal weight, 72 remain and each gets
        // 36.
        int32_t free = rectangle.bottom - rectangle.top + 1;
        int32_t weights = 0;
        int32_t counted = 0;
        for (const Row& row : rows_) {
            weights += row.weight;
            if (row.weight > 0) {
                ++counted;
            } else if (row.height >= 1) {
                ++counted;
                free -= row.height;
            }
        }
        free -= (counted - 1) * sp;
        // Height and weight are reduced as rows are served, so the last weighted row takes up the
        // rounding.
        for (Row& row : rows_) {
            if (row.weight == 0)
                continue;
            row.height = NShare(free, row.weight, weights);
            weights -= row.weight;
            free -= row.height;
        }
    }

    Columns columns;
    for (int32_t j = 0; j < columns_; ++j) {
        int32_t fixed = 0;
        int32_t weight = 0;
        bool crossed = false;
        for (int32_t i = 0; i < rowCount; ++i) {
            const Row& row = rows_[i];
            NControl* control = row.cells[static_cast<size_t>(j)];
            // A row marked `allPlastic` has no say in the column widths, since its own height is
            // derived from them later.
            if (row.allPlastic || !control)
                continue;
            if (ColumnSpanAt(*control, j) > 1)
                crossed = true;
            else if (control->GetState().plastic)
                fixed = std::max(fixed, control->GetPlasticExtent(NExtent::Height, row.height));
            else if (NWeightX(*control) == 0)
                fixed = std::max(fixed, control->GetEffectiveSize().width + 2 * control->GetLayoutBorderX());
            else
                weight = std::max(weight, NWeightX(*control));
        }
        if (fixed != 0 || weight != 0) {
            columns.width[j] = fixed;
            columns.weight[j] = weight;
        } else {
            // An empty column shares the free width after a filled one or under a spanning control.
            const bool shares = crossed || (j >= 1 && columns.width[j - 1] >= 1);
            // With fixed controls in column 0 of 3 only, column 1 gets the weight and takes the
            // free width. Its own width is still 0 at this point, so column 2 gets no weight and
            // stays at 0.
            columns.weight[j] = shares ? 100 : 0;
        }
    }
    CollectMinimalWidths(columns.floor.data());

    // Spanning controls come after the single ones because they widen only what those left too
    // narrow. A control with a horizontal weight asks for nothing here and accepts the width its
    // columns get.
    for (int32_t j = 0; j < columns_; ++j) {
        for (int32_t i = 0; i < rowCount; ++i) {
            NControl* control = rows_[i].cells[static_cast<size_t>(j)];
            if (!control || NWeightX(*control) != 0)
                continue;
            const int32_t span = ColumnSpanAt(*control, j);
            if (span <= 1)
                continue;
            const int32_t need = control->GetState().plastic
                                     ? control->GetPlasticExtent(NExtent::Height, rows_[i].height)
                                     : control->GetEffectiveSize().width + 2 * control->GetLayoutBorderX();
            WidenForSpan(columns, j, span, need);
        }
    }

    // Must come before the free width is computed, as it turns weighted columns into fixed ones.
    ShareGroupWidths(columns, columns_, columnSpanCount_);

    // Only fixed columns are taken off; the minimums of weighted ones are part of their shares. A
    // width of 200 with 3 columns, a spacing of 5 and one fixed column of 50 leaves 140.
    int32_t free = (rectangle.right - rectangle.left + 1) - (columns_ - 1) * sp;
    for (int32_t j = 0; j < columns_; ++j) {
        if (columns.weight[j] == 0)
            free -= columns.width[j];
    }
    ShareFreeWidth(columns, columns_, free);

    ComputePlasticRowHeights(columns.width.data(), sp);

    int32_t y = rectangle.top;
    for (int32_t i = 0; i < rowCount; ++i) {
        const Row& row = rows_[i];
        // A row without height is not placed and adds no spacing, so hidden rows leave no hole.
        if (row.height <= 0)
            continue;
        int32_t x = rectangle.left;
        for (int32_t j = 0; j < columns_; ++j) {
            if (NControl* control = row.cells[static_cast<size_t>(j)]) {
                const int32_t span = ColumnSpanAt(*control, j);
                const int32_t rowSpan = RowSpanAt(*control, i);
                // Row heights are final by now, so a control over several rows gets their sum plus
                // the spacing between them.
                int32_t height = (rowSpan - 1) * sp;
                for (int32_t k = i; k < i + rowSpan; ++k)
                    height += rows_[k].height;
                control->PlaceInRectangle(
                    {x, y, x + GetSpannedWidth(columns.width.data(), j, span, sp) - 1, y + height - 1});
            }
            // Advances past empty cells too, which keeps the columns aligned from row to row.
            x += columns.width[j] + sp;
        }
        y += row.height + sp;
    }
    // `y` already includes the spacing after the last placed row, so the next layout starts clear
    // of the grid. Without a placed row the rectangle comes back unchanged.
    return {rectangle.left, y, rectangle.right, rectangle.bottom};
}

void NLayoutGrid::ComputeSize(NControl&, NLayoutSizes& sizes, const SizeComputer& computer) {
    const int32_t sp = GetSpacing();
    const int32_t rowCount = rows_.GetCount();

    for (int32_t i = 0; i < rowCount; ++i) {
        Row& row = rows_[i];
        row.allPlastic = true;
        row.height = 0;
        for (int32_t j = 0; j < columns_; ++j) {
            const NControl* control = row.cells[static_cast<size_t>(j)];
            if (!control || !control->GetState().visible || RowSpanAt(*control, i) > 1)
                continue;
            row.height = std::max(row.height, RowHeightOf(*control, computer));
            if (!control->GetState().plastic)
                row.allPlastic = false;
        }
    }

    Columns columns;
    // Stays false when no visible control stands outside the rows marked `allPlastic`; the method
    // then returns with `sizes` untouched.
    bool counted = false;
    for (int32_t j = 0; j < columns_; ++j) {
        for (int32_t i = 0; i < rowCount; ++i) {
            const Row& row = rows_[i];
            NControl* control = row.cells[static_cast<size_t>(j)];
            if (row.allPlastic || !control || !control->GetState().visible)
                continue;
            counted = true;
            if (ColumnSpanAt(*control, j) > 1)
                continue;
            if (control->GetState().plastic) {
                columns.width[j] =
                    std::max(columns.width[j], control->GetPlasticExtent(NExtent::Height, row.height));
            } else {
                columns.width[j] = std::max(columns.width[j], computer.GetWidth(*control));
                columns.weight[j] = std::max(columns.weight[j], NWeightX(*control));
            }
        }
    }
    if (!counted)
        return;

    // Unlike in `Arrange`, visible spanning controls with a weight widen their columns as well,
    // because the measured width has to hold them.
    for (int32_t j = 0; j < columns_; ++j) {
        for (int32_t i = 0; i < rowCount; ++i) {
            const Row& row = rows_[i];
            NControl* control = row.cells[static_cast<size_t>(j)];
            if (row.allPlastic || !control || !control->GetState().visible)
                continue;
            const int32_t span = ColumnSpanAt(*control, j);
            if (span > 1)
                WidenForSpan(columns, j, span, computer.GetWidth(*control));
        }
    }

    // Weighted columns keep the proportions of their weights: the column that needs the most per weight
    // sets the scale.
    int32_t weights = 0;
    for (int32_t j = 0; j < columns_; ++j)
        weights += columns.weight[j];
    if (weights > 0) {
        // Weights of 1 and 3 with widths of 30 and 60 ask for totals of 120 and 80. The larger one
        // wins, and the columns become 30 and 90.
        int32_t scale = 0;
        for (int32_t j = 0; j < columns_; ++j) {
            if (columns.weight[j] > 0)
                scale = std::max(scale, NShare(columns.width[j], weights, columns.weight[j]));
        }
        for (int32_t j = 0; j < columns_; ++j) {
            if (columns.weight[j] > 0)
                columns.width[j] = NShare(columns.weight[j], scale, weights);
        }
    }

    ComputePlasticRowHeights(columns.width.data(), sp);
    ShareGroupWidths(columns, columns_, columnSpanCount_);

    int32_t width = (columns_ - 1) * sp;
    for (int32_t j = 0; j < columns_; ++j)
        width += columns.width[j];
    // Starts one spacing below zero to cancel the one added with the first row. Heights of 20, 0
    // and 30 with a spacing of 5 give 55. Without any height the sum stays negative and is raised
    // to 0.
    int32_t height = -sp;
    for (const Row& row : rows_) {
        if (row.height > 0)
            height += sp + row.height;
    }
    height = std::max(0, height);

    // The grid takes its height and the spacing below it out of the extent required so far, and
    // only the remainder is still asked of the area beneath.
    sizes.needHeight += sp + height;
    sizes.extentHeight -= sp + height;
    sizes.gapLeft = 0;
    sizes.gapRight = 0;
    // Must be computed before the extent is raised to 0, since it reads how far the extent fell
    // below it. With a spacing of 5 and a height of 97, an extent of 100 drops to -2 and the gap
    // is 2; an extent of 40 gives the full 5, and one of 200 gives 0.
    sizes.gapTop = std::max(0, std::min(-sizes.extentHeight, sp));
    sizes.extentHeight = std::max(0, sizes.extentHeight);
    // The grid lies above the remaining area, not beside it, so its width is a requirement on the
    // extent and adds nothing to `needWidth`.
    sizes.extentWidth = std::max(sizes.extentWidth, width);
}
