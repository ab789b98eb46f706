/*
 * Cuts a message written in pieces of any size into fixed blocks for a derived digest. Write fills
 * block_ and passes it to ProcessBlock when full, so between calls fill_ stays below the block
 * size. Finish flushes the remainder.
 */
#include "data/crypto/NHashStream.h"

#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

#include <algorithm>
#include <cstring>

// A negative size counts as 0. blockSize_ is declared before block_, so it is already set when the
// buffer is sized from it.
NHashStream::NHashStream(int32_t blockSize)
    : blockSize_(std::max(blockSize, 0)), block_(static_cast<size_t>(blockSize_)) {}

NHashStream::~NHashStream() = default;

void NHashStream::Write(const void* bytes, int32_t count) {
    if (blockSize_ <= 0)
        throw NException(NTranslate("Cryptographic hash stream has not been initialized."),
                         NDataError::kGeneral);
    const auto* source = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        // With 64-byte blocks and 60 bytes pending, writing 10 takes 4, processes the block and
        // keeps 6.
        const int32_t piece = std::min(count, blockSize_ - fill_);
        std::memcpy(block_.data() + fill_, source, static_cast<size_t>(piece));
        fill_ += piece;
        source += piece;
        count -= piece;
        if (fill_ == blockSize_) {
            ProcessBlock(block_.data());
            fill_ = 0;
        }
    }
}

void NHashStream::Initialize() {
    fill_ = 0;
}

void NHashStream::Finish() {
    // A message that ends on a block boundary gets no extra block.
    if (fill_ > 0) {
        std::memset(block_.data() + fill_, 0, static_cast<size_t>(blockSize_ - fill_));
        ProcessBlock(block_.data());
        fill_ = 0;
    }
}

void NHashStream::ProcessBlock(const uint8_t*) {}

NString NHashStream::GetDigestText() {
    NMemoryStream digest;
    WriteDigest(digest);
    return digest.ReadAllAsHexText(true);
}
