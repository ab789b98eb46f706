/*
 * Gives the codec tests a stream held in memory and converters between strings, byte blocks and
 * standard containers. Reading takes its bytes from the vector passed at construction, while
 * writing appends to a separate public vector, so written data is not read back. Counters record
 * how the code under test used the stream, which lets tests check buffering as well as content.
 */
#pragma once

#include "foundation/NException.h"
#include "foundation/text/NTextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

/// An in-memory stream for the codec tests; `Read` hands out at most `readLimit` bytes per call, so
/// that sources see short reads.
class TestCodecStream final : public NCodecStream {
public:
    explicit TestCodecStream(std::vector<uint8_t> data = {}, int32_t readLimit = 1 << 30)
        : data_(std::move(data)), readLimit_(readLimit) {}

    int32_t Read(void* data, int32_t count) override {
        // Records the size asked for, before it is cut down, so tests can see what a source
        // requested.
        largestRead = std::max(largestRead, count);
        const int32_t left = static_cast<int32_t>(data_.size()) - position_;
        // The smallest of request, remaining data and limit wins: asking for 8 with 10 left and a
        // limit of 3 gives 3. The result is 0 at the end of the data.
        const int32_t got = std::max(std::min({count, left, readLimit_}), 0);
        if (got > 0)
            std::memcpy(data, data_.data() + position_, static_cast<size_t>(got));
        position_ += got;
        ++reads;
        return got;
    }
    // Makes a single Read and does not loop, so a readLimit below count throws even when enough
    // data is left.
    void ReadRequired(void* data, int32_t count) override {
        if (Read(data, count) != count)
            throw NException("Could not read required data from stream.", 256);
    }
    void Write(const void* data, int32_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        written.insert(written.end(), bytes, bytes + count);
        ++writes;
    }

    std::vector<uint8_t> written;
    int reads = 0;
    int writes = 0;
    /// The most bytes one `Read` asked for.
    int32_t largestRead = 0;

private:
    std::vector<uint8_t> data_;
    int32_t readLimit_;
    int32_t position_ = 0;
};

// Copies the block's full size, including a terminator if one was encoded.
inline std::vector<uint8_t> BytesOf(const NSharedBytes& bytes) {
    return std::vector<uint8_t>(bytes.Data(), bytes.Data() + bytes.Size());
}

inline std::u16string UnitsOf(const NString& text) {
    std::u16string units;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        units.push_back(text[i]);
    return units;
}

/// ASCII text of a string, for messages.
inline std::string Narrow(const NString& text) {
    std::string narrow;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        narrow.push_back(static_cast<char>(text[i]));
    return narrow;
}

// Passes the length explicitly, so lone surrogates and other unusual units reach the string
// unchanged.
inline NString TextOf(const std::u16string& units) {
    NString text;
    text.AppendWide(units.data(), static_cast<int32_t>(units.size()));
    return text;
}

inline NSharedBytes BlockOf(const std::vector<uint8_t>& bytes) {
    NSharedBytes block;
    block.Resize(static_cast<int32_t>(bytes.size()));
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(block.MutableData(), bytes.data(), bytes.size());
    return block;
}
