/*
 * Single events go into the small probe tree, and the tests compare the shared log, the focus and
 * the hover and capture links with what the routing must leave behind. Clicks and shortcuts are
 * posted, not called, so a counter is read only after the posted events have run. Take hides hover
 * and focus notices, TakeAll shows them, and both empty the whole log, which is why many tests
 * call one just to drop the entries of their setup. Resize borders and size limits are checked on
 * a bare control without probes.
 */
#include "InputTestSupport.h"

#include "foundation/events/NEventTarget.h"
#include "foundation/events/NKeyboardShortcut.h"
#include "gui/controls/NControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Receives posted clicks and shortcuts. It is declared after the tree in these tests, and its
// counts stay unchanged until RunPostedEvents.
class Counter : public NEventTarget {
public:
    int clicks = 0;
    int keys = 0;
    int32_t lastX = 0;
    void OnClick(NOnClickParams& params) {
        ++clicks;
        // The first value of a click is the x of the release, in window coordinates.
        lastX = params.value1;
    }
    void OnKey(NOnKeyboardShortcutParams&) { ++keys; }
};

TEST(InputRouting, PressGoesToTheChildThatTakesItAndStopsThere) {
    ProbeTree tree;
    tree.a.takes = {NSystemEventType::LeftButtonDown};
    EXPECT_TRUE(tree.Send(NSystemEventType::LeftButtonDown, 20, 15));
    // Neither the panel nor the window logs the press, so a taken event does not climb.
    EXPECT_EQ(tree.Take(), (Log{"a:LeftDown"}));
    EXPECT_EQ(tree.Focused(), &tree.a);
    EXPECT_TRUE(tree.a.GetState().leftPressed);
    // Capture is a chain in which a parent names only its direct child: the window names the
    // panel, and the panel names a.
    EXPECT_EQ(tree.window.GetCaptureChild(), &tree.panel);
    EXPECT_EQ(tree.panel.GetCaptureChild(), &tree.a);
}

TEST(InputRouting, UntakenPressOnABarePanelClimbsUnlessTheWindowMovesOnlyByItsCaption) {
    for (const bool byCaption : {false, true}) {
        ProbeTree tree;
        tree.window.EditState().moveByCaptionOnly = byCaption;
        // (180, 80) misses all three probes and hits the panel, which does not take the press. The
        // result equals the flag: with caption-only moving the press ends there as handled,
        // otherwise it climbs to the window and comes back untaken.
        EXPECT_EQ(tree.Send(NSystemEventType::LeftButtonDown, 180, 80), byCaption);
        if (byCaption)
            EXPECT_EQ(tree.Take(), (Log{"panel:LeftDown"})) << "consumed at the panel";
        else
            EXPECT_EQ(tree.Take(), (Log{"panel:LeftDown", "window:LeftDown"}));
    }
}

TEST(InputRouting, ReleaseReachesOnlyThePressedControlAndClicksOnlyOverIt) {
    ProbeTree tree;
    Counter a;
    Counter b;
    tree.a.clickEvent.AddHandler(&a, &Counter::OnClick);
    tree.b.clickEvent.AddHandler(&b, &Counter::OnClick);
    tree.a.takes = {NSystemEventType::LeftButtonDown};

    // A release without a press before it, at a point inside b. Only the absence of b is checked,
    // not who else sees it.
    tree.Send(NSystemEventType::LeftButtonUp, 70, 15);
    for (const std::string& entry : tree.Take())
        EXPECT_NE(entry, "b:LeftUp") << "b was never pressed";

    tree.Send(NSystemEventType::LeftButtonDown, 20, 15);
    // Released two pixels from the press, so that the x of the click tells the two points apart.
    tree.Send(NSystemEventType::LeftButtonUp, 22, 16);
    RunPostedEvents();
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(a.lastX, 22) << "window coordinates";
    EXPECT_FALSE(tree.a.GetState().leftPressed);
    EXPECT_EQ(tree.window.GetCaptureChild(), nullptr);

    tree.Take();
    tree.Send(NSystemEventType::LeftButtonDown, 20, 15);
    // x = 75 lies in b, which spans 60 to 99. The capture still brings the release to a, but no
    // click follows for either control.
    tree.Send(NSystemEventType::LeftButtonUp, 75, 15);
    RunPostedEvents();
    EXPECT_EQ(a.clicks, 1) << "released over b";
    EXPECT_EQ(b.clicks, 0);
    EXPECT_EQ(tree.Take(), (Log{"a:LeftDown", "a:LeftUp"})) << "the capture takes the release to a";
}

TEST(InputRouting, CaptureKeepsHoverAndEventsFromOtherControls) {
    ProbeTree tree;
    tree.a.takes = {NSystemEventType::LeftButtonDown};
    tree.Send(NSystemEventType::MouseMove, 20, 15);
    EXPECT_TRUE(tree.a.GetState().hovered);
    tree.Send(NSystemEventType::LeftButtonDown, 20, 15);
    tree.Take();

    // The pointer is over b now, yet the button held since the press on a keeps both the event and
    // the hover with a.
    tree.Send(NSystemEventType::MouseMove, 70, 15);
    EXPECT_EQ(tree.Take(), (Log{"a:Move"}));
    EXPECT_EQ(tree.panel.GetHoverChild(), &tree.a);
    EXPECT_FALSE(tree.b.GetState().hovered);

    tree.Send(NSystemEventType::LeftButtonUp, 70, 15);
    tree.Take();
    // Hover is examined after a further move, once the release has ended the capture.
    tree.Send(NSystemEventType::MouseMove, 71, 15);
    EXPECT_EQ(tree.panel.GetHoverChild(), &tree.b);
    EXPECT_TRUE(tree.b.GetState().hovered);
    EXPECT_FALSE(tree.a.GetState().hovered);
    // Take would drop the very Enter and Leave entries looked for here.
    const Log log = tree.TakeAll();
    EXPECT_NE(std::find(log.begin(), log.end(), "a:Leave"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "b:Enter"), log.end());
}

TEST(InputRouting, TabAndArrowsWalkTheRingAndWrap) {
    ProbeTree tree;
    tree.a.SetFocus();
    // The rows build on each other: each starts from the focus the row before it left. The third
    // Tab wraps from c to a, and Shift+Tab goes straight back across the same seam.
    const struct {
        uint32_t key;
        uint8_t modifiers;
        const NControl* focused;
    } steps[] = {
        {kKeyTab, 0, &tree.b},  {kKeyTab, 0, &tree.c}, {kKeyTab, 0, &tree.a},  {kKeyTab, kModShift, &tree.c},
        {kKeyLeft, 0, &tree.b}, {kKeyUp, 0, &tree.a},  {kKeyDown, 0, &tree.b}, {kKeyRight, 0, &tree.c},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(tree.Key(NSystemEventType::KeyDown, step.key, step.modifiers));
        EXPECT_EQ(tree.Focused(), step.focused) << "key " << step.key;
        // The release counts as handled too, although it does not move the focus.
        EXPECT_TRUE(tree.Key(NSystemEventType::KeyUp, step.key, step.modifiers));
    }
    EXPECT_TRUE(tree.c.IsOnFocusChain());
    EXPECT_FALSE(tree.a.IsOnFocusChain());
}

TEST(InputRouting, TabKeepsTheFocusOnTheOnlyControlThatCanTakeIt) {
    ProbeTree tree;
    // With b disabled and c not focusable, the search round the ring finds no other candidate and
    // ends at a again.
    tree.b.SetEnabled(false);
    tree.c.EditState().focusable = false;
    tree.a.SetFocus();
    tree.Take();
    tree.Key(NSystemEventType::KeyDown, kKeyTab);
    EXPECT_EQ(tree.Focused(), &tree.a);
    EXPECT_EQ(tree.TakeAll(), (Log{"a:KeyDown"})) << "no focus change, so no focus events";
}

TEST(InputRouting, FocusChangeTellsTheOldControlFirst) {
    ProbeTree tree;
    tree.a.SetFocus();
    tree.Take();
    tree.b.SetFocus();
    // The order matters to handlers: the old control hears of its loss before the new one hears of
    // its gain. Setting the focus where it already is tells nobody.
    EXPECT_EQ(tree.TakeAll(), (Log{"a:FocusLost", "b:FocusGained"}));
    tree.b.SetFocus();
    EXPECT_TRUE(tree.TakeAll().empty());
}

TEST(InputRouting, DisablingSurvivesAFocusHandlerThatDeletesTheControl) {
    // a's label b holds the focus; disabling a disables b, whose focus moves on to c, and c's handler
    // deletes a.
    ProbeTree tree;
    tree.a.SetAttachedControl(&tree.b);
    tree.b.SetFocus();
    // After the deletion tree.a refers to a dead control, so the test asks this watch instead.
    const NControlWatch a = tree.a.Watch();
    tree.c.onEvent = [a](const NSystemEvent& event) {
        // The watch gives null once a is gone, so a second focus notice cannot delete it twice.
        if (NControl* victim = a.Get(); victim != nullptr && event.type == NSystemEventType::FocusGained)
            delete victim;
    };
    // The deletion happens while this call is still running on a, so the call must not rely on a
    // once the focus has moved.
    tree.a.SetEnabled(false);
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(tree.Focused(), &tree.c);
}

TEST(InputRouting, PriorityShortcutsComeBeforeTheFocusedControlOrdinaryOnesAfterIt) {
    constexpr uint32_t kKeyS = 'S';
    constexpr uint32_t kKeyP = 'P';
    constexpr uint32_t kKeyQ = 'Q';
    ProbeTree tree;
    Counter priority;
    Counter ordinary;
    // The last value is 1 for the shortcut expected ahead of the focused control and 0 for the two
    // expected after it.
    tree.window.keyboardShortcuts.AddHandler(&priority, &Counter::OnKey,
                                             NKeyboardShortcut{kKeyS, kModCtrl, 0, 1});
    tree.window.keyboardShortcuts.AddHandler(&ordinary, &Counter::OnKey, NKeyboardShortcut{kKeyP, 0, 0, 0});
    tree.window.keyboardShortcuts.AddHandler(&ordinary, &Counter::OnKey, NKeyboardShortcut{kKeyQ, 0, 0, 0});
    tree.a.takes = {NSystemEventType::KeyDown};
    tree.a.SetFocus();
    tree.Take();

    // Mouse buttons held with the key do not disturb the match.
    EXPECT_TRUE(tree.Key(NSystemEventType::KeyDown, kKeyS, kModCtrl | kModLeftButton));
    EXPECT_TRUE(tree.Take().empty()) << "the focused control never saw it";
    // True because a takes the key itself; the shortcut for P is never reached, as the count below
    // shows.
    EXPECT_TRUE(tree.Key(NSystemEventType::KeyDown, kKeyP));
    // With a no longer taking keys, Q passes it and reaches the ordinary shortcut, while Z matches
    // nothing and stays unhandled.
    tree.a.takes.clear();
    EXPECT_TRUE(tree.Key(NSystemEventType::KeyDown, kKeyQ));
    EXPECT_FALSE(tree.Key(NSystemEventType::KeyDown, 'Z'));
    RunPostedEvents();
    EXPECT_EQ(priority.keys, 1);
    EXPECT_EQ(ordinary.keys, 1) << "only Q, which a did not take";
    EXPECT_TRUE(tree.Key(NSystemEventType::KeyUp, kKeyS, kModCtrl)) << "the release of a shortcut's key";
    RunPostedEvents();
    EXPECT_EQ(priority.keys, 1) << "releases post nothing";
}

TEST(InputRouting, F1AsksTheControlUnderThePointerNotTheFocusedOne) {
    ProbeTree tree;
    tree.a.SetFocus();
    // The key event carries the pointer position: (120, 15) lies in c, although a has the focus.
    // The second point, (5, 90), lies on the panel alone.
    tree.Key(NSystemEventType::KeyDown, kKeyF1, 0, 120, 15);
    EXPECT_EQ(tree.c.helpFor, &tree.c);
    EXPECT_EQ(tree.a.helpFor, nullptr);
    tree.Key(NSystemEventType::KeyDown, kKeyF1, 0, 5, 90);
    EXPECT_EQ(tree.panel.helpFor, &tree.panel);
    tree.window.EditState().f1Help = false;
    // Cleared first, so that null afterwards proves no new request came. The switch is on the
    // window but silences the controls below it.
    tree.c.helpFor = nullptr;
    tree.Key(NSystemEventType::KeyDown, kKeyF1, 0, 120, 15);
    EXPECT_EQ(tree.c.helpFor, nullptr);
}

TEST(InputRouting, DirectEventsReachOnlyTheirControl) {
    ProbeTree tree;
    NSystemEvent event;
    event.type = NSystemEventType::Hiding;
    // Sent to the panel directly; the log shows that it neither climbs to the window nor descends
    // to the probes.
    tree.panel.RouteSystemEvent(event);
    EXPECT_EQ(tree.Take(), (Log{"panel:Hiding"}));
}

TEST(InputRouting, PassedEventMovesItsPointIntoTheTargetWindowThroughTheScreen) {
    ProbeTree from;
    ProbeTree to;
    from.window.StorePosition(300, 200);
    to.window.StorePosition(250, 180);
    NPoint seen{-1, -1};
    // Keeps the point as b's handler sees it, which is relative to the target window and not to b.
    to.b.onEvent = [&seen](const NSystemEvent& event) { seen = {event.x, event.y}; };
    to.b.takes = {NSystemEventType::LeftButtonDown};
    NSystemEvent press;
    press.type = NSystemEventType::LeftButtonDown;
    press.x = 20;
    press.y = 5;
    // (20, 5) in the first window is (320, 205) on the screen and (70, 25) in the second: inside b.
    EXPECT_TRUE(from.a.PassSystemEventTo(&to.window, press));
    EXPECT_EQ(to.Take(), (Log{"b:LeftDown"}));
    EXPECT_EQ(seen, (NPoint{70, 25}));
    EXPECT_TRUE(from.Take().empty());
}

TEST(InputRouting, UnhandledEventsGoToTheHooksInOrderUntilOneTakesIt) {
    class Hook : public Probe {
    public:
        using Probe::Probe;
        bool take = false;
        int offered = 0;
        // Counts the offer even when it declines, so the test can tell a hook that was skipped
        // from one that refused.
        bool OnMouseDownMoveResize(const NSystemEvent&) override {
            ++offered;
            return take;
        }
    };
    ProbeTree tree;
    Hook& first = tree.panel.AddChild<Hook>("first", tree.log);
    Hook& second = tree.panel.AddChild<Hook>("second", tree.log);
    first.AddEventHook();
    second.AddEventHook();
    first.take = true;
    // No control takes Z, so the hooks are asked in the order they were added, and the first one
    // ends the search.
    EXPECT_TRUE(tree.Key(NSystemEventType::KeyDown, 'Z'));
    EXPECT_EQ(first.offered, 1);
    EXPECT_EQ(second.offered, 0);
    first.take = false;
    // Now both hooks are asked and both decline, so the event comes back unhandled.
    EXPECT_FALSE(tree.Key(NSystemEventType::Character, 'z'));
    EXPECT_EQ(second.offered, 1);
}

TEST(InputRouting, ResizeBordersAndTheirCursors) {
    struct Case {
        const char* name;
        int32_t x;
        int32_t y;
        uint8_t edges;
        NStdCursor cursor;
    };
    // At (390, 100) the point is too far in for the right border. At (380, 20) it is farther in
    // still, but near two sides at once, so the wider corner zone applies and gives both edges.
    const Case cases[] = {
        {"right edge", 395, 150, kEdgeRight, NStdCursor::ArrowLR},
        {"10 from the right, 100 from the top", 390, 100, 0, NStdCursor::Arrow},
        {"corner zone is four borders wide", 380, 20, kEdgeRight | kEdgeTop, NStdCursor::Size},
        {"left edge", 3, 150, kEdgeLeft, NStdCursor::ArrowLR},
        {"bottom edge", 200, 297, kEdgeBottom, NStdCursor::ArrowUD},
        {"bottom left corner", 10, 290, kEdgeLeft | kEdgeBottom, NStdCursor::Size},
        {"middle", 200, 150, 0, NStdCursor::Arrow},
    };
    NControl window(nullptr, "window");
    window.StoreSize(400, 300);
    Place(window);
    for (const Case& test : cases) {
        EXPECT_EQ(window.GetResizeBorders(test.x, test.y), test.edges) << test.name;
        NCursor* cursor = nullptr;
        EXPECT_EQ(window.GetCursorAt(test.x, test.y, cursor), test.cursor) << test.name;
    }

    window.EditState().embedded = true;
    EXPECT_EQ(window.GetResizeBorders(3, 150), 0) << "an embedded window keeps its left and top";
    // The corner loses only its top edge, since embedding leaves right and bottom resizable. The
    // switches below take away one axis in the same way.
    EXPECT_EQ(window.GetResizeBorders(380, 20), kEdgeRight);
    window.EditState().embedded = false;
    window.EditState().resizableX = false;
    EXPECT_EQ(window.GetResizeBorders(380, 20), kEdgeTop);
    window.EditState().resizableY = false;
    EXPECT_EQ(window.GetResizeBorders(380, 20), 0);
    // Width is made resizable again, so that the missing border can come only from the collapsed
    // state.
    window.EditState().resizableX = true;
    window.EditState().collapsed = true;
    EXPECT_EQ(window.GetResizeBorders(395, 150), 0);
    window.EditState().collapsed = false;

    NControl& child = window.AddChild<NControl>("child");
    // Covers 390 to 399 across and 140 to 159 down, including the probed point, which would
    // otherwise be on the right border. Place has to run again to give the child its rectangle.
    child.StorePosition(390, 140);
    child.StoreSize(10, 20);
    Place(window);
    EXPECT_EQ(window.GetResizeBorders(395, 150), 0) << "a child under the point";
}

TEST(InputRouting, SystemResizeIsHeldToTheMinimalSize) {
    NControl window(nullptr, "window");
    window.StoreSize(300, 200);
    window.StoreMinimalSize(120, 80);
    // The limits work per axis: 100 is raised to the minimum of 120, while 250 is above 80 and
    // stays.
    window.RequestSize(100, 250);
    EXPECT_EQ(window.GetWidth(), 120);
    EXPECT_EQ(window.GetHeight(), 250);
    window.EditState().collapsed = true;
    window.RequestSize(400, 400);
    EXPECT_EQ(window.GetWidth(), 120) << "a collapsed window keeps its size";
}

} // namespace
