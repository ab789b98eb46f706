#pragma once

#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <cstdint>

class NXMLItem;

/// The folders of a preset library as the preset window's tree shows them: one node per "Directory",
/// children in file order; the root node stands for the library's root element. Nodes point into the
/// library document, which must outlive them.
class NPresetTree {
public:
    /// Tree-item flags of a new node; they include the "open" flag 0x10, so folders start expanded.
    static constexpr uint8_t kNewNodeFlags = 0x34;

    using Children = NList<NPresetTree, NOwnership::Owned>;

    NPresetTree() = default;
    NPresetTree(const NPresetTree&) = delete;
    NPresetTree& operator=(const NPresetTree&) = delete;

    /// Makes this node stand for `folder` and adds a node for every folder below it. A folder without
    /// "Name" throws "Could not find required attribute ({0})."; folders nested deeper than the library
    /// allows throw as well. Nodes built before stay.
    void Build(NXMLItem& folder);

    uint8_t flags = kNewNodeFlags;
    NPresetTree* parent = nullptr;
    NPresetTree* next = nullptr;
    NPresetTree* previous = nullptr;
    /// The parent's depth plus 1; 0 for the root.
    int32_t depth = 0;
    Children children;
    /// The folder's "Name"; empty for the root.
    NString name;
    /// The folder element in the library; borrowed.
    NXMLItem* folder = nullptr;
};
