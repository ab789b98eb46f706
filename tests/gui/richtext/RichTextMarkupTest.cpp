// How markup becomes paragraphs, runs, objects and rows: style stacks, alignment, white space, tag sets,
// rows in the wrong places, image sources and the failures that reach the caller.
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "gui/richtext/NSTML.h"
#include "gui/richtext/NSTMLObject.h"
#include "gui/richtext/NSTMLParagraph.h"
#include "gui/richtext/NSTMLTable.h"

#include "RichTextDrawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An exception from SetText passes through to the test, so Parse suits only markup that is
// expected to load. The caller owns the document, and every item taken from it is borrowed.
std::unique_ptr<NSTML> Parse(const char* markup) {
    auto document = std::make_unique<NSTML>();
    document->SetText(NString::FromNarrow(markup));
    return document;
}

// Returns null both past the end and for an item of another kind, which lets a test check the kind
// with one ASSERT_NE. Only the upper bound is tested, so the index must not be negative.
template <class Item> Item* ItemAt(const NSTMLContainer& container, int32_t index) {
    return index < container.GetItemCount() ? dynamic_cast<Item*>(&container.GetItem(index)) : nullptr;
}

std::string Narrow(const NString& text) {
    std::string narrow;
    // Each character is cut to a single char, so comparisons with literals hold only while the
    // test markup stays within ASCII.
    for (int32_t i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

/// The paragraph's text with every object as "#".
std::string TextOf(const NSTMLParagraph& paragraph) {
    std::string text;
    for (int32_t i = 0; i < paragraph.GetRunCount(); ++i) {
        const NSTMLRun& run = paragraph.GetRun(i);
        // A run that carries an object counts as "#" whatever its text, so "ghi<img icon=left>jkl"
        // reads "ghi#jkl". A literal "#" in the markup would look the same.
        text += run.object ? std::string("#") : Narrow(run.text);
    }
    return text;
}

/// The texts of the container's paragraphs, and "row" or another item's kind for the rest.
std::vector<std::string> Outline(const NSTMLContainer& container) {
    std::vector<std::string> outline;
    for (int32_t i = 0; i < container.GetItemCount(); ++i) {
        NSTMLItem& item = container.GetItem(i);
        if (auto* paragraph = dynamic_cast<NSTMLParagraph*>(&item))
            outline.push_back(TextOf(*paragraph));
        else if (dynamic_cast<NSTMLTableRow*>(&item))
            outline.push_back("row");
        else if (dynamic_cast<NSTMLLine*>(&item))
            outline.push_back("line");
        else if (dynamic_cast<NSTMLRectangle*>(&item))
            outline.push_back("rectangle");
        else
            outline.push_back("other");
    }
    return outline;
}

// One stretch of text with its font and colour numbers; -1 marks a style that no tag has set. The
// member order matters because the expected lists are brace-initialised, and the defaulted
// comparison lets whole vectors go into EXPECT_EQ.
struct RunStyle {
    std::string text;
    int32_t font;
    int32_t color;
    bool operator==(const RunStyle&) const = default;
};

std::vector<RunStyle> StylesOf(const NSTMLParagraph& paragraph) {
    std::vector<RunStyle> styles;
    for (int32_t i = 0; i < paragraph.GetRunCount(); ++i) {
        const NSTMLRun& run = paragraph.GetRun(i);
        // Runs without text are left out, so the expected lists need to name only the runs that
        // carry characters.
        if (!run.text.IsEmpty())
            styles.push_back({Narrow(run.text), run.font, run.color});
    }
    return styles;
}

using Outline_t = std::vector<std::string>;

TEST(RichTextMarkup, StyleTagsPopByPositionAndNeverRemoveTheFirstEntry) {
    struct Case {
        const char* markup;
        std::vector<RunStyle> runs;
    };
    // An end tag pops the newest entry, not its own. In the first case the fonts stack up as -1,
    // 1, 2; "</b>" takes away the 2 of "<i>", so "c" gets 1. In the second case both "</b>" find
    // only the first entry and leave it, so "a" stays at -1. Fonts and colours have separate
    // stacks, as the last case shows with 3 and 7 on one run.
    const Case cases[] = {
        {"<b>a<i>b</b>c</i>", {{"a", 1, -1}, {"b", 2, -1}, {"c", 1, -1}}},
        {"</b></b>a<l1>b", {{"a", -1, -1}, {"b", 4, -1}}},
        {"<cred>r<cgreen>g</cgreen>r</cred>d", {{"r", -1, 5}, {"g", -1, 6}, {"r", -1, 5}, {"d", -1, -1}}},
        // Style tags without text between them restyle one run.
        {"<b><cblue><s>x", {{"x", 3, 7}}},
    };
    for (const Case& c : cases) {
        auto document = Parse(c.markup);
        // Fatal on purpose: the next line dereferences the first item without a check of its own.
        ASSERT_EQ(document->GetItemCount(), 1) << c.markup;
        EXPECT_EQ(StylesOf(*ItemAt<NSTMLParagraph>(*document, 0)), c.runs) << c.markup;
    }
}

TEST(RichTextMarkup, AlphaAndInverseReachTheRuns) {
    auto document = Parse("<alpha value=300 value=7>a</alpha>b<ci>c</ci></ci><ci>d");
    const NSTMLParagraph& paragraph = *ItemAt<NSTMLParagraph>(*document, 0);
    std::vector<std::pair<std::string, int>> seen;
    for (int32_t i = 0; i < paragraph.GetRunCount(); ++i) {
        const NSTMLRun& run = paragraph.GetRun(i);
        // Packs both properties into one number: opacity times ten, plus one for inverse. Opacity
        // 300 & 255 = 44 without inverse gives 440, and full opacity with inverse gives 2551.
        if (!run.text.IsEmpty())
            seen.emplace_back(Narrow(run.text), run.alpha * 10 + (run.inverse ? 1 : 0));
    }
    // The first "value" counts and keeps its low 8 bits; an unmatched end of inverse leaves the next start
    // without effect.
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 440}, {"b", 2550}, {"c", 2551}, {"d", 2550}};
    EXPECT_EQ(seen, expected);
}

TEST(RichTextMarkup, ParagraphsTakeTheAlignmentInForceAndLoseOnlyTheirLeadingBlanks) {
    // "</center>" ends its paragraph but leaves the alignment in force, so "b" and the empty
    // paragraph made by "<p/>" are centred too. Blanks are dropped only in front of a paragraph's
    // first text: the double space, the newline after "text" and the blank after "d" stay.
    auto document = Parse("  \n plain  text\n<center>a</center>b<p/><left> \tc d </left><right>e");
    EXPECT_EQ(Outline(*document), (Outline_t{"plain  text\n", "a", "b", "", "c d ", "e"}));
    const NSTMLAlignment expected[] = {NSTMLAlignment::Justify, NSTMLAlignment::Center,
                                       NSTMLAlignment::Center,  NSTMLAlignment::Center,
                                       NSTMLAlignment::Left,    NSTMLAlignment::Right};
    for (int32_t i = 0; i < document->GetItemCount(); ++i)
        EXPECT_EQ(ItemAt<NSTMLParagraph>(*document, i)->GetAlignment(), expected[i]) << i;
}

TEST(RichTextMarkup, ParagraphAttributes) {
    NSTML document;
    // The default covers paragraphs without a "singleline" attribute, here the first and the
    // third; the second overrides it with 0.
    document.SetSingleLineDefault(true);
    document.SetText("<p fillalpha=50 fill=ff000080 invert=1>a</p><p singleline=0 fill=#ff0000>b</p>c");
    const auto* first = ItemAt<NSTMLParagraph>(document, 0);
    const auto* second = ItemAt<NSTMLParagraph>(document, 1);
    const auto* third = ItemAt<NSTMLParagraph>(document, 2);
    // "fillalpha" is read as hexadecimal, so 50 means 80, whereas the value of "<alpha>" is
    // decimal. It is kept apart from the alpha inside the fill colour.
    EXPECT_EQ(first->fillAlpha, 0x50);
    // The digits are read in pairs: ff, 00, 00 and then 80 as alpha. NColor lists the first three
    // the other way round, so the leading ff is its third member. With six digits the alpha is
    // 255.
    EXPECT_EQ(first->fill, (NColor{0, 0, 255, 0x80}));
    EXPECT_TRUE(first->invert);
    EXPECT_TRUE(first->IsSingleLine());
    EXPECT_FALSE(second->IsSingleLine());
    // A leading "#" stops the number: opaque black.
    EXPECT_EQ(second->fill, (NColor{0, 0, 0, 255}));
    EXPECT_TRUE(third->IsSingleLine());
}

TEST(RichTextMarkup, ObjectsInlineOrAsItemsOfTheirOwn) {
    // A rectangle does not end the open paragraph: "def" still joins "abc", and the rectangle
    // follows as the next item. A rule does end it, so "ghi" starts a new paragraph, and the image
    // stays inside that one as a run.
    auto document = Parse("abc<rectangle>def<hline>ghi<img icon=left>jkl");
    EXPECT_EQ(Outline(*document), (Outline_t{"abcdef", "rectangle", "line", "ghi#jkl"}));
    // Objects and text in a row outside its cells go nowhere.
    auto dropped = Parse("<tr>text<img icon=left><hline><td>in</td>out</tr>after");
    auto* row = ItemAt<NSTMLTableRow>(*dropped, 0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetCellCount(), 1);
    EXPECT_EQ(Outline(row->GetCell(0)), (Outline_t{"in"}));
    EXPECT_EQ(Outline(*dropped), (Outline_t{"row", "after"}));
}

TEST(RichTextMarkup, ASecondTextAppends) {
    auto document = Parse("<center>one");
    // The new text opens a paragraph of its own instead of running on as "onetwo".
    document->SetText("two");
    EXPECT_EQ(Outline(*document), (Outline_t{"one", "two"}));
    // The parse state starts afresh: justify again.
    EXPECT_EQ(ItemAt<NSTMLParagraph>(*document, 1)->GetAlignment(), NSTMLAlignment::Justify);
}

TEST(RichTextMarkup, TagSetsReplayTheirTagsAndUndoThemInReverse) {
    // The second definition, found regardless of case, extends the first, so "<x>" replays "<b>",
    // "<cgreen>" and "<i>". That gives "t" font 2 and colour 6; had it replaced the first, the
    // colour would be -1. "<X/>" starts and ends the set at once, so "v" is plain.
    auto document = Parse("<tagset name=\"x\"><b><cgreen></tagset><tagset name=X><i></tagset>"
                          "<x>t</x>u<X/>v");
    const std::vector<RunStyle> expected = {{"t", 2, 6}, {"u", -1, -1}, {"v", -1, -1}};
    EXPECT_EQ(StylesOf(*ItemAt<NSTMLParagraph>(*document, 0)), expected);
    // Recorded end tags are replayed by the start tag and skipped by the end tag.
    auto ended = Parse("<tagset name=y><b></b><cred></tagset><y>a</y>b");
    EXPECT_EQ(StylesOf(*ItemAt<NSTMLParagraph>(*ended, 0)),
              (std::vector<RunStyle>{{"a", -1, 5}, {"b", -1, -1}}));
}

TEST(RichTextMarkup, TagSetsThatNameThemselvesAreSkippedWhileTheyReplay) {
    struct Case {
        const char* markup;
        std::vector<RunStyle> runs;
    };
    // Replaying the inner name again would never end. In the second case "<x>" replays "<y>",
    // which skips the "<x>" in it and sets colour 5; then "<b>" sets font 1. "</x>" has to take
    // the same path back, or "u" would keep a style.
    const Case cases[] = {
        {"<tagset name=x><x><b></tagset><x>t</x>u", {{"t", 1, -1}, {"u", -1, -1}}},
        {"<tagset name=x><y><b></tagset><tagset name=y><x><cred></tagset><x>t</x>u",
         {{"t", 1, 5}, {"u", -1, -1}}},
    };
    for (const Case& c : cases) {
        auto document = Parse(c.markup);
        EXPECT_EQ(StylesOf(*ItemAt<NSTMLParagraph>(*document, 0)), c.runs) << c.markup;
    }
}

TEST(RichTextMarkup, RowsOpenedOutsideACellAreDroppedWithTheirContentAndTheirEndTag) {
    struct Case {
        const char* markup;
        Outline_t outer;
        Outline_t firstCell;
    };
    // A dropped row must swallow its own end tag. If the first "</tr>" in the first case closed
    // the outer row, "kept" would fall outside it. A list item counts as a row here, and the third
    // case needs the dropped rows tracked by depth: "</tr>" ends the inner one and "</li>" the
    // outer one. A cell left open is ended by "</tr>".
    const Case cases[] = {
        {"<tr><tr><td>lost</td></tr><td>kept</td></tr>after", {"row", "after"}, {"kept"}},
        {"<tr><li>lost</li><td>kept</tr>after", {"row", "after"}, {"kept"}},
        {"<tr><li><tr><td>lost</td></tr></li><td>kept</tr>after", {"row", "after"}, {"kept"}},
        // A row in a cell is fine, and after it the text goes on in that cell.
        {"<tr><td><tr><td>x</td></tr>y</td></tr>after", {"row", "after"}, {"row", "y"}},
    };
    for (const Case& c : cases) {
        auto document = Parse(c.markup);
        EXPECT_EQ(Outline(*document), c.outer) << c.markup;
        auto* row = ItemAt<NSTMLTableRow>(*document, 0);
        ASSERT_NE(row, nullptr) << c.markup;
        // A single cell shows that the cells of a dropped row were not added to the outer row.
        ASSERT_EQ(row->GetCellCount(), 1) << c.markup;
        EXPECT_EQ(Outline(row->GetCell(0)), c.firstCell) << c.markup;
    }
}

TEST(RichTextMarkup, ListItemsAreRowsWithABulletCell) {
    auto document = Parse("<li>Item</li><li size=1>Sub</li><li size=9>x</li>");
    ASSERT_EQ(document->GetItemCount(), 3);
    // Without a size the bullet is Bullet2, not the first one, and a size of 9, beyond the last
    // bullet, gives Bullet3.
    const NStdIcon bullets[] = {NStdIcon::Bullet2, NStdIcon::Bullet1, NStdIcon::Bullet3};
    for (int32_t i = 0; i < 3; ++i) {
        auto* row = ItemAt<NSTMLTableRow>(*document, i);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetCellCount(), 2);
        EXPECT_TRUE(row->GetCell(0).autosize);
        EXPECT_EQ(row->GetCell(0).valign, NSTMLTableCell::VAlign::Top);
        // The bullet is an item of the cell itself, not a run within a paragraph, so it is looked
        // up directly.
        auto* bullet = ItemAt<NSTMLImage>(row->GetCell(0), 0);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->kind, NSTMLImageKind::StdIcon);
        EXPECT_EQ(bullet->value, static_cast<int32_t>(bullets[i]));
    }
    EXPECT_EQ(Outline(ItemAt<NSTMLTableRow>(*document, 1)->GetCell(1)), (Outline_t{"Sub"}));
}

TEST(RichTextMarkup, FailuresReachTheCallerAndKeepWhatWasBuilt) {
    NSTML document;
    try {
        // The text ahead of the failing tag has already been added when the exception leaves
        // SetText, and it stays. The message is checked as well, which EXPECT_THROW could not do.
        document.SetText("kept</li>");
        FAIL() << "an end of list item without a row must fail";
    } catch (const NException& e) {
        EXPECT_EQ(Narrow(e.Message()), "Index out of range.");
    }
    // An attribute without a value fails, even though an unknown attribute with a value is
    // ignored. The same document is used again to show that a failed call does not prevent a later
    // one from appending.
    EXPECT_THROW(document.SetText("<b>more<p attr>"), NException);
    EXPECT_EQ(Outline(document), (Outline_t{"kept", "more"}));
    // Unknown tags and attributes are ignored.
    auto tolerant = Parse("<unknown a=1>x</unknown><p what=ever>y</td></tr>");
    EXPECT_EQ(Outline(*tolerant), (Outline_t{"x", "y"}));
}

TEST(RichTextMarkup, ImageSources) {
    struct Case {
        const char* markup;
        NSTMLImageKind kind;
        int32_t value;
    };
    // An "id" becomes a number from its first four characters, lowest byte first: "a" is 0x61 and
    // "d" is 0x64, which makes 0x64636261, and "e" is dropped. An image without a source keeps
    // kind None but still takes its place as a run.
    const Case cases[] = {
        {"<img id=abcde>", NSTMLImageKind::TableEntry, 0x64636261},
        {"<img number=7>", NSTMLImageKind::TableEntry, 7},
        {"<img icon=bullet2>", NSTMLImageKind::StdIcon, static_cast<int32_t>(NStdIcon::Bullet2)},
        {"<img bitmap=question>", NSTMLImageKind::StdBitmap, static_cast<int32_t>(NStdBitmap::Question)},
        // The last source attribute decides.
        {"<img icon=left number=3>", NSTMLImageKind::TableEntry, 3},
        {"<img width=10 align=center>", NSTMLImageKind::None, 0},
    };
    for (const Case& c : cases) {
        auto document = Parse(c.markup);
        const NSTMLParagraph& paragraph = *ItemAt<NSTMLParagraph>(*document, 0);
        ASSERT_EQ(TextOf(paragraph), "#") << c.markup;
        auto* image = dynamic_cast<NSTMLImage*>(paragraph.GetRun(0).object.get());
        ASSERT_NE(image, nullptr) << c.markup;
        EXPECT_EQ(image->kind, c.kind) << c.markup;
        EXPECT_EQ(image->value, c.value) << c.markup;
    }
}

TEST(RichTextMarkup, ObjectAttributes) {
    auto document =
        Parse("<hline size=3 color=red alpha=300 hspace=2 vspace=0 width=50%>"
              "<rectangle width=MaxStdIconSizeX height=20 color=00ff00 bordercolor=000000>"
              "<indicator min=-1 max=1 middle=0 value=0.5e0x color=0000ff80 valign=bottom align=right>");
    auto* line = ItemAt<NSTMLLine>(*document, 0);
    auto* rectangle = ItemAt<NSTMLRectangle>(*document, 1);
    auto* indicator = ItemAt<NSTMLIndicator>(*document, 2);
    // All three casts are checked before any member is read, since each is null if the tag
    // produced another kind of item.
    ASSERT_TRUE(line && rectangle && indicator);
    EXPECT_EQ(line->size, 3);
    EXPECT_EQ(line->color, static_cast<int32_t>(NStdColor::Red));
    EXPECT_EQ(line->alpha, 300 & 255);
    EXPECT_EQ(line->width.mode, NSTMLSize::Mode::Percent);
    EXPECT_EQ(line->width.value, 50);
    EXPECT_EQ(rectangle->width.mode, NSTMLSize::Mode::Metric);
    // A size given by name is stored as the number of the metric, not as pixels.
    EXPECT_EQ(rectangle->width.metric, static_cast<int32_t>(NStdMetric::MaxStdIconSizeX));
    EXPECT_EQ(rectangle->height.mode, NSTMLSize::Mode::Pixels);
    EXPECT_EQ(rectangle->color, (NColor{0, 255, 0, 255}));
    EXPECT_EQ(rectangle->borderColor, (NColor{0, 0, 0, 255}));
    EXPECT_EQ(indicator->min, -1.0);
    // The number is read up to the first character that cannot belong to it: "0.5e0" is taken and
    // the "x" ignored.
    EXPECT_EQ(indicator->value, 0.5);
    EXPECT_EQ(indicator->color, (NColor{255, 0, 0, 0x80}));
    EXPECT_EQ(indicator->borderColor, (NColor{0, 0, 0, 255}));
    EXPECT_EQ(indicator->align, NSTMLObject::HAlign::Right);
    EXPECT_EQ(indicator->valign, NSTMLObject::VAlign::Bottom);
}

TEST(RichTextImageTable, EntriesAreFoundByKeyAndAFullTableIgnoresMore) {
    // The drawer supplies the elements for standard icons and bitmaps. Nothing is painted, so its
    // size does not matter.
    RichTextDrawer drawer(8, 8);
    NSTML document;
    // One bitmap more than there are slots, for the entry that finds the table full. The vector is
    // never resized, because the lookups are compared by address.
    std::vector<NBitmap> bitmaps(NSTML::kImageSlots + 1);
    // No entry yet: the key with every bit set must not match a free slot.
    EXPECT_EQ(document.FindImage(0xFFFFFFFFu, drawer), nullptr);
    // Keys that all hash to the last slot probe on, wrapping to the start of the table.
    const auto key = [](int32_t i) { return static_cast<uint32_t>(i | (i ^ 63) << 8); };
    for (int32_t i = 0; i < NSTML::kImageSlots; ++i)
        document.SetImage(key(i), &bitmaps[static_cast<size_t>(i)]);
    document.SetImage(0xFFFFFFFFu, &bitmaps.back());
    for (int32_t i = 0; i < NSTML::kImageSlots; ++i)
        EXPECT_EQ(document.FindImage(key(i), drawer), &bitmaps[static_cast<size_t>(i)]);
    EXPECT_EQ(document.FindImage(0xFFFFFFFFu, drawer), nullptr);
    // Key 5 was never entered, as key(5) is 0x3A05. With no free slot left to stop at, the search
    // must end after one round of the table.
    EXPECT_EQ(document.FindImage(5, drawer), nullptr);

    NSTML standard;
    // The key with every bit set is an ordinary key once it has been entered, although an empty
    // table must not match it.
    standard.SetImage(0xFFFFFFFFu, NStdIcon::Play);
    standard.SetImage(1, NStdBitmap::No);
    standard.SetImage(1, NStdIcon::Left);
    EXPECT_EQ(standard.FindImage(0xFFFFFFFFu, drawer),
              drawer.GetStdIconElement(static_cast<int32_t>(NStdIcon::Play)));
    // A key entered twice keeps its first entry.
    EXPECT_EQ(standard.FindImage(1, drawer),
              drawer.GetStdBitmapElement(static_cast<int32_t>(NStdBitmap::No)));
    // A copy keeps the table.
    NSTML copy(standard);
    EXPECT_EQ(copy.FindImage(1, drawer), drawer.GetStdBitmapElement(static_cast<int32_t>(NStdBitmap::No)));
}

} // namespace
