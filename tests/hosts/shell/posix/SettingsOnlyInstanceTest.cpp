// An instance that only reads settings (the morph window's reader of preset slots) reads nothing from the
// user's folders and starts no thread, while an ordinary instance of the same effect does both.

#include "../../../plugin/PluginTestSupport.h"
#include "../ShellTestSupport.h"
#include "data/module/NLibraryEntry.h"
#include "presets/NPresetLibrary.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shelltest::GainEffectInterface;

/// The shell with its worker in view: the one thread an instance starts.
struct Instance : NNimbrelAudioEffectPlugin {
    using NNimbrelAudioEffectPlugin::HasBackgroundWork;
};

std::unique_ptr<Instance> MakeInstance(bool settingsOnly) {
    auto plugin = std::make_unique<Instance>();
    plugin->GetProcessingContext().settingsOnly = settingsOnly;
    plugin->Initialize("Settings Only", "Maker", &GainEffectInterface, {550, 400});
    return plugin;
}

TEST(SettingsOnlyInstance, ReadsNoPresetLibraryNorDefaultSettingsAndStartsNoThread) {
    const NModuleUser module; // the plug-in configuration is the module's
    // The user's preset library holds one preset, and the default settings set Gain to 12 dB (0.75).
    {
        const auto writer = MakeInstance(false);
        NXMLItem root(writer->GetPresetManager().GetLibraryName());
        root.AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("Stored"));
        NSavePresetLibrary(root, writer->GetPresetManager().GetPresetFilePath());
        writer->SetParameter(0, 0.75, false);
        NString failure;
        ASSERT_TRUE(writer->SetDefaultSettingsToCurrent(&failure)) << testsupport::Utf8(failure);
    }
    const auto ordinary = MakeInstance(false);
    EXPECT_EQ(ordinary->GetFactoryPresets().GetCount(), 1);
    EXPECT_TRUE(ordinary->HasBackgroundWork());
    EXPECT_DOUBLE_EQ(ordinary->GetParameter(0), 0.75);

    const auto reader = MakeInstance(true);
    EXPECT_EQ(reader->GetFactoryPresets().GetCount(), 0);
    EXPECT_FALSE(reader->HasBackgroundWork());
    EXPECT_DOUBLE_EQ(reader->GetParameter(0), 0.5);
    // What its holder loads is all it has.
    NXMLItem settings("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, settings);
        ordinary->StoreSettings(store);
    }
    NStoreContext load(NStoreContext::Direction::Load, settings);
    reader->StoreSettings(load);
    EXPECT_DOUBLE_EQ(reader->GetParameter(0), 0.75);
}

} // namespace
