/*
 * Supplies the renderer behaviour that does not depend on how pixels are produced: collecting
 * dirty areas, lending drawers and dropping a control's back buffer. MarkDirty grows the control's
 * dirty rectangle and, for an empty control, that of its nearest painted ancestor. Painting itself
 * is left to derived renderers.
 */
#include "gui/styles/NRenderer.h"

#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NStyle.h"

namespace {

/// Unites `rectangle` into the control's dirty area; false when the area already held it.
bool MergeDirtyRectangle(NControl& control, const NRect& rectangle) {
    const NRect& dirty = control.GetDirtyRectangle();
    // An empty dirty area never counts as covering. With 0 to 9 dirty on both axes, 2 to 5 is
    // covered and changes nothing, while 5 to 14 grows the area to 0 to 14.
    const bool covered = !NRectIsEmpty(dirty) && dirty.left <= rectangle.left && dirty.top <= rectangle.top &&
                         rectangle.right <= dirty.right && rectangle.bottom <= dirty.bottom;
    if (covered)
        return false;
    control.StoreDirty(NRectUnion(dirty, rectangle), true);
    return true;
}

} // namespace

void NRenderer::SetWindowManager(NWindows* windowManager) noexcept {
    windowManager_ = windowManager;
}

void NRenderer::OnPlacementChanged(NControl&) {}

bool NRenderer::MarkDirty(NControl& control, const NRect& rectangle) {
    // An area the control already held returns before the ancestor is visited.
    if (NRectIsEmpty(rectangle) || !MergeDirtyRectangle(control, rectangle))
        return false;
    if (control.GetControlType() != NControlType::Empty)
        return true;
    // An empty control has no pixels of its own: its nearest painted ancestor repaints the area.
    for (NControl* ancestor = control.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        if (ancestor->GetControlType() == NControlType::Empty)
            continue;
        // Window positions link the two coordinate systems: with the control at x 30 and the
        // ancestor at x 10, left 5 becomes 25.
        const NRect moved = NRectMoved(rectangle, control.GetWindowX() - ancestor->GetWindowX(),
                                       control.GetWindowY() - ancestor->GetWindowY());
        const NRect visible = NRectIntersection(moved, ancestor->GetVisibleRectangle());
        if (!NRectIsEmpty(visible))
            MergeDirtyRectangle(*ancestor, visible);
        // The walk ends at the first painted ancestor, even when nothing of the area is visible
        // there; the result is still true.
        break;
    }
    return true;
}

std::unique_ptr<NDrawer> NRenderer::CreateControlDrawer(NControl& control) {
    NStyle* style = control.GetStyle();
    if (style == nullptr)
        return nullptr;
    // The drawer refers to the control and the style without owning them, so it has to be released
    // before either goes away.
    return std::make_unique<NDrawerUsingStyle<NDrawerToNBitmap>>(&control, *style);
}

void NRenderer::ReleaseControlDrawer(NControl&, std::unique_ptr<NDrawer> drawer) {
    drawer.reset();
}

void NRenderer::ReleaseControl(NControl& control) {
    control.GetWindowData().Remove(NRenderer_NBitmap::kBackBufferTag);
}

void NReleaseControlDrawer(NControl& control, std::unique_ptr<NDrawer> drawer) {
    NStyle* style = control.GetStyle();
    NRenderer* renderer = style != nullptr ? style->GetRenderer() : nullptr;
    // Without a style or renderer the drawer is simply destroyed with the parameter.
    if (renderer != nullptr)
        renderer->ReleaseControlDrawer(control, std::move(drawer));
}
