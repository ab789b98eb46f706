// Parsing speed of XML documents into items, against the event-only speed of a widely used C parser, and
// the growth of parsing time with the document's size and shape.

#include "NBench.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NFormatter.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// A preset library of about `bytes` bytes as the library writes it: folders of presets, some kept plain
/// (values as attributes, a few sub-items), most compressed (a name and hexadecimal text).
std::string PresetLibrary(size_t bytes) {
    NXMLItem library("EqualizerPresets");
    library.SetAttribute("LastOnlineExchange", "2026-12-28 18:00:00");
    library.SetAttributeInt("ExchangeIndex", 17);
    std::string hex;
    for (int i = 0; i < 700; ++i)
        hex += "0123456789ABCDEF"[(i * 7 + i / 13) % 16];
    NXMLItem* folder = nullptr;
    NMemoryStream probe;
    for (int preset = 0;; ++preset) {
        if (preset % 40 == 0) {
            if (preset > 0 && preset % 400 == 0) {
                probe.Clear();
                library.WriteDocument(probe, false, "utf-8");
                if (static_cast<size_t>(probe.GetSize()) >= bytes)
                    break;
            }
            folder = library.AddSubItem("Directory");
            folder->SetAttribute("Name", NFormatter("Folder {0}").Arg(preset / 40).GetText());
        }
        NXMLItem* item = folder->AddSubItem("preset");
        item->SetAttribute("name", NFormatter("Preset number {0}").Arg(preset).GetText());
        if (preset % 4 != 0) {
            item->SetAttribute("compressed", "1");
            item->SetValue(NString::FromNarrow(hex.c_str()));
            continue;
        }
        for (int value = 0; value < 24; ++value)
            item->SetAttributeDouble(NFormatter("Value{0}").Arg(value).GetText(),
                                     preset * 0.001 + value * 0.37);
        NXMLItem* curve = item->AddSubItem("Curve");
        for (int point = 0; point < 8; ++point) {
            NXMLItem* node = curve->AddSubItem("Point");
            node->SetAttributeDouble("x", point * 0.125);
            node->SetAttributeDouble("y", (preset % 9) * 0.1 - point * 0.05);
        }
        item->AddSubItem("Comment", "A preset & its comment, with <markup> in the text.");
    }
    probe.Seek(0, NSeekOrigin::Start);
    return std::string(reinterpret_cast<const char*>(probe.GetData().Data()),
                       static_cast<size_t>(probe.GetSize()));
}

/// One element with `count` empty children.
std::string ManyChildren(int count) {
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int i = 0; i < count; ++i)
        document += "\t<child index=\"" + std::to_string(i) + "\"/>\n";
    return document + "</root>\n";
}

/// One element with `count` attributes, written in an order that is not sorted.
std::string ManyAttributes(int count) {
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root";
    for (int i = 0; i < count; ++i)
        document += "\n a" + std::to_string((i * 7919) % count) + "=\"" + std::to_string(i) + "\"";
    return document + "/>\n";
}

void Parse(std::string& document) {
    NMemoryStream stream;
    stream.AttachBuffer(document.data(), static_cast<int32_t>(document.size()));
    NXMLItem item;
    if (!item.LoadFromStream(stream)) {
        std::fputs("xml bench: the document did not load\n", stderr);
        std::exit(1);
    }
    nt::bench::KeepValue(item.GetSubItemCount());
}

void XMLCALL OnStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL OnEnd(void*, const XML_Char*) {}
void XMLCALL OnCharacters(void*, const XML_Char*, int) {}

/// The reference: the events of the same document, with handlers that do nothing.
void ParseEventsOnly(const std::string& document) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnCharacters);
    if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK) {
        std::fputs("xml bench: the reference parser refused the document\n", stderr);
        std::exit(1);
    }
    XML_ParserFree(parser);
}

/// Reports how parsing time grows from `small` to `large`, ten times the size: 1.0 for linear growth,
/// 0.1 for quadratic. The figure is the small document's time times ten over the large one's.
void Linearity(const char* name, double target, std::string small, std::string large) {
    nt::bench::Compare(
        name, target, [&] { Parse(large); },
        [&] {
            for (int i = 0; i < 10; ++i)
                Parse(small);
        },
        nt::bench::Options{5, 0.05});
}

} // namespace

int main() {
    std::string library = PresetLibrary(5 * 1024 * 1024);
    nt::bench::Compare(
        "xml_parse", 0.35, [&] { Parse(library); }, [&] { ParseEventsOnly(library); },
        nt::bench::Options{7, 0.2});
    Linearity("xml_parse_linear_size", 0.7, PresetLibrary(512 * 1024), PresetLibrary(5 * 1024 * 1024));
    Linearity("xml_parse_linear_children", 0.7, ManyChildren(5000), ManyChildren(50000));
    // Unsorted attributes are sorted once per element: n log n, which gives 0.79 from 5,000 to 50,000.
    Linearity("xml_parse_linear_attributes", 0.6, ManyAttributes(5000), ManyAttributes(50000));
}
