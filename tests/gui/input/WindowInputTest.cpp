/*
 * The tests create windows through the fixture, act on the desktop's pointer, buttons and keys,
 * and pump before they read the outcome. Pointer positions are screen coordinates, while MoveTo
 * takes a point relative to a control; many windows sit at (0, 0), where screen and window
 * coordinates agree. The subjects are dragging, hover, the ways a dialog closes, and dropped
 * files.
 */
#include "InputTestSupport.h"

#include "data/files/NPathNames.h"
#include "foundation/containers/NStringList.h"
#include "gui/controls/NControl.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Input that comes through a window of the windowless desktop, which reports the pointer leaving a window
// and moves and resizes windows live.

namespace {

using WindowInput = NGuiFixture;

TEST_F(WindowInput, DraggingTheCaptionMovesTheWindowAPressBelowItIsConsumed) {
    NWindow& window = MakeWindow({200, 100}, {100, 100});
    window.SetCaptionType(NCaptionType::Normal);
    Show(window);

    // 10 below the window's top, so within the caption. The pointer then travels by (30, 20),
    // which takes the window from (100, 100) to (130, 120).
    Desktop().MovePointer(150, 110);
    Desktop().PressButton(kModLeftButton);
    Desktop().MovePointer(180, 130);
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(window.GetX(), 130);
    EXPECT_EQ(window.GetY(), 120);
    EXPECT_FALSE(window.GetState().moveResizeTracking);

    // The window is now at (130, 120), so this point is 60 below its top, under the caption, and
    // the drag that follows must leave it in place.
    Desktop().MovePointer(180, 180);
    Desktop().PressButton(kModLeftButton);
    Desktop().MovePointer(200, 200);
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
    EXPECT_EQ(window.GetX(), 130) << "the window moves only by its caption";
    EXPECT_FALSE(window.GetState().moving);
}

TEST_F(WindowInput, DraggedEdgesKeepTheirDistanceToThePointerFromThePress) {
    struct Case {
        const char* what;
        NPoint press;
        NPoint to;
        uint8_t edges;
        NRect place; // x, y, width, height after the drag
    };
    // The window lies at (100, 100), 200 x 100, before each drag.
    const Case cases[] = {
        {"corner zone", {290, 195}, {330, 235}, kEdgeRight | kEdgeBottom, {100, 100, 240, 140}},
        {"bottom border", {200, 197}, {200, 227}, kEdgeBottom, {100, 100, 200, 130}},
        {"left border", {102, 150}, {62, 150}, kEdgeLeft, {60, 100, 240, 100}},
    };
    NWindow& window = MakeWindow({200, 100}, {100, 100});
    // Leaves room for the largest drag, so the maximal size does not cut the result.
    window.SetMaximalSize(1000, 1000);
    Show(window);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The rectangle includes its last pixel: 100 to 299 is 200 wide. It undoes the previous
        // drag, since the cases all count from the same place.
        window.SetWindowRectangle({100, 100, 299, 199});
        Pump();
        Desktop().MovePointer(test.press.x, test.press.y);
        Desktop().PressButton(kModLeftButton);
        // The edges are fixed by the press, before the pointer has moved.
        EXPECT_EQ(window.GetTopLevel()->moveResizeEdges, test.edges);
        Desktop().MovePointer(test.to.x, test.to.y);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
        EXPECT_EQ(window.GetX(), test.place.left);
        EXPECT_EQ(window.GetY(), test.place.top);
        // The expected place stores width and height in right and bottom, so they are compared
        // with sizes, not with edges.
        EXPECT_EQ(window.GetWidth(), test.place.right);
        EXPECT_EQ(window.GetHeight(), test.place.bottom);
        EXPECT_FALSE(window.GetState().moveResizeTracking);
    }
}

TEST_F(WindowInput, LeavingTheWindowClearsTheHoverChain) {
    NWindow& window = MakeWindow({200, 100}, {0, 0});
    std::vector<std::string> log;
    Probe& panel = window.AddChild<Probe>("panel", log);
    Probe& leaf = panel.AddChild<Probe>("leaf", log);
    panel.StorePosition(10, 10);
    panel.StoreSize(100, 60);
    leaf.StorePosition(10, 10);
    leaf.StoreSize(30, 20);
    Show(window);
    window.ActivateWindow();
    Pump();

    // The leaf starts at (20, 20) in the window, so the pointer is over the leaf and its panel,
    // and both count as hovered.
    MoveTo(leaf, 5, 5);
    ASSERT_TRUE(leaf.GetState().hovered);
    EXPECT_TRUE(panel.GetState().hovered);
    // The window names its direct child; the leaf is found one link further, through the panel.
    EXPECT_EQ(window.GetHoverChild(), &panel);

    // Far outside the 200 x 100 window. No control is entered in exchange, so the whole chain must
    // be cleared by the leaving alone.
    Desktop().MovePointer(500, 500);
    Pump();
    EXPECT_FALSE(window.GetState().hovered);
    EXPECT_FALSE(panel.GetState().hovered);
    EXPECT_FALSE(leaf.GetState().hovered);
    EXPECT_EQ(window.GetHoverChild(), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "leaf:Leave"), log.end());
    DeleteWindow(window); // while the log the probes write lives
}

TEST_F(WindowInput, HoverFollowsATreeThatChangesUnderAStillPointer) {
    NWindow& window = MakeWindow({200, 100}, {0, 0});
    NControl& panel = window.AddChild<NControl>("panel");
    panel.StorePosition(10, 10);
    panel.StoreSize(100, 60);
    Show(window);
    window.ActivateWindow();
    Pump();
    MoveTo(panel, 20, 20);
    ASSERT_TRUE(panel.GetState().hovered);

    NControl& cover = panel.AddChild<NControl>("cover");
    // Spans 10 to 39 in the panel, so it comes to lie under the pointer resting at (20, 20).
    cover.StorePosition(10, 10);
    cover.StoreSize(30, 30);
    window.Repaint();
    Pump();
    // No pointer event arrives in this test after the tree changed, so the hover is worked out
    // again on request.
    window.UpdateHoverAtCursor();
    EXPECT_EQ(panel.GetHoverChild(), &cover);
    EXPECT_TRUE(cover.GetState().hovered);

    // The reference is dead from here on. The link to the cover must be gone, while the panel
    // beneath stays hovered.
    delete &cover;
    window.UpdateHoverAtCursor();
    EXPECT_EQ(panel.GetHoverChild(), nullptr);
    EXPECT_TRUE(panel.GetState().hovered);
}

TEST_F(WindowInput, ADialogLosingTheFocusClosesUnlessItsOwnDialogIsShown) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({100, 80}, {50, 50}, "dialog");
    dialog.EditState().closeOnFocusLoss = true;
    dialog.Show(&owner);
    Pump();
    ASSERT_TRUE(dialog.IsWindowVisible());

    NWindow& inner = MakeWindow({60, 40}, {60, 60}, "inner");
    // Shown with the dialog as its owner, which is what keeps the dialog open when the focus goes
    // to another application.
    inner.Show(&dialog);
    Pump();
    Desktop().ActivateOtherApplication();
    Pump();
    EXPECT_TRUE(dialog.IsWindowVisible()) << "a dialog of its own is shown";

    inner.CloseWindow(kModalAccepted);
    Pump();
    // The dialog needs the focus back first; otherwise the next switch would not take it away from
    // the dialog.
    dialog.ActivateWindow();
    Pump();
    Desktop().ActivateOtherApplication();
    Pump();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetModalResult(), kModalCancelled);
}

TEST_F(WindowInput, EscapeClosesAWindowThatClosesOnEscape) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({100, 80}, {50, 50}, "dialog");
    // The first Escape must have no effect, which shows that the later closing comes from the flag
    // and not from the key alone.
    dialog.EditState().closeOnEscape = false;
    dialog.Show(&owner);
    Pump();
    Desktop().KeyDown(kKeyEscape);
    Pump();
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.EditState().closeOnEscape = true;
    Desktop().KeyDown(kKeyEscape);
    Pump();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetModalResult(), kModalCancelled);
}

TEST_F(WindowInput, TheSystemsCloseRequestClosesAModelessDialog) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& dialog = MakeWindow({100, 80}, {50, 50}, "dialog");
    dialog.Show(&owner);
    Pump();
    Desktop().CloseBySystem(dialog);
    Pump();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetModalResult(), kModalCancelled);
    // Closing through the system must also lift the block that the dialog put on its owner.
    EXPECT_TRUE(owner.IsInputAllowed());
}

/// A control that keeps the paths dropped on it and answers with `takes`.
class DropTarget : public NControl {
public:
    using NControl::NControl;
    bool takes = true;
    int drops = 0;
    NStringList paths;
    bool OnFilesDropped(const NStringList& dropped) override {
        // Counted before the answer, so a refused drop still shows up as an offer.
        ++drops;
        paths = dropped;
        return takes;
    }
};

TEST_F(WindowInput, DroppedFilesGoToTheNearestAcceptingControlUnderThePointer) {
    //   window ─ target (10, 10) 100 x 60, accepts ─ leaf (10, 10) 30 x 20, has a handler, does not accept
    //                                              └ plain (50, 10) 30 x 20, accepts, no handler
    NWindow& window = MakeWindow({200, 100}, {0, 0});
    DropTarget& target = window.AddChild<DropTarget>("target");
    DropTarget& leaf = target.AddChild<DropTarget>("leaf");
    NControl& plain = target.AddChild<NControl>("plain");
    target.StorePosition(10, 10);
    target.StoreSize(100, 60);
    leaf.StorePosition(10, 10);
    leaf.StoreSize(30, 20);
    plain.StorePosition(50, 10);
    plain.StoreSize(30, 20);
    // The leaf is left without the flag although it has a handler; plain is the reverse, with the
    // flag but no handler.
    target.EditState().acceptsDroppedFiles = true;
    plain.EditState().acceptsDroppedFiles = true;
    window.EditState().acceptsDroppedFiles = true;
    Show(window);
    NStringList paths;
    paths.Add("/takes/kick.wav");
    paths.Add("/takes/snare.wav");

    MoveTo(leaf, 5, 5);
    EXPECT_TRUE(Desktop().DropFiles(paths)) << "the leaf does not accept them: its parent does";
    EXPECT_EQ(leaf.drops, 0);
    ASSERT_EQ(target.drops, 1);
    ASSERT_EQ(target.paths.GetCount(), 2);
    // The paths arrive in absolute form, so the expected one goes through the same conversion
    // instead of being compared as written.
    EXPECT_EQ(Utf8(target.paths[1]), Utf8(NMakeAbsolutePath("/takes/snare.wav")));

    MoveTo(plain, 5, 5);
    EXPECT_TRUE(Desktop().DropFiles(paths)) << "an accepting control without a handler hands them up";
    // Plain lies beside the leaf in the target, so its drop climbs to the same handler and raises
    // the same count.
    EXPECT_EQ(target.drops, 2);

    target.takes = false;
    EXPECT_FALSE(Desktop().DropFiles(paths)) << "the accepting control's answer is the result";
    EXPECT_EQ(target.drops, 3);
    target.takes = true;

    // x = 150 is right of the target, which ends at 109, so only the window itself is under the
    // pointer.
    MoveTo(window, 150, 50);
    EXPECT_FALSE(Desktop().DropFiles(paths)) << "the window accepts them, but nobody above it handles them";
    EXPECT_EQ(target.drops, 3);

    // Back over the leaf, where a drop reached the target before, and the dialog opens at (300,
    // 300), clear of the window. The refusal can then come only from the blocked input.
    MoveTo(leaf, 5, 5);
    NWindow& dialog = MakeWindow({60, 40}, {300, 300}, "dialog");
    dialog.Show(&window);
    Pump();
    ASSERT_FALSE(window.IsInputAllowed());
    EXPECT_FALSE(window.DeliverDroppedFiles(paths)) << "a window blocked by its dialog takes no files";
    EXPECT_EQ(target.drops, 3);
}

} // namespace
