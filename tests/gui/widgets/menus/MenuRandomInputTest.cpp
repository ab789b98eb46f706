// Random pointer, button and key input over a bar and a chain of menus while menus, items and the bar are
// destroyed and rebuilt; after every step each link of every live menu holds.

#include "MenusTestSupport.h"

#include "gui/widgets/NMenuBar.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int32_t kSteps = 20000;
constexpr uint32_t kKeys[] = {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyEnter, kKeyEscape, 0x20};

} // namespace

class MenuRandomInput : public MenuFixture {
protected:
    /// A bar of two owned drop-downs and one lent one, which opens a lent chain two deep.
    NMenuBar& BuildBar() {
        NWindow& window = MakeColumn({400, 100});
        NMenuBar& bar = Add<NMenuBar>(window, "bar");
        bar.AddMenu(NMakeTextContent(NString("One")), MakeMenu(4, "one"));
        bar.AddMenu(NMakeTextContent(NString("Two")), MakeMenu(30, "two"));
        bar.AddMenu(NMakeTextContent(NString("Lent")), nullptr);
        ShowSized(window);
        return bar;
    }

    /// Every live menu: an open sub-menu points back at it, and a shown sub-menu has a shown parent.
    void CheckLinks() {
        for (const auto& menu : lent_) {
            if (menu == nullptr)
                continue;
            if (NMenuCore* open = menu->GetOpenSubmenu()) {
                ASSERT_EQ(open->GetParentMenu(), menu.get());
            }
            if (NMenuCore* parent = menu->GetParentMenu(); parent != nullptr && menu->IsWindowVisible()) {
                ASSERT_TRUE(parent->GetList().IsWindowVisible());
            }
        }
    }

    /// Over the bar's titles, into a shown menu, or anywhere.
    void MovePointerSomewhere(std::mt19937& random, NMenuBar* bar) {
        std::vector<const NControl*> shown;
        for (const auto& menu : lent_)
            if (menu != nullptr && menu->IsWindowVisible())
                shown.push_back(menu.get());
        for (int32_t i = 0; bar != nullptr && i < bar->GetItemCount(); ++i)
            if (const NControl* menu = bar->GetItem(i)->GetMenuControl();
                menu != nullptr && menu->IsWindowVisible())
                shown.push_back(menu);
        const uint32_t where = random() % 3;
        if (where == 0 && bar != nullptr) {
            MoveTo(*bar, static_cast<int32_t>(random() % 160),
                   static_cast<int32_t>(random() % bar->GetHeight()));
        } else if (where == 1 && !shown.empty()) {
            const NControl& menu = *shown[random() % shown.size()];
            const NRect place = Desktop().GetWindowRect(menu);
            Desktop().MovePointer(
                place.left + static_cast<int32_t>(random() % (place.right - place.left + 1)),
                place.top + static_cast<int32_t>(random() % (place.bottom - place.top + 1)));
        } else {
            Desktop().MovePointer(static_cast<int32_t>(random() % 700), static_cast<int32_t>(random() % 500));
        }
    }

    std::vector<std::unique_ptr<NMenu>> lent_;
};

TEST_F(MenuRandomInput, LinksHoldWhileMenusItemsAndTheBarComeAndGo) {
    std::mt19937 random(19);
    NMenuBar* bar = &BuildBar();
    const auto relink = [&] {
        lent_.clear();
        lent_.push_back(MakeMenu(5, "lent"));
        lent_.push_back(MakeMenu(3, "second"));
        lent_.push_back(MakeMenu(3, "third"));
        lent_[0]->GetItem(1)->LendSubmenu(*lent_[1]);
        lent_[1]->GetItem(2)->LendSubmenu(*lent_[2]);
        if (bar != nullptr)
            bar->GetItem(2)->LendMenu(*lent_[0]);
    };
    relink();
    for (int32_t step = 0; step < kSteps; ++step) {
        const uint32_t action = random() % 200;
        if (action < 100) {
            MovePointerSomewhere(random, bar);
        } else if (action < 130) {
            Desktop().AdvanceClock(150);
            Desktop().Click(kModLeftButton);
        } else if (action < 185) {
            Desktop().KeyDown(kKeys[random() % std::size(kKeys)]);
        } else if (action < 189) {
            // Deletes a lent menu, or an item of one, wherever the chain stands.
            auto& menu = lent_[random() % lent_.size()];
            if (menu != nullptr && random() % 2 == 0)
                menu->DeleteItemAt(static_cast<int32_t>(random() % 4));
            else
                menu.reset();
        } else if (action < 191) {
            if (bar != nullptr) {
                DeleteWindow(*bar->GetWindow());
                bar = nullptr;
            } else {
                bar = &BuildBar();
            }
            relink();
        } else if (action < 193) {
            relink();
        } else if (action < 198) {
            if (lent_[0] != nullptr)
                lent_[0]->Show(&Owner());
        } else {
            Desktop().ActivateOtherApplication();
        }
        Pump();
        ASSERT_NO_FATAL_FAILURE(CheckLinks()) << "step " << step;
        if (bar != nullptr) {
            ASSERT_GE(bar->GetActiveItem(), -1);
            ASSERT_LT(bar->GetActiveItem(), bar->GetItemCount());
        }
    }
}
