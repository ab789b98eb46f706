// "Exchange now!" and the batch over all presets in real windows, answered through the system's input
// queue, against the test HTTP server over Winsock, while a thread plays the host's audio; and the
// batch's progress window in both built-in styles.
#include "../../shell/win32/ShellRealWindowTest.h"

#include "../../../gui/styles/gallery/GalleryLooks.h"
#include "OutputEffect.h"

#include "data/files/NFileSystem.h"
#include "foundation/NException.h"
#include "foundation/text/NPathText.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NProgressWindow.h"
#include "gui/widgets/NButton.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NProcessAllPresets.h"
#include "hosts/shell/NWebServer.h"
#include "presets/NPresetLibrary.h"
#include "support/NTestStyle.h"
#include "support/NTestText.h"
#include "support/win32/NWin32TestInput.h"
#include "support/win32/NWin32TestWindow.h"
#include "values/NStoreContext.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::ExchangeService;
using testsupport::LoopbackServer;
using testsupport::Reply;

/// How long each preset is measured in these cases, in ms of the system's clock.
constexpr int32_t kWait = 700;

/// The host's audio thread: a steady 1 kHz tone at -12 dBFS, block after block, until stopped.
class TonePlayer {
public:
    // The thread starts inside the constructor and reads stop_ at once, so stop_ has to be
    // declared before thread_: members are initialised in that order.
    explicit TonePlayer(NNimbrelAudioEffectPlugin& plugin)
        : thread_([this, &plugin] {
              std::vector<float> in(512);
              std::vector<float> left(in.size());
              std::vector<float> right(in.size());
              // Both input channels share one buffer. The six pointers not listed are null.
              const std::array<const float*, 8> inputs{in.data(), in.data()};
              const std::array<float*, 8> outputs{left.data(), right.data()};
              // frame runs on from block to block, so the second block starts at frame 512 and the
              // sine has no jump at the seam. A peak of 0.25 is 20 * log10(0.25), about -12 dB.
              for (int64_t frame = 0; !stop_.load();) {
                  for (float& sample : in)
                      sample = 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 *
                                                                   double(frame++) / 44100.0));
                  plugin.ProcessAudio(inputs.data(), outputs.data(), 512, true);
                  // Faster than real time, so that a short measure holds seconds of audio.
                  std::this_thread::sleep_for(std::chrono::microseconds(500));
              }
          }) {}
    // The flag must be set before the join, or the join would wait for ever. The plug-in has to
    // outlive this object; the cases see to that by making the player a local, which is gone
    // before TearDown runs.
    ~TonePlayer() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Gives the exchange cases a plug-in with a short measuring time and no preset file, plus helpers
// that write presets at a known level and read the levels back after a batch.
class ExchangeWin32Base : public ShellRealWindowTest {
protected:
    void Start(std::unique_ptr<NStyle> style) {
        NSetPresetBatchWaitForTesting(kWait);
        // A fatal failure inside StartShell returns from that function alone. The wrapper makes
        // Start stop too, before plugin_ is used below.
        ASSERT_NO_FATAL_FAILURE(StartShell(std::move(style), &exchangetest::OutputEffectInterface));
        library_ = plugin_->GetPresetManager().GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(library_));
        // Presets left by an earlier run would upset the counts, since the cases expect to find
        // just those they bring in.
        if (NPathExists(library_))
            NDeleteFile(library_);
    }
    // The waiting time outlives the fixture, so it is set back for the cases that follow.
    void TearDown() override {
        ShellRealWindowTest::TearDown();
        NSetPresetBatchWaitForTesting(0);
    }

    // The parameter runs from 0 to 1 over -24 to +24 dB: 0.5 is 0 dB, and +6 dB is 30 / 48 =
    // 0.625. SetOutputDb is the exact inverse, and the two must change together.
    double OutputDb() const { return plugin_->GetParameter(0) * 48.0 - 24.0; }
    void SetOutputDb(double dB) { plugin_->SetParameter(0, (dB + 24.0) / 48.0, false); }
    /// A library of `count` presets at +6 dB.
    void WriteLoudLibrary(int32_t count) {
        NXMLItem library("NTessellapresets");
        // StoreSettings writes the plug-in's current state, so the level has to be set before the
        // loop. It goes back to 0 dB at the end, so that a level of 6 read later comes from a
        // preset.
        SetOutputDb(6.0);
        for (int32_t i = 0; i < count; ++i) {
            NXMLItem* preset = library.AddSubItem("preset");
            NStoreContext store(NStoreContext::Direction::Store, *preset);
            plugin_->StoreSettings(store);
            preset->SetAttribute("name", NString::FromNarrow(("Loud " + std::to_string(i)).c_str()));
        }
        NSavePresetLibrary(library, library_);
        SetOutputDb(0.0);
    }
    // Loads the presets one after another, so the plug-in is left with the settings of the last. A
    // preset that fails to load gives NaN, which no EXPECT_NEAR accepts.
    std::vector<double> Levels() {
        std::vector<double> levels;
        NPresetManagerBase& manager = plugin_->GetPresetManager();
        for (int32_t i = 0; i < manager.GetPresetCount(); ++i)
            levels.push_back(manager.LoadPresetByIndex(nullptr, i) ? OutputDb() : std::nan(""));
        return levels;
    }

    /// Script steps: wait until preset `index` is being measured under the batch's progress window.
    void WaitForMeasure(ModalScript& script, int32_t index) const {
        // The current preset alone would not do, as it can have that index without a batch
        // running. With index 1, the batch has already finished with preset 0.
        script.WaitFor("the preset is measured", [this, index] {
            return FindShown<NProgressWindow>() != nullptr &&
                   plugin_->GetPresetManager().GetCurrentPreset() == index;
        });
    }

    NString library_;
};

class ExchangeWin32 : public ExchangeWin32Base {
protected:
    void SetUp() override { Start(std::make_unique<NTestStyle>()); }
};

} // namespace

TEST_F(ExchangeWin32, ExchangeNowCountsTheAddedPresetsInABoxClosedByAClick) {
    ExchangeService service;
    // The count covers folders too: a and b at the top and c inside F make 3.
    service.QueueReceive(Reply::Zlib(R"(<presets><preset name="a" ExchangeIndex="1"/>
        <preset name="b" ExchangeIndex="1"/><Directory Name="F"><preset name="c" ExchangeIndex="2"/></Directory>
        </presets>)"));
    // The second reply names a preset received before, with the same index, so nothing counts as
    // new.
    service.QueueReceive(Reply::Zlib(R"(<presets><preset name="a" ExchangeIndex="1"/></presets>)"));
    LoopbackServer server(service.GetResponder());
    NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    // Starts as the editor so that the null expected below can come only from AnswerBox. The
    // second box is checked the other way round: owner is null by then and must become the editor.
    const NControl* owner = editor_;
    {
        ModalScript script;
        AnswerBox(script, "3 presets have been added.", 0, &owner);
        script.Start();
        plugin_->OnExchangeNow(editor_);
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
    }
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(plugin_->GetPresetManager().GetPresetCount(), 3);
    Settle(150);
    {
        ModalScript script;
        AnswerBox(
            script,
            "There are no new presets available. Note that presets are managed by our administrators and "
            "this is done usually once a week.",
            0, &owner);
        // The script has to be running before the command is called, because the command does not
        // return until its box is closed.
        script.Start();
        plugin_->OnExchangeNow(editor_);
        EXPECT_TRUE(Finished(script)) << script.GetFailure();
    }
    EXPECT_EQ(owner, editor_);
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "receive"}));
}

TEST_F(ExchangeWin32, TheBatchMeasuresWhileTheHostPlaysAndCancelIsClicked) {
    WriteLoudLibrary(3);
    TonePlayer host(*plugin_);
    ModalScript script;
    WaitForMeasure(script, 1);
    // Far shorter than the 700 ms of a measure, so Cancel is clicked while preset 1 is still being
    // measured.
    script.Pause(100);
    script.Do("click Cancel", [this] { ClickOn(FindShown<NProgressWindow>()->GetCancelButton()); });
    AnswerBox(script, "Are you sure you want to cancel the operation?", 0);
    script.WaitFor("the progress window goes", [this] { return FindShown<NProgressWindow>() == nullptr; });
    script.Start();
    NProcessAllPresetsWithAGC(*plugin_, editor_);
    EXPECT_TRUE(Finished(script)) << script.GetFailure();
    const std::vector<double> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    // The preset makes the output 6 dB louder than the input, and the batch takes that back to 0.
    // The tolerance is wide because the level comes from a real measurement; the presets that were
    // not finished must come back as they were written.
    EXPECT_NEAR(levels[0], 0.0, 0.3) << "measured with the host's tone";
    EXPECT_NEAR(levels[1], 6.0, 1e-6) << "its measure was cut short";
    EXPECT_NEAR(levels[2], 6.0, 1e-6);
    // The batch asks for gain compensation while it measures, and a cancelled run must not leave
    // it switched on.
    EXPECT_FALSE(plugin_->IsGainCompensationRequested());
}

namespace {

// Repeats the batch in the built-in looks, with the look as the test parameter.
class ExchangeShots : public ExchangeWin32Base, public testing::WithParamInterface<GalleryLook> {
protected:
    void SetUp() override { Start(MakeGalleryStyle(GetParam())); }
};

} // namespace

TEST_P(ExchangeShots, TheBatchsProgressWindow) {
    WriteLoudLibrary(3);
    TonePlayer host(*plugin_);
    ModalScript script;
    WaitForMeasure(script, 1);
    // Lets the window be drawn, yet stays inside the 700 ms in which preset 1 is current.
    script.Pause(300);
    script.Do("shoot", [this] {
        NProgressWindow* window = FindShown<NProgressWindow>();
        const std::string name = "batch-progress-" + NameOf(GetParam());
        std::printf("%s\n", SaveScreenshot(ReadScreenPixels(SystemRectOf(HandleOf(*window))), name).c_str());
    });
    // Nobody cancels here: the window goes by itself once the remaining presets are done.
    script.WaitFor("the run ends", [this] { return FindShown<NProgressWindow>() == nullptr; });
    script.Start();
    NProcessAllPresetsWithAGC(*plugin_, editor_);
    EXPECT_TRUE(Finished(script)) << script.GetFailure();
}

// Makes one case for each entry of kGalleryLooks, named by TestNameOf.
INSTANTIATE_TEST_SUITE_P(Looks, ExchangeShots, testing::ValuesIn(kGalleryLooks), TestNameOf);
