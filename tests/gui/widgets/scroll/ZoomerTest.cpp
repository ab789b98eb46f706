/*
 * Checks a zoomer, which keeps a visible part (start and size) inside a floating-point range and
 * mirrors it onto an integer scroll bar. The range tests drive it directly, without a window: each
 * call changes the view, and the tests then compare the view, the bar, the buttons' enabled states
 * and the bound variables. The window tests go the other way, from a click on a button through the
 * pumped events to the posted change and the repaint of the linked view. Most calls take a flag
 * that says whether the change is posted, and the tests count deliveries to tell the user's
 * changes from code's.
 */
#include "ScrollTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NZoomer.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using Direction = NScrollBar::Direction;

// 2^30 - 1, the bar's maximum. A bar position p stands for the start minimum + p / kBarUnits *
// (maximum - minimum), so on a range 10 wide one bar unit is about 9.3e-9.
constexpr int32_t kBarUnits = 1073741823;

// A button that was not built counts as disabled, because GetButton returns null for it. An
// EXPECT_FALSE on this therefore does not prove that the button exists.
bool Enabled(const NZoomer& zoomer, NZoomer::Buttons button) {
    const NControl* control = zoomer.GetButton(button);
    return control != nullptr && control->GetState().enabled;
}

/// The visible part lies inside the range, is at least the minimal size, and everything is finite.
void ExpectConsistent(const NZoomer& zoomer) {
    EXPECT_TRUE(std::isfinite(zoomer.GetStart()));
    EXPECT_TRUE(std::isfinite(zoomer.GetSize()));
    EXPECT_GE(zoomer.GetSize(), zoomer.GetMinimalSize());
    EXPECT_GE(zoomer.GetStart(), zoomer.GetMinimum());
    // A view held at the minimal size can be wider than the range itself, and then it has to stick
    // out past the maximum. The upper end is checked only where the view can fit.
    if (zoomer.GetSize() <= zoomer.GetMaximum() - zoomer.GetMinimum()) {
        // The relative slack grows with the maximum, since a sum near 1e300 rounds by far more
        // than 1e-12. The absolute part serves maxima near zero.
        EXPECT_LE(zoomer.GetStart() + zoomer.GetSize(), zoomer.GetMaximum() * (1 + 1e-12) + 1e-12);
    }
    // The bar is dereferenced unchecked, so the zoomer passed in must already have its parts.
    const NScrollBar& bar = *zoomer.GetScrollBar();
    EXPECT_GE(bar.GetPosition(), 0);
    EXPECT_LE(bar.GetPosition(), kBarUnits);
}

TEST(ZoomerRange, ZoomingInKeepsTheMiddleUntilTheMinimalSize) {
    NZoomer zoomer(nullptr, "zoomer", Direction::Horizontal, 0.0, 1.0, NZoomer::kAllZoomButtons, 0.1);
    // The whole range is visible at first, so there is nothing to zoom out to and the default view
    // is already shown.
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomOutButton));
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomDefaultButton));
    long double expected = 1.0L;
    // Each step multiplies the size by 0.8. Ten steps give 0.8^10 = 0.1074, still above the
    // minimal size of 0.1, so zooming in stays enabled throughout.
    for (int step = 1; step <= 10; ++step) {
        zoomer.ZoomIn(false);
        expected *= 0.8L;
        EXPECT_NEAR(zoomer.GetSize(), static_cast<double>(expected), 1e-12) << step;
        EXPECT_NEAR(zoomer.GetStart() + zoomer.GetSize() / 2, 0.5, 1e-12) << step;
        EXPECT_TRUE(Enabled(zoomer, NZoomer::kZoomInButton));
    }
    EXPECT_NEAR(zoomer.GetSize(), 0.107, 1e-3);
    // An eleventh step would give 0.0859, so the size stops at 0.1 and the start is 0.5 - 0.05 =
    // 0.45.
    zoomer.ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 0.1);
    EXPECT_NEAR(zoomer.GetStart(), 0.45, 1e-12) << "held at the minimal size, still about the middle";
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomInButton));
    EXPECT_TRUE(Enabled(zoomer, NZoomer::kZoomOutButton));
    EXPECT_TRUE(Enabled(zoomer, NZoomer::kZoomDefaultButton));

    zoomer.ZoomOut(false);
    // Zooming out divides by 0.8, counted from the held size: 0.1 / 0.8 = 0.125, not back to the
    // 0.107 before it.
    EXPECT_NEAR(zoomer.GetSize(), 0.125, 1e-12);
    EXPECT_NEAR(zoomer.GetStart() + zoomer.GetSize() / 2, 0.5, 1e-12);
    zoomer.ZoomDefault(false);
    EXPECT_EQ(zoomer.GetStart(), 0.0);
    EXPECT_EQ(zoomer.GetSize(), 1.0);
    EXPECT_TRUE(Enabled(zoomer, NZoomer::kZoomInButton));
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomOutButton));
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomDefaultButton));
}

TEST(ZoomerRange, ZoomingAtAPointKeepsThatPointInPlace) {
    NZoomer zoomer(nullptr, "zoomer", Direction::Horizontal, 0.0, 100.0, 0, 1.0);
    zoomer.SetRange(0.0, 100.0, 20.0, 50.0, false);
    // The point's place within the view as a fraction: (30 - 20) / 50 = 0.2. At size 40 the start
    // must become 30 - 0.2 * 40 = 22 to keep it.
    const double share = (30.0 - zoomer.GetStart()) / zoomer.GetSize();
    zoomer.ZoomInAt(30.0, false);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 40.0);
    EXPECT_DOUBLE_EQ((30.0 - zoomer.GetStart()) / zoomer.GetSize(), share);
    zoomer.ZoomOutAt(30.0, false);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 50.0);
    EXPECT_NEAR(zoomer.GetStart(), 20.0, 1e-12);
    // A ratio of the whole range about the middle, limited to the range.
    zoomer.SetZoomRatio(0.2, false);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 20.0);
    // The middle kept is that of the current view, 20 + 50 / 2 = 45, and not the range's 50. Hence
    // 45 - 10 = 35.
    EXPECT_DOUBLE_EQ(zoomer.GetStart(), 35.0);
    zoomer.SetStart(95.0, false);
    // The size wins over the wanted start: with 20 visible, the last start that fits is 100 - 20 =
    // 80.
    EXPECT_DOUBLE_EQ(zoomer.GetStart(), 80.0);
    zoomer.SetSize(1000.0, false);
    EXPECT_DOUBLE_EQ(zoomer.GetStart(), 0.0);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 100.0);
}

TEST(ZoomerRange, TheBarMapsTheRangeOntoThirtyBitsAndBack) {
    NZoomer zoomer(nullptr, "zoomer", Direction::Vertical, 10.0, 20.0, 0, 0.5);
    double start = 0.0;
    double end = 0.0;
    // The zoomer writes through these pointers, the second one receiving start + size. It does so
    // even when the change is not posted, as the 12 and 14 below show.
    zoomer.SetBoundValues(&start, &end);
    NPostCounter changes(zoomer);
    zoomer.SetRange(10.0, 20.0, 12.0, 2.0, false);
    NScrollBar& bar = *zoomer.GetScrollBar();
    EXPECT_EQ(bar.GetMaximum(), kBarUnits);
    // The start lies (12 - 10) / 10 = 0.2 into the range. The position is cut off, 214748364.6
    // becoming 214748364, whereas the page is rounded to 214748365. The increase is 0.15 of the
    // page share.
    EXPECT_EQ(bar.GetPosition(), static_cast<int32_t>(0.2 * kBarUnits));
    EXPECT_EQ(bar.GetPageSize(), static_cast<int32_t>(std::floor(0.2 * kBarUnits + 0.5)));
    EXPECT_EQ(bar.GetIncrease(), static_cast<int32_t>(0.15 * 0.2 * kBarUnits));
    EXPECT_EQ(start, 12.0);
    EXPECT_EQ(end, 14.0);
    EXPECT_EQ(changes.Delivered(), 0) << "code's changes post nothing";

    // The bar's own change handler turns its position back into a start.
    NOnNotifyParams params;
    zoomer.OnScroll(params);
    // Cutting off the position loses less than one bar unit, here about 5.6e-9 of the range's
    // values, so the way back is exact only to within 1e-8.
    EXPECT_NEAR(zoomer.GetStart(), 12.0, 1e-8);
    EXPECT_EQ(changes.Delivered(), 1);
    // One page further, from 12 to 14. Delivered counts anew after each call, so the 1 expected
    // next is this move alone.
    bar.SetPosition(bar.GetPosition() + bar.GetPageSize(), true);
    EXPECT_EQ(changes.Delivered(), 1) << "the handler's update posts the zoomer's change";
    EXPECT_NEAR(start, 14.0, 1e-8);
    EXPECT_NEAR(end, 16.0, 1e-8);
}

TEST(ZoomerRange, ARangeBelowTheMinimalSizeShowsTheMinimalSizeFromTheMinimum) {
    // A range of no width: the view is wider than the range and can neither shrink nor grow, so
    // both buttons are off.
    NZoomer zoomer(nullptr, "zoomer", Direction::Horizontal, 5.0, 5.0, NZoomer::kAllZoomButtons, 0.25);
    EXPECT_EQ(zoomer.GetSize(), 0.25);
    EXPECT_EQ(zoomer.GetStart(), 5.0);
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomInButton));
    EXPECT_FALSE(Enabled(zoomer, NZoomer::kZoomOutButton));
    ExpectConsistent(zoomer);
}

TEST(ZoomerRange, StateKeepsTheViewAndNonFiniteValuesKeepTheCurrentOnes) {
    NZoomer saved(nullptr, "zoomer", Direction::Horizontal, -50.0, 150.0, 0, 1.0);
    saved.SetRange(-50.0, 150.0, 12.5, 37.25, false);
    NXMLItem item("zoomer");
    EXPECT_TRUE(saved.SaveState(item));
    // The range and minimal size differ from the saved zoomer's, so the values expected below can
    // only come from the item.
    NZoomer loaded(nullptr, "zoomer", Direction::Horizontal, 0.0, 1.0, 0, 0.01);
    NPostCounter changes(loaded);
    loaded.LoadState(item);
    EXPECT_DOUBLE_EQ(loaded.GetMinimum(), -50.0);
    EXPECT_DOUBLE_EQ(loaded.GetMaximum(), 150.0);
    EXPECT_DOUBLE_EQ(loaded.GetStart(), 12.5);
    EXPECT_DOUBLE_EQ(loaded.GetSize(), 37.25);
    EXPECT_EQ(changes.Delivered(), 0);

    double start = 0.0;
    double end = 0.0;
    // 1e400 is beyond the largest double, about 1.8e308, and so not finite once read, while 1e300
    // is an ordinary finite number that may be taken over.
    const char* const bad[] = {"nan", "inf", "-inf", "1e400", "-1e400", "", "abc", "1e300"};
    for (const char* text : bad) {
        NZoomer zoomer(nullptr, "zoomer", Direction::Horizontal, 0.0, 1.0, NZoomer::kAllZoomButtons, 0.1);
        zoomer.SetBoundValues(&start, &end);
        // One zoomer goes through all four attributes, so each load starts from what the one
        // before left, including an end already moved to 1e300.
        for (const char* name : {"mmin", "mmax", "pos", "pagesize"}) {
            NXMLItem state("zoomer");
            state.SetAttribute(name, text);
            zoomer.LoadState(state);
            SCOPED_TRACE(testing::Message() << name << "=" << text);
            ExpectConsistent(zoomer);
            EXPECT_TRUE(std::isfinite(start));
            EXPECT_TRUE(std::isfinite(end));
        }
    }

    // Finite ends whose distance a double cannot hold: the whole range would be infinite, and showing it
    // or scrolling would put infinities into the bound variables.
    NZoomer wide(nullptr, "zoomer", Direction::Horizontal, -1e308, 1e308, NZoomer::kAllZoomButtons, 0.1);
    // The distance would be 2e308, more than a double holds. The zoomer falls back to a range one
    // unit wide.
    EXPECT_EQ(wide.GetMaximum() - wide.GetMinimum(), 1.0);
    NXMLItem state("zoomer");
    state.SetAttribute("mmin", "-1e308");
    state.SetAttribute("mmax", "1e308");
    wide.SetBoundValues(&start, &end);
    // Run after each way of giving such ends. The range must be 0 .. 1 again, and neither showing
    // it whole nor scrolling may bring back an infinity.
    const auto showWholeAndScroll = [&] {
        wide.ZoomDefault(false);
        NOnNotifyParams params;
        wide.OnScroll(params);
        EXPECT_EQ(wide.GetMinimum(), 0.0);
        EXPECT_EQ(wide.GetMaximum(), 1.0);
        ExpectConsistent(wide);
        EXPECT_TRUE(std::isfinite(start));
        EXPECT_TRUE(std::isfinite(end));
    };
    wide.LoadState(state);
    showWholeAndScroll();
    // With the ends swapped the distance overflows to minus infinity, which must be caught as
    // well.
    wide.SetRange(1e308, -1e308, 0.0, 1.0, false);
    showWholeAndScroll();
}

TEST(ZoomerRange, ExplainsItselfInHelp) {
    NZoomer zoomer(nullptr, "zoomer", Direction::Horizontal, 0.0, 1.0, NZoomer::kAllZoomButtons, 0.1);
    NXMLItem help("help");
    zoomer.GetHelpText(help);
    EXPECT_EQ(help.GetAttributeOr("controlname", ""), "Zoomer");
    EXPECT_EQ(help.GetAttributeOr("control", ""),
              "Zoomer provides a simple way to zoom and move in an enlargeable view. ");
    EXPECT_EQ(help.GetSubItemCount(), 3);
    EXPECT_TRUE(zoomer.HasItemHints());
    EXPECT_TRUE(zoomer.GetState().helpGroup) << "its parts' help gathers under it";
}

TEST(ZoomerRange, ADescribedZoomerGetsItsPartsLater) {
    NZoomer zoomer(nullptr, "zoomer");
    // Without parts the zoomer still keeps its range and view, so zooming has to work with no bar
    // or buttons to update.
    EXPECT_EQ(zoomer.GetScrollBar(), nullptr);
    zoomer.ZoomIn(false);
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 0.8);
    zoomer.BuildParts(Direction::Vertical, NZoomer::kZoomInButton);
    ASSERT_NE(zoomer.GetScrollBar(), nullptr);
    EXPECT_EQ(zoomer.GetScrollBar()->GetDirection(), Direction::Vertical);
    EXPECT_NE(zoomer.GetButton(NZoomer::kZoomInButton), nullptr);
    EXPECT_EQ(zoomer.GetButton(NZoomer::kZoomOutButton), nullptr);
    // The new bar takes over the view as it stands: size 0.8 about the middle of 0 .. 1 starts at
    // 0.1.
    EXPECT_EQ(zoomer.GetScrollBar()->GetPosition(), static_cast<int32_t>(0.1 * kBarUnits));
}

// ---- In a window.

class ZoomerInWindow : public NGuiFixture {
protected:
    ZoomerInWindow() : window(MakeWindow({300, 60}, {100, 100})) {
        window.SetCaptionType(NCaptionType::None);
        window.SetLinkedControl(&zoomer);
        zoomer.SetLinkedView(&view);
        // A view beside the zoomer's bar, so that repainting one does not repaint the other.
        view.EditState().autoSize = false;
        view.StorePosition(0, 40);
        view.StoreSize(100, 20);
        Show(window);
        Desktop().ActivateWindow(window);
    }

    // Must stay declared before the zoomer and the view, whose initializers add them to this
    // window. Members are initialized in declaration order.
    NWindow& window;
    NZoomer& zoomer =
        window.AddChild<NZoomer>("zoomer", Direction::Horizontal, 0.0, 1.0, NZoomer::kAllZoomButtons, 0.1);
    NControl& view = window.AddChild<NControl>("view");
};

TEST_F(ZoomerInWindow, ButtonsZoomAndTheChangeReachesTheViewOnce) {
    NPostCounter changes(zoomer);
    NControl& zoomIn = *zoomer.GetButton(NZoomer::kZoomInButton);
    const NControl& bar = *zoomer.GetScrollBar();
    // The buttons sit right of the bar, in the order made: "ZoomDefault" outermost.
    EXPECT_LT(bar.GetWindowX() + bar.GetWidth(), zoomIn.GetWindowX());
    EXPECT_GT(zoomer.GetButton(NZoomer::kZoomDefaultButton)->GetWindowX(), zoomIn.GetWindowX());
    ClickAt(zoomIn, zoomIn.GetWidth() / 2, zoomIn.GetHeight() / 2);
    Pump();
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 0.8);
    EXPECT_EQ(changes.Delivered(), 1);
    // The view is repainted for the user's changes, not for code's.
    ASSERT_FALSE(view.IsDirty());
    // Undoes the click without posting, so the view stays clean and the next ZoomIn can show the
    // difference that posting makes.
    zoomer.ZoomOut(false);
    EXPECT_FALSE(view.IsDirty());
    zoomer.ZoomIn(true);
    EXPECT_TRUE(view.IsDirty());
    Pump();
    EXPECT_EQ(changes.Delivered(), 1);

    // A deleted view counts as none.
    delete &view;
    NControl& zoomOut = *zoomer.GetButton(NZoomer::kZoomOutButton);
    ClickAt(zoomOut, zoomOut.GetWidth() / 2, zoomOut.GetHeight() / 2);
    Pump();
    EXPECT_DOUBLE_EQ(zoomer.GetSize(), 1.0);
    // The zoomer has dropped its pointer to the deleted view, so the click above repainted nothing
    // through it. The fixture's own reference dangles from the deletion on and must not be used.
    EXPECT_EQ(zoomer.GetLinkedView(), nullptr);
}

} // namespace
