#pragma once

#include "data/streams/NStream.h"

#include <cstdint>
#include <vector>

/// The base of the write-only digest streams: write the message, call `Finish`, then take the digest with
/// `WriteDigest` or `GetDigestText`. `Initialize` starts a new message on the same object.
///
/// The base collects written bytes into blocks of its block size and hands each full block to
/// `ProcessBlock`; a stream with block size 0 has no blocks of the base and must replace `Write`.
class NHashStream : public NStream {
public:
    ~NHashStream() override;

    /// Collects the bytes into blocks. Throws "Cryptographic hash stream has not been initialized." (code 0)
    /// when the block size is 0.
    void Write(const void* bytes, int32_t count) override;

    /// Starts a new message.
    virtual void Initialize();
    /// Ends the message: a pending partial block is filled with zero bytes and processed.
    virtual void Finish();
    /// Writes the digest to `target`.
    virtual void WriteDigest(NStream& target) = 0;
    /// Size of the digest in bytes.
    virtual int32_t GetDigestSize() const = 0;

    /// The digest as upper-case hexadecimal text, two digits a byte; after `Finish`.
    NString GetDigestText();

protected:
    /// `blockSize` bytes a block; 0 for a stream with its own `Write`.
    explicit NHashStream(int32_t blockSize);

    /// Processes one full block; does nothing here.
    virtual void ProcessBlock(const uint8_t* block);

    /// Bytes collected in the current block.
    int32_t GetFill() const noexcept { return fill_; }
    uint8_t* GetBlock() noexcept { return block_.data(); }
    void SetFill(int32_t fill) noexcept { fill_ = fill; }

private:
    int32_t blockSize_;
    int32_t fill_ = 0;
    std::vector<uint8_t> block_;
};
