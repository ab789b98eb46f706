#pragma once

// What the fuzz targets that play a host share: a check that stops the run, the input read as the host's
// calls, and a VST 3 host's stream over a byte vector.

#include "hosts/vst3/NVST3Base.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hostfuzz {

/// A broken rule ends the run with a crash report.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

/// The input, read from the front; reads past the end give zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) noexcept : data_(data), size_(size) {}

    bool Empty() const noexcept { return position_ >= size_; }
    uint8_t Byte() noexcept { return position_ < size_ ? data_[position_++] : 0; }
    template <class Value> Value Read() noexcept {
        uint8_t bytes[sizeof(Value)] = {};
        for (uint8_t& byte : bytes)
            byte = Byte();
        Value value;
        std::memcpy(&value, bytes, sizeof(Value));
        return value;
    }
    template <class Value, size_t N> Value Choose(const Value (&values)[N]) noexcept {
        return values[Byte() % N];
    }
    /// Up to `count` bytes, fewer at the end.
    std::vector<uint8_t> Bytes(size_t count) {
        const size_t n = std::min(count, size_ - std::min(position_, size_));
        std::vector<uint8_t> bytes(data_ + position_, data_ + position_ + n);
        position_ += n;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

/// A host's stream over `bytes`: reads from `position` on, appends what is written; answers no interface
/// and counts no references (it lives on the caller's stack).
class Stream final : public vst3::IBStream {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return 1; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    vst3::tresult NT_VST3_CALL read(void* buffer, int32_t count, int32_t* done) override {
        const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), bytes.size() - position);
        if (n > 0)
            std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (done != nullptr)
            *done = static_cast<int32_t>(n);
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL write(void* buffer, int32_t count, int32_t* done) override {
        const auto* from = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), from, from + std::max(count, 0));
        if (done != nullptr)
            *done = count;
        return vst3::kResultOk;
    }
    vst3::tresult NT_VST3_CALL seek(int64_t, int32_t, int64_t*) override { return vst3::kNotImplemented; }
    vst3::tresult NT_VST3_CALL tell(int64_t*) override { return vst3::kNotImplemented; }

    std::vector<uint8_t> bytes;
    size_t position = 0;
};

} // namespace hostfuzz
