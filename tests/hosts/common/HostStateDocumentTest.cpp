/*
 * Checks the saved state of a host: an XML settings tree written as a zlib stream and read back.
 * The helpers produce the same document as plain text and through zlib directly, so that the
 * writer and the reader are each tested against something other than each other. The refusal tests
 * then feed damaged, foreign and oversized input and expect false, and for the damaged and foreign
 * input also an emptied item.
 */
#include "hosts/common/NHostState.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

NXMLItem SampleSettings() {
    NXMLItem settings{NString(kHostStateRootName)};
    settings.SetAttribute(NString("Version"), NString("3"));
    NXMLItem* graph = settings.AddSubItem(NString("graph"));
    graph->SetAttribute(NString("Points"), NString("0.1;0.5 0.9;0.25"));
    settings.AddSubItem(NString("Analyzer"))->SetAttribute(NString("Pre"), NString("1"));
    return settings;
}

// Trees are compared through their written text, so one string comparison covers names, attributes
// and nesting.
std::string DocumentText(const NXMLItem& item) {
    NMemoryStream stream;
    item.WriteDocument(stream, true, NString("utf-8"));
    const NSharedBytes bytes = stream.GetData();
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(stream.GetSize()));
}

/// zlib's own inflation, independent of the library's streams.
std::string Uncompress(const NSharedBytes& bytes) {
    // Room for 1 MiB of text; a longer document makes uncompress fail and yields the marker text
    // below.
    std::vector<unsigned char> out(1 << 20);
    uLongf size = static_cast<uLongf>(out.size());
    // The size argument is the capacity on entry and the inflated length on return, so the string
    // built below holds only what was written.
    if (uncompress(out.data(), &size, bytes.Data(), static_cast<uLong>(bytes.Size())) != Z_OK)
        return "(not a zlib stream)";
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::vector<unsigned char> Compress(const std::string& text) {
    // compressBound gives the largest size the result can have, so compress cannot run out of
    // room; the resize afterwards trims the buffer to the real length.
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(text.size())));
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                       static_cast<uLong>(text.size())),
              Z_OK);
    out.resize(size);
    return out;
}

TEST(HostStateDocument, IsExactlyAZlibStreamOfTheUtf8DocumentRootedAtSettings) {
    const NXMLItem settings = SampleSettings();
    const NSharedBytes bytes = NWriteHostStateDocument(settings);
    const std::string text = Uncompress(bytes);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("encoding=\"utf-8\""), std::string::npos) << text;
    EXPECT_NE(text.find("<settings"), std::string::npos) << text;
    EXPECT_EQ(NWriteHostStateDocument(settings).Size(), bytes.Size()) << "the same settings, the same bytes";
}

TEST(HostStateDocument, ReadsItsOwnBytesZlibsCompressionAndPlainText) {
    const NXMLItem settings = SampleSettings();
    const std::string expected = DocumentText(settings);
    const NSharedBytes own = NWriteHostStateDocument(settings);
    const std::vector<unsigned char> foreign = Compress(expected);
    // The table only borrows its pointers; own, foreign and expected have to outlive the loop.
    const struct {
        const char* form;
        const void* data;
        int64_t size;
    } forms[] = {{"own", own.Data(), own.Size()},
                 {"zlib", foreign.data(), static_cast<int64_t>(foreign.size())},
                 {"plain", expected.data(), static_cast<int64_t>(expected.size())}};
    for (const auto& form : forms) {
        NXMLItem read;
        ASSERT_TRUE(NReadHostStateDocument(read, form.data, form.size)) << form.form;
        EXPECT_EQ(DocumentText(read), expected) << form.form;
    }
}

TEST(HostStateDocument, RefusesWhatIsNoWholeState) {
    const std::string plain = DocumentText(SampleSettings());
    const NSharedBytes own = NWriteHostStateDocument(SampleSettings());
    // The fixed seed gives the same ten bytes on every run.
    std::mt19937 random(7);
    std::vector<unsigned char> noise(10);
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    const std::string otherRoot = "<?xml version=\"1.0\" encoding=\"utf-8\"?><preset Version=\"3\"/>";
    // The closing tag `</settings>` has 11 characters, so dropping 12 from the end reaches into it
    // and leaves the root unclosed.
    const std::string cutPlain = plain.substr(0, plain.size() - 12);
    // A zlib stream ends with a 4-byte checksum, so cutting 6 bytes removes that and the last two
    // bytes of the compressed data, while cutting half loses much of the content too.
    const struct {
        const char* what;
        const void* data;
        int64_t size;
    } cases[] = {
        {"nothing", nullptr, 0},
        {"empty", plain.data(), 0},
        {"random bytes", noise.data(), static_cast<int64_t>(noise.size())},
        {"another root", otherRoot.data(), static_cast<int64_t>(otherRoot.size())},
        {"plain text cut short", cutPlain.data(), static_cast<int64_t>(cutPlain.size())},
        {"compressed stream cut short", own.Data(), own.Size() - 6},
        {"compressed stream of half its length", own.Data(), own.Size() / 2},
    };
    for (const auto& c : cases) {
        // The item starts with a name and a child so that a refused read has to clear it; an empty
        // item would pass the checks below even if it were left untouched.
        NXMLItem read{NString("stale")};
        read.AddSubItem(NString("child"));
        EXPECT_FALSE(NReadHostStateDocument(read, c.data, c.size)) << c.what;
        EXPECT_TRUE(read.Name().IsEmpty()) << c.what << ": nothing of it is kept";
        EXPECT_EQ(read.GetSubItemCount(), 0) << c.what;
    }
}

TEST(HostStateDocument, RefusesAStreamThatInflatesBeyondTheLimit) {
    // A valid document padded with blanks beyond the limit: well under a megabyte, inflating to more.
    z_stream zs{};
    // The zeroed stream makes zlib use its default allocation functions, which deflateInit reads
    // from these fields.
    ASSERT_EQ(deflateInit(&zs, Z_BEST_COMPRESSION), Z_OK);
    std::vector<unsigned char> bomb;
    std::vector<unsigned char> out(1 << 16);
    const auto feed = [&](const std::string& text, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        zs.avail_in = static_cast<uInt>(text.size());
        // A full output buffer may mean that more output is pending, so deflate is called again
        // until it leaves room; by then it has also taken all the input.
        do {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            deflate(&zs, flush);
            // deflate moves next_out forward, so the range from the buffer's start to next_out is
            // exactly what this call wrote.
            bomb.insert(bomb.end(), out.data(), zs.next_out);
        } while (zs.avail_out == 0);
    };
    feed("<?xml version=\"1.0\" encoding=\"utf-8\"?><settings>", Z_NO_FLUSH);
    const std::string blanks(1 << 16, ' ');
    // The `<=` carries the blanks past the limit. With a limit of 131072, for example, the loop
    // would run at 0, 65536 and 131072 and write 196608 blanks.
    for (int64_t written = 0; written <= kMaxHostStateSize; written += blanks.size())
        feed(blanks, Z_NO_FLUSH);
    // Z_FINISH completes the stream with its checksum, so the refusal below cannot come from a
    // stream cut short.
    feed("</settings>", Z_FINISH);
    deflateEnd(&zs);
    ASSERT_LT(bomb.size(), size_t{1} << 20);

    NXMLItem read;
    EXPECT_FALSE(NReadHostStateDocument(read, bomb.data(), static_cast<int64_t>(bomb.size())));
}

} // namespace
