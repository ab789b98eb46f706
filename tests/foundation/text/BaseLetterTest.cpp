/*
 * Checks the mapping from accented and other composed characters to their base letter, the sorted
 * table and binary-range search behind it, two comparisons that use the mapping, and the character
 * filters. The expectations are literal values, except for the table search, which is compared
 * with a plain linear search over the same table. The tests share no state and can run in any
 * order.
 */
#include "foundation/text/NBaseLetter.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(BaseLetter, MapsDecomposedCharactersToTheirFirstPart) {
    struct Case {
        char16_t character;
        char16_t base;
    };
    // The first eight cases map to another character, and U+1E08 goes all the way to C rather than
    // stopping at U+00C7. The rest must come back unchanged, among them U+0344 and the Hangul
    // syllable U+AC00, which Unicode can decompose.
    for (const Case c : {Case{u'\u00e9', u'e'},
                         {u'\u00c5', u'A'},
                         {u'\u0419', u'\u0418'},
                         {u'\u30ac', u'\u30ab'},
                         {u'\u1e08', u'C'},
                         {u'\u0386', u'\u0391'},
                         {u'\ufb2c', u'\u05e9'},
                         {u'\ufb4e', u'\u05e4'},
                         {u'\u00c6', u'\u00c6'},
                         {u'\u00d8', u'\u00d8'},
                         {u'\u00df', u'\u00df'},
                         {u'\u00bf', u'\u00bf'},
                         {u'\u0344', u'\u0344'},
                         {u'\uac00', u'\uac00'},
                         {u'a', u'a'},
                         {u'\uffe9', u'\uffe9'}})
        EXPECT_EQ(NBaseLetter(c.character), c.base) << std::hex << int(c.character);
}

TEST(BaseLetter, TableIsSortedAndEveryLookupAgreesWithALinearSearch) {
    const NCharPair* begin = NBaseLetterTable;
    const NCharPair* end = NBaseLetterTable + kBaseLetterCount;
    // The predicate uses >=, so a duplicate stops the search as well as a descending pair.
    // Reaching the end therefore proves strictly ascending order.
    EXPECT_TRUE(std::adjacent_find(begin, end, [](const NCharPair& a, const NCharPair& b) {
                    return a.character >= b.character;
                }) == end);
    EXPECT_EQ(begin->character, 0x00C0);
    EXPECT_EQ((end - 1)->character, 0xFB4E);
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<char16_t>(code);
        const NCharPair* found =
            std::find_if(begin, end, [&](const NCharPair& pair) { return pair.character == c; });
        const int32_t expected = found == end ? -1 : static_cast<int32_t>(found - begin);
        ASSERT_EQ(NFindCharPair(0, kBaseLetterCount - 1, NBaseLetterTable, c), expected) << code;
    }
    // Both bounds are inclusive: 5 to 4 is an empty range and finds nothing, although entry 4
    // exists, while 4 to 4 finds it.
    EXPECT_EQ(NFindCharPair(5, 4, NBaseLetterTable, NBaseLetterTable[4].character), -1);
    EXPECT_EQ(NFindCharPair(4, 4, NBaseLetterTable, NBaseLetterTable[4].character), 4);
}

TEST(BaseLetter, ComparisonsMapBaseLettersThenFoldAscii) {
    struct Case {
        NString a;
        NString b;
        int noCase;
        int baseLetters;
    };
    // The result is the difference of the first units that differ, with the end of a text counting
    // as 0. "ABC" against "abc" gives 65 - 97 = -32 without folding. The byte 0xE9 widens with its
    // sign to 0xFFE9, while U+00E9 on the other side becomes 'e'.
    const Case cases[] = {
        {"ABC", u"abc", 0, -32},
        {u"\u00e9", "E", 0, 'e' - 'E'},
        {u"\u00e9", "e", 0, 0},
        {"a", "b", -1, -1},
        {"E", "e", 0, -32},
        {"\xE9", u"\u00e9", 0xFFE9 - 'e', 0xFFE9 - 'e'}, // an 8-bit byte never matches the table
        {"", "", 0, 0},
        {"", "a", -'a', -'a'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NCompareNoCase(c.a, c.b), c.noCase);
        EXPECT_EQ(NCompareBaseLetters(c.a, c.b), c.baseLetters);
        EXPECT_EQ(NCompareNoCase(c.a, 0, c.b, 0, NString::kMaxCount), c.noCase);
    }
    EXPECT_GT(NCompareNoCase("ab", "a"), 0);
    EXPECT_LT(NCompareNoCase(u"a", "ab"), 0);
    EXPECT_EQ(NCompareNoCase("abX", 0, "abY", 0, 2), 0);
    EXPECT_EQ(NCompareNoCase("xxABC", 2, u"abc", 0, 3), 0);
    EXPECT_EQ(NCompareNoCase("abc", 10, "", 0, 5), 0);   // starts are clamped to the end
    EXPECT_EQ(NCompareNoCase("abc", 1, "bc", -4, 5), 0); // a negative start counts as 0
}

TEST(CharFilter, FiltersAcceptTheirCharactersAndNameTheirKeyGroups) {
    struct Case {
        const NCharFilter::Interface* filter;
        const char16_t* accepted;
        const char16_t* refused;
        uint8_t groups;
    };
    const Case cases[] = {
        {&NAllFilter, u"aZ9 -.\u0161\x01", u"", 23},
        {&NLettersFilter, u"azAZ", u"09 -.\u0161", 1},
        {&NAlphaFilter, u"azAZ09 -.", u"_+\u0161", 7},
        {&NAlphaStrictFilter, u"azAZ09", u" -.\u0161", 3},
        {&NIntegerHexaFilter, u"09afAF", u"gG-\u0161", 10},
        {&NIntegerFilter, u"09-", u".a+", 2},
        {&NFloatFilter, u"09-.", u",ae", 6},
    };
    for (const Case& c : cases) {
        // A zero ends these lists, so the character 0 cannot be listed and is tested separately
        // after the loop.
        for (const char16_t* p = c.accepted; *p; ++p)
            EXPECT_TRUE(c.filter->Accept(*p)) << int(*p);
        for (const char16_t* p = c.refused; *p; ++p)
            EXPECT_FALSE(c.filter->Accept(*p)) << int(*p);
        EXPECT_EQ(c.filter->GetKeyGroups(), c.groups);
    }
    EXPECT_TRUE(NAllFilter.Accept(0));
}
