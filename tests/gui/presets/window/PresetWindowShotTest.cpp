// Screenshots of the preset window in every gallery look: folders with named presets, envelope previews
// and colour-set previews.
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePreset.h"
#include "equalizer/NEnvelopeModel.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/text/NPathText.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NEnvelopeEditor.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NPresetWindow.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "presets/NPresetLibrary.h"
#include "presets/NPresetManagerT.h"
#include "support/NTestPresetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Renders the preset window in each gallery look and saves the picture for viewing; the check on
// the image is only that it has pixels. A case builds a library in memory, MakeLibrary writes it
// to the manager's preset file, and Shoot opens a window on that manager, picks a folder and a
// row, and paints it. The file and the choice of pictures over names must therefore be in place
// before Shoot runs.
class PresetWindowShot : public GalleryDesktopTest {
protected:
    PresetWindowShot() : GalleryDesktopTest("preset window shot") {}
    // The window was built on the manager, so it goes first. Left to the destructors, the order
    // would be reversed, because members of this class die before those of the base class.
    void DeleteWindows() override {
        window_.reset();
        presets_.reset();
    }

    /// A manager of `library` whose file holds `root`'s presets and folders.
    void MakeLibrary(const char* library, NXMLItem& root) {
        presets_ = std::make_unique<NPresetManagerT<NInertPresetObject>>();
        presets_->SetLibraryName(NString(library));
        const NString path = presets_->GetPresetFilePath();
        NCreatePath(NGetDirectoryFromPath(path));
        NSavePresetLibrary(root, path);
    }
    /// The window opened on the folder at `folder` (a path from the root), painted and saved.
    void Shoot(const std::string& name, const std::vector<const char*>& folder, int32_t select) {
        auto window = std::make_unique<NPresetWindow>(*presets_, nullptr);
        // With both switches off, the picture depends on the rectangle set below and not on a
        // stored state or the screen.
        window->EditState().autoSaveState = false;
        window->EditState().moveToScreenCenter = false;
        NStyle& style = *manager_->GetDefaultStyle();
        // The far edges are inclusive, hence the -1: from 30 with an unscaled width of 620 the
        // right edge is 649. Sizes go through the style so that looks of different scale show the
        // same content.
        window->SetWindowRectangle(
            {30, 30, 30 + style.ConvertSizeX(620) - 1, 30 + style.ConvertSizeY(400) - 1});
        // A step without a match leaves the node where it is, and an empty path stays on the root.
        NPresetTree* node = &window->GetRootNode();
        for (const char* step : folder)
            for (NPresetTree* child : node->children)
                if (child->name == NString(step))
                    node = child;
        // No selection event is sent, so Actualise has to fill the list with this folder's presets
        // before a row can be selected in it.
        window->GetFolderTree().SetSelectedItem(node, false);
        window->Actualise();
        window->GetPresetList().SetSelected(select, false);
        // Taken before the move, which leaves `window` null.
        NPresetWindow& shown = *window;
        window_ = std::move(window);
        shown.ShowWindow();
        Pump();
        const NBitmap& image = desktop_->GetWindowImage(shown);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, "presetwindow-" + name + "-" + NameOf(GetParam())).c_str());
    }

    std::unique_ptr<NPresetManagerT<NInertPresetObject>> presets_;
};

} // namespace

TEST_P(PresetWindowShot, FoldersWithNamedPresets) {
    NXMLItem root("PresetShotNamedpresets");
    for (const char* name : {"Init", "Warm Master", "Air Lift"})
        NAddTestPreset(root, name, "1");
    NXMLItem* mixing = NAddTestFolder(root, "Mixing");
    for (const char* name : {"Vocal Presence", "Kick Tighten", "Snare Crack", "Bass Clarity", "Guitar Bite",
                             "Piano Sparkle", "Overhead Smooth", "Room Tame", "De-Mud", "Telephone"})
        NAddTestPreset(*mixing, name, "1");
    NXMLItem* vocals = NAddTestFolder(*mixing, "Vocals");
    NAddTestPreset(*vocals, "Breathy", "1");
    NAddTestFolder(*vocals, "Spoken word");
    NXMLItem* mastering = NAddTestFolder(root, "Mastering");
    NAddTestPreset(*mastering, "Loud and clear", "1");
    NAddTestFolder(root, "Restoration");
    MakeLibrary("PresetShotNamed", root);
    // Row 2 is "Snare Crack", the third preset of Mixing.
    Shoot("named", {"Mixing"}, 2);
}

TEST_P(PresetWindowShot, EnvelopePreviews) {
    NEnvelopeModel model;
    NXMLItem root("nenvelopepresets");
    NXMLItem* folder = NAddTestFolder(root, "Curves");
    NAddTestFolder(root, "Steps");
    for (int32_t shape = 0; shape < 14; ++shape) {
        auto envelope = std::make_unique<NEnvelope>();
        envelope->SetRangeX(0.0, 1.0);
        envelope->SetRangeY(0.0, 1.0);
        envelope->AddEndPoints(shape % 2 == 0 ? 0.0 : 1.0, shape % 3 == 0 ? 0.2 : 0.9);
        for (int32_t k = 1; k <= 1 + shape % 4; ++k) {
            // The largest k is one less than the divisor, so inner points stay strictly between
            // the end points. Shape 5 gives two points, at 1/3 and 2/3.
            const double x = static_cast<double>(k) / (2.0 + shape % 4);
            envelope->AddPoint(x, 0.5 + 0.45 * std::sin(1.7 * k + shape), 0.0);
        }
        envelope->SortPoints();
        // The model takes the envelope over, and the store below writes whatever the model holds
        // at that moment.
        model.SetEnvelope(std::move(envelope));
        NXMLItem* preset = folder->AddSubItem(NString("preset"));
        ASSERT_TRUE(NStoreEnvelopePreset(model, *preset));
    }
    MakeLibrary("PresetShotEnvelopes", root);
    // The function keeps a reference to the local `model`, so the previews have to be made before
    // this case returns.
    NPresetView::Of(*presets_).ShowByPicture(
        [&model](const NXMLItem& item, NContentRef& content, NControl* window) {
            return NMakeEnvelopePresetPreview(model, item, content, window);
        });
    Shoot("envelopes", {"Curves"}, 3);
}

TEST_P(PresetWindowShot, ColourSetPreviews) {
    NXMLItem root("NValueToColor5presets");
    const char* sets[][5] = {
        {"000000FF", "0000FFFF", "00FFFFFF", "FFFF00FF", "FF0000FF"},
        {"000000FF", "400040FF", "C00060FF", "FF8000FF", "FFFFC0FF"},
        {"101030FF", "2050A0FF", "40A0E0FF", "A0E0FFFF", "FFFFFFFF"},
        {"000000FF", "404040FF", "808080FF", "C0C0C0FF", "FFFFFFFF"},
        {"002000FF", "006000FF", "40A000FF", "C0E000FF", "FFFF80FF"},
        {"200000FF", "800000FF", "FF4000FF", "FFC000FF", "FFFFFFFF"},
    };
    for (const auto& set : sets) {
        NXMLItem* preset = root.AddSubItem(NString("preset"));
        for (int32_t i = 0; i < 5; ++i)
            preset->SetAttribute(NString("Color") + NIntegerToString(i), NString(set[i]));
    }
    NAddTestFolder(root, "Analyser");
    MakeLibrary("PresetShotColours", root);
    NPresetView::Of(*presets_).ShowByPicture(&NValueToColorEditor::MakePresetPreview);
    Shoot("coloursets", {}, 1);
}

INSTANTIATE_TEST_SUITE_P(Looks, PresetWindowShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
