/*
 * Keeps a position of its own: a seek only records where the window stands, and each read, peek or
 * write first places a seekable source there, then passes on a count cut to the window's end.
 * Several windows can therefore take turns on one seekable source. The source is borrowed and must
 * stay alive until the window is closed.
 */
#include "audiofiles/mpeg/NBitFileWindow.h"

#include <algorithm>

NBitFileWindow::~NBitFileWindow() {
    try {
        CloseFile();
    } catch (...) {
        // The source stays the caller's.
    }
}

int32_t NBitFileWindow::OpenWindow(NBitFile& source, int64_t offset, int64_t length) {
    CloseFile();
    int32_t mode = source.GetMode() & ~kUnbounded;
    if (mode == 0 || offset < 0 || length < 0)
        return -1;
    if ((mode & kSeekable) != 0) {
        offset = std::min(offset, source.GetLength());
        length = std::min(length, source.GetLength() - offset);
    } else {
        // Without seeking, the window can only begin where the source already stands.
        if ((mode & kReadable) == 0 || offset != source.GetPosition())
            return -1;
        mode &= ~kWritable;
    }
    OpenFile(mode, 0, length);
    source_ = &source;
    offset_ = offset;
    windowPosition_ = 0;
    windowLength_ = length;
    return 0;
}

int32_t NBitFileWindow::DoClose() {
    // Pending writes still go out through DoWrite, which needs source_, so this comes before
    // source_ is cleared.
    const int32_t result = CloseBuffers();
    source_ = nullptr;
    offset_ = windowPosition_ = windowLength_ = 0;
    return result;
}

int32_t NBitFileWindow::Fit(int32_t count) const noexcept {
    // With a window of 10 bytes and position 8, a count of 4 gives 2; at the end the result is 0.
    return static_cast<int32_t>(std::clamp<int64_t>(windowLength_ - windowPosition_, 0, count));
}

void NBitFileWindow::PlaceSource() {
    if ((source_->GetMode() & kSeekable) != 0)
        source_->SeekTo(offset_ + windowPosition_);
}

int32_t NBitFileWindow::DoRead(void* buffer, int32_t count) {
    if (!source_)
        return 0;
    PlaceSource();
    const int32_t got = source_->ReadBytes(buffer, Fit(count));
    windowPosition_ += got;
    return got;
}

int32_t NBitFileWindow::DoPeek(void* buffer, int32_t count) {
    if (!source_)
        return 0;
    PlaceSource();
    return source_->PeekBytes(buffer, Fit(count));
}

int32_t NBitFileWindow::DoWrite(const void* buffer, int32_t count) {
    if (!source_)
        return 0;
    PlaceSource();
    const int32_t done = source_->WriteBytes(buffer, Fit(count));
    windowPosition_ += done;
    return done;
}

int64_t NBitFileWindow::DoSeek(int64_t position) {
    windowPosition_ = std::min(position, windowLength_);
    return windowPosition_;
}
