#pragma once

#include "foundation/text/NString.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/widgets/NMenu.h"
#include "plugin/NAudioPluginConfiguration.h"

#include <cstdint>
#include <optional>
#include <vector>

class NControl;
class NNimbrelAudioEffectPlugin;

/// The commands of the shell's main menu, by the id of their item.
enum class NShellMenuCommand : int32_t {
    MIDISettings = 0,
    Style = 1,
    Home = 10,
    ContactSupport = 11,
    MailSupport = 12,
    AudioTutorials = 13,
    CheckForUpdates = 15,
    Settings = 20,
    SetDefaultEditorSize = 21,
    SetDefaultSettings = 22,
    ResetDefaultEditorSize = 23,
    /// The three editor modes, in `NEditorMode` order.
    Sliders = 30,
    Knobs = 31,
    Buttons = 32,
};

/// One row of the main menu: a command's item or a separator.
struct NShellMainMenuEntry {
    bool separator = false;
    /// Meaningless for a separator.
    NShellMenuCommand command = NShellMenuCommand::Settings;
    /// Shown in bold; translated, except the names of the editor modes.
    NString caption;
    /// Shown below the caption; translated.
    NString help;
    std::optional<NStdIcon> icon;
};

/// The rows of the main menu, in order: "Settings", "MIDI settings", "Style"; a separator; "Set default
/// editor size" (only for an editor that the user can resize, `resizable`), "Reset default editor size and
/// style", "Set default settings"; a separator; "Sliders", "Knobs", "Buttons", of which the one of `mode`
/// shows the ticked box and the others the empty one; a separator; "Check for updates", "Home", "Audio
/// tutorials", "Contact support", "Mail support". The help texts of "Home" and "Mail support" name the web
/// server and the support address (hosts/shell/NWebServer.h).
std::vector<NShellMainMenuEntry> NShellMainMenuEntries(bool resizable, NEditorMode mode);

/// The main menu's pop-up window: one item for each row, each showing its icon and its caption in bold above
/// its help text, with the command's id; separators are rules that cannot be chosen. The user points and
/// clicks (or uses the arrows and Enter) as in any menu; Escape or a click elsewhere closes it without a
/// choice. GUI thread only.
class NShellMainMenu : public NMenu {
public:
    static constexpr const char* kId = "MixerModeMenu";

    /// A hidden menu owned by `owner`'s window (the editor).
    NShellMainMenu(NControl* owner, const std::vector<NShellMainMenuEntry>& entries);
};

/// The editor header's Settings button: opens the main menu at the pointer, modally (through the shell's
/// `RunModal`), for the editor that `anchor` belongs to (its window), then runs the chosen command
/// (`NRunShellMainMenuCommand`). The item "Set default editor size" is there while the editor can be
/// resized in either direction; the current editor mode is ticked. A host that closes the editor while the
/// menu is open ends it without a choice, and one that deletes the plug-in ends it without touching the
/// plug-in again. A menu that cannot be made shows its error in the error box over the editor. GUI thread.
void NShowShellMainMenu(NNimbrelAudioEffectPlugin& shell, NControl& anchor);

/// Runs the command of item `id` (`NShellMenuCommand`), chosen in `menu`, for `editor`, the editor's root
/// control, which owns every box and window it opens. Any other id, a negative one for no choice among
/// them, does nothing.
///
/// - MIDI settings: the MIDI settings window, modeless, for no controller and without learning; it replaces
///   the one opened before once it is built.
/// - Style: the style command (gui/styles/NStyleCommand.h), which writes "Style.cfg".
/// - Home and Audio tutorials: the product's page ("/plugins/product.php?id=" and the product name) and the
///   tutorials page ("/audiotutorials/") of the web server in the user's browser.
/// - Contact support and Mail support: the shell's commands, with `menu` as their sender.
/// - Check for updates: the shell's update check.
/// - Settings: the shell's settings window, which replaces the one opened before once it is built.
/// - Set default editor size and Set default settings: the editor's size, or the current settings, become
///   the default of new instances; an information box says so, or the error box shows the data layer's
///   message when the configuration cannot be written.
/// - Reset default editor size and style: after a question that defaults to No, forgets the default size
///   and deletes "Style.cfg" (a missing file is fine), then says that the host has to be restarted; a
///   step that fails shows its error instead and ends the command.
/// - Sliders, Knobs and Buttons: stores the mode for every instance, makes it the editor's mode and
///   builds the editor's contents anew (the controls inside the editor go, also `menu`'s anchor when it was
///   one); a mode that cannot be stored shows the error box and changes nothing.
///
/// An `NException` of a command shows its message in the error box over the editor. A host that closes
/// the editor during a command's box or window ends the command there; nothing after it touches a plug-in
/// or an editor that went meanwhile. While the editor is closed, MIDI settings, Style and Settings open
/// nothing. GUI thread.
void NRunShellMainMenuCommand(NNimbrelAudioEffectPlugin& shell, NControl& editor, NControl& menu, int32_t id);
