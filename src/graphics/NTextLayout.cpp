/*
 * Text is broken and placed in two passes over one cursor. For wrapped text the constructor runs
 * MeasureLine from line to line, because the vertical start depends on the total height, then
 * measures the first line again and lets AlignLine set the pen. Advance then consumes the current
 * line character by character, and NextLine measures and aligns the one after it. MeasureLine
 * reads from wherever the cursor stands, so SetPosition must come first; AlignLine uses its
 * results and puts the cursor back at the line's start.
 */
#include "graphics/NTextLayout.h"

#include <algorithm>

namespace {

/// Rectangle coordinates are limited to this magnitude, far beyond any bitmap, so that widths and
/// positions computed from them cannot overflow.
constexpr int32_t kLargestCoordinate = 1 << 28;
/// Sums of advances and heights saturate here.
constexpr int64_t kLargestSum = int64_t{1} << 30;

// The sum is formed in 64 bits and clamped to 2^30 either way, so a result can be negated or added
// again without overflow. The widest rectangle is 2^29 + 1 pixels, so a saturated line width still
// counts as too wide.
int32_t Add(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, -kLargestSum, kLargestSum));
}

int32_t LimitCoordinate(int32_t value) noexcept {
    return std::clamp(value, -kLargestCoordinate, kLargestCoordinate);
}

} // namespace

NTextCursor::NTextCursor(const NString& text, NFont& font) noexcept : text_(text), font_(&font) {}

void NTextCursor::SetPosition(int32_t position) noexcept {
    position_ = std::clamp(position, 0, text_.GetLength());
}

char16_t NTextCursor::Read() noexcept {
    if (AtEnd())
        return 0;
    return text_[position_++];
}

// The width and height come from the limited edges, which are declared before them and so are set
// first. Both edges are inclusive: 0 to 99 is 100 pixels.
NTextLayout::NTextLayout(int32_t left, int32_t top, int32_t right, int32_t bottom, NTextCursor& cursor,
                         uint32_t flags)
    : cursor_(&cursor), left_(LimitCoordinate(left)), top_(LimitCoordinate(top)),
      right_(LimitCoordinate(right)), bottom_(LimitCoordinate(bottom)), width_(right_ - left_ + 1),
      height_(bottom_ - top_ + 1), flags_(flags) {
    penX_ = left_;
    penY_ = top_;
    lineAscent_ = -1;
    charactersLeft_ = -1;
    if ((flags_ & NTextAlign::kSingleLine) != 0) {
        lineCount_ = 1;
        cursor_->SetPosition(0);
        MeasureSingleLine();
        totalHeight_ = lineHeight_;
        widestLine_ = lineWidth_;
    } else {
        // A length of 0 ends the loop, at the end of the text as well as when not even one
        // character fits, where start would never move on. A trailing line feed therefore adds no
        // further line.
        for (int32_t start = 0;; start = Add(start, lineLength_)) {
            cursor_->SetPosition(start);
            MeasureLine();
            if (lineLength_ == 0)
                break;
            ++lineCount_;
            totalHeight_ = Add(totalHeight_, lineHeight_);
            widestLine_ = std::max(widestLine_, lineWidth_);
        }
    }

    int32_t free = Add(height_, -totalHeight_);
    int32_t start = 0;
    if ((flags_ & NTextAlign::kVerticalCenter) != 0)
        start = free / 2;
    else if ((flags_ & NTextAlign::kBottom) != 0)
        start = free;
    nextLineTop_ = Add(top_, std::max(start, 0));

    nextLineStart_ = 0;
    linesDone_ = 0;
    cursor_->SetPosition(0);
    // The loop above ended on an empty line, so the first line has to be measured again; the
    // measures of a single line still stand.
    if ((flags_ & NTextAlign::kSingleLine) == 0)
        MeasureLine();
    AlignLine();
}

void NTextLayout::StartLine() noexcept {
    lineWidth_ = 0;
    lineAscent_ = 0;
    lineHeight_ = 0;
    measuredLineHeight_ = 0;
    spaces_ = 0;
    lineLength_ = 0;
    charactersLeft_ = 0;
    characterExtra_ = 0;
    endOfParagraph_ = false;
    endOfText_ = false;
}

void NTextLayout::TakeMetrics(const NFont& font) noexcept {
    lineHeight_ = std::max(lineHeight_, font.GetLineHeight());
    measuredLineHeight_ = std::max(measuredLineHeight_, font.GetLineHeight());
    lineAscent_ = std::max(lineAscent_, font.GetAscent());
}

void NTextLayout::MeasureLine() {
    NFont& font = cursor_->GetFont();
    StartLine();
    if (cursor_->AtEnd()) {
        endOfParagraph_ = true;
        endOfText_ = true;
    }

    // The state at the last place where the line may break: after a space, tab or control character.
    int32_t count = 0;
    int32_t breakCount = 0;
    int32_t breakAscent = 0;
    int32_t breakWidth = 0;
    int32_t breakHeight = 0;
    int32_t breakMeasuredHeight = 0;
    // With a width of 40, advances of 10 and no extra spacing, "ab cd" records count 3 and width
    // 20 at the space, and d would reach 50. The line then consumes 3 characters, draws 2 and is
    // 20 wide; the next starts at c. The consumed space leaves spaces_, which shares out pixels
    // among drawn ones.
    auto endAtBreak = [&] {
        lineLength_ = breakCount;
        charactersLeft_ = breakCount - 1;
        spaces_ -= 1;
        lineAscent_ = breakAscent;
        lineWidth_ = breakWidth;
        lineHeight_ = breakHeight;
        measuredLineHeight_ = breakMeasuredHeight;
    };
    auto endWithText = [&] {
        lineLength_ = count;
        charactersLeft_ = count;
        endOfParagraph_ = true;
        endOfText_ = true;
    };

    while (!cursor_->AtEnd()) {
        char16_t character = cursor_->Read();
        // Taken before the line feed test, so that a line holding nothing but a line feed still
        // gets the font's height.
        TakeMetrics(font);
        if (character <= 32) {
            breakCount = count + 1;
            breakAscent = lineAscent_;
            breakWidth = lineWidth_;
            breakHeight = lineHeight_;
            breakMeasuredHeight = measuredLineHeight_;
            if (character == u'\n') {
                endAtBreak();
                endOfParagraph_ = true;
                break;
            }
            if (character != u' ' && character != u'\t') {
                ++count;
                if (cursor_->AtEnd())
                    endWithText();
                continue;
            }
            ++spaces_;
        }
        int32_t width = Add(Add(lineWidth_, font.GetGlyph(character).advanceX), font.GetCharacterSpacing());
        // A space that overflows was recorded as a break just above, so the line ends by consuming
        // it instead of leaving it to the next line.
        if (width > width_) {
            if (breakCount > 0) {
                endAtBreak();
            } else {
                lineLength_ = count;
                charactersLeft_ = count;
            }
            break;
        }
        lineWidth_ = width;
        ++count;
        if (cursor_->AtEnd())
            endWithText();
    }
    if (measuredLineHeight_ == 0)
        lineAscent_ = lineHeight_ - 1;
}

void NTextLayout::MeasureSingleLine() {
    NFont& font = cursor_->GetFont();
    StartLine();
    int32_t count = 0;
    // Stays 0 for an empty text, so that the drop of a trailing blank below cannot take count
    // under 0.
    char16_t last = 0;
    while (!cursor_->AtEnd()) {
        char16_t character = cursor_->Read();
        TakeMetrics(font);
        if (character == u'\n') {
            endOfParagraph_ = true;
            break;
        }
        last = character;
        ++count;
        if (character < 32 && character != u'\t')
            continue;
        if (character == u' ' || character == u'\t')
            ++spaces_;
        lineWidth_ = Add(Add(lineWidth_, font.GetGlyph(character).advanceX), font.GetCharacterSpacing());
    }
    if (!endOfParagraph_) {
        endOfParagraph_ = true;
        // A trailing blank or control character is not drawn.
        if (last >= 1 && last <= 32)
            --count;
    }
    // The one line ends the text, whatever follows a line feed.
    endOfText_ = true;
    charactersLeft_ = count;
    lineLength_ = count;
    if (measuredLineHeight_ == 0)
        lineAscent_ = lineHeight_ - 1;
}

void NTextLayout::AlignLine() noexcept {
    if (lineLength_ == 0)
        return;
    nextLineStart_ = Add(nextLineStart_, lineLength_);
    switch (flags_ & NTextAlign::kHorizontalMask) {
    case NTextAlign::kJustify:
        penX_ = left_;
        if (!endOfParagraph_ && !endOfText_) {
            // The free room goes into the gaps between the characters drawn, so that the last one ends at
            // the right edge; a break the line consumed is not drawn and leaves no gap.
            int32_t extra = Add(width_, -lineWidth_);
            int32_t gaps = charactersLeft_ - 1;
            if (gaps > 0) {
                characterExtra_ = extra / gaps;
                spaceRemainder_ = extra - characterExtra_ * gaps;
            } else {
                characterExtra_ = 0;
                spaceRemainder_ = extra;
            }
        }
        break;
    case NTextAlign::kCenter:
        penX_ = Add(left_, Add(Add(width_, -lineWidth_), 1) >> 1);
        break;
    case NTextAlign::kRight:
        penX_ = Add(left_, Add(width_, -lineWidth_));
        break;
    default:
        penX_ = left_;
        break;
    }
    penY_ = nextLineTop_;
    cursor_->SetPosition(nextLineStart_ - lineLength_);
    nextLineTop_ = Add(nextLineTop_, lineHeight_);
}

const NFontGlyph* NTextLayout::Advance(int32_t& x, int32_t& y) {
    --charactersLeft_;
    char16_t character = cursor_->Read();
    if (character < 32 && character != u'\t')
        return nullptr;
    NFont& font = cursor_->GetFont();
    const NFontGlyph& glyph = font.GetGlyph(character);
    x = Add(penX_, glyph.left);
    y = Add(Add(penY_, lineAscent_ - font.GetAscent()), glyph.top);
    int32_t advance = Add(font.GetCharacterSpacing(), glyph.advanceX);
    if (character <= 32 && spaces_ > 0) {
        // Dividing by the spaces still to come uses up the remainder exactly: 5 pixels over 2
        // spaces give 2, then 3.
        int32_t share = spaceRemainder_ / spaces_;
        spaceRemainder_ -= share;
        advance = Add(advance, share);
        --spaces_;
    }
    penY_ = Add(penY_, glyph.advanceY);
    penX_ = Add(Add(penX_, advance), characterExtra_);
    return glyph.mask ? &glyph : nullptr;
}

bool NTextLayout::NextLine() {
    if (nextLineTop_ > bottom_ || (flags_ & NTextAlign::kSingleLine) != 0)
        return false;
    cursor_->SetPosition(nextLineStart_);
    // AlignLine sets the remainder for wrapped justified lines only. What a line without spaces
    // left over would otherwise widen the spaces of a paragraph's last line.
    spaceRemainder_ = 0;
    MeasureLine();
    AlignLine();
    ++linesDone_;
    return linesDone_ < lineCount_;
}
