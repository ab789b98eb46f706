/*
 * Creates and wraps GDI bitmaps: 32-bit and 8-bit DIB sections with directly reachable pixels,
 * copies of a system bitmap's pixels, and the two bitmaps of an icon. The section creators check
 * the size, describe the image through `TopDownHeader` and hand the fresh handle to `OwnSection`,
 * which leaves it either owned by a wrapper or deleted. Refused sizes and GDI failures come back
 * as null, false or an empty result, while a failed allocation throws.
 */
#include "graphics/NSysBitmap.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <windows.h>

namespace {

// RGBQUAD has 4 bytes, so this also pins `NColor` to the 4 bytes a pixel that the copy into a
// 32-bit section counts on.
static_assert(sizeof(RGBQUAD) == sizeof(NColor));

// The largest image whose byte count, 4 bytes a pixel, fits the system's 32-bit sizes.
constexpr int64_t kMaxSectionPixels = int64_t{1} << 30;

HBITMAP AsBitmap(NSystemBitmapHandle handle) noexcept {
    return static_cast<HBITMAP>(handle);
}

// The product is taken in 64 bits, as 65536 x 65536 would overflow 32. The bound is exclusive:
// 32768 x 32768 is exactly 2^30 pixels, 4 GiB, and is refused.
bool SectionSizeAllowed(int32_t width, int32_t height) noexcept {
    return width > 0 && height > 0 && int64_t{width} * height < kMaxSectionPixels;
}

/// The header of a top-down, uncompressed DIB.
BITMAPINFOHEADER TopDownHeader(int32_t width, int32_t height, WORD bitsPerPixel) noexcept {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // A negative height puts the top row first in memory; a positive one would store the image
    // bottom up.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = bitsPerPixel;
    header.biCompression = BI_RGB;
    return header;
}

/// A header followed by a full colour table, as the 8-bit sections and the reads of system bitmaps use.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};
// 40 bytes of header plus 256 entries of 4 bytes, without padding, so that GDI can read the struct
// as a BITMAPINFO.
static_assert(sizeof(BitmapInfo256) == 1064);

void ToColorTable(std::span<const NColor, 256> palette, RGBQUAD (&table)[256]) noexcept {
    // The palette's alpha is dropped, as the fourth byte of an RGBQUAD is reserved and must be 0.
    for (size_t i = 0; i < 256; ++i)
        table[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
}

/// Wraps a fresh section, deleting it when the wrapper cannot be had.
std::unique_ptr<NSysBitmap> OwnSection(HBITMAP handle, void* bits) {
    if (handle == nullptr)
        return nullptr;
    if (bits == nullptr) {
        ::DeleteObject(handle);
        return nullptr;
    }
    try {
        return std::make_unique<NSysBitmap>(handle, true, bits);
    } catch (...) {
        ::DeleteObject(handle);
        throw;
    }
}

} // namespace

// The size is asked of GDI, not passed in. A null handle, or one that is not a bitmap, leaves the
// size members at their initial values.
NSysBitmap::NSysBitmap(NSystemBitmapHandle handle, bool owned, void* bits) noexcept
    : handle_(handle), bits_(bits), owned_(owned) {
    BITMAP description{};
    if (handle != nullptr &&
        ::GetObjectW(AsBitmap(handle), sizeof description, &description) == sizeof description) {
        width_ = description.bmWidth;
        height_ = std::abs(description.bmHeight);
    }
    ResetClipRect();
}

NSysBitmap::~NSysBitmap() {
    if (owned_ && handle_ != nullptr)
        ::DeleteObject(AsBitmap(handle_));
}

bool NSysBitmap::IsSupported() noexcept {
    return true;
}

std::unique_ptr<NSysBitmap> NCreateDIBSection32(int32_t width, int32_t height) {
    if (!SectionSizeAllowed(width, height))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader = TopDownHeader(width, height, 32);
    void* bits = nullptr;
    // Without a file mapping GDI allocates the pixel memory itself and frees it together with the
    // bitmap.
    HBITMAP handle = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return OwnSection(handle, bits);
}

std::unique_ptr<NSysBitmap> NCreateDIBSection32Copy(int32_t width, int32_t height, const NColor* pixels) {
    std::unique_ptr<NSysBitmap> section = NCreateDIBSection32(width, height);
    // Rows of 4-byte pixels need no padding, so the section is one run of width x height x 4 bytes
    // and a single copy fills it. `pixels` must hold that many.
    if (section)
        std::memcpy(section->Bits(), pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return section;
}

std::unique_ptr<NSysBitmap> NCreateDIBSection8(int32_t width, int32_t height,
                                               std::span<const NColor, 256> palette) {
    if (!SectionSizeAllowed(width, height))
        return nullptr;
    BitmapInfo256 info{};
    info.header = TopDownHeader(width, height, 8);
    info.header.biClrUsed = 256;
    ToColorTable(palette, info.colors);
    void* bits = nullptr;
    HBITMAP handle =
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    return OwnSection(handle, bits);
}

void NSetDIBSectionColors(const NSysBitmap& section, std::span<const NColor, 256> palette) noexcept {
    DIBSECTION description{};
    // GetObjectW fills a whole DIBSECTION only for a section. For other bitmaps it returns the
    // smaller size of a BITMAP, so the size test turns them away.
    if (section.Handle() == nullptr ||
        ::GetObjectW(AsBitmap(section.Handle()), sizeof description, &description) != sizeof description ||
        description.dsBmih.biBitCount != 8)
        return;
    RGBQUAD table[256];
    ToColorTable(palette, table);
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return;
    // SetDIBColorTable works on the section selected into a device context, hence the temporary
    // one. The previous bitmap goes back before the context is deleted, which releases the
    // section.
    HGDIOBJ previous = ::SelectObject(dc, AsBitmap(section.Handle()));
    ::SetDIBColorTable(dc, 0, 256, table);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
}

// The result's fields are filled only after the read has succeeded, so every failure returns it as
// constructed.
NSystemBitmapBits NReadSystemBitmapBits(NSystemBitmapHandle handle, int bytesPerPixel) {
    NSystemBitmapBits result;
    BITMAP description{};
    if (handle == nullptr || (bytesPerPixel != 1 && bytesPerPixel != 4) ||
        ::GetObjectW(AsBitmap(handle), sizeof description, &description) != sizeof description)
        return result;
    const int32_t width = description.bmWidth;
    const int32_t height = std::abs(description.bmHeight);
    if (!SectionSizeAllowed(width, height))
        return result;
    // DIB rows end on a multiple of 4 bytes: 5 pixels of 1 byte take (5 + 3) / 4 * 4 = 8 bytes.
    const size_t stride = (static_cast<size_t>(bytesPerPixel) * static_cast<size_t>(width) + 3) / 4 * 4;
    auto bytes = std::make_unique<uint8_t[]>(stride * static_cast<size_t>(height));

    // At 8 bits GetDIBits writes 256 colours behind the header, for which a plain BITMAPINFO has
    // no room.
    BitmapInfo256 info{};
    info.header = TopDownHeader(width, height, static_cast<WORD>(bytesPerPixel * 8));
    info.header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return result;
    const int lines = ::GetDIBits(screen, AsBitmap(handle), 0, static_cast<UINT>(height), bytes.get(),
                                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (lines <= 0)
        return result;
    result.width = width;
    result.height = height;
    result.stride = stride;
    result.bytes = std::move(bytes);
    return result;
}

// GetIconInfo creates both bitmaps for the caller, who has to delete them; the owning wrappers
// take over that duty.
bool NGetIconBitmaps(NSystemIconHandle icon, NIconBitmaps& bitmaps) {
    bitmaps = {};
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(static_cast<HICON>(icon), &info))
        return false;
    // Each handle leaves `info` only once its wrapper exists, so that a failed allocation still deletes it.
    try {
        bitmaps.mask = std::make_unique<NSysBitmap>(info.hbmMask, true);
        info.hbmMask = nullptr;
        // A black-and-white icon has no colour bitmap, so this wrapper may hold a null handle.
        bitmaps.color = std::make_unique<NSysBitmap>(info.hbmColor, true);
        info.hbmColor = nullptr;
    } catch (...) {
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        throw;
    }
    return true;
}
