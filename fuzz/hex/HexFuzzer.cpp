// Reads arbitrary text through the hexadecimal layer: every byte it gives out must be the value of a pair of
// digits at the matching place, and any other character must end in an NException. Writing the input's
// bytes and reading them back gives them again, with positions counted in bytes.

#include "data/streams/NHexaStream.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int DigitValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    // How far the text decodes: up to the first pair with a foreign character.
    size_t valid = 0;
    while (valid + 1 < size && DigitValue(data[valid]) >= 0 && DigitValue(data[valid + 1]) >= 0)
        valid += 2;
    const bool clean = valid == size || valid + 1 == size;

    NMemoryStream text;
    text.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NHexaStream hex(&text);
    std::vector<uint8_t> out(size / 2 + 1);
    try {
        const int32_t got = hex.Read(out.data(), static_cast<int32_t>(out.size()));
        if (!clean || got != static_cast<int32_t>(size / 2))
            std::abort();
        for (int32_t i = 0; i < got; ++i) {
            if (out[i] != DigitValue(data[2 * i]) * 16 + DigitValue(data[2 * i + 1]))
                std::abort();
        }
    } catch (const NException&) {
        if (clean)
            std::abort();
    }

    NMemoryStream stored;
    NHexaStream writer(&stored);
    writer.Write(data, static_cast<int32_t>(size));
    if (writer.GetSize() != static_cast<int64_t>(size) || stored.GetSize() != 2 * static_cast<int64_t>(size))
        std::abort();
    const int64_t middle = static_cast<int64_t>(size / 2);
    writer.Seek(middle, NSeekOrigin::Start);
    if (writer.GetPosition() != middle)
        std::abort();
    std::vector<uint8_t> back(size + 1);
    const int32_t got = writer.Read(back.data(), static_cast<int32_t>(back.size()));
    if (got != static_cast<int32_t>(size - size / 2) ||
        (got > 0 && std::memcmp(back.data(), data + middle, got) != 0))
        std::abort();
    return 0;
}
