#pragma once

#include "foundation/containers/NList.h"
#include "foundation/threads/NERWLock.h"
#include "gui/controls/NGeometry.h"

#include <cstdint>
#include <memory>

class NControl;
class NStyle;

/// The result a dialog window ends with (`NControl::CloseWindow`, `NControl::ShowModal`).
enum NModalResult : int32_t {
    /// No result yet: a modal loop runs on.
    kModalNone = 0,
    kModalAccepted = 1,
    /// Escape, the caption's close button, a dialog losing the focus.
    kModalCancelled = 2,
    kModalYes = 3,
    kModalNo = 4,
};

/// The buttons a window's caption shows (`NControl::SetCaptionFlags`).
enum NCaptionFlags : uint8_t {
    kCaptionClose = 1,
    kCaptionMaximize = 2,
    kCaptionMinimize = 4,
    kCaptionHelp = 8,
    kCaptionAll = 15,
};

/// The owner a window is shown with: a control (its window becomes the owner), none, or `Keep()` for the
/// owner the window has.
class NWindowOwner {
public:
    constexpr NWindowOwner(NControl* control) noexcept : control_(control) {}
    constexpr NWindowOwner(std::nullptr_t) noexcept {}
    static constexpr NWindowOwner Keep() noexcept { return NWindowOwner(true); }

    constexpr bool KeepsOwner() const noexcept { return keep_; }
    /// Null with `Keep()`.
    constexpr NControl* GetControl() const noexcept { return control_; }

private:
    constexpr explicit NWindowOwner(bool keep) noexcept : keep_(keep) {}
    NControl* control_ = nullptr;
    bool keep_ = false;
};

/// What a control without parent holds for its whole tree: the tree's reader/writer lock, its style, its
/// owner and owned windows, its focus, the controls offered every unhandled event, and the state of an
/// interactive move or resize. `NControl` makes it for every control built without a parent; the lock
/// comes with the system window (`NControl::CreateTopLevelWindow`), and until then the tree works without
/// one. Read and written under the lock, on the GUI thread.
struct NTopLevelWindow {
    /// Null until the system window exists; taken shared for queries and painting, exclusive for changes.
    std::unique_ptr<NERWLock> lock;
    /// The style of the whole tree; null means the window manager's default style. Not owned.
    NStyle* style = nullptr;
    /// The window that owns this one; its dialogs block it.
    NControl* owner = nullptr;
    /// The windows this one owns, in the order they were given it. Not owned.
    NList<NControl*> ownedWindows;
    /// The control that holds the keyboard focus.
    NControl* focusedControl = nullptr;
    /// Controls offered every event that routing left unhandled: the window itself (moving and resizing)
    /// and its default buttons. Not owned; a destroyed control leaves the list.
    NList<NControl*> eventHooks;
    /// `NModalResult` or a dialog's own code.
    int32_t modalResult = kModalNone;
    /// Pixels of the frame band in which a press resizes.
    int8_t resizeBorder = 6;
    /// `NResizeEdges` being dragged.
    uint8_t moveResizeEdges = 0;
    /// How far the pointer was pressed inside each dragged edge, pixels across and down: the edges keep
    /// that distance to the pointer through the resize.
    NPoint moveResizeGrab{0, 0};
    /// The window's rectangle while it moves or resizes: x, y in `left`, `top`, width and height in
    /// `right`, `bottom`; during a move the press point.
    NRect moveResizeRectangle{0, 0, 0, 0};
};
