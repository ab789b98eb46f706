// The preset bars of the editors that own a preset manager: which buttons each caption holds and how
// each shows its presets; the signal-generator editor stepping on from the preset its generator keeps;
// the colour-set editor's menu mode; and the area settings window's preset menu.
#include "PresetBarFixture.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "equalizer/NFrequencyAreas.h"
#include "equalizer/NValueToColor.h"
#include "foundation/text/NFormatter.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/graphs/NSignalGeneratorViewer.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NColorEditor.h"
#include "presets/NPresetLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The libraries of these cases are real files at the paths the managers name, so each path is
// noted and its file removed when the case ends.
class PresetBarOwnersTest : public PresetBarFixture {
protected:
    // Runs before the base's destructor, while `RemoveFile` can still be used, and also after a
    // case that a failed ASSERT has ended early.
    ~PresetBarOwnersTest() override {
        for (const NString& file : written)
            RemoveFile(file);
    }

    /// Writes `root` as the library of `presets`, removed again after the case.
    void WriteLibraryOf(NPresetManagerBase& presets, NXMLItem& root) {
        // The path comes from the editor's own manager, so the editor has to exist before its
        // library can be written.
        const NString file = presets.GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(file));
        NSavePresetLibrary(root, file);
        written.push_back(file);
    }

    std::vector<NString> written;
};

const std::vector<std::string> kFullBar = {"presetbutton", "presetprevious", "presetnext"};

// `first` is taken by value and extended, so the shared `kFullBar` stays unchanged.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST_F(PresetBarOwnersTest, EveryOwnerBuildsItsBarAndShowsItsPresetsByNameOrByPicture) {
    NEnvelope envelope;
    envelope.SetRangeX(0.0, 1.0);
    envelope.SetRangeY(0.0, 1.0);
    NSignalGenerator generator;
    int32_t count = 8;
    // The editor gets a bare pointer without a length, so the array has room for the maximum
    // although `count` is 8.
    std::array<float, NStepSequencerEditor::kMaxSteps> steps{};
    NFrequencyAreas areas;
    NValueToColor<5> colors;

    // The editors have no common base that offers the preset manager, so each row brings its own
    // way to create the control and to reach its manager. The cast in `manager` is valid only for
    // the control made by `make` of the same row.
    struct Owner {
        const char* name;
        std::function<NControl&()> make;
        std::function<NPresetManagerBase&(NControl&)> manager;
        std::vector<std::string> ids;
        bool byPicture;
    };
    // The ids are compared in order: an editor's own buttons come first, then the three of the
    // preset bar.
    const Owner owners[] = {
        {"colour editor", [&]() -> NControl& { return owner->AddChild<NColorEditor>("colour"); },
         [](NControl& c) -> NPresetManagerBase& { return static_cast<NColorEditor&>(c).GetPresetManager(); },
         Joined({"copy", "paste", "Random"}, kFullBar), true},
        {"envelope editor control",
         [&]() -> NControl& { return owner->AddChild<NEnvelopeEditorControl>("envelope", &envelope); },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NEnvelopeEditorControl&>(c).GetPresetManager();
         },
         kFullBar, true},
        {"envelope editor window",
         [&]() -> NControl& {
             return Adopt(
                 std::make_unique<NEnvelopeEditor>(NString("envelopewindow"), NString("Shape"), envelope));
         },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NEnvelopeEditor&>(c).GetPresetManager();
         },
         kFullBar, true},
        {"signal-generator editor",
         [&]() -> NControl& { return owner->AddChild<NSignalGeneratorEditor>("generator", generator, 0, 0); },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NSignalGeneratorEditor&>(c).GetPresetManager();
         },
         Joined({"Random"}, kFullBar), false},
        {"step sequencer of a generator",
         [&]() -> NControl& {
             // With a generator passed in, the caption gets the additional button StepBaseLowest.
             return Adopt(std::make_unique<NStepSequencerEditor>(NString("steps"), NString("Steps"), count,
                                                                 steps.data(), &generator, nullptr));
         },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NStepSequencerEditor&>(c).GetPresetManager();
         },
         Joined({"StepBaseLowest", "Random"}, kFullBar), false},
        {"step sequencer alone",
         [&]() -> NControl& {
             // The same class without a generator, which leaves Random as the only button of its
             // own.
             return Adopt(std::make_unique<NStepSequencerEditor>(NString("plainsteps"), NString("Steps"),
                                                                 count, steps.data(), nullptr, nullptr));
         },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NStepSequencerEditor&>(c).GetPresetManager();
         },
         Joined({"Random"}, kFullBar), false},
        {"area settings window",
         [&]() -> NControl& { return Adopt(std::make_unique<NAreasEditor>(owner, NString("areas"), areas)); },
         [](NControl& c) -> NPresetManagerBase& { return static_cast<NAreasEditor&>(c).GetPresetManager(); },
         kFullBar, false},
        {"colour-set editor",
         [&]() -> NControl& { return owner->AddChild<NValueToColorEditor>("colours", &colors); },
         [](NControl& c) -> NPresetManagerBase& {
             return static_cast<NValueToColorEditor&>(c).GetPresetManager();
         },
         kFullBar, true},
    };
    for (const Owner& o : owners) {
        SCOPED_TRACE(o.name);
        // The control is created only here, so a failure while building it is reported under the
        // owner's name.
        NControl& control = o.make();
        NPresetManagerBase& presets = o.manager(control);
        EXPECT_EQ(ButtonIds(control), o.ids);
        const NPresetView* view = NPresetView::Find(presets);
        // The view is used right below, so a missing one ends the whole case, including the owners
        // still to come.
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->IsShownByPicture(), o.byPicture);
        // Compares the objects, not the ids: the view has to hold the very button that sits in the
        // caption.
        EXPECT_EQ(view->GetPresetButton(), FindButton(control, "presetbutton"));
    }
}

TEST_F(PresetBarOwnersTest, SignalGeneratorEditorStepsOnFromThePresetItsGeneratorKeeps) {
    NXMLItem root("NSignalGeneratorpresets");
    for (int32_t i = 0; i < 3; ++i) {
        NSignalGenerator stored;
        // Gives 0.25, 0.5 and 0.75, so the smoothness alone tells which preset was loaded.
        stored.smoothness = 0.25 * (i + 1);
        NXMLItem* preset = root.AddSubItem(NString("preset"));
        stored.SaveToXML(*preset);
        // The name is set after saving, so nothing `SaveToXML` writes can replace it.
        preset->SetAttribute(NString("name"), NString("shape ") + NIntegerToString(i));
    }
    // The editor of a link works on its master, whose current preset is the second.
    NSignalGenerator master;
    // The index counts from 0, so 1 is the second preset, with smoothness 0.5.
    master.SetCurrentPresetIndex(1);
    NSignalGenerator link;
    link.SetMaster(&master);
    auto& editor = owner->AddChild<NSignalGeneratorEditor>("generator", link, 0, 0);
    // Everything below reads the working generator, so the case makes sense only if that is the
    // master and not the link.
    ASSERT_EQ(&editor.GetWorkingGenerator(), &master);
    WriteLibraryOf(editor.GetPresetManager(), root);

    // One step on from index 1 leads to 2 and smoothness 0.75. Starting from the link or from no
    // preset would give another one.
    ClickOn(editor, "presetnext");
    EXPECT_DOUBLE_EQ(editor.GetWorkingGenerator().smoothness, 0.75);
    // The step is written back to the generator, so the position does not live in the editor
    // alone.
    EXPECT_EQ(editor.GetWorkingGenerator().GetCurrentPresetIndex(), 2);
    // Index 2 is the last of three, so the next step goes back to 0 and 0.25.
    ClickOn(editor, "presetnext");
    EXPECT_DOUBLE_EQ(editor.GetWorkingGenerator().smoothness, 0.25) << "wraps to the first";
    EXPECT_EQ(editor.GetWorkingGenerator().GetCurrentPresetIndex(), 0);
}

TEST_F(PresetBarOwnersTest, ColourSetEditorsPresetsButtonShowsTheMenuOfItsPictures) {
    NValueToColor<5> colors;
    auto& editor = owner->AddChild<NValueToColorEditor>("colours", &colors);
    NXMLItem root("NValueToColor5presets");
    NXMLItem* preset = root.AddSubItem(NString("preset"));
    // The preset has a colour but no name, so its row has only the picture to show.
    preset->SetAttribute(NString("Color0"), NString("FF0000FF"));
    WriteLibraryOf(editor.GetPresetManager(), root);

    // Stays false if the posted check does not run or stops early, so the expectation after the
    // click notices both.
    bool pictured = false;
    // Posted before the click, because the click does not return while the menu is open; the check
    // runs inside the menu's loop.
    Desktop().Post([&] {
        NMenu* menu = FindMenu();
        ASSERT_NE(menu, nullptr);
        pictured = std::get_if<NBitmap*>(&menu->GetItem(0)->content->GetImageSource()) != nullptr;
        // Closes the menu without a choice, which lets `ClickOn` return.
        menu->Cancel();
    });
    ClickOn(editor, "presetbutton");
    EXPECT_TRUE(pictured);
    // In menu mode the button must not open the preset window as well.
    EXPECT_EQ(NPresetView::Of(editor.GetPresetManager()).GetPresetWindow(), nullptr);
}

TEST_F(PresetBarOwnersTest, AreaSettingsMenuShowsTheWindowModallyOnlyForEdit) {
    NFrequencyAreas areas;
    auto& window = Adopt(std::make_unique<NAreasEditor>(owner, NString("AreasMenuTest"), areas));
    NXMLItem root("AreasMenuTestpresets");
    root.AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("Bands"));
    WriteLibraryOf(window.GetPresetManager(), root);

    // The choice has to be queued first, since `ShowPresetMenu` returns only after the menu has
    // closed.
    ChooseInNextMenu(kPresetMenuClose);
    EXPECT_FALSE(window.ShowPresetMenu());
    EXPECT_FALSE(window.IsWindowVisible());

    bool shownModally = false;
    ChooseInNextMenu(kPresetMenuEdit);
    // The order of the two posts matters: the first picks Edit in the menu, the second runs once
    // the window is up and closes it again. Without it the modal window would keep the call from
    // returning.
    Desktop().Post([&] {
        shownModally = window.IsWindowVisible();
        window.CloseWindow(kModalAccepted);
    });
    EXPECT_TRUE(window.ShowPresetMenu());
    EXPECT_TRUE(shownModally);
    EXPECT_EQ(window.GetOwner(), owner) << "the window keeps its owner";
}

TEST_F(PresetBarOwnersTest, SignalTypeMenusRandomizeOverDamagedPresetsShowsTheErrorBox) {
    NXMLItem root("NSignalGeneratorpresets");
    // Both presets are damaged in the same way, so the result does not depend on which one the
    // random choice picks.
    for (const char* name : {"one", "two"}) {
        NXMLItem* preset = root.AddSubItem(NString("preset"));
        preset->SetAttribute(NString("name"), NString(name));
        preset->SetAttribute(NString("compressed"), NString("1"));
        preset->AppendText(NString("0102ZZ"));
    }
    NSignalGenerator generator;
    NWindow& window = MakeWindow({640, 420});
    auto& editor = window.AddChild<NSignalGeneratorEditor>("generator", generator, 0, 0);
    // The layout sizes the editor to the window, so that the click below lands inside its viewer.
    window.MakeLayout<NLayoutVertical>().AddControl(editor);
    Show(window);
    window.ActivateWindow();
    Pump();
    WriteLibraryOf(editor.GetPresetManager(), root);

    ClickAt(editor.GetViewer(), 30, 30, kModRightButton);
    Pump();
    // The menu exists only after the right click has been processed, hence the pump before it.
    NMenu* menu = editor.GetSignalTypeMenu();
    ASSERT_NE(menu, nullptr);
    int32_t row = -1;
    // The row is looked up by its id, so the case does not depend on the order of the menu; -1
    // means it was not found.
    for (int32_t i = 0; i < menu->GetItemCount(); ++i)
        if (menu->GetItem(i)->id == NSignalGeneratorEditor::kRandomizeItem)
            row = i;
    ASSERT_GE(row, 0);
    const NRect rectangle = menu->GetItemRectangle(row);
    // The answer is queued before the click, because the error box waits for it inside the call.
    AnswerNextBox();
    ClickAt(*menu, (rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2);
    Pump();
    // Comparing the whole list also makes sure that exactly one box appeared.
    EXPECT_EQ(boxes, (std::vector<std::string>{"The preset could not be read."}));
}

TEST_F(PresetBarOwnersTest, StepSequencerClosedDuringTheNamePromptStoresNothing) {
    int32_t count = 8;
    std::array<float, NStepSequencerEditor::kMaxSteps> steps{};
    auto& editor = Adopt(std::make_unique<NStepSequencerEditor>(NString("promptsteps"), NString("Steps"),
                                                                count, steps.data(), nullptr, nullptr));
    NPresetManagerBase& presets = editor.GetPresetManager();
    // Kept as a copy: the manager belongs to the editor, which is deleted further down, and the
    // path is still needed afterwards.
    const NString file = presets.GetPresetFilePath();
    // Noted before anything is stored, so that a file written against expectation is removed as
    // well.
    written.push_back(file);
    // A file left by an earlier run would make the check at the end fail for the wrong reason.
    RemoveFile(file);
    // The host closes the editor while the name prompt is open; the user then confirms the name.
    Desktop().Post([&] {
        auto* dialog = dynamic_cast<NEditTextDialog*>(Desktop().GetForegroundControl());
        ASSERT_NE(dialog, nullptr);
        // The prompt outlives the editor, so its accepted name reaches an `AddPreset` whose editor
        // no longer exists.
        DeleteWindow(editor);
        dialog->GetEditor().SetText(NString("Late"));
        dialog->CloseWindow(kModalAccepted);
    });
    // `presets` refers to a deleted object once this call returns; only `file` may be used after
    // it.
    EXPECT_FALSE(presets.AddPreset());
    EXPECT_FALSE(NPathExists(file));
}
