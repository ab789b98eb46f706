#include "gui/widgets/NEditText.h"

#include <algorithm>

void NEditText::Layout(const NEditLayoutMode& mode, NEditMetrics& metrics) {
    mode_ = mode;
    std::vector<NEditLine> lines;
    if (mode_.multiLine)
        LayOutFrom(0, lines, 0, nullptr, 0, 1, metrics);
    else
        lines.push_back(NEditLine{0, GetLength(), 0, 0});
    lines_.swap(lines);
    UpdateWidest();
}

int32_t NEditText::GetLineOf(int32_t index) const noexcept {
    const auto after =
        std::upper_bound(lines_.begin(), lines_.end(), index,
                         [](int32_t position, const NEditLine& line) { return position < line.start; });
    return std::max(0, static_cast<int32_t>(after - lines_.begin()) - 1);
}

bool NEditText::LineHolds(int32_t line, int32_t index) const noexcept {
    return index >= 0 && index <= GetLength() && GetLineOf(index) == line;
}

int32_t NEditText::LayOutFrom(int32_t start, std::vector<NEditLine>& lines, int32_t resync,
                              const std::vector<NEditLine>* old, int32_t delta, int32_t previousGap,
                              NEditMetrics& metrics) const {
    const int32_t length = GetLength();
    int32_t position = start;
    while (position < length) {
        if (old != nullptr && position >= resync) {
            // From here on the text is the old one moved by `delta`: where an old line starts, the old
            // layout goes on unchanged.
            const int32_t oldPosition = position - delta;
            const auto found =
                std::lower_bound(old->begin(), old->end(), oldPosition,
                                 [](const NEditLine& line, int32_t value) { return line.start < value; });
            if (found != old->end() && found->start == oldPosition)
                return static_cast<int32_t>(found - old->begin());
        }
        const NEditLine line = NextLine(position, metrics);
        lines.push_back(line);
        position = line.start + line.length + line.gap;
    }
    // A text that ends in a line feed or a break blank goes on with an empty line, where the cursor after
    // it is shown; an empty text is one empty line.
    const int32_t lastGap = lines.empty() ? (start == 0 ? 1 : previousGap) : lines.back().gap;
    if (lastGap > 0)
        lines.push_back(NEditLine{length, 0, 0, 0});
    return -1;
}

NEditLine NEditText::NextLine(int32_t start, NEditMetrics& metrics) const {
    const int32_t length = GetLength();
    NEditLine line{start, length - start, 0, 0};
    if (!mode_.wrap || mode_.width < 0) {
        const int32_t feed = text_.Find(u'\n', start);
        if (feed >= 0) {
            line.length = feed - start;
            line.gap = 1;
        }
        if (!mode_.wrap) {
            int64_t width = 0;
            for (int32_t i = start; i < start + line.length; ++i)
                width += metrics.Advance(text_[i]);
            line.width = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
        }
        return line;
    }
    // Wrapped: as many characters as fit, broken after the last blank or control character among them
    // (at once after a line feed); a blank that no longer fits breaks the line too, so that the next line
    // does not start with it. A word wider than the line is cut where it stops fitting, and a line always
    // takes at least one character.
    int64_t used = 0;
    int32_t breakAfter = -1;
    int32_t index = start;
    for (; index < length; ++index) {
        const char16_t character = text_[index];
        if (character <= 32) {
            breakAfter = index + 1;
            if (character == u'\n')
                break;
            if (character != u'\t' && character != u' ')
                continue;
        }
        const int64_t next = used + metrics.Advance(character);
        if (next > mode_.width)
            break;
        used = next;
    }
    if (index >= length)
        return line;
    if (breakAfter >= 0) {
        line.length = breakAfter - 1 - start;
        line.gap = 1;
    } else {
        line.length = std::max(index - start, 1);
    }
    return line;
}

void NEditText::UpdateWidest() noexcept {
    widest_ = 0;
    if (mode_.multiLine && !mode_.wrap) {
        for (const NEditLine& line : lines_)
            widest_ = std::max(widest_, line.width);
    }
}
