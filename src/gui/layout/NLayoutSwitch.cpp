/*
 * Gives several controls one shared slot. Selecting sets which of them is visible; arranging then
 * looks for the first visible one, places it and returns what it leaves of the rectangle, so the
 * `visible` state is the sole link between the two. Measuring asks the hidden controls as well.
 */
#include "gui/layout/NLayoutSwitch.h"

#include "gui/controls/NControl.h"

#include <algorithm>

namespace {

/// Clears the window's `shown` for its lifetime, so that visibility changes do not repaint one by one.
class ShownSuspension {
public:
    // The former value is kept instead of assuming true, so a window that was not shown stays so
    // afterwards.
    explicit ShownSuspension(NControl& window) noexcept : window_(window), shown_(window.GetState().shown) {
        window_.EditState().shown = false;
    }
    ~ShownSuspension() { window_.EditState().shown = shown_; }
    ShownSuspension(const ShownSuspension&) = delete;
    ShownSuspension& operator=(const ShownSuspension&) = delete;

private:
    NControl& window_;
    bool shown_;
};

} // namespace

NRect NLayoutSwitch::Arrange(NControl&, const NRect& rectangle) {
    const NList<NControl*>& controls = GetControls();
    const auto first = std::find_if(controls.begin(), controls.end(),
                                    [](const NControl* c) { return c->GetState().visible; });
    if (first == controls.end())
        return rectangle;
    NControl& control = **first;
    const int32_t sp = GetSpacing();
    const NSize size = control.GetEffectiveSize();
    NRect slot = rectangle;
    NRect rest = rectangle;
    if (control.GetLayoutRatioX() == 0) {
        // Edges are inclusive: left 10 and width 50 give right 59, and with spacing 4 the rest
        // starts at 63. If the rectangle ends at 40, the slot stops there and the rest begins at
        // 40.
        const int32_t right = rectangle.left + size.width - 1;
        if (rectangle.right >= right)
            slot.right = right;
        rest.left = std::min(rectangle.right, right + sp);
    }
    if (control.GetLayoutRatioY() == 0) {
        const int32_t bottom = rectangle.top + size.height - 1;
        if (rectangle.bottom >= bottom)
            slot.bottom = bottom;
        rest.top = std::min(rectangle.bottom, bottom + sp);
    }
    if (control.GetLayoutRatioX() > 0 && control.GetLayoutRatioY() > 0)
        rest = kEmptyRect;
    control.PlaceInRectangle(slot);
    return rest;
}

void NLayoutSwitch::ComputeSize(NControl&, NLayoutSizes& sizes, const SizeComputer& computer) {
    int32_t height = 0;
    // Height comes first because a plastic control is asked for its width at the final common
    // height: with heights 20 and 35, it is asked at 35.
    for (const NControl* control : GetControls())
        height = std::max(height, computer.GetHeight(*control));
    int32_t width = 0;
    for (NControl* control : GetControls()) {
        const int32_t own = control->GetState().plastic ? control->GetPlasticExtent(NExtent::Height, height)
                                                        : computer.GetWidth(*control);
        width = std::max(width, own);
    }
    sizes.extentWidth = std::max(sizes.extentWidth, width);
    sizes.extentHeight = std::max(sizes.extentHeight, height);
    sizes.gapLeft = 0;
    sizes.gapTop = 0;
    sizes.gapRight = 0;
    sizes.gapBottom = 0;
}

uint8_t NLayoutSwitch::GetPlasticDirections() {
    uint8_t directions = 0;
    for (NControl* control : GetControls())
        directions |= control->GetPlasticDirections();
    return directions;
}

void NLayoutSwitch::Select(NControl* control, bool repaint) {
    const NList<NControl*>& controls = GetControls();
    if (controls.IsEmpty())
        return;
    // With null there is no chosen control to ask, so the first one supplies the parent.
    NControl* parent = (control ? control : controls[0])->GetParent();
    {
        // The inner block ends before the repaint, which thus runs with `shown` restored.
        const ShownSuspension suspension(*controls[0]->GetWindow());
        for (NControl* held : controls)
            held->SetVisible(held == control);
    }
    if (repaint && parent)
        parent->Repaint();
}
