/*
 * Stores coverage in 16 x 16 sectors that get memory of their own once their values differ, with
 * an optional list of covered runs beside them. Replacing the storage ends with the size and then
 * the clip rectangle, which is computed from that size. Pixel access splits a coordinate into a
 * sector and an index within it. The run list is built through that same access, so the padding of
 * edge sectors stays out of it.
 */
#include "graphics/NAlphaMask.h"

#include <new>
#include <utility>

namespace {

// Masks are glyphs and small shapes; this bound keeps every sector index and pixel count inside 32 bits.
constexpr int64_t kMaxMaskPixels = int64_t{1} << 30;

int32_t SectorCount(int32_t side) noexcept {
    // Rounds up: a side of 16 gives 31 / 16 = 1 sector, a side of 17 gives 32 / 16 = 2.
    return (side + NAlphaMask::kSectorSide - 1) / NAlphaMask::kSectorSide;
}

} // namespace

NAlphaMask::NAlphaMask(NAlphaMask&& other) noexcept {
    *this = std::move(other);
}

NAlphaMask& NAlphaMask::operator=(NAlphaMask&& other) noexcept {
    // Without this test a move onto itself would end with the mask set to 0 x 0.
    if (this == &other)
        return *this;
    SetSize(other.Width(), other.Height());
    sectorsAcross_ = std::exchange(other.sectorsAcross_, 0);
    sectorsDown_ = std::exchange(other.sectorsDown_, 0);
    sectors_ = std::exchange(other.sectors_, std::vector<Sector>());
    spans_ = std::move(other.spans_);
    ResetClipRect();
    other.SetSize(0, 0);
    other.ResetClipRect();
    return *this;
}

NAlphaMask::~NAlphaMask() = default;

void NAlphaMask::Create(int32_t width, int32_t height) {
    Release();
    if (width <= 0 || height <= 0)
        return;
    // Multiplied in 64 bits, as two large sides would overflow 32. Both sides are then below 2^30,
    // so `SectorCount` cannot overflow either.
    if (int64_t{width} * height >= kMaxMaskPixels)
        throw std::bad_alloc();
    const int32_t across = SectorCount(width);
    const int32_t down = SectorCount(height);
    // Allocated before the counts and the size are set, so a failure here leaves the mask empty.
    sectors_.resize(static_cast<size_t>(across) * static_cast<size_t>(down));
    sectorsAcross_ = across;
    sectorsDown_ = down;
    SetSize(width, height);
    ResetClipRect();
}

void NAlphaMask::Release() noexcept {
    // A fresh vector gives the memory back, where `clear` would keep the capacity.
    sectors_ = std::vector<Sector>();
    spans_.reset();
    sectorsAcross_ = 0;
    sectorsDown_ = 0;
    SetSize(0, 0);
    ResetClipRect();
}

uint8_t NAlphaMask::Value(int32_t x, int32_t y) const noexcept {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    // Pixel (18, 5) lies in sector (1, 0) at index 5 * 16 + 2 = 82.
    return SectorAt(x / kSectorSide, y / kSectorSide).Value(y % kSectorSide * kSectorSide + x % kSectorSide);
}

void NAlphaMask::SetValue(int32_t x, int32_t y, uint8_t value) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    Sector& sector = SectorAt(x / kSectorSide, y / kSectorSide);
    if (!sector.values) {
        // Nothing changes here, so the span list stays valid and is kept.
        if (value == sector.uniform)
            return;
        sector.values = std::make_unique<std::array<uint8_t, kSectorValues>>();
        sector.values->fill(sector.uniform);
    }
    (*sector.values)[y % kSectorSide * kSectorSide + x % kSectorSide] = value;
    spans_.reset();
}

void NAlphaMask::BuildSpanList() {
    auto spans = std::make_unique<std::vector<NAlphaMaskSpan>>();
    for (int32_t y = 0; y < Height(); ++y) {
        // -1 means that no run is open.
        int32_t first = -1;
        for (int32_t x = 0; x < Width(); ++x) {
            const bool covered = Value(x, y) != 0;
            if (covered && first < 0)
                first = x;
            else if (!covered && first >= 0) {
                // `x` is the first uncovered column, so values 0, 5, 5, 0 give the run 1 to 2.
                spans->push_back({y, first, x - 1});
                first = -1;
            }
        }
        // A run that reaches the right edge meets no uncovered pixel and is closed here.
        if (first >= 0)
            spans->push_back({y, first, Width() - 1});
    }
    spans_ = std::move(spans);
}
