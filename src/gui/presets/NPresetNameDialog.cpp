/*
 * Connects the preset name prompt to the text-entry dialog: installing registers a function
 * pointer, through which a prompt's message, text and parent reach the dialog.
 */
#include "gui/presets/NPresetNameDialog.h"

#include "foundation/NObject.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "presets/NPresetNamePrompt.h"

namespace {

bool ShowPresetNameDialog(const NString& message, NString& text, NObject* parent) {
    // A null parent, or one that is no control, becomes a null owner.
    NControl* owner = dynamic_cast<NControl*>(parent);
    return NShowEditTextDialog(NMakeTextContent(message, NContentData::kBuilderTextFormat), text, true, owner,
                               NString(), &NAllFilter, false);
}

} // namespace

void NInstallPresetNameDialog() noexcept {
    NSetPresetNameDialog(&ShowPresetNameDialog);
}
