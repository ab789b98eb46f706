#pragma once

#include "foundation/text/NString.h"

class NModule;
class NXMLItem;

/// The user's remembered choice of style: the file "Style.cfg" in the library's own data folder, an XML
/// document in UTF-8 whose root "StyleConfiguration" carries "Style" (the style's name), "maincolor0" to
/// "maincolor3" (colour texts) and "ResizeX" and "ResizeY". Every editor of the process starts from it, and
/// the style command writes it.
///
/// GUI thread; the file is shared by every instance of the plug-in.

/// `NModule::GetOwnDataPath` joined with "Style.cfg".
NString NGetStyleConfigurationPath(const NModule& module);

/// Makes `settings` the configuration of a fresh installation: the root "StyleConfiguration" with "Style"
/// "Default (light)" and the four main colours, and nothing else.
void NMakeDefaultStyleConfiguration(NXMLItem& settings);

/// Reads the file into `settings`; when it is missing, unreadable or holds no element (or there is no
/// module), `settings` becomes the default configuration. Never throws `NException`.
void NReadStyleConfiguration(const NModule* module, NXMLItem& settings);

/// Writes `settings` as the file, in UTF-8, replacing the old file only when all of it was written. Throws
/// `NException` when it cannot be written.
void NWriteStyleConfiguration(const NModule& module, const NXMLItem& settings);
