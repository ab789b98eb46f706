/*
 * Finds the descriptor kept in a window's tagged data and holds its back buffer at the window's
 * capped size.
 */
#include "gui/system/NWindowDescriptor.h"

#include "gui/controls/NControl.h"
#include "gui/system/NWindowSystem.h"

NWindowDescriptor::NWindowDescriptor() : NDrawerToNBitmap(&backBuffer_) {}

NWindowDescriptor::~NWindowDescriptor() = default;

NWindowDescriptor* NWindowDescriptor::Find(const NControl& control) noexcept {
    const NControl* window = control.GetWindow();
    if (window == nullptr)
        return nullptr;
    // The cast also gives null when the tag holds no object, so callers need just one test.
    return dynamic_cast<NWindowDescriptor*>(const_cast<NControl*>(window)->GetWindowData().FindObject(kTag));
}

bool NWindowDescriptor::FitBackBuffer(NSize size) {
    const NSize wanted = NWindowSystem::CapWindowSize(size);
    // One zero side makes the buffer empty: 0 by 300 frees existing pixels, and a second such call
    // changes nothing.
    const bool empty = wanted.width == 0 || wanted.height == 0;
    if (empty ? !backBuffer_.HasPixels()
              : backBuffer_.HasPixels() && backBuffer_.Width() == wanted.width &&
                    backBuffer_.Height() == wanted.height)
        return false;
    if (empty)
        backBuffer_.FreeImage();
    else
        CreateBitmap(backBuffer_, wanted.width, wanted.height);
    SetTarget(&backBuffer_);
    return true;
}
