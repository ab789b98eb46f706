/*
 * Checks that the colour editor keeps its field, sliders, mode boxes and hex text in step,
 * whichever of them the colour comes from. Cases set a colour by code, pointer, keyboard,
 * clipboard, preset or state, and ExpectShown then compares the views with it. ChangeCounter
 * separates the two kinds of change: user actions, pastes and presets loaded through the manager
 * post one event, while SetColor and LoadState post none. Events are counted only once Pump has
 * worked them off, so it runs before a count is checked.
 */
#include "ColorTestSupport.h"
#include "data/xml/NXMLItem.h"
#include "gui/system/NClipboard.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NColorButton.h"
#include "gui/widgets/NColorClipboard.h"
#include "gui/widgets/NColorEditor.h"
#include "gui/widgets/NColorEditorField.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the colour as 0xRRGGBBAA, the order of the hex text, and reorders it for NColor, whose
// first member is blue. 0x336699CC gives blue 0x99, green 0x66, red 0x33, alpha 0xCC; each cast
// keeps the low eight bits.
NColor Rgba(uint32_t value) {
    return NColor{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value)};
}

// Comparing hex text rather than NColor makes a failed check print readable digits.
std::string Hex(NColor color) {
    const NSharedBytes bytes = NColorToHexText(color).ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

std::string Utf8(const NString& text) {
    const NSharedBytes bytes = text.ToUTF8(false);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
}

// The slider holds a fraction from 0 to 1. Adding 0.5 rounds to the nearest step, since a product
// just under 128 would otherwise be cut to 127.
int SliderValue(NColorEditor& editor, int index) {
    return static_cast<int>(editor.GetSlider(index).GetValue()->GetNormalized() * 255 + 0.5);
}

class ColorEditorTest : public ColorFixture {
protected:
    NColorEditor& MakeEditor(const NValueOrReference<NColor>& color = {}) {
        NWindow& window = MakeColumn({900, 700});
        NColorEditor& editor = Add<NColorEditor>(window, "editor", color);
        ShowSized(window);
        return editor;
    }
    /// Every view of the editor shows `color`: the numbers, the seven sliders' values, the text.
    void ExpectShown(NColorEditor& editor, NColor color) {
        EXPECT_EQ(Hex(editor.GetColor()), Hex(color));
        EXPECT_EQ(Utf8(editor.GetHexEdit().GetText()), Hex(color));
        // Sliders 0 to 3 are red, green, blue and alpha in this order, unlike the order of
        // NColor's members.
        const int channels[] = {color.red, color.green, color.blue, color.alpha};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SliderValue(editor, i), channels[i]) << "slider " << i;
        // Hue, saturation and value come from the editor's own values and not from a conversion of
        // the colour, as black and grey do not determine a hue and the editor keeps the earlier
        // one.
        const NColorHSV hsv = editor.GetValues().GetHSV();
        EXPECT_EQ(SliderValue(editor, 4), hsv.hue);
        EXPECT_EQ(SliderValue(editor, 5), hsv.saturation);
        EXPECT_EQ(SliderValue(editor, 6), hsv.value);
    }
};

TEST_F(ColorEditorTest, ShowsTheColourItWasGivenAtOnce) {
    NColorEditor& editor = MakeEditor(Rgba(0x336699CC));
    ExpectShown(editor, Rgba(0x336699CC));
    EXPECT_EQ(editor.GetField().GetHSV(), NColorToHSV(Rgba(0x336699CC)));
    // The free area shows the colour (blended over the panel).
    NColor bound = Rgba(0x10FF20FF);
    // From here on no Pump comes before the checks: SetColor has to update the views before it
    // returns.
    editor.SetColor(NValueOrReference<NColor>::Bind(bound));
    ExpectShown(editor, bound);
    editor.SetColor(Rgba(0x000000FF));
    // A plain colour goes through the binding into the variable, as with the colour button.
    EXPECT_EQ(Hex(bound), "000000FF");
}

TEST_F(ColorEditorTest, EveryUserChangeShowsEverywhereAndPostsOnce) {
    NColorEditor& editor = MakeEditor();
    ChangeCounter changes(editor);
    // A palette colour.
    ClickAt(editor.GetPaletteButton(5), 6, 6);
    Pump();
    ExpectShown(editor, Rgba(0x0000FFFF));
    EXPECT_EQ(changes.count, 1);
    // A point of the field keeps the alpha.
    editor.SetColor(Rgba(0x00000040));
    NColorEditorField& field = editor.GetField();
    const NRect content = field.GetContentRectangle();
    // The top right corner of the map in Hue mode: saturation 255, value 255. Starting from alpha
    // 0x40 shows whether the choice leaves it alone.
    ClickAt(field, content.left + 255, content.top);
    Pump();
    EXPECT_EQ(Hex(editor.GetColor()).substr(6), "40");
    ExpectShown(editor, editor.GetColor());
    // The count was 1 before the SetColor above, so only the click has added to it.
    EXPECT_EQ(changes.count, 2);
    // A slider: the red tracker at its far right.
    NTracker& red = editor.GetSlider(0);
    ClickAt(red, red.GetWidth() / 3, red.GetHeight() / 2);
    Pump();
    EXPECT_GT(editor.GetColor().red, 0);
    ExpectShown(editor, editor.GetColor());
    // The new red also moves other sliders and the text, yet the count rises by one: views that
    // merely follow post nothing.
    EXPECT_EQ(changes.count, 3);
    // The text, applied with Return.
    NEdit& hex = editor.GetHexEdit();
    // The text is emptied first so that the eight typed digits are all it holds, and the click on
    // the edit comes before the typing so that the keys reach it.
    hex.SetText(NString());
    ClickAt(hex, 3, 3);
    Desktop().TypeText("00FF0080");
    Desktop().KeyDown(kKeyEnter);
    Desktop().KeyUp(kKeyEnter);
    Pump();
    ExpectShown(editor, Rgba(0x00FF0080));
    EXPECT_EQ(changes.count, 4);
    EXPECT_EQ(changes.sender, &editor);
}

TEST_F(ColorEditorTest, BlackAndGreyKeepTheHueSlider) {
    NColorEditor& editor = MakeEditor(Rgba(0x00FF00FF));
    editor.SetColor(Rgba(0x000000FF));
    // Black has neither a hue nor a saturation of its own, so both stay from the green: 85, a
    // third of 255, and 255. Grey, below, does set the saturation to 0 and leaves just the hue.
    EXPECT_EQ(SliderValue(editor, 4), 85);
    EXPECT_EQ(SliderValue(editor, 5), 255);
    EXPECT_EQ(SliderValue(editor, 6), 0);
    editor.SetColor(Rgba(0x808080FF));
    EXPECT_EQ(SliderValue(editor, 4), 85);
    EXPECT_EQ(SliderValue(editor, 5), 0);
    EXPECT_EQ(SliderValue(editor, 6), 128);
}

TEST_F(ColorEditorTest, ModeBoxesChooseWhatTheStripControlsAndPostNothing) {
    NColorEditor& editor = MakeEditor();
    ChangeCounter changes(editor);
    EXPECT_EQ(editor.GetModeBox(0).GetCheck(), NCheckBoxState::On);
    EXPECT_EQ(editor.GetModeBox(1).GetCheck(), NCheckBoxState::Off);
    // Boxes 0, 1 and 2 stand for hue, saturation and value. They exclude each other, so turning on
    // box 2 must turn off box 0.
    ClickAt(editor.GetModeBox(2), 3, 3);
    Pump();
    EXPECT_EQ(editor.GetField().GetMode(), NColorEditorField::Mode::Value);
    EXPECT_EQ(editor.GetModeBox(0).GetCheck(), NCheckBoxState::Off);
    ClickAt(editor.GetModeBox(1), 3, 3);
    Pump();
    EXPECT_EQ(editor.GetField().GetMode(), NColorEditorField::Mode::Saturation);
    EXPECT_EQ(changes.count, 0);
}

TEST_F(ColorEditorTest, CopyAndPasteGoThroughTheColourFormat) {
    NColorEditor& editor = MakeEditor(Rgba(0xFF000080));
    ChangeCounter changes(editor);
    editor.Copy();
    // A different colour is set between copy and paste, so the red with alpha 0x80 can come back
    // only from the clipboard. The single change counted below belongs to the paste.
    editor.SetColor(Rgba(0x000000FF));
    editor.Paste();
    Pump();
    ExpectShown(editor, Rgba(0xFF000080));
    EXPECT_EQ(changes.count, 1);

    const uint32_t format = NRegisterClipboardFormat(kColorClipboardFormat);
    const std::string six = "<NColor>123456</NColor>";
    NSetClipboardData(format, std::vector<uint8_t>(six.begin(), six.end()));
    editor.Paste();
    Pump();
    // Six digits carry no alpha, so the paste makes the colour opaque.
    ExpectShown(editor, Rgba(0x123456FF));
    EXPECT_EQ(changes.count, 2);
    EXPECT_TRUE(Desktop().GetWarnings().empty());
}

TEST_F(ColorEditorTest, APasteOfSomethingElseChangesNothing) {
    NColorEditor& editor = MakeEditor(Rgba(0x11223344));
    ChangeCounter changes(editor);
    // No colour on the clipboard: quietly nothing.
    NSetClipboardText("11223344");
    editor.Paste();
    Pump();
    EXPECT_TRUE(Desktop().GetWarnings().empty());
    // A block of the format that is no colour: the error box.
    const uint32_t format = NRegisterClipboardFormat(kColorClipboardFormat);
    // The first block is no XML, the second is XML without hex digits. Neither failure may leave
    // Paste as an exception; each shows one warning, hence the two expected below.
    for (const std::string block : {"not xml at all", "<NColor>red</NColor>"}) {
        NSetClipboardData(format, std::vector<uint8_t>(block.begin(), block.end()));
        editor.Paste();
        Pump();
    }
    EXPECT_EQ(Desktop().GetWarnings().size(), 2U);
    ExpectShown(editor, Rgba(0x11223344));
    EXPECT_EQ(changes.count, 0);
}

TEST_F(ColorEditorTest, PresetsKeepTheColourAsItsValue) {
    NColorEditor& editor = MakeEditor(Rgba(0xA0B0C0D0));
    ChangeCounter changes(editor);
    NXMLItem stored("preset");
    EXPECT_TRUE(editor.StoreNewPreset(stored, 0, nullptr, false));
    EXPECT_EQ(Utf8(stored.GetAttributeOr("value", NString())), "A0B0C0D0");
    // The colour is changed first, so that loading the preset has something to restore.
    editor.SetColor(Rgba(0x000000FF));
    EXPECT_TRUE(editor.GetPresetManager().LoadPresetItem(stored, nullptr));
    Pump();
    ExpectShown(editor, Rgba(0xA0B0C0D0));
    EXPECT_EQ(changes.count, 1);
    // A preset without its value reads as opaque black.
    NXMLItem empty("preset");
    // LoadPreset is called on the editor directly here, after the count was checked, so this case
    // says nothing about whether that call posts a change.
    EXPECT_TRUE(editor.LoadPreset(empty, nullptr));
    ExpectShown(editor, Rgba(0x000000FF));
    EXPECT_EQ(Utf8(editor.GetPresetManager().GetLibraryName()), "ncolor");
}

TEST_F(ColorEditorTest, StateAppliesTheColourOnlyWhenSubControlStateIsKept) {
    NColorEditor& editor = MakeEditor(Rgba(0x0000FFFF));
    ChangeCounter changes(editor);
    NXMLItem saved("editor");
    EXPECT_TRUE(editor.SaveState(saved));
    EXPECT_EQ(Utf8(saved.GetAttributeOr("color", NString())), "0000FFFF");
    editor.SetColor(Rgba(0xFFFFFFFF));
    // The colour is saved in any case, as the attribute above shows, but with saveSubcontrolState
    // at its default loading ignores it and white stays.
    editor.LoadState(saved);
    ExpectShown(editor, Rgba(0xFFFFFFFF));

    editor.EditState().saveSubcontrolState = true;
    editor.SetColor(Rgba(0x0000FFFF));
    // Telling the group directly that box 2 changed selects the Value mode without a click.
    editor.GetModeBox(2).GetGroup()->OnBoxChanged(editor.GetModeBox(2));
    NXMLItem withBoxes("editor");
    editor.SaveState(withBoxes);
    // Box and field go back to Hue before loading, so the Value mode expected afterwards can come
    // only from the saved state.
    editor.GetModeBox(0).GetGroup()->OnBoxChanged(editor.GetModeBox(0));
    editor.GetField().SetMode(NColorEditorField::Mode::Hue);
    editor.SetColor(Rgba(0xFFFFFFFF));
    editor.LoadState(withBoxes);
    ExpectShown(editor, Rgba(0x0000FFFF));
    EXPECT_EQ(editor.GetField().GetMode(), NColorEditorField::Mode::Value);
    // Nonsense keeps the editor usable.
    for (const char* text : {"", "zz", "123456789012345678901234567890", "-1"}) {
        NXMLItem state("editor");
        state.SetAttribute("color", text);
        editor.LoadState(state);
        // Which colour results from empty, short, overlong or signed text is left open; the text
        // shown and the colour held must still agree.
        EXPECT_EQ(Utf8(editor.GetHexEdit().GetText()), Hex(editor.GetColor()));
    }
    Pump();
    // This covers the whole case: setting colours, switching modes and loading states, unreadable
    // ones included, post no change.
    EXPECT_EQ(changes.count, 0);
}

} // namespace
