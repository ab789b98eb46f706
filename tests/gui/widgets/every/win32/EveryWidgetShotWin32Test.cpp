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

/// Whether the system shows `control`'s frame colour at the point `dx`, `dy` of the control; a failure names
/// the control and the corner.
void ExpectFrameAt(const NBitmap& shown, const NControl& control, int32_t dx, int32_t dy,
                   const char* corner) {
    const int32_t x = control.GetWindowX() + dx;
    const int32_t y = control.GetWindowY() + dy;
    const bool inside = x >= 0 && y >= 0 && x < shown.Width() && y < shown.Height();
    EXPECT_TRUE(inside) << EveryWidget::PathOf(control) << ": the " << corner
                        << " corner lies outside the window";
    if (!inside)
        return;
    // A value button's bar lies lightly over its frame.
    const NColor pixel = shown.Pixels()[x + y * shown.Width()];
    const NColor frame = NTestStyle::FrameColor(control.GetControlType());
    const auto nearby = [](int a, int b) { return a - b <= 16 && b - a <= 16; };
    EXPECT_TRUE(nearby(pixel.red, frame.red) && nearby(pixel.green, frame.green) &&
                nearby(pixel.blue, frame.blue))
        << EveryWidget::PathOf(control) << " shows " << std::hex << NRgbOf(pixel) << " for " << NRgbOf(frame)
        << " at its " << corner << " corner";
}

/// Every shown control below `control` that the test style frames shows its frame colour at its top-left
/// and its bottom-right corner in `shown`, where that corner is not scrolled away: a control clipped by its
/// parent or by the window, or covered by another, loses one of them. The number of frames looked at.
int ExpectFramesShown(const NBitmap& shown, const NControl& control) {
    int looked = 0;
    for (const NControl* framed : EveryWidget::FramedBelow(control)) {
        const NRect& visible = framed->GetVisibleRectangle();
        const int32_t right = framed->GetWidth() - 1;
        const int32_t bottom = framed->GetHeight() - 1;
        if (NRectContainsPoint(visible, {0, 0})) {
            ExpectFrameAt(shown, *framed, 0, 0, "top-left");
            ++looked;
        }
        if (right >= 0 && bottom >= 0 && NRectContainsPoint(visible, {right, bottom}))
            ExpectFrameAt(shown, *framed, right, bottom, "bottom-right");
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
