/*
 * Checks a list box whose rows are the areas' own items, lent to it together with their lock. A
 * row's check and the area's shown state are therefore one value, which the tests reach from both
 * sides through `list` and `Area`. The last test shortens the areas behind the list's back and
 * holds their lock on a second thread while the list catches up.
 */
#include "AreasListTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "foundation/threads/NSynchronizer.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class AreasList : public AreasListFixture {
protected:
    AreasList() : AreasListFixture(6) {}

    NFrequencyAreas::Item& Area(int32_t index) { return *areas.GetItems()[index]; }
};

TEST_F(AreasList, RowsShowTheAreasAndAreTheStylesRowHighWhateverTheirName) {
    Area(2).name = "A name far too long for one line of this narrow list";
    // Height 0 sets no fixed row height, so the expected value comes from the style's metric.
    list.SetItemHeight(0);
    list.Actualise();
    const int32_t row = NTestStyle::StdMetric(NStdMetric::DefaultListBoxItemHeight);
    for (int32_t i = 0; i < list.GetItemCount(); ++i) {
        EXPECT_EQ(list.MeasureItem(i), row) << i;
        const NRect r = list.GetItemRectangle(i);
        // Rectangles include their bottom pixel, hence the + 1.
        EXPECT_EQ(r.bottom - r.top + 1, row) << i;
    }
    EXPECT_EQ(Utf8(list.GetItemText(4)), "Area 5");
    EXPECT_EQ(list.FindItemByText("AREA 2"), 1);
}

TEST_F(AreasList, ACheckShowsOrHidesTheArea) {
    list.ToggleItemCheck(1, true);
    EXPECT_FALSE(Area(1).IsShown());
    list.ToggleItemCheck(1, true);
    EXPECT_TRUE(Area(1).IsShown());
    EXPECT_TRUE(Area(0).IsShown());
}

TEST_F(AreasList, AWindowStateNeitherHoldsNorChangesWhichAreasAreShown) {
    Area(1).SetCheckState(0);
    Area(4).SetCheckState(0);
    list.SetMarked(0, true, false);
    list.SetMarked(2, true, false);

    NXMLItem saved("state");
    list.SaveState(saved);
    for (int32_t i = 0; i < saved.GetSubItemCount(); ++i)
        EXPECT_EQ(saved.GetSubItemAt(i)->FindAttribute("check"), nullptr)
            << Utf8(saved.GetSubItemAt(i)->GetAttributeOr("id", NString()));

    NXMLItem state("state");
    NXMLItem* item = state.AddSubItem("item");
    item->SetAttribute("id", "Area 2");
    item->SetAttribute("check", "1");
    item = state.AddSubItem("item");
    item->SetAttribute("id", "area 1");
    item->SetAttribute("check", "0");
    item = state.AddSubItem("item");
    item->SetAttribute("id", "Area 6");
    item->SetAttribute("selected", "1");
    list.LoadState(state);
    Pump();

    // Areas 1 and 4 stay hidden as set above: the state's check 1 for "Area 2" and check 0 for
    // "area 1" are both ignored. Its marks do apply, which leaves row 5 as the only marked one.
    const bool shown[] = {true, false, true, true, false, true};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Area(i).IsShown(), shown[i]) << i;
    EXPECT_EQ(Marked(), std::vector<int32_t>{5});
}

/// Holds a lock on a thread of its own for a while, so that a test can tell whether another operation
/// waited for it.
class LockHolder {
public:
    explicit LockHolder(NSynchronizer& lock)
        : thread_([this, &lock] {
              NSynchronizerLocker held(lock);
              entered_ = true;
              std::this_thread::sleep_for(std::chrono::milliseconds(150));
              // Set while the lock is still held, so whoever gets the lock next is sure to read
              // true.
              released_ = true;
          }) {
        // The constructor returns only once the thread owns the lock; otherwise the caller could
        // take it first and prove nothing.
        while (!entered_)
            std::this_thread::yield();
    }
    ~LockHolder() { thread_.join(); }
    bool Released() const { return released_; }

private:
    std::atomic<bool> entered_{false};
    std::atomic<bool> released_{false};
    // Declared last, so both flags are initialised before the thread starts to use them.
    std::thread thread_;
};

TEST_F(AreasList, ALentListThatItsOwnerShortenedIsClampedByTheNextActualiseUnderTheOwnersLock) {
    // Six areas from the fixture and 14 more make 20, so 19 is the last index.
    AddAreas(areas, 14);
    list.Actualise();
    list.SetSelected(19, false);
    ASSERT_EQ(list.GetCurrentIndex(), 19);
    ASSERT_EQ(list.GetAnchorIndex(), 19);
    ASSERT_GT(list.GetFirstVisible(), 0);

    // A state load on a host thread leaves three areas.
    {
        NSynchronizerLocker lock(areas.GetLock());
        while (areas.GetItems().GetCount() > 3)
            areas.RemoveItemAt(0);
    }
    {
        LockHolder host(areas.GetLock());
        list.Actualise();
        EXPECT_TRUE(host.Released()) << "Actualise read the list without the owner's lock";
    }
    EXPECT_EQ(list.GetItemCount(), 3);
    // Index 19 is clamped to the last of three rows, 2.
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(list.GetAnchorIndex(), 2);
    EXPECT_EQ(list.GetFirstVisible(), 0);

    // A Shift press from the clamped anchor marks inside the list.
    const NRect first = list.GetItemRectangle(0);
    Desktop().SetHeldKeys(kModShift);
    ClickAt(list, first.left + 20, first.top + 2);
    Desktop().SetHeldKeys(0);
    Pump();
    EXPECT_EQ(Marked(), (std::vector<int32_t>{0, 1, 2}));
}

} // namespace
