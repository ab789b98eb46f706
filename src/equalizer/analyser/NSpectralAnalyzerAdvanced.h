#pragma once

#include "dsp/windows/NGaussianKernel.h"
#include "equalizer/analyser/NSpectralAnalyzer.h"
#include "equalizer/analyser/NSpectralAnalyzerSettings.h"

#include <array>
#include <cstdint>

class NStoreContext;

/// Where the equalizer taps its signal for the analyser.
enum class NSpectralAnalyzerTap {
    /// Before the filter: analysed while "Pre" is on.
    Input,
    /// After the filter and the output gain: analysed while "Pre" is off.
    Output,
};

template <class Sample, int kPoints> class NSpectralAnalyzerAdvancedT;

/// The equalizer's spectrum analyser: the analysis engine with the user's settings, the prefilter curve,
/// the comparison spectrum and the sonogram switches, and their stored form.
///
/// The settings are plain data (`Settings()`), edited in place under the plug-in lock; a change takes
/// effect at the next `Configure`, which turns them into the engine's set-up. The graphs and the sonogram
/// that show the analyser live with the editor and reach it through `NSpectralAnalyzerDisplay`.
template <> class NSpectralAnalyzerAdvancedT<float, 1024> : public NSpectralAnalyzerT<float, 1024> {
public:
    using NAdvancedSettings = NSpectralAnalyzerSettings;

    /// Which graphs `Configure` left visible.
    struct GraphVisibility {
        /// [kind][chain]: a processor's graph of chain A, and of chain B in "Left and right" mode.
        std::array<std::array<bool, kChains>, kSpectralProcessorKinds> processors{};
        bool sonogram = false;
        bool comparison = false;
    };

    /// The initial settings, a smoothing kernel for them, and nothing set up (see `Configure`).
    NSpectralAnalyzerAdvancedT();
    ~NSpectralAnalyzerAdvancedT() override;

    NAdvancedSettings& Settings() noexcept { return settings_; }
    const NAdvancedSettings& Settings() const noexcept { return settings_; }

    /// The editor's control kind (0 trackers, 1 knobs, 2 value buttons), which the settings window follows;
    /// null counts as 0. The owner hands it over with the lock when it prepares processing.
    void SetControlKind(const int32_t* controlKind) noexcept { controlKind_ = controlKind; }
    int32_t GetControlKind() const noexcept { return controlKind_ != nullptr ? *controlKind_ : 0; }

    /// A set-up made aside for a copy of the settings (`PrepareSetUp`), until `ApplySetUp` swaps it in;
    /// from then on it holds the set-up it replaced, to be freed with it once the lock is released.
    struct PreparedSetUp {
        /// The settings it is made for: the caller's copy.
        NAdvancedSettings settings;
        /// Hz: the rate it was made for.
        double sampleRate = 0.0;
        bool rebuildChains = false;
        NSpectralAnalyzerT<float, 1024> staging;
        /// Bit k: chain k was set up.
        uint32_t chains = 0;
        bool prefilterInUse = false;
        std::array<float, kPoints> prefilterFactors{};
    };

    /// The rate to give `Configure` for the analyser's current one, which processing sets: read under the
    /// lock when the set-up is made, so that a new rate from the host meanwhile is never undone.
    static constexpr double kCurrentRate = 0.0;

    /// Applies the settings for `sampleRate` Hz (an invalid rate keeps the current one): FFT size, window,
    /// time resolution, maps, prefilter, peak detection and the running switches; with `rebuildChains`
    /// also the chains (averaging, overlap, super-resolution, processors, channel mode), which restarts
    /// their sample buffers. The new set-up is made from a copy of the settings without the analyser's
    /// lock and swapped in under it (`PrepareSetUp`, `ApplySetUp`), so the audio thread never waits for
    /// the allocation; the old set-up is freed after the lock is released. When another thread sets the
    /// analyser up meanwhile, the set-up is made again from the settings (and, for an invalid rate, the
    /// rate) as they are then, so that the last set-up always stands for them. Ends by telling the
    /// display. Allocates: not for the audio thread.
    void Configure(double sampleRate, bool rebuildChains);
    /// Makes the set-up of `setUp.settings` for `sampleRate` Hz (an invalid rate: the analyser's current
    /// one, read under its lock) into `setUp`, with no lock held: what `Configure` makes before its swap.
    /// Touches nothing of the analyser. Allocates.
    void PrepareSetUp(PreparedSetUp& setUp, double sampleRate, bool rebuildChains) const;
    /// Under the analyser's lock: swaps the set-up that `PrepareSetUp` made in (allocating nothing), takes
    /// the running switches and the graph visibility of its settings, counts a configuration and tells the
    /// display (`UpdateGraphAppearance`). The settings themselves stay as they are: a caller that prepared
    /// new ones swaps them in as well.
    void ApplySetUp(PreparedSetUp& setUp);
    /// How many times `Configure` has run, under the analyser's lock: a state load that finds it unchanged
    /// knows that the set-up still matches the settings it read.
    uint64_t GetConfigureCount() const noexcept { return configureCount_; }

    /// The owner's feeding: `Feed` when the analyser listens at `tap` and the editor is open or
    /// "EnableWhenHidden" is on. With "EnableWhenHidden" on the chains run without a display too. Reads the
    /// settings under the analyser's lock, so it is safe while another thread loads a state.
    void FeedTap(NSpectralAnalyzerTap tap, const float* const* channels, int32_t frames, int32_t channelCount,
                 bool editorOpen) noexcept;
    /// Whether the periodic update should repaint: a display exists and the analyser or the sonogram is on.
    /// Asks the display to repaint then.
    void UpdateDisplay();

    /// Saves the settings into the context's item, or loads them from it. The analyser's lock is held only
    /// to copy the settings and, for a load that went through, to swap them in with a smoothing kernel
    /// built aside; the XML is written and read without it. Does not re-apply the configuration (the
    /// caller runs `Configure`).
    void Store(NStoreContext& context);
    /// Saves or loads 1024 floats as the item's text: 4096 bytes of little-endian IEEE singles in
    /// upper-case hexadecimal. A text that is not exactly 8192 hexadecimal digits (either case) loads 1024
    /// zeros; loading raises no error.
    static void StoreSpectrum(float* values, NStoreContext& context);

    /// Multiplies the 1024 display values by the prefilter's factors, when the analyser or the sonogram ran
    /// at the last `Configure` and the prefilter was in use then.
    void ApplyPrefilter(float* values) override;
    bool IsPrefilterInUse() const noexcept { return prefilterInUse_; }
    const std::array<float, kPoints>& PrefilterFactors() const noexcept { return prefilterFactors_; }

    /// Stores "Smoothness" and rebuilds the smoothing kernel for it: built aside, swapped in under the
    /// analyser's lock.
    void SetSmoothness(double x);
    /// The smoothing kernel for the "Smoothness" of `settings`. Allocates.
    static NGaussianKernel KernelFor(const NAdvancedSettings& settings);
    /// Exchanges `kernel`, built aside by `KernelFor`, with the smoothing kernel, under the analyser's lock.
    void SwapSmoothingKernel(NGaussianKernel& kernel) noexcept;
    const NGaussianKernel& SmoothingKernel() const noexcept { return smoothingKernel_; }

    /// Bit k set: processor kind k was shown at the last rebuilding `Configure` (the graphs update only
    /// these); the average that runs for the sonogram alone is not counted.
    uint32_t GetActiveProcessors() const noexcept { return activeProcessors_; }
    const GraphVisibility& GetGraphVisibility() const noexcept { return visibility_; }
    bool IsAnalyzerRunning() const noexcept { return analyzerRunning_; }
    bool IsSonogramRunning() const noexcept { return sonogramRunning_; }

    /// Copies the appearance settings where the display reads them (`ApplyDisplayFloor`) and tells the
    /// display; `Configure` ends with it.
    void UpdateGraphAppearance();
    /// The display floor becomes "ResolutiondB", under the analyser's lock, without telling the display:
    /// the display's own appearance update, after a settings change that needs no configuration.
    void ApplyDisplayFloor() noexcept;

protected:
    bool IsListening() const noexcept override;

private:
    /// The 1024 factors of the prefilter of `settings`; whether it is in use (not flat at 0 dB).
    static bool BuildPrefilter(const NAdvancedSettings& settings, std::array<float, kPoints>& factors);
    static ChainSettings MakeChainSettings(const NAdvancedSettings& settings) noexcept;
    /// Bit k set: the analyser is on and processor k's graphs show. The sonogram's own need of the average
    /// is not among them.
    static uint32_t ShownProcessors(const NAdvancedSettings& settings) noexcept;

    NAdvancedSettings settings_;
    const int32_t* controlKind_ = nullptr;
    NGaussianKernel smoothingKernel_;
    bool prefilterInUse_ = false;
    std::array<float, kPoints> prefilterFactors_{};
    uint32_t activeProcessors_ = 0;
    GraphVisibility visibility_;
    uint64_t configureCount_ = 0;
};

using NSpectralAnalyzerAdvanced = NSpectralAnalyzerAdvancedT<float, 1024>;
