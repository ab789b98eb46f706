/*
 * Checks how NAlphaMask stores coverage in 16 x 16 sectors, finds runs of it and starts afresh. A
 * sector holds one uniform value until a pixel is given a different one; then it gets a value
 * array. BuildSpanList must follow the writes, because a later change drops the list.
 */
#include "graphics/NAlphaMask.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

TEST(AlphaMask, PixelsLieInSectorsOfSixteenBySixteen) {
    NAlphaMask mask;
    mask.Create(17, 16);
    EXPECT_EQ(mask.SectorsAcross(), 2);
    EXPECT_EQ(mask.SectorsDown(), 1);
    EXPECT_EQ(mask.ClipRect(), (NRect{0, 0, 16, 15}));
    mask.SetValue(16, 15, 77);
    ASSERT_NE(mask.SectorAt(1, 0).values, nullptr);
    // Pixel (16, 15) is column 0, row 15 of the second sector, so its value lies at 15 * 16 + 0 =
    // 240.
    EXPECT_EQ((*mask.SectorAt(1, 0).values)[240], 77);
    EXPECT_EQ(mask.SectorAt(0, 0).values, nullptr);
    EXPECT_EQ(mask.Value(16, 15), 77);
    EXPECT_EQ(mask.Value(17, 15), 0);
    EXPECT_EQ(mask.Value(-1, 0), 0);
}

TEST(AlphaMask, AUniformSectorGetsValuesOnlyForADifferentValue) {
    NAlphaMask mask;
    mask.Create(16, 16);
    mask.SectorAt(0, 0).uniform = 50;
    mask.SetValue(3, 3, 50);
    EXPECT_EQ(mask.SectorAt(0, 0).values, nullptr);
    mask.SetValue(3, 3, 51);
    ASSERT_NE(mask.SectorAt(0, 0).values, nullptr);
    EXPECT_EQ(mask.Value(3, 3), 51);
    EXPECT_EQ(mask.Value(15, 15), 50);
    // Both points lie outside the mask, so these writes must change nothing.
    mask.SetValue(16, 0, 9);
    mask.SetValue(INT32_MIN, INT32_MAX, 9);
    EXPECT_EQ(mask.Value(0, 0), 50);
}

TEST(AlphaMask, SpanListHoldsEveryRunOfCoverageInRowOrder) {
    NAlphaMask mask;
    mask.Create(20, 3);
    for (const int32_t x : {0, 1, 5, 15, 16, 19})
        mask.SetValue(x, 0, 1);
    for (int32_t x = 0; x < 20; ++x)
        mask.SetValue(x, 2, 255);
    mask.BuildSpanList();
    ASSERT_TRUE(mask.HasSpanList());
    // The run 15 to 16 crosses a sector border and still counts as one; row 1 has no coverage and
    // gives no span.
    const std::vector<NAlphaMaskSpan> expected = {{0, 0, 1}, {0, 5, 5}, {0, 15, 16}, {0, 19, 19}, {2, 0, 19}};
    EXPECT_EQ(std::vector<NAlphaMaskSpan>(mask.Spans().begin(), mask.Spans().end()), expected);

    // A later change makes the list stale, so it goes.
    mask.SetValue(7, 1, 3);
    EXPECT_FALSE(mask.HasSpanList());
    EXPECT_TRUE(mask.Spans().empty());
}

TEST(AlphaMask, CreationAndReleaseStartFromNothing) {
    NAlphaMask mask;
    mask.Create(5, 5);
    mask.SetValue(1, 1, 9);
    mask.BuildSpanList();
    mask.Create(5, 5);
    EXPECT_EQ(mask.Value(1, 1), 0);
    EXPECT_FALSE(mask.HasSpanList());

    for (const auto& [width, height] : {std::pair{0, 4}, {-3, 4}, {4, 0}}) {
        mask.Create(width, height);
        EXPECT_EQ(mask.Width(), 0);
        EXPECT_EQ(mask.SectorsAcross(), 0);
        EXPECT_EQ(mask.ClipRect(), (NRect{0, 0, -1, -1}));
    }
    // 65536 x 65536 is 2^32 pixels, which is 0 in 32-bit arithmetic, so a wrapped product would
    // look like a tiny mask.
    EXPECT_THROW(mask.Create(65536, 65536), std::bad_alloc);
    EXPECT_EQ(mask.Width(), 0);

    mask.Create(3, 3);
    mask.SetValue(2, 2, 4);
    NAlphaMask moved(std::move(mask));
    EXPECT_EQ(moved.Value(2, 2), 4);
    EXPECT_EQ(moved.ClipRect(), (NRect{0, 0, 2, 2}));
    EXPECT_EQ(mask.Width(), 0);
    EXPECT_TRUE(mask.Sectors().empty());
}

} // namespace
