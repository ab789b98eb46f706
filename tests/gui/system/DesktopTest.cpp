/*
 * Drives the test desktop with scripted pointer, key, wheel, file drop and clock steps, and checks
 * which control receives what, how often windows paint and where they end up. Events travel from
 * the desktop to a window and on to its child; a recording child logs what it is offered, and a
 * recording window logs the presses that arrive at it. Many tests set the scene first, clear the
 * log and only then act, because the preparation can itself produce events. Rectangles include
 * their right and bottom edges, so a width is right minus left plus one.
 */
#include "support/NGuiFixture.h"

#include "data/files/NPathNames.h"
#include "foundation/containers/NStringList.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NBitmap.h"
#include "gui/system/NCursor.h"
#include "gui/system/NWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace {

/// A child that keeps every input event it is offered and takes them when told to.
class Recorder : public NControl {
public:
    Recorder(NControl* parent, NString id) : NControl(parent, std::move(id)) {}

    // The event is logged before the answer is given, so refused events are recorded too. With
    // takes set to false the desktop sees the event as unhandled.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        events.push_back(event);
        return takes;
    }
    // The list is replaced at each drop and the drop is accepted unconditionally; whether the
    // control is offered one at all depends on its acceptsDroppedFiles state.
    bool OnFilesDropped(const NStringList& paths) override {
        dropped = paths;
        return true;
    }

    /// The types received, moves and hover notices left out.
    std::vector<NSystemEventType> Received() const {
        std::vector<NSystemEventType> types;
        for (const NSystemEvent& event : events) {
            if (event.type != NSystemEventType::MouseMove && event.type != NSystemEventType::MouseEnter &&
                event.type != NSystemEventType::MouseLeave && event.type != NSystemEventType::FocusGained &&
                event.type != NSystemEventType::FocusLost)
                types.push_back(event.type);
        }
        return types;
    }

    std::vector<NSystemEvent> events;
    NStringList dropped;
    bool takes = true;
};

using Types = std::vector<NSystemEventType>;

/// A window that keeps the pointer events its tree did not take.
class RecorderWindow : public NWindow {
public:
    /// At (10, 20), 120 x 60, kept there.
    RecorderWindow() : NWindow(nullptr, "recorder", "recorder", true) {
        // Switched off before the rectangle is set, so that no stored place, centring or computed
        // minimum replaces the coordinates the tests calculate with.
        EditState().autoSaveState = false;
        EditState().moveToScreenCenter = false;
        EditState().autoDetectMinimalSize = false;
        // Both edges count: 10 to 129 is 120 pixels and 20 to 79 is 60.
        SetWindowRectangle({10, 20, 129, 79});
    }
    // The press is noted first and the event then takes its normal way through the base class,
    // whose answer is returned unchanged.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        if (event.IsPress())
            presses.push_back({event.x, event.y});
        return NWindow::ProcessKeyboardEvent(event);
    }
    void OnMouseLeave() override {
        ++leaves;
        NWindow::OnMouseLeave();
    }
    std::vector<NPoint> presses;
    int32_t leaves = 0;
};

class DesktopTest : public NGuiFixture {
protected:
    /// A shown, active window at (10, 20) with a recording child at (30, 20) of 40 x 20.
    Recorder& MakeRecorderWindow() {
        NWindow& window = MakeWindow({120, 60}, {10, 20});
        auto& child = window.AddChild<Recorder>("child");
        child.StorePosition(30, 20);
        child.StoreSize(40, 20);
        // Showing comes before activating, and the log is cleared last, so tests start with an
        // empty record whatever these steps have sent to the child.
        Show(window);
        window.ActivateWindow();
        child.events.clear();
        return child;
    }
};

TEST_F(DesktopTest, ShownWindowPaintsItsImageOnceAndThenStaysIdle) {
    NWindow& window = MakeWindow({120, 60}, {10, 20});
    // Before it is first shown the window has no image to compare with.
    EXPECT_FALSE(Desktop().GetWindowImage(window).HasPixels());
    Show(window);
    const NBitmap& image = Desktop().GetWindowImage(window);
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(image.Width(), 120);
    EXPECT_EQ(image.Height(), 60);
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{10, 20, 129, 79}));
    // The middle of the client area shows the window's own fill.
    EXPECT_EQ(PixelAt(window, 60, 40), NTestStyle::FillColor(window.GetControlType(), window.GetDrawState()));
    // The number of paints needed for showing is not fixed beyond at least one, so later checks
    // compare with this count.
    const int32_t paints = Desktop().GetPaintCount(window);
    EXPECT_GE(paints, 1);
    Desktop().PaintPending();
    // Neither a second paint request nor a full second of clock time may repaint a window that
    // nothing has invalidated.
    Desktop().AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints);
}

TEST_F(DesktopTest, InvalidatedChildRepaintsItsWindowOnce) {
    Recorder& child = MakeRecorderWindow();
    NControl& window = *child.GetWindow();
    Pump();
    const int32_t paints = Desktop().GetPaintCount(window);
    // Two requests before the next paint must merge into one, so the count rises by one and not by
    // two.
    child.InvalidateInWindow();
    child.InvalidateInWindow();
    Desktop().PaintPending();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 1);
    // A hidden window keeps its invalidation until it is shown again.
    child.InvalidateInWindow();
    Desktop().HideWindow(window);
    // The window is hidden with a request outstanding. This pass must not paint it, and the pass
    // after it is shown again must paint it once, which takes the count from paints + 1 to paints
    // + 2.
    Desktop().PaintPending();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 1);
    Desktop().ShowWindow(window);
    Desktop().PaintPending();
    EXPECT_EQ(Desktop().GetPaintCount(window), paints + 2);
}

TEST_F(DesktopTest, ResizedWindowGetsANewBackBufferPaintedWhole) {
    NWindow& window = MakeWindow({120, 60});
    Show(window);
    // Width shrinks and height grows, so a buffer that is merely kept or only ever enlarged fails
    // one of the two checks.
    Desktop().SetWindowSize(window, {80, 90});
    Desktop().PaintPending();
    const NBitmap& image = Desktop().GetWindowImage(window);
    EXPECT_EQ(image.Width(), 80);
    EXPECT_EQ(image.Height(), 90);
    // Row 85 did not exist in the old 60 rows. The fill colour there shows that the added part was
    // painted as well.
    EXPECT_EQ(PixelAt(window, 40, 85), NTestStyle::FillColor(window.GetControlType(), window.GetDrawState()));
    NBitmap copy;
    EXPECT_TRUE(Desktop().CaptureWindowImage(window, copy));
    EXPECT_EQ(copy.Width(), 80);
    EXPECT_EQ(copy.ColorAt(40, 85), image.ColorAt(40, 85));
}

TEST_F(DesktopTest, ClickReachesTheChildInItsOwnCoordinates) {
    Recorder& child = MakeRecorderWindow();
    ClickAt(child, 5, 6);
    EXPECT_EQ(child.Received(), (Types{NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp}));
    // The release is the last event and the press the one before it. Counting from the end skips
    // the move that brought the pointer here.
    const NSystemEvent& press = child.events[child.events.size() - 2];
    // The button is part of the modifiers during its press, and already gone from them in the
    // release checked below.
    EXPECT_EQ(press.modifiers & kModButtons, kModLeftButton);
    // The event carries window coordinates; the child sits at (30, 20) in its window.
    EXPECT_EQ(press.x, child.GetWindowX() + 5);
    EXPECT_EQ(press.y, child.GetWindowY() + 6);
    EXPECT_EQ(child.events.back().modifiers & kModButtons, 0);
}

TEST_F(DesktopTest, PressOnAnInactiveWindowActivatesItWhileAMoveDoesNot) {
    Recorder& child = MakeRecorderWindow();
    NControl& window = *child.GetWindow();
    // Leaves the test's window visible but no longer in the foreground.
    Desktop().ActivateOtherApplication();
    EXPECT_EQ(Desktop().GetForegroundControl(), nullptr);
    child.events.clear();
    MoveTo(child, 5, 5);
    EXPECT_EQ(Desktop().GetForegroundControl(), nullptr);
    // The press that activates the window is not swallowed: the same click must also arrive at the
    // child.
    Desktop().Click(kModLeftButton);
    EXPECT_EQ(Desktop().GetForegroundControl(), &window);
    EXPECT_EQ(child.Received(), (Types{NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp}));
}

TEST_F(DesktopTest, InactiveWindowGatesPointerEventsByItsFlags) {
    struct Case {
        bool hoverWhileInactive;
        bool inputWhileInactive;
        bool press;
        bool delivered;
        bool activates;
    };
    // Each row gives the two flags, then whether a press or a move is sent, and then what should
    // follow. Row one, with no flags and a move, expects nothing; row two, with a press, expects
    // both delivery and activation.
    const Case cases[] = {
        {false, false, false, false, false},
        {false, false, true, true, true},
        // Menus follow the pointer while inactive: every event activates and goes on.
        {true, false, false, true, true},
        // A menu bar takes input without activating its window.
        {false, true, true, true, false},
        {false, true, false, true, false},
    };
    Recorder& child = MakeRecorderWindow();
    NControl& window = *child.GetWindow();
    for (const Case& c : cases) {
        Desktop().ActivateOtherApplication();
        // The hover flag belongs to the window, while the input flag belongs to the child under
        // the pointer.
        window.EditState().hoverWhileInactive = c.hoverWhileInactive;
        child.EditState().inputWhileInactive = c.inputWhileInactive;
        MoveTo(child, 5, 5);
        // Deactivated a second time because, with hoverWhileInactive set, the move just made has
        // already activated the window. Without this step the event under test would meet an
        // active window.
        Desktop().ActivateOtherApplication();
        child.events.clear();
        if (c.press) {
            Desktop().PressButton(kModLeftButton);
        } else {
            // One pixel away from the earlier (5, 5), so that this is a real change of position.
            MoveTo(child, 6, 6);
        }
        // Searches the raw log, since Received() leaves moves out and half of this check is about
        // moves.
        const bool delivered =
            std::any_of(child.events.begin(), child.events.end(), [&c](const NSystemEvent& event) {
                return event.type ==
                       (c.press ? NSystemEventType::LeftButtonDown : NSystemEventType::MouseMove);
            });
        EXPECT_EQ(delivered, c.delivered) << c.hoverWhileInactive << c.inputWhileInactive << c.press;
        EXPECT_EQ(Desktop().GetForegroundControl() == &window, c.activates)
            << c.hoverWhileInactive << c.inputWhileInactive << c.press;
        // A button still held would carry over into the moves of the next case.
        if (c.press)
            Desktop().ReleaseButton(kModLeftButton);
    }
}

TEST_F(DesktopTest, UnhandledDoubleClickArrivesAgainAsAPress) {
    Recorder& child = MakeRecorderWindow();
    MoveTo(child, 5, 5);
    child.takes = false;
    Desktop().DoubleClick(kModRightButton);
    // A double click consists of press, release, double click and release. When the double click
    // is refused, a press is sent after it, which makes five events; when it is taken, as in the
    // second half, there are four.
    const Types unhandled{NSystemEventType::RightButtonDown, NSystemEventType::RightButtonUp,
                          NSystemEventType::RightDoubleClick, NSystemEventType::RightButtonDown,
                          NSystemEventType::RightButtonUp};
    EXPECT_EQ(child.Received(), unhandled);
    child.events.clear();
    child.takes = true;
    Desktop().DoubleClick(kModRightButton);
    EXPECT_EQ(child.Received(), (Types{NSystemEventType::RightButtonDown, NSystemEventType::RightButtonUp,
                                       NSystemEventType::RightDoubleClick, NSystemEventType::RightButtonUp}));
}

TEST_F(DesktopTest, ClicksWaitOutTheBlockAfterAHideWhileMovesGoOn) {
    Recorder& child = MakeRecorderWindow();
    NWindow& popup = MakeWindow({30, 30}, {500, 500}, "popup");
    // Far from the pointer's place over the child, so the popup matters only through being hidden,
    // not by covering anything.
    Show(popup);
    MoveTo(child, 5, 5);
    Desktop().HideWindow(popup);
    child.events.clear();
    // Clicks are held back for 100 clock units after the hide. At 99 the press and release are
    // still dropped, and the single unit added below reaches the end of the block.
    Desktop().AdvanceClock(99);
    Desktop().PressButton(kModLeftButton);
    // A move between the blocked press and release must still get through. It is absent from
    // Received(), which is why the raw log is checked for being non-empty.
    Desktop().MovePointer(Desktop().GetCursorPos().x + 1, Desktop().GetCursorPos().y);
    Desktop().ReleaseButton(kModLeftButton);
    EXPECT_EQ(child.Received(), Types{});
    EXPECT_FALSE(child.events.empty()) << "the move is delivered";
    Desktop().AdvanceClock(1);
    Desktop().Click(kModLeftButton);
    EXPECT_EQ(child.Received(), (Types{NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp}));
}

TEST_F(DesktopTest, HidingAWindowThatIsNotShownBlocksNoClick) {
    // A menu bar hides its closed drop-down at every pointer move over a title; the press that follows
    // the move at once must still drop the menu down.
    Recorder& child = MakeRecorderWindow();
    NWindow& popup = MakeWindow({30, 30}, {500, 500}, "popup");
    MoveTo(child, 5, 5);
    // The popup was never shown, and the clock is not advanced before the click, so a block
    // started here would swallow that click.
    Desktop().HideWindow(popup);
    child.events.clear();
    Desktop().Click(kModLeftButton);
    EXPECT_EQ(child.Received(), (Types{NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp}));
}

TEST_F(DesktopTest, InputSwitchedOffReachesNoControl) {
    Recorder& child = MakeRecorderWindow();
    MoveTo(child, 5, 5);
    child.events.clear();
    // The first switch covers pointer input, wheel included, and the second covers keys and typed
    // text. Each is turned off alone so that the two are tested separately.
    Desktop().EnableInput(false, true);
    Desktop().Click(kModLeftButton);
    Desktop().TurnWheel(120);
    EXPECT_TRUE(child.events.empty());
    // Focus is given before the keys are switched off. The silence that follows then comes from
    // the switch and not from a missing focus.
    child.SetFocus();
    Desktop().EnableInput(true, false);
    child.events.clear();
    Desktop().KeyDown('A');
    Desktop().TypeText("a");
    EXPECT_TRUE(child.events.empty());
    Desktop().EnableInput(true, true);
    Desktop().KeyDown('A');
    // KeyDown and TypeText are separate sources: one key and two letters make one KeyDown and two
    // Character events, with no character derived from the key.
    Desktop().TypeText("bc");
    EXPECT_EQ(child.Received(),
              (Types{NSystemEventType::KeyDown, NSystemEventType::Character, NSystemEventType::Character}));
    EXPECT_EQ(child.events.back().character, u'c');
}

TEST_F(DesktopTest, KeysGoToTheActiveWindowWithTheHeldModifiers) {
    Recorder& child = MakeRecorderWindow();
    child.SetFocus();
    // Held keys are a state of the desktop and not an argument of the key press; each later event
    // must pick them up.
    Desktop().SetHeldKeys(kModCtrl | kModShift);
    Desktop().KeyDown(kKeyF1 + 1);
    ASSERT_FALSE(child.events.empty());
    EXPECT_EQ(child.events.back().key, kKeyF1 + 1);
    EXPECT_EQ(child.events.back().modifiers, kModCtrl | kModShift);
    Desktop().ActivateOtherApplication();
    child.events.clear();
    // The child still has the focus inside its window, but the window is no longer active, so the
    // key has nowhere to go.
    Desktop().KeyDown('A');
    EXPECT_EQ(child.Received(), Types{});
}

TEST_F(DesktopTest, WheelCarriesItsSignedDelta) {
    Recorder& child = MakeRecorderWindow();
    MoveTo(child, 5, 5);
    for (const int32_t delta : {-120, 120, 40}) {
        // Cleared for each delta, so that exactly one wheel event is expected per turn. The value
        // 40 shows that smaller turns are passed on without rounding.
        child.events.clear();
        Desktop().TurnWheel(delta);
        ASSERT_EQ(child.Received(), Types{NSystemEventType::MouseWheel});
        EXPECT_EQ(child.events.back().wheelDelta, delta);
    }
}

TEST_F(DesktopTest, DroppedFilesReachTheAcceptingControlAsAbsolutePaths) {
    Recorder& child = MakeRecorderWindow();
    MoveTo(child, 5, 5);
    NStringList paths;
    paths.Add("song.wav");
    // Mixed separators: the expected path has forward slashes only, and the relative name above
    // must come out absolute.
    paths.Add("/abs/dir\\take.flac");
    EXPECT_FALSE(Desktop().DropFiles(paths)) << "nobody accepts dropped files yet";
    // The same drop succeeds once the child opts in, so the refusal above was due to this flag and
    // not to the pointer's place.
    child.EditState().acceptsDroppedFiles = true;
    EXPECT_TRUE(Desktop().DropFiles(paths));
    ASSERT_EQ(child.dropped.GetCount(), 2);
    EXPECT_TRUE(child.dropped[0] == NMakeAbsolutePath("song.wav"));
    EXPECT_TRUE(child.dropped[1] == NMakeAbsolutePath("/abs/dir/take.flac"));
    EXPECT_EQ(child.dropped[1].Find(u'\\'), -1);
    Desktop().MovePointer(1500, 900);
    EXPECT_FALSE(Desktop().DropFiles(paths)) << "no window under the pointer";
}

TEST_F(DesktopTest, MouseLeaveIsReportedOnceForATrackedWindow) {
    auto& window = Adopt(std::make_unique<RecorderWindow>());
    Show(window);
    // Enters the window, leaves it and moves once more outside. The last move is the one that
    // would cause a second notice if tracking did not end with the first.
    const auto leaveAndReturn = [this] {
        Desktop().MovePointer(50, 50);
        Desktop().MovePointer(1500, 900);
        Desktop().MovePointer(1501, 900);
    };
    // Earlier steps may already have counted a leave, so only the difference is checked.
    const int32_t before = window.leaves;
    Desktop().MovePointer(50, 50);
    Desktop().TrackMouseLeave(window, true);
    leaveAndReturn();
    EXPECT_EQ(window.leaves, before + 1) << "one notice, however far the pointer goes";
}

TEST_F(DesktopTest, CapturedPointerKeepsReachingItsWindowOutsideIt) {
    auto& window = Adopt(std::make_unique<RecorderWindow>());
    Show(window);
    window.ActivateWindow();
    Desktop().MovePointer(50, 50);
    Desktop().SetMouseCapture(window, true);
    Desktop().MovePointer(1500, 900);
    Desktop().PressButton(kModLeftButton);
    // The window starts at (10, 20), so the screen point (1500, 900) becomes (1490, 880). Capture
    // does not clip the position to the window.
    EXPECT_EQ(Desktop().GetClientCursorPos(window), (NPoint{1490, 880}));
    // Once capture is given up the pointer is simply outside, so the release and the following
    // click must not add a second press to the list.
    Desktop().SetMouseCapture(window, false);
    Desktop().ReleaseButton(kModLeftButton);
    Desktop().Click(kModLeftButton);
    ASSERT_EQ(window.presses.size(), 1U);
    EXPECT_EQ(window.presses[0], (NPoint{1490, 880}));
}

struct SizingCase {
    NSize minimal;
    NSize maximal;
    bool resizable;
    NSize proposed;
    NSize expected;
};

TEST_F(DesktopTest, SystemResizeStaysWithinTheWindowsLimits) {
    // In the second row the proposed 10 is raised to the minimal width 50 and 500 is lowered to
    // the maximal height 200. The third row fixes the order: the maximum applies first and the
    // minimum last.
    const SizingCase cases[] = {
        {{50, 40}, {300, 200}, true, {100, 100}, {100, 100}},
        {{50, 40}, {300, 200}, true, {10, 500}, {50, 200}},
        // The minimum wins over a smaller maximum.
        {{50, 40}, {30, 20}, true, {100, 100}, {50, 40}},
        // A window that does not resize keeps its minimal size.
        {{50, 40}, {300, 200}, false, {100, 100}, {50, 40}},
    };
    NWindow& window = MakeWindow({120, 60});
    Show(window);
    for (const SizingCase& c : cases) {
        window.StoreMinimalSize(c.minimal.width, c.minimal.height);
        window.SetMaximalSize(c.maximal.width, c.maximal.height);
        window.EditState().resizableX = c.resizable;
        window.EditState().resizableY = c.resizable;
        // The calculation is checked alone first and then through a real resize, whose result must
        // agree in both the system rectangle and the control's own size.
        EXPECT_EQ(Desktop().ClampSizing(window, c.proposed), c.expected);
        Desktop().ResizeWindow(window, c.proposed);
        const NRect place = Desktop().GetWindowRect(window);
        EXPECT_EQ((NSize{place.right - place.left + 1, place.bottom - place.top + 1}), c.expected);
        EXPECT_EQ(window.GetEffectiveSize(), c.expected);
    }
}

TEST_F(DesktopTest, AWindowFarLargerThanAnyScreenGetsASystemWindowAndBackBufferOfTheCap) {
    // As a layout sharing room by extreme weights asks: a buffer of this size would take 1.9 GB.
    constexpr NSize kAsked{10'724'004, 44};
    // Only the width is reduced; the height of 44 stays as asked. At four bytes a pixel the
    // uncapped buffer would need 10,724,004 x 44 x 4 = 1,887,424,704 bytes.
    constexpr NSize kCapped{NWindowSystem::kMaxWindowExtent, 44};
    NWindow& window = MakeWindow({200, 44});
    window.SetCaptionType(NCaptionType::None);
    Show(window);
    window.StoreMinimalSize(kAsked.width, kAsked.height);
    window.SetSize(kAsked.width, kAsked.height);
    Pump();
    const auto systemSize = [&] {
        const NRect place = Desktop().GetWindowRect(window);
        return NSize{place.right - place.left + 1, place.bottom - place.top + 1};
    };
    // Two sizes exist from here on: the control keeps the one the layout gave it, while the system
    // window and its image stop at the cap. Code that turns one into the other must not assume
    // they are equal.
    EXPECT_EQ(window.GetEffectiveSize(), kAsked) << "the layout's size stays";
    EXPECT_EQ(systemSize(), kCapped);
    const NBitmap& image = Desktop().GetWindowImage(window);
    // Stops the test if the size is wrong, because the next check reads the last column of the
    // image.
    ASSERT_EQ((NSize{image.Width(), image.Height()}), kCapped);
    EXPECT_EQ(image.ColorAt(kCapped.width - 1, 20), NTestStyle::FillColor(NControlType::Window));
    // Its minimum does not carry a system resize past the cap either.
    EXPECT_EQ(Desktop().ClampSizing(window, {500, 44}), kCapped);
    // The proposed 500 lies below the stored minimum of 10,724,004. Raising it to that minimum
    // would bring back the huge buffer, so the cap has the last word.
    Desktop().ResizeWindow(window, {500, 44});
    EXPECT_EQ(systemSize(), kCapped);
    DeleteWindow(window);
}

TEST_F(DesktopTest, MaximisingFillsTheWorkAreaOfTheWindowsMonitorAndRestoringReturns) {
    // Two monitors side by side, with work areas of 1920 x 1040 and 1280 x 1024. The window's left
    // edge at 2000 puts it on the second one.
    Desktop().SetWorkAreas({{0, 0, 1919, 1039}, {1920, 0, 3199, 1023}});
    NWindow& window = MakeWindow({100, 50}, {2000, 100});
    Show(window);
    // Restoring a window that was not maximised must leave it in place rather than apply an unset
    // rectangle.
    Desktop().RestoreWindow(window);
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{2000, 100, 2099, 149})) << "never maximised";
    Desktop().MaximizeWindow(window);
    EXPECT_TRUE(Desktop().IsMaximized(window));
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{1920, 0, 3199, 1023}));
    // Maximising again must not overwrite the remembered place with the maximised one, or the
    // restore would return to the full work area.
    Desktop().MaximizeWindow(window);
    Desktop().RestoreWindow(window);
    EXPECT_FALSE(Desktop().IsMaximized(window));
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{2000, 100, 2099, 149}));
    // The point lies in neither area. The nearest one is used, here the right-hand one ending at
    // 3199; without a point the first area is the answer.
    const NPoint farRight{5000, 10};
    EXPECT_EQ(Desktop().GetWorkArea(&farRight), (NRect{1920, 0, 3199, 1023}));
    EXPECT_EQ(Desktop().GetWorkArea(nullptr), (NRect{0, 0, 1919, 1039}));
}

TEST_F(DesktopTest, WindowPlacedAtTheEndOfTheCoordinateRangeStaysWholeWithinIt) {
    NWindow& window = MakeWindow({100, 50});
    // A right edge of INT32_MAX - 10 + 99 would overflow. The window is moved back until that edge
    // is INT32_MAX, which puts the left one at INT32_MAX - 99 and keeps all 100 pixels.
    Desktop().SetWindowPosition(window, {INT32_MAX - 10, INT32_MIN});
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{INT32_MAX - 99, INT32_MIN, INT32_MAX, INT32_MIN + 49}));
    // These edges span 2^32 columns, which no int32_t can hold, so the width is limited to
    // INT32_MAX.
    Desktop().SetWindowRectangle(window, {INT32_MIN, 0, INT32_MAX, 9});
    EXPECT_EQ(window.GetEffectiveSize().height, 10);
    EXPECT_EQ(window.GetEffectiveSize().width, INT32_MAX) << "the widest size there is, not a wrapped one";
    // The system window is held to the largest extent. Its middle lies on the monitor far to the left, not
    // on the primary one, where a wrapped sum of its edges would put it.
    EXPECT_EQ(Desktop().GetWindowRect(window),
              (NRect{INT32_MIN, 0, INT32_MIN + NWindowSystem::kMaxWindowExtent - 1, 9}));
    Desktop().SetWorkAreas({{0, 0, 1919, 1039}, {-1000001919, 0, -1000000000, 1039}});
    Desktop().MaximizeWindow(window);
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{-1000001919, 0, -1000000000, 1039}));
}

TEST_F(DesktopTest, ShapedWindowTakesThePointerOnlyOverItsOpaquePixels) {
    NWindow& back = MakeWindow({100, 100}, {0, 0}, "back");
    auto& behind = back.AddChild<Recorder>("behind");
    // Covers the whole back window, so a click that falls through the front one is certain to be
    // logged here.
    behind.StorePosition(0, 0);
    behind.StoreSize(100, 100);
    Show(back);
    NWindow& front = MakeWindow({100, 100}, {0, 0}, "front");
    // Shown second and therefore on top at the same place, so it alone decides whether a click
    // gets through.
    Show(front);
    NAlphaMask mask;
    mask.Create(100, 100);
    // Columns 50 to 99 are made opaque and columns 0 to 49 stay transparent. The click at x = 70
    // must stop at the front window and the one at x = 20 must pass through.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 50; x < 100; ++x)
            mask.SetValue(x, y, 100);
    Desktop().SetWindowRegion(front, mask);
    Desktop().MovePointer(70, 20);
    Desktop().Click(kModLeftButton);
    EXPECT_EQ(behind.Received(), Types{});
    // Through the transparent half the window behind takes the click (and comes to the front).
    Desktop().MovePointer(20, 20);
    Desktop().Click(kModLeftButton);
    EXPECT_EQ(behind.Received(), (Types{NSystemEventType::LeftButtonDown, NSystemEventType::LeftButtonUp}));
}

TEST_F(DesktopTest, CursorIsConvertedOnceAndForgottenOnClear) {
    NCursor cursor;
    auto image = std::make_unique<NBitmap>(4, 4);
    cursor.SetImage(std::move(image), 1, 2, 128);
    // Counts the filled slots among the cursor's first eight system entries. One filled slot after
    // two calls means the second reused the first conversion.
    const auto entries = [&cursor] {
        int32_t used = 0;
        for (int32_t index = 0; index < 8; ++index)
            used += cursor.GetSystemData()[index].IsEmpty() ? 0 : 1;
        return used;
    };
    Desktop().SetCursor(cursor);
    Desktop().SetCursor(cursor);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(Desktop().GetCurrentCursor(), &cursor);
    // Clearing must drop the converted entry together with the image, otherwise a cursor given a
    // new image could go on showing the old one.
    cursor.Clear();
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(cursor.GetImage(), nullptr);
}

} // namespace
