#include "plugin/effect/NPluginGroupPresets.h"

#include "plugin/effect/NPlugin.h"
#include "presets/NPresetNamePrompt.h"

NPluginGroupPresetManager::NPluginGroupPresetManager(NPlugin& plugin, int32_t first,
                                                     const NString& libraryName)
    : plugin_(plugin), first_(first) {
    SetLibraryName(libraryName);
}

bool NPluginGroupPresetManager::LoadManaged(NXMLItem& item, NObject*) {
    plugin_.LoadParameterGroup(first_, item);
    return true;
}

bool NPluginGroupPresetManager::StoreManaged(NXMLItem& item, int32_t presetCount, NObject* parent,
                                             bool keepName) {
    if (!NPromptNewPresetName(item, presetCount, parent, keepName))
        return false;
    plugin_.StoreParameterGroup(first_, item);
    return true;
}
