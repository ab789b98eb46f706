/*
 * Wraps GDI handles in shared records whose destructors give each handle back in the way it was
 * obtained. Constructors and factories turn a null handle into an exception, so later calls can
 * rely on a valid one. Drawing goes through a device context: objects are selected for a scope,
 * then shapes are drawn with inclusive rectangles widened to GDI's exclusive edges.
 */
#include "gui/system/win32/NWin32Gdi.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <utility>

namespace {

// Creation failures and empty arguments keep code 0; a drawing or selection the system refuses
// carries `kGdiErrorCode`.
[[noreturn]] void Fail(const char* message, int32_t code = 0) {
    throw NException(NTranslate(message), code);
}

void CheckGdi(BOOL result) {
    if (!result)
        Fail("GDI operation error.", kGdiErrorCode);
}

COLORREF ColorRef(NColor color) noexcept {
    // Red lands in the lowest byte: red 255, green 128, blue 0 becomes 0x000080FF.
    return RGB(color.red, color.green, color.blue);
}

} // namespace

NWin32GdiObject::Record::~Record() {
    if (owned && handle != nullptr)
        ::DeleteObject(handle);
}

NWin32GdiObject::NWin32GdiObject(HGDIOBJ handle, bool owned, const char* failure) {
    if (handle == nullptr)
        Fail(failure);
    try {
        record_ = std::make_shared<Record>();
    } catch (...) {
        // No record exists yet to delete the handle, so an owned one would leak if the allocation
        // failed.
        if (owned)
            ::DeleteObject(handle);
        throw;
    }
    record_->handle = handle;
    record_->owned = owned;
}

HGDIOBJ NWin32GdiObject::Release() noexcept {
    if (!record_)
        return nullptr;
    // The flag sits in the shared record, so this ends ownership for all copies at once. The
    // handle itself stays readable, and a second call returns it again.
    record_->owned = false;
    return record_->handle;
}

NWin32Pen::NWin32Pen(int32_t width, NColor color, int style)
    : NWin32GdiObject(::CreatePen(style, width, ColorRef(color)), true, "Could not create system pen.") {}

NWin32Brush::NWin32Brush(NColor color)
    : NWin32GdiObject(::CreateSolidBrush(ColorRef(color)), true, "Could not create solid brush.") {}

// A stock object belongs to the system, hence not owned.
NWin32Brush::NWin32Brush()
    : NWin32GdiObject(::GetStockObject(HOLLOW_BRUSH), false, "Could not create hollow brush.") {}

// Inclusive edges 0 to 9 cover ten pixels, so GDI is given 0 and 10.
NWin32Region::NWin32Region(const NRect& bounds, Shape shape)
    : NWin32GdiObject(shape == Shape::Rectangle
                          ? ::CreateRectRgn(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1)
                          : ::CreateEllipticRgn(bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1),
                      true, "Could not create rectangular region.") {}

NWin32Region::NWin32Region(HRGN region)
    : NWin32GdiObject(region, true, "Could not create rectangular region.") {}

// A window's context must be released to the same window, a memory context deleted; a wrapped one
// matches neither branch and is left alone.
NWin32DC::Record::~Record() {
    if (dc == nullptr)
        return;
    if (kind == Kind::Window)
        ::ReleaseDC(window, dc);
    else if (kind == Kind::Memory)
        ::DeleteDC(dc);
}

NWin32DC NWin32DC::Wrap(HDC dc) {
    auto record = std::make_shared<Record>();
    record->dc = dc;
    return NWin32DC(std::move(record));
}

NWin32DC NWin32DC::CreateCompatible(HDC other) {
    auto record = std::make_shared<Record>();
    record->dc = ::CreateCompatibleDC(other);
    if (record->dc == nullptr)
        Fail(other == nullptr ? "Could not create device context compatible with desktop."
                              : "Could not close a device context.");
    // Set only once the context exists; on the failure above, the record's destructor finds a null
    // handle and does nothing.
    record->kind = Kind::Memory;
    return NWin32DC(std::move(record));
}

NWin32DC NWin32DC::CreateForWindow(HWND window) {
    auto record = std::make_shared<Record>();
    record->dc = ::GetDC(window);
    if (record->dc == nullptr)
        Fail("Could create device context for a window.");
    record->kind = Kind::Window;
    // Null for the whole screen, which is also what the release call then expects.
    record->window = window;
    return NWin32DC(std::move(record));
}

// Keeps the raw context handle, not a share in its record: the `NWin32DC` must outlive the
// selection, and so must the selected object, since GDI does not delete a pen or brush that is
// still selected.
NWin32DC::Selection::Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(nullptr) {
    if (object == nullptr)
        Fail("Not initialized GDI object specified to select.");
    ::SetLastError(ERROR_SUCCESS);
    // The last error was cleared just before, so an error found after this call is not a leftover
    // from earlier work.
    previous_ = ::SelectObject(dc, object);
    if (previous_ == nullptr || previous_ == HGDI_ERROR)
        Fail("GDI operation error.", kGdiErrorCode);
    if (::GetLastError() != ERROR_SUCCESS) {
        // Selected all the same: the object must not stay in the context once the selection failed.
        ::SelectObject(dc, previous_);
        Fail("GDI operation error.", kGdiErrorCode);
    }
}

NWin32DC::Selection::~Selection() {
    ::SelectObject(dc_, previous_);
}

NWin32DC::Selection NWin32DC::Select(HGDIOBJ object) const {
    // Built directly in the caller's variable; `Selection` cannot be copied, so the old object is
    // put back exactly once.
    return Selection(Get(), object);
}

void NWin32DC::SelectClipRegion(const NWin32Region& region) const {
    // GDI takes a null region as a request to remove clipping, so a wrapper emptied by a move is
    // refused instead.
    if (region.Get() == nullptr)
        Fail("Not initialized clipping region specified to select.");
    if (::SelectClipRgn(Get(), region.Get()) == ERROR)
        Fail("GDI operation error.", kGdiErrorCode);
}

void NWin32DC::Rectangle(const NRect& bounds) const {
    CheckGdi(::Rectangle(Get(), bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1));
}

void NWin32DC::DrawFocusRect(const NRect& bounds) const {
    const RECT rect{bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
    CheckGdi(::DrawFocusRect(Get(), &rect));
}

void NWin32DC::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
                      int32_t sourceY, DWORD operation) const {
    // Width and height are pixel counts already, so nothing is added here.
    CheckGdi(::BitBlt(Get(), x, y, width, height, source, sourceX, sourceY, operation));
}
