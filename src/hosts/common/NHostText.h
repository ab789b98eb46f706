#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

// Texts for a host's fixed buffers. Every copy is cut to the buffer, the terminating zero included, so no
// text can write past what the host gave; a null buffer or a size below 1 receives nothing.

/// `text` as 8-bit characters (`NString::ToNarrow`), at most `maxCharacters` of them and at most
/// `size` - 1 bytes, zero-terminated.
void NCopyHostText(char* buffer, int32_t size, const NString& text,
                   int32_t maxCharacters = NString::kMaxCount) noexcept;

/// `text` as UTF-16, at most `maxCharacters` of them and at most `size` - 1 code units, zero-terminated.
/// A cut never leaves half of a surrogate pair.
void NCopyHostText(char16_t* buffer, int32_t size, const NString& text,
                   int32_t maxCharacters = NString::kMaxCount) noexcept;
