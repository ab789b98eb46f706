// Temporary: the base style's definitions that the painting tests link against until the style's own
// reading code is in the library. Only what painting asks is computed; the rest answers plainly.

#include "gui/styles/NBaseStyle.h"

#include "data/module/NResourcePack.h"
#include "gui/controls/NControl.h"

#include <algorithm>

// The tables exist from construction on, so the getters below dereference `tables_` without a
// check.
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

// The icon, bitmap, font and cursor getters hand out pointers into the style's own tables. The
// style keeps ownership, so a caller must not delete them or hold them beyond the style's life.
// Control and draw state have no influence here.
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
NColor NBaseStyle::GetColor(NStdColor color, const NControl* control, uint8_t drawState) {
    NColor result = tables_->colors[static_cast<size_t>(color)];
    // Only a colour asked for a control is faded by its draw state; with a null control the
    // table's alpha comes back as it is. For example, alpha 255 with draw state 0 and a disabled
    // factor of 0.5 gives 127.
    if (control != nullptr)
        result.alpha = ScaleAlpha(result.alpha, GetDrawStateFactor(drawState));
    return result;
}
int32_t NBaseStyle::GetMetric(NStdMetric metric) {
    return tables_->metrics[static_cast<size_t>(metric)];
}
uint8_t NBaseStyle::GetTextShadowAlpha(const NControl&) {
    return 0;
}

void NBaseStyle::ExcludeCaption(const NControl& control, NRect& rectangle) {
    const int32_t caption = GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
    // The caption height replaces the top edge and is not added to it: with a border of 2 and a
    // caption of 20 the top becomes 20. A height of zero leaves the border as the top.
    if (caption > 0)
        rectangle.top = caption;
}
int32_t NBaseStyle::AddBorders(const NControl& control, bool vertical, int32_t size) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    // The border counts on both sides. With x 1 and y 2, a size of 10 becomes 14 vertically and 12
    // horizontally.
    return size + 2 * (vertical ? y : x);
}
int32_t NBaseStyle::RemoveBorders(const NControl& control, bool vertical, int32_t size) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    // Exact inverse of `AddBorders`, with no lower limit: a size smaller than the two borders
    // gives a negative result.
    return size - 2 * (vertical ? y : x);
}
void NBaseStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) {
    int32_t x = 0;
    int32_t y = 0;
    GetBorderSize(control.GetControlType(), 0, x, y);
    const NSize size = control.GetEffectiveSize();
    // Rectangles include their right and bottom edges, hence the extra 1: a width of 100 with a
    // border of 1 covers columns 1 to 98.
    clientRectangle = {x, y, size.width - 1 - x, size.height - 1 - y};
    ExcludeCaption(control, clientRectangle);
    // Copied after the caption has been excluded, so that both rectangles start below it; no
    // separate content border is applied.
    contentRectangle = clientRectangle;
}
bool NBaseStyle::ContainsPoint(const NControl& control, int32_t x, int32_t y) {
    return NRectContainsPoint(control.GetVisibleRectangle(), {x, y});
}
bool NBaseStyle::IsInCaption(const NControl& control, int32_t, int32_t y) {
    // The band starts at the control's top edge and excludes its own height: with a caption of 20,
    // row 19 is inside and row 20 is not. The column does not matter.
    return y < GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
}
void NBaseStyle::GetMinimalClientSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
void NBaseStyle::GetDefaultSize(const NControl&, int32_t& width, int32_t& height) {
    width = 40;
    height = 20;
}
void NBaseStyle::GetCollapsedSize(const NControl&, int32_t& width, int32_t& height) {
    width = height = 0;
}
NControl* NBaseStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}
// Sizes pass through unscaled here, so the pixel numbers a test writes are the ones painting uses.
int32_t NBaseStyle::ConvertSizeX(int32_t size) {
    return size;
}
int32_t NBaseStyle::ConvertSizeY(int32_t size) {
    return size;
}
void NBaseStyle::ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight,
                                   int32_t& width, int32_t& height) {
    width = AddBorders(control, false, clientWidth);
    height = AddBorders(control, true, clientHeight) +
             GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
}
void NBaseStyle::UpdateControl(NControl&) {}
bool NBaseStyle::ProcessSystemEvent(NControl&, const NSystemEvent&) {
    return false;
}
void NBaseStyle::ReleaseControl(NControl&) {}

float NBaseStyle::GetDrawStateFactor(uint8_t drawState) const noexcept {
    // Disabled replaces the starting 1.0, then every other set bit multiplies. The product is not
    // limited: a disabled factor of 0.5 with a hovered factor of 3.0 gives 1.5, and `ScaleAlpha`
    // does the limiting.
    float factor = (drawState & kDrawEnabled) != 0 ? 1.0F : tables_->disabledAlpha;
    if ((drawState & kDrawFocused) != 0)
        factor *= tables_->focusedAlpha;
    if ((drawState & kDrawHovered) != 0)
        factor *= tables_->highlightedAlpha;
    if ((drawState & kDrawPressed) != 0)
        factor *= tables_->clickedAlpha;
    return factor;
}
uint8_t NBaseStyle::ScaleAlpha(uint8_t value, float factor) noexcept {
    // The clamp has to come before the cast, because converting a float outside the byte's range
    // is undefined. The cast drops the fraction: 255 * 0.5 = 127.5 becomes 127.
    return static_cast<uint8_t>(std::clamp(value * factor, 0.0F, 255.0F));
}
