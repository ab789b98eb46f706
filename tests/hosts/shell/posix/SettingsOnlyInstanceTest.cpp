// An instance that only reads settings (the morph window's reader of preset slots) reads nothing from the
// user's folders and starts no thread, while an ordinary instance of the same effect does both.

#include "../../../plugin/PluginTestSupport.h"
#include "../ShellTestSupport.h"
#include "data/module/NLibraryEntry.h"
#include "presets/NPresetLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>

namespace {

using shelltest::GainEffectInterface;

/// The threads of this process.
std::ptrdiff_t ThreadCount() {
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? -1 : std::distance(tasks, std::filesystem::directory_iterator());
}

struct Made {
    std::unique_ptr<NNimbrelAudioEffectPlugin> plugin;
    std::ptrdiff_t newThreads = 0;
};

Made MakeInstance(bool settingsOnly) {
    Made made;
    const std::ptrdiff_t before = ThreadCount();
    made.plugin = std::make_unique<NNimbrelAudioEffectPlugin>();
    made.plugin->GetProcessingContext().settingsOnly = settingsOnly;
    made.plugin->Initialize("Settings Only", "Maker", &GainEffectInterface, {550, 400});
    made.newThreads = ThreadCount() - before;
    return made;
}

TEST(SettingsOnlyInstance, ReadsNoPresetLibraryNorDefaultSettingsAndStartsNoThread) {
    ASSERT_GT(ThreadCount(), 0);
    const NModuleUser module; // the plug-in configuration is the module's
    // The user's preset library holds one preset, and the default settings set Gain to 12 dB (0.75).
    {
        Made writer = MakeInstance(false);
        NXMLItem root(writer.plugin->GetPresetManager().GetLibraryName());
        root.AddSubItem(NString("preset"))->SetAttribute(NString("name"), NString("Stored"));
        NSavePresetLibrary(root, writer.plugin->GetPresetManager().GetPresetFilePath());
        writer.plugin->SetParameter(0, 0.75, false);
        NString failure;
        ASSERT_TRUE(writer.plugin->SetDefaultSettingsToCurrent(&failure)) << testsupport::Utf8(failure);
    }
    const Made ordinary = MakeInstance(false);
    EXPECT_EQ(ordinary.plugin->GetFactoryPresets().GetCount(), 1);
    EXPECT_GE(ordinary.newThreads, 1);
    EXPECT_DOUBLE_EQ(ordinary.plugin->GetParameter(0), 0.75);

    const Made reader = MakeInstance(true);
    EXPECT_EQ(reader.plugin->GetFactoryPresets().GetCount(), 0);
    EXPECT_EQ(reader.newThreads, 0);
    EXPECT_DOUBLE_EQ(reader.plugin->GetParameter(0), 0.5);
    // What its holder loads is all it has.
    NXMLItem settings("settings");
    {
        NStoreContext store(NStoreContext::Direction::Store, settings);
        ordinary.plugin->StoreSettings(store);
    }
    NStoreContext load(NStoreContext::Direction::Load, settings);
    reader.plugin->StoreSettings(load);
    EXPECT_DOUBLE_EQ(reader.plugin->GetParameter(0), 0.75);
}

} // namespace
