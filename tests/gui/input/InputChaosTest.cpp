/*
 * Two tests run the same loop: grow the tree when it runs low, send one random input, run the
 * posted events, then check the links. One routes hand-built events straight into a window without
 * a window system, the other drives the windowless desktop. The controls hold a reference to one
 * shared random source, which picks the input as well as the damage, so it must outlive them. An
 * added, dropped or reordered roll changes the run from that point on.
 */
#include "InputTestSupport.h"

#include "foundation/events/NEventTarget.h"
#include "gui/controls/NControl.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// Random input into a tree whose handlers delete, clear and grow it while the input is routed and when
// their posted clicks run. Every link the window keeps (focus, hooks, tab ring) and every chain a control
// keeps (focus, hover, capture) must name only live controls of the tree; the address sanitizer reports
// any step into a deleted control.

namespace {

/// What every control of the tree shares: the random source and the tree's controls.
struct Chaos : NEventTarget {
    // The fixed seed lets a failing step be reached again, though only with the same compiler and
    // library: the standard leaves open how the distribution maps numbers, and in which order two
    // rolls in one argument list run.
    std::mt19937 random{20261229};
    NControl* window = nullptr;
    // Watches, not pointers, because a strike deletes whole subtrees. Entries of deleted controls
    // stay in the list and answer null.
    std::vector<NControlWatch> controls;
    // Counts strikes, not controls: deleting a subtree adds one, and so does clearing a control
    // that had no children.
    int deletions = 0;

    // Gives 0 to sides - 1, so sides must be at least 1.
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random); }

    /// A live control other than the window, or null.
    NControl* AnyChild() {
        // Collected anew for each call, since the previous strike may have taken any number of
        // controls with it.
        std::vector<NControl*> live;
        for (const NControlWatch& watch : controls)
            if (NControl* control = watch.Get(); control != nullptr && control != window)
                live.push_back(control);
        // The empty case must not reach Roll, whose range would then end below its start.
        return live.empty() ? nullptr : live[static_cast<size_t>(Roll(static_cast<int>(live.size())))];
    }
    NControl* AnyControl() {
        NControl* child = AnyChild();
        // A child three times out of four, the window otherwise, and the window without a further
        // roll when no child is left.
        return child != nullptr && Roll(4) != 0 ? child : window;
    }

    /// Deletes a control, clears one, or does nothing, at random.
    void Strike() {
        // Only 0 and 1 do damage, so about two strikes in three leave the tree alone.
        switch (Roll(6)) {
        case 0:
            if (NControl* victim = AnyChild()) {
                // The victim can be the very control whose handler is running, or an ancestor of
                // it. Handlers that call Strike must therefore check that they still exist before
                // they touch a member.
                delete victim;
                ++deletions;
            }
            break;
        case 1:
            if (NControl* control = AnyControl()) {
                control->DeleteChildren(Roll(3));
                ++deletions;
            }
            break;
        default:
            break;
        }
    }
    // Runs from the posted events, after the routing of the input that caused the click, so the
    // tree is also struck between two inputs.
    void OnClick(NOnClickParams&) { Strike(); }

    void Grow(NControl& parent, int depth);
};

/// A control whose handlers strike the tree now and then, and that takes some events.
class Volatile : public NControl {
public:
    Volatile(NControl* parent, NString id, Chaos& chaos) : NControl(parent, std::move(id)), chaos_(chaos) {
        clickEvent.AddHandler(&chaos, &Chaos::OnClick);
        doubleClickEvent.AddHandler(&chaos, &Chaos::OnClick);
        rightClickEvent.AddHandler(&chaos, &Chaos::OnClick);
    }

    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        // The handlers below share this pattern: copy the reference to the chaos and take a watch
        // before the strike, because afterwards this object and its members may be gone.
        Chaos& chaos = chaos_;
        const NControlWatch self = Watch();
        // Rolled before the strike, so the answer is a local that can still be returned once the
        // control is deleted.
        const bool takes = chaos.Roll(3) == 0;
        if (chaos.Roll(8) == 0)
            chaos.Strike();
        if (!self.IsAlive())
            return takes;
        // The base class runs whatever was rolled; the roll can only turn its refusal into an
        // acceptance.
        return NControl::ProcessKeyboardEvent(event) || takes;
    }
    bool ProcessSystemEvent(NControl* child, const NSystemEvent& event) override {
        Chaos& chaos = chaos_;
        const NControlWatch self = Watch();
        if (chaos.Roll(40) == 0)
            chaos.Strike();
        // Calling the base class here would run it on a deleted object, so the handler answers at
        // once.
        if (!self.IsAlive())
            return true;
        return NControl::ProcessSystemEvent(child, event);
    }
    bool OnMouseDownMoveResize(const NSystemEvent& event) override {
        Chaos& chaos = chaos_;
        const NControlWatch self = Watch();
        if (chaos.Roll(4) == 0)
            chaos.Strike();
        if (!self.IsAlive())
            return false;
        // IsWindow reads the control, which is why the check above comes first. A window never
        // takes the event here, and other controls take only keyboard events, half of the time.
        return !IsWindow() && chaos.Roll(2) == 0 && event.IsKeyboard();
    }
    void OnMouseLeave() override {
        Chaos& chaos = chaos_;
        const NControlWatch self = Watch();
        if (chaos.Roll(30) == 0)
            chaos.Strike();
        if (self.IsAlive())
            NControl::OnMouseLeave();
    }

private:
    Chaos& chaos_;
};

// Adds one to four children and may descend into each while depth lasts. A depth of 3 gives at
// most four levels, 4 + 16 + 64 + 256 = 340 controls. The tab ring is left to the caller to
// rebuild.
void Chaos::Grow(NControl& parent, int depth) {
    const int count = 1 + Roll(4);
    for (int i = 0; i < count; ++i) {
        Volatile& child = parent.AddChild<Volatile>(NString(), *this);
        controls.push_back(child.Watch());
        const NSize room = parent.GetEffectiveSize();
        // The maximum with 1 keeps Roll valid for a parent without room. Only the corner is held
        // inside the parent: in a room 200 wide, a child at x = 199 with width 84 sticks out.
        child.StorePosition(Roll(std::max(room.width, 1)), Roll(std::max(room.height, 1)));
        child.StoreSize(5 + Roll(80), 5 + Roll(50));
        child.EditState().tabStop = Roll(4) != 0;
        child.EditState().enabled = Roll(8) != 0;
        child.EditState().showsMouseState = Roll(2) == 0;
        child.EditState().keptOnClear = Roll(5) == 0;
        child.EditState().inputThroughParent = Roll(6) == 0;
        if (Roll(5) == 0)
            child.AddEventHook();
        // A linked control must be a direct child of its holder, while an attached one may be
        // anywhere in the tree; ExpectLinksInTree checks them accordingly.
        if (Roll(6) == 0)
            parent.SetLinkedControl(&child);
        if (Roll(6) == 0)
            parent.SetAttachedControl(&child);
        if (depth > 0 && Roll(2) == 0)
            Grow(child, depth - 1);
    }
}

/// Walks the tree and checks that every link names a live control of it.
void ExpectLinksInTree(const NControl& window) {
    std::vector<const NControl*> tree;
    // A lambda cannot name itself, so it receives itself as its first argument in order to
    // recurse.
    const auto collect = [&tree](auto& self, const NControl& control) -> void {
        tree.push_back(&control);
        for (const NControl* child : control.GetChildren())
            self(self, *child);
    };
    collect(collect, window);
    // Compares addresses without following the link, so a dangling link to an address outside the
    // tree fails the check instead of being read.
    const auto inTree = [&tree](const NControl* control) {
        return control == nullptr || std::find(tree.begin(), tree.end(), control) != tree.end();
    };
    const NTopLevelWindow& top = *window.GetTopLevel();
    // A fatal assertion leaves only this function, so callers ask HasFatalFailure to stop their
    // loop.
    ASSERT_TRUE(inTree(top.focusedControl));
    for (const NControl* hook : top.eventHooks)
        ASSERT_TRUE(inTree(hook));
    for (const NControl* control : tree) {
        const auto isChild = [control](const NControl* link) {
            return link == nullptr || link->GetParent() == control;
        };
        ASSERT_TRUE(isChild(control->GetFocusChild()));
        ASSERT_TRUE(isChild(control->GetHoverChild()));
        ASSERT_TRUE(isChild(control->GetCaptureChild()));
        ASSERT_TRUE(isChild(control->GetLinkedControl()));
        ASSERT_TRUE(inTree(control->GetAttachedControl()));
        // A control may be outside the ring and have no next one. If it has one, the two must
        // point at each other.
        const NControl* next = control->GetNextInTabRing();
        ASSERT_TRUE(inTree(next));
        if (next != nullptr) {
            ASSERT_EQ(next->GetPreviousInTabRing(), control);
        }
    }
}

NSystemEvent RandomEvent(Chaos& chaos) {
    static const uint32_t kKeys[] = {kKeyTab, kKeyEnter, kKeyLeft, kKeyUp, kKeyRight, kKeyDown, kKeyF1, 'A'};
    NSystemEvent event;
    // The + 1 makes MenuClosed itself reachable, as Roll leaves out its upper bound.
    event.type =
        static_cast<NSystemEventType>(chaos.Roll(static_cast<int>(NSystemEventType::MenuClosed) + 1));
    // Gives -30 to 229 across and -30 to 169 down, which is 30 beyond each side of the 200 x 140
    // window.
    event.x = chaos.Roll(260) - 30;
    event.y = chaos.Roll(200) - 30;
    // Masking a random byte yields any mix of held buttons, Ctrl and Shift, including mixes that
    // do not fit the event type.
    event.modifiers = static_cast<uint8_t>(chaos.Roll(256) & (kModButtons | kModCtrl | kModShift));
    event.key = kKeys[chaos.Roll(8)];
    event.character = u'a';
    event.wheelDelta = 120 * (chaos.Roll(5) - 2);
    event.windowGainedFocus = chaos.Roll(2) == 0;
    return event;
}

TEST(InputChaos, RandomInputWhileHandlersDeleteControlsLeavesNoLinkToADeletedOne) {
    Chaos chaos;
    // Declared after the chaos, so it is destroyed first, while the reference its controls hold is
    // still valid.
    auto window = std::make_unique<Volatile>(nullptr, "window", chaos);
    chaos.window = window.get();
    window->StoreSize(200, 140);
    window->EditState().closeOnEscape = false;
    window->AddEventHook();
    for (int step = 0; step < 20000; ++step) {
        if (window->GetChildren().GetCount() < 3 || chaos.Roll(200) == 0) {
            chaos.Grow(*window, 3);
            window->BuildTabRing();
        }
        // Rebuilt only now and then, so in most steps the ring has to stay consistent through the
        // deletions alone.
        if (chaos.Roll(50) == 0)
            window->BuildTabRing();
        Place(*window);
        window->RouteSystemEvent(RandomEvent(chaos));
        RunPostedEvents();
        ExpectLinksInTree(*window);
        if (HasFatalFailure())
            FAIL() << "at step " << step;
    }
    // Guards the test itself: without enough strikes the link checks would pass on a tree that
    // hardly changed.
    EXPECT_GT(chaos.deletions, 1000) << "the tree changed under the input";
}

using InputChaosInWindow = NGuiFixture;

TEST_F(InputChaosInWindow, RandomUserInputThroughTheWindowSystemWhileHandlersDeleteControls) {
    Chaos chaos;
    NWindow& window = MakeWindow({200, 140}, {40, 30});
    // This window is a plain one, so strikes come only from the controls grown below it.
    chaos.window = &window;
    window.EditState().closeOnEscape = false;
    Show(window);
    window.ActivateWindow();
    static const uint32_t kKeys[] = {kKeyTab, kKeyEnter, kKeyLeft, kKeyDown, kKeyF1, 'A'};
    static const uint8_t kButtons[] = {kModLeftButton, kModRightButton, kModMiddleButton};
    for (int step = 0; step < 5000; ++step) {
        if (window.GetChildren().GetCount() < 3 || chaos.Roll(200) == 0) {
            chaos.Grow(window, 3);
            window.BuildTabRing();
            window.Repaint();
        }
        NWindowSystemWindowless& desktop = Desktop();
        const uint8_t button = kButtons[chaos.Roll(3)];
        // Presses and releases are rolled independently, so buttons are released without a press
        // and pressed twice in a row.
        switch (chaos.Roll(8)) {
        case 0:
        case 1:
            // Reaches 20 to 259 across and 10 to 189 down, 20 beyond each side of the window at
            // (40, 30), so the pointer also leaves and enters it.
            desktop.MovePointer(20 + chaos.Roll(240), 10 + chaos.Roll(180));
            break;
        case 2:
            desktop.PressButton(button);
            break;
        case 3:
            desktop.ReleaseButton(button);
            break;
        case 4:
            desktop.DoubleClick(button);
            break;
        case 5:
            desktop.KeyDown(kKeys[chaos.Roll(6)]);
            break;
        case 6:
            desktop.TurnWheel(120 * (chaos.Roll(5) - 2));
            break;
        default:
            desktop.SetHeldKeys(static_cast<uint8_t>(chaos.Roll(2) == 0 ? kModShift : 0));
            break;
        }
        Pump();
        ExpectLinksInTree(window);
        if (HasFatalFailure())
            FAIL() << "at step " << step;
    }
    EXPECT_GT(chaos.deletions, 50) << "the tree changed under the input";
    DeleteWindow(window); // while the chaos its controls call lives
}

} // namespace
