#include "foundation/containers/NSortedDoubleArray.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

NSortedDoubleArray ArrayOf(std::initializer_list<double> values) {
    NSortedDoubleArray array;
    for (double value : values)
        array.Add(value);
    return array;
}

} // namespace

TEST(SortedDoubleArray, SortsAscending) {
    NSortedDoubleArray array = ArrayOf({0.5, 1.0, 0.0, 0.25, 0.75, 0.125, 0.5, 0.875, 0.375, 0.625});
    array.Sort();
    for (int32_t i = 1; i < array.GetCount(); ++i)
        EXPECT_LE(array[i - 1], array[i]);
}

TEST(SortedDoubleArray, FindIntervalGivesTheLowerOrUpperNeighbour) {
    NSortedDoubleArray array = ArrayOf({1, 2, 3, 4});
    struct Case {
        double x;
        bool upper;
        int32_t interval;
    };
    for (const Case& c :
         {Case{2.5, false, 1}, Case{2.5, true, 2}, Case{2, false, 1}, Case{2, true, 1}, Case{0, true, 0},
          Case{1, false, 0}, Case{9, false, 3}, Case{4, false, 3}, Case{3.999, false, 2}, Case{1.5, true, 1}})
        EXPECT_EQ(array.FindInterval(c.x, c.upper), c.interval) << c.x << " " << c.upper;

    EXPECT_EQ(NSortedDoubleArray().FindInterval(1, false), -1);
    EXPECT_EQ(ArrayOf({5}).FindInterval(1, false), 0);
    EXPECT_EQ(ArrayOf({5}).FindInterval(9, true), 0);
}
