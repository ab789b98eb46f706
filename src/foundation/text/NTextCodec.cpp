/*
 * Buffers bytes between the codecs and a stream in both directions. The source reads again only
 * when its unread bytes cannot supply the byte or two-byte unit asked for. The sink gathers bytes
 * and passes them on when more arrive for a full buffer, or at a flush, close or destruction.
 */
#include "foundation/text/NTextCodec.h"

#include "foundation/NException.h"

#include <algorithm>
#include <cstring>

NStreamByteSource::NStreamByteSource(NCodecStream* stream, int32_t capacity) : stream_(stream) {
    buffer_.Resize(std::max<int32_t>(capacity, 1));
}

bool NStreamByteSource::Refill() {
    const int32_t got = stream_->Read(buffer_.Data(), buffer_.Size());
    if (got < 1)
        return false;
    count_ = std::min(got, buffer_.Size());
    position_ = 0;
    return true;
}

bool NStreamByteSource::RefillPair() {
    // A unit needs room for two bytes, whatever capacity the creator gave.
    if (buffer_.Size() < 2)
        buffer_.Resize(2);
    // At most one byte is unread here; it becomes the low half of the next unit.
    const int32_t unread = count_ - position_;
    std::memmove(buffer_.Data(), buffer_.Data() + position_, static_cast<size_t>(unread));
    count_ = unread;
    position_ = 0;
    // Loops because a read may deliver a single byte.
    while (count_ < 2) {
        const int32_t got = stream_->Read(buffer_.Data() + count_, buffer_.Size() - count_);
        if (got < 1)
            return false;
        count_ += std::min(got, buffer_.Size() - count_);
    }
    return true;
}

bool NStreamByteSource::TakeUnit16(char16_t& unit) {
    if (count_ - position_ < 2 && !RefillPair())
        return false;
    const uint8_t* bytes = buffer_.Data() + position_;
    // Low byte first: 0xAC, 0x20 gives 0x20AC.
    unit = static_cast<char16_t>(bytes[0] | bytes[1] << 8);
    position_ += 2;
    return true;
}

uint8_t NStreamByteSource::ReadByte() {
    uint8_t byte = 0;
    if (!TakeByte(byte))
        throw NException("No more data in source stream.", 256);
    return byte;
}

NStreamByteSink::NStreamByteSink(NCodecStream* stream, int32_t capacity) : stream_(stream) {
    buffer_.Resize(std::max<int32_t>(capacity, 1));
}

NStreamByteSink::~NStreamByteSink() {
    NCatchAll("NStreamByteSink::~NStreamByteSink", [this] { Flush(); });
}

void NStreamByteSink::Append(const uint8_t* data, int32_t count) {
    while (count > 0) {
        // With capacity 4, ten bytes cause two writes of 4 and leave 2 pending.
        if (pending_ == buffer_.Size())
            Flush();
        const int32_t piece = std::min(count, buffer_.Size() - pending_);
        std::memcpy(buffer_.Data() + pending_, data, static_cast<size_t>(piece));
        pending_ += piece;
        data += piece;
        count -= piece;
    }
}

void NStreamByteSink::Flush() {
    const int32_t pending = pending_;
    // Cleared before the write, so that if it throws, a later flush, such as the destructor's,
    // does not send the same bytes again.
    pending_ = 0;
    if (stream_ != nullptr && pending > 0)
        stream_->Write(buffer_.Data(), pending);
}

void NStreamByteSink::Close() {
    Flush();
    stream_ = nullptr;
}

void NEncoding::Codec::WriteLine(NStreamByteSink& sink, const NString& text) const {
    Write(sink, text);
    // Encoded by the codec too, so the line feed matches the text's encoding.
    Write(sink, NString("\n"));
}
