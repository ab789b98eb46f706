/*
 * Builds the declaration table of an effect made to be shown by parameter panels, and keeps
 * counters and hooks that tests read back. The constructor fills one declaration per index, passes
 * the table to the plug-in information and then publishes the instance through a static pointer.
 * Panels edit the declarations in place, so Process takes its gain straight from the "Drive"
 * declaration. The editor overrides add a forced failure and a closing hook around the base
 * class's own work.
 */
#include "PanelTestEffect.h"

#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "plugin/effect/NPluginGroupPresets.h"

#include <cmath>

namespace paneltest {

namespace {

const char* const kSlopes[] = {"6 dB", "12 dB", "24 dB"};
const char* const kModes[] = {"Low", "Band", "High", "Notch"};

/// Shows a frequency in Hz below 1 kHz and in kHz above; reads a plain number of Hz back.
NString FrequencyText(NParameterDeclaration& declaration, const NString& text) {
    // This is a reference into the declaration, so reading a text back changes the parameter
    // itself. An empty text asks for the display form instead.
    double& hz = declaration.number.value;
    if (!text.IsEmpty()) {
        hz = text.ToDouble();
        return NString();
    }
    // The limit belongs to the kHz form: 1000.0 gives "1.00 kHz", while 20.0 gives "20 Hz".
    if (hz >= 1000.0)
        return NFormatter("{0;.2} kHz").Arg(hz / 1000.0).GetText();
    return NFormatter("{0;.0} Hz").Arg(hz).GetText();
}

void OnReset(NParameterDeclaration&, int32_t) {
    // The callback carries no effect instance, so the click is counted on the latest one
    // constructed.
    if (PanelTestEffect::latest != nullptr)
        ++PanelTestEffect::latest->buttonClicks;
}

// Returns the declaration it was given, so that a caller can chain a further setting onto the
// call.
NParameterDeclaration& Integer(NParameterDeclaration& declaration, const char* name, const char* id,
                               int32_t minimum, int32_t maximum, int32_t initial) {
    declaration.type = NDeclarationType::Integer;
    declaration.name = name;
    declaration.identifier = id;
    // The initial number fills the remaining three fields alike; "Voices" becomes {1, 16, 4, 4,
    // 4}.
    declaration.integer = {minimum, maximum, initial, initial, initial};
    return declaration;
}

NParameterDeclaration& Group(NParameterDeclaration& declaration, const char* name, const char* id) {
    declaration.type = NDeclarationType::GroupStart;
    declaration.name = name;
    declaration.identifier = id;
    return declaration;
}

} // namespace

PanelTestEffect::PanelTestEffect() {
    auto& d = declarations;
    // The group keeps the address of filterOn, so its enable switch writes the member directly.
    Group(d[kFilterGroup], "Filter", "filter").group = {&filterOn, true};
    d[kFilterGroup].panel.columns = {2, 4, 4};
    // The declaration takes ownership of the manager, which therefore outlives any panel that
    // shows it.
    d[kFilterGroup].SetOwnPresetManager(
        std::make_unique<NPluginGroupPresetManager>(*this, kFilterGroup, kFilterPresetLibrary));
    NDeclareBoolParameter(d[kFilterOn], "Filter on", "filteron", "", true, false);
    d[kFilterOn].SetFlag(NParameterFlag::kHidden, true);
    NDeclareNumberParameter(d[kCutoff], "Cutoff", "cutoff", "The corner frequency of the filter.", 20.0,
                            20000.0, 1000.0, NString(), &FrequencyText);
    d[kCutoff].number.mapping = NValueMapping::FourthPower;
    NDeclareNumberParameter(d[kResonance], "Resonance", "resonance", "", 0.0, 100.0, 20.0, "{0;.1} %",
                            nullptr);
    NDeclareNumberParameter(d[kDrive], "Drive", "drive", "How hard the signal is driven.", -24.0, 24.0, 0.0,
                            "{+0;.1} dB", nullptr);
    d[kDrive].number.mapping = NValueMapping::Square;
    // The count is passed beside the array and must match its length. Index 1 of the three entries
    // preselects "12 dB".
    NDeclareListParameter(d[kSlope], "Slope", "slope", "", kSlopes, 3, 1);
    NDeclareListParameter(d[kMode], "Mode", "mode", "", kModes, 4, 0);
    d[kMode].list.asSelector = true;
    Integer(d[kShape], "Shape", "shape", 0, 3, 1).integer.asSwitcher = true;
    NDeclareBoolParameter(d[kLink], "Link", "link", "Links both channels.", true, false);
    NDeclareBoolParameter(d[kCaptionSwitch], "Solo", "solo", "Hear the filter alone.", false, true);
    Group(d[kOutputGroup], "Output", "output");
    // Without a border this group has no caption for switches, so a caption switch behind it goes
    // to "Filter".
    d[kOutputGroup].SetFlag(NParameterFlag::kBorderedGroup, false);
    d[kOutputGroup].SetFlag(NParameterFlag::kActive, false);
    d[kOutputGroup].panel.columns = {2, 4, 4};
    outputIcon.Create(12, 12);
    outputIcon.Fill(NColor{200, 120, 40, 255});
    // The declaration holds the address of the member bitmap, not a copy.
    d[kOutputGroup].group.icon = &outputIcon;
    Integer(d[kVoices], "Voices", "voices", 1, 16, 4).displayFormat = "{0} voices";
    NDeclareBoolParameter(d[kStereo], "Wide stereo", "widestereo", "", false, false);
    d[kStereo].toggle.asButton = true;
    d[kResetButton].type = NDeclarationType::Button;
    d[kResetButton].name = "Reset";
    d[kResetButton].identifier = "reset";
    d[kResetButton].SetFlag(NParameterFlag::kActive, false);
    d[kResetButton].button.click = &OnReset;
    d[kNote].type = NDeclarationType::Text;
    d[kNote].name = "Note";
    d[kNote].identifier = "note";
    d[kNote].textValue = "Bright";
    NDeclareNumberParameter(d[kHidden], "Hidden", "hidden", "", 0.0, 1.0, 0.5, NString(), nullptr);
    d[kHidden].SetFlag(NParameterFlag::kHidden, true);
    NDeclareNumberParameter(d[kAdvancedOnly], "Oversampling bias", "bias", "", 0.0, 1.0, 0.5, NString(),
                            nullptr);
    d[kAdvancedOnly].SetFlag(NParameterFlag::kMainPanel, false);
    d[kAdvancedOnly].SetFlag(NParameterFlag::kAdvancedPanel, true);
    NDeclareNumberParameter(d[kBothPanels], "Smoothing", "smoothing", "", 0.0, 1.0, 0.25, NString(), nullptr);
    d[kBothPanels].SetFlag(NParameterFlag::kAdvancedPanel, true);
    // The information points into the member array, so the effect must stay where it was
    // constructed.
    GetInfo().declarations = d.data();
    GetInfo().declarationCount = kCount;
    latest = this;
}

void PanelTestEffect::Process(const NEffectTransport*, const float* const* inputs, float* const* outputs,
                              int32_t frames) {
    // Computed once per call, so one block has one gain: 0 dB gives 1.0 and +24 dB about 15.85.
    const auto gain = static_cast<float>(std::pow(10.0, declarations[kDrive].number.value / 20.0));
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t i = 0; i < frames; ++i)
            outputs[c][i] = inputs[c][i] * gain;
}

bool PanelTestEffect::CreateEditor(NPluginEditorParents* parents) {
    // Thrown before the base class is called, so its editor is not begun when the build fails.
    if (failEditor)
        throw NException("The effect's editor could not be built.");
    return NAudioEffectPlugin::CreateEditor(parents);
}

void PanelTestEffect::DestroyEditor(NPluginEditorParents* parents) {
    // The hook runs first, while the base class has not yet closed the editor.
    if (onDestroyEditor)
        onDestroyEditor();
    NAudioEffectPlugin::DestroyEditor(parents);
}

} // namespace paneltest
