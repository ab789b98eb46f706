/*
 * Checks the text form of the two-part vector in both directions and its scaling to length one.
 */
#include "values/NVector2D.h"

#include "ValueTestSupport.h"

#include <gtest/gtest.h>

TEST(Vector2D, TextIsTwoDecimalsSeparatedByAComma) {
    EXPECT_EQ(Utf8(NVector2DT<int>{550, 400}.ToText()), "550,400");
    EXPECT_EQ(Utf8(NVector2DT<int>{-5, 0}.ToText()), "-5,0");
}

TEST(Vector2D, ReadsCommaOrSemicolonAndMissingPartsAsZero) {
    struct Case {
        const char* text;
        int x;
        int y;
    };
    const Case cases[] = {
        {"550,400", 550, 400}, {"550;400", 550, 400}, {"-3,-4", -3, -4}, {"550", 550, 0},
        {"12,x", 12, 0},       {"abc", 0, 0},         {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 7, 7 shows that a part missing from the text is set to 0 and not left as
        // it was.
        NVector2DT<int> v{7, 7};
        v.FromText(c.text);
        EXPECT_EQ(v, (NVector2DT<int>{c.x, c.y})) << c.text;
    }
}

TEST(Vector2D, NormalisingKeepsTheDirectionAndLeavesZeroAlone) {
    // The length is 5, so the parts become 3/5 and -4/5.
    NVector2DT<double> unit = NNormalizeVector2D({3, -4});
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    EXPECT_DOUBLE_EQ(unit.y, -0.8);
    EXPECT_EQ(NNormalizeVector2D({0, 0}), (NVector2DT<double>{0, 0}));
}
