#include "data/xml/NMLParser.h"

#include "foundation/text/NBaseLetter.h"

#include <algorithm>

namespace {

/// The specials of markup; every character up to code 32 separates.
constexpr const char* kSpecials = "<>\"/!=";

bool IsDeclaration(const NString& name) noexcept {
    return !name.IsEmpty() && name[0] == u'?';
}

} // namespace

template <class Attribute, class AttributeList>
bool NMLParser<Attribute, AttributeList>::OnText(const NString&) {
    return false;
}

template <class Attribute, class AttributeList>
bool NMLParser<Attribute, AttributeList>::Parse(NMLTokenizer& tokenizer) {
    tokenizer.SetClasses("", kSpecials);
    AttributeList attributes;
    bool markup = false;
    for (;;) {
        const NString text = entities_.Decode(tokenizer.ReadText(u'<'));
        if (!text.IsEmpty() && OnText(text))
            return true;
        if (tokenizer.IsEnded())
            return markup;
        markup = true;
        if (ParseMarkup(tokenizer, attributes))
            return true;
    }
}

template <class Attribute, class AttributeList>
bool NMLParser<Attribute, AttributeList>::ParseMarkup(NMLTokenizer& tokenizer, AttributeList& attributes) {
    switch (tokenizer.NextSpecial()) {
    case u'/': {
        const NString name = tokenizer.NextToken();
        if (tokenizer.NextSpecial() != u'>')
            NThrowMarkupError("Invalid closing element syntax.");
        const bool stop = OnElement(name, attributes, true);
        attributes.Clear();
        return stop;
    }
    case u'!':
        ParseDeclaration(tokenizer);
        return false;
    case 0:
        return ParseElement(tokenizer, attributes);
    default:
        // A stray special after the less-than sign is dropped.
        return false;
    }
}

template <class Attribute, class AttributeList>
void NMLParser<Attribute, AttributeList>::ParseDeclaration(NMLTokenizer& tokenizer) {
    const char16_t first = tokenizer.NextNonBlank();
    if (first == u'-') {
        // "<!-" and "<!--" both open a comment.
        tokenizer.ReadUntilSequence("-->");
        return;
    }
    if (first != u'[') {
        tokenizer.ReadDelimited(u'>', true);
        return;
    }
    const NString word = tokenizer.ReadUntil(u'[');
    const bool keep = tokenizer.GetMode() == NMLTokenizer::Mode::Keep;
    NString content = keep ? tokenizer.ReadRawUntilSequence("]]>") : tokenizer.ReadUntilSequence("]]>");
    if (NCompareNoCase(word, NString("CDATA")) != 0)
        return;
    if (!keep)
        content.Trim();
    if (!content.IsEmpty())
        (void)OnText(content);
}

template <class Attribute, class AttributeList>
bool NMLParser<Attribute, AttributeList>::ParseAttribute(
    NMLTokenizer& tokenizer, std::vector<std::unique_ptr<Attribute>>& attributes) {
    // The texts are read straight into the new attribute: no string is moved or copied on the way.
    auto attribute = std::unique_ptr<Attribute>(new Attribute{tokenizer.NextToken(), NString()});
    const NString& name = attribute->name;
    if (name.GetLength() == 1 && name[0] == u'?') {
        if (tokenizer.NextSpecial() != u'>')
            NThrowMarkupError("Invalid special element sequence.");
        return false;
    }
    if (tokenizer.NextSpecial() != u'=')
        NThrowMarkupError("Invalid character found where attribute expected.");
    attributes.push_back(std::move(attribute));
    Attribute& added = *attributes.back();
    if (tokenizer.NextSpecial() == u'"')
        tokenizer.ReadDelimitedInto(added.value, u'"');
    else
        tokenizer.NextTokenInto(added.value);
    entities_.DecodeInPlace(added.value);
    return true;
}

template <class Attribute, class AttributeList>
bool NMLParser<Attribute, AttributeList>::ParseElement(NMLTokenizer& tokenizer, AttributeList& attributes) {
    const NString name = tokenizer.NextToken();
    if (name.IsEmpty())
        NThrowMarkupError("No element name found.");

    std::vector<std::unique_ptr<Attribute>>& read = read_;
    read.clear();
    // Hands the attributes read so far to the report's list, sorted unless the tokenizer keeps the layout:
    // each one goes before the first that is not smaller, so an equal name goes before the earlier one.
    auto handOver = [&] {
        auto ascending = [&read] {
            for (size_t i = 1; i < read.size(); ++i) {
                if (NCompareNoCase(read[i - 1]->name, read[i]->name) >= 0)
                    return false;
            }
            return true;
        };
        if (tokenizer.GetMode() == NMLTokenizer::Mode::Collapse && read.size() > 1 && !ascending()) {
            std::reverse(read.begin(), read.end());
            std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
                return NCompareNoCase(a->name, b->name) < 0;
            });
        }
        for (auto& attribute : read)
            attributes.Add(std::move(attribute));
        read.clear();
    };

    bool closed = false;
    for (;;) {
        const char16_t special = tokenizer.NextSpecial();
        if (special == u'/') {
            if (tokenizer.NextSpecial() != u'>')
                NThrowMarkupError("Invalid element finishing sequence.");
            handOver();
            if (OnElement(name, attributes, false))
                return true;
            closed = true;
            break;
        }
        if (special == u'>')
            break;
        if (special != 0)
            NThrowMarkupError("Special character found where attribute expected.");
        if (!ParseAttribute(tokenizer, read)) {
            closed = true;
            break;
        }
    }

    handOver();
    bool stop = false;
    if (IsDeclaration(name)) {
        NMLLineSource* reader = tokenizer.GetReader();
        if (reader != nullptr) {
            for (const auto* attribute : attributes) {
                if (NCompareNoCase(attribute->name, NString("encoding")) == 0) {
                    reader->SetEncoding(attribute->value);
                    break;
                }
            }
        }
    } else {
        stop = OnElement(name, attributes, closed);
    }
    attributes.Clear();
    return stop;
}

template class NMLParser<NAttribute, NXMLItem::Attributes>;
