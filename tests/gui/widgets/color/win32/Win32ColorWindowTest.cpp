// The colour window's modal loop on the system's own messages: the steps of the user arrive as timer
// callbacks that the loop dispatches, and reach the editor as window messages.
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NColorEditor.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

void ClickIn(HWND window, const NControl& control) {
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(control, 5, 5));
    ::SendMessageW(window, WM_LBUTTONUP, 0, NMessagePointIn(control, 5, 5));
}

NControl* ChildWithID(NControl& parent, const char* id) {
    for (NControl* child : parent.GetChildren())
        if (child->GetID() == NString(id))
            return child;
    return nullptr;
}

class Win32ColorWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { host_ = NMakeTestHostWindow(500, 300); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host_);
        host_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(host_, nullptr);
        manager_ = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                        std::make_unique<NWindowSystemMSWindows>());
        root_ = std::make_unique<NWindow>(nullptr, "root", "Tree", false);
        root_->EditState().autoSaveState = false;
        button_ = &root_->AddChild<NColorSelectButton>("swatch", NColor{0, 0, 255, 255});
        root_->MakeLayout<NLayoutTop>().AddControl(*button_);
        root_->AttachToHostWindow(host_);
        root_->ShowWindow();
        root_->SetWindowRectangle({20, 30, 219, 129});
        window_ = static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(*root_));
        NPumpTestMessages();
    }
    void TearDown() override {
        root_.reset();
        NDestroyWindowManager();
        NPumpTestMessages(1);
    }

    /// Clicks the button; each step then runs from a timer inside the modal loop, one after the other.
    void RunWindow(std::vector<std::function<void(NColorEditor&, HWND)>> steps) {
        steps_ = std::move(steps);
        current_ = this;
        ::SetTimer(nullptr, 0, 50, &Win32ColorWindow::OnTimer);
        ClickIn(window_, *button_);
        NPumpTestMessages();
        current_ = nullptr;
        EXPECT_TRUE(steps_.empty()) << "the window closed before its steps ran";
    }

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
        ::KillTimer(nullptr, timer);
        Win32ColorWindow* self = current_;
        if (self == nullptr || self->steps_.empty())
            return;
        NColorEditor* editor = self->button_->GetOpenEditor();
        if (editor == nullptr)
            return;
        const auto step = self->steps_.front();
        self->steps_.erase(self->steps_.begin());
        if (!self->steps_.empty())
            ::SetTimer(nullptr, 0, 50, &Win32ColorWindow::OnTimer);
        step(*editor, static_cast<HWND>(self->manager_->GetWindowSystem().GetWindowHandle(*editor)));
    }

    static inline HWND host_ = nullptr;
    static inline Win32ColorWindow* current_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> root_;
    NColorSelectButton* button_ = nullptr;
    HWND window_ = nullptr;
    std::vector<std::function<void(NColorEditor&, HWND)>> steps_;
};

TEST_F(Win32ColorWindow, APaletteClickPreviewsAndOkKeepsIt) {
    NColor previewed{};
    RunWindow({
        [](NColorEditor& editor, HWND window) { ClickIn(window, editor.GetPaletteButton(3)); },
        [&](NColorEditor& editor, HWND window) {
            previewed = button_->GetColor();
            ClickIn(window, *ChildWithID(editor, "buttonok"));
        },
    });
    EXPECT_EQ(previewed, (NColor{0, 255, 0, 255}));
    EXPECT_EQ(button_->GetColor(), (NColor{0, 255, 0, 255}));
    EXPECT_EQ(button_->GetOpenEditor(), nullptr);
}

TEST_F(Win32ColorWindow, EscapeRestoresTheOldColour) {
    NColor previewed{};
    RunWindow({
        [](NColorEditor& editor, HWND window) { ClickIn(window, editor.GetPaletteButton(3)); },
        [&](NColorEditor&, HWND window) {
            previewed = button_->GetColor();
            ::SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
            ::SendMessageW(window, WM_KEYUP, VK_ESCAPE, 0);
        },
    });
    EXPECT_EQ(previewed, (NColor{0, 255, 0, 255}));
    EXPECT_EQ(button_->GetColor(), (NColor{0, 0, 255, 255}));
    EXPECT_EQ(button_->GetOpenEditor(), nullptr);
}

} // namespace
