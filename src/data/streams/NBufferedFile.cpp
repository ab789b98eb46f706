/*
 * Keeps one buffer in one of two roles at a time: read-ahead not yet handed out, or written bytes
 * not yet in the file. Write drops the read-ahead before it collects bytes, and Read flushes
 * collected bytes before it fills the buffer, so the two never share it. Seek and Truncate settle
 * both roles first, while Position corrects for them by arithmetic.
 */
#include "data/streams/NBufferedFile.h"

#include <cstring>

namespace platform = nt::platform;

NFileHandle::~NFileHandle() = default;

NBufferedFile::NBufferedFile(platform::File& file) : file_(file), buffer_(new uint8_t[kBufferSize]) {}

NBufferedFile::~NBufferedFile() = default;

bool NBufferedFile::DropReadAhead() {
    const size_t unread = readEnd_ - readPosition_;
    readPosition_ = readEnd_ = 0;
    if (unread == 0)
        return true;
    // The file stands at the end of the read-ahead: with 65536 bytes read in and 100 handed out,
    // it moves back 65436.
    return file_.Seek(-static_cast<int64_t>(unread), platform::SeekOrigin::Current).Ok();
}

size_t NBufferedFile::Read(void* buffer, size_t count, bool& failed) {
    failed = false;
    if (!Flush()) {
        failed = true;
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        if (readPosition_ < readEnd_) {
            const size_t piece = std::min(count - done, readEnd_ - readPosition_);
            std::memcpy(out + done, buffer_.get() + readPosition_, piece);
            readPosition_ += piece;
            done += piece;
            continue;
        }
        // The buffer is drained here; a remainder of 65536 bytes or more goes straight to the
        // caller and saves a copy.
        const bool direct = count - done >= kBufferSize;
        auto got = direct ? file_.Read(out + done, count - done) : file_.Read(buffer_.get(), kBufferSize);
        if (!got) {
            failed = true;
            break;
        }
        if (got.Value() == 0)
            break;
        if (direct) {
            done += got.Value();
        } else {
            readPosition_ = 0;
            readEnd_ = got.Value();
        }
    }
    return done;
}

bool NBufferedFile::Write(const void* bytes, size_t count) {
    if (!DropReadAhead())
        return false;
    if (pending_ + count <= kBufferSize) {
        std::memcpy(buffer_.get() + pending_, bytes, count);
        pending_ += count;
        return true;
    }
    if (!Flush())
        return false;
    // The buffer is empty now, so a large block can go straight to the file without overtaking
    // earlier bytes.
    if (count >= kBufferSize)
        return file_.Write(bytes, count).Ok();
    std::memcpy(buffer_.get(), bytes, count);
    pending_ = count;
    return true;
}

bool NBufferedFile::Seek(int64_t offset, NSeekOrigin origin) {
    platform::SeekOrigin from;
    switch (origin) {
    case NSeekOrigin::Start:
        from = platform::SeekOrigin::Begin;
        break;
    case NSeekOrigin::Current:
        from = platform::SeekOrigin::Current;
        break;
    case NSeekOrigin::End:
        from = platform::SeekOrigin::End;
        break;
    default:
        return false;
    }
    // Undoing the read-ahead first makes a seek from Current count from the logical position.
    if (!Flush() || !DropReadAhead())
        return false;
    return file_.Seek(offset, from).Ok();
}

int64_t NBufferedFile::Position() {
    auto position = file_.Position();
    if (!position)
        return -1;
    // At most one correction is nonzero. With the file at 65536 and 100 bytes handed out, this
    // gives 65536 - 65436 = 100.
    return position.Value() + static_cast<int64_t>(pending_) - static_cast<int64_t>(readEnd_ - readPosition_);
}

int64_t NBufferedFile::Size() {
    if (!Flush())
        return -1;
    auto size = file_.Size();
    return size ? size.Value() : -1;
}

bool NBufferedFile::Truncate() {
    return Flush() && DropReadAhead() && file_.Truncate().Ok();
}

bool NBufferedFile::Flush() {
    if (pending_ == 0)
        return true;
    const size_t count = pending_;
    // Reset before the write, so bytes of a failed write are dropped and not written again by a
    // later flush.
    pending_ = 0;
    return file_.Write(buffer_.get(), count).Ok();
}

bool NBufferedFile::Close() {
    const bool flushed = Flush();
    readPosition_ = readEnd_ = 0;
    file_.Close();
    return flushed;
}
