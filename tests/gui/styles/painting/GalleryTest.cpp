/*
 * Paints a sheet of controls, one row per kind and one column per draw state, and checks that
 * painting stays inside the drawer's clip. Rows describes how a control is made and which items
 * are painted over it; PaintSheet runs through rows and states, and PaintInto does the painting
 * through a moved and clipped view. A control is painted twice, on a black canvas for the check
 * and on the shared sheet, which is saved as an image. One test uses the look LightLook writes
 * into the records, the other the built-in styles at two sizes.
 */
#include "PaintingSupport.h"

#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"

#include "graphics/NDrawer.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTracker.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// One control of every kind in every draw state, painted from a hand-made light look: each must keep to the
// drawer's clip and origin, and the whole sheet is written as "gallery.png" for looking at.

namespace {

// Takes a colour written as red, green, blue and stores it as blue, green, red: 0x2F6FEB becomes
// blue 0xEB, green 0x6F, red 0x2F. The casts drop the higher bits.
constexpr NColor Hex(uint32_t rgb, uint8_t alpha = 255) noexcept {
    return NColor{static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16),
                  alpha};
}

constexpr NColor kWindow = Hex(0xF3F4F6);
constexpr NColor kPanel = Hex(0xEDEFF2);
constexpr NColor kPanelBorder = Hex(0xD6DAE0);
constexpr NColor kField = Hex(0xFFFFFF);
constexpr NColor kFieldBorder = Hex(0xC9CFD7);
constexpr NColor kFace = Hex(0xF8F9FA);
constexpr NColor kFaceBorder = Hex(0xC5CBD3);
constexpr NColor kCaption = Hex(0xE6E9ED);
constexpr NColor kText = Hex(0x1E2329);
constexpr NColor kAccent = Hex(0x2F6FEB);
constexpr NColor kHover = Hex(0xEEF1F4);
constexpr NColor kGroove = Hex(0xDDE1E6);

/// The draw states shown, in columns.
constexpr uint8_t kStates[] = {
    kDrawEnabled,
    kDrawEnabled | kDrawHovered,
    kDrawEnabled | kDrawFocused,
    kDrawEnabled | kDrawPressed,
    kDrawEnabled | kDrawPressed | kDrawHovered,
    0,
};

/// A widget that reports the draw state it is given.
template <class W> class Stated : public W {
public:
    // The draw state comes right after the parent, so that the remaining arguments go to the
    // widget's own constructor unchanged. The widget has to take its parent first.
    template <class... Args>
    Stated(NControl* parent, uint8_t drawState, Args&&... args)
        : W(parent, std::forward<Args>(args)...), drawState_(drawState) {}
    // Replaces the widget's own answer, so that a state such as pressed can be painted without any
    // input.
    uint8_t GetDrawState() override { return drawState_; }

private:
    uint8_t drawState_;
};

// Gives a state a fill and an outline with corners of the given size; 0 makes it square. The state
// is returned so that callers can add a height or an inset to the same expression.
NTexturedStateImages& Shape(NTexturedElement& element, NElementState state, NColor fill, NColor outline,
                            int32_t corner = 4) {
    NTexturedStateImages& images = AddColorState(element, state, fill, outline);
    images.parameters.cornerSize = corner;
    return images;
}

/// Normal, hovered, pressed, focused and disabled looks of a face.
void Face(NTexturedElement& element, NColor fill, NColor outline, int32_t corner = 4) {
    // ClickedHighlighted and FocusedHighlighted serve the draw states that combine two flags.
    Shape(element, NElementState::Normal, fill, outline, corner);
    Shape(element, NElementState::Highlighted, kHover, outline, corner);
    Shape(element, NElementState::Clicked, kAccent, kAccent, corner);
    Shape(element, NElementState::ClickedHighlighted, Hex(0x4A82F0), kAccent, corner);
    Shape(element, NElementState::Focused, fill, kAccent, corner);
    Shape(element, NElementState::FocusedHighlighted, kHover, kAccent, corner);
    Shape(element, NElementState::Disabled, Hex(0xF1F2F4), Hex(0xE1E4E8), corner);
}

/// Normal, hovered, focused and disabled looks of a field.
void Field(NTexturedElement& element) {
    // No clicked look is defined, so a pressed field is painted with the look of the state the
    // element falls back to.
    Shape(element, NElementState::Normal, kField, kFieldBorder, 3);
    Shape(element, NElementState::Highlighted, kField, kFaceBorder, 3);
    Shape(element, NElementState::Focused, kField, kAccent, 3);
    Shape(element, NElementState::Disabled, Hex(0xF6F7F8), Hex(0xE1E4E8), 3);
}

/// A bitmap of a rounded face with a one-pixel border, for nine-part drawing with corners of 5.
NBitmap RoundedFaceBitmap(NColor fill, NColor border) {
    NBitmap bitmap(12, 12);
    // Clears the bitmap first: the pixels outside the rounded corners are not drawn again and keep
    // this colour.
    bitmap.Fill(NColor{});
    NDrawerToNBitmap drawer(&bitmap);
    // Copied, so that the edges' coverage becomes the image's alpha.
    drawer.FillRoundRectangle(0, 0, 11, 11, 4, border, NColorOp::Copy);
    // Drawn after the border and one pixel further in, with a radius smaller by one, so that an
    // even ring of the border colour remains.
    drawer.FillRoundRectangle(1, 1, 10, 10, 3, fill, NColorOp::Copy);
    return bitmap;
}

// Makes a disc with a rim one pixel wide in the same way. For size 40 the centre is 20 and the
// radii are 19 and 18; for 7, the smallest size used here, the centre is 3 and the radii are 2 and
// 1.
NBitmap DiscBitmap(int32_t size, NColor fill, NColor rim) {
    NBitmap bitmap(size, size);
    bitmap.Fill(NColor{});
    NDrawerToNBitmap drawer(&bitmap);
    const int32_t centre = size / 2;
    drawer.FillCircle(centre, centre, centre - 1, rim, NColorOp::Copy);
    drawer.FillCircle(centre, centre, centre - 2, fill, NColorOp::Copy);
    return bitmap;
}

// Adds a state that is painted from a bitmap. A corner of 0 leaves no corner parts, as the discs
// need.
void AddBitmapState(NTexturedElement& element, NElementState state, NBitmap bitmap, int32_t corner) {
    // The 1 x 1 image only creates the state and its image record; its bitmap is replaced on the
    // next line.
    NTexturedImage& image = AddSolidImage(element, state, 1, 1, NColor{});
    image.bitmap = std::move(bitmap);
    image.geometry.hCorner = corner;
    image.geometry.vCorner = corner;
    // Room for two corners and at least one pixel between them: 2 x 5 + 1 = 11 for corners of 5.
    // Anything smaller does not get this image.
    image.geometry.minWidth = 2 * corner + 1;
    image.geometry.minHeight = 2 * corner + 1;
    NTexturedDrawParameters& parameters = StateOf(element, state).parameters;
    // Read from the image, since the parameter was moved from above.
    parameters.width = image.bitmap.Width();
    parameters.height = image.bitmap.Height();
}

void CaptionLook(NTexturedFrameElement& group, bool centred) {
    for (int32_t type = 0; type < 3; ++type) {
        NTexturedCaptionElement& caption = group.captions[static_cast<size_t>(type)];
        // The three types get 14, 18 and 22. The same number goes into the height of both painted
        // states and into the two caption heights below, so that the band and the space kept for
        // it agree.
        const int32_t height = 14 + 4 * type;
        Shape(caption, NElementState::Normal, kCaption, kPanelBorder, 0).parameters.height = height;
        Shape(caption, NElementState::Focused, Hex(0xDCE6FB), kAccent, 0).parameters.height = height;
        caption.captionHeight = height;
        caption.captionImageHeight = height;
        caption.captionTextColor = kText;
        caption.centerText = centred;
        caption.contentLeftBorder = 6;
        caption.contentRightBorder = 6;
    }
}

// Fills the records of the kinds shown on the sheet. Many elements get only some of their states
// and leave the others to the element's fallback. Groups with the same look are filled in one loop
// through pointers to their records.
void LightLook(NPaintingStyle& style) {
    NTexturedStyle::Elements& records = style.Records();
    Shape(records.window.image, NElementState::Normal, kWindow, kPanelBorder, 0);
    CaptionLook(records.window, true);
    Shape(records.panel.image, NElementState::Normal, kPanel, kPanelBorder);
    CaptionLook(records.panel, false);
    // Controls, edits and menus share the look of a field.
    for (NTexturedFrameElement* group : {&records.control, &records.edit, &records.menu}) {
        Field(group->image);
        CaptionLook(*group, false);
    }
    // Buttons are the one face made from bitmaps, so that nine-part images are painted beside the
    // drawn shapes. The corners of 5 leave 12 - 2 x 5 = 2 pixels of the bitmap to stretch.
    AddBitmapState(records.button.image, NElementState::Normal, RoundedFaceBitmap(kFace, kFaceBorder), 5);
    AddBitmapState(records.button.image, NElementState::Highlighted, RoundedFaceBitmap(kHover, kFaceBorder),
                   5);
    AddBitmapState(records.button.image, NElementState::Clicked, RoundedFaceBitmap(kAccent, kAccent), 5);
    AddBitmapState(records.button.image, NElementState::Focused, RoundedFaceBitmap(kFace, kAccent), 5);
    AddBitmapState(records.button.image, NElementState::Disabled, RoundedFaceBitmap(kPanel, kPanelBorder), 5);
    Face(records.captionButton.image, kCaption, kCaption, 3);
    for (NTexturedCheckElement* group : {&records.checkBox, &records.radioButton}) {
        // The corner size is the only difference between the check box and the radio button.
        const int32_t corner = group == &records.radioButton ? 8 : 3;
        Shape(group->on, NElementState::Normal, kAccent, kAccent, corner);
        Shape(group->on, NElementState::Disabled, kFieldBorder, kFieldBorder, corner);
        Shape(group->off, NElementState::Normal, kField, kFaceBorder, corner);
        Shape(group->off, NElementState::Highlighted, kField, kAccent, corner);
        Shape(group->grayed, NElementState::Normal, kFieldBorder, kFaceBorder, corner);
    }
    for (NTexturedTrackerElement* bar : {&records.tracker, &records.progressBar}) {
        // The inset makes a thin bar in the middle: a rectangle 22 high keeps 22 - 2 x 6 = 10
        // rows. The selectors below need the same inset to lie exactly on the groove.
        Shape(bar->image, NElementState::Normal, kGroove, NColor{}, 3).parameters.rectangleBorderY = 6;
        Shape(bar->selector, NElementState::Normal, kAccent, NColor{}, 3).parameters.rectangleBorderY = 6;
        Shape(bar->selector, NElementState::Disabled, kFieldBorder, NColor{}, 3).parameters.rectangleBorderY =
            6;
        bar->borderSize = 2;
    }
    Field(records.tracker.valueButton);
    // Set after Field, which defines the state that the width belongs to.
    StateOf(records.tracker.valueButton, NElementState::Normal).parameters.width = 40;
    records.tracker.enableValueButton = true;
    for (NTexturedRotaryElement* rotary : {&records.rotator, &records.knob}) {
        // The knob's disc is as high as the knob.
        const int32_t size = rotary == &records.knob ? 40 : 32;
        AddBitmapState(rotary->image, NElementState::Normal, DiscBitmap(size, kFace, kFaceBorder), 0);
        AddBitmapState(rotary->image, NElementState::Highlighted, DiscBitmap(size, kHover, kAccent), 0);
        AddBitmapState(rotary->selector, NElementState::Normal, DiscBitmap(7, kAccent, kAccent), 0);
        rotary->baseAngle = 0.785398;
        rotary->selectorRatio = 0.6;
    }
    // Only an outline in the border colour is given beside the default fill, unlike the tracker's
    // value button, which looks like a field.
    Shape(records.knob.valueButton, NElementState::Normal, NColor{}, kPanelBorder, 4);
    for (NTexturedScrollBarElement* bar : {&records.hScrollBar, &records.vScrollBar}) {
        Shape(bar->image, NElementState::Normal, kPanel, NColor{}, 0);
        // The thumb is 3 rows thinner than its rectangle above and below; the three states need
        // the same inset, or the thumb would change its size when hovered or pressed.
        Shape(bar->locator, NElementState::Normal, kFaceBorder, NColor{}, 4).parameters.rectangleBorderY = 3;
        Shape(bar->locator, NElementState::Highlighted, Hex(0xA9B1BC), NColor{}, 4)
            .parameters.rectangleBorderY = 3;
        Shape(bar->locator, NElementState::Clicked, kAccent, NColor{}, 4).parameters.rectangleBorderY = 3;
        bar->arrowSize = 14;
        bar->minimalThumbLength = 16;
    }
    // Tabs and menu bar items share one look, in which the selected item stands out by the white
    // field colour and the accent outline.
    for (NTexturedItemBarElement* bar : {&records.tabSet, &records.menuBar}) {
        Shape(bar->image, NElementState::Normal, kPanel, kPanelBorder, 0);
        Shape(bar->item, NElementState::Normal, kPanel, NColor{}, 0);
        Shape(bar->item, NElementState::Highlighted, kHover, NColor{}, 0);
        Shape(bar->item, NElementState::Disabled, kPanel, NColor{}, 0);
        Shape(bar->selectedItem, NElementState::Normal, kField, kAccent, 0);
    }
    for (NTexturedSelectionElement* selection : {&records.listControl, &records.menuList}) {
        // The selections are translucent, with alphas of 30 and 90 out of 255, so that the field
        // beneath shows through and the selected item is the stronger of the two.
        Shape(selection->selector, NElementState::Normal, Hex(0x2F6FEB, 30), NColor{}, 3);
        Shape(selection->selectedItem, NElementState::Normal, Hex(0x2F6FEB, 90), NColor{}, 3);
        Shape(selection->selectedItem, NElementState::Disabled, Hex(0xB9C0CA, 90), NColor{}, 3);
    }
    records.treeLook = {Hex(0x9AA3AE), kField, 3};
    // The upright splitter is inset in x and the lying one in y. A bar 6 wide, as on the sheet,
    // keeps 6 - 2 x 2 = 2 columns as its visible line.
    Shape(records.splitter.vImage, NElementState::Normal, kPanelBorder, NColor{}, 0)
        .parameters.rectangleBorderX = 2;
    Shape(records.splitter.vImage, NElementState::Clicked, kAccent, NColor{}, 0).parameters.rectangleBorderX =
        2;
    Shape(records.splitter.hImage, NElementState::Normal, kPanelBorder, NColor{}, 0)
        .parameters.rectangleBorderY = 2;
    Shape(records.splitter.hImage, NElementState::Clicked, kAccent, NColor{}, 0).parameters.rectangleBorderY =
        2;
}

// Makes a number with the limits 0 and 100, sets it and hands its ownership to the caller, which
// passes it on to the widget.
NOwnedPointer<NValue> Value(double percent) {
    auto value = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    value->Set(percent);
    return NOwnedPointer<NValue>(std::move(value));
}

/// A row of the sheet: how to make the control of a draw state and what to paint over its kind's look.
struct Row {
    const char* name;
    // The size before the style's scaling; PaintSheet converts it.
    NSize size;
    // Returns a reference to a child newly added to the parent, so the row itself owns no control.
    std::function<NControl&(NControl& parent, uint8_t drawState)> make;
    // Empty for kinds without items; PaintInto tests for that before calling it, because calling
    // an empty std::function throws.
    std::function<void(NTexturedStyle& style, NControl& control, NDrawer& drawer)> items;
};

// Makes a bare control take on a kind, for looks that need no widget behind them. Without a
// caption type the caption is not touched at all.
NControl& Plain(NControl& parent, uint8_t drawState, NControlType kind,
                NCaptionType caption = NCaptionType::None) {
    NControl& control = parent.AddChild<Stated<NControl>>(drawState, "plain");
    control.SetControlType(kind);
    if (caption != NCaptionType::None)
        control.SetCaption("Caption", caption);
    return control;
}

std::vector<Row> Rows() {
    const auto plain = [](NControlType kind, NCaptionType caption = NCaptionType::None) {
        // Kind and caption are captured by copy, because the function is stored in a row and
        // called long after plain has returned.
        return [kind, caption](NControl& parent, uint8_t state) -> NControl& {
            return Plain(parent, state, kind, caption);
        };
    };
    std::vector<Row> rows = {
        {"window", {120, 50}, plain(NControlType::Window, NCaptionType::Normal), {}},
        {"panel", {120, 50}, plain(NControlType::Panel, NCaptionType::Small), {}},
        {"control", {120, 50}, plain(NControlType::Control, NCaptionType::Small), {}},
        {"edit", {120, 24}, plain(NControlType::Edit), {}},
        {"button", {84, 26}, plain(NControlType::Button), {}},
        {"caption button", {20, 18}, plain(NControlType::CaptionButton), {}},
        {"check box",
         {120, 22},
         [](NControl& parent, uint8_t state) -> NControl& {
             auto& box = parent.AddChild<Stated<NCheckBox>>(state, "box", NMakeTextContent("Check"));
             box.SetCheck(NCheckBoxState::On);
             return box;
         },
         {}},
        {"check box off",
         {120, 22},
         [](NControl& parent, uint8_t state) -> NControl& {
             return parent.AddChild<Stated<NCheckBox>>(state, "box", NMakeTextContent("Check"));
         },
         {}},
        {"tracker",
         {160, 22},
         [](NControl& parent, uint8_t state) -> NControl& {
             auto& tracker = parent.AddChild<Stated<NTracker>>(state, "tracker", Value(60));
             // Adds the value button to the options the tracker already has. The cast is needed
             // because the operator yields an int.
             tracker.SetOptions(static_cast<uint8_t>(tracker.GetOptions() | NControlValue::kValueButton));
             return tracker;
         },
         {}},
        {"range",
         {160, 22},
         [](NControl& parent, uint8_t state) -> NControl& {
             // Two values instead of one make the tracker show a range, here from 20 to 70.
             return parent.AddChild<Stated<NTracker>>(state, "range", Value(20), Value(70));
         },
         {}},
        {"progress bar",
         {160, 18},
         [](NControl& parent, uint8_t state) -> NControl& {
             auto& bar = parent.AddChild<Stated<NProgressBar>>(state, "progress", 0.0, 100.0);
             bar.SetValue(35);
             return bar;
         },
         {}},
        {"rotator",
         {40, 40},
         [](NControl& parent, uint8_t state) -> NControl& {
             return parent.AddChild<Stated<NRotator>>(state, "rotator", Value(70));
         },
         {}},
        {"knob",
         {112, 40},
         [](NControl& parent, uint8_t state) -> NControl& {
             return parent.AddChild<Stated<NKnob>>(state, "knob", Value(25));
         },
         {}},
        {"scroll bar",
         {160, 14},
         [](NControl& parent, uint8_t state) -> NControl& {
             return parent.AddChild<Stated<NScrollBar>>(state, "bar", NScrollBar::Direction::Horizontal, 0,
                                                        99, 30, 25, 1);
         },
         {}},
        {"tab set",
         {160, 28},
         plain(NControlType::TabSet),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             // Item rectangles are in the view's pixels and, unlike the control's size, are not
             // converted by the style. The tabs end at row 27, the last one of a control 28 high.
             style.PaintTab(control, drawer, {4, 4, 54, 27}, true);
             style.PaintTab(control, drawer, {56, 4, 106, 27}, false);
         }},
        {"menu bar",
         {160, 24},
         plain(NControlType::MenuBar),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             style.PaintMenuBarItem(control, drawer, {4, 2, 44, 21}, true, true);
             style.PaintMenuBarItem(control, drawer, {46, 2, 86, 21}, false, true);
             style.PaintMenuBarItem(control, drawer, {88, 2, 128, 21}, false, false);
         }},
        {"list box",
         {160, 70},
         plain(NControlType::ListBox),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             style.PaintListItem(control, drawer, {2, 2, 157, 22}, 4, false);
             // Painted before the check icon, whose rectangle {6, 27, 19, 40} lies within this
             // item and would otherwise be covered.
             style.PaintListItem(control, drawer, {2, 24, 157, 44}, 4 | 8, true);
             style.PaintListItem(control, drawer, {2, 46, 157, 66}, 8 | 32, false);
             style.PaintCheckIcon(control, drawer, NCheckBoxState::On, {6, 27, 19, 40});
         }},
        {"menu",
         {160, 48},
         plain(NControlType::Menu),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             style.PaintListItem(control, drawer, {2, 2, 157, 22}, 4 | 8, false);
             style.PaintListItem(control, drawer, {2, 24, 157, 44}, 4, true);
         }},
        {"tree",
         {160, 70},
         plain(NControlType::TreeControl),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             // One upright and one level line; the crosses come after them, since both crosses lie
             // over the upright line at column 12.
             style.PaintTreeLines(control, drawer, 12, 10, 12, 60);
             style.PaintTreeLines(control, drawer, 12, 36, 40, 36);
             style.PaintTreeCross(control, drawer, {5, 5, 19, 19}, true);
             style.PaintTreeCross(control, drawer, {5, 29, 19, 43}, false);
         }},
        {"splitters",
         {160, 30},
         plain(NControlType::NoBackground),
         [](NTexturedStyle& style, NControl& control, NDrawer& drawer) {
             // The kind has no background, so nothing but the four bars is painted. The value 2
             // goes with the two upright bars and 1 with the two lying ones.
             style.PaintSplitter(control, drawer, {0, 0, 5, 29}, 2, false);
             style.PaintSplitter(control, drawer, {10, 0, 15, 29}, 2, true);
             style.PaintSplitter(control, drawer, {20, 0, 159, 5}, 1, false);
             style.PaintSplitter(control, drawer, {20, 12, 159, 17}, 1, true);
         }},
    };
    return rows;
}

class TexturedGallery : public NGuiFixture {
protected:
    // The window only serves as the parent of the controls; the sheet's size does not depend on
    // it.
    TexturedGallery() : window_(MakeWindow({600, 400})) {
        style_.SetFont(Style().GetStdFont(NStdFont::Normal, nullptr, 0));
        LightLook(style_);
    }

    /// Paints the control's kind and its items through a view of `target` whose origin is `origin` and
    /// whose clip is `clip` (view coordinates).
    static void PaintInto(NTexturedStyle& style, NBitmap& target, NControl& control, const Row& row,
                          NPoint origin, const NRect& clip) {
        // Ties the drawer to the control and to the style being shown, which need not be the
        // fixture's own.
        NDrawerUsingStyle<NDrawerToNBitmap> bound(&control, style);
        bound.SetTarget(&target);
        // Drawing at (0, 0) of the view lands on origin in the target. The clip is set on the view
        // and therefore given in the same coordinates as the control's.
        NDrawer view(&bound, origin.x, origin.y);
        view.SetClipRect(clip);
        style.PaintControl(control, view);
        if (row.items)
            row.items(style, control, view);
        // The sheet is the target for one cell after another, so a clip left on it would cut off
        // the next control.
        target.ResetClipRect();
    }

    /// Every row in every draw state, each control also painted 3 pixels inside its rectangle through a
    /// moved view, which must leave everything outside that clip as it was; the sheet is saved as `file`.
    void PaintSheet(NTexturedStyle& style, const char* file) {
        const std::vector<Row> rows = Rows();
        // The widest row is 160, so the columns stand at least 16 apart. At 100 percent, six
        // columns and the margin make a sheet 8 + 6 x 176 = 1064 wide.
        constexpr int32_t kCell = 176;
        constexpr int32_t kMargin = 8;
        // The style's enlargement in percent: 100 converts to 150 at a factor of 1.5, and a cell
        // becomes 176 x 150 / 100 = 264 wide.
        const int32_t scale = style.ConvertSizeY(100);
        int32_t sheetHeight = kMargin;
        // A first pass over the rows adds up their heights, since the bitmap needs its full size
        // before anything is painted on it.
        for (const Row& row : rows)
            sheetHeight += row.size.height * scale / 100 + kMargin;
        // On the style's window colour: the window element's normal fill, else the light grey of the look.
        const NTexturedStateImages& window = style.GetElements().window.image.states[0];
        // An alpha of 0 means that the window element has no fill of its own.
        const NColor background = window.parameters.color.alpha != 0 ? window.parameters.color : kWindow;
        NBitmap sheet = SolidBitmap(kMargin + kCell * scale / 100 * static_cast<int32_t>(std::size(kStates)),
                                    sheetHeight, background);
        int32_t top = kMargin;
        for (const Row& row : rows) {
            const NSize size{style.ConvertSizeX(row.size.width), style.ConvertSizeY(row.size.height)};
            for (size_t column = 0; column < std::size(kStates); ++column) {
                SCOPED_TRACE(testing::Message() << row.name << " in draw state " << int{kStates[column]});
                NControl& control = row.make(window_, kStates[column]);
                control.StoreSize(size.width, size.height);
                // Leaves 10 pixels around the control, so that painting beyond its edges lands on
                // the canvas and is noticed.
                NBitmap canvas = BlackCanvas(size.width + 20, size.height + 20);
                PaintInto(style, canvas, control, row, {10, 10}, {3, 3, size.width - 4, size.height - 4});
                // The clip moved by the origin of 10: 3 + 10 = 13 on the left and width - 4 + 10 =
                // width + 6 on the right.
                EXPECT_TRUE(UntouchedOutside(canvas, {13, 13, size.width + 6, size.height + 6}, kBlack));
                // The second painting uses the whole control as its clip and is not checked, only
                // shown.
                PaintInto(style, sheet, control, row,
                          {kMargin + kCell * scale / 100 * static_cast<int32_t>(column), top},
                          NRectOfSize(size));
            }
            top += size.height + kMargin;
        }
        // Saved after the loops, so a failed expectation does not keep the sheet from being
        // written.
        SaveForViewing(sheet, file);
    }

    NPaintingStyle style_;
    NWindow& window_;
};

TEST_F(TexturedGallery, EveryKindInEveryStateKeepsToTheClipAndOrigin) {
    PaintSheet(style_, "gallery.png");
}

// Runs the same sheet for the built-in styles, at their own size and enlarged by half. A new style
// is set up for each pairing, so nothing scaled is carried over.
TEST_F(TexturedGallery, BuiltInStylesPaintEveryKindInEveryState) {
    const NResourceBlock block = NEmbeddedResourcePack();
    NMemoryStream library;
    // The bytes are borrowed, not copied, so they have to stay in place while the stream and the
    // pack read them. Borrow takes a pointer to changeable bytes, hence the cast.
    library.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
    NResourcePack pack;
    pack.LoadFromMemory(library);
    for (const NBuiltInStyle& builtIn : kBuiltInStyles)
        for (const char* factor : {"1", "1.5"}) {
            SCOPED_TRACE(testing::Message() << Utf8(builtIn.resourceName) << " at " << factor);
            NTexturedStyle style;
            // The style's resources and the two factors are loaded before Initialize is called.
            style.LoadResources(pack.GetResource(builtIn.resourceName).GetRawStream());
            NXMLItem settings("StyleConfiguration");
            settings.SetAttribute("ResizeX", factor);
            settings.SetAttribute("ResizeY", factor);
            // The qualified name calls the base class's version directly, even where a derived
            // style overrides it, so only the base settings are read.
            style.NBaseStyle::LoadSettings(settings);
            // An assertion rather than an expectation: after an exception the test ends here
            // instead of painting with a style that is only half set up.
            ASSERT_NO_THROW(style.Initialize(Manager()));
            // Name and factor are both part of the file name, so that no sheet overwrites another.
            const std::string file =
                std::string("gallery-") + Utf8(builtIn.resourceName) + "-" + factor + ".png";
            PaintSheet(style, file.c_str());
        }
}

} // namespace
