// The documentation of a real window: the Help caption button clicked with Ctrl, Alt and Shift held asks
// with the file dialog where to write, and the file, its pictures and its style sheet land there. The
// pictures of each built-in look are kept beside the screenshots to be looked at. Fifty runs leave the
// process's system objects, handles and memory where they were.
#include "RealWindowTest.h"
#include "styles/gallery/GalleryLooks.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/files/NSystemPath.h"
#include "data/module/NModule.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/dialogs/NDialogServices.h"
#include "gui/files/NFileDialog.h"
#include "gui/help/NDocumentation.h"
#include "gui/help/NDocumentationGenerator.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/win32/NWindowSystemMSWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NStatic.h"
#include "support/NTestText.h"
#include "support/win32/NProcessResources.h"
#include "support/win32/NWin32TestInput.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using NIntValue = NValueNumber<int>;

// Binary mode keeps the bytes as they were written. A file that can't be opened gives an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The window of a small effect: a section with a knob, a button and a text, a caption with Help and a
/// caption button of its own.
void BuildEffect(NWindow& window, NIntValue& gain, NIntValue& pan) {
    window.SetCaption(u"Documented effect", NCaptionType::Normal);
    // kCaptionHelp puts the Help button into the caption; the first test searches for it and
    // clicks it.
    window.SetCaptionFlags(kCaptionClose | kCaptionHelp);
    window.SetHelpText(u"<name>Effect</name> shapes the <reference>sound</reference>.");
    // The picture stands inside the name on purpose: the title in the written page must then show
    // a picture file, which the first test traces back from the heading.
    auto random = std::make_unique<NCaptionButton>("Random", NMakeStdIconContent(NStdIcon::Process), false);
    random->SetText(u"<name><img icon=process> button</name> mixes a random preset.");
    window.AddCaptionButton(std::move(random));
    auto& column = window.MakeLayout<NLayoutTop>();
    auto& title = window.AddChild<NStatic>("title", NString(u"Gain and pan"));
    title.SetHelpText(u"<name>Title</name> names the effect.");
    column.AddControl(title);
    // The ID comes back in the name of the control's picture: "gain" is expected as
    // realwindow_gain.png.
    auto& gainKnob = window.AddChild<NKnob>("gain", &gain);
    gainKnob.SetHelpText(u"<name>Gain</name> sets the level.<p><range>Range: 0 to 100</range>");
    column.AddControl(gainKnob);
    auto& panKnob = window.AddChild<NKnob>("pan", &pan);
    panKnob.SetHelpText(u"<name>Pan</name> moves the sound between the speakers.");
    column.AddControl(panKnob);
    auto& reset = window.AddChild<NButton>("reset", NMakeTextContent(u"Reset"));
    reset.SetHelpText(u"<name>Reset</name> brings every setting back.");
    column.AddControl(reset);
}

// Runs its tests once per gallery look, with a real window manager, the window of BuildEffect and
// a folder of its own below the temporary folder.
class DocumentationWin32 : public RealWindowTest, public testing::WithParamInterface<GalleryLook> {
protected:
    // This hides the base class's function of the same name, so that one has to be called here for
    // its own preparation to happen.
    static void SetUpTestSuite() {
        RealWindowTest::SetUpTestSuite();
        module_.SetName("NTessella");
    }

    void SetUp() override {
        manager_ = NCreateWindowManager(&module_, MakeGalleryStyle(GetParam()),
                                        std::make_unique<NWindowSystemMSWindows>());
        ASSERT_NE(manager_, nullptr);
        // Both installers take the manager, so they come after the null check, and before the
        // window whose Help button leads to them.
        NInstallDialogServices(*manager_);
        NInstallDocumentationGenerator(*manager_);
        ShowWindowWith([this](NWindow& window) { BuildEffect(window, gain_, pan_); });
        // The look's name is part of the folder's name, so the looks don't write over each other's
        // files.
        folder_ = fs::path(NToSystemPath(NGetSystemPath(NSystemFolder::Temporary))) /
                  (std::string("ntdocs-") + NameOf(GetParam()));
        // Files of an earlier run must go first, or the checks for existing files would pass
        // without anything being written. The error of the removal is ignored, while
        // create_directories throws if the folder can't be made.
        std::error_code error;
        fs::remove_all(folder_, error);
        fs::create_directories(folder_);
    }

    // Gives the folder with forward slashes, the form in which the dialog's path is compared with
    // it.
    NString Folder() const {
        NString folder = NFromSystemPath(folder_.u16string());
        folder.ReplaceCharacter(u'\\', "/");
        return folder;
    }

    // Searches anew at each call and returns null while no visible top-level window has the type
    // W. The script uses both answers: found means the dialog is up, null means it has closed.
    template <class W> W* FindShown() const {
        for (NControl* window : manager_->GetTopLevelControls())
            if (auto* found = dynamic_cast<W*>(window); found != nullptr && found->IsWindowVisible())
                return found;
        return nullptr;
    }

    // Static, so the module outlives the window manager of a single test, which holds on to its
    // address.
    static inline NModule module_;
    NIntValue gain_{NValueRef<int>(), 0, 100};
    NIntValue pan_{NValueRef<int>(), 0, 100};
    fs::path folder_;
};

// The script is filled and started before the click, because its steps have to run while the file
// dialog is open. After that the written page is read back and checked.
TEST_P(DocumentationWin32, TheHelpButtonWithCtrlAltShiftWritesTheDocumentationWhereChosen) {
    NButton* help = nullptr;
    // The Help button is not a direct child of the window. It sits in the child marked as caption
    // panel, so the search goes two levels deep and then by ID.
    for (NControl* child : window_->GetChildren())
        if (child->GetState().captionPanel)
            for (NControl* button : child->GetChildren())
                if (button->GetID() == NString("Help"))
                    help = dynamic_cast<NButton*>(button);
    ASSERT_NE(help, nullptr);

    // The pointer rests on the button before the hand presses it.
    PointAt(*help, {help->GetWidth() / 2, help->GetHeight() / 2});
    Settle(200);
    ModalScript script;
    script.WaitFor("the file dialog shows", [&] { return FindShown<NFileDialog>() != nullptr; });
    script.Do("choose the folder and the name", [&] {
        NFileDialog& dialog = *FindShown<NFileDialog>();
        EXPECT_EQ(Utf8(dialog.GetID()), "generatedocumentation");
        dialog.SetPath(Folder(), true);
        // The click puts the focus into the name field and Ctrl+A selects what stands there, so
        // the typed name replaces it instead of being added to it.
        Click(*dialog.GetFileNameField(), {10, dialog.GetFileNameField()->GetHeight() / 2});
        // The virtual-key codes of A to Z equal the upper-case ASCII codes, so the letters of
        // "MANUAL" can be sent as keys directly. No extension is typed; the file is expected as
        // manual.htm.
        Key('A', {VK_CONTROL});
        for (char letter : std::string("MANUAL"))
            Key(static_cast<WORD>(letter));
        Key(VK_RETURN);
        EXPECT_EQ(Utf8(dialog.GetPath()), Utf8(Folder()));
    });
    script.WaitFor("the dialog closes", [&] { return FindShown<NFileDialog>() == nullptr; });
    script.Start();
    // The keys stay down until the click has been handled, as a hand holds them.
    NSendTestInput({NKeyInput(VK_CONTROL), NKeyInput(VK_MENU), NKeyInput(VK_SHIFT)});
    Settle();
    Click(*help, {help->GetWidth() / 2, help->GetHeight() / 2});
    // Released in the reverse order of pressing. Keys left down would change the meaning of the
    // input that follows, in this test and in later ones.
    NSendTestInput({NKeyInput(VK_SHIFT, KEYEVENTF_KEYUP), NKeyInput(VK_MENU, KEYEVENTF_KEYUP),
                    NKeyInput(VK_CONTROL, KEYEVENTF_KEYUP)});
    Settle(200);
    EXPECT_TRUE(script.IsFinished()) << script.GetFailure();

    const fs::path file = folder_ / "manual.htm";
    // Fatal, since the searches below mean nothing without the page.
    ASSERT_TRUE(fs::exists(file)) << "nothing written in " << folder_.string();
    const std::string html = ReadFile(file);
    EXPECT_NE(html.find("encoding=\"utf-8\""), std::string::npos);
    // The help tag `<name>` must arrive as a span, so this shows that the texts went through the
    // HTML conversion.
    EXPECT_NE(html.find("<span class=\"name\">Gain</span>"), std::string::npos);
    EXPECT_NE(html.find("<h1>Effect</h1>"), std::string::npos);
    EXPECT_NE(html.find("Control specification"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_ / "styles.css"));
    EXPECT_TRUE(fs::exists(folder_ / "images" / "realwindow.png"));
    EXPECT_TRUE(fs::exists(folder_ / "images" / "realwindow_gain.png"));
    // The caption button's picture is that of the button the caption shows for it, in its title.
    const std::string heading = "<h3><img src=\"images/";
    // Finds the end of the caption button's title first, then goes back to the nearest heading
    // start. What lies between is the picture's file name: `<h3><img src="images/x.png" />
    // button</h3>` gives x.png.
    const size_t random = html.find("\" /> button</h3>\n\n<p>\n<span class=\"name\">the button</span> mixes");
    ASSERT_NE(random, std::string::npos);
    const size_t start = html.rfind(heading, random);
    ASSERT_NE(start, std::string::npos);
    const std::string picture = html.substr(start + heading.size(), random - start - heading.size());
    EXPECT_TRUE(fs::exists(folder_ / "images" / picture)) << picture;

    // The pictures, kept to be looked at.
    const fs::path shots = fs::path(NT_SCREENSHOT_FOLDER) / NameOf(GetParam());
    // The old copy is removed so that pictures no longer written don't stay among the new ones.
    std::error_code error;
    fs::remove_all(shots, error);
    // The recursive copy creates the target folder but not the folders above it.
    fs::create_directories(shots.parent_path());
    fs::copy(folder_, shots, fs::copy_options::recursive, error);
    EXPECT_FALSE(error) << error.message();
}

// Calls the generator directly, without button or dialog, and writes the same file again in each
// round.
TEST_P(DocumentationWin32, FiftyRunsLeaveNothingBehind) {
    // Comparing with a std::string compares the text, not the address of a literal. Looks with
    // another factor are skipped.
    if (GetParam().factor != std::string("1"))
        GTEST_SKIP() << "one look is enough for the counts";
    const NString file = NJoinPath(Folder(), "leak.htm");
    // The helper passes the number of rounds, so the body has to loop over `count` and must not
    // assume 50.
    NExpectNoLeaks("documentation runs", 50, 4 * 1024 * 1024, [&](int32_t count) {
        for (int32_t round = 0; round < count; ++round)
            NGenerateDocumentation(*window_, file);
    });
}

INSTANTIATE_TEST_SUITE_P(Looks, DocumentationWin32, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
