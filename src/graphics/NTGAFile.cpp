/*
 * Decodes TGA images from a stream into a bitmap, as palette indices or as full colours. The
 * header is read and checked before the bitmap is given its new size; then one of two readers
 * creates the image and picks a converter for its value size. A shared loop pulls raw or
 * run-length values from the stream and passes them to a row writer, which tracks the position in
 * the image. Entries of a resource pack take the same path, through the entry's inflater when they
 * are compressed.
 */
#include "graphics/NTGAFile.h"

#include "data/streams/NStream.h"
#include "graphics/NBitmap.h"
#include "graphics/NImageFileSupport.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr int32_t kHeaderSize = 18;
constexpr int32_t kMaxColorMapLength = NBitmap::kPaletteSize;
/// The most values one run-length packet carries, and the size of the pieces raw data are read in.
constexpr int32_t kPacketValues = 128;
constexpr int32_t kMaxValueBytes = 4;

// The colour map fields are consulted only when `colorMapped` is set, and `pixelBits` only when it
// is not.
struct Header {
    uint8_t identificationLength = 0;
    bool colorMapped = false;
    bool runLength = false;
    int32_t colorMapLength = 0;
    int32_t colorMapEntryBits = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelBits = 0;
    bool topDown = false;
};

// Low byte first: the bytes 0x40, 0x01 give 64 + 256 = 320.
int32_t LoadLE16(const uint8_t* bytes) noexcept {
    return bytes[0] | bytes[1] << 8;
}

Header ReadHeader(NStream& stream) {
    uint8_t bytes[kHeaderSize];
    if (NReadImageBytesUpTo(stream, bytes, kHeaderSize) < kHeaderSize)
        NThrowInvalidImageFile("No TGA header present.");
    Header header;
    header.identificationLength = bytes[0];
    header.colorMapped = bytes[1] != 0;
    // Bit 3 separates the run-length image types from the raw ones: type 10 is type 2 plus 8.
    header.runLength = (bytes[2] & 0x08) != 0;
    header.colorMapLength = LoadLE16(bytes + 5);
    header.colorMapEntryBits = bytes[7];
    // The sides are taken as signed, so a stored 40000 becomes -25536, which `NLoadTGA` treats as
    // an empty image.
    header.width = static_cast<int16_t>(LoadLE16(bytes + 12));
    header.height = static_cast<int16_t>(LoadLE16(bytes + 14));
    header.pixelBits = bytes[16];
    header.topDown = (bytes[17] & 0x20) != 0;
    return header;
}

bool IsSupported(const Header& header) noexcept {
    // The length limit also keeps the fixed arrays of `ReadColorMapped` from overflowing, so this
    // check must come before that call.
    if (header.colorMapped)
        return header.colorMapLength <= kMaxColorMapLength &&
               (header.colorMapEntryBits == 24 || header.colorMapEntryBits == 32);
    return header.pixelBits == 32 || header.pixelBits == 24 || header.pixelBits == 16 ||
           header.pixelBits == 8;
}

NColor FromBGRA(const uint8_t* bytes) noexcept {
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

NColor FromBGR(const uint8_t* bytes) noexcept {
    return {bytes[0], bytes[1], bytes[2], 255};
}

NColor FromWord16(const uint8_t* bytes) noexcept {
    const int32_t word = LoadLE16(bytes);
    // Each channel has five bits, moved to the top of its byte: the word 0xFFFF gives 248 in all
    // three colours and alpha 128.
    const auto channel = [word](int shift) { return static_cast<uint8_t>((word >> shift & 0x1F) << 3); };
    return {channel(0), channel(5), channel(10), static_cast<uint8_t>(word & 0x8000 ? 128 : 0)};
}

NColor FromGrey(const uint8_t* bytes) noexcept {
    return {bytes[0], bytes[0], bytes[0], 255};
}

uint8_t FromIndex(const uint8_t* bytes) noexcept {
    return bytes[0];
}

/// Takes the decoded values in file order and places them in the image's rows, from the bottom row up
/// unless the file is stored top-down. `RowOf(y)` is the first value of row y.
template <class Value, class RowOf> class RowWriter {
public:
    // Both sides must be positive; `NLoadTGA` returns before this point for any others.
    RowWriter(int32_t width, int32_t height, bool topDown, RowOf rowOf) noexcept
        : rowOf_(rowOf), width_(width), height_(height), topDown_(topDown),
          remaining_(static_cast<int64_t>(width) * height) {}

    int64_t Remaining() const noexcept { return remaining_; }

    /// `count` values, at most `Remaining()`; `value(i)` gives the i-th.
    template <class ValueAt> void Write(int32_t count, ValueAt value) noexcept {
        // A run may cross row ends, so it is cut into pieces: 128 values starting at column 0 of a
        // 100-pixel row fill that row, then 28 pixels of the next.
        for (int32_t done = 0; done < count;) {
            // Bottom-up, stored rows 0, 1, 2 of a 3-row image go to rows 2, 1, 0. The row is
            // looked up only while values are left, so none is requested after the last one is
            // full.
            Value* row = rowOf_(topDown_ ? storedRow_ : height_ - 1 - storedRow_);
            const int32_t piece = std::min(count - done, width_ - column_);
            for (int32_t i = 0; i < piece; ++i)
                row[column_ + i] = value(done + i);
            done += piece;
            column_ += piece;
            if (column_ == width_) {
                column_ = 0;
                ++storedRow_;
            }
        }
        remaining_ -= count;
    }

private:
    RowOf rowOf_;
    int32_t width_;
    int32_t height_;
    bool topDown_;
    int32_t storedRow_ = 0;
    int32_t column_ = 0;
    int64_t remaining_;
};

/// Reads the image's values, raw or in run-length packets, each `valueBytes` long and turned into a value
/// by `convert`, until every pixel has one. When the data end early, the pixels not reached keep the 0 of
/// the new image (transparent black, or the first colour of the map).
template <class Writer, class Convert>
void ReadValues(NStream& stream, Writer& writer, int32_t valueBytes, bool runLength, Convert convert) {
    // Holds the largest piece: 128 values of 4 bytes, 512 bytes.
    std::array<uint8_t, kPacketValues * kMaxValueBytes> bytes;
    while (writer.Remaining() > 0) {
        int32_t count = kPacketValues;
        bool repeated = false;
        if (runLength) {
            uint8_t packet;
            NReadImageBytes(stream, &packet, 1);
            // The top bit marks a repeated value and the low seven hold the count less one: 0x83
            // repeats one value 4 times, 0x03 is followed by 4 separate values.
            repeated = packet >= 128;
            count = (packet & 0x7F) + 1;
        }
        // A packet reaching past the last pixel is cut here, which keeps `Write` within its
        // precondition and the rows within the image.
        count = static_cast<int32_t>(std::min<int64_t>(count, writer.Remaining()));
        if (repeated) {
            NReadImageBytes(stream, bytes.data(), valueBytes);
            const auto value = convert(bytes.data());
            writer.Write(count, [value](int32_t) { return value; });
        } else {
            // The values that did arrive are kept when the data end inside a piece.
            const int32_t got = NReadImageBytesUpTo(stream, bytes.data(), count * valueBytes);
            // The division drops a value that arrived incomplete: 200 bytes at 3 bytes each give
            // 66 pixels, and the last 2 bytes are not used.
            writer.Write(got / valueBytes, [&](int32_t i) { return convert(bytes.data() + i * valueBytes); });
            if (got < count * valueBytes)
                NThrowStreamReadError();
        }
    }
}

void ReadColorMapped(NBitmap& bitmap, NStream& stream, const Header& header) {
    const int32_t entryBytes = header.colorMapEntryBits / 8;
    std::array<uint8_t, kMaxColorMapLength * kMaxValueBytes> entries;
    // The map precedes the pixel values in the stream, so it has to be consumed first, whole.
    NReadImageBytes(stream, entries.data(), header.colorMapLength * entryBytes);
    std::array<NColor, kMaxColorMapLength> colors;
    for (int32_t i = 0; i < header.colorMapLength; ++i)
        colors[i] = entryBytes == 4 ? FromBGRA(&entries[i * 4]) : FromBGR(&entries[i * 3]);
    // The span covers just the entries read, not the full array. The image must exist before the
    // writer asks for its rows.
    bitmap.CreateIndexed(header.width, header.height,
                         std::span<const NColor>(colors.data(), static_cast<size_t>(header.colorMapLength)));
    const auto rowOf = [&bitmap](int32_t y) { return bitmap.IndexRow(y); };
    RowWriter<uint8_t, decltype(rowOf)> writer(header.width, header.height, header.topDown, rowOf);
    ReadValues(stream, writer, 1, header.runLength, FromIndex);
}

void ReadTrueColor(NBitmap& bitmap, NStream& stream, const Header& header, bool system) {
    bitmap.Create(header.width, header.height, system);
    const auto rowOf = [&bitmap](int32_t y) { return bitmap.Row(y); };
    RowWriter<NColor, decltype(rowOf)> writer(header.width, header.height, header.topDown, rowOf);
    // `IsSupported` has already limited the depth to four values, so the default case is 8-bit
    // grey.
    switch (header.pixelBits) {
    case 32:
        return ReadValues(stream, writer, 4, header.runLength, FromBGRA);
    case 24:
        return ReadValues(stream, writer, 3, header.runLength, FromBGR);
    case 16:
        return ReadValues(stream, writer, 2, header.runLength, FromWord16);
    default:
        return ReadValues(stream, writer, 1, header.runLength, FromGrey);
    }
}

} // namespace

void NLoadTGA(NBitmap& bitmap, NStream& stream, bool system, int64_t maxPixels) {
    // The old image goes first, so a rejected header leaves the bitmap without one.
    bitmap.FreeImage();
    const Header header = ReadHeader(stream);
    // The identification field lies between the header and the colour map or pixels, and its
    // length varies from 0 to 255 bytes.
    stream.Seek(header.identificationLength, NSeekOrigin::Current);
    if (!IsSupported(header))
        NThrowInvalidImageFile("Invalid TGA header.");
    // An empty image is no error: the call returns normally with the bitmap freed.
    if (header.width <= 0 || header.height <= 0)
        return;
    // Checked before either reader allocates pixels, with the product formed in 64 bits.
    if (int64_t{header.width} * header.height > maxPixels)
        NThrowInvalidImageFile("The image is too large.");
    // `system` affects true-colour images only; a colour-mapped one is created without it.
    if (header.colorMapped)
        ReadColorMapped(bitmap, stream, header);
    else
        ReadTrueColor(bitmap, stream, header, system);
    bitmap.ResetClipRect();
}

void NLoadTGAFromPackEntry(NBitmap& bitmap, NResourcePack::Resource& entry, bool system, int64_t maxPixels) {
    NStream& stored = entry.GetStream();
    // Earlier reads may have left the entry's stream anywhere, and both paths below need it at its
    // start.
    stored.Seek(0, NSeekOrigin::Start);
    if (!entry.IsCompressed())
        return NLoadTGA(bitmap, stored, system, maxPixels);
    NZLibStream& inflater = entry.GetInflater();
    inflater.Attach(&stored, false, 100);
    try {
        NLoadTGA(bitmap, inflater, system, maxPixels);
    } catch (...) {
        // The inflater belongs to the entry and outlives this call, so it is detached on failure
        // as well as on success; the exception then continues unchanged.
        inflater.Detach();
        throw;
    }
    inflater.Detach();
}
