/*
 * Builds and runs a window that tunes a generated series of harmonics and mixes it with harmonics
 * analysed from an audio file. The settings live in the signal generator's `harmonics` data and
 * the controls are bound to them; the window itself keeps just the position of the sample mark and
 * a copy of the analysed period for drawing. User changes end in `Regenerate`, which analyses
 * again, refreshes the report and period picture, recomputes the generator's table and then tells
 * the editor, if it still lives. `Actualise` goes the other way and brings outside changes of the
 * generator into the window. Reads and writes of the shared data mostly happen in short blocks
 * under the generator's lock, with file reading and widget updates outside them.
 */
#include "gui/graphs/NSignalGeneratorEditorHarmonicsGenerator.h"

#include "audiofiles/NAudioSample.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlValue.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/graphs/NAudioFileChoice.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLockedValue.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "values/NValueUnits.h"

#include <memory>
#include <utility>

namespace {

using CustomSample = NSignalGenerator::CustomSample;

/// One value control of the window: where its setting lives and how it is shown.
struct ValueRow {
    // Translated when the control is built, as is the help text, so the table holds the
    // untranslated strings.
    const char* label;
    const char* id;
    // Exactly one of `setting` and `postSetting` is set in a row. `SettingOf` tests this one first
    // and dereferences the other without a test, so a row with both null must not be added.
    double CustomSample::*setting;
    double NSignalGenerator::PostProcess::*postSetting;
    // Limits and default are fractions, not percentages: the maximum 1.0 of "Sample ratio" is the
    // 100% its help text speaks of.
    double minimum;
    double maximum;
    double defaultValue;
    const char* help;
};

// The position of a row is its identity. It is the index taken by `AddValue` and
// `GetValueControl`, and it decides the panel: 0 to 3 go to the generator panel, 4 to 8 to the
// post-processor and 9 to the analyzer. Inserting or moving a row means adjusting the two row
// constants below, and it shifts the indices that callers of `GetValueControl` use.
constexpr ValueRow kValueRows[NSignalGeneratorEditorHarmonicsGenerator::kValueCount] = {
    {"Harmonicity", "Harmonicity", &CustomSample::harmonicity, nullptr, -1.0, 1.0, 0.5,
     "<name>Harmonicity</name> controls the ratio between natural harmonics and those, which sound "
     "disharmonically (despite the title \"harmonics\"). At 100% only harmonics at whole multiples of the "
     "fundamental are generated, which gives a clean, tonal timbre. Lower values move more and more of the "
     "harmonics away from these multiples, so that the sound becomes metallic, bell-like or noisy; negative "
     "values favour the disharmonic ones."},
    {"Slope", "Slope", &CustomSample::slope, nullptr, -1.0, 1.0, -0.5,
     "<name>Slope</name> defines the amount of higher harmonics compared to lower ones. Negative values make "
     "the higher harmonics fall off, which gives a dark and soft timbre; positive values lift them above the "
     "lower ones, which gives a bright, thin and sharp timbre. 0% keeps all harmonics at similar levels."},
    {"Fullness", "Fullness", &CustomSample::fullness, nullptr, 0.0, 1.0, 0.5,
     "<name>Fullness</name> controls the number of generated harmonics. Low values leave only a few "
     "harmonics, so the timbre is hollow and simple; high values fill the spectrum with many of them, so the "
     "timbre becomes rich and dense."},
    {"Fundamental minimum", "FundamentalMinimum", &CustomSample::fundamentalMinimum, nullptr, 0.0, 1.0, 0.75,
     "<name>Fundamental minimum</name> controls the minimum level of the fundamental (1st harmonic). Most "
     "sounds have the fundamental very strong as it carries the pitch."},
    {"Sharpen", "Sharpen", nullptr, &NSignalGenerator::PostProcess::sharpen, -1.0, 1.0, 0.0,
     "<name>Sharpen</name> is a sort of soft compression/expanding unit. Values below 0% increase the level "
     "of "
     "silent harmonics, while values above 0% increase their level."},
    {"Noise", "Noise", nullptr, &NSignalGenerator::PostProcess::noise, 0.0, 1.0, 0.0,
     "<name>Noise</name> defines amount of noise added to the timbre. Noise can make the results dirty "
     "providing much richer timbres."},
    {"Clean", "Clean", nullptr, &NSignalGenerator::PostProcess::clean, 0.0, 1.0, 0.0,
     "<name>Clean</name> controls the threshold of a gate. It basically attenuates or removes harmonics "
     "below "
     "this level making the output cleaner."},
    {"Compress", "Compress", nullptr, &NSignalGenerator::PostProcess::compress, 0.0, 1.0, 0.0,
     "<name>Compress</name> smallers dynamic range of the harmonics by increasing levels of the silent ones, "
     "but keeping levels of the loud ones."},
    {"Harmonize", "Harmonize", nullptr, &NSignalGenerator::PostProcess::harmonize, 0.0, 1.0, 0.0,
     "<name>Harmonize</name> creates additional higher harmonics from existing ones. This is especially "
     "useful to transform rich dirty disharmonic timbres into similarly rich but more harmonic timbres."},
    {"Sample ratio", "SampleRatio", &CustomSample::sampleRatio, nullptr, 0.0, 1.0, 1.0,
     "<name>Sample ratio</name> controls the ratio between the harmonics generator and the sample analyzer. "
     "When this is 0% the sample analyzer is disabled. When this is 100% the harmonics generator is "
     "disabled."},
};

// First row of the post-processor panel, and so also the end (exclusive) of the generator panel's
// rows.
constexpr int32_t kFirstPostProcessorRow = 4;
// The single row of the analyzer panel, and the end (exclusive) of the post-processor's rows.
constexpr int32_t kSampleRatioRow = 9;

// Resolves a row to the live setting inside the generator. Row 0 gives `harmonics.harmonicity`;
// row 4 has a null `setting` and gives `harmonics.postProcess.sharpen`. The result is a reference
// into shared data, so the caller holds the generator's lock while binding to it.
double& SettingOf(NSignalGenerator& generator, const ValueRow& row) noexcept {
    return row.setting != nullptr ? generator.harmonics.*row.setting
                                  : generator.harmonics.postProcess.*row.postSetting;
}

NPanel& MakePanel(NControl& window, NString id, const char* caption, const char* help) {
    auto& panel = window.AddChild<NPanel>(std::move(id), true);
    // As tall as its rows: the style's default panel size would outgrow a short panel.
    panel.EditState().takesDefaultSize = false;
    panel.SetSize(0, 0);
    panel.SetCaption(NTranslate(caption), NCaptionType::Normal);
    panel.SetHelpText(NTranslate(help));
    return panel;
}

// A sample counts as present only with both frames and channels; one with a length but no channels
// is treated like an empty one, and the pictures then get a null sample.
bool HasData(const NAudioSample& sample) noexcept {
    return sample.GetLength() > 0 && sample.GetChannelCount() > 0;
}

} // namespace

// `editor` may be null, in which case the watch stays empty and changes are not reported to
// anyone. `positionLine_` is given the address of `samplePosition_`, so dragging the line changes
// the window's copy first, and `OnPositionChange` carries it to the generator.
NSignalGeneratorEditorHarmonicsGenerator::NSignalGeneratorEditorHarmonicsGenerator(
    NSignalGenerator& generator, NSignalGeneratorEditor* editor, NValueControlKind kind)
    : NWindow(editor, "NSignalGeneratorHarmonicsGenerator", NTranslate("Harmonics generator"), false),
      generator_(generator), editor_(editor), axis_(-100, 100, 50), positionLine_(&samplePosition_) {
    // A kind the factory does not know gets trackers.
    if (kind != NValueControlKind::Knob && kind != NValueControlKind::ValueButton)
        kind = NValueControlKind::Tracker;
    // Later accesses to the editor go through this watch and not through the raw pointer, because
    // the watch yields null once the editor is gone.
    if (editor != nullptr)
        editorWatch_ = editor->Watch();
    SetCaptionType(NCaptionType::Normal);
    SetHelpText(
        NTranslate("<name>Harmonics generator</name> is a powerful tool, that can generate various "
                   "harmonics-based timbres and even analyze a sample file and extract harmonics from "
                   "it."));
    // The values belong to the generator. Saved control states would be a second source for them,
    // which is why the value controls, the report and the graphs also switch off their own saving.
    EditState().saveSubcontrolState = false;
    buttonBar_ = NMakeCloseButtonBar(*this);
    {
        // The stored position is fetched before the analyzer panel is built, so the position line
        // already has its real value when it is added to the graph.
        const NSynchronizerLocker locker(generator_.GetLock());
        samplePosition_ = generator_.harmonics.samplePosition;
    }
    BuildGeneratorPanel(kind);
    BuildPostProcessorPanel(kind);
    BuildAnalyzerPanel(kind);
    // Must come after `BuildAnalyzerPanel`, which creates the two graph editors that this call
    // repaints.
    ShowStoredSample();
}

// The graphs and the axis are members of the window while the graph editors merely refer to them,
// so the links are cut here, before the members are destroyed. The loop asks both editors to
// remove all three graphs although an editor holds only some of them, and so relies on
// `RemoveGraph` accepting a graph that was not added.
NSignalGeneratorEditorHarmonicsGenerator::~NSignalGeneratorEditorHarmonicsGenerator() {
    // The graphs and the axis go before the graph editors, which the control tree deletes afterwards.
    for (NGraphEditor* editor : {sampleEditor_, periodEditor_}) {
        editor->SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
        for (NGraph* graph : {static_cast<NGraph*>(&positionLine_), static_cast<NGraph*>(&sampleImage_),
                              static_cast<NGraph*>(&periodImage_)})
            editor->RemoveGraph(*graph);
    }
}

// Creates the control for one table row in three layers: a percent value bound to the generator's
// setting, a wrapper that carries the generator's lock, and the control that owns both. The
// generator must outlive the control, because the value refers to the setting and does not copy
// it.
void NSignalGeneratorEditorHarmonicsGenerator::AddValue(NControl& panel, NValueControlKind kind,
                                                        int32_t index) {
    const ValueRow& row = kValueRows[index];
    NSynchronizer* lock = generator_.GetLock();
    std::unique_ptr<NValuePercents> value;
    {
        // Binding clamps the stored setting into the range: a write like any other.
        const NSynchronizerLocker locker(lock);
        value = std::make_unique<NValuePercents>(NValueRef<double>::Bind(SettingOf(generator_, row)),
                                                 row.minimum, row.maximum);
    }
    value->SetDefaultValue(row.defaultValue);
    // The lock is handed over as a pointer for later accesses; the locker above covers only the
    // binding and is already released here.
    auto locked = std::make_unique<NLockedValue>(std::unique_ptr<NValue>(std::move(value)), lock);
    NControlValue* control =
        panel.AddValueControl(kind, NTranslate(row.label), row.id, NOwnedPointer<NValue>(std::move(locked)));
    control->EditState().enableSaveState = false;
    control->SetHelpText(NTranslate(row.help));
    // Attached last, so that the clamping during binding cannot start an analysis while the window
    // is still being built. At that time `report_` and the graph editors are still null for the
    // first rows.
    control->changeEvent.AddHandler(this, &NSignalGeneratorEditorHarmonicsGenerator::OnValueControlChange);
    valueControls_[static_cast<size_t>(index)] = control;
}

void NSignalGeneratorEditorHarmonicsGenerator::BuildGeneratorPanel(NValueControlKind kind) {
    generatorPanel_ = &MakePanel(
        *this, "Generator", "Generator",
        "<name>Generator panel</name> contains parameters of the harmonics generator. They shape the series "
        "of "
        "harmonics step by step, so that you can tune a timbre you like; only the <reference>Random "
        "seed</reference> button changes its structure completely.");
    MakeLayout<NLayoutTop>().AddControl(*generatorPanel_);
    // Rows 0 to 3. The seed button is added to the layout after them.
    for (int32_t index = 0; index < kFirstPostProcessorRow; ++index)
        AddValue(*generatorPanel_, kind, index);
    auto& seed =
        generatorPanel_->AddChild<NButton>("NewSeed", NMakeTextContent(NTranslate("Random seed")), this,
                                           &NSignalGeneratorEditorHarmonicsGenerator::OnNewSeed);
    seed.SetHelpText(
        NTranslate("<name>Random seed button</name> generates a new series of harmonics. Pressing "
                   "this button will create a whole new timbre."));
    generatorPanel_->MakeLayout<NLayoutTop>().AddControl(seed);
}

void NSignalGeneratorEditorHarmonicsGenerator::BuildPostProcessorPanel(NValueControlKind kind) {
    postProcessorPanel_ = &MakePanel(
        *this, "PostProcessor", "Post-processor",
        "<name>Post-processor panel</name> contains parameters of the harmonics post-processor. The "
        "harmonics "
        "generator and the sample analyzer first make a series of harmonics each, mixed by <reference>Sample "
        "ratio</reference>; the post-processor then transforms that series into the final timbre.");
    MakeLayout<NLayoutTop>().AddControl(*postProcessorPanel_);
    // Rows 4 to 8; "Sample ratio" is left for the analyzer panel, as it mixes the two sources
    // before post-processing.
    for (int32_t index = kFirstPostProcessorRow; index < kSampleRatioRow; ++index)
        AddValue(*postProcessorPanel_, kind, index);
}

// Lays the panel out with the ratio and the load button at the top, the report at the bottom and
// the two graphs side by side in a row. It creates `report_`, `sampleEditor_` and `periodEditor_`,
// which `Regenerate`, `Actualise` and the destructor use without a null test, so it has to run
// during construction.
void NSignalGeneratorEditorHarmonicsGenerator::BuildAnalyzerPanel(NValueControlKind kind) {
    analyzerPanel_ = &MakePanel(
        *this, "SampleAnalyzer", "Sample analyzer",
        "<name>Sample analyzer panel</name> contains paramters of the sample analyzer. Without a loaded "
        "sample "
        "the analyzer is off. Only the path of the sample file is stored with the settings, so the sample "
        "works only on the same computer; the harmonics generated from it stay until the settings change.");
    SetLinkedControl(analyzerPanel_);
    AddValue(*analyzerPanel_, kind, kSampleRatioRow);

    auto& load = analyzerPanel_->AddChild<NButton>("File", NMakeTextContent(NTranslate("Load file")), this,
                                                   &NSignalGeneratorEditorHarmonicsGenerator::OnLoadFile);
    load.SetHelpText(NTranslate("<name>Load file button</name> lets you select a sample file to analyzer."));
    analyzerPanel_->MakeLayout<NLayoutTop>().AddControl(load);

    report_ = &analyzerPanel_->AddChild<NMultiLineEdit>("Log", NString());
    report_->SetControlType(NControlType::Panel);
    report_->SetOption(NEdit::Option::ReadOnly, true);
    report_->SetMinimalLines(2);
    // Two lines high: the graphs take the room the style's default edit height would.
    report_->EditState().takesDefaultSize = false;
    report_->SetSize(0, 0);
    report_->SetLayoutRatio(report_->GetLayoutRatioX(), 0);
    report_->EditState().enableSaveState = false;
    {
        // Shows the status left by the last analysis; opening the window does not analyse again.
        const NSynchronizerLocker locker(generator_.GetLock());
        report_->SetText(generator_.harmonics.status);
    }
    analyzerPanel_->MakeLayout<NLayoutBottom>().AddControl(*report_);

    auto& row = analyzerPanel_->MakeLayout<NLayoutHorizontal>();
    sampleEditor_ = BuildGraphEditor(
        *analyzerPanel_, "Sample", NTranslate("Sample"),
        NTranslate(
            "<name>Sample graph</name> shows the analyzed sample and contains a position mark which shows "
            "the position in the sample which is analyzed and the harmonics are extracted from. You can "
            "drag this vertical line to specify this position."));
    periodEditor_ = BuildGraphEditor(
        *analyzerPanel_, "SamplePeriod", NTranslate("Period"),
        NTranslate("<name>Period graph</name> shows the image of one period of the analyzed signal."));
    positionLine_.SetColorIndex(NStdColor::Red);
    positionLine_.SetOwnColor(NColor{0, 0, 0, 0});
    positionLine_.changeEvent.AddHandler(this, &NSignalGeneratorEditorHarmonicsGenerator::OnPositionChange);
    sampleEditor_->AddGraph(positionLine_, true);
    sampleEditor_->AddGraph(sampleImage_, true);
    periodEditor_->AddGraph(periodImage_, true);
    // Both pictures use a fixed range of -1 to 1, so a quiet sample looks small and is not
    // stretched to the graph's height.
    sampleEditor_->SetYRange(-1.0, 1.0);
    periodEditor_->SetYRange(-1.0, 1.0);
    row.AddControl(*sampleEditor_);
    row.AddControl(*periodEditor_);
}

// Creates one of the two graph editors. Both get the same `axis_` object, which stays owned by the
// window; that is why the destructor takes it away from each of them.
NGraphEditor* NSignalGeneratorEditorHarmonicsGenerator::BuildGraphEditor(NControl& parent, NString id,
                                                                         const NString& caption,
                                                                         const NString& help) {
    auto& editor = parent.AddChild<NGraphEditor>(std::move(id));
    editor.SetCaption(caption, NCaptionType::Small);
    editor.SetHelpText(help);
    editor.SetMinimalClientSize(kGraphWidth, kGraphHeight);
    editor.SetAxisRenderer(NGraphEditor::Axis::Y, &axis_);
    editor.SetOption(NGraphEditor::BottomLabels, false);
    editor.EditState().enableSaveState = false;
    return &editor;
}

// Loads the remembered file again if the generator has a path but no sample data, then shows both
// pictures. With data present or an empty path nothing is read. It neither analyses nor posts a
// change, so merely opening the window leaves the harmonics and the report alone.
void NSignalGeneratorEditorHarmonicsGenerator::ShowStoredSample() {
    try {
        NString path;
        bool loaded = false;
        {
            // Only the path and a flag are taken under the lock. The file is then read without it,
            // so a slow disk does not block other users of the generator.
            const NSynchronizerLocker locker(generator_.GetLock());
            path = generator_.harmonics.sampleFilePath;
            loaded = HasData(generator_.harmonics.source);
        }
        if (!loaded && !path.IsEmpty()) {
            NAudioSample sample;
            sample.LoadFile(path);
            const NSynchronizerLocker locker(generator_.GetLock());
            generator_.harmonics.source = sample;
        }
    } catch (const NException&) {
        // The stored path may name a file that is gone or unreadable: the window opens without it.
    }
    ShowSampleImage();
    ShowPeriodImage();
}

// Hands the picture the address of the generator's own sample, unlike `ShowPeriodImage`, which
// shows a copy. Code that replaces `source` while the picture is attached must detach it first, as
// `LoadSampleFile` does.
void NSignalGeneratorEditorHarmonicsGenerator::ShowSampleImage() {
    const bool present = HasData(generator_.harmonics.source);
    sampleImage_.SetSample(present ? &generator_.harmonics.source : nullptr);
    sampleEditor_->InvalidateInWindow();
}

void NSignalGeneratorEditorHarmonicsGenerator::ShowPeriodImage() {
    // A copy of the window's own: the plug-in's parameters analyse again from the host's thread, which
    // replaces the generator's period while the picture may be rendered from it.
    bool present = false;
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        present = HasData(generator_.harmonics.period);
        // Without data the old copy is overwritten by an empty sample, so the previous period is
        // not kept in memory.
        shownPeriod_ = present ? generator_.harmonics.period : NAudioSample();
    }
    periodImage_.SetSample(present ? &shownPeriod_ : nullptr);
    periodEditor_->InvalidateInWindow();
}

// Follows the order of `kValueRows`: 0 is "Harmonicity", 9 is "Sample ratio". An index outside the
// range, such as -1, gives null.
NControlValue* NSignalGeneratorEditorHarmonicsGenerator::GetValueControl(int32_t index) const noexcept {
    return index >= 0 && index < kValueCount ? valueControls_[static_cast<size_t>(index)] : nullptr;
}

// The common end of user changes; the caller must have stored its setting in the generator before.
// The status text is copied under the lock that covers the analysis, so report and result belong
// together, and the widgets are updated after the lock is released.
void NSignalGeneratorEditorHarmonicsGenerator::Regenerate() {
    NString report;
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        generator_.AnalyseCustomSample();
        report = generator_.harmonics.status;
    }
    report_->SetText(report);
    ShowPeriodImage();
    // Comes before the editor is told, so that its repaint and the listeners to its change meet
    // the recomputed table.
    generator_.UpdateTable();
    // Null if the window was built without an editor or the editor has been deleted; the generator
    // is updated all the same.
    if (NControl* editor = editorWatch_.Get()) {
        editor->InvalidateInWindow();
        editor->PostChange();
    }
}

// Pulls the position and the report from the generator after it was changed from elsewhere. It
// does not analyse and posts nothing, so an update from outside is not echoed back as a user
// change.
void NSignalGeneratorEditorHarmonicsGenerator::Actualise() {
    NString report;
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        // The position line reads this member, so it is refreshed before the sample graph is
        // repainted below; otherwise the line would stay at the old place.
        samplePosition_ = generator_.harmonics.samplePosition;
        report = generator_.harmonics.status;
    }
    NWindow::Actualise();
    report_->SetText(report);
    ShowPeriodImage();
    sampleEditor_->InvalidateInWindow();
}

// Shared by the value controls, whose setting is already written when the event arrives, and by
// the position line, which stores its value first.
void NSignalGeneratorEditorHarmonicsGenerator::OnParameterChange(NOnNotifyParams&) {
    Regenerate();
}

void NSignalGeneratorEditorHarmonicsGenerator::OnValueControlChange(NOnNotifyParams& params) {
    OnParameterChange(params);
    // The watch is asked again because the change just posted may have run handlers that deleted
    // the editor. The downcast is valid since the watch was taken from an `NSignalGeneratorEditor`
    // in the constructor.
    if (auto* editor = static_cast<NSignalGeneratorEditor*>(editorWatch_.Get()))
        editor->PostEditorEvent(NSpecialEditorEvent::HarmonicsRegenerated);
}

// The drag has changed only the window's `samplePosition_`. It is copied to the generator before
// `OnParameterChange`, as the analysis would otherwise still work from the old position.
void NSignalGeneratorEditorHarmonicsGenerator::OnPositionChange(NOnNotifyParams& params) {
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        generator_.harmonics.samplePosition = samplePosition_;
    }
    OnParameterChange(params);
}

// Replaces just the seed and keeps all the tuned values. The full 64 bits are used: a random
// number with the top bit set is stored as a negative seed, for example all ones as -1.
void NSignalGeneratorEditorHarmonicsGenerator::OnNewSeed(NOnClickParams&) {
    const uint64_t seed = NRandom64();
    {
        const NSynchronizerLocker locker(generator_.GetLock());
        generator_.harmonics.seed = static_cast<int64_t>(seed);
    }
    Regenerate();
}

void NSignalGeneratorEditorHarmonicsGenerator::OnLoadFile(NOnClickParams&) {
    // The watch lives on the stack, so it can still be asked if the window is deleted while the
    // dialog is open. No member may be touched before `IsAlive` has confirmed the window; a
    // cancelled dialog returns without that question.
    const NControlWatch self = Watch();
    NString path;
    if (!NChooseAudioFile(*this, NTranslate("Analyse audio file"), path) || !self.IsAlive())
        return;
    LoadSampleFile(path);
}

// Returns true once the file has become the generator's sample and the harmonics have been
// regenerated. On failure the generator keeps its former sample and path, and no analysis runs.
bool NSignalGeneratorEditorHarmonicsGenerator::LoadSampleFile(const NString& path) {
    try {
        // A sample of its own, so that a file that fails half-way leaves the generator's as it was.
        NAudioSample sample;
        sample.LoadFile(path);
        // The picture points straight at `harmonics.source`, so it is detached before the
        // assignment below replaces the data under it. `ShowSampleImage` attaches it again on both
        // the success and the failure path.
        sampleImage_.SetSample(nullptr);
        {
            const NSynchronizerLocker locker(generator_.GetLock());
            generator_.harmonics.source = sample;
            // Stored together with the data under one lock, so path and sample match;
            // `ShowStoredSample` uses the path to read the file again later.
            generator_.harmonics.sampleFilePath = path;
        }
    } catch (const NException& error) {
        // The picture is restored before the error box opens, so the former sample is visible
        // behind it. After the box closes no member is used, which keeps the return valid even if
        // the window was deleted meanwhile.
        ShowSampleImage();
        NShowErrorMessage(NMakeTextContent(error.Message()), this);
        return false;
    }
    ShowSampleImage();
    Regenerate();
    return true;
}
