#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <string>

/// The screen rectangle of a window as its control sees it (position and effective size).
inline NRect PlaceOf(const NControl& window) {
    const NSize size = window.GetEffectiveSize();
    return {window.GetX(), window.GetY(), window.GetX() + size.width - 1, window.GetY() + size.height - 1};
}

/// The shared window fixture with windows placed by screen rectangles.
class WindowTest : public NGuiFixture {
public:
    static constexpr NRect kPrimaryArea{0, 0, 1919, 1039};

    /// A fixture window at `place` (screen, inclusive), owned by `owner`'s window, whose minimal size is
    /// known to be 120 x 80.
    NWindow& Place(const char* id, NRect place, NControl* owner = nullptr) {
        NWindow& window = MakeWindow({place.right - place.left + 1, place.bottom - place.top + 1},
                                     {place.left, place.top}, id);
        window.SetOwner(owner);
        window.StoreMinimalSize(120, 80);
        window.EditState().minimalSizeDetected = true;
        return window;
    }
};
