/*
 * Draws the edit's text, or its hint, and then marks the selection and the cursor by inverting
 * pixels on top. Paint sets the clip to the text rectangle and chooses between the single-line and
 * the multi-line painter. Both place the marks by measuring the text from the first drawn
 * character, so marks and letters share one origin. Rectangles include their right and bottom
 * edges, which is why many widths are reduced by one.
 */
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NFont.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NEdit.h"

#include <algorithm>

namespace {

/// An inverted column of one pixel: the cursor.
void DrawCursor(NDrawer& drawer, int32_t x, int32_t top, int32_t bottom, NColor color) {
    drawer.FillRectangle(x, top, x, bottom, color, NColorOp::Invert);
}

/// The free room before a centred run of `width` pixels in `room`; the odd pixel goes left.
int32_t CentreOffset(int32_t room, int32_t width) noexcept {
    // A run of 7 in a room of 10 gets 2 on the left and 1 on the right. A run that fills the room
    // or exceeds it starts at the left edge.
    return width < room ? (room - width + 1) / 2 : 0;
}

} // namespace

void NEdit::Paint(NDrawer& drawer) {
    // A write lock although this is painting, because the single-line painter scrolls to the
    // cursor on the way.
    NControlWriteLock lock(*this);
    NFont* font = GetTextFont();
    if (font == nullptr)
        return;
    const NRect text = GetTextRect(GetClientRectangle());
    NDrawerClipGuard clip(drawer, text, NClipMode::Intersect);
    const uint32_t align = HasOption(Option::CenterText) ? NTextAlign::kCenter : 0;
    const NColor color = GetStyleColor(NStdColor::Text);
    // An empty edit with the focus goes on to the painters, so that its cursor is drawn instead of
    // the hint.
    if (model_.GetLength() == 0 && !HasFocus()) {
        NFont* italic = GetStyle()->GetStdFont(NStdFont::Italic, this, GetDrawState());
        if (!hint_.IsEmpty() && italic != nullptr)
            drawer.AlignedTextOut(italic, text.left, text.top, text.right, text.bottom, hint_,
                                  NTextAlign::kSingleLine | NTextAlign::kVerticalCenter | align, color,
                                  NColorOp::Alphablend);
        return;
    }
    if (HasOption(Option::MultiLine))
        PaintMultiLine(drawer, *font, text, color);
    else
        PaintSingleLine(drawer, *font, text, color);
}

void NEdit::PaintSingleLine(NDrawer& drawer, NFont& font, const NRect& text, NColor color) {
    // Has to come before horizontalScroll_ is read, as it can move the first shown character.
    ScrollSingleLineToCursor();
    const int32_t first = horizontalScroll_;
    const int32_t length = model_.GetLength();
    // The display text is cut with indexes of the model's text, so it needs one character for each
    // of the model's.
    const NString shown = GetDisplayText().Mid(first, length - first);
    const int32_t left =
        text.left + (HasOption(Option::CenterText)
                         ? CentreOffset(text.right - text.left + 1, MeasureText(first, length - first))
                         : 0);
    // The right edge reaches to the end of the text even beyond the edit; the clip in Paint cuts
    // off the rest.
    drawer.AlignedTextOut(&font, left, text.top,
                          std::max(text.right, left + MeasureText(first, length - first)), text.bottom, shown,
                          NTextAlign::kSingleLine | NTextAlign::kVerticalCenter, color, NColorOp::Alphablend);
    if (model_.HasSelection()) {
        int32_t selectedFirst = 0;
        int32_t selectedLast = 0;
        model_.GetSelection(selectedFirst, selectedLast);
        // With 5 as the first shown character, a selection of 2 to 7 is marked from 5, and one of
        // 2 to 3 ends up empty and is skipped.
        selectedFirst = std::max(selectedFirst, first);
        const int32_t x0 = left + MeasureText(first, selectedFirst - first);
        if (selectedFirst <= selectedLast && x0 <= text.right)
            drawer.FillRectangle(x0, text.top, left + MeasureText(first, selectedLast + 1 - first) - 1,
                                 text.bottom, color, NColorOp::Invert);
    }
    if (cursorShown_)
        DrawCursor(drawer, left + MeasureText(first, model_.GetCursor() - first), text.top, text.bottom,
                   color);
}

void NEdit::PaintMultiLine(NDrawer& drawer, NFont& font, const NRect& text, NColor color) {
    const int32_t height = GetLineHeight();
    const auto& lines = model_.GetLines();
    const NString& content = model_.GetText();
    int32_t selectedFirst = 0;
    // Without a selection the last index of -1 makes the range empty on each line below.
    int32_t selectedLast = -1;
    if (model_.HasSelection())
        model_.GetSelection(selectedFirst, selectedLast);
    const int32_t room = text.right - text.left + 1;
    // Kept in 64 bits so that adding line heights cannot overflow near the largest coordinate.
    int64_t top = text.top;
    for (int32_t index = firstVisibleLine_; index < model_.GetLineCount() && top <= text.bottom;
         ++index, top += height) {
        const NEditLine& line = lines[index];
        const int32_t width = MeasureText(line.start, line.length);
        const int32_t left =
            text.left - horizontalScroll_ + (HasOption(Option::CenterText) ? CentreOffset(room, width) : 0);
        const auto y = static_cast<int32_t>(top);
        const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(top + height - 1, INT32_MAX));
        drawer.AlignedTextOut(&font, left, y, left + std::max(width, 1), bottom,
                              content.Mid(line.start, line.length), NTextAlign::kSingleLine, color,
                              NColorOp::Alphablend);
        // The selection is cut to this line and counted from its start: for a line at 10 with
        // length 5, a selection of 12 to 30 gives 2 to 4. The line feed or blank after a line is
        // not marked, and an empty line shows no mark.
        const int32_t from = std::max(selectedFirst - line.start, 0);
        const int32_t to = std::min(selectedLast - line.start, line.length - 1);
        if (from <= to)
            drawer.FillRectangle(left + MeasureText(line.start, from), y,
                                 left + MeasureText(line.start, to + 1) - 1, bottom, color, NColorOp::Invert);
        // LineHolds is true for one line at most, so a position where two lines meet shows a
        // single cursor, on the later line.
        if (cursorShown_ && model_.LineHolds(index, model_.GetCursor()))
            DrawCursor(drawer, left + MeasureText(line.start, model_.GetCursor() - line.start), y, bottom,
                       color);
    }
}
