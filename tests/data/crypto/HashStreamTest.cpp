#include "../support/DataTestSupport.h"

#include "data/crypto/NMD5Stream.h"
#include "data/crypto/NRIPEMDStream.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Thrown;
using testsupport::Utf8;

namespace {

std::string Digest(NHashStream& hash, const std::string& message, size_t piece = 1000) {
    hash.Initialize();
    for (size_t at = 0; at < message.size(); at += piece)
        hash.Write(message.data() + at, static_cast<int32_t>(std::min(piece, message.size() - at)));
    hash.Finish();
    return Utf8(hash.GetDigestText());
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

struct Vector {
    std::string message;
    const char* md5;
    const char* ripemd160;
};

// RFC 1321 and the RIPEMD-160 authors' vectors, and pattern messages around the block boundaries digested
// by an independent implementation.
const Vector kVectors[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E", "9C1185A5C5E9FC54612808977EE8F548B2258D31"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0", "5D0689EF49D2FAE572B881B123A85FFA21595F36"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B",
     "F71C27109C692C1B56BBDCEB5B9D2865B3708DBC"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215EF0796A20BCAAAE116D3876C664A",
     "12A053384A9C0C88E405A06C27DCF49ADA62EB2B"},
    {Pattern(55), "52C0E574E1198DE5FE3F8F11440DCB1B", "CED4A416D2EDDC4C54A59C57FA299BC86AF70DE9"},
    {Pattern(56), "46C9907FC908EE68B1E7B8E71286A518", "581330764DCFAA5BBE4DE58601AA56A838CC58D7"},
    {Pattern(63), "A62F6D59E837867693F042F5B8F5A236", "F946627DF85129E38A6142B694AED087F2F85D71"},
    {Pattern(64), "7160B8FB5E9E4023D549C3971FBAEEAD", "6049FC18ACB2BA0205D12FBF2EBC57628031D28C"},
    {Pattern(65), "70BD662E7AEFBDA85A0F7244167B7897", "A03BC7711AF42632CE8E675ADBDC1D690A850F07"},
    {Pattern(119), "E84905D4214F4D1CA56C2CDCC152B143", "22D9D4F2A6368B58145202E9FFA1479F0A13FD11"},
    {Pattern(120), "E3EB5A6C8669EA01A8C185B8ABC8A5DC", "C7CA324844FCB190FB8A9E7D843251391E2556DE"},
    {Pattern(200), "4C79B81AC94BAD7A875519CE6B964C66", "F0BAF659F03EF83A60F285713015DFAB21A82E51"},
};

std::string Digits() {
    std::string digits;
    for (int i = 0; i < 8; ++i)
        digits += "1234567890";
    return digits;
}

} // namespace

TEST(HashStream, DigestsMatchPublishedAndIndependentVectorsInAnyPieces) {
    NMD5Stream md5;
    NRIPEMDStream ripemd;
    for (const Vector& v : kVectors) {
        for (size_t piece : {size_t{1}, size_t{13}, size_t{64}, size_t{1000}}) {
            EXPECT_EQ(Digest(md5, v.message, piece), v.md5) << v.message.size() << " / " << piece;
            EXPECT_EQ(Digest(ripemd, v.message, piece), v.ripemd160) << v.message.size() << " / " << piece;
        }
    }
    EXPECT_EQ(Digest(md5, Digits()), "57EDF4A22BE3C955AC49DA2E2107B67A");
    EXPECT_EQ(Digest(ripemd, Digits()), "9B752E45573D4B39F4DBD3323CAB82BF63326BFB");
    const std::string million(1000000, 'a');
    EXPECT_EQ(Digest(md5, million, 4099), "7707D6AE4E027C70EEA2A935C2296F21");
    EXPECT_EQ(Digest(ripemd, million, 4099), "52783243C1697BDBE16D37F97F68F08325DC1528");
}

TEST(HashStream, DigestSizesAndBytes) {
    NMD5Stream md5;
    NRIPEMDStream ripemd;
    EXPECT_EQ(md5.GetDigestSize(), 16);
    EXPECT_EQ(ripemd.GetDigestSize(), 20);
    md5.Write("abc", 3);
    md5.Finish();
    NMemoryStream digest;
    md5.WriteDigest(digest);
    EXPECT_EQ(testsupport::Contents(digest).substr(0, 4), "\x90\x01\x50\x98");
}

TEST(HashStream, AVariantGivesADigestOfItsOwn) {
    NMD5Stream standard;
    NMD5Stream variant(3);
    EXPECT_NE(Digest(variant, "abc"), Digest(standard, "abc"));
    EXPECT_EQ(Digest(variant, "abc"), Digest(variant, "abc"));
}

TEST(HashStream, AStreamWithoutBlocksRefusesWrites) {
    class Unset : public NHashStream {
    public:
        Unset() : NHashStream(0) {}
        void WriteDigest(NStream&) override {}
        int32_t GetDigestSize() const override { return 0; }
    } hash;
    const NException e = Thrown([&] { hash.Write("x", 1); });
    EXPECT_EQ(Utf8(e.Message()), "Cryptographic hash stream has not been initialized.");
    EXPECT_EQ(e.Code(), 0);
}

TEST(HashStream, TheBaseZeroFillsAndProcessesThePendingBlock) {
    class Collector : public NHashStream {
    public:
        Collector() : NHashStream(4) {}
        void WriteDigest(NStream& target) override {
            target.Write(seen.data(), static_cast<int32_t>(seen.size()));
        }
        int32_t GetDigestSize() const override { return 0; }
        std::string seen;

    protected:
        void ProcessBlock(const uint8_t* block) override {
            seen.append(reinterpret_cast<const char*>(block), 4);
        }
    } hash;
    hash.Write("abcdef", 6);
    EXPECT_EQ(hash.seen, "abcd");
    hash.Finish();
    EXPECT_EQ(hash.seen, std::string("abcdef\0\0", 8));
    EXPECT_EQ(Utf8(hash.GetDigestText()), "6162636465660000");
}
