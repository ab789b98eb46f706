#pragma once

#include "data/xml/NMLParser.h"
#include "data/xml/NXMLItem.h"

namespace NLibraryInternals {

/// Builds an `NXMLItem` tree from the reports of the markup parser: the root element fills the given item,
/// every further element becomes a sub-item of the innermost open one, and text pieces are joined into
/// the open element's text with single spaces. The parse ends when the root element closes.
///
/// Elements nested more than `NXMLItem::kMaxLevels` deep are refused, so that no document can make
/// copying or writing its tree run out of stack.
class NXMLParser final : public NMLParser<NAttribute, NXMLItem::Attributes> {
public:
    /// Fills `root`, which must outlive the parser and is not owned.
    explicit NXMLParser(NXMLItem& root) noexcept : root_(&root) {}

    bool OnElement(const NString& name, NXMLItem::Attributes& attributes, bool closing) override;
    /// Trimmed text; throws "Text outside of any element." (code 0) for text before the root element.
    bool OnText(const NString& text) override;

private:
    NXMLItem* root_;
    NXMLItem* current_ = nullptr;
};

} // namespace NLibraryInternals
