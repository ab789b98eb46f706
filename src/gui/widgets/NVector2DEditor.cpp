#include "gui/widgets/NVector2DEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/widgets/NLeftDrag.h"

#include <algorithm>
#include <cmath>

namespace {

/// The usage help: the kind's title, its description and one line per gesture.
struct HelpTable {
    const char* controlName;
    const char* description;
    const char* items[1];
};

constexpr HelpTable kHelp = {
    "Vector editor",
    "Vector editor is a simple control used to specify a 2D vector.",
    {"<control>Click/drag using left mouse button</control> to set the vector direction."},
};

constexpr int32_t kMinimalSide = 64;
/// A copy closer than this in both components to the vector in use changes nothing.
constexpr double kSameComponent = 1e-50;
/// The share of the shape colour's alpha that the circle and its centre dot get, in 256ths.
constexpr int32_t kGuideAlpha = 120;
constexpr int32_t kCentreDotRadius = 3;

bool IsFinite(const NVector2DT<double>& v) noexcept {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Unit length in place; a zero vector stays. Both components are first divided by the larger magnitude,
/// so that neither a length beyond the largest double (components near it) nor one that underflows can
/// leave the vector longer or shorter than 1.
void Normalise(NVector2DT<double>& v) noexcept {
    const double scale = std::max(std::fabs(v.x), std::fabs(v.y));
    if (scale == 0 || !std::isfinite(scale))
        return;
    const double x = v.x / scale;
    const double y = v.y / scale;
    const double length = std::hypot(x, y);
    v.x = x / length;
    v.y = y / length;
}

/// A loaded component: the attribute read as a number, the current component when absent or not finite.
double ReadComponent(const NXMLItem& item, const char* name, double current) {
    const double read = item.GetAttributeOr(name, NDoubleToString(current, 6)).ToDouble();
    return std::isfinite(read) ? read : current;
}

} // namespace

NVector2DEditor::NVector2DEditor(NControl* parent, NString id, const NValueOrReference<Vector>& vector)
    : NControl(parent, std::move(id)), vector_(Vector{}, vector) {
    EditState().tabStop = true;
    SetControlType(NControlType::Control);
    SetLayoutRatio(0, 0);
    SetLayoutPlacement(kAlignCenter);
}

void NVector2DEditor::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = NStyleConvertSizeX(this, kMinimalSide);
    height = NStyleConvertSizeY(this, kMinimalSide);
}

NPoint NVector2DEditor::GetCentre() {
    const NRect content = GetContentRectangle();
    return {(content.left + content.right) / 2, (content.top + content.bottom) / 2};
}

int32_t NVector2DEditor::GetRadius() {
    const NRect content = GetContentRectangle();
    return std::max(0, std::min(content.right - content.left + 1, content.bottom - content.top + 1) / 2);
}

void NVector2DEditor::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NColor shape = GetStyleColor(NStdColor::Shape);
    NColor guide = shape;
    guide.alpha = static_cast<uint8_t>(((shape.alpha + 1) * kGuideAlpha) >> 8);
    const NPoint centre = GetCentre();
    const int32_t radius = GetRadius();
    drawer.FillCircle(centre.x, centre.y, kCentreDotRadius, guide, NColorOp::Alphablend);
    drawer.Circle(centre.x, centre.y, radius, guide, NColorOp::Alphablend);
    // An outside vector may hold anything: the line stays inside the circle's square.
    const Vector v = vector_.Get();
    if (!IsFinite(v))
        return;
    // The end point is truncated as a whole, so that a line to the left or upwards is as long as one to
    // the right or downwards.
    const auto end = [radius](int32_t from, double component) {
        return static_cast<int32_t>(from + radius * std::clamp(component, -1.0, 1.0));
    };
    drawer.MoveTo(centre.x, centre.y);
    drawer.LineTo(end(centre.x, v.x), end(centre.y, v.y), shape, NColorOp::Alphablend);
}

void NVector2DEditor::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelp.controlName));
    item.SetAttribute("control", NTranslate(kHelp.description));
    for (const char* line : kHelp.items)
        item.AddSubItem("controlitem", NTranslate(line));
}

bool NVector2DEditor::HasItemHints() {
    return true;
}

bool NVector2DEditor::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (event.type != NSystemEventType::LeftButtonDown && event.type != NSystemEventType::MouseMove)
        return NControl::ProcessKeyboardEvent(event);
    NControlWriteLock lock(*this);
    InvalidateInWindow();
    if (NContinuesLeftDrag(*this, event))
        SetFromPoint(event.x, event.y);
    return true;
}

NVector2DEditor::Vector NVector2DEditor::GetVector() const {
    NControlReadLock lock(*this);
    return vector_.Get();
}

void NVector2DEditor::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    const NString* text = NFindDescriptionText(element, "value");
    if (text == nullptr)
        return;
    // A pair without a direction, or one that is no number, has no unit vector to become.
    const Vector read = NVector2DFromText(*text);
    if (!IsFinite(read) || (read.x == 0 && read.y == 0))
        return;
    SetVector(read);
}

void NVector2DEditor::SetVector(const NValueOrReference<Vector>& vector) {
    NControlWriteLock lock(*this);
    switch (vector.GetKind()) {
    case NValueOrReference<Vector>::Kind::kBind:
        if (vector.GetVariable() == &vector_.Ref())
            return;
        break;
    case NValueOrReference<Vector>::Kind::kCopy: {
        const Vector& given = vector.GetValue();
        const Vector& current = vector_.Get();
        if (!IsFinite(given) || (std::abs(given.x - current.x) < kSameComponent &&
                                 std::abs(given.y - current.y) < kSameComponent))
            return;
        break;
    }
    case NValueOrReference<Vector>::Kind::kOwn:
        if (!vector_.IsBound())
            return;
        break;
    }
    vector_.Apply(vector);
    Normalise(vector_.Ref());
    InvalidateInWindow();
}

void NVector2DEditor::SetFromPoint(int32_t x, int32_t y) {
    {
        NControlWriteLock lock(*this);
        const NPoint centre = GetCentre();
        Vector v{static_cast<double>(x) - GetWindowX() - centre.x,
                 static_cast<double>(y) - GetWindowY() - centre.y};
        Normalise(v);
        vector_.Set(v);
        InvalidateInWindow();
    }
    PostChange();
}

bool NVector2DEditor::SaveState(NXMLItem& item) {
    NControlWriteLock lock(*this);
    NControl::SaveState(item);
    const Vector& v = vector_.Get();
    item.SetAttributeDouble("x", v.x);
    item.SetAttributeDouble("y", v.y);
    return true;
}

void NVector2DEditor::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NControl::LoadState(item);
    const Vector& current = vector_.Get();
    const double y = ReadComponent(item, "y", current.y);
    const double x = ReadComponent(item, "x", current.x);
    SetVector(Vector{x, y});
}
