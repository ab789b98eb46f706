#pragma once

#include "gui/controls/NControl.h"
#include "gui/widgets/NStatic.h"

#include <cstdint>
#include <vector>

/// A panel that divides its free area into a grid of cells, one child control per cell, with draggable
/// separators between them: vertical separators between columns, horizontal ones between rows.
///
/// The user drags a separator with the left button to move the border between two neighbouring columns
/// (or rows); dragging the crossing of two separators moves both at once. The pointer shows "arrowlr" over
/// a vertical separator, "arrowud" over a horizontal one and "size" over a crossing. Nothing else is
/// posted: the cells are simply placed again. A drag ends with the release, or as a release would when the
/// splitter is hidden or disabled, loses the focus or the mouse, or its window loses the activation.
///
/// Column widths and row heights are weights (any non-negative numbers) that every placement scales to the
/// free area, never letting a track shrink below what its controls need (their minimal size plus one
/// pixel) while the area allows it; after a placement they are the tracks' sizes in whole pixels, filling
/// the area while it holds a pixel for each, so that placing again at the same size moves nothing.
/// Separators are "vsplittersize" pixels wide and "hsplittersize" pixels high (style metrics). The grid
/// starts at the free area's top-left corner: cells, separators and drags are all measured from there.
///
/// Cells watch their controls: a cell control must be a child of the splitter, which owns it as it owns
/// every child; a cell whose control was deleted is empty.
///
/// State: after the control's own state, the attribute "row{i}" for each row i and "columns{j}" for each
/// column j holds the track's size. Loading takes them as weights for the next placement; a missing value,
/// a track beyond the grid or a value that is not a finite number leaves the current size.
///
/// GUI description: the common attributes, then "background" (boolean, `SetBackground`), then "columns"
/// and "rows" (integers, 1 when absent, held to 1 ... `kMaxDescriptionTracks`) as the grid size; the
/// children, made from the element's child elements before, go into the cells as `AssignChildrenToCells`
/// puts them.
///
/// GUI thread only. Setters, the input handling and the state take the window lock exclusively, the
/// queries shared; placement and painting run under their caller's lock.
class NSplitter : public NPanel {
public:
    /// One column or row.
    struct Track {
        /// The weight, and after a placement the size in whole pixels.
        double size = kNewTrackSize;
        /// The largest minimal size of its cells plus 1; recomputed before every use.
        int32_t minimalSize = 1;
        /// Where the last placement put it, from the grid origin, in pixels.
        int32_t start = 0;
        int32_t extent = 0;
    };

    /// The separators under a point or being dragged: the vertical separator `column` lies between columns
    /// `column` and `column` + 1, the horizontal separator `row` between rows `row` and `row` + 1; -1 for
    /// none.
    struct Separators {
        int32_t column = -1;
        int32_t row = -1;
        bool Any() const noexcept { return column >= 0 || row >= 0; }
    };

    /// The weight of a new track.
    static constexpr double kNewTrackSize = 100.0;
    /// The most columns, and the most rows, a grid has; larger counts are limited to it.
    static constexpr int32_t kMaxTracks = 256;
    /// The most columns, and the most rows, a GUI description gives a grid.
    static constexpr int32_t kMaxDescriptionTracks = 64;
    /// Loaded weights are limited to 0 ... this, so that scaling them never overflows.
    static constexpr double kMaxWeight = 1e9;

    /// A panel with a frame (`border`) or without one (control type "nobackground"), no cells yet, the
    /// default size of its control type and a minimal size of 0 x 0.
    NSplitter(NControl* parent, NString id, bool border);
    ~NSplitter() override;

    /// Resizes the grid (counts limited to 0 ... `kMaxTracks`). Cells that disappear let go of their
    /// controls without deleting them; new cells are empty; new tracks get `kNewTrackSize`, remaining ones
    /// keep their sizes. Repaints a shown splitter.
    void SetGridSize(int32_t columns, int32_t rows);
    int32_t GetColumnCount() const;
    int32_t GetRowCount() const;
    /// Shows `control`, a child of the splitter, in a cell: the column takes the control's horizontal layout
    /// ratio as its weight and the row its vertical one; a cell that showed the control before is empty
    /// now. Null, or a control that is not a child, empties the cell (the tracks keep their sizes). A cell
    /// outside the grid is ignored.
    void SetCellControl(int32_t column, int32_t row, NControl* control);
    /// The cell's control; null for an empty cell, a deleted control or a cell outside the grid.
    NControl* GetCellControl(int32_t column, int32_t row) const;
    /// Puts the children into the cells row by row, each row column by column, until the children or the
    /// cells run out, as a GUI description lists them. A caption panel is no cell's.
    void AssignChildrenToCells();
    /// Control type "control" (a plain background) when true, "nobackground" when false.
    void SetBackground(bool background);

    const std::vector<Track>& GetColumns() const noexcept { return columns_; }
    const std::vector<Track>& GetRows() const noexcept { return rows_; }
    /// The separators being dragged (both -1 while no drag runs).
    Separators GetDraggedSeparators() const;

    /// The separators under a point of own coordinates, as the last placement laid them out; with
    /// `remember` the point's offset inside them becomes the grab offset of a drag.
    Separators GetSeparatorAt(int32_t x, int32_t y, bool remember);

    /// Scales the tracks' sizes to `length` pixels (see the class comment) and leaves each a whole number
    /// of them; minima are raised only while the unused length and the other tracks' surplus cover them.
    /// Distributing again to the same length changes nothing.
    static void DistributeSizes(int32_t length, std::vector<Track>& tracks);
    /// Moves the border after track `index` to `position` (from the grid origin, in pixels) with
    /// separators of `separatorSize` between tracks: only tracks `index` and `index` + 1 change, their sum
    /// stays, and neither goes below its minimal size while their sum allows it.
    static void DragSeparator(int32_t position, int32_t index, int32_t separatorSize,
                              std::vector<Track>& tracks);

    // NControl.
    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    uint8_t GetPlasticDirections() override;
    void OnPlacementChanged() override;
    void Paint(NDrawer& drawer) override;
    void GetHelpText(NXMLItem& item) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    /// While a drag runs the splitter is one of its window's event hooks, to hear of the window losing
    /// the activation.
    bool OnMouseDownMoveResize(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

private:
    struct Cell {
        NControlWatch control;
        /// `SetCellControl` was called for it: an empty assigned cell still needs 1 x 1.
        bool assigned = false;
    };

    Cell* FindCell(int32_t column, int32_t row);
    const Cell* FindCell(int32_t column, int32_t row) const;
    /// Lets go of the cell's control (which stays a child).
    void ReleaseCell(Cell& cell);
    /// Every track's minimal size from its cells.
    void ComputeTrackMinima();
    /// The separator sizes of the style.
    int32_t VerticalSeparatorSize() const;
    int32_t HorizontalSeparatorSize() const;
    bool IsDragging() const noexcept { return dragged_.Any(); }
    void BeginDrag(const Separators& hit);
    /// Ends a drag as a release does; nothing while none runs. `cancelled`: the release will not come, so
    /// the press and the mouse capture end too.
    void EndDrag(bool cancelled);
    void DragTo(int32_t x, int32_t y);

    int32_t columnCount_ = 0;
    int32_t rowCount_ = 0;
    /// Row by row: cell (column, row) is at row * columns + column.
    std::vector<Cell> cells_;
    std::vector<Track> rows_;
    std::vector<Track> columns_;
    Separators dragged_;
    int32_t grabOffsetX_ = 0;
    int32_t grabOffsetY_ = 0;
    /// The grid origin of the last placement (the free area's top-left corner), own coordinates.
    int32_t originX_ = 0;
    int32_t originY_ = 0;
};
