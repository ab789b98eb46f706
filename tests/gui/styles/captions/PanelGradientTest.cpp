/*
 * Paints gradient panels in a small window and compares single pixels with the colours their
 * settings should give. The fixture remembers the window, so MakePanel has to run before
 * InnerPixel reads from it. Tests change the panel's public fields and then need a Repaint and a
 * Pump before the next pixel shows the change. The last test leaves painting aside and checks the
 * posted change and the cursor.
 */
#include "gui/widgets/NPanelGradient.h"

#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"

#include <algorithm>
#include <cstdlib>

namespace {

// NColor lists its channels as blue, green, red, alpha, so the arguments are turned round here:
// Rgb(255, 0, 0) becomes {0, 0, 255, 255}.
NColor Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return NColor{blue, green, red, 255};
}

/// Within the few steps that the gradient's and the blend's integer mixing lose on each channel.
testing::AssertionResult Near(NColor actual, NColor expected) {
    // A difference of 4 still passes and 5 fails. Alpha is not compared at all.
    const auto off = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > 4; };
    if (off(actual.red, expected.red) || off(actual.green, expected.green) || off(actual.blue, expected.blue))
        return testing::AssertionFailure()
               << int(actual.red) << "," << int(actual.green) << "," << int(actual.blue);
    return testing::AssertionSuccess();
}

class PanelGradientFixture : public NGuiFixture {
protected:
    NPanelGradient& MakePanel() {
        NWindow& window = MakeWindow({100, 60});
        window_ = &window;
        auto& panel = window.AddChild<NPanelGradient>(u"banner", NMakeEmptyContent());
        window.SetLinkedControl(&panel);
        return panel;
    }
    /// A pixel of the panel's inner rectangle, in its own coordinates from that rectangle's corner.
    NColor InnerPixel(const NPanelGradient& panel, int32_t x, int32_t y) {
        const NRect& inner = panel.GetInnerRectangle();
        // The inner rectangle counts from the panel's corner, so both the panel's place in the
        // window and the rectangle's corner are added to reach window coordinates.
        return PixelAt(*window_, panel.GetWindowX() + inner.left + x, panel.GetWindowY() + inner.top + y);
    }
    NWindow* window_ = nullptr;
};

TEST_F(PanelGradientFixture, PanelGradient_RunsFromLightToDarkWithFactorsAndExplicitColours) {
    NPanelGradient& panel = MakePanel();
    Show(*window_);
    const NColor light = NTestStyle::StdColor(NStdColor::Light);
    EXPECT_TRUE(Near(InnerPixel(panel, 0, 0), light));
    // The bottom edge is itself a row of the rectangle, so bottom minus top is the offset of the
    // last row and not the height.
    const int32_t last = panel.GetInnerRectangle().bottom - panel.GetInnerRectangle().top;
    EXPECT_LT(InnerPixel(panel, 0, last).red, light.red);

    panel.topColorFactor = 0.5F;
    panel.explicitBottomColor = Rgb(255, 0, 0);
    // With alpha 0 the explicit colour must count as not set. If the red were taken, the bottom
    // row would have far more red than green, which the equality below rules out.
    panel.explicitBottomColor.alpha = 0;
    window_->Repaint();
    Pump();
    EXPECT_TRUE(Near(InnerPixel(panel, 0, 0), Rgb(light.red / 2, light.green / 2, light.blue / 2)));
    EXPECT_EQ(InnerPixel(panel, 0, last).green, InnerPixel(panel, 0, last).red);

    // The top factor is still 0.5 here, yet the expected colour is the full 10, 20, 30 and not 5,
    // 10, 15: an explicit colour is not scaled.
    panel.explicitTopColor = Rgb(10, 20, 30);
    window_->Repaint();
    Pump();
    EXPECT_TRUE(Near(InnerPixel(panel, 0, 0), Rgb(10, 20, 30)));
}

TEST_F(PanelGradientFixture, PanelGradient_BorderLinesClampTheirFactorAndMoveTheFillInwards) {
    NPanelGradient& panel = MakePanel();
    panel.leftLineIndex = panel.topLineIndex = panel.rightLineIndex = panel.bottomLineIndex =
        static_cast<int32_t>(NStdColor::Highlight);
    // Only the top line gets a factor. A channel of 100 doubles to 200, while one of 150 would
    // reach 300 and must stop at 255 instead of wrapping round to 44.
    panel.topLineFactor = 2.0F;
    Show(*window_);

    const NColor highlight = NTestStyle::StdColor(NStdColor::Highlight);
    const NColor topLine = InnerPixel(panel, 5, 0);
    EXPECT_EQ(topLine.blue, 255);
    EXPECT_EQ(topLine.green, std::min(255, highlight.green * 2));
    EXPECT_EQ(topLine.red, std::min(255, highlight.red * 2));
    // The left line keeps its default factor, so it shows the highlight colour exactly.
    EXPECT_EQ(InnerPixel(panel, 0, 5), highlight);
    // One pixel in from both lines the gradient starts with its top colour, so the fill has moved
    // inwards instead of being covered at its edge.
    EXPECT_TRUE(Near(InnerPixel(panel, 1, 1), NTestStyle::StdColor(NStdColor::Light)));
}

TEST_F(PanelGradientFixture, PanelGradient_VariantsTakeTheirColours) {
    NWindow& window = MakeWindow({100, 60});
    auto& black = window.AddChild<NPanelGradientBlack>(u"black", NMakeTextContent(u"x"), true);
    auto& red = window.AddChild<NPanelGradientRed>(u"red", NMakeTextContent(u"x"));
    // The colours are there as soon as the control is made; the window is never shown in this
    // test.
    EXPECT_EQ(black.explicitTopColor, Rgb(64, 64, 64));
    EXPECT_EQ(black.explicitBottomColor, Rgb(0, 0, 0));
    EXPECT_EQ(red.explicitTopColor, Rgb(128, 32, 32));
    EXPECT_EQ(red.explicitBottomColor, Rgb(64, 0, 0));
}

TEST_F(PanelGradientFixture, PanelGradient_PressPostsChangeOnceAndCursorFollowsTheMark) {
    NPanelGradient& panel = MakePanel();
    Show(*window_);
    // Attached after the window is shown, so only what the click posts is counted. Delivery
    // happens in Pump, which is why the count is read after it.
    NPostCounter changes(panel);
    ClickAt(panel, 10, 10);
    Pump();
    EXPECT_EQ(changes.Delivered(), 1);

    NCursor* cursor = nullptr;
    // While the panel is passive to the mouse it answers as its window does at the same point,
    // hence the shift into the parent's coordinates. Clearing that mark below turns the answer
    // into the link cursor.
    EXPECT_EQ(panel.GetCursorAt(5, 5, cursor),
              window_->GetCursorAt(5 + panel.GetXInParent(), 5 + panel.GetYInParent(), cursor));
    panel.ClearPassiveMouse();
    EXPECT_EQ(panel.GetCursorAt(5, 5, cursor), NStdCursor::Link);
}

} // namespace
