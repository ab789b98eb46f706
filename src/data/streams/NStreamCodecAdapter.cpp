/*
 * Gathers an exact number of bytes from a stream that may deliver them in smaller parts.
 */
#include "data/streams/NStreamCodecAdapter.h"

void NStreamCodecAdapter::ReadRequired(void* data, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(data);
    while (count > 0) {
        const int32_t got = stream_->Read(bytes, count);
        if (got < 1)
            NThrowStreamReadError();
        bytes += got;
        count -= got;
    }
}
