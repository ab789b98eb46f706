#pragma once

#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace analysertest {

/// Stands for the editor's graph editor: the analyser analyses only while a display exists.
class CountingDisplay : public NSpectralAnalyzerDisplay {
public:
    void OnAnalyzerConfigured() override { ++configured; }
    void InvalidateAnalyzer() override { ++invalidated; }

    int configured = 0;
    int invalidated = 0;
};

/// Counts the level-0 frames of the chains it listens to.
class FrameCounter : public NSpectralAnalysisListener {
public:
    void OnFrame(NSpectralAnalysisChain&) override { ++frames; }

    int frames = 0;
};

/// An analyser with a display, running, with only the processors of `kinds` (bit k: kind k).
struct Rig {
    explicit Rig(uint32_t kinds = 1u) {
        analyser.SetDisplay(&display);
        for (int kind = 0; kind < kSpectralProcessorKinds; ++kind)
            analyser.Settings().processors[kind].enabled = (kinds >> kind & 1u) != 0;
    }
    ~Rig() { analyser.SetDisplay(nullptr); }

    NSpectralAnalyzerSettings& Settings() { return analyser.Settings(); }
    void Configure(double rate) { analyser.Configure(rate, true); }
    void FeedMono(const std::vector<float>& samples) {
        const float* channel = samples.data();
        analyser.Feed(&channel, static_cast<int32_t>(samples.size()), 1);
    }
    /// The 1024 display values of chain A's processor of `kind`.
    std::vector<float> Spectrum(NSpectralProcessorKind kind = NSpectralProcessorKind::Average, int chain = 0,
                                double deharmonize = 0.0) {
        std::vector<float> out(1024, -1.0f);
        analyser.GetSpectrum(chain, out.data(), kind, deharmonize);
        return out;
    }
    /// Linear magnitudes per bin of a chain's level-0 processor (its natural logarithms, exponentiated).
    std::vector<double> Bins(NSpectralProcessorKind kind = NSpectralProcessorKind::Average, int chain = 0,
                             int level = 0) {
        const NSpectralBlockProcessor* processor = analyser.GetChain(chain).Processor(level, kind);
        std::vector<float> logs(static_cast<size_t>(processor->Bins()));
        processor->Output(logs.data());
        std::vector<double> linear(logs.size());
        for (size_t i = 0; i < logs.size(); ++i)
            linear[i] = std::exp(static_cast<double>(logs[i]));
        return linear;
    }

    CountingDisplay display;
    NSpectralAnalyzerAdvanced analyser;
};

/// amplitude × sin(2π f t / rate + phase) for `count` samples from sample `start` on, in long double.
inline std::vector<float> Sine(double frequency, double rate, int64_t count, double amplitude = 1.0,
                               int64_t start = 0) {
    std::vector<float> samples(static_cast<size_t>(count));
    const long double step = 2.0L * 3.14159265358979323846264338327950288L * frequency / rate;
    for (int64_t i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] = static_cast<float>(amplitude * std::sin(step * (start + i)));
    return samples;
}

inline double Db(double linear) {
    return 20.0 * std::log10(linear);
}

} // namespace analysertest
