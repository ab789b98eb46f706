#include "editor/equalizer/NEqualizerEditor.h"

#include "editor/equalizer/NSpectralAnalyzerToolbar.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NModalLoops.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"

#include <cmath>
#include <limits>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;

/// The id of the area settings window, which also names its remembered placement and its presets.
constexpr const char* kAreasWindowId = "NBandsmithAreasEditor";
/// dB between the gain labels.
constexpr int32_t kGainStep = 6;
/// The curve's line width at the style's size 1, in tenths of a pixel.
constexpr int32_t kLineWidthTenths = 20;
/// The curve's fill opacity in 256ths of its colour's, as light as the analyser's own fill.
constexpr int32_t kCurveFillOpacity = 64;

/// The hover text of the pointer over the curve editor: the curve's own text (frequency and gain) of the
/// editor's point, its y (dB) mapped onto the curve's −1 ... +1.
NString CurveHoverText(NGraphEditor& editor, const NGraphPoint& point) {
    const auto* owner = dynamic_cast<const NEqualizerEditor*>(editor.GetParent());
    const double span = editor.GetMaxY() - editor.GetMinY();
    if (owner == nullptr || !(span > 0.0) || !std::isfinite(span))
        return NGraphEditor::DefaultPointToText(editor, point);
    const double y = (point.y - editor.GetMinY()) / span * 2.0 - 1.0;
    return owner->GetEffect().GetShapeGraph().GetHoverText(point.x, y);
}

/// The hint of a dragged curve point, already in the curve's values: the same text as the hover.
NString CurvePointText(NEnvelopeGraph& graph, const NEnvelopePoint& point) {
    const auto* shape = dynamic_cast<const NShapeGraph*>(&graph.GetModel());
    return shape != nullptr ? shape->GetHoverText(point.x, point.y) : NString();
}

class EditorBuilder final : public NEqualizerEditorBuilder {
public:
    void BuildEditor(Effect& effect, const NPluginEditorParents& parents) override {
        auto* user = dynamic_cast<NControl*>(parents.userContainer);
        if (user == nullptr)
            throw NException("The equalizer's editor needs a container.");
        auto editor = std::make_unique<NEqualizerEditor>(user, effect);
        user->MakeLayout<NLayoutVertical>().AddControl(*editor);
        NEqualizerEditor& built = *editor.release();
        effect.PublishGraphEditor(&built.GetGraphEditor());
        // The labels of the first paint already show ±Range.
        built.GetCurveGraph().ApplyGainAxis(built.GetGraphEditor());
    }
};

EditorBuilder gBuilder;

} // namespace

NEqualizerEditorBuilder& NGetEqualizerEditorBuilderOfEditor() noexcept {
    return gBuilder;
}

// ---- The curve.

NEqualizerCurveGraph::NEqualizerCurveGraph(Effect& effect)
    : NEnvelopeGraph(effect.GetShapeGraph()), effect_(effect),
      appliedRange_(std::numeric_limits<double>::quiet_NaN()) {
    SetFlag(Foreground, true);
    SetFlag(FillArea, true);
    SetFlag(PointsUnderPointer, true);
    SetFillBase(0.0);
    // Light enough that the analyser's lines behind read through it.
    SetFillOpacity(kCurveFillOpacity);
    SetColorIndex(NStdColor::Highlight);
    SetPointToText(&CurvePointText);
}

void NEqualizerCurveGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    // A range changed on another thread only invalidated: the labels follow with this paint's repaint.
    ApplyGainAxis(editor);
    // About 2 pixels at the style's size 1, growing with it.
    SetLineWidth(NStyleConvertSizeY(&editor, kLineWidthTenths) / 10.0);
    NEnvelopeGraph::Paint(editor, drawer);
}

bool NEqualizerCurveGraph::Crosses(NGraphEditor& editor, const NRect& box) {
    SetLineWidth(NStyleConvertSizeY(&editor, kLineWidthTenths) / 10.0);
    return NEnvelopeGraph::Crosses(editor, box);
}

bool NEqualizerCurveGraph::ApplyGainAxis(NGraphEditor& editor) {
    const double range = effect_.GetGainAxisMaximum();
    if (!std::isfinite(range) || range == appliedRange_)
        return false;
    appliedRange_ = range;
    // A Range of 0 dB still needs a non-empty axis, whose one label is its "0 dB" in the middle.
    const double half = range > 0.0 ? range : 1.0;
    gainAxis_.Build(-half, half, kGainStep, true);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &gainAxis_);
    editor.SetYRange(-half, half);
    return true;
}

// ---- The editor.

NEqualizerEditor::NEqualizerEditor(NControl* parent, Effect& effect)
    : NPanel(parent, u"EqualizerEditor", false), effect_(effect),
      view_(std::make_unique<NSpectralAnalyzerView>(effect.GetAnalyzer())), curve_(effect),
      areasGraph_(effect.GetAreas()), frequencyAxis_(Effect::kMinX, Effect::kMaxX) {
    NGraphEditor& graphs = view_->CreateGraphEditor(this);
    graphEditor_ = &graphs;
    SetLinkedControl(&graphs);
    // The button row runs along the curve editor's top, inside it; the plot and its labels take the rest.
    buttonRow_ = &graphs.AddChild<NContainer>(u"Buttons");
    graphs.MakeLayout<NLayoutTop>().AddControl(*buttonRow_);
    buttonRow_->MakeLayout<NLayoutTop>();
    // In front of the analyser's graphs: the curve, then (behind it) the areas.
    graphs.AddGraph(curve_, true);
    areasGraph_.SetFlag(NGraph::Foreground, true);
    graphs.AddGraph(areasGraph_, true);
    graphs.SetXRange(Effect::kMinX, Effect::kMaxX);
    graphs.SetXValueToText(&NLog10FrequencyValueToText);
    graphs.SetAxisRenderer(NGraphEditor::Axis::X, &frequencyAxis_);
    graphs.SetYValueToText(&NDBValueToText);
    curve_.ApplyGainAxis(graphs);
    graphs.SetPointToText(&CurveHoverText);
    graphs.SetOption(NGraphEditor::HoverValue, true);
    // The whole band, always: the curve editor shows 20 Hz ... 20 kHz and ±Range, with no zoomers, and the
    // wheel and the digit keys do not zoom it.
    graphs.SetOption(NGraphEditor::ZoomX, false);
    graphs.SetOption(NGraphEditor::ZoomY, false);
    graphs.SetHelpText(NTranslate(
        "<name>Equalizer shape graph</name> defines the desired frequency response. By default the editor is "
        "in "
        "drawing mode which means you can just use your left mouse button to draw any frequency response you "
        "want. Use right mouse button to disable the drawing mode and to tweak the graph more accurately."));

    resetButton_ = &NAddButton(*buttonRow_, u"Reset", NMakeTextContent(NTranslate("Reset")),
                               NTranslate("<name>Reset button</name> restores the original settings (0dB "
                                          "everywhere)."));
    resetButton_->clickEvent.AddHandler(this, &NEqualizerEditor::OnReset);
    areasButton_ =
        &NAddButton(*buttonRow_, u"Areas", NMakeTextContent(NTranslate("Areas")),
                    NTranslate("<name>Areas button</name> displays settings of visual areas, which "
                               "are useful for better orientation if frequency spectrum."));
    areasButton_->clickEvent.AddHandler(this, &NEqualizerEditor::OnAreas);
    // The buttons keep their own width at the row's left; the room after them is the analyser's. Across
    // the row they stretch as its other text buttons do, so that every text button has one height.
    for (NButton* button : {resetButton_, areasButton_})
        button->SetLayoutRatio(0, 1);
    view_->CreateToolbar(*buttonRow_, true, false, true);
}

NEqualizerEditor::~NEqualizerEditor() {
    // Before any control goes: the effect and the curve's parameters must not reach the graph editor.
    effect_.ForgetGraphEditor(graphEditor_);
    // The controls go while the graphs, the view and the axis renderers they point at still live.
    NCatchAll("NEqualizerEditor::~NEqualizerEditor", [this] { DeleteChildren(); });
    graphEditor_ = nullptr;
}

void NEqualizerEditor::OnReset(NOnClickParams&) {
    NCatchAll("NEqualizerEditor::OnReset", [this] { OnResetShape(); });
}

void NEqualizerEditor::OnResetShape() {
    effect_.OnResetShape();
    InvalidateCurveEditor();
}

void NEqualizerEditor::OnAreas(NOnClickParams&) {
    NCatchAll("NEqualizerEditor::OnAreas", [this] { OnAreasButton(); });
}

void NEqualizerEditor::OnAreasButton() {
    if (areasEditor_ != nullptr)
        return;
    const NControlWatch self = Watch();
    // Owned here: the loop may outlive this panel (a host closing the editor meanwhile).
    auto window = std::make_unique<NAreasEditor>(this, NString(kAreasWindowId), effect_.GetAreas());
    window->changeEvent.AddHandler(this, &NEqualizerEditor::OnAreasChanged);
    // The pointer goes before the window, however the loop ends (also when the window cannot be shown),
    // or the button would stay dead; a panel that went meanwhile is not touched.
    struct AfterLoop {
        NEqualizerEditor& editor;
        const NControlWatch& self;
        ~AfterLoop() {
            if (self.IsAlive())
                editor.areasEditor_ = nullptr;
        }
    } afterLoop{*this, self};
    areasEditor_ = window.get();
    NRunModal(*window, NWindowOwner::Keep());
    if (self.IsAlive())
        InvalidateCurveEditor();
}

void NEqualizerEditor::OnAreasChanged(NOnNotifyParams&) {
    InvalidateCurveEditor();
}

void NEqualizerEditor::InvalidateCurveEditor() {
    if (graphEditor_ != nullptr)
        graphEditor_->Invalidate();
}
