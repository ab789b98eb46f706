/*
 * Supplies corrected English wording for fixed texts whose spelling in the code must not change,
 * because that spelling is the lookup key. A constant array pairs each key with its display text,
 * and a translation table is built from it on demand. Nothing is built when the hook is added: the
 * hook runs as a module initialises, and only then is a table made and installed. Correcting a
 * displayed text therefore means editing its display string here, not the key.
 */
#include "hosts/entries/NEnglishTexts.h"

#include "data/module/NModule.h"

namespace {

// One correction. Both members point to string literals, which live as long as the library, so
// nothing here owns or frees memory.
struct EnglishText {
    // The text exactly as the code passes it for translation. Mending a slip here, such as
    // "preseved" in the ABCD question, would leave the entry without a match, and the uncorrected
    // text would show.
    const char* key;
    // Shown in place of the key. It must keep the key's placeholders and markup: the ABCD morphing
    // question gets its preset letter put in for {0} after the translation.
    const char* display;
};

// Being constexpr, the array needs no initialisation at run time and is complete even for code
// that runs while the library loads. Neighbouring literals join into one string, so where a text
// is split across lines does not matter, but each space at a split does.
constexpr EnglishText kEnglishTexts[] = {
    {"Default editor size has successfuly been set.", "Default editor size has successfully been set."},
    {"Default settings have successfuly been set.", "Default settings have successfully been set."},
    {"Default editor size and style has successfuly been reverted to original settings. Please restart your "
     "host for the changes to take effect.",
     "Default editor size and style have successfully been reverted to the original settings. Please restart "
     "your host for the changes to take effect."},
    {"Preset {0} is currently selected, which means that the changes you have made using ABCD morphing will "
     "replace it. ABCD morphing uses presets A,B,C and D, so next time you use it you would be morphing "
     "different presets, because you are going to change one of them.<p><p><b>Would you like to select "
     "preset E, so that the ABCD settings will be preseved?",
     "Preset {0} is currently selected, which means that the changes you have made using ABCD morphing will "
     "replace it. ABCD morphing uses presets A, B, C and D, so next time you use it you would be morphing "
     "different presets, because you are going to change one of them.<p><p><b>Would you like to select "
     "preset E, so that the ABCD settings will be preserved?"},
    {"<p><b>Show confirmations for destructive actions</b><p>Should a confirmation window be shown when "
     "reseting settings etc.?",
     "<p><b>Show confirmations for destructive actions</b><p>Should a confirmation window be shown when "
     "resetting settings etc.?"},
    {"Sets current settings as defaults which will be used everytime the plugin is open.",
     "Sets the current settings as defaults, which will be used every time the plugin is opened."},
    {"Makes the rows covert the entire area if possible.",
     "Makes the rows cover the entire area if possible."},
    {"<name>Smoothness</name> makes the analyser smooth out the curve, so it contains less buming. It "
     "approximates energy in each frequency and resulting graph should be easier to understand.",
     "<name>Smoothness</name> makes the analyser smooth out the curve, so it contains fewer bumps. It "
     "approximates the energy at each frequency, and the resulting graph should be easier to understand."},
    {"<name>Settingsbutton</name> shows settings of the analyzer and sonogram.",
     "<name>Settings button</name> shows the settings of the analyzer and sonogram."},
    {"<name><img icon=ClipboardCopy> button</name> copies current analysis to clipboard. Then you can use "
     "the "
     "paste button to show the analysis in any of analyzer instanced.",
     "<name><img icon=ClipboardCopy> button</name> copies the current analysis to the clipboard. Then you "
     "can "
     "use the paste button to show the analysis in any analyzer instance."},
    {"<name>Areas button</name> displays settings of visual areas, which are useful for better orientation "
     "if "
     "frequency spectrum.",
     "<name>Areas button</name> displays settings of visual areas, which are useful for better orientation "
     "in "
     "the frequency spectrum."},
    {"<name>! button</name> resets the plugin state. You can use it to force to plugin to rereport latency "
     "to "
     "the host and to avoid any audio problems."
     "<p>Some effects change their look-ahead latency with their settings. After such a change the host may "
     "keep playing the track with the latency it was told before; the button reports the new latency, and "
     "the track plays in time again.</p>"
     "<p>When a malfunctioning plug-in placed before this one feeds it extremely high values, the filters "
     "may "
     "keep ringing or stay silent after the fault is gone. The button resets the filters, so that playback "
     "can start again.</p>",
     "<name>! button</name> resets the plugin state. You can use it to force the plugin to report its "
     "latency "
     "to the host again and to avoid any audio problems."
     "<p>Some effects change their look-ahead latency with their settings. After such a change the host may "
     "keep playing the track with the latency it was told before; the button reports the new latency, and "
     "the track plays in time again.</p>"
     "<p>When a malfunctioning plug-in placed before this one feeds it extremely high values, the filters "
     "may "
     "keep ringing or stay silent after the fault is gone. The button resets the filters, so that playback "
     "can start again.</p>"},
};

// Makes a fresh table on each run, since the previous one goes with the module it was installed
// for. The module argument is there for the hook's signature and is not used.
void InstallEnglishTexts(NModule&) {
    NInstallTranslationTable(NMakeEnglishTranslationTable());
}

// Has static storage, so it outlives the call that registers it and is still there when a module
// initialises later.
constexpr NModule::Hook kEnglishTextsHook{"English texts", nullptr, &InstallEnglishTexts, nullptr};

} // namespace

// Each call builds a separate table that belongs to the caller, so one can be made and inspected
// without installing it or having a module.
std::unique_ptr<NTranslationTable> NMakeEnglishTranslationTable() {
    auto table = std::make_unique<NTranslationTable>();
    for (const EnglishText& text : kEnglishTexts)
        table->Add(NString(text.key), NString(), NString(text.display));
    return table;
}

// Only registers the hook, so it has to run before the module that should get the table
// initialises.
void NAddEnglishTextsModuleHook() noexcept {
    NModule::AddHook(kEnglishTextsHook);
}
