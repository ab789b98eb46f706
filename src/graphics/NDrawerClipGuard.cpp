/*
 * Reads the drawer's clip rectangle before replacing or narrowing it, then writes it back through
 * the same drawer, which must outlive the guard.
 */
#include "graphics/NDrawerClipGuard.h"

#include "foundation/NException.h"
#include "graphics/NDrawer.h"

NDrawerClipGuard::NDrawerClipGuard(NDrawer& drawer, const NRect& clip, NClipMode mode)
    : drawer_(drawer), saved_(drawer.GetClipRect()) {
    drawer_.SetClipRect(mode == NClipMode::Intersect ? NRectIntersection(clip, saved_) : clip);
}

NDrawerClipGuard::~NDrawerClipGuard() {
    NCatchAll("NDrawerClipGuard::~NDrawerClipGuard", [this] { drawer_.SetClipRect(saved_); });
}
