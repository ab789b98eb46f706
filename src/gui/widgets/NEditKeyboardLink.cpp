// The edit's side of the on-screen keyboard: the keyboard window that its "Key" button opens over it, and
// the keyboards that dialogs embed for their edits.
#include "foundation/NTranslate.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKeyboardControl.h"

#include <algorithm>

namespace {

/// `place` moved (not resized) into `area`, both inclusive: first left off the right edge, then right off
/// the left edge, then up off the bottom, then down off the top, so that the left and top edges win for a
/// window larger than the area.
NRect MoveInside(NRect place, const NRect& area) {
    const auto shift = [](int32_t& low, int32_t& high, int32_t areaLow, int32_t areaHigh) {
        int64_t offset = 0;
        if (high > areaHigh)
            offset = int64_t{areaHigh} - high;
        if (int64_t{low} + offset < areaLow)
            offset = int64_t{areaLow} - low;
        low = static_cast<int32_t>(std::clamp<int64_t>(low + offset, INT32_MIN, INT32_MAX));
        high = static_cast<int32_t>(std::clamp<int64_t>(high + offset, INT32_MIN, INT32_MAX));
    };
    if (NRectIsEmpty(area))
        return place;
    shift(place.left, place.right, area.left, area.right);
    shift(place.top, place.bottom, area.top, area.bottom);
    return place;
}

/// The keyboard window's rectangle on the screen: centred over the edit, its top on the edit's top, inside
/// the work area of the monitor under the edit (an edit of a window that spans two monitors gets the
/// keyboard on its own).
NRect PlaceOver(const NEdit& edit, NSize size) {
    const auto narrow = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    // Where the edit lies now, also for an editor embedded in a host window that was moved.
    const NPoint at = edit.GetScreenPosition();
    const int64_t left = int64_t{at.x} + (edit.GetWidth() / 2 - size.width / 2);
    const NRect place{narrow(left), at.y, narrow(left + size.width - 1),
                      narrow(int64_t{at.y} + size.height - 1)};
    return MoveInside(place, NGetWorkAreaForControl(&edit));
}

} // namespace

void NOpenEditKeyboard(NEdit& edit) {
    edit.ShowKeyboard();
}

void NEdit::KeyboardWindowDeleter::operator()(NKeyboardControl* window) const noexcept {
    window->closeEvent.RemoveTarget(edit);
    delete window;
}

NKeyboardControl& NEdit::CreateKeyboard(NControl& parent) {
    auto& keyboard =
        parent.AddChild<NKeyboardControl>("Keyboard", &GetFilter(), HasOption(Option::MultiLine));
    keyboard.SetTargetEdit(this);
    return keyboard;
}

void NEdit::ShowKeyboard() {
    keyboardWindow_.reset();
    keyboardWindow_.reset(
        new NKeyboardControl(nullptr, "Keyboard", &GetFilter(), HasOption(Option::MultiLine)));
    NKeyboardControl& keyboard = *keyboardWindow_;

    auto& copy = keyboard.AddChild<NEdit>("Edit", GetText());
    CopyStateTo(copy);
    // What the user cannot change here, the keyboard does not change either.
    copy.SetOption(Option::ReadOnly, HasOption(Option::ReadOnly));
    keyboard.GetTopLayout().AddControl(copy);
    keyboard.SetTargetEdit(&copy);
    auto& close = keyboard.AddChild<NButton>("Close", NStdButton::Close);
    close.EditState().tabStop = false;
    keyboard.GetBottomLayout().AddControl(close);

    keyboard.CreateTopLevelWindow(this, NTranslate("Keyboard"), false, GetScreenPosition(), {1, 1});
    keyboard.SetCaptionType(NCaptionType::None);
    {
        NControlWriteLock lock(keyboard);
        NControlState& state = keyboard.EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        state.closeOnFocusLoss = true;
        state.resizableX = false;
        state.resizableY = false;
        keyboard.ApplyDefaultSizes();
        keyboard.ComputeMinimalSizes();
        const NSize size = keyboard.GetMinimalSize();
        keyboard.StoreSize(size.width, size.height);
    }
    keyboard.SetWindowRectangle(PlaceOver(*this, {keyboard.GetWidth(), keyboard.GetHeight()}));

    keyboard.closeEvent.AddHandler(this, &NEdit::OnKeyboardClosed);
    copy.SetFocus();
    keyboard.Show(this);
}

void NEdit::OnKeyboardClosed(NOnNotifyParams& /*params*/) {
    NKeyboardControl* keyboard = keyboardWindow_.get();
    NEdit* copy = keyboard != nullptr ? keyboard->GetTargetEdit() : nullptr;
    if (copy != nullptr && !HasOption(Option::ReadOnly)) {
        copy->CopyStateTo(*this);
    } else if (copy != nullptr) {
        // The text of a read-only edit stays; where the user left the cursor and the selection comes back.
        int32_t cursor = 0;
        int32_t anchor = 0;
        int32_t end = -1;
        {
            NControlReadLock copyLock(*copy);
            cursor = copy->model_.GetCursor();
            anchor = copy->model_.GetAnchor();
            end = copy->model_.GetEnd();
        }
        SetCursorPosition(cursor);
        SetSelection(anchor, end);
    }
    PostChange();
}
