/*
 * Checks the host side of the plug-in interface: creating and deleting a host, sending commands to
 * the plug-in function and passing its requests to handlers. A scripted function records the
 * commands it receives and gives preset answers, which makes the order of calls visible; the last
 * test runs the same path with a real effect. Plug-in functions and handlers are plain function
 * pointers without state of their own, so they report through globals that the fixture or the test
 * sets beforehand.
 */
#include "../effect/EffectTestSupport.h"

#include "plugin/host/NAudioEffectPluginHost.h"
#include "plugin/host/NPluginSystem.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::TestEffect;

namespace {

/// What the scripted plug-in function answers and what it was sent.
struct Script {
    // Serves as the plug-in's handle; any value but 0 or -1 would do, and 0 makes the connection
    // fail.
    intptr_t connectAnswer = 0x1234;
    // Holds the address of an NPluginInfo as an integer; 0 means that the plug-in has no
    // information to give.
    intptr_t infoAnswer = 0;
    std::vector<intptr_t> commands;
    intptr_t userData = 0;
    NPluginHostCallbackFunction callback = nullptr;
};

Script* gScript = nullptr;

// Records the command before answering, so commands that it does not handle appear in the list
// too.
intptr_t ScriptedFunction(intptr_t, intptr_t command, NPluginCallArgs* args) {
    gScript->commands.push_back(command);
    switch (static_cast<NPluginCommand>(command)) {
    // Connecting hands over the host's user data and callback, and the answer becomes the handle
    // for later commands.
    case NPluginCommand::SetHostCallback:
        gScript->userData = args->GetValue(0);
        gScript->callback = reinterpret_cast<NPluginHostCallbackFunction>(args->GetValue(1));
        return gScript->connectAnswer;
    case NPluginCommand::GetInfo:
        return gScript->infoAnswer;
    default:
        return 0;
    }
}

class PluginHostFixture : public ::testing::Test {
protected:
    // Points the global at this test's script. A test may assign a new Script to the member, as
    // the address stays the same.
    void SetUp() override { gScript = &script; }
    void TearDown() override { gScript = nullptr; }

    Script script;
    NPluginInfo info;
};

/// The interface function of a library that holds one `TestEffect`: a null handle creates it.
TestEffect* gCreated = nullptr;
bool gDeleted = false;

class CountedEffect : public TestEffect {
public:
    // Outlives the object, so a test can ask about the deletion without touching freed memory.
    ~CountedEffect() override { gDeleted = true; }
};

// The first call comes with a zero handle and creates the effect; the address then serves as its
// handle and also as the answer to the request for the effect object.
intptr_t EffectFunction(intptr_t plugin, intptr_t command, NPluginCallArgs* args) {
    if (plugin == 0) {
        gCreated = new CountedEffect;
        plugin = reinterpret_cast<intptr_t>(static_cast<NPlugin*>(gCreated));
    }
    auto* effect = reinterpret_cast<NAudioEffectPlugin*>(plugin);
    if (command == static_cast<intptr_t>(NPluginCommand::GetEffectObject))
        return plugin;
    return effect->Dispatch(command, args);
}

} // namespace

TEST_F(PluginHostFixture, CreationFailsByStepAndDeletesTheHalfMadeHost) {
    std::unique_ptr<NAudioEffectPluginHost> host;
    NPluginSystem system;
    EXPECT_EQ(NCreateAudioEffectPluginHost(&system, nullptr, "Eq", host), NPluginHostCreation::kNoFunction);

    script.connectAnswer = 0;
    EXPECT_EQ(NCreateAudioEffectPluginHost(&system, &ScriptedFunction, "Eq", host),
              NPluginHostCreation::kNotConnected);
    EXPECT_EQ(host, nullptr);

    // Connected but without information: the host goes and takes its plug-in with it.
    script = Script{};
    EXPECT_EQ(NCreateAudioEffectPluginHost(&system, &ScriptedFunction, "Eq", host),
              NPluginHostCreation::kNoPluginInfo);
    EXPECT_EQ(host, nullptr);
    // The commands are connect (0), ask for the information (2) and delete (1). The delete must be
    // there because the plug-in was already connected when the missing information ended the
    // creation.
    EXPECT_EQ(script.commands, (std::vector<intptr_t>{0, 2, 1}));
}

TEST_F(PluginHostFixture, CreationConnectsReadsTheInformationAndAttaches) {
    script.infoAnswer = reinterpret_cast<intptr_t>(&info);
    std::unique_ptr<NAudioEffectPluginHost> host;
    {
        // The system goes away before the host is used, which shows that the host needs it for its
        // creation only.
        NPluginSystem system;
        ASSERT_EQ(NCreateAudioEffectPluginHost(&system, &ScriptedFunction, "Eq", host),
                  NPluginHostCreation::kCreated);
    }
    EXPECT_EQ(host->GetPluginInfo(), &info);
    EXPECT_EQ(host->GetPluginHandle(), 0x1234);
    EXPECT_EQ(host->GetName(), NString("Eq"));
    // The final 3 attaches the plug-in, and it comes only after the information has been read.
    EXPECT_EQ(script.commands, (std::vector<intptr_t>{0, 2, 3}));
    // The user data must be the NPluginHost base pointer, since the callback entry gets a bare
    // integer and has to turn it back into that type.
    EXPECT_EQ(script.userData, reinterpret_cast<intptr_t>(static_cast<NPluginHost*>(host.get())));
    host.reset();
    EXPECT_EQ(script.commands.back(), 1);
}

// Without a system, destroying the host sends no delete command: the list still ends with 3 and
// not with 1.
TEST_F(PluginHostFixture, AHostWithoutASystemLeavesThePluginAlive) {
    script.infoAnswer = reinterpret_cast<intptr_t>(&info);
    std::unique_ptr<NAudioEffectPluginHost> host;
    ASSERT_EQ(NCreateAudioEffectPluginHost(nullptr, &ScriptedFunction, "Eq", host),
              NPluginHostCreation::kCreated);
    host.reset();
    EXPECT_EQ(script.commands, (std::vector<intptr_t>{0, 2, 3}));
}

// The editor's open state follows the calls and not their answers, so it turns true even though
// opening answered -1.
TEST_F(PluginHostFixture, HostWithoutFunctionAnswersEveryCommandWithMinusOne) {
    NAudioEffectPluginHost host;
    EXPECT_FALSE(host.Connect());
    EXPECT_EQ(host.GetPluginHandle(), -1);
    EXPECT_EQ(host.SendParameterChanged(0), -1);
    EXPECT_EQ(host.GetTailSize(), -1);
    EXPECT_EQ(host.GetEffectObject(), nullptr);
    NPluginEditorParents parents;
    EXPECT_EQ(host.OpenEditor(&parents), -1);
    EXPECT_TRUE(host.IsEditorOpen());
    EXPECT_EQ(host.CloseEditor(&parents), -1);
    EXPECT_FALSE(host.IsEditorOpen());
}

namespace {

// Log of handler calls in order: 5 for a rebuild and 300 plus the index for a loaded preset, so
// index -1 shows as 299.
std::vector<int> gHandled;

void HandleRebuild(NPluginHost&) {
    gHandled.push_back(5);
}

void HandlePreset(NPluginHost&, intptr_t index) {
    gHandled.push_back(static_cast<int>(300 + index));
}

} // namespace

TEST(PluginHostRequests, RequestsReachTheirHandlersAndUnknownOnesAnswerMinusOne) {
    gHandled.clear();
    NAudioEffectPluginHost host;
    // The known requests 1 to 7 are answered with 0 even while no handler is set.
    for (intptr_t request = 1; request <= 7; ++request) {
        NPluginCallArgs args;
        EXPECT_EQ(host.Dispatch(request, &args), 0) << request;
    }
    EXPECT_TRUE(gHandled.empty());
    for (intptr_t request : {-1, 0, 8, 100}) {
        NPluginCallArgs args;
        EXPECT_EQ(host.Dispatch(request, &args), -1) << request;
    }

    host.SetRequestHandler(5, &HandleRebuild);
    // Must have no effect on request 3: had it been accepted, the log would begin with 5 instead
    // of 299.
    host.SetRequestHandler(3, &HandleRebuild); // request 3 has its own handler type
    host.SetPresetLoadedHandler(&HandlePreset);
    NPluginCallArgs minusOne = NPluginCallArgs::WithFirst(intptr_t{-1});
    // Goes through the static entry that a plug-in would call, so the conversion of the user data
    // back into a host is tested too.
    EXPECT_EQ(
        NPluginHostCallbackEntry(reinterpret_cast<intptr_t>(static_cast<NPluginHost*>(&host)), 3, &minusOne),
        0);
    EXPECT_EQ(host.Dispatch(5, nullptr), 0);
    EXPECT_EQ(gHandled, (std::vector<int>{299, 5}));
    // A null handler removes the earlier one. The request is then accepted without a call, so the
    // log keeps its two entries.
    host.SetRequestHandler(5, nullptr);
    host.Dispatch(5, nullptr);
    EXPECT_EQ(gHandled.size(), 2u);
}

// Runs both directions with a real object: commands from the host change the effect's counters,
// and a notice from the effect comes back through the callback to the preset handler.
TEST(PluginHostEffect, TheHostDrivesARealEffectAndDeletesIt) {
    gDeleted = false;
    std::unique_ptr<NAudioEffectPluginHost> host;
    {
        NPluginSystem system;
        ASSERT_EQ(NCreateAudioEffectPluginHost(&system, &EffectFunction, "Eq", host),
                  NPluginHostCreation::kCreated);
    }
    TestEffect* effect = gCreated;
    EXPECT_EQ(host->GetEffectObject(), static_cast<NAudioEffectPlugin*>(effect));
    EXPECT_EQ(host->GetPluginInfo(), &effect->GetInfo());
    EXPECT_EQ(host->GetTailSize(), 3);
    host->ProcessUpdate();
    EXPECT_EQ(effect->updates, 1);
    host->SendParameterChanged(TestEffect::kGain);
    EXPECT_EQ(effect->changedIndices[0], TestEffect::kGain);

    gHandled.clear();
    host->SetPresetLoadedHandler(&HandlePreset);
    effect->NotifyHostPresetLoaded(-1);
    EXPECT_EQ(gHandled, (std::vector<int>{299}));

    // Deletes the effect as well, although the system is already gone. From here on the local
    // pointer is dangling, so only the global flag is read.
    host.reset();
    EXPECT_TRUE(gDeleted);
}
