// The generated file as a whole: its fixed lines, the module's texts, include files, the style sheet, the
// images folder and the HTML's balance.
#include "DocumentationTestSupport.h"

#include "data/module/NModule.h"
#include "foundation/NException.h"

namespace {

// Counts matches that do not overlap, as the search goes on behind each one found: "aa" is in
// "aaaa" twice, not three times. `part` must not be empty, or the search would stay at the same
// place for ever.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The expected start of the file, written out in full so that a changed byte in the generator's
// head fails the test. As an array it also gives its own length: `sizeof kHead - 1`, without the
// final null, is the offset of the first byte after the body tag.
constexpr char kHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
    "<title>NTessella Test</title>\n"
    "\n"
    "<link rel=\"stylesheet\" href=\"styles.css\" type=\"text/css\" />\n"
    "</head>\n"
    "<body>\n";

} // namespace

TEST_F(DocumentationTest, WithoutTextsOrIncludesTheFileHoldsEveryFixedLineAndBalancedTags) {
    NWindow& window = MakeColumn({300, 200});
    Add<NDocumentedBox>(window, "gain",
                        NString(u"<name>Gain</name> sets the <reference>level</reference> in dB.<p>Ä ✓</p>"));
    Add<NDocumentedKnob>(window, "knob", "<name>Pan</name> moves the sound.");
    ShowSized(window);

    const std::string html = Generate(window, chosenFolder_);

    // With a start position of 0, rfind can match nowhere but at the beginning, so 0 means that
    // the file starts with the head.
    EXPECT_EQ(html.rfind(kHead, 0), 0U) << html.substr(0, 400);
    // DBEGIN's empty line follows the body tag; DBEGINMAIN is only for the editor.
    EXPECT_EQ(html.substr(sizeof kHead - 1, 3), "\n\n\n");
    EXPECT_NE(html.find("<h1>window</h1>\n<img src=\"images/window.png\" align=\"center\" />\n"),
              std::string::npos);
    // The help markup is turned into HTML here: name and reference become spans with a class of
    // that name, the inner paragraph becomes a line break, and the characters outside ASCII stay
    // as plain UTF-8.
    EXPECT_NE(html.find("<span class=\"name\">Gain</span> sets the <span class=\"reference\">level</span> in "
                        "dB.<br />Ä ✓\n</p>"),
              std::string::npos);
    EXPECT_NE(html.find("\n\n\n\n<br /><h1>Control specification</h1><br />\n\n<p>Here we will discuss"),
              std::string::npos);
    // The knob is the one control here that sets a "controlname", so the section on controls holds
    // a single heading.
    EXPECT_EQ(Count(html, "<h2>Knob</h2>"), 1U);
    // DEND's empty line, then the end of the body without a closing html tag.
    EXPECT_EQ(html.substr(html.size() - 9), "\n</body>\n");
    EXPECT_EQ(UnbalancedTags(html), std::vector<std::string>{});
    EXPECT_TRUE(NPathExists(NJoinPath(chosenFolder_, "styles.css")));
}

// In the second text the wrong closing tag is reported and leaves h3 open, which is then reported
// too, hence two problems. In the third the open html element is accepted and just the span is
// named.
TEST_F(DocumentationTest, TheTagCheckerReportsWhatDoesNotPairUp) {
    EXPECT_EQ(UnbalancedTags("<html><body><p><br />x</p><img src=\"a\" /></body>"),
              std::vector<std::string>{});
    EXPECT_EQ(UnbalancedTags("<html><h3>x</h2>").size(), 2U);
    EXPECT_EQ(UnbalancedTags("<html><span>x"), std::vector<std::string>{"<span> left open"});
}

TEST_F(DocumentationTest, ModuleTextsStandInTheirPlacesAndTheEditorGetsItsOwnTitleAndText) {
    const NString texts = NJoinPath(Module().GetGlobalDataPath(), Module().GetDocumentationFolder());
    NCreatePath(texts);
    // Each text is its own file name in brackets, so the searches below show both that it was
    // copied and where it was put.
    for (const char* name : {"DTAGS", "DBEGIN", "DBEGINMAIN", "DEND"})
        WriteWholeFile(NJoinPath(texts, NString(name) + ".txt"), std::string("[") + name + "]");
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedBox>(window, "gain", "<name>Gain</name> sets the level.");
    ShowSized(window);

    const std::string plain = Generate(window, chosenFolder_);
    EXPECT_NE(plain.find("<title>NTessella Test</title>\n[DTAGS]\n<link"), std::string::npos);
    EXPECT_NE(plain.find("<body>\n[DBEGIN]\n\n\n<h1>window</h1>"), std::string::npos);
    EXPECT_EQ(plain.find("[DBEGINMAIN]"), std::string::npos);
    EXPECT_NE(plain.find("\n[DEND]\n</body>\n"), std::string::npos);

    // This flag makes the heading show the module's name instead of the window's id, and it brings
    // in DBEGINMAIN, which the plain run above must leave out.
    window.EditState().documentedByModuleName = true;
    const std::string editor = Generate(window, chosenFolder_);
    EXPECT_NE(editor.find("<body>\n[DBEGIN]\n[DBEGINMAIN]\n\n\n<h1>NTessella Test</h1>"), std::string::npos);

    // The fixture's destructor removes the documentations, chosen and include folders by name;
    // this folder is made by the test, so the test removes it.
    NDeleteDirectoryTree(texts, false);
}

TEST_F(DocumentationTest, IncludeFilesAreCopiedByteForByteInTheirOrderAndMissingOnesSkipped) {
    // The two-byte character and the CR LF would both come out changed if the copy converted
    // encodings or line ends.
    const std::string intro = "<p>Intro \xC3\xA9</p>\r\n";
    WriteWholeFile(NJoinPath(includeFolder_, "NDOC_INTRO.txt"), intro);
    WriteWholeFile(NJoinPath(includeFolder_, "NDOC_MIDI.txt"), "[midi]");
    WriteWholeFile(NJoinPath(includeFolder_, "other.txt"), "[listed]");
    WriteWholeFile(NJoinPath(includeFolder_, "NDOC_3.txt"), "[three]");
    WriteWholeFile(NJoinPath(includeFolder_, "NDOC_OUTRO.txt"), "[outro]");
    // Larger than one copy block, so the copy must go on past the first.
    std::string nine(10000, 'x');
    // The mark stands behind the 10000 filler bytes, so finding it proves that the end of the file
    // arrived as well.
    nine += "[nine]";
    WriteWholeFile(NJoinPath(includeFolder_, "NDOC_9.txt"), nine);
    // The first entry is found although it names a drive root: its text comes from the file of
    // that name in the include folder. The missing file, the empty string and the folder added
    // below contribute nothing, not even a line break.
    NDocumentationIncludeFiles().Add("C:/NDOC_MIDI.txt");
    NDocumentationIncludeFiles().Add("c:/missing.txt");
    NDocumentationIncludeFiles().Add(NJoinPath(includeFolder_, "other.txt"));
    NDocumentationIncludeFiles().Add(NString());
    NDocumentationIncludeFiles().Add(includeFolder_);
    NWindow& window = MakeColumn({200, 120});
    ShowSized(window);

    const std::string html = Generate(window, chosenFolder_);

    EXPECT_NE(html.find("<body>\n" + intro + "\n\n\n<h1>window</h1>"), std::string::npos);
    // Listed files come first, in the order they were added, then NDOC_3 and NDOC_9, which are
    // picked up without being listed.
    const size_t midi = html.find("[midi][listed][three]" + nine + "\n\n\n\n<br /><h1>Control specification");
    EXPECT_NE(midi, std::string::npos);
    EXPECT_NE(html.find("\n[outro]</body>\n"), std::string::npos);
}

// Both the hook and the initialization run twice, yet one entry is expected. The count relies on
// an empty list at the start, which the fixture's destructor leaves behind.
TEST_F(DocumentationTest, TheModuleHookAppendsTheMidiPageOnce) {
    NAddDocumentationModuleHook();
    NAddDocumentationModuleHook();
    NModule module;
    module.Initialize();
    module.Initialize();
    EXPECT_EQ(NDocumentationIncludeFiles().IndexOfText("C:/NDOC_MIDI.txt"), 0);
    EXPECT_EQ(NDocumentationIncludeFiles().GetCount(), 1);
}

TEST_F(DocumentationTest, OldPicturesGoOnlyInTheProgramsOwnFolder) {
    NWindow& window = MakeColumn({200, 120});
    Add<NDocumentedBox>(window, "gain", "<name>Gain</name> sets the level.");
    ShowSized(window);
    // Both folders start with the same two files, one that no run writes and one with the name of
    // a picture the run makes, so the results differ just by the folder's owner.
    for (const NString& folder : {ownFolder_, chosenFolder_}) {
        NCreatePath(NJoinPath(folder, "images"));
        WriteWholeFile(NJoinPath(folder, "images/kept.png"), "mine");
        WriteWholeFile(NJoinPath(folder, "images/window_gain.png"), "mine");
    }

    Generate(window, ownFolder_);
    // In the program's own folder the foreign picture is gone and the one with the clashing name
    // holds new content.
    EXPECT_EQ(FilesIn(NJoinPath(ownFolder_, "images")),
              (std::vector<std::string>{"window.png", "window_gain.png"}));
    EXPECT_NE(ReadWholeFile(NJoinPath(ownFolder_, "images/window_gain.png")), "mine");

    // Where the user chose to write, nothing of theirs is deleted or overwritten.
    const std::string html = Generate(window, chosenFolder_);
    // Here a taken name gets a number instead: window_gain.png exists, so the new picture becomes
    // window_gain0.png, and the HTML must refer to that name.
    EXPECT_EQ(FilesIn(NJoinPath(chosenFolder_, "images")),
              (std::vector<std::string>{"kept.png", "window.png", "window_gain.png", "window_gain0.png"}));
    EXPECT_EQ(ReadWholeFile(NJoinPath(chosenFolder_, "images/window_gain.png")), "mine");
    EXPECT_NE(html.find("images/window_gain0.png"), std::string::npos);

    // A path that only starts in the program's folder and steps out of it is the user's folder too.
    Generate(window, ownFolder_ + "/../../Chosen folder");
    EXPECT_EQ(ReadWholeFile(NJoinPath(chosenFolder_, "images/kept.png")), "mine");
    // Four files were there, and this run adds two under fresh names because the earlier ones are
    // taken: 4 + 2 = 6.
    EXPECT_EQ(FilesIn(NJoinPath(chosenFolder_, "images")).size(), 6U);
}

TEST_F(DocumentationTest, TheStyleSheetIsOursOnlyWhereNoneIsThere) {
    WriteWholeFile(NJoinPath(chosenFolder_, "styles.css"), "body { color: red; }");
    NWindow& window = MakeColumn({200, 120});
    ShowSized(window);
    Generate(window, chosenFolder_);
    Generate(window, ownFolder_);
    EXPECT_EQ(ReadWholeFile(NJoinPath(chosenFolder_, "styles.css")), "body { color: red; }");
    const std::string ours = ReadWholeFile(NJoinPath(ownFolder_, "styles.css"));
    // These are the classes that the generated HTML relies on for its look, such as the name and
    // reference spans.
    for (const char* rule :
         {".name", ".reference", ".example", ".control", ".shortcutnop", ".controltypeinfo"})
        EXPECT_NE(ours.find(rule), std::string::npos) << rule;
}

TEST_F(DocumentationTest, AFileThatCannotBeCreatedThrows) {
    NWindow& window = MakeColumn({200, 120});
    ShowSized(window);
    // Neither "missing" nor "sub" exists below the chosen folder, and the generator is expected to
    // throw rather than return without a file.
    EXPECT_THROW(NGenerateDocumentation(window, NJoinPath(chosenFolder_, "missing/sub/doc.htm")), NException);
}
