/*
 * Builds the window that the message boxes share, with its image, message and a fixed number of
 * blank buttons. The box then reaches each button through `GetButton` to fill in content and modal
 * value, and runs the size pass itself, since the constructor leaves the height at 1.
 */
#include "gui/dialogs/NMessageDialogWindow.h"

#include "foundation/text/NFormatter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>

namespace {

/// Pixels of free border around the message.
constexpr int32_t kMessageBorder = 10;

/// The message centred, and a plain single-line text allowed to wrap; any other format stays.
NContentRef PrepareMessage(NContentRef message) {
    NContentData& content = message.MakePrivate();
    content.SetAlignment(kAlignCenter);
    // Only a format exactly equal to the builder's loses the single-line flag; one that differs in
    // any bit passes unchanged.
    if (content.GetTextFormat() == NContentData::kBuilderTextFormat)
        content.SetTextFormat(NContentData::kBuilderTextFormat & ~NContentData::kSingleLineFormat);
    return message;
}

} // namespace

// The count is clamped before the loop runs, so 12 becomes 8 and -1 becomes 0, and `buttons_` is
// never overrun.
NMessageDialogWindow::NMessageDialogWindow(NControl* owner, const NString& caption, NContentRef message,
                                           NContentRef image, int32_t buttonCount, int32_t defaultButton)
    : NControl(nullptr, NString()), buttonCount_(std::clamp(buttonCount, 0, kMaxButtons)) {
    const NRect workArea = NGetWorkAreaForControl(this);
    const int32_t width = (workArea.right - workArea.left + 1) / 4;
    CreateTopLevelWindow(owner, caption, true, {0, 0}, {width, 1});
    {
        NControlWriteLock lock(*this);
        NControlState& state = EditState();
        state.resizableX = false;
        state.resizableY = false;
        state.autoSaveState = false;
        state.autoDetectMinimalSize = false;
        state.closeOnFocusLoss = false;
    }

    image_ = &AddChild<NStatic>("Image", std::move(image));

    info_ = &AddChild<NStatic>("Info", PrepareMessage(std::move(message)));
    info_->EditState().plasticAdaptSize = true;
    info_->SetLayoutRatio(100, 100);
    info_->SetLayoutBorder(kMessageBorder, kMessageBorder);
    SetLinkedControl(info_);

    auto& row = MakeLayout<NLayoutBottom>();
    for (int32_t i = 0; i < buttonCount_; ++i) {
        NButton& button = AddChild<NButton>(NFormatter("Button{0}").Arg(static_cast<long long>(i)).GetText(),
                                            NMakeTextContent(NString(), NContentData::kBuilderTextFormat));
        button.SetModalValue(kModalAccepted);
        row.AddControl(button);
        buttons_[static_cast<size_t>(i)] = &button;
    }
    // With two buttons, a default of 2 or -1 gives null here and skips both steps.
    if (NButton* chosen = GetButton(defaultButton)) {
        chosen->MakeDefaultButton();
        chosen->SetFocus();
    }

    // Made after the button row, so the row keeps the full width and the image stands above it.
    MakeLayout<NLayoutLeft>().AddControl(*image_);
    SetCaptionFlags(0);
}

NButton* NMessageDialogWindow::GetButton(int32_t index) const noexcept {
    return index >= 0 && index < buttonCount_ ? buttons_[static_cast<size_t>(index)] : nullptr;
}
