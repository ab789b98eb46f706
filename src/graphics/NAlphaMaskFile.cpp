/*
 * Decodes a little-endian block from a stream into an alpha mask. The header is read and its size
 * checked before the mask allocates anything; then each sector is filled from its own record, in
 * storage order. The end marker is compared last, when the mask's old contents are already gone.
 * Loading from memory wraps the bytes in a stream and takes the same path.
 */
#include "graphics/NAlphaMaskFile.h"

#include "data/streams/NMemoryStream.h"
#include "graphics/NAlphaMask.h"
#include "graphics/NImageFileSupport.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

// 4 + 4 + 2 + 2 + 4 + 4 bytes, of which the loader uses the first eight.
constexpr int32_t kHeaderSize = 20;
/// Sector counts are kept in 16 bits.
constexpr int32_t kMaxSectorsPerSide = 32767;
// The same bound as in `NAlphaMask::Create`, so a size accepted here is not refused there.
constexpr int64_t kMaxPixels = int64_t{1} << 30;
constexpr uint32_t kUniformSector = 0;
constexpr uint32_t kValuesSector = 1;
constexpr char kTerminator[4] = {'M', 'A', 'S', 'K'};

int32_t LoadLE32(const uint8_t* bytes) noexcept {
    // Each byte is widened to unsigned first, so that a top byte of 0x80 or more does not shift
    // into the sign of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

uint32_t ReadWord(NStream& stream) {
    uint8_t bytes[4];
    NReadImageBytes(stream, bytes, sizeof bytes);
    return static_cast<uint32_t>(LoadLE32(bytes));
}

int32_t SectorsFor(int32_t side) noexcept {
    // The sum is made in 64 bits because a side straight from the header may be close to the
    // 32-bit maximum.
    return static_cast<int32_t>((static_cast<int64_t>(side) + 15) / 16);
}

bool IsStorable(int32_t width, int32_t height) noexcept {
    // Such a size makes an empty mask without sector records, so the end marker follows the header
    // directly.
    if (width <= 0 || height <= 0)
        return true;
    return SectorsFor(width) <= kMaxSectorsPerSide && SectorsFor(height) <= kMaxSectorsPerSide &&
           static_cast<int64_t>(width) * height < kMaxPixels;
}

void ReadSector(NStream& stream, NAlphaMask::Sector& sector) {
    switch (ReadWord(stream)) {
    case kUniformSector:
        sector.uniform = static_cast<uint8_t>(ReadWord(stream));
        return;
    case kValuesSector:
        sector.values = std::make_unique<std::array<uint8_t, NAlphaMask::kSectorValues>>();
        sector.values->fill(sector.uniform);
        NReadImageBytes(stream, sector.values->data(), NAlphaMask::kSectorValues);
        return;
    default:
        NThrowInvalidImageFile("Invalid sector state.");
    }
}

} // namespace

void NLoadAlphaMask(NAlphaMask& mask, NStream& stream) {
    uint8_t header[kHeaderSize];
    // Read before the mask is touched: a stream too short for the header leaves the old mask in
    // place.
    NReadImageBytes(stream, header, kHeaderSize);
    const int32_t width = LoadLE32(header);
    const int32_t height = LoadLE32(header + 4);
    if (!IsStorable(width, height)) {
        mask.Release();
        NThrowInvalidImageFile("Invalid alpha mask size.");
    }
    mask.Create(width, height);
    // `Create` made every sector uniform 0, so after a failure the sectors not yet reached read as
    // 0.
    for (NAlphaMask::Sector& sector : mask.Sectors())
        ReadSector(stream, sector);
    char terminator[sizeof kTerminator];
    NReadImageBytes(stream, terminator, sizeof terminator);
    if (std::memcmp(terminator, kTerminator, sizeof kTerminator) != 0)
        NThrowInvalidImageFile("No alpha mask terminator found.");
}

void NLoadAlphaMaskFromMemory(NAlphaMask& mask, const void* data, int32_t size) {
    NMemoryStream stream;
    // Borrowed, never written: the stream only reads.
    stream.AttachBuffer(const_cast<void*>(data), size);
    NLoadAlphaMask(mask, stream);
}
