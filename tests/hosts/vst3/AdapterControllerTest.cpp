/*
 * Checks the controller side of the VST3 adapter: the parameter list, values and their texts, MIDI
 * mapping, and what it reports to the host. Much of it concerns one rule about two sets of values.
 * A value the host sets on the controller is read back from there and does not touch the plug-in,
 * until a block, a report from the plug-in or a state load replaces it. Storing the state first
 * hands the values still waiting to the plug-in. The fixture initialises through the controller
 * before a test and terminates after it.
 */
#include "VST3TestHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace vst3test;

// GoogleTest builds a new fixture for each test, so values set on one adapter are not seen by the
// next.
class VST3Controller : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(adapter.Controller().initialize(nullptr), vst3::kResultOk); }
    // Also runs after a test that has terminated the controller itself, so termination can come
    // twice.
    void TearDown() override { adapter.Controller().terminate(); }

    vst3::IEditController& controller() { return adapter.Controller(); }

    AdapterHolder adapter;
};

TEST_F(VST3Controller, ListsThePluginsParametersThenBypassThenTheControllers) {
    // Ids are not list positions. The plug-in's five use 0 ... 4 for both, bypass is at position 5
    // with id 0x7FFF, and position p from 6 on has id 10000 + p - 6, so position 135 has id 10129.
    ASSERT_EQ(controller().getParameterCount(), 5 + 1 + 130);
    vst3::ParameterInfo info{};
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(controller().getParameterInfo(i, info), vst3::kResultTrue);
        EXPECT_EQ(info.id, static_cast<vst3::ParamID>(i));
        EXPECT_EQ(std::u16string(info.title),
                  u"Parameter " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(info.stepCount, i == TestParameters::kSwitch ? 1 : 0);
        // The defaults run from 0.1 to 0.5. They are compared as floats because these tenths have
        // no exact binary form.
        EXPECT_FLOAT_EQ(static_cast<float>(info.defaultNormalizedValue), 0.1f * (i + 1));
        EXPECT_EQ(info.flags, vst3::ParameterInfo::kCanAutomate);
        EXPECT_EQ(info.unitId, vst3::kRootUnitId);
        EXPECT_EQ(info.units[0], u'\0');
    }
    ASSERT_EQ(controller().getParameterInfo(5, info), vst3::kResultTrue);
    EXPECT_EQ(info.id, 0x7FFFu);
    EXPECT_EQ(std::u16string(info.title), u"Bypass");
    EXPECT_EQ(info.stepCount, 1);
    // In VST3 this is the flag for automation together with the one that marks the bypass
    // parameter.
    EXPECT_EQ(info.flags, 0x10001);
    ASSERT_EQ(controller().getParameterInfo(6, info), vst3::kResultTrue);
    EXPECT_EQ(info.id, 10000u);
    // Titles count from 1 and ids from 10000, so the last one, 10129, is "Controller 130".
    EXPECT_EQ(std::u16string(info.title), u"Controller 1");
    EXPECT_EQ(info.flags, 0);
    ASSERT_EQ(controller().getParameterInfo(135, info), vst3::kResultTrue);
    EXPECT_EQ(info.id, 10129u);
    EXPECT_EQ(std::u16string(info.title), u"Controller 130");
    // The list has 136 entries, so 136 is the first position past its end.
    EXPECT_EQ(controller().getParameterInfo(136, info), vst3::kInvalidArgument);
    EXPECT_EQ(controller().getParameterInfo(-1, info), vst3::kInvalidArgument);
}

TEST_F(VST3Controller, AnswersThePluginsValuesUntilTheHostSetsOne) {
    // Nothing has been set by the host yet, so the plug-in's own value is answered.
    EXPECT_EQ(controller().getParamNormalized(1), 0.2);
    adapter.plugin->SetBypass(true);
    EXPECT_EQ(controller().getParamNormalized(0x7FFF), 1.0);
    EXPECT_EQ(controller().getParamNormalized(10005), 0.0);
    // 5 is the list position of bypass but the id of nothing, and an unknown id reads as 0.
    EXPECT_EQ(controller().getParamNormalized(5), 0.0);

    EXPECT_EQ(controller().setParamNormalized(1, 0.7), vst3::kResultTrue);
    EXPECT_EQ(adapter.plugin->parameters->values[1], 0.2) << "values reach the plug-in through process only";
    // The refused NaN must not disturb the value set before it, which still reads 0.7.
    EXPECT_EQ(controller().setParamNormalized(1, std::numeric_limits<double>::quiet_NaN()),
              vst3::kResultFalse);
    EXPECT_EQ(controller().getParamNormalized(1), 0.7);
    EXPECT_EQ(controller().setParamNormalized(777, 0.5), vst3::kResultFalse);
    // Plain and normalised values are the same here, so both conversions return their input.
    EXPECT_EQ(controller().normalizedParamToPlain(1, 0.3), 0.3);
    EXPECT_EQ(controller().plainParamToNormalized(1, 0.3), 0.3);
}

TEST_F(VST3Controller, ReadsBackWhatTheHostSetLastUntilThePluginChangesItOrAStateLoads) {
    TestPlugin& plugin = *adapter.plugin;
    MemoryStream stored;
    // Kept for the reloads further down, which have to bring these first values back.
    ASSERT_EQ(adapter.Component().getState(&stored), vst3::kResultOk); // 0.1 ... 0.5, not bypassed

    // Set on the controller and never processed: read back as set, out of range limited to 0 ... 1.
    struct Set {
        vst3::ParamID id;
        double value;
        double readBack;
    };
    // 7.0 is limited to 1.0, and 0.75 for bypass is read back as given, not rounded to on or off.
    // The MIDI controller ids accept a value but go on reading 0.
    const Set sets[] = {{0, 0.55, 0.55},      {2, 1.0, 1.0},     {3, 7.0, 1.0},
                        {0x7FFF, 0.75, 0.75}, {10007, 0.5, 0.0}, {10129, 1.0, 0.0}};
    for (const Set& set : sets) {
        EXPECT_EQ(controller().setParamNormalized(set.id, set.value), vst3::kResultTrue) << set.id;
        EXPECT_EQ(controller().getParamNormalized(set.id), set.readBack) << set.id;
    }
    // The 0.75 set on the controller has not reached the plug-in, because no block has run.
    EXPECT_FALSE(plugin.IsBypassed());

    // A block's change is the value the host set last.
    ParameterChanges changes;
    // Two changes in one block: the later one, 0.35, replaces the 0.55 set on the controller.
    changes.Add(0, {0.9, 0.35});
    StereoBlock block(16);
    block.data.inputParameterChanges = &changes;
    adapter.Processor().process(block.data);
    EXPECT_EQ(controller().getParamNormalized(0), 0.35);

    // The plug-in's own changes count from the moment it reports them, with a handler or without.
    plugin.parameters->values[2] = 0.0;
    // The report drops the host's 1.0 for this parameter alone. Changing the plug-in's value
    // without it would leave 1.0 as the answer.
    adapter->SendAutomation(2, 0.0);
    EXPECT_EQ(controller().getParamNormalized(2), 0.0);
    adapter->SendBypassAutomation(false);
    EXPECT_EQ(controller().getParamNormalized(0x7FFF), 0.0);
    EXPECT_EQ(controller().getParamNormalized(3), 1.0) << "another parameter keeps what the host set";

    // A state load, through either side, refreshes every value.
    controller().setParamNormalized(4, 0.05);
    controller().setParamNormalized(0x7FFF, 1.0);
    // Put back to the start, so that the load reads the state from its first byte.
    stored.position = 0;
    ASSERT_EQ(adapter.Component().setState(&stored), vst3::kResultOk);
    for (vst3::ParamID id = 0; id < TestParameters::kCount; ++id)
        EXPECT_DOUBLE_EQ(controller().getParamNormalized(id), 0.1 * (id + 1)) << id;
    EXPECT_EQ(controller().getParamNormalized(0x7FFF), 0.0);

    // Set anew so that the load through `setComponentState` has something to replace: 0.95 has to
    // give way to the stored 0.2.
    controller().setParamNormalized(1, 0.95);
    stored.position = 0;
    EXPECT_EQ(controller().setComponentState(&stored), vst3::kResultOk);
    EXPECT_DOUBLE_EQ(controller().getParamNormalized(1), 0.2);
    EXPECT_EQ(controller().setComponentState(nullptr), vst3::kInvalidArgument);

    // A state that cannot be read loads nothing and refreshes nothing.
    controller().setParamNormalized(1, 0.95);
    MemoryStream junk;
    junk.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(adapter.Component().setState(&junk), vst3::kResultFalse);
    EXPECT_EQ(controller().getParamNormalized(1), 0.95);
}

TEST_F(VST3Controller, TheStoredStateHoldsTheValuesTheHostSet) {
    TestPlugin& plugin = *adapter.plugin;
    // This value and bypass are set on the controller only, so nothing but storing the state can
    // bring them to the plug-in.
    controller().setParamNormalized(0, 0.55);
    controller().setParamNormalized(0x7FFF, 1.0);
    // Delivered by a block after being set on the controller: the block's value stands.
    controller().setParamNormalized(1, 0.65);
    ParameterChanges changes;
    changes.Add(1, {0.25});
    StereoBlock block(16);
    block.data.inputParameterChanges = &changes;
    adapter.Processor().process(block.data);
    // Changed by the plug-in after being set: the plug-in's value stands.
    controller().setParamNormalized(3, 0.15);
    plugin.parameters->values[3] = 0.85;
    adapter->SendAutomation(3, 0.85);
    // Taken after the block, so a higher count later can only come from storing the state.
    const std::array<int, TestParameters::kCount> setsBefore = plugin.parameters->sets;

    MemoryStream state;
    ASSERT_EQ(adapter.Component().getState(&state), vst3::kResultOk);
    // 0.55 was still waiting and is delivered now, 0.25 came with the block, and 0.85 was reported
    // by the plug-in. The third and fifth were never touched and keep their defaults, 0.3 and 0.5.
    const std::array<double, TestParameters::kCount> stored{0.55, 0.25, 0.3, 0.85, 0.5};
    EXPECT_EQ(plugin.parameters->values, stored) << "the plug-in uses what it stored";
    EXPECT_TRUE(plugin.IsBypassed());
    EXPECT_EQ(plugin.parameters->sets[0], setsBefore[0] + 1);
    EXPECT_EQ(plugin.parameters->sets[1], setsBefore[1]) << "delivered once only";

    MemoryStream again;
    // Nothing waits any more, so storing again sets no parameter and gives the same bytes.
    ASSERT_EQ(adapter.Component().getState(&again), vst3::kResultOk);
    EXPECT_EQ(again.bytes, state.bytes);
    EXPECT_EQ(plugin.parameters->sets[0], setsBefore[0] + 1) << "delivered once only";

    AdapterHolder other;
    ASSERT_EQ(other.Component().initialize(nullptr), vst3::kResultOk);
    // A value still waiting when a state is loaded must give way to it: 0.55 has to be read below,
    // not 0.0.
    other.Controller().setParamNormalized(0, 0.0);
    ASSERT_EQ(other.Component().setState(&state), vst3::kResultOk);
    for (vst3::ParamID id = 0; id < TestParameters::kCount; ++id)
        EXPECT_DOUBLE_EQ(other.Controller().getParamNormalized(id), stored[id]) << id;
    EXPECT_EQ(other.Controller().getParamNormalized(0x7FFF), 1.0);
}

TEST_F(VST3Controller, ShowsAndReadsValueTextsForEveryListedId) {
    vst3::String128 text = {};
    ASSERT_EQ(controller().getParamStringByValue(3, 0.25, text), vst3::kResultOk);
    EXPECT_EQ(std::u16string(text), u"3:0.250");
    ASSERT_EQ(controller().getParamStringByValue(0x7FFF, 1.0, text), vst3::kResultOk);
    EXPECT_EQ(std::u16string(text), u"On");
    // MIDI controller values are shown on the scale 0 ... 127, so 1.0 reads "127".
    ASSERT_EQ(controller().getParamStringByValue(10007, 1.0, text), vst3::kResultOk);
    EXPECT_EQ(std::u16string(text), u"127");
    // As with the values, 5 is a position in the list but no id.
    EXPECT_EQ(controller().getParamStringByValue(5, 0.5, text), vst3::kInvalidArgument);
    EXPECT_EQ(controller().getParamStringByValue(1, std::nan(""), text), vst3::kInvalidArgument);

    struct Case {
        vst3::ParamID id;
        const char16_t* text;
        vst3::tresult answer;
        double value;
    };
    // The plug-in's texts count as percent: "40" gives 0.4, and "250" is limited to 1.0. Bypass
    // ignores the leading blank and the case of " on". An unreadable text and an unknown id get
    // different answers.
    const Case cases[] = {
        {2, u"40", vst3::kResultOk, 0.4},        {2, u"250", vst3::kResultOk, 1.0},
        {0x7FFF, u"Off", vst3::kResultOk, 0.0},  {0x7FFF, u" on", vst3::kResultOk, 1.0},
        {10001, u"127", vst3::kResultOk, 1.0},   {10001, u"x", vst3::kResultFalse, -1.0},
        {6, u"1", vst3::kInvalidArgument, -1.0},
    };
    for (const Case& c : cases) {
        // The interface takes a pointer to writable characters, so the literal is copied first.
        std::u16string copy = c.text;
        // Lies outside 0 ... 1, so a failed call that wrote any valid value would be noticed.
        double value = -1.0;
        EXPECT_EQ(controller().getParamValueByString(c.id, copy.data(), value), c.answer) << c.id;
        EXPECT_EQ(value, c.value) << c.id;
    }
}

TEST_F(VST3Controller, CutsLongTextsToTheHostsField) {
    class LongTexts final : public TestPlugin {
    public:
        NString GetParameterValueNameFrom01(int32_t, double) const override {
            NString text;
            // 300 characters against a field of 128: 127 are kept and the last place holds the
            // terminator.
            text.AppendRepeated(u'x', 300);
            return text;
        }
    };
    AdapterHolder other(std::make_unique<LongTexts>());
    ASSERT_EQ(other.Controller().initialize(nullptr), vst3::kResultOk);
    // Two fields in a row: writing past the first lands in the second, whose '#' filling would
    // then be gone.
    vst3::String128 fields[2];
    std::fill(&fields[0][0], &fields[0][0] + 256, u'#');
    ASSERT_EQ(other.Controller().getParamStringByValue(0, 0.5, fields[0]), vst3::kResultOk);
    EXPECT_EQ(std::u16string(fields[0]), std::u16string(127, u'x'));
    EXPECT_EQ(fields[1][0], u'#') << "nothing written past the field";
}

TEST_F(VST3Controller, MapsMidiControllersToTheirParameters) {
    struct Case {
        int16_t controller;
        vst3::tresult answer;
        vst3::ParamID id;
    };
    // The id is 10000 plus the controller number. 130 numbers are known, 0 ... 129, so 130 and -1
    // are the first ones outside, and for them the id stays 0.
    const Case cases[] = {{7, vst3::kResultTrue, 10007},
                          {129, vst3::kResultTrue, 10129},
                          {0, vst3::kResultTrue, 10000},
                          {130, vst3::kResultFalse, 0},
                          {-1, vst3::kResultFalse, 0}};
    vst3::IMidiMapping& mapping = *adapter.adapter;
    for (const Case& c : cases) {
        vst3::ParamID id = 0;
        EXPECT_EQ(mapping.getMidiControllerAssignment(0, 5, c.controller, id), c.answer) << c.controller;
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(VST3Controller, ReportsAutomationThroughPerformEditOnly) {
    adapter->SendAutomation(1, 0.5); // no handler yet: nothing to do
    ComponentHandler handler;
    ASSERT_EQ(controller().setComponentHandler(&handler), vst3::kResultTrue);
    EXPECT_EQ(handler.references.load(), 2u) << "the handler is held while it is set";
    // Of these six reports three become edits. 1.5 is limited to 1.0, while NaN and the indices 5
    // and -1, which name none of the plug-in's parameters, are dropped.
    adapter->SendAutomation(1, 0.5);
    adapter->SendAutomation(2, 1.5);
    adapter->SendAutomation(3, std::nan(""));
    adapter->SendAutomation(5, 0.5);
    adapter->SendAutomation(-1, 0.5);
    adapter->SendBypassAutomation(true);
    const std::vector<std::pair<vst3::ParamID, double>> expected = {{1, 0.5}, {2, 1.0}, {0x7FFF, 1.0}};
    EXPECT_EQ(handler.edits, expected);

    ComponentHandler next;
    ASSERT_EQ(controller().setComponentHandler(&next), vst3::kResultTrue);
    // The old handler is back to its own single reference, so replacing one releases it at once.
    EXPECT_EQ(handler.references.load(), 1u);
    EXPECT_EQ(next.references.load(), 2u);
    controller().terminate();
    EXPECT_EQ(next.references.load(), 1u) << "termination lets the handler go";
}

TEST_F(VST3Controller, AsksForALatencyRestartExceptWhileActivating) {
    ComponentHandler handler;
    ASSERT_EQ(controller().setComponentHandler(&handler), vst3::kResultTrue);
    // A change while the plug-in is not being activated: it must lead to exactly one restart
    // request.
    adapter.plugin->latency = 4096;
    adapter.plugin->InitProcessing();
    adapter.plugin->UpdateLatency();
    EXPECT_EQ(handler.restarts, std::vector<int32_t>{vst3::IComponentHandler::kLatencyChanged});
    // The handler is local and goes before the fixture's adapter does. Left set, it would be
    // released by the terminate in TearDown after its end.
    controller().setComponentHandler(nullptr);

    // Reports its latency from inside the processing set-up, which activation runs. A host that is
    // activating asks for the latency itself, so no restart may be requested then.
    class ReportingPlugin final : public TestPlugin {
    public:
        void InitProcessing() override {
            TestPlugin::InitProcessing();
            // The set-up can be called on a plug-in that no adapter has taken yet.
            if (GetHostAdapter() != nullptr)
                GetHostAdapter()->ReportLatency();
        }
    };
    AdapterHolder other(std::make_unique<ReportingPlugin>());
    ASSERT_EQ(other.Component().initialize(nullptr), vst3::kResultOk);
    ComponentHandler otherHandler;
    other.Controller().setComponentHandler(&otherHandler);
    ASSERT_EQ(other.Component().setActive(true), vst3::kResultOk);
    EXPECT_TRUE(otherHandler.restarts.empty());
    // Declared after `other`, the handler is destroyed first, so it has to be taken off here.
    other.Controller().setComponentHandler(nullptr);
}

TEST_F(VST3Controller, AsksTheFrameForAResizeOnlyWhenThereIsAnEditor) {
    // Only counts the calls; it would agree to any size, so a false answer below cannot come from
    // the frame.
    class Frame final : public HostObject<vst3::IPlugFrame> {
    public:
        vst3::tresult NT_VST3_CALL resizeView(vst3::IPlugView*, vst3::ViewRect*) override {
            ++calls;
            return vst3::kResultTrue;
        }
        int calls = 0;
    } frame;
    EXPECT_FALSE(adapter->ChangeEditorSize({600, 500}));
    // A frame is there but no view, so there is nothing to resize and the frame must not be asked.
    adapter->SetEditorFrame(nullptr, &frame);
    EXPECT_FALSE(adapter->ChangeEditorSize({600, 500}));
    EXPECT_EQ(frame.calls, 0);
    // The frame is local and the adapter outlives it, so its pointer is withdrawn before the test
    // ends.
    adapter->SetEditorFrame(nullptr, nullptr);
}

TEST_F(VST3Controller, AnswersOneRootUnitAndTheSecondControllerInterface) {
    vst3::IUnitInfo& units = *adapter.adapter;
    EXPECT_EQ(units.getUnitCount(), 1);
    vst3::UnitInfo unit{};
    ASSERT_EQ(units.getUnitInfo(0, unit), vst3::kResultTrue);
    EXPECT_EQ(unit.id, vst3::kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, vst3::kNoParentUnitId);
    EXPECT_EQ(unit.programListId, vst3::kNoProgramListId);
    EXPECT_EQ(units.getUnitInfo(1, unit), vst3::kInvalidArgument);
    EXPECT_EQ(units.getProgramListCount(), 0);
    // For this plug-in even the view type a host asks for by default gets null, so a host has to
    // check the answer.
    EXPECT_EQ(controller().createView("editor"), nullptr);
    vst3::IEditController2& second = *adapter.adapter;
    EXPECT_EQ(second.setKnobMode(2), vst3::kResultTrue);
    // The argument asks only whether help exists, and the answer is no.
    EXPECT_EQ(second.openHelp(1), vst3::kResultFalse);
}

} // namespace
