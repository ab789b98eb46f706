#pragma once

#include "data/streams/NBufferingStream.h"

/// The base of the block-cipher streams: a buffering stream whose transform is a cipher, with operations
/// for its keys. A cipher stream gets its key first, then is written and flushed (`FlushBlock`) or read.
/// No key is verified: a wrong key deciphers to other bytes without an error.
class NCryptoStream : public NBufferingStream {
public:
    using NBufferingStream::NBufferingStream;

    /// Sets the key length in bits. Not implemented here.
    virtual void SetKeyLength(int32_t bits);
    /// Makes new keys from the system's random source; `option` is the cipher's own.
    virtual void GenerateKeys(bool option) = 0;
    /// Writes the key, or the part of it that `which` chooses, to `target`.
    virtual void WriteKey(NStream& target, bool which) = 0;
    /// Reads the key, or the part of it that `which` chooses, from `source`. Throws "Could not read required
    /// data from stream." when the source runs short.
    virtual void ReadKey(NStream& source, bool which) = 0;
    /// Sets the key from a text. Not implemented here.
    virtual void SetKeyText(const NString& text);
};

/// Fills `size` bytes from the system's cryptographic random source. Throws "Could not get random data from
/// the system." followed by the system's description of the error.
void NFillSecureRandom(void* buffer, size_t size);

/// Reads exactly `count` bytes from `source`, calling `Read` as often as needed; throws "Could not read
/// required data from stream." when the source ends before.
void NReadExactly(NStream& source, void* buffer, int32_t count);
