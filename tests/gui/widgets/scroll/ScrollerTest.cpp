#include "ScrollTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NPNGFile.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

/// The room the scroller's layouts leave for the container, in the test style: the frame (2 on each
/// side), the vertical bar's default width (40) and the horizontal bar's default height (20), each with the
/// scroller spacing (4) before it.
constexpr int32_t kFrames = 2 * NTestStyle::kBorder;
constexpr int32_t kAcross = kFrames + NTestStyle::kDefaultWidth + NTestStyle::kSpacing;
constexpr int32_t kDown = kFrames + NTestStyle::kDefaultHeight + NTestStyle::kSpacing;

class ScrollerInWindow : public NGuiFixture {
protected:
    /// A scroller whose room is 300 x 100 and whose container needs 300 x 200: one child of that size.
    ScrollerInWindow() : window(MakeWindow({400, 300}, {100, 100})) {
        window.SetCaptionType(NCaptionType::None);
        scroller.StorePosition(10, 10);
        scroller.StoreSize(300 + kAcross, 100 + kDown);
        scroller.EditState().autoSize = false;
        // The form and the container's frame make 300 x 200.
        form.SetControlType(NControlType::Button);
        form.EditState().autoSize = false;
        form.StoreSize(Style().RemoveBorders(scroller.GetContainer(), false, 300),
                       Style().RemoveBorders(scroller.GetContainer(), true, 200));
        // A band of another type 40 pixels down the form shows where the form is painted.
        band.SetControlType(NControlType::Edit);
        band.EditState().autoSize = false;
        band.StorePosition(0, 40);
        band.StoreSize(300, 10);
        Show(window);
        scroller.Actualise();
        Pump();
        Desktop().ActivateWindow(window);
    }

    /// The window pixel at a point of a control's own coordinates.
    NColor PixelOf(const NControl& control, int32_t x, int32_t y) const {
        return PixelAt(window, control.GetWindowX() + x, control.GetWindowY() + y);
    }

    NWindow& window;
    NScroller& scroller = window.AddChild<NScroller>("scroller", NScroller::kBothBars, NControlType::Panel);
    NControl& form = scroller.GetContainer().AddChild<NControl>("form");
    NControl& band = form.AddChild<NControl>("band");
};

TEST_F(ScrollerInWindow, BarsScrollTheContainerWhereItIsTooLarge) {
    const NRect& room = scroller.GetClientRectangle();
    ASSERT_EQ(room.right - room.left + 1, 300);
    ASSERT_EQ(room.bottom - room.top + 1, 100);
    NScrollBar& vertical = scroller.GetVerticalBar();
    NScrollBar& horizontal = scroller.GetHorizontalBar();
    // The bars lie flush with the frame.
    EXPECT_EQ(vertical.GetRectangleInParent().right, scroller.GetWidth() - 1 - NTestStyle::kBorder);
    EXPECT_EQ(horizontal.GetRectangleInParent().bottom, scroller.GetHeight() - 1 - NTestStyle::kBorder);
    // One unit a pixel: the last page, at 100, shows the form's last row at the room's bottom.
    EXPECT_EQ(vertical.GetMaximum(), 199);
    EXPECT_EQ(vertical.GetPageSize(), 100);
    EXPECT_TRUE(vertical.GetState().enabled);
    EXPECT_FALSE(horizontal.GetState().enabled);
    EXPECT_EQ(horizontal.GetPageSize(), 100) << "reset: nothing to scroll";
    EXPECT_EQ(scroller.GetContainer().GetWidth(), 300);
    EXPECT_EQ(scroller.GetContainer().GetHeight(), 200);
    EXPECT_TRUE(scroller.GetState().helpGroup) << "the bars' help gathers under it";
    const int32_t bandY = band.GetWindowY();
    EXPECT_EQ(PixelOf(band, 20, 5), NTestStyle::FillColor(NControlType::Edit));

    vertical.SetPosition(30, true);
    Pump();
    EXPECT_EQ(scroller.GetContainer().GetWindowY(), scroller.GetWindowY() + room.top - 30);
    EXPECT_EQ(band.GetWindowY(), bandY - 30);
    EXPECT_EQ(PixelOf(band, 20, 5), NTestStyle::FillColor(NControlType::Edit));
    EXPECT_EQ(PixelAt(window, band.GetWindowX() + 20, bandY + 5),
              NTestStyle::FillColor(NControlType::Button));
    // NTESSELLA_SCROLLER_IMAGE=file.png keeps the window's image for a look by eye.
    if (const char* path = std::getenv("NTESSELLA_SCROLLER_IMAGE"))
        NSavePNGFile(Desktop().GetWindowImage(window), NString(path));
}

TEST_F(ScrollerInWindow, TheWheelAnywhereScrollsVerticallyByTheIncrease) {
    NScrollBar& vertical = scroller.GetVerticalBar();
    NPostCounter changes(vertical);
    MoveTo(band, 20, 5);
    Desktop().TurnWheel(-120);
    Pump();
    EXPECT_EQ(vertical.GetPosition(), 16);
    Desktop().TurnWheel(-240);
    Pump();
    EXPECT_EQ(vertical.GetPosition(), 48);
    EXPECT_EQ(scroller.GetHorizontalBar().GetPosition(), 0);
    EXPECT_EQ(changes.Delivered(), 2);

    // Hidden, the vertical bar still takes the wheel; the container then fits the room down.
    scroller.SetBars(NScroller::kHorizontalBar);
    Pump();
    Desktop().TurnWheel(120);
    Pump();
    EXPECT_EQ(vertical.GetPosition(), 32);
    EXPECT_EQ(scroller.GetContainer().GetHeight(),
              scroller.GetClientRectangle().bottom - scroller.GetClientRectangle().top + 1);
}

TEST_F(ScrollerInWindow, AScrollerWithNothingToScrollLeavesTheWheelToTheOneAroundIt) {
    auto& inner = form.AddChild<NScroller>("inner", NScroller::kVerticalBar, NControlType::Panel);
    inner.EditState().autoSize = false;
    inner.StorePosition(0, 60);
    inner.StoreSize(200, 60);
    scroller.Repaint();
    Pump();
    ASSERT_FALSE(inner.GetVerticalBar().GetState().enabled);
    MoveTo(inner, 20, 20);
    Desktop().TurnWheel(-120);
    Pump();
    EXPECT_EQ(scroller.GetVerticalBar().GetPosition(), 16);
}

TEST_F(ScrollerInWindow, AHiddenBarMakesTheScrollerAskForTheContainersExtent) {
    int32_t width = 7;
    int32_t height = 9;
    scroller.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, 7) << "a dimension with a bar is left as given";
    EXPECT_EQ(height, 9);
    scroller.SetBars(0);
    scroller.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, scroller.GetContainer().GetMinimalSize().width);
    EXPECT_EQ(height, scroller.GetContainer().GetMinimalSize().height);
    EXPECT_GE(height, 200);
}

TEST_F(ScrollerInWindow, StateKeepsWhereTheFormWasScrolled) {
    NScrollBar& vertical = scroller.GetVerticalBar();
    vertical.SetPosition(30, false);
    NXMLItem item("scroller");
    scroller.SaveState(item);
    vertical.SetPosition(0, false);
    // Nonsense from the file is held to the range.
    NXMLItem spoiled(item);
    NXMLItem* bar = spoiled.FindSubItem("vscrollbar");
    ASSERT_NE(bar, nullptr);
    bar->SetAttribute("pos", "99999999999");

    scroller.LoadState(item);
    scroller.Repaint();
    Pump();
    EXPECT_EQ(vertical.GetPosition(), 30);
    EXPECT_EQ(scroller.GetContainer().GetScrollOffsetY(), -30);

    scroller.LoadState(spoiled);
    scroller.Repaint();
    Pump();
    EXPECT_EQ(vertical.GetPosition(), 100);
    EXPECT_EQ(scroller.GetContainer().GetScrollOffsetY(), -100);
}

using ScrollerForm = NGuiFixture;

TEST_F(ScrollerForm, EveryRowOfAGridScrollsIntoView) {
    // A form of eight rows in a grid, each row 20 high though it could do with less, in a room of 100.
    NWindow& window = MakeWindow({400, 300});
    window.SetCaptionType(NCaptionType::None);
    auto& scroller = window.AddChild<NScroller>("scroller", NScroller::kVerticalBar, NControlType::Panel);
    scroller.EditState().autoSize = false;
    scroller.StoreSize(200, 100 + kFrames);
    NContainer& form = scroller.GetContainer();
    auto& grid = form.MakeLayout<NLayoutGrid>(1);
    NControl* last = nullptr;
    for (int i = 0; i < 8; ++i) {
        last = &form.AddChild<NControl>("row");
        last->SetControlType(NControlType::Button);
        last->StoreSize(100, 20);
        grid.AddControl(*last);
    }
    Show(window);
    scroller.Actualise();
    Pump();
    ASSERT_LT(last->GetMinimalSize().height, 20);
    ASSERT_EQ(last->GetHeight(), 20);

    const NRect& room = scroller.GetClientRectangle();
    ASSERT_EQ(room.bottom - room.top + 1, 100);
    NScrollBar& vertical = scroller.GetVerticalBar();
    // The range is the form's extent: the rows inside the container's frame.
    const int32_t extent = 8 * 20 + 7 * NTestStyle::kSpacing + 2 * NTestStyle::kBorder;
    EXPECT_EQ(form.GetHeight(), extent);
    EXPECT_EQ(vertical.GetMaximum(), extent - 1);
    EXPECT_EQ(last->GetRectangleInParent().bottom, extent - 1 - NTestStyle::kBorder);

    // The last page shows the last row whole above the frame at the bottom of the room.
    vertical.SetPosition(vertical.GetMaximum(), true);
    Pump();
    const int32_t roomBottom = scroller.GetWindowY() + room.bottom;
    EXPECT_EQ(last->GetWindowY() + last->GetHeight() - 1, roomBottom - NTestStyle::kBorder);
    EXPECT_TRUE(last->IsShownOnScreen());
    EXPECT_EQ(last->GetVisibleRectangle(), (NRect{0, 0, last->GetWidth() - 1, 19}));
}

// ---- Viewer.

class ViewerFit : public NGuiFixture {
protected:
    NWindow& window = MakeWindow({400, 300});
};

TEST_F(ViewerFit, AShortTextTakesAnEighthOfTheWorkAreaWidth) {
    const NContentRef text = NMakeTextContent("A line of text");
    auto& viewer = window.AddChild<NViewer>("viewer", text, true);
    // The fixture's work area is 1920 x 1040: an eighth of its width.
    EXPECT_EQ(viewer.GetMinimalClientSize().width, 240);
    EXPECT_EQ(viewer.GetText().GetMinimalClientSize(), viewer.GetMinimalClientSize());
    EXPECT_GT(viewer.GetMinimalClientSize().height, 0);
    EXPECT_LT(viewer.GetMinimalClientSize().height, 40);
    EXPECT_FALSE(viewer.GetHorizontalBar().GetState().visible);
}

TEST_F(ViewerFit, AHugeTextTakesHalfTheWorkAreaAndScrolls) {
    NString words;
    for (int i = 0; i < 3000; ++i)
        words += "word ";
    auto& viewer = window.AddChild<NViewer>("viewer", NMakeTextContent(words), true);
    EXPECT_EQ(viewer.GetMinimalClientSize(), (NSize{960, 520}));
}

TEST_F(ViewerFit, TheScreenShareHoldsUnderAStyleThatScalesSizes) {
    // A style at size 1.5: sizes that code gives grow by half, what it measures is in pixels already.
    struct ScaledStyle : NTestStyle {
        int32_t ConvertSizeX(int32_t size) override { return size * 3 / 2; }
        int32_t ConvertSizeY(int32_t size) override { return size * 3 / 2; }
    } scaled;
    struct Restore {
        NWindow& window;
        ~Restore() { window.SetStyle(nullptr); }
    } restore{window};
    window.SetStyle(&scaled);
    NString words;
    for (int i = 0; i < 3000; ++i)
        words += "word ";
    struct Case {
        NString text;
        NSize shown;
    };
    const Case cases[] = {{"A line of text", {240, 0}}, {words, {960, 520}}};
    for (const Case& c : cases) {
        auto& viewer = window.AddChild<NViewer>("viewer", NMakeTextContent(c.text), true);
        const NSize client = viewer.GetMinimalClientSize();
        EXPECT_EQ(scaled.ConvertSizeX(client.width), c.shown.width);
        if (c.shown.height > 0) {
            EXPECT_EQ(scaled.ConvertSizeY(client.height), c.shown.height);
        }
        delete &viewer;
    }
}

TEST_F(ViewerFit, AWrappedTextFillsTheViewerFromItsTopToItsEnd) {
    window.SetCaptionType(NCaptionType::None);
    NString words;
    for (int i = 0; i < 900; ++i)
        words += "word ";
    auto& viewer = window.AddChild<NViewer>("viewer", NMakeTextContent(words), false);
    window.SetLinkedControl(&viewer);
    Show(window);
    viewer.Actualise();
    Pump();
    // The text is laid out at the width it got, wider than its least: the form is as high as the text
    // there, so that the text starts at the top and the bar's last page ends with it.
    const NStatic& text = viewer.GetText();
    ASSERT_GT(text.GetWidth(), 200);
    EXPECT_EQ(viewer.GetContainer().GetHeight(), text.GetHeight() + 2 * NTestStyle::kBorder);
    const auto hasGlyphRow = [&](int32_t top, int32_t bottom) {
        for (int32_t y = top; y <= bottom; ++y)
            if (PixelAt(window, text.GetWindowX() + 8, text.GetWindowY() + y) ==
                NTestStyle::StdColor(NStdColor::Text))
                return true;
        return false;
    };
    EXPECT_TRUE(hasGlyphRow(0, 12));
    EXPECT_GT(viewer.GetVerticalBar().GetMaximum(), viewer.GetVerticalBar().GetPageSize());
}

} // namespace
