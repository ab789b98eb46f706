/*
 * Checks the list of frequency areas: its XML form, the defaults and limits applied on loading,
 * removal by index, and the posted change notice. Saving and loading go through the same Store
 * method, with the context's direction choosing between them. A load replaces the areas already in
 * the list and sets absent settings to defaults instead of keeping the old values. Bounds are kept
 * as base-10 logarithms of the frequency, so 2 stands for 100.
 */
#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "equalizer/NFrequencyAreas.h"
#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"
#include "values/NStoreContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Areas = NFrequencyAreas;

// The areas can't be const here, although saving only reads them, because the same method also
// loads.
void Save(Areas& areas, NXMLItem& element) {
    NStoreContext context(NStoreContext::Direction::Store, element);
    areas.Store(context);
}

void Load(Areas& areas, NXMLItem& element) {
    NStoreContext context(NStoreContext::Direction::Load, element);
    areas.Store(context);
}

std::unique_ptr<NXMLItem> ParseAreas(const char* text) {
    NMemoryStream stream;
    stream.Write(text, static_cast<int32_t>(std::strlen(text)));
    // Writing leaves the stream positioned after the text, so it has to be rewound before the
    // parser reads it.
    stream.Seek(0, NSeekOrigin::Start);
    auto document = std::make_unique<NXMLItem>();
    EXPECT_TRUE(document->LoadFromStream(stream)) << text;
    // The returned item is itself the root element of the text, so it can go straight to Load. A
    // parse error is reported as a failed expectation and the test continues.
    return document;
}

} // namespace

TEST(FrequencyAreas, DefaultsSaveOnlyTheirAreasAndMaximizeRows) {
    Areas areas;
    areas.AddItem();
    NXMLItem element("Areas");
    Save(areas, element);
    // Settings at their defaults are left out. MaximizeRows has to be written even so, because a
    // new list has it on while an element without the attribute loads as off.
    ASSERT_EQ(element.GetAttributes().GetCount(), 1);
    EXPECT_EQ(element.GetAttributeOr("MaximizeRows", ""), NString("1"));

    ASSERT_EQ(element.GetSubItemCount(), 1);
    NXMLItem& item = *element.GetSubItemAt(0);
    EXPECT_EQ(item.Name(), NString("Item"));
    EXPECT_EQ(item.GetAttributeOr("Color", ""), NString("FF000064"));
    // A new area writes 3, whereas an area element without this attribute loads with check state
    // 1.
    EXPECT_EQ(item.GetAttributeOr("Enabled", ""), NString("3"));
    EXPECT_EQ(item.GetAttributeOr("Row", ""), NString("0"));
    EXPECT_EQ(item.GetAttributeOr("Height", ""), NString("1"));
    EXPECT_EQ(item.GetAttributeOr("Name", ""), NString("Undefined"));
    ASSERT_NE(item.FindSubItem("Min"), nullptr);
    EXPECT_EQ(item.FindSubItem("Min")->GetAttributeOr("value", ""), NString("2"));
    // Both bounds of a new area start at the same value, so it has no width until they are set.
    EXPECT_EQ(item.FindSubItem("Max")->GetAttributeOr("value", ""), NString("2"));
}

TEST(FrequencyAreas, EverySettingSurvivesARoundTripInListOrder) {
    Areas areas;
    // Each list setting is given a value other than its default; otherwise a setting lost on the
    // way would go unnoticed.
    areas.rowHeight = 33;
    areas.fromTop = true;
    areas.invertRows = true;
    areas.maximizeRows = false;
    areas.alpha = 0.25;
    Areas::Item& low = areas.AddItem();
    low.name = "Bass";
    low.minimum.Set(std::log10(40.0));
    low.maximum.Set(std::log10(250.0));
    low.color = NColor{0x10, 0x20, 0x30, 0x40};
    low.row = 3;
    low.height = 2;
    low.SetCheckState(0);
    Areas::Item& high = areas.AddItem();
    high.name = "Air";
    high.minimum.Set(4.2);
    high.maximum.Set(3.9); // bounds need not be ordered

    NXMLItem element("Areas");
    Save(areas, element);
    Areas loaded;
    // This area must be gone after the load; if loading appended, the count below would be 3.
    loaded.AddItem().name = "replaced by the load";
    Load(loaded, element);

    EXPECT_EQ(loaded.rowHeight, 33);
    EXPECT_TRUE(loaded.fromTop);
    EXPECT_TRUE(loaded.invertRows);
    EXPECT_FALSE(loaded.maximizeRows);
    EXPECT_DOUBLE_EQ(loaded.alpha, 0.25);
    ASSERT_EQ(loaded.GetItems().GetCount(), 2);
    const Areas::Item& bass = *loaded.GetItems()[0];
    EXPECT_EQ(bass.name, NString("Bass"));
    // The logarithms have long fractions and pass through text, so a tiny difference is allowed;
    // 4.2 and 3.9 below are short enough to come back unchanged.
    EXPECT_NEAR(bass.minimum.Get(), std::log10(40.0), 1e-11);
    EXPECT_NEAR(bass.maximum.Get(), std::log10(250.0), 1e-11);
    EXPECT_EQ(bass.color, (NColor{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(bass.row, 3);
    EXPECT_EQ(bass.height, 2);
    EXPECT_FALSE(bass.IsShown());
    // Setting the check state to 0 hides the area but touches only the bits under the mask; the
    // enabled and check box flags stay set.
    EXPECT_EQ(bass.state & ~Areas::kCheckStateMask, Areas::kItemEnabled | Areas::kItemHasCheckBox);
    const Areas::Item& air = *loaded.GetItems()[1];
    EXPECT_EQ(air.name, NString("Air"));
    EXPECT_DOUBLE_EQ(air.minimum.Get(), 4.2);
    EXPECT_DOUBLE_EQ(air.maximum.Get(), 3.9);
}

TEST(FrequencyAreas, MissingKeysLoadTheirStatedDefaults) {
    Areas areas;
    // These start values differ from the defaults, so 20 and 0.5 after the load prove that absent
    // attributes were reset.
    areas.rowHeight = 50;
    areas.alpha = 0.9;
    const std::unique_ptr<NXMLItem> document =
        ParseAreas(R"(<Areas><Item/><Item Enabled="2" Name="Mid"/></Areas>)");
    Load(areas, *document);
    EXPECT_EQ(areas.rowHeight, 20);
    EXPECT_DOUBLE_EQ(areas.alpha, 0.5);
    EXPECT_FALSE(areas.maximizeRows); // an element without the flag turns maximising off
    EXPECT_FALSE(areas.fromTop);
    ASSERT_EQ(areas.GetItems().GetCount(), 2);
    const Areas::Item& bare = *areas.GetItems()[0];
    EXPECT_EQ(bare.color, (NColor{0, 0, 0, 255})); // no colour: opaque black
    EXPECT_EQ(bare.GetCheckState(), 1);
    EXPECT_EQ(bare.name, NString("Undefined"));
    EXPECT_EQ(bare.row, 0);
    EXPECT_EQ(bare.height, 1);
    EXPECT_DOUBLE_EQ(bare.minimum.Get(), 2.0);
    EXPECT_EQ(areas.GetItems()[1]->GetCheckState(), 2);
    EXPECT_EQ(areas.GetItems()[1]->name, NString("Mid"));
}

TEST(FrequencyAreas, DamagedOrHostileNumbersLoadInsideTheirRanges) {
    // One row holds the text to load and the values that must come out of it. The root is called A
    // in all of them, so loading doesn't depend on that name.
    struct Case {
        const char* xml;
        int32_t rowHeight;
        double alpha;
        int32_t row;
        int32_t height;
        double minimum;
        uint8_t check;
    };
    // The bounds are limited to frequencies from 20 to 20000, about 1.301 to 4.301 as logarithms.
    const double lowest = std::log10(20.0);
    const double highest = std::log10(20000.0);
    // Finite numbers outside a range move to its nearest end: a row height of 100 becomes 64 and
    // -5 becomes 2, and an integer too long for 32 bits ends at the maximum as well. Text that is
    // no number, NaN and values that overflow a double give the default instead, so an alpha of
    // 1e999 loads as 0.5 and not as 1. Enabled="-1" has all bits set, of which the check state
    // keeps 3.
    const Case cases[] = {
        {R"(<A RowHeight="100" Alpha="7"><Item Row="999" Height="0"><Min value="99"/></Item></A>)", 64, 1.0,
         16, 1, highest, 1},
        {R"(<A RowHeight="-5" Alpha="-1"><Item Row="-3" Height="-8"><Min value="-99"/></Item></A>)", 2, 0.0,
         0, 1, lowest, 1},
        {R"(<A RowHeight="abc" Alpha="nan"><Item Row="x" Height="-" Enabled="junk"><Min value="nan"/></Item></A>)",
         20, 0.5, 0, 1, 2.0, 1},
        {R"(<A RowHeight="99999999999999999" Alpha="1e999"><Item Height="123456789012"><Min value="1e999"/>)"
         R"(</Item></A>)",
         64, 0.5, 0, 16, 2.0, 1},
        {R"(<A Alpha="-1e999"><Item Enabled="-1"><Min value="-1e999"/></Item></A>)", 20, 0.5, 0, 1, 2.0, 3},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<NXMLItem> document = ParseAreas(test.xml);
        // A new list for each case keeps values of the previous one from hiding a setting that
        // wasn't loaded.
        Areas areas;
        Load(areas, *document);
        EXPECT_EQ(areas.rowHeight, test.rowHeight) << test.xml;
        // Exact comparison works because 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(areas.alpha, test.alpha) << test.xml;
        ASSERT_EQ(areas.GetItems().GetCount(), 1) << test.xml;
        const Areas::Item& item = *areas.GetItems()[0];
        EXPECT_EQ(item.row, test.row) << test.xml;
        EXPECT_EQ(item.height, test.height) << test.xml;
        EXPECT_DOUBLE_EQ(item.minimum.Get(), test.minimum) << test.xml;
        EXPECT_EQ(item.GetCheckState(), test.check) << test.xml;
    }
}

TEST(FrequencyAreas, FlagsReadTheLowByteOfTheirNumber) {
    Areas areas;
    const std::unique_ptr<NXMLItem> document =
        ParseAreas(R"(<Areas FromTop="257" InvertRows="256" MaximizeRows="0"/>)");
    Load(areas, *document);
    EXPECT_TRUE(areas.fromTop);
    EXPECT_FALSE(areas.invertRows);
    EXPECT_FALSE(areas.maximizeRows);
    EXPECT_TRUE(areas.GetItems().IsEmpty());
}

TEST(FrequencyAreas, RemovingOutsideTheListThrowsAndKeepsTheAreas) {
    Areas areas;
    areas.AddItem().name = "a";
    areas.AddItem().name = "b";
    // With two areas the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(areas.RemoveItemAt(2), NException);
    EXPECT_THROW(areas.RemoveItemAt(-1), NException);
    areas.RemoveItemAt(0);
    ASSERT_EQ(areas.GetItems().GetCount(), 1);
    // The area behind the removed one moves up, so "b" is now found at index 0. It also shows that
    // the failed removals took nothing away.
    EXPECT_EQ(areas.GetItems()[0]->name, NString("b"));
}

namespace {

class ChangeListener : public NEventTarget {
public:
    void OnChange(NOnNotifyParams& record) {
        ++count;
        // Keeps only the latest sender, as a plain pointer that is compared and not owned.
        sender = record.sender;
    }
    int count = 0;
    NObject* sender = nullptr;
};

} // namespace

TEST(FrequencyAreas, NotifyChangedPostsToTheProcessor) {
    NEventProcessor processor;
    Areas areas;
    ChangeListener listener;
    areas.OnChange.AddHandler(&listener, &ChangeListener::OnChange);
    // The list is built without a processor, so the caller names the queue that will deliver the
    // notice.
    areas.NotifyChanged(processor);
    EXPECT_EQ(listener.count, 0); // posted, not called
    processor.ProcessEvents();
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(listener.sender, &areas);
}
