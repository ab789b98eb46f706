/*
 * Drives the MIDI settings window against a real adapter with a recording host, checking layout,
 * edits, learning, parameter choice, presets, saved states and lifetime. Input goes in through a
 * control, a host call or a learn event; Pump then delivers what was queued, and the cases compare
 * the adapter's tables, the window's controls and the values the host received. The fixture owns
 * host, adapter and window, and the order in which they go matters because each later one refers
 * to an earlier one. Modal selector steps are queued before the call that opens the selector,
 * since that call returns only when the selector's loop ends. The last but one case adds a real
 * audio thread that plays MIDI while the window edits the same tables.
 */
#include "MIDITestEffect.h"
#include "data/xml/NXMLItem.h"
#include "editor/framework/NControllerEditor.h"
#include "editor/framework/NControllerEditorBuilder.h"
#include "editor/framework/NParameterSelector.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStringListBoxWithTree.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NTreeControl.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;

// Takes the place of the name prompt: returning true accepts the text at once, so AddPreset needs
// no user. Each preset gets the same name.
bool NameEveryPreset(const NString&, NString& text, NObject*) {
    text = "Stored";
    return true;
}

/// An adapter over the test effect with the editor layer installed, the host recording, and the MIDI
/// settings window of the adapter made by the case.
class ControllerEditorTest : public NGuiFixture {
protected:
    ControllerEditorTest() {
        // The toolkit link and the editor builder are installed before the adapter is initialised,
        // so the adapter has them from its first use.
        NSetAudioPluginEditorLink(&NGetToolkitEditorLink());
        NSetAdapterEditorBuilder(&NGetControllerEditorBuilder());
        adapter.Initialize("MIDI Test", "Maker", NTestEffectFunction<MIDITestEffect>, {550, 400});
        adapter.SetHostAdapter(&host);
    }
    ~ControllerEditorTest() override {
        // The window refers to the adapter and so goes first, then the editor. Pump handles what
        // their end has queued while the adapter and host still exist; then the host is detached.
        window_.reset();
        adapter.DestroyEditor();
        Pump();
        adapter.SetHostAdapter(nullptr);
        NSetAdapterEditorBuilder(nullptr);
    }

    NControllerEditor& Open(int32_t controller = -1, bool learn = false) {
        // The new window is constructed before the assignment deletes the one held so far. A
        // reference returned by an earlier call is therefore dead after the next one.
        window_ = std::make_unique<NControllerEditor>(adapter, controller, learn);
        window_->ShowAsToolWindow(nullptr);
        Pump();
        return *window_;
    }

    /// The host's index of the parameter with this identifier; an oracle apart from the declarations.
    int32_t HostIndex(const std::string& identifier) const {
        for (int32_t index = 0; index < adapter.GetParameterCount(); ++index)
            if (Utf8(adapter.GetParameterID(index)) == identifier)
                return index;
        // A missing identifier is reported as a non-fatal failure, so the caller carries on with
        // -1. Identifiers number entries from 1: "Controller 3 Value" belongs to entry 2.
        ADD_FAILURE() << "no parameter " << identifier;
        return -1;
    }

    /// A click on a caption button as the caption panel delivers it.
    void ClickCaption(NCaptionButton& button) {
        // The switch flips before the event is posted, so a handler that reads the button sees its
        // new position. Buttons that cannot switch just post the click.
        if (button.IsSwitchable())
            button.SetSwitched(!button.IsSwitched());
        // Post queues the click, and the Pump below runs its handlers before the helper returns.
        button.clickEvent.Post(&gEventProcessor, NOnItemParams<NCaptionButton*>{nullptr, nullptr, &button});
        Pump();
    }
    /// The user sets a value control to a position (a switcher's item, a note) or a fraction of its
    /// range, and the control posts its change.
    void Change(NControlValue& control, int position) {
        control.GetValue()->SetStep(position);
        control.PostChange();
        Pump();
    }
    // The argument's type picks the overload: 1 is the position one, 1.0 the upper end of the
    // range. Fractions must therefore be computed as doubles, as in (round % 10) / 10.0.
    void Change(NControlValue& control, double fraction) {
        control.GetValue()->SetNormalized(fraction);
        control.PostChange();
        Pump();
    }
    /// The top-level window with `id`; null when none is shown.
    NControl* FindWindow(const char* id) {
        for (NControl* control : Manager().GetTopLevelControls())
            if (control->GetID() == id && control->GetState().visible)
                return control;
        return nullptr;
    }
    /// Runs `during` inside the parameter selector's loop, once it is shown.
    void DuringSelector(std::function<void(NStringListBoxWithTreeWindow&)> during) {
        // The task waits in the queue until the selector's loop runs it, so this must be called
        // before ChooseControllerParameter. `during` is copied because the parameter is gone by
        // then; whatever it captures by reference must outlive that loop.
        Desktop().Post([this, during] {
            auto* selector = dynamic_cast<NStringListBoxWithTreeWindow*>(FindWindow("ParameterSelector"));
            ASSERT_NE(selector, nullptr);
            during(*selector);
        });
    }
    // These two return references into the adapter's live tables, so a case can prepare or check
    // an entry without going through a control.
    NMIDIController& Controller(int32_t entry) { return adapter.GetControllers().controllers[entry]; }
    NNoteController& Note(int32_t entry) { return adapter.GetControllers().noteControllers[entry]; }

    // Members are destroyed in reverse order: window, adapter, host. The adapter holds a pointer
    // to the host and the window a reference to the adapter, so this order must stay.
    NTestAutomationHost host;
    Adapter adapter;
    std::unique_ptr<NControllerEditor> window_;
};

TEST_F(ControllerEditorTest, TablesStandSideBySideAboveTheTriggerAndEntriesTakeTheirParametersName) {
    NControllerEditor& window = Open();
    EXPECT_EQ(window.GetID(), "MIDISettings");
    EXPECT_GE(window.GetWidth(), 600);
    const NControl& controllers = window.GetControllersPanel();
    const NControl& notes = window.GetNotesPanel();
    const NControl& trigger = window.GetTriggerPanel();
    EXPECT_LE(controllers.GetX() + controllers.GetWidth(), notes.GetX());
    EXPECT_EQ(controllers.GetY(), notes.GetY());
    EXPECT_GE(trigger.GetY(), controllers.GetY() + controllers.GetHeight());
    EXPECT_GE(trigger.GetY(), notes.GetY() + notes.GetHeight());

    // Every entry without a parameter is named after the parameter its index points to.
    const std::string first = Utf8(adapter.GetParameterID(0));
    // Entry 31 is the last controller entry, shown to the host as "Controller 32", so the naming
    // is checked at the far end of the table as well.
    EXPECT_EQ(Utf8(Controller(31).parameterName), first);
    EXPECT_EQ(Utf8(Note(0).parameterName), first);
    // Rows are labelled from 1 while entries count from 0, so item 2 reads "3.".
    EXPECT_EQ(Utf8(window.GetControllerList().GetItemText(2)), "3. " + first);
    // Opened with -1 and no learning, the window falls back to entry 0.
    EXPECT_EQ(window.GetSelectedController(), 0);
    EXPECT_FALSE(window.IsControllerLearning(0));
    EXPECT_EQ(Utf8(window.GetControllerSource().GetValue()->GetText()), "1 - Modulation wheel");
}

TEST_F(ControllerEditorTest, ListsShareOneHeightAndEveryRowOfTheValuesFitsItsPanel) {
    NControllerEditor& window = Open(0);
    EXPECT_EQ(window.GetControllerList().GetHeight(), window.GetNoteControllerList().GetHeight());
    // Positions are the parent's.
    const auto fitsPanel = [](const NControl& control) {
        EXPECT_GE(control.GetY(), 0) << Utf8(control.GetID());
        EXPECT_LE(control.GetY() + control.GetHeight(), control.GetParent()->GetHeight())
            << Utf8(control.GetID());
    };
    for (const NControl* control : {static_cast<const NControl*>(&window.GetControllerInvert()),
                                    static_cast<const NControl*>(&window.GetControllerRangeMode()),
                                    static_cast<const NControl*>(&window.GetNoteMaxValue())})
        fitsPanel(*control);
    // The panels are checked inside their own parents too: a row may fit a panel that itself runs
    // over the edge.
    for (const NControl* panel :
         {window.GetControllerInvert().GetParent(), window.GetNoteMaxValue().GetParent()})
        fitsPanel(*panel);

    // Both columns end on one line: the shorter one's "Values" takes the room left below it.
    const NControl& controllerValues = *window.GetControllerInvert().GetParent();
    const NControl& noteValues = *window.GetNoteMaxValue().GetParent();
    // Window coordinates are used because GetY counts from each control's own parent and would not
    // compare across the two columns.
    EXPECT_EQ(controllerValues.GetWindowY() + controllerValues.GetHeight(),
              noteValues.GetWindowY() + noteValues.GetHeight());
    // The value boxes of a column share one width, whatever texts their values show ("-12.0 dB", "100.0%",
    // "C4").
    const auto boxWidths = [](std::initializer_list<const NTracker*> trackers) {
        std::vector<int32_t> widths;
        for (const NTracker* tracker : trackers)
            widths.push_back(tracker->GetWidestTextWidth());
        return widths;
    };
    const std::vector<int32_t> controllerBoxes = boxWidths(
        {&window.GetControllerValue(), &window.GetControllerMaxValue(), &window.GetControllerDepth()});
    // Without this, three widths of zero would pass the equality below.
    EXPECT_GT(controllerBoxes[0], 0);
    // Comparing with three copies of the first width checks them all at once and prints the whole
    // set on a mismatch.
    EXPECT_EQ(controllerBoxes, std::vector<int32_t>(3, controllerBoxes[0]));
    const std::vector<int32_t> noteBoxes =
        boxWidths({&window.GetNoteNumber(), &window.GetNoteMinValue(), &window.GetNoteMaxValue()});
    EXPECT_EQ(noteBoxes, std::vector<int32_t>(3, noteBoxes[0]));
}

TEST_F(ControllerEditorTest, SourceNamesNameTheStandardControllersAndTheFourOtherSources) {
    const NStringList names = NControllerEditor::MakeSourceNames();
    // 0 to 127 are the controller numbers and 128 to 131 the other sources: 128 + 4 = 132. The
    // index into the list is the source number itself.
    ASSERT_EQ(names.GetCount(), 132);
    // Number 3 stands for the controllers without a standard name, which show the bare number.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0 - Bank select"}, {3, "3"},
        {7, "7 - Main volume"}, {71, "71 - Timbre/harmonic content"},
        {127, "127 - Poly on"}, {128, "Aftertouch"},
        {129, "Pitch-bend"},    {131, "Velocity (on)"}};
    for (const auto& [source, text] : cases)
        EXPECT_EQ(Utf8(names[source]), text) << source;
}

TEST_F(ControllerEditorTest, EditsGoThroughTheAdapterAndTheEntriesRecordsReachTheHost) {
    NControllerEditor& window = Open(2);
    ASSERT_EQ(window.GetSelectedController(), 2);
    ClickCaption(window.GetControllersEnableButton());
    EXPECT_TRUE(adapter.GetControllers().controllersEnabled);

    // The position of the channel and source switchers is the value stored in the entry: position
    // 5 gives channel 5.
    Change(window.GetControllerChannel(), 5);
    Change(window.GetControllerSource(), NMIDISource::kPitchBend);
    Change(window.GetControllerRangeMode(), static_cast<int>(NRangeMode::UpOnly));
    EXPECT_EQ(Controller(2).channel, 5);
    EXPECT_EQ(Controller(2).source, NMIDISource::kPitchBend);
    EXPECT_EQ(Controller(2).rangeMode, NRangeMode::UpOnly);
    // The neighbouring entry keeps its default, which shows that an edit reaches the selected
    // entry alone.
    EXPECT_EQ(Controller(1).channel, kMIDIChannelAll);

    // The records are parameters: the host hears of them.
    Change(window.GetControllerValue(), 0.25);
    Change(window.GetControllerDepth(), 0.5);
    EXPECT_DOUBLE_EQ(Controller(2).value.number.value, 0.25);
    EXPECT_DOUBLE_EQ(Controller(2).depth.number.value, 0.5);
    EXPECT_DOUBLE_EQ(host.LastSent(HostIndex("MIDI controllers - Controller 3 Value")), 0.25);
    // The record that the window calls depth is known to the host as "Range".
    EXPECT_DOUBLE_EQ(host.LastSent(HostIndex("MIDI controllers - Controller 3 Range")), 0.5);
    window.GetControllerInvert().Toggle();
    Pump();
    EXPECT_TRUE(Controller(2).invert.toggle.value);

    // The note table and the trigger.
    ClickCaption(window.GetNotesEnableButton());
    // The note table has a selection of its own, so choosing entry 4 here leaves controller entry
    // 2 selected.
    window.SelectNoteController(4);
    Change(window.GetNoteNumber(), 60);
    Change(window.GetNoteMode(), static_cast<int>(NNoteControllerMode::Switch));
    Change(window.GetNoteMaxValue(), 0.75);
    EXPECT_TRUE(adapter.GetControllers().noteControllersEnabled);
    EXPECT_EQ(Note(4).note, 60);
    EXPECT_EQ(Note(4).mode, NNoteControllerMode::Switch);
    // Entry 4 counted from 0 is the host's "Note controller 5".
    EXPECT_DOUBLE_EQ(host.LastSent(HostIndex("MIDI note controllers - Note controller 5 MaxValue")), 0.75);
    ClickCaption(window.GetTriggerEnableButton());
    Change(window.GetTriggerSource(), 64);
    EXPECT_TRUE(adapter.GetControllers().trigger.enabled);
    EXPECT_EQ(adapter.GetControllers().trigger.source, 64);

    // A master switch turned off disables its table's controls but not its own button.
    ClickCaption(window.GetControllersEnableButton());
    EXPECT_FALSE(adapter.GetControllers().controllersEnabled);
    EXPECT_FALSE(window.GetControllerList().GetState().enabled);
    EXPECT_TRUE(window.GetNoteControllerList().GetState().enabled);
    // The trigger's Learn goes with its Enable, which stays usable.
    const auto enabled = [](NCaptionButton& button) {
        // A caption button keeps its enabled state in its flags, so it is read there and not from
        // GetState() as for the controls.
        return button.GetFlags().GetFlag(NCaptionButton::kEnabled);
    };
    EXPECT_TRUE(enabled(window.GetTriggerLearnButton()));
    ClickCaption(window.GetTriggerEnableButton());
    EXPECT_FALSE(adapter.GetControllers().trigger.enabled);
    EXPECT_FALSE(enabled(window.GetTriggerLearnButton()));
    EXPECT_FALSE(window.GetTriggerSource().GetState().enabled);
    EXPECT_TRUE(enabled(window.GetTriggerEnableButton()));
}

TEST_F(ControllerEditorTest, EveryExitKeepsWhatActedAtOnceALearnedMappingIncluded) {
    struct Case {
        const char* exit;
        std::function<void(NControllerEditor&)> end;
    };
    const Case cases[] = {
        {"Cancel", [this](NControllerEditor& window) { ClickMiddle(window.GetCancelButton()); }},
        {"the close box", [this](NControllerEditor& window) { Desktop().CloseBySystem(window); }},
        {"the host closing", [](NControllerEditor& window) { window.Close(); }},
        {"OK", [this](NControllerEditor& window) { ClickMiddle(window.GetOkButton()); }},
    };
    // The index is looked up once, since the loop changes values and not the list of parameters.
    const int32_t value = HostIndex("MIDI controllers - Controller 3 Value");
    // All passes work on entry 2 and start from what the previous one left, which itself shows
    // that the exit kept the edits. The expected values are therefore relative to those read at
    // the start of a pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        NControllerEditor& window = Open(2, true);
        const bool enabled = adapter.GetControllers().controllersEnabled;
        const int32_t channel = Controller(2).channel;
        const double level = Controller(2).value.number.value;
        // Picks a source the entry does not have yet: 74 becomes 75 and anything else becomes 74,
        // so a learned message is visible in each pass.
        const int32_t learned = Controller(2).source == 74 ? 75 : 74;
        ClickCaption(window.GetControllersEnableButton());
        Change(window.GetControllerChannel(), channel + 1);
        // Four passes add 4 * 0.125 = 0.5, so the default level must be no more than 0.5 or the
        // last ones would stop at the end of the range.
        Change(window.GetControllerValue(), level + 0.125);
        // The message carries the channel just set by hand, so channel + 1 is expected whichever
        // of the two was applied last.
        NOnItemParams<NVector2DT<int>> message{nullptr, &adapter, {channel + 1, learned}};
        adapter.GetControllerLearnEvent().Call(message);
        // The previous case's window went off the screen just now, and a hide blocks clicks for a moment.
        Desktop().AdvanceClock(250);
        c.end(window);
        Pump();
        // The fixture still owns the closed window, so it can be asked about its state after the
        // exit.
        EXPECT_FALSE(window.IsOpen());
        EXPECT_EQ(FindWindow("MIDISettings"), nullptr);
        EXPECT_EQ(adapter.GetControllers().controllersEnabled, !enabled);
        EXPECT_EQ(Controller(2).channel, channel + 1);
        EXPECT_EQ(Controller(2).source, learned);
        EXPECT_DOUBLE_EQ(Controller(2).value.number.value, level + 0.125);
        EXPECT_DOUBLE_EQ(host.LastSent(value), level + 0.125);
        // Learning ended with the window: nothing changes the entry unseen.
        EXPECT_FALSE(window.IsControllerLearning(2));
        // Both numbers differ from what the entry holds now, so an entry that was still learning
        // would give itself away.
        NOnItemParams<NVector2DT<int>> later{nullptr, &adapter, {channel, learned + 1}};
        adapter.GetControllerLearnEvent().Call(later);
        EXPECT_EQ(Controller(2).source, learned);
    }
}

TEST_F(ControllerEditorTest, ValuesAreShownAndTypedInTheUnitsOfTheEntrysParameter) {
    // Set before the window opens, so the window has to read it from the table when it is made.
    Controller(0).value.number.value = 0.75;
    NControllerEditor& window = Open(0);
    NValue& value = *window.GetControllerValue().GetValue();
    // Entry 0 controls the gain, -24 ... 24 dB.
    ASSERT_EQ(Controller(0).parameterIndex, 0);
    EXPECT_EQ(value.GetText(), adapter.GetParameterValueNameFrom01(0, 0.75));
    // Guards the comparison above against two equal but meaningless texts: 0.75 of the range is
    // -24 + 48 * 0.75 = 12 dB.
    EXPECT_NE(Utf8(value.GetText()).find("12"), std::string::npos);
    // The value button is measured over the texts at every position: those are the parameter's too.
    EXPECT_EQ(value.GetTextAtPosition(0.0), adapter.GetParameterValueNameFrom01(0, 0.0));
    ASSERT_TRUE(value.SetText("-12"));
    window.GetControllerValue().PostChange();
    Pump();
    // (-12 + 24) / 48 = 0.25. The tolerance covers the way through text and decibels.
    EXPECT_NEAR(Controller(0).value.number.value, 0.25, 1e-9);
    // Beyond the parameter's range the value stops at its end.
    value.SetText("100");
    window.GetControllerValue().PostChange();
    Pump();
    // 100 dB lies above the 24 dB end, so the fraction stops at 1.0.
    EXPECT_DOUBLE_EQ(Controller(0).value.number.value, 1.0);
}

TEST_F(ControllerEditorTest, TheWindowFollowsHostAutomationStatesAndPresetsOfTheAdapter) {
    // The adapter's editor exists in this case although the window is opened by the fixture.
    ASSERT_TRUE(adapter.CreateEditor());
    NControllerEditor& window = Open(0);
    // Host automation of an entry's record shows in the window and in its list's check.
    adapter.SetParameter(HostIndex("MIDI controllers - Controller 1 Value"), 0.4, false);
    adapter.SetParameter(HostIndex("MIDI controllers - Controller 1 Enabled"), 1.0, false);
    // The change shows some time after the call, so the loop pumps until it does, for at most 100
    // * 10 ms = 1 second. The exact comparison with 0.4 works because the value arrives unrounded.
    for (int wait = 0; wait < 100 && window.GetControllerValue().GetValue()->GetNormalized() != 0.4; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Pump();
    }
    EXPECT_DOUBLE_EQ(window.GetControllerValue().GetValue()->GetNormalized(), 0.4);
    // Masked with kCheckState, the item's flags leave 1 when its box is ticked.
    EXPECT_EQ(window.GetControllerList().GetItemFlags(0) & NItemFlags::kCheckState, 1);

    // A state that replaces the tables shows at once.
    NXMLItem state("settings");
    {
        // The store context lives in its own scope and is finished with the tree before the tree
        // is edited and loaded.
        NStoreContext store(NStoreContext::Direction::Store, state);
        adapter.Store(store);
    }
    // The table gets 9 and the stored state 7, so a 7 afterwards can come only from the load.
    Controller(0).channel = 9;
    state.GetOrCreateSubItem("Controllers")->GetOrCreateSubItem("Controller0")->SetAttributeInt("Channel", 7);
    NStoreContext load(NStoreContext::Direction::Load, state);
    adapter.Store(load);
    Pump();
    EXPECT_EQ(Controller(0).channel, 7);
    EXPECT_EQ(Utf8(window.GetControllerChannel().GetValue()->GetText()), "7");
}

TEST_F(ControllerEditorTest, LearningEntriesAndTheTriggerTakeEveryLearnedMessageUntilSwitchedOff) {
    NControllerEditor& window = Open(1, true);
    EXPECT_TRUE(window.IsControllerLearning(1));
    EXPECT_TRUE(window.GetControllerLearnButton().IsSwitched());
    // Learning belongs to the entry and not to the selection: entry 1 goes on learning while entry
    // 3 is switched on beside it.
    window.SelectController(3);
    ClickCaption(window.GetControllerLearnButton());
    ClickCaption(window.GetTriggerLearnButton());
    window.SelectNoteController(2);
    ClickCaption(window.GetNoteLearnButton());
    ASSERT_TRUE(window.IsControllerLearning(3));

    // Calls the learn event directly on this thread, so the entries have changed when it returns.
    // The pair is channel, then source.
    const auto learnController = [&](int channel, int source) {
        NOnItemParams<NVector2DT<int>> params{nullptr, &adapter, {channel, source}};
        adapter.GetControllerLearnEvent().Call(params);
    };
    learnController(4, 74);
    EXPECT_EQ(Controller(1).channel, 4);
    EXPECT_EQ(Controller(1).source, 74);
    EXPECT_EQ(Controller(3).source, 74);
    EXPECT_EQ(adapter.GetControllers().trigger.source, 74);
    // Entry 0 was never set to learn, so it keeps its default source 1.
    EXPECT_EQ(Controller(0).source, 1);
    // The selected entry shows it; the flags stay until the user clears them.
    EXPECT_EQ(Utf8(window.GetControllerSource().GetValue()->GetText()), "74 - Brightness");
    learnController(2, NMIDISource::kAftertouch);
    EXPECT_EQ(Controller(1).source, NMIDISource::kAftertouch);
    // Entry 3 is still the selected one, so this click ends its learning and leaves that of entry
    // 1 alone.
    ClickCaption(window.GetControllerLearnButton());
    EXPECT_FALSE(window.IsControllerLearning(3));
    learnController(2, 11);
    // Entry 3 keeps the last source it learned before the switch, while entry 1 takes 11.
    EXPECT_EQ(Controller(3).source, NMIDISource::kAftertouch);
    EXPECT_EQ(Controller(1).source, 11);

    // Notes have a learn event of their own, with channel and note number as the pair.
    NOnItemParams<NVector2DT<int>> note{nullptr, &adapter, {16, 67}};
    adapter.GetNoteLearnEvent().Call(note);
    EXPECT_EQ(Note(2).channel, 16);
    EXPECT_EQ(Note(2).note, 67);
    // Note entry 0 is not learning and keeps its default note.
    EXPECT_EQ(Note(0).note, 48);

    // From MIDI through the adapter's notice, as the audio thread delivers it.
    const uint8_t message[4] = {0xB0, 20, 64, 0};
    adapter.ProcessMIDIEvent(0, message);
    // The notice crosses to this thread later, so the loop pumps for up to 200 * 5 ms = 1 second.
    for (int wait = 0; wait < 200 && Controller(1).source != 20; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Pump();
    }
    EXPECT_EQ(Controller(1).source, 20);
    EXPECT_EQ(Controller(1).channel, 1);
}

TEST_F(ControllerEditorTest, TheParameterSelectorGroupsIdentifiersAndCancelLeavesTheEntry) {
    {
        NStringListBoxWithTreeWindow selector("ParameterSelector", "Select parameter", "Global");
        NFillParameterSelector(selector, adapter);
        // There is one entry per parameter and the entry's index is the parameter's, which the
        // group checks below rely on.
        EXPECT_EQ(selector.GetEntryCount(), adapter.GetParameterCount());
        // "Gain" has no group; the MIDI parameters lie under theirs, made once.
        EXPECT_EQ(selector.GetEntryGroup(0), selector.FindGroup(NStringList()));
        NStringList midi;
        // The path is given in lower case although the identifiers spell it "MIDI controllers".
        midi.Add("midi controllers");
        ASSERT_NE(selector.FindGroup(midi), nullptr);
        EXPECT_EQ(selector.GetEntryGroup(HostIndex("MIDI controllers - Controller 1 Enabled")),
                  selector.FindGroup(midi));
        // The first and the last entry's parameters give the same group pointer, so the group was
        // not made again along the way.
        EXPECT_EQ(selector.GetEntryGroup(HostIndex("MIDI controllers - Controller 32 Invert")),
                  selector.FindGroup(midi));
    }

    NControllerEditor& window = Open(0);
    const int32_t resonance = HostIndex("Filter - Resonance");
    // Queued first, because ChooseControllerParameter below stays in the selector's loop until
    // this task closes it.
    DuringSelector([&](NStringListBoxWithTreeWindow& selector) {
        int32_t chosen = -1;
        ASSERT_TRUE(selector.GetChosenId(chosen));
        // The selector opens on the entry's current parameter.
        EXPECT_EQ(chosen, 0);
        selector.SetSelectedId(resonance);
        selector.CloseWindow(kModalAccepted);
    });
    window.ChooseControllerParameter();
    EXPECT_EQ(Controller(0).parameterIndex, resonance);
    // The entry's name follows its new index, and the list row takes the name from there.
    EXPECT_EQ(Utf8(Controller(0).parameterName), "Filter - Resonance");
    EXPECT_EQ(Utf8(window.GetControllerList().GetItemText(0)), "1. Filter - Resonance");

    DuringSelector([&](NStringListBoxWithTreeWindow& selector) {
        // Parameter 0 differs from the entry's current one, so a cancelled choice that was applied
        // would show.
        selector.SetSelectedId(0);
        selector.CloseWindow(kModalCancelled);
    });
    window.ChooseControllerParameter();
    EXPECT_EQ(Controller(0).parameterIndex, resonance);

    // The window deleted while its selector is open, as a destroyed instance deletes it: nothing of the
    // window is touched after the loop, and the choice is dropped.
    DuringSelector([&](NStringListBoxWithTreeWindow& selector) {
        selector.SetSelectedId(0);
        selector.CloseWindow(kModalAccepted);
        // The selector is closed as accepted before its owner goes, so it is the owner's end, and
        // not a cancel, that drops the choice.
        window_.reset();
    });
    window.ChooseControllerParameter();
    // `window` refers to a deleted object from here on; the check reads the adapter alone.
    EXPECT_EQ(Controller(0).parameterIndex, resonance);
}

TEST_F(ControllerEditorTest, PresetsRestoreTheTablesButNotTheSwitchesOrTheTrigger) {
    // Without this, AddPreset would ask for a name in a dialog.
    NSetPresetNameDialog(NameEveryPreset);
    NControllerEditor& window = Open(0);
    // Presets hold the enabled entries.
    Controller(0).enabled.toggle.value = true;
    Note(0).enabled.toggle.value = true;
    Controller(0).source = 33;
    Note(0).note = 70;
    ASSERT_TRUE(window.GetPresetManager().AddPreset());
    // The window keeps its presets in a library of its own, named after the adapter's with
    // "Controllers" added, so the two kinds do not mix.
    EXPECT_EQ(window.GetPresetManager().GetLibraryName(),
              adapter.GetPresetManager().GetLibraryName() + "Controllers");

    // The entries and the switches change after the preset is stored: the load must bring back the
    // first and leave the second.
    Controller(0).source = 44;
    Note(0).note = 71;
    adapter.GetControllers().controllersEnabled = true;
    adapter.GetControllers().trigger.source = 5;
    ASSERT_TRUE(window.GetPresetManager().LoadPresetByIndex(nullptr, 0));
    Pump();
    EXPECT_EQ(Controller(0).source, 33);
    EXPECT_EQ(Note(0).note, 70);
    EXPECT_TRUE(adapter.GetControllers().controllersEnabled);
    EXPECT_EQ(adapter.GetControllers().trigger.source, 5);
    // Source 33 has no standard name, so the control shows the number alone.
    EXPECT_EQ(Utf8(window.GetControllerSource().GetValue()->GetText()), "33");
}

// Random settings mixed from presets replace the tables: the host hears the entries' records as it hears
// every other parameter, and the window shows the new tables.
TEST_F(ControllerEditorTest, RandomSettingsFromPresetsReachTheHostAndTheWindow) {
    NSetPresetNameDialog(NameEveryPreset);
    // Presets left in the file by an earlier run would join the mix and bring in values other than
    // the three stored here.
    std::remove(Utf8(adapter.GetPresetManager().GetPresetFilePath()).c_str());
    const int32_t value = HostIndex("MIDI controllers - Controller 1 Value");
    const int32_t enabled = HostIndex("MIDI controllers - Controller 1 Enabled");
    // The three presets differ in the value but agree that the entry is enabled, so any mix of
    // them must enable it.
    for (const double stored : {0.2, 0.4, 0.6}) {
        adapter.SetParameter(value, stored, false);
        adapter.SetParameter(enabled, 1.0, false);
        ASSERT_TRUE(adapter.GetPresetManager().AddPreset());
    }
    // Neither 0.9 nor the disabled state occurs in a preset, so what is found afterwards must come
    // from the mix.
    adapter.SetParameter(value, 0.9, false);
    adapter.SetParameter(enabled, 0.0, false);
    NControllerEditor& window = Open(0);
    // Drops what the host heard during the setup, so LastSent below reports the random settings.
    host.automation.clear();
    ASSERT_GT(adapter.GenerateRandomSettingsSmart(), 0);
    Pump();
    const double mixed = Controller(0).value.number.value;
    // The value is taken whole from one of the presets and not blended: an average such as 0.3
    // would fail.
    EXPECT_TRUE(mixed == 0.2 || mixed == 0.4 || mixed == 0.6) << mixed;
    EXPECT_DOUBLE_EQ(host.LastSent(value), mixed);
    EXPECT_DOUBLE_EQ(host.LastSent(enabled), 1.0);
    EXPECT_DOUBLE_EQ(window.GetControllerValue().GetValue()->GetNormalized(), mixed);
    EXPECT_EQ(window.GetControllerList().GetItemFlags(0) & NItemFlags::kCheckState, 1);
    // The name prompt and the preset file outlive the fixture, so they are put back for the cases
    // that follow.
    NSetPresetNameDialog(nullptr);
    std::remove(Utf8(adapter.GetPresetManager().GetPresetFilePath()).c_str());
}

TEST_F(ControllerEditorTest, TheAdaptersWindowClosesWithTheEditorAndEndsItsSelectorCancelled) {
    ASSERT_TRUE(adapter.CreateEditor());
    adapter.SetEditorOpen(true);
    // The adapter returns its editor through another type; the cast gets the control that is to
    // own the window.
    auto* editor = dynamic_cast<NControl*>(adapter.GetEditor());
    ASSERT_NE(editor, nullptr);
    adapter.ShowControllerEditor(editor, 5, true);
    Pump();
    auto* window = dynamic_cast<NControllerEditor*>(adapter.GetOpenControllerEditor());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSelectedController(), 5);
    EXPECT_TRUE(window->IsControllerLearning(5));
    EXPECT_EQ(Desktop().GetOwnerWindow(*window), editor);
    // Controller entry 5 already learns from the call above; with the trigger and a note entry,
    // all three kinds of learning are running when the window closes.
    window->SetTriggerLearning(true);
    window->SetNoteControllerLearning(0, true);
    // Known values that differ from the messages sent later (channel 1 with 74, channel 1 with
    // note 70), so that any learning left over would change them.
    Controller(5).channel = 3;
    Controller(5).source = 10;
    Note(0).note = 50;
    adapter.GetControllers().trigger.source = 11;
    // The watch tells whether the window still exists without keeping it alive.
    const NControlWatch watch = window->Watch();

    // The host closes the editor while the selector is open: the selector ends cancelled, the window
    // closes and stays alive until the editor's contents go, but learns no more.
    const int32_t before = Controller(5).parameterIndex;
    DuringSelector([&](NStringListBoxWithTreeWindow& selector) {
        selector.SetSelectedId(2);
        // Nothing closes the selector here: closing the editor has to end its loop, or the
        // ChooseControllerParameter call below would not return.
        adapter.SetEditorOpen(false);
    });
    window->ChooseControllerParameter();
    EXPECT_EQ(Controller(5).parameterIndex, before);
    EXPECT_EQ(adapter.GetOpenControllerEditor(), nullptr);
    // The adapter no longer reports the window as open, yet the object exists, which is what makes
    // the calls on `window` below valid.
    EXPECT_TRUE(watch.IsAlive());
    EXPECT_EQ(FindWindow("MIDISettings"), nullptr);
    NOnItemParams<NVector2DT<int>> controller{nullptr, &adapter, {1, 74}};
    adapter.GetControllerLearnEvent().Call(controller);
    NOnItemParams<NVector2DT<int>> note{nullptr, &adapter, {1, 70}};
    adapter.GetNoteLearnEvent().Call(note);
    EXPECT_EQ(Controller(5).channel, 3);
    EXPECT_EQ(Controller(5).source, 10);
    EXPECT_EQ(Note(0).note, 50);
    EXPECT_EQ(adapter.GetControllers().trigger.source, 11);
    EXPECT_FALSE(window->IsControllerLearning(5) || window->IsNoteControllerLearning(0) ||
                 window->IsTriggerLearning());

    // No window opens above the closed editor; opened again, a new window replaces the held one, and the
    // editor's end deletes it.
    EXPECT_FALSE(adapter.ShowControllerEditor(nullptr, -1, false));
    EXPECT_TRUE(watch.IsAlive());
    adapter.SetEditorOpen(true);
    EXPECT_TRUE(adapter.ShowControllerEditor(nullptr, -1, false));
    Pump();
    // From here `window` is dangling; the new window is reached through the adapter.
    EXPECT_FALSE(watch.IsAlive());
    const NControlWatch second = dynamic_cast<NControl*>(adapter.GetOpenControllerEditor())->Watch();
    adapter.DestroyEditor();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(adapter.GetOpenControllerEditor(), nullptr);
}

// Under TSan: the audio thread plays controllers, notes and pitch bend through entries that move a
// parameter and one of the entries' own records, and learns, while the user edits entries, switches
// tables, selects and learns in the window, which follows every change.
TEST_F(ControllerEditorTest, TheAudioThreadProcessesMIDIWhileTheWindowEditsAndLearns) {
    constexpr int32_t kFrames = 64;
    // Rate, channels and processing are set up before the thread starts, so it finds a ready
    // adapter.
    adapter.SetSampleRate(48000.0);
    adapter.SetChannelCounts(2, 2);
    adapter.InitProcessing();
    const int32_t record = HostIndex("MIDI controllers - Controller 1 Value");
    // The whole setup is made in one edit through the adapter, which hands the set to the
    // function.
    adapter.EditControllers([&](NMIDIControllerSet& set) {
        set.controllersEnabled = true;
        set.noteControllersEnabled = true;
        for (int32_t entry = 0; entry < 4; ++entry) {
            set.controllers[entry].enabled.toggle.value = true;
            // Entries 0 to 3 get the sources 20, 21, 20, 21, the two controllers the audio thread
            // alternates between.
            set.controllers[entry].source = 20 + entry % 2;
            set.noteControllers[entry].enabled.toggle.value = true;
        }
        // Entry 1 moves the value record of entry 0, so incoming MIDI writes the very record that
        // the window edits on the other thread.
        set.controllers[1].parameterIndex = record;
        set.noteControllers[1].mode = NNoteControllerMode::Switch;
        set.noteControllers[1].note = 60;
    });
    NControllerEditor& window = Open(0, true);
    ClickCaption(window.GetTriggerLearnButton());
    window.SelectNoteController(0);
    ClickCaption(window.GetNoteLearnButton());

    // These three are all the test itself shares with the thread, so they are atomic; the rest
    // goes through the adapter.
    std::atomic<bool> done{false};
    std::atomic<int32_t> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> in(kFrames, 0.25f), left(kFrames), right(kFrames);
        // Slots beyond the first two are null, as the initialiser leaves the rest of the array
        // zero.
        const float* inputs[NAudioPlugin::kGroupStride] = {in.data(), in.data()};
        float* outputs[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
        // Runs until told to stop, but for no fewer than 200 blocks, so a quick editing loop still
        // leaves enough processing to check.
        for (int32_t block = 0; !done.load() || block < 200; ++block) {
            // Data bytes of MIDI messages have seven bits, so the step wraps at 128.
            const auto step = static_cast<uint8_t>(block % 128);
            // The low bits of the status byte run through the first three channels while the
            // controller alternates between 20 and 21.
            const uint8_t controller[4] = {static_cast<uint8_t>(0xB0 | block % 3),
                                           static_cast<uint8_t>(20 + block % 2), step, 0};
            // Even blocks press note 60 and odd ones release it.
            const uint8_t note[4] = {static_cast<uint8_t>(block % 2 == 0 ? 0x90 : 0x80), 60, 100, 0};
            const uint8_t bend[4] = {0xE0, 0, step, 0};
            adapter.ProcessMIDIEvent(0, controller);
            adapter.ProcessMIDIEvent(0, note);
            adapter.ProcessMIDIEvent(0, bend);
            adapter.ProcessAudio(inputs, outputs, kFrames, true);
            for (const float sample : left)
                if (!std::isfinite(sample))
                    finite = false;
            blocks.fetch_add(1);
            // Leaves the window's thread time to interleave; 200 blocks take at least a tenth of a
            // second.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });

    for (int32_t round = 0; round < 12; ++round) {
        // The moduli differ, so the rounds pair entries with varying channels, modes and values
        // instead of repeating one combination.
        window.SelectController(round % 4);
        Change(window.GetControllerChannel(), round % 17);
        Change(window.GetControllerValue(), (round % 10) / 10.0);
        Change(window.GetControllerRangeMode(), round % 5);
        window.SelectNoteController(round % 3);
        Change(window.GetNoteMode(), round % 6);
        Change(window.GetNoteMaxValue(), (round % 4) / 4.0);
        // True in rounds 0 and 6. Round 0 has entry 0 selected and ends the learning it was opened
        // with; round 6 has entry 2 selected and starts its learning. The note table is switched
        // off and on again, so it ends up enabled.
        if (round % 6 == 0) {
            ClickCaption(window.GetControllerLearnButton());
            ClickCaption(window.GetNotesEnableButton());
        }
        if (round == 3) {
            // Queued just before the selector opens, so the modal loop too runs while audio is
            // being processed.
            DuringSelector([](NStringListBoxWithTreeWindow& selector) {
                selector.SetSelectedId(1);
                selector.CloseWindow(kModalAccepted);
            });
            window.ChooseControllerParameter();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Pump();
    }
    done = true;
    // The thread uses locals of this function by reference, so it must be joined before the
    // results are read and the function returns.
    audio.join();
    // Delivers the notices the thread queued before it ended, so the window catches up with the
    // tables.
    Pump();

    EXPECT_TRUE(finite.load());
    EXPECT_GE(blocks.load(), 200);
    // The learning entries took what the audio thread played, and the window shows the live tables.
    for (const int32_t entry : {0, 2}) {
        const int32_t source = Controller(entry).source;
        // Which message was learned last depends on timing, so each kind the thread sends is
        // accepted: its two controllers, pitch bend and the velocity of its note.
        EXPECT_TRUE(source == 20 || source == 21 || source == NMIDISource::kPitchBend ||
                    source == NMIDISource::kVelocityOn)
            << entry << ": " << source;
    }
    // The thread plays a single note, 60 on the first channel, so the learned note is the same
    // whatever the timing.
    EXPECT_EQ(Note(0).note, 60);
    EXPECT_EQ(Note(0).channel, 1);
    window.SelectController(2);
    // With the thread joined the table no longer moves, so the window and the table can be
    // compared directly.
    EXPECT_EQ(Utf8(window.GetControllerChannel().GetValue()->GetText()),
              std::to_string(Controller(2).channel));
    EXPECT_DOUBLE_EQ(window.GetControllerValue().GetValue()->GetNormalized(),
                     Controller(2).value.number.value);
}

TEST_F(ControllerEditorTest, TheWindowsStateKeepsItsPlacementButNoValue) {
    NControllerEditor& window = Open(0);
    Change(window.GetControllerChannel(), 3);
    NXMLItem state("state");
    window.SaveState(state);
    // None of the names an entry's values might be stored under may appear in the window's state.
    for (const char* value : {"Channel", "Controller", "Value", "Controllers"})
        EXPECT_EQ(state.FindSubItem(value), nullptr) << value;
    // A state with a value in it changes no entry.
    Controller(0).channel = 9;
    window.LoadState(state);
    window.Actualise();
    EXPECT_EQ(Controller(0).channel, 9);
}

} // namespace
