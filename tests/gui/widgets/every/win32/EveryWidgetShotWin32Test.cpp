// The every-widget window embedded in a real host window: the system shows every widget where its layout
// put it, and the window's picture is kept for a look by eye.
#include "../EveryWidget.h"

#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string PathOf(const NControl& control) {
    std::string path = Utf8(control.GetID());
    for (const NControl* at = control.GetParent(); at != nullptr && at->GetParent() != nullptr;
         at = at->GetParent())
        path = Utf8(at->GetID()) + "/" + path;
    return path;
}

/// Every shown control below `control` that the test style frames shows its frame colour at its top-left
/// corner in `shown`, where that corner is not scrolled away. The number of frames looked at.
int ExpectFramesShown(const NBitmap& shown, const NControl& control) {
    int looked = 0;
    for (const NControl* child : control.GetChildren()) {
        if (!child->IsShownOnScreen())
            continue;
        const NControlType type = child->GetControlType();
        const NRect& visible = child->GetVisibleRectangle();
        const bool framed = static_cast<int32_t>(type) < kControlTypeCount && type != NControlType::Empty &&
                            type != NControlType::NoBackground;
        if (framed && visible.left <= 0 && visible.top <= 0 && visible.right >= 0 && visible.bottom >= 0) {
            const int32_t x = child->GetWindowX();
            const int32_t y = child->GetWindowY();
            EXPECT_TRUE(x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height()) << PathOf(*child);
            if (x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height()) {
                // A value button's bar lies lightly over its frame.
                const NColor pixel = shown.Pixels()[x + y * shown.Width()];
                const NColor frame = NTestStyle::FrameColor(type);
                const auto nearby = [](int a, int b) { return a - b <= 16 && b - a <= 16; };
                EXPECT_TRUE(nearby(pixel.red, frame.red) && nearby(pixel.green, frame.green) &&
                            nearby(pixel.blue, frame.blue))
                    << PathOf(*child) << " shows " << std::hex << NRgbOf(pixel) << " for " << NRgbOf(frame);
            }
            ++looked;
        }
        looked += ExpectFramesShown(shown, *child);
    }
    return looked;
}

TEST(EveryWidgetInARealWindow, TheSystemShowsEveryWidgetWhereItsLayoutPutIt) {
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    NWindows* manager = NCreateWindowManager(nullptr, std::make_unique<NTestStyle>(),
                                             std::make_unique<NWindowSystemMSWindows>());
    ASSERT_NE(manager, nullptr);
    {
        auto window = std::make_unique<NWindow>(nullptr, "every", "Every widget", false);
        window->SetCaptionType(NCaptionType::None);
        window->EditState().autoSaveState = false;
        const EveryWidget widgets(*window);
        const NSize size = NEmbedInTestHost(*window, host);
        const auto editor = static_cast<HWND>(manager->GetWindowSystem().GetWindowHandle(*window));
        ASSERT_NE(editor, nullptr);
        RECT client{};
        ::GetClientRect(editor, &client);
        EXPECT_EQ(client.right, size.width);
        EXPECT_EQ(client.bottom, size.height);
        // Within the panel of panels, the layout keeps every widget in its place (the windowless tests
        // look at that); the panel itself lies wholly in the window.
        const NControl& root = *widgets.Root();
        EXPECT_LE(root.GetWindowX() + root.GetWidth(), client.right);
        EXPECT_LE(root.GetWindowY() + root.GetHeight(), client.bottom);

        const NBitmap shown = NReadWindowPixels(editor);
        std::printf("every-widget window, %d x %d: %s\n", size.width, size.height,
                    Utf8(NSaveWindowScreenshot(editor, "every-widget")).c_str());
        EXPECT_GT(ExpectFramesShown(shown, *window), 100);
    }
    NDestroyWindowManager();
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
