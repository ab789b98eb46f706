/*
 * Checks two ways of splitting text into a list: at a single character, and at a separator string
 * compared without regard to ASCII case. They differ on separators at the start, which the first
 * skips and the second turns into an empty piece.
 */
#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

std::vector<std::string> Items(const NStringList& list) {
    std::vector<std::string> items;
    for (const NString& item : list)
        items.push_back(Narrow(item));
    return items;
}

using Pieces = std::vector<std::string>;

} // namespace

TEST(StringSplit, SkipsLeadingSeparatorsAndKeepsInnerEmptyPieces) {
    struct Case {
        const char* text;
        Pieces pieces;
    };
    // A separator at the end closes the piece before it and opens no new one: "a,b,," gives one
    // empty piece, not two.
    for (const Case& c : {Case{"a,,b,", {"a", "", "b"}}, Case{",a", {"a"}}, Case{",,,", {}}, Case{"", {}},
                          Case{"abc", {"abc"}}, Case{"a,b,,", {"a", "b", ""}}}) {
        // The list must be new for each case, because splitting appends to what is already there.
        NStringList pieces;
        NString::FromNarrow(c.text).Split(u',', pieces);
        EXPECT_EQ(Items(pieces), c.pieces) << c.text;
    }
}

TEST(StringSplit, AppendsToTheList) {
    NStringList pieces;
    pieces.Add("old");
    NString("htm;html").Split(u';', pieces);
    EXPECT_EQ(Items(pieces), (Pieces{"old", "htm", "html"}));
}

TEST(StringSplit, SplitNoCaseKeepsALeadingEmptyPieceAndFoldsAsciiCase) {
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    // Adjacent separators give an empty piece between them, and one at the end adds nothing. An
    // empty separator returns the text whole, while an empty text gives no pieces at all.
    for (const Case& c :
         {Case{"Low - Mid - High", " - ", {"Low", "Mid", "High"}}, Case{"xANDyandz", "and", {"x", "y", "z"}},
          Case{"andx", "AND", {"", "x"}}, Case{"xandandy", "and", {"x", "", "y"}}, Case{"xand", "and", {"x"}},
          Case{"x", "", {"x"}}, Case{"", "and", {}}}) {
        NStringList pieces;
        NString::FromNarrow(c.text).SplitNoCase(NString::FromNarrow(c.separator), pieces);
        EXPECT_EQ(Items(pieces), c.pieces) << c.text;
    }
}
