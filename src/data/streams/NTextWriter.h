#pragma once

#include "data/streams/NStream.h"
#include "data/streams/NStreamCodecAdapter.h"
#include "foundation/text/NTextCodec.h"

/// Encoded text written to a stream through a 1024-byte buffer: what the XML writer and the HTTP client
/// write through. Belongs to one thread at a time.
class NTextWriter {
public:
    /// The buffer's size in bytes.
    static constexpr int32_t kBufferSize = 1024;

    /// Finds the codec (`NEncoding::GetCodec`; an unknown name throws "No codec found for encoding {0}.")
    /// and writes its header straight to the stream. `stream` must outlive the writer or its `Close`.
    NTextWriter(NStream* stream, const NString& encoding);
    /// `Close`; a failure of the stream is not thrown from here (`Close` first to see it).
    ~NTextWriter();

    NTextWriter(const NTextWriter&) = delete;
    NTextWriter& operator=(const NTextWriter&) = delete;

    /// Appends the encoded text.
    void Write(const NString& text);
    /// Appends the encoded text and one line feed.
    void WriteLine(const NString& text);

    /// Writes the pending bytes to the stream and forgets stream and codec; later writes do nothing.
    void Close();

    /// The codec; null after `Close`.
    const NEncoding::Codec* GetCodec() const noexcept { return codec_; }
    /// The buffer, for writing through the codec directly.
    NStreamByteSink& GetSink() noexcept { return sink_; }

private:
    NStreamCodecAdapter adapter_;
    const NEncoding::Codec* codec_;
    NStreamByteSink sink_;
};
