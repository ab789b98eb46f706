// The windows the signal-generator editor opens: the custom shape's envelope editor (modal), and the
// advanced, step-sequencer and harmonics-generator windows (tool windows the editor owns).
#include "foundation/NTranslate.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NModalLoops.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"
#include "gui/graphs/NStepSequencerEditor.h"

#include <algorithm>

void NSignalGeneratorEditor::OnCustomShapeEdit(NOnClickParams&) {
    const NControlWatch self = Watch();
    NSignalGenerator& generator = *working_;
    NEnvelopeEditor editor("signalenvelopeeditor", NTranslate("Edit signal shape"), generator.envelope,
                           generator.GetLock(), this);
    editor.changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnCustomShapeChange);
    // The window's Cancel restores the curve and announces that; the announcement is made once, below.
    editor.GetCancelButton()->clickEvent.AddHandler(this, &NSignalGeneratorEditor::OnCustomShapeCancel);
    const int32_t result = NRunModal(editor, this);
    // A host may have closed the editor meanwhile; the generator then went with it or its owner.
    if (!self.IsAlive())
        return;
    editor.changeEvent.RemoveTarget(this);
    if (result == kModalAccepted) {
        generator.UpdateTable();
        InvalidateInWindow();
        return;
    }
    // Any other ending (Cancel, Escape, the close button) restores the curve, which counts as one edit.
    editor.RevertEnvelope();
    NOnNotifyParams params{nullptr, &editor};
    OnCustomShapeChange(params);
}

void NSignalGeneratorEditor::OnCustomShapeCancel(NOnClickParams& params) {
    if (auto* button = dynamic_cast<NControl*>(params.sender))
        button->GetWindow()->changeEvent.RemoveTarget(this);
}

void NSignalGeneratorEditor::OnCustomShapeChange(NOnNotifyParams& params) {
    OnValueChange(params);
    PostEditorEvent(NSpecialEditorEvent::CustomShape);
}

void NSignalGeneratorEditor::OnAdvanced(NOnClickParams&) {
    advancedWindow_.reset();
    auto window = std::make_unique<NSignalGeneratorEditorAdvanced>(*working_, this);
    window->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnValueChange);
    window->harmonicLevelEvent.AddHandler(this, &NSignalGeneratorEditor::OnAdvancedHarmonicLevel);
    window->harmonicPhaseEvent.AddHandler(this, &NSignalGeneratorEditor::OnAdvancedHarmonicPhase);
    NControl& shown = *window;
    advancedWindow_ = std::move(window);
    shown.ShowAsToolWindow(this);
}

void NSignalGeneratorEditor::OnEditStepSequencer(NOnClickParams&) {
    stepSequencerWindow_.reset();
    auto window = std::make_unique<NStepSequencerEditor>("StepSequencerEditor", NTranslate("Step sequencer"),
                                                         working_->steps.count, working_->steps.values.data(),
                                                         working_, this);
    window->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnValueChange);
    NControl& shown = *window;
    stepSequencerWindow_ = std::move(window);
    shown.ShowAsToolWindow(this);
}

void NSignalGeneratorEditor::OnHarmonicsGenerator(NOnClickParams&) {
    harmonicsWindow_.reset();
    auto window = std::make_unique<NSignalGeneratorEditorHarmonicsGenerator>(
        *working_, this,
        kind_ == static_cast<int32_t>(NValueControlKind::ValueButton)
            ? NValueControlKind::ValueButton
            : static_cast<NValueControlKind>(std::clamp(kind_, 0, 1)));
    NControl& shown = *window;
    harmonicsWindow_ = std::move(window);
    shown.ShowAsToolWindow(this);
}
