/*
 * Checks what a plug-in answers to numbered commands, and how parameter declarations name, clamp
 * and copy themselves. The command tests pack integers and addresses into an argument list,
 * dispatch it to a small recording effect, then compare both the answer and what the effect
 * recorded. Objects passed by address stay on the test's stack and must live until the call
 * returns. The host test also goes the other way, from the plug-in to a callback.
 */
#include "EffectTestSupport.h"

#include "data/xml/NXMLItem.h"
#include "presets/NPresetManagerT.h"

#include <gtest/gtest.h>

#include <limits>

using testsupport::TestEffect;

namespace {

// Arguments left out are zero, which a command that expects an address sees as null. Pointers must
// be cast to intptr_t by the caller.
intptr_t Send(NPlugin& plugin, NPluginCommand command, intptr_t a0 = 0, intptr_t a1 = 0, intptr_t a2 = 0,
              intptr_t a3 = 0) {
    using Kind = NPluginCallArgs::Kind;
    NPluginCallArgs args(Kind::Plain, a0, Kind::Plain, a1, Kind::Plain, a2, Kind::Plain, a3);
    return plugin.Dispatch(static_cast<intptr_t>(command), &args);
}

} // namespace

TEST(PluginCommands, UnknownCommandsAnswerMinusOne) {
    TestEffect effect;
    for (intptr_t command : {-1, 7, 8, 9, 10, 16, 17, 18, 19, 21, 99, 108, 1000}) {
        NPluginCallArgs args;
        EXPECT_EQ(effect.Dispatch(command, &args), -1) << command;
    }
    // A command from the enumeration gets the same answer when the argument list itself is null.
    EXPECT_EQ(effect.Dispatch(static_cast<intptr_t>(NPluginCommand::CustomQuery), nullptr), -1);
}

TEST(PluginCommands, ParameterChangedUpdatesWhenTheDeclarationAsksOrIsUnknown) {
    TestEffect effect;
    // Bypass is the one declaration here made not to ask for an update, so its row below expects
    // none.
    effect.declarations[TestEffect::kBypass].SetFlag(NParameterFlag::kNeedsUpdate, false);
    struct Case {
        intptr_t index;
        int32_t reported;
        int32_t updates;
    };
    // Each row holds the index sent, the index the effect is told and the updates expected. kCount
    // is 6, the first index past the end: it is reported as -1 and still causes one update.
    const Case cases[] = {{TestEffect::kGain, TestEffect::kGain, 1},
                          {TestEffect::kBypass, TestEffect::kBypass, 0},
                          {-1, -1, 1},
                          {TestEffect::kCount, -1, 1},
                          {1 << 20, -1, 1}};
    for (const Case& c : cases) {
        // The counter runs on through all the rows, so each row is judged by its difference.
        const int32_t before = effect.updatesFromParameters;
        EXPECT_EQ(Send(effect, NPluginCommand::ParameterChanged, c.index), 0);
        EXPECT_EQ(effect.changedIndices[(effect.changes - 1) % 8], c.reported) << c.index;
        EXPECT_EQ(effect.updatesFromParameters - before, c.updates) << c.index;
    }
}

TEST(PluginCommands, EffectCommandsReachTheProcessingOperations) {
    TestEffect effect;
    effect.declarations[TestEffect::kGain].number.value = 4.0;
    double sampleRate = 44100.0;
    // The rate is a double and travels by address, as the arguments are integers.
    EXPECT_EQ(Send(effect, NPluginCommand::InitProcessing, 2, reinterpret_cast<intptr_t>(&sampleRate)), 7);
    EXPECT_EQ(effect.initChannels, 2);
    EXPECT_EQ(effect.initSampleRate, 44100.0);
    EXPECT_EQ(effect.updatesFromParameters, 1);
    // Setting up also carries the edited value over to the processing value, which was not set by
    // the test.
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.processingValue, 4.0);
    EXPECT_EQ(Send(effect, NPluginCommand::InitProcessing, 2, 0), -1);

    float input[3] = {1.0f, 2.0f, 3.0f};
    float output[3] = {};
    const float* inputs[1] = {input};
    float* outputs[1] = {output};
    // The first argument, the transport, is null here; this effect doesn't look at it.
    EXPECT_EQ(Send(effect, NPluginCommand::Process, 0, reinterpret_cast<intptr_t>(inputs),
                   reinterpret_cast<intptr_t>(outputs), 3),
              0);
    EXPECT_EQ(output[2], 6.0f);
    // Without channel arrays, or with a negative length, nothing is processed.
    output[2] = 0.0f;
    EXPECT_EQ(Send(effect, NPluginCommand::Process, 0, 0, reinterpret_cast<intptr_t>(outputs), 3), -1);
    EXPECT_EQ(Send(effect, NPluginCommand::Process, 0, reinterpret_cast<intptr_t>(inputs), 0, 3), -1);
    EXPECT_EQ(Send(effect, NPluginCommand::Process, 0, reinterpret_cast<intptr_t>(inputs),
                   reinterpret_cast<intptr_t>(outputs), -3),
              -1);
    // The output was reset to 0.0 above; a block that got through would have written 6.0 again.
    EXPECT_EQ(output[2], 0.0f);

    EXPECT_EQ(Send(effect, NPluginCommand::GetEffectStatus), 1);
    EXPECT_EQ(Send(effect, NPluginCommand::GetLatency), 2048);
    EXPECT_EQ(Send(effect, NPluginCommand::ProcessSilence, 480), 0);
    EXPECT_EQ(Send(effect, NPluginCommand::ProcessSilence, -1), -1);
    // The refused call must not reach the effect, or the sum would be 479.
    EXPECT_EQ(effect.silentFrames, 480);
    EXPECT_EQ(Send(effect, NPluginCommand::GetTailSize), 3);
    EXPECT_EQ(Send(effect, NPluginCommand::ProcessUpdate), 0);
    EXPECT_EQ(Send(effect, NPluginCommand::InitProcessingGUI), 0);
    EXPECT_EQ(effect.updates, 1);
    EXPECT_EQ(effect.guiInits, 1);
    // The answer is the address of the plug-in's own info, not of a copy.
    EXPECT_EQ(Send(effect, NPluginCommand::GetInfo), reinterpret_cast<intptr_t>(&effect.GetInfo()));
}

TEST(PluginCommands, StoreLoadAndRandomizeTakeTheirArgumentsByAddress) {
    TestEffect effect;
    NXMLItem item("settings");
    EXPECT_EQ(Send(effect, NPluginCommand::Store, reinterpret_cast<intptr_t>(&item)), 1);
    // Store answers 1 for success and 0 for a null item, unlike Randomize below, where 0 is
    // success and -1 the refusal.
    EXPECT_EQ(Send(effect, NPluginCommand::Store, 0), 0);
    // The attribute name is "parameter" followed by the identifier "gain"; its text is read back
    // as the number -12.0, inside the range of -24 to 24.
    item.SetAttribute("parametergain", "-12");
    EXPECT_EQ(Send(effect, NPluginCommand::Load, reinterpret_cast<intptr_t>(&item)), 1);
    EXPECT_EQ(effect.declarations[TestEffect::kGain].number.value, -12.0);
    double amount = 0.0;
    EXPECT_EQ(Send(effect, NPluginCommand::Randomize, reinterpret_cast<intptr_t>(&amount)), 0);
    EXPECT_EQ(Send(effect, NPluginCommand::Randomize, 0), -1);
}

namespace {

class DestroyedEffect : public TestEffect {
public:
    // The flag belongs to the caller, so it can be read after the effect is gone.
    explicit DestroyedEffect(bool& destroyed) : destroyed_(destroyed) {}
    ~DestroyedEffect() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

struct HostRecord {
    intptr_t request = -1;
    intptr_t value = 0;
};

// The user value is the record's address, turned back into a pointer here. The argument list is
// read unchecked, so requests sent through this callback need one.
intptr_t RecordRequest(intptr_t user, intptr_t request, NPluginCallArgs* args) {
    auto* record = reinterpret_cast<HostRecord*>(user);
    record->request = request;
    record->value = args->GetValue(0);
    return 5;
}

} // namespace

TEST(PluginCommands, HostCallbackCommandConnectsAndDestroyCommandDeletes) {
    bool destroyed = false;
    // Made with new because the Destroy command deletes it; the test must neither delete it nor
    // touch it after that command.
    auto* effect = new DestroyedEffect(destroyed);
    HostRecord record;
    // With no callback connected yet, a request answers 0.
    EXPECT_EQ(effect->SendHostRequest(NPluginRequest::StateChanged, nullptr), 0);
    // The answer is the address as an NPlugin, so the expected pointer is converted to that base
    // before the cast to an integer.
    EXPECT_EQ(Send(*effect, NPluginCommand::SetHostCallback, reinterpret_cast<intptr_t>(&record),
                   reinterpret_cast<intptr_t>(&RecordRequest)),
              reinterpret_cast<intptr_t>(static_cast<NPlugin*>(effect)));
    effect->NotifyHostPresetLoaded(-1);
    EXPECT_EQ(record.request, 3);
    // The preset index passed to the notification arrives as the first argument.
    EXPECT_EQ(record.value, -1);
    effect->NotifyHostStateChanged();
    EXPECT_EQ(record.request, 1);
    EXPECT_EQ(Send(*effect, NPluginCommand::Destroy), 0);
    EXPECT_TRUE(destroyed);
}

TEST(PluginDeclarations, ComposedNamesLeaveEmptyPartsOut) {
    EXPECT_EQ(NComposeParameterName("Band 1", "Gain"), NString("Band 1 - Gain"));
    EXPECT_EQ(NComposeParameterName("", "Gain"), NString("Gain"));
    EXPECT_EQ(NComposeParameterName("Band 1", ""), NString("Band 1"));
    EXPECT_TRUE(NComposeParameterName("", "").IsEmpty());
    NParameterDeclaration declaration;
    declaration.qualifier1 = "Left";
    declaration.qualifier2 = "Low";
    EXPECT_EQ(declaration.GetIDQualifier(), NString("Left - Low"));
}

TEST(PluginDeclarations, ClampLetsTheMinimumWinForAReversedRangeAndNaNTakeTheDefault) {
    NParameterDeclaration number;
    // The range is reversed, with minimum 10 and maximum -10, so 3 can't satisfy both limits and
    // ends at 10.
    NDeclareNumberParameter(number, "N", "n", "", 10.0, -10.0, 0.0, "", nullptr);
    number.number.value = 3.0;
    number.Clamp();
    EXPECT_EQ(number.number.value, 10.0);
    NDeclareNumberParameter(number, "N", "n", "", -24.0, 24.0, 6.0, "", nullptr);
    // NaN compares false with both limits, so comparing alone would let it through; the default of
    // 6 replaces it.
    number.number.value = std::numeric_limits<double>::quiet_NaN();
    number.Clamp();
    EXPECT_EQ(number.number.value, 6.0);

    NParameterDeclaration list;
    static const char* const kNames[] = {"a", "b", "c"};
    NDeclareListParameter(list, "L", "l", "", kNames, 3, 0);
    // Three names allow the indices 0 to 2, so 7 becomes 2 and -3 becomes 0.
    list.list.index = 7;
    list.Clamp();
    EXPECT_EQ(list.list.index, 2);
    list.list.index = -3;
    list.Clamp();
    EXPECT_EQ(list.list.index, 0);
}

namespace {

// Supplies the two operations for the preset manager template; both change nothing and report
// success.
struct PresetOwner {
    bool LoadPreset(NXMLItem&, NObject*) { return true; }
    bool StoreNewPreset(NXMLItem&, int32_t, NObject*, bool) { return true; }
};

} // namespace

TEST(PluginDeclarations, CopiesShareThePresetManagerWithoutOwningIt) {
    NParameterDeclaration original;
    auto manager = std::make_unique<NPresetManagerT<PresetOwner>>();
    manager->SetLibraryName("Bands");
    // Taken before the move below, which leaves the unique pointer empty.
    NPresetManagerBase* kept = manager.get();
    original.SetOwnPresetManager(std::move(manager));
    {
        // Copy construction and copy assignment are both tried, and the inner scope destroys both
        // copies before the original is used again.
        NParameterDeclaration copy(original);
        NParameterDeclaration assigned;
        assigned = original;
        EXPECT_EQ(copy.GetPresetManager(), kept);
        EXPECT_EQ(assigned.GetPresetManager(), kept);
    }
    // Still alive after the copies went.
    EXPECT_EQ(original.GetPresetManager()->GetLibraryName(), NString("Bands"));
    // The temporary shares the manager without owning it; assigning it back must not cost the
    // original its manager.
    original = NParameterDeclaration(original);
    EXPECT_EQ(original.GetPresetManager()->GetLibraryName(), NString("Bands"));
}
