/*
 * Checks a five-colour scale in three places: painted over a dotted background, edited in place
 * through five buttons, and stored, loaded and previewed as a preset. The paint tests build each
 * expected pixel from the same parts as the painter: Dot gives the background, GetColor the
 * scale's colour, and Blended joins the two with the real drawer, so pixels can be compared for
 * equality. The editor tests hand the editor a pointer to a scale of their own, or null for an
 * editor without one.
 */
#include "data/files/NFileSystem.h"
#include "data/xml/NXMLItem.h"
#include "equalizer/NValueToColor.h"
#include "graphics/NBitmap.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/graphs/NValueToColorEditor.h"
#include "gui/layout/NLayout.h"
#include "gui/widgets/NColorEditor.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"
#include "support/NTestText.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace {

constexpr NColor kBlack{0, 0, 0, 255};
constexpr NColor kWhite{255, 255, 255, 255};

/// Five opaque colours far apart.
NValueToColor<5> OpaqueSet() {
    NValueToColor<5> set;
    set.colors = {NColor{10, 20, 30, 255}, NColor{200, 0, 0, 255}, NColor{0, 200, 0, 255},
                  NColor{0, 0, 200, 255}, NColor{255, 255, 255, 255}};
    return set;
}

/// `set` painted into a new bitmap with both rectangles `full` and `painted`.
NBitmap Painted(const NValueToColor<5>* set, int32_t width, int32_t height, const NRect& full,
                const NRect& painted) {
    NBitmap bitmap(width, height);
    // This colour marks pixels the painter left alone. It is neither black nor white, so it cannot
    // pass for a bare dot.
    bitmap.Fill(NColor{1, 2, 3, 255});
    NDrawerToNBitmap drawer(&bitmap);
    NPaintColorSet(drawer, set, full, painted);
    return bitmap;
}

NColor Pixel(const NBitmap& bitmap, int32_t x, int32_t y) {
    // There is no bounds check: x and y must lie inside the bitmap, whose rows follow each other
    // without a gap.
    return bitmap.Pixels()[x + y * bitmap.Width()];
}

/// `color` blended over an opaque `background` pixel as the drawer blends it.
NColor Blended(NColor color, NColor background) {
    // A bitmap of one pixel is enough to get the drawer's own rounding, which a formula written
    // here might miss by one.
    NBitmap pixel(1, 1);
    pixel.Fill(background);
    NDrawerToNBitmap drawer(&pixel);
    drawer.FillRectangle(0, 0, 0, 0, color, NColorOp::Alphablend);
    return pixel.Pixels()[0];
}

/// The background of the preview at a point: white where x and y are both odd, else black.
NColor Dot(int32_t x, int32_t y) {
    // One pixel in four is white. This holds for coordinates from 0 up: in C++ -1 % 2 is -1, so a
    // negative odd coordinate would count as black.
    return x % 2 == 1 && y % 2 == 1 ? kWhite : kBlack;
}

TEST(ColorSetPaint, EveryColumnIsTheScalesColourAtItsPositionOverTheDots) {
    const NValueToColor<5> set = OpaqueSet();
    // Both edges are included, so the scale is 100 columns wide and column x shows position x /
    // 100. The last column asks for 0.99, not 1.
    const NRect full{0, 0, 99, 5};
    const NBitmap bitmap = Painted(&set, 100, 6, full, full);
    for (int32_t x = 0; x < 100; ++x)
        for (int32_t y = 0; y < 6; ++y)
            ASSERT_EQ(Pixel(bitmap, x, y), Blended(set.GetColor(x / 100.0), Dot(x, y))) << x << "," << y;
    // From column 80 on the end colour, each byte (c x 255) >> 8; column 79 still blends colours 3 and 4
    // (weight 242 on colour 4).
    EXPECT_EQ(set.GetColor(0.8), (NColor{254, 254, 254, 254}));
    // Row 0 has no white dots, so equal pixels in it mean equal colours of the scale.
    for (int32_t x = 80; x < 100; x += 2)
        EXPECT_EQ(Pixel(bitmap, x, 0), Pixel(bitmap, 80, 0)) << x;
    // 0.79 lies 0.95 of the way from colour 3 at 0.6 to colour 4 at 0.8, and 0.95 * 255 gives the
    // weight 242, leaving 13 for colour 3. Blue becomes 61710 >> 8 = 241 and red 64310 >> 8 = 251.
    // Colour 3 is written {0, 0, 200, 255} and adds its 200 to red, since NColor lists blue first.
    const NColor blend = set.GetColor(0.79);
    EXPECT_EQ(blend.blue, (255 * 242 + 0 * 13) >> 8);
    EXPECT_EQ(blend.red, (255 * 242 + 200 * 13) >> 8);
    EXPECT_NE(Pixel(bitmap, 78, 0), Pixel(bitmap, 80, 0));
}

TEST(ColorSetPaint, BlackAndOddDotsShowUnderTranslucentColoursAndWithoutAScale) {
    const NRect painted{3, 2, 12, 9};
    // Without a scale the dots are still painted, but inside the painted rectangle alone, both of
    // its edges included.
    const NBitmap bare = Painted(nullptr, 16, 12, {0, 0, 15, 11}, painted);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const bool inside =
                x >= painted.left && x <= painted.right && y >= painted.top && y <= painted.bottom;
            const NColor expected =
                !inside ? NColor{1, 2, 3, 255} : (x % 2 == 1 && y % 2 == 1 ? kWhite : kBlack);
            ASSERT_EQ(Pixel(bare, x, y), expected) << x << "," << y;
        }
    }

    NValueToColor<5> translucent;
    // Blue comes first in NColor, so this is a red at alpha 128 with no blue of its own. Blue in a
    // painted pixel can therefore come from nowhere but a white dot, such as the one at 5,5, while
    // 4,5 is black.
    translucent.colors.fill(NColor{0, 0, 255, 128});
    const NBitmap dotted = Painted(&translucent, 16, 12, {0, 0, 15, 11}, painted);
    EXPECT_NE(Pixel(dotted, 5, 5), Pixel(dotted, 4, 5));
    EXPECT_GT(Pixel(dotted, 5, 5).blue, Pixel(dotted, 4, 5).blue);
}

TEST(ColorSetPaint, AnEmptyOrReversedRectanglePaintsNothing) {
    const NValueToColor<5> set = OpaqueSet();
    // Since edges are included, right = left - 1 means a width of 0. The three cases are empty in
    // width, in height and in both.
    for (const NRect& painted : {NRect{5, 5, 4, 8}, NRect{5, 5, 8, 4}, NRect{0, 0, -1, -1}}) {
        const NBitmap bitmap = Painted(&set, 10, 10, {0, 0, 9, 9}, painted);
        for (int32_t i = 0; i < 100; ++i)
            ASSERT_EQ(bitmap.Pixels()[i], (NColor{1, 2, 3, 255}));
    }
}

TEST(ColorSetPaint, AHugeRectangleCostsNoMoreThanTheBitmap) {
    const NValueToColor<5> set = OpaqueSet();
    // The distance from left to right is 2^31, one more than an int32_t can hold, so this also
    // covers a span that does not fit 32 bits. Ten columns near 0 are too few to move the position
    // measurably away from 0.5.
    const NRect huge{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    const NBitmap bitmap = Painted(&set, 10, 10, huge, huge);
    // Every pixel lies in the middle of the scale's span, over black or a dot.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(Pixel(bitmap, x, y), Blended(set.GetColor(0.5), Dot(x, y))) << x << "," << y;
}

class ColorSetEditorTest : public NGuiFixture {
protected:
    // The scale stays with the caller and is changed through the pointer. Null gives an editor
    // without a scale.
    NValueToColorEditor& MakeEditor(NValueToColor<5>* set) {
        NWindow& window = MakeWindow({240, 120});
        auto& editor = window.AddChild<NValueToColorEditor>("Colors", set);
        window.SetLinkedControl(&editor);
        Show(window);
        return editor;
    }
    // Removes a preset file left by an earlier run, so that the preset a test adds next is the one
    // at index 0.
    void StartEmpty(NValueToColorEditor& editor) {
        const NString path = editor.GetPresetManager().GetPresetFilePath();
        if (NPathExists(path))
            NDeleteFile(path);
    }
};

TEST_F(ColorSetEditorTest, FiveButtonsEditTheScaleInPlace) {
    NValueToColor<5> set = OpaqueSet();
    NValueToColorEditor& editor = MakeEditor(&set);
    int32_t width = 0;
    int32_t height = 0;
    editor.GetMinimalContentSize(width, height);
    EXPECT_EQ(width, NStyleConvertSizeX(&editor, 96));
    EXPECT_EQ(height, NStyleConvertSizeY(&editor, 24));
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Utf8(editor.GetButton(i).GetID()), std::to_string(i));
        EXPECT_EQ(editor.GetButton(i).GetColor(), set.colors[static_cast<size_t>(i)]);
        EXPECT_FALSE(editor.GetButton(i).GetState().enableSaveState);
    }
    NPostCounter changes(editor);
    editor.GetButton(3).SetColor(NColor{9, 8, 7, 255});
    editor.GetButton(3).PostChange();
    // The scale is compared before Delivered is called, so the colour must already be in place
    // when the change is still waiting for delivery.
    EXPECT_EQ(set.colors[3], (NColor{9, 8, 7, 255}));
    EXPECT_EQ(changes.Delivered(), 1);
}

TEST_F(ColorSetEditorTest, ThePreviewIsTheScaleInsetInTheClientRectangle) {
    NValueToColor<5> set = OpaqueSet();
    NValueToColorEditor& editor = MakeEditor(&set);
    const NRect& client = editor.GetClientRectangle();
    const int32_t y = editor.GetWindowY() + (client.top + client.bottom) / 2;
    const int32_t x0 = editor.GetWindowX();
    for (const int32_t x : {client.left + 4, (client.left + client.right) / 2, client.right - 4}) {
        // The position is measured across the whole width of the editor, not across the client
        // rectangle: the inset cuts the scale off at its ends instead of squeezing it. The dots
        // count from the editor's own corner too, so the window offset is taken off y again below.
        const double position = static_cast<double>(x) / editor.GetWidth();
        EXPECT_EQ(PixelAt(*editor.GetWindow(), x0 + x, y),
                  Blended(set.GetColor(position), Dot(x, y - editor.GetWindowY())))
            << x;
    }
}

TEST_F(ColorSetEditorTest, ThePreviewStartsRightUnderTheButtons) {
    // The spacing under the buttons grows with the size factor; the preview once started below it and,
    // at the least height, had no row left.
    NValueToColor<5> set = OpaqueSet();
    NWindow& window = MakeWindow({240, 120});
    auto& editor = window.AddChild<NValueToColorEditor>("Colors", &set);
    editor.GetLayouts()[0]->SetSpace(12);
    // The order matters: the new spacing enters the minimal size when that is computed again, and
    // the editor is given this size before the window is shown.
    window.ComputeMinimalSizes();
    const NSize least = editor.GetMinimalSize();
    editor.StorePosition(0, 0);
    editor.StoreSize(least.width, least.height);
    Show(window);
    const NColorSelectButton& button = editor.GetButton(2);
    const int32_t top = button.GetY() + button.GetHeight() + 4;
    const int32_t bottom = editor.GetClientRectangle().bottom - 4;
    // With the margin of 4 pixels on both sides at least one row must remain, or the two samples
    // below would miss the preview.
    ASSERT_LE(top, bottom);
    const int32_t x = button.GetX() + button.GetWidth() / 2;
    const double position = static_cast<double>(x) / editor.GetWidth();
    for (const int32_t y : {top, bottom})
        EXPECT_EQ(PixelAt(window, editor.GetWindowX() + x, editor.GetWindowY() + y),
                  Blended(set.GetColor(position), Dot(x, y)))
            << y;
}

TEST_F(ColorSetEditorTest, PresetsKeepTheColoursAndNeverAskForAName) {
    NValueToColor<5> set = OpaqueSet();
    NValueToColorEditor& editor = MakeEditor(&set);
    auto& manager = editor.GetPresetManager();
    EXPECT_EQ(Utf8(manager.GetLibraryName()), "NValueToColor5");
    StartEmpty(editor);
    ASSERT_TRUE(manager.AddPreset());

    // The rainbow overwrites the stored colours, so that the comparison after loading cannot pass
    // by itself. Loading replaces five colours but posts a single change.
    NInitRainbowColors5(set);
    NPostCounter changes(editor);
    ASSERT_TRUE(manager.LoadPresetByIndex(nullptr, 0));
    EXPECT_EQ(set.colors, OpaqueSet().colors);
    EXPECT_EQ(changes.Delivered(), 1);

    // An item with only "Color2" changes colour 2 and keeps the others.
    NXMLItem only(NString("preset"));
    // The text runs red, green, blue, alpha, while NColor starts with blue: 11 22 33 44 becomes
    // {0x33, 0x22, 0x11, 0x44}.
    only.SetAttribute(NString("Color2"), NString("11223344"));
    ASSERT_TRUE(editor.LoadPreset(only, nullptr));
    NValueToColor<5> expected = OpaqueSet();
    expected.colors[2] = NColor{0x33, 0x22, 0x11, 0x44};
    EXPECT_EQ(set.colors, expected.colors);
}

TEST_F(ColorSetEditorTest, WithoutAScaleNothingIsStoredOrLoaded) {
    NValueToColorEditor& editor = MakeEditor(nullptr);
    NXMLItem item(NString("preset"));
    EXPECT_FALSE(editor.StoreNewPreset(item, 0, nullptr, false));
    EXPECT_EQ(item.GetAttributes().GetCount(), 0);
    // The attribute names an existing colour and its text is well formed, so the refusal is due to
    // the missing scale.
    item.SetAttribute(NString("Color0"), NString("FFFFFFFF"));
    EXPECT_FALSE(editor.LoadPreset(item, nullptr));
    StartEmpty(editor);
    EXPECT_FALSE(editor.GetPresetManager().AddPreset());
    // Its buttons keep colours of their own.
    editor.GetButton(0).SetColor(NColor{1, 1, 1, 255});
    EXPECT_EQ(editor.GetButton(0).GetColor(), (NColor{1, 1, 1, 255}));
}

TEST_F(ColorSetEditorTest, PreviewsOfAnyPresetPaintTheRainbowWithTheColoursItHolds) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The cases mix a preset without attributes, well-formed colours, texts that are too short,
    // too long or not hexadecimal, a name beyond the last colour and one in lower case.
    const Case cases[] = {
        {nullptr, nullptr},   {"Color0", "FF000080"}, {"Color4", "zz"},
        {"Color1", ""},       {"Color3", "123"},      {"Color9", "00FF00FF"},
        {"color2", "0000FF"}, {"Color2", "-1"},       {"Color0", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        NXMLItem item(NString("preset"));
        if (c.name != nullptr)
            item.SetAttribute(NString(c.name), NString(c.text));
        NValueToColor<5> expected;
        // The expected scale starts as the rainbow and then loads the item through Store, so
        // colours the preset lacks stay as they were. The test thus does not say what a malformed
        // text yields, just that the preview and Store agree on it.
        NInitRainbowColors5(expected);
        {
            NXMLItem copy(item);
            NStoreContext context(NStoreContext::Direction::Load, copy);
            expected.Store(context);
        }
        NContentRef content;
        ASSERT_TRUE(NValueToColorEditor::MakePresetPreview(item, content, nullptr))
            << (c.text ? c.text : "none");
        ASSERT_TRUE(content);
        const NContentImage& image = content->GetImageSource();
        // The type is checked first because std::get throws when the variant holds another
        // alternative.
        ASSERT_TRUE(std::holds_alternative<NBitmap*>(image));
        NBitmap* picture = std::get<NBitmap*>(image);
        ASSERT_NE(picture, nullptr);
        const int32_t width = NStyleConvertSizeX(nullptr, 200);
        const int32_t height = NStyleConvertSizeY(nullptr, 24);
        ASSERT_EQ(picture->Width(), width);
        ASSERT_EQ(picture->Height(), height);
        const NBitmap reference =
            Painted(&expected, width, height, {0, 0, width - 1, height - 1}, {0, 0, width - 1, height - 1});
        // The sizes were asserted above, so one index fits both bitmaps and neither is read past
        // its end.
        for (int32_t i = 0; i < width * height; ++i)
            ASSERT_EQ(picture->Pixels()[i], reference.Pixels()[i]) << (c.text ? c.text : "none") << " " << i;
    }
}

} // namespace
