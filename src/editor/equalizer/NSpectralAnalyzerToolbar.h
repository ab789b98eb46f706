#pragma once

#include "equalizer/analyser/NSpectralAnalyzerAdvanced.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"

#include <functional>
#include <vector>

class NButton;
class NSpectralAnalyzerView;
struct NOnClickParams;

/// Reads a flag of the analyser's settings under the plug-in lock.
bool NReadAnalyzerFlag(NSpectralAnalyzerAdvanced& analyzer,
                       const std::function<bool&(NSpectralAnalyzerSettings&)>& flag);
/// Toggles a flag of the analyser's settings under the plug-in lock (held for that write alone); the new
/// state. A control that shows the flag toggles it so rather than writing its own state, which a change
/// made meanwhile elsewhere may have made stale.
bool NToggleAnalyzerFlag(NSpectralAnalyzerAdvanced& analyzer,
                         const std::function<bool&(NSpectralAnalyzerSettings&)>& flag);

/// The analyser's buttons in a row of the editor: the switches "Analyzer", "Fill", "Sonogram", optionally
/// "Side-chain" and "Pre", then "Pause" and "Normalize", and the commands "Settings" (the settings window),
/// "Reset", "Copy" and "Paste". Text buttons keep their text's width; the icon buttons are square and of one
/// size.
///
/// A switch shows an analyser flag and a click toggles it: the flag is read and written under the
/// plug-in lock (the audio thread reads it at its next block), then the switch's action runs ("Analyzer",
/// "Fill" and "Sonogram" re-apply the configuration). `Refresh` brings every switch to its flag, for a
/// change made elsewhere (the settings window, a preset, a state load); the view runs it whenever the
/// analyser was configured.
///
/// Made by `NSpectralAnalyzerView::CreateToolbar`, which owns it; the control tree owns the buttons, which
/// may go first. GUI thread only.
class NSpectralAnalyzerToolbar : public NEventTarget {
public:
    /// The flag of the settings a switch shows.
    using Flag = std::function<bool&(NSpectralAnalyzerSettings&)>;

    /// Adds the buttons to the last layout of `container`, with the side-chain and "Pre" switches when
    /// asked for. `fullSettings` makes "Settings" open the full form of the settings window.
    NSpectralAnalyzerToolbar(NSpectralAnalyzerView& view, NControl& container, bool fullSettings,
                             bool sideChainButton, bool preButton);
    ~NSpectralAnalyzerToolbar() override;

    /// Every switch shows its flag, read under the plug-in lock; a switch that changes is repainted.
    void Refresh();
    /// The button with `id` while it exists.
    NButton* GetButton(const NString& id) const;

private:
    /// What a button does when clicked.
    enum class Command { None, Enable, MicroSonogram, Sonogram, Settings, SettingsFull, Reset, Copy, Paste };
    struct Entry {
        NControlWatch watch;
        NButton* button = nullptr;
        /// Null for a push button.
        Flag flag = nullptr;
        Command command = Command::None;
        /// Shows a standard icon (square) rather than a text.
        bool icon = false;
    };

    void Add(bool icon, Flag flag, Command command, NButton& button);
    void OnClick(NOnClickParams& params);
    void Run(Command command);

    NSpectralAnalyzerView& view_;
    std::vector<Entry> entries_;
};
