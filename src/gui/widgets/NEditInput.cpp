/*
 * Turns keyboard, mouse and focus events into cursor moves, selections and edits of the text
 * model. ProcessKeyboardEvent receives them all and hands what is not consumed to NControl. Cursor
 * moves first set the model's cursor and then mostly end in FinishCursorMove, while edits end in
 * AfterUserEdit. Methods that lock call others that lock again, so the write lock has to be one
 * that the same thread can take repeatedly. Mouse positions become text indexes in
 * PositionFromPoint, which has to agree with the way the text is painted.
 */
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlGuards.h"
#include "gui/widgets/NEdit.h"

#include <algorithm>

namespace {

enum EditKey : uint32_t {
    kKeyBackspace = 8,
    kKeySpace = 32,
    kKeyPageUp = 33,
    kKeyPageDown = 34,
    kKeyEnd = 35,
    kKeyHome = 36,
    kKeyDelete = 46,
    kKeyA = 65,
    kKeyC = 67,
    kKeyV = 86,
};

// Compares key codes, not characters: the letter keys have the codes of the ASCII capitals,
// whether or not Shift is held.
constexpr bool IsLetterOrDigitKey(uint32_t key) noexcept {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

/// A character that typing inserts: no control character, also not the one that Ctrl+Backspace types.
constexpr bool IsTyped(char16_t character) noexcept {
    return character >= 32 && character != 127;
}

/// What a double click selects as one word.
constexpr bool IsWordCharacter(char16_t character) noexcept {
    // Anything else ends a word, so a double click inside "case" of "snake_case" selects just
    // "case".
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') ||
           (character >= u'0' && character <= u'9');
}

} // namespace

// True means consumed. Focus events start or stop the cursor's blinking and still go on to
// NControl.
bool NEdit::ProcessKeyboardEvent(const NSystemEvent& event) {
    switch (event.type) {
    case NSystemEventType::FocusGained:
        StartCursorBlink();
        break;
    case NSystemEventType::FocusLost:
        StopCursorBlink();
        break;
    case NSystemEventType::Character: {
        NControlWriteLock lock(*this);
        const char16_t character = event.character;
        int32_t first = 0;
        int32_t last = 0;
        model_.GetSelection(first, last);
        // A typed character replaces the selection, so the selected characters do not count
        // against the limit: with a limit of 10, a full text and 3 selected, 7 < 10 lets it in.
        const int32_t replaced = model_.HasSelection() ? last - first + 1 : 0;
        if (!HasOption(Option::ReadOnly) && model_.GetLength() - replaced < maxLength_ &&
            IsTyped(character) && filter_->Accept(character))
            InsertCharacter(character);
        // A refused character is consumed as well and does not reach NControl.
        return true;
    }
    case NSystemEventType::KeyDown:
        if (ProcessKeyDown(event))
            return true;
        break;
    case NSystemEventType::KeyUp:
        if (ProcessKeyUp(event))
            return true;
        break;
    default:
        if (event.IsPointer() && ProcessMouse(event))
            return true;
        break;
    }
    return NControl::ProcessKeyboardEvent(event);
}

bool NEdit::ProcessMouse(const NSystemEvent& event) {
    const int32_t x = event.x - GetWindowX();
    const int32_t y = event.y - GetWindowY();
    const bool shift = (event.modifiers & kModShift) != 0;
    switch (event.type) {
    case NSystemEventType::LeftButtonDown: {
        NControlWriteLock lock(*this);
        model_.SetCursor(PositionFromPoint(x, y));
        FinishCursorMove(shift);
        return true;
    }
    case NSystemEventType::LeftDoubleClick: {
        NControlWriteLock lock(*this);
        model_.SetCursor(PositionFromPoint(x, y));
        // Reads the cursor back from the model, so the word is looked up at the position the model
        // really took.
        SelectWordAt(model_.GetCursor());
        EnsureCursorVisible();
        InvalidateInWindow();
        return true;
    }
    case NSystemEventType::MouseMove: {
        // A press whose release never came (the window lost the activation) ends with the button up.
        if (!GetState().leftPressed || (event.modifiers & kModLeftButton) == 0)
            return false;
        NControlWriteLock lock(*this);
        model_.SetCursor(PositionFromPoint(x, y));
        FinishCursorMove(true);
        return true;
    }
    case NSystemEventType::MouseWheel:
        return HasOption(Option::MultiLine) && RouteToVerticalBar(event);
    case NSystemEventType::RightButtonDown:
        // The press is consumed here, and the menu opens on the release.
        return true;
    case NSystemEventType::RightButtonUp:
        OpenContextMenu();
        return true;
    default:
        return false;
    }
}

// Keys that merely type, such as letters, digits and the space bar, are reported as consumed in a
// writable edit although nothing happens here; their text arrives as a Character event.
bool NEdit::ProcessKeyDown(const NSystemEvent& event) {
    // Ctrl with Alt is the AltGr of many keyboards, which types a character (AltGr+A is a letter in
    // Polish) and commands nothing.
    const bool ctrl = (event.modifiers & (kModCtrl | kModAlt)) == kModCtrl;
    const bool shift = (event.modifiers & kModShift) != 0;
    const bool readOnly = HasOption(Option::ReadOnly);
    const bool multiLine = HasOption(Option::MultiLine);
    // The clipboard is opened, and a failure shown in the modal error box, without the window locked.
    if (ctrl && HasOption(Option::Clipboard)) {
        if (event.key == kKeyC) {
            CopySelection();
            return true;
        }
        // In a read-only edit Ctrl+V falls through to the switch below, which leaves it
        // unconsumed.
        if (event.key == kKeyV && !readOnly) {
            Paste();
            return true;
        }
    }
    NControlWriteLock lock(*this);
    const int32_t cursor = model_.GetCursor();
    const int32_t line = model_.GetLineOf(cursor);
    switch (event.key) {
    case kKeyBackspace:
    case kKeyDelete: {
        if (readOnly)
            return false;
        NEditFontMetrics metrics(GetTextFont());
        if (!model_.DeleteSelection(metrics)) {
            // With the cursor at 3, Backspace removes index 2 and Delete index 3. At the start
            // Backspace gives -1, and at the end Delete gives the length; the range check stops
            // both.
            const int32_t at = event.key == kKeyBackspace ? cursor - 1 : cursor;
            if (at >= 0 && at < model_.GetLength()) {
                model_.Replace(at, 1, NString(), metrics);
                model_.SetCursor(at);
            }
        }
        model_.Collapse();
        AfterUserEdit();
        return true;
    }
    case kKeyTab:
        if (readOnly || !ctrl)
            return false;
        InsertCharacter(u'\t');
        return true;
    case kKeyEnter:
        if (readOnly)
            return false;
        if (multiLine) {
            InsertCharacter(u'\n');
            return true;
        }
        // A single-line edit takes no line feed: Enter is posted as an event, and the result of
        // Post decides whether the key counts as consumed.
        return enterEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
    case kKeySpace:
        return !readOnly;
    case kKeyPageUp:
    case kKeyPageDown:
    case kKeyUp:
    case kKeyDown: {
        if (!multiLine)
            return false;
        const int32_t step = event.key == kKeyUp || event.key == kKeyDown ? 1 : std::max(visibleLines_, 1);
        const bool forward = event.key == kKeyPageDown || event.key == kKeyDown;
        const int32_t target = std::clamp(forward ? line + step : line - step, 0, model_.GetLineCount() - 1);
        if (target != line)
            MoveToLine(target, shift);
        return true;
    }
    case kKeyEnd:
    case kKeyHome: {
        // With several lines Home and End stay within the cursor's line. In "ab\ncd" End on the
        // first line goes to 2, before the line feed.
        const NEditLine& at = model_.GetLines()[line];
        if (event.key == kKeyHome)
            model_.SetCursor(multiLine ? at.start : 0);
        else
            model_.SetCursor(multiLine ? at.start + at.length : model_.GetLength());
        FinishCursorMove(shift);
        return true;
    }
    case kKeyLeft:
    case kKeyRight: {
        const bool right = event.key == kKeyRight;
        // Computed in 64 bits so that the step cannot overflow; at the start of the text Left
        // hands -1 to SetCursor.
        model_.SetCursor(right ? int64_t{cursor} + 1 : int64_t{cursor} - 1);
        // Without Shift the arrows leave a selection at its edge instead of moving one on: between
        // 2 and 5, Left goes to 2 and Right to 5. The anchor may lie on either side of the end,
        // hence min and max.
        if (!shift && model_.HasSelection())
            model_.SetCursor(right ? std::max(model_.GetAnchor(), model_.GetEnd())
                                   : std::min(model_.GetAnchor(), model_.GetEnd()));
        FinishCursorMove(shift);
        return true;
    }
    case kKeyA:
        if (!ctrl)
            return !readOnly;
        // EnsureCursorVisible is not called, so selecting everything does not scroll a multi-line
        // view to the end.
        model_.SetCursor(model_.GetLength());
        model_.SetSelection(0, model_.GetLength());
        InvalidateInWindow();
        return true;
    default:
        return IsLetterOrDigitKey(event.key) && !readOnly;
    }
}

bool NEdit::ProcessKeyUp(const NSystemEvent& event) {
    if (HasOption(Option::ReadOnly))
        return false;
    const bool multiLine = HasOption(Option::MultiLine);
    switch (event.key) {
    case kKeyBackspace:
    case kKeySpace:
    case kKeyEnd:
    case kKeyHome:
    case kKeyLeft:
    case kKeyRight:
    case kKeyDelete:
        return true;
    case kKeyEnter:
        // A single-line edit claims the release of Enter just when somebody listens to enterEvent.
        return multiLine || enterEvent.GetHandlerCount() > 0;
    case kKeyUp:
    case kKeyDown:
        return multiLine;
    default:
        return IsLetterOrDigitKey(event.key);
    }
}

void NEdit::MoveToLine(int32_t target, bool extend) {
    const auto& lines = model_.GetLines();
    const NEditLine& from = lines[model_.GetLineOf(model_.GetCursor())];
    const NEditLine& to = lines[target];
    // The column is kept as a width in pixels, measured afresh from the cursor on each move. No
    // earlier column is remembered, so passing through a short line carries its shorter width on.
    const int32_t x = MeasureText(from.start, model_.GetCursor() - from.start);
    int32_t index = IndexAtWidth(to.start, to.start + to.length, x);
    // The end of a line cut inside a word is the next line's start: stay on the target line.
    if (to.gap == 0 && index == to.length && index > 0 && target + 1 < model_.GetLineCount())
        --index;
    model_.SetCursor(to.start + index);
    FinishCursorMove(extend);
}

// Expects the model's cursor to be at its new place already; here the selection follows it or is
// dropped.
void NEdit::FinishCursorMove(bool extend) {
    if (extend)
        ExtendSelection();
    else
        CollapseSelection();
    EnsureCursorVisible();
    InvalidateInWindow();
}

// Selects from first up to but not including end. In "one two" position 5 gives 4 and 7, and
// position 3, just behind a word, gives 0 and 3. Between two other characters both stay equal and
// nothing is selected.
void NEdit::SelectWordAt(int32_t position) {
    const NString& text = model_.GetText();
    // A password shows no words: where they end would tell what its characters are.
    if (showCharacter_ != 0 && !HasOption(Option::MultiLine)) {
        model_.SetSelection(0, text.GetLength());
        return;
    }
    int32_t first = position;
    while (first > 0 && IsWordCharacter(text[first - 1]))
        --first;
    int32_t end = position;
    while (end < text.GetLength() && IsWordCharacter(text[end]))
        ++end;
    model_.SetSelection(first, end);
}

// Does not look at the read-only option; the event handlers above test it before they call.
void NEdit::InsertCharacter(char16_t character) {
    NControlWriteLock lock(*this);
    NEditFontMetrics metrics(GetTextFont());
    model_.DeleteSelection(metrics);
    NString inserted;
    inserted.AppendRepeated(character, 1);
    model_.InsertAtCursor(inserted, metrics);
    AfterUserEdit();
}

// Posts no change itself and returns false when nothing was selected, so the caller decides
// whether to report an edit.
bool NEdit::DeleteSelection() {
    NControlWriteLock lock(*this);
    NEditFontMetrics metrics(GetTextFont());
    if (!model_.DeleteSelection(metrics))
        return false;
    UpdateLineView();
    InvalidateInWindow();
    return true;
}

// The lines are brought up to date before the cursor is scrolled into view, and the change is
// posted last, when the edit is consistent again.
void NEdit::AfterUserEdit() {
    UpdateLineView();
    EnsureCursorVisible();
    InvalidateInWindow();
    PostChange();
}

int32_t NEdit::PositionFromPoint(int32_t x, int32_t y) {
    // In a centred text a click does not move the cursor.
    if (HasOption(Option::CenterText))
        return model_.GetCursor();
    const NRect text = GetTextRect(GetClientRectangle());
    if (HasOption(Option::MultiLine)) {
        const int64_t height = GetLineHeight();
        const int64_t row = (height * firstVisibleLine_ + y - text.top) / height;
        const int32_t line = static_cast<int32_t>(std::clamp<int64_t>(row, 0, model_.GetLineCount() - 1));
        const NEditLine& at = model_.GetLines()[line];
        int32_t index =
            IndexAtWidth(at.start, at.start + at.length, int64_t{horizontalScroll_} + x - text.left);
        // The end of a line without a gap already belongs to the next one: for start 10 and length
        // 5, index 5 would be position 15, so the click gives 14.
        if (at.gap == 0 && index == at.length && index > 0 && line + 1 < model_.GetLineCount())
            --index;
        return at.start + index;
    }
    int64_t offset = int64_t{x} - text.left;
    // Here horizontalScroll_ is the index of the first shown character, while in a multi-line edit
    // it is a width in pixels. The minimum keeps it inside a text that has become shorter.
    const int32_t first = std::min(horizontalScroll_, model_.GetLength());
    if (offset >= 0)
        return first + IndexAtWidth(first, model_.GetLength(), offset);
    // Left of the text: back over the hidden characters until the point is reached.
    int32_t index = first - 1;
    // With first 5, characters 8 wide and a point 10 left of the text, the offset goes from -10 to
    // -2 at index 4 and to 6 at index 3, which is the result.
    while (index > 0) {
        offset += MeasureText(index, 1);
        if (offset >= 0)
            break;
        --index;
    }
    // With nothing hidden on the left the index starts at -1 and becomes 0.
    return std::max(index, 0);
}
