// The textured style's frames: control frames with their caption bands and caption text, the window's size
// grip, and the geometry of the kinds (borders, caption heights, client rectangles, collapsed sizes).

#include "graphics/NDrawer.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/controls/NControlValue.h"
#include "gui/styles/NCaptionPanel.h"
#include "gui/styles/NTexturedPaint.h"
#include "gui/styles/NTexturedPainters.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <array>

namespace {

/// The opacity of the size grip, out of 256 of the shape colour's.
constexpr int32_t kSizeGripAlpha = 180;

// The kind as a signed number, so that a negative enumerator value stays negative and the range
// test below can reject it.
int32_t KindIndex(NControlType kind) noexcept {
    return static_cast<int32_t>(kind);
}

// Must hold before a kind indexes the style's kindBorders, as in GetBorderSize and
// ComputeClientRectangles; PaintControl also uses it to leave unknown kinds unpainted.
bool IsKnownKind(NControlType kind) noexcept {
    return KindIndex(kind) >= 0 && KindIndex(kind) < kControlTypeCount;
}

/// The caption frame group of the kinds that have one.
const NTexturedFrameElement* FrameGroupOf(const NTexturedStyle::Elements& elements,
                                          NControlType kind) noexcept {
    // Several kinds share a group: list boxes and tree controls are framed like plain controls,
    // and a switcher like an edit. A kind that ends in the default has neither a frame nor a
    // caption here, and callers must take the null.
    switch (kind) {
    case NControlType::Window:
        return &elements.window;
    case NControlType::Panel:
        return &elements.panel;
    case NControlType::Control:
    case NControlType::ListBox:
    case NControlType::TreeControl:
        return &elements.control;
    case NControlType::Menu:
        return &elements.menu;
    case NControlType::Edit:
    case NControlType::Switcher:
        return &elements.edit;
    default:
        return nullptr;
    }
}

/// Small, normal and large; none for any other caption type.
const NTexturedCaptionElement* CaptionOf(const NTexturedFrameElement& group, NCaptionType type) noexcept {
    // Caption type 1 is the first entry of the array, so type 0 becomes index -1 and is turned
    // away by the test, as is a type past the end.
    const int32_t index = static_cast<int32_t>(type) - 1;
    if (index < 0 || index >= static_cast<int32_t>(group.captions.size()))
        return nullptr;
    return &group.captions[static_cast<size_t>(index)];
}

// Looks the caption instance up with Find, where GetCaptionMinimalWidth goes through Update, so
// painting has to cope with a control that has no panel yet.
const NControl* FindCaptionPanel(const NControl& control) noexcept {
    const auto* instance = NTexturedStyle::ControlCaptionInstance::Find(control);
    return instance != nullptr ? instance->GetPanel() : nullptr;
}

/// Where the caption text goes: `area` is what the caption buttons leave, `band` the whole caption panel
/// (its client area before its button layouts took their part).
struct CaptionTextRectangles {
    NRect area;
    NRect band;
};

/// The caption panel's rectangles in the control's coordinates; without a panel yet, the band that the panel
/// will cover.
CaptionTextRectangles CaptionTextPlace(const NControl& control, const NTexturedCaptionElement& caption,
                                       int32_t width) {
    CaptionTextRectangles place;
    if (const NControl* panel = FindCaptionPanel(control)) {
        // The panel's rectangles are relative to the panel itself; adding its position in the
        // parent brings them into the coordinates the control is painted in.
        const int32_t x = panel->GetXInParent();
        const int32_t y = panel->GetYInParent();
        place.area = NRectMoved(panel->GetClientRectangle(), x, y);
        place.band = NRectMoved(panel->GetFullClientRectangle(), x, y);
    } else {
        // Rectangles include their last column and row, hence the extra 1: a width of 200 with
        // borders of 4 and 6 gives columns 4 to 193.
        place.area = {caption.contentLeftBorder, caption.contentTopBorder,
                      width - 1 - caption.contentRightBorder,
                      caption.captionImageHeight - 1 - caption.contentBottomBorder};
        // No buttons are known without a panel, so both rectangles are the same and centring
        // happens within one space.
        place.band = place.area;
    }
    // Both rectangles take the same vertical offset; moving just one would upset the test in
    // CentredTextRectangle that the band's part lies inside the area.
    place.area = NRectMoved(place.area, 0, caption.captionTextOffset);
    place.band = NRectMoved(place.band, 0, caption.captionTextOffset);
    return place;
}

/// A text `textWidth` wide centred over the band where that stays inside the area, else in the area; a text
/// wider than the area starts at its left, so that it never reaches over the frame beside the caption panel.
NRect CentredTextRectangle(const CaptionTextRectangles& place, int32_t textWidth) noexcept {
    // With a band of columns 0 to 199 and an area of 0 to 149, a text of 60 gets 70 to 129,
    // centred over the band. A text of 120 would reach column 159 there, so it is centred in the
    // area instead, at 15 to 134.
    NRect band = place.band;
    const int32_t free = band.right - band.left - textWidth + 1;
    if (free <= 0)
        return place.area;
    // Halving drops the remainder, so an odd amount of free space leaves the rectangle one column
    // wider than the text, never narrower.
    band.left += free / 2;
    band.right -= free / 2;
    const NRect& area = place.area;
    // The rows are compared too: an area that starts lower or ends higher than the band sends the
    // text to the area even where its columns would fit.
    if (band.left >= area.left && band.right <= area.right && band.top >= area.top &&
        band.bottom <= area.bottom)
        return band;
    // The margin stops at 0 for a text wider than the area: 160 in an area of 150 would otherwise
    // give -5 and move the start out to the left.
    const int32_t margin = std::max((area.right - area.left + 1 - textWidth) / 2, 0);
    return {area.left + margin, area.top, area.right - margin, area.bottom};
}

/// A copy of a rich caption dressed in the caption's font and `color`, so that painting and measuring leave
/// the control's content as it was.
NContentData DressedCaption(const NContentData& content, const NTexturedCaptionElement& caption,
                            NColor color) {
    NContentData rich(content);
    rich.SetFontId(static_cast<int32_t>(caption.captionFont));
    rich.SetColorId(-1);
    rich.SetExplicitColor(color);
    return rich;
}

/// The width of the control's caption text as `PaintCaptionText` draws it; 0 without a text.
int32_t CaptionTextWidth(NTexturedStyle& style, NControl& control, const NTexturedCaptionElement& caption) {
    // Has to follow the same choices as PaintCaptionText (rich or plain content, caption font,
    // draw state), since GetCaptionMinimalWidth reserves room from this number.
    const NContentRef content = control.GetCaptionContent();
    if (!content)
        return 0;
    if (content->HasRichText()) {
        // Rich text needs a drawer to be measured, and no paint call is under way here to supply
        // one. When none can be had the text counts as 0 wide.
        const NMeasuringDrawer drawer(control);
        if (drawer.Get() == nullptr)
            return 0;
        int32_t width = 0;
        int32_t height = 0;
        // The ordinary caption colour will do even for a control with its active mark set, because
        // just the size is read from this copy.
        DressedCaption(*content, caption, caption.captionTextColor).GetSize(*drawer.Get(), width, height);
        return width;
    }
    const NString text = content->GetText();
    NFont* font = style.GetStdFont(caption.captionFont, &control, control.GetDrawState());
    return font != nullptr && !text.IsEmpty() ? font->GetTextWidth(text) : 0;
}

void PaintCaptionText(NTexturedStyle& style, NControl& control, NDrawer& drawer,
                      const NTexturedCaptionElement& caption, uint8_t drawState, int32_t width) {
    const NContentRef content = control.GetCaptionContent();
    if (!content)
        return;
    const CaptionTextRectangles place = CaptionTextPlace(control, caption, width);
    // A control with its active mark set shows its title in the highlight colour.
    NColor color = control.GetState().active ? style.GetColor(NStdColor::Highlight, &control, drawState)
                                             : caption.captionTextColor;
    // Scaled after the colour is chosen and before the rich copy is dressed, so highlighted,
    // ordinary, rich and plain captions all fade by the same factor.
    color.alpha = NBaseStyle::ScaleAlpha(color.alpha, style.GetDrawStateFactor(drawState));
    if (content->HasRichText()) {
        NContentData rich = DressedCaption(*content, caption, color);
        NRect target = place.area;
        // The size is taken from the dressed copy, after its font was set; measuring the control's
        // own content could centre by another font's width.
        if (caption.centerText) {
            int32_t textWidth = 0;
            int32_t textHeight = 0;
            rich.GetSize(drawer, textWidth, textHeight);
            target = CentredTextRectangle(place, textWidth);
        }
        rich.Paint(drawer, target);
        return;
    }
    const NString text = content->GetText();
    NFont* font = style.GetStdFont(caption.captionFont, &control, drawState);
    if (font == nullptr || text.IsEmpty())
        return;
    const NRect target =
        caption.centerText ? CentredTextRectangle(place, font->GetTextWidth(text)) : place.area;
    // The flags ask for vertical centring on a single line and say nothing of the horizontal.
    // Centring across comes from the left edge that CentredTextRectangle worked out.
    drawer.AlignedTextOut(font, target.left, target.top, target.right, target.bottom, text,
                          NTextAlign::kVerticalCenter | NTextAlign::kSingleLine, color,
                          caption.captionTextOp);
}

/// The frame, the caption band (under or over it) and the caption text.
void PaintCaptionFrame(NTexturedStyle& style, NControl& control, NDrawer& drawer,
                       const NTexturedFrameElement& group, uint8_t drawState) {
    const NSize size = control.GetEffectiveSize();
    const NRect whole = NRectOfSize(size);
    const NTexturedCaptionElement* caption = CaptionOf(group, control.GetCaptionType());
    // Caption types without an element leave the frame image the whole control, and no caption
    // text is drawn.
    if (caption == nullptr) {
        NPaintTexturedElement(drawer, group.image, whole, drawState);
        return;
    }
    const NRect band{0, 0, size.width - 1, caption->captionImageHeight - 1};
    // Either the frame begins below the band or it covers the whole control with the band painted
    // on top. For a caption image height of 24 and a control 100 high, the band is rows 0 to 23
    // and the first way gives the frame rows 24 to 99. The order matters in the second way, where
    // the frame would otherwise hide the band.
    if (caption->backgroundUnderCaption) {
        NPaintTexturedElementAtOwnHeight(drawer, *caption, band, drawState, style.GetResizeY());
        NPaintTexturedElement(drawer, group.image,
                              {0, caption->captionImageHeight, size.width - 1, size.height - 1}, drawState);
    } else {
        NPaintTexturedElement(drawer, group.image, whole, drawState);
        NPaintTexturedElementAtOwnHeight(drawer, *caption, band, drawState, style.GetResizeY());
    }
    // Comes last, so that the text lies over both the band and the frame.
    PaintCaptionText(style, control, drawer, *caption, drawState, size.width);
}

/// A small triangle in the bottom right corner of a window the user may resize.
void PaintSizeGrip(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState) {
    const NControlState& state = control.GetState();
    // One resizable direction is enough for the grip to show.
    if (!state.resizableX && !state.resizableY)
        return;
    const NSize size = control.GetEffectiveSize();
    NColor color = style.GetColor(NStdColor::Shape, &control, drawState);
    // An opaque shape colour gives 256 * 180 / 256 = 180 and a fully transparent one 180 / 256 =
    // 0, so the result fits the byte.
    color.alpha = static_cast<uint8_t>((color.alpha + 1) * kSizeGripAlpha / 256);
    // In a window of 100 by 80 the corners are (93, 77), (97, 77) and (97, 73): the right angle
    // points to the window's corner and stays two pixels off its last column and row.
    const std::array<NPoint, 3> corners{NPoint{size.width - 7, size.height - 3},
                                        NPoint{size.width - 3, size.height - 3},
                                        NPoint{size.width - 3, size.height - 7}};
    drawer.FillPolygon(corners, color, NColorOp::Alphablend);
}

// Tells whether a button is wanted, not whether it fits. The width is judged by
// GetTrackerValueButtonRectangle, which gives an empty rectangle when there is too little room.
bool HasTrackerValueButton(const NTexturedStyle& style, const NControl& control) noexcept {
    const auto* value = dynamic_cast<const NControlValue*>(&control);
    return style.GetElements().tracker.enableValueButton && value != nullptr &&
           (value->GetOptions() & NControlValue::kValueButton) != 0;
}

} // namespace

const NTexturedStyle::CaptionElement*
NTexturedStyle::GetCaptionElement(NControlType kind, NCaptionType captionType) const noexcept {
    // Null has two causes, a kind without a frame group and a caption type without an element;
    // callers treat both as having no caption.
    const FrameElement* group = FrameGroupOf(GetElements(), kind);
    return group != nullptr ? CaptionOf(*group, captionType) : nullptr;
}

int32_t NTexturedStyle::GetCaptionHeight(NControlType kind, NCaptionType captionType, bool withoutTopBorder) {
    // A switcher shares the edit group and could find a caption element there, so it has to be
    // turned away before the lookup.
    if (kind == NControlType::Switcher)
        return 0;
    const CaptionElement* caption = GetCaptionElement(kind, captionType);
    if (caption == nullptr)
        return 0;
    // For a caption height of 20 and a top border of 3 this is 20 without the border and 23 with
    // it.
    return withoutTopBorder ? caption->captionHeight : caption->captionHeight + caption->topBorder;
}

// Both results are set on each path, to 0 for an unknown kind, so callers need not prepare them.
// The unnamed number has no influence.
void NTexturedStyle::GetBorderSize(NControlType kind, int32_t, int32_t& x, int32_t& y) {
    if (!IsKnownKind(kind)) {
        x = y = 0;
        return;
    }
    const NKindBorders& borders = GetElements().kindBorders[static_cast<size_t>(KindIndex(kind))];
    x = borders.borderX;
    y = borders.borderY;
}

// Trackers with a visible value button and rotators get their rectangles here, and the rest come
// from the base style. The kind's content offset is applied afterwards to whichever was found.
void NTexturedStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                             NRect& contentRectangle) {
    const NControlType kind = control.GetControlType();
    bool computed = false;
    if (kind == NControlType::Tracker && HasTrackerValueButton(*this, control)) {
        const NRect button = GetTrackerValueButtonRectangle(control);
        // An empty rectangle means the tracker is too narrow for its button; computed then stays
        // false and the base style decides.
        if (!NRectIsEmpty(button)) {
            clientRectangle = contentRectangle = button;
            computed = true;
        }
    } else if (kind == NControlType::Rotator) {
        clientRectangle = contentRectangle = {0, 0, control.GetWidth() - 1, control.GetHeight() - 1};
        computed = true;
    }
    if (!computed)
        NBaseStyle::ComputeClientRectangles(control, clientRectangle, contentRectangle);
    if (!IsKnownKind(kind))
        return;
    const NKindBorders& borders = GetElements().kindBorders[static_cast<size_t>(KindIndex(kind))];
    // The offsets move the rectangles without resizing them: an offset of (0, -1) turns rows 4 to
    // 19 into rows 3 to 18.
    clientRectangle = NRectMoved(clientRectangle, borders.contentOffsetX, borders.contentOffsetY);
    contentRectangle = NRectMoved(contentRectangle, borders.contentOffsetX, borders.contentOffsetY);
}

int32_t NTexturedStyle::GetCaptionMinimalWidth(NControl& control) {
    const CaptionElement* caption = GetCaptionElement(control.GetControlType(), control.GetCaptionType());
    if (caption == nullptr)
        return 0;
    // Button widths come from the caption instance, which may be null, and the buttons then add
    // nothing. Borders of 4 and 6, a text of 80 and buttons of 36 make 126.
    const ControlCaptionInstance* instance = ControlCaptionInstance::Update(*this, control);
    const int32_t buttons = instance != nullptr ? instance->GetButtonsWidth() : 0;
    return caption->contentLeftBorder + CaptionTextWidth(*this, control, *caption) + buttons +
           caption->contentRightBorder;
}

void NTexturedStyle::GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) {
    int32_t borderX = 0;
    int32_t borderY = 0;
    GetBorderSize(control.GetControlType(), 0, borderX, borderY);
    width = 0;
    // The caption band as the layouts see it (none for a switcher, as `GetCaptionHeight` says).
    const NControlType kind = control.GetControlType();
    const NCaptionType captionType = control.GetCaptionType();
    // The caption height already contains the top border, so just one more border is added below
    // it: 20 + 3 + 5 = 28 for a borderY of 5. Without a caption the two borders remain, here 10.
    height = GetCaptionElement(kind, captionType) != nullptr
                 ? GetCaptionHeight(kind, captionType, false) + borderY
                 : 2 * borderY;
}

// Shifts the content of a button or caption button while it is pressed; in other states and for
// other kinds the rectangle is left as it came.
void NTexturedStyle::AdjustClientRectangle(const NControl& control, NRect& rectangle) {
    const NControlType kind = control.GetControlType();
    if (kind != NControlType::Button && kind != NControlType::CaptionButton)
        return;
    // GetDrawState cannot be called on a const control, hence the cast.
    if ((const_cast<NControl&>(control).GetDrawState() & kDrawPressed) == 0)
        return;
    const ButtonElement& button =
        kind == NControlType::Button ? GetElements().button : GetElements().captionButton;
    rectangle = NRectMoved(rectangle, button.contentMoveX, button.contentMoveY);
}

// The draw state is read once and handed to the painters, so the parts of one control agree on it.
// Kinds that need more than a single element go to painters of their own.
void NTexturedStyle::PaintControl(NControl& control, NDrawer& drawer) {
    const NControlType kind = control.GetControlType();
    if (kind == NControlType::Empty || kind == NControlType::NoBackground || !IsKnownKind(kind))
        return;
    const uint8_t state = control.GetDrawState();
    drawer.SetClipRect(drawer.GetClipRect());
    const Elements& elements = GetElements();
    const NRect whole = NRectOfSize(control.GetEffectiveSize());
    switch (kind) {
    case NControlType::Window:
        PaintCaptionFrame(*this, control, drawer, elements.window, state);
        // Painted after the frame, which would otherwise cover it.
        PaintSizeGrip(*this, control, drawer, state);
        return;
    case NControlType::Button:
        NPaintTexturedElement(drawer, elements.button.image, whole, state);
        return;
    case NControlType::CaptionButton:
        NPaintTexturedElement(drawer, elements.captionButton.image, whole, state);
        return;
    case NControlType::TabSet:
        NPaintTexturedElement(drawer, elements.tabSet.image, whole, state);
        return;
    case NControlType::MenuBar:
        NPaintTexturedElement(drawer, elements.menuBar.image, whole, state);
        return;
    case NControlType::CheckBox:
        NPaintTexturedCheckBox(*this, control, drawer, state);
        return;
    case NControlType::Tracker:
    case NControlType::ProgressBar:
        NPaintTexturedRangeBar(*this, control, drawer, state);
        return;
    case NControlType::Rotator:
        NPaintTexturedRotator(*this, control, drawer, state);
        return;
    case NControlType::Knob:
        NPaintTexturedKnob(*this, control, drawer, state);
        return;
    case NControlType::HScrollBar:
    case NControlType::VScrollBar:
        NPaintTexturedScrollBar(*this, control, drawer, state);
        return;
    default:
        // Reached by the captioned kinds other than windows, which differ just in their group. A
        // kind without a group paints nothing.
        if (const FrameElement* group = FrameGroupOf(elements, kind))
            PaintCaptionFrame(*this, control, drawer, *group, state);
        return;
    }
}
