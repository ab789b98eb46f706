/*
 * Checks a textured style's painters pixel by pixel: a test fills the style's records with flat
 * colours or small solid images, adds a control to the fixture's window, paints it onto a black
 * canvas and compares chosen pixels. Geometry queries such as button rectangles, cursors and value
 * positions are checked beside the pixels, so that what is drawn and what the mouse meets agree.
 * One fixture paints whole controls; the one derived from it calls the item painters directly,
 * through a drawer whose draw state the test chooses. Records have to be filled before painting,
 * and black in a result means that nothing was painted there.
 */
#include "PaintingSupport.h"

#include "graphics/NDrawer.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NDrawerUsingStyle.h"
#include "gui/system/NSystemEvent.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NProgressBar.h"
#include "gui/widgets/NRotator.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTracker.h"
#include "support/NGuiFixture.h"
#include "values/NValueNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The range is fixed at 0 to 100, so a percent of 25 is also the fraction 0.25 of a bar's span.
// Ownership passes to the caller, which hands the value on to a widget.
NOwnedPointer<NValue> Value(double percent) {
    auto value = std::make_unique<NValueDouble>(NValueRef<double>(), 0.0, 100.0);
    value->Set(percent);
    return NOwnedPointer<NValue>(std::move(value));
}

/// A plain control of a kind, for the item painters and the kinds whose widget is not needed.
class PlainControl : public NControl {
public:
    // The kind alone decides which painter and record the style picks; there is no widget state
    // behind it, so painters that look for a value find none.
    PlainControl(NControl* parent, NControlType kind, NSize size) : NControl(parent, "plain") {
        SetControlType(kind);
        StoreSize(size.width, size.height);
    }
};

// GoogleTest builds a new fixture for each test, so records changed in one test do not leak into
// the next. Within a test they persist: loops that change a record between cases have to set it
// again each time.
class TexturedPainters : public NGuiFixture {
protected:
    TexturedPainters() : window_(MakeWindow({400, 300})) {}

    /// Paints the control's kind into a black canvas of its size.
    NBitmap Paint(NControl& control) { return PaintOnBlack(style_, control); }

    // Adds the control to the shared window and then stores its size directly, without a layout
    // pass. Controls of earlier calls stay in the window, but a test paints one control at a time,
    // so they do not disturb each other's canvases.
    template <class C, class... Args> C& Make(NSize size, Args&&... args) {
        C& control = window_.AddChild<C>(std::forward<Args>(args)...);
        control.StoreSize(size.width, size.height);
        return control;
    }

    // The height is always 10, so the rows run from 0 to 9 and row 5 is a sample inside the bar.
    NTracker& MakeTracker(int32_t width, double percent, bool valueButton) {
        auto& tracker = Make<NTracker>({width, 10}, "tracker", Value(percent));
        // The bit is cleared first and set again only on request, so the result does not depend on
        // the tracker's default options, and the other options survive. The casts are needed
        // because the bit operators promote to int.
        const auto options = static_cast<uint8_t>(tracker.GetOptions() & ~NControlValue::kValueButton);
        tracker.SetOptions(valueButton ? static_cast<uint8_t>(options | NControlValue::kValueButton)
                                       : options);
        return tracker;
    }

    /// Grey groove, green fill and a red value button 50 wide.
    void TrackerLook() {
        NTexturedTrackerElement& tracker = style_.Records().tracker;
        AddColorState(tracker.image, NElementState::Normal, kGrey);
        AddColorState(tracker.selector, NElementState::Normal, kGreen);
        // The returned state is still editable, which is how the button gets its width of 50
        // before any size factor.
        AddColorState(tracker.valueButton, NElementState::Normal, kRed).parameters.width = 50;
        tracker.enableValueButton = true;
    }

    NPaintingStyle style_;
    NWindow& window_;
};

// The button needs 1.3 times its width: 65 columns for a width of 50. A width of 60 fails this and
// 70 passes. The rectangle, the position mapping and the painting must all follow the same
// decision, or clicks would miss what is shown.
TEST_F(TexturedPainters, TrackerShowsItsValueButtonOnlyWhereItHasRoom) {
    TrackerLook();
    // 60 < 1.3 x 50: no button, the track is the whole width.
    NTracker& narrow = MakeTracker(60, 50, true);
    EXPECT_EQ(style_.GetTrackerValueButtonRectangle(narrow), kEmptyRect);
    // Without a button the mapping divides by the full width: 30 / 60 = 0.5.
    EXPECT_DOUBLE_EQ(style_.TrackerPositionToValue(narrow, 30), 0.5);
    EXPECT_TRUE(Near(Paint(narrow).PixelAt(59, 5), kGrey));

    NTracker& wide = MakeTracker(70, 50, true);
    // Rectangles include their last column and row, so 20 to 69 is 50 columns, flush with the
    // right edge of the 70.
    EXPECT_EQ(style_.GetTrackerValueButtonRectangle(wide), (NRect{20, 0, 69, 9}));
    NRect client;
    NRect content;
    // The client rectangle of a tracker with a button is the button itself, not the groove.
    style_.ComputeClientRectangles(wide, client, content);
    EXPECT_EQ(client, (NRect{20, 0, 69, 9}));
    // The bar ends at 18: its 19 columns map 0 to 1.
    EXPECT_DOUBLE_EQ(style_.TrackerPositionToValue(wide, 19), 1.0);
    const NBitmap canvas = Paint(wide);
    EXPECT_TRUE(Near(canvas.PixelAt(20, 5), kRed));
    EXPECT_TRUE(Near(canvas.PixelAt(69, 5), kRed));
    // Column 19 belongs to neither part: one black column separates the groove, 0 to 18, from the
    // button at 20.
    EXPECT_TRUE(Near(canvas.PixelAt(19, 5), kBlack));
    EXPECT_TRUE(Near(canvas.PixelAt(18, 5), kGrey));
    // Half of the span 18: the fill runs to column 9.
    EXPECT_TRUE(Near(canvas.PixelAt(9, 5), kGreen));
    EXPECT_TRUE(Near(canvas.PixelAt(10, 5), kGrey));

    // The button is the style's and the tracker's choice together.
    NTracker& without = MakeTracker(70, 50, false);
    // The style still enables the button and 70 columns are enough, so only the tracker's cleared
    // option can make this empty.
    EXPECT_EQ(style_.GetTrackerValueButtonRectangle(without), kEmptyRect);
    EXPECT_TRUE(Near(Paint(without).PixelAt(69, 5), kGrey));
}

TEST_F(TexturedPainters, ValueButtonGrowsWithTheSizeFactor) {
    TrackerLook();
    // The factor scales the button before the room test: 50 x 1.5 = 75, which needs 97.5 columns.
    style_.Base().resizeX = 1.5;
    // 75 columns at 1.5: too few for 1.3 x 75; 100 are enough.
    EXPECT_EQ(style_.GetTrackerValueButtonRectangle(MakeTracker(90, 50, true)), kEmptyRect);
    NTracker& wide = MakeTracker(100, 50, true);
    // The scaled button starts at 100 - 75 = 25. With the one-column gap at 24, the track keeps 24
    // columns, so position 24 maps to 24 / 24 = 1.
    EXPECT_EQ(style_.GetTrackerValueButtonRectangle(wide), (NRect{25, 0, 99, 9}));
    EXPECT_DOUBLE_EQ(style_.TrackerPositionToValue(wide, 24), 1.0);
}

TEST_F(TexturedPainters, TrackerPositionIsZeroWithoutASpan) {
    TrackerLook();
    // The border counts on both sides, so the span is the width less 20: 0, -5 and -20 for the
    // three widths below.
    style_.Records().tracker.borderSize = 10;
    for (const int32_t width : {20, 15, 0}) {
        SCOPED_TRACE(width);
        // The exact comparison with 0 also fails on infinity or NaN, so a division by the empty
        // span would be noticed.
        EXPECT_EQ(style_.TrackerPositionToValue(MakeTracker(width, 50, false), 12), 0.0);
    }
    // Positions in the borders lie outside 0 to 1; callers clamp.
    NTracker& tracker = MakeTracker(40, 50, false);
    // The span is 40 - 20 = 20 and starts at 10, so 5 gives (5 - 10) / 20 = -0.25 and 35 gives 25
    // / 20 = 1.25.
    EXPECT_DOUBLE_EQ(style_.TrackerPositionToValue(tracker, 5), -0.25);
    EXPECT_DOUBLE_EQ(style_.TrackerPositionToValue(tracker, 35), 1.25);
}

TEST_F(TexturedPainters, RangeBarsFillBetweenTheirEnds) {
    struct Case {
        const char* name;
        bool overlay;
    };
    for (const Case& c : {Case{"beside", false}, Case{"overlaid", true}}) {
        SCOPED_TRACE(c.name);
        NTexturedTrackerElement& tracker = style_.Records().tracker;
        AddColorState(tracker.image, NElementState::Normal, kBlue);
        // Half red, so that the groove under it shows.
        AddColorState(tracker.selector, NElementState::Normal, {0, 0, 255, 128});
        // With the overlay the groove is painted under the fill as well; without it the groove
        // leaves out the filled part, and the half-transparent fill blends with the black canvas
        // instead.
        tracker.selectorOverlay = c.overlay;
        // At 101 columns the span is 100, so the values 25 and 75 land exactly on columns 25 and
        // 75, both of which belong to the fill.
        auto& range = Make<NTracker>({101, 8}, "range", Value(25), Value(75));
        const NBitmap canvas = Paint(range);
        // Channels are in the order blue, green, red, alpha. Red at alpha 128 over blue leaves 127
        // of blue and gives 128 of red; over black only the 128 of red remains.
        const NColor fill = c.overlay ? NColor{127, 0, 128, 255} : NColor{0, 0, 128, 255};
        EXPECT_TRUE(Near(canvas.PixelAt(24, 4), kBlue));
        EXPECT_TRUE(Near(canvas.PixelAt(25, 4), fill));
        EXPECT_TRUE(Near(canvas.PixelAt(75, 4), fill));
        EXPECT_TRUE(Near(canvas.PixelAt(76, 4), kBlue));
    }
}

TEST_F(TexturedPainters, ProgressBarAtZeroStillShowsOneColumn) {
    NTexturedTrackerElement& bar = style_.Records().progressBar;
    AddColorState(bar.image, NElementState::Normal, kBlue);
    AddColorState(bar.selector, NElementState::Normal, kGreen);
    // The border moves the start of the fill to column 2. At zero the fill starts and ends there,
    // and since the end column is included, one green column remains.
    bar.borderSize = 2;
    auto& progress = Make<NProgressBar>({50, 8}, "progress", 0.0, 100.0);
    const NBitmap empty = Paint(progress);
    EXPECT_TRUE(Near(empty.PixelAt(1, 4), kBlue));
    EXPECT_TRUE(Near(empty.PixelAt(2, 4), kGreen));
    EXPECT_TRUE(Near(empty.PixelAt(3, 4), kBlue));
    // A value beyond the range fills past the end, which the bar's own rectangle cuts.
    progress.SetValue(250);
    const NBitmap over = Paint(progress);
    // Column 49 lies in the right border of 2, which a fill kept within the range would leave
    // blue. Green here shows that the fraction 2.5 is not limited before painting.
    EXPECT_TRUE(Near(over.PixelAt(49, 4), kGreen));
}

TEST_F(TexturedPainters, RotatorPointerStartsBelowTheCentre) {
    NTexturedRotaryElement& rotator = style_.Records().rotator;
    // With a base angle of 0 the value 0 points straight down, as y grows downwards; any other
    // base would turn all the expected points.
    rotator.baseAngle = 0.0;
    AddSolidImage(rotator.image, NElementState::Normal, 20, 20, kGrey);
    AddSolidImage(rotator.selector, NElementState::Normal, 4, 4, kRed);
    struct Case {
        const char* name;
        bool hasValue;
        double percent;
        // The point at half the radius from the centre (20, 20): y is 20 + 10 = 30 for 0, and half
        // a turn later 20 - 10 = 10. The opposite point must show the bare disc, which rules out a
        // pointer painted at both places.
        NPoint pointer;
        NPoint opposite;
    };
    // The disc fills the 40 x 40 control; the pointer orbits at half its radius of 20.
    const Case cases[] = {
        {"at 0", true, 0, {20, 30}, {20, 10}},
        {"at 0.5", true, 50, {20, 10}, {20, 30}},
        {"without a value", false, 0, {20, 30}, {20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both branches of the conditional the common type NControl, since neither
        // NRotator nor PlainControl converts to the other. Binding by reference keeps the real
        // control and copies nothing.
        NControl& control =
            c.hasValue ? static_cast<NControl&>(Make<NRotator>({40, 40}, "rotator", Value(c.percent)))
                       : Make<PlainControl>({40, 40}, NControlType::Rotator, NSize{40, 40});
        const NBitmap canvas = Paint(control);
        EXPECT_TRUE(Near(canvas.PixelAt(c.pointer.x, c.pointer.y), kRed, 6));
        EXPECT_TRUE(Near(canvas.PixelAt(c.opposite.x, c.opposite.y), kGrey, 6));
    }
}

TEST_F(TexturedPainters, RotatorDiscKeepsItsFittedSize) {
    NTexturedRotaryElement& rotator = style_.Records().rotator;
    AddSolidImage(rotator.image, NElementState::Normal, 10, 20, kGrey);
    // 10 x 20 fits a 40 x 30 control as 15 x 30 about the centre (20, 15).
    auto& control = Make<NRotator>({40, 30}, "rotator", Value(0));
    // The canvas is 10 pixels larger than the control on each side, and the view's origin is (10,
    // 10), so paint that spills over the control or ignores the origin shows up.
    NBitmap canvas = BlackCanvas(60, 50);
    NDrawerUsingStyle<NDrawerToNBitmap> bound(&control, style_);
    bound.SetTarget(&canvas);
    NDrawer view(&bound, 10, 10);
    style_.PaintControl(control, view);
    // The scale is the smaller of 40 / 10 and 30 / 20, so 1.5. The 15 columns about x 20 are 13 to
    // 27 and the 30 rows are 0 to 29, each moved by 10.
    EXPECT_TRUE(UntouchedOutside(canvas, {10 + 13, 10, 10 + 27, 10 + 29}, kBlack));
    EXPECT_TRUE(Near(canvas.PixelAt(10 + 13, 10), kGrey, 6));
    EXPECT_TRUE(Near(canvas.PixelAt(10 + 27, 10 + 29), kGrey, 6));
}

TEST_F(TexturedPainters, RotaryPartsWithoutAnImageAreSkipped) {
    // A selector alone sits on the centre; a disc alone paints without one.
    AddSolidImage(style_.Records().rotator.selector, NElementState::Normal, 4, 4, kRed);
    // Without a disc there is no radius to orbit at, so the value 30 does not move the pointer:
    // its 4 x 4 pixels stay at 18 to 21 in both directions.
    NBitmap pointerOnly = Paint(Make<NRotator>({40, 40}, "rotator", Value(30)));
    EXPECT_TRUE(UntouchedOutside(pointerOnly, {18, 18, 21, 21}, kBlack));
    EXPECT_TRUE(Near(pointerOnly.PixelAt(20, 20), kRed));

    // A knob of a definition without a knob, with or without a value, paints nothing.
    EXPECT_TRUE(UntouchedOutside(Paint(Make<NKnob>({60, 30}, "knob", Value(30))), kEmptyRect, kBlack));
    // An empty rectangle excuses no pixel, so the whole canvas has to stay black.
    EXPECT_TRUE(UntouchedOutside(Paint(Make<PlainControl>({60, 30}, NControlType::Knob, NSize{60, 30})),
                                 kEmptyRect, kBlack));
}

TEST_F(TexturedPainters, KnobPointerOrbitsItsDiscAtTheDiscsOwnSize) {
    NTexturedRotaryElement& knob = style_.Records().knob;
    // Zero puts the pointer of value 0 straight below the disc's centre, as for the rotator.
    knob.baseAngle = 0.0;
    AddSolidImage(knob.image, NElementState::Normal, 30, 30, kGrey);
    AddSolidImage(knob.selector, NElementState::Normal, 4, 4, kRed);
    struct Case {
        int32_t height;
        int32_t discTop;
    };
    // As high as its disc, and taller (a larger size factor): the disc stays 30 x 30, centred down the knob.
    for (const Case& c : {Case{30, 0}, Case{40, 5}}) {
        SCOPED_TRACE(c.height);
        // The disc stays at the left, in columns 0 to 29, and is not enlarged to fit as a
        // rotator's is. In a height of 40 its top is (40 - 30) / 2 = 5.
        const NBitmap canvas = Paint(Make<NKnob>({60, c.height}, "knob", Value(0)));
        EXPECT_TRUE(UntouchedOutside(canvas, {0, c.discTop, 29, c.discTop + 29}, kBlack));
        // The pointer half the disc's radius of 15 below its centre.
        EXPECT_TRUE(Near(canvas.PixelAt(15, c.discTop + 15 + 7), kRed));
        EXPECT_TRUE(Near(canvas.PixelAt(15, c.discTop + 8), kGrey));
    }
}

TEST_F(TexturedPainters, ScrollBarCursorTestsTheArrowZonesFirst) {
    style_.Records().hScrollBar.arrowSize = 12;
    auto& bar = Make<NScrollBar>({100, 14}, "bar", NScrollBar::Direction::Horizontal, 0, 99, 40, 10, 1);
    // Nothing is painted in this test, so the thumb has to be placed by hand before its ends are
    // read. The 12 matches the style's arrow size.
    bar.ComputeThumb(12, 8);
    const int32_t middle = (bar.GetThumbStart() + bar.GetThumbEnd()) / 2;
    struct Case {
        int32_t x;
        NStdCursor cursor;
    };
    // The samples are one in each arrow zone, x 88 just short of the right zone, the bare track at
    // 20 and the thumb. The position 88 = 100 - 12 still counts as track.
    for (const Case& c : {Case{5, NStdCursor::Link}, Case{95, NStdCursor::Link}, Case{88, NStdCursor::Arrow},
                          Case{20, NStdCursor::Arrow}, Case{middle, NStdCursor::Move}})
        EXPECT_EQ(style_.GetScrollBarCursor(bar, c.x, 7), c.cursor) << c.x;
    // A thumb reaching into an arrow zone: the zone still answers link.
    bar.ComputeThumb(0, 8);
    bar.SetPosition(0, false);
    // Placed again because the thumb's start depends on the position just set. An arrow size of 0,
    // against the style's 12, lets the thumb begin at column 0.
    bar.ComputeThumb(0, 8);
    // Without a thumb over x 2 the link cursor below would say nothing about which test comes
    // first.
    ASSERT_EQ(bar.GetThumbStart(), 0);
    EXPECT_EQ(style_.GetScrollBarCursor(bar, 2, 7), NStdCursor::Link);
}

TEST_F(TexturedPainters, ScrollBarsPaintTheirThumbAndStepByTheirOwnArrowZones) {
    NTexturedScrollBarElement& vertical = style_.Records().vScrollBar;
    AddColorState(vertical.image, NElementState::Normal, kBlue);
    AddColorState(vertical.locator, NElementState::Normal, kWhite);
    vertical.arrowSize = 20;
    vertical.minimalThumbLength = 10;
    // The two arrow sizes differ on purpose: a press at 10 is inside a zone of 20 but outside one
    // of 5, so the step shows which record was used.
    style_.Records().hScrollBar.arrowSize = 5;
    auto& bar = Make<NScrollBar>({14, 120}, "bar", NScrollBar::Direction::Vertical, 0, 99, 50, 10, 3);
    // Painting comes before the thumb is read: this test does not place the thumb itself and
    // relies on the paint to do it.
    const NBitmap canvas = Paint(bar);
    ASSERT_LT(bar.GetThumbStart(), bar.GetThumbEnd());
    // The thumb may not enter the upper arrow zone, rows 0 to 19.
    EXPECT_GE(bar.GetThumbStart(), 20);
    EXPECT_TRUE(Near(canvas.PixelAt(7, bar.GetThumbStart()), kWhite));
    EXPECT_TRUE(Near(canvas.PixelAt(7, bar.GetThumbEnd()), kWhite));
    EXPECT_TRUE(Near(canvas.PixelAt(7, bar.GetThumbStart() - 1), kBlue));
    EXPECT_TRUE(Near(canvas.PixelAt(7, bar.GetThumbEnd() + 1), kBlue));

    // A press 10 pixels down lies in the vertical bar's arrow zone of 20: one step back.
    NSystemEvent press;
    press.type = NSystemEventType::LeftButtonDown;
    // Events carry window coordinates, so the bar's own position is added to the point meant
    // within it.
    press.x = bar.GetWindowX() + 7;
    press.y = bar.GetWindowY() + 10;
    // The result is the new position: 50 less one step of 3. The page size of 10 plays no part in
    // an arrow zone.
    EXPECT_EQ(style_.ProcessScrollBarMouse(bar, press), 47);
}

TEST_F(TexturedPainters, CheckBoxesPaintTheMarkOfTheirState) {
    NTexturedStyle::Elements& records = style_.Records();
    for (NTexturedCheckElement* group : {&records.checkBox, &records.radioButton})
        AddColorState(group->image, NElementState::Normal, kGrey);
    // Each mark has a colour of its own, so the sampled pixel tells both the state and whether the
    // check box or the radio button record was used.
    AddSolidImage(records.checkBox.on, NElementState::Normal, 8, 8, kGreen);
    AddSolidImage(records.checkBox.off, NElementState::Normal, 8, 8, kRed);
    AddSolidImage(records.checkBox.grayed, NElementState::Normal, 8, 8, kBlue);
    AddSolidImage(records.radioButton.on, NElementState::Normal, 8, 8, kWhite);
    AddSolidImage(records.radioButton.off, NElementState::Normal, 8, 8, kYellow);
    struct Case {
        NCheckBoxState state;
        bool grouped;
        NColor mark;
    };
    const Case cases[] = {
        {NCheckBoxState::On, false, kGreen},    {NCheckBoxState::Off, false, kRed},
        {NCheckBoxState::Grayed, false, kBlue}, {NCheckBoxState::On, true, kWhite},
        {NCheckBoxState::Off, true, kYellow},
    };
    NCheckBoxGroup group;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << c.grouped);
        auto& box = Make<NCheckBox>({60, 20}, "box", NMakeTextContent("box"));
        // Lets the box take the grayed state, which one of the cases sets.
        box.SetThreeState(true);
        if (c.grouped)
            group.Add(box);
        // The state is set after the box has joined its group, so the paint sees the final state
        // and the final look together.
        box.SetCheck(c.state);
        const NBitmap canvas = Paint(box);
        // The mark's strip is the 13 columns 0 to 12; the 8 x 8 mark sits in its middle.
        EXPECT_TRUE(Near(canvas.PixelAt(6, 10), c.mark));
        EXPECT_TRUE(Near(canvas.PixelAt(30, 10), kGrey));
    }
    // A box's own image for its state replaces the style's mark.
    auto& own = Make<NCheckBox>({60, 20}, "own", NMakeTextContent("own"));
    NBitmap image = SolidBitmap(6, 6, kYellow);
    // The image is passed by address and stays alive until the paint below is done. The style's
    // mark for this state is red, so yellow can only come from the box.
    own.SetStateImage(NCheckBoxState::Off, &image, 255);
    EXPECT_TRUE(Near(Paint(own).PixelAt(6, 10), kYellow));
}

// Item painters get a drawer and a rectangle besides the control, so these tests call them
// directly instead of painting the whole control.
class TexturedItemPainters : public TexturedPainters {
protected:
    /// Paints with `paint` into a black canvas of `size` through a drawer bound to `control` whose draw
    /// state is `drawState`.
    template <class F> NBitmap PaintItem(NControl& control, NSize size, uint8_t drawState, F paint) {
        NBitmap canvas = BlackCanvas(size.width, size.height);
        NDrawerUsingStyle<NDrawerToNBitmap> drawer(&control, style_);
        drawer.SetTarget(&canvas);
        // The state is set on the drawer, not on the control, so a disabled look can be painted
        // without disabling anything.
        drawer.SetDrawState(drawState);
        paint(drawer);
        return canvas;
    }
};

// A row is painted in two layers: the selection first, then the selector if the row is current.
// The edge pixel shows the lower layer and the middle pixel the upper one.
TEST_F(TexturedItemPainters, ListRowsPaintSelectionThenSelector) {
    NTexturedStyle::Elements& records = style_.Records();
    AddColorState(records.listControl.selectedItem, NElementState::Normal, kBlue);
    AddColorState(records.listControl.selectedItem, NElementState::Disabled, kGrey);
    // The selector leaves a column on each side, where the selection shows.
    AddColorState(records.listControl.selector, NElementState::Normal, kWhite).parameters.rectangleBorderX =
        1;
    AddColorState(records.menuList.selectedItem, NElementState::Normal, kRed);
    struct Case {
        const char* name;
        NControlType kind;
        // In these cases bit 8 brings the selection, and bit 4 decides between its normal and its
        // disabled image: 4 | 8 gives blue, 8 alone grey, 4 alone no selection.
        uint8_t flags;
        bool current;
        NColor edge;
        NColor middle;
    };
    const Case cases[] = {
        {"plain", NControlType::ListBox, 4, false, kBlack, kBlack},
        {"selected", NControlType::ListBox, 4 | 8, false, kBlue, kBlue},
        {"selected and current", NControlType::ListBox, 4 | 8, true, kBlue, kWhite},
        {"current", NControlType::ListBox, 4, true, kBlack, kWhite},
        {"disabled item", NControlType::ListBox, 8, false, kGrey, kGrey},
        {"menu row", NControlType::Menu, 4 | 8, false, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& control = Make<PlainControl>({20, 10}, c.kind, NSize{20, 10});
        // The drawer is enabled in every case, so the grey of the disabled item comes from the
        // row's flags alone. The menu row shows that the control's kind chooses the record.
        const NBitmap canvas = PaintItem(control, {20, 10}, kDrawEnabled, [&](NDrawer& drawer) {
            style_.PaintListItem(control, drawer, {0, 0, 19, 9}, c.flags, c.current);
        });
        EXPECT_TRUE(Near(canvas.PixelAt(0, 5), c.edge));
        EXPECT_TRUE(Near(canvas.PixelAt(10, 5), c.middle));
    }
}

TEST_F(TexturedItemPainters, BarItemsTabsAndSplittersPickTheirElementAndState) {
    NTexturedStyle::Elements& records = style_.Records();
    AddColorState(records.menuBar.item, NElementState::Normal, kGrey);
    AddColorState(records.menuBar.item, NElementState::Disabled, kBlack);
    AddColorState(records.menuBar.selectedItem, NElementState::Normal, kBlue);
    AddColorState(records.menuBar.selectedItem, NElementState::Disabled, kRed);
    AddColorState(records.tabSet.item, NElementState::Normal, kGrey);
    AddColorState(records.tabSet.selectedItem, NElementState::Normal, kWhite);
    AddColorState(records.splitter.hImage, NElementState::Normal, kGreen);
    AddColorState(records.splitter.hImage, NElementState::Clicked, kYellow);
    AddColorState(records.splitter.vImage, NElementState::Normal, kBlue);
    // One menu bar control serves for the tabs and splitters too: the painter that is called picks
    // the record, not the kind of the control.
    auto& control = Make<PlainControl>({10, 10}, NControlType::MenuBar, NSize{10, 10});
    const NRect rectangle{0, 0, 9, 9};
    const auto paintedColor = [&](auto paint) {
        return PaintItem(control, {10, 10}, kDrawEnabled, paint).PixelAt(5, 5);
    };
    // A disabled item shows its disabled image in an enabled bar.
    EXPECT_TRUE(
        Near(paintedColor([&](NDrawer& d) { style_.PaintMenuBarItem(control, d, rectangle, true, false); }),
             kRed));
    // The last two arguments are selected and enabled, in that order; compare the red of true,
    // false above with the blue here.
    EXPECT_TRUE(
        Near(paintedColor([&](NDrawer& d) { style_.PaintMenuBarItem(control, d, rectangle, true, true); }),
             kBlue));
    EXPECT_TRUE(
        Near(paintedColor([&](NDrawer& d) { style_.PaintMenuBarItem(control, d, rectangle, false, true); }),
             kGrey));
    EXPECT_TRUE(
        Near(paintedColor([&](NDrawer& d) { style_.PaintTab(control, d, rectangle, true); }), kWhite));
    EXPECT_TRUE(
        Near(paintedColor([&](NDrawer& d) { style_.PaintTab(control, d, rectangle, false); }), kGrey));
    // Direction 1 takes the horizontal image and 2 the vertical one; the last argument switches to
    // the clicked state.
    EXPECT_TRUE(Near(paintedColor([&](NDrawer& d) { style_.PaintSplitter(control, d, rectangle, 1, false); }),
                     kGreen));
    EXPECT_TRUE(Near(paintedColor([&](NDrawer& d) { style_.PaintSplitter(control, d, rectangle, 1, true); }),
                     kYellow));
    EXPECT_TRUE(Near(paintedColor([&](NDrawer& d) { style_.PaintSplitter(control, d, rectangle, 2, false); }),
                     kBlue));
}

TEST_F(TexturedItemPainters, CheckIconsTakeTheDrawStateFactor) {
    NTexturedCheckIcons& icons = style_.Records().checkIcons;
    icons.on = SolidBitmap(4, 4, kWhite);
    icons.off = SolidBitmap(4, 4, kRed);
    icons.grayed = SolidBitmap(4, 4, kBlue);
    // White at alpha 200 over black gives 200 in each channel, the base of all the expected
    // colours below.
    icons.alpha = 200;
    auto& control = Make<PlainControl>({16, 16}, NControlType::ListBox, NSize{16, 16});
    struct Case {
        NCheckBoxState state;
        uint8_t drawState;
        NColor expected;
        // Empty means that the icons have no disabled alpha of their own and the drawer's general
        // factor applies: 200 x 0.5 = 100, against 200 x 0.8 = 160 with one.
        std::optional<float> ownDisabledAlpha = std::nullopt;
    };
    const Case cases[] = {
        {NCheckBoxState::On, kDrawEnabled, {200, 200, 200, 255}},
        {NCheckBoxState::Off, kDrawEnabled, {0, 0, 200, 255}},
        {NCheckBoxState::Grayed, kDrawEnabled, {200, 0, 0, 255}},
        // The disabled factor 0.5 halves the icons' alpha.
        {NCheckBoxState::On, 0, {100, 100, 100, 255}},
        // The icons' own disabled alpha takes the factor's place when disabled, and only then.
        {NCheckBoxState::On, 0, {160, 160, 160, 255}, 0.8F},
        {NCheckBoxState::On, kDrawEnabled, {200, 200, 200, 255}, 0.8F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Assigned in every case, also when empty, as the icons are shared and a value from an
        // earlier case would otherwise remain.
        icons.disabledAlpha = c.ownDisabledAlpha;
        const NBitmap canvas = PaintItem(control, {16, 16}, c.drawState, [&](NDrawer& drawer) {
            style_.PaintCheckIcon(control, drawer, c.state, {2, 2, 13, 13});
        });
        EXPECT_TRUE(Near(canvas.PixelAt(8, 8), c.expected, 6));
        // The 4 x 4 icon is stretched to the 12 x 12 box and may not go beyond it.
        EXPECT_TRUE(UntouchedOutside(canvas, {2, 2, 13, 13}, kBlack));
    }
}

TEST_F(TexturedItemPainters, CheckIconsTakeTheLargestSetThatFitsTheBox) {
    NTexturedCheckIcons& icons = style_.Records().checkIcons;
    icons.on = SolidBitmap(4, 4, kWhite);
    icons.larger.resize(2);
    // The larger sets are listed from the largest down, and the base set above is the smallest. A
    // set has to fit in both directions: a box of 9 x 11 is too narrow for 12 x 12 and takes the 8
    // x 8 set.
    icons.larger[0].on = SolidBitmap(12, 12, kBlue);
    icons.larger[1].on = SolidBitmap(8, 8, kRed);
    auto& control = Make<PlainControl>({16, 16}, NControlType::ListBox, NSize{16, 16});
    struct Case {
        NRect box;
        NColor expected;
    };
    const Case cases[] = {
        {{2, 2, 13, 13}, kBlue}, // 12 x 12: the largest set
        {{2, 2, 10, 12}, kRed},  // 9 x 11: the next one
        {{2, 2, 8, 8}, kWhite},  // 7 x 7: the smallest, stretched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.right);
        const NBitmap canvas = PaintItem(control, {16, 16}, kDrawEnabled, [&](NDrawer& drawer) {
            style_.PaintCheckIcon(control, drawer, NCheckBoxState::On, c.box);
        });
        // The point (5, 5) lies inside the icon in all three cases, whether it is centred or
        // stretched.
        EXPECT_TRUE(Near(canvas.PixelAt(5, 5), c.expected, 6));
        EXPECT_TRUE(UntouchedOutside(canvas, c.box, kBlack));
    }
}

TEST_F(TexturedItemPainters, TreeLinesAndCrossesKeepToTheRowsClip) {
    NTexturedTreeLook& look = style_.Records().treeLook;
    look.lineColor = kWhite;
    look.fillColor = kBlue;
    look.crossOffset = 3;
    auto& tree = Make<PlainControl>({60, 60}, NControlType::TreeControl, NSize{60, 60});
    // A row 10 high painted through a view whose origin is (7, 3) and whose clip is the row.
    NBitmap canvas = BlackCanvas(60, 60);
    NDrawerUsingStyle<NDrawerToNBitmap> bound(&tree, style_);
    bound.SetTarget(&canvas);
    NDrawer row(&bound, 7, 3);
    // The clip is in the view's coordinates. Moved by the origin (7, 3) it becomes columns 7 to 47
    // and rows 13 to 22 of the canvas, the rectangle checked below.
    row.SetClipRect({0, 10, 40, 19});
    // Both lines run far beyond the row, and the cross's box, rows 5 to 25, is taller than the
    // clip, so each of the three calls would leave the row if the clip were ignored.
    style_.PaintTreeLines(tree, row, 5, -1000, 5, 1000);
    style_.PaintTreeLines(tree, row, -50, 12, 500, 12);
    style_.PaintTreeCross(tree, row, {10, 5, 30, 25}, false);
    EXPECT_TRUE(UntouchedOutside(canvas, {7, 13, 47, 22}, kBlack));
    // The vertical line at x 5 + 7, the horizontal one at y 12 + 3, the cross's bars through (20, 15) + (7,
    // 3).
    EXPECT_TRUE(Near(canvas.PixelAt(12, 20), kWhite, 1) || Near(canvas.PixelAt(12, 19), kWhite, 1));
    // Only some brightness is asked for here, as the horizontal line need not be fully white at
    // this column.
    EXPECT_GT(canvas.PixelAt(42, 15).red, 100);
    EXPECT_TRUE(Near(canvas.PixelAt(27, 18), kWhite));
    EXPECT_TRUE(Near(canvas.PixelAt(22, 18), kWhite));
    EXPECT_TRUE(Near(canvas.PixelAt(27, 21), kWhite));
    // Closed: the upright bar too; open: the filled disc shows beside the bar.
    NBitmap open = BlackCanvas(60, 60);
    NDrawerUsingStyle<NDrawerToNBitmap> openDrawer(&tree, style_);
    openDrawer.SetTarget(&open);
    // Painted without a view or a row clip, so the cross's centre is at (20, 15) of the canvas
    // itself.
    style_.PaintTreeCross(tree, openDrawer, {10, 5, 30, 25}, true);
    EXPECT_TRUE(Near(open.PixelAt(20, 15), kWhite));
    EXPECT_TRUE(Near(open.PixelAt(20, 12), kBlue, 6));
}

} // namespace
