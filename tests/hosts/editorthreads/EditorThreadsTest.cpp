// The whole editor worked by the user on the windowless desktop while the host works the instance from its
// own threads: an audio thread processes through the library's real VST 2.4 entry and a host thread
// automates the curve, sets parameters, loads states and presets and switches slots. The user's input is
// random but seeded (NT_SEED gives another seed), so that a failure can be run again; it reaches every
// window the editor opens, modal loops included, through steps queued for the loops to run.
#include "EditorInstanceFixture.h"

#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NPluginEditorWindow.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "plugin/audio/NAudioPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace rttest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A small seeded generator: the same seed gives the same input.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
    uint32_t Next() noexcept {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    /// 0 ... n − 1.
    int32_t Below(int32_t n) noexcept {
        return n > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(n)) : 0;
    }
    float Unit() noexcept { return static_cast<float>(Next() % 10001u) / 10000.0f; }

private:
    uint64_t state_;
};

/// NT_SEED when set, else a fixed seed.
uint64_t Seed() {
    const char* text = std::getenv("NT_SEED");
    return text != nullptr ? std::strtoull(text, nullptr, 10) : 20261231ull;
}

/// The audio thread's blocks, with the longest wait for the plug-in lock met at the start of a block.
class AudioThread {
public:
    AudioThread(HostedInstance& instance, NAudioPlugin& plugin) : instance_(instance), plugin_(plugin) {
        thread_ = std::thread([this] { Run(); });
    }
    ~AudioThread() { Stop(); }

    void Stop() {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    Clock::duration LongestWait() const { return Clock::duration(longestWait_.load()); }
    long Blocks() const { return blocks_.load(); }
    bool Finite() const { return finite_.load(); }

private:
    void Run() {
        while (!stop_.load()) {
            // The block's own lock is taken inside the entry; the same wait, met just before it, is the
            // one it would meet.
            const auto start = Clock::now();
            plugin_.GetPluginLock().Lock(NSynchronizer::kWaitForever);
            const auto waited = Clock::now() - start;
            plugin_.GetPluginLock().Unlock();
            longestWait_.store(std::max(longestWait_.load(), waited.count()));
            if (!instance_.Block())
                finite_.store(false);
            blocks_.fetch_add(1);
            // A pace below real time, so that the lock is free between blocks, as with a host.
            std::this_thread::sleep_for(1ms);
        }
    }

    HostedInstance& instance_;
    NAudioPlugin& plugin_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finite_{true};
    std::atomic<long> blocks_{0};
    std::atomic<Clock::rep> longestWait_{0};
    std::thread thread_;
};

/// The host's thread: automation of the curve and of the other parameters, state loads and, with
/// `switches`, preset steps and slot switches.
class HostThread {
public:
    HostThread(HostedInstance& instance, uint64_t seed, bool switches) : instance_(instance) {
        for (int32_t i = 0; i < instance.ParameterCount(); ++i) {
            const std::string& name = instance.ParameterName(i);
            if (name.rfind("Shape", 0) == 0)
                curve_.push_back(i);
            else if (name.rfind("Gain", 0) == 0 || name.rfind("Range", 0) == 0 || name.rfind("Phase", 0) == 0)
                others_.push_back(i);
        }
        next_ = instance.Find("Preset trigger - next");
        states_.push_back(instance.SaveState());
        thread_ = std::thread([this, seed, switches] { Run(seed, switches); });
    }
    ~HostThread() { Stop(); }
    void Stop() {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    bool Curve() const { return !curve_.empty(); }
    int Loads() const { return loads_.load(); }

private:
    void Run(uint64_t seed, bool switches) {
        Dice dice(seed);
        for (int round = 0; !stop_.load(); ++round) {
            if (!curve_.empty())
                instance_.Set(curve_[static_cast<size_t>(dice.Below(static_cast<int32_t>(curve_.size())))],
                              dice.Unit());
            if (!others_.empty() && round % 4 == 0)
                instance_.Set(others_[static_cast<size_t>(dice.Below(static_cast<int32_t>(others_.size())))],
                              dice.Unit());
            if (round % 25 == 5)
                states_.push_back(instance_.SaveState());
            if (round % 25 == 15) {
                instance_.LoadState(
                    states_[static_cast<size_t>(dice.Below(static_cast<int32_t>(states_.size())))]);
                loads_.fetch_add(1);
            }
            if (switches && round % 40 == 20) {
                if (instance_.TakesProgramChanges())
                    instance_.ChangeProgram(dice.Below(8));
                if (next_ >= 0)
                    instance_.Set(next_, round % 80 == 20 ? 1.0f : 0.0f);
            }
            if (states_.size() > 8)
                states_.erase(states_.begin() + 1);
            std::this_thread::sleep_for(2ms);
        }
    }

    HostedInstance& instance_;
    std::vector<int32_t> curve_;
    std::vector<int32_t> others_;
    int32_t next_ = -1;
    std::vector<std::vector<uint8_t>> states_;
    std::atomic<bool> stop_{false};
    std::atomic<int> loads_{0};
    std::thread thread_;
};

class EditorThreads : public EditorInstanceFixture {
protected:
    EditorThreads() : EditorInstanceFixture(4) {}
    ~EditorThreads() override {
        if (HasFailure())
            std::printf("failed with seed %llu; NT_SEED=%llu runs it again\n",
                        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
        audio.reset();
        host.reset();
    }

    /// The instance with its editor open; prints the seed (a crash prints no failure).
    void Begin() {
        ASSERT_NE(instance, nullptr);
        ASSERT_NE(shell, nullptr);
        std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
        OpenEditor();
        ASSERT_NE(Editor(), nullptr);
    }

    NPluginEditorWindow* Editor() const { return dynamic_cast<NPluginEditorWindow*>(plugin->GetEditor()); }

    /// Makes, sizes and shows the editor as a host opens it; nothing when it is open.
    void OpenEditor() {
        if (Editor() == nullptr && !plugin->CreateEditor())
            return;
        plugin->ApplyDefaultSize();
        plugin->SetEditorOpen(true);
        Show(*Editor());
    }
    /// The host closes the editor.
    void CloseEditor() {
        plugin->SetEditorOpen(false);
        plugin->DestroyEditor();
        Pump();
    }

    void StartHost(uint64_t hostSeed, bool switches) {
        audio = std::make_unique<AudioThread>(*instance, *plugin);
        host = std::make_unique<HostThread>(*instance, hostSeed, switches);
    }

    /// One random act of the user on the window in front (the editor when none is): drags, clicks, double
    /// and right clicks, the wheel, keys, time passing, the editor's windows opened; at `depth` 0 also the
    /// host closing and opening the editor, deeper (inside a modal loop) a window closed by the system.
    /// Before it, a few acts are queued for a modal loop that the act may open; what no loop runs, the
    /// next pump does.
    void RandomStep(Dice& dice, int depth) {
        if (steps_ >= stepLimit_)
            return;
        ++steps_;
        NPluginEditorWindow* editor = Editor();
        if (editor == nullptr) {
            OpenEditor();
            return;
        }
        NControl* front = Desktop().GetForegroundControl();
        NControl& target = front != nullptr && Desktop().IsWindowVisible(*front) ? *front : *editor;
        if (depth < 2)
            for (int32_t queued = dice.Below(4); queued > 0; --queued)
                Desktop().Post([this, &dice, depth] { RandomStep(dice, depth + 1); });
        const int32_t width = std::max(target.GetWidth(), 1);
        const int32_t height = std::max(target.GetHeight(), 1);
        const int32_t x = dice.Below(width);
        const int32_t y = dice.Below(height);
        const int32_t act = dice.Below(100);
        if (act < 40) {
            MoveTo(target, x, y);
            Desktop().PressButton(kModLeftButton);
            for (int32_t move = 1 + dice.Below(6); move > 0; --move)
                MoveTo(target, std::clamp(x + dice.Below(81) - 40, -20, width + 20),
                       std::clamp(y + dice.Below(81) - 40, -20, height + 20));
            Desktop().ReleaseButton(kModLeftButton);
        } else if (act < 55) {
            ClickAt(target, x, y);
        } else if (act < 63) {
            MoveTo(target, x, y);
            Desktop().TurnWheel(dice.Below(2) == 0 ? 120 : -120);
        } else if (act < 67) {
            MoveTo(target, x, y);
            Desktop().DoubleClick(kModLeftButton);
        } else if (act < 71) {
            ClickAt(target, x, y, kModRightButton);
        } else if (act < 76) {
            static constexpr uint32_t kKeys[] = {kKeyTab,   kKeyEnter, kKeyEscape, kKeyLeft,
                                                 kKeyRight, kKeyUp,    kKeyDown,   ' '};
            const uint32_t key = kKeys[dice.Below(static_cast<int32_t>(std::size(kKeys)))];
            Desktop().KeyDown(key);
            Desktop().KeyUp(key);
        } else if (act < 82) {
            Desktop().AdvanceClock(50 + dice.Below(200));
        } else if (act < 90) {
            OpenWindow(dice, *editor);
        } else if (act < 94) {
            // The user edits a surround flag (the surround window's cells write through this).
            plugin->SetSurroundChannelEnabled(dice.Below(8), dice.Below(2) == 0);
        } else if (depth == 0 && act < 96) {
            CloseEditor();
            OpenEditor();
        } else if (depth > 0 && front != nullptr && front != editor) {
            Desktop().CloseBySystem(*front);
        }
        if (depth == 0)
            Pump();
    }

    /// One of the editor's windows: the analyser's settings, the shell's settings, MIDI settings, the
    /// morph window (modal) or the analyser's toolbar switches.
    void OpenWindow(Dice& dice, NPluginEditorWindow& editor) {
        switch (dice.Below(5)) {
        case 0:
            if (NControl* settings = FindControl(editor, "Settings"))
                ClickMiddle(*settings);
            break;
        case 1:
            shell->ShowSettingsWindow(editor);
            break;
        case 2:
            shell->ShowControllerEditor(&editor, dice.Below(33) - 1, dice.Below(4) == 0);
            break;
        case 3:
            shell->OnPresetMorph(editor);
            break;
        default: {
            static constexpr const char* kSwitches[] = {"Analyzer", "Fill", "Sonogram", "Pre", "Pause"};
            if (NControl* button = FindControl(editor, kSwitches[dice.Below(5)]))
                ClickMiddle(*button);
            break;
        }
        }
    }

    /// Runs `count` random steps drawn from `stepSeed`, the host working meanwhile.
    void RunSteps(uint64_t stepSeed, int32_t count) {
        Dice dice(stepSeed);
        steps_ = 0;
        stepLimit_ = count;
        int32_t reported = 0;
        while (steps_ < stepLimit_) {
            RandomStep(dice, 0);
            if (steps_ >= reported + 2000) {
                reported = steps_;
                std::printf("step %d\n", steps_);
                std::fflush(stdout);
            }
        }
        Pump();
    }

    const uint64_t seed = Seed();
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<HostThread> host;

private:
    int32_t steps_ = 0;
    int32_t stepLimit_ = 0;
};

#if defined(__SANITIZE_THREAD__)
/// TSan slows every step by an order of magnitude: fewer of them still meet every window.
constexpr int32_t kThreadSteps = 400;
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr int32_t kThreadSteps = 1500;
constexpr bool kUnderThreadSanitizer = false;
#endif

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Run under TSan (the threads label): the audio thread and the host's thread meet the GUI thread's work in
// every window, and none of it makes a report. The longest wait of a block for the plug-in lock is printed:
// it varies with the machine and the sanitizer; only a wait that no copy, single write or filter rebuild
// explains fails.
TEST_F(EditorThreads, BlocksGoOnWhileTheUserWorksEveryWindowAndTheHostAutomatesAndLoads) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    StartHost(seed, false);
    ASSERT_TRUE(host->Curve());
    RunSteps(seed, kThreadSteps);
    host->Stop();
    audio->Stop();
    EXPECT_TRUE(audio->Finite());
    EXPECT_GT(audio->Blocks(), 0);
    EXPECT_GT(host->Loads(), 0);
    std::printf("blocks %ld, state loads %d, longest wait of a block for the plug-in lock %.3f ms\n",
                audio->Blocks(), host->Loads(), Milliseconds(audio->LongestWait()));
    EXPECT_LT(audio->LongestWait(), 250ms);
}

// Run under ASan: 20,000 steps over the whole editor and each of its windows, while the host also steps
// presets and switches slots, and the host and the user close windows and the editor.
TEST_F(EditorThreads, TwentyThousandRandomStepsWhileTheHostLoadsSetsAndSwitches) {
    if (kUnderThreadSanitizer)
        GTEST_SKIP() << "20,000 steps take hours under TSan; the test above is the one for it";
    ASSERT_NO_FATAL_FAILURE(Begin());
    StartHost(seed + 1, true);
    RunSteps(seed, 20000);
    host->Stop();
    audio->Stop();
    EXPECT_TRUE(audio->Finite());
    // The editor still opens and works after all of it.
    CloseEditor();
    OpenEditor();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Desktop().IsWindowVisible(*Editor()));
}

} // namespace
