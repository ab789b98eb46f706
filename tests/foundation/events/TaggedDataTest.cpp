/*
 * Tests fixed-size hash tables that map four-byte tags to objects which the table either owns or
 * borrows. A tag's bytes choose its first slot, and collisions move on to later slots. Tracked
 * objects count their destruction, which shows who deletes what and when.
 */
#include "foundation/events/NTaggedData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Counts its deletions.
class Tracked : public NObject {
public:
    explicit Tracked(int* deletions) : deletions_(deletions) {}
    ~Tracked() override { ++*deletions_; }

private:
    // Not owned. The counter must outlive the object, because the destructor writes to it.
    int* deletions_;
};

/// A tag whose four bytes exclusive-or to `start` (below 256).
constexpr int32_t TagStartingAt(int32_t start) {
    // The three low bytes 0x41 combine to 0x41, which the top byte cancels, leaving `start`. For
    // 15 the top byte is 0x4E.
    return static_cast<int32_t>(0x414141u | static_cast<uint32_t>(0x41 ^ start) << 24);
}

} // namespace

TEST(TaggedData, TagsStartAtTheExclusiveOrOfTheirBytes) {
    // The bytes combine to 0x77, whose low four bits are 7. The next tag gives 0x63, whose low
    // three bits are 3.
    EXPECT_EQ(NTaggedData16::StartIndex(NTag("W3WD")), 7);
    EXPECT_EQ(NTaggedData8::StartIndex(NTag("W3CD")), 3);
    EXPECT_EQ(NTaggedData16::StartIndex(TagStartingAt(15)), 15);
}

TEST(TaggedData, CollidingTagsProbeForwardAndWrap) {
    int deletions = 0;
    NTaggedData16 table;
    const int32_t last = TagStartingAt(15);
    // Flips the same bit in two bytes, so the changes cancel out.
    const int32_t alsoLast = TagStartingAt(15) ^ 0x00101000; // same exclusive-or, another tag
    ASSERT_NE(last, alsoLast);
    ASSERT_EQ(NTaggedData16::StartIndex(alsoLast), 15);
    Tracked referred(&deletions);
    EXPECT_TRUE(table.InsertOwned(last, std::make_unique<Tracked>(&deletions)));
    EXPECT_TRUE(table.InsertBorrowed(alsoLast, &referred));
    // Both start at slot 15. The second finds it taken and wraps to slot 0.
    EXPECT_EQ(table[15].key, last);
    EXPECT_EQ(table[0].key, alsoLast);
    EXPECT_EQ(table.FindObject(alsoLast), &referred);
    EXPECT_NE(table.FindObject(last), nullptr);
    EXPECT_EQ(table.Find(NTag("NBCP")), nullptr);

    // Removing the first leaves a hole that lookups of the second probe past.
    table.Remove(last);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(table.FindObject(alsoLast), &referred);
    table.Remove(alsoLast);
    // Removing an absent tag must do nothing.
    table.Remove(alsoLast);
    EXPECT_EQ(deletions, 1);
}

TEST(TaggedData, FullTableRefusesInsertion) {
    int deletions = 0;
    NTaggedData8 table;
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(table.InsertOwned(NTag("tag0") + (i << 24), std::make_unique<Tracked>(&deletions)));
    NOwnedPointer<NObject> extra(std::make_unique<Tracked>(&deletions));
    // A refused insertion must leave the pointer unmoved despite std::move.
    EXPECT_FALSE(table.Insert(NTag("more"), std::move(extra)));
    EXPECT_NE(extra.Get(), nullptr); // still the caller's
    EXPECT_EQ(table.Find(NTag("more")), nullptr);
    EXPECT_FALSE(table.Insert(-1, NOwnedPointer<NObject>()));

    NClearTaggedData8(table);
    EXPECT_EQ(deletions, 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(table[i].key, -1);
}

TEST(TaggedData, DestroyingTheTableDeletesOwnedObjectsOnly) {
    int deletions = 0;
    Tracked referred(&deletions);
    {
        NTaggedData16 table;
        NInsertTaggedData16(table, NTag("W3WD"),
                            NOwnedPointer<NObject>(std::make_unique<Tracked>(&deletions)));
        table.InsertBorrowed(NTag("NBCP"), &referred);
    }
    // `referred` is still alive here, so the one deletion is the owned object's.
    EXPECT_EQ(deletions, 1);
}
