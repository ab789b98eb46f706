// The blocks of single controls and caption buttons, their pictures and the names of those pictures.
#include "DocumentationTestSupport.h"

#include "foundation/text/NString.h"
#include "graphics/NBitmap.h"
#include "graphics/NPNGFile.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/help/NDocumentationBlocks.h"

#include <algorithm>
#include <memory>

namespace {

// The match is exact, line breaks included, so an expected part that starts with "\n\n" also fixes
// the blank line before a block.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Reads the picture back from disk, so a comparison with a control's size covers the file that was
// saved, not just what was drawn.
NSize PictureSize(const NString& path) {
    NBitmap bitmap;
    NLoadPNGFile(bitmap, path);
    return {bitmap.Width(), bitmap.Height()};
}

} // namespace

// Tags match in any letter case. A closing tag that comes before the first opening one gives an
// empty subject, and the later complete pair is not used instead. An unclosed name and an empty
// one give the same empty result, so callers cannot tell them from a text without a subject.
TEST(DocumentationTexts, SubjectIsTheTextOfTheFirstNameTagPair) {
    const struct {
        const char* text;
        const char* subject;
    } cases[] = {
        {"<name>Range</name> defines range.", "Range"},
        {"<NAME>Max value</Name> ...", "Max value"},
        {"x </name> then <name>late</name>", ""},
        {"<name>never closed", ""},
        {"no subject </name>", ""},
        {"<name></name>", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NHelpTextSubject(c.text), NString(c.subject)) << c.text;
}

// The text is changed in place and the return value is the number of replacements. An image
// without an icon attribute is left alone, and a reference that is never closed stays as written,
// although those before it are already replaced.
TEST(DocumentationTexts, IconReferencesAreReplacedInOrderUntilOneIsNotClosed) {
    const struct {
        const char* text;
        const char* result;
        int32_t count;
    } cases[] = {
        {"<img icon=right> button", "#1 button", 1},
        {"<IMG ICON=left> and <img icon=right>", "#1 and #2", 2},
        {"a <img icon=add> b <img icon=x", "a #1 b <img icon=x", 1},
        {"<img src=x> stays", "<img src=x> stays", 0},
    };
    for (const auto& c : cases) {
        NString text(c.text);
        // Counts the calls of the callback. The numbers in the result show that it runs once for
        // each replaced reference, from left to right.
        int32_t made = 0;
        EXPECT_EQ(
            NReplaceIconReferences(text, [&] { return NString::Format("#%d", static_cast<int>(++made)); }),
            c.count);
        EXPECT_EQ(text, NString(c.result)) << c.text;
    }
}

// A character that cannot stand in a file name becomes one underscore, so "C:*?\"<>|" gives C and
// seven of them. Dots at the start and dots or spaces at the end are replaced as well, and an
// empty id still gives a name. Windows reserves device names in any letter case, even with an
// extension, so CON and com1.txt get an underscore in front, while CONSOLE only begins like one
// and stays.
TEST(DocumentationTexts, NamesFromIdsAreSafeFileNames) {
    const struct {
        const char16_t* id;
        const char16_t* name;
    } cases[] = {
        {u"a/b\\c", u"a_b_c"},
        {u"C:*?\"<>|", u"C_______"},
        {u"..", u"__"},
        {u".", u"_"},
        {u"", u"_"},
        {u"name. ", u"name__"},
        {u"CON", u"_CON"},
        {u"com1.txt", u"_com1.txt"},
        {u"CONSOLE", u"CONSOLE"},
        {u"Grün ✓ 2", u"Grün ✓ 2"},
        {u"..x", u"__x"},
        {u".hidden", u"_hidden"},
        {u"tab\there", u"tab_here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NMakeDocumentationFileName(c.id), NString(c.name)) << Utf8(c.id);
}

TEST_F(DocumentationTest, HeadingsFollowKindSizeAndSubject) {
    NWindow& window = MakeColumn({300, 240});
    NControl& plainPanel = Add<NDocumentedBox>(window, "plain", NString(), NSize{60, 20});
    plainPanel.SetControlType(NControlType::Panel);
    auto& inner =
        plainPanel.AddChild<NDocumentedBox>("inner", "<name>Inner</name> is inside.", NSize{10, 10});
    inner.SetControlType(NControlType::Static);
    // Placed by no layout, so that it keeps the size it is given.
    auto& small = window.AddChild<NDocumentedBox>("small", "<name>Small</name> is small.");
    small.SetControlType(NControlType::Panel);
    NControl& next = Add<NDocumentedBox>(
        window, "next", "<name><img icon=right> button</name> loads next preset.", NSize{20, 12});
    next.SetControlType(NControlType::Button);
    NControl& hidden = Add<NDocumentedBox>(window, "hidden", "<name>Hidden</name> is not documented.");
    // Leaves out the control together with its children. The single search for "Hidden" below
    // covers both, since the child's subject begins with the same word.
    hidden.EditState().documented = false;
    hidden.AddChild<NDocumentedBox>("child", "<name>Hidden child</name> neither.");
    ShowSized(window);
    // The size is stored after the window is shown and with automatic sizing off, so that showing
    // the window cannot replace it.
    small.EditState().autoSize = false;
    small.StoreSize(6, 6);

    // Stops the test if the control did not stay tiny, because the checks on its picture would
    // then prove nothing.
    ASSERT_LT(std::max(small.GetWidth(), small.GetHeight()), 8);
    const std::string html = Generate(window, chosenFolder_);

    EXPECT_TRUE(Holds(html, "\n\n<h1>window</h1>\n<img src=\"images/window.png\" align=\"center\" />\n"));
    // A control without a subject gets no picture of its own, yet its children are still visited:
    // the inner box appears, with the panel's id in its picture name.
    EXPECT_FALSE(Holds(html, "window_plain.png"));
    EXPECT_TRUE(Holds(html, "\n\n<h3><img src=\"images/window_plain_inner.png\" />\nInner</h3>\n<p>\n"));
    EXPECT_TRUE(Holds(html, "\n\n<h3><img src=\"images/window_small.png\" />\nSmall</h3>"));
    // The icon reference is replaced in two ways: by the control's own picture in the heading, and
    // by the word "the" in the running text.
    EXPECT_TRUE(Holds(html, "\n\n<h3><img src=\"images/window_next.png\" /> button</h3>\n<p>\n<span "
                            "class=\"name\">the button</span> loads next preset.\n</p>"));
    EXPECT_FALSE(Holds(html, "Hidden"));
    EXPECT_EQ(PictureSize(NJoinPath(chosenFolder_, "images/window_small.png")), small.GetEffectiveSize());
    EXPECT_EQ(PictureSize(NJoinPath(chosenFolder_, "images/window.png")), window.GetEffectiveSize());
    EXPECT_EQ(UnbalancedTags(html), std::vector<std::string>{});
}

TEST_F(DocumentationTest, AControlOfNoSizeGetsItsBlockWithoutPictureAndTheRunGoesOn) {
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedBox>(window, "after", "<name>After</name> comes next.");
    // Placed by no layout, so that it keeps the size it is given.
    auto& flat = window.AddChild<NDocumentedBox>("flat", "<name><img icon=left> Flat</name> has no height.");
    ShowSized(window);
    flat.EditState().autoSize = false;
    flat.StoreSize(50, 0);

    const std::string html = Generate(window, chosenFolder_);

    // With a height of 0 there is nothing to save, so the heading also falls back to the word
    // "the" where the picture would stand.
    EXPECT_TRUE(Holds(html, "\n\n<h2>the Flat</h2>\n\n<p>\n<span class=\"name\">the Flat</span>"));
    EXPECT_TRUE(Holds(html, "images/window_after.png"));
    EXPECT_EQ(FilesIn(NJoinPath(chosenFolder_, "images")),
              (std::vector<std::string>{"window.png", "window_after.png"}));
}

// Both knobs have the id path window_knob, so the second picture gets a number, window_knob0. The
// kind is described once, with the picture of the first knob; the sizes 30 and 20 differ so that
// the comparison at the end can tell which one was used.
TEST_F(DocumentationTest, KindsOfControlAreDescribedOnceAndEqualIdPathsGetNumberedPictures) {
    NWindow& window = MakeColumn({200, 160});
    auto& first = Add<NDocumentedKnob>(window, "knob", "<name>Gain</name> sets the level.", NSize{30, 30});
    Add<NDocumentedKnob>(window, "knob", "<name>Pan</name> moves the sound.", NSize{20, 20});
    ShowSized(window);

    const std::string html = Generate(window, chosenFolder_);

    EXPECT_TRUE(Holds(html, "images/window_knob.png"));
    EXPECT_TRUE(Holds(html, "images/window_knob0.png"));
    EXPECT_TRUE(
        Holds(html, "<h2>Knob</h2>\n\n<img src=\"images/controls/window_knob.png\" align=\"center\" />\n\n"
                    "<div class=\"controltypeinfo\"><span class=\"name\">Knob</span> turns a value.</div>\n\n"
                    "<ul><li><span class=\"control\">Drag up</span> raises the value.</li>\n<li><span "
                    "class=\"control\">Right mouse button</span> selects default value.</li>\n</ul>\n\n\n"));
    // The first and the last occurrence are the same, so the heading stands in the page once.
    EXPECT_EQ(html.find("<h2>Knob</h2>"), html.rfind("<h2>Knob</h2>"));
    EXPECT_EQ(FilesIn(NJoinPath(chosenFolder_, "images/controls")),
              std::vector<std::string>{"window_knob.png"});
    EXPECT_EQ(PictureSize(NJoinPath(chosenFolder_, "images/controls/window_knob.png")),
              first.GetEffectiveSize());
}

TEST_F(DocumentationTest, ADialogGetsNoControlSpecification) {
    NWindow& editor = MakeWindow({300, 200}, {0, 0}, "editor");
    NWindow& dialog = MakeColumn({200, 120});
    // The owner is what makes this window a dialog. Its knob still gets a block, but the kind is
    // not described and the folder for such pictures is not even created.
    dialog.SetOwner(&editor);
    Add<NDocumentedKnob>(dialog, "knob", "<name>Gain</name> sets the level.");
    Show(editor);
    ShowSized(dialog);

    const std::string html = Generate(dialog, chosenFolder_);

    EXPECT_TRUE(Holds(html, "<span class=\"name\">Gain</span>"));
    EXPECT_FALSE(Holds(html, "Control specification"));
    EXPECT_FALSE(Holds(html, "<h2>Knob</h2>"));
    EXPECT_FALSE(NPathExists(NJoinPath(chosenFolder_, "images/controls")));
}

TEST_F(DocumentationTest, IdsNeverNamePicturesOutsideTheImagesFolder) {
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedBox>(window, "../../escape", "<name>Escape</name> tries to leave.");
    Add<NDocumentedBox>(window, "c:\\x|y", "<name>Drive</name> names a drive.");
    Add<NDocumentedBox>(window, "band#1 100%", "<name>Band</name> is one band.");
    // The id is set after the controls are added and still shows up in their picture names,
    // because the names are built when the documentation is generated.
    window.SetID("<b>&");
    ShowSized(window);

    const std::string html = Generate(window, chosenFolder_);

    // Slashes, backslash, colon and bar become underscores, so "c:\\x|y" ends as c__x_y. The dots
    // inside "_.._.." may stay, since without a separator they no longer lead to another folder.
    // The names are expected in sorted order, not in the order the controls were added.
    EXPECT_EQ(FilesIn(NJoinPath(chosenFolder_, "images")),
              (std::vector<std::string>{"_b_&.png", "_b_&_.._.._escape.png", "_b_&_band#1 100%.png",
                                        "_b_&_c__x_y.png"}));
    EXPECT_TRUE(Holds(html, "images/_b_&amp;_.._.._escape.png"));
    // A browser reads the attribute as an address: '#' would end the path and '%' start an escape.
    EXPECT_TRUE(Holds(html, "\"images/_b_&amp;_band%231 100%25.png\""));
    // An id that titles a window is text, not markup.
    EXPECT_TRUE(Holds(html, "<h1>&lt;b&gt;&amp;</h1>"));
    EXPECT_EQ(UnbalancedTags(html), std::vector<std::string>{});
    // From the images folder, "../../escape" would lead to the parent of the chosen folder.
    EXPECT_FALSE(NPathExists(NJoinPath(NGetDirectoryFromPath(chosenFolder_), "escape.png")));
}

TEST_F(DocumentationTest, CaptionButtonsWithASubjectGetBlocksOfTheirOwn) {
    NWindow& window = MakeColumn({240, 120});
    window.SetCaption("Editor", NCaptionType::Normal);
    auto random = std::make_unique<NCaptionButton>("Random", NMakeTextContent("Rnd"), false);
    random->SetText("<name>Random</name> mixes a <reference>preset</reference>.");
    auto icon = std::make_unique<NCaptionButton>("Next", NMakeTextContent(">"), false);
    icon->SetText("<name><img icon=right> button</name> goes on.");
    auto plain = std::make_unique<NCaptionButton>("Plain", NMakeTextContent("P"), false);
    plain->SetText("Has no subject.");
    auto hidden = std::make_unique<NCaptionButton>("Hidden", NMakeTextContent("H"), false);
    hidden->SetText("<name>Hidden</name> is not shown.");
    hidden->GetFlags().SetFlag(NCaptionButton::kVisible, false);
    // The window takes over each button and leaves the local pointer empty, so texts and flags
    // have to be set before this.
    window.AddCaptionButton(std::move(random));
    window.AddCaptionButton(std::move(icon));
    window.AddCaptionButton(std::move(plain));
    window.AddCaptionButton(std::move(hidden));
    ShowSized(window);

    const std::string html = Generate(window, chosenFolder_);

    EXPECT_TRUE(Holds(html,
                      "\n\n<h3><img src=\"images/window_Random.png\" />\nRandom</h3>\n<p>\n<span "
                      "class=\"name\">Random</span> mixes a <span class=\"reference\">preset</span>.\n</p>"));
    EXPECT_TRUE(Holds(html, "\n<h3><img src=\"images/window_Next.png\" /> button</h3>\n\n<p>\n"));
    // Neither a button without a subject nor one with its visible flag cleared gets a block.
    EXPECT_FALSE(Holds(html, "no subject"));
    EXPECT_FALSE(Holds(html, "Hidden"));
    EXPECT_TRUE(NPathExists(NJoinPath(chosenFolder_, "images/window_Random.png")));
    EXPECT_EQ(UnbalancedTags(html), std::vector<std::string>{});
}

// The id ".." becomes "__", so the child's picture is "__", a separating underscore and "part".
// After two runs into the same folder there are still just two files: the second run overwrites
// the pictures and does not number them as it does equal ids within one run.
TEST_F(DocumentationTest, PicturesOfAWindowCalledDotDotCanBeReplacedByTheNextRun) {
    NWindow& window = MakeWindow({120, 80}, {0, 0}, "..");
    window.MakeLayout<NLayoutTop>().AddControl(
        window.AddChild<NDocumentedBox>("part", "<name>Part</name> is a part."));
    ShowSized(window);

    Generate(window, ownFolder_);
    Generate(window, ownFolder_);

    EXPECT_EQ(FilesIn(NJoinPath(ownFolder_, "images")), (std::vector<std::string>{"__.png", "___part.png"}));
}
