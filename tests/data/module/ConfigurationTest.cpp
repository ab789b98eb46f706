/*
 * Saves one sample item as the plug-in configuration and as a module's global configuration, then
 * loads each file again and compares the content. Both paths lie below the redirected data root.
 * The plug-in test also compares the file byte for byte, which pins down the layout that the
 * reading side would otherwise hide.
 */
#include "data/module/NConfiguration.h"
#include "data/module/NModule.h"

#include "../support/DataTestSupport.h"
#include "ModuleTestSupport.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using testsupport::Utf8;

/// A configuration with an attribute, a text with runs of blanks and a nested item.
void FillConfiguration(NXMLItem& item) {
    // This name does not reach the file: saving renames the root to "Configuration".
    item.SetName("settings");
    item.SetAttribute("version", "2");
    NXMLItem* window = item.AddSubItem("Window", "  left   and\tright ");
    window->SetAttributeInt("width", 550);
    window->AddSubItem("Empty");
}

// The ASSERT leaves this helper alone, not the calling test, but still marks that test as failed.
void ExpectConfiguration(const NString& path) {
    NXMLItem read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(Utf8(read.Name()), "Configuration");
    EXPECT_EQ(Utf8(read.GetRequiredAttribute("version")), "2");
    // The item was written as "Window", so this lookup also checks that names match in any case.
    NXMLItem* window = read.GetRequiredSubItem("window");
    // Reading trims the ends and turns each run of blanks or tabs into one blank: "  left
    // and\tright " becomes "left and right".
    EXPECT_EQ(Utf8(window->Text()), "left and right");
    EXPECT_EQ(Utf8(window->GetRequiredAttribute("width")), "550");
    EXPECT_NE(window->FindSubItem("Empty"), nullptr);
}

TEST(Configuration, ThePlugInConfigurationIsSavedInTheMakersFolder) {
    const NString path = NGetPluginConfigurationPath();
    EXPECT_EQ(Utf8(path), testsupport::DataRoot() + "/UserAppData/Nimbrel/NPluginConfiguration.xml");
    // Taking the folder away after the path was asked for makes the save itself create it again.
    std::filesystem::remove_all(testsupport::DataRoot() + "/UserAppData/Nimbrel");
    NXMLItem item;
    FillConfiguration(item);
    NSavePluginConfiguration(item);
    // The rename changes the caller's item, not a copy of it.
    EXPECT_EQ(Utf8(item.Name()), "Configuration");
    ExpectConfiguration(path);
    // Indented, with the declaration, and every line ending in a line feed alone.
    std::ifstream file(testsupport::DataRoot() + "/UserAppData/Nimbrel/NPluginConfiguration.xml",
                       std::ios::binary);
    // The text keeps its blanks and tab in the file, so they are folded when it is read, not when
    // it is written.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Configuration version=\"2\">\n"
              "\t<Window width=\"550\">\n"
              "\t\t  left   and\tright \n"
              "\t\t<Empty/>\n"
              "\t</Window>\n"
              "</Configuration>\n");
}

TEST(Configuration, TheGlobalConfigurationIsSavedInTheModulesFolder) {
    NModule module;
    module.SetName("Config Test");
    // The module's name becomes a folder of its own, which keeps this file apart from the plug-in
    // configuration one level up.
    const NString path = NGetGlobalConfigurationPath(module);
    EXPECT_EQ(Utf8(path),
              testsupport::DataRoot() + "/UserAppData/Nimbrel/Config Test/GlobalConfiguration.xml");
    NXMLItem item;
    FillConfiguration(item);
    NSaveGlobalConfiguration(module, item);
    ExpectConfiguration(path);
}

} // namespace
