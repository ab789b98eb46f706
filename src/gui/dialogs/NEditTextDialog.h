#pragma once

#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"

#include <memory>

class NButton;
class NEdit;
class NEventTarget;
class NKeyboardControl;
class NStatic;
namespace NCharFilter {
class Interface;
}

/// The handler of the modeless form: `method` of `target`, called with the confirmed text.
using NEditTextHandler = void (*)(NEventTarget& target, NOnStringParams& params);

/// The small dialog in which the user types a name or a short text: an optional explanation, the edit
/// field, an on-screen keyboard that types into it, and OK (the default button: Enter confirms) with Cancel
/// when asked for. Escape, Cancel and the caption's close end it without a text.
///
/// Single-line form (window id "EditDialog"): from the bottom up the buttons, the keyboard, the edit
/// ("Editor", an `NEdit`, its whole text selected so that typing replaces it); the explanation ("Info")
/// takes the space above. Multi-line form ("EditDialogMultiLine"): the explanation, the edit (an
/// `NMultiLineEdit` of at least 200 x 200 client pixels, nothing selected) and the keyboard in one column.
/// The edit has the focus from the start. With `password` every character shows as a black circle
/// (`kPasswordMask`); the text handed back is the real one. `filter` (null: every character) limits what
/// can be typed, on the keyboard too. An empty caption gives a window without caption bar that the user
/// drags by its body.
///
/// Events: `textConfirmedEvent` is called at once with the edit's text (and the dialog as sender) when a
/// modeless dialog closes with OK; any other close calls nothing.
///
/// A top-level window, resizable, that does not save the state of its controls. GUI thread only.
class NEditTextDialog : public NControl {
public:
    /// U+25CF, shown for every character of a password.
    static constexpr char16_t kPasswordMask = u'\u25CF';

    /// Builds the window, not shown. An empty `info` (`NContentData::IsEmpty`) gives no "Info" static.
    NEditTextDialog(NControl* owner, NContentRef info, const NString& initialText, bool showCancel,
                    const NString& caption, const NCharFilter::Interface* filter, bool password,
                    bool multiLine);
    ~NEditTextDialog() override;

    NEdit& GetEditor() const noexcept { return *editor_; }
    NKeyboardControl& GetKeyboard() const noexcept { return *keyboard_; }
    /// Null without explanation.
    NStatic* GetInfo() const noexcept { return info_; }
    NButton& GetOkButton() const noexcept { return *ok_; }
    /// Null without Cancel.
    NButton* GetCancelButton() const noexcept { return cancel_; }

    /// Connects a handler of the plain-function form to `textConfirmedEvent`; it is dropped when
    /// `target` is destroyed first.
    void AddTextHandler(NEventTarget& target, NEditTextHandler handler);

    /// The close event first; then, when the dialog closed with OK, `textConfirmedEvent` with the text.
    void CallClose() override;

    NEvent<NOnStringParams> textConfirmedEvent;

private:
    class HandlerLink;

    NStatic* info_ = nullptr;
    NEdit* editor_ = nullptr;
    NKeyboardControl* keyboard_ = nullptr;
    NButton* ok_ = nullptr;
    NButton* cancel_ = nullptr;
    std::unique_ptr<HandlerLink> handlerLink_;
};

/// Modal, single-line. True when the user confirmed with OK or Enter: `text` then holds the edited text
/// (also when it is unchanged). False in every other case (Cancel, Escape, closing the window, the
/// owner's editor closed by the host), with `text` left as it was. `filter` may be null (any character);
/// `password` masks the typed text.
bool NShowEditTextDialog(NContentRef info, NString& text, bool showCancel, NControl* owner,
                         const NString& caption = NString(), const NCharFilter::Interface* filter = nullptr,
                         bool password = false);

/// Modeless, single-line: shows the dialog and returns it at once. `onEntered` receives the text when the
/// user confirms with OK; nothing is reported otherwise. The caller owns the returned dialog and deletes
/// it when it no longer needs it.
NEditTextDialog* NShowEditTextDialogModeless(NContentRef info, const NString& initialText,
                                             NEventTarget& target, NEditTextHandler onEntered,
                                             bool showCancel, NControl* owner,
                                             const NString& caption = NString(),
                                             const NCharFilter::Interface* filter = nullptr,
                                             bool password = false);
