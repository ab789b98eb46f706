#include "data/streams/NZLibStream.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>
#include <zlib.h>

namespace {

constexpr int kBufferSize = 4096;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

[[noreturn]] void ThrowInvalidContent(int32_t code) {
    throw NException(NTranslate("Source compressed stream has invalid content."), code);
}

} // namespace

struct NZLibStream::State {
    z_stream zlib{};
    uint8_t input[kBufferSize];
    uint8_t output[kBufferSize];
    /// The compressed data have ended: reads return 0.
    bool ended = false;
    /// Decompression failed with this code; reads repeat the failure.
    int32_t failure = -1;
};

NZLibStream::NZLibStream() noexcept = default;

NZLibStream::NZLibStream(NStream* target, bool compressing, int quality) {
    Attach(target, compressing, quality);
}

NZLibStream::~NZLibStream() {
    Release();
}

void NZLibStream::Release() noexcept {
    if (state_) {
        if (compressing_)
            deflateEnd(&state_->zlib);
        else
            inflateEnd(&state_->zlib);
        state_.reset();
    }
}

int NZLibStream::LevelForQuality(int quality) noexcept {
    if (quality < 1)
        return 0;
    return std::min((quality - 1) / 10, 9);
}

void NZLibStream::Attach(NStream* target, bool compressing, int quality) {
    Detach();
    compressing_ = compressing;
    target_ = target;
    total_ = 0;
    if (target == nullptr)
        return;
    auto state = std::make_unique<State>();
    if (compressing) {
        if (deflateInit2(&state->zlib, LevelForQuality(quality), Z_DEFLATED, kWindowBits, kMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            target_ = nullptr;
            throw NException(NTranslate("Could not initialize deflating."), NDataError::kCannotOpen);
        }
    } else {
        if (inflateInit2(&state->zlib, kWindowBits) != Z_OK) {
            target_ = nullptr;
            throw NException(NTranslate("Could not initialize inflating."), NDataError::kCannotOpen);
        }
    }
    state_ = std::move(state);
}

void NZLibStream::Detach() {
    if (target_ == nullptr)
        return;
    if (compressing_ && state_)
        throw NException("ZLIB stream has not been terminated.", NDataError::kStreamData);
    Release();
    target_ = nullptr;
}

void NZLibStream::Finish() {
    if (!compressing_ || !state_)
        return;
    NStream& target = Target("finish compression");
    z_stream& zlib = state_->zlib;
    zlib.next_in = nullptr;
    zlib.avail_in = 0;
    do {
        zlib.next_out = state_->output;
        zlib.avail_out = kBufferSize;
        deflate(&zlib, Z_FINISH);
        const int32_t produced = kBufferSize - static_cast<int32_t>(zlib.avail_out);
        if (produced > 0)
            target.Write(state_->output, produced);
    } while (zlib.avail_out == 0);
    Release();
}

NStream& NZLibStream::Target(const char* operation) const {
    if (target_ == nullptr)
        NThrowNotImplemented(operation);
    return *target_;
}

void NZLibStream::Write(const void* bytes, int32_t count) {
    if (!compressing_ || !state_)
        NThrowNotImplemented("write to stream");
    if (count <= 0)
        return;
    NStream& target = Target("write to stream");
    z_stream& zlib = state_->zlib;
    zlib.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    zlib.avail_in = static_cast<uInt>(count);
    do {
        zlib.next_out = state_->output;
        zlib.avail_out = kBufferSize;
        deflate(&zlib, Z_NO_FLUSH);
        const int32_t produced = kBufferSize - static_cast<int32_t>(zlib.avail_out);
        if (produced > 0)
            target.Write(state_->output, produced);
    } while (zlib.avail_out == 0);
    total_ += count;
}

int32_t NZLibStream::Read(void* buffer, int32_t count) {
    if (compressing_ || !state_)
        NThrowNotImplemented("read from stream");
    if (count <= 0)
        return 0;
    State& state = *state_;
    if (state.failure >= 0)
        ThrowInvalidContent(state.failure);
    if (state.ended)
        return 0;
    NStream& target = Target("read from stream");
    z_stream& zlib = state.zlib;
    zlib.next_out = static_cast<Bytef*>(buffer);
    zlib.avail_out = static_cast<uInt>(count);
    while (zlib.avail_out > 0) {
        if (zlib.avail_in == 0) {
            const int32_t got = target.Read(state.input, kBufferSize);
            if (got < 1) {
                state.failure = NDataError::kGeneral;
                ThrowInvalidContent(state.failure);
            }
            zlib.next_in = state.input;
            zlib.avail_in = static_cast<uInt>(got);
        }
        const int result = inflate(&zlib, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            state.ended = true;
            const int32_t produced = count - static_cast<int32_t>(zlib.avail_out);
            total_ += produced;
            return produced;
        }
        // With input and room both at hand inflate always makes progress, so a buffer error is damage too.
        if (result != Z_OK && !(result == Z_BUF_ERROR && zlib.avail_in == 0)) {
            state.failure = NDataError::kStreamData;
            ThrowInvalidContent(state.failure);
        }
    }
    total_ += count;
    return count;
}

NStream* NZLibStream::GetSubstream() {
    return target_;
}

int64_t NZLibStream::GetPosition() {
    return total_;
}

void NZLibStream::Flush() {
    Target("flush stream").Flush();
}

bool NZLibStream::IsEnd() {
    return Target("end of stream test").IsEnd();
}

bool NZLibStream::IsOpen() {
    return target_ != nullptr;
}
