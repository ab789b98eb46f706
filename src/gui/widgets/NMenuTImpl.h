#pragma once

// The member definitions of `NMenuT`, for the translation unit that instantiates a menu type.

#include "gui/controls/NControlGuards.h"
#include "gui/widgets/NMenuT.h"

template <class L>
NMenuT<L>::NMenuT(NControl* owner, NString id)
    : NListBoxT<L>(nullptr, std::move(id)), NMenuCore(*this, owner) {
    this->EnsureItemList();
    this->OnSelect.AddHandler(this, &NMenuT::ForwardSelection);
}

template <class L> NMenuT<L>::~NMenuT() {
    // Sub-menus are windows of their own: a lent one must not stay on the screen without its parent.
    if (NMenuCore* open = GetOpenSubmenu())
        open->HideSubmenuChain();
}

template <class L> void NMenuT<L>::ForwardSelection(NOnNotifyParams& params) {
    OnSelectionChanged(params);
}

template <class L> typename NMenuT<L>::Item* NMenuT<L>::GetChosenItem() const {
    if (GetChosenItemAddress() == nullptr)
        return nullptr;
    auto* menu = dynamic_cast<NMenuT*>(&GetChosenMenu()->GetList());
    return menu != nullptr ? menu->GetItem(GetChosenIndex()) : nullptr;
}

template <class L> void NMenuT<L>::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NListBoxT<L>::GetMinimalContentSize(width, height);
    MeasureMenu(width, height);
}

template <class L> void NMenuT<L>::ComputeOwnMinimalSize() {
    this->ComputeMinimalSizes();
}

template <class L> uint8_t NMenuT<L>::GetPlasticDirections() {
    return 0;
}

template <class L> bool NMenuT<L>::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (ProcessMenuEvent(event))
        return true;
    return NListBoxT<L>::ProcessKeyboardEvent(event);
}

template <class L> NStdCursor NMenuT<L>::GetCursorAt(int32_t, int32_t, NCursor*& cursor) {
    cursor = nullptr;
    return GetMenuCursor();
}

template <class L> int32_t NMenuT<L>::ShowModal(NWindowOwner owner) {
    return ShowMenuModal(owner);
}

template <class L> void NMenuT<L>::Show(NWindowOwner owner) {
    ShowMenu(owner);
}

template <class L>
void NMenuT<L>::PaintItemContent(NDrawer& drawer, const NContentData& content, const NRect& rectangle,
                                 uint8_t drawState, int32_t index) {
    NListBoxT<L>::PaintItemContent(drawer, content, PaintSubmenuArrow(drawer, rectangle, index), drawState,
                                   index);
}

template <class L> void NMenuT<L>::SelectFromEvent(const NSystemEvent& event, int32_t index) {
    NListBoxT<L>::SelectFromEvent(event, index);
    if (event.type == NSystemEventType::LeftButtonUp) {
        ChooseCurrent();
    } else if (event.IsPointer() && this->IsValidIndex(index) && index == this->GetCurrentIndex()) {
        // Pointing at the item that already was current (the first one, just after opening) opens its
        // sub-menu too; the selection event covers only changes.
        OpenSubmenuOf(index);
    }
}

template <class L> NMenuCore* NMenuT<L>::GetItemSubmenu(int32_t index) const {
    NControlReadLock lock(*this);
    return this->IsValidIndex(index) ? MenuTraits::GetSubmenu(*this->GetItem(index)) : nullptr;
}

template <class L> int32_t NMenuT<L>::GetItemId(int32_t index) const {
    NControlReadLock lock(*this);
    return this->IsValidIndex(index) ? MenuTraits::GetId(*this->GetItem(index), index) : -1;
}

template <class L> void NMenuT<L>::PostItemChosen(int32_t index) {
    NControlReadLock lock(*this);
    if (this->IsValidIndex(index))
        MenuTraits::PostChosen(*this->GetItem(index));
}

template <class L> const void* NMenuT<L>::GetItemAddress(int32_t index) const noexcept {
    return this->GetItemIdentity(index);
}

template <class L> NContentRef NMenuT<L>::GetItemContent(int32_t index) {
    if (!this->IsValidIndex(index))
        return {};
    return this->ReadItemContent(index, this->GetItemFlags(index));
}
