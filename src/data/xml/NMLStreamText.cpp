#include "data/xml/NMLStreamText.h"

#include "data/streams/NStream.h"
#include "foundation/text/NCodecRegistry.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

/// The bytes of the block buffer not yet decoded, then the rest of the stream.
class NMLStreamReader::Remainder final : public NCodecStream {
public:
    explicit Remainder(NMLStreamReader& reader) noexcept : reader_(&reader) {}

    int32_t Read(void* data, int32_t count) override {
        NMLStreamReader& reader = *reader_;
        const int32_t left = reader.count_ - reader.position_;
        if (left <= 0)
            return reader.port_.Read(data, count);
        const int32_t taken = std::min(left, count);
        std::memcpy(data, reader.bytes_.data() + reader.position_, static_cast<size_t>(taken));
        reader.position_ += taken;
        return taken;
    }
    void ReadRequired(void* data, int32_t count) override {
        auto* bytes = static_cast<uint8_t*>(data);
        while (count > 0) {
            const int32_t got = Read(bytes, count);
            if (got <= 0)
                NThrowStreamReadError();
            bytes += got;
            count -= got;
        }
    }
    void Write(const void* data, int32_t count) override { reader_->port_.Write(data, count); }

private:
    NMLStreamReader* reader_;
};

NMLStreamReader::NMLStreamReader(NStream& stream, const NString& encoding, int32_t bufferSize)
    : port_(&stream), codec_(NEncoding::GetCodec(encoding)), bufferSize_(std::max(bufferSize, 2)) {
    codec_->ReadHeader(port_);
}

NMLStreamReader::~NMLStreamReader() = default;

bool NMLStreamReader::NextLine(std::u16string_view& line) {
    if (codec_ == nullptr)
        return false;
    if (codec_ == &NEncoding::gUTF8Codec && source_ == nullptr) {
        if (!ReadUTF8Line())
            return false;
        line_.push_back(u'\n');
        line = line_;
        return true;
    }
    if (!ReadCodecLine())
        return false;
    codecLine_.AppendNewLine();
    codecLine_.VisitText([&line](const auto* units, int32_t length) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*units)>, char16_t>)
            line = std::u16string_view(units, static_cast<size_t>(length));
    });
    return true;
}

void NMLStreamReader::SetEncoding(const NString& encoding) {
    codec_ = NEncoding::GetCodec(encoding);
}

bool NMLStreamReader::ReadCodecLine() {
    if (source_ == nullptr) {
        remainder_ = std::make_unique<Remainder>(*this);
        source_ = std::make_unique<NStreamByteSource>(remainder_.get(), bufferSize_);
    }
    return codec_->ReadLine(*source_, codecLine_);
}

bool NMLStreamReader::Refill() {
    if (bytes_.empty())
        bytes_.resize(static_cast<size_t>(bufferSize_));
    const int32_t got = port_.Read(bytes_.data(), bufferSize_);
    if (got < 1)
        return false;
    count_ = std::min(got, bufferSize_);
    position_ = 0;
    return true;
}

namespace {

/// The bytes that stand for themselves in a UTF-8 line: ASCII but the zero, the line feed and the carriage
/// return.
constexpr auto kPlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int byte = 1; byte < 0x80; ++byte)
        plain[byte] = byte != 10 && byte != 13;
    return plain;
}();

} // namespace

// The UTF-8 codec's line reader, byte for byte: a carriage return is skipped, a line feed or zero outside a
// sequence ends the line; a broken sequence gives U+0001 and consumes the offending byte, so a line feed
// that breaks a sequence does not end the line; overlong forms and values beyond U+10FFFF give U+0001;
// U+FEFF is dropped; stray continuation bytes and 0xF8-0xFF are dropped; a sequence cut off by the end of
// the data is dropped.
bool NMLStreamReader::ReadUTF8Line() {
    constexpr char16_t kBroken = 0x0001;
    line_.clear();
    uint32_t value = 0;
    uint32_t minimum = 0;
    int expected = 0;
    for (;;) {
        if (position_ == count_ && !Refill())
            return !line_.empty();
        if (expected == 0) {
            // A run of plain ASCII goes over at once.
            const uint8_t* bytes = bytes_.data();
            int32_t end = position_;
            while (end < count_ && kPlainAscii[bytes[end]])
                ++end;
            if (end > position_) {
                const size_t old = line_.size();
                line_.resize(old + static_cast<size_t>(end - position_));
                char16_t* out = line_.data() + old;
                for (int32_t i = position_; i < end; ++i)
                    *out++ = bytes[i];
                position_ = end;
            }
            if (end == count_)
                continue;
        }
        const uint8_t byte = bytes_[static_cast<size_t>(position_++)];
        if (expected == 0) {
            if (byte == 10 || byte == 0)
                return true;
            if (byte == 13)
                continue;
            if (byte >= 0xC0 && byte <= 0xDF) {
                value = byte & 0x1Fu;
                expected = 1;
                minimum = 0x80;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                value = byte & 0x0Fu;
                expected = 2;
                minimum = 0x800;
            } else if (byte >= 0xF0 && byte <= 0xF7) {
                value = byte & 0x07u;
                expected = 3;
                minimum = 0x10000;
            }
            continue;
        }
        if ((byte & 0xC0) != 0x80) {
            expected = 0;
            line_.push_back(kBroken);
            continue;
        }
        value = value << 6 | (byte & 0x3Fu);
        if (--expected > 0)
            continue;
        if (value < minimum || value > 0x10FFFF) {
            line_.push_back(kBroken);
        } else if (value > 0xFFFF) {
            const uint32_t offset = value - 0x10000;
            line_.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            line_.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else if (value != 0xFEFF) {
            line_.push_back(static_cast<char16_t>(value));
        }
    }
}
