// Reads arbitrary bytes as an XML element and gives it to a shown list box of 60 items, either as its
// saved window state or, when the first byte is odd, as its GUI description element, followed by a
// layout, a paint and keys the input chooses. Whatever the element holds, the list box keeps its current,
// anchor and first visible indexes in the list, every divisor positive and its scroll bar consistent.

#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/xml/NXMLItem.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NListBox.h"
#include "gui/widgets/NScrollBar.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using guifuzz::Check;

struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("liststate fuzz") {
        window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 239, 179});
        list = &window->AddChild<NStringListBox>("list");
        window->SetLinkedControl(list);
        for (int32_t i = 0; i < 60; ++i)
            list->AddItem(std::make_unique<NStringListBoxItem>(
                NString::FromNarrow(("item" + std::to_string(i % 50)).c_str())));
        window->ShowWindow();
        system->ActivateWindow(*window);
        list->SetFocus();
        Pump();
    }
    std::unique_ptr<NWindow> window;
    NStringListBox* list = nullptr;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

void CheckList(NStringListBox& list) {
    const int32_t count = list.GetItemCount();
    Check(list.GetCurrentIndex() >= 0 && list.GetCurrentIndex() < count);
    Check(list.GetAnchorIndex() >= 0 && list.GetAnchorIndex() < count);
    Check(list.GetFirstVisible() >= 0 && list.GetFirstVisible() < count);
    Check(list.GetColumnCount() >= 1 && list.GetColumnWidth() >= 1);
    Check(list.IsMeasuredMode() || list.GetItemHeight() >= 1);
    const NScrollBar& bar = list.GetScrollBar();
    Check(bar.GetPageSize() >= 0 && bar.GetPosition() >= 0);
    Check(int64_t{bar.GetPosition()} <= int64_t{bar.GetMaximum()} - bar.GetPageSize() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    NXMLItem element;
    if (!NFuzzReadSettingsXml(data + 1, size - 1, element))
        return 0;
    Desktop& desktop = TheDesktop();
    NStringListBox& list = *desktop.list;
    if ((data[0] & 1) != 0) {
        list.LoadFromXml(element);
        list.Actualise();
    } else {
        list.LoadState(element);
    }
    desktop.Pump();
    CheckList(list);
    constexpr uint32_t kKeys[] = {kKeyDown, kKeyUp, kKeyLeft, kKeyRight, 33, 34, 35, 36, 13, 32};
    for (size_t i = 1; i < size && i < 12; ++i) {
        desktop.system->SetHeldKeys(static_cast<uint8_t>(data[i] & (kModCtrl | kModShift)));
        desktop.system->KeyDown(kKeys[data[i] % std::size(kKeys)]);
        desktop.Pump();
    }
    desktop.system->SetHeldKeys(0);
    CheckList(list);
    NXMLItem saved("state");
    list.SaveState(saved);
    // The next input starts from the same options.
    NXMLItem reset("listbox");
    for (const char* name :
         {"multiselect", "selectonmove", "itemchecks", "itemmovable", "computecolumncount"})
        reset.SetAttribute(name, "0");
    reset.SetAttribute("itemheight", "12");
    reset.SetAttribute("columncount", "1");
    list.LoadFromXml(reset);
    return 0;
}
