/*
 * Checks the text the XML writer produces and that reading it back gives the same tree. Layout
 * tests compare whole documents byte for byte, while wrapping and indenting are checked line by
 * line through Lines. Round trips go through ReadBack and compare dumps, mostly for both the
 * indented and the compact layout. The remaining tests cover encodings, entity coding, compressed
 * output and saving to a file.
 */
#include "XMLTestSupport.h"

#include "data/streams/NTextWriter.h"
#include "data/xml/NXMLEntities.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::TempFolder;
using testsupport::Thrown;
using testsupport::Utf8;
using xmltest::Dump;
using xmltest::Load;
using xmltest::Written;

namespace {

// Small, but it holds an attribute, an empty sub-item and one with text, which the layouts write
// differently.
NXMLItem Example() {
    NXMLItem root("root");
    root.SetAttribute("a", "1");
    root.AddSubItem("x");
    root.AddSubItem("y", "hi");
    return root;
}

NXMLItem ReadBack(const std::string& document) {
    NXMLItem item;
    EXPECT_TRUE(Load(item, document));
    return item;
}

// Splits at line feeds and drops them. After the last one, start must equal the size, so text
// without a final line feed is reported instead of being silently left out.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line ends with a line feed";
    return lines;
}

} // namespace

TEST(XMLWriter, WritesTheIndentedAndTheCompactLayout) {
    EXPECT_EQ(Written(Example(), false), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                         "<root a=\"1\">\n\t<x/>\n\t<y>\n\t\thi\n\t</y>\n</root>\n");
    // The compact layout puts a line feed after each direct sub-item of the root and after the
    // root itself, but none between a start tag and what follows it.
    EXPECT_EQ(Written(Example(), true), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<root a=\"1\"><x/>\n<y>hi</y>\n</root>\n");
    NXMLItem single("s");
    single.SetAttribute("k", "v");
    for (bool compact : {false, true})
        EXPECT_EQ(Written(single, compact), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<s k=\"v\"/>\n");
}

// Shows the rules together: attributes are sorted without regard to case, so name comes before
// Version; an item's text comes before its sub-items; and a line feed within a text is written as
// "&#10;", so a real one is only layout.
TEST(XMLWriter, DocumentsAreWrittenByteForByte) {
    NXMLItem root("Library");
    root.SetAttribute("Version", "2");
    root.SetAttribute("name", "A & B <\"c\">");
    NXMLItem* folder = root.AddSubItem("Folder", "mixed");
    folder->SetAttribute("Name", "F");
    NXMLItem* preset = folder->AddSubItem("preset", "line one\nline two");
    preset->SetAttribute("id", "1");
    preset->SetAttributeDouble("gain", -0.25);
    preset->AddSubItem("Curve")->AddSubItem("Point")->SetAttributeInt("x", 0);
    // The first text line ends before the blank at 69, the first one at 60 or later.
    root.AddSubItem("Note", "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh "
                            "iiiiiiiii jjjjjjjjj");

    EXPECT_EQ(Written(root, false),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Library name=\"A &amp; B &lt;&quot;c&quot;&gt;\" Version=\"2\">\n"
              "\t<Folder Name=\"F\">\n"
              "\t\tmixed\n"
              "\t\t<preset gain=\"-0.25\" id=\"1\">\n"
              "\t\t\tline one&#10;line two\n"
              "\t\t\t<Curve>\n"
              "\t\t\t\t<Point x=\"0\"/>\n"
              "\t\t\t</Curve>\n"
              "\t\t</preset>\n"
              "\t</Folder>\n"
              "\t<Note>\n"
              "\t\taaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg\n"
              "\t\thhhhhhhhh iiiiiiiii jjjjjjjjj\n"
              "\t</Note>\n"
              "</Library>\n");
    // Curve and Point lie deeper than the root's direct sub-items and get no line feed of their
    // own.
    EXPECT_EQ(
        Written(root, true),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Library name=\"A &amp; B &lt;&quot;c&quot;&gt;\" Version=\"2\">"
        "<Folder Name=\"F\">mixed<preset gain=\"-0.25\" id=\"1\">line one&#10;line two"
        "<Curve><Point x=\"0\"/></Curve></preset></Folder>\n"
        "<Note>aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii "
        "jjjjjjjjj</Note>\n"
        "</Library>\n");
}

TEST(XMLWriter, TreesReadBackAsTheyWereWritten) {
    NXMLItem root("library");
    // Holds the characters that need an entity, and the line feed, which would vanish from the
    // value if written raw.
    root.SetAttribute("special", "& < > ' \" and\nline");
    NXMLItem* folder = root.AddSubItem("Directory");
    folder->SetAttribute("Name", "F\xC3\xA9");
    folder->AddSubItem("preset", "text with a\nline feed & more")->SetAttributeDouble("gain", -0.25);
    folder->AddSubItem("empty");
    NXMLItem* deep = root.AddSubItem("deep");
    for (int i = 0; i < 3; ++i)
        deep = deep->AddSubItem("d");
    deep->SetValue("bottom");
    for (bool compact : {false, true}) {
        const std::string document = Written(root, compact);
        EXPECT_EQ(Dump(ReadBack(document)), Dump(root)) << document;
    }
    EXPECT_NE(Written(root, false).find("special=\"&amp; &lt; &gt; &apos; &quot; and&#10;line\""),
              std::string::npos);
}

TEST(XMLWriter, ARepeatedAttributeNameWritesBackAsItWasRead) {
    // The reader keeps both values, the later one first; written and read again, the item must not swap
    // them, or a state kept verbatim would change the value found with every save.
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<r a=\"0\" k=\"1\" K=\"2\" k=\"3\" z=\"4\"/>\n";
    // Reading puts a repeated name before the earlier one, so k=1, K=2, k=3 is held as k=3, K=2,
    // k=1. The writer has to give out such a group from back to front to restore the document.
    const NXMLItem read = ReadBack(document);
    ASSERT_EQ(Dump(read), "r[a=0,k=3,K=2,k=1,z=4]");
    for (bool compact : {false, true}) {
        EXPECT_EQ(Written(read, compact), document);
        EXPECT_EQ(Dump(ReadBack(Written(read, compact))), Dump(read));
    }
}

TEST(XMLWriter, WrapsLongTextsAtBlanks) {
    std::string text;
    // Ends with 14 words and 139 characters. The first blank at 60 or later is at 69, which leaves
    // another 69 characters for the second and last text line.
    while (text.size() < 130)
        text += (text.empty() ? "" : " ") + std::string("wordwordw");
    NXMLItem item("t", NString::FromNarrow(text.c_str()));
    const std::string document = Written(item, false);
    const std::vector<std::string> lines = Lines(document);
    ASSERT_GE(lines.size(), 5u);
    // Every text line but the last is cut at the first blank 60 or more characters into it.
    for (size_t i = 2; i + 2 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].substr(0, 1), "\t");
        const std::string piece = lines[i].substr(1);
        EXPECT_GE(piece.size(), 60u);
        EXPECT_EQ(piece.find(' ', 60), std::string::npos);
        // The piece must occur in the text with a blank right behind it, so no word was cut and
        // nothing was altered.
        EXPECT_EQ(text.find(piece + " "), text.find(piece));
    }
    // The line break and tab at a cut are read as one blank, which restores the blank that was
    // dropped.
    EXPECT_EQ(Utf8(ReadBack(document).Text()), text);
}

TEST(XMLWriter, IndentsAtMost32Levels) {
    NXMLItem root("l0");
    NXMLItem* item = &root;
    for (int level = 1; level < 40; ++level)
        item = item->AddSubItem(NString::FromNarrow(("l" + std::to_string(level)).c_str()));
    item->SetValue("leaf");
    const std::vector<std::string> lines = Lines(Written(root, false));
    // The position of the first character that is not a tab equals the number of tabs before it.
    auto tabs = [](const std::string& line) { return line.find_first_not_of('\t'); };
    EXPECT_EQ(tabs(lines[31]), 30u);
    EXPECT_EQ(tabs(lines[33]), 32u); // level 32
    EXPECT_EQ(tabs(lines[40]), 32u); // level 39
    // The text of level 39 gets one tab more than its tag, 33, and not 40.
    EXPECT_EQ(lines[41], std::string(33, '\t') + "leaf");
    EXPECT_EQ(Dump(ReadBack(Written(root, false))), Dump(root));
}

TEST(XMLWriter, AnElementWrittenBelowTheDeepestIndentGetsATabPerLevel) {
    NXMLItem leaf("d", "t");
    NMemoryStream stream;
    {
        NTextWriter writer(&stream, "utf-8");
        NXMLEntities entities;
        // Starting at level 40 writes 40 tabs, so the limit of 32 doesn't cut down the level
        // passed in by the caller.
        leaf.WriteIndented(writer, entities, 40);
        // The writer is closed before the contents are compared, so that no text is still held
        // back in it.
        writer.Close();
    }
    const std::string tabs(40, '\t');
    EXPECT_EQ(testsupport::Contents(stream), tabs + "<d>\n" + tabs + "\tt\n" + tabs + "</d>\n");
}

TEST(XMLWriter, AnEmptyNameAnywhereStopsTheWrite) {
    NXMLItem root("root");
    // The nameless item is two levels down, so the fault comes up only after the writer has
    // started on the items above it.
    root.AddSubItem("a")->AddSubItem("");
    for (bool compact : {false, true}) {
        const NException e = Thrown([&] { Written(root, compact); });
        EXPECT_EQ(Utf8(e.Message()), "XML entity cannot have empty name.");
        EXPECT_EQ(e.Code(), 0);
    }
}

TEST(XMLWriter, ZLibDocumentsReadBack) {
    NXMLItem root = Example();
    NMemoryStream stream;
    root.SaveToZLibStream(stream, "utf-8");
    // Saving leaves the stream behind the written data, so it is wound back before loading.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem back;
    ASSERT_TRUE(back.LoadFromZLibStream(stream));
    EXPECT_EQ(Dump(back), Dump(root));
}

TEST(XMLWriter, OtherEncodingsAreNamedAndUsed) {
    NXMLItem item("a", xmltest::FromUtf8("caf\xC3\xA9"));
    const std::string document = Written(item, true, "windows-1252");
    // The accented character takes the single byte E9. The element starts on the line after the
    // declaration, where the reader has already switched to the named encoding.
    EXPECT_EQ(document, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>caf\xE9</a>\n");
    EXPECT_EQ(Dump(ReadBack(document)), Dump(item));
    const std::string utf16 = Written(item, true, "utf-16");
    // FF FE is the byte-order mark of little-endian UTF-16.
    EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
}

TEST(XMLEntities, EncodingWithAndWithoutTheLookupAgrees) {
    NXMLEntities plain;
    NXMLEntities fast;
    // The lookup may only change how Encode works, not its result, so both objects must agree on
    // texts with no, adjacent and already encoded specials.
    fast.BuildLookup();
    for (const char* text : {"", "plain", "&", "<a href=\"x\">'&amp;'</a>\n", "&&\n\n>>"}) {
        const NString encoded = plain.Encode(NString(text));
        EXPECT_EQ(encoded, fast.Encode(NString(text)));
        // "&amp;" in the input is encoded again to "&amp;amp;", and a single decoding brings back
        // exactly the input.
        EXPECT_EQ(plain.Decode(encoded), NString(text));
    }
    EXPECT_EQ(Utf8(fast.Encode("a&b")), "a&amp;b");
}

TEST(XMLDocument, SaveToFileReplacesTheFileOnlyWhenTheWriteSucceeds) {
    TempFolder folder;
    const NString path = folder.Path("state.xml");
    Example().SaveToFile(path, false, "utf-8");
    const std::string saved = folder.ReadFile("state.xml");
    EXPECT_EQ(saved, Written(Example(), false));

    NXMLItem broken("root");
    // The empty name makes the write fail after the root has been started, which would damage the
    // file if it were written in place.
    broken.AddSubItem("");
    EXPECT_THROW(broken.SaveToFile(path, false, "utf-8"), NException);
    EXPECT_EQ(folder.ReadFile("state.xml"), saved);
    // No second file may be left in the folder after the failed save.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"state.xml"});

    NXMLItem back;
    EXPECT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(Dump(back), Dump(Example()));
}
