#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "equalizer/NEnvelopeModel.h"
#include "graphics/NColorOp.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/widgets/NButton.h"
#include "presets/NPresetContent.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetManagerT.h"

#include <cstdint>

class NDrawer;
class NGraphEditor;
class NSynchronizer;
class NXMLItem;

/// The preset manager of an envelope editor: library "nenvelope", the editor's envelope model as managed
/// object, shown by picture and stored without a name prompt.
using NEnvelopeGraphPresetManager = NPresetManagerT<NEnvelopeModel, NEnvelopePresetContent<NEnvelopeModel>>;

/// The library of envelope presets.
inline constexpr const char* kEnvelopePresetLibrary = "nenvelope";

/// Sets up `manager` for `graph`'s model with `display` (the owning control) as display.
void NAttachEnvelopePresetManager(NEnvelopeGraphPresetManager& manager, NEnvelopeGraph& graph,
                                  NPresetDisplay& display);

/// An envelope graph inside a graph editor with percent axes and the preset manager of envelope shapes,
/// shown by their previews and reached through the full preset bar of the control's caption: a control to
/// embed in other windows (the advanced signal-generator window's transformation curves).
///
/// The user edits the curve as in every envelope graph (`NEnvelopeGraph`); the editor zooms and pans.
/// The envelope is borrowed and edited in place; the owner lends the lock its other readers hold
/// (`lock`, null for none). Made without an envelope the control shows an empty one of its own, 0 to 100 %
/// on both axes, and is disabled.
///
/// Events: the graph's `OnChange` is forwarded to `changeEvent` (posted, sender the control). The graph
/// editor child is "Graph" (control type 1, at least 300 x 200) and the control's linked control.
///
/// GUI thread only.
class NEnvelopeEditorControl : public NControl, public NPresetDisplay {
public:
    NEnvelopeEditorControl(NControl* parent, NString id, NEnvelope* envelope, NSynchronizer* lock = nullptr);
    /// Preset manager, graph, renderers, in that order; the graph editor child goes with the tree.
    ~NEnvelopeEditorControl() override;

    NEnvelopeGraph& GetGraph() noexcept { return graph_; }
    NGraphEditor& GetGraphEditor() const noexcept { return *editor_; }
    NEnvelopeGraphPresetManager& GetPresetManager() noexcept { return presets_; }
    NAxisRendererPercents& GetXRenderer() noexcept { return xRenderer_; }
    NAxisRendererPercents& GetYRenderer() noexcept { return yRenderer_; }

    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

private:
    void OnGraphChange(NOnNotifyParams& params);

    NAxisRendererPercents xRenderer_;
    NAxisRendererPercents yRenderer_;
    NEnvelopeGraph graph_;
    NGraphEditor* editor_ = nullptr;
    NEnvelopeGraphPresetManager presets_;
};

/// A window with OK and Cancel that edits an envelope in place (the signal generator's custom shape):
/// every edit reaches the envelope at once and is announced through the window's `changeEvent`; Cancel
/// (`RevertEnvelope`) brings back the envelope as it was when the window was made, points and settings,
/// and announces that as an edit; OK keeps the edits. The caption holds the full preset bar of envelope
/// shapes, as the control's. How it is shown is the owner's business.
///
/// The envelope is borrowed and must outlive the window; `lock` is the lock its other readers hold (null
/// for none), under which every edit and the revert happen. The graph editor child is "graph".
///
/// GUI thread only.
class NEnvelopeEditor : public NWindow, public NPresetDisplay {
public:
    NEnvelopeEditor(NString id, const NString& caption, NEnvelope& envelope, NSynchronizer* lock = nullptr,
                    NControl* owner = nullptr);
    ~NEnvelopeEditor() override;

    /// Copies the working copy made at construction back into the envelope under the lock, then posts
    /// both change notices of the graph.
    void RevertEnvelope();

    NEnvelopeGraph& GetGraph() noexcept { return graph_; }
    NGraphEditor& GetGraphEditor() const noexcept { return *editor_; }
    NEnvelopeGraphPresetManager& GetPresetManager() noexcept { return presets_; }
    const NEnvelope& GetWorkingCopy() const noexcept { return workingCopy_; }
    NButton* GetOkButton() const noexcept { return buttonBar_.ok; }
    NButton* GetCancelButton() const noexcept { return buttonBar_.cancel; }
    NAxisRendererPercents& GetXRenderer() noexcept { return xRenderer_; }
    NAxisRendererPercents& GetYRenderer() noexcept { return yRenderer_; }

    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

private:
    void OnGraphChange(NOnNotifyParams& params);
    void OnCancel(NOnClickParams& params);

    NOkCancelButtonBar buttonBar_;
    NEnvelope workingCopy_;
    NAxisRendererPercents xRenderer_;
    NAxisRendererPercents yRenderer_;
    NEnvelopeGraph graph_;
    NGraphEditor* editor_ = nullptr;
    NEnvelopeGraphPresetManager presets_;
};

/// The percent range of an envelope axis: minimum × 100 and maximum × 100, each rounded half up, the
/// labels every 20 %.
void NBuildEnvelopePercentRenderer(NAxisRendererPercents& renderer, double minimum, double maximum);

/// Draws the envelope's curve into the whole drawer with a border of one pixel: one value per column,
/// in the drawer's style colour 1 with `op`. Nothing when the drawer is 2 pixels wide or high or less,
/// or the envelope's ranges are empty or not finite. The caller keeps the envelope unchanged meanwhile.
void NDrawEnvelopePreview(const NEnvelope& envelope, NDrawer& drawer, NColorOp op);

/// The preview picture of an envelope preset for the preset window: false, with `content` untouched,
/// when the preset's "minx", "maxx", "miny" or "maxy" differ from the owner's envelope (by 1e-50 or more
/// after printing with 6 decimals) or the owner has no envelope; else a 48 x 48 (style-scaled) bitmap in
/// `presetWindow`'s style colour 7 with a faint outline and the preset's curve, put into `content`. The
/// owner's lock is held throughout.
bool NMakeEnvelopePresetPreview(NEnvelopePresetBase& owner, const NXMLItem& item, NContentRef& content,
                                NControl* presetWindow);
