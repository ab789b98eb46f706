#pragma once

#include "foundation/text/NByteBuffer.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// The byte stream under a text codec: what a codec reads its header from and what a byte source or sink
/// reads and writes. The stream classes above this layer hand their streams in through an adapter.
class NCodecStream {
public:
    /// Reads up to `count` bytes into `data`; returns the number read, 0 or less at the end of the data.
    virtual int32_t Read(void* data, int32_t count) = 0;
    /// Reads exactly `count` bytes or throws the stream's read error.
    virtual void ReadRequired(void* data, int32_t count) = 0;
    /// Writes all `count` bytes or throws the stream's write error.
    virtual void Write(const void* data, int32_t count) = 0;

protected:
    ~NCodecStream() = default;
};

/// Buffered input behind a stream: the bytes a codec's line reader takes, read from the stream a buffer
/// at a time. Belongs to one thread at a time.
class NStreamByteSource {
public:
    /// An empty buffer of `capacity` bytes (at least 1; taking two-byte units widens it to 2) on `stream`,
    /// which must outlive the source. No `Read` asks the stream for more bytes than the buffer holds.
    NStreamByteSource(NCodecStream* stream, int32_t capacity);

    NStreamByteSource(const NStreamByteSource&) = delete;
    NStreamByteSource& operator=(const NStreamByteSource&) = delete;

    /// Takes the next byte; false at the end of the data. When the buffer is used up, one `Read` of up to
    /// the capacity refills it.
    bool TakeByte(uint8_t& byte) {
        if (position_ == count_ && !Refill())
            return false;
        byte = buffer_.Data()[position_++];
        return true;
    }

    /// Takes the next two bytes as one little-endian unit; false when fewer than two bytes are left (a
    /// single last byte is then dropped). When fewer than two unread bytes remain, they move to the front
    /// of the buffer and `Read` fills the rest.
    bool TakeUnit16(char16_t& unit);

    /// `TakeByte` that reports the end of the data by throwing `NException` "No more data in source
    /// stream." (code 256).
    uint8_t ReadByte();

private:
    bool Refill();
    bool RefillPair();

    NCodecStream* stream_;
    NByteBuffer buffer_;
    /// Bytes in the buffer.
    int32_t count_ = 0;
    /// Read position, 0 <= position <= count.
    int32_t position_ = 0;
};

/// Buffered output in front of a stream: a codec appends the encoded bytes, and the sink writes the whole
/// buffer to the stream whenever it is full, and the rest at `Flush`, `Close` or destruction. Belongs to
/// one thread at a time.
class NStreamByteSink {
public:
    /// An empty buffer of `capacity` bytes (at least 1) in front of `stream`, which must outlive the sink
    /// or be closed before it goes.
    NStreamByteSink(NCodecStream* stream, int32_t capacity);
    /// Writes the pending bytes; a failure of the stream is not thrown from here (`Close` first to see it).
    ~NStreamByteSink();

    NStreamByteSink(const NStreamByteSink&) = delete;
    NStreamByteSink& operator=(const NStreamByteSink&) = delete;

    void Put(uint8_t byte) {
        if (pending_ == buffer_.Size())
            Flush();
        buffer_.Data()[pending_++] = byte;
    }
    void Append(const uint8_t* data, int32_t count);

    /// Writes the pending bytes to the stream and empties the buffer. Without a stream (after `Close`)
    /// the bytes are dropped.
    void Flush();
    /// `Flush`, then forgets the stream: later bytes go nowhere.
    void Close();
    /// Bytes waiting in the buffer.
    int32_t GetPending() const noexcept { return pending_; }

private:
    NCodecStream* stream_;
    NByteBuffer buffer_;
    int32_t pending_ = 0;
};

namespace NEncoding {

/// A text encoding: converts between the library's UTF-16 text and bytes, whole or line by line on a
/// stream. Codecs hold no state; the global instances serve every thread at once.
class Codec {
public:
    /// The codec's name, a static literal.
    virtual NString GetName() const = 0;
    /// Decodes a whole block, up to the codec's terminator or the end of the block. Never fails: invalid
    /// input is dropped or replaced.
    virtual NString Decode(const NSharedBytes& bytes) const = 0;
    /// Encodes a whole text; `terminate` appends the codec's terminating zero (one byte; two for UTF-16).
    virtual NSharedBytes Encode(const NString& text, bool terminate) const = 0;
    /// Consumes and checks what the encoding puts at the start of a file.
    virtual void ReadHeader(NCodecStream& stream) const = 0;
    /// Writes that start.
    virtual void WriteHeader(NCodecStream& stream) const = 0;
    /// Reads the next line into `line` (`NReadCodecLine`); false when the data ended before the line had
    /// a character.
    virtual bool ReadLine(NStreamByteSource& source, NString& line) const = 0;
    /// Appends the encoded text to the sink.
    virtual void Write(NStreamByteSink& sink, const NString& text) const = 0;

    /// `Write` of the text followed by one line feed (code 10), without a carriage return.
    void WriteLine(NStreamByteSink& sink, const NString& text) const;

protected:
    ~Codec() = default;
};

} // namespace NEncoding

/// The line reader all codecs share; they differ only in how they take a character from the source.
///
/// `take(source, units)` stores the units of the next character in `units` (room for two: a surrogate
/// pair) and returns how many it stored, 0 for bytes that gave no character, or -1 at the end of the
/// data. A carriage return (13) is skipped; a line feed (10) or a zero character ends the line. The
/// characters are gathered in a chunk of 64 and appended chunk by chunk, so long lines reallocate rarely.
/// Returns true for a line ended by a line feed or zero, and at the end of the data when the line is not
/// empty.
template <class Take> bool NReadCodecLine(NStreamByteSource& source, NString& line, Take&& take) {
    constexpr int32_t kChunk = 64;
    char16_t chunk[kChunk];
    int32_t gathered = 0;
    line.Clear();
    for (;;) {
        char16_t units[2];
        const int count = take(source, units);
        if (count < 0) {
            line.AppendWide(chunk, gathered);
            return !line.IsEmpty();
        }
        for (int i = 0; i < count; ++i) {
            const char16_t unit = units[i];
            if (unit == 13)
                continue;
            if (unit == 10 || unit == 0) {
                line.AppendWide(chunk, gathered);
                return true;
            }
            chunk[gathered++] = unit;
            if (gathered == kChunk) {
                line.AppendWide(chunk, gathered);
                gathered = 0;
            }
        }
    }
}
