#pragma once

class NControl;
class NPresetManagerBase;

/// Opens the preset window of `manager`, owned by `parent`'s window: the user browses, loads, stores,
/// renames and deletes the presets of the managed object there. Runs the online exchange first when the
/// manager takes part in one and it is due. The new window replaces the manager's window before (deleted
/// when the manager's view owns it). Does nothing while a window of the manager is being built (an
/// exchange in progress). A library whose folders cannot be shown (a folder without "Name", too deep)
/// shows its error in the error box owned by `parent` and opens nothing; an unreadable library opens the
/// window with the root folder only and shows the load error over it. True when the window was shown.
/// GUI thread.
bool NShowPresetWindow(NPresetManagerBase& manager, NControl* parent);
