/*
 * Keeps the text, limits, options and scroll state of an edit control in step with its text model,
 * its two scroll bars and its optional key button. Text set by code, loaded from saved state or
 * copied from another edit goes through StoreText, which cuts it, lays out its lines and then
 * refreshes the view with UpdateLineView and UpdateScrollBars. A change of option or placement
 * keeps the text and only breaks it into lines again through RebuildLines. The layout and
 * scrolling helpers take no lock themselves, so the methods that call them lock first. The
 * sideways scroll counts characters in a single-line edit and pixels in a multi-line one, which is
 * why mode changes reset it.
 */
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NMenu.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "graphics/NFont.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NKeyMasks.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

/// The usage help, in the order shown.
constexpr const char* kHelpLines[] = {
    "<control>Shift+arrows/home/end</control> modifies selection.",
    "<control>Ctrl+C</control> copies selected text to clipboard.",
    ("<control>Ctrl+V</control> pastes text from clipboard replacing selected text or inserting it into "
     "current cursor position."),
    "<control>Ctrl+A</control> selects the whole text.",
    ("<control>Ctrl+Tab</control> inserts a tabulator character. This combination is provided because tab "
     "key alone moves keyboard focus to the next control."),
};

/// The filter a GUI description names: "int" and "float" (in any case) the number filters, any other
/// name the filter that lets everything through.
const NCharFilter::Interface& FilterNamed(const NString& name) {
    if (NCompareNoCase(name, "int") == 0)
        return NIntegerFilter;
    if (NCompareNoCase(name, "float") == 0)
        return NFloatFilter;
    return NAllFilter;
}

} // namespace

// The text goes straight to the model, without StoreText: no length limit is set yet, and the bars
// start hidden. The virtual GetTextRect reached through CurrentLayoutMode is NEdit's own here,
// even when a derived class is being built.
NEdit::NEdit(NControl* parent, NString id, const NString& text, bool withKeyboardButton)
    : NControl(parent, std::move(id)), filter_(&NAllFilter) {
    SetControlType(NControlType::Edit);
    EditState().showsMouseState = true;
    SetLayoutRatio(GetLayoutRatioX(), 0);
    ApplyDefaultSize();
    CreateChildren(withKeyboardButton);
    NEditFontMetrics metrics(GetTextFont());
    model_.Assign(text, CurrentLayoutMode(), metrics);
}

// The body runs while the members still exist. They are destroyed right after it and before the
// NControl base, so whatever points at a member has to be dealt with here.
NEdit::~NEdit() {
    // A context menu that is open closes as it goes, and that close is no choice to take.
    if (contextMenu_ != nullptr)
        contextMenu_->closeEvent.RemoveTarget(this);
    // The button shows the key image, which goes with this part of the edit.
    delete keyboardButton_;
}

// ---- Text and selection.

NString NEdit::GetText() const {
    NControlReadLock lock(*this);
    return model_.GetText();
}

void NEdit::SetText(const NString& text) {
    NControlWriteLock lock(*this);
    // Cut before the comparison, so a text that differs only beyond the limit counts as unchanged:
    // with a limit of 3 and "abc" stored, "abcd" returns early without a new layout or repaint.
    const NString limited = text.GetLength() > maxLength_ ? text.Mid(0, maxLength_) : text;
    // Compared exactly: a change of letter case is a change.
    if (limited == model_.GetText())
        return;
    StoreText(limited);
}

// The caller holds the exclusive lock. The cut is repeated here because LoadState, CopyStateTo and
// SetMaxLength pass texts that may be longer than the limit. The view is updated after the model
// has the text, since it depends on the new line count.
void NEdit::StoreText(const NString& text) {
    NEditFontMetrics metrics(GetTextFont());
    model_.Assign(text.GetLength() > maxLength_ ? text.Mid(0, maxLength_) : text, CurrentLayoutMode(),
                  metrics);
    UpdateLineView();
    InvalidateInWindow();
}

NString NEdit::GetDisplayText() const {
    NControlReadLock lock(*this);
    // A show character has no effect in a multi-line edit; MeasureText and IndexAtWidth apply the
    // same rule, so what is shown and what is measured agree.
    if (showCharacter_ == 0 || HasOption(Option::MultiLine))
        return model_.GetText();
    NString shown;
    shown.AppendRepeated(showCharacter_, model_.GetLength());
    return shown;
}

int32_t NEdit::GetCursorPosition() const {
    NControlReadLock lock(*this);
    return model_.GetCursor();
}

void NEdit::SetCursorPosition(int64_t index) {
    NControlWriteLock lock(*this);
    if (model_.SetCursor(index))
        InvalidateInWindow();
}

void NEdit::GetSelection(int32_t& first, int32_t& last) const {
    NControlReadLock lock(*this);
    model_.GetSelection(first, last);
}

bool NEdit::HasSelection() const {
    NControlReadLock lock(*this);
    return model_.HasSelection();
}

void NEdit::SetSelection(int64_t anchor, int64_t end) {
    NControlWriteLock lock(*this);
    if (model_.SetSelection(anchor, end))
        InvalidateInWindow();
}

void NEdit::CollapseSelection() {
    NControlWriteLock lock(*this);
    if (model_.Collapse())
        InvalidateInWindow();
}

void NEdit::ExtendSelection() {
    NControlWriteLock lock(*this);
    if (model_.Extend())
        InvalidateInWindow();
}

// ---- Options and limits.

void NEdit::SetOption(Option option, bool on) {
    NControlWriteLock lock(*this);
    const auto bit = static_cast<uint8_t>(option);
    if (HasOption(option) == on)
        return;
    // Sets or clears the one bit and leaves the others: the initial 17 (WrapLines and Clipboard)
    // becomes 21 with MultiLine on, and 20 when WrapLines is then turned off.
    options_ = static_cast<uint8_t>(on ? options_ | bit : options_ & ~bit);
    if (option == Option::ReadOnly && keyboardButton_ != nullptr)
        keyboardButton_->SetVisible(!on);
    // An old scroll value may be in the wrong unit for the new mode, characters instead of pixels
    // or the reverse. It is reset before RebuildLines, which would otherwise hand it to the
    // horizontal bar.
    if (option == Option::WrapLines || option == Option::MultiLine) {
        horizontalScroll_ = 0;
        RebuildLines();
    }
    InvalidateInWindow();
}

void NEdit::SetMaxLength(int64_t length) {
    NControlWriteLock lock(*this);
    // Limited in 64 bits before narrowing, so -5 becomes 0 and 5000000000 becomes kUnlimitedLength
    // instead of wrapping round.
    const auto limited = static_cast<int32_t>(std::clamp<int64_t>(length, 0, kUnlimitedLength));
    if (limited == maxLength_)
        return;
    // Stored before StoreText runs, because that cuts to maxLength_. Raising the limit leaves the
    // text alone and does not bring back characters cut earlier.
    maxLength_ = limited;
    if (model_.GetLength() > maxLength_)
        StoreText(model_.GetText());
}

void NEdit::SetFilter(const NCharFilter::Interface& filter) {
    NControlWriteLock lock(*this);
    if (filter_ == &filter)
        return;
    // Only the address is kept, so the filter object must outlive its use by this edit.
    filter_ = &filter;
    InvalidateInWindow();
}

void NEdit::SetShowCharacter(char16_t character) {
    NControlWriteLock lock(*this);
    if (showCharacter_ == character)
        return;
    showCharacter_ = character;
    horizontalScroll_ = 0;
    InvalidateInWindow();
}

void NEdit::SetHint(const NString& hint) {
    NControlWriteLock lock(*this);
    hint_ = hint;
}

void NEdit::SetMinimalLines(int32_t lines) {
    NControlWriteLock lock(*this);
    minimalLines_ = std::max(lines, 1);
}

// The order matters. Limit, font and options come before StoreText, which cuts and lays out the
// text with them; cursor and selection come after it, because they are limited to the new text and
// storing a text removes the selection.
void NEdit::CopyStateTo(NEdit& other) const {
    NControlReadLock lock(*this);
    NControlWriteLock otherLock(other);
    other.maxLength_ = maxLength_;
    other.filter_ = filter_;
    other.showCharacter_ = showCharacter_;
    other.hint_ = hint_;
    other.minimalLines_ = minimalLines_;
    other.SetFont(GetFont());
    const auto kept = static_cast<uint8_t>(Option::ReadOnly);
    // Takes all bits from this edit except ReadOnly, which stays as `other` has it: 23 here and 17
    // there give 21, while 23 here and 19 there give 23.
    other.options_ = static_cast<uint8_t>((options_ & ~kept) | (other.options_ & kept));
    const NSize minimal = GetMinimalClientSize();
    other.SetMinimalClientSize(minimal.width, minimal.height);
    other.StoreText(model_.GetText());
    other.model_.SetCursor(model_.GetCursor());
    other.model_.SetSelection(model_.GetAnchor(), model_.GetEnd());
    other.UpdateLineView();
}

// ---- Measuring.

NFont* NEdit::GetTextFont() {
    NStyle* style = GetStyle();
    return style != nullptr ? style->GetStdFont(GetFont(), this, GetDrawState()) : nullptr;
}

int32_t NEdit::GetLineHeight() {
    NFont* font = GetTextFont();
    // Never below 1, even without a font, because UpdateLineView divides by it.
    return std::max(1, font != nullptr ? font->GetLineHeight() : 1);
}

int32_t NEdit::MeasureText(int32_t start, int32_t count) {
    NEditFontMetrics metrics(GetTextFont());
    const NString& text = model_.GetText();
    const bool masked = showCharacter_ != 0 && !HasOption(Option::MultiLine);
    start = std::clamp(start, 0, text.GetLength());
    // A range reaching past the text is shortened: with 5 characters, start 3 and count 10 measure
    // the last two. A negative count measures nothing and gives 0.
    const int32_t end = std::clamp(start + std::max(count, 0), start, text.GetLength());
    // Summed in 64 bits, so a very long text ends at INT32_MAX instead of overflowing.
    int64_t width = 0;
    for (int32_t i = start; i < end; ++i)
        width += metrics.Advance(masked ? showCharacter_ : text[i]);
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

// Counts the characters that fit completely: with advances of 10 and a width of 25 the sums run
// 10, 20, 30, and the result is 2. A line feed ends the count and is not included. The range is
// not limited here, so the caller must keep `start` and `end` inside the text.
int32_t NEdit::IndexAtWidth(int32_t start, int32_t end, int64_t width) {
    NEditFontMetrics metrics(GetTextFont());
    const NString& text = model_.GetText();
    const bool masked = showCharacter_ != 0 && !HasOption(Option::MultiLine);
    int64_t used = 0;
    int32_t index = start;
    for (; index < end; ++index) {
        const char16_t character = text[index];
        if (character == u'\n')
            break;
        used += metrics.Advance(masked ? showCharacter_ : character);
        if (used > width)
            break;
    }
    return index - start;
}

NRect NEdit::GetTextRect(const NRect& client) {
    return client;
}

NEditLayoutMode NEdit::CurrentLayoutMode() {
    // An edit not placed yet (or without room) breaks its lines at line feeds only, until it has a width.
    const NRect text = GetTextRect(GetClientRectangle());
    // Rectangles include their right edge, so left 0 and right 99 make a width of 100.
    return NEditLayoutMode{HasOption(Option::MultiLine), HasOption(Option::WrapLines),
                           text.right >= text.left ? text.right - text.left + 1 : -1};
}

void NEdit::RebuildLines() {
    NEditFontMetrics metrics(GetTextFont());
    // The lines come first, since UpdateLineView works from the new line count and widest line.
    model_.Layout(CurrentLayoutMode(), metrics);
    UpdateLineView();
}

void NEdit::UpdateLineView() {
    const NRect text = GetTextRect(GetClientRectangle());
    // Relies on the model having at least one line, also for an empty text; with a count of 0 the
    // upper bound would lie below the lower one.
    firstVisibleLine_ = std::clamp(firstVisibleLine_, 0, model_.GetLineCount() - 1);
    // The height is bottom - top + 1; the further 1 lets a last line that lacks a single pixel
    // count as visible. With top 0, bottom 38 and a line height of 20, the 39 pixels give 40 / 20
    // = 2 lines.
    visibleLines_ = std::max(0, (text.bottom - text.top + 2) / GetLineHeight());
    UpdateScrollBars();
}

// ---- Children and scrolling.

void NEdit::CreateChildren(bool withKeyboardButton) {
    using Direction = NScrollBar::Direction;
    verticalBar_ = &AddChild<NScrollBar>("VScrollBar", Direction::Vertical, 0, 100, 0, 10, 1);
    MakeLayout<NLayoutRight>().AddControl(*verticalBar_);
    horizontalBar_ = &AddChild<NScrollBar>("HScrollBar", Direction::Horizontal, 0, 100, 0, 10, 1);
    MakeLayout<NLayoutBottom>().AddControl(*horizontalBar_);
    // Both bars start hidden, as a new edit is single-line; UpdateScrollBars shows them and
    // replaces their initial ranges once the edit is multi-line.
    for (NScrollBar* bar : {verticalBar_, horizontalBar_}) {
        bar->EditState().visible = false;
        bar->changeEvent.AddHandler(this, &NEdit::OnScroll);
    }
    if (!withKeyboardButton)
        return;
    // The button's content refers to keyImage_ by address, so the image has to stay a member that
    // lives as long as the button.
    NLoadBuiltInMask(keyImage_, kNEditKeySymbolMask);
    auto& button = AddChild<NButton>("Key", NMakeMaskContent(&keyImage_, NStdColor::Text), this,
                                     &NEdit::OnKeyboardButton);
    button.SetControlType(NControlType::NoBackground);
    button.EditState().tabStop = false;
    // Sized to the symbol now; a window's minimal-size pass sizes it again in its own style.
    button.ComputeOwnMinimalSize();
    MakeLayout<NLayoutRight>().AddControl(button);
    keyboardButton_ = &button;
}

// A single-line edit shows no bar, a wrapped multi-line edit the vertical one, and an unwrapped
// multi-line edit both. Visibility is set only where it differs from the present state.
void NEdit::UpdateScrollBars() {
    const bool multiLine = HasOption(Option::MultiLine);
    const bool sideways = multiLine && !HasOption(Option::WrapLines);
    if (horizontalBar_->GetState().visible != sideways)
        horizontalBar_->SetVisible(sideways);
    if (verticalBar_->GetState().visible != multiLine)
        verticalBar_->SetVisible(multiLine);
    if (sideways) {
        const NRect text = GetTextRect(GetClientRectangle());
        horizontalBar_->SetRange(0, model_.GetWidestLine(), horizontalScroll_,
                                 std::max(text.right - text.left + 1, 0), false);
        // The position is read back because the bar has the last word on it within its new range;
        // the same holds for the first visible line below.
        horizontalScroll_ = horizontalBar_->GetPosition();
    } else if (multiLine) {
        horizontalScroll_ = 0;
    }
    if (multiLine) {
        verticalBar_->SetRange(0, model_.GetLineCount() - 1, firstVisibleLine_, visibleLines_, false);
        firstVisibleLine_ = verticalBar_->GetPosition();
    }
}

bool NEdit::RouteToVerticalBar(const NSystemEvent& event) {
    return verticalBar_->ProcessKeyboardEvent(event);
}

void NEdit::OnScroll(NOnNotifyParams& /*params*/) {
    NControlWriteLock lock(*this);
    // The bars are ignored in a single-line edit, where horizontalScroll_ is a character index
    // that a bar position must not overwrite.
    if (HasOption(Option::MultiLine)) {
        firstVisibleLine_ = std::clamp(verticalBar_->GetPosition(), 0, model_.GetLineCount() - 1);
        if (!HasOption(Option::WrapLines))
            horizontalScroll_ = std::max(horizontalBar_->GetPosition(), 0);
    }
    InvalidateInWindow();
}

void NEdit::SetHorizontalScroll(int32_t value) {
    value = std::max(value, 0);
    if (value == horizontalScroll_)
        return;
    horizontalScroll_ = value;
    UpdateScrollBars();
}

void NEdit::EnsureCursorVisible() {
    if (!HasOption(Option::MultiLine)) {
        ScrollSingleLineToCursor();
        return;
    }
    const int32_t line = model_.GetLineOf(model_.GetCursor());
    const int32_t shown = std::max(visibleLines_, 1);
    const int32_t first = std::clamp(firstVisibleLine_, line - shown + 1, line);
    if (first != firstVisibleLine_) {
        firstVisibleLine_ = first;
        UpdateScrollBars();
        InvalidateInWindow();
    }
    if (HasOption(Option::WrapLines))
        return;
    const NEditLine& at = model_.GetLines()[line];
    const int32_t x = MeasureText(at.start, model_.GetCursor() - at.start);
    const NRect text = GetTextRect(GetClientRectangle());
    // The cursor ends up on the nearest edge: with a width of 100, no scroll and x at 130, the new
    // scroll is 31, which puts the cursor on the last visible pixel column, 99.
    const int32_t width = std::max(text.right - text.left + 1, 1);
    if (x < horizontalScroll_)
        SetHorizontalScroll(x);
    else if (x >= horizontalScroll_ + width)
        SetHorizontalScroll(x - width + 1);
}

void NEdit::ScrollSingleLineToCursor() {
    const int32_t cursor = model_.GetCursor();
    // A cursor before the first shown character pulls the view back to it.
    horizontalScroll_ = std::clamp(horizontalScroll_, 0, cursor);
    const NRect text = GetTextRect(GetClientRectangle());
    const int32_t room = text.right - text.left + 1;
    int32_t width = MeasureText(horizontalScroll_, cursor - horizontalScroll_);
    // Drops characters on the left until the part up to the cursor fits. With advances of 10, room
    // for 35 and the cursor at 6, the width falls from 60 to 30 and the scroll rises from 0 to 3.
    // Without any room the loop stops at the cursor.
    while (width > room && horizontalScroll_ < cursor) {
        width -= MeasureText(horizontalScroll_, 1);
        ++horizontalScroll_;
    }
    // Where the text's end came into view (characters deleted at the end), show as much before it as fits.
    int32_t rest = MeasureText(horizontalScroll_, model_.GetLength() - horizontalScroll_);
    // Characters come back only while the whole rest of the text still fits, so the cursor stays
    // in view. With the same widths, a text cut to 4 characters at scroll 3 goes back to scroll 1,
    // showing 30 pixels.
    while (horizontalScroll_ > 0 && rest + MeasureText(horizontalScroll_ - 1, 1) <= room) {
        rest += MeasureText(horizontalScroll_ - 1, 1);
        --horizontalScroll_;
    }
}

void NEdit::OnKeyboardButton(NOnClickParams& /*params*/) {
    NOpenEditKeyboard(*this);
}

// ---- The cursor.

void NEdit::StartCursorBlink() {
    NControlWriteLock lock(*this);
    // Starts with the cursor shown, so it is visible at once and not only after the first timer
    // tick.
    cursorShown_ = true;
    InvalidateInWindow();
    StartTimer(kBlinkMilliseconds);
}

void NEdit::StopCursorBlink() {
    NControlWriteLock lock(*this);
    cursorShown_ = false;
    InvalidateInWindow();
    StopTimer();
}

void NEdit::OnTimer() {
    {
        // The lock covers just the change of phase and is released before the immediate repaint
        // below.
        NControlWriteLock lock(*this);
        cursorShown_ = !cursorShown_;
    }
    InvalidatePart(GetClientRectangle());
    UpdateWindowNow();
}

// ---- NControl.

void NEdit::GetMinimalContentSize(int32_t& /*width*/, int32_t& height) {
    NControlReadLock lock(*this);
    // The line count has no upper limit, so the product is formed in 64 bits and capped. The width
    // is left as the caller set it.
    height = static_cast<int32_t>(std::min<int64_t>(int64_t{minimalLines_} * GetLineHeight(), INT32_MAX));
}

uint8_t NEdit::GetPlasticDirections() {
    return HasOption(Option::MultiLine) ? 3 : 1;
}

void NEdit::OnPlacementChanged() {
    // The base class goes first; the lines are then broken again for the text width of the new
    // placement.
    NControl::OnPlacementChanged();
    NControlWriteLock lock(*this);
    RebuildLines();
}

NStdCursor NEdit::GetCursorAt(int32_t /*x*/, int32_t /*y*/, NCursor*& /*cursor*/) {
    return NStdCursor::IBeam;
}

void NEdit::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate("Edit"));
    item.SetAttribute("control", NTranslate("Edit control provides standard way to specify any kind of text "
                                            "string. It can have limited length or limited set of allowed "
                                            "characters. "));
    for (const char* line : kHelpLines)
        item.AddSubItem("controlitem", NTranslate(line));
}

// The order of the reads matters: the maximum length comes before the text, and the text before
// the cursor and selection, which are limited to it. With maxlength 3, text "abcdef" and cursorpos
// 10, the edit holds "abc" with the cursor at 3. The setters lock again under the lock held here,
// so the write lock must allow nesting on one thread.
void NEdit::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    NControlWriteLock lock(*this);
    constexpr std::pair<const char*, Option> kOptionAttributes[] = {
        {"wraplines", Option::WrapLines},
        {"readonly", Option::ReadOnly},
        {"multiline", Option::MultiLine},
        {"centertext", Option::CenterText},
    };
    for (const auto& [name, option] : kOptionAttributes) {
        // An option whose attribute is not read keeps its present state; the false here is not
        // applied.
        bool on = false;
        if (NReadDescriptionBool(element, name, on))
            SetOption(option, on);
    }
    // Lengths and indexes are held by their setters, to the text and to what an edit holds.
    int64_t number = 0;
    if (NReadDescriptionInteger(element, "maxlength", number, INT64_MIN, INT64_MAX))
        SetMaxLength(number);
    if (const NString* text = NFindDescriptionText(element, "text"))
        SetText(*text);
    if (NReadDescriptionInteger(element, "cursorpos", number, INT64_MIN, INT64_MAX))
        SetCursorPosition(number);
    if (const NString* shown = NFindDescriptionText(element, "showchar");
        shown != nullptr && !shown->IsEmpty())
        SetShowCharacter((*shown)[0]);
    // Read only now, after the text and cursor are stored, so that a single given attribute is
    // combined with an end that is valid for the new text.
    int64_t anchor = model_.GetAnchor();
    int64_t end = model_.GetEnd();
    const bool hasAnchor = NReadDescriptionInteger(element, "selectionstart", anchor, INT64_MIN, INT64_MAX);
    const bool hasEnd = NReadDescriptionInteger(element, "selectionend", end, INT64_MIN, INT64_MAX);
    if (hasAnchor || hasEnd)
        SetSelection(anchor, end);
    if (const NString* filter = NFindDescriptionText(element, "filter"))
        SetFilter(FilterNamed(*filter));
}

bool NEdit::SaveState(NXMLItem& item) {
    NControl::SaveState(item);
    NControlReadLock lock(*this);
    // A password stays out of the window-state file.
    if (showCharacter_ == 0)
        item.SetAttribute("text", model_.GetText());
    return true;
}

void NEdit::LoadState(const NXMLItem& item) {
    NControl::LoadState(item);
    {
        NControlWriteLock lock(*this);
        // Without a "text" attribute, as SaveState leaves it for an edit with a show character,
        // the present text is stored again and so kept.
        StoreText(item.GetAttributeOr("text", model_.GetText()));
    }
    // The callbacks run after the block above has released its lock, and also when the state held
    // no text.
    NOnNotifyParams params;
    params.sender = this;
    stateLoadedCallbacks.Invoke(params);
}

// ---- Multi-line.

NMultiLineEdit::NMultiLineEdit(NControl* parent, NString id, const NString& text, bool withKeyboardButton)
    : NEdit(parent, std::move(id), text, withKeyboardButton) {
    // The base constructor has laid the text out as a single line; turning the option on breaks it
    // into lines again and shows the vertical bar.
    SetOption(Option::MultiLine, true);
    // Replaces the vertical ratio of 0 that the NEdit constructor set, keeping the horizontal one.
    SetLayoutRatio(GetLayoutRatioX(), 100);
}
