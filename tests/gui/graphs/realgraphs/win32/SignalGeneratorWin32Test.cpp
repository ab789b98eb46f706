// The signal-generator editor in a real window, driven through the system's input queue: the mode buttons,
// the main shape tracker and the viewer's pixels, the viewer's phase drag that keeps the pointer in place,
// and the signal type menu as a real pop-up.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NStatic.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture for the cases below. Open has to run first in a case, because editor_ stays null until
// then and ViewerPixels dereferences it.
class SignalGeneratorWin32 : public RealWindowTest {
protected:
    void SetUp() override { StartWindowManager(std::make_unique<NTestStyle>()); }

    NSignalGeneratorEditor& Open() {
        // Building the page inside the callback is what sets editor_; the return below relies on
        // the callback having run by then.
        ShowWindowWith([this](NWindow& window) { editor_ = &page_.Build(window); });
        Settle(200);
        return *editor_;
    }
    NButton& ModeButton(int32_t index) const { return page_.ModeButton(index); }
    std::vector<uint32_t> ViewerPixels() const { return ShownPixelsOf(handle_, editor_->GetViewer()); }
    double Shape() const { return page_.Shape(); }

    SignalGeneratorPage page_;
    // Refers into page_, and members are initialised in declaration order, so page_ has to stay
    // declared above it.
    NSignalGenerator& master_ = page_.master;
    NSignalGeneratorEditor* editor_ = nullptr;
};

TEST_F(SignalGeneratorWin32, TheModeButtonsSwitchPanels) {
    NSignalGeneratorEditor& editor = Open();
    ASSERT_TRUE(editor.GetShapePanel().IsShownOnScreen());
    Click(ModeButton(2), MiddleOf(ModeButton(2)));
    Settle(150);
    EXPECT_EQ(master_.mode, NSignalGeneratorMode::Harmonics);
    EXPECT_TRUE(editor.GetHarmonicsPanel().IsShownOnScreen());
    EXPECT_FALSE(editor.GetShapePanel().IsShownOnScreen());
    Click(ModeButton(0), MiddleOf(ModeButton(0)));
    Settle(150);
    EXPECT_EQ(master_.mode, NSignalGeneratorMode::Normal);
    EXPECT_TRUE(editor.GetShapePanel().IsShownOnScreen());
    EXPECT_FALSE(editor.GetHarmonicsPanel().IsShownOnScreen());
}

TEST_F(SignalGeneratorWin32, TheShapeTrackerChangesTheViewersPixels) {
    NSignalGeneratorEditor& editor = Open();
    NControl* tracker = FindControl(editor, "Shape");
    ASSERT_NE(tracker, nullptr);
    const double before = Shape();
    // Taken before the drag. The vectors compare element by element, so one changed pixel is
    // enough for the last check.
    const std::vector<uint32_t> shown = ViewerPixels();
    const int32_t y = tracker->GetHeight() / 2;
    Drag(*tracker, {tracker->GetWidth() / 10, y}, {tracker->GetWidth() * 8 / 10, y}, 8);
    Settle(200);
    EXPECT_NE(Shape(), before);
    EXPECT_NE(ViewerPixels(), shown);
}

TEST_F(SignalGeneratorWin32, AViewerDragTurnsThePhaseAndKeepsThePointerWhereItBegan) {
    NSignalGeneratorEditor& editor = Open();
    NSignalGeneratorViewer& viewer = editor.GetViewer();
    const double phase = master_.operations.phase;
    const NPoint at{viewer.GetWidth() / 3, viewer.GetHeight() / 2};
    // Worked out in screen coordinates because GetCursorPos reports those, not the viewer's own.
    const POINT start = NScreenPointIn(handle_, viewer, at.x, at.y);
    ASSERT_TRUE(ButtonDown(viewer, at));
    for (int32_t step = 1; step <= 4; ++step) {
        // The target does not advance with the step: once the pointer is back at its start, the
        // same spot is a fresh move of 6 pixels. With at.x at 100, each pass points at 106 and
        // expects the pointer back at 100.
        PointAt(viewer, {at.x + 6, at.y});
        POINT now{};
        ::GetCursorPos(&now);
        EXPECT_EQ(now.x, start.x) << "move " << step;
        EXPECT_EQ(now.y, start.y) << "move " << step;
    }
    ButtonUp();
    EXPECT_NE(master_.operations.phase, phase);
    EXPECT_FALSE(viewer.IsDragging());
}

TEST_F(SignalGeneratorWin32, TheSignalTypeMenuSetsASine) {
    NSignalGeneratorEditor& editor = Open();
    {
        // The braces end the lock before Actualise runs.
        NSynchronizerLocker lock(master_.GetLock());
        // Starts away from 5.0, so the final check cannot pass on the starting value.
        master_.shapePosition = 2.5;
    }
    editor.Actualise();
    NSignalGeneratorViewer& viewer = editor.GetViewer();
    PointAt(viewer, {viewer.GetWidth() / 2, viewer.GetHeight() / 2});
    NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
    // The menu appears some time after the click, so it is polled. The order of the tests matters:
    // the handle is asked for only once the menu exists, and its visibility only once there is a
    // handle.
    ASSERT_TRUE(NPumpTestMessagesUntil([&] {
        NMenu* menu = editor.GetSignalTypeMenu();
        return menu != nullptr && HandleOf(*menu) != nullptr && ::IsWindowVisible(HandleOf(*menu));
    }));
    Settle(150);
    NMenu& menu = *editor.GetSignalTypeMenu();
    EXPECT_TRUE(LiesInside(SystemRectOf(HandleOf(menu)), WorkAreaOf(handle_)));
    // Item 5 is the one that has to give shape position 5.0. The click goes to the middle of its
    // rectangle: left 0 and right 120 give x 60.
    const NRect sine = menu.GetItemRectangle(5);
    Click(menu, {(sine.left + sine.right) / 2, (sine.top + sine.bottom) / 2});
    Settle(200);
    EXPECT_EQ(Shape(), 5.0);
}

} // namespace
