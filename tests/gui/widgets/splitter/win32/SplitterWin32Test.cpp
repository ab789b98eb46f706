// A splitter embedded in a plain window of another program's kind, dragged with the system's own messages
// and judged by the pixels read back from the window.
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NSplitter.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two columns of 200 and a separator of 4 make 404, so 412 leaves 8 pixels for the borders beside
// them.
constexpr int32_t kWidth = 412;
constexpr int32_t kHeight = 212;

TEST(SplitterInARealWindow, TheSystemsMessagesDragTheSeparatorAndTheScreenShowsIt) {
    // The host is 100 pixels larger both ways, so the window placed at (20, 30) below fits inside
    // it.
    HWND host = NMakeTestHostWindow(kWidth + 100, kHeight + 100);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "splitter", "Splitter", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        // Restored states, centring or measuring could change the rectangle set below, and the
        // exact extents rest on it.
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.autoDetectMinimalSize = false;
        auto& splitter = window->AddChild<NSplitter>("splitter", true);
        window->SetLinkedControl(&splitter);
        splitter.SetGridSize(2, 1);
        for (int32_t column = 0; column < 2; ++column) {
            auto& cell = splitter.AddChild<NControl>(column == 0 ? "left" : "right");
            cell.SetControlType(NControlType::Edit);
            splitter.SetCellControl(column, 0, &cell);
        }
        window->AttachToHostWindow(host);
        window->ShowWindow();
        window->SetWindowRectangle({20, 30, 20 + kWidth - 1, 30 + kHeight - 1});
        NPumpTestMessages();
        const auto handle = static_cast<HWND>(manager->GetWindowSystem().GetWindowHandle(*window));
        ASSERT_NE(handle, nullptr);
        // The free area starts 2 pixels into the splitter: two columns of 200 and a separator of 4.
        ASSERT_EQ(splitter.GetColumns()[0].extent, 200);
        const uint32_t light = NRgbOf(NTestStyle::StdColor(NStdColor::Light));
        const uint32_t edit = NRgbOf(NTestStyle::FillColor(NControlType::Edit));
        // Reads the window afresh on each call, so a call after a drag sees the new picture. x
        // counts from the splitter's left edge, in row 50.
        const auto shown = [&](int32_t x) {
            const NBitmap pixels = NReadWindowPixels(handle);
            return NRgbOf(pixels.Row(splitter.GetWindowY() + 50)[splitter.GetWindowX() + x]);
        };
        // The separator covers columns 200 to 203 of the free area, so 201 is inside it.
        EXPECT_EQ(shown(2 + 201), light);

        ::SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(splitter, 2 + 201, 50));
        ::SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(splitter, 2 + 151, 60));
        ::SendMessageW(handle, WM_LBUTTONUP, 0, NMessagePointIn(splitter, 2 + 151, 60));
        // SendMessageW has run the window procedure by now; painting waits until messages are
        // pumped, and the pixels below need it.
        NPumpTestMessages();
        // The pointer went from 201 to 151, so 50 pixels pass from the left column to the right:
        // 150 and 250, still 400 together.
        EXPECT_EQ(splitter.GetColumns()[0].extent, 150);
        EXPECT_EQ(splitter.GetColumns()[1].extent, 250);
        EXPECT_FALSE(splitter.GetDraggedSeparators().Any());
        EXPECT_EQ(shown(2 + 151), light) << "the separator where it was dropped";
        EXPECT_EQ(shown(2 + 201), edit) << "the right cell where the separator was";

        // A press whose release goes elsewhere: the next move without the button ends the drag.
        ::SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, NMessagePointIn(splitter, 2 + 151, 50));
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, NMessagePointIn(splitter, 2 + 101, 50));
        ::SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, NMessagePointIn(splitter, 2 + 51, 50));
        NPumpTestMessages();
        // Had the drag gone on, the moves to 101 and 51 would have left 100 and then 50 in the
        // first column; it keeps 150, and the mouse capture is gone too.
        EXPECT_FALSE(splitter.GetDraggedSeparators().Any());
        EXPECT_EQ(splitter.GetColumns()[0].extent, 150);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    // The block above has destroyed the window, so the manager goes after its window, and the host
    // after both.
    NDestroyWindowManager();
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
