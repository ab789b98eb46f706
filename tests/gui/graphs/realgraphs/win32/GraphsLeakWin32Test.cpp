// The envelope menu opened and closed, graph editor windows with five graphs and signal-generator editor
// windows made, painted and deleted, again and again, leave the system objects, handles, threads and
// memory of the process where they were.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

/// Under Wine every hide of a top-level window waits for a window manager that never answers: the loops
/// run their full counts only when NTESSELLA_LEAK_ROUNDS asks for them.
constexpr int32_t kUsualRounds = 6;

class GraphsLeakWin32 : public RealWindowTest {
protected:
    void SetUp() override { StartWindowManager(std::make_unique<NTestStyle>()); }

    HWND Handle(const NControl& window) const {
        return static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window));
    }
    /// Shows `window` embedded in `host`, repaints it twice and deletes it.
    void ShowPaintAndDelete(std::unique_ptr<NWindow> window, HWND host) {
        NEmbedInTestHost(*window, host);
        const HWND handle = Handle(*window);
        ASSERT_TRUE(handle != nullptr && ::IsWindowVisible(handle));
        for (int32_t round = 0; round < 2; ++round) {
            ::InvalidateRect(handle, nullptr, FALSE);
            ::UpdateWindow(handle);
            NPumpTestMessages();
            gEventProcessor.ProcessEvents();
        }
        window.reset();
        NPumpTestMessages();
        gEventProcessor.ProcessEvents();
    }
    static std::unique_ptr<NWindow> MakeWindow(const char* id) {
        auto window = std::make_unique<NWindow>(nullptr, id, "Leak", false);
        window->SetCaptionType(NCaptionType::None);
        window->EditState().autoSaveState = false;
        window->EditState().moveToScreenCenter = false;
        window->EditState().autoDetectMinimalSize = true;
        return window;
    }
};

TEST_F(GraphsLeakWin32, EnvelopeMenusOpenedAndClosedLeaveNothingBehind) {
    GraphPage page;
    NGraphEditor* editor = nullptr;
    ShowWindowWith([&](NWindow& window) { editor = &page.Build(window, 400, 240); });
    page.SetPoints({{0.0, 0.0}, {0.4, 6.0}, {1.0, 0.0}});
    Settle();
    const auto menuShown = [this] {
        for (NControl* control : manager_->GetTopLevelControls())
            if (dynamic_cast<NEnvelopeGraphMenu*>(control) != nullptr)
                return ::IsWindowVisible(HandleOf(*control)) != FALSE;
        return false;
    };
    // 300 for the full count.
    NExpectNoLeaks("envelope menus", kUsualRounds, 2 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            ModalScript script;
            script.WaitFor("the menu shows", menuShown);
            script.Do("Escape", [] {
                NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
            });
            script.Start();
            const NRect& plot = editor->GetPlotRectangle();
            PointAt(*editor, {plot.left + 20 + round % 5 * 30, plot.top + 10});
            NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return script.IsFinished() && !menuShown(); }, 8000))
                << "round " << round << " " << script.GetFailure();
            Settle(250);
        }
    });
    EXPECT_EQ(page.Envelope().GetPointCount(), 3);
}

TEST_F(GraphsLeakWin32, GraphEditorWindowsWithFiveGraphsLeaveNothingBehind) {
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    GraphPage page;
    page.SetPoints({{0.0, -6.0}, {0.3, 12.0}, {0.6, -3.0}, {1.0, 0.0}});
    std::array<float, NBarGraph::kCapacity> values{};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(0.5 + 0.4 * std::sin(static_cast<double>(i)));
    int32_t count = 16;
    NBarGraph bars(values.data(), &count);
    // 300 for the full count.
    NExpectNoLeaks("graph editor windows", kUsualRounds, 4 * 1024 * 1024, [&](int32_t rounds) {
        for (int32_t round = 0; round < rounds; ++round) {
            std::unique_ptr<NWindow> window = MakeWindow("graphs");
            page.Build(*window, 500, 300).AddGraph(bars);
            ShowPaintAndDelete(std::move(window), host);
        }
    });
    ::DestroyWindow(host);
    NPumpTestMessages();
}

TEST_F(GraphsLeakWin32, SignalGeneratorEditorWindowsLeaveNothingBehind) {
    HWND host = NMakeTestHostWindow(200, 100);
    ASSERT_NE(host, nullptr);
    NSignalGenerator master;
    NSignalGenerator link;
    link.SetMaster(&master);
    // 300 for the full count.
    NExpectNoLeaks("signal-generator editor windows", kUsualRounds, 4 * 1024 * 1024, [&](int32_t rounds) {
        for (int32_t round = 0; round < rounds; ++round) {
            std::unique_ptr<NWindow> window = MakeWindow("siggen");
            auto& editor = window->AddChild<NSignalGeneratorEditor>("siggen", link, 0, round % 2);
            window->MakeLayout<NLayoutVertical>().AddControl(editor);
            ShowPaintAndDelete(std::move(window), host);
        }
    });
    ::DestroyWindow(host);
    NPumpTestMessages();
}

} // namespace
