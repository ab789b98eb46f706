#include "gui/dialogs/NMessageBoxes.h"

#include "foundation/NTranslate.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NDialogSizing.h"
#include "gui/dialogs/NMessageDialogWindow.h"
#include "gui/dialogs/NModalFrame.h"
#include "gui/widgets/NButton.h"

#include <cstdint>

namespace {

/// What tells one box from another.
struct BoxButton {
    /// Untranslated; null for an icon-only button.
    const char* text;
    NStdIcon icon;
    int32_t modalValue;
};

/// Layout value 1: the icon left of the text.
constexpr NContentLayout kButtonLayout = NContentLayout::ImageLeft;

NContentRef MakeButtonContent(const BoxButton& button) {
    if (button.text == nullptr)
        return NMakeStdIconContent(button.icon, 0);
    return NMakeTextIconContent(NTranslate(NString(button.text)), button.icon, kButtonLayout);
}

/// Runs one box: the modal frame, the window, its buttons, the modal loop. The modal result, or
/// `kModalCancelled` when the owner was destroyed meanwhile.
template <size_t N>
int32_t RunBox(NContentRef message, NControl* owner, const NString& caption, const char* defaultCaption,
               NStdBitmap image, const BoxButton (&buttons)[N], int32_t defaultButton, bool closeOnEscape) {
    const NModalFrame frame(owner);
    const NString title = caption.IsEmpty() ? NTranslate(NString(defaultCaption)) : caption;
    NMessageDialogWindow box(owner, title, std::move(message), NMakeStdBitmapContent(image, 0),
                             static_cast<int32_t>(N), defaultButton);
    for (size_t i = 0; i < N; ++i) {
        NButton& button = *box.GetButton(static_cast<int32_t>(i));
        button.SetContent(MakeButtonContent(buttons[i]));
        button.SetModalValue(buttons[i].modalValue);
    }
    {
        NControlWriteLock lock(box);
        box.EditState().closeOnEscape = closeOnEscape;
    }
    NFitDialogToContent(box);
    {
        // The pass fits the message to the screen's proportions first and then to the width it gets
        // beside the image, where it may need a line more: the box grows to the message as it stands.
        NControlWriteLock lock(box);
        box.ComputeOwnMinimalSize();
    }
    const int32_t result = NRunModal(box, NWindowOwner::Keep());
    return frame.OwnerIsGone() ? kModalCancelled : result;
}

} // namespace

void NShowInformationMessage(NContentRef message, NControl* owner, const NString& caption) {
    static constexpr BoxButton kButtons[] = {{nullptr, NStdIcon::Ok, kModalAccepted}};
    RunBox(std::move(message), owner, caption, "Information", NStdBitmap::Notice, kButtons, 0, true);
}

void NShowErrorMessage(NContentRef message, NControl* owner, const NString& caption) {
    static constexpr BoxButton kButtons[] = {{"Close", NStdIcon::Close, kModalAccepted}};
    RunBox(std::move(message), owner, caption, "Error", NStdBitmap::Exclamation, kButtons, 0, true);
}

bool NShowQuestionMessage(NContentRef message, NControl* owner, bool yesIsDefault, const NString& caption) {
    static constexpr BoxButton kButtons[] = {{"Yes", NStdIcon::Ok, kModalYes},
                                             {"No", NStdIcon::Close, kModalNo}};
    return RunBox(std::move(message), owner, caption, "Question", NStdBitmap::Question, kButtons,
                  yesIsDefault ? 0 : 1, false) == kModalYes;
}
