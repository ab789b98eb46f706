#include "../support/DataTestSupport.h"
#include "CryptoTestSupport.h"

#include "data/crypto/NBlowfishStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testsupport::Contents;
using testsupport::FromHex;
using testsupport::Thrown;
using testsupport::ToHex;
using testsupport::Utf8;

namespace {

/// Each 4-byte group reversed: the block layout of the stream against the usual big-endian halves.
std::string SwapHalves(std::string bytes) {
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                     bytes.begin() + static_cast<std::ptrdiff_t>(i) + 4);
    return bytes;
}

void LoadKey(NBlowfishStream& stream, const std::string& key) {
    NMemoryStream source;
    testsupport::Fill(source, key);
    stream.ReadKey(source, false);
}

std::string Encrypt(const std::string& key, const std::string& data) {
    NMemoryStream target;
    NBlowfishStream cipher(&target);
    LoadKey(cipher, key);
    cipher.Write(data.data(), static_cast<int32_t>(data.size()));
    cipher.FlushBlock();
    return Contents(target);
}

std::string Decrypt(const std::string& key, const std::string& data) {
    NMemoryStream source;
    testsupport::Fill(source, data);
    NBlowfishStream cipher(&source);
    LoadKey(cipher, key);
    std::string plain(data.size() + 8, '\0');
    const int32_t got = cipher.Read(plain.data(), static_cast<int32_t>(plain.size()));
    return plain.substr(0, static_cast<size_t>(got));
}

std::string Repeated(const std::string& key) {
    std::string full;
    while (full.size() < 56)
        full += key;
    return full.substr(0, 56);
}

} // namespace

TEST(BlowfishStream, EnciphersThePublishedVectors) {
    // Eight-byte keys repeated over the 56-byte key buffer schedule exactly like the short keys themselves.
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& v : vectors) {
        const std::string key = Repeated(FromHex(v.key));
        const std::string plain = SwapHalves(FromHex(v.plain));
        EXPECT_EQ(ToHex(SwapHalves(Encrypt(key, plain))), v.cipher) << v.key;
        EXPECT_EQ(Decrypt(key, SwapHalves(FromHex(v.cipher))), plain) << v.key;
    }
}

TEST(BlowfishStream, ChainsBlocksAndKeepsTheTailOutsideTheCipher) {
    // Computed with an independent implementation of the cipher, chained as the stream chains.
    const std::string key =
        FromHex("0B30557A9FC4E90E33587DA2C7EC11365B80A5CAEF14395E83A8CDF2173C6186ABD0F51A3F648"
                "9AED3F81D42678CB1D6FB20456A8FB4D9FE");
    const std::string data = "The quick brown fox jumps over the lazy dog";
    const std::string expected =
        "C5171444FBB79021B5EE1D3B418F60A53E30D8E7C12A8EE2B53E775C63965E4ADDAC44D2DC0CEA7D0C0A47";
    EXPECT_EQ(ToHex(Encrypt(key, data)), expected);
    EXPECT_EQ(Decrypt(key, FromHex(expected)), data);
}

TEST(BlowfishStream, ATextKeyIsTheSameAsItsBytesFollowedByZeros) {
    NMemoryStream target;
    NBlowfishStream cipher(&target);
    cipher.SetKeyText("abc");
    cipher.Write("12345678", 8);
    cipher.FlushBlock();
    EXPECT_EQ(Contents(target), Encrypt(std::string("abc") + std::string(53, '\0'), "12345678"));
    // Computed with an independent implementation of the cipher.
    EXPECT_EQ(ToHex(Contents(target)), "DF785DF1011DD41D");
}

TEST(BlowfishStream, GeneratedKeysDifferAndRoundTripThroughWriteKey) {
    NMemoryStream firstKey, secondKey;
    NBlowfishStream first(nullptr), second(nullptr);
    first.GenerateKeys(false);
    second.GenerateKeys(false);
    first.WriteKey(firstKey, false);
    second.WriteKey(secondKey, false);
    ASSERT_EQ(firstKey.GetSize(), 56);
    EXPECT_NE(Contents(firstKey), Contents(secondKey));
    const std::string message = "generated keys carry the data both ways";
    EXPECT_EQ(Decrypt(Contents(firstKey), Encrypt(Contents(firstKey), message)), message);
}

TEST(BlowfishStream, AShortKeySourceThrowsAndKeepsTheKey) {
    NMemoryStream target;
    NBlowfishStream cipher(&target);
    cipher.SetKeyText("kept");
    NMemoryStream shortSource;
    testsupport::Fill(shortSource, std::string(55, 'k'));
    const NException e = Thrown([&] { cipher.ReadKey(shortSource, false); });
    EXPECT_EQ(Utf8(e.Message()), "Could not read required data from stream.");
    EXPECT_EQ(e.Code(), 256);
    NMemoryStream key;
    cipher.WriteKey(key, false);
    EXPECT_EQ(Contents(key), std::string("kept") + std::string(52, '\0'));
}

TEST(CryptoStream, TheBaseOffersNoKeyLengthAndNoTextKey) {
    class KeysOnly : public NCryptoStream {
    public:
        KeysOnly() : NCryptoStream(nullptr) {}
        void GenerateKeys(bool) override {}
        void WriteKey(NStream&, bool) override {}
        void ReadKey(NStream&, bool) override {}

    protected:
        void EncodeBlock(const uint8_t*, uint8_t*) override {}
        void DecodeBlock(const uint8_t*, uint8_t*) override {}
    } base;
    const NException length = Thrown([&] { base.SetKeyLength(128); });
    EXPECT_EQ(Utf8(length.Message()), "Service \"set crypto key length\" is not implemented.");
    EXPECT_EQ(length.Code(), 1);
    const NException text = Thrown([&] { base.SetKeyText("key"); });
    EXPECT_EQ(Utf8(text.Message()), "Service \"set crypto-stream key in text form\" is not implemented.");
    EXPECT_EQ(text.Code(), 1);
}
