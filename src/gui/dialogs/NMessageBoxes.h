#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"

class NControl;

// The library's three standard message boxes. Each is modal: built, shown and destroyed inside one call
// on the GUI thread, returning when the user has answered. The message is content the caller built from
// an already translated text; a box translates only its default caption and its button texts. An empty
// caption takes the box's default ("Information", "Error", "Question"). A null owner gives a box owned by
// no window. When the owner's editor is closed by the host while a box is open, the box returns its
// cancel answer (nothing, or false) without touching the owner.

void NShowInformationMessage(NContentRef message, NControl* owner, const NString& caption = NString());
void NShowErrorMessage(NContentRef message, NControl* owner, const NString& caption = NString());
/// True when the user answered "Yes"; every other way out (No, closing the window, the owner's editor
/// closed) answers false. Escape does nothing here: the user has to choose. `yesIsDefault` puts the
/// default button (Enter) on "Yes", else on "No".
bool NShowQuestionMessage(NContentRef message, NControl* owner, bool yesIsDefault,
                          const NString& caption = NString());
