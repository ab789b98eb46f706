#include "gui/presets/NShowPresetWindow.h"

// This build carries no preset window: nothing is shown.
bool NShowPresetWindow(NPresetManagerBase&, NControl*) {
    return false;
}
