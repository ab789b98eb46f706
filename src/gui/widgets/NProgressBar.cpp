#include "gui/widgets/NProgressBar.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct HelpTexts {
    const char* controlName;
    const char* description;
};

constexpr HelpTexts kHelp = {
    "Progress-bar",
    "Progressbar shows state during a time consuming operation. The operation shall finish when the "
    "percentage reaches 100%.",
};

/// The percentage text: centred on one line, vertically centred.
constexpr uint8_t kPercentageTextFormat = 25;

int32_t PercentageOf(double fraction) noexcept {
    const double percentage = std::floor(fraction * 100.0 + 0.5);
    if (!(percentage == percentage))
        return 0;
    return static_cast<int32_t>(
        std::clamp(percentage, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

/// The column of the fill edge for a fraction on a bar `width` pixels wide, kept on the bar.
int32_t EdgeColumn(int32_t width, double fraction) noexcept {
    const double column = std::trunc((width - 1) * fraction);
    if (!(column == column))
        return 0;
    return static_cast<int32_t>(std::clamp(column, 0.0, static_cast<double>(std::max(width - 1, 0))));
}

} // namespace

NProgressBar::NProgressBar(NControl* parent, NString id, double minimum, double maximum)
    : NControl(parent, std::move(id)), minimum_(std::isfinite(minimum) ? minimum : 0.0),
      maximum_(std::isfinite(maximum) ? maximum : 0.0), value_(minimum_) {
    NControlState& state = EditState();
    state.tabStop = false;
    state.passiveMouse = true;
    SetLayoutRatio(GetLayoutRatioX(), 0);
    SetControlType(NControlType::ProgressBar);
    ApplyDefaultSize();
}

double NProgressBar::GetFractionOf(double x) const {
    NControlReadLock lock(*this);
    if (minimum_ == maximum_)
        return 1.0;
    return (x - minimum_) / (maximum_ - minimum_);
}

double NProgressBar::GetFraction() const {
    NControlReadLock lock(*this);
    return GetFractionOf(value_);
}

int32_t NProgressBar::GetPercentage() const {
    return PercentageOf(GetFraction());
}

double NProgressBar::GetMinimum() const {
    NControlReadLock lock(*this);
    return minimum_;
}

double NProgressBar::GetMaximum() const {
    NControlReadLock lock(*this);
    return maximum_;
}

double NProgressBar::GetValue() const {
    NControlReadLock lock(*this);
    return value_;
}

void NProgressBar::SetProgress(double value) {
    NControlWriteLock lock(*this);
    if (value == value_ || !std::isfinite(value))
        return;
    const double before = GetFractionOf(value_);
    const double after = GetFractionOf(value);
    value_ = value;
    if (PercentageOf(before) != PercentageOf(after)) {
        InvalidateInWindow();
        return;
    }
    // The text stays: only the strip between the two fill edges changes.
    const int32_t width = GetWidth();
    const int32_t a = EdgeColumn(width, after);
    const int32_t b = EdgeColumn(width, before);
    InvalidatePart({std::min(a, b), 0, std::max(a, b), GetHeight() - 1});
}

void NProgressBar::SetMinimum(double minimum) {
    NControlWriteLock lock(*this);
    if (std::isfinite(minimum))
        minimum_ = minimum;
}

void NProgressBar::SetMaximum(double maximum) {
    NControlWriteLock lock(*this);
    if (std::isfinite(maximum))
        maximum_ = maximum;
}

void NProgressBar::SetValue(double value) {
    NControlWriteLock lock(*this);
    if (std::isfinite(value))
        value_ = value;
}

void NProgressBar::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    double number = 0.0;
    if (NReadDescriptionDecimal(element, "mmin", number))
        SetMinimum(number);
    if (NReadDescriptionDecimal(element, "mmax", number))
        SetMaximum(number);
    if (NReadDescriptionDecimal(element, "value", number))
        SetValue(number);
}

uint8_t NProgressBar::GetPlasticDirections() {
    return kPlasticWidth;
}

bool NProgressBar::HasItemHints() {
    return true;
}

void NProgressBar::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    NString text = NString::Format("%d", static_cast<int>(GetPercentage()));
    text += "%";
    const NContentRef content = NMakeTextContent(text, kPercentageTextFormat);
    content->Paint(drawer, GetClientRectangle());
}

void NProgressBar::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelp.controlName));
    item.SetAttribute("control", NTranslate(kHelp.description));
}
