/*
 * Lets the user pick a colour from two pictures computed pixel by pixel from one shared state,
 * hsv_ and mode_. A mouse event goes through ProcessKeyboardEvent to ChooseAt, which stores the
 * components under the pointer and redraws the picture that depends on them; Paint then copies the
 * pictures and places the marks from hsv_. Rows count downwards while components grow upwards, so
 * one is 255 minus the other. Code that changes hsv_ or mode_ has to rebuild the affected pictures
 * and invalidate, since Paint computes no picture itself.
 */
#include "gui/widgets/NColorEditorField.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NLeftDrag.h"

#include <algorithm>

namespace {

/// The usage help: the kind's title, its description and one line per gesture.
struct HelpTable {
    const char* controlName;
    const char* description;
    const char* items[2];
};

constexpr HelpTable kHelp = {
    "Color field",
    "The color field shows two of hue, saturation and value as a map and the third as a strip beside it.",
    {"<control>Click/drag using left mouse button</control> in the map to choose its two components.",
     "<control>Click/drag using left mouse button</control> in the strip to choose the third component."},
};

// The right mark ends at x 304 (272 + 24 + 8), so this width leaves room after it.
constexpr int32_t kMinimalWidth = 312;
/// The marks beside the strip, from the content rectangle's left: one ending at the strip, one after it.
constexpr int32_t kLeftMarkStart = NColorEditorField::kStripSide + 1;
constexpr int32_t kRightMarkStart = NColorEditorField::kStripLeft + NColorEditorField::kStripWidth;
constexpr int32_t kRightMarkEnd = kRightMarkStart + 8;

/// The luma from which a map pixel counts as light, so that the point's circle is drawn black on it.
constexpr int32_t kLightLuma = 128;

// Limits before narrowing: -5 gives 0 and 300 gives 255, where a bare cast would wrap them to 251
// and 44.
uint8_t ClampToByte(int32_t value) noexcept {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The conversion sets blue, green and red only, so the alpha of 255 given here is what makes the
// result opaque.
NColor ColorOf(NColorHSV hsv) noexcept {
    NColor color{0, 0, 0, 255};
    NColorFromHSV(color, hsv);
    return color;
}

// Fixed-point luma: the weights add up to 65535, so the shift brings the sum back to 0 to 254.
// Grey 128 gives 127 and gets a white circle in Paint; grey 129 gives 128 and gets a black one.
int32_t LumaOf(NColor color) noexcept {
    return (19595 * color.red + 38469 * color.green + 7471 * color.blue) >> 16;
}

} // namespace

NColorEditorField::NColorEditorField(NControl* parent, NString id) : NControl(parent, std::move(id)) {
    SetControlType(NControlType::NoBackground);
    EditState().tabStop = false;
    map_.Create(kMapSize, kMapSize, true);
    strip_.Create(kStripWidth, kMapSize, true);
    RebuildStrip();
    RebuildMap();
}

NColorEditorField::~NColorEditorField() = default;

void NColorEditorField::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = kMinimalWidth;
    height = kMapSize;
}

void NColorEditorField::GetHelpText(NXMLItem& item) {
    NControl::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelp.controlName));
    item.SetAttribute("control", NTranslate(kHelp.description));
    for (const char* line : kHelp.items)
        item.AddSubItem("controlitem", NTranslate(line));
}

NColor NColorEditorField::GetColor() const {
    NControlReadLock lock(*this);
    return ColorOf(hsv_);
}

// Until the caller runs RebuildStrip and RebuildMap, the pictures show the old components while
// Paint already places the marks by the new ones.
void NColorEditorField::SetHSV(NColorHSV hsv) {
    NControlWriteLock lock(*this);
    hsv_ = hsv;
}

void NColorEditorField::SetColor(NColor color) {
    NControlWriteLock lock(*this);
    const NColorHSV hsv = NColorToHSV(color);
    // Black says nothing about hue and saturation, and a grey nothing about hue. Hue 40 and
    // saturation 200 followed by black leave 40, 200, 0, so the circle keeps its place across the
    // map.
    hsv_.value = hsv.value;
    if (hsv.value != 0) {
        hsv_.saturation = hsv.saturation;
        if (hsv.saturation != 0)
            hsv_.hue = hsv.hue;
    }
    RebuildStrip();
    RebuildMap();
    InvalidateInWindow();
}

// The components stay, so the colour does not change, only which of them each picture shows.
void NColorEditorField::SetMode(Mode mode) {
    NControlWriteLock lock(*this);
    mode_ = mode;
    RebuildStrip();
    RebuildMap();
    InvalidateInWindow();
}

// The inverse of the map half of ChooseAt; both must match the axes RebuildMap draws. In mode hue,
// saturation 128 and value 128 give the point (128, 127).
NPoint NColorEditorField::GetMapPoint() const noexcept {
    switch (mode_) {
    case Mode::Hue:
        return {hsv_.saturation, 255 - hsv_.value};
    case Mode::Saturation:
        return {hsv_.hue, 255 - hsv_.value};
    case Mode::Value:
        break;
    }
    return {hsv_.hue, 255 - hsv_.saturation};
}

uint8_t NColorEditorField::GetStripComponent() const noexcept {
    switch (mode_) {
    case Mode::Hue:
        return hsv_.hue;
    case Mode::Saturation:
        return hsv_.saturation;
    case Mode::Value:
        break;
    }
    return hsv_.value;
}

void NColorEditorField::RebuildStrip() {
    // SetColor, SetMode and ChooseAt come here with the write lock already held, so this read lock
    // is nested inside it.
    NControlReadLock lock(*this);
    if (!strip_.HasPixels())
        return;
    for (int32_t y = 0; y < kMapSize; ++y) {
        const auto i = static_cast<uint8_t>(255 - y);
        NColorHSV hsv;
        switch (mode_) {
        case Mode::Hue:
            // Full saturation and value keep the hues distinguishable even when the chosen colour
            // is black or grey. This strip therefore does not depend on the map's components,
            // unlike those of the other two modes.
            hsv = {i, 255, 255};
            break;
        case Mode::Saturation:
            hsv = {hsv_.hue, i, hsv_.value};
            break;
        case Mode::Value:
            hsv = {hsv_.hue, hsv_.saturation, i};
            break;
        }
        std::fill_n(strip_.Row(y), kStripWidth, ColorOf(hsv));
    }
    PictureChanged(strip_);
}

// Converts 65536 pixels one by one with the strip's component held fixed. The map does not depend
// on its own two components, which is why ChooseAt skips this work for a point on the map.
void NColorEditorField::RebuildMap() {
    NControlReadLock lock(*this);
    if (!map_.HasPixels())
        return;
    for (int32_t y = 0; y < kMapSize; ++y) {
        const auto j = static_cast<uint8_t>(255 - y);
        NColor* row = map_.Row(y);
        for (int32_t x = 0; x < kMapSize; ++x) {
            const auto across = static_cast<uint8_t>(x);
            switch (mode_) {
            case Mode::Hue:
                row[x] = ColorOf({hsv_.hue, across, j});
                break;
            case Mode::Saturation:
                row[x] = ColorOf({across, hsv_.saturation, j});
                break;
            case Mode::Value:
                row[x] = ColorOf({across, j, hsv_.value});
                break;
            }
        }
    }
    PictureChanged(map_);
}

// The pixels were changed in place, so the renderer has to be told. Without a style or a renderer
// there is nobody to tell.
void NColorEditorField::PictureChanged(NBitmap& picture) {
    if (NStyle* style = GetStyle())
        if (NRenderer* renderer = style->GetRenderer())
            renderer->UpdateBitmap(picture);
}

void NColorEditorField::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NRect content = GetContentRectangle();
    const int32_t left = content.left;
    const int32_t top = content.top;
    if (map_.HasPixels()) {
        // The right and bottom edges are inclusive: 256 pixels from left end at left + 255.
        drawer.BitBlt(left, top, left + kMapSize - 1, top + kMapSize - 1, &map_, 0, 0, 255, NColorOp::Copy);
        const NPoint point = GetMapPoint();
        const bool light = LumaOf(map_.PixelAt(point.x, point.y)) >= kLightLuma;
        const NColor mark = light ? NColor{0, 0, 0, 255} : NColor{255, 255, 255, 255};
        drawer.Circle(left + point.x, top + point.y, kMarkRadius, mark, NColorOp::Alphablend);
    }
    if (strip_.HasPixels())
        drawer.BitBlt(left + kStripLeft, top, left + kStripLeft + kStripWidth - 1, top + kMapSize - 1,
                      &strip_, 0, 0, 255, NColorOp::Copy);
    // Component 255 lies on the top row and 0 on the row 255 below it, as RebuildStrip draws them.
    const int32_t y = top + 255 - GetStripComponent();
    const NColor shape = GetStyleColor(NStdColor::Shape);
    drawer.FillRectangle(left + kLeftMarkStart, y, left + kStripLeft - 1, y, shape, NColorOp::Alphablend);
    drawer.FillRectangle(left + kRightMarkStart, y, left + kRightMarkEnd, y, shape, NColorOp::Alphablend);
}

bool NColorEditorField::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (event.type != NSystemEventType::LeftButtonDown && event.type != NSystemEventType::MouseMove)
        return NControl::ProcessKeyboardEvent(event);
    {
        NControlWriteLock lock(*this);
        // An event that does not continue the drag is still consumed, but changes and posts
        // nothing.
        if (!NContinuesLeftDrag(*this, event))
            return true;
        const NRect content = GetContentRectangle();
        // Turns the event's position into content coordinates: event x 300 with the window at 20
        // and the content at 2 gives 278, a point of the strip.
        ChooseAt(event.x - GetWindowX() - content.left, event.y - GetWindowY() - content.top);
        InvalidateInWindow();
    }
    // Posted after the block has released the write lock, with hsv_ already updated.
    PostChange();
    return true;
}

void NColorEditorField::ChooseAt(int32_t x, int32_t y) {
    const uint8_t down = ClampToByte(y);
    // Decided anew for each event. The gap's x 256 to 263 still count as the map and are limited
    // to its last column, 255.
    if (x > kStripSide) {
        const auto component = static_cast<uint8_t>(255 - down);
        switch (mode_) {
        case Mode::Hue:
            hsv_.hue = component;
            break;
        case Mode::Saturation:
            hsv_.saturation = component;
            break;
        case Mode::Value:
            hsv_.value = component;
            break;
        }
        RebuildMap();
        return;
    }
    const uint8_t across = ClampToByte(x);
    const auto up = static_cast<uint8_t>(255 - down);
    switch (mode_) {
    case Mode::Hue:
        hsv_.saturation = across;
        hsv_.value = up;
        break;
    case Mode::Saturation:
        hsv_.hue = across;
        hsv_.value = up;
        break;
    case Mode::Value:
        hsv_.hue = across;
        hsv_.saturation = up;
        break;
    }
    // Only the strip depends on the two components just chosen; the map's pixels stay valid and
    // its circle is placed by Paint.
    RebuildStrip();
}
