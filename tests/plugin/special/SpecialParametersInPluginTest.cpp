/*
 * Runs the special adapters inside a real audio plug-in, where host indices, sub-blocks and editor
 * events come together. The first test edits a curve between two blocks and watches it glide
 * across the sub-blocks of the next one. The second fires events from an editor double and records
 * which host indices are sent. In both, adapters get their owner, are handed to the plug-in and
 * become reachable by index through `RebuildParameterIndex`, before any audio or event arrives. A
 * separate counting effect serves as the adapters' effect, while the plug-in is their owner.
 */
#include "SpecialParameterTestSupport.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NObject.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginAdapter.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/special/NEnvelopeParameters.h"
#include "plugin/special/NSignalGeneratorParameters.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using specialtest::CountingPlugin;

/// A plug-in that passes its audio on and notes point 2's x at every sub-block.
class CurvePlugin : public NAudioPlugin {
public:
    // Space is reserved up front so that noting a value during processing never allocates. Further
    // values are dropped once it is full.
    explicit CurvePlugin(const NEnvelope& curve) : curve_(curve) { seenX.reserve(64); }

    void SetUp() {
        for (const char* name : {"In L", "In R"})
            GetInputChannelNames().Add(name);
        for (const char* name : {"Out L", "Out R"})
            GetOutputChannelNames().Add(name);
        SetSampleRate(48000.0);
        SetMaxBlockSize(2048);
        SetChannelCounts(2, 2);
        // Comes last, once the sample rate, block size and channel counts it prepares for are set.
        InitProcessing();
    }

    std::vector<double> seenX;

protected:
    // The buffers are left alone: the test passes the same channels as input and output, so the
    // audio is already where it belongs.
    void Process(float* const*, float* const*, int32_t) override {
        if (seenX.size() < seenX.capacity())
            seenX.push_back(curve_.GetPoint(1).x);
    }

private:
    // Only a reference: the curve has to outlive the plug-in.
    const NEnvelope& curve_;
};

/// Records what the plug-in sends to the host.
class HostRecorder : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t index, double value) override { sent.emplace_back(index, value); }
    void GenerateMIDIEvent(int32_t, const uint8_t*) override {}

    std::vector<std::pair<int32_t, double>> sent;
};

TEST(SpecialParametersInPlugin, ALongBlockGlidesTheCurveAndEndsWithThePointsAsDrawn) {
    CountingPlugin effect;
    NEnvelope curve;
    curve.SetRangeX(0.0, 10.0);
    curve.SetRangeY(-1.0, 1.0);
    curve.AddEndPoints(0.0, 0.0);
    NEnvelopePoint middle;
    middle.Set(5.0, 0.5, 0.0);
    middle.flags &= ~NEnvelopePoint::kLockSides;
    // Uneven rounding is the point of this curve: the smoothness parameter has one value for both
    // sides, so a glide could easily flatten 0.9 to the left side's value.
    middle.smoothX1 = 0.2;
    middle.smoothX2 = 0.9;
    curve.InsertPoint(1, middle);

    CurvePlugin plugin(curve);
    auto parameters = std::make_unique<ParameterEnvelope>("Curve", effect, &curve, nullptr, nullptr);
    parameters->SetOwner(&plugin);
    plugin.AddAutomationAdapter(std::move(parameters));
    plugin.RebuildParameterIndex();
    plugin.SetUp();

    std::vector<float> left(1000, 0.0f);
    std::vector<float> right(1000, 0.0f);
    // Entries beyond the two channels are null.
    float* channels[NAudioPlugin::kGroupStride] = {left.data(), right.data()};
    // This short block lets the plug-in see the curve at x = 5, which gives the next block a
    // position to glide from.
    plugin.ProcessAudio(channels, channels, 64, true);

    // Between two blocks the user drags point 2 to the right and widens its left rounding in the editor,
    // keeping the wider right rounding: the next long block glides there from the values before.
    curve.GetPoint(1).x = 8.0;
    curve.GetPoint(1).smoothX1 = 0.4;
    // A copy, since the glide moves the point itself during the block.
    const NEnvelopePoint drawn = curve.GetPoint(1);
    // Clearing keeps the reserved space, so the next block still records without allocating.
    plugin.seenX.clear();
    plugin.ProcessAudio(channels, channels, 1000, true);

    ASSERT_GE(plugin.seenX.size(), 2u);
    // The glide runs from 5 to 8, so a first sub-block below 6 shows that it did not jump to the
    // target.
    EXPECT_LT(plugin.seenX.front(), 6.0) << "the block started from the old position";
    const NEnvelopePoint& after = curve.GetPoint(1);
    EXPECT_EQ(after.x, drawn.x);
    EXPECT_EQ(after.y, drawn.y);
    EXPECT_EQ(after.smoothX1, 0.4);
    EXPECT_EQ(after.smoothX2, 0.9) << "the glide kept the drawn right rounding";
    EXPECT_EQ(curve.GetPointCount(), 3);
}

/// An object editor whose change event the test fires.
class TestEditor : public NObject, public NSpecialParameterEditor {
public:
    void Actualise() override { ++actualised; }
    void Invalidate() override { ++invalidated; }
    void RepaintView(NSpecialEditorView view) override { repainted.push_back(view); }
    NEvent<NOnSpecialEditorChangeParams>& GetChangeEvent() override { return change; }

    NEvent<NOnSpecialEditorChangeParams> change;
    int actualised = 0;
    int invalidated = 0;
    std::vector<NSpecialEditorView> repainted;
};

TEST(SpecialParametersInPlugin, EditorEventsSendTheValuesTheyChanged) {
    CountingPlugin effect;
    NSignalGenerator generator;
    TestEditor editor;
    // The adapters receive the address of this pointer, not the editor. Both are declared before
    // the plug-in, which comes to own the adapters, so they outlive them.
    NObject* editorField = &editor;

    NAudioPlugin plugin;
    HostRecorder host;
    plugin.SetHostAdapter(&host);
    // Host indices: main 0-3, step types 4-35, harmonics 36-173.
    std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>> wrappers;
    wrappers.push_back(std::make_unique<ParameterSignalGenerator>("Osc", effect, generator, &editorField));
    wrappers.push_back(
        std::make_unique<ParameterSignalGeneratorStepSequencerTypes>("Osc", effect, generator, &editorField));
    wrappers.push_back(
        std::make_unique<ParameterSignalGeneratorHarmonics>("Osc", effect, generator, &editorField));
    for (auto& wrapper : wrappers) {
        // The owner is set before the move, which leaves `wrapper` null.
        wrapper->SetOwner(&plugin);
        plugin.AddAutomationAdapter(std::move(wrapper));
    }
    plugin.RebuildParameterIndex();
    for (int32_t i = 0; i < plugin.GetAutomationAdapterCount(); ++i) {
        // Connecting twice is deliberate: a second subscription would send every index twice and
        // fail the exact lists below.
        plugin.GetAutomationAdapter(i)->ConnectEvents();
        plugin.GetAutomationAdapter(i)->ConnectEvents();
    }

    struct Case {
        NSpecialEditorEvent event;
        int32_t item;
        std::vector<int32_t> indices;
    };
    // Step type 5 is at 4 + 5 = 9. Within the harmonics, the level of item 3 is 10 + 2 · 3 = 16
    // and the phase of item 63 is 10 + 2 · 63 + 1 = 137. Item 64 is past the last harmonic and
    // sends nothing. Regenerating sends only the ten settings, not the 128 levels and phases.
    const std::vector<Case> cases = {
        {NSpecialEditorEvent::RowValues, 0, {0, 1, 2, 3}},
        // The step type goes twice: a value beside it first, so that a host that drops repeats records it.
        {NSpecialEditorEvent::StepType, 5, {9, 9}},
        {NSpecialEditorEvent::HarmonicMagnitude, 3, {36 + 16}},
        {NSpecialEditorEvent::HarmonicPhase, 63, {36 + 137}},
        {NSpecialEditorEvent::HarmonicPhase, 64, {}},
        {NSpecialEditorEvent::HarmonicsRegenerated, 0, {36, 37, 38, 39, 40, 41, 42, 43, 44, 45}},
    };
    for (const Case& c : cases) {
        host.sent.clear();
        editor.change.Call(NOnSpecialEditorChangeParams{nullptr, &editor, c.event, c.item});
        std::vector<int32_t> indices;
        for (const auto& [index, value] : host.sent)
            indices.push_back(index);
        // Order and repeats count, which is how the double send of a step type is checked.
        EXPECT_EQ(indices, c.indices) << static_cast<int>(c.event) << " " << c.item;
    }

    // Adapter 1 holds the step types, so updating it refreshes the editor once and repaints the
    // step view alone.
    plugin.GetAutomationAdapter(1)->UpdateControl();
    EXPECT_EQ(editor.actualised, 1);
    ASSERT_EQ(editor.repainted.size(), 1u);
    EXPECT_EQ(editor.repainted[0], NSpecialEditorView::StepSequencer);
}

} // namespace
