// A window's place on the screen: work areas, centring, keeping it on the screen, the interactive move and
// resize, maximising and minimising, and the dialogs that block the windows below them.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lies directly to the right of the primary area. Edges are inclusive, so this is 1280 by 1024
// pixels.
constexpr NRect kSecondArea{1920, 0, 3199, 1023};

class WindowPlacement : public WindowTest {};

// Traces the choice by the horizontal centre: 1700 to 2299 has its centre at 1999, past 1919 and
// so in the second area, while the same window moved to 1500 has it at 1799, in the primary one.
// Without a control the primary area is the answer.
TEST_F(WindowPlacement, TheWorkAreaIsThatOfTheMonitorHoldingTheWindowsCentre) {
    Desktop().SetWorkAreas({kPrimaryArea, kSecondArea});
    NWindow& window = Place("straddling", {1700, 100, 2299, 499});
    EXPECT_EQ(NGetWorkAreaForControl(&window), kSecondArea);
    window.SetWindowPosition({1500, 100});
    EXPECT_EQ(NGetWorkAreaForControl(&window), kPrimaryArea);
    EXPECT_EQ(NGetWorkAreaForControl(nullptr), kPrimaryArea);

    // A control inside a window counts by where it lies on the screen, not in its parent.
    window.SetWindowPosition({1700, 100});
    auto& panel = window.AddChild<NControl>("panel");
    panel.StorePosition(10, 10);
    panel.StoreSize(380, 200);
    auto& right = panel.AddChild<NControl>("right");
    right.StorePosition(300, 20);
    right.StoreSize(60, 20);
    auto& left = panel.AddChild<NControl>("left");
    left.StorePosition(5, 20);
    left.StoreSize(60, 20);
    Show(window);
    Pump();
    EXPECT_EQ(right.GetScreenPosition(), (NPoint{1700 + right.GetWindowX(), 100 + right.GetWindowY()}));
    // The control starts at x 300 in its parent, which would be the primary area, but at about
    // 2010 on the screen.
    EXPECT_EQ(NGetWorkAreaForControl(&right), kSecondArea);
    // The centre is at about 1745 on the screen. The window's own centre is in the second area, so
    // this answer cannot come from the window.
    EXPECT_EQ(NGetWorkAreaForControl(&left), kPrimaryArea);
}

TEST_F(WindowPlacement, CentringUsesTheWorkAreaOfTheOwner) {
    Desktop().SetWorkAreas({kPrimaryArea, kSecondArea});
    NWindow& owner = Place("owner", {2000, 100, 2399, 399});
    NWindow& dialog = Place("dialog", {0, 0, 300, 200}, &owner);
    dialog.CenterWindow();
    // (1920 + 3199) / 2 - 301 / 2 and (0 + 1023) / 2 - 201 / 2.
    EXPECT_EQ(PlaceOf(dialog), (NRect{2409, 411, 2709, 611}));
    // Lies in the second area but has no owner, so it is centred in the primary one: 1919 / 2 -
    // 200 / 2 is 859 and 1039 / 2 - 100 / 2 is 469.
    NWindow& alone = Place("alone", {2000, 100, 2199, 199});
    alone.CenterWindow();
    EXPECT_EQ(PlaceOf(alone), (NRect{859, 469, 1058, 568}));
}

TEST_F(WindowPlacement, MovingWithinTheWorkAreaKeepsTheTopLeftEdgeOnScreen) {
    NWindow& window = Place("kept", {0, 0, 399, 299});
    // At 1800 the window of 400 by 300 would end at 2199, past the edge at 1919, so it is pushed
    // back to 1520. In the same way y goes from 1000 to 740.
    window.MoveWithinWorkArea({1800, 1000});
    EXPECT_EQ(PlaceOf(window), (NRect{1520, 740, 1919, 1039}));
    window.MoveWithinWorkArea({-50, 20});
    EXPECT_EQ(PlaceOf(window), (NRect{0, 20, 399, 319}));

    // Larger than the work area, so both edges cannot fit. Aligning the right edge would put x at
    // -580; the left and top edges win and the window stays at 0, 0.
    NWindow& wide = Place("wide", {0, 0, 2499, 1199});
    wide.MoveWithinWorkArea({600, 300});
    EXPECT_EQ(wide.GetX(), 0);
    EXPECT_EQ(wide.GetY(), 0);
}

// One resize of a window that starts at 100, 100 with a size of 400 by 300.
struct ResizeCase {
    const char* what;
    uint8_t edges;
    bool resizable;
    NSize maximal;
    // Counted from the window's top left corner, not from the screen's: with the left edge, -50
    // widens the window by 50 and puts x at 50.
    NPoint mouse;
    /// x, y, width, height.
    NRect expected;
};

TEST_F(WindowPlacement, AResizeFollowsThePointerWithinTheMinimalAndMaximalSize) {
    constexpr NSize kAny{INT32_MAX, INT32_MAX};
    // When a left drag reaches a limit, x is worked out from the right edge at 500: the minimal
    // width of 120 gives 380, and the maximal width of 500 gives 0. The last case does the same
    // with a width of INT32_MAX, so x becomes 500 - 2147483647, and the difference between pointer
    // and edge must not overflow on the way.
    const ResizeCase cases[] = {
        {"right edge", kEdgeRight, true, kAny, {250, 0}, {100, 100, 250, 300}},
        {"left edge outwards", kEdgeLeft, true, kAny, {-50, 0}, {50, 100, 450, 300}},
        {"left edge past the minimal width: the right edge stays",
         kEdgeLeft,
         true,
         kAny,
         {350, 0},
         {380, 100, 120, 300}},
        {"left edge past the maximal width: the right edge stays",
         kEdgeLeft,
         true,
         {500, 500},
         {-300, 0},
         {0, 100, 500, 300}},
        {"right edge past the maximal width", kEdgeRight, true, {500, 500}, {800, 0}, {100, 100, 500, 300}},
        {"bottom and top", kEdgeTop, true, kAny, {0, 30}, {100, 130, 400, 270}},
        {"not resizable: minimal width whatever the drag",
         kEdgeRight,
         false,
         kAny,
         {600, 0},
         {100, 100, 120, 80}},
        {"a pointer beyond 32 bits of the window",
         kEdgeLeft,
         true,
         kAny,
         {INT32_MIN, 0},
         {-2147483147, 100, INT32_MAX, 300}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        NWindow& window = Place("resized", {100, 100, 499, 399});
        window.EditState().resizableX = c.resizable;
        window.EditState().resizableY = c.resizable;
        window.SetMaximalSize(c.maximal.width, c.maximal.height);
        // Sets the edges directly in place of a press on the border. ComputeMoveResizeRectangle
        // fills the rectangle, which is compared before anything is applied to the window.
        window.GetTopLevel()->moveResizeEdges = c.edges;
        window.ComputeMoveResizeRectangle(c.mouse.x, c.mouse.y);
        EXPECT_EQ(window.GetTopLevel()->moveResizeRectangle, c.expected);
    }
}

TEST_F(WindowPlacement, AnInteractiveResizeAppliesEachMoveAndEndsOnRelease) {
    NWindow& window = Place("dragged", {100, 100, 499, 399});
    NTopLevelWindow& top = *window.GetTopLevel();
    // With no edge chosen and no tracking on, both calls decline the event.
    EXPECT_FALSE(window.OnMoveResizeMouseMove(10, 10));
    EXPECT_FALSE(window.EndMoveResize(10, 10));

    // The edges say what the pointer drags, and the tracking flag says that a drag is under way. A
    // move is taken up here once both are set.
    top.moveResizeEdges = kEdgeRight | kEdgeBottom;
    window.EditState().moveResizeTracking = true;
    EXPECT_TRUE(window.OnMoveResizeMouseMove(300, 200));
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{100, 100, 399, 299}));
    // The release applies its own point as well: the size goes from 300 by 200 at the last move to
    // 350 by 250.
    EXPECT_TRUE(window.EndMoveResize(350, 250));
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{100, 100, 449, 349}));
    EXPECT_EQ(PlaceOf(window), (NRect{100, 100, 449, 349}));
    EXPECT_EQ(top.moveResizeEdges, 0);
    EXPECT_FALSE(window.GetState().moveResizeTracking);

    // An embedded window keeps its place in the host's window and only changes its size.
    window.AttachToHostWindow(reinterpret_cast<void*>(0x1000));
    EXPECT_TRUE(window.GetState().embedded);
    EXPECT_FALSE(window.CanMoveByMouse());
    // Dragging the left edge by 50 takes the width from 350 to 300. A free window would also go to
    // x 150; this one stays at 100.
    top.moveResizeEdges = kEdgeLeft;
    EXPECT_TRUE(window.EndMoveResize(50, 0));
    EXPECT_EQ(PlaceOf(window), (NRect{100, 100, 399, 349}));
    window.AttachToHostWindow(nullptr);
    EXPECT_TRUE(window.CanMoveByMouse());
}

TEST_F(WindowPlacement, AMovedWindowKeepsTheGrabPointUnderThePointer) {
    NWindow& window = Place("moved", {100, 100, 499, 399});
    NTopLevelWindow& top = *window.GetTopLevel();
    // During a move the rectangle's first two numbers hold the grab point, here 10, 5 inside the
    // window. The pointer at 30, 25 is 20 further both ways, so the window goes from 100, 100 to
    // 120, 120.
    top.moveResizeRectangle = {10, 5, 0, 0};
    window.EditState().moving = true;
    window.EditState().moveResizeTracking = true;
    EXPECT_TRUE(window.OnMoveResizeMouseMove(30, 25));
    EXPECT_EQ(PlaceOf(window), (NRect{120, 120, 519, 419}));
    EXPECT_TRUE(window.EndMoveResize(0, 0));
    EXPECT_FALSE(window.GetState().moving);
    EXPECT_FALSE(window.GetState().moveResizeTracking);
}

TEST_F(WindowPlacement, MaximisingTakesTheWorkAreaAndRestoringGivesThePlaceBack) {
    NWindow& window = Place("maximised", {100, 100, 499, 399});
    // Stands for a resize still pending when the button is pressed; maximising has to drop it, or
    // a later pointer move could resize the maximised window.
    window.GetTopLevel()->moveResizeEdges = kEdgeLeft;
    window.OnMaximizeButton();
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(Desktop().GetWindowRect(window), kPrimaryArea);
    EXPECT_EQ(window.GetTopLevel()->moveResizeEdges, 0);
    window.OnMaximizeButton();
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{100, 100, 499, 399}));

    // A window that cannot be resized either way ignores the request to maximise.
    NWindow& fixed = Place("fixed", {100, 100, 499, 399});
    fixed.EditState().resizableX = false;
    fixed.EditState().resizableY = false;
    fixed.MaximizeWindow();
    EXPECT_FALSE(fixed.IsMaximized());
}

/// A main window with a dialog on top of it and a second dialog on top of that one; all three shown.
struct DialogStack {
    // Show with an owner is what makes outer and inner dialogs. The main window is shown plainly,
    // so a search up the owners can tell it from them.
    explicit DialogStack(WindowTest& test)
        : main(test.Place("main", {0, 0, 799, 599})), outer(test.Place("outer", {100, 100, 499, 399})),
          inner(test.Place("inner", {150, 150, 449, 349})) {
        main.ShowWindow();
        outer.Show(&main);
        inner.Show(&outer);
    }
    NWindow& main;
    NWindow& outer;
    NWindow& inner;
};

// FindShownDialog gives the dialog directly on top of a window, FindTopDialog the last one of the
// chain. The blocking window is that last one for each window below it, and null for the top
// dialog, which keeps its input.
TEST_F(WindowPlacement, AShownDialogBlocksItsOwnerChainAndTakesItsActivation) {
    DialogStack stack(*this);
    EXPECT_EQ(stack.main.FindShownDialog(), &stack.outer);
    EXPECT_EQ(stack.main.FindTopDialog(), &stack.inner);
    EXPECT_EQ(stack.main.FindBlockingWindow(), &stack.inner);
    EXPECT_EQ(stack.outer.FindBlockingWindow(), &stack.inner);
    EXPECT_EQ(stack.inner.FindBlockingWindow(), nullptr);
    EXPECT_FALSE(stack.main.IsInputAllowed());
    EXPECT_TRUE(stack.inner.IsInputAllowed());

    // Activating a blocked window passes the activation to the window that blocks it.
    stack.main.ActivateWindow();
    EXPECT_EQ(Desktop().GetForegroundControl(), &stack.inner);

    stack.inner.CloseWindow(kModalAccepted);
    // With inner closed, the block falls back to outer and does not end until that one closes too.
    EXPECT_EQ(stack.main.FindBlockingWindow(), &stack.outer);
    stack.main.ActivateWindow();
    EXPECT_EQ(Desktop().GetForegroundControl(), &stack.outer);
    stack.outer.CloseWindow(kModalAccepted);
    EXPECT_TRUE(stack.main.IsInputAllowed());
    stack.main.ActivateWindow();
    EXPECT_EQ(Desktop().GetForegroundControl(), &stack.main);
}

TEST_F(WindowPlacement, MinimisingADialogMinimisesItsOwnersUpToTheFirstPlainWindow) {
    NWindow& desk = Place("desk", {0, 0, 799, 599});
    DialogStack stack(*this);
    // The owner is set without showing main as a dialog, so main is itself the first plain window:
    // it still minimises, and desk above it does not.
    stack.main.SetOwner(&desk);
    stack.inner.OnMinimizeButton();
    EXPECT_TRUE(Desktop().IsMinimized(stack.inner));
    EXPECT_TRUE(Desktop().IsMinimized(stack.outer));
    EXPECT_TRUE(Desktop().IsMinimized(stack.main));
    EXPECT_FALSE(Desktop().IsMinimized(desk));

    // Below an embedded window nothing minimises: the host's window stays where it is.
    DialogStack hosted(*this);
    hosted.main.AttachToHostWindow(reinterpret_cast<void*>(0x1000));
    // Being embedded counts for the whole chain, so a dialog two levels above the embedded window
    // is not free either.
    EXPECT_FALSE(hosted.inner.IsFreeWindow());
    hosted.inner.MinimizeWindow();
    EXPECT_FALSE(Desktop().IsMinimized(hosted.inner));
    EXPECT_FALSE(hosted.main.IsFreeWindow());
}

TEST_F(WindowPlacement, NoMinimiseAnywhereInTheOwnerChainForbidsMinimising) {
    NWindow& main = Place("main", {0, 0, 799, 599});
    NWindow& tool = Place("tool", {0, 0, 199, 99}, &main);
    EXPECT_TRUE(tool.CanMinimize());
    // The flag is set on the owner alone; the tool window finds it by going up its owners.
    main.EditState().noMinimize = true;
    EXPECT_FALSE(tool.CanMinimize());
    EXPECT_FALSE(main.CanMinimize());
}

TEST_F(WindowPlacement, AWindowIsNeverItsOwnOwner) {
    NWindow& a = Place("a", {0, 0, 99, 99});
    NWindow& b = Place("b", {0, 0, 99, 99}, &a);
    NWindow& c = Place("c", {0, 0, 99, 99}, &b);
    // The owners already run from c to b to a, so this would close a circle, and a walk up the
    // owners would not end. It is refused, as is a window given as its own owner.
    a.SetOwner(&c);
    a.SetOwner(&a);
    EXPECT_EQ(a.GetOwner(), nullptr);
    EXPECT_EQ(a.FindShownDialog(), nullptr);
    c.SetOwner(&a);
    EXPECT_EQ(c.GetOwner(), &a);
    // Changing owner moves c from b's list to a's, where it joins b; a window is in one list at a
    // time.
    EXPECT_EQ(b.GetTopLevel()->ownedWindows.GetCount(), 0);
    EXPECT_EQ(a.GetTopLevel()->ownedWindows.GetCount(), 2);
}

TEST_F(WindowPlacement, TheSystemWindowHasTheOwnersSystemWindowAsItsOwner) {
    NWindow& first = Place("first", {0, 0, 99, 99});
    NWindow& second = Place("second", {0, 0, 99, 99});
    NWindow owned(&first, "owned", "Owned", false);
    EXPECT_EQ(Desktop().GetOwnerWindow(owned), &first) << "made with an owner";
    owned.SetOwner(&second.AddChild<NControl>("part"));
    EXPECT_EQ(Desktop().GetOwnerWindow(owned), &second) << "the window of the control given";
    owned.SetOwner(nullptr);
    EXPECT_EQ(Desktop().GetOwnerWindow(owned), nullptr);

    // An owner that goes first sets its windows free, on the system too: it would take them along.
    auto going = std::make_unique<NWindow>(nullptr, "going", "Going", false);
    owned.SetOwner(going.get());
    EXPECT_EQ(Desktop().GetOwnerWindow(owned), going.get());
    going.reset();
    EXPECT_EQ(owned.GetOwner(), nullptr);
    EXPECT_EQ(Desktop().GetOwnerWindow(owned), nullptr);

    // An embedded window keeps the host's window as its parent.
    NWindow& hosted = Place("hosted", {0, 0, 99, 99});
    hosted.AttachToHostWindow(reinterpret_cast<void*>(0x1000));
    hosted.SetOwner(&first);
    // The owner is given to the toolkit's window, but the system side is not told.
    EXPECT_EQ(Desktop().GetOwnerWindow(hosted), nullptr);
}

TEST_F(WindowPlacement, ANewWindowBecomesAWindowTypeUnlessItIsAnotherKindOfControl) {
    // A plain control that becomes a top level window by itself. Type and caption are set first
    // because CreateTopLevelWindow decides from them what to keep.
    struct TypedWindow : NControl {
        TypedWindow(NControlType type, NCaptionType caption) : NControl(nullptr, "typed") {
            SetControlType(type);
            SetCaptionType(caption);
            CreateTopLevelWindow(nullptr, "typed", true, {0, 0}, {0, -5});
        }
    };
    struct Case {
        NControlType type;
        NCaptionType caption;
        NControlType expectedType;
        NCaptionType expectedCaption;
    };
    // The three plain types turn into Window, while a button keeps its type. A caption of None
    // becomes Large, and one already chosen stays.
    const Case cases[] = {
        {NControlType::Control, NCaptionType::None, NControlType::Window, NCaptionType::Large},
        {NControlType::Empty, NCaptionType::Small, NControlType::Window, NCaptionType::Small},
        {NControlType::NoBackground, NCaptionType::Normal, NControlType::Window, NCaptionType::Normal},
        {NControlType::Button, NCaptionType::None, NControlType::Button, NCaptionType::Large},
    };
    for (const Case& c : cases) {
        TypedWindow window(c.type, c.caption);
        EXPECT_EQ(window.GetControlType(), c.expectedType);
        EXPECT_EQ(window.GetCaptionType(), c.expectedCaption);
        // The size asked for was 0 by -5; each side is raised to at least one pixel.
        EXPECT_EQ(window.GetWidth(), 1);
        EXPECT_EQ(window.GetHeight(), 1);
        EXPECT_TRUE(window.GetState().hasSystemWindow);
        EXPECT_TRUE(Manager().IsTopLevelControl(&window));
        EXPECT_EQ(window.GetTopLevel()->eventHooks.GetCount(), 1);
    }
}

} // namespace
