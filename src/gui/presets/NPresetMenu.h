#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NControl;
class NException;
class NPresetManagerBase;

/// The ids of the preset menu's entries: the presets count from 0 in document order, then these.
enum NPresetMenuId : int32_t {
    kPresetMenuClose = -1,
    kPresetMenuEdit = 100000,
    kPresetMenuAdd = 100001,
};

/// The most presets the menu lists, so that their ids stay below "Edit" and "Add".
inline constexpr int32_t kMaxPresetMenuEntries = 99999;

/// The quick menu of `manager`'s library, at the cursor inside the work area, owned by `control`'s window:
/// the presets at the top level of the library (not those in folders), each shown as the manager's view
/// shows it (by name or by picture; a preset that gets no display keeps an empty row), then "Add",
/// "Edit" (both with `editHelp`) and "Close" (with `closeHelp`). Modal, through the runner of the
/// control's root (`NRunModal`), so that whoever keeps that root's loops can end it: it acts on the choice
/// before it returns.
///
/// A preset chosen is loaded into the managed object (`LoadPresetItem`; the current preset stays as it
/// was, so the bar's arrows go on from the preset they loaded last). "Add" stores the object's present
/// state as a new preset at the top level (asking for a name where the presets are shown by name) and
/// saves the library; a cancelled prompt writes nothing. "Close", or a click outside the menu, does
/// nothing. A failure of the load or the save shows its message in the error box owned by `control`.
/// When the host closes the editor while the menu is open, the menu ends with no choice; when it destroys
/// the manager or `control` while the menu or the name prompt is open, nothing more is done.
///
/// True when the caller should open the preset window: the user chose "Edit", or the library cannot be
/// read (missing, damaged, cut short), in which case no menu is shown. False otherwise. GUI thread only.
bool NShowPresetMenu(NPresetManagerBase& manager, NControl& control, const NString& editHelp,
                     const NString& closeHelp);

/// Shows a failed preset operation's message in the error box owned by `owner` (null: none): "The preset
/// could not be read." for the empty message of a damaged compressed preset.
void NShowPresetFailure(const NException& error, NControl* owner);
