/*
 * Tests the caption panel that the style puts into a control's caption band: where it lies, which
 * window buttons it shows, what clicks and double clicks on it do, and when it is hidden, deleted
 * or made again. Each test sets flags and state before Show, then reads the result through
 * PanelOf, VisibleButtons and ButtonOf. Later changes to caption flags or type need a Replace
 * before the buttons are read again. Expected positions come from the constants of CaptionStyle,
 * so a change there moves them too.
 */
#include "CaptionTestSupport.h"

#include "gui/controls/NCaptionButton.h"

#include <memory>

namespace {

using Strings = std::vector<std::string>;

TEST_F(CaptionFixture, CaptionPanel_CollapsablePanelShowsOnlyCollapseAndDoubleClickToggles) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    NPanel& section = AddSection(window, "section");
    section.EditState().collapsable = true;
    Show(window);

    EXPECT_EQ(VisibleButtons(section), Strings{"Collapse"});
    // Both directions go through the caption, so the collapsed section must keep its caption panel
    // for the second double click to land on.
    DoubleClickCaption(section);
    EXPECT_TRUE(section.GetState().collapsed);
    DoubleClickCaption(section);
    EXPECT_FALSE(section.GetState().collapsed);
}

TEST_F(CaptionFixture, CaptionPanel_LiesInTheCaptionBandAndButtonsStackFromTheRight) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose | kCaptionMinimize);
    window.EditState().collapsable = true;
    Show(window);

    const NPanel& panel = *PanelOf(window);
    // The content borders count from the window's edge, without the frame border of 2. For a
    // window of 200 the panel lies at 3, 2 and measures 193 x 12, from 200 - 3 - 4 and 16 - 2 - 2.
    EXPECT_EQ(panel.GetX(), CaptionStyle::kLeft);
    EXPECT_EQ(panel.GetY(), CaptionStyle::kTop);
    EXPECT_EQ(panel.GetWidth(), 200 - CaptionStyle::kLeft - CaptionStyle::kRight);
    EXPECT_EQ(panel.GetHeight(), CaptionStyle::kCaptionHeight - CaptionStyle::kTop - CaptionStyle::kBottom);
    EXPECT_EQ(Utf8(panel.GetID()), "CaptionPanel");
    EXPECT_TRUE(panel.GetState().overlay && panel.GetState().keptOnClear && panel.GetState().captionPanel);
    EXPECT_FALSE(panel.GetState().enableSaveState || panel.GetState().documented);

    EXPECT_EQ(VisibleButtons(window), (Strings{"Collapse", "Minimize", "Close"}));
    const NButton& close = *ButtonOf(window, "Close");
    // Close ends at 193 and so starts at 183, which puts Minimize at 173 with no gap between them.
    EXPECT_EQ(close.GetX() + close.GetWidth(), panel.GetWidth());
    EXPECT_EQ(close.GetControlType(), NControlType::CaptionButton);
    EXPECT_FALSE(close.GetState().tabStop);
    EXPECT_EQ(ButtonOf(window, "Minimize")->GetX() + CaptionStyle::kButtonWidth, close.GetX());
}

TEST_F(CaptionFixture, CaptionPanel_ButtonsTakeTheCaptionButtonsSizeNotAPlainButtons) {
    // A plain button is far wider than a caption button in a real style.
    captionStyle.SetKindDefaultSize(NControlType::Button, {84, 23});
    NWindow& window = MakeCaptionedWindow({300, 100}, kCaptionClose | kCaptionMinimize);
    window.AddCaptionButton(
        std::make_unique<NCaptionButton>("own", NMakeStdIconContent(NStdIcon::Ok), false));
    Show(window);

    const NPanel& panel = *PanelOf(window);
    // Holds the edge at which the next button must end. It starts at 293, the panel's width, and
    // moves to 283, 273 and 263, so a gap, an overlap or a button of the plain width 84 fails at
    // the id where it occurs. The ids are therefore listed from right to left.
    int32_t right = panel.GetWidth();
    for (const char* id : {"Close", "Minimize", "Button0"}) {
        const NButton& button = *ButtonOf(window, id);
        EXPECT_EQ(button.GetWidth(), CaptionStyle::kButtonWidth) << id;
        EXPECT_EQ(button.GetX() + button.GetWidth(), right) << id;
        right = button.GetX();
    }
}

/// Which window buttons a top-level window shows for its flags and state.
struct SpecialCase {
    const char* name;
    uint8_t captionFlags;
    bool resizableX;
    bool resizableY;
    bool collapsable;
    // Takes the Help button away even when the caption flags ask for it.
    bool useParentHelp;
    // Takes the Minimize button away even when the caption flags ask for it.
    bool noMinimize;
    // The expected ids from left to right, the order in which VisibleButtons returns them.
    Strings shown;
};

TEST_F(CaptionFixture, CaptionPanel_WindowButtonsFollowFlagsAndState) {
    // Maximize needs its flag and both resizable directions, so either direction alone leaves it
    // out. Collapse has no caption flag in these rows and comes from the state alone.
    const SpecialCase cases[] = {
        {"all", kCaptionAll, true, true, false, false, false, {"Help", "Minimize", "Maximize", "Close"}},
        {"resizable only across",
         kCaptionClose | kCaptionMaximize,
         true,
         false,
         false,
         false,
         false,
         {"Close"}},
        {"resizable only down", kCaptionMaximize, false, true, false, false, false, {}},
        {"collapsable", kCaptionClose, true, true, true, false, false, {"Collapse", "Close"}},
        {"parent help", kCaptionHelp, true, true, false, true, false, {}},
        {"no minimize", kCaptionMinimize | kCaptionClose, true, true, false, false, true, {"Close"}},
    };
    for (const SpecialCase& row : cases) {
        SCOPED_TRACE(row.name);
        NWindow& window = MakeCaptionedWindow({200, 100}, row.captionFlags);
        NControlState& state = window.EditState();
        state.resizableX = row.resizableX;
        state.resizableY = row.resizableY;
        state.collapsable = row.collapsable;
        state.useParentHelp = row.useParentHelp;
        state.noMinimize = row.noMinimize;
        // Help stays only where something explains itself.
        window.SetHelpText(u"A window");
        Show(window);
        EXPECT_EQ(VisibleButtons(window), row.shown);
        // Each row gets a window of its own, so no state carries over. The fixture's watch on a
        // window deleted here yields null, and its destructor passes over it.
        DeleteWindow(window);
    }
}

TEST_F(CaptionFixture, CaptionPanel_PanelsGetNoWindowButtons) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    NPanel& section = AddSection(window, "section");
    section.SetCaptionFlags(kCaptionClose | kCaptionMaximize | kCaptionMinimize);
    Show(window);
    EXPECT_EQ(VisibleButtons(section), Strings{});
    // VisibleButtons also returns an empty list for a control without a panel, so this line proves
    // that the panel is there and merely has no buttons.
    EXPECT_TRUE(PanelOf(section)->GetState().visible);
}

TEST_F(CaptionFixture, CaptionPanel_DoubleClickMaximizesAWindowResizableOnlyAcross) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose | kCaptionMaximize);
    window.EditState().resizableY = false;
    Show(window);
    // The Maximize button is absent because the window cannot be resized down, yet a double click
    // on the caption still maximizes it. The two follow different conditions.
    ASSERT_EQ(VisibleButtons(window), Strings{"Close"});

    DoubleClickCaption(window);
    EXPECT_TRUE(window.IsMaximized());
    DoubleClickCaption(window);
    EXPECT_FALSE(window.IsMaximized());
}

TEST_F(CaptionFixture, CaptionPanel_MaximizeShowsSwitchedWhileMaximizedAndTogglesIt) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionMaximize);
    Show(window);
    NButton& maximize = *ButtonOf(window, "Maximize");
    EXPECT_FALSE(maximize.IsSwitched());

    ClickAt(maximize, 3, 3);
    Pump();
    EXPECT_TRUE(window.IsMaximized());
    // The button's switched state is read after a new layout, and the button is looked up again
    // instead of using the earlier reference.
    Replace(window);
    EXPECT_TRUE(ButtonOf(window, "Maximize")->IsSwitched());

    // The right button works like the left one here, and the second click restores the window.
    ClickAt(*ButtonOf(window, "Maximize"), 3, 3, kModRightButton);
    Pump();
    EXPECT_FALSE(window.IsMaximized());
}

TEST_F(CaptionFixture, CaptionPanel_CloseClosesOnClickAndOnRightClick) {
    for (const uint8_t button : {kModLeftButton, kModRightButton}) {
        SCOPED_TRACE(static_cast<int>(button));
        NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose);
        Show(window);
        ASSERT_TRUE(window.IsWindowVisible());
        // Past the click block that closing the previous window set.
        Desktop().AdvanceClock(1000);
        ClickAt(*ButtonOf(window, "Close"), 3, 3, button);
        Pump();
        // Closing hides the window but does not destroy it: it can still be asked for its
        // visibility, and the test deletes it itself.
        EXPECT_FALSE(window.IsWindowVisible());
        DeleteWindow(window);
    }
}

TEST_F(CaptionFixture, CaptionPanel_CaptionTypeNoneHidesThePanelAndBackShowsItsButtons) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    NPanel& section = AddSection(window, "section");
    section.EditState().collapsable = true;
    Show(window);
    const NPanel* panel = PanelOf(section);

    section.SetCaptionType(NCaptionType::None);
    Replace(window);
    // The panel must be hidden, not replaced. The checks that follow read through the pointer
    // taken before the change, so they depend on this.
    EXPECT_EQ(PanelOf(section), panel);
    EXPECT_FALSE(panel->GetState().visible);

    section.SetCaptionType(NCaptionType::Normal);
    Replace(window);
    EXPECT_TRUE(panel->GetState().visible);
    EXPECT_EQ(VisibleButtons(section), Strings{"Collapse"});
}

TEST_F(CaptionFixture, CaptionPanel_AControlWithoutCaptionGetsNone) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    auto& plain = window.AddChild<NPanel>(u"plain", true);
    window.SetLinkedControl(&plain);
    plain.EditState().collapsable = true;
    Show(window);
    // Being collapsable is not enough to get a caption panel; without a caption there is no place
    // for one.
    EXPECT_EQ(PanelOf(plain), nullptr);
}

TEST_F(CaptionFixture, CaptionPanel_ClearingChildrenKeepsThePanelAndADeletedPanelIsMadeAgain) {
    NWindow& window = MakeCaptionedWindow({200, 120}, 0);
    NPanel& section = AddSection(window, "section");
    section.EditState().collapsable = true;
    section.AddChild<NStatic>(u"label", u"text");
    Show(window);

    // An argument of 1 spares the caption panel, while 0 below deletes it too. PanelOf must then
    // give null instead of a pointer to the deleted panel, and the next layout builds the panel
    // with its button again.
    section.DeleteChildren(1);
    EXPECT_NE(PanelOf(section), nullptr);
    section.DeleteChildren(0);
    EXPECT_EQ(PanelOf(section), nullptr);
    Replace(window);
    EXPECT_EQ(VisibleButtons(section), Strings{"Collapse"});
}

TEST_F(CaptionFixture, CaptionPanel_ReleaseDeletesPanelButtonsAndInstance) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose);
    window.AddCaptionButton(
        std::make_unique<NCaptionButton>(u"pin", NMakeStdIconContent(NStdIcon::Ok), false));
    Show(window);
    const NCaptionButton& record = *window.GetCaptionButtons()[0];
    ASSERT_NE(captionStyle.GetCaptionButtonControl(record), nullptr);
    // Watches are taken because the release deletes both controls, and plain pointers could not
    // tell that afterwards.
    const NControlWatch panel = PanelOf(window)->Watch();
    const NControlWatch custom = captionStyle.GetCaptionButtonControl(record)->Watch();

    captionStyle.ReleaseControl(window);
    EXPECT_FALSE(panel.IsAlive());
    EXPECT_FALSE(custom.IsAlive());
    EXPECT_EQ(NTexturedStyle::ControlCaptionInstance::Find(window), nullptr);
    // The record belongs to the window and outlives the release, so it can still serve as the key
    // for these lookups. Only what the style attached to it is gone.
    EXPECT_EQ(NTexturedStyle::SpecialCaptionButtonTag::Find(record), nullptr);
    EXPECT_EQ(captionStyle.GetCaptionButtonControl(record), nullptr);

    // The window still uses the style, so a layout after the release makes the panel and both
    // buttons anew.
    Replace(window);
    EXPECT_EQ(VisibleButtons(window), (Strings{"Button0", "Close"}));
}

TEST_F(CaptionFixture, CaptionPanel_HelpStaysOffWhenOnlyTheCaptionPanelCouldKeepIt) {
    NWindow& window = MakeCaptionedWindow({200, 100}, kCaptionClose | kCaptionHelp);
    Show(window);
    EXPECT_EQ(VisibleButtons(window), Strings{"Close"});
    // The flags are the same as before, but this layout runs with the caption panel and its
    // buttons already in the tree. They must not count as something that has help to show.
    window.SetCaptionFlags(kCaptionClose | kCaptionHelp);
    Replace(window);
    EXPECT_EQ(VisibleButtons(window), Strings{"Close"});
}

} // namespace
