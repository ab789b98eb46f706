/*
 * Checks how a textured style paints whole controls and which measures it reports for them:
 * frames, caption bands and texts, size grips, client rectangles and collapsed sizes. Tests write
 * the wanted numbers into the style's records, make a StateControl as a child of the fixture's
 * window, then either paint it on black and read pixels or ask the style for a measure. The panel
 * frame is blue and holds no red, so red found in a caption band comes from the band's fill or its
 * text.
 */
#include "PaintingSupport.h"

#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

namespace {

/// A plain control of any kind that reports the draw state it is given.
class StateControl : public NControl {
public:
    // A draw state of 0, without kDrawEnabled, makes a disabled control.
    StateControl(NControl* parent, NControlType kind, NSize size, uint8_t drawState = kDrawEnabled)
        : NControl(parent, "state"), drawState_(drawState) {
        SetControlType(kind);
        StoreSize(size.width, size.height);
    }
    // Answers with the fixed state, so that the painting depends neither on the real focus nor on
    // the mouse.
    uint8_t GetDrawState() override { return drawState_; }

private:
    uint8_t drawState_;
};

class TexturedFrames : public NGuiFixture {
protected:
    // The base fixture is built first, which is why its window and its standard font can be used
    // here. The tests change the records of style_ only, and each test gets a fresh fixture.
    TexturedFrames() : window_(MakeWindow({300, 200})) {
        style_.SetFont(Style().GetStdFont(NStdFont::Normal, nullptr, 0));
        AddColorState(style_.Records().panel.image, NElementState::Normal, kBlue);
    }

    NBitmap Paint(NControl& control) { return PaintOnBlack(style_, control); }

    // The control is created in window_ and the test gets only a reference. Loops call this once
    // per case, so the window gathers children, but Paint is given the one control to paint.
    StateControl& Make(NControlType kind, NSize size, uint8_t drawState = kDrawEnabled) {
        return window_.AddChild<StateControl>(kind, size, drawState);
    }

    /// The normal caption of panels: a band 16 high with nothing painted in it, white centred text.
    NTexturedCaptionElement& NormalPanelCaption() {
        // Index 1 is the Normal caption type, between Small at 0 and Large at 2. The record is
        // returned by reference so that a test can change single fields; calling again resets the
        // fields set here and leaves others, such as a fill added meanwhile.
        NTexturedCaptionElement& caption = style_.Records().panel.captions[1];
        StateOf(caption, NElementState::Normal).present = true;
        StateOf(caption, NElementState::Normal).parameters.height = 16;
        caption.captionHeight = 16;
        caption.captionImageHeight = 16;
        caption.captionTextColor = kWhite;
        return caption;
    }

    NPaintingStyle style_;
    NWindow& window_;
};

/// The first column of the top `rows` rows with a pixel whose red is above `threshold`; -1 when none.
int32_t FirstInkColumn(const NBitmap& canvas, int32_t rows, int threshold = 200) {
    // Columns are the outer loop, so the result is the leftmost ink in whichever row it lies. The
    // rows asked for must not exceed the canvas height.
    for (int32_t x = 0; x < canvas.Width(); ++x)
        for (int32_t y = 0; y < rows; ++y)
            if (canvas.PixelAt(x, y).red > threshold)
                return x;
    return -1;
}

TEST_F(TexturedFrames, WithoutACaptionTypeOnlyTheFrameIsPainted) {
    NormalPanelCaption();
    StateControl& panel = Make(NControlType::Panel, {60, 40});
    // The control has a text and the record a caption, so the missing type alone has to keep the
    // band away.
    panel.SetCaption("AB", NCaptionType::None);
    const NBitmap canvas = Paint(panel);
    // The empty rectangle exempts no pixel, so the whole canvas has to be blue.
    EXPECT_TRUE(UntouchedOutside(canvas, kEmptyRect, kBlue));
}

// The band is half transparent, which makes what lies beneath it visible. With the flag true the
// frame begins below the band and red 128 stands over black; with false the frame runs beneath it
// and 255 x 127 / 255 = 127 of its blue remains.
TEST_F(TexturedFrames, CaptionBandLiesUnderOrOverTheFrame) {
    for (const bool under : {true, false}) {
        SCOPED_TRACE(under);
        NTexturedCaptionElement& caption = NormalPanelCaption();
        AddColorState(caption, NElementState::Normal, {0, 0, 255, 128});
        caption.backgroundUnderCaption = under;
        StateControl& panel = Make(NControlType::Panel, {60, 40});
        // Sets a type but no text, so no letters can cover the pixels read.
        panel.SetCaptionType(NCaptionType::Normal);
        const NBitmap canvas = Paint(panel);
        // Half red over the black canvas, or over the blue frame.
        EXPECT_TRUE(Near(canvas.PixelAt(30, 8), under ? NColor{0, 0, 128, 255} : NColor{127, 0, 128, 255}));
        EXPECT_TRUE(Near(canvas.PixelAt(30, 15), under ? NColor{0, 0, 128, 255} : NColor{127, 0, 128, 255}));
        // The band takes rows 0 to 15, so row 16 is the first with the frame alone in both cases.
        EXPECT_TRUE(Near(canvas.PixelAt(30, 16), kBlue));
    }
}

TEST_F(TexturedFrames, CaptionTextIsCentredOrAtTheLeftOfTheBand) {
    // Before the caption panel exists the band is the caption's; "AB" is 12 pixels wide, the control 100.
    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred);
        NormalPanelCaption().centerText = centred;
        StateControl& panel = Make(NControlType::Panel, {100, 40});
        panel.SetCaption("AB", NCaptionType::Normal);
        // Centred, the text starts at (100 - 12) / 2 = 44.
        EXPECT_EQ(FirstInkColumn(Paint(panel), 16), centred ? 44 : 0);
    }
}

// Painting rich text in the caption's colour must not leave traces in the content, which the
// control shares with whoever else holds it. The font id has to be the same afterwards, and so
// does the block, which shows that no private copy was put in its place.
TEST_F(TexturedFrames, RichCaptionIsPaintedInTheCaptionsColourAndLeftAsItWas) {
    NormalPanelCaption().captionTextColor = NColor{0, 0, 255, 255};
    StateControl& panel = Make(NControlType::Panel, {100, 40});
    panel.SetCaptionType(NCaptionType::Normal);
    NContentRef rich = NMakeTextContent("");
    // SetSTML changes the content, so it is called on a private copy before the content is given
    // to the panel.
    rich.MakePrivate().SetSTML("AB");
    panel.SetCaptionContent(rich);
    const int32_t fontBefore = panel.GetCaptionContent()->GetFontId();
    const NBitmap canvas = Paint(panel);
    const int32_t first = FirstInkColumn(canvas, 16);
    // Red text over the blue frame, centred as the plain text is.
    EXPECT_NEAR(first, 44, 1);
    EXPECT_EQ(panel.GetCaptionContent()->GetFontId(), fontBefore);
    EXPECT_EQ(panel.GetCaptionContent().GetBlock(), rich.GetBlock());
}

// The draw state 0 disables the panel, and the text's alpha is halved: 255 x 0.5 gives about 127
// of red.
TEST_F(TexturedFrames, DisabledCaptionTextTakesTheDisabledFactor) {
    NormalPanelCaption().captionTextColor = NColor{0, 0, 255, 255};
    StateControl& panel = Make(NControlType::Panel, {100, 40}, 0);
    panel.SetCaption("AB", NCaptionType::Normal);
    const NBitmap canvas = Paint(panel);
    // The maximum is taken because the smoothed edges of letters hold less red than their full
    // strokes.
    int maxRed = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 100; ++x)
            maxRed = std::max<int>(maxRed, canvas.PixelAt(x, y).red);
    // Red at alpha 255 x 0.5 over the blue frame.
    EXPECT_NEAR(maxRed, 127, 2);
}

// Being resizable in one direction is enough for the grip. In a 40 x 30 window it keeps to {33,
// 23, 37, 27}, a 5 x 5 square that ends 2 pixels before the last column 39 and the last row 29.
TEST_F(TexturedFrames, OnlyAResizableWindowHasASizeGrip) {
    struct Case {
        bool x;
        bool y;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << c.y);
        // The window element has no look in this fixture, so anything that is not black belongs to
        // the grip.
        StateControl& window = Make(NControlType::Window, {40, 30});
        window.EditState().resizableX = c.x;
        window.EditState().resizableY = c.y;
        const NBitmap canvas = Paint(window);
        if (c.x || c.y) {
            // The shape colour at (255 + 1) x 180 / 256 = 180 over black.
            const NColor shape = NPaintingStyle::kShape;
            // Over black, an alpha of 180 leaves channel x 180 / 255; the product is computed as
            // int and cannot overflow a byte before the division.
            const auto mixed = [](uint8_t channel) { return static_cast<uint8_t>(channel * 180 / 255); };
            EXPECT_TRUE(
                Near(canvas.PixelAt(36, 26), {mixed(shape.blue), mixed(shape.green), mixed(shape.red), 255}));
            EXPECT_TRUE(UntouchedOutside(canvas, {33, 23, 37, 27}, kBlack));
        } else {
            EXPECT_TRUE(UntouchedOutside(canvas, kEmptyRect, kBlack));
        }
    }
}

// The band's height is captionHeight, plus topBorder unless the last argument is true. Type 1
// gives 10 + 1 = 11, and 14 with the border of 3. List boxes and trees have captions too, while
// kinds without caption frames, the type None and a type outside the three records give 0.
TEST_F(TexturedFrames, CaptionHeightsOfTheKindsWithCaptionFrames) {
    NTexturedStyle::Elements& records = style_.Records();
    for (NTexturedFrameElement* group :
         {&records.window, &records.panel, &records.control, &records.menu, &records.edit})
        for (int32_t type = 0; type < 3; ++type) {
            group->captions[static_cast<size_t>(type)].captionHeight = 10 + type;
            group->captions[static_cast<size_t>(type)].topBorder = 3;
        }
    struct Case {
        NControlType kind;
        NCaptionType type;
        int32_t withBorder;
    };
    const Case cases[] = {
        {NControlType::Window, NCaptionType::Small, 13},
        {NControlType::Panel, NCaptionType::Normal, 14},
        {NControlType::Control, NCaptionType::Large, 15},
        {NControlType::ListBox, NCaptionType::Small, 13},
        {NControlType::TreeControl, NCaptionType::Large, 15},
        {NControlType::Menu, NCaptionType::Normal, 14},
        {NControlType::Edit, NCaptionType::Small, 13},
        {NControlType::Switcher, NCaptionType::Small, 0},
        {NControlType::Button, NCaptionType::Normal, 0},
        {NControlType::Panel, NCaptionType::None, 0},
        {NControlType::Panel, static_cast<NCaptionType>(7), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << "/" << static_cast<int>(c.type));
        EXPECT_EQ(style_.GetCaptionHeight(c.kind, c.type, false), c.withBorder);
        // A height of 0 stays 0; the border is not taken off it.
        EXPECT_EQ(style_.GetCaptionHeight(c.kind, c.type, true), c.withBorder == 0 ? 0 : c.withBorder - 3);
    }
    // The switcher has its caption element (the edit's) even so.
    EXPECT_EQ(style_.GetCaptionElement(NControlType::Switcher, NCaptionType::Small),
              &records.edit.captions[0]);
    EXPECT_EQ(style_.GetCaptionElement(NControlType::Static, NCaptionType::Small), nullptr);
}

// The four numbers are the borders in x and y, then an offset in x and y. For the 50 x 40 panel,
// {0, 0, 49, 39} shrinks by 2 and 3 to {2, 3, 47, 36} and then moves by (4, 5) to {6, 8, 51, 41}.
// The rotator skips the shrinking and only moves by (-1, 2).
TEST_F(TexturedFrames, ClientRectanglesFollowTheKindsBordersAndContentOffset) {
    NKindBorders& panelBorders = style_.Records().kindBorders[static_cast<size_t>(NControlType::Panel)];
    panelBorders = {2, 3, 4, 5};
    NKindBorders& rotatorBorders = style_.Records().kindBorders[static_cast<size_t>(NControlType::Rotator)];
    rotatorBorders = {6, 6, -1, 2};
    NRect client;
    NRect content;
    style_.ComputeClientRectangles(Make(NControlType::Panel, {50, 40}), client, content);
    EXPECT_EQ(client, (NRect{6, 8, 51, 41}));
    EXPECT_EQ(content, client);
    // A rotator's rectangles are the whole control, borders aside.
    style_.ComputeClientRectangles(Make(NControlType::Rotator, {30, 20}), client, content);
    EXPECT_EQ(client, (NRect{-1, 2, 28, 21}));
    EXPECT_EQ(content, client);
    int32_t x = 0;
    int32_t y = 0;
    style_.GetBorderSize(NControlType::Panel, 5, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    // A kind beyond the known ones has to write zeros; x and y still hold 2 and 3 from the call
    // before.
    style_.GetBorderSize(static_cast<NControlType>(40), 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A pressed button's rectangle moves as a whole by the record's distances, and its size stays:
// {10, 10, 20, 20} by (2, 1) becomes {12, 11, 22, 21}. Distances may be negative, a caption button
// moves even without kDrawEnabled, and hovering or another kind moves nothing.
TEST_F(TexturedFrames, PressedButtonsMoveTheirContent) {
    style_.Records().button.contentMoveX = 2;
    style_.Records().button.contentMoveY = 1;
    style_.Records().captionButton.contentMoveX = -3;
    style_.Records().captionButton.contentMoveY = 4;
    struct Case {
        NControlType kind;
        uint8_t drawState;
        NRect expected;
    };
    const Case cases[] = {
        {NControlType::Button, kDrawEnabled | kDrawPressed, {12, 11, 22, 21}},
        {NControlType::Button, kDrawEnabled | kDrawHovered, {10, 10, 20, 20}},
        {NControlType::CaptionButton, kDrawPressed, {7, 14, 17, 24}},
        {NControlType::Panel, kDrawEnabled | kDrawPressed, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        // Made anew for each case, because the call changes the rectangle in place.
        NRect rectangle{10, 10, 20, 20};
        style_.AdjustClientRectangle(Make(c.kind, {30, 30}, c.drawState), rectangle);
        EXPECT_EQ(rectangle, c.expected) << static_cast<int>(c.kind) << "/" << int{c.drawState};
    }
}

// Without a caption only the borders remain, 3 + 3 = 6. With one, the height is 18 + 2 + 3 = 23:
// the band, its top border and a border of 3. The width is 0 in both cases.
TEST_F(TexturedFrames, CollapsedControlsKeepTheirCaptionBand) {
    style_.Records().kindBorders[static_cast<size_t>(NControlType::Panel)] = {2, 3, 0, 0};
    NTexturedCaptionElement& caption = NormalPanelCaption();
    caption.captionHeight = 18;
    caption.topBorder = 2;
    StateControl& panel = Make(NControlType::Panel, {60, 60});
    // Starting from -1 shows that a width of 0 was really written.
    int32_t width = -1;
    int32_t height = -1;
    style_.GetCollapsedSize(panel, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 6);
    panel.SetCaptionType(NCaptionType::Normal);
    style_.GetCollapsedSize(panel, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 23);
}

} // namespace
