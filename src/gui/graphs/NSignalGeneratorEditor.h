#pragma once

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/containers/NOwnedPointer.h"
#include "graphics/NBitmap.h"
#include "graphics/NColorOp.h"
#include "gui/controls/NControl.h"
#include "plugin/special/NSpecialParameterLinks.h"
#include "presets/NPresetContent.h"
#include "presets/NPresetManagerT.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class NAlphaMask;
class NAxisRendererList;
class NBarGraph;
class NBitmap;
class NButton;
class NContainer;
class NDrawer;
class NControlValue;
class NGraphEditor;
class NMenu;
class NSignalGeneratorViewer;
class NValuePercents;
class NValueStepDouble;

/// Moves to the first point and draws antialiased lines through the others in order; nothing for fewer
/// than two points.
void NDrawPolyLinePoints(NDrawer& drawer, std::span<const NPrecisePoint> points, NColor color, NColorOp op);

/// The preset content of a signal generator: its settings by `SaveToXML` and `LoadFromXML` (which
/// recomputes the table), each under the generator's lock, shown by name with the name prompt.
struct NSignalGeneratorPresetContent {
    static bool Load(NSignalGenerator& generator, NXMLItem& item, NObject* parent);
    static bool Store(NSignalGenerator& generator, NXMLItem& item, int32_t presetCount, NObject* parent,
                      bool keepName);
};

/// The control in which the user shapes a signal generator (an oscillator's wave table), in one of two
/// modes that follow the generator's mode:
///
/// - Shape mode: four rows (main shape 0..15, which blends two neighbouring standard shapes; custom
///   shape depth with the Edit button of the drawn shape; step sequencer depth with its Edit button;
///   smoothness; the depths and smoothness 0..1 shown in percent), the Advanced button, and the viewer,
///   which shows the period, turns the phase (drag, wheel, double click) and opens the menu of standard
///   shapes and presets on a right click.
/// - Harmonics mode: Count (1..256), the harmonics generator button, Randomize (Ctrl: small steps), and
///   two bar graphs of the harmonics' magnitudes and phases, drawn with the mouse.
///
/// The left column switches the mode; its middle button converts the shape into harmonics. Rows are
/// trackers (kind 0 or 1) or value buttons (kind 2), in four rows of three cells or, wide, two rows of
/// five.
///
/// The working generator: given a link, its master; given a standalone generator, a generator of the
/// editor's own (a copy of the given one when its copy flag is set, else the defaults), so that the given
/// one may be destroyed right after construction. The viewer, the phase and the presets address the
/// working generator; the caption's "Random" and full preset bar step on from the preset the working
/// generator keeps as its current one. Every settings change from here is made under the generator's lock,
/// held for that step only, and followed by a table update, a repaint and a posted change.
///
/// Events: every user change posts `changeEvent`; besides, the numbered `NSpecialEditorEvent`s (row
/// values, viewer phase, advanced shape, custom shape, harmonics regenerated, step, step type, added
/// harmonic level and phase, harmonic magnitude and phase) are posted through `GetChangeEvent` with the
/// bar, step or harmonic index as the item, for the plug-in's signal-generator parameters. Changes made
/// by code (`Actualise`) post nothing.
///
/// State: the base's (placement, sub-controls that keep a view), and the working generator's settings
/// under "value" only while the working generator is the editor's own and no other object's. Value
/// controls that mirror the generator save nothing. GUI description: the common attributes, then "type",
/// the name of a standard shape ("Exponencial" ... "Mess", in any case) that the working generator takes
/// as its main shape; a name of no shape fails with `NException` "Invalid NSignalGeneratorShape identifier
/// to parse ({0})." and leaves the shape. GUI thread only. The advanced, step-sequencer and
/// harmonics windows and the shape menu are owned and deleted with the editor; they may close earlier.
class NSignalGeneratorEditor : public NControl, public NSpecialParameterEditor, public NPresetDisplay {
public:
    using PresetManager = NPresetManagerT<NSignalGenerator, NSignalGeneratorPresetContent>;

    /// The shape-menu items besides the sixteen shapes (ids 0..15).
    static constexpr int32_t kPresetsItem = 100;
    static constexpr int32_t kRandomizeItem = 101;
    static constexpr int32_t kStandardShapeCount = 16;
    /// The preview pictures of the shape menu.
    static constexpr int32_t kPreviewWidth = 54;
    static constexpr int32_t kPreviewHeight = 25;

    /// `kind`: `NValueControlKind` of the rows (2: value buttons, else trackers). `wide`: with kind 2, 0 or
    /// more means wide; otherwise any value but 0 does, a negative one counts as 0.
    NSignalGeneratorEditor(NControl* parent, NString id, NSignalGenerator& generator, int32_t kind,
                           int32_t wide);
    ~NSignalGeneratorEditor() override;

    // NControl.
    /// See the class comment.
    void LoadFromXml(const NXMLItem& element) override;
    uint8_t GetPlasticDirections() override;
    void OnPlacementChanged() override;
    /// Reads the working generator into the rows, recomputes its table, repaints, shows its mode.
    void Actualise() override;
    void GetHelpText(NXMLItem& item) override;
    bool HasItemHints() override;
    bool SaveState(NXMLItem& item) override;
    void LoadState(const NXMLItem& item) override;

    // NSpecialParameterEditor.
    void Invalidate() override;
    void RepaintView(NSpecialEditorView view) override;
    NEvent<NOnSpecialEditorChangeParams>& GetChangeEvent() override { return specialChangeEvent_; }

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

    NSignalGenerator& GetWorkingGenerator() const noexcept { return *working_; }
    /// Whether the working generator is the editor's own (the given generator was standalone).
    bool OwnsWorkingGenerator() const noexcept { return working_ == own_.get(); }
    /// The manager of the working generator's presets (library "NSignalGenerator").
    PresetManager& GetPresetManager() noexcept { return presetManager_; }
    int32_t GetValueKind() const noexcept { return kind_; }
    bool IsWide() const noexcept { return wide_ != 0; }
    NSignalGeneratorViewer& GetViewer() const noexcept { return *viewer_; }
    NContainer& GetShapePanel() const noexcept { return *shapePanel_; }
    NContainer& GetHarmonicsPanel() const noexcept { return *harmonicsPanel_; }
    NGraphEditor& GetMagnitudeEditor() const noexcept { return *magnitudeEditor_; }
    NGraphEditor& GetPhaseEditor() const noexcept { return *phaseEditor_; }
    /// The last shape menu, open or closed; null before the first.
    NMenu* GetSignalTypeMenu() const noexcept { return signalTypeMenu_.get(); }
    /// The preview of standard shape `index`; null before the menu first opened.
    const NBitmap* GetPreview(int32_t index) const noexcept;
    NControl* GetAdvancedWindow() const noexcept { return advancedWindow_.get(); }
    NControl* GetStepSequencerWindow() const noexcept { return stepSequencerWindow_.get(); }
    NControl* GetHarmonicsWindow() const noexcept { return harmonicsWindow_.get(); }

    /// Posts the numbered change `event` with `item` through `GetChangeEvent`.
    void PostEditorEvent(NSpecialEditorEvent event, int32_t item = 0);
    /// The steps after a settings change: the table under the generator's lock, a repaint, a posted
    /// change.
    void RecomputeAndNotify();
    /// Runs a preset operation of the manager with the generator's preset index carried over to the
    /// manager before and back after it (the generator keeps the index with its settings).
    template <class F> auto RunPresetOperation(F&& operation);

    // Handlers.
    void OnModeButton(NOnNotifyParams& params);
    void OnShapeToHarmonics(NOnClickParams& params);
    void OnPresetChanged(NOnNotifyParams& params);
    void OnRandomize(NOnClickParams& params);
    void OnCountChanged(NOnNotifyParams& params);
    void OnCustomShapeEdit(NOnClickParams& params);
    void OnAdvanced(NOnClickParams& params);
    /// A row, the viewer, the advanced window or the custom shape changed: the rows go into the working
    /// generator (under its lock), then `RecomputeAndNotify`.
    void OnValueChange(NOnNotifyParams& params);
    /// A row changed: `OnValueChange`, then the row-values event.
    void OnRowChange(NOnNotifyParams& params);
    /// The viewer turned the phase (its change event runs `OnValueChange`).
    void OnViewerPhase(NOnNotifyParams& params);
    /// The custom shape was edited or its edit cancelled: the table, a repaint, the change, the
    /// custom-shape event.
    void OnCustomShapeChange(NOnNotifyParams& params);
    /// The custom shape's Cancel: the window's notice of its own revert is not heard, since the revert
    /// after the window closes announces it.
    void OnCustomShapeCancel(NOnClickParams& params);
    /// A bar of the magnitude or phase graph changed; the item is the bar.
    void OnGraphChange(NOnItemParams<int32_t>& params);
    /// The advanced window changed the level or the phase of added harmonic `item` (0..6); its change
    /// event, which recomputes, follows.
    void OnAdvancedHarmonicLevel(NOnItemParams<int32_t>& params);
    void OnAdvancedHarmonicPhase(NOnItemParams<int32_t>& params);
    void OnEditStepSequencer(NOnClickParams& params);
    void OnHarmonicsGenerator(NOnClickParams& params);
    void ShowSignalTypeMenu(NOnClickParams& params);
    void OnSignalTypeChosen(NOnNotifyParams& params);

private:
    void BuildModeColumn();
    void BuildShapePanel();
    void BuildHarmonicsPanel();
    void AddMainShapeRow(NControl& grid, bool gridCare);
    void AddCustomShapeRow(NControl& grid);
    void AddStepSequencerRow(NControl& grid);
    void AddSmoothnessRow(NControl& grid, bool gridCare);
    void UpdateModeControls();
    void UpdateHarmonicsAxis();
    /// Renders the preview of standard shape `index` in the menu's style.
    void RenderPreview(int32_t index, NControl& menu);
    /// The four row values from the working generator.
    void CopyRowsFromGenerator();
    /// Chooses a shape (0..15) as the user did in the menu.
    void ChooseStandardShape(int32_t shape);

    int32_t kind_ = 0;
    int32_t wide_ = 0;
    std::unique_ptr<NAlphaMask> shapeMask_;
    std::unique_ptr<NAlphaMask> harmonicsMask_;
    std::array<NOwnedPointer<NBitmap>, kStandardShapeCount> previews_;
    std::unique_ptr<NControl> advancedWindow_;
    std::unique_ptr<NControl> stepSequencerWindow_;
    std::unique_ptr<NControl> harmonicsWindow_;
    /// The editor's own generator: a link to the given link's master, or the working generator itself.
    std::unique_ptr<NSignalGenerator> own_;
    NSignalGenerator* working_ = nullptr;
    PresetManager presetManager_;
    std::unique_ptr<NValueStepDouble> mainShapeValue_;
    std::unique_ptr<NValuePercents> customDepthValue_;
    std::unique_ptr<NValuePercents> stepDepthValue_;
    std::unique_ptr<NValuePercents> smoothnessValue_;
    std::unique_ptr<NBarGraph> magnitudeGraph_;
    std::unique_ptr<NBarGraph> phaseGraph_;
    std::unique_ptr<NAxisRendererList> harmonicLabels_;
    std::unique_ptr<NMenu> signalTypeMenu_;
    NEvent<NOnSpecialEditorChangeParams> specialChangeEvent_;

    // Children, owned by the control tree.
    NButton* shapeModeButton_ = nullptr;
    NButton* convertButton_ = nullptr;
    NButton* harmonicsModeButton_ = nullptr;
    NContainer* shapePanel_ = nullptr;
    NContainer* harmonicsPanel_ = nullptr;
    NControlValue* mainShapeRow_ = nullptr;
    NControlValue* customShapeRow_ = nullptr;
    NControlValue* stepSequencerRow_ = nullptr;
    NControlValue* smoothnessRow_ = nullptr;
    NControlValue* countControl_ = nullptr;
    NSignalGeneratorViewer* viewer_ = nullptr;
    NGraphEditor* magnitudeEditor_ = nullptr;
    NGraphEditor* phaseEditor_ = nullptr;
};

template <class F> auto NSignalGeneratorEditor::RunPresetOperation(F&& operation) {
    presetManager_.SetCurrentPreset(working_->GetCurrentPresetIndex());
    struct CarryBack {
        NSignalGeneratorEditor& editor;
        ~CarryBack() { editor.working_->SetCurrentPresetIndex(editor.presetManager_.GetCurrentPreset()); }
    } carryBack{*this};
    return operation(presetManager_);
}
