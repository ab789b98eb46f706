#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "graphics/NColor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

/// A system bitmap handle (a GDI bitmap), pointer-sized and opaque outside the system's own code.
using NSystemBitmapHandle = void*;
/// A system icon handle, as the window system hands it over.
using NSystemIconHandle = void*;

/// A bitmap of the system's graphics: a GDI bitmap or a DIB section that GDI can draw into and blit.
///
/// It keeps its handle, whether it owns it (an owned handle is deleted with the wrapper), its size and its
/// own inclusive clip rectangle, which the drawer turns into a clipping region. A DIB section made here also
/// keeps the address of its pixel memory, which belongs to the section and lives as long as it.
///
/// Systems without such bitmaps make none: every function that would create one gives null there, and a
/// wrapper of the null handle is 0 x 0. Their callers then keep the image in plain memory.
class NSysBitmap : public NObject {
public:
    /// Wraps `handle`; size from the system's description of the bitmap, 0 x 0 for the null handle, clip
    /// rectangle the whole bitmap. `bits` is the pixel memory of a DIB section, null when unknown.
    NSysBitmap(NSystemBitmapHandle handle, bool owned, void* bits = nullptr) noexcept;
    /// Deletes the handle when owned.
    ~NSysBitmap() override;

    NSysBitmap(const NSysBitmap&) = delete;
    NSysBitmap& operator=(const NSysBitmap&) = delete;

    /// True where the system has bitmaps that GDI and this library's raster code share (Windows).
    static bool IsSupported() noexcept;

    NSystemBitmapHandle Handle() const noexcept { return handle_; }
    bool IsOwned() const noexcept { return owned_; }
    /// The DIB section's pixel memory, or null for a bitmap wrapped from elsewhere.
    void* Bits() const noexcept { return bits_; }
    int32_t Width() const noexcept { return width_; }
    int32_t Height() const noexcept { return height_; }

    const NRect& ClipRect() const noexcept { return clip_; }
    /// Stored as given; the owning `NBitmap` passes its own, already limited, clip rectangle.
    void SetClipRect(const NRect& clip) noexcept { clip_ = clip; }
    /// (0, 0, width - 1, height - 1).
    void ResetClipRect() noexcept { clip_ = {0, 0, width_ - 1, height_ - 1}; }

private:
    NSystemBitmapHandle handle_;
    void* bits_;
    bool owned_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    NRect clip_;
};

/// A 32-bit top-down DIB section of `width` x `height` pixels (B, G, R, A words, rows of exactly `width`
/// words), owning its handle, or null when the system declines or a side is not positive.
std::unique_ptr<NSysBitmap> NCreateDIBSection32(int32_t width, int32_t height);

/// `NCreateDIBSection32`, filled with `height` rows of `width` pixels from `pixels` (which must hold
/// width x height words); null when the section cannot be made.
std::unique_ptr<NSysBitmap> NCreateDIBSection32Copy(int32_t width, int32_t height, const NColor* pixels);

/// An 8-bit top-down DIB section with the 256 colours of `palette` (alpha dropped, as GDI keeps none), rows
/// of (width + 3) / 4 x 4 index bytes, owning its handle; null when the system declines or a side is not
/// positive.
std::unique_ptr<NSysBitmap> NCreateDIBSection8(int32_t width, int32_t height,
                                               std::span<const NColor, 256> palette);

/// Gives an 8-bit DIB section the 256 colours of `palette` (alpha dropped); nothing for any other bitmap.
void NSetDIBSectionColors(const NSysBitmap& section, std::span<const NColor, 256> palette) noexcept;

/// The pixels of a system bitmap, read back as a top-down image.
struct NSystemBitmapBits {
    int32_t width = 0;
    int32_t height = 0;
    /// Bytes from one row to the next: bytes per pixel x width rounded up to a multiple of 4.
    size_t stride = 0;
    /// height x stride bytes; null when nothing could be read.
    std::unique_ptr<uint8_t[]> bytes;
};

/// Reads the pixels of `handle` at `bytesPerPixel` (4: B, G, R, A words; 1: one byte per pixel, as the
/// masks of icons are read) through the screen's device context. `bytes` stays null when the handle is
/// null, the bitmap is empty, or the system copied no row.
NSystemBitmapBits NReadSystemBitmapBits(NSystemBitmapHandle handle, int bytesPerPixel);

/// The colour and mask bitmaps of an icon, each owned by its wrapper so that it is deleted exactly once.
struct NIconBitmaps {
    std::unique_ptr<NSysBitmap> color;
    std::unique_ptr<NSysBitmap> mask;
};

/// The bitmaps of `icon`; false (both null) when the system cannot give them. An icon without a colour
/// bitmap (a monochrome one) gives its mask only.
bool NGetIconBitmaps(NSystemIconHandle icon, NIconBitmaps& bitmaps);
