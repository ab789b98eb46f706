// The equalizer's curve editor while the user draws, on the windowless desktop in the light built-in style
// at size 1.0: the equalizer inside its adapter, prepared at 48 kHz, its editor open at 760 x 460, the
// filter at Quality High.
//
//   curve_drag_step   one pointer move of a drawing drag (routing, the curve's edit, the filter rebuild
//                     with the computation of the bins it changed, which the next block would make, the
//                     repaint it causes) against one whole filter rebuild plus one full repaint of the
//                     curve editor; target 0.8.
//   drag_audio_worst  the worst time of a 128-frame block (analyser on), fed in real time by an audio
//                     thread, during 10 s of drags at 200 moves per second with their repaints, against the
//                     worst block of 10 s of the same run without drags; target 0.5. A block's time is its
//                     wall time less the time that the thread stood ready to run while the machine ran
//                     other work, as the kernel's scheduler counts it (never less than the block's own
//                     processor time): on a shared, loaded machine a single block otherwise takes a whole
//                     time slice of another process (several milliseconds, in either phase), which a
//                     host's audio thread at real-time priority does not meet. Waits for a lock, page
//                     faults and the block's own work all still count.
//   drag_lock_wait    one whole filter rebuild against the longest wait of the audio thread for the plug-in
//                     lock during those drags, their repaints and the analyser's settings window open
//                     beside the editor, refreshing on its timer; target 0.5 (the audio thread waits at most
//                     two rebuilds). The audio thread meets the lock held only a few times in 10 s, at random
//                     points of the holds, so its own longest wait is a matter of luck: the figure takes the
//                     longest wait that any block could meet, the longer of the audio thread's own and that
//                     of a watching thread, which tries the lock every few dozen microseconds and times each
//                     hold by the other threads that it meets while the audio thread is outside the lock.
//                     Both wait spinning and count the wait in their own CPU time, in which a moment that
//                     the machine took the thread away does not count; and as a holder may lose its
//                     processor too, the figure is the median of the longest waits of the phase's five
//                     2-second parts, each of which meets every kind of hold many times.
//   deharmonize_lock_wait  the same rebuild against the longest wait of the audio thread for the plug-in lock
//                     while the editor repaints at the root's tick with the analyser at its heaviest
//                     read-out: "Deharmonize" 0.5, which reads every bin, at the largest FFT size (131072
//                     bins a spectrum), "Left and right", all four processors shown, so eight whole spectra
//                     for each paint; the frames overlap by 127/128, so that new ones arrive between any two
//                     paints and each paint copies all eight. Measured as drag_lock_wait is; target 0.5.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "equalizer/effect/NEqualizerFilter.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 760;
constexpr int32_t kHeight = 460;
constexpr double kRate = 48000.0;
constexpr int32_t kBlock = 128;
constexpr double kPhaseSeconds = 10.0;
constexpr int32_t kMovesPerSecond = 200;
/// The parts of a phase, each with its own longest waits.
constexpr int32_t kParts = 5;

intptr_t EqualizerInterface(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    if (plugin == 0)
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(new Effect));
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return plugin;
    return reinterpret_cast<NPlugin*>(plugin)->Dispatch(command, args);
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// The equalizer with its editor open in a window of the desktop.
class OpenEditor {
public:
    explicit OpenEditor(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
        adapter_.Initialize("Editor Bench", "Maker", &EqualizerInterface, {550, 400});
        adapter_.SetSampleRate(kRate);
        adapter_.SetChannelCounts(2, 2);
        adapter_.InitProcessing();
        effect_ = dynamic_cast<Effect*>(adapter_.GetEffect());
        window_ = nt::bench::MakePlainWindow(kWidth, kHeight);
        auto& user = window_->AddChild<NContainer>("user");
        window_->MakeLayout<NLayoutVertical>().AddControl(user);
        parents_ = {&user, nullptr};
        adapter_.GetEffectHost()->OpenEditor(&parents_);
        window_->ShowWindow();
        desktop_.ActivateWindow(*window_);
        nt::bench::Settle(desktop_);
    }
    ~OpenEditor() {
        adapter_.GetEffectHost()->CloseEditor(&parents_);
        window_.reset();
        NSetEqualizerEditorBuilder(nullptr);
    }

    bool IsOpen() const { return effect_ != nullptr && effect_->GraphEditor() != nullptr; }
    Effect& GetEffect() const { return *effect_; }
    NAudioEffectPluginToAudioPluginAdapter& Adapter() { return adapter_; }
    NGraphEditor& Graphs() const {
        return dynamic_cast<NGraphEditor&>(*dynamic_cast<NControl*>(effect_->GraphEditor()));
    }
    NSpectralAnalyzerView& AnalyzerView() const {
        return nt::bench::Find<NEqualizerEditor>(*window_)->GetAnalyzerView();
    }

    /// The analyser on at its defaults (Average with fill, peaks and strip), as its toolbar switches it.
    void EnableAnalyzer() {
        NSpectralAnalyzerAdvanced& analyzer = effect_->GetAnalyzer();
        {
            NSynchronizerLocker lock(&effect_->GetLock());
            analyzer.Settings().enabled = true;
        }
        analyzer.Configure(kRate, true);
        nt::bench::Settle(desktop_);
    }

    /// The analyser's heaviest read-out: "Deharmonize" 0.5 at the largest FFT size in "Left and right",
    /// every processor running and shown, a frame every 2048 samples.
    void ShowHeaviestReadOut() {
        NSpectralAnalyzerAdvanced& analyzer = effect_->GetAnalyzer();
        {
            NSynchronizerLocker lock(&effect_->GetLock());
            NSpectralAnalyzerSettings& s = analyzer.Settings();
            s.deharmonize = 0.5;
            s.fftSizePow = 18;
            s.overlapPow = 7;
            s.channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
            for (NSpectralGraphSettings& processor : s.processors)
                processor.enabled = true;
        }
        analyzer.Configure(kRate, true);
        nt::bench::Settle(desktop_);
    }

    /// Presses the left button over the plot's left end: drawing mode draws from there.
    void BeginDrag() {
        column_ = 0;
        direction_ = 1;
        MovePointer();
        desktop_.PressButton(kModLeftButton);
        nt::bench::Settle(desktop_);
    }
    /// One move of the drag, across the plot and back along a wave, and what it causes.
    void Move() {
        const NRect plot = Graphs().GetPlotRectangle();
        const int32_t width = plot.right - plot.left;
        column_ += direction_ * 3;
        if (column_ <= 0 || column_ >= width)
            direction_ = -direction_;
        column_ = std::clamp(column_, 0, width);
        MovePointer();
        nt::bench::Settle(desktop_);
    }
    void EndDrag() {
        desktop_.ReleaseButton(kModLeftButton);
        nt::bench::Settle(desktop_);
    }
    void RepaintCurveEditor() {
        Graphs().InvalidateInWindow();
        desktop_.PaintPending();
    }

private:
    void MovePointer() {
        NGraphEditor& graphs = Graphs();
        const NRect plot = graphs.GetPlotRectangle();
        const double phase = 6.283185307179586 * column_ / std::max(1, plot.right - plot.left);
        const double height = plot.bottom - plot.top;
        const auto row = static_cast<int32_t>(plot.top + height * (0.5 + 0.3 * std::sin(3.0 * phase)));
        desktop_.MovePointer(graphs.GetWindowX() + plot.left + column_, graphs.GetWindowY() + row);
    }

    NWindowSystemWindowless& desktop_;
    NAudioEffectPluginToAudioPluginAdapter adapter_;
    Effect* effect_ = nullptr;
    std::unique_ptr<NWindow> window_;
    NPluginEditorParents parents_;
    int32_t column_ = 0;
    int32_t direction_ = 1;
};

/// Noise for both channels, block after block.
class Noise {
public:
    void Fill(float* left, float* right, int32_t frames) noexcept {
        for (int32_t i = 0; i < frames; ++i) {
            state_ = state_ * 1664525u + 1013904223u;
            left[i] = right[i] = 0.25f * (static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f);
        }
    }

private:
    uint32_t state_ = 1;
};

/// Processes `seconds` of noise as fast as it goes, so that the analyser's spectra hold frames.
void FeedNoise(OpenEditor& editor, double seconds) {
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    const float* inputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
    float* outputs[NAudioPlugin::kGroupStride] = {outLeft.data(), outRight.data()};
    Noise noise;
    for (double done = 0.0; done < seconds * kRate; done += kBlock) {
        noise.Fill(left.data(), right.data(), kBlock);
        editor.Adapter().ProcessAudio(inputs, outputs, kBlock, true);
    }
}

/// The filter's computation for the newest curve, which the next block would otherwise complete.
void CompleteFilter(Effect& effect) {
    NSynchronizerLocker lock(&effect.GetLock());
    nt::bench::KeepValue(effect.GetFilter().GetGain(0));
}

/// One whole filter rebuild at Quality High: a filter of the equalizer's curve whose Range alternates, so
/// that every bin is computed each time.
class FullRebuild {
public:
    explicit FullRebuild(Effect& effect) {
        NSynchronizerLocker lock(&effect.GetLock());
        curve_ = effect.GetShapeEnvelope();
    }
    void operator()() {
        range_ = range_ == 24.0 ? 23.5 : 24.0;
        filter_.Rebuild(curve_, kRate,
                        NEqualizerFramingFor(static_cast<int32_t>(NEqualizerQuality::High)).size, range_,
                        0.0);
        nt::bench::KeepValue(filter_.GetGain(0));
    }

private:
    NEnvelope curve_;
    NEqualizerFilter filter_;
    double range_ = 24.0;
};

/// The time that the thread which made it stood ready to run without a processor, as the scheduler's
/// statistics of that thread count it (the second figure of /proc/thread-self/schedstat). Reads 0 where
/// the system keeps no such statistics.
class RunQueueWait {
public:
    RunQueueWait() noexcept : file_(std::fopen("/proc/thread-self/schedstat", "rb")) {
        // Unbuffered: each reading goes to the file, which the system writes anew at every reading.
        if (file_ != nullptr)
            std::setvbuf(file_, nullptr, _IONBF, 0);
    }
    ~RunQueueWait() {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    RunQueueWait(const RunQueueWait&) = delete;
    RunQueueWait& operator=(const RunQueueWait&) = delete;

    bool IsCounted() const noexcept { return file_ != nullptr; }
    /// Seconds so far; reads the file again, allocating nothing.
    double Seconds() const noexcept {
        if (file_ == nullptr)
            return 0.0;
        char text[128];
        std::rewind(file_);
        const size_t length = std::fread(text, 1, sizeof text - 1, file_);
        if (length == 0)
            return 0.0;
        text[length] = '\0';
        char* next = nullptr;
        std::strtoull(text, &next, 10); // the time on a processor
        return 1e-9 * static_cast<double>(std::strtoull(next, nullptr, 10));
    }

private:
    std::FILE* file_;
};

/// What the audio thread and the lock's watcher saw during one phase.
struct AudioFigures {
    /// The longest block, without the time the machine kept the thread from a processor.
    double worstBlock = 0.0;
    /// The longest block in wall time.
    double worstWall = 0.0;
    /// Blocks during which the thread waited for a processor.
    int64_t keptOff = 0;
    bool runQueueCounted = false;
    /// The audio thread's longest wait.
    double longestLockWait = 0.0;
    /// Blocks that found the lock held.
    int64_t waits = 0;
    int64_t blocks = 0;
    /// The watcher's longest wait.
    double longestHold = 0.0;
    int64_t holds = 0;

    /// The longest wait of each in each part of the phase.
    std::array<double, kParts> audioParts{};
    std::array<double, kParts> watcherParts{};
    Clock::time_point begin = Clock::now();
    double seconds = 1.0;

    /// The part of the phase that `now` falls in.
    size_t PartOf(Clock::time_point now) const noexcept {
        return static_cast<size_t>(
            std::clamp(static_cast<int32_t>(Seconds(now - begin) * kParts / seconds), 0, kParts - 1));
    }
    /// The median of the parts' longest waits: the longest wait that a block could meet.
    double LongestWait() const {
        std::array<double, kParts> sorted{};
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = std::max(audioParts[i], watcherParts[i]);
        std::sort(sorted.begin(), sorted.end());
        return sorted[kParts / 2];
    }
};

/// The calling thread's wait for `lock`, which it takes and releases at once: none when it is free, else
/// from the failed try until it is taken, spinning; seconds of the thread's CPU time.
double WaitFor(NSynchronizer& lock) {
    if (lock.TryLock()) {
        lock.Unlock();
        return 0.0;
    }
    const double start = nt::bench::ThreadSeconds();
    while (!lock.TryLock())
        __builtin_ia32_pause();
    // Released before the clock is read: a thread that the machine takes away while it holds the lock
    // would hold up the audio thread.
    lock.Unlock();
    return nt::bench::ThreadSeconds() - start;
}

/// Tries `lock` every few dozen microseconds until `stop` and times each hold it meets (`WaitFor`) that
/// began and ended while the audio thread was outside the lock: `audioTurns` is odd while it waits for
/// the lock or processes, and counts each of its turns. It sleeps between tries, so that it takes no
/// processor from the others; a hold met late counts short, but each kind of hold is met many times.
void WatchHolds(NSynchronizer& lock, const std::atomic<uint64_t>& audioTurns, const std::atomic<bool>& stop,
                AudioFigures& figures) {
    while (!stop.load(std::memory_order_relaxed)) {
        const uint64_t before = audioTurns.load();
        const double waited = WaitFor(lock);
        if (waited > 0.0 && before % 2 == 0 && audioTurns.load() == before) {
            figures.longestHold = std::max(figures.longestHold, waited);
            double& part = figures.watcherParts[figures.PartOf(Clock::now())];
            part = std::max(part, waited);
            ++figures.holds;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(10));
    }
}

/// Feeds 128-frame blocks of noise in real time for `seconds` while `gui` runs on this thread; each block
/// first waits for the plug-in lock, as the processing does, which measures the wait.
template <class Gui> AudioFigures RunInRealTime(OpenEditor& editor, double seconds, Gui&& gui) {
    AudioFigures figures;
    figures.seconds = seconds;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> audioTurns{0};
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
        const float* inputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {outLeft.data(), outRight.data()};
        Noise noise;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kBlock / kRate));
        auto due = Clock::now();
        const RunQueueWait runQueue;
        figures.runQueueCounted = runQueue.IsCounted();
        while (!stop.load()) {
            noise.Fill(left.data(), right.data(), kBlock);
            ++audioTurns;
            const double wait = WaitFor(editor.GetEffect().GetLock());
            const double queuedBefore = runQueue.Seconds();
            const double cpuBefore = nt::bench::ThreadSeconds();
            const auto locked = Clock::now();
            editor.Adapter().ProcessAudio(inputs, outputs, kBlock, true);
            const auto end = Clock::now();
            const double cpu = nt::bench::ThreadSeconds() - cpuBefore;
            const double queued = runQueue.Seconds() - queuedBefore;
            ++audioTurns;
            const double wall = Seconds(end - locked);
            // The block's own processor time is the least it took, whenever the machine took the thread away.
            const double block = std::max(cpu, wall - queued);
            figures.longestLockWait = std::max(figures.longestLockWait, wait);
            double& part = figures.audioParts[figures.PartOf(locked)];
            part = std::max(part, wait);
            figures.waits += wait > 0.0 ? 1 : 0;
            figures.worstBlock = std::max(figures.worstBlock, block);
            figures.worstWall = std::max(figures.worstWall, wall);
            figures.keptOff += queued > 0.0 ? 1 : 0;
            ++figures.blocks;
            due += period;
            std::this_thread::sleep_until(due);
        }
    });
    std::thread watcher([&] { WatchHolds(editor.GetEffect().GetLock(), audioTurns, stop, figures); });
    const auto begin = Clock::now();
    gui(begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    stop.store(true);
    audio.join();
    watcher.join();
    return figures;
}

} // namespace

int main() {
    vkInit();
    NModule module;
    module.SetName("editor bench");
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::make_unique<NTexturedStyle>(), 1920, 1200);
    int status = 0;
    {
        OpenEditor editor(desktop);
        if (!editor.IsOpen()) {
            std::fputs("editor bench: the equalizer built no editor\n", stderr);
            return 1;
        }
        Effect& effect = editor.GetEffect();

        editor.BeginDrag();
        editor.Move();
        FullRebuild rebuild(effect);
        nt::bench::Compare(
            "curve_drag_step", 0.8,
            [&] {
                editor.Move();
                CompleteFilter(effect);
            },
            [&] {
                rebuild();
                editor.RepaintCurveEditor();
            });
        editor.EndDrag();

        editor.EnableAnalyzer();
        const auto moveEvery = std::chrono::microseconds(1000000 / kMovesPerSecond);
        // The editor stays open, the analyser painting at the root's 50 ms tick.
        auto repaintOnTick = [&](Clock::time_point end) {
            while (Clock::now() < end) {
                editor.RepaintCurveEditor();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        const AudioFigures quiet = RunInRealTime(editor, kPhaseSeconds, repaintOnTick);
        // The analyser's settings window stays open beside the editor while the user draws, following the
        // live settings on its timer. Shown as a plain window: its modal loop would block the drags.
        NSpectralAnalyzerSettingsWindow settings(editor.AnalyzerView(), true);
        settings.EditState().autoSaveState = false;
        settings.FitsWorkAreaOf(&editor.Graphs());
        settings.ShowWindow();
        settings.StartTimer(NSpectralAnalyzerSettingsWindow::kRefreshMs);
        nt::bench::Settle(desktop);
        int64_t clock = 0;
        const AudioFigures drawing = RunInRealTime(editor, kPhaseSeconds, [&](Clock::time_point end) {
            editor.BeginDrag();
            const auto begin = Clock::now();
            auto due = begin;
            while (Clock::now() < end) {
                editor.Move();
                // The desktop's clock follows the real one: the window's refresh and the root's tick fire.
                const auto now = static_cast<int64_t>(Seconds(Clock::now() - begin) * 1000.0);
                if (now > clock) {
                    desktop.AdvanceClock(now - clock);
                    clock = now;
                }
                due += moveEvery;
                std::this_thread::sleep_until(due);
            }
            editor.EndDrag();
        });
        const bool settingsShown = settings.IsWindowVisible();
        settings.StopTimer();
        settings.HideWindow();
        nt::bench::Settle(desktop);
        std::printf("drag_audio: %lld blocks quiet, worst %.3f ms, longest lock wait %.3f ms; %lld blocks "
                    "drawing with the settings window open for %.1f s, worst %.3f ms\n",
                    static_cast<long long>(quiet.blocks), quiet.worstBlock * 1e3, quiet.longestLockWait * 1e3,
                    static_cast<long long>(drawing.blocks), static_cast<double>(clock) / 1000.0,
                    drawing.worstBlock * 1e3);
        if (!quiet.runQueueCounted || !drawing.runQueueCounted)
            std::printf("drag_audio: the system counts no waits for a processor; blocks in wall time\n");
        std::printf("drag_audio: in wall time, worst %.3f ms quiet, %.3f ms drawing; blocks kept from a "
                    "processor by other work %lld quiet, %lld drawing\n",
                    quiet.worstWall * 1e3, drawing.worstWall * 1e3, static_cast<long long>(quiet.keptOff),
                    static_cast<long long>(drawing.keptOff));
        std::printf(
            "drag_lock_wait: while drawing %lld blocks found the lock held, the longest wait %.3f ms; "
            "%lld holds by others watched, the longest %.3f ms (quiet: %lld, the longest %.3f ms)\n",
            static_cast<long long>(drawing.waits), drawing.longestLockWait * 1e3,
            static_cast<long long>(drawing.holds), drawing.longestHold * 1e3,
            static_cast<long long>(quiet.holds), quiet.longestHold * 1e3);
        std::printf("drag_lock_wait: the longest wait of each 2 s (audio thread, watcher):");
        for (size_t i = 0; i < drawing.audioParts.size(); ++i)
            std::printf(" %.3f/%.3f ms", drawing.audioParts[i] * 1e3, drawing.watcherParts[i] * 1e3);
        std::printf("\n");
        if (!settingsShown) {
            std::fputs("editor bench: the analyser's settings window did not stay open\n", stderr);
            status = 1;
        }
        if (quiet.blocks == 0 || drawing.blocks == 0) {
            std::fputs("editor bench: the audio thread processed no block\n", stderr);
            status = 1;
        }
        nt::bench::Report("drag_audio_worst", quiet.worstBlock / std::max(drawing.worstBlock, 1e-9), 0.5);

        // One whole rebuild at High, the best of several, against the longest wait.
        double once = 1e300;
        for (int32_t i = 0; i < 20; ++i) {
            const auto start = Clock::now();
            rebuild();
            once = std::min(once, Seconds(Clock::now() - start));
        }
        std::printf("drag_lock_wait: one rebuild %.3f ms\n", once * 1e3);
        nt::bench::Report("drag_lock_wait", once / std::max(drawing.LongestWait(), 1e-9), 0.5);

        editor.ShowHeaviestReadOut();
        // Two frames of the largest transform in every spectrum before the phase.
        FeedNoise(editor, 2.0 * (1 << 18) / kRate);
        const AudioFigures heaviest = RunInRealTime(editor, kPhaseSeconds, repaintOnTick);
        std::printf(
            "deharmonize_lock_wait: %lld holds by others watched, the longest %.3f ms (at the defaults "
            "%.3f ms); the audio thread's longest wait %.3f ms\n",
            static_cast<long long>(heaviest.holds), heaviest.longestHold * 1e3, quiet.longestHold * 1e3,
            heaviest.longestLockWait * 1e3);
        std::printf("deharmonize_lock_wait: the longest wait of each 2 s (audio thread, watcher):");
        for (size_t i = 0; i < heaviest.audioParts.size(); ++i)
            std::printf(" %.3f/%.3f ms", heaviest.audioParts[i] * 1e3, heaviest.watcherParts[i] * 1e3);
        std::printf("\n");
        if (heaviest.blocks == 0) {
            std::fputs("editor bench: the audio thread processed no block\n", stderr);
            status = 1;
        }
        nt::bench::Report("deharmonize_lock_wait", once / std::max(heaviest.LongestWait(), 1e-9), 0.5);
    }
    NDestroyWindowManager();
    return status;
}
