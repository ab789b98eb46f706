#pragma once

#include "foundation/events/NEventProcessor.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutSide.h"
#include "support/NGuiFixture.h"

#include <cstdint>

/// Blending rounds: a colour drawn with alpha 255 may come out one step darker.
inline bool Near(NColor a, NColor b, int tolerance = 2) {
    const auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

/// Counts the change events posted by a control once the processor works them off.
class ChangeCounter : public NEventTarget {
public:
    explicit ChangeCounter(NControl& control) {
        control.changeEvent.AddHandler(this, &ChangeCounter::OnChange);
    }
    void OnChange(NOnNotifyParams& params) {
        ++count;
        sender = params.sender;
    }
    int count = 0;
    NObject* sender = nullptr;
};

/// A shown window whose controls stack from the top at their minimal sizes.
class ColorFixture : public NGuiFixture {
protected:
    /// A pixel of a control, in its own coordinates, from its window's image.
    NColor PixelOf(const NControl& control, int32_t x, int32_t y) {
        return PixelAt(*control.GetWindow(), control.GetWindowX() + x, control.GetWindowY() + y);
    }
    /// Presses the left button at a point of the control, moves to a second one, releases there.
    void DragOn(const NControl& control, NPoint from, NPoint to) {
        MoveTo(control, from.x, from.y);
        Desktop().PressButton(kModLeftButton);
        MoveTo(control, to.x, to.y);
        Desktop().ReleaseButton(kModLeftButton);
        Pump();
    }
};
