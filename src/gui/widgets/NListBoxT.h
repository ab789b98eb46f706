#pragma once

#include "foundation/containers/NList.h"
#include "foundation/containers/NOwnedPointer.h"
#include "gui/widgets/NListBoxCore.h"

#include <memory>

class NLock;

/// What a list box needs of an item type: one row per type, so that an item type needs no base class and
/// keeps its flags where its owner keeps them. The general row reads a public `flags` byte and the
/// item's `GetText()` and `GetContent(NListBoxCore&, uint8_t state)`; specialisations serve items over
/// models (MIDI controllers, frequency areas) and items with their own height.
///
/// A row may give `kWindowState` (`NListWindowState::Items` when it does not).
///
/// `SetFlags` stores every bit. A row whose check state lives outside the item, in a model that may
/// change it at any time, also gives `SetFlagsButCheck(item, flags)`, which stores the other bits and
/// leaves the model alone; without it the list box keeps the check state by reading it back first.
template <class Item> struct NListItemTraits {
    static constexpr NListItemHeight kHeight = NListItemHeight::Content;
    static constexpr NListCheckOwner kCheckOwner = NListCheckOwner::List;
    static uint8_t GetFlags(const Item& item) noexcept { return item.flags; }
    static void SetFlags(Item& item, uint8_t flags) noexcept { item.flags = flags; }
    static NString GetText(const Item& item) { return item.GetText(); }
    static NContentRef GetContent(Item& item, NListBoxCore& list, uint8_t state) {
        return item.GetContent(list, state);
    }
    /// Only for `NListItemHeight::Own`.
    static int32_t GetHeight(Item& item, NListBoxCore& list, int32_t width) {
        return item.GetHeight(list, width);
    }
};

/// The item type of a list type.
template <class L> struct NListItemOf;
template <class T> struct NListItemOf<NList<T, NOwnership::Owned>> { using Type = T; };

/// The list box of one item list type `L` (an owning `NList` of items): see `NListBoxCore` for what the
/// user does and what it posts. The template only holds the list, owned or lent, and adapts its items to
/// the core through `NListItemTraits`.
///
/// An owned list is made on demand and deleted with the list box, with its items. A lent list
/// (`LendItemList`) stays its owner's, who must keep it alive while the list box shows it and change it
/// only under the lock it lent with it (or on the GUI thread when it lent none), then call `Actualise`.
///
/// GUI thread only; every operation takes the window lock (and a lent list's lock after it).
template <class L> class NListBoxT : public NListBoxCore {
public:
    using ItemList = L;
    using Item = typename NListItemOf<L>::Type;
    using Traits = NListItemTraits<Item>;

    /// An empty list box (no item list yet) of the style's default size.
    NListBoxT(NControl* parent, NString id);
    /// Deletes an owned list with its items; a lent list stays untouched.
    ~NListBoxT() override;

    /// Takes the item over and appends it (making the list when missing), then actualises. (write)
    void AddItem(std::unique_ptr<Item> item);
    /// The list, made empty when missing (owned). Callers that fill it directly actualise afterwards.
    L& EnsureItemList();
    /// Null before the first item or lending.
    L* GetItemList() const noexcept { return items_; }
    /// Shows `list`, which its owner keeps (owns items off), guarded by `ownerLock` when given; null shows
    /// nothing. An owned list is deleted first. Actualises. (write)
    void LendItemList(L* list, NLock* ownerLock = nullptr);
    /// Deletes the item at a valid index and actualises; nothing for other indexes. (write)
    void DeleteItemAt(int32_t index);
    /// Deletes the item when it is in the list. (write)
    void DeleteItem(const Item* item);
    /// Deletes every item; the indexes are clamped by the `Actualise` that follows. (write)
    void DeleteAllItems();
    /// The item at an index, without a bounds check: callers test `IsValidIndex` first. (read)
    Item* GetItem(int32_t index) const;
    /// The item's index, or -1. (read)
    int32_t IndexOf(const Item* item) const;

    /// Posted with the item when the user changes its check state; an event whose item left the list
    /// before delivery is dropped.
    NEvent<NOnItemParams<Item*>, NHandlerNoAdditionals> OnItemCheck;

protected:
    bool HasItems() const noexcept override;
    int32_t CountItems() const noexcept override;
    uint8_t ReadItemFlags(int32_t index) const override;
    void WriteItemFlags(int32_t index, uint8_t flags) override;
    void WriteItemFlagsButCheck(int32_t index, uint8_t flags) override;
    NString ReadItemText(int32_t index) const override;
    NContentRef ReadItemContent(int32_t index, uint8_t state) override;
    int32_t MeasureOwnItem(int32_t index, int32_t width) override;
    NListItemHeight GetItemHeightMode() const noexcept override { return Traits::kHeight; }
    NListCheckOwner GetCheckOwner() const noexcept override { return Traits::kCheckOwner; }
    NListWindowState GetWindowStateKind() const noexcept override {
        if constexpr (requires { Traits::kWindowState; })
            return Traits::kWindowState;
        else
            return NListWindowState::Items;
    }
    void MoveItemInList(int32_t from, int32_t to) override;
    const void* GetItemIdentity(int32_t index) const noexcept override;
    void PostItemCheck(const void* item, int32_t index) override;

private:
    /// The list shown: `ownedItems_` or a lent one.
    L* items_ = nullptr;
    std::unique_ptr<L> ownedItems_;
};

// ---- Template bodies.

template <class L>
NListBoxT<L>::NListBoxT(NControl* parent, NString id) : NListBoxCore(parent, std::move(id)) {}

template <class L> NListBoxT<L>::~NListBoxT() = default;

template <class L> L& NListBoxT<L>::EnsureItemList() {
    const ListGuard guard(*this, true);
    if (items_ == nullptr) {
        ownedItems_ = std::make_unique<L>();
        items_ = ownedItems_.get();
        SetClassFlags(static_cast<uint16_t>(GetClassFlags() | kOwnsItems));
    }
    return *items_;
}

template <class L> void NListBoxT<L>::AddItem(std::unique_ptr<Item> item) {
    {
        const ListGuard guard(*this, true);
        EnsureItemList().Add(std::move(item));
    }
    Actualise();
}

template <class L> void NListBoxT<L>::LendItemList(L* list, NLock* ownerLock) {
    {
        // The new lock is taken only once the list is in place; the old one guards the swap.
        const ListGuard guard(*this, true);
        ownedItems_.reset();
        items_ = list;
        SetListLock(ownerLock);
        SetClassFlags(static_cast<uint16_t>(GetClassFlags() & ~kOwnsItems));
    }
    Actualise();
}

template <class L> void NListBoxT<L>::DeleteItemAt(int32_t index) {
    {
        const ListGuard guard(*this, true);
        if (!IsValidIndex(index))
            return;
        items_->RemoveAt(index);
    }
    Actualise();
}

template <class L> void NListBoxT<L>::DeleteItem(const Item* item) {
    DeleteItemAt(IndexOf(item));
}

template <class L> void NListBoxT<L>::DeleteAllItems() {
    {
        const ListGuard guard(*this, true);
        if (items_ == nullptr)
            return;
        items_->Clear();
    }
    Actualise();
}

template <class L> typename NListBoxT<L>::Item* NListBoxT<L>::GetItem(int32_t index) const {
    const ListGuard guard(*this, false);
    return (*items_)[index];
}

template <class L> int32_t NListBoxT<L>::IndexOf(const Item* item) const {
    const ListGuard guard(*this, false);
    if (items_ == nullptr || item == nullptr)
        return -1;
    for (int32_t i = 0; i < items_->GetCount(); ++i) {
        if ((*items_)[i] == item)
            return i;
    }
    return -1;
}

template <class L> bool NListBoxT<L>::HasItems() const noexcept {
    return items_ != nullptr;
}

template <class L> int32_t NListBoxT<L>::CountItems() const noexcept {
    return items_ != nullptr ? items_->GetCount() : 0;
}

template <class L> uint8_t NListBoxT<L>::ReadItemFlags(int32_t index) const {
    return Traits::GetFlags(*(*items_)[index]);
}

template <class L> void NListBoxT<L>::WriteItemFlags(int32_t index, uint8_t flags) {
    Traits::SetFlags(*(*items_)[index], flags);
}

template <class L> void NListBoxT<L>::WriteItemFlagsButCheck(int32_t index, uint8_t flags) {
    Item& item = *(*items_)[index];
    if constexpr (requires { Traits::SetFlagsButCheck(item, flags); }) {
        Traits::SetFlagsButCheck(item, flags);
    } else {
        const auto check = static_cast<uint8_t>(Traits::GetFlags(item) & NItemFlags::kCheckState);
        Traits::SetFlags(item, static_cast<uint8_t>((flags & ~NItemFlags::kCheckState) | check));
    }
}

template <class L> NString NListBoxT<L>::ReadItemText(int32_t index) const {
    return Traits::GetText(*(*items_)[index]);
}

template <class L> NContentRef NListBoxT<L>::ReadItemContent(int32_t index, uint8_t state) {
    return Traits::GetContent(*(*items_)[index], *this, state);
}

template <class L> int32_t NListBoxT<L>::MeasureOwnItem(int32_t index, int32_t width) {
    if constexpr (Traits::kHeight == NListItemHeight::Own)
        return Traits::GetHeight(*(*items_)[index], *this, width);
    else
        return NListBoxCore::MeasureOwnItem(index, width);
}

template <class L> void NListBoxT<L>::MoveItemInList(int32_t from, int32_t to) {
    items_->Move(from, to);
}

template <class L> const void* NListBoxT<L>::GetItemIdentity(int32_t index) const noexcept {
    if (items_ == nullptr || index < 0 || index >= items_->GetCount())
        return nullptr;
    return (*items_)[index];
}

template <class L> void NListBoxT<L>::PostItemCheck(const void* item, int32_t index) {
    PostItemEvent(OnItemCheck,
                  NOnItemParams<Item*>{nullptr, this, const_cast<Item*>(static_cast<const Item*>(item))},
                  index);
}
