#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

namespace testsupport {

/// The little-endian bytes of a 32-bit number.
inline std::string Field(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}

inline std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

/// The bytes of a zlib stream inflated; empty when they are no zlib stream of at most 64 KiB.
inline std::string Inflate(const std::string& bytes) {
    uLongf size = 1 << 16;
    std::string out(size, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size())) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

/// A pack of an index and a data block, with the true lengths in its header.
inline std::string Pack(const std::string& index, const std::string& data) {
    return Field(0) + Field(static_cast<int32_t>(index.size())) + Field(static_cast<int32_t>(data.size())) +
           index + data;
}

/// An index document with the given elements inside "resources".
inline std::string Index(const std::string& resources) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<pack><resources>" + resources +
           "</resources></pack>\n";
}

} // namespace testsupport
