#pragma once

#include "gui/system/NWindowSystem.h"

#include <memory>

/// The window system of the system the library runs on: the Win32 one on Windows, the windowless one
/// elsewhere. Each system's folder defines it.
std::unique_ptr<NWindowSystem> NMakeNativeWindowSystem();
