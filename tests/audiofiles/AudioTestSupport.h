#pragma once

#include "AudioFixtures.h"
#include "audiofiles/NAudioSample.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

/// The fixture's bytes; fails the test when there is no such fixture.
inline Bytes Fixture(const std::string& name) {
    for (int i = 0; i < kAudioFixtureCount; ++i) {
        if (name == kAudioFixtures[i].name)
            return Bytes(kAudioFixtures[i].data, kAudioFixtures[i].data + kAudioFixtures[i].size);
    }
    ADD_FAILURE() << "no fixture " << name;
    return {};
}

/// What sox decoded from a fixture: NAME.s32, signed 32-bit values at 32-bit full scale.
inline std::vector<int32_t> SoxIntegers(const std::string& name) {
    const Bytes bytes = Fixture(name + ".s32");
    std::vector<int32_t> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

/// What sox decoded from a float fixture: NAME.f32.
inline std::vector<float> SoxFloats(const std::string& name) {
    const Bytes bytes = Fixture(name + ".f32");
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

/// Our value of a sample that sox decoded to `s` at 32-bit full scale, from a file of `bits` bits. Unsigned
/// 8-bit bytes (WAV) centre on 127 here and on 128 in sox; signed ones (AIFF) are taken as they are.
inline float FromSox(int32_t s, int32_t bits, bool unsignedBytes) {
    switch (bits) {
    case 8:
        return static_cast<float>((s >> 24) + (unsignedBytes ? 1 : 0)) * 0.0078740157f;
    case 16:
        return static_cast<float>(s >> 16) * 3.0518509e-05f;
    case 24:
        return static_cast<float>(s >> 8) * 1.1920930e-07f;
    default:
        return static_cast<float>(s) * 4.6566134e-10f;
    }
}

/// A memory stream holding a copy of `bytes`, positioned at the start.
class ByteStream : public NMemoryStream {
public:
    explicit ByteStream(const Bytes& bytes) {
        if (!bytes.empty())
            Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        Seek(0, NSeekOrigin::Start);
    }
};

/// A memory stream whose data end, or whose reads throw, after `limit` bytes, while its size still counts
/// them all: a file that is cut or fails while it is read.
class FailingStream : public ByteStream {
public:
    FailingStream(const Bytes& bytes, int64_t limit, bool throws)
        : ByteStream(bytes), limit_(limit), throws_(throws) {}

    int32_t Read(void* buffer, int32_t count) override {
        const int64_t left = limit_ - GetPosition();
        if (left <= 0 && count > 0) {
            if (throws_)
                throw NException("Could not read required data from stream.", 256);
            return 0;
        }
        return ByteStream::Read(buffer, static_cast<int32_t>(std::min<int64_t>(count, left)));
    }

private:
    int64_t limit_;
    bool throws_;
};

/// The first `count` bytes.
inline Bytes Cut(Bytes bytes, size_t count) {
    bytes.resize(count);
    return bytes;
}

/// Builds a file byte by byte.
class Builder {
public:
    Builder& Text(const char* text) {
        bytes_.insert(bytes_.end(), text, text + std::strlen(text));
        return *this;
    }
    Builder& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    Builder& LE16(uint32_t value) { return U8(value).U8(value >> 8); }
    Builder& LE32(uint32_t value) { return LE16(value).LE16(value >> 16); }
    Builder& BE16(uint32_t value) { return U8(value >> 8).U8(value); }
    Builder& BE32(uint32_t value) { return BE16(value >> 16).BE16(value); }
    Builder& Raw(const Bytes& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    Builder& Zeros(size_t count) {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    const Bytes& Get() const noexcept { return bytes_; }
    operator const Bytes&() const noexcept { return bytes_; }

private:
    Bytes bytes_;
};

/// The text as UTF-8, for comparisons and messages.
inline std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

/// Runs `body` and returns the `NException` it throws; fails the test when it throws none.
template <class Body> NException Thrown(Body&& body) {
    try {
        body();
    } catch (const NException& exception) {
        return exception;
    }
    ADD_FAILURE() << "no NException thrown";
    return NException("none", -1);
}

/// The message of what `body` throws, as UTF-8.
template <class Body> std::string MessageOf(Body&& body) {
    return Utf8(Thrown(body).Message());
}

/// The message of a reader's "Invalid file contents. " failure.
inline std::string InvalidContents(const std::string& reason) {
    return "Invalid file contents. " + reason;
}

/// Channel `channel` of the sample as a vector.
inline std::vector<float> Channel(const NAudioSample& sample, int32_t channel) {
    const float* data = sample.GetChannelData(channel);
    return data ? std::vector<float>(data, data + sample.GetLength()) : std::vector<float>();
}

/// The interleaved values of `values` that belong to `channel` of `channelCount`.
template <class T>
std::vector<T> ChannelOf(const std::vector<T>& values, int32_t channel, int32_t channelCount) {
    std::vector<T> out;
    for (size_t i = static_cast<size_t>(channel); i < values.size(); i += static_cast<size_t>(channelCount))
        out.push_back(values[i]);
    return out;
}

/// Bit patterns, so that comparisons are exact and show NaNs.
inline std::vector<uint32_t> Bits(const std::vector<float>& values) {
    std::vector<uint32_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), values.size() * 4);
    return bits;
}

/// A private folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("nt-audio-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                 std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// Writes the file and gives its path in the library's form.
    NString Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    NString Path(const std::string& name) const {
        const std::u16string text = (root_ / name).generic_u16string();
        return NString(text.c_str());
    }

private:
    std::filesystem::path root_;
};

} // namespace audiotest
