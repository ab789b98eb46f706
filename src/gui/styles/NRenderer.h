#pragma once

#include "foundation/NRect.h"

#include <cstdint>
#include <memory>

class NBitmap;
class NControl;
class NDrawer;
class NWindows;

/// How a style paints controls: it lends drawers bound to a control and the style, keeps the dirty areas
/// of controls, paints a control's dirty area and forgets what it keeps for a control. The window system
/// runs the paint pass through it (`NControl::PaintTree`). GUI thread only.
class NRenderer {
public:
    virtual ~NRenderer() = default;

    virtual void SetWindowManager(NWindows* windowManager) noexcept;
    /// After every placement of a control.
    virtual void OnPlacementChanged(NControl& control);
    /// Unites a rectangle of the control's coordinates into its dirty area; a control of type "empty" also
    /// hands it to its nearest ancestor of another type, moved into that one's coordinates and cut to its
    /// visible rectangle. False when nothing new became dirty.
    virtual bool MarkDirty(NControl& control, const NRect& rectangle);
    /// Paints a rectangle of the control's coordinates and copies it into its window's back buffer.
    virtual void PaintControl(NControl& control, const NRect& rectangle) = 0;
    /// A drawer bound to the control and its style, for measuring outside the paint pass.
    virtual std::unique_ptr<NDrawer> CreateControlDrawer(NControl& control);
    virtual void ReleaseControlDrawer(NControl& control, std::unique_ptr<NDrawer> drawer);
    /// Drops the premultiplied copy of a bitmap whose pixels changed.
    virtual void UpdateBitmap(NBitmap& bitmap) = 0;
    /// Makes `bitmap` the size, backed by a system bitmap where the system has them.
    virtual void CreateBitmap(NBitmap& bitmap, int32_t width, int32_t height) = 0;
    /// Forgets the control's back buffer; also when it is hidden.
    virtual void ReleaseControl(NControl& control);

    NWindows* GetWindowManager() const noexcept { return windowManager_; }

protected:
    NRenderer() = default;

private:
    NWindows* windowManager_ = nullptr;
};

/// Gives a drawer obtained for a control back to the renderer of its style.
void NReleaseControlDrawer(NControl& control, std::unique_ptr<NDrawer> drawer);
