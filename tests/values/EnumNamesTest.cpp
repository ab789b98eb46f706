#include "values/NEnumParsers.h"

#include "ValueTestSupport.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

TEST(EnumNames, HashFoldsAsciiLettersOverThePrefix) {
    EXPECT_EQ(NEnumNameHash("", 1), 1u);
    EXPECT_EQ(NEnumNameHash("", 8), 1u);
    EXPECT_EQ(NEnumNameHash("A", 1), 484u);
    EXPECT_EQ(NEnumNameHash("a", 1), 484u);
    EXPECT_EQ(NEnumNameHash("Hann", 2), NEnumNameHash("HAMMING", 2));
    EXPECT_NE(NEnumNameHash("Hann", 3), NEnumNameHash("Hamming", 3));
}

TEST(EnumNames, CollidingNamesChainBehindTheirHomeBucket) {
    // "Left" and "Right" share bucket 1, "Center" has bucket 2; "Right" takes the free cell 0.
    const NEnumNames& names = NEnumNamesOf(NEnumKind::HorizontalObjectLayout);
    EXPECT_EQ(names.GetPrefixLength(), 1);
    EXPECT_EQ(names.GetCellItem(0), 2);
    EXPECT_EQ(names.GetCellItem(1), 0);
    EXPECT_EQ(names.GetCellItem(2), 1);
    EXPECT_EQ(names.GetCellNext(1), 0);
    EXPECT_EQ(names.GetCellNext(0), 3);
    EXPECT_EQ(names.GetCellNext(2), 3);
}

TEST(EnumNames, PrefixLengthIsTheShortestThatSpreadsTheNames) {
    EXPECT_EQ(NEnumNamesOf(NEnumKind::SignalWindowType).GetPrefixLength(), 2);
    EXPECT_EQ(NEnumNamesOf(NEnumKind::ColorOp).GetPrefixLength(), 8);
}

TEST(EnumNames, EveryNameOfEveryTableIsFoundInAnyCase) {
    for (int kind = 0; kind < kEnumKindCount; ++kind) {
        const NEnumNames& names = NEnumNamesOf(static_cast<NEnumKind>(kind));
        ASSERT_GT(names.GetCount(), 0);
        for (int index = 0; index < names.GetCount(); ++index) {
            NString name = names.GetName(index);
            EXPECT_EQ(names.Find(name), index) << Utf8(name);
            EXPECT_EQ(names.Find(name.ToUpper()), index) << Utf8(name);
            EXPECT_EQ(names.Find(name.ToLower()), index) << Utf8(name);
            NString longer = name;
            longer += "x";
            EXPECT_EQ(names.Find(longer), -1) << Utf8(longer);
        }
        EXPECT_TRUE(names.GetName(-1).IsEmpty());
        EXPECT_TRUE(names.GetName(names.GetCount()).IsEmpty());
    }
}

TEST(EnumNames, TableSizesMatchTheirEnumerations) {
    struct Case {
        NEnumKind kind;
        int count;
        const char* last;
    };
    const Case cases[] = {
        {NEnumKind::Language, 142, "Nynorsk"},
        {NEnumKind::Country, 241, "Zimbabwe"},
        {NEnumKind::StdIcon, 53, "phone"},
        {NEnumKind::ControlType, 22, "menubar"},
        {NEnumKind::StyleMetric, 27, "windowbordersizey"},
        {NEnumKind::ChannelMode, 8, "Surround"},
        {NEnumKind::EnvelopeType, 12, "Sines"},
        {NEnumKind::Alignment, 11, "right,bottom"},
    };
    for (const Case& c : cases) {
        const NEnumNames& names = NEnumNamesOf(c.kind);
        EXPECT_EQ(names.GetCount(), c.count);
        EXPECT_EQ(Utf8(names.GetName(c.count - 1)), c.last);
    }
}

TEST(EnumParsers, UnknownAndEmptyTextsGiveTheFallback) {
    EXPECT_EQ(NParseColorOp(""), 1);
    EXPECT_EQ(NParseColorOp("copy"), 3);
    EXPECT_EQ(NParseAlignment("LEFT,TOP"), 5);
    EXPECT_EQ(NParseAlignment(""), 0);
    EXPECT_EQ(NParseStdIcon("ZoomIn"), 41);
    EXPECT_EQ(NParseSignalWindowType("hANN"), 2);
    EXPECT_EQ(NParseSignalWindowType("Hanning"), 0);
    EXPECT_EQ(NParseStdCursor("nonsense"), 0);
    EXPECT_EQ(NParseChannelMode("left + right (NEG)"), 6);
    EXPECT_EQ(NParseCountry("Germany"), 82);
    EXPECT_EQ(NParseLanguage("German"), 42);
    EXPECT_EQ(NParseSpectralAnalyzerChannelMode("left AND right"), 3);
    EXPECT_EQ(NParseSpectralAnalyzerChannelMode("Centre"), 2);
    EXPECT_EQ(NParseSpectralAnalyzerChannelMode(""), 2);
}

TEST(EnumParsers, StrictParsersThrowNamingTheText) {
    struct Case {
        uint8_t (*parse)(const NString&);
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {NParseColorOp, "Copy1", "Invalid NColorOp identifier to parse (Copy1)."},
        {NParseAlignment, "left, top", "Invalid NAlignment identifier to parse (left, top)."},
        {NParseBitmapFill, "Tile", "Invalid NBitmapFill identifier to parse (Tile)."},
    };
    for (const Case& c : cases) {
        try {
            c.parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const NException& exception) {
            EXPECT_EQ(Utf8(exception.Message()), c.message);
            EXPECT_EQ(exception.Code(), 0);
        }
    }
}

TEST(EnumNames, HigherLayersBringTheirOwnTablesAndFallbacks) {
    const char* const modes[] = {"Slow", "Fast", "Auto", "Manual"};
    const NEnumNames names(modes, {.empty = 2, .unknown = 1});
    EXPECT_EQ(names.Parse("MANUAL"), 3);
    EXPECT_EQ(names.Parse("Medium"), 1);
    EXPECT_EQ(names.Parse(""), 2);
}
