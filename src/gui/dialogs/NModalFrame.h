#pragma once

#include "gui/controls/NControl.h"

#include <cstdint>

/// What every modal box and dialog of this package holds for the time it runs: the window manager's forced
/// cursor is saved and set to -1 (so that a wait cursor of the work that asked does not stand over the
/// dialog), and the pointer's control looks at its hover again; leaving the scope in any way (an answer,
/// an exception) puts the saved cursor back, with the same refresh. It also watches the owner, so that
/// the caller can tell a host closing the editor during the modal loop from an answer.
///
/// Reaches the window manager anew on the way out: the one that was there may be gone. GUI thread.
class NModalFrame {
public:
    explicit NModalFrame(const NControl* owner) noexcept;
    ~NModalFrame();
    NModalFrame(const NModalFrame&) = delete;
    NModalFrame& operator=(const NModalFrame&) = delete;

    /// True when an owner was given and has been destroyed since the frame began.
    bool OwnerIsGone() const noexcept { return hadOwner_ && !owner_.IsAlive(); }

private:
    int32_t savedCursor_ = -1;
    bool hadOwner_ = false;
    NControlWatch owner_;
};
