/*
 * Mirrors the nested "Directory" elements of a library document as a tree of nodes, depth first.
 * Each parent owns its children; the sibling, parent and element pointers only borrow.
 */
#include "presets/NPresetTree.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NBaseLetter.h"
#include "presets/NPresetLibrary.h"

#include <memory>

void NPresetTree::Build(NXMLItem& folderItem) {
    if (depth >= kMaxPresetFolderLevels)
        throw NException(NTranslate("Preset folders are nested too deeply."));
    folder = &folderItem;
    for (NXMLItem* item : folderItem.GetSubItems()) {
        if (NCompareNoCase(item->Name(), NString("Directory")) != 0)
            continue;
        auto child = std::make_unique<NPresetTree>();
        NPresetTree* node = child.get();
        node->parent = this;
        node->depth = depth + 1;
        if (!children.IsEmpty()) {
            NPresetTree* last = children[children.GetCount() - 1];
            last->next = node;
            node->previous = last;
        }
        // The list takes ownership before the steps that can throw, so a folder without "Name"
        // stays in the tree unnamed, with no element.
        children.Add(std::move(child));
        node->name = item->GetRequiredAttribute(NString("Name"));
        node->Build(*item);
    }
}
