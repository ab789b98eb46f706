// A scroller embedded in a plain parent window, scrolled with the system's own wheel and mouse messages
// and judged by the pixels the system shows.
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;

/// The colour the system shows at a point of a control.
uint32_t ShownAt(HWND window, const NControl& control, int32_t dx, int32_t dy) {
    const NBitmap pixels = NReadWindowPixels(window);
    return NRgbOf(pixels.Row(control.GetWindowY() + dy)[control.GetWindowX() + dx]);
}

TEST(ScrollerInARealWindow, WheelAndThumbDragMoveTheFormOnScreen) {
    HWND host = NMakeTestHostWindow(kWidth + 100, kHeight + 100);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "scrolling", "Scrolling", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        auto& scroller =
            window->AddChild<NScroller>("scroller", NScroller::kVerticalBar, NControlType::Panel);
        scroller.StorePosition(10, 10);
        scroller.StoreSize(300, 150);
        scroller.EditState().autoSize = false;
        // A form four times the scroller's height with a band of another type near its top.
        auto& form = scroller.GetContainer().AddChild<NControl>("form");
        form.SetControlType(NControlType::Button);
        form.EditState().autoSize = false;
        form.StoreSize(200, 600);
        auto& band = form.AddChild<NControl>("band");
        band.SetControlType(NControlType::Edit);
        band.EditState().autoSize = false;
        band.StorePosition(0, 40);
        band.StoreSize(200, 10);
        window->AttachToHostWindow(host);
        window->ShowWindow();
        window->SetWindowRectangle({20, 30, 20 + kWidth - 1, 30 + kHeight - 1});
        scroller.Actualise();
        // An inactive window takes presses only; the user has clicked into the editor before.
        window->ActivateWindow();
        NPumpTestMessages();
        const auto handle = static_cast<HWND>(
            static_cast<NWindowSystemMSWindows&>(manager->GetWindowSystem()).GetWindowHandle(*window));
        ASSERT_NE(handle, nullptr);
        const uint32_t edit = NRgbOf(NTestStyle::FillColor(NControlType::Edit));
        const uint32_t button = NRgbOf(NTestStyle::FillColor(NControlType::Button));
        const int32_t bandY = band.GetWindowY();
        ASSERT_EQ(ShownAt(handle, band, 20, 5), edit);

        // The wheel's position is the pointer's: over the form, one notch down scrolls 16 pixels.
        NMovePointerTo(handle, band, 20, 5);
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, NMessagePointIn(band, 20, 5));
        ::SendMessageW(handle, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
        NPumpTestMessages();
        NScrollBar& bar = scroller.GetVerticalBar();
        EXPECT_EQ(bar.GetPosition(), 16);
        EXPECT_EQ(band.GetWindowY(), bandY - 16);
        EXPECT_EQ(ShownAt(handle, band, 20, 5), edit);

        // Dragging the thumb down by 20 pixels of a track as long as the form is tall.
        const int32_t grip = bar.GetThumbStart() + 2;
        ::SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(bar, 5, grip));
        ::SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(bar, 5, grip + 20));
        ::SendMessageW(handle, WM_LBUTTONUP, 0, NMessagePointIn(bar, 5, grip + 20));
        NPumpTestMessages();
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_GT(bar.GetPosition(), 16);
        EXPECT_EQ(band.GetWindowY(), bandY - bar.GetPosition());
        EXPECT_EQ(NRgbOf(NReadWindowPixels(handle).Row(bandY + 5)[band.GetWindowX() + 20]), button);
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
