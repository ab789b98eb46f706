/*
 * Repeats short stream reads until the count is met; one function returns a partial total, the
 * other throws on it.
 */
#include "graphics/NImageFileSupport.h"

#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

void NThrowInvalidImageFile(const char* reason) {
    throw NException(NTranslate("Invalid file contents. ") + NTranslate(reason), kInvalidImageFileContents);
}

int32_t NReadImageBytesUpTo(NStream& stream, void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const int32_t got = stream.Read(static_cast<uint8_t*>(buffer) + done, count - done);
        // Zero must stop the loop too, or an ended stream would spin here forever.
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

void NReadImageBytes(NStream& stream, void* buffer, int32_t count) {
    // A `count` of zero or less reads nothing and does not throw.
    if (NReadImageBytesUpTo(stream, buffer, count) < count)
        NThrowStreamReadError();
}
