/*
 * Checks the progress bar first as a bare control without a window, for its percentage and its
 * refusal of odd numbers, and then in a shown window, for the area a new value makes dirty. The
 * steps of the second test build on one another: each compares the fill edge with the one the step
 * before left, and pumping in between clears the dirty area.
 */
#include "support/NGuiFixture.h"

#include "gui/widgets/NProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Halves go up, not away from zero: -3 of 200 is -1.5 % and gives -1. The last case overflows even
// a double and ends at the largest int32_t.
TEST(ProgressBar, PercentageRoundsHalvesUpAndKeepsValuesOutsideTheRange) {
    const struct {
        double minimum;
        double maximum;
        double value;
        int32_t percentage;
    } cases[] = {
        {0, 200, 1, 1},     // 0.5 % rounds up
        {0, 200, 1.5, 1},   // 0.75 %
        {0, 200, 250, 125}, // beyond the maximum
        {0, 200, -3, -1},   // below the minimum
        {5, 5, -3, 100},    // an empty range is always full
        {0, 1e-300, 1e300, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        NProgressBar bar(nullptr, "bar", c.minimum, c.maximum);
        bar.SetProgress(c.value);
        EXPECT_EQ(bar.GetValue(), c.value);
        EXPECT_EQ(bar.GetPercentage(), c.percentage)
            << c.value << " of " << c.minimum << " ... " << c.maximum;
    }
    NProgressBar bar(nullptr, "bar", 0, 200);
    bar.SetProgress(50);
    // A fraction of 50 / 200 = 0.25 afterwards proves that both limits survived as well as the
    // value.
    for (const double odd : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        bar.SetProgress(odd);
        bar.SetValue(odd);
        bar.SetMinimum(odd);
        bar.SetMaximum(odd);
    }
    EXPECT_EQ(bar.GetValue(), 50) << "what is no finite number changes nothing";
    EXPECT_EQ(bar.GetFraction(), 0.25);
}

class ProgressBarTest : public NGuiFixture {};

TEST_F(ProgressBarTest, AStepThatKeepsThePercentageRepaintsOnlyTheStripBetweenTheEdges) {
    NWindow& window = MakeWindow({1000, 40});
    window.SetCaptionType(NCaptionType::None);
    auto& bar = window.AddChild<NProgressBar>("bar", 0.0, 200.0);
    window.SetLinkedControl(&bar);
    Show(window);
    // 1000 less 2 pixels of frame on either side; the columns 0 to 995 below rest on this width.
    ASSERT_EQ(bar.GetWidth(), 996);
    // Dirty areas are in the bar's own coordinates.
    const int32_t x = 0;
    const int32_t y = 0;
    const int32_t bottom = bar.GetHeight() - 1;
    ASSERT_FALSE(bar.IsDirty());

    bar.SetProgress(1);
    EXPECT_EQ(bar.GetDirtyRectangle(), (NRect{x, y, x + 995, bottom})) << "0% becomes 1%: all of it";
    Pump();
    // 995 x 0.005 and 995 x 0.0075: the fill edge moves from column 4 to column 7, the text stays 1%.
    bar.SetProgress(1.5);
    EXPECT_EQ(bar.GetDirtyRectangle(), (NRect{x + 4, y, x + 7, bottom}));
    Pump();
    bar.SetProgress(1.5);
    EXPECT_FALSE(bar.IsDirty()) << "the same value again";
    // 995 x 0.006 = 5.97 puts the edge in column 5, and 0.6 % still rounds to 1 %.
    bar.SetProgress(1.2);
    EXPECT_EQ(bar.GetDirtyRectangle(), (NRect{x + 5, y, x + 7, bottom})) << "backwards, still 1%";
    Pump();
    bar.SetProgress(0.5);
    EXPECT_EQ(bar.GetDirtyRectangle(), (NRect{x, y, x + 995, bottom})) << "0.25% shows 0%";
}

} // namespace
