#include "data/xml/NXMLWholeDocument.h"

#include "data/xml/NMLStreamText.h"
#include "data/xml/NMLTokenizer.h"
#include "data/xml/NXMLParser.h"

namespace {

/// Characters the markup reader decodes at a time.
constexpr int32_t kReadBlock = 1024;

/// The document builder, noting whether the root element was closed.
class WholeDocumentParser final : public NMLParser<NAttribute, NXMLItem::Attributes> {
public:
    explicit WholeDocumentParser(NXMLItem& root) noexcept : builder_(root) {}

    bool OnElement(const NString& name, NXMLItem::Attributes& attributes, bool closing) override {
        const bool rootClosed = builder_.OnElement(name, attributes, closing);
        complete_ = complete_ || (closing && rootClosed);
        return rootClosed;
    }
    bool OnText(const NString& text) override { return builder_.OnText(text); }
    bool IsComplete() const noexcept { return complete_; }

private:
    NLibraryInternals::NXMLParser builder_;
    bool complete_ = false;
};

} // namespace

bool NReadWholeXMLDocument(NXMLItem& root, NStream& stream, const NString& encoding) {
    root.Clear();
    WholeDocumentParser parser(root);
    NMLStreamReader reader(stream, encoding, kReadBlock);
    NMLTokenizer tokenizer(reader);
    parser.Parse(tokenizer);
    reader.Close();
    return parser.IsComplete();
}
