/*
 * Manages the memory of an image held either as 32-bit pixels or as index bytes with a colour
 * table, and copies, converts and exports it. `pixels_` and `indices_` point into an owned array
 * or into the DIB section, so pointer and owner must change together. A new image is built by
 * freeing the old one, obtaining memory and setting the size last, which keeps the bitmap at 0 x 0
 * if a step in between throws. Setting the size also resets the clip rectangle and passes it to
 * the section.
 */
#include "graphics/NBitmap.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NAlphaMask.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

size_t PixelCount(int32_t width, int32_t height) noexcept {
    // Widened before multiplying. With a row number as `height`, the result is the offset of that
    // row's first pixel in tightly packed rows.
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

/// Refuses sizes whose byte counts would not fit the system's 32-bit image sizes (nor, on 32-bit systems,
/// the address space), before anything is allocated.
void CheckImageSize(int32_t width, int32_t height) {
    if (int64_t{width} * int64_t{height} >= NBitmap::kMaxPixels)
        throw std::bad_alloc();
}

[[noreturn]] void ThrowDirectAccessFailure() {
    throw NException(NTranslate("Could not create system bitmap with direct access."));
}

NColor Premultiplied(NColor color) noexcept {
    const auto scale = [alpha = color.alpha](uint8_t value) {
        // 200 at alpha 128 gives 25600 >> 8 = 100, and 255 at alpha 255 gives 65025 >> 8 = 254.
        // The result cannot exceed alpha, as premultiplied colours require.
        return static_cast<uint8_t>((value * alpha) >> 8);
    };
    return {scale(color.blue), scale(color.green), scale(color.red), color.alpha};
}

std::unique_ptr<NColor[]> OpaqueBlackPalette() {
    auto palette = std::make_unique<NColor[]>(NBitmap::kPaletteSize);
    std::fill_n(palette.get(), NBitmap::kPaletteSize, NColor{0, 0, 0, 255});
    return palette;
}

} // namespace

NBitmap::NBitmap(int32_t width, int32_t height, bool system) {
    Create(width, height, system);
}

// The base is built by its default constructor because its copy constructor is deleted.
NBitmap::NBitmap(const NBitmap& source) : NBaseBitmap() {
    CopyFrom(source);
}

NBitmap& NBitmap::operator=(const NBitmap& source) {
    CopyFrom(source);
    return *this;
}

NBitmap::NBitmap(NBitmap&& other) noexcept {
    *this = std::move(other);
}

NBitmap& NBitmap::operator=(NBitmap&& other) noexcept {
    if (this != &other) {
        TakeImageFrom(other);
        // The current points travel with a move alone: `TakeImageFrom` and `CopyFrom` leave them
        // as they are.
        currentPoint_ = other.currentPoint_;
        preciseCurrentPoint_ = other.preciseCurrentPoint_;
    }
    return *this;
}

NBitmap::~NBitmap() {
    FreeImage();
}

void NBitmap::Create(int32_t width, int32_t height, bool system) {
    if (width == Width() && height == Height() && !indexed_)
        return;
    FreeImage();
    if (width <= 0 || height <= 0)
        return;
    CheckImageSize(width, height);
    if (system && NSysBitmap::IsSupported()) {
        std::unique_ptr<NSysBitmap> section = NCreateDIBSection32(width, height);
        if (!section)
            ThrowDirectAccessFailure();
        // The address stays good after the next line, since moving the pointer hands over the same
        // section object.
        pixels_ = static_cast<NColor*>(section->Bits());
        systemBitmap_ = std::move(section);
    } else {
        ownedPixels_ = std::make_unique<NColor[]>(PixelCount(width, height));
        pixels_ = ownedPixels_.get();
    }
    // Comes after `systemBitmap_` is set, so that the new section receives the clip rectangle too.
    AdoptSize(width, height);
}

void NBitmap::CreateIndexed(int32_t width, int32_t height, std::span<const NColor> colors) {
    if (width == Width() && height == Height() && indexed_)
        return;
    FreeImage();
    if (width <= 0 || height <= 0)
        return;
    CheckImageSize(width, height);
    // Held in a local until the index memory is there; a throw before that leaves no colour table
    // behind in an ordinary, empty bitmap.
    std::unique_ptr<NColor[]> palette = OpaqueBlackPalette();
    std::copy_n(colors.begin(), std::min<size_t>(colors.size(), kPaletteSize), palette.get());
    if (NSysBitmap::IsSupported()) {
        std::unique_ptr<NSysBitmap> section = NCreateDIBSection8(
            width, height, std::span<const NColor, kPaletteSize>(palette.get(), kPaletteSize));
        if (!section)
            ThrowDirectAccessFailure();
        indices_ = static_cast<uint8_t*>(section->Bits());
        systemBitmap_ = std::move(section);
    } else {
        // A width of 5 takes (5 + 3) / 4 * 4 = 8 bytes a row, the last three being padding.
        ownedIndices_ = std::make_unique<uint8_t[]>(IndexStrideFor(width) * static_cast<size_t>(height));
        indices_ = ownedIndices_.get();
    }
    palette_ = std::move(palette);
    indexed_ = true;
    AdoptSize(width, height);
}

void NBitmap::FreeImage() noexcept {
    alphaSystemBitmap_.reset();
    pixels_ = nullptr;
    indices_ = nullptr;
    ownedPixels_.reset();
    ownedIndices_.reset();
    palette_.reset();
    systemBitmap_.reset();
    indexed_ = false;
    // Runs after the section is gone, so the clip hook finds no system bitmap to update.
    AdoptSize(0, 0);
}

void NBitmap::AdoptSize(int32_t width, int32_t height) noexcept {
    // The size must come first, as `ResetClipRect` computes the rectangle from it.
    SetSize(width, height);
    ResetClipRect();
}

void NBitmap::CopyFrom(const NBitmap& source) {
    if (&source == this)
        return;
    FreeImage();
    if (source.IsEmpty())
        return;
    if (source.indexed_) {
        // Both blocks are had before either is kept, so that a failed allocation leaves nothing behind.
        const size_t bytes = source.IndexStride() * static_cast<size_t>(source.Height());
        auto palette = std::make_unique<NColor[]>(kPaletteSize);
        auto indices = std::make_unique<uint8_t[]>(bytes);
        std::copy_n(source.palette_.get(), kPaletteSize, palette.get());
        // The stride depends on the width alone, so both blocks have the same layout, padding
        // included, even when the source lies in a DIB section.
        std::memcpy(indices.get(), source.indices_, bytes);
        palette_ = std::move(palette);
        ownedIndices_ = std::move(indices);
        indices_ = ownedIndices_.get();
        indexed_ = true;
    } else {
        const size_t count = PixelCount(source.Width(), source.Height());
        ownedPixels_ = std::make_unique<NColor[]>(count);
        std::copy_n(source.pixels_, count, ownedPixels_.get());
        pixels_ = ownedPixels_.get();
    }
    AdoptSize(source.Width(), source.Height());
}

void NBitmap::CopyExpandedFrom(const NBitmap& source) {
    if (!source.indexed_) {
        CopyFrom(source);
        return;
    }
    // Expanded before this image is freed, so that the source may be this bitmap.
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    auto pixels = std::make_unique<NColor[]>(PixelCount(width, height));
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* indices = source.IndexRow(y);
        // The expanded rows are `width` pixels apart, while the index rows are `IndexStride()`
        // bytes apart.
        NColor* row = pixels.get() + PixelCount(width, y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = source.palette_[indices[x]];
    }
    FreeImage();
    ownedPixels_ = std::move(pixels);
    pixels_ = ownedPixels_.get();
    AdoptSize(width, height);
}

void NBitmap::TakeImageFrom(NBitmap& other) noexcept {
    if (&other == this)
        return;
    FreeImage();
    indexed_ = std::exchange(other.indexed_, false);
    // The raw pointers are taken and nulled by hand. They stay valid here because moving the
    // owners does not move the memory they own.
    pixels_ = std::exchange(other.pixels_, nullptr);
    ownedPixels_ = std::move(other.ownedPixels_);
    palette_ = std::move(other.palette_);
    indices_ = std::exchange(other.indices_, nullptr);
    ownedIndices_ = std::move(other.ownedIndices_);
    systemBitmap_ = std::move(other.systemBitmap_);
    alphaSystemBitmap_ = std::move(other.alphaSystemBitmap_);
    // The size of `other` is still intact at this point and must be read before the next line
    // clears it. The section already belongs to this bitmap and gets its clip rectangle.
    AdoptSize(other.Width(), other.Height());
    other.AdoptSize(0, 0);
}

bool NBitmap::LoadFromSystemBitmap(const NSysBitmap& bitmap) {
    // Read before this image is freed: `bitmap` may be this bitmap's own system bitmap.
    const NSystemBitmapBits bits = NReadSystemBitmapBits(bitmap.Handle(), 4);
    std::unique_ptr<NColor[]> pixels;
    const size_t count = PixelCount(bits.width, bits.height);
    if (bits.bytes) {
        pixels = std::make_unique<NColor[]>(count);
        // One copy is enough because the rows are taken to be exactly width x 4 bytes, without
        // padding.
        std::memcpy(pixels.get(), bits.bytes.get(), count * sizeof(NColor));
    }
    FreeImage();
    if (!pixels)
        return false;
    ownedPixels_ = std::move(pixels);
    pixels_ = ownedPixels_.get();
    AdoptSize(bits.width, bits.height);
    // One pixel with a non-zero alpha is enough to keep all alpha bytes as read.
    if (std::all_of(pixels_, pixels_ + count, [](NColor pixel) { return pixel.alpha == 0; }))
        SetAlpha(255);
    return true;
}

bool NBitmap::LoadFromIcon(NSystemIconHandle icon) {
    FreeImage();
    NIconBitmaps bitmaps;
    // The order matters: the bitmaps are fetched, the colour one is tested for null, and only then
    // is it dereferenced and loaded.
    if (!NGetIconBitmaps(icon, bitmaps) || !bitmaps.color || !LoadFromSystemBitmap(*bitmaps.color))
        return false;
    // A missing or unreadable mask still counts as success; the alpha bytes then stay as the
    // colour image gave them.
    if (!bitmaps.mask)
        return true;
    const NSystemBitmapBits mask = NReadSystemBitmapBits(bitmaps.mask->Handle(), 1);
    if (!mask.bytes)
        return true;
    // The mask may differ in size from the colour image; pixels beyond it keep their alpha.
    const int32_t width = std::min(Width(), mask.width);
    const int32_t height = std::min(Height(), mask.height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* transparent = mask.bytes.get() + static_cast<size_t>(y) * mask.stride;
        // Alpha is cleared after the load, since the load turns an image whose alpha bytes are all
        // 0 opaque and would undo it.
        NColor* row = Row(y);
        for (int32_t x = 0; x < width; ++x)
            if (transparent[x] != 0)
                row[x].alpha = 0;
    }
    return true;
}

void NBitmap::Fill(NColor color) noexcept {
    if (indexed_) {
        // The index bytes stay as they are; with all 256 entries equal, each index gives `color`.
        std::fill_n(palette_.get(), kPaletteSize, color);
        UpdateSystemPalette();
    } else {
        // An empty image has a null `pixels_` but a count of 0, so nothing is written.
        std::fill_n(pixels_, PixelCount(Width(), Height()), color);
    }
}

void NBitmap::SetAlpha(uint8_t alpha) noexcept {
    const auto set = [alpha](NColor& color) { color.alpha = alpha; };
    if (indexed_) {
        std::for_each_n(palette_.get(), kPaletteSize, set);
        UpdateSystemPalette();
    } else {
        std::for_each_n(pixels_, PixelCount(Width(), Height()), set);
    }
}

void NBitmap::FlipVertical() noexcept {
    // Rows are swapped in pairs from the outside in, without a second buffer. An empty image
    // starts with `bottom` at -1 and makes no pass.
    for (int32_t top = 0, bottom = Height() - 1; top < bottom; ++top, --bottom) {
        if (indexed_)
            std::swap_ranges(IndexRow(top), IndexRow(top) + IndexStride(), IndexRow(bottom));
        else
            std::swap_ranges(Row(top), Row(top) + Width(), Row(bottom));
    }
}

void NBitmap::UpdateSystemPalette() noexcept {
    // Index bytes in plain memory have no second colour table to update.
    if (indexed_ && systemBitmap_)
        NSetDIBSectionColors(*systemBitmap_,
                             std::span<const NColor, kPaletteSize>(palette_.get(), kPaletteSize));
}

void NBitmap::ExtractAlphaMask(NAlphaMask& mask) const {
    // `Create` also drops an old span list, so writing the sectors directly below leaves no stale
    // one.
    mask.Create(Width(), Height());
    constexpr int kSide = NAlphaMask::kSectorSide;
    for (int32_t row = 0; row < mask.SectorsDown(); ++row) {
        for (int32_t column = 0; column < mask.SectorsAcross(); ++column) {
            const int32_t left = column * kSide;
            const int32_t top = row * kSide;
            // With a width of 20, the second sector column runs from 16 to min(32, 20) = 20, so 4
            // of its 16 columns come from the image.
            const int32_t right = std::min(left + kSide, Width());
            const int32_t bottom = std::min(top + kSide, Height());
            // Values past the image's edges repeat the sector's first one, so they never break uniformity.
            std::array<uint8_t, NAlphaMask::kSectorValues> values;
            values.fill(ColorAt(left, top).alpha);
            for (int32_t y = top; y < bottom; ++y)
                for (int32_t x = left; x < right; ++x)
                    values[static_cast<size_t>((y - top) * kSide + (x - left))] = ColorAt(x, y).alpha;
            NAlphaMask::Sector& sector = mask.SectorAt(column, row);
            // Memory is allocated just for sectors with mixed values; the others record their one
            // value.
            if (std::all_of(values.begin(), values.end(),
                            [first = values[0]](uint8_t v) { return v == first; }))
                sector.uniform = values[0];
            else
                sector.values = std::make_unique<std::array<uint8_t, NAlphaMask::kSectorValues>>(values);
        }
    }
}

void NBitmap::WritePremultiplied(std::span<NColor> target) const noexcept {
    const size_t count = PixelCount(Width(), Height());
    // A target that is too small is left unwritten, without an error.
    if (IsEmpty() || target.size() < count)
        return;
    if (!indexed_) {
        std::transform(pixels_, pixels_ + count, target.begin(), Premultiplied);
        return;
    }
    // The colour table is premultiplied once, so each pixel costs a lookup instead of three
    // multiplications.
    NColor palette[kPaletteSize];
    std::transform(palette_.get(), palette_.get() + kPaletteSize, palette, Premultiplied);
    for (int32_t y = 0; y < Height(); ++y) {
        const uint8_t* indices = IndexRow(y);
        NColor* row = target.data() + PixelCount(Width(), y);
        for (int32_t x = 0; x < Width(); ++x)
            row[x] = palette[indices[x]];
    }
}

NSysBitmap* NBitmap::CreateSystemCopy() {
    if (IsEmpty() || !NSysBitmap::IsSupported())
        return nullptr;
    std::unique_ptr<NSysBitmap> section;
    if (indexed_) {
        section = NCreateDIBSection8(Width(), Height(),
                                     std::span<const NColor, kPaletteSize>(palette_.get(), kPaletteSize));
        if (!section)
            ThrowDirectAccessFailure();
        // Copies the whole block at once, which relies on the section's rows having the same
        // stride as `IndexStride()`.
        std::memcpy(section->Bits(), indices_, IndexStride() * static_cast<size_t>(Height()));
        // The pointer moves to the section before the old array is freed, so it does not dangle.
        indices_ = static_cast<uint8_t*>(section->Bits());
        ownedIndices_.reset();
    } else {
        section = NCreateDIBSection32Copy(Width(), Height(), pixels_);
        if (!section)
            ThrowDirectAccessFailure();
        // The section was created from `pixels_` and already holds the image; until this line the
        // bitmap is unchanged, so a refusal above costs nothing.
        pixels_ = static_cast<NColor*>(section->Bits());
        ownedPixels_.reset();
    }
    // The previous section, whose memory the image may have used until now, goes only after the move.
    systemBitmap_ = std::move(section);
    // Size and clip rectangle stay as they were, so the new section is told the current rectangle
    // directly; `AdoptSize` would reset it to the whole image.
    OnClipRectChanged();
    return systemBitmap_.get();
}

NSysBitmap* NBitmap::CreateAlphaSystemBitmap() {
    // The old copy goes first, so a refusal below leaves no alpha system bitmap, while the image
    // itself is untouched.
    alphaSystemBitmap_.reset();
    if (IsEmpty() || !NSysBitmap::IsSupported())
        return nullptr;
    std::unique_ptr<NSysBitmap> section = NCreateDIBSection32(Width(), Height());
    if (!section)
        throw NException(NTranslate("Could not create system bitmap with alpha."));
    // The section has 32-bit pixels for an indexed image too. The span has exactly the length that
    // `WritePremultiplied` asks for; a shorter one would leave the section unfilled.
    WritePremultiplied(
        std::span<NColor>(static_cast<NColor*>(section->Bits()), PixelCount(Width(), Height())));
    alphaSystemBitmap_ = std::move(section);
    return alphaSystemBitmap_.get();
}

void NBitmap::ReleaseAlphaSystemBitmap() noexcept {
    alphaSystemBitmap_.reset();
}

void NBitmap::OnClipRectChanged() noexcept {
    // Images in plain memory have no section to inform. The alpha system bitmap is not given the
    // clip rectangle.
    if (systemBitmap_)
        systemBitmap_->SetClipRect(ClipRect());
}

// For an ordinary source the view is a pointer to it, so the source must outlive the view and its
// later changes show through. An indexed source is expanded once, and later changes to it do not
// appear.
NExpandedBitmap::NExpandedBitmap(const NBitmap& source) : bitmap_(&source) {
    if (source.IsIndexed()) {
        expanded_.CopyExpandedFrom(source);
        // Points at this object's own member; a memberwise copy would still point into the first
        // object, which is why copying is deleted.
        bitmap_ = &expanded_;
    }
}
