/*
 * Drives a tree control through real windows, input events, XML and repaints, and checks which
 * rows, selection, top row and painted shapes result. The fixture builds one small sample tree,
 * and its helpers turn rows and columns into event coordinates and turn the visible rows back into
 * a string of names. Recorders collect item events and paint calls, so that a test can compare
 * what the control posted and painted with what it expects. Build has to run before the other
 * fixture helpers, since they work on the tree it stores. Many item events are only posted by the
 * control, so tests pump or process the event queue before they look at the recorders.
 */
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTreeControl.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Item = NTreeControlItem;

// A null item becomes "-", so an expectation about a missing selection or top row fails with a
// readable text instead of dereferencing null.
std::string Name(const Item* item) {
    return item == nullptr ? "-" : Utf8(item->GetText());
}

/// Remembers the items that reach it through a tree's item events.
class ItemRecorder : public NEventTarget {
public:
    // Keeps the name and not the pointer, because a recorded item may be deleted by the tree
    // before the test compares the list.
    void OnItem(NOnItemParams<Item*>& params) { items.push_back(Name(params.item)); }
    std::vector<std::string> items;
};

/// The test style, recording the lines, crosses and check boxes that trees ask it to paint.
class RecordingStyle : public NTestStyle {
public:
    // Records first and then forwards to the base style, so painting still takes its usual course
    // while the test watches it. The overrides below work the same way.
    void PaintTreeLines(NControl& control, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2) override {
        // The four numbers are the two end points, not a normalised area: a vertical line has
        // equal left and right, a horizontal one equal top and bottom.
        lines.push_back({x1, y1, x2, y2});
        NTestStyle::PaintTreeLines(control, drawer, x1, y1, x2, y2);
    }
    void PaintTreeCross(NControl& control, NDrawer& drawer, const NRect& rectangle, bool open) override {
        crosses.push_back(rectangle);
        NTestStyle::PaintTreeCross(control, drawer, rectangle, open);
    }
    void PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                       bool current) override {
        rows.push_back(rectangle);
        NTestStyle::PaintListItem(control, drawer, rectangle, flags, current);
    }
    void PaintCheckIcon(NControl& control, NDrawer& drawer, NCheckBoxState state,
                        const NRect& rectangle) override {
        checks.push_back(state);
        NTestStyle::PaintCheckIcon(control, drawer, state, rectangle);
    }
    // These lists grow with each repaint. A test that compares counts has to clear them and then
    // cause exactly one repaint.
    std::vector<NRect> lines;
    std::vector<NRect> crosses;
    std::vector<NRect> rows;
    std::vector<NCheckBoxState> checks;
};

/// A window filled by a tree of: root { A { a1 a2 a3 } B { b1 } C }, every item open.
class TreeTest : public NGuiFixture {
protected:
    // The number of rows sets the page size, which decides the expected top rows in the scrolling
    // tests. The sample has eight rows when fully open with its root shown, so Build(3) has to
    // scroll and Build(8) shows everything at once.
    NTreeControl& Build(int32_t rows = 5, bool showRoot = true) {
        // The window's caption band and frame and the tree's frame surround the rows.
        NWindow& window =
            MakeWindow({160, rows * kRow + 3 * NTestStyle::kBorder + NTestStyle::kCaptionHeight});
        window_ = &window;
        // Has to be set before the first Add below, because Add appends through this pointer.
        tree_ = &window.AddChild<NTreeControl>("tree");
        window.SetLinkedControl(tree_);
        tree_->SetOption(NTreeControlCore::kShowRoot, showRoot);
        // The new root is open already: the rows below it show up although no flag is set on it
        // here.
        Item* root = tree_->CreateEmptyRoot();
        root->content = NMakeTextContent("root");
        Item* a = Add(root, "A");
        for (const char* name : {"a1", "a2", "a3"})
            Add(a, name);
        Add(Add(root, "B"), "b1");
        Add(root, "C");
        Show(window);
        window.ActivateWindow();
        return *tree_;
    }
    // The tree takes ownership of the item. The returned pointer is only borrowed and is dead once
    // the item or one of its ancestors is removed.
    Item* Add(Item* parent, const char* name) {
        auto item = std::make_unique<Item>(NString(name));
        item->flags |= NItemFlags::kOpen;
        return tree_->AppendChild(parent, std::move(item));
    }
    // Looks through the visible rows only, so an item in a closed branch, or a hidden root, gives
    // null. Where names repeat, the first row wins. Tests that close a branch and still need an
    // item below it must keep its pointer from before.
    Item* Find(const char* name) {
        for (Item* row = tree_->GetFirstItem(); row != nullptr; row = tree_->GetNextVisibleItem(row)) {
            if (Name(row) == name)
                return row;
        }
        return nullptr;
    }
    // Each name is followed by a space, which is why the expected strings end in one. A tree
    // without rows gives an empty string.
    std::string Rows() {
        std::string rows;
        for (Item* row = tree_->GetFirstItem(); row != nullptr; row = tree_->GetNextVisibleItem(row))
            rows += Name(row) + " ";
        return rows;
    }
    /// Events in the window's coordinates, at a point of the tree's client rectangle.
    bool Send(NSystemEventType type, int32_t x = 0, int32_t y = 0, uint32_t key = 0, int32_t wheel = 0) {
        // Mouse and key events take the same way in. Client coordinates are moved by the tree's
        // position in the window and by its client corner, so (0, 0) is the first pixel inside the
        // tree's frame.
        NSystemEvent event;
        event.type = type;
        event.x = tree_->GetWindowX() + tree_->GetClientRectangle().left + x;
        event.y = tree_->GetWindowY() + tree_->GetClientRectangle().top + y;
        event.key = key;
        event.wheelDelta = wheel;
        // The result is taken before pumping, so it tells whether the tree handled the event
        // itself, while posted follow-up events have been delivered when Send returns.
        const bool handled = tree_->ProcessKeyboardEvent(event);
        Pump();
        return handled;
    }
    bool Key(uint32_t key) { return Send(NSystemEventType::KeyDown, 0, 0, key); }
    /// The item's row centre and its content's left edge, relative to the client rectangle.
    int32_t RowY(int32_t row) const { return row * kRow + kRow / 2; }
    // A shown root takes up one column of its own. A has depth 1, so its content starts two
    // indents in with the root shown and one indent in with it hidden.
    int32_t ContentX(const Item* item) const {
        return tree_->GetMargin() +
               (item->depth + (tree_->HasOption(NTreeControlCore::kShowRoot) ? 1 : 0)) * tree_->GetIndent();
    }

    // Has to equal the row height that the test style gives a tree by default; the test of default
    // rows checks this.
    static constexpr int32_t kRow = 12;
    // Both are null until Build has run, and the helpers use them without checking.
    NWindow* window_ = nullptr;
    NTreeControl* tree_ = nullptr;
};

TEST_F(TreeTest, RowsFollowThePreOrderOfTheOpenPartWithShownAndHiddenRoot) {
    NTreeControl& tree = Build();
    EXPECT_EQ(Rows(), "root A a1 a2 a3 B b1 C ");
    // A is open after Build, so this closes it and takes its three children out of the rows.
    tree.ToggleItemOpen(Find("A"));
    EXPECT_EQ(Rows(), "root A B b1 C ");
    tree.SetOption(NTreeControlCore::kShowRoot, false);
    // A hidden root shows its children even while it is closed, and is no row of its own.
    tree.GetRoot()->flags &= static_cast<uint8_t>(~NItemFlags::kOpen);
    EXPECT_EQ(Rows(), "A B b1 C ");
    EXPECT_EQ(tree.GetPreviousVisibleItem(Find("A")), nullptr);
    EXPECT_EQ(Name(tree.GetLastVisibleItem()), "C");
    // Walking backwards gives the same rows, and indexes agree with the walk.
    std::string backwards;
    for (Item* row = tree.GetLastVisibleItem(); row != nullptr; row = tree.GetPreviousVisibleItem(row))
        backwards = Name(row) + " " + backwards;
    EXPECT_EQ(backwards, Rows());
    // With the root hidden and A closed the rows are A 0, B 1, b1 2 and C 3. Index 4 is therefore
    // the first one past the end and gives null, in step with a row count of 4.
    EXPECT_EQ(tree.GetItemIndex(Find("b1")), 2);
    EXPECT_EQ(Name(tree.GetItemAtIndex(2)), "b1");
    EXPECT_EQ(tree.GetItemAtIndex(4), nullptr);
    EXPECT_EQ(tree.GetRowCount(), 4);
}

TEST_F(TreeTest, HitTestsFindChecksCrossesAndRowsAtTheirColumns) {
    NTreeControl& tree = Build();
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    Item* a = Find("A");
    // Hit tests take coordinates that include the client corner, whereas Send adds that corner
    // itself. This is why the corner is added here and left out in the Send calls further down.
    const int32_t checkLeft = tree.GetClientRectangle().left + ContentX(a);
    const int32_t y = tree.GetClientRectangle().top + RowY(1);
    EXPECT_EQ(tree.GetItemAtY(y), a);
    EXPECT_EQ(tree.GetCheckBoxItemAt({checkLeft, y}), a);
    // The check box still answers at its left edge plus its size and no longer one pixel further
    // on.
    EXPECT_EQ(tree.GetCheckBoxItemAt({checkLeft + tree.GetCheckBoxSize(), y}), a);
    EXPECT_EQ(tree.GetCheckBoxItemAt({checkLeft + tree.GetCheckBoxSize() + 1, y}), nullptr);
    // The cross column is the one indent in front of the content. Its leftmost pixel still belongs
    // to it, the next one to the left does not.
    EXPECT_EQ(tree.GetCrossItemAt({checkLeft - tree.GetIndent(), y}), a);
    EXPECT_EQ(tree.GetCrossItemAt({checkLeft - tree.GetIndent() - 1, y}), nullptr);
    // An item without children has no cross: a click in its column selects it.
    const int32_t leafY = RowY(2);
    // a1 lies one level deeper than A, so its cross column begins where A's content begins.
    // checkLeft is thus the right column to ask about, and only the lack of children makes the
    // answer null.
    EXPECT_EQ(tree.GetCrossItemAt({checkLeft, tree.GetClientRectangle().top + leafY}), nullptr);
    tree.SetOption(NTreeControlCore::kItemChecks, false);
    EXPECT_EQ(tree.GetCheckBoxItemAt({checkLeft, y}), nullptr);
    Send(NSystemEventType::LeftButtonDown, ContentX(Find("a1")) - 2, leafY);
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a1");
    // Below the last row: handled, nothing changes.
    tree.ToggleItemOpen(Find("A"));
    // Closing A has moved the selection from a1 up to A. With B closed too, four rows remain, so y
    // = 4 * 12 + 2 = 50 lies in the empty space below C.
    tree.ToggleItemOpen(Find("B"));
    EXPECT_TRUE(Send(NSystemEventType::LeftButtonDown, 30, 4 * kRow + 2));
    EXPECT_EQ(Name(tree.GetSelectedItem()), "A");
}

TEST_F(TreeTest, ClosingMovesTheSelectionUpWithAnEventAndForgetsATopRowBelow) {
    NTreeControl& tree = Build(3);
    NPostCounter selection(tree.OnSelectionChange);
    ItemRecorder opened;
    tree.OnItemOpen.AddHandler(&opened, &ItemRecorder::OnItem);
    tree.SetSelectedItem(Find("a2"), false);
    // The top row is placed inside the branch that is about to close, so that closing has to give
    // up both the selected row and the top row.
    tree.SetFirstVisibleItem(Find("a1"));
    tree.ToggleItemOpen(Find("A"));
    EXPECT_EQ(Name(tree.GetSelectedItem()), "A");
    // One event is delivered for selecting a2 with false and closing A together.
    EXPECT_EQ(selection.Delivered(), 1);
    EXPECT_EQ(Name(tree.GetFirstVisibleItem()), "root");
    // The open event is posted for closing as well as for opening, which is why the list holds two
    // entries at the end of the test.
    EXPECT_EQ(opened.items, std::vector<std::string>{"A"});
    // Opening a branch longer than the page keeps the opened item on the page, at its top.
    tree.ToggleItemOpen(Find("A"));
    EXPECT_EQ(Name(tree.GetFirstVisibleItem()), "A");
    // An item without children neither opens nor posts.
    tree.ToggleItemOpen(Find("C"));
    Pump();
    EXPECT_EQ(opened.items.size(), 2U);
}

TEST_F(TreeTest, KeysMoveTheSelectionAndKeepItOnThePage) {
    NTreeControl& tree = Build(3);
    // The expected top rows in the table hold only for a page of three rows, so the test stops
    // here if the layout gives another number.
    ASSERT_EQ(tree.GetRowsPerPage(), 3);
    NPostCounter selection(tree.OnSelectionChange);
    struct Case {
        uint32_t key;
        const char* selected;
        const char* top;
    };
    // Each case starts from the state the one before it left, so their order matters. The rows are
    // root 0, A 1, a1 2, a2 3, a3 4, B 5, b1 6, C 7. Key 34 moves the selection by a page, from 1
    // to 4, and the top follows just far enough to show it: rows 2 to 4, so a1. Key 33 goes back
    // from 6 to 3, which puts a2 at the top. The last case shows that moving up from the first row
    // stays there and still counts as handled.
    const Case cases[] = {{36, "root", "root"}, {0x28, "A", "root"},  {34, "a3", "a1"},
                          {0x28, "B", "a2"},    {35, "C", "B"},       {0x26, "b1", "B"},
                          {33, "a2", "a2"},     {36, "root", "root"}, {0x26, "root", "root"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Key(c.key)) << c.key;
        EXPECT_EQ(Name(tree.GetSelectedItem()), c.selected) << c.key;
        EXPECT_EQ(Name(tree.GetFirstVisibleItem()), c.top) << c.key;
        // The scroll bar counts in rows, not pixels: its position is the index of the top row.
        EXPECT_EQ(tree.GetScrollBar().GetPosition(), tree.GetItemIndex(tree.GetFirstVisibleItem()));
    }
    // Left and Right reach the control base, which handles them as focus moves; key releases of the
    // tree's keys are swallowed.
    EXPECT_TRUE(Key(0x25));
    EXPECT_TRUE(Key(0x27));
    EXPECT_EQ(Name(tree.GetSelectedItem()), "root");
    EXPECT_EQ(Name(tree.GetFirstVisibleItem()), "root");
    EXPECT_TRUE(Send(NSystemEventType::KeyUp, 0, 0, 0x28));
    selection.Delivered();
}

TEST_F(TreeTest, EnterOpensAndSpaceChecksOnlyItemsWithACheckBox) {
    NTreeControl& tree = Build();
    ItemRecorder checked;
    tree.OnItemCheck.AddHandler(&checked, &ItemRecorder::OnItem);
    tree.SetSelectedItem(Find("B"), false);
    Key(13);
    EXPECT_EQ(Rows(), "root A a1 a2 a3 B C ");
    // With item checks off Space opens and closes.
    Key(32);
    EXPECT_EQ(Rows(), "root A a1 a2 a3 B b1 C ");
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    Key(32);
    EXPECT_EQ(Find("B")->flags & NItemFlags::kCheckState, 1);
    // The third state unchecks; a disabled item does not change.
    Find("B")->flags = static_cast<uint8_t>((Find("B")->flags & ~NItemFlags::kCheckState) | 2);
    Key(32);
    EXPECT_EQ(Find("B")->flags & NItemFlags::kCheckState, 0);
    Find("B")->flags &= static_cast<uint8_t>(~NItemFlags::kEnabled);
    Key(32);
    EXPECT_EQ(Find("B")->flags & NItemFlags::kCheckState, 0);
    // Two events for four presses of Space: checking B and unchecking it from the third state.
    // Opening B while item checks were off posted none, nor did the press on the disabled item.
    EXPECT_EQ(checked.items, (std::vector<std::string>{"B", "B"}));
    // An item without a check box opens and closes on Space.
    tree.SetSelectedItem(Find("A"), false);
    // The option for item checks stays on, so the missing flag on this one item is what makes
    // Space toggle the branch instead of the check.
    Find("A")->flags &= static_cast<uint8_t>(~NItemFlags::kHasCheckBox);
    Key(32);
    EXPECT_EQ(Rows(), "root A B b1 C ");
}

TEST_F(TreeTest, DoubleClickOnARowOpensItAndOnACheckBoxLeavesIt) {
    NTreeControl& tree = Build();
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    Item* a = Find("A");
    // A point 20 pixels into the content counts as the row and not as its check box, so the double
    // click closes A.
    Send(NSystemEventType::LeftButtonDown, ContentX(a) + 20, RowY(1));
    Send(NSystemEventType::LeftDoubleClick, ContentX(a) + 20, RowY(1));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_EQ(Rows(), "root A B b1 C ");
    // The same two events on the box itself must leave the check state at 0 in the end.
    Send(NSystemEventType::LeftButtonDown, ContentX(a), RowY(1));
    Send(NSystemEventType::LeftDoubleClick, ContentX(a), RowY(1));
    EXPECT_EQ(a->flags & NItemFlags::kCheckState, 0);
}

TEST_F(TreeTest, WheelScrollsThroughTheShownBarAndElseMovesTheSelection) {
    NTreeControl& tree = Build(3);
    tree.SetSelectedItem(Find("A"), false);
    // One notch down moves the top row from root to A. The selection doesn't move along, because
    // the bar is shown.
    Send(NSystemEventType::MouseWheel, 5, 5, 0, -120);
    EXPECT_EQ(Name(tree.GetFirstVisibleItem()), "A");
    EXPECT_EQ(Name(tree.GetSelectedItem()), "A");
    tree.GetScrollBar().SetVisible(false);
    Pump();
    // With the bar hidden the selection moves instead, and by a single row: a delta of three
    // notches goes from A to a1, not to a3.
    Send(NSystemEventType::MouseWheel, 5, 5, 0, -360);
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a1");
    Send(NSystemEventType::MouseWheel, 5, 5, 0, 120);
    EXPECT_EQ(Name(tree.GetSelectedItem()), "A");
}

TEST_F(TreeTest, LinesCrossesAndRowsLieAtTheirColumns) {
    RecordingStyle style;
    NTreeControl& tree = Build(8);
    window_->SetStyle(&style);
    // The style is a local variable and the window outlives it here. Being declared after the
    // style, this guard is destroyed first, so the window drops its pointer while the style still
    // exists, even when an ASSERT leaves the test early.
    struct Restore {
        NWindow& window;
        ~Restore() { window.SetStyle(nullptr); }
    } restore{*window_};
    Item* a2 = Find("a2");
    tree.SetSelectedItem(a2, false);
    // Drops whatever was recorded before, so that the counts below describe one full repaint.
    style.lines.clear();
    style.crosses.clear();
    style.rows.clear();
    window_->InvalidateInWindow();
    Desktop().PaintPending();
    const NRect& area = tree.GetClientRectangle();
    // a2 (row 3, depth 2): its own column's line runs on, A's sibling B continues the column left of it.
    const int32_t u = area.left + tree.GetMargin() + 2 * tree.GetIndent() + tree.GetLineOffset();
    const int32_t top = area.top + 3 * kRow;
    // The row covers the pixels top to top + 11, and halving in whole numbers rounds down: a row
    // from 36 to 47 has its middle at 41.
    const int32_t middle = (2 * top + kRow - 1) / 2;
    // Looks for an exact match of both end points, so a line that is one pixel too long or drawn
    // in the other direction doesn't count.
    auto has = [&](NRect line) {
        for (const NRect& l : style.lines) {
            if (l == line)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has({u, top, u, top + kRow - 1}));
    EXPECT_TRUE(
        has({u, middle, area.left + tree.GetMargin() + 3 * tree.GetIndent() - tree.GetLineGap(), middle}));
    EXPECT_TRUE(has({u - tree.GetIndent(), top, u - tree.GetIndent(), top + kRow - 1}));
    // a3 is the last child: its line stops at its middle.
    const int32_t top3 = top + kRow;
    EXPECT_TRUE(has({u, top3, u, (2 * top3 + kRow - 1) / 2}));
    // Crosses for root, A and B; one background per row.
    EXPECT_EQ(style.crosses.size(), 3U);
    EXPECT_EQ(style.rows.size(), 8U);
    // Check boxes in the rows root A a1 a2 a3: a state file's 3 paints as checked, 2 as the third state.
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    const uint8_t states[] = {0, 1, 2, 3};
    const char* names[] = {"A", "a1", "a2", "a3"};
    for (int i = 0; i < 4; ++i)
        Find(names[i])->flags =
            static_cast<uint8_t>((Find(names[i])->flags & ~NItemFlags::kCheckState) | states[i]);
    style.checks.clear();
    window_->InvalidateInWindow();
    Desktop().PaintPending();
    // Guards the iterators below, which reach up to the fifth entry.
    ASSERT_GE(style.checks.size(), 5U);
    // The first entry is skipped because it belongs to the root, whose state the test doesn't set.
    EXPECT_EQ(std::vector<NCheckBoxState>(style.checks.begin() + 1, style.checks.begin() + 5),
              (std::vector<NCheckBoxState>{NCheckBoxState::Off, NCheckBoxState::On, NCheckBoxState::Grayed,
                                           NCheckBoxState::On}));
}

TEST_F(TreeTest, StateRestoresOpenChecksSelectionAndTopRowByNamePaths) {
    NTreeControl& tree = Build(3);
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    // Closes B, so that the saved state holds a closed branch next to open ones.
    tree.ToggleItemOpen(Find("B"));
    Find("a2")->flags |= 2;
    Find("C")->flags |= 1;
    tree.SetSelectedItem(Find("a3"), false);
    tree.SetFirstVisibleItem(Find("a2"));
    NXMLItem saved("tree");
    ASSERT_TRUE(tree.SaveState(saved));
    // Change everything, then restore.
    tree.ResetItemStates(tree.GetRoot());
    // Resetting closes the root as well. It has to be open again for Find to reach C, since Find
    // sees visible rows only.
    tree.GetRoot()->flags |= NItemFlags::kOpen;
    tree.SetSelectedItem(Find("C"), false);
    // Created after the selection has been changed by hand, so the single event expected at the
    // end is the one that loading causes.
    NPostCounter selection(tree.OnSelectionChange);
    tree.LoadState(saved);
    EXPECT_EQ(Rows(), "root A a1 a2 a3 B C ");
    // a2 was saved in the third state, 2, and comes back as plainly checked, 1.
    EXPECT_EQ(Find("a2")->flags & NItemFlags::kCheckState, 1);
    EXPECT_EQ(Find("C")->flags & NItemFlags::kCheckState, 1);
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a3");
    EXPECT_EQ(Name(tree.GetFirstVisibleItem()), "a2");
    EXPECT_EQ(selection.Delivered(), 1);
}

TEST_F(TreeTest, StateSkipsUnknownNamesAndMatchesWithoutCase) {
    NTreeControl& tree = Build();
    NXMLItem state("tree");
    // Flags in a state are on for other values than 1 too. 256 is a telling one, as its lowest
    // byte is zero: cut down to eight bits it would read as off.
    state.SetAttribute("open", "256");
    NXMLItem* a = state.AddSubItem("item");
    a->SetAttribute("id", "a");
    a->SetAttribute("open", "7");
    state.AddSubItem("item")->SetAttribute("id", "nowhere");
    // The path starts below the root and is followed as far as its names match. "deeper" doesn't
    // exist under a2, so the selection stays on a2, the last item reached.
    NXMLItem* path = state.AddSubItem("selected");
    path->AddSubItem("item")->SetAttribute("id", "A");
    path->AddSubItem("item")->SetAttribute("id", "A2");
    path->AddSubItem("item")->SetAttribute("id", "deeper");
    tree.LoadState(state);
    // B has no entry in the state and is closed by loading, although it was open before.
    EXPECT_EQ(Rows(), "root A a1 a2 a3 B C ");
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a2");
    // Without a selection path the root is selected.
    tree.LoadState(NXMLItem("tree"));
    EXPECT_EQ(Name(tree.GetSelectedItem()), "root");
    EXPECT_EQ(Rows(), "root ");
}

TEST_F(TreeTest, StateReachesTheFirstOfEqualNamesOnNarrowAndWideLevels) {
    NTreeControl& tree = Build();
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    // Kept as a pointer, because the loop below closes the whole tree before each round and reads
    // C's children directly.
    Item* c = Find("C");
    // Two names that differ only in case. Names are matched without case, so both fit the entry
    // "DUP", and the first child has to win.
    Add(c, "Dup");
    Add(c, "dup");
    for (int i = 0; i < 12; ++i)
        tree.AppendChild(c, std::make_unique<Item>(NString::FromNarrow(("n" + std::to_string(i)).c_str())));
    // A few entries are looked up one by one, many through the sorted children: both agree.
    for (int entries : {1, 12}) {
        tree.ResetItemStates(tree.GetRoot());
        NXMLItem state("tree");
        state.SetAttribute("open", "1");
        NXMLItem* entry = state.AddSubItem("item");
        entry->SetAttribute("id", "c");
        entry->SetAttribute("open", "1");
        // The entries run from high to low while the children run from low to high, so a lookup
        // that relied on both having the same order would fail. With entries = 1 this loop adds
        // nothing and the level holds two entries; with 12 it adds N11 down to N1, which makes
        // thirteen.
        for (int i = entries - 1; i >= 1; --i) {
            NXMLItem* leaf = entry->AddSubItem("item");
            leaf->SetAttribute("id", NString::FromNarrow(("N" + std::to_string(i)).c_str()));
            leaf->SetAttribute("check", "1");
        }
        entry->AddSubItem("item")->SetAttribute("id", "nowhere");
        NXMLItem* dup = entry->AddSubItem("item");
        dup->SetAttribute("id", "DUP");
        dup->SetAttribute("check", "1");
        tree.LoadState(state);
        std::string checked;
        for (int32_t i = 0; i < c->children.GetCount(); ++i) {
            if ((c->children[i]->flags & NItemFlags::kCheckState) != 0)
                checked += Name(c->children[i]) + " ";
        }
        // Follows the order of the children, not of the entries. "dup" and "n0" are missing from
        // it, as neither may end up checked.
        std::string expected = "Dup ";
        for (int i = 1; i < entries; ++i)
            expected += "n" + std::to_string(i) + " ";
        EXPECT_EQ(checked, expected) << entries;
        EXPECT_NE(c->flags & NItemFlags::kOpen, 0) << entries;
    }
}

TEST_F(TreeTest, SavingWithAHiddenRootMarksItOpen) {
    NTreeControl& tree = Build(5, false);
    tree.GetRoot()->flags &= static_cast<uint8_t>(~NItemFlags::kOpen);
    NXMLItem saved("tree");
    tree.SaveState(saved);
    EXPECT_EQ(Utf8(saved.GetAttributeOr("open", "")), "1");
    // Saving changes the live tree too: the flag is set on the root itself and not just written to
    // the state.
    EXPECT_NE(tree.GetRoot()->flags & NItemFlags::kOpen, 0);
}

TEST_F(TreeTest, HelpNamesTheControlAndItsFiveInputs) {
    NTreeControl& tree = Build();
    NXMLItem help("help");
    tree.GetHelpText(help);
    EXPECT_EQ(Utf8(help.GetAttributeOr("controlname", "")), "Tree-control");
    int32_t lines = 0;
    // Counts by element name, so other kinds of sub-items in the help don't disturb the number.
    for (const NXMLItem* sub : help.GetSubItems())
        lines += sub->Name() == NString("controlitem") ? 1 : 0;
    EXPECT_EQ(lines, 5);
}

TEST_F(TreeTest, RemovingKeepsLinksAndMovesTheSelectionToTheItemInFront) {
    NTreeControl& tree = Build();
    NPostCounter selection(tree.OnSelectionChange);
    tree.SetSelectedItem(Find("b1"), false);
    // The selected b1 goes away together with its parent. The selection moves to a3, the visible
    // row just in front of B, and not to A, the sibling in front of it.
    ASSERT_TRUE(tree.RemoveItem(Find("B"), true));
    EXPECT_EQ(Rows(), "root A a1 a2 a3 C ");
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a3");
    EXPECT_EQ(selection.Delivered(), 1);
    EXPECT_EQ(Find("C")->previous, Find("A"));
    EXPECT_EQ(Find("A")->next, Find("C"));
    // An item that is not in its parent's children changes nothing.
    Item stray("stray");
    stray.parent = Find("A");
    EXPECT_FALSE(tree.RemoveItem(&stray, true));
    EXPECT_EQ(Name(tree.GetSelectedItem()), "a3");
    // Reading the counter starts it again from zero: the one event read above is not counted here
    // a second time.
    EXPECT_EQ(selection.Delivered(), 0);
    // Inserting sets depths through the whole branch.
    auto branch = std::make_unique<Item>(NString("X"));
    // Without this flag x1 would be no visible row, and Find below would give null.
    branch->flags |= NItemFlags::kOpen;
    Item* x = tree.InsertChild(Find("a1"), 0, std::move(branch));
    tree.AppendChild(x, std::make_unique<Item>(NString("x1")));
    // The root has depth 0, so A is at 1, a1 at 2, X at 3 and x1 at 4.
    EXPECT_EQ(Find("x1")->depth, 4);
    // Removing the root empties the tree.
    ASSERT_TRUE(tree.RemoveItem(tree.GetRoot(), true));
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetFirstItem(), nullptr);
}

TEST_F(TreeTest, ItemEventsOfDeletedItemsAreDropped) {
    NTreeControl& tree = Build();
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    ItemRecorder checked;
    tree.OnItemCheck.AddHandler(&checked, &ItemRecorder::OnItem);
    // Toggling only posts the event. Both events are still waiting when B is removed, and b1 is
    // deleted with it, so only the one for C may reach the recorder. Pumping in between would
    // defeat the test.
    tree.ToggleItemCheck(Find("b1"));
    tree.ToggleItemCheck(Find("C"));
    tree.RemoveItem(Find("B"), false);
    gEventProcessor.ProcessEvents();
    EXPECT_EQ(checked.items, std::vector<std::string>{"C"});
    // A first handler that replaces the root leaves the next one nothing.
    struct Replacer : NEventTarget {
        NTreeControl* tree = nullptr;
        void OnItem(NOnItemParams<Item*>&) { tree->CreateEmptyRoot(); }
    } replacer;
    replacer.tree = &tree;
    tree.OnItemCheck.AddHandler(&replacer, &Replacer::OnItem);
    ItemRecorder late;
    tree.OnItemCheck.AddHandler(&late, &ItemRecorder::OnItem);
    checked.items.clear();
    tree.ToggleItemCheck(Find("a1"));
    gEventProcessor.ProcessEvents();
    EXPECT_EQ(checked.items, std::vector<std::string>{"a1"});
    EXPECT_TRUE(late.items.empty());
}

TEST_F(TreeTest, RowHeightStaysADivisorWhateverTheDescriptionSays) {
    NTreeControl& tree = Build();
    struct Case {
        const char* height;
        int32_t stored;
        /// Flags other than 0 are on, whatever their sign or size.
        const char* flag;
    };
    // Zero and negative heights are stored as 0, and too large ones are cut to 32767. The long
    // flag is 2 to the power of 64, whose lower 64 bits are all zero, so a reader that simply
    // wrapped around would take it for off.
    const Case cases[] = {{"0", 0, "7"}, {"-40", 0, "-1"}, {"99999999999", 32767, "18446744073709551616"}};
    for (const Case& c : cases) {
        const char* height = c.height;
        // A tree control reads its items with its attributes: these are the ones the fixture builds.
        NXMLItem element("treecontrol");
        NXMLItem* root = element.AddSubItem("item");
        for (const char* name : {"A", "B", "C"})
            root->AddSubItem("item")->SetAttribute("text", name);
        element.SetAttribute("itemheight", height);
        element.SetAttribute("minvisiblerows", "-3");
        // The first load turns both options off, so that the checks after the second load can't
        // pass on values left over from the case before.
        element.SetAttribute("showroot", "0");
        element.SetAttribute("itemchecks", "0");
        tree.LoadFromXml(element);
        element.SetAttribute("showroot", c.flag);
        element.SetAttribute("itemchecks", c.flag);
        tree.LoadFromXml(element);
        // Heights in pixels are divided by the row height, so it has to be at least 1 even when
        // the stored height is 0.
        EXPECT_GE(tree.GetRowHeight(), 1) << height;
        EXPECT_EQ(tree.GetStoredItemHeight(), c.stored) << height;
        EXPECT_EQ(tree.GetMinimalVisibleRows(), 0);
        EXPECT_TRUE(tree.HasOption(NTreeControlCore::kShowRoot)) << c.flag;
        EXPECT_TRUE(tree.HasOption(NTreeControlCore::kItemChecks)) << c.flag;
        // Layout, a jump to the last row and a repaint all have to work with these heights,
        // including 32767, where a single row is far taller than the window.
        tree.Actualise();
        Key(35);
        Desktop().PaintPending();
        EXPECT_EQ(Name(tree.GetSelectedItem()), "C") << height;
    }
}

TEST_F(TreeTest, DefaultRowsAreTheStyleMetricAndSetHeightsAreScaledOnce) {
    // A style at size 1.5: its row metric is final pixels, sizes that code gives grow by half.
    struct HalfAgainStyle : RecordingStyle {
        int32_t GetMetric(NStdMetric metric) override {
            // Already in final pixels: scaling it again would give 49 instead of 33.
            return metric == NStdMetric::DefaultTreeItemHeight ? 33 : RecordingStyle::GetMetric(metric);
        }
        int32_t ConvertSizeY(int32_t size) override { return size * 3 / 2; }
    } scaled;
    NTreeControl& tree = Build();
    EXPECT_EQ(tree.GetRowHeight(), kRow);
    window_->SetStyle(&scaled);
    tree.Actualise();
    Desktop().PaintPending();
    EXPECT_EQ(tree.GetRowHeight(), 33) << "the default follows a style change";
    ASSERT_GE(scaled.rows.size(), 2U);
    EXPECT_EQ(scaled.rows[1].top - scaled.rows[0].top, 33);

    tree.SetItemHeight(20);
    // 20 * 3 / 2 = 30. The height of 16 read from XML below becomes 24 in the same way; scaled
    // twice it would be 36.
    EXPECT_EQ(tree.GetRowHeight(), 30);
    NXMLItem element("treecontrol");
    element.SetAttribute("itemheight", "16");
    tree.LoadFromXml(element);
    EXPECT_EQ(tree.GetRowHeight(), 24);
    window_->SetStyle(nullptr);
}

TEST_F(TreeTest, IndentCrossesAndCheckBoxesGrowWithTheStyleOnce) {
    // At size 1.5 every length of the tree's geometry grows by half, as its rows do.
    struct HalfAgainStyle : RecordingStyle {
        int32_t ConvertSizeX(int32_t size) override { return size * 3 / 2; }
        int32_t ConvertSizeY(int32_t size) override { return size * 3 / 2; }
    } scaled;
    NTreeControl& tree = Build();
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    window_->SetStyle(&scaled);
    tree.Actualise();
    Desktop().PaintPending();
    Item* a = Find("A");
    NRect row;
    ASSERT_EQ(tree.GetItemRectangle(a, row), 1);
    const NRect area = tree.GetClientRectangle();
    // A is at depth 1 below the shown root: its content starts two indents of 21 and a margin of 6 in.
    const NRect box = tree.GetCheckBoxRectangle(a, row.top - area.top);
    EXPECT_EQ(box.left, area.left + 6 + 2 * 21);
    // Both edges belong to the box, so its width needs the + 1. GetCheckBoxSize stays in unscaled
    // units under this style, while the rectangle is scaled.
    EXPECT_EQ(box.right - box.left + 1, tree.GetCheckBoxSize() * 3 / 2);
    EXPECT_EQ(tree.GetCheckBoxItemAt({box.right, (box.top + box.bottom) / 2}), a);
    ASSERT_FALSE(scaled.crosses.empty());
    // 9 * 3 / 2 is 13 in whole numbers.
    for (const NRect& cross : scaled.crosses)
        EXPECT_EQ(cross.right - cross.left, 13) << "a cross of 9 units";
    // A's cross sits on its column's line, 7 pixels into the column, and opens it from there.
    const int32_t u = box.left - 21 + 7;
    const int32_t middle = (row.top + row.bottom) / 2;
    EXPECT_EQ(tree.GetCrossItemAt({u, middle}), a);
    const auto hasLine = [&](NRect line) {
        return std::find(scaled.lines.begin(), scaled.lines.end(), line) != scaled.lines.end();
    };
    EXPECT_TRUE(hasLine({u, middle, box.left - 6, middle})) << "the connector stops a gap of 6 short";
    // The style is local to this test, so the window has to let go of it before it is destroyed.
    window_->SetStyle(nullptr);
}

TEST_F(TreeTest, WithoutARootNothingIsPaintedAndEventsGoToTheBase) {
    NTreeControl& tree = Build();
    tree.SetRoot(nullptr);
    // With a root this key is handled; without one the tree has no row to move to and reports the
    // event as not handled.
    EXPECT_FALSE(Key(36));
    EXPECT_FALSE(Send(NSystemEventType::LeftButtonDown, 5, 5));
    EXPECT_EQ(tree.GetFirstItem(), nullptr);
    EXPECT_EQ(tree.GetLastVisibleItem(), nullptr);
    NXMLItem state("tree");
    // Saving and loading a tree without a root only have to get through; there is nothing to
    // compare.
    tree.SaveState(state);
    tree.LoadState(state);
    // A hidden root without children shows nothing and selects nothing.
    tree.CreateEmptyRoot();
    tree.SetOption(NTreeControlCore::kShowRoot, false);
    Key(36);
    Key(0x28);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // The maximum is the row count minus one, so a tree with no rows has -1 and not 0.
    EXPECT_EQ(tree.GetScrollBar().GetMaximum(), -1);
}

/// Random changes and input over a tree, with every link and the scrolling state checked after each step.
TEST_F(TreeTest, RandomOperationsKeepEveryLinkConsistent) {
    NTreeControl& tree = Build(4);
    tree.SetOption(NTreeControlCore::kItemChecks, true);
    // The fixed seed gives the same sequence on every run, so a step number printed by a failing
    // check can be reached again.
    std::mt19937 random(19);
    std::vector<Item*> all;
    // Gathers the items through their children and not through the visible rows, so items in
    // closed branches are checked and can be picked as well. It runs anew in each step, since the
    // step before may have deleted items whose pointers are still in the list.
    auto collect = [&] {
        all.clear();
        std::vector<Item*> pending{tree.GetRoot()};
        while (!pending.empty()) {
            Item* item = pending.back();
            pending.pop_back();
            if (item == nullptr)
                continue;
            all.push_back(item);
            for (int32_t i = 0; i < item->children.GetCount(); ++i) {
                Item* child = item->children[i];
                ASSERT_EQ(child->parent, item);
                ASSERT_EQ(child->depth, item->depth + 1);
                ASSERT_EQ(child->previous, i > 0 ? item->children[i - 1] : nullptr);
                ASSERT_EQ(child->next, i + 1 < item->children.GetCount() ? item->children[i + 1] : nullptr);
                pending.push_back(child);
            }
        }
    };
    const uint32_t keys[] = {13, 32, 33, 34, 35, 36, 0x26, 0x28};
    for (int step = 0; step < 3000; ++step) {
        collect();
        // A failed ASSERT inside collect only leaves the lambda, so the test has to look for the
        // failure itself and stop before it uses a broken tree.
        if (HasFatalFailure())
            return;
        auto pick = [&] { return all.empty() ? nullptr : all[random() % all.size()]; };
        switch (random() % 8) {
        case 0:
            // The position runs from -1 to 2, so it may lie in front of the first child or past
            // the last one; the links have to hold either way.
            if (Item* parent = pick())
                tree.InsertChild(parent, static_cast<int32_t>(random() % 4) - 1,
                                 std::make_unique<Item>(NString::FromNarrow(std::to_string(step).c_str())));
            break;
        case 1:
            // The pick may be the root, which empties the tree. A new root is made then, so that
            // later steps have something to work on.
            tree.RemoveItem(pick(), true);
            if (tree.GetRoot() == nullptr)
                tree.CreateEmptyRoot();
            break;
        case 2:
            tree.ToggleItemOpen(pick());
            break;
        case 3:
            Key(keys[random() % 8]);
            break;
        case 4:
            // The points reach down to y = 59, while four rows cover only 48 pixels, so some
            // clicks fall below the last row of the page.
            Send(random() % 2 ? NSystemEventType::LeftButtonDown : NSystemEventType::LeftDoubleClick,
                 static_cast<int32_t>(random() % 120), static_cast<int32_t>(random() % 60));
            break;
        case 5:
            Send(NSystemEventType::MouseWheel, 5, 5, 0, random() % 2 ? 120 : -120);
            break;
        case 6:
            tree.SetOption(NTreeControlCore::kShowRoot, random() % 2 == 0);
            break;
        default:
            tree.MakeItemVisible(pick());
            break;
        }
        Pump();
        Item* selected = tree.GetSelectedItem();
        // A selection left on a removed item would show here, as the tree no longer contains it.
        ASSERT_TRUE(selected == nullptr || tree.ContainsItem(selected)) << step;
        Item* top = tree.GetFirstVisibleItem();
        // An index of 0 or more means that the top row is still a visible one, and not an item in
        // a closed branch or a root that has been hidden.
        ASSERT_TRUE(top == nullptr || tree.GetItemIndex(top) >= 0) << step;
        ASSERT_EQ(tree.GetScrollBar().GetMaximum(), tree.GetRowCount() - 1) << step;
    }
}

} // namespace
