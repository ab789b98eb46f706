#pragma once

#include "foundation/text/NString.h"
#include "gui/richtext/NSTMLItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class NSTMLObject;

/// How the lines of a paragraph sit across its width. Justified lines are spread to the full width by
/// widening their spaces and tabs alone, except the last one, those ended by a line feed and those without
/// a space (a single word).
enum class NSTMLAlignment : uint8_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

/// A piece of a paragraph in one style: text, or one inline object (whose text is one space).
struct NSTMLRun {
    NSTMLRun();
    NSTMLRun(NSTMLRun&&) noexcept;
    NSTMLRun& operator=(NSTMLRun&&) noexcept;
    ~NSTMLRun();

    /// A deep copy: the object is cloned.
    NSTMLRun Clone() const;
    /// Characters the run holds: 1 for an object.
    int32_t GetLength() const noexcept { return object ? 1 : text.GetLength(); }

    std::unique_ptr<NSTMLObject> object;
    NString text;
    /// An `NStdFont` number; -1 takes the context's font.
    int32_t font = -1;
    /// An `NStdColor` number; -1 takes the context's colour.
    int32_t color = -1;
    /// Opacity 0 to 255 that scales the colour's own.
    uint8_t alpha = 255;
    /// Painted on a block of the text colour, in the value-inverted run colour.
    bool inverse = false;
};

/// Styled text and inline objects broken into lines at spaces, tabs and line feeds, aligned or justified.
/// The paragraph keeps no line cache: every measure and paint lays it out again.
class NSTMLParagraph final : public NSTMLItem {
public:
    /// A paragraph holds at least one run, which starts empty.
    NSTMLParagraph(NSTMLAlignment alignment, bool singleLine);
    NSTMLParagraph(const NSTMLParagraph& other);
    NSTMLParagraph& operator=(const NSTMLParagraph&) = delete;
    ~NSTMLParagraph() override;

    std::unique_ptr<NSTMLItem> Clone() const override;
    /// The lines' total height; an empty paragraph is one line of its first run's font.
    int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) override;
    int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width, int32_t& naturalWidth) override;
    /// The widest word with the objects in it, or the whole line when single-line.
    int32_t MeasureMinimalWidth(const NSTMLContext& context) override;
    /// The tallest font of its runs.
    int32_t MeasureMinimalHeight(const NSTMLContext& context) override;
    /// Lines start at the top; text is not clipped at the right or bottom, and lines past the bottom are
    /// not painted.
    void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;
    bool CanWrap() const override { return !singleLine_; }

    NSTMLAlignment GetAlignment() const noexcept { return alignment_; }
    /// A single-line paragraph shows one unwrapped line, up to its first line feed.
    bool IsSingleLine() const noexcept { return singleLine_; }
    void SetSingleLine(bool singleLine) noexcept { singleLine_ = singleLine; }

    int32_t GetRunCount() const noexcept { return static_cast<int32_t>(runs_.size()); }
    const NSTMLRun& GetRun(int32_t index) const noexcept { return runs_[static_cast<size_t>(index)]; }
    NSTMLRun& GetLastRun() noexcept { return runs_.back(); }
    /// Appends an empty run and returns it.
    NSTMLRun& AddRun();

private:
    std::vector<NSTMLRun> runs_;
    NSTMLAlignment alignment_;
    bool singleLine_;
};
