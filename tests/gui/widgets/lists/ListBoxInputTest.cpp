/*
 * Drives a string list box with simulated mouse, wheel and keyboard input and checks the marks,
 * current item, item order, scroll position, posts and paints that result. The tests build a list
 * with Build or BuildMulti, aim with CentreOf or a rectangle taken from the list, send input and
 * let the events be handled before they look. Marks and Order turn the list built last into
 * strings to compare. State carries on from step to step inside a test, so the order of the steps
 * is part of what is checked.
 */
#include "ListBoxTestSupport.h"

#include "gui/widgets/NScrollBar.h"
#include "support/NPostCounter.h"

namespace {

constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyPageDown = 34;
constexpr uint32_t kKeyEnd = 35;
constexpr uint32_t kKeyHome = 36;

class ListBoxInput : public ListBoxFixture {
protected:
    // Takes options as a bit mask but picks out just the two bits named in the loop; a different
    // bit has no effect here. The setup callback applies them, so they are in place before Build
    // adds the items.
    NStringListBox& BuildMulti(int32_t count, uint16_t options = 0) {
        return Build(count,
                     [&](NStringListBox& l) {
                         l.SetItemHeight(10);
                         l.SetOption(NListBoxCore::kMultiSelect, true);
                         for (const auto option : {NListBoxCore::kItemChecks, NListBoxCore::kItemsMovable})
                             if ((options & option) != 0)
                                 l.SetOption(option, true);
                     },
                     {200, 160});
    }
    /// Presses at one item, moves to another and releases there.
    void Drag(int32_t from, NPoint to) {
        const NPoint start = CentreOf(from);
        MoveTo(*list_, start.x, start.y);
        // Each stage is pumped on its own, so the list handles the press at the start before the
        // pointer moves on. The way to the target is a single MoveTo.
        Desktop().PressButton(kModLeftButton);
        Pump();
        MoveTo(*list_, to.x, to.y);
        Pump();
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
};

TEST_F(ListBoxInput, SingleSelectionFollowsPressesAndPostsOnlyChanges) {
    NStringListBox& list = Build(20, [](NStringListBox& l) { l.SetItemHeight(10); });
    // Delivered counts from its previous call on: the same counter gives 1 after the first press
    // and 0 after the second, which changed nothing.
    NPostCounter selected(list.OnSelect);
    PressAt(CentreOf(3));
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    EXPECT_EQ(selected.Delivered(), 1);
    PressAt(CentreOf(3));
    EXPECT_EQ(selected.Delivered(), 0);
    // The current item goes from 3 to 5, yet with false as the second argument nothing is posted.
    list.SetSelected(5, false);
    EXPECT_EQ(selected.Delivered(), 0);
}

TEST_F(ListBoxInput, CtrlShiftAndPlainClicksFollowTheAnchorRules) {
    NStringListBox& list = BuildMulti(10);
    EXPECT_EQ(Marks(), "0"); // Actualise marks the current item.
    PressAt(CentreOf(2));
    EXPECT_EQ(Marks(), "2");
    // Shift marks from the anchor, 2, to the pressed item and leaves the anchor where it is. The
    // next Shift press, at 1, therefore starts from 2 again and drops 3 to 5.
    PressAt(CentreOf(5), kModShift);
    EXPECT_EQ(Marks(), "2 3 4 5");
    EXPECT_EQ(list.GetAnchorIndex(), 2);
    PressAt(CentreOf(1), kModShift);
    EXPECT_EQ(Marks(), "1 2");
    PressAt(CentreOf(7), kModCtrl);
    EXPECT_EQ(Marks(), "1 2 7");
    // Ctrl on a marked item takes its mark away but still makes it the anchor. The next press
    // shows this: Ctrl with Shift at 4 adds 2 to 4 and keeps 1 and 7, whereas an anchor left at 7
    // would have added 4 to 7.
    PressAt(CentreOf(2), kModCtrl);
    EXPECT_EQ(Marks(), "1 7");
    PressAt(CentreOf(4), kModCtrl | kModShift);
    EXPECT_EQ(Marks(), "1 2 3 4 7");
    PressAt(CentreOf(6));
    EXPECT_EQ(Marks(), "6");
    Key('A', kModCtrl);
    EXPECT_EQ(Marks(), "0 1 2 3 4 5 6 7 8 9");
}

// Shift with the keys extends the range below the view: the current item scrolls into view, so that the
// user sees where the range ends.
TEST_F(ListBoxInput, ShiftKeysExtendTheRangeWithTheCurrentItemInView) {
    NStringListBox& list = BuildMulti(100);
    const int32_t page = list.GetVisibleCount();
    Key(kKeyPageDown, kModShift);
    Key(kKeyPageDown, kModShift);
    // A page step is one GetVisibleCount, so two steps from item 0 end at 2 * page, while the
    // anchor stays at 0.
    EXPECT_EQ(list.GetCurrentIndex(), 2 * page);
    EXPECT_EQ(list.GetAnchorIndex(), 0);
    EXPECT_EQ(list.GetFirstMarked(), 0);
    EXPECT_NE(list.GetItemFlags(2 * page) & NItemFlags::kMarked, 0);
    EXPECT_GT(list.GetFirstVisible(), 0);
    EXPECT_LT(list.GetCurrentIndex(), list.GetFirstVisible() + list.GetFullyVisibleCount());
    // Going back one item shortens the range to end at 2 * page - 1, so the former end loses its
    // mark.
    Key(kKeyUp, kModShift);
    EXPECT_EQ(list.GetItemFlags(2 * page) & NItemFlags::kMarked, 0);
}

// A pointer that stays within one row, with or without a held button, changes nothing and paints nothing.
TEST_F(ListBoxInput, MovesWithinOneRowPaintNothing) {
    NStringListBox& list = BuildMulti(30, NListBoxCore::kItemsMovable);
    const NRect row = list.GetItemRectangle(2);
    MoveTo(list, row.left + 2, row.top + 1);
    // Settles the hover and the selection on row 2 first, so that the passes below have nothing
    // left to change.
    PressAt({row.left + 2, row.top + 1});
    for (const uint8_t held : {uint8_t{0}, uint8_t{kModLeftButton}}) {
        if (held != 0)
            Desktop().PressButton(kModLeftButton);
        Pump();
        Desktop().PaintPending();
        // Read after the pending paints are done, so that the press and earlier changes are not
        // counted against the moves.
        const int32_t paints = Desktop().GetPaintCount(*window_);
        // A step of 7 flips x between even and odd, which switches y between one pixel below the
        // row's top and one above its bottom.
        for (int32_t x = row.left + 2; x < row.right - 2; x += 7)
            MoveTo(list, x, row.top + (x % 2 == 0 ? 1 : row.bottom - row.top - 1));
        Pump();
        Desktop().PaintPending();
        if (held != 0)
            Desktop().ReleaseButton(kModLeftButton);
        EXPECT_EQ(Desktop().GetPaintCount(*window_), paints) << "held " << int{held};
    }
    EXPECT_EQ(Order(), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29");
    EXPECT_EQ(Marks(), "2");
}

TEST_F(ListBoxInput, ShiftRangeAfterTheListShrankStaysInTheList) {
    NStringListBox& list = BuildMulti(10);
    PressAt(CentreOf(8));
    ASSERT_EQ(list.GetAnchorIndex(), 8);
    // Ten items less six leaves indexes 0 to 3, so the anchor at 8 has to come back into that
    // range. The marks 1 to 3 after the Shift press show that it lands on the last item, 3.
    for (int i = 0; i < 6; ++i)
        list.DeleteItemAt(list.GetItemCount() - 1);
    EXPECT_LT(list.GetAnchorIndex(), 4);
    PressAt(CentreOf(1), kModShift);
    EXPECT_EQ(Marks(), "1 2 3");
}

TEST_F(ListBoxInput, DraggingMovesTheCurrentItemAndPostsEachStep) {
    NStringListBox& list = Build(10, [](NStringListBox& l) {
        l.SetItemHeight(10);
        l.SetOption(NListBoxCore::kItemsMovable, true);
    });
    NPostCounter moving(list.OnItemsMoving);
    NPostCounter moved(list.OnItemsMoved);
    // One jump over three rows counts as one step: OnItemsMoving arrives once, not three times.
    // Item 1 ends at index 4, and items 2 to 4 each move up by one.
    Drag(1, CentreOf(4));
    EXPECT_EQ(Order(), "0 2 3 4 1 5 6 7 8 9");
    EXPECT_EQ(list.GetCurrentIndex(), 4);
    EXPECT_EQ(moving.Delivered(), 1);
    EXPECT_EQ(moved.Delivered(), 1);
}

TEST_F(ListBoxInput, DraggingScatteredMarksKeepsTheirOrderAndPacksAtTheEnds) {
    struct Case {
        std::vector<int32_t> marks;
        int32_t from, to;
        const char* order;
    };
    // The marked items shift by to - from. In the second case that is -2: 5 goes to index 3 and 8
    // to 6, while 1 would go to -1 and stops at 0. In the last case it is +2: 9 stays at the end,
    // and 7 stops in front of it at index 8, which keeps their order.
    const Case cases[] = {
        {{2, 4}, 4, 1, "2 4 0 1 3 5 6 7 8 9"},
        {{1, 5, 8}, 5, 3, "1 0 2 5 3 4 8 6 7 9"},
        {{1, 5, 8}, 5, 7, "0 2 3 1 4 6 7 5 9 8"},
        {{7, 9}, 7, 9, "0 1 2 3 4 5 6 8 7 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        NStringListBox& list = BuildMulti(10, NListBoxCore::kItemsMovable);
        // Build leaves the current item 0 marked, and with that mark it would travel along with
        // the others.
        list.SelectAll(false, false);
        for (const int32_t mark : c.marks)
            list.SetMarked(mark, true, false);
        list.SetSelected(c.from, false);
        // The press lands on an item that is already marked. The other marks have to survive it,
        // or just one item would move.
        Drag(c.from, CentreOf(c.to));
        EXPECT_EQ(Order(), c.order);
    }
}

TEST_F(ListBoxInput, DraggingPastTheBottomScrollsWithEachMove) {
    NStringListBox& list = Build(100, [](NStringListBox& l) {
        l.SetItemHeight(10);
        l.SetOption(NListBoxCore::kItemsMovable, true);
    });
    const NRect area = list.GetClientRectangle();
    const NPoint start = CentreOf(0);
    MoveTo(list, start.x, start.y);
    Desktop().PressButton(kModLeftButton);
    Pump();
    // The pointer goes 5, 10 and then 15 pixels below the client area. These moves scroll the list
    // and take the dragged item along as the current one, which the comparison with the text of
    // item 0 confirms.
    for (int step = 1; step <= 3; ++step) {
        MoveTo(list, start.x, area.bottom + 5 * step);
        Pump();
    }
    const int32_t current = list.GetCurrentIndex();
    EXPECT_GT(current, list.GetFullyVisibleCount());
    EXPECT_GT(list.GetFirstVisible(), 0);
    EXPECT_EQ(list.GetItemText(current), ItemText(0));
    Desktop().ReleaseButton(kModLeftButton);
    Pump();
}

TEST_F(ListBoxInput, CheckBoxPressTogglesWithoutSelectingAndShowsItsCursor) {
    NStringListBox& list = Build(10, [](NStringListBox& l) {
        l.SetItemHeight(12);
        l.SetOption(NListBoxCore::kItemChecks, true);
    });
    int32_t checks = 0;
    struct Counter : NEventTarget {
        int32_t* count;
        void On(NOnItemParams<NStringListBoxItem*>&) { ++*count; }
    } counter;
    counter.count = &checks;
    list.OnItemCheck.AddHandler(&counter, &Counter::On);
    const NRect box = list.GetCheckBoxRectangle(3);
    ASSERT_FALSE(NRectIsEmpty(box));
    NCursor* cursor = nullptr;
    EXPECT_EQ(list.GetCursorAt(box.left, box.top, cursor), NStdCursor::Link);
    EXPECT_NE(list.GetCursorAt(box.right + 3, box.top, cursor), NStdCursor::Link);
    PressAt({box.left + 1, box.top + 1});
    EXPECT_EQ(list.GetItemFlags(3) & NItemFlags::kCheckState, 1);
    // A press in the box toggles the check but leaves item 0 current, unlike a press elsewhere on
    // a row.
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(checks, 1);
    // The enabled bit is cleared directly in the item. From then on the box shows the No cursor,
    // and a press on it leaves the check state at 0.
    list.GetItem(4)->flags &= static_cast<uint8_t>(~NItemFlags::kEnabled);
    const NRect disabled = list.GetCheckBoxRectangle(4);
    EXPECT_EQ(list.GetCursorAt(disabled.left, disabled.top, cursor), NStdCursor::No);
    PressAt({disabled.left, disabled.top});
    EXPECT_EQ(list.GetItemFlags(4) & NItemFlags::kCheckState, 0);
}

TEST_F(ListBoxInput, ToggleSetsEveryMarkedEnabledItemFromTheClickedOne) {
    NStringListBox& list = BuildMulti(6, NListBoxCore::kItemChecks);
    list.SetItemCheck(1, 2, false);
    for (const int32_t i : {1, 2, 3})
        list.SetMarked(i, true, false);
    list.GetItem(3)->flags &= static_cast<uint8_t>(~NItemFlags::kEnabled);
    // The new state is worked out once, from the clicked item 2, which goes from 0 to 1, and is
    // then given to the marked items that are enabled. So item 1 goes from 2 to 1 whatever its own
    // next state would be, and the disabled item 3 stays at 0.
    list.ToggleItemCheck(2, false);
    EXPECT_EQ(list.GetItemFlags(1) & 3, 1);
    EXPECT_EQ(list.GetItemFlags(2) & 3, 1);
    EXPECT_EQ(list.GetItemFlags(3) & 3, 0);
    list.ToggleItemCheck(1, false);
    EXPECT_EQ(list.GetItemFlags(1) & 3, 0);
}

TEST_F(ListBoxInput, NavigationKeysMoveTheCurrentItemAndStayHandledAtTheEnds) {
    NStringListBox& list = Build(50, [](NStringListBox& l) {
        l.SetItemHeight(10);
        l.SetColumnCount(2);
    });
    struct Step {
        uint32_t key;
        int32_t current;
    };
    const int32_t page = list.GetVisibleCount();
    // Two columns fill row by row, so Down and Up go by 2 and Right and Left by 1: 0, 2, 3, 2, 0.
    // At the ends a key leaves the current item where it is, as with Up at 0 or Down at 49.
    for (const Step s : {Step{kKeyDown, 2}, Step{kKeyRight, 3}, Step{kKeyLeft, 2}, Step{kKeyUp, 0},
                         Step{kKeyUp, 0}, Step{kKeyPageDown, page}, Step{kKeyEnd, 49}, Step{kKeyDown, 49},
                         Step{kKeyPageDown, 49}, Step{kKeyHome, 0}}) {
        Key(s.key);
        EXPECT_EQ(list.GetCurrentIndex(), s.current) << "key " << s.key;
    }
    EXPECT_EQ(list.GetFirstVisible(), 0);
    Key(kKeyEnd);
    EXPECT_GE(list.GetFirstVisible() + list.GetFullyVisibleCount(), 50);
}

TEST_F(ListBoxInput, EnterAndSpaceToggleChecksOnlyWhereThereIsOne) {
    NStringListBox& list = Build(5, [](NStringListBox& l) {
        l.SetItemHeight(10);
        l.SetOption(NListBoxCore::kItemChecks, true);
    });
    // The event is passed straight to the list because the return value, whether the key was
    // handled, matters here, and Key does not give it back.
    NSystemEvent space;
    space.type = NSystemEventType::KeyDown;
    space.key = kKeySpace;
    EXPECT_TRUE(list.ProcessKeyboardEvent(space));
    EXPECT_EQ(list.GetItemFlags(0) & 3, 1);
    Key(kKeyEnter);
    EXPECT_EQ(list.GetItemFlags(0) & 3, 0);
    list.SetOption(NListBoxCore::kItemChecks, false);
    EXPECT_FALSE(list.ProcessKeyboardEvent(space));
    NSystemEvent enter = space;
    enter.key = kKeyEnter;
    EXPECT_FALSE(list.ProcessKeyboardEvent(enter));
    // The counter is the one thing that changed since Enter was refused: with a handler on OnEnter
    // the list takes the key, and its KeyUp as well.
    NPostCounter entered(list.OnEnter);
    EXPECT_TRUE(list.ProcessKeyboardEvent(enter));
    EXPECT_EQ(entered.Delivered(), 1);
    enter.type = NSystemEventType::KeyUp;
    EXPECT_TRUE(list.ProcessKeyboardEvent(enter));
}

TEST_F(ListBoxInput, WheelScrollsThroughAShownBarElseMovesTheCurrentItem) {
    NStringListBox& list = Build(100, [](NStringListBox& l) { l.SetItemHeight(10); });
    const NPoint centre = CentreOf(1);
    MoveTo(list, centre.x, centre.y);
    Desktop().TurnWheel(-120);
    Pump();
    EXPECT_GT(list.GetFirstVisible(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    list.GetScrollBar().SetVisible(false);
    list.SetFirstVisible(0);
    Pump();
    MoveTo(list, centre.x, centre.y);
    // With the bar hidden the wheel moves the current item, one item for each 120, so -240 takes
    // it from 0 to 2.
    Desktop().TurnWheel(-240);
    Pump();
    EXPECT_EQ(list.GetCurrentIndex(), 2);
}

} // namespace
