#pragma once

#include "data/xml/NMLTokenizer.h"
#include "foundation/text/NString.h"
#include "foundation/text/NTextCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NStream;

/// Lets a codec's byte source and sink use a library stream.
class NMLStreamPort final : public NCodecStream {
public:
    explicit NMLStreamPort(NStream& stream) noexcept : stream_(&stream) {}

    int32_t Read(void* data, int32_t count) override;
    /// Throws "Could not read required data from stream." (code 256) when fewer bytes come.
    void ReadRequired(void* data, int32_t count) override;
    void Write(const void* data, int32_t count) override;

private:
    NStream* stream_;
};

/// Reads an encoded text from a stream line by line, for the markup tokenizer. The codec can be changed
/// between two lines.
///
/// Lines come exactly as the codec's `ReadLine` gives them. UTF-8, the encoding of nearly every document,
/// is decoded here from a block buffer without a call per byte; once another codec has been used, the
/// codec's own line reader serves every later line.
class NMLStreamReader final : public NMLLineSource {
public:
    /// The codec for `encoding` (its error propagates) reads its header from the stream; lines are then read
    /// through a buffer of `bufferSize` bytes.
    NMLStreamReader(NStream& stream, const NString& encoding, int32_t bufferSize);
    ~NMLStreamReader();

    NMLStreamReader(const NMLStreamReader&) = delete;
    NMLStreamReader& operator=(const NMLStreamReader&) = delete;

    bool NextLine(std::u16string_view& line) override;
    void SetEncoding(const NString& encoding) override;
    /// No line is read after this.
    void Close() noexcept { codec_ = nullptr; }

private:
    class Remainder;

    /// The codec's `ReadLine`, through a byte source that first takes what the block buffer still holds.
    bool ReadCodecLine();
    bool ReadUTF8Line();
    bool Refill();

    NMLStreamPort port_;
    const NEncoding::Codec* codec_;
    int32_t bufferSize_;
    std::vector<uint8_t> bytes_;
    int32_t count_ = 0;
    int32_t position_ = 0;
    std::unique_ptr<Remainder> remainder_;
    std::unique_ptr<NStreamByteSource> source_;
    std::u16string line_;
    NString codecLine_;
};

/// Writes an encoded text to a stream through a buffer of 1024 bytes.
class NMLStreamWriter {
public:
    /// The codec for `encoding` (its error propagates) writes its header directly to the stream.
    NMLStreamWriter(NStream& stream, const NString& encoding);

    NMLStreamWriter(const NMLStreamWriter&) = delete;
    NMLStreamWriter& operator=(const NMLStreamWriter&) = delete;

    void Write(const NString& text) { codec_->Write(sink_, text); }
    /// The text and one line feed (10).
    void WriteLine(const NString& text) { codec_->WriteLine(sink_, text); }
    /// Writes out what is buffered; the stream's write error propagates. Later text goes nowhere.
    void Close() { sink_.Close(); }

private:
    NMLStreamPort port_;
    const NEncoding::Codec* codec_;
    NStreamByteSink sink_;
};
