/*
 * Builds a row of analyser buttons and connects each to a settings flag, a view command or both.
 * The constructor registers every button through Add, which stores it as an entry and sends its
 * clicks to one shared handler. OnClick finds the entry by its sender, toggles the flag if there
 * is one, and then lets Run call the view. Refresh goes the other way and brings the switches in
 * line with the settings. Flags are reached through functions returning references into the live
 * settings, so they are called only while the analyser's lock is held.
 */
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"

#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NButton.h"

#include <algorithm>

namespace {

using Settings = NSpectralAnalyzerSettings;

// This and the following functions return a reference into the settings passed in, not a copy. The
// caller must hold the analyser's lock for as long as it uses the reference.
bool& EnabledFlag(Settings& s) {
    return s.enabled;
}
bool& FullMicroSonogramFlag(Settings& s) {
    // The "Fill" switch has no setting of its own: it stands for the colour fill of the Average
    // processor's graph.
    return s.processors[static_cast<int32_t>(NSpectralProcessorKind::Average)].showColorValuesFill;
}
bool& SonogramFlag(Settings& s) {
    return s.sonogramEnabled;
}
bool& SideChainFlag(Settings& s) {
    return s.useSideChain;
}
bool& PreFlag(Settings& s) {
    return s.pre;
}
bool& FreezeFlag(Settings& s) {
    return s.freeze;
}
bool& NormalizeFlag(Settings& s) {
    return s.normalize;
}

NContentRef Text(const NString& text) {
    return NMakeTextContent(text, NContentData::kBuilderTextFormat);
}

} // namespace

bool NReadAnalyzerFlag(NSpectralAnalyzerAdvanced& analyzer,
                       const std::function<bool&(NSpectralAnalyzerSettings&)>& flag) {
    NSynchronizerLocker locker(analyzer.GetLock());
    // The value is copied into the result before the lock is released, so the caller gets no
    // reference into the settings.
    return flag(analyzer.Settings());
}

bool NToggleAnalyzerFlag(NSpectralAnalyzerAdvanced& analyzer,
                         const std::function<bool&(NSpectralAnalyzerSettings&)>& flag) {
    NSynchronizerLocker locker(analyzer.GetLock());
    // Reading and inverting happen under one lock, so a change from another thread cannot fall
    // between them and get lost.
    bool& value = flag(analyzer.Settings());
    value = !value;
    return value;
}

// Each button gets a fixed, untranslated id, so GetButton finds it whatever language its text is
// shown in. Passing a null flag makes a push button, and Command::None makes a switch that only
// changes its flag.
NSpectralAnalyzerToolbar::NSpectralAnalyzerToolbar(NSpectralAnalyzerView& view, NControl& container,
                                                   bool fullSettings, bool sideChainButton, bool preButton)
    : view_(view) {
    const auto text = [&](const char16_t* id, const NString& shown, const char* help) -> NButton& {
        return NAddButton(container, id, Text(shown), NTranslate(help));
    };
    const auto icon = [&](const char16_t* id, NStdIcon shown, const char* help) -> NButton& {
        return NAddButton(container, id, NMakeStdIconContent(shown, 0), NTranslate(help));
    };

    Add(false, &EnabledFlag, Command::Enable,
        text(u"Analyzer", NString(u"Analyzer"),
             "<name>Analyzer button</name> enables or disables the analyzer."));
    Add(false, &FullMicroSonogramFlag, Command::MicroSonogram,
        text(u"Fill", NTranslate("Fill"),
             "<name>Fill button</name> enables or disables the full-sized analyzer microsonogram."));
    Add(false, &SonogramFlag, Command::Sonogram,
        text(u"Sonogram", NTranslate("Sonogram"),
             "<name>Sonogram button</name> enables or disables the sonogram."));
    // The form of the settings window is decided here, once, by the command stored with the
    // button.
    Add(false, nullptr, fullSettings ? Command::SettingsFull : Command::Settings,
        text(u"Settings", NString(u"Settings"),
             "<name>Settingsbutton</name> shows settings of the analyzer and sonogram."));
    // Without the option no button and no entry exist, so GetButton returns null for this id; the
    // same holds for "Pre" below.
    if (sideChainButton) {
        NButton& button = text(u"Side-chain", NString(u"Side-chain"),
                               "<name>Side-chain button</name> makes the analyzer & sonogram work with the "
                               "sidechain signal instead of the normal input.");
        button.SetFont(NStdFont::Small);
        Add(false, &SideChainFlag, Command::None, button);
    }
    if (preButton) {
        NButton& button = text(u"Pre", NString(u"Pre"),
                               "<name>Pre button</name> makes the analyzer & sonogram work with the input "
                               "signal instead of the output.");
        button.SetFont(NStdFont::Small);
        Add(false, &PreFlag, Command::None, button);
    }
    Add(true, &FreezeFlag, Command::None,
        icon(u"Pause", NStdIcon::Pause,
             "<name><img icon=pause> button</name> stops the analyzer temporarily."));
    Add(true, &NormalizeFlag, Command::None,
        icon(
            u"Normalize", NStdIcon::Up,
            "<name><img icon=up> button</name> controls the normalization, which makes the loudest frequency "
            "reach 0dB."));
    Add(true, nullptr, Command::Reset,
        icon(u"Reset", NStdIcon::Cancel,
             "<name><img icon=Cancel> button</name> resets analyzer state. This is particularly useful when "
             "analyzing infinite average and maximum."));
    Add(true, nullptr, Command::Copy,
        icon(
            u"Copy", NStdIcon::ClipboardCopy,
            "<name><img icon=ClipboardCopy> button</name> copies current analysis to clipboard. Then you can "
            "use the paste button to show the analysis in any of analyzer instanced."));
    Add(true, nullptr, Command::Paste,
        icon(u"Paste", NStdIcon::ClipboardPaste,
             "<name><img icon=ClipboardPaste> button</name> pastes analysis from the system clipboard and "
             "displays it in the graph."));

    // The switches have been created without looking at the settings, so they take their first
    // state here, after all entries exist.
    Refresh();
}

NSpectralAnalyzerToolbar::~NSpectralAnalyzerToolbar() = default;

void NSpectralAnalyzerToolbar::Add(bool icon, Flag flag, Command command, NButton& button) {
    // An empty flag converts to false, which leaves the button a plain push button.
    button.SetSwitchable(static_cast<bool>(flag));
    // A click inverts the flag, so the switch must be able to go off as well as on.
    if (flag)
        button.SetMaySwitchOff(true);
    // Icon buttons keep their own width, of the one size that every icon button of the editor has; the
    // text buttons share the row's room.
    if (icon) {
        button.SetLayoutRatio(0, 0);
        NMakeIconButtonSquare(button);
    }
    button.clickEvent.AddHandler(this, &NSpectralAnalyzerToolbar::OnClick);
    // The flag is moved only here, after the tests above have used it. The watch is stored beside
    // the raw pointer because the button may be destroyed before the toolbar; the pointer may be
    // followed only while the watch is alive.
    entries_.push_back(Entry{button.Watch(), &button, std::move(flag), command, icon});
}

// Entries whose button is gone are skipped before the pointer is used. The result is null when no
// living button has the id.
NButton* NSpectralAnalyzerToolbar::GetButton(const NString& id) const {
    for (const Entry& entry : entries_)
        if (entry.watch.IsAlive() && entry.button->GetID() == id)
            return entry.button;
    return nullptr;
}

// Works in two passes: all flags are read in one go under the lock, then the buttons are updated
// without it, so the lock is not held during any work on controls.
void NSpectralAnalyzerToolbar::Refresh() {
    NSpectralAnalyzerAdvanced& analyzer = view_.GetAnalyzer();
    std::vector<bool> states;
    states.reserve(entries_.size());
    {
        NSynchronizerLocker locker(analyzer.GetLock());
        // Push buttons get false as a placeholder, which keeps states at the same indices as
        // entries_ for the second pass.
        for (const Entry& entry : entries_)
            states.push_back(entry.flag && entry.flag(analyzer.Settings()));
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        // A switch that already shows its flag is left alone, which avoids a needless repaint.
        if (entry.flag && entry.watch.IsAlive() && entry.button->IsSwitched() != states[i])
            entry.button->SetSwitched(states[i]);
    }
}

void NSpectralAnalyzerToolbar::OnClick(NOnClickParams& params) {
    // The watch is tested before the pointers are compared, so an entry of a destroyed button
    // cannot match a new button at the same address.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.watch.IsAlive() && entry.button == params.sender;
    });
    if (found == entries_.end())
        return;
    // A copy, so nothing below depends on the element staying in place in entries_.
    const Entry entry = *found;
    if (entry.flag) {
        // The button toggled its own state already; the setting is what counts, and another thread may
        // have changed it since the last refresh.
        const bool on = NToggleAnalyzerFlag(view_.GetAnalyzer(), entry.flag);
        // Shows the value the toggle returned. If the setting was on while the button still showed
        // off, the click turns the setting off, and the button goes back to off instead of staying
        // on.
        if (entry.watch.IsAlive())
            entry.button->SetSwitched(on);
    }
    // Runs after the toggle has released the lock, so the view already finds the new flag value.
    // Push buttons come straight here.
    Run(entry.command);
}

void NSpectralAnalyzerToolbar::Run(Command command) {
    switch (command) {
    // For "Pause", "Normalize", "Side-chain" and "Pre" the flag written in OnClick is the whole
    // effect.
    case Command::None:
        break;
    case Command::Enable:
        view_.OnEnable();
        break;
    case Command::MicroSonogram:
        view_.OnEnableMicroSonogram();
        break;
    case Command::Sonogram:
        view_.OnSonogramEnable();
        break;
    case Command::Settings:
        view_.OnShowSettings();
        break;
    case Command::SettingsFull:
        view_.OnShowSettingsFull();
        break;
    case Command::Reset:
        view_.OnReset();
        break;
    case Command::Copy:
        view_.OnCompareCopy();
        break;
    case Command::Paste:
        view_.OnComparePaste();
        break;
    }
}
