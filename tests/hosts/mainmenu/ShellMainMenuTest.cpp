// The shell's main menu on the windowless desktop: its rows by the editor's resize flags and mode, what each
// command does and shows, what the user sees when the configuration cannot be written, and a host that
// closes the editor or deletes the plug-in while the menu is open.
#include "OnlineTestSupport.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "foundation/NException.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/richtext/NSTML.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/widgets/NStatic.h"
#include "hosts/shell/NShellEditorHeader.h"
#include "hosts/shell/NShellMainMenu.h"
#include "hosts/shell/NShellSettingsWindow.h"
#include "plugin/NAudioPluginConfiguration.h"
#include "plugin/adapter/NAdapterEditorBuilder.h"
#include "support/NMarkedTranslations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace onlinetest;
using Command = NShellMenuCommand;

/// A separator among the ids of rows.
constexpr int32_t kRule = -1;

// Turns the rows into one flat list, so that a single comparison checks the commands, their order
// and the places of the separators. `kRule` cannot be mistaken for a command, whose ids start at
// 0.
std::vector<int32_t> IdsOf(const std::vector<NShellMainMenuEntry>& rows) {
    std::vector<int32_t> ids;
    for (const NShellMainMenuEntry& row : rows)
        ids.push_back(row.separator ? kRule : static_cast<int32_t>(row.command));
    return ids;
}

// These texts are compared letter by letter with what the boxes show, spelling included, so they
// can change only together with the shell's own texts.
constexpr const char* kResetQuestion = "Are you sure you want to reset the default editor size and style?";
constexpr const char* kResetDone = "Default editor size and style has successfuly been reverted to original "
                                   "settings. Please restart your host for the changes to take effect.";

// Shared by the rows of all three modes.
constexpr const char* kModeHelp =
    "Changes the editor mode for all instances of the plugin, the change may need restart of your host.";

/// One row as the menu should show it, before translation; the help texts of "Home" and "Mail support" are
/// built around the server and the address.
struct ExpectedRow {
    Command command;
    const char* caption;
    // Null where the help text is put together from parts at run time.
    const char* help;
    NStdIcon icon;
};

// Looked up by command, so the order here does not matter; the order of the menu is checked by the
// ids instead.
const ExpectedRow kFixedRows[] = {
    {Command::Settings, "Settings",
     "Displays plugin processing settings defining mostly audio quality and performance.", NStdIcon::Process},
    {Command::MIDISettings, "MIDI settings", "Displays a setup for external MIDI controllers.",
     NStdIcon::Process},
    {Command::Style, "Style", "Shows a style configuration, which defines appearance and size of the plugin.",
     NStdIcon::Eye},
    {Command::SetDefaultEditorSize, "Set default editor size",
     "Sets current size of the GUI as default for all new instances of this plugin.", NStdIcon::Process},
    {Command::ResetDefaultEditorSize, "Reset default editor size and style",
     "Reverts to original style and default size of the GUI.", NStdIcon::Process},
    {Command::SetDefaultSettings, "Set default settings",
     "Sets current settings as defaults which will be used everytime the plugin is open.", NStdIcon::Process},
    {Command::CheckForUpdates, "Check for updates", "Checks Nimbrel server for potential updates.",
     NStdIcon::Process},
    {Command::Home, "Home", nullptr, NStdIcon::Www},
    {Command::AudioTutorials, "Audio tutorials", "Opens Nimbrel audio processing tutorials page.",
     NStdIcon::Www},
    {Command::ContactSupport, "Contact support", "Lets you write a message to Nimbrel.", NStdIcon::Pencil},
    {Command::MailSupport, "Mail support", nullptr, NStdIcon::Mail},
};

TEST(MainMenuRows, FollowTheResizeFlagAndTheEditorModeWithTheirTextsTranslatedAsWritten) {
    // The texts the marked translations cover. "Opens " and " in your mail client." are separate
    // keys because the server or address stands between or after them untranslated. The mode names
    // are included on purpose: a menu that translated them would show the marked form and fail the
    // comparison with the plain names.
    std::vector<const char*> keys = {kModeHelp, "Opens ", " in your mail client.",
                                     "Sliders", "Knobs",  "Buttons"};
    for (const ExpectedRow& row : kFixedRows) {
        keys.push_back(row.caption);
        if (row.help != nullptr)
            keys.push_back(row.help);
    }
    const NMarkedTranslations translations(keys);
    const auto marked = [](const std::string& text) { return NMarkedTranslations::Marked(text); };

    // The ids in menu order: 0 to 23 are commands and 30 to 32 the three editor modes. With
    // separators these are 17 rows.
    const std::vector<int32_t> resizable = {20, 0,  1,     kRule, 21, 23, 22, kRule, 30,
                                            31, 32, kRule, 15,    10, 13, 11, 12};
    std::vector<int32_t> fixed = resizable;
    // An editor that cannot be resized lacks this one row and keeps the other 16 in the same
    // order.
    std::erase(fixed, 21);
    const char* const modeNames[] = {"Sliders", "Knobs", "Buttons"};
    for (const bool canResize : {true, false}) {
        for (const NEditorMode mode : {NEditorMode::Sliders, NEditorMode::Knobs, NEditorMode::Buttons}) {
            const auto rows = NShellMainMenuEntries(canResize, mode);
            const std::string name = std::string(canResize ? "resizable, mode " : "fixed, mode ") +
                                     std::to_string(static_cast<int>(mode));
            EXPECT_EQ(IdsOf(rows), canResize ? resizable : fixed) << name;
            for (const NShellMainMenuEntry& row : rows) {
                if (row.separator)
                    continue;
                const auto id = static_cast<int32_t>(row.command);
                // Id minus 30 is both the index into `modeNames` and the value of the mode. Row 31
                // is therefore "Knobs", and it is ticked only when the current mode is
                // `NEditorMode::Knobs`. Reordering the modes or their commands breaks this.
                if (id >= 30) {
                    // The mode names stand as they are; the current mode is ticked.
                    EXPECT_EQ(Utf8(row.caption), modeNames[id - 30]) << name;
                    EXPECT_EQ(Utf8(row.help), marked(kModeHelp)) << name;
                    EXPECT_EQ(row.icon, id - 30 == static_cast<int32_t>(mode) ? NStdIcon::CheckBoxOn
                                                                              : NStdIcon::CheckBoxOff)
                        << name << ", " << id;
                    continue;
                }
                // Stays null for a command missing from `kFixedRows`, so a row added to the menu
                // fails here until its texts are listed.
                const ExpectedRow* expected = nullptr;
                for (const ExpectedRow& candidate : kFixedRows)
                    if (candidate.command == row.command)
                        expected = &candidate;
                ASSERT_NE(expected, nullptr) << id;
                EXPECT_EQ(Utf8(row.caption), marked(expected->caption)) << id;
                EXPECT_EQ(row.icon, expected->icon) << id;
                if (expected->help != nullptr)
                    EXPECT_EQ(Utf8(row.help), marked(expected->help)) << id;
                else if (row.command == Command::Home)
                    EXPECT_EQ(Utf8(row.help), marked("Opens ") + Utf8(NGetWebServer()));
                else
                    EXPECT_EQ(Utf8(row.help), marked("Opens ") + Utf8(NGetSupportAddress()) +
                                                  marked(" in your mail client."));
            }
        }
    }
}

/// Records the MIDI settings windows asked for; shows none.
class RecordingBuilder : public NAdapterEditorBuilder {
public:
    // The arguments of one request. The editor is kept only to compare its address.
    struct Call {
        NObject* editor;
        int32_t controller;
        bool learn;
    };
    std::unique_ptr<NAdapterToolWindow> ShowControllerEditor(NAudioEffectPluginToAudioPluginAdapter&,
                                                             NObject* editorControl, int32_t controller,
                                                             bool learn) override {
        // Recorded before the failure is thrown, so a request that fails is counted too.
        calls.push_back({editorControl, controller, learn});
        if (!failure.empty())
            throw NException(NString::FromNarrow(failure.c_str()));
        // Null stands for "no window", and the menu command must cope with it.
        return nullptr;
    }
    std::vector<Call> calls;
    /// Non-empty: the window cannot be built, for this reason.
    std::string failure;
};

/// A plain file where the folder `path` was, so that nothing can be made inside it; the folder comes back,
/// empty, when it goes.
class UnwritableFolder {
public:
    // Deletes the folder with everything in it and puts a file under the same name. Creating a
    // file below that path then fails whatever rights the test runs with, which a write-protected
    // folder would not ensure. The old contents are not kept, so use it only on a folder the test
    // may empty.
    explicit UnwritableFolder(const NString& path) : path_(Utf8(path)) {
        std::filesystem::remove_all(path_);
        std::ofstream(path_) << "not a folder";
    }
    // The file has to go first, because a folder cannot be created under a name that a file still
    // holds.
    ~UnwritableFolder() {
        std::filesystem::remove(path_);
        std::filesystem::create_directories(path_);
    }
    // A copy would restore the same path a second time, deleting what had been put there since.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    std::filesystem::path path_;
};

/// The shell of "NTessella" with its editor open, the MIDI settings windows recorded, and the user played in
/// the menu and in the boxes and windows that follow.
class MainMenu : public OnlineFixture {
protected:
    // The builder in use is remembered before the recording one replaces it, because the setting
    // is global and must be put back for the tests that follow.
    MainMenu() : previousBuilder_(NGetAdapterEditorBuilder()) {
        NSetAdapterEditorBuilder(&builder);
        // As the host's open leaves it.
        plugin->SetEditorOpen(true);
        // A style file left by an earlier run would make the checks for its presence meaningless.
        std::filesystem::remove(Utf8(StylePath()));
    }
    // The shell is closed while the recording builder is still installed, and the global pointer
    // is put back before the member it points to is destroyed. `remove_all` is needed because one
    // test leaves a folder with contents at the style file's path.
    ~MainMenu() override {
        CloseShell();
        NSetAdapterEditorBuilder(previousBuilder_);
        std::filesystem::remove_all(Utf8(StylePath()));
    }

    /// Opens the main menu over the editor and plays `steps`, the first in the menu; what was met, one
    /// "kind" or "kind: text" a window.
    std::vector<std::string> Run(std::vector<Step> steps) {
        // The steps must be queued before the menu opens, because the call below returns only when
        // the menu and the windows that follow it are done.
        Answer(std::move(steps));
        NShowShellMainMenu(*plugin, *editor);
        Pump();
        // Fails when a step was left over, that is, when fewer windows came up than the test
        // expected.
        EXPECT_TRUE(Answered());
        std::vector<std::string> seen;
        for (const Met& m : met)
            seen.push_back(m.kind + (m.text.empty() ? "" : ": " + m.text));
        return seen;
    }
    /// The user points at the item of `command` and clicks.
    Step Choose(Command command) {
        // The step runs after `Choose` has returned, so it holds a copy of the command and not a
        // reference.
        return [this, command](NControl& window) {
            auto* menu = dynamic_cast<NShellMainMenu*>(&window);
            if (menu == nullptr) {
                ADD_FAILURE() << "no main menu in front but " << Utf8(window.GetID());
                // The unexpected window is closed all the same; left open, it would keep the call
                // in `Run` from returning.
                Desktop().CloseBySystem(window);
                return;
            }
            // Separators are disabled items and are passed over, so an id they carry cannot be
            // clicked by mistake.
            for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                if (menu->GetItem(i)->IsEnabled() && menu->GetItem(i)->id == static_cast<int32_t>(command)) {
                    const NRect row = menu->GetItemRectangle(i);
                    // The middle of the row, clear of its borders.
                    ClickAt(*menu, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
                    return;
                }
            ADD_FAILURE() << "no item " << static_cast<int32_t>(command);
            // With nothing to click, the menu is cancelled so that the test can end with the
            // failure above.
            Escape()(window);
        };
    }
    Step Escape() {
        return [this](NControl&) {
            Desktop().KeyDown(kKeyEscape);
            Desktop().KeyUp(kKeyEscape);
        };
    }
    Step Yes() {
        // In the question box, button 0 is Yes and button 1 is No.
        return [this](NControl& box) { Button(box, 0); };
    }
    Step No() {
        return [this](NControl& box) { Button(box, 1); };
    }
    /// `step`, in a window that the menu owns (the menu goes once the command is done).
    Step OverTheMenu(Step step) {
        return [this, step](NControl& window) {
            // The owner is checked before the step runs, since the step usually closes the window.
            EXPECT_NE(dynamic_cast<NShellMainMenu*>(Desktop().GetOwnerWindow(window)), nullptr)
                << Utf8(window.GetID()) << " does not stand over the menu";
            step(window);
        };
    }

    /// "Style.cfg" where the style command writes it.
    NString StylePath() const { return NGetStyleConfigurationPath(*Manager().GetModule()); }
    // Made anew on each call, so it shows what was really stored and not what the plug-in holds in
    // memory.
    NAudioPluginConfiguration Configuration() const {
        return NAudioPluginConfiguration(*NGetModule(), plugin->GetProductKey(), NEditorMode::Knobs);
    }
    // 0 x 0 when no default size has been stored.
    NEditorSize StoredSize() const { return Configuration().GetDefaultSize(std::nullopt); }

    /// The library's module, whose data folder holds the configuration.
    const NModuleUser module_;
    // Public to the tests, which read its calls and set its failure. It lives as long as the
    // fixture, as the global pointer to it requires.
    RecordingBuilder builder;

private:
    // Not owned, only put back by the destructor.
    NAdapterEditorBuilder* previousBuilder_;
};

TEST_F(MainMenu, TheMenuOverTheEditorShowsTheRowsForItsResizeFlagsAndMode) {
    struct Case {
        bool resizableX;
        bool resizableY;
        NEditorMode mode;
    };
    // The four combinations of the two flags: one resizable direction is enough for the row that
    // sets the default size, and only the last case goes without it.
    for (const Case c : {Case{true, true, NEditorMode::Knobs}, Case{false, true, NEditorMode::Sliders},
                         Case{true, false, NEditorMode::Buttons}, Case{false, false, NEditorMode::Knobs}}) {
        editor->EditState().resizableX = c.resizableX;
        editor->EditState().resizableY = c.resizableY;
        plugin->SetCurrentEditorMode(c.mode);
        std::vector<int32_t> ids;
        // Reads the rows off the open menu and then cancels it. Disabled items are noted as
        // `kRule`, which makes the list comparable with that of `IdsOf`.
        const Step read = [&](NControl& window) {
            auto* menu = dynamic_cast<NShellMainMenu*>(&window);
            ASSERT_NE(menu, nullptr);
            for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
                const NMenuItem& item = *menu->GetItem(i);
                EXPECT_TRUE(item.content->HasRichText()) << i;
                ids.push_back(item.IsEnabled() ? item.id : kRule);
            }
            Escape()(window);
        };
        // Closed without a choice: nothing follows, nothing is opened.
        EXPECT_EQ(Run({read}), std::vector<std::string>{"MixerModeMenu"});
        EXPECT_EQ(met[0].owner, editor);
        // The open menu must show exactly the rows that the entry function gives for the same
        // flags and mode, which the first test of this file checks in detail.
        EXPECT_EQ(ids, IdsOf(NShellMainMenuEntries(c.resizableX || c.resizableY, c.mode)));
        EXPECT_EQ(ids.size(), c.resizableX || c.resizableY ? 17U : 16U);
    }
    EXPECT_TRUE(Shell::opened.empty());
    EXPECT_EQ(plugin->GetSettingsWindow(), nullptr);
    EXPECT_TRUE(builder.calls.empty());
}

TEST_F(MainMenu, TheMenuStaysWithItsChoiceAfterItClosedUntilTheNextOpening) {
    EXPECT_EQ(plugin->GetMainMenu(), nullptr);
    Run({Escape()});
    const NShellMainMenu* first = plugin->GetMainMenu();
    ASSERT_NE(first, nullptr);
    // The next opening deletes this menu, so `first` must not be used after it; the watch can
    // still be asked whether the menu is alive.
    const NControlWatch firstWatch = first->Watch();
    EXPECT_FALSE(first->IsWindowVisible());
    // A negative id means that the menu was closed without a choice.
    EXPECT_LT(first->GetChosenId(), 0);

    Run({Choose(Command::Home)});
    EXPECT_FALSE(firstWatch.IsAlive()) << "the next opening deleted the first menu";
    ASSERT_NE(plugin->GetMainMenu(), nullptr);
    EXPECT_EQ(plugin->GetMainMenu()->GetChosenId(), static_cast<int32_t>(Command::Home));
    // Its choice is there for the shell to run again.
    Shell::opened.clear();
    // Runs the choice of the kept menu without showing the menu again.
    plugin->OnMainMenu(*editor);
    EXPECT_EQ(Shell::opened.size(), 1U);
}

TEST_F(MainMenu, TheHeadersSettingsButtonOpensTheMenuOverTheEditor) {
    NShellEditorHeader* header = plugin->GetEditorHeader();
    ASSERT_NE(header, nullptr);
    NCaptionButton* settings = header->GetSettingsButton();
    ASSERT_NE(settings, nullptr);
    // The caption panel's click on the button; the user meets the menu and closes it.
    Answer({Escape()});
    // The test calls the event itself, with the parameters a click would carry. The step has to be
    // queued before, as the handler opens the menu.
    NOnItemParams<NCaptionButton*> click{nullptr, editor, settings};
    settings->clickEvent.Call(click);
    Pump();
    EXPECT_TRUE(Answered());
    ASSERT_EQ(met.size(), 1U);
    EXPECT_EQ(met[0].kind, "MixerModeMenu");
    EXPECT_EQ(met[0].owner, editor);
}

TEST_F(MainMenu, WebPagesAndMailGoToTheBrowserAndTheMailProgram) {
    const std::string server = Utf8(NGetWebServer());
    EXPECT_EQ(Run({Choose(Command::Home)}), std::vector<std::string>{"MixerModeMenu"});
    EXPECT_EQ(Run({Choose(Command::AudioTutorials)}), std::vector<std::string>{"MixerModeMenu"});
    // The list keeps growing over both runs, so this checks the two addresses and their order at
    // once.
    EXPECT_EQ(Shell::opened,
              (std::vector<std::string>{"http://" + server + "/plugins/product.php?id=NTessella",
                                        "http://" + server + "/audiotutorials/"}));
    EXPECT_EQ(Run({Choose(Command::MailSupport)}), std::vector<std::string>{"MixerModeMenu"});
    // The support address and, as the subject, the product's name.
    EXPECT_EQ(Shell::mails,
              (std::vector<std::pair<std::string, std::string>>{{Utf8(NGetSupportAddress()), "NTessella"}}));

    // A browser that cannot be started says why over the editor; the mail command says so over the menu.
    Shell::refuse = true;
    // The second step answers the error box that follows the menu. The page command reports after
    // the menu has gone, so the box belongs to the editor.
    EXPECT_EQ(Run({Choose(Command::Home), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", "Error: Could not execute file \"x\"."}));
    EXPECT_EQ(met[1].owner, editor);
    const std::vector<std::string> mail = Run({Choose(Command::MailSupport), OverTheMenu(CloseBox())});
    // Asserted before the second entry is read, in case no box came up.
    ASSERT_EQ(mail.size(), 2U);
    EXPECT_EQ(mail[1], "Information: Could not open your mail client. There is probably none configured in "
                       "your system.");
}

TEST_F(MainMenu, WindowCommandsOpenTheirWindowsOverTheEditor) {
    EXPECT_EQ(Run({Choose(Command::MIDISettings)}), std::vector<std::string>{"MixerModeMenu"});
    ASSERT_EQ(builder.calls.size(), 1U);
    EXPECT_EQ(builder.calls[0].editor, editor);
    EXPECT_EQ(builder.calls[0].controller, -1);
    EXPECT_FALSE(builder.calls[0].learn);

    // A second opening of the settings window leaves one: the first goes when the second is made.
    Run({Choose(Command::Settings)});
    ASSERT_NE(plugin->GetSettingsWindow(), nullptr);
    // The watch outlives the window, and can tell after the second opening that the first window
    // was deleted and not merely hidden.
    const NControlWatch first = plugin->GetSettingsWindow()->Watch();
    Run({Choose(Command::Settings)});
    EXPECT_FALSE(first.IsAlive());
    ASSERT_NE(plugin->GetSettingsWindow(), nullptr);
    EXPECT_TRUE(plugin->GetSettingsWindow()->IsWindowVisible());
    EXPECT_EQ(Desktop().GetOwnerWindow(*plugin->GetSettingsWindow()), editor);
    plugin->GetSettingsWindow()->RequestClose();
    Pump();

    // The note form stands over the menu it came from.
    const std::vector<std::string> note =
        Run({Choose(Command::ContactSupport),
             OverTheMenu([this](NControl& form) { Desktop().CloseBySystem(form); })});
    EXPECT_EQ(note, (std::vector<std::string>{"MixerModeMenu", "note"}));

    // A server on this machine with one prepared reply, so the check needs no network. The version
    // in it is not newer than the plug-in's, which leads to the box saying that there are no
    // updates.
    LoopbackServer server({Reply::Ok("OK\n7.10\n")});
    Use(server);
    EXPECT_EQ(Run({Choose(Command::CheckForUpdates), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", "Information: No new updates have been found."}));
    EXPECT_EQ(met[1].owner, editor);
    // One request and no more: the server has only one reply to give.
    ASSERT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(server.Requests()[0].path, "/updatecheck.php");
}

TEST_F(MainMenu, WindowsThatCannotBeBuiltShowWhyAndKeepTheWindowBefore) {
    Run({Choose(Command::Settings)});
    ASSERT_NE(plugin->GetSettingsWindow(), nullptr);
    const NControlWatch first = plugin->GetSettingsWindow()->Watch();

    // A translation whose markup cannot be read keeps the next settings window from being built.
    constexpr const char* kConfirmations = "<p><b>Show confirmations for destructive actions</b><p>Should a "
                                           "confirmation window be shown when reseting settings etc.?";
    const NString broken("<p><b");
    NString why;
    // The expected message is taken from the markup reader itself, so the test does not depend on
    // its wording.
    try {
        NSTML().SetText(broken);
    } catch (const NException& error) {
        why = error.Message();
    }
    // With an empty message the comparison below would accept an error box that gives no reason.
    ASSERT_FALSE(why.IsEmpty());
    auto table = std::make_unique<NTranslationTable>();
    // The key must match the settings window's own text exactly; otherwise the broken translation
    // is not picked up and the window is built as usual.
    table->Add(NString(kConfirmations), NString(), broken);
    NInstallTranslationTable(std::move(table));
    const std::vector<std::string> seen = Run({Choose(Command::Settings), CloseBox()});
    // The table is global, so it goes as soon as the run is over, before the checks, and the
    // windows opened later have their normal texts again.
    NDeleteTranslationTable();
    EXPECT_EQ(seen, (std::vector<std::string>{"MixerModeMenu", "Error: " + Utf8(why)}));
    EXPECT_EQ(met.back().owner, editor);
    // The new window has to be complete before the old one is given up. A shell that deleted the
    // old one first would be left with none after a failure.
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(plugin->GetSettingsWindow(), first.Get());
    EXPECT_TRUE(plugin->GetSettingsWindow()->IsWindowVisible());

    // From here the recording builder throws this text, and the error box must repeat it.
    builder.failure = "The window cannot be made.";
    EXPECT_EQ(Run({Choose(Command::MIDISettings), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", "Error: The window cannot be made."}));
    EXPECT_EQ(met.back().owner, editor);
    plugin->GetSettingsWindow()->RequestClose();
    Pump();
}

TEST_F(MainMenu, DefaultsAreSetAndResetWithTheirBoxes) {
    constexpr const char* kSizeSet = "Default editor size has successfuly been set.";
    constexpr const char* kSettingsSet = "Default settings have successfuly been set.";
    // Covers the rest of the test, so the boxes must show the marked form of their texts: an
    // untranslated text would fail.
    const NMarkedTranslations translations{kSizeSet, kSettingsSet, kResetQuestion, kResetDone};
    const auto seen = [](const char* kind, const char* text) {
        return std::string(kind) + ": " + NMarkedTranslations::Marked(text);
    };
    editor->SetSize(NEditorSize{640, 480});
    Pump();
    EXPECT_EQ(Run({Choose(Command::SetDefaultEditorSize), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", seen("Information", kSizeSet)}));
    EXPECT_EQ(met[1].owner, editor);
    // Compared with the editor's actual size and not with 640 x 480, so it holds even if the
    // editor adjusts the size it is given.
    EXPECT_EQ(StoredSize(), editor->GetSize());

    plugin->SetParameter(0, 0.75, false);
    EXPECT_EQ(Run({Choose(Command::SetDefaultSettings), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", seen("Information", kSettingsSet)}));
    // Moved away from the stored 0.75, so that the value found after loading can only come from
    // the stored settings.
    plugin->SetParameter(0, 0.25, false);
    ASSERT_TRUE(plugin->LoadDefaultSettings());
    EXPECT_NEAR(plugin->GetParameter(0), 0.75, 1e-6);

    // The style command writes "Style.cfg"; No to the reset question keeps both it and the size.
    EXPECT_EQ(Run({Choose(Command::Style)}), std::vector<std::string>{"MixerModeMenu"});
    ASSERT_TRUE(NPathExists(StylePath()));
    // With No the command ends at the question, without a further box.
    EXPECT_EQ(Run({Choose(Command::ResetDefaultEditorSize), No()}),
              (std::vector<std::string>{"MixerModeMenu", seen("Question", kResetQuestion)}));
    EXPECT_EQ(met[1].owner, editor);
    EXPECT_TRUE(NPathExists(StylePath()));
    EXPECT_EQ(StoredSize(), editor->GetSize());

    // Yes forgets both; again, with no "Style.cfg" left, it still succeeds.
    for (int32_t pass = 0; pass < 2; ++pass) {
        // The first pass deletes the file and the size. The second finds neither and must still
        // end with the same success box.
        EXPECT_EQ(Run({Choose(Command::ResetDefaultEditorSize), Yes(), CloseBox()}),
                  (std::vector<std::string>{"MixerModeMenu", seen("Question", kResetQuestion),
                                            seen("Information", kResetDone)}))
            << pass;
        EXPECT_FALSE(NPathExists(StylePath())) << pass;
        // 0 x 0 is what the configuration gives when no size is stored.
        EXPECT_EQ(StoredSize(), (NEditorSize{0, 0})) << pass;
    }
}

TEST_F(MainMenu, AModeItemStoresTheModeForEveryInstanceAndRebuildsTheEditor) {
    // The current mode (knobs) chosen again still writes it and rebuilds.
    for (const NEditorMode mode : {NEditorMode::Knobs, NEditorMode::Sliders, NEditorMode::Buttons}) {
        // A child the shell knows nothing about. Rebuilding the editor removes it, so its absence
        // further down shows that the rebuild took place, even when the mode stays the same.
        editor->AddChild<NPanel>(NString("marker"), false);
        // The mode commands follow each other in the order of the modes: for `Buttons`, 30 + 2 =
        // 32.
        const auto command =
            static_cast<Command>(static_cast<int32_t>(Command::Sliders) + static_cast<int32_t>(mode));
        EXPECT_EQ(Run({Choose(command)}), std::vector<std::string>{"MixerModeMenu"});
        // Read from a new configuration object, so this checks the stored mode, and the next line
        // the one in use.
        EXPECT_EQ(Configuration().GetEditorMode(), mode);
        EXPECT_EQ(plugin->GetCurrentEditorMode(), mode);
        EXPECT_EQ(FindControl(*editor, "marker"), nullptr) << static_cast<int>(mode);
    }
}

TEST_F(MainMenu, CommandsThatCannotWriteTheConfigurationShowTheDataLayersMessage) {
    // Here the marker must survive, as a mode that cannot be stored must not rebuild the editor.
    editor->AddChild<NPanel>(NString("marker"), false);
    plugin->SetCurrentEditorMode(NEditorMode::Knobs);
    // From here to the end of the test the data folder is a plain file, so whatever the plug-in
    // tries to store there fails.
    const UnwritableFolder folder(NGetModule()->GetOwnDataPath());
    NString sizeFailure;
    NString settingsFailure;
    NString modeFailure;
    NString resetFailure;
    // The four operations are called directly first. Their messages are what the boxes must show
    // when the menu runs the same operations.
    ASSERT_FALSE(plugin->SaveDefaultEditorSize(&sizeFailure));
    ASSERT_FALSE(plugin->SetDefaultSettingsToCurrent(&settingsFailure));
    ASSERT_FALSE(plugin->SetEditorMode(NEditorMode::Sliders, &modeFailure));
    ASSERT_FALSE(plugin->ResetDefaultEditorSize(&resetFailure));
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> seen;
    };
    // The steps and the windows they should meet, in order. Only the reset asks first, so its case
    // has a step and a window more.
    const Case cases[] = {
        {{Choose(Command::SetDefaultEditorSize), CloseBox()},
         {"MixerModeMenu", "Error: " + Utf8(sizeFailure)}},
        {{Choose(Command::SetDefaultSettings), CloseBox()},
         {"MixerModeMenu", "Error: " + Utf8(settingsFailure)}},
        {{Choose(Command::Sliders), CloseBox()}, {"MixerModeMenu", "Error: " + Utf8(modeFailure)}},
        {{Choose(Command::ResetDefaultEditorSize), Yes(), CloseBox()},
         {"MixerModeMenu", std::string("Question: ") + kResetQuestion, "Error: " + Utf8(resetFailure)}},
    };
    for (const Case& c : cases) {
        // An operation that fails without a message would give "Error: " on both sides, and the
        // comparison would pass.
        ASSERT_FALSE(c.seen.back() == "Error: ") << "no message from the data layer";
        EXPECT_EQ(Run(c.steps), c.seen);
        // The last window met is the error box, and it stands over the editor, not over the menu.
        EXPECT_EQ(met.back().owner, editor);
    }
    // The mode that could not be stored was not taken either.
    EXPECT_EQ(plugin->GetCurrentEditorMode(), NEditorMode::Knobs);
    EXPECT_NE(FindControl(*editor, "marker"), nullptr);
}

TEST_F(MainMenu, AStyleFileThatCannotBeDeletedFailsTheReset) {
    // A folder in its place, with something inside: it exists, and no file deletion removes it.
    std::filesystem::create_directories(Utf8(StylePath()) + "/inside");
    // The message is taken from the same deletion the reset performs, so the test does not depend
    // on the wording. The fixture's destructor removes the folder afterwards.
    NString failure;
    try {
        NDeleteFile(StylePath());
    } catch (const NException& error) {
        failure = error.Message();
    }
    // Shows that the deletion really fails in this setup, before the menu is tried.
    ASSERT_FALSE(failure.IsEmpty());
    EXPECT_EQ(Run({Choose(Command::ResetDefaultEditorSize), Yes(), CloseBox()}),
              (std::vector<std::string>{"MixerModeMenu", std::string("Question: ") + kResetQuestion,
                                        "Error: " + Utf8(failure)}));
}

TEST_F(MainMenu, AHostThatClosesTheEditorEndsTheMenuOrTheCommandWithoutAChoice) {
    editor->SetSize(NEditorSize{640, 480});
    // Stores a size first, so that a reset carried out by mistake would show in the check below.
    ASSERT_TRUE(plugin->SaveDefaultEditorSize());
    // Stands for the host closing the editor from inside the menu's or the box's own loop.
    const Step close = [this](NControl&) { plugin->SetEditorOpen(false); };
    EXPECT_EQ(Run({close}), std::vector<std::string>{"MixerModeMenu"});
    // Ended cancelled, and kept until the next opening.
    ASSERT_NE(plugin->GetMainMenu(), nullptr);
    EXPECT_LT(plugin->GetMainMenu()->GetChosenId(), 0);
    // The editor goes while the question is still open. That must count as No, so no success box
    // follows and the stored size stays.
    EXPECT_EQ(Run({Choose(Command::ResetDefaultEditorSize), close}),
              (std::vector<std::string>{"MixerModeMenu", std::string("Question: ") + kResetQuestion}));
    EXPECT_EQ(StoredSize(), editor->GetSize());
    // A command that comes after the host closed the editor opens no window above it.
    for (const Command command : {Command::MIDISettings, Command::Settings, Command::Style})
        NRunShellMainMenuCommand(*plugin, *editor, *editor, static_cast<int32_t>(command));
    // Lets queued work run first, so that a window opened late would still be noticed by the
    // checks.
    Pump();
    EXPECT_TRUE(builder.calls.empty());
    EXPECT_EQ(plugin->GetSettingsWindow(), nullptr);
    EXPECT_FALSE(NPathExists(StylePath())) << "the style window ran";
    // Opened again, the menu works.
    plugin->SetEditorOpen(true);
    // The shell must have kept no mark of the closing that would hold back later commands.
    Run({Choose(Command::MIDISettings)});
    EXPECT_EQ(builder.calls.size(), 1U);
    Run({Choose(Command::Settings)});
    ASSERT_NE(plugin->GetSettingsWindow(), nullptr);
    EXPECT_TRUE(plugin->GetSettingsWindow()->IsWindowVisible());
}

TEST_F(MainMenu, AHostThatDeletesThePlugInDuringTheMenuEndsIt) {
    // References taken beforehand, because the step empties `plugin` while the call that received
    // them is still running. They must not be used after it.
    NNimbrelAudioEffectPlugin& shell = *plugin;
    NControl& root = *editor;
    // The only way to ask about the editor once it has been deleted.
    const NControlWatch watch = root.Watch();
    // Deletes the plug-in, and its editor with it, from inside the menu's loop. The call that
    // opened the menu then has to return without running a command on objects that no longer
    // exist.
    Answer({[this](NControl&) { plugin.reset(); }});
    NShowShellMainMenu(shell, root);
    // Work still queued for the deleted plug-in or its editor would run here, before the checks.
    Pump();
    EXPECT_TRUE(Answered());
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_TRUE(Shell::opened.empty());
}

} // namespace
