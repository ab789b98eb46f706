/*
 * Checks the window manager's bookkeeping (default style, click block, top-level list, installed
 * services) and the free functions that go through it to the window system. Clock, keys and
 * buttons are scripted on the fixture's desktop, so time moves only when a test advances it. Boxes
 * and viewers installed here are locals of their test, which therefore sets them back to null
 * before it returns.
 */
#include "support/NGuiFixture.h"

#include "gui/system/NWindowServices.h"

#include <gtest/gtest.h>

namespace {

class WindowManagerTest : public NGuiFixture {};

TEST_F(WindowManagerTest, SecondCreationKeepsTheFirstManager) {
    // The fixture has already made a manager, so this call returns that one and leaves its style
    // and module in place.
    EXPECT_EQ(NCreateWindowManager(&Module()), &Manager());
    EXPECT_EQ(NGetWindowManager(), &Manager());
    EXPECT_EQ(Manager().GetDefaultStyle(), &Style());
    EXPECT_EQ(Manager().GetModule(), &Module());
}

TEST_F(WindowManagerTest, ClickBlockLastsItsTimeAndThenClears) {
    EXPECT_TRUE(Manager().IsClickAllowed());
    Manager().BlockClicks(100);
    // The end of the block is exclusive: with 100 set, clicks are still refused at 99 and allowed
    // at exactly 100.
    Desktop().AdvanceClock(99);
    EXPECT_FALSE(Manager().IsClickAllowed());
    Desktop().AdvanceClock(1);
    EXPECT_TRUE(Manager().IsClickAllowed());
    // Asked again because the first answer after the time has passed must not change the state
    // back.
    EXPECT_TRUE(Manager().IsClickAllowed());
}

TEST_F(WindowManagerTest, TopLevelListFollowsTheWindowsAndTellsLiveOnes) {
    NWindow& first = MakeWindow({20, 20}, {0, 0}, "first");
    NWindow& second = MakeWindow({20, 20}, {50, 0}, "second");
    auto& child = first.AddChild<NControl>("child");
    EXPECT_TRUE(Manager().IsTopLevelControl(&first));
    EXPECT_FALSE(Manager().IsTopLevelControl(&child));
    EXPECT_FALSE(Manager().IsTopLevelControl(nullptr));
    EXPECT_EQ(Desktop().FindLiveWindow(&second), &second);
    // A child is a live control but no window, so the lookup finds only top-level entries.
    EXPECT_EQ(Desktop().FindLiveWindow(&child), nullptr);
    EXPECT_EQ(Manager().GetFirstWindowHandle(), Desktop().GetWindowHandle(first));
    // Kept only as an address to compare. After the deletion the lookups must answer from their
    // lists without following the pointer.
    NControl* gone = &first;
    DeleteWindow(first);
    EXPECT_FALSE(Manager().IsTopLevelControl(gone));
    EXPECT_EQ(Desktop().FindLiveWindow(gone), nullptr);
    EXPECT_EQ(Manager().GetTopLevelControls().GetCount(), 1);
    // The next window in order of creation moves up when the first one goes.
    EXPECT_EQ(Manager().GetFirstWindowHandle(), Desktop().GetWindowHandle(second));
}

TEST_F(WindowManagerTest, ServicesAnswerOnlyOnceInstalled) {
    struct Box : NQuestionBox {
        bool AskQuestion(NContentRef, NControl*, int32_t, const NString&) override {
            ++asked;
            return true;
        }
        int32_t asked = 0;
    } box;
    struct Viewer : NHelpViewer {
        void ShowHelp(int32_t topic, NControl&) override { shown = topic; }
        // Starts at a value other than the topic asked for below, so a call that never arrives is
        // noticed.
        int32_t shown = -1;
    } viewer;
    NWindow& window = MakeWindow();
    // With no box installed the answer is false, and a help request without a viewer does nothing.
    EXPECT_FALSE(Manager().AskQuestion({}, &window, 0, "Close?"));
    Manager().ShowHelp(7, window);
    Manager().SetQuestionBox(&box);
    Manager().SetHelpViewer(&viewer);
    EXPECT_TRUE(Manager().AskQuestion({}, &window, 0, "Close?"));
    Manager().ShowHelp(7, window);
    // One, not two: the question asked before the box was installed is not delivered later.
    EXPECT_EQ(box.asked, 1);
    EXPECT_EQ(viewer.shown, 7);
    Manager().SetQuestionBox(nullptr);
    Manager().SetHelpViewer(nullptr);
}

TEST_F(WindowManagerTest, FreeFunctionsReachTheManagersWindowSystem) {
    Desktop().SetHeldKeys(kModShift);
    Desktop().PressButton(kModRightButton);
    // Held keys and pressed buttons come back combined in one mask.
    EXPECT_EQ(NGetMouseKeyState(), kModShift | kModRightButton);
    Desktop().ReleaseButton(kModRightButton);
    NShowWarningMessage("Disk full.");
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(Desktop().GetWarnings().size(), 1U);
    EXPECT_TRUE(Desktop().GetWarnings()[0] == NString("Disk full."));
    // Without an error box an error is a warning; with one it goes there, with its owner.
    NShowErrorMessage("Not a colour.", nullptr);
    ASSERT_EQ(Desktop().GetWarnings().size(), 2U);
    EXPECT_TRUE(Desktop().GetWarnings()[1] == NString("Not a colour."));
    struct ErrorBox final : NErrorBox {
        void ShowErrorMessage(const NString& message, NControl* owner) override {
            shown = message;
            shownOwner = owner;
        }
        NString shown;
        NControl* shownOwner = nullptr;
    } box;
    NWindow& window = MakeWindow();
    Manager().SetErrorBox(&box);
    NShowErrorMessage("Cannot paste.", &window);
    Manager().SetErrorBox(nullptr);
    EXPECT_TRUE(box.shown == NString("Cannot paste."));
    EXPECT_EQ(box.shownOwner, &window);
    // Still two: an installed error box takes the message instead of the warning list, not in
    // addition to it.
    EXPECT_EQ(Desktop().GetWarnings().size(), 2U);
    Manager().RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
    EXPECT_EQ(Manager().GetForcedCursor(), static_cast<int32_t>(NStdCursor::Wait));
    // -1 stands for no forced cursor and lifts the one set above.
    Manager().RestoreMouseState(-1);
    EXPECT_EQ(Manager().GetForcedCursor(), -1);
}

TEST_F(WindowManagerTest, TextExtentIsTheWidestLineAndTheTotalHeight) {
    NFont& font = *Style().GetStdFont(NStdFont::Normal, nullptr, 0);
    // The width comes from "abc", the longer line, as 3 characters; the height counts both lines.
    EXPECT_EQ(NGetTextExtent(font, "abc\nde"),
              (NSize{3 * NTestStyle::kCharWidth, 2 * NTestStyle::kLineHeight}));
    // Never wrapped, however long.
    const NSize line = NGetTextExtent(font, "a long line that no window would hold without wrapping it");
    EXPECT_EQ(line.height, NTestStyle::kLineHeight);
}

} // namespace
