/*
 * Gives each configuration test a module, a configuration object and an empty maker folder. The
 * folder is deleted before and after every test, so the files a test finds are those it caused
 * itself. ReadFile and WriteFile reach the disk without going through the configuration object.
 */
#pragma once

#include "PluginTestSupport.h"
#include "data/module/NConfiguration.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "plugin/NAudioPluginConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

/// A product "Configuration Test" with the product key "Test" and the default editor mode knobs, on a
/// machine without configuration files.
class ConfigurationTest : public ::testing::Test {
protected:
    ConfigurationTest() { module_.SetName("Configuration Test"); }

    void SetUp() override { std::filesystem::remove_all(MakerFolder()); }
    void TearDown() override { std::filesystem::remove_all(MakerFolder()); }

    static std::filesystem::path MakerFolder() { return DataRoot() + "/UserAppData/Nimbrel"; }
    NString GlobalPath() const { return NGetGlobalConfigurationPath(module_); }

    static NXMLItem ReadFile(const NString& path) {
        NXMLItem item;
        // An EXPECT, because the ASSERT forms need a function that returns void.
        EXPECT_TRUE(item.LoadFromFile(path));
        return item;
    }
    static void WriteFile(const NString& path, const std::string& content) {
        const std::filesystem::path native(Utf8(path));
        // SetUp removed the folders, so the first write has to make them again.
        std::filesystem::create_directories(native.parent_path());
        // The temporary stream closes at the end of the statement, so the content is written
        // before the test goes on.
        std::ofstream(native, std::ios::binary) << content;
    }

    // Must stay ahead of configuration_, whose initializer uses it.
    NModule module_;
    NAudioPluginConfiguration configuration_{module_, NString("Test"), NEditorMode::Knobs};
};

} // namespace testsupport
