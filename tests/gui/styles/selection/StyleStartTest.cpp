// The editor's start with the style the user chose ("Style.cfg", else the default configuration), its
// warning when no style can be read, the default style of window managers made without one, and the style
// command that writes "Style.cfg" and asks the host for the editor's size.
#include "StylePacks.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NPathText.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlChildLoader.h"
#include "gui/styles/NBaseStyleConfiguration.h"
#include "gui/styles/NStyleCommand.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/system/NToolkitEditorLink.h"
#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"
#include "plugin/audio/NAudioPlugin.h"
#include "support/NSizeRecordingAdapter.h"
#include "support/NTestStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace stylepacks;

namespace {

// Runs the editor's start and the style command against style packs on disk and built-in ones,
// then checks the resulting default style, the recorded texts and the configuration file. The
// warning and report hooks are plain functions, so what they hear lands in two global vectors that
// the main fixture empties before each of its tests. A test prepares packs and configuration first
// and starts the window system afterwards. A start that finds a window manager keeps it, so one
// has to be destroyed before the next start can choose a style again. Small helper classes play
// the user or a style's configuration window, which lets the modal command run unattended.
std::vector<std::string> gWarnings;
std::vector<std::string> gReports;

void RecordWarning(const NString& text) {
    gWarnings.push_back(Utf8(text));
}

void RecordReport(const NString& text) {
    gReports.push_back(Utf8(text));
}

std::unique_ptr<NModule> MakeModule() {
    auto module = std::make_unique<NModule>();
    module->SetName("style start");
    return module;
}

// Compared as a whole with the recorded warning, so it has to match the start's text character for
// character.
const char kStartFailure[] =
    "Could not load required resources. The software hasn't been installed correctly. "
    "Please reinstall the software and contact our support if it won't help.";

/// The library's module and its two built-in styles, a private style folder and no "Style.cfg"; the start
/// warning and error reports recorded.
class StyleStart : public ::testing::Test {
protected:
    // The light pack is registered as "nstyle" and the dark one as "nstyledark"; the markers
    // "light" and "dark" later tell which of them was loaded.
    StyleStart() : builtIns_({{"nstyle", PackBytes("light")}, {"nstyledark", PackBytes("dark")}}) {
        RemoveStyleFolders();
        gWarnings.clear();
        gReports.clear();
        NSetErrorReportHook(&RecordReport);
        NGetToolkitEditorLink().SetStartWarning(&RecordWarning);
        // The factory has to be in place before the module is initialized, and the module has to
        // exist before `ConfigurationPath`, which dereferences it.
        NSetModuleFactory(&MakeModule);
        NEnsureModuleInitialized();
        // A file left behind by an earlier test would otherwise choose the style of this one.
        if (NPathExists(ConfigurationPath()))
            NDeleteFile(ConfigurationPath());
    }
    ~StyleStart() override {
        // The window manager is made over the module, so it goes before the module does. The hooks
        // and factories are process-wide and are reset so that none of them reaches the next test.
        NDestroyWindowManager();
        NDestroyModuleInstance();
        NSetModuleFactory(nullptr);
        NSetDefaultStyleFactory(nullptr);
        NGetToolkitEditorLink().SetStartWarning(nullptr);
        NSetErrorReportHook(nullptr);
        RemoveStyleFolders();
    }

    static NString ConfigurationPath() { return NGetStyleConfigurationPath(*NGetModule()); }
    static void WriteConfiguration(const std::string& text) { WriteFile(ConfigurationPath(), text); }
    static NXMLItem ReadConfiguration() {
        NXMLItem settings;
        settings.LoadFromFile(ConfigurationPath());
        return settings;
    }

    /// The window manager's default style, which the start made.
    static NTexturedStyle& StartedStyle() {
        auto* style = dynamic_cast<NTexturedStyle*>(NGetWindowManager()->GetDefaultStyle());
        EXPECT_NE(style, nullptr);
        return *style;
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the built-in packs are there for each start and outlast the window manager.
    BuiltInResources builtIns_;
};

TEST_F(StyleStart, WithoutAConfigurationTheLightDefaultOpensWithTheDefaultColours) {
    ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
    ASSERT_NE(NGetWindowManager(), nullptr);
    EXPECT_NE(NGetControlChildLoader(), nullptr) << "descriptions build their elements";
    NTexturedStyle& style = StartedStyle();
    EXPECT_EQ(Utf8(style.GetStyleName()), "Default (light)");
    EXPECT_EQ(MarkerOf(style), "light");
    const NXMLItem& root = style.GetResources().GetIndex();
    EXPECT_EQ(Utf8(root.GetAttributeOr(NString("maincolor0"), NString())), "F9A002B6");
    EXPECT_EQ(Utf8(root.GetAttributeOr(NString("maincolor3"), NString())), "2CE312FF");
    EXPECT_TRUE(gWarnings.empty());
    EXPECT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem()) << "a second call finds the manager";
}

// A file that cannot be parsed falls back to the light default, while one that parses but names no
// style gives "Default", the dark one. So the empty text ends at "light", but the `Other` element,
// which has no `Style` attribute, ends at "dark". Neither case warns.
TEST_F(StyleStart, TheConfigurationChoosesTheStyle) {
    struct Case {
        const char* what;
        std::string configuration;
        // Null when the row needs no pack in the user's folder.
        const char* userPack;
        const char* styleName;
        // Needed beside the name: the first and the last row both report "Default", and only
        // "dark" against "user" shows which pack was read.
        const char* marker;
    };
    const std::vector<Case> cases = {
        {"naming Default", R"(<StyleConfiguration Style="Default"/>)", nullptr, "Default", "dark"},
        {"damaged", "<StyleConfiguration Style=", nullptr, "Default (light)", "light"},
        {"empty", "", nullptr, "Default (light)", "light"},
        {"an element without a style, taken as read", "<Other maincolor0=\"01020304\"/>", nullptr, "Default",
         "dark"},
        {"a user's pack shadowing a default", R"(<StyleConfiguration Style="Default"/>)", "Default",
         "Default", "user"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Keeps a user's pack written for one row from shadowing the built-in style in another.
        RemoveStyleFolders();
        WriteConfiguration(row.configuration);
        if (row.userPack != nullptr)
            WriteFile(NJoinPath(UserStyleFolder(), NString::FromNarrow(row.userPack) + NString(".nrf")),
                      PackBytes("user"));
        ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
        EXPECT_EQ(Utf8(StartedStyle().GetStyleName()), row.styleName);
        EXPECT_EQ(MarkerOf(StartedStyle()), row.marker);
        // Without this the next row's start would find this manager and keep its style.
        NDestroyWindowManager();
    }
    EXPECT_TRUE(gWarnings.empty());
}

// One pack is damaged as a whole, the other has a definition that fails; both have to end the same
// way. A failed start leaves no manager, so the second pass starts afresh without any teardown in
// the loop.
TEST_F(StyleStart, AStyleThatCannotBeReadWarnsAndLeavesNoWindowManager) {
    WriteFile(NJoinPath(CommonStyleFolder(), NString("Damaged.nrf")), DamagedPackBytes());
    WriteFile(NJoinPath(CommonStyleFolder(), NString("Half.nrf")), PackBytes("half", Definition::Fails));
    for (const char* name : {"Damaged", "Half"}) {
        SCOPED_TRACE(name);
        gWarnings.clear();
        WriteConfiguration(std::string("<StyleConfiguration Style=\"") + name + "\"/>");
        EXPECT_FALSE(NGetToolkitEditorLink().InitializeWindowSystem());
        EXPECT_EQ(NGetWindowManager(), nullptr);
        // Comparing the whole list also proves that the warning came exactly once.
        EXPECT_EQ(gWarnings, std::vector<std::string>{kStartFailure});
    }
    EXPECT_TRUE(gReports.empty());
}

// Does not use the fixture, because that one supplies built-in packs; the warning hook and the
// default style factory are therefore reset by hand at the end.
TEST(StyleStartWithoutStyles, WarnsAndLeavesNoWindowManager) {
    RemoveStyleFolders();
    const BuiltInResources none;
    gWarnings.clear();
    NGetToolkitEditorLink().SetStartWarning(&RecordWarning);
    EXPECT_FALSE(NGetToolkitEditorLink().InitializeWindowSystem());
    EXPECT_EQ(NGetWindowManager(), nullptr);
    EXPECT_EQ(gWarnings, std::vector<std::string>{kStartFailure});
    NGetToolkitEditorLink().SetStartWarning(nullptr);
    NSetDefaultStyleFactory(nullptr);
}

// The first manager is thrown away and the second is made with no style argument, yet it must
// still end up with the light pack.
TEST_F(StyleStart, AWindowManagerMadeWithoutAStyleGetsTheLightDefault) {
    ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
    NDestroyWindowManager();
    ASSERT_NE(NCreateWindowManager(NGetModule()), nullptr);
    auto* style = dynamic_cast<NTexturedStyle*>(NGetWindowManager()->GetDefaultStyle());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(MarkerOf(*style), "light");
}

/// The editor's start as the product makes it, with the library's own two styles.
class StyleStartWithTheLibrarysStyles : public ::testing::Test {
protected:
    // Registers no built-in packs of its own, unlike `StyleStart`, so the styles come from the
    // library itself. Emptying the style folders keeps packs written by other tests out of the
    // choice.
    StyleStartWithTheLibrarysStyles() {
        RemoveStyleFolders();
        NSetModuleFactory(&MakeModule);
        NEnsureModuleInitialized();
    }
    ~StyleStartWithTheLibrarysStyles() override {
        NDestroyWindowManager();
        // The path is derived from the module, so the file has to be deleted before the module is
        // destroyed.
        if (NPathExists(NGetStyleConfigurationPath(*NGetModule())))
            NDeleteFile(NGetStyleConfigurationPath(*NGetModule()));
        NDestroyModuleInstance();
        NSetModuleFactory(nullptr);
        NSetDefaultStyleFactory(nullptr);
    }
};

TEST_F(StyleStartWithTheLibrarysStyles, OpensTheLightStyleFirstAndTheDarkOneWhenNamed) {
    // Takes the strongest channel as the brightness: a text colour of 0x10, 0x20, 0x30 counts as
    // 0x30, which is dark. It asks for the window manager on each call, so the same lambda serves
    // both starts.
    const auto textBrightness = [] {
        const NColor text = NGetWindowManager()->GetDefaultStyle()->GetColor(NStdColor::Text, nullptr, 0);
        return std::max({text.red, text.green, text.blue});
    };
    ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
    auto* style = dynamic_cast<NTexturedStyle*>(NGetWindowManager()->GetDefaultStyle());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Utf8(style->GetStyleName()), "Default (light)");
    EXPECT_LT(textBrightness(), 0x80) << "dark text on light surfaces";
    // `style` belongs to the old manager and is not used again until it is assigned from the new
    // one.
    NDestroyWindowManager();

    WriteFile(NGetStyleConfigurationPath(*NGetModule()), R"(<StyleConfiguration Style="Default"/>)");
    ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
    style = dynamic_cast<NTexturedStyle*>(NGetWindowManager()->GetDefaultStyle());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Utf8(style->GetStyleName()), "Default");
    EXPECT_GT(textBrightness(), 0x80) << "light text on dark surfaces";
}

/// Cancels the style configuration window from inside its modal loop, as a user would, through events
/// posted to the event processor, which every modal loop works off.
class ConfigurationCanceller : public NEventTarget {
public:
    ConfigurationCanceller() { step_.AddHandler(this, &ConfigurationCanceller::OnStep); }
    // To be called before the style command, which does not return until its window has ended; the
    // posted step waits in the queue until the modal loop delivers it.
    void Arm() {
        tries_ = 0;
        step_.Post(&gEventProcessor, NOnNotifyParams{nullptr, nullptr});
    }
    // Adds up over all armings; `Arm` resets only the tries.
    int32_t cancelled = 0;

private:
    void OnStep(NOnNotifyParams&) {
        for (NControl* window : NGetWindowManager()->GetTopLevelControls())
            if (auto* configuration = dynamic_cast<NBaseStyleConfiguration*>(window))
                if (configuration->IsWindowVisible()) {
                    configuration->Cancel();
                    ++cancelled;
                    // Returning without another post ends the chain, so each arming cancels at
                    // most one window.
                    return;
                }
        // Not shown yet: again at the next round of events.
        if (++tries_ < 1000)
            step_.Post(&gEventProcessor, NOnNotifyParams{nullptr, nullptr});
    }

    NNotifyEvent step_;
    // Bounds the reposting: if no window ever shows, the 1000th step posts nothing more and the
    // chain stops.
    int32_t tries_ = 0;
};

/// A plain editor window of 300 x 200 pixels.
std::unique_ptr<NWindow> MakeEditor() {
    auto editor = std::make_unique<NWindow>(nullptr, "editor", "editor", true);
    // Keeps the window from reading or writing a state file, which could change the size the tests
    // expect.
    editor->EditState().autoSaveState = false;
    editor->StoreSize(300, 200);
    return editor;
}

TEST_F(StyleStart, TheStyleCommandWritesTheConfigurationAndAsksForTheEditorsSize) {
    WriteConfiguration(R"(<StyleConfiguration Style="Default" maincolor1="10203040"/>)");
    ASSERT_TRUE(NGetToolkitEditorLink().InitializeWindowSystem());
    // With the file gone, the style name and the colour read back below can only have been written
    // by the command, from the running style.
    NDeleteFile(ConfigurationPath());
    NAudioPlugin plugin;
    NSizeRecordingAdapter adapter;
    plugin.SetHostAdapter(&adapter);
    std::unique_ptr<NWindow> editor = MakeEditor();
    ConfigurationCanceller canceller;

    canceller.Arm();
    NRunStyleCommand(plugin, *editor);
    EXPECT_EQ(canceller.cancelled, 1) << "a cancelled configuration is written as it stands";
    const NXMLItem written = ReadConfiguration();
    EXPECT_EQ(Utf8(written.GetName()), "StyleConfiguration");
    EXPECT_EQ(Utf8(written.GetAttributeOr(NString("Style"), NString())), "Default");
    EXPECT_EQ(Utf8(written.GetAttributeOr(NString("maincolor1"), NString())), "10203040");
    EXPECT_EQ(adapter.sizes, (std::vector<NEditorSize>{{300, 200}}));

    // Collapsed, the editor asks for the height of its caption band.
    editor->EditState().collapsed = true;
    // The stored collapsed width is 0, yet the size asked for is 300 x 24: the width still comes
    // from the normal size, and only the height from the collapsed one.
    editor->StoreCollapsedSize(0, 24);
    canceller.Arm();
    NRunStyleCommand(plugin, *editor);
    ASSERT_EQ(adapter.sizes.size(), 2U);
    EXPECT_EQ(adapter.sizes.back(), (NEditorSize{300, 24}));
    EXPECT_TRUE(gReports.empty());
    editor.reset();
}

/// A default style whose configuration window ends because the host deleted the editor meanwhile.
class EditorDeletingStyle : public NTestStyle {
public:
    // Refers to the test's own pointer instead of taking the window over, so the test can see that
    // it became null.
    explicit EditorDeletingStyle(std::unique_ptr<NWindow>& editor) : editor_(editor) {}
    bool Configure(NControl*) override {
        // Runs while the style command is still on the stack with a reference to this window, so
        // the command must not touch the editor after `Configure` returns.
        editor_.reset();
        return false;
    }

private:
    std::unique_ptr<NWindow>& editor_;
};

// No start runs here, so the configuration file exists only if the command writes it. No size is
// asked for, since no editor is left to take it from.
TEST_F(StyleStart, TheStyleCommandLeavesAnEditorDeletedDuringItsWindowAlone) {
    std::unique_ptr<NWindow> editor = MakeEditor();
    ASSERT_NE(NCreateWindowManager(NGetModule(), std::make_unique<EditorDeletingStyle>(editor)), nullptr);
    NAudioPlugin plugin;
    NSizeRecordingAdapter adapter;
    plugin.SetHostAdapter(&adapter);
    // Bound before the call because `editor` is emptied during it; the reference dangles
    // afterwards and is not used again.
    NControl& shown = *editor;
    NRunStyleCommand(plugin, shown);
    EXPECT_EQ(editor, nullptr);
    EXPECT_TRUE(NPathExists(ConfigurationPath())) << "the configuration is written as it stands";
    EXPECT_TRUE(adapter.sizes.empty());
    EXPECT_TRUE(gReports.empty());
    // The style holds a reference to the local `editor`, so the manager that owns the style is
    // destroyed while that local still exists.
    NDestroyWindowManager();
}

/// A default style whose configuration window fails.
class FailingStyle : public NTestStyle {
public:
    // Chooses what `Configure` throws: a standard exception when true, the library's own
    // `NException` when false.
    explicit FailingStyle(bool foreign) : foreign_(foreign) {}
    bool Configure(NControl*) override {
        if (foreign_)
            throw std::runtime_error("broken");
        throw NException(NString("cancelled"));
    }

private:
    bool foreign_;
};

// An exception leaves the command before anything is written or asked for, unlike a `Configure`
// that returns false, after which the file is still written. The `NException` vanishes without a
// report, while the `std::runtime_error` gives exactly one, naming the handler.
TEST_F(StyleStart, TheStyleCommandDropsItsOwnFailuresAndReportsForeignOnes) {
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign);
        gReports.clear();
        ASSERT_NE(NCreateWindowManager(NGetModule(), std::make_unique<FailingStyle>(foreign)), nullptr);
        NAudioPlugin plugin;
        NSizeRecordingAdapter adapter;
        plugin.SetHostAdapter(&adapter);
        std::unique_ptr<NWindow> editor = MakeEditor();
        NRunStyleCommand(plugin, *editor);
        EXPECT_FALSE(NPathExists(ConfigurationPath()));
        EXPECT_TRUE(adapter.sizes.empty());
        EXPECT_EQ(gReports,
                  foreign ? std::vector<std::string>{"SYSTEM EXCEPTION! NSpecialEventTarget::OnEditStyle"}
                          : std::vector<std::string>{});
        // The window has to go before its window manager, which is destroyed next so that the
        // following pass can make one with a new style.
        editor.reset();
        NDestroyWindowManager();
    }
}

} // namespace
