#pragma once

#include "data/streams/NStreamCodecAdapter.h"
#include "data/xml/NMLTokenizer.h"
#include "foundation/text/NString.h"
#include "foundation/text/NTextCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NStream;

/// Reads an encoded text from a stream line by line, for the markup tokenizer. The codec can be changed
/// between two lines.
///
/// Lines come exactly as the codec's `ReadLine` over an `NTextReader` gives them. UTF-8, the encoding of
/// nearly every document, is decoded here from a block buffer without a call per byte; once another codec
/// has been used, the codec's own line reader serves every later line.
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

    NStreamCodecAdapter port_;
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
