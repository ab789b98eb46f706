/*
 * Drives a window of value controls through 20000 random steps of input. Build adds a control and
 * hooks the shared Striker to its change event; about one change in eight makes the Striker delete
 * a child picked by Any and call Build again, all inside the notification. A control pointer
 * therefore holds good only until the next input, so the loop asks Any for a new target at each
 * step.
 */
#include "ValueTestSupport.h"

#include "gui/widgets/NKnob.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"

#include <random>

// Random pointer, key and activation input into a row of every value control, while their change
// handlers delete controls and build new ones. The address sanitizer reports any step into a deleted
// control; once every button is up, no gesture may be left running.

namespace {

class ValueChaos : public ValueControls {
protected:
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random_); }

    /// A fresh control of a random kind, owning a fresh value, with the handler that strikes back.
    void Build() {
        // Both values are made for every kind, but only the interval tracker takes the second;
        // otherwise it dies with this scope.
        NOwnedPointer<NValue> value(MakeDouble(Roll(101)));
        NOwnedPointer<NValue> second(MakeDouble(Roll(101)));
        NControlValue* control = nullptr;
        switch (Roll(6)) {
        case 0:
            control = &Add<NTracker>("tracker", std::move(value));
            break;
        case 1:
            control = &Add<NTracker>("interval", std::move(value), std::move(second));
            break;
        case 2:
            control = &Add<NKnob>("knob", std::move(value));
            break;
        case 3:
            control = &Add<NRotator>("rotator", std::move(value));
            break;
        case 4:
            control = &Add<NSwitcher>("switcher", std::move(value));
            break;
        default:
            control = &Add<NValueButton>("button", std::move(value));
            break;
        }
        control->changeEvent.AddHandler(&striker_, &Striker::OnChange);
        striker_.owner = this;
        Window().InvalidateLayout();
    }

    /// A live value control of the window, or null.
    NControlValue* Any() {
        const NList<NControl*>& children = Window().GetChildren();
        // Roll needs at least one side: an empty window would ask the distribution for the range 0
        // to -1, which the standard forbids.
        if (children.GetCount() == 0)
            return nullptr;
        // A child of another type becomes null here, so callers must expect null even from a
        // filled window.
        return dynamic_cast<NControlValue*>(children[Roll(children.GetCount())]);
    }

    // The control deleted here may be the very one whose change event is running. When Any gives
    // null, the delete does nothing and Build just adds one more control.
    struct Striker : NEventTarget {
        ValueChaos* owner = nullptr;
        int changes = 0;
        int rebuilt = 0;
        void OnChange(NOnNotifyParams&) {
            ++changes;
            if (owner->Roll(8) != 0)
                return;
            delete owner->Any();
            owner->Build();
            ++rebuilt;
        }
    };

    // Kinds not named here count as not running, so a new control with a gesture of its own must
    // be added for the final check to see it.
    static bool IsRunning(NControl& control) {
        if (auto* tracker = dynamic_cast<NTracker*>(&control))
            return tracker->GetGesture().IsActive();
        if (auto* rotator = dynamic_cast<NRotator*>(&control))
            return rotator->GetGesture().IsActive();
        if (auto* button = dynamic_cast<NValueButton*>(&control))
            return button->GetGesture().IsActive();
        return false;
    }

    // The fixed seed repeats the same rolls from run to run, which lets a failure be reproduced.
    std::mt19937 random_{20261229};
    Striker striker_;
};

TEST_F(ValueChaos, RandomInputWhileHandlersRebuildLeavesNoGestureRunning) {
    for (int i = 0; i < 5; ++i)
        Build();
    ShowAll();
    const uint8_t buttons[] = {kModLeftButton, kModMiddleButton, kModRightButton};
    const uint8_t keys[] = {0, kModCtrl, kModAlt, kModShift, kModCtrl | kModAlt};
    const uint32_t codes[] = {kKeyEscape, 8, 35, 36, kKeyUp, kKeyDown, kKeyLeft, kKeyEnter};
    for (int step = 0; step < 20000; ++step) {
        NControlValue* target = Any();
        switch (Roll(10)) {
        case 0:
        case 1:
        case 2:
            // The pointer also lands outside: a control 100 wide gets x from -10 to 109, and y
            // runs from -10 to 29.
            if (target != nullptr)
                MoveTo(*target, Roll(target->GetWidth() + 20) - 10, Roll(40) - 10);
            break;
        case 3:
            // Presses and releases are rolled apart, so a button can stay down over many steps,
            // together with others.
            Desktop().SetHeldKeys(keys[Roll(5)]);
            Desktop().PressButton(buttons[Roll(3)]);
            break;
        case 4:
            Desktop().ReleaseButton(buttons[Roll(3)]);
            break;
        case 5:
            Desktop().KeyDown(codes[Roll(8)]);
            Desktop().KeyUp(codes[Roll(8)]);
            break;
        case 6:
            Desktop().TurnWheel(Roll(481) - 240);
            break;
        case 7:
            if (Roll(4) == 0)
                Desktop().ActivateOtherApplication();
            else
                Window().ActivateWindow();
            break;
        case 8:
            if (target != nullptr)
                Roll(2) == 0 ? target->SetVisible(!target->GetState().visible)
                             : target->SetEnabled(!target->GetState().enabled);
            break;
        default:
            Pump();
            break;
        }
    }
    // A button still held could rightly keep a gesture alive, so all three come up before the
    // check.
    for (const uint8_t button : buttons)
        Desktop().ReleaseButton(button);
    Desktop().SetHeldKeys(0);
    Pump();
    // The input did reach the controls, and their handlers did rebuild them.
    EXPECT_GT(striker_.changes, 100);
    EXPECT_GT(striker_.rebuilt, 10);
    for (NControl* child : Window().GetChildren()) {
        EXPECT_FALSE(IsRunning(*child));
    }
}

} // namespace
