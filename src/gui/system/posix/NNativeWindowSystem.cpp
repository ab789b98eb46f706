/*
 * Makes the windowless window system the native one and passes system warnings to the error
 * report.
 */
#include "gui/system/NNativeWindowSystem.h"

#include "foundation/NException.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"

std::unique_ptr<NWindowSystem> NMakeNativeWindowSystem() {
    return std::make_unique<NWindowSystemWindowless>();
}

void NShowSystemWarning(const NString& text) {
    NReportError(text);
}
