/*
 * Checks how a buffering stream gathers bytes into blocks, ciphers them and treats a remainder
 * that fills no block. The cipher is trivial, so the expected bytes can be worked out by hand,
 * while the block processor decides on chaining and on the remainder. A test writes, calls
 * FlushBlock to push out the remainder, inspects the stored bytes and decodes them with a fresh
 * reader.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NBufferingStream.h"
#include "data/streams/NMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testsupport::Contents;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

/// A stand-in block cipher: adds a fixed byte to every byte of the block.
class AddingStream : public NBufferingStream {
public:
    AddingStream(NStream* target, int32_t blockSize, bool chained) : NBufferingStream(target) {
        // Without this call the stream keeps its default processor, which does not chain.
        if (chained)
            SetBlockProcessor(std::make_unique<CBCBlockModification>());
        // Adding a byte does not change the length, so plain and processed blocks have the same
        // size.
        SetBlockSizes(blockSize, blockSize);
    }

protected:
    void EncodeBlock(const uint8_t* plain, uint8_t* processed) override {
        // The cast wraps the sum: 0xFF becomes 0x50, and decoding 0x50 wraps back to 0xFF.
        for (int32_t i = 0; i < GetPlainSize(); ++i)
            processed[i] = static_cast<uint8_t>(plain[i] + 0x51);
    }
    void DecodeBlock(const uint8_t* processed, uint8_t* plain) override {
        for (int32_t i = 0; i < GetPlainSize(); ++i)
            plain[i] = static_cast<uint8_t>(processed[i] - 0x51);
    }
};

// Never sets its block sizes, so reads and writes must be refused before the empty cipher methods
// matter.
class Unset : public NBufferingStream {
public:
    using NBufferingStream::NBufferingStream;

protected:
    void EncodeBlock(const uint8_t*, uint8_t*) override {}
    void DecodeBlock(const uint8_t*, uint8_t*) override {}
};

// With blocks of 8 this makes two full blocks and a tail of four, "ghij".
const std::string kTwenty = "0123456789abcdefghij";

// A piece may be at most 64 bytes, the size of the buffer. The extra read checks that the end is
// reported again as 0.
std::string ReadBack(const std::string& stored, bool chained, int32_t piece) {
    NMemoryStream source;
    testsupport::Fill(source, stored);
    AddingStream reader(&source, 8, chained);
    std::string data;
    char buffer[64];
    int32_t got;
    while ((got = reader.Read(buffer, piece)) > 0)
        data.append(buffer, static_cast<size_t>(got));
    EXPECT_EQ(reader.Read(buffer, piece), 0);
    return data;
}

} // namespace

TEST(BufferingStream, ChainedBlocksRoundTripWithAnUnencodedTail) {
    NMemoryStream target;
    AddingStream writer(&target, 8, true);
    // Seven bytes stop one short of a block, so the second write has to complete the first block
    // before it starts the next.
    writer.Write(kTwenty.data(), 7);
    writer.Write(kTwenty.data() + 7, 13);
    // The four bytes of the tail fill no block and reach the target only through this call.
    writer.FlushBlock();
    const std::string stored = Contents(target);
    ASSERT_EQ(stored.size(), 20u);

    // First block against a chain of zeros, second against the first cipher block.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<uint8_t>(stored[i]), static_cast<uint8_t>(kTwenty[i] + 0x51));
    // For i = 8, '8' (0x38) xor the stored 0x81 gives 0xB9, and adding 0x51 wraps to 0x0A.
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(static_cast<uint8_t>(stored[i]), static_cast<uint8_t>((kTwenty[i] ^ stored[i - 8]) + 0x51));
    // The tail travels as its bytes xor the last full plain block.
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(static_cast<uint8_t>(stored[i]), static_cast<uint8_t>(kTwenty[i] ^ kTwenty[i - 8]));

    // The sizes fall below, on and above the block size, so reads end inside blocks as well as on
    // their borders.
    for (int32_t piece : {1, 3, 8, 20, 64})
        EXPECT_EQ(ReadBack(stored, true, piece), kTwenty) << piece;
}

TEST(BufferingStream, ChainedDataShorterThanABlockTravelInClear) {
    NMemoryStream target;
    AddingStream writer(&target, 8, true);
    writer.Write("abc", 3);
    writer.FlushBlock();
    // No full block came before, so the tail has nothing to be mixed with and stays as it is.
    EXPECT_EQ(Contents(target), "abc");
    EXPECT_EQ(ReadBack("abc", true, 10), "abc");
}

TEST(BufferingStream, TheDefaultProcessorPadsTheLastBlockWithZeros) {
    NMemoryStream target;
    AddingStream writer(&target, 8, false);
    writer.Write(kTwenty.data(), 20);
    writer.FlushBlock();
    writer.FlushBlock(); // nothing pending
    ASSERT_EQ(target.GetSize(), 24);
    // The four zeros of padding come back as data; a caller who needs the exact length has to keep
    // it elsewhere.
    EXPECT_EQ(ReadBack(Contents(target), false, 5), kTwenty + std::string(4, '\0'));
}

TEST(BufferingStream, ASourceEndingWithMinusOneEndsTheData) {
    class MinusOne : public NStream {
    public:
        int32_t Read(void*, int32_t) override { return -1; }
    } source;
    // The source reports its end as -1, which the reader must turn into 0 and not take for a
    // length.
    AddingStream reader(&source, 8, true);
    char buffer[8];
    EXPECT_EQ(reader.Read(buffer, 8), 0);
}

TEST(BufferingStream, BlockSizesMustBeSetFirst) {
    NMemoryStream target;
    Unset stream(&target);
    char buffer[4] = {};
    for (const NException& e :
         {Thrown([&] { stream.Write(buffer, 4); }), Thrown([&] { stream.Read(buffer, 4); })}) {
        EXPECT_EQ(Utf8(e.Message()), "Buffering stream has not been initialized.");
        EXPECT_EQ(e.Code(), 258);
    }
}
