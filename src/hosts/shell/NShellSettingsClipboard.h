#pragma once

#include <cstdint>
#include <vector>

class NXMLItem;

// The plug-in's settings on the clipboard: one element "NAudioPluginSettings" holding what a preset holds,
// as compact UTF-8 XML without declaration, followed by a zero byte, under the registered format of the
// same name (`NNimbrelAudioEffectPlugin::CopySettings` and `PasteSettings`).

/// The clipboard's block of that format, up to one byte beyond the state's size limit: what
/// `NReadSettingsClipboardBlock` needs to tell a block within the limit, without copying a huge one whole.
/// Throws the clipboard's `NException` when there is none.
std::vector<uint8_t> NGetSettingsClipboardBlock();

/// Reads a block of that format, which another instance or another program put there, up to its first
/// zero byte. True, with the element in `settings`, only for one whole document within the state's size
/// limit whose root is "NAudioPluginSettings"; false for anything else (empty, too large, not XML, cut
/// short, another root), and then `settings` is left as it was. Throws nothing but "Out of memory.".
bool NReadSettingsClipboardBlock(const std::vector<uint8_t>& block, NXMLItem& settings);
