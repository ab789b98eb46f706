/*
 * Breaks a paragraph's runs of text and objects into lines, measures them and paints them. Lines
 * are not stored: LayOut and PaintItem each walk the paragraph with a RunCursor, seek to the
 * number of characters consumed so far and call MeasureLine, which says how many more the next
 * line takes. Both passes must therefore use the same width limit and single-line flag, or the
 * painted lines would differ from the measured ones. PlaceLine then turns the alignment into a
 * start position and spare pixels.
 */
#include "gui/richtext/NSTMLParagraph.h"

#include "graphics/NAlphaMask.h"
#include "graphics/NDrawer.h"
#include "graphics/NFont.h"
#include "gui/richtext/NSTMLObject.h"
#include "gui/richtext/NSTMLPaint.h"

#include <algorithm>
#include <limits>

namespace {

/// No width limit: a single-line paragraph and the natural-width measures.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max() / 4;

int32_t FontHeight(const NFont* font) noexcept {
    return font ? font->GetLineHeight() : 0;
}

/// Walks the characters of a paragraph, the run's style resolved: its font, its colour with the run's
/// opacity applied, and its inverse flag. Empty runs are skipped; an object run is one character.
class RunCursor {
public:
    // Keeps references, so context and paragraph must outlive the cursor. Seek has to come before
    // the first Next: a fresh cursor stands at the end of run 0, and Next would go on with run 1.
    RunCursor(const NSTMLContext& context, const NSTMLParagraph& paragraph) noexcept
        : context_(context), paragraph_(paragraph) {}

    /// Whether a character is at the cursor, moving on to the next run that has one when the current run
    /// is used up.
    bool Next() {
        // Next does not consume the character; only Step does. Calling it twice in a row stays at
        // the same place.
        if (position_ != kEnd && position_ < paragraph_.GetRun(run_).GetLength())
            return true;
        int32_t run = run_ + 1;
        while (run < paragraph_.GetRunCount() && paragraph_.GetRun(run).GetLength() == 0)
            ++run;
        if (run >= paragraph_.GetRunCount()) {
            position_ = kEnd;
            return false;
        }
        run_ = run;
        position_ = 0;
        Load();
        return true;
    }

    /// Stands after the first `count` characters of the paragraph: at the end of a run rather than the
    /// start of the next, which `Next` then reaches.
    void Seek(int64_t count) {
        run_ = 0;
        // With runs of 3 and 4 characters, 5 leads to position 2 of the second run, while 3 stays
        // at position 3 of the first because the comparison is strict.
        while (run_ < paragraph_.GetRunCount() && paragraph_.GetRun(run_).GetLength() < count) {
            count -= paragraph_.GetRun(run_).GetLength();
            ++run_;
        }
        if (run_ >= paragraph_.GetRunCount()) {
            run_ = paragraph_.GetRunCount() - 1;
            position_ = kEnd;
            return;
        }
        position_ = static_cast<int32_t>(count);
        Load();
    }

    /// The object at the cursor, or null for a character. Valid after `Next` said true.
    NSTMLObject* GetObject() const noexcept { return paragraph_.GetRun(run_).object.get(); }
    char16_t GetCharacter() const noexcept { return paragraph_.GetRun(run_).text[position_]; }
    // Leaves the run and its loaded style alone, so PaintItem may still ask for the colour and
    // inverse flag afterwards. The character has to be read before.
    void Step() noexcept { ++position_; }
    NFont* GetFont() const noexcept { return font_; }
    NColor GetColor() const noexcept { return color_; }
    bool IsInverse() const noexcept { return inverse_; }

private:
    static constexpr int32_t kEnd = std::numeric_limits<int32_t>::max();

    void Load() {
        const NSTMLRun& run = paragraph_.GetRun(run_);
        inverse_ = run.inverse;
        // Font and colour keep their earlier values for an object, but the inverse flag is set
        // above because an object's cell is filled by it too.
        if (run.object)
            return;
        NDrawer& drawer = context_.drawer;
        // A font or colour of -1 takes the one of the context.
        font_ = drawer.GetStdFont(run.font == -1 ? context_.font : run.font);
        color_ =
            NSTMLScaleAlpha(run.color == -1 ? context_.color : drawer.GetStyleColor(run.color), run.alpha);
    }

    const NSTMLContext& context_;
    const NSTMLParagraph& paragraph_;
    int32_t run_ = 0;
    int32_t position_ = kEnd;
    NFont* font_ = nullptr;
    NColor color_{};
    bool inverse_ = false;
};

/// One measured line.
struct Line {
    /// Characters the line takes from the paragraph, its break character included, and those painted.
    int32_t count = 0;
    int32_t paintCount = 0;
    /// Spaces and tabs among the painted characters, which justification widens.
    int32_t gaps = 0;
    // Without the blank at which the line was broken, so that alignment does not count it.
    int64_t width = 0;
    /// The tallest font or object, and the tallest font alone (0 without characters).
    int32_t height = 0;
    int32_t textHeight = 0;
    int32_t ascent = 0;
    /// Ended because the next character or object did not fit.
    bool overflow = false;
};

/// Measures the line at the cursor in `available` pixels.
Line MeasureLine(const NSTMLContext& context, RunCursor& cursor, int64_t available, bool singleLine) {
    Line line;
    bool hardBreak = false;
    bool breakSeen = false;
    // The last character counted, 0 after an object.
    char16_t lastCharacter = 0;
    Line atBreak;
    while (cursor.Next()) {
        if (NSTMLObject* object = cursor.GetObject()) {
            cursor.Step();
            int32_t width = 0;
            int32_t height = 0;
            object->GetNaturalSize(context, width, height);
            if (line.width + width > available) {
                line.overflow = true;
                break;
            }
            line.width += width;
            line.height = std::max(line.height, height);
            ++line.count;
            lastCharacter = 0;
            continue;
        }
        const char16_t c = cursor.GetCharacter();
        NFont* font = cursor.GetFont();
        cursor.Step();
        const int32_t fontHeight = FontHeight(font);
        line.height = std::max(line.height, fontHeight);
        line.textHeight = std::max(line.textHeight, fontHeight);
        line.ascent = std::max(line.ascent, font ? font->GetAscent() : 0);
        if (c <= 32) {
            breakSeen = true;
            // Saved before the blank's own width and gap are added, yet with the blank in the
            // count: it is consumed by this line but neither measured nor painted.
            atBreak = line;
            atBreak.count = line.count + 1;
            if (c == 10) {
                hardBreak = true;
                break;
            }
            // Other control characters take no width, but the line may break at them as at a
            // space.
            if (c != 9 && c != 32) {
                ++line.count;
                lastCharacter = c;
                continue;
            }
            ++line.gaps;
        }
        const int32_t advance = font ? font->GetGlyph(c).advanceX + font->GetCharacterSpacing() : 0;
        // Without an earlier blank the line ends right before this character, so an overlong word
        // is cut within itself.
        if (line.width + advance > available) {
            line.overflow = true;
            break;
        }
        line.width += advance;
        ++line.count;
        lastCharacter = c;
    }
    if ((line.overflow || hardBreak) && breakSeen) {
        // The saved state dates from before the overflow, so the flag has to be carried over.
        // After a newline it stays false, which keeps Justify from stretching that line.
        const bool overflow = line.overflow;
        line = atBreak;
        line.overflow = overflow;
        line.paintCount = line.count - 1;
    } else {
        line.paintCount = line.count;
        // A single line runs to the end of its paragraph here, and does not paint a blank that ends it.
        if (singleLine && !line.overflow && lastCharacter >= 1 && lastCharacter <= 32)
            --line.paintCount;
    }
    if (line.textHeight == 0)
        line.ascent = line.height - 1;
    return line;
}

/// A paragraph's lines in a width: their number, total height and widest line.
struct Layout {
    int32_t lineCount = 0;
    int64_t totalHeight = 0;
    int64_t widest = 0;
};

Layout LayOut(const NSTMLContext& context, RunCursor& cursor, int64_t available, bool singleLine) {
    Layout layout;
    // A single line ignores `available` and counts as one line even when empty. MeasureLine still
    // stops at a newline, so nothing behind it is measured or painted.
    if (singleLine) {
        cursor.Seek(0);
        const Line line = MeasureLine(context, cursor, kNoLimit, true);
        layout.lineCount = 1;
        layout.totalHeight = line.height;
        layout.widest = line.width;
        return layout;
    }
    int64_t consumed = 0;
    for (;;) {
        cursor.Seek(consumed);
        const Line line = MeasureLine(context, cursor, available, false);
        // Nothing was taken: the paragraph is used up, or the first character or object is wider
        // than `available`. Going on would repeat the same position forever. A newline at the very
        // end opens no further line.
        if (line.count == 0)
            break;
        consumed += line.count;
        layout.totalHeight += line.height;
        layout.widest = std::max(layout.widest, line.width);
        ++layout.lineCount;
    }
    return layout;
}

/// Where a line starts, and the pixels justification shares out among its spaces and tabs.
struct Placement {
    int64_t x = 0;
    int64_t spare = 0;
};

Placement PlaceLine(const Line& line, NSTMLAlignment alignment, int64_t left, int64_t available) {
    Placement placement;
    placement.x = left;
    switch (alignment) {
    case NSTMLAlignment::Center:
        // An odd remainder puts the extra pixel in front: 100 available and a width of 55 give 23
        // before and 22 after. A single line wider than `available` starts left of the rectangle,
        // here and under Right.
        placement.x = left + ((available - line.width + 1) >> 1);
        break;
    case NSTMLAlignment::Right:
        placement.x = left + available - line.width;
        break;
    case NSTMLAlignment::Justify:
        // Only the word gaps widen: letters keep their spacing, and a line of one word stays as it is.
        if (line.overflow && line.gaps > 0)
            placement.spare = available - line.width;
        break;
    case NSTMLAlignment::Left:
        break;
    }
    return placement;
}

} // namespace

NSTMLRun::NSTMLRun() = default;
NSTMLRun::NSTMLRun(NSTMLRun&&) noexcept = default;
NSTMLRun& NSTMLRun::operator=(NSTMLRun&&) noexcept = default;
NSTMLRun::~NSTMLRun() = default;

// A new field of the run has to be copied here by hand. The cast is unchecked and relies on an
// NSTMLObject's Clone returning an NSTMLObject.
NSTMLRun NSTMLRun::Clone() const {
    NSTMLRun copy;
    if (object)
        copy.object.reset(static_cast<NSTMLObject*>(object->Clone().release()));
    copy.text = text;
    copy.font = font;
    copy.color = color;
    copy.alpha = alpha;
    copy.inverse = inverse;
    return copy;
}

NSTMLParagraph::NSTMLParagraph(NSTMLAlignment alignment, bool singleLine)
    : alignment_(alignment), singleLine_(singleLine) {
    // At least one run must exist: Seek loads run 0 and EmptyHeight asks for its font.
    runs_.emplace_back();
}

NSTMLParagraph::NSTMLParagraph(const NSTMLParagraph& other)
    : NSTMLItem(other), alignment_(other.alignment_), singleLine_(other.singleLine_) {
    runs_.reserve(other.runs_.size());
    for (const NSTMLRun& run : other.runs_)
        runs_.push_back(run.Clone());
}

NSTMLParagraph::~NSTMLParagraph() = default;

std::unique_ptr<NSTMLItem> NSTMLParagraph::Clone() const {
    return std::make_unique<NSTMLParagraph>(*this);
}

// The reference is good until the next AddRun, which may move the runs in memory.
NSTMLRun& NSTMLParagraph::AddRun() {
    return runs_.emplace_back();
}

namespace {

/// The height of an empty paragraph: one line of its first run's font.
int32_t EmptyHeight(const NSTMLContext& context, const NSTMLParagraph& paragraph) {
    return FontHeight(context.drawer.GetStdFont(paragraph.GetRun(0).font));
}

} // namespace

int32_t NSTMLParagraph::LayoutHeight(const NSTMLContext& context, int32_t width, int32_t) {
    RunCursor cursor(context, *this);
    const Layout layout = LayOut(context, cursor, width, singleLine_);
    // A total of 0 also results when no character fits the width; the paragraph then still takes
    // the height of one line.
    const int32_t height =
        layout.totalHeight > 0 ? NSTMLClamp(layout.totalHeight) : EmptyHeight(context, *this);
    SetHeight(height);
    return height;
}

int32_t NSTMLParagraph::MeasureHeightForWidth(const NSTMLContext& context, int32_t width,
                                              int32_t& naturalWidth) {
    RunCursor cursor(context, *this);
    const Layout layout = LayOut(context, cursor, width, singleLine_);
    naturalWidth = NSTMLClamp(layout.widest);
    return layout.totalHeight > 0 ? NSTMLClamp(layout.totalHeight) : EmptyHeight(context, *this);
}

// The widest stretch between blanks, since lines break there first: at 10 pixels per character,
// "ab cde" gives 30. Objects join the word they touch, because a line falls back to a blank and
// not to an object's edge. A single line cannot wrap and needs its whole width.
int32_t NSTMLParagraph::MeasureMinimalWidth(const NSTMLContext& context) {
    RunCursor cursor(context, *this);
    if (singleLine_)
        return NSTMLClamp(LayOut(context, cursor, kSTMLUnlimited, true).widest);
    int64_t widest = 0;
    int64_t word = 0;
    cursor.Seek(0);
    while (cursor.Next()) {
        if (NSTMLObject* object = cursor.GetObject()) {
            cursor.Step();
            int32_t width = 0;
            int32_t height = 0;
            object->GetNaturalSize(context, width, height);
            word += width;
            continue;
        }
        const char16_t c = cursor.GetCharacter();
        NFont* font = cursor.GetFont();
        cursor.Step();
        if (c <= 32) {
            widest = std::max(widest, word);
            word = 0;
        } else if (font) {
            word += font->GetGlyph(c).advanceX + font->GetCharacterSpacing();
        }
    }
    // The last word has no blank after it and is compared here.
    return NSTMLClamp(std::max(widest, word));
}

int32_t NSTMLParagraph::MeasureMinimalHeight(const NSTMLContext& context) {
    int32_t tallest = 0;
    for (const NSTMLRun& run : runs_)
        tallest = std::max(tallest, FontHeight(context.drawer.GetStdFont(run.font)));
    return tallest;
}

void NSTMLParagraph::PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) {
    NDrawer& drawer = context.drawer;
    const int64_t available = int64_t{rectangle.right} - rectangle.left + 1;
    RunCursor cursor(context, *this);
    const Layout layout = LayOut(context, cursor, available, singleLine_);
    const NColor textColor = NSTMLTextColor(drawer, inverted);
    // Painted before the text, which it would otherwise cover. Glyphs and objects follow the
    // returned flag rather than `inverted`.
    const bool contentInverted = PaintBackground(context, rectangle, inverted, 0, 255);

    int64_t consumed = 0;
    int64_t top = rectangle.top;
    for (int32_t painted = 0; painted < layout.lineCount; ++painted) {
        cursor.Seek(consumed);
        const Line line = MeasureLine(context, cursor, singleLine_ ? kNoLimit : available, singleLine_);
        const Placement placement = PlaceLine(line, alignment_, rectangle.left, available);
        // Measuring has moved the cursor past the line, so it goes back to the start for painting.
        cursor.Seek(consumed);

        int64_t x = placement.x;
        int64_t y = top;
        int64_t spare = placement.spare;
        int32_t gapsLeft = line.gaps;
        // Uses x and y as they stand at the call, so it must run before x advances. The cell spans
        // the full line height, which gives inverse runs of different fonts one even band.
        const auto paintCell = [&](int64_t cellWidth) {
            const NRect cell = NSTMLRect(x, y, x + cellWidth - 1, y + line.height - 1);
            if (cursor.IsInverse())
                drawer.FillRectangle(cell.left, cell.top, cell.right, cell.bottom, textColor,
                                     NColorOp::Alphablend);
            return cell;
        };
        for (int32_t toPaint = line.paintCount; toPaint > 0 && cursor.Next(); --toPaint) {
            if (NSTMLObject* object = cursor.GetObject()) {
                cursor.Step();
                int32_t width = 0;
                int32_t height = 0;
                object->GetNaturalSize(context, width, height);
                // The cell is as wide as the object's natural width and as high as the line, so a
                // width of 100 percent means the natural width here, and a height of 100 percent
                // the line's height.
                object->PaintItem(context, paintCell(width), contentInverted);
                x += width;
                continue;
            }
            const char16_t c = cursor.GetCharacter();
            NFont* font = cursor.GetFont();
            cursor.Step();
            // These characters had no width in MeasureLine either, so x stays in step with the
            // measured line.
            if ((c < 32 && c != 9) || !font)
                continue;
            const NFontGlyph& glyph = font->GetGlyph(c);
            int64_t cellWidth = glyph.advanceX + font->GetCharacterSpacing();
            if (c <= 32 && gapsLeft > 0) {
                // Dividing what is left by the gaps left spreads the remainder without losing a
                // pixel: 10 spare pixels over 3 gaps give 3, 3 and 4.
                const int64_t share = spare / gapsLeft;
                spare -= share;
                --gapsLeft;
                cellWidth += share;
            }
            paintCell(cellWidth);
            if (const NAlphaMask* mask = glyph.mask.get()) {
                const int64_t glyphLeft = x + glyph.left;
                // Puts fonts of different size on one baseline: in a line with an ascent of 20, a
                // font with an ascent of 12 moves down by 8.
                const int64_t glyphTop = y + line.ascent + glyph.top - font->GetAscent();
                NColor color = cursor.GetColor();
                // Inverted when exactly one of the two flags is set; an inverse run on inverted
                // content keeps its own colour.
                if (cursor.IsInverse() != contentInverted)
                    color = NSTMLInvertValue(color);
                const NRect target = NSTMLRect(glyphLeft, glyphTop, glyphLeft + mask->Width() - 1,
                                               glyphTop + mask->Height() - 1);
                drawer.MaskBlt(target.left, target.top, target.right, target.bottom, mask, 0, 0, color,
                               NColorOp::Alphablend);
            }
            x += cellWidth;
            y += glyph.advanceY;
        }
        consumed += line.count;
        top += line.height;
        // Lines that start below the rectangle are skipped; one that starts inside is painted in
        // full, even if it reaches past the bottom.
        if (top > rectangle.bottom)
            break;
    }
}
