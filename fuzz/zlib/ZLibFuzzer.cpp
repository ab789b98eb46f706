// Decompresses arbitrary bytes as zlib data, plain and as hexadecimal text, in reads of varying sizes:
// damaged data must end in an NException, never in a crash, a hang or unbounded memory. Whatever the input,
// compressing it and decompressing the result gives it back.

#include "data/streams/NHexaStream.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

/// Reads the whole stream in pieces whose sizes come from the input itself.
std::vector<uint8_t> Drain(NStream& stream, const uint8_t* sizes, size_t sizeCount) {
    std::vector<uint8_t> out;
    uint8_t buffer[5000];
    for (size_t i = 0;; ++i) {
        const int32_t piece = sizeCount == 0 ? 4096 : 1 + (sizes[i % sizeCount] * 19) % 4999;
        const int32_t got = stream.Read(buffer, piece);
        if (got <= 0)
            break;
        out.insert(out.end(), buffer, buffer + got);
    }
    return out;
}

void Inflate(NStream& source, const uint8_t* data, size_t size) {
    try {
        NZLibStream zlib(&source, false, 100);
        Drain(zlib, data, std::min<size_t>(size, 7));
    } catch (const NException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    NMemoryStream plain;
    plain.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    Inflate(plain, data, size);

    // The same bytes taken as the hexadecimal text of compressed data, as stored items hold them.
    NMemoryStream text;
    text.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NHexaStream hex(&text);
    Inflate(hex, data, size);

    NMemoryStream compressed;
    {
        NZLibStream zlib(&compressed, true, 1 + (size > 0 ? data[0] % 100 : 0));
        zlib.Write(data, static_cast<int32_t>(size));
        zlib.Finish();
    }
    compressed.Seek(0, NSeekOrigin::Start);
    NZLibStream zlib(&compressed, false, 100);
    const std::vector<uint8_t> back = Drain(zlib, data, std::min<size_t>(size, 5));
    if (back.size() != size || (size > 0 && std::memcmp(back.data(), data, size) != 0))
        std::abort();
    return 0;
}
