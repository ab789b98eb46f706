#pragma once

#include "gui/controls/NControl.h"

/// The first control of `id` below `root` (`root` itself not included), depth first, or null.
NControl* FindControl(const NControl& root, const char* id);
