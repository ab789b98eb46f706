// The preset bar and the preset menu on the windowless desktop: the caption buttons as built, what each
// click does with the manager (the preset window, a random preset with Ctrl, the menu in menu mode, the
// steps with their wrap, the mixed random preset), failures in the error box, and buttons and menus that
// outlive their manager or control.
#include "PresetBarFixture.h"

#include "gui/controls/NModalLoops.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetPreviews.h"
#include "presets/NPresetLibrary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

/// Four presets in library order "p0" (value 0) to "p3": two at the top level, two in a folder.
const std::string kFour = Preset("p0", "0") + Preset("p1", "1") + "<Directory Name=\"F\">" +
                          Preset("p2", "2") + Preset("p3", "3") + "</Directory>";

bool EndsGroup(const NCaptionButton& button) {
    return button.GetFlags().GetFlag(NCaptionButton::kSeparatorBefore);
}

std::optional<NStdIcon> IconOf(const NCaptionButton& button) {
    if (const auto* icon = std::get_if<NStdIcon>(&button.GetContent()->GetImageSource()))
        return *icon;
    return std::nullopt;
}

class PresetBarTest : public PresetBarFixture {};

} // namespace

TEST_F(PresetBarTest, BuildsItsButtonsInOrderWithTheirContentsHelpAndGroupEnds) {
    struct Case {
        const char* name;
        bool random;
        bool full;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"full bar", false, true, {"presetbutton", "presetprevious", "presetnext"}},
        {"compact bar", false, false, {"presetbutton"}},
        {"Random and full bar", true, true, {"Random", "presetbutton", "presetprevious", "presetnext"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& control = owner->AddChild<NStatic>(c.name, NMakeTextContent(NString("x")));
        if (c.random) {
            NAddRandomButton(*manager, control);
            EXPECT_EQ(View().GetPresetButton(), FindButton(control, "Random"));
        }
        NCaptionButton& presets = NAddPresetButtons(*manager, control, c.full, false);
        EXPECT_EQ(ButtonIds(control), c.ids);
        EXPECT_EQ(&presets, FindButton(control, "presetbutton"));
        EXPECT_EQ(View().GetPresetButton(), &presets);

        // Each call's last button ends its group; none other does.
        for (const NCaptionButton* button : control.GetCaptionButtons()) {
            const std::string id = Utf8(button->GetID());
            const bool last = id == "Random" || id == (c.full ? "presetnext" : "presetbutton");
            EXPECT_EQ(EndsGroup(*button), last) << id;
            EXPECT_FALSE(button->IsSwitchable()) << id;
        }
        EXPECT_EQ(Utf8(presets.GetContent()->GetText()), c.full ? "Presets" : "");
        EXPECT_EQ(IconOf(presets), NStdIcon::Process);
        EXPECT_EQ(Utf8(presets.GetText()),
                  "<name>Presets button</name> displays a window where you can load and manage available "
                  "presets. Hold <control>Ctrl</control> to load a random preset instead.");
        if (c.full) {
            EXPECT_EQ(IconOf(*FindButton(control, "presetprevious")), NStdIcon::Left);
            EXPECT_EQ(IconOf(*FindButton(control, "presetnext")), NStdIcon::Right);
            EXPECT_EQ(Utf8(FindButton(control, "presetprevious")->GetText()),
                      "<name><img icon=left> button</name> loads previous preset.");
            EXPECT_EQ(Utf8(FindButton(control, "presetnext")->GetText()),
                      "<name><img icon=right> button</name> loads next preset.");
        }
        if (c.random) {
            const NCaptionButton& random = *FindButton(control, "Random");
            EXPECT_EQ(Utf8(random.GetContent()->GetText()), "Random");
            EXPECT_EQ(IconOf(random), std::nullopt);
            EXPECT_EQ(Utf8(random.GetText()),
                      "<name>Random button</name> generates random settings using existing presets.");
        }
    }

    // The view forgets the button with the caption that holds it (a rebuild, whose new bar takes its
    // place), and with the control.
    auto& last = owner->AddChild<NStatic>("last", NMakeTextContent(NString("x")));
    NAddPresetButtons(*manager, last, false, false);
    last.DeleteCaptionButtons();
    EXPECT_EQ(View().GetPresetButton(), nullptr);
    NCaptionButton& rebuilt = NAddPresetButtons(*manager, last, false, false);
    EXPECT_EQ(View().GetPresetButton(), &rebuilt);
    delete &last;
    EXPECT_EQ(View().GetPresetButton(), nullptr);
}

TEST_F(PresetBarTest, ArrowsStepThroughAllPresetsInLibraryOrderAndWrapAtBothEnds) {
    struct Case {
        int32_t current;
        const char* button;
        const char* loaded;
    };
    const Case cases[] = {
        {0, "presetnext", "1"},
        {1, "presetnext", "2"},
        {3, "presetnext", "0"},
        {0, "presetprevious", "3"},
        {2, "presetprevious", "1"},
        // None current (the window's preset was not found): next loads the first, previous the second
        // to last.
        {-1, "presetnext", "0"},
        {-1, "presetprevious", "2"},
    };
    WriteLibrary(kFour);
    NAddPresetButtons(*manager, *panel, true, false);
    for (const Case& c : cases) {
        manager->SetCurrentPreset(c.current);
        Click(c.button);
        EXPECT_EQ(Utf8(settings.value), c.loaded) << c.button << " from " << c.current;
        EXPECT_EQ(manager->GetCurrentPreset(), std::stoi(c.loaded));
    }

    // One preset: both arrows load it again.
    WriteLibrary(Preset("only", "9"));
    for (const char* button : {"presetnext", "presetprevious"}) {
        settings.value = NString();
        Click(button);
        EXPECT_EQ(Utf8(settings.value), "9") << button;
    }
    // No library: nothing happens and nothing is said.
    RemoveFile(path);
    settings.value = NString("kept");
    Click("presetnext");
    EXPECT_EQ(Utf8(settings.value), "kept");
    EXPECT_EQ(FindBox(), nullptr);
}

TEST_F(PresetBarTest, PresetsButtonOpensOneWindowAndWithCtrlLoadsAWholePresetAtRandom) {
    WriteLibrary(kFour);
    NAddPresetButtons(*manager, *panel, true, false);
    Click("presetbutton");
    NPresetWindow* first = View().GetPresetWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_EQ(first->GetOwner(), owner);
    const NControlWatch firstWatch = first->Watch();
    Click("presetbutton");
    EXPECT_FALSE(firstWatch.IsAlive()) << "the window before is replaced";
    ASSERT_NE(View().GetPresetWindow(), nullptr);

    // Ctrl: a preset of the library, made current, and no window.
    View().SetPresetWindow(nullptr);
    for (int32_t round = 0; round < 8; ++round) {
        settings.value = NString();
        Click("presetbutton", kModCtrl);
        const int32_t current = manager->GetCurrentPreset();
        ASSERT_GE(current, 0);
        ASSERT_LT(current, 4);
        EXPECT_EQ(Utf8(settings.value), std::to_string(current));
    }
    EXPECT_EQ(View().GetPresetWindow(), nullptr);

    // Shift and Alt play no part.
    Click("presetbutton", kModShift | kModAlt);
    EXPECT_NE(View().GetPresetWindow(), nullptr);
}

TEST_F(PresetBarTest, RandomButtonLoadsSettingsMixedFromPresetsWithoutMakingOneCurrent) {
    WriteLibrary(kFour);
    NAddRandomButton(*manager, *panel);
    manager->SetCurrentPreset(2);
    Click("Random");
    EXPECT_EQ(settings.loads, 1);
    EXPECT_EQ(manager->GetCurrentPreset(), 2);
}

TEST_F(PresetBarTest, MenuModeShowsTheMenuAlsoWithCtrlAndEditOpensTheWindow) {
    WriteLibrary(kFour);
    NAddPresetButtons(*manager, *panel, true, true);
    ChooseInNextMenu(1);
    Click("presetbutton", kModCtrl);
    EXPECT_EQ(Utf8(settings.value), "1");
    EXPECT_EQ(View().GetPresetWindow(), nullptr);

    ChooseInNextMenu(kPresetMenuEdit);
    Click("presetbutton");
    ASSERT_NE(View().GetPresetWindow(), nullptr);
    EXPECT_TRUE(View().GetPresetWindow()->IsWindowVisible());
}

TEST_F(PresetBarTest, ADamagedPresetThroughEveryButtonShowsTheErrorBoxAndChangesNothing) {
    // Every preset is damaged, so that whatever a button draws, it meets one; one is at the top level.
    const std::string broken = "<preset name=\"broken\" compressed=\"1\">0102ZZ</preset>";
    WriteLibrary(broken + "<Directory Name=\"F\">" + broken + broken + "</Directory>");
    NAddRandomButton(*manager, *panel);
    NAddPresetButtons(*manager, *panel, true, false);
    auto& menuPanel = owner->AddChild<NStatic>("menupanel", NMakeTextContent(NString("Editor")));
    NAddPresetButtons(*manager, menuPanel, false, true);
    struct Case {
        const char* name;
        NControl* control;
        const char* button;
        uint8_t held;
    };
    const Case cases[] = {
        {"next", panel, "presetnext", 0},
        {"previous", panel, "presetprevious", 0},
        {"Ctrl with Presets", panel, "presetbutton", kModCtrl},
        {"Random", panel, "Random", 0},
        {"the menu's preset", &menuPanel, "presetbutton", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        manager->SetCurrentPreset(1);
        if (c.control == &menuPanel)
            ChooseInNextMenu(0);
        AnswerNextBox();
        ClickOn(*c.control, c.button, c.held);
        EXPECT_EQ(boxes, (std::vector<std::string>{"The preset could not be read."}));
        EXPECT_EQ(manager->GetCurrentPreset(), 1);
        EXPECT_EQ(View().GetPresetWindow(), nullptr);
    }
    EXPECT_EQ(settings.loads, 0);
}

TEST_F(PresetBarTest, ButtonsThatOutliveTheirManagerDoNothing) {
    WriteLibrary(kFour);
    NAddRandomButton(*manager, *panel);
    NAddPresetButtons(*manager, *panel, true, true);
    manager.reset();
    for (const char* id : {"Random", "presetbutton", "presetprevious", "presetnext"})
        Click(id);
    EXPECT_EQ(settings.loads, 0);
    EXPECT_EQ(FindMenu(), nullptr);
}

TEST_F(PresetBarTest, MenuListsTheTopLevelPresetsInOrderThenAddEditAndClose) {
    WriteLibrary(Preset("first", "1") + "<Directory Name=\"F\">" + Preset("inside") + "</Directory>" +
                 Preset("", "2") + "<preset value=\"3\"/>" + Preset("last", "4"));
    ChooseInNextMenu(std::nullopt);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(menuRows,
              (std::vector<std::string>{"first", "Unnamed preset", "", "last", "Add", "Edit", "Close"}));
    EXPECT_EQ(menuIds, (std::vector<int32_t>{0, 1, 2, 3, kPresetMenuAdd, kPresetMenuEdit, kPresetMenuClose}));
    EXPECT_EQ(settings.loads, 0) << "a click outside the menu does nothing";

    // The row without a name still loads its preset; the current preset stays.
    manager->SetCurrentPreset(3);
    ChooseInNextMenu(2);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(Utf8(settings.value), "3");
    EXPECT_EQ(manager->GetCurrentPreset(), 3);
    ChooseInNextMenu(kPresetMenuClose);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(settings.loads, 1);
    ChooseInNextMenu(kPresetMenuEdit);
    EXPECT_TRUE(ShowMenu());

    // Presets shown by picture show their pictures.
    WriteLibrary("<preset value=\"FF0000FF\"/><preset value=\"00FF00FF\"/>");
    View().ShowByPicture(&NMakeColorPresetPreview);
    Desktop().Post([this] {
        NMenu* menu = FindMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetItemCount(), 5);
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_NE(std::get_if<NBitmap*>(&menu->GetItem(i)->content->GetImageSource()), nullptr) << i;
        menu->Cancel();
    });
    EXPECT_FALSE(ShowMenu());
}

TEST_F(PresetBarTest, MenuAddStoresANewTopLevelPresetUnlessThePromptIsCancelled) {
    WriteLibrary(Preset("first", "1") + "<Directory Name=\"F\"/>");
    const std::string before = ReadFile(path);
    ChooseInNextMenu(kPresetMenuAdd);
    AnswerNextPrompt(std::nullopt);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(ReadFile(path), before);

    settings.value = NString("mine");
    ChooseInNextMenu(kPresetMenuAdd);
    AnswerNextPrompt("Added");
    EXPECT_FALSE(ShowMenu());
    NXMLItem library;
    NLoadPresetLibraryFile(library, path);
    ASSERT_EQ(library.GetSubItemCount(), 3);
    const NXMLItem& added = *library.GetSubItemAt(2);
    EXPECT_EQ(Utf8(added.Name()), "preset");
    EXPECT_EQ(Utf8(added.GetAttributeOr(NString("name"), NString())), "Added");
    NXMLItem plain;
    NExpandPresetItem(added, plain);
    EXPECT_EQ(Utf8(plain.GetAttributeOr(NString("value"), NString())), "mine");

    // A missing library: "Add" is not offered, the caller opens the window instead.
    RemoveFile(path);
    EXPECT_TRUE(ShowMenu());
    EXPECT_EQ(FindMenu(), nullptr);
}

// The keeper of the root's modal loops (a plug-in, which ends them when the host closes its editor) runs
// the menu; without one it runs by itself.
TEST_F(PresetBarTest, MenuRunsThroughTheModalRunnerOfItsControlsRoot) {
    WriteLibrary(kFour);
    int32_t menusRun = 0;
    NSetModalRunner(*owner, [&menusRun](NControl& window, NWindowOwner over) {
        if (dynamic_cast<NMenu*>(&window) != nullptr)
            ++menusRun;
        return window.ShowModal(over);
    });
    ChooseInNextMenu(std::nullopt);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(menusRun, 1);

    NSetModalRunner(*owner, nullptr);
    ChooseInNextMenu(0);
    EXPECT_FALSE(ShowMenu());
    EXPECT_EQ(menusRun, 1);
    EXPECT_EQ(settings.loads, 1);
}

TEST_F(PresetBarTest, MenuWhoseControlOrManagerGoesWhileOpenDoesNothingMore) {
    WriteLibrary(kFour);
    // The host closes the editor while the menu is open, then the user chooses a preset.
    NControl& control = *panel;
    Desktop().Post([this] {
        delete panel;
        panel = nullptr;
    });
    ChooseInNextMenu(0);
    EXPECT_FALSE(NShowPresetMenu(*manager, control, NString(), NString()));
    EXPECT_EQ(settings.loads, 0);

    // The host destroys the plug-in, and with it the manager.
    auto& other = owner->AddChild<NStatic>("other", NMakeTextContent(NString("x")));
    Desktop().Post([this] { manager.reset(); });
    ChooseInNextMenu(kPresetMenuEdit);
    EXPECT_FALSE(NShowPresetMenu(*manager, other, NString(), NString()));
    EXPECT_EQ(settings.loads, 0);
}
