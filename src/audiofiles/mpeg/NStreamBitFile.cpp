/*
 * Feeds a bit file from an NStream and keeps the peeked bytes in a buffer, since the stream has no
 * way here to look ahead. DoPeek fills lookahead_ and DoRead empties it before it reads the stream
 * again, so the stream's own position is ahead of the reader's by the size of lookahead_.
 */
#include "audiofiles/mpeg/NStreamBitFile.h"

#include "data/streams/NStream.h"

#include <algorithm>
#include <cstring>

NStreamBitFile::NStreamBitFile(NStream& stream) : stream_(&stream) {
    // A negative size counts as 0.
    OpenFile(kReadable, 0, std::max<int64_t>(stream.GetSize(), 0));
}

NStreamBitFile::~NStreamBitFile() {
    try {
        CloseFile();
    } catch (...) {
        // Closing releases nothing of the stream's own.
    }
}

int32_t NStreamBitFile::DoClose() {
    lookahead_.clear();
    return 0;
}

int32_t NStreamBitFile::ReadStream(uint8_t* buffer, int32_t count) {
    int32_t done = 0;
    while (done < count) {
        // One Read may give fewer bytes than asked, so it is repeated until nothing more comes.
        const int32_t got = stream_->Read(buffer + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int32_t NStreamBitFile::DoRead(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    const auto held = static_cast<int32_t>(std::min<size_t>(lookahead_.size(), static_cast<size_t>(count)));
    if (held > 0) {
        std::memcpy(bytes, lookahead_.data(), static_cast<size_t>(held));
        lookahead_.erase(lookahead_.begin(), lookahead_.begin() + held);
    }
    return held + ReadStream(bytes + held, count - held);
}

int32_t NStreamBitFile::DoPeek(void* buffer, int32_t count) {
    const auto held = static_cast<int32_t>(lookahead_.size());
    if (held < count) {
        // The buffer grows to the wanted size and shrinks back to what came: with 2 bytes held, 4
        // wanted and 1 more read, 3 stay.
        lookahead_.resize(static_cast<size_t>(count));
        const int32_t got = ReadStream(lookahead_.data() + held, count - held);
        lookahead_.resize(static_cast<size_t>(held + got));
    }
    const auto available =
        static_cast<int32_t>(std::min<size_t>(lookahead_.size(), static_cast<size_t>(count)));
    std::memcpy(buffer, lookahead_.data(), static_cast<size_t>(available));
    return available;
}

int64_t NStreamBitFile::DoSeek(int64_t position) {
    // The kept bytes belong to the old position and would otherwise be read as data of the new
    // one.
    lookahead_.clear();
    stream_->Seek(position, NSeekOrigin::Start);
    return stream_->GetPosition();
}
