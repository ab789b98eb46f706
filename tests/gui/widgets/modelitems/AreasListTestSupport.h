#pragma once

#include "equalizer/NFrequencyAreas.h"
#include "foundation/text/NFormatter.h"
#include "gui/widgets/NModelListItems.h"
#include "support/NGuiFixture.h"

#include <cstdint>
#include <vector>

/// `count` areas named "Area 1" ... into `areas`.
inline void AddAreas(NFrequencyAreas& areas, int32_t count) {
    NSynchronizerLocker lock(areas.GetLock());
    for (int32_t i = 1; i <= count; ++i)
        areas.AddItem().name = NString("Area ") + NIntToString(i);
}

/// A window with the areas editor's list: the areas' own list lent with their lock, item checks, multiple
/// selection and reordering on, `height` pixels high.
class AreasListFixture : public NGuiFixture {
protected:
    explicit AreasListFixture(int32_t areaCount, int32_t height = 120) {
        AddAreas(areas, areaCount);
        list.SetOption(NListBoxCore::kItemChecks, true);
        list.SetOption(NListBoxCore::kMultiSelect, true);
        list.SetOption(NListBoxCore::kItemsMovable, true);
        list.EditState().autoSize = false;
        list.StoreSize(120, height);
        list.LendItemList(&areas.GetItems(), &areas.GetLock());
        Show(window);
    }
    ~AreasListFixture() override { DeleteWindow(window); }

    std::vector<int32_t> Marked() const {
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            if ((list.GetItemFlags(i) & NItemFlags::kMarked) != 0)
                marked.push_back(i);
        return marked;
    }

    NFrequencyAreas areas;
    NWindow& window = MakeWindow({140, 240});
    NAreasListBox& list = window.AddChild<NAreasListBox>("areas");
};
