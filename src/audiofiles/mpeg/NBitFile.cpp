/*
 * Implements byte and bit access over a device that subclasses supply through DoRead, DoPeek,
 * DoWrite and DoSeek. Reads pass through an optional read buffer; writes to a file that cannot
 * seek may collect in a write buffer, and single bits collect in pendingBits_ until they fill a
 * byte. While the read buffer holds unread bytes, position_ equals readFilePosition_ +
 * readPosition_, and the code that refills, compacts or drops the buffer has to keep it so. A file
 * may be redirected, in which case the operations act on the last file of the chain, or tied to
 * another that receives a copy of what is read.
 */
#include "audiofiles/mpeg/NBitFile.h"

#include <algorithm>
#include <cstring>

namespace {

/// Bytes skipped at a time by a read without a buffer.
constexpr int32_t kSkipPiece = 256;

} // namespace

NBitFile::~NBitFile() {
    try {
        // The derived part is already destroyed at this point, so a subclass that needs its own
        // code for closing has to close in its own destructor. The catch is needed because an
        // exception leaving a destructor ends the program.
        CloseFile();
    } catch (...) {
        // A device that fails while closing has nothing left to report to.
    }
}

// Follows the redirections to the file that does the work; the chain must not lead back to itself,
// or the loop never ends. Methods that touch the state directly start with this and forward the
// call when the result is another file.
NBitFile& NBitFile::Target() noexcept {
    NBitFile* file = this;
    while (file->redirection_)
        file = file->redirection_;
    return *file;
}

const NBitFile& NBitFile::Target() const noexcept {
    const NBitFile* file = this;
    while (file->redirection_)
        file = file->redirection_;
    return *file;
}

// Puts the file into a fresh state without buffers: sizes of 0 mean direct device access until
// SetReadBuffer or SetWriteBuffer is called. A fillByte_ of -1 means short peeks are not padded.
// The two bit orders are not reset and carry over from earlier use.
void NBitFile::OpenFile(int32_t mode, int64_t position, int64_t length) noexcept {
    mode_ = mode | kOpen;
    position_ = position;
    length_ = length;
    readBuffer_.clear();
    writeBuffer_.clear();
    readSize_ = readFill_ = readPosition_ = 0;
    readFilePosition_ = position;
    writeSize_ = writeFill_ = 0;
    bitPosition_ = bitCache_ = 0;
    pendingCount_ = 0;
    pendingBits_ = 0;
    bitFill_ = 0;
    fillByte_ = -1;
    readError_ = writeError_ = false;
    written_ = 0;
    redirection_ = nullptr;
    ownsRedirection_ = false;
    tied_ = nullptr;
}

int32_t NBitFile::CloseFile() {
    // With a redirection only the target is closed, and deleted if owned; this file's own mode_
    // stays, so a further call closes the file itself.
    if (redirection_) {
        const int32_t result = redirection_->CloseFile();
        if (ownsRedirection_)
            delete redirection_;
        redirection_ = nullptr;
        ownsRedirection_ = false;
        return result < 0 ? result : 0;
    }
    if (!Is(kOpen))
        return 0;
    const int32_t result = DoClose();
    // After a failed close the file still counts as open, so the call can be repeated. Closing a
    // file that is not open gives 0.
    if (result >= 0) {
        mode_ = 0;
        position_ = 0;
        length_ = 0;
    }
    return result;
}

void NBitFile::Redirect(NBitFile* target, bool owned) noexcept {
    redirection_ = target;
    ownsRedirection_ = owned && target;
}

// The order matters: FlushBits may add a last byte to the write buffer, which FlushWriteBuffer
// then sends before the memory is released. The result is 0 even when the device refuses bytes;
// writeError_ records that.
int32_t NBitFile::CloseBuffers() {
    FlushBits();
    FlushWriteBuffer();
    std::vector<uint8_t>().swap(readBuffer_);
    std::vector<uint8_t>().swap(writeBuffer_);
    readSize_ = readFill_ = readPosition_ = 0;
    writeSize_ = writeFill_ = 0;
    return 0;
}

// The defaults move no bytes, so a subclass overrides just the operations its device has; a
// missing one looks like the end of the data.
int32_t NBitFile::DoRead(void*, int32_t) {
    return 0;
}

int32_t NBitFile::DoPeek(void*, int32_t) {
    return 0;
}

int32_t NBitFile::DoWrite(const void*, int32_t) {
    return 0;
}

int64_t NBitFile::DoSeek(int64_t) {
    return 0;
}

int32_t NBitFile::BufferedRead(uint8_t* buffer, int32_t count) {
    if (readSize_ == 0)
        return DoRead(buffer, count);
    int32_t done = 0;
    while (done < count) {
        if (ReadBufferEmpty()) {
            // Large reads bypass the buffer, which is then empty at the position behind them.
            if (count - done >= readSize_) {
                readFilePosition_ += readFill_;
                readFill_ = readPosition_ = 0;
                const int32_t got = DoRead(buffer + done, count - done);
                if (got <= 0)
                    break;
                done += got;
                readFilePosition_ += got;
                continue;
            }
            readFilePosition_ += readFill_;
            // A negative device result counts as no bytes, which ends the loop with what has been
            // read so far.
            readFill_ = std::max(DoRead(readBuffer_.data(), readSize_), 0);
            readPosition_ = 0;
            if (readFill_ == 0)
                break;
        }
        const int32_t take = std::min(count - done, readFill_ - readPosition_);
        std::memcpy(buffer + done, readBuffer_.data() + readPosition_, static_cast<size_t>(take));
        readPosition_ += take;
        done += take;
    }
    return done;
}

int32_t NBitFile::ReadBytes(void* buffer, int32_t count) {
    NBitFile& file = Target();
    if (&file != this)
        return file.ReadBytes(buffer, count);
    if (!Is(kReadable) || count <= 0)
        return 0;
    // Without a buffer the bytes are read and thrown away, 600 as 256, 256 and 88. Going through
    // ReadBytes keeps position_ right, works on devices that cannot seek, and passes the skipped
    // bytes on to a tied file too.
    if (!buffer) {
        uint8_t piece[kSkipPiece];
        int32_t skipped = 0;
        while (skipped < count) {
            const int32_t want = std::min(count - skipped, kSkipPiece);
            const int32_t got = ReadBytes(piece, want);
            skipped += got;
            if (got < want)
                break;
        }
        return skipped;
    }
    const int32_t got = std::max(BufferedRead(static_cast<uint8_t*>(buffer), count), 0);
    position_ += got;
    // A read that gets past the known end shows that the file is longer, so length_ follows.
    if (Is(kSeekable))
        length_ = std::max(length_, position_);
    if (tied_ && got > 0)
        tied_->WriteBytes(buffer, got);
    return got;
}

// Looks ahead in one of three ways: a seekable file reads and seeks back, a buffered one fills its
// buffer without consuming it, and otherwise the device's DoPeek has to do it.
int32_t NBitFile::PeekBytes(void* buffer, int32_t count) {
    NBitFile& file = Target();
    if (&file != this)
        return file.PeekBytes(buffer, count);
    if (!Is(kReadable) || count <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    if (Is(kSeekable)) {
        const int64_t start = position_;
        NBitFile* tied = tied_;
        // The tie is lifted during the read so that bytes merely looked at are not written to the
        // tied file; the later real read would write them again.
        tied_ = nullptr;
        got = ReadBytes(bytes, count);
        tied_ = tied;
        SeekTo(start);
    } else if (readSize_ > 0) {
        // Compact the buffer and top it up until it holds the bytes asked for.
        if (count > readSize_)
            SetReadBuffer(count);
        if (readPosition_ > 0) {
            std::memmove(readBuffer_.data(), readBuffer_.data() + readPosition_,
                         static_cast<size_t>(readFill_ - readPosition_));
            // The first buffered byte now lies further on in the file, so its recorded position
            // moves by the bytes removed.
            readFilePosition_ += readPosition_;
            readFill_ -= readPosition_;
            readPosition_ = 0;
        }
        while (readFill_ < count) {
            const int32_t more = DoRead(readBuffer_.data() + readFill_, readSize_ - readFill_);
            if (more <= 0)
                break;
            readFill_ += more;
        }
        got = std::min(count, readFill_);
        std::memcpy(bytes, readBuffer_.data(), static_cast<size_t>(got));
    } else {
        got = std::max(DoPeek(bytes, count), 0);
    }
    // A short peek raises readError_. The missing bytes get the fill byte if one is set; otherwise
    // they keep what the caller put there, which is why PeekBE16 starts from zeros.
    if (got < count) {
        readError_ = true;
        if (fillByte_ != -1)
            std::memset(bytes + got, fillByte_, static_cast<size_t>(count - got));
    }
    return got;
}

int32_t NBitFile::WriteBytes(const void* buffer, int32_t count) {
    NBitFile& file = Target();
    if (&file != this)
        return file.WriteBytes(buffer, count);
    if (!Is(kWritable) || count <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    if (!Is(kSeekable) && writeSize_ > 0) {
        while (done < count) {
            // A full buffer is sent only when more bytes arrive, so the last ones stay here until
            // a flush. If the flush fails, the count returned covers only the bytes taken so far.
            if (writeFill_ == writeSize_ && FlushWriteBuffer() < 0)
                break;
            const int32_t take = std::min(count - done, writeSize_ - writeFill_);
            std::memcpy(writeBuffer_.data() + writeFill_, bytes + done, static_cast<size_t>(take));
            writeFill_ += take;
            done += take;
        }
    } else {
        if (Is(kSeekable) && readSize_ > 0)
            DropReadBuffer();
        done = std::max(DoWrite(bytes, count), 0);
    }
    if (done < count)
        writeError_ = true;
    // Only a seekable file moves position_ and may grow by writing; for the others written_ counts
    // the bytes accepted, including those still buffered.
    if (Is(kSeekable)) {
        position_ += done;
        length_ = std::max(length_, position_);
    } else {
        written_ += done;
    }
    return done;
}

int32_t NBitFile::FlushWriteBuffer() {
    if (writeFill_ == 0)
        return 0;
    const int32_t done = std::max(DoWrite(writeBuffer_.data(), writeFill_), 0);
    if (done < writeFill_) {
        writeError_ = true;
        // The unsent rest moves to the front, so a later flush resumes there: if 60 of 100 bytes
        // go out, 40 remain.
        std::memmove(writeBuffer_.data(), writeBuffer_.data() + done, static_cast<size_t>(writeFill_ - done));
        writeFill_ -= done;
        return -1;
    }
    writeFill_ = 0;
    return 0;
}

void NBitFile::DropReadBuffer() noexcept {
    readFilePosition_ = position_;
    readFill_ = readPosition_ = 0;
}

// Negative positions become 0, and a file that cannot seek just reports where it is. The partly
// used byte is given up, as it belongs to the old position.
int64_t NBitFile::SeekTo(int64_t position) {
    NBitFile& file = Target();
    if (&file != this)
        return file.SeekTo(position);
    if (!Is(kSeekable))
        return position_;
    position = std::max<int64_t>(position, 0);
    bitPosition_ = 0;
    if (readSize_ > 0) {
        // Inside the buffer only the index moves, without a device call: with 256 bytes held from
        // position 1000, seeking to 1100 sets readPosition_ to 100, while 1256 is already outside.
        if (position >= readFilePosition_ && position < readFilePosition_ + readFill_) {
            readPosition_ = static_cast<int32_t>(position - readFilePosition_);
            position_ = position;
        } else {
            readFill_ = readPosition_ = 0;
            position_ = DoSeek(std::min(position, length_));
            readFilePosition_ = position_;
        }
    } else {
        position_ = DoSeek(position);
    }
    if (tied_)
        tied_->SeekTo(position_);
    return position_;
}

int32_t NBitFile::GetMode() const noexcept {
    return Target().mode_;
}

uint8_t NBitFile::ReadByte() {
    uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

// Missing bytes count as zero: a lone 0x12 at the end gives 0x1200. The result is signed, so 0xFF
// 0xFE gives -2.
int16_t NBitFile::ReadBE16() {
    uint8_t bytes[2] = {};
    ReadBytes(bytes, 2);
    return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t NBitFile::ReadBE32() {
    uint8_t bytes[4] = {};
    ReadBytes(bytes, 4);
    // The casts come before the shifts because a plain byte is promoted to int, where a top byte
    // of 0x80 or more would reach the sign bit.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint16_t NBitFile::PeekBE16() {
    uint8_t bytes[2] = {};
    PeekBytes(bytes, 2);
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// bitPosition_ is the number of bits already used in bitCache_, 0 at a byte boundary. Skipping 20
// bits from bit 5 uses up 3, passes over 2 whole bytes, then loads the next byte and marks 1 bit
// of it as used.
void NBitFile::SkipBits(int32_t count) {
    NBitFile& file = Target();
    if (&file != this) {
        file.SkipBits(count);
        return;
    }
    if (count <= 0)
        return;
    if (bitPosition_ > 0) {
        const int32_t take = std::min(count, 8 - bitPosition_);
        bitPosition_ = (bitPosition_ + take) & 7;
        count -= take;
    }
    if (count >= 8)
        ReadBytes(nullptr, count / 8);
    if (count % 8 != 0) {
        bitCache_ = ReadByte();
        bitPosition_ = count % 8;
    }
}

void NBitFile::AlignByte() noexcept {
    Target().bitPosition_ = 0;
}

// Takes the low `count` bits of `value`, highest first; `count` may be at most 32, the width of
// the shift. The bit order decides where they land in the byte: 101 padded with zeros gives 0xA0,
// or 0x05 when the low end is filled first.
void NBitFile::WriteBits(uint32_t value, int32_t count) {
    NBitFile& file = Target();
    if (&file != this) {
        file.WriteBits(value, count);
        return;
    }
    const bool lowFirst = (Is(kSeekable) ? seekableBitOrder_ : streamBitOrder_) != 0;
    for (int32_t i = count - 1; i >= 0; --i) {
        const uint32_t bit = value >> i & 1;
        if (lowFirst)
            pendingBits_ |= bit << pendingCount_;
        else
            pendingBits_ = pendingBits_ << 1 | bit;
        if (++pendingCount_ == 8) {
            const auto byte = static_cast<uint8_t>(pendingBits_);
            pendingBits_ = 0;
            pendingCount_ = 0;
            WriteBytes(&byte, 1);
        }
    }
}

void NBitFile::FlushBits() {
    NBitFile& file = Target();
    if (&file != this) {
        file.FlushBits();
        return;
    }
    // Exactly enough fill bits are added to complete the byte, which makes WriteBits send it; on a
    // byte boundary nothing is written. After 101, high end first, a fill of ones gives 0xBF.
    if (pendingCount_ > 0)
        WriteBits(bitFill_ != 0 ? 0xFFu : 0u, 8 - pendingCount_);
}

bool NBitFile::SetReadBuffer(int32_t size) {
    NBitFile& file = Target();
    if (&file != this)
        return file.SetReadBuffer(size);
    size = std::max(size, 0);
    const int32_t held = readFill_ - readPosition_;
    // Unread bytes are never lost: with 100 held, a size of 64 is refused and nothing changes.
    // Size 0 turns buffering off once all is consumed.
    if (size < held)
        return false;
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    if (held > 0)
        std::memcpy(buffer.data(), readBuffer_.data() + readPosition_, static_cast<size_t>(held));
    readFilePosition_ += readPosition_;
    readBuffer_.swap(buffer);
    readSize_ = size;
    readFill_ = held;
    readPosition_ = 0;
    return true;
}

bool NBitFile::SetWriteBuffer(int32_t size) {
    NBitFile& file = Target();
    if (&file != this)
        return file.SetWriteBuffer(size);
    // The pending bytes must go out first, since assign() below overwrites them; if that fails,
    // the old buffer stays in use.
    if (FlushWriteBuffer() < 0)
        return false;
    size = std::max(size, 0);
    writeBuffer_.assign(static_cast<size_t>(size), 0);
    writeSize_ = size;
    return true;
}

// A single entry for queries and settings, chosen by `code`. Setters built on setOld return the
// previous value so that a caller can restore it; unknown codes give 0.
int64_t NBitFile::Control(int32_t code, void* pointer, int64_t value) {
    NBitFile& file = Target();
    if (&file != this)
        return file.Control(code, pointer, value);
    const auto setOld = [](int32_t& field, int64_t newValue) {
        const int32_t old = field;
        field = static_cast<int32_t>(newValue);
        return static_cast<int64_t>(old);
    };
    switch (code) {
    case kPosition:
        return position_;
    case kWrittenOrPosition:
        return Is(kSeekable) ? position_ : written_;
    case kEndOfFile:
        // Bytes still in the buffer mean the end is not reached, even if the device has no more.
        return !Is(kReadable) || (ReadBufferEmpty() && Control(kAtEnd, nullptr, 0) != 0) ? 1 : 0;
    case kEndForWriting:
        if (Is(kSeekable))
            return position_ < length_ || Is(kUnbounded) ? 0 : 1;
        if (Is(kWritable))
            return Control(kAtEndForWriting, nullptr, 0);
        return 1;
    case kLength:
        return length_;
    case kReadError:
        return readError_ ? 1 : 0;
    case kTakeReadError: {
        const bool flag = readError_;
        readError_ = false;
        return flag ? 1 : 0;
    }
    case kWriteError:
        return writeError_ ? 1 : 0;
    case kTakeWriteError: {
        const bool flag = writeError_;
        writeError_ = false;
        return flag ? 1 : 0;
    }
    case kRemaining:
    case kRemainingToo:
        return length_ - position_;
    case kSetReadBufferSize:
        return SetReadBuffer(static_cast<int32_t>(value)) ? 1 : 0;
    case kReadBufferSize:
        return readSize_;
    case kReadBufferUnread:
        return readFill_ - readPosition_;
    case kSetWriteBufferSize:
        // A seekable file never uses the write buffer, so the write buffer codes act on its read
        // buffer instead.
        return (Is(kSeekable) ? SetReadBuffer(static_cast<int32_t>(value))
                              : SetWriteBuffer(static_cast<int32_t>(value)))
                   ? 1
                   : 0;
    case kWriteBufferSize:
        return Is(kSeekable) ? readSize_ : writeSize_;
    case kReadBufferPosition:
        return readPosition_;
    case kSetFillByte:
        // Any negative value turns padding off; others keep their low byte, so 0x1FF is stored as
        // 0xFF.
        return setOld(fillByte_, value < 0 ? -1 : value & 0xFF);
    case kFillByte:
        return fillByte_;
    case kSetSeekableBitOrder:
        return setOld(seekableBitOrder_, value != 0 ? 1 : 0);
    case kSeekableBitOrder:
        return seekableBitOrder_;
    case kSetBitOrder:
        return setOld(Is(kSeekable) ? seekableBitOrder_ : streamBitOrder_, value != 0 ? 1 : 0);
    case kBitOrder:
        return Is(kSeekable) ? seekableBitOrder_ : streamBitOrder_;
    case kSetBitFill:
        return setOld(bitFill_, value != 0 ? -1 : 0);
    case kBitFill:
        return bitFill_;
    case kFlushReadBuffer0:
    case kFlushReadBuffer1:
    case kFlushReadBuffer2:
        // Mode 0 keeps the unread bytes, 1 and 2 drop them (2 also moves a seekable file's device to the
        // logical position).
        if (code == kFlushReadBuffer0) {
            // Asking for the same size cannot fail and moves the unread bytes to the front of a
            // new buffer.
            SetReadBuffer(readSize_);
        } else {
            DropReadBuffer();
            if (code == kFlushReadBuffer2 && Is(kSeekable))
                position_ = DoSeek(position_);
        }
        return 1;
    case kFlushWriteBuffer0:
    case kFlushWriteBuffer1:
        return FlushWriteBuffer() == 0 ? 1 : 0;
    case kDropWriteBuffer:
        if (Is(kSeekable))
            return Control(kFlushReadBuffer2, nullptr, 0);
        writeFill_ = 0;
        return 1;
    case kEndReading:
        bitPosition_ = 0;
        DropReadBuffer();
        // A seekable file stays readable; any other gives 0 bytes from now on.
        if (!Is(kSeekable))
            mode_ &= ~kReadable;
        return 1;
    case kEndWriting:
        FlushBits();
        // If bytes are left over, the file remains writable so that ending can be tried again.
        if (FlushWriteBuffer() < 0)
            return 0;
        mode_ &= ~kWritable;
        return 1;
    case kFlushWriting:
        FlushBits();
        return FlushWriteBuffer() == 0 ? 1 : 0;
    case kAtEnd:
        return position_ == length_ ? 1 : 0;
    case kTie:
        // The tied file is not owned: it must stay alive until it is untied with a null pointer or
        // this file is opened anew. It also follows this file's seeks.
        tied_ = static_cast<NBitFile*>(pointer);
        return 0;
    default:
        return 0;
    }
}
