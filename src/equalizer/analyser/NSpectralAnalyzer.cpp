/*
 * Turns audio into display spectra. `Feed` selects or mixes channels, decimates high rates and
 * fills the levels of a chain; each full level is windowed, transformed and given as natural-log
 * magnitudes to its block processors. Readers copy what the processors hold under the locks and
 * turn the copy into display values with `MakeDisplayValues`, which needs no lock. Where both
 * locks are taken, the analyser's comes before the chain's. `SetupAnalysis` has to run before
 * `ConfigureChain`, which does nothing without a frame size.
 */
#include "equalizer/analyser/NSpectralAnalyzer.h"

#include "dsp/NFloatArray.h"
#include "foundation/NNumericConstants.h"
#include "foundation/threads/NSynchronizer.h"
#include "vectorkit/dispatch/vkObjects.h"
#include "vectorkit/dispatch/vkOperations.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

/// Holds a lock that may be null, without ever throwing: the audio thread's guard. `Owns` is false when
/// a lock exists but could not be taken.
class ScopedLock {
public:
    // `Lock` answers 0 on success; any other answer leaves `owns_` false, so the destructor never
    // unlocks what was not taken.
    explicit ScopedLock(NSynchronizer* lock) noexcept
        : lock_(lock), owns_(lock != nullptr && lock->Lock(NSynchronizer::kWaitForever) == 0) {}
    ~ScopedLock() {
        if (owns_)
            lock_->Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    /// True when there is no lock or it is held.
    bool Holds() const noexcept { return lock_ == nullptr || owns_; }

private:
    NSynchronizer* lock_;
    bool owns_;
};

/// ln 1e-10, the analysis floor.
constexpr float kFloorLog = NSpectralBlockProcessor::kSilence;
constexpr float kFloor = 1e-10f;
/// +120 dB: far above any real signal, and low enough that the products of deharmonizing stay finite.
constexpr float kCeiling = 1e6f;
/// Rows of the half-band and decimation low-passes: Butterworth of order 8.
constexpr int32_t kLowPassSections = 4;
/// The largest ring an average keeps, in floats (32 MB): long averages of large FFTs at high overlap
/// would otherwise ask for gigabytes.
constexpr int64_t kMaxRingFloats = int64_t{1} << 23;

// A level reaches across two steps of `kLevelBounds`, so neighbouring levels share one step in
// which they are crossfaded. Level 1, for example, runs from bound 3 up to bound 1. The index is
// capped for the last level, which therefore ends at the same lowest point as the level before it.
int32_t LevelLow(int32_t level) noexcept {
    return NSpectralAnalyzer::kLevelBounds[std::min(level + 2, NSpectralAnalyzer::kLevels)];
}

int32_t LevelHigh(int32_t level) noexcept {
    return NSpectralAnalyzer::kLevelBounds[level];
}

/// Raises magnitudes below the floor to it and lowers those above the ceiling; a NaN (from a NaN or an
/// infinity in the input) reads as the floor, so that no processor accumulates it for good.
void LimitMagnitudes(float* magnitudes, int32_t count) noexcept {
    for (int32_t i = 0; i < count; ++i) {
        const float m = magnitudes[i];
        // A NaN fails the comparison and so takes the floor branch.
        magnitudes[i] = m >= kFloor ? std::min(m, kCeiling) : kFloor;
    }
}

bool Wants(uint32_t kinds, int32_t kind) noexcept {
    // One bit per kind: a mask of 5 wants kinds 0 and 2.
    return (kinds >> kind & 1u) != 0;
}

/// Brings every state of a set up to date with the bank's design (creating it), or releases the set
/// when the bank has no sections.
void PrepareStates(const NBiquadBank& bank, NBiquadBank::States& states) {
    // Freeing first drops the filter history and any state of a section that the new design no
    // longer has.
    NFreeIIRFilterStates(states);
    for (int32_t s = 0; s < bank.count; ++s)
        states[s].Apply(bank.sections[s]);
}

} // namespace

// The scratch buffers are made once at `kFeedChunk` samples, so feeding needs no allocation; this
// fixed size is why the feeding methods cut longer blocks into chunks.
NSpectralAnalyzerT<float, 1024>::NSpectralAnalyzerT()
    : decimationScratch_(kFeedChunk), mixScratch_(kFeedChunk), zeros_(kFeedChunk, 0.0f) {
    window_.type = NSignalWindowType::Hann;
    for (auto& copy : readCopies_)
        copy = std::make_unique<SpectrumCopy>();
}

NSpectralAnalyzerT<float, 1024>::~NSpectralAnalyzerT() = default;

void NSpectralAnalyzerT<float, 1024>::SetDisplay(NSpectralAnalyzerDisplay* display) noexcept {
    ScopedLock locker(lock_);
    display_ = display;
}

bool NSpectralAnalyzerT<float, 1024>::IsListening() const noexcept {
    // Reads fields that the lock guards; `Feed` and `FeedSilence` ask while they hold it. Without
    // a display nothing is analysed, even when one of the two consumers is running.
    return (analyzerRunning_ || sonogramRunning_) && display_ != nullptr;
}

// Feeding.

void NSpectralAnalyzerT<float, 1024>::Feed(const float* const* channels, int32_t frames,
                                           int32_t channelCount) noexcept {
    if (channels == nullptr || frames <= 0 || channelCount <= 0)
        return;
    // Held for the whole block, so no set-up can exchange the FFT, the filters or the window
    // between two chunks of it.
    ScopedLock locker(lock_);
    if (!locker.Holds() || !IsListening())
        return;
    AnalysisChain& a = chains_[kChainA];
    // A single channel goes to the first chain whatever the channel mode is; the second chain gets
    // nothing then.
    if (channelCount < 2) {
        FeedChain(a, channels[0], frames);
        return;
    }
    switch (static_cast<NSpectralAnalyzerChannelMode>(appliedChannelMode_)) {
    case NSpectralAnalyzerChannelMode::Left:
        FeedChain(a, channels[0], frames);
        break;
    case NSpectralAnalyzerChannelMode::Right:
        FeedChain(a, channels[1], frames);
        break;
    case NSpectralAnalyzerChannelMode::Mix:
        for (int32_t done = 0; done < frames; done += kFeedChunk) {
            const int32_t n = std::min(kFeedChunk, frames - done);
            MixChannels(channels, channelCount, done, n);
            FeedChain(a, mixScratch_.data(), n);
        }
        break;
    case NSpectralAnalyzerChannelMode::LeftAndRight:
        FeedChain(a, channels[0], frames);
        FeedChain(chains_[kChainB], channels[1], frames);
        break;
    }
}

// Writes the mean of all channels into `mixScratch_`; n must not exceed `kFeedChunk`. A null
// channel adds nothing but still counts in the divisor: of four channels with one null, the other
// three are each weighted 0.25.
void NSpectralAnalyzerT<float, 1024>::MixChannels(const float* const* channels, int32_t channelCount,
                                                  int32_t offset, int32_t n) noexcept {
    float* mix = mixScratch_.data();
    vkZero(mix, n);
    if (channelCount == 2) {
        for (int32_t c = 0; c < 2; ++c)
            if (channels[c] != nullptr)
                NFloatArrayAddScaled(mix, channels[c] + offset, n, 0.5f);
        return;
    }
    for (int32_t c = 0; c < channelCount; ++c)
        if (channels[c] != nullptr)
            NFloatArrayAddInPlace(mix, channels[c] + offset, n);
    NFloatArrayScale(mix, n, 1.0f / static_cast<float>(channelCount));
}

void NSpectralAnalyzerT<float, 1024>::FeedSilence(int32_t frames) noexcept {
    if (frames <= 0)
        return;
    ScopedLock locker(lock_);
    if (!locker.Holds() || !IsListening())
        return;
    FeedChainSilence(chains_[kChainA], frames);
    // The second chain is fed only in this mode, as in `Feed`, so that both chains advance by the
    // same number of samples.
    if (appliedChannelMode_ == static_cast<int32_t>(NSpectralAnalyzerChannelMode::LeftAndRight))
        FeedChainSilence(chains_[kChainB], frames);
}

void NSpectralAnalyzerT<float, 1024>::FeedChain(AnalysisChain& chain, const float* samples,
                                                int32_t n) noexcept {
    if (samples == nullptr) {
        FeedChainSilence(chain, n);
        return;
    }
    // A chain that was not configured, or was configured for another FFT size, takes no samples
    // until `ConfigureChain` or `TakeSetUp` brings it into line.
    if (chain.levels[0].fftSize != fft_.Size() || fft_.Size() == 0)
        return;
    if (decimation_ <= 1) {
        AppendToLevel(chain, 0, samples, n);
        return;
    }
    // Low-pass, then keep every D-th sample. The phase runs on across blocks, so the kept samples lie D
    // apart however the host cuts the stream.
    const int32_t d = decimation_;
    // The phase may come from a larger factor, so it is brought back into 0 to d - 1.
    chain.decimationPhase %= d;
    for (int32_t done = 0; done < n; done += kFeedChunk) {
        const int32_t m = std::min(kFeedChunk, n - done);
        float* filtered = decimationScratch_.data();
        try {
            decimationFilter_.Process(chain.decimationStates, samples + done, filtered, m);
        } catch (...) {
            // A state that could not be made at set-up: the block is lost, nothing else.
            return;
        }
        int32_t kept = 0;
        // With d = 4 and ten samples from phase 0, samples 0, 4 and 8 are kept and position ends
        // at 12. The phase becomes 2, so the next kept sample is the third of the next chunk,
        // again four after the last. Compacting in place is possible because the write index never
        // passes the read index.
        int32_t position = chain.decimationPhase;
        for (; position < m; position += d)
            filtered[kept++] = filtered[position];
        chain.decimationPhase = position - m;
        AppendToLevel(chain, 0, filtered, kept);
    }
}

void NSpectralAnalyzerT<float, 1024>::FeedChainSilence(AnalysisChain& chain, int32_t n) noexcept {
    // Zeros take the same road as audio, so the decimation filter rings out and its phase runs on.
    for (int32_t done = 0; done < n; done += kFeedChunk)
        FeedChain(chain, zeros_.data(), std::min(kFeedChunk, n - done));
}

void NSpectralAnalyzerT<float, 1024>::AppendToLevel(AnalysisChain& chain, int32_t level, const float* samples,
                                                    int32_t n) noexcept {
    AnalysisChain::Level& target = chain.levels[level];
    const int32_t size = target.fftSize;
    if (size == 0 || static_cast<int32_t>(target.samples.size()) != size)
        return;
    // A block may complete several frames or only part of one. `ProcessFrame` always leaves `fill`
    // below the size, so m is at least 1 on the next round and the loop ends.
    while (n > 0) {
        const int32_t m = std::min(n, size - target.fill);
        vkCopy(samples, target.samples.data() + target.fill, m);
        target.fill += m;
        samples += m;
        n -= m;
        if (target.fill == size)
            ProcessFrame(chain, level);
    }
}

// Frame analysis.

void NSpectralAnalyzerT<float, 1024>::ProcessFrame(AnalysisChain& chain, int32_t level) noexcept {
    ScopedLock locker(&chain.lock);
    AnalysisChain::Level& source = chain.levels[level];
    const int32_t n = source.fftSize;
    // The samples were gathered for another FFT size and would not fit the shared buffers, so they
    // are dropped and the level starts to fill again.
    if (n != fft_.Size()) {
        source.fill = 0;
        return;
    }
    // This has to come before the analysis. The next level may complete a frame of its own in here
    // and then uses the shared `frame_` and `magnitudes_`, which this level fills only afterwards.
    if (chain.superResolution && level < kLevels - 1)
        PassDown(chain, level);
    AnalyseFrame(source.samples.data());
    for (auto& processor : source.processors)
        if (processor != nullptr && processor->Bins() == n / 2)
            processor->Process(magnitudes_.data());
    ++chain.revision;
    // The next frame repeats the last `keep` samples and follows after n − keep new ones.
    const int32_t keep = std::clamp(chain.keep, 0, n - 1);
    // The ranges can overlap, hence a move and not a copy. With n = 4096 and keep = 3072, samples
    // 1024 to 4095 go to the front and the next 1024 samples complete a frame.
    vkMove(source.samples.data() + (n - keep), source.samples.data(), keep);
    source.fill = keep;
    // Listeners hear of the frame last, when this level and any deeper frame it completed have
    // reached their processors. Both locks are still held at this point when the call comes from
    // `Feed`.
    if (level == 0)
        for (Listener* listener : chain.listeners)
            listener->OnFrame(chain);
}

void NSpectralAnalyzerT<float, 1024>::PassDown(AnalysisChain& chain, int32_t level) noexcept {
    AnalysisChain::Level& source = chain.levels[level];
    const int32_t n = source.fftSize;
    const int32_t keep = std::clamp(chain.keep, 0, n - 1);
    // Only the samples behind the kept ones are new. Filtering the repeated ones again would upset
    // the filter's history and hand them to the next level twice.
    const int32_t fresh = n - keep;
    // Each level has a scratch buffer of its own: the next level may complete a frame while it is
    // still reading this buffer, and then passes its samples down through its own.
    float* filtered = passDownScratch_[level].data();
    if (static_cast<int32_t>(passDownScratch_[level].size()) < fresh)
        return;
    try {
        halfBandFilter_.Process(source.halfBandStates, source.samples.data() + keep, filtered, fresh);
    } catch (...) {
        return;
    }
    // Every second sample: the next level runs at half the rate. `fresh` is even here (keep is a multiple
    // of 4, n a power of two), so the phase holds from frame to frame.
    const int32_t halved = fresh / 2;
    // Reading at 2i and writing at i never overwrites a sample that is still to be read. With n =
    // 4096 and keep = 3072, 1024 samples are filtered and 512 go down.
    for (int32_t i = 0; i < halved; ++i)
        filtered[i] = filtered[2 * i];
    AppendToLevel(chain, level + 1, filtered, halved);
}

// Fills `magnitudes_` with the natural logarithms of one frame's bins. `frame_` and `magnitudes_`
// are shared by all chains and levels, so the processors must take the result before another frame
// is analysed.
void NSpectralAnalyzerT<float, 1024>::AnalyseFrame(const float* samples) noexcept {
    const int32_t n = fft_.Size();
    const int32_t bins = n / 2;
    // The window may be shorter than the frame when a finer time resolution is set. It then covers
    // the first w samples and the rest is zeroed, so the bin count stays n / 2.
    const int32_t w = std::min({window_.length, n, static_cast<int32_t>(window_.values.size())});
    float* frame = frame_.data();
    NFloatArrayMultiply(frame, samples, window_.values.data(), w);
    if (w < n)
        vkZero(frame + w, n - w);
    fft_.Forward(frame);
    vkAddConstantInPlace(kAntiDenormal, frame, n);
    // The packed Nyquist value sits beside DC; zeroed, the pair's magnitude is |DC|.
    frame[1] = 0.0f;
    vkMagnitude(reinterpret_cast<const VkComplex32*>(frame), magnitudes_.data(), bins);
    // Scaling comes before the limits below, so that floor and ceiling apply to calibrated levels
    // and do not shift with the window.
    vkMulConstantInPlace(magnitudeScale_, magnitudes_.data(), bins);
    if (peakDetection_ > 1e-20)
        DetectPeaks();
    // The floor has to be applied before the logarithm, which would turn a zero bin into minus
    // infinity.
    LimitMagnitudes(magnitudes_.data(), bins);
    vkLn(magnitudes_.data(), magnitudes_.data(), bins);
}

void NSpectralAnalyzerT<float, 1024>::DetectPeaks() noexcept {
    float* mag = magnitudes_.data();
    const int32_t bins = static_cast<int32_t>(magnitudes_.size());
    float largest = 0.0f;
    if (bins > 0)
        vkMax(mag, bins, &largest);
    // The threshold is relative to the loudest bin of the frame: at -40 dB it is 0.01 of that bin.
    const float threshold = static_cast<float>(std::pow(10.0, 0.05 * peakThresholdDb_) * largest);
    // An amount of 0.5 lowers the other bins to 0.001 of their level (-60 dB), an amount of 1 to
    // 0.000001 (-120 dB).
    const float attenuation = static_cast<float>(std::pow(1e-6, peakDetection_));
    // A peak rises over two bins on either side; only peaks keep their level.
    int32_t start = 0;
    for (int32_t i = 2; i <= bins - 3; ++i) {
        const bool peak = mag[i] > threshold && mag[i - 2] < mag[i - 1] && mag[i - 1] < mag[i] &&
                          mag[i] > mag[i + 1] && mag[i + 1] > mag[i + 2];
        if (!peak)
            continue;
        // Lowers everything between the last peak and this one. Working in place does not disturb
        // later tests: the spectrum falls over the two bins after a peak, so the next peak is at i
        // + 4 at the earliest and looks back no further than i + 2, which is still untouched.
        vkMulConstantInPlace(attenuation, mag + start, i - start);
        start = i + 1;
    }
    // The bins after the last peak; without any peak `start` is still 0 and the whole frame is
    // lowered.
    vkMulConstantInPlace(attenuation, mag + start, bins - start);
}

// Set-up.

void NSpectralAnalyzerT<float, 1024>::SetupAnalysis(double sampleRate, int32_t fftSize, double maxFrequency,
                                                    double timeResolution) {
    NSynchronizerLocker locker(lock_);
    if (std::isfinite(sampleRate) && sampleRate > 0.0)
        sampleRate_ = sampleRate;
    int32_t d = 1;
    if (sampleRate_ > kDecimationThreshold) {
        // The factor becomes a power of two that keeps the effective rate at 50 kHz or more. At
        // 192 kHz, 3 is rounded up to 4, which would give 48 kHz, so it is halved to 2 and the
        // analysis runs at 96 kHz. The limit of 1e9 keeps the conversion to an integer in range.
        d = static_cast<int32_t>(std::min(sampleRate_, 1e9)) / 50000;
        if (d > 2)
            d = static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(d)));
        if (sampleRate_ / d < 50000.0)
            d /= 2;
        // The effective rate is at least 50 kHz after decimation, so its Nyquist frequency is at
        // least 25 kHz and this cutoff lies just below it.
        decimationFilter_.Design(NBiquadType::LowPass, 24900.0, sampleRate_, kLowPassSections);
    }
    decimation_ = d;
    effectiveRate_ = sampleRate_ / d;

    fft_.SetSize(std::clamp(fftSize, 16, 1 << 18));
    // Everything below uses the size the FFT reports, not the one asked for.
    const int32_t n = fft_.Size();
    frame_.assign(static_cast<size_t>(n), 0.0f);
    magnitudes_.assign(static_cast<size_t>(n / 2), 0.0f);
    for (auto& scratch : passDownScratch_)
        scratch.assign(static_cast<size_t>(n), 0.0f);
    // Needs the new FFT size and effective rate, both set above, to work out the window length.
    ApplyTimeResolution(timeResolution);

    // Written as a negation so that a NaN also selects the default.
    if (!(maxFrequency > kMinFrequency))
        maxFrequency = kMaxFrequency;
    mainMap_.Build(n, effectiveRate_, kMinFrequency, maxFrequency, kPoints);
    // Only the ratio counts: a cutoff of 1 at a rate of 4 is a quarter of the rate, the Nyquist
    // frequency of the next level. One design therefore serves all levels.
    halfBandFilter_.Design(NBiquadType::LowPass, 1.0, 4.0, kLowPassSections);
    // Level i's points take the main map's cells lo … hi exactly, so that each level reads its points at
    // the frequencies where they are drawn.
    const double lo = std::log10(kMinFrequency);
    const double cell = (std::log10(maxFrequency) - lo) / kPoints;
    for (int32_t level = 0; level < kLevels; ++level) {
        const int32_t first = LevelLow(level);
        const int32_t last = LevelHigh(level);
        // Halving the rate at an equal FFT size halves the bin spacing: at 48 kHz with 4096 points
        // it is 11.7 Hz at level 0 and 0.73 Hz at level 4. The upper edge is taken at `last + 1`
        // because cell `last` belongs to the level.
        levelMaps_[level].Build(n, effectiveRate_ / (1 << level), std::pow(10.0, lo + first * cell),
                                std::pow(10.0, lo + (last + 1) * cell), last - first + 1);
    }
    // A new design of the decimation filter reaches running chains without a state made on the audio thread.
    for (AnalysisChain& chain : chains_) {
        NSynchronizerLocker chainLocker(chain.lock);
        PrepareStates(decimationFilter_, chain.decimationStates);
        chain.decimationPhase = 0;
        ++chain.revision;
    }
}

namespace {

/// Whether a processor already running can stay in place of a fresh one of the same kind: it keeps what
/// it holds (and `Configure` allocates nothing) when its size and, for an average, its ring length stay.
bool CanKeep(const NSpectralBlockProcessor& running, const NSpectralBlockProcessor& fresh,
             int32_t kind) noexcept {
    if (running.Bins() != fresh.Bins())
        return false;
    if (kind != static_cast<int32_t>(NSpectralProcessorKind::Average))
        return true;
    return static_cast<const NSpectralAverageProcessor&>(running).RingLength() ==
           static_cast<const NSpectralAverageProcessor&>(fresh).RingLength();
}

} // namespace

// Puts a set-up prepared in `staging` into service by exchanging contents, so the replaced buffers
// end up in `staging` and are released with it, outside these locks. Bit i of `chains` says that
// chain i was configured there and is to be taken over as well. The locks of `staging` are not
// taken, so no other thread may be using it.
void NSpectralAnalyzerT<float, 1024>::TakeSetUp(NSpectralAnalyzerT& staging, uint32_t chains) noexcept {
    ScopedLock locker(lock_);
    std::swap(sampleRate_, staging.sampleRate_);
    std::swap(decimation_, staging.decimation_);
    std::swap(effectiveRate_, staging.effectiveRate_);
    std::swap(fft_, staging.fft_);
    std::swap(window_, staging.window_);
    std::swap(magnitudeScale_, staging.magnitudeScale_);
    frame_.swap(staging.frame_);
    magnitudes_.swap(staging.magnitudes_);
    std::swap(peakDetection_, staging.peakDetection_);
    std::swap(peakThresholdDb_, staging.peakThresholdDb_);
    std::swap(mainMap_, staging.mainMap_);
    std::swap(levelMaps_, staging.levelMaps_);
    std::swap(decimationFilter_, staging.decimationFilter_);
    std::swap(halfBandFilter_, staging.halfBandFilter_);
    std::swap(passDownScratch_, staging.passDownScratch_);
    for (int32_t index = 0; index < kChains; ++index) {
        AnalysisChain& chain = chains_[index];
        AnalysisChain& prepared = staging.chains_[index];
        ScopedLock chainLocker(&chain.lock);
        // The maps are new for every chain.
        ++chain.revision;
        // The decimation's new design, with states made for it.
        std::swap(chain.decimationStates, prepared.decimationStates);
        chain.decimationPhase = 0;
        if ((chains & (1u << index)) == 0)
            continue;
        for (int32_t level = 0; level < kLevels; ++level) {
            AnalysisChain::Level& fresh = prepared.levels[level];
            for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
                auto& running = chain.levels[level].processors[kind];
                auto& made = fresh.processors[kind];
                // A processor that can stay is reconfigured and put into the prepared level. The
                // exchange of whole levels below then brings it back into the running chain with
                // its accumulated spectrum, and the unused fresh one goes to `staging`.
                if (running != nullptr && made != nullptr && CanKeep(*running, *made, kind)) {
                    running->Configure(fresh.averagingFrames, fresh.fftSize, fresh.frameRate);
                    std::swap(running, made);
                }
            }
            std::swap(chain.levels[level], fresh);
        }
        // Lock, revision and listeners are not exchanged: they belong to the chain object that
        // others refer to, and the revision must not go back.
        std::swap(chain.averagingTime, prepared.averagingTime);
        std::swap(chain.keep, prepared.keep);
        std::swap(chain.superResolution, prepared.superResolution);
        // The prepared copy has room reserved for the new size, which `GetSpectrum` will need.
        readCopies_[index].swap(staging.readCopies_[index]);
    }
}

void NSpectralAnalyzerT<float, 1024>::SetWindowType(NSignalWindowType type) {
    NSynchronizerLocker locker(lock_);
    // The second test lets the call through when the type is the same but the values were never
    // computed for the current length.
    if (type == window_.type && static_cast<int32_t>(window_.values.size()) == window_.length)
        return;
    NComputeSignalWindow(window_, window_.length, type, false);
    UpdateMagnitudeScale();
}

void NSpectralAnalyzerT<float, 1024>::ApplyTimeResolution(double x) {
    NSynchronizerLocker locker(lock_);
    const int32_t n = fft_.Size();
    if (n == 0)
        return;
    x = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
    // 20 ms of the analysed rate, limited before it becomes a count, whatever the rate.
    const double shortest = 0.02 * effectiveRate_;
    // r is the shortest window, at least one sample and at most the whole frame. The comparison
    // with n comes before the conversion, so a huge rate cannot overflow the integer.
    const int32_t r = shortest >= n ? n : (shortest > 1.0 ? static_cast<int32_t>(shortest) : 1);
    const double open = (1.0 - x) * (1.0 - x);
    // The square makes the window shrink quickly at first. With n = 4096 at 48 kHz, r is 960: x =
    // 0 gives the full 4096 samples, x = 0.5 gives 960 + 784 = 1744, and x = 1 gives 960.
    const int32_t w = std::min(r + static_cast<int32_t>((n - r) * open), n);
    if (w != window_.length || static_cast<int32_t>(window_.values.size()) != w)
        NComputeSignalWindow(window_, w, window_.type, false);
    UpdateMagnitudeScale();
}

// The magnitude of a steady tone grows with the sum of the window's values, so dividing by that
// sum keeps its level the same for every window type and length. It has to follow each
// recomputation of the window. A sum that is not positive gives a scale of 1.
void NSpectralAnalyzerT<float, 1024>::UpdateMagnitudeScale() noexcept {
    magnitudeScale_ = window_.sum > 0.0f ? 1.0f / window_.sum : 1.0f;
}

void NSpectralAnalyzerT<float, 1024>::SetPeakDetection(double amount, double thresholdDb) noexcept {
    ScopedLock locker(lock_);
    // An amount of 0, also used for a value that is not finite, makes `AnalyseFrame` skip the peak
    // search altogether.
    peakDetection_ = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    peakThresholdDb_ = std::isfinite(thresholdDb) ? std::clamp(thresholdDb, -100.0, 0.0) : -40.0;
}

void NSpectralAnalyzerT<float, 1024>::ConfigureChain(int32_t chainIndex, const ChainSettings& settings) {
    NSynchronizerLocker locker(lock_);
    const int32_t n = fft_.Size();
    // Before the first `SetupAnalysis` there is no frame size to set a chain up for.
    if (chainIndex < 0 || chainIndex >= kChains || n < 4)
        return;
    AnalysisChain& chain = chains_[chainIndex];
    // Held to the end, so neither a frame nor a read-out sees some levels set up and others not.
    NSynchronizerLocker chainLocker(chain.lock);
    ++chain.revision;
    const double overlap =
        std::isfinite(settings.overlapFraction) ? std::clamp(settings.overlapFraction, 0.0, 1.0) : 0.0;
    chain.averagingTime = std::isfinite(settings.averagingTime) ? std::max(settings.averagingTime, 0.0) : 0.0;
    // Rounded down to a multiple of 4, which `PassDown` relies on for an even number of new
    // samples. With n = 4096 an overlap of 0.75 keeps 3072; an overlap of 1 is limited to 4092, so
    // every frame still consumes four new samples.
    chain.keep = std::clamp(static_cast<int32_t>(n * overlap) / 4 * 4, 0, std::max(n - 4, 0));
    chain.superResolution = settings.superResolution;
    PrepareStates(decimationFilter_, chain.decimationStates);
    chain.decimationPhase = 0;

    const int32_t levels = chain.superResolution ? kLevels : 1;
    for (int32_t level = 0; level < levels; ++level) {
        // Has to come before `ConfigureChainLevel`, which configures just the processors that
        // exist by then.
        SetProcessors(chain, level, settings.wantedKinds);
        // One frame every n − keep samples of the level's rate.
        const double rate = effectiveRate_ / (1 << level) / (n - chain.keep);
        // At 48 kHz with n = 4096 and keep = 3072, level 0 makes 46.875 frames a second and level
        // 1 half as many. Averaging over 0.5 s then takes 23 frames at level 0 and 11 at level 1,
        // so each level covers about the same time.
        const double frames = std::floor(rate * chain.averagingTime);
        // 4096 points give 2048 bins and a limit of 4096 frames; 262144 points give 131072 bins
        // and a limit of 64.
        const int64_t ringLimit = std::max<int64_t>(kMaxRingFloats / std::max(n / 2, 1), 1);
        const int32_t averaging =
            static_cast<int32_t>(std::clamp<double>(frames, 1.0, static_cast<double>(ringLimit)));
        ConfigureChainLevel(chain, level, averaging, n, rate);
    }
    for (int32_t level = levels; level < kLevels; ++level)
        ReleaseChainLevel(chain, level);
    // `GetSpectrum` deharmonizes in its copy: room for the bins of every level in use.
    readCopies_[chainIndex]->Reserve(n / 2, levels);
}

void NSpectralAnalyzerT<float, 1024>::SetProcessors(AnalysisChain& chain, int32_t level,
                                                    uint32_t wantedKinds) {
    auto& slots = chain.levels[level].processors;
    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
        // A processor that is still wanted stays the same object. A new one is not usable until
        // `ConfigureChainLevel` has given it a size.
        if (!Wants(wantedKinds, kind))
            slots[kind].reset();
        else if (slots[kind] == nullptr)
            slots[kind] = CreateBlockProcessor(static_cast<NSpectralProcessorKind>(kind));
    }
}

void NSpectralAnalyzerT<float, 1024>::ConfigureChainLevel(AnalysisChain& chain, int32_t level, int32_t frames,
                                                          int32_t fftSize, double frameRate) {
    NSynchronizerLocker chainLocker(chain.lock);
    AnalysisChain::Level& target = chain.levels[level];
    target.samples.assign(static_cast<size_t>(fftSize), 0.0f);
    target.fill = 0;
    target.frameRate = frameRate;
    target.averagingFrames = frames;
    // Made here with cleared memory, so that the audio thread never makes one.
    PrepareStates(halfBandFilter_, target.halfBandStates);
    for (auto& processor : target.processors)
        if (processor != nullptr)
            processor->Configure(frames, fftSize, frameRate);
    // Set last: if an allocation above throws during a change of size, the old value no longer
    // matches the sample buffer and `AppendToLevel` leaves the level alone.
    target.fftSize = fftSize;
}

void NSpectralAnalyzerT<float, 1024>::ReleaseChainLevel(AnalysisChain& chain, int32_t level) noexcept {
    ScopedLock chainLocker(&chain.lock);
    AnalysisChain::Level& target = chain.levels[level];
    // A size of 0 makes `AppendToLevel` ignore the level.
    target.fftSize = 0;
    target.fill = 0;
    target.frameRate = 0.0;
    target.averagingFrames = 0;
    // Swapping with an empty vector gives the memory back, which `clear` would not do.
    std::vector<float>().swap(target.samples);
    NFreeIIRFilterStates(target.halfBandStates);
    for (auto& processor : target.processors)
        processor.reset();
}

// Read-out.

template <class Maps, class Fill>
void NSpectralAnalyzerT<float, 1024>::LevelsToDisplay(bool superResolution, int32_t readBins, float* values,
                                                      float* work, const Maps& maps, const Fill& fill,
                                                      float* out) noexcept {
    // A processor reads out only through a map made for its size: after a size change without a rebuild
    // of the chain, its spectrum no longer fits the display.
    auto fits = [&](const LogFrequencyMap& map) {
        const int32_t bins = map.FftSize() / 2;
        return bins > 0 && readBins >= bins;
    };
    if (!superResolution) {
        const LogFrequencyMap& map = maps(0);
        if (fits(map) && fill(0, map.FftSize() / 2))
            map.MapToDisplay(values, out, true);
        else
            std::fill(out, out + kPoints, 0.0f);
        return;
    }
    // Five levels, each where its bins are finest, blended in the logarithm; a level without the processor
    // counts as silence.
    std::fill(out, out + kPoints, 0.0f);
    for (int32_t level = 0; level < kLevels; ++level) {
        const LogFrequencyMap& map = maps(level);
        const int32_t lo = LevelLow(level);
        const int32_t hi = LevelHigh(level);
        // Points that nothing is written to stay 0; the threshold after the logarithm lifts them
        // to the floor, so that minus infinity never enters the sum.
        std::fill(work, work + kPoints, 0.0f);
        if (fits(map)) {
            // The answer is not needed here: for a missing processor `fill` writes zeros, which
            // the map passes on as silence.
            fill(level, map.FftSize() / 2);
            map.MapToDisplay(values, work + lo, true);
        }
        vkLn(work, work, kPoints);
        vkThresholdBelowInPlace(work, kPoints, kFloorLog);
        CrossfadeLevel(level, work);
        // The crossfade has weighted the logarithms, so their sum is a geometric blend: magnitudes
        // 1 and 0.01 at half weight each give 0.1 after the exponential.
        NFloatArrayAddInPlace(out + lo, work + lo, hi - lo + 1);
    }
    vkExp(out, out, kPoints);
}

void NSpectralAnalyzerT<float, 1024>::LogsToDisplay(const SpectrumCopy& copy, float* work,
                                                    float* out) noexcept {
    if (!copy.superResolution) {
        // Points from `valued` on lie above the highest usable frequency. A level that was not
        // taken has none with a value, so the whole output becomes 0.
        const int32_t valued = copy.taken[0] ? std::clamp(copy.valued[0], 0, kPoints) : 0;
        vkExp(copy.logs[0].data(), out, valued);
        std::fill(out + valued, out + kPoints, 0.0f);
        return;
    }
    // As `LevelsToDisplay` blends the levels, here straight from their logarithms.
    std::fill(out, out + kPoints, 0.0f);
    for (int32_t level = 0; level < kLevels; ++level) {
        const int32_t lo = LevelLow(level);
        const int32_t hi = LevelHigh(level);
        const int32_t valued = copy.taken[level] ? std::clamp(copy.valued[level], 0, hi - lo + 1) : 0;
        std::copy(copy.logs[level].begin(), copy.logs[level].begin() + valued, work + lo);
        // What the level could not supply counts as the floor, so the crossfade finds a finite
        // logarithm at every point of the level's range.
        std::fill(work + lo + valued, work + hi + 1, kFloorLog);
        vkThresholdBelowInPlace(work + lo, hi - lo + 1, kFloorLog);
        CrossfadeLevel(level, work);
        NFloatArrayAddInPlace(out + lo, work + lo, hi - lo + 1);
    }
    vkExp(out, out, kPoints);
}

void NSpectralAnalyzerT<float, 1024>::SpectrumCopy::Reserve(int32_t bins, int32_t levels) {
    bins = std::max(bins, room);
    levels = std::clamp(std::max(levels, roomLevels), 0, kLevels);
    if (bins == room && levels == roomLevels)
        return;
    const auto size = static_cast<size_t>(bins);
    for (int32_t level = 0; level < levels; ++level)
        outputs[level].resize(size);
    linear.resize(size);
    scratch.resize(size);
    // Recorded only after every resize has succeeded, so a failed allocation never leaves the copy
    // claiming more room than it has. The room never shrinks.
    room = bins;
    roomLevels = levels;
}

NSpectralAnalyzer::ReadSize NSpectralAnalyzerT<float, 1024>::GetReadSize(int32_t chainIndex) const {
    if (chainIndex < 0 || chainIndex >= kChains)
        return {};
    NSynchronizerLocker locker(lock_);
    // A snapshot for reserving room before a copy. A set-up may change the size in between, which
    // is why `BeginWholeCopy` checks the room again and can answer false.
    return {fft_.Size() / 2, chains_[chainIndex].superResolution ? kLevels : 1};
}

const NSpectralBlockProcessor*
NSpectralAnalyzerT<float, 1024>::ReadableProcessor(const AnalysisChain& chain, int32_t level,
                                                   NSpectralProcessorKind kind) const noexcept {
    const int32_t bins = (chain.superResolution ? levelMaps_[level] : mainMap_).FftSize() / 2;
    const BlockProcessor* processor = chain.Processor(level, kind);
    // A processor left over from another size counts as absent, because its bins would be read at
    // the wrong frequencies. Map and processor are read together, so the caller must hold both
    // locks.
    return bins > 0 && processor != nullptr && processor->Bins() == bins ? processor : nullptr;
}

bool NSpectralAnalyzerT<float, 1024>::BeginWholeCopy(const AnalysisChain& chain, NSpectralProcessorKind kind,
                                                     SpectrumCopy& copy) const noexcept {
    const bool super = chain.superResolution;
    const int32_t levels = super ? kLevels : 1;
    // All levels are checked before anything is written, so a refusal leaves the copy as it was.
    // The caller can then reserve more room and try again.
    for (int32_t level = 0; level < levels; ++level)
        if (const BlockProcessor* processor = ReadableProcessor(chain, level, kind))
            if (processor->Bins() > copy.room || level >= copy.roomLevels)
                return false;
    copy.superResolution = super;
    copy.whole = true;
    copy.complete = false;
    copy.source = &chain;
    copy.kind = kind;
    // Lets a copy made in several steps notice that the chain has changed since it was begun.
    copy.revision = chain.revision;
    copy.taken.fill(false);
    for (int32_t level = 0; level < levels; ++level) {
        if (ReadableProcessor(chain, level, kind) == nullptr)
            continue;
        // The map is copied along with the bins, so the display values can be made later without a
        // lock, even if the analyser has rebuilt its own maps by then.
        copy.maps[level] = super ? levelMaps_[level] : mainMap_;
        copy.taken[level] = true;
    }
    return true;
}

bool NSpectralAnalyzerT<float, 1024>::CopyBins(const AnalysisChain& chain, SpectrumCopy& copy,
                                               CopyCursor& cursor, int64_t budget) const noexcept {
    const int32_t levels = copy.superResolution ? kLevels : 1;
    for (; cursor.level < levels; ++cursor.level, cursor.bin = 0) {
        if (!copy.taken[cursor.level])
            continue;
        // At the copy's revision this is the processor that `BeginWholeCopy` found room for.
        const BlockProcessor* processor = ReadableProcessor(chain, cursor.level, copy.kind);
        const int32_t bins = processor != nullptr ? std::min(processor->Bins(), copy.room) : 0;
        // With 2048 bins at each level and a budget of 3000, the first call copies all of level 0
        // and 952 bins of level 1, then answers false. The next call goes on at bin 952 of level
        // 1.
        const auto count = static_cast<int32_t>(std::min<int64_t>(bins - cursor.bin, budget));
        if (count > 0) {
            processor->OutputBins(cursor.bin, count, copy.outputs[cursor.level].data() + cursor.bin);
            cursor.bin += count;
            budget -= count;
        }
        if (cursor.bin < bins)
            return false;
    }
    copy.complete = true;
    return true;
}

bool NSpectralAnalyzerT<float, 1024>::CopyLocked(const AnalysisChain& chain, NSpectralProcessorKind kind,
                                                 double deharmonize, SpectrumCopy& copy) const noexcept {
    // Removing harmonics compares each bin with its multiples, so it needs the whole spectrum.
    // Otherwise only the bins behind the display points are read, which keeps the locks for a
    // shorter time.
    if (deharmonize > kLeastDeharmonize) {
        if (!BeginWholeCopy(chain, kind, copy))
            return false;
        CopyCursor cursor;
        CopyBins(chain, copy, cursor, std::numeric_limits<int64_t>::max());
        return true;
    }
    const bool super = chain.superResolution;
    const int32_t levels = super ? kLevels : 1;
    copy.superResolution = super;
    copy.whole = false;
    copy.complete = false;
    copy.taken.fill(false);
    for (int32_t level = 0; level < levels; ++level) {
        if (const BlockProcessor* processor = ReadableProcessor(chain, level, kind)) {
            const LogFrequencyMap& map = super ? levelMaps_[level] : mainMap_;
            // The processor itself serves as the source, so no full set of bins is written out
            // first.
            copy.valued[level] = map.MapLogToDisplay(*processor, copy.logs[level].data());
            copy.taken[level] = true;
        }
    }
    return true;
}

void NSpectralAnalyzerT<float, 1024>::GetSpectrum(int32_t chainIndex, float* out, NSpectralProcessorKind kind,
                                                  double deharmonize) {
    if (chainIndex < 0 || chainIndex >= kChains || static_cast<int32_t>(kind) < 0 ||
        static_cast<int32_t>(kind) >= kSpectralProcessorKinds) {
        std::fill(out, out + kPoints, 0.0f);
        return;
    }
    // The maps change only under the analyser's lock, the processors under both.
    NSynchronizerLocker locker(lock_);
    const AnalysisChain& chain = chains_[chainIndex];
    NSynchronizerLocker chainLocker(chain.lock);
    // This copy is shared by all callers for the chain, so the conversion to display values also
    // runs under the locks. A caller with a copy of its own can use `CopySpectrum` and convert
    // after the locks are released.
    SpectrumCopy& copy = *readCopies_[chainIndex];
    if (CopyLocked(chain, kind, deharmonize, copy))
        MakeDisplayValues(copy, deharmonize, out);
    else
        std::fill(out, out + kPoints, 0.0f);
}

bool NSpectralAnalyzerT<float, 1024>::CopySpectrum(int32_t chainIndex, NSpectralProcessorKind kind,
                                                   double deharmonize, SpectrumCopy& copy) {
    if (chainIndex < 0 || chainIndex >= kChains || static_cast<int32_t>(kind) < 0 ||
        static_cast<int32_t>(kind) >= kSpectralProcessorKinds) {
        // An invalid request gives an empty copy, which `MakeDisplayValues` turns into zeros. The
        // answer is true because more room would not change it.
        copy.superResolution = false;
        copy.whole = false;
        copy.complete = false;
        copy.taken.fill(false);
        return true;
    }
    NSynchronizerLocker locker(lock_);
    const AnalysisChain& chain = chains_[chainIndex];
    NSynchronizerLocker chainLocker(chain.lock);
    return CopyLocked(chain, kind, deharmonize, copy);
}

bool NSpectralAnalyzerT<float, 1024>::CopySpectrumInSteps(int32_t chainIndex, NSpectralProcessorKind kind,
                                                          double deharmonize, SpectrumCopy& copy) {
    if (!(deharmonize > kLeastDeharmonize) || chainIndex < 0 || chainIndex >= kChains ||
        static_cast<int32_t>(kind) < 0 || static_cast<int32_t>(kind) >= kSpectralProcessorKinds)
        return CopySpectrum(chainIndex, kind, deharmonize, copy);
    const AnalysisChain& chain = chains_[chainIndex];
    for (int32_t attempt = 1;; ++attempt) {
        // A frame that arrives between two steps spoils the attempt. The last attempt therefore
        // has no limit and copies everything while the locks are held once, so the method ends
        // however fast frames arrive.
        const int64_t budget = attempt < kCopyAttempts ? kCopyStepBins : std::numeric_limits<int64_t>::max();
        CopyCursor cursor;
        for (bool begun = false;;) {
            // Both locks are released at the end of each round, so the audio thread waits for one
            // step at most and not for the whole copy.
            NSynchronizerLocker locker(lock_);
            NSynchronizerLocker chainLocker(chain.lock);
            if (!begun) {
                if (copy.IsCurrent(chain, kind))
                    return true;
                if (!BeginWholeCopy(chain, kind, copy))
                    return false;
                begun = true;
            } else if (chain.revision != copy.revision) {
                // The bins copied so far belong to an older state and must not be mixed with newer
                // ones, so the next attempt starts from the first bin.
                break;
            }
            if (CopyBins(chain, copy, cursor, budget))
                return true;
        }
    }
}

// Works on the copy alone and so needs no lock, but it overwrites the copy's work buffers: two
// threads must not convert the same copy at once.
void NSpectralAnalyzerT<float, 1024>::MakeDisplayValues(SpectrumCopy& copy, double deharmonize,
                                                        float* out) noexcept {
    if (!copy.whole) {
        LogsToDisplay(copy, copy.work.data(), out);
        return;
    }
    float* values = copy.linear.data();
    auto fill = [&](int32_t level, int32_t bins) {
        if (!copy.taken[level]) {
            std::fill(values, values + bins, 0.0f);
            return false;
        }
        vkExp(copy.outputs[level].data(), values, bins);
        // Works on linear magnitudes, hence after the exponential. `linear` is refilled for each
        // level, so the logarithms in the copy stay intact.
        Deharmonize(values, bins, deharmonize, copy.scratch.data());
        return true;
    };
    auto maps = [&](int32_t level) -> const LogFrequencyMap& { return copy.maps[level]; };
    LevelsToDisplay(copy.superResolution, copy.room, values, copy.work.data(), maps, fill, out);
}

void NSpectralAnalyzerT<float, 1024>::ApplyPrefilter(float*) {}

void NSpectralAnalyzerT<float, 1024>::ResetChain(int32_t chainIndex) {
    if (chainIndex < 0 || chainIndex >= kChains)
        return;
    // Only the chain's own lock is needed, because no map or size is touched. Samples already
    // gathered for the next frame stay; just what the processors have accumulated is cleared.
    AnalysisChain& chain = chains_[chainIndex];
    NSynchronizerLocker chainLocker(chain.lock);
    ++chain.revision;
    for (auto& level : chain.levels)
        for (auto& processor : level.processors)
            if (processor != nullptr)
                processor->Reset();
}

void NSpectralAnalyzerT<float, 1024>::Deharmonize(float* values, int32_t count, double amount,
                                                  float* scratch) noexcept {
    if (!(amount > kLeastDeharmonize) || count <= 0)
        return;
    amount = std::min(amount, 1.0);
    float largest = 0.0f;
    vkMax(values, count, &largest);
    // A spectrum this quiet, or one whose maximum is a NaN, is left unchanged.
    if (!(largest > 1e-5f))
        return;
    // The factors are taken from the original values; `values` has already been scaled when the
    // passes for the third and fourth harmonic run.
    vkCopy(values, scratch, count);
    // The power makes small amounts tell: 0.1 leaves a share of about 0.19, 0.5 about 0.000015. It
    // applies once per pass, so a bin without harmonics is lowered by its cube.
    const float keep = static_cast<float>(std::pow(1.0 - amount, 16.0));
    const float follow = 1.0f - keep;
    // Bin j stands for j times the bin spacing, so its h-th harmonic lies in bin j·h.
    for (int32_t h = 2; h <= 4; ++h) {
        values[0] *= keep;
        int32_t j = 1;
        // A bin holds up only if its multiples carry energy too: bin 100 is weighted by bins 200,
        // 300 and 400, so a fundamental outlasts its own upper harmonics.
        for (; j * h < count; ++j)
            values[j] *= keep + follow * scratch[j * h];
        // The harmonic of these bins lies past the end of the spectrum and counts as 0. With 1000
        // bins and h = 4 that starts at bin 250.
        for (; j < count; ++j)
            values[j] *= keep;
    }
    float after = 0.0f;
    vkMax(values, count, &after);
    // Brings the loudest bin back to its former level, since the products above lower everything.
    // The test avoids dividing by a vanishing maximum.
    if (after > 1e-20f)
        vkMulConstantInPlace(largest / after, values, count);
}

void NSpectralAnalyzerT<float, 1024>::CrossfadeLevel(int32_t level, float* work) noexcept {
    const auto& b = kLevelBounds;
    // Fades this level in over the step it shares with the next deeper one, which fades out over
    // the same points. With m = 4 the weights rise as 0, 0.25, 0.5, 0.75 here and fall as 1, 0.75,
    // 0.5, 0.25 there, so they add up to 1. The deepest level has no neighbour below and keeps
    // full weight at its low end.
    if (level < kLevels - 1) {
        const int32_t first = b[level + 2];
        const int32_t m = b[level + 1] - first + 1;
        NFloatArrayRampGain(work + first, work + first, m, 0.0f, 1.0f / m);
    }
    // The fade-out towards the level above. Level 0 has none and keeps its full weight up to the
    // highest point. The bound where both ramps meet gets both gains, but this one starts at 1 and
    // leaves the first as it is.
    if (level > 0) {
        const int32_t first = b[level + 1];
        const int32_t m = b[level] - first + 1;
        NFloatArrayRampGain(work + first, work + first, m, 1.0f, -1.0f / m);
    }
}
