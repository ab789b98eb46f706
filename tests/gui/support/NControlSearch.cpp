/*
 * Walks a control tree recursively, comparing each child before its descendants, so among
 * duplicate IDs the first in that order wins.
 */
#include "support/NControlSearch.h"

#include "foundation/text/NString.h"

NControl* FindControl(const NControl& root, const char* id) {
    const NString wanted = NString::FromNarrow(id);
    for (NControl* child : root.GetChildren()) {
        if (child->GetID() == wanted)
            return child;
        if (NControl* found = FindControl(*child, id))
            return found;
    }
    return nullptr;
}
