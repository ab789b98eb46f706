#include "gui/layout/NLayoutSide.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NControl.h"
#include "gui/layout/NLayoutAttributes.h"
#include "gui/layout/NLayoutWeights.h"
#include "gui/styles/NStyle.h"

#include <algorithm>

namespace {

[[noreturn]] void ThrowInvalidDirection() {
    throw NException(NTranslate("Invalid side-layout direction."));
}

bool IsValid(NLayoutDirection direction) noexcept {
    return direction >= NLayoutDirection::Left && direction <= NLayoutDirection::Bottom;
}

bool IsColumn(NLayoutDirection direction) noexcept {
    return direction == NLayoutDirection::Left || direction == NLayoutDirection::Right;
}

/// What a control needs across a strip, from its own sizes. One that the strip stretches (a ratio in
/// that direction) has the size of its last placement, so it counts its minimal size, raised to the
/// style's default size where it takes that (a button at its default height). One that keeps its size
/// (ratio 0), is sized by its owner (no `autoSize`, no style to measure it), collapsed or plastic counts
/// as it does when placed.
class NeedComputer final : public NLayout::SizeComputer {
public:
    int32_t GetWidth(const NControl& control) const override {
        if (!Stretched(control, control.GetLayoutRatioX()))
            return placed_.GetWidth(control);
        return Need(control).width + 2 * control.GetLayoutBorderX();
    }
    int32_t GetHeight(const NControl& control) const override {
        if (!Stretched(control, control.GetLayoutRatioY()) || control.GetState().collapsed)
            return placed_.GetHeight(control);
        return Need(control).height + 2 * control.GetLayoutBorderY();
    }

private:
    static bool Stretched(const NControl& control, int32_t ratio) noexcept {
        const NControlState& state = control.GetState();
        return ratio != 0 && state.autoSize && !state.plastic && control.GetStyle() != nullptr;
    }
    static NSize Need(const NControl& control) {
        const NSize minimal = control.GetMinimalSize();
        if (!control.GetState().takesDefaultSize)
            return minimal;
        NSize size;
        control.GetStyle()->GetDefaultSize(control, size.width, size.height);
        return {std::max(size.width, minimal.width), std::max(size.height, minimal.height)};
    }

    NLayout::CurrentSizeComputer placed_;
};

int32_t CountVisible(const NList<NControl*>& controls) noexcept {
    return static_cast<int32_t>(std::count_if(controls.begin(), controls.end(),
                                              [](const NControl* c) { return c->GetState().visible; }));
}

} // namespace

void NLayoutSideBase::LoadControlPlacement(NControl& control, const NXMLItem& element) {
    int32_t space = control.GetLayoutSpace();
    if (NReadLayoutAttribute(element, "space", space))
        control.SetLayoutSpace(space);
}

int32_t NLayoutSideBase::GetThickness(bool column, const SizeComputer& computer,
                                      int32_t& visibleCount) const {
    int32_t thickness = 0;
    visibleCount = 0;
    for (const NControl* control : GetControls()) {
        if (!control->GetState().visible)
            continue;
        ++visibleCount;
        thickness = std::max(thickness, column ? computer.GetWidth(*control) : computer.GetHeight(*control));
    }
    return thickness;
}

int32_t NLayoutSideBase::GetStripThickness(bool column, const SizeComputer& computer,
                                           int32_t& visibleCount) const {
    return std::max(GetThickness(column, computer, visibleCount),
                    GetThickness(column, NeedComputer(), visibleCount));
}

NLayoutSideBase::Measure NLayoutSideBase::MeasureStack(bool column, int32_t thickness,
                                                       const SizeComputer& computer) {
    const int32_t sp = GetSpacing();
    Measure measure;
    for (NControl* control : GetControls()) {
        if (!control->GetState().visible)
            continue;
        const int32_t weight = column ? NWeightY(*control) : NWeightX(*control);
        if (control->GetState().plastic) {
            if (column) {
                const int32_t height =
                    control->GetPlasticExtent(NExtent::Width, thickness - 2 * control->GetLayoutBorderX());
                control->StoreSize(control->GetWidth(), height);
                (weight > 0 ? measure.weightedPlastic : measure.unweightedPlastic) += height;
            } else {
                const int32_t width =
                    control->GetPlasticExtent(NExtent::Height, thickness - 2 * control->GetLayoutBorderY());
                control->StoreSize(width, control->GetHeight());
                (weight > 0 ? measure.weightedPlastic : measure.unweightedPlastic) += width;
            }
            measure.weightSum += weight;
        } else if (weight == 0 || (column && control->GetState().collapsed)) {
            measure.fixed += column ? computer.GetHeight(*control) : computer.GetWidth(*control);
        } else {
            measure.weightSum += weight;
        }
        measure.fixed += sp + control->GetLayoutSpace();
    }
    return measure;
}

int32_t NLayoutSideBase::GetStackLength(bool column, int32_t base, const Measure& measure,
                                        const SizeComputer& computer) const {
    int32_t needed = 0;
    if (measure.weightSum > 0) {
        for (const NControl* control : GetControls()) {
            const NControlState& state = control->GetState();
            const int32_t weight = column ? NWeightY(*control) : NWeightX(*control);
            if (!state.visible || weight == 0 || state.plastic || (column && state.collapsed))
                continue;
            const int32_t length = column ? computer.GetHeight(*control) : computer.GetWidth(*control);
            needed = std::max(needed, NShare(measure.weightSum, length, weight));
        }
    }
    return std::max(0, NClampTo32(int64_t{base} + needed - GetSpacing()));
}

void NLayoutSideBase::Stack(bool column, const NRect& rectangle, int32_t fixed, int32_t weightSum) {
    const int32_t sp = GetSpacing();
    const int32_t start = column ? rectangle.top : rectangle.left;
    const int32_t end = column ? rectangle.bottom : rectangle.right;
    int32_t free = std::max(0, end - start - fixed + sp + 1);
    int32_t position = start;
    for (NControl* control : GetControls()) {
        if (!control->GetState().visible)
            continue;
        const int32_t weight = column ? NWeightY(*control) : NWeightX(*control);
        const bool fixedLength = weight == 0 || (column && control->GetState().collapsed);
        int32_t length = 0;
        if (fixedLength) {
            length = column ? control->GetEffectiveSize().height : control->GetEffectiveSize().width;
        } else {
            length = NShare(free, weight, weightSum);
            free -= length;
            weightSum -= weight;
        }
        if (column)
            control->PlaceInRectangle({rectangle.left, position, rectangle.right, position + length - 1});
        else
            control->PlaceInRectangle({position, rectangle.top, position + length - 1, rectangle.bottom});
        position += length + control->GetLayoutSpace() + sp;
    }
}

NRect NLayoutSide::Arrange(NControl&, const NRect& rectangle) {
    if (!IsValid(direction_))
        ThrowInvalidDirection();
    NRect r = rectangle;
    const bool column = IsColumn(direction_);
    const NList<NControl*>& controls = GetControls();
    if (controls.GetCount() == 1) {
        NControl& single = *controls[0];
        if (single.GetState().visible && single.GetState().plastic) {
            const NSize minimal = single.GetMinimalSize();
            if (column)
                single.StoreMinimalSize(single.GetPlasticExtent(NExtent::Height, r.bottom - r.top + 1),
                                        minimal.height);
            else
                single.StoreMinimalSize(minimal.width,
                                        single.GetPlasticExtent(NExtent::Width, r.right - r.left + 1));
        }
    }
    const CurrentSizeComputer computer;
    int32_t visibleCount = 0;
    const int32_t thickness = GetStripThickness(column, MinimalSizeComputer(), visibleCount);
    if (visibleCount == 0)
        return r;
    const Measure measure = MeasureStack(column, thickness, computer);
    if (thickness <= 0)
        return r;
    const int32_t sp = GetSpacing();
    switch (direction_) {
    case NLayoutDirection::Left:
        Stack(true, {r.left, r.top, r.left + thickness - 1, r.bottom}, measure.fixed, measure.weightSum);
        r.left += thickness + sp;
        break;
    case NLayoutDirection::Top:
        Stack(false, {r.left, r.top, r.right, r.top + thickness - 1}, measure.fixed, measure.weightSum);
        r.top += thickness + sp;
        break;
    case NLayoutDirection::Right:
        Stack(true, {r.right - thickness + 1, r.top, r.right, r.bottom}, measure.fixed, measure.weightSum);
        r.right -= thickness + sp;
        break;
    case NLayoutDirection::Bottom:
        Stack(false, {r.left, r.bottom - thickness + 1, r.right, r.bottom}, measure.fixed, measure.weightSum);
        r.bottom -= thickness + sp;
        break;
    }
    return r;
}

void NLayoutSide::ComputeSize(NControl&, NLayoutSizes& sizes, const SizeComputer& computer) {
    if (GetControls().IsEmpty())
        return;
    if (!IsValid(direction_))
        ThrowInvalidDirection();
    const bool column = IsColumn(direction_);
    int32_t visibleCount = 0;
    // Measured as `Arrange` places it, whatever the controls' weights: none is counted thinner than its
    // need (a button at its default height), none as thick as a former placement made it.
    const int32_t thickness = GetStripThickness(column, computer, visibleCount);
    if (visibleCount == 0)
        return;
    const Measure measure = MeasureStack(column, thickness, computer);
    if (thickness <= 0)
        return;
    const int32_t length =
        GetStackLength(column, measure.fixed + measure.unweightedPlastic, measure, computer);
    const int32_t strip = GetSpacing() + thickness;
    if (column) {
        sizes.needWidth += strip;
        sizes.extentWidth -= strip;
        const int32_t gap = std::max(0, std::min(-sizes.extentWidth, GetSpacing()));
        (direction_ == NLayoutDirection::Left ? sizes.gapLeft : sizes.gapRight) = gap;
        sizes.gapTop = 0;
        sizes.gapBottom = 0;
        sizes.extentWidth = std::max(0, sizes.extentWidth);
        sizes.extentHeight = std::max(sizes.extentHeight, length);
    } else {
        sizes.needHeight += strip;
        sizes.extentHeight -= strip;
        const int32_t gap = std::max(0, std::min(-sizes.extentHeight, GetSpacing()));
        (direction_ == NLayoutDirection::Top ? sizes.gapTop : sizes.gapBottom) = gap;
        sizes.gapLeft = 0;
        sizes.gapRight = 0;
        sizes.extentHeight = std::max(0, sizes.extentHeight);
        sizes.extentWidth = std::max(sizes.extentWidth, length);
    }
}

void NLayoutSide::ComputeMinimalSize(NControl& owner, NLayoutSizes& sizes) {
    const NList<NControl*>& controls = GetControls();
    if (controls.GetCount() == 1 && IsValid(direction_)) {
        NControl& single = *controls[0];
        if (single.GetState().visible && single.GetState().plastic) {
            const NSize client = owner.GetMinimalClientSize();
            const NSize minimal = single.GetMinimalSize();
            if (IsColumn(direction_))
                single.StoreMinimalSize(
                    single.GetPlasticExtent(NExtent::Height, NStyleConvertSizeY(&owner, client.height)),
                    minimal.height);
            else
                single.StoreMinimalSize(
                    minimal.width,
                    single.GetPlasticExtent(NExtent::Width, NStyleConvertSizeX(&owner, client.width)));
        }
    }
    ComputeSize(owner, sizes, MinimalSizeComputer());
}

uint8_t NLayoutSide::GetPlasticDirections() {
    if (!IsValid(direction_))
        return 0;
    const bool column = IsColumn(direction_);
    for (NControl* control : GetControls()) {
        if (!control->GetState().visible)
            continue;
        if (column && NWeightY(*control) > 0 && (control->GetPlasticDirections() & kPlasticHeight))
            return kPlasticHeight;
        if (!column && NWeightX(*control) > 0 && (control->GetPlasticDirections() & kPlasticWidth))
            return kPlasticWidth;
    }
    return 0;
}

NRect NLayoutClient::Arrange(NControl&, const NRect& rectangle) {
    if (CountVisible(GetControls()) > 0) {
        const CurrentSizeComputer computer;
        const int32_t thickness =
            vertical_ ? rectangle.right - rectangle.left + 1 : rectangle.bottom - rectangle.top + 1;
        const Measure measure = MeasureStack(vertical_, thickness, computer);
        Stack(vertical_, rectangle, measure.fixed + measure.unweightedPlastic, measure.weightSum);
    }
    return kEmptyRect;
}

void NLayoutClient::ComputeSize(NControl&, NLayoutSizes& sizes, const SizeComputer& computer) {
    if (GetControls().IsEmpty())
        return;
    int32_t visibleCount = 0;
    const int32_t thickness = GetThickness(vertical_, computer, visibleCount);
    if (visibleCount > 0) {
        const Measure measure = MeasureStack(vertical_, thickness, computer);
        const int32_t length =
            GetStackLength(vertical_, measure.fixed + measure.weightedPlastic + measure.unweightedPlastic,
                           measure, computer);
        const int32_t strip = GetSpacing() + thickness;
        if (vertical_) {
            sizes.needWidth += strip;
            sizes.extentWidth = std::max(0, sizes.extentWidth - strip);
            sizes.extentHeight = std::max(sizes.extentHeight, length);
        } else {
            sizes.needHeight += strip;
            sizes.extentHeight = std::max(0, sizes.extentHeight - strip);
            sizes.extentWidth = std::max(sizes.extentWidth, length);
        }
    }
    sizes.gapLeft = 0;
    sizes.gapTop = 0;
    sizes.gapRight = 0;
    sizes.gapBottom = 0;
}

uint8_t NLayoutClient::GetPlasticDirections() {
    uint8_t directions = 0;
    for (NControl* control : GetControls()) {
        if (!control->GetState().visible)
            continue;
        const uint8_t own = control->GetPlasticDirections();
        if (NWeightX(*control) > 0 && (own & kPlasticWidth))
            directions |= kPlasticWidth;
        if (NWeightY(*control) > 0 && (own & kPlasticHeight))
            directions |= kPlasticHeight;
    }
    return directions;
}
