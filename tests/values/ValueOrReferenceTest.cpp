/*
 * Checks how a bound value switches between its own variable and one outside, and what copying,
 * moving and assigning do to that link. Writes go to whichever variable is in use at that moment.
 */
#include "values/NValueOrReference.h"
#include "values/NVector2D.h"

#include <gtest/gtest.h>

#include <utility>

TEST(BoundValue, BindsCopiesAndReturnsToItsOwnVariable) {
    NBoundValue<int> value(3);
    int outside = 10;
    value.Apply(NValueOrReference<int>::Bind(outside));
    EXPECT_TRUE(value.IsBound());
    EXPECT_EQ(value.Get(), 10);
    value.Set(11);
    EXPECT_EQ(outside, 11);
    // A copied value goes into the variable in use, here the outside one.
    value.Apply(7);
    EXPECT_EQ(outside, 7);
    EXPECT_EQ(value.GetOwn(), 3);
    // Back to the own variable, which kept its value.
    value.Apply(NValueOrReference<int>::Own());
    EXPECT_FALSE(value.IsBound());
    EXPECT_EQ(value.Get(), 3);
    value.Apply(5);
    EXPECT_EQ(value.Get(), 5);
    EXPECT_EQ(outside, 7);
}

TEST(BoundValue, CopiesKeepAnOutsideBindingAndRepointTheirOwn) {
    NBoundValue<NVector2DT<double>> own(NVector2DT<double>{1.0, 2.0});
    NBoundValue<NVector2DT<double>> copy(own);
    copy.Set(NVector2DT<double>{5.0, 6.0});
    EXPECT_EQ(own.Get().x, 1.0) << "a copy of an own value must not write into the original";

    bool flag = false;
    NBoundValue<bool> bound(false, NValueOrReference<bool>::Bind(flag));
    NBoundValue<bool> moved(std::move(bound));
    // The binding came along through the move, so this write lands in `flag`.
    moved.Set(true);
    EXPECT_TRUE(flag);

    NBoundValue<char> assigned;
    NBoundValue<char> source('x');
    assigned = source;
    // Writing to the source after the assignment shows that the two objects share no variable:
    // `assigned` still holds 'x'.
    source.Set('y');
    EXPECT_EQ(assigned.Get(), 'x');
}
