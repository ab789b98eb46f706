// Reads arbitrary bytes as a preset item, as a user's library or the exchange hands one over, and gives it
// to the preset loaders of the step sequencer (with and without a generator), the envelope editor, the
// colour-set editor and the area settings window, and to the previews of envelope and colour-set presets;
// then paints every window (built once, as editors live across many preset loads). Whatever the item
// holds, each object loads within its ranges or stays as it was: step counts 2 to 32 and types 0 to 36,
// finite step values inside -1 to 1, an envelope with finite ordered ranges and its points in order inside
// them, areas within their rows, heights and frequencies. A preview paints a picture of its size or
// reports none and leaves the content untouched.

#include "../EnvelopeFuzz.h"
#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "equalizer/NFrequencyAreas.h"
#include "equalizer/NValueToColor.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NContentData.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NAreasGraph.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindows.h"
#include "presets/NPresetContent.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using envelopefuzz::CheckEnvelope;
using envelopefuzz::Within;
using guifuzz::Check;

void PrepareWindow(NControl& window) {
    window.EditState().autoSaveState = false;
    window.EditState().moveToScreenCenter = false;
    window.ComputeMinimalSizes();
    window.ShowWindow();
}

/// The editors and the data they edit, which outlive their windows.
struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("graphpresets fuzz") {
        window = guifuzz::MakeWindow("fuzzpresets", "Presets", {20, 20, 339, 299});
        NWindow& host = *window;
        auto& column = host.MakeLayout<NLayoutVertical>();
        envelopeEditor = &host.AddChild<NEnvelopeEditorControl>("envelope", &envelope);
        NInitRainbowColors5(colors);
        colorEditor = &host.AddChild<NValueToColorEditor>("colors", &colors);
        areasEditor = &host.AddChild<NGraphEditor>("areasgraph");
        areasEditor->SetXRange(std::log10(20.0), std::log10(20000.0));
        areasEditor->AddGraph(areasGraph);
        envelopeEditor->SetLayoutRatio(1, 1);
        colorEditor->SetLayoutRatio(1, 1);
        areasEditor->SetLayoutRatio(1, 1);
        column.AddControl(*envelopeEditor);
        column.AddControl(*colorEditor);
        column.AddControl(*areasEditor);
        PrepareWindow(host);

        steps = std::make_unique<NStepSequencerEditor>("fuzzsteps", "Step sequencer", generator.steps.count,
                                                       generator.steps.values.data(), &generator, nullptr);
        PrepareWindow(*steps);
        plainSteps = std::make_unique<NStepSequencerEditor>("fuzzplainsteps", "Step sequencer", plainCount,
                                                            plainValues.data(), nullptr, nullptr);
        PrepareWindow(*plainSteps);
        areasWindow = std::make_unique<NAreasEditor>(nullptr, "fuzzareas", areas);
        PrepareWindow(*areasWindow);
        Pump();
    }

    /// Every object back to the same start, so that an input's outcome does not depend on the one before.
    void Reset() {
        envelope.ClearPoints();
        envelope.SetRangeX(0.0, 1.0);
        envelope.SetRangeY(0.0, 1.0);
        envelope.AddPoint(0.0, 0.2, 0.0);
        envelope.AddPoint(0.5, 0.9, 0.0);
        envelope.AddPoint(1.0, 0.4, 0.0);
        NInitRainbowColors5(colors);
        generator.steps = NStepSequence{};
        plainCount = 8;
        plainValues.fill(0.5F);
    }

    NEnvelope envelope;
    NValueToColor<5> colors;
    NFrequencyAreas areas;
    NAreasGraph areasGraph{areas};
    NSignalGenerator generator;
    int32_t plainCount = 8;
    std::array<float, NStepSequencerEditor::kMaxSteps> plainValues{};
    std::unique_ptr<NWindow> window;
    NEnvelopeEditorControl* envelopeEditor = nullptr;
    NValueToColorEditor* colorEditor = nullptr;
    NGraphEditor* areasEditor = nullptr;
    std::unique_ptr<NStepSequencerEditor> steps;
    std::unique_ptr<NStepSequencerEditor> plainSteps;
    std::unique_ptr<NAreasEditor> areasWindow;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

void CheckSteps(int32_t count, const float* values, const int8_t* types) {
    Check(count >= NStepSequencerEditor::kMinCount && count <= NStepSequencerEditor::kMaxSteps);
    for (int32_t i = 0; i < NStepSequencerEditor::kMaxSteps; ++i) {
        Check(Within(values[i], -1.0, 1.0));
        if (types != nullptr)
            Check(types[i] >= 0 && types[i] < NStepSequencerEditor::kTypeCount);
    }
}

void CheckAreas(const NFrequencyAreas& areas) {
    Check(areas.rowHeight >= NFrequencyAreas::kMinimumRowHeight &&
          areas.rowHeight <= NFrequencyAreas::kMaximumRowHeight);
    Check(Within(areas.alpha, 0.0, 1.0));
    const double lowest = std::log10(20.0) - 1e-9;
    const double highest = std::log10(20000.0) + 1e-9;
    for (const NFrequencyAreas::Item* item : areas.GetItems()) {
        const NFrequencyAreas::Item& area = *item;
        Check(area.row >= 0 && area.row <= NFrequencyAreas::kMaximumRow);
        Check(area.height >= NFrequencyAreas::kMinimumHeight &&
              area.height <= NFrequencyAreas::kMaximumHeight);
        Check(Within(area.minimum.Get(), lowest, highest) && Within(area.maximum.Get(), lowest, highest));
    }
}

/// A preview either fills the content with a picture of the expected size or leaves it empty.
void CheckPreview(bool made, const NContentRef& content, int32_t width, int32_t height) {
    if (!made) {
        Check(!content);
        return;
    }
    Check(static_cast<bool>(content));
    const auto* bitmap = dynamic_cast<const NBitmap*>(content->GetExtraObject());
    Check(bitmap != nullptr && bitmap->Width() == width && bitmap->Height() == height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem preset;
    if (!NFuzzReadSettingsXml(data, size, preset))
        return 0;
    Desktop& desktop = TheDesktop();
    desktop.Reset();
    desktop.steps->Actualise();
    desktop.plainSteps->Actualise();

    // The previews first, against the envelope the preset window would show them for.
    NEnvelopeModel& model = desktop.envelopeEditor->GetGraph().GetModel();
    NContentRef envelopePreview;
    const bool envelopeShown =
        NMakeEnvelopePresetPreview(model, preset, envelopePreview, desktop.window.get());
    CheckPreview(envelopeShown, envelopePreview, NStyleConvertSizeX(desktop.window.get(), 48),
                 NStyleConvertSizeY(desktop.window.get(), 48));
    NContentRef colorPreview;
    const bool colorsShown =
        NValueToColorEditor::MakePresetPreview(preset, colorPreview, desktop.window.get());
    CheckPreview(colorsShown, colorPreview, NStyleConvertSizeX(desktop.window.get(), 200),
                 NStyleConvertSizeY(desktop.window.get(), 24));

    // Each loader gets its own copy: a loader may take the item apart.
    {
        NXMLItem item = preset;
        desktop.steps->LoadPreset(item, nullptr);
        const NStepSequence& steps = desktop.generator.steps;
        CheckSteps(steps.count, steps.values.data(), steps.types.data());
    }
    {
        NXMLItem item = preset;
        desktop.plainSteps->LoadPreset(item, nullptr);
        CheckSteps(desktop.plainCount, desktop.plainValues.data(), nullptr);
    }
    {
        NXMLItem item = preset;
        NEnvelopePresetContent<NEnvelopeModel>::Load(model, item, nullptr);
        CheckEnvelope(desktop.envelope);
    }
    {
        NXMLItem item = preset;
        desktop.colorEditor->LoadPreset(item, nullptr);
    }
    {
        NXMLItem item = preset;
        desktop.areasWindow->LoadPreset(item, nullptr);
        CheckAreas(desktop.areas);
    }
    desktop.Pump();
    CheckEnvelope(desktop.envelope);
    CheckAreas(desktop.areas);
    return 0;
}
