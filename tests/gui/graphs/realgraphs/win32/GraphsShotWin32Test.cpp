// The graph editor page and the envelope menu over it as the system shows them in both built-in styles,
// written as PNGs into the build tree for a look by eye.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "../../../styles/gallery/GalleryLooks.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs once for each gallery look, starting the window manager in that look's style. The test
// shows the page with a six-point curve and saves its window, then queues script steps that wait
// for the menu, read the screen and press Escape. The script starts before the right click that
// opens the menu, and its picture is saved only after the menu has closed.
class GraphsShotWin32 : public RealWindowTest, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override { StartWindowManager(MakeGalleryStyle(GetParam())); }

    void Save(const NBitmap& image, const char* what) const {
        std::printf("%s\n", SaveScreenshot(image, std::string(what) + "-" + NameOf(GetParam())).c_str());
    }
    NEnvelopeGraphMenu* ShownMenu() const { return FindShownTopLevel<NEnvelopeGraphMenu>(*manager_); }

    GraphPage page_;
};

TEST_P(GraphsShotWin32, ThePageAndTheEnvelopeMenu) {
    NGraphEditor* editor = nullptr;
    ShowWindowWith([&](NWindow& window) { editor = &page_.Build(window, 640, 360); });
    page_.SetPoints({{0.0, 0.0}, {0.15, 9.0}, {0.35, -6.0}, {0.55, 4.0}, {0.8, -12.0}, {1.0, 0.0}});
    Settle(200);
    Save(NReadWindowPixels(handle_), "page");

    // Filled by the script step below. If that step never reads the screen it stays without
    // pixels, which the last assertion catches before the save.
    NBitmap withMenu;
    ModalScript script;
    script.WaitFor("the menu shows", [this] { return ShownMenu() != nullptr; });
    script.Pause(300);
    script.Do("read the screen", [&] {
        const RECT place = SystemRectOf(HandleOf(*ShownMenu()));
        EXPECT_TRUE(LiesInside(place, WorkAreaOf(handle_))) << Describe(place);
        // The menu can reach beyond the host window, so the picture covers both rectangles, cut to
        // the primary screen: on a screen 1920 wide, a span from -8 to 1930 becomes 0 to 1920.
        RECT all = Union(SystemRectOf(host_), place);
        all = {std::max(all.left, 0L), std::max(all.top, 0L),
               std::min(all.right, LONG{::GetSystemMetrics(SM_CXSCREEN)}),
               std::min(all.bottom, LONG{::GetSystemMetrics(SM_CYSCREEN)})};
        withMenu = ReadScreenPixels(all);
    });
    script.Do("Escape", [] {
        NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
    });
    script.Start();
    const NRect& plot = editor->GetPlotRectangle();
    PointAt(*editor, {plot.left + (plot.right - plot.left) * 2 / 3, plot.top + 12});
    NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
    // A finished script only means that Escape was sent, so the wait also asks for the menu to be
    // gone.
    ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished() && ShownMenu() == nullptr; }, 8000))
        << script.GetFailure();
    ASSERT_TRUE(withMenu.HasPixels());
    Save(withMenu, "envelope-menu");
}

INSTANTIATE_TEST_SUITE_P(Looks, GraphsShotWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
