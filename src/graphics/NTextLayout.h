#pragma once

#include "foundation/text/NString.h"
#include "graphics/NFont.h"

#include <cstdint>

/// Alignment flags of laid-out text (bits combine).
namespace NTextAlign {
/// Each line centred horizontally; free room of odd size puts the extra pixel on the left.
inline constexpr uint32_t kCenter = 1;
/// Each line at the right edge.
inline constexpr uint32_t kRight = 2;
/// Both: each wrapped line widened to the full width; a line that ends a paragraph or the text stays left.
inline constexpr uint32_t kJustify = 3;
inline constexpr uint32_t kHorizontalMask = 3;
/// The block of lines at the bottom edge.
inline constexpr uint32_t kBottom = 4;
/// The block of lines centred vertically (never above the top edge).
inline constexpr uint32_t kVerticalCenter = 8;
/// One line: no wrapping at the right edge; a line feed ends what is drawn.
inline constexpr uint32_t kSingleLine = 16;
} // namespace NTextAlign

/// The characters a layout reads, one at a time, and the font they are drawn in.
///
/// Characters are UTF-16 code units, or the bytes of a static 8-bit literal widened as `NCodeUnit` does.
/// A cursor over an `NString` holds a reference to the string's text for its own lifetime. The font is
/// borrowed and must outlive the cursor.
class NTextCursor {
public:
    NTextCursor(const NString& text, NFont& font) noexcept;
    NTextCursor(const NTextCursor&) = delete;
    NTextCursor& operator=(const NTextCursor&) = delete;

    NFont& GetFont() const noexcept { return *font_; }
    int32_t GetCount() const noexcept { return text_.GetLength(); }
    int32_t GetPosition() const noexcept { return position_; }
    /// Clamped into 0..count.
    void SetPosition(int32_t position) noexcept;
    bool AtEnd() const noexcept { return position_ >= text_.GetLength(); }
    /// The character at the position, which then advances; 0 at the end.
    char16_t Read() noexcept;

private:
    NString text_;
    NFont* font_;
    int32_t position_ = 0;
};

/// Text laid out in a rectangle: broken into lines at spaces and tabs (inside a word only when the word is
/// wider than the rectangle), each line aligned by the `NTextAlign` flags, the block of lines placed
/// vertically.
///
/// The constructor measures the whole text and holds the first line ready; `ForEachGlyph` walks every
/// line that begins inside the rectangle and hands out each glyph with its position. Line feeds end lines
/// (and paragraphs); other characters below 32 but the tab take no room and are not drawn. A line breaks
/// before the first character that does not fit: at the last space or tab before it, which the break
/// consumes and which is not drawn, or, when the line has none, right there. A character wider than the
/// whole rectangle at the start of a line ends the text there.
///
/// Justification widens a wrapped line to the full width: the same number of pixels goes into every gap
/// between its characters and the pixels left over are shared among its spaces (a line cut inside a word,
/// which has none, stays short by those). The layout reads the cursor (and moves it); it keeps no other
/// state.
class NTextLayout {
public:
    /// Lays out the cursor's text from its start in the inclusive rectangle.
    NTextLayout(int32_t left, int32_t top, int32_t right, int32_t bottom, NTextCursor& cursor,
                uint32_t flags);

    /// Lines of the whole text (1 with `kSingleLine`).
    int32_t GetLineCount() const noexcept { return lineCount_; }
    /// The sum of the heights of all lines.
    int32_t GetTotalHeight() const noexcept { return totalHeight_; }
    /// The width of the widest line.
    int32_t GetWidestLine() const noexcept { return widestLine_; }
    /// The left end and the top of the current line.
    int32_t GetPenX() const noexcept { return penX_; }
    int32_t GetPenY() const noexcept { return penY_; }
    /// The current line's width and its characters (the consumed break included).
    int32_t GetLineWidth() const noexcept { return lineWidth_; }
    int32_t GetLineLength() const noexcept { return lineLength_; }

    /// Calls `visit(glyph, x, y)` for every glyph with a mask, in drawing order, where (x, y) is the
    /// top-left pixel of its mask. The first line is always walked, even in a rectangle of no height; a
    /// later line whose top lies below the rectangle's bottom is left out, with every line after it. Works
    /// on a copy: the layout itself stays at its first line, so it may be walked again.
    template <class Visit> void ForEachGlyph(Visit&& visit) const {
        NTextLayout line(*this);
        line.cursor_->SetPosition(line.nextLineStart_ - line.lineLength_);
        while (line.linesDone_ < line.lineCount_) {
            while (!line.cursor_->AtEnd() && line.charactersLeft_ > 0) {
                int32_t x = 0;
                int32_t y = 0;
                if (const NFontGlyph* glyph = line.Advance(x, y))
                    visit(*glyph, x, y);
            }
            if (!line.NextLine())
                break;
        }
    }

private:
    NTextLayout(const NTextLayout&) noexcept = default;

    /// Clears the measures of the current line.
    void StartLine() noexcept;
    /// Raises the line's heights and ascent to those of a character's font.
    void TakeMetrics(const NFont& font) noexcept;
    void MeasureLine();
    void MeasureSingleLine();
    void AlignLine() noexcept;
    /// Reads the current line's next character and moves the pen past it; the glyph to draw at (x, y), or
    /// null when there is nothing to draw.
    const NFontGlyph* Advance(int32_t& x, int32_t& y);
    /// Measures and aligns the line after the current one; false when no further line is drawn.
    bool NextLine();

    int32_t penX_ = 0;
    int32_t penY_ = 0;
    /// The largest ascent among the line's characters.
    int32_t lineAscent_ = 0;
    /// The sum of the advances of the line's measured characters.
    int32_t lineWidth_ = 0;
    int32_t lineHeight_ = 0;
    /// The line height once a character was measured; 0 for a line without characters.
    int32_t measuredLineHeight_ = 0;
    /// Characters of the current line still to be drawn.
    int32_t charactersLeft_ = 0;
    /// Characters the line consumes, including the character that ends it.
    int32_t lineLength_ = 0;
    bool endOfParagraph_ = false;
    bool endOfText_ = false;
    NTextCursor* cursor_;
    /// Spaces and tabs of the line still to be widened, and the pixels still to be shared among them.
    int32_t spaces_ = 0;
    int32_t spaceRemainder_ = 0;
    /// Pixels added after every character of a justified line.
    int32_t characterExtra_ = 0;
    int32_t left_;
    int32_t top_;
    int32_t right_;
    int32_t bottom_;
    int32_t nextLineTop_ = 0;
    int32_t width_;
    int32_t height_;
    int32_t nextLineStart_ = 0;
    int32_t totalHeight_ = 0;
    int32_t widestLine_ = 0;
    int32_t lineCount_ = 0;
    int32_t linesDone_ = 0;
    uint32_t flags_;
};
