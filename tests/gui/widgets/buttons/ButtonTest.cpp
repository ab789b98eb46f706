// Push, switchable, radio and dialog buttons: clicks by mouse and Return, default buttons, switching and
// its bindings, contents, the "nobackground" highlight and the saved state.
#include "ButtonTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Adds to the widget fixture what the button tests share: buttons at known places, a whole
// press-move-release gesture and a look at the painted face. Input is given in a control's own
// coordinates while pixels are read in the window's, so the pixel checks add the button's window
// position. What was posted or painted is checked after a Pump, because handlers run and the image
// changes there.
class ButtonTest : public WidgetTest {
protected:
    /// A button of 60 x 24 at (x, y) of the window.
    NButton& AddButton(const NString& id, int32_t x = 10, int32_t y = 10) {
        // The id doubles as the text, so a button is told apart in the image as well as in the
        // tree.
        auto& button = window.AddChild<NButton>(id, NMakeTextContent(id));
        button.StorePosition(x, y);
        button.StoreSize(60, 24);
        return button;
    }
    /// Presses and releases the left button at a point of a control, moving in between.
    void Drag(const NControl& control, NPoint from, NPoint to) {
        // Pressing takes no position and lands where the pointer was moved last, so the move has
        // to come before it.
        MoveTo(control, from.x, from.y);
        Desktop().PressButton(kModLeftButton);
        MoveTo(control, to.x, to.y);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
    bool LooksPressed(const NButton& button) {
        // Inside the frame, clear of the centred text.
        const NColor pixel = PixelAt(window, button.GetWindowX() + 4, button.GetWindowY() + 3);
        // The expected colour is asked from the style, so any face other than the pressed one
        // gives false, be it idle, disabled or hovered.
        return pixel == NTestStyle::FillColor(NControlType::Button, kDrawPressed);
    }
};

// No size is stored here, so the effective size can only come from the style. Text content, a
// standard kind and the repeater each go through their own construction and must agree.
TEST_F(ButtonTest, ButtonsStartWithTheStylesDefaultSize) {
    const NSize expected{NTestStyle::kDefaultWidth, NTestStyle::kDefaultHeight};
    EXPECT_EQ(window.AddChild<NButton>("plain", NMakeTextContent("x")).GetEffectiveSize(), expected);
    EXPECT_EQ(window.AddChild<NButton>("ok", NStdButton::Ok).GetEffectiveSize(), expected);
    EXPECT_EQ(window.AddChild<NRepeaterButton>("repeat", NMakeTextContent("+")).GetEffectiveSize(), expected);
}

TEST_F(ButtonTest, PlainClickPostsOneClickAndNoChangeAndAReleaseOutsidePostsNothing) {
    NButton& button = AddButton("plain");
    // The counter hears both events, because a plain button has to prove that it posts a click and
    // also that it posts no change.
    PostedEvents posted(Desktop());
    posted.Listen(button.clickEvent);
    posted.Listen(button.changeEvent);
    ShowActive();

    ClickAt(button, 20, 12);
    Pump();
    // Asserted rather than expected, since the next line reads the first element.
    ASSERT_EQ(posted.clickPoints.size(), 1U);
    EXPECT_EQ(posted.clickPoints[0].x, button.GetWindowX() + 20) << "window coordinates";
    EXPECT_EQ(posted.changes, 0);

    // The button spans (10, 10) to (70, 34) of the window, so its own (200, 150) is (210, 160)
    // there: outside the button but still inside the 300 x 200 window.
    Drag(button, {20, 12}, {200, 150});
    EXPECT_EQ(posted.clickPoints.size(), 1U) << "released outside the button";
    EXPECT_FALSE(button.IsPressedByMouse());
}

TEST_F(ButtonTest, APressThatEndsWithoutItsReleaseClicksNothing) {
    // One way to break off a press: the function runs between the press and the release, and the
    // name labels the trace.
    struct Case {
        const char* what;
        std::function<void(NButton&)> interrupt;
    };
    // The button takes no focus, so that only the interruption itself can end the press.
    const Case cases[] = {
        {"disabled", [](NButton& button) { button.SetEnabled(false); }},
        {"hidden", [](NButton& button) { button.SetVisible(false); }},
        {"focus lost",
         [](NButton& button) {
             // Handed straight to the button, because without a tab stop it holds no focus that
             // the desktop could take away.
             button.ProcessKeyboardEvent(NSystemEvent{.type = NSystemEventType::FocusLost});
         }},
        // Last: the desktop still counts the window as its active one, so it stays inactive, and the
        // release goes to no window.
        {"window deactivated",
         [](NButton& button) {
             NSystemEvent loss{.type = NSystemEventType::WindowFocus};
             button.GetWindow()->RouteSystemEvent(loss);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NButton& button = AddButton("held");
        button.EditState().tabStop = false;
        PostedEvents posted(Desktop());
        posted.Listen(button.clickEvent);
        ShowActive();
        MoveTo(button, 20, 12);
        Desktop().PressButton(kModLeftButton);
        // Without a press under way the interruption would have nothing to end, and the empty
        // click list below would prove nothing.
        ASSERT_TRUE(button.IsPressedByMouse());
        c.interrupt(button);
        // Checked before the release, so that it is the interruption and not the release that ends
        // the pressed look. The draw state is a set of bits, hence the mask.
        EXPECT_EQ(button.GetDrawState() & kDrawPressed, 0) << "no longer shown held";
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
        EXPECT_TRUE(posted.clickPoints.empty());
        // Comparing with a std::string compares the characters; two plain pointers would compare
        // addresses. The last case is left out because its release never arrives at the button.
        if (c.what != std::string("window deactivated")) {
            EXPECT_FALSE(button.IsPressedByMouse()) << "the release reached it and ended the press";
        }
        // Every round adds a button with the same id, so the old one goes first. The reference to
        // it dangles from here on.
        window.DeleteChildren();
    }
}

// Being drawn inactive and being disabled are separate: the first clears only the enabled bit of
// the draw state, and input still gets through. The flag is set on the container and seen on the
// button inside it, so it is inherited.
TEST_F(ButtonTest, ADrawnInactiveGroupLooksDisabledAndStillClicks) {
    auto& group = window.AddChild<NContainer>("group");
    group.StorePosition(0, 0);
    group.StoreSize(200, 100);
    auto& button = group.AddChild<NButton>("inside", NMakeTextContent("inside"));
    button.StorePosition(10, 10);
    button.StoreSize(60, 24);
    PostedEvents posted(Desktop());
    posted.Listen(button.clickEvent);
    ShowActive();
    group.SetDrawnInactive(true);
    EXPECT_TRUE(button.IsDrawnInactive());
    EXPECT_EQ(button.GetDrawState() & kDrawEnabled, 0);
    EXPECT_TRUE(button.TakesInput());
    ClickAt(button, 20, 12);
    Pump();
    EXPECT_EQ(posted.clickPoints.size(), 1U);
    group.SetDrawnInactive(false);
    // Clearing the flag on the container is enough to bring the bit back; the button itself is
    // never touched.
    EXPECT_NE(button.GetDrawState() & kDrawEnabled, 0);
}

TEST_F(ButtonTest, SwitchableButtonTogglesItsBoundFlagAndPostsAChangePerClick) {
    NButton& button = AddButton("toggle");
    button.SetSwitchable(true);
    PostedEvents posted(Desktop());
    posted.Listen(button.changeEvent);
    bool outside = false;
    // The button now reads and writes this variable directly, so the variable must live as long as
    // the binding. The binding is replaced below, before the local goes out of scope.
    button.SetSwitchedBinding(NValueOrReference<bool>::Bind(outside));
    ShowActive();

    ClickAt(button, 20, 12);
    Pump();
    EXPECT_TRUE(outside);
    EXPECT_TRUE(LooksPressed(button)) << "a switched button shows pressed";
    // Two clicks before one Pump take the flag from true to false and back, so only the count
    // shows that both worked: 1 + 2 = 3 changes.
    ClickAt(button, 20, 12);
    ClickAt(button, 20, 12);
    Pump();
    EXPECT_TRUE(outside);
    EXPECT_EQ(posted.changes, 3);

    // Back to its own flag, which the outside flag's history left alone; a copied value goes there.
    button.SetSwitchedBinding(NValueOrReference<bool>::Own());
    // The variable still holds true here, so false can only come from the button's own flag.
    EXPECT_FALSE(button.IsSwitched());
    button.SetSwitchedBinding(true);
    EXPECT_TRUE(button.IsSwitched());
    // Writing the formerly bound variable proves that the button no longer looks at it.
    outside = false;
    EXPECT_TRUE(button.IsSwitched());
    EXPECT_EQ(posted.changes, 3) << "setters post nothing";
}

// The group is one shared integer, and a button counts as switched while it holds that button's
// radio value. Selecting another button is therefore a single write, and the one that lost has to
// notice it.
TEST_F(ButtonTest, RadioGroupSelectsByClickAndSwitchesOffOnlyWhereAllowed) {
    for (const bool maySwitchOff : {false, true}) {
        SCOPED_TRACE(maySwitchOff ? "may switch off" : "stays on");
        // Zero is the first button's radio value, so that button shows selected before any click.
        int32_t group = 0;
        NButton* buttons[3];
        for (int32_t index = 0; index < 3; ++index) {
            // The left edges are 10, 80 and 150; with a width of 60 this leaves 10 pixels between
            // neighbours.
            buttons[index] = &AddButton("radio" + NIntToString(index), 10 + 70 * index, 10);
            buttons[index]->SetSwitchable(true);
            buttons[index]->SetMaySwitchOff(maySwitchOff);
            buttons[index]->SetRadioValue(index);
            buttons[index]->SetRadioGroup(&group);
        }
        ShowActive();
        EXPECT_TRUE(LooksPressed(*buttons[0]));

        ClickAt(*buttons[1], 20, 12);
        Pump();
        EXPECT_EQ(group, 1);
        EXPECT_TRUE(LooksPressed(*buttons[1]));
        EXPECT_FALSE(LooksPressed(*buttons[0])) << "the button that lost the selection is repainted too";

        ClickAt(*buttons[1], 20, 12);
        Pump();
        // A click on the selected button writes the off value, -1 unless set otherwise, but only
        // if it may switch off. No button here has the value -1, so then none is switched.
        EXPECT_EQ(group, maySwitchOff ? -1 : 1);
        for (NButton* button : buttons)
            EXPECT_EQ(button->IsSwitched(), !maySwitchOff && button == buttons[1]);
        // The buttons hold the address of the loop's local integer, so they must go before it
        // does.
        window.DeleteChildren();
    }
}

// Joining a group is not enough to take part in it: a click writes the group only if the button is
// switchable. The 5 would be overwritten otherwise.
TEST_F(ButtonTest, RadioButtonThatIsNotSwitchableLeavesItsGroupAlone) {
    int32_t group = 5;
    NButton& button = AddButton("radio");
    button.SetRadioGroup(&group);
    ShowActive();
    ClickAt(button, 20, 12);
    Pump();
    EXPECT_EQ(group, 5);
}

TEST_F(ButtonTest, StandardButtonsEndTheModalLoopWithTheirValue) {
    struct Case {
        NStdButton kind;
        int32_t result;
    };
    // Process closes nothing: its loop ends on the script's own close.
    for (const Case& c : {Case{NStdButton::Ok, kModalAccepted}, Case{NStdButton::Close, kModalCancelled},
                          Case{NStdButton::No, kModalNo}, Case{NStdButton::Process, kModalYes}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The main window ends at (400, 300), so a dialog at (400, 400) does not overlap it and
        // the clicks cannot go astray.
        NWindow& dialog = MakeWindow({200, 100}, {400, 400}, "dialog");
        auto& button = dialog.AddChild<NButton>("standard", c.kind);
        button.StorePosition(10, 10);
        button.StoreSize(80, 24);
        // ShowModal returns only when its loop ends, so the click has to be queued beforehand and
        // runs inside that loop. The captured references stay valid because the call returns
        // within this scope.
        Desktop().Post([&] {
            ClickAt(button, 10, 10);
            // The first result wins: this one only ends a loop the click left running.
            dialog.CloseWindow(kModalYes);
        });
        // For Ok the click sets kModalAccepted and the later close changes nothing. For Process
        // the click sets no result, so kModalYes from the close comes back.
        EXPECT_EQ(dialog.ShowModal(nullptr), c.result);
        DeleteWindow(dialog);
        // Clicks right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
    }
}

TEST_F(ButtonTest, ReturnThatNoControlTakesPressesTheDefaultButtonAndClicksOnItsRelease) {
    // A plain control with the focus that makes no use of Return, so that the key passes on to the
    // default button.
    NControl& field = window.AddChild<NControl>("field");
    field.StorePosition(10, 50);
    field.StoreSize(100, 20);
    NButton& ok = AddButton("ok");
    ok.MakeDefaultButton();
    PostedEvents posted(Desktop());
    posted.Listen(ok.clickEvent);
    ShowActive();
    field.SetFocus();
    // If the focus were elsewhere, say on the button, the key could reach it directly and the
    // default button's path would go untested.
    ASSERT_TRUE(field.HasFocus());

    Desktop().KeyDown(kKeyEnter);
    Pump();
    EXPECT_TRUE(ok.IsPressedByKey());
    EXPECT_TRUE(LooksPressed(ok));
    EXPECT_TRUE(posted.clickPoints.empty()) << "the press alone does not click";
    // A second key-down without a key-up between them is what a held key's repeat looks like.
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    Pump();
    EXPECT_EQ(posted.clickPoints.size(), 1U) << "a repeated key-down is the same press";
    EXPECT_FALSE(LooksPressed(ok));

    // A release whose press went elsewhere clicks nothing, nor does a disabled default button.
    Desktop().KeyUp(kKeyEnter);
    ok.SetEnabled(false);
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    Pump();
    EXPECT_EQ(posted.clickPoints.size(), 1U);
}

TEST_F(ButtonTest, ContentsArePrivateAndTheSwitchedOneShowsWhileSwitched) {
    // The handle kept here is one reference; a count of 1 below therefore means that no button
    // holds the block.
    const NContentRef shared = NMakeTextContent("shared");
    auto& first = window.AddChild<NButton>("first", shared);
    auto& second = window.AddChild<NButton>("second", shared);
    // Blocks are compared by identity: equal text in the same block would let a change to one
    // button show in the other.
    EXPECT_NE(first.GetContent().GetBlock(), shared.GetBlock());
    EXPECT_NE(first.GetContent().GetBlock(), second.GetContent().GetBlock());
    EXPECT_EQ(shared.GetBlock()->GetReferenceCount(), 1) << "each button let go of the shared block";
    EXPECT_EQ(first.GetContent()->GetText(), NString("shared"));
    EXPECT_EQ(first.GetContent()->GetAlignment(), kAlignCenter);

    first.SetSwitchable(true);
    // Setting the switched content does not show it yet; the button chooses between its two
    // contents by its switched state.
    first.SetSwitchedContent(NMakeTextContent("on"));
    EXPECT_EQ(first.GetContent()->GetText(), NString("shared"));
    first.SetSwitched(true);
    EXPECT_EQ(first.GetContent()->GetText(), NString("on"));

    // Room for the longer of the two, whichever shows now.
    second.SetSwitchedContent(NMakeTextContent("switched on"));
    window.ComputeMinimalSizes();
    const int32_t frameAndBorders = 2 * NTestStyle::kBorder + 2 * 2;
    // "switched on" has 11 characters and "shared" 6, so the width follows the longer text
    // although the button is off.
    EXPECT_EQ(second.GetMinimalSize().width, 11 * NTestStyle::kCharWidth + frameAndBorders);
}

TEST_F(ButtonTest, NoBackgroundButtonHighlightsWhileHoveredAndShowsASoftAccentWhileHeldOrSwitched) {
    NButton& button = AddButton("flat");
    button.SetControlTypeByFlag(false);
    ShowActive();
    // Taken before the pointer comes near, this is the colour that the later blends are laid over.
    // The same point is read each time.
    const NColor below = PixelAt(window, button.GetWindowX() + 5, button.GetWindowY() + 5);
    EXPECT_EQ(below, NTestStyle::FillColor(NControlType::Window)) << "nothing painted while idle";

    // One channel of an overlay in whole numbers. With 200 over 100 at alpha 30: (6000 + 22500) /
    // 255 = 111. The tolerance of 2 in the checks absorbs differences in rounding.
    const auto blend = [](uint8_t over, uint8_t under, int32_t alpha) {
        return (over * alpha + under * (255 - alpha)) / 255;
    };
    // The shape colour at opacity ((255 + 1) x 30) >> 8 = 30, then (255 x 31) >> 8 = 30 of the drawer.
    const NColor shape = NTestStyle::StdColor(NStdColor::Shape);
    MoveTo(button, 5, 5);
    Pump();
    NColor hovered = PixelAt(window, button.GetWindowX() + 5, button.GetWindowY() + 5);
    EXPECT_NEAR(hovered.red, blend(shape.red, below.red, 30), 2);
    EXPECT_NEAR(hovered.blue, blend(shape.blue, below.blue, 30), 2);

    // Held, and switched alike: the accent at ((255 + 1) x 56) >> 8 = 56 inside, its frame opaque, the
    // text never inverted.
    const NColor accent = NTestStyle::StdColor(NStdColor::Highlight);
    // One check for both states, since held and switched must look the same. The column at x = 0
    // is the frame, which is compared without blending.
    const auto expectAccentFace = [&] {
        const NColor inside = PixelAt(window, button.GetWindowX() + 5, button.GetWindowY() + 5);
        EXPECT_NEAR(inside.red, blend(accent.red, below.red, 56), 2);
        EXPECT_NEAR(inside.green, blend(accent.green, below.green, 56), 2);
        const NColor frame = PixelAt(window, button.GetWindowX(), button.GetWindowY() + 5);
        EXPECT_NEAR(frame.red, accent.red, 2);
        EXPECT_NEAR(frame.blue, accent.blue, 2);
        EXPECT_FALSE(button.GetState().colorInversion);
    };
    // The pointer still rests at (5, 5) from the hover check, so the press lands on the button.
    Desktop().PressButton(kModLeftButton);
    Pump();
    expectAccentFace();
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    button.SetSwitched(true);
    // The pointer has to leave, or the hover highlight could take part in the result. From a
    // button at (10, 10) this is (-10, -10), outside the window.
    MoveTo(button, -20, -20);
    Pump();
    expectAccentFace();
}

TEST_F(ButtonTest, LoadingTheSwitchedStateRestoresWhatWasSavedAndPostsNothing) {
    // A null text means that the attribute is left out altogether, which is not the same as an
    // empty one.
    struct Case {
        const char* saved;
        bool maySwitchOff;
        int32_t groupBefore;
        int32_t groupAfter;
    };
    // The button's radio value is 3.
    for (const Case& c :
         {Case{"1", true, 3, 3}, Case{"1", false, 0, 3}, Case{"0", true, 0, 0},
          Case{"99999999999", true, 3, 3}, Case{"nonsense", false, 1, 1}, Case{nullptr, true, 1, 1}}) {
        SCOPED_TRACE(c.saved != nullptr ? c.saved : "missing");
        // Declared anew for each round and used by address, so the button is deleted at the end of
        // the round while the integer still exists.
        int32_t group = c.groupBefore;
        NButton& button = AddButton("radio");
        button.SetSwitchable(true);
        button.SetMaySwitchOff(c.maySwitchOff);
        button.SetRadioValue(3);
        button.SetRadioGroup(&group);
        PostedEvents posted(Desktop());
        posted.Listen(button.changeEvent);
        NXMLItem item("radio");
        if (c.saved != nullptr)
            item.SetAttribute("switched", c.saved);
        button.LoadState(item);
        Pump();
        EXPECT_EQ(group, c.groupAfter);
        EXPECT_EQ(posted.changes, 0);

        NXMLItem saved("radio");
        EXPECT_TRUE(button.SaveState(saved));
        // The saved text comes from the state after loading, not from the text that was read:
        // "nonsense" leaves the group at 1, which saves as "0". The fallback "?" tells a missing
        // attribute from a "0".
        EXPECT_EQ(saved.GetAttributeOr("switched", "?"), NString(group == 3 ? "1" : "0"));
        window.DeleteChildren();
    }

    // A switchable button outside a group takes any non-zero number as switched.
    for (const char* saved : {"1", "-7", "256", "0", "x"}) {
        SCOPED_TRACE(saved);
        NButton& button = AddButton("toggle");
        button.SetSwitchable(true);
        NXMLItem item("toggle");
        item.SetAttribute("switched", saved);
        button.LoadState(item);
        EXPECT_EQ(button.IsSwitched(), std::string(saved) != "0" && std::string(saved) != "x");
        window.DeleteChildren();
    }
}

// The title and the explanation become one rich text. It is aligned left, unlike the centred
// content of an ordinary button.
TEST_F(ButtonTest, InfoButtonShowsRichTextLeftAligned) {
    auto& button = window.AddChild<NButtonWithInfo>("info", "Title", "Explains it", NStdIcon::Ok);
    const NContentRef content = button.GetContent();
    EXPECT_TRUE(content->HasRichText());
    EXPECT_EQ(content->GetAlignment(), kAlignLeft);
}

} // namespace
