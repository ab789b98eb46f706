/*
 * Builds and runs the editor of a signal generator, with one panel for the shape and one for the
 * harmonics. Edits go to working_, which is either a foreign master or the editor's own generator.
 * The shape rows edit private values that OnValueChange copies into the generator under its lock,
 * while the harmonic bars and the count write to the generator directly under that lock. After an
 * edit the table is recomputed with the lock released, then the view is repainted and the change
 * posted. Actualise is the opposite direction: it pulls the generator's settings back into the
 * controls.
 */
#include "gui/graphs/NSignalGeneratorEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NAlphaMaskFile.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLockedValue.h"
#include "gui/graphs/NSignalGeneratorModeMasks.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/layout/NLayoutSwitch.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuItem.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "values/NEnumNames.h"
#include "values/NUnitTexts.h"
#include "values/NValueNumber.h"
#include "values/NValueUnits.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Main shape positions are shape indexes with fractions: 3.5 lies halfway between shapes 3 and 4.
// The fine step is a hundredth of the way between two neighbours, the coarse step a tenth.
constexpr double kMainShapeStep = 0.01;
constexpr double kMainShapeCoarseStep = 0.1;
// Top of the main shape's range, used both as the limit of the tracker and for clamping a
// generator's stored position.
constexpr double kLastShape = 15.0;
constexpr int32_t kMaxHarmonicCount = NSignalGenerator::kHarmonicCount;
constexpr int32_t kDefaultHarmonicCount = 32;
constexpr double kSlightRandomAmount = 0.1;
constexpr double kFullRandomAmount = 1.0;
constexpr int32_t kGeneratorButtonWidth = 32;
/// Bit 4 of `NGetMouseKeyState`: Ctrl.
constexpr uint8_t kCtrlKeyState = 16;
// The row of the zero level in a preview: a sample of 1 lands on y 0 and a sample of -1 on y 24.
constexpr int32_t kPreviewMiddle = 12;
/// The failure of a GUI description's "type" that names no standard shape.
constexpr const char* kUnknownShapeMessage = "Invalid NSignalGeneratorShape identifier to parse ({0}).";
/// Room around the text inside a tracker, in style units.
constexpr int32_t kTrackerTextMargin = 12;

constexpr const char* kUsageText =
    "Signal-generator is an incredible way to select a custom shape. Click the preview with the "
    "<control>right mouse button</control> and choose one of the predefined shapes from the menu, which "
    "also offers <img icon=process> presets. The <name>Main shape</name> tracker combines adjacent shapes: "
    "any position between two of them blends the one into the other. <name>Custom shape</name> mixes in a "
    "shape you draw as an envelope (its <name>Edit</name> button opens the drawing), and <name>Step "
    "sequencer</name> adds a sequence of steps, each with a shape of its own. <name>Smoothness</name> "
    "diminishes abrupt edges of the result. The <name>Advanced</name> button opens the "
    "<reference>Advanced shape editor</reference> with transformations of the shape, added harmonics and "
    "a custom sample.";

/// A bar graph whose bars are written under the generator's lock.
class NLockedBarGraph final : public NBarGraph {
public:
    // The bars and their count stay in the generator; the graph holds bare pointers to them, so
    // the generator has to outlive it.
    NLockedBarGraph(float* values, int32_t* count, NSynchronizer* lock) noexcept
        : NBarGraph(values, count), lock_(lock) {}
    // Holds the lock for the write of a single bar. The table is recomputed later, by
    // OnGraphChange.
    void SetBar(int32_t index, float value) override {
        const NSynchronizerLocker locker(lock_);
        NBarGraph::SetBar(index, value);
    }

private:
    NSynchronizer* lock_;
};

// Wraps a value without taking ownership. The caller keeps the value alive for as long as the
// control that receives the pointer, which is why the destructor deletes the panels before the
// values go.
NOwnedPointer<NValue> Borrowed(NValue* value) {
    NOwnedPointer<NValue> pointer;
    pointer.Borrow(value);
    return pointer;
}

// Any number other than the value button's falls back to a tracker, so an unknown kind still gives
// usable rows.
NValueControlKind RowKind(int32_t kind) noexcept {
    return kind == static_cast<int32_t>(NValueControlKind::ValueButton) ? NValueControlKind::ValueButton
                                                                        : NValueControlKind::Tracker;
}

// The meaning of wide depends on the kind. For value buttons 0 and above give 1 and negatives give
// 0; for other kinds negatives give 0 and the rest is kept. So 0 is wide for value buttons but
// stays 0 for trackers.
int32_t NormalisedWide(int32_t kind, int32_t wide) noexcept {
    if (kind == static_cast<int32_t>(NValueControlKind::ValueButton))
        return wide >= 0 ? 1 : 0;
    return wide < 0 ? 0 : wide;
}

// The caller owns the mask and keeps it while a button content made from its pointer is in use.
std::unique_ptr<NAlphaMask> LoadMask(const std::array<uint8_t, 544>& block) {
    auto mask = std::make_unique<NAlphaMask>();
    NLoadAlphaMaskFromMemory(*mask, block.data(), static_cast<int32_t>(block.size()));
    return mask;
}

/// A finite value within 0..1 for a row; a damaged setting shows as 0.
double RowValue(double value) noexcept {
    // Finiteness is tested first because clamping a NaN returns the NaN. So 1.4 gives 1, while NaN
    // and both infinities give 0.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

} // namespace

// The lock spans the whole load, so a thread that takes the same lock does not see half of the old
// settings and half of the new ones.
bool NSignalGeneratorPresetContent::Load(NSignalGenerator& generator, NXMLItem& item, NObject* parent) {
    const NSynchronizerLocker locker(generator.GetLock());
    return NSettingsPresetContent<NSignalGenerator>::Load(generator, item, parent);
}

bool NSignalGeneratorPresetContent::Store(NSignalGenerator& generator, NXMLItem& item, int32_t presetCount,
                                          NObject* parent, bool keepName) {
    // The user is asked before the lock is taken, so other threads do not wait on the lock while
    // the prompt is open. A refused prompt stores nothing.
    if (!NPromptNewPresetName(item, presetCount, parent, keepName))
        return false;
    const NSynchronizerLocker locker(generator.GetLock());
    return generator.SaveToXML(item);
}

// Decides first which generator is edited, then builds what depends on it: the values, the graphs,
// the preset manager and the panels. The order matters because the later steps take pointers and
// the lock from working_.
NSignalGeneratorEditor::NSignalGeneratorEditor(NControl* parent, NString id, NSignalGenerator& generator,
                                               int32_t kind, int32_t wide)
    : NControl(parent, std::move(id)), kind_(kind), wide_(NormalisedWide(kind, wide)) {
    EditState().tabStop = false;
    SetControlType(NControlType::Control);
    shapeMask_ = LoadMask(kNSignalGeneratorShapeModeMask);
    harmonicsMask_ = LoadMask(kNSignalGeneratorHarmonicsModeMask);

    // Exists in both cases below. With a foreign master it merely refers to that master; otherwise
    // it is the generator being edited.
    own_ = std::make_unique<NSignalGenerator>();
    NSignalGenerator* master = generator.GetMaster();
    // A generator that is its own master counts as having none, so the editor works on its own one
    // instead of on the one passed in.
    if (master != nullptr && master != &generator) {
        own_->SetMaster(master);
        working_ = master;
    } else {
        // Without the copy flag the given settings are not taken over and the editor starts from a
        // newly constructed generator. The copy is made under the lock of the source, since
        // another thread may be writing there.
        if (generator.GetCopyFlag()) {
            const NSynchronizerLocker locker(generator.GetLock());
            *own_ = generator;
        }
        // The given generator may be destroyed right after the editor is built.
        own_->UseOwnLock();
        // Being its own master marks this generator as the one in charge, the same condition that
        // is tested above on the given generator.
        own_->SetMaster(own_.get());
        working_ = own_.get();
    }
    own_->SetCopyFlag(generator.GetCopyFlag());

    // These four values belong to the editor and are not bound to the generator, so a control can
    // change them without the lock. OnValueChange carries them over, and CopyRowsFromGenerator
    // brings them back.
    mainShapeValue_ = std::make_unique<NValueStepDouble>(NValueRef<double>(kDefaultShapePosition),
                                                         kMainShapeStep, 0.0, kLastShape);
    mainShapeValue_->SetFineStep(kMainShapeStep);
    mainShapeValue_->SetCoarseStep(kMainShapeCoarseStep);
    customDepthValue_ = std::make_unique<NValuePercents>(NValueRef<double>(0.0), 0.0, 1.0);
    stepDepthValue_ = std::make_unique<NValuePercents>(NValueRef<double>(0.0), 0.0, 1.0);
    smoothnessValue_ = std::make_unique<NValuePercents>(NValueRef<double>(0.0), 0.0, 1.0);
    // The lock and the array pointers below come from working_, so it has to be settled by now and
    // must not be switched to another generator while the graphs exist.
    NSynchronizer* lock = working_->GetLock();
    magnitudeGraph_ = std::make_unique<NLockedBarGraph>(working_->harmonics.magnitudes.data(),
                                                        &working_->harmonics.count, lock);
    phaseGraph_ = std::make_unique<NLockedBarGraph>(working_->harmonics.phases.data(),
                                                    &working_->harmonics.count, lock);
    harmonicLabels_ = std::make_unique<NAxisRendererList>();

    presetManager_.SetLibraryName("NSignalGenerator");
    presetManager_.SetManagedObject(working_);
    // Makes the manager report to this editor; RepaintAfterPreset then refreshes the controls
    // through Actualise.
    presetManager_.SetDisplay(this);
    presetManager_.presetLoaded.AddHandler(this, &NSignalGeneratorEditor::OnPresetChanged);
    // The generator keeps its current preset with its settings; the bar steps on from it.
    presetManager_.SetCurrentPreset(working_->GetCurrentPresetIndex());
    NPresetView::Of(presetManager_).ShowByName();
    NAddRandomButton(presetManager_, *this);
    NAddPresetButtons(presetManager_, *this, true, false);

    BuildModeColumn();
    // Both panels share one switch layout, and UpdateModeControls makes at most one of them
    // visible.
    auto& panels = MakeLayout<NLayoutSwitch>();
    shapePanel_ = &AddChild<NContainer>("ModeNormal");
    panels.AddControl(*shapePanel_);
    harmonicsPanel_ = &AddChild<NContainer>("ModeHarmonics");
    panels.AddControl(*harmonicsPanel_);
    BuildShapePanel();
    BuildHarmonicsPanel();
    // Has to follow BuildHarmonicsPanel, which creates the two graph editors whose axes are set
    // here. Actualise comes last because it touches the mode buttons, both panels and the rows
    // without checking that the buttons and panels exist.
    UpdateHarmonicsAxis();
    Actualise();
}

// C++ destroys the members of this class before the NControl base. If the panels were left to the
// base, their controls would still be alive when the values they borrow are gone.
NSignalGeneratorEditor::~NSignalGeneratorEditor() {
    // The panels' controls borrow the values, graphs and labels below: they go first, each panel whole
    // (its own destructor first, then its children).
    delete harmonicsPanel_;
    delete shapePanel_;
    signalTypeMenu_.reset();
    harmonicLabels_.reset();
    magnitudeGraph_.reset();
    phaseGraph_.reset();
    harmonicsWindow_.reset();
    stepSequencerWindow_.reset();
    advancedWindow_.reset();
}

// The two switchable buttons behave as a pair. They share one handler, which tells them apart by
// the sender and then sets both from the generator's mode. The button between them converts from
// shape to harmonics, and there is no button for the way back.
void NSignalGeneratorEditor::BuildModeColumn() {
    auto& column = MakeLayout<NLayoutLeft>();
    shapeModeButton_ = &AddChild<NButton>("ModeNormal", NMakeMaskContent(shapeMask_.get(), NStdColor::Text));
    shapeModeButton_->SetSwitchable(true);
    shapeModeButton_->SetHelpText(NTranslate(
        "<name>Shape button</name> lets you edit shape of the oscillator. This is especially advantageous "
        "for low-frequency oscillators, where the shape matters despite it doesn't have any physical "
        "meaning."));
    shapeModeButton_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnModeButton);
    column.AddControl(*shapeModeButton_);

    convertButton_ = &AddChild<NButton>("ModeNormal", NMakeStdIconContent(NStdIcon::Down), this,
                                        &NSignalGeneratorEditor::OnShapeToHarmonics);
    convertButton_->SetHelpText(
        NTranslate("<name><img icon=down> button</name> converts current shape into harmonic-based "
                   "representation. Note that since the number of harmonics is limited, the result will "
                   "not perfectly resemble the original shape."));
    convertButton_->SetLayoutRatio(convertButton_->GetLayoutRatioX(), 0);
    column.AddControl(*convertButton_);

    harmonicsModeButton_ =
        &AddChild<NButton>("ModeNormal", NMakeMaskContent(harmonicsMask_.get(), NStdColor::Text));
    harmonicsModeButton_->SetSwitchable(true);
    harmonicsModeButton_->SetHelpText(NTranslate(
        "<name>Harmonics button</name> lets you edit levels and phases of individual harmonics. This is "
        "especially advantageous for high-frequency oscillators, hence sound generators."));
    harmonicsModeButton_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnModeButton);
    column.AddControl(*harmonicsModeButton_);
}

// Controls take grid cells in the order they are added, so the sequence of the Add calls is the
// layout. The wide form uses five columns and puts Smoothness before Step sequencer. The narrow
// form uses three and widens the two rows that have no Edit button by one cell.
void NSignalGeneratorEditor::BuildShapePanel() {
    NContainer& panel = *shapePanel_;
    auto& trackers = panel.AddChild<NContainer>("Trackers");
    panel.MakeLayout<NLayoutTop>().AddControl(trackers);
    auto& advanced = trackers.AddChild<NButton>("Advanced", NMakeTextContent(NTranslate("Advanced")), this,
                                                &NSignalGeneratorEditor::OnAdvanced);
    trackers.MakeLayout<NLayoutRight>().AddControl(advanced);
    // The row helpers look this grid up again as the last layout of the container. It therefore
    // has to be made after the right-hand layout, and no further layout may be added before the
    // rows are in place.
    auto& grid = trackers.MakeLayout<NLayoutGrid>(IsWide() ? 5 : 3);
    (void)grid;

    mainShapeValue_->Set(working_->shapePosition);
    // A bare pointer is enough for the callback, because the callback is held by the very value it
    // points to.
    NValueStepDouble* shape = mainShapeValue_.get();
    // One callback serves both directions. Non-empty input is parsed into the value and an empty
    // string is returned; empty input asks for the display text, which is built from the position
    // and the shape names.
    mainShapeValue_->SetTextCallback([shape](const NString& input) {
        if (!input.IsEmpty()) {
            shape->ParseText(input);
            return NString();
        }
        return NSignalGeneratorShapeToText(shape->Get(), NStandardShapeNames());
    });
    if (IsWide()) {
        AddMainShapeRow(trackers, false);
        AddCustomShapeRow(trackers);
        AddSmoothnessRow(trackers, false);
        AddStepSequencerRow(trackers);
    } else {
        AddMainShapeRow(trackers, true);
        AddCustomShapeRow(trackers);
        AddStepSequencerRow(trackers);
        AddSmoothnessRow(trackers, true);
    }

    viewer_ = &panel.AddChild<NSignalGeneratorViewer>("Viewer", *working_,
                                                      NSignalGeneratorViewer::Source::Displayed);
    panel.SetLinkedControl(viewer_);
    // The viewer gets a pointer straight into the generator, so dragging the phase bypasses the
    // four private values.
    viewer_->SetEditableValue(&working_->operations.phase);
    // A change in the viewer recomputes the table like a row change does, but goes to
    // OnValueChange directly, so no RowValues event is posted. The phase has its own event two
    // lines below.
    viewer_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnValueChange);
    viewer_->rightClickEvent.AddHandler(this, &NSignalGeneratorEditor::ShowSignalTypeMenu);
    viewer_->phaseEvent.AddHandler(this, &NSignalGeneratorEditor::OnViewerPhase);
}

namespace {

// Null when the control has no layout; callers also have to expect a layout that is not a grid.
NLayout* LastLayoutOf(NControl& control) {
    const NList<NLayout*>& layouts = control.GetLayouts();
    return layouts.IsEmpty() ? nullptr : layouts[layouts.GetCount() - 1];
}

/// The row's value control spans two cells; the cell it covers is skipped.
void SpanTwoCells(NControl& row, NControl& panel) {
    // Two columns by one row. The grid does not learn of the span from this call, hence the extra
    // cell appended below.
    row.SetSpans(2, 1);
    if (auto* grid = dynamic_cast<NLayoutGrid*>(LastLayoutOf(panel)))
        grid->Append(1);
}

/// The minimal client width, in style units, at which the main shape's control shows its widest text, a
/// blend of two neighbouring shapes, in its style; 0 without a style.
int32_t WidestShapeTextWidth(NControl& row) {
    const NMeasuringDrawer drawer(row);
    // Converts a hundred units at once to keep two more digits of the scale in integer arithmetic.
    // The result is also the divisor below, so zero or less is turned away.
    const int32_t pixelsPerHundred = NStyleConvertSizeX(&row, 100);
    if (drawer.Get() == nullptr || pixelsPerHundred <= 0)
        return 0;
    const auto names = NStandardShapeNames();
    int32_t widest = 0;
    for (int32_t shape = 0; shape < static_cast<int32_t>(kLastShape); ++shape) {
        // A position between two whole numbers makes the text name both neighbours, which is
        // longer than a single name.
        const NContentRef text = NMakeTextContent(NSignalGeneratorShapeToText(shape + 0.55, names));
        widest = std::max(widest, text->GetNeededWidth(*drawer.Get()));
    }
    // Rounds up so that the text is not short of a pixel. With 151 pixels at 150 pixels per
    // hundred units, (15100 + 149) / 150 gives 101, and the margin makes it 113.
    return (widest * 100 + pixelsPerHundred - 1) / pixelsPerHundred + kTrackerTextMargin;
}

/// The Edit button of a row, in the grid after the row's control.
NButton& AddEditButton(NControl& panel, NSignalGeneratorEditor& editor,
                       void (NSignalGeneratorEditor::*onClick)(NOnClickParams&)) {
    auto& button = panel.AddChild<NButton>("edit", NMakeTextContent(NTranslate("Edit")), &editor, onClick);
    button.SetLayoutRatio(0, button.GetLayoutRatioY());
    if (auto* grid = dynamic_cast<NLayoutGrid*>(LastLayoutOf(panel)))
        grid->AddControl(button);
    return button;
}

} // namespace

// The row borrows the private value, whose text callback BuildShapePanel has already set. That
// matters for the width measured at the end, which assumes the texts are names of shapes.
void NSignalGeneratorEditor::AddMainShapeRow(NControl& grid, bool gridCare) {
    mainShapeRow_ = grid.AddValueControlInRow(RowKind(kind_), NTranslate("Main shape"), "Shape",
                                              Borrowed(mainShapeValue_.get()));
    // Takes typed entry away from the row. The value button option is also dropped unless the row
    // is of that kind.
    uint8_t options = mainShapeRow_->GetOptions() & ~NControlValue::kTextEntry;
    if (RowKind(kind_) != NValueControlKind::ValueButton)
        options &= ~NControlValue::kValueButton;
    mainShapeRow_->SetOptions(options);
    // The position is saved as part of the generator in SaveState. A second copy kept by the row
    // could disagree with it when the state is loaded.
    mainShapeRow_->EditState().enableSaveState = false;
    mainShapeRow_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnRowChange);
    if (gridCare)
        SpanTwoCells(*mainShapeRow_, grid);
    else
        // In one cell the blended shapes' names would be clipped.
        mainShapeRow_->SetMinimalClientSize(WidestShapeTextWidth(*mainShapeRow_), 0);
}

// The value is filled before the control is made, so the row opens with the generator's depth. A
// depth that is out of range or not finite is corrected for display by RowValue.
void NSignalGeneratorEditor::AddCustomShapeRow(NControl& grid) {
    customDepthValue_->Set(RowValue(working_->envelopeDepth));
    customShapeRow_ = grid.AddValueControlInRow(RowKind(kind_), NTranslate("Custom shape"), "EnvelopeDepth",
                                                Borrowed(customDepthValue_.get()));
    customShapeRow_->EditState().enableSaveState = false;
    customShapeRow_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnRowChange);
    AddEditButton(grid, *this, &NSignalGeneratorEditor::OnCustomShapeEdit);
}

// Same pattern as the custom shape row, with the sequencer's depth and its own editing window
// behind the Edit button.
void NSignalGeneratorEditor::AddStepSequencerRow(NControl& grid) {
    stepDepthValue_->Set(RowValue(working_->steps.depth));
    stepSequencerRow_ = grid.AddValueControlInRow(RowKind(kind_), NTranslate("Step sequencer"), "StepDepth",
                                                  Borrowed(stepDepthValue_.get()));
    stepSequencerRow_->EditState().enableSaveState = false;
    stepSequencerRow_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnRowChange);
    AddEditButton(grid, *this, &NSignalGeneratorEditor::OnEditStepSequencer);
}

// Has no Edit button. In the narrow grid the control therefore spans the cell where the other rows
// have one.
void NSignalGeneratorEditor::AddSmoothnessRow(NControl& grid, bool gridCare) {
    smoothnessValue_->Set(RowValue(working_->smoothness));
    smoothnessRow_ = grid.AddValueControlInRow(RowKind(kind_), NTranslate("Smoothness"), "Smoothness",
                                               Borrowed(smoothnessValue_.get()));
    smoothnessRow_->EditState().enableSaveState = false;
    smoothnessRow_->changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnRowChange);
    if (gridCare)
        SpanTwoCells(*smoothnessRow_, grid);
}

void NSignalGeneratorEditor::BuildHarmonicsPanel() {
    NContainer& panel = *harmonicsPanel_;
    // Unlike the shape rows, this value is bound to the generator's own field. The lower limit of
    // 1 keeps at least one harmonic.
    auto count =
        std::make_unique<NValueInt>(NValueRef<int>::Bind(working_->harmonics.count), 1, kMaxHarmonicCount);
    count->SetDefaultValue(kDefaultHarmonicCount);
    // Since the tracker writes straight into the generator, the value is wrapped to take the lock
    // at each access. Ownership goes from the count to the wrapper and from there to the tracker.
    auto lockedCount = std::make_unique<NLockedValue>(std::move(count), working_->GetLock());
    auto& tracker = panel.AddChild<NTracker>("Count", NOwnedPointer<NValue>(std::move(lockedCount)));
    tracker.EditState().enableSaveState = false;
    countControl_ = &tracker;
    panel.AddLabeledControl(NTranslate("Count"), &tracker);
    // By the time the handler runs, the new count is already in the generator, so the handler only
    // has to refresh what depends on it.
    tracker.changeEvent.AddHandler(this, &NSignalGeneratorEditor::OnCountChanged);

    auto& buttons = panel.MakeLayout<NLayoutLeft>();
    auto& generatorButton = panel.AddChild<NButton>("Generator", NMakeStdIconContent(NStdIcon::Process), this,
                                                    &NSignalGeneratorEditor::OnHarmonicsGenerator);
    generatorButton.SetHelpText(
        NTranslate("<name><img icon=process> button</name> shows a powerful harmonics generator, which can "
                   "create unlimited number of various timbres and even analyze a sample and extract "
                   "harmonics from it."));
    generatorButton.SetMinimalClientSize(kGeneratorButtonWidth, 0);
    buttons.AddControl(generatorButton);
    auto& randomize = panel.AddChild<NButton>("Random", NMakeTextContent(NTranslate("Randomize")), this,
                                              &NSignalGeneratorEditor::OnRandomize);
    randomize.SetHelpText(NTranslate(
        "<name>Randomize button</name> selects random parameters for the harmonics generator, so you can use "
        "it to instantly get a random sound character. Hold <control>Ctrl</ctrl> to slightly modify "
        "existing generator settings instead of completely changing them."));
    buttons.AddControl(randomize);

    auto& graphs = panel.MakeLayout<NLayoutVertical>();
    // Gives both graph editors the same setup. The graph is passed by reference and stays owned by
    // this class; the editor is a child of the panel, and the returned pointer is a plain
    // reference to it.
    const auto makeEditor = [&](const char* id, const char* help, NBarGraph& graph) {
        auto& editor = panel.AddChild<NGraphEditor>(id);
        editor.SetHelpText(NTranslate(help));
        editor.SetOption(NGraphEditor::ZoomX, false);
        editor.SetOption(NGraphEditor::ZoomY, false);
        editor.SetOption(NGraphEditor::BottomLabels, false);
        editor.SetControlType(NControlType::NoBackground);
        editor.AddGraph(graph, true);
        graphs.AddControl(editor);
        // Both graphs use one handler, which finds out from the sender whether a level or a phase
        // was changed.
        graph.itemEvent.AddHandler(this, &NSignalGeneratorEditor::OnGraphChange);
        return &editor;
    };
    magnitudeEditor_ =
        makeEditor("Magnitudes", "<name>Magnitudes graph</name> contains levels of the individual harmonics.",
                   *magnitudeGraph_);
    phaseEditor_ = makeEditor(
        "Phases", "<name>Phases graph</name> contains phases of the individual harmonics.", *phaseGraph_);
}

// Null for an index out of range and also for a shape whose preview has not been drawn yet, which
// happens when the signal type menu is first opened.
const NBitmap* NSignalGeneratorEditor::GetPreview(int32_t index) const noexcept {
    return index >= 0 && index < kStandardShapeCount ? previews_[index].Get() : nullptr;
}

// ---- NControl.

uint8_t NSignalGeneratorEditor::GetPlasticDirections() {
    return 3;
}

void NSignalGeneratorEditor::OnPlacementChanged() {
    NControl::OnPlacementChanged();
    Actualise();
}

// Brings the whole editor in line with the generator after something other than its own controls
// has changed it: a preset, a loaded state or a description. It posts no change event; callers
// that need one post it themselves.
void NSignalGeneratorEditor::Actualise() {
    InvalidateInWindow();
    // Has to come before the rows are refreshed, since they show the private values. The count row
    // needs no copy because it reads the generator through its locked value.
    CopyRowsFromGenerator();
    for (NControlValue* row :
         {mainShapeRow_, customShapeRow_, stepSequencerRow_, smoothnessRow_, countControl_})
        if (row != nullptr)
            row->Actualise();
    working_->UpdateTable();
    InvalidateInWindow();
    UpdateModeControls();
    // The open windows show settings a preset or a state load has just replaced.
    for (NControl* window : {advancedWindow_.get(), stepSequencerWindow_.get(), harmonicsWindow_.get()})
        if (window != nullptr)
            window->Actualise();
}

// A single lock scope makes the four settings come from the same moment, even if another thread is
// writing them.
void NSignalGeneratorEditor::CopyRowsFromGenerator() {
    const NSynchronizerLocker locker(working_->GetLock());
    const double shape = working_->shapePosition;
    // A position that is not finite falls back to the default shape, not to 0 as the depths do. A
    // finite one is clamped, so 20 shows as 15 and -1 as 0.
    mainShapeValue_->Set(std::isfinite(shape) ? std::clamp(shape, 0.0, kLastShape) : kDefaultShapePosition);
    customDepthValue_->Set(RowValue(working_->envelopeDepth));
    stepDepthValue_->Set(RowValue(working_->steps.depth));
    smoothnessValue_->Set(RowValue(working_->smoothness));
}

void NSignalGeneratorEditor::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate("Signal-generator editor"));
    item.SetAttribute("control", NTranslate(kUsageText));
}

bool NSignalGeneratorEditor::HasItemHints() {
    return true;
}

// The type attribute is optional, and without it the generator is left alone. An unknown name
// throws before anything is written, so the generator keeps its position.
void NSignalGeneratorEditor::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    const NString* type = NFindDescriptionText(element, "type");
    if (type == nullptr)
        return;
    // Built on the first call that needs it and shared by later ones. The index found is used
    // directly as the position, so the order of the names has to match the order of the shapes.
    static const NEnumNames shapes(NStandardShapeNames(), {});
    const int shape = shapes.Find(*type);
    if (shape < 0)
        throw NException(NFormatter(kUnknownShapeMessage).Arg(*type).GetText());
    {
        // The lock is released before Actualise, which takes it again to copy the rows.
        const NSynchronizerLocker locker(working_->GetLock());
        working_->shapePosition = shape;
    }
    Actualise();
}

// The result tells whether anything was recorded, by the base class or here.
bool NSignalGeneratorEditor::SaveState(NXMLItem& item) {
    bool recorded = NControl::SaveState(item);
    // A generator that belongs to another object (the host's project) is not the window state's to keep.
    if (OwnsWorkingGenerator()) {
        // Reuses an existing sub-item, so saving twice into the same item does not add a second
        // one.
        NXMLItem* value = item.FindSubItem("value");
        if (value == nullptr)
            value = item.AddSubItem("value");
        const NSynchronizerLocker locker(working_->GetLock());
        working_->SaveToXML(*value);
        recorded = true;
    }
    return recorded;
}

void NSignalGeneratorEditor::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    if (OwnsWorkingGenerator()) {
        if (NXMLItem* value = item.FindSubItem("value")) {
            // The locker stands inside the try block, so an exception releases the lock before
            // Actualise asks for it again.
            try {
                const NSynchronizerLocker locker(working_->GetLock());
                working_->LoadFromXML(*value);
            } catch (const NException&) {
                // A damaged state keeps what was read; the table below follows it.
            }
        }
    }
    // Runs even when there was nothing to load or the load failed, so the table and the controls
    // match whatever the generator now holds.
    Actualise();
}

// ---- NSpecialParameterEditor and NPresetDisplay.

void NSignalGeneratorEditor::Invalidate() {
    InvalidateAll();
}

// Any view other than the advanced one and the step sequencer leads to the harmonics window. A
// window that has not been created is skipped.
void NSignalGeneratorEditor::RepaintView(NSpecialEditorView view) {
    NControl* window = view == NSpecialEditorView::Advanced        ? advancedWindow_.get()
                       : view == NSpecialEditorView::StepSequencer ? stepSequencerWindow_.get()
                                                                   : harmonicsWindow_.get();
    if (window != nullptr)
        window->Repaint();
}

// A preset has replaced the settings behind the controls, so they are pulled in before the
// repaint.
void NSignalGeneratorEditor::RepaintAfterPreset() {
    Actualise();
    Repaint();
}

// Tells listeners which part was edited, in addition to the general change notice. The item is the
// index of a bar or harmonic where the event has one.
void NSignalGeneratorEditor::PostEditorEvent(NSpecialEditorEvent event, int32_t item) {
    specialChangeEvent_.Post(&gEventProcessor, NOnSpecialEditorChangeParams{nullptr, this, event, item});
}

// The common end of an edit. The table comes first, so that both the repaint and the listeners of
// the change work with the new curve. Callers have to leave their own lock scope before calling
// it.
void NSignalGeneratorEditor::RecomputeAndNotify() {
    working_->UpdateTable();
    InvalidateInWindow();
    PostChange();
}

// ---- Modes.

void NSignalGeneratorEditor::UpdateModeControls() {
    const auto mode = static_cast<int32_t>(working_->mode);
    shapeModeButton_->SetSwitched(mode == 0);
    harmonicsModeButton_->SetSwitched(mode == 1);
    shapePanel_->SetVisible(mode == 0);
    harmonicsPanel_->SetVisible(mode == 1);
    convertButton_->SetEnabled(mode == 0);
}

void NSignalGeneratorEditor::OnModeButton(NOnNotifyParams& params) {
    // Any sender other than the harmonics button selects the normal mode.
    const NSignalGeneratorMode mode = params.sender == harmonicsModeButton_ ? NSignalGeneratorMode::Harmonics
                                                                            : NSignalGeneratorMode::Normal;
    {
        const NSynchronizerLocker locker(working_->GetLock());
        working_->mode = mode;
    }
    working_->UpdateTable();
    UpdateModeControls();
    Repaint();
    PostChange();
}

void NSignalGeneratorEditor::OnShapeToHarmonics(NOnClickParams&) {
    {
        const NSynchronizerLocker locker(working_->GetLock());
        // Works on a copy of the period, so the input of the analysis stays the same even if
        // setting the harmonics touches the generator's table.
        const std::vector<float> period(working_->GetTable(),
                                        working_->GetTable() + NSignalGenerator::kTableSize);
        working_->SetHarmonicsFromPeriod(period.data());
    }
    // Reads the mode again, so the panels follow if the conversion has changed it.
    UpdateModeControls();
    Repaint();
    PostChange();
}

// Writes the chosen index back to the generator, so that it is kept with the settings. The
// controls are not reloaded here; that happens in RepaintAfterPreset.
void NSignalGeneratorEditor::OnPresetChanged(NOnNotifyParams&) {
    working_->SetCurrentPresetIndex(presetManager_.GetCurrentPreset());
    Repaint();
    PostChange();
}

// ---- Harmonics.

void NSignalGeneratorEditor::OnRandomize(NOnClickParams&) {
    // Ctrl is read at the moment of the click: 0.1 varies the present settings slightly, 1.0
    // replaces them in full.
    const double amount =
        (NGetMouseKeyState() & kCtrlKeyState) != 0 ? kSlightRandomAmount : kFullRandomAmount;
    {
        const NSynchronizerLocker locker(working_->GetLock());
        // Both steps share one lock scope, so a thread that takes the lock does not find new
        // random settings next to an analysis made for the old ones.
        working_->Randomize(amount);
        working_->AnalyseCustomSample();
    }
    working_->UpdateTable();
    InvalidateAll();
    PostChange();
    PostEditorEvent(NSpecialEditorEvent::HarmonicsRegenerated);
}

// The locked value has already stored the count. The axis is rebuilt as well, because its marks
// depend on how many harmonics there are.
void NSignalGeneratorEditor::OnCountChanged(NOnNotifyParams&) {
    working_->UpdateTable();
    UpdateHarmonicsAxis();
    InvalidateAll();
    PostChange();
}

void NSignalGeneratorEditor::UpdateHarmonicsAxis() {
    // The editors hold a pointer to the shared label list. It is detached while the marks are
    // cleared and rebuilt, then attached again to both.
    magnitudeEditor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    phaseEditor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    harmonicLabels_->ClearMarks();
    int32_t count = 0;
    {
        const NSynchronizerLocker locker(working_->GetLock());
        // The lower limit also protects the division below from a count of 0.
        count = std::clamp(working_->harmonics.count, 1, kMaxHarmonicCount);
    }
    // Places one mark more than there are harmonics, from 0 at the left edge to the count at the
    // right. With 32 harmonics there are 33 marks, and number 16 sits at 0.5.
    for (int32_t i = 0; i <= count; ++i)
        harmonicLabels_->AddMark(static_cast<double>(i) / count, NMakeTextContent(NIntegerToString(i)));
    magnitudeEditor_->SetAxisRenderer(NGraphEditor::Axis::X, harmonicLabels_.get());
    phaseEditor_->SetAxisRenderer(NGraphEditor::Axis::X, harmonicLabels_.get());
    Repaint();
}

// The bar itself was written under the lock by the graph's SetBar; what remains is the table, the
// repaint and the two notices.
void NSignalGeneratorEditor::OnGraphChange(NOnItemParams<int32_t>& params) {
    RecomputeAndNotify();
    PostEditorEvent(params.sender == magnitudeGraph_.get() ? NSpecialEditorEvent::HarmonicMagnitude
                                                           : NSpecialEditorEvent::HarmonicPhase,
                    params.item);
}

// ---- Shape mode.

void NSignalGeneratorEditor::OnValueChange(NOnNotifyParams&) {
    {
        const NSynchronizerLocker locker(working_->GetLock());
        working_->shapePosition = mainShapeValue_->Get();
        working_->envelopeDepth = customDepthValue_->Get();
        working_->steps.depth = stepDepthValue_->Get();
        working_->smoothness = smoothnessValue_->Get();
    }
    RecomputeAndNotify();
}

// The event about the rows follows the general change notice, and both come after the table has
// been recomputed.
void NSignalGeneratorEditor::OnRowChange(NOnNotifyParams& params) {
    OnValueChange(params);
    PostEditorEvent(NSpecialEditorEvent::RowValues);
}

// Passes the viewer's phase event on to the editor's listeners. The table is not touched here.
void NSignalGeneratorEditor::OnViewerPhase(NOnNotifyParams&) {
    PostEditorEvent(NSpecialEditorEvent::ViewerPhase);
}

void NSignalGeneratorEditor::OnAdvancedHarmonicLevel(NOnItemParams<int32_t>& params) {
    PostEditorEvent(NSpecialEditorEvent::AddedHarmonicLevel, params.item);
}

void NSignalGeneratorEditor::OnAdvancedHarmonicPhase(NOnItemParams<int32_t>& params) {
    PostEditorEvent(NSpecialEditorEvent::AddedHarmonicPhase, params.item);
}

// ---- The signal type menu.

void NSignalGeneratorEditor::ShowSignalTypeMenu(NOnClickParams&) {
    auto menu = std::make_unique<NMenu>(this, "SignalTypeMenu");
    // The reference stays valid after the move below, because moving the pointer does not move the
    // menu.
    NMenu& shown = *menu;
    signalTypeMenu_ = std::move(menu);
    shown.SetColumnCount(2);
    const auto names = NStandardShapeNames();
    for (int32_t shape = 0; shape < kStandardShapeCount; ++shape) {
        // Previews are drawn on demand and kept for later menus, so they keep the style colours of
        // the menu they were first drawn for.
        if (previews_[shape].Get() == nullptr)
            RenderPreview(shape, shown);
        // The shape's index serves as the item's id. The two special ids below therefore have to
        // lie outside the range of the shapes.
        shown.AddItem(std::make_unique<NMenuItem>(
            NMakeTextBitmapContent(NString(names[shape]), previews_[shape].Get(), NContentLayout::ImageLeft),
            shape));
    }
    shown.AddSeparator();
    shown.AddSeparator();
    shown.AddItem(std::make_unique<NMenuItem>(
        NTranslate("Presets"), NTranslate("Shows preset manager window."), NStdIcon::Process, kPresetsItem));
    shown.AddItem(std::make_unique<NMenuItem>(NTranslate("Randomize"),
                                              NTranslate("Generates random settings using presets."),
                                              NStdIcon::Process, kRandomizeItem));
    shown.OnChosen.AddHandler(this, &NSignalGeneratorEditor::OnSignalTypeChosen);
    shown.Show(this);
}

// Draws one period as filled columns from the zero level with the curve on top, and stores the
// bitmap in its slot when it is finished.
void NSignalGeneratorEditor::RenderPreview(int32_t index, NControl& menu) {
    auto bitmap = std::make_unique<NBitmap>(kPreviewWidth, kPreviewHeight);
    NStyle* style = menu.GetStyle();
    // Without a style there are no colours to draw with. The slot stays empty, the menu item gets
    // no picture, and the next opening tries again.
    if (style == nullptr)
        return;
    NDrawerUsingStyle<NDrawerToNBitmap> drawer(&menu, *style);
    drawer.SetTarget(bitmap.get());
    const NColor shape = drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Shape));
    bitmap->Fill(NColor{shape.blue, shape.green, shape.red, 0});
    // The columns use the complement of the shape's colour, for example 55 where the shape has
    // 200, so that the curve stands out against them.
    const NColor inverted{static_cast<uint8_t>(255 - shape.blue), static_cast<uint8_t>(255 - shape.green),
                          static_cast<uint8_t>(255 - shape.red), shape.alpha};
    const NSignalTable& table = NInitSignalGeneratorTables().shapes[index];
    std::vector<NPrecisePoint> points;
    points.reserve(kPreviewWidth);
    for (int32_t i = 0; i < kPreviewWidth; ++i) {
        // Spreads the table evenly over the width. As i stays below the width, the index stays
        // below the table size.
        const float sample = table[(i * NSignalGenerator::kTableSize) / kPreviewWidth];
        // Cut toward zero to a whole pixel: 0.5 gives 6 and a column from 6 to 12, while -0.5
        // gives -6 and a column from 12 to 18. The min and max keep the top above the bottom for
        // either sign.
        const auto k = static_cast<int32_t>(kPreviewMiddle * sample);
        drawer.FillRectangle(i, std::min(kPreviewMiddle - k, kPreviewMiddle), i,
                             std::max(kPreviewMiddle - k, kPreviewMiddle), inverted, NColorOp::Overlay);
        // The curve keeps the fraction that the columns lose, which makes it smoother than their
        // tops.
        points.push_back(
            {static_cast<double>(i), kPreviewMiddle - kPreviewMiddle * static_cast<double>(sample)});
    }
    NDrawPolyLinePoints(drawer, points, NColor{shape.blue, shape.green, shape.red, 255}, NColorOp::Overlay);
    // Hands over the bitmap at the very end, so the cache does not receive a half-drawn preview.
    // The drawer's pointer to it stays valid, as the bitmap itself does not move.
    previews_[index].Own(std::move(bitmap));
}

void NSignalGeneratorEditor::OnSignalTypeChosen(NOnNotifyParams&) {
    if (signalTypeMenu_ == nullptr)
        return;
    const int32_t chosen = signalTypeMenu_->GetChosenId();
    // A negative id means that no item was chosen.
    if (chosen < 0)
        return;
    // The special items are handled before the range check at the end, which passes on nothing but
    // ids of standard shapes.
    if (chosen == kPresetsItem) {
        RunPresetOperation([this](PresetManager& manager) { return NShowPresetWindow(manager, this); });
        return;
    }
    if (chosen == kRandomizeItem) {
        try {
            RunPresetOperation([](PresetManager& manager) { return manager.LoadRandomPreset(); });
        } catch (const NException& error) {
            // A damaged preset among those drawn: the user hears of it, as from the caption's Random.
            NShowPresetFailure(error, this);
        }
        return;
    }
    // An id beyond the shapes that is not one of the special items is ignored.
    if (chosen < kStandardShapeCount)
        ChooseStandardShape(chosen);
}

// Sets the private value along with the generator. If it kept the old position, the next change of
// any row would write that position back through OnValueChange.
void NSignalGeneratorEditor::ChooseStandardShape(int32_t shape) {
    mainShapeValue_->Set(shape);
    if (mainShapeRow_ != nullptr)
        mainShapeRow_->Actualise();
    {
        // The scope ends before the recomputation, as in the other edits.
        const NSynchronizerLocker locker(working_->GetLock());
        working_->shapePosition = shape;
    }
    RecomputeAndNotify();
}

// Draws one segment fewer than there are points, so a single point or none draws nothing.
void NDrawPolyLinePoints(NDrawer& drawer, std::span<const NPrecisePoint> points, NColor color, NColorOp op) {
    if (points.size() < 2)
        return;
    // The first point sets the pen; each segment then starts where the previous one ended, so the
    // points are not repeated.
    drawer.MoveToF(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        drawer.LineToF(points[i].x, points[i].y, color, op);
}
