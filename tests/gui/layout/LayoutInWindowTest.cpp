#include "graphics/NPNGFile.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "layout/EveryLayout.h"
#include "layout/LayoutTestControls.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Layouts in windows of the test style: frames of 2, spacing 4, and a plain fill per control type that
// shows in the window's image where each control was placed.

namespace {

class LayoutInWindow : public NGuiFixture {
protected:
    /// A control of `type` that keeps its size through the window's preparation.
    static NControl& Add(NControl& parent, NControlType type, int32_t width, int32_t height,
                         int32_t ratioX = 0, int32_t ratioY = 0) {
        NControl& control = AddBox(parent, width, height, ratioX, ratioY);
        control.SetControlType(type);
        control.EditState().autoSize = false;
        return control;
    }
    NColor CentreOf(const NControl& window, const NControl& control) const {
        const NSize size = control.GetEffectiveSize();
        return PixelAt(window, control.GetWindowX() + size.width / 2, control.GetWindowY() + size.height / 2);
    }
};

TEST_F(LayoutInWindow, MinimalSizesIncludeTheStyleFramesAndSpacing) {
    NWindow& window = MakeWindow();
    NControl& panel = AddBox(window, 0, 0);
    auto& top = panel.MakeLayout<NLayoutTop>();
    top.AddControl(AddBox(panel, 30, 20));
    panel.ComputeMinimalSizes();
    // The strip's spacing to the empty client area is dropped; the frame of 2 goes round.
    EXPECT_EQ(panel.GetMinimalSize(), (NSize{34, 24}));

    WrappedText& text = window.AddChild<WrappedText>(30);
    // 64 outer pixels leave 60 inside the frame: 3 lines of 8, and the frame again.
    EXPECT_EQ(text.GetPlasticExtent(NExtent::Width, 64), 28);
}

TEST_F(LayoutInWindow, ANewSizeReplacesTheSiblingsAndTheSameSizeChangesNothing) {
    NWindow& window = MakeWindow({200, 100});
    window.SetCaptionType(NCaptionType::None);
    auto& column = window.MakeLayout<NLayoutVertical>();
    NControl& first = Add(window, NControlType::Button, 100, 20);
    NControl& second = Add(window, NControlType::Edit, 100, 20);
    column.AddControl(first);
    column.AddControl(second);
    Show(window);
    EXPECT_EQ(second.GetY() - first.GetY(), 24);

    first.SetSize(100, 40);
    EXPECT_EQ(second.GetY() - first.GetY(), 44);
    EXPECT_TRUE(window.IsDirty());
    Pump();
    EXPECT_EQ(CentreOf(window, second), NTestStyle::FillColor(NControlType::Edit));

    first.SetSize(100, 40);
    EXPECT_FALSE(window.IsDirty());
    EXPECT_FALSE(first.IsDirty());
}

TEST_F(LayoutInWindow, ASwitchShowsOnePageAndRepaintsOnce) {
    NWindow& window = MakeWindow({200, 100});
    window.SetCaptionType(NCaptionType::None);
    auto& pages = window.MakeLayout<NLayoutSwitch>();
    NControl& first = Add(window, NControlType::Edit, 10, 10, 100, 100);
    NControl& second = Add(window, NControlType::ListBox, 10, 10, 100, 100);
    second.EditState().visible = false;
    pages.AddControl(first);
    pages.AddControl(second);
    Show(window);
    EXPECT_EQ(CentreOf(window, first), NTestStyle::FillColor(NControlType::Edit));

    const int32_t paints = Desktop().GetPaintCount(window);
    pages.Select(&second, true);
    EXPECT_FALSE(first.GetState().visible);
    EXPECT_TRUE(second.GetState().visible);
    EXPECT_TRUE(window.GetState().shown);
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 1);
    EXPECT_EQ(second.GetRectangleInParent(), (NRect{2, 2, 197, 97}));
    EXPECT_EQ(CentreOf(window, second), NTestStyle::FillColor(NControlType::ListBox));

    pages.Select(nullptr, true);
    EXPECT_FALSE(second.GetState().visible);
}

TEST_F(LayoutInWindow, PlasticAdaptiveTextKeepsAWideEndThatMatchesTheWorkArea) {
    NWindow& window = MakeWindow();
    ASSERT_EQ(Desktop().GetWorkArea(nullptr), (NRect{0, 0, 1919, 1039}));
    // Across the work area less the frame (1916 pixels, 319 cells a line) the text takes 129 lines, which
    // 317 cells a line also hold: 1902 x 1032, within a fifth of a percent of the area's proportions.
    WrappedText& text = window.AddChild<WrappedText>(129 * 317);
    int32_t width = 0;
    int32_t height = 0;
    text.FitPlasticAdaptive(width, height);
    EXPECT_EQ(width, 1902);
    EXPECT_EQ(height, 1032);
    // A larger given size stays, and the fitting leaves the control as plastic as it was.
    width = 2000;
    height = 10;
    text.FitPlasticAdaptive(width, height);
    EXPECT_EQ(width, 2000);
    EXPECT_EQ(height, 1032);
    EXPECT_TRUE(text.GetState().plastic);
}

/// A control whose least content size is set by the test, as a text or a size factor would set it, and
/// that takes no default size (as a control whose minimal size is all it needs).
class NeedingBox : public NControl {
public:
    NeedingBox(NControl* parent, NSize need) : NControl(parent, NString()), need(need) {
        SetControlType(NControlType::Static);
        SetLayoutRatio(100, 100);
        EditState().takesDefaultSize = false;
    }
    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = need.width;
        height = need.height;
    }
    NSize need;
};

TEST_F(LayoutInWindow, AStripTakesWhatItsControlsNeedNowNotItsFormerThickness) {
    for (const bool column : {false, true}) {
        SCOPED_TRACE(column ? "left" : "top");
        NWindow& window = MakeWindow({300, 200});
        window.SetCaptionType(NCaptionType::None);
        window.EditState().autoDetectMinimalSize = true;
        NLayout& strip = column ? static_cast<NLayout&>(window.MakeLayout<NLayoutLeft>())
                                : window.MakeLayout<NLayoutTop>();
        auto& shrinking = window.AddChild<NeedingBox>(NSize{40, 40});
        // A button at its default size, more than its minimum: the strip keeps that.
        NControl& button = AddBox(window, 0, 0, 100, 100);
        button.SetControlType(NControlType::Button);
        strip.AddControl(shrinking);
        strip.AddControl(button);
        auto& rest = window.MakeLayout<NLayoutVertical>();
        NControl& client = AddBox(window, 100, 50, 100, 100);
        rest.AddControl(client);
        const auto thickness = [&](const NControl& control) {
            return column ? control.GetWidth() : control.GetHeight();
        };
        const auto clientStart = [&] { return column ? client.GetX() : client.GetY(); };
        const auto least = [&] {
            return column ? window.GetMinimalSize().width : window.GetMinimalSize().height;
        };
        Show(window);
        EXPECT_EQ(thickness(shrinking), 44) << "40 and the frame";
        EXPECT_EQ(clientStart(), 2 + 44 + 4);
        const int32_t leastBefore = least();

        // It needs less now: the strip is as thick as the button's default size, the client follows.
        shrinking.need = {10, 10};
        shrinking.InvalidateLayout();
        Pump();
        const int32_t byDefault = column ? NTestStyle::kDefaultWidth : NTestStyle::kDefaultHeight;
        EXPECT_EQ(thickness(shrinking), byDefault);
        EXPECT_EQ(thickness(button), byDefault);
        EXPECT_EQ(clientStart(), 2 + byDefault + 4);
        EXPECT_EQ(least(), leastBefore - (44 - byDefault)) << "the window is measured with the thinner strip";
        DeleteWindow(window);
    }
}

TEST_F(LayoutInWindow, EveryLayoutPlacesItsControlsWhereTheyArePainted) {
    NWindow& window = MakeWindow({640, 400});
    window.SetCaptionType(NCaptionType::None);
    const EveryLayout tree = BuildEveryLayout(window);
    Show(window);
    // NTESSELLA_LAYOUT_IMAGE=file.png keeps the window's image for a look by eye.
    if (const char* path = std::getenv("NTESSELLA_LAYOUT_IMAGE"))
        NSavePNGFile(Desktop().GetWindowImage(window), NString(path));

    for (const NControl* leaf : tree.leaves) {
        EXPECT_TRUE(leaf->IsShownOnScreen());
        EXPECT_EQ(CentreOf(window, *leaf), NTestStyle::FillColor(leaf->GetControlType()))
            << "type " << static_cast<int>(leaf->GetControlType()) << " at " << leaf->GetWindowX() << ", "
            << leaf->GetWindowY();
    }
    // The bottom strip keeps the extra space after its middle control; the corner box lines up with the
    // bar beside it.
    EXPECT_EQ(tree.bottomRow[1]->GetX() - tree.bottomRow[0]->GetX(), 84);
    EXPECT_EQ(tree.bottomRow[2]->GetX() - tree.bottomRow[1]->GetX(), 104);
    EXPECT_EQ(tree.horizontalBar->GetY(), tree.cornerBox->GetY());
    // Inside the frame of 2: below the top strip (24 and 4 of spacing), above the bottom one (20 and 4).
    EXPECT_EQ(tree.leftPanel->GetRectangleInParent(), (NRect{2, 30, 111, 373}));
}

} // namespace
