/*
 * Checks pop-up menus on a simulated desktop: placement and columns, chains of sub-menus, choosing
 * and cancelling, deletion while open, saved state and row sizes. Modeless tests call Show, pump,
 * act and then look. Modal tests post their input first, because ShowModal returns only once the
 * menu has closed and runs the posted steps meanwhile. MakeChain supplies most of the sub-menu
 * tests with a root that owns everything below it, so deleting the root or its middle item also
 * ends the plain pointers into the chain.
 */
#include "MenusTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NBitmap.h"
#include "gui/system/NSystemEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A root menu of three items whose middle one owns a sub-menu of two.
struct Chain {
    // The root owns the whole chain; the two plain pointers below are only good while its middle
    // row keeps the sub-menu.
    std::unique_ptr<NMenu> root;
    NMenu* submenu = nullptr;
    NMenuItem* inner = nullptr;
};

} // namespace

class MenuTest : public MenuFixture {
protected:
    Chain MakeChain() {
        Chain chain;
        chain.root = MakeMenu(3, "root");
        auto submenu = MakeMenu(2, "submenu");
        // The pointer has to be taken before the move, which leaves the local unique_ptr empty.
        // The menu object itself stays where it is, so submenu and inner remain valid.
        chain.submenu = submenu.get();
        chain.inner = chain.submenu->GetItem(0);
        chain.root->GetItem(1)->SetSubmenu(std::move(submenu));
        return chain;
    }
};

TEST_F(MenuTest, LongMenuSpreadsOverColumnsInsideTheWorkAreaWhereItOpens) {
    struct Case {
        const char* name;
        std::vector<NRect> areas;
        NPoint cursor;
        /// Index of the area the menu must open in.
        size_t area;
    };
    const Case cases[] = {
        {"low screen, cursor in its corner", {{0, 0, 799, 199}}, {790, 190}, 0},
        // The second monitor is lower than the primary one: measuring for the primary would make the
        // menu too tall for where it opens.
        {"lower second monitor", {{0, 0, 1919, 1039}, {0, 1040, 1023, 1239}}, {1000, 1230}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop().SetWorkAreas(c.areas);
        // The pointer decides which area is used. In the second case (1000, 1230) lies in the area
        // with rows 1040 to 1239, so the menu has 200 pixels of height, not the 1040 of the first
        // monitor.
        Desktop().MovePointer(c.cursor.x, c.cursor.y);
        auto menu = MakeMenu(60);
        menu->Show(&Owner());
        Pump();
        ASSERT_TRUE(menu->IsWindowVisible());
        EXPECT_TRUE(LiesInside(*menu, c.areas[c.area]));
        EXPECT_GT(menu->GetColumnCount(), 1);
        // Every item is shown without scrolling.
        EXPECT_EQ(menu->GetFirstVisible(), 0);
        const NRect client = menu->GetClientRectangle();
        for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
            const NRect row = menu->GetItemRectangle(i);
            // Emptiness is ruled out first, since an empty rectangle could meet the four bounds
            // below without showing anything.
            ASSERT_FALSE(NRectIsEmpty(row)) << i;
            EXPECT_TRUE(row.left >= client.left && row.right <= client.right && row.top >= client.top &&
                        row.bottom <= client.bottom)
                << i;
        }
        // Opening again never takes columns away.
        const int32_t columns = menu->GetColumnCount();
        menu->Cancel();
        menu->Show(&Owner());
        Pump();
        // The menu is opened again without any change to its items, so fewer columns could only
        // come from the reopening itself.
        EXPECT_GE(menu->GetColumnCount(), columns);
        EXPECT_TRUE(LiesInside(*menu, c.areas[c.area]));
        menu->Cancel();
    }
}

TEST_F(MenuTest, RowTallerThanTheWorkAreaStillGivesOneRowPerColumn) {
    const NRect area{0, 0, 299, 29};
    Desktop().SetWorkAreas({area});
    Desktop().MovePointer(10, 10);
    NMenu menu(&Owner(), "tall");
    // Six paragraphs make each row higher than the work area, which has only the 30 pixels from 0
    // to 29.
    for (int32_t i = 0; i < 3; ++i)
        menu.AddItem(std::make_unique<NMenuItem>(NString("<p>a<p>b<p>c<p>d<p>e<p>f"), std::nullopt, i));
    menu.Show(&Owner());
    Pump();
    // Makes sure the case is the intended one: the row must exceed 30 pixels, so that not even one
    // fits.
    EXPECT_GT(menu.GetItemHeight(), area.bottom + 1);
    EXPECT_GE(menu.GetColumnCount(), 1);
    // Dividing the height by such a row gives 0 rows per column, yet a column must take at least
    // one. Three items therefore need between one and three columns.
    EXPECT_LE(menu.GetColumnCount(), 3);
    const NRect place = Desktop().GetWindowRect(menu);
    // Only the left and top edges are checked, because a menu higher than the area has to run out
    // of it at the bottom.
    EXPECT_GE(place.left, area.left);
    EXPECT_GE(place.top, area.top);
    menu.Cancel();
}

TEST_F(MenuTest, HoverOpensTheSubmenuBesideItsRowAndKeepsTheKeyboardInTheParent) {
    Chain chain = MakeChain();
    NMenu& root = *chain.root;
    root.Show(&Owner());
    Pump();
    PointAtRow(root, 1);
    ASSERT_TRUE(chain.submenu->IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), chain.submenu);
    EXPECT_EQ(chain.submenu->GetParentMenu(), &root);
    // Opening by hover must not move the keyboard, or the arrow keys would stop working in the
    // parent while the pointer passes over a row.
    EXPECT_EQ(Desktop().GetForegroundControl(), &root);
    const NRect parent = Desktop().GetWindowRect(root);
    const NRect child = Desktop().GetWindowRect(*chain.submenu);
    // The right edge is inclusive: a parent that ends at column 199 has its sub-menu start at 200.
    EXPECT_EQ(child.left, parent.right + 1);
    EXPECT_EQ(child.top, parent.top + root.GetItemRectangle(1).top);

    // Row 2 has no sub-menu, so pointing at it closes the open one and clears the link.
    PointAtRow(root, 2);
    EXPECT_FALSE(chain.submenu->IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), nullptr);
    PointAtRow(root, 1);
    EXPECT_TRUE(chain.submenu->IsWindowVisible());
    // Cancelling the root takes the sub-menu down in the same call; no Pump comes before the
    // checks.
    root.Cancel();
    EXPECT_FALSE(chain.submenu->IsWindowVisible());
    EXPECT_FALSE(root.IsWindowVisible());
}

TEST_F(MenuTest, RightEntersTheSubmenuAndLeftReturnsToItsParent) {
    Chain chain = MakeChain();
    NMenu& root = *chain.root;
    root.Show(&Owner());
    Pump();
    // Right on an item without sub-menu changes nothing in a menu without bar.
    PointAtRow(root, 0);
    Desktop().KeyDown(kKeyRight);
    Pump();
    EXPECT_TRUE(root.IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), nullptr);

    PointAtRow(root, 1);
    // The hover has already opened the sub-menu; Right only moves the keyboard into it.
    Desktop().KeyDown(kKeyRight);
    Pump();
    EXPECT_EQ(Desktop().GetForegroundControl(), chain.submenu);
    EXPECT_TRUE(root.IsWindowVisible()) << "moving into the sub-menu is no focus loss";
    Desktop().KeyDown(kKeyLeft);
    Pump();
    EXPECT_FALSE(chain.submenu->IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), nullptr);
    // Both ends of the link are cleared, the parent's pointer to the open sub-menu and the
    // sub-menu's pointer back.
    EXPECT_EQ(chain.submenu->GetParentMenu(), nullptr);
    EXPECT_EQ(Desktop().GetForegroundControl(), &root);
    root.Cancel();
}

TEST_F(MenuTest, ChoosingInASubmenuClosesTheChainAndReportsInTheRoot) {
    Chain chain = MakeChain();
    NMenu& root = *chain.root;
    NRecordCounter<NOnNotifyParams> chosen(root.OnChosen);
    NRecordCounter<NOnNotifyParams> itemChosen(chain.inner->OnChoose);
    Desktop().MovePointer(20, 20);
    // The steps run one after the other inside ShowModal: the first hovers over the middle row and
    // opens the sub-menu, the second clicks in it.
    Desktop().Post([&] {
        const NRect row = root.GetItemRectangle(1);
        MoveTo(root, row.left + 4, row.top + 2);
    });
    Desktop().Post([&] {
        ASSERT_TRUE(chain.submenu->IsWindowVisible());
        const NRect row = chain.submenu->GetItemRectangle(0);
        ClickAt(*chain.submenu, row.left + 4, row.top + 2);
    });
    EXPECT_EQ(root.ShowModal(&Owner()), kModalAccepted);
    EXPECT_EQ(root.GetChosenId(), chain.inner->id);
    // The index counts within the menu where the choice was made. The path led through row 1 of
    // the root, but the chosen row is 0 of the sub-menu.
    EXPECT_EQ(root.GetChosenIndex(), 0);
    EXPECT_EQ(root.GetChosenItem(), chain.inner);
    EXPECT_EQ(chain.submenu->GetChosenId(), -1) << "the root carries the choice";
    EXPECT_FALSE(chain.submenu->IsWindowVisible());
    // The counters are read after a Pump, so notifications still queued when ShowModal returned
    // are included.
    Pump();
    EXPECT_EQ(chosen.GetCount(), 1);
    EXPECT_EQ(chosen.GetLast().sender, &root);
    EXPECT_EQ(itemChosen.GetCount(), 1);

    // The next opening forgets the choice; a cancel leaves nothing chosen.
    Desktop().Post([&] { Desktop().KeyDown(kKeyEscape); });
    EXPECT_EQ(root.ShowModal(&Owner()), kModalCancelled);
    EXPECT_EQ(root.GetChosenId(), -1);
    EXPECT_EQ(root.GetChosenIndex(), -1);
    EXPECT_EQ(root.GetChosenItem(), nullptr);
    Pump();
    // The count is still 1 from the first opening: a cancelled menu adds no notification.
    EXPECT_EQ(chosen.GetCount(), 1);
}

TEST_F(MenuTest, KeysChooseOrCancelAndAnIdOfMinusOneCountsAsNoChoice) {
    struct Case {
        const char* name;
        std::vector<uint32_t> keys;
        int32_t result;
        int32_t chosenId;
        int32_t chosenIndex;
        int32_t itemPosts;
    };
    constexpr uint32_t kSpace = 0x20;
    constexpr uint32_t kEnd = 0x23;
    // The last case shows how -1 doubles as "no choice": End goes to row 2 and Enter chooses it,
    // so the index is 2 and the item's event is posted, yet the result is a cancel because the id
    // is -1.
    const Case cases[] = {
        {"Enter", {kKeyEnter}, kModalAccepted, 7, 0, 1},
        {"Space", {kSpace}, kModalAccepted, 7, 0, 1},
        {"Escape", {kKeyEscape}, kModalCancelled, -1, -1, 0},
        {"End, Enter on id -1", {kEnd, kKeyEnter}, kModalCancelled, -1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NMenu menu(&Owner(), "keys");
        // Row 0 has id 7, the separator is row 1 and the item with id -1 is row 2, which gives the
        // indices in the table.
        NMenuItem& first = menu.AddItem(NString("first"), NStdIcon::Add, 7);
        menu.AddSeparator();
        NMenuItem& last = menu.AddItem(NString("last"), std::nullopt, -1);
        NRecordCounter<NOnNotifyParams> firstPosts(first.OnChoose);
        NRecordCounter<NOnNotifyParams> lastPosts(last.OnChoose);
        // The key is captured by value because the posted step runs in ShowModal, after this loop
        // variable is gone.
        for (uint32_t key : c.keys)
            Desktop().Post([this, key] { Desktop().KeyDown(key); });
        EXPECT_EQ(menu.ShowModal(&Owner()), c.result);
        EXPECT_EQ(menu.GetChosenId(), c.chosenId);
        EXPECT_EQ(menu.GetChosenIndex(), c.chosenIndex);
        Pump();
        EXPECT_EQ(firstPosts.GetCount() + lastPosts.GetCount(), c.itemPosts);
    }
}

TEST_F(MenuTest, ASeparatorIsAThinRowThatPressAndReleaseLeaveOpen) {
    NMenu menu(&Owner(), "separator");
    menu.AddItem(NString("first"), std::nullopt, 1);
    menu.AddSeparator();
    menu.AddItem(NString("last"), std::nullopt, 2);
    menu.Show(&Owner());
    Pump();
    const NRect row = menu.GetItemRectangle(1);
    // Lower than the items, which keep their own height, and the rows follow each other without gaps.
    const NRect first = menu.GetItemRectangle(0);
    const NRect last = menu.GetItemRectangle(2);
    EXPECT_LT(row.bottom - row.top, first.bottom - first.top);
    EXPECT_EQ(last.bottom - last.top, first.bottom - first.top);
    EXPECT_EQ(row.top, first.bottom + 1);
    EXPECT_EQ(last.top, row.bottom + 1);
    // The click goes to the middle of the thin row, since a fixed offset from its top could land
    // in the next item.
    ClickAt(menu, row.left + 4, (row.top + row.bottom) / 2);
    Pump();
    EXPECT_TRUE(menu.IsWindowVisible());
    EXPECT_EQ(menu.GetChosenId(), -1);
    // A separator must not become the current row either, or Enter could choose it.
    EXPECT_NE(menu.GetCurrentIndex(), 1);
    menu.Cancel();
}

TEST_F(MenuTest, FocusLeavingTheChainCancelsTheModalMenu) {
    // The window stands far from the pointer's start at (20, 20), so the chain does not cover the
    // spot that is clicked later.
    NWindow& other = MakeWindow({100, 100}, {900, 600}, "other");
    Show(other);
    struct Case {
        const char* name;
        bool foreignApplication;
    };
    for (const Case c : {Case{"a window of ours", false}, Case{"another application", true}}) {
        SCOPED_TRACE(c.name);
        // Each round gets a fresh chain, so nothing from the first cancel carries over into the
        // second.
        Chain chain = MakeChain();
        NMenu& root = *chain.root;
        Desktop().MovePointer(20, 20);
        Desktop().Post([&] { PointAtRow(root, 1); });
        // Into the sub-menu and back: focus moves inside the chain, which stays open.
        Desktop().Post([&] { Desktop().KeyDown(kKeyRight); });
        Desktop().Post([&] {
            EXPECT_TRUE(root.IsWindowVisible());
            EXPECT_EQ(Desktop().GetForegroundControl(), chain.submenu);
            // Both ways take the focus out of the chain, by a click into another window of the
            // program or by a switch to another application.
            if (c.foreignApplication)
                Desktop().ActivateOtherApplication();
            else
                ClickAt(other, 50, 50);
        });
        EXPECT_EQ(root.ShowModal(&Owner()), kModalCancelled);
        // The focus was in the sub-menu when it was lost; the whole chain closes, not just the
        // menu that had the keyboard.
        EXPECT_FALSE(chain.submenu->IsWindowVisible());
        // Presses soon after a window was hidden are dropped, so time has to pass before the next
        // round.
        Desktop().AdvanceClock(200);
    }
}

TEST_F(MenuTest, MenuWithoutItemsShowsTheNoCursorAndReturnsCancelled) {
    NMenu menu(&Owner(), "empty");
    NCursor* cursor = nullptr;
    // The cursor depends on whether there are items: the same point gives No for the empty menu
    // and Link once a row exists. The menu need not be open for this.
    EXPECT_EQ(menu.GetCursorAt(1, 1, cursor), NStdCursor::No);
    // Enter finds nothing to choose and must leave the menu open; the Escape after it is what ends
    // ShowModal.
    Desktop().Post([this] { Desktop().KeyDown(kKeyEnter); });
    Desktop().Post([&] { Desktop().KeyDown(kKeyEscape); });
    EXPECT_EQ(menu.ShowModal(&Owner()), kModalCancelled);
    menu.AddItem(NString("one"), std::nullopt, 1);
    EXPECT_EQ(menu.GetCursorAt(1, 1, cursor), NStdCursor::Link);
}

TEST_F(MenuTest, StillPointerPaintsNothingAndOnlyARowChangeRepaints) {
    auto menu = MakeMenu(10);
    menu->Show(&Owner());
    Pump();
    PointAtRow(*menu, 3);
    // Time passes before the count is taken, so that any painting the hover still causes is not
    // blamed on the still pointer.
    Desktop().AdvanceClock(500);
    Pump();
    const int32_t settled = Desktop().GetPaintCount(*menu);
    Desktop().AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(*menu), settled) << "a still pointer paints nothing";
    const NRect row = menu->GetItemRectangle(3);
    // The two moves go to opposite corners of row 3, so the pointer crosses most of the row
    // without leaving it.
    MoveTo(*menu, row.left + 1, row.top + 1);
    Pump();
    MoveTo(*menu, row.right - 1, row.bottom - 1);
    Pump();
    EXPECT_EQ(Desktop().GetPaintCount(*menu), settled) << "moves inside one row paint nothing";
    PointAtRow(*menu, 4);
    EXPECT_GT(Desktop().GetPaintCount(*menu), settled);
    EXPECT_EQ(menu->GetCurrentIndex(), 4);
    menu->Cancel();
}

TEST_F(MenuTest, LentSubmenuAndItsItemMayBeDestroyedInEitherOrder) {
    {
        SCOPED_TRACE("the sub-menu first");
        auto root = MakeMenu(2, "root");
        auto submenu = MakeMenu(2, "lent");
        root->GetItem(0)->LendSubmenu(*submenu);
        // The item only borrows this sub-menu. Its destruction has to reset the item's pointer, so
        // that the later hover finds a plain row.
        submenu.reset();
        EXPECT_EQ(root->GetItem(0)->GetSubmenu(), nullptr);
        root->Show(&Owner());
        Pump();
        PointAtRow(*root, 0);
        EXPECT_EQ(root->GetOpenSubmenu(), nullptr);
        EXPECT_FALSE(root->HasSubmenus());
        root->Cancel();
    }
    {
        SCOPED_TRACE("the item's menu first, while the lent sub-menu is open");
        auto root = MakeMenu(2, "root");
        auto submenu = MakeMenu(2, "lent");
        root->GetItem(0)->LendSubmenu(*submenu);
        root->Show(&Owner());
        Pump();
        PointAtRow(*root, 0);
        ASSERT_TRUE(submenu->IsWindowVisible());
        // Deletes the parent while the borrowed sub-menu is open. The sub-menu survives but must
        // be hidden and lose its way back.
        root.reset();
        Pump();
        EXPECT_FALSE(submenu->IsWindowVisible()) << "the chain ends with its parent";
        EXPECT_EQ(submenu->GetParentMenu(), nullptr);
        // Its next event follows no link to the freed parent.
        NSystemEvent escape;
        escape.type = NSystemEventType::KeyDown;
        escape.key = kKeyEscape;
        EXPECT_TRUE(submenu->ProcessKeyboardEvent(escape));
        EXPECT_FALSE(submenu->IsWindowVisible());
    }
    {
        SCOPED_TRACE("the item that owns the open sub-menu");
        Chain chain = MakeChain();
        NMenu& root = *chain.root;
        root.Show(&Owner());
        Pump();
        PointAtRow(root, 1);
        ASSERT_TRUE(chain.submenu->IsWindowVisible());
        // The item owns the sub-menu and deletes it although it is open. From here on
        // chain.submenu dangles and must not be read.
        root.DeleteItemAt(1);
        EXPECT_EQ(root.GetOpenSubmenu(), nullptr);
        // Right is sent while row 1 no longer has its sub-menu, and must follow no stale link to
        // it; Escape then closes the root as usual.
        Desktop().KeyDown(kKeyRight);
        Desktop().KeyDown(kKeyEscape);
        Pump();
        EXPECT_FALSE(root.IsWindowVisible());
    }
}

namespace {

/// The owner of a modeless menu that deletes it from inside its close event, as an owner that builds the
/// menu for one opening does.
class DeletingOwner : public NEventTarget {
public:
    explicit DeletingOwner(std::unique_ptr<NMenu> menu) : menu_(std::move(menu)) {
        // The handler is attached through menu_, because the parameter is already empty after the
        // move in the initialiser list.
        menu_->closeEvent.AddHandler(this, &DeletingOwner::OnClosed);
    }
    NMenu* Get() const noexcept { return menu_.get(); }
    int32_t closes = 0;

private:
    void OnClosed(NOnNotifyParams&) {
        ++closes;
        // Frees the menu while it is still raising the event, so whoever raises it must not touch
        // the menu after the handlers return. The counter belongs to this owner and survives.
        menu_.reset();
    }
    std::unique_ptr<NMenu> menu_;
};

} // namespace

TEST_F(MenuTest, ModelessMenuMayBeDeletedInItsOwnCloseEvent) {
    NWindow& other = MakeWindow({100, 100}, {900, 600}, "other");
    Show(other);
    enum class Close { Escape, Enter, ClickElsewhere, ActivateElsewhere, OtherApplication };
    struct Case {
        const char* name;
        bool fromSubmenu;
        Close close;
    };
    const Case cases[] = {
        {"Escape", false, Close::Escape},
        {"Enter", false, Close::Enter},
        {"a click into another window", false, Close::ClickElsewhere},
        {"another window activated by code", false, Close::ActivateElsewhere},
        {"another application", false, Close::OtherApplication},
        {"Escape in the sub-menu", true, Close::Escape},
        {"Enter in the sub-menu", true, Close::Enter},
        {"a click into another window from the sub-menu", true, Close::ClickElsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain = MakeChain();
        DeletingOwner owner(std::move(chain.root));
        // This reference, like chain.submenu, is valid only until the close event; the checks
        // after the switch go through owner and the watch instead.
        NMenu& root = *owner.Get();
        // The watch is taken while the sub-menu lives and can be asked later whether it still
        // does, without touching the freed menu.
        const NControlWatch submenu = chain.submenu->Watch();
        Desktop().MovePointer(20, 20);
        root.Show(&Owner());
        Pump();
        // Row 1 opens the sub-menu for the cases that start there; row 0 has none, so Enter
        // chooses it directly.
        PointAtRow(root, c.fromSubmenu ? 1 : 0);
        if (c.fromSubmenu) {
            Desktop().KeyDown(kKeyRight);
            Pump();
            ASSERT_EQ(Desktop().GetForegroundControl(), chain.submenu);
        }
        switch (c.close) {
        case Close::Escape:
            Desktop().KeyDown(kKeyEscape);
            break;
        case Close::Enter:
            Desktop().KeyDown(kKeyEnter);
            break;
        case Close::ClickElsewhere:
            ClickAt(other, 50, 50);
            break;
        case Close::ActivateElsewhere:
            other.ActivateWindow();
            break;
        case Close::OtherApplication:
            Desktop().ActivateOtherApplication();
            break;
        }
        Pump();
        // One closing may be noticed twice, by the key or click and by the loss of focus that
        // follows it, but must be reported once.
        EXPECT_EQ(owner.closes, 1);
        EXPECT_EQ(owner.Get(), nullptr);
        EXPECT_FALSE(submenu.IsAlive()) << "the root's item deleted its sub-menu with it";
        Desktop().AdvanceClock(200);
    }
}

TEST_F(MenuTest, ClosingASubmenuLeavesItsParentOpenWithoutALinkToIt) {
    Chain chain = MakeChain();
    NMenu& root = *chain.root;
    NMenu& submenu = *chain.submenu;
    auto innermost = MakeMenu(1, "innermost");
    NMenu& inner = *innermost;
    // Gives the chain a third level, so the menu closed below has both a parent and an open child.
    submenu.GetItem(1)->SetSubmenu(std::move(innermost));
    NRecordCounter<NOnNotifyParams> closes(submenu.closeEvent);
    root.Show(&Owner());
    Pump();
    PointAtRow(root, 1);
    // Moves the keyboard into the sub-menu, so that closing it has to give the keyboard back to
    // the root.
    Desktop().KeyDown(kKeyRight);
    Pump();
    PointAtRow(submenu, 1);
    ASSERT_TRUE(inner.IsWindowVisible());

    // Closing the middle menu takes down the one below it and leaves the root open, even with an
    // accepted result, since no row was chosen.
    submenu.CloseMenu(kModalAccepted);
    Pump();
    EXPECT_EQ(closes.GetCount(), 1);
    EXPECT_FALSE(submenu.IsWindowVisible());
    EXPECT_FALSE(inner.IsWindowVisible());
    EXPECT_TRUE(root.IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), nullptr);
    EXPECT_EQ(submenu.GetParentMenu(), nullptr);
    EXPECT_EQ(submenu.GetOpenSubmenu(), nullptr);
    EXPECT_EQ(Desktop().GetForegroundControl(), &root);

    // Right opens it again beside its parent, and its own sub-menu only below a shown menu.
    Desktop().KeyDown(kKeyRight);
    Pump();
    EXPECT_TRUE(submenu.IsWindowVisible());
    EXPECT_EQ(root.GetOpenSubmenu(), &submenu);
    EXPECT_EQ(submenu.GetParentMenu(), &root);
    EXPECT_EQ(Desktop().GetForegroundControl(), &submenu);
    // Opening the sub-menu does not bring back the innermost one that was open before; that takes
    // a hover or Right of its own.
    EXPECT_FALSE(inner.IsWindowVisible());
    root.Cancel();
    EXPECT_FALSE(submenu.IsWindowVisible());
}

TEST_F(MenuTest, CaptionRowsAreFoundByTheTextTheyWereBuiltFrom) {
    NMenu menu(&Owner(), "captions");
    NBitmap bitmap(4, 4);
    menu.AddItem(NString("Open"), NStdIcon::Add, 1);
    menu.AddItem(std::make_unique<NMenuItem>(NString("Save <b>as</b>"), bitmap, 2));
    menu.AddItem(std::make_unique<NMenuItem>(NString("Export"), NString("to a file"), std::nullopt, 3));
    menu.AddSeparator();
    menu.AddItem(std::make_unique<NMenuItem>(NMakeTextContent(NString("Plain")), 4));
    // The search ignores case: "open" finds "Open".
    EXPECT_EQ(menu.FindItemByText(NString("open")), 0);
    // Markup is part of the text searched for, so the row is found by its source with the tags,
    // not by the words on show.
    EXPECT_EQ(menu.FindItemByText(NString("Save <b>as</b>")), 1);
    // The caption alone identifies a row with a description.
    EXPECT_EQ(menu.FindItemByText(NString("Export")), 2);
    // The separator takes index 3, so the row after it is 4.
    EXPECT_EQ(menu.FindItemByText(NString("Plain")), 4);
    EXPECT_TRUE(menu.GetItemText(3).IsEmpty());
}

TEST_F(MenuTest, WindowStateKeepsNoItemsAndARestoreOnlyClearsMarksAndChecks) {
    NMenu menu(&Owner(), "state");
    // Checks and multiple selection are switched on so that there is something a list could save:
    // row 1 is current, row 0 is checked and row 2 is marked.
    menu.SetOption(NListBoxCore::kItemChecks, true);
    menu.SetOption(NListBoxCore::kMultiSelect, true);
    for (const char* caption : {"alpha", "beta", "gamma"})
        menu.AddItem(std::make_unique<NMenuItem>(NMakeTextContent(NString(caption)), 1));
    menu.SetSelected(1, false);
    menu.SetItemCheck(0, 1, false);
    menu.SetMarked(2, true, false);

    NXMLItem saved("menu");
    menu.SaveState(saved);
    EXPECT_EQ(saved.FindAttribute("selected"), nullptr);
    // Neither the current row nor any entry for an item may appear in what is saved.
    for (int32_t n = 0; n < saved.GetSubItemCount(); ++n)
        EXPECT_NE(saved.GetSubItemAt(n)->Name(), NString("item"));

    NXMLItem state("menu");
    // The state names another row as current and wants "beta" checked and marked. None of it may
    // be applied.
    state.SetAttribute("selected", "gamma");
    NXMLItem* entry = state.AddSubItem("item");
    entry->SetAttribute("id", "beta");
    entry->SetAttributeInt("check", 1);
    entry->SetAttributeInt("selected", 1);
    menu.LoadState(state);
    // The current row stays at 1, where it was before; following the state would have given 2 for
    // "gamma".
    EXPECT_EQ(menu.GetCurrentIndex(), 1);
    for (int32_t i = 0; i < menu.GetItemCount(); ++i)
        EXPECT_EQ(menu.GetItemFlags(i) & (NItemFlags::kCheckState | NItemFlags::kMarked), 0) << i;
}

TEST_F(MenuTest, WindowIsExactlyAsLargeAsItsItemsAtEveryOpening) {
    NMenu menu(&Owner(), "refilled");
    menu.AddItem(NString("a caption that takes a lot of room"), std::nullopt, 1);
    menu.AddItem(NString("two"), std::nullopt, 2);
    menu.AddItem(NString("three"), std::nullopt, 3);
    menu.Show(&Owner());
    Pump();
    const NRect wide = Desktop().GetWindowRect(menu);
    menu.Cancel();
    menu.DeleteItemAt(0);
    // Rows move up after a deletion, so deleting index 0 twice removes the long caption and "two"
    // and leaves only "three".
    menu.DeleteItemAt(0);
    menu.Show(&Owner());
    Pump();
    const NRect narrow = Desktop().GetWindowRect(menu);
    // The size has to follow the items now there; one remembered from the first opening would be
    // too wide and too high.
    EXPECT_LT(narrow.right - narrow.left, wide.right - wide.left);
    EXPECT_LT(narrow.bottom - narrow.top, wide.bottom - wide.top);
    menu.Cancel();
}

TEST_F(MenuTest, LongDescriptionsWrapToAReadableWidthAndTheirRowsGrowAlone) {
    NMenu menu(&Owner(), "described");
    menu.AddItem(std::make_unique<NMenuItem>(NString("Short"), NString("One line."), std::nullopt, 1));
    NString help;
    // Twelve times 17 characters make a text of 204.
    for (int32_t i = 0; i < 12; ++i)
        help += "a long help text ";
    menu.AddItem(std::make_unique<NMenuItem>(NString("Long"), help, std::nullopt, 2));
    menu.AddItem(std::make_unique<NMenuItem>(NString("Last"), NString("One line."), std::nullopt, 3));
    menu.Show(&Owner());
    Pump();
    const NRect place = Desktop().GetWindowRect(menu);
    // Unwrapped the help text alone is some 200 characters wide.
    EXPECT_LT(place.right - place.left + 1, 450);
    const NRect first = menu.GetItemRectangle(0);
    const NRect wrapped = menu.GetItemRectangle(1);
    const NRect last = menu.GetItemRectangle(2);
    // The differences are one less than the heights. With a first row of 30 the bound is 2 * 29 -
    // 1 = 57, so the wrapped row must be at least 59 high, about twice as much.
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (first.bottom - first.top) - 1);
    // A wrapped row must not stretch the others: the last one is as high as the first.
    EXPECT_EQ(last.bottom - last.top, first.bottom - first.top);
    EXPECT_EQ(last.top, wrapped.bottom + 1);
    menu.Cancel();
}

TEST_F(MenuTest, FrameAndRowsTogetherFitWorkAreasOfEveryHeight) {
    auto menu = MakeMenu(40);
    // Going up one pixel at a time meets many different remainders of height and row height. A
    // height of 100 holds five rows of 20 exactly, but only four once a frame is added, so a
    // layout that forgets the frame would fail at such a height.
    for (int32_t height = 100; height < 160; ++height) {
        SCOPED_TRACE(height);
        // The bottom is inclusive, so a height of 100 is an area of rows 0 to 99.
        const NRect area{0, 0, 999, height - 1};
        Desktop().SetWorkAreas({area});
        Desktop().MovePointer(0, 0);
        // The same menu is opened for each height, so the columns it got for a lower area must fit
        // the next one too.
        menu->Show(&Owner());
        Pump();
        EXPECT_TRUE(LiesInside(*menu, area));
        menu->Cancel();
    }
}
