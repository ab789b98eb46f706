#pragma once

#include "audiofiles/mpeg/NBitFile.h"

class NStream;

/// A read-only, forward-only bit file over an `NStream`, whose length is the stream's size. Peeked bytes
/// are kept until they are read, so the stream itself only ever moves forward. The stream's exceptions
/// pass through unchanged.
class NStreamBitFile : public NBitFile {
public:
    explicit NStreamBitFile(NStream& stream);
    ~NStreamBitFile() override;

protected:
    int32_t DoClose() override;
    int32_t DoRead(void* buffer, int32_t count) override;
    int32_t DoPeek(void* buffer, int32_t count) override;
    int64_t DoSeek(int64_t position) override;

private:
    /// Reads from the stream until `count` bytes have come or it ends.
    int32_t ReadStream(uint8_t* buffer, int32_t count);

    NStream* stream_;
    /// Bytes peeked and not yet read.
    std::vector<uint8_t> lookahead_;
};
