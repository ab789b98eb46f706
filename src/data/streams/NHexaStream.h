#pragma once

#include "data/streams/NDispatchStream.h"

/// The value 0-15 of one hexadecimal digit (0-9, A-F, a-f). Throws "Invalid character to be converted to
/// a number." (translated, code 0) for any other character.
int NHexDigitValue(char16_t character);

/// Turns bytes into hexadecimal text on the way to the target and back on the way from it: each byte is
/// two characters from "0123456789ABCDEF", the high four bits first, with no separators. Reading also
/// takes a-f.
///
/// Positions, sizes and seek offsets count bytes: the target's character counts are halved, and offsets
/// are doubled on their way to the target.
class NHexaStream : public NDispatchStream {
public:
    explicit NHexaStream(NStream* target) noexcept : NDispatchStream(target) {}

    void Write(const void* bytes, int32_t count) override;
    /// Reads pairs of digits; a trailing odd digit of the target is dropped.
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int64_t offset, NSeekOrigin origin) override;
    int64_t GetPosition() override;
    int64_t GetSize() override;
};
