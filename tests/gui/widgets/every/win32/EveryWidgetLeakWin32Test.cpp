// Building, showing, painting and deleting the every-widget window inside a real host window, again and
// again, leaves the system objects, handles, threads and memory of the process where they were.
#include "../EveryWidget.h"

#include "gui/controls/NControl.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

TEST(EveryWidgetInARealWindow, BuildingAndDeletingThreeHundredTimesLeavesNothingBehind) {
    const NTestHostDesktop desktop;
    ASSERT_TRUE(desktop.IsReady());
    const auto rounds = [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            std::optional<EveryWidget> widgets;
            ASSERT_TRUE(NShowPaintAndDeleteInTestHost(desktop, "every", "Every widget",
                                                      [&](NWindow& window) { widgets.emplace(window); }))
                << "round " << round;
            EXPECT_EQ(widgets->Root(), nullptr);
        }
    };
    // The first rounds make what stays for good: the style's fonts and caches, the heap's first blocks.
    rounds(20);
    const NProcessResources before = NMeasureProcessResources();
    rounds(NLeakRounds(300));
    const NProcessResources after = NMeasureProcessResources();
    std::printf("before/after every-widget windows: %s\n", NDescribeResources(before, after).c_str());
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles);
    EXPECT_LE(after.threads, before.threads);
    // A back buffer left a round (the window is some hundreds of pixels each way: well over 1 MB) shows at
    // once; the heap may take a new segment of its own once.
    EXPECT_LT(after.privateBytes, before.privateBytes + 2 * 1024 * 1024);
}

} // namespace
