/*
 * Builds resource packs as byte strings, loads them into NResourcePack and checks what can be
 * looked up, read, saved or refused. A pack is three 32-bit fields (0, index length, data length),
 * then the index and the data, and the index places each resource by offset and size within the
 * data. Loading either copies from a stream or uses the stream's memory in place, and several
 * tests run the same checks on both. Further tests open the library's embedded pack and the style
 * packs inside it. Exceptions are caught with Thrown, so that message and code can be compared.
 */
#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"

#include "../support/DataTestSupport.h"
#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Contents;
using testsupport::Deflate;
using testsupport::Field;
using testsupport::Fill;
using testsupport::Index;
using testsupport::Inflate;
using testsupport::Pack;
using testsupport::Thrown;
using testsupport::Utf8;

/// Loads a pack held in `bytes` both ways; `check` sees each loaded pack.
template <class Check> void LoadBothWays(const std::string& bytes, Check check) {
    // The stream is declared before both packs and so destroyed after them, which the in-place
    // pack needs because its data stays outside it. It is filled again before the second load
    // because the first one has already read it.
    NMemoryStream stream;
    Fill(stream, bytes);
    NResourcePack copied;
    copied.LoadFromStream(stream);
    check(copied);
    Fill(stream, bytes);
    NResourcePack inPlace;
    inPlace.LoadFromMemory(stream);
    EXPECT_TRUE(inPlace.IsDataExternal());
    check(inPlace);
}

// Reads from the stream's present position until Read returns 0 or less, so the size need not be
// known. A short piece does not end the loop: 4140 bytes take at least nine reads of up to 512.
std::string ReadAll(NStream& stream) {
    std::string bytes;
    char buffer[512];
    for (int32_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(got));
    return bytes;
}

// The const_cast only satisfies the parameter type of Borrow; the block belongs to the library.
// The stream is local and gone on return, while callers go on using the pack, so an in-place load
// must not depend on the stream object itself staying alive.
void LoadEmbeddedPack(NResourcePack& pack) {
    const NResourceBlock block = NEmbeddedResourcePack();
    NMemoryStream stream;
    stream.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
    pack.LoadFromMemory(stream);
}

TEST(ResourcePack, TheEmbeddedPackHoldsTheLogo) {
    NResourcePack pack;
    LoadEmbeddedPack(pack);
    ASSERT_EQ(pack.GetResources().GetCount(), 10)
        << "the logo, the two built-in styles, seven documentation texts";
    EXPECT_TRUE(pack.HasResource("doc/FPresets"));
    EXPECT_FALSE(pack.GetResource("doc/FPresets").IsCompressed()) << "read in place";
    EXPECT_EQ(Utf8(pack.GetIndex().Name()), "solution");
    EXPECT_TRUE(pack.HasResource("Logo"));
    // Lookup ignores case, as "Logo" and "LOGO" both find the entry, but GetName gives back the
    // spelling of the index, "logo".
    NResourcePack::Resource& logo = pack.GetResource("LOGO");
    EXPECT_EQ(Utf8(logo.GetName()), "logo");
    EXPECT_FALSE(logo.IsCompressed());
    const std::string tga = ReadAll(logo.GetRawStream());
    // An 18-byte TGA header and 32 * 32 * 4 = 4096 bytes of pixels make 4114; the 26 bytes left
    // are the length of a TGA footer. The assertion also guards the indexing below.
    ASSERT_EQ(tga.size(), 4140u);
    EXPECT_EQ(tga[2], 2) << "uncompressed true-colour image";
    // Width and height are little-endian pairs, low byte first: 32 and 0 give 32 | 0 << 8 = 32.
    // The casts keep a byte above 127 from turning negative where char is signed.
    EXPECT_EQ(static_cast<uint8_t>(tga[12]) | static_cast<uint8_t>(tga[13]) << 8, 32);
    EXPECT_EQ(static_cast<uint8_t>(tga[14]) | static_cast<uint8_t>(tga[15]) << 8, 32);
    EXPECT_EQ(tga[16], 32) << "bits per pixel";
    // ReadAll left this stream at its end, so position 0 shows that asking for the raw stream
    // again rewinds it.
    EXPECT_EQ(logo.GetRawStream().GetPosition(), 0) << "rewound";

    EXPECT_FALSE(pack.HasResource("nstyles"));
    // HasResource answers false for an unknown name where GetResource throws. Code 0 sets this
    // apart from the read errors, which carry 256.
    const NException missing = Thrown([&] { pack.GetResource("nstyles"); });
    EXPECT_EQ(Utf8(missing.Message()), "Cannot find requested resource (nstyles).");
    EXPECT_EQ(missing.Code(), 0);
}

// A style is read from the library's data in place: its pack is stored as it is, and its own index carries
// the definition and the cursors' hot spots.
TEST(ResourcePack, TheEmbeddedStylesArePacksThatLoadInPlace) {
    // The outer pack owns the streams that the style packs are loaded from in place, so it has to
    // outlive every `style` in the loop.
    NResourcePack pack;
    LoadEmbeddedPack(pack);
    for (const char* name : {"nstyle", "nstyledark"}) {
        SCOPED_TRACE(name);
        NResourcePack::Resource& resource = pack.GetResource(name);
        // Stops here if the style is compressed, because GetRawStream throws for a compressed
        // resource.
        ASSERT_FALSE(resource.IsCompressed());
        NResourcePack style;
        style.LoadFromMemory(resource.GetRawStream());
        EXPECT_EQ(Utf8(style.GetIndex().Name()), "style");
        EXPECT_TRUE(style.GetIndex().HasAttribute("iconcolor"));
        NResourcePack::Resource& cursor = style.GetResource("cursorarrow");
        // Compression is set per resource: the style pack lies uncompressed in the outer pack,
        // while the cursor inside it is compressed.
        EXPECT_TRUE(cursor.IsCompressed());
        ASSERT_NE(cursor.GetItem(), nullptr);
        EXPECT_EQ(Utf8(cursor.GetItem()->GetAttributeOr("minalpha", "")), "128");
        EXPECT_TRUE(cursor.GetItem()->HasAttribute("hotx"));
        EXPECT_TRUE(style.HasResource("iconphone"));
    }
}

TEST(ResourcePack, ASavedPackReadsBackWithTheSameResources) {
    const std::string data = "0123456789abcdefghij";
    // The ranges are 0 to 9, 10 to 19 and an empty one at 20, exactly the end of the data, which
    // is still valid. "Resource" counts as a resource in spite of its capital, "xresource" does
    // not, and compressed="0" means the same as no attribute.
    const std::string original =
        Pack(Index("<resource id=\"first\" offset=\"0\" size=\"10\"/>"
                   "<xresource id=\"nodata\" filename=\"x.nrf\"/>"
                   "<resource id=\"second\" offset=\"10\" size=\"10\" compressed=\"0\"/>"
                   "<Resource id=\"empty\" offset=\"20\" size=\"0\"/>"),
             data);
    LoadBothWays(original, [&](NResourcePack& pack) {
        NMemoryStream saved;
        pack.Save(saved);
        // Saving has moved the stream on, so it goes back to the header before the pack is read
        // again.
        saved.Seek(0, NSeekOrigin::Start);
        NResourcePack again;
        again.LoadFromStream(saved);
        ASSERT_EQ(again.GetResources().GetCount(), 3);
        EXPECT_EQ(again.GetDataSize(), 20);
        const char* names[] = {"first", "second", "empty"};
        const char* contents[] = {"0123456789", "abcdefghij", ""};
        for (int i = 0; i < 3; ++i) {
            NResourcePack::Resource& resource = again.GetResource(names[i]);
            EXPECT_EQ(ReadAll(resource.GetRawStream()), contents[i]) << names[i];
            // The offsets 0, 10 and 20 come through saving unchanged, also for the resource
            // without bytes.
            EXPECT_EQ(Utf8(resource.GetItem()->GetRequiredAttribute("offset")), std::to_string(i * 10));
        }
        EXPECT_NE(again.GetIndex().GetRequiredSubItem("resources")->FindSubItem("xresource"), nullptr)
            << "other elements stay in the index";
        // Written compressed: the index no longer starts with the XML declaration.
        const std::string bytes = Contents(saved);
        // Byte 12 is where the index begins, after three header fields of 4 bytes.
        EXPECT_NE(bytes.substr(12, 5), "<?xml");
    });
}

TEST(ResourcePack, SaveWritesTheHeaderTheCompressedIndexAndTheData) {
    NMemoryStream stream;
    // The index is untidy on purpose: line breaks and tabs between elements, attributes out of
    // order, an escaped ampersand and runs of white space in the text.
    Fill(stream, Pack("<?xml version=\"1.0\"?>\n<pack>\n\t<resources>\n"
                      "\t\t<resource size=\"2\" id=\"a &amp; b\" offset=\"1\"/>\n"
                      "\t\t<note>kept  as\ttext</note>\n\t</resources>\n</pack>\n",
                      "xyz"));
    NResourcePack pack;
    pack.LoadFromStream(stream);
    NMemoryStream saved;
    pack.Save(saved);
    const std::string bytes = Contents(saved);
    // 12 bytes of header and 3 of data make 15. Without this check the subtraction below could
    // wrap round on a short result.
    ASSERT_GT(bytes.size(), 15u);
    const std::string index = bytes.substr(12, bytes.size() - 15);
    // The index length in the header is that of the compressed bytes, not of the XML they inflate
    // to.
    EXPECT_EQ(bytes.substr(0, 12), Field(0) + Field(static_cast<int32_t>(index.size())) + Field(3));
    // The attributes size, id, offset come out as id, offset, size; indentation is dropped, white
    // space inside the note shrinks to single spaces, and the ampersand is escaped again.
    EXPECT_EQ(Inflate(index), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<pack><resources><resource id=\"a &amp; b\" offset=\"1\" size=\"2\"/>"
                              "<note>kept as text</note></resources>\n"
                              "</pack>\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "xyz");
}

TEST(ResourcePack, AnIndexThatWouldNotLoadAsItIsIsNotSaved) {
    struct Case {
        std::string index;
        // Changes the loaded "resources" element before saving; null when the index as read
        // already cannot be saved.
        void (*change)(NXMLItem& resources);
    };
    // The changed indexes break the round trip through a name with a space or slash, a child under
    // a "?" element, or a carriage return in a value. Loading succeeds in each case, so the
    // refusal comes from Save alone.
    const Case cases[] = {
        // The reader takes "<?xml/>" for an element, left open; written, it is a declaration.
        {"<pack><resources><resource id=\"r\" offset=\"0\" size=\"1\"/><?xml/><a/>", nullptr},
        {Index(""), [](NXMLItem& r) { r.AddSubItem("two words"); }},
        {Index(""), [](NXMLItem& r) { r.AddSubItem("a/b"); }},
        {Index(""), [](NXMLItem& r) { r.AddSubItem("?pi")->AddSubItem("inside"); }},
        {Index(""), [](NXMLItem& r) { r.AddSubItem("resource")->SetAttribute("id", "line\rend"); }},
        {Index(""), [](NXMLItem& r) { r.AddSubItem("resource")->SetAttribute("i d", "x"); }},
    };
    for (const Case& c : cases) {
        NMemoryStream stream;
        Fill(stream, Pack(c.index, "abc"));
        NResourcePack pack;
        pack.LoadFromStream(stream);
        if (c.change != nullptr)
            c.change(*pack.GetIndex().GetRequiredSubItem("resources"));
        NMemoryStream saved;
        const NException error = Thrown([&] { pack.Save(saved); });
        EXPECT_EQ(Utf8(error.Message()),
                  "The resource index cannot be saved: it would not read back as it is.")
            << c.index;
        // The index is checked before the first byte goes out, so a refused save leaves the target
        // empty rather than half written.
        EXPECT_EQ(saved.GetSize(), 0) << "nothing written";
    }
    // Two attributes of one name write back in the order they were read in, so such an index saves.
    NMemoryStream stream;
    Fill(stream, Pack(Index("<resource id=\"b\" ID=\"a\" offset=\"0\" size=\"1\"/>"), "abc"));
    NResourcePack pack;
    pack.LoadFromStream(stream);
    NMemoryStream saved;
    pack.Save(saved);
    EXPECT_GT(saved.GetSize(), 0);
}

TEST(ResourcePack, ACompressedResourceIsReadThroughItsInflater) {
    const std::string text(3000, 'z');
    const std::string packed = Deflate(text);
    // The index is deflated here as well, so loading has to accept both forms. The size attribute
    // counts the packed bytes, not the 3000 characters they inflate to.
    const std::string bytes = Pack(Deflate(Index("<resource id=\"z\" offset=\"0\" size=\"" +
                                                 std::to_string(packed.size()) + "\" compressed=\"1\"/>")),
                                   packed);
    LoadBothWays(bytes, [&](NResourcePack& pack) {
        NResourcePack::Resource& resource = pack.GetResource("z");
        EXPECT_TRUE(resource.IsCompressed());
        const NException raw = Thrown([&] { resource.GetRawStream(); });
        EXPECT_EQ(Utf8(raw.Message()), "Attempt to attach compressed resource using memory-stream.");
        // GetStream hands out the packed bytes that GetRawStream refuses, and the inflater turns
        // them back into text as ReadAll pulls on it.
        resource.GetInflater().Attach(&resource.GetStream(), false, 100);
        EXPECT_EQ(ReadAll(resource.GetInflater()), text);
        resource.GetInflater().Detach();
    });
}

TEST(ResourcePack, WritingToAResourceStreamLeavesThePackAlone) {
    LoadBothWays(Pack(Index("<resource id=\"r\" offset=\"0\" size=\"4\"/>"), "abcd"),
                 [](NResourcePack& pack) {
                     NMemoryStream& stream = pack.GetResource("r").GetRawStream();
                     // The write has to be accepted and yet not show in GetData. This matters most
                     // for the in-place pack, whose data is not its own copy.
                     stream.Write("XY", 2);
                     EXPECT_EQ(std::string(reinterpret_cast<const char*>(pack.GetData()), 4), "abcd");
                 });
}

TEST(ResourcePack, DamagedPacksThrowTheReadErrorWithoutReadingPastTheData) {
    const std::string index = Index("<resource id=\"r\" offset=\"0\" size=\"4\"/>");
    // Builds a pack with a correct header and 8 bytes of data, so that only the resource's own
    // range can be at fault.
    const auto withResource = [](const std::string& offset, const std::string& size) {
        return Pack(Index("<resource id=\"r\" offset=\"" + offset + "\" size=\"" + size + "\"/>"),
                    "abcdefgh");
    };
    // The first six break the header: cut short, negative lengths, or lengths beyond the bytes
    // present. The others break a range in 8 bytes of data: 6 + 3 = 9 is one too far, and offset 9
    // fails even with size 0. Large numbers catch wrapping arithmetic: 4 + 2147483647 overflows 32
    // bits, 18446744073709551617 is 2^64 + 1 and 4294967297 is 2^32 + 1, so both would pass as 1
    // if cut down.
    const std::vector<std::string> damaged = {
        std::string("\0\0\0\0\x05\0", 6),
        Field(0) + Field(-1) + Field(0),
        Field(0) + Field(static_cast<int32_t>(index.size())) + Field(-8) + index,
        Field(0) + Field(1000) + Field(0) + index,
        Field(0) + Field(static_cast<int32_t>(index.size())) + Field(2147483647) + index + "abcd",
        Field(0) + Field(static_cast<int32_t>(index.size())) + Field(5) + index + "abcd",
        withResource("9", "0"),
        withResource("0", "9"),
        withResource("6", "3"),
        withResource("4", "2147483647"),
        withResource("-1", "2"),
        withResource("1", "-1"),
        withResource("18446744073709551617", "1"),
        withResource("0", "4294967297"),
    };
    for (const std::string& bytes : damaged) {
        // Both ways of loading must report the same message and code for the same damage.
        for (bool inPlace : {false, true}) {
            NMemoryStream stream;
            Fill(stream, bytes);
            NResourcePack pack;
            const NException error = Thrown([&] {
                if (inPlace)
                    pack.LoadFromMemory(stream);
                else
                    pack.LoadFromStream(stream);
            });
            EXPECT_EQ(Utf8(error.Message()), "Could not read required data from stream.")
                << bytes.size() << (inPlace ? " in place" : " copied");
            EXPECT_EQ(error.Code(), 256);
        }
    }
}

TEST(ResourcePack, IndexErrorsPassOnAndTheNextLoadStartsAfresh) {
    NMemoryStream stream;
    Fill(stream, Pack(Index("<resource offset=\"0\" size=\"1\"/>"), "a"));
    // One pack object serves the whole test, so whatever a failed load left behind would show up
    // in the loads after it.
    NResourcePack pack;
    EXPECT_EQ(Utf8(Thrown([&] { pack.LoadFromStream(stream); }).Message()),
              "Could not find required attribute (id).");
    Fill(stream, Pack("<pack><resources><resource id=\"x\"", "a"));
    EXPECT_EQ(Thrown([&] { pack.LoadFromStream(stream); }).Code(), 256) << "damaged markup";

    Fill(stream, Pack(Index("<resource id=\"ok\" offset=\"0\" size=\"1\"/>"), "a"));
    pack.LoadFromStream(stream);
    // A count of 1 shows that nothing of the two failed loads remains.
    EXPECT_EQ(pack.GetResources().GetCount(), 1);
    EXPECT_TRUE(pack.HasResource("ok"));
    pack.Close();
    EXPECT_EQ(pack.GetResources().GetCount(), 0);
    EXPECT_EQ(pack.GetDataSize(), 0);

    // A pack without index or data is empty, not damaged.
    Fill(stream, Pack("", ""));
    pack.LoadFromStream(stream);
    EXPECT_EQ(pack.GetResources().GetCount(), 0);
}

TEST(ResourcePack, LoadsFromAFile) {
    testsupport::TempFolder folder;
    folder.WriteFile("style.nrf", Pack(Index("<resource id=\"a\" offset=\"1\" size=\"2\"/>"), "xyz"));
    NResourcePack pack;
    pack.LoadFromFile(folder.Path("style.nrf"));
    // Offset 1 and size 2 pick "yz" out of "xyz". A file that is missing gives code 257, unlike
    // the 256 of a damaged pack.
    EXPECT_EQ(ReadAll(pack.GetResource("A").GetRawStream()), "yz");
    EXPECT_EQ(Thrown([&] { pack.LoadFromFile(folder.Path("missing.nrf")); }).Code(), 257);
}

} // namespace
