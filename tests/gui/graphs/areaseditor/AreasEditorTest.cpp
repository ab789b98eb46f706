/*
 * Drives an areas editor window through its public controls and checks what reaches the frequency
 * areas model behind it, and the other way round. Tests fill the shared `areas` model where they
 * need content, call `Open`, and then edit through trackers, boxes, list, buttons or presets.
 * Change notices are queued, so a test pumps the event queue before it looks at the window or at
 * the count of delivered posts. Several tests replace or alter areas behind the window's back,
 * because the window is bound to one area at a time and must notice when that area is no longer
 * the one it read.
 */
#include "data/xml/NXMLItem.h"
#include "equalizer/NFrequencyAreas.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "presets/NPresetNamePrompt.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

using Item = NFrequencyAreas::Item;

/// Areas named "Area 1" ... at rows 0, 1, ...
void AddAreas(NFrequencyAreas& areas, int32_t count) {
    // Held for the whole loop, so no other holder of the lock sees an area that is added but not
    // yet named and placed.
    NSynchronizerLocker lock(areas.GetLock());
    for (int32_t i = 0; i < count; ++i) {
        Item& area = areas.AddItem();
        area.name = NString("Area ") + NIntToString(i + 1);
        // A distinct row per area lets tests tell areas apart by more than their names: "Area 2"
        // lies at row 1.
        area.row = i;
    }
}

/// An element as the model stores itself, with `count` areas named "Loaded 1" ...
NXMLItem StoredAreas(int32_t count) {
    // A model of its own, so that building the element leaves the fixture's `areas` untouched.
    NFrequencyAreas source;
    AddAreas(source, count);
    // The new names tell loaded areas from those of `AddAreas`; rows stay 0, 1, ... in both.
    for (int32_t i = 0; i < count; ++i)
        source.GetItems()[i]->name = NString("Loaded ") + NIntToString(i + 1);
    NXMLItem element(NString("Areas"));
    NStoreContext context(NStoreContext::Direction::Store, element);
    // `Store` works in both directions: the context's direction decides whether the model is
    // written to the element or read from it.
    source.Store(context);
    return element;
}

// GoogleTest builds a new fixture for each test, so `areas` starts empty each time. Content that
// the window should show on opening has to be added before `Open`.
class AreasEditorTest : public NGuiFixture {
protected:
    /// Opens the window over `areas` as the equalizer does, shown and laid out.
    NAreasEditor& Open() {
        auto window = std::make_unique<NAreasEditor>(nullptr, "TestAreasEditor", areas);
        window->EditState().autoSaveState = false;
        // Ownership moves to the fixture here; `window` is null afterwards and only the returned
        // reference may be used.
        NAreasEditor& editor = Adopt(std::move(window));
        ShowSized(editor);
        Desktop().ActivateWindow(editor);
        // Runs the events queued by opening, so that a post counter created after `Open` starts
        // from a settled window.
        Pump();
        return editor;
    }
    // Looks the area up anew on each call and takes no lock. The index must be below `Count()`,
    // and a reference kept from before a load or a delete may refer to an area that is gone.
    Item& Area(int32_t index) { return *areas.GetItems()[index]; }
    int32_t Count() { return areas.GetItems().GetCount(); }

    NFrequencyAreas areas;
};

TEST_F(AreasEditorTest, OpensOnAnEmptyModelWithTheAreaPropertiesDisabled) {
    NAreasEditor& editor = Open();
    EXPECT_EQ(editor.GetList().GetItemCount(), 0);
    EXPECT_FALSE(editor.GetPropertiesPanel().GetState().enabled);
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "");
    EXPECT_EQ(editor.GetBoundArea(), nullptr);
    EXPECT_EQ(Utf8(editor.GetCaption()), "Area settings");
    EXPECT_EQ(Utf8(editor.GetList().GetCaption()), "Areas");
}

TEST_F(AreasEditorTest, OpensBoundToTheFirstAreaAndShowsTheGlobalSettings) {
    AddAreas(areas, 3);
    Area(0).row = 5;
    Area(0).height = 2;
    areas.rowHeight = 100;
    areas.alpha = 0.25;
    areas.fromTop = true;
    NAreasEditor& editor = Open();
    EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    EXPECT_TRUE(editor.GetPropertiesPanel().GetState().enabled);
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "Area 1");
    // Rows run from 0 to 16, so row 5 sits at 5/16.
    EXPECT_EQ(editor.GetRowTracker().GetValue()->GetNormalized(), 5.0 / 16.0);
    // Heights start at 1, not 0: height 2 in the range 1 to 16 is (2 - 1) / 15.
    EXPECT_EQ(editor.GetHeightTracker().GetValue()->GetNormalized(), 1.0 / 15.0);
    // A row height beyond the tracker's range is held to it, in the model too.
    EXPECT_EQ(areas.rowHeight, 64);
    EXPECT_EQ(Utf8(editor.GetRowHeightTracker().GetValue()->FormatText()), "64");
    EXPECT_EQ(editor.GetOpacityTracker().GetValue()->GetNormalized(), 0.25);
    EXPECT_EQ(editor.GetFromTopBox().GetCheck(), NCheckBoxState::On);
    // Neither this flag nor `invertRows` was set above, so these two lines check the model's
    // defaults: on and off.
    EXPECT_EQ(editor.GetMaximizeRowsBox().GetCheck(), NCheckBoxState::On);
    EXPECT_EQ(editor.GetInvertRowsBox().GetCheck(), NCheckBoxState::Off);
}

TEST_F(AreasEditorTest, AddSelectsTheNewAreaWithItsNameReadyToBeTypedOver) {
    NAreasEditor& editor = Open();
    NPostCounter changes(editor);
    editor.AddArea();
    Pump();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Utf8(Area(0).name), "Undefined");
    EXPECT_EQ(editor.GetList().GetCurrentIndex(), 0);
    EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    EXPECT_TRUE(editor.GetPropertiesPanel().GetState().enabled);
    EXPECT_TRUE(editor.GetNameEdit().HasFocus());
    // Start values that no valid selection has, so a call that leaves them unset fails the checks
    // below.
    int32_t first = -1;
    int32_t last = -1;
    editor.GetNameEdit().GetSelection(first, last);
    EXPECT_EQ(first, 0);
    // The last index is inclusive: "Undefined" has nine characters, 0 to 8.
    EXPECT_EQ(last, 8);
    EXPECT_EQ(changes.Delivered(), 1);

    // Typing renames the area at once, and the list shows the new name.
    Desktop().TypeText(NString("Kick"));
    Pump();
    EXPECT_EQ(Utf8(Area(0).name), "Kick");
    EXPECT_EQ(Utf8(editor.GetList().GetItemText(0)), "Kick");
    // `Delivered` counts from its previous call, so the post for the added area is not included.
    // Each of the four letters of "Kick" is a change of its own.
    EXPECT_EQ(changes.Delivered(), 4);
}

// Binds the window to the second area, moves four trackers to known positions and then checks that
// the first area still has its defaults.
TEST_F(AreasEditorTest, EachPropertyGoesIntoTheSelectedAreaOnly) {
    AddAreas(areas, 2);
    NAreasEditor& editor = Open();
    editor.GetList().SetSelected(1, true);
    Pump();
    ASSERT_EQ(editor.GetBoundArea(), &Area(1));
    NPostCounter changes(editor);

    editor.GetMinTracker().SetNormalizedValue(0.0, false);
    editor.GetMaxTracker().SetNormalizedValue(1.0, false);
    editor.GetRowTracker().SetNormalizedValue(0.5, false);
    editor.GetHeightTracker().SetNormalizedValue(1.0, false);
    Pump();
    // Bounds are stored as log10 of the frequency in Hz, so the tracker's ends are log10(20),
    // about 1.301, and log10(20000), about 4.301. The tolerance allows for rounding in the
    // conversion.
    EXPECT_NEAR(Area(1).minimum.Get(), std::log10(20.0), 1e-12);
    EXPECT_NEAR(Area(1).maximum.Get(), std::log10(20000.0), 1e-12);
    // Half of the range 0 to 16.
    EXPECT_EQ(Area(1).row, 8);
    EXPECT_EQ(Area(1).height, 16);
    // One post per edit: the four are not merged, although they are pumped together.
    EXPECT_EQ(changes.Delivered(), 4);
    EXPECT_EQ(Area(0).row, 0);
    EXPECT_EQ(Area(0).height, 1);
    // The default lower bound, 2.0, is log10 of 100 Hz.
    EXPECT_EQ(Area(0).minimum.Get(), 2.0);
}

TEST_F(AreasEditorTest, GlobalSettingsGoIntoTheModel) {
    NAreasEditor& editor = Open();
    NPostCounter changes(editor);
    // The low end of the row height range is 2; its high end is the 64 seen when a larger value is
    // opened.
    editor.GetRowHeightTracker().SetNormalizedValue(0.0, false);
    editor.GetOpacityTracker().SetNormalizedValue(1.0, false);
    // Toggling starts from the defaults, so maximising goes off and inverting goes on, while
    // `fromTop` is left alone.
    editor.GetMaximizeRowsBox().Toggle();
    editor.GetInvertRowsBox().Toggle();
    Pump();
    EXPECT_EQ(areas.rowHeight, 2);
    EXPECT_EQ(areas.alpha, 1.0);
    EXPECT_FALSE(areas.maximizeRows);
    EXPECT_TRUE(areas.invertRows);
    EXPECT_FALSE(areas.fromTop);
    EXPECT_EQ(changes.Delivered(), 4);
}

// Covers the selection after a delete at the end of the list, at its start, and down to nothing.
TEST_F(AreasEditorTest, DeleteMovesTheSelectionIntoTheShortenedList) {
    AddAreas(areas, 3);
    NAreasEditor& editor = Open();
    NPostCounter changes(editor);
    editor.GetList().SetSelected(2, true);
    Pump();
    editor.DeleteSelectedArea();
    Pump();
    ASSERT_EQ(Count(), 2);
    // Index 2 no longer exists after the delete, so the selection falls back to the new last
    // entry, 1.
    EXPECT_EQ(editor.GetList().GetCurrentIndex(), 1);
    EXPECT_EQ(editor.GetBoundArea(), &Area(1));
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "Area 2");

    editor.GetList().SetSelected(0, true);
    Pump();
    // No pump between the two calls: the second delete has to find the area that moved up to be
    // selected already, without waiting for queued events.
    editor.DeleteSelectedArea();
    editor.DeleteSelectedArea();
    Pump();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(editor.GetBoundArea(), nullptr);
    EXPECT_FALSE(editor.GetPropertiesPanel().GetState().enabled);
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "");
    // One delete before and two after the reselection. Selecting an entry posts no change, or the
    // count would be higher.
    EXPECT_EQ(changes.Delivered(), 3);

    // With no areas, Delete does nothing and posts nothing.
    editor.DeleteSelectedArea();
    EXPECT_EQ(changes.Delivered(), 0);
}

TEST_F(AreasEditorTest, TheCaptionButtonsAddAndDelete) {
    NAreasEditor& editor = Open();
    NCaptionButton* add = nullptr;
    NCaptionButton* remove = nullptr;
    // The buttons are found by ID, so their order in the caption does not matter.
    for (NCaptionButton* button : editor.GetList().GetCaptionButtons()) {
        if (button->GetID() == NString("Add"))
            add = button;
        if (button->GetID() == NString("Delete"))
            remove = button;
    }
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(Utf8(add->GetText()), "<name><img icon=plus> button</name> adds a new area.");
    EXPECT_EQ(Utf8(remove->GetText()), "<name><img icon=minus> button</name> deletes selected area.");
    // Fires the click event directly, without mouse input; the button itself is passed as the
    // item.
    add->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, nullptr, add});
    add->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, nullptr, add});
    Pump();
    EXPECT_EQ(Count(), 2);
    remove->clickEvent.Call(NOnItemParams<NCaptionButton*>{nullptr, nullptr, remove});
    Pump();
    EXPECT_EQ(Count(), 1);
}

TEST_F(AreasEditorTest, ChecksAndMovesReachTheModelAndPostTheChange) {
    AddAreas(areas, 3);
    NAreasEditor& editor = Open();
    NPostCounter changes(editor);
    editor.GetList().ToggleItemCheck(1, true);
    Pump();
    EXPECT_FALSE(Area(1).IsShown());
    EXPECT_EQ(changes.Delivered(), 1);

    // Kept as a pointer to show that a move reorders the existing areas: the same object must turn
    // up at index 2, not a copy of it.
    const Item* first = &Area(0);
    editor.GetList().MoveItem(0, 2);
    // The list's notice is posted by hand here and goes through the event queue, so its effect
    // shows only after the pump.
    editor.GetList().OnItemsMoved.Post(&gEventProcessor, NOnNotifyParams{nullptr, &editor.GetList()});
    Pump();
    EXPECT_EQ(&Area(2), first);
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(AreasEditorTest, AStateLoadRebindsThePropertiesToTheNewAreas) {
    AddAreas(areas, 2);
    NAreasEditor& editor = Open();
    NXMLItem stored = StoredAreas(3);
    {
        NStoreContext context(NStoreContext::Direction::Load, stored);
        areas.Store(context);
    }
    // Before the model's notice arrives, an edit finds its area gone: nothing is written, the window binds
    // again to the list.
    editor.GetRowTracker().SetNormalizedValue(1.0, false);
    Pump();
    // The tracker went to its top, which would be row 16; the loaded area keeps row 0, so the edit
    // was dropped.
    EXPECT_EQ(Area(0).row, 0);
    EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "Loaded 1");

    // The notice alone rebinds too.
    {
        NStoreContext context(NStoreContext::Direction::Load, stored);
        areas.Store(context);
    }
    areas.NotifyChanged();
    Pump();
    // Compared with the area now in the model, since the load replaced the one bound before.
    EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    EXPECT_EQ(editor.GetList().GetItemCount(), 3);
}

// Comparing addresses is not enough to recognise the bound area, so the window must also notice
// changed values. The refused edit makes it read the area again.
TEST_F(AreasEditorTest, AnAreaThatIsNotTheOneReadTakesNoEdit) {
    // What a load leaves when it puts a new area where the bound one lay: the same address, other values.
    AddAreas(areas, 2);
    NAreasEditor& editor = Open();
    ASSERT_EQ(editor.GetBoundArea(), &Area(0));
    {
        NSynchronizerLocker lock(areas.GetLock());
        Area(0).name = "Replaced";
        Area(0).row = 3;
    }
    NPostCounter changes(editor);
    editor.GetHeightTracker().SetNormalizedValue(1.0, false);
    Pump();
    EXPECT_EQ(Area(0).height, 1);
    // A refused edit posts no change either.
    EXPECT_EQ(changes.Delivered(), 0);
    EXPECT_EQ(Utf8(editor.GetNameEdit().GetText()), "Replaced");
    // Bound again, the next edit goes in.
    editor.GetHeightTracker().SetNormalizedValue(1.0, false);
    Pump();
    EXPECT_EQ(Area(0).height, 16);
    // The accepted edit writes the height alone; the row set behind the window's back survives.
    EXPECT_EQ(Area(0).row, 3);
}

// One thread keeps replacing all areas while the main thread edits, adds and deletes. Keep fatal
// assertions out of the stretch between starting the thread and `join`: returning early would
// destroy a joinable `std::thread`, which ends the program.
TEST_F(AreasEditorTest, EditsStaySafeWhileAHostThreadLoadsTheAreas) {
    AddAreas(areas, 4);
    NAreasEditor& editor = Open();
    const NXMLItem stored = StoredAreas(4);
    std::atomic<bool> stop{false};
    std::thread host([&] {
        for (int i = 0; i < 400 && !stop.load(); ++i) {
            // Each pass loads from its own copy, leaving `stored` unchanged.
            NXMLItem copy(stored);
            NStoreContext context(NStoreContext::Direction::Load, copy);
            areas.Store(context);
            // Only every eighth load is announced, so in between the window's edits meet areas
            // that were replaced without notice.
            if (i % 8 == 0)
                areas.NotifyChanged();
            std::this_thread::yield();
        }
    });
    for (int step = 0; step < 300; ++step) {
        // Cycles through 0.0 to 0.9, and the height below through 0.0 to 0.8, so consecutive steps
        // ask for different values.
        editor.GetMinTracker().SetNormalizedValue((step % 10) / 10.0, false);
        editor.GetHeightTracker().SetNormalizedValue((step % 5) / 5.0, false);
        if (step % 50 == 0)
            editor.AddArea();
        if (step % 70 == 0)
            editor.DeleteSelectedArea();
        Pump();
    }
    stop = true;
    host.join();
    // Handles notices the other thread posted after the last pump in the loop.
    Pump();
    NSynchronizerLocker lock(areas.GetLock());
    // The exact count depends on how loads, adds and deletes interleaved, so only limits are
    // checked.
    ASSERT_GT(Count(), 0);
    for (int32_t i = 0; i < Count(); ++i) {
        EXPECT_GE(Area(i).height, 1);
        EXPECT_LE(Area(i).height, 16);
    }
}

TEST_F(AreasEditorTest, TheWindowStateHoldsOnlyThePlacement) {
    AddAreas(areas, 2);
    NAreasEditor& editor = Open();
    NXMLItem state(NString("state"));
    editor.SaveState(state);
    // The placement is kept in attributes of the element itself, so no sub-items are expected.
    EXPECT_EQ(state.GetSubItemCount(), 0);
    EXPECT_NE(state.FindAttribute(NString("windowposx")), nullptr);

    // A state holding sub-controls' values changes none of the areas.
    NXMLItem* list = state.AddSubItem(NString("ListBox"));
    list->SetAttribute(NString("current"), NString("1"));
    NXMLItem* properties = state.AddSubItem(NString("Properties"));
    properties->AddSubItem(NString("Row"))->SetAttribute(NString("value"), NString("9"));
    // Were the sub-controls restored, the row value 9 could be written to an area; the rows must
    // stay 0 and 1.
    editor.LoadState(state);
    Pump();
    EXPECT_EQ(Area(0).row, 0);
    EXPECT_EQ(Area(1).row, 1);
}

bool NameItMine(const NString&, NString& text, NObject*) {
    text = NString("Mine");
    return true;
}

bool Cancel(const NString&, NString&, NObject*) {
    return false;
}

TEST_F(AreasEditorTest, PresetsKeepTheWholeModelUnderTheWindowsId) {
    AddAreas(areas, 2);
    areas.invertRows = true;
    Area(1).name = "Snare";
    NAreasEditor& editor = Open();
    auto& manager = editor.GetPresetManager();
    EXPECT_EQ(Utf8(manager.GetLibraryName()), "TestAreasEditor");
    // The prompt is replaced by a plain function, so no dialog opens. A false result means
    // cancelled, and no preset may be added.
    NSetPresetNameDialog(Cancel);
    EXPECT_FALSE(manager.AddPreset());
    NSetPresetNameDialog(NameItMine);
    // Also the index of the preset about to be added, as it is appended; it is used for loading
    // below.
    const int32_t before = manager.GetPresetCount();
    ASSERT_TRUE(manager.AddPreset());
    NSetPresetNameDialog(nullptr);
    EXPECT_EQ(manager.GetPresetCount(), before + 1);

    // Empties the model and, below, flips a global flag, so the load has to bring back both the
    // areas and the settings.
    editor.DeleteSelectedArea();
    editor.DeleteSelectedArea();
    {
        NSynchronizerLocker lock(areas.GetLock());
        areas.invertRows = false;
    }
    Pump();
    // Created after the pump, so the posts of the two deletes are not counted.
    NPostCounter changes(editor);
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, before));
    Pump();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Utf8(Area(1).name), "Snare");
    EXPECT_TRUE(areas.invertRows);
    EXPECT_EQ(editor.GetInvertRowsBox().GetCheck(), NCheckBoxState::On);
    EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    // The whole load is one change, however many areas it brings.
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(AreasEditorTest, PresetsWithAnyContentLoadWithinTheRanges) {
    NAreasEditor& editor = Open();
    struct Case {
        const char* attribute;
        const char* text;
    };
    // Each case puts one text into a single area: values below and above the range, a number too
    // large for 32 bits, one beyond the range of a double, text that is no number, empty text, and
    // finally an ordinary row.
    const Case cases[] = {
        {"Row", "-5"},   {"Row", "99999999999"}, {"Height", "0"}, {"Height", "nan"},   {"Enabled", "junk"},
        {"Color", "zz"}, {"Name", ""},           {"Row", ""},     {"Height", "1e309"}, {"Row", "7"},
    };
    for (const Case& c : cases) {
        NXMLItem preset(NString("preset"));
        preset.SetAttribute(NString("RowHeight"), NString("-40"));
        preset.SetAttribute(NString("Alpha"), NString("inf"));
        NXMLItem* item = preset.AddSubItem(NString("Item"));
        item->SetAttribute(NString(c.attribute), NString(c.text));
        item->AddSubItem(NString("Min"))->SetAttribute(NString("value"), NString("-1e300"));
        // Unusable values do not make the load fail; they are brought into range instead.
        ASSERT_TRUE(editor.LoadPreset(preset, nullptr)) << c.attribute << " " << c.text;
        Pump();
        NSynchronizerLocker lock(areas.GetLock());
        // Still one area after ten loads: a preset replaces the areas rather than adding to them.
        ASSERT_EQ(Count(), 1);
        EXPECT_GE(Area(0).row, 0) << c.attribute << " " << c.text;
        EXPECT_LE(Area(0).row, 16);
        EXPECT_GE(Area(0).height, 1);
        EXPECT_LE(Area(0).height, 16);
        EXPECT_TRUE(std::isfinite(Area(0).minimum.Get()));
        EXPECT_GE(areas.rowHeight, 2);
        // The stored opacity is "inf". Both comparisons are false for NaN, so that result would
        // fail here too.
        EXPECT_TRUE(areas.alpha >= 0.0 && areas.alpha <= 1.0);
        EXPECT_EQ(editor.GetBoundArea(), &Area(0));
    }
}

} // namespace
