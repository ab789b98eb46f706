#pragma once

#include "foundation/events/NEventParams.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NAudioImageGraph.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NLineGraphVertical.h"
#include "gui/widgets/NButton.h"

#include <array>
#include <cstdint>

class NPanel;
class NControlValue;
class NGraphEditor;
class NMultiLineEdit;
class NSignalGenerator;
class NSignalGeneratorEditor;

/// The modeless window "Harmonics generator" in which the user makes a signal generator's harmonics:
///
/// - "Generator": Harmonicity, Slope, Fullness and Fundamental minimum, and "Random seed", which draws a
///   new 64-bit seed from the shared random state (a new timbre);
/// - "Post-processor": Sharpen, Noise, Clean, Compress and Harmonize;
/// - "Sample analyzer": Sample ratio, "Load file" (wav, mp3, flac; the file dialog "AudioFileAnalysis"),
///   the read-only report of the last analysis, the loaded sample with the analysed position (a red
///   line the user drags) and the picture of the analysed period.
///
/// The value controls are of the kind the editor uses (trackers, knobs or value buttons) and write their
/// settings (per cent) into the generator under its lock, for that step only; binding clamps a stored
/// setting into its range. After every change the window regenerates (`Regenerate`): the generator
/// analyses its sample and recomputes its harmonics, the report and the period picture follow, the table
/// is rebuilt, and the editor repaints and posts its change; a value control's change also posts the
/// editor's harmonics-regenerated event.
///
/// The sample itself is not stored with the settings, only its path: the window reloads it from there
/// when it opens (failures are ignored). A file that fails to load leaves the generator's sample, path
/// and pictures as they were and shows the reader's message in the error box.
///
/// State: the window keeps only its placement (the controls mirror the generator). Lifetimes: the editor
/// owns the window and deletes it with itself; the window watches the editor and touches it only while
/// it lives, also across the file dialog and the error box. The generator must outlive the window. GUI
/// thread only.
class NSignalGeneratorEditorHarmonicsGenerator : public NWindow {
public:
    static constexpr int32_t kValueCount = 10;
    /// The graph editors' minimal size (style units).
    static constexpr int32_t kGraphWidth = 250;
    static constexpr int32_t kGraphHeight = 150;

    /// Builds the window "NSignalGeneratorHarmonicsGenerator" on `generator` (the editor's working
    /// generator) for `editor` (null: no editor to tell), with value controls of `kind`.
    NSignalGeneratorEditorHarmonicsGenerator(NSignalGenerator& generator, NSignalGeneratorEditor* editor,
                                             NValueControlKind kind);
    ~NSignalGeneratorEditorHarmonicsGenerator() override;

    /// Analyses, shows the report and the period, rebuilds the table (under the generator's lock) and
    /// tells the editor.
    void Regenerate();
    void OnParameterChange(NOnNotifyParams& params);
    /// Draws a new seed, then `Regenerate`.
    void OnNewSeed(NOnClickParams& params);
    /// Asks for an audio file and loads it (`LoadSampleFile`).
    void OnLoadFile(NOnClickParams& params);
    /// Loads `path` into a new sample; on success the generator takes it and the path under its lock, the
    /// sample picture follows and the window regenerates. A failure shows the reader's message in the
    /// error box (owned by the window) and changes nothing. True on success.
    bool LoadSampleFile(const NString& path);

    NSignalGenerator& GetGenerator() const noexcept { return generator_; }
    NPanel& GetGeneratorPanel() const noexcept { return *generatorPanel_; }
    NPanel& GetPostProcessorPanel() const noexcept { return *postProcessorPanel_; }
    NPanel& GetSampleAnalyzerPanel() const noexcept { return *analyzerPanel_; }
    /// The value controls in the order Harmonicity, Slope, Fullness, Fundamental minimum, Sharpen, Noise,
    /// Clean, Compress, Harmonize, Sample ratio.
    NControlValue* GetValueControl(int32_t index) const noexcept;
    NMultiLineEdit& GetReport() const noexcept { return *report_; }
    NGraphEditor& GetSampleEditor() const noexcept { return *sampleEditor_; }
    NGraphEditor& GetPeriodEditor() const noexcept { return *periodEditor_; }
    NAudioImageGraph& GetSampleImage() noexcept { return sampleImage_; }
    NAudioImageGraph& GetPeriodImage() noexcept { return periodImage_; }
    NLineGraphVertical& GetPositionLine() noexcept { return positionLine_; }
    const NCloseButtonBar& GetButtonBar() const noexcept { return buttonBar_; }

private:
    void BuildGeneratorPanel(NValueControlKind kind);
    void BuildPostProcessorPanel(NValueControlKind kind);
    void BuildAnalyzerPanel(NValueControlKind kind);
    NGraphEditor* BuildGraphEditor(NControl& parent, NString id, const NString& caption, const NString& help);
    /// One row of the value table into `panel`.
    void AddValue(NControl& panel, NValueControlKind kind, int32_t index);
    /// The stored sample reloaded from its path, the pictures of what the generator holds; failures
    /// ignored.
    void ShowStoredSample();
    void ShowSampleImage();
    void ShowPeriodImage();
    void OnValueControlChange(NOnNotifyParams& params);
    void OnPositionChange(NOnNotifyParams& params);

    NCloseButtonBar buttonBar_;
    NSignalGenerator& generator_;
    NControlWatch editorWatch_;
    NSignalGeneratorEditor* editor_ = nullptr;
    NAxisRendererPercents axis_;
    /// The dragged analysis position; written into the generator under its lock.
    double samplePosition_ = 0.0;
    NLineGraphVertical positionLine_;
    NAudioImageGraph sampleImage_;
    NAudioImageGraph periodImage_;
    NPanel* generatorPanel_ = nullptr;
    NPanel* postProcessorPanel_ = nullptr;
    NPanel* analyzerPanel_ = nullptr;
    std::array<NControlValue*, kValueCount> valueControls_{};
    NMultiLineEdit* report_ = nullptr;
    NGraphEditor* sampleEditor_ = nullptr;
    NGraphEditor* periodEditor_ = nullptr;
};
