// Building the window of the every-element description inside a real host window, showing and painting it
// and deleting it, again and again, leaves the system objects, handles, threads and memory of the process
// where they were.
#include "../EveryElement.h"

#include "gui/controls/NControl.h"
#include "gui/description/NGuiDescriptionLoader.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(EveryElementInARealWindow, ThreeHundredWindowsLeaveNothingBehind) {
    NRegisterGuiDescriptionElements();
    const NTestHostDesktop desktop;
    ASSERT_TRUE(desktop.IsReady());
    const auto rounds = [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round)
            ASSERT_TRUE(
                NShowPaintAndDeleteInTestHost(desktop, "everyelement", "Every element", LoadEveryElement))
                << "round " << round;
    };
    // The window is some hundreds of pixels each way: a back buffer left behind a round is well over 1 MB.
    NExpectNoLeaks("every-element windows", 300, 2 * 1024 * 1024, rounds);
}

} // namespace
