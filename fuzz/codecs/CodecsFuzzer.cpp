// Decodes arbitrary bytes with every registered codec, as a whole block and line by line through a small
// buffer that the stream fills in short reads, then encodes what came out. Decoding never fails and gives
// no zero unit; the first line is the block's text up to its first line feed, without carriage returns;
// the lines do not depend on the buffer's size; encoding the text and decoding the bytes gives the text
// back (for UTF-8 less the surrogates that have no partner); `Write` gives the bytes of `Encode`; the
// text reader and writer read and write the same through a stream.

#include "data/streams/NMemoryStream.h"
#include "data/streams/NTextReader.h"
#include "data/streams/NTextWriter.h"
#include "foundation/NException.h"
#include "foundation/text/NCodePages.h"
#include "foundation/text/NCodecRegistry.h"
#include "foundation/text/NTextCodecUTF16.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::u16string>;

/// Bytes in memory, read in pieces whose sizes repeat `sizes` (1 to 8 bytes each).
class ShortReads final : public NCodecStream {
public:
    ShortReads(const uint8_t* data, size_t size, const uint8_t* sizes, size_t sizeCount)
        : data_(data), size_(size), sizes_(sizes), sizeCount_(sizeCount) {}

    int32_t Read(void* data, int32_t count) override {
        largestRead = std::max(largestRead, count);
        int32_t piece = sizeCount_ == 0 ? count : 1 + sizes_[reads_++ % sizeCount_] % 8;
        piece = std::min<int32_t>({piece, count, static_cast<int32_t>(size_ - position_)});
        if (piece <= 0)
            return 0;
        std::memcpy(data, data_ + position_, static_cast<size_t>(piece));
        position_ += static_cast<size_t>(piece);
        return piece;
    }
    void ReadRequired(void* data, int32_t count) override {
        if (Read(data, count) != count)
            throw NException("Could not read required data from stream.", 256);
    }
    void Write(const void* data, int32_t count) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        written.insert(written.end(), bytes, bytes + count);
    }

    Bytes written;
    /// The most bytes one `Read` asked for.
    int32_t largestRead = 0;

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    const uint8_t* sizes_;
    size_t sizeCount_;
    size_t reads_ = 0;
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::u16string UnitsOf(const NString& text) {
    std::u16string units;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        units.push_back(text[i]);
    return units;
}

Bytes BytesOf(const NSharedBytes& bytes) {
    return Bytes(bytes.Data(), bytes.Data() + bytes.Size());
}

NSharedBytes BlockOf(const uint8_t* data, size_t size) {
    NSharedBytes block;
    block.Resize(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(block.MutableData(), data, size);
    return block;
}

NString TextOf(const std::u16string& units) {
    NString text;
    text.AppendWide(units.data(), static_cast<int32_t>(units.size()));
    return text;
}

/// The names of all codecs: the fixed three, then the primary name of each code page.
std::vector<NString> CodecNames() {
    std::vector<NString> names = {NString(""), NString("utf8"), NString("utf16")};
    for (const NCodePageData& page : kCodePageData)
        names.push_back(NString(page.names[0]));
    return names;
}

/// What UTF-8 keeps of a text: a high surrogate only with the low one after it, no lone low surrogate.
std::u16string PairedSurrogatesOnly(const std::u16string& text) {
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::u16string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) {
            kept.append(text, i, 2);
            ++i;
        } else if (!isHigh(text[i]) && !isLow(text[i])) {
            kept.push_back(text[i]);
        }
    }
    return kept;
}

/// The text up to its first line feed, without carriage returns: what the first `ReadLine` gives.
std::u16string FirstLine(const std::u16string& text) {
    std::u16string line = text.substr(0, text.find(u'\n'));
    line.erase(std::remove(line.begin(), line.end(), u'\r'), line.end());
    return line;
}

Lines ReadLines(const NEncoding::Codec& codec, ShortReads& stream, int32_t capacity, bool& firstResult) {
    NStreamByteSource source(&stream, capacity);
    Lines lines;
    NString line;
    firstResult = codec.ReadLine(source, line);
    for (bool more = firstResult; more; more = codec.ReadLine(source, line))
        lines.push_back(UnitsOf(line));
    Check(line.IsEmpty());
    // The buffer never asks for more than it holds (two bytes at least for two-byte units).
    Check(stream.largestRead <= std::max(capacity, 2));
    return lines;
}

void CheckCodec(const NString& name, const uint8_t* data, size_t size) {
    const NEncoding::Codec& codec = *NEncoding::GetCodec(name);
    const std::u16string text = UnitsOf(codec.Decode(BlockOf(data, size)));
    Check(text.find(u'\0') == std::u16string::npos);

    // Lines through a buffer of 1 to 17 bytes refilled in short reads, and through one read of everything.
    const size_t sizeCount = std::min<size_t>(size, 5);
    ShortReads shortReads(data, size, data, sizeCount);
    bool first = false;
    const Lines lines = ReadLines(codec, shortReads, 1 + (size > 0 ? data[size - 1] % 17 : 0), first);
    ShortReads oneRead(data, size, nullptr, 0);
    bool firstAtOnce = false;
    Check(ReadLines(codec, oneRead, static_cast<int32_t>(size) + 2, firstAtOnce) == lines);
    Check(first == firstAtOnce && first == !lines.empty());
    Check(first ? lines[0] == FirstLine(text) : FirstLine(text).empty());

    // Encoding the text gives it back.
    const NString decoded = TextOf(text);
    const Bytes encoded = BytesOf(codec.Encode(decoded, false));
    const Bytes terminated = BytesOf(codec.Encode(decoded, true));
    const size_t zeros = &codec == &NEncoding::gUTF16Codec ? 2 : 1;
    Check(terminated.size() == encoded.size() + zeros &&
          std::equal(encoded.begin(), encoded.end(), terminated.begin()) &&
          std::all_of(terminated.end() - zeros, terminated.end(), [](uint8_t byte) { return byte == 0; }));
    ShortReads sunk(nullptr, 0, nullptr, 0);
    {
        NStreamByteSink sink(&sunk, 1 + static_cast<int32_t>(size % 7));
        codec.Write(sink, decoded);
    }
    // ASCII's `Encode` replaces accented letters; its `Write` sends the low byte of each unit, which
    // decodes to the same unit again.
    const bool ascii = name.IsEmpty();
    if (!ascii)
        Check(sunk.written == encoded);
    const Bytes& again = ascii ? sunk.written : encoded;
    const std::u16string back = UnitsOf(codec.Decode(BlockOf(again.data(), again.size())));
    Check(back == (&codec == &NEncoding::gUTF8Codec ? PairedSurrogatesOnly(text) : text));

    // The same through the text reader and writer on memory streams.
    NMemoryStream input;
    input.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    const bool header = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    try {
        NTextReader reader(&input, name, 3 + static_cast<int32_t>(size % 11));
        Check(&codec != &NEncoding::gUTF16Codec || header);
        NString line;
        size_t count = 0;
        while (reader.ReadLine(line))
            ++count;
        Check(count <= size);
    } catch (const NException&) {
        Check(&codec == &NEncoding::gUTF16Codec && !header);
    }
    NMemoryStream output;
    {
        NTextWriter writer(&output, name);
        writer.Write(decoded);
    }
    Bytes expected = &codec == &NEncoding::gUTF16Codec ? Bytes{0xFF, 0xFE} : Bytes{};
    expected.insert(expected.end(), sunk.written.begin(), sunk.written.end());
    const NSharedBytes stored = output.GetData();
    Check(output.GetSize() == static_cast<int64_t>(expected.size()) &&
          (expected.empty() || std::memcmp(stored.Data(), expected.data(), expected.size()) == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    static const std::vector<NString> names = CodecNames();
    for (const NString& name : names)
        CheckCodec(name, data, size);
    return 0;
}
