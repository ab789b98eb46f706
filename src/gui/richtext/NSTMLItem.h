#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "foundation/text/NString.h"
#include "graphics/NColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class NDrawer;
class NSTML;

/// What every operation of a rich-text item receives: the document (for its image table), the drawer,
/// the `NStdFont` number of runs without a font of their own and the colour of runs without a colour of
/// their own.
struct NSTMLContext {
    const NSTML& document;
    NDrawer& drawer;
    int32_t font = 0;
    NColor color{};
};

/// A width or height given in markup: unscaled pixels that the drawer scales, a percentage of the space
/// offered, or a style metric.
struct NSTMLSize {
    enum class Mode : int32_t { Pixels = 0, Percent = 1, Metric = 2 };

    Mode mode = Mode::Pixels;
    int32_t value = 0;
    /// An `NStdMetric` number, for `Metric`.
    int32_t metric = 0;

    /// The empty text is 0 pixels; a text that does not begin with a digit names a metric; otherwise the
    /// decimal number, a percentage when the text holds "%" anywhere.
    static NSTMLSize Parse(const NString& text);

    /// Whether the size asks for anything: a non-zero value, or a metric.
    bool IsSet() const noexcept { return value != 0 || mode == Mode::Metric; }
    /// A pixel size scaled across (`vertical` false) or down, or the metric's value; 0 for a percentage.
    int32_t Resolve(NDrawer& drawer, bool vertical) const;
};

/// Largest coordinate a measure uses as "no limit"; one less than the int32 maximum so that an inclusive
/// right edge (left + width - 1) stays representable.
inline constexpr int32_t kSTMLUnlimited = 2147483646;

/// An element of a rich-text document: a paragraph, a row, a cell, a placed object or a container of
/// them. Items are laid out for a width, measured and painted into inclusive rectangles; nothing is
/// cached between calls except the height of the last layout, which a container reads when it stacks
/// its children.
class NSTMLItem : public NObject {
public:
    /// A deep copy.
    virtual std::unique_ptr<NSTMLItem> Clone() const = 0;
    /// Lays the item out at `width` with `height` available, stores its height and returns it.
    virtual int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) = 0;
    /// The height the item needs at `width`; `naturalWidth` receives the width it actually uses.
    virtual int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width,
                                          int32_t& naturalWidth) = 0;
    /// The least width the item can be narrowed to (its widest word, for text).
    virtual int32_t MeasureMinimalWidth(const NSTMLContext& context) = 0;
    /// The least height the item takes (one line of its tallest font, for text).
    virtual int32_t MeasureMinimalHeight(const NSTMLContext& context) = 0;
    /// Paints into the inclusive rectangle; `inverted` asks for the inverted look, which a fill of the item
    /// can cancel for its content.
    virtual void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) = 0;
    /// Whether wrapping text lets the item's width shrink.
    virtual bool CanWrap() const { return false; }

    /// The height of the last layout.
    int32_t GetHeight() const noexcept { return height_; }

    /// Item fill, read from "invert", "fillalpha" and "fill" of paragraphs and cells.
    bool invert = false;
    /// Opacity of a fill in the text colour; 0 is none.
    uint8_t fillAlpha = 0;
    /// A fill of its own colour; alpha 0 is none.
    NColor fill{};

protected:
    NSTMLItem() = default;
    NSTMLItem(const NSTMLItem&) = default;
    NSTMLItem& operator=(const NSTMLItem&) = default;

    void SetHeight(int32_t height) noexcept { height_ = height; }

    /// Paints the item's `border` rings (in the text colour at `borderAlpha`) and its fill; returns the
    /// inverted flag the content is painted with: an inverting item flips it, a fill of its own colour
    /// clears it.
    bool PaintBackground(const NSTMLContext& context, const NRect& rectangle, bool inverted, int32_t border,
                         uint8_t borderAlpha) const;

private:
    int32_t height_ = 0;
};

/// Items stacked top to bottom, owned.
class NSTMLContainer : public NSTMLItem {
public:
    NSTMLContainer() = default;
    /// Clones every item.
    NSTMLContainer(const NSTMLContainer& other);
    NSTMLContainer& operator=(const NSTMLContainer&) = delete;
    ~NSTMLContainer() override;

    std::unique_ptr<NSTMLItem> Clone() const override;
    /// Each child is laid out with what the ones above left of `height`; the container's height is their
    /// sum, at most `height`.
    int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) override;
    /// The sum of the children's heights; the widest child's natural width.
    int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width, int32_t& naturalWidth) override;
    int32_t MeasureMinimalWidth(const NSTMLContext& context) override;
    int32_t MeasureMinimalHeight(const NSTMLContext& context) override;
    /// The background, then every child at its laid-out height below the one before; nothing is clipped.
    void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;
    bool CanWrap() const override;

    /// Appends an item; returns it.
    NSTMLItem& Append(std::unique_ptr<NSTMLItem> item);
    int32_t GetItemCount() const noexcept { return static_cast<int32_t>(items_.size()); }
    NSTMLItem& GetItem(int32_t index) const noexcept { return *items_[static_cast<size_t>(index)]; }

protected:
    /// Paints the children stacked in the rectangle.
    void PaintChildren(const NSTMLContext& context, const NRect& rectangle, bool inverted);

private:
    std::vector<std::unique_ptr<NSTMLItem>> items_;
};
