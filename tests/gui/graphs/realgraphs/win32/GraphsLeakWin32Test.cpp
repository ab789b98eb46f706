// The envelope menu and its grid-units menu opened and closed, graph editor windows with five graphs and
// signal-generator editor windows made, painted and deleted, and the signal-generator editor's signal type
// menu and its windows (advanced settings, harmonics generator, step sequencer, custom shape) opened,
// painted and closed as a user does, again and again, leave the system objects, handles, threads and
// memory of the process where they were.
#include "GraphPage.h"
#include "RealWindowTest.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NMenu.h"
#include "support/NControlSearch.h"
#include "support/NTestStyle.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

/// Under Wine every hide of a top-level window waits for a window manager that never answers: the loops
/// run their full counts only when NTESSELLA_LEAK_ROUNDS asks for them.
constexpr int32_t kUsualRounds = 6;
/// How long a window or menu may take to show or to close, in milliseconds.
constexpr int32_t kShowLimit = 8000;

void PressEscape() {
    NSendTestInput({NKeyInput(VK_ESCAPE), NKeyInput(VK_ESCAPE, KEYEVENTF_KEYUP)});
}

/// The Edit button beside the row control `rowId` of a signal-generator editor; null when there is none.
class GraphsLeakWin32 : public RealWindowTest {
protected:
    void SetUp() override { StartWindowManager(std::make_unique<NTestStyle>()); }

    HWND Handle(const NControl& window) const {
        return static_cast<HWND>(manager_->GetWindowSystem().GetWindowHandle(window));
    }
    /// The shown top-level window or pop-up that is a `W`; null when there is none.
    template <class W> W* Shown() const { return FindShownTopLevel<W>(*manager_); }
    /// Has the system paint a window whole at once.
    static void Paint(HWND handle) {
        ::InvalidateRect(handle, nullptr, FALSE);
        ::UpdateWindow(handle);
    }
    /// Paints a shown window twice, working off what each paint posts.
    static void PaintTwice(HWND handle) {
        for (int32_t round = 0; round < 2; ++round) {
            Paint(handle);
            NPumpTestMessages();
            gEventProcessor.ProcessEvents();
        }
    }
    /// Shows `window` embedded in `host`, repaints it twice and deletes it.
    void ShowPaintAndDelete(std::unique_ptr<NWindow> window, HWND host) {
        NEmbedInTestHost(*window, host);
        const HWND handle = Handle(*window);
        ASSERT_TRUE(handle != nullptr && ::IsWindowVisible(handle));
        PaintTwice(handle);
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
    /// Opens the envelope menu with a right click into the plot of `editor` (at a place that moves with
    /// `round`), runs `script` while it is open and waits until the script has finished and the menu has
    /// closed.
    void RunEnvelopeMenu(NGraphEditor& editor, ModalScript& script, int32_t round) {
        script.Start();
        const NRect& plot = editor.GetPlotRectangle();
        PointAt(editor, {plot.left + 20 + round % 5 * 30, plot.top + 10});
        NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
        ASSERT_TRUE(NPumpTestMessagesUntil(
            [&] { return script.IsFinished() && Shown<NEnvelopeGraphMenu>() == nullptr; }, kShowLimit))
            << "round " << round << " " << script.GetFailure();
        Settle(250);
    }

    /// A leak loop of envelope menus: `page` in the test window with three envelope points, then rounds
    /// that each open the menu with a right click, wait for it to show, run the steps that `close` adds
    /// and wait until the menu has closed.
    void ExpectNoEnvelopeMenuLeaks(GraphPage& page, const char* what,
                                   const std::function<void(ModalScript&)>& close) {
        NGraphEditor* editor = nullptr;
        ShowWindowWith([&](NWindow& window) { editor = &page.Build(window, 400, 240); });
        page.SetPoints({{0.0, 0.0}, {0.4, 6.0}, {1.0, 0.0}});
        Settle();
        // 300 for the full count.
        NExpectNoLeaks(what, kUsualRounds, 2 * 1024 * 1024, [&](int32_t count) {
            for (int32_t round = 0; round < count; ++round) {
                ModalScript script;
                script.WaitFor("the menu shows", [this] { return Shown<NEnvelopeGraphMenu>() != nullptr; });
                close(script);
                ASSERT_NO_FATAL_FAILURE(RunEnvelopeMenu(*editor, script, round));
            }
        });
    }

    // ---- The signal-generator editor and what it opens.

    /// The signal-generator editor of `signals_` in the test window, in `mode`.
    NSignalGeneratorEditor& OpenSignalGeneratorEditor(NSignalGeneratorMode mode) {
        {
            const NSynchronizerLocker lock(signals_.master.GetLock());
            signals_.master.mode = mode;
        }
        NSignalGeneratorEditor* editor = nullptr;
        ShowWindowWith([&](NWindow& window) { editor = &signals_.Build(window); });
        Settle(200);
        return *editor;
    }
    /// One round of a window that the editor opens modeless: a click on `opener`, the window that `shown`
    /// finds shown and painted twice, a click on its button `closerId`, and the wait until it has closed.
    void OpenPaintAndClose(const NControl& opener, NControl* (*shown)(NWindows&), const char* closerId) {
        Click(opener, MiddleOf(opener));
        NControl* window = nullptr;
        ASSERT_TRUE(
            NPumpTestMessagesUntil([&] { return (window = shown(*manager_)) != nullptr; }, kShowLimit))
            << "the window does not show";
        PaintTwice(Handle(*window));
        NControl* closer = FindControl(*window, closerId);
        ASSERT_NE(closer, nullptr) << closerId;
        Click(*closer, MiddleOf(*closer));
        ASSERT_TRUE(NPumpTestMessagesUntil([&] { return shown(*manager_) == nullptr; }, kShowLimit))
            << "the window does not close";
        // A window that hides blocks clicks for a moment, so that a press meant for it does not land on
        // what lay under it.
        Settle(250);
    }

    SignalGeneratorPage signals_;
};

TEST_F(GraphsLeakWin32, EnvelopeMenusOpenedAndClosedLeaveNothingBehind) {
    GraphPage page;
    ExpectNoEnvelopeMenuLeaks(page, "envelope menus",
                              [](ModalScript& script) { script.Do("Escape", PressEscape); });
    EXPECT_EQ(page.Envelope().GetPointCount(), 3);
}

TEST_F(GraphsLeakWin32, GridUnitsMenusOpenedAndClosedLeaveNothingBehind) {
    GraphPage page;
    ExpectNoEnvelopeMenuLeaks(page, "grid-units menus", [this](ModalScript& script) {
        script.Pause(100);
        script.Do("its Menu button", [this] {
            NEnvelopeGraphMenu* menu = Shown<NEnvelopeGraphMenu>();
            ASSERT_TRUE(menu != nullptr && menu->GetSnapXBox() != nullptr);
            NControl* button = FindControl(*menu->GetSnapXBox(), "Menu");
            ASSERT_NE(button, nullptr);
            ClickStep(Handle(*menu), *button, MiddleOf(*button))();
        });
        // The units menu is the only plain menu there is.
        script.WaitFor("the units menu shows", [this] { return Shown<NMenu>() != nullptr; });
        script.Do("Escape on the units menu", PressEscape);
        script.WaitFor("the units menu closes", [this] { return Shown<NMenu>() == nullptr; });
        script.Pause(100);
        script.Do("Escape on the menu", PressEscape);
    });
    EXPECT_EQ(page.Envelope().GetOverrideUnitsX(), 0) << "Escape chose nothing";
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

TEST_F(GraphsLeakWin32, SignalTypeMenusOpenedAndClosedLeaveNothingBehind) {
    NSignalGeneratorEditor& editor = OpenSignalGeneratorEditor(NSignalGeneratorMode::Normal);
    NSignalGeneratorViewer& viewer = editor.GetViewer();
    const double shape = signals_.Shape();
    // 300 for the full count.
    NExpectNoLeaks("signal type menus", kUsualRounds, 2 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            PointAt(viewer, {viewer.GetWidth() / 4 + round % 5 * 10, viewer.GetHeight() / 2});
            NSendTestInput({NMouseInput(MOUSEEVENTF_RIGHTDOWN), NMouseInput(MOUSEEVENTF_RIGHTUP)});
            NMenu* menu = nullptr;
            ASSERT_TRUE(
                NPumpTestMessagesUntil([&] { return (menu = Shown<NMenu>()) != nullptr; }, kShowLimit))
                << "round " << round;
            PaintTwice(Handle(*menu));
            PressEscape();
            ASSERT_TRUE(NPumpTestMessagesUntil([&] { return Shown<NMenu>() == nullptr; }, kShowLimit))
                << "round " << round;
            Settle();
        }
    });
    EXPECT_EQ(signals_.Shape(), shape) << "Escape chose nothing";
}

/// A window that a button of the signal-generator editor opens modeless, and the button of the window that
/// closes it.
struct SignalWindowCase {
    const char* name;
    NSignalGeneratorMode mode;
    /// Finds the editor's button that opens the window.
    NControl* (*opener)(NSignalGeneratorEditor& editor);
    /// Finds the window shown; null while it is not.
    NControl* (*shown)(NWindows& manager);
    /// The id of the window's button that closes it.
    const char* closer;
};

template <class W> NControl* ShownWindow(NWindows& manager) {
    return FindShownTopLevel<W>(manager);
}

void PrintTo(const SignalWindowCase& window, std::ostream* out) {
    *out << window.name;
}

class SignalWindowsLeakWin32 : public GraphsLeakWin32,
                               public testing::WithParamInterface<SignalWindowCase> {};

TEST_P(SignalWindowsLeakWin32, OpenedPaintedAndClosedLeaveNothingBehind) {
    const SignalWindowCase& window = GetParam();
    NSignalGeneratorEditor& editor = OpenSignalGeneratorEditor(window.mode);
    NControl* opener = window.opener(editor);
    ASSERT_NE(opener, nullptr);
    const std::string what = std::string(window.name) + " windows";
    // 300 for the full count.
    NExpectNoLeaks(what.c_str(), kUsualRounds, 4 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round)
            ASSERT_NO_FATAL_FAILURE(OpenPaintAndClose(*opener, window.shown, window.closer))
                << "round " << round;
    });
}

INSTANTIATE_TEST_SUITE_P(
    SignalGenerator, SignalWindowsLeakWin32,
    testing::Values(
        SignalWindowCase{"Advanced", NSignalGeneratorMode::Normal,
                         [](NSignalGeneratorEditor& editor) { return FindControl(editor, "Advanced"); },
                         &ShownWindow<NSignalGeneratorEditorAdvanced>, "closebutton"},
        SignalWindowCase{"HarmonicsGenerator", NSignalGeneratorMode::Harmonics,
                         [](NSignalGeneratorEditor& editor) { return FindControl(editor, "Generator"); },
                         &ShownWindow<NSignalGeneratorEditorHarmonicsGenerator>, "closebutton"},
        SignalWindowCase{"StepSequencer", NSignalGeneratorMode::Normal,
                         [](NSignalGeneratorEditor& editor) { return EditButtonOf(editor, "StepDepth"); },
                         &ShownWindow<NStepSequencerEditor>, "cancelbutton"}),
    [](const testing::TestParamInfo<SignalWindowCase>& info) { return std::string(info.param.name); });

TEST_F(GraphsLeakWin32, CustomShapeWindowsCancelledLeaveNothingBehind) {
    NSignalGeneratorEditor& editor = OpenSignalGeneratorEditor(NSignalGeneratorMode::Normal);
    NControl* edit = EditButtonOf(editor, "EnvelopeDepth");
    ASSERT_NE(edit, nullptr);
    const int32_t points = signals_.master.envelope.GetPointCount();
    // 300 for the full count.
    NExpectNoLeaks("custom shape windows", kUsualRounds, 4 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round) {
            ModalScript script;
            const auto paint = [this] {
                NEnvelopeEditor* window = Shown<NEnvelopeEditor>();
                ASSERT_NE(window, nullptr);
                Paint(Handle(*window));
            };
            script.WaitFor("the window shows", [this] { return Shown<NEnvelopeEditor>() != nullptr; });
            script.Do("paint it", paint);
            script.Pause(50);
            script.Do("paint it again", paint);
            script.Pause(50);
            script.Do("Cancel", [this] {
                NEnvelopeEditor* window = Shown<NEnvelopeEditor>();
                ASSERT_NE(window, nullptr);
                const NButton& cancel = *window->GetCancelButton();
                ClickStep(Handle(*window), cancel, MiddleOf(cancel))();
            });
            script.Start();
            Click(*edit, MiddleOf(*edit));
            ASSERT_TRUE(NPumpTestMessagesUntil(
                [&] { return script.IsFinished() && Shown<NEnvelopeEditor>() == nullptr; }, kShowLimit))
                << "round " << round << " " << script.GetFailure();
            Settle();
        }
    });
    EXPECT_EQ(signals_.master.envelope.GetPointCount(), points) << "Cancel left the curve as it was";
}

} // namespace
