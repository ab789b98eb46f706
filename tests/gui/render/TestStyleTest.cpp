/*
 * Checks that the test style's size, rectangle and hit-test operations all describe the same
 * frame. The first test runs five combinations of caption, frame and control type through the
 * style and compares the results with the border and top height listed for each. The second shows
 * a window and probes points on and just beyond the edges of its visible rectangle.
 */
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

namespace {

using TestStyle = NGuiFixture;

// Other packages' tests compute expected sizes from the test style's constants; its operations must agree
// with one another for every kind of decoration.
TEST_F(TestStyle, DecorationIsTheSameInEveryOperation) {
    NWindow& window = MakeWindow();
    auto& control = window.AddChild<NControl>("control");
    NTestStyle& style = Style();
    const struct {
        NCaptionType caption;
        bool plainFrame;
        NControlType type;
        int32_t border;
        // In a decorated control the caption replaces the top border instead of adding to it, so
        // this is one or the other, never their sum.
        int32_t top;
    } cases[] = {
        {NCaptionType::None, false, NControlType::Panel, NTestStyle::kBorder, NTestStyle::kBorder},
        {NCaptionType::Small, false, NControlType::Panel, NTestStyle::kBorder, NTestStyle::kCaptionHeight},
        {NCaptionType::Large, true, NControlType::Button, NTestStyle::kPlainBorder,
         NTestStyle::kCaptionHeight},
        {NCaptionType::None, true, NControlType::Edit, NTestStyle::kPlainBorder, NTestStyle::kPlainBorder},
        {NCaptionType::Normal, false, static_cast<NControlType>(kControlTypeCount), 0, 0},
    };
    // The last case casts the type count itself to a type; such a control gets no decoration, even
    // with a caption set.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.caption));
        control.SetCaptionType(c.caption);
        control.EditState().plainFrame = c.plainFrame;
        control.SetControlType(c.type);

        int32_t width = 0;
        int32_t height = 0;
        style.ClientToOuterSize(control, 30, 12, width, height);
        EXPECT_EQ(width, 30 + 2 * c.border);
        EXPECT_EQ(height, 12 + c.top + c.border);
        EXPECT_EQ(style.RemoveBorders(control, false, style.AddBorders(control, false, 30)), 30);
        EXPECT_EQ(style.AddBorders(control, true, 12), 12 + 2 * c.border);

        // Storing the outer size just computed closes the loop: the 30 x 12 client must come back,
        // with inclusive edges, hence + 29 and + 11.
        control.StoreSize(width, height);
        NRect client;
        NRect content;
        style.ComputeClientRectangles(control, client, content);
        EXPECT_EQ(client, (NRect{c.border, c.top, c.border + 29, c.top + 11}));
        EXPECT_EQ(content, client);

        // The caption test looks at y alone.
        EXPECT_TRUE(style.IsInCaption(control, -50, c.top - 1) || c.top == 0);
        EXPECT_FALSE(style.IsInCaption(control, 5, c.top));
        style.GetCollapsedSize(control, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, c.caption == NCaptionType::None ? 2 * c.border : c.top);
    }
}

TEST_F(TestStyle, ContainsPointHoldsTheVisibleRectangleWithItsEdges) {
    NWindow& window = MakeWindow({60, 40});
    window.SetCaptionType(NCaptionType::None);
    Show(window);
    // Right and bottom are inclusive, so 60 x 40 ends at (59, 39); the points below mean nothing
    // if this fails.
    ASSERT_EQ(window.GetVisibleRectangle(), (NRect{0, 0, 59, 39}));
    NTestStyle& style = Style();
    EXPECT_TRUE(style.ContainsPoint(window, 0, 0));
    EXPECT_TRUE(style.ContainsPoint(window, 59, 39));
    EXPECT_FALSE(style.ContainsPoint(window, 60, 39));
    EXPECT_FALSE(style.ContainsPoint(window, 59, -1));
}

} // namespace
