/*
 * Keeps an edit's text, cursor, selection and line table in step. Partial edits go through
 * Replace, which changes the text, limits the positions and splices freshly laid out lines between
 * the old ones it can keep; DeleteSelection and InsertAtCursor call it and then place the cursor
 * themselves. The line table describes the text as of the last layout, so both have to change
 * together. The metrics passed in have to measure as they did for the existing lines, because
 * Replace reuses those.
 */
#include "gui/widgets/NEditText.h"

#include "graphics/NFont.h"

#include <algorithm>

int32_t NEditFontMetrics::Advance(char16_t character) {
    if (font_ == nullptr || (character < 32 && character != u'\t'))
        return 0;
    // Negative spacing cannot pull a line back: an advance of 2 with a spacing of -3 gives 0, not
    // -1.
    return std::max(0, font_->GetGlyph(character).advanceX + font_->GetCharacterSpacing());
}

NEditText::NEditText() : lines_{NEditLine{}} {}

void NEditText::GetSelection(int32_t& first, int32_t& last) const noexcept {
    if (end_ < 0) {
        first = -1;
        last = std::min(anchor_, GetLength()) - 1;
        return;
    }
    // The end may lie before the anchor: anchor 5 and end 2 give the pair (2, 4).
    first = std::min(anchor_, end_);
    last = std::max(anchor_, end_) - 1;
}

void NEditText::Assign(const NString& text, const NEditLayoutMode& mode, NEditMetrics& metrics) {
    text_ = text;
    // Collapse copies the cursor into the anchor, so the cursor has to lie within the new text
    // first.
    LimitPositions();
    Collapse();
    Layout(mode, metrics);
}

void NEditText::Replace(int32_t index, int32_t count, const NString& inserted, NEditMetrics& metrics) {
    const int32_t length = GetLength();
    // With the index limited first, the upper limit for the count cannot be negative: in a text of
    // 5, index 4 and count 10 become 4 and 1.
    index = std::clamp(index, 0, length);
    count = std::clamp(count, 0, length - index);
    if (count == 0 && inserted.IsEmpty())
        return;
    // The line the change begins on; with wrapping a change may also let the line before take more.
    const int32_t changedLine = GetLineOf(index);
    text_.Remove(index, count);
    text_.Insert(index, inserted);
    LimitPositions();
    if (!mode_.multiLine) {
        Layout(mode_, metrics);
        return;
    }
    const int32_t restart = mode_.wrap ? std::max(changedLine - 1, 0) : changedLine;
    const int32_t delta = inserted.GetLength() - count;
    std::vector<NEditLine> fresh;
    const int32_t met = LayOutFrom(lines_[restart].start, fresh, index + inserted.GetLength(), &lines_, delta,
                                   restart > 0 ? lines_[restart - 1].gap : 1, metrics);
    std::vector<NEditLine> lines;
    lines.reserve(restart + fresh.size() + (met >= 0 ? lines_.size() - met : 0));
    lines.insert(lines.end(), lines_.begin(), lines_.begin() + restart);
    lines.insert(lines.end(), fresh.begin(), fresh.end());
    if (met >= 0) {
        for (auto line = lines_.begin() + met; line != lines_.end(); ++line) {
            lines.push_back(*line);
            lines.back().start += delta;
        }
    }
    lines_.swap(lines);
    UpdateWidest();
}

bool NEditText::SetCursor(int64_t index) noexcept {
    const auto limited = static_cast<int32_t>(std::clamp<int64_t>(index, 0, GetLength()));
    if (limited == cursor_)
        return false;
    cursor_ = limited;
    return true;
}

bool NEditText::SetSelection(int64_t anchor, int64_t end) noexcept {
    const auto newAnchor = static_cast<int32_t>(std::clamp<int64_t>(anchor, 0, GetLength()));
    const auto newEnd = static_cast<int32_t>(std::clamp<int64_t>(end, -1, GetLength()));
    if (newAnchor == anchor_ && newEnd == end_)
        return false;
    anchor_ = newAnchor;
    end_ = newEnd;
    return true;
}

bool NEditText::Collapse() noexcept {
    const bool had = end_ >= 0;
    end_ = -1;
    anchor_ = cursor_;
    return had;
}

bool NEditText::Extend() noexcept {
    if (end_ == cursor_)
        return false;
    end_ = cursor_;
    return true;
}

bool NEditText::DeleteSelection(NEditMetrics& metrics) {
    // This check has to come before GetSelection: without a selection its pair is (-1, anchor -
    // 1), from which the count below would come out as anchor + 1.
    if (!HasSelection())
        return false;
    int32_t first = 0;
    int32_t last = 0;
    GetSelection(first, last);
    Replace(first, last - first + 1, NString(), metrics);
    cursor_ = first;
    Collapse();
    return true;
}

// Selected text is not removed here, only the selection itself; a caller that wants typing to
// replace it calls DeleteSelection first.
void NEditText::InsertAtCursor(const NString& text, NEditMetrics& metrics) {
    const int32_t at = cursor_;
    Replace(at, 0, text, metrics);
    cursor_ = std::min(at + text.GetLength(), GetLength());
    Collapse();
}

void NEditText::LimitPositions() noexcept {
    const int32_t length = GetLength();
    cursor_ = std::clamp(cursor_, 0, length);
    anchor_ = std::clamp(anchor_, 0, length);
    end_ = std::clamp(end_, -1, length);
}

bool NEditText::IsConsistent(NEditMetrics& metrics) const {
    const int32_t length = GetLength();
    if (cursor_ < 0 || cursor_ > length || anchor_ < 0 || anchor_ > length || end_ < -1 || end_ > length)
        return false;
    if (lines_.empty() || lines_.front().start != 0)
        return false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const NEditLine& line = lines_[i];
        if (line.length < 0 || line.gap < 0 || line.start + line.length + line.gap > length)
            return false;
        const bool last = i + 1 == lines_.size();
        // Every line but the last has to consume at least one character, or the layout would not
        // advance.
        const bool fits =
            last ? line.start + line.length == length && line.gap == 0
                 : line.length + line.gap > 0 && lines_[i + 1].start == line.start + line.length + line.gap;
        if (!fits)
            return false;
    }
    NEditText scratch;
    scratch.text_ = text_;
    scratch.Layout(mode_, metrics);
    return scratch.lines_ == lines_ && scratch.widest_ == widest_;
}
