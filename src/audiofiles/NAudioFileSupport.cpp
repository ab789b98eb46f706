/*
 * Gives the audio-file readers a common way to fail on bad contents, to fill a buffer from a
 * stream that hands out its bytes in pieces, and to measure what is left.
 */
#include "audiofiles/NAudioFileSupport.h"

#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>

void NThrowInvalidAudioFile(const char* reason) {
    throw NException(NTranslate("Invalid file contents. ") + NTranslate(reason), kInvalidAudioFileContents);
}

int32_t NReadFully(NStream& stream, void* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        const int32_t got = stream.Read(static_cast<uint8_t*>(buffer) + done, count - done);
        // Ends the loop at the end of the stream, so a total below `count` means a short read, not
        // an exception.
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int64_t NBytesLeft(NStream& stream) {
    return std::max<int64_t>(stream.GetSize() - stream.GetPosition(), 0);
}
