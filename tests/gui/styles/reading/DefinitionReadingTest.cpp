/*
 * Checks how a style definition turns into the colours, sizes, icons, cursors and fonts that a
 * style hands out. The tests edit a StylePack, whose constructor already supplies what a reading
 * requires, load it into a BaseStyleProbe, call Read and compare what the getters return. Loading
 * and reading are separate steps, and the error messages checked here come from Read. Tests about
 * failures or second readings reuse one probe, so that values left by an earlier reading can be
 * told from new ones.
 */
#include "StylePack.h"
#include "StyleProbes.h"

#include "data/module/NResourcePack.h"
#include "foundation/NException.h"
#include "graphics/NFont.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

/// The message of the `NException` that `body` throws; "none" when it throws none.
template <class Body> std::string MessageOf(Body&& body) {
    // Only NException becomes text. An exception of another type leaves this function and fails
    // the test by itself, so it cannot pass for a reading that threw nothing. An expected "none"
    // therefore means that the body ran to its end.
    try {
        body();
    } catch (const NException& exception) {
        return Utf8(exception.Message());
    }
    return "none";
}

// For readings that are expected to succeed: nothing is caught here, so an exception fails the
// calling test. Tests of a failure call LoadInto and Read themselves and wrap only Read. The same
// style may be passed again with another pack to test a second reading.
BaseStyleProbe& Read(BaseStyleProbe& style, const StylePack& pack) {
    pack.LoadInto(style);
    style.Read();
    return style;
}

NColor Color(NBaseStyle& style, NStdColor color) {
    return style.GetColor(color, nullptr, kDrawEnabled);
}

/// The embedded face's font file.
std::string EmbeddedFontFile() {
    // The bytes are copied with an explicit length, because a font file contains zero bytes at
    // which a plain C string would end.
    const auto data = NFindSystemFont(kNEmbeddedFontFamily, false, false, true).GetBuiltInData();
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

TEST(DefinitionReading, ADefinitionOfOnlyWhatIsRequiredReadsWithEveryDefault) {
    BaseStyleProbe style;
    Read(style, StylePack());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(style.GetMainColor(i), NColorFromValue(0xFFFFFFFF));
    // Not a default: the StylePack constructor sets the required iconcolor to "102030", and six
    // digits give an opaque colour.
    EXPECT_EQ(style.GetIconColor(), NColorFromValue(0xFF102030));
    EXPECT_EQ(style.GetResizeX(), 1.0);
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Window).width, 0);
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Button).width, 12);
    // A missing "y" among the default sizes counts as 12, not 0. The test of the control sizes
    // depends on the same number for the height of Static.
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::MenuBar).height, 12);
    EXPECT_EQ(style.GetKindDefaultSize(static_cast<NControlType>(22)).width, 0);
    EXPECT_EQ(style.GetMetric(NStdMetric::DefLayoutSpace), 0);
    EXPECT_EQ(style.GetDrawStateFactor(kDrawFocused | kDrawHovered | kDrawPressed), 1.0F);
    EXPECT_EQ(style.GetContentRendering(NControlType::Edit).invert, -1);
    EXPECT_EQ(style.GetContentRendering(NControlType::Edit).textShadowAlpha, 100);

    const NBitmap& www = *style.GetStdIcon(NStdIcon::Www, nullptr, 0);
    // Both sizes must hold before the pixel at 0, 0 is asked for, hence ASSERT, which leaves the
    // test at the first mismatch.
    ASSERT_EQ(www.Width(), 1);
    ASSERT_EQ(www.Height(), 1);
    EXPECT_EQ(www.ColorAt(0, 0), NColor{}) << "a missing icon is the transparent placeholder";
    const NCursor& wait = *style.GetStdCursor(NStdCursor::Wait, nullptr, 0);
    // The image is dereferenced on the next line, so a null pointer has to end the test here.
    ASSERT_NE(wait.GetImage(), nullptr);
    // The StylePack constructor adds a 2 x 2 image for the cursor and gives its entry no further
    // attributes. The hot spot of 0 and the threshold of 50 are thus what an entry without them
    // reads as.
    EXPECT_EQ(wait.GetImage()->Width(), 2);
    EXPECT_EQ(wait.GetHotSpotX(), 0);
    EXPECT_EQ(wait.GetAlphaThreshold(), 50);

    EXPECT_EQ(style.GetStdFont(NStdFont::Normal, nullptr, 0)->GetRequestedHeight(), 12.0);
    // The pack has no large4 entry. Its large3 names no height and so counts as 12, and 12 x 3 is
    // 36.
    EXPECT_EQ(style.GetStdFont(NStdFont::Large4, nullptr, 0)->GetRequestedHeight(), 36.0)
        << "large4 is large3 read again at three times its size";
    EXPECT_GT(style.GetStdFont(NStdFont::Bold, nullptr, 0)->GetLineHeight(), 0);
}

// Puts the same text into a root attribute and into an entry of the colors group, so that both are
// held to one set of rules.
TEST(DefinitionReading, ColourTextsReadByTheirLength) {
    struct Case {
        const char* text;
        uint32_t value;
    };
    // Values are written as AARRGGBB. In "FF000080" the last two digits, 80, are the alpha and
    // move to the top byte. "F00" is the number 0x000F00, so red is 00, green 0F and blue 00; it
    // is not the short form for pure red known from CSS.
    const Case cases[] = {
        {"FF000080", 0x80FF0000}, // RRGGBBAA
        {"FF0000", 0xFFFF0000},
        {"F00", 0xFF000F00}, // a number: its low 24 bits are RRGGBB
        {"", 0xFF000000},    // present but empty: opaque black, not the default
    };
    for (const Case& c : cases) {
        StylePack pack;
        pack.Root().SetAttribute("MainColor0", NString::FromNarrow(c.text));
        pack.At("colors").SetAttribute("red", NString::FromNarrow(c.text));
        BaseStyleProbe style;
        Read(style, pack);
        EXPECT_EQ(style.GetMainColor(0), NColorFromValue(c.value)) << c.text;
        EXPECT_EQ(Color(style, NStdColor::Red), NColorFromValue(c.value)) << c.text;
    }
}

TEST(DefinitionReading, ControlSizesFallBackToTheGroupsAndScaleOnlyTheDefaults) {
    // The factors differ per axis, 1.25 and 2, so a size scaled by the wrong one gives a wrong
    // number. The "y" of the defaults is left out on purpose for the Static heights below.
    StylePack pack;
    pack.Root().SetAttribute("ResizeX", "1.25");
    pack.Root().SetAttribute("ResizeY", "2");
    pack.Root().SetAttribute("checkboxiconsize", "40");
    NXMLItem& defaults = pack.At("defaultcontrolsizes");
    NXMLItem& minimal = pack.At("minimalcontrolsizes");
    defaults.SetAttribute("x", "30");
    defaults.SetAttribute("buttonx", "71");
    defaults.SetAttribute("edity", "-5");
    minimal.SetAttribute("x", "20");
    minimal.SetAttribute("y", "9");
    minimal.SetAttribute("buttonx", "50");
    minimal.SetAttribute("panely", "25");
    BaseStyleProbe style;
    Read(style, pack);

    // 71 x 1.25 is 88.75; rounding to the nearest would give 89.
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Button).width, 88) << "71 x 1.25 truncated";
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Button).width, 50) << "minimal sizes are not scaled";
    // Without its own values a kind's minimal size is the defaults' "x" and "y"; its default the larger
    // of that and the minimal group's "x" and "y", scaled.
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Static).width, 30);
    // The defaults have no "y", so 12 stands in for it. The 9 of the minimal group is not used for
    // a minimal size.
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::Static).height, 12);
    // The larger of 30 and 20 is 30, and 30 x 1.25 = 37.5 is cut to 37.
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Static).width, 37);
    // The larger of 12 and 9 is 12, times 2. Scaling the minimal group's 9 instead would give 18.
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Static).height, 24);
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Panel).height, 50) << "25, the panel's minimal, x 2";
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::Edit).height, 0) << "a negative size reads as 0";
    // The check mark's 40 is more than the 37 that the scaled default would give. It is applied
    // after scaling and is not scaled itself, otherwise the result would be 50.
    EXPECT_EQ(style.GetKindDefaultSize(NControlType::CheckBox).width, 40) << "raised by the check mark";
    // The minimal width would be 30 from the defaults' "x"; the check mark raises it as well.
    EXPECT_EQ(style.GetKindMinimalSize(NControlType::CheckBox).width, 40);
}

// All scaled candidates start from 10 and the factors are 2 and 3, so each result tells which
// factor was used: 20 for ResizeX, 30 for ResizeY and 10 for none. The other metrics get numbers
// beyond the limits of -32767 and 32767.
TEST(DefinitionReading, MetricsScaleWhereTheFormatSaysAndAreHeld) {
    StylePack pack;
    pack.Root().SetAttribute("ResizeX", "2");
    pack.Root().SetAttribute("ResizeY", "3");
    for (const char* name : {"xspaceinncontent", "yspaceinncontent", "windowbordersizex", "windowbordersizey",
                             "vsplittersize", "hsplittersize", "defaultlistboxitemheight", "tabsetleftsize"})
        pack.Root().SetAttribute(name, "10");
    pack.Root().SetAttribute("deflayoutspace", "99999999999");
    pack.Root().SetAttribute("menubaroverlapsize", "-99999999999");
    pack.Root().SetAttribute("scrollerlayoutspace", "18446744073709551617"); // 2^64 + 1: held, not wrapped
    pack.Root().SetAttribute("tabsetoverlapsize", "-3");
    BaseStyleProbe style;
    Read(style, pack);
    EXPECT_EQ(style.GetMetric(NStdMetric::XSpaceInContent), 20);
    // The vertical spacing stays at 10 although the horizontal one is scaled. The window border
    // below behaves the same way, so the two axes must not be treated alike.
    EXPECT_EQ(style.GetMetric(NStdMetric::YSpaceInContent), 10);
    EXPECT_EQ(style.GetMetric(NStdMetric::WindowBorderSizeX), 20);
    EXPECT_EQ(style.GetMetric(NStdMetric::WindowBorderSizeY), 10);
    EXPECT_EQ(style.GetMetric(NStdMetric::VSplitterSize), 20);
    EXPECT_EQ(style.GetMetric(NStdMetric::HSplitterSize), 30);
    EXPECT_EQ(style.GetMetric(NStdMetric::DefaultListBoxItemHeight), 30);
    EXPECT_EQ(style.GetMetric(NStdMetric::TabSetLeftSize), 10);
    EXPECT_EQ(style.GetMetric(NStdMetric::DefLayoutSpace), 32767);
    EXPECT_EQ(style.GetMetric(NStdMetric::MenuBarOverlapSize), -32767);
    // Wrapping around at 64 bits would turn this text into 1, which looks like a valid metric.
    EXPECT_EQ(style.GetMetric(NStdMetric::ScrollerLayoutSpace), 32767);
    EXPECT_EQ(style.GetMetric(NStdMetric::TabSetOverlapSize), -3) << "an overlap may be a gap";

    // Changes the pack that was just read and reads it into the same style again. The borders were
    // 20 and 10 before, so a 0 can only come from the second reading.
    for (const char* name :
         {"windowbordersizex", "windowbordersizey", "defaulttreeitemheight", "maxstdiconsizex"})
        pack.Root().SetAttribute(name, "-4");
    Read(style, pack);
    EXPECT_EQ(style.GetMetric(NStdMetric::WindowBorderSizeX), 0) << "borders and sizes are 0 or more";
    EXPECT_EQ(style.GetMetric(NStdMetric::WindowBorderSizeY), 0);
    EXPECT_EQ(style.GetMetric(NStdMetric::DefaultTreeItemHeight), 0);
    EXPECT_EQ(style.GetMetric(NStdMetric::MaxStdIconSizeX), 0);
}

// A factor that is zero, negative or not finite counts as 1, while a usable one is held between
// 0.25 and 4. Text after a leading number is ignored, as "1.5abc" shows. Each text is tried both
// in the definition and in the settings.
TEST(DefinitionReading, SizeFactorsThatMakeNoSenseReadAsOneAndOthersAreHeld) {
    struct Case {
        const char* text;
        double factor;
    };
    const Case cases[] = {{"0", 1.0},   {"-2", 1.0},   {"nan", 1.0},   {"inf", 1.0},   {"1e400", 1.0},
                          {"100", 4.0}, {"0.1", 0.25}, {"1.25", 1.25}, {"1.5abc", 1.5}};
    for (const Case& c : cases) {
        StylePack pack;
        pack.Root().SetAttribute("ResizeY", NString::FromNarrow(c.text));
        BaseStyleProbe fromPack;
        Read(fromPack, pack);
        EXPECT_EQ(fromPack.GetResizeY(), c.factor) << c.text;

        BaseStyleProbe fromSettings;
        // The order matters: the pack brings its own ResizeY, the settings are loaded after it,
        // and only then is the style read. Read must not put the pack's factor back.
        pack.LoadInto(fromSettings);
        NXMLItem settings("StyleConfiguration");
        settings.SetAttribute("ResizeX", NString::FromNarrow(c.text));
        fromSettings.LoadSettings(settings);
        fromSettings.Read();
        EXPECT_EQ(fromSettings.GetResizeX(), c.factor) << c.text;
        // For "100" the pack alone would give a ResizeY of 4. The settings name only ResizeX, and
        // still the pack's value no longer counts.
        EXPECT_EQ(fromSettings.GetResizeY(), 1.0) << "settings without a factor set it to 1";
    }
}

// Factors from 1 up to but not including 1.5 leave images at their own size. As soon as one factor
// lies outside that range, both are applied and the results are cut to whole pixels.
TEST(DefinitionReading, IconsAreResampledOnlyOutsideOneToOneAndAHalf) {
    struct Case {
        const char* resizeX;
        const char* resizeY;
        int32_t width;
        int32_t height;
        int32_t placeholder;
    };
    // With "1.2" and "1" an 8 x 8 image stays as it is. With "1.2" and "0.9" the second factor is
    // below 1, so the width becomes 9.6, cut to 9, and the height 7.2, cut to 7. The last column
    // is the width of the 1 x 1 placeholder: 1.5 is cut to 1, and 0.25 would be cut to 0 but is
    // raised to 1.
    const Case cases[] =
        {
            {"1.25", "1.25", 8, 8, 1}, {"1.2", "1", 8, 8, 1},   {"1.5", "1.5", 12, 12, 1},
            {"0.8", "1", 6, 8, 1},     {"1.2", "0.9", 9, 7, 1}, {"2", "2", 16, 16, 2},
            {"0.25", "0.25", 2, 2, 1}, // the placeholder never shrinks to nothing
        };
    for (const Case& c : cases) {
        StylePack pack;
        pack.Root().SetAttribute("ResizeX", c.resizeX);
        pack.Root().SetAttribute("ResizeY", c.resizeY);
        // One icon and one bitmap of the same size, because both kinds have to follow the same
        // rule. The Www icon gets no image, so it shows the placeholder.
        pack.AddImage("iconplay", 8, 8, NColorFromValue(0xFF00FF00));
        pack.AddImage("bitmapyes", 8, 8, NColorFromValue(0xFF00FF00));
        BaseStyleProbe style;
        Read(style, pack);
        const NBitmap& play = *style.GetStdIcon(NStdIcon::Play, nullptr, 0);
        const NBitmap& yes = *style.GetStdBitmap(NStdBitmap::Yes, nullptr, 0);
        const NBitmap& www = *style.GetStdIcon(NStdIcon::Www, nullptr, 0);
        EXPECT_EQ(play.Width(), c.width) << c.resizeX << " " << c.resizeY;
        EXPECT_EQ(play.Height(), c.height) << c.resizeX << " " << c.resizeY;
        EXPECT_EQ(yes.Width(), c.width) << c.resizeX << " " << c.resizeY;
        EXPECT_EQ(www.Width(), c.placeholder) << c.resizeX << " " << c.resizeY;
        EXPECT_EQ(style.GetStdCursor(NStdCursor::Arrow, nullptr, 0)->GetImage()->Width(), 2)
            << "cursors are never resampled";
    }
}

TEST(DefinitionReading, InvertedIconsAndBitmapsKeepTheirAlpha) {
    // Each round sets one of the two switches and checks both images, so a switch that also
    // reached the other kind would be noticed.
    for (const bool icons : {false, true}) {
        StylePack pack;
        pack.Root().SetAttribute(icons ? "inverticons" : "invertbitmaps", "1");
        pack.AddImage("iconok", 2, 2, NColor{10, 20, 30, 40});
        pack.AddImage("bitmapno", 2, 2, NColor{10, 20, 30, 40});
        BaseStyleProbe style;
        Read(style, pack);
        const NColor ok = style.GetStdIcon(NStdIcon::Ok, nullptr, 0)->ColorAt(1, 1);
        const NColor no = style.GetStdBitmap(NStdBitmap::No, nullptr, 0)->ColorAt(1, 1);
        // The first three components become 255 minus their value: 255 - 10 = 245, 255 - 20 = 235
        // and 255 - 30 = 225. The alpha of 40 is left alone.
        EXPECT_EQ(icons ? ok : no, (NColor{245, 235, 225, 40}));
        EXPECT_EQ(icons ? no : ok, (NColor{10, 20, 30, 40}));
    }
}

TEST(DefinitionReading, CursorsTakeHotSpotAndThresholdFromTheirIndexEntry) {
    StylePack pack;
    // Takes the place of the 2 x 2 image that the constructor added under this name.
    pack.Add("cursorcross", SolidTga(32, 32, NColorFromValue(0xFFFFFFFF)), true,
             {{"hotx", "15"}, {"hoty", "16"}, {"minalpha", "128"}});
    // Values beyond the limits. The hot spot is held to 32767 either way, not to the 4 x 4 pixels
    // of the image, and the threshold to 255.
    pack.Add("cursorpen", SolidTga(4, 4, NColorFromValue(0xFFFFFFFF)), false,
             {{"hotx", "99999"}, {"hoty", "-99999"}, {"minalpha", "300"}});
    BaseStyleProbe style;
    Read(style, pack);
    const NCursor& cross = *style.GetStdCursor(NStdCursor::Cross, nullptr, 0);
    EXPECT_EQ(cross.GetImage()->Width(), 32) << "read through zlib";
    EXPECT_EQ(cross.GetHotSpotX(), 15);
    EXPECT_EQ(cross.GetHotSpotY(), 16);
    EXPECT_EQ(cross.GetAlphaThreshold(), 128);
    const NCursor& pen = *style.GetStdCursor(NStdCursor::Pen, nullptr, 0);
    EXPECT_EQ(pen.GetHotSpotX(), 32767);
    EXPECT_EQ(pen.GetHotSpotY(), -32767);
    EXPECT_EQ(pen.GetAlphaThreshold(), 255);
}

TEST(DefinitionReading, AFontFallsBackFromFacesToItsFileAndScales) {
    StylePack pack;
    pack.Root().SetAttribute("ResizeY", "1.5");
    NXMLItem& normal = pack.At("fonts/normal");
    // Removes the face that the constructor gave this font. Were it left in, it could be found and
    // the font file would never be reached.
    normal.DeleteSubItems();
    normal.AddSubItem("face")->SetAttribute("name", "");                  // skipped
    normal.AddSubItem("face")->SetAttribute("name", "No Such Face 4711"); // not installed
    normal.SetAttribute("id", "ownfont");
    normal.SetAttribute("height", "10");
    normal.SetAttribute("spacebetweenchars", "2");
    // Added without compression, because a compressed font file is refused, as the test of the
    // failures shows.
    pack.Add("ownfont", EmbeddedFontFile());
    NXMLItem& bold = pack.At("fonts/bold/face");
    bold.SetAttribute("height", "20"); // a face's own size wins
    pack.At("fonts/large3").SetAttribute("height", "8");
    BaseStyleProbe style;
    Read(style, pack);
    NFont& own = *style.GetStdFont(NStdFont::Normal, nullptr, 0);
    EXPECT_TRUE(own.IsLoaded());
    EXPECT_TRUE(own.GetFile().IsEmpty()) << "read from the pack";
    // The 10 of the font entry times the ResizeY of 1.5. The character spacing checked next is not
    // multiplied by ResizeY, which would make it 3.
    EXPECT_EQ(own.GetRequestedHeight(), 15.0);
    EXPECT_EQ(own.GetCharacterSpacing(), 2);
    EXPECT_EQ(style.GetStdFont(NStdFont::Bold, nullptr, 0)->GetRequestedHeight(), 30.0);
    // large3 asks for 8, large4 is three times that, and ResizeY applies as well: 8 x 3 x 1.5 =
    // 36.
    EXPECT_EQ(style.GetStdFont(NStdFont::Large4, nullptr, 0)->GetRequestedHeight(), 36.0);
}

// A size that is too large must end in a usable font rather than an error or an endless loop. The
// first case accepts a range, because the exact result depends on the steps: taking off a tenth
// each time leads from 100000 past about 4239 to about 3815, the first value within 4096.
TEST(DefinitionReading, AFontSizeTheFaceRefusesShrinksBothSidesAndEnds) {
    struct Case {
        const char* height;
        const char* width;
        double low;
        double high;
    };
    const Case cases[] = {
        {"100000", "100000", 3600.0, 4096.0}, // refused beyond 4096: shrunk by tenths until taken
        {"1e999", "0", 12.0, 12.0},           // a size that is not finite reads as 12
        {"-5", "0", 12.0, 12.0},              // never tried: the font takes the default size
        {"0.5", "0.5", 12.0, 12.0},
    };
    for (const Case& c : cases) {
        StylePack pack;
        pack.At("fonts/small").SetAttribute("height", c.height);
        pack.At("fonts/small").SetAttribute("width", c.width);
        BaseStyleProbe style;
        Read(style, pack);
        const NFont& small = *style.GetStdFont(NStdFont::Small, nullptr, 0);
        EXPECT_GE(small.GetRequestedHeight(), c.low) << c.height;
        EXPECT_LE(small.GetRequestedHeight(), c.high) << c.height;
    }
}

// Each case damages one thing in a fresh default pack and expects the exact message. The lambdas
// capture nothing, which lets them convert to the plain function pointer in Case.
TEST(DefinitionReading, EveryFailureNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*damage)(StylePack&);
        const char* message;
    };
    // Without the colors group the message names the attribute "text" and not the group, unlike
    // the missing sizes and fonts. A missing large3 is reported under its own name, although
    // large4 is read from it too.
    const Case cases[] = {
        {"icon colour", [](StylePack& p) { p.Root().RemoveAttribute("iconcolor"); },
         "Could not find required attribute (iconcolor)."},
        {"sizes", [](StylePack& p) { p.RemoveAt("minimalcontrolsizes"); },
         "Could not find required subitem (minimalcontrolsizes)."},
        {"fonts", [](StylePack& p) { p.RemoveAt("fonts"); }, "Could not find required subitem (fonts)."},
        {"one font", [](StylePack& p) { p.RemoveAt("fonts/italic"); },
         "Could not find required subitem (italic)."},
        {"large3 for large4", [](StylePack& p) { p.RemoveAt("fonts/large3"); },
         "Could not find required subitem (large3)."},
        {"colours", [](StylePack& p) { p.RemoveAt("colors"); }, "Could not find required attribute (text)."},
        {"one colour", [](StylePack& p) { p.At("colors").RemoveAttribute("blue"); },
         "Could not find required attribute (blue)."},
        {"a cursor", [](StylePack& p) { p.Remove("cursorhollow"); },
         "Cannot find requested resource (cursorhollow)."},
        {"a broken cursor", [](StylePack& p) { p.Add("cursorwait", "TGA"); },
         "Invalid file contents. No TGA header present."},
        {"a font without face or file",
         [](StylePack& p) { p.At("fonts/normal/face").SetAttribute("name", "No Such Face 4711"); },
         "Could not find required attribute (id)."},
        {"a missing font file",
         [](StylePack& p) {
             // The face has to go first, since the id of a font file is only looked at when no
             // face can be used.
             p.At("fonts/normal").DeleteSubItems();
             p.At("fonts/normal").SetAttribute("id", "nofont");
         },
         "Cannot find requested resource (nofont)."},
        {"a compressed font file",
         [](StylePack& p) {
             p.At("fonts/normal").DeleteSubItems();
             p.At("fonts/normal").SetAttribute("id", "packed");
             // Same bytes as a font file that reads well elsewhere, so the compression alone
             // causes the failure.
             p.Add("packed", EmbeddedFontFile(), true);
         },
         "Attempt to attach compressed resource using memory-stream."},
        {"a font file that is none",
         [](StylePack& p) {
             p.At("fonts/normal").DeleteSubItems();
             p.At("fonts/normal").SetAttribute("id", "junk");
             // The resource exists and has contents, so the lookup succeeds and the font format is
             // what gets refused.
             p.Add("junk", std::string(64, 'x'));
         },
         "Invalid file contents. Unknown font file format."},
    };
    for (const Case& c : cases) {
        StylePack pack;
        c.damage(pack);
        BaseStyleProbe style;
        // Stays outside MessageOf: a damaged pack still has to load, and the message must come
        // from Read.
        pack.LoadInto(style);
        EXPECT_EQ(MessageOf([&] { style.Read(); }), c.message) << c.what;
    }
    // A style that was never given a pack reports this instead of reading with defaults.
    BaseStyleProbe empty;
    EXPECT_EQ(MessageOf([&] { empty.Read(); }), "Style resources have not been loaded.");
}

/// The 18-byte header of a 32-bit TGA of width x height pixels, of image type 2 (plain) or 10 (runs).
std::string TgaHeader(int32_t width, int32_t height, char type) {
    // A size of 0 x 0 adds no pixels, so only the header remains, with its pixel depth and row
    // order already set. Just the type and the two sizes need replacing.
    std::string bytes = SolidTga(0, 0, NColor{});
    bytes[2] = type;
    // TGA stores sizes in two bytes, low byte first: 3000 is 0x0BB8, written as B8 and then 0B.
    bytes[12] = static_cast<char>(width);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height);
    bytes[15] = static_cast<char>(height >> 8);
    return bytes;
}

/// A run-length TGA of one colour: a few bytes for many pixels, as a damaged or hostile pack may hold.
std::string RunLengthTga(int32_t width, int32_t height, NColor color) {
    std::string bytes = TgaHeader(width, height, 10);
    // In the first byte the top bit marks a run and the other seven bits hold its length minus
    // one, so 0xFF repeats the following pixel 128 times. The pixel is stored as blue, green, red,
    // alpha.
    const std::string packet{static_cast<char>(0xFF), static_cast<char>(color.blue),
                             static_cast<char>(color.green), static_cast<char>(color.red),
                             static_cast<char>(color.alpha)};
    // The last run may reach past the image: 3000 x 3000 pixels take 70313 packets, which cover 64
    // pixels more than needed. The product is formed in 64 bits so that large sizes do not
    // overflow.
    for (int64_t left = int64_t{width} * height; left > 0; left -= 128)
        bytes += packet;
    return bytes;
}

TEST(DefinitionReading, TheImagesOfOneReadingShareABoundedPixelBudget) {
    const NColor green = NColorFromValue(0xFF00FF00);
    struct Case {
        const char* what;
        void (*build)(StylePack&, NColor);
        bool reads;
    };
    // One image of 9,000,000 pixels fits and two together do not, so the limit holds for the sum.
    // Resampling counts too: 2048 x 2048 is 4,194,304 pixels, and doubling both sides makes
    // 16,777,216. The last case has no pixel data at all, so its size must be refused from the
    // header, before memory for it is requested.
    const Case cases[] = {
        {"an icon of 9 million pixels",
         [](StylePack& p, NColor c) { p.Add("iconplay", RunLengthTga(3000, 3000, c)); }, true},
        {"two of them",
         [](StylePack& p, NColor c) {
             p.Add("iconplay", RunLengthTga(3000, 3000, c));
             p.Add("icondelete", RunLengthTga(3000, 3000, c));
         },
         false},
        {"one resampled to four times its pixels",
         [](StylePack& p, NColor c) {
             p.Root().SetAttribute("ResizeX", "2");
             p.Root().SetAttribute("ResizeY", "2");
             p.Add("bitmapyes", RunLengthTga(2048, 2048, c));
         },
         false},
        {"a cursor whose header alone asks for 4 GB",
         [](StylePack& p, NColor) { p.Add("cursorwait", TgaHeader(32767, 32767, 2)); }, false},
    };
    for (const Case& c : cases) {
        StylePack pack;
        c.build(pack, green);
        BaseStyleProbe style;
        // A good reading first, so that the style has a state to keep when the next one fails.
        Read(style, StylePack());
        pack.LoadInto(style);
        EXPECT_EQ(MessageOf([&] { style.Read(); }),
                  c.reads ? "none" : "Invalid file contents. The image is too large.")
            << c.what;
        // After a refusal the 1 x 1 placeholder of the first reading must still be there. The
        // resampling case would show a width of 2 if its factors had been taken over.
        EXPECT_EQ(style.GetStdIcon(NStdIcon::Play, nullptr, 0)->Width(), c.reads ? 3000 : 1) << c.what;
    }
}

TEST(DefinitionReading, AFailedReadingChangesNothingAndAReReadKeepsTheObjects) {
    StylePack good;
    good.At("colors").SetAttribute("text", "112233");
    good.AddImage("iconplay", 4, 4, NColorFromValue(0xFF00FF00));
    good.Root().SetAttribute("deflayoutspace", "6");
    BaseStyleProbe style;
    Read(style, good);
    // The pointers are fetched once and used through the rest of the test, as a control would hold
    // them across a change of style.
    NBitmap* play = style.GetStdIcon(NStdIcon::Play, nullptr, 0);
    NFont* normal = style.GetStdFont(NStdFont::Normal, nullptr, 0);
    NCursor* arrow = style.GetStdCursor(NStdCursor::Arrow, nullptr, 0);
    const NBitmap* arrowImage = arrow->GetImage();

    // Changes a colour, a metric and an icon, all of them valid, and then removes one cursor. If
    // Read stored values as it went along, some of these changes would show after the exception.
    StylePack broken = good;
    broken.At("colors").SetAttribute("text", "445566");
    broken.Root().SetAttribute("deflayoutspace", "9");
    broken.AddImage("iconplay", 6, 6, NColorFromValue(0xFFFF0000));
    broken.Remove("cursorhollow");
    broken.LoadInto(style);
    EXPECT_EQ(MessageOf([&] { style.Read(); }), "Cannot find requested resource (cursorhollow).");
    EXPECT_EQ(Color(style, NStdColor::Text), NColorFromValue(0xFF112233));
    EXPECT_EQ(style.GetMetric(NStdMetric::DefLayoutSpace), 6);
    EXPECT_EQ(play->Width(), 4);
    EXPECT_EQ(arrow->GetImage(), arrowImage);

    // Starts from the good pack again, so this reading has its cursors and succeeds on a style
    // whose last reading failed.
    StylePack again = good;
    again.At("colors").SetAttribute("text", "445566");
    again.At("fonts/normal").SetAttribute("height", "20");
    again.AddImage("iconplay", 6, 6, NColorFromValue(0xFFFF0000));
    Read(style, again);
    EXPECT_EQ(style.GetStdIcon(NStdIcon::Play, nullptr, 0), play) << "the objects handed out stay";
    EXPECT_EQ(style.GetStdFont(NStdFont::Normal, nullptr, 0), normal);
    EXPECT_EQ(style.GetStdCursor(NStdCursor::Arrow, nullptr, 0), arrow);
    EXPECT_EQ(play->Width(), 6) << "and show the new definition";
    EXPECT_EQ(play->ColorAt(0, 0), NColorFromValue(0xFFFF0000));
    EXPECT_EQ(normal->GetRequestedHeight(), 20.0);
    // The cursor object stays but its image is a new one. The old address is only compared here
    // and must not be dereferenced, as the image behind it may be gone.
    EXPECT_NE(arrow->GetImage(), arrowImage);
    EXPECT_EQ(Color(style, NStdColor::Text), NColorFromValue(0xFF445566));
}

TEST(DefinitionReading, ColoursFactorsAndContentRenderingAreHeldToTheirForms) {
    StylePack pack;
    NXMLItem& colors = pack.At("colors");
    colors.SetAttribute("disabledalpha", "0.5");
    // Both this factor and the next must read as 1. The second one needs a check after the
    // conversion to float, because it passes one made on the double.
    colors.SetAttribute("focusedalpha", "1e999");     // beyond a double: not finite
    colors.SetAttribute("highlightedalpha", "1e300"); // finite as a double, not as the stored float
    colors.SetAttribute("clickedalpha", "2");
    pack.At("contentrendering/menu").SetAttribute("invert", "1");
    pack.At("contentrendering/tabset").SetAttribute("invert", "9999");
    pack.At("contentrendering/tabset").SetAttribute("textshadowalpha", "-4");
    pack.At("contentrendering/edit").SetAttribute("textshadowalpha", "4000");
    BaseStyleProbe style;
    Read(style, pack);
    // Without kDrawEnabled the state counts as disabled, so disabledalpha applies.
    EXPECT_EQ(style.GetDrawStateFactor(0), 0.5F);
    EXPECT_EQ(style.GetDrawStateFactor(kDrawEnabled | kDrawFocused | kDrawHovered), 1.0F);
    // A factor above 1 is kept as it is; only values that are not finite are replaced.
    EXPECT_EQ(style.GetDrawStateFactor(kDrawEnabled | kDrawPressed), 2.0F);
    EXPECT_EQ(style.GetContentRendering(NControlType::Menu).invert, 1);
    EXPECT_EQ(style.GetContentRendering(NControlType::TabSet).invert, 127) << "still 'as the parent'";
    EXPECT_EQ(style.GetContentRendering(NControlType::TabSet).textShadowAlpha, 0);
    EXPECT_EQ(style.GetContentRendering(NControlType::Edit).textShadowAlpha, 255);
    // The panel has no entry of its own, so it keeps the -1 of a kind that says nothing.
    EXPECT_EQ(style.GetContentRendering(NControlType::Panel).invert, -1);
}

} // namespace
