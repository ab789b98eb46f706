/*
 * Answers a control's layout, colour and painting questions from fixed tables and constants, so
 * that a test can work out the expected pixels itself. The constructor builds the font, icons,
 * bitmaps, cursors and renderer once, and the getters then hand out pointers into the style's own
 * members. Layout rests on two helpers, BorderOf and CaptionHeightOf, which the measuring methods
 * and PaintControl share, so measured and painted areas agree. Rectangles hold their right and
 * bottom edges inclusively, hence the many "- 1" terms. Enum values from callers are range-checked
 * before they index a table or array.
 */
#include "support/NTestStyle.h"

#include "graphics/NDrawer.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlValue.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NScrollBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Sizes the fill table and bounds IsKnownType, so a control type added to the enum also needs its
// own colour below; an entry left out would be zero, which has no alpha.
constexpr int32_t kTypeCount = kControlTypeCount;
// Has to equal the length of the `bitmaps_` array in the class, because the constructor's loop and
// the range check in GetStdBitmap both rely on it.
constexpr int32_t kBitmapCount = 5;

/// One opaque colour a type, far enough apart that a pixel names its control's type.
constexpr uint32_t kTypeFills[kTypeCount] = {
    0xFF000000, 0xFF000000, 0xFFC0C0C0, 0xFFA0B0C0, 0xFFE0E0E0, 0xFFF0E0B0, 0xFF80C080, 0xFF60A0E0,
    0xFFE0A060, 0xFFC080C0, 0xFF80C0C0, 0xFFC0C080, 0xFF909090, 0xFF707070, 0xFFFFFFFF, 0xFFB0E0B0,
    0xFFE0B0B0, 0xFFF8F8E0, 0xFFE0F8F8, 0xFFD0D0F0, 0xFFF0D0F0, 0xFFD0F0D0,
};

// Indexed by the numeric value of NStdColor, so the order of the entries has to follow that enum.
constexpr uint32_t kStdColors[] = {
    0xFF000000, // text
    0xFF404040, // shape
    0xFF3070F0, // highlight
    0xFFF0F0F0, // light
    0xFF202020, // dark
    0xFFE00000, // red
    0xFF00C000, // green
    0xFF0000E0, // blue
};

// Indexed by the numeric value of NStdMetric. Surplus entries would not compile, but missing ones
// would silently read as 0, so a new metric needs its line at the matching place.
constexpr int32_t kMetrics[kStdMetricCount] = {
    NTestStyle::kSpacing, // layout space
    NTestStyle::kSpacing, // scroller layout space
    4,                    // space between text and image, across
    4,                    // and down
    2,                    // content border across
    2,                    // and down
    12,                   // list-box item height
    8,                    // list-box check box
    12,                   // tree item height
    8,                    // tree check box
    255,                  // opacity enabled
    128,                  // opacity disabled
    4,                    // tab set left
    4,                    // tab set right
    2,                    // tab set overlap
    4,                    // menu bar left
    4,                    // menu bar right
    2,                    // menu bar overlap
    12,                   // check-box mark
    NTestStyle::kIconSize,
    NTestStyle::kIconSize,
    2 * NTestStyle::kIconSize,
    2 * NTestStyle::kIconSize,
    4, // horizontal splitter
    4, // vertical splitter
    NTestStyle::kPlainBorder,
    NTestStyle::kPlainBorder,
};

// Guards the lookup in kTypeFills and also decides whether a control has borders, a caption height
// or default sizes at all.
bool IsKnownType(NControlType type) noexcept {
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kTypeCount;
}

// Lists the caption types that have a band; any other value counts as no caption.
bool HasCaption(const NControl& control) noexcept {
    const NCaptionType type = control.GetCaptionType();
    return type == NCaptionType::Small || type == NCaptionType::Normal || type == NCaptionType::Large;
}

// Halves each channel with integer division and keeps alpha, so an opaque fill stays opaque:
// 0xFFC0C0C0 becomes 0xFF606060.
NColor Halved(NColor color) noexcept {
    return NColor{static_cast<uint8_t>(color.blue / 2), static_cast<uint8_t>(color.green / 2),
                  static_cast<uint8_t>(color.red / 2), color.alpha};
}

/// A BDF cell font: every printable ASCII character a 5 x 7 box outline in a 6 x 8 cell, the space empty.
std::string CellFontText() {
    // The counts in this header have to match what follows: three properties, and 95 characters
    // for codes 32 to 126. Ascent 7 plus descent 1 gives the 8 rows of kLineHeight.
    std::string text = "STARTFONT 2.1\nFONT -test-cell-medium-r-normal--8-80-72-72-c-60-iso10646-1\n"
                       "SIZE 8 72 72\nFONTBOUNDINGBOX 6 8 0 -1\n"
                       "STARTPROPERTIES 3\nFAMILY_NAME \"Test Cell\"\nFONT_ASCENT 7\nFONT_DESCENT 1\n"
                       "ENDPROPERTIES\nCHARS 95\n";
    // The longest text written here, for code 126, takes 28 characters and the terminator, so it
    // is not cut off.
    char line[64];
    for (int code = 32; code <= 126; ++code) {
        std::snprintf(line, sizeof line, "STARTCHAR c%d\nENCODING %d\n", code, code);
        text += line;
        text += "SWIDTH 750 0\nDWIDTH 6 0\n";
        // The space has an empty bitmap but still the advance of 6 set above, so it takes up a
        // full cell without drawing anything.
        if (code == ' ') {
            text += "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
            continue;
        }
        // Each byte is one row, highest bit leftmost: F8 sets five pixels for the top and bottom
        // edges, 88 sets the first and fifth for the sides. The box is 5 wide in an advance of 6,
        // which leaves one blank column between neighbouring characters.
        text += "BBX 5 7 0 0\nBITMAP\nF8\n88\n88\n88\n88\n88\nF8\nENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

} // namespace

// An unknown type gets opaque black. Draw-state bits other than kDrawPressed do not change the
// colour, and a black fill looks the same pressed or not.
NColor NTestStyle::FillColor(NControlType type, uint8_t drawState) noexcept {
    const NColor fill = IsKnownType(type) ? NColorFromValue(kTypeFills[static_cast<int32_t>(type)])
                                          : NColorFromValue(0xFF000000);
    return (drawState & kDrawPressed) != 0 ? Halved(fill) : fill;
}

bool NTestStyle::IsFramed(NControlType type) noexcept {
    return IsKnownType(type) && type != NControlType::Empty && type != NControlType::NoBackground;
}

// Inverts the unpressed fill, so the frame contrasts with it and keeps its colour while the
// control is pressed: a fill of 0xFFC0C0C0 gives a frame of 0xFF3F3F3F.
NColor NTestStyle::FrameColor(NControlType type) noexcept {
    const NColor fill = FillColor(type);
    return NColor{static_cast<uint8_t>(255 - fill.blue), static_cast<uint8_t>(255 - fill.green),
                  static_cast<uint8_t>(255 - fill.red), 255};
}

NColor NTestStyle::StdColor(NStdColor color) noexcept {
    // The unsigned cast turns a negative value into a huge one, so the single comparison below
    // covers both ends of the table.
    const auto index = static_cast<size_t>(color);
    return index < std::size(kStdColors) ? NColorFromValue(kStdColors[index]) : NColorFromValue(0xFF000000);
}

int32_t NTestStyle::StdMetric(NStdMetric metric) noexcept {
    const auto index = static_cast<int32_t>(metric);
    return index >= 0 && index < kStdMetricCount ? kMetrics[index] : 0;
}

// The remainder is taken before the offset is added, so for an index from 0 up each channel stays
// at or below 239 and fits a byte. Index 1 gives blue 77, green 113 and red 151.
NColor NTestStyle::IconColor(int32_t index) noexcept {
    // Steps of 37, 53 and 71 on the three channels keep neighbouring icons apart.
    return NColor{static_cast<uint8_t>(40 + index * 37 % 200), static_cast<uint8_t>(60 + index * 53 % 180),
                  static_cast<uint8_t>(80 + index * 71 % 160), 255};
}

NTestStyle::NTestStyle() {
    const std::string fontText = CellFontText();
    font_.LoadFromMemory(fontText.data(), static_cast<int32_t>(fontText.size()));
    font_.SetSize(kLineHeight, 0);
    for (int32_t i = 0; i < kStdIconCount; ++i) {
        icons_[static_cast<size_t>(i)].Create(kIconSize, kIconSize);
        icons_[static_cast<size_t>(i)].Fill(IconColor(i));
    }
    // Bitmap colours continue the index sequence after the last icon, so a bitmap does not simply
    // repeat the colour of the icon with the same number.
    for (int32_t i = 0; i < kBitmapCount; ++i) {
        bitmaps_[static_cast<size_t>(i)].Create(2 * kIconSize, 2 * kIconSize);
        bitmaps_[static_cast<size_t>(i)].Fill(IconColor(kStdIconCount + i));
    }
    for (NCursor& cursor : cursors_) {
        // SetImage takes over the bitmap through the unique_ptr, so each cursor needs one of its
        // own and they cannot share a single image.
        auto image = std::make_unique<NBitmap>(kIconSize, kIconSize);
        image->Fill(StdColor(NStdColor::Text));
        cursor.SetImage(std::move(image), 0, 0, 128);
    }
    // Initialize calls through GetRenderer() without a null check and so depends on the renderer
    // being set here.
    SetRenderer(std::make_unique<NRenderer_NBitmap>());
}

NTestStyle::~NTestStyle() = default;

NStyleDescription NTestStyle::GetDescription() const {
    NStyleDescription description;
    description.className = u"NTestStyle";
    description.description = u"Fixed metrics and plain fills for tests";
    return description;
}

void NTestStyle::LoadResources(NStream&) {}

void NTestStyle::StoreResources(NStream&) {}

void NTestStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
    GetRenderer()->SetWindowManager(&windowManager);
}

// The bitmap stays owned by the style, so the caller must not delete it or keep the pointer beyond
// the style's life. An icon out of range gives null; the control and its draw state make no
// difference.
NBitmap* NTestStyle::GetStdIcon(NStdIcon icon, const NControl*, uint8_t) {
    const auto index = static_cast<int32_t>(icon);
    return index >= 0 && index < kStdIconCount ? &icons_[static_cast<size_t>(index)] : nullptr;
}

NBitmap* NTestStyle::GetStdBitmap(NStdBitmap bitmap, const NControl*, uint8_t) {
    const auto index = static_cast<int32_t>(bitmap);
    return index >= 0 && index < kBitmapCount ? &bitmaps_[static_cast<size_t>(index)] : nullptr;
}

NFont* NTestStyle::GetStdFont(NStdFont, const NControl*, uint8_t) {
    return &font_;
}

NCursor* NTestStyle::GetStdCursor(NStdCursor cursor, const NControl*, uint8_t) {
    const auto index = static_cast<int32_t>(cursor);
    return index >= 0 && index < kStdCursorCount ? &cursors_[static_cast<size_t>(index)] : nullptr;
}

NColor NTestStyle::GetColor(NStdColor color, const NControl*, uint8_t) {
    return StdColor(color);
}

int32_t NTestStyle::GetMetric(NStdMetric metric) {
    return StdMetric(metric);
}

// Types Empty and NoBackground get a border here too, although PaintControl draws nothing for
// them, so their client area is still inset. Only an unknown type has no border.
NSize NTestStyle::BorderOf(const NControl& control) noexcept {
    if (!IsKnownType(control.GetControlType()))
        return {};
    const int32_t border = control.GetState().plainFrame ? kPlainBorder : kBorder;
    return {border, border};
}

// Gives 0 for an unknown type even if it has a caption type, so callers that test HasCaption alone
// still get a height of 0 for it.
int32_t NTestStyle::CaptionHeightOf(const NControl& control) noexcept {
    return IsKnownType(control.GetControlType()) && HasCaption(control) ? kCaptionHeight : 0;
}

// Sets the top edge instead of adding to it, because the caption height already contains the top
// border; adding would count that border twice. The rectangle therefore has to be in the control's
// own coordinates, with the control's top at 0.
void NTestStyle::ExcludeCaption(const NControl& control, NRect& rectangle) {
    if (HasCaption(control))
        rectangle.top = CaptionHeightOf(control);
}

int32_t NTestStyle::AddBorders(const NControl& control, bool vertical, int32_t size) {
    const NSize border = BorderOf(control);
    return size + 2 * (vertical ? border.height : border.width);
}

// Undoes AddBorders. The result is not clamped: a size of 3 with borders of 2 gives -1. Neither
// method takes the caption into account.
int32_t NTestStyle::RemoveBorders(const NControl& control, bool vertical, int32_t size) {
    const NSize border = BorderOf(control);
    return size - 2 * (vertical ? border.height : border.width);
}

// A 40 x 20 control with normal borders gets {2, 2, 37, 17}, which is 36 x 16 pixels. With a
// caption the top moves to 16, leaving rows 16 and 17. The caption has to be taken off before the
// copy, since the content rectangle is the same as the client rectangle.
void NTestStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) {
    const NSize size = control.GetEffectiveSize();
    const NSize border = BorderOf(control);
    clientRectangle = {border.width, border.height, size.width - 1 - border.width,
                       size.height - 1 - border.height};
    ExcludeCaption(control, clientRectangle);
    contentRectangle = clientRectangle;
}

bool NTestStyle::ContainsPoint(const NControl& control, int32_t x, int32_t y) {
    return NRectContainsPoint(control.GetVisibleRectangle(), {x, y});
}

// Without a caption the top border stands in for it, so rows 0 and 1 count with the normal border.
// With a caption these are rows 0 to 15. The horizontal position is not looked at.
bool NTestStyle::IsInCaption(const NControl& control, int32_t, int32_t y) {
    return y < (HasCaption(control) ? CaptionHeightOf(control) : BorderOf(control).height);
}

void NTestStyle::GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) {
    if (!IsKnownType(control.GetControlType())) {
        width = height = 0;
        return;
    }
    // Takes the borders off the outer minimum of 8, which leaves 4 each way with the normal border
    // and 6 with the plain one.
    width = RemoveBorders(control, false, kMinimalSize);
    height = RemoveBorders(control, true, kMinimalSize);
}

void NTestStyle::GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) {
    // Stops the build if the constants are changed so that a default size falls below the minimum.
    static_assert(kDefaultWidth >= kMinimalSize && kDefaultHeight >= kMinimalSize);
    const bool known = IsKnownType(control.GetControlType());
    width = known ? kDefaultWidth : 0;
    height = known ? kDefaultHeight : 0;
}

// A collapsed control keeps just its caption band, 16 high, or its two borders, 4 high, when there
// is no caption.
void NTestStyle::GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) {
    width = 0;
    height = HasCaption(control) ? CaptionHeightOf(control) : 2 * BorderOf(control).height;
}

NControl* NTestStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}

// Reverses ComputeClientRectangles. With a caption only the bottom border is added, as the band
// includes the top one: a client area of 36 x 2 gives 36 + 4 = 40 by 2 + 16 + 2 = 20.
void NTestStyle::ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight,
                                   int32_t& width, int32_t& height) {
    const NSize border = BorderOf(control);
    width = clientWidth + 2 * border.width;
    height = HasCaption(control) ? clientHeight + CaptionHeightOf(control) + border.height
                                 : clientHeight + 2 * border.height;
}

void NTestStyle::UpdateControl(NControl&) {}

bool NTestStyle::ProcessSystemEvent(NControl&, const NSystemEvent&) {
    return false;
}

void NTestStyle::PaintControl(NControl& control, NDrawer& drawer) {
    const NControlType type = control.GetControlType();
    if (!IsFramed(type))
        return;
    const NSize size = control.GetEffectiveSize();
    const NSize border = BorderOf(control);
    // Fills the whole control with the frame colour first; the caption and face painted over it
    // leave only the border showing. The steps below depend on this order, and the thumb and check
    // mark come last because they lie on the face.
    drawer.FillRectangle(0, 0, size.width - 1, size.height - 1, FrameColor(type), NColorOp::Copy);
    const int32_t caption = CaptionHeightOf(control);
    if (caption > 0)
        drawer.FillRectangle(border.width, border.height, size.width - 1 - border.width, caption - 1,
                             control.GetState().active ? StdColor(NStdColor::Highlight) : kCaptionColor,
                             NColorOp::Copy);
    // The face starts below whichever is taller, border or caption: row 2 without a caption, row
    // 16 with one, directly under the band that ends at row 15.
    drawer.FillRectangle(border.width, std::max(border.height, caption), size.width - 1 - border.width,
                         size.height - 1 - border.height, FillColor(type, control.GetDrawState()),
                         NColorOp::Copy);
    if (type == NControlType::HScrollBar || type == NControlType::VScrollBar)
        PaintScrollBarThumb(control, drawer);
    // A check box's mark is part of its face: the check icon in the box's mark square.
    if (auto* box = dynamic_cast<NCheckBox*>(&control)) {
        const NRect mark = box->GetMarkRectangle();
        // Edges are inclusive, so equal edges still mean one pixel; only a rectangle whose right
        // or bottom lies before its left or top is empty and skipped.
        if (mark.right >= mark.left && mark.bottom >= mark.top)
            PaintCheckIcon(control, drawer, box->GetCheck(), mark);
    }
}

void NTestStyle::PaintScrollBarThumb(NControl& control, NDrawer& drawer) {
    auto* bar = dynamic_cast<NScrollBar*>(&control);
    if (bar == nullptr)
        return;
    // The thumb has to be computed before its start and end are read below, so painting follows
    // the bar's present state.
    bar->ComputeThumb(kScrollBarArrowSize, kScrollBarMinimalThumb);
    const NSize size = control.GetEffectiveSize();
    const NSize border = BorderOf(control);
    const NColor shape = StdColor(NStdColor::Shape);
    if (bar->GetDirection() == NScrollBar::Direction::Horizontal)
        drawer.FillRectangle(bar->GetThumbStart(), border.height, bar->GetThumbEnd(),
                             size.height - 1 - border.height, shape, NColorOp::Copy);
    else
        drawer.FillRectangle(border.width, bar->GetThumbStart(), size.width - 1 - border.width,
                             bar->GetThumbEnd(), shape, NColorOp::Copy);
}

void NTestStyle::ReleaseControl(NControl&) {}

void NTestStyle::AdjustClientRectangle(const NControl&, NRect&) {}

namespace {

// The width test needs at least 20 columns, so the button never takes more than half of the
// tracker. A control that is no NControlValue has no button.
bool HasTrackerValueButton(const NControl& tracker) noexcept {
    const auto* value = dynamic_cast<const NControlValue*>(&tracker);
    return value != nullptr && (value->GetOptions() & NControlValue::kValueButton) != 0 &&
           tracker.GetWidth() >= 2 * NTestStyle::kTrackerValueButtonWidth;
}

} // namespace

// A tracker 50 wide with a button has a track of 39 columns (0 to 38), column 39 as a gap and the
// button in 40 to 49. Position 2 then gives 0 and position 37 gives 35 / 35 = 1; positions outside
// that range give values below 0 or above 1.
double NTestStyle::TrackerPositionToValue(const NControl& tracker, int32_t x) {
    const int32_t track = HasTrackerValueButton(tracker) ? tracker.GetWidth() - kTrackerValueButtonWidth - 1
                                                         : tracker.GetWidth();
    // Keeps the divisor below positive; a track of 4 columns would otherwise divide by zero.
    if (track <= 2 * kBorder)
        return 0.0;
    return static_cast<double>(x - kBorder) / static_cast<double>(track - 2 * kBorder);
}

NRect NTestStyle::GetTrackerValueButtonRectangle(const NControl& tracker) {
    if (!HasTrackerValueButton(tracker))
        return kEmptyRect;
    return {tracker.GetWidth() - kTrackerValueButtonWidth, 0, tracker.GetWidth() - 1,
            tracker.GetHeight() - 1};
}

int32_t NTestStyle::ProcessScrollBarMouse(NControl& scrollBar, const NSystemEvent& event) {
    auto* bar = dynamic_cast<NScrollBar*>(&scrollBar);
    return bar != nullptr ? bar->ProcessMouse(kScrollBarArrowSize, event) : 0;
}

NStdCursor NTestStyle::GetScrollBarCursor(const NControl& scrollBar, int32_t x, int32_t y) {
    const auto* bar = dynamic_cast<const NScrollBar*>(&scrollBar);
    if (bar == nullptr)
        return NStdCursor::Arrow;
    // Tested before the position, so the cursor stays the same during a drag even when the pointer
    // leaves the thumb.
    if (bar->IsDragging())
        return NStdCursor::Move;
    const int32_t p = bar->GetDirection() == NScrollBar::Direction::Horizontal ? x : y;
    const int32_t length = bar->GetLength();
    // A bar with no track between its arrow zones does not step there, so they show no link.
    const bool hasTrack = length - 2 * kScrollBarArrowSize >= 1;
    if (hasTrack && (p < kScrollBarArrowSize || p > length - kScrollBarArrowSize))
        return NStdCursor::Link;
    if (p >= bar->GetThumbStart() && p <= bar->GetThumbEnd())
        return NStdCursor::Move;
    return NStdCursor::Arrow;
}

// Any state other than On or Grayed is drawn as off.
void NTestStyle::PaintCheckIcon(NControl&, NDrawer& drawer, NCheckBoxState state, const NRect& rectangle) {
    const NStdColor color = state == NCheckBoxState::On       ? NStdColor::Text
                            : state == NCheckBoxState::Grayed ? NStdColor::Shape
                                                              : NStdColor::Light;
    drawer.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, StdColor(color),
                         NColorOp::Copy);
}

void NTestStyle::PaintListItem(NControl&, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                               bool current) {
    constexpr uint8_t kSelected = 8;
    // The selection is filled before the frame is drawn, so a row that is both selected and
    // current shows both. A row that is neither draws nothing and keeps what was painted beneath
    // it.
    if ((flags & kSelected) != 0)
        drawer.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                             StdColor(NStdColor::Highlight), NColorOp::Copy);
    if (current)
        drawer.Rectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                         StdColor(NStdColor::Text), NColorOp::Copy);
}

void NTestStyle::PaintTreeCross(NControl&, NDrawer& drawer, const NRect& rectangle, bool open) {
    const NColor text = StdColor(NStdColor::Text);
    drawer.Rectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, text, NColorOp::Copy);
    const int32_t middleX = (rectangle.left + rectangle.right) / 2;
    const int32_t middleY = (rectangle.top + rectangle.bottom) / 2;
    // Starting and ending 2 pixels inside leaves one blank pixel next to the frame. In a box from
    // 0 to 8 the middle is 4 and the stroke runs from 2 to 6.
    drawer.FillRectangle(rectangle.left + 2, middleY, rectangle.right - 2, middleY, text, NColorOp::Copy);
    if (!open)
        drawer.FillRectangle(middleX, rectangle.top + 2, middleX, rectangle.bottom - 2, text, NColorOp::Copy);
}

void NTestStyle::PaintTreeLines(NControl&, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // LineTo draws from the drawer's current position, so MoveTo has to come first.
    drawer.MoveTo(x1, y1);
    drawer.LineTo(x2, y2, StdColor(NStdColor::Shape), NColorOp::Copy);
}

void NTestStyle::PaintTab(NControl&, NDrawer& drawer, const NRect& rectangle, bool selected) {
    drawer.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                         StdColor(selected ? NStdColor::Highlight : NStdColor::Light), NColorOp::Copy);
}

void NTestStyle::PaintMenuBarItem(NControl&, NDrawer& drawer, const NRect& rectangle, bool selected,
                                  bool enabled) {
    // A selected but disabled item looks the same as an unselected one.
    const NStdColor color = selected && enabled ? NStdColor::Highlight : NStdColor::Light;
    drawer.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, StdColor(color),
                         NColorOp::Copy);
}

void NTestStyle::PaintSplitter(NControl&, NDrawer& drawer, const NRect& rectangle, int32_t,
                               bool highlighted) {
    drawer.FillRectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom,
                         StdColor(highlighted ? NStdColor::Highlight : NStdColor::Light), NColorOp::Copy);
}
