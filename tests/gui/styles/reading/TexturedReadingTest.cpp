/*
 * Checks how a textured style turns a pack's XML definition and images into element records, and
 * what it keeps when a reading fails. A typical test edits a StylePack, hands it to a
 * TexturedStyleProbe with Take, and compares the records from GetElements with worked values.
 * Later edits to the pack reach the style only through another Take or LoadInto, since the style
 * reads from serialised bytes. The last tests go through Initialize with a window manager instead,
 * where it matters whether the definition counts as current. Error reports gather in a static list
 * that a test must clear before installing the hook.
 */
#include "StylePack.h"
#include "StyleProbes.h"

#include "data/module/NGlobalResources.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "gui/styles/NRendererBitmap.h"
#include "support/NGuiFixture.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Element = NTexturedStyle::Element;

// Runs the body and returns the message of the NException it throws, or "none" when it throws
// nothing, so a single comparison catches both a wrong message and a missing failure. Exceptions
// of other types are not caught here and reach the caller.
template <class Body> std::string MessageOf(Body&& body) {
    try {
        body();
    } catch (const NException& exception) {
        return Utf8(exception.Message());
    }
    return "none";
}

const NTexturedStyle::StateImages& State(const Element& element, NElementState state) {
    return element.states[static_cast<size_t>(state)];
}

const NTexturedStyle::StateImages& Normal(const Element& element) {
    return State(element, NElementState::Normal);
}

/// An "image" child of the element state at `path` naming resource `id`.
NXMLItem& AddImageTo(StylePack& pack, const std::string& path, const char* id) {
    // AddSubItem appends another image on each call, which is how a state gets several; At would
    // hand back the image already there.
    NXMLItem& image = *pack.At(path).AddSubItem("image");
    image.SetAttribute("id", id);
    return image;
}

// The hook is a plain function that receives just the text, so the reports need static storage.
// The list outlives a test and has to be cleared before use.
std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

void RecordReport(const NString& text) {
    Reports().push_back(Utf8(text));
}

/// A renderer that fails with a foreign exception when asked to refresh an adjusted image.
class RefusingRenderer : public NRenderer_NBitmap {
public:
    // Throws something that is not an NException, so the reader meets an exception type its own
    // failures do not use.
    void UpdateBitmap(NBitmap&) override { throw std::runtime_error("refused"); }
};

// Each geometry value is looked up on the image, then its state, then the element. The minimum
// size is then raised to 2 x corner + 1, the smallest size that leaves one pixel between two
// corners: a corner of 4 gives 9.
TEST(ElementRecords, GeometryPassesDownAndTheImagesOwnValuesWin) {
    StylePack pack;
    pack.AddImage("face", 30, 20, NColorFromValue(0xFF808080));
    NXMLItem& element = pack.At("button/image");
    element.SetAttribute("hcorner", "4");
    element.SetAttribute("vcorner", "4");
    element.SetAttribute("hfill", "pattern");
    pack.At("button/image/hl").SetAttribute("hcorner", "6");
    AddImageTo(pack, "button/image/normal", "face");
    AddImageTo(pack, "button/image/hl", "face").SetAttribute("hcorner", "3");
    AddImageTo(pack, "button/image/hl", "face");
    NXMLItem& wide = AddImageTo(pack, "button/image/clicked", "face");
    // The image's own corner of 10 needs 2 x 10 + 1 = 21, so the written minw of 15 is too small
    // and gets raised.
    wide.SetAttribute("hcorner", "10");
    wide.SetAttribute("minw", "15");
    wide.SetAttribute("vcorner", "-3");
    wide.SetAttribute("vfill", "VPattern");
    wide.SetAttribute("fill", "");
    // Has no corner of its own and inherits 4 from the element, which needs only 9, so the written
    // 25 stands.
    AddImageTo(pack, "button/image/clicked", "face").SetAttribute("minw", "25");
    TexturedStyleProbe style;
    style.Take(pack);

    const Element& button = style.GetElements().button.image;
    const auto& normal = Normal(button).images.at(0)->geometry;
    EXPECT_EQ(normal.hCorner, 4);
    EXPECT_EQ(normal.minWidth, 9) << "raised to twice the corner plus one";
    EXPECT_EQ(normal.minHeight, 9);
    EXPECT_EQ(normal.hFill, NBitmapLayout::Tile) << "Pattern, matched without regard to case";
    const auto& hl = State(button, NElementState::Highlighted).images;
    EXPECT_EQ(hl.at(0)->geometry.hCorner, 3);
    EXPECT_EQ(hl.at(1)->geometry.hCorner, 6) << "the state's value, over the element's";
    const auto& clicked = State(button, NElementState::Clicked).images;
    EXPECT_EQ(clicked.at(0)->geometry.minWidth, 21);
    EXPECT_EQ(clicked.at(0)->geometry.vCorner, 0) << "a negative corner reads as 0";
    EXPECT_EQ(clicked.at(0)->geometry.minHeight, 1) << "its own corner, 0, over the element's";
    EXPECT_EQ(clicked.at(0)->geometry.vFill, NBitmapLayout::StretchH) << "rows repeated down";
    EXPECT_EQ(clicked.at(0)->geometry.fill, NBitmapLayout::Stretch) << "empty inherits";
    EXPECT_EQ(clicked.at(1)->geometry.minWidth, 25);
}

// Draw parameters fall back from state to element, where a missing and an empty attribute count
// alike. The gradient is the exception: the element's 4 does not reach the normal state, which
// gets the default 16, while the focused state keeps its own 0.
TEST(ElementRecords, DrawParametersInheritExceptTheGradient) {
    StylePack pack;
    pack.AddImage("a", 30, 20, NColorFromValue(0xFF808080));
    pack.AddImage("b", 50, 40, NColorFromValue(0xFF808080));
    NXMLItem& element = pack.At("panel/image");
    element.SetAttribute("op", "Add");
    // Eight digits are read as red, green, blue, alpha, whereas NColorFromValue takes alpha first:
    // FF000080 becomes 0x80FF0000, a half transparent red.
    element.SetAttribute("color", "FF000080");
    element.SetAttribute("Gradient", "4");
    // Out of range values are clamped rather than rejected: 999 becomes 255 here, and the negative
    // rectangle border below becomes 0.
    element.SetAttribute("alpha", "999");
    NXMLItem& normal = pack.At("panel/image/normal");
    normal.SetAttribute("op", "");
    normal.SetAttribute("width", "100");
    normal.SetAttribute("rectangleborderx", "-2");
    AddImageTo(pack, "panel/image/normal", "a");
    // The state takes its size from the first image, 30 x 20, but the kind's sizes grow with each
    // image, so this one lifts them to 50 x 40.
    AddImageTo(pack, "panel/image/normal", "b");
    NXMLItem& focused = pack.At("panel/image/focused");
    focused.SetAttribute("op", "copy");
    focused.SetAttribute("color", "");
    focused.SetAttribute("Gradient", "0");
    focused.SetAttribute("width", "7");
    focused.SetAttribute("height", "5");
    TexturedStyleProbe style;
    style.Take(pack);

    const Element& panel = style.GetElements().panel.image;
    const auto& first = Normal(panel).parameters;
    EXPECT_EQ(first.op, NColorOp::Add) << "present but empty: inherited";
    EXPECT_EQ(first.color, NColorFromValue(0x80FF0000));
    EXPECT_EQ(first.gradient, 16) << "a state never inherits the gradient";
    EXPECT_EQ(first.alpha, 255);
    EXPECT_EQ(first.rectangleBorderX, 0);
    EXPECT_EQ(first.width, 30) << "the first image's size wins over the attribute";
    EXPECT_EQ(first.height, 20);
    const auto& second = State(panel, NElementState::Focused).parameters;
    EXPECT_EQ(second.op, NColorOp::Copy);
    EXPECT_EQ(second.color, NColorFromValue(0x80FF0000));
    EXPECT_EQ(second.gradient, 0);
    EXPECT_EQ(second.width, 7) << "without images the attributes give the size";
    EXPECT_FALSE(State(panel, NElementState::Disabled).present);
    EXPECT_TRUE(State(panel, NElementState::Disabled).images.empty());
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Panel).width, 50) << "the last image raises the kind";
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Panel).height, 40);

    // With this attribute the kind's minimal size comes from the images' minw and minh instead of
    // their pixel sizes. The height falls back from 40 to the base reading's 12, which also shows
    // that a new take does not build on the sizes of the previous one.
    pack.At("panel/image/normal").SetAttribute("minimalsizebycorners", "1");
    pack.At("panel/image/normal/image").SetAttribute("minw", "70");
    style.Take(pack);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Panel).width, 70);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Panel).height, 12) << "minh 0 raises nothing";
}

// Adjustments are applied to the pixels while the pack is read, so the stored bitmap already holds
// the result. NColor lists blue first, which is why a grey tinted toward blue is written {99, 0,
// 0}. In all rows the alpha of 200 is left alone.
TEST(ElementRecords, ImagesAreAdjustedAndTintedWhileRead) {
    StylePack pack;
    pack.Root().SetAttribute("maincolor0", "0000FF");   // opaque blue
    pack.Root().SetAttribute("maincolor1", "FF000000"); // alpha 0: tints nothing
    pack.AddImage("grey", 2, 2, NColor{100, 100, 100, 200});
    struct Case {
        const char* attribute;
        const char* value;
        NColor expected;
    };
    // The first and last rows are neutral for a grey: contrast 1 changes nothing, and a colour
    // without saturation has none to lose. For brightness, 0.1 of the 255 range is 25 whole steps,
    // so 100 becomes 125.
    const Case cases[] = {
        {"changecontrast", "1", NColor{100, 100, 100, 200}},
        {"changebrightness", "0.1", NColor{125, 125, 125, 200}}, // 25 steps
        {"changecontrast", "2", NColor{73, 73, 73, 200}},        // (100 - 127) x 510 / 255 + 127
        {"changecolortomain0", "255", NColor{99, 0, 0, 200}}, // hue and saturation of blue, mixed at 255/256
        {"changecolortomain1", "255", NColor{100, 100, 100, 200}}, // a main colour of alpha 0 tints nothing
        {"multiplysaturation", "0", NColor{100, 100, 100, 200}},
    };
    for (const Case& c : cases) {
        // Each row works on its own copy of the pack. Adding to the shared one would pile up
        // images in the state, and at(0) would keep returning the first row's image.
        StylePack variant = pack;
        NXMLItem& image = AddImageTo(variant, "edit/image/normal", "grey");
        image.SetAttribute(c.attribute, c.value);
        TexturedStyleProbe style;
        style.Take(variant);
        const NBitmap& bitmap = Normal(style.GetElements().edit.image).images.at(0)->bitmap;
        EXPECT_EQ(bitmap.ColorAt(0, 0), c.expected) << c.attribute << " " << c.value;
    }

    // The states' colours tint toward the main colours with the element's weights.
    StylePack tinted = pack;
    // The weight stands on the element while the colours stand on the state. Hex 64 is 100, the
    // same grey as in the rows above, so the same tint gives 99 again, and the alpha bytes FF and
    // 80 come through as 255 and 128.
    tinted.At("edit/image").SetAttribute("changecolortomain0", "255");
    tinted.At("edit/image/normal").SetAttribute("color", "646464FF");
    tinted.At("edit/image/normal").SetAttribute("rectanglecolor", "64646480");
    TexturedStyleProbe style;
    style.Take(tinted);
    const auto& parameters = Normal(style.GetElements().edit.image).parameters;
    EXPECT_EQ(parameters.color, (NColor{99, 0, 0, 255}));
    EXPECT_EQ(parameters.rectangleColor, (NColor{99, 0, 0, 128})) << "alpha stays";
}

// The image state and the opacity are chosen separately. ChooseState falls back to a state that is
// defined, while ChooseAlpha follows the draw state alone, even where that state has no images.
TEST(ElementRecords, StatesAndAlphasFollowTheDrawState) {
    Element element;
    // Gives each state a different opacity, 10 plus its index, so the returned number tells which
    // state was picked.
    for (int i = 0; i < kElementStateCount; ++i)
        element.alphas[static_cast<size_t>(i)] = static_cast<uint8_t>(10 + i);
    // Resets the presence flags before setting them, because all rows share one element. State 0
    // stays present throughout as the last resort of the fallback.
    const auto define = [&element](std::initializer_list<NElementState> states) {
        for (auto& state : element.states)
            state.present = false;
        element.states[0].present = true;
        for (NElementState state : states)
            element.states[static_cast<size_t>(state)].present = true;
    };
    using S = NElementState;
    constexpr uint8_t e = kDrawEnabled;
    constexpr uint8_t f = kDrawFocused;
    constexpr uint8_t h = kDrawHovered;
    constexpr uint8_t c = kDrawPressed;
    struct Case {
        std::initializer_list<NElementState> defined;
        uint8_t drawState;
        NElementState chosen;
        NElementState alpha;
    };
    // Read a row as defined states, draw flags, expected image state, expected alpha state. With
    // only Focused defined and enabled, pressed and focused set, the images come from Focused but
    // the opacity from Clicked. Pressed outranks focused, and focused outranks hovered, as long as
    // the matching state is defined. Hovering never borrows the Focused images: that row ends at
    // Normal.
    const Case cases[] = {
        {{S::Disabled}, 0, S::Disabled, S::Disabled},
        {{}, c | h, S::Normal, S::Disabled}, // not enabled: never clicked
        {{S::Clicked, S::ClickedHighlighted}, e | c | h, S::ClickedHighlighted, S::ClickedHighlighted},
        {{S::Clicked}, e | c | h, S::Clicked, S::ClickedHighlighted},
        {{S::Focused}, e | c | f, S::Focused, S::Clicked},
        {{S::FocusedHighlighted, S::Highlighted}, e | f | h, S::FocusedHighlighted, S::FocusedHighlighted},
        {{S::Highlighted}, e | f | h, S::Highlighted, S::FocusedHighlighted},
        {{S::Highlighted}, e | h, S::Highlighted, S::Highlighted},
        {{S::Focused}, e | h, S::Normal, S::Highlighted},
        {{S::Disabled, S::Focused}, e, S::Normal, S::Normal},
    };
    for (const Case& test : cases) {
        define(test.defined);
        // Compares addresses, since the states hold nothing else that would tell which one was
        // returned.
        EXPECT_EQ(&element.ChooseState(test.drawState), &element.states[static_cast<size_t>(test.chosen)])
            << int{test.drawState};
        EXPECT_EQ(element.ChooseAlpha(test.drawState), 10 + static_cast<int>(test.alpha))
            << int{test.drawState};
    }
}

// Covers attributes that belong to one kind of element, and which of them the resize factors
// touch: caption heights and an image's minw are scaled, the top border is not. Captions 0 and 2
// are the small and the large one.
TEST(ElementRecords, CaptionsTrackersAndScrollBarsReadTheirOwnAttributes) {
    StylePack pack;
    pack.Root().SetAttribute("ResizeX", "2");
    pack.Root().SetAttribute("ResizeY", "1.5");
    NXMLItem& small = pack.At("window/smallcaption");
    // An unknown font name is no failure and gives the normal font; known names match in any case,
    // as LARGE2 below shows.
    small.SetAttribute("captionfont", "nosuchfont");
    small.SetAttribute("topborder", "3");
    NXMLItem& large = pack.At("window/largecaption");
    large.SetAttribute("captionfont", "LARGE2");
    // An empty colour reads as opaque black here.
    large.SetAttribute("captiontextcolor", "");
    // Scaled by ResizeY: 10 x 1.5 = 15. The small caption writes no image height and uses its
    // caption height of 16 before scaling, so it gets 24 and not 24 x 1.5 = 36.
    large.SetAttribute("captionimageheight", "10");
    large.SetAttribute("centertext", "0");
    pack.At("tracker").SetAttribute("enablevaluebutton", "1");
    pack.AddImage("plate", 20, 10, NColorFromValue(0xFF000000));
    // Image geometry is scaled too, here by ResizeX: 11 x 2 = 22.
    AddImageTo(pack, "tracker/valuebutton/normal", "plate").SetAttribute("minw", "11");
    // The locator's height becomes the minimal thumb length even for the horizontal bar, and it
    // stays 9 despite both resize factors. The vertical bar's locator has no such value and reads
    // 0.
    pack.At("hscrollbar/locator/normal").SetAttribute("height", "9");
    TexturedStyleProbe style;
    style.Take(pack);

    const auto& window = style.GetElements().window;
    EXPECT_EQ(window.captions[0].captionTextColor, NColorFromValue(0xFFFFFFFF));
    EXPECT_EQ(window.captions[0].captionFont, NStdFont::Normal);
    EXPECT_EQ(window.captions[0].captionHeight, 24) << "16 x 1.5";
    EXPECT_EQ(window.captions[0].captionImageHeight, 24) << "the caption height as written, scaled";
    EXPECT_EQ(window.captions[0].topBorder, 3) << "not scaled";
    EXPECT_TRUE(window.captions[0].centerText);
    EXPECT_EQ(window.captions[2].captionFont, NStdFont::Large2);
    EXPECT_EQ(window.captions[2].captionTextColor, NColorFromValue(0xFF000000));
    EXPECT_EQ(window.captions[2].captionImageHeight, 15);
    EXPECT_FALSE(window.captions[2].centerText);
    EXPECT_EQ(Normal(style.GetElements().tracker.valueButton).images.at(0)->geometry.minWidth, 22);
    EXPECT_EQ(style.GetElements().hScrollBar.arrowSize, 12);
    EXPECT_EQ(style.GetElements().hScrollBar.minimalThumbLength, 9);
    EXPECT_EQ(style.GetElements().vScrollBar.minimalThumbLength, 0);
}

// Each row damages one thing in an otherwise complete pack and expects the exact message. As the
// default pack reads without error, the message can only come from that damage.
TEST(ElementRecords, EveryFailureOfTheTexturedPartNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*damage)(StylePack&);
        const char* message;
    };
    const Case cases[] = {
        {"no normal state", [](StylePack& p) { p.RemoveAt("button/image/normal"); },
         "Could not find required subitem (normal)."},
        {"no frame", [](StylePack& p) { p.RemoveAt("edit"); }, "Could not find required subitem (edit)."},
        {"no caption height",
         [](StylePack& p) { p.At("panel/normalcaption").RemoveAttribute("captionheight"); },
         "Could not find required attribute (captionheight)."},
        {"no arrow size", [](StylePack& p) { p.At("vscrollbar").RemoveAttribute("arrowsize"); },
         "Could not find required attribute (arrowsize)."},
        {"an unknown operation",
         [](StylePack& p) { p.At("button/image/normal").SetAttribute("op", "Blend"); },
         "Invalid NColorOp identifier to parse (Blend)."},
        {"an unknown fill", [](StylePack& p) { p.At("tabset/item").SetAttribute("vfill", "Mosaic"); },
         "Invalid NBitmapFill identifier to parse (Mosaic)."},
        {"an image without id", [](StylePack& p) { p.At("splitter/himage/normal").AddSubItem("image"); },
         "Could not find required attribute (id)."},
        {"a broken image",
         [](StylePack& p) {
             // As long as a TGA header, 18 bytes, so the reader gets a full header and rejects its
             // contents rather than a short file.
             p.Add("bad", std::string(18, '\x7F'));
             AddImageTo(p, "menubar/item/normal", "bad");
         },
         "Invalid file contents. Invalid TGA header."},
        {"a value button asked for",
         [](StylePack& p) { p.At("progressbar").SetAttribute("enablevaluebutton", "1"); },
         "Could not find required subitem (valuebutton)."},
        {"the menu's rows", [](StylePack& p) { p.RemoveAt("menu/selecteditem"); },
         "Could not find required subitem (selecteditem)."},
        {"check icons", [](StylePack& p) { p.At("controlcheckbox").RemoveAttribute("icongrayed"); },
         "Could not find required attribute (icongrayed)."},
        {"a radio mark", [](StylePack& p) { p.At("radiobutton/image/normal"); },
         "Could not find required subitem (on)."},
        {"no tree", [](StylePack& p) { p.RemoveAt("treecontrol"); },
         "Could not find required subitem (treecontrol)."},
    };
    // The pack and the style are new for each row, so damage from one row cannot cause the failure
    // of the next.
    for (const Case& c : cases) {
        StylePack pack;
        c.damage(pack);
        TexturedStyleProbe style;
        EXPECT_EQ(MessageOf([&] { style.Take(pack); }), c.message) << c.what;
    }
}

// Knob and rotator may be missing, and a fault inside one does not fail the whole take, unlike the
// elements in the table above. A knob that is present replaces the base reading's size of 12 with
// its plate's size, which is 0 without a plate.
TEST(TexturedReading, RotaryElementsAreOptionalAndTheKnobTakesItsPlatesSize) {
    StylePack pack;
    pack.Root().SetAttribute("ResizeY", "2");
    TexturedStyleProbe style;
    style.Take(pack);
    EXPECT_TRUE(Normal(style.GetElements().knob.image).images.empty());
    EXPECT_EQ(style.GetElements().knob.baseAngle, 0.785398);
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Knob).width, 12) << "no knob: the base reading's";

    pack.At("knob/image/normal");
    // Too large for a double, so it does not parse to a finite number and the default of 0.5 is
    // used.
    pack.At("knob").SetAttribute("selectorratio", "1e999");
    pack.At("rotator").SetAttribute("baseangle", "1.5");
    style.Take(pack);
    EXPECT_EQ(style.GetElements().knob.selectorRatio, 0.5) << "not finite: the default";
    EXPECT_EQ(style.GetElements().rotator.baseAngle, 1.5);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Knob).width, 0) << "a knob without a plate";
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Knob).height, 0);

    // No ResizeX is set, so the width stays 112, while the height is scaled by ResizeY: 44 x 2 =
    // 88. The plate sits in the value button because the knob's own image has none.
    pack.AddImage("plate", 112, 44, NColorFromValue(0xFF000000));
    AddImageTo(pack, "knob/valuebutton/normal", "plate");
    style.Take(pack);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Knob).width, 112);
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Knob).height, 88);

    // A broken rotator ends only its own reading; what it read so far stays.
    pack.At("rotator").SetAttribute("baseangle", "0.5");
    // The image is read first and survives, then the selector's unknown operation stops the
    // rotator. The base angle comes later, so it ends at its default, neither the new 0.5 nor the
    // 1.5 from the earlier take.
    pack.At("rotator/image/normal");
    pack.At("rotator/selector/normal").SetAttribute("op", "Blend");
    style.Take(pack);
    EXPECT_TRUE(Normal(style.GetElements().rotator.image).present);
    EXPECT_FALSE(Normal(style.GetElements().rotator.selector).present);
    EXPECT_EQ(style.GetElements().rotator.baseAngle, 0.785398);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Knob).width, 112);
}

// A foreign exception inside the knob goes to the error report hook instead of leaving Take. The
// knob keeps the base reading's size, and the elements read after it are still filled.
TEST(TexturedReading, AForeignFailureInsideARotaryElementIsReportedAndTheReadingGoesOn) {
    StylePack pack;
    pack.AddImage("dial", 4, 4, NColorFromValue(0xFF808080));
    // The contrast change is what makes the reader call UpdateBitmap; an image without adjustments
    // would not reach the refusing renderer.
    AddImageTo(pack, "knob/image/normal", "dial").SetAttribute("changecontrast", "2");
    Reports().clear();
    NSetErrorReportHook(&RecordReport);
    TexturedStyleProbe style;
    // Has to be set before Take, because images are adjusted during the reading.
    style.UseRenderer(std::make_unique<RefusingRenderer>());
    style.Take(pack);
    // Removed before the first ASSERT, which would leave the test early and keep the hook
    // installed for later tests.
    NSetErrorReportHook(nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "SYSTEM EXCEPTION! Load knob");
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Knob).width, 12);
    EXPECT_EQ(style.GetElements().hScrollBar.arrowSize, 12) << "read after the knob";
}

// Without a radiobutton element in the pack, radio buttons use copies of the check box marks. The
// test also shows which control kinds share a frame: Edit and Switcher use edit/image, ListBox and
// TreeControl use control/image.
TEST(TexturedReading, RadioButtonsCopyTheCheckBoxAndKindsTakeTheirBorders) {
    StylePack pack;
    pack.AddImage("mark", 3, 3, NColorFromValue(0xFF0000FF));
    AddImageTo(pack, "checkbox/on/normal", "mark");
    NXMLItem& edit = pack.At("edit/image");
    edit.SetAttribute("borderx", "4");
    // Borders cannot be negative and are held at 0, while content offsets, like the -2 below, keep
    // their sign.
    edit.SetAttribute("bordery", "-1");
    edit.SetAttribute("contentoffsetx", "-2");
    pack.At("control/image").SetAttribute("bordery", "5");
    pack.At("button/image").SetAttribute("contentoffsety", "3");
    pack.At("button").SetAttribute("contentmovex", "2");
    pack.At("treecontrol").SetAttribute("linecolor", "FF0000");
    TexturedStyleProbe style;
    style.Take(pack);

    const auto& elements = style.GetElements();
    const auto& radio = Normal(elements.radioButton.on).images;
    ASSERT_EQ(radio.size(), 1u);
    EXPECT_NE(&radio[0]->bitmap, &Normal(elements.checkBox.on).images[0]->bitmap) << "a deep copy";
    EXPECT_EQ(radio[0]->bitmap.ColorAt(2, 2), NColorFromValue(0xFF0000FF));
    const auto borders = [&](NControlType kind) { return elements.kindBorders[static_cast<size_t>(kind)]; };
    EXPECT_EQ(borders(NControlType::Edit).borderX, 4);
    EXPECT_EQ(borders(NControlType::Switcher).borderX, 4);
    EXPECT_EQ(borders(NControlType::Switcher).borderY, 0) << "a negative border reads as 0";
    EXPECT_EQ(borders(NControlType::Switcher).contentOffsetX, -2) << "offsets may be negative";
    EXPECT_EQ(borders(NControlType::ListBox).borderY, 5);
    EXPECT_EQ(borders(NControlType::TreeControl).borderY, 5);
    EXPECT_EQ(borders(NControlType::Button).contentOffsetY, 3);
    EXPECT_EQ(borders(NControlType::Static).borderY, 0);
    EXPECT_EQ(elements.button.contentMoveX, 2);
    EXPECT_EQ(elements.treeLook.lineColor, NColorFromValue(0xFFFF0000));
    EXPECT_EQ(elements.treeLook.fillColor, NColorFromValue(0xC0C0C0C0));
    EXPECT_EQ(elements.treeLook.crossOffset, 3);
    EXPECT_EQ(elements.checkIcons.on.Width(), 1) << "a missing check icon is the placeholder";

    // Once the pack has a radio button image, nothing is copied from the check box, so the on mark
    // stays empty although the check box has one. All three marks must then exist, or the reading
    // fails as in the "a radio mark" row.
    pack.At("radiobutton/image/normal");
    pack.At("radiobutton/on/normal");
    pack.At("radiobutton/off/normal");
    pack.At("radiobutton/grayed/normal");
    style.Take(pack);
    EXPECT_TRUE(Normal(style.GetElements().radioButton.on).images.empty()) << "its own marks";
}

TEST(TexturedReading, TheCheckIconsOwnDisabledOpacityIsANumberHeldToOneOrNone) {
    // Without a number the disabled rows keep the style's disabled factor: a typing error must not make
    // their check boxes vanish.
    struct Case {
        // A null text leaves the attribute out altogether, which is a different case from an empty
        // one even though both read as no value.
        const char* text;
        std::optional<float> read;
    };
    // Numbers are clamped to the range 0 to 1, so 2 becomes 1 and -1 becomes 0. Leading blanks are
    // accepted, leading letters are not. The fractions 0.75 and 0.5 are exact in binary, so
    // comparing them for equality is sound.
    for (const Case c : {Case{nullptr, std::nullopt}, Case{"", std::nullopt}, Case{"0.75", 0.75F},
                         Case{" .5", 0.5F}, Case{"2", 1.0F}, Case{"-1", 0.0F}, Case{"0", 0.0F},
                         Case{"abc", std::nullopt}, Case{"x0.5", std::nullopt}}) {
        StylePack pack;
        if (c.text != nullptr)
            pack.At("controlcheckbox").SetAttribute("disabledalpha", c.text);
        TexturedStyleProbe style;
        style.Take(pack);
        EXPECT_EQ(style.GetElements().checkIcons.disabledAlpha, c.read) << (c.text ? c.text : "(none)");
    }
}

// A take is all or nothing. On success the contents change behind addresses that stay the same, so
// pointers to elements, icons and fonts obtained earlier show the new pack. On failure the name,
// tables, settings and resources remain those of the last good pack.
TEST(TexturedReading, ATakenPackReplacesEverythingInPlaceAndAFailedOneNothing) {
    StylePack first;
    first.At("colors").SetAttribute("text", "111111");
    first.AddImage("face", 10, 10, NColorFromValue(0xFF101010));
    first.AddImage("iconok", 4, 4, NColorFromValue(0xFF101010));
    AddImageTo(first, "button/image/normal", "face");
    TexturedStyleProbe style;
    style.Take(first, nullptr, u"First");
    // These four pointers are taken from the first pack and used after the later takes; fetching
    // them again would not show that the objects stayed in place.
    const auto* elements = &style.GetElements();
    const auto* button = &style.GetElements().button;
    NBitmap* ok = style.GetStdIcon(NStdIcon::Ok, nullptr, 0);
    NFont* font = style.GetStdFont(NStdFont::Normal, nullptr, 0);

    StylePack second = first;
    second.At("colors").SetAttribute("text", "222222");
    second.AddImage("face", 20, 20, NColorFromValue(0xFF202020));
    second.AddImage("iconok", 6, 6, NColorFromValue(0xFF202020));
    second.At("fonts/normal").SetAttribute("height", "17");
    // Passed along with the second pack only. Main colour 3 is therefore green after that take,
    // and must still be green after the failed one, which brings no settings.
    NXMLItem settings("StyleConfiguration");
    settings.SetAttribute("maincolor3", "00FF00");
    style.Take(second, &settings, u"Second");
    EXPECT_EQ(Utf8(style.GetStyleName()), "Second");
    EXPECT_EQ(&style.GetElements(), elements);
    EXPECT_EQ(&style.GetElements().button, button);
    EXPECT_EQ(Normal(button->image).images.at(0)->bitmap.Width(), 20);
    EXPECT_EQ(style.GetStdIcon(NStdIcon::Ok, nullptr, 0), ok);
    EXPECT_EQ(ok->Width(), 6);
    EXPECT_EQ(font->GetRequestedHeight(), 17.0);
    EXPECT_EQ(style.GetMainColor(3), NColorFromValue(0xFF00FF00)) << "the settings were applied";
    EXPECT_TRUE(style.IsDefinitionCurrent());

    // Derived from the first pack, so its face is 10 wide. A width of 20 after the failure can
    // only be the second pack's image.
    StylePack broken = first;
    broken.At("colors").SetAttribute("text", "333333");
    broken.AddImage("iconok", 8, 8, NColorFromValue(0xFF303030));
    broken.At("fonts/normal").SetAttribute("height", "30");
    broken.RemoveAt("splitter"); // fails after the base tables were read
    // Marks the root of this definition, so the check below can tell whose index the style holds
    // after the failure.
    broken.Root().SetAttribute("marker", "broken");
    EXPECT_EQ(MessageOf([&] { style.Take(broken, nullptr, u"Broken"); }),
              "Could not find required subitem (splitter).");
    EXPECT_EQ(Utf8(style.GetStyleName()), "Second");
    EXPECT_EQ(style.GetColor(NStdColor::Text, nullptr, 0), NColorFromValue(0xFF222222));
    EXPECT_EQ(ok->Width(), 6);
    EXPECT_EQ(font->GetRequestedHeight(), 17.0);
    EXPECT_EQ(Normal(button->image).images.at(0)->bitmap.Width(), 20);
    EXPECT_EQ(style.GetMainColor(3), NColorFromValue(0xFF00FF00));
    EXPECT_FALSE(style.GetResources().GetIndex().FindAttribute("marker")) << "the previous pack stays";
    EXPECT_TRUE(style.IsDefinitionCurrent());

    // With no earlier pack to fall back on, the failed take must leave the style as it was built:
    // no resources and an empty name.
    TexturedStyleProbe fresh;
    EXPECT_THROW(fresh.Take(broken), NException);
    EXPECT_FALSE(fresh.HasResources()) << "at start a failure leaves no pack";
    EXPECT_TRUE(fresh.GetStyleName().IsEmpty());
}

TEST(TexturedReading, DescribesItself) {
    const NStyleDescription description = TexturedStyleProbe().GetDescription();
    EXPECT_EQ(Utf8(description.className), "NTexturedStyle");
    EXPECT_EQ(Utf8(description.description), "Universal textured style using XML definition");
    EXPECT_EQ(description.version, 0);
    EXPECT_EQ(description.revision, 1);
    EXPECT_FALSE(description.copyright.IsEmpty());
}

/// Initialising a textured style through a window manager.
class TexturedInitialize : public NGuiFixture {};

// Initialize reads the definition only when it is not current. The text colour goes through
// 111111, 222222, 333333 and 444444, so the colour found after each step tells which reading
// produced it.
TEST_F(TexturedInitialize, ReadsOnlyWhatIsNotReadYet) {
    StylePack pack;
    pack.At("colors").SetAttribute("text", "111111");
    TexturedStyleProbe style;
    style.Take(pack);
    ASSERT_EQ(style.GetRenderer() != nullptr, true) << "the renderer is made on first need";
    NRenderer* renderer = style.GetRenderer();
    // A change of the pack's root behind the style's back shows what Initialize reads.
    style.GetResources().GetIndex().GetRequiredSubItem("colors")->SetAttribute("text", "222222");
    // The definition is still current from Take, so the colour edited in the index is not picked
    // up. The manager is stored all the same, and the renderer already made is kept.
    style.Initialize(Manager());
    EXPECT_EQ(style.GetColor(NStdColor::Text, nullptr, 0), NColorFromValue(0xFF111111))
        << "just taken over: not read again";
    EXPECT_EQ(style.GetWindowManager(), &Manager());
    EXPECT_EQ(style.GetRenderer(), renderer);

    NXMLItem settings("StyleConfiguration");
    // Calls the base version by qualified name, so no override takes part. The settings are empty,
    // and loading them is enough to make the definition stale; the next Initialize then finds the
    // 222222 written into the index earlier.
    style.NBaseStyle::LoadSettings(settings);
    EXPECT_FALSE(style.IsDefinitionCurrent());
    style.Initialize(Manager());
    EXPECT_EQ(style.GetColor(NStdColor::Text, nullptr, 0), NColorFromValue(0xFF222222));

    // LoadInto replaces the resources without reading the definition, which leaves it stale until
    // Initialize runs.
    pack.At("colors").SetAttribute("text", "333333");
    pack.LoadInto(style);
    EXPECT_FALSE(style.IsDefinitionCurrent());
    style.Initialize(Manager());
    EXPECT_EQ(style.GetColor(NStdColor::Text, nullptr, 0), NColorFromValue(0xFF333333));

    // The new colour is in the loaded pack, but the missing window element makes the reading fail,
    // so the tables keep 333333 and the definition remains stale.
    pack.RemoveAt("window");
    pack.At("colors").SetAttribute("text", "444444");
    pack.LoadInto(style);
    EXPECT_EQ(MessageOf([&] { style.Initialize(Manager()); }), "Could not find required subitem (window).");
    EXPECT_EQ(style.GetColor(NStdColor::Text, nullptr, 0), NColorFromValue(0xFF333333));
    EXPECT_FALSE(style.IsDefinitionCurrent());
}

} // namespace

/// The two styles built into the library read whole into a textured style.
TEST_F(TexturedInitialize, ReadsBothBuiltInStyles) {
    // The library is a pack of packs: each style is itself a resource in it, and that resource's
    // raw stream is what LoadResources gets.
    const NResourceBlock block = NEmbeddedResourcePack();
    NMemoryStream library;
    // The embedded block is constant and Borrow is given a writable pointer, hence the cast. The
    // stream is used only for loading here.
    library.AttachData(NSharedBytes::Borrow(const_cast<uint8_t*>(block.data), block.size));
    NResourcePack pack;
    pack.LoadFromMemory(library);
    // The trace adds the style's name to a failure message, which otherwise would not say which
    // style was being read.
    for (const NBuiltInStyle& builtIn : kBuiltInStyles) {
        SCOPED_TRACE(Utf8(builtIn.styleName));
        NTexturedStyle style;
        style.LoadResources(pack.GetResource(builtIn.resourceName).GetRawStream());
        // A failed reading ends the test here, before the checks below look at values that were
        // never filled.
        ASSERT_NO_THROW(style.Initialize(Manager()));
        EXPECT_GT(style.GetMetric(NStdMetric::DefLayoutSpace), 0);
        EXPECT_GT(style.GetElements().button.image.NaturalSize().width, 0);
        EXPECT_NE(style.GetStdCursor(NStdCursor::Arrow, nullptr, 0)->GetImage(), nullptr);
        EXPECT_GT(style.GetStdFont(NStdFont::Normal, nullptr, 0)->GetLineHeight(), 0);
    }
}
