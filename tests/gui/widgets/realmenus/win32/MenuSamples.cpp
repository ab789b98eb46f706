/*
 * Builds the menus and the bar that the menu cases drive with real input. MakeChainMenu and
 * MakeLongMenu each return a menu that the caller owns, and AddSampleMenuBar moves one of each,
 * with a small "Edit" menu between them, into a bar that is a child of the window. SubmenuOf and
 * ChainRowAt let a case walk down the chain without knowing its rows.
 */
#include "MenuSamples.h"

#include "gui/controls/NContentData.h"

#include <string>

namespace {

NString Text(const std::string& text) {
    return NString::FromNarrow(text.c_str());
}

} // namespace

NBitmap MakeSampleBitmap() {
    NBitmap bitmap(16, 16);
    // Each channel stays within a byte over the whole picture: at (15, 15) blue is 60 + 30 * 5 =
    // 210, green 200 - 120 = 80 and red 40 + 195 = 235.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            bitmap.Row(y)[x] = NColor{.blue = static_cast<uint8_t>(60 + (x + y) * 5),
                                      .green = static_cast<uint8_t>(200 - y * 8),
                                      .red = static_cast<uint8_t>(40 + x * 13),
                                      .alpha = 255};
    return bitmap;
}

std::unique_ptr<NMenu> MakeChainMenu(NControl* owner, NBitmap& bitmap) {
    auto menu = std::make_unique<NMenu>(owner, "chain");
    menu->AddItem("New", NStdIcon::Add, 1);
    menu->AddItem("Open", NStdIcon::List, 2);
    menu->AddSeparator();
    menu->AddItem(std::make_unique<NMenuItem>(NString("Picture"), bitmap, 3));
    menu->AddSeparator();
    NMenuItem& more = menu->AddItem("More", std::nullopt, 4);
    auto first = std::make_unique<NMenu>(owner, "sub1");
    first->AddItem("One", NStdIcon::Eye, 11);
    first->AddItem("Two", std::nullopt, 12);
    NMenuItem& deeper = first->AddItem("Deeper", std::nullopt, 13);
    auto second = std::make_unique<NMenu>(owner, "sub2");
    second->AddItem("Three", NStdIcon::Duplicate, 21);
    NMenuItem& deepest = second->AddItem("Deepest", std::nullopt, 22);
    auto third = std::make_unique<NMenu>(owner, "sub3");
    third->AddItem("Four", NStdIcon::Report, 31);
    third->AddItem("Five", std::nullopt, 32);
    // Hung from the innermost outwards, so each item reference is used while the menu holding that
    // item is still owned here.
    deepest.SetSubmenu(std::move(third));
    deeper.SetSubmenu(std::move(second));
    more.SetSubmenu(std::move(first));
    menu->UpdateHasSubmenus();
    return menu;
}

NMenu* SubmenuOf(NMenu& menu, int32_t index) {
    NMenuItem* item = menu.IsValidIndex(index) ? menu.GetItem(index) : nullptr;
    return item != nullptr ? item->GetSubmenu() : nullptr;
}

int32_t ChainRowAt(int32_t depth) {
    // Separators take rows too, so "More" is row 5 of the chain menu; "Deeper" is row 2 and
    // "Deepest" row 1 of their menus. `depth` must be 0, 1 or 2, as it indexes the array directly.
    constexpr int32_t kRows[] = {kChainSubmenuRow, 2, 1};
    return kRows[depth];
}

std::unique_ptr<NMenu> MakeLongMenu(NControl* owner) {
    auto menu = std::make_unique<NMenu>(owner, "long");
    for (int32_t i = 0; i < kLongMenuItems; ++i)
        menu->AddItem(Text("Entry " + std::to_string(i)), std::nullopt, 1000 + i);
    return menu;
}

NMenuBar& AddSampleMenuBar(NWindow& window, NBitmap& bitmap) {
    auto& bar = window.AddChild<NMenuBar>("bar");
    bar.AddMenu(NMakeTextContent(NString("File")), MakeChainMenu(&window, bitmap));
    auto edit = std::make_unique<NMenu>(&window, "edit");
    edit->AddItem("Cut", std::nullopt, 101);
    edit->AddItem("Copy", std::nullopt, 102);
    edit->AddItem("Paste", std::nullopt, 103);
    bar.AddMenu(NMakeTextContent(NString("Edit")), std::move(edit));
    bar.AddMenu(NMakeTextContent(NString("Long")), MakeLongMenu(&window));
    return bar;
}
