/*
 * Lets the user assign MIDI controllers, notes and a preset switch trigger to the plugin, in one
 * window over tables that the adapter holds. Data goes in a circle: Actualise copies the switches,
 * the trigger and the two selected entries into edited_, to whose fields the controls' values are
 * bound; a changed control is looked up in settings_, and WriteSetting carries its field back.
 * Learning runs beside this: armed flags decide which entries take over an incoming message. The
 * controls must be built before an entry is selected, because selecting ends in Actualise, which
 * uses the pointers that the Build methods set.
 */
#include "editor/framework/NControllerEditor.h"

#include "data/xml/NXMLItem.h"
#include "editor/framework/NParameterSelector.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NFormatter.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/params/NParameterBase.h"
#include "presets/NPresetNamePrompt.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;

/// The least width of a table's list, in style units, and its least height (about eight rows).
constexpr int32_t kListMinimalWidth = 150;
constexpr int32_t kListMinimalHeight = 136;
/// The number of sources and channels the switchers offer.
constexpr int32_t kSourceCount = NMIDISource::kLast + 1;
// Both counts are the last value plus one, because 0 is a choice too: source 0 is controller
// number 0, channel 0 stands for all channels.
constexpr int32_t kChannelCount = kMIDIChannelLast + 1;

/// The standard controller names; the numbers without one are shown by number alone. Not translated.
struct NamedController {
    int32_t number;
    const char* name;
};
// Must stay in ascending order of number: MakeSourceNames goes through it with a single cursor, so
// an entry out of order would stop the cursor and take the names from all entries after it.
constexpr NamedController kControllerNames[] = {
    {0, "Bank select"},
    {1, "Modulation wheel"},
    {2, "Breath controller"},
    {4, "Foot controller"},
    {5, "Portamento time"},
    {6, "Data entry MSB"},
    {7, "Main volume"},
    {8, "Balance"},
    {10, "Pan"},
    {12, "Effect control 1"},
    {13, "Effect control 2"},
    {16, "General purpose 1"},
    {17, "General purpose 2"},
    {18, "General purpose 3"},
    {19, "General purpose 4"},
    {64, "Damper pedal"},
    {65, "Portamento"},
    {66, "Sostenuto"},
    {67, "Soft pedal"},
    {68, "Legato footswitch"},
    {69, "Hold 2"},
    {70, "Sound variation"},
    {71, "Timbre/harmonic content"},
    {72, "Release time"},
    {73, "Attack time"},
    {74, "Brightness"},
    {80, "General purpose 5"},
    {81, "General purpose 6"},
    {82, "General purpose 7"},
    {83, "General purpose 8"},
    {84, "Portamento control"},
    {91, "Effects 1 depth"},
    {92, "Effects 2 depth"},
    {93, "Effects 3 depth"},
    {94, "Effects 4 depth"},
    {95, "Effects 5 depth"},
    {96, "Data increment"},
    {97, "Data decrement"},
    {121, "Reset controllers"},
    {122, "Local control"},
    {123, "All notes off"},
    {124, "Omni off"},
    {125, "Omni on"},
    {126, "Mono on"},
    {127, "Poly on"},
};

/// The sources above the controller numbers, in source order; translated.
constexpr const char* kOtherSources[] = {"Aftertouch", "Pitch-bend", "Velocity (on & off)", "Velocity (on)"};
// Sources 0 to kLastController are plain numbers, so kLast - kLastController names have to follow.
// A source added without a name here fails to compile instead of shifting or shortening the
// switchers' list.
static_assert(std::size(kOtherSources) == kSourceCount - NMIDISource::kLastController - 1);

// The position in the list is the stored channel: "All" at 0, then "1" at 1 and so on, so a
// switcher's index can be written to an entry as it is.
NStringList MakeChannelNames() {
    NStringList names;
    names.Add(NTranslate("All"));
    for (int32_t channel = 1; channel <= kMIDIChannelLast; ++channel)
        names.Add(NIntToString(channel));
    return names;
}

// The guard before any use of a selection as an index; -1, which stands for "nothing selected",
// fails it.
bool IsEntry(int32_t entry) noexcept {
    return entry >= 0 && entry < NMIDIControllerSet::kEntries;
}

/// A value read from elsewhere (a state, the host) inside the window's ranges.
int32_t Within(int32_t value, int32_t first, int32_t last) noexcept {
    return std::clamp(value, first, last);
}

double Fraction(double value) noexcept {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

const char* const kRangeModeHelp =
    "<name>Range mode</name> defines how the parameter range is deduced.<p>"
    "<value>Up and down</value>: the controller moves the parameter around <reference>Value</reference> by "
    "up to half the <reference>Depth</reference> each way; the interval is narrowed to stay within the "
    "parameter's range: a value of 10% and a depth of 100% give 0% to 20%.<p>"
    "<value>Full range</value>: the same interval keeps its whole size and moves away from the edge: a value "
    "of 10% and a depth of 50% give 0% to 50%, a value of 50% gives 25% to 75%.<p>"
    "<value>Up only</value>: from the value upwards by the depth: a value of 10% and a depth of 50% give 10% "
    "to 60%.<p>"
    "<value>Down only</value>: from the value downwards by the depth.<p>"
    "<value>Interval</value>: from <reference>Value</reference> to <reference>Max value</reference>.";

const char* const kNoteModeHelp =
    "<name>Mode</name> controls how the controller works.<p>"
    "<value>Linear</value> and <value>Logarithmic</value> turn the note's frequency, bent by the pitch "
    "wheel, "
    "into a value between <reference>Min value</reference> at 20 Hz and <reference>Max value</reference> at "
    "20 kHz, on a linear or a logarithmic frequency scale.<p>"
    "<value>On/Off</value> sets the maximum value while the <reference>Note</reference> is held and the "
    "minimum value when it is released; <value>On/Off (all octaves)</value> does the same for the note in "
    "every octave.<p>"
    "<value>Switch</value> toggles between the maximum and the minimum value with every press of the note; "
    "<value>Switch (all octaves)</value> with the note in every octave.";

} // namespace

// Builds the list so that a name's position equals its source number, which is what the source
// switchers store. Every controller number therefore gets a line, with or without a name.
NStringList NControllerEditor::MakeSourceNames() {
    NStringList names;
    size_t named = 0;
    for (int32_t number = 0; number <= NMIDISource::kLastController; ++number) {
        NString text = NIntToString(number);
        // The cursor moves on only when its number is reached. At number 3 it already waits at 4,
        // so the text stays "3"; at number 4 the text becomes "4 - Foot controller" and the cursor
        // goes to 5.
        if (named < std::size(kControllerNames) && kControllerNames[named].number == number)
            text += NString(" - ") + kControllerNames[named++].name;
        names.Add(text);
    }
    // These take the positions from kLastController + 1 onwards, so they have to be added after
    // the numbers.
    for (const char* source : kOtherSources)
        names.Add(NTranslate(source));
    return names;
}

// Keeps references and no copies: the index is read afresh for each text, so when Actualise puts
// another entry's parameter into edited_, the texts follow without the value being rebuilt. The
// fraction, the adapter and the index must outlive this object.
NControllerEditor::ParameterFraction::ParameterFraction(double& fraction, const Adapter& adapter,
                                                        const int32_t& index)
    : NValueDouble(NValueRef<double>::Bind(fraction), 0.0, 1.0), adapter_(adapter), index_(index) {}

// Clamped first, so that the adapter is asked for a position between 0 and 1 whatever the caller
// passes.
NString NControllerEditor::ParameterFraction::GetTextAtPosition(double position) const {
    return adapter_.GetParameterValueNameFrom01(index_, Fraction(position));
}

// Binds a value to each editable field of edited_, subscribes to the adapter, builds the controls
// and only then selects entries. The fraction values are also given the parameter index of their
// own table, which decides the units their texts are in.
NControllerEditor::NControllerEditor(Adapter& adapter, int32_t controller, bool learn)
    : NWindow(nullptr, NString("MIDISettings"), NTranslate("MIDI settings"), false), adapter_(adapter),
      sourceNames_(MakeSourceNames()), channelNames_(MakeChannelNames()),
      controllerChannelValue_(NValueRef<int>::Bind(edited_.controllerChannel), channelNames_, kChannelCount),
      controllerSourceValue_(NValueRef<int>::Bind(edited_.controllerSource), sourceNames_, kSourceCount),
      controllerValueValue_(edited_.controllerValue, adapter, edited_.controllerParameter),
      controllerMaxValueValue_(edited_.controllerMaxValue, adapter, edited_.controllerParameter),
      controllerDepthValue_(NValueRef<double>::Bind(edited_.controllerDepth), 0.0, 1.0),
      controllerRangeModeValue_(NValueRef<int>::Bind(edited_.controllerRangeMode), NRangeModeNames()),
      noteChannelValue_(NValueRef<int>::Bind(edited_.noteChannel), channelNames_, kChannelCount),
      noteNumberValue_(NValueRef<int>::Bind(edited_.noteNumber), 0, 127),
      noteModeValue_(NValueRef<int>::Bind(edited_.noteMode), NNoteControllerModeNames()),
      noteMinValueValue_(edited_.noteMinValue, adapter, edited_.noteParameter),
      noteMaxValueValue_(edited_.noteMaxValue, adapter, edited_.noteParameter),
      triggerChannelValue_(NValueRef<int>::Bind(edited_.triggerChannel), channelNames_, kChannelCount),
      triggerSourceValue_(NValueRef<int>::Bind(edited_.triggerSource), sourceNames_, kSourceCount) {
    SetCaption(NTranslate("MIDI settings"), NCaptionType::Normal);
    SetHelpText(NTranslate(
        "<name>MIDI settings</name> window lets you configure, how the plugin reacts to various MIDI "
        "messages. You can use MIDI controllers, MIDI notes and you can also configure a controller to "
        "switch between presets, which is especially useful for realtime performances."));
    SetMinimalClientSize(kMinimalWidth, 0);
    // Only the placement goes into window states: the entries are the adapter's.
    EditState().saveSubcontrolState = false;

    adapter_.GetControllerLearnEvent().AddHandler(this, &NControllerEditor::OnControllerLearn);
    adapter_.GetNoteLearnEvent().AddHandler(this, &NControllerEditor::OnNoteLearn);
    adapter_.GetControllersChangedEvent().AddHandler(this, &NControllerEditor::OnTablesReplaced);
    closeEvent.AddHandler(this, &NControllerEditor::OnWindowClose);

    // The library's name is the adapter's own with "Controllers" appended, so presets of these
    // tables go by another library name than the plugin's presets.
    presets_.SetLibraryName(adapter_.GetPresetManager().GetLibraryName() + "Controllers");
    presets_.SetManagedObject(this);
    presets_.SetDisplay(this);
    NPresetView::Of(presets_).ShowByName();
    NAddPresetButtons(presets_, *this, true, false);

    // Done before the first Actualise, which copies parameterName to the parameter buttons; an
    // entry that knows just its index would show "-" there.
    NameUnnamedEntries();
    // Every change acts at once: OK and Cancel both close the window and keep what was done in it.
    const NOkCancelButtonBar bar = NMakeOkCancelButtonBar(*this, true);
    ok_ = bar.ok;
    cancel_ = bar.cancel;
    BuildTrigger();
    BuildControllers();
    BuildNotes();
    // The trigger takes the bottom of the window; the two tables share the space above it side by
    // side.
    MakeLayout<NLayoutBottom>().AddControl(*triggerPanel_);
    auto& tables = MakeLayout<NLayoutHorizontal>();
    tables.AddControl(*controllerTable_.panel);
    tables.AddControl(*noteTable_.panel);

    // While the window lives, a change of any parameter of the entries (the host's automation, MIDI) shows.
    for (int32_t position = 0; position < adapter_.GetAutomationAdapterCount(); ++position) {
        // An automation parameter of another class gives null here and is passed over, as it has
        // no ID prefix to compare.
        auto* parameter = dynamic_cast<ParameterBaseCustom*>(adapter_.GetAutomationAdapter(position));
        if (parameter == nullptr)
            continue;
        // The prefix tells the entries' own parameters from the plugin's. The two texts must match
        // those given to the parameters exactly, or changes made by the host would no longer show
        // in the window.
        const NString& group = parameter->GetIDPrefix();
        if (group == "MIDI controllers" || group == "MIDI note controllers")
            parameter->GetChangeEvent().AddHandler(this, &NControllerEditor::OnTablesChanged);
    }

    // An entry out of range falls back to the first one. Selecting is also what fills the controls
    // for the first time, through Actualise.
    SelectController(IsEntry(controller) ? controller : 0);
    SelectNoteController(0);
    // Tests the entry that was asked for and not the one selected: a call with -1 and learn set
    // shows entry 0 but does not arm it, so no message can reassign an entry nobody named.
    if (learn && IsEntry(controller))
        SetControllerLearning(controller, true);
}

NControllerEditor::~NControllerEditor() {
    // The window's end hides it, which calls the close handlers: not this one, whose object is gone by then.
    closeEvent.RemoveTarget(this);
    // The controls borrow the values and names the window holds, the lists the adapter's rows: they go
    // first.
    DeleteChildren();
}

// ---- Building.

void NControllerEditor::NameUnnamedEntries() {
    // The identifiers are looked up with no lock held; an entry named meanwhile keeps its name.
    std::array<int32_t, NMIDIControllerSet::kEntries> controllers{};
    std::array<int32_t, NMIDIControllerSet::kEntries> notes{};
    // Works in three steps: note the parameters of unnamed entries, look their identifiers up
    // outside the callbacks, then write the names in one edit.
    adapter_.ReadControllers([&](const NMIDIControllerSet& set) {
        for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i) {
            // -1 marks an entry that has its name already. An entry without a parameter has a
            // negative index, so the lookup below skips both kinds with one test.
            controllers[i] =
                set.controllers[i].parameterName.IsEmpty() ? set.controllers[i].parameterIndex : -1;
            notes[i] =
                set.noteControllers[i].parameterName.IsEmpty() ? set.noteControllers[i].parameterIndex : -1;
        }
        return 0;
    });
    std::array<NString, NMIDIControllerSet::kEntries> controllerNames;
    std::array<NString, NMIDIControllerSet::kEntries> noteNames;
    for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i) {
        if (controllers[i] >= 0)
            controllerNames[i] = adapter_.GetParameterID(controllers[i]);
        if (notes[i] >= 0)
            noteNames[i] = adapter_.GetParameterID(notes[i]);
    }
    adapter_.EditControllers([&](NMIDIControllerSet& set) {
        for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i) {
            // Tests for an empty name again, because the tables may have changed since they were
            // read. For an entry without a parameter the prepared name is empty as well, so the
            // entry stays unnamed and ParameterText shows "-".
            if (set.controllers[i].parameterName.IsEmpty())
                set.controllers[i].parameterName = controllerNames[i];
            if (set.noteControllers[i].parameterName.IsEmpty())
                set.noteControllers[i].parameterName = noteNames[i];
        }
    });
}

// Only the caption is translated; the id is used as given, so it is the same in every language.
NPanel& NControllerEditor::AddSubPanel(NPanel& parent, const char* id, const char* caption) {
    auto& panel = parent.AddChild<NPanel>(NString(id), true);
    panel.SetCaption(NTranslate(caption), NCaptionType::Normal);
    FitToContent(panel);
    return panel;
}

void NControllerEditor::FitToContent(NPanel& panel) {
    // A panel's default size is taller than these rows need; the window measures its height from what
    // they need, so a panel at the default size would push the rows below it out of the window.
    panel.EditState().takesDefaultSize = false;
    panel.SetSize(0, 0);
}

// Gives each tracker the values of the whole group, its own included, so that all of them are
// measured by the same texts. The list has to be complete before the first tracker gets it, hence
// the two loops.
void NControllerEditor::MeasureAlike(std::initializer_list<NTracker*> trackers) {
    std::vector<const NValue*> values;
    for (const NTracker* tracker : trackers)
        values.push_back(tracker->GetValue());
    for (NTracker* tracker : trackers)
        tracker->SetMeasuredWith(values);
}

void NControllerEditor::StackTable(const Table& table, NControl& list) {
    // Top to bottom, each at the height it needs: the lists of both tables keep one height, whatever the
    // rows below them need. The "Values" panel takes what its column has left, so that the shorter column
    // ends on the same line as the taller one.
    auto& column = table.panel->MakeLayout<NLayoutVertical>();
    // The order of this array is the order on screen. The parameter button and both sub-panels
    // must exist by now, so BuildTable has to run before this.
    for (NControl* control : {&list, static_cast<NControl*>(table.parameter),
                              static_cast<NControl*>(table.midi), static_cast<NControl*>(table.values)}) {
        // Full width for all four; a height ratio of 0 leaves a control at the height it needs,
        // and the 100 of the "Values" panel makes it the one that stretches.
        control->SetLayoutRatio(100, control == table.values ? 100 : 0);
        column.AddControl(*control);
    }
}

// Makes a two-state button in the caption of a panel. The caller connects clickEvent itself, since
// Enable and Learn buttons go to different handlers.
NCaptionButton& NControllerEditor::AddCaptionSwitch(NControl& control, const char* id, const char* label,
                                                    const char* help) {
    // A state of its own: the window writes the flag it stands for through the adapter and shows it back.
    auto button = std::make_unique<NCaptionButton>(NString(id), NMakeTextContent(NTranslate(label)), true);
    // Without this flag a second click could not switch the button off again.
    button->GetFlags().SetFlag(NCaptionButton::kMaySwitchOff, true);
    button->SetText(NTranslate(help));
    // The reference is taken before the move, which leaves the pointer empty. From then on the
    // control owns the button, and the reference is good for as long as the control keeps it.
    NCaptionButton& made = *button;
    control.AddCaptionButton(std::move(button));
    return made;
}

// Adds a labelled switcher and ties it to the setting it edits. The value is borrowed, so it must
// outlive the switcher; the destructor sees to that by deleting the children first.
NSwitcher& NControllerEditor::AddSwitcher(NPanel& panel, const char* label, const char* id, NValue& value,
                                          Setting setting, const char* help) {
    auto& switcher = panel.AddChild<NSwitcher>(NString(id), &value);
    switcher.SetHelpText(NTranslate(help));
    panel.AddLabeledControl(NTranslate(label), &switcher);
    // OnSettingChange finds the setting through this pair. A control that raises changeEvent but
    // has no pair here would change edited_ and never reach the adapter.
    settings_.emplace_back(&switcher, setting);
    switcher.changeEvent.AddHandler(this, &NControllerEditor::OnSettingChange);
    return switcher;
}

// The counterpart of AddSwitcher for continuous values, with the same registration and the same
// rule about the value's lifetime.
NTracker& NControllerEditor::AddTracker(NPanel& panel, const char* label, const char* id, NValue& value,
                                        Setting setting, const char* help) {
    auto& tracker = panel.AddChild<NTracker>(NString(id), &value);
    tracker.SetHelpText(NTranslate(help));
    panel.AddLabeledControl(NTranslate(label), &tracker);
    settings_.emplace_back(&tracker, setting);
    tracker.changeEvent.AddHandler(this, &NControllerEditor::OnSettingChange);
    return tracker;
}

// Installs one callback that works in both directions: an empty input asks for the text of the
// current value, any other input is typed text to be parsed. Both arguments are captured by
// reference, so they must be members that live as long as the value, not locals of the caller.
void NControllerEditor::ShowInParameterUnits(ParameterFraction& value, const int32_t& index) {
    value.SetTextCallback([this, &value, &index](const NString& input) {
        if (input.IsEmpty())
            return adapter_.GetParameterValueNameFrom01(index, value.Get());
        // The parsed result goes through Fraction, so typed text that parses to 1.3 sets 1, and a
        // result that is not a finite number sets 0. The empty string returned next carries no
        // text, as the call was for setting.
        value.Set(Fraction(adapter_.ParseParameterValueName(index, input)));
        return NString();
    });
}

// Builds what both tables have in common: the panel with its Enable switch, the list, the
// parameter button, the MIDI panel with Learn and channel, and an empty "Values" panel. The
// description names the parts that differ, partly as member pointers that are applied to this
// window or to edited_. The caller adds the remaining rows and then calls StackTable.
template <class Item>
NListBoxT<NList<Item, NOwnership::Owned>>& NControllerEditor::BuildTable(const TableDescription& description,
                                                                         Table& table) {
    table.panel = &AddChild<NPanel>(NString(description.id), true);
    NPanel& panel = *table.panel;
    FitToContent(panel);
    panel.SetCaption(NTranslate(description.caption), NCaptionType::Large);
    panel.SetHelpText(NTranslate(description.help));
    table.enable = &AddCaptionSwitch(panel, "Enable", "Enable", description.enableHelp);
    table.enable->clickEvent.AddHandler(this, &NControllerEditor::OnEnable);

    auto& list = panel.AddChild<NListBoxT<NList<Item, NOwnership::Owned>>>(NString(description.listId));
    list.SetOption(NListBoxCore::kItemChecks, true);
    list.SetMinimalClientSize(kListMinimalWidth, kListMinimalHeight);
    // One row for each entry, in the order of the entries. The selection relies on it: the list's
    // current index is used directly as the index into the adapter's tables.
    for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i)
        list.AddItem(std::make_unique<Item>(adapter_, i));
    list.OnSelect.AddHandler(this, description.onSelect);

    // The "-" is a placeholder until the first Actualise puts the identifier of the selected
    // entry's parameter there.
    table.parameter = &panel.AddChild<NButton>(NString("Parameter"), NMakeTextContent(NString("-")));
    table.parameter->SetHelpText(
        NTranslate("<name>Parameter button</name> lets you choose the parameter being controlled. The set "
                   "contains all automatable parameters."));
    table.parameter->clickEvent.AddHandler(this, &NControllerEditor::OnParameterButton);

    table.midi = &AddSubPanel(panel, "MIDI", "MIDI");
    table.learn = &AddCaptionSwitch(*table.midi, "Learn", "Learn",
                                    "<name>Learn</name> enables or disables MIDI learn.");
    table.learn->clickEvent.AddHandler(this, &NControllerEditor::OnLearn);
    table.channel =
        &AddSwitcher(*table.midi, "Channel", "Channel", this->*description.channelValue,
                     description.channelSetting, "<name>Channel</name> defines controller MIDI channel.");

    table.values = &AddSubPanel(panel, "Values", "Values");
    // Both values are tied to the same parameter index, so the two ends of a range read in the
    // units of the parameter being controlled.
    ShowInParameterUnits(this->*description.lowValue, edited_.*description.parameter);
    ShowInParameterUnits(this->*description.highValue, edited_.*description.parameter);
    return list;
}

void NControllerEditor::BuildControllers() {
    // Filled by position, so the order must follow the fields of TableDescription. Several
    // neighbours have the same type, such as the low and the high value, and the compiler would
    // not notice if they changed places.
    static constexpr TableDescription kControllers{
        "Controllers",
        "Controllers",
        "<name>Controllers panel</name> contains settings of MIDI controllers.",
        "<name>Enable</name> switches the MIDI controllers on or off.",
        "Controllers",
        &NControllerEditor::controllerChannelValue_,
        Setting::ControllerChannel,
        &NControllerEditor::controllerValueValue_,
        &NControllerEditor::controllerMaxValueValue_,
        &Edited::controllerParameter,
        &NControllerEditor::OnControllerSelect,
    };
    controllerList_ = &BuildTable<NControllerListBoxItem>(kControllers, controllerTable_);
    controllerSource_ =
        &AddSwitcher(*controllerTable_.midi, "Controller", "Controller", controllerSourceValue_,
                     Setting::ControllerSource, "<name>Controller</name> defines source controller.");

    NPanel& values = *controllerTable_.values;
    // The order of these calls is the order of the rows in the panel.
    controllerValue_ = &AddTracker(values, "Value", "Value", controllerValueValue_, Setting::ControllerValue,
                                   "<name>Value</name> defines center value (or minimum in case <reference>"
                                   "interval mode</reference> is used).");
    controllerMaxValue_ =
        &AddTracker(values, "Max value", "MaxValue", controllerMaxValueValue_, Setting::ControllerMaxValue,
                    "<name>Max value</name> defines maximum value in case <reference>interval "
                    "mode</reference> is used.");
    // Depth is a size and not a position in the parameter's range, so its value is a plain number
    // from 0 to 1 without the texts in parameter units that the two values above have.
    controllerDepth_ = &AddTracker(values, "Depth", "Depth", controllerDepthValue_, Setting::ControllerDepth,
                                   "<name>Depth</name> defines the value range, size of the interval from "
                                   "which the values are used.");
    controllerRangeMode_ = &AddSwitcher(values, "Range mode", "RangeMode", controllerRangeModeValue_,
                                        Setting::ControllerRangeMode, kRangeModeHelp);
    // The one setting shown as a check box. It goes through neither AddSwitcher nor AddTracker, so
    // its help, its pair in settings_ and its change handler are set up by hand below.
    controllerInvert_ = &values.AddChild<NCheckBox>(NString("Invert"), NMakeTextContent(NTranslate("Invert")),
                                                    NValueOrReference<char>::Bind(edited_.controllerInvert));
    controllerInvert_->SetHelpText(NTranslate(
        "<name>Invert</name> checkbox inverts the controller shape, so minimum becomes maximum etc."));
    settings_.emplace_back(controllerInvert_, Setting::ControllerInvert);
    controllerInvert_->changeEvent.AddHandler(this, &NControllerEditor::OnSettingChange);
    // The label is empty because the check box carries its own text.
    values.AddLabeledControl(NString(), controllerInvert_);
    MeasureAlike({controllerValue_, controllerMaxValue_, controllerDepth_});
    StackTable(controllerTable_, *controllerList_);
}

void NControllerEditor::BuildNotes() {
    static constexpr TableDescription kNotes{
        "Notes",
        "Notes",
        "<name>Notes panel</name> contains settings of MIDI note controllers, thus if you want to control "
        "parameters using MIDI keys.",
        "<name>Enable</name> switches the note controllers on or off.",
        "NoteControllers",
        &NControllerEditor::noteChannelValue_,
        Setting::NoteChannel,
        &NControllerEditor::noteMinValueValue_,
        &NControllerEditor::noteMaxValueValue_,
        &Edited::noteParameter,
        &NControllerEditor::OnNoteSelect,
    };
    // The shared part has to come first: the calls below add rows to the midi and values panels
    // that it creates.
    noteList_ = &BuildTable<NNoteControllerListBoxItem>(kNotes, noteTable_);
    noteNumber_ = &AddTracker(*noteTable_.midi, "Note", "Note", noteNumberValue_, Setting::NoteNumber,
                              "<name>Note</name> defines controller's target MIDI note. It is used only in "
                              "On/off mode.");

    NPanel& values = *noteTable_.values;
    noteMode_ = &AddSwitcher(values, "Mode", "Mode", noteModeValue_, Setting::NoteMode, kNoteModeHelp);
    noteMinValue_ = &AddTracker(values, "Min value", "MinValue", noteMinValueValue_, Setting::NoteMinValue,
                                "<name>Min value</name> defines minimum value for the target parameter.");
    noteMaxValue_ = &AddTracker(values, "Max value", "MaxValue", noteMaxValueValue_, Setting::NoteMaxValue,
                                "<name>Max value</name> defines maximum value for the target parameter.");
    // The note tracker sits in the MIDI panel and the other two in the "Values" panel; measuring
    // them together lets them match across the two panels.
    MeasureAlike({noteNumber_, noteMinValue_, noteMaxValue_});
    StackTable(noteTable_, *noteList_);
}

// Built by hand and not with BuildTable, as the trigger is a single record with no list and no
// parameter of its own. Its switches still use the handlers of the tables, which tell the buttons
// apart by their pointers.
void NControllerEditor::BuildTrigger() {
    triggerPanel_ = &AddChild<NPanel>(NString("PresetSwitchTrigger"), true);
    NPanel& panel = *triggerPanel_;
    FitToContent(panel);
    panel.SetCaption(NTranslate("Preset switch trigger"), NCaptionType::Normal);
    panel.SetHelpText(NTranslate(
        "<name>Preset switch trigger panel</name> lets you select a MIDI controller, which will switch "
        "presets. It provides the same action as clicking the arrows next to the main preset button. When "
        "the "
        "controller value gets below 33%, previous preset is loaded. When the controller value gets above "
        "66%, next preset is loaded."));
    triggerEnable_ = &AddCaptionSwitch(panel, "Enable", "Enable",
                                       "<name>Enable</name> switches the preset switch trigger on or off.");
    triggerEnable_->clickEvent.AddHandler(this, &NControllerEditor::OnEnable);
    triggerLearn_ =
        &AddCaptionSwitch(panel, "Learn", "Learn", "<name>Learn</name> enables or disables MIDI learn.");
    triggerLearn_->clickEvent.AddHandler(this, &NControllerEditor::OnLearn);
    triggerChannel_ = &AddSwitcher(panel, "Channel", "Channel", triggerChannelValue_, Setting::TriggerChannel,
                                   "<name>Channel</name> defines controller MIDI channel.");
    triggerSource_ =
        &AddSwitcher(panel, "Controller", "Controller", triggerSourceValue_, Setting::TriggerSource,
                     "<name>Controller</name> defines source controller.");
}

// ---- The tool window.

bool NControllerEditor::IsOpen() const noexcept {
    return open_;
}

// An exception leaving a noexcept function would end the process, so the whole body runs inside
// NCatchAll.
void NControllerEditor::Close() noexcept {
    NCatchAll("NControllerEditor::Close", [&] {
        // While the parameter selector is open, ChooseParameter is still waiting in its modal
        // loop, so the selector is ended before the window it was opened from. The watch gives
        // null when there is no selector.
        if (NControl* selector = selector_.Get())
            selector->CloseWindow(kModalCancelled);
        CloseWindow(kModalCancelled);
        // A window that was not on screen reaches no close handler.
        Closed();
    });
}

void NControllerEditor::ShowAsToolWindow(NControl* owner) {
    // Set before the window is shown: if a close handler ran during the call below, setting the
    // flag afterwards would overwrite its false and leave a closed window reported as open.
    open_ = true;
    NControl::ShowAsToolWindow(owner);
}

void NControllerEditor::OnWindowClose(NOnNotifyParams&) {
    Closed();
}

// Can run twice for one closing, from the close event and again from Close. It only resets flags
// and shows them, so the second run changes nothing.
void NControllerEditor::Closed() {
    open_ = false;
    // Nothing may be reassigned while no window shows it: learning ends with the window.
    controllerLearning_.fill(false);
    noteLearning_.fill(false);
    triggerLearning_ = false;
    ShowLearnButtons();
}

// ---- Reading the adapter.

void NControllerEditor::Actualise() {
    // Brings the whole window in line with the adapter: the callback copies into edited_, and the
    // controls are updated only after it has returned.
    NControlWriteLock lock(*this);
    // The previous parameters are kept so that the end of the method can tell whether either one
    // was replaced.
    const int32_t controllerParameter = edited_.controllerParameter;
    const int32_t noteParameter = edited_.noteParameter;
    adapter_.ReadControllers([&](const NMIDIControllerSet& set) {
        edited_.controllersEnabled = set.controllersEnabled;
        edited_.notesEnabled = set.noteControllersEnabled;
        edited_.triggerEnabled = set.trigger.enabled;
        // The channel and the source are positions in the switchers' name lists, so they are
        // brought into range here. A stored channel of -1 shows as 0, "All". This changes the copy
        // alone; the adapter keeps what it has until the user edits the setting.
        edited_.triggerChannel = Within(set.trigger.channel, 0, kMIDIChannelLast);
        edited_.triggerSource = Within(set.trigger.source, 0, NMIDISource::kLast);
        // With nothing selected these fields keep the values of the last entry; ShowEnabledStates
        // then greys the controls that show them.
        if (IsEntry(controller_)) {
            const NMIDIController& entry = set.controllers[static_cast<size_t>(controller_)];
            edited_.controllerParameter = entry.parameterIndex;
            edited_.controllerParameterName = entry.parameterName;
            edited_.controllerChannel = Within(entry.channel, 0, kMIDIChannelLast);
            edited_.controllerSource = Within(entry.source, 0, NMIDISource::kLast);
            edited_.controllerValue = Fraction(entry.value.number.value);
            edited_.controllerMaxValue = Fraction(entry.maxValue.number.value);
            edited_.controllerDepth = Fraction(entry.depth.number.value);
            // The upper limit is the count less one, as the modes are numbered from 0; a number
            // beyond the last mode is shown as the last one.
            edited_.controllerRangeMode =
                Within(static_cast<int32_t>(entry.rangeMode), 0, kRangeModeCount - 1);
            edited_.controllerInvert = entry.invert.toggle.value ? 1 : 0;
        }
        if (IsEntry(note_)) {
            const NNoteController& entry = set.noteControllers[static_cast<size_t>(note_)];
            edited_.noteParameter = entry.parameterIndex;
            edited_.noteParameterName = entry.parameterName;
            edited_.noteChannel = Within(entry.channel, 0, kMIDIChannelLast);
            edited_.noteNumber = Within(entry.note, 0, 127);
            edited_.noteMode = Within(static_cast<int32_t>(entry.mode), 0, kNoteControllerModeCount - 1);
            edited_.noteMinValue = Fraction(entry.value.number.value);
            edited_.noteMaxValue = Fraction(entry.maxValue.number.value);
        }
        return 0;
    });
    controllerTable_.enable->SetSwitched(edited_.controllersEnabled);
    noteTable_.enable->SetSwitched(edited_.notesEnabled);
    triggerEnable_->SetSwitched(edited_.triggerEnabled);
    controllerTable_.parameter->SetContent(NMakeTextContent(ParameterText(edited_.controllerParameterName)));
    noteTable_.parameter->SetContent(NMakeTextContent(ParameterText(edited_.noteParameterName)));
    // These controls show values bound to edited_, which was written behind their backs, so they
    // are told to read it again. A control added to the window has to be added here too, or it
    // keeps showing the entry selected before.
    for (NControl* control :
         {static_cast<NControl*>(controllerTable_.channel), static_cast<NControl*>(controllerSource_),
          static_cast<NControl*>(controllerValue_), static_cast<NControl*>(controllerMaxValue_),
          static_cast<NControl*>(controllerDepth_), static_cast<NControl*>(controllerRangeMode_),
          static_cast<NControl*>(controllerInvert_), static_cast<NControl*>(noteTable_.channel),
          static_cast<NControl*>(noteNumber_), static_cast<NControl*>(noteMode_),
          static_cast<NControl*>(noteMinValue_), static_cast<NControl*>(noteMaxValue_),
          static_cast<NControl*>(triggerChannel_), static_cast<NControl*>(triggerSource_),
          static_cast<NControl*>(controllerList_), static_cast<NControl*>(noteList_)})
        control->Actualise();
    ShowLearnButtons();
    ShowEnabledStates();
    // Another parameter has texts of other widths: the value buttons are measured again.
    if (edited_.controllerParameter != controllerParameter || edited_.noteParameter != noteParameter)
        InvalidateLayout();
    RepaintWindow();
}

// An entry without a name shows "-", so that the button is not blank.
NString NControllerEditor::ParameterText(const NString& identifier) {
    return identifier.IsEmpty() ? NString("-") : identifier;
}

// A list depends on its table's switch alone and the rest on a selected entry as well: with the
// table on and nothing selected the list still works, so that an entry can be chosen, while the
// button and both sub-panels are grey. The table's panel itself is left enabled, as its caption
// holds the Enable switch.
void NControllerEditor::ShowEnabledStates() {
    const bool hasController = IsEntry(controller_);
    const bool hasNote = IsEntry(note_);
    controllerList_->SetEnabled(edited_.controllersEnabled);
    controllerTable_.parameter->SetEnabled(edited_.controllersEnabled && hasController);
    controllerTable_.midi->SetEnabled(edited_.controllersEnabled && hasController);
    controllerTable_.values->SetEnabled(edited_.controllersEnabled && hasController);
    noteList_->SetEnabled(edited_.notesEnabled);
    noteTable_.parameter->SetEnabled(edited_.notesEnabled && hasNote);
    noteTable_.midi->SetEnabled(edited_.notesEnabled && hasNote);
    noteTable_.values->SetEnabled(edited_.notesEnabled && hasNote);
    triggerChannel_->SetEnabled(edited_.triggerEnabled);
    triggerSource_->SetEnabled(edited_.triggerEnabled);
    // The trigger's panel keeps its Enable working; its Learn is greyed with the rest of it.
    triggerLearn_->GetFlags().SetFlag(NCaptionButton::kEnabled, edited_.triggerEnabled);
}

// A table's Learn button stands for the selected entry only. Another entry may still be armed
// while the button shows off, and with no selection it shows off too.
void NControllerEditor::ShowLearnButtons() {
    controllerTable_.learn->SetSwitched(IsControllerLearning(controller_));
    noteTable_.learn->SetSwitched(IsNoteControllerLearning(note_));
    triggerLearn_->SetSwitched(triggerLearning_);
}

// Anything outside the table becomes -1, the mark for no selection, and leaves the list's own
// selection untouched.
void NControllerEditor::SelectController(int32_t entry) {
    controller_ = IsEntry(entry) ? entry : -1;
    // When the call comes from OnControllerSelect the list already stands at this index, so it is
    // not set a second time; it is moved only for a selection made from elsewhere, such as the
    // constructor.
    if (controllerList_->GetCurrentIndex() != controller_ && controller_ >= 0)
        controllerList_->SetSelected(controller_, false);
    Actualise();
}

// Works as SelectController does, on the other list. The two selections are independent, though
// Actualise reads both each time.
void NControllerEditor::SelectNoteController(int32_t entry) {
    note_ = IsEntry(entry) ? entry : -1;
    if (noteList_->GetCurrentIndex() != note_ && note_ >= 0)
        noteList_->SetSelected(note_, false);
    Actualise();
}

// ---- Learning.

bool NControllerEditor::IsControllerLearning(int32_t entry) const noexcept {
    return IsEntry(entry) && controllerLearning_[static_cast<size_t>(entry)];
}

bool NControllerEditor::IsNoteControllerLearning(int32_t entry) const noexcept {
    return IsEntry(entry) && noteLearning_[static_cast<size_t>(entry)];
}

// Arms or disarms one entry and leaves the others as they are, so several entries can learn at
// once and one message then assigns them all.
void NControllerEditor::SetControllerLearning(int32_t entry, bool on) {
    if (!IsEntry(entry))
        return;
    controllerLearning_[static_cast<size_t>(entry)] = on;
    ShowLearnButtons();
    InvalidateInWindow();
}

void NControllerEditor::SetNoteControllerLearning(int32_t entry, bool on) {
    if (!IsEntry(entry))
        return;
    noteLearning_[static_cast<size_t>(entry)] = on;
    ShowLearnButtons();
    InvalidateInWindow();
}

// The trigger's flag is separate from those of the entries: with both armed, one controller
// message is given to the trigger and the entries alike.
void NControllerEditor::SetTriggerLearning(bool on) {
    triggerLearning_ = on;
    ShowLearnButtons();
    InvalidateInWindow();
}

// The pair carries the channel in x and the source in y. A channel out of range is clamped, but a
// source out of range drops the message, because clamping it would assign a controller nobody
// moved. The flags stay set afterwards, so later messages go on reassigning until Learn is
// switched off or the window closes.
void NControllerEditor::OnControllerLearn(NOnItemParams<NVector2DT<int>>& params) {
    const int32_t channel = Within(params.item.x, 0, kMIDIChannelLast);
    const int32_t source = params.item.y;
    if (source < 0 || source > NMIDISource::kLast)
        return;
    const bool entries =
        std::find(controllerLearning_.begin(), controllerLearning_.end(), true) != controllerLearning_.end();
    // With nothing armed, an incoming message ends here, without an edit of the tables and without
    // a refresh.
    if (!entries && !triggerLearning_)
        return;
    // All armed entries and the trigger change in a single edit, so they get the new assignment
    // together.
    adapter_.EditControllers([&](NMIDIControllerSet& set) {
        for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i) {
            if (!controllerLearning_[static_cast<size_t>(i)])
                continue;
            set.controllers[static_cast<size_t>(i)].channel = channel;
            set.controllers[static_cast<size_t>(i)].source = source;
        }
        if (triggerLearning_) {
            set.trigger.channel = channel;
            set.trigger.source = source;
        }
    });
    Actualise();
}

// The same for notes, where y is the note number. The trigger takes no part, as its source is a
// controller; with no note entry armed, or a note outside 0 to 127, nothing is edited.
void NControllerEditor::OnNoteLearn(NOnItemParams<NVector2DT<int>>& params) {
    const int32_t channel = Within(params.item.x, 0, kMIDIChannelLast);
    const int32_t note = params.item.y;
    if (note < 0 || note > 127 ||
        std::find(noteLearning_.begin(), noteLearning_.end(), true) == noteLearning_.end())
        return;
    adapter_.EditControllers([&](NMIDIControllerSet& set) {
        for (int32_t i = 0; i < NMIDIControllerSet::kEntries; ++i) {
            if (!noteLearning_[static_cast<size_t>(i)])
                continue;
            set.noteControllers[static_cast<size_t>(i)].channel = channel;
            set.noteControllers[static_cast<size_t>(i)].note = note;
        }
    });
    Actualise();
}

// ---- Writing the adapter.

void NControllerEditor::WriteSetting(Setting setting) {
    NMIDIControllerSet& set = adapter_.GetControllers();
    // Functions and not references, so that the element is looked up only when used. At this point
    // the selection may be -1, which as a size_t would be an enormous index; the check below
    // returns before either one is called.
    const auto controller = [&]() -> NMIDIController& {
        return set.controllers[static_cast<size_t>(controller_)];
    };
    const auto note = [&]() -> NNoteController& { return set.noteControllers[static_cast<size_t>(note_)]; };
    // Relies on the order of Setting: controller settings up to ControllerInvert, then NoteChannel
    // to NoteMaxValue, with the trigger's outside both ranges. A new setting must be placed inside
    // its own group, or the test for a selected entry would pass it by.
    const bool isController = setting <= Setting::ControllerInvert;
    const bool isNote = setting >= Setting::NoteChannel && setting <= Setting::NoteMaxValue;
    // The trigger's settings get through without any selection, since they belong to no entry.
    if ((isController && !IsEntry(controller_)) || (isNote && !IsEntry(note_)))
        return;
    // The records are parameters: set as a host would set them, and sent to the host. The declarations
    // themselves stay where they are; only their values are the adapter's to guard.
    switch (setting) {
    case Setting::ControllerValue:
        return adapter_.SetControllerRecord(controller().value, edited_.controllerValue);
    case Setting::ControllerMaxValue:
        return adapter_.SetControllerRecord(controller().maxValue, edited_.controllerMaxValue);
    case Setting::ControllerDepth:
        return adapter_.SetControllerRecord(controller().depth, edited_.controllerDepth);
    case Setting::ControllerInvert:
        // The flag is a char, while the record is set with a number, so it is sent as exactly 1.0
        // or 0.0.
        return adapter_.SetControllerRecord(controller().invert, edited_.controllerInvert != 0 ? 1.0 : 0.0);
    case Setting::NoteMinValue:
        return adapter_.SetControllerRecord(note().value, edited_.noteMinValue);
    case Setting::NoteMaxValue:
        return adapter_.SetControllerRecord(note().maxValue, edited_.noteMaxValue);
    // What is left are channels, sources, modes and the note number: plain fields and not records,
    // written in the edit below.
    default:
        break;
    }
    // The callback ignores its argument and writes through the reference captured above, which the
    // two helpers use as well. It is the place of the writes, inside the edit, that matters.
    adapter_.EditControllers([&](NMIDIControllerSet&) {
        switch (setting) {
        case Setting::ControllerChannel:
            controller().channel = edited_.controllerChannel;
            break;
        case Setting::ControllerSource:
            controller().source = edited_.controllerSource;
            break;
        case Setting::ControllerRangeMode:
            // The number is the position in the list of mode names, and Actualise keeps it between
            // 0 and the last mode, so the cast gives a mode that exists. The names must stay in
            // the order of the enumeration.
            controller().rangeMode = static_cast<NRangeMode>(edited_.controllerRangeMode);
            break;
        case Setting::NoteChannel:
            note().channel = edited_.noteChannel;
            break;
        case Setting::NoteNumber:
            note().note = edited_.noteNumber;
            break;
        case Setting::NoteMode:
            note().mode = static_cast<NNoteControllerMode>(edited_.noteMode);
            break;
        case Setting::TriggerChannel:
            set.trigger.channel = edited_.triggerChannel;
            break;
        case Setting::TriggerSource:
            set.trigger.source = edited_.triggerSource;
            break;
        default:
            break;
        }
    });
}

// One handler for all the registered controls, told apart by their address. WriteSetting reads
// edited_ and not the control, so it counts on the control having stored its new value before it
// raises the event.
void NControllerEditor::OnSettingChange(NOnNotifyParams& params) {
    const auto found = std::find_if(settings_.begin(), settings_.end(),
                                    [&](const auto& entry) { return entry.first == params.sender; });
    // A sender without a pair in settings_ is ignored.
    if (found == settings_.end())
        return;
    WriteSetting(found->second);
    // The texts in the parameter's units may depend on the other values; the lists on the entries.
    controllerList_->InvalidateInWindow();
    noteList_->InvalidateInWindow();
}

// Serves all three Enable switches. The click has already changed the button, so its state is read
// as the wanted one; Actualise then shows the tables' state back and greys or frees the controls
// that depend on it.
void NControllerEditor::OnEnable(NOnItemParams<NCaptionButton*>& params) {
    NCaptionButton* button = params.item;
    const bool on = button->IsSwitched();
    adapter_.EditControllers([&](NMIDIControllerSet& set) {
        if (button == controllerTable_.enable)
            set.controllersEnabled = on;
        else if (button == noteTable_.enable)
            set.noteControllersEnabled = on;
        else if (button == triggerEnable_)
            set.trigger.enabled = on;
    });
    Actualise();
}

// Goes through the setters rather than the flags, so a click has the same effect as a call from
// outside. Learning is state of the window, so nothing is written to the adapter here.
void NControllerEditor::OnLearn(NOnItemParams<NCaptionButton*>& params) {
    NCaptionButton* button = params.item;
    const bool on = button->IsSwitched();
    if (button == controllerTable_.learn)
        SetControllerLearning(controller_, on);
    else if (button == noteTable_.learn)
        SetNoteControllerLearning(note_, on);
    else if (button == triggerLearn_)
        SetTriggerLearning(on);
}

void NControllerEditor::OnControllerSelect(NOnNotifyParams&) {
    SelectController(controllerList_->GetCurrentIndex());
}

void NControllerEditor::OnNoteSelect(NOnNotifyParams&) {
    SelectNoteController(noteList_->GetCurrentIndex());
}

// Answers a change of one parameter of the entries. The event's argument is not looked at;
// Actualise reads everything again, whichever entry it was.
void NControllerEditor::OnTablesChanged(NOnNotifyParams&) {
    Actualise();
}

// Answers the adapter's own event for the tables, which may differ in any field. The selected
// entry numbers stay and simply show what the tables now hold there.
void NControllerEditor::OnTablesReplaced(NOnNotifyParams&) {
    Actualise();
}

// ---- The parameter selector.

void NControllerEditor::OnParameterButton(NOnClickParams& params) {
    // Any sender other than the button of the notes table counts as the controllers' button.
    ChooseParameter(params.sender == noteTable_.parameter);
}

void NControllerEditor::ChooseControllerParameter() {
    ChooseParameter(false);
}

void NControllerEditor::ChooseNoteControllerParameter() {
    ChooseParameter(true);
}

// Runs the selector for the selected entry of one table and stores the choice. The entry's number
// is taken once, before the modal loop, so the choice goes to the entry it was made for even if
// the selection moves meanwhile.
void NControllerEditor::ChooseParameter(bool notes) {
    const int32_t entry = notes ? note_ : controller_;
    if (!IsEntry(entry))
        return;
    const int32_t current = notes ? edited_.noteParameter : edited_.controllerParameter;
    NButton& button = notes ? *noteTable_.parameter : *controllerTable_.parameter;
    // Taken before the loop, while the window surely exists; afterwards it is the one thing here
    // that can still tell whether it does. It is a local, so asking it touches no member.
    const NControlWatch alive = Watch();
    // The modal loop runs posted events: the host may close the editor, and with it this window, meanwhile.
    const int32_t chosen = NSelectParameter(button, adapter_, current, &selector_);
    // Has to be the first step after the loop: if the window is gone, so are selector_, edited_
    // and the buttons, and not even the line that resets selector_ may run.
    if (!alive.IsAlive())
        return;
    // The selector has ended, so Close must no longer find it. This is done before the test for a
    // cancelled choice, so that both outcomes clear it.
    selector_ = NControlWatch();
    // A negative number means that no parameter was chosen, and the entry keeps the one it had.
    if (chosen < 0)
        return;
    // Looked up before the edit, as in NameUnnamedEntries, so that the callback only stores
    // finished values.
    const NString identifier = adapter_.GetParameterID(chosen);
    // Index and name are written in one edit, so a reader of the tables does not meet the new
    // index with the old name.
    adapter_.EditControllers([&](NMIDIControllerSet& set) {
        if (notes) {
            set.noteControllers[static_cast<size_t>(entry)].parameterIndex = chosen;
            set.noteControllers[static_cast<size_t>(entry)].parameterName = identifier;
        } else {
            set.controllers[static_cast<size_t>(entry)].parameterIndex = chosen;
            set.controllers[static_cast<size_t>(entry)].parameterName = identifier;
        }
    });
    Actualise();
}

// ---- Presets.

bool NControllerEditor::LoadPreset(NXMLItem& item, NObject*) {
    // The tables are replaced in the adapter first, then shown; in the other order the window
    // would keep the old entries on display.
    adapter_.LoadControllerTables(item);
    Actualise();
    return true;
}

bool NControllerEditor::StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
    // The name is asked for first: when the prompt returns false, the item gets no tables and the
    // caller learns that nothing was stored.
    if (!NPromptNewPresetName(item, presetCount, parent, keepName))
        return false;
    adapter_.StoreControllerTables(item);
    return true;
}

// Reads the adapter again and does not merely repaint, because the controls show the copies in
// edited_, which may be out of date after a preset.
void NControllerEditor::RepaintAfterPreset() {
    Actualise();
}
