#pragma once

#include "data/streams/NStream.h"
#include "foundation/text/NTextCodec.h"

/// Lets the text codecs read and write an `NStream`.
class NStreamCodecAdapter final : public NCodecStream {
public:
    /// `stream` must outlive the adapter's use.
    explicit NStreamCodecAdapter(NStream* stream) noexcept : stream_(stream) {}

    int32_t Read(void* data, int32_t count) override { return stream_->Read(data, count); }
    /// Reads until `count` bytes have come; a stream that ends before throws its read error
    /// (`NThrowStreamReadError`).
    void ReadRequired(void* data, int32_t count) override;
    void Write(const void* data, int32_t count) override { stream_->Write(data, count); }

private:
    NStream* stream_;
};
