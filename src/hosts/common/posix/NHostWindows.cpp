// Without a host's system windows: the native build offers hosts no editor, and nothing resizes directly.
#include "hosts/common/NHostEditor.h"

bool NHostOffersEditor() noexcept {
    return false;
}

bool NResizeHostWindows(NControl&, NEditorSize) {
    return false;
}
