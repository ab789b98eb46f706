#pragma once

#include "gui/controls/NContentData.h"
#include "gui/widgets/NTreeControlT.h"
#include "presets/NPresetTree.h"

#include <cstdint>

/// What the tree template reads of a preset folder: the folder's name is its id in saved state and the
/// text of its row; the root row shows the translated "Default" in italics whatever the root's name. A
/// folder may have children exactly when it has one; closing a folder only clears its open flag, so that
/// its sub-folders come back as they were.
template <> struct NTreeItemTraits<NPresetTree> : NTreeItemLinkTraits<NPresetTree> {
    static NString GetName(const NPresetTree& node) { return node.name; }
    static NContentRef GetContent(NPresetTree& node, NTreeControlCore& tree, uint8_t state);
};

/// The folder tree of a preset window (see `NTreeControlCore` for what the user does with it). The
/// window owns the folder nodes: it clears the tree's owns-root option before it installs its root.
using NPresetTreeControl = NTreeControlT<NPresetTree>;
