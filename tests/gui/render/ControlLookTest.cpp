/*
 * Two tests build small control trees through the fixture and read back what a control says about
 * its look. One edits focus, mouse state and the enabled flag and follows the bits of
 * GetDrawState. The other gives a panel all caption flags, calls UpdateHelpButton and looks at
 * whether kCaptionHelp is still set. Both depend on order: the focus is moved after Show, and the
 * help texts are in place before the update.
 */
#include "gui/controls/NCaptionButton.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ControlLook = NGuiFixture;

TEST_F(ControlLook, DrawStateReportsInputFocusHoverAndPress) {
    NWindow& window = MakeWindow();
    auto& group = window.AddChild<NControl>("group");
    auto& control = group.AddChild<NControl>("control");
    auto& other = group.AddChild<NControl>("other");
    // On screen, so that they may take the focus.
    for (NControl* each : {&group, &control, &other})
        each->StoreSize(30, 20);
    Show(window);
    EXPECT_EQ(control.GetDrawState(), kDrawEnabled);

    other.SetFocus();
    control.SetFocus();
    EXPECT_EQ(control.GetDrawState(), kDrawEnabled | kDrawFocused);
    EXPECT_EQ(other.GetDrawState(), kDrawEnabled);
    // Moves the focus away again, so that the focused bit stays out of the hover and press values
    // below.
    other.SetFocus();

    NControlState& state = control.EditState();
    // Hover and press show only on controls that show them.
    state.hovered = true;
    state.leftPressed = true;
    state.showsMouseState = false;
    state.showsPressedState = false;
    EXPECT_EQ(control.GetDrawState(), kDrawEnabled);
    state.showsMouseState = true;
    EXPECT_EQ(control.GetDrawState(), kDrawEnabled | kDrawHovered);
    state.showsPressedState = true;
    EXPECT_EQ(control.GetDrawState(), kDrawEnabled | kDrawHovered | kDrawPressed);
    // Clears the mouse state, so that 0 below means that the enabled bit alone has gone.
    state.hovered = state.leftPressed = false;

    // A disabled ancestor takes the enabled bit away.
    group.SetEnabled(false);
    EXPECT_EQ(control.GetDrawState(), 0);
    group.SetEnabled(true);
    control.SetEnabled(false);
    EXPECT_EQ(control.GetDrawState(), 0);
    EXPECT_EQ(control.GetStyleColor(NStdColor::Green), NTestStyle::StdColor(NStdColor::Green));
}

TEST_F(ControlLook, HelpButtonStaysOnlyWhenThereIsHelpToShow) {
    // Single bits, so that a case can combine them: kGroup | kHiddenChildText is 32 + 4 = 36, the
    // number a failure prints.
    enum Help : unsigned {
        kOwnText = 1,
        kVisibleChildText = 2,
        kHiddenChildText = 4,
        kChildGroup = 8,
        kCaptionButtonText = 16,
        kGroup = 32,
    };
    const struct {
        unsigned help;
        bool keeps;
    } cases[] = {
        {0, false},
        {kOwnText, true},
        {kVisibleChildText, true},
        {kHiddenChildText, false},
        {kChildGroup, true},
        {kCaptionButtonText, true},
        {kGroup | kVisibleChildText, true},
        {kGroup | kHiddenChildText, false},
        {kGroup | kOwnText, true},
    };
    NWindow& window = MakeWindow();
    for (const auto& c : cases) {
        auto& panel = window.AddChild<NControl>("panel");
        panel.SetCaptionType(NCaptionType::Normal);
        panel.SetCaptionFlags(kCaptionAll);
        panel.EditState().helpGroup = (c.help & kGroup) != 0;
        if (c.help & kOwnText)
            panel.SetHelpText(u"What the panel does.");
        auto& child = panel.AddChild<NControl>("child");
        if (c.help & (kVisibleChildText | kHiddenChildText))
            child.SetHelpText(u"What the child does.");
        child.EditState().visible = (c.help & kHiddenChildText) == 0;
        child.EditState().helpGroup = (c.help & kChildGroup) != 0;
        auto button = std::make_unique<NCaptionButton>(u"extra", NContentRef(), false);
        if (c.help & kCaptionButtonText)
            button->SetText(u"Shows more.");
        // The text has to be set before this call, because the move leaves button null.
        panel.AddCaptionButton(std::move(button));

        panel.UpdateHelpButton();
        EXPECT_EQ((panel.GetCaptionFlags() & kCaptionHelp) != 0, c.keeps) << "case " << c.help;
        // The update may touch the help flag only; the other caption flags must come through
        // unchanged.
        EXPECT_EQ(panel.GetCaptionFlags() & ~kCaptionHelp, kCaptionAll & ~kCaptionHelp);
        delete &panel;
    }
}

} // namespace
