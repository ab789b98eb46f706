#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NButton.h"

#include <array>
#include <cstdint>

class NCaptionButton;
class NPanel;
class NControlValue;
class NEnvelopeEditorControl;
class NSignalGenerator;
class NSignalGeneratorEditor;

/// The modeless window "Advanced settings" in which the user edits what a signal generator's editor rows
/// do not show:
///
/// - "Custom sample": its mixing depth and "Load sample", which reads one period from an audio file (wav,
///   mp3, flac; the file dialog "AudioFileAnalysis"); a file that fails to load shows the reader's
///   message in the error box and leaves the generator's sample as it was;
/// - "Shape": phase (degrees), skew, full skew and halving (per cent);
/// - "Harmonics": the added copies at 2 to 8 times the frequency, a level and a phase each;
/// - the shape and amplitude transformation curves, each with an "Enabled" caption button.
///
/// The custom sample panel carries the active mark while the generator holds a custom sample, each
/// transformation editor while its curve is enabled.
///
/// Every control writes its generator setting under the generator's lock, for that step only; the
/// controls mirror the generator and keep no value in the window's state (the window keeps only its
/// placement). Every change recomputes the generator's table (through the editor that listens to
/// `changeEvent`) and is posted: `changeEvent` (sender the window) for every change, the editor's
/// advanced-shape event for the four shape trackers, and `harmonicLevelEvent` or `harmonicPhaseEvent`
/// (sender the tracker, item the harmonic's index 0..6, that is n - 2) for the fourteen harmonic
/// trackers, which post `changeEvent` too. The trackers carry tags: the level tracker of harmonic n the
/// tag 2 (n - 2), its phase tracker 2 (n - 2) + 1 (`GetHarmonicTag`).
///
/// Lifetimes: the editor owns the window and deletes it with itself; the window watches the editor and
/// touches it only while it lives, also across the modal file dialog and error box. The generator must
/// outlive the window. GUI thread only.
class NSignalGeneratorEditorAdvanced : public NWindow {
public:
    static constexpr int32_t kAddedHarmonicCount = 7;
    static constexpr int32_t kMinimalClientWidth = 300;

    /// Builds the window "AdvancedShapeEditor" on `generator` (the editor's working generator) for
    /// `editor` (null: no editor to tell).
    NSignalGeneratorEditorAdvanced(NSignalGenerator& generator, NSignalGeneratorEditor* editor);
    ~NSignalGeneratorEditorAdvanced() override;

    /// The active marks of the two transformation editors from the generator's enable flags; repaints
    /// them.
    void UpdateTransformMarks();
    /// The custom sample panel's active mark from the generator; repaints it.
    void UpdateCustomSampleMark();
    /// Asks for an audio file and loads it as the generator's custom sample (see the class comment).
    void OnLoadCustomSample(NOnItemParams<NCaptionButton*>& params);
    /// Loads `path` as the custom sample: on success the generator takes it under its lock, recomputes
    /// its table, the panel shows its mark and the window posts its change; a failure shows the reader's
    /// message in the error box (owned by the window) and changes nothing. True on success.
    bool LoadCustomSampleFile(const NString& path);

    /// The tag of one of the fourteen harmonic trackers; -1 for another control.
    int32_t GetHarmonicTag(const NControl* tracker) const noexcept;

    NSignalGenerator& GetGenerator() const noexcept { return generator_; }
    NPanel& GetCustomSamplePanel() const noexcept { return *customSamplePanel_; }
    NPanel& GetShapePanel() const noexcept { return *shapePanel_; }
    NPanel& GetHarmonicsPanel() const noexcept { return *harmonicsPanel_; }
    NEnvelopeEditorControl& GetShapeTransformEditor() const noexcept { return *shapeTransform_; }
    NEnvelopeEditorControl& GetAmplitudeTransformEditor() const noexcept { return *amplitudeTransform_; }
    NCaptionButton& GetShapeTransformSwitch() const noexcept { return *shapeTransformSwitch_; }
    NCaptionButton& GetAmplitudeTransformSwitch() const noexcept { return *amplitudeTransformSwitch_; }
    NCaptionButton& GetLoadButton() const noexcept { return *loadButton_; }
    /// The level (0) and phase (1) trackers of harmonic n at index n - 2.
    NControlValue* GetHarmonicTracker(int32_t index, int32_t phase) const noexcept;
    const NCloseButtonBar& GetButtonBar() const noexcept { return buttonBar_; }

    /// Posted (sender the tracker, item 0..6) when an added harmonic's level or phase changed.
    NEvent<NOnItemParams<int32_t>> harmonicLevelEvent;
    NEvent<NOnItemParams<int32_t>> harmonicPhaseEvent;

private:
    void BuildCustomSamplePanel(NControl& container);
    void BuildShapePanel(NControl& container);
    void BuildHarmonicsPanel(NControl& container);
    void BuildTransformEditors();
    NEnvelopeEditorControl* BuildTransformEditor(NControl& parent, NString id, const NString& caption,
                                                 const NString& help, bool& enabled,
                                                 NCaptionButton*& enableSwitch);

    void OnDepthChange(NOnNotifyParams& params);
    void OnShapeChange(NOnNotifyParams& params);
    void OnHarmonicChange(NOnNotifyParams& params);
    void OnTransformChange(NOnNotifyParams& params);
    void OnTransformSwitch(NOnItemParams<NCaptionButton*>& params);

    NCloseButtonBar buttonBar_;
    NSignalGenerator& generator_;
    NControlWatch editorWatch_;
    NSignalGeneratorEditor* editor_ = nullptr;
    NPanel* customSamplePanel_ = nullptr;
    NPanel* shapePanel_ = nullptr;
    NPanel* harmonicsPanel_ = nullptr;
    NEnvelopeEditorControl* shapeTransform_ = nullptr;
    NEnvelopeEditorControl* amplitudeTransform_ = nullptr;
    NCaptionButton* loadButton_ = nullptr;
    NCaptionButton* shapeTransformSwitch_ = nullptr;
    NCaptionButton* amplitudeTransformSwitch_ = nullptr;
    /// The switches' states; written into the generator under its lock on every click.
    bool transformEnabled_ = false;
    bool amplitudeTransformEnabled_ = false;
    /// Level trackers at even, phase trackers at odd positions: position = tag.
    std::array<NControlValue*, 2 * kAddedHarmonicCount> harmonicTrackers_{};
};
