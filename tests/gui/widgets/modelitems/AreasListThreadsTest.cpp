/*
 * Lets a second thread store and reload the areas without pause while the test's own thread drags
 * and checks the rows that show them. Both sides meet at the areas' lock, which was lent to the
 * list. The list may find rows gone at any moment, so the test expects no fixed order, only
 * indexes that fit at the end.
 */
#include "AreasListTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "support/NPostCounter.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

/// The areas of a window of `count` areas, as a host would store them.
NXMLItem StoredAreas(int32_t count) {
    NFrequencyAreas areas;
    AddAreas(areas, count);
    NXMLItem item("Areas");
    NStoreContext context(NStoreContext::Direction::Store, item);
    areas.Store(context);
    return item;
}

class AreasListThreads : public AreasListFixture {
protected:
    AreasListThreads() : AreasListFixture(8, 60) {}

    /// Drags row `from` onto row `to` with the left button.
    void Drag(int32_t from, int32_t to) {
        const NRect source = list.GetItemRectangle(from);
        const NRect target = list.GetItemRectangle(to);
        // An empty rectangle means that the row has no place on screen, perhaps because three
        // areas were just loaded.
        if (source.left > source.right || target.left > target.right)
            return;
        MoveTo(list, source.left + 30, (source.top + source.bottom) / 2);
        Desktop().PressButton(kModLeftButton);
        Pump();
        MoveTo(list, target.left + 30, (target.top + target.bottom) / 2);
        Pump();
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
    void ClickCheckBox(int32_t index) {
        const NRect box = list.GetCheckBoxRectangle(index);
        if (box.left <= box.right)
            ClickAt(list, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        Pump();
    }
};

TEST_F(AreasListThreads, DraggingAndCheckingTheLentAreasWhileAHostThreadStoresAndLoadsThem) {
    const NXMLItem states[] = {StoredAreas(8), StoredAreas(3)};
    NPostCounter moves(list.OnItemsMoved);
    int moved = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> loads{0};
    std::thread host([&] {
        for (int round = 0; !stop; ++round) {
            NXMLItem stored("Areas");
            NStoreContext storing(NStoreContext::Direction::Store, stored);
            areas.Store(storing);
            // Each round loads from a fresh copy, eight areas on even rounds and three on odd
            // ones.
            NXMLItem loaded = states[round % 2];
            NStoreContext loading(NStoreContext::Direction::Load, loaded);
            areas.Store(loading);
            ++loads;
        }
    });

    for (int step = 0; step < 200; ++step) {
        // Step 0 drags row 0 onto 1, step 1 drags 1 onto 4, step 2 drags 2 onto 0.
        Drag(step % 5, (step * 3 + 1) % 7);
        ClickCheckBox(step % 6);
        // What the editor does when the areas report a change.
        list.Actualise();
        Pump();
        moved += moves.Delivered();
    }
    // The host loop ends only through this flag, so it must be set before the join.
    stop = true;
    host.join();

    EXPECT_GT(loads.load(), 0);
    EXPECT_GT(moved, 0) << "no drag reordered the areas";
    // The last load may have come after the last `Actualise`, so the indexes are brought up to
    // date before they are compared.
    list.Actualise();
    NSynchronizerLocker lock(areas.GetLock());
    EXPECT_EQ(list.GetItemCount(), areas.GetItems().GetCount());
    EXPECT_LT(list.GetCurrentIndex(), list.GetItemCount());
    EXPECT_LT(list.GetAnchorIndex(), list.GetItemCount());
}

} // namespace
