#pragma once

#include "foundation/containers/NList.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NTreeControlCore.h"

#include <memory>
#include <utility>

/// What a tree needs of an item type: one row per type, so that an item type needs no base class. The
/// general row reads public fields `parent`, `next`, `previous`, `depth`, `children` (an owning `NList`),
/// `flags`, and the item's `GetText()` (its name) and `GetContent(NTreeControlCore&, uint8_t state)`.
///
/// A specialisation serves items that fill their children on first use (`CountChildren` reads them,
/// `AreChildrenFilled` tells whether they were read, `MayHaveChildren` answers without reading) or drop
/// them on closing (`kDropsChildrenOnClose`, `DropChildren`), and item types whose links live elsewhere
/// (`InsertChild`, `RemoveChild` keep parent, siblings, depth and children consistent). Item types that
/// keep the general links but name and show themselves otherwise derive their row from
/// `NTreeItemLinkTraits`.
template <class T> struct NTreeItemLinkTraits {
    static constexpr bool kDropsChildrenOnClose = false;

    static T* GetParent(const T& item) noexcept { return item.parent; }
    static T* GetNext(const T& item) noexcept { return item.next; }
    static T* GetPrevious(const T& item) noexcept { return item.previous; }
    static int32_t GetDepth(const T& item) noexcept { return item.depth; }
    static int32_t CountChildren(T& item) noexcept { return item.children.GetCount(); }
    static T* GetChild(T& item, int32_t index) noexcept { return item.children[index]; }
    static bool AreChildrenFilled(const T&) noexcept { return true; }
    static bool MayHaveChildren(T& item) noexcept { return item.children.GetCount() > 0; }
    static void DropChildren(T&) noexcept {}
    static uint8_t GetFlags(const T& item) noexcept { return static_cast<uint8_t>(item.flags); }
    /// Bits above the feature byte, where an item type keeps a wider flags field, are the item type's.
    static void SetFlags(T& item, uint8_t flags) noexcept {
        using Flags = decltype(item.flags);
        item.flags = static_cast<Flags>((item.flags & ~static_cast<Flags>(0xFF)) | flags);
    }
    /// Links `child` (with its branch) in before the child at `index` (clamped): parent, siblings and the
    /// depths of the whole branch.
    static T* InsertChild(T& parent, int32_t index, std::unique_ptr<T> child) {
        const int32_t count = parent.children.GetCount();
        index = index < 0 || index > count ? count : index;
        T* linked = child.get();
        parent.children.InsertAt(index, std::move(child));
        linked->parent = &parent;
        linked->previous = index > 0 ? parent.children[index - 1] : nullptr;
        linked->next = index + 1 < parent.children.GetCount() ? parent.children[index + 1] : nullptr;
        if (linked->previous != nullptr)
            linked->previous->next = linked;
        if (linked->next != nullptr)
            linked->next->previous = linked;
        SetBranchDepth(*linked, parent.depth + 1);
        return linked;
    }
    /// Unlinks the child at a valid index and deletes it with its branch.
    static void RemoveChild(T& parent, int32_t index) {
        T* child = parent.children[index];
        if (child->previous != nullptr)
            child->previous->next = child->next;
        if (child->next != nullptr)
            child->next->previous = child->previous;
        parent.children.RemoveAt(index);
    }

private:
    /// Without recursion, so that a deep branch cannot exhaust the stack.
    static void SetBranchDepth(T& top, int32_t depth) {
        top.depth = depth;
        T* item = &top;
        while (item != nullptr) {
            if (item->children.GetCount() > 0) {
                item->children[0]->depth = item->depth + 1;
                item = item->children[0];
                continue;
            }
            while (item != &top && item->next == nullptr)
                item = item->parent;
            if (item == &top)
                break;
            item->next->depth = item->depth;
            item = item->next;
        }
    }
};

/// The general row: the links of `NTreeItemLinkTraits`, the name from `GetText()` and the content from
/// `GetContent(NTreeControlCore&, uint8_t state)`.
template <class T> struct NTreeItemTraits : NTreeItemLinkTraits<T> {
    static NString GetName(const T& item) { return item.GetText(); }
    static NContentRef GetContent(T& item, NTreeControlCore& tree, uint8_t state) {
        return item.GetContent(tree, state);
    }
};

/// An item event of a tree: posted with an item, and at delivery handed to each handler only while the
/// item is still in the tree, so that a handler that ran first (deleting items, replacing the root) leaves
/// the later ones nothing freed.
template <class T> class NTreeItemEvent : public NEvent<NOnItemParams<T*>, NHandlerNoAdditionals> {
public:
    explicit NTreeItemEvent(NTreeControlCore& tree) noexcept : tree_(tree) {}

    void ProcessQueued() override {
        NOnItemParams<T*> record = this->TakeQueued();
        this->Handlers().Deliver([this, &record](const auto& entry) {
            if (tree_.ContainsItem(reinterpret_cast<const NTreeNode*>(record.item)))
                entry.handler.Invoke(record);
        });
    }

private:
    NTreeControlCore& tree_;
};

/// The tree control of one item type `T`: see `NTreeControlCore` for what the user does, what it posts
/// and what it saves. The template holds the root, owned (the default) or the owner's, adapts its items
/// to the core through `NTreeItemTraits`, offers the core's operations typed, and links items in and out.
///
/// Owners that change items in place keep the links consistent (`AppendChild`, `InsertChild`,
/// `RemoveItem` do so), take the selection and the top row out of a branch before deleting it (as
/// `RemoveItem` does), and call `Actualise` afterwards. `AppendChild` and `InsertChild` actualise, which
/// counts every row; code that builds many items at once links them through `Traits::InsertChild` and
/// actualises once.
///
/// GUI thread only; every operation takes the window lock.
template <class T> class NTreeControlT : public NTreeControlCore {
public:
    using Item = T;
    using Traits = NTreeItemTraits<T>;

    /// No root yet; owns root and show root on, item checks off.
    NTreeControlT(NControl* parent, NString id)
        : NTreeControlCore(parent, std::move(id)), OnItemCheck(*this), OnItemOpen(*this) {}
    /// Deletes an owned root with every item.
    ~NTreeControlT() override {
        NTreeNode* root = ReleaseRootNode();
        if (root != nullptr && HasOption(kOwnsRoot))
            DeleteRoot(root);
    }

    /// Installs a root (see `NTreeControlCore::SetRootNode`); an owning tree takes it over.
    void SetRoot(T* root) { SetRootNode(Node(root)); }
    T* GetRoot() const noexcept { return Typed(GetRootNode()); }
    T* GetSelectedItem() const noexcept { return Typed(GetSelectedNode()); }

    T* GetFirstItem() { return Typed(NTreeControlCore::GetFirstItem()); }
    T* GetFirstVisibleItem() { return Typed(NTreeControlCore::GetFirstVisibleItem()); }
    T* GetNextVisibleItem(T* item) { return Typed(NTreeControlCore::GetNextVisibleItem(Node(item))); }
    T* GetPreviousVisibleItem(T* item) { return Typed(NTreeControlCore::GetPreviousVisibleItem(Node(item))); }
    T* GetLastVisibleItem() { return Typed(NTreeControlCore::GetLastVisibleItem()); }
    int32_t GetItemIndex(T* item) { return NTreeControlCore::GetItemIndex(Node(item)); }
    T* GetItemAtIndex(int32_t index) { return Typed(NTreeControlCore::GetItemAtIndex(index)); }
    int32_t GetRowOfItem(T* item) { return NTreeControlCore::GetRowOfItem(Node(item)); }
    bool ContainsItem(const T* item) { return NTreeControlCore::ContainsItem(Node(item)); }
    int32_t GetItemRectangle(T* item, NRect& rectangle) {
        return NTreeControlCore::GetItemRectangle(Node(item), rectangle);
    }
    T* GetItemAtY(int32_t y) { return Typed(NTreeControlCore::GetItemAtY(y)); }
    NRect GetCheckBoxRectangle(T* item, int32_t rowOffset) {
        return NTreeControlCore::GetCheckBoxRectangle(Node(item), rowOffset);
    }
    T* GetCheckBoxItemAt(NPoint point) { return Typed(NTreeControlCore::GetCheckBoxItemAt(point)); }
    T* GetCrossItemAt(NPoint point) { return Typed(NTreeControlCore::GetCrossItemAt(point)); }
    void SetFirstVisibleItem(T* item) { NTreeControlCore::SetFirstVisibleItem(Node(item)); }
    void MakeItemVisible(T* item) { NTreeControlCore::MakeItemVisible(Node(item)); }
    void SetSelectedItem(T* item, bool notify) { NTreeControlCore::SetSelectedItem(Node(item), notify); }
    void InvalidateItem(T* item) { NTreeControlCore::InvalidateItem(Node(item)); }
    void ToggleItemOpen(T* item) { NTreeControlCore::ToggleItemOpen(Node(item)); }
    void SetItemsExpanded(T* item, bool open) { NTreeControlCore::SetItemsExpanded(Node(item), open); }
    void ToggleItemCheck(T* item) { NTreeControlCore::ToggleItemCheck(Node(item)); }
    void ResetItemStates(T* item) { NTreeControlCore::ResetItemStates(Node(item)); }
    bool WriteItemPath(T* item, NXMLItem& element, const NString& key) {
        return NTreeControlCore::WriteItemPath(Node(item), element, key);
    }
    T* ReadItemPath(const NXMLItem& element, const NString& key) {
        return Typed(NTreeControlCore::ReadItemPath(element, key));
    }
    bool SaveCheckState(T* item, NXMLItem& element) {
        return NTreeControlCore::SaveCheckState(Node(item), element);
    }
    int32_t FindChildByName(T* item, const NString& name) {
        return NTreeControlCore::FindChildByName(Node(item), name);
    }

    /// Links `child` in as the last child of `parent`, an item of this tree, and actualises; the child.
    T* AppendChild(T* parent, std::unique_ptr<T> child) { return InsertChild(parent, -1, std::move(child)); }
    /// Links `child` in before the child at `index` (clamped; -1 appends) and actualises; the child. A
    /// null parent or child links nothing (the child is deleted) and gives null.
    T* InsertChild(T* parent, int32_t index, std::unique_ptr<T> child) {
        if (parent == nullptr || child == nullptr)
            return nullptr;
        T* linked = Traits::InsertChild(*parent, index, std::move(child));
        Actualise();
        return linked;
    }
    /// See `NTreeControlCore::RemoveNode`.
    bool RemoveItem(T* item, bool notify) { return RemoveNode(Node(item), notify); }

    /// Posted with the item whose check state the user switched.
    NTreeItemEvent<T> OnItemCheck;
    /// Posted with the item that was opened or closed.
    NTreeItemEvent<T> OnItemOpen;

protected:
    static NTreeNode* Node(const T* item) noexcept {
        return reinterpret_cast<NTreeNode*>(const_cast<T*>(item));
    }
    static T* Typed(NTreeNode* node) noexcept { return reinterpret_cast<T*>(node); }

    NTreeNode* ParentOf(NTreeNode* item) const override { return Node(Traits::GetParent(*Typed(item))); }
    NTreeNode* NextSiblingOf(NTreeNode* item) const override { return Node(Traits::GetNext(*Typed(item))); }
    NTreeNode* PreviousSiblingOf(NTreeNode* item) const override {
        return Node(Traits::GetPrevious(*Typed(item)));
    }
    int32_t DepthOf(NTreeNode* item) const override { return Traits::GetDepth(*Typed(item)); }
    int32_t CountChildren(NTreeNode* item) override { return Traits::CountChildren(*Typed(item)); }
    NTreeNode* ChildAt(NTreeNode* item, int32_t index) override {
        return Node(Traits::GetChild(*Typed(item), index));
    }
    bool AreChildrenFilled(NTreeNode* item) const override { return Traits::AreChildrenFilled(*Typed(item)); }
    bool MayHaveChildren(NTreeNode* item) override { return Traits::MayHaveChildren(*Typed(item)); }
    uint8_t ReadFlags(NTreeNode* item) const override { return Traits::GetFlags(*Typed(item)); }
    void WriteFlags(NTreeNode* item, uint8_t flags) override { Traits::SetFlags(*Typed(item), flags); }
    NString NameOf(NTreeNode* item) const override { return Traits::GetName(*Typed(item)); }
    NContentRef ContentOf(NTreeNode* item, uint8_t state) override {
        return Traits::GetContent(*Typed(item), *this, state);
    }
    bool DropsChildrenOnClose() const noexcept override { return Traits::kDropsChildrenOnClose; }
    void DropChildren(NTreeNode* item) override { Traits::DropChildren(*Typed(item)); }
    void DeleteChild(NTreeNode* parent, int32_t index) override {
        Traits::RemoveChild(*Typed(parent), index);
    }
    void DeleteRoot(NTreeNode* root) override { delete Typed(root); }
    void PostItemCheck(NTreeNode* item) override {
        OnItemCheck.Post(&gEventProcessor, NOnItemParams<T*>{nullptr, this, Typed(item)});
    }
    void PostItemOpen(NTreeNode* item) override {
        OnItemOpen.Post(&gEventProcessor, NOnItemParams<T*>{nullptr, this, Typed(item)});
    }
};
