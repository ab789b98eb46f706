// Reading documents into items.

#include "data/streams/NStdFileStream.h"
#include "data/streams/NZLibStream.h"
#include "data/xml/NMLStreamText.h"
#include "data/xml/NXMLItem.h"
#include "data/xml/NXMLParser.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"

namespace {

/// Documents are read as "utf-8" until a declaration names another encoding, in blocks of 1024 bytes.
constexpr const char* kDefaultEncoding = "utf-8";
constexpr int32_t kReadBlock = 1024;
constexpr int kZLibQuality = 100;

} // namespace

namespace NLibraryInternals {

// The current_ pointer is the innermost open element, and a true result ends the parse. A closing
// name may differ from the opening one in case; with no element open it is an error.
bool NXMLParser::OnElement(const NString& name, NXMLItem::Attributes& attributes, bool closing) {
    if (closing) {
        if (current_ == nullptr || (!(name == current_->name_) && NCompareNoCase(name, current_->name_) != 0))
            NThrowMarkupError("Invalid closing element name.");
        if (current_ == root_) {
            current_ = nullptr;
            return true; // nothing after the root element is read
        }
        current_ = current_->parent_;
        return false;
    }
    if (current_ == nullptr) {
        current_ = root_;
        root_->name_ = name;
    } else {
        // The sum is the level the new element would get, counting the root as 1: directly below
        // the root it is 0 + 2 = 2. Depths are taken relative to the root because a document may
        // be loaded into an item that itself lies deep in a tree.
        if (current_->depth_ - root_->depth_ + 2 > NXMLItem::kMaxLevels)
            NThrowMarkupError("Elements are nested more than 256 levels deep.");
        current_ = current_->AddSubItem(name);
    }
    // Lookups bisect the attributes by name, so they must arrive here already sorted.
    attributes.MoveItemsTo(current_->attributes_);
    return false;
}

bool NXMLParser::OnText(const NString& text) {
    const NString trimmed = text.Trimmed();
    if (trimmed.IsEmpty())
        return false;
    if (current_ == nullptr)
        throw NException(NTranslate("Text outside of any element."));
    current_->AppendText(trimmed);
    return false;
}

} // namespace NLibraryInternals

bool NXMLItem::LoadFromStream(NStream& stream) {
    Clear();
    NLibraryInternals::NXMLParser parser(*this);
    NMLStreamReader reader(stream, kDefaultEncoding, kReadBlock);
    NMLTokenizer tokenizer(reader);
    const bool parsed = parser.Parse(tokenizer);
    reader.Close();
    if (!parsed)
        return false;
    if (name_.IsEmpty())
        throw NException(NTranslate("The XML does not contain any elements."));
    return true;
}

bool NXMLItem::LoadFromFile(const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    return LoadFromStream(file);
}

// A failed first try may leave a partly filled item; the second one starts with Clear, so nothing
// of it stays. The stream must be able to seek back, and errors of the second try reach the
// caller.
bool NXMLItem::LoadFromZLibStream(NStream& stream) {
    const int64_t start = stream.GetPosition();
    try {
        NZLibStream zlib(&stream, false, kZLibQuality);
        if (LoadFromStream(zlib))
            return true;
    } catch (const NException&) {
        // Not compressed, or damaged: the same bytes are read once more as plain XML.
    }
    stream.Seek(start, NSeekOrigin::Start);
    return LoadFromStream(stream);
}
