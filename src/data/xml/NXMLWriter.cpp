// Writing items as documents.

#include "data/streams/NReplacingFileStream.h"
#include "data/streams/NTextWriter.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"

#include <algorithm>

namespace {

/// Deeper levels of the indented layout are indented as deep as this one.
constexpr int32_t kMaxIndent = 32;
/// A text line of the indented layout breaks at the first blank this many characters into it or later.
constexpr int32_t kWrapColumn = 60;
constexpr int kZLibQuality = 100;

/// `count` TABs; up to kMaxIndent + 1 of them, the depths the writer reaches by itself, as a literal.
NString Tabs(int32_t count) {
    static constexpr char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    static_assert(sizeof kTabs - 1 == kMaxIndent + 1);
    if (count <= kMaxIndent + 1)
        return NString(kTabs + (kMaxIndent + 1 - std::max(count, 0)));
    NString tabs;
    tabs.AppendRepeated(u'\t', count);
    return tabs;
}

void CheckName(const NString& name) {
    if (name.IsEmpty())
        throw NException(NTranslate("XML entity cannot have empty name."));
}

void WriteStartTag(NTextWriter& writer, const NXMLEntities& entities, const NString& name,
                   const NXMLItem::Attributes& attributes) {
    writer.Write("<");
    writer.Write(name);
    // A name that a document repeated was read with its later value first: such a run is written in the
    // order it was read from, so that the document reads back into the same item.
    const int32_t count = attributes.GetCount();
    for (int32_t first = 0; first < count;) {
        int32_t end = first + 1;
        while (end < count && NCompareNoCase(attributes[end]->name, attributes[first]->name) == 0)
            ++end;
        for (int32_t i = end; i-- > first;) {
            writer.Write(" ");
            writer.Write(attributes[i]->name);
            writer.Write("=\"");
            writer.Write(entities.Encode(attributes[i]->value));
            writer.Write("\"");
        }
        first = end;
    }
}

/// The encoded text in lines of at least kWrapColumn characters, broken at blanks, each indented.
void WriteWrapped(NTextWriter& writer, const NString& text, int32_t indent) {
    int32_t start = 0;
    for (;;) {
        writer.Write(Tabs(indent));
        const int32_t blank = text.Find(u' ', start + kWrapColumn);
        if (blank < 0) {
            writer.WriteLine(text.Mid(start, NString::kMaxCount));
            return;
        }
        writer.WriteLine(text.Mid(start, blank - start));
        start = blank + 1;
    }
}

} // namespace

void NXMLItem::WriteDocument(NStream& stream, bool compact, const NString& encoding) const {
    NTextWriter writer(&stream, encoding);
    writer.WriteLine(NString("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>");
    NXMLEntities entities;
    entities.BuildLookup();
    if (compact)
        WriteCompact(writer, entities, 0);
    else
        WriteIndented(writer, entities, 0);
    entities.ReleaseLookup();
    writer.Close();
}

void NXMLItem::WriteIndented(NTextWriter& writer, const NXMLEntities& entities, int32_t depth) const {
    CheckName(name_);
    writer.Write(Tabs(depth));
    WriteStartTag(writer, entities, name_, attributes_);
    if (subItems_.IsEmpty() && text_.IsEmpty()) {
        writer.WriteLine("/>");
        return;
    }
    writer.WriteLine(">");
    if (!text_.IsEmpty())
        WriteWrapped(writer, entities.Encode(text_), depth + 1);
    const int32_t inner = std::min(depth + 1, kMaxIndent);
    for (const NXMLItem* item : subItems_)
        item->WriteIndented(writer, entities, inner);
    writer.Write(Tabs(depth));
    writer.Write("</");
    writer.Write(name_);
    writer.WriteLine(">");
}

void NXMLItem::WriteCompact(NTextWriter& writer, const NXMLEntities& entities, int32_t depth) const {
    CheckName(name_);
    WriteStartTag(writer, entities, name_, attributes_);
    const bool lineEnd = depth <= 1;
    if (subItems_.IsEmpty() && text_.IsEmpty()) {
        if (lineEnd)
            writer.WriteLine("/>");
        else
            writer.Write("/>");
        return;
    }
    writer.Write(">");
    if (!text_.IsEmpty())
        writer.Write(entities.Encode(text_));
    for (const NXMLItem* item : subItems_)
        item->WriteCompact(writer, entities, depth + 1);
    writer.Write("</");
    writer.Write(name_);
    if (lineEnd)
        writer.WriteLine(">");
    else
        writer.Write(">");
}

void NXMLItem::SaveToFile(const NString& path, bool compact, const NString& encoding) const {
    NReplacingFileStream file(path);
    WriteDocument(file, compact, encoding);
    file.Commit();
}

void NXMLItem::SaveToZLibStream(NStream& stream, const NString& encoding) const {
    NZLibStream zlib(&stream, true, kZLibQuality);
    WriteDocument(zlib, true, encoding);
    zlib.Finish();
}
