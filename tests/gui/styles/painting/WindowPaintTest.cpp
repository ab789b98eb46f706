#include "PaintingSupport.h"

#include "graphics/NDrawerClipGuard.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/styles/NRenderer.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

// A window that uses the textured style is painted through the style's renderer: every control into its
// back buffer, then into the window's image.

namespace {

/// A tree-like control that paints one row, 10 pixels high from y 10, under the row's own clip: a line
/// down the whole control and a cross larger than the row.
class OneRowTree : public NControl {
public:
    explicit OneRowTree(NControl* parent) : NControl(parent, "tree") {
        SetControlType(NControlType::TreeControl);
    }

    void Paint(NDrawer& drawer) override {
        const NDrawerClipGuard row(drawer, {0, 10, GetWidth() - 1, 19}, NClipMode::Intersect);
        GetStyle()->PaintTreeLines(*this, drawer, 5, -50, 5, 500);
        GetStyle()->PaintTreeCross(*this, drawer, {10, 0, 40, 30}, false);
    }
};

class TexturedWindowPaint : public NGuiFixture {
protected:
    TexturedWindowPaint() : window_(MakeWindow({200, 100})) {
        NTexturedStyle::Elements& records = style_.Records();
        AddColorState(records.window.image, NElementState::Normal, kGrey);
        AddColorState(records.control.image, NElementState::Normal, kBlue);
        AddColorState(records.button.image, NElementState::Normal, kGreen);
        records.treeLook.lineColor = kWhite;
        records.treeLook.fillColor = kWhite;
        window_.EditState().resizableX = false;
        window_.EditState().resizableY = false;
        style_.GetRenderer()->SetWindowManager(&Manager());
        window_.SetStyle(&style_);
    }
    ~TexturedWindowPaint() override { DeleteWindow(window_); }

    template <class C, class... Args> C& Place(NRect place, Args&&... args) {
        C& control = window_.AddChild<C>(std::forward<Args>(args)...);
        control.StorePosition(place.left, place.top);
        control.StoreSize(place.right - place.left + 1, place.bottom - place.top + 1);
        return control;
    }

    NPaintingStyle style_;
    NWindow& window_;
};

TEST_F(TexturedWindowPaint, EveryControlIsPaintedFromItsElement) {
    auto& button = Place<NControl>({10, 10, 49, 29}, "button");
    button.SetControlType(NControlType::Button);
    Show(window_);
    EXPECT_TRUE(Near(PixelAt(window_, 150, 80), kGrey));
    EXPECT_TRUE(Near(PixelAt(window_, 10, 10), kGreen));
    EXPECT_TRUE(Near(PixelAt(window_, 49, 29), kGreen));
    EXPECT_TRUE(Near(PixelAt(window_, 50, 29), kGrey));
}

TEST_F(TexturedWindowPaint, ARowPaintedUnderItsClipWritesNothingOutsideIt) {
    Place<OneRowTree>({20, 20, 79, 59});
    Show(window_);
    // Rows 10 to 19 of the tree are its window rows 30 to 39.
    for (int32_t y = 20; y < 60; ++y) {
        const bool inRow = y >= 30 && y <= 39;
        SCOPED_TRACE(y);
        EXPECT_EQ(!Near(PixelAt(window_, 25, y), kBlue), inRow);
        if (!inRow) {
            EXPECT_TRUE(Near(PixelAt(window_, 45, y), kBlue));
        }
    }
}

TEST_F(TexturedWindowPaint, CaptionTextIsCentredOverTheBandWhereTheCaptionButtonsLeaveRoom) {
    NTexturedStyle::Elements& records = style_.Records();
    NTexturedCaptionElement& caption = records.window.captions[1];
    AddColorState(caption, NElementState::Normal, kBlue).parameters.height = 20;
    caption.captionHeight = 20;
    caption.captionImageHeight = 20;
    caption.captionTextColor = kWhite;
    caption.contentLeftBorder = 2;
    caption.contentRightBorder = 2;
    AddColorState(records.captionButton.image, NElementState::Normal, kGreen);
    style_.Base().defaultSizes[static_cast<size_t>(NControlType::CaptionButton)] = {16, 16};
    style_.Base().minimalSizes[static_cast<size_t>(NControlType::CaptionButton)] = {16, 16};
    style_.SetFont(Style().GetStdFont(NStdFont::Normal, nullptr, 0));
    window_.SetCaptionFlags(kCaptionClose);
    // The caption panel covers columns 2 to 197; the Close button leaves it 2 to 181. Characters are 6 wide.
    struct Case {
        const char* text;
        int32_t firstInk;
    };
    const Case cases[] = {
        // Centred over the whole panel: 2 + (196 - 12) / 2.
        {"AB", 94},
        // 168 wide: centred over the panel it would reach under the button; centred in what the button
        // leaves instead, 2 + (180 - 168) / 2.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZAB", 8},
        // 186 wide: fits the panel but not what the button leaves; it starts at the left of that room rather
        // than over the frame left of the panel.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        window_.SetCaption(c.text, NCaptionType::Normal);
        Show(window_);
        window_.InvalidateInWindow();
        Pump();
        EXPECT_TRUE(Near(PixelAt(window_, 190, 8), kGreen));
        int32_t firstInk = -1;
        for (int32_t x = 0; x < 200 && firstInk < 0; ++x)
            for (int32_t y = 0; y < 20; ++y)
                if (Near(PixelAt(window_, x, y), kWhite, 40))
                    firstInk = x;
        EXPECT_EQ(firstInk, c.firstInk);
    }
}

} // namespace
