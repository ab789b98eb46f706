/*
 * Checks the field that chooses a colour from a square map and a strip beside it. Points are given
 * in picture coordinates, which Own shifts by the content rectangle before the simulated pointer
 * or a pixel read uses them. The map is 256 by 256; the mode decides which of hue, saturation and
 * value the strip controls, and the map takes the other two. Results are read back as HSV
 * components from 0 to 255, as pixels, and as counted change events.
 */
#include "ColorTestSupport.h"
#include "gui/widgets/NColorEditorField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Mode = NColorEditorField::Mode;

class ColorField : public ColorFixture {
protected:
    NColorEditorField& MakeField() {
        NWindow& window = MakeColumn({400, 320});
        NColorEditorField& field = Add<NColorEditorField>(window, "field");
        ShowSized(window);
        return field;
    }
    /// A point of the field's own coordinates for a point of its pictures.
    static NPoint Own(NColorEditorField& field, int32_t x, int32_t y) {
        const NRect content = field.GetContentRectangle();
        return {content.left + x, content.top + y};
    }
    void ClickPicture(NColorEditorField& field, int32_t x, int32_t y) {
        const NPoint point = Own(field, x, y);
        ClickAt(field, point.x, point.y);
        Pump();
    }
    NColor PicturePixel(NColorEditorField& field, int32_t x, int32_t y) {
        const NPoint point = Own(field, x, y);
        return PixelOf(field, point.x, point.y);
    }
};

// On the map, x gives the hue, or the saturation in Hue mode, and 255 - y gives the value, or the
// saturation in Value mode; on the strip 255 - y gives the mode's own component. So {10, 20} in
// Hue mode is saturation 10, value 235, and {280, 55} in Saturation mode is saturation 200. {263,
// 300} is still left of the strip, so it goes to the map, limited to hue 255 and saturation 0.
TEST_F(ColorField, PressesAndDragsChooseTheComponentsOfTheMapAndTheStrip) {
    struct Case {
        Mode mode;
        NPoint point;
        NColorHSV expected;
    };
    // Starting from hue 0, saturation 128, value 128. A drag beyond the pictures is limited to them.
    const Case cases[] = {
        {Mode::Hue, {10, 20}, {0, 10, 235}},          {Mode::Hue, {300, -5}, {255, 128, 128}},
        {Mode::Hue, {-40, 900}, {0, 0, 0}},           {Mode::Saturation, {40, 0}, {40, 128, 255}},
        {Mode::Saturation, {280, 55}, {0, 200, 128}}, {Mode::Value, {99, 155}, {99, 100, 128}},
        {Mode::Value, {290, 255}, {0, 128, 0}},       {Mode::Value, {263, 300}, {255, 0, 128}},
    };
    NColorEditorField& field = MakeField();
    ChangeCounter changes(field);
    for (const Case& test : cases) {
        field.SetMode(test.mode);
        // The start is restored for each case, because the components that a drag does not control
        // must come out unchanged.
        field.SetHSV({0, 128, 128});
        // The press lands on the field, where the drag then leaves it.
        const NPoint inside{std::clamp(test.point.x, 0, 311), std::clamp(test.point.y, 0, 255)};
        const int before = changes.count;
        DragOn(field, Own(field, inside.x, inside.y), Own(field, test.point.x, test.point.y));
        EXPECT_EQ(field.GetHSV(), test.expected)
            << "mode " << static_cast<int>(test.mode) << " at " << test.point.x << ", " << test.point.y;
        // The press and the move post one change each, even where both are at the same point;
        // SetHSV, SetMode and the release add none.
        EXPECT_EQ(changes.count, before + 2);
    }
    EXPECT_EQ(changes.sender, &field);
}

TEST_F(ColorField, TheColourClickedOnTheMapIsTheColourChosen) {
    NColorEditorField& field = MakeField();
    for (const Mode mode : {Mode::Hue, Mode::Saturation, Mode::Value}) {
        field.SetMode(mode);
        field.SetColor(NColor{40, 200, 90, 255});
        Pump();
        for (const NPoint point : {NPoint{10, 20}, NPoint{200, 60}, NPoint{128, 250}}) {
            // The pixel has to be read before the click, which draws the ring around this point.
            // The comparison below is exact, without the tolerance of Near.
            const NColor shown = PicturePixel(field, point.x, point.y);
            ClickPicture(field, point.x, point.y);
            EXPECT_EQ(field.GetColor(), shown) << "mode " << static_cast<int>(mode);
        }
    }
}

TEST_F(ColorField, TheStripFollowsTheMapAndTheMarksFollowTheChoice) {
    NColorEditorField& field = MakeField();
    field.SetMode(Mode::Saturation);
    ClickPicture(field, 170, 0); // hue 170 (blue), value 255
    // The strip runs from full saturation at the top to grey at the bottom, in the chosen hue.
    const NColor top = PicturePixel(field, NColorEditorField::kStripLeft + 5, 0);
    const NColor bottom = PicturePixel(field, NColorEditorField::kStripLeft + 5, 255);
    // Hue 170 is two thirds of the 0 to 255 circle, which is blue; the limits leave room for
    // rounding.
    EXPECT_GT(top.blue, 250);
    EXPECT_LT(top.red, 5);
    EXPECT_EQ(bottom.red, bottom.blue);
    // A strip press moves the marks to its row, in the style's shape colour.
    ClickPicture(field, 280, 100);
    const NColor shape = Style().GetColor(NStdColor::Shape, &field, field.GetDrawState());
    EXPECT_TRUE(Near(PicturePixel(field, 266, 100), shape));
    EXPECT_TRUE(Near(PicturePixel(field, 300, 100), shape));
    // Ten rows above the pressed one the shape colour is absent, so the marks are tied to their
    // row and are not a border along the strip.
    EXPECT_FALSE(Near(PicturePixel(field, 300, 90), shape));
}

TEST_F(ColorField, ThePointIsRingedInBlackOnLightColoursAndInWhiteOnDark) {
    NColorEditorField& field = MakeField();
    ClickPicture(field, 0, 0); // saturation 0, value 255: white
    EXPECT_TRUE(Near(PicturePixel(field, 4, 0), NColor{0, 0, 0, 255}));
    // The field starts in Hue mode, so row 250 means value 255 - 250 = 5. The ring is probed four
    // pixels to the right of the point.
    ClickPicture(field, 100, 250); // nearly black
    EXPECT_TRUE(Near(PicturePixel(field, 104, 250), NColor{255, 255, 255, 255}));
}

TEST_F(ColorField, SettingAColourKeepsWhatBlackAndGreyLeaveOpen) {
    NColorEditorField& field = MakeField();
    field.SetColor(NColor{0, 255, 0, 255}); // green: hue 85
    EXPECT_EQ(field.GetHSV(), (NColorHSV{85, 255, 255}));
    field.SetColor(NColor{128, 128, 128, 255});
    // Grey has a saturation of its own, 0, but no hue, so the 85 of the green before it stays.
    EXPECT_EQ(field.GetHSV(), (NColorHSV{85, 0, 128}));
    field.SetColor(NColor{0, 0, 0, 255});
    EXPECT_EQ(field.GetHSV(), (NColorHSV{85, 0, 0}));
}

TEST_F(ColorField, MovesWithoutAPressOnTheFieldChangeNothing) {
    NColorEditorField& field = MakeField();
    ChangeCounter changes(field);
    const NColorHSV before = field.GetHSV();
    const NPoint point = Own(field, 30, 30);
    // These moves come before any press. The count of 2 further down covers them too, so they must
    // post nothing.
    MoveTo(field, point.x, point.y);
    MoveTo(field, point.x + 20, point.y + 20);
    Pump();
    EXPECT_EQ(field.GetHSV(), before);
    // A drag follows the pointer and ends with the release.
    DragOn(field, Own(field, 10, 10), Own(field, 50, 60));
    // The drag ends at x 50 and y 60, so saturation is 50 and value 255 - 60 = 195.
    EXPECT_EQ(field.GetHSV(), (NColorHSV{0, 50, 195}));
    EXPECT_EQ(changes.count, 2);
    MoveTo(field, point.x, point.y);
    Pump();
    EXPECT_EQ(field.GetHSV(), (NColorHSV{0, 50, 195}));

    // A press whose release went elsewhere ends with the first move that comes without the button.
    const NPoint start = Own(field, 100, 100);
    MoveTo(field, start.x, start.y);
    Desktop().PressButton(kModLeftButton);
    // The event is built by hand without a pressed button, since the desktop still holds the
    // button and a MoveTo would go on with the drag as in DragOn. Its coordinates are those of the
    // window, hence the field's offset.
    NSystemEvent move;
    move.type = NSystemEventType::MouseMove;
    move.x = field.GetWindowX() + start.x + 30;
    move.y = field.GetWindowY() + start.y;
    field.GetWindow()->RouteSystemEvent(move);
    Pump();
    // The saturation stays at the 100 of the press; had the move still counted as a drag, it would
    // be 130.
    EXPECT_EQ(field.GetHSV(), (NColorHSV{0, 100, 155}));
    EXPECT_FALSE(field.GetState().leftPressed);
    // The desktop's button is still down from PressButton and has to be let go before the case
    // ends.
    Desktop().ReleaseButton(kModLeftButton);
}

} // namespace
