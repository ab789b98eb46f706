#pragma once

#include "foundation/text/NString.h"

#include <memory>

class NXMLItem;

/// What one symmetric store operation works on: the XML item and whether it is written or read.
///
/// Owners that keep state in XML write one operation that takes a context, and the same code path either
/// stores each piece into the item or loads it back, so the store order is also the load order.
class NStoreContext {
public:
    enum class Direction { Store, Load };

    /// Works on the caller's `item`, which must outlive the context.
    NStoreContext(Direction direction, NXMLItem& item) noexcept : direction_(direction), item_(&item) {}
    /// Stores into a new item of its own, named `name`.
    explicit NStoreContext(const NString& name);
    NStoreContext(const NStoreContext&) = delete;
    NStoreContext& operator=(const NStoreContext&) = delete;
    ~NStoreContext();

    Direction GetDirection() const noexcept { return direction_; }
    bool IsStoring() const noexcept { return direction_ == Direction::Store; }
    bool IsLoading() const noexcept { return direction_ == Direction::Load; }
    NXMLItem& GetItem() const noexcept { return *item_; }

    /// The item's attribute `name`, or the empty text when it has none.
    NString GetAttribute(const NString& name) const;

private:
    Direction direction_;
    std::unique_ptr<NXMLItem> ownItem_;
    NXMLItem* item_;
};
