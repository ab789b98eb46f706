// Modal menus opened at the cursor and chosen or cancelled, and drop-downs of a bar in a window embedded in
// a plain host window, again and again, leave the system objects, handles, threads and memory of the
// process where they were.
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A menu that, once shown, chooses its current item or cancels on its first timer tick.
class SelfClosingMenu : public NMenu {
public:
    SelfClosingMenu(NControl* owner, bool choose) : NMenu(owner, "leak"), choose_(choose) {}
    void OnTimer() override {
        // The timer stops before the menu closes, so a later tick cannot choose or cancel a second
        // time.
        StopTimer();
        if (choose_)
            ChooseCurrent();
        else
            Cancel();
    }

private:
    bool choose_;
};

// Fills both the modal menus and the bar's drop-downs with the same mix: entries with and without
// an icon, a separator and one sub-menu. Entries get ids 0 to 11 and the inner item 99, so no id
// occurs twice.
void FillMenu(NMenu& menu) {
    for (int32_t i = 0; i < 12; ++i)
        menu.AddItem(NString::Format("Entry %d", i), i % 2 == 0 ? std::optional(NStdIcon::Add) : std::nullopt,
                     i);
    menu.AddSeparator();
    auto submenu = std::make_unique<NMenu>(&menu, "sub");
    submenu->AddItem(NString("Inner"), NStdIcon::Ok, 99);
    // Index 3 is "Entry 3", since the separator was added after the entries. The parent item takes
    // ownership of the sub-menu.
    menu.GetItem(3)->SetSubmenu(std::move(submenu));
}

class MenuLeaks : public testing::Test {
protected:
    // The window manager has to exist before the window is built. A failed assertion leaves this
    // method early, with `window_` still null.
    void SetUp() override {
        host_ = NMakeTestHostWindow(400, 200);
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                       std::make_unique<NWindowSystemMSWindows>()),
                  nullptr);
        window_ = std::make_unique<NWindow>(nullptr, "leaks", "Leaks", false);
        window_->SetCaptionType(NCaptionType::None);
        window_->EditState().autoSaveState = false;
        window_->EditState().moveToScreenCenter = false;
    }
    // Takes things down in reverse: the window goes while its manager still exists, then the
    // manager, then the host, and the pump handles messages these steps left in the queue.
    void TearDown() override {
        window_.reset();
        NDestroyWindowManager();
        ::DestroyWindow(host_);
        NPumpTestMessages();
    }

    HWND host_ = nullptr;
    std::unique_ptr<NWindow> window_;
};

TEST_F(MenuLeaks, ModalMenusChosenOrCancelledLeaveNothingBehind) {
    window_->ComputeMinimalSizes();
    NShowActiveInTestHost(*window_, host_, {0, 0});
    ::SetCursorPos(200, 200);
    NExpectNoLeaks("modal menus", 10, 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            const bool choose = round % 2 == 0;
            // A fresh menu on the stack each round, so building and destroying it is part of what
            // is measured.
            SelfClosingMenu menu(window_.get(), choose);
            FillMenu(menu);
            // Started before `ShowModal`, which returns only once the menu has closed; the tick
            // arrives inside the modal loop and ends it. Round 0 chooses and expects
            // `kModalAccepted`, round 1 cancels and expects `kModalCancelled`.
            menu.StartTimer(10);
            EXPECT_EQ(menu.ShowModal(window_.get()), choose ? kModalAccepted : kModalCancelled) << round;
        }
        NPumpTestMessages();
    });
}

TEST_F(MenuLeaks, DropDownCyclesOfABarLeaveNothingBehind) {
    auto& bar = window_->AddChild<NMenuBar>("bar");
    window_->MakeLayout<NLayoutTop>().AddControl(bar);
    // The menus are built once, outside the measured function, so the rounds cover only opening
    // and closing them.
    for (const char* title : {"One", "Two"}) {
        auto menu = std::make_unique<NMenu>(window_.get(), title);
        FillMenu(*menu);
        bar.AddMenu(NMakeTextContent(NString(title)), std::move(menu));
    }
    window_->ComputeMinimalSizes();
    NShowActiveInTestHost(*window_, host_, {0, 0});
    const auto handle = static_cast<HWND>(NGetWindowManager()->GetWindowSystem().GetWindowHandle(*window_));
    NExpectNoLeaks("drop-down cycles", 10, 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            // Rounds alternate between the two titles: 0 opens "One", 1 opens "Two", 2 opens "One"
            // again.
            const NRect title = bar.GetItemRectangle(round % 2);
            const LPARAM point = NMessagePointIn(bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
            ::SendMessageW(handle, WM_MOUSEMOVE, 0, point);
            ::SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, point);
            ::SendMessageW(handle, WM_LBUTTONUP, 0, point);
            NMenu* menu = bar.GetItemMenu(round % 2);
            // A failed assertion leaves only the lambda, skipping the remaining rounds.
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return menu->IsWindowVisible(); })) << round;
            menu->Cancel();
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return !menu->IsWindowVisible(); })) << round;
            // Presses right after a hide are dropped.
            NPumpTestMessagesFor(120);
        }
    });
}

} // namespace
