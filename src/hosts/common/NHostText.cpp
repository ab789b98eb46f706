/*
 * Copies text into a caller's fixed-size buffer, as narrow bytes or UTF-16 units, cut to fit and
 * always zero-terminated unless the buffer is null or has no room.
 */
#include "hosts/common/NHostText.h"

#include "foundation/NException.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsHighSurrogate(char16_t unit) noexcept {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

void NCopyHostText(char* buffer, int32_t size, const NString& text, int32_t maxCharacters) noexcept {
    if (buffer == nullptr || size < 1)
        return;
    // Terminated before the conversion, so a failure there leaves empty text, not stale bytes.
    buffer[0] = 0;
    NCatchAll("NCopyHostText", [&] {
        const NSharedBytes bytes = text.ToNarrow(false);
        // One place stays free for the terminator: 10 bytes into size 8 with limit 24 copy 7.
        const int32_t count = std::min({bytes.Size(), size - 1, std::max(maxCharacters, 0)});
        std::memcpy(buffer, bytes.Data(), static_cast<size_t>(count));
        buffer[count] = 0;
    });
}

void NCopyHostText(char16_t* buffer, int32_t size, const NString& text, int32_t maxCharacters) noexcept {
    if (buffer == nullptr || size < 1)
        return;
    int32_t count = std::min({text.GetLength(), size - 1, std::max(maxCharacters, 0)});
    // A cut between surrogate halves drops the stranded high one too.
    if (count > 0 && count < text.GetLength() && IsHighSurrogate(text[count - 1]))
        --count;
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = text[i];
    buffer[count] = 0;
}
