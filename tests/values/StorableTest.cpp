/*
 * Follows values into and out of XML attributes and shows how a description item configures them.
 * Store writes a value's text under its storage name and Load reads it back, while LoadDescription
 * takes range, default, steps and format from an item's keys. Without a storage name the attribute
 * is "value", so values that share one item need names before they are stored. Unreadable text,
 * unknown names and missing attributes lead to different results, and the tests keep these apart.
 */
#include "values/NEnumParsers.h"
#include "values/NStoreContext.h"
#include "values/NValueEnum.h"
#include "values/NValueList.h"
#include "values/NValueScale.h"
#include "values/NValueUnits.h"

#include "ValueTestSupport.h"
#include "data/xml/NXMLItem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum class CheckBoxState { Off, On, Grayed };

// The fallback text makes a missing attribute look different from one that is present but empty.
NString AttributeOf(NXMLItem& item, const char* name) {
    return item.GetAttributeOr(name, "(none)");
}

} // namespace

// This has to stand outside the unnamed namespace, beside the template it specializes, and before
// the first use of NValueEnum with this type.
template <> struct NEnumTraits<CheckBoxState> {
    static const NEnumNames& Names() { return NEnumNamesOf(NEnumKind::CheckBoxState); }
};

TEST(StoredValue, NumbersWriteTheirTypesText) {
    NXMLItem item;
    NValueDouble number(0.1, 0, 1);
    number.SetStorageName("gain");
    EXPECT_TRUE(number.Store(item));
    // A float is written with six fixed decimals, a double with only the digits it needs.
    NValueFloat single(0.1f, 0, 1);
    single.SetStorageName("mix");
    single.Store(item);
    NValueInt integer(-5, -10, 10);
    integer.SetStorageName("steps");
    integer.Store(item);
    // The number is beyond 32 bits and must be written digit by digit, without an exponent.
    NValueInt64 big(NValueRef<long long>(1000000000000000), 0, 2000000000000000);
    big.SetStorageName("big");
    big.Store(item);
    EXPECT_EQ(Utf8(AttributeOf(item, "gain")), "0.1");
    EXPECT_EQ(Utf8(AttributeOf(item, "mix")), "0.100000");
    EXPECT_EQ(Utf8(AttributeOf(item, "steps")), "-5");
    EXPECT_EQ(Utf8(AttributeOf(item, "big")), "1000000000000000");

    // Starting at 0.9 proves that the 0.1 came from the item, and the exact comparison shows that
    // the text lost no precision.
    NValueDouble reread(0.9, 0, 1);
    reread.SetStorageName("gain");
    reread.Load(item);
    EXPECT_EQ(reread.Get(), 0.1);
    NValueInt64 rereadBig(0, 0, 2000000000000000);
    rereadBig.SetStorageName("big");
    rereadBig.Load(item);
    EXPECT_EQ(rereadBig.Get(), 1000000000000000);
}

TEST(StoredValue, LoadingClampsAndKeepsTheValueOnBadNumbers) {
    struct Case {
        const char* text;
        double expected;
    };
    // Readable numbers are clamped, so 0.5 becomes 0.25. Numbers too large for a double are
    // treated like junk and keep the 0.2 rather than going to an end of the range.
    const Case cases[] = {{"0.5", 0.25},   {"-3", 0},     {"0.125", 0.125}, {"1e999", 0.2},
                          {"-1e999", 0.2}, {"junk", 0.2}, {"", 0.2}};
    for (const Case& c : cases) {
        NXMLItem item;
        item.SetAttribute("value", c.text);
        NValueDouble value(0.2, 0, 0.25);
        value.Load(item);
        EXPECT_EQ(value.Get(), c.expected) << c.text;
        NValueDouble same(0.2, 0, 0.25);
        // Setting the storage text directly follows the same rules as loading it from an item.
        same.SetStorageText(c.text);
        EXPECT_EQ(same.Get(), c.expected) << c.text;
    }
    NXMLItem item;
    item.SetAttribute("value", "junk");
    NValueInt64 integer(40, 0, 100);
    integer.Load(item);
    EXPECT_EQ(integer.Get(), 40);
    item.SetAttribute("value", "250");
    integer.Load(item);
    EXPECT_EQ(integer.Get(), 100);
}

TEST(StoredValue, LoadingDoesNotSnapAndAMissingAttributeRestoresTheDefault) {
    NXMLItem item;
    item.SetAttribute("value", "0.3");
    NValueStepDouble stepped(NValueRef<double>(0.5), 0.25, 0, 1);
    // Set would move 0.3 to 0.25 on this grid; loading keeps the stored number as it is.
    stepped.Load(item);
    EXPECT_EQ(stepped.Get(), 0.3);

    NXMLItem empty;
    // A missing attribute resets to the default, unlike unreadable text, which leaves the current
    // number in place.
    stepped.Load(empty);
    EXPECT_EQ(stepped.Get(), 0.5);
}

TEST(StoredValue, ChoicesStoreTheirNames) {
    NXMLItem item;
    NValueEnum<CheckBoxState> state(2);
    state.SetStorageName("Check");
    state.Store(item);
    EXPECT_EQ(Utf8(AttributeOf(item, "check")), "grayed");
    // Neither the attribute name nor the choice name depends on case: "Check" was found as
    // "check", and "ON" selects index 1.
    item.SetAttribute("Check", "ON");
    state.Load(item);
    EXPECT_EQ(state.Get(), 1);
    // An unknown name gives index 0, neither the current 1 nor the 2 the value was built with.
    item.SetAttribute("Check", "sideways");
    state.Load(item);
    EXPECT_EQ(state.Get(), 0);

    const char* const qualities[] = {"Low", "Medium", "High"};
    NValueList<const char*> quality(1, qualities, 3);
    quality.SetStorageName("Quality");
    quality.Store(item);
    EXPECT_EQ(Utf8(AttributeOf(item, "Quality")), "Medium");
    item.SetAttribute("Quality", "Ultra");
    // Moving to 2 first shows that a list keeps its current choice on an unknown name, where the
    // enumeration above goes to 0.
    quality.SetStep(2);
    quality.Load(item);
    EXPECT_EQ(quality.Get(), 2);
    item.SetAttribute("Quality", "low");
    quality.Load(item);
    EXPECT_EQ(quality.Get(), 0);
}

TEST(StoredValue, ScaleStoresItsInnerValue) {
    NValueDouble inner(25, 0, 100);
    inner.SetStorageName("amount");
    NValueScaleSqr scale(inner);
    NXMLItem item;
    // The inner value's name and number are written, 25 and not the outer position of 0.5.
    scale.Store(item);
    EXPECT_EQ(Utf8(AttributeOf(item, "amount")), "25");
}

TEST(ValueDescription, NumberKeysSetRangeDefaultStepsAndFormat) {
    NXMLItem item;
    item.SetAttribute("id", "Threshold");
    item.SetAttribute("min", "-60");
    item.SetAttribute("max", "0");
    item.SetAttribute("value", "-12");
    item.SetAttribute("format", "{0;.1} dB");
    NValueDouble value(0, 0, 100);
    // The new range must be in force before the value is read: -12 lies outside the original 0 to
    // 100 and would otherwise be clamped to 0.
    value.LoadDescription(item);
    EXPECT_EQ(Utf8(value.GetStorageName()), "Threshold");
    EXPECT_EQ(value.GetMinimum(), -60);
    EXPECT_EQ(value.GetMaximum(), 0);
    EXPECT_EQ(value.Get(), -12);
    // Without a "default" key the "value" key supplies the default as well.
    EXPECT_EQ(value.GetDefaultValue(), -12);
    EXPECT_EQ(Utf8(value.GetText()), "-12.0 dB");
    // 0.1 is still 100 / 1000; the new width of 60 would give 0.06.
    EXPECT_DOUBLE_EQ(value.GetFineStep(), 0.1); // not recomputed from the new range

    item.SetAttribute("default", "-3");
    value.LoadDescription(item);
    EXPECT_EQ(value.GetDefaultValue(), -3);
    EXPECT_EQ(value.Get(), -12);

    NXMLItem steps;
    steps.SetAttribute("inc", "50");
    NValueInt integer(0, 0, 100);
    integer.LoadDescription(steps);
    EXPECT_EQ(integer.GetFineStep(), 50);
    // An increment of 50 pulls the coarse step up from 10, so that it is not smaller than the fine
    // one.
    EXPECT_EQ(integer.GetCoarseStep(), 50);
    // An explicit coarse step is taken as given, even though 5 is below the fine step of 50.
    steps.SetAttribute("maxinc", "5");
    integer.LoadDescription(steps);
    EXPECT_EQ(integer.GetCoarseStep(), 5);
}

TEST(ValueDescription, StepAndLogarithmicRangeFollowTheirKeys) {
    NXMLItem item;
    item.SetAttribute("step", "0.5");
    item.SetAttribute("value", "2.2");
    NValueStepDouble stepped;
    stepped.LoadDescription(item);
    // On a grid of 0.5, 2.2 is 4.4 cells, which rounds to 4 and gives 2.
    stepped.Validate();
    EXPECT_EQ(stepped.Get(), 2);

    NXMLItem range;
    range.SetAttribute("min", "100");
    range.SetAttribute("max", "10000");
    range.SetAttribute("value", "1000");
    NValueFrequency frequency(1000, 20, 20000);
    frequency.LoadDescription(range);
    // On a logarithmic scale 1000 is halfway between 100 and 10000; with the original limits it
    // would sit near 0.57.
    EXPECT_NEAR(frequency.GetNormalized(), 0.5, 1e-12);
}

TEST(ValueDescription, EnumerationKeysAreNames) {
    NXMLItem item;
    item.SetAttribute("value", "GRAYED");
    NValueEnum<CheckBoxState> state;
    state.LoadDescription(item);
    EXPECT_EQ(state.Get(), 2);
    EXPECT_EQ(state.GetDefaultValue(), 2);
    item.SetAttribute("default", "on");
    // An unknown name in "value" selects index 0 even though a default of 1 is given alongside it.
    item.SetAttribute("value", "nonsense");
    state.LoadDescription(item);
    EXPECT_EQ(state.GetDefaultValue(), 1);
    EXPECT_EQ(state.Get(), 0);
}

TEST(StoreContext, CarriesTheItemAndTheDirection) {
    NXMLItem item;
    item.SetAttribute("Bypass", "1");
    NStoreContext load(NStoreContext::Direction::Load, item);
    EXPECT_TRUE(load.IsLoading());
    EXPECT_EQ(Utf8(load.GetAttribute("bypass")), "1");
    EXPECT_TRUE(load.GetAttribute("Missing").IsEmpty());

    // Built from a name alone, a context stores, and it supplies the item that values write to and
    // attributes are read from.
    NStoreContext store("Settings");
    EXPECT_TRUE(store.IsStoring());
    NValueDouble value(0.5, 0, 1);
    value.Store(store.GetItem());
    EXPECT_EQ(Utf8(store.GetAttribute("value")), "0.5");
}
