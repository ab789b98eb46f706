// The Win32 backend's header compiles on its own and declares every operation of the window-system seam.
#include "gui/system/win32/NWindowSystemMSWindows.h"

#include <type_traits>

static_assert(!std::is_abstract_v<NWindowSystemMSWindows>);
static_assert(std::is_base_of_v<NWindowSystem, NWindowSystemMSWindows>);
