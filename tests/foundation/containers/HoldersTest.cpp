#include "foundation/NObject.h"
#include "foundation/containers/NCellTable.h"
#include "foundation/containers/NFlagManager.h"
#include "foundation/containers/NObjectSlots.h"
#include "foundation/containers/NOwnedPointer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Counted : public NObject {
public:
    Counted() { ++live; }
    ~Counted() override { --live; }
    static inline int live = 0;
};

} // namespace

TEST(OwnedPointer, DeletesOnlyOwnedObjects) {
    Counted::live = 0;
    Counted borrowed;
    {
        NOwnedPointer<NObject> holder(std::make_unique<Counted>());
        EXPECT_EQ(holder.GetMode(), NOwnership::Owned);
        EXPECT_EQ(Counted::live, 2);
        holder.Borrow(&borrowed);
        EXPECT_EQ(Counted::live, 1);
        EXPECT_EQ(holder.GetMode(), NOwnership::Borrowed);

        NOwnedPointer<NObject> moved(std::make_unique<Counted>());
        NOwnedPointer<NObject> target(std::move(moved));
        EXPECT_EQ(moved.GetMode(), NOwnership::None);
        EXPECT_EQ(Counted::live, 2);

        std::unique_ptr<NObject> released(target.Release());
        EXPECT_EQ(target.Get(), nullptr);
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 1);

    {
        NFlagOwnedPointer<Counted> owning(true);
        NFlagOwnedPointer<Counted> referring(false);
        owning.Set(new Counted);
        referring.Set(&borrowed);
        EXPECT_EQ(Counted::live, 2);
        owning.Set(new Counted);
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 1);
}

TEST(ObjectSlots, DestructionDeletesOwnedObjectsOfUsedSlots) {
    Counted::live = 0;
    Counted borrowed;
    {
        NObjectSlots<8> slots;
        for (int32_t i = 0; i < NObjectSlots<8>::kSlots; ++i) {
            EXPECT_TRUE(slots[i].IsEmpty());
            EXPECT_EQ(slots[i].value.GetMode(), NOwnership::None);
        }
        slots[2].key = 0x44573357;
        slots[2].value.Own(std::make_unique<Counted>());
        slots[7].key = 0x44433357;
        slots[7].value.Borrow(&borrowed);
        slots[3].key = 1;
        slots[3].value.Own(std::make_unique<Counted>());
        EXPECT_EQ(Counted::live, 3);

        slots.Empty(3);
        EXPECT_TRUE(slots[3].IsEmpty());
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 1);
}

TEST(FlagManager, ReadsAndWritesSingleBitsAndMasks) {
    enum : uint32_t { kEnabled = 1, kVisible = 2, kOverlay = 4, kForeground = 8 };
    NFlagManager<32> flags(kEnabled | kVisible);
    EXPECT_TRUE(flags.GetFlag(kEnabled | kVisible));
    EXPECT_FALSE(flags.GetFlag(kVisible | kOverlay));
    flags.SetFlag(kForeground);
    flags.ClearFlag(kEnabled);
    flags.SetFlag(kVisible, false);
    EXPECT_EQ(flags.GetFlags(), uint32_t{kForeground});

    NFlagManager<16> word(0x25);
    word.SetFlag(0x8000);
    EXPECT_EQ(word.GetFlags(), 0x8025);
    static_assert(sizeof(NFlagManager<16>) == 2 && sizeof(NFlagManager<32>) == 4);
}

TEST(CellTable, ResizeKeepsTheCellsInsideAndZeroesNewOnes) {
    struct Cell {
        int32_t first;
        int32_t second;
        void* object;
    };
    NCellTable<Cell> table;
    table.Resize(2, 2);
    table.At(1, 1) = Cell{5, 6, &table};
    table.At(0, 1).first = 3;
    table.Resize(3, 3);
    EXPECT_EQ(table.At(1, 1).second, 6);
    EXPECT_EQ(table.At(1, 1).object, &table);
    EXPECT_EQ(table.At(2, 1).first, 0);
    EXPECT_EQ(table.At(2, 2).object, nullptr);
    table.Resize(1, 2);
    EXPECT_EQ(table.GetColumnCount(), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.At(0, 1).first, 3);
}
