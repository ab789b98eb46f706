/*
 * Keeps one process-wide dialog callback and calls it to name new presets, so this code needs no
 * window class.
 */
#include "presets/NPresetNamePrompt.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <atomic>

namespace {

std::atomic<NPresetNameDialog> gNameDialog{nullptr};

} // namespace

void NSetPresetNameDialog(NPresetNameDialog dialog) noexcept {
    gNameDialog.store(dialog);
}

bool NPromptNewPresetName(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) {
    if (keepName)
        return true;
    // Loaded once, so the null test and each round of the loop use the same dialog even if another
    // is installed meanwhile.
    const NPresetNameDialog dialog = gNameDialog.load();
    if (dialog == nullptr)
        return false;
    const NString message = NTranslate("Enter name of the new preset");
    // Widened before the addition, so INT32_MAX cannot overflow; a count of 4 proposes 5.
    NString text = NTranslate("Preset ") + NIntegerToString(int64_t{presetCount} + 1);
    do {
        if (!dialog(message, text, parent))
            return false;
    } while (text.IsEmpty());
    item.SetAttribute(NString("name"), text);
    return true;
}
