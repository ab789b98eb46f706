/*
 * Checks the documentation texts embedded in the library, first as text and then on the help page.
 * The first test loads the text of each listed key and checks its start, its markup, its length
 * and that it has no line feeds. The second opens one of them in the viewer on a windowless
 * desktop, in two styles at two sizes, and saves a picture. Both take their texts from an
 * EmbeddedModule, whose resources have to be loaded before a text is asked for.
 */
#include "support/NTestText.h"

#include "data/module/NGlobalResources.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "graphics/NPNGFile.h"
#include "gui/dialogs/NViewerWindow.h"
#include "gui/help/NHelpViewer.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NScroller.h"
#include "gui/widgets/NStatic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

namespace {

// A key added here needs an embedded text that meets the rules of the first test.
constexpr const char* kDocumentationKeys[] = {"NTessella",  "FChannelMode", "FPluginSettings", "FAGC",
                                              "FAHPresets", "FAHMorphing",  "FPresets"};

/// The number of words of a help text with its markup taken out.
int WordCount(const std::string& markup) {
    std::string plain;
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<' || c == '>')
            plain += ' ';
        // A `>` ends the tag at once, so `inTag` is already false for the bracket itself; the test
        // below has to leave it out separately.
        inTag = c == '<' || (inTag && c != '>');
        if (!inTag && c != '>')
            plain += c;
    }
    std::istringstream words(plain);
    int count = 0;
    for (std::string word; words >> word;)
        ++count;
    return count;
}

/// A module that carries the library's own resources, as the plug-in's does once it has initialised.
class EmbeddedModule {
public:
    // The global resources are shared by the whole process, so they are reset before loading, and
    // the load doesn't build on what an earlier test left.
    EmbeddedModule() {
        NResetGlobalResources();
        NLoadGlobalResources(module_);
        // A folder without files: every text comes from the library.
        module_.SetDocumentationFolder("NoSuchDocumentation");
    }
    // The reference is good for as long as this object lives.
    NModule& Get() noexcept { return module_; }

private:
    NModule module_;
};

TEST(DocumentationTexts, EveryKeyHasAnEmbeddedTextThatTheHelpPageReadsWhole) {
    EmbeddedModule module;
    for (const char* key : kDocumentationKeys) {
        const NString text = module.Get().LoadDocumentation(NString(key));
        const std::string utf8 = Utf8(text);
        // With a start position of 0, rfind can match at the beginning only, so this tests a
        // prefix without searching the whole text.
        EXPECT_EQ(utf8.rfind("<name>", 0), 0U) << key << " starts with its subject";
        // NReadableHelpText escapes what can't be parsed, so a text that comes back unchanged
        // reads to its end.
        EXPECT_EQ(Utf8(NReadableHelpText(text)), utf8) << key;
        const int words = WordCount(utf8);
        EXPECT_GE(words, 80) << key;
        EXPECT_LE(words, 250) << key;
        EXPECT_EQ(utf8.find('\n'), std::string::npos) << key << ": a line feed breaks the line on the page";
    }
}

// `name` goes into the test's name and the picture's file name. Test names allow letters, digits
// and underscores, so 1.5 is written "1_5". `factor` is text because it becomes an attribute of
// the style's settings.
struct Look {
    const char16_t* styleName;
    const char* name;
    const char* factor;
};

constexpr Look kLooks[] = {
    {u"Default (light)", "light_1", "1"},
    {u"Default (light)", "light_1_5", "1.5"},
    {u"Default", "dark_1", "1"},
    {u"Default", "dark_1_5", "1.5"},
};

/// The editor's help page as F1 opens it, on the windowless desktop in one of the built-in styles.
class EditorHelpPage : public testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        auto style = std::make_unique<NTexturedStyle>();
        NXMLItem settings("StyleConfiguration");
        settings.SetAttribute("Style", NString(GetParam().styleName));
        settings.SetAttribute("ResizeX", GetParam().factor);
        settings.SetAttribute("ResizeY", GetParam().factor);
        // The settings are loaded while the style still belongs to this function; below it is
        // moved into the manager.
        style->LoadSettings(settings);
        auto desktop = std::make_unique<NWindowSystemWindowless>();
        // The manager takes over the desktop, so a plain pointer is kept for painting and posting.
        // It must not be used after the manager is destroyed.
        desktop_ = desktop.get();
        manager_ = NCreateWindowManager(&module_.Get(), std::move(style), std::move(desktop));
        ASSERT_NE(manager_, nullptr);
        NInstallHelpViewer(*manager_);
    }

    // The window goes first, then the events still pending, and the manager last, since the first
    // two may need it. The null check covers a SetUp that stopped early.
    void TearDown() override {
        window_.reset();
        gEventProcessor.ProcessEvents();
        if (manager_ != nullptr)
            NDestroyWindowManager();
    }

    NViewerWindow* OpenViewer() const {
        for (NControl* control : manager_->GetTopLevelControls())
            if (auto* viewer = dynamic_cast<NViewerWindow*>(control);
                viewer != nullptr && viewer->IsWindowVisible())
                return viewer;
        return nullptr;
    }

    EmbeddedModule module_;
    NWindowSystemWindowless* desktop_ = nullptr;
    NWindows* manager_ = nullptr;
    std::unique_ptr<NWindow> window_;
};

TEST_P(EditorHelpPage, F1OpensTheWholeTextInTheViewer) {
    window_ = std::make_unique<NWindow>(nullptr, "editor", "NTessella", true);
    NControlState& state = window_->EditState();
    // These automatisms are off so that the rectangle set below stays as given and the pictures
    // are comparable between runs.
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    window_->StoreMinimalSize(1, 1);
    window_->SetWindowRectangle({0, 0, 599, 399});
    const NString text = module_.Get().LoadDocumentation("NTessella");
    window_->SetHelpText(text);
    window_->ShowWindow();
    desktop_->PaintPending();

    bool shown = false;
    // Posted before the help is opened, so that it runs inside NShowControlHelp while the viewer
    // is up. The lambda uses locals by reference, which still exist then.
    desktop_->Post([&] {
        NViewerWindow* viewer = OpenViewer();
        // Fatal for the lambda only; `shown` then stays false and the check after the call fails
        // too.
        ASSERT_NE(viewer, nullptr);
        // Paints what is pending, or the saved image could lack the page's content.
        desktop_->PaintPending();
        shown = static_cast<bool>(viewer->GetViewer().GetText().GetContent());
        const std::filesystem::path folder(NT_SCREENSHOT_FOLDER);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        NSavePNGFile(
            desktop_->GetWindowImage(*viewer),
            NString::FromNarrow(
                (folder / (std::string("help-ntessella-") + GetParam().name + ".png")).string().c_str()));
        // Closing the viewer ends the page, so that NShowControlHelp comes back to the checks
        // below.
        viewer->CloseWindow(kModalAccepted);
    });
    NShowControlHelp(NHelpRequest::Key, *window_);
    EXPECT_TRUE(shown);
    // The page is built once more without a viewer, to look for the embedded text in it word for
    // word. A shortened or escaped text would not be found.
    NXMLItem item;
    NControl& owner = NCollectHelpItem(*window_, item);
    EXPECT_NE(Utf8(NBuildHelpPage(owner, item)).find(Utf8(text)), std::string::npos);
    EXPECT_EQ(OpenViewer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BuiltInStyles, EditorHelpPage, testing::ValuesIn(kLooks),
                         [](const testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
