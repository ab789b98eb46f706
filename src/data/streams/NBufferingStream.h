#pragma once

#include "data/streams/NStream.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Cuts the data into blocks of a fixed size and hands each block to a transform (a block cipher) on its
/// way to or from the target, which it does not own.
///
/// Blocks have a plain size (as the user of the stream sees them) and a processed size (as they lie on the
/// target). A replaceable block processor prepares each block and may pass a block on untransformed; the
/// default one pads the last block with zero bytes, so the target holds whole processed blocks. A stream
/// is either written, and then `FlushBlock`ed once after the last `Write` (the destructor does not), or
/// read; the two directions are not mixed on one object. Both sizes must be set before use ("Buffering
/// stream has not been initialized.", code 258).
class NBufferingStream : public NStream {
public:
    /// Prepares blocks before and after the transform. The default passes every block to the transform
    /// and pads a short block with zero bytes.
    class BlockModificationProcessor {
    public:
        virtual ~BlockModificationProcessor();
        /// Stores both sizes.
        virtual void Initialize(int32_t plainSize, int32_t processedSize);
        /// Before a plain block of `length` bytes is encoded: true to encode the (whole) block, false to
        /// write its `length` bytes as they are then. Fills the block beyond `length` with zero bytes.
        virtual bool BeforeEncode(uint8_t* block, int32_t& length);
        /// After encoding; returns the processed size.
        virtual int32_t AfterEncode(uint8_t* block);
        /// Before `length` bytes read from the target are decoded: true to decode the block, false to give
        /// out its `length` bytes as they are then. True.
        virtual bool BeforeDecode(uint8_t* block, int32_t& length);
        /// After decoding; returns the plain size.
        virtual int32_t AfterDecode(uint8_t* block);

    protected:
        int32_t plainSize_ = 0;
        int32_t processedSize_ = 0;
    };

    /// Cipher-block chaining: every full block is encoded as E(P xor previous C), the first one against a
    /// chain of zero bytes. The short last block travels unencoded, as its bytes xor the last full plain
    /// block (in clear when the data are shorter than one block). When the two sizes differ only the first
    /// min(plain, processed) bytes of each block take part in the chaining.
    class CBCBlockModification : public BlockModificationProcessor {
    public:
        /// Also clears both chains.
        void Initialize(int32_t plainSize, int32_t processedSize) override;
        bool BeforeEncode(uint8_t* block, int32_t& length) override;
        int32_t AfterEncode(uint8_t* block) override;
        bool BeforeDecode(uint8_t* block, int32_t& length) override;
        int32_t AfterDecode(uint8_t* block) override;

    private:
        int32_t chainLength_ = 0;
        std::vector<uint8_t> lastPlain_; ///< the last full plain block (while decoding: the block received)
        std::vector<uint8_t> lastProcessed_; ///< the last full processed block
        int32_t lastLength_ = 0;
    };

    /// No block sizes, no buffers and no processor yet.
    explicit NBufferingStream(NStream* target) noexcept;
    ~NBufferingStream() override;

    /// Resizes both blocks, clears both positions and initialises the processor (a default one when none
    /// is set). Negative sizes count as 0.
    void SetBlockSizes(int32_t plainSize, int32_t processedSize);
    /// Takes `processor` (a default one when null) in place of the current one, initialised with the block
    /// sizes when both are set.
    void SetBlockProcessor(std::unique_ptr<BlockModificationProcessor> processor);

    int32_t GetPlainSize() const noexcept { return static_cast<int32_t>(plain_.size()); }
    int32_t GetProcessedSize() const noexcept { return static_cast<int32_t>(processed_.size()); }
    NStream* GetTarget() const noexcept { return target_; }

    void Write(const void* bytes, int32_t count) override;
    /// A count of 0 or less reads nothing; a target read below 1 is the end of the data.
    int32_t Read(void* buffer, int32_t count) override;

    /// Writes the last, partial block; nothing when none is pending.
    virtual void FlushBlock();

protected:
    /// Turns a plain block (plain size) into a processed block (processed size).
    virtual void EncodeBlock(const uint8_t* plain, uint8_t* processed) = 0;
    /// Turns a processed block into a plain block.
    virtual void DecodeBlock(const uint8_t* processed, uint8_t* plain) = 0;

private:
    void CheckSizes() const;
    NStream& Target() const;
    /// Encodes (or passes on) the plain block of `length` bytes and writes it to the target.
    void WritePlainBlock(int32_t length);

    NStream* target_;
    std::vector<uint8_t> plain_;
    std::vector<uint8_t> processed_;
    int32_t plainPosition_ = 0;
    int32_t processedPosition_ = 0;
    int32_t heldLength_ = 0;
    std::unique_ptr<BlockModificationProcessor> processor_;
};
