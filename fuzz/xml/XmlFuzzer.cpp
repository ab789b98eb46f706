// Reads arbitrary bytes as an XML document, and as rich text: damaged input must end in an NException,
// never in a crash, a hang or unbounded memory. A document that loads is written in both layouts, copied
// and mixed. The block reader's UTF-8 lines must equal the codec's own.

#include "data/streams/NMemoryStream.h"
#include "data/streams/NStreamCodecAdapter.h"
#include "data/xml/NMLParser.h"
#include "data/xml/NMLStreamText.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/text/NTextCodecUTF8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Discard final : public NMLParser<NAttribute, NXMLItem::Attributes> {
public:
    bool OnElement(const NString&, NXMLItem::Attributes&, bool) override { return false; }
};

void CompareLineReaders(const uint8_t* data, size_t size) {
    NMemoryStream first;
    first.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NMLStreamReader reader(first, "utf-8", 64);
    NMemoryStream second;
    second.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NStreamCodecAdapter port(&second);
    NStreamByteSource source(&port, 64);
    std::u16string_view line;
    NString expected;
    for (;;) {
        const bool got = reader.NextLine(line);
        if (got != NEncoding::gUTF8Codec.ReadLine(source, expected))
            std::abort();
        if (!got)
            return;
        std::u16string wanted;
        expected.VisitText([&wanted](const auto* units, int32_t length) {
            for (int32_t i = 0; i < length; ++i)
                wanted += NCodeUnit(units[i]);
        });
        if (line != wanted + u'\n')
            std::abort();
    }
}

void UseLoaded(NXMLItem& item) {
    for (bool compact : {false, true}) {
        NMemoryStream written;
        item.WriteDocument(written, compact, "utf-8");
        written.Seek(0, NSeekOrigin::Start);
        NXMLItem back;
        try {
            back.LoadFromStream(written);
        } catch (const NException&) {
            // Names the dialect reads back otherwise, such as one that begins with "?", may not load.
        }
    }
    NXMLItem copy(item);
    copy.MixRandomly(item, true);
    NXMLItem::RecursiveIterator walk(&copy);
    while (NXMLItem* found = walk.Next()) {
        if (found->GetSubItemCount() % 2 == 1)
            walk.RemoveCurrent();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    CompareLineReaders(data, size);

    NMemoryStream stream;
    stream.AttachBuffer(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    NXMLItem item;
    try {
        if (item.LoadFromStream(stream))
            UseLoaded(item);
    } catch (const NException&) {
    }

    try {
        Discard parser;
        NMLTokenizer tokenizer(NDecodeUTF8(data, static_cast<int32_t>(size)), NMLTokenizer::Mode::Keep);
        parser.Parse(tokenizer);
    } catch (const NException&) {
    }
    return 0;
}
