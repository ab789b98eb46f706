/*
 * Keeps a visible part, start_ and size_, inside the range minimum_ to maximum_ and mirrors it in
 * a scroll bar and zoom buttons. Setters, zoom steps, the scroll handler and the loaders write
 * these fields and rely on Update to clamp them and pass the result on. Bar movements and button
 * clicks update with notify set, loading without. Methods nest their write locks, so the lock has
 * to be re-entrant on one thread.
 */
#include "gui/widgets/NZoomer.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

/// The scroll bar's range: 0 .. 2^30 - 1.
constexpr int32_t kBarUnits = 1073741823;
/// Sizes must differ by more than this (the least normal double) to enable a zoom button: a size at its
/// limit disables it.
constexpr double kSizeTolerance = 2.3e-308;

/// The zoomer's usage help.
constexpr const char* kHelpName = "Zoomer";
constexpr const char* kHelpControl = "Zoomer provides a simple way to zoom and move in an enlargeable view. ";
constexpr const char* kHelpItems[] = {
    "<control>Plus (+) button</control> zooms-in.",
    "<control>Minus (-) button</control> zooms-out.",
    "<control>Slash (/) button</control> zooms to default ratio, which typically means full zoom-out.",
};

/// A real taken to a bar unit: truncated or rounded as asked, held inside 32 bits; NaN gives 0.
int32_t ToBarUnits(double value, bool round) noexcept {
    if (std::isnan(value))
        return 0;
    const double whole = round ? std::floor(value + 0.5) : std::trunc(value);
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined behaviour.
    return static_cast<int32_t>(
        std::clamp(whole, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

/// `value` when finite, else `current`.
double Finite(double value, double current) noexcept {
    return std::isfinite(value) ? value : current;
}

/// Whether `minimum` .. `maximum` can be a zoomer's range: both ends and the extent between them finite,
/// so that no size, bar mapping or bound end becomes infinite or NaN.
bool IsUsableRange(double minimum, double maximum) noexcept {
    // Two finite ends are not enough: -1e308 and 1e308 lie 2e308 apart, which overflows to
    // infinity.
    return std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(maximum - minimum);
}

/// A real attribute of a state item; the current value when absent or not finite.
double ReadReal(const NXMLItem& item, const char* name, double current) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute != nullptr ? Finite(attribute->value.ToDouble(), current) : current;
}

} // namespace

NZoomer::NZoomer(NControl* parent, NString id, NScrollBar::Direction direction, double minimum,
                 double maximum, uint8_t buttons, double minimalSize)
    : NZoomer(parent, std::move(id)) {
    if (IsUsableRange(minimum, maximum)) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    // A minimal size that is not finite becomes 0 here, not the 0.1 that the other constructor
    // leaves.
    minimalSize_ = Finite(minimalSize, 0.0);
    start_ = minimum_;
    size_ = maximum_ - minimum_;
    BuildParts(direction, buttons);
}

NZoomer::NZoomer(NControl* parent, NString id) : NControl(parent, std::move(id)) {
    NControlState& state = EditState();
    state.tabStop = false;
    // Its bar and buttons explain themselves through it.
    state.helpGroup = true;
    SetControlType(NControlType::Empty);
}

NZoomer::~NZoomer() = default;

void NZoomer::BuildParts(NScrollBar::Direction direction, uint8_t buttons) {
    NControlWriteLock lock(*this);
    // The bar marks the parts as built, so a second call adds no buttons even when it asks for
    // others.
    if (scrollBar_ != nullptr)
        return;
    scrollBar_ = &AddChild<NScrollBar>("ScrollBar", direction, 0, 100, 0, 10, 1);
    SetLinkedControl(scrollBar_);
    scrollBar_->changeEvent.AddHandler(this, &NZoomer::OnScroll);
    // AddZoomButton asks the bar for its direction, so the bar has to exist first. A button left
    // out keeps its null pointer, which Update skips.
    if ((buttons & kZoomDefaultButton) != 0)
        zoomDefault_ = AddZoomButton("ZoomDefault", NStdIcon::ZoomDefault, &NZoomer::OnZoomDefaultClick);
    if ((buttons & kZoomOutButton) != 0)
        zoomOut_ = AddZoomButton("ZoomOut", NStdIcon::ZoomOut, &NZoomer::OnZoomOutClick);
    if ((buttons & kZoomInButton) != 0)
        zoomIn_ = AddZoomButton("ZoomIn", NStdIcon::ZoomIn, &NZoomer::OnZoomInClick);
    Update(false);
}

NButton* NZoomer::AddZoomButton(const char* id, NStdIcon icon, void (NZoomer::*handler)(NOnClickParams&)) {
    auto& button = AddChild<NButton>(id, NMakeStdIconContent(icon), this, handler);
    button.SetControlType(NControlType::NoBackground);
    button.ApplyDefaultSize();
    NControlState& state = button.EditState();
    state.tabStop = false;
    state.useParentHelp = true;
    const bool across = scrollBar_->GetDirection() == NScrollBar::Direction::Horizontal;
    MakeLayout<NLayoutSide>(across ? NLayoutDirection::Right : NLayoutDirection::Bottom).AddControl(button);
    return &button;
}

NButton* NZoomer::GetButton(Buttons button) const noexcept {
    switch (button) {
    case kZoomInButton:
        return zoomIn_;
    case kZoomOutButton:
        return zoomOut_;
    case kZoomDefaultButton:
        return zoomDefault_;
    default:
        return nullptr;
    }
}

// ---- Zooming.

void NZoomer::ZoomAbout(double point, double size) {
    // The size the update will hold it at, so that the point stays put also at the limits.
    const double limited = std::max(std::min(maximum_ - minimum_, size), minimalSize_);
    // Scaling the distance from start to point by the ratio of the sizes keeps the point at the
    // same fraction of the visible part. With start 0, size 1, point 0.25 and a new size of 0.8,
    // start becomes 0.25 - 0.25 * 0.8 = 0.05. A current size of 0 would divide by zero, so then
    // only the size changes.
    if (std::isfinite(point) && size_ > 0.0)
        start_ = point - (point - start_) * (limited / size_);
    size_ = limited;
}

void NZoomer::ZoomIn(bool notify) {
    NControlWriteLock lock(*this);
    ZoomAbout(start_ + size_ / 2.0, size_ * zoomFactor_);
    Update(notify);
}

void NZoomer::ZoomOut(bool notify) {
    NControlWriteLock lock(*this);
    // Near an end of the range the middle cannot stay: with 0 to 0.5 shown of 0 to 1, the size
    // grows to 0.625 and start falls to -0.0625, which Update lifts to 0.
    ZoomAbout(start_ + size_ / 2.0, size_ / zoomFactor_);
    Update(notify);
}

void NZoomer::ZoomDefault(bool notify) {
    NControlWriteLock lock(*this);
    start_ = minimum_;
    size_ = maximum_ - minimum_;
    Update(notify);
}

void NZoomer::ZoomInAt(double x, bool notify) {
    NControlWriteLock lock(*this);
    ZoomAbout(x, size_ * zoomFactor_);
    Update(notify);
}

void NZoomer::ZoomOutAt(double x, bool notify) {
    NControlWriteLock lock(*this);
    ZoomAbout(x, size_ / zoomFactor_);
    Update(notify);
}

void NZoomer::SetZoomRatio(double ratio, bool notify) {
    NControlWriteLock lock(*this);
    if (std::isfinite(ratio)) {
        const double size = (maximum_ - minimum_) * ratio;
        // Needs the old size_ to find the middle, so it runs before size_ is replaced. With 0.2 to
        // 0.6 shown of 0 to 1, a ratio of 0.5 gives start 0.2 + 0.2 - 0.25 = 0.15.
        start_ = start_ + size_ / 2.0 - size / 2.0;
        size_ = size;
    }
    Update(notify);
}

void NZoomer::SetStart(double start, bool notify) {
    NControlWriteLock lock(*this);
    if (!std::isfinite(start) || start == start_)
        return;
    start_ = start;
    Update(notify);
}

void NZoomer::SetSize(double size, bool notify) {
    NControlWriteLock lock(*this);
    if (!std::isfinite(size) || size == size_)
        return;
    size_ = size;
    Update(notify);
}

void NZoomer::SetRange(double minimum, double maximum, double start, double size, bool notify) {
    NControlWriteLock lock(*this);
    // Each end alone may be replaced; a pair whose extent overflows keeps the current range.
    const double low = Finite(minimum, minimum_);
    const double high = Finite(maximum, maximum_);
    if (IsUsableRange(low, high)) {
        minimum_ = low;
        maximum_ = high;
    }
    start_ = Finite(start, start_);
    size_ = Finite(size, size_);
    Update(notify);
}

void NZoomer::SetMinimalSize(double size, bool notify) {
    NControlWriteLock lock(*this);
    minimalSize_ = Finite(size, minimalSize_);
    Update(notify);
}

void NZoomer::Update(bool notify) {
    NControlWriteLock lock(*this);
    const double whole = maximum_ - minimum_;
    // Finite inputs can still overflow on the way here, as the extent times a huge ratio does in
    // SetZoomRatio; the whole range is then shown.
    if (!std::isfinite(size_) || !std::isfinite(start_)) {
        start_ = minimum_;
        size_ = whole;
    }
    // Size is limited before start because start's upper limit, maximum_ - size_, depends on it.
    // In both lines the outer max wins when the range is shorter than the minimal size.
    size_ = std::max(std::min(whole, size_), minimalSize_);
    start_ = std::max(std::min(maximum_ - size_, start_), minimum_);
    const double g = std::fabs(whole) < 1e-50 ? 1.0 : 1.0 / whole;
    if (scrollBar_ != nullptr) {
        const double units = g * kBarUnits;
        // With 0.25 to 0.75 shown of 0 to 1, the position 268435455.75 is cut to 268435455 and the
        // page 536870911.5 rounded to 536870912. A tiny part still gets a page of 1.
        scrollBar_->SetRange(0, kBarUnits, ToBarUnits((start_ - minimum_) * units, false),
                             std::max(1, ToBarUnits(size_ * units, true)), false);
        scrollBar_->SetIncrease(ToBarUnits(step_ * size_ * units, false));
    }
    if (zoomIn_ != nullptr)
        zoomIn_->SetEnabled(size_ > minimalSize_ + kSizeTolerance);
    // Beside ordinary sizes the tolerance vanishes in rounding (1.0 - 2.3e-308 is 1.0). The test
    // still works at full view because the clamp above makes size_ exactly equal to whole.
    const bool zoomedIn = whole - kSizeTolerance > size_;
    if (zoomOut_ != nullptr)
        zoomOut_->SetEnabled(zoomedIn);
    if (zoomDefault_ != nullptr)
        zoomDefault_->SetEnabled(zoomedIn);
    // Written with or without notify, and before the change is posted, so that its handlers find
    // current values.
    if (boundStart_ != nullptr)
        *boundStart_ = start_;
    if (boundEnd_ != nullptr)
        *boundEnd_ = start_ + size_;
    if (notify) {
        PostChange();
        if (NControl* view = linkedView_.Get())
            view->InvalidateInWindow();
    }
}

void NZoomer::SetBoundValues(double* start, double* end) noexcept {
    boundStart_ = start;
    boundEnd_ = end;
}

void NZoomer::SetLinkedView(NControl* view) noexcept {
    linkedView_ = view != nullptr ? view->Watch() : NControlWatch();
}

// ---- GUI descriptions.

void NZoomer::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    NControlWriteLock lock(*this);
    bool vertical = true;
    NReadDescriptionBool(element, "vertical", vertical);
    double minimum = minimum_;
    double maximum = maximum_;
    double minimalSize = minimalSize_;
    double size = size_;
    double start = start_;
    NReadDescriptionDecimal(element, "mmin", minimum);
    NReadDescriptionDecimal(element, "mmax", maximum);
    NReadDescriptionDecimal(element, "minpagesize", minimalSize);
    NReadDescriptionDecimal(element, "pagesize", size);
    NReadDescriptionDecimal(element, "position", start);
    // Set before SetRange, whose Update clamps with it: under the old limit of 0.1, a loaded page
    // size of 0.05 would be raised to 0.1 even if the new limit allowed it.
    minimalSize_ = minimalSize;
    // Both update without notice.
    SetRange(minimum, maximum, start, size, false);
    BuildParts(vertical ? NScrollBar::Direction::Vertical : NScrollBar::Direction::Horizontal,
               kAllZoomButtons);
}

// ---- Handlers.

void NZoomer::OnScroll(NOnNotifyParams&) {
    NControlWriteLock lock(*this);
    if (scrollBar_ == nullptr)
        return;
    // The extent is a double, so the product cannot overflow an integer. Only start_ takes on the
    // bar's resolution (on 0 to 1, position 268435455 gives slightly less than 0.25); size_ is not
    // read back and keeps its precision.
    start_ = minimum_ + scrollBar_->GetPosition() * (maximum_ - minimum_) / kBarUnits;
    Update(true);
}

void NZoomer::OnZoomInClick(NOnClickParams&) {
    ZoomIn(true);
}

void NZoomer::OnZoomOutClick(NOnClickParams&) {
    ZoomOut(true);
}

void NZoomer::OnZoomDefaultClick(NOnClickParams&) {
    ZoomDefault(true);
}

// ---- Help and state.

void NZoomer::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelpName));
    item.SetAttribute("control", NTranslate(kHelpControl));
    for (const char* line : kHelpItems)
        item.AddSubItem("controlitem", NTranslate(line));
}

bool NZoomer::HasItemHints() {
    return true;
}

bool NZoomer::SaveState(NXMLItem& item) {
    // The minimal size is not part of the state, so a later LoadState clamps with the one the
    // zoomer has then.
    NControlReadLock lock(*this);
    NControl::SaveState(item);
    item.SetAttributeDouble("mmin", minimum_);
    item.SetAttributeDouble("mmax", maximum_);
    item.SetAttributeDouble("pos", start_);
    item.SetAttributeDouble("pagesize", size_);
    return true;
}

void NZoomer::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NControl::LoadState(item);
    // All four values are read before SetRange changes a field, so missing ones fall back to the
    // state before loading: "mmax" of 2 alone, on 0 to 1 shown whole, leaves 0 to 1 visible of 0
    // to 2.
    SetRange(ReadReal(item, "mmin", minimum_), ReadReal(item, "mmax", maximum_),
             ReadReal(item, "pos", start_), ReadReal(item, "pagesize", size_), false);
}
