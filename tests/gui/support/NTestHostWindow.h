#pragma once

#include "gui/system/windowless/NWindowSystemWindowless.h"

/// A host's window on the windowless desktop, for the host adapters' editor tests: its address is the
/// system handle that a host passes to the editor. Destroying it takes the editor windows embedded in it
/// along, as a real system does with child windows.
class NTestHostWindow {
public:
    explicit NTestHostWindow(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        desktop_.CreateHostWindow(this);
    }
    ~NTestHostWindow() { Destroy(); }
    NTestHostWindow(const NTestHostWindow&) = delete;
    NTestHostWindow& operator=(const NTestHostWindow&) = delete;

    void* Handle() noexcept { return this; }
    /// The host destroys the window (without closing the editor first).
    void Destroy() {
        if (!destroyed_)
            desktop_.DestroyHostWindow(this);
        destroyed_ = true;
    }

private:
    NWindowSystemWindowless& desktop_;
    bool destroyed_ = false;
};
