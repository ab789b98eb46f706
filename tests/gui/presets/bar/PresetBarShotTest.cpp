// Screenshots in every gallery look: captions with the full preset bar and Random (the colour editor's
// window, the step sequencer's), and the preset menu of named presets and of colour pictures.
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NStepSequencerEditor.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/presets/NPresetPreviews.h"
#include "gui/presets/NPresetView.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NMenu.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Managed object type for the manager template. The menus here are cancelled, so no preset is
// loaded or stored through it.
struct Unused {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};

class PresetBarShot : public GalleryDesktopTest {
protected:
    PresetBarShot() : GalleryDesktopTest("preset bar shot") {}
    void DeleteWindows() override {
        // The library file goes last, once the windows and the manager are gone. `library_` keeps
        // its path afterwards, so a repeated call relies on the existence check to skip a file
        // already deleted.
        window_.reset();
        editor_.reset();
        presets_.reset();
        if (!library_.IsEmpty() && NPathExists(library_))
            NDeleteFile(library_);
    }

    // The look's name ends the file name, so that one look's picture does not overwrite another's.
    // A failed ASSERT leaves only this function; the calling test goes on.
    void Save(const NControl& window, const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(window);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }
    // Sizes go through the current default style, so windows and pointer positions scale together
    // in each look.
    int32_t X(int32_t size) const { return manager_->GetDefaultStyle()->ConvertSizeX(size); }
    int32_t Y(int32_t size) const { return manager_->GetDefaultStyle()->ConvertSizeY(size); }

    /// Opens the preset menu of `library`, whose file holds `root`, from a window with the pointer over
    /// it, and saves the menu as it shows.
    void ShootMenu(const char* library, NXMLItem& root, bool pictures, const std::string& name) {
        // A test may call this more than once: the window, manager and library file of the call
        // before are removed first.
        DeleteWindows();
        presets_ = std::make_unique<NPresetManagerT<Unused>>();
        presets_->SetLibraryName(NString(library));
        if (pictures)
            NPresetView::Of(*presets_).ShowByPicture(&NMakeColorPresetPreview);
        // The path comes from the manager, so it is asked for only after the library name is set.
        library_ = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(library_));
        // The menu lists what the file holds, so the library has to be on disk before the menu is
        // opened.
        NSavePresetLibrary(root, library_);
        window_ = std::make_unique<NWindow>(nullptr, "owner", "Editor", false);
        window_->EditState().autoSaveState = false;
        // Centring would move the window away from 40, 40, the corner from which the pointer
        // position below is counted.
        window_->EditState().moveToScreenCenter = false;
        window_->SetWindowRectangle({40, 40, 40 + X(320) - 1, 40 + Y(200) - 1});
        window_->ShowWindow();
        Pump();
        desktop_->MovePointer(40 + X(160), 40 + Y(60));
        bool saved = false;
        // Queued before the menu opens, because NShowPresetMenu returns only when the menu has
        // closed. The step runs inside the menu's modal loop, while the locals it refers to are
        // still alive.
        desktop_->Post([&] {
            for (NControl* shown : manager_->GetTopLevelControls())
                if (auto* menu = dynamic_cast<NMenu*>(shown); menu != nullptr && menu->IsWindowVisible()) {
                    // The menu must be painted before its image is taken.
                    desktop_->PaintPending();
                    Save(*menu, name);
                    saved = true;
                    // Ends the modal loop, so that NShowPresetMenu can return.
                    menu->Cancel();
                }
        });
        // False means that the caller need not open the preset window. True would come from
        // choosing "Edit" or from a missing library.
        EXPECT_FALSE(NShowPresetMenu(*presets_, *window_,
                                     NTranslate("Shows a preset editor providing additional features."),
                                     NTranslate("Closes this menu.")));
        // Catches a step that ran without finding a visible menu, which would otherwise leave no
        // picture and no failure.
        EXPECT_TRUE(saved);
    }

    std::unique_ptr<NControl> editor_;
    std::unique_ptr<NPresetManagerT<Unused>> presets_;
    // Path of the library file written last; empty until ShootMenu has run, as in the caption
    // test.
    NString library_;
};

} // namespace

TEST_P(PresetBarShot, CaptionsWithTheFullBarAndRandom) {
    // The colour editor's window, as a colour button opens it.
    auto colour = std::make_unique<NColorEditor>(nullptr, "colourshot", NColor{40, 140, 220, 255});
    colour->AddOkCancelButtons(false);
    colour->CreateTopLevelWindow(nullptr, NTranslate("Select a color"), false, {0, 0}, {1, 1});
    colour->SetControlType(NControlType::Window);
    colour->SetCaptionType(NCaptionType::Normal);
    colour->EditState().autoSaveState = false;
    colour->EditState().moveToScreenCenter = false;
    colour->RepaintWindow();
    colour->ShowWindow();
    Pump();
    Save(*colour, "presetbar-colour");
    colour.reset();

    // The step sequencer of a generator: "Base on 0%", then Random and the preset bar.
    NSignalGenerator generator;
    int32_t count = 8;
    std::array<float, NStepSequencerEditor::kMaxSteps> steps{};
    // Two falling runs of four: 0.9, 0.65, 0.4, 0.15, then the same again. Entries from `count` on
    // stay 0.
    for (int32_t i = 0; i < count; ++i)
        steps[static_cast<size_t>(i)] = 0.9f - 0.25f * static_cast<float>(i % 4);
    editor_ = std::make_unique<NStepSequencerEditor>(NString("stepshot"), NTranslate("Step sequencer"), count,
                                                     steps.data(), &generator, nullptr);
    editor_->EditState().autoSaveState = false;
    editor_->EditState().moveToScreenCenter = false;
    editor_->SetWindowRectangle({40, 40, 40 + X(560) - 1, 40 + Y(420) - 1});
    editor_->ShowWindow();
    Pump();
    Save(*editor_, "presetbar-stepsequencer");
}

TEST_P(PresetBarShot, MenuOfNamedPresetsAndOfColours) {
    // The root element is named after the library with "presets" added, here "PresetMenuShot" and
    // "presets".
    NXMLItem named("PresetMenuShotpresets");
    // The last name is empty on purpose: the menu shows such a row as "Unnamed preset".
    for (const char* name : {"Init", "Warm Master", "Air Lift", "Vocal Presence", "Kick Tighten",
                             "Bass Clarity", "Tape Saturation Feel", ""}) {
        NXMLItem* preset = named.AddSubItem(NString("preset"));
        preset->SetAttribute(NString("name"), NString(name));
    }
    // A folder beside the presets. The menu lists top-level presets only, so "Mixing" must not
    // appear in the picture.
    named.AddSubItem(NString("Directory"))->SetAttribute(NString("Name"), NString("Mixing"));
    ShootMenu("PresetMenuShot", named, false, "presetmenu-named");

    NXMLItem colours("PresetMenuColourspresets");
    // These presets have no name attribute, so the picture made from the value is what tells the
    // rows apart.
    for (const char* value : {"E0403AFF", "F0A030FF", "3CB371FF", "2E86DEFF", "8E44ADFF", "20202080"})
        colours.AddSubItem(NString("preset"))->SetAttribute(NString("value"), NString(value));
    ShootMenu("PresetMenuColours", colours, true, "presetmenu-colours");
}

INSTANTIATE_TEST_SUITE_P(Looks, PresetBarShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
