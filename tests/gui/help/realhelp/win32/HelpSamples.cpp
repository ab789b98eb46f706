/*
 * Builds the section of four knobs that the help page tests explain. Help comes in two layers: a
 * text for the single control, set with SetHelpText, and usage lines for its kind, which the
 * GetHelpText overrides add to the same item. AddHelpedSection ties both together: it creates the
 * section, fills it from two parallel tables and hands back the section and its first knob.
 */
#include "HelpSamples.h"

#include "data/xml/NXMLItem.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NUsageHelp.h"

#include <array>

namespace {

// The size is part of the type: a sixth line does not compile until the 5 is raised, and a size
// too large leaves empty lines at the end.
constexpr std::array<NUsageLine, 5> kKnobLines = {{
    {"<control>Left mouse button</control> drag up or down changes the value."},
    {"<control>Shift</control> with a drag changes the value in fine steps."},
    {"<control>Mouse wheel</control> steps the value."},
    {"<control>Right mouse button</control> selects default value."},
    {"<control>Double click</control> lets you type the value.", true},
}};

/// A control of a kind with usage help, as the value widgets write it.
class SampleKnob : public NControl {
public:
    SampleKnob(NControl* parent, NString id, const char* help) : NControl(parent, std::move(id)) {
        SetHelpText(help);
        SetControlType(NControlType::Button);
        // Gives the layout a size to work with, as this class adds no content that could be
        // measured. The F1 test points at 10, 10 in the knob, which has to stay inside.
        SetMinimalClientSize(60, 40);
    }
    // The base class writes the control's own help first and the usage of the kind follows.
    // Without the base call the text given to the constructor would be missing from the item.
    void GetHelpText(NXMLItem& item) override {
        NControl::GetHelpText(item);
        NWriteUsageHelp(item, "Knob",
                        "A knob sets one value of the equalizer. Its value shows in the label below it and "
                        "in the hint while you drag.",
                        kKnobLines, true);
    }
};

constexpr std::array<NUsageLine, 3> kSectionLines = {{
    {"<control>Double click</control> on the caption collapses or opens the section."},
    {"<control>F1</control> over any of its controls explains that control."},
    {"<control>Right mouse button</control> on a control offers its menu."},
}};

/// A captioned panel with usage help of its own kind.
class SampleSection : public NPanel {
public:
    SampleSection(NControl* parent, NString id) : NPanel(parent, std::move(id), true) {}
    // Works as in SampleKnob: first the section's own text from the base class, then the usage
    // lines for sections.
    void GetHelpText(NXMLItem& item) override {
        NPanel::GetHelpText(item);
        NWriteUsageHelp(item, "Section", "A section groups the settings of one stage of the equalizer.",
                        kSectionLines, false);
    }
};

// Entry i belongs to the ID at the same place in kIds, so both tables have to be changed together
// and in the same order.
constexpr const char* kHelps[] = {
    "<name>Gain</name> sets the output level of the equalizer. Use it to match the level of the processed "
    "signal to the unprocessed one, so that you judge the curve and not the loudness.<p><range>Range: -24 dB "
    "to 24 dB, default 0 dB</range>",
    "<name>Range</name> defines range of the equalizer in dB. A smaller range gives a finer grid for small "
    "corrections; a larger one lets the curve cut or boost strongly.<p><range>Range: 3 dB to 48 dB, default "
    "12 dB</range>",
    "<name>Smoothing</name> defines how quickly the <reference>analyser</reference> follows the signal. "
    "With <value>Fast</value> every peak shows, with <value>Slow</value> the average spectrum stays "
    "readable.<p><range>Range: 0 % to 100 %, default 50 %</range>",
    "<name>Mix</name> blends the processed signal with the input. At 100 % only the processed signal is "
    "heard; lower values keep some of the dry signal for parallel equalization.<p><range>Range: 0 % to "
    "100 %, default 100 %</range>",
};
constexpr const char* kIds[] = {"Gain", "Range", "Smoothing", "Mix"};

} // namespace

NControl& AddHelpedSection(NWindow& window, NControl*& firstKnob) {
    auto& section = window.AddChild<SampleSection>("Output");
    section.SetCaption("Output", NCaptionType::Small);
    section.SetHelpText("<name>Output</name> holds the settings of the equalizer's output stage. Each of "
                        "them is automatable by the host.");
    auto& grid = section.MakeLayout<NLayoutGrid>(4);
    // The loop takes a knob only while this is null, so a pointer left from an earlier call would
    // otherwise be kept.
    firstKnob = nullptr;
    // The 4 is the length of kIds and kHelps. A larger bound reads past their ends; a smaller one
    // leaves knobs out.
    for (int32_t i = 0; i < 4; ++i) {
        auto& knob = section.AddChild<SampleKnob>(kIds[i], kHelps[i]);
        grid.AddControl(knob);
        if (firstKnob == nullptr)
            firstKnob = &knob;
    }
    window.MakeLayout<NLayoutTop>().AddControl(section);
    return section;
}
