// The English display texts: every fixed text with a slip of the pen shows corrected, once a module has
// initialised, and nothing else changes.
#include "hosts/entries/NEnglishTexts.h"

#include "../../gui/support/NTestText.h"

#include "data/module/NModule.h"
#include "foundation/NTranslate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One corrected text: the test looks up the whole key and expects wrong to be gone from the result
// and right to be in it. Both are fragments, so the rest of the shown text is not compared.
struct Slip {
    /// The fixed text as the code writes it.
    const char* key;
    // Must be copied from key letter for letter: its absence from the shown text means something
    // only if the key contains it.
    const char* wrong;
    // Must not already be a part of key. The full stop in "analyzer instance." is there for that:
    // without it the fragment would be found inside "analyzer instanced", and the last check of
    // the loop would fail.
    const char* right;
};

// The module test below takes the second entry by its index and spells out its corrected text, so
// that entry has to keep its place.
constexpr Slip kSlips[] = {
    {"Default editor size has successfuly been set.", "successfuly", "successfully"},
    {"Default settings have successfuly been set.", "successfuly", "successfully"},
    {"Default editor size and style has successfuly been reverted to original settings. Please restart your "
     "host for the changes to take effect.",
     "successfuly", "successfully"},
    {"Preset {0} is currently selected, which means that the changes you have made using ABCD morphing will "
     "replace it. ABCD morphing uses presets A,B,C and D, so next time you use it you would be morphing "
     "different presets, because you are going to change one of them.<p><p><b>Would you like to select "
     "preset E, so that the ABCD settings will be preseved?",
     "preseved", "preserved?"},
    {"<p><b>Show confirmations for destructive actions</b><p>Should a confirmation window be shown when "
     "reseting settings etc.?",
     "reseting", "resetting"},
    {"Sets current settings as defaults which will be used everytime the plugin is open.", "everytime",
     "every time"},
    {"Makes the rows covert the entire area if possible.", "covert", "cover the"},
    {"<name>Smoothness</name> makes the analyser smooth out the curve, so it contains less buming. It "
     "approximates energy in each frequency and resulting graph should be easier to understand.",
     "buming", "bumps"},
    {"<name>Settingsbutton</name> shows settings of the analyzer and sonogram.", "Settingsbutton",
     "Settings button"},
    {"<name><img icon=ClipboardCopy> button</name> copies current analysis to clipboard. Then you can use "
     "the "
     "paste button to show the analysis in any of analyzer instanced.",
     "analyzer instanced", "analyzer instance."},
    {"<name>Areas button</name> displays settings of visual areas, which are useful for better orientation "
     "if "
     "frequency spectrum.",
     "if frequency spectrum", "in the frequency spectrum"},
    {"<name>! button</name> resets the plugin state. You can use it to force to plugin to rereport latency "
     "to "
     "the host and to avoid any audio problems."
     "<p>Some effects change their look-ahead latency with their settings. After such a change the host may "
     "keep playing the track with the latency it was told before; the button reports the new latency, and "
     "the "
     "track plays in time again.</p>"
     "<p>When a malfunctioning plug-in placed before this one feeds it extremely high values, the filters "
     "may "
     "keep ringing or stay silent after the fault is gone. The button resets the filters, so that playback "
     "can start again.</p>",
     "to force to plugin", "to force the plugin"},
};

TEST(EnglishTexts, EverySlipShowsCorrectedAndAnyOtherTextAsWritten) {
    // The table is asked directly here, without a module or the global lookup.
    const std::unique_ptr<NTranslationTable> table = NMakeEnglishTranslationTable();
    for (const Slip& slip : kSlips) {
        const std::string shown = Utf8(table->Lookup(NString(slip.key), NString()));
        EXPECT_EQ(shown.find(slip.wrong), std::string::npos) << shown;
        EXPECT_NE(shown.find(slip.right), std::string::npos) << shown;
        EXPECT_EQ(std::string(slip.key).find(slip.right), std::string::npos) << "the case shows a change";
    }
    // The last one is the beginning of the first entry's key: a text is matched as a whole, so a
    // mere prefix comes back as written.
    for (const char* text : {"Settings", "Sample not loaded or too short.", "", "Default editor size has"}) {
        const NString key(text);
        EXPECT_EQ(Utf8(table->Lookup(key, NString())), text);
    }
    EXPECT_EQ(Utf8(table->Lookup(NString(kSlips[0].key), NString("elsewhere"))), kSlips[0].key)
        << "the texts translate in the empty context only";
}

TEST(EnglishTexts, EachModuleInstallsThemAsItInitialisesAndTakesThemAlong) {
    // Called once, before any module is made here; both rounds below rely on this one call.
    NAddEnglishTextsModuleHook();
    const NString key(kSlips[1].key);
    // Adding the hook changes no text by itself: the correction needs an initialised module.
    EXPECT_EQ(Utf8(NTranslate(key)), kSlips[1].key);
    // The second round shows that the hook outlasts the first module and serves the next one as
    // well.
    for (int round = 0; round < 2; ++round) {
        {
            // The inner scope ends the module's life before the check that follows it, which
            // expects the uncorrected text again.
            NModule module;
            EXPECT_EQ(Utf8(NTranslate(key)), kSlips[1].key) << "not before the initialisation";
            module.Initialize();
            EXPECT_EQ(Utf8(NTranslate(key)), "Default settings have successfully been set.");
        }
        EXPECT_EQ(Utf8(NTranslate(key)), kSlips[1].key) << "round " << round;
    }
}

} // namespace
