#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NContentData.h"

#include <cstdint>

class NControl;
class NEventTarget;
struct NOnStringParams;

// What the window manager needs from the dialogs and help above it. The dialog and help packages install
// their implementations in the window manager (`NWindows::SetHelpViewer` and the others); without one the
// request does nothing and a question is answered "No".

/// The F1 help viewer.
class NHelpViewer {
public:
    /// Collects the help of `control` (and of its parents while it uses theirs) and shows it with the
    /// general usage texts.
    virtual void ShowHelp(int32_t topic, NControl& control) = 0;

protected:
    ~NHelpViewer() = default;
};

/// Writes the documentation of a window's controls, asked for with Ctrl, Alt and Shift and a click on a
/// caption's Help button.
class NDocumentationGenerator {
public:
    /// Documents `control` and what lies below it.
    virtual void GenerateDocumentation(NControl& control) = 0;

protected:
    ~NDocumentationGenerator() = default;
};

/// The small modeless dialog in which the user types a text.
class NTextEntryDialogs {
public:
    /// The handler of the entered text: `method` of `target` with the text in the record.
    using Handler = void (*)(NEventTarget& target, NOnStringParams& params);

    /// Opens the dialog owned by `owner`, titled `title`, filled with `initialText`, checking the input as
    /// `inputKind` (a value type's tag, or null for free text); `onEntered` receives the text. The dialog
    /// belongs to the caller.
    virtual NControl* OpenEditTextDialog(NContentRef title, const NString& initialText, NControl& owner,
                                         NEventTarget& target, Handler onEntered, const void* inputKind,
                                         uint32_t options) = 0;

protected:
    ~NTextEntryDialogs() = default;
};

/// The modal error box with one "Close" button.
class NErrorBox {
public:
    /// Shows `message` owned by `owner` (or by no window) and returns when the user closed it.
    virtual void ShowErrorMessage(const NString& message, NControl* owner) = 0;

protected:
    ~NErrorBox() = default;
};

/// The modal question box with "Yes" and "No".
class NQuestionBox {
public:
    /// True for "Yes".
    virtual bool AskQuestion(NContentRef message, NControl* owner, int32_t option,
                             const NString& caption) = 0;

protected:
    ~NQuestionBox() = default;
};
