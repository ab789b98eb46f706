/*
 * Stress and state-loading tests that run the spectral analyser from three sides at once: one
 * thread feeds audio blocks, one loads stored states and reconfigures as a host would, and the
 * test's own thread paints and operates the GUI. The first three tests share a stop flag and
 * counters, and follow one order: build the view, start the threads, work through a fixed number
 * of GUI steps, set the flag, join, then let the view die. The last two open the whole equalizer's
 * editor in its adapter and load prepared states, first from a second thread and then step by step
 * on the GUI thread.
 */
#include "../EqualizerTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/threads/NLock.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "support/NGuiFixture.h"
#include "values/NStoreContext.h"
#include "values/NValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using eqtest::kRate;
// Short blocks make for frequent FeedTap calls, so the audio thread meets the GUI's work at many
// different points.
constexpr int32_t kBlock = 64;

// RunAudio and RunHost are thread bodies; the test body stays on the GUI thread. Both loops end
// only through stop_, so a test sets it before joining, and joins before the view and window they
// may affect go away.
class AnalyzerThreads : public NGuiFixture, protected eqtest::AnalyzerOwner {
protected:
    /// Feeds 64-frame blocks of two tones and noise until told to stop.
    void RunAudio() {
        std::vector<float> left(kBlock);
        std::vector<float> right(kBlock);
        const float* channels[2] = {left.data(), right.data()};
        uint32_t noise = 1;
        int64_t n = 0;
        while (!stop_.load()) {
            for (int32_t i = 0; i < kBlock; ++i, ++n) {
                // The unsigned multiplication wraps modulo 2^32, which is well defined, so the
                // sequence is the same in every run.
                noise = noise * 1664525u + 1013904223u;
                // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24
                // gives 0 up to just below 1, and the subtraction centres that on zero: -0.5 to
                // just under 0.5. Scaled by 0.05, the noise adds at most 0.025 to a tone.
                const float white = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
                // The modulo keeps the sine's argument small enough for float precision, at most
                // about 1440 here, however long the thread runs. The phase jumps once per 100000
                // frames, which does not matter to a test that checks no spectrum.
                left[i] = 0.3f * std::sin(0.0144f * static_cast<float>(n % 100000)) + 0.05f * white;
                right[i] = 0.2f * std::sin(0.131f * static_cast<float>(n % 100000)) + 0.05f * white;
            }
            analyzer_.FeedTap(NSpectralAnalyzerTap::Output, channels, kBlock, 2, true);
            // Counted after FeedTap returns, so the number stands for blocks that went all the way
            // through.
            blocks_.fetch_add(1);
        }
    }

    /// Loads the analyser's own state back and re-applies it, as a host's state load does.
    void RunHost() {
        NXMLItem stored(u"Analyzer");
        {
            // The inner scope ends the storing context before the loop starts to read the item.
            NStoreContext context(NStoreContext::Direction::Store, stored);
            analyzer_.Store(context);
        }
        while (!stop_.load()) {
            // Loading works on a copy, which leaves the snapshot taken at the thread's start
            // unchanged for the next pass.
            NXMLItem item = stored;
            NStoreContext context(NStoreContext::Direction::Load, item);
            analyzer_.Store(context);
            // fetch_add returns the count before the increment, so passes 0, 4, 8 and so on
            // configure with true and the three between them with false.
            analyzer_.Configure(kRate, loads_.fetch_add(1) % 4 == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Not set back to false by a test; GoogleTest builds a new fixture object for each one.
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> blocks_{0};
    std::atomic<int64_t> loads_{0};
};

} // namespace

TEST_F(AnalyzerThreads, AudioAnalysesWhileTheViewPaintsAndConfigures) {
    // Written without the lock because the other threads do not exist yet; the loop below takes it
    // for the same fields.
    NSpectralAnalyzerSettings& s = analyzer_.Settings();
    s.sonogramEnabled = true;
    s.processors[2].enabled = true;
    analyzer_.Configure(kRate, true);
    NWindow& window = MakeWindow({500, 300});
    {
        NSpectralAnalyzerView view(analyzer_);
        NSpectralAnalyzerCustomGraphEditor& editor = view.CreateGraphEditor(&window);
        window.SetLinkedControl(&editor);
        Show(window);

        std::thread audio([this] { RunAudio(); });
        std::thread host([this] { RunHost(); });
        // A step paints first and changes something afterwards, so the effect of step n is painted
        // at the start of step n + 1, with audio and state loads going on in between.
        for (int32_t step = 0; step < 80; ++step) {
            editor.InvalidateInWindow();
            Pump();
            switch (step % 6) {
            case 0: {
                // Held for the settings writes alone: the block closes before the view's handler
                // is called. RunHost may be loading into the same settings at this moment.
                NSynchronizerLocker locker(analyzer_.GetLock());
                s.channelMode = step % 12 == 0 ? NSpectralAnalyzerChannelMode::LeftAndRight
                                               : NSpectralAnalyzerChannelMode::Mix;
                // Steps 0, 6 and 12 give 0, 1 and 2, and step 18 starts again at 0.
                s.viewType = (step / 6) % 3;
                s.resolutionDb = step % 12 == 0 ? -90 : -60;
                // Deharmonizing copies the whole spectra in steps beside the audio thread.
                const bool deharmonizing = (step / 12) % 2 == 1;
                // Steps 0 and 6 leave it at 0.0 and steps 12 and 18 set 0.5, so two settings
                // rounds without it alternate with two that have it.
                s.deharmonize = deharmonizing ? 0.5 : 0.0;
                s.fftSizePow = deharmonizing ? 15 : 12;
            }
                view.OnEnable();
                break;
            case 1: {
                NSynchronizerLocker locker(analyzer_.GetLock());
                s.sonogramEnabled = !s.sonogramEnabled;
            }
                view.OnSonogramEnable();
                break;
            case 2:
                view.OnReset();
                break;
            case 3:
                view.OnCompareCopy();
                view.OnComparePaste();
                break;
            case 4:
                view.UpdateGraphAppearance();
                break;
            default:
                view.ReleaseImages();
                break;
            }
        }
        // Without the flag the joins would wait forever. Both threads must be finished before the
        // closing brace destroys the view.
        stop_ = true;
        audio.join();
        host.join();
    }
    // Checked after the view's scope has ended: its destruction must leave neither a display nor a
    // listener registered with the analyser, which lives on in the fixture.
    EXPECT_EQ(analyzer_.GetDisplay(), nullptr);
    EXPECT_TRUE(analyzer_.GetChain(0).listeners.empty());
    // Guards against an empty pass: if a thread had not completed a single round, the test would
    // have shown nothing about running side by side.
    EXPECT_GT(blocks_.load(), 0);
    EXPECT_GT(loads_.load(), 0);
}

TEST_F(AnalyzerThreads, AudioAnalysesWhileTheToolbarSwitches) {
    analyzer_.Settings().processors[2].enabled = true;
    analyzer_.Configure(kRate, true);
    NWindow& window = MakeWindow({800, 420});
    {
        NSpectralAnalyzerView view(analyzer_);
        auto& row = window.AddChild<NContainer>(u"Buttons");
        window.MakeLayout<NLayoutTop>().AddControl(row);
        row.MakeLayout<NLayoutTop>();
        NSpectralAnalyzerToolbar& toolbar = view.CreateToolbar(row, true, true, true);
        NSpectralAnalyzerCustomGraphEditor& editor = view.CreateGraphEditor(&window);
        window.MakeLayout<NLayoutVertical>().AddControl(editor);
        window.ComputeMinimalSizes();
        Show(window);

        std::thread audio([this] { RunAudio(); });
        std::thread host([this] { RunHost(); });
        // "Pause" and "Pre" stand in the list twice, so a round of twelve clicks presses them an
        // even number of times.
        const char16_t* ids[] = {u"Analyzer",  u"Fill",  u"Sonogram", u"Side-chain", u"Pre",   u"Pause",
                                 u"Normalize", u"Reset", u"Copy",     u"Paste",      u"Pause", u"Pre"};
        // Four full rounds of the twelve entries.
        for (int32_t step = 0; step < 48; ++step) {
            NButton* button = toolbar.GetButton(NString(ids[step % std::size(ids)]));
            ASSERT_NE(button, nullptr);
            ClickMiddle(*button);
            editor.InvalidateInWindow();
            Pump();
        }
        stop_ = true;
        audio.join();
        host.join();
    }
    EXPECT_GT(blocks_.load(), 0);
    EXPECT_GT(loads_.load(), 0);
}

TEST_F(AnalyzerThreads, AudioAnalysesWhileTheSettingsWindowEdits) {
    analyzer_.Configure(kRate, true);
    NWindow& window = MakeWindow({600, 320});
    {
        NSpectralAnalyzerView view(analyzer_);
        NSpectralAnalyzerCustomGraphEditor& editor = view.CreateGraphEditor(&window);
        window.SetLinkedControl(&editor);
        Show(window);
        std::thread audio([this] { RunAudio(); });
        std::thread host([this] { RunHost(); });
        // Inside the window's modal loop.
        Desktop().Post([&] {
            NSpectralAnalyzerSettingsWindow& settings = *view.GetSettingsWindow();
            settings.EditState().autoSaveState = false;
            Pump();
            const char16_t* ids[] = {u"enabled",         u"freeze",     u"normalize",
                                     u"SuperResolution", u"Maximum",    u"ShowPeaks",
                                     u"FillInterior",    u"Comparison", u"EnableWhenHidden"};
            // Nine clicked controls take four turns each. The value controls rotate by three and
            // their positions by five, so within 15 steps each of the three meets all of 0, 0.25,
            // 0.5, 0.75 and 1. Step 7, for example, clicks "Comparison" and sets "FFTSize" to 0.5.
            for (int32_t step = 0; step < 36; ++step) {
                NControl* control = settings.FindControl(NString(ids[step % std::size(ids)]));
                ASSERT_NE(control, nullptr);
                ClickMiddle(*control);
                // A value control's edit, as a drag or a key makes it: through its locked value.
                const char16_t* values[] = {u"Slope", u"FFTSize", u"ChannelMode"};
                auto* value = dynamic_cast<NControlValue*>(settings.FindControl(NString(values[step % 3])));
                // Covers a missing control as well as one of another type, since dynamic_cast of a
                // null pointer gives null.
                ASSERT_NE(value, nullptr);
                value->GetValue()->SetNormalized((step % 5) / 4.0);
                value->PostChange();
                // Called directly, so the timer's work happens in every step instead of depending
                // on elapsed time.
                settings.OnTimer();
                editor.InvalidateInWindow();
                Pump();
            }
            // Ends the modal loop, which lets ShowSettingsFull below return; it has to come after
            // the last edit.
            settings.CloseWindow(kModalAccepted);
        });
        // Blocks until the function posted above closes the window. Posting has to come first, as
        // nothing after this call runs while the window is open.
        view.ShowSettingsFull();
        stop_ = true;
        audio.join();
        host.join();
    }
    EXPECT_GT(blocks_.load(), 0);
    EXPECT_GT(loads_.load(), 0);
}

namespace {

/// The equalizer in its adapter with the editor open before processing has started, as hosts open it right
/// after making the instance; two states of it to load, with the analyser off and with it on (sonogram,
/// maximum, a resolution of −90 dB).
class EditorBeforeProcessing : public NGuiFixture {
protected:
    void SetUp() override {
        effect_ = equalizer_.effect;
        ASSERT_NE(effect_, nullptr);
        // Stored before the settings are touched, so it holds the instance's initial state. The on
        // state is stored after the edit, and loading the off state then makes the editor open
        // with the analyser off.
        off_ = StoreState();
        {
            NSynchronizerLocker locker(&effect_->GetLock());
            NSpectralAnalyzerSettings& s = effect_->GetAnalyzer().Settings();
            s.enabled = true;
            s.sonogramEnabled = true;
            s.processors[2].enabled = true;
            s.resolutionDb = -90;
        }
        on_ = StoreState();
        LoadState(off_);
        window_ = &MakeWindow({800, 480});
        equalizer_.OpenEditorIn(*window_);
        Show(*window_);
    }
    void TearDown() override {
        equalizer_.CloseEditor();
        // The window is still null when SetUp stopped at its assertion, as GoogleTest runs
        // TearDown even then. The editor is closed before the window that contains it is deleted.
        if (window_ != nullptr)
            DeleteWindow(*window_);
    }

    NXMLItem StoreState() {
        NXMLItem state(u"state");
        NStoreContext context(NStoreContext::Direction::Store, state);
        equalizer_.adapter.Store(context);
        return state;
    }
    void LoadState(const NXMLItem& state) {
        // The stored states are only read here, so a second thread can call this repeatedly with
        // either of them.
        NXMLItem item = state;
        NStoreContext context(NStoreContext::Direction::Load, item);
        equalizer_.adapter.Store(context);
    }
    NSpectralAnalyzerView& View() const { return eqtest::FindEditor(*effect_)->GetAnalyzerView(); }

    eqtest::EqualizerInstance equalizer_{"Analyzer Before Processing"};
    eqtest::Effect* effect_ = nullptr;
    NWindow* window_ = nullptr;
    NXMLItem off_;
    NXMLItem on_;
};

} // namespace

// Nothing of the analyser runs unlocked before processing: the view and the toolbar read and write the
// settings under the plug-in lock while the host's thread loads states that replace them.
TEST_F(EditorBeforeProcessing, TheViewAndAHostThreadsStateLoadsShareThePluginLock) {
    // The locking in SetUp rests on this too: it takes the plug-in's lock to write the analyser's
    // settings.
    EXPECT_EQ(effect_->GetAnalyzer().GetLock(), &effect_->GetLock());
    std::atomic<bool> stop{false};
    std::atomic<int64_t> loads{0};
    std::thread host([&] {
        // Even passes load the on state and odd ones the off state, so consecutive loads differ
        // and really change the settings under the view.
        for (int64_t n = 0; !stop.load(); ++n) {
            LoadState(n % 2 == 0 ? on_ : off_);
            loads.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    NSpectralAnalyzerToolbar& toolbar = *View().GetToolbar();
    const char16_t* ids[] = {u"Analyzer", u"Fill", u"Sonogram", u"Pause", u"Normalize", u"Reset"};
    for (int32_t step = 0; step < 6; ++step) {
        NButton* button = toolbar.GetButton(NString(ids[step % std::size(ids)]));
        ASSERT_NE(button, nullptr);
        ClickMiddle(*button);
        View().GetGraphEditor()->InvalidateInWindow();
        Pump();
    }
    stop.store(true);
    host.join();
    EXPECT_GT(loads.load(), 0);
}
// A state loaded while processing has not started reaches the open editor: its switches, graphs and level
// range show the loaded settings at the next paint, and the next load takes them back.
TEST_F(EditorBeforeProcessing, ALoadedStateShowsInTheOpenEditor) {
    NSpectralAnalyzerToolbar& toolbar = *View().GetToolbar();
    // SetUp left the off state loaded, so the first pass has to switch everything on and the
    // second has to take it all back.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        LoadState(on ? on_ : off_);
        // Handles the pending invalidations now, on this thread, so that the Pump after it paints
        // the loaded settings.
        NGetControlInvalidatorThread().ProcessAll();
        Pump();
        EXPECT_EQ(toolbar.GetButton(u"Analyzer")->IsSwitched(), on);
        EXPECT_EQ(toolbar.GetButton(u"Sonogram")->IsSwitched(), on);
        // Processor 2 is the one SetUp enabled for the on state.
        EXPECT_EQ(View().GetProcessorGraph(2, NSpectralAnalyzer::kChainA).GetFlag(NGraph::Visible), on);
        EXPECT_EQ(View().GetSonogramGraph().GetFlag(NGraph::Visible), on);
        EXPECT_EQ(View().GetContext().displayFloor, on ? -90.0 : -60.0);
    }
}
