/*
 * Backs a store or load pass with an XML item, created here or lent by the caller.
 */
#include "values/NStoreContext.h"

#include "data/xml/NXMLItem.h"

// item_ is set from ownItem_, so ownItem_ must stay declared before it.
NStoreContext::NStoreContext(const NString& name)
    : direction_(Direction::Store), ownItem_(std::make_unique<NXMLItem>(name)), item_(ownItem_.get()) {}

NStoreContext::~NStoreContext() = default;

NString NStoreContext::GetAttribute(const NString& name) const {
    return item_->GetAttributeOr(name, NString());
}
