#include "gui/graphs/NEnvelopeEditor.h"

#include "foundation/NException.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NButton.h"

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kPercentStep = 20;
constexpr int32_t kMinimalGraphWidth = 300;
constexpr int32_t kMinimalGraphHeight = 200;

/// v × 100 rounded half up, within the int range; 0 for a value that is not finite.
int32_t ToPercent(double value) noexcept {
    const double percent = std::floor(value * 100.0 + 0.5);
    if (!std::isfinite(percent))
        return 0;
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(percent < kLow ? kLow : percent > kHigh ? kHigh : percent);
}

/// The graph editor child both editors show the envelope in.
NGraphEditor& MakeGraphEditor(NControl& owner, const char* id, NAxisRendererPercents& x,
                              NAxisRendererPercents& y) {
    auto& editor = owner.AddChild<NGraphEditor>(NString(id));
    editor.SetControlType(NControlType::NoBackground);
    editor.SetMinimalClientSize(kMinimalGraphWidth, kMinimalGraphHeight);
    editor.SetAxisRenderer(NGraphEditor::Axis::X, &x);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &y);
    owner.SetLinkedControl(&editor);
    return editor;
}

/// The presets of both editors: shown by the previews of the graph's envelope, reached through the full
/// preset bar of `owner`'s caption.
void AddPresetBar(NEnvelopeGraphPresetManager& manager, NEnvelopeGraph& graph, NControl& owner) {
    NEnvelopeModel& model = graph.GetModel();
    NPresetView::Of(manager).ShowByPicture(
        [&model](const NXMLItem& preset, NContentRef& content, NControl* presetWindow) {
            return NMakeEnvelopePresetPreview(model, preset, content, presetWindow);
        });
    NAddPresetButtons(manager, owner, true, false);
}

/// Deletes the graph editor child first, so that it forgets the graph and the renderers while they still
/// live; nothing when the owner's children are gone already (`DeleteChildren`).
void DeleteGraphEditor(NControl& owner, NGraphEditor* editor) {
    for (NControl* child : owner.GetChildren())
        if (child == editor) {
            delete editor;
            return;
        }
}

} // namespace

void NBuildEnvelopePercentRenderer(NAxisRendererPercents& renderer, double minimum, double maximum) {
    renderer.Build(ToPercent(minimum), ToPercent(maximum), kPercentStep);
}

void NAttachEnvelopePresetManager(NEnvelopeGraphPresetManager& manager, NEnvelopeGraph& graph,
                                  NPresetDisplay& display) {
    manager.SetLibraryName(kEnvelopePresetLibrary);
    manager.SetManagedObject(&graph.GetModel());
    manager.SetDisplay(&display);
}

// ---- The control.

NEnvelopeEditorControl::NEnvelopeEditorControl(NControl* parent, NString id, NEnvelope* envelope,
                                               NSynchronizer* lock)
    : NControl(parent, std::move(id)), xRenderer_(0, 100, kPercentStep), yRenderer_(0, 100, kPercentStep) {
    if (envelope != nullptr) {
        NSynchronizerLocker locker(lock);
        NBuildEnvelopePercentRenderer(xRenderer_, envelope->GetMinX(), envelope->GetMaxX());
        NBuildEnvelopePercentRenderer(yRenderer_, envelope->GetMinY(), envelope->GetMaxY());
    }
    editor_ = &MakeGraphEditor(*this, "Graph", xRenderer_, yRenderer_);
    if (envelope != nullptr)
        graph_.SetEnvelope(*envelope);
    else
        graph_.CreateOwnEnvelope();
    graph_.GetModel().SetLock(lock);
    SetEnabled(envelope != nullptr);
    graph_.GetModel().OnChange.AddHandler(this, &NEnvelopeEditorControl::OnGraphChange);
    editor_->AddGraph(graph_, true);
    NAttachEnvelopePresetManager(presets_, graph_, *this);
    AddPresetBar(presets_, graph_, *this);
}

NEnvelopeEditorControl::~NEnvelopeEditorControl() {
    DeleteGraphEditor(*this, editor_);
}

void NEnvelopeEditorControl::RepaintAfterPreset() {
    InvalidateInWindow();
}

void NEnvelopeEditorControl::OnGraphChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeEditorControl::OnGraphChange", [&] { PostChange(); });
}

// ---- The window.

NEnvelopeEditor::NEnvelopeEditor(NString id, const NString& caption, NEnvelope& envelope, NSynchronizer* lock,
                                 NControl* owner)
    : NWindow(owner, std::move(id), caption, false), xRenderer_(0, 100, kPercentStep),
      yRenderer_(0, 100, kPercentStep) {
    {
        NSynchronizerLocker locker(lock);
        workingCopy_ = envelope;
    }
    NBuildEnvelopePercentRenderer(xRenderer_, workingCopy_.GetMinX(), workingCopy_.GetMaxX());
    NBuildEnvelopePercentRenderer(yRenderer_, workingCopy_.GetMinY(), workingCopy_.GetMaxY());
    graph_.SetEnvelope(envelope);
    graph_.GetModel().SetLock(lock);
    SetCaptionType(NCaptionType::Normal);
    SetCaptionFlags(kCaptionHelp);
    graph_.GetModel().OnChange.AddHandler(this, &NEnvelopeEditor::OnGraphChange);
    editor_ = &MakeGraphEditor(*this, "graph", xRenderer_, yRenderer_);
    editor_->AddGraph(graph_, true);
    // OK is the bar's default button.
    buttonBar_ = NMakeOkCancelButtonBar(*this, true);
    // Cancel closes only after the revert, so that whoever showed the window finds the envelope restored
    // when its modal run returns.
    buttonBar_.cancel->SetModalValue(kModalNone);
    buttonBar_.cancel->clickEvent.AddHandler(this, &NEnvelopeEditor::OnCancel);
    NAttachEnvelopePresetManager(presets_, graph_, *this);
    AddPresetBar(presets_, graph_, *this);
}

NEnvelopeEditor::~NEnvelopeEditor() {
    DeleteGraphEditor(*this, editor_);
}

void NEnvelopeEditor::RevertEnvelope() {
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        graph_.GetEnvelope() = workingCopy_;
    }
    // Listeners hear the revert as they hear an edit: whatever depends on the curve is rebuilt.
    graph_.GetModel().NotifyChanged();
    InvalidateInWindow();
}

void NEnvelopeEditor::RepaintAfterPreset() {
    InvalidateInWindow();
}

void NEnvelopeEditor::OnGraphChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeEditor::OnGraphChange", [&] { PostChange(); });
}

void NEnvelopeEditor::OnCancel(NOnClickParams&) {
    NCatchAll("NEnvelopeEditor::OnCancel", [&] {
        RevertEnvelope();
        CloseWindow(kModalCancelled);
    });
}
