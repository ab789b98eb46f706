/*
 * Checks the hash containers: string lookup that ignores case and accents, the bucket a key falls
 * into, and who deletes the contents on clearing and destruction. The two counting classes keep
 * the number of live objects, which tells whether an item was deleted or merely let go. Those
 * counters are static and shared, so each test that relies on one sets it to zero first.
 */
#include "foundation/NObject.h"
#include "foundation/containers/NHashTable.h"
#include "foundation/containers/NIntHashMap.h"
#include "foundation/containers/NXmlLoaderRegistry.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Narrow(const NString& text) {
    std::string bytes;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        bytes += static_cast<char>(text[i]);
    return bytes;
}

class Counted : public NObject {
public:
    Counted() { ++live; }
    ~Counted() override { --live; }
    static inline int live = 0;
};

class CountedCreator : public NNamedCreator {
public:
    explicit CountedCreator(const char* name) : NNamedCreator(name) { ++live; }
    ~CountedCreator() override { --live; }
    static inline int live = 0;
};

} // namespace

TEST(HashTable, KeysThatDifferInCaseOrAccentsMeet) {
    NStringMap<int32_t> map;
    map.Insert(NKeyValue<NString, int32_t>{NString(u"Caf\u00e9"), 1});
    map.Insert({"Gain", 2});
    EXPECT_EQ(map.GetCount(), 2);

    // Stored with a lower-case accented letter, found without either. The lookup returns a pointer
    // to the entry inside the map, so the write through it further down is seen by the next
    // lookup.
    const auto* entry = map.Find("CAFE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->value, 1);
    EXPECT_EQ(map.Find("gain")->value, 2);
    EXPECT_EQ(map.Find("Gains"), nullptr);

    map.Find("GAIN")->value = 5;
    EXPECT_EQ(map.Find("Gain")->value, 5);
}

TEST(HashTable, EveryBucketStaysSortedForBisection) {
    NStringPairTable table;
    for (int i = 0; i < 200; ++i) {
        // 37 and 200 share no factor, so each number from 0 to 199 occurs once but out of order:
        // 0, 37, 74, 111, 148, 185, 22. Inserts therefore land at varying places in a bucket.
        NString key = NString::FromNarrow(("Key" + std::to_string(i * 37 % 200)).c_str());
        table.Insert(NKeyValue<NString, NString>{key, key + "!"});
    }
    EXPECT_EQ(table.GetCount(), 200);
    for (int i = 0; i < 200; ++i) {
        NString key = NString::FromNarrow(("KEY" + std::to_string(i)).c_str());
        const auto* entry = table.Find(key);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(Narrow(entry->value), "Key" + std::to_string(i) + "!");
        // Keys that compare equal must also share a bucket, otherwise a lookup in other case would
        // search the wrong one.
        EXPECT_EQ(NStringPairTable::BucketOf(entry->key), NStringPairTable::BucketOf(key));
    }
    table.Clear();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find("Key1"), nullptr);
}

TEST(HashTable, ClearDeletesOwnedItemsAndTheOwnedObjectUnlessKept) {
    CountedCreator::live = 0;
    Counted::live = 0;
    NHashTable<NOwnedList<CountedCreator>, 8> table;
    table.Insert(std::make_unique<CountedCreator>("knob"));
    table.Insert(std::make_unique<CountedCreator>("Button"));
    table.AttachedObject().Own(std::make_unique<Counted>());
    ASSERT_NE(table.Find("BUTTON"), nullptr);
    EXPECT_EQ(Narrow(table.Find("KNOB")->GetName()), "knob");

    // Takes over both items before the clearing that keeps them; the table then forgets its
    // pointers without deleting, so somebody else has to own them.
    std::unique_ptr<CountedCreator> knob(table.Find("knob"));
    std::unique_ptr<CountedCreator> button(table.Find("button"));
    table.Clear(NKeep::Yes);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(CountedCreator::live, 2);
    // Keeping applies to the items only: the attached object is deleted all the same and its
    // ownership mode falls back to None.
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(table.AttachedObject().GetMode(), NOwnership::None);

    table.Insert(std::make_unique<CountedCreator>("edit"));
    table.Clear();
    // The third creator was deleted by the plain Clear; the two still alive are those held by knob
    // and button.
    EXPECT_EQ(CountedCreator::live, 2);
}

TEST(XmlLoaderRegistry, DestructionDeletesEveryCreator) {
    CountedCreator::live = 0;
    {
        // The inner scope ends the registry's life before the count is checked.
        NXmlLoaderRegistry registry;
        registry.GetCreators().Insert(std::make_unique<CountedCreator>("panel"));
        registry.GetValueCreators().Insert(std::make_unique<CountedCreator>("float"));
        EXPECT_EQ(registry.GetValueCreators().Find("FLOAT")->GetName().GetLength(), 5);
        EXPECT_EQ(registry.GetCreators().GetCount(), 1);
        EXPECT_FALSE(registry.IsFilled());
    }
    EXPECT_EQ(CountedCreator::live, 0);
    // The global registry is a separate object, so the inserts into the local one must not show up
    // in it.
    EXPECT_EQ(gXmlLoaderRegistry.GetCreators().GetCount(), 0);
}

TEST(IntHashMap, FindsByExactKeyInItsBucket) {
    Counted::live = 0;
    NIntHashMap<int, 8> map;
    // With 8 buckets, 3, 11 and 19 leave remainder 3. The low three bits of -5 are 011, so it
    // joins them, whereas C++'s % would give -5. 0 and 8 fall into bucket 0.
    for (int key : {3, 11, 19, -5, 0, 8})
        map.Insert(key, key * 10);
    EXPECT_EQ(map.GetCount(), 6);
    EXPECT_EQ(map.GetBucket(3).GetCount(), 4); // 3, 11, 19 and -5 share bucket 3
    // The smallest key comes first in the bucket although it was inserted after the other three.
    EXPECT_EQ(map.GetBucket(3)[0].key, -5);
    for (int key : {3, 11, 19, -5, 0, 8}) {
        ASSERT_NE(map.Find(key), nullptr) << key;
        EXPECT_EQ(*map.Find(key), key * 10);
    }
    // 27 = 3 * 8 + 3 also belongs to bucket 3, so the miss is decided by comparing keys, not by an
    // empty bucket.
    EXPECT_EQ(map.Find(27), nullptr);

    map.AttachedObject().Own(std::make_unique<Counted>());
    map.Clear();
    EXPECT_EQ(map.GetCount(), 0);
    // Clearing gives back the bucket's storage too, not just its entries, and deletes the attached
    // object.
    EXPECT_EQ(map.GetBucket(3).GetCapacity(), 0);
    EXPECT_EQ(Counted::live, 0);
}
