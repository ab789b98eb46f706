// The menus and the bar that the real-window programs open: a menu with icons, separators, a bitmap item and
// a chain of sub-menus three deep, a long menu, and a bar of three drop-downs.
#pragma once

#include "graphics/NBitmap.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NMenuBar.h"

#include <cstdint>
#include <memory>

/// Ids of the chain menu: its items are 1, 2, ...; the sub-menus' items 10 × depth + 1, + 2, ...
constexpr int32_t kChainSubmenuRow = 5;
/// Items of the long menu, ids 1000, 1001, ...
constexpr int32_t kLongMenuItems = 150;

/// A 16 x 16 picture for the bitmap item: a diagonal colour ramp.
NBitmap MakeSampleBitmap();

/// "New" (an icon), "Open" (an icon), a separator, "Picture" (`bitmap`), a separator, then "More" with a
/// sub-menu of "One", "Two", "Deeper" with a sub-menu of "Three", "Deepest" with a sub-menu of "Four",
/// "Five". `bitmap` must outlive the menu.
std::unique_ptr<NMenu> MakeChainMenu(NControl* owner, NBitmap& bitmap);
/// The sub-menu of `menu`'s item at `index`; null for none.
NMenu* SubmenuOf(NMenu& menu, int32_t index);
/// The row of each sub-menu that opens the next one in the chain, by depth (0 is the chain menu).
int32_t ChainRowAt(int32_t depth);

/// `kLongMenuItems` text items.
std::unique_ptr<NMenu> MakeLongMenu(NControl* owner);

/// Appends to `window` a bar "File" (the chain menu), "Edit" (three items) and "Long" (the long menu),
/// every menu owned by `window`.
NMenuBar& AddSampleMenuBar(NWindow& window, NBitmap& bitmap);
