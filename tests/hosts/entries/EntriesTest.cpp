/*
 * Drives the plug-in through its entries as hosts do: the VST 2.4 main function, an interface
 * function that takes commands, and the VST 3 factory. Instances are made, run, saved, loaded and
 * closed through the raw records and interfaces, with MinimalHost answering the VST 2.4 callbacks.
 * Both families share one module, so the tests that count its users read the count first and
 * compare against that, not against zero. An instance left open by one test would keep the module
 * in use for the next.
 */
#include "EntriesTestSupport.h"

#include "data/module/NLibraryEntry.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "hosts/common/NHostEditor.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst3/NAudioPluginVST3Factory.h"
#include "hosts/vst3/NVST3ProcessorInterfaces.h"
#include "plugin/audio/NAudioPlugin.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace entriestest;
using nt::vst2::EffectOpcode;

TEST(VSTPluginMain, AHostThatDoesNotAnswerItsVersionGetsNothing) {
    const int32_t users = NModuleUser::GetCount();
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
    // The version and the request count are static and shared with the other tests, so the count
    // is cleared before the call and the version put back right after it, ahead of the checks.
    MinimalHost::version = 0;
    MinimalHost::versionRequests = 0;
    EXPECT_EQ(VSTPluginMain(&MinimalHost::Callback), nullptr);
    MinimalHost::version = 2400;
    EXPECT_EQ(MinimalHost::versionRequests, 1);
    EXPECT_EQ(NModuleUser::GetCount(), users) << "nothing was made";
}

TEST(VSTPluginMain, MakesAWholeInstanceThatProcessesAndClosesCleanly) {
    const int32_t users = NModuleUser::GetCount();
    nt::vst2::Effect* effect = VSTPluginMain(&MinimalHost::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(NGetModule(), nullptr);
    EXPECT_EQ(NModuleUser::GetCount(), users + 1);
    EXPECT_EQ(effect->magic, nt::vst2::kEffectMagic);
    EXPECT_EQ(effect->uniqueId, NAudioPluginVSTAdapter::kUniqueId);
    EXPECT_EQ(effect->inputCount, 2);
    EXPECT_EQ(effect->outputCount, 2);
    EXPECT_GT(effect->parameterCount, 0);
    // The editor is offered where it can live in a host's window (Windows), through the installed link.
    EXPECT_EQ((effect->flags & nt::vst2::kFlagHasEditor) != 0, NHostOffersEditor());
    EXPECT_GT(effect->initialDelay, 0) << "the FFT filter's latency";

    char name[64] = {};
    Dispatch(effect, EffectOpcode::GetEffectName, 0, 0, name);
    EXPECT_STREQ(name, "NTessella");
    Dispatch(effect, EffectOpcode::GetVendorString, 0, 0, name);
    EXPECT_STREQ(name, "Nimbrel");

    Dispatch(effect, EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effect, EffectOpcode::SetBlockSize, 0, 512);
    Dispatch(effect, EffectOpcode::MainsChanged, 0, 1);
    // ProcessSine computes its sine for 48 kHz, hence the rate set above. 40 blocks of 512 are
    // 20,480 frames, about 0.43 s, which leaves the signal time to come out behind the filter's
    // latency.
    const double peak = ProcessSine(effect, 512, 40);
    EXPECT_LT(peak, 10.0) << "finite and bounded";
    EXPECT_GT(peak, 0.01) << "the default curve lets the signal through";

    void* chunk = nullptr;
    const intptr_t size = Dispatch(effect, EffectOpcode::GetChunk, 0, 0, &chunk);
    ASSERT_GT(size, 0);
    // The chunk's memory comes from the effect, so the state is copied before it is handed back to
    // the same effect.
    const std::vector<uint8_t> state(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
    EXPECT_EQ(Dispatch(effect, EffectOpcode::SetChunk, 0, size, const_cast<uint8_t*>(state.data())), 1);

    Dispatch(effect, EffectOpcode::Close);
    EXPECT_EQ(NModuleUser::GetCount(), users);
}

TEST(VSTPluginMain, StateMovesBetweenInstances) {
    nt::vst2::Effect* first = VSTPluginMain(&MinimalHost::Callback);
    nt::vst2::Effect* second = VSTPluginMain(&MinimalHost::Callback);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The equalizer's own parameters come first; the MIDI controllers' settings follow them.
    const auto isEffectParameter = [first](int32_t index) {
        char name[64] = {};
        Dispatch(first, EffectOpcode::GetParameterName, index, 0, name);
        return std::string_view(name).substr(0, 4) != "MIDI";
    };
    int32_t parameters = 0;
    while (parameters < first->parameterCount && isEffectParameter(parameters))
        ++parameters;
    ASSERT_GE(parameters, 4);
    // Gives neighbours different values within 0 to 1: parameters 0, 1, 2 and 3 get 0, 0.37, 0.74
    // and 0.10 (3 * 37 = 111, and 111 % 101 = 10).
    for (int32_t i = 0; i < parameters; ++i)
        first->setParameter(first, i, static_cast<float>((i * 37 % 101) / 100.0));
    void* chunk = nullptr;
    const intptr_t size = Dispatch(first, EffectOpcode::GetChunk, 0, 0, &chunk);
    ASSERT_GT(size, 0);
    // The chunk goes over without a copy, so first must stay open until second has read it.
    EXPECT_EQ(Dispatch(second, EffectOpcode::SetChunk, 0, size, chunk), 1);
    // Compared with what first reports, not with the numbers set above, so a parameter that rounds
    // its value still matches.
    for (int32_t i = 0; i < parameters; ++i)
        EXPECT_NEAR(second->getParameter(second, i), first->getParameter(first, i), 1e-6) << i;

    // A chunk that cannot be read keeps the settings.
    const float before = second->getParameter(second, 0);
    char garbage[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(Dispatch(second, EffectOpcode::SetChunk, 0, sizeof garbage, garbage), 0);
    EXPECT_EQ(second->getParameter(second, 0), before);
    Dispatch(first, EffectOpcode::Close);
    Dispatch(second, EffectOpcode::Close);
}

TEST(PlugInInterfaceFunction, ANullPlugInMakesAnEffectAndCommand7AnswersThePlugIn) {
    const intptr_t effect = NPlotShaperAudioEffectPluginInterface(0, 7, nullptr);
    ASSERT_NE(effect, 0);
    // The integer holds an NPlugin pointer, so it is cast to that type first and dynamic_cast
    // finds the derived class from there.
    EXPECT_NE(dynamic_cast<NPlotShaperAudioEffectPlugin*>(reinterpret_cast<NPlugin*>(effect)), nullptr);
    EXPECT_EQ(NPlotShaperAudioEffectPluginInterface(effect, 7, nullptr), effect);
    delete reinterpret_cast<NPlugin*>(effect);
}

TEST(GetPluginFactory, AnswersOneFactoryWithAReferenceForEachCaller) {
    vst3::IPluginFactory* first = GetPluginFactory();
    vst3::IPluginFactory* second = GetPluginFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->countClasses(), 1);
    // Each call added a reference, so each pointer needs its own release although both are the
    // same object.
    second->release();
    first->release();
}

TEST(Entries, BothFamiliesShareTheModuleUntilTheLastInstanceGoes) {
    const int32_t users = NModuleUser::GetCount();
    vst3::IPluginFactory* factory = GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    nt::vst2::Effect* effect = VSTPluginMain(&MinimalHost::Callback);
    ASSERT_NE(effect, nullptr);
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(kNTessellaVST3ClassId.Data(), vst3::IComponent::iid.Data(), &object),
              vst3::kResultOk);
    auto* component = static_cast<vst3::IComponent*>(object);
    // One user for the VST 2.4 effect and one for the VST 3 component; the factory, already held,
    // adds none.
    EXPECT_EQ(NModuleUser::GetCount(), users + 2);

    Dispatch(effect, EffectOpcode::Close);
    EXPECT_NE(NGetModule(), nullptr) << "the VST 3 instance still uses the module";
    EXPECT_EQ(NModuleUser::GetCount(), users + 1);
    component->release();
    EXPECT_EQ(NModuleUser::GetCount(), users);
    // When something made earlier still uses the module, it rightly stays, so this is checked only
    // from a count of zero.
    if (users == 0) {
        EXPECT_EQ(NGetModule(), nullptr) << "the last instance of either family takes the module along";
    }
    factory->release();
}

} // namespace
