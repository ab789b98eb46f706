/*
 * Checks two list boxes whose rows stand for entries of an adapter's controller tables. A row's
 * check is the entry's enabled parameter, so a change made in the list has to arrive in the
 * adapter and at the recording host, and a change made by the host has to show in the list. The
 * tests compare these views after each action and clear `host.automation` first where they need to
 * know what one action sent. Window states must leave the enabled switches alone.
 */
#include "data/xml/NXMLItem.h"
#include "gui/widgets/NModelListItems.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "support/NGuiFixture.h"
#include "support/NTestEffect.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Adapter = NAudioEffectPluginToAudioPluginAdapter;

/// Counts the controller list's check events.
class ItemChecks : public NEventTarget {
public:
    explicit ItemChecks(NControllerListBox& list) { list.OnItemCheck.AddHandler(this, &ItemChecks::OnCheck); }
    void OnCheck(NOnItemParams<NControllerListBoxItem*>&) { ++count; }
    int count = 0;
};

/// A window with the controller list and the note-controller list of one adapter, four entries each, with
/// item checks and multiple selection on, as the MIDI settings window builds them.
class ControllerLists : public NGuiFixture {
protected:
    ControllerLists() {
        // The adapter is initialised and given its host before the rows are made, because every
        // row is built on an entry of that adapter.
        adapter.Initialize("List Test", "Maker", NTestEffectFunction<NTestEffect>, {550, 400});
        adapter.SetHostAdapter(&host);
        Place(controllers, 0);
        Place(notes, 110);
        for (int32_t i = 0; i < 4; ++i) {
            controllers.AddItem(std::make_unique<NControllerListBoxItem>(adapter, i));
            notes.AddItem(std::make_unique<NNoteControllerListBoxItem>(adapter, i));
        }
        Show(window);
    }
    ~ControllerLists() override {
        // The rows refer to the adapter, so the window goes first, and the adapter lets go of the
        // host last.
        DeleteWindow(window);
        adapter.SetHostAdapter(nullptr);
    }

    void Place(NListBoxCore& list, int32_t x) {
        list.SetOption(NListBoxCore::kItemChecks, true);
        list.SetOption(NListBoxCore::kMultiSelect, true);
        list.EditState().autoSize = false;
        list.StorePosition(x, 0);
        list.StoreSize(100, 120);
    }

    /// The host's index of the parameter with this identifier; an oracle apart from the declarations.
    int32_t HostIndex(const char* identifier) const {
        // Searches by the parameter's text, so the expected index does not come from the list code
        // under test. A missing name records a failure and gives -1.
        for (int32_t index = 0; index < adapter.GetParameterCount(); ++index)
            if (Utf8(adapter.GetParameterID(index)) == identifier)
                return index;
        ADD_FAILURE() << "no parameter " << identifier;
        return -1;
    }
    bool IsEnabled(int32_t entry) const { return adapter.GetControllers().controllers[entry].IsEnabled(); }
    std::vector<int32_t> Marked(const NListBoxCore& list) const {
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < list.GetItemCount(); ++i)
            if ((list.GetItemFlags(i) & NItemFlags::kMarked) != 0)
                marked.push_back(i);
        return marked;
    }

    // Declared before the adapter and so destroyed after it.
    NTestAutomationHost host;
    Adapter adapter;
    NWindow& window = MakeWindow({220, 140});
    // Both lists are children of `window` and must be declared after it, since their initialisers
    // use it.
    NControllerListBox& controllers = window.AddChild<NControllerListBox>("controllers");
    NNoteControllerListBox& notes = window.AddChild<NNoteControllerListBox>("notes");
};

TEST_F(ControllerLists, RowsShowTheEntriesByNameAndTheirEnabledParameterAsCheck) {
    EXPECT_EQ(Utf8(controllers.GetItemText(2)), "Controller 3");
    EXPECT_EQ(Utf8(notes.GetItemText(0)), "Note controller 1");
    EXPECT_EQ(controllers.FindItemByText("controller 4"), 3);

    // A host's change of the parameter shows as the row's check, with the row's own bits kept.
    adapter.SetParameter(HostIndex("MIDI controllers - Controller 3 Enabled"), 1.0, false);
    // Entry 2 is "Controller 3". Its check state becomes 1 beside the default bits, while its
    // neighbour and the same row of the note list stay unchecked.
    EXPECT_EQ(controllers.GetItemFlags(2), NItemFlags::kDefault | 1);
    EXPECT_EQ(controllers.GetItemFlags(1), NItemFlags::kDefault);
    EXPECT_EQ(notes.GetItemFlags(2) & NItemFlags::kCheckState, 0) << "the other table";
}

TEST_F(ControllerLists, ACheckIsWrittenAsOneOrZeroThroughTheParameterAndTheHostHearsIt) {
    const int32_t controller2 = HostIndex("MIDI controllers - Controller 2 Enabled");
    const int32_t note3 = HostIndex("MIDI note controllers - Note controller 3 Enabled");
    ItemChecks checks(controllers);
    struct Step {
        uint8_t state;
        bool enabled;
        std::vector<NTestAutomationHost::Change> heard;
    };
    // The steps build on each other from a disabled entry: 2 enables it and is read back as 1,
    // then 1 and 3 find it enabled and send nothing, and 0 disables it.
    const Step steps[] = {
        {2, true, {{controller2, 1.0}}}, // the third state cannot be stored
        {1, true, {}},                   // no change, nothing sent
        {3, true, {}},
        {0, false, {{controller2, 0.0}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.state));
        // Cleared for every step, so that `heard` lists just what this step sent.
        host.automation.clear();
        controllers.SetItemCheck(1, step.state, true);
        Pump();
        EXPECT_EQ(IsEnabled(1), step.enabled);
        EXPECT_EQ(adapter.GetParameter(controller2), step.enabled ? 1.0 : 0.0);
        EXPECT_EQ(controllers.GetItemFlags(1) & NItemFlags::kCheckState, step.enabled ? 1 : 0);
        EXPECT_EQ(host.automation, step.heard);
    }
    // Only the first and the last step changed the value, so four calls give two events.
    EXPECT_EQ(checks.count, 2);

    host.automation.clear();
    notes.ToggleItemCheck(2, true);
    EXPECT_TRUE(adapter.GetControllers().noteControllers[2].IsEnabled());
    // Row 2 exists in both tables; checking it in the note list must not touch the controller of
    // the same index.
    EXPECT_FALSE(IsEnabled(2));
    EXPECT_EQ(host.automation, (std::vector<NTestAutomationHost::Change>{{note3, 1.0}}));
}

TEST_F(ControllerLists, AClickOnACheckBoxEnablesTheEntry) {
    const NRect box = controllers.GetCheckBoxRectangle(3);
    // An empty rectangle would make the click below land nowhere useful, so the test stops here.
    ASSERT_LE(box.left, box.right);
    ClickAt(controllers, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Pump();
    EXPECT_TRUE(IsEnabled(3));
    EXPECT_EQ(host.automation, (std::vector<NTestAutomationHost::Change>{
                                   {HostIndex("MIDI controllers - Controller 4 Enabled"), 1.0}}));
}

TEST_F(ControllerLists, AWindowStateNeitherHoldsNorChangesTheEnabledSwitches) {
    // Entries 0 and 2 are enabled and 1 and 3 are not, the opposite of what the loaded state asks
    // for entries 0 and 1.
    controllers.SetItemCheck(0, 1, false);
    controllers.SetItemCheck(2, 1, false);
    controllers.SetMarked(1, true, false);
    controllers.SetMarked(3, true, false);

    controllers.SetSelected(2, false);

    // The list keeps nothing of its own: no current item, no marks, no checks.
    NXMLItem saved("state");
    controllers.SaveState(saved);
    EXPECT_EQ(saved.FindAttribute("selected"), nullptr);
    EXPECT_EQ(saved.FindSubItem("item"), nullptr);

    // A state that some window saved with other checks and marks: it only clears the marks.
    NXMLItem state("state");
    state.SetAttribute("selected", "Controller 1");
    NXMLItem* item = state.AddSubItem("item");
    item->SetAttribute("id", "Controller 2");
    item->SetAttribute("check", "1");
    item = state.AddSubItem("item");
    item->SetAttribute("id", "controller 1");
    item->SetAttribute("check", "0");
    item = state.AddSubItem("item");
    item->SetAttribute("id", "Controller 4");
    item->SetAttribute("selected", "1");
    // Forgets what the setup sent, so that anything recorded later can only come from the load.
    host.automation.clear();
    controllers.LoadState(state);
    Pump();

    EXPECT_TRUE(IsEnabled(0));
    EXPECT_FALSE(IsEnabled(1));
    EXPECT_TRUE(IsEnabled(2));
    EXPECT_FALSE(IsEnabled(3));
    EXPECT_TRUE(host.automation.empty());
    EXPECT_TRUE(Marked(controllers).empty());
    // The current row stays the one selected above, although the state names "Controller 1".
    EXPECT_EQ(controllers.GetCurrentIndex(), 2);
}

} // namespace
