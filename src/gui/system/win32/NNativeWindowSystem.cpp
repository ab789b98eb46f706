#include "gui/system/NNativeWindowSystem.h"

#include "gui/system/win32/NWindowSystemMSWindows.h"

std::unique_ptr<NWindowSystem> NMakeNativeWindowSystem() {
    return std::make_unique<NWindowSystemMSWindows>();
}
