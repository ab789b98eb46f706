// Temporary: the textured style's geometry and painting are not in the library yet.
// These plain definitions let the caption tests link: the geometry rules of the textured style, and
// painting that fills a control's rectangle in one colour. Remove this file once the library defines them.
#include "data/module/NResourcePack.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NTexturedStyle.h"

#include <algorithm>
#include <memory>

namespace {

// Any other value counts as no caption, which also keeps it from being used as an index in
// GetCaptionElement.
bool HasCaptionType(NCaptionType type) noexcept {
    return type == NCaptionType::Small || type == NCaptionType::Normal || type == NCaptionType::Large;
}

// Turns a kind into an index that fits the per-kind tables whatever its value: a negative one
// becomes 0, and one at or above kControlTypeCount becomes the last entry. The clamp works on a
// signed number, so a negative value is not first turned into a huge size_t.
size_t KindIndex(NControlType kind) noexcept {
    return static_cast<size_t>(std::clamp(static_cast<int32_t>(kind), 0, kControlTypeCount - 1));
}

} // namespace

// ---- Textured style.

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
    // List boxes and trees share the plain control's frame, as switchers share that of edits
    // below. Kinds not named in this switch have no caption element, whatever their caption type.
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
    // The array starts at the caption type with value 1, so one is taken off. The check at the top
    // has already turned away types that would give a stray index. The result points into the
    // style's own elements and is not the caller's to free.
    return &frame->captions[static_cast<size_t>(captionType) - 1];
}
int32_t NTexturedStyle::GetCaptionHeight(NControlType kind, NCaptionType captionType, bool withoutTopBorder) {
    // Has to come before the lookup, which would hand a switcher the caption of the edit frame and
    // so a height.
    if (kind == NControlType::Switcher)
        return 0;
    const CaptionElement* caption = GetCaptionElement(kind, captionType);
    if (caption == nullptr)
        return 0;
    // With a caption height of 18 and a top border of 3 this gives 21, or 18 when the caller
    // leaves the top border out.
    return caption->captionHeight + (withoutTopBorder ? 0 : caption->topBorder);
}
// The unnamed parameter has no influence: the borders depend on the kind alone, and KindIndex
// keeps the lookup inside the table.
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
    // A caption already brings its top border along, so only the bottom border is added; without
    // one, both borders remain. With a caption height of 18, a top border of 3 and a y of 4, the
    // result is 25, against 8 without a caption. The width of 0 sets no demand of its own.
    height = GetCaptionElement(control.GetControlType(), control.GetCaptionType()) != nullptr
                 ? GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false) + y
                 : 2 * y;
}
// Leaves the rectangle as the caller passed it.
void NTexturedStyle::AdjustClientRectangle(const NControl&, NRect&) {}
void NTexturedStyle::PaintControl(NControl& control, NDrawer& drawer) {
    // These two kinds are left unpainted, so whatever lies beneath them stays visible.
    const NControlType kind = control.GetControlType();
    if (kind == NControlType::Empty || kind == NControlType::NoBackground)
        return;
    const NSize size = control.GetEffectiveSize();
    // The right and bottom edges are part of the filled area, hence the -1: a control of 100 by 60
    // fills columns 0 to 99 and rows 0 to 59.
    drawer.FillRectangle(0, 0, size.width - 1, size.height - 1, GetColor(NStdColor::Light, &control, 0),
                         NColorOp::Copy);
}
double NTexturedStyle::TrackerPositionToValue(const NControl&, int32_t) {
    return 0.0;
}
NRect NTexturedStyle::GetTrackerValueButtonRectangle(const NControl&) {
    // An empty rectangle: with edges that belong to it, a right edge of -1 and a left edge of 0
    // make a width of 0.
    return {0, 0, -1, -1};
}
int32_t NTexturedStyle::ProcessScrollBarMouse(NControl&, const NSystemEvent&) {
    return 0;
}
NStdCursor NTexturedStyle::GetScrollBarCursor(const NControl&, int32_t, int32_t) {
    return NStdCursor::Arrow;
}
// This and the painting methods below draw nothing, so a test that reads pixels cannot expect
// check marks, list items, tree lines, tabs or splitter bars from this style.
void NTexturedStyle::PaintCheckIcon(NControl&, NDrawer&, NCheckBoxState, const NRect&) {}
void NTexturedStyle::PaintListItem(NControl&, NDrawer&, const NRect&, uint8_t, bool) {}
void NTexturedStyle::PaintTreeCross(NControl&, NDrawer&, const NRect&, bool) {}
void NTexturedStyle::PaintTreeLines(NControl&, NDrawer&, int32_t, int32_t, int32_t, int32_t) {}
void NTexturedStyle::PaintTab(NControl&, NDrawer&, const NRect&, bool) {}
void NTexturedStyle::PaintMenuBarItem(NControl&, NDrawer&, const NRect&, bool, bool) {}
void NTexturedStyle::PaintSplitter(NControl&, NDrawer&, const NRect&, int32_t, bool) {}
