/*
 * Supplies the refusing defaults for the optional key operations, and two helpers that either fill
 * the whole buffer or throw, so callers need not check for partial data.
 */
#include "data/crypto/NCryptoStream.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "platform/NPlatformRandom.h"

void NCryptoStream::SetKeyLength(int32_t) {
    NThrowNotImplemented("set crypto key length");
}

void NCryptoStream::SetKeyText(const NString&) {
    NThrowNotImplemented("set crypto-stream key in text form");
}

void NFillSecureRandom(void* buffer, size_t size) {
    if (!nt::platform::FillSecureRandom(buffer, size))
        throw NException(NTranslate("Could not get random data from the system.") + " " +
                         NGetSystemErrorText());
}

void NReadExactly(NStream& source, void* buffer, int32_t count) {
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // Read may deliver less than asked, so each call requests just the rest, behind the bytes
        // already stored. A count of 0 reads nothing.
        const int32_t got = source.Read(out + done, count - done);
        if (got < 1)
            NThrowStreamReadError();
        done += got;
    }
}
