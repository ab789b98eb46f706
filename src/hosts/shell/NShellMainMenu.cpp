/*
 * Builds the shell's main menu, shows it modally and carries out the command picked in it.
 * NShowShellMainMenu has MakeMainMenu turn the row list into a menu, runs it, then calls
 * OnMainMenu, which reads the chosen id back and passes it to NRunShellMainMenuCommand. The menu
 * travels between these steps through the shared pointer mainMenu_, so MakeMainMenu has to come
 * before OnMainMenu. As a modal step may outlast the editor or the plug-in, a CommandWatch is
 * taken beforehand and asked once the step returns. Failed writes arrive as a false result with a
 * message, other errors as NException.
 */
#include "hosts/shell/NShellMainMenu.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/net/NURL.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/help/NBrowser.h"
#include "gui/styles/NStyleCommand.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/system/NWindows.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"
#include "hosts/shell/NWebServer.h"

#include <array>
#include <memory>
#include <utility>

namespace {

using Command = NShellMenuCommand;

/// The editor modes' names, in `NEditorMode` order: the captions of their items, not translated.
constexpr std::array<const char*, 3> kModeNames{"Sliders", "Knobs", "Buttons"};
// One help text serves all three mode items; unlike their names it goes through NTranslate.
constexpr const char* kModeHelp =
    "Changes the editor mode for all instances of the plugin, the change may need restart of your host.";

constexpr const char* kResetQuestion = "Are you sure you want to reset the default editor size and style?";
constexpr const char* kResetDone = "Default editor size and style has successfuly been reverted to original "
                                   "settings. Please restart your host for the changes to take effect.";

NContentRef Message(const NString& text) {
    return NMakeTextContent(text);
}

/// Tells whether the plug-in and the editor that a command began with are both still there: what a
/// command asks after each modal step, in which the host may close the editor or delete the plug-in.
class CommandWatch {
public:
    // Has to be built while both objects still exist, as it takes its two watches from them.
    CommandWatch(const NNimbrelAudioEffectPlugin& shell, const NControl& editor)
        : life_(shell.WatchLife()), editor_(editor.Watch()) {}
    // One of the two gone is enough: a command needs the plug-in to act on and the editor to own
    // its boxes.
    bool Gone() const noexcept { return life_.expired() || !editor_.IsAlive(); }

private:
    // Weak, so that watching does not itself keep alive what it watches.
    std::weak_ptr<const void> life_;
    NControlWatch editor_;
};

/// "http://" and `path` on the web server, in the user's browser.
void OpenWebPage(const NString& path) {
    NOpenInBrowser("http://" + NGetWebServerAddress(path));
}

/// The success box of a configuration write, or the error box with the data layer's message.
void ReportWrite(bool written, const NString& failure, const char* success, NControl& editor) {
    // `failure` is read only when the write failed; `success` comes in untranslated and is
    // translated here.
    if (written)
        NShowInformationMessage(Message(NTranslate(success)), &editor);
    else
        NShowErrorMessage(Message(failure), &editor);
}

/// Deletes "Style.cfg" where the style command writes it; true also when there is none. A file that stays
/// puts the deletion's message into `failure`.
bool DeleteStyleConfiguration(NString& failure) {
    const NWindows* windows = NGetWindowManager();
    // The window manager's module takes precedence; NGetModule is the fallback when there is no
    // manager or it has no module.
    const NModule* module =
        windows != nullptr && windows->GetModule() != nullptr ? windows->GetModule() : NGetModule();
    // Without a module there is no path to look under, which counts as nothing to delete, so the
    // reset goes on to its success box.
    if (module == nullptr)
        return true;
    const NString path = NGetStyleConfigurationPath(*module);
    try {
        if (NPathExists(path))
            NDeleteFile(path);
    } catch (const NException& error) {
        // A file that went meanwhile is as good as deleted.
        if (NPathExists(path)) {
            // Set only on this path, so a true result leaves the caller's text as it was.
            failure = error.Message();
            return false;
        }
    }
    return true;
}

void ResetDefaultSizeAndStyle(NNimbrelAudioEffectPlugin& shell, NControl& editor, const CommandWatch& watch) {
    // The watch is asked only after a Yes, once the question's modal loop has ended; a No returns
    // without it.
    if (!NShowQuestionMessage(Message(NTranslate(kResetQuestion)), &editor, false) || watch.Gone())
        return;
    NString failure;
    // The order matters: if the size cannot be reset, the style file is not touched. If only the
    // deletion fails, the size has already been reset and the box shows the deletion's message.
    if (!shell.ResetDefaultEditorSize(&failure) || !DeleteStyleConfiguration(failure)) {
        NShowErrorMessage(Message(failure), &editor);
        return;
    }
    NShowInformationMessage(Message(NTranslate(kResetDone)), &editor);
}

void SwitchEditorMode(NNimbrelAudioEffectPlugin& shell, NControl& editor, NEditorMode mode) {
    NString failure;
    // Storing comes first, so a failed write leaves the running mode and the editor's contents
    // unchanged.
    if (!shell.SetEditorMode(mode, &failure)) {
        NShowErrorMessage(Message(failure), &editor);
        return;
    }
    // Set even when no editor exists; only the rebuild depends on one.
    shell.SetCurrentEditorMode(mode);
    // The contents go, and maybe the control the menu was opened from: nothing is touched after this.
    if (shell.HasEditor())
        shell.RebuildEditor();
}

// Exceptions are left to NRunShellMainMenuCommand. The switch has no default, so an id that is no
// command, such as -1 or 14, matches no case and does nothing.
void RunCommand(NNimbrelAudioEffectPlugin& shell, NControl& editor, NControl& menu, int32_t id,
                const CommandWatch& watch) {
    NString failure;
    switch (static_cast<Command>(id)) {
    case Command::MIDISettings:
        // A refusal with an empty message stays silent; the box needs both a false result and a
        // text.
        if (!shell.ShowControllerEditor(&editor, -1, false, &failure) && !failure.IsEmpty())
            NShowErrorMessage(Message(failure), &editor);
        return;
    case Command::Style:
        if (shell.IsEditorShown())
            NRunStyleCommand(shell, editor);
        return;
    case Command::Home:
        // Encoding keeps a product name with a space or "&" inside the id value, instead of
        // breaking the query apart.
        OpenWebPage("/plugins/product.php?id=" + NEncodeURLValue(shell.GetProductName()));
        return;
    case Command::AudioTutorials:
        OpenWebPage("/audiotutorials/");
        return;
    case Command::ContactSupport:
    case Command::MailSupport: {
        NOnNotifyParams params;
        params.sender = &menu;
        // Both support commands share the parameters, so the id is compared again to pick the
        // handler.
        if (static_cast<Command>(id) == Command::ContactSupport)
            shell.OnContactSupport(params);
        else
            shell.OnMailSupport(params);
        return;
    }
    case Command::CheckForUpdates:
        shell.CheckForUpdates();
        return;
    case Command::Settings:
        if (shell.IsEditorShown())
            shell.ShowSettingsWindow(editor);
        return;
    case Command::SetDefaultEditorSize: {
        const bool written = shell.SaveDefaultEditorSize(&failure);
        ReportWrite(written, failure, "Default editor size has successfuly been set.", editor);
        return;
    }
    case Command::SetDefaultSettings: {
        const bool written = shell.SetDefaultSettingsToCurrent(&failure);
        ReportWrite(written, failure, "Default settings have successfuly been set.", editor);
        return;
    }
    case Command::ResetDefaultEditorSize:
        ResetDefaultSizeAndStyle(shell, editor, watch);
        return;
    case Command::Sliders:
    case Command::Knobs:
    case Command::Buttons:
        // Relies on the three ids being consecutive and in NEditorMode order: Knobs is 31, and 31
        // - 30 gives mode 1.
        SwitchEditorMode(shell, editor,
                         static_cast<NEditorMode>(id - static_cast<int32_t>(Command::Sliders)));
        return;
    }
}

} // namespace

// The order of the calls below is the order on screen. A resizable editor gets 17 rows, 14
// commands and 3 separators; any other gets 16.
std::vector<NShellMainMenuEntry> NShellMainMenuEntries(bool resizable, NEditorMode mode) {
    std::vector<NShellMainMenuEntry> rows;
    // Takes finished texts, for rows whose caption stays untranslated or whose help is put
    // together at run time.
    const auto item = [&rows](Command command, NString caption, NString help, NStdIcon icon) {
        rows.push_back({false, command, std::move(caption), std::move(help), icon});
    };
    const auto translated = [&item](Command command, const char* caption, const char* help, NStdIcon icon) {
        item(command, NTranslate(caption), NTranslate(help), icon);
    };
    // The command is a mere filler: NShellMainMenu tests the separator flag first, so this
    // Settings never becomes a second item.
    const auto separator = [&rows] { rows.push_back({true, Command::Settings, NString(), NString(), {}}); };

    translated(Command::Settings, "Settings",
               "Displays plugin processing settings defining mostly audio quality and performance.",
               NStdIcon::Process);
    translated(Command::MIDISettings, "MIDI settings", "Displays a setup for external MIDI controllers.",
               NStdIcon::Process);
    translated(Command::Style, "Style",
               "Shows a style configuration, which defines appearance and size of the plugin.",
               NStdIcon::Eye);
    separator();
    // Guards this one item only; the reset below stays for a fixed-size editor too, since it also
    // reverts the style.
    if (resizable)
        translated(Command::SetDefaultEditorSize, "Set default editor size",
                   "Sets current size of the GUI as default for all new instances of this plugin.",
                   NStdIcon::Process);
    translated(Command::ResetDefaultEditorSize, "Reset default editor size and style",
               "Reverts to original style and default size of the GUI.", NStdIcon::Process);
    translated(Command::SetDefaultSettings, "Set default settings",
               "Sets current settings as defaults which will be used everytime the plugin is open.",
               NStdIcon::Process);
    separator();
    for (size_t i = 0; i < kModeNames.size(); ++i) {
        const bool current = static_cast<size_t>(mode) == i;
        // The reverse of the subtraction in RunCommand: i = 2 gives 30 + 2 = 32, Buttons.
        item(static_cast<Command>(static_cast<int32_t>(Command::Sliders) + static_cast<int32_t>(i)),
             NString(kModeNames[i]), NTranslate(kModeHelp),
             current ? NStdIcon::CheckBoxOn : NStdIcon::CheckBoxOff);
    }
    separator();
    translated(Command::CheckForUpdates, "Check for updates", "Checks Nimbrel server for potential updates.",
               NStdIcon::Process);
    item(Command::Home, NTranslate("Home"), NTranslate("Opens ") + NGetWebServer(), NStdIcon::Www);
    translated(Command::AudioTutorials, "Audio tutorials", "Opens Nimbrel audio processing tutorials page.",
               NStdIcon::Www);
    translated(Command::ContactSupport, "Contact support", "Lets you write a message to Nimbrel.",
               NStdIcon::Pencil);
    // The address is inserted between two separately translated pieces, so translations must keep
    // the spaces around it.
    item(Command::MailSupport, NTranslate("Mail support"),
         NTranslate("Opens ") + NGetSupportAddress() + NTranslate(" in your mail client."), NStdIcon::Mail);
    return rows;
}

NShellMainMenu::NShellMainMenu(NControl* owner, const std::vector<NShellMainMenuEntry>& entries)
    : NMenu(owner, kId) {
    for (const NShellMainMenuEntry& entry : entries) {
        // The command's number becomes the item's id, which GetChosenId later hands to RunCommand.
        if (entry.separator)
            AddSeparator();
        else
            AddItem(std::make_unique<NMenuItem>(entry.caption, entry.help, entry.icon,
                                                static_cast<int32_t>(entry.command)));
    }
}

void NShowShellMainMenu(NNimbrelAudioEffectPlugin& shell, NControl& anchor) {
    // The anchor must belong to a window, as the result is dereferenced at once. The anchor is not
    // used after this, so a command may destroy it.
    NControl& editor = *anchor.GetWindow();
    // Taken before the menu opens and outside the try block, so that the handler can ask it too.
    const CommandWatch watch(shell, editor);
    try {
        // Held here as well: a host that deletes the plug-in during the loop leaves the menu to go after it.
        const std::shared_ptr<NShellMainMenu> menu = shell.MakeMainMenu(editor);
        // The choice is not returned here; it stays in the menu, where OnMainMenu looks it up.
        shell.RunModal(*menu, &editor);
        if (watch.Gone())
            return;
        shell.OnMainMenu(editor);
    } catch (const NException& error) {
        // Reached by errors from making or running the menu; an NException of the command itself
        // is already handled in NRunShellMainMenuCommand.
        if (!watch.Gone())
            NShowErrorMessage(Message(error.Message()), &editor);
    }
}

// Rows are built anew for each opening, so the tick and the size item follow the current state. If
// building throws, mainMenu_ still holds the previous menu.
std::shared_ptr<NShellMainMenu> NNimbrelAudioEffectPlugin::MakeMainMenu(NControl& editor) {
    const NControlState& state = editor.GetState();
    auto menu = std::make_shared<NShellMainMenu>(
        &editor, NShellMainMenuEntries(state.resizableX || state.resizableY, GetCurrentEditorMode()));
    // The previous menu goes here, never while it is shown: one menu runs at a time.
    mainMenu_ = menu;
    return menu;
}

void NNimbrelAudioEffectPlugin::OnMainMenu(NControl& editor) {
    // The command may open the menu again: the one it was chosen in stays until the command is done.
    const std::shared_ptr<NShellMainMenu> menu = mainMenu_;
    // Null when no menu has been made yet; then there is no choice to run.
    if (menu != nullptr)
        NRunShellMainMenuCommand(*this, editor, *menu, menu->GetChosenId());
}

void NRunShellMainMenuCommand(NNimbrelAudioEffectPlugin& shell, NControl& editor, NControl& menu,
                              int32_t id) {
    // A watch of its own, as this function can be called without NShowShellMainMenu and its watch.
    const CommandWatch watch(shell, editor);
    try {
        RunCommand(shell, editor, menu, id, watch);
    } catch (const NException& error) {
        // The box needs a living editor as its owner, so with the editor or the plug-in gone the
        // error is dropped.
        if (!watch.Gone())
            NShowErrorMessage(Message(error.Message()), &editor);
    }
}
