#pragma once

#include "data/streams/NStream.h"

#include <memory>

/// Compresses what is written, or decompresses what is read, with zlib (the zlib format with its header
/// and Adler-32 check), on its way to or from the target. The target is not owned.
///
/// A compressing stream must see `Finish` once after its last `Write`, before it is detached, attached
/// anew or destroyed. A decompressing stream reads the target in blocks of up to 4096 bytes; after the
/// end of the compressed data every `Read` returns 0. Damaged or cut-off data throw "Source compressed
/// stream has invalid content." (code 0 when the target ended early, 256 for corrupt data), after which
/// the stream only repeats that error. The work buffers are allocated by `Attach`, never per call.
class NZLibStream : public NStream {
public:
    /// A detached stream.
    NZLibStream() noexcept;
    /// `Attach(target, compressing, quality)`.
    NZLibStream(NStream* target, bool compressing, int quality);
    /// Never throws: an unfinished compression is dropped silently.
    ~NZLibStream() override;

    /// `Detach`, then attaches to `target`: compressing at level (quality - 1) / 10 held to 0-9 (qualities 1
    /// to 100 give levels 0 to 9), or decompressing. A null target leaves the stream detached. Throws "Could
    /// not initialize deflating." or "Could not initialize inflating." (code 257).
    void Attach(NStream* target, bool compressing, int quality);
    /// Forgets the target. Throws "ZLIB stream has not been terminated." (code 256) for a compressing stream
    /// that has not seen `Finish`; it then stays as it was.
    virtual void Detach();
    /// Ends the compressed data: writes what deflate still holds and releases the compressor. The target
    /// stays attached. Does nothing for a stream that is not compressing.
    virtual void Finish();

    /// The zlib compression level of a quality.
    static int LevelForQuality(int quality) noexcept;

    /// Compressing streams only.
    void Write(const void* bytes, int32_t count) override;
    /// Decompressing streams only. A count of 0 or less reads nothing.
    int32_t Read(void* buffer, int32_t count) override;
    /// The target.
    NStream* GetSubstream() override;
    /// Uncompressed bytes written or read since `Attach`.
    int64_t GetPosition() override;
    void Flush() override;
    bool IsEnd() override;
    bool IsOpen() override;

    bool IsCompressing() const noexcept { return compressing_; }

private:
    struct State;

    NStream& Target(const char* operation) const;
    void Release() noexcept;

    bool compressing_ = false;
    NStream* target_ = nullptr;
    std::unique_ptr<State> state_;
    int64_t total_ = 0;
};
