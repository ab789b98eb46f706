#pragma once

#include "foundation/NObject.h"
#include "foundation/text/NString.h"

#include <cstdint>

/// Codes of the exceptions that the data services throw.
namespace NDataError {
/// Most messages.
inline constexpr int32_t kGeneral = 0;
/// An operation that a stream does not offer.
inline constexpr int32_t kNotImplemented = 1;
/// A seek origin other than start, current and end.
inline constexpr int32_t kInvalidSeekOrigin = 2;
/// Stream read, write and seek failures, and XML parse errors.
inline constexpr int32_t kStreamData = 256;
/// A file or compressor that cannot be opened or initialised.
inline constexpr int32_t kCannotOpen = 257;
/// A stream used before it was set up.
inline constexpr int32_t kNotSetUp = 258;
/// Network errors.
inline constexpr int32_t kNetwork = 512;
/// HTTP reply errors.
inline constexpr int32_t kHttpReply = 513;
} // namespace NDataError

/// Where `NStream::Seek` counts its offset from. Other values are refused with "Invalid seek origin.".
enum class NSeekOrigin : int32_t { Start = 0, Current = 1, End = 2 };

/// The outcome of `NStream::ReadLineBytes`.
enum class NLineStatus : int32_t {
    Complete = 0,  ///< a whole line (or the last piece of one) is in the buffer
    Continues = 1, ///< the buffer is full and the line goes on
    Nothing = 2,   ///< the stream ended before any byte of a line
};

/// The one byte-stream interface of the library.
///
/// A derived stream provides `Write` or `Read` or both; everything else is optional and otherwise fails
/// with "Service "{0}" is not implemented." (code `NDataError::kNotImplemented`). `WriteZeros`,
/// `ReadLineBytes`, `WriteText`, `WriteLine` and forward `Seek` work through those two; seeking from the
/// start or the end also needs `GetPosition` and `GetSize`. Counts are bytes. A stream is used by one
/// thread at a time.
class NStream : public NObject {
public:
    ~NStream() override;

    /// The stream under this one.
    virtual NStream* GetSubstream();
    /// Writes all `count` bytes, or throws.
    virtual void Write(const void* bytes, int32_t count);
    /// Writes `count` zero bytes through `Write`, in pieces of at most 1024 bytes.
    virtual void WriteZeros(int32_t count);
    /// Reads up to `count` bytes; the number read, 0 (or below, for a socket) at the end.
    virtual int32_t Read(void* buffer, int32_t count);
    /// Reads bytes up to a line feed or a zero byte into `buffer` (`size` bytes, terminator included) and
    /// ends the text with a zero byte; carriage returns are dropped.
    virtual NLineStatus ReadLineBytes(char* buffer, int32_t size);
    /// Writes the text as UTF-8, without a terminator or byte-order mark.
    virtual void WriteText(const NString& text);
    /// `WriteText`, then one line feed byte.
    virtual void WriteLine(const NString& text);
    /// Moves forward by reading and dropping bytes; a backward move is not implemented here.
    virtual void Seek(int64_t offset, NSeekOrigin origin);
    virtual int64_t GetPosition();
    virtual void Flush();
    /// True at the end of the data.
    virtual bool IsEnd();
    /// Cuts the data at the current position.
    virtual void Truncate();
    /// Size in bytes.
    virtual int64_t GetSize();
    /// Whether the stream can be used; true here.
    virtual bool IsOpen();

    /// The next text line, one character per byte (bytes widened as 8-bit text); false only when the stream
    /// ended before any byte of the line. An empty line gives true and an empty text.
    bool ReadLine(NString& line);
    /// `ReadLine`; throws "Could not load a line from stream." (code 256) at the end of the stream.
    NString ReadRequiredLine();
    /// The rest of the stream (all of it after `Seek(0, Start)` when `fromStart` is set) as 8-bit text: zero
    /// bytes become line feeds, then the characters 1-8 and 11-31 are removed (tab and line feed stay). At
    /// most `maximumBytes` bytes are read; the text ends there.
    NString ReadAllText(bool fromStart, int32_t maximumBytes = INT32_MAX);
    /// The rest of the stream (all of it when `fromStart` is set) as upper-case hexadecimal text, two digits
    /// a byte, high digit first.
    NString ReadAllAsHexText(bool fromStart);
    /// Writes one byte for each pair of hexadecimal digits; an odd last digit is ignored. Throws "Invalid
    /// character to be converted to a number." for a character that is no digit.
    void WriteBytesFromHexText(const NString& text);
    /// Copies the rest of this stream into `target` in blocks of 4096 bytes, up to the first short block.
    void CopyTo(NStream& target);
};

/// Throws "Could not read required data from stream." (translated, code 256). Readers that need a fixed
/// number of bytes call it when `Read` returns fewer than they asked for.
[[noreturn]] void NThrowStreamReadError();

/// Throws "Service "{0}" is not implemented." (translated, code 1) with `operation` in the placeholder.
[[noreturn]] void NThrowNotImplemented(const char* operation);

/// Throws "Invalid seek origin." (not translated, code 2).
[[noreturn]] void NThrowInvalidSeekOrigin();
