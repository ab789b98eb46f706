#pragma once

#include "foundation/NRect.h"
#include "graphics/NBaseBitmap.h"
#include "graphics/NColor.h"
#include "graphics/NSysBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class NAlphaMask;

/// A point of the drawer's precise (fractional) pen, in pixels.
struct NPrecisePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const NPrecisePoint&, const NPrecisePoint&) = default;
};

/// The off-screen colour image that everything on screen is painted into.
///
/// An image is in one of two forms:
/// - ordinary: width x height `NColor` pixels (straight alpha), rows from the top, exactly `Width()` pixels
///   from one row to the next, so that pixel (x, y) is `Pixels()[x + y * Width()]`;
/// - indexed: a table of 256 colours and one index byte per pixel, rows of `IndexStride()` bytes (the
///   width rounded up to a multiple of 4, as the system's 8-bit bitmaps have it). Image files give such
///   images; raster routines draw nothing into them and read them through their colour table
///   (`NExpandedBitmap`).
///
/// Where the system has them (`NSysBitmap::IsSupported()`), an image may live in a DIB section, the
/// direct-access system bitmap, so that GDI drawing and this library's raster routines work on the same
/// memory; its clip rectangle follows the bitmap's. Elsewhere every image is plain memory. A second system
/// bitmap, the alpha system bitmap, holds a premultiplied copy for the system's alpha blending; it goes
/// stale when the pixels change and is dropped by `ReleaseAlphaSystemBitmap`.
///
/// The bitmap also keeps the drawer's two current points, the integer one of `MoveTo`/`LineTo` and the
/// precise one of the fractional line-to; nothing here reads them.
///
/// Each new image frees the previous one first; a creation that fails leaves the bitmap empty. Not
/// thread-safe: the owner serialises access.
class NBitmap : public NBaseBitmap {
public:
    static constexpr int kPaletteSize = 256;
    /// Images of this many pixels or more are refused (`std::bad_alloc`): their byte counts do not fit
    /// the 32-bit sizes of the system's bitmaps.
    static constexpr int64_t kMaxPixels = int64_t{1} << 30;

    /// Empty: 0 x 0, no pixels, no system bitmaps.
    NBitmap() noexcept = default;
    /// `Create(width, height, system)`; a failure throws out of the constructor.
    NBitmap(int32_t width, int32_t height, bool system = false);
    /// A deep copy (`CopyFrom`); the attached objects are not copied.
    NBitmap(const NBitmap& source);
    NBitmap& operator=(const NBitmap& source);
    /// Moves the image (`TakeImageFrom`); the attached objects stay with each bitmap.
    NBitmap(NBitmap&& other) noexcept;
    NBitmap& operator=(NBitmap&& other) noexcept;
    ~NBitmap() override;

    // The image's life cycle.

    /// (Re)creates an ordinary image of width x height transparent black pixels. Nothing happens when the
    /// size is unchanged and the image is ordinary (the pixels and the kind of memory stay). Otherwise the
    /// old image is freed; a side that is not positive leaves the bitmap empty. With `system`, the image is
    /// a DIB section where the system has them (a refusal throws `NException` "Could not create system
    /// bitmap with direct access."), plain memory elsewhere. A failure (also `std::bad_alloc`) leaves the
    /// bitmap empty. A new image's clip rectangle is the whole image.
    void Create(int32_t width, int32_t height, bool system = false);
    /// (Re)creates an indexed image whose colour table starts with `colors` (at most 256 taken; the rest
    /// opaque black), index bytes 0. Nothing when the size is unchanged and the image is
    /// already indexed (`colors` then unused). The index bytes live in an 8-bit DIB section where the
    /// system has them (a refusal throws as `Create` does), else in plain memory. Failures leave the bitmap
    /// empty.
    void CreateIndexed(int32_t width, int32_t height, std::span<const NColor> colors);
    /// Deletes both system bitmaps and the pixel memory: 0 x 0, clip (0, 0, -1, -1).
    void FreeImage() noexcept;

    /// A deep copy of size, form and pixels in plain memory; no system bitmap is copied; clip rectangle
    /// reset. Copying a bitmap onto itself changes nothing. On failure the bitmap is empty.
    void CopyFrom(const NBitmap& source);
    /// An ordinary deep copy: an indexed source expanded through its colour table, an ordinary one copied.
    void CopyExpandedFrom(const NBitmap& source);
    /// Frees this image, then takes size, form, pixel memory and both system bitmaps of `other` as they are
    /// and leaves `other` empty; both clip rectangles are reset. Nothing for the bitmap itself.
    void TakeImageFrom(NBitmap& other) noexcept;

    /// This image becomes `source` scaled to width x height (a DIB section where the system has them) with
    /// the stretched blit's `Copy` at opacity 255 (bilinear). A side that is not positive leaves the bitmap
    /// empty; an empty source gives width x height transparent black pixels. `source` may be this bitmap.
    void ResampleFrom(const NBitmap& source, int32_t width, int32_t height);
    /// As `ResampleFrom`, but a source already of width x height is copied unscaled (`CopyFrom`).
    void ResizedCopyFrom(const NBitmap& source, int32_t width, int32_t height);
    /// Scales this image to width x height in place; nothing when the size is unchanged.
    void Resize(int32_t width, int32_t height);

    /// Replaces the image by the pixels of a system bitmap. When no pixel has a non-zero alpha byte (GDI's
    /// images carry none) every alpha byte becomes 255. False, the bitmap empty, when nothing can be read
    /// (always where the system has no system bitmaps). The clip rectangle becomes the whole image.
    bool LoadFromSystemBitmap(const NSysBitmap& bitmap);
    /// Replaces the image by an icon's colour image; pixels that the icon's mask marks transparent get
    /// alpha 0. False, the bitmap empty, when the icon's colour image cannot be read. The icon's two
    /// bitmaps are deleted again on every path.
    bool LoadFromIcon(NSystemIconHandle icon);

    // Whole-image operations; the clip rectangle is ignored.

    /// Every pixel becomes `color`; in the indexed form, every entry of the colour table.
    void Fill(NColor color) noexcept;
    /// Every alpha byte becomes `alpha`; in the indexed form, those of the colour table.
    void SetAlpha(uint8_t alpha) noexcept;
    /// Swaps row i with row height - 1 - i (the middle row of an odd height stays).
    void FlipVertical() noexcept;

    /// Makes `mask` an alpha mask of this bitmap's size holding each pixel's alpha byte (through the colour
    /// table in the indexed form); sectors of one value stay uniform.
    void ExtractAlphaMask(NAlphaMask& mask) const;
    /// Writes width x height premultiplied pixels into `target`: blue, green and red each times alpha,
    /// shifted right by 8 (not divided by 255), alpha kept; an indexed image through its colour table.
    /// `target` must hold Width() x Height() pixels.
    void WritePremultiplied(std::span<NColor> target) const noexcept;

    /// Moves the image into a new DIB section (a 32-bit one, or an 8-bit one with the colour table for an
    /// indexed image) that becomes the direct-access system bitmap, replacing any previous one; the pixels
    /// stay as they are and `Pixels()`/`Indices()` then address the section. Gives the new system bitmap,
    /// or null (nothing changed) for an empty bitmap or where the system has no system bitmaps; where it
    /// has them a refusal throws `NException` "Could not create system bitmap with direct access." (the
    /// image then unchanged).
    NSysBitmap* CreateSystemCopy();
    /// Replaces the alpha system bitmap by a new premultiplied copy (`WritePremultiplied`) in a DIB section
    /// and gives it. Null, nothing changed, for an empty bitmap or where the system has no system bitmaps;
    /// where it has them a refusal throws `NException` "Could not create system bitmap with alpha.".
    NSysBitmap* CreateAlphaSystemBitmap();
    /// Deletes the alpha system bitmap, if any.
    void ReleaseAlphaSystemBitmap() noexcept;
    /// Hands the colour table of an indexed image to its system bitmap, which keeps a copy of its own; for
    /// callers that changed it through `Palette()` (`Fill` and `SetAlpha` do this themselves).
    void UpdateSystemPalette() noexcept;

    // Pixels.

    bool IsIndexed() const noexcept { return indexed_; }
    /// True when the image is ordinary and not empty: `Pixels()` is then valid.
    bool HasPixels() const noexcept { return pixels_ != nullptr; }
    /// The ordinary image's pixels, or null (empty or indexed).
    NColor* Pixels() noexcept { return pixels_; }
    const NColor* Pixels() const noexcept { return pixels_; }
    /// Row `y` of the ordinary image; `y` must be in 0 .. height - 1 and the image ordinary.
    NColor* Row(int32_t y) noexcept {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(Width());
    }
    const NColor* Row(int32_t y) const noexcept {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(Width());
    }
    /// Pixel (x, y) of the ordinary image; the point must lie inside it.
    NColor& PixelAt(int32_t x, int32_t y) noexcept { return Row(y)[x]; }
    const NColor& PixelAt(int32_t x, int32_t y) const noexcept { return Row(y)[x]; }
    /// The colour of pixel (x, y) in either form (through the colour table when indexed); the point must
    /// lie inside a non-empty image.
    NColor ColorAt(int32_t x, int32_t y) const noexcept {
        return indexed_ ? palette_[IndexRow(y)[x]] : PixelAt(x, y);
    }

    /// The indexed image's 256 colours; empty span for an ordinary one.
    std::span<NColor> Palette() noexcept {
        return indexed_ ? std::span<NColor>(palette_.get(), kPaletteSize) : std::span<NColor>();
    }
    std::span<const NColor> Palette() const noexcept {
        return indexed_ ? std::span<const NColor>(palette_.get(), kPaletteSize) : std::span<const NColor>();
    }
    /// The indexed image's index bytes, rows of `IndexStride()` bytes; null for an ordinary one.
    uint8_t* Indices() noexcept { return indices_; }
    const uint8_t* Indices() const noexcept { return indices_; }
    /// Bytes from one index row to the next: the width rounded up to a multiple of 4.
    size_t IndexStride() const noexcept { return IndexStrideFor(Width()); }
    static size_t IndexStrideFor(int32_t width) noexcept { return (static_cast<size_t>(width) + 3) / 4 * 4; }
    /// Index row `y` of the indexed image; `y` must be in 0 .. height - 1.
    uint8_t* IndexRow(int32_t y) noexcept { return indices_ + static_cast<size_t>(y) * IndexStride(); }
    const uint8_t* IndexRow(int32_t y) const noexcept {
        return indices_ + static_cast<size_t>(y) * IndexStride();
    }

    /// The direct-access system bitmap, or null.
    NSysBitmap* SystemBitmap() const noexcept { return systemBitmap_.get(); }
    /// The premultiplied system copy, or null.
    NSysBitmap* AlphaSystemBitmap() const noexcept { return alphaSystemBitmap_.get(); }

    // The drawer's current points.

    NPoint CurrentPoint() const noexcept { return currentPoint_; }
    void SetCurrentPoint(NPoint point) noexcept { currentPoint_ = point; }
    NPrecisePoint PreciseCurrentPoint() const noexcept { return preciseCurrentPoint_; }
    void SetPreciseCurrentPoint(NPrecisePoint point) noexcept { preciseCurrentPoint_ = point; }

protected:
    void OnClipRectChanged() noexcept override;

private:
    /// Sets the size and resets the clip rectangle.
    void AdoptSize(int32_t width, int32_t height) noexcept;

    bool indexed_ = false;
    /// The ordinary image: `ownedPixels_` or the direct-access system bitmap's memory.
    NColor* pixels_ = nullptr;
    std::unique_ptr<NColor[]> ownedPixels_;
    /// The indexed image: its colour table and its index bytes, `ownedIndices_` or the system bitmap's.
    std::unique_ptr<NColor[]> palette_;
    uint8_t* indices_ = nullptr;
    std::unique_ptr<uint8_t[]> ownedIndices_;
    std::unique_ptr<NSysBitmap> systemBitmap_;
    std::unique_ptr<NSysBitmap> alphaSystemBitmap_;
    NPoint currentPoint_;
    NPrecisePoint preciseCurrentPoint_;
};

/// An ordinary view of any bitmap for routines that read whole pixel words: the bitmap itself when it is
/// ordinary, else a copy expanded through its colour table, kept here. Allocates for an indexed source.
class NExpandedBitmap {
public:
    explicit NExpandedBitmap(const NBitmap& source);
    NExpandedBitmap(const NExpandedBitmap&) = delete;
    NExpandedBitmap& operator=(const NExpandedBitmap&) = delete;

    const NBitmap& Get() const noexcept { return *bitmap_; }

private:
    NBitmap expanded_;
    const NBitmap* bitmap_;
};
