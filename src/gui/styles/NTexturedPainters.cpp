// The textured style's painters of value and item controls, and the geometry the widgets ask of it: the
// tracker's value button and positions, the scroll bar's mouse and cursor.

#include "gui/styles/NTexturedPainters.h"

#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NDrawerToNBitmap.h"
#include "graphics/raster/NLine.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlValue.h"
#include "gui/styles/NRendererBitmap.h"
#include "gui/styles/NTexturedPaint.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NScrollBar.h"
#include "values/NValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// The item flag bits of list, menu and tree rows that the row painter reads.
constexpr uint8_t kItemEnabled = 4;
constexpr uint8_t kItemSelected = 8;

/// A value bar is at least this many times as wide as its value button before it shows one.
constexpr double kValueButtonRoom = 1.3;
/// Style units between the tracker's value button's frame and its widest text, on each side.
constexpr int32_t kValueButtonTextMargin = 4;

/// `PaintSplitter`'s direction that takes the vertical image.
constexpr int32_t kSplitterVertical = 2;

/// A normalised position that a pixel computation can take: not a number is 0, and the magnitude is held
/// far inside what the pixel arithmetic holds.
double Usable(double position) noexcept {
    // The test for not a number has to come first, because std::clamp hands such a value through
    // unchanged.
    return std::isnan(position) ? 0.0 : std::clamp(position, -1.0e6, 1.0e6);
}

/// A pixel coordinate or offset of a real, truncated toward zero: not a number is 0, and the magnitude is
/// held where sums of coordinates cannot overflow.
int32_t ToPixel(double value) noexcept {
    // Converting a real outside the range of int32_t is undefined, so the clamp comes before the
    // cast. Two results of at most 1.0e9 add up to 2.0e9, still below the limit of about 2.147e9.
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

// Both factors are bounded before the cast: a length of 145 at 0.5 is 72.5 and gives 72.
int32_t TruncatedProduct(int32_t length, double position) noexcept {
    return ToPixel(length * Usable(position));
}

double NormalizedOf(const NValue* value) {
    return value != nullptr ? Usable(value->GetNormalized()) : 0.0;
}

// The enabled bit is taken away but never given back, so an enabled item in a disabled control
// still looks disabled.
uint8_t ClearedEnabled(uint8_t drawState, bool enabled) noexcept {
    return enabled ? drawState : static_cast<uint8_t>(drawState & ~kDrawEnabled);
}

// When the two do not overlap the result has its edges crossed; PaintClipped receives it as an
// empty clip and paints nothing.
NRect Clipped(const NRect& clip, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
    return {std::max(clip.left, left), std::max(clip.top, top), std::min(clip.right, right),
            std::min(clip.bottom, bottom)};
}

void PaintClipped(NDrawer& drawer, const NRect& clip, const NTexturedElement& element, const NRect& rectangle,
                  uint8_t drawState) {
    if (NRectIsEmpty(clip))
        return;
    // Just the clip is narrowed, while the element is laid out for its full rectangle. Pieces
    // painted by separate calls therefore line up as parts of one image instead of each getting
    // its own corners.
    const NDrawerClipGuard guard(drawer, clip);
    NPaintTexturedElement(drawer, element, rectangle, drawState);
}

/// The width of the tracker's value button when the style and the tracker both ask for it and the width
/// leaves room for it; 0 otherwise. Its natural width is converted by the size factor like every other
/// control size, and widened to the widest text of the value's format with its margins, so that no value
/// is clipped.
int32_t ValueButtonWidth(NTexturedStyle& style, const NControl& control, int32_t width) {
    // The painter, the mapping from mouse to value and the button's rectangle all take the width
    // from here, so what is seen and what is clicked follow one rule.
    const NTexturedTrackerElement& tracker = style.GetElements().tracker;
    const auto* value = dynamic_cast<const NControlValue*>(&control);
    if (!tracker.enableValueButton || value == nullptr ||
        (value->GetOptions() & NControlValue::kValueButton) == 0)
        return 0;
    // The margin stands on both sides: if it converts to 4 pixels, a widest text of 42 needs 50.
    const int32_t textWidth = value->GetWidestTextWidth() + 2 * style.ConvertSizeX(kValueButtonTextMargin);
    const int32_t buttonWidth =
        std::max(style.ConvertSizeX(tracker.valueButton.NaturalSize().width), textWidth);
    // A button of 50 asks for about 65 pixels of bar, so it shows at a width of 70 and is dropped
    // at 60. Callers read the 0 as no button and leave the bar whole.
    return width >= kValueButtonRoom * buttonWidth ? buttonWidth : 0;
}

/// The low and high end of the filled part, normalised.
struct RangeEnds {
    double low = 0.0;
    double high = 0.0;
};

// A progress bar is filled from 0 to its fraction, a control with one value from 0 to that value,
// and a control with two values between them. A control of another class, or without a first
// value, gives 0 and 0.
RangeEnds RangeOf(NControl& control) {
    if (const auto* bar = dynamic_cast<const NProgressBar*>(&control))
        return {0.0, Usable(bar->GetFraction())};
    const auto* value = dynamic_cast<const NControlValue*>(&control);
    if (value == nullptr || value->GetValue() == nullptr)
        return {};
    if (value->GetSecondValue() != nullptr)
        return {NormalizedOf(value->GetValue()), NormalizedOf(value->GetSecondValue())};
    return {0.0, NormalizedOf(value->GetValue())};
}

/// Paints `element` into `rectangle` when its normal state has an image.
void PaintIfImage(NDrawer& drawer, const NTexturedElement& element, const NRect& rectangle,
                  uint8_t drawState) {
    // Without that image the state's fill and outline are left out as well, where
    // NPaintTexturedElement alone would still draw them.
    if (element.FirstNormalBitmap() != nullptr)
        NPaintTexturedElement(drawer, element, rectangle, drawState);
}

// A missing bitmap gives a size of 0 by 0, which callers test or carry into their geometry.
NSize FirstBitmapSize(const NTexturedElement& element) noexcept {
    const NBitmap* bitmap = element.FirstNormalBitmap();
    return bitmap != nullptr ? NSize{bitmap->Width(), bitmap->Height()} : NSize{};
}

/// The pointer's offset from the centre for a position `v` of a rotary control whose disc has the half sizes
/// given: it runs from the base angle to 2π less it, starting below the centre for a base angle of 0 (y grows
/// downwards) and turning clockwise.
NPoint PointerOffset(const NTexturedRotaryElement& rotary, double v, int32_t halfWidth, int32_t halfHeight) {
    // For a base angle of 0, half sizes of 20 and a ratio of 0.75, position 0 gives the angle -π/2
    // and the offset (0, 15), straight down. Position 0.25 gives the angle 0 and (-15, 0), to the
    // left, and 0.5 points straight up.
    const double angle =
        rotary.baseAngle + v * (2.0 * std::numbers::pi - 2.0 * rotary.baseAngle) - std::numbers::pi / 2.0;
    // The offset is cut to whole pixels on the rim first and again after the ratio, so it can fall
    // a pixel short of a single computation.
    const int32_t rx = ToPixel(halfWidth * -std::cos(angle));
    const int32_t ry = ToPixel(halfHeight * -std::sin(angle));
    return {ToPixel(rx * rotary.selectorRatio), ToPixel(ry * rotary.selectorRatio)};
}

void PaintSelectorAt(NDrawer& drawer, const NTexturedRotaryElement& rotary, NPoint centre, NPoint offset,
                     uint8_t drawState) {
    const NSize size = FirstBitmapSize(rotary.selector);
    if (size.width <= 0 || size.height <= 0)
        return;
    // The rectangle has exactly the bitmap's size, so the selector is not stretched. With a centre
    // at 30, an offset of -15 and a width of 9 it covers columns 11 to 19, whose middle is 15.
    const int32_t left = centre.x + offset.x - size.width / 2;
    const int32_t top = centre.y + offset.y - size.height / 2;
    NPaintTexturedElement(drawer, rotary.selector, {left, top, left + size.width - 1, top + size.height - 1},
                          drawState);
}

// A control that holds no value is drawn as if at position 0, so the selector still has a place.
double RotaryValue(NControl& control) {
    const auto* value = dynamic_cast<const NControlValue*>(&control);
    return value != nullptr ? NormalizedOf(value->GetValue()) : 0.0;
}

/// The bitmap the drawer finally draws into and where the drawer's (0, 0) lies in it: the target of the
/// bitmap drawer at the bottom of its views, else the control's back buffer, whose clip is then narrowed to
/// the drawer's for the scope.
class BufferPen {
public:
    // For drawing that writes to a bitmap directly and so bypasses the drawer. The origins of the
    // nested views have to be added up here, because nothing else will apply them; a target that
    // cannot be found stays null, and users must test for it.
    BufferPen(NControl& control, NDrawer& drawer) {
        NDrawer* bottom = &drawer;
        while (bottom->GetInner() != nullptr) {
            originX_ += bottom->GetOriginX();
            originY_ += bottom->GetOriginY();
            bottom = bottom->GetInner();
        }
        // The loop stops at the innermost drawer without adding its origin, so that is done here.
        originX_ += bottom->GetOriginX();
        originY_ += bottom->GetOriginY();
        if (auto* bitmapDrawer = dynamic_cast<NDrawerToNBitmap*>(bottom); bitmapDrawer != nullptr)
            target_ = bitmapDrawer->GetTarget();
        // The drawer's own target is used with its clip as it stands, and the destructor then has
        // nothing to restore.
        if (target_ != nullptr)
            return;
        // The object comes back untyped, so the cast relies on this tag being used for an NBitmap
        // and nothing else.
        target_ =
            static_cast<NBitmap*>(control.GetWindowData().FindObject(NRenderer_NBitmap::kBackBufferTag));
        if (target_ == nullptr)
            return;
        // Saved before the clip is changed. The flag is set only on this path, where the target is
        // known not to be null, so the destructor need not test it.
        savedClip_ = target_->ClipRect();
        restoreClip_ = true;
        const NRect clip = drawer.GetClipRect();
        // The drawer's clip is shifted into bitmap coordinates and intersected with the one in
        // force, so the drawing area can shrink but not grow.
        target_->SetClipRect(
            NRectIntersection(savedClip_, {Shifted(clip.left, originX_), Shifted(clip.top, originY_),
                                           Shifted(clip.right, originX_), Shifted(clip.bottom, originY_)}));
    }
    ~BufferPen() {
        if (restoreClip_)
            target_->SetClipRect(savedClip_);
    }
    // A copy would restore the clip a second time, possibly after someone else had set a new one.
    BufferPen(const BufferPen&) = delete;
    BufferPen& operator=(const BufferPen&) = delete;

    NBitmap* Target() const noexcept { return target_; }
    int32_t X(int32_t x) const noexcept { return Shifted(x, originX_); }
    int32_t Y(int32_t y) const noexcept { return Shifted(y, originY_); }

private:
    static int32_t Shifted(int32_t value, int64_t by) noexcept {
        // The sum is formed in 64 bits and then held to the 32-bit range, so an extreme coordinate
        // sticks at the limit instead of wrapping round to the other side.
        return static_cast<int32_t>(std::clamp<int64_t>(value + by, INT32_MIN, INT32_MAX));
    }

    NBitmap* target_ = nullptr;
    int64_t originX_ = 0;
    int64_t originY_ = 0;
    NRect savedClip_{};
    bool restoreClip_ = false;
};

// Anything that is not a horizontal scroll bar takes the vertical group.
const NTexturedScrollBarElement& ScrollBarGroup(const NTexturedStyle& style,
                                                const NControl& control) noexcept {
    return control.GetControlType() == NControlType::HScrollBar ? style.GetElements().hScrollBar
                                                                : style.GetElements().vScrollBar;
}

} // namespace

void NPaintTexturedCheckBox(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NSize size = control.GetEffectiveSize();
    auto* box = dynamic_cast<NCheckBox*>(&control);
    const NTexturedStyle::Elements& elements = style.GetElements();
    // A check box that belongs to a group is drawn with the radio button's elements.
    const NTexturedCheckElement& group =
        box != nullptr && box->GetGroup() != nullptr ? elements.radioButton : elements.checkBox;
    // The background covers the whole control and is painted even when the control is not an
    // NCheckBox; only the mark needs the box.
    NPaintTexturedElement(drawer, group.image, NRectOfSize(size), drawState);
    if (box == nullptr)
        return;
    const NRect mark{0, 0, style.GetMetric(NStdMetric::CheckBoxIconSize), size.height - 1};
    const NCheckBoxState state = box->GetCheck();
    uint8_t alpha = 255;
    // An image set on the box itself takes precedence over the style's mark and is drawn with the
    // alpha the box reports, untouched by the style's elements. An empty one falls through to the
    // style.
    if (NBitmap* own = box->GetStateImage(state, alpha); own != nullptr && !own->IsEmpty()) {
        drawer.DrawBitmapFitted(mark.left, mark.top, mark.right, mark.bottom, own, 0, 0, own->Width() - 1,
                                own->Height() - 1, 0, alpha, NColorOp::Alphablend);
        return;
    }
    // A state that is neither off nor grayed takes the on element.
    const NTexturedElement& element = state == NCheckBoxState::Off      ? group.off
                                      : state == NCheckBoxState::Grayed ? group.grayed
                                                                        : group.on;
    NPaintTexturedElementFitted(drawer, element, mark, drawState, 0);
}

// The bar is painted in pieces cut by clip rectangles, after a tracker's value button has taken
// its columns at the right. The filled part runs from x1 to x2, both included.
void NPaintTexturedRangeBar(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NSize size = control.GetEffectiveSize();
    const NTexturedTrackerElement& group = control.GetControlType() == NControlType::ProgressBar
                                               ? style.GetElements().progressBar
                                               : style.GetElements().tracker;
    const RangeEnds range = RangeOf(control);
    // Puts the clip back on return and keeps the clip in force now, against which the pieces below
    // are cut.
    const NDrawerClipGuard restore(drawer, drawer.GetClipRect());
    const NRect clip = restore.SavedClipRect();
    NRect bar = NRectOfSize(size);
    // The groups are told apart by address, so a progress bar never gives up room for a value
    // button.
    if (&group == &style.GetElements().tracker) {
        if (const int32_t buttonWidth = ValueButtonWidth(style, control, size.width); buttonWidth > 0) {
            // The button takes the last columns of its natural width; the column left of it is the gap.
            NPaintTexturedElement(drawer, group.valueButton,
                                  {bar.right - buttonWidth + 1, bar.top, bar.right, bar.bottom}, drawState);
            // For a width of 200 and a button of 50, the button covers 150 to 199, column 149 is
            // the gap and the bar ends at 148.
            bar.right -= buttonWidth + 1;
        }
    }
    // Continuing with a bar of 0 to 148 and a border of 2, the span is 144. A range of 0 to 0.5
    // then gives x1 = 2 and x2 = 74, and a full range ends at 146, two columns before the bar's
    // end.
    const int32_t span = bar.right - 2 * group.borderSize - bar.left;
    const int32_t x1 = TruncatedProduct(span, range.low) + group.borderSize;
    const int32_t x2 = TruncatedProduct(span, range.high) + group.borderSize;
    // With an overlay the background lies under the selector as well. Otherwise it is left out
    // there, here painted at 0 to 1 and 75 to 148, so a translucent selector does not let it show
    // through.
    if (group.selectorOverlay) {
        NPaintTexturedElement(drawer, group.image, bar, drawState);
    } else {
        PaintClipped(drawer, Clipped(clip, bar.left, bar.top, x1 - 1, bar.bottom), group.image, bar,
                     drawState);
        PaintClipped(drawer, Clipped(clip, x2 + 1, bar.top, bar.right, bar.bottom), group.image, bar,
                     drawState);
    }
    // Since x2 is included, a value of 0 still shows one column of the selector.
    PaintClipped(drawer, Clipped(clip, x1, bar.top, x2, bar.bottom), group.selector, bar, drawState);
}

void NPaintTexturedRotator(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NTexturedRotaryElement& rotary = style.GetElements().rotator;
    const NSize size = control.GetEffectiveSize();
    const int32_t buttonHeight = rotary.valueButton.states[0].parameters.height;
    // The button's height is taken off first, so the disc is centred in the room above it: 80 by
    // 100 with a button of 20 puts the centre at (40, 40).
    const NPoint centre{size.width / 2, (size.height - buttonHeight) / 2};
    NSize fitted = FirstBitmapSize(rotary.image);
    // These tests keep the divisions below from meeting a 0; without an image the fitted size
    // stays 0 by 0.
    if (fitted.width > 0 && fitted.height > 0 && size.width > 0 && size.height > 0) {
        // The tighter direction sets the scale for both, which keeps the proportions. An image of
        // 64 by 64 in a control of 80 by 100 has the ratios 0.64 and 0.8, so the scale is 1.25 and
        // the disc 80 by 80.
        const double scale = 1.0 / std::max(static_cast<double>(fitted.height) / size.height,
                                            static_cast<double>(fitted.width) / size.width);
        fitted = {static_cast<int32_t>(fitted.width * scale), static_cast<int32_t>(fitted.height * scale)};
    }
    // The disc at its fitted size about the centre (an even size has one more column left of the centre).
    const NPoint corner{centre.x - fitted.width / 2, centre.y - fitted.height / 2};
    const NRect disc{corner.x, corner.y, corner.x + fitted.width - 1, corner.y + fitted.height - 1};
    PaintIfImage(drawer, rotary.image, disc, drawState);
    // The half sizes come from the fitted disc, not from the bitmap, so the pointer's path grows
    // and shrinks with the disc.
    const NPoint offset = PointerOffset(rotary, RotaryValue(control), (disc.right - disc.left + 1) / 2,
                                        (disc.bottom - disc.top + 1) / 2);
    PaintSelectorAt(drawer, rotary, centre, offset, drawState);
}

void NPaintTexturedKnob(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NTexturedRotaryElement& knob = style.GetElements().knob;
    const NSize size = control.GetEffectiveSize();
    // The disc at its own size at the left, centred down the knob: element images are never scaled, so a
    // knob made taller than its disc (a larger size factor) keeps it round.
    const NSize disc = FirstBitmapSize(knob.image);
    // A knob 60 high with a disc of 40 puts it at row 10 and its centre at row 30. In a knob lower
    // than its disc the top turns negative and the disc is cut at both ends.
    const int32_t discTop = (size.height - disc.height) / 2;
    PaintIfImage(drawer, knob.image, {0, discTop, disc.width - 1, discTop + disc.height - 1}, drawState);
    // Laid over the disc across the whole knob, and before the selector so that the selector
    // remains visible.
    PaintIfImage(drawer, knob.valueButton, NRectOfSize(size), drawState);
    const NPoint offset = PointerOffset(knob, RotaryValue(control), disc.width / 2, disc.height / 2);
    PaintSelectorAt(drawer, knob, {disc.width / 2, discTop + disc.height / 2}, offset, drawState);
}

void NPaintTexturedScrollBar(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NTexturedScrollBarElement& group = ScrollBarGroup(style, control);
    const NSize size = control.GetEffectiveSize();
    NPaintTexturedElement(drawer, group.image, NRectOfSize(size), drawState);
    auto* bar = dynamic_cast<NScrollBar*>(&control);
    if (bar == nullptr)
        return;
    // Has to run before the thumb's ends are read below, as it works them out from the style's
    // arrow size and minimal length. GetScrollBarCursor reads the same ends without computing them
    // again.
    bar->ComputeThumb(group.arrowSize, group.minimalThumbLength);
    // The thumb moves along the bar's length and fills its whole breadth.
    const NRect thumb = control.GetControlType() == NControlType::HScrollBar
                            ? NRect{bar->GetThumbStart(), 0, bar->GetThumbEnd(), size.height - 1}
                            : NRect{0, bar->GetThumbStart(), size.width - 1, bar->GetThumbEnd()};
    NPaintTexturedElement(drawer, group.locator, thumb, drawState);
}

// The value button and its gap are taken off the width as in painting, so positions refer to the
// bar that is left. A width of 200 with a button of 50 and a border of 2 has a span of 145: x = 2
// gives 0 and x = 147 gives 1.
double NTexturedStyle::TrackerPositionToValue(const NControl& tracker, int32_t x) {
    int32_t width = tracker.GetWidth();
    if (const int32_t buttonWidth = ValueButtonWidth(*this, tracker, width); buttonWidth > 0)
        width -= buttonWidth + 1;
    const int32_t border = GetElements().tracker.borderSize;
    const int64_t span = int64_t{width} - 2 * int64_t{border};
    // A tracker with no room between its borders reports 0; this also keeps the division from
    // meeting a 0.
    if (span <= 0)
        return 0.0;
    // Not held to 0 to 1: for the span of 145, x = 0 gives about -0.014, so a caller has to expect
    // positions beyond the ends.
    return static_cast<double>(int64_t{x} - border) / static_cast<double>(span);
}

NRect NTexturedStyle::GetTrackerValueButtonRectangle(const NControl& tracker) {
    const int32_t width = tracker.GetWidth();
    const int32_t buttonWidth = ValueButtonWidth(*this, tracker, width);
    // ComputeClientRectangles tests for this empty rectangle and then falls back to the base
    // style's client area.
    if (buttonWidth <= 0)
        return kEmptyRect;
    return {std::max(width - buttonWidth, 0), 0, width - 1, tracker.GetHeight() - 1};
}

int32_t NTexturedStyle::ProcessScrollBarMouse(NControl& scrollBar, const NSystemEvent& event) {
    auto* bar = dynamic_cast<NScrollBar*>(&scrollBar);
    // The style contributes just the arrow size, since the bar handles the event itself. A control
    // of another class reports 0.
    return bar != nullptr ? bar->ProcessMouse(ScrollBarGroup(*this, scrollBar).arrowSize, event) : 0;
}

NStdCursor NTexturedStyle::GetScrollBarCursor(const NControl& scrollBar, int32_t x, int32_t y) {
    const auto* bar = dynamic_cast<const NScrollBar*>(&scrollBar);
    if (bar == nullptr)
        return NStdCursor::Arrow;
    // Asked before the position, because the pointer may leave the thumb in the middle of a drag
    // and the cursor should not change then.
    if (bar->IsDragging())
        return NStdCursor::Move;
    const bool horizontal = scrollBar.GetControlType() == NControlType::HScrollBar;
    const int32_t p = horizontal ? x : y;
    const int32_t length = horizontal ? scrollBar.GetWidth() : scrollBar.GetHeight();
    const int32_t arrowSize = ScrollBarGroup(*this, scrollBar).arrowSize;
    if (p < arrowSize || p > length - arrowSize)
        return NStdCursor::Link;
    if (p >= bar->GetThumbStart() && p <= bar->GetThumbEnd())
        return NStdCursor::Move;
    return NStdCursor::Arrow;
}

void NTexturedStyle::PaintCheckIcon(NControl&, NDrawer& drawer, NCheckBoxState state,
                                    const NRect& rectangle) {
    const CheckIcons& icons = GetElements().checkIcons;
    const auto ofState = [state](const NBitmap& on, const NBitmap& off,
                                 const NBitmap& grayed) -> const NBitmap& {
        return state == NCheckBoxState::Off ? off : state == NCheckBoxState::Grayed ? grayed : on;
    };
    // The basic set is the fallback when no other set fits, even if it is itself larger than the
    // rectangle.
    const NBitmap* chosen = &ofState(icons.on, icons.off, icons.grayed);
    for (const NTexturedCheckIconSet& set : icons.larger) {
        const NBitmap& candidate = ofState(set.on, set.off, set.grayed);
        // The first set in list order that fits is taken, so the order decides between several.
        // The subtraction is done in 64 bits because the edges of an extreme rectangle could
        // overflow 32.
        if (!candidate.IsEmpty() && candidate.Width() <= int64_t{rectangle.right} - rectangle.left + 1 &&
            candidate.Height() <= int64_t{rectangle.bottom} - rectangle.top + 1) {
            chosen = &candidate;
            break;
        }
    }
    const NBitmap& icon = *chosen;
    if (icon.IsEmpty())
        return;
    auto& bitmap = const_cast<NBitmap&>(icon);
    const uint8_t drawState = drawer.GetDrawState();
    const bool ownDisabledAlpha = (drawState & kDrawEnabled) == 0 && icons.disabledAlpha.has_value();
    // An alpha of the icons' own for the disabled state replaces the style's factor for it. The
    // enabled bit is set for the lookup so that the fading is not applied twice, while the other
    // state bits still count: 0.5 with a factor of 1.0 gives 0.5.
    const float factor =
        ownDisabledAlpha
            ? *icons.disabledAlpha * GetDrawStateFactor(static_cast<uint8_t>(drawState | kDrawEnabled))
            : GetDrawStateFactor(drawState);
    const uint8_t alpha = ScaleAlpha(icons.alpha, factor);
    // The icon is stretched over the whole rectangle, so its aspect ratio follows the rectangle's
    // and a small icon is enlarged.
    drawer.StretchBlt(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, &bitmap, 0, 0,
                      bitmap.Width() - 1, bitmap.Height() - 1, alpha, NColorOp::Alphablend);
}

void NTexturedStyle::PaintListItem(NControl& control, NDrawer& drawer, const NRect& rectangle, uint8_t flags,
                                   bool current) {
    // The state comes from the drawer, and the row's flag can only take the enabled bit away.
    // Flags of 12 (4 + 8) mean a row that is enabled and selected.
    const uint8_t state = ClearedEnabled(drawer.GetDrawState(), (flags & kItemEnabled) != 0);
    const SelectionElement& group =
        control.GetControlType() == NControlType::Menu ? GetElements().menuList : GetElements().listControl;
    if ((flags & kItemSelected) != 0)
        NPaintTexturedElement(drawer, group.selectedItem, rectangle, state);
    // Painted after the selection, so a row that is both selected and current shows the selector
    // on top.
    if (current)
        NPaintTexturedElement(drawer, group.selector, rectangle, state);
}

void NTexturedStyle::PaintTreeCross(NControl&, NDrawer& drawer, const NRect& rectangle, bool open) {
    const TreeLook& look = GetElements().treeLook;
    const float factor = GetDrawStateFactor(drawer.GetDrawState());
    NColor line = look.lineColor;
    line.alpha = ScaleAlpha(line.alpha, factor);
    NColor fill = look.fillColor;
    fill.alpha = ScaleAlpha(fill.alpha, factor);
    const int32_t cx = (rectangle.left + rectangle.right) / 2;
    const int32_t cy = (rectangle.top + rectangle.bottom) / 2;
    // The circle stays inside the rectangle: columns 0 to 14 give a centre of 7 and a radius of 15
    // / 2 - 2 = 5.
    const int32_t radius = (rectangle.right - rectangle.left + 1) / 2 - 2;
    const int32_t offset = look.crossOffset;
    // The disc goes first, then its outline, then the strokes of the sign; a later fill would
    // cover them.
    drawer.FillCircle(cx, cy, radius, fill, NColorOp::Alphablend);
    drawer.Circle(cx, cy, radius, line, NColorOp::Alphablend);
    drawer.FillRectangle(rectangle.left + offset, cy, rectangle.right - offset - 1, cy, line,
                         NColorOp::Alphablend);
    // The upright stroke turns the minus of an open node into the plus of a closed one.
    if (!open)
        drawer.FillRectangle(cx, rectangle.top + offset, cx, rectangle.bottom - offset - 1, line,
                             NColorOp::Alphablend);
}

void NTexturedStyle::PaintTreeLines(NControl& control, NDrawer& drawer, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2) {
    NColor first = GetElements().treeLook.lineColor;
    first.alpha = ScaleAlpha(first.alpha, GetDrawStateFactor(drawer.GetDrawState()));
    NColor second = first;
    // The second colour is the first at half its alpha, after the draw state was applied: 255
    // becomes 128, and 0 stays 0.
    second.alpha = static_cast<uint8_t>((first.alpha + 1) / 2);
    // The line is written into the bitmap itself, so its ends have to be converted by the pen. The
    // pen must live until the line is drawn, because its destructor puts the buffer's clip back.
    const BufferPen pen(control, drawer);
    // With no bitmap to draw into, the tree simply has no lines.
    if (pen.Target() == nullptr)
        return;
    NRaster::LineChecker(*pen.Target(), pen.X(x1), pen.Y(y1), pen.X(x2), pen.Y(y2), first, second);
}

void NTexturedStyle::PaintTab(NControl&, NDrawer& drawer, const NRect& rectangle, bool selected) {
    const ItemBarElement& tabs = GetElements().tabSet;
    NPaintTexturedElement(drawer, selected ? tabs.selectedItem : tabs.item, rectangle, drawer.GetDrawState());
}

void NTexturedStyle::PaintMenuBarItem(NControl&, NDrawer& drawer, const NRect& rectangle, bool selected,
                                      bool enabled) {
    const ItemBarElement& bar = GetElements().menuBar;
    // An item disabled on its own loses the enabled bit, while in a disabled bar the flag cannot
    // bring it back.
    NPaintTexturedElement(drawer, selected ? bar.selectedItem : bar.item, rectangle,
                          ClearedEnabled(drawer.GetDrawState(), enabled));
}

void NTexturedStyle::PaintSplitter(NControl&, NDrawer& drawer, const NRect& rectangle, int32_t direction,
                                   bool highlighted) {
    const SplitterElement& splitter = GetElements().splitter;
    // Highlighting is shown through the pressed look. The bit is cleared in the other case too, so
    // a pressed state of the drawer does not make an idle splitter look highlighted.
    const uint8_t state = highlighted ? static_cast<uint8_t>(drawer.GetDrawState() | kDrawPressed)
                                      : static_cast<uint8_t>(drawer.GetDrawState() & ~kDrawPressed);
    // A direction other than the vertical one takes the horizontal image.
    NPaintTexturedElement(drawer, direction == kSplitterVertical ? splitter.vImage : splitter.hImage,
                          rectangle, state);
}
