// Minimal definitions of the textured style's frame geometry and painters, so that the selection tests link
// before those are part of the library. Compiled only while src/gui/styles/NTexturedFrames.cpp does not
// exist (see CMakeLists.txt).
#include "gui/controls/NControl.h"
#include "gui/styles/NTexturedStyle.h"

int32_t NTexturedStyle::GetCaptionHeight(NControlType, NCaptionType, bool) {
    return 0;
}
void NTexturedStyle::GetBorderSize(NControlType, int32_t, int32_t& x, int32_t& y) {
    x = y = 0;
}
void NTexturedStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                             NRect& contentRectangle) {
    NBaseStyle::ComputeClientRectangles(control, clientRectangle, contentRectangle);
}
void NTexturedStyle::GetCollapsedSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
void NTexturedStyle::AdjustClientRectangle(const NControl&, NRect&) {}
void NTexturedStyle::PaintControl(NControl&, NDrawer&) {}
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
const NTexturedStyle::CaptionElement* NTexturedStyle::GetCaptionElement(NControlType,
                                                                        NCaptionType) const noexcept {
    return nullptr;
}
