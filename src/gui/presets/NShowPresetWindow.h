#pragma once

class NControl;
class NPresetManagerBase;

/// Opens the preset window of `manager`, owned by `parent`'s window: the user browses, loads, stores,
/// renames and deletes the presets of the managed object there. True when the window was shown. GUI
/// thread.
bool NShowPresetWindow(NPresetManagerBase& manager, NControl* parent);
