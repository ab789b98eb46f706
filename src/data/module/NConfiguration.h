#pragma once

#include "foundation/text/NString.h"

class NModule;
class NXMLItem;

// The two configuration files: XML documents in UTF-8, indented, with the root element "Configuration".
// The plug-in configuration is shared by all plug-ins of the maker on the user's account; the global
// configuration belongs to one module. The keys inside belong to the plug-in framework, which reads the
// files with `NXMLItem::LoadFromFile`.

/// "NPluginConfiguration.xml" in the maker's per-user data folder.
NString NGetPluginConfigurationPath();

/// "GlobalConfiguration.xml" in the module's own data folder, which is created when missing.
NString NGetGlobalConfigurationPath(const NModule& module);

/// Names the item "Configuration" and writes it to the plug-in configuration, creating the maker's folder
/// when it is missing. The old file is replaced only when the new one has been written whole. File and
/// folder errors pass on.
void NSavePluginConfiguration(NXMLItem& item);

/// Names the item "Configuration" and writes it to the module's global configuration, as
/// `NSavePluginConfiguration`.
void NSaveGlobalConfiguration(const NModule& module, NXMLItem& item);
