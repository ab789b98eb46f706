#include "data/module/NConfiguration.h"

#include "data/files/NFileSystem.h"
#include "data/files/NSystemFolders.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NPathText.h"

namespace {

void SaveConfiguration(NXMLItem& item, const NString& path) {
    NCreatePath(NGetDirectoryFromPath(path));
    item.SetName("Configuration");
    item.SaveToFile(path, false, "utf-8");
}

} // namespace

NString NGetPluginConfigurationPath() {
    return NJoinPath(NGetSystemPath(NSystemFolder::UserData), "NPluginConfiguration.xml");
}

NString NGetGlobalConfigurationPath(const NModule& module) {
    return NJoinPath(module.GetOwnDataPath(), "GlobalConfiguration.xml");
}

void NSavePluginConfiguration(NXMLItem& item) {
    SaveConfiguration(item, NGetPluginConfigurationPath());
}

void NSaveGlobalConfiguration(const NModule& module, NXMLItem& item) {
    SaveConfiguration(item, NGetGlobalConfigurationPath(module));
}
