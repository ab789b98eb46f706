// Preset libraries that tests and fuzz targets of the preset windows build item by item.
#pragma once

#include "data/xml/NXMLItem.h"
#include "foundation/text/NString.h"

#include <cstdint>

class NObject;

/// The managed object of a preset manager whose presets are only shown: every load succeeds and changes
/// nothing, and no preset is stored.
struct NInertPresetObject {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return false; }
};

/// Appends a folder named `name` to `parent`.
inline NXMLItem* NAddTestFolder(NXMLItem& parent, const char* name) {
    NXMLItem* folder = parent.AddSubItem(NString("Directory"));
    folder->SetAttribute(NString("Name"), NString(name));
    return folder;
}

/// Appends a preset to `folder`, named `name` and holding `value` in its "value" attribute; without the
/// attribute where null.
inline void NAddTestPreset(NXMLItem& folder, const char* name, const char* value = nullptr) {
    NXMLItem* preset = folder.AddSubItem(NString("preset"));
    if (name != nullptr)
        preset->SetAttribute(NString("name"), NString(name));
    if (value != nullptr)
        preset->SetAttribute(NString("value"), NString(value));
}
