#pragma once

#include "gui/system/NWindowSystem.h"

#include <memory>

/// The window system of the system the library runs on: the Win32 one on Windows, the windowless one
/// elsewhere. Each system's folder defines it.
std::unique_ptr<NWindowSystem> NMakeNativeWindowSystem();

/// Shows a warning when there may be no window of the library to own it: on Windows a plain message box with
/// the warning icon, no owner and no caption; elsewhere the text goes to `NReportError`.
void NShowSystemWarning(const NString& text);
