// The user works the whole editor on the windowless desktop, one scripted act after another, while an audio
// thread processes through the library's real VST 2.4 entry and a host thread automates the curve's points
// and loads states. Each case works one part of the editor a fixed number of times: the curve, the knobs,
// the analyser's toolbar and settings, the shell's settings window, MIDI entries, surround flags and the
// morph pad. Under ThreadSanitizer (the threads label) any unordered access between the three threads is a
// report; under any build the cases check that the blocks stay finite, that the host's loads landed and
// that every window the script opens was there to work.
#include "EditorInstanceFixture.h"

#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "editor/framework/NControllerEditor.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControlValue.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "hosts/shell/NABCDEditor.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NShellSettingsWindow.h"
#include "hosts/shell/NSurroundSettingsWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace rttest;
using namespace std::chrono_literals;
using Shell = NNimbrelAudioEffectPlugin;

/// Blocks through the entry until stopped, a little below real time so that the lock is free between
/// them, as with a host.
class AudioThread {
public:
    explicit AudioThread(HostedInstance& instance) : instance_(instance) {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (!instance_.Block())
                    finite_.store(false);
                blocks_.fetch_add(1);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~AudioThread() { Stop(); }
    void Stop() {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    bool Finite() const { return finite_.load(); }
    long Blocks() const { return blocks_.load(); }

private:
    HostedInstance& instance_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finite_{true};
    std::atomic<long> blocks_{0};
    std::thread thread_;
};

/// The host's thread: round after round it moves one of the curve's points, and every tenth round it loads
/// one of two states (the opening one and one with a raised curve), until stopped.
class HostThread {
public:
    explicit HostThread(HostedInstance& instance) : instance_(instance) {
        for (int32_t i = 0; i < instance.ParameterCount(); ++i)
            if (instance.ParameterName(i).rfind("Shape", 0) == 0)
                curve_.push_back(i);
        states_.push_back(instance.SaveState());
        for (const int32_t index : curve_)
            instance.Set(index, 0.6f);
        states_.push_back(instance.SaveState());
        instance.LoadState(states_.front());
        thread_ = std::thread([this] { Run(); });
    }
    ~HostThread() { Stop(); }
    /// Stops once the thread has made at least `rounds` rounds.
    void Stop(int rounds = 0) {
        while (thread_.joinable() && rounds_.load() < rounds)
            std::this_thread::sleep_for(1ms);
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    bool HasCurve() const { return !curve_.empty(); }
    int Loads() const { return loads_.load(); }

private:
    void Run() {
        for (int round = 0; !stop_.load(); ++round) {
            if (!curve_.empty())
                instance_.Set(curve_[static_cast<size_t>(round) % curve_.size()],
                              0.25f + 0.05f * static_cast<float>(round % 10));
            if (round % 10 == 5) {
                if (instance_.LoadState(states_[static_cast<size_t>(round / 10) % states_.size()]))
                    loads_.fetch_add(1);
            }
            rounds_.fetch_add(1);
            std::this_thread::sleep_for(2ms);
        }
    }

    HostedInstance& instance_;
    std::vector<int32_t> curve_;
    std::vector<std::vector<uint8_t>> states_;
    std::atomic<bool> stop_{false};
    std::atomic<int> rounds_{0};
    std::atomic<int> loads_{0};
    std::thread thread_;
};

/// Host rounds made before a case ends, so that every case meets several state loads.
constexpr int kHostRounds = 40;

class EditorScript : public EditorInstanceFixture {
protected:
    /// The editor open as a host opens it, the analyser on, and the audio and host threads running.
    void Begin() {
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(plugin->CreateEditor());
        plugin->ApplyDefaultSize();
        plugin->SetEditorOpen(true);
        editor = dynamic_cast<NPluginEditorWindow*>(plugin->GetEditor());
        ASSERT_NE(editor, nullptr);
        Show(*editor);
        equalizer = dynamic_cast<NEqualizerEditor*>(FindControl(*editor, "EqualizerEditor"));
        ASSERT_NE(equalizer, nullptr);
        ClickMiddle(Toolbar("Analyzer"));
        ASSERT_TRUE(Toolbar("Analyzer").IsSwitched());
        audio = std::make_unique<AudioThread>(*instance);
        host = std::make_unique<HostThread>(*instance);
        ASSERT_TRUE(host->HasCurve());
    }
    /// Stops both threads after the host's rounds and checks what they met.
    void End() {
        host->Stop(kHostRounds);
        audio->Stop();
        EXPECT_TRUE(audio->Finite());
        EXPECT_GT(audio->Blocks(), 0);
        EXPECT_GT(host->Loads(), 0);
        Pump();
    }

    NButton& Toolbar(const char* id) const {
        NButton* button = equalizer->GetAnalyzerView().GetToolbar()->GetButton(NString(id));
        EXPECT_NE(button, nullptr) << id;
        return *button;
    }
    NControl& Control(const NControl& root, const char* id) const {
        NControl* control = FindControl(root, id);
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    /// The top-level window of type `W` that is shown; null when none is.
    template <class W> W* Shown() const {
        for (NControl* window : Manager().GetTopLevelControls())
            if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
                return found;
        return nullptr;
    }

    /// A left-button drag on `control` from one point to another in `moves` moves, each painted.
    void Drag(const NControl& control, NPoint from, NPoint to, int32_t moves) {
        MoveTo(control, from.x, from.y);
        Desktop().PressButton(kModLeftButton);
        Pump();
        for (int32_t move = 1; move <= moves; ++move) {
            MoveTo(control, from.x + (to.x - from.x) * move / moves, from.y + (to.y - from.y) * move / moves);
            Pump();
        }
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
    void Key(uint32_t key) {
        Desktop().KeyDown(key);
        Desktop().KeyUp(key);
    }
    /// A click on a check box's box.
    void Tick(const NCheckBox& box) {
        ClickAt(box, 4, box.GetHeight() / 2);
        Pump();
    }

    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<HostThread> host;
    NPluginEditorWindow* editor = nullptr;
    NEqualizerEditor* equalizer = nullptr;
};

TEST_F(EditorScript, CurveDrawnWhileTheHostAutomatesItsPoints) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    NGraphEditor& graphs = equalizer->GetGraphEditor();
    NEqualizerCurveGraph& curve = equalizer->GetCurveGraph();
    const auto at = [&curve](double x, double y) {
        return NPoint{static_cast<int32_t>(curve.ValueToPixelX(x)),
                      static_cast<int32_t>(curve.ValueToPixelY(y))};
    };
    // Strokes up and down across the band (log10 Hz), then one back across it.
    struct Stroke {
        double fromX, fromY, toX, toY;
    };
    for (const Stroke s :
         {Stroke{1.5, 0.5, 4.0, -0.5}, Stroke{1.5, -0.5, 4.0, 0.5}, Stroke{4.0, 0.2, 1.5, 0.2}})
        Drag(graphs, at(s.fromX, s.fromY), at(s.toX, s.toY), 8);
    End();
}

TEST_F(EditorScript, KnobsAndQualityTurned) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    for (const char* id : {"Range", "gain", "phase"}) {
        NControl& knob = Control(*editor, id);
        // The dial is the square at the left; a click right of it types the value instead.
        const NPoint middle{knob.GetHeight() / 2, knob.GetHeight() / 2};
        Drag(knob, middle, {middle.x, middle.y - 30}, 3);
        Drag(knob, middle, {middle.x, middle.y + 20}, 2);
        for (const int32_t wheel : {120, 120, -120}) {
            MoveTo(knob, middle.x, middle.y);
            Desktop().TurnWheel(wheel);
            Pump();
        }
    }
    // Quality down and up again: each step rebuilds the filter.
    NControl& quality = Control(*editor, "quality");
    for (const char* id : {"Down", "Down", "Up", "Up"})
        ClickMiddle(Control(quality, id));
    End();
}

TEST_F(EditorScript, ToolbarSwitchedAndAnalyserSettingsChanged) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    // Each switch twice, so that it ends as it began; Reset, Copy and Paste once.
    for (const char* id : {"Fill", "Fill", "Sonogram", "Pre", "Pause", "Pause", "Pre", "Normalize",
                           "Normalize", "Reset", "Copy", "Paste", "Sonogram"}) {
        ClickMiddle(Toolbar(id));
        Desktop().AdvanceClock(50);
        Pump();
    }
    // "Analyzer settings", modal: its switches and boxes, each twice, then OK.
    bool ran = false;
    Desktop().Post([&] {
        NSpectralAnalyzerSettingsWindow* window = equalizer->GetAnalyzerView().GetSettingsWindow();
        ASSERT_NE(window, nullptr);
        Pump();
        for (const char16_t* id :
             {u"SuperResolution", u"Maximum", u"Comparison", u"freeze", u"EnableWhenHidden"})
            for (int32_t twice = 0; twice < 2; ++twice) {
                NControl* control = window->FindControl(NString(id));
                ASSERT_NE(control, nullptr);
                ClickMiddle(*control);
            }
        Desktop().AdvanceClock(NSpectralAnalyzerSettingsWindow::kRefreshMs + 10);
        Pump();
        ran = true;
        window->CloseWindow(kModalAccepted);
    });
    ClickMiddle(Toolbar("Settings"));
    EXPECT_TRUE(ran);
    ClickMiddle(Toolbar("Analyzer"));
    End();
}

TEST_F(EditorScript, SettingsWindowTicked) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    shell->ShowSettingsWindow(*editor);
    Pump();
    Shell::SettingsWindow* window = shell->GetSettingsWindow();
    ASSERT_NE(window, nullptr);
    // Channel modes (each changes the processing's channels) and back to the first, then protection levels.
    for (const int32_t mode : {3, 1, 5, 0})
        Tick(window->GetChannelModeBox(mode));
    for (const int32_t level : {4, 0, 2})
        Tick(window->GetProtectionBox(level));
    Desktop().AdvanceClock(Shell::SettingsWindow::kRefreshMs + 10);
    Pump();
    EXPECT_EQ(shell->GetChannelMode(), NChannelMode::LeftRight);
    window->CloseWindow(kModalAccepted);
    End();
}

TEST_F(EditorScript, MIDIEntriesEdited) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    shell->ShowControllerEditor(editor, 0, false);
    Pump();
    NControllerEditor* window = Shown<NControllerEditor>();
    ASSERT_NE(window, nullptr);
    const auto caption = [this](NCaptionButton& button) {
        if (button.IsSwitchable())
            button.SetSwitched(!button.IsSwitched());
        button.clickEvent.Post(&gEventProcessor, NOnItemParams<NCaptionButton*>{nullptr, nullptr, &button});
        Pump();
    };
    const auto change = [this](NControlValue& control, double fraction) {
        control.GetValue()->SetNormalized(fraction);
        control.PostChange();
        Pump();
    };
    caption(window->GetControllersEnableButton());
    caption(window->GetNotesEnableButton());
    for (int32_t entry = 0; entry < 3; ++entry) {
        window->SelectController(entry);
        change(window->GetControllerChannel(), entry / 4.0);
        change(window->GetControllerValue(), 0.25 + entry / 4.0);
        change(window->GetControllerDepth(), 0.5);
        window->SelectNoteController(entry);
        change(window->GetNoteNumber(), 0.5);
        change(window->GetNoteMaxValue(), 0.75);
    }
    // OK keeps the entries (a state the host loaded meanwhile may have replaced them).
    ClickMiddle(window->GetOkButton());
    EXPECT_FALSE(window->IsOpen());
    End();
}

TEST_F(EditorScript, SurroundFlagsTicked) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    auto& surround = Adopt(std::make_unique<Shell::SettingsWindow::SurroundSettingsWindow>(*shell));
    ShowSized(surround);
    for (const int32_t channel : {3, 6, 3, 6, 7, 7})
        Tick(surround.GetChannelBox(channel));
    End();
    // Whatever the loads left, the window shows it after its refresh.
    Desktop().AdvanceClock(Shell::SettingsWindow::SurroundSettingsWindow::kRefreshMs + 10);
    Pump();
    for (int32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(surround.GetChannelBox(channel).GetCheck() != NCheckBoxState::Off,
                  shell->IsSurroundChannelEnabled(channel))
            << channel;
}

TEST_F(EditorScript, MorphPadDragged) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    bool ran = false;
    Desktop().Post([&] {
        Shell::ABCDEditor* morph = Shown<Shell::ABCDEditor>();
        ASSERT_NE(morph, nullptr);
        NControl& pad = morph->GetPad();
        const NRect place{0, 0, pad.GetWidth(), pad.GetHeight()};
        // From A's corner to D's, then from B's to C's, grabbing the handle where it stands.
        Drag(pad, Shell::ABCDEditor::HandleCentre(place, 0, 0), Shell::ABCDEditor::HandleCentre(place, 1, 1),
             8);
        Drag(pad, Shell::ABCDEditor::HandleCentre(place, 1, 1), Shell::ABCDEditor::HandleCentre(place, 1, 0),
             4);
        Drag(pad, Shell::ABCDEditor::HandleCentre(place, 1, 0), Shell::ABCDEditor::HandleCentre(place, 0, 1),
             8);
        ran = true;
        // Escape restores the settings from before and sends them all to the host.
        Key(kKeyEscape);
    });
    shell->OnPresetMorph(*editor);
    EXPECT_TRUE(ran);
    End();
}

} // namespace
