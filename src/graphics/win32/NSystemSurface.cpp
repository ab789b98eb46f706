/*
 * Draws shapes and blits into a bitmap through GDI. `Open` makes a `Win32Surface`, which keeps the
 * target selected in a memory device context, clipped to the clip rectangle the target had at that
 * moment, until the surface is destroyed. A drawing call converts its inclusive coordinates to
 * GDI's form, selects its tools or source for the length of the call, and turns a GDI failure into
 * an `NException`. Small scope classes hold the contexts, pens, brushes and selections, so that an
 * exception at any step still gives them back.
 */
#include "graphics/NSystemSurface.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NSysBitmap.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>
#include <windows.h>

namespace {

/// The code of every GDI failure.
constexpr int32_t kGdiErrorCode = 768;
/// GDI's coordinate space: larger coordinates fail on some versions of Windows, so they fail here on all.
constexpr int64_t kCoordinateLimit = NSystemSurface::kCoordinateLimit;

[[noreturn]] void ThrowGdiError(const char* message) {
    throw NException(NTranslate(message), kGdiErrorCode);
}

void Check(BOOL result) {
    if (!result)
        ThrowGdiError("GDI operation error.");
}

// Takes 64 bits so that callers can add 1 to a 32-bit edge first: 2147483647 + 1 reaches the limit
// test as 2147483648 instead of wrapping to a negative number.
int Coordinate(int64_t value) {
    if (value < -kCoordinateLimit || value > kCoordinateLimit)
        ThrowGdiError("GDI operation error.");
    return static_cast<int>(value);
}

/// GDI's exclusive form of an inclusive rectangle.
RECT Exclusive(const NRect& rect) {
    // Columns 10..19 become left 10 and right 20, so that right - left is the width, 10.
    return RECT{Coordinate(rect.left), Coordinate(rect.top), Coordinate(int64_t{rect.right} + 1),
                Coordinate(int64_t{rect.bottom} + 1)};
}

// GDI pens and brushes carry no alpha, so the colour's alpha is dropped.
COLORREF ColorRef(NColor color) noexcept {
    return RGB(color.red, color.green, color.blue);
}

/// A memory device context with a bitmap selected into it, both given back at the end of the scope.
class BitmapContext {
public:
    explicit BitmapContext(NSysBitmap& bitmap) : dc_(::CreateCompatibleDC(nullptr)) {
        if (dc_ == nullptr)
            ThrowGdiError("GDI operation error.");
        previous_ = ::SelectObject(dc_, static_cast<HBITMAP>(bitmap.Handle()));
        // The destructor does not run for an object whose constructor throws, so the context has
        // to be deleted here.
        if (previous_ == nullptr || previous_ == HGDI_ERROR) {
            ::DeleteDC(dc_);
            ThrowGdiError("GDI operation error.");
        }
    }
    // The bitmap is taken out before the context goes, which leaves it free to be selected
    // elsewhere or deleted.
    ~BitmapContext() {
        ::SelectObject(dc_, previous_);
        ::DeleteDC(dc_);
    }
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    HDC Get() const noexcept { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

/// A pen or brush made for one drawing; stock objects are not deleted.
class DrawingObject {
public:
    DrawingObject(HGDIOBJ object, bool owned, const char* failure) : object_(object), owned_(owned) {
        if (object_ == nullptr)
            ThrowGdiError(failure);
    }
    ~DrawingObject() {
        if (owned_)
            ::DeleteObject(object_);
    }
    DrawingObject(const DrawingObject&) = delete;
    DrawingObject& operator=(const DrawingObject&) = delete;

    HGDIOBJ Get() const noexcept { return object_; }

private:
    HGDIOBJ object_;
    bool owned_;
};

/// Selects an object into a device context for a scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {
        // When selecting fails there is nothing to give back, and throwing from the constructor
        // also keeps the destructor from running.
        if (previous_ == nullptr || previous_ == HGDI_ERROR)
            ThrowGdiError("GDI operation error.");
    }
    ~Selection() { ::SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

/// A one-pixel solid pen and the brush of a fill, selected for one shape.
class PenAndBrush {
public:
    // The hollow brush leaves the inside of a shape untouched. If a later member throws, the ones
    // already built are destroyed, so a failed brush still deletes the pen.
    PenAndBrush(HDC dc, NColor color, NSystemSurface::Fill fill)
        : pen_(::CreatePen(PS_SOLID, 1, ColorRef(color)), true, "Could not create system pen."),
          brush_(fill == NSystemSurface::Fill::Solid ? ::CreateSolidBrush(ColorRef(color))
                                                     : ::GetStockObject(HOLLOW_BRUSH),
                 fill == NSystemSurface::Fill::Solid,
                 fill == NSystemSurface::Fill::Solid ? "Could not create solid brush."
                                                     : "Could not create hollow brush."),
          penSelection_(dc, pen_.Get()), brushSelection_(dc, brush_.Get()) {}

private:
    // Declared in this order so that the selections are given back before the objects are deleted.
    DrawingObject pen_;
    DrawingObject brush_;
    Selection penSelection_;
    Selection brushSelection_;
};

std::vector<POINT> SystemPoints(std::span<const NPoint> points) {
    std::vector<POINT> result;
    result.reserve(points.size());
    // A single point out of range fails the whole call before anything is drawn.
    for (const NPoint& point : points)
        result.push_back(POINT{Coordinate(point.x), Coordinate(point.y)});
    return result;
}

// GDI takes the number of points as an int, so a larger count is refused rather than cut.
int PointCount(const std::vector<POINT>& points) {
    if (points.size() > static_cast<size_t>(INT32_MAX))
        ThrowGdiError("GDI operation error.");
    return static_cast<int>(points.size());
}

// Refers to the target without owning it, so the bitmap must outlive the surface. GDI lets a
// bitmap be selected into one memory context at a time, so opening a second surface on the same
// bitmap fails while this one exists.
class Win32Surface final : public NSystemSurface {
public:
    // The clipping needs the finished context. If it throws, `context_` is already complete and is
    // still given back.
    explicit Win32Surface(NSysBitmap& target) : target_(target), context_(target) { ClipToTarget(); }

    ~Win32Surface() override {
        // GDI batches its drawing; the software routines read the same memory next.
        ::GdiFlush();
    }

    void StretchCopy(const NRect& destination, NSysBitmap& source, const NRect& sourceRect) override {
        const RECT d = Exclusive(destination);
        const RECT s = Exclusive(sourceRect);
        // The source's context lives to the end of the call. COLORONCOLOR makes shrinking drop
        // rows and columns instead of combining them.
        const BlitSource from(*this, source);
        ::SetStretchBltMode(context_.Get(), COLORONCOLOR);
        Check(::StretchBlt(context_.Get(), d.left, d.top, d.right - d.left, d.bottom - d.top, from.Get(),
                           s.left, s.top, s.right - s.left, s.bottom - s.top, SRCCOPY));
    }

    void AlphaBlend(const NRect& destination, NSysBitmap& premultiplied, const NRect& sourceRect,
                    uint8_t alpha) override {
        // GDI's alpha blending does not mirror and fails on a negative extent, so a reversed
        // destination counts as nothing to draw, not as an error.
        if (destination.right < destination.left || destination.bottom < destination.top)
            return;
        const RECT d = Exclusive(destination);
        const RECT s = Exclusive(sourceRect);
        const BlitSource from(*this, premultiplied);
        // AC_SRC_ALPHA uses each pixel's own alpha and expects colours already multiplied by it.
        // `alpha` scales the whole source on top; 255 leaves the pixels' alpha as it is.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
        Check(::GdiAlphaBlend(context_.Get(), d.left, d.top, d.right - d.left, d.bottom - d.top, from.Get(),
                              s.left, s.top, s.right - s.left, s.bottom - s.top, blend));
    }

    void Rectangle(const NRect& bounds, NColor color, Fill fill) override {
        const RECT r = Exclusive(bounds);
        const PenAndBrush tools(context_.Get(), color, fill);
        // GDI leaves out the right and bottom edges it is given, so the outline runs along the
        // inclusive `bounds`.
        Check(::Rectangle(context_.Get(), r.left, r.top, r.right, r.bottom));
    }

    void Ellipse(const NRect& bounds, NColor color, Fill fill) override {
        const RECT r = Exclusive(bounds);
        const PenAndBrush tools(context_.Get(), color, fill);
        Check(::Ellipse(context_.Get(), r.left, r.top, r.right, r.bottom));
    }

    void RoundRect(const NRect& bounds, int32_t cornerWidth, int32_t cornerHeight, NColor color,
                   Fill fill) override {
        const RECT r = Exclusive(bounds);
        const PenAndBrush tools(context_.Get(), color, fill);
        // GDI takes the full width and height of the corner's ellipse here, twice its radii.
        Check(::RoundRect(context_.Get(), r.left, r.top, r.right, r.bottom, Coordinate(cornerWidth),
                          Coordinate(cornerHeight)));
    }

    void Polyline(std::span<const NPoint> points, NColor color) override {
        // GDI fails on fewer than two points; here such a line simply draws nothing.
        if (points.size() < 2)
            return;
        const std::vector<POINT> systemPoints = SystemPoints(points);
        const PenAndBrush tools(context_.Get(), color, Fill::Hollow);
        Check(::Polyline(context_.Get(), systemPoints.data(), PointCount(systemPoints)));
    }

    void Polygon(std::span<const NPoint> points, NColor color, Fill fill) override {
        if (points.size() < 2)
            return;
        const std::vector<POINT> systemPoints = SystemPoints(points);
        const PenAndBrush tools(context_.Get(), color, fill);
        // GDI closes the figure itself, from the last point back to the first.
        Check(::Polygon(context_.Get(), systemPoints.data(), PointCount(systemPoints)));
    }

private:
    /// The device context to read a blit's source from: the target's own when the source is the target,
    /// as one bitmap cannot be selected into two contexts.
    class BlitSource {
    public:
        BlitSource(const Win32Surface& surface, NSysBitmap& source) {
            if (&source == &surface.target_)
                dc_ = surface.context_.Get();
            else
                dc_ = separate_.emplace(source).Get();
        }
        HDC Get() const noexcept { return dc_; }

    private:
        // Stays empty when the source is the target, so that the surface's own context is not
        // released with the blit.
        std::optional<BitmapContext> separate_;
        HDC dc_ = nullptr;
    };

    /// The target's own clip rectangle, limited to the bitmap, as a clipping region unless it is the whole
    /// bitmap.
    void ClipToTarget() {
        const NRect whole{0, 0, target_.Width() - 1, target_.Height() - 1};
        const NRect clip = NRectIntersection(target_.ClipRect(), whole);
        if (clip == whole)
            return;
        // An empty clip rectangle needs an empty region, which shuts out all drawing. Selecting no
        // region would open the whole bitmap instead.
        const bool empty = clip.right < clip.left || clip.bottom < clip.top;
        HRGN region = empty ? ::CreateRectRgn(0, 0, 0, 0)
                            : ::CreateRectRgn(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
        if (region == nullptr)
            ThrowGdiError("GDI operation error.");
        // GDI selects a copy of the region, so the original can be deleted at once, whatever the
        // result.
        const int result = ::SelectClipRgn(context_.Get(), region);
        ::DeleteObject(region);
        if (result == ERROR)
            ThrowGdiError("GDI operation error.");
    }

    NSysBitmap& target_;
    // Destroyed after the destructor's body, so the flush runs while the bitmap is still selected.
    BitmapContext context_;
};

} // namespace

// A bitmap without a system handle gives null, which callers must be ready for; a GDI failure
// throws instead.
std::unique_ptr<NSystemSurface> NSystemSurface::Open(NSysBitmap& target) {
    if (target.Handle() == nullptr)
        return nullptr;
    return std::make_unique<Win32Surface>(target);
}
