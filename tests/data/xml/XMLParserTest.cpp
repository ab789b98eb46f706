/*
 * Pins down what the XML reader accepts, what it refuses and with which message, and how it treats
 * encodings and compressed input. The table tests turn the outcome of a load into one string,
 * either the dumped tree or the message with its code, and compare it with the row. The last test
 * goes below the item level and records the calls the markup parser makes to its handlers.
 */
#include "XMLTestSupport.h"

#include "data/streams/NZLibStream.h"
#include "data/xml/NMLParser.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::Thrown;
using testsupport::Utf8;
using xmltest::Dump;
using xmltest::Load;

namespace {

// Checks the links of the finished tree as well, so each row of the table covers them without
// saying so.
std::string Parsed(const std::string& document) {
    NXMLItem item;
    EXPECT_TRUE(Load(item, document)) << document;
    xmltest::ExpectLinked(item);
    return Dump(item);
}

// Joins message and code, as in "Text outside of any element. (0)", so that one comparison covers
// both.
std::string Refusal(const std::string& document) {
    NXMLItem item;
    const NException e = Thrown([&] { Load(item, document); });
    return Utf8(e.Message()) + " (" + std::to_string(e.Code()) + ")";
}

struct Case {
    const char* document;
    // The dump of the tree in the table of readable documents, the message with its code in the
    // table of damaged ones.
    const char* tree;
};

} // namespace

TEST(XMLParser, ReadsTheDialectIntoItems) {
    // Some rows are easy to misread. Entities are decoded once, so "&amp;lt;" ends as "&lt;" and
    // not as a less-than sign. Single quotes don't delimit a value and stay in it. A raw line feed
    // inside a quoted value disappears, while "&#10;" produces one. Reading ends with the first
    // root element, so a second one is ignored.
    const Case cases[] = {
        {"<a x=\"1\" y=2/>", "a[x=1,y=2]"},
        {"<r B=\"1\" a=\"2\" C=\"3\"/>", "r[a=2,B=1,C=3]"},
        // A repeated name goes before the earlier one.
        {"<r k=\"1\" K=\"2\"/>", "r[K=2,k=1]"},
        {"<t>  two\n\t\twords  </t>", "t(two words)"},
        {"<t>one<s/>two</t>", "t(one two){s}"},
        {"<t><![CDATA[  a < b  ]]></t>", "t(a < b)"},
        {"<t>&lt;&gt;&amp;lt;&quot;&apos;&AMP;</t>", "t(<>&lt;\"'&)"},
        {"<t a=\"x&#10;y\"/>", "t[a=x\ny]"},
        // Only the six entities followed by a semicolon are decoded.
        {"<t a=\"&#100; &amp &#10\"/>", "t[a=&#100; &amp &#10]"},
        {"<a></A>", "a"},
        {"<a / >", "a"},
        {"<a/><b/>", "a"},
        {"<a x='q'/>", "a[x='q']"},
        {"<a x=\"one\ntwo\"/>", "a[x=onetwo]"},
        {"<a x=\"  keep\tblanks \"/>", "a[x=  keep\tblanks ]"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- note -->\n<!DOCTYPE a>\n<a><!- short -->x</a>",
         "a(x)"},
        {"<root><a><b>deep</b></a><c/></root>", "root{a{b(deep)},c}"},
        // An unclosed root element is kept as far as it was read.
        {"<root><a>text", "root{a(text)}"},
        {"<a>x</a>trailing text is not read", "a(x)"},
        // A stray special after a less-than sign is dropped with it.
        {"<a><>x<=y</a>", "a(x y)"},
        {"<a \r\n b=\"1\"\r\n/>", "a[b=1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.document), c.tree) << c.document;
}

TEST(XMLParser, DamagedMarkupThrowsTheMessageOfItsFault) {
    // Faults in the markup itself carry code 256. Text outside the root, a document without
    // elements and an unknown encoding carry 0. A closing tag with nothing open gets the same
    // message as one with the wrong name.
    const Case cases[] = {
        {"<a><", "Invalid file contents. No element name found. (256)"},
        {"<a x>", "Invalid file contents. Invalid character found where attribute expected. (256)"},
        {"<a x=\"1\" / x>", "Invalid file contents. Invalid element finishing sequence. (256)"},
        {"<a =\"1\">", "Invalid file contents. Special character found where attribute expected. (256)"},
        {"<?xml ? x>", "Invalid file contents. Invalid special element sequence. (256)"},
        {"<a></b>", "Invalid file contents. Invalid closing element name. (256)"},
        {"</a>", "Invalid file contents. Invalid closing element name. (256)"},
        {"<a></a x>", "Invalid file contents. Invalid closing element syntax. (256)"},
        {"<a x=\"never closed", "Invalid file contents. No ending delimiter found. (256)"},
        {"<a><!-- never closed", "Invalid file contents. No ending delimiter found. (256)"},
        {"text first <a/>", "Text outside of any element. (0)"},
        {"<?xml version=\"1.0\"?><!-- only -->", "The XML does not contain any elements. (0)"},
        {"<?xml encoding=\"no-such-code\"?>\n<a/>", "No codec found for encoding no-such-code. (0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.document), c.tree) << c.document;
}

TEST(XMLParser, BlankDocumentsLoadNothing) {
    for (const char* document : {"", " \n\t\r\n "}) {
        // The item starts with a name and an attribute to show that a load returning false still
        // empties it.
        NXMLItem item("old");
        item.SetAttribute("x", "1");
        EXPECT_FALSE(Load(item, document));
        EXPECT_EQ(Dump(item), "");
    }
}

TEST(XMLParser, RefusesNestingDeeperThan256Levels) {
    // The tags are left unclosed, which the reader accepts, so depth is the only thing that can be
    // refused.
    auto nested = [](int levels) {
        std::string document;
        for (int i = 0; i < levels; ++i)
            document += "<e>";
        return document;
    };
    NXMLItem item;
    // 256 levels are the last depth accepted and 257 the first refused, so the two calls enclose
    // the limit.
    EXPECT_TRUE(Load(item, nested(256)));
    EXPECT_EQ(Refusal(nested(257)),
              "Invalid file contents. Elements are nested more than 256 levels deep. (256)");
    // A million levels of markup neither overflow the stack nor take long.
    EXPECT_EQ(Refusal(nested(1000000)),
              "Invalid file contents. Elements are nested more than 256 levels deep. (256)");
}

TEST(XMLParser, SwitchesToTheDeclaredEncodingFromTheNextLine) {
    // 0xE9 is e-acute in windows-1252; on the declaration's own line it is still read as UTF-8 (and lost).
    NXMLItem item;
    ASSERT_TRUE(
        Load(item, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><!-- \xE9 -->\n<a v=\"\xE9\"/>"));
    // Byte E9 in windows-1252 and the pair C3 A9 in UTF-8 are the same character, so this match
    // shows that the second line was read with the declared encoding.
    EXPECT_EQ(item.GetAttributeOr("v", ""), xmltest::FromUtf8("\xC3\xA9"));
}

TEST(XMLParser, LoadsZLibCompressedAndPlainDocumentsAlike) {
    const std::string document = "<?xml version=\"1.0\"?>\n<a x=\"1\"><b>t</b></a>\n";
    NMemoryStream compressed;
    {
        // Finish and the end of the block complete the compressed data before the stream below is
        // read.
        NZLibStream zlib(&compressed, true, 100);
        zlib.Write(document.data(), static_cast<int32_t>(document.size()));
        zlib.Finish();
    }
    // The null entry stands for the plain document. Its cast gives both list entries one type,
    // which the loop needs.
    for (NMemoryStream* stream : {&compressed, static_cast<NMemoryStream*>(nullptr)}) {
        NMemoryStream plain;
        testsupport::Fill(plain, document);
        NMemoryStream& source = stream != nullptr ? *stream : plain;
        source.Seek(0, NSeekOrigin::Start);
        NXMLItem item;
        EXPECT_TRUE(item.LoadFromZLibStream(source));
        EXPECT_EQ(Dump(item), "a[x=1]{b(t)}");
    }
}

TEST(XMLParser, LoadingAFileThatIsMissingThrowsTheOpenError) {
    testsupport::TempFolder folder;
    NXMLItem item;
    const NException e = Thrown([&] { item.LoadFromFile(folder.Path("missing.xml")); });
    // A failure to open has its own code, 257, apart from the 256 of damaged markup.
    EXPECT_EQ(e.Code(), 257);
}

namespace {

/// Records the reports of the markup parser as text.
class Recorder final : public NMLParser<NAttribute, NXMLItem::Attributes> {
public:
    // Called for the start and for the end of an element, and for both when it is written as
    // "<br/>". The end reports no attributes. Returning false lets the parser go on.
    bool OnElement(const NString& name, NXMLItem::Attributes& attributes, bool closing) override {
        log += closing ? "</" : "<";
        log += Utf8(name);
        for (const NAttribute* attribute : attributes)
            log += " " + Utf8(attribute->name) + "=" + Utf8(attribute->value);
        log += ">";
        return false;
    }
    // The brackets show where one piece of text starts and ends, including blanks that would
    // otherwise go unnoticed.
    bool OnText(const NString& text) override {
        log += "[" + Utf8(text) + "]";
        return false;
    }
    std::string log;
};

std::string Reports(const char* text, NMLTokenizer::Mode mode) {
    Recorder recorder;
    NMLTokenizer tokenizer(NString(text), mode);
    recorder.Parse(tokenizer);
    return recorder.log;
}

} // namespace

TEST(MarkupParser, KeepModeKeepsTextAndAttributeOrderAsWritten) {
    const char* text = "<p z=1 a=\"2\">  two\n  lines &amp; more<br/><![CDATA[ raw <x> ]]></p>";
    // Keep leaves blanks, line feeds and the order z, a alone. Collapse sorts the attributes and
    // reduces runs of blanks to one, trimming the ends even inside CDATA. Entities are decoded in
    // both modes.
    EXPECT_EQ(Reports(text, NMLTokenizer::Mode::Keep),
              "<p z=1 a=2>[  two\n  lines & more]<br></br>[ raw <x> ]</p>");
    EXPECT_EQ(Reports(text, NMLTokenizer::Mode::Collapse),
              "<p a=2 z=1>[two lines & more]<br></br>[raw <x>]</p>");
}
