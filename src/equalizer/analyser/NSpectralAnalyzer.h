#pragma once

#include "dsp/fft/NRealFFT.h"
#include "dsp/filters/NBiquadCascade.h"
#include "dsp/windows/NSignalWindow.h"
#include "equalizer/analyser/NLogFrequencyMap.h"
#include "equalizer/analyser/NSpectralAnalysisChain.h"
#include "equalizer/analyser/NSpectralAnalyzerSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NSynchronizer;

/// What the analyser needs of the control that shows it (the graph editor, while the editor is open).
class NSpectralAnalyzerDisplay {
public:
    /// The analyser's configuration changed: the display takes the new graph visibility, appearance and
    /// level range. Called at the end of every `Configure`, with the analyser's lock held.
    virtual void OnAnalyzerConfigured() = 0;
    /// New spectra are waiting: repaint soon. Called from the periodic update, off the audio thread.
    virtual void InvalidateAnalyzer() = 0;

protected:
    ~NSpectralAnalyzerDisplay() = default;
};

template <class Sample, int kPoints> class NSpectralAnalyzerT;

/// The analysis engine of the spectrum analyser: it turns blocks of audio into spectra of 1024 display
/// points from 20 Hz to 20 kHz.
///
/// Each of two analysis chains collects samples into frames of N samples; consecutive frames share `keep`
/// samples. A frame is windowed (the window may be shorter than N, the rest zero padding), transformed,
/// turned into magnitudes scaled by 1 / (sum of the window), optionally stripped of everything but
/// separate peaks, kept within 1e-10 … 1e6 (a NaN of the input reads as 1e-10), turned into natural
/// logarithms, and handed to the chain's block processors. Above 100 kHz the input is first low-passed and
/// decimated by a power of two D, so that the chains run at fs / D, between 50 and 100 kHz. In
/// super-resolution mode each chain analyses five levels an octave apart and the read-out blends them, the
/// lowest octaves from the finest bins.
///
/// Threads: `Feed` and `FeedSilence` run on the audio thread and allocate nothing; they hold the
/// analyser's lock (the plug-in lock, once the owner lends it) while they work, and each frame analysis
/// also holds its chain's lock. Set-up (`SetupAnalysis`, `ApplyTimeResolution`, `ConfigureChain`) takes
/// the same locks and allocates. Read-outs take both locks too and allocate nothing: `GetSpectrum` reads
/// through copies that the set-up sized, and a reader that makes the display values after releasing the
/// locks copies what they need into its own `SpectrumCopy`, the whole spectra that deharmonizing reads in
/// short steps (`CopySpectrumInSteps`). The order is always the analyser's lock first, then a chain's.
///
/// `NSpectralAnalyzerAdvanced` adds the user's settings and turns them into this set-up.
template <> class NSpectralAnalyzerT<float, 1024> {
public:
    static constexpr int32_t kPoints = 1024;
    static constexpr int32_t kLevels = NSpectralAnalysisChain::kLevels;
    static constexpr int32_t kChains = 2;
    /// Chain A analyses the first channel, the right one or the mix; chain B the right channel in
    /// "Left and right" mode.
    static constexpr int32_t kChainA = 0;
    static constexpr int32_t kChainB = 1;
    /// Display points covered by each super-resolution level: level i spans kLevelBounds[i + 1] …
    /// kLevelBounds[i], and neighbouring levels overlap where one fades in and the other out.
    static constexpr std::array<int32_t, kLevels + 1> kLevelBounds{1023, 818, 613, 408, 203, 0};
    /// The display range, Hz.
    static constexpr double kMinFrequency = 20.0;
    static constexpr double kMaxFrequency = 20000.0;
    /// Input above this rate is decimated, Hz.
    static constexpr double kDecimationThreshold = 100000.0;

    using BlockProcessor = NSpectralBlockProcessor;
    using BlockProcessorAverage = NSpectralAverageProcessor;
    using BlockProcessorAverageInfinite = NSpectralAverageInfiniteProcessor;
    using BlockProcessorMaximum = NSpectralMaximumProcessor;
    using BlockProcessorMaximumInfinite = NSpectralMaximumInfiniteProcessor;
    using LogFrequencyMap = NLogFrequencyMap;
    using AnalysisChain = NSpectralAnalysisChain;
    using Listener = NSpectralAnalysisListener;

    /// What `ConfigureChain` sets up.
    struct ChainSettings {
        /// Seconds.
        double averagingTime = 0.1;
        /// The share of a frame that the next frame repeats, 0 … 1 − 1/4096.
        double overlapFraction = 0.75;
        bool superResolution = false;
        /// Bit k set: a processor of kind k runs.
        uint32_t wantedKinds = 1;
    };

    /// 44100 Hz, D = 1, Hann window, no peak detection, nothing set up: chains are fed only after the
    /// first `ConfigureChain`.
    NSpectralAnalyzerT();
    virtual ~NSpectralAnalyzerT();
    NSpectralAnalyzerT(const NSpectralAnalyzerT&) = delete;
    NSpectralAnalyzerT& operator=(const NSpectralAnalyzerT&) = delete;

    // The lock and the display.

    /// The lock under which set-up, feeding and settings change: the owner's plug-in lock. Null (the
    /// initial state) locks nothing.
    void SetLock(NSynchronizer* lock) noexcept { lock_ = lock; }
    NSynchronizer* GetLock() const noexcept { return lock_; }
    /// The control that shows the analyser, or null while no editor is open. Nothing is analysed without
    /// one, unless the advanced analyser's "EnableWhenHidden" keeps it going.
    void SetDisplay(NSpectralAnalyzerDisplay* display) noexcept;
    NSpectralAnalyzerDisplay* GetDisplay() const noexcept { return display_; }

    // Feeding (audio thread).

    /// Hands a block of `frames` samples per channel to the chains: with one channel that channel to chain
    /// A; with more, by the channel mode of the last rebuilding set-up (left, right or the mix to chain A,
    /// or left to A and right to B). Nothing while `IsListening` is false: neither the analyser nor the
    /// sonogram runs, no display exists (and "EnableWhenHidden" is off), or the analysis is frozen.
    void Feed(const float* const* channels, int32_t frames, int32_t channelCount) noexcept;
    /// Advances the chains by `frames` zero samples, under the same conditions as `Feed`.
    void FeedSilence(int32_t frames) noexcept;

    // Set-up (GUI thread; allocates).

    /// Takes the sample rate (deciding the decimation), the FFT size N (a power of two, 1024 … 262144),
    /// the highest display frequency and the time resolution, and builds the window, the maps and the
    /// filters for them. The display always ends at `maxFrequency`; points beyond the effective rate's
    /// Nyquist frequency read 0. The chains keep their set-up until `ConfigureChain`.
    void SetupAnalysis(double sampleRate, int32_t fftSize, double maxFrequency, double timeResolution);
    /// Window length W = r + (N − r)(1 − x)² with r = 20 ms of audio, both at most N: 0 windows the whole
    /// frame, 1 only 20 ms of it, zero-padding the rest. `x` is limited to 0 … 1.
    void ApplyTimeResolution(double x);
    /// Sets a chain up for the current FFT size: keep, averaging, processors of the wanted kinds on every
    /// level in use, and empty sample buffers and filter states. Processors of kinds that stay keep what
    /// they accumulated unless their size or averaging length changed. Nothing before the first
    /// `SetupAnalysis`, or for a chain other than A and B.
    void ConfigureChain(int32_t chain, const ChainSettings& settings);
    /// Takes the set-up of `staging`, an analyser without a lock that was set up the same way: the rate,
    /// decimation, FFT, window, maps, filters and scratch, and for chain k with bit k of `chains` the
    /// chain's set-up from its `ConfigureChain` (levels, processors, keep, averaging). A processor of a
    /// kind that stays keeps what it accumulated when its size and averaging length are unchanged, as
    /// `ConfigureChain` keeps it. What this analyser had goes to `staging`, to be freed with it. So other
    /// threads prepare a set-up without the lock and hold it only for this swap, which allocates nothing.
    void TakeSetUp(NSpectralAnalyzerT& staging, uint32_t chains) noexcept;
    /// The analysis window's kind; it keeps its length.
    void SetWindowType(NSignalWindowType type);
    /// Peak detection: `amount` 0 … 1 lowers everything but separate peaks by 120 × amount dB; a peak must
    /// lie within `thresholdDb` (−100 … 0) of the loudest bin. Both are limited to their ranges.
    void SetPeakDetection(double amount, double thresholdDb) noexcept;
    /// The channel mode `Feed` follows; anything outside 0 … 3 feeds nothing from a multi-channel block.
    void SetAppliedChannelMode(int32_t mode) noexcept { appliedChannelMode_ = mode; }

    // Read-out (GUI thread, or a listener inside the frame analysis); under the analyser's lock.

    /// Deharmonizing by less than this changes nothing.
    static constexpr double kLeastDeharmonize = 1e-10;
    /// The most bins that a step of `CopySpectrumInSteps` copies while it holds the locks: some
    /// microseconds. Its last attempt copies in one hold.
    static constexpr int32_t kCopyStepBins = 4096;
    /// Times `CopySpectrumInSteps` starts a copy: each but the last in steps, the last in one hold.
    static constexpr int32_t kCopyAttempts = 3;

    /// Fills `out` with the 1024 display values, linear magnitudes, of the processor of `kind` in `chain`,
    /// deharmonized by `deharmonize` (0 … 1). Zeros when there is no such processor. Allocates nothing: it
    /// reads through a copy of the analyser's own that the chain's set-up sized.
    virtual void GetSpectrum(int32_t chain, float* out, NSpectralProcessorKind kind, double deharmonize);
    /// One chain's spectrum of one processor kind as `CopySpectrum` takes it under the locks, so that
    /// `MakeDisplayValues` makes the display values from the copy alone, after the locks are released.
    /// Without deharmonizing it holds only each display point's value (the interpolation between two bins, or
    /// the loudest of the bins a point gathers), read straight from the processor; deharmonizing reads every
    /// bin, so then each level's bins are copied whole, into room that `Reserve` made before. One reader's
    /// own (the GUI thread's).
    struct SpectrumCopy {
        bool superResolution = false;
        /// The bins were copied whole, for deharmonizing.
        bool whole = false;
        /// A whole copy that holds every bin of the spectrum of `kind` in `source` as it was at the chain's
        /// `revision`; a copy cut short, or of display points only, is not complete.
        bool complete = false;
        const AnalysisChain* source = nullptr;
        NSpectralProcessorKind kind = NSpectralProcessorKind::Average;
        uint64_t revision = 0;
        /// Whether a level's processor gave its values; a level without reads as zeros.
        std::array<bool, kLevels> taken{};
        /// Without deharmonizing: each taken level's display points as natural logarithms, and how many of
        /// them hold a value (the points after them read 0).
        std::array<std::array<float, kPoints>, kLevels> logs{};
        std::array<int32_t, kLevels> valued{};
        /// Deharmonizing: the map that shows each taken level and the level's output, natural logarithms of
        /// its bins.
        std::array<LogFrequencyMap, kLevels> maps;
        std::array<std::vector<float>, kLevels> outputs;
        /// A level's linear magnitudes, and the copy that deharmonizing reads.
        std::vector<float> linear;
        std::vector<float> scratch;
        std::array<float, kPoints> work{};
        /// Bins of room on each of the first `roomLevels` levels for a whole copy.
        int32_t room = 0;
        int32_t roomLevels = 0;

        /// Makes room for whole copies of `bins` bins on `levels` levels (`GetReadSize`); the room only
        /// grows. Allocates, so before the locks.
        void Reserve(int32_t bins, int32_t levels);
        /// Whether this is a complete copy of the spectrum of `kind` in `chain` as it is now; under the
        /// chain's lock.
        bool IsCurrent(const AnalysisChain& chain, NSpectralProcessorKind spectrum) const noexcept {
            return complete && source == &chain && kind == spectrum && revision == chain.revision;
        }
    };
    /// What a whole copy of a chain takes: bins per level, and the levels in use.
    struct ReadSize {
        int32_t bins = 0;
        int32_t levels = 0;
    };
    /// The room `chain` asks of a whole copy now; none for a chain out of range. Under the analyser's lock.
    ReadSize GetReadSize(int32_t chain) const;
    /// Copies what the display values of `kind` in `chain` deharmonized by `deharmonize` are made from,
    /// under the analyser's and the chain's locks, which it holds only for the copy; allocates nothing.
    /// False, with nothing copied, when deharmonizing needs more room than `copy` has. A chain or kind out of
    /// range copies silence.
    bool CopySpectrum(int32_t chain, NSpectralProcessorKind kind, double deharmonize, SpectrumCopy& copy);
    /// `CopySpectrum` for a caller that holds neither lock. A whole copy (deharmonizing) takes the locks for
    /// each step of at most `kCopyStepBins` bins and lets the audio thread in between, so that it never
    /// waits for more than a step, where one hold for the spectra of the largest transforms takes most of a
    /// millisecond. Every step first checks the chain's revision: a spectrum that changed since the first
    /// step (a frame, a reset, a set-up) is copied anew, in one hold after `kCopyAttempts` − 1 tries, so the
    /// copy is always of one moment. A copy still complete for the chain's revision is kept as it is, with
    /// one short hold. Allocates nothing.
    bool CopySpectrumInSteps(int32_t chain, NSpectralProcessorKind kind, double deharmonize,
                             SpectrumCopy& copy);
    /// The 1024 display values of `copy`, deharmonized by `deharmonize`: what `GetSpectrum` gives for the
    /// spectrum that was copied. Needs no lock and touches nothing of an analyser.
    static void MakeDisplayValues(SpectrumCopy& copy, double deharmonize, float* out) noexcept;
    /// Weights 1024 display values by the prefilter curve; nothing here.
    virtual void ApplyPrefilter(float* values);
    /// Forgets the frames of every processor of `chain`.
    void ResetChain(int32_t chain);

    /// A new, unconfigured processor of `kind`.
    static std::unique_ptr<BlockProcessor> CreateBlockProcessor(NSpectralProcessorKind kind) {
        return NCreateSpectralBlockProcessor(kind);
    }

    /// Weights each of `count` linear values by the levels found at its harmonics 2, 3 and 4 in the
    /// spectrum as it was, by `amount` (0 … 1), then restores the largest value. `scratch` holds `count`.
    static void Deharmonize(float* values, int32_t count, double amount, float* scratch) noexcept;
    /// Multiplies level `level`'s contribution by the cross-fade weights of its display range.
    static void CrossfadeLevel(int32_t level, float* work) noexcept;

    // State.

    double GetSampleRate() const noexcept { return sampleRate_; }
    int32_t GetDecimation() const noexcept { return decimation_; }
    double GetEffectiveSampleRate() const noexcept { return effectiveRate_; }
    int32_t GetFftSize() const noexcept { return fft_.Size(); }
    const NSignalWindow& GetWindow() const noexcept { return window_; }
    /// 1 / (sum of the window).
    float GetMagnitudeScale() const noexcept { return magnitudeScale_; }
    const LogFrequencyMap& GetMainMap() const noexcept { return mainMap_; }
    const LogFrequencyMap& GetLevelMap(int32_t level) const noexcept { return levelMaps_[level]; }
    AnalysisChain& GetChain(int32_t chain) noexcept { return chains_[chain]; }
    const AnalysisChain& GetChain(int32_t chain) const noexcept { return chains_[chain]; }
    int32_t GetAppliedChannelMode() const noexcept { return appliedChannelMode_; }
    /// dB: the lowest level shown, from the settings' "ResolutiondB" (−120 until the first set-up).
    double GetDisplayFloor() const noexcept { return displayFloorDb_; }

protected:
    /// Whether `Feed` passes audio on: here, the analyser or the sonogram runs and a display exists; the
    /// advanced analyser adds "Freeze" and "EnableWhenHidden".
    virtual bool IsListening() const noexcept;

    NSynchronizer* lock_ = nullptr;
    NSpectralAnalyzerDisplay* display_ = nullptr;
    /// Copies of the analyser's and the sonogram's switches as of the last `Configure`.
    bool analyzerRunning_ = false;
    bool sonogramRunning_ = false;
    double displayFloorDb_ = -120.0;

private:
    /// Samples that the feeding handles at a time: the size of its scratch buffers.
    static constexpr int32_t kFeedChunk = 512;

    /// The mix of the channels' samples offset … offset + n into `mixScratch_`.
    void MixChannels(const float* const* channels, int32_t channelCount, int32_t offset, int32_t n) noexcept;
    void FeedChain(AnalysisChain& chain, const float* samples, int32_t n) noexcept;
    void FeedChainSilence(AnalysisChain& chain, int32_t n) noexcept;
    /// Appends samples at the chain's rate to level 0, analysing each frame that fills.
    void AppendToLevel(AnalysisChain& chain, int32_t level, const float* samples, int32_t n) noexcept;
    void ProcessFrame(AnalysisChain& chain, int32_t level) noexcept;
    void PassDown(AnalysisChain& chain, int32_t level) noexcept;
    void AnalyseFrame(const float* samples) noexcept;
    void DetectPeaks() noexcept;
    void ConfigureChainLevel(AnalysisChain& chain, int32_t level, int32_t frames, int32_t fftSize,
                             double frameRate);
    void ReleaseChainLevel(AnalysisChain& chain, int32_t level) noexcept;
    void SetProcessors(AnalysisChain& chain, int32_t level, uint32_t wantedKinds);
    void UpdateMagnitudeScale() noexcept;
    /// The display values from the levels in use: `maps(level)` gives a level's map, `fill(level, bins)`
    /// puts its linear, deharmonized magnitudes into `values` and answers false for zeros there.
    /// `readBins` is the room in `values`; `work` holds 1024 values.
    template <class Maps, class Fill>
    static void LevelsToDisplay(bool superResolution, int32_t readBins, float* values, float* work,
                                const Maps& maps, const Fill& fill, float* out) noexcept;
    /// The display values of a copy of display points (`SpectrumCopy::logs`).
    static void LogsToDisplay(const SpectrumCopy& copy, float* work, float* out) noexcept;
    /// `CopySpectrum` with both locks held.
    bool CopyLocked(const AnalysisChain& chain, NSpectralProcessorKind kind, double deharmonize,
                    SpectrumCopy& copy) const noexcept;
    /// The processor of `kind` at `level` of `chain` when its size fits the level's map, else null: after a
    /// size change without a rebuild of the chain its spectrum no longer fits the display.
    const BlockProcessor* ReadableProcessor(const AnalysisChain& chain, int32_t level,
                                            NSpectralProcessorKind kind) const noexcept;
    /// Where a whole copy goes on: the level and the first bin not copied yet.
    struct CopyCursor {
        int32_t level = 0;
        int32_t bin = 0;
    };
    /// With both locks held, starts a whole copy: everything but the bins (the levels taken, their maps, the
    /// chain's revision). False, with nothing changed, when `copy` has too little room.
    bool BeginWholeCopy(const AnalysisChain& chain, NSpectralProcessorKind kind,
                        SpectrumCopy& copy) const noexcept;
    /// With both locks held and the chain still at the copy's revision, copies up to `budget` bins from
    /// `cursor` on; true, with the copy complete, once every bin is copied.
    bool CopyBins(const AnalysisChain& chain, SpectrumCopy& copy, CopyCursor& cursor,
                  int64_t budget) const noexcept;

    double sampleRate_ = 44100.0;
    int32_t decimation_ = 1;
    double effectiveRate_ = 44100.0;
    NRealFFT fft_;
    NSignalWindow window_;
    float magnitudeScale_ = 1.0f;
    /// N floats: the windowed frame and its spectrum.
    std::vector<float> frame_;
    /// N / 2 floats.
    std::vector<float> magnitudes_;
    double peakDetection_ = 0.0;
    double peakThresholdDb_ = -40.0;
    LogFrequencyMap mainMap_;
    std::array<LogFrequencyMap, kLevels> levelMaps_;
    /// Eighth-order low-pass at 24.9 kHz ahead of the decimation.
    NBiquadBank decimationFilter_;
    /// Eighth-order low-pass at a quarter of a level's rate, ahead of the next level.
    NBiquadBank halfBandFilter_;
    /// `kFeedChunk` floats: the decimation's filtered input, and the mix of the channels.
    std::vector<float> decimationScratch_;
    std::vector<float> mixScratch_;
    /// `kFeedChunk` zeros: what silence feeds.
    std::vector<float> zeros_;
    /// N floats per level: the level's samples low-passed on their way down (one each, since a frame of
    /// one level completes frames of the next inside it).
    std::array<std::vector<float>, kLevels - 1> passDownScratch_;
    int32_t appliedChannelMode_ = static_cast<int32_t>(NSpectralAnalyzerChannelMode::Mix);
    std::array<AnalysisChain, kChains> chains_;
    /// `GetSpectrum`'s copies, one per chain, with the room that the chain's set-up asks; held by pointer,
    /// so that a set-up taken over under the lock exchanges them without moving their tens of kilobytes.
    std::array<std::unique_ptr<SpectrumCopy>, kChains> readCopies_;
};

using NSpectralAnalyzer = NSpectralAnalyzerT<float, 1024>;
