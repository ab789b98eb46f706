#pragma once

#include "data/streams/NStream.h"
#include "data/streams/NStreamCodecAdapter.h"
#include "foundation/text/NTextCodec.h"

/// Encoded text read line by line from a stream through a buffer: what the XML parser reads documents
/// through. Belongs to one thread at a time.
class NTextReader {
public:
    /// Finds the codec (`NEncoding::GetCodec`; an unknown name throws "No codec found for encoding {0}."),
    /// lets it read and check its header on the stream ("Invalid UTF8 header." for a UTF-16 file without
    /// its mark), then reads through a buffer of `bufferSize` bytes. `stream` must outlive the reader.
    NTextReader(NStream* stream, const NString& encoding, int32_t bufferSize);

    NTextReader(const NTextReader&) = delete;
    NTextReader& operator=(const NTextReader&) = delete;

    /// The next line (`NEncoding::Codec::ReadLine`): line feeds and zero characters end lines, carriage
    /// returns are dropped; false when the data ended before the line had a character.
    bool ReadLine(NString& line);

    const NEncoding::Codec* GetCodec() const noexcept { return codec_; }
    /// The buffer, for reading through the codec directly.
    NStreamByteSource& GetSource() noexcept { return source_; }

private:
    NStreamCodecAdapter adapter_;
    const NEncoding::Codec* codec_;
    NStreamByteSource source_;
};
