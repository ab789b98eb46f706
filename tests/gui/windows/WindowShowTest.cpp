// Showing and closing windows: modal loops and their results, a host deleting windows while a loop runs,
// owned windows, the preparation before the first showing, collapsing and visibility, the close query and
// help.
#include "WindowTestSupport.h"

#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "gui/system/NWindowServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kKeyEscape = 27;

class WindowShow : public WindowTest {};

// ShowModal does not return until the dialog has ended, so what happens meanwhile is posted
// beforehand and runs from inside its loop. The other modal tests work the same way.
TEST_F(WindowShow, EscapeEndsAModalWindowAsCancelledAndActivatesItsOwnerAgain) {
    NWindow& main = Place("main", {0, 0, 799, 599});
    main.ShowWindow();
    // A result left over from earlier. It must be gone after the dialog, or main could seem to
    // have been answered already.
    main.GetTopLevel()->modalResult = kModalYes;
    NWindow& dialog = Place("dialog", {100, 100, 399, 299});
    Desktop().Post([&] {
        EXPECT_EQ(Desktop().GetForegroundControl(), &dialog);
        EXPECT_FALSE(main.IsInputAllowed());
        Desktop().KeyDown(kKeyEscape);
        Desktop().KeyUp(kKeyEscape);
    });
    EXPECT_EQ(dialog.ShowModal(&main), kModalCancelled);
    // The dialog keeps its owner after the run, but not its dialog state, so it no longer blocks
    // main.
    EXPECT_EQ(dialog.GetOwner(), &main);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.GetState().dialog);
    EXPECT_EQ(main.GetModalResult(), kModalNone);
    EXPECT_EQ(Desktop().GetForegroundControl(), &main);
    EXPECT_TRUE(main.IsInputAllowed());
}

TEST_F(WindowShow, TheFirstResultOfAModalWindowWins) {
    NWindow& dialog = Place("dialog", {100, 100, 399, 299});
    Desktop().Post([&] {
        dialog.CloseWindow(kModalAccepted);
        // Comes after the result is set and before the loop has returned, so it must not replace
        // Accepted by No.
        dialog.CloseWindow(kModalNo);
    });
    EXPECT_EQ(dialog.ShowModal(nullptr), kModalAccepted);
    // Shown again at once, it starts without a result and runs until its new one: the end message of its
    // last run, still queued, does not end it.
    Desktop().Post([&] { dialog.RequestClose(); });
    EXPECT_EQ(dialog.ShowModal(NWindowOwner::Keep()), kModalCancelled);
}

TEST_F(WindowShow, NestedModalLoopsEndInnermostFirstWithTheirOwnResults) {
    NWindow& outer = Place("outer", {100, 100, 499, 399});
    NWindow& inner = Place("inner", {150, 150, 449, 349});
    // No modal result used here is -1, so a run that gave none would show.
    int32_t innerResult = -1;
    Desktop().Post([&] {
        // Queued before the inner ShowModal blocks this callback, so it runs in the inner loop.
        Desktop().Post([&] {
            EXPECT_FALSE(outer.IsInputAllowed());
            inner.CloseWindow(kModalYes);
        });
        innerResult = inner.ShowModal(&outer);
        // Reached once the inner loop has returned. The inner result must not have leaked into
        // outer, which is still open and without a result of its own.
        EXPECT_TRUE(outer.IsWindowVisible());
        EXPECT_EQ(outer.GetModalResult(), kModalNone);
        outer.CloseWindow(kModalAccepted);
    });
    EXPECT_EQ(outer.ShowModal(nullptr), kModalAccepted);
    EXPECT_EQ(innerResult, kModalYes);

    // The outer dialog is ended while the inner one runs: it ends on that result once the inner one
    // returns, and does not wait on for another.
    Desktop().Post([&] {
        Desktop().Post([&] {
            // Gives outer its result while its loop cannot return yet, because the inner loop runs
            // on top of it. The inner window is closed from a further post, so that the inner loop
            // goes on for a while after outer has ended.
            outer.CloseWindow(kModalAccepted);
            Desktop().Post([&] { inner.CloseWindow(kModalNo); });
        });
        innerResult = inner.ShowModal(&outer);
    });
    EXPECT_EQ(outer.ShowModal(nullptr), kModalAccepted);
    EXPECT_EQ(innerResult, kModalNo);
}

TEST_F(WindowShow, AModalWindowDeletedWhileItsLoopRunsUnwindsWithoutTouchingIt) {
    NWindow& main = Place("main", {0, 0, 799, 599});
    main.ShowWindow();
    NWindow& dialog = Place("dialog", {100, 100, 399, 299});
    NWindow* shown = &dialog;
    Desktop().Post([&] { DeleteWindow(dialog); });
    // The window is gone when this returns, so the loop must bring Cancelled back without reading
    // it from the window. The owner's list must not keep the dead window either, or main would
    // stay blocked.
    EXPECT_EQ(shown->ShowModal(&main), kModalCancelled);
    EXPECT_TRUE(main.GetTopLevel()->ownedWindows.IsEmpty());
    EXPECT_TRUE(main.IsInputAllowed());

    // The host deletes the owner (the plug-in's editor) while its dialog runs: the dialog ends, free.
    NWindow& second = Place("second", {100, 100, 399, 299});
    // Nothing in this run closes second, so its end can come from main's deletion alone.
    Desktop().Post([&] { DeleteWindow(main); });
    EXPECT_EQ(second.ShowModal(NWindowOwner::Keep()), kModalCancelled);
    Desktop().Post([&] {
        EXPECT_EQ(second.GetOwner(), nullptr);
        second.CloseWindow(kModalAccepted);
    });
    // The window itself survived the owner and can run again, now to a result of its own.
    EXPECT_EQ(second.ShowModal(NWindowOwner::Keep()), kModalAccepted);
}

/// A window that records its closing in a shared list.
class ClosingWindow : public NWindow {
public:
    // The list belongs to the test and is shared by several windows, so it shows the order between
    // them.
    ClosingWindow(const char* id, std::vector<std::string>& closed)
        : NWindow(nullptr, id, id, true), closed_(closed) {}
    void CallClose() override {
        // Recorded before the base class runs, so the list gives the order in which CallClose is
        // reached. Windows closed from inside the base call would come after this one.
        closed_.push_back(Utf8(GetID()));
        NWindow::CallClose();
    }

private:
    std::vector<std::string>& closed_;
};

// Makes a closing window, ties it to its owner and shows it. The caller gets the ownership and
// hands it to the fixture through Adopt.
std::unique_ptr<ClosingWindow> MakeClosingWindow(const char* id, std::vector<std::string>& closed,
                                                 NControl* owner) {
    auto window = std::make_unique<ClosingWindow>(id, closed);
    // With these three off, the window neither reads nor writes a state file, nor moves to the
    // centre, and its size is not adjusted by a detected minimum.
    window->EditState().autoSaveState = false;
    window->EditState().moveToScreenCenter = false;
    window->EditState().autoDetectMinimalSize = false;
    window->SetWindowRectangle({0, 0, 199, 99});
    // The owner is set before the showing, so the window appears as one of the owner's windows
    // from the start.
    window->SetOwner(owner);
    window->ShowWindow();
    return window;
}

TEST_F(WindowShow, ClosingAWindowClosesTheWindowsItOwnsDepthFirst) {
    std::vector<std::string> closed;
    ClosingWindow& main = Adopt(MakeClosingWindow("main", closed, nullptr));
    ClosingWindow& a = Adopt(MakeClosingWindow("a", closed, &main));
    ClosingWindow& b = Adopt(MakeClosingWindow("b", closed, &a));
    ClosingWindow& c = Adopt(MakeClosingWindow("c", closed, &main));
    main.RequestClose();
    // Main owns a and c, and a owns b. The walk goes down to b first, then a, then c, and main
    // comes last because its own CallClose waits for the windows it owns.
    EXPECT_EQ(closed, (std::vector<std::string>{"b", "a", "c", "main"}));
    for (const NControl* window : {&main, &a, &b, &c})
        EXPECT_FALSE(window->IsWindowVisible());
}

/// A tool window that deletes itself when it is closed, as modeless tools do.
class SelfDeletingWindow : public NWindow {
public:
    /// `remove` deletes the window; it belongs to the caller, since it runs while the window goes.
    explicit SelfDeletingWindow(const std::function<void(NControl&)>& remove)
        : NWindow(nullptr, "tool", "tool", true), remove_(remove) {}
    // The object no longer exists when the call returns, so nothing may follow it, not even the
    // base class's CallClose.
    void CallClose() override { remove_(*this); }

private:
    const std::function<void(NControl&)>& remove_;
};

TEST_F(WindowShow, AnOwnedWindowThatDeletesItselfOnClosingLetsItsOwnerCloseOnward) {
    std::vector<std::string> closed;
    ClosingWindow& main = Adopt(MakeClosingWindow("main", closed, nullptr));
    int removed = 0;
    // Stays in the test body, outside the window, so it is intact while it deletes the window that
    // called it.
    const std::function<void(NControl&)> remove = [&](NControl& window) {
        ++removed;
        DeleteWindow(window);
    };
    auto& tool = Adopt(std::make_unique<SelfDeletingWindow>(remove));
    tool.SetOwner(&main);
    tool.ShowWindow();
    // Added after the tool window, so it comes later in the list from which the tool window
    // removes itself. If the owner lost its place in the list, this window would be skipped and
    // stay open.
    ClosingWindow& later = Adopt(MakeClosingWindow("later", closed, &main));
    main.RequestClose();
    // The deletion must not make the owner visit the same window twice.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(closed, (std::vector<std::string>{"later", "main"}));
    // The tool window has left the list by being deleted; the later one is closed but still owned.
    EXPECT_EQ(main.GetTopLevel()->ownedWindows.GetCount(), 1);
    EXPECT_FALSE(later.IsWindowVisible());
}

TEST_F(WindowShow, OwnedWindowsHideWithTheirOwnerAndComeBackUnlessClosedThemselves) {
    NWindow& main = Place("main", {0, 0, 799, 599});
    NWindow& tool = Place("tool", {10, 10, 209, 109}, &main);
    NWindow& palette = Place("palette", {300, 10, 499, 109}, &main);
    main.ShowWindow();
    tool.ShowWindow();
    palette.ShowWindow();

    main.HideWindow();
    EXPECT_FALSE(tool.IsWindowVisible());
    EXPECT_FALSE(palette.IsWindowVisible());
    main.ShowWindow();
    EXPECT_TRUE(tool.IsWindowVisible());
    EXPECT_TRUE(palette.IsWindowVisible());

    // Hides the palette for its own sake, not because of its owner. This difference must be
    // remembered, since showing main again brings back the windows that went with it.
    palette.HideWithOwnedWindows();
    main.HideWindow();
    main.ShowWindow();
    EXPECT_TRUE(tool.IsWindowVisible());
    EXPECT_FALSE(palette.IsWindowVisible());
}

TEST_F(WindowShow, AWindowIsCentredOnceAndNotWhereItsStateFileRestoredAPlace) {
    NWindow& window = Place("centred", {0, 0, 399, 299});
    window.EditState().moveToScreenCenter = true;
    window.ShowWindow();
    // Centred in the primary area: 1919 / 2 - 400 / 2 is 759 and 1039 / 2 - 300 / 2 is 369.
    EXPECT_EQ(PlaceOf(window), (NRect{759, 369, 1158, 668}));
    // Moves the window off the centre, so that a second centring at the next showing would be
    // noticed.
    window.SetWindowPosition({10, 20});
    window.HideWindow();
    window.ShowWindow();
    EXPECT_EQ(PlaceOf(window), (NRect{10, 20, 409, 319}));

    NWindow& stored = Place("stored", {0, 0, 399, 299});
    NXMLItem state("ControlState");
    state.SetAttributeInt("windowposx", 30);
    state.SetAttributeInt("windowposy", 40);
    // Written before the first showing, which is when the file is read.
    state.SaveToFile(stored.GetWindowStatePath(), false, "utf-8");
    stored.EditState().autoSaveState = true;
    stored.EditState().moveToScreenCenter = true;
    stored.ShowWindow();
    EXPECT_EQ(PlaceOf(stored), (NRect{30, 40, 429, 339}));
    EXPECT_TRUE(stored.GetState().stateLoaded);
    // The restored place clears the wish to be centred, or the window would lose 30, 40 at once.
    EXPECT_FALSE(stored.GetState().moveToScreenCenter);
}

// One close of a dialog and whether it may write the state file. With saveOnlyOnOk off, a
// cancelled close writes as well.
struct SaveCase {
    const char* what;
    bool saveOnlyOnOk;
    int32_t result;
    bool writes;
};

TEST_F(WindowShow, HidingWritesTheStateFileUnlessOnlyAcceptedClosesMayWriteIt) {
    const SaveCase cases[] = {
        {"cancelled, saving only on OK", true, kModalCancelled, false},
        {"answered No, saving only on OK", true, kModalNo, false},
        {"accepted, saving only on OK", true, kModalAccepted, true},
        {"cancelled", false, kModalCancelled, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        NWindow& dialog = Place("saved", {100, 100, 399, 299});
        const NString path = dialog.GetWindowStatePath();
        // Clears what an earlier pass or run left behind, so a file found after the close was
        // written by this close.
        std::remove(Utf8(path).c_str());
        dialog.EditState().autoSaveState = true;
        dialog.EditState().saveOnlyOnOk = c.saveOnlyOnOk;
        dialog.Show(nullptr);
        // The showing itself must not write; otherwise the check after the close would say
        // nothing.
        ASSERT_FALSE(NPathExists(path));
        dialog.CloseWindow(c.result);
        EXPECT_FALSE(dialog.IsWindowVisible());
        EXPECT_EQ(dialog.GetModalResult(), c.result);
        EXPECT_EQ(NPathExists(path), c.writes);
    }
}

// Hiding an owner hides the windows it owns, and hiding normally saves. The window here was not
// shown and so has not read its file, and saving would put its present place, 100, over the stored
// 30.
TEST_F(WindowShow, AWindowNeverShownWritesNoStateOverTheOneItHasNotRead) {
    NWindow& owner = Place("owner", {0, 0, 799, 599});
    NWindow& kept = Place("kept", {100, 100, 399, 299}, &owner);
    NXMLItem state("ControlState");
    state.SetAttributeInt("windowposx", 30);
    const NString path = kept.GetWindowStatePath();
    state.SaveToFile(path, false, "utf-8");
    kept.EditState().autoSaveState = true;
    owner.ShowWindow();
    owner.HideWindow();
    NXMLItem read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(Utf8(read.GetAttributeOr("windowposx", "")), "30");
}

TEST_F(WindowShow, AShownWindowThatTheHostDeletesWritesItsStateOnTheWayOut) {
    NWindow& editor = Place("editor", {100, 100, 399, 299});
    // Taken now because the window cannot be asked after its deletion.
    const NString path = editor.GetWindowStatePath();
    std::remove(Utf8(path).c_str());
    editor.EditState().autoSaveState = true;
    editor.ShowWindow();
    // Differs from the place it was made with, so the file must hold the place at the end and not
    // the one at the start.
    editor.SetWindowPosition({40, 50});
    DeleteWindow(editor);
    NXMLItem read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(Utf8(read.GetAttributeOr("windowposx", "")), "40");
    EXPECT_EQ(Utf8(read.GetAttributeOr("windowposy", "")), "50");
}

TEST_F(WindowShow, CollapsingAShownWindowResizesItsSystemWindowToTheCaption) {
    NWindow& window = Place("collapsing", {100, 100, 399, 299});
    window.EditState().collapsable = true;
    window.ShowWindow();
    window.OnCollapseButton();
    EXPECT_TRUE(window.GetState().collapsed);
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{100, 100, 399, 100 + NTestStyle::kCaptionHeight - 1}));
    // The collapsed window still reports its full height of 200. Only the system window shrinks,
    // and expanding takes the height back from here.
    EXPECT_EQ(window.GetHeight(), 200);
    window.OnCollapseButton();
    EXPECT_EQ(Desktop().GetWindowRect(window), (NRect{100, 100, 399, 299}));

    // Collapsed before its first showing (by its description or state file), it shows only its caption.
    NWindow& early = Place("early", {100, 100, 399, 299});
    early.EditState().collapsable = true;
    early.SetCollapsed(true);
    early.ShowWindow();
    EXPECT_EQ(Desktop().GetWindowRect(early), (NRect{100, 100, 399, 100 + NTestStyle::kCaptionHeight - 1}));
}

TEST_F(WindowShow, ACollapseRingCollapsesAndExpandsTogether) {
    NWindow& window = Place("ring", {100, 100, 399, 299});
    NControl& a = window.AddChild<NControl>("a");
    NControl& b = window.AddChild<NControl>("b");
    NControl& c = window.AddChild<NControl>("c");
    // Each control names the next one and the last leads back to the first. A change starts at the
    // member it is made on and goes round, so it has to stop when it comes back there.
    a.SetCollapseRingNext(&b);
    b.SetCollapseRingNext(&c);
    c.SetCollapseRingNext(&a);
    window.ShowWindow();
    b.SetCollapsed(true);
    EXPECT_TRUE(a.GetState().collapsed && b.GetState().collapsed && c.GetState().collapsed);
    c.SetCollapsed(false);
    EXPECT_FALSE(a.GetState().collapsed || b.GetState().collapsed || c.GetState().collapsed);
    // A deleted member leaves the ring closed over the gap; the last one left is alone.
    delete &b;
    // Without b, a must lead straight to c. Had it kept the pointer to the deleted control, this
    // call would follow it.
    a.SetCollapsed(true);
    EXPECT_TRUE(c.GetState().collapsed);
    delete &c;
    // A ring of one: the change applies to a itself and finds no other member to visit.
    a.SetCollapsed(false);
    EXPECT_FALSE(a.GetState().collapsed);
}

TEST_F(WindowShow, AShownWindowGivesTheFocusToItsFirstControlThatTakesIt) {
    NWindow& window = Place("focused", {100, 100, 399, 299});
    NControl& label = window.AddChild<NControl>("label");
    NControl& field = window.AddChild<NControl>("field");
    for (NControl* child : {&label, &field})
        child->StoreSize(20, 10);
    // The first child cannot take the focus, so the choice has to go past it to field.
    label.EditState().focusable = false;
    window.ShowWindow();
    EXPECT_EQ(window.GetTopLevel()->focusedControl, &field);

    // Hiding the focused control moves the focus on; its attached label goes with it.
    NControl& other = window.AddChild<NControl>("other");
    other.StoreSize(20, 10);
    // The third control came after the showing, so the ring is built again to give the focus
    // somewhere to go.
    window.BuildTabRing();
    field.SetAttachedControl(&label);
    // One call with two effects: the label follows field out of sight, and since field had the
    // focus, that goes to other.
    field.SetVisible(false);
    EXPECT_FALSE(label.GetState().visible);
    EXPECT_EQ(window.GetTopLevel()->focusedControl, &other);
}

/// A child that counts its own minimal-size computations.
class CountingControl : public NControl {
public:
    using NControl::NControl;
    // Counts and then lets the base class compute, so the sizes come out as for a plain control.
    void ComputeOwnMinimalSize() override {
        ++computed;
        NControl::ComputeOwnMinimalSize();
    }
    int computed = 0;
};

TEST_F(WindowShow, OnlyWindowsThatAskForItRecomputeAdaptiveSizesAndOnlyAtTheFirstShowing) {
    NWindow& plain = Place("plain", {100, 100, 399, 299});
    auto& plainChild = plain.AddChild<CountingControl>("child");
    plain.ShowWindow();
    EXPECT_EQ(plainChild.computed, 0);

    NWindow& box = Place("box", {100, 100, 399, 299});
    auto& boxChild = box.AddChild<CountingControl>("child");
    // A cleared flag is how a window asks for the computation. The first showing does it once, and
    // hiding, showing again and repainting leave the count at 1.
    box.EditState().adaptiveSizesComputed = false;
    box.ShowWindow();
    EXPECT_EQ(boxChild.computed, 1);
    box.HideWindow();
    box.ShowWindow();
    box.RepaintWindow();
    EXPECT_EQ(boxChild.computed, 1);
}

// Gives a fixed answer, No until the test changes it, and keeps the owner and the text of the last
// question.
class AnsweringQuestionBox : public NQuestionBox {
public:
    bool AskQuestion(NContentRef message, NControl* owner, int32_t, const NString&) override {
        ++asked;
        lastOwner = owner;
        lastText = Utf8(message->GetText());
        return answer;
    }
    bool answer = false;
    int asked = 0;
    NControl* lastOwner = nullptr;
    std::string lastText;
};

TEST_F(WindowShow, TheCloseButtonAsksFirstWhenTheWindowWantsConfirmation) {
    NWindow& window = Place("confirmed", {100, 100, 399, 299});
    window.ShowWindow();
    window.EditState().confirmClose = true;
    window.OnCloseButton();
    EXPECT_TRUE(window.IsWindowVisible()) << "without a question box the answer is No";

    AnsweringQuestionBox box;
    Manager().SetQuestionBox(&box);
    window.OnCloseButton();
    // Asked exactly once, and with the window as owner. The answer is still No, so the window
    // stays.
    EXPECT_EQ(box.asked, 1);
    EXPECT_EQ(box.lastOwner, &window);
    EXPECT_EQ(box.lastText, "Are you sure you want to close the application?");
    EXPECT_TRUE(window.IsWindowVisible());
    box.answer = true;
    window.OnCloseButton();
    EXPECT_FALSE(window.IsWindowVisible());
    // The box is a local of this test and the manager outlives it, so the manager must let go of
    // it here.
    Manager().SetQuestionBox(nullptr);
}

class RecordingHelpViewer : public NHelpViewer {
public:
    // Keeps one entry a call, so a request passed on by several parents would show as extra
    // entries.
    void ShowHelp(int32_t topic, NControl& control) override { requests.push_back({topic, &control}); }
    std::vector<std::pair<int32_t, NControl*>> requests;
};

TEST_F(WindowShow, HelpIsAskedOnceOfTheWindowManagerThroughTheWindow) {
    NWindow& window = Place("helped", {100, 100, 399, 299});
    // Three levels down, so the request has to climb through two parents and the window to reach
    // the manager.
    NControl& deep = window.AddChild<NControl>("panel").AddChild<NControl>("box").AddChild<NControl>("deep");
    RecordingHelpViewer viewer;
    Manager().SetHelpViewer(&viewer);
    deep.ShowHelp(3, &deep);
    window.ShowHelp(0, nullptr);
    // Done before the assertion below, which may leave the test early while the viewer is about to
    // go out of scope.
    Manager().SetHelpViewer(nullptr);
    ASSERT_EQ(viewer.requests.size(), 2U);
    EXPECT_EQ(viewer.requests[0], (std::pair<int32_t, NControl*>{3, &deep}));
    // Asked without a control, the window puts itself in as the one that needs help.
    EXPECT_EQ(viewer.requests[1], (std::pair<int32_t, NControl*>{0, &window}));

    NXMLItem item("help");
    deep.GetHelpText(item);
    // Without a help text there is no attribute at all, not an empty one.
    EXPECT_EQ(item.FindAttribute("info"), nullptr);
    deep.SetHelpText("<b>Deep</b> help");
    deep.GetHelpText(item);
    // The markup comes through as it was given.
    EXPECT_EQ(Utf8(item.GetAttributeOr("info", "")), "<b>Deep</b> help");
    EXPECT_FALSE(deep.HasItemHints());
}

/// A control filling its window that counts the left presses reaching it.
class PressTarget : public NControl {
public:
    // Becomes a child of the window and then the one entry of its layout, which stretches it over
    // the window's area.
    explicit PressTarget(NControl& window) : NControl(&window, "target") {
        window.MakeLayout<NLayoutVertical>().AddControl(*this);
    }
    // Mouse presses arrive here as well. The press is counted first and still goes on to the base
    // class, so activation and focus work as they do for other controls.
    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        if (event.type == NSystemEventType::LeftButtonDown)
            ++presses;
        return NControl::ProcessKeyboardEvent(event);
    }
    int presses = 0;
};

TEST_F(WindowShow, AToolWindowBlocksNothingOfItsOwnerAndStaysAboveIt) {
    NWindow& main = MakeWindow({800, 600}, {0, 0}, "main");
    NWindow& tool = MakeWindow({300, 200}, {100, 100}, "tool");
    auto& mainPresses = *new PressTarget(main);
    auto& toolPresses = *new PressTarget(tool);
    Show(main);
    tool.ShowAsToolWindow(&main);
    Pump();
    EXPECT_EQ(tool.GetOwner(), &main);
    EXPECT_EQ(Desktop().GetOwnerWindow(tool), &main);
    // Having an owner alone does not make a dialog. The flag stays off, and so the owner is not
    // blocked.
    EXPECT_FALSE(tool.GetState().dialog);
    EXPECT_EQ(main.FindBlockingWindow(), nullptr);
    EXPECT_TRUE(main.IsInputAllowed());
    EXPECT_EQ(Desktop().GetForegroundControl(), &tool);

    // The owner takes clicks and the focus while the tool window is open, and the tool window stays on top.
    ClickAt(main, 600, 500);
    Pump();
    EXPECT_EQ(mainPresses.presses, 1);
    EXPECT_EQ(Desktop().GetForegroundControl(), &main);
    // Main is now in the foreground, and yet the point belongs to the tool window that lies over
    // it. Main's count therefore stays at 1.
    ClickAt(main, 200, 200);
    Pump();
    EXPECT_EQ(toolPresses.presses, 1) << "the point lies in both windows: the tool window is above";
    EXPECT_EQ(mainPresses.presses, 1);

    // A modal dialog of the tool window blocks the tool window and its owner.
    NWindow& dialog = Place("dialog", {500, 400, 699, 499});
    Desktop().Post([&] {
        // The block goes up the owners: the dialog stops the tool window, and through it main,
        // although the tool window alone blocks nothing.
        EXPECT_FALSE(main.IsInputAllowed());
        EXPECT_FALSE(tool.IsInputAllowed());
        dialog.CloseWindow(kModalAccepted);
    });
    EXPECT_EQ(dialog.ShowModal(&tool), kModalAccepted);
    EXPECT_TRUE(main.IsInputAllowed());
}

TEST_F(WindowShow, AToolWindowHidesReappearsAndGoesWithItsOwner) {
    NWindow& main = Place("main", {0, 0, 799, 599});
    // Held by the test and not by the fixture, so that the test can delete it at the end and look
    // at the owner's list.
    auto owned = std::make_unique<NWindow>(nullptr, "tool", "Tool", false);
    NWindow& tool = *owned;
    Show(main);
    tool.ShowAsToolWindow(&main);
    Pump();
    ASSERT_TRUE(tool.IsWindowVisible());

    main.HideWindow();
    EXPECT_FALSE(tool.IsWindowVisible());
    main.ShowWindow();
    EXPECT_TRUE(tool.IsWindowVisible());

    bool toolClosed = false;
    struct CloseRecorder : NEventTarget {
        bool* closed;
        void OnClose(NOnNotifyParams&) { *closed = true; }
    } recorder;
    recorder.closed = &toolClosed;
    tool.closeEvent.AddHandler(&recorder, &CloseRecorder::OnClose);
    main.RequestClose();
    EXPECT_FALSE(main.IsWindowVisible());
    EXPECT_FALSE(tool.IsWindowVisible());
    // Closing the owner closes the tool window properly, with its close event, where hiding the
    // owner above merely hid it.
    EXPECT_TRUE(toolClosed);

    // Closing the tool window alone leaves its owner as it was.
    main.ShowWindow();
    // A tool window that was closed does not come back with its owner and has to be shown again
    // itself.
    tool.ShowAsToolWindow(&main);
    tool.CloseWindow(kModalAccepted);
    EXPECT_FALSE(tool.IsWindowVisible());
    EXPECT_TRUE(main.IsWindowVisible());
    owned.reset();
    // Closing left the tool window in the owner's list; deleting it takes it out.
    EXPECT_EQ(main.GetTopLevel()->ownedWindows.GetCount(), 0);
}

} // namespace
