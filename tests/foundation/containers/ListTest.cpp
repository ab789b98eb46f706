#include "foundation/NException.h"
#include "foundation/NObject.h"
#include "foundation/containers/NList.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

template <class Operation> std::string ThrownMessage(Operation&& operation) {
    try {
        operation();
    } catch (const NException& exception) {
        return Narrow(exception.Message());
    }
    return "(nothing thrown)";
}

template <class List> std::vector<int> Values(const List& list) {
    std::vector<int> values;
    for (const auto& value : list)
        values.push_back(value);
    return values;
}

/// An owned item that counts the live instances, so tests see what a list deletes.
class Tracked : public NObject {
public:
    explicit Tracked(int value) : value_(value) { ++live; }
    ~Tracked() override { --live; }
    int Value() const { return value_; }

    static inline int live = 0;

private:
    int value_;
};

/// A value that is not trivially copyable and whose copy throws once `copiesLeft` runs out.
class Fragile {
public:
    explicit Fragile(int value) : text_(NString::FromNarrow(std::to_string(value).c_str())) {}
    Fragile(const Fragile& other) : text_(other.text_) {
        if (copiesLeft-- <= 0)
            throw NException(NString("copy failed"));
    }
    Fragile(Fragile&&) noexcept = default;
    Fragile& operator=(const Fragile&) = default;
    Fragile& operator=(Fragile&&) noexcept = default;

    operator int() const { return static_cast<int>(text_.ToInteger()); }

    static inline int copiesLeft = 1000000;

private:
    NString text_;
};

class FragileCopies : public ::testing::Test {
protected:
    void TearDown() override { Fragile::copiesLeft = 1000000; }
};

} // namespace

TEST(List, CapacityGrowsToPowersOfTwoAndShrinksOnRemoval) {
    NList<int> list;
    std::vector<int> capacities;
    for (int value = 0; value < 5; ++value) {
        list.Add(value);
        capacities.push_back(list.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8}));

    list.RemoveAt(0);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetCapacity(), 4);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));

    list.Truncate(1);
    EXPECT_EQ(list.GetCapacity(), 1);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.Data(), nullptr);
}

TEST(List, InsertAtClampsTheIndex) {
    NList<int> list;
    EXPECT_EQ(list.InsertAt(5, 1), 0);
    EXPECT_EQ(list.InsertAt(99, 3), 1);
    EXPECT_EQ(list.InsertAt(1, 2), 1);
    EXPECT_EQ(list.InsertAt(-4, 0), 0);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(List, BadRemovalIndexThrowsAndChangesNothing) {
    NList<int> list;
    list.Add(7);
    list.Add(8);
    for (int index : {2, -1}) {
        EXPECT_EQ(ThrownMessage([&] { list.RemoveAt(index); }), "Index out of range.");
        EXPECT_EQ(Values(list), (std::vector<int>{7, 8}));
        EXPECT_EQ(list.GetCapacity(), 2);
    }
    EXPECT_EQ(ThrownMessage([&] { list.Swap(0, 2); }), "Index out of range.");
}

TEST(List, TruncateIgnoresLargerCountsAndTakesNegativeAsZero) {
    NList<int> list;
    list.AppendCopies(4, 3);
    list.Truncate(5);
    EXPECT_EQ(list.GetCount(), 3);
    list.Truncate(-2);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
}

TEST(List, MoveClampsBothIndicesAndShiftsTheElementsBetween) {
    NList<int> list;
    for (int value : {10, 20, 30})
        list.Add(value);
    list.Move(0, 99);
    EXPECT_EQ(Values(list), (std::vector<int>{20, 30, 10}));
    list.Move(2, -5);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30}));
    list.Reverse();
    EXPECT_EQ(Values(list), (std::vector<int>{30, 20, 10}));
    NList<int> empty;
    empty.Move(0, 1);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(List, AddingAnElementOfTheListItselfSurvivesTheGrowth) {
    NList<NString> list;
    list.Add(NString::FromNarrow("first"));
    for (int i = 0; i < 6; ++i)
        list.Add(list[0]);
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(Narrow(list[6]), "first");
    EXPECT_EQ(list[0].GetShareCount(), 7);
}

TEST(List, ValueListsReleaseTheirStrings) {
    NString text = NString::FromNarrow("shared");
    {
        NList<NString> list;
        list.AppendCopies(text, 5);
        EXPECT_EQ(text.GetShareCount(), 6);
        list.RemoveAt(1);
        list.Truncate(2);
        EXPECT_EQ(text.GetShareCount(), 3);
        NList<NString> copy(list);
        EXPECT_EQ(text.GetShareCount(), 5);
    }
    EXPECT_EQ(text.GetShareCount(), 1);
}

TEST(List, OwnedItemsAreDeletedUnlessKept) {
    Tracked::live = 0;
    std::vector<Tracked*> kept;
    {
        NOwnedList<Tracked> list;
        for (int value = 0; value < 6; ++value)
            EXPECT_EQ(list.Add(std::make_unique<Tracked>(value)), value + 1);
        list.RemoveAt(0);
        EXPECT_EQ(Tracked::live, 5);

        kept.push_back(list[0]);
        list.RemoveAt(0, NKeep::Yes);
        EXPECT_EQ(Tracked::live, 5);

        list.Truncate(3);
        EXPECT_EQ(Tracked::live, 4);

        kept.push_back(list[2]);
        list.Truncate(2, NKeep::Yes);
        kept.push_back(list[0]);
        kept.push_back(list[1]);
        list.Clear(NKeep::Yes);
        EXPECT_EQ(list.GetCapacity(), 0);
        EXPECT_EQ(Tracked::live, 4);
    }
    EXPECT_EQ(Tracked::live, 4);
    for (Tracked* item : kept)
        delete item;

    {
        NList<NObject, NOwnership::Owned> objects;
        objects.Add(std::make_unique<Tracked>(1));
        objects.InsertAt(0, std::make_unique<Tracked>(2));
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(List, CopyingAnOwnedListOfRecordsCopiesEveryRecord) {
    struct Point {
        int x;
        int y;
    };
    NOwnedList<Point> list;
    list.Add(std::make_unique<Point>(Point{1, 2}));
    list.Add(std::make_unique<Point>(Point{3, 4}));
    NOwnedList<Point> copy(list);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_NE(copy[0], list[0]);
    EXPECT_EQ(copy[1]->x, 3);
    list = copy;
    EXPECT_NE(list[1], copy[1]);
    EXPECT_EQ(list[1]->y, 4);
}

namespace {

/// A record whose allocation the heap refuses once `refuse` is set.
struct Refused {
    int value = 0;

    static void* operator new(size_t size) {
        if (refuse)
            throw std::bad_alloc();
        return ::operator new(size);
    }
    static void operator delete(void* block) noexcept { ::operator delete(block); }

    static inline bool refuse = false;
};

} // namespace

TEST(List, CopyingAnOwnedListThatTheHeapRefusesThrowsOutOfMemory) {
    NOwnedList<Refused> list;
    list.Add(std::make_unique<Refused>(Refused{1}));
    list.Add(std::make_unique<Refused>(Refused{2}));
    NOwnedList<Refused> target;
    target.Add(std::make_unique<Refused>(Refused{3}));
    Refused::refuse = true;
    EXPECT_EQ(ThrownMessage([&] { NOwnedList<Refused> copy(list); }), "Out of memory.");
    EXPECT_EQ(ThrownMessage([&] { target = list; }), "Out of memory.");
    Refused::refuse = false;
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target[0]->value, 3);
}

TEST(List, MoveItemsToAppendsOrHandsOverTheArray) {
    NList<int> source;
    NList<int> target;
    source.Add(1);
    source.Add(2);
    const int* array = source.Data();
    source.MoveItemsTo(target);
    EXPECT_EQ(target.Data(), array);
    EXPECT_TRUE(source.IsEmpty());

    source.Add(3);
    source.MoveItemsTo(target);
    EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target.GetCapacity(), 4);
    EXPECT_EQ(source.GetCapacity(), 0);

    Tracked::live = 0;
    {
        NOwnedList<Tracked> from;
        NOwnedList<Tracked> to;
        to.Add(std::make_unique<Tracked>(1));
        from.Add(std::make_unique<Tracked>(2));
        from.MoveItemsTo(to);
        EXPECT_EQ(Tracked::live, 2);
        EXPECT_EQ(to[1]->Value(), 2);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST_F(FragileCopies, AThrowingCopyLeavesTheListIntact) {
    NList<Fragile> list;
    for (int value = 0; value < 4; ++value)
        list.Add(Fragile(value));
    const Fragile* array = list.Data();
    const std::vector<int> before = Values(list);

    Fragile::copiesLeft = 0;
    Fragile extra(9);
    EXPECT_EQ(ThrownMessage([&] { list.Add(extra); }), "copy failed");
    EXPECT_EQ(ThrownMessage([&] { list.InsertAt(1, extra); }), "copy failed");
    // Appending five copies needs a new array; the third copy fails.
    Fragile::copiesLeft = 3;
    EXPECT_EQ(ThrownMessage([&] { list.AppendCopies(extra, 5); }), "copy failed");
    Fragile::copiesLeft = 2;
    EXPECT_EQ(ThrownMessage([&] { NList<Fragile> copy(list); }), "copy failed");
    Fragile::copiesLeft = 2;
    NList<Fragile> other;
    other.Add(Fragile(5));
    EXPECT_EQ(ThrownMessage([&] { other = list; }), "copy failed");

    EXPECT_EQ(Values(list), before);
    EXPECT_EQ(list.Data(), array);
    EXPECT_EQ(list.GetCapacity(), 4);
    EXPECT_EQ(Values(other), (std::vector<int>{5}));
}

TEST(List, OverflowingCountsThrowOutOfMemoryAndChangeNothing) {
    NList<int> list;
    list.AppendCopies(1, 3);
    // Hidden from the optimiser, which would otherwise warn about loops it cannot see are never run.
    volatile int32_t largest = 2147483647;
    volatile int32_t beyondCapacity = (1 << 30) - 2;
    EXPECT_EQ(ThrownMessage([&] { list.AppendCopies(2, largest); }), "Out of memory.");
    EXPECT_EQ(ThrownMessage([&] { list.AppendCopies(2, beyondCapacity); }), "Out of memory.");
    EXPECT_EQ(ThrownMessage([&] { list.Resize(beyondCapacity + 3); }), "Out of memory.");
    EXPECT_EQ(Values(list), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(list.GetCapacity(), 4);

    list.AppendCopies(2, 0);
    list.AppendCopies(2, -5);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(List, ResizeZeroesNewElements) {
    NList<double> list;
    list.Add(1.5);
    list.Resize(3);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list[2], 0.0);
    list.Resize(1);
    EXPECT_EQ(list.GetCapacity(), 1);
}

TEST(ListSort, SortsLongAndShortRangesWithRepeatedValues) {
    // Lengths around the switch from partitioning to selection, and long runs of equal values.
    for (int count : {0, 1, 2, 8, 9, 10, 17, 100, 1000}) {
        NList<int> list;
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            int value = (i * 7919 + 13) % 37 - (i % 5 == 0 ? 0 : 18);
            list.Add(value);
            expected.push_back(value);
        }
        list.Sort([](int a, int b) { return (a > b) - (a < b); });
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Values(list), expected) << count;
    }
}

TEST(ListSort, ShortRangesAreSortedBySelectionSoEqualElementsChangeOrder) {
    // Selection swaps the first of several equal greatest elements to the end of the range.
    NList<int> list;
    for (int value : {12, 11, 0, 13, 21, 22})
        list.Add(value);
    list.Sort([](int a, int b) { return a / 10 - b / 10; });
    EXPECT_EQ(Values(list), (std::vector<int>{0, 11, 13, 12, 22, 21}));
}

TEST(ListSort, SortsOnlyTheGivenRange) {
    NList<int> list;
    for (int value : {9, 8, 7, 6, 5, 4, 3, 2, 1, 0})
        list.Add(value);
    list.Sort(2, 6, [](int a, int b) { return a - b; });
    EXPECT_EQ(Values(list), (std::vector<int>{9, 8, 3, 4, 5, 6, 7, 2, 1, 0}));
    list.Sort(-3, 99, [](int a, int b) { return a - b; });
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ListSort, BisectionFindsEveryElementAndRejectsTheGaps) {
    NList<int> list;
    for (int count = 0; count < 12; ++count) {
        auto compare = [](int element, int key) { return element - key; };
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(list.FindSorted(2 * i, compare), i);
        for (int i = -1; i < count; ++i)
            EXPECT_EQ(list.FindSorted(2 * i + 1, compare), -1);
        list.Add(2 * count);
    }
}
