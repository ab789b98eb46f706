/*
 * Writes pictures as plain RGB PNG files and reads that same narrow form back. Writing lays the
 * rows out as bytes, compresses them into one zlib stream and wraps it in checksummed chunks.
 * Reading checks and collects the chunks up to the end marker, and only then validates the size,
 * unpacks the stream and rebuilds the pixels.
 */
#include "HostPng.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace nthost {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its integers with the most significant byte first.
void PutBig(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

uint32_t GetBig(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The checksum covers type and data but not the length, hence `start` is taken after the length is
// written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig(out, uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

} // namespace

std::vector<uint8_t> FormatPng(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        throw std::runtime_error("a picture without pixels cannot be written");
    std::vector<uint8_t> raw;
    raw.reserve(std::size_t(picture.height) * (1 + 3 * std::size_t(picture.width)));
    for (int y = 0; y < picture.height; ++y) {
        // Each row begins with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t pixel = picture.At(x, y);
            raw.push_back(uint8_t(pixel >> 16));
            raw.push_back(uint8_t(pixel >> 8));
            raw.push_back(uint8_t(pixel));
        }
    }
    // `compressBound` gives the worst-case size. `compress2` then replaces `packedSize` with the
    // length used, to which the buffer is cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("the picture could not be compressed");
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBig(header, uint32_t(picture.width));
    PutBig(header, uint32_t(picture.height));
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Picture ParsePng(std::span<const uint8_t> bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        throw std::runtime_error("not a PNG file");
    Picture picture;
    std::vector<uint8_t> packed;
    std::size_t at = 8;
    bool ended = false;
    while (!ended) {
        // Length, type and checksum take 12 bytes even in an empty chunk. `at` never passes the
        // end, so the subtraction cannot wrap.
        if (bytes.size() - at < 12)
            throw std::runtime_error("the PNG file ends inside a chunk");
        const uint32_t length = GetBig(&bytes[at]);
        // Comparing with what remains, rather than adding `length` to `at`, avoids overflow on a
        // huge declared length.
        if (length > bytes.size() - at - 12)
            throw std::runtime_error("the PNG file ends inside a chunk");
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        // The checksum is verified before the data is used, also for chunk types that are then
        // skipped.
        if (GetBig(data + length) != uint32_t(crc32(0, type, uInt(length + 4))))
            throw std::runtime_error("a PNG chunk is damaged");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            if (length != 13 || data[8] != 8 || data[9] != 2 || data[12] != 0)
                throw std::runtime_error("only 8-bit RGB PNG files without interlace are read");
            picture.width = int(GetBig(data));
            picture.height = int(GetBig(data + 4));
        } else if (name == "IDAT") {
            // The compressed stream may be split over several chunks, so the pieces are joined
            // before unpacking.
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // A file without a header chunk still has width 0 and stops here, as do sizes that turned
    // negative in the conversion to int. The upper limit bounds the allocation below.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 32768 || picture.height > 32768)
        throw std::runtime_error("the PNG file has no size");
    // A filter byte plus three bytes a pixel: a width of 10 gives 31.
    const std::size_t stride = 1 + 3 * std::size_t(picture.width);
    std::vector<uint8_t> raw(stride * std::size_t(picture.height));
    uLongf rawSize = uLongf(raw.size());
    // `rawSize` goes in as the capacity and comes back as the length produced. Too long a stream
    // makes `uncompress` fail; too short a one is caught by the comparison.
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        throw std::runtime_error("the PNG file's pixels are damaged");
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &raw[std::size_t(y) * stride];
        if (row[0] != 0)
            throw std::runtime_error("only PNG rows without filter are read");
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + 1 + 3 * x;
            picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] =
                uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return picture;
}

} // namespace nthost
