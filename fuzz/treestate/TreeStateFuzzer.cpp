// Reads arbitrary bytes as XML and hands the element to a tree twice over: its attributes as a GUI
// description (the tree's own attribute readers) and the whole element, with nested "item" elements of any
// shape, as the tree's window state. The tree is then laid out, painted and driven with keys, clicks and
// wheel notches taken from the input. Whatever the input holds, the row height stays a divisor, the rows,
// the top row and the scroll bar agree, the selection lies in the tree, and the state saves again.

#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "foundation/events/NEventProcessor.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTreeControl.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using guifuzz::Check;

constexpr int32_t kMaximalMinimalHeight = 100;

/// Three levels of named items, some sharing names that differ only in case.
void FillTree(NTreeControl& tree) {
    NTreeControlItem* root = tree.CreateEmptyRoot();
    const char* names[] = {"a", "B", "b", "c"};
    for (const char* top : names) {
        auto* item =
            NTreeControl::Traits::InsertChild(*root, -1, std::make_unique<NTreeControlItem>(NString(top)));
        for (const char* middle : names) {
            auto* child = NTreeControl::Traits::InsertChild(
                *item, -1, std::make_unique<NTreeControlItem>(NString(middle)));
            for (const char* leaf : names)
                NTreeControl::Traits::InsertChild(*child, -1,
                                                  std::make_unique<NTreeControlItem>(NString(leaf)));
        }
    }
}

void CheckTree(NTreeControl& tree) {
    Check(tree.GetRowHeight() >= 1);
    const int32_t stored = tree.GetStoredItemHeight();
    Check(stored == NTreeControlCore::kStyleItemHeight ||
          (stored >= 0 && stored <= NTreeControlCore::kMaximalDescriptionNumber));
    NTreeControlItem* selected = tree.GetSelectedItem();
    Check(selected == nullptr || tree.ContainsItem(selected));
    NTreeControlItem* top = tree.GetFirstVisibleItem();
    Check(top == nullptr || tree.GetItemIndex(top) == tree.GetFirstVisibleIndex());
    Check(tree.GetScrollBar().GetMaximum() == tree.GetRowCount() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static guifuzz::FuzzDesktop* const desktop = new guifuzz::FuzzDesktop("treestate fuzz");
    NXMLItem element;
    if (!NFuzzReadSettingsXml(data, size, element))
        return 0;
    auto window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 219, 139});
    auto& tree = window->AddChild<NTreeControl>("tree");
    window->SetLinkedControl(&tree);
    tree.LoadFromXml(element);
    // The window grows to the tree's minimal height: held within the window, so that every run paints a
    // window of ordinary size whatever row height and visible rows the description asks for.
    tree.SetMinimalVisibleRows(
        std::min(tree.GetMinimalVisibleRows(), kMaximalMinimalHeight / tree.GetRowHeight()));
    FillTree(tree);
    window->ShowWindow();
    desktop->Pump();
    tree.LoadState(element);
    desktop->Pump();
    CheckTree(tree);
    const uint32_t keys[] = {13, 32, 33, 34, 35, 36, 0x26, 0x28, 0x25, 0x27};
    for (size_t i = 0; i < size && i < 64; ++i) {
        NSystemEvent event;
        const uint8_t byte = data[i];
        event.x = tree.GetWindowX() + (byte & 0x3F) * 3;
        event.y = tree.GetWindowY() + (byte >> 2);
        switch (byte % 4) {
        case 0:
            event.type = NSystemEventType::KeyDown;
            event.key = keys[byte % 10];
            break;
        case 1:
            event.type = NSystemEventType::LeftButtonDown;
            break;
        case 2:
            event.type = NSystemEventType::LeftDoubleClick;
            break;
        default:
            event.type = NSystemEventType::MouseWheel;
            event.wheelDelta = (byte & 0x10) != 0 ? 120 : -120;
            break;
        }
        tree.ProcessKeyboardEvent(event);
        // Painting dominates a step: the window paints after every eighth one and at the end.
        if (i % 8 == 7)
            desktop->Pump();
        else
            gEventProcessor.ProcessEvents();
        CheckTree(tree);
    }
    desktop->Pump();
    NXMLItem saved("tree");
    tree.SaveState(saved);
    tree.LoadState(saved);
    CheckTree(tree);
    window.reset();
    gEventProcessor.ProcessEvents();
    return 0;
}
