/*
 * Checks the rules layouts share: how a control is fitted into its slot, how its size is counted,
 * which layout holds it, and how margins and attributes from a description are taken over. Each
 * test builds its own window and controls, calls the layout steps directly and compares the
 * results with numbers worked out by hand. Rectangles include their right and bottom edges, so {0,
 * 0, 99, 99} is 100 pixels wide and high.
 */
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayout.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "layout/LayoutTestControls.h"

#include <gtest/gtest.h>

#include <limits>

// No window manager and no style here: spacing is the layout's own space and no control has a frame, so
// every number follows from the layout rules alone.

namespace {

// One row of the placement table: the control's settings, then the expected result. It describes
// the horizontal axis alone; height and vertical ratio are the same in every case.
struct PlacementCase {
    const char* what;
    int32_t ratio;
    int32_t border;
    uint8_t placement;
    int32_t width;
    int32_t expectedX;
    int32_t expectedWidth;
};

class PlaceInRectangle : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceInRectangle, PlacesAcrossByRatioBorderAndAlignment) {
    const PlacementCase& c = GetParam();
    NControl window(nullptr, NString());
    NControl& control = AddBox(window, c.width, 4, c.ratio, 0);
    // Set by hand because no layout holds the control here; Insert would set it otherwise.
    control.EditState().laidOut = true;
    control.SetLayoutBorder(c.border, 0);
    control.SetLayoutPlacement(c.placement);
    control.PlaceInRectangle({10, 0, 19, 9});
    EXPECT_EQ(control.GetX(), c.expectedX) << c.what;
    EXPECT_EQ(control.GetWidth(), c.expectedWidth) << c.what;
}

// The slot spans x 10 to 19. Stretched with border 2, a control starts at 12 and gets 10 - 2 x 2 =
// 6 pixels; right aligned, 5 wide with border 1, it ends at 18 and starts at 14. A centred control
// of 15 has -5 pixels to spare, and half of that is cut towards zero: 10 - 2 = 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceInRectangle,
    testing::Values(
        PlacementCase{"stretched fills inside its borders", 100, 2, kAlignLeft, 3, 12, 6},
        PlacementCase{"left aligned keeps its width", 0, 1, kAlignLeft, 5, 11, 5},
        PlacementCase{"right aligned keeps its border before the slot's end", 0, 1, kAlignRight, 5, 14, 5},
        PlacementCase{"right aligned without border ends on the slot's end", 0, 0, kAlignRight, 5, 15, 5},
        PlacementCase{"centred ignores the border", 0, 3, kAlignCenter, 4, 13, 4},
        PlacementCase{"centred wider than its slot starts before it", 0, 0, kAlignCenter, 15, 8, 15}));

TEST(PlaceInRectangle, PlasticFillsItsSlotAndACollapsedControlKeepsItsHeight) {
    NControl window(nullptr, NString());
    WrappedText& text = window.AddChild<WrappedText>(10);
    // With ratios of zero an ordinary control keeps its own size; a plastic one takes the whole 30
    // x 20 slot nonetheless.
    text.SetLayoutRatio(0, 0);
    text.PlaceInRectangle({0, 0, 29, 19});
    EXPECT_EQ(text.GetWidth(), 30);
    EXPECT_EQ(text.GetHeight(), 20);

    NControl& folded = AddBox(window, 40, 50, 100, 100);
    folded.EditState().collapsed = true;
    // The collapsed width of 0 leaves the width alone, so it follows the slot to 60. The stored
    // height stays 50 despite its weight, and just the effective height becomes 20.
    folded.StoreCollapsedSize(0, 20);
    folded.PlaceInRectangle({0, 0, 59, 99});
    EXPECT_EQ(folded.GetWidth(), 60);
    EXPECT_EQ(folded.GetHeight(), 50);
    EXPECT_EQ(folded.GetEffectiveSize(), (NSize{60, 20}));
}

TEST(SizeComputers, CountBordersCollapsedExtentsAndFixedDirections) {
    NControl window(nullptr, NString());
    NControl& folded = AddBox(window, 30, 50, 100, 100);
    folded.EditState().collapsed = true;
    folded.StoreCollapsedSize(0, 20);
    folded.SetLayoutBorder(1, 3);
    folded.StoreMinimalSize(10, 10);
    const NLayout::CurrentSizeComputer current;
    const NLayout::MinimalSizeComputer minimal;
    // Borders count on both sides: 20 collapsed + 2 x 3 = 26 high, 30 + 2 x 1 = 32 wide. The
    // minimal computer makes the width 10 + 2 = 12 but counts nothing for the collapsed, weighted
    // height, not even its borders.
    EXPECT_EQ(current.GetHeight(folded), 26);
    EXPECT_EQ(minimal.GetHeight(folded), 0);
    EXPECT_EQ(current.GetWidth(folded), 32);
    EXPECT_EQ(minimal.GetWidth(folded), 12);

    // A fixed direction counts at least the current extent; a weighted one only the minimal.
    NControl& fixed = AddBox(window, 30, 40, 0, 100);
    fixed.StoreMinimalSize(10, 10);
    EXPECT_EQ(minimal.GetWidth(fixed), 30);
    EXPECT_EQ(minimal.GetHeight(fixed), 10);

    WrappedText& text = window.AddChild<WrappedText>(10);
    text.StoreSize(100, 100);
    text.StoreMinimalSize(12, 7);
    // A plastic control counts with its minimal size even in the current computer, so the stored
    // 100 x 100 has no effect.
    EXPECT_EQ(current.GetWidth(text), 12);
    EXPECT_EQ(current.GetHeight(text), 7);
}

TEST(Layout, InsertAppliesDefaultBordersAndExtractRefusesWhatItDoesNotHold) {
    NControl window(nullptr, NString());
    NControl& kept = AddBox(window, 10, 10);
    NControl& cleared = AddBox(window, 10, 10);
    kept.SetLayoutBorder(3, 5);
    cleared.SetLayoutBorder(3, 5);
    NLayout& layout = window.MakeLayout<NLayout>();
    layout.Insert(kept);
    // Defaults act at the moment of insertion: the control inserted before this call keeps its
    // borders, the one after it loses them.
    layout.SetDefaultBorders(0, 0);
    layout.Insert(cleared);
    EXPECT_EQ(kept.GetLayoutBorderX(), 3);
    EXPECT_EQ(kept.GetLayoutBorderY(), 5);
    EXPECT_EQ(cleared.GetLayoutBorderX(), 0);
    EXPECT_EQ(cleared.GetLayoutBorderY(), 0);
    EXPECT_TRUE(kept.GetState().laidOut);
    EXPECT_EQ(kept.GetOwnerLayout(), &layout);

    layout.Extract(kept);
    EXPECT_FALSE(kept.GetState().laidOut);
    EXPECT_EQ(kept.GetOwnerLayout(), nullptr);
    try {
        layout.Extract(kept);
        FAIL() << "a second extraction must throw";
    } catch (const NException& e) {
        EXPECT_EQ(e.Message(), NString("Index out of range."));
    }
    EXPECT_EQ(layout.GetControls().GetCount(), 1);
    // The base class places nothing and hands the rectangle back unchanged.
    EXPECT_EQ(layout.Arrange(window, {1, 2, 3, 4}), (NRect{1, 2, 3, 4}));
}

TEST(Layout, ADestroyedControlLeavesItsLayoutAndADeletedLayoutReleasesItsControls) {
    NControl window(nullptr, NString());
    NControl* gone = &AddBox(window, 10, 10);
    NControl& stays = AddBox(window, 10, 10);
    NLayout& layout = window.MakeLayout<NLayout>();
    layout.AddControl(*gone);
    layout.AddControl(stays);
    // A control given to another layout leaves the first, so that its destruction reaches the one holding it.
    NLayout& other = window.MakeLayout<NLayout>();
    other.AddControl(*gone);
    EXPECT_EQ(gone->GetOwnerLayout(), &other);
    delete gone;
    ASSERT_EQ(layout.GetControls().GetCount(), 1);
    EXPECT_EQ(layout.GetControls()[0], &stays);
    EXPECT_TRUE(other.GetControls().IsEmpty());
    // The controls outlive their layouts and are released from them; the references to both
    // layouts must not be used after this call.
    window.DeleteLayouts();
    EXPECT_FALSE(stays.GetState().laidOut);
    EXPECT_EQ(stays.GetOwnerLayout(), nullptr);
}

TEST(OccupyBorderLayout, KeepsItsMarginsFreeAndTakesNoControl) {
    NControl window(nullptr, NString());
    NLayoutOccupyBorder& layout = window.MakeLayout<NLayoutOccupyBorder>(10, 20, 30, 40);
    EXPECT_EQ(layout.Arrange(window, {0, 0, 99, 99}), (NRect{10, 20, 69, 59}));
    // In ten pixels the right edge would come to 9 - 30 = -21. It is held at the left edge, 10,
    // and the bottom at the top edge, 20, so the rectangle does not turn inside out.
    EXPECT_EQ(layout.Arrange(window, {0, 0, 9, 9}), (NRect{10, 20, 10, 20}));

    NLayoutSizes sizes;
    sizes.extentWidth = 100;
    layout.ComputeCurrentSize(window, sizes);
    EXPECT_EQ(sizes.needWidth, 40);
    EXPECT_EQ(sizes.needHeight, 60);
    EXPECT_EQ(sizes.extentWidth, 60);
    EXPECT_EQ(sizes.extentHeight, 60);

    NControl& box = AddBox(window, 10, 10);
    try {
        layout.AddControl(box);
        FAIL() << "an occupy-border layout takes no control";
    } catch (const NException& e) {
        EXPECT_EQ(e.Message(), NString("Service \"add control to occupy-space layout\" is not implemented."));
    }
    EXPECT_TRUE(layout.GetControls().IsEmpty());
    EXPECT_FALSE(box.GetState().laidOut);

    NXMLItem element("occupyborder");
    // Margins without an attribute keep their values: left becomes 1 and the bottom edge 99 - 4 =
    // 95, while top 20 and right 30 remain.
    element.SetAttribute("x1", "1");
    element.SetAttribute("y2", "4");
    element.SetAttribute("layoutspace", "3");
    layout.LoadFromXml(element);
    EXPECT_EQ(layout.GetSpace(), 3);
    EXPECT_EQ(layout.Arrange(window, {0, 0, 99, 99}), (NRect{1, 20, 69, 95}));
}

// A description may give numbers far beyond any screen. They are held to 32767, so that no sum over the
// controls leaves 32 bits and a grid does not allocate billions of rows; a column whose weights ask for more
// than 32 bits hold asks for the longest length there is instead of a wrapped-around one.
TEST(LayoutAttributes, OutlandishNumbersAreHeldAndSharesDoNotWrapAround) {
    NControl window(nullptr, NString());
    auto& grid = window.MakeLayout<NLayoutGrid>(1);
    NXMLItem gridElement("grid");
    gridElement.SetAttribute("rows", "99999999999");
    // This is -2^32, whose low 32 bits are all zero; expecting -32767 shows that the limit applies
    // to the full value, not to a truncated one.
    gridElement.SetAttribute("layoutspace", "-4294967296");
    grid.LoadFromXml(gridElement);
    EXPECT_EQ(grid.GetRowCount(), 32767);
    EXPECT_EQ(grid.GetSpace(), -32767);

    auto& column = window.MakeLayout<NLayoutVertical>();
    NXMLItem columnElement("vertical");
    columnElement.SetAttribute("layoutspace", "99999999999");
    column.LoadFromXml(columnElement);
    EXPECT_EQ(column.GetSpace(), 32767);
    NXMLItem far("control");
    far.SetAttribute("space", "2147483647");
    for (const int32_t weight : {1, 32767, 32767}) {
        NControl& box = AddBox(window, 32767, 32767, 32767, weight);
        box.SetLayoutBorder(32767, 32767);
        column.AddControl(box);
        column.LoadControlPlacement(box, far);
        EXPECT_EQ(box.GetLayoutSpace(), 32767);
    }
    // Each control counts 0 + 2 x 32767 down; the one of weight 1 gets its share only from a column of
    // 65535 x 65534 pixels, more than 32 bits hold.
    NLayoutSizes sizes;
    column.ComputeMinimalSize(window, sizes);
    EXPECT_EQ(sizes.extentHeight, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(sizes.needWidth, 32767 + 65534);
    // No result is compared here; the call just has to get through these extremes in a slot far
    // smaller than they ask for.
    column.Arrange(window, {0, 0, 99, 99});
}

} // namespace
