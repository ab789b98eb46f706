#include "../support/DataTestSupport.h"
#include "CryptoTestSupport.h"

#include "data/crypto/NRSAStream.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Contents;
using testsupport::FromHex;
using testsupport::Thrown;
using testsupport::ToHex;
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

TEST(RSAStream, BlocksAreLittleEndianNumbersRaisedToTheExponent) {
    // A 128-bit key from the primes C00000000000004D and E0000000000000C5, each number as the key stream
    // holds it (4 words, least significant first, each little-endian); the blocks computed with an
    // independent program.
    const std::string modulus = FromHex("413B000000000020D7000000000000A8");
    const std::string encoding = FromHex("01000100000000000000000000000000");
    const std::string decoding = FromHex("81B71470EB8F147047CE4932B6CD4972");
    const std::string plain = FromHex("010E1B2835424F5C6976");
    const std::string cipher =
        "A6C2F87962B4C08FF7EFB5FA6431B792B3F2CF9CABA1831508BDF016BE560E6F"; // the second block padded

    NMemoryStream key;
    testsupport::Fill(key, modulus + encoding);
    NMemoryStream target;
    NRSAStream encoder(&target, 128);
    encoder.ReadKey(key, false);
    encoder.Write(plain.data(), static_cast<int32_t>(plain.size()));
    encoder.FlushBlock();
    EXPECT_EQ(ToHex(Contents(target)), cipher);

    testsupport::Fill(key, modulus + decoding);
    NMemoryStream source;
    testsupport::Fill(source, FromHex(cipher));
    NRSAStream decoder(&source, 128);
    decoder.ReadKey(key, true);
    std::string back(32, '\0');
    back.resize(static_cast<size_t>(decoder.Read(back.data(), 32)));
    EXPECT_EQ(back, plain + std::string(6, '\0'));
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
