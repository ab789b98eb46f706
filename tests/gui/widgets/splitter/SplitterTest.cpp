/*
 * Tests the splitter from its arithmetic up to its behaviour under the mouse. The first tests call
 * the static track functions on plain vectors. The others build a splitter in a window of the
 * simulated desktop, fill its cells, show it and then steer the pointer, pumping messages before
 * they look at pixels or at what a repaint places. Expected positions follow from the window size,
 * the frames and the separator width, so a change to one of these shifts most numbers here. The
 * last test replaces fixed numbers with rules that must hold after random operations.
 */
#include "support/NGuiFixture.h"

#include "data/xml/NXMLItem.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/widgets/NSplitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tracks = std::vector<NSplitter::Track>;

// Both lists run in parallel: minima needs at least as many entries as sizes, as it is read
// without a check of its own length. The start and extent of the tracks stay as constructed.
Tracks MakeTracks(std::vector<double> sizes, std::vector<int32_t> minima) {
    Tracks tracks(sizes.size());
    for (size_t n = 0; n < sizes.size(); ++n) {
        tracks[n].size = sizes[n];
        tracks[n].minimalSize = minima[n];
    }
    return tracks;
}

// Reads the size, a double that holds a weight before placement and the share in pixels after it.
// The placed whole pixels are in start and extent, which some tests check separately.
std::vector<double> SizesOf(const Tracks& tracks) {
    std::vector<double> sizes;
    for (const NSplitter::Track& track : tracks)
        sizes.push_back(track.size);
    return sizes;
}

// ---- The track arithmetic, without windows.

TEST(SplitterTracks, DistributionScalesWeightsToWholePixelsAndRaisesMinimaOnlyFromASurplus) {
    // The sizes are weights on the way in and pixels on the way out. For 400 pixels and three
    // equal weights the edges fall at 133.33, 266.67 and 400, are rounded to 133, 267 and 400, and
    // so give 133, 134 and 133. With minima of 200 and 9 in 254 pixels the proportion gives 254 x
    // 200 / 209 = 243 and 254 x 9 / 209 = 11.
    const struct {
        const char* what;
        int32_t length;
        std::vector<double> sizes;
        std::vector<int32_t> minima;
        std::vector<double> expected;
    } cases[] = {
        {"weights that fill the length stay", 400, {100, 300}, {1, 1}, {100, 300}},
        {"a longer length scales them", 800, {100, 300}, {1, 1}, {200, 600}},
        // 133.33 each: the rounded edges fill the length instead of leaving a pixel over.
        {"thirds end on the nearest pixel", 400, {1, 1, 1}, {1, 1, 1}, {133, 134, 133}},
        {"a track below its minimum takes pixels from the next", 300, {100, 200}, {150, 1}, {150, 150}},
        // The donor comes first: the deficit of the last track is still paid in full, so that no pixel of
        // the length is lost.
        {"a donor before the needy track", 400, {200, 100, 100}, {1, 1, 150}, {150, 100, 150}},
        {"minima larger than the length stay unenforced", 50, {100, 100}, {40, 40}, {25, 25}},
        // Weights of 0 scale to 1 pixel and leave the length unused: the minima come out of that room
        // (200 + 9), and the second pass shares the whole length in that proportion.
        {"the room the scaled sizes leave pays minima first", 254, {0, 0}, {200, 9}, {243, 11}},
        {"then the others' surplus", 400, {0, 100}, {50, 1}, {50, 350}},
        {"weights of 0 or below count as 1 and end at 1 pixel", 300, {0, -5, 100}, {1, 1, 1}, {1, 1, 298}},
        {"a huge weight beside one of 0 keeps to the length", 400, {0, 1e9}, {1, 1}, {1, 399}},
        {"no length leaves every track 1 pixel", -7, {100, 300}, {1, 1}, {1, 1}},
    };
    // DistributeSizes works in place, so each case gets its own tracks, and the second call below
    // starts from the result of the first.
    for (const auto& c : cases) {
        Tracks tracks = MakeTracks(c.sizes, c.minima);
        NSplitter::DistributeSizes(c.length, tracks);
        EXPECT_EQ(SizesOf(tracks), c.expected) << c.what;
        // What a placement leaves is its own result: placing again at the same length moves nothing.
        NSplitter::DistributeSizes(c.length, tracks);
        EXPECT_EQ(SizesOf(tracks), c.expected) << c.what << ", distributed again";
    }
}

// The position is where the separator after the given track shall begin. At 154, track 1 keeps 154
// - 104 = 50 pixels and track 2 takes the other 150 of the 200 they share. At 114 the 10 pixels
// are raised to the minimum of 30, and at 604 track 2 keeps its 25, which leaves 175. Track 0 is
// not touched.
TEST(SplitterTracks, DraggingMovesOneBorderBetweenTheNeighboursMinima) {
    // Track 1 starts at 100 + 4 = 104; its neighbours need 30 and 25 pixels.
    const struct {
        int32_t position;
        std::vector<double> expected;
    } cases[] = {
        {104 + 50, {100, 50, 150}},
        {104 + 10, {100, 30, 170}},
        {104 + 500, {100, 175, 25}},
        {-1000, {100, 30, 170}},
    };
    for (const auto& c : cases) {
        Tracks tracks = MakeTracks({100, 100, 100}, {20, 30, 25});
        NSplitter::DragSeparator(c.position, 1, 4, tracks);
        EXPECT_EQ(SizesOf(tracks), c.expected) << "to " << c.position;
    }
    Tracks tracks = MakeTracks({100, 100}, {1, 1});
    // Two tracks have separator 0 alone, so index 1 is already one too many.
    for (const int32_t index : {-1, 1, 7})
        NSplitter::DragSeparator(40, index, 4, tracks);
    EXPECT_EQ(SizesOf(tracks), (std::vector<double>{100, 100})) << "no such separator";
}

// ---- The splitter in a window.

/// A window of `size` whose client area the splitter fills: with the test style's frames the splitter's
/// free area starts at (2, 2) of the splitter and is the window's size less 8 each way.
class SplitterTest : public NGuiFixture {
protected:
    static constexpr int32_t kSeparator = 4;
    static constexpr int32_t kOrigin = 2;

    // Makes a new window and points the helpers below at it, so they act on the splitter built
    // last. The default size leaves 412 - 8 = 404 pixels across, which is 400 for two columns and
    // one separator, and 204 down for a single row.
    NSplitter& Build(int32_t columns, int32_t rows, NSize size = {412, 212}) {
        window_ = &MakeWindow(size, {0, 0}, ("window" + std::to_string(++windowCount_)).c_str());
        window_->SetCaptionType(NCaptionType::None);
        splitter_ = &window_->AddChild<NSplitter>("splitter", true);
        // As the window's linked control the splitter follows the window's size, which the
        // resizing tests rely on.
        window_->SetLinkedControl(splitter_);
        splitter_->SetGridSize(columns, rows);
        return *splitter_;
    }

    /// A cell control of the given weights; with `minimalWidth` it keeps that minimal width.
    NControl& Cell(int32_t column, int32_t row, int32_t ratioX = 100, int32_t ratioY = 100,
                   int32_t minimalWidth = 0) {
        auto& control = splitter_->AddChild<NControl>(
            NString::FromNarrow(("cell" + std::to_string(column) + std::to_string(row)).c_str()));
        control.SetLayoutRatio(ratioX, ratioY);
        // Without a width of its own the control has the 8 pixels of the test style. The column
        // adds one pixel to either, so a width of 60 makes a column minimum of 61.
        if (minimalWidth > 0) {
            control.EditState().keepMinimalSize = true;
            control.StoreMinimalSize(minimalWidth, 8);
        }
        splitter_->SetCellControl(column, row, &control);
        return control;
    }

    /// Shows the window and makes it the active one, as the user's first look at it would, after any click
    /// block that hiding an earlier window left.
    void ShowActive() {
        Desktop().AdvanceClock(1000);
        // The window is shown before it is activated, and the pump comes last so that the cells
        // are placed when a test reads them.
        Show(*window_);
        window_->ActivateWindow();
        Pump();
    }

    std::vector<double> Columns() const { return SizesOf(splitter_->GetColumns()); }
    std::vector<double> Rows() const { return SizesOf(splitter_->GetRows()); }

    // Both corners are inside the rectangle: a control 100 pixels wide at x = 2 ends at 101.
    NRect RectangleOf(const NControl& control) const {
        return {control.GetX(), control.GetY(), control.GetX() + control.GetWidth() - 1,
                control.GetY() + control.GetHeight() - 1};
    }

    bool CursorIs(NStdCursor kind) {
        return Desktop().GetCurrentCursor() == Style().GetStdCursor(kind, nullptr, 0);
    }

    // A drag enters the splitter in the hook list of the top-level window. The tests look here to
    // see that the entry is gone once the drag ends, by a release or otherwise.
    bool IsEventHook() const {
        const NList<NControl*>& hooks = window_->GetTopLevel()->eventHooks;
        for (int32_t index = 0; index < hooks.GetCount(); ++index)
            if (hooks[index] == splitter_)
                return true;
        return false;
    }

    // Neither pointer owns anything. Both are null until Build runs, and after DeleteWindow they
    // must not be used until the next Build.
    NWindow* window_ = nullptr;
    NSplitter* splitter_ = nullptr;
    int windowCount_ = 0;
};

TEST_F(SplitterTest, PlacementScalesTheWeightsToTheFreeAreaAndPlacesEachCell) {
    Build(2, 1);
    NControl& left = Cell(0, 0, 100);
    NControl& right = Cell(1, 0, 300);
    ShowActive();
    // A free area of 400 + one separator across and 204 down.
    EXPECT_EQ(Columns(), (std::vector<double>{100, 300}));
    EXPECT_EQ(Rows(), (std::vector<double>{204}));
    EXPECT_EQ(RectangleOf(left), (NRect{kOrigin, kOrigin, kOrigin + 99, kOrigin + 203}));
    EXPECT_EQ(RectangleOf(right), (NRect{kOrigin + 104, kOrigin, kOrigin + 403, kOrigin + 203}));

    // 812 - 8 - 4 = 800 pixels are shared 1 to 3 again, so the right cell starts after 200 pixels
    // and one separator.
    Desktop().ResizeWindow(*window_, {812, 212});
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{200, 600}));
    EXPECT_EQ(RectangleOf(right), (NRect{kOrigin + 204, kOrigin, kOrigin + 803, kOrigin + 203}));

    // The test style's cells need 8 x 8: the grid needs 9 + 4 + 9 across, framed by the splitter's border.
    splitter_->ComputeMinimalSizes();
    EXPECT_EQ(splitter_->GetMinimalSize(), (NSize{9 + kSeparator + 9 + 4, 9 + 4}));
}

TEST_F(SplitterTest, CellsWatchTheirControlsAndTakeOnlyChildren) {
    NSplitter& splitter = Build(2, 2);
    auto& a = splitter.AddChild<NControl>("a");
    auto& b = splitter.AddChild<NControl>("b");
    auto& c = splitter.AddChild<NControl>("c");
    // Children go to the cells in the order they were added, row by row, which leaves the fourth
    // cell empty.
    splitter.AssignChildrenToCells();
    EXPECT_EQ(splitter.GetCellControl(0, 0), &a);
    EXPECT_EQ(splitter.GetCellControl(1, 0), &b);
    EXPECT_EQ(splitter.GetCellControl(0, 1), &c);
    EXPECT_EQ(splitter.GetCellControl(1, 1), nullptr);
    // Asking for a column outside the grid is allowed and gives null.
    EXPECT_EQ(splitter.GetCellControl(2, 0), nullptr);

    splitter.SetCellControl(1, 1, &c);
    EXPECT_EQ(splitter.GetCellControl(0, 1), nullptr) << "a control shown in a second cell leaves the first";
    EXPECT_EQ(splitter.GetCellControl(1, 1), &c);
    splitter.SetCellControl(0, 1, &c);
    EXPECT_EQ(splitter.GetCellControl(1, 1), nullptr);

    NWindow& other = MakeWindow({50, 50}, {500, 0}, "other");
    // Cell (1, 1) was emptied just above, so null here means that the foreign control was turned
    // away.
    splitter.SetCellControl(1, 1, &other.AddChild<NControl>("stranger"));
    EXPECT_EQ(splitter.GetCellControl(1, 1), nullptr) << "a control of another parent";

    // The cell is not told of the deletion by the test; the splitter has to notice it by itself
    // and may not return the old pointer.
    delete &a;
    EXPECT_EQ(splitter.GetCellControl(0, 0), nullptr) << "a deleted control leaves its cell empty";
    ShowActive();
    EXPECT_EQ(splitter.GetColumns()[0].minimalSize, 9) << "the column keeps c's minimum";
    // Column 0 keeps its half of the 400 pixels although its upper cell is now empty.
    EXPECT_EQ(RectangleOf(b).left, kOrigin + 200 + kSeparator);

    // A shrinking grid lets go of the controls outside it, which stay children placed by nobody.
    splitter.SetGridSize(1, 1);
    EXPECT_EQ(splitter.GetCellControl(0, 0), nullptr);
    EXPECT_FALSE(b.GetState().laidOut);
    EXPECT_EQ(b.GetParent(), &splitter);
}

TEST_F(SplitterTest, DraggingASeparatorMovesOnlyItsColumnsWithinTheirMinima) {
    Build(3, 1);
    Cell(0, 0, 100, 100, 60);
    Cell(1, 0);
    Cell(2, 0);
    // 404 - 2 separators = 396 across: three columns of 132.
    ShowActive();
    ASSERT_EQ(Columns(), (std::vector<double>{132, 132, 132}));
    // The first separator covers 4 pixels from here. The pointer goes one pixel into it, and that
    // offset is kept during the drag.
    const int32_t separator = kOrigin + 132;
    MoveTo(*splitter_, separator + 1, 50);
    EXPECT_TRUE(CursorIs(NStdCursor::ArrowLR));
    // The pixel is read in window coordinates, where the splitter itself starts 2 pixels in, hence
    // the additional 2.
    EXPECT_EQ(PixelAt(*window_, 2 + separator, 50), NTestStyle::StdColor(NStdColor::Light));

    Desktop().PressButton(kModLeftButton);
    Pump();
    EXPECT_EQ(splitter_->GetDraggedSeparators().column, 0);
    EXPECT_EQ(PixelAt(*window_, 2 + separator, 50), NTestStyle::StdColor(NStdColor::Highlight));
    // 40 pixels to the left: 132 - 40 = 92, and the second column grows by the same 40 to 172.
    MoveTo(*splitter_, separator + 1 - 40, 60);
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{92, 172, 132}));
    // The two neighbours share 264 pixels. The pointer goes past the limit, and the first column
    // stops at 61, which leaves 203.
    MoveTo(*splitter_, 0, 60);
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{61, 203, 132})) << "the first column needs 60 + 1";
    // In the other direction the second column stops at 9, which leaves 255. The third column
    // keeps its 132 pixels throughout.
    MoveTo(*splitter_, 400, 60);
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{255, 9, 132})) << "the second column needs 8 + 1";
    EXPECT_TRUE(CursorIs(NStdCursor::ArrowLR)) << "the dragged separator decides while it is held";
    EXPECT_EQ(splitter_->GetCellControl(1, 0)->GetX(), kOrigin + 255 + kSeparator);

    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_FALSE(splitter_->GetDraggedSeparators().Any());
    EXPECT_FALSE(IsEventHook());
    // The pointer still moves over the splitter, so a drag that had survived the release would
    // shift the border here.
    MoveTo(*splitter_, 100, 60);
    EXPECT_EQ(Columns(), (std::vector<double>{255, 9, 132})) << "moves after the release change nothing";
}

TEST_F(SplitterTest, AGrabMovesTheSeparatorOnlyWithThePointerAndPlacingAgainMovesNothing) {
    // 406 - 8 = 398 across, shared by weights 100, 0 and 100 into sizes that are no whole pixels.
    Build(3, 1, {414, 212});
    for (int32_t column = 0; column < 3; ++column)
        Cell(column, 0, column == 1 ? 0 : 100);
    ShowActive();
    // The sizes are taken as placed and compared with themselves later, so this test depends on no
    // particular way of rounding.
    const std::vector<double> placed = Columns();
    splitter_->Repaint();
    Pump();
    EXPECT_EQ(Columns(), placed) << "placing again at the same size";

    // Starts count from the free area, not from the splitter's edge, so the origin is added. This
    // is the second separator, between columns 1 and 2.
    const int32_t separator = kOrigin + splitter_->GetColumns()[1].start + splitter_->GetColumns()[1].extent;
    MoveTo(*splitter_, separator + 1, 50);
    Desktop().PressButton(kModLeftButton);
    // A purely vertical move: a splitter that placed the separator at the pointer, without
    // allowing for the one pixel between them, would shift it here.
    MoveTo(*splitter_, separator + 1, 60);
    Pump();
    EXPECT_EQ(Columns(), placed) << "the pointer did not move across";
    MoveTo(*splitter_, separator + 11, 60);
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{placed[0], placed[1] + 10, placed[2] - 10}));
    Desktop().ReleaseButton(kModLeftButton);
    // A repaint places the tracks again and has to keep the dragged sizes, not return to the
    // weights of the cells.
    splitter_->Repaint();
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{placed[0], placed[1] + 10, placed[2] - 10}));
}

TEST_F(SplitterTest, ACrossingGrabsBothSeparators) {
    Build(2, 2);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            Cell(column, row);
    ShowActive();
    // 200 + 4 + 200 across, 100 + 4 + 100 down.
    const NPoint crossing{kOrigin + 200 + 2, kOrigin + 100 + 2};
    MoveTo(*splitter_, crossing.x, crossing.y);
    EXPECT_TRUE(CursorIs(NStdCursor::Size));
    MoveTo(*splitter_, crossing.x, 30);
    EXPECT_TRUE(CursorIs(NStdCursor::ArrowLR));
    MoveTo(*splitter_, 30, crossing.y);
    EXPECT_TRUE(CursorIs(NStdCursor::ArrowUD));

    MoveTo(*splitter_, crossing.x, crossing.y);
    Desktop().PressButton(kModLeftButton);
    // One move shifts both borders: the columns become 200 + 50 and 200 - 50, the rows 100 - 30
    // and 100 + 30.
    MoveTo(*splitter_, crossing.x + 50, crossing.y - 30);
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(Columns(), (std::vector<double>{250, 150}));
    EXPECT_EQ(Rows(), (std::vector<double>{70, 130}));
    EXPECT_EQ(RectangleOf(*splitter_->GetCellControl(1, 1)),
              (NRect{kOrigin + 254, kOrigin + 74, kOrigin + 403, kOrigin + 203}));
}

TEST_F(SplitterTest, ADragEndsWhenItsReleaseCannotCome) {
    // The functions capture the fixture and not a splitter, because each case builds a new one and
    // they must find the current pointers when they run.
    const struct {
        const char* what;
        std::function<void()> interrupt;
    } cases[] = {
        {"the window loses the activation", [this] { Desktop().ActivateOtherApplication(); }},
        {"the splitter is hidden", [this] { splitter_->SetVisible(false); }},
        {"the splitter is disabled", [this] { splitter_->SetEnabled(false); }},
        {"a move comes without the button (the capture was taken)",
         [this] {
             // The event goes straight to the window and names no button, while the simulated
             // desktop still holds its button down. A drag that went on would take the separator
             // to this position.
             NSystemEvent move;
             move.type = NSystemEventType::MouseMove;
             move.x = splitter_->GetWindowX() + 150;
             move.y = splitter_->GetWindowY() + 50;
             window_->RouteSystemEvent(move);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build(2, 1);
        Cell(0, 0);
        Cell(1, 0);
        ShowActive();
        // Grabbed one pixel into the separator at 200 and moved by 20, so the columns become 180
        // and 220.
        MoveTo(*splitter_, kOrigin + 201, 50);
        Desktop().PressButton(kModLeftButton);
        MoveTo(*splitter_, kOrigin + 181, 50);
        ASSERT_EQ(Columns(), (std::vector<double>{180, 220}));
        ASSERT_TRUE(IsEventHook());

        // The highlight is on the screen only after a repaint; the assertion makes sure that there
        // is something for the interruption to remove.
        Pump();
        ASSERT_EQ(PixelAt(*window_, 2 + kOrigin + 181, 50), NTestStyle::StdColor(NStdColor::Highlight));
        c.interrupt();
        Pump();
        // A hidden splitter has no pixels to look at, so its case is judged by the state alone.
        if (splitter_->IsShownOnScreen()) {
            EXPECT_EQ(PixelAt(*window_, 2 + kOrigin + 181, 50), NTestStyle::StdColor(NStdColor::Light))
                << "the separator shows no drag";
        }
        // The button is still held and the pointer is over the old drag path: a drag still running
        // would give 100 and 300 pixels.
        MoveTo(*splitter_, kOrigin + 101, 50);
        Pump();
        EXPECT_FALSE(splitter_->GetDraggedSeparators().Any());
        EXPECT_FALSE(splitter_->GetState().leftPressed);
        EXPECT_FALSE(IsEventHook());
        EXPECT_EQ(Columns(), (std::vector<double>{180, 220}));
        // Releasing the button and deleting the window lets the next case start with neither a
        // held button nor a second window in the way.
        Desktop().ReleaseButton(kModLeftButton);
        DeleteWindow(*window_);
    }
}

TEST_F(SplitterTest, StateKeepsEveryTrackAndLoadsOnlyFiniteWeightsOfTheGrid) {
    // No cell has a control yet, and each track then has a weight of 100. The names counted are
    // those of the grid: 3 rows, 2 columns and nothing beyond.
    NSplitter& saved = Build(2, 3);
    NXMLItem state("splitter");
    EXPECT_TRUE(saved.SaveState(state));
    for (const char* name : {"row0", "row1", "row2", "columns0", "columns1"})
        EXPECT_EQ(state.GetAttributeOr(name, "missing"), NString("100")) << name;
    EXPECT_EQ(state.FindAttribute("columns2"), nullptr);

    // From here on Rows and Columns read this second splitter.
    NSplitter& loaded = Build(2, 2);
    NXMLItem input("splitter");
    input.SetAttribute("row0", "37.5");
    input.SetAttribute("row1", "1e999");
    // The grid has two rows, so this value belongs to no track and is ignored.
    input.SetAttribute("row2", "7");
    input.SetAttribute("columns0", "-5");
    input.SetAttribute("columns1", "3e12");
    loaded.LoadState(input);
    EXPECT_EQ(Rows(), (std::vector<double>{37.5, 100})) << "an infinite weight keeps the current one";
    // Finite weights outside the range are moved to its ends: -5 becomes 0 and 3e12 the largest
    // weight.
    EXPECT_EQ(Columns(), (std::vector<double>{0, NSplitter::kMaxWeight}));

    // Placed, the odd weights still give a grid that fills the area, each track at least a pixel.
    ShowActive();
    // Of the 400 pixels the column of weight 0 gets the least a track can have, and the other one
    // the rest.
    EXPECT_EQ(splitter_->GetColumns()[0].extent, 1);
    EXPECT_EQ(splitter_->GetColumns()[1].extent, 399);
}

TEST_F(SplitterTest, RandomInputGridChangesStatesAndDeletionsKeepTheGridWhole) {
    NSplitter& splitter = Build(2, 2);
    // The fixed seed repeats the same run with the same standard library. Another library may turn
    // the numbers into other picks, so a step number in a failure message is tied to the library
    // that printed it.
    std::mt19937 random(17);
    // Gives 0 to count - 1, so count must be at least 1.
    const auto pick = [&random](int32_t count) {
        return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, count - 1)(random));
    };
    // Empty and unreadable text, an overflow to infinity, huge values of both signs, and zeros.
    // pick(9) below counts these entries and has to follow when one is added.
    const char* const weights[] = {"", "abc", "-1e300", "1e999", "0", "50", "3.5", "1e308", "-0"};
    // A watch gives null once its control is deleted, so a dead cell can be picked without
    // touching freed memory.
    std::vector<NControlWatch> cells;
    int drags = 0;
    const auto addCell = [&] {
        auto& cell = splitter.AddChild<NControl>(NString());
        // Ratios of 0, 50, 100 and 150, so weights of zero come up regularly.
        cell.SetLayoutRatio(pick(4) * 50, pick(4) * 50);
        cells.push_back(cell.Watch());
    };
    for (int i = 0; i < 4; ++i)
        addCell();
    splitter.AssignChildrenToCells();
    ShowActive();
    for (int step = 0; step < 400; ++step) {
        const NSize size = splitter.GetEffectiveSize();
        const int32_t op = pick(10);
        switch (op) {
        case 0: {
            // Half the presses aim at the first separator across or down, or at their crossing.
            NPoint point{pick(size.width), pick(size.height)};
            const std::vector<NSplitter::Track>& columns = splitter.GetColumns();
            const std::vector<NSplitter::Track>& rows = splitter.GetRows();
            // With a single column there is no separator to aim at, and the random point stays.
            if (pick(2) == 0 && columns.size() > 1)
                point.x = kOrigin + columns[0].start + columns[0].extent + 1;
            if (pick(2) == 0 && rows.size() > 1)
                point.y = kOrigin + rows[0].start + rows[0].extent + 1;
            MoveTo(splitter, point.x, point.y);
            Desktop().PressButton(kModLeftButton);
            // Counted right after the press, before a later step can end the drag.
            drags += splitter.GetDraggedSeparators().Any() ? 1 : 0;
            break;
        }
        case 1:
        case 2:
            // Moves reach up to 20 pixels beyond the splitter on all sides, as those of a held
            // drag may.
            MoveTo(splitter, pick(size.width + 40) - 20, pick(size.height + 40) - 20);
            break;
        case 3:
            Desktop().ReleaseButton(kModLeftButton);
            break;
        case 4:
            // Counts from 0 to 4. The children are assigned again because a smaller grid has let
            // go of those outside it.
            splitter.SetGridSize(pick(5), pick(5));
            splitter.AssignChildrenToCells();
            break;
        case 5: {
            NXMLItem state("splitter");
            // Five values for at most four rows and columns, so the last one names a track that
            // does not exist.
            for (int32_t n = 0; n < 5; ++n) {
                state.SetAttribute(NString::Format("row%d", static_cast<int>(n)), weights[pick(9)]);
                state.SetAttribute(NString::Format("columns%d", static_cast<int>(n)), weights[pick(9)]);
            }
            splitter.LoadState(state);
            splitter.Repaint();
            break;
        }
        // Deletes the picked control if it is still alive, even in the middle of a drag, and
        // otherwise adds a new one. The list keeps the dead watches, so it does not shrink and the
        // pick has entries to choose from.
        case 6:
            if (NControl* cell = cells[static_cast<size_t>(pick(static_cast<int32_t>(cells.size())))].Get())
                delete cell;
            else
                addCell();
            break;
        case 7:
            // Down to 20 x 20 pixels, which is too small for the minima of a larger grid.
            Desktop().ResizeWindow(*window_, {20 + pick(600), 20 + pick(300)});
            break;
        case 8:
            // Disabled about one time in four, which also ends a drag in progress.
            splitter.SetEnabled(pick(4) != 0);
            break;
        default:
            Desktop().AdvanceClock(100);
            break;
        }
        Pump();
        if (!splitter.IsShownOnScreen())
            continue;
        // Placing again at the same size moves nothing (after a placement that sees a deleted cell
        // control, which places nothing by itself).
        {
            splitter.Repaint();
            Pump();
            // These have to be copies: GetColumns and GetRows refer to the live tracks, which the
            // second repaint places again.
            const std::vector<NSplitter::Track> columns = splitter.GetColumns();
            const std::vector<NSplitter::Track> rows = splitter.GetRows();
            splitter.Repaint();
            Pump();
            for (const auto& [before, after] :
                 {std::pair{&columns, &splitter.GetColumns()}, std::pair{&rows, &splitter.GetRows()}}) {
                ASSERT_EQ(before->size(), after->size());
                for (size_t n = 0; n < before->size(); ++n) {
                    // Start and extent are compared, as they are the pixels that the user sees.
                    ASSERT_EQ((*before)[n].start, (*after)[n].start) << "step " << step << ", track " << n;
                    ASSERT_EQ((*before)[n].extent, (*after)[n].extent) << "step " << step << ", track " << n;
                }
            }
        }
        // Tracks follow one another a separator apart; when the area leaves room for the minima (and the
        // pixels that rounding may take), every track has its minimum.
        const NRect& area = splitter.GetClientRectangle();
        // The edges of the area are both inside it, hence the additional 1.
        for (const auto& [tracks, length] : {std::pair{&splitter.GetColumns(), area.right - area.left + 1},
                                             std::pair{&splitter.GetRows(), area.bottom - area.top + 1}}) {
            int64_t needed = 0;
            for (size_t n = 0; n < tracks->size(); ++n) {
                const NSplitter::Track& track = (*tracks)[n];
                // In an area too small for its grid a track may vanish, but it may not become
                // negative.
                ASSERT_GE(track.extent, 0) << "step " << step;
                if (n > 0) {
                    ASSERT_EQ(track.start, (*tracks)[n - 1].start + (*tracks)[n - 1].extent + kSeparator);
                }
                // Counts one separator for each track, one more than there are, and a pixel for
                // rounding. Two columns with a minimum of 9 give 28 although they fit into 22, so
                // the check below is left out in the range between.
                needed += track.minimalSize + 1 + kSeparator;
            }
            if (needed <= length) {
                for (const NSplitter::Track& track : *tracks)
                    ASSERT_GE(track.extent, track.minimalSize) << "step " << step;
            }
        }
    }
    // The loop may end with the button held.
    Desktop().ReleaseButton(kModLeftButton);
    // Without this count the test would still pass if no press ever hit a separator, and the drags
    // would go untested.
    EXPECT_GE(drags, 10) << "the input drags separators";
}

} // namespace
