#include "../support/DataTestSupport.h"

#include "data/crypto/NRSAStream.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Contents;
using testsupport::Thrown;
using testsupport::Utf8;

namespace {

std::string Message(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 13 + 1);
    return bytes;
}

std::string Encode(NRSAStream& keys, const std::string& data) {
    NMemoryStream target;
    NMemoryStream key;
    keys.WriteKey(key, false);
    key.Seek(0, NSeekOrigin::Start);
    NRSAStream encoder(&target, keys.GetPlainSize() * 16);
    encoder.ReadKey(key, false);
    encoder.Write(data.data(), static_cast<int32_t>(data.size()));
    encoder.FlushBlock();
    return Contents(target);
}

std::string Decode(NRSAStream& keys, const std::string& data) {
    NMemoryStream source;
    testsupport::Fill(source, data);
    NMemoryStream key;
    keys.WriteKey(key, true);
    key.Seek(0, NSeekOrigin::Start);
    NRSAStream decoder(&source, keys.GetPlainSize() * 16);
    decoder.ReadKey(key, true);
    std::string plain(data.size(), '\0');
    const int32_t got = decoder.Read(plain.data(), static_cast<int32_t>(plain.size()));
    plain.resize(static_cast<size_t>(got));
    return plain;
}

} // namespace

TEST(RSAStream, KeyLengthsRoundUpToWholeBlocks) {
    const struct {
        int32_t bits;
        int32_t plain;
        int32_t processed;
    } cases[] = {
        {64, 4, 8}, {65, 8, 16}, {1000, 64, 128}, {1024, 64, 128}, {NRSAStream::kMaxKeyBits, 400, 800}};
    for (const auto& c : cases) {
        NRSAStream stream(nullptr, c.bits);
        EXPECT_EQ(stream.GetPlainSize(), c.plain) << c.bits;
        EXPECT_EQ(stream.GetProcessedSize(), c.processed) << c.bits;
        EXPECT_EQ(stream.GetModulus().GetCount(), c.processed / 4);
    }
}

TEST(RSAStream, RefusesKeysTheArithmeticCannotHold) {
    NRSAStream stream(nullptr, 0);
    for (int32_t bits : {NRSAStream::kMaxKeyBits + 1, 100000, -64}) {
        const NException e = Thrown([&] { stream.SetKeyLength(bits); });
        EXPECT_EQ(Utf8(e.Message()), "Key length of " + std::to_string(bits) + " bits is not supported.");
    }
    EXPECT_EQ(Utf8(Thrown([&] { stream.SetKeyText("x"); }).Message()),
              "Service \"set crypto-stream key in text form\" is not implemented.");
}

TEST(RSAStream, GeneratedKeysCarryDataThroughWrittenAndReadKeys) {
    NRSAStream keys(nullptr, 1024);
    keys.GenerateKeys(false);
    EXPECT_EQ(keys.GetEncodingExponent().Words()[0], 65537u);
    const std::string data = Message(100);
    const std::string encoded = Encode(keys, data);
    ASSERT_EQ(encoded.size(), 256u); // two blocks, the second one padded
    EXPECT_NE(encoded.substr(0, 64), data.substr(0, 64));
    EXPECT_EQ(Decode(keys, encoded), data + std::string(28, '\0'));
}

TEST(RSAStream, RandomExponentsWorkToo) {
    NRSAStream keys(nullptr, 128);
    keys.GenerateKeys(true);
    EXPECT_NE(keys.GetEncodingExponent().Words()[0], 65537u);
    const std::string data = Message(40);
    EXPECT_EQ(Decode(keys, Encode(keys, data)), data);
}

TEST(RSAStream, AShortKeySourceThrowsAndKeepsTheKey) {
    NRSAStream keys(nullptr, 128);
    keys.GenerateKeys(false);
    const NString before = keys.GetModulus().ToHexText();
    NMemoryStream source;
    testsupport::Fill(source, std::string(20, 'x'));
    EXPECT_EQ(Thrown([&] { keys.ReadKey(source, false); }).Code(), 256);
    EXPECT_EQ(keys.GetModulus().ToHexText(), before);
}
