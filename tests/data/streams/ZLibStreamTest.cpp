/*
 * Compresses and inflates through NZLibStream and checks the results against zlib itself, then
 * turns to damaged input and to the order of calls. Compress and Inflate do the round trip: data
 * go into a compressing stream, Finish ends the compressed data, Detach lets go of the target, and
 * a second stream reads the bytes back. Error codes tell the failures apart: 0 for input that ends
 * too early, 256 for corrupt input or a missing Finish, and 1 for reading from a compressing
 * stream. SocketLikeStream shows how a source that ends with -1 is treated.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

using testsupport::Contents;
using testsupport::Fill;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

std::string Sample(size_t size) {
    std::string data(size, '\0');
    // A fixed start value yields the same bytes in each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Half text-like, half noise: some of it compresses, some does not.
        data[i] = static_cast<char>(i % 2 ? 'a' + (state >> 28) : state >> 24);
    }
    return data;
}

std::string Compress(const std::string& data, int quality) {
    NMemoryStream target;
    NZLibStream zlib(&target, true, quality);
    // Uneven pieces make the data cross internal buffer borders at odd places: 3000 bytes go in as
    // three writes of 777 and one of 669.
    for (size_t at = 0; at < data.size(); at += 777) {
        const size_t piece = std::min<size_t>(777, data.size() - at);
        zlib.Write(data.data() + at, static_cast<int32_t>(piece));
    }
    // While compressing, the position counts the bytes handed in and not the smaller or larger
    // number that reached the target.
    EXPECT_EQ(zlib.GetPosition(), static_cast<int64_t>(data.size()));
    // Finish has to come before Detach, which throws while the compression is still open.
    zlib.Finish();
    zlib.Detach();
    return Contents(target);
}

// The piece size must not exceed the 5000 bytes of the local buffer. Small pieces make the stream
// resume in the middle of its output many times.
std::string Inflate(const std::string& compressed, int32_t piece = 1000) {
    NMemoryStream source;
    Fill(source, compressed);
    NZLibStream zlib(&source, false, 100);
    std::string data;
    char buffer[5000];
    int32_t got;
    while ((got = zlib.Read(buffer, piece)) > 0)
        data.append(buffer, static_cast<size_t>(got));
    return data;
}

/// A source that ends with -1, as a socket does, and counts the reads after its end.
class SocketLikeStream : public NStream {
public:
    explicit SocketLikeStream(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t Read(void* buffer, int32_t count) override {
        // The position advances only by what was copied, so it cannot pass the size and the
        // unsigned difference cannot wrap.
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(bytes_.size() - position_));
        if (n <= 0) {
            // Counted so that a test can prove the inflating stream does not ask again once it has
            // seen the end of the compressed data.
            ++readsAtEnd;
            return -1;
        }
        bytes_.copy(static_cast<char*>(buffer), static_cast<size_t>(n), position_);
        position_ += static_cast<size_t>(n);
        return n;
    }
    int readsAtEnd = 0;

private:
    std::string bytes_;
    size_t position_ = 0;
};

} // namespace

TEST(ZLibStream, RoundTripsAndIsStandardZlibData) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{150001}}) {
        const std::string data = Sample(size);
        const std::string compressed = Compress(data, 100);
        EXPECT_EQ(Inflate(compressed), data) << size;
        EXPECT_EQ(Inflate(compressed, 1), data) << size;
        EXPECT_EQ(Inflate(compressed, 4999), data) << size;

        // zlib itself reads it.
        std::string check(size + 1, '\0');
        // On entry length is the room in the buffer and on return the number of bytes produced.
        // The spare byte lets output that is one byte too long show up in the comparison.
        uLongf length = static_cast<uLongf>(check.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(check.data()), &length,
                             reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
                  Z_OK);
        EXPECT_EQ(check.substr(0, length), data);
    }
}

TEST(ZLibStream, QualitiesMapToLevels) {
    // The table agrees with (quality - 1) / 10 in whole numbers once the quality is held to 1
    // through 100: 50 gives 4, 91 gives 9, and both -20 and 1 give 0.
    const struct {
        int quality;
        int level;
    } cases[] = {{-20, 0}, {0, 0}, {1, 0}, {10, 0}, {11, 1}, {50, 4}, {91, 9}, {100, 9}, {1000, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(NZLibStream::LevelForQuality(c.quality), c.level) << c.quality;
    // Level 0 stores: the data come out larger than they went in.
    const std::string data = Sample(10000);
    EXPECT_GT(Compress(data, 1).size(), data.size());
    EXPECT_LT(Compress(data, 100).size(), data.size());
}

TEST(ZLibStream, DetachRefusesAnUnfinishedCompressionButDestructionDoesNot) {
    NMemoryStream target;
    auto zlib = std::make_unique<NZLibStream>(&target, true, 50);
    zlib->Write("abc", 3);
    const NException e = Thrown([&] { zlib->Detach(); });
    EXPECT_EQ(Utf8(e.Message()), "ZLIB stream has not been terminated.");
    EXPECT_EQ(e.Code(), 256);
    // The refused Detach must leave the stream attached, so that a caller could still finish the
    // compression.
    EXPECT_TRUE(zlib->IsOpen());
    // Destroying the unfinished stream has to pass quietly, since an exception leaving a
    // destructor would end the program. The target was declared first and is still alive here.
    zlib.reset();
}

TEST(ZLibStream, DamagedDataThrowTheirCodes) {
    const std::string compressed = Compress(Sample(20000), 100);

    // Half of the data is valid as far as it goes, so the fault is the missing end and the code is
    // 0, while the changed bytes below give 256 with the same message.
    const NException cut = Thrown([&] { Inflate(compressed.substr(0, compressed.size() / 2)); });
    EXPECT_EQ(Utf8(cut.Message()), "Source compressed stream has invalid content.");
    EXPECT_EQ(cut.Code(), 0);

    std::string flipped = compressed;
    flipped[compressed.size() / 3] ^= 0x5A;
    std::string flippedHeader = compressed;
    // The low four bits of the first zlib byte name the method, 8 for deflate. Flipping the lowest
    // bit makes it 9, so the header itself is refused.
    flippedHeader[0] ^= 0x01;
    for (const std::string& damaged : {flipped, flippedHeader}) {
        const NException corrupt = Thrown([&] { Inflate(damaged); });
        EXPECT_EQ(Utf8(corrupt.Message()), "Source compressed stream has invalid content.");
        EXPECT_EQ(corrupt.Code(), 256);
    }
}

TEST(ZLibStream, AfterADecompressionErrorReadsRepeatTheError) {
    NMemoryStream source;
    Fill(source, "this is not zlib data at all");
    NZLibStream zlib(&source, false, 100);
    char buffer[16];
    EXPECT_EQ(Thrown([&] { zlib.Read(buffer, 16); }).Code(), 256);
    // The second read must fail as well; a 0 here would look like a regular end of the data.
    EXPECT_EQ(Thrown([&] { zlib.Read(buffer, 16); }).Code(), 256);
}

TEST(ZLibStream, ReadsAfterTheEndReturnZeroWithoutTouchingTheTarget) {
    SocketLikeStream source(Compress("hello", 100));
    NZLibStream zlib(&source, false, 100);
    char buffer[5];
    EXPECT_EQ(zlib.Read(buffer, 5), 5); // exactly the data: the end is not yet seen
    // This read comes upon the end mark in the compressed data and returns 0. The source is not
    // read past its last byte, which on a socket could block.
    EXPECT_EQ(zlib.Read(buffer, 5), 0);
    EXPECT_EQ(zlib.Read(buffer, 5), 0);
    EXPECT_EQ(zlib.GetPosition(), 5);
    EXPECT_EQ(source.readsAtEnd, 0);
}

TEST(ZLibStream, ATargetEndingWithMinusOneEndsEarly) {
    const std::string compressed = Compress(Sample(3000), 100);
    // The source stops after 100 bytes, before the compressed data end. Its -1 has to count as a
    // premature end, with the same code 0 as the cut data above.
    SocketLikeStream source(compressed.substr(0, 100));
    NZLibStream zlib(&source, false, 100);
    char buffer[4000];
    EXPECT_EQ(Thrown([&] { zlib.Read(buffer, 4000); }).Code(), 0);
}

TEST(ZLibStream, CompressingStreamsDoNotReadAndDetachedOnesDoNothing) {
    NMemoryStream target;
    NZLibStream zlib(&target, true, 100);
    char byte;
    EXPECT_EQ(Thrown([&] { zlib.Read(&byte, 1); }).Code(), 1);
    zlib.Finish();
    EXPECT_EQ(zlib.GetSubstream(), &target);
    // Attaching a null stream leaves the object closed, with no substream to return.
    zlib.Attach(nullptr, false, 0);
    EXPECT_FALSE(zlib.IsOpen());
    EXPECT_EQ(zlib.GetSubstream(), nullptr);
}
