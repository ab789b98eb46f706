#pragma once

#include "foundation/NRect.h"

class NDrawer;

/// How `NDrawerClipGuard` narrows the clip rectangle.
enum class NClipMode : bool {
    /// The given rectangle becomes the clip rectangle.
    Replace = false,
    /// The given rectangle's intersection with the present clip rectangle; empty when they are disjoint.
    Intersect = true,
};

/// Sets a drawer's clip rectangle for a scope and puts the previous one back when the scope ends, on every
/// path out of it.
class NDrawerClipGuard {
public:
    NDrawerClipGuard(NDrawer& drawer, const NRect& clip, NClipMode mode = NClipMode::Replace);
    ~NDrawerClipGuard();

    NDrawerClipGuard(const NDrawerClipGuard&) = delete;
    NDrawerClipGuard& operator=(const NDrawerClipGuard&) = delete;

    /// The clip rectangle that the destructor restores.
    const NRect& SavedClipRect() const noexcept { return saved_; }

private:
    NDrawer& drawer_;
    NRect saved_;
};
