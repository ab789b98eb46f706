/*
 * Checks that a drawer bound to a style turns plain integer indexes into the style's own types and
 * hands on its current draw state. A recording style notes the font and state it is asked for and
 * then lets NTestStyle answer, so both the arguments and the results can be compared. The second
 * test needs no recording: it sets draw states and reads the alpha the drawer derives from them.
 */
#include "graphics/NDrawerToNBitmap.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

namespace {

/// Records what the drawer passes on, so that the arguments can be seen.
class RecordingStyle : public NTestStyle {
public:
    NFont* GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) override {
        lastFont = font;
        lastState = drawState;
        return NTestStyle::GetStdFont(font, control, drawState);
    }
    NColor GetColor(NStdColor color, const NControl* control, uint8_t drawState) override {
        lastState = drawState;
        return NTestStyle::GetColor(color, control, drawState);
    }
    // The factors differ for the two directions, so that mixing them up would show: 5 becomes 10
    // across and 15 down.
    int32_t ConvertSizeX(int32_t size) override { return size * 2; }
    int32_t ConvertSizeY(int32_t size) override { return size * 3; }

    // Both start with values that the test does not expect, so a call that never reaches the style
    // is noticed.
    NStdFont lastFont = NStdFont::Large4;
    uint8_t lastState = 0xFF;
};

TEST(DrawerUsingStyle, PassesIndexesAndItsDrawStateToTheStyle) {
    RecordingStyle style;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(nullptr, style);
    // Without a control, the control's own font (-1) is the normal one.
    EXPECT_EQ(drawer.GetStdFont(-1), style.NTestStyle::GetStdFont(NStdFont::Normal, nullptr, 0));
    // The expected font above was fetched with a qualified call, which bypasses the recording
    // override. What is recorded here can therefore only come from the drawer.
    EXPECT_EQ(style.lastFont, NStdFont::Normal);
    drawer.GetStdFont(static_cast<int32_t>(NStdFont::Bold));
    EXPECT_EQ(style.lastFont, NStdFont::Bold);

    drawer.SetDrawState(kDrawEnabled | kDrawHovered);
    EXPECT_EQ(drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Red)),
              NTestStyle::StdColor(NStdColor::Red));
    EXPECT_EQ(style.lastState, kDrawEnabled | kDrawHovered);
    EXPECT_EQ(drawer.GetStyleMetric(static_cast<int32_t>(NStdMetric::DefLayoutSpace)), NTestStyle::kSpacing);
    EXPECT_EQ(drawer.ScaleX(5), 10);
    EXPECT_EQ(drawer.ScaleY(5), 15);
    EXPECT_EQ(drawer.GetStdIconElement(static_cast<int32_t>(NStdIcon::Close)),
              style.GetStdIcon(NStdIcon::Close, nullptr, 0));
}

TEST(DrawerUsingStyle, StateAlphaFollowsTheEnabledBit) {
    NTestStyle style;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(nullptr, style);
    const int32_t enabled = NTestStyle::StdMetric(NStdMetric::AlphaEnabled);
    const int32_t disabled = NTestStyle::StdMetric(NStdMetric::AlphaDisabled);
    // With equal values the table below would pass whatever the drawer chose.
    ASSERT_NE(enabled, disabled);
    const struct {
        uint8_t state;
        int32_t alpha;
    } cases[] = {
        {0, disabled},
        {kDrawEnabled, enabled},
        {kDrawFocused | kDrawHovered | kDrawPressed, disabled},
        {kDrawEnabled | kDrawPressed, enabled},
    };
    for (const auto& c : cases) {
        drawer.SetDrawState(c.state);
        EXPECT_EQ(drawer.GetDrawState(), c.state);
        EXPECT_EQ(drawer.GetStateAlpha(), c.alpha) << int(c.state);
    }
}

} // namespace
