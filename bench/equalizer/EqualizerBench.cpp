// The whole plug-in as a host runs it: the library loaded, an instance made through the VST 2.4 entry with
// a host of this program's own, set up for stereo at 48 kHz in blocks of 512 and driven through the
// dispatcher and processReplacing, with the default (flat) curve and a playing transport.
//
//   equalizer_high      Quality "High" (FFT size 8192, hop 4096): the instance's whole work for a stretch
//                       of the stream against the bare forward and inverse transforms of the
//                       single-precision FFTW library for the same frames (r2c into its half-spectrum, c2r
//                       back, planned with FFTW_MEASURE, on aligned arrays): per channel, one frame a hop
//   equalizer_extreme   the same at Quality "Extreme" (FFT size 8192, hop 256)
//
//   equalizer_automation  a block at Quality "High" while the host moves one curve point's Y before every
//                       block (so that it glides through the block's sub-blocks, one filter rebuild each),
//                       against the same block with nothing moving. The curve is that of a typical
//                       state, eight points from 20 Hz to 20 kHz; the point at 2.5 kHz moves, which
//                       reshapes 1 kHz to 6 kHz, about two fifths of the bins
//
// Beside the ratios each quality prints, on lines of its own: how many times real time the instance runs,
// its worst block over a long run, and the cost of a block while the host moves the first point's Y of
// the flat curve in every block (every bin changes with each rebuild).

#include "NBench.h"

#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/vst2/NVST2Interface.h"
#include "platform/NPlatformLibrary.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nt::vst2::EffectOpcode;

constexpr int kChannels = 2;
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFftSize = 8192;
/// One timed call processes this many blocks: 32768 samples, a whole number of hops at every quality.
constexpr int kBlocksPerStretch = 64;
constexpr int kStretch = kBlocksPerStretch * kBlock;
/// The long run that gives real time and the worst block: about 21 s of audio.
constexpr int kRunBlocks = 2000;

struct Quality {
    const char* benchName;
    const char* itemName; ///< the Quality parameter's text for it
    int hop;              ///< samples between frames of one channel
    double target;
};

constexpr Quality kQualities[] = {
    {"equalizer_high", "High", kFftSize / 2, 0.6},
    {"equalizer_extreme", "Extreme", kFftSize / 32, 0.7},
};

constexpr double kAutomationTarget = 0.1;

/// A state as hosts store it: Range 24 dB and a curve of eight straight segments (a bass lift at 80 Hz, a
/// presence dip at 2.5 kHz, an air lift from 12 kHz); automation glides in sub-blocks of 32 frames, as in a
/// new instance.
constexpr const char* kTypicalState = R"(<?xml version="1.0" encoding="utf-8"?>
<settings parameterRange="24" parametergain="0" parameterphase="0" parameterqualityEnum="High"
          MaxLFOBlockSize="32">
  <graph MinX="1.3010299956639813" MaxX="4.301029995663981" MinY="-1" MaxY="1">
    <Point x="1.3010299956639813" y="0" Flags="1"/>
    <Point x="1.9030899869919435" y="0.25"/>
    <Point x="2.3979400086720375" y="0"/>
    <Point x="3" y="0"/>
    <Point x="3.3979400086720375" y="-0.25"/>
    <Point x="3.7781512503836436" y="0"/>
    <Point x="4.079181246047625" y="0.25"/>
    <Point x="4.301029995663981" y="0.25" Flags="1"/>
  </graph>
</settings>
)";

/// The host: its version and a transport that plays from the start of the project.
struct BenchHost {
    static inline nt::vst2::TimeInfo time{};

    static intptr_t Callback(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
        switch (static_cast<nt::vst2::HostOpcode>(opcode)) {
        case nt::vst2::HostOpcode::Version:
            return nt::vst2::kInterfaceVersion;
        case nt::vst2::HostOpcode::GetTime:
            return reinterpret_cast<intptr_t>(&time);
        default:
            return 0;
        }
    }

    static void Start() {
        time = {};
        time.sampleRate = kSampleRate;
        time.tempo = 120.0;
        time.timeSignatureNumerator = 4;
        time.timeSignatureDenominator = 4;
        time.flags = nt::vst2::kTransportPlaying | nt::vst2::kTempoValid | nt::vst2::kMusicalPositionValid |
                     nt::vst2::kTimeSignatureValid;
    }

    static void Advance(int frames) {
        time.samplePosition += frames;
        time.musicalPosition = time.samplePosition / kSampleRate * time.tempo / 60.0;
    }
};

intptr_t Dispatch(nt::vst2::Effect* effect, EffectOpcode opcode, int32_t index = 0, intptr_t value = 0,
                  void* pointer = nullptr, float option = 0.0f) {
    return effect->dispatcher(effect, static_cast<int32_t>(opcode), index, value, pointer, option);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "equalizer bench: %s\n", what.c_str());
    std::exit(1);
}

std::string ParameterText(nt::vst2::Effect* effect, EffectOpcode opcode, int32_t index) {
    char text[nt::vst2::kParameterTextSize + 1] = {};
    Dispatch(effect, opcode, index, 0, text);
    return text;
}

int32_t FindParameter(nt::vst2::Effect* effect, std::string_view name) {
    for (int32_t i = 0; i < effect->parameterCount; ++i)
        if (ParameterText(effect, EffectOpcode::GetParameterName, i) == name)
            return i;
    Fail("no parameter named " + std::string(name));
}

/// Sets the Quality parameter to the value whose text is `item`, as a host's generic editor would find it.
void SetQuality(nt::vst2::Effect* effect, int32_t index, std::string_view item) {
    constexpr int kSteps = 1000;
    for (int step = 0; step <= kSteps; ++step) {
        effect->setParameter(effect, index, static_cast<float>(step) / kSteps);
        if (ParameterText(effect, EffectOpcode::GetParameterDisplay, index) == item)
            return;
    }
    Fail("no Quality value shows as " + std::string(item));
}

void Fill(std::vector<float>& data, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    for (float& x : data)
        x = sample(random);
}

/// One instance, made and set up as a host does before it plays.
class Instance {
public:
    /// With `state`, the instance loads it before it starts, and the point that moves is the fifth.
    explicit Instance(const Quality& quality, const char* state = nullptr) {
        BenchHost::Start();
        effect_ = VSTPluginMain(&BenchHost::Callback);
        if (effect_ == nullptr)
            Fail("the VST 2.4 entry made no instance");
        if (effect_->inputCount < kChannels || effect_->outputCount < kChannels)
            Fail("the instance is not stereo");
        Dispatch(effect_, EffectOpcode::Open);
        Dispatch(effect_, EffectOpcode::SetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
        Dispatch(effect_, EffectOpcode::SetBlockSize, 0, kBlock);
        if (state != nullptr) {
            // The chunk is the instance's to read, not to keep.
            std::string chunk(state);
            if (Dispatch(effect_, EffectOpcode::SetChunk, 0, static_cast<intptr_t>(chunk.size()),
                         chunk.data()) == 0)
                Fail("the instance refused the state");
        }
        SetQuality(effect_, FindParameter(effect_, "Quality"), quality.itemName);
        pointY_ = FindParameter(effect_, state != nullptr ? "Shape - Point 5 Y" : "Shape - Point 1 Y");
        restY_ = effect_->getParameter(effect_, pointY_);
        Dispatch(effect_, EffectOpcode::MainsChanged, 0, 1);
        Dispatch(effect_, EffectOpcode::StartProcess);
        for (int c = 0; c < kChannels; ++c) {
            input_[c].resize(kStretch);
            Fill(input_[c], 7u + static_cast<unsigned>(c));
            output_[c].resize(kBlock);
        }
        // Past the FFT's latency and every deferred set-up.
        for (int b = 0; b < 4 * kBlocksPerStretch; ++b)
            Block(b % kBlocksPerStretch);
        // A figure for an instance that fails its blocks, or mutes them, would mean nothing.
        if (!PassesSignal())
            Fail("the instance's output is silent or not finite");
    }

    ~Instance() {
        Dispatch(effect_, EffectOpcode::StopProcess);
        Dispatch(effect_, EffectOpcode::MainsChanged, 0, 0);
        Dispatch(effect_, EffectOpcode::Close);
    }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    /// Block `b` of the stretch (0 to kBlocksPerStretch - 1) through processReplacing.
    void Block(int b) {
        float* inputs[kChannels];
        float* outputs[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            inputs[c] = input_[c].data() + b * kBlock;
            outputs[c] = output_[c].data();
        }
        effect_->processReplacing(effect_, inputs, outputs, kBlock);
        BenchHost::Advance(kBlock);
    }

    void Stretch() {
        for (int b = 0; b < kBlocksPerStretch; ++b)
            Block(b);
    }

    /// True when the last block's output is finite and not silent.
    bool PassesSignal() const {
        double energy = 0.0;
        for (const std::vector<float>& channel : output_)
            for (const float sample : channel) {
                if (!std::isfinite(sample))
                    return false;
                energy += static_cast<double>(sample) * sample;
            }
        return energy > 0.0;
    }

    /// The host's automation of the curve point's Y, a new value every block, swaying around its own.
    void MoveCurvePoint(int b) {
        const float sway = static_cast<float>(b % 16) / 16.0f;
        effect_->setParameter(effect_, pointY_, restY_ - 0.1f + 0.2f * sway);
    }

    void ResetCurvePoint() { effect_->setParameter(effect_, pointY_, restY_); }

private:
    nt::vst2::Effect* effect_ = nullptr;
    int32_t pointY_ = -1;
    float restY_ = 0.5f;
    std::vector<float> input_[kChannels];
    std::vector<float> output_[kChannels];
};

/// The bare transforms of one quality's frames: per stretch, channels x stretch / hop pairs.
class Reference {
public:
    explicit Reference(const Quality& quality) : pairs_(kChannels * kStretch / quality.hop) {
        // FFTW_MEASURE overwrites the arrays while it plans, so they are filled afterwards.
        frame_ = fftwf_alloc_real(kFftSize);
        spectrum_ = fftwf_alloc_complex(kFftSize / 2 + 1);
        forward_ = fftwf_plan_dft_r2c_1d(kFftSize, frame_, spectrum_, FFTW_MEASURE);
        inverse_ = fftwf_plan_dft_c2r_1d(kFftSize, spectrum_, frame_, FFTW_MEASURE);
        std::vector<float> noise(kFftSize);
        Fill(noise, 3u);
        std::copy(noise.begin(), noise.end(), frame_);
    }

    ~Reference() {
        fftwf_destroy_plan(inverse_);
        fftwf_destroy_plan(forward_);
        fftwf_free(spectrum_);
        fftwf_free(frame_);
    }

    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void Stretch() {
        for (int i = 0; i < pairs_; ++i) {
            fftwf_execute(forward_);
            fftwf_execute(inverse_);
        }
    }

private:
    int pairs_;
    float* frame_ = nullptr;
    fftwf_complex* spectrum_ = nullptr;
    fftwf_plan forward_ = nullptr;
    fftwf_plan inverse_ = nullptr;
};

using Clock = std::chrono::steady_clock;

struct RunFigures {
    double seconds = 0.0;      ///< the whole run
    double worstSeconds = 0.0; ///< its slowest block
};

/// kRunBlocks blocks, each timed; with `automate` the curve point moves before each.
RunFigures Run(Instance& instance, bool automate) {
    RunFigures figures;
    const auto start = Clock::now();
    for (int b = 0; b < kRunBlocks; ++b) {
        const auto blockStart = Clock::now();
        if (automate)
            instance.MoveCurvePoint(b);
        instance.Block(b % kBlocksPerStretch);
        const double taken = std::chrono::duration<double>(Clock::now() - blockStart).count();
        figures.worstSeconds = std::max(figures.worstSeconds, taken);
    }
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return figures;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void PrintRun(const Quality& quality, const char* what, const RunFigures& figures) {
    constexpr double kBlockSeconds = kBlock / kSampleRate;
    const double perBlock = figures.seconds / kRunBlocks;
    std::printf("# %s %s: %s us per block, %s x real time, worst block %s us (%s%% of the block's %s ms)\n",
                quality.benchName, what, Fixed(perBlock * 1e6, 1).c_str(),
                Fixed(kBlockSeconds / perBlock, 1).c_str(), Fixed(figures.worstSeconds * 1e6, 1).c_str(),
                Fixed(100.0 * figures.worstSeconds / kBlockSeconds, 1).c_str(),
                Fixed(kBlockSeconds * 1e3, 3).c_str());
}

void Measure(const Quality& quality) {
    Instance instance(quality);
    Reference reference(quality);
    nt::bench::Compare(
        quality.benchName, quality.target, [&] { instance.Stretch(); }, [&] { reference.Stretch(); });

    const RunFigures steady = Run(instance, false);
    PrintRun(quality, "steady", steady);
    const RunFigures automated = Run(instance, true);
    instance.ResetCurvePoint();
    PrintRun(quality, "curve point automated", automated);
    std::printf("# %s curve point automated: %s x the steady cost\n", quality.benchName,
                Fixed(automated.seconds / steady.seconds, 2).c_str());
    std::fflush(stdout);
}

/// The cost of a moving point on a typical curve, as the ratio of a steady block to a moving one.
void MeasureAutomation() {
    Instance instance(kQualities[0], kTypicalState);
    int moving = 0;
    int steady = 0;
    nt::bench::Compare(
        "equalizer_automation", kAutomationTarget,
        [&] {
            instance.MoveCurvePoint(moving);
            instance.Block(moving % kBlocksPerStretch);
            ++moving;
        },
        [&] {
            instance.Block(steady % kBlocksPerStretch);
            ++steady;
        });
    instance.ResetCurvePoint();
    std::fflush(stdout);
}

} // namespace

int main() {
    // As the system's loader starts the library before a host calls its entry.
    if (!NLibraryProcessAttach(nt::platform::MainModule()))
        Fail("the library did not start");
    for (const Quality& quality : kQualities)
        Measure(quality);
    MeasureAutomation();
    fftwf_cleanup();
    return 0;
}
