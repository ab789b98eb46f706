#pragma once

#include "foundation/containers/NList.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NItemFlags.h"
#include "gui/widgets/NListBoxT.h"

#include <cstdint>
#include <utility>

class NXMLItem;

/// One row of a preset window's list: what the window made for a preset (its name or its picture) and
/// the preset's element in the window's library copy, which the row borrows.
struct NPresetListItem {
    NPresetListItem(NContentRef content, NXMLItem* preset) noexcept
        : content(std::move(content)), preset(preset) {}

    /// The text of the content block (empty for a picture): the row's id in saved state.
    NString GetText() const { return content ? content->GetText() : NString(); }
    NContentRef GetContent(NListBoxCore&, uint8_t) const { return content; }

    uint8_t flags = NItemFlags::kDefault;
    NContentRef content;
    /// Borrowed from the window's library copy; never null.
    NXMLItem* preset = nullptr;
};

using NPresetListItems = NList<NPresetListItem, NOwnership::Owned>;

/// The preset list of a preset window (see `NListBoxCore` for what the user does with it).
using NPresetListBox = NListBoxT<NPresetListItems>;
