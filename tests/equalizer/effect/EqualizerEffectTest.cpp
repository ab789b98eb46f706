/*
 * Exercises the equalizer effect through the entry points a host uses: set-up by command,
 * parameter and curve changes, block processing, automation wrappers and stored XML state. A curve
 * point holds log10 of a frequency and a fraction of the Range parameter, so y = 0.5 at a Range of
 * 24 means +12 dB. Range, phase, quality and the drawn curve reach the filter through
 * UpdateFromParameters, while a new gain is picked up by the next Process call. The effect keeps
 * its audio buffers between calls, so successive runs through one instance form one continuous
 * stream. Output is compared with the input delayed by the reported latency, or with gains worked
 * out from the curve.
 */
#include "AllocationCounter.h"
#include "data/module/NPluginCallArgs.h"
#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelope.h"
#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"
#include "foundation/events/NEventProcessor.h"
#include "plugin/special/NSpecialParameterFactory.h"
#include "plugin/special/NSpecialParameterLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Effect = NPlotShaperAudioEffectPlugin;

/// An equalizer prepared for processing as a host prepares it (command 100).
std::unique_ptr<Effect> Prepared(int channels, double rate, int quality = 2) {
    auto effect = std::make_unique<Effect>();
    // The quality goes in before the command so that set-up already sees it; GetLatency then
    // reports that quality's frame size, for example 8192 for quality 2 and 2048 for quality 0.
    effect->GetDeclaration(Effect::kQuality).list.index = quality;
    // The sample rate travels as the address of the local parameter, which stays alive until
    // Dispatch returns.
    NPluginCallArgs args(NPluginCallArgs::Kind::Plain, channels, NPluginCallArgs::Kind::Plain,
                         reinterpret_cast<intptr_t>(&rate));
    effect->Dispatch(static_cast<intptr_t>(NPluginCommand::InitProcessing), &args);
    return effect;
}

/// Runs `input` (one channel, copied to every channel) through the effect in blocks of `block` frames,
/// in place or not, and returns channel 0's output.
std::vector<float> Filter(Effect& effect, const std::vector<float>& input, int block, bool inPlace = false) {
    // Works on copies, so the caller's input survives an in-place run. The effect is not reset:
    // the first samples returned still come from audio given to it in an earlier call. The block
    // size must be positive, since it is the loop's step.
    const int channels = effect.GetChannelCount();
    std::vector<std::vector<float>> in(channels, input);
    std::vector<std::vector<float>> out(channels, std::vector<float>(input.size()));
    std::vector<const float*> inputs(channels);
    std::vector<float*> outputs(channels);
    for (size_t offset = 0; offset < input.size(); offset += block) {
        // The last block is cut to what remains: 40000 samples in blocks of 77 make 519 full
        // blocks and one of 37.
        const int n = static_cast<int>(std::min<size_t>(block, input.size() - offset));
        for (int c = 0; c < channels; ++c) {
            inputs[c] = in[c].data() + offset;
            // In place, input and output pointers are equal, so each block overwrites its own
            // source and the result ends up in the input copies.
            outputs[c] = (inPlace ? in[c].data() : out[c].data()) + offset;
        }
        effect.Process(nullptr, inputs.data(), outputs.data(), n);
    }
    return inPlace ? in[0] : out[0];
}

// A linear congruential generator with a fixed seed: each call restarts the same sequence, so two
// calls with equal lengths give equal signals and failures can be repeated.
std::vector<float> Noise(size_t length) {
    std::vector<float> signal(length);
    uint32_t state = 12345;
    for (float& s : signal) {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones in such a generator, leaves 0 to 2^24 −
        // 1. Subtracting 2^23 centres that, and the scaling brings it into −0.5 up to just below
        // 0.5. Values of this size convert to float exactly.
        s = static_cast<float>(static_cast<int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 23) *
            0.5f;
    }
    return signal;
}

/// The curve through `points` (x log10 Hz, y), straight segments.
void Draw(Effect& effect, const std::vector<std::pair<double, double>>& points) {
    NEnvelope& envelope = effect.GetShapeEnvelope();
    // The old points go first, otherwise the new ones would be added to the curve already there.
    envelope.ClearPoints();
    for (const auto& [x, y] : points)
        envelope.AddPoint(x, y, 0.0);
    // Rebuilds the filter now, so callers can read its gains straight away. Range and phase set
    // before Draw are taken in by the same rebuild.
    effect.UpdateFromParameters();
}

TEST(EqualizerEffect, AFreshEqualizerHasItsDefaults) {
    Effect effect;
    EXPECT_EQ(effect.GetDeclaration(Effect::kRange).number.value, 24.0);
    EXPECT_EQ(effect.GetDeclaration(Effect::kGain).number.value, 0.0);
    EXPECT_EQ(effect.GetDeclaration(Effect::kPhase).number.value, 0.0);
    EXPECT_EQ(effect.GetDeclaration(Effect::kQuality).list.index, 2);
    EXPECT_TRUE(effect.GetDeclaration(Effect::kGain).HasFlag(NParameterFlag::kGain));
    // Gain needs no filter rebuild because Process applies it as a level ramp, whereas a new
    // quality has to go through UpdateFromParameters.
    EXPECT_FALSE(effect.GetDeclaration(Effect::kGain).HasFlag(NParameterFlag::kNeedsUpdate));
    EXPECT_TRUE(effect.GetDeclaration(Effect::kQuality).HasFlag(NParameterFlag::kNeedsUpdate));
    const NEnvelope& curve = effect.GetShapeEnvelope();
    ASSERT_EQ(curve.GetPointCount(), 2);
    EXPECT_TRUE(curve.IsFlatAt(0.0));
    EXPECT_EQ(curve.GetMinX(), Effect::kMinX);
    EXPECT_EQ(curve.GetMaxX(), Effect::kMaxX);
    EXPECT_FALSE(effect.GetAnalyzer().Settings().enabled);
    EXPECT_EQ(effect.GetAnalyzer().Settings().alpha, 0.5);
    // This is the latency before any set-up; the same default quality reports 8192 once the effect
    // has been prepared.
    EXPECT_EQ(effect.GetLatency(), 1024);
    EXPECT_EQ(effect.GetGainAxisMaximum(), 24.0);
}

// One function serves both directions: given a default NString it returns the value as text, and
// given text it writes the parsed value into the declaration passed to it.
TEST(EqualizerEffect, PhaseReadsAndParsesAsAPercentage) {
    Effect effect;
    NParameterDeclaration& phase = effect.GetDeclaration(Effect::kPhase);
    ASSERT_NE(phase.textFunction, nullptr);
    for (const double value : {0.0, 0.5, 1.25, 2.0}) {
        phase.number.value = value;
        const NString text = phase.textFunction(phase, NString());
        NParameterDeclaration parsed(phase);
        // A value outside the tested ones, so a parse that stores nothing cannot pass by leaving
        // the copied value in place.
        parsed.number.value = -1.0;
        parsed.textFunction(parsed, text);
        EXPECT_NEAR(parsed.number.value, value, 1e-12) << value;
    }
    // A typed number is a percentage.
    phase.textFunction(phase, "75");
    EXPECT_EQ(phase.number.value, 0.75);
}

TEST(EqualizerEffect, CommandsAnswerAsTheEffectInterfaceSays) {
    auto effect = Prepared(2, 44100.0);
    // No arguments are passed, so each of these commands has to answer without reading them.
    const auto send = [&](int command) { return effect->Dispatch(command, nullptr); };
    EXPECT_EQ(send(102), 1);
    // The same number GetLatency reports for quality 2.
    EXPECT_EQ(send(103), 8192);
    EXPECT_EQ(send(105), 0);
    EXPECT_EQ(send(107), 0);
    // 99 and 108 answer −1, which a caller can tell apart from the 0 that 105 and 107 give.
    EXPECT_EQ(send(99), -1);
    EXPECT_EQ(send(108), -1);
}

TEST(EqualizerEffect, AFlatCurveDelaysTheInputByTheReportedLatencyAtEveryQuality) {
    const std::vector<float> input = Noise(40000);
    for (int quality = 0; quality < 5; ++quality) {
        // The sizes cover single samples, a length that does not divide the frame size, a common
        // host block, and one longer than an 8192-sample frame, where a single call has to get
        // through more than a frame of audio. Only the runs with 77 work in place.
        for (const int block : {1, 77, 512, 10000}) {
            auto effect = Prepared(2, 48000.0, quality);
            const int latency = effect->GetLatency();
            ASSERT_EQ(latency, NEqualizerFramingFor(quality).size);
            // The input must be longer than two frames or the loop below would check nothing; at
            // 8192 samples of latency it compares samples 16384 to 39999.
            const std::vector<float> output = Filter(*effect, input, block, block == 77);
            // The first N − hop samples fade in; from 2N on the output is the input of N samples before.
            for (size_t t = 2 * latency; t < input.size(); ++t)
                ASSERT_NEAR(output[t], input[t - latency], 2e-5)
                    << "quality " << quality << ", block " << block;
        }
    }
}

/// The measured response at `hz` of the impulse response that starts `delay` samples late.
std::complex<long double> MeasuredResponse(const std::vector<float>& response, double rate, double hz,
                                           int delay) {
    // Evaluates the Fourier sum at one frequency in long double. Time is counted from `delay`,
    // which removes the linear phase of the latency: a lone 1 at t = delay gives exactly 1 with
    // angle 0. The cast comes before the subtraction, so samples earlier than the delay get
    // negative times instead of wrapping round.
    std::complex<long double> sum = 0;
    const long double w = 2.0L * std::numbers::pi_v<long double> * hz / rate;
    for (size_t t = 0; t < response.size(); ++t)
        sum += static_cast<long double>(response[t]) *
               std::polar(1.0L, -w * (static_cast<long double>(t) - delay));
    return sum;
}

TEST(EqualizerEffect, ADrawnCurvesMeasuredGainAndPhaseFollowTheCurve) {
    const double rate = 48000.0;
    const double range = 12.0;
    // Straight segments over log frequency: −6 dB at 20 Hz, +6 dB at 1 kHz, 0 dB at 20 kHz.
    const std::vector<std::pair<double, double>> points = {
        {Effect::kMinX, -0.5}, {3.0, 0.5}, {Effect::kMaxX, 0.0}};
    const auto curve = [&](long double x) -> long double {
        if (x <= 3.0L)
            return -0.5L + (x - Effect::kMinX) / (3.0L - Effect::kMinX);
        return 0.5L - 0.5L * (x - 3.0L) / (Effect::kMaxX - 3.0L);
    };
    // The curve's derivative per decade of frequency. With kMinX at log10(20), about 1.301, it is
    // about 0.589 below 1 kHz and −0.384 above.
    const auto slope = [&](long double x) -> long double {
        return x <= 3.0L ? 1.0L / (3.0L - Effect::kMinX) : -0.5L / (Effect::kMaxX - 3.0L);
    };
    for (int quality = 0; quality < kEqualizerQualityCount; ++quality) {
        for (const double phase : {0.0, 1.0}) {
            auto effect = Prepared(1, rate, quality);
            // Range and phase must be set before Draw, whose update builds the filter from them.
            effect->GetDeclaration(Effect::kRange).number.value = range;
            effect->GetDeclaration(Effect::kPhase).number.value = phase;
            Draw(*effect, points);
            const int n = effect->GetLatency();
            ASSERT_EQ(n, NEqualizerFramingFor(quality).size);
            // An impulse well after the fade-in; the response spans the frame around it.
            const int at = 3 * n;
            // The impulse sits at 3n, which leaves 5n samples for the response; it is centred n
            // samples after the impulse, so its tail fits well inside.
            std::vector<float> input(8 * n, 0.0f);
            input[at] = 1.0f;
            const std::vector<float> output = Filter(*effect, input, 512);
            const std::vector<float> response(output.begin() + at, output.end());
            // Bins of the smallest frame (k × 48000 / 2048 Hz: k = 4, 8, 21, 128, 341), and so of every
            // frame:
            // the filter is defined on the bins, and between them the response is the frames' interpolation.
            for (const double hz : {93.75, 187.5, 492.1875, 3000.0, 7992.1875}) {
                const long double x = std::log10(static_cast<long double>(hz));
                const std::complex<long double> h = MeasuredResponse(response, rate, hz, n);
                const double measuredDb = 20.0 * std::log10(static_cast<double>(std::abs(h)));
                EXPECT_NEAR(measuredDb, static_cast<double>(range * curve(x)), 0.1)
                    << hz << " Hz, phase " << phase << ", quality " << quality;
                // The expected angle is proportional to the curve's slope in dB per decade. At
                // full phase and a Range of 12 it is −0.1 × 12 × 0.589, about −0.71 rad, below 1
                // kHz and about +0.46 rad above. Both lie well inside ±π, so std::arg does not
                // wrap. At phase 0 the filter must not turn the signal at all.
                const double drawnAngle = static_cast<double>(-0.1L * phase * range * slope(x));
                EXPECT_NEAR(static_cast<double>(std::arg(h)), drawnAngle, 0.02)
                    << hz << " Hz, phase " << phase << ", quality " << quality;
            }
        }
    }
}

TEST(EqualizerEffect, AGainChangeRampsLinearlyInAmplitudeOverTheBlock) {
    auto effect = Prepared(1, 48000.0, 0);
    const int n = effect->GetLatency();
    const std::vector<float> steady(4 * n, 0.5f);
    // Four frames of a constant take the output past the fade-in. With a flat curve the delayed
    // input is then the same constant, so the latency plays no part in the comparisons below.
    Filter(*effect, steady, 512);
    effect->GetDeclaration(Effect::kGain).number.value = 6.0;
    const int block = 1000;
    // Input length and block size are equal, so this is a single Process call and the ramp spans
    // exactly these samples.
    const std::vector<float> output = Filter(*effect, std::vector<float>(block, 0.5f), block);
    // +6 dB is a factor of about 1.995. The ramp starts at 1 on sample 0, is at about 1.498 on
    // sample 500, and would reach the full factor on sample 1000, the first of the next block.
    const double end = std::pow(10.0, 6.0 / 20.0);
    for (int i = 0; i < block; ++i)
        ASSERT_NEAR(output[i], 0.5 * (1.0 + (end - 1.0) * i / block), 1e-4) << i;
    // The next block keeps +6 dB.
    const std::vector<float> next = Filter(*effect, std::vector<float>(64, 0.5f), 64);
    EXPECT_NEAR(next[63], 0.5 * end, 1e-4);
}

TEST(EqualizerEffect, AQualityChangeSwitchesPreparedProcessorsWithoutAllocating) {
    auto effect = Prepared(2, 48000.0, 2);
    ASSERT_EQ(effect->GetLatency(), 8192);
    const std::vector<float> input = Noise(30000);
    Filter(*effect, input, 256);

    // Very high keeps the size and the buffered audio: only the overlap changes.
    effect->GetDeclaration(Effect::kQuality).list.index = 3;
    effect->UpdateFromParameters();
    EXPECT_EQ(effect->GetLatency(), 8192);
    EXPECT_EQ(effect->GetProcessor(0).Overlap(), 8);
    // The effect still holds the last 8192 samples of the previous run, so this run begins with
    // them: output[10] is input[30000 − 8192 + 10], that is input[21818].
    std::vector<float> output = Filter(*effect, input, 256);
    EXPECT_NEAR(output[10], input[input.size() - 8192 + 10], 2e-5) << "the audio before the change goes on";

    // Low takes another size at once, from processors that set-up prepared, and starts them empty; the
    // output lags by the new latency.
    std::vector<float> left = input;
    std::vector<float> right = input;
    const float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {left.data(), right.data()};
    {
        // The counter lives in its own scope, and the buffers are made before it, so only the
        // parameter update and the block are counted and not the test's own vectors.
        ffttest::AllocationCounter counter;
        effect->GetDeclaration(Effect::kQuality).list.index = 0;
        effect->UpdateFromParameters();
        effect->Process(nullptr, inputs, outputs, 4096);
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(effect->GetLatency(), 2048);
    output = Filter(*effect, input, 256);
    for (size_t t = 2 * 2048; t < input.size(); ++t)
        ASSERT_NEAR(output[t], input[t - 2048], 2e-5) << t;
}

TEST(EqualizerEffect, SteadyProcessingAndAMovingGainAllocateNothing) {
    auto effect = Prepared(2, 48000.0, 4);
    std::vector<float> left = Noise(4096);
    std::vector<float> right = Noise(4096);
    const float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {left.data(), right.data()};
    const auto block = [&](int frames) { effect->Process(nullptr, inputs, outputs, frames); };
    // One large block runs before counting starts, so the figure describes steady processing and
    // not the first call.
    block(4096);
    ffttest::AllocationCounter counter;
    for (int i = 0; i < 8; ++i)
        block(512);
    // Moves the gain without UpdateFromParameters, so the next block has to ramp; that ramp and
    // the silent run must not allocate either.
    effect->GetDeclaration(Effect::kGain).number.value = -3.0;
    block(333);
    effect->ProcessSilence(1000);
    EXPECT_EQ(counter.Count(), 0);
}

TEST(EqualizerEffect, AGlidingOrAutomatedCurveRebuildsWithoutAllocating) {
    auto effect = Prepared(2, 48000.0, 2);
    // Four points are drawn first, so points 2 and 3, which the automation moves, exist as inner
    // points of the curve.
    Draw(*effect, {{Effect::kMinX, 0.0}, {2.0, 0.4}, {3.0, -0.3}, {Effect::kMaxX, 0.0}});
    auto wrappers = NCreateSpecialParameterWrappers(*effect, effect->GetInfo().GetSpecialDeclarations()[0]);
    NAudioPlugin::AutomationAdapter& shape = *wrappers[0];
    std::vector<float> left = Noise(512);
    std::vector<float> right = Noise(512);
    const float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {left.data(), right.data()};
    const auto automate = [&] {
        // A glide: silent steps of point 2's Y, one rebuild per sub-block.
        shape.SetParameterInterpolating(5, true);
        for (int step = 0; step < 8; ++step) {
            // Parameters come four to a point, with Y at 4 × (point − 1) + 1: index 5 is point 2's
            // Y and 9 is point 3's, followed by its curvature at 10. A silent set is followed here
            // by an explicit update, while the later sets that are not silent go without one.
            shape.SetParameter(5, 0.5 + 0.05 * step, true);
            effect->UpdateFromParameters();
            effect->Process(nullptr, inputs, outputs, 64);
        }
        shape.SetParameterInterpolating(5, false);
        // A host moving point 3's Y and curvature.
        shape.SetParameter(9, 0.5, false);
        shape.SetParameter(10, 0.2, false);
        effect->Process(nullptr, inputs, outputs, 512);
    };
    // From the curve's first change on, whatever kinds of segment it makes.
    ffttest::AllocationCounter counter;
    automate();
    // The second pass starts from the curve the first one left, so the jump back to the glide's
    // start is covered too.
    automate();
    EXPECT_EQ(counter.Count(), 0);
}

TEST(EqualizerEffect, AHostSetOfACurvePointRebuildsTheFilterAtOnce) {
    auto effect = Prepared(2, 48000.0, 2);
    auto wrappers = NCreateSpecialParameterWrappers(*effect, effect->GetInfo().GetSpecialDeclarations()[0]);
    ASSERT_EQ(wrappers.size(), 1u);
    NAudioPlugin::AutomationAdapter& shape = *wrappers[0];
    ASSERT_EQ(shape.GetParameterCount(), 20);
    EXPECT_EQ(shape.GetParameterName(1), NString("Point 1 Y"));
    // The filter's gains are indexed in steps of two per frequency bin, so element 100 belongs to
    // bin 50.
    const int bin = 2 * 50;
    ASSERT_NEAR(effect->GetFilter().GetGain(bin), 1.0f, 1e-6f);
    // Point 1's Y to the top: +Range dB from 20 Hz, falling to 0 dB at 20 kHz.
    shape.SetParameter(1, 1.0, false);
    // Element 100 at a frame size of 8192 lies at 100 × 48000 / 16384, about 293 Hz.
    const double hz = bin * 48000.0 / (2.0 * 8192);
    // The straight line from 1 at kMinX to 0 at kMaxX, read at that frequency: about 0.611, so 24
    // × 0.611 is about 14.7 dB, a factor of about 5.4.
    const double v = 1.0 - (std::log10(hz) - Effect::kMinX) / (Effect::kMaxX - Effect::kMinX);
    EXPECT_NEAR(effect->GetFilter().GetGain(bin), std::pow(10.0, 24.0 * v / 20.0), 1e-3);
    EXPECT_EQ(effect->GetShapeEnvelope().GetPoint(0).y, 1.0);
}

/// A graph editor that counts its repaint requests.
class CountingGraphEditor : public NObject, public NSpecialParameterEditor {
public:
    void Actualise() override {}
    // Only this request is counted; calls to Actualise or RepaintView leave the number unchanged.
    void Invalidate() override { ++invalidated; }
    void RepaintView(NSpecialEditorView) override {}
    NEvent<NOnSpecialEditorChangeParams>& GetChangeEvent() override { return change; }

    NEvent<NOnSpecialEditorChangeParams> change;
    int invalidated = 0;
};

TEST(EqualizerEffect, AnOpenGraphEditorFollowsTheRangeUntilTheEditorCloses) {
    Effect effect;
    CountingGraphEditor editor;
    // The editor is a local declared after the effect, so it is destroyed first; DestroyEditor
    // below empties this slot before that happens.
    effect.GraphEditor() = &editor;
    effect.GetDeclaration(Effect::kRange).number.value = 12.0;
    // A change may come with a block: the editor, whose repaint request takes a GUI lock, is repainted by
    // the next periodic update on the GUI thread, once, and only for a new range.
    effect.OnParameterChanged(Effect::kRange);
    // The axis value follows the parameter at once, and only the repaint waits for ProcessUpdate.
    EXPECT_EQ(effect.GetGainAxisMaximum(), 12.0);
    EXPECT_EQ(editor.invalidated, 0);
    effect.ProcessUpdate();
    EXPECT_EQ(editor.invalidated, 1);
    effect.OnParameterChanged(Effect::kGain);
    effect.ProcessUpdate();
    EXPECT_EQ(editor.invalidated, 1);
    // The curve's parameters repaint it too.
    auto wrappers = NCreateSpecialParameterWrappers(effect, effect.GetInfo().GetSpecialDeclarations()[0]);
    // Here the request arrives directly, without a ProcessUpdate in between.
    wrappers[0]->UpdateControl();
    EXPECT_EQ(editor.invalidated, 2);

    effect.DestroyEditor(nullptr);
    EXPECT_EQ(effect.GraphEditor(), nullptr);
    // A new Range after closing would have asked for a repaint; the count stays at 2 because the
    // effect no longer has an editor to ask.
    effect.GetDeclaration(Effect::kRange).number.value = 6.0;
    effect.OnParameterChanged(Effect::kRange);
    effect.ProcessUpdate();
    EXPECT_EQ(editor.invalidated, 2);
}

TEST(EqualizerEffect, WhileRangeIsInterpolatingFilterAndGainAxisUseTheValueChangesGoTo) {
    auto effect = Prepared(1, 48000.0);
    // A curve at +1 everywhere makes the filter's gain equal to Range itself, so one element is
    // enough to show which value was used: a factor of about 3.98 for 12 dB or 15.85 for 24 dB.
    Draw(*effect, {{Effect::kMinX, 1.0}, {Effect::kMaxX, 1.0}});
    NParameterDeclaration& range = effect->GetDeclaration(Effect::kRange);
    const int32_t bin = effect->GetFilter().GetFirstFilteredElement() + 100;
    for (const bool interpolating : {true, false}) {
        range.number.value = 24.0;
        // Both values are set in each pass and differ, so the flag alone decides which one counts.
        // The second pass also shows that clearing it brings the plain value back.
        range.number.interpolationValue = 12.0;
        range.SetFlag(NParameterFlag::kInterpolating, interpolating);
        // Two calls for two results: the update rebuilds the filter, and the change notice moves
        // the gain axis.
        effect->UpdateFromParameters();
        effect->OnParameterChanged(Effect::kRange);
        const double used = interpolating ? 12.0 : 24.0;
        EXPECT_NEAR(effect->GetFilter().GetGain(bin), static_cast<float>(std::pow(10.0L, used / 20.0L)), 1e-5)
            << interpolating;
        EXPECT_EQ(effect->GetGainAxisMaximum(), used) << interpolating;
        // The hover text reads the gain where the axis shows it: +1, the axis's top, is the axis's Range.
        const NSharedBytes bytes = effect->GetShapeGraph().GetHoverText(3.0, 1.0).ToUTF8(false);
        // Built from pointer and length, so the text does not depend on a terminating zero.
        const std::string text(reinterpret_cast<const char*>(bytes.Data()),
                               static_cast<size_t>(bytes.Size()));
        EXPECT_NE(text.find(interpolating ? "Gain : 12" : "Gain : 24"), std::string::npos) << text;
    }
}

TEST(EqualizerEffect, ResetGivesAFlatCurveAndKeepsRangesAndHoverText) {
    auto effect = Prepared(1, 44100.0);
    Draw(*effect, {{Effect::kMinX, 0.3}, {2.5, -0.7}, {Effect::kMaxX, 0.9}});
    // Makes sure the drawn curve really shaped this element; otherwise the check for exactly 1
    // after the reset would prove nothing.
    ASSERT_NE(effect->GetFilter().GetGain(100), 1.0f);
    effect->OnResetShape();
    // The filter follows the curve's change notice, as after a drawn edit.
    gEventProcessor.ProcessEvents();
    const NEnvelope& curve = effect->GetShapeEnvelope();
    ASSERT_EQ(curve.GetPointCount(), 2);
    EXPECT_TRUE(curve.IsFlatAt(0.0));
    EXPECT_EQ(curve.GetMinX(), Effect::kMinX);
    EXPECT_EQ(curve.GetDrawingMode(), 1);
    EXPECT_EQ(effect->GetFilter().GetGain(100), 1.0f);
    EXPECT_FALSE(effect->GetShapeGraph().GetHoverText(3.0, 0.5).IsEmpty());
}

TEST(EqualizerEffect, HoverTextShowsFrequencyAndGainInDecibels) {
    Effect effect;
    // x = 3 is 10^3 = 1000 Hz, and y = 0.5 of the default Range of 24 is 12 dB. This works on an
    // effect that has not been prepared.
    const NSharedBytes bytes = effect.GetShapeGraph().GetHoverText(3.0, 0.5).ToUTF8(false);
    const std::string text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()));
    EXPECT_NE(text.find("Frequency : 1000 Hz"), std::string::npos) << text;
    EXPECT_NE(text.find("Gain : 12"), std::string::npos) << text;
    EXPECT_NE(text.find(" dB"), std::string::npos) << text;
}

// The stored state.

TEST(EqualizerState, AFreshEqualizerStoresAreasCurveAndAnalyser) {
    Effect effect;
    NXMLItem settings("settings");
    ASSERT_TRUE(effect.Store(settings));
    ASSERT_NE(settings.FindSubItem("Areas"), nullptr);
    const NXMLItem* analyser = settings.FindSubItem("Analyzer");
    ASSERT_NE(analyser, nullptr);
    // The fallback "?" differs from the expected value, so a missing attribute fails the check
    // instead of passing as a default.
    EXPECT_EQ(analyser->GetAttributeOr("Enabled", "?"), NString("0"));
    EXPECT_EQ(analyser->GetAttributeOr("Alpha", "?").ToDouble(), 0.5);
    const NXMLItem* graph = settings.FindSubItem("graph");
    ASSERT_NE(graph, nullptr);
    int points = 0;
    // Points are counted by name, so other items under the graph would not change the result.
    for (int i = 0; i < graph->GetSubItemCount(); ++i)
        points += graph->GetSubItemAt(i)->Name() == NString("Point") ? 1 : 0;
    EXPECT_EQ(points, 2);
    EXPECT_EQ(graph->GetAttributeOr("DrawingMode", ""), NString("1"));
    EXPECT_NE(graph->FindAttribute("MinX"), nullptr);
}

TEST(EqualizerState, CurveParametersAndAreasSurviveARoundTrip) {
    Effect source;
    source.GetDeclaration(Effect::kRange).number.value = 40.0;
    source.GetDeclaration(Effect::kQuality).list.index = 4;
    Draw(source, {{Effect::kMinX, 0.25}, {2.2, -0.5}, {3.7, 0.75}, {Effect::kMaxX, 0.0}});
    source.GetAreas().AddItem();
    NXMLItem settings("settings");
    source.Store(settings);

    // The target starts with other settings and is already prepared, so loading has to replace
    // live values and rebuild a filter in use, while the source was never prepared.
    auto target = Prepared(2, 48000.0, 0);
    ASSERT_TRUE(target->Load(settings));
    EXPECT_EQ(target->GetDeclaration(Effect::kRange).number.value, 40.0);
    EXPECT_EQ(target->GetDeclaration(Effect::kQuality).list.index, 4);
    EXPECT_EQ(target->GetGainAxisMaximum(), 40.0);
    EXPECT_EQ(target->GetAreas().GetItems().GetCount(), 1);
    const NEnvelope& curve = target->GetShapeEnvelope();
    ASSERT_EQ(curve.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(curve.GetPoint(i).x, source.GetShapeEnvelope().GetPoint(i).x, 1e-9) << i;
        EXPECT_NEAR(curve.GetPoint(i).y, source.GetShapeEnvelope().GetPoint(i).y, 1e-9) << i;
    }
    // Loading rebuilt the filter for the loaded curve (at the size in use until the next set-up).
    const int i = 2 * 40;
    // Element 80 lies at about 234 Hz for a latency of 8192. The line from (2.2, −0.5) to (3.7,
    // 0.75) is at about −0.358 there, which at a Range of 40 is about −14.3 dB, a factor of about
    // 0.19.
    const double hz = i * 48000.0 / (2.0 * target->GetLatency());
    EXPECT_NEAR(target->GetFilter().GetGain(i),
                std::pow(10.0, 40.0 * curve.GetValueAt(std::log10(hz)) / 20.0), 1e-3);
    EXPECT_EQ(target->GetLatency(), 8192);
}

TEST(EqualizerState, AStateWithoutCurvePointsLoadsTheDefaultFlatCurve) {
    // Covers both ways the points can be absent: no graph item at all, and a graph item with
    // nothing in it.
    for (const bool withGraph : {false, true}) {
        Effect effect;
        // Starts from a curve that is not flat, so the test fails if loading simply leaves the old
        // curve in place.
        Draw(effect, {{Effect::kMinX, 0.5}, {Effect::kMaxX, 0.5}});
        NXMLItem settings("settings");
        if (withGraph)
            settings.AddSubItem("graph");
        ASSERT_TRUE(effect.Load(settings));
        const NEnvelope& curve = effect.GetShapeEnvelope();
        ASSERT_EQ(curve.GetPointCount(), 2) << withGraph;
        EXPECT_TRUE(curve.IsFlatAt(0.0)) << withGraph;
        EXPECT_EQ(curve.GetMinX(), Effect::kMinX);
        EXPECT_EQ(curve.GetMaxX(), Effect::kMaxX);
    }
}

TEST(EqualizerState, AStateWithOtherRangesKeepsThemAndTheOutputStaysFinite) {
    Effect source;
    NXMLItem settings("settings");
    // A high Range makes the limit matter: unheld, a y of 90 would mean 90 × 64 = 5760 dB, a
    // factor of 10^288, far beyond what a float can hold.
    source.GetDeclaration(Effect::kRange).number.value = 64.0;
    source.Store(settings);
    // A y range of ±100 with a point far outside ±1, and an x range beyond 20 kHz.
    NXMLItem& graph = *settings.FindSubItem("graph");
    graph.SetAttributeDouble("MinY", -100.0);
    graph.SetAttributeDouble("MaxY", 100.0);
    graph.SetAttributeDouble("MaxX", 9.0);
    graph.GetSubItemAt(1)->SetAttributeDouble("y", 90.0);
    graph.GetSubItemAt(1)->SetAttributeDouble("x", 8.0);

    auto effect = Prepared(1, 48000.0, 2);
    ASSERT_TRUE(effect->Load(settings));
    const NEnvelope& curve = effect->GetShapeEnvelope();
    EXPECT_NEAR(curve.GetMinX(), Effect::kMinX, 1e-9);
    EXPECT_EQ(curve.GetMaxX(), 9.0);
    EXPECT_EQ(curve.GetMinY(), -100.0);
    EXPECT_EQ(curve.GetMaxY(), 100.0);
    ASSERT_EQ(curve.GetPointCount(), 2);
    // The envelope keeps the point as stored, outside ±1; the limit applies where the filter is
    // built and not to the curve.
    EXPECT_EQ(curve.GetPoint(1).x, 8.0);
    EXPECT_EQ(curve.GetPoint(1).y, 90.0);
    // The filter holds the curve within ±Range.
    const std::vector<float> output = Filter(*effect, Noise(20000), 512);
    for (const float s : output)
        ASSERT_TRUE(std::isfinite(s));
    // +64 dB is a factor of about 1585, the largest gain allowed; the small margin below leaves
    // room for rounding.
    const double top = std::pow(10.0, 64.0 / 20.0);
    // An odd step samples the whole range while visiting both even and odd elements.
    for (int32_t i = 0; i < effect->GetFilter().GetSize(); i += 97)
        ASSERT_LE(effect->GetFilter().GetGain(i), top * 1.0001) << i;
}

} // namespace
