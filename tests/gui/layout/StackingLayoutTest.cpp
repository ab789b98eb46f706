/*
 * Checks the stacking, switch and corner layouts by plain arithmetic, without painting or a window
 * system. Each test builds a parentless control, gives it a layout and small boxes, then calls
 * Arrange or one of the measuring methods directly and compares rectangles. Right and bottom edges
 * are inclusive, so {0, 0, 199, 99} is 200 x 100. Arrange places the controls and returns the area
 * left for whatever comes next, and several tests hold that result against the measured sizes,
 * because placing and measuring have to agree.
 */
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "layout/LayoutTestControls.h"

#include <gtest/gtest.h>

#include <vector>

// No style: the spacing is each layout's own space, set to 4 as a style would.

namespace {

constexpr int32_t kSp = 4;

// Works for layouts that are created without arguments. The space has to be set before the layout
// is arranged or measured, since the expected numbers include it.
template <class L> L& MakeSpaced(NControl& owner) {
    L& layout = owner.MakeLayout<L>();
    layout.SetSpace(kSp);
    return layout;
}

// Stacking runs down the strip, while the thickness comes from the largest width.
TEST(SideLayout, ALeftStripTakesItsWidestControlAndStacksThemDownIt) {
    NControl window(nullptr, NString());
    auto& strip = MakeSpaced<NLayoutLeft>(window);
    NControl& narrow = AddBox(window, 40, 10, 100, 100);
    NControl& wide = AddBox(window, 60, 10, 100, 100);
    strip.AddControl(narrow);
    strip.AddControl(wide);
    // The strip takes 60 for the wider box and 4 of spacing, so the rest starts at x = 64.
    EXPECT_EQ(strip.Arrange(window, {0, 0, 199, 99}), (NRect{64, 0, 199, 99}));
    // Both fill the strip's width; the free height (100 - 2 x 4 + 4) is shared by equal weights.
    EXPECT_EQ(narrow.GetRectangleInParent(), (NRect{0, 0, 59, 47}));
    EXPECT_EQ(wide.GetRectangleInParent(), (NRect{0, 52, 59, 99}));
}

// One column to share out. The three lists run in parallel, one entry per control, and the test
// indexes heights and tops by the number of weights, so all three must be equally long.
struct ShareCase {
    // Shown in the failure message to tell the cases apart.
    const char* what;
    std::vector<int32_t> weights;
    std::vector<int32_t> heights;
    std::vector<int32_t> tops;
};

class ColumnShare : public testing::TestWithParam<ShareCase> {};

// Each control starts 20 x 10 with its weight as vertical ratio. The height 10 matters only where
// a control stays fixed.
TEST_P(ColumnShare, WeightsShareTheFreeHeightTheLastTakingTheRest) {
    const ShareCase& c = GetParam();
    NControl window(nullptr, NString());
    auto& column = MakeSpaced<NLayoutVertical>(window);
    std::vector<NControl*> controls;
    for (int32_t weight : c.weights) {
        controls.push_back(&AddBox(window, 20, 10, 100, weight));
        column.AddControl(*controls.back());
    }
    // The area grows by the gaps between the controls, so exactly 100 pixels remain to be shared
    // however many controls a case has. Three controls have two gaps, 8 pixels, and the area ends
    // at 107.
    const int32_t gaps = kSp * (static_cast<int32_t>(c.weights.size()) - 1);
    // A column is a client layout: it returns the empty rectangle even when its controls leave
    // height unused, as in the case with only negative weights, where 80 pixels stay free.
    EXPECT_EQ(column.Arrange(window, {0, 0, 19, 99 + gaps}), kEmptyRect);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->GetHeight(), c.heights[i]) << c.what << ", control " << i;
        EXPECT_EQ(controls[i]->GetY(), c.tops[i]) << c.what << ", control " << i;
    }
}

// Shares are rounded down and the last weighted control takes the remainder. For weights 1 and 2,
// 100 / 3 gives 33, the second gets 67 and starts at 33 + 4 = 37. For thirds the last is 34 high
// and starts at 2 x (33 + 4) = 74.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnShare,
    testing::Values(ShareCase{"1 and 2", {1, 2}, {33, 67}, {0, 37}},
                    ShareCase{"thirds", {1, 1, 1}, {33, 33, 34}, {0, 37, 74}},
                    // A negative ratio counts as 0: fixed at its height, not a weight that cancels the other.
                    ShareCase{"negative and positive", {-5, 5}, {10, 90}, {0, 14}},
                    ShareCase{"only negative", {-1, -2}, {10, 10}, {0, 14}}));

// The space read from the element belongs to the one control and adds to the layout's own spacing
// instead of replacing it.
TEST(SideLayout, AControlsSpaceFromTheDescriptionStaysAfterIt) {
    NControl window(nullptr, NString());
    auto& top = MakeSpaced<NLayoutTop>(window);
    NControl& first = AddBox(window, 20, 10);
    NControl& second = AddBox(window, 20, 10);
    top.AddControl(first);
    top.AddControl(second);
    NXMLItem element("control");
    element.SetAttribute("space", "10");
    top.LoadControlPlacement(first, element);
    top.Arrange(window, {0, 0, 99, 99});
    // 20 for the first box, 10 of its own space and 4 of layout spacing.
    EXPECT_EQ(second.GetX(), 34);
    // Adding a control again clears what a description gave it.
    top.Extract(first);
    top.AddControl(first);
    EXPECT_EQ(first.GetLayoutSpace(), 0);
}

// A strip reports its thickness as needed size, spacing included, and its length as extent. The
// gap tells how much of the need is spacing that may be dropped later.
TEST(SideLayout, MeasuresAsABandWhoseSpacingDropsWhenTheClientAreaStaysEmpty) {
    NControl window(nullptr, NString());
    auto& top = MakeSpaced<NLayoutTop>(window);
    NControl& bar = AddBox(window, 30, 20);
    top.AddControl(bar);
    NLayoutSizes sizes;
    top.ComputeCurrentSize(window, sizes);
    // 20 for the bar and 4 of spacing; the same 4 is reported again in gapTop.
    EXPECT_EQ(sizes.needHeight, 24);
    EXPECT_EQ(sizes.extentHeight, 0);
    EXPECT_EQ(sizes.gapTop, 4);
    EXPECT_EQ(sizes.extentWidth, 30);

    window.ComputeMinimalSizes();
    EXPECT_EQ(window.GetMinimalSize(), (NSize{30, 20}));
    // With something in the client area the spacing between it and the strip stays.
    NControl& free = AddBox(window, 10, 10);
    // This box belongs to no layout, so it counts as content of the client area. Its 10 pixels
    // come below the strip's 24, which makes 34, while the width stays at the bar's 30.
    free.StorePosition(0, 0);
    window.ComputeMinimalSizes();
    EXPECT_EQ(window.GetMinimalSize(), (NSize{30, 34}));
}

TEST(SideLayout, AStripIsMeasuredAsThickAsItIsPlaced) {
    // A growing control that could do with less than it is (a button at the style's default height):
    // the strip is placed as thick as the control is, so its minimal size counts that, not the minimum.
    for (const bool column : {false, true}) {
        SCOPED_TRACE(column ? "left" : "top");
        NControl window(nullptr, NString());
        // The two arms have different layout types, so one is cast to the common base to give the
        // conditional a single type.
        NLayout& strip =
            column ? static_cast<NLayout&>(MakeSpaced<NLayoutLeft>(window)) : MakeSpaced<NLayoutTop>(window);
        NControl& grower = AddBox(window, 40, 30, 100, 100);
        // Smaller than the box in both directions, so a strip measured by the minimum would come
        // out as 14 or 24 instead of 44 or 34.
        grower.StoreMinimalSize(10, 20);
        strip.AddControl(grower);
        NLayoutSizes sizes;
        strip.ComputeMinimalSize(window, sizes);
        const NRect rest = strip.Arrange(window, {0, 0, 99, 99});
        // The area starts at 0, so the near edge of the rest equals the thickness taken, spacing
        // included: 44 for the left strip, 34 for the top one.
        EXPECT_EQ(column ? sizes.needWidth : sizes.needHeight, column ? rest.left : rest.top);
        EXPECT_EQ(column ? grower.GetWidth() : grower.GetHeight(), column ? 40 : 30);
    }
}

TEST(SideLayout, InvisibleControlsTakeNoRoomAndAClientLayoutLeavesNothing) {
    NControl window(nullptr, NString());
    auto& top = MakeSpaced<NLayoutTop>(window);
    NControl& hidden = AddBox(window, 30, 20);
    hidden.EditState().visible = false;
    top.AddControl(hidden);
    // With no visible control the strip drops its spacing too, and the area comes back whole.
    EXPECT_EQ(top.Arrange(window, {0, 0, 99, 99}), (NRect{0, 0, 99, 99}));
    NLayoutSizes sizes;
    top.ComputeCurrentSize(window, sizes);
    EXPECT_EQ(sizes.needHeight, 0);
    EXPECT_EQ(sizes.extentWidth, 0);

    auto& client = MakeSpaced<NLayoutHorizontal>(window);
    // A client layout takes everything even without controls.
    EXPECT_EQ(client.Arrange(window, {0, 0, 99, 99}), kEmptyRect);
    auto& bottom = MakeSpaced<NLayoutBottom>(window);
    NControl& late = AddBox(window, 30, 20);
    bottom.AddControl(late);
    // A strip arranged after the client area is used up still subtracts its 20 + 4, so the bottom
    // edge goes from -1 to -25. The result is not clamped, and callers must cope with negative
    // extents.
    EXPECT_EQ(bottom.Arrange(window, kEmptyRect), (NRect{0, 0, -1, -25}));
}

TEST(SideLayout, ASinglePlasticControlTakesItsHeightFromTheStripWidth) {
    NControl window(nullptr, NString());
    auto& top = MakeSpaced<NLayoutTop>(window);
    WrappedText& text = window.AddChild<WrappedText>(25);
    top.AddControl(text);
    // 60 pixels hold 10 cells a line: 3 lines of 8.
    EXPECT_EQ(top.Arrange(window, {0, 0, 59, 99}), (NRect{0, 28, 59, 99}));
    // Arranging also stores the height worked out from the width as the control's minimal height.
    EXPECT_EQ(text.GetMinimalSize().height, 24);
    EXPECT_EQ(text.GetRectangleInParent(), (NRect{0, 0, 59, 23}));
}

// Placing and measuring throw for such a direction, while the query for plastic directions answers
// 0.
TEST(SideLayout, ADirectionOutsideTheFourSidesIsRefused) {
    NControl window(nullptr, NString());
    auto& side = window.MakeLayout<NLayoutSide>(static_cast<NLayoutDirection>(4));
    side.AddControl(AddBox(window, 10, 10));
    EXPECT_THROW(side.Arrange(window, {0, 0, 9, 9}), NException);
    NLayoutSizes sizes;
    EXPECT_THROW(side.ComputeCurrentSize(window, sizes), NException);
    EXPECT_EQ(side.GetPlasticDirections(), 0);
}

// Hidden controls are skipped when placing but still count when measuring, so the measured size
// does not depend on which page is shown.
TEST(SwitchLayout, PlacesTheFirstVisibleControlAndLeavesTheRestOfAFixedOne) {
    NControl window(nullptr, NString());
    auto& overlay = MakeSpaced<NLayoutSwitch>(window);
    NControl& hidden = AddBox(window, 80, 80);
    hidden.EditState().visible = false;
    NControl& shown = AddBox(window, 50, 30);
    overlay.AddControl(hidden);
    overlay.AddControl(shown);
    EXPECT_EQ(overlay.Arrange(window, {0, 0, 99, 99}), (NRect{53, 33, 99, 99}));
    EXPECT_EQ(shown.GetRectangleInParent(), (NRect{0, 0, 49, 29}));

    // Measured as large as its largest control, shown or not.
    NLayoutSizes sizes;
    // The size is reported as extent and not as need: 80 x 80 comes from the hidden box, the shown
    // one being only 50 x 30.
    overlay.ComputeCurrentSize(window, sizes);
    EXPECT_EQ(sizes.extentWidth, 80);
    EXPECT_EQ(sizes.extentHeight, 80);
    EXPECT_EQ(sizes.needWidth, 0);
}

class CornerLayout : public testing::Test {
protected:
    // Must be declared before the corner layout, whose initializer already uses it.
    NControl window{nullptr, NString()};
    NLayoutCorner& corner = window.MakeLayout<NLayoutCorner>();

    // Assigns a control to a place the way a loaded description does; the call also adds it to the
    // layout.
    void Target(NControl& control, const char* target) {
        NXMLItem element("control");
        element.SetAttribute("target", target);
        corner.LoadControlPlacement(control, element);
    }
};

TEST_F(CornerLayout, TargetsIgnoreCaseAndACornerTakesOneControl) {
    NControl& first = AddBox(window, 10, 10);
    NControl& second = AddBox(window, 12, 12);
    Target(first, "CORNER2");
    EXPECT_EQ(corner.GetCorner(NLayoutCorner::Target::BottomLeft), &first);
    Target(second, "corner2");
    // The newcomer displaces the first control, which leaves the layout altogether: it is no
    // longer marked as laid out, and the count stays at 1.
    EXPECT_EQ(corner.GetCorner(NLayoutCorner::Target::BottomLeft), &second);
    EXPECT_FALSE(first.GetState().laidOut);
    EXPECT_EQ(corner.GetControls().GetCount(), 1);

    NControl& stray = AddBox(window, 10, 10);
    // An unknown target and a missing one both throw, and the control must not be left half added.
    EXPECT_THROW(Target(stray, "middle"), NException);
    NXMLItem untargeted("control");
    EXPECT_THROW(corner.LoadControlPlacement(stray, untargeted), NException);
    EXPECT_FALSE(stray.GetState().laidOut);
}

TEST_F(CornerLayout, ADeletedCornerControlIsNotPlacedAgain) {
    NControl* box = &AddBox(window, 10, 10);
    Target(*box, "corner3");
    // The layout still lists the box here, so its destruction has to clear the corner; otherwise
    // the next Arrange would use a dangling pointer.
    delete box;
    EXPECT_EQ(corner.GetCorner(NLayoutCorner::Target::BottomRight), nullptr);
    EXPECT_EQ(corner.Arrange(window, {0, 0, 99, 99}), (NRect{0, 0, 99, 99}));
}

TEST_F(CornerLayout, BarsAndTheirCornerBoxSurroundTheRest) {
    NControl& vertical = AddBox(window, 10, 10, 0, 100);
    NControl& horizontal = AddBox(window, 10, 10, 100, 0);
    NControl& box = AddBox(window, 10, 10);
    box.StoreMinimalSize(10, 10);
    vertical.StoreMinimalSize(10, 10);
    horizontal.StoreMinimalSize(10, 10);
    Target(vertical, "right");
    Target(horizontal, "bottom");
    Target(box, "corner3");
    // The right bar takes columns 90 to 99 and the bottom bar rows 70 to 79. The box fills the
    // square where they meet, so both bars stop short of it.
    EXPECT_EQ(corner.Arrange(window, {0, 0, 99, 79}), (NRect{0, 0, 89, 69}));
    EXPECT_EQ(vertical.GetRectangleInParent(), (NRect{90, 0, 99, 69}));
    EXPECT_EQ(horizontal.GetRectangleInParent(), (NRect{0, 70, 89, 79}));
    EXPECT_EQ(box.GetRectangleInParent(), (NRect{90, 70, 99, 79}));
}

TEST_F(CornerLayout, TheGapFollowsEveryFilledStripAndIsMeasuredAsArranged) {
    NControl& vertical = AddBox(window, 10, 10, 0, 100);
    NControl& horizontal = AddBox(window, 10, 10, 100, 0);
    vertical.StoreMinimalSize(10, 10);
    horizontal.StoreMinimalSize(10, 10);
    Target(vertical, "right");
    Target(horizontal, "bottom");
    corner.SetGap(3);
    // The strips start at 90 and 70; a gap of 3 before each puts the last free pixel at 86 and 66.
    EXPECT_EQ(corner.Arrange(window, {0, 0, 99, 79}), (NRect{0, 0, 86, 66}));
    NLayoutSizes sizes;
    corner.ComputeMinimalSize(window, sizes);
    // 10 for the bar and 3 for the gap, the same 13 that Arrange took off the width.
    EXPECT_EQ(sizes.needWidth, 13);
    EXPECT_EQ(sizes.needHeight, 13);

    // A hidden bar leaves its strip empty: neither strip nor gap, in both operations.
    horizontal.EditState().visible = false;
    EXPECT_EQ(corner.Arrange(window, {0, 0, 99, 79}), (NRect{0, 0, 86, 79}));
    NLayoutSizes without;
    corner.ComputeMinimalSize(window, without);
    EXPECT_EQ(without.needWidth, 13);
    EXPECT_EQ(without.needHeight, 0);

    // So does a hidden corner control: the right column runs down to the bottom.
    NControl& box = AddBox(window, 10, 10);
    box.StoreMinimalSize(10, 10);
    Target(box, "corner3");
    box.EditState().visible = false;
    // The horizontal bar is still hidden, so the box is the only control left that could have kept
    // the bottom strip open.
    EXPECT_EQ(corner.Arrange(window, {0, 0, 99, 79}), (NRect{0, 0, 86, 79}));
    EXPECT_EQ(vertical.GetRectangleInParent(), (NRect{90, 0, 99, 79}));
    NLayoutSizes hidden;
    corner.ComputeMinimalSize(window, hidden);
    EXPECT_EQ(hidden.needHeight, 0);
}

} // namespace
