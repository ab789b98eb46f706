#include "foundation/containers/NSortedKeys.h"
#include "foundation/containers/NStringList.h"
#include "foundation/text/NString.h"

#include <gtest/gtest.h>

#include <initializer_list>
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

NStringList ListOf(std::initializer_list<const char*> items) {
    NStringList list;
    for (const char* item : items)
        list.Add(NString::FromNarrow(item));
    return list;
}

std::vector<std::string> Items(const NStringList& list) {
    std::vector<std::string> items;
    for (const NString& item : list)
        items.push_back(Narrow(item));
    return items;
}

} // namespace

TEST(StringList, SortIgnoresCase) {
    NStringList list = ListOf({"b", "A", "c"});
    list.Sort();
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "b", "c"}));

    NStringList range = ListOf({"z", "d", "C", "b", "a"});
    range.Sort(1, 3);
    EXPECT_EQ(Items(range), (std::vector<std::string>{"z", "b", "C", "d", "a"}));
}

TEST(StringList, InsertSortedGoesBeforeAnEqualTextAndFindSortedIgnoresCaseAndAccents) {
    NStringList list;
    for (const char* text : {"delta", "Alpha", "charlie", "Bravo"})
        list.InsertSortedNoCase(NString::FromNarrow(text));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));

    EXPECT_EQ(list.InsertSortedNoCase("CHARLIE"), 2);
    EXPECT_EQ(Narrow(list[3]), "charlie");
    EXPECT_EQ(list.InsertSortedNoCase("zulu"), 5);

    EXPECT_EQ(list.FindSortedNoCase("bravo"), 1);
    EXPECT_EQ(list.FindSortedNoCase("echo"), -1);
    NStringList accented;
    accented.Add(NString(u"\u00e9t\u00e9"));
    EXPECT_EQ(accented.FindSortedNoCase("ETE"), 0);
    EXPECT_TRUE(NListContainsNoCase(accented, "Ete"));
    EXPECT_FALSE(NListContainsNoCase(accented, "et"));
}

TEST(StringList, IndexOfTextComparesExactly) {
    NStringList list = ListOf({"one", "Two", "two"});
    EXPECT_EQ(list.IndexOfText("two"), 2);
    EXPECT_EQ(list.IndexOfText("TWO"), -1);
}

TEST(StringList, JoinPutsTheSeparatorBetweenItems) {
    EXPECT_EQ(Narrow(ListOf({"x", "y", "z"}).Join(", ")), "x, y, z");
    EXPECT_EQ(Narrow(ListOf({"", ""}).Join("#")), "#");
    EXPECT_TRUE(NStringList().Join(", ").IsEmpty());

    NStringList single;
    single.Add(NString::FromNarrow("only"));
    NString joined = single.Join(", ");
    EXPECT_EQ(joined.GetShareCount(), 2);
}

TEST(StringList, CopiesShareTheStrings) {
    NStringList list = ListOf({"a", "b"});
    NStringList copy = list;
    EXPECT_EQ(list[1].GetShareCount(), 2);
    copy[1] += "c";
    EXPECT_EQ(Narrow(list[1]), "b");
    EXPECT_EQ(Narrow(copy[1]), "bc");
}

namespace {

struct Attribute {
    NString name;
    NString value;
};

class Named {
public:
    explicit Named(const char* name) : name_(name) {}
    NString GetName() const { return name_; }

private:
    NString name_;
};

} // namespace

TEST(SortedKeys, NamedItemListsSortAndSearchByName) {
    NOwnedList<Attribute> attributes;
    for (const char* name : {"B", "a", "C"})
        NInsertSorted(attributes, std::make_unique<Attribute>(Attribute{name, "v"}));
    ASSERT_EQ(attributes.GetCount(), 3);
    EXPECT_EQ(Narrow(attributes[0]->name), "a");
    EXPECT_EQ(Narrow(attributes[2]->name), "C");
    EXPECT_EQ(NFindSorted(attributes, NString("c")), 2);
    EXPECT_EQ(NFindSorted(attributes, NString("d")), -1);

    Named first("Zeta");
    Named second("alpha");
    NList<Named*> pointers;
    pointers.Add(&first);
    pointers.Add(&second);
    EXPECT_EQ(NFindItemByName(pointers, NString("ALPHA")), 1);
    NSortByKey(pointers);
    EXPECT_EQ(pointers[0], &second);
    EXPECT_EQ(NFindSorted(pointers, NString("zeta")), 1);
}

TEST(SortedKeys, IntegerKeysSortNumerically) {
    NList<NKeyValue<int16_t, uint8_t>> entries;
    for (int16_t key : {300, -2, 7, 7})
        NInsertSorted(entries, NKeyValue<int16_t, uint8_t>{key, static_cast<uint8_t>(key & 0xFF)});
    EXPECT_EQ(entries[0].key, -2);
    EXPECT_EQ(entries[3].key, 300);
    EXPECT_EQ(NFindSorted(entries, static_cast<int16_t>(300)), 3);
    EXPECT_EQ(NFindSorted(entries, static_cast<int16_t>(8)), -1);
}
