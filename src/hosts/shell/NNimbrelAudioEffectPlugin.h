#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/threads/NFairLock.h"
#include "foundation/threads/NSemaphore.h"
#include "gui/controls/NControl.h"
#include "hosts/shell/NChannelModeMenu.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NShellEditorHeader;
class NShellMainMenu;

/// The caption button of the editor header that shows the channel mode's short name. The header installs
/// it while the editor exists (`SetChannelModeButton`) and removes it before the editor goes.
class NChannelModeButton {
public:
    virtual ~NChannelModeButton() = default;
    virtual NString GetCaption() const = 0;
    /// Replaces the caption by a text content.
    virtual void SetCaption(const NString& caption) = 0;
};

/// The maker's effect shell: the object that both host adapters create. It hosts the equalizer through
/// the effect adapter and adds eight preset slots, the automatic gain compensation switch in the state,
/// the bus and channel names for hosts, and the channel-mode choice.
///
/// Preset slots A to H (indices 0 ... 7). The current slot's settings are live in the plug-in; every other
/// slot holds the settings of its preset as `StoreSettings` writes them. A switch stores the live settings
/// into the slot it leaves (while the A/B/C/D window morphs them, the slot's own settings from before the
/// morph instead), loads the slot it enters and sends every parameter's value to the host. The
/// user switches with the editor header's selector (which writes the requested index, then calls
/// `OnChangePreset`) or by MIDI program change; the selector learns of such a switch through
/// `GetPresetSelectionEvent`. All eight slots go into the plug-in state.
///
/// Program changes. The audio thread only notes the slot; the adapter's worker, which looks every
/// 20 ms, stores the live settings, reads the slot into a prepared load and takes it over under the
/// plug-in lock, between two blocks, and tells the host of the latency, and of the new values from the GUI
/// thread (at once when no window system runs). A host playing in
/// real time thus hears the new slot from a block starting at most about 20 ms plus one load after the
/// change; the blocks before it keep the old slot whole, none is silenced. A host rendering offline
/// (`IsRenderingOffline`, which both host adapters set from what the host says of its processing) gets
/// the switch before the first block after the one that carried the change: that block's processing call
/// wakes the worker and waits, holding no lock, until the worker has made the switch, so that the render
/// is the same every time. The wait lasts at most `kOfflineSwitchWaitMs`; past it the block goes on with
/// the slot it has and the worker makes the switch as soon as it can, as in real time. While offline the
/// worker makes a switch only when a block waits for it. Several program changes before a switch switch
/// once, to the last.
///
/// State keys, before the adapter's: "AGC" (the gain compensation switch, 0 or 1), "PresetIndex" (the
/// current slot) and one child "Preset" followed by the index for each slot but the current one.
///
/// Locks. The slot lock guards the slots and the changes of the three indices, which read without it.
/// Threads take it before any of the plug-in's locks and never while they hold one; the audio thread never
/// takes it, nor the preset lock. Every load, store, preset step and random preset of the adapter takes
/// it first as its settings-copy lock, so that none comes in between a switch or the A/B/C/D window's
/// check of the load count and what it does after. It is fair, as the preset lock is: a state load that waits
/// for it comes in before the worker's next program change.
class NNimbrelAudioEffectPlugin : public NAudioEffectPluginToAudioPluginAdapter {
public:
    /// The modeless "Settings" window (hosts/shell/NShellSettingsWindow.h).
    class SettingsWindow;
    /// The modal "ABCD morphing" window (hosts/shell/NABCDEditor.h).
    class ABCDEditor;

    static constexpr int32_t kPresetSlotCount = 8;
    /// The longest an offline block waits for the worker's switch, in ms: far more than a switch takes.
    static constexpr int kOfflineSwitchWaitMs = 2000;

    /// No transport for the effect; the knobs editor mode by default; the effect's special declarations
    /// (the curve) become parameters through the special parameter wrappers.
    NNimbrelAudioEffectPlugin();
    ~NNimbrelAudioEffectPlugin() override;

    /// Creates the effect (`NAudioEffectPluginToAudioPluginAdapter::Initialize` with the same arguments),
    /// then makes slot A of the initial settings and B to H copies of it, with A current. Throws what the
    /// effect's creation throws (`NException` "Error creating plugin."): an instance without its effect is
    /// of no use to a host.
    void Initialize(const NString& productName, const NString& makerName, NPluginInterfaceFunction function,
                    NEditorSize defaultEditorSize);

    /// Names the host's channels for `inputBusCount` input buses and sets the channels per group, appending
    /// to the names there are. With surround activated in the plug-in configuration: "In 0" ... "In 7",
    /// "Out 0" ... "Out 7", side chains "Sidechain 0" ... (2 buses) or "Sidechain 1 0" ... (more), 8 per
    /// group. Otherwise "In L", "In R", "Out L", "Out R", side chains "Sidechain L", "Sidechain R" (2 buses)
    /// or "Sidechain L 1", "Sidechain R 1" ... (more), 2 per group.
    void SetupBuses(int32_t inputBusCount) override;

    // Preset slots.

    /// "A" ... "H"; empty outside 0 ... 7.
    static NString GetPresetSlotName(int32_t index);
    int32_t GetCurrentPresetIndex() const;
    /// The slot the selector asks for; `OnChangePreset` makes it current. Outside 0 ... 7 it is ignored.
    int32_t GetRequestedPresetIndex() const;
    void SetRequestedPresetIndex(int32_t index);
    /// The slot that was current before the last switch; -1 before the first.
    int32_t GetPreviousPresetIndex() const;
    /// A copy of slot `index` (0 ... 7): what the slot held when it was last left (the current slot's live
    /// settings are in the plug-in); an empty item outside the range.
    NXMLItem GetPresetSlot(int32_t index) const;
    /// Makes the requested slot current (nothing when it already is). A switch whose load fails leaves
    /// the slot it was to enter unchanged and the previous slot current, with the settings as they were.
    void OnChangePreset();
    /// Posted to the global event processor with the new current index after a switch by program change.
    NEvent<NOnItemParams<int32_t>>& GetPresetSelectionEvent() noexcept { return presetSelectionEvent_; }

    /// The base's handling, then a switch to slot `program` modulo 8 (of the low byte taken as a signed
    /// 8-bit number; a negative remainder switches nothing). Audio thread: it only notes the slot, which
    /// the adapter's worker switches to (see the class comment); the block that carried the change, and
    /// every block until the switch is made, play with the slot that was current.
    void ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program) override;

    // Channel mode.

    /// A new channel-mode menu model for surround as the plug-in configuration has it; it replaces the
    /// previous one, which the shell keeps until the next opening (or its destruction) for
    /// `OnChannelModeMenu`.
    NChannelModeMenu& MakeChannelModeMenu();
    /// The channel-mode caption button's click: a new menu model (`MakeChannelModeMenu`) shown in its
    /// pop-up window (hosts/shell/NChannelModeMenuWindow.h) at the pointer over `editor`, modally; a host
    /// that closes the editor meanwhile ends it without a choice. A choice goes to the model and then to
    /// `OnChannelModeMenu`. The menu's modal result: 1 for a choice, 2 otherwise. GUI thread.
    int32_t ShowChannelModeMenu(NControl& editor);
    /// The menu's choice: the mode of the chosen item becomes the channel mode, processing is set up again
    /// and the caption follows. Nothing while nothing is chosen.
    void OnChannelModeMenu();
    /// The menu shown last; null before the first.
    const NChannelModeMenu* GetChannelModeMenu() const noexcept { return channelModeMenu_.get(); }
    /// Puts the current mode's short name on the caption button when its caption says otherwise (compared
    /// without regard to case), and repaints the editor. Nothing without a button.
    void UpdateChannelModeButton();
    /// Null removes it.
    void SetChannelModeButton(NChannelModeButton* button) noexcept { channelModeButton_ = button; }

    // The shell's windows, opened by the editor's header and bar. GUI thread. `editor` is the editor's
    // root control, the owner of each window; a host that closes the editor (`SetEditorOpen(false)`)
    // ends every modal loop of these windows cancelled and closes the settings window.

    /// The main menu's settings command: a new settings window, replacing the one opened before, shown
    /// as a tool window over `editor` (it stays above the editor and blocks none of its input). Its
    /// closing brings the channel-mode caption up to date. Throws the `NException` of a window that
    /// cannot be built, and then the previous window stays.
    void ShowSettingsWindow(NControl& editor);
    /// The settings window while the shell holds one (shown or closed); null otherwise.
    SettingsWindow* GetSettingsWindow() const noexcept { return settingsWindow_.get(); }
    /// The morph button: stores the live settings into the current slot, runs the A/B/C/D window
    /// modally over `editor` and settles which slot keeps the result (Close accepts; Escape and the
    /// close box restore the settings from before, unless a load came in meanwhile). Every parameter is
    /// sent to the host after restoring and after accepting. "Yes" to the question that follows with A to
    /// D current makes E current without loading; the A/B partner stays.
    void OnPresetMorph(NControl& editor);
    /// The AGC "Set" button: with gain compensation on, folds its current gain into the output gain at
    /// once; otherwise switches it on, measures for 4 s (40 steps of 100 ms) in a modal progress window
    /// over `editor` that blocks the editor's input while messages are processed, folds the measured gain
    /// in and switches it off again. The new gain is sent to the host. Without audio during the
    /// measurement the gain stays, the switch goes off and then, while the editor is still shown, an
    /// information box says so. The switch, processing and the cursor are restored on every way out. A
    /// load during the measurement (a state, a slot switch, a paste) wins: nothing is folded in, and the
    /// switch stays as a loaded state set it.
    void OnSetAGC(NControl& editor);
    /// The AGC switch's change handler: processing is set up again for the new switch.
    void OnAGCChange();
    /// The measurement's length, in steps of `kAGCStepMs`.
    static constexpr int32_t kAGCSteps = 40;
    static constexpr int32_t kAGCStepMs = 100;

    /// The header's Settings button: a new main menu (hosts/shell/NShellMainMenu.h) over `editor`, hidden,
    /// with the rows for the editor's resize flags and the current editor mode. It replaces the menu made
    /// before, which the shell keeps after it closed, with its choice, until then or until the shell goes
    /// (`OnMainMenu` reads the choice). Whoever shows it holds it too while its loop runs, so that a shell
    /// destroyed meanwhile leaves it to go after the loop.
    std::shared_ptr<NShellMainMenu> MakeMainMenu(NControl& editor);
    /// The command of the item chosen in the menu made last (`NRunShellMainMenuCommand`), for `editor`, the
    /// editor's root; nothing before the first menu or without a choice.
    void OnMainMenu(NControl& editor);
    /// The menu made last; null before the first.
    const NShellMainMenu* GetMainMenu() const noexcept { return mainMenu_.get(); }

    /// Runs `window` modally over `owner` as one of the shell's modal loops, all of which a host closing
    /// the editor (or deleting the plug-in) ends cancelled, the innermost first; the modal result.
    /// `window` outlives the call (it is its caller's, who deletes it after the loop). The shell's own
    /// windows and the main menu (hosts/shell/NShellMainMenu.h) run through it, and so do the modal
    /// windows that the editor's controls run through `NRunModal` (gui/controls/NModalLoops.h), for which
    /// the editor's build installs it.
    int32_t RunModal(NControl& window, NWindowOwner owner);

    /// The base's handling; closing also ends the windows above (see there).
    void SetEditorOpen(bool open) override;

    // Online services, on the maker's web server (hosts/shell/NWebServer.h). GUI thread: each blocks it while
    // it talks to the server. Their message boxes are owned by the editor, or by the control the command
    // came from where said. A host that closes the editor (or deletes the plug-in) while one of their
    // boxes or forms is open ends the command there: nothing after it touches the plug-in.

    /// The main menu's "Check for updates": asks the web server ("/updatecheck.php", "cmd" = "check",
    /// "product" = the product name) which version is current. A version other than this one's (7.10), older
    /// ones included, asks whether to proceed to the download page, which opens in the user's browser on
    /// Yes. The same version, or a reply that does not begin with the line "OK", shows "No new updates have
    /// been found.". No connection, a status outside the 200 range, a reply without version line or a
    /// browser that cannot be opened shows "Couldn't connect to Nimbrel server. Please check your internet
    /// connection.".
    void CheckForUpdates();
    /// The main menu's "Contact support": the note form with its introduction, owned by the sender of
    /// `params` (the menu). OK posts the note to "/submitnoteprog.php" with the subject "<PRODUCT> (PROG)",
    /// then shows "Your note has successfully been posted." over the form. A note that could not be posted
    /// (none typed, refused by the server, no connection) shows why, then the form again with what was
    /// typed, until a post succeeds or the user cancels.
    void OnContactSupport(const NOnNotifyParams& params);
    /// The main menu's "Mail support": a new message to the support address, with the product name as its
    /// subject, in the user's mail program; "Could not open your mail client. There is probably none
    /// configured in your system." over the sender of `params` when that fails.
    void OnMailSupport(const NOnNotifyParams& params);

    // The online preset exchange of the plug-in's own library (gui/presets/NPresetExchange.h), which the
    // preset window runs when it is due while the switch is on, and the settings window runs at once.

    /// The exchange on the maker's web server: "http://" + the server + "/nonlinepresetexchange.php".
    static NString GetPresetExchangeAddress();
    /// At each editor build: reads "OnlinePresetExchange" from the plug-in configuration (writing 0 when it
    /// is missing) and, when it is on, gives the preset manager the exchange address. Off leaves the
    /// address as it is; a configuration that cannot be read or written counts as off.
    void ApplyOnlinePresetExchangeSetting();
    /// The settings window's switch: writes "OnlinePresetExchange" as 1 or 0 and sets or clears the preset
    /// manager's exchange address. Throws the configuration file's error, with the address unchanged.
    void SetOnlinePresetExchange(bool on);
    /// The settings window's "Exchange now!": one exchange at the exchange address, whether the switch is on
    /// or not, under `settingsWindow`. Then "{0} presets have been added." in a box without owner, or "There
    /// are no new presets available. ..." over the settings window; a failure shows its message in the error
    /// box over the settings window. Nothing more once the settings window is gone.
    void OnExchangeNow(NControl* settingsWindow);

    /// Tells whether this shell still lives: what a command holds across a modal step in which the host
    /// may delete the plug-in. Expires before the editor goes. GUI thread.
    std::weak_ptr<const void> WatchLife() const noexcept { return life_; }

    // The editor's header and bar (hosts/shell/NShellEditorHeader.h) and what they run. GUI thread.

    /// The version the caption shows and the update check compares.
    static constexpr const char* kProductVersion = "7.10";
    /// The format under which the clipboard holds the settings, and the element that holds them there.
    static constexpr const char* kSettingsClipboardFormat = "NAudioPluginSettings";
    /// The header while the editor exists; null otherwise.
    NShellEditorHeader* GetEditorHeader() const noexcept { return header_.get(); }
    /// The A/B button: selects, through the header's preset selector, the slot that was current before
    /// (slot B before the first switch); the selector's change then switches to it. Nothing without an
    /// editor, nor when the selector shows that slot already.
    void OnABButton();
    /// The copy button: the live settings (those of the current slot, as a preset holds them) on the
    /// clipboard as the element "NAudioPluginSettings" under the format of that name, UTF-8 without
    /// declaration. False, with nothing reported, when they could not be stored or put there.
    bool CopySettings();
    /// The paste button: loads such settings from the clipboard into the live plug-in (the current slot;
    /// the other slots stay) and sends every parameter to the host. A clipboard without that format, or
    /// holding anything but one whole "NAudioPluginSettings" element of XML within the state's size limit
    /// (hosts/common/NHostState.h), or settings that cannot be loaded, change nothing: false, with nothing
    /// reported.
    bool PasteSettings();
    /// Whether the effect declares an output gain, which the AGC measurement sets; reads, changes nothing.
    bool HasOutputGainParameter();
    /// The base's refresh, then the header's.
    void ProcessUpdate() override;

    // Plug-in operations.

    /// "AGC", "PresetIndex" and the other slots, then the adapter's keys. A stored "PresetIndex" outside
    /// 0 ... 7 is ignored. A load that fails leaves every setting and slot as it was and throws the failure.
    void Store(NStoreContext& context) override;
    /// While the host renders offline, waits for a due switch (see the class comment).
    void BeforeProcessing() noexcept override;

protected:
    /// The adapter's frame, the online exchange's switch (`ApplyOnlinePresetExchangeSetting`), then the
    /// header (`NShellEditorHeader`). Reports nothing of an `NException`: what was built stays.
    void BuildEditor() override;
    /// Before the editor's contents go (closing, rebuilding, destruction): the header and the channel-mode
    /// button are forgotten first, so that no later program change, mode change or tick reaches them.
    void ReleaseEditor() override;
    /// A switch that a program change left waiting, made on the adapter's worker.
    void DoBackgroundWork() override;
    /// While the host renders offline, a block that carried a program change marks its switch as due.
    void AfterProcessing(const float* const* inputs, float* const* outputs, int32_t frames,
                         bool replacing) override;

private:
    /// Loads slot `target`, stores the settings it replaced into the current slot and makes `target`
    /// current; under the slot lock. A load that fails changes nothing. The caller tells the host.
    void SwitchPresetLocked(int32_t target);
    void OnSettingsWindowClosed(NOnNotifyParams& params);
    void ApplyPendingProgram() noexcept;

    mutable NFairLock slotLock_;
    std::atomic<int32_t> currentPreset_{0};
    std::atomic<int32_t> requestedPreset_{0};
    std::atomic<int32_t> previousPreset_{-1};
    std::array<NXMLItem, kPresetSlotCount> slots_;
    /// The current slot's own settings while the A/B/C/D window morphs the live ones, with the load count
    /// when they were taken: a switch made before any other load keeps them in the slot it leaves, not the
    /// morphed live settings. Under the slot lock.
    struct MorphOrigin {
        NXMLItem settings;
        uint32_t loads = 0;
    };
    std::optional<MorphOrigin> morphOrigin_;
    /// How many loaded states have carried the AGC switch: the measurement leaves the switch to them.
    std::atomic<uint32_t> agcLoads_{0};
    /// The slot a program change asks for; -1 for none.
    std::atomic<int32_t> pendingProgramSlot_{-1};
    /// The effect library the shell was made with: the A/B/C/D window reads slots through a scratch
    /// instance of it.
    NPluginInterfaceFunction effectFunction_ = nullptr;
    NEditorSize effectEditorSize_{};
    /// Ends every loop that runs through `RunModal`, cancelled.
    void EndModalLoops();
    /// The windows whose modal loops run through `RunModal` now, outermost first, for a host that closes
    /// the editor. GUI thread.
    std::vector<NControlWatch> modalWindows_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::shared_ptr<NShellMainMenu> mainMenu_;
    /// Offline: a block carried a program change (audio thread only), a block waits for its switch (the
    /// worker makes no offline switch without it), and the switches the worker made, with their signal.
    bool offlineSwitchDue_ = false;
    std::atomic<bool> offlineSwitchWanted_{false};
    std::atomic<uint32_t> offlineSwitchesMade_{0};
    NSemaphore offlineSwitchMade_;
    NEvent<NOnItemParams<int32_t>> presetSelectionEvent_;

    NChannelModeButton* channelModeButton_ = nullptr;
    std::unique_ptr<NChannelModeMenu> channelModeMenu_;
    // The editor's header and bar, from `BuildEditor` to `ReleaseEditor`.
    std::unique_ptr<NShellEditorHeader> header_;

    /// Last member: gone as soon as the shell's own part is destroyed, before the base's editor.
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};
