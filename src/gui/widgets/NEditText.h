#pragma once

#include "foundation/text/NString.h"

#include <cstdint>
#include <vector>

class NFont;

/// How wide characters are on a line of an edit, in pixels.
class NEditMetrics {
public:
    /// The room `character` takes on a line: never negative; control characters other than the tab take
    /// none.
    virtual int32_t Advance(char16_t character) = 0;

protected:
    ~NEditMetrics() = default;
};

/// The metrics of a font: each glyph's advance plus the font's character spacing. Without a font (no
/// style) nothing takes room.
class NEditFontMetrics final : public NEditMetrics {
public:
    explicit NEditFontMetrics(NFont* font) noexcept : font_(font) {}
    int32_t Advance(char16_t character) override;

private:
    NFont* font_;
};

/// One line of an edit's layout.
struct NEditLine {
    /// Index of the first character.
    int32_t start = 0;
    /// Characters on the line, without the line feed or blank that ends it.
    int32_t length = 0;
    /// Characters between the line's end and the next line's start: 1 after a line feed or the blank the
    /// line breaks at, 0 where a word wider than the line is cut and on the last line.
    int32_t gap = 0;
    /// Pixels the line takes; measured only for multi-line layouts without wrapping.
    int32_t width = 0;

    friend bool operator==(const NEditLine&, const NEditLine&) = default;
};

/// How an edit's text is broken into lines.
struct NEditLayoutMode {
    bool multiLine = false;
    bool wrap = false;
    /// The width wrapped lines break at; negative while the edit has no place yet, which lays the text out
    /// at its line feeds only.
    int32_t width = -1;

    friend bool operator==(const NEditLayoutMode&, const NEditLayoutMode&) = default;
};

/// The text model of an edit: the text, the cursor, the selection and the lines.
///
/// Invariants, held after every operation: 0 <= cursor <= length; 0 <= anchor <= length; -1 <= end <=
/// length, -1 meaning no selection; an end equal to the anchor covers no character. There is always at
/// least one line; the lines cover the text in order, each starting where the one before ends plus its
/// gap, the last one ending at the text's end. A single-line layout is one line over the whole text.
///
/// An edit keeps its lines up to date as the text changes: `Replace` lays out again only from the line
/// before the change until the new lines meet the old ones again, so that typing into a long text costs
/// what the lines around the cursor cost. The result is always the layout `Layout` would make from
/// scratch.
class NEditText {
public:
    NEditText();

    const NString& GetText() const noexcept { return text_; }
    int32_t GetLength() const noexcept { return text_.GetLength(); }
    int32_t GetCursor() const noexcept { return cursor_; }
    int32_t GetAnchor() const noexcept { return anchor_; }
    int32_t GetEnd() const noexcept { return end_; }
    /// A selection that covers at least one character.
    bool HasSelection() const noexcept { return end_ >= 0 && end_ != anchor_; }
    /// The selected characters as an inclusive pair; with no selection `last` is below `first` (the pair
    /// of the end -1 being (-1, min(anchor, length) - 1)).
    void GetSelection(int32_t& first, int32_t& last) const noexcept;

    /// Replaces the text, the cursor kept at its index limited to the new length, the selection removed,
    /// the lines laid out again in `mode`.
    void Assign(const NString& text, const NEditLayoutMode& mode, NEditMetrics& metrics);
    /// Replaces `count` characters at `index` (both limited to the text) by `inserted`, and updates the
    /// lines. Cursor and selection ends are limited to the new length, nothing more: callers place them.
    void Replace(int32_t index, int32_t count, const NString& inserted, NEditMetrics& metrics);

    /// Limited to 0 ... length; true when the cursor moved.
    bool SetCursor(int64_t index) noexcept;
    /// The anchor limited to 0 ... length and the end to -1 ... length; true when either changed.
    bool SetSelection(int64_t anchor, int64_t end) noexcept;
    /// Removes the selection: end -1, anchor at the cursor. True when there was an end to remove.
    bool Collapse() noexcept;
    /// The selection's moving end goes to the cursor; true when it changed.
    bool Extend() noexcept;
    /// Removes the selected characters, the cursor at their place, and collapses; false without a
    /// selection.
    bool DeleteSelection(NEditMetrics& metrics);
    /// Inserts at the cursor, which moves past the text, and collapses there.
    void InsertAtCursor(const NString& text, NEditMetrics& metrics);

    // Layout.

    const NEditLayoutMode& GetLayoutMode() const noexcept { return mode_; }
    /// Lays the whole text out again in `mode`.
    void Layout(const NEditLayoutMode& mode, NEditMetrics& metrics);
    const std::vector<NEditLine>& GetLines() const noexcept { return lines_; }
    int32_t GetLineCount() const noexcept { return static_cast<int32_t>(lines_.size()); }
    /// Without wrapping, the widest line in pixels; 0 otherwise.
    int32_t GetWidestLine() const noexcept { return widest_; }
    /// The line that shows the insertion point before character `index`: the last line starting at or
    /// before it. A line cut inside a word hands its end position to the next line, so that every position
    /// lies on exactly one line.
    int32_t GetLineOf(int32_t index) const noexcept;
    /// Whether line `line` shows the insertion point at `index`.
    bool LineHolds(int32_t line, int32_t index) const noexcept;

    /// The invariants above, and lines equal to a layout made from scratch; for tests and fuzzing.
    bool IsConsistent(NEditMetrics& metrics) const;

private:
    /// Lays out from `start`, the line before it having ended with `previousGap`, appending to `lines`
    /// until the text ends or, when `old` is given, a line would start at or after `resync` where a line
    /// of `old` (the layout before a change, shifted by `delta`) starts; returns the index in `old` of the
    /// line met, or -1 when the text ended.
    int32_t LayOutFrom(int32_t start, std::vector<NEditLine>& lines, int32_t resync,
                       const std::vector<NEditLine>* old, int32_t delta, int32_t previousGap,
                       NEditMetrics& metrics) const;
    /// The next line from `start`: its length and gap.
    NEditLine NextLine(int32_t start, NEditMetrics& metrics) const;
    void UpdateWidest() noexcept;
    void LimitPositions() noexcept;

    NString text_;
    int32_t cursor_ = 0;
    int32_t anchor_ = 0;
    int32_t end_ = -1;
    NEditLayoutMode mode_;
    std::vector<NEditLine> lines_;
    int32_t widest_ = 0;
};
