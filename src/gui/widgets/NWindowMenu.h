#pragma once

#include "gui/controls/NControl.h"

/// A pop-up window that behaves like a menu but holds whatever controls its owner puts into it: the grid
/// of step buttons of a long grouped value, the envelope graph's menu. It has no parent, no caption and no
/// caption buttons, is neither centred nor saved nor resized by the user, and takes moves and releases of the
/// pointer while another window is active, as a menu does; it closes cancelled (result 2) when it loses the
/// focus. The owner fills it with layouts and controls, places it (`MoveWithinWorkArea`) and shows it,
/// usually modally with buttons whose modal values close it.
///
/// Posts only what every window posts (`closeEvent`). GUI thread only; it has a lock of its own.
class NWindowMenu : public NWindow {
public:
    explicit NWindowMenu(NString id);
};
