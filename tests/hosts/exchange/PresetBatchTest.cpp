// The maintenance run over all presets: each preset measured with the audio the host plays and its output
// gain corrected, what it skips and names, Cancel, a host that closes the editor or deletes the plug-in
// meanwhile; and, under TSan, the run and the exchange beside an audio thread.
#include "ExchangeTestSupport.h"

#include "LoopbackServer.h"
#include "data/streams/NStdFileStream.h"
#include "foundation/NException.h"
#include "gui/presets/NPresetExchange.h"
#include "hosts/shell/NProcessAllPresets.h"
#include "plugin/NGainCompensation.h"
#include "support/NControlSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace exchangetest;

/// How long each preset is measured, on the desktop's clock.
constexpr int32_t kWait = 4000;
/// Within this of 0 dB a level counts as corrected, in dB.
constexpr double kCorrected = 0.2;

class PresetBatch : public ExchangeFixture {
protected:
    PresetBatch() { NSetPresetBatchWaitForTesting(kWait); }
    ~PresetBatch() override { NSetPresetBatchWaitForTesting(0); }

    /// A library of presets at these output levels in dB, in order; a level that is not a number stands
    /// for a damaged compressed preset.
    void WriteLibrary(const std::vector<std::pair<const char*, double>>& presets) {
        NXMLItem library("NTessellapresets");
        for (const auto& [name, level] : presets) {
            NXMLItem* preset = library.AddSubItem("preset");
            if (std::isnan(level)) {
                preset->SetAttribute("name", name);
                preset->SetAttribute("compressed", "1");
                preset->SetValue("78DA0BCACF");
                continue;
            }
            SetOutputDb(level);
            *preset = PresetOf(name);
        }
        NSavePresetLibrary(library, libraryPath);
        SetOutputDb(0.0);
    }
    /// The output level each preset holds now (NaN for one that does not load).
    std::vector<double> Levels() {
        std::vector<double> levels;
        NPresetManagerBase& manager = plugin->GetPresetManager();
        for (int32_t i = 0; i < manager.GetPresetCount(); ++i) {
            try {
                levels.push_back(manager.LoadPresetByIndex(nullptr, i) ? OutputDb() : std::nan(""));
            } catch (const NException&) {
                levels.push_back(std::nan(""));
            }
        }
        return levels;
    }
    /// Whether the batch's progress window is in front and waiting while a preset is measured.
    static bool Measuring(NControl& front) {
        return dynamic_cast<NProgressWindow*>(&front) != nullptr &&
               FindControl(front, "batchwait") != nullptr;
    }
    /// The host plays through every wait, and the user closes the box at the end. `during` runs instead
    /// at the wait of preset `at`; it answers whether the script goes on.
    Act Host(int32_t at = -1, std::function<bool(NControl& front)> during = {}) {
        return [this, at, during](NControl& front) {
            if (IsBox(front)) {
                AnswerBox(front, 0);
                return !boxes.empty() && boxes.back().kind == "Question";
            }
            if (!Measuring(front))
                return true;
            if (waits_++ == at && during)
                return during(front);
            PlaySeconds(kWait / 1000.0);
            Desktop().AdvanceClock(kWait);
            return true;
        };
    }

    int32_t waits_ = 0;
};

TEST_F(PresetBatch, CorrectsEveryPresetByTheMeasuredGainAndNamesThoseItSkipped) {
    WriteLibrary({{"Loud", 6.0}, {"Broken", std::nan("")}, {"Quiet", -6.0}});
    const std::string broken = [&] {
        NXMLItem library;
        NLoadPresetLibraryFile(library, libraryPath);
        return Utf8(library.GetSubItemAt(1)->GetValue());
    }();
    Script(Host());
    NProcessAllPresetsWithAGC(*plugin, editor);

    const std::vector<double> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0.0, kCorrected);
    EXPECT_TRUE(std::isnan(levels[1]));
    EXPECT_NEAR(levels[2], 0.0, kCorrected);
    NXMLItem library;
    NLoadPresetLibraryFile(library, libraryPath);
    EXPECT_EQ(Utf8(library.GetSubItemAt(1)->GetValue()), broken);
    EXPECT_EQ(waits_, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "Error");
    EXPECT_EQ(boxes[0].text, "These presets could not be processed and were left as they were: Broken");
    EXPECT_EQ(boxes[0].owner, editor);
    // The gain compensation is as the run found it.
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
    EXPECT_FALSE(plugin->IsGainCompensationActive());
    EXPECT_EQ(plugin->GetGainCompensationWindow(), 0.4);
}

TEST_F(PresetBatch, APresetMeasuredWithoutAWindowOfAudioIsLeftAndNamed) {
    // The host stops, or plays less than the gain compensation's window, while the second preset is
    // measured: the gain it would apply is that of the first preset's audio.
    for (const double played : {0.0, 1.0}) {
        SCOPED_TRACE(played);
        WriteLibrary({{"A", 6.0}, {"B", 6.0}, {"C", -6.0}});
        boxes.clear();
        waits_ = 0;
        Script(Host(1, [this, played](NControl&) {
            PlaySeconds(played);
            Desktop().AdvanceClock(kWait);
            return true;
        }));
        NProcessAllPresetsWithAGC(*plugin, editor);
        const std::vector<double> levels = Levels();
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_NEAR(levels[0], 0.0, kCorrected);
        EXPECT_NEAR(levels[1], 6.0, 1e-9);
        EXPECT_NEAR(levels[2], 0.0, kCorrected);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, "Error");
        EXPECT_EQ(boxes[0].text, "The host played no audio while these presets were measured; they were left "
                                 "as they were: B");
    }
}

TEST_F(PresetBatch, ALibraryChangedDuringTheRunStopsItBeforeAnotherPresetIsWrittenOver) {
    WriteLibrary({{"A", 6.0}, {"B", 6.0}, {"C", 6.0}});
    Script(Host(1, [this](NControl&) {
        // Another instance stores a preset at the top while B is measured: index 1 is now A.
        NXMLItem before;
        NLoadPresetLibraryFile(before, libraryPath);
        NXMLItem library(before.GetName());
        const double measured = OutputDb();
        SetOutputDb(-12.0);
        *library.AddSubItem("preset") = PresetOf("Stored meanwhile");
        SetOutputDb(measured);
        for (const NXMLItem* item : before.GetSubItems())
            *library.AddSubItem(item->GetName()) = *item;
        NSavePresetLibrary(library, libraryPath);
        PlaySeconds(kWait / 1000.0);
        Desktop().AdvanceClock(kWait);
        return true;
    }));
    NProcessAllPresetsWithAGC(*plugin, editor);
    const std::vector<double> levels = Levels();
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_NEAR(levels[0], -12.0, 1e-9);
    EXPECT_NEAR(levels[1], 0.0, kCorrected);
    EXPECT_NEAR(levels[2], 6.0, 1e-9);
    EXPECT_NEAR(levels[3], 6.0, 1e-9);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The preset library was changed during the run, which stopped there.");
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
}

TEST_F(PresetBatch, ALibraryThatDoesNotReadShowsItsErrorAndRunsNothing) {
    {
        NStdFileStream file(libraryPath, NStdFileStream::kCreateForWriting);
        file.Write("<NTessellapresets><preset", 25);
    }
    Script(Host());
    NProcessAllPresetsWithAGC(*plugin, editor);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "Error");
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(boxes[0].owner, editor);
    EXPECT_EQ(waits_, 0);
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
    EXPECT_EQ(plugin->GetGainCompensationWindow(), 0.4);
    NStdFileStream file(libraryPath, NStdFileStream::kRead);
    EXPECT_EQ(file.GetSize(), 25);
}

TEST_F(PresetBatch, AnEmptyLibraryShowsNothingAndKeepsAGainCompensationThatWasOn) {
    plugin->SetGainCompensationRequested(true);
    plugin->SetGainCompensationWindow(1.5);
    plugin->InitProcessing();
    Script(Host());
    NProcessAllPresetsWithAGC(*plugin, editor);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(plugin->IsGainCompensationActive());
    EXPECT_EQ(plugin->GetGainCompensationWindow(), 1.5);
}

TEST_F(PresetBatch, CancelStopsBeforeTheNextPresetAndLeavesTheOneMeasuredAsItWas) {
    WriteLibrary({{"A", 6.0}, {"B", 6.0}, {"C", 6.0}});
    Script(Host(1, [this](NControl& front) {
        const NControl& cancel = dynamic_cast<NProgressWindow&>(front).GetCancelButton();
        // The click opens the question at once: the script's next turn is queued first, so that it
        // answers.
        Desktop().Post([this, &cancel] {
            Desktop().AdvanceClock(200);
            ClickAt(cancel, cancel.GetWidth() / 2, cancel.GetHeight() / 2);
        });
        return true;
    }));
    NProcessAllPresetsWithAGC(*plugin, editor);
    const std::vector<double> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0.0, kCorrected);
    EXPECT_NEAR(levels[1], 6.0, 1e-9);
    EXPECT_NEAR(levels[2], 6.0, 1e-9);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, "Question");
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
}

TEST_F(PresetBatch, AHostThatClosesTheEditorStopsTheRunAndTheGainCompensationIsRestored) {
    WriteLibrary({{"A", 6.0}, {"B", 6.0}, {"C", 6.0}});
    Script(Host(1, [this](NControl&) {
        editor = nullptr;
        plugin->DestroyEditor();
        return false;
    }));
    NProcessAllPresetsWithAGC(*plugin, editor);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
    EXPECT_FALSE(plugin->IsGainCompensationActive());
    EXPECT_EQ(plugin->GetGainCompensationWindow(), 0.4);
    const std::vector<double> levels = Levels();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0.0, kCorrected);
    EXPECT_NEAR(levels[1], 6.0, 1e-9);
    EXPECT_NEAR(levels[2], 6.0, 1e-9);
}

TEST_F(PresetBatch, AHostThatDeletesThePlugInEndsTheRunWithoutTouchingIt) {
    WriteLibrary({{"A", 6.0}, {"B", 6.0}});
    NNimbrelAudioEffectPlugin& shell = *plugin;
    Script(Host(0, [this](NControl&) {
        editor = nullptr;
        plugin.reset();
        return false;
    }));
    NProcessAllPresetsWithAGC(shell, editor);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(plugin, nullptr);
}

/// A host at work: its audio thread plays blocks of a tone, and another of its threads stores the
/// plug-in's state now and then, until stopped.
class HostThreads {
public:
    explicit HostThreads(NNimbrelAudioEffectPlugin& plugin)
        : audio_([this, &plugin] {
              std::vector<float> in(256, 0.25f);
              std::vector<float> left(in.size());
              std::vector<float> right(in.size());
              const std::array<const float*, 8> inputs{in.data(), in.data()};
              const std::array<float*, 8> outputs{left.data(), right.data()};
              while (!stop_.load()) {
                  plugin.ProcessAudio(inputs.data(), outputs.data(), 256, true);
                  blocks_.fetch_add(1);
              }
          }),
          saver_([this, &plugin] {
              while (!stop_.load()) {
                  NXMLItem state("settings");
                  NStoreContext store(NStoreContext::Direction::Store, state);
                  plugin.Store(store);
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~HostThreads() {
        stop_ = true;
        audio_.join();
        saver_.join();
    }
    int64_t Blocks() const { return blocks_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> blocks_{0};
    std::thread audio_;
    std::thread saver_;
};

TEST_F(PresetBatch, RunsWhileTheHostPlaysAndStoresState) {
    WriteLibrary({{"A", 6.0}, {"B", -3.0}, {"C", 0.0}});
    {
        HostThreads audio(*plugin);
        Script([this, &audio](NControl& front) {
            if (IsBox(front)) {
                AnswerBox(front, 0);
                return false;
            }
            if (Measuring(front)) {
                // The host plays meanwhile, faster than real time, a whole window of the gain
                // compensation.
                const NGainCompensation& compensation = plugin->GetGainCompensation();
                for (const int64_t start = compensation.MeasuredFrames();
                     compensation.MeasuredFrames() < start + compensation.WindowFrames();)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Desktop().AdvanceClock(kWait);
                ++waits_;
            }
            return true;
        });
        NProcessAllPresetsWithAGC(*plugin, editor);
    }
    EXPECT_EQ(waits_, 3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Levels().size(), 3u);
    EXPECT_FALSE(plugin->IsGainCompensationRequested());
}

TEST_F(PresetBatch, TheExchangeRunsWhileTheHostPlaysAndStoresState) {
    WriteLibrary({{"Own", 0.0}});
    testsupport::ExchangeService service;
    service.QueueReceive(
        testsupport::Reply::Zlib(R"(<presets><preset name="In" ExchangeIndex="2"/></presets>)"));
    testsupport::LoopbackServer server(service.GetResponder());
    NSetWebServerForTesting(NString::FromNarrow(server.Address().c_str()));
    int32_t added = 0;
    {
        HostThreads audio(*plugin);
        added = NExchangePresetsOnline(plugin->GetPresetManager(),
                                       NNimbrelAudioEffectPlugin::GetPresetExchangeAddress(), editor);
    }
    EXPECT_EQ(added, 1);
    EXPECT_EQ(service.Commands(), (std::vector<std::string>{"receive", "send"}));
    EXPECT_EQ(plugin->GetPresetManager().GetPresetCount(), 2);
}

} // namespace
