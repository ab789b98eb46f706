#pragma once

#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/widgets/NStatic.h"

#include <memory>

class NAreasEditor;
class NButton;
class NGraphEditor;
class NSpectralAnalyzerView;
struct NOnClickParams;
struct NOnNotifyParams;

/// The equalizer's curve, as the curve editor shows it: the envelope graph over the effect's curve model,
/// which before it paints brings the editor's dB axis to ±Range (the effect's gain axis, which any thread
/// may change). The curve is drawn as a smooth antialiased line about 2 pixels wide (growing with the
/// style's size) in the style's accent with a light fill down to 0 dB, so that the analyser shows through;
/// its points show in editing mode, and in drawing mode those near the pointer; the nearest is larger.
/// The hint of a dragged point, like the editor's hover text, is the curve's own (frequency and dB).
class NEqualizerCurveGraph : public NEnvelopeGraph {
public:
    explicit NEqualizerCurveGraph(NPlotShaperAudioEffectPlugin& effect);

    void Paint(NGraphEditor& editor, NDrawer& drawer) override;
    /// At the width this paint draws the line.
    bool Crosses(NGraphEditor& editor, const NRect& box) override;

    /// Gives `editor` the primary range ±Range and rebuilds the dB labels (every 6 dB) when the effect's
    /// gain axis moved since the last call; true when it did. GUI thread.
    bool ApplyGainAxis(NGraphEditor& editor);
    NAxisRendererVolumedBValues& GetGainAxis() noexcept { return gainAxis_; }

private:
    NPlotShaperAudioEffectPlugin& effect_;
    NAxisRendererVolumedBValues gainAxis_{-1.0, 1.0, 6, true};
    /// The ±Range last applied; NaN until the first call.
    double appliedRange_;
};

/// The equalizer's editor: the curve editor, the analyser's graph editor ("Graph") filling the panel, in
/// which the user draws the frequency response over 20 Hz ... 20 kHz and a dB axis of ±Range, with a row
/// of buttons along its top inside it (Reset, Areas, then the analyser's toolbar, which the analyser's view
/// adds into `GetButtonRow`) above the plot and its labels. The curve editor has no zoom and no zoomers:
/// the whole band and ±Range are always in view.
///
/// Drawing order, back to front: the analyser's graphs (which its view adds), the frequency areas, the
/// curve. The areas and the curve carry the graph editor's `Foreground` flag.
///
/// What the user does: draws the curve with the left button (drawing mode) or edits its points after a
/// right click switched the mode off; reads frequency and gain under the pointer; Reset makes the curve
/// flat at 0 dB; Areas shows the area settings window modally (its presets are in its caption). Each drawn
/// edit tells the effect (which rebuilds its filter and tells the host) and the curve's parameters (which
/// send their values to the host as automation).
///
/// Ownership and lifetime: made by the builder inside the host's user container, which owns it with the
/// control tree; it owns the analyser's view, the graphs and the axis renderers. The effect holds the graph
/// editor (`GraphEditor()`) from publication until `DestroyEditor`, or until this panel goes first, which
/// forgets it under the plug-in lock before any of its controls is deleted. GUI thread only.
class NEqualizerEditor : public NPanel {
public:
    /// Builds the whole editor as a child of `parent`; publishing is the builder's last step.
    NEqualizerEditor(NControl* parent, NPlotShaperAudioEffectPlugin& effect);
    ~NEqualizerEditor() override;

    /// Under the plug-in lock: flat curve at 0 dB (the effect's `OnResetShape`), then a repaint.
    void OnResetShape();
    /// The area settings window, modally; the editor repaints after it closed, changed or not. The window
    /// is destroyed here, after its loop; nothing of the panel is touched after the loop unless the panel
    /// is still alive.
    void OnAreasButton();

    NPlotShaperAudioEffectPlugin& GetEffect() const noexcept { return effect_; }
    NGraphEditor& GetGraphEditor() const noexcept { return *graphEditor_; }
    NSpectralAnalyzerView& GetAnalyzerView() const noexcept { return *view_; }
    NEqualizerCurveGraph& GetCurveGraph() noexcept { return curve_; }
    NAreasGraph& GetAreasGraph() noexcept { return areasGraph_; }
    NAxisRendererFrequencyLog& GetFrequencyAxis() noexcept { return frequencyAxis_; }
    /// The row along the curve editor's top, inside it ("Graph/Buttons"): Reset and Areas, then room for
    /// the analyser's buttons, which go into its layout (a row from the left) after them.
    NControl& GetButtonRow() const noexcept { return *buttonRow_; }
    NButton& GetResetButton() const noexcept { return *resetButton_; }
    NButton& GetAreasButton() const noexcept { return *areasButton_; }
    /// The area settings window while `OnAreasButton` shows it; null otherwise.
    NAreasEditor* GetOpenAreasEditor() const noexcept { return areasEditor_; }

private:
    void OnReset(NOnClickParams& params);
    void OnAreas(NOnClickParams& params);
    void OnAreasChanged(NOnNotifyParams& params);
    void InvalidateCurveEditor();

    NPlotShaperAudioEffectPlugin& effect_;
    std::unique_ptr<NSpectralAnalyzerView> view_;
    NEqualizerCurveGraph curve_;
    NAreasGraph areasGraph_;
    NAxisRendererFrequencyLog frequencyAxis_;
    NControl* buttonRow_ = nullptr;
    NButton* resetButton_ = nullptr;
    NButton* areasButton_ = nullptr;
    NGraphEditor* graphEditor_ = nullptr;
    /// Owned by `OnAreasButton`'s frame, so that the window outlives its loop whatever happens to the panel.
    NAreasEditor* areasEditor_ = nullptr;
};

/// The builder that the hosts' entry installs (`NSetEqualizerEditorBuilder`): an `NEqualizerEditor` filling
/// the user container, published once complete.
NEqualizerEditorBuilder& NGetEqualizerEditorBuilderOfEditor() noexcept;
