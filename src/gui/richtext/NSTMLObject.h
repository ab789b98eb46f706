#pragma once

#include "graphics/NColor.h"
#include "gui/richtext/NSTML.h"
#include "gui/richtext/NSTMLItem.h"

#include <cstdint>
#include <memory>

class NBitmap;

/// An item of its own natural size that places itself in the space it is given: by its requested width and
/// height (natural when unset), then by its alignment across and down.
class NSTMLObject : public NSTMLItem {
public:
    enum class HAlign : int32_t { Left = 0, Center = 1, Right = 2 };
    enum class VAlign : int32_t { Top = 0, Center = 1, Bottom = 2 };

    /// The natural height, raised to the requested height unless that is a percentage.
    int32_t LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) override;
    /// The natural size; the requested sizes play no part.
    int32_t MeasureHeightForWidth(const NSTMLContext& context, int32_t width, int32_t& naturalWidth) override;
    int32_t MeasureMinimalWidth(const NSTMLContext& context) override;
    int32_t MeasureMinimalHeight(const NSTMLContext& context) override;
    /// Places the object in the rectangle and draws it there.
    void PaintItem(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    /// Width and height in pixels before any requested size.
    virtual void GetNaturalSize(const NSTMLContext& context, int32_t& width, int32_t& height) = 0;
    /// Draws into the placed inclusive rectangle.
    virtual void DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool inverted) = 0;

    /// The rectangle the object takes in `space`; may be empty.
    NRect Place(const NSTMLContext& context, const NRect& space);

    NSTMLSize width;
    NSTMLSize height;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Center;

protected:
    NSTMLObject() = default;
    NSTMLObject(const NSTMLObject&) = default;
};

/// A horizontal rule: `size` pixels thick in a style colour, centred in its item with `vspace` above and
/// below and `hspace` left and right. Spans the whole width unless given a width.
class NSTMLLine final : public NSTMLObject {
public:
    NSTMLLine();

    std::unique_ptr<NSTMLItem> Clone() const override;
    void GetNaturalSize(const NSTMLContext& context, int32_t& width, int32_t& height) override;
    /// Nothing when the colour's scaled opacity is 0; inverted turns its channels over.
    void DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    int32_t size = 1;
    /// An `NStdColor` number.
    int32_t color = 1;
    uint8_t alpha = 200;
    int32_t hspace = 6;
    int32_t vspace = 6;
};

/// A filled rectangle with an optional one-pixel border; a colour of opacity 0 is not drawn.
class NSTMLRectangle final : public NSTMLObject {
public:
    std::unique_ptr<NSTMLItem> Clone() const override;
    /// One by one.
    void GetNaturalSize(const NSTMLContext& context, int32_t& width, int32_t& height) override;
    void DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    NColor color{0, 0, 255, 255};
    NColor borderColor{};
};

/// A horizontal bar from `middle` to `value` on the scale `min` to `max`, inside a border with a
/// three-pixel marker at the middle. A scale without extent draws only the border.
class NSTMLIndicator final : public NSTMLObject {
public:
    std::unique_ptr<NSTMLItem> Clone() const override;
    /// One by one.
    void GetNaturalSize(const NSTMLContext& context, int32_t& width, int32_t& height) override;
    void DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    NColor color{0, 0, 255, 255};
    NColor borderColor{0, 0, 0, 255};
    double value = 0.0;
    double min = 0.0;
    double max = 1.0;
    double middle = 0.0;
};

/// An image: an entry of the document's image table, or a standard icon or bitmap of the style, at its
/// own size unless given one. An image that does not resolve is 0 by 0 and draws nothing.
class NSTMLImage final : public NSTMLObject {
public:
    NSTMLImage() = default;
    NSTMLImage(NSTMLImageKind kind, int32_t value) noexcept : kind(kind), value(value) {}

    std::unique_ptr<NSTMLItem> Clone() const override;
    void GetNaturalSize(const NSTMLContext& context, int32_t& width, int32_t& height) override;
    /// Stretched into the rectangle at the drawer's state opacity.
    void DrawInRect(const NSTMLContext& context, const NRect& rectangle, bool inverted) override;

    /// The image, or null.
    NBitmap* Resolve(const NSTMLContext& context) const;

    NSTMLImageKind kind = NSTMLImageKind::None;
    /// The table key, or the `NStdIcon` or `NStdBitmap` number.
    int32_t value = 0;
};
