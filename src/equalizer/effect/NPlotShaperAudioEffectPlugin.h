#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/fft/NAudioFFTProcessor.h"
#include "equalizer/NFrequencyAreas.h"
#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "equalizer/effect/NEqualizerFilter.h"
#include "equalizer/effect/NShapeGraph.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class NPlotShaperAudioEffectPlugin;

/// Builds the equalizer's editor: the curve editor with its areas, axes, buttons and the analyser's view,
/// into the containers that the effect's host passes with command 5. The editor layer provides it and the
/// hosts' entry installs it for the process (`NSetEqualizerEditorBuilder`); without one the equalizer
/// builds no editor. GUI thread.
class NEqualizerEditorBuilder {
public:
    /// Builds the editor into `parents.userContainer` (an `NControl`) and, once it is complete, publishes
    /// its graph editor (`NPlotShaperAudioEffectPlugin::PublishGraphEditor`). Throws on failure, leaving
    /// nothing built and nothing published.
    virtual void BuildEditor(NPlotShaperAudioEffectPlugin& effect, const NPluginEditorParents& parents) = 0;

protected:
    ~NEqualizerEditorBuilder() = default;
};

/// Installs the process's equalizer editor builder (null removes it); not owned.
void NSetEqualizerEditorBuilder(NEqualizerEditorBuilder* builder) noexcept;
/// The installed builder; null when there is none.
NEqualizerEditorBuilder* NGetEqualizerEditorBuilder() noexcept;

/// The equalizer: a free-form filter whose response the user draws as a curve over 20 Hz ... 20 kHz,
/// applied to each channel by an overlap-add FFT processor, with a spectrum analyser fed before or after
/// the filter, and an output gain.
///
/// Parameters: Range (0 ... 64 dB, the dB of the curve's ±1), Gain (−24 ... +24 dB, the output gain,
/// target of the gain correction), Phase (0 ... 200 %: 0 linear-phase, 100 % close to minimum phase)
/// and Quality (FFT size and overlap). The drawn curve is the special parameter "Shape".
///
/// Latency. The output lags the input by exactly the FFT size of the processors in use: 1024 until the
/// first set-up, then the Quality's 2048, 4096 or 8192. Set-up prepares one processor of each size for
/// every channel, so that a Quality change switches between prepared processors (which start empty)
/// without allocating, on whatever thread the filter is rebuilt; the plug-in framework watches the
/// latency and resizes its delays and tells the host off the audio thread. Overlap changes keep the
/// processors' audio.
///
/// Threads. `Process`, `ProcessSilence` and the filter rebuild on parameter and curve changes may run on
/// the audio thread; none of them allocates in steady state. Set-up, state and editor operations run off
/// it. Everything shares the plug-in lock (the effect's lock reference).
class NPlotShaperAudioEffectPlugin : public NAudioEffectPlugin {
public:
    /// Indices of the number parameters.
    enum ParameterIndex : int32_t { kRange = 0, kGain = 1, kPhase = 2, kQuality = 3, kParameterCount = 4 };
    static constexpr int32_t kMaxChannels = 8;
    /// The curve's x range: log10 of 20 Hz and of 20 kHz.
    static constexpr double kMinX = 1.3010299956639813;
    static constexpr double kMaxX = 4.301029995663981;
    /// The frame sizes of the Qualities, smallest first.
    static constexpr int32_t kFrameSizeCount = 3;
    static constexpr std::array<int32_t, kFrameSizeCount> kFrameSizes = {2048, 4096, 8192};
    /// The order key of the curve's parameters (the numbers keep 0).
    static constexpr int32_t kShapeOrderKey = 61;
    /// The most points that editing gives the curve. A stored curve may have more; the filter then makes
    /// room for them as it loads.
    static constexpr int32_t kMaxCurvePoints = 256;

    /// One channel's FFT processor, which filters each frame's spectrum by the owner's response.
    class FFTProcessorClass : public NAudioFFTProcessor {
    public:
        /// The response to apply; null (the initial state) leaves the spectrum as it is.
        void SetOwner(const NEqualizerFilter* filter) noexcept { filter_ = filter; }

    protected:
        void ProcessSpectrum(int size, float* spectrum) override;

    private:
        const NEqualizerFilter* filter_ = nullptr;
    };

    NPlotShaperAudioEffectPlugin();
    ~NPlotShaperAudioEffectPlugin() override;

    // Effect operations.

    /// Keeps the rate and the channel count (at most 8), takes the Quality's FFT size, clears the
    /// processors in use and sets the analyser up.
    /// The filter itself is rebuilt by `UpdateFromParameters`. 0.
    int32_t InitProcessing(int32_t channels, double sampleRate) override;
    void InitProcessingGUI() override {}
    /// Feeds the analyser, filters each channel under the plug-in lock, applies the output gain (a ramp
    /// over the block when Gain moved).
    void Process(const NEffectTransport* transport, const float* const* inputs, float* const* outputs,
                 int32_t frames) override;
    /// Repaints the analyser's display while it shows something; never throws.
    void ProcessUpdate() override;
    int32_t GetEffectStatus() override { return 1; }
    /// The FFT size of the processors in use; any thread.
    int32_t GetLatency() override;
    /// The largest FFT size, which the framework sizes its delays for.
    int32_t GetLargestLatency() override { return kFrameSizes.back(); }
    int32_t GetTailSize() override { return 0; }
    /// Advances the analyser by `frames` zero samples under the plug-in lock.
    void ProcessSilence(int32_t frames) override;

    // Plug-in operations.

    /// The base's, then the gain axis.
    void OnParameterChanged(int32_t index) override;
    /// `RebuildFilter`.
    void UpdateFromParameters() override;
    /// Command 5: the installed builder's editor in the user container, then host request 6, so that the
    /// curve's parameters connect to the editor's edits. Nothing without a builder or a user container.
    /// Never throws: a build that fails leaves no editor, is reported to the error-report hook under this
    /// method's name, and answers false, so that the host fails the editor's creation.
    bool CreateEditor(NPluginEditorParents* parents) override;
    /// Forgets the graph editor and the analyser's display, under the lock; then the curve's parameters
    /// disconnect from the curve's edits.
    void DestroyEditor(NPluginEditorParents* parents) override;
    /// The sub-items "Areas", "graph" and "Analyzer" (found without regard to case, made when missing). A
    /// load that fails changes none of the three; a loaded curve keeps its stored ranges, and one of fewer
    /// than two points becomes the default flat curve.
    void StoreCustomState(NStoreContext& context) override;
    /// A load's "Areas", "graph" and "Analyzer" are read into copies with no lock held, and exchanged with
    /// the live ones under the plug-in lock (the load then holds the ones from before); the analyser is set
    /// up again only when the loaded settings differ from those it was set up for, before processing
    /// starts too (at its own rate), so that an open editor shows them. That set-up is made aside with the
    /// reading and only swapped in under the lock, so that the audio thread waits for no allocation; when
    /// the rate changed meanwhile, `CompleteLoad` makes it again after the lock. An instance that only
    /// reads settings (`NProcessingContext::settingsOnly`) sets the analyser up for none.
    void PrepareCustomState(const NXMLItem& item, NPluginLoad& load) override;
    void CommitCustomState(NPluginLoad& load) override;
    /// Sets the analyser up, aside, for settings that a commit swapped in without a set-up ready for them
    /// (the rate changed since it was prepared, or a failed load put the settings from before back).
    void CompleteLoad() override;
    void StoreReplacedCustomState(const NPluginLoad& load, NXMLItem& item) override;
    /// The gain axis.
    void OnLoaded() override;

    // The filter.

    /// Recomputes the response from the curve, Range, Phase and Quality; nothing before the first set-up.
    /// The plug-in lock is held to copy the curve and to hand the evaluator built from the copy to the
    /// filter, not while it is built; a second thread that rebuilds meanwhile rebuilds wholly under the
    /// lock, and the copy that it overtook is dropped. The processing thread (a gliding Range) always
    /// rebuilds under the lock, where nothing allocates for a curve no larger than before.
    void RebuildFilter();
    const NEqualizerFilter& GetFilter() const noexcept { return filter_; }
    /// The processor that filters `channel` now.
    const FFTProcessorClass& GetProcessor(int32_t channel) const noexcept {
        return processors_[static_cast<size_t>(channel)][static_cast<size_t>(activeSlot_.load())];
    }

    /// The Range in dB that the filter and the gain axis use: the value that changes go to while Range is
    /// interpolating, else its value.
    double GetEffectiveRange() const noexcept;

    // The curve.

    /// A flat line at 0 dB over 20 Hz ... 20 kHz in drawing mode, with the ranges and the hover text.
    void SetDefaultShape();
    /// The editor's Reset: a flat line at 0 dB, keeping ranges, drawing mode and hover text; then the
    /// curve's two notices are posted, as for a drawn edit: the host is told of the new state and of the
    /// curve parameters' values, and the filter is rebuilt. GUI thread.
    void OnResetShape();
    /// The hover text of the curve at (x log10 Hz, y −1 ... +1): frequency and gain in dB, the gain on the
    /// scale of the gain axis (`GetGainAxisMaximum`), so that it reads what the axis shows at that height
    /// also while Range is interpolating.
    NString ShapeTooltipText(double x, double y) const;
    NEnvelope& GetShapeEnvelope() noexcept { return *shape_; }
    NShapeGraph& GetShapeGraph() noexcept { return shapeGraph_; }

    // What the editor shows.

    /// The gain axis: −Range ... +Range dB, labels every 6 dB; any thread.
    double GetGainAxisMaximum() const noexcept { return gainAxisMaximum_.load(); }
    /// Re-ranges the gain axis to ±Range; any thread, the processing call included. When the range
    /// changed, the next `ProcessUpdate` (GUI thread) asks an open graph editor for a repaint: no thread
    /// but the GUI thread meets the editor's locks.
    void UpdateGainAxis();
    NSpectralAnalyzerAdvanced& GetAnalyzer() noexcept { return analyser_; }
    NFrequencyAreas& GetAreas() noexcept { return areas_; }
    /// The field in which the open editor keeps its graph editor (null while closed). Read and written
    /// under the plug-in lock.
    NObject*& GraphEditor() noexcept { return graphEditor_; }
    /// Under the plug-in lock: `editor` (an `NSpecialParameterEditor`) becomes the open graph editor, and
    /// the gain axis is applied to it. GUI thread, once the editor is complete.
    void PublishGraphEditor(NObject* editor);
    /// Under the plug-in lock: forgets `editor` when it is still the published one (an editor whose
    /// controls go before `DestroyEditor`), and then disconnects the curve's parameters as `DestroyEditor`
    /// does. Never throws.
    void ForgetGraphEditor(const NObject* editor) noexcept;

    NParameterDeclaration& GetDeclaration(ParameterIndex index) noexcept {
        return declarations_[static_cast<size_t>(index)];
    }
    int32_t GetChannelCount() const noexcept { return channels_; }
    double GetSampleRate() const noexcept { return sampleRate_; }

protected:
    /// `LendLock`: the curve, the analyser and the editor's view of them are locked by the plug-in lock from
    /// the first moment, whether processing has started or not.
    void OnLockReferenceChanged() noexcept override;

private:
    void DeclareParameters();
    /// `curve` becomes a flat line at 0 dB over 20 Hz ... 20 kHz and ±1, in drawing mode.
    static void MakeDefaultShape(NEnvelope& curve);
    void ConfigureAnalyzerDefaults();
    /// The curve's change notice (a drawn edit), and a change through the curve's parameters: the host is
    /// told and the filter rebuilt.
    void OnShapeChanged(NOnNotifyParams& params);
    void OnShapeEdited();
    /// Gives every channel in use (at least the first) a processor of each frame size, all empty
    /// (allocates; set-up only).
    void PrepareProcessors();
    /// Lends the plug-in lock to the curve and the analyser. The GUI thread reads their lock without
    /// holding it, to take it, and so do host threads; the lock is lent at construction and again whenever
    /// the lock reference is set, which the adapter does before an editor or another thread can reach the
    /// effect, so only a changed one is written.
    void LendLock() noexcept;
    /// Switches to the processors of the Quality's frame size, when they are prepared, and gives them the
    /// Quality's overlap.
    void SelectProcessors() noexcept;
    static int32_t SlotOf(int32_t frameSize) noexcept;
    void LoadCustomState(NXMLItem& item);
    void StoreCustomStateItems(NXMLItem& item);
    void RepaintGraphEditor();

    int32_t channels_ = 0;
    double sampleRate_ = 0.0;
    std::array<NParameterDeclaration, kParameterCount> declarations_;
    /// The curve, held by pointer so that a state load swaps in the curve it read instead of copying it.
    std::unique_ptr<NEnvelope> shape_ = std::make_unique<NEnvelope>();
    NShapeGraph shapeGraph_;
    NSpecialParameterDeclaration shapeDeclaration_;
    NSpectralAnalyzerAdvanced analyser_;
    /// Under the plug-in lock: a committed load left the analyser's set-up to `CompleteLoad`.
    bool analyserSetUpPending_ = false;
    NObject* graphEditor_ = nullptr;
    NEqualizerFilter filter_;
    /// Held, by a try, by the rebuild that builds outside the plug-in lock: the copy of the curve and the
    /// evaluator built from it.
    NLock stagingLock_;
    NEnvelope stagedCurve_;
    NEqualizerFilter::PreparedCurve preparedCurve_;
    /// Counts the curves taken for rebuilds, under the plug-in lock: a staged rebuild whose count was
    /// passed meanwhile holds an older curve than the filter has.
    uint64_t curveTakes_ = 0;
    /// The thread that called `Process` last.
    std::atomic<uint64_t> processingThread_{0};
    /// [channel][slot]: a processor per channel for each frame size; `activeSlot_` is the one in use.
    std::array<std::array<FFTProcessorClass, kFrameSizeCount>, kMaxChannels> processors_;
    std::atomic<int32_t> activeSlot_{kFrameSizeCount - 1};
    /// The frame size of the processors in use, for readers on any thread.
    std::atomic<int32_t> latency_{NAudioFFTProcessor::kDefaultSize};
    std::atomic<double> gainAxisMaximum_{1.0};
    /// The gain axis changed (or a graph editor was published): `ProcessUpdate` repaints the editor.
    std::atomic<bool> gainAxisChanged_{false};
    NFrequencyAreas areas_;
};
