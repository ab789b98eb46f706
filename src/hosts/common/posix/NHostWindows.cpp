// Without a host's system windows: the native build offers hosts no editor, unless its desktop stands in
// for hosts that have windows; nothing resizes directly.
#include "hosts/common/NHostEditor.h"

#include "gui/system/NWindowSystem.h"
#include "gui/system/NWindows.h"

bool NHostOffersEditor() noexcept {
    const NWindows* windows = NGetWindowManager();
    return windows != nullptr && windows->GetWindowSystem().OffersHostWindows();
}

bool NResizeHostWindows(NControl&, NEditorSize) {
    return false;
}
