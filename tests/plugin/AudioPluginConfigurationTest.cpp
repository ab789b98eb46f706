/*
 * Checks how a plug-in's preferences are kept in two XML files, one for the plug-in and one
 * global. The tests set values through the configuration object and read the files directly, or
 * write a file by hand and ask the object for its values. State stands in for a plug-in, so that
 * saved default settings can be followed from one instance through the global file into another.
 * Each test begins without files, which the fixture sees to.
 */
#include "plugin/NAudioPluginConfiguration.h"

#include "ConfigurationTestSupport.h"
#include "PluginTestSupport.h"
#include "data/module/NConfiguration.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ConfigurationTest;
using testsupport::Utf8;

/// A plug-in state of two numbers; a load can be made to fail after the first.
class State : public NPluginState {
public:
    // One method serves both directions, chosen by IsStoring. A load with failHalfWay set throws
    // once first is assigned, which leaves second at its old value.
    void Store(NStoreContext& context) override {
        NXMLItem& item = context.GetItem();
        if (context.IsStoring()) {
            item.SetAttributeInt("first", first);
            item.SetAttributeInt("second", second);
            return;
        }
        first = static_cast<int>(context.GetAttribute("first").ToInteger());
        if (failHalfWay)
            throw NException("damaged state");
        second = static_cast<int>(context.GetAttribute("second").ToInteger());
        ++initialisations; // a complete load sets processing up itself
    }
    void InitProcessing() override { ++initialisations; }

    int first = 0;
    int second = 0;
    bool failHalfWay = false;
    // Counts set-ups by either route, a complete load or InitProcessing, so a test can tell a
    // missing one from a doubled one.
    int initialisations = 0;
};

TEST_F(ConfigurationTest, WithoutFilesEveryKeyHasItsDefault) {
    EXPECT_FALSE(configuration_.GetSurround());
    EXPECT_TRUE(configuration_.GetConfirmationEnabled());
    // Unlike the plain flags, this one tells "not stored" from a stored false.
    EXPECT_EQ(configuration_.LoadTabletMode(), std::nullopt);
    // Knobs is the default that the fixture passes to the configuration object.
    EXPECT_EQ(configuration_.GetEditorMode(), NEditorMode::Knobs);
    EXPECT_EQ(configuration_.GetDefaultSize(1280), (NEditorSize{0, 0}));
    State state;
    EXPECT_FALSE(configuration_.LoadDefaultSettings(state));
    EXPECT_EQ(state.initialisations, 0);

    // The old name and attribute must both be gone afterwards: a load replaces the item's content
    // and does not merge into it.
    NXMLItem item("stale");
    item.SetAttribute("x", "1");
    configuration_.LoadGlobalConfiguration(item);
    EXPECT_EQ(Utf8(item.Name()), "Configuration");
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);
    // No file is no failure: its defaults are what it holds.
    item.SetAttribute("x", "1");
    EXPECT_TRUE(configuration_.LoadPluginConfiguration(item));
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);
}

TEST_F(ConfigurationTest, PlugInKeysAreWrittenBesideEachOther) {
    configuration_.SetSurround(true);
    configuration_.SetConfirmationEnabled(false);
    configuration_.StoreTabletMode(true);
    EXPECT_TRUE(configuration_.GetSurround());
    EXPECT_FALSE(configuration_.GetConfirmationEnabled());
    EXPECT_EQ(configuration_.LoadTabletMode(), true);
    // Reading the file itself shows that each setter kept the keys written before it.
    const NXMLItem file = ReadFile(NGetPluginConfigurationPath());
    EXPECT_EQ(Utf8(file.GetAttributeOr("Surround", NString())), "1");
    EXPECT_EQ(Utf8(file.GetAttributeOr("ConfirmationEnabled", NString())), "0");
    EXPECT_EQ(Utf8(file.GetAttributeOr("TabletMode", NString())), "1");
}

TEST_F(ConfigurationTest, FlagsReadTheLowByteOfTheirNumber) {
    // 256 is 0x100 with a low byte of 0, hence false; 257 is 0x101 and -1 ends in 0xFF, hence
    // true. Text that is not a number counts as 0.
    const std::pair<const char*, bool> cases[] = {{"256", false}, {"257", true}, {"0", false},
                                                  {"-1", true},   {"x", false},  {"", false}};
    for (const auto& [text, flag] : cases) {
        WriteFile(NGetPluginConfigurationPath(),
                  std::string("<Configuration Surround=\"") + text + "\" TabletMode=\"" + text + "\"/>");
        EXPECT_EQ(configuration_.GetSurround(), flag) << text;
        // An empty optional would not equal false, so even an empty attribute has to come back as
        // a value.
        EXPECT_EQ(configuration_.LoadTabletMode(), flag) << text;
    }
}

TEST_F(ConfigurationTest, EditorModesAreStoredByName) {
    // Names match in any case. An unknown or empty name gives Sliders and not the product's
    // default of Knobs, which applies when there is no usable attribute.
    const std::pair<const char*, NEditorMode> cases[] = {{"buttons", NEditorMode::Buttons},
                                                         {"KNOBS", NEditorMode::Knobs},
                                                         {"Sliders", NEditorMode::Sliders},
                                                         {"Dials", NEditorMode::Sliders},
                                                         {"", NEditorMode::Sliders}};
    for (const auto& [text, mode] : cases) {
        WriteFile(GlobalPath(), std::string("<Configuration EditorMode=\"") + text + "\"/>");
        EXPECT_EQ(configuration_.GetEditorMode(), mode) << text;
    }
    configuration_.SetEditorMode(NEditorMode::Buttons);
    EXPECT_EQ(Utf8(ReadFile(GlobalPath()).GetAttributeOr("EditorMode", NString())), "Buttons");
    // A mode without a name is stored as empty text. The fallback "none" would show up if the
    // attribute were missing instead.
    configuration_.SetEditorMode(static_cast<NEditorMode>(7));
    EXPECT_EQ(Utf8(ReadFile(GlobalPath()).GetAttributeOr("EditorMode", NString("none"))), "");
}

TEST_F(ConfigurationTest, TheDefaultSizeBelongsToOneProductAndStaysInsideTheWorkArea) {
    configuration_.SetDefaultSize({2000, 700});
    // The size is stored as it was given; limits apply only when it is read.
    EXPECT_EQ(Utf8(ReadFile(GlobalPath()).GetAttributeOr("DefaultSizeTest", NString())), "2000,700");
    // The width is held to 32 below the work area, 1280 - 32 = 1248, while the height of 700
    // stays. Without a work area nothing is cut.
    EXPECT_EQ(configuration_.GetDefaultSize(1280), (NEditorSize{1248, 700}));
    EXPECT_EQ(configuration_.GetDefaultSize(std::nullopt), (NEditorSize{2000, 700}));
    // Uses the same module but another product key, so it looks for an attribute of its own and
    // does not find the size stored for "Test".
    const NAudioPluginConfiguration sibling(module_, NString("Other"), NEditorMode::Sliders);
    EXPECT_EQ(sibling.GetDefaultSize(std::nullopt), (NEditorSize{0, 0}));

    configuration_.ResetDefaultSize();
    EXPECT_EQ(configuration_.GetDefaultSize(std::nullopt), (NEditorSize{0, 0}));

    // Either separator is accepted. A missing, negative, zero or non-numeric part voids the whole
    // size, giving 0 by 0.
    const std::pair<const char*, NEditorSize> stored[] = {{"640;480", {640, 480}}, {"640,480", {640, 480}},
                                                          {"640", {0, 0}},         {"-5,480", {0, 0}},
                                                          {"640,0", {0, 0}},       {"wide,tall", {0, 0}}};
    for (const auto& [text, size] : stored) {
        WriteFile(GlobalPath(), std::string("<Configuration DefaultSizeTest=\"") + text + "\"/>");
        EXPECT_EQ(configuration_.GetDefaultSize(std::nullopt), size) << text;
    }
}

TEST_F(ConfigurationTest, DefaultSettingsComeBackIntoANewInstance) {
    // Stored first, to show below that saving the settings keeps the other keys of the file.
    configuration_.SetEditorMode(NEditorMode::Buttons);
    State current;
    current.first = 11;
    current.second = 22;
    ASSERT_NO_THROW(configuration_.SetDefaultSettingsToCurrent(current));

    // Compressed, as hexadecimal digits, beside the other keys.
    const NXMLItem file = ReadFile(GlobalPath());
    EXPECT_EQ(Utf8(file.GetAttributeOr("EditorMode", NString())), "Buttons");
    const NXMLItem* stored = file.FindSubItem("DefaultSettings");
    ASSERT_NE(stored, nullptr);
    // -1 means not found: the attribute names of the state must not be readable in the stored
    // text.
    EXPECT_EQ(stored->Text().FindNoCase("first"), -1);

    State fresh;
    EXPECT_TRUE(configuration_.LoadDefaultSettings(fresh));
    EXPECT_EQ(fresh.first, 11);
    EXPECT_EQ(fresh.second, 22);
    // The load has already set processing up, so LoadDefaultSettings must not do it a second time.
    EXPECT_EQ(fresh.initialisations, 1);
}

TEST_F(ConfigurationTest, ALoadThatFailsHalfWayReportsFailureAfterSettingProcessingUp) {
    State current;
    current.first = 5;
    current.second = 6;
    ASSERT_NO_THROW(configuration_.SetDefaultSettingsToCurrent(current));
    State fresh;
    fresh.failHalfWay = true;
    EXPECT_FALSE(configuration_.LoadDefaultSettings(fresh));
    EXPECT_EQ(fresh.first, 5);
    // The value 6 was saved but not reached, so the field keeps its initial 0.
    EXPECT_EQ(fresh.second, 0);
    // The exception leaves Store before its own count, so this one comes from InitProcessing being
    // called after the failure.
    EXPECT_EQ(fresh.initialisations, 1);
}

TEST_F(ConfigurationTest, UndecodableDefaultSettingsLeaveTheStateAlone) {
    // "zz" is not hexadecimal; the longer texts are, but do not yield a state. In each case the
    // failure must come before Store touches the object.
    for (const char* text : {"", "zz", "0102030405", "789C"}) {
        WriteFile(GlobalPath(), std::string("<Configuration><defaultsettings>") + text +
                                    "</defaultsettings></Configuration>");
        State state;
        // A marker that a load reaching the state would overwrite or at least accompany with a
        // set-up.
        state.first = 3;
        EXPECT_FALSE(configuration_.LoadDefaultSettings(state)) << text;
        EXPECT_EQ(state.first, 3) << text;
        EXPECT_EQ(state.initialisations, 0) << text;
    }
}

TEST_F(ConfigurationTest, ADamagedFileIsWrittenAnewWithTheKeysSet) {
    // The mismatched tags make the document malformed, so even the attribute ahead of them is not
    // used.
    WriteFile(GlobalPath(), "<Configuration EditorMode=\"Buttons\"><a></b></Configuration>");
    EXPECT_EQ(configuration_.GetEditorMode(), NEditorMode::Knobs); // nothing usable: the default
    configuration_.SetDefaultSize({600, 400});
    const NXMLItem file = ReadFile(GlobalPath());
    EXPECT_EQ(Utf8(file.GetAttributeOr("DefaultSizeTest", NString())), "600,400");
    // Only the new key is there: the EditorMode of the damaged file is not carried over.
    EXPECT_EQ(file.GetAttributes().GetCount(), 1);
}

} // namespace
