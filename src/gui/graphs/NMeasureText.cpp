/*
 * Measures a block of text by cutting it at line feeds, keeping the widest piece and adding one
 * line height per piece.
 */
#include "gui/graphs/NMeasureText.h"

#include "foundation/text/NString.h"
#include "graphics/NFont.h"

#include <algorithm>

NSize NMeasureTextLines(NFont* font, const NString& text) {
    if (font == nullptr)
        return {};
    int32_t width = 0;
    int32_t lines = 0;
    int32_t start = 0;
    // Equality lets the last, possibly empty piece count: an empty text has one line, "a\n" has
    // two.
    while (start <= text.GetLength()) {
        int32_t end = text.Find(u'\n', start);
        if (end < 0)
            end = text.GetLength();
        width = std::max(width, font->GetTextWidth(text.Mid(start, end - start)));
        ++lines;
        start = end + 1;
    }
    return {width, lines * font->GetLineHeight()};
}
