// The shell's editor as a VST 2.4 host opens it: the plug-in instance made by the library's own instance
// builder, wrapped in the VST 2.4 adapter, its editor opened in a host window of the windowless desktop.
// Each figure runs in its own child process of this program (the light built-in style at size 1.0 unless
// said, made before the first editor), so that no figure inherits another's window manager, style or heap.
//
//   editor_cpu_analyser       wall time over the GUI thread's CPU time during 20 s of real time, the root's
//                             50 ms tick on the real clock, the editor at its opening size with the analyser
//                             on at its defaults, fed pink noise in real time by an audio thread in
//                             512-frame blocks at 48 kHz; target 10.
//   editor_cpu_analyser_busy  the same at 1600 x 1000 and size 1.5, with four processors in "Left and
//                             right", the comparison, the sonogram and third-octave bands; target 4.
//   editor_cpu_hour           an hour on the desktop's clock (72,000 ticks of 50 ms, 50 ms of audio before
//                             each), the GUI's CPU time of the first 1,000 ticks over that of the last
//                             1,000; target 0.9. Fails when the heap, the controls, the graphs, the
//                             sonogram's rows, the pending events or the timers grew between the first
//                             minute and the last, and when the closed editor paints.
//   editor_open_again         closing and opening the editor that exists, to its first complete paint,
//                             against one full repaint of that editor; target 0.5.
//   editor_open_new           a new instance's editor made, built, sized and first painted, against the
//                             same repaint; target 0.15.
//   editor_open_first         the first editor of a fresh process (window manager, style from the embedded
//                             pack, fonts), against one full repaint timed in the same process, best of
//                             several processes; target 0.02.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NControlInvalidator.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst2/NVST2Interface.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/audio/NAudioPlugin.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;
using Clock = std::chrono::steady_clock;
using Effect = NPlotShaperAudioEffectPlugin;

constexpr double kRate = 48000.0;
constexpr int32_t kFeedBlock = 512;
constexpr int32_t kTick = 50;
constexpr double kAnalyserSeconds = 20.0;
constexpr int32_t kHourTicks = 72000;
constexpr int32_t kMinuteTicks = 1200;
constexpr int32_t kCompareTicks = 1000;
constexpr int32_t kFirstRepetitions = 7;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// Pink noise (Paul Kellet's economy filter over white noise), one channel.
class PinkNoise {
public:
    float Next() {
        const float w = white_(random_);
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return 0.05f * (b0_ + b1_ + b2_ + w * 0.1848f);
    }

private:
    std::mt19937 random_{7};
    std::uniform_real_distribution<float> white_{-1.0f, 1.0f};
    float b0_ = 0.0f;
    float b1_ = 0.0f;
    float b2_ = 0.0f;
};

/// The host: a known version, every size the editor asks for granted.
intptr_t HostCallback(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    switch (static_cast<nt::vst2::HostOpcode>(opcode)) {
    case nt::vst2::HostOpcode::Version:
        return 2400;
    case nt::vst2::HostOpcode::SizeWindow:
        return 1;
    default:
        return 0;
    }
}

/// The light built-in style at `factor`, as the user's style configuration gives it.
std::unique_ptr<NTexturedStyle> LightStyle(const char* factor) {
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("Style", NString(u"Default (light)"));
    settings.SetAttribute("ResizeX", factor);
    settings.SetAttribute("ResizeY", factor);
    style->LoadSettings(settings);
    return style;
}

/// The windowless desktop of the window manager, once there is one.
NWindowSystemWindowless* Desktop() {
    NWindows* windows = NGetWindowManager();
    return windows == nullptr ? nullptr : dynamic_cast<NWindowSystemWindowless*>(&windows->GetWindowSystem());
}

/// One plug-in instance as a VST 2.4 host makes and drives it, processing at 48 kHz, with a host window
/// for its editor.
class HostedInstance {
public:
    HostedInstance() {
        std::unique_ptr<NAudioPlugin> plugin = CreatePluginInstance();
        plugin_ = plugin.get();
        vst2_ = new NAudioPluginVSTAdapter(&HostCallback, std::move(plugin));
        Dispatch(EffectOpcode::Open);
        Dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
        Dispatch(EffectOpcode::SetBlockSize, 0, kFeedBlock);
        Dispatch(EffectOpcode::MainsChanged, 0, 1);
        Dispatch(EffectOpcode::StartProcess);
    }
    ~HostedInstance() {
        Dispatch(EffectOpcode::EditorClose);
        Dispatch(EffectOpcode::StopProcess);
        Dispatch(EffectOpcode::MainsChanged, 0, 0);
        Dispatch(EffectOpcode::Close);
    }
    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    /// The host opens the editor in its window; true when the editor painted.
    bool OpenEditor() {
        if (Dispatch(EffectOpcode::EditorOpen, 0, 0, &hostWindow_) != 1)
            return false;
        NWindowSystemWindowless* desktop = Desktop();
        if (desktop == nullptr || Root() == nullptr)
            return false;
        nt::bench::Settle(*desktop);
        return desktop->GetPaintCount(*Root()->GetWindow()) > 0;
    }
    void CloseEditor() { Dispatch(EffectOpcode::EditorClose); }
    NControl* Root() const { return dynamic_cast<NControl*>(plugin_->GetEditor()); }
    void RepaintEditor() const {
        Root()->InvalidateInWindow();
        Desktop()->PaintPending();
    }
    /// The host's window takes `width` x `height` and tells the editor.
    void Resize(int32_t width, int32_t height) {
        Root()->SetSize(width, height);
        nt::bench::Settle(*Desktop());
    }

    Effect& GetEffect() const {
        return *dynamic_cast<Effect*>(
            dynamic_cast<NAudioEffectPluginToAudioPluginAdapter&>(*plugin_).GetEffect());
    }
    NEqualizerEditor* EqualizerEditor() const {
        NControl* root = Root();
        return root == nullptr ? nullptr : nt::bench::Find<NEqualizerEditor>(*root);
    }

    /// Stereo pink noise through the host's processing entry.
    void Process(int32_t frames) {
        std::vector<float>& left = buffers_[0];
        std::vector<float>& right = buffers_[1];
        for (auto& buffer : buffers_)
            buffer.resize(static_cast<size_t>(kFeedBlock));
        for (int32_t done = 0; done < frames; done += kFeedBlock) {
            const int32_t count = std::min(kFeedBlock, frames - done);
            for (int32_t i = 0; i < count; ++i) {
                left[static_cast<size_t>(i)] = leftNoise_.Next();
                right[static_cast<size_t>(i)] = rightNoise_.Next();
            }
            float* inputs[] = {buffers_[0].data(), buffers_[1].data()};
            float* outputs[] = {buffers_[2].data(), buffers_[3].data()};
            nt::vst2::Effect* record = vst2_->GetEffect();
            record->processReplacing(record, inputs, outputs, count);
        }
    }

    /// The analyser's settings as its window writes them, then applied.
    template <class Change> void ChangeAnalyser(Change&& change) {
        Effect& effect = GetEffect();
        {
            NSynchronizerLocker lock(&effect.GetLock());
            change(effect.GetAnalyzer().Settings());
        }
        effect.GetAnalyzer().Configure(kRate, true);
        nt::bench::Settle(*Desktop());
    }

private:
    intptr_t Dispatch(EffectOpcode opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr,
                      float option = 0.0f) {
        return vst2_->Dispatch(static_cast<int32_t>(opcode), index, value, pointer, option);
    }

    NAudioPlugin* plugin_ = nullptr;
    /// Deleted by `Close`.
    NAudioPluginVSTAdapter* vst2_ = nullptr;
    /// Its address is the host window's handle on the windowless desktop.
    char hostWindow_ = 0;
    std::vector<float> buffers_[4];
    PinkNoise leftNoise_;
    PinkNoise rightNoise_;
};

/// The window manager of the library's module over the windowless desktop, in `style`.
void MakeWindowManager(std::unique_ptr<NStyle> style) {
    NCreateWindowManager(NGetModule(), std::move(style), std::make_unique<NWindowSystemWindowless>());
}

/// The busy analyser: four processors in "Left and right", the comparison, the sonogram, third-octave bands.
void MakeBusy(NSpectralAnalyzerSettings& settings) {
    settings.enabled = true;
    settings.channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    for (NSpectralGraphSettings& processor : settings.processors)
        processor.enabled = true;
    settings.comparisonEnable = true;
    for (size_t i = 0; i < settings.comparisonSpectrum.size(); ++i)
        settings.comparisonSpectrum[i] = 0.01f / (1.0f + 0.01f * static_cast<float>(i));
    settings.sonogramEnabled = true;
    settings.viewType = 1;
}

/// Wall time over the GUI thread's CPU time while the editor ticks on the real clock and an audio thread
/// feeds it in real time.
int CpuOnRealClock(bool busy) {
    MakeWindowManager(LightStyle(busy ? "1.5" : "1"));
    HostedInstance instance;
    if (!instance.OpenEditor()) {
        std::fputs("editor bench: the shell opened no editor\n", stderr);
        return 1;
    }
    NWindowSystemWindowless& desktop = *Desktop();
    if (busy) {
        instance.Resize(1600, 1000);
        instance.ChangeAnalyser(MakeBusy);
    } else {
        instance.ChangeAnalyser([](NSpectralAnalyzerSettings& settings) { settings.enabled = true; });
    }
    std::atomic<bool> stop{false};
    std::atomic<int64_t> blocks{0};
    std::thread audio([&] {
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFeedBlock / kRate));
        auto due = Clock::now();
        while (!stop.load()) {
            instance.Process(kFeedBlock);
            ++blocks;
            due += period;
            std::this_thread::sleep_until(due);
        }
    });
    const int32_t paintsBefore = desktop.GetPaintCount(*instance.Root()->GetWindow());
    const auto begin = Clock::now();
    const double cpuBegin = nt::bench::ThreadSeconds();
    auto due = begin;
    const auto end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kAnalyserSeconds));
    while (Clock::now() < end) {
        due += std::chrono::milliseconds(kTick);
        std::this_thread::sleep_until(due);
        desktop.ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        desktop.AdvanceClock(kTick);
    }
    const double cpu = nt::bench::ThreadSeconds() - cpuBegin;
    const double wall = Seconds(Clock::now() - begin);
    stop.store(true);
    audio.join();
    const int32_t paints = desktop.GetPaintCount(*instance.Root()->GetWindow()) - paintsBefore;
    std::printf("%s: editor %d x %d, %.1f s wall, %.3f s GUI CPU, %d paints, %lld audio blocks\n",
                busy ? "editor_cpu_analyser_busy" : "editor_cpu_analyser", instance.Root()->GetWidth(),
                instance.Root()->GetHeight(), wall, cpu, paints, static_cast<long long>(blocks.load()));
    if (paints < static_cast<int32_t>(kAnalyserSeconds * 1000 / kTick / 2)) {
        std::fputs("editor bench: the analyser did not repaint at the tick\n", stderr);
        return 1;
    }
    nt::bench::Report(busy ? "editor_cpu_analyser_busy" : "editor_cpu_analyser", wall / std::max(cpu, 1e-9),
                      busy ? 4.0 : 10.0);
    return 0;
}

/// What must not grow while the editor runs.
struct Census {
    size_t heap = 0;
    int32_t controls = 0;
    int32_t graphs = 0;
    int32_t sonogramRows = 0;
    int32_t pendingEvents = 0;
    int32_t timers = 0;
};

int32_t CountControls(const NControl& control) {
    int32_t count = 1;
    for (const NControl* child : control.GetChildren())
        count += CountControls(*child);
    return count;
}

int32_t CountGraphs(NControl& control) {
    int32_t count = 0;
    if (auto* editor = dynamic_cast<NGraphEditor*>(&control))
        count += editor->GetGraphs().GetCount();
    for (NControl* child : control.GetChildren())
        count += CountGraphs(*child);
    return count;
}

Census TakeCensus(HostedInstance& instance) {
    Census census;
    census.heap = mallinfo2().uordblks;
    census.controls = CountControls(*instance.Root());
    census.graphs = CountGraphs(*instance.Root());
    if (NEqualizerEditor* editor = instance.EqualizerEditor())
        census.sonogramRows = editor->GetAnalyzerView().GetSonogramGraph().GetRingSize();
    census.pendingEvents = gEventProcessor.GetPendingCount();
    census.timers = Desktop()->GetTimerCount();
    return census;
}

/// Whether anything grew from `first` to `last`; reports what did. The heap may move by what the
/// allocator keeps for reuse.
bool Grew(const Census& first, const Census& last) {
    constexpr size_t kHeapSlack = 256 * 1024;
    bool grew = false;
    const auto check = [&grew](const char* what, long long before, long long after) {
        std::printf("editor_cpu_hour: %s %lld after the first minute, %lld after the last\n", what, before,
                    after);
        if (after > before) {
            std::fprintf(stderr, "editor bench: %s grew during the hour\n", what);
            grew = true;
        }
    };
    check("heap bytes (beyond 256 KiB)", static_cast<long long>(first.heap + kHeapSlack),
          static_cast<long long>(last.heap));
    check("controls", first.controls, last.controls);
    check("graphs", first.graphs, last.graphs);
    check("sonogram rows", first.sonogramRows, last.sonogramRows);
    check("pending events", first.pendingEvents, last.pendingEvents);
    check("timers", first.timers, last.timers);
    return grew;
}

/// An hour on the desktop's clock: the GUI's cost at the start against its cost at the end, what grew, and
/// whether the closed editor paints.
int CpuOverAnHour() {
    MakeWindowManager(LightStyle("1"));
    HostedInstance instance;
    if (!instance.OpenEditor()) {
        std::fputs("editor bench: the shell opened no editor\n", stderr);
        return 1;
    }
    NWindowSystemWindowless& desktop = *Desktop();
    // The analyser at its defaults, and the sonogram, whose rows the census counts.
    instance.ChangeAnalyser([](NSpectralAnalyzerSettings& settings) {
        settings.enabled = true;
        settings.sonogramEnabled = true;
    });
    constexpr auto kTickFrames = static_cast<int32_t>(kRate * kTick / 1000);
    const auto tick = [&] {
        instance.Process(kTickFrames);
        const double start = nt::bench::ThreadSeconds();
        desktop.ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        desktop.AdvanceClock(kTick);
        // The invalidators' round, which their thread makes on the real clock, once for each tick.
        NGetControlInvalidatorThread().ProcessAll();
        nt::bench::Settle(desktop);
        return nt::bench::ThreadSeconds() - start;
    };
    double first = 0.0;
    double last = 0.0;
    Census afterFirstMinute;
    const int32_t paintsBefore = desktop.GetPaintCount(*instance.Root()->GetWindow());
    for (int32_t i = 0; i < kHourTicks; ++i) {
        const double cost = tick();
        if (i < kCompareTicks)
            first += cost;
        if (i >= kHourTicks - kCompareTicks)
            last += cost;
        if (i == kMinuteTicks - 1)
            afterFirstMinute = TakeCensus(instance);
    }
    const int32_t paints = desktop.GetPaintCount(*instance.Root()->GetWindow()) - paintsBefore;
    const Census afterLastMinute = TakeCensus(instance);
    std::printf("editor_cpu_hour: first 1000 ticks %.3f s, last 1000 ticks %.3f s, %d paints\n", first, last,
                paints);
    int status = Grew(afterFirstMinute, afterLastMinute) ? 1 : 0;
    if (paints < kHourTicks / 2) {
        std::fputs("editor bench: the editor did not repaint at the tick\n", stderr);
        status = 1;
    }

    instance.CloseEditor();
    nt::bench::Settle(desktop);
    const int32_t closedPaints = desktop.GetPaintCount(*instance.Root()->GetWindow());
    for (int32_t i = 0; i < kMinuteTicks; ++i)
        tick();
    if (desktop.GetPaintCount(*instance.Root()->GetWindow()) != closedPaints) {
        std::fputs("editor bench: the closed editor painted\n", stderr);
        status = 1;
    }
    nt::bench::Report("editor_cpu_hour", first / std::max(last, 1e-9), 0.9);
    return status;
}

/// The bytes of the back buffers of `control`'s tree, which a closed editor gives back.
int64_t BackBufferBytes(NControl& control) {
    int64_t bytes = 0;
    if (NObject* object = control.GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag)) {
        const auto& buffer = *static_cast<NBitmap*>(object);
        bytes += int64_t{4} * buffer.Width() * buffer.Height();
    }
    for (NControl* child : control.GetChildren())
        bytes += BackBufferBytes(*child);
    return bytes;
}

/// The best time of `repetitions` calls of `routine`, seconds.
template <class Routine> double BestOf(int repetitions, Routine&& routine) {
    double best = 1e300;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        routine();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

/// Opening the editor again and in a new instance, each against a full repaint.
int Opening() {
    MakeWindowManager(LightStyle("1"));
    int status = 0;
    {
        HostedInstance instance;
        if (!instance.OpenEditor()) {
            std::fputs("editor bench: the shell opened no editor\n", stderr);
            return 1;
        }
        nt::bench::Compare(
            "editor_open_again", 0.5,
            [&] {
                instance.CloseEditor();
                if (!instance.OpenEditor())
                    status = 1;
            },
            [&] { instance.RepaintEditor(); });
        {
            const NBitmap& window = Desktop()->GetWindowImage(*instance.Root()->GetWindow());
            const int64_t buffers =
                BackBufferBytes(*instance.Root()) + int64_t{4} * window.Width() * window.Height();
            constexpr int kCycles = 20;
            double total = 0.0;
            const double best = BestOf(kCycles, [&] {
                const auto start = Clock::now();
                instance.CloseEditor();
                instance.OpenEditor();
                total += Seconds(Clock::now() - start);
            });
            const double repaint = BestOf(60, [&] { instance.RepaintEditor(); });
            // The opening's cost beyond the repaint is mostly these buffers' memory: a cycle whose buffers
            // come from memory that the allocator kept after the close is about twice as fast as one that
            // takes fresh pages from the system, first touched by the paint; which one a run meets depends
            // on where the heap placed them, so this mean may differ from the figure above.
            std::printf(
                "editor_open_again: close and open %.3f ms on average, %.3f ms at best; repaint %.3f ms; "
                "the open editor holds %.2f MB of back buffers (measured open), which a close releases\n",
                total / kCycles * 1e3, best * 1e3, repaint * 1e3, static_cast<double>(buffers) / 1e6);
        }

        // A new instance's editor, with the window manager and the style already there; the instance
        // itself is made and destroyed outside the time.
        constexpr int kRepetitions = 15;
        double open = 1e300;
        for (int i = 0; i < kRepetitions; ++i) {
            HostedInstance fresh;
            const auto start = Clock::now();
            const bool opened = fresh.OpenEditor();
            open = std::min(open, Seconds(Clock::now() - start));
            if (!opened)
                status = 1;
        }
        const double repaint = BestOf(kRepetitions * 4, [&] { instance.RepaintEditor(); });
        std::printf("editor_open_new: open %.3f ms, repaint %.3f ms\n", open * 1e3, repaint * 1e3);
        nt::bench::Report("editor_open_new", repaint / open, 0.15);
    }
    if (status != 0)
        std::fputs("editor bench: an editor did not open\n", stderr);
    return status;
}

/// In a fresh process: the first editor with everything it brings up, and a full repaint of it; prints
/// "first OPEN REPAINT" in seconds.
int FirstEditorChild() {
    HostedInstance instance;
    const auto start = Clock::now();
    const bool opened = instance.OpenEditor();
    const double open = Seconds(Clock::now() - start);
    if (!opened)
        return 1;
    const double repaint = BestOf(20, [&] { instance.RepaintEditor(); });
    std::printf("first %.9f %.9f\n", open, repaint);
    return 0;
}

/// Runs this program with `mode` in a child process; its exit code, and its output in `output`.
int RunChild(const std::string& self, const char* mode, std::string* output) {
    const std::string command = "'" + self + "' " + mode;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        if (output != nullptr)
            *output += buffer;
        else
            std::fputs(buffer, stdout);
    }
    std::fflush(stdout);
    const int status = pclose(pipe);
    return status == 0 ? 0 : 1;
}

int FirstEditor(const std::string& self) {
    double open = 1e300;
    double repaint = 1e300;
    for (int i = 0; i < kFirstRepetitions; ++i) {
        std::string output;
        if (RunChild(self, "first", &output) != 0) {
            std::fputs("editor bench: the first editor did not open\n", stderr);
            return 1;
        }
        double childOpen = 0.0;
        double childRepaint = 0.0;
        if (std::sscanf(output.c_str(), "first %lf %lf", &childOpen, &childRepaint) != 2) {
            std::fputs("editor bench: the child reported nothing\n", stderr);
            return 1;
        }
        open = std::min(open, childOpen);
        repaint = std::min(repaint, childRepaint);
    }
    std::printf("editor_open_first: open %.3f ms, repaint %.3f ms, best of %d processes\n", open * 1e3,
                repaint * 1e3, kFirstRepetitions);
    nt::bench::Report("editor_open_first", repaint / open, 0.02);
    return 0;
}

int RunMode(std::string_view mode) {
    if (mode == "analyser")
        return CpuOnRealClock(false);
    if (mode == "busy")
        return CpuOnRealClock(true);
    if (mode == "hour")
        return CpuOverAnHour();
    if (mode == "open")
        return Opening();
    if (mode == "first")
        return FirstEditorChild();
    std::fprintf(stderr, "editor bench: unknown mode %.*s\n", static_cast<int>(mode.size()), mode.data());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    vkInit();
    if (argc > 1) {
        int status = 0;
        {
            // As the library's entries hold the module while instances live.
            const NModuleUser module;
            status = RunMode(argv[1]);
            NDestroyWindowManager();
        }
        return status;
    }
    const std::string self = argv[0];
    int status = 0;
    for (const char* mode : {"open", "analyser", "busy", "hour"})
        status |= RunChild(self, mode, nullptr);
    status |= FirstEditor(self);
    return status;
}
