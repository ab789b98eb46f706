#pragma once

#include "data/xml/NMLTokenizer.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NObject.h"
#include "foundation/text/NString.h"

#include <memory>
#include <vector>

/// The markup parser: recognises tags, attributes, comments, CDATA sections and declarations in the
/// tokens of an `NMLTokenizer` and reports elements and text to the two operations a derived class
/// supplies. XML documents and rich text share it.
///
/// The language is a tolerant subset of XML: attribute values in double quotes or bare (a bare value ends
/// at a separator or special), no single-quoted values, no document type definitions or namespaces, and no
/// character references but the six entities of `NXMLEntities`, which are decoded in text and values. An
/// empty tag is reported as its start tag followed by its end tag. Declarations ("<?...?>") are not
/// reported; the "encoding" of one switches the line source to that encoding from the next line on.
/// Attributes come sorted by name (an equal name before the earlier one) in the `Collapse` mode and as
/// written in the `Keep` mode.
///
/// Damaged markup throws "Invalid file contents. " followed by what is wrong (code 256).
template <class Attribute, class AttributeList> class NMLParser : public NObject {
public:
    ~NMLParser() override = default;

    /// An element: its name, its attributes (which the operation may take over; the list is emptied
    /// afterwards) and whether this is its end. True ends the parse.
    virtual bool OnElement(const NString& name, AttributeList& attributes, bool closing) = 0;
    /// A piece of text between markup, entities decoded; in the `Collapse` mode without the space that
    /// whitespace at either end collapses to. True ends the parse.
    virtual bool OnText(const NString& text);

    /// Parses until a report ends it (true) or the input ends: then true when at least one piece of markup
    /// (anything opened by a less-than sign) was read.
    bool Parse(NMLTokenizer& tokenizer);

private:
    /// One construct after a less-than sign; true when a report ended the parse.
    bool ParseMarkup(NMLTokenizer& tokenizer, AttributeList& attributes);
    bool ParseElement(NMLTokenizer& tokenizer, AttributeList& attributes);
    void ParseDeclaration(NMLTokenizer& tokenizer);
    /// Reads one attribute after its first character; false for the "?" that ends a declaration.
    bool ParseAttribute(NMLTokenizer& tokenizer, std::vector<std::unique_ptr<Attribute>>& attributes);

    NXMLEntities entities_;
    /// The attributes of the tag being read, in the order written.
    std::vector<std::unique_ptr<Attribute>> read_;
};

extern template class NMLParser<NAttribute, NXMLItem::Attributes>;
