#include "gui/dialogs/NDialogServices.h"

#include "foundation/text/NBaseLetter.h"
#include "gui/dialogs/NEditTextDialog.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/presets/NPresetNameDialog.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "values/NValue.h"

namespace {

class QuestionBox final : public NQuestionBox {
public:
    /// A non-zero `option` puts the default button on "Yes".
    bool AskQuestion(NContentRef message, NControl* owner, int32_t option, const NString& caption) override {
        return NShowQuestionMessage(std::move(message), owner, option != 0, caption);
    }
};

class ErrorBox final : public NErrorBox {
public:
    /// The message comes translated from the caller.
    void ShowErrorMessage(const NString& message, NControl* owner) override {
        NShowErrorMessage(NMakeTextContent(message, NContentData::kBuilderTextFormat), owner, NString());
    }
};

/// What a value of the type may be typed as: digits and signs for whole numbers; anything for decimal
/// values, whose texts carry units and names ("2.5 kHz", "-inf dB", "left") that the value reads back, and
/// for choices (their names). An input kind that is no value type's tag gives free text.
const NCharFilter::Interface* FilterOfInputKind(const void* inputKind) noexcept {
    if (inputKind == nullptr)
        return nullptr;
    switch (*static_cast<const NValueType*>(inputKind)) {
    case NValueType::Integer:
        return &NIntegerFilter;
    case NValueType::Floating:
    case NValueType::Choice:
        return nullptr;
    }
    return nullptr;
}

class TextEntryDialogs final : public NTextEntryDialogs {
public:
    NControl* OpenEditTextDialog(NContentRef title, const NString& initialText, NControl& owner,
                                 NEventTarget& target, Handler onEntered, const void* inputKind,
                                 uint32_t /*options*/) override {
        return NShowEditTextDialogModeless(std::move(title), initialText, target, onEntered, true, &owner,
                                           NString(), FilterOfInputKind(inputKind), false);
    }
};

} // namespace

void NInstallDialogServices(NWindows& windows) noexcept {
    static QuestionBox questionBox;
    static ErrorBox errorBox;
    static TextEntryDialogs textEntryDialogs;
    windows.SetQuestionBox(&questionBox);
    windows.SetErrorBox(&errorBox);
    windows.SetTextEntryDialogs(&textEntryDialogs);
    NInstallPresetNameDialog();
}
