#pragma once

#include "foundation/events/NEventParams.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NBarGraph.h"
#include "gui/widgets/NButton.h"
#include "presets/NPresetContent.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetManagerT.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NBitmap;
class NCaptionButton;
class NContainer;
class NControlValue;
class NGraphEditor;
class NSignalGenerator;
class NSignalGeneratorEditor;
class NStepSequencerEditor;
class NXMLItem;

/// The bar graph of a step sequencer window: plain bars without a generator; with one, the sequence as
/// the generator renders it (each step shaped by its type), filled from the baseline.
class NStepSequencerEditorGraph final : public NStepSequencerGraph {
public:
    NStepSequencerEditorGraph(float* values, int32_t* count) noexcept : NStepSequencerGraph(values, count) {}

    void Paint(NGraphEditor& editor, NDrawer& drawer) override;

private:
    /// What the generator renders, one period.
    std::vector<float> rendered_;
};

/// The window "Step sequencer" in which the user edits a step sequence in place: up to 32 step values
/// (-1 .. 1, drawn as bars: the left button paints bar heights, the right one resets bars) and the number
/// of steps (2 .. 32).
///
/// Given a signal generator (opened from its editor, shown modeless): also each step's shape type, picked
/// from a palette of 37 thumbnails ("Type0" .. "Type36"; a drawn bar gives its step the picked type, none
/// picked leaves the types), the generator's "Base on 0%" caption switch (steps rise from -100 %, the
/// axis shows 0 .. 100 %), "Random values" and "Random shapes" (the shared 32-bit random state); the
/// graph shows the sequence as the generator plays it. Without one (opened from an envelope's menu,
/// shown modally): count and values only, plain bars; the opener reads the result (1 for OK).
///
/// Cancel (result 2) restores the count, the values and the types as they were when the window was made.
/// Presets (library "NStepSequence", shown by name, asked for a name, reached through the caption's
/// "Random" and full preset bar after "Base on 0%"): "Count", "Item0" .. "Item31" and,
/// with a generator, "Types0" .. for the count steps (type 0 left out). Loading clamps the count to
/// 2 .. 32 and the types to 0 .. 36, reads a missing or damaged value as 0, and keeps the count when the
/// preset has none.
///
/// Events: every change posts `changeEvent` (sender the window); with an opener, a bar posts the opener's
/// step event and a typed bar its step-type event (item = the step). Generator settings are written under
/// the generator's lock, for each step only. The window keeps only its placement in its state.
///
/// Lifetimes: with a generator the opener owns the window and deletes it with itself; the window watches
/// the opener and tells it only while it lives. The count, values and generator must outlive the window.
/// GUI thread only.
class NStepSequencerEditor : public NWindow, public NPresetDisplay {
public:
    using PresetManager = NPresetManagerT<NStepSequencerEditor>;

    static constexpr int32_t kMaxSteps = NStepSequencerGraph::kCapacity;
    static constexpr int32_t kMinCount = 2;
    static constexpr int32_t kTypeCount = NStepSequencerGraph::kStepTypes;
    /// The palette's thumbnails (pixels).
    static constexpr int32_t kThumbnailSize = 32;
    static constexpr int32_t kPaletteColumns = 4;
    /// The graph editor's minimal size (style units).
    static constexpr int32_t kGraphWidth = 300;
    static constexpr int32_t kGraphHeight = 200;

    /// `count` and `values` (32 floats) are the caller's and edited in place; the count is clamped into
    /// 2 .. 32. `generator`: the generator whose steps these are (its `steps.count` and `steps.values`),
    /// or null. `opener`: the signal-generator editor to tell, or null.
    NStepSequencerEditor(NString id, const NString& title, int32_t& count, float* values,
                         NSignalGenerator* generator, NSignalGeneratorEditor* opener);
    ~NStepSequencerEditor() override;

    /// The step-number axis from the count: labels 0 .. n at i / n.
    void UpdateStepLabels();
    /// Baseline, vertical range and percent axis from the generator's "Base on 0%".
    void UpdateBase();
    /// The count, the "Base on 0%" switch, the axes and the graph from the caller's data as it is now.
    void Actualise() override;

    void OnCountChange(NOnNotifyParams& params);
    void OnBaseChange(NOnItemParams<NCaptionButton*>& params);
    void OnCancel(NOnClickParams& params);
    void OnRandomValues(NOnClickParams& params);
    void OnRandomShapes(NOnClickParams& params);

    /// Presets (see the class comment). Loading posts the change, actualises the count tracker and
    /// repaints the graph; true.
    bool LoadPreset(NXMLItem& item, NObject* parent);
    bool StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);

    // NPresetDisplay.
    NObject* GetPresetParent() noexcept override { return this; }
    void RepaintAfterPreset() override;

    /// The bar graph: its range and reset value are the opener's to set before showing.
    NStepSequencerEditorGraph& GetGraph() noexcept { return graph_; }
    NGraphEditor& GetGraphEditor() const noexcept { return *graphEditor_; }
    PresetManager& GetPresetManager() noexcept { return presetManager_; }
    NSignalGenerator* GetGenerator() const noexcept { return generator_; }
    int32_t GetCount() const noexcept { return count_; }
    NControlValue& GetCountControl() const noexcept { return *countControl_; }
    /// Null without a generator.
    NCaptionButton* GetBaseSwitch() const noexcept { return baseSwitch_; }
    /// Null without a generator.
    NContainer* GetPalette() const noexcept { return palette_; }
    /// Palette button of type t; null without a generator.
    NButton* GetTypeButton(int32_t type) const noexcept;
    /// The thumbnail of type t; null before it was drawn (without a generator).
    const NBitmap* GetThumbnail(int32_t type) const noexcept;
    NButton* GetRandomValuesButton() const noexcept { return randomValues_; }
    NButton* GetRandomShapesButton() const noexcept { return randomShapes_; }
    const NOkCancelButtonBar& GetButtonBar() const noexcept { return buttonBar_; }
    NAxisRendererList& GetStepAxis() noexcept { return stepAxis_; }
    NAxisRendererPercents& GetPercentAxis() noexcept { return percentAxis_; }

private:
    struct SavedCopy {
        std::array<float, kMaxSteps> values{};
        std::array<int8_t, kMaxSteps> types{};
        int32_t count = 0;
    };

    void BuildPalette();
    void BuildRandomButtons();
    /// Draws the thumbnail of type t into its slot when empty.
    void DrawThumbnail(int32_t type);
    /// The caller's count, clamped into 2 .. 32.
    int32_t StepCount() const noexcept;
    void AfterEdit();
    void OnBarChange(NOnItemParams<int32_t>& params);
    void OnStepTypeChange(NOnItemParams<int32_t>& params);
    void OnTypeButton(NOnNotifyParams& params);

    NOkCancelButtonBar buttonBar_;
    int32_t& count_;
    float* values_;
    NSignalGenerator* generator_;
    NSignalGeneratorEditor* opener_;
    NControlWatch openerWatch_;
    PresetManager presetManager_;
    NStepSequencerEditorGraph graph_;
    /// The graph's step-types event, which this window forwards to the opener.
    NEvent<NOnItemParams<int32_t>> stepTypesEvent_;
    SavedCopy saved_;
    NAxisRendererList stepAxis_;
    NAxisRendererPercents percentAxis_;
    /// The selected palette type, -1 for none: the radio group's binding.
    int32_t selectedType_ = -1;
    /// The "Base on 0%" switch's state; written into the generator under its lock.
    bool baseLowest_ = false;
    std::array<std::unique_ptr<NBitmap>, kTypeCount> thumbnails_;

    NGraphEditor* graphEditor_ = nullptr;
    NControlValue* countControl_ = nullptr;
    NCaptionButton* baseSwitch_ = nullptr;
    NContainer* palette_ = nullptr;
    std::array<NButton*, kTypeCount> typeButtons_{};
    NButton* randomValues_ = nullptr;
    NButton* randomShapes_ = nullptr;
};
