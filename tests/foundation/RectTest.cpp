/*
 * Checks the edge rules of the rectangle helpers: which rectangle an intersection yields, and
 * which points count as inside.
 */
#include "foundation/NRect.h"

#include <gtest/gtest.h>

TEST(Rect, IntersectionIsNotNormalised) {
    EXPECT_EQ(NRectIntersection({0, 0, 10, 10}, {5, 5, 20, 20}), (NRect{5, 5, 10, 10}));
    // The larger left edge (20) and the smaller right edge (10) are kept even when they cross, so
    // disjoint input gives an inverted rectangle.
    EXPECT_EQ(NRectIntersection({0, 0, 10, 10}, {20, 0, 30, 10}), (NRect{20, 0, 10, 10}));
    static_assert(NRectIntersection({-5, 2, 3, 9}, {0, -1, 8, 4}) == NRect{0, 2, 3, 4});
}

TEST(Rect, ContainsPointIncludesEveryEdge) {
    NRect rectangle{0, 0, 10, 10};
    for (NPoint inside : {NPoint{0, 0}, NPoint{10, 10}, NPoint{10, 0}, NPoint{5, 10}})
        EXPECT_TRUE(NRectContainsPoint(rectangle, inside)) << inside.x << "," << inside.y;
    for (NPoint outside : {NPoint{11, 5}, NPoint{-1, 5}, NPoint{5, 11}, NPoint{5, -1}})
        EXPECT_FALSE(NRectContainsPoint(rectangle, outside)) << outside.x << "," << outside.y;
    // With right and bottom below left and top no point can satisfy both limits, not even the
    // corner itself.
    EXPECT_FALSE(NRectContainsPoint({5, 5, 4, 4}, {5, 5}));
}
