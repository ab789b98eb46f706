/*
 * Checks how the adapter that presents an effect as an audio plug-in answers the effect's requests
 * to rebuild, drop or reconnect its parameters. The adapter creates the effect itself through a
 * plug-in function, so the test reaches the instance through a static pointer that the constructor
 * sets. Requests are then sent from the effect's side, and the names of the adapter's parameter
 * wrappers are compared before and after.
 */
#include "../PluginTestSupport.h"
#include "../effect/EffectTestSupport.h"

#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/params/NParameterBase.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::TestEffect;
using testsupport::Utf8;

namespace {

/// An effect whose second declaration list changes while it runs: "Gain" and the others are permanent,
/// "Extra" and whatever a test adds come and go.
class DynamicEffect : public TestEffect {
public:
    // The static switch is read here, once for each instance, so a test must set it before the
    // adapter creates the effect. "Later" is declared but stays out of the list until a test adds
    // it.
    DynamicEffect() {
        NDeclareNumberParameter(extra, "Extra", "extra", "", 0.0, 1.0, 0.5, "", nullptr);
        NDeclareNumberParameter(later, "Later", "later", "", 0.0, 1.0, 0.5, "", nullptr);
        GetInfo().extraDeclarations.push_back(&extra);
        if (dynamic)
            GetInfo().flags |= NPluginInfo::kDynamicParameters;
        latest = this;
    }

    NParameterDeclaration extra;
    NParameterDeclaration later;
    // The instance built last; it is the test's only way to the effect that the adapter created.
    static inline DynamicEffect* latest = nullptr;
    static inline bool dynamic = true;
};

// A zero handle creates the effect, whatever the command is. The object pointer is cast down to
// the concrete class and up again before it becomes an integer, because an integer carries no type
// and the receiver must get the address of exactly the base it expects.
intptr_t DynamicFunction(intptr_t handle, intptr_t command, NPluginCallArgs* args) {
    NPlugin* plugin = handle != 0 ? reinterpret_cast<NPlugin*>(handle) : new DynamicEffect;
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return reinterpret_cast<intptr_t>(
            static_cast<NAudioEffectPlugin*>(static_cast<DynamicEffect*>(plugin)));
    return plugin->Dispatch(command, args);
}

/// The names of the effect's own wrappers in the adapter's list, in list order.
std::vector<std::string> EffectWrappers(const NAudioPlugin& plugin) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < plugin.GetAutomationAdapterCount(); ++i) {
        // The cast picks out the wrappers of the effect's own parameters; entries of other types
        // in the adapter's list are skipped.
        if (dynamic_cast<ParameterBase*>(plugin.GetAutomationAdapter(i)) != nullptr)
            names.push_back(Utf8(plugin.GetAutomationAdapter(i)->GetParameterName(0)));
    }
    return names;
}

// Takes the same way as a request that the effect itself would make, with no arguments.
void Send(NPlugin& effect, NPluginRequest request) {
    effect.SendHostRequest(request, nullptr);
}

} // namespace

// The list starts with five permanent wrappers and "Extra" at the end. Rebuilding has to remove
// the old temporary wrapper before adding a new one, or the second request would leave "Extra" in
// the list twice. Dropping removes "Extra" and "Later" together and keeps the five.
TEST(PluginHostAdapterRequests, RebuildsRenewOnlyTheTemporaryParametersOfADynamicEffect) {
    DynamicEffect::dynamic = true;
    NAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.Initialize("Requests Test", "Maker", &DynamicFunction, {550, 400});
    DynamicEffect& effect = *DynamicEffect::latest;
    ASSERT_TRUE(adapter.HasDynamicParameters());
    const std::vector<std::string> first = EffectWrappers(adapter);
    const int32_t hostCount = adapter.GetParameterCount();
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.back(), "Extra");

    // Rebuilding twice keeps one wrapper of each declaration.
    Send(effect, NPluginRequest::RebuildParameters);
    Send(effect, NPluginRequest::RebuildParameters);
    EXPECT_EQ(EffectWrappers(adapter), first);
    EXPECT_EQ(adapter.GetParameterCount(), hostCount);
    EXPECT_EQ(adapter.GetParameterControlTable().GetCount(), 6);

    // A new extra declaration appears with the next rebuild; dropping removes the extra ones only.
    effect.GetInfo().extraDeclarations.push_back(&effect.later);
    Send(effect, NPluginRequest::RebuildParameters);
    std::vector<std::string> grown = first;
    grown.push_back("Later");
    EXPECT_EQ(EffectWrappers(adapter), grown);
    Send(effect, NPluginRequest::DestroyTemporaryParameters);
    // All of the first list but its last name, "Extra", must remain.
    EXPECT_EQ(EffectWrappers(adapter), std::vector<std::string>(first.begin(), first.end() - 1));
}

TEST(PluginHostAdapterRequests, RebuildRequestsOfAFixedEffectChangeNothing) {
    // Off only while the adapter creates its effect, then on again so that later tests find the
    // usual setting. The instance keeps the flags it was built with.
    DynamicEffect::dynamic = false;
    NAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.Initialize("Requests Test", "Maker", &DynamicFunction, {550, 400});
    DynamicEffect::dynamic = true;
    ASSERT_FALSE(adapter.HasDynamicParameters());
    const std::vector<std::string> first = EffectWrappers(adapter);
    // The effect still lists "Extra", but without the dynamic flag it gets no wrapper, which
    // leaves the five permanent ones.
    ASSERT_EQ(first.size(), 5u);
    Send(*DynamicEffect::latest, NPluginRequest::RebuildParameters);
    Send(*DynamicEffect::latest, NPluginRequest::ReconnectParameters);
    EXPECT_EQ(EffectWrappers(adapter), first);
}
