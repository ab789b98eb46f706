#pragma once

#include "foundation/events/NTaggedData.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NGeometry.h"

class NControl;

/// The window system's record of one top-level control's system window, kept in the control's tagged
/// data under "W3WD" and owned there. It is a drawer into the window's back buffer, into which the paint
/// pass copies every control's painting; both backends present that buffer (the Win32 one to the screen,
/// the windowless one as the window's image).
class NWindowDescriptor : public NDrawerToNBitmap {
public:
    static constexpr int32_t kTag = NTag("W3WD");

    NWindowDescriptor();
    ~NWindowDescriptor() override;

    /// The descriptor of `control`'s window, or null while it has no system window.
    static NWindowDescriptor* Find(const NControl& control) noexcept;

    NBitmap& GetBackBuffer() noexcept { return backBuffer_; }
    /// Remakes the back buffer at `size`, held to `NWindowSystem::kMaxWindowExtent`, when it differs
    /// (pixels then undefined) and points the drawer at it; true when it was remade. A buffer that cannot
    /// be made is left empty.
    bool FitBackBuffer(NSize size);

    /// The screen rectangle to return to from the maximised state; empty until first maximised.
    NRect restoreRectangle = kEmptyRect;
    bool maximized = false;

private:
    NBitmap backBuffer_;
};
