/*
 * Applies the controls' default sizes, then computes minimal sizes, under one write lock.
 */
#include "gui/dialogs/NDialogSizing.h"

#include "gui/controls/NControl.h"
#include "gui/controls/NControlGuards.h"

void NFitDialogToContent(NControl& window) {
    NControlWriteLock lock(window);
    window.ApplyDefaultSizes();
    window.ComputeMinimalSizes();
}
