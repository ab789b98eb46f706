/*
 * Runs a seeded loop of input and destructive changes against one window and checks all surviving
 * objects after every step. `Run` rebuilds the window when it is gone, lets `Act` choose an
 * action, pumps the events and calls `CheckWorld`. Handlers can call `Havoc` themselves, so
 * objects may vanish in the middle of an event; controls are therefore held through watches and
 * looked up anew. All choices come from one generator, so an added or moved draw changes what a
 * given seed does.
 */
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include "data/xml/NXMLItem.h"
#include "foundation/containers/NStringList.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "gui/system/NSystemEvent.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NTreeControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// A user who presses, drags, turns the wheel and types at random over every list, tree, menu and the menu
// bar of a window, while the handlers of their events delete items, clear and refill lists, replace roots,
// delete menus and close the window. After each step every link must hold: indexes inside their lists, tree
// links and depths consistent, selection and top row inside the tree, menu chains between live menus, item
// events only with items still in their list or tree. Freed memory reached anywhere fails under ASan.
//
// NTESSELLA_RANDOM_STEPS sets the number of steps (20,000 by default), NTESSELLA_RANDOM_SEED the seed (1).

namespace {

constexpr uint32_t kKeySpace = 0x20;
constexpr uint32_t kKeyPageUp = 0x21;
constexpr uint32_t kKeyPageDown = 0x22;
constexpr uint32_t kKeyEnd = 0x23;
constexpr uint32_t kKeyHome = 0x24;
constexpr uint32_t kKeyA = 0x41;

// Enter, Escape, Right and Left stand here twice, so each of them is drawn 2 times in 17 and the
// other keys once.
constexpr uint32_t kKeys[] = {kKeyUp,  kKeyDown,  kKeyLeft,   kKeyRight, kKeyPageUp, kKeyPageDown,
                              kKeyEnd, kKeyHome,  kKeyEnter,  kKeySpace, kKeyEscape, kKeyTab,
                              kKeyA,   kKeyEnter, kKeyEscape, kKeyRight, kKeyLeft};

// An unset or empty variable gives the fallback. Text without a leading number gives 0, as
// `strtoll` does, and not the fallback.
int64_t EnvironmentNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    return std::strtoll(text, nullptr, 10);
}

NString Text(const std::string& text) {
    return NString::FromNarrow(text.c_str());
}

// The one source of chance in a run. The same seed gives the same sequence of draws, on which
// repeating a failed run depends.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    /// 0 .. n - 1; 0 for n <= 1.
    int32_t Below(int32_t n) {
        // For n <= 1 nothing is drawn from the engine. Callers rely on the 0 when they pass the
        // count of an empty list or menu.
        return n <= 1 ? 0 : static_cast<int32_t>(engine_() % static_cast<uint64_t>(n));
    }
    // Both ends are included: Between(-1, 3) is -1 + Below(5), so -1 to 3. Callers use this to get
    // indexes just outside a list.
    int32_t Between(int32_t low, int32_t high) { return low + Below(high - low + 1); }
    // Chance(20) is true for the draws 0 to 19 out of 0 to 99; 0 never succeeds and 100 always
    // does.
    bool Chance(int32_t percent) { return Below(100) < percent; }

private:
    std::mt19937_64 engine_;
};

/// Every item of a tree, root first, without recursion.
std::vector<NTreeControlItem*> AllItems(NTreeControlItem* root) {
    std::vector<NTreeControlItem*> items;
    if (root == nullptr)
        return items;
    items.push_back(root);
    // The vector is both the result and the queue, so items come level by level. It grows during
    // the loop, which is why the loop counts an index: `push_back` may move the storage and would
    // invalidate an iterator.
    for (size_t i = 0; i < items.size(); ++i)
        for (NTreeControlItem* child : items[i]->children)
            items.push_back(child);
    return items;
}

} // namespace

// Owns the menus and the item list that the controls merely borrow, and handles the events of all
// controls. The window and its controls belong to the fixture and may be deleted in any step, so
// members hold watches to them.
class RandomInputTest : public NGuiFixture, public NEventTarget {
protected:
    using ChooserList = NStringListBoxWithTree::ListBox;

    // Members are destroyed before the base class, whose windows can still exist at that time. A
    // list that still showed `spareList_` would then refer to a destroyed member.
    ~RandomInputTest() override {
        // Menus first: they belong to windows that the fixture deletes; the lent list goes back.
        if (auto* list = Live<NListBox>(measured_); list != nullptr && list->GetItemList() == &spareList_)
            list->LendItemList(nullptr);
        popup_.reset();
        lentBarMenu_.reset();
        lentSubmenu_.reset();
    }

    // Each step ends with a full check, so a broken link is reported in the step that broke it.
    // The loop stops after the first step with a failure, because later steps would work on
    // damaged structures.
    void Run(uint64_t seed, int64_t steps) {
        random_ = Random(seed);
        // The default equals the number of steps, which `step_` never reaches inside the loop, so
        // nothing is described unless the variable is set.
        describeFrom_ = EnvironmentNumber("NTESSELLA_RANDOM_DESCRIBE_FROM", steps);
        std::ostringstream trace;
        trace << "seed " << seed << " (NTESSELLA_RANDOM_SEED=" << seed << " NTESSELLA_RANDOM_STEPS=" << steps
              << ")";
        trace_ = trace.str();
        SCOPED_TRACE(trace_);
        for (step_ = 0; step_ < steps && !failed_; ++step_) {
            // A window whose bar was deleted is soon replaced, so that bars keep being driven.
            if (host_.IsAlive() && !bar_.IsAlive() && random_.Chance(10))
                CloseHost();
            // Showing the new window can run handlers that close it again, so `Act` may still run
            // without a window; its helpers ask the watches for what exists.
            if (!host_.IsAlive())
                BuildHost();
            Act();
            // Events that the action left waiting are handled before the checks, so that the
            // effects of their handlers belong to the same step.
            Pump();
            if (step_ >= describeFrom_)
                std::cout << "step " << step_ << ":" << DescribeMenus() << "\n";
            CheckWorld();
            CountOpenChains();
        }
        std::cout << "reached in " << step_ << " steps:";
        for (const auto& [what, count] : reached_)
            std::cout << " " << what << " " << count << ";";
        std::cout << "\n";
        // A run that never got that far proves nothing about it.
        if (!failed_ && steps >= 2000) {
            // `operator[]` creates a missing key with 0, so an event that never came fails here.
            // The counts were printed before, so such keys do not appear in the output.
            for (const char* what : kMustReach)
                EXPECT_GT(reached_[what], 0) << what << ", " << trace_;
        }
    }

    // These texts must match the keys used with `reached_` letter for letter; a misspelt one would
    // count as never reached. "bar report of a plain title" is counted too but not required.
    static constexpr const char* kMustReach[] = {
        "list check",    "tree item",     "menu item chosen", "menu choice",    "bar report of a menu",
        "window closed", "pop-up opened", "notice",           "sub-menu shown", "drop-down shown"};

    // Counts menus per step and not per opening: a sub-menu that stays shown for ten steps adds
    // ten.
    void CountOpenChains() {
        for (NMenu* menu : LiveMenus()) {
            if (!menu->IsWindowVisible())
                continue;
            if (menu->GetParentMenu() != nullptr)
                ++reached_["sub-menu shown"];
            if (menu->GetMenuBar() != nullptr)
                ++reached_["drop-down shown"];
        }
    }

    // ---- Building.

    void BuildHost() {
        // Menus that outlived the window that owned them go now.
        if (!popupOwner_.IsAlive())
            popup_.reset();
        // Both lent menus are dropped together, by the watch of the window for which one of them
        // was last made.
        if (!lentOwner_.IsAlive()) {
            lentBarMenu_.reset();
            lentSubmenu_.reset();
        }
        NWindow& window = MakeColumn({640, 1000});
        // The watch tells whether the window still exists; the plain pointer is kept beside it for
        // calls on the window, and `CloseHost` sets it to null.
        host_ = window.Watch();
        hostWindow_ = &window;
        ++generation_;

        auto& bar = Add<NMenuBar>(window, "bar");
        bar_ = bar.Watch();
        bar.OnMenu.AddHandler(Self(), &RandomInputTest::OnBarReport);
        bar.changeEvent.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        // The middle title gets menus nested up to three deep, the outer two a single level.
        for (int32_t i = 0; i < 3; ++i)
            bar.AddMenu(NMakeTextContent(Text("Title" + std::to_string(i))), MakeMenu(i == 1 ? 3 : 1, 8));
        // A title without a menu, so that the bar also reports a title alone.
        bar.AddMenu(NMakeTextContent(Text("Plain")), nullptr);

        auto& uniform = Add<NStringListBox>(window, "uniform");
        uniform_ = uniform.Watch();
        uniform.SetOption(NListBoxCore::kMultiSelect, true);
        uniform.SetOption(NListBoxCore::kItemChecks, true);
        uniform.SetOption(NListBoxCore::kItemsMovable, true);
        // This list has rows of one fixed height in two columns, while the next one measures its
        // rows and computes its column count, so both ways of layout are driven.
        uniform.SetItemHeight(16);
        uniform.SetColumnCount(2);
        uniform.SetMinimalVisibleRows(8);
        ConnectList(uniform);
        FillStrings(uniform, 50);

        auto& measured = Add<NListBox>(window, "measured");
        measured_ = measured.Watch();
        measured.SetOption(NListBoxCore::kItemChecks, true);
        measured.SetOption(NListBoxCore::kItemsMovable, true);
        measured.SetOption(NListBoxCore::kComputeColumnCount, true);
        measured.SetColumnWidth(200);
        measured.SetItemHeight(0);
        measured.SetMinimalVisibleRows(8);
        ConnectList(measured);
        FillContents(measured, 40);

        auto& tree = Add<NTreeControl>(window, "tree");
        tree_ = tree.Watch();
        tree.SetOption(NTreeControlCore::kItemChecks, true);
        tree.SetMinimalVisibleRows(12);
        ConnectTree(tree);
        ReplaceRoot(tree);

        auto& chooser = Add<NStringListBoxWithTree>(window, "chooser", NString("All"));
        chooser_ = chooser.Watch();
        for (int32_t i = 0; i < 30; ++i)
            AddChooserEntry(chooser);
        // The chooser's inner tree and both of its lists report to the same handlers as the
        // stand-alone controls. The handlers tell them apart by the sender and delete no items of
        // the chooser.
        ConnectTree(chooser.GetTree());
        ConnectList(chooser.GetList());
        ConnectList(chooser.GetSingleList());

        ShowSized(window);
        // The handlers that showing ran may have closed the window again.
        if (!host_.IsAlive())
            return;
        window.ActivateWindow();
        Pump();
    }

    /// A menu of `count` items (every fifth a separator, some with sub-menus while `depth` > 1).
    std::unique_ptr<NMenu> MakeMenu(int32_t depth, int32_t count) {
        // The caller owns the result. A watch goes into `menus_` as well, so the menu can be found
        // by `LiveMenus` and checked wherever it ends up, and drops out of there once it is
        // deleted.
        auto menu = std::make_unique<NMenu>(hostWindow_, Text("menu" + std::to_string(serial_++)));
        menus_.push_back(menu->Watch());
        menu->OnChosen.AddHandler(Self(), &RandomInputTest::OnMenuChosen);
        menu->closeEvent.AddHandler(Self(), &RandomInputTest::OnMenuClosed);
        for (int32_t i = 0; i < count; ++i)
            AddMenuItem(*menu, depth);
        return menu;
    }

    // About one entry in seven is a separator. Each level of sub-menus passes `depth` - 1, so a
    // menu made with depth 3 has at most two levels below it and the recursion ends.
    void AddMenuItem(NMenu& menu, int32_t depth) {
        if (random_.Chance(15)) {
            menu.AddSeparator();
            return;
        }
        const int32_t id = serial_++;
        // The same number serves as the entry's id and in its text, so no two entries of a run
        // share a name.
        NMenuItem& item = menu.AddItem(Text("Entry" + std::to_string(id)), std::nullopt, id);
        item.OnChoose.AddHandler(Self(), &RandomInputTest::OnMenuItemChosen);
        if (depth > 1 && random_.Chance(35))
            item.SetSubmenu(MakeMenu(depth - 1, random_.Between(1, 6)));
    }

    void FillStrings(NStringListBox& list, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            list.AddItem(std::make_unique<NStringListBoxItem>(Text("text" + std::to_string(serial_++))));
    }

    void FillContents(NListBox& list, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            list.AddItem(std::make_unique<NListBoxItem>(NewContent()));
    }

    NContentRef NewContent() {
        std::string text = "row" + std::to_string(serial_++);
        // Rows of one to four lines give measured heights that differ.
        const int32_t lines = random_.Between(0, 3);
        for (int32_t i = 0; i < lines; ++i)
            text += "\nline";
        return NMakeTextContent(Text(text));
    }

    /// A new root with a random three-level branch below it.
    void ReplaceRoot(NTreeControl& tree) {
        // Without the tree's own empty root, whether not asked for or not given, a root is made
        // here, opened so that its branch can show, and handed over with `SetRoot`.
        NTreeControlItem* root = random_.Chance(50) ? tree.CreateEmptyRoot() : nullptr;
        if (root == nullptr) {
            root = new NTreeControlItem(Text("root" + std::to_string(serial_++)));
            root->flags |= NItemFlags::kOpen;
            tree.SetRoot(root);
        }
        // At most 6 groups, 30 children and 90 leaves, 127 items with the root, which stays well
        // below the 300 at which `ChangeTree` stops inserting.
        const int32_t groups = random_.Between(0, 6);
        for (int32_t g = 0; g < groups; ++g) {
            NTreeControlItem* group = tree.AppendChild(root, NewTreeItem());
            const int32_t children = random_.Between(0, 5);
            for (int32_t c = 0; c < children; ++c) {
                NTreeControlItem* child = tree.AppendChild(group, NewTreeItem());
                const int32_t leaves = random_.Between(0, 3);
                for (int32_t l = 0; l < leaves; ++l)
                    tree.AppendChild(child, NewTreeItem());
            }
        }
    }

    std::unique_ptr<NTreeControlItem> NewTreeItem() {
        auto item = std::make_unique<NTreeControlItem>(Text("node" + std::to_string(serial_++)));
        if (random_.Chance(50))
            item->flags |= NItemFlags::kOpen;
        return item;
    }

    void AddChooserEntry(NStringListBoxWithTree& chooser) {
        NStringList path;
        // Names come from small ranges, four groups and twenty entries, so paths often share
        // groups and whole paths repeat. The number passed with each entry still differs.
        const int32_t groups = random_.Below(3);
        for (int32_t i = 0; i < groups; ++i)
            path.Add(Text("group" + std::to_string(random_.Below(4))));
        path.Add(Text("entry" + std::to_string(random_.Below(20))));
        chooser.AddItem(path, serial_++);
    }

    // Works for every list type used here; the type also selects the instance of the check
    // handlers, which cast the sender back to it.
    template <class L> void ConnectList(L& list) {
        list.OnSelect.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        list.OnScroll.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        list.OnItemsMoving.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        list.OnItemsMoved.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        list.OnEnter.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        // Two handlers: the first may delete the item, the second must then not receive it.
        list.OnItemCheck.AddHandler(Self(), &RandomInputTest::template OnListCheck<L>);
        list.OnItemCheck.AddHandler(Self(), &RandomInputTest::template OnListCheckLater<L>);
    }

    void ConnectTree(NTreeControl& tree) {
        tree.OnSelectionChange.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        tree.OnScroll.AddHandler(Self(), &RandomInputTest::OnAnyNotify);
        for (NTreeItemEvent<NTreeControlItem>* event : {&tree.OnItemCheck, &tree.OnItemOpen}) {
            // The order matters: the first handler may remove the item, and the second then fails
            // if the event still reaches it.
            event->AddHandler(Self(), &RandomInputTest::OnTreeItem);
            event->AddHandler(Self(), &RandomInputTest::OnTreeItemLater);
        }
    }

    RandomInputTest* Self() noexcept { return this; }

    // ---- Live things.

    template <class C> static C* Live(const NControlWatch& watch) { return static_cast<C*>(watch.Get()); }

    // Collects the menus that still exist and drops the watches of the others, so `menus_` does
    // not grow with every deleted menu. The plain pointers hold only until something deletes a
    // menu, so callers ask again after each change.
    std::vector<NMenu*> LiveMenus() {
        std::vector<NMenu*> menus;
        std::vector<NControlWatch> kept;
        for (const NControlWatch& watch : menus_) {
            if (NMenu* menu = Live<NMenu>(watch)) {
                menus.push_back(menu);
                kept.push_back(watch);
            }
        }
        menus_ = std::move(kept);
        return menus;
    }

    // Compares addresses without reading through `core`, so a pointer to a deleted menu can be
    // passed and simply finds nothing.
    NMenu* FindLiveMenu(const NMenuCore* core) {
        for (NMenu* menu : LiveMenus())
            if (static_cast<const NMenuCore*>(menu) == core)
                return menu;
        return nullptr;
    }

    /// The list box among the live ones that sent an event; null for none.
    NListBoxCore* FindLiveList(const NObject* sender) {
        // The sender is compared only by address; a list that is gone is not read.
        for (NListBoxCore* list : LiveLists())
            if (static_cast<const NObject*>(list) == sender)
                return list;
        return nullptr;
    }

    // The chooser contributes two lists, so up to four are returned, and none when the window is
    // gone. The pointers are good until the next change.
    std::vector<NListBoxCore*> LiveLists() {
        std::vector<NListBoxCore*> lists;
        if (auto* list = Live<NStringListBox>(uniform_))
            lists.push_back(list);
        if (auto* list = Live<NListBox>(measured_))
            lists.push_back(list);
        if (auto* chooser = Live<NStringListBoxWithTree>(chooser_)) {
            lists.push_back(&chooser->GetList());
            lists.push_back(&chooser->GetSingleList());
        }
        return lists;
    }

    std::vector<NTreeControl*> LiveTrees() {
        std::vector<NTreeControl*> trees;
        if (auto* tree = Live<NTreeControl>(tree_))
            trees.push_back(tree);
        if (auto* chooser = Live<NStringListBoxWithTree>(chooser_))
            trees.push_back(&chooser->GetTree());
        return trees;
    }

    // ---- Input.

    void Act() {
        // Out of 100: pointer moves 30, single presses or releases 10, clicks 6, double clicks 3,
        // wheel 6, keys 20, clock 8, pop-up 5, focus 2, states 2 and havoc 4. The remaining 4,
        // kinds 96 to 99, do nothing, so such a step only pumps and checks.
        const int32_t kind = random_.Below(100);
        Note("act " + std::to_string(kind));
        if (kind < 30)
            MovePointer();
        else if (kind < 40)
            PressOrRelease();
        else if (kind < 46)
            ClickSomewhere(false);
        else if (kind < 49)
            ClickSomewhere(true);
        else if (kind < 55)
            Desktop().TurnWheel(random_.Chance(20) ? random_.Between(-60, 60) : 120 * random_.Between(-3, 3));
        else if (kind < 75)
            PressKey();
        else if (kind < 83)
            Desktop().AdvanceClock(random_.Between(0, 700));
        else if (kind < 88)
            OpenPopup();
        else if (kind < 90)
            ChangeFocus();
        else if (kind < 92)
            SaveAndLoadStates();
        else if (kind < 96)
            Havoc();
    }

    /// Onto or just beside one of the shown controls or menus, or a small step from where the pointer is.
    void MovePointer() {
        if (random_.Chance(25)) {
            const NPoint at = Desktop().GetCursorPos();
            // Small steps from the current place let a pressed button turn into a drag inside the
            // same control.
            Desktop().MovePointer(at.x + random_.Between(-12, 12), at.y + random_.Between(-12, 12));
            return;
        }
        std::vector<NControl*> targets;
        for (NListBoxCore* list : LiveLists())
            targets.push_back(list);
        for (NTreeControl* tree : LiveTrees())
            targets.push_back(tree);
        if (auto* bar = Live<NMenuBar>(bar_))
            targets.push_back(bar);
        for (NMenu* menu : LiveMenus())
            if (menu->IsWindowVisible()) {
                // Menus are where the interesting links are: point at them more often.
                targets.push_back(menu);
                targets.push_back(menu);
                targets.push_back(menu);
            }
        if (targets.empty() || random_.Chance(5)) {
            // This range is wider than the 640 by 1000 window, so the pointer also gets outside
            // it.
            Desktop().MovePointer(random_.Between(0, 1300), random_.Between(0, 1040));
            return;
        }
        NControl& target = *targets[static_cast<size_t>(random_.Below(static_cast<int32_t>(targets.size())))];
        // Up to 4 pixels beyond each edge, so borders and near misses are hit too.
        NPoint aim{random_.Between(-4, target.GetWidth() + 4), random_.Between(-4, target.GetHeight() + 4)};
        // `AimAtPart` changes the point only if it finds a part on screen; otherwise the random
        // point above stays.
        if (random_.Chance(50))
            AimAtPart(target, aim);
        const int32_t x = aim.x;
        const int32_t y = aim.y;
        Note("pointer to " + Utf8(target.GetID()) + " " + std::to_string(x) + ", " + std::to_string(y));
        MoveTo(target, x, y);
    }

    /// A point on a row, a check box, a cross or a title of the target, where input does the most.
    void AimAtPart(NControl& target, NPoint& aim) {
        // Empty rectangles, such as that of a row out of view, leave the aim as it was.
        const auto middle = [&aim](const NRect& r) {
            if (r.right >= r.left && r.bottom >= r.top)
                aim = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        };
        for (NTreeControl* tree : LiveTrees()) {
            if (tree != &target)
                continue;
            // One of the twelve rows from the top row on; the index may lie past the last row and
            // then gives no item.
            NTreeControlItem* item = tree->GetItemAtIndex(tree->GetFirstVisibleIndex() + random_.Below(12));
            NRect row{0, 0, -1, -1};
            if (item == nullptr || tree->GetItemRectangle(item, row) < 0)
                return;
            if (random_.Chance(50)) {
                // The check box is asked for with the row's top measured from the client area, so
                // the client area's own top is subtracted.
                middle(tree->GetCheckBoxRectangle(item, row.top - tree->GetClientRectangle().top));
            } else {
                // The cross column lies one indent left of the content, which starts after the check box.
                middle(row);
                // With an indent of 16, an item of depth 1 under a shown root gets 2 * 16 - 8 = 24
                // pixels after the margin. With the root hidden everything moves one indent left,
                // which gives 16 - 8 = 8.
                aim.x = tree->GetClientRectangle().left + tree->GetMargin() +
                        (item->depth + (tree->HasOption(NTreeControlCore::kShowRoot) ? 1 : 0)) *
                            tree->GetIndent() -
                        tree->GetIndent() / 2;
            }
            return;
        }
        for (NListBoxCore* list : LiveLists()) {
            if (list != &target)
                continue;
            // The visible count is what the page can hold, so the index may exceed the items.
            // `max` keeps a list too small for any row at its first one.
            const int32_t index =
                list->GetFirstVisible() + random_.Below(std::max(list->GetVisibleCount(), 1));
            middle(random_.Chance(50) ? list->GetCheckBoxRectangle(index) : list->GetItemRectangle(index));
            return;
        }
        for (NMenu* menu : LiveMenus()) {
            if (menu == &target) {
                // For a menu without items the draw is 0, an index that does not exist there.
                middle(menu->GetItemRectangle(random_.Below(menu->GetItemCount())));
                return;
            }
        }
        if (auto* bar = Live<NMenuBar>(bar_); bar == &target && bar->GetItemCount() > 0)
            middle(bar->GetItemRectangle(random_.Below(bar->GetItemCount())));
    }

    uint8_t RandomButton() {
        // Left for 16 draws of 20, right for 3 and middle for 1.
        const int32_t pick = random_.Below(20);
        return pick < 16 ? kModLeftButton : pick < 19 ? kModRightButton : kModMiddleButton;
    }

    // Replaces the whole set of held keys, so keys from an earlier step are let go here. The new
    // set stays held through later steps until the next call.
    void HoldRandomKeys() {
        uint8_t held = 0;
        if (random_.Chance(25))
            held |= kModCtrl;
        if (random_.Chance(25))
            held |= kModShift;
        if (random_.Chance(5))
            held |= kModAlt;
        Desktop().SetHeldKeys(held);
    }

    // Presses and releases are independent draws: a button may go down twice in a row or come up
    // without having been down. Drags arise when pointer moves fall between a press and its
    // release.
    void PressOrRelease() {
        HoldRandomKeys();
        const uint8_t button = RandomButton();
        Note("button " + std::to_string(button));
        if (random_.Chance(55))
            Desktop().PressButton(button);
        else
            Desktop().ReleaseButton(button);
    }

    void ClickSomewhere(bool twice) {
        MovePointer();
        HoldRandomKeys();
        if (twice)
            Desktop().DoubleClick(RandomButton());
        else
            Desktop().Click(RandomButton());
    }

    void PressKey() {
        HoldRandomKeys();
        const uint32_t key = kKeys[random_.Below(static_cast<int32_t>(std::size(kKeys)))];
        Note("key " + std::to_string(key));
        Desktop().KeyDown(key);
        // One key press in five is not followed by a release, so a later press of that key meets a
        // key that is already down.
        if (random_.Chance(80))
            Desktop().KeyUp(key);
    }

    // The same pop-up is shown again nine times out of ten, so it carries over what earlier steps
    // changed in it. A new one may have no items at all.
    void OpenPopup() {
        if (popup_ == nullptr || random_.Chance(10)) {
            popup_.reset();
            popup_ = MakeMenu(3, random_.Between(0, 14));
            // Remembers the window for which the menu was made; once that is gone, `BuildHost`
            // drops the menu.
            popupOwner_ = host_;
        }
        if (!popup_->IsWindowVisible()) {
            ++reached_["pop-up opened"];
            popup_->Show(hostWindow_);
        }
    }

    // Takes the activation away as if the user had switched to another program, or gives it back
    // to the window, possibly while menus are open.
    void ChangeFocus() {
        if (random_.Chance(50))
            Desktop().ActivateOtherApplication();
        else if (host_.IsAlive())
            hostWindow_->ActivateWindow();
    }

    void SaveAndLoadStates() {
        std::vector<NControl*> controls;
        for (NListBoxCore* list : LiveLists())
            controls.push_back(list);
        for (NTreeControl* tree : LiveTrees())
            controls.push_back(tree);
        if (controls.empty())
            return;
        NControl& control =
            *controls[static_cast<size_t>(random_.Below(static_cast<int32_t>(controls.size())))];
        NXMLItem state(NString("state"));
        control.SaveState(state);
        // Some change between saving and restoring, as between two sessions.
        if (random_.Chance(50))
            Havoc();
        // The change before may have deleted the control, so its address is looked up among the
        // live ones before it is used.
        if (IsStillLive(&control))
            control.LoadState(state);
    }

    bool IsStillLive(NControl* control) {
        for (NListBoxCore* list : LiveLists())
            if (list == control)
                return true;
        for (NTreeControl* tree : LiveTrees())
            if (tree == control)
                return true;
        return false;
    }

    // ---- What handlers and the user's environment do.

    /// One destructive or replacing change somewhere.
    void Havoc() {
        // Out of 100: lists 35, the tree 25, menus 22, the bar 12, closing the window 3 and a new
        // chooser entry 3. Handlers call this too, so any of these can happen while an event of
        // the very same control is being delivered.
        const int32_t kind = random_.Below(100);
        Note("havoc " + std::to_string(kind));
        if (kind < 35)
            ChangeList();
        else if (kind < 60)
            ChangeTree();
        else if (kind < 82)
            ChangeMenus();
        else if (kind < 94)
            ChangeBar();
        else if (kind < 97)
            CloseHost();
        else if (auto* chooser = Live<NStringListBoxWithTree>(chooser_)) {
            AddChooserEntry(*chooser);
            chooser->Actualise();
        }
    }

    void ChangeList() {
        if (random_.Chance(50)) {
            if (auto* list = Live<NStringListBox>(uniform_))
                ChangeListItems(*list, [this](NStringListBox& l) { FillStrings(l, random_.Between(1, 30)); });
        } else if (auto* list = Live<NListBox>(measured_)) {
            if (random_.Chance(10)) {
                // Lent by an owner that changes it between events, or taken back.
                if (list->GetItemList() == &spareList_) {
                    // Giving null ends the loan; the list refers to `spareList_` no longer, which
                    // may then be cleared and filled again.
                    list->LendItemList(nullptr);
                } else {
                    // Filled before it is lent, with 0 to 24 rows, so an empty lent list occurs as
                    // well.
                    spareList_.Clear();
                    for (int32_t i = random_.Below(25); i > 0; --i)
                        spareList_.Add(std::make_unique<NListBoxItem>(NewContent()));
                    list->LendItemList(&spareList_);
                }
                return;
            }
            if (list->GetItemList() == &spareList_ && random_.Chance(30)) {
                // Removes a row directly from the borrowed list, without the list box taking part.
                // Its `Actualise` must then bring current row, anchor and top row back into range.
                if (spareList_.GetCount() > 0)
                    spareList_.RemoveAt(random_.Below(spareList_.GetCount()));
                list->Actualise();
                return;
            }
            ChangeListItems(*list, [this](NListBox& l) { FillContents(l, random_.Between(1, 20)); });
        }
    }

    // `count` is taken before the change and indexes are drawn from -1 to `count`, so one value
    // below and one above the valid range come up and must be coped with.
    template <class L, class Fill> void ChangeListItems(L& list, Fill fill) {
        const int32_t count = list.GetItemCount();
        const int32_t change = random_.Below(12);
        Note("list change " + std::to_string(change));
        switch (change) {
        case 0:
        case 1:
            list.DeleteItemAt(random_.Between(-1, count));
            break;
        case 2:
            list.DeleteAllItems();
            break;
        case 3:
            list.DeleteAllItems();
            // Refilling stops at 200 rows, so a list made longer here ends below 230. The test
            // uses the count from before the deletion, so a list that had 200 or more stays empty.
            if (count < 200)
                fill(list);
            break;
        case 4:
            if (count < 200)
                fill(list);
            break;
        case 5:
            list.MoveItem(random_.Between(-1, count), random_.Between(-1, count));
            break;
        case 6:
            list.SetSelected(random_.Between(-1, count), random_.Chance(50));
            break;
        case 7: {
            static constexpr NListBoxCore::Option kOptions[] = {
                NListBoxCore::kMultiSelect, NListBoxCore::kItemChecks, NListBoxCore::kItemsMovable,
                NListBoxCore::kComputeColumnCount};
            const NListBoxCore::Option option = kOptions[random_.Below(4)];
            list.SetOption(option, !list.HasOption(option));
            break;
        }
        case 8:
            // Heights from -2 and column counts from -1 are passed on purpose; `CheckList`
            // afterwards still demands at least one column and a width of at least 1.
            list.SetItemHeight(random_.Chance(50) ? 0 : random_.Between(-2, 30));
            list.SetColumnCount(random_.Between(-1, 4));
            list.Actualise();
            break;
        case 9:
            list.SetFirstVisible(random_.Between(-1, count));
            break;
        case 10:
            list.SetItemCheck(random_.Between(-1, count), static_cast<uint8_t>(random_.Below(4)),
                              random_.Chance(50));
            break;
        default:
            list.ClearMarks();
            list.Actualise();
            break;
        }
    }

    void ChangeTree() {
        auto* tree = Live<NTreeControl>(tree_);
        if (tree == nullptr)
            return;
        // These pointers hold for one change only: removing an item or replacing the root makes
        // them stale, so each call collects them again.
        std::vector<NTreeControlItem*> items = AllItems(tree->GetRoot());
        NTreeControlItem* any =
            items.empty() ? nullptr
                          : items[static_cast<size_t>(random_.Below(static_cast<int32_t>(items.size())))];
        const int32_t change = random_.Below(11);
        Note("tree change " + std::to_string(change));
        switch (change) {
        case 0:
        case 1:
            if (any != nullptr)
                tree->RemoveItem(any, random_.Chance(50));
            break;
        case 2:
            // Removing the selected item gets a case of its own, as a random pick from a large
            // tree would rarely hit it.
            if (tree->GetSelectedItem() != nullptr)
                tree->RemoveItem(tree->GetSelectedItem(), true);
            break;
        case 3:
            ReplaceRoot(*tree);
            break;
        case 4:
            tree->SetOption(NTreeControlCore::kShowRoot, !tree->HasOption(NTreeControlCore::kShowRoot));
            break;
        case 5:
            if (any != nullptr && items.size() < 300)
                tree->InsertChild(any, random_.Between(-1, 3), NewTreeItem());
            break;
        case 6:
            if (any != nullptr && !any->children.IsEmpty())
                tree->ToggleItemOpen(any);
            break;
        case 7:
            // `any` is null for a tree without items, so selecting nothing is tried as well.
            tree->SetSelectedItem(any, random_.Chance(50));
            break;
        case 8:
            if (any != nullptr)
                tree->SetFirstVisibleItem(any);
            break;
        case 9:
            if (any != nullptr)
                tree->ResetItemStates(any);
            break;
        default:
            RemoveStranger(*tree, any);
            break;
        }
    }

    /// `RemoveItem` of an item that claims a parent in the tree without being among its children changes
    /// nothing.
    void RemoveStranger(NTreeControl& tree, NTreeControlItem* parent) {
        if (parent == nullptr)
            return;
        NTreeControlItem stranger(NString("stranger"));
        stranger.parent = parent;
        stranger.depth = parent->depth + 1;
        // The false link to the first child is the trap: code that unlinks an item through its
        // neighbours before it looks for it among the children would overwrite that child's
        // `next`, which is compared below.
        stranger.previous = parent->children.IsEmpty() ? nullptr : parent->children[0];
        NTreeControlItem* selected = tree.GetSelectedItem();
        NTreeControlItem* top = tree.GetFirstVisibleItem();
        const int32_t children = parent->children.GetCount();
        NTreeControlItem* firstNext = children > 0 ? parent->children[0]->next : nullptr;
        if (tree.RemoveItem(&stranger, true))
            Fail("RemoveItem took out an item that is not among its parent's children");
        if (tree.GetSelectedItem() != selected || tree.GetFirstVisibleItem() != top ||
            parent->children.GetCount() != children ||
            (children > 0 && parent->children[0]->next != firstNext))
            Fail("RemoveItem of a stranger changed the tree");
    }

    // The menu is any live one: the pop-up, a drop-down, a sub-menu or a lent menu, open or not.
    // It is null when there is none, and the cases that need one test for that.
    void ChangeMenus() {
        std::vector<NMenu*> menus = LiveMenus();
        NMenu* menu = menus.empty()
                          ? nullptr
                          : menus[static_cast<size_t>(random_.Below(static_cast<int32_t>(menus.size())))];
        const int32_t count = menu != nullptr ? menu->GetItemCount() : 0;
        const int32_t change = random_.Below(10);
        Note("menu change " + std::to_string(change) + (menu != nullptr ? " on " + Utf8(menu->GetID()) : ""));
        switch (change) {
        case 0:
            popup_.reset();
            break;
        case 1:
            OpenPopup();
            break;
        case 2:
        case 3:
            if (menu != nullptr)
                menu->DeleteItemAt(random_.Between(-1, count));
            break;
        case 4:
            if (menu != nullptr)
                menu->DeleteAllItems();
            break;
        case 5:
            // For an empty menu this asks about index -1, which is not valid, so `GetItem` is
            // called only when there is an item to draw.
            if (menu != nullptr && menu->IsValidIndex(count - 1))
                menu->GetItem(random_.Below(count))->SetSubmenu(nullptr);
            break;
        case 6:
            // New sub-menus stop at 80 live menus, since each one brings items that may get
            // sub-menus in turn.
            if (menu != nullptr && menu->IsValidIndex(count - 1) && menus.size() < 80)
                menu->GetItem(random_.Below(count))->SetSubmenu(MakeMenu(2, random_.Between(0, 5)));
            break;
        case 7:
            // A sub-menu that its owner keeps elsewhere, deleted at some later point.
            if (lentSubmenu_ == nullptr) {
                lentSubmenu_ = MakeMenu(1, random_.Between(1, 5));
                lentOwner_ = host_;
            } else if (random_.Chance(40)) {
                lentSubmenu_.reset();
            } else if (menu != nullptr && menu != lentSubmenu_.get() && menu->IsValidIndex(count - 1)) {
                // The same menu may be lent to several items in turn, but not to one of its own,
                // which would make it its own sub-menu.
                menu->GetItem(random_.Below(count))->LendSubmenu(*lentSubmenu_);
            }
            break;
        case 8:
            if (menu != nullptr && count < 40)
                AddMenuItem(*menu, 2);
            break;
        default:
            if (menu != nullptr)
                random_.Chance(50) ? menu->Cancel() : menu->CloseMenu(random_.Between(1, 2));
            break;
        }
    }

    void ChangeBar() {
        auto* bar = Live<NMenuBar>(bar_);
        if (bar == nullptr)
            return;
        const int32_t count = bar->GetItemCount();
        const int32_t change = random_.Below(7);
        Note("bar change " + std::to_string(change));
        switch (change) {
        case 0:
            // The watch `bar_` goes dead with this. `Run` then closes the window with a chance of
            // one in ten per step, and the rebuilt window brings a new bar.
            delete bar;
            break;
        case 1:
            if (lentBarMenu_ == nullptr) {
                lentBarMenu_ = MakeMenu(2, random_.Between(1, 6));
                lentOwner_ = host_;
            }
            // For a bar without titles the draw is 0 and `GetItem` gives null, so nothing is lent.
            if (NMenuBarItem* item = bar->GetItem(random_.Below(count)))
                item->LendMenu(*lentBarMenu_);
            break;
        case 2:
            // The menu may still be lent to a title, perhaps while it is dropped down; `CheckBar`
            // then fails if the title keeps the link.
            lentBarMenu_.reset();
            break;
        case 3:
            if (count < 8)
                bar->AddMenu(NMakeTextContent(Text("More" + std::to_string(serial_++))), MakeMenu(2, 5));
            break;
        case 4:
            bar->SetActiveItem(random_.Between(-2, count));
            break;
        case 5:
            bar->OpenItemMenu(random_.Between(-1, count));
            break;
        default:
            if (NMenu* menu = bar->GetItemMenu(random_.Below(count)))
                menu->DeleteItemAt(random_.Below(menu->GetItemCount()));
            break;
        }
    }

    /// The host closes the editor: menus it keeps go before or after the window.
    void CloseHost() {
        if (!host_.IsAlive())
            return;
        // In the other half of the cases these menus outlive the window for a while, until
        // `BuildHost` drops them, so both orders of destruction are tried.
        if (random_.Chance(50)) {
            popup_.reset();
            lentBarMenu_.reset();
            lentSubmenu_.reset();
        }
        ++reached_["window closed"];
        DeleteWindow(*hostWindow_);
        hostWindow_ = nullptr;
    }

    /// Called by every handler: now and then the handler changes things.
    void MaybeHavoc() {
        // The change can raise further events whose handlers come back here. Four calls in five
        // change nothing, which keeps such chains short.
        if (random_.Chance(20))
            Havoc();
    }

    // ---- Handlers.

    void OnAnyNotify(NOnNotifyParams&) {
        ++reached_["notice"];
        MaybeHavoc();
    }

    template <class L> void OnListCheck(NOnItemParams<typename L::Item*>& params) {
        ++reached_["list check"];
        L* list = CheckListItemEvent<L>(params);
        if (list == nullptr)
            return;
        // The chooser's rows are its own; the other lists' items are the handler's to delete.
        const bool own = static_cast<NListBoxCore*>(list) == Live<NListBoxCore>(uniform_) ||
                         static_cast<NListBoxCore*>(list) == Live<NListBoxCore>(measured_);
        // From here on `params.item` may be deleted and must not be used again; after `MaybeHavoc`
        // the same holds for the list itself.
        if (own && random_.Chance(30))
            list->DeleteItem(params.item);
        MaybeHavoc();
    }

    template <class L> void OnListCheckLater(NOnItemParams<typename L::Item*>& params) {
        CheckListItemEvent<L>(params);
    }

    /// The list that sent an item event whose item is in it; fails and gives null otherwise.
    template <class L> L* CheckListItemEvent(NOnItemParams<typename L::Item*>& params) {
        // The sender is found by address among the live lists before the cast, because
        // `dynamic_cast` reads the object and would touch freed memory if the list were gone.
        NListBoxCore* core = FindLiveList(params.sender);
        L* list = dynamic_cast<L*>(core);
        if (list == nullptr) {
            Fail("an item event from a list box that is gone");
            return nullptr;
        }
        // Membership comes first; the text is read only for an item that the list still holds.
        if (list->IndexOf(params.item) < 0) {
            Fail("a list item event delivered with an item that left the list");
            return nullptr;
        }
        // Reads the item: freed memory fails under ASan.
        if (list->GetItemText(list->IndexOf(params.item)).GetLength() < 0)
            Fail("negative text length");
        return list;
    }

    void OnTreeItem(NOnItemParams<NTreeControlItem*>& params) {
        ++reached_["tree item"];
        NTreeControl* tree = CheckTreeItemEvent(params);
        if (tree == nullptr)
            return;
        // Only items of the stand-alone tree are removed here; the chooser's tree uses the same
        // handler but keeps its items.
        if (random_.Chance(25) && tree == Live<NTreeControl>(tree_))
            tree->RemoveItem(params.item, true);
        MaybeHavoc();
    }

    void OnTreeItemLater(NOnItemParams<NTreeControlItem*>& params) { CheckTreeItemEvent(params); }

    NTreeControl* CheckTreeItemEvent(NOnItemParams<NTreeControlItem*>& params) {
        // A sender that matches no live tree falls through to the failure at the end and is not
        // read.
        for (NTreeControl* tree : LiveTrees()) {
            if (static_cast<NObject*>(tree) != params.sender)
                continue;
            if (!tree->ContainsItem(params.item)) {
                Fail("a tree item event delivered with an item that left the tree");
                return nullptr;
            }
            if (params.item->GetText().GetLength() < 0)
                Fail("negative text length");
            return tree;
        }
        Fail("an item event from a tree that is gone");
        return nullptr;
    }

    void OnMenuItemChosen(NOnNotifyParams& params) {
        ++reached_["menu item chosen"];
        // The item's own event: it is delivered only while the item exists.
        if (static_cast<NMenuItem*>(params.sender)->GetText().GetLength() < 0)
            Fail("negative text length");
        MaybeHavoc();
    }

    // A menu's report needs a menu that still exists, so the sender is matched with the live menus
    // first. The chosen item may be null and is read only if there is one.
    void OnMenuChosen(NOnNotifyParams& params) {
        ++reached_["menu choice"];
        NMenu* menu = nullptr;
        for (NMenu* live : LiveMenus())
            if (static_cast<NObject*>(static_cast<NControl*>(live)) == params.sender)
                menu = live;
        if (menu == nullptr) {
            Fail("a choice reported by a menu that is gone");
            return;
        }
        if (NMenuItem* item = menu->GetChosenItem())
            if (item->GetText().GetLength() < 0)
                Fail("negative text length");
        MaybeHavoc();
    }

    /// Called at once from inside the menu's closing, perhaps with the window system's activation on the
    /// stack: an owner of a modeless menu may delete it there.
    void OnMenuClosed(NOnNotifyParams&) {
        // This runs for every menu that closes, not just the pop-up. `unique_ptr::reset` stores
        // null before it deletes, so a close event raised by that deletion finds `popup_` already
        // empty.
        if (random_.Chance(10))
            popup_.reset();
    }

    // Title, drop-down and chosen item are each compared with what exists now, since handlers that
    // ran before the report may have deleted any of them. The pointers in `params` are compared
    // and not read.
    void OnBarReport(NOnMenuBarParams<NMenu>& params) {
        ++reached_[params.menu != nullptr ? "bar report of a menu" : "bar report of a plain title"];
        auto* bar = Live<NMenuBar>(bar_);
        if (bar == nullptr || static_cast<NMenuBarCore*>(bar) != params.sender) {
            Fail("a report of a menu bar that is gone");
            return;
        }
        bool titleFound = false;
        for (int32_t i = 0; i < bar->GetItemCount(); ++i)
            titleFound = titleFound || bar->GetItem(i) == params.barItem;
        if (!titleFound)
            Fail("the bar's report carries a title that is not in the bar");
        if (params.menu != nullptr && FindLiveMenu(params.menu) == nullptr) {
            Fail("the bar's report carries a menu that was deleted");
            return;
        }
        // The item chosen may lie in a sub-menu of the drop-down.
        bool itemFound = params.menuItem == nullptr;
        for (NMenu* menu : LiveMenus())
            itemFound = itemFound || menu->IndexOf(params.menuItem) >= 0;
        // A null item is fine, as when a title without a menu was chosen, but an item without a
        // menu fails.
        if (!itemFound || (params.menuItem != nullptr && params.menu == nullptr))
            Fail("the bar's report carries a menu item that left its menu");
        MaybeHavoc();
    }

    // ---- Checks.

    /// The menus that are shown or linked, with their links.
    std::string DescribeMenus() {
        // Hidden menus without links are left out. Every entry starts with a line break, so the
        // text can follow a heading directly and is empty when there is nothing to show.
        std::string shown;
        for (NMenu* menu : LiveMenus()) {
            if (!menu->IsWindowVisible() && menu->GetParentMenu() == nullptr &&
                menu->GetOpenSubmenu() == nullptr)
                continue;
            shown += "\n  " + Utf8(menu->GetID()) + (menu->IsWindowVisible() ? " shown" : " hidden");
            if (NMenuCore* parent = menu->GetParentMenu())
                shown += ", parent " + Utf8(parent->GetList().GetID());
            if (NMenuCore* open = menu->GetOpenSubmenu())
                shown += ", open " + Utf8(open->GetList().GetID());
            if (menu->GetMenuBar() != nullptr)
                shown += ", of the bar";
            if (menu == popup_.get())
                shown += ", the pop-up";
        }
        return shown;
    }

    /// Remembers what was done, for the failure message.
    void Note(const std::string& what) {
        // Keeps the last 16 notes. One step can add several, as an action and the changes made by
        // handlers each write their own, so the history may cover fewer than 16 steps.
        recent_.push_back("step " + std::to_string(step_) + ": " + what);
        if (recent_.size() > 16)
            recent_.erase(recent_.begin());
    }

    // Records the failure without leaving the caller, so callers that cannot go on return by
    // themselves. The flag ends the loop in `Run` after the current step, and more failures of
    // that step may still be reported.
    void Fail(const std::string& what) {
        std::string history;
        for (const std::string& line : recent_)
            history += "\n  " + line;
        const std::string shown = DescribeMenus();
        ADD_FAILURE() << what << " at step " << step_ << ", " << trace_ << "; last actions:" << history
                      << "\nmenus:" << shown;
        failed_ = true;
    }

    void CheckWorld() {
        for (NListBoxCore* list : LiveLists())
            CheckList(*list, "list");
        for (NTreeControl* tree : LiveTrees())
            CheckTree(*tree);
        for (NMenu* menu : LiveMenus())
            CheckMenu(*menu);
        if (auto* bar = Live<NMenuBar>(bar_))
            CheckBar(*bar);
    }

    void CheckList(NListBoxCore& list, const char* kind) {
        const int32_t count = list.GetItemCount();
        // An empty list still has index 0 as its resting value: with 3 items 0 to 2 are accepted,
        // with none just 0. Menus come through here as well, as they are lists of items.
        const int32_t limit = std::max(count, 1);
        const auto inside = [limit](int32_t index) { return index >= 0 && index < limit; };
        // Without an item list nothing reads the indexes; the next list's `Actualise` clamps them.
        if (list.HasItemList() && (!inside(list.GetCurrentIndex()) || !inside(list.GetAnchorIndex()) ||
                                   !inside(list.GetFirstVisible())))
            Fail(Utf8(list.GetIDPath()) + ": " + kind + " index outside its list: current " +
                 std::to_string(list.GetCurrentIndex()) + ", anchor " +
                 std::to_string(list.GetAnchorIndex()) + ", first visible " +
                 std::to_string(list.GetFirstVisible()) + ", count " + std::to_string(count) + "; client " +
                 std::to_string(list.GetClientRectangle().right + 1) + " x " +
                 std::to_string(list.GetClientRectangle().bottom + 1) + ", item height " +
                 std::to_string(list.GetStoredItemHeight()) + ", columns " +
                 std::to_string(list.GetColumnCount()) + ", visible " +
                 std::to_string(list.GetVisibleCount()) + " (" + std::to_string(list.GetFullyVisibleCount()) +
                 " whole), " + (list.IsWindowVisible() ? "shown" : "hidden"));
        // The visible count is the page's capacity, which may exceed the items.
        if (list.GetVisibleCount() < 0 || list.GetFullyVisibleCount() < 0)
            Fail(std::string(kind) + " has a negative visible count");
        if (list.GetColumnCount() < 1 || list.GetColumnWidth() < 1)
            Fail(std::string(kind) + " has a column count or width below 1");
    }

    // Walks the tree by its child lists alone and compares every other link with them, so the
    // child lists are the reference for parent, depth and siblings.
    void CheckTree(NTreeControl& tree) {
        NTreeControlItem* root = tree.GetRoot();
        std::vector<NTreeControlItem*> items = AllItems(root);
        if (root != nullptr &&
            (root->parent != nullptr || root->next != nullptr || root->previous != nullptr))
            Fail("the root has a parent or siblings");
        for (NTreeControlItem* item : items) {
            const int32_t count = item->children.GetCount();
            for (int32_t i = 0; i < count; ++i) {
                // For children A, B and C, A must have no previous and B as next, B must have A
                // and C, and C must have no next.
                NTreeControlItem* child = item->children[i];
                if (child->parent != item || child->depth != item->depth + 1 ||
                    child->previous != (i > 0 ? item->children[i - 1] : nullptr) ||
                    child->next != (i + 1 < count ? item->children[i + 1] : nullptr)) {
                    Fail("tree links or depths inconsistent below " + std::to_string(item->depth));
                    return;
                }
            }
        }
        // Null passes, because a tree may have no selection; any other pointer must be found among
        // the collected items and is only compared.
        const auto inTree = [&items](NTreeControlItem* item) {
            return item == nullptr || std::find(items.begin(), items.end(), item) != items.end();
        };
        if (!inTree(tree.GetSelectedItem()))
            Fail("the tree's selection is not in the tree");
        if (!inTree(tree.GetFirstVisibleItem()))
            Fail("the tree's first visible item is not in the tree");
        if (root == nullptr && (tree.GetSelectedItem() != nullptr || tree.GetFirstVisibleItem() != nullptr))
            Fail("a tree without root keeps a selection or a top row");
    }

    void CheckMenu(NMenu& menu) {
        CheckList(menu, "menu");
        int32_t depth = 0;
        for (NMenuCore* above = menu.GetParentMenu(); above != nullptr; above = above->GetParentMenu()) {
            // Each link is looked up among the live menus before the loop follows it to the next
            // parent.
            if (FindLiveMenu(above) == nullptr) {
                Fail("a menu's parent link reaches a menu that is gone");
                return;
            }
            // Without a limit a cycle would keep the loop running forever. The 33rd parent in a
            // chain is taken as proof of one.
            if (++depth > 32) {
                Fail("a cycle of parent menus");
                return;
            }
        }
        // An open sub-menu must point back to this menu, and the two must be shown or hidden
        // together. The block after it tests the same from the child's side, for a menu whose
        // parent no longer names it as open.
        if (NMenuCore* open = menu.GetOpenSubmenu()) {
            NMenu* submenu = FindLiveMenu(open);
            if (submenu == nullptr)
                Fail("an open sub-menu link reaches a menu that is gone");
            else if (submenu->GetParentMenu() != &menu)
                Fail("an open sub-menu whose parent link is another menu");
            else if (!submenu->IsWindowVisible() && menu.IsWindowVisible())
                Fail("the open sub-menu " + Utf8(submenu->GetID()) + " of the shown " + Utf8(menu.GetID()) +
                     " is hidden");
            else if (submenu->IsWindowVisible() && !menu.IsWindowVisible())
                Fail("the open sub-menu " + Utf8(submenu->GetID()) + " shown under the hidden " +
                     Utf8(menu.GetID()) + (menu.GetMenuBar() != nullptr ? " of the bar" : ""));
        }
        if (NMenuCore* parent = menu.GetParentMenu())
            if (menu.IsWindowVisible() && !parent->GetList().IsWindowVisible())
                Fail("the sub-menu " + Utf8(menu.GetID()) + " shown while its parent " +
                     Utf8(parent->GetList().GetID()) + " is hidden");
        if (NControl* bar = menu.GetMenuBar())
            if (bar != Live<NMenuBar>(bar_))
                Fail("a menu linked to a bar that is gone");
        // Reading the text is the actual check: a chosen item that was deleted is freed memory.
        if (NMenuItem* chosen = menu.GetChosenItem())
            if (chosen->GetText().GetLength() < 0)
                Fail("negative text length");
    }

    void CheckBar(NMenuBar& bar) {
        // -1 stands for no active title, so -1 up to the last index is accepted.
        if (bar.GetActiveItem() < -1 || bar.GetActiveItem() >= bar.GetItemCount())
            Fail("the bar's active title is outside its titles");
        for (int32_t i = 0; i < bar.GetItemCount(); ++i)
            if (NMenuCore* menu = bar.GetItem(i)->GetMenu())
                if (FindLiveMenu(menu) == nullptr)
                    Fail("a bar title drops down a menu that is gone");
    }

    // The seed here is only a start value; `Run` replaces the generator.
    Random random_{1};
    std::string trace_;
    std::vector<std::string> recent_;
    /// How often each kind of event or state was reached.
    std::map<std::string, int64_t> reached_;
    int64_t step_ = 0;
    /// From this step on, the menus are described after every step.
    int64_t describeFrom_ = 0;
    bool failed_ = false;
    // Counts up over the whole run and is not reset with the window, so names in the failure
    // history point to one object each.
    int32_t serial_ = 0;
    int32_t generation_ = 0;
    NControlWatch host_;
    NWindow* hostWindow_ = nullptr;
    NControlWatch bar_;
    NControlWatch uniform_;
    NControlWatch measured_;
    NControlWatch tree_;
    NControlWatch chooser_;
    // Watches on every menu made by `MakeMenu`, whoever owns it now.
    std::vector<NControlWatch> menus_;
    // Lent to the measured list from time to time. This object stays the owner of the rows, so the
    // list must give it up before it is destroyed.
    NListBoxItemList spareList_;
    std::unique_ptr<NMenu> popup_;
    NControlWatch popupOwner_;
    std::unique_ptr<NMenu> lentBarMenu_;
    // Linked into items of other menus but owned here, so it can be deleted while such an item
    // still offers it.
    std::unique_ptr<NMenu> lentSubmenu_;
    NControlWatch lentOwner_;
};

TEST_F(RandomInputTest, HandlersThatDeleteAndReplaceLeaveEveryLinkSound) {
    // Zero or negative steps run nothing and pass, since the required events are asked for only
    // from 2000 steps on. A negative seed wraps to a large unsigned one, -1 to the highest 64-bit
    // value.
    const int64_t steps = EnvironmentNumber("NTESSELLA_RANDOM_STEPS", 20000);
    const int64_t seed = EnvironmentNumber("NTESSELLA_RANDOM_SEED", 1);
    Run(static_cast<uint64_t>(seed), steps);
}
