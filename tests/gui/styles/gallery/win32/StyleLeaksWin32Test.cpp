// Rounds of the editor's life with the textured style under real windows: make the window manager with it,
// show the gallery embedded in a host window, read the other built-in style into it while the window is
// open, destroy everything. The system objects, threads and memory of the process stay where they were.
#include "../GalleryLooks.h"
#include "../StyleGallery.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

/// One round: the light style at 1.5, the gallery shown under the pointer (which makes system cursors),
/// the dark style read into the style and every window refreshed, then everything destroyed.
void Round(HWND host) {
    NModule module;
    module.SetName("gallery");
    NWindows* manager = NCreateWindowManager(&module, MakeGalleryStyle(kGalleryLooks[1]),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "gallery", "Style gallery", false);
        window->SetCaptionType(NCaptionType::None);
        NControlState& state = window->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        auto gallery = std::make_unique<StyleGallery>(*window);
        window->ComputeMinimalSizes();
        window->AttachToHostWindow(host);
        window->ShowWindow();
        NPumpTestMessages(2);
        HWND handle = static_cast<HWND>(manager->GetWindowSystem().GetWindowHandle(*window));
        NControl& edit = *gallery->Find("buttons/edit-normal");
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, NMessagePointIn(edit, 5, 5));
        NStyle& style = *manager->GetDefaultStyle();
        NXMLItem dark("StyleConfiguration");
        dark.SetAttribute("Style", NString(kGalleryLooks[2].styleName));
        style.LoadSettings(dark);
        style.Initialize(*manager);
        manager->RefreshWindowsOfStyle(style);
        ::SendMessageW(handle, WM_MOUSEMOVE, 0, NMessagePointIn(edit, 6, 6));
        ::InvalidateRect(handle, nullptr, FALSE);
        ::UpdateWindow(handle);
        window.reset();
    }
    gEventProcessor.ProcessEvents();
    NDestroyWindowManager();
    NPumpTestMessages(1);
}

TEST(StyleLeaksWin32, TwoHundredRoundsWithTheTexturedStyleLeaveNothingBehind) {
    HWND host = NMakeTestHostWindow(400, 300);
    ASSERT_NE(host, nullptr);
    for (int32_t i = 0; i < 5; ++i)
        Round(host);
    const NProcessResources before = NMeasureProcessResources();
    for (int32_t i = 0; i < 200; ++i)
        Round(host);
    const NProcessResources after = NMeasureProcessResources();
    std::printf("%s\n", NDescribeResources(before, after).c_str());
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles);
    EXPECT_LE(after.threads, before.threads);
    // The heap may keep what it grew to in the first rounds; a leak of one gallery a round would be many
    // megabytes.
    EXPECT_LT(after.privateBytes, before.privateBytes + 4 * 1024 * 1024);
    ::DestroyWindow(host);
}

} // namespace
