#pragma once

#include "editor/equalizer/NSpectralAnalyzerGraphs.h"
#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "gui/controls/NHiddenImageRelease.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraphEditor.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NControl;
class NSpectralAnalyzerSettingsWindow;
class NSpectralAnalyzerToolbar;
class NSpectralAnalyzerView;

/// The clipboard format of a spectrum for comparison.
inline constexpr const char16_t* kAnalyzerResultsFormat = u"NAnalyzerResults";

/// Reads the spectrum of an "NAnalyzerResults" clipboard block: an XML document (read up to its first zero
/// byte) whose root element holds 8192 hexadecimal digits, 1024 little-endian IEEE singles. A text that is
/// not exactly that gives 1024 zeros, as a stored comparison does, and NaN, infinities and negative values
/// read as 0. None when the block is larger than the largest state (64 MiB), empty or not XML: a paste of
/// it changes nothing.
std::optional<NSpectralAnalyzerGraphs::Values> NParseAnalyzerResults(const std::vector<uint8_t>& block);
/// The block that `NParseAnalyzerResults` reads: "<NAnalyzerSpectrum>" with the 1024 values, UTF-8 without
/// declaration, followed by a zero byte.
std::vector<uint8_t> NFormatAnalyzerResults(const NSpectralAnalyzerGraphs::Values& values);

/// The analyser's graph editor: an `NGraphEditor` that brings every analyser graph up to date before it
/// paints, and the display the analyser tells of new spectra and of a new configuration. The analyser may
/// call it from any thread (a state load configures it on the host's thread): both calls only mark and
/// ask for a repaint, and the GUI thread picks the new appearance up at that paint. While the editor is
/// hidden nothing paints, so the marks wait for the next showing; the sonogram's row images and pending
/// rows are given back meanwhile and made again, from the kept rows, at that first paint.
class NSpectralAnalyzerCustomGraphEditor : public NGraphEditor,
                                           public NSpectralAnalyzerDisplay,
                                           public NHiddenImageRelease {
public:
    NSpectralAnalyzerCustomGraphEditor(NControl* owner, NString id, NSpectralAnalyzerView& view);
    ~NSpectralAnalyzerCustomGraphEditor() override;

    /// Takes the new appearance first, unless the renderer was told that the paint covers its background:
    /// a paint from the static layers' cache leaves a request that came meanwhile to the next paint.
    void Paint(NDrawer& drawer) override;

    void OnAnalyzerConfigured() override;
    void InvalidateAnalyzer() override;
    /// The static layers' cache and the view's `ReleaseImages`.
    void ReleaseImagesWhileHidden() noexcept override;

    /// True once until the appearance has been taken over.
    bool TakeAppearanceRequest() noexcept { return appearanceRequested_.exchange(false); }
    /// True once after a configuration found the sonogram off, even when a later one switched it on
    /// again before the appearance was taken over: its history is dropped then.
    bool TakeSonogramStop() noexcept { return sonogramStopped_.exchange(false); }

protected:
    /// False while a new appearance waits, which may change what the static layers show.
    bool MayCoverBackground() override { return !appearanceRequested_.load(); }

private:
    friend class NSpectralAnalyzerView;
    /// Cleared by the view when it goes first.
    NSpectralAnalyzerView* view_;
    std::atomic<bool> appearanceRequested_{true};
    std::atomic<bool> sonogramStopped_{false};
};

/// The editor side of the equalizer's spectrum analyser: its graphs, sonogram and axis renderers, the
/// graph editor that shows them (the equalizer's curve editor adds its own graphs in front), and the
/// operations behind the analyser's buttons and its settings window.
///
/// Made on the GUI thread when the editor is built and destroyed before the analyser; the analyser (owned
/// by the effect) outlives it. The view and its graph editor may be destroyed in either order. The sonogram
/// listens to chain A from the view's construction and stops, under the chain's lock, in its destruction.
///
/// Threads and locks: every read of the analysis and its settings happens under the plug-in lock, held
/// only to copy (1024 values per graph, the settings the display path uses) or to write one setting; the
/// post-processing, the drawing and the clipboard run with no lock held. `Configure` takes the lock
/// itself. GUI thread only.
class NSpectralAnalyzerView {
public:
    using Graphs = NSpectralAnalyzerGraphs;
    using GraphBase = Graphs::GraphBase;
    using ProcessorGraph = Graphs::ProcessorGraph;
    using ComparisonGraph = Graphs::ComparisonGraph;
    using SonogramGraph = Graphs::SonogramGraph;
    static constexpr int32_t kChains = NSpectralAnalyzer::kChains;

    explicit NSpectralAnalyzerView(NSpectralAnalyzerAdvanced& analyzer);
    ~NSpectralAnalyzerView();
    NSpectralAnalyzerView(const NSpectralAnalyzerView&) = delete;
    NSpectralAnalyzerView& operator=(const NSpectralAnalyzerView&) = delete;

    /// Makes the graph editor (id "Graph", minimum client height 300) as a child of `parent`, with the
    /// analyser's graphs from the back: the sonogram, the processor graphs (chain A, then B, for each kind),
    /// the comparison; the frequency axis below and the analyser's levels on the right band. The editor
    /// becomes the analyser's display. Once only; the control tree owns the editor.
    NSpectralAnalyzerCustomGraphEditor& CreateGraphEditor(NControl* parent);
    /// The editor while it exists.
    NSpectralAnalyzerCustomGraphEditor* GetGraphEditor() const noexcept;

    /// Copies the analyser's appearance settings onto the graphs (fill and its share, opacity, peaks,
    /// strips and their order, colours, visibility), prepares or drops the sonogram's rows as it is
    /// switched, and gives the editor the level range "ResolutiondB" … 0 dB. The editor's paint runs it after
    /// each configuration. Strips are numbered from the bottom over the shown graphs that have one of a
    /// single row: the processors' (chain A, then B, for each kind), the sonogram's (whose picture, drawn
    /// instead, keeps its row free), the comparison's.
    void UpdateGraphAppearance();
    /// Brings every shown graph up to date: makes room for their copies, takes under the locks only what
    /// their display values are made from, then makes those values, post-processes them and computes the
    /// common maximum with no lock held. The editor's paint runs it first.
    void UpdateNormalization();

    /// Adds the analyser's buttons to the last layout of `container` (see `NSpectralAnalyzerToolbar`); once
    /// only. `fullSettings` makes "Settings" open the full form of the settings window; the side-chain and
    /// "Pre" switches are added when asked for. The control tree owns the buttons.
    NSpectralAnalyzerToolbar& CreateToolbar(NControl& container, bool fullSettings, bool sideChainButton,
                                            bool preButton);
    /// The toolbar once made.
    NSpectralAnalyzerToolbar* GetToolbar() const noexcept { return toolbar_.get(); }

    // The buttons' and the settings window's operations; each catches what it throws (an `NException`
    // quietly, anything else to the error-report hook).
    /// Re-applies the configuration, chains included ("Analyzer", "Sonogram").
    void OnEnable();
    /// Switches the analyser on, then as `OnEnable` ("Fill").
    void OnEnableMicroSonogram();
    void OnSonogramEnable();
    /// `ShowSettings` / `ShowSettingsFull` over the graph editor ("Settings").
    void OnShowSettings();
    void OnShowSettingsFull();
    /// `ResetAnalysis`.
    void OnReset();
    /// Forgets every processor's frames in both chains, under the plug-in lock.
    void ResetAnalysis();
    /// Copies the spectrum of `processor` (0 … 3), or without one of the first enabled processor, of chain
    /// A to the clipboard; nothing when that processor is not enabled. The clipboard is written after the
    /// lock is released.
    void OnCompareCopy(std::optional<int32_t> processor = std::nullopt);
    /// `PasteSpectrumFromClipboard`; a clipboard without a readable spectrum changes nothing.
    void OnComparePaste();
    /// Shows the settings window in its compact or full form modally over `owner` (the graph editor when
    /// none is given), in its dense layout where the screen is too low for the regular one, and deletes it
    /// when its loop ends. A host that closes the editor meanwhile ends the
    /// loop cancelled; a view destroyed meanwhile takes the window along, and nothing of it is touched
    /// after the loop. Nothing while the window is shown already.
    void ShowSettings(NControl* owner = nullptr);
    void ShowSettingsFull(NControl* owner = nullptr);
    /// The settings window while its loop runs.
    NSpectralAnalyzerSettingsWindow* GetSettingsWindow() const noexcept { return settingsWindow_.get(); }
    /// `Configure` with the host sample rate, with or without new chains.
    void ConfigureAnalyzer(bool rebuildChains);
    /// Puts 1024 values on the clipboard as "NAnalyzerResults".
    static void CopySpectrumToClipboard(const Graphs::Values& values);
    /// Takes the clipboard's spectrum as the comparison, switches the comparison on and re-applies the
    /// configuration without rebuilding the chains. Throws `NException` when there is nothing to read.
    void PasteSpectrumFromClipboard();

    /// The editor was hidden: the sonogram gives back its row images and pending rows and keeps the
    /// newest part of its history (`GraphSonogramBase::ReleaseWhileHidden`).
    void ReleaseImages() noexcept;

    // Parts, for the curve editor, the settings window, tests and the benchmark.
    NSpectralAnalyzerAdvanced& GetAnalyzer() const noexcept { return analyzer_; }
    ProcessorGraph& GetProcessorGraph(int32_t kind, int32_t chain) noexcept {
        return processors_[kind][chain];
    }
    ComparisonGraph& GetComparisonGraph() noexcept { return comparison_; }
    SonogramGraph& GetSonogramGraph() noexcept { return sonogram_; }
    NAxisRendererFrequencyLog& GetFrequencyAxis() noexcept { return frequencyAxis_; }
    NAxisRendererVolumedBValues& GetLevelAxis() noexcept { return levelAxis_; }
    const Graphs::Context& GetContext() const noexcept { return context_; }
    float GetCommonMaximum() const noexcept { return context_.commonMaximum; }

private:
    friend class NSpectralAnalyzerCustomGraphEditor;
    /// The settings the display path reads, as copied under the plug-in lock.
    struct DisplaySettings {
        double slope = 3.0;
        double gain = 0.0;
        double deharmonize = 0.0;
        double decay = 0.0;
        int32_t viewType = 0;
        bool maximizedSmoothing = false;
        bool normalize = true;
        double smoothness = 0.01;
        NSpectralAnalyzerAdvanced::GraphVisibility visibility;
        bool leftAndRight = false;
    };
    void SetUpGraph(GraphBase& graph);
    /// Gives each shown filled graph an equal share of one fill's weight (`kFillAlpha` divided by their
    /// number), so that fills lying over each other weigh no more than one and every line stays readable
    /// inside them; a graph shown filled alone keeps the whole weight.
    void ShareFill() noexcept;
    /// Copies the display settings, the prefilter, the floor and the comparison spectrum; the lock is held.
    void CopyDisplaySettings();
    void OnEditorGone() noexcept;
    void Detach() noexcept;

    NSpectralAnalyzerAdvanced& analyzer_;
    Graphs::Context context_;
    DisplaySettings settings_;
    NGaussianKernel kernel_;
    Graphs::Values comparisonSpectrum_{};
    std::array<std::array<ProcessorGraph, kChains>, kSpectralProcessorKinds> processors_;
    ComparisonGraph comparison_;
    SonogramGraph sonogram_;
    NAxisRendererFrequencyLog frequencyAxis_;
    NAxisRendererVolumedBValues levelAxis_;
    int32_t appliedFloor_ = 0;
    NControlWatch editor_;
    NSpectralAnalyzerCustomGraphEditor* editorPointer_ = nullptr;
    std::unique_ptr<NSpectralAnalyzerToolbar> toolbar_;
    std::unique_ptr<NSpectralAnalyzerSettingsWindow> settingsWindow_;
    /// Expires with the view: what a modal loop's caller tests before it goes on.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
    void ShowSettingsWindow(NControl* owner, bool full);
};
