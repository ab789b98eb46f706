/*
 * Checks a stream that stores each byte as two hexadecimal digits in another stream, along with
 * the memory stream's own conversions of whole texts. Reads and writes go through the inner
 * stream's single position, so a test has to rewind or refill it between the two. Positions in the
 * inner stream count digits, twice those of the outer one.
 */
#include "../support/DataTestSupport.h"

#include "data/streams/NHexaStream.h"
#include "data/streams/NMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Contents;
using testsupport::Fill;
using testsupport::Thrown;
using testsupport::Utf8;

TEST(HexaStream, WritesUpperCaseDigitsAndReadsEitherCase) {
    NMemoryStream text;
    NHexaStream hex(&text);
    // The length is given because the data begins with a zero byte, which would end a C string.
    hex.Write("\x00\xAB\xFF", 3);
    EXPECT_EQ(Contents(text), "00ABFF");

    Fill(text, "00abfF");
    unsigned char bytes[4] = {};
    EXPECT_EQ(hex.Read(bytes, 4), 3);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xAB);
    EXPECT_EQ(bytes[2], 0xFF);
}

TEST(HexaStream, LongDataCrossThePieces) {
    std::string data(1000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + 5);
    NMemoryStream text;
    NHexaStream hex(&text);
    hex.Write(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(text.GetSize(), 2000);
    // Writing left the inner stream at digit 2000, so without this seek nothing would be left to
    // read.
    text.Seek(0, NSeekOrigin::Start);
    std::string back(1000, '\0');
    EXPECT_EQ(hex.Read(back.data(), 1000), 1000);
    EXPECT_EQ(back, data);
}

TEST(HexaStream, AForeignCharacterThrows) {
    NMemoryStream text;
    // The first digit is valid and the second is not, so the fault lies in the middle of a byte.
    Fill(text, "0G");
    NHexaStream hex(&text);
    char byte;
    const NException e = Thrown([&] { hex.Read(&byte, 1); });
    EXPECT_EQ(Utf8(e.Message()), "Invalid character to be converted to a number.");
    EXPECT_EQ(e.Code(), 0);
}

TEST(HexaStream, PositionsSizesAndSeeksCountBytes) {
    NMemoryStream text;
    Fill(text, "0011223");
    NHexaStream hex(&text);
    // Seven digits hold three whole bytes; the odd one does not count.
    EXPECT_EQ(hex.GetSize(), 3);
    hex.Seek(2, NSeekOrigin::Start);
    EXPECT_EQ(text.GetPosition(), 4);
    EXPECT_EQ(hex.GetPosition(), 2);
    unsigned char byte = 0;
    EXPECT_EQ(hex.Read(&byte, 4), 1); // the trailing odd digit is dropped
    EXPECT_EQ(byte, 0x22);
    // The read above also consumed the odd digit and left the inner stream at 7. One byte back is
    // two digits, hence 5 and not an even position.
    hex.Seek(-1, NSeekOrigin::Current);
    EXPECT_EQ(text.GetPosition(), 5);
}

TEST(HexText, WholeStreamsAndTextsConvertBothWays) {
    NMemoryStream stream;
    stream.Write("\x01\x23\xEF", 3);
    // The write left the position at the end, yet the text covers the stream from its start.
    EXPECT_EQ(Utf8(stream.ReadAllAsHexText(true)), "0123EF");

    NMemoryStream out;
    out.WriteBytesFromHexText("0aFf7"); // five digits: two bytes
    EXPECT_EQ(Contents(out), "\x0A\xFF");
    // A foreign character fails with the same code as in the hexadecimal stream.
    EXPECT_EQ(Thrown([&] { out.WriteBytesFromHexText("zz"); }).Code(), 0);
}
