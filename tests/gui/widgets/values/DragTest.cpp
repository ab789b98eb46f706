/*
 * Checks how a drag on a value control turns pointer movement into value changes, and how it ends.
 * Each test binds a control to a value of 50, presses and moves the simulated pointer, then
 * compares the value, the cursor and the notifications gathered by a PostedCounter. The endings
 * covered are a plain release, Escape, and the loss of the release through activation, focus,
 * hiding, disabling or a move without the button. Controls borrow their values here, so tests that
 * loop delete the controls before the value goes.
 */
#include "ValueTestSupport.h"

#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NValueButton.h"

#include <cmath>
#include <functional>

namespace {

class Dragging : public ValueControls {};

// The distance counts from where the pointer is held: 10 pixels x 4 steps x 0.1 gives 54, and 10 x
// 1 x 0.1 gives 51.
TEST_F(Dragging, UpwardMovesStepByTheFactorWhileThePointerStaysStill) {
    struct Case {
        const char* what;
        uint8_t keys;
        uint8_t extraButton;
        double expected;
    };
    // Ten pixels up: four fine steps (0.1) a pixel, one with Ctrl or with the middle button held too.
    const Case cases[] = {
        {"coarse", 0, 0, 54.0},
        {"ctrl", kModCtrl, 0, 51.0},
        {"middle held", 0, kModMiddleButton, 51.0},
    };
    for (const Case& c : cases) {
        auto value = MakeDouble(50.0);
        auto& knob = Add<NKnob>("knob", value.get());
        ShowAll();
        PostedCounter posted(knob);
        const NPoint start = ScreenPoint(knob, 5, 10);
        // Start and end are the same point, so this only presses; the measured movement comes
        // later, once the extra button is down.
        PressAndMove(knob, {5, 10}, {5, 10}, kModLeftButton, c.keys);
        if (c.extraButton != 0)
            Desktop().PressButton(c.extraButton);
        // The two pixels sideways must not count. Since the pointer is put back to y 10, the later
        // move to y 20 is ten pixels down and undoes this one.
        MoveTo(knob, 7, 0);
        EXPECT_NEAR(value->Get(), c.expected, 1e-9) << c.what;
        EXPECT_EQ(Desktop().GetCursorPos(), start) << c.what;
        EXPECT_TRUE(ShowsCursor(NStdCursor::Hollow)) << c.what;
        // The same way down from the still pointer takes the value back.
        MoveTo(knob, 5, 20);
        EXPECT_NEAR(value->Get(), 50.0, 1e-9) << c.what;
        if (c.extraButton != 0)
            Desktop().ReleaseButton(c.extraButton);
        Release(kModLeftButton);
        EXPECT_FALSE(knob.GetGesture().IsActive()) << c.what;
        // One change for each of the two moves, but a single begin and end around the whole press.
        EXPECT_EQ(posted.Changes(), 2) << c.what;
        EXPECT_EQ(posted.began, 1) << c.what;
        EXPECT_EQ(posted.ended, 1) << c.what;
        // The knob holds a plain pointer to the value, which dies at the end of this pass.
        delete &knob;
    }
}

TEST_F(Dragging, WherePointerMovesAreRefusedTheDragFollowsThePointer) {
    NAudioPluginEditorLink& link = NGetToolkitEditorLink();
    // The link is global, so it is set up before the control is used and taken back at the end, or
    // later tests would run in tablet mode.
    NSetAudioPluginEditorLink(&link);
    link.SetTabletMode(true);
    auto value = MakeDouble(50.0);
    auto& rotator = Add<NRotator>("rotator", value.get());
    ShowAll();
    // Five pixels up bring 52, and the next five bring 54; counting the second move from the press
    // would end at 56.
    PressAndMove(rotator, {5, 15}, {5, 10}, kModLeftButton);
    EXPECT_EQ(Desktop().GetCursorPos(), ScreenPoint(rotator, 5, 10));
    MoveTo(rotator, 5, 5);
    // Each move counts from the last one: 5 + 5 pixels, not 5 + 10.
    EXPECT_NEAR(value->Get(), 54.0, 1e-9);
    Release(kModLeftButton);
    link.SetTabletMode(false);
    NSetAudioPluginEditorLink(nullptr);
}

TEST_F(Dragging, EscapeRestoresTheStartAndEndsTheDrag) {
    auto value = MakeDouble(50.0);
    auto& knob = Add<NKnob>("knob", value.get());
    ShowAll();
    PostedCounter posted(knob);
    PressAndMove(knob, {5, 10}, {5, 0}, kModLeftButton);
    // Without a real change first, the restore below would prove nothing.
    ASSERT_NE(value->Get(), 50.0);
    Key(kKeyEscape);
    EXPECT_EQ(value->Get(), 50.0);
    // The drag and the restore are one change each. Changes() counts from its previous call, which
    // is why it can be 0 further down.
    EXPECT_EQ(posted.Changes(), 2);
    // The rest of the press changes nothing, and its release opens nothing.
    MoveTo(knob, 5, 2);
    Release(kModLeftButton);
    EXPECT_EQ(value->Get(), 50.0);
    EXPECT_EQ(posted.Changes(), 0);
    EXPECT_TRUE(prompts.titles.empty());
    EXPECT_TRUE(Window().IsWindowVisible());

    // Without a drag Escape is the window's: it closes.
    Key(kKeyEscape);
    Pump();
    EXPECT_FALSE(Window().IsWindowVisible());
}

// The value may keep what the drag reached; what counts is that the gesture, the pressed state and
// the capture are gone, with one end posted.
TEST_F(Dragging, AGestureThatLosesItsReleaseEndsAsTheReleaseWould) {
    struct Case {
        const char* what;
        std::function<void(NWindowSystemWindowless& desktop, NControl& control, NControl& other)> lose;
    };
    const Case cases[] = {
        {"another application",
         [](NWindowSystemWindowless& desktop, NControl&, NControl&) { desktop.ActivateOtherApplication(); }},
        {"focus elsewhere", [](NWindowSystemWindowless&, NControl&, NControl& other) { other.SetFocus(); }},
        {"hidden", [](NWindowSystemWindowless&, NControl& control, NControl&) { control.SetVisible(false); }},
        {"disabled",
         [](NWindowSystemWindowless&, NControl& control, NControl&) { control.SetEnabled(false); }},
        {"release unseen",
         [](NWindowSystemWindowless&, NControl& control, NControl&) {
             // The button came up where no window of ours heard it; the next move has it up.
             NSystemEvent move;
             move.type = NSystemEventType::MouseMove;
             move.x = control.GetWindowX() + 5;
             move.y = control.GetWindowY() + 2;
             control.GetWindow()->RouteSystemEvent(move);
         }},
    };
    for (const Case& c : cases) {
        auto value = MakeDouble(50.0);
        auto& button = Add<NValueButton>("button", value.get());
        // Gives the focus case somewhere to go.
        auto& other = Add<NRotator>("other", value.get());
        ShowAll();
        PostedCounter posted(button);
        PressAndMove(button, {5, 10}, {5, 5}, kModLeftButton);
        ASSERT_TRUE(button.GetGesture().IsDragging()) << c.what;
        c.lose(Desktop(), button, other);
        Pump();
        EXPECT_FALSE(button.GetGesture().IsActive()) << c.what;
        EXPECT_FALSE(button.GetState().leftPressed) << c.what;
        EXPECT_EQ(Window().GetCaptureChild(), nullptr) << c.what;
        EXPECT_EQ(posted.ended, 1) << c.what;
        // The late release and the move from y 5 to y 0 would alter this value if any part of the
        // gesture were still alive.
        const double reached = value->Get();
        Desktop().ReleaseButton(kModLeftButton);
        Window().ActivateWindow();
        MoveTo(button, 5, 0);
        EXPECT_EQ(value->Get(), reached) << c.what;
        delete &button;
        delete &other;
    }
}

} // namespace
