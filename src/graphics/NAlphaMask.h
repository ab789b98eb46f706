#pragma once

#include "graphics/NBaseBitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// One run of non-zero coverage in a row of a mask: columns `first` to `last`, both inclusive.
struct NAlphaMaskSpan {
    int32_t row = 0;
    int32_t first = 0;
    int32_t last = 0;

    friend bool operator==(const NAlphaMaskSpan&, const NAlphaMaskSpan&) = default;
};

/// An 8-bit coverage image (0 nothing, 255 full), used for glyphs and built-in shapes.
///
/// The image is kept in sectors of 16 x 16 pixels, row by row. A sector either is uniform (one value for
/// all its pixels, no memory of its own) or holds 256 values, rows of 16 from its top. Pixel (x, y) lies in
/// sector (y / 16) x SectorsAcross() + x / 16, at value (y % 16) x 16 + x % 16. Sectors at the right and
/// bottom edges reach past the image; their values there are never drawn.
///
/// A mask may also carry a span list: every maximal run of non-zero values, rows ascending and runs left to
/// right, so that drawing it visits only covered pixels. `BuildSpanList` makes it once the values are in
/// place; any change to the values afterwards drops it.
class NAlphaMask : public NBaseBitmap {
public:
    static constexpr int kSectorSide = 16;
    static constexpr int kSectorValues = kSectorSide * kSectorSide;

    struct Sector {
        /// The value of every pixel while `values` is null.
        uint8_t uniform = 0;
        /// 256 values, or null.
        std::unique_ptr<std::array<uint8_t, kSectorValues>> values;

        uint8_t Value(int index) const noexcept { return values ? (*values)[index] : uniform; }
    };

    NAlphaMask() noexcept = default;
    NAlphaMask(NAlphaMask&& other) noexcept;
    NAlphaMask& operator=(NAlphaMask&& other) noexcept;
    ~NAlphaMask() override;

    /// Releases the old data, then makes (width + 15) / 16 x (height + 15) / 16 fresh sectors (uniform 0)
    /// and sets the size and the clip rectangle to the whole mask. A side that is not positive leaves the
    /// mask empty. Throws `std::bad_alloc` (the mask then empty) when width x height reaches 2^30.
    void Create(int32_t width, int32_t height);
    /// Frees every sector and the span list: 0 x 0, no sectors, clip rectangle empty.
    void Release() noexcept;

    /// (width + 15) / 16 and (height + 15) / 16; 0 for an empty mask.
    int32_t SectorsAcross() const noexcept { return sectorsAcross_; }
    int32_t SectorsDown() const noexcept { return sectorsDown_; }
    /// Row by row, SectorsAcross() x SectorsDown() of them. Changing values through here leaves the span
    /// list as it is: callers that do so call `BuildSpanList` or `ClearSpanList` afterwards.
    std::span<Sector> Sectors() noexcept { return sectors_; }
    std::span<const Sector> Sectors() const noexcept { return sectors_; }
    /// The sector at sector column `column` and sector row `row`; both must be in range.
    Sector& SectorAt(int32_t column, int32_t row) noexcept {
        return sectors_[static_cast<size_t>(row) * static_cast<size_t>(sectorsAcross_) +
                        static_cast<size_t>(column)];
    }
    const Sector& SectorAt(int32_t column, int32_t row) const noexcept {
        return const_cast<NAlphaMask*>(this)->SectorAt(column, row);
    }

    /// The value of pixel (x, y); 0 outside the mask.
    uint8_t Value(int32_t x, int32_t y) const noexcept;
    /// Sets the value of pixel (x, y); nothing outside the mask. A uniform sector gets its own 256 values
    /// (filled with the uniform one) only when `value` differs from it. Drops the span list.
    void SetValue(int32_t x, int32_t y, uint8_t value);

    /// Rebuilds the span list from the values inside the mask.
    void BuildSpanList();
    void ClearSpanList() noexcept { spans_.reset(); }
    bool HasSpanList() const noexcept { return spans_ != nullptr; }
    /// The span list; empty when there is none (or when the mask covers nothing).
    std::span<const NAlphaMaskSpan> Spans() const noexcept {
        return spans_ ? std::span<const NAlphaMaskSpan>(*spans_) : std::span<const NAlphaMaskSpan>();
    }

private:
    int32_t sectorsAcross_ = 0;
    int32_t sectorsDown_ = 0;
    std::vector<Sector> sectors_;
    std::unique_ptr<std::vector<NAlphaMaskSpan>> spans_;
};
