#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"
#include "support/NTestText.h"

#include <string>

/// A window without system window holding a panel with three children; its tab ring is built.
///
///   window ─ panel ─ a
///                  ├ b
///                  └ c
struct SmallTree {
    NControl window{nullptr, "window"};
    NControl& panel = window.AddChild<NControl>("panel");
    NControl& a = panel.AddChild<NControl>("a");
    NControl& b = panel.AddChild<NControl>("b");
    NControl& c = panel.AddChild<NControl>("c");

    SmallTree() { window.BuildTabRing(); }

    NControl* Focused() const { return window.GetTopLevel()->focusedControl; }
    const NList<NControl*>& Hooks() const { return window.GetTopLevel()->eventHooks; }
    /// The ids along the tab ring from the window until it returns (at most 16 steps).
    std::string RingForward() const { return Ring(true); }
    std::string RingBackward() const { return Ring(false); }
    std::string Ring(bool forward) const {
        std::string ids;
        const NControl* control = &window;
        for (int i = 0; i < 16 && control != nullptr; ++i) {
            ids += Utf8(control->GetID()) + " ";
            control = forward ? control->GetNextInTabRing() : control->GetPreviousInTabRing();
            if (control == &window)
                break;
        }
        return ids;
    }
};
