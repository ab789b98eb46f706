/*
 * Gathers written bytes into full plain blocks, passes each through the processor's hooks around
 * EncodeBlock and writes the result to the target; Read runs the reverse path through DecodeBlock.
 * Both directions share the two block buffers and their positions: while writing, plainPosition_
 * counts the bytes gathered, and while reading, it marks how much of the decoded block was handed
 * out. The CBC processor carries its chains from block to block, so blocks must pass through it in
 * order from the first one. SetBlockSizes must come before any transfer.
 */
#include "data/streams/NBufferingStream.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>
#include <cstring>

using Processor = NBufferingStream::BlockModificationProcessor;
using CBC = NBufferingStream::CBCBlockModification;

Processor::~BlockModificationProcessor() = default;

void Processor::Initialize(int32_t plainSize, int32_t processedSize) {
    plainSize_ = plainSize;
    processedSize_ = processedSize;
}

bool Processor::BeforeEncode(uint8_t* block, int32_t& length) {
    // With a plain size of 16 and a length of 10, bytes 10 to 15 become zero; a negative length
    // counts as 0 and clears the whole block.
    if (length < plainSize_)
        std::memset(block + std::max(length, 0), 0, static_cast<size_t>(plainSize_ - std::max(length, 0)));
    return true;
}

int32_t Processor::AfterEncode(uint8_t*) {
    return processedSize_;
}

bool Processor::BeforeDecode(uint8_t*, int32_t&) {
    return true;
}

int32_t Processor::AfterDecode(uint8_t*) {
    return plainSize_;
}

void CBC::Initialize(int32_t plainSize, int32_t processedSize) {
    BlockModificationProcessor::Initialize(plainSize, processedSize);
    // Keeps the copies and xor loops within both block sizes: sizes 16 and 20 give a chain of 16.
    chainLength_ = std::min(plainSize, processedSize);
    lastPlain_.assign(static_cast<size_t>(chainLength_), 0);
    lastProcessed_.assign(static_cast<size_t>(chainLength_), 0);
    lastLength_ = 0;
}

namespace {

void XorInto(uint8_t* block, const uint8_t* chain, int32_t count) noexcept {
    for (int32_t i = 0; i < count; ++i)
        block[i] ^= chain[i];
}

} // namespace

bool CBC::BeforeEncode(uint8_t* block, int32_t& length) {
    lastLength_ = length;
    if (length < plainSize_) {
        // A partial block is masked with the last plain block, which the reading side also has
        // once it decoded that block. Xor is its own inverse, so BeforeDecode applies the same
        // step. Before the first full block the chain is zero and the bytes stay unchanged.
        XorInto(block, lastPlain_.data(), std::clamp(length, 0, chainLength_));
        return false;
    }
    // The plain bytes must be saved before the xor below overwrites the block in place.
    std::memcpy(lastPlain_.data(), block, static_cast<size_t>(chainLength_));
    XorInto(block, lastProcessed_.data(), chainLength_);
    return true;
}

int32_t CBC::AfterEncode(uint8_t* block) {
    std::memcpy(lastProcessed_.data(), block, static_cast<size_t>(chainLength_));
    return processedSize_;
}

bool CBC::BeforeDecode(uint8_t* block, int32_t& length) {
    lastLength_ = length;
    if (length < processedSize_) {
        XorInto(block, lastPlain_.data(), std::clamp(length, 0, chainLength_));
        return false;
    }
    // Parks the received bytes, because AfterDecode needs them as the next chain and is handed
    // just the decoded block.
    std::memcpy(lastPlain_.data(), block, static_cast<size_t>(chainLength_));
    return true;
}

// The decoded block is still P xor previous C, so the xor with lastProcessed_ yields P: previous
// 0x0F and decoded 0x3C give 0x33. The order in the loop matters, as the parked byte must move to
// lastProcessed_ before the plain byte takes its place.
int32_t CBC::AfterDecode(uint8_t* block) {
    for (int32_t i = 0; i < chainLength_; ++i) {
        const uint8_t plain = lastProcessed_[i] ^ block[i];
        block[i] = plain;
        lastProcessed_[i] = lastPlain_[i];
        lastPlain_[i] = plain;
    }
    return plainSize_;
}

NBufferingStream::NBufferingStream(NStream* target) noexcept : target_(target) {}

NBufferingStream::~NBufferingStream() = default;

void NBufferingStream::SetBlockSizes(int32_t plainSize, int32_t processedSize) {
    plain_.assign(static_cast<size_t>(std::max(plainSize, 0)), 0);
    processed_.assign(static_cast<size_t>(std::max(processedSize, 0)), 0);
    plainPosition_ = processedPosition_ = heldLength_ = 0;
    if (!processor_)
        processor_ = std::make_unique<BlockModificationProcessor>();
    processor_->Initialize(GetPlainSize(), GetProcessedSize());
}

void NBufferingStream::SetBlockProcessor(std::unique_ptr<BlockModificationProcessor> processor) {
    processor_ = processor ? std::move(processor) : std::make_unique<BlockModificationProcessor>();
    // Without both sizes the processor stays uninitialised until SetBlockSizes does it, so the two
    // setters may be called in either order.
    if (!plain_.empty() && !processed_.empty())
        processor_->Initialize(GetPlainSize(), GetProcessedSize());
}

void NBufferingStream::CheckSizes() const {
    if (plain_.empty() || processed_.empty())
        throw NException(NTranslate("Buffering stream has not been initialized."), NDataError::kNotSetUp);
}

NStream& NBufferingStream::Target() const {
    if (target_ == nullptr)
        throw NException(NTranslate("Buffering stream has not been initialized."), NDataError::kNotSetUp);
    return *target_;
}

void NBufferingStream::WritePlainBlock(int32_t length) {
    NStream& target = Target();
    if (processor_->BeforeEncode(plain_.data(), length)) {
        EncodeBlock(plain_.data(), processed_.data());
        processor_->AfterEncode(processed_.data());
        target.Write(processed_.data(), GetProcessedSize());
    } else {
        // BeforeEncode takes the length by reference and may change it, hence the clamp to the
        // block.
        target.Write(plain_.data(), std::clamp(length, 0, GetPlainSize()));
    }
}

void NBufferingStream::Write(const void* bytes, int32_t count) {
    CheckSizes();
    const auto* source = static_cast<const uint8_t*>(bytes);
    const int32_t plainSize = GetPlainSize();
    // Runs once for each block that becomes full, so afterwards plainPosition_ is below plainSize.
    // With blocks of 16, 10 bytes held and 30 arriving, room is 6, then 16, and 8 bytes stay held.
    while (count >= plainSize - plainPosition_) {
        const int32_t room = plainSize - plainPosition_;
        std::memcpy(plain_.data() + plainPosition_, source, static_cast<size_t>(room));
        WritePlainBlock(plainSize);
        plainPosition_ = 0;
        source += room;
        count -= room;
    }
    if (count > 0) {
        std::memcpy(plain_.data() + plainPosition_, source, static_cast<size_t>(count));
        plainPosition_ += count;
    }
}

void NBufferingStream::FlushBlock() {
    // Data that ended on a block boundary leave nothing held, so no extra block is written.
    if (plainPosition_ < 1)
        return;
    CheckSizes();
    WritePlainBlock(plainPosition_);
    plainPosition_ = processedPosition_ = 0;
}

int32_t NBufferingStream::Read(void* buffer, int32_t count) {
    CheckSizes();
    if (count <= 0)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    const int32_t plainSize = GetPlainSize();
    const int32_t processedSize = GetProcessedSize();
    int32_t given = 0;

    // The rest of a decoded block, then the rest of a block passed on untransformed.
    if (plainPosition_ > 0) {
        const int32_t piece = std::min(plainSize - plainPosition_, count);
        std::memcpy(out, plain_.data() + plainPosition_, static_cast<size_t>(piece));
        // If the block runs out exactly here, plainPosition_ ends up equal to plainSize; the next
        // call then copies 0 bytes and resets it.
        if (piece == count) {
            plainPosition_ += piece;
            return count;
        }
        plainPosition_ = 0;
        given = piece;
    }
    if (processedPosition_ > 0) {
        // Bounded by heldLength_ and not by the block size, since an untransformed block can be
        // short.
        const int32_t piece = std::min(heldLength_ - processedPosition_, count - given);
        std::memcpy(out + given, processed_.data() + processedPosition_, static_cast<size_t>(piece));
        if (given + piece == count) {
            processedPosition_ += piece;
            return count;
        }
        processedPosition_ = 0;
        given += piece;
    }

    NStream& target = Target();
    while (given < count) {
        const int32_t got = target.Read(processed_.data(), processedSize);
        // The end of the target shows up as a count smaller than the one asked for, not as an
        // exception.
        if (got < 1)
            return given;
        int32_t length = std::min(got, processedSize);
        if (processor_->BeforeDecode(processed_.data(), length)) {
            DecodeBlock(processed_.data(), plain_.data());
            processor_->AfterDecode(plain_.data());
            const int32_t piece = std::min(plainSize, count - given);
            std::memcpy(out + given, plain_.data(), static_cast<size_t>(piece));
            given += piece;
            // A nonzero position marks this block as the one to drain on the next call; the other
            // position is cleared so that one leftover is pending at a time.
            plainPosition_ = piece;
            processedPosition_ = 0;
        } else {
            length = std::clamp(length, 0, processedSize);
            const int32_t piece = std::min(length, count - given);
            std::memcpy(out + given, processed_.data(), static_cast<size_t>(piece));
            given += piece;
            processedPosition_ = piece;
            heldLength_ = length;
            plainPosition_ = 0;
        }
    }
    return count;
}
