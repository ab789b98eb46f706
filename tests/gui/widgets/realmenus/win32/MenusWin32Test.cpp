// Menus, the menu bar and the chooser window as system windows, driven through the system's input queue:
// sub-menu windows shown and hidden as the pointer moves, every menu window inside the monitor's work
// area, a click into another window cancelling a modal menu chain but not a drop-down of the bar, Left and
// Right moving between drop-downs, Escape, and the chooser closed by a double click.
#include "MenuSamples.h"
#include "RealWindowTest.h"

#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NTreeControl.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts the sample bar into a real window for each case and offers the waits that the cases need
// between input and check. `foreign_` is shared by the whole suite, while `bitmap_` and `bar_`
// belong to one case; `bar_` points into the window and is usable only while that window lives.
class MenusWin32 : public RealWindowTest {
protected:
    static void SetUpTestSuite() {
        // The static functions here hide those of the base, which makes the host window, so they
        // have to call them explicitly.
        RealWindowTest::SetUpTestSuite();
        // Another program's window at the bottom right of the screen, where no menu of these cases opens.
        foreign_ = NMakeTestHostWindow(150, 110);
        ::SetWindowPos(foreign_, nullptr, 850, 620, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    static void TearDownTestSuite() {
        ::DestroyWindow(foreign_);
        foreign_ = nullptr;
        RealWindowTest::TearDownTestSuite();
    }

    void SetUp() override {
        // Filled before the window is built, because the "Picture" item is given this bitmap by
        // reference.
        bitmap_ = MakeSampleBitmap();
        StartWindowManager(std::make_unique<NTestStyle>());
        ShowWindowWith([this](NWindow& window) {
            // The pointer is kept from inside the callback, since ShowWindowWith builds, lays out
            // and shows the window in one call.
            bar_ = &AddSampleMenuBar(window, bitmap_);
            window.MakeLayout<NLayoutTop>().AddControl(*bar_);
            auto& area = window.AddChild<NPanel>("area", false);
            // The empty panel under the bar gives the window its size, as the window's minimal
            // size is worked out from its controls.
            area.SetMinimalClientSize(420, 160);
            window.MakeLayout<NLayoutVertical>().AddControl(area);
        });
    }

    void TearDown() override {
        // Closes a drop-down that a case left open while the window and its menus still exist; the
        // base then destroys them. The pointer is null if SetUp never reached the callback.
        if (bar_ != nullptr)
            bar_->SetActiveItem(-1);
        RealWindowTest::TearDown();
    }

    bool Shown(const NControl& menu) const {
        // A menu that has no system window counts as hidden, so this can be asked before the menu
        // was ever opened.
        HWND handle = HandleOf(menu);
        return handle != nullptr && ::IsWindowVisible(handle);
    }
    /// Waits until the menu's window is shown (or hidden).
    bool Becomes(const NControl& menu, bool shown) const {
        const bool done = NPumpTestMessagesUntil(
            [&] {
                // Runs the program's own queued events on each poll as well, because pumping
                // system messages alone would leave work queued there undone.
                gEventProcessor.ProcessEvents();
                return Shown(menu) == shown;
            },
            3000);
        // The answer is taken before this extra time, which lets whatever the change set going
        // finish before the next input.
        Settle(40);
        return done;
    }
    /// Waits until the menu's window has the keyboard: a drop-down activates itself when it opens.
    bool TakesKeys(const NControl& menu) const {
        // Key input goes to whichever window has the focus, so a key sent before the menu has it
        // would miss the menu. Being visible is not enough, which is why the cases wait for both.
        const bool done = NPumpTestMessagesUntil([&] { return ::GetFocus() == HandleOf(menu); }, 3000);
        Settle(40);
        return done;
    }
    void ExpectInsideWorkArea(const NControl& menu) const {
        HWND handle = HandleOf(menu);
        const RECT place = SystemRectOf(handle);
        // The work area is that of the monitor nearest to the menu's own window, not of the bar's
        // window.
        const RECT area = WorkAreaOf(handle);
        EXPECT_TRUE(LiesInside(place, area))
            << Utf8(menu.GetID()) << " at " << Describe(place) << " for " << Describe(area);
    }
    static std::string Utf8(const NString& text) {
        const NSharedBytes bytes = text.ToUTF8(false);
        // Built from pointer and length, so the bytes need no terminating zero.
        return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
    }
    void ClickTitle(int32_t index) const {
        // The title gives the horizontal middle and the bar's height the vertical one.
        const NRect title = bar_->GetItemRectangle(index);
        Click(*bar_, {(title.left + title.right) / 2, bar_->GetHeight() / 2});
    }
    /// Puts the pointer on the middle of a shown menu's row.
    void PointAtRow(NMenu& menu, int32_t index) const {
        // The row has to be read while the menu is shown, as its place is then turned into a
        // screen point through the menu's system window.
        const NRect row = menu.GetItemRectangle(index);
        PointAt(menu, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    }
    static void PointAtForeignWindow() {
        RECT client{};
        ::GetClientRect(foreign_, &client);
        // The client area starts at (0, 0), so half of its right and bottom edges is its middle.
        // This window is no NControl, so PointAt cannot be used and the caller has to settle
        // afterwards.
        POINT middle{client.right / 2, client.bottom / 2};
        ::ClientToScreen(foreign_, &middle);
        ::SetCursorPos(middle.x, middle.y);
    }
    /// The sub-menus of the chain menu, from the top.
    static std::vector<NMenu*> ChainOf(NMenu& menu) {
        // The pointers belong to `menu` and hold only as long as it does.
        std::vector<NMenu*> chain;
        NMenu* next = &menu;
        for (int32_t depth = 0; depth < 3; ++depth) {
            // Row 5 of "chain" leads to "sub1", row 2 of that to "sub2" and row 1 of that to
            // "sub3". Each result is dereferenced in the next round, so the menu passed in must
            // have the full chain.
            next = SubmenuOf(*next, ChainRowAt(depth));
            chain.push_back(next);
        }
        return chain;
    }

    static inline HWND foreign_ = nullptr;
    NBitmap bitmap_;
    NMenuBar* bar_ = nullptr;
};

// Goes down the chain by pointing alone, then back to the top menu, and closes that with Escape.
TEST_F(MenusWin32, ThePointerOpensTheSubmenuChainAndMovingBackHidesIt) {
    ClickTitle(0);
    NMenu& file = *bar_->GetItemMenu(0);
    ASSERT_TRUE(Becomes(file, true));
    ExpectInsideWorkArea(file);
    const std::vector<NMenu*> chain = ChainOf(file);
    NMenu* opener = &file;
    for (int32_t depth = 0; depth < 3; ++depth) {
        SCOPED_TRACE(depth);
        // The row is in the menu opened by the round before: row 5 of the drop-down first, then
        // row 2 of "sub1", then row 1 of "sub2".
        PointAtRow(*opener, ChainRowAt(depth));
        ASSERT_TRUE(Becomes(*chain[depth], true));
        ExpectInsideWorkArea(*chain[depth]);
        // Each sub-menu opens beside the one that opened it.
        EXPECT_GE(SystemRectOf(HandleOf(*chain[depth])).left, SystemRectOf(HandleOf(*opener)).right - 4);
        // The sub-menu just opened holds the row for the next round.
        opener = chain[depth];
    }
    // Back on a plain row of the first menu, the whole chain below it goes.
    PointAtRow(file, 0);
    // One wait per sub-menu, since they need not all vanish in the same moment; the ID in the
    // message tells which one stayed.
    for (NMenu* submenu : chain)
        EXPECT_TRUE(Becomes(*submenu, false)) << Utf8(submenu->GetID());
    // Only the menus below the pointed one close; the drop-down that the pointer is in stays.
    EXPECT_TRUE(Shown(file));

    // Escape takes the drop-down up; its title stays active.
    Key(VK_ESCAPE);
    // The title stays the bar's active item even though nothing hangs from it any more.
    EXPECT_TRUE(Becomes(file, false));
    EXPECT_EQ(bar_->GetActiveItem(), 0);
}

// Walks File, Edit, Long and back to Edit with the arrow keys. Before each key it waits until the
// open drop-down has the focus, or the key would reach the one before it.
TEST_F(MenusWin32, LeftAndRightMoveBetweenTheDropDowns) {
    ClickTitle(0);
    NMenu& file = *bar_->GetItemMenu(0);
    NMenu& edit = *bar_->GetItemMenu(1);
    NMenu& longMenu = *bar_->GetItemMenu(2);
    ASSERT_TRUE(Becomes(file, true));
    ASSERT_TRUE(TakesKeys(file));
    // The pointer rests on the first title all the while: the drop-downs follow the keys, not it.
    Key(VK_RIGHT);
    // Waits for the new drop-down first and for the old one to go second, so the order in which
    // the two windows change does not matter.
    EXPECT_TRUE(Becomes(edit, true));
    EXPECT_TRUE(Becomes(file, false));
    EXPECT_EQ(bar_->GetActiveItem(), 1);
    ASSERT_TRUE(TakesKeys(edit));
    Key(VK_RIGHT);
    ASSERT_TRUE(Becomes(longMenu, true));
    EXPECT_TRUE(Becomes(edit, false));
    ASSERT_TRUE(TakesKeys(longMenu));
    // The long menu spreads over columns on the small screen and stays inside its work area.
    ExpectInsideWorkArea(longMenu);
    // 150 entries do not fit below each other here, so a single column would mean that the menu
    // had not been wrapped.
    EXPECT_GT(longMenu.GetColumnCount(), 1);
    Key(VK_LEFT);
    EXPECT_TRUE(Becomes(edit, true));
    EXPECT_TRUE(Becomes(longMenu, false));
    ASSERT_TRUE(TakesKeys(edit));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Becomes(edit, false));
}

TEST_F(MenusWin32, SlidingOverTheTitlesMovesTheDropDown) {
    ClickTitle(1);
    NMenu& edit = *bar_->GetItemMenu(1);
    NMenu& longMenu = *bar_->GetItemMenu(2);
    ASSERT_TRUE(Becomes(edit, true));
    const NRect title = bar_->GetItemRectangle(2);
    // Only a move, no click: with "Edit" open, reaching the title of "Long" is enough to switch.
    PointAt(*bar_, {(title.left + title.right) / 2, bar_->GetHeight() / 2});
    EXPECT_TRUE(Becomes(longMenu, true));
    EXPECT_TRUE(Becomes(edit, false));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Becomes(longMenu, false));
}

TEST_F(MenusWin32, AClickIntoAnotherWindowLeavesTheBarsDropDownOpen) {
    ClickTitle(0);
    NMenu& file = *bar_->GetItemMenu(0);
    ASSERT_TRUE(Becomes(file, true));
    // Moves the cursor without waiting for its arrival, hence the pause before the click.
    PointAtForeignWindow();
    Settle(40);
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a
    // wrongly closing menu time to disappear before the check.
    Settle(400);
    EXPECT_TRUE(Shown(file));
    EXPECT_EQ(bar_->GetActiveItem(), 0);
}

/// The chain menu of a case that shows it modally at the cursor, over the bar's window.
class ModalMenusWin32 : public MenusWin32 {
protected:
    void SetUp() override {
        MenusWin32::SetUp();
        // Made after the base's SetUp, because its owner is the window created there.
        menu_ = MakeChainMenu(window_.get(), bitmap_);
        // These point into `menu_` and become invalid when it is reset.
        chain_ = ChainOf(*menu_);
    }
    void TearDown() override {
        // The menu goes before the base destroys the window that it names as owner and the window
        // manager.
        menu_.reset();
        MenusWin32::TearDown();
    }
    /// Script steps that open the chain down to `depth` sub-menus by pointing, checking each against the
    /// work area.
    void OpenChain(ModalScript& script, int32_t depth) {
        // This only queues steps. They run from the script's timer once ShowModal dispatches
        // messages, so the menu need not be open yet.
        script.WaitFor("the menu shows", [this] { return Shown(*menu_); });
        for (int32_t d = 0; d < depth; ++d) {
            // The opener and its sub-menu are worked out now and captured by value, since the
            // loop's variables are gone when the steps run. For d = 1 the opener is "sub1", whose
            // row 2 opens "sub2".
            NMenu* opener = d == 0 ? menu_.get() : chain_[d - 1];
            NMenu* submenu = chain_[d];
            script.Do("point at the sub-menu's row", [this, opener, d] {
                // Read inside the step, when the opener is on the screen, and not while the script
                // is being put together.
                const NRect row = opener->GetItemRectangle(ChainRowAt(d));
                const POINT at = NScreenPointIn(HandleOf(*opener), *opener, (row.left + row.right) / 2,
                                                (row.top + row.bottom) / 2);
                ::SetCursorPos(at.x, at.y);
            });
            script.WaitFor("the sub-menu shows", [this, submenu] { return Shown(*submenu); });
            script.Do("check the place", [this, submenu] { ExpectInsideWorkArea(*submenu); });
        }
    }
    void ExpectAllHidden() {
        // ShowModal has already returned here; the pause lets the windows finish hiding.
        Settle(100);
        EXPECT_FALSE(Shown(*menu_));
        for (NMenu* submenu : chain_)
            EXPECT_FALSE(Shown(*submenu)) << Utf8(submenu->GetID());
    }

    std::unique_ptr<NMenu> menu_;
    std::vector<NMenu*> chain_;
};

TEST_F(ModalMenusWin32, AClickOnTheDeepestSubmenuChoosesItsItem) {
    // The modal menu opens at the cursor, so the cursor is put in a known place first.
    PointAt(*window_, {40, 60});
    ModalScript script;
    OpenChain(script, 3);
    script.Do("press on the last row", [this] {
        NMenu& deepest = *chain_[2];
        // Row 1 of "sub3" is "Five" with the id 32.
        const NRect row = deepest.GetItemRectangle(1);
        const POINT at = NScreenPointIn(HandleOf(deepest), deepest, (row.left + row.right) / 2,
                                        (row.top + row.bottom) / 2);
        ::SetCursorPos(at.x, at.y);
    });
    // Gives the menu time to take the pointer's move, so that the click meets the row already
    // pointed at.
    script.Pause(100);
    script.Do("click", [] {
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    // Has to come before ShowModal, which blocks until the steps have chosen or cancelled.
    script.Start();
    // In these cases 1 is the result for a chosen item and 2 for a cancelled menu.
    EXPECT_EQ(menu_->ShowModal(window_.get()), 1);
    EXPECT_TRUE(script.IsFinished());
    EXPECT_EQ(menu_->GetChosenId(), 32);
    // The outer menu reports the choice made three levels below it, and the index counts in that
    // sub-menu, not in the outer menu.
    EXPECT_EQ(menu_->GetChosenIndex(), 1);
    ExpectAllHidden();
}

TEST_F(ModalMenusWin32, AClickIntoAnotherWindowCancelsTheModalChain) {
    PointAt(*window_, {40, 60});
    ModalScript script;
    // Two levels are enough to show that the whole chain goes, not just the innermost menu.
    OpenChain(script, 2);
    script.Do("point at the other window", [] { PointAtForeignWindow(); });
    script.Pause(100);
    script.Do("click", [] {
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    script.Start();
    EXPECT_EQ(menu_->ShowModal(window_.get()), 2);
    EXPECT_TRUE(script.IsFinished());
    // A cancelled menu reports -1, which is the id of none of the sample items.
    EXPECT_EQ(menu_->GetChosenId(), -1);
    ExpectAllHidden();
}

TEST_F(ModalMenusWin32, EscapeCancelsAndKeysChooseInASubmenu) {
    PointAt(*window_, {40, 60});
    ModalScript escape;
    escape.WaitFor("the menu shows", [this] { return Shown(*menu_); });
    escape.Do("Escape", [] {
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    escape.Start();
    EXPECT_EQ(menu_->ShowModal(window_.get()), 2);
    EXPECT_TRUE(escape.IsFinished());
    ExpectAllHidden();

    // Down to "More", Right into its sub-menu, Down, Enter: "Two".
    Settle(300);
    // The same menu is shown a second time, so this part also covers reopening after a cancel.
    ModalScript keys;
    keys.WaitFor("the menu shows", [this] { return Shown(*menu_); });
    keys.Do("move to More", [this] {
        // Pointing at "More" opens its sub-menu without choosing from it; the keys in the later
        // step then act inside.
        const NRect row = menu_->GetItemRectangle(kChainSubmenuRow);
        const POINT at =
            NScreenPointIn(HandleOf(*menu_), *menu_, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        ::SetCursorPos(at.x, at.y);
    });
    keys.WaitFor("the sub-menu shows", [this] { return Shown(*chain_[0]); });
    keys.Do("Right, Down, Enter", [] {
        // All six inputs go in at once and are taken in order: Right enters at "One", Down moves
        // to "Two", whose id is 12, and Enter chooses it.
        NSendTestInput({NKeyInput(VK_RIGHT), NKeyInput(VK_RIGHT, KEYEVENTF_KEYUP), NKeyInput(VK_DOWN),
                        NKeyInput(VK_DOWN, KEYEVENTF_KEYUP), NKeyInput(VK_RETURN),
                        NKeyInput(VK_RETURN, KEYEVENTF_KEYUP)});
    });
    keys.Start();
    EXPECT_EQ(menu_->ShowModal(window_.get()), 1);
    EXPECT_TRUE(keys.IsFinished());
    EXPECT_EQ(menu_->GetChosenId(), 12);
    ExpectAllHidden();
}

TEST_F(ModalMenusWin32, MenusOpenedAtTheScreensCornerStayInsideTheWorkArea) {
    std::unique_ptr<NMenu> longMenu = MakeLongMenu(window_.get());
    // One menu of a few rows and one that needs several columns, each opened from the same corner.
    for (NMenu* menu : {menu_.get(), longMenu.get()}) {
        SCOPED_TRACE(Utf8(menu->GetID()));
        ::SetCursorPos(1015, 760);
        Settle(300);
        ModalScript script;
        // Declared outside the script because the step fills them while the menu is on the screen
        // and the checks read them after ShowModal has returned.
        RECT place{};
        RECT area{};
        script.WaitFor("the menu shows", [this, menu] { return Shown(*menu); });
        script.Do("measure", [&] {
            place = SystemRectOf(HandleOf(*menu));
            area = WorkAreaOf(HandleOf(*menu));
            // Sent in the same step as the measuring, as nothing else would end ShowModal.
            NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
        });
        script.Start();
        EXPECT_EQ(menu->ShowModal(window_.get()), 2);
        EXPECT_TRUE(LiesInside(place, area)) << Describe(place) << " for " << Describe(area);
        // Rectangles that were never filled in would pass the check above, being all zero; a real
        // width proves that a window was measured.
        EXPECT_GT(place.right - place.left, 10);
    }
    EXPECT_GT(longMenu->GetColumnCount(), 1);
}

// The last text names the item and those before it the groups that it lies in, so {"Filter",
// "Gain"} is "Gain" in the group "Filter".
NStringList PathOf(std::initializer_list<const char*> texts) {
    NStringList path;
    for (const char* text : texts)
        path.Add(NString(text));
    return path;
}

TEST_F(MenusWin32, TheChooserWindowClosesWithAcceptedOnADoubleClick) {
    NStringListBoxWithTreeWindow chooser("chooser", "Select parameter", "Parameters");
    chooser.EditState().autoSaveState = false;
    // The ids differ from the rows, so a row number returned by mistake would not pass for an id.
    chooser.AddItem(PathOf({"Filter", "Gain"}), 4);
    chooser.AddItem(PathOf({"Filter", "Frequency"}), 8);
    chooser.AddItem(PathOf({"Filter", "Quality"}), 9);
    chooser.AddItem(PathOf({"Output", "Level"}), 12);
    chooser.Actualise();
    ModalScript script;
    script.WaitFor("the chooser shows",
                   [&] { return Shown(chooser) && chooser.GetTree().IsShownOnScreen(); });
    script.Pause(200);
    script.Do("click the first group", [&] {
        NTreeControl& tree = chooser.GetTree();
        NRect row;
        tree.GetItemRectangle(chooser.FindGroup(PathOf({"Filter"})), row);
        const POINT at = NScreenPointIn(HandleOf(chooser), tree, row.right - 4, (row.top + row.bottom) / 2);
        ::SetCursorPos(at.x, at.y);
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    // "Filter" holds three items and "Output" one, so a count of 3 tells that the right group is
    // shown.
    script.WaitFor("the list shows the group", [&] { return chooser.GetShownList().GetItemCount() == 3; });
    // Longer than the system's default double-click time of 500 ms, so the click on the group does
    // not pair up with the clicks that follow.
    script.Pause(600);
    script.Do("double-click the second row", [&] {
        auto& list = chooser.GetShownList();
        // Row 1 of the group is "Frequency", added with the id 8.
        const NRect row = list.GetItemRectangle(1);
        const POINT at =
            NScreenPointIn(HandleOf(chooser), list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        ::SetCursorPos(at.x, at.y);
        // Both clicks are queued in one call at one point, which keeps them within the time and
        // distance of a double click.
        NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP),
                        NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
    });
    script.Start();
    EXPECT_EQ(chooser.ShowModal(nullptr), kModalAccepted);
    EXPECT_TRUE(script.IsFinished());
    // The id comes back through the argument and the return value tells whether there is one, so
    // both are checked.
    int32_t id = 0;
    EXPECT_TRUE(chooser.GetChosenId(id));
    EXPECT_EQ(id, 8);
}

} // namespace
