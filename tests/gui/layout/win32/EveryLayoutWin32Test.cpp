// The window of every layout embedded in a plain parent window and judged by the pixels the system shows.
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "layout/EveryLayout.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Size of the tested window in pixels; the image read back must match it exactly.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 400;

TEST(EveryLayoutInARealWindow, EachControlIsPaintedWhereItsLayoutPlacedIt) {
    // The extra 100 leaves room for the window's offset of 20, 30 inside the host.
    HWND host = NMakeTestHostWindow(kWidth + 100, kHeight + 100);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        // Owned by the inner block, so the window is gone before the window manager is destroyed
        // below.
        auto window = std::make_unique<NWindow>(nullptr, "layouts", "Layouts", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        const EveryLayout tree = BuildEveryLayout(*window);
        window->AttachToHostWindow(host);
        window->ShowWindow();
        // Edges are inclusive, hence the - 1: the window runs from 20 to 659 and from 30 to 429.
        window->SetWindowRectangle({20, 30, 20 + kWidth - 1, 30 + kHeight - 1});
        // Windows delivers paint messages through the queue, so they must be handled before the
        // pixels are read.
        NPumpTestMessages();
        // The cast holds because the manager was created with this window system above.
        const auto handle = static_cast<HWND>(
            static_cast<NWindowSystemMSWindows&>(manager->GetWindowSystem()).GetWindowHandle(*window));
        ASSERT_NE(handle, nullptr);
        const NBitmap pixels = NReadWindowPixels(handle);
        // Checked first because the loop indexes rows and pixels directly.
        ASSERT_EQ(pixels.Width(), kWidth);
        ASSERT_EQ(pixels.Height(), kHeight);
        // NTESSELLA_LAYOUT_IMAGE=file.png keeps what the system shows for a look by eye.
        if (const char* path = std::getenv("NTESSELLA_LAYOUT_IMAGE"))
            NSavePNGFile(pixels, NString::FromNarrow(path));
        for (const NControl* leaf : tree.leaves) {
            const NSize size = leaf->GetEffectiveSize();
            // Relative to the window, like the image, so the offset in the host plays no part.
            const int32_t x = leaf->GetWindowX() + size.width / 2;
            const int32_t y = leaf->GetWindowY() + size.height / 2;
            EXPECT_EQ(NRgbOf(pixels.Row(y)[x]), NRgbOf(NTestStyle::FillColor(leaf->GetControlType())))
                << "type " << static_cast<int>(leaf->GetControlType()) << " at " << x << ", " << y;
        }
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    // Handles messages left by the destruction before another test runs.
    NPumpTestMessages();
}

} // namespace
