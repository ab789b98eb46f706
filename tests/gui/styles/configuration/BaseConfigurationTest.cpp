// The base style configuration window: its presets (stored, loaded live, shown by picture), and loading
// and saving whole style definitions, through its file dialog too.
#include "ConfigurationFixture.h"

#include "../selection/StylePacks.h"
#include "data/files/NFileSystem.h"
#include "data/files/NPathNames.h"
#include "data/files/NSystemFolders.h"
#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/files/NFileDialog.h"
#include "gui/presets/NPresetView.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/widgets/NColorEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace configuration;

namespace {

/// The picture a preset display put into a content (which owns it).
const NBitmap* PictureOf(const NContentRef& content) {
    // Gives null when the content holds no extra object or one of another type, and tests use that
    // to show that no picture was put in. The pointer is good only as long as the content lives.
    return dynamic_cast<const NBitmap*>(content->GetExtraObject());
}

class BaseConfiguration : public ConfigurationFixture {
protected:
    // The window is opened first because its preset manager knows where the library file is. A
    // file left by an earlier test is deleted, so preset counts start from 0.
    NBaseStyleConfiguration& OpenWithEmptyLibrary() {
        NBaseStyleConfiguration& window = OpenBase();
        const NString library = window.GetPresetManager().GetPresetFilePath();
        if (NPathExists(library))
            NDeleteFile(library);
        return window;
    }
    static NString TemporaryPath(const char* name) {
        return NJoinPath(NGetSystemPath(NSystemFolder::Temporary), NString::FromNarrow(name));
    }
    /// In the next modal loop: the definition dialog chooses `path` and closes with OK.
    void ChooseInDialog(const NString& path) {
        // Has to be called before the click that opens the dialog, since that click does not
        // return until the dialog closes. The path is captured by value because the work runs
        // later. A failed assertion inside leaves only this posted function, not the test.
        Desktop().Post([this, path] {
            Pump();
            auto* dialog = dynamic_cast<NFileDialog*>(
                &Find(*Manager().GetTopLevelControls()[Manager().GetTopLevelControls().GetCount() - 1],
                      NBaseStyleConfiguration::kDefinitionDialogId));
            ASSERT_NE(dialog, nullptr);
            // The directory and the name are set separately, and Pump lets the dialog take them in
            // before OK reads its choice.
            dialog->SetPath(NGetDirectoryFromPath(path), true);
            dialog->SetFileName(NGetFileName(path), true);
            Pump();
            dialog->OnOK();
        });
    }
};

TEST_F(BaseConfiguration, AStoredPresetLoadsBackLiveAndPostsTheWindowsChange) {
    NWindow& other = MakeOtherWindow({700, 40}, "other");
    NBaseStyleConfiguration& window = OpenWithEmptyLibrary();
    // Colours and picture are taken before the preset is stored, as the state that loading it must
    // bring back.
    const auto stored = MainColorsOf(Style());
    const NBitmap image = ImageOf(other);
    ASSERT_TRUE(window.GetPresetManager().AddPreset()) << "stored without a name";
    EXPECT_EQ(window.GetPresetManager().GetPresetCount(), 1);

    // Gives four different colours, from 0xFF102030 for index 0 to 0xFF102060 for index 3, so
    // colours put back in the wrong order would be noticed.
    for (int32_t i = 0; i < 4; ++i)
        Style().MainColorVariable(i) = NColorFromValue(0xFF102030 + 0x10 * static_cast<uint32_t>(i));
    window.ApplyMainColors();
    Pump();
    // Makes sure the other window really changed; otherwise the likeness checked at the end would
    // hold even if loading did nothing.
    ASSERT_FALSE(LooksAlike(ImageOf(other), image));

    int32_t changes = 0;
    struct Counter : NEventTarget {
        // A local class cannot use the test's local variables, so the count is reached through a
        // pointer, which must be set before the handler can run.
        int32_t* count;
        void OnChange(NOnNotifyParams&) { ++*count; }
    } counter;
    counter.count = &changes;
    // Added only after the colours were applied above, so the single change counted comes from
    // loading the preset.
    window.changeEvent.AddHandler(&counter, &Counter::OnChange);
    ASSERT_TRUE(window.GetPresetManager().LoadPresetByIndex(nullptr, 0));
    Pump();
    EXPECT_EQ(MainColorsOf(Style()), stored);
    // The colour must also be in the index of the style's resources, as hex text, and not just in
    // the live variable.
    EXPECT_EQ(Utf8(Style().GetResources().GetIndex().GetAttributeOr(NString("maincolor3"), NString())),
              Utf8(NColorToHexText(stored[3])));
    EXPECT_TRUE(LooksAlike(ImageOf(other), image)) << "the style was read again and the windows follow";
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(window.IsChanged());
}

TEST_F(BaseConfiguration, APresetChangesOnlyTheColoursItHolds) {
    NBaseStyleConfiguration& window = OpenWithEmptyLibrary();
    const auto before = MainColorsOf(Style());
    NXMLItem preset(NString("preset"));
    // Only the third colour is given. The other three must keep their values rather than fall back
    // to a default.
    preset.SetAttribute(NString("value2"), NString("11223344"));
    ASSERT_TRUE(window.GetPresetManager().LoadPresetItem(preset, nullptr));
    const auto after = MainColorsOf(Style());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(Utf8(NColorToHexText(after[2])), "11223344");
    EXPECT_EQ(after[3], before[3]);
}

TEST_F(BaseConfiguration, PresetsAreShownByAPictureOfTheFourColours) {
    NBaseStyleConfiguration& window = OpenWithEmptyLibrary();
    const NPresetView* view = NPresetView::Find(window.GetPresetManager());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShownByPicture());

    NXMLItem preset(NString("preset"));
    preset.SetAttribute(NString("value0"), NString("FF0000FF"));
    preset.SetAttribute(NString("value1"), NString("00FF00FF"));
    preset.SetAttribute(NString("value2"), NString("0000FF80"));
    NContentRef content = NMakeTextContent(NString("shared"));
    // A second reference to the same content. MakeDisplay must give the caller's reference a
    // content of its own, because a picture put into the shared one would appear wherever it is
    // used.
    const NContentRef shared = content;
    ASSERT_TRUE(view->MakeDisplay(preset, content, &window));
    const NBitmap* picture = PictureOf(content);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 96);
    ASSERT_EQ(picture->Height(), 24);
    // The picture is four strips of 24 columns: 0 to 23, 24 to 47, 48 to 71 and 72 to 95. The
    // samples at 0, 47, 48 and 95 lie on strip edges, so a border that is off by one column is
    // caught.
    EXPECT_EQ(picture->ColorAt(0, 0), NColorFromHexText(NString("FF0000FF")));
    EXPECT_EQ(picture->ColorAt(47, 23), NColorFromHexText(NString("00FF00FF")));
    EXPECT_EQ(picture->ColorAt(48, 12), NColorFromHexText(NString("0000FF80")));
    EXPECT_EQ(picture->ColorAt(95, 5), NColorFromHexText(NString()))
        << "a missing colour reads as opaque black";
    EXPECT_EQ(PictureOf(shared), nullptr) << "the shared content stays as it was";
}

TEST_F(BaseConfiguration, APresetPictureFollowsThePresetWindowsSizeFactors) {
    NXMLItem settings(NString("StyleConfiguration"));
    // The current settings are stored first and only the two factors replaced, so loading them
    // back leaves the rest of the style as it was.
    Style().StoreSettings(settings);
    settings.SetAttribute(NString("ResizeX"), NString("1.5"));
    settings.SetAttribute(NString("ResizeY"), NString("2"));
    Style().LoadSettings(settings);
    Style().Initialize(Manager());
    NBaseStyleConfiguration& window = OpenWithEmptyLibrary();
    NContentRef content = NMakeTextContent(NString());
    ASSERT_TRUE(NBaseStyleConfiguration::MakePresetPreview(NXMLItem(NString("preset")), content, &window));
    ASSERT_NE(PictureOf(content), nullptr);
    // Each strip is 24 times 1.5, so 36 wide and 144 for all four; the height is 24 times 2. The
    // preset is empty because only the size matters here.
    EXPECT_EQ(PictureOf(content)->Width(), 4 * 36);
    EXPECT_EQ(PictureOf(content)->Height(), 48);
}

TEST_F(BaseConfiguration, LoadingADefinitionTakesOnlyAPackThatReadsWhole) {
    // One row of the table: the bytes to write, whether the window should take them, and the
    // marker the style should then carry.
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
        std::string marker;
    };
    const Case cases[] = {
        {"a pack", stylepacks::PackBytes("loaded"), true, "loaded"},
        {"a file that is no pack", stylepacks::DamagedPackBytes(), false, ""},
        {"a pack whose definition does not read",
         stylepacks::PackBytes("broken", stylepacks::Definition::Fails), false, ""},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.what);
        errors_.messages.clear();
        NBaseStyleConfiguration& window = OpenBase();
        // Marker and colours are noted before loading, to show that a refused file leaves the
        // style unchanged.
        const std::string markerBefore = stylepacks::MarkerOf(Style());
        const auto colors = MainColorsOf(Style());
        const NString path = TemporaryPath("definition.nrf");
        stylepacks::WriteFile(path, file.bytes);

        EXPECT_EQ(window.LoadDefinitionFile(path), file.taken);
        EXPECT_EQ(window.IsChanged(), file.taken);
        EXPECT_EQ(stylepacks::MarkerOf(Style()), file.taken ? file.marker : markerBefore);
        if (file.taken) {
            EXPECT_TRUE(errors_.messages.empty());
        } else {
            ASSERT_EQ(errors_.messages.size(), 1U);
            // With a start position of 0, rfind can match only at the beginning, so this tests for
            // a prefix and leaves the details after it open.
            EXPECT_EQ(errors_.messages[0].rfind("Error loading specified style definition.", 0), 0U);
            EXPECT_EQ(MainColorsOf(Style()), colors);
            // The style still reads its own definition.
            Style().Initialize(Manager());
        }
        NDeleteFile(path);
        Close(window);
        // A taken pack stays in the style after its window closes. The default settings are loaded
        // again so that the next row starts from the usual definition.
        if (file.taken) {
            NXMLItem settings;
            NMakeDefaultStyleConfiguration(settings);
            Style().LoadSettings(settings);
        }
    }
}

TEST_F(BaseConfiguration, LoadDefinitionThroughItsDialogShowsTheErrorForADamagedPack) {
    NBaseStyleConfiguration& window = OpenBase();
    const NString path = TemporaryPath("damaged.nrf");
    stylepacks::WriteFile(path, stylepacks::DamagedPackBytes());
    // Queued before the click, which runs the dialog to its end. The checks can therefore follow
    // the click directly.
    ChooseInDialog(path);
    Desktop().AdvanceClock(200);
    ClickMiddle(Find(window, "loaddef"));
    ASSERT_EQ(errors_.messages.size(), 1U);
    // The message belongs to the configuration window, not to the file dialog it came through.
    EXPECT_EQ(errors_.owners[0], &window);
    EXPECT_EQ(stylepacks::MarkerOf(Style()), "");
    EXPECT_FALSE(window.IsChanged());
    NDeleteFile(path);
}

TEST_F(BaseConfiguration, SaveDefinitionWritesThePackAndReportsAFailure) {
    NBaseStyleConfiguration& window = OpenBase();
    const NString path = TemporaryPath("saved.nrf");
    ChooseInDialog(path);
    Desktop().AdvanceClock(200);
    ClickMiddle(Find(window, "savedef"));
    EXPECT_TRUE(errors_.messages.empty());
    // The file is read into a pack of its own, so the comparison covers what was really written: a
    // main colour from the index and the number of resources.
    NResourcePack written;
    written.LoadFromFile(path);
    EXPECT_EQ(Utf8(written.GetIndex().GetAttributeOr(NString("maincolor0"), NString())),
              Utf8(Style().GetResources().GetIndex().GetAttributeOr(NString("maincolor0"), NString())));
    EXPECT_EQ(written.GetResources().GetCount(), Style().GetResources().GetResources().GetCount());
    NDeleteFile(path);

    // Called directly, without the dialog, on a folder that does not exist. The single message
    // expected next relies on the saving above having reported none.
    EXPECT_FALSE(window.SaveDefinitionFile(TemporaryPath("no such folder/saved.nrf")));
    ASSERT_EQ(errors_.messages.size(), 1U);
    EXPECT_EQ(errors_.messages[0].rfind("Error saving specified style definition.", 0), 0U);
}

} // namespace

TEST_F(BaseConfiguration, BothWindowsCarryTheFullPresetBarTheTexturedOneOnItsColourPanel) {
    // Collects the ids in the order of the caption's buttons, so the comparisons below check the
    // order as well as the set.
    const auto barOf = [](const NControl& control) {
        std::vector<std::string> ids;
        for (const NCaptionButton* button : control.GetCaptionButtons())
            ids.push_back(Utf8(button->GetID()));
        return ids;
    };
    const std::vector<std::string> bar{"presetbutton", "presetprevious", "presetnext"};
    NBaseStyleConfiguration& base = OpenBase();
    EXPECT_EQ(&base.GetPresetBarOwner(), &base);
    EXPECT_EQ(barOf(base), bar);
    ASSERT_NE(NPresetView::Find(base.GetPresetManager()), nullptr);
    // The view must know the very button that stands first in the caption, not just one with the
    // same id.
    EXPECT_EQ(NPresetView::Find(base.GetPresetManager())->GetPresetButton(), base.GetCaptionButtons()[0]);
    Close(base);

    NTexturedStyleConfiguration& textured = OpenTextured();
    NControl& colors = Find(textured, "colors");
    EXPECT_EQ(&textured.GetPresetBarOwner(), &colors);
    EXPECT_EQ(barOf(colors), bar);
    // The bar moves to the colour panel as a whole; the textured window's own caption keeps none
    // of its buttons.
    EXPECT_TRUE(barOf(textured).empty());
}
