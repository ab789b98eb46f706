// Temporary: the textured style's reading, geometry and painting are not in the library yet. These plain
// definitions let the caption tests link: tables and records the tests fill, the geometry rules of the
// base and textured styles, and painting that fills a control's rectangle in one colour. Remove this file
// once the library defines these members.
#include "data/module/NResourcePack.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NTexturedStyle.h"

#include <algorithm>
#include <memory>

namespace {

bool HasCaptionType(NCaptionType type) noexcept {
    return type == NCaptionType::Small || type == NCaptionType::Normal || type == NCaptionType::Large;
}

size_t KindIndex(NControlType kind) noexcept {
    return static_cast<size_t>(std::clamp(static_cast<int32_t>(kind), 0, kControlTypeCount - 1));
}

} // namespace

// ---- Base style.

NBaseStyle::NBaseStyle() : tables_(std::make_unique<Tables>()) {}
NBaseStyle::~NBaseStyle() = default;
void NBaseStyle::LoadResources(NStream&) {}
void NBaseStyle::StoreResources(NStream&) {}
void NBaseStyle::LoadSettings(const NXMLItem&) {}
void NBaseStyle::StoreSettings(NXMLItem&) const {}
void NBaseStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
}
bool NBaseStyle::Configure(NControl*) {
    return false;
}
NBitmap* NBaseStyle::GetStdIcon(NStdIcon icon, const NControl*, uint8_t) {
    return &tables_->icons[static_cast<size_t>(icon)];
}
NBitmap* NBaseStyle::GetStdBitmap(NStdBitmap bitmap, const NControl*, uint8_t) {
    return &tables_->bitmaps[static_cast<size_t>(bitmap)];
}
NFont* NBaseStyle::GetStdFont(NStdFont font, const NControl*, uint8_t) {
    return &tables_->fonts[static_cast<size_t>(font)];
}
NCursor* NBaseStyle::GetStdCursor(NStdCursor cursor, const NControl*, uint8_t) {
    return &tables_->cursors[static_cast<size_t>(cursor)];
}
NColor NBaseStyle::GetColor(NStdColor color, const NControl*, uint8_t) {
    return tables_->colors[static_cast<size_t>(color)];
}
int32_t NBaseStyle::GetMetric(NStdMetric metric) {
    return tables_->metrics[static_cast<size_t>(metric)];
}
uint8_t NBaseStyle::GetTextShadowAlpha(const NControl& control) {
    return tables_->contentRendering[KindIndex(control.GetControlType())].textShadowAlpha;
}
void NBaseStyle::ExcludeCaption(const NControl& control, NRect& rectangle) {
    if (HasCaptionType(control.GetCaptionType()))
        rectangle.top = GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
}
int32_t NBaseStyle::AddBorders(const NControl& control, bool vertical, int32_t size) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    return size + 2 * (vertical ? y : x);
}
int32_t NBaseStyle::RemoveBorders(const NControl& control, bool vertical, int32_t size) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    return size - 2 * (vertical ? y : x);
}
void NBaseStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    const NSize size = control.GetEffectiveSize();
    clientRectangle = {x, y, size.width - 1 - x, size.height - 1 - y};
    ExcludeCaption(control, clientRectangle);
    contentRectangle = clientRectangle;
}
bool NBaseStyle::ContainsPoint(const NControl& control, int32_t x, int32_t y) {
    const NRect& visible = control.GetVisibleRectangle();
    return x >= visible.left && x <= visible.right && y >= visible.top && y <= visible.bottom;
}
bool NBaseStyle::IsInCaption(const NControl& control, int32_t, int32_t y) {
    if (!HasCaptionType(control.GetCaptionType())) {
        int32_t bx = 0;
        int32_t by = 0;
        GetBorderSize(control.GetControlType(), 1, bx, by);
        return y < by;
    }
    return y < GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
}
void NBaseStyle::GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) {
    const KindSize minimal = tables_->minimalSizes[KindIndex(control.GetControlType())];
    width = std::max(0, RemoveBorders(control, false, minimal.width));
    height = std::max(0, RemoveBorders(control, true, minimal.height));
}
void NBaseStyle::GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) {
    const size_t kind = KindIndex(control.GetControlType());
    width = std::max(tables_->defaultSizes[kind].width, tables_->minimalSizes[kind].width);
    height = std::max(tables_->defaultSizes[kind].height, tables_->minimalSizes[kind].height);
}
void NBaseStyle::GetCollapsedSize(const NControl&, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
}
NControl* NBaseStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}
int32_t NBaseStyle::ConvertSizeX(int32_t size) {
    return size;
}
int32_t NBaseStyle::ConvertSizeY(int32_t size) {
    return size;
}
void NBaseStyle::ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight,
                                   int32_t& width, int32_t& height) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    width = clientWidth + 2 * x;
    height =
        HasCaptionType(control.GetCaptionType())
            ? clientHeight + GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false) + y
            : clientHeight + 2 * y;
}
void NBaseStyle::UpdateControl(NControl&) {}
bool NBaseStyle::ProcessSystemEvent(NControl&, const NSystemEvent&) {
    return false;
}
void NBaseStyle::ReleaseControl(NControl&) {}

// ---- Textured style.

NTexturedStyle::NTexturedStyle() : elements_(std::make_unique<Elements>()) {}
NTexturedStyle::~NTexturedStyle() = default;
NStyleDescription NTexturedStyle::GetDescription() const {
    return {};
}
NString NTexturedStyle::GetStyleFolder() const {
    return {};
}
void NTexturedStyle::LoadSettings(const NXMLItem&) {}
void NTexturedStyle::StoreSettings(NXMLItem&) const {}
void NTexturedStyle::Initialize(NWindows& windowManager) {
    NBaseStyle::Initialize(windowManager);
    if (GetRenderer() == nullptr)
        SetRenderer(std::make_unique<NRenderer_NBitmap>());
    GetRenderer()->SetWindowManager(&windowManager);
}
bool NTexturedStyle::Configure(NControl*) {
    return false;
}

const NTexturedStyle::CaptionElement*
NTexturedStyle::GetCaptionElement(NControlType kind, NCaptionType captionType) const noexcept {
    if (!HasCaptionType(captionType))
        return nullptr;
    const FrameElement* frame = nullptr;
    switch (kind) {
    case NControlType::Window:
        frame = &elements_->window;
        break;
    case NControlType::Panel:
        frame = &elements_->panel;
        break;
    case NControlType::Control:
    case NControlType::ListBox:
    case NControlType::TreeControl:
        frame = &elements_->control;
        break;
    case NControlType::Menu:
        frame = &elements_->menu;
        break;
    case NControlType::Edit:
    case NControlType::Switcher:
        frame = &elements_->edit;
        break;
    default:
        return nullptr;
    }
    return &frame->captions[static_cast<size_t>(captionType) - 1];
}
int32_t NTexturedStyle::GetCaptionHeight(NControlType kind, NCaptionType captionType, bool withoutTopBorder) {
    if (kind == NControlType::Switcher)
        return 0;
    const CaptionElement* caption = GetCaptionElement(kind, captionType);
    if (caption == nullptr)
        return 0;
    return caption->captionHeight + (withoutTopBorder ? 0 : caption->topBorder);
}
void NTexturedStyle::GetBorderSize(NControlType kind, int32_t, int32_t& x, int32_t& y) {
    const NKindBorders& borders = elements_->kindBorders[KindIndex(kind)];
    x = borders.borderX;
    y = borders.borderY;
}
void NTexturedStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                             NRect& contentRectangle) {
    NBaseStyle::ComputeClientRectangles(control, clientRectangle, contentRectangle);
}
void NTexturedStyle::GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    width = 0;
    height = GetCaptionElement(control.GetControlType(), control.GetCaptionType()) != nullptr
                 ? GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false) + y
                 : 2 * y;
}
void NTexturedStyle::AdjustClientRectangle(const NControl&, NRect&) {}
void NTexturedStyle::PaintControl(NControl& control, NDrawer& drawer) {
    const NControlType kind = control.GetControlType();
    if (kind == NControlType::Empty || kind == NControlType::NoBackground)
        return;
    const NSize size = control.GetEffectiveSize();
    drawer.FillRectangle(0, 0, size.width - 1, size.height - 1, GetColor(NStdColor::Light, &control, 0),
                         NColorOp::Copy);
}
double NTexturedStyle::TrackerPositionToValue(const NControl&, int32_t) {
    return 0.0;
}
NRect NTexturedStyle::GetTrackerValueButtonRectangle(const NControl&) {
    return {0, 0, -1, -1};
}
int32_t NTexturedStyle::ProcessScrollBarMouse(NControl&, const NSystemEvent&) {
    return 0;
}
NStdCursor NTexturedStyle::GetScrollBarCursor(const NControl&, int32_t, int32_t) {
    return NStdCursor::Arrow;
}
void NTexturedStyle::PaintCheckIcon(NControl&, NDrawer&, NCheckBoxState, const NRect&) {}
void NTexturedStyle::PaintListItem(NControl&, NDrawer&, const NRect&, uint8_t, bool) {}
void NTexturedStyle::PaintTreeCross(NControl&, NDrawer&, const NRect&, bool) {}
void NTexturedStyle::PaintTreeLines(NControl&, NDrawer&, int32_t, int32_t, int32_t, int32_t) {}
void NTexturedStyle::PaintTab(NControl&, NDrawer&, const NRect&, bool) {}
void NTexturedStyle::PaintMenuBarItem(NControl&, NDrawer&, const NRect&, bool, bool) {}
void NTexturedStyle::PaintSplitter(NControl&, NDrawer&, const NRect&, int32_t, bool) {}
