#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NObject;
class NXMLItem;

/// Shows the name dialog of a new preset, owned by `parent`, with `message` and `text` as the proposal;
/// on confirmation puts the entered text into `text` and returns true, false when cancelled. The window
/// layer installs it.
using NPresetNameDialog = bool (*)(const NString& message, NString& text, NObject* parent);

/// Installs the dialog that `NPromptNewPresetName` shows; null removes it.
void NSetPresetNameDialog(NPresetNameDialog dialog) noexcept;

/// The name prompt of the classes whose presets are shown by name. With `keepName` the item keeps its name
/// and the result is true at once. Otherwise proposes the translated "Preset " followed by
/// `presetCount` + 1, asks again while the text entered is empty, and sets the item's "name" to the text as
/// entered. False, with the item untouched, when the user cancels or no dialog is installed.
bool NPromptNewPresetName(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
