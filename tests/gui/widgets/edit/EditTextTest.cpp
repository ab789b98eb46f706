#include "gui/widgets/NEditText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

/// Every printable character 6 pixels wide; control characters but the tab take no room.
class CellMetrics final : public NEditMetrics {
public:
    int32_t Advance(char16_t character) override { return character < 32 && character != u'\t' ? 0 : 6; }
};

NString Text(const std::string& text) {
    return NString::FromNarrow(text.c_str());
}

std::string Describe(const std::vector<NEditLine>& lines) {
    std::string out;
    for (const NEditLine& line : lines)
        out += std::to_string(line.start) + "+" + std::to_string(line.length) + "/" +
               std::to_string(line.gap) + " ";
    return out;
}

NEditText MakeText(const std::string& text, NEditLayoutMode mode) {
    CellMetrics metrics;
    NEditText model;
    model.Assign(Text(text), mode, metrics);
    return model;
}

} // namespace

TEST(EditText, WrapsAfterTheLastBlankThatFitsAndCutsWordsWiderThanTheLine) {
    struct Case {
        const char* text;
        int32_t characters;
        const char* lines;
    };
    const Case cases[] = {
        {"", 5, "0+0/0 "},
        {"abc def ghi", 7, "0+7/1 8+3/0 "},
        {"abc def", 3, "0+3/1 4+3/0 "},
        // A word wider than the line is cut where it stops fitting, without a break character.
        {"abcdefgh", 3, "0+3/0 3+3/0 6+2/0 "},
        {"ab abcdefgh", 4, "0+2/1 3+4/0 7+4/0 "},
        // Line feeds end lines at once; a final one leaves an empty line for the cursor.
        {"ab\n\ncd\n", 10, "0+2/1 3+0/1 4+2/1 7+0/0 "},
        // A blank that ends the text where it breaks the line also leaves an empty last line.
        {"abc ", 3, "0+3/1 4+0/0 "},
        // Narrower than one character: every line still takes one and the layout ends.
        {"abc", 0, "0+1/0 1+1/0 2+1/0 "},
        // Control characters take no room but may end a line.
        {"ab\rcd", 3, "0+2/1 3+2/0 "},
    };
    for (const Case& c : cases) {
        const NEditText model = MakeText(c.text, {true, true, c.characters * 6});
        EXPECT_EQ(Describe(model.GetLines()), c.lines) << "\"" << c.text << "\" in " << c.characters;
    }
}

TEST(EditText, UnwrappedLinesSplitAtLineFeedsAndMeasureTheWidest) {
    const NEditText model = MakeText("a\nabcd\n\tb\n", {true, false, 10});
    EXPECT_EQ(Describe(model.GetLines()), "0+1/1 2+4/1 7+2/1 10+0/0 ");
    EXPECT_EQ(model.GetWidestLine(), 24);
    // A single-line edit is one line whatever it holds.
    EXPECT_EQ(Describe(MakeText("a\nb", {false, true, 6}).GetLines()), "0+3/0 ");
}

TEST(EditText, CutAndBreakPositionsStartTheNextLine) {
    // Where a word was cut, and after a break blank, the cursor is shown at the next line's start.
    const NEditText cut = MakeText("abcdefgh", {true, true, 18});
    EXPECT_EQ(cut.GetLineOf(3), 1);
    const NEditText blank = MakeText("abc def", {true, true, 24});
    EXPECT_EQ(blank.GetLineOf(3), 0);
    EXPECT_EQ(blank.GetLineOf(4), 1);
}

TEST(EditText, EditsKeepTheLayoutALayoutFromScratchWouldMake) {
    std::mt19937 random(17);
    const char16_t alphabet[] = u"ab  \n-x";
    for (const NEditLayoutMode mode : {NEditLayoutMode{true, true, 30}, NEditLayoutMode{true, false, 30},
                                       NEditLayoutMode{true, true, 3}, NEditLayoutMode{false, false, 30}}) {
        CellMetrics metrics;
        NEditText model;
        model.Assign(Text("one two three four\nfive six seven eight nine ten"), mode, metrics);
        for (int step = 0; step < 3000; ++step) {
            const int32_t at = static_cast<int32_t>(random() % (model.GetLength() + 1));
            const int32_t removed = random() % 3 == 0 ? static_cast<int32_t>(random() % 4) : 0;
            NString inserted;
            for (int32_t n = static_cast<int32_t>(random() % 3); n > 0; --n)
                inserted.AppendRepeated(alphabet[random() % 7], 1);
            model.Replace(at, removed, inserted, metrics);
            ASSERT_TRUE(model.IsConsistent(metrics)) << "step " << step << ": " << Describe(model.GetLines());
        }
    }
}

TEST(EditText, SelectionEndsAreLimitedAndEqualEndsCoverNothing) {
    CellMetrics metrics;
    NEditText model = MakeText("abc", {false, false, 100});
    EXPECT_TRUE(model.SetSelection(-5, 99));
    EXPECT_EQ(model.GetAnchor(), 0);
    EXPECT_EQ(model.GetEnd(), 3);
    model.SetSelection(7, -9);
    EXPECT_EQ(model.GetAnchor(), 3);
    EXPECT_EQ(model.GetEnd(), -1);
    EXPECT_TRUE(model.SetCursor(1 << 30));
    EXPECT_EQ(model.GetCursor(), 3);

    // Anchor and end both at the end: typing there must not take the last character with it.
    model.SetSelection(3, 3);
    EXPECT_FALSE(model.HasSelection());
    EXPECT_FALSE(model.DeleteSelection(metrics));
    model.InsertAtCursor(Text("d"), metrics);
    EXPECT_EQ(model.GetText(), Text("abcd"));

    int32_t first = 0;
    int32_t last = 0;
    model.SetSelection(3, 1);
    model.GetSelection(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(model.DeleteSelection(metrics));
    EXPECT_EQ(model.GetText(), Text("ad"));
    EXPECT_EQ(model.GetCursor(), 1);
    EXPECT_EQ(model.GetEnd(), -1);
}
