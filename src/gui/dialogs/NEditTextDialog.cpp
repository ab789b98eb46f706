/*
 * Builds a text-entry window and runs it in one of two ways. The modal function waits in the loop
 * and reads the edit afterwards. The modeless one connects a handler through a `HandlerLink`,
 * shows the dialog and hands it to the caller; the text travels later from `CallClose` through
 * `textConfirmedEvent` to the link and on to the target. Link and target know each other, so
 * whichever is destroyed first undoes the connection.
 */
#include "gui/dialogs/NEditTextDialog.h"

#include "foundation/events/NEventLock.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/dialogs/NDialogSizing.h"
#include "gui/dialogs/NModalFrame.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"
#include "gui/widgets/NStatic.h"

#include <limits>

namespace {

/// The edit field's and the keyboard's distance from the window's sides.
constexpr int32_t kEditorBorder = 5;
constexpr int32_t kInfoBorderX = 5;
constexpr int32_t kInfoBorderY = 10;
/// The least client size of the multi-line edit, in style units.
constexpr int32_t kMultiLineClientSize = 200;

NButton& AddIconButton(NControl& dialog, const char* id, NStdIcon icon, int32_t modalValue) {
    NButton& button = dialog.AddChild<NButton>(NString(id), NMakeStdIconContent(icon, 0));
    button.SetModalValue(modalValue);
    return button;
}

} // namespace

/// Carries a plain-function handler to its target for as long as the target lives: the link stands in the
/// target's list of events, so the target's destruction drops it (`RemoveTarget`).
class NEditTextDialog::HandlerLink : public NEventBase {
public:
    HandlerLink(NEventTarget& target, NEditTextHandler handler) : target_(&target), handler_(handler) {
        target.AddEvent(this);
    }
    ~HandlerLink() override {
        // `RemoveTarget` takes the same kind of lock, so `target_` cannot be cleared between the
        // test and the call.
        NEventLock lock;
        if (target_ != nullptr)
            target_->RemoveEvent(this);
    }
    // A copy would point at the target without standing in its list, and so would not hear of its
    // destruction.
    HandlerLink(const HandlerLink&) = delete;
    HandlerLink& operator=(const HandlerLink&) = delete;

    void OnTextConfirmed(NOnStringParams& params) {
        if (target_ != nullptr && handler_ != nullptr)
            handler_(*target_, params);
    }

    // Nothing is ever queued here: `OnTextConfirmed` calls the handler directly.
    void ProcessQueued() override {}
    void ClearQueue() override {}
    void RemoveTarget(NEventTarget* target) override {
        NEventLock lock;
        // Clearing the pointer also tells the destructor that there is no list left to leave; a
        // later confirmation then calls nothing.
        if (target == target_) {
            target_ = nullptr;
            handler_ = nullptr;
        }
    }

private:
    NEventTarget* target_;
    NEditTextHandler handler_;
};

NEditTextDialog::NEditTextDialog(NControl* owner, NContentRef info, const NString& initialText,
                                 bool showCancel, const NString& caption,
                                 const NCharFilter::Interface* filter, bool password, bool multiLine)
    : NControl(nullptr, NString(multiLine ? "EditDialogMultiLine" : "EditDialog")) {
    const NRect workArea = NGetWorkAreaForControl(this);
    // The right edge counts as part of the area: edges 0 and 1919 give 1920 / 4 = 480. The height
    // of 1 below is a placeholder until the size pass at the end.
    const int32_t width = (workArea.right - workArea.left + 1) / 4;
    CreateTopLevelWindow(owner, caption, true, {0, 0}, {width, 1});
    {
        NControlWriteLock lock(*this);
        NControlState& state = EditState();
        state.saveSubcontrolState = false;
        // The size pass that ends the constructor sets the minimal size instead.
        state.autoDetectMinimalSize = false;
        state.closeOnFocusLoss = false;
        if (caption.IsEmpty())
            state.moveByCaptionOnly = false;
    }
    if (caption.IsEmpty())
        SetCaptionType(NCaptionType::None);

    // Bottom layouts stack upwards in the order they are made, so this row has to come before
    // those of the keyboard and the edit to lie lowest. Its buttons are added further down.
    auto& buttonRow = MakeLayout<NLayoutBottom>();
    // A null reference and empty content both count as no explanation. This is settled before
    // `info` is moved into its static.
    const bool hasInfo = info && !info->IsEmpty();
    const char16_t mask = password ? kPasswordMask : char16_t{0};
    if (!multiLine) {
        if (hasInfo) {
            info_ = &AddChild<NStatic>("Info", std::move(info), false);
            info_->SetLayoutBorder(kInfoBorderX, kInfoBorderY);
            SetLinkedControl(info_);
        }
        editor_ = &AddChild<NEdit>("Editor", initialText, false);
        if (filter != nullptr)
            editor_->SetFilter(*filter);
        editor_->SetLayoutBorder(kEditorBorder, kEditorBorder);
        // The end lies beyond any real text length, so the whole text is selected without
        // measuring it.
        editor_->SetSelection(0, std::numeric_limits<int32_t>::max());
        editor_->SetShowCharacter(mask);
        keyboard_ = &editor_->CreateKeyboard(*this);
        keyboard_->SetLayoutBorder(kEditorBorder, 0);
        MakeLayout<NLayoutBottom>().AddControl(*keyboard_);
        MakeLayout<NLayoutBottom>().AddControl(*editor_);
    } else {
        auto& column = MakeLayout<NLayoutVertical>();
        if (hasInfo) {
            info_ = &AddChild<NStatic>("Info", std::move(info), false);
            info_->SetLayoutBorder(kEditorBorder, kInfoBorderY);
            // A height ratio of 0 here and on the keyboard leaves the column's spare height to the
            // edit between them.
            info_->SetLayoutRatio(info_->GetLayoutRatioX(), 0);
            column.AddControl(*info_);
        }
        editor_ = &AddChild<NMultiLineEdit>("Editor", initialText, false);
        if (filter != nullptr)
            editor_->SetFilter(*filter);
        editor_->SetLayoutBorder(kEditorBorder, kEditorBorder);
        editor_->SetMinimalClientSize(kMultiLineClientSize, kMultiLineClientSize);
        editor_->SetShowCharacter(mask);
        column.AddControl(*editor_);
        keyboard_ = &editor_->CreateKeyboard(*this);
        keyboard_->SetLayoutBorder(kEditorBorder, 0);
        keyboard_->SetLayoutRatio(keyboard_->GetLayoutRatioX(), 0);
        column.AddControl(*keyboard_);
    }

    ok_ = &AddIconButton(*this, "Ok", NStdIcon::Ok, kModalAccepted);
    ok_->MakeDefaultButton();
    buttonRow.AddControl(*ok_);
    if (showCancel) {
        cancel_ = &AddIconButton(*this, "Cancel", NStdIcon::Cancel, kModalCancelled);
        buttonRow.AddControl(*cancel_);
    }
    editor_->SetFocus();
    // Comes last because it measures the children: a control added afterwards would not be counted
    // in the window's height.
    NFitDialogToContent(*this);
}

// Defined here, where `HandlerLink` is a complete type, as the `unique_ptr` needs to delete it.
NEditTextDialog::~NEditTextDialog() = default;

void NEditTextDialog::AddTextHandler(NEventTarget& target, NEditTextHandler handler) {
    // The dialog holds a single link: a second call destroys the previous one, which then leaves
    // its own target's list.
    handlerLink_ = std::make_unique<HandlerLink>(target, handler);
    textConfirmedEvent.AddHandler(handlerLink_.get(), &HandlerLink::OnTextConfirmed);
}

void NEditTextDialog::CallClose() {
    // The base close can end in the dialog's destruction, so the watch lives on the stack and is
    // asked first; `GetModalResult` and the edit are read only while the dialog still exists.
    const NControlWatch self = Watch();
    NControl::CallClose();
    if (!self.IsAlive() || GetModalResult() != kModalAccepted)
        return;
    NOnStringParams params;
    params.sender = this;
    params.text = editor_->GetText();
    textConfirmedEvent.Call(params);
}

bool NShowEditTextDialog(NContentRef info, NString& text, bool showCancel, NControl* owner,
                         const NString& caption, const NCharFilter::Interface* filter, bool password) {
    // Declared before the dialog and so destroyed after it: the cursor comes back once the window
    // is gone.
    const NModalFrame frame(owner);
    NEditTextDialog dialog(owner, std::move(info), text, showCancel, caption, filter, password, false);
    const int32_t result = NRunModal(dialog, owner);
    // An owner destroyed during the loop turns even an accepted answer into false, and `text` is
    // not written.
    if (result != kModalAccepted || frame.OwnerIsGone())
        return false;
    text = dialog.GetEditor().GetText();
    return true;
}

NEditTextDialog* NShowEditTextDialogModeless(NContentRef info, const NString& initialText,
                                             NEventTarget& target, NEditTextHandler onEntered,
                                             bool showCancel, NControl* owner, const NString& caption,
                                             const NCharFilter::Interface* filter, bool password) {
    // Lives only for this call, so the cursor is restored on return while the dialog stays open.
    const NModalFrame frame(owner);
    // Owned here until `release`, so an exception while connecting or showing still deletes the
    // dialog.
    auto dialog = std::make_unique<NEditTextDialog>(owner, std::move(info), initialText, showCancel, caption,
                                                    filter, password, false);
    dialog->AddTextHandler(target, onEntered);
    dialog->Show(owner);
    return dialog.release();
}
