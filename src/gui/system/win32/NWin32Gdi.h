#pragma once

#include "foundation/NRect.h"
#include "graphics/NColor.h"

#include <windows.h>

#include <cstdint>
#include <memory>

/// The few GDI objects the window system draws with itself (the move outline, window shapes, the copy of a
/// back buffer to the screen): pens, brushes, regions and device contexts. The drawer's own GDI shortcuts
/// on system bitmaps are the drawing layer's (`NSystemSurface`).
///
/// A wrapper shares its handle with its copies: the handle is deleted once, with the last copy, and only
/// when the wrapper owns it. Every refusal of the system throws `NException`; rectangles are inclusive, and
/// the wrappers add the pixel that GDI's exclusive right and bottom edges need.

/// The shared part of pens, brushes and regions.
class NWin32GdiObject {
public:
    HGDIOBJ Handle() const noexcept { return record_ ? record_->handle : nullptr; }
    /// Hands the handle to someone who deletes it (a window takes over its region); the wrapper and its
    /// copies no longer delete it.
    HGDIOBJ Release() noexcept;

protected:
    /// Throws `NException` `failure` when `handle` is null.
    NWin32GdiObject(HGDIOBJ handle, bool owned, const char* failure);

private:
    struct Record {
        HGDIOBJ handle = nullptr;
        bool owned = false;
        ~Record();
    };
    std::shared_ptr<Record> record_;
};

class NWin32Pen : public NWin32GdiObject {
public:
    /// `style` is a system pen style (PS_SOLID, ...); the colour's alpha is dropped. "Could not create
    /// system pen.".
    NWin32Pen(int32_t width, NColor color, int style = PS_SOLID);
};

class NWin32Brush : public NWin32GdiObject {
public:
    /// A solid brush; "Could not create solid brush.".
    explicit NWin32Brush(NColor color);
    /// The system's hollow brush, which is never deleted; "Could not create hollow brush.".
    NWin32Brush();
};

class NWin32Region : public NWin32GdiObject {
public:
    enum class Shape : bool { Rectangle, Ellipse };

    /// Over an inclusive rectangle; "Could not create rectangular region." for either shape.
    NWin32Region(const NRect& bounds, Shape shape);
    /// Takes a region made elsewhere; the same message when it is null.
    explicit NWin32Region(HRGN region);

    HRGN Get() const noexcept { return static_cast<HRGN>(Handle()); }
};

/// A device context: wrapped, made compatible with another one or taken from a window (and then given back
/// to it). Selections last as long as the `Selection` that made them.
class NWin32DC {
public:
    /// A context owned by someone else (a paint context), never released here.
    static NWin32DC Wrap(HDC dc);
    /// A memory context compatible with `other`, or with the screen for null. "Could not create device
    /// context compatible with desktop." (screen) or "Could not close a device context." (other).
    static NWin32DC CreateCompatible(HDC other);
    /// The context of a window's client area, or of the whole screen for null, given back on release.
    /// "Could create device context for a window.".
    static NWin32DC CreateForWindow(HWND window);

    HDC Get() const noexcept { return record_->dc; }

    /// An object selected into the context until the selection ends; then the one before is back.
    class Selection {
    public:
        Selection(HDC dc, HGDIOBJ object);
        ~Selection();
        Selection(const Selection&) = delete;
        Selection& operator=(const Selection&) = delete;

    private:
        HDC dc_;
        HGDIOBJ previous_;
    };

    /// "Not initialized GDI object specified to select." for an empty object; "GDI operation error." when
    /// the system refuses.
    [[nodiscard]] Selection Select(HGDIOBJ object) const;
    /// The context keeps its own copy of the region. "Not initialized clipping region specified to
    /// select." or "GDI operation error.".
    void SelectClipRegion(const NWin32Region& region) const;

    /// With the selected pen and brush.
    void Rectangle(const NRect& bounds) const;
    /// Drawn by exclusive-or: a second draw removes it.
    void DrawFocusRect(const NRect& bounds) const;
    /// `width` x `height` pixels from (`sourceX`, `sourceY`) of `source` to (`x`, `y`).
    void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
                int32_t sourceY, DWORD operation = SRCCOPY) const;

private:
    enum class Kind : uint8_t { Borrowed, Memory, Window };
    struct Record {
        HDC dc = nullptr;
        Kind kind = Kind::Borrowed;
        HWND window = nullptr;
        ~Record();
    };
    explicit NWin32DC(std::shared_ptr<Record> record) noexcept : record_(std::move(record)) {}

    std::shared_ptr<Record> record_;
};

/// The code of the exceptions of GDI operations.
inline constexpr int32_t kGdiErrorCode = 768;
