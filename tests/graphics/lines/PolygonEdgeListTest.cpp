#include "graphics/raster/NPolygonEdge.h"

#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A record at (x, y) whose direction field carries a tag, to follow it through the sorts.
NPolygonEdge Edge(int32_t x, int32_t y, int32_t tag) {
    return NPolygonEdge{x, y, x, y, x, y, tag};
}

std::vector<int32_t> Tags(const NPolygonEdgeList& list) {
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < list.Count(); ++i)
        tags.push_back(list[i].direction);
    return tags;
}

TEST(PolygonEdgeList, CapacityFollowsTheCount) {
    NPolygonEdgeList list;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 5; ++i) {
        list.Append(Edge(i, 0, i));
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));

    list.RemoveAt(1);
    EXPECT_EQ(list.Capacity(), 4);
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{0, 2, 3, 4}));
    list.RemoveAt(3);
    list.RemoveAt(0);
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{2, 3}));
}

TEST(PolygonEdgeList, RemovingOutsideTheListThrowsAndChangesNothing) {
    NPolygonEdgeList list;
    for (int32_t i = 0; i < 3; ++i)
        list.Append(Edge(i, 0, i));
    for (int32_t index : {-1, 3, INT32_MIN, INT32_MAX}) {
        try {
            list.RemoveAt(index);
            ADD_FAILURE() << index;
        } catch (const NException& error) {
            EXPECT_EQ(error.Message(), NString("Index out of range."));
        }
    }
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{0, 1, 2}));
}

TEST(PolygonEdgeList, SortByStartOrdersByRowThenColumn) {
    // Short ranges go through the selection sort, longer ones through partitions first.
    for (int32_t count : {2, 7, 8, 9, 40}) {
        NPolygonEdgeList list;
        for (int32_t i = 0; i < count; ++i)
            list.Append(Edge((i * 7) % 5 - 2, (i * 13) % 4 - 1, i));
        list.SortByStart(0, count - 1);
        for (int32_t i = 1; i < count; ++i) {
            const NPolygonEdge& a = list[i - 1];
            const NPolygonEdge& b = list[i];
            EXPECT_TRUE(a.currentY < b.currentY || (a.currentY == b.currentY && a.currentX <= b.currentX))
                << count;
        }
    }

    // Only the given range moves; the extremes of the 32-bit range compare as numbers.
    NPolygonEdgeList list;
    const int32_t rows[] = {5, INT32_MAX, INT32_MIN, 0, -3};
    for (int32_t i = 0; i < 5; ++i)
        list.Append(Edge(0, rows[i], i));
    list.SortByStart(1, 3);
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{0, 2, 3, 1, 4}));
}

// Records of equal start keep no guaranteed order, but the filler's spans follow the order they come out in.
// Selection moves the first greatest record to the end of the shrinking range, so 7 equal records end as
// 1 .. 6, 0. A range of 8 is partitioned first: no record is greater than the middle one, so the left scan
// runs off the end, the right one stops at once, and the lower part shrinks past the run of equal records to
// the first one alone, leaving the order as it was.
TEST(PolygonEdgeList, EqualStartsComeOutAsTheSortLeavesThem) {
    const auto sortedTags = [](int32_t count) {
        NPolygonEdgeList list;
        for (int32_t i = 0; i < count; ++i)
            list.Append(Edge(3, 4, i));
        list.SortByStart(0, count - 1);
        return Tags(list);
    };
    EXPECT_EQ(sortedTags(7), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(sortedTags(8), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(PolygonEdgeList, SortByColumnIsStable) {
    NPolygonEdgeList list;
    const int32_t columns[] = {4, 1, 4, 0, 1, 4, INT32_MIN, INT32_MAX, 0};
    for (int32_t i = 0; i < 9; ++i)
        list.Append(Edge(columns[i], 0, i));
    list.Sort();
    EXPECT_EQ(Tags(list), (std::vector<int32_t>{6, 3, 8, 1, 4, 0, 2, 5, 7}));
}

} // namespace
