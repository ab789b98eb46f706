// The GUI description readers of the scroll bar, the zoomer, the scroller and the viewer: the bar's numbers
// brought into its invariants whatever their order, its direction and what that brings, the zoomer's parts
// made once, and the scroller's bars shown or hidden.
#include "support/NDescriptionMarkup.h"
#include "support/NGuiFixture.h"

#include "gui/widgets/NButton.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NZoomer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Direction = NScrollBar::Direction;

/// The scroll bar as the description loader makes it.
NScrollBar MakeDescribedBar() {
    // The empty element in the first case of the range test expects exactly these numbers back:
    // range 0 to 100, page 10, position 0, increase 1. Changing them here changes every row that
    // leaves an attribute out.
    return NScrollBar(nullptr, "bar", Direction::Vertical, 0, 100, 0, 10, 1);
}

TEST(ScrollBarRange, DescribedNumbersAreBroughtIntoTheBarsInvariants) {
    struct Case {
        const char* markup;
        int32_t minimum, maximum, page, position, increase;
        bool enabled;
    };
    // Both ends of the range count, so a page holds at most maximum - minimum + 1 and the position
    // stops at maximum - page + 1. In the second row, position 30 becomes 20 - 5 + 1 = 16; for 0
    // to 9, a page of 50 becomes 10, which fills the range and disables the bar. A negative page
    // becomes 0, and an increase below 1 becomes 1. In the last row the range is cut to -32767 and
    // 32767, and "1e9" counts as 1 because the integer ends at the letter.
    const Case cases[] = {
        {R"(<scrollbar/>)", 0, 100, 10, 0, 1, true},
        {R"(<scrollbar mmin="10" mmax="20" pagesize="5" increase="2" position="30"/>)", 10, 20, 5, 16, 2,
         true},
        {R"(<scrollbar position="-40"/>)", 0, 100, 10, 0, 1, true},
        // A reversed range is empty: no page, the position at the minimum, nothing to scroll.
        {R"(<scrollbar mmin="50" mmax="10" pagesize="5" position="30"/>)", 50, 10, 0, 50, 1, false},
        {R"(<scrollbar mmin="0" mmax="9" pagesize="50"/>)", 0, 9, 10, 0, 1, false},
        {R"(<scrollbar pagesize="-3" increase="0"/>)", 0, 100, 0, 0, 1, true},
        {R"(<scrollbar increase="-5"/>)", 0, 100, 10, 0, 1, true},
        {R"(<scrollbar mmin="-99999999999" mmax="99999999999999999999999" position="99999" pagesize="1e9"/>)",
         -32767, 32767, 1, 32767, 1, true},
    };
    for (const Case& c : cases) {
        // A fresh bar for each row, since a read keeps the numbers its markup leaves out and would
        // carry them into the next row.
        NScrollBar bar = MakeDescribedBar();
        bar.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(bar.GetMinimum(), c.minimum) << c.markup;
        EXPECT_EQ(bar.GetMaximum(), c.maximum) << c.markup;
        EXPECT_EQ(bar.GetPageSize(), c.page) << c.markup;
        EXPECT_EQ(bar.GetPosition(), c.position) << c.markup;
        EXPECT_EQ(bar.GetIncrease(), c.increase) << c.markup;
        EXPECT_EQ(bar.GetState().enabled, c.enabled) << c.markup;
    }
}

class ScrollDescriptionTest : public NGuiFixture {
protected:
    // The base class is constructed before this member, so MakeWindow can be called in the
    // initializer. GoogleTest builds a new fixture for each test, which therefore starts with its
    // own window.
    NWindow& window = MakeWindow({400, 300});
};

TEST_F(ScrollDescriptionTest, ABarIsVerticalUnlessVerticalIsZeroAndGivenSizesWinOverTheDirections) {
    struct Case {
        const char* markup;
        Direction direction;
        int32_t ratioX, ratioY, width, height;
    };
    constexpr int32_t kWidth = NTestStyle::kDefaultWidth;
    constexpr int32_t kHeight = NTestStyle::kDefaultHeight;
    // The attribute is read as a number: "true" is none, counts as zero and gives a horizontal
    // bar. Without given ratios the bar takes 100 along its direction and 0 across it; the row
    // with layoutratiox="7" replaces just that one and keeps 100 for the other.
    const Case cases[] = {
        {R"(<scrollbar/>)", Direction::Vertical, 0, 100, kWidth, kHeight},
        {R"(<scrollbar vertical="1"/>)", Direction::Vertical, 0, 100, kWidth, kHeight},
        {R"(<scrollbar vertical="0"/>)", Direction::Horizontal, 100, 0, kWidth, kHeight},
        {R"(<scrollbar vertical="true"/>)", Direction::Horizontal, 100, 0, kWidth, kHeight},
        {R"(<scrollbar sizex="12" sizey="150" layoutratiox="7"/>)", Direction::Vertical, 7, 100, 12, 150},
        // The direction is the bar's kind: a kind of its own would turn its input and painting across.
        {R"(<scrollbar controltype="hscrollbar"/>)", Direction::Vertical, 0, 100, kWidth, kHeight},
        {R"(<scrollbar vertical="0" controltype="panel"/>)", Direction::Horizontal, 100, 0, kWidth, kHeight},
    };
    for (const Case& c : cases) {
        // Made horizontal and oddly sized, so that the reader has everything to set.
        auto& bar = window.AddChild<NScrollBar>("bar", Direction::Horizontal, 0, 100, 0, 10, 1);
        // Neither 3 here nor the ratio 50 below occurs among the expected values, so a size or
        // ratio the reader fails to set shows up as a failure.
        bar.StoreSize(3, 3);
        bar.SetLayoutRatio(50, 50);
        bar.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(bar.GetDirection(), c.direction) << c.markup;
        // The control type has to follow the direction even where the markup names another one, as
        // the last two rows do.
        EXPECT_EQ(bar.GetControlType(),
                  c.direction == Direction::Vertical ? NControlType::VScrollBar : NControlType::HScrollBar)
            << c.markup;
        EXPECT_EQ(bar.GetLayoutRatioX(), c.ratioX) << c.markup;
        EXPECT_EQ(bar.GetLayoutRatioY(), c.ratioY) << c.markup;
        EXPECT_EQ(bar.GetWidth(), c.width) << c.markup;
        EXPECT_EQ(bar.GetHeight(), c.height) << c.markup;
    }
}

TEST(ZoomerRange, ADescribedZoomerReadsItsViewThenMakesItsPartsOnce) {
    NZoomer zoomer(nullptr, "zoomer");
    const NXMLItem element = NParseDescription(
        R"(<zoomer vertical="0" mmin="100" mmax="200" minpagesize="5" pagesize="20" position="150"/>)");
    zoomer.LoadFromXml(element);
    // Fatal on failure, because the following lines dereference the bar; the same holds for the
    // buttons checked in the loop below.
    ASSERT_NE(zoomer.GetScrollBar(), nullptr);
    EXPECT_EQ(zoomer.GetScrollBar()->GetDirection(), Direction::Horizontal);
    EXPECT_EQ(zoomer.GetLinkedControl(), zoomer.GetScrollBar());
    EXPECT_TRUE(zoomer.GetScrollBar()->GetState().useParentHelp);
    EXPECT_EQ(zoomer.GetMinimum(), 100);
    EXPECT_EQ(zoomer.GetMaximum(), 200);
    EXPECT_EQ(zoomer.GetMinimalSize(), 5);
    EXPECT_EQ(zoomer.GetSize(), 20);
    EXPECT_EQ(zoomer.GetStart(), 150);
    for (const NZoomer::Buttons button :
         {NZoomer::kZoomDefaultButton, NZoomer::kZoomOutButton, NZoomer::kZoomInButton})
        ASSERT_NE(zoomer.GetButton(button), nullptr) << static_cast<int>(button);
    const char* order[] = {"ScrollBar", "ZoomDefault", "ZoomOut", "ZoomIn"};
    // One bar and three buttons. The count must hold before the loop indexes the children, whose
    // order is part of the expectation.
    ASSERT_EQ(zoomer.GetChildren().GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Utf8(zoomer.GetChildren()[i]->GetID()), order[i]);
    // The buttons show whether there is room to zoom.
    EXPECT_TRUE(zoomer.GetButton(NZoomer::kZoomInButton)->GetState().enabled);
    // The view of 20 lies between the minimal size 5 and the whole range of 100, so there is room
    // both ways.
    EXPECT_TRUE(zoomer.GetButton(NZoomer::kZoomOutButton)->GetState().enabled);

    // Read again, the parts stay as they are, in their direction, and the view follows the new numbers.
    NScrollBar* bar = zoomer.GetScrollBar();
    // The range is not given again and stays 100 to 200. A view of 100 fills it, so the start has
    // to move from 150 back to 200 - 100 = 100.
    zoomer.LoadFromXml(NParseDescription(R"(<zoomer vertical="1" pagesize="100"/>)"));
    // Compares the pointers: a bar made anew by the second read would fail here even if it looked
    // the same.
    EXPECT_EQ(zoomer.GetScrollBar(), bar);
    EXPECT_EQ(zoomer.GetChildren().GetCount(), 4);
    EXPECT_EQ(bar->GetDirection(), Direction::Horizontal);
    EXPECT_EQ(zoomer.GetStart(), 100);
    EXPECT_EQ(zoomer.GetSize(), 100);
    EXPECT_FALSE(zoomer.GetButton(NZoomer::kZoomOutButton)->GetState().enabled) << "the whole range shows";
}

TEST(ZoomerRange, DescribedNumbersThatAreNoFiniteRangeKeepTheView) {
    struct Case {
        const char* markup;
        double minimum, maximum, start, size;
    };
    // "1e999" overflows a double, so neither number of the second row is taken. In the third row
    // both ends are finite, but their distance of 3.4e308 exceeds the largest double, and the
    // range is refused as a whole. The last row is valid yet reaches 3 + 2 = 5, past the maximum,
    // so the start moves back to 4 - 2 = 2; unlike the scroll bar's whole numbers, this range adds
    // no 1.
    const Case cases[] = {
        {R"(<zoomer/>)", 0, 1, 0, 1},
        {R"(<zoomer mmax="1e999" pagesize="-1e999"/>)", 0, 1, 0, 1},
        {R"(<zoomer mmin="-1.7e308" mmax="1.7e308"/>)", 0, 1, 0, 1},
        {R"(<zoomer mmax="4" position="3" pagesize="2"/>)", 0, 4, 2, 2},
    };
    for (const Case& c : cases) {
        NZoomer zoomer(nullptr, "zoomer");
        zoomer.LoadFromXml(NParseDescription(c.markup));
        // Exact comparison of doubles works here because the expected values are small whole
        // numbers, which a double holds without rounding.
        EXPECT_EQ(zoomer.GetMinimum(), c.minimum) << c.markup;
        EXPECT_EQ(zoomer.GetMaximum(), c.maximum) << c.markup;
        EXPECT_EQ(zoomer.GetStart(), c.start) << c.markup;
        EXPECT_EQ(zoomer.GetSize(), c.size) << c.markup;
    }
}

TEST_F(ScrollDescriptionTest, ACodeBuiltZoomerKeepsItsPartsAndOnlyTakesTheNumbers) {
    auto& zoomer =
        window.AddChild<NZoomer>("zoomer", Direction::Vertical, 0.0, 10.0, NZoomer::kZoomInButton, 1.0);
    // The markup asks for the other direction on purpose: parts that already exist win over it,
    // while the page size is still taken.
    zoomer.LoadFromXml(NParseDescription(R"(<zoomer vertical="0" pagesize="4"/>)"));
    EXPECT_EQ(zoomer.GetScrollBar()->GetDirection(), Direction::Vertical);
    EXPECT_EQ(zoomer.GetButton(NZoomer::kZoomOutButton), nullptr);
    // The bar and the one button asked for in the constructor; the read must not add the buttons
    // that are absent.
    EXPECT_EQ(zoomer.GetChildren().GetCount(), 2);
    EXPECT_EQ(zoomer.GetSize(), 4);
}

TEST_F(ScrollDescriptionTest, ScrollersAndViewersShowTheBarsTheDescriptionAsksFor) {
    struct Case {
        const char* markup;
        bool horizontal, vertical;
    };
    // A missing attribute leaves the bar shown, zero hides it, and any other number, such as 2,
    // shows it.
    const Case cases[] = {
        {R"(<scroller/>)", true, true},
        {R"(<scroller hscrollbar="0"/>)", false, true},
        {R"(<scroller vscrollbar="0" hscrollbar="2"/>)", true, false},
    };
    for (const Case& c : cases) {
        // Starts with both bars, so a hidden bar can only come from the markup.
        auto& scroller = window.AddChild<NScroller>("scroller", NScroller::kBothBars, NControlType::Panel);
        scroller.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(scroller.GetHorizontalBar().GetState().visible, c.horizontal) << c.markup;
        EXPECT_EQ(scroller.GetVerticalBar().GetState().visible, c.vertical) << c.markup;
    }
    // The viewer is read with the same two attributes, here with the horizontal bar asked for
    // explicitly and the vertical one turned off.
    auto& viewer = window.AddChild<NViewer>("viewer", NMakeTextContent("Help"), false);
    viewer.LoadFromXml(NParseDescription(R"(<viewer hscrollbar="1" vscrollbar="0"/>)"));
    EXPECT_TRUE(viewer.GetHorizontalBar().GetState().visible);
    EXPECT_FALSE(viewer.GetVerticalBar().GetState().visible);
}

} // namespace
