/*
 * Checks what a list box keeps and gives back: saved states, check states held by an outside
 * model, queued item events, help text and settings read from XML. The string list tests start
 * from Build, while the model tests make their own window and lend its list box a ModelList. The
 * entries of that list reach their check state through the traits row and a map keyed by entry
 * address. Lent objects are locals of the test, so these tests take them back from the list box
 * before they end.
 */
#include "ListBoxTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/threads/NLock.h"
#include "support/NPostCounter.h"

#include <map>

namespace {

/// An item over a model that keeps the check states: the list box reads and writes them through the
/// traits row, never in the item.
struct ModelEntry {
    NString name;
    uint8_t flags = NItemFlags::kDefault;
    // Has to point to a map before the list box reads the entry, since GetFlags goes through it on
    // each read. The key is the entry's address, so an entry must not move in memory while it is
    // in use.
    std::map<const ModelEntry*, bool>* enabled = nullptr;
    /// Counts the writes into the model, when set.
    int* checkWrites = nullptr;
};
using ModelList = NList<ModelEntry, NOwnership::Owned>;

} // namespace

// Stands outside the unnamed namespace because a specialisation has to be declared in a namespace
// that encloses its template. It also has to come before the first use of a list box over
// ModelEntry.
template <> struct NListItemTraits<ModelEntry> {
    static constexpr NListItemHeight kHeight = NListItemHeight::StyleMetric;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::Model;
    static uint8_t GetFlags(const ModelEntry& e) noexcept {
        // Check bits left in the stored flags are masked out and replaced by 1 or 0 from the map.
        // An entry that the map does not know yet is added as false and so reads as unchecked.
        return static_cast<uint8_t>((e.flags & ~NItemFlags::kCheckState) | ((*e.enabled)[&e] ? 1 : 0));
    }
    // Writes the check state too. A state other than 0 becomes true, so 2 or 3 comes back from
    // GetFlags as 1. The write is counted even when the value stays the same.
    static void SetFlags(ModelEntry& e, uint8_t flags) noexcept {
        SetFlagsButCheck(e, flags);
        (*e.enabled)[&e] = (flags & NItemFlags::kCheckState) != 0;
        if (e.checkWrites != nullptr)
            ++*e.checkWrites;
    }
    // Drops the check bits of the flags passed in, so a state that was read earlier and has since
    // changed in the model is not written back along with a mark.
    static void SetFlagsButCheck(ModelEntry& e, uint8_t flags) noexcept {
        e.flags = static_cast<uint8_t>(flags & ~NItemFlags::kCheckState);
    }
    static NString GetText(const ModelEntry& e) { return e.name; }
    static NContentRef GetContent(ModelEntry& e, NListBoxCore&, uint8_t) { return NMakeTextContent(e.name); }
};

namespace {

/// A lock that counts how often it was taken.
class CountingLock : public NLock {
public:
    int Lock(int timeoutMs) noexcept override {
        // Counted before the base class tries, so an attempt that times out counts as well.
        ++taken;
        return NLock::Lock(timeoutMs);
    }
    int taken = 0;
};

class ListBoxState : public ListBoxFixture {
protected:
    NStringListBox& BuildChecked(int32_t count) {
        return Build(count, [](NStringListBox& l) {
            l.SetItemHeight(10);
            l.SetOption(NListBoxCore::kItemChecks, true);
            l.SetOption(NListBoxCore::kMultiSelect, true);
        });
    }
};

TEST_F(ListBoxState, SavedMarksAndChecksSurviveReorderingByText) {
    NStringListBox& list = BuildChecked(6);
    list.SetSelected(2, false);
    list.SetItemCheck(1, 1, false);
    list.SetItemCheck(4, 2, false);
    list.SetMarked(4, true, false);
    NXMLItem state("state");
    ASSERT_TRUE(list.SaveState(state));
    EXPECT_EQ(state.GetAttributeOr("selected", ""), NString("item2"));
    // The order is now item4, item0, item1, item2, item3, item5. Saved index numbers would hit
    // other items, so the expectations below hold only if LoadState finds items by their text.
    list.MoveItem(4, 0);
    // Without this, the mark on item4 could be left over from before instead of coming from the
    // state.
    list.ClearMarks();
    list.LoadState(state);
    EXPECT_EQ(list.GetItemText(list.GetCurrentIndex()), NString("item2"));
    EXPECT_EQ(list.GetItemFlags(0) & 3, 2); // item4, now first
    EXPECT_NE(list.GetItemFlags(0) & NItemFlags::kMarked, 0);
    EXPECT_EQ(list.GetItemFlags(2) & 3, 1); // item1
}

TEST_F(ListBoxState, OutsideStatesAreReadSafely) {
    NStringListBox& list = BuildChecked(4);
    list.GetItem(3)->text = "Item1"; // a duplicate text, without regard to case
    NXMLItem state("state");
    state.SetAttribute("selected", "nothing");
    const auto add = [&](const char* id, const char* check) {
        NXMLItem* entry = state.AddSubItem("item");
        if (id != nullptr)
            entry->SetAttribute("id", id);
        entry->SetAttribute("check", check);
    };
    // This entry matches no item and the next has no id at all; neither may disturb the ones that
    // follow.
    add("unknown", "1");
    add(nullptr, "1");
    add("ITEM1", "7");  // two low bits: 3
    add("item2", "-2"); // ...10 in two's complement: 2
    // Too large even for 64 bits. Loading has to get past it, and the resulting check state of
    // item0 is left open.
    add("item0", "99999999999999999999999");
    // Items 1 and 3 both match ITEM1: the first takes the 3 and the second keeps 0. The selected
    // text matches no item, so the current item stays 0.
    list.LoadState(state);
    EXPECT_EQ(list.GetItemFlags(1) & 3, 3);
    EXPECT_EQ(list.GetItemFlags(3) & 3, 0);
    EXPECT_EQ(list.GetItemFlags(2) & 3, 2);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
}

TEST_F(ListBoxState, ModelChecksAreNeitherSavedNorClearedAndTheLentLockGuardsTheList) {
    std::map<const ModelEntry*, bool> enabled;
    ModelList entries;
    for (const char* name : {"Volume", "Pan", "Gain"}) {
        auto entry = std::make_unique<ModelEntry>();
        entry->name = name;
        entry->enabled = &enabled;
        // The key is taken before the move below empties the pointer. The entry itself stays at
        // the same address, so the key still fits afterwards.
        enabled[entry.get()] = true;
        entries.Add(std::move(entry));
    }
    NWindow& window = MakeWindow({200, 100});
    // Made by hand, as Build makes string lists only. window_ and list_ stay null in this test, so
    // Order, Marks, CentreOf and PressAt cannot be used.
    auto& list = window.AddChild<NListBoxT<ModelList>>("controllers");
    window.SetLinkedControl(&list);
    list.SetOption(NListBoxCore::kItemChecks, true);
    list.SetOption(NListBoxCore::kMultiSelect, true);
    CountingLock lock;
    list.LendItemList(&entries, &lock);
    Show(window);
    EXPECT_FALSE(list.HasOption(NListBoxCore::kOwnsItems));
    EXPECT_GT(lock.taken, 0);
    EXPECT_EQ(list.MeasureItem(0), NTestStyle::StdMetric(NStdMetric::DefaultListBoxItemHeight));

    list.ToggleItemCheck(1, false);
    EXPECT_FALSE(enabled[entries[1]]);
    NXMLItem state("state");
    list.SaveState(state);
    // With the model as owner of the checks, an item is saved without a check attribute. The check
    // of 0 for Volume that is loaded below is ignored for the same reason.
    EXPECT_EQ(state.FindSubItem("item")->FindAttribute("check"), nullptr);
    NXMLItem other("state");
    other.AddSubItem("item")->SetAttribute("id", "Volume");
    other.GetSubItemAt(0)->SetAttribute("check", "0");
    list.LoadState(other);
    list.ClearMarks();
    EXPECT_TRUE(enabled[entries[0]]);
    EXPECT_FALSE(enabled[entries[1]]);
    EXPECT_TRUE(enabled[entries[2]]);
    EXPECT_EQ(list.GetFirstMarked(), -1);

    // The owner shrinks its list between two events: the next Actualise clamps into it.
    list.SetSelected(2, false);
    entries.RemoveAt(2);
    list.Actualise();
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_LE(list.GetAnchorIndex(), 1);
    // entries and lock are locals, so the list box has to let go of them before they are
    // destroyed. The count of 2 afterwards shows that taking the list back deletes no entries.
    list.LendItemList(nullptr);
    EXPECT_EQ(entries.GetCount(), 2);
}

// Marks and the enabled bit never write a model's check state, which the model may have changed since the
// list read it; only the check operations do.
TEST_F(ListBoxState, MarksNeverWriteAModelsCheckState) {
    std::map<const ModelEntry*, bool> enabled;
    int checkWrites = 0;
    ModelList entries;
    for (const char* name : {"Volume", "Pan", "Gain", "Delay"}) {
        auto entry = std::make_unique<ModelEntry>();
        entry->name = name;
        // No entry is put into the map here, so all four start unchecked.
        entry->enabled = &enabled;
        entry->checkWrites = &checkWrites;
        entries.Add(std::move(entry));
    }
    NWindow& window = MakeWindow({200, 100});
    auto& list = window.AddChild<NListBoxT<ModelList>>("controllers");
    window.SetLinkedControl(&list);
    list.SetOption(NListBoxCore::kItemChecks, true);
    list.SetOption(NListBoxCore::kMultiSelect, true);
    list.SetOption(NListBoxCore::kItemsMovable, true);
    list.LendItemList(&entries);
    Show(window);
    EXPECT_EQ(list.GetFirstMarked(), 0); // Actualise marked the current item.

    // The calls from here to ClearMarks deal with marks and the current item but not with checks.
    // Their writes therefore have to go through SetFlagsButCheck, and the counter stays at 0.
    list.SetMarked(2, true, true);
    list.SelectAll(true, true);
    list.SelectAll(false, true);
    list.SetSelected(1, false);
    list.Actualise();
    NXMLItem state("state");
    state.SetAttribute("selected", "Gain");
    state.AddSubItem("item")->SetAttribute("id", "Pan");
    state.GetSubItemAt(0)->SetAttribute("selected", "1");
    list.LoadState(state);
    list.ClearMarks();
    EXPECT_EQ(checkWrites, 0);

    // One check operation on one item is one SetFlags call, hence a count of 1.
    list.SetItemCheck(3, 1, false);
    EXPECT_EQ(checkWrites, 1);
    EXPECT_TRUE(enabled[entries[3]]);
    list.LendItemList(nullptr);
}

TEST_F(ListBoxState, ItemEventsOfItemsThatLeftTheListAreDropped) {
    NStringListBox& list = BuildChecked(3);
    std::vector<NStringListBoxItem*> delivered;
    struct Recorder : NEventTarget {
        // A local class cannot reach the variables of the function around it, so it is given a
        // pointer to the vector.
        std::vector<NStringListBoxItem*>* seen;
        void On(NOnItemParams<NStringListBoxItem*>& p) { seen->push_back(p.item); }
    } recorder;
    recorder.seen = &delivered;
    list.OnItemCheck.AddHandler(&recorder, &Recorder::On);
    NStringListBoxItem* kept = list.GetItem(0);
    // With true as the last argument the event is queued until Pump. Item 1 is gone by then, so
    // its event has to be dropped, or the handler would get a pointer to a deleted item.
    list.SetItemCheck(0, 1, true);
    list.SetItemCheck(1, 1, true);
    list.DeleteItemAt(1);
    Pump();
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], kept);
}

TEST_F(ListBoxState, UsageHelpListsTheLinesOfTheOptions) {
    NStringListBox& list = Build(2);
    NXMLItem help("help");
    list.GetHelpText(help);
    EXPECT_EQ(help.GetAttributeOr("controlname", ""), NString("Listbox"));
    EXPECT_EQ(help.GetSubItemCount(), 5);
    // The two options together add three lines, from 5 to 8, and the control name changes as well.
    list.SetOption(NListBoxCore::kMultiSelect, true);
    list.SetOption(NListBoxCore::kItemsMovable, true);
    NXMLItem full("help");
    list.GetHelpText(full);
    EXPECT_EQ(full.GetAttributeOr("controlname", ""), NString("Multi-selection listbox"));
    EXPECT_EQ(full.GetSubItemCount(), 8);
}

TEST_F(ListBoxState, DescriptionNumbersAreHeldAndFlagsCountWhenNotZero) {
    NStringListBox& list = Build(30);
    NXMLItem element("listbox");
    element.SetAttribute("multiselect", "2");
    element.SetAttribute("itemchecks", "0");
    // Numbers below their range are raised to its lower end: a height of -4 and a column count of
    // 0 become 1, and -3 rows become 0. The column width lies above its range and is cut to
    // kMaximalDescriptionNumber.
    element.SetAttribute("itemheight", "-4");
    element.SetAttribute("columncount", "0");
    element.SetAttribute("columnwidth", "999999999999");
    element.SetAttribute("minvisiblerows", "-3");
    // An index here, whereas in a saved state the attribute of the same name holds the item's
    // text.
    element.SetAttribute("selected", "5");
    list.LoadFromXml(element);
    EXPECT_TRUE(list.HasOption(NListBoxCore::kMultiSelect));
    EXPECT_FALSE(list.HasOption(NListBoxCore::kItemChecks));
    EXPECT_EQ(list.GetStoredItemHeight(), 1);
    EXPECT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.GetColumnWidth(), NListBoxCore::kMaximalDescriptionNumber);
    EXPECT_EQ(list.GetMinimalVisibleRows(), 0);
    EXPECT_EQ(list.GetCurrentIndex(), 5);
    NXMLItem measured("listbox");
    // Exactly 0 asks for measured heights, while the -4 above became a stored height of 1.
    measured.SetAttribute("itemheight", "0");
    list.LoadFromXml(measured);
    EXPECT_TRUE(list.IsMeasuredMode());
}

} // namespace
