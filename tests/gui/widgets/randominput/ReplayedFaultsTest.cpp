/*
 * Drives list boxes, menus and a menu bar through scripted steps on a simulated desktop and checks
 * the state they leave. Two cases delete an event's subject inside the first handler and expect
 * delivery to stop there; the others cover menus reopened or closed out of turn and a list's
 * scroll position after deletions. Small event targets attached to the widgets count the handler
 * calls. After a simulated click or a hover over an item, Pump runs before the outcome is checked.
 */
#include "support/NGuiFixture.h"

#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"

#include <gtest/gtest.h>

#include <memory>

// Short fixed scripts of what the random run met, so that each stays mended.

namespace {

/// Two handlers of a list's check event: the first deletes the item it receives, the second counts what
/// reaches it.
class CheckHandlers : public NEventTarget {
public:
    explicit CheckHandlers(NStringListBox& list) : list_(list) {
        // The order of these two calls matters: the deleting handler has to be added first, so
        // that the counting one is still due when the item goes.
        list.OnItemCheck.AddHandler(this, &CheckHandlers::DeleteItem);
        list.OnItemCheck.AddHandler(this, &CheckHandlers::Count);
    }
    int32_t firstCalls = 0;
    int32_t laterCalls = 0;

private:
    void DeleteItem(NOnItemParams<NStringListBoxItem*>& params) {
        ++firstCalls;
        // The item is destroyed while its own event is still being delivered, so nothing after
        // this call may use params.item.
        list_.DeleteItem(params.item);
    }
    void Count(NOnItemParams<NStringListBoxItem*>&) { ++laterCalls; }

    NStringListBox& list_;
};

/// Counts the reports of a menu bar.
class BarReports : public NEventTarget {
public:
    explicit BarReports(NMenuBar& bar) { bar.OnMenu.AddHandler(this, &BarReports::Count); }
    int32_t count = 0;

private:
    void Count(NMenuBar::Params&) { ++count; }
};

} // namespace

class ReplayedFaults : public NGuiFixture {};

TEST_F(ReplayedFaults, ListCheckEventSkipsLaterHandlersOnceAnEarlierOneDeletedTheItem) {
    NWindow& window = MakeWindow({200, 100});
    auto& list = window.AddChild<NStringListBox>("list");
    window.SetLinkedControl(&list);
    list.SetOption(NListBoxCore::kItemChecks, true);
    for (const char* text : {"a", "b", "c"})
        list.AddItem(std::make_unique<NStringListBoxItem>(NString(text)));
    Show(window);
    CheckHandlers handlers(list);
    list.SetItemCheck(1, 1, true);
    Pump();
    // Shows that the event did arrive; without this, a zero in laterCalls could just mean that no
    // handler ran.
    EXPECT_EQ(handlers.firstCalls, 1);
    EXPECT_EQ(handlers.laterCalls, 0) << "the second handler received a deleted item";
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST_F(ReplayedFaults, SubmenuOpenAtTheLastCloseStaysHiddenWhenItsMenuOpensAgain) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NMenu root(&owner, "root");
    for (int32_t i = 0; i < 3; ++i)
        root.AddItem(NString("Item"), std::nullopt, i);
    auto owned = std::make_unique<NMenu>(&owner, "submenu");
    // Taken before the move below hands the menu to item 1, as the unique_ptr is empty afterwards
    // and the test still has to query the sub-menu.
    NMenu& submenu = *owned;
    submenu.AddItem(NString("Inner"), std::nullopt, 10);
    root.GetItem(1)->SetSubmenu(std::move(owned));

    root.Show(&owner);
    Pump();
    // Read only once the menu is shown and pumped; its centre is where the pointer hovers to open
    // the sub-menu of item 1.
    const NRect row = root.GetItemRectangle(1);
    MoveTo(root, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
    Pump();
    // The sub-menu must really have been open when the root closes, or the final checks would pass
    // without testing anything.
    ASSERT_TRUE(submenu.IsWindowVisible());
    root.Cancel();
    Pump();
    ASSERT_FALSE(submenu.IsWindowVisible());

    // Opening again away from the item: nothing has opened the sub-menu.
    Desktop().MovePointer(600, 600);
    root.Show(&owner);
    Pump();
    // The root's own record of an open sub-menu and the sub-menu's window are checked separately,
    // since one could be right while the other is wrong.
    EXPECT_EQ(root.GetOpenSubmenu(), nullptr);
    EXPECT_FALSE(submenu.IsWindowVisible()) << "a sub-menu outside the chain came back with its menu";
    root.Cancel();
}

TEST_F(ReplayedFaults, ListWithoutRoomForARowKeepsItsFirstVisibleItemInsideTheList) {
    // A list that its owner hides (the chooser's single list beside its tree) has no room for one row.
    NWindow& window = MakeWindow({200, 100});
    auto& list = window.AddChild<NStringListBox>("list");
    list.SetItemHeight(12);
    for (const char* text : {"a", "b", "c", "d"})
        list.AddItem(std::make_unique<NStringListBoxItem>(NString(text)));
    list.SetVisible(false);
    Show(window);
    // Confirms the condition under test: with no fully visible row, the scroll position has to be
    // kept in range without a page size to go by.
    ASSERT_EQ(list.GetFullyVisibleCount(), 0);
    // Scrolls to the last of four items. Deleting items 3 and 2 then leaves only indexes 0 and 1,
    // so a first visible index still at 3 or 2 would point past the end.
    list.SetFirstVisible(3);
    list.DeleteItemAt(3);
    list.DeleteItemAt(2);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_LT(list.GetFirstVisible(), 2);
}

TEST_F(ReplayedFaults, ClosingADropDownThatIsUpAlreadyLeavesTheBarAndItsOpenDropDownAlone) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& window = MakeColumn({400, 120});
    NMenuBar& bar = Add<NMenuBar>(window, "bar");
    for (const char* title : {"File", "Edit"}) {
        auto menu = std::make_unique<NMenu>(&owner, NString(title));
        menu->AddItem(NString("Item"), std::nullopt, 1);
        bar.AddMenu(NMakeTextContent(NString(title)), std::move(menu));
    }
    ShowSized(window);
    // Attached before any title is pressed, so the count expected to be zero covers opening and
    // switching as well as the later close.
    BarReports reports(bar);
    NMenu& file = *bar.GetItemMenu(0);
    NMenu& edit = *bar.GetItemMenu(1);
    // Presses a title at its horizontal centre and half the bar's height, moving the clock on by
    // 200 before each click. The rectangle is read anew on every call.
    const auto pressTitle = [&](int32_t index) {
        Desktop().AdvanceClock(200);
        const NRect title = bar.GetItemRectangle(index);
        ClickAt(bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
        Pump();
    };
    pressTitle(0);
    ASSERT_TRUE(file.IsWindowVisible());
    pressTitle(1);
    ASSERT_TRUE(edit.IsWindowVisible());
    ASSERT_FALSE(file.IsWindowVisible());

    // Code closes the drop-down that the bar took up before: nothing to report, nothing else to close.
    file.CloseMenu(kModalAccepted);
    Pump();
    EXPECT_EQ(reports.count, 0);
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_TRUE(edit.IsWindowVisible());
    // Repeats the close through Cancel, on a menu that is already hidden, and expects the bar to
    // stay on item 1 with its drop-down open.
    file.Cancel();
    Pump();
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_TRUE(edit.IsWindowVisible());
    EXPECT_TRUE(bar.IsMenuMode());
    edit.Cancel();
}

namespace {

/// Two handlers of a bar's report: the first lends the title another menu, which deletes the one used; the
/// second counts what reaches it.
class ReplacingReports : public NEventTarget {
public:
    ReplacingReports(NMenuBar& bar, NMenu& other) : bar_(bar), other_(other) {
        // Replace has to be added before Count, so that the menu is already gone when Count's turn
        // would come.
        bar.OnMenu.AddHandler(this, &ReplacingReports::Replace);
        bar.OnMenu.AddHandler(this, &ReplacingReports::Count);
    }
    int32_t laterCalls = 0;

private:
    void Replace(NMenuBar::Params&) { bar_.GetItem(0)->LendMenu(other_); }
    void Count(NMenuBar::Params&) { ++laterCalls; }

    NMenuBar& bar_;
    NMenu& other_;
};

} // namespace

TEST_F(ReplayedFaults, BarReportSkipsLaterHandlersOnceAnEarlierOneDeletedTheMenuUsed) {
    NWindow& owner = MakeWindow({300, 200}, {0, 0}, "owner");
    Show(owner);
    NWindow& window = MakeColumn({400, 120});
    NMenuBar& bar = Add<NMenuBar>(window, "bar");
    auto menu = std::make_unique<NMenu>(&owner, "file");
    menu->AddItem(NString("Item"), std::nullopt, 1);
    // Valid only until Replace runs: the test uses it to find and click the row, and not after
    // that click.
    NMenu& file = *menu;
    bar.AddMenu(NMakeTextContent(NString("File")), std::move(menu));
    ShowSized(window);
    // A local that the bar merely borrows, unlike the first menu, whose ownership moves into the
    // bar.
    NMenu other(&owner, "other");
    ReplacingReports reports(bar, other);

    Desktop().AdvanceClock(200);
    const NRect title = bar.GetItemRectangle(0);
    ClickAt(bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
    Pump();
    ASSERT_TRUE(file.IsWindowVisible());
    const NRect row = file.GetItemRectangle(0);
    // Lands just inside the top left corner of the only item, 4 across and 2 down, which makes the
    // bar report and so runs Replace.
    ClickAt(file, row.left + 4, row.top + 2);
    Pump();
    // Proves that the first handler ran and swapped the menu, which gives the zero count below its
    // meaning.
    EXPECT_EQ(bar.GetItem(0)->GetMenuControl(), &other);
    EXPECT_EQ(reports.laterCalls, 0) << "the second handler received a deleted menu";
}
