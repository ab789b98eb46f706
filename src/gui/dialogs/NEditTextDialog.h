#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"

class NControl;
class NEditTextDialog;
class NEventTarget;
struct NOnStringParams;
namespace NCharFilter {
class Interface;
}

// The small dialog in which the user types a name or a short text: an info line, the edit, an on-screen
// keyboard, and OK (with Cancel when asked for).

/// Modal, single-line. True when the user confirmed with OK or Enter: `text` then holds the edited text.
/// False in every other case (Cancel, Escape, closing the window, the owner's editor closed by the host),
/// with `text` left as it was. `filter` may be null (any character); `password` masks the typed text.
bool NShowEditTextDialog(NContentRef info, NString& text, bool showCancel, NControl* owner,
                         const NString& caption = NString(), const NCharFilter::Interface* filter = nullptr,
                         bool password = false);

/// The handler of the modeless form: `method` of `target`, called with the confirmed text.
using NEditTextHandler = void (*)(NEventTarget& target, NOnStringParams& params);

/// Modeless, single-line: shows the dialog and returns it at once. `onEntered` receives the text when the
/// user confirms with OK; nothing is reported otherwise. The caller owns the returned dialog and deletes
/// it when it no longer needs it.
NEditTextDialog* NShowEditTextDialogModeless(NContentRef info, const NString& initialText, NEventTarget& target,
                                             NEditTextHandler onEntered, bool showCancel, NControl* owner,
                                             const NString& caption = NString(),
                                             const NCharFilter::Interface* filter = nullptr,
                                             bool password = false);
