#include "data/xml/NXMLItem.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutGrid.h"
#include "layout/LayoutTestControls.h"

#include <gtest/gtest.h>

#include <vector>

// No style: the spacing is the grid's own space, 4 as a style would give.

namespace {

constexpr int32_t kSp = 4;

class Grid : public testing::Test {
protected:
    NControl window{nullptr, NString()};

    NLayoutGrid& MakeGrid(int32_t columns) {
        NLayoutGrid& grid = window.MakeLayout<NLayoutGrid>(columns);
        grid.SetSpace(kSp);
        return grid;
    }
    NControl& Add(NLayoutGrid& grid, int32_t width, int32_t height, int32_t ratioX = 0, int32_t ratioY = 0) {
        NControl& control = AddBox(window, width, height, ratioX, ratioY);
        grid.AddControl(control);
        return control;
    }
};

/// One row of cells; a width of -1 leaves the cell empty.
struct Cell {
    int32_t width;
    int32_t ratioX;
};
struct ColumnCase {
    const char* what;
    std::vector<Cell> cells;
    int32_t rectangleWidth;
    std::vector<int32_t> expectedX;
    std::vector<int32_t> expectedWidth;
};

class GridColumns : public Grid, public testing::WithParamInterface<ColumnCase> {};

TEST_P(GridColumns, FixedColumnsKeepTheirWidthAndWeightedOnesShareTheRest) {
    const ColumnCase& c = GetParam();
    NLayoutGrid& grid = MakeGrid(static_cast<int32_t>(c.cells.size()));
    std::vector<NControl*> placed;
    for (const Cell& cell : c.cells) {
        if (cell.width < 0)
            grid.SkipCell();
        else
            placed.push_back(&Add(grid, cell.width, 10, cell.ratioX));
    }
    EXPECT_EQ(grid.Arrange(window, {0, 0, c.rectangleWidth - 1, 99}),
              (NRect{0, 14, c.rectangleWidth - 1, 99}));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->GetX(), c.expectedX[i]) << c.what << ", control " << i;
        EXPECT_EQ(placed[i]->GetWidth(), c.expectedWidth[i]) << c.what << ", control " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridColumns,
    testing::Values(
        ColumnCase{"label and stretched control", {{50, 0}, {20, 100}}, 200, {0, 54}, {50, 146}},
        ColumnCase{"equal weights split an odd width", {{10, 100}, {10, 100}}, 105, {0, 54}, {50, 51}},
        ColumnCase{"an empty column after a filled one shares",
                   {{30, 0}, {-1, 0}, {20, 0}},
                   200,
                   {0, 180},
                   {30, 20}},
        ColumnCase{"an empty first column gets nothing", {{-1, 0}, {30, 0}}, 200, {4}, {30}},
        ColumnCase{"a negative ratio counts as fixed", {{30, -100}, {20, 100}}, 200, {0, 34}, {30, 166}}));

TEST_F(Grid, ASpanningControlWidensTheColumnsItCrosses) {
    NLayoutGrid& grid = MakeGrid(2);
    Add(grid, 30, 10);
    NControl& second = Add(grid, 20, 10);
    NControl& spanning = Add(grid, 61, 10);
    spanning.SetSpans(2, 1);
    grid.SkipCell();
    grid.Arrange(window, {0, 0, 199, 99});
    // 11 missing pixels: 5 to the second column, the rest to the first.
    EXPECT_EQ(second.GetX(), 40);
    EXPECT_EQ(spanning.GetRectangleInParent(), (NRect{0, 14, 60, 23}));

    NLayoutSizes sizes;
    grid.ComputeCurrentSize(window, sizes);
    EXPECT_EQ(sizes.extentWidth, 65);
    EXPECT_EQ(sizes.needHeight, 28);
    EXPECT_EQ(sizes.gapTop, 4);
}

TEST_F(Grid, AGrowingControlKeepsItsMinimalWidthBesideASpanningOne) {
    // A label, a growing control, and a growing control over the last two columns: the column where the
    // spanning control starts shares the free width, but not what the control beside it needs.
    NLayoutGrid& grid = MakeGrid(4);
    Add(grid, 40, 10);
    NControl& growing = Add(grid, 10, 10, 100);
    growing.StoreMinimalSize(100, 10);
    NControl& spanning = Add(grid, 10, 10, 100);
    spanning.StoreMinimalSize(60, 10);
    spanning.SetSpans(2, 1);
    grid.SkipCell();

    NLayoutSizes sizes;
    grid.ComputeMinimalSize(window, sizes);
    ASSERT_EQ(sizes.extentWidth, 40 + 100 + 60 + 3 * kSp);
    grid.Arrange(window, {0, 0, sizes.extentWidth - 1, 99});
    EXPECT_EQ(growing.GetRectangleInParent(), (NRect{44, 0, 143, 9}));
    EXPECT_EQ(spanning.GetRectangleInParent(), (NRect{148, 0, 211, 9}));

    // With room to spare the two weighted columns share it evenly again.
    grid.Arrange(window, {0, 0, 399, 99});
    EXPECT_EQ(growing.GetWidth(), 174);
    EXPECT_EQ(spanning.GetWidth(), 174 + kSp) << "the empty last column has no share";

    // Without room for the minimal width they share what there is rather than reach past the rectangle.
    grid.Arrange(window, {0, 0, 149, 99});
    EXPECT_EQ(growing.GetWidth(), 49);
    EXPECT_EQ(spanning.GetRectangleInParent().right, 149);
}

TEST_F(Grid, ColumnGroupsOfMixedColumnsTakeTheWidestWidth) {
    NLayoutGrid& grid = MakeGrid(4);
    grid.SetColumnSpanCount(2);
    NControl& a = Add(grid, 30, 10);
    NControl& b = Add(grid, 10, 10, 100);
    NControl& c = Add(grid, 10, 10, 100);
    NControl& d = Add(grid, 50, 10);
    grid.Arrange(window, {0, 0, 399, 99});
    EXPECT_EQ(a.GetX(), 0);
    EXPECT_EQ(b.GetX(), 34);
    EXPECT_EQ(b.GetWidth(), 50);
    EXPECT_EQ(c.GetX(), 88);
    EXPECT_EQ(c.GetWidth(), 30);
    EXPECT_EQ(d.GetX(), 122);
}

TEST_F(Grid, VerticalFillSharesTheFreeHeightByRowWeights) {
    NLayoutGrid& grid = MakeGrid(1);
    grid.SetVerticalFill(true);
    NControl& light = Add(grid, 10, 10, 0, 1);
    NControl& heavy = Add(grid, 10, 10, 0, 3);
    grid.Arrange(window, {0, 0, 9, 103});
    EXPECT_EQ(light.GetRectangleInParent(), (NRect{0, 0, 9, 24}));
    EXPECT_EQ(heavy.GetRectangleInParent(), (NRect{0, 29, 9, 103}));
}

TEST_F(Grid, GivenTheHeightItMeasuresTheGridHoldsEveryRowAtLeastAtItsMinimum) {
    // Weighted controls 20 high that could do with 8: a grid that fills shares its height down to the
    // minima; one that does not places its rows as high as their controls are.
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill ? "vertical fill" : "no fill");
        NControl owner(nullptr, NString());
        NLayoutGrid& grid = owner.MakeLayout<NLayoutGrid>(1);
        grid.SetSpace(kSp);
        grid.SetVerticalFill(fill);
        std::vector<NControl*> rows;
        for (int i = 0; i < 3; ++i) {
            NControl& control = AddBox(owner, 10, 20, 100, 100);
            control.StoreMinimalSize(10, 8);
            grid.AddControl(control);
            rows.push_back(&control);
        }
        NLayoutSizes sizes;
        grid.ComputeMinimalSize(owner, sizes);
        // The spacing below the band is dropped where nothing follows.
        const int32_t measured = sizes.needHeight - sizes.gapTop;
        EXPECT_EQ(measured, fill ? 3 * 8 + 2 * kSp : 3 * 20 + 2 * kSp);
        grid.Arrange(owner, {0, 0, 9, measured - 1});
        for (const NControl* row : rows)
            EXPECT_GE(row->GetHeight(), 8);
        EXPECT_EQ(rows.back()->GetRectangleInParent().bottom, measured - 1) << "the last row ends the band";

        // Measuring again after the placement gives the same height.
        NLayoutSizes again;
        grid.ComputeMinimalSize(owner, again);
        EXPECT_EQ(again.needHeight, sizes.needHeight);
    }
}

TEST_F(Grid, PlasticRowsTakeTheirHeightFromTheColumnWidth) {
    NLayoutGrid& grid = MakeGrid(1);
    Add(grid, 60, 10);
    WrappedText& text = window.AddChild<WrappedText>(30);
    grid.AddControl(text);
    grid.Arrange(window, {0, 0, 199, 199});
    // 60 pixels hold 10 cells a line: 3 lines of 8.
    EXPECT_EQ(text.GetRectangleInParent(), (NRect{0, 14, 59, 37}));

    // Rows of nothing but plastic controls add nothing to the size.
    NControl other(nullptr, NString());
    NLayoutGrid& plastic = other.MakeLayout<NLayoutGrid>(1);
    plastic.AddControl(other.AddChild<WrappedText>(30));
    NLayoutSizes sizes;
    plastic.ComputeCurrentSize(other, sizes);
    EXPECT_EQ(sizes.needHeight, 0);
    EXPECT_EQ(sizes.extentWidth, 0);
    EXPECT_EQ(sizes.extentHeight, 0);
}

TEST_F(Grid, RemovingTheLastControlOfARowRemovesTheRow) {
    NLayoutGrid& grid = MakeGrid(1);
    Add(grid, 10, 10);
    NControl* middle = &Add(grid, 10, 10);
    NControl& last = Add(grid, 10, 10);
    delete middle;
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetCell(0, 1), &last);
    grid.Arrange(window, {0, 0, 99, 99});
    EXPECT_EQ(last.GetY(), 14);
    NControl& next = Add(grid, 10, 10);
    EXPECT_EQ(grid.GetCell(0, 2), &next);
}

TEST_F(Grid, ARowWithoutHeightIsSkippedWithItsSpacing) {
    NLayoutGrid& grid = MakeGrid(1);
    Add(grid, 10, 10);
    NControl& flat = Add(grid, 10, 0);
    flat.StorePosition(77, 77);
    NControl& last = Add(grid, 10, 10);
    EXPECT_EQ(grid.Arrange(window, {0, 0, 99, 99}), (NRect{0, 28, 99, 99}));
    EXPECT_EQ(flat.GetX(), 77);
    EXPECT_EQ(flat.GetY(), 77);
    EXPECT_EQ(last.GetY(), 14);
}

TEST_F(Grid, TheCursorStaysWithinTheRows) {
    // The only control of the cursor's row leaves: the row goes, the cursor stays at the end.
    NLayoutGrid& pair = MakeGrid(2);
    NControl& alone = Add(pair, 10, 10);
    pair.Extract(alone);
    EXPECT_EQ(pair.GetRowCount(), 0);
    NControl& first = Add(pair, 10, 10);
    EXPECT_EQ(pair.GetCell(0, 0), &first);

    // Rows cut below the cursor: the next control gets a new row.
    NLayoutGrid& column = MakeGrid(1);
    Add(column, 10, 10);
    Add(column, 10, 10);
    column.SetRowCount(1);
    NControl& after = Add(column, 10, 10);
    EXPECT_EQ(column.GetRowCount(), 2);
    EXPECT_EQ(column.GetCell(0, 1), &after);

    // Replacing the only control of a row keeps the row.
    NControl& replacement = AddBox(window, 10, 10);
    column.SetCell(0, 1, replacement);
    EXPECT_EQ(column.GetRowCount(), 2);
    EXPECT_EQ(column.GetCell(0, 1), &replacement);
    EXPECT_FALSE(after.GetState().laidOut);
}

TEST_F(Grid, ColumnCountsAreKeptWithinOneToThirtyTwo) {
    EXPECT_EQ(MakeGrid(0).GetColumnCount(), 1);
    NLayoutGrid& grid = MakeGrid(100);
    EXPECT_EQ(grid.GetColumnCount(), NLayoutGrid::kMaxColumns);
    for (int32_t i = 0; i <= NLayoutGrid::kMaxColumns; ++i)
        Add(grid, 2, 2);
    EXPECT_EQ(grid.GetRowCount(), 2);
    grid.Arrange(window, {0, 0, 999, 99});

    NXMLItem element("grid");
    element.SetAttribute("columns", "1000");
    grid.LoadFromXml(element);
    EXPECT_EQ(grid.GetColumnCount(), NLayoutGrid::kMaxColumns);
    element.SetAttribute("columns", "-3");
    grid.LoadFromXml(element);
    EXPECT_EQ(grid.GetColumnCount(), 1);
    // The dropped columns' controls left the grid.
    EXPECT_EQ(grid.GetControls().GetCount(), 2);
}

TEST_F(Grid, AColumnSpanFromTheDescriptionSkipsTheCellsItCovers) {
    NLayoutGrid& grid = MakeGrid(3);
    NControl& wide = AddBox(window, 10, 10);
    grid.AddControl(wide);
    NXMLItem element("control");
    element.SetAttribute("hspan", "2");
    element.SetAttribute("vspan", "3");
    grid.LoadControlPlacement(wide, element);
    EXPECT_EQ(wide.GetColumnSpan(), 2);
    EXPECT_EQ(wide.GetRowSpan(), 3);
    NControl& next = Add(grid, 10, 10);
    EXPECT_EQ(grid.GetCell(2, 0), &next);
}

} // namespace
