/*
 * Helpers shared by the XML tests: they load and write documents through memory streams and make
 * trees comparable. Dump shows content but no links, and ExpectLinked checks links but no content,
 * so a test of a structural change needs both.
 */
#pragma once

#include "../support/DataTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <string>

namespace xmltest {

using testsupport::Utf8;

/// A tree in one line: name[attribute=value,...](text){sub-items}, with parts left out when empty.
inline std::string Dump(const NXMLItem& item) {
    std::string out = Utf8(item.Name());
    if (!item.GetAttributes().IsEmpty()) {
        out += "[";
        bool first = true;
        for (const NAttribute* attribute : item.GetAttributes()) {
            out += (first ? "" : ",") + Utf8(attribute->name) + "=" + Utf8(attribute->value);
            first = false;
        }
        out += "]";
    }
    if (!item.Text().IsEmpty())
        out += "(" + Utf8(item.Text()) + ")";
    if (item.GetSubItemCount() > 0) {
        out += "{";
        // Sub-items are dumped by recursion, so very deep trees must not be passed here.
        for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
            out += (i > 0 ? "," : "") + Dump(*item.GetSubItemAt(i));
        out += "}";
    }
    return out;
}

/// Checks the parent, depth and sibling links of every item below `item`.
inline void ExpectLinked(const NXMLItem& item) {
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        const NXMLItem* sub = item.GetSubItemAt(i);
        EXPECT_EQ(sub->GetParent(), &item);
        // Depth is compared with that of the item passed in, so a branch can be checked as well as
        // a whole tree.
        EXPECT_EQ(sub->GetDepth(), item.GetDepth() + 1);
        // The first sub-item must have no previous one and the last no next one.
        EXPECT_EQ(sub->GetPrevious(), i > 0 ? item.GetSubItemAt(i - 1) : nullptr);
        EXPECT_EQ(sub->GetNext(), i + 1 < item.GetSubItemCount() ? item.GetSubItemAt(i + 1) : nullptr);
        ExpectLinked(*sub);
    }
}

inline NString FromUtf8(const std::string& utf8) {
    return NDecodeUTF8(reinterpret_cast<const uint8_t*>(utf8.data()), static_cast<int32_t>(utf8.size()));
}

/// Loads a document from its bytes.
inline bool Load(NXMLItem& item, const std::string& document) {
    NMemoryStream stream;
    testsupport::Fill(stream, document);
    return item.LoadFromStream(stream);
}

/// The document written from an item.
inline std::string Written(const NXMLItem& item, bool compact, const char* encoding = "utf-8") {
    NMemoryStream stream;
    item.WriteDocument(stream, compact, encoding);
    return testsupport::Contents(stream);
}

} // namespace xmltest
