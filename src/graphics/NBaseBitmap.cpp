/*
 * Derives the inclusive clip rectangle from the image size and reports each change to the derived
 * class through a virtual hook.
 */
#include "graphics/NBaseBitmap.h"

#include <algorithm>

NBaseBitmap::~NBaseBitmap() = default;

void NBaseBitmap::SetClipRect(const NRect& clip) noexcept {
    clip_ = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width_ - 1),
             std::min(clip.bottom, height_ - 1)};
    OnClipRectChanged();
}

void NBaseBitmap::ResetClipRect() noexcept {
    clip_ = {0, 0, width_ - 1, height_ - 1};
    OnClipRectChanged();
}
