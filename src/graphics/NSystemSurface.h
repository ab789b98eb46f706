#pragma once

#include "foundation/NRect.h"
#include "graphics/NColor.h"

#include <cstdint>
#include <memory>
#include <span>

class NSysBitmap;

/// Drawing by the system's graphics into a system bitmap: the drawer's shortcuts for opaque shapes and for
/// copies and blends between system-backed bitmaps.
///
/// A surface is opened on one target system bitmap for one operation, clipped to that bitmap's own clip
/// rectangle (a clip that is not the whole bitmap becomes a clipping region), and gives back every object it
/// selected when it is destroyed. Rectangles are inclusive, as everywhere in the drawing layer; the surface
/// adds the one pixel that the system's exclusive edges need. Pens are one pixel wide and solid; the system
/// ignores the alpha of pen and brush colours.
///
/// Every refusal of the system throws `NException` with code 768: "Could not create system pen.", "Could
/// not create solid brush.", "Could not create hollow brush." or "GDI operation error.".
///
/// Where the system has no such graphics `Open` declines with null, and callers draw in software.
class NSystemSurface {
public:
    /// How a closed shape's inside is painted.
    enum class Fill : uint8_t {
        /// Only the outline is drawn.
        Hollow,
        /// The inside is painted in the shape's colour too.
        Solid,
    };

    /// The system's coordinate range is ±2^27; a shape or blit with a coordinate beyond it fails there.
    /// Right and bottom edges count as the system sees them, one pixel further out.
    static constexpr int32_t kCoordinateLimit = int32_t{1} << 27;

    /// A surface on `target`; null where the system offers none (then nothing has changed). Throws when the
    /// system refuses a device context for it.
    static std::unique_ptr<NSystemSurface> Open(NSysBitmap& target);

    /// True when every edge of `rect`, right and bottom in the system's exclusive form, lies within the
    /// system's coordinate range, so that a shortcut may take it; callers draw other rectangles in software.
    static constexpr bool Accepts(const NRect& rect) noexcept {
        const auto within = [](int64_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
        return within(rect.left) && within(rect.top) && within(int64_t{rect.right} + 1) &&
               within(int64_t{rect.bottom} + 1);
    }

    NSystemSurface() noexcept = default;
    NSystemSurface(const NSystemSurface&) = delete;
    NSystemSurface& operator=(const NSystemSurface&) = delete;
    virtual ~NSystemSurface();

    /// `sourceRect` of `source` scaled onto `destination` by picking pixels; all four bytes are copied.
    virtual void StretchCopy(const NRect& destination, NSysBitmap& source, const NRect& sourceRect) = 0;
    /// `sourceRect` of `premultiplied` (colour bytes already multiplied by alpha) scaled onto `destination`
    /// and blended by its per-pixel alpha times the constant `alpha`. Nothing for an empty rectangle.
    virtual void AlphaBlend(const NRect& destination, NSysBitmap& premultiplied, const NRect& sourceRect,
                            uint8_t alpha) = 0;

    virtual void Rectangle(const NRect& bounds, NColor color, Fill fill) = 0;
    /// The ellipse inside `bounds`.
    virtual void Ellipse(const NRect& bounds, NColor color, Fill fill) = 0;
    /// The rectangle with corners rounded by an ellipse of `cornerWidth` x `cornerHeight`.
    virtual void RoundRect(const NRect& bounds, int32_t cornerWidth, int32_t cornerHeight, NColor color,
                           Fill fill) = 0;
    /// Lines from each point to the next, left open. Fewer than two points draw nothing.
    virtual void Polyline(std::span<const NPoint> points, NColor color) = 0;
    /// The closed polygon through the points. Fewer than two points draw nothing.
    virtual void Polygon(std::span<const NPoint> points, NColor color, Fill fill) = 0;
};
