// Menus opened and closed, the bar's drop-downs cycled, and windows with long lists and trees made, scrolled
// and deleted, again and again, leave the system objects, handles, threads and memory of the process where
// they were.
#include "MenuSamples.h"
#include "RealWindowTest.h"

#include "foundation/events/NEventProcessor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTreeControl.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// Under Wine every hide of a menu window waits for a window manager that never answers, about two
/// seconds: these loops run the full counts only when NTESSELLA_LEAK_ROUNDS asks for them.
constexpr int32_t kUsualMenuRounds = 12;
constexpr int32_t kUsualWindowRounds = 200;
constexpr int32_t kLongItems = 5000;

class ListsLeakWin32 : public RealWindowTest {
protected:
    void SetUp() override {
        bitmap_ = MakeSampleBitmap();
        StartWindowManager(std::make_unique<NTestStyle>());
        ShowWindowWith([this](NWindow& window) {
            bar_ = &AddSampleMenuBar(window, bitmap_);
            window.MakeLayout<NLayoutTop>().AddControl(*bar_);
            auto& area = window.AddChild<NPanel>("area", false);
            area.SetMinimalClientSize(300, 120);
            window.MakeLayout<NLayoutVertical>().AddControl(area);
        });
    }

    bool Shown(const NControl& menu) const {
        HWND handle = HandleOf(menu);
        return handle != nullptr && ::IsWindowVisible(handle);
    }
    bool Becomes(const NControl& menu, bool shown) const {
        return NPumpTestMessagesUntil(
            [&] {
                gEventProcessor.ProcessEvents();
                return Shown(menu) == shown;
            },
            4000);
    }

    NBitmap bitmap_;
    NMenuBar* bar_ = nullptr;
};

TEST_F(ListsLeakWin32, ModalMenusChosenOrCancelledLeaveNothingBehind) {
    // 500 for the full count.
    NExpectNoLeaks("modal menus", kUsualMenuRounds, 2 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            std::unique_ptr<NMenu> menu = MakeChainMenu(window_.get(), bitmap_);
            PointAt(*window_, {30 + round % 7 * 20, 40});
            const bool choose = round % 2 == 0;
            ModalScript script;
            script.WaitFor("the menu shows", [&] { return Shown(*menu); });
            script.Do(choose ? "Down, Enter" : "Escape", [choose] {
                if (choose)
                    NSendTestInput({NKeyInput(VK_DOWN), NKeyInput(VK_DOWN, KEYEVENTF_KEYUP),
                                    NKeyInput(VK_RETURN), NKeyInput(VK_RETURN, KEYEVENTF_KEYUP)});
                else
                    NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
            });
            script.Start();
            EXPECT_EQ(menu->ShowModal(window_.get()), choose ? 1 : 2) << "round " << round;
            ASSERT_TRUE(script.IsFinished()) << "round " << round;
            menu.reset();
            Settle(20);
        }
    });
}

TEST_F(ListsLeakWin32, DropDownCyclesOfTheBarLeaveNothingBehind) {
    NMenu& edit = *bar_->GetItemMenu(1);
    const NRect title = bar_->GetItemRectangle(1);
    // 200 for the full count.
    NExpectNoLeaks("drop-down cycles", kUsualMenuRounds, 2 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            Click(*bar_, {(title.left + title.right) / 2, bar_->GetHeight() / 2});
            ASSERT_TRUE(Becomes(edit, true)) << "round " << round;
            Key(VK_ESCAPE);
            ASSERT_TRUE(Becomes(edit, false)) << "round " << round;
            bar_->SetActiveItem(-1);
            // Presses right after a menu was hidden are dropped.
            Settle(250);
        }
    });
}

/// A window with a list box and an open tree of `kLongItems` items each, embedded in `host`, scrolled to
/// the middle and to the end and painted at each step, then deleted.
void LongListRound(HWND host, NWindows& manager) {
    auto window = std::make_unique<NWindow>(nullptr, "long", "Long lists", false);
    window->SetCaptionType(NCaptionType::None);
    window->EditState().autoSaveState = false;
    auto& row = window->MakeLayout<NLayoutHorizontal>();
    auto& list = window->AddChild<NStringListBox>("list");
    list.SetOption(NListBoxCore::kItemChecks, true);
    list.SetItemHeight(16);
    for (int32_t i = 0; i < kLongItems; ++i)
        list.EnsureItemList().Add(
            std::make_unique<NStringListBoxItem>(NString::FromNarrow(("Row " + std::to_string(i)).c_str())));
    list.Actualise();
    list.SetMinimalClientSize(200, 200);
    auto& tree = window->AddChild<NTreeControl>("tree");
    NTreeControlItem* root = tree.CreateEmptyRoot();
    for (int32_t g = 0; g < kLongItems / 100; ++g) {
        auto group =
            std::make_unique<NTreeControlItem>(NString::FromNarrow(("Group " + std::to_string(g)).c_str()),
                                               NItemFlags::kDefault | NItemFlags::kOpen);
        for (int32_t i = 0; i < 99; ++i) {
            auto child = std::make_unique<NTreeControlItem>(
                NString::FromNarrow(("Item " + std::to_string(i)).c_str()));
            NTreeItemTraits<NTreeControlItem>::InsertChild(*group, -1, std::move(child));
        }
        NTreeItemTraits<NTreeControlItem>::InsertChild(*root, -1, std::move(group));
    }
    tree.Actualise();
    tree.SetMinimalClientSize(200, 200);
    row.AddControl(list);
    row.AddControl(tree);
    NEmbedInTestHost(*window, host);
    const auto handle = static_cast<HWND>(manager.GetWindowSystem().GetWindowHandle(*window));
    ASSERT_TRUE(handle != nullptr && ::IsWindowVisible(handle));
    for (const int32_t part : {2, 1}) {
        list.SetFirstVisible(kLongItems / part - 1);
        tree.SetFirstVisibleItem(tree.GetItemAtIndex(tree.GetRowCount() / part - 1));
        ::InvalidateRect(handle, nullptr, FALSE);
        ::UpdateWindow(handle);
        NPumpTestMessages();
    }
    EXPECT_GT(list.GetFirstVisible(), kLongItems / 2);
    EXPECT_GT(tree.GetFirstVisibleIndex(), kLongItems / 2);
    window.reset();
    NPumpTestMessages();
    gEventProcessor.ProcessEvents();
}

TEST_F(ListsLeakWin32, WindowsWithLongListsAndTreesLeaveNothingBehind) {
    // A host of their own: the case's window lies in the usual one.
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    NExpectNoLeaks("windows with long lists and trees", kUsualWindowRounds, 4 * 1024 * 1024,
                   [&](int32_t count) {
                       for (int32_t round = 0; round < count; ++round)
                           LongListRound(host, *manager_);
                   });
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
