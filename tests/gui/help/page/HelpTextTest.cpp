/*
 * Checks three help text helpers with tables of input and expected output: the rewriting of help
 * tags to HTML, the making of a file name, and the escaping of markup that does not parse. Results
 * are compared as UTF-8, and a failing row prints its input. Two tests add a property to the
 * table: converting a second time changes nothing, and readable text gets through the parser.
 */
#include "foundation/NException.h"
#include "gui/help/NFileNameFromID.h"
#include "gui/help/NHelpText.h"
#include "gui/help/NHelpViewer.h"
#include "gui/richtext/NSTML.h"
#include "support/NTestText.h"

#include <gtest/gtest.h>

namespace {

// In the file name and readable text tables `html` holds the expected name or text, not HTML.
struct Conversion {
    const char* help;
    const char* html;
};

// NHelpTextToHTML rewrites its argument in place, so the input is copied first.
NString ToHTML(const char* text) {
    NString converted(text);
    NHelpTextToHTML(converted);
    return converted;
}

TEST(HelpTextToHTML, RewritesTheVocabularyAndLeavesOtherMarkupAlone) {
    const Conversion cases[] = {
        {"<name>Range</name> defines range.", "<span class=\"name\">Range</span> defines range."},
        {"<NAME>A</Name>", "<span class=\"name\">A</span>"},
        {"<shortcut>S</shortcut><shortcutnop>N</shortcutnop>",
         "<span class=\"shortcut\">S</span><span class=\"shortcutnop\">N</span>"},
        {"<control>c</control><value>v</value><range>r</range><reference>f</reference>",
         "<span class=\"control\">c</span><span class=\"value\">v</span><span class=\"range\">r</span>"
         "<span class=\"reference\">f</span>"},
        {"<symbol>s</symbol><example>e</example>",
         "<span class=\"symbol\">s</span><span class=\"example\">e</span>"},
        {"<cred>r</cred><cgreen>g</cgreen><cblue>b</cblue>",
         "<span class=\"cred\">r</span><span class=\"cgreen\">g</span><span class=\"cblue\">b</span>"},
        {"one<p>two</p><p/>three", "one<br />two<p/>three"},
        {"<l1>a</l1><l2>b</l2><L3>c</L3>", "<h2>a</h2><h1>b</h1><h1>c</h1>"},
        // Only the exact forms: attributes, self-closing tags and STML's own tags pass unchanged.
        {"<name x=1>a</name><name/><b>b</b><img icon=right>",
         "<name x=1>a</span><name/><b>b</b><img icon=right>"},
    };
    for (const Conversion& conversion : cases) {
        const NString once = ToHTML(conversion.help);
        EXPECT_EQ(Utf8(once), conversion.html) << conversion.help;
        // What the conversion writes must not be a help tag itself: `<p>` becomes `<br />`, which
        // the second pass leaves alone.
        NString twice = once;
        NHelpTextToHTML(twice);
        EXPECT_EQ(Utf8(twice), Utf8(once)) << conversion.help;
    }
}

TEST(FileNameFromID, NeverLeavesTheFolderNorHoldsForbiddenCharacters) {
    // One character gives one underscore, so the length stays: "../../etc" becomes "___.._etc",
    // where the leading dots and the slashes go but the inner dots remain. An empty name gives
    // "_".
    const Conversion cases[] = {
        {"Equalizer", "Equalizer"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", "__"},
        {".", "_"},
        {"", "_"},
        {"../../etc", "___.._etc"},
        {"..part", "__part"},
        {".hidden", "_hidden"},
        {"name. ", "name__"},
        {"tab\there", "tab_here"},
    };
    for (const Conversion& conversion : cases)
        EXPECT_EQ(Utf8(NMakeFileName(NString(conversion.help))), conversion.html) << conversion.help;
}

// Turns the parser's exception into a result that can be tested.
bool Reads(const NString& text) {
    try {
        NSTML document;
        document.SetText(text);
        return true;
    } catch (const NException&) {
        return false;
    }
}

TEST(ReadableHelpText, KeepsWhatReadsAndShowsTheRestAsPlainText) {
    // A missing end tag still reads, so that row stays as it is. Where a tag or comment never
    // closes, its `<` becomes `&lt;` and the markup before it is kept.
    const Conversion cases[] = {
        {"<name>Fine</name> text", "<name>Fine</name> text"},
        {"<name>Gain</name> sets <b>the</b> level <i x=\"1 of it",
         "<name>Gain</name> sets <b>the</b> level &lt;i x=\"1 of it"},
        {"<name>Subject without end", "<name>Subject without end"},
        {"<img icon", "&lt;img icon"},
        {"<b>x</b><!-- open", "<b>x</b>&lt;!-- open"},
    };
    for (const Conversion& conversion : cases) {
        const NString readable = NReadableHelpText(conversion.help);
        EXPECT_EQ(Utf8(readable), conversion.html) << conversion.help;
        EXPECT_TRUE(Reads(readable)) << conversion.help;
    }
}

} // namespace
