/*
 * Builds a window of trackers and two envelope editors that work directly on the settings of a
 * signal generator it does not own. The trackers reach those settings through values that take the
 * generator's lock, so a setting has already changed when its handler runs and the handler only
 * has to announce it with the window's change event. Loading a custom sample is different: it
 * fills the generator and updates its table here before announcing. The two transform switches go
 * through flags in the window, which are copied to the generator on a click. The generator must
 * outlive the window.
 */
#include "gui/graphs/NSignalGeneratorEditorAdvanced.h"

#include "audiofiles/NAudioSample.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/files/NFileDialog.h"
#include "gui/graphs/NAudioFileChoice.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NLockedValue.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "values/NValueUnits.h"

#include <memory>
#include <utility>

namespace {

/// A per-cent or degree value over one of the generator's doubles, read and written under its lock; its
/// default is 0.
template <class Unit>
std::unique_ptr<NValue> MakeSetting(double& setting, double minimum, double maximum, NSynchronizer* lock) {
    // Kept as the concrete unit type until the end, since the range and the default are set on it
    // before it is wrapped as a plain value.
    std::unique_ptr<Unit> value;
    {
        // Binding clamps the setting into the range: a write like any other.
        const NSynchronizerLocker locker(lock);
        value = std::make_unique<Unit>(NValueRef<double>::Bind(setting), minimum, maximum);
    }
    value->SetDefaultValue(0.0);
    // The wrapper takes ownership of the unit value and carries the lock for later access. The
    // setting itself stays in the generator and is only referenced, so it must not move or die
    // while a tracker uses it.
    return std::make_unique<NLockedValue>(std::unique_ptr<NValue>(std::move(value)), lock);
}

/// A tracker that keeps nothing in window states: the generator's settings are not the window's.
NTracker& MakeTracker(NControl& parent, NString id, std::unique_ptr<NValue> value) {
    // The value passes to the tracker and the tracker to its parent, so callers get a reference
    // they must not delete.
    auto& tracker = parent.AddChild<NTracker>(std::move(id), NOwnedPointer<NValue>(std::move(value)));
    tracker.EditState().enableSaveState = false;
    return tracker;
}

// Caption and help arrive as untranslated literals and are translated here, so callers must not
// translate them first. The caller gets a panel already placed in the container's top layout and
// adds its rows afterwards.
NPanel& MakeBorderedPanel(NControl& container, NString id, const char* caption, const char* help) {
    auto& panel = container.AddChild<NPanel>(std::move(id), true);
    // As tall as its rows: the style's default panel height would outgrow a panel of one row.
    panel.EditState().takesDefaultSize = false;
    panel.SetSize(0, 0);
    container.MakeLayout<NLayoutTop>().AddControl(panel);
    panel.SetCaption(NTranslate(caption), NCaptionType::Normal);
    panel.SetHelpText(NTranslate(help));
    return panel;
}

} // namespace

// The editor may be null: the window then still changes the generator and posts its own events,
// but no advanced-shape event reaches an editor.
NSignalGeneratorEditorAdvanced::NSignalGeneratorEditorAdvanced(NSignalGenerator& generator,
                                                               NSignalGeneratorEditor* editor)
    : NWindow(nullptr, "AdvancedShapeEditor", NTranslate("Advanced settings"), false), generator_(generator),
      editor_(editor) {
    // A watch is kept so that a later handler can ask whether the editor still exists instead of
    // following a pointer that may dangle.
    if (editor != nullptr)
        editorWatch_ = editor->Watch();
    // The controls mirror the generator: only the placement belongs to the window's state.
    EditState().saveSubcontrolState = false;
    SetMinimalClientSize(kMinimalClientWidth, 0);
    buttonBar_ = NMakeCloseButtonBar(*this);
    auto& container = AddChild<NPanel>("Container", false);
    MakeLayout<NLayoutTop>().AddControl(container);
    BuildCustomSamplePanel(container);
    BuildShapePanel(container);
    BuildHarmonicsPanel(container);
    BuildTransformEditors();
    // Both mark updates dereference controls created by the build steps above, so they have to
    // stay after them.
    UpdateCustomSampleMark();
    UpdateTransformMarks();
}

NSignalGeneratorEditorAdvanced::~NSignalGeneratorEditorAdvanced() = default;

void NSignalGeneratorEditorAdvanced::BuildCustomSamplePanel(NControl& container) {
    NSynchronizer* lock = generator_.GetLock();
    customSamplePanel_ =
        &MakeBorderedPanel(container, "CustomSample", "Custom sample",
                           "<name>Custom sample panel</name> contains paramters of the custom "
                           "sample you can load and mix with the other sources.");
    // Depth runs from 0 to 1, without the negative half that the shape and harmonic level trackers
    // have.
    auto& depth = MakeTracker(*customSamplePanel_, "Depth",
                              MakeSetting<NValuePercents>(generator_.customDepth, 0.0, 1.0, lock));
    customSamplePanel_->AddLabeledControl(NTranslate("Depth"), &depth);
    depth.changeEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnDepthChange);
    auto load = std::make_unique<NCaptionButton>("Load", NMakeTextContent(NTranslate("Load sample")), false);
    // The plain pointer is taken before the button is moved into the panel. From then on the panel
    // owns it and this member only refers to it.
    loadButton_ = load.get();
    loadButton_->clickEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnLoadCustomSample);
    customSamplePanel_->AddCaptionButton(std::move(load));
}

void NSignalGeneratorEditorAdvanced::BuildShapePanel(NControl& container) {
    // Each row names its setting by a pointer to member, so a single loop can bind them all. A
    // further setting of the same kind needs just another entry in the table.
    struct Row {
        const char* id;
        const char* label;
        double NSignalGenerator::Operations::*setting;
        bool degrees;
    };
    static constexpr Row kRows[] = {
        {"Phase", "Phase", &NSignalGenerator::Operations::phase, true},
        {"Skew", "Skew", &NSignalGenerator::Operations::skew, false},
        {"FullSkew", "Full skew", &NSignalGenerator::Operations::fullSkew, false},
        {"Halve", "Halve", &NSignalGenerator::Operations::halve, false},
    };
    NSynchronizer* lock = generator_.GetLock();
    shapePanel_ =
        &MakeBorderedPanel(container, "Shape", "Shape",
                           "<name>Shape panel</name> contains paramters modifying shape of the signal.");
    for (const Row& row : kRows) {
        // This has to be a reference: a copy would give the tracker a local number that dies with
        // the loop pass, and the generator would never see the change.
        double& setting = generator_.operations.*row.setting;
        // The two branches use different unit types, yet both yield a pointer to the common value
        // type, which is what lets them meet in one conditional expression.
        auto value = row.degrees ? MakeSetting<NValueDegreesFrom01>(setting, -1.0, 1.0, lock)
                                 : MakeSetting<NValuePercents>(setting, -1.0, 1.0, lock);
        auto& tracker = MakeTracker(*shapePanel_, row.id, std::move(value));
        shapePanel_->AddLabeledControl(NTranslate(row.label), &tracker);
        tracker.changeEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnShapeChange);
    }
}

void NSignalGeneratorEditorAdvanced::BuildHarmonicsPanel(NControl& container) {
    NSynchronizer* lock = generator_.GetLock();
    harmonicsPanel_ =
        &MakeBorderedPanel(container, "Harmonics", "Harmonics",
                           "<name>Harmonics panel</name> lets you add separate harmonics of the "
                           "original signal.");
    auto& grid = harmonicsPanel_->MakeLayout<NLayoutGrid>(3);
    for (int32_t k = 0; k < kAddedHarmonicCount; ++k) {
        // The number serves as both label and id of the level tracker. The phase tracker appends
        // "phase" to it, which keeps the two ids of one harmonic distinct.
        const NString name = NIntegerToString(NSignalGenerator::kFirstAddedHarmonic + k);
        const auto index = static_cast<size_t>(k);
        auto& level = MakeTracker(
            *harmonicsPanel_, name,
            MakeSetting<NValuePercents>(generator_.operations.harmonicAmplitudes[index], -1.0, 1.0, lock));
        harmonicsPanel_->AddLabeledControl(name, &level);
        // The phase of an added harmonic runs from 0 to 1, unlike the phase of the whole shape,
        // which also accepts negative values down to -1.
        auto& phase = MakeTracker(
            *harmonicsPanel_, name + "phase",
            MakeSetting<NValueDegreesFrom01>(generator_.operations.harmonicPhases[index], 0.0, 1.0, lock));
        grid.AddControl(phase);
        // Level and phase alternate in the array: harmonic index 3 fills slots 6 and 7.
        // GetHarmonicTag, GetHarmonicTracker and OnHarmonicChange all rely on this order, so
        // change them together. The slots are filled before the handlers are attached, because a
        // tracker not found here has its change ignored.
        harmonicTrackers_[2 * index] = &level;
        harmonicTrackers_[2 * index + 1] = &phase;
        level.changeEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnHarmonicChange);
        phase.changeEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnHarmonicChange);
    }
}

void NSignalGeneratorEditorAdvanced::BuildTransformEditors() {
    auto& row = MakeLayout<NLayoutHorizontal>();
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        // The window's flags must hold the generator's state before the editors are built, because
        // the enable buttons are bound to these flags and not to the generator.
        transformEnabled_ = generator_.operations.transformEnable;
        amplitudeTransformEnabled_ = generator_.operations.amplitudeTransformEnable;
    }
    shapeTransform_ = BuildTransformEditor(
        *this, "Transform", NTranslate("Shape transformation"),
        NTranslate(
            "<name>Shape transformation graph</name> lets you perform arbitrary modification on the graph "
            "shape. Y axis represents position in the source signal attached to position in the target "
            "signal."),
        transformEnabled_, shapeTransformSwitch_);
    amplitudeTransform_ = BuildTransformEditor(
        *this, "AmplitudeTransform", NTranslate("Amplitude transformation"),
        NTranslate(
            "<name>Amplitude transformation graph</name> lets you perform arbitrary modification on the "
            "graph amplitude. X axis represents original values, Y axis defines resulting values."),
        amplitudeTransformEnabled_, amplitudeTransformSwitch_);
    row.AddControl(*shapeTransform_);
    row.AddControl(*amplitudeTransform_);
}

NEnvelopeEditorControl* NSignalGeneratorEditorAdvanced::BuildTransformEditor(NControl& parent, NString id,
                                                                             const NString& caption,
                                                                             const NString& help,
                                                                             bool& enabled,
                                                                             NCaptionButton*& enableSwitch) {
    // The id decides which envelope is edited. Any id other than "Transform" gets the amplitude
    // envelope, so renaming it at the call would silently bind the wrong one. The test must also
    // come before the id is moved away below.
    NEnvelope& envelope = id == NString("Transform") ? generator_.operations.transform
                                                     : generator_.operations.amplitudeTransform;
    auto& editor = parent.AddChild<NEnvelopeEditorControl>(std::move(id), &envelope, generator_.GetLock());
    editor.SetCaption(caption, NCaptionType::Small);
    editor.SetHelpText(help);
    editor.EditState().enableSaveState = false;
    editor.changeEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnTransformChange);
    // The button receives the address of the caller's flag, so that flag has to be a member that
    // lives as long as the button, not a local.
    auto button =
        std::make_unique<NCaptionButton>("Enabled", NMakeStdIconContent(NStdIcon::Enable), true, &enabled);
    enableSwitch = button.get();
    enableSwitch->clickEvent.AddHandler(this, &NSignalGeneratorEditorAdvanced::OnTransformSwitch);
    editor.AddCaptionButton(std::move(button));
    return &editor;
}

// The flags are copied to locals under the lock and the controls are touched only after its
// release, so the lock is not held during repaints.
void NSignalGeneratorEditorAdvanced::UpdateTransformMarks() {
    bool transform = false;
    bool amplitude = false;
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        transform = generator_.operations.transformEnable;
        amplitude = generator_.operations.amplitudeTransformEnable;
    }
    shapeTransform_->EditState().active = transform;
    amplitudeTransform_->EditState().active = amplitude;
    shapeTransform_->Repaint();
    amplitudeTransform_->Repaint();
}

// Shows whether the generator holds a custom sample by making the panel active or inactive. As
// with the transform marks, the lock covers only the read.
void NSignalGeneratorEditorAdvanced::UpdateCustomSampleMark() {
    bool present = false;
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        present = generator_.customSamplePresent;
    }
    customSamplePanel_->EditState().active = present;
    customSamplePanel_->Repaint();
}

void NSignalGeneratorEditorAdvanced::OnLoadCustomSample(NOnItemParams<NCaptionButton*>&) {
    // The window may be deleted while the file dialog is open. The watch lives on the stack, so it
    // can be asked afterwards without touching any member, and the path is used only if the window
    // is still there.
    const NControlWatch self = Watch();
    NString path;
    if (!NChooseAudioFile(*this, NTranslate("Load custom sample"), path) || !self.IsAlive())
        return;
    LoadCustomSampleFile(path);
}

// Returns true once the sample is in the generator and the change is posted. On an NException it
// shows the message and returns false, skipping the mark, the repaint and the change event; other
// exception types pass through to the caller.
bool NSignalGeneratorEditorAdvanced::LoadCustomSampleFile(const NString& path) {
    try {
        // A sample of its own, so that a file that fails half-way leaves the generator as it was.
        NAudioSample sample;
        // The file is read before the lock is taken, so a slow disk does not hold up other users
        // of the generator.
        sample.LoadFile(path);
        {
            const NSynchronizerLocker locker(generator_.GetLock());
            generator_.SetCustomSampleTable(sample);
        }
        generator_.UpdateTable();
    } catch (const NException& error) {
        NShowErrorMessage(NMakeTextContent(error.Message()), this);
        return false;
    }
    UpdateCustomSampleMark();
    Repaint();
    PostChange();
    return true;
}

// Finds the tracker's slot by comparing pointers. The tag carries both facts: tag 7 is harmonic
// index 7 / 2 = 3, and its odd value means phase. Null or a foreign control gives -1.
int32_t NSignalGeneratorEditorAdvanced::GetHarmonicTag(const NControl* tracker) const noexcept {
    for (size_t tag = 0; tag < harmonicTrackers_.size(); ++tag)
        if (tracker != nullptr && harmonicTrackers_[tag] == tracker)
            return static_cast<int32_t>(tag);
    return -1;
}

// The inverse of GetHarmonicTag: index 3 with any nonzero phase gives slot 7, with 0 slot 6. An
// index outside the added harmonics returns null, which callers must expect.
NControlValue* NSignalGeneratorEditorAdvanced::GetHarmonicTracker(int32_t index,
                                                                  int32_t phase) const noexcept {
    if (index < 0 || index >= kAddedHarmonicCount)
        return nullptr;
    return harmonicTrackers_[static_cast<size_t>(2 * index + (phase != 0 ? 1 : 0))];
}

void NSignalGeneratorEditorAdvanced::OnDepthChange(NOnNotifyParams&) {
    PostChange();
}

void NSignalGeneratorEditorAdvanced::OnShapeChange(NOnNotifyParams&) {
    PostChange();
    // The watch yields null when no editor was given or it has since gone, and the numbered event
    // is then skipped. The cast holds because the watch is only ever set from a signal generator
    // editor.
    if (auto* editor = static_cast<NSignalGeneratorEditor*>(editorWatch_.Get()))
        editor->PostEditorEvent(NSpecialEditorEvent::AdvancedShape);
}

void NSignalGeneratorEditorAdvanced::OnHarmonicChange(NOnNotifyParams& params) {
    // A sender that is not a control becomes null here, gets tag -1 and ends the handler before
    // anything is posted.
    auto* tracker = dynamic_cast<NControl*>(params.sender);
    const int32_t tag = GetHarmonicTag(tracker);
    if (tag < 0)
        return;
    // The change recomputes the table through the editor; the item events name the harmonic.
    PostChange();
    // An even tag is a level and an odd one a phase, and both events carry the harmonic index:
    // tags 4 and 5 each report item 2.
    auto& event = tag % 2 == 0 ? harmonicLevelEvent : harmonicPhaseEvent;
    event.Post(&gEventProcessor, NOnItemParams<int32_t>{nullptr, tracker, tag / 2});
}

void NSignalGeneratorEditorAdvanced::OnTransformChange(NOnNotifyParams&) {
    PostChange();
}

// Both flags are stored whichever switch was clicked, so one handler serves both buttons. It takes
// the flags as it finds them and relies on the button having updated its own before the click
// event.
void NSignalGeneratorEditorAdvanced::OnTransformSwitch(NOnItemParams<NCaptionButton*>&) {
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        generator_.operations.transformEnable = transformEnabled_;
        generator_.operations.amplitudeTransformEnable = amplitudeTransformEnabled_;
    }
    PostChange();
    // The marks are read back from the generator, so this must follow the block that stores the
    // flags.
    UpdateTransformMarks();
}
