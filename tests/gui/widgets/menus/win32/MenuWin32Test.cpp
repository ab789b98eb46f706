// A menu bar with three drop-downs (one opening a chain three deep, one of 150 items) in a window embedded
// in a plain parent window, and a modal menu chain, driven through the system's input queue: sub-menu
// windows shown and hidden as the pointer moves, every menu window inside its monitor's work area, the
// arrows moving between drop-downs, Escape, and a click into a foreign window cancelling a modal chain but
// not a drop-down of the bar.
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

HWND HandleOf(const NControl& window) {
    return static_cast<HWND>(NGetWindowManager()->GetWindowSystem().GetWindowHandle(window));
}

/// Whether the system's rectangle of the window lies inside the work area of its monitor.
bool InsideWorkArea(const NControl& window) {
    HWND handle = HandleOf(window);
    RECT place{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (handle == nullptr || !::GetWindowRect(handle, &place) ||
        !::GetMonitorInfoW(::MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor))
        return false;
    const RECT& area = monitor.rcWork;
    return place.left >= area.left && place.top >= area.top && place.right <= area.right &&
           place.bottom <= area.bottom;
}

std::unique_ptr<NMenu> MakeMenu(NControl& owner, int32_t count, const char* id) {
    auto menu = std::make_unique<NMenu>(&owner, id);
    for (int32_t i = 0; i < count; ++i)
        menu->AddItem(NString::Format("%s %d", id, i), std::nullopt, i);
    return menu;
}

/// The pointer onto the middle of a shown menu's row, through the input queue.
void PointAtRow(NMenu& menu, int32_t index) {
    const NRect row = menu.GetItemRectangle(index);
    NMovePointerTo(HandleOf(menu), menu, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

void Click() {
    NSendTestInput({NMouseInput(MOUSEEVENTF_LEFTDOWN), NMouseInput(MOUSEEVENTF_LEFTUP)});
}

void Key(WORD key) {
    NSendTestInput({NKeyInput(key), NKeyInput(key, KEYEVENTF_KEYUP)});
}

/// A control that runs the steps of a script on its timer, one step a tick until the step says it is
/// done, also while a modal loop runs.
class ScriptControl : public NControl {
public:
    using Step = std::function<bool()>;
    ScriptControl(NControl* parent, std::vector<Step> steps)
        : NControl(parent, "script"), steps_(std::move(steps)) {
        EditState().visible = false;
    }
    void OnTimer() override {
        if (next_ < steps_.size() && steps_[next_]())
            ++next_;
        if (next_ == steps_.size())
            StopTimer();
    }
    bool IsDone() const noexcept { return next_ == steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

class MenusInARealWindow : public testing::Test {
protected:
    void SetUp() override {
        host_ = NMakeTestHostWindow(500, 200);
        ASSERT_NE(host_, nullptr);
        ASSERT_NE(NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                       std::make_unique<NWindowSystemMSWindows>()),
                  nullptr);
        window_ = std::make_unique<NWindow>(nullptr, "menuwindow", "Menus", false);
        window_->SetCaptionType(NCaptionType::None);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        column_ = &window_->MakeLayout<NLayoutTop>();
        // A foreign window beside the host, as another program's.
        foreign_ = NMakeTestHostWindow(120, 120);
        ::SetWindowPos(foreign_, nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override {
        menus_.clear();
        window_.reset();
        NDestroyWindowManager();
        ::DestroyWindow(foreign_);
        ::DestroyWindow(host_);
        NPumpTestMessages();
    }
    void ShowWindow() {
        window_->ComputeMinimalSizes();
        NShowActiveInTestHost(*window_, host_, {0, 0});
    }
    void ClickForeign() {
        RECT place{};
        ::GetWindowRect(foreign_, &place);
        ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        Click();
    }

    HWND host_ = nullptr;
    HWND foreign_ = nullptr;
    std::unique_ptr<NWindow> window_;
    NLayoutTop* column_ = nullptr;
    std::vector<std::unique_ptr<NMenu>> menus_;
};

TEST_F(MenusInARealWindow, BarDropDownsFollowThePointerAndTheArrowsWithinTheWorkArea) {
    auto& bar = window_->AddChild<NMenuBar>("bar");
    column_->AddControl(bar);
    auto chain = MakeMenu(*window_, 3, "chain");
    auto second = MakeMenu(*window_, 3, "second");
    auto third = MakeMenu(*window_, 2, "third");
    NMenu& a = *chain;
    NMenu& b = *second;
    NMenu& c = *third;
    second->GetItem(0)->SetSubmenu(std::move(third));
    chain->GetItem(1)->SetSubmenu(std::move(second));
    bar.AddMenu(NMakeTextContent(NString("Chain")), std::move(chain));
    bar.AddMenu(NMakeTextContent(NString("Long")), MakeMenu(*window_, 150, "long"));
    bar.AddMenu(NMakeTextContent(NString("Short")), MakeMenu(*window_, 2, "short"));
    ShowWindow();
    NMenu& longMenu = *bar.GetItemMenu(1);
    const HWND handle = HandleOf(*window_);
    const auto pressTitle = [&](int32_t index) {
        const NRect title = bar.GetItemRectangle(index);
        NMovePointerTo(handle, bar, (title.left + title.right) / 2, bar.GetHeight() / 2);
        Click();
    };

    pressTitle(0);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return a.IsWindowVisible(); }));
    EXPECT_TRUE(InsideWorkArea(a));
    PointAtRow(a, 1);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return b.IsWindowVisible(); }));
    PointAtRow(b, 0);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return c.IsWindowVisible(); }));
    EXPECT_TRUE(InsideWorkArea(b));
    EXPECT_TRUE(InsideWorkArea(c));
    // Back in the root, another row: the whole chain below it goes.
    PointAtRow(a, 2);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return !b.IsWindowVisible() && !c.IsWindowVisible(); }));
    // On the screen: the current row of the root is framed in the text colour.
    NPumpTestMessages();
    const NBitmap pixels = NReadWindowPixels(HandleOf(a));
    const NRect row = a.GetItemRectangle(2);
    EXPECT_EQ(NRgbOf(pixels.Row((row.top + row.bottom) / 2)[row.left]),
              NRgbOf(NTestStyle::StdColor(NStdColor::Text)));

    // Right on an item without sub-menu moves to the next drop-down, Left back.
    Key(VK_RIGHT);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return longMenu.IsWindowVisible(); }));
    EXPECT_EQ(bar.GetActiveItem(), 1);
    EXPECT_FALSE(a.IsWindowVisible());
    EXPECT_TRUE(InsideWorkArea(longMenu));
    EXPECT_GT(longMenu.GetColumnCount(), 1);
    Key(VK_LEFT);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return a.IsWindowVisible(); }));
    EXPECT_EQ(bar.GetActiveItem(), 0);

    Key(VK_ESCAPE);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return !a.IsWindowVisible(); }));
    EXPECT_EQ(bar.GetActiveItem(), 0);
    EXPECT_FALSE(bar.IsMenuMode());

    // A click into another program's window leaves a drop-down of the bar open.
    NPumpTestMessagesFor(150);
    pressTitle(2);
    NMenu& shortMenu = *bar.GetItemMenu(2);
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return shortMenu.IsWindowVisible(); }));
    ClickForeign();
    NPumpTestMessagesFor(300);
    EXPECT_TRUE(shortMenu.IsWindowVisible());
    EXPECT_TRUE(bar.IsMenuMode());
    shortMenu.Cancel();
    NPumpTestMessages();
}

TEST_F(MenusInARealWindow, ClickIntoAForeignWindowCancelsAModalChain) {
    auto root = MakeMenu(*window_, 3, "root");
    auto sub = MakeMenu(*window_, 2, "sub");
    NMenu& submenu = *sub;
    root->GetItem(1)->SetSubmenu(std::move(sub));
    NMenu& menu = *root;
    bool chainInside = false;
    auto& script = window_->AddChild<ScriptControl>(std::vector<ScriptControl::Step>{
        [&] {
            if (!menu.IsWindowVisible())
                return false;
            PointAtRow(menu, 1);
            return true;
        },
        [&] {
            if (!submenu.IsWindowVisible())
                return false;
            chainInside = InsideWorkArea(menu) && InsideWorkArea(submenu);
            ClickForeign();
            return true;
        },
    });
    ShowWindow();
    ::SetCursorPos(300, 300);
    script.StartTimer(30);
    EXPECT_EQ(menu.ShowModal(window_.get()), kModalCancelled);
    EXPECT_TRUE(script.IsDone());
    EXPECT_TRUE(chainInside);
    EXPECT_EQ(menu.GetChosenId(), -1);
    EXPECT_FALSE(submenu.IsWindowVisible());
    EXPECT_FALSE(menu.IsWindowVisible());
    menus_.push_back(std::move(root));
}

} // namespace
