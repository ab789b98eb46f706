/*
 * Checks how plug-in parameters are written to and read from the attributes of an XML item, first
 * through single declarations and then through whole effects. An attribute name is "parameter"
 * plus the identifier, with "Enum" added where a list is stored by name. Where a load must change
 * something, the tests start from other values, so a load that did nothing would fail. Two local
 * effects add what TestEffect alone does not show: groups with numbered identifiers, and a lock
 * held around the custom state.
 */
#include "../PluginTestSupport.h"
#include "EffectTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::TestEffect;
using testsupport::Utf8;

namespace {

// Gives a missing attribute a text of its own, so that a test can tell it from one stored with an
// empty value.
NString Attribute(const NXMLItem& item, const char* name) {
    const NAttribute* attribute = item.FindAttribute(name);
    return attribute != nullptr ? attribute->value : NString("<none>");
}

} // namespace

// Loads one number with the range -24 to 24 and the default 5 from each text. Finite values
// outside the range are clamped ("99" gives 24), but overflowing and non-finite texts give the
// default and not the nearer limit. Text after a number is ignored. A text without a number reads
// as 0, so "abc" does not give the default.
TEST(PluginParameterStore, NumberLoadsIntoRangeAndUnreadableNumbersAsDefault) {
    struct Case {
        const char* stored; // nullptr: no attribute
        double loaded;
    };
    const Case cases[] = {{"7", 7.0},
                          {"99", 24.0},
                          {"-99", -24.0},
                          {nullptr, 5.0},
                          {"1e999", 5.0},
                          {"-1e999", 5.0},
                          {"12.5 dB", 12.5},
                          {"0.333333333333", 0.333333333333},
                          // Non-finite values as C runtimes print them; they would otherwise read as 0 or 1.
                          {"nan", 5.0},
                          {"-nan(ind)", 5.0},
                          {" INF", 5.0},
                          {"-infinity", 5.0},
                          {"1.#INF", 5.0},
                          {"-1.#IND", 5.0},
                          {"1.#QNAN", 5.0},
                          {"abc", 0.0}};
    for (const Case& c : cases) {
        NParameterDeclaration gain;
        NDeclareNumberParameter(gain, "Gain", "gain", "", -24.0, 24.0, 5.0, "", nullptr);
        // No case expects -3, so a load that leaves the old value in place fails in every row.
        gain.number.value = -3.0;
        NXMLItem item("settings");
        if (c.stored != nullptr)
            item.SetAttribute("parametergain", c.stored);
        NLoadParameter(item, gain, false);
        // The stored text names the failing row; a null pointer must not be streamed as a string,
        // hence the substitute word.
        EXPECT_DOUBLE_EQ(gain.number.value, c.loaded) << (c.stored != nullptr ? c.stored : "missing");
    }
}

// The loads share one declaration and build on each other. Index 3 from the first makes the fall
// back to the default 2 visible in the second, and the last must end with the loadedByName flag
// off that the first turned on.
TEST(PluginParameterStore, ListLoadsByNameWithoutRegardToCaseAndElseByIndex) {
    TestEffect effect;
    NParameterDeclaration& quality = effect.declarations[TestEffect::kQuality];

    NXMLItem named("settings");
    named.SetAttribute("parameterqualityEnum", "very HIGH");
    NLoadParameter(named, quality, false);
    EXPECT_EQ(quality.list.index, 3);
    EXPECT_TRUE(quality.list.loadedByName);

    // An unknown name keeps the default; the index attribute is then not consulted.
    NXMLItem unknown("settings");
    unknown.SetAttribute("parameterqualityEnum", "Ultra");
    unknown.SetAttribute("parameterquality", "4");
    NLoadParameter(unknown, quality, false);
    EXPECT_EQ(quality.list.index, 2);

    // Without a name attribute the index counts, and it is clamped: 9 becomes 4, the last entry.
    NXMLItem byIndex("settings");
    byIndex.SetAttribute("parameterquality", "9");
    NLoadParameter(byIndex, quality, false);
    EXPECT_EQ(quality.list.index, 4);
    EXPECT_FALSE(quality.list.loadedByName);
}

// Stores one effect and loads the item into a second, fresh one, so that a value can only reach
// the target through the item.
TEST(PluginParameterStore, StoreWritesEveryTypeAndLoadRestoresIt) {
    TestEffect source;
    source.declarations[TestEffect::kGain].number.value = 1.0 / 3.0;
    source.declarations[TestEffect::kQuality].list.index = 4;
    source.declarations[TestEffect::kBypass].toggle.value = true;
    source.declarations[TestEffect::kSteps].integer.value = -7;
    source.bandOn = false;
    source.declarations[TestEffect::kNote].textValue = "a note";
    NXMLItem item("settings");
    EXPECT_TRUE(source.Store(item));

    // Twelve digits are written, so 1/3 comes back about 3.3e-13 too small. The reloaded gain is
    // therefore compared with a tolerance of 1e-12 and not exactly.
    EXPECT_EQ(Utf8(Attribute(item, "parametergain")), "0.333333333333");
    EXPECT_EQ(Utf8(Attribute(item, "parameterqualityEnum")), "Extreme");
    // A list is stored by its name alone; no index is written beside it.
    EXPECT_EQ(Utf8(Attribute(item, "parameterquality")), "<none>");
    EXPECT_EQ(Utf8(Attribute(item, "parameterbypass")), "1");
    EXPECT_EQ(Utf8(Attribute(item, "parametersteps")), "-7");
    EXPECT_EQ(Utf8(Attribute(item, "parameterband")), "0");
    EXPECT_EQ(Utf8(Attribute(item, "parameternote")), "a note");
    EXPECT_EQ(Utf8(Attribute(item, "custom")), "kept");

    TestEffect target;
    // A stale processing value shows that the load also brings this copy in line with the loaded
    // value.
    target.declarations[TestEffect::kGain].number.processingValue = 9.0;
    EXPECT_TRUE(target.Load(item));
    EXPECT_NEAR(target.declarations[TestEffect::kGain].number.value, 1.0 / 3.0, 1e-12);
    EXPECT_EQ(target.declarations[TestEffect::kGain].number.processingValue,
              target.declarations[TestEffect::kGain].number.value);
    EXPECT_EQ(target.declarations[TestEffect::kQuality].list.index, 4);
    EXPECT_TRUE(target.declarations[TestEffect::kBypass].toggle.value);
    EXPECT_EQ(target.declarations[TestEffect::kSteps].integer.value, -7);
    EXPECT_FALSE(target.bandOn);
    EXPECT_EQ(Utf8(target.declarations[TestEffect::kNote].textValue), "a note");
    // Loading a whole effect counts once, not once for each parameter that it restores.
    EXPECT_EQ(target.loads, 1);
    EXPECT_EQ(target.updatesFromParameters, 1);
}

// An absent attribute means the default and not "keep the current value", so a partial item leaves
// nothing of the previous state behind in these parameters. Each value is first moved off its
// default, for example the list from 2 to 0.
TEST(PluginParameterStore, MissingAttributesRestoreDefaults) {
    TestEffect effect;
    effect.declarations[TestEffect::kGain].number.value = 12.0;
    effect.declarations[TestEffect::kQuality].list.index = 0;
    effect.declarations[TestEffect::kBypass].toggle.value = true;
    effect.declarations[TestEffect::kSteps].integer.value = 4;
    effect.bandOn = false;
    NXMLItem empty("settings");
    effect.Load(empty);
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.value, 0.0);
    EXPECT_EQ(effect.declarations[TestEffect::kQuality].list.index, 2);
    EXPECT_FALSE(effect.declarations[TestEffect::kBypass].toggle.value);
    EXPECT_EQ(effect.declarations[TestEffect::kSteps].integer.value, 0);
    EXPECT_TRUE(effect.bandOn);
}

// The parameter attributes are valid and would change gain, list and band; it is the custom text
// "broken" that makes the load throw. A load must be all or nothing: the old values -6, 1 and
// false are still there afterwards, and the load is not counted.
TEST(PluginParameterStore, LoadThatFailsInTheCustomStateLeavesTheParametersAsTheyWere) {
    TestEffect effect;
    effect.declarations[TestEffect::kGain].number.value = -6.0;
    effect.declarations[TestEffect::kQuality].list.index = 1;
    effect.bandOn = false;
    NXMLItem item("settings");
    item.SetAttribute("parametergain", "12");
    item.SetAttribute("parameterqualityEnum", "Extreme");
    item.SetAttribute("parameterband", "1");
    item.SetAttribute("custom", "broken");
    EXPECT_THROW(effect.Load(item), NException);
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.value, -6.0);
    EXPECT_EQ(effect.declarations[TestEffect::kQuality].list.index, 1);
    EXPECT_FALSE(effect.bandOn);
    EXPECT_EQ(effect.loads, 0);
}

namespace {

/// Two bands, each a switched group with its gain; the identifiers differ only in the band number.
class TwoBandEffect : public NPlugin {
public:
    // The declarations lie in pairs: the first band has its group start at index 0 and its gain at
    // 1, the second at 2 and 3. The info and the groups hold pointers into this object, so it must
    // stay where it was built.
    TwoBandEffect() {
        for (int band = 0; band < 2; ++band) {
            auto& group = declarations[2 * band];
            group.type = NDeclarationType::GroupStart;
            group.identifier = band == 0 ? "band 1" : "band 2";
            group.group = {&on[band], true};
            NDeclareNumberParameter(declarations[2 * band + 1], "Gain", band == 0 ? "gain 1" : "gain 2", "",
                                    -24.0, 24.0, 0.0, "", nullptr);
        }
        GetInfo().declarations = declarations;
        GetInfo().declarationCount = 4;
        // The object's own address is the user data, from which the static callback finds its
        // instance again.
        SetHostCallback(reinterpret_cast<intptr_t>(this), &Callback);
    }
    // Keeps the latest request only; a later one overwrites an earlier one.
    static intptr_t Callback(intptr_t self, intptr_t request, NPluginCallArgs*) {
        reinterpret_cast<TwoBandEffect*>(self)->lastRequest = request;
        return 0;
    }
    NParameterDeclaration declarations[4];
    bool on[2] = {true, true};
    // Stays -1 until the first request arrives.
    intptr_t lastRequest = -1;
};

} // namespace

// The stored names carry no band number ("gain 1" becomes "parametergain"), which lets another
// band read them. Loading at index 2 puts the values into declarations[3] and on[1] and tells the
// host that parameters were loaded.
TEST(PluginParameterStore, GroupStoredFromOneBandLoadsIntoAnother) {
    TwoBandEffect effect;
    effect.declarations[1].number.value = 9.5;
    effect.on[0] = false;
    NXMLItem item("group");
    effect.StoreParameterGroup(0, item);
    // The two attributes are the switch and the gain of the first band; more would mean that
    // storing ran on into the next group.
    EXPECT_EQ(item.GetAttributes().GetCount(), 2);
    EXPECT_EQ(Utf8(Attribute(item, "parametergain")), "9.5");
    EXPECT_EQ(Utf8(Attribute(item, "parameterband")), "0");

    effect.LoadParameterGroup(2, item);
    EXPECT_EQ(effect.declarations[3].number.value, 9.5);
    EXPECT_FALSE(effect.on[1]);
    EXPECT_EQ(effect.lastRequest, static_cast<intptr_t>(NPluginRequest::ParametersLoaded));
    EXPECT_EQ(effect.declarations[1].number.value, 9.5);
}

namespace {

/// A lock that counts how deep it is held, in place of the plug-in lock that the builder lends an effect.
class DepthLock : public NSynchronizer {
public:
    // Counts without blocking, which is enough for a test on one thread.
    int Lock(int) override {
        ++depth;
        return 0;
    }
    void Unlock() override { --depth; }
    int depth = 0;
};

/// Records how deep the lent lock was held while its custom state was stored or loaded.
class LockedEffect : public TestEffect {
public:
    // The effect keeps a reference to the lock, so the lock must outlive it; the test declares the
    // lock first for that reason.
    explicit LockedEffect(DepthLock& lock) : lock_(lock) { SetLockReference(&lock); }
    // One function serves both directions, so the context decides which field takes the depth.
    void StoreCustomState(NStoreContext& context) override {
        (context.IsStoring() ? depthWhenStoring : depthWhenLoading) = lock_.depth;
    }
    // -1 stands for "not called", as distinct from 0, which means called without the lock.
    int depthWhenStoring = -1;
    int depthWhenLoading = -1;

private:
    DepthLock& lock_;
};

} // namespace

// A depth of exactly 1 shows that the lock is taken, and not taken twice. The final 0 shows that
// each lock was matched by an unlock.
TEST(PluginParameterStore, StateIsStoredAndLoadedUnderTheLentLock) {
    DepthLock lock;
    LockedEffect effect(lock);
    NXMLItem item("settings");
    effect.Store(item);
    effect.Load(item);
    EXPECT_EQ(effect.depthWhenStoring, 1);
    EXPECT_EQ(effect.depthWhenLoading, 1);
    EXPECT_EQ(lock.depth, 0);
}
