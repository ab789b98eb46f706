/*
 * Supplies the default behaviour of byte streams: basic operations that a derived stream leaves
 * out throw, and the text, line, hexadecimal and copy helpers are built on the virtual Read and
 * Write. The helpers work in pieces through small fixed buffers. The line, text and hexadecimal
 * readers take a Read result of 0 or less as the end, while the skipping Seek and CopyTo stop at
 * the first short read.
 */
#include "data/streams/NStream.h"

#include "data/streams/NHexaStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int32_t kZeroPiece = 1024;
constexpr int32_t kSkipPiece = 1024;
constexpr int32_t kTextPiece = 256;
constexpr int32_t kHexPiece = 128;
constexpr int32_t kCopyBlock = 4096;

char HexDigit(uint8_t value) noexcept {
    // The mask keeps the low four bits, so callers may pass a whole byte: for 0xA7 the shifted
    // value 10 gives 'A' and the byte itself gives '7'.
    return "0123456789ABCDEF"[value & 15];
}

/// a + b, held at the limits of 64 bits instead of wrapping.
int64_t SaturatingAdd(int64_t a, int64_t b) noexcept {
    int64_t sum;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

void NThrowStreamReadError() {
    throw NException(NTranslate("Could not read required data from stream."), NDataError::kStreamData);
}

void NThrowNotImplemented(const char* operation) {
    throw NException(NFormatter(NTranslate("Service \"{0}\" is not implemented.")).Arg(operation).GetText(),
                     NDataError::kNotImplemented);
}

void NThrowInvalidSeekOrigin() {
    throw NException("Invalid seek origin.", NDataError::kInvalidSeekOrigin);
}

NStream::~NStream() = default;

NStream* NStream::GetSubstream() {
    NThrowNotImplemented("return substream");
}

void NStream::Write(const void*, int32_t) {
    NThrowNotImplemented("write to stream");
}

void NStream::WriteZeros(int32_t count) {
    static const uint8_t zeros[kZeroPiece] = {};
    while (count > 0) {
        // 2500 zeros go out as 1024, 1024 and 452; a negative count writes nothing.
        const int32_t piece = std::min(count, kZeroPiece);
        Write(zeros, piece);
        count -= piece;
    }
}

int32_t NStream::Read(void*, int32_t) {
    NThrowNotImplemented("read from stream");
}

// Takes single bytes so that nothing behind the line end is consumed. With a size of 4, the line
// "abcde" comes as "abc" with Continues, then "de" with Complete. The line "abc" also gives
// Continues first, and its line feed then yields an empty last piece.
NLineStatus NStream::ReadLineBytes(char* buffer, int32_t size) {
    if (size < 1)
        return NLineStatus::Nothing;
    NLineStatus status = NLineStatus::Nothing;
    int32_t length = 0;
    while (size - length > 1) {
        char byte;
        if (Read(&byte, 1) <= 0) {
            buffer[length] = 0;
            return status;
        }
        if (byte == 0 || byte == '\n') {
            buffer[length] = 0;
            return NLineStatus::Complete;
        }
        if (byte == '\r')
            continue;
        buffer[length++] = byte;
        // From the first stored byte on, the end of the stream completes a line, so a last line
        // without a line feed is not lost. A dropped carriage return does not count as a byte of
        // the line.
        status = NLineStatus::Complete;
    }
    buffer[length] = 0;
    return NLineStatus::Continues;
}

void NStream::WriteText(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    if (bytes.Size() > 0)
        Write(bytes.Data(), bytes.Size());
}

void NStream::WriteLine(const NString& text) {
    WriteText(text);
    const char lineFeed = '\n';
    Write(&lineFeed, 1);
}

void NStream::Seek(int64_t offset, NSeekOrigin origin) {
    int64_t distance;
    switch (origin) {
    case NSeekOrigin::Start:
        distance = SaturatingAdd(offset, -GetPosition());
        break;
    case NSeekOrigin::Current:
        distance = offset;
        break;
    case NSeekOrigin::End:
        // At position 30 of 100 bytes, an offset of -20 from the end gives -20 - 30 + 100 = 50
        // bytes to skip.
        distance = SaturatingAdd(SaturatingAdd(offset, -GetPosition()), GetSize());
        break;
    default:
        NThrowInvalidSeekOrigin();
    }
    if (distance < 0)
        NThrowNotImplemented("backward seek in a stream");
    uint8_t piece[kSkipPiece];
    while (distance > 0) {
        const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(distance, kSkipPiece));
        const int32_t got = Read(piece, wanted);
        // The data ended before the goal: the stream stays at its end and no error is raised.
        if (got < wanted)
            return;
        distance -= got;
    }
}

int64_t NStream::GetPosition() {
    NThrowNotImplemented("get stream position");
}

void NStream::Flush() {
    NThrowNotImplemented("flush stream");
}

bool NStream::IsEnd() {
    NThrowNotImplemented("end of stream test");
}

void NStream::Truncate() {
    NThrowNotImplemented("truncate stream");
}

int64_t NStream::GetSize() {
    NThrowNotImplemented("stream size detection");
}

bool NStream::IsOpen() {
    return true;
}

bool NStream::ReadLine(NString& line) {
    line.Clear();
    char piece[kTextPiece];
    NLineStatus status;
    do {
        status = ReadLineBytes(piece, kTextPiece);
        line += piece;
    } while (status == NLineStatus::Continues);
    // A last line of exactly 255 bytes fills the piece and returns Continues, and the next call
    // finds Nothing. The collected text shows that there was a line all the same.
    return !line.IsEmpty() || status != NLineStatus::Nothing;
}

NString NStream::ReadRequiredLine() {
    NString line;
    if (!ReadLine(line))
        throw NException(NTranslate("Could not load a line from stream."), NDataError::kStreamData);
    return line;
}

NString NStream::ReadAllText(bool fromStart, int32_t maximumBytes) {
    if (fromStart)
        Seek(0, NSeekOrigin::Start);
    NString text;
    char piece[kTextPiece + 1];
    for (int32_t left = std::max(maximumBytes, 0); left > 0;) {
        const int32_t got = Read(piece, std::min(left, kTextPiece));
        if (got <= 0)
            break;
        left -= got;
        // The piece is appended as zero-terminated text, so a zero byte left inside it would cut
        // off what follows. The array has one byte more than is read, for the terminator.
        std::replace(piece, piece + got, '\0', '\n');
        piece[got] = 0;
        text += piece;
    }
    text.RemoveControlCharacters();
    return text;
}

NString NStream::ReadAllAsHexText(bool fromStart) {
    if (fromStart)
        Seek(0, NSeekOrigin::Start);
    NString text;
    uint8_t piece[kHexPiece];
    // Two digits for each byte and the terminator: 257 characters for a full piece of 128 bytes.
    char digits[2 * kHexPiece + 1];
    for (;;) {
        const int32_t got = Read(piece, kHexPiece);
        if (got <= 0)
            break;
        for (int32_t i = 0; i < got; ++i) {
            digits[2 * i] = HexDigit(piece[i] >> 4);
            digits[2 * i + 1] = HexDigit(piece[i]);
        }
        digits[2 * got] = 0;
        text += digits;
    }
    return text;
}

void NStream::WriteBytesFromHexText(const NString& text) {
    const int32_t pairs = text.GetLength() / 2;
    for (int32_t i = 0; i < pairs; ++i) {
        // "7A3" has one pair, 7 * 16 + 10 = 122, and the 3 is left out. Bytes are written as they
        // are converted, so those before an invalid digit are already in the stream when it
        // throws.
        const uint8_t byte =
            static_cast<uint8_t>(NHexDigitValue(text[2 * i]) * 16 + NHexDigitValue(text[2 * i + 1]));
        Write(&byte, 1);
    }
}

void NStream::CopyTo(NStream& target) {
    uint8_t block[kCopyBlock];
    for (;;) {
        const int32_t got = Read(block, kCopyBlock);
        if (got > 0)
            target.Write(block, got);
        // Tested after the write, so the short last block is copied too: 10000 bytes go as 4096,
        // 4096 and 1808. For 8192 bytes a third read, which returns nothing, ends the loop.
        if (got < kCopyBlock)
            return;
    }
}
