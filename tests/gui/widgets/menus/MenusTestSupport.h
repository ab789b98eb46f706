#pragma once

#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NMenu.h"
#include "support/NGuiFixture.h"

#include <memory>

/// Counts the posts of any event whose record begins like `NOnNotifyParams` and keeps the last sender.
template <class P> class NRecordCounter : public NEventTarget {
public:
    template <class E> explicit NRecordCounter(E& event) { event.AddHandler(this, &NRecordCounter::OnPost); }
    int32_t GetCount() const noexcept { return count_; }
    const P& GetLast() const noexcept { return last_; }

private:
    void OnPost(P& params) {
        ++count_;
        last_ = params;
    }
    int32_t count_ = 0;
    P last_{};
};

class MenuFixture : public NGuiFixture {
protected:
    MenuFixture() : owner_(MakeWindow({300, 200}, {0, 0}, "owner")) { Show(owner_); }

    NWindow& Owner() noexcept { return owner_; }

    /// A menu of `count` text items with ids 100, 101, ...
    std::unique_ptr<NMenu> MakeMenu(int32_t count, const char* id = "menu") {
        auto menu = std::make_unique<NMenu>(&owner_, id);
        for (int32_t i = 0; i < count; ++i)
            menu->AddItem(std::make_unique<NMenuItem>(NMakeTextContent(NString("Item")), 100 + i));
        return menu;
    }

    /// The pointer onto the middle of a shown menu's row.
    void PointAtRow(NMenu& menu, int32_t index) {
        const NRect row = menu.GetItemRectangle(index);
        MoveTo(menu, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
        Pump();
    }

    /// Whether the window's screen rectangle lies inside `area`.
    bool LiesInside(const NControl& window, const NRect& area) {
        const NRect place = Desktop().GetWindowRect(window);
        return place.left >= area.left && place.top >= area.top && place.right <= area.right &&
               place.bottom <= area.bottom;
    }

private:
    NWindow& owner_;
};
