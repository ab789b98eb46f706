// The file dialog in both built-in styles at sizes 1 and 1.5 on the windowless desktop, in open and save
// mode: every part inside the window and clear of the others, written as PNGs for looking at.
#include "support/NTestText.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NPNGFile.h"
#include "gui/files/NDirectoryTreeControl.h"
#include "gui/files/NFileDialog.h"
#include "gui/files/NFileListBox.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

// One run of the test. The name serves as test suffix and as part of the PNG's file name, so it
// has to be unique and made of letters, digits and underscores.
struct Look {
    const char16_t* styleName;
    const char* name;
    const char* factor;
    bool save;
};

// Four of the eight combinations, chosen so that each style, each size and each mode meets both
// values of the other two.
constexpr Look kLooks[] = {
    {u"Default (light)", "open_light_1", "1", false},
    {u"Default (light)", "save_light_1_5", "1.5", true},
    {u"Default", "open_dark_1_5", "1.5", false},
    {u"Default", "save_dark_1", "1", true},
};

std::unique_ptr<NTexturedStyle> MakeStyle(const Look& look) {
    auto style = std::make_unique<NTexturedStyle>();
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("Style", NString(look.styleName));
    // One factor serves both axes, so the proportions stay the same.
    settings.SetAttribute("ResizeX", look.factor);
    settings.SetAttribute("ResizeY", look.factor);
    style->LoadSettings(settings);
    return style;
}

// The corners are inclusive: a control at x 10 with a width of 20 covers 10 to 29.
NRect InWindow(const NControl& control) {
    return {control.GetWindowX(), control.GetWindowY(), control.GetWindowX() + control.GetWidth() - 1,
            control.GetWindowY() + control.GetHeight() - 1};
}

// With inclusive corners a shared pixel counts as overlap: right 29 and left 29 collide, right 29
// and left 30 merely touch.
bool Overlap(const NRect& a, const NRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

class FileDialogLook : public testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        module_.SetName("file dialog look");
        auto desktop = std::make_unique<NWindowSystemWindowless>();
        // The raw pointer is taken before ownership moves to the window manager, and it is good
        // until TearDown destroys that manager.
        desktop_ = desktop.get();
        manager_ = NCreateWindowManager(&module_, MakeStyle(GetParam()), std::move(desktop));
        // A failure here skips the rest of SetUp and the test body, but TearDown still runs, which
        // is why it checks the manager for null.
        ASSERT_NE(manager_, nullptr);
        std::random_device seed;
        root_ =
            std::filesystem::temp_directory_path() / ("ntessella-filedialog-look-" + std::to_string(seed()));
        for (const char* folder : {"Drum loops", "Mixdowns/2026", "Presets", "Vocals"})
            std::filesystem::create_directories(root_ / folder);
        for (const char* file : {"Bass line.wav", "Chorus take 2.wav", "Intro.wav", "Kick.wav", "Notes.txt",
                                 "Pad layer.wav", "Snare room.wav", "Verse.wav"})
            std::ofstream(root_ / "Drum loops" / file) << "data";
    }

    void TearDown() override {
        // The dialog goes first, while the manager and desktop it lives on still exist. Events
        // left over from its end are handled next, and the manager goes last.
        dialog_.reset();
        gEventProcessor.ProcessEvents();
        if (manager_ != nullptr)
            NDestroyWindowManager();
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }

    // Messages come first because handling them can raise events, and painting comes last so that
    // the image shows the outcome of both.
    void Pump() {
        desktop_->ProcessPendingMessages();
        gEventProcessor.ProcessEvents();
        desktop_->PaintPending();
    }

    NModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    std::filesystem::path root_;
    std::unique_ptr<NFileDialog> dialog_;
};

TEST_P(FileDialogLook, EveryPartLiesInsideTheWindowClearOfTheOthers) {
    NFileFilterList filters;
    // The filters are also what gives the dialog its filter button, which is dereferenced in the
    // overlap check below; a dialog without filters has none.
    for (const auto& [name, extension] : {std::pair{"Wave files", "wav"}, std::pair{"Texts", "txt"}}) {
        NFileFilter filter;
        filter.name = NString(name);
        filter.extensions.Add(NString(extension));
        filters.Add(filter);
    }
    const NString root = NString::FromNarrow(root_.string().c_str());
    dialog_ = std::make_unique<NFileDialog>(
        NString(GetParam().save ? "LookSave" : "LookOpen"), GetParam().save,
        NString(GetParam().save ? "Save mixdown" : "Load sample"), &filters, root, kFileSelectorDefault);
    dialog_->EditState().autoSaveState = false;
    dialog_->SetPath("Drum loops", true);
    dialog_->SetFileName("Kick.wav", true);
    dialog_->ComputeMinimalSizes();
    // Shown without a modal loop, so the test simply goes on and pumps by itself.
    dialog_->ShowWindow();
    Pump();

    // InWindow gives positions relative to the window, so the client area starts at 0, 0.
    const NRect client{0, 0, dialog_->GetWidth() - 1, dialog_->GetHeight() - 1};
    std::vector<const NControl*> parts{&dialog_->GetPathField(), &dialog_->GetSelector().GetTree(),
                                       &dialog_->GetSelector().GetList(), dialog_->GetFilterButton()};
    // The name field joins the list only in save mode, which makes five parts there and four when
    // opening.
    if (GetParam().save)
        parts.push_back(dialog_->GetFileNameField());
    for (const NControl* part : parts) {
        const NRect place = InWindow(*part);
        // Size is checked by itself, since a collapsed part could pass both the containment and
        // the overlap check.
        EXPECT_GT(place.right, place.left) << Utf8(part->GetID());
        EXPECT_GT(place.bottom, place.top) << Utf8(part->GetID());
        EXPECT_TRUE(place.left >= client.left && place.top >= client.top && place.right <= client.right &&
                    place.bottom <= client.bottom)
            << Utf8(part->GetID());
    }
    // The inner loop starts after the outer index, so a pair is compared once and no part with
    // itself: four parts give 6 pairs, five give 10.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(InWindow(*parts[i]), InWindow(*parts[j])))
                << Utf8(parts[i]->GetID()) << " " << Utf8(parts[j]->GetID());

    // Failed expectations do not stop the test, so the picture is written for a broken layout too,
    // where it helps most.
    const std::filesystem::path folder(NT_SCREENSHOT_FOLDER);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    NSavePNGFile(desktop_->GetWindowImage(*dialog_),
                 NString::FromNarrow(
                     (folder / (std::string("filedialog-") + GetParam().name + ".png")).string().c_str()));
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, FileDialogLook, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
