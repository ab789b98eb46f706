/*
 * Drives a menu bar on a simulated desktop and checks title geometry, opening and closing of
 * drop-downs, travel by keys, choice reports and the lifetime of linked menus. Most tests build
 * the bar with MakeBar, act through PressTitle, PointAtTitle or Key, and then read the active
 * item, the menu mode and which menus are visible. Each of these input helpers ends in Pump, so
 * the expectations after it see the settled result. Active item and menu mode are separate states:
 * a title may stay active while no menu is down.
 */
#include "MenusTestSupport.h"

#include "gui/richtext/NSTML.h"
#include "gui/widgets/NMenuBar.h"

#include <gtest/gtest.h>

class MenuBarTest : public MenuFixture {
protected:
    /// A window with a bar of "File" (3 items), "Edit" (2 items) and the plain "Go".
    NMenuBar& MakeBar() {
        // The tests address titles by the order of the AddMenu calls: 0 is File, 1 is Edit and 2
        // is Go, whose null menu makes it a plain title. Another title must go to the end or the
        // indices below shift.
        NWindow& window = MakeColumn({400, 120});
        NMenuBar& bar = Add<NMenuBar>(window, "bar");
        bar.AddMenu(NMakeTextContent(NString("File")), MakeMenu(3, "file"));
        bar.AddMenu(NMakeTextContent(NString("Edit")), MakeMenu(2, "edit"));
        bar.AddMenu(NMakeTextContent(NString("Go")), nullptr);
        ShowSized(window);
        return bar;
    }

    void PressTitle(NMenuBar& bar, int32_t index) {
        // Presses right after a window was hidden are dropped.
        Desktop().AdvanceClock(200);
        const NRect title = bar.GetItemRectangle(index);
        // The middle of the title is used because neighbours overlap, so a point near an edge
        // could belong to either of them.
        ClickAt(bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
        Pump();
    }

    void PointAtTitle(NMenuBar& bar, int32_t index) {
        const NRect title = bar.GetItemRectangle(index);
        MoveTo(bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
        Pump();
    }

    void Key(uint32_t key) {
        Desktop().KeyDown(key);
        Pump();
    }
};

TEST_F(MenuBarTest, TitlesOverlapAndTheActiveOneLiesOnTop) {
    NMenuBar& bar = MakeBar();
    // The expected geometry is built from the style's own metrics, so it follows a change of the
    // style.
    const int32_t left = NTestStyle::StdMetric(NStdMetric::MenuBarLeftSize);
    const int32_t right = NTestStyle::StdMetric(NStdMetric::MenuBarRightSize);
    const int32_t overlap = NTestStyle::StdMetric(NStdMetric::MenuBarOverlapSize);
    const NRect first = bar.GetItemRectangle(0);
    const NRect second = bar.GetItemRectangle(1);
    EXPECT_EQ(first.left, 0);
    // Rectangles include their right column, hence the + 1. For example, content 30 wide with 8 on
    // either side gives a title of 46, from 0 to 45; with an overlap of 4 the next one starts at
    // 42.
    EXPECT_EQ(first.right - first.left + 1, bar.GetItem(0)->width + left + right);
    EXPECT_EQ(second.left, first.right + 1 - overlap);
    EXPECT_EQ(bar.GetItemContentRectangle(1).left, second.left + left);
    int32_t width = 0;
    int32_t height = 0;
    bar.GetMinimalContentSize(width, height);
    // The first title starts at 0, so the last right edge + 1 is the whole width with the overlaps
    // already taken off.
    EXPECT_EQ(width, bar.GetItemRectangle(2).right + 1);

    // The column both titles share shows the highlight of whichever is active.
    NControl& window = *bar.GetWindow();
    // The left column of the second title still lies inside the first one, so this single pixel
    // tells which of the two was painted on top.
    const int32_t x = bar.GetWindowX() + second.left;
    const int32_t y = bar.GetWindowY() + bar.GetHeight() / 2;
    const NColor highlight = NTestStyle::StdColor(NStdColor::Highlight);
    for (int32_t active : {0, 1}) {
        bar.SetActiveItem(active);
        Pump();
        EXPECT_EQ(PixelAt(window, x, y), highlight) << active;
    }
}

TEST_F(MenuBarTest, PressDropsTheMenuUnderItsTitleAndSlidingMovesIt) {
    NMenuBar& bar = MakeBar();
    PressTitle(bar, 0);
    NMenu& file = *bar.GetItemMenu(0);
    NMenu& edit = *bar.GetItemMenu(1);
    ASSERT_TRUE(file.IsWindowVisible());
    EXPECT_TRUE(bar.IsMenuMode());
    // Rows of the bar run from 0 to its height - 1, so y equal to the height is the first row
    // below it.
    const NPoint under = ScreenPoint(bar, bar.GetItemRectangle(0).left, bar.GetHeight());
    const NRect place = Desktop().GetWindowRect(file);
    EXPECT_EQ(place.left, under.x);
    EXPECT_EQ(place.top, under.y);

    // No press is needed here: while the bar is in menu mode, pointing alone changes the
    // drop-down.
    PointAtTitle(bar, 1);
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_FALSE(file.IsWindowVisible());
    EXPECT_TRUE(edit.IsWindowVisible());

    // A press on the title that is down takes it up; the title stays active.
    PressTitle(bar, 1);
    EXPECT_FALSE(edit.IsWindowVisible());
    EXPECT_FALSE(bar.IsMenuMode());
    EXPECT_EQ(bar.GetActiveItem(), 1);
}

TEST_F(MenuBarTest, LeftAndRightInsideADropDownMoveToTheNeighbours) {
    NMenuBar& bar = MakeBar();
    PressTitle(bar, 0);
    NMenu& file = *bar.GetItemMenu(0);
    NMenu& edit = *bar.GetItemMenu(1);
    // The drop-down holds the keyboard, not the bar's window, so Left and Right reach the menu
    // first and must be handed on to the bar.
    ASSERT_EQ(Desktop().GetForegroundControl(), &file);
    Key(kKeyRight);
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_TRUE(edit.IsWindowVisible());
    EXPECT_FALSE(file.IsWindowVisible());
    Key(kKeyLeft);
    EXPECT_EQ(bar.GetActiveItem(), 0);
    EXPECT_TRUE(file.IsWindowVisible());
    Key(kKeyLeft);
    EXPECT_EQ(bar.GetActiveItem(), 0) << "Left stops at the first title";
    EXPECT_TRUE(file.IsWindowVisible());
    // A plain title has no drop-down: the keyboard goes back to the bar, which carries on from there.
    Key(kKeyRight);
    Key(kKeyRight);
    // The first Right went from 0 to 1 and opened Edit, the second went from 1 to the plain title
    // 2.
    EXPECT_EQ(bar.GetActiveItem(), 2);
    EXPECT_FALSE(edit.IsWindowVisible());
    EXPECT_EQ(Desktop().GetForegroundControl(), bar.GetWindow());
    // Stopping on a plain title does not end the travel: Left from there drops Edit again without
    // a new press.
    Key(kKeyLeft);
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_TRUE(edit.IsWindowVisible());
}

TEST_F(MenuBarTest, AMoveReportedForTheRestingPointerLeavesTheTitleThatKeysChose) {
    // The system reports a move when a drop-down appears or goes under a pointer that rests on a title.
    NMenuBar& bar = MakeBar();
    PressTitle(bar, 0);
    NMenu& edit = *bar.GetItemMenu(1);
    Key(kKeyRight);
    ASSERT_EQ(bar.GetActiveItem(), 1);
    // PressTitle left the pointer in the middle of File while the key chose Edit. Moving to the
    // same coordinates must therefore not count as pointing at File.
    const NPoint resting = Desktop().GetCursorPos();
    Desktop().MovePointer(resting.x, resting.y);
    Pump();
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_TRUE(edit.IsWindowVisible());
    // A real move still slides back.
    Desktop().MovePointer(resting.x + 1, resting.y);
    Pump();
    EXPECT_EQ(bar.GetActiveItem(), 0);
}

TEST_F(MenuBarTest, EscapeTakesTheMenuUpAndKeepsItsTitleHighlighted) {
    NMenuBar& bar = MakeBar();
    NRecordCounter<NMenuBar::Params> reports(bar.OnMenu);
    PressTitle(bar, 0);
    Key(kKeyEscape);
    EXPECT_FALSE(bar.GetItemMenu(0)->IsWindowVisible());
    EXPECT_EQ(bar.GetActiveItem(), 0);
    EXPECT_FALSE(bar.IsMenuMode());
    // Escape chooses nothing, so the bar must not report, although its title stays active.
    EXPECT_EQ(reports.GetCount(), 0);
}

TEST_F(MenuBarTest, AChoiceOrAPlainTitleReportsOnceAndLeavesTheBarIdle) {
    NMenuBar& bar = MakeBar();
    NRecordCounter<NMenuBar::Params> reports(bar.OnMenu);
    PressTitle(bar, 0);
    NMenu& file = *bar.GetItemMenu(0);
    const NRect row = file.GetItemRectangle(1);
    ClickAt(file, row.left + 4, row.top + 2);
    Pump();
    ASSERT_EQ(reports.GetCount(), 1);
    EXPECT_EQ(reports.GetLast().sender, &bar);
    EXPECT_EQ(reports.GetLast().menu, &file);
    EXPECT_EQ(reports.GetLast().menuItem, file.GetItem(1));
    EXPECT_EQ(reports.GetLast().barItem, bar.GetItem(0));
    EXPECT_FALSE(file.IsWindowVisible());
    // A choice clears the active title, unlike Escape, which leaves it highlighted.
    EXPECT_EQ(bar.GetActiveItem(), -1);
    EXPECT_FALSE(bar.IsMenuMode());

    NRecordCounter<NOnNotifyParams> clicks(bar.GetItem(2)->OnClick);
    Desktop().AdvanceClock(200);
    PressTitle(bar, 2);
    ASSERT_EQ(reports.GetCount(), 2);
    // For a plain title there is no menu and no row to name; barItem alone tells which title was
    // pressed. The item's own OnClick fires as well as the bar's OnMenu.
    EXPECT_EQ(reports.GetLast().menu, nullptr);
    EXPECT_EQ(reports.GetLast().menuItem, nullptr);
    EXPECT_EQ(reports.GetLast().barItem, bar.GetItem(2));
    EXPECT_EQ(clicks.GetCount(), 1);
    EXPECT_EQ(bar.GetActiveItem(), -1);
    EXPECT_FALSE(bar.IsMenuMode());
}

TEST_F(MenuBarTest, FocusLossKeepsADropDownOpen) {
    NMenuBar& bar = MakeBar();
    PressTitle(bar, 1);
    // A drop-down of a bar outlives the switch to another application, whereas a modal pop-up menu
    // is cancelled by it.
    Desktop().ActivateOtherApplication();
    Pump();
    EXPECT_TRUE(bar.GetItemMenu(1)->IsWindowVisible());
    EXPECT_TRUE(bar.IsMenuMode());
}

TEST_F(MenuBarTest, DestroyedLinksEndTheDropDownWithoutTouchingFreedMemory) {
    {
        SCOPED_TRACE("a lent menu destroyed first");
        NMenuBar& bar = MakeBar();
        auto lent = MakeMenu(2, "lent");
        bar.GetItem(2)->LendMenu(*lent);
        // The item only borrows the menu, so the menu's destruction has to clear the item's link,
        // or the next press would follow a dangling pointer.
        lent.reset();
        EXPECT_EQ(bar.GetItem(2)->GetMenu(), nullptr);
        PressTitle(bar, 2);
        EXPECT_EQ(bar.GetActiveItem(), -1) << "a title whose menu is gone is a plain one";
        DeleteWindow(*bar.GetWindow());
    }
    {
        SCOPED_TRACE("the bar destroyed while its lent menu is down");
        NMenuBar& bar = MakeBar();
        auto lent = MakeMenu(2, "lent");
        bar.GetItem(2)->LendMenu(*lent);
        Desktop().AdvanceClock(200);
        PressTitle(bar, 2);
        ASSERT_TRUE(lent->IsWindowVisible());
        // Here the borrower goes first: the menu survives, but must be hidden and lose its link to
        // the bar.
        DeleteWindow(*bar.GetWindow());
        Pump();
        EXPECT_FALSE(lent->IsWindowVisible());
        EXPECT_EQ(lent->GetMenuBar(), nullptr);
        // Keys and a close that would report to the bar reach nothing freed.
        NSystemEvent key;
        key.type = NSystemEventType::KeyDown;
        key.key = kKeyEnter;
        // The event is handed to the menu directly, so it arrives although the menu is hidden and
        // has no bar any more.
        EXPECT_TRUE(lent->ProcessKeyboardEvent(key));
        lent->CloseMenu(kModalAccepted);
        EXPECT_FALSE(lent->IsWindowVisible());
    }
}

TEST_F(MenuBarTest, MultiLineTitlesStretchToTheBarHeightAndAnEmptyBarIsNothing) {
    NWindow& window = MakeColumn({300, 100});
    NMenuBar& empty = Add<NMenuBar>(window, "empty");
    NMenuBar& bar = Add<NMenuBar>(window, "bar");
    auto document = std::make_unique<NSTML>();
    document->SetText("<p>One<p>Two");
    bar.AddMenu(NMakeContentFromSTML(std::move(document)), MakeMenu(1));
    ShowSized(window);
    // Starting at -1 proves that the call wrote the zeros itself.
    int32_t width = -1;
    int32_t height = -1;
    empty.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // The bar height is passed in, and the item takes all 60 instead of the height its two lines
    // need.
    bar.MeasureItems(60);
    EXPECT_EQ(bar.GetItem(0)->height, 60);
}
