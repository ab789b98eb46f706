/*
 * Exercises `NBuildParameterWrappers`, which walks an effect's declarations and fills a plug-in's
 * adapter list and a control table keyed by declaration index. A test fills a vector of
 * declarations, hangs it on `BareEffect`, builds into the fixture's plug-in or a fresh one, and
 * reads the list back as plain `Built` records. Further cases feed special declarations through a
 * wrapper factory or a borrowed object, and create a custom parameter directly with
 * `NCreateCustomParameter`. The effect holds plain pointers into the tests' local data, so that
 * data has to stay in place while a build runs.
 */
#include "../PluginTestSupport.h"

#include "foundation/NException.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/params/NParameterBuilder.h"
#include "plugin/params/NParameterTypes.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::Utf8;

namespace {

/// An effect whose declarations a test fills.
class BareEffect : public NPlugin {
public:
    // Hands over the vector's storage without copying it. The vector has to outlive the builds
    // that follow, and adding elements afterwards would leave the pointer and the count stale
    // until this is called again. Changing an element in place, as the refusal test does, is seen
    // by the next build.
    void Use(std::vector<NParameterDeclaration>& declarations) {
        GetInfo().declarations = declarations.data();
        GetInfo().declarationCount = static_cast<int32_t>(declarations.size());
    }
};

NParameterDeclaration Number(const char* name) {
    NParameterDeclaration declaration;
    NDeclareNumberParameter(declaration, name, name, "", 0.0, 1.0, 0.0, "", nullptr);
    return declaration;
}

// A copy of what one adapter reports, so a snapshot stays readable after the adapter itself has
// been destroyed by a rebuild.
struct Built {
    NString name;
    NString group;
    int32_t declarationIndex;
    int32_t orderKey;
    bool temporary;
};

std::vector<Built> Wrappers(const NAudioPlugin& plugin) {
    std::vector<Built> built;
    for (int32_t i = 0; i < plugin.GetAutomationAdapterCount(); ++i) {
        NAudioPlugin::AutomationAdapter* adapter = plugin.GetAutomationAdapter(i);
        // Adapters in the list need not be parameter wrappers: those made by `SixWrappers` are
        // plain ones. The cast then gives null and the record carries -1, which no real
        // declaration index can equal.
        auto* wrapper = dynamic_cast<ParameterBase*>(adapter);
        built.push_back({adapter->GetParameterName(0), adapter->GetParameterGroup(0),
                         wrapper != nullptr ? wrapper->GetDeclarationIndex() : -1, adapter->GetOrderKey(),
                         adapter->IsTemporary()});
    }
    return built;
}

class ParameterBuilderFixture : public ::testing::Test {
protected:
    // Gathers the fixture's members for one build. The panel goes in as the address of the field
    // rather than its value, and the factory is read at this moment, so a test that wants a
    // factory sets the field first.
    NParameterBuildTarget Target() {
        return NParameterBuildTarget{plugin, context, table, &panel, factory, "Eq"};
    }

    NAudioPlugin plugin;
    NProcessingContext context;
    NParameterControlTable table;
    NParameterPanel* panel = nullptr;
    NSpecialParameterWrapperFactory factory = nullptr;
    // Declared last and so destroyed first: a build makes the effect use the plug-in's lock, and
    // the plug-in has to exist for as long as the effect may refer to it.
    BareEffect effect;
};

} // namespace

TEST_F(ParameterBuilderFixture, GroupsNameTheirMembersAndEveryDeclarationCountsAnIndex) {
    std::vector<NParameterDeclaration> declarations{Number("A"), NParameterDeclaration(), Number("B"),
                                                    Number("C")};
    // A group start makes no wrapper but still uses up index 1, which is why B is expected at
    // declaration index 2 although it is the second adapter.
    declarations[1].type = NDeclarationType::GroupStart;
    declarations[1].name = "G";
    declarations[3].type = NDeclarationType::Integer;
    declarations[3].integer = {0, 4, 0, 0, 0};
    // The end flag closes the group ahead of the declaration that carries it, so C already lies
    // outside G and reports an empty group.
    declarations[3].SetFlag(NParameterFlag::kGroupEnd, true);
    declarations[0].orderKey = 5;
    effect.Use(declarations);
    effect.GetInfo().flags |= NPluginInfo::kWantsTransport;

    const NParameterBuildResult result = NBuildParameterWrappers(Target(), effect);
    EXPECT_TRUE(result.wantsTransport);
    EXPECT_FALSE(result.dynamicParameters);
    EXPECT_TRUE(plugin.NeedsTransport());
    // Both sides are compared as the same base type, because addresses of different subobjects
    // could differ. Equality means the effect now locks the very object the plug-in locks, not a
    // lock of its own.
    EXPECT_EQ(&effect.GetLock(), static_cast<NSynchronizer*>(&plugin.GetPluginLock()));
    EXPECT_EQ(effect.GetInfo().context, &context);

    const auto built = Wrappers(plugin);
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(Utf8(built[0].name), "A");
    EXPECT_EQ(Utf8(built[0].group), "");
    EXPECT_EQ(built[0].declarationIndex, 0);
    EXPECT_EQ(built[0].orderKey, 5);
    EXPECT_EQ(Utf8(built[1].name), "B");
    EXPECT_EQ(Utf8(built[1].group), "G");
    EXPECT_EQ(built[1].declarationIndex, 2);
    EXPECT_EQ(Utf8(built[2].name), "C");
    EXPECT_EQ(Utf8(built[2].group), "");
    EXPECT_EQ(built[2].declarationIndex, 3);
    EXPECT_EQ(Utf8(plugin.GetAutomationAdapter(0)->GetIDPrefix()), "Eq");

    EXPECT_EQ(table.GetCount(), 3);
    // The table is keyed by declaration index, not by position in the adapter list: adapter 1 is
    // found under 2, and the group start's index 1 finds nothing.
    EXPECT_EQ(table.Find(2), dynamic_cast<ParameterBase*>(plugin.GetAutomationAdapter(1)));
    EXPECT_EQ(table.Find(1), nullptr);
}

TEST_F(ParameterBuilderFixture, OnlyAnActiveButtonOrUnknownTypeIsRefused) {
    std::vector<NParameterDeclaration> declarations{Number("A"), NParameterDeclaration(), Number("B")};
    declarations[1].type = NDeclarationType::Button;
    // An inactive button is passed over without an error, leaving the wrappers of A and B.
    declarations[1].SetFlag(NParameterFlag::kActive, false);
    effect.Use(declarations);
    NBuildParameterWrappers(Target(), effect);
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 2);

    for (int32_t type : {6, 8, -1}) {
        declarations[1].type = static_cast<NDeclarationType>(type);
        declarations[1].SetFlag(NParameterFlag::kActive, true);
        // Each round builds into an empty plug-in and table, so the count after the throw shows
        // this build alone: A was wrapped, the second declaration threw, and B was not reached.
        NAudioPlugin other;
        NParameterControlTable otherTable;
        const NParameterBuildTarget target{other, context, otherTable, nullptr, nullptr, NString()};
        EXPECT_THROW(NBuildParameterWrappers(target, effect), NException) << type;
        // The wrappers made before the refused declaration stay.
        EXPECT_EQ(other.GetAutomationAdapterCount(), 1) << type;
    }
}

TEST_F(ParameterBuilderFixture, ExtraListsAreWalkedOnlyForDynamicEffectsAndRebuiltAlone) {
    std::vector<NParameterDeclaration> declarations{Number("A")};
    NParameterDeclaration extra = Number("X");
    effect.Use(declarations);
    // The extra list holds pointers, so `extra` has to live as long as the builds that walk it.
    // Without the dynamic flag the first build ignores the list and wraps A alone.
    effect.GetInfo().extraDeclarations.push_back(&extra);
    NBuildParameterWrappers(Target(), effect);
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 1);

    NAudioPlugin dynamicPlugin;
    NParameterControlTable dynamicTable;
    const NParameterBuildTarget target{dynamicPlugin, context, dynamicTable, nullptr, nullptr, NString()};
    effect.GetInfo().flags |= NPluginInfo::kDynamicParameters;
    EXPECT_TRUE(NBuildParameterWrappers(target, effect).dynamicParameters);
    auto built = Wrappers(dynamicPlugin);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_FALSE(built[0].temporary);
    EXPECT_TRUE(built[1].temporary);
    // Extra declarations are numbered on from the declared ones: with one declaration at index 0,
    // the first extra gets index 1.
    EXPECT_EQ(built[1].declarationIndex, 1);
    EXPECT_EQ(dynamicTable.GetCount(), 2);

    // A rebuild keeps the permanent wrapper and makes the temporary one anew.
    dynamicPlugin.DestroyTemporaryAutomationAdapters();
    // The temporary adapters are destroyed first and this scope then leaves the declared list
    // alone, so the count returns to two instead of growing by a second wrapper for A.
    NBuildParameterWrappers(target, effect, NParameterBuildScope::TemporaryOnly);
    built = Wrappers(dynamicPlugin);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(Utf8(built[0].name), "A");
    EXPECT_EQ(Utf8(built[1].name), "X");
    EXPECT_EQ(dynamicTable.GetCount(), 2);
    // After the rebuild, index 1 has to lead to the new wrapper; an entry left from before would
    // point at a destroyed object.
    EXPECT_EQ(dynamicTable.Find(1), dynamic_cast<ParameterBase*>(dynamicPlugin.GetAutomationAdapter(1)));
}

namespace {

std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>>
SixWrappers(NPlugin&, const NSpecialParameterDeclaration&) {
    // Returns six plain adapters whatever the declaration says, and passes their ownership to the
    // builder. Having no declaration index, they stay out of the control table.
    std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>> wrappers;
    for (int i = 0; i < 6; ++i)
        wrappers.push_back(std::make_unique<NAudioPlugin::AutomationAdapter>());
    return wrappers;
}

} // namespace

TEST_F(ParameterBuilderFixture, SignalGeneratorDetailsSortNoEarlierThanTheirOwnKey) {
    std::vector<NParameterDeclaration> none;
    effect.Use(none);
    NSpecialParameterDeclaration specials[2];
    for (auto& special : specials) {
        special.kind = NSpecialParameterKind::SignalGeneratorWithHarmonics;
        special.groupText1 = "Osc";
        special.name = "Shape";
    }
    specials[0].orderKey = 10;
    specials[1].orderKey = 90;
    effect.GetInfo().specialDeclarations = specials;
    effect.GetInfo().specialDeclarationCount = 2;
    factory = &SixWrappers;
    NBuildParameterWrappers(Target(), effect);
    std::vector<int32_t> keys;
    for (const Built& built : Wrappers(plugin))
        keys.push_back(built.orderKey);
    // The first wrapper of a special takes its own key and the other five take the larger of 78
    // and that key. Key 10 therefore gives 10 and five times 78, while key 90 gives 90 six times,
    // so details never sort ahead of their own first entry.
    EXPECT_EQ(keys, (std::vector<int32_t>{10, 78, 78, 78, 78, 78, 90, 90, 90, 90, 90, 90}));
    EXPECT_EQ(Utf8(plugin.GetAutomationAdapter(0)->GetGroupText()), "Osc");
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(ParameterBuilderFixture, CustomParametersJoinTheirOwnerAndTheirDeclaration) {
    NParameterDeclaration enabled;
    NDeclareBoolParameter(enabled, "Enabled", "enabled", "", false, false);
    enabled.qualifier1 = "Controller 1";
    ParameterBaseCustom& wrapper = NCreateCustomParameter(plugin, enabled, "MIDI controllers", 73);
    EXPECT_EQ(enabled.customParameter, &wrapper);
    EXPECT_EQ(plugin.GetAutomationAdapter(0), &wrapper);
    EXPECT_EQ(wrapper.GetOwner(), &plugin);
    EXPECT_EQ(wrapper.GetOrderKey(), 73);
    // The group path consists of the declaration's qualifier; the text passed as the third
    // argument does not appear in it.
    EXPECT_EQ(Utf8(wrapper.GetParameterGroup(0)), "Controller 1");
    EXPECT_EQ(wrapper.GetParameterType(0), 4);

    NParameterDeclaration text;
    text.type = NDeclarationType::Text;
    // The refusal comes without side effects on the list: the count checked next is still the one
    // from the first wrapper.
    EXPECT_THROW(NCreateCustomParameter(plugin, text, "", 73), NException);
    EXPECT_EQ(plugin.GetAutomationAdapterCount(), 1);

    // A custom parameter object of the effect is borrowed by the list.
    ParameterFloatT<ParameterBaseCustom> own;
    NParameterDeclaration level = [] {
        NParameterDeclaration declaration;
        NDeclareNumberParameter(declaration, "Level", "level", "", 0.0, 1.0, 0.5, "", nullptr);
        return declaration;
    }();
    // The object is attached to its declaration by the test itself; the build only places it in
    // the list and gives it the special declaration's order key.
    own.Attach(level);
    std::vector<NParameterDeclaration> none;
    effect.Use(none);
    NSpecialParameterDeclaration special;
    special.kind = NSpecialParameterKind::CustomParameter;
    special.object = static_cast<ParameterBaseCustom*>(&own);
    special.orderKey = 40;
    effect.GetInfo().specialDeclarations = &special;
    effect.GetInfo().specialDeclarationCount = 1;
    {
        // The inner scope destroys the borrowing plug-in while `own` is still needed. `own` is a
        // local variable, so a list that deleted it would free memory it does not own, and the
        // default read after the scope would touch a dead object.
        NAudioPlugin borrower;
        NParameterControlTable borrowedTable;
        NBuildParameterWrappers(
            NParameterBuildTarget{borrower, context, borrowedTable, nullptr, nullptr, NString()}, effect);
        EXPECT_EQ(borrower.GetAutomationAdapter(0), &own);
        EXPECT_EQ(own.GetOrderKey(), 40);
    }
    EXPECT_EQ(own.GetParameterDefaultValue(0), 0.5);
}
