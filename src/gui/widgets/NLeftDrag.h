#pragma once

#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"

/// Whether a left press or a move continues a drag of the left button on `control`: the button went down
/// there and, for a move, is still held. A move without the button means the release went elsewhere (the
/// window lost the activation or the capture): the press ends there as a release would have ended it.
inline bool NContinuesLeftDrag(NControl& control, const NSystemEvent& event) {
    if (!control.GetState().leftPressed)
        return false;
    if (event.type != NSystemEventType::MouseMove || (event.modifiers & kModLeftButton) != 0)
        return true;
    NControlWriteLock lock(control);
    control.EditState().leftPressed = false;
    return false;
}
