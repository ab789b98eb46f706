// The whole plug-in through the VST 2.4 entry: once set up, processing allocates nothing, at every FFT
// size, in bypass, and while the host moves the output gain or a point of the curve, from the first block
// and the point's first move on.

#include "AllocationCounter.h"
#include "EntriesTestSupport.h"

#include "hosts/entries/NPluginEntries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace entriestest;
using nt::vst2::EffectOpcode;

constexpr int32_t kBlock = 512;

std::string ParameterText(nt::vst2::Effect* effect, EffectOpcode opcode, int32_t index) {
    char text[nt::vst2::kParameterTextSize + 1] = {};
    Dispatch(effect, opcode, index, 0, text);
    return text;
}

/// A stereo instance at 48 kHz in blocks of 512, switched on, with its blocks' buffers.
class Instance {
public:
    Instance() {
        effect_ = VSTPluginMain(&MinimalHost::Callback);
        if (effect_ == nullptr)
            return;
        Dispatch(effect_, EffectOpcode::Open);
        Dispatch(effect_, EffectOpcode::SetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effect_, EffectOpcode::SetBlockSize, 0, kBlock);
        Dispatch(effect_, EffectOpcode::MainsChanged, 0, 1);
        for (size_t i = 0; i < in_.size(); ++i)
            in_[i] = static_cast<float>(0.5 * std::sin(0.05 * static_cast<double>(i)));
    }
    ~Instance() {
        if (effect_ != nullptr)
            Dispatch(effect_, EffectOpcode::Close);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    nt::vst2::Effect* Effect() const noexcept { return effect_; }

    int32_t Find(std::string_view name) const {
        for (int32_t i = 0; i < effect_->parameterCount; ++i)
            if (ParameterText(effect_, EffectOpcode::GetParameterName, i) == name)
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }

    /// Sets a list parameter to the value that shows as `item`.
    void Choose(int32_t index, std::string_view item) {
        for (int step = 0; step <= 100; ++step) {
            effect_->setParameter(effect_, index, static_cast<float>(step) / 100.0f);
            if (ParameterText(effect_, EffectOpcode::GetParameterDisplay, index) == item)
                return;
        }
        ADD_FAILURE() << "no value shows as " << item;
    }

    void Block(int32_t frames = kBlock) {
        float* inputs[2] = {in_.data(), in_.data()};
        float* outputs[2] = {left_.data(), right_.data()};
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }

    bool OutputIsFinite() const {
        for (const std::vector<float>* channel : {&left_, &right_})
            for (const float sample : *channel)
                if (!std::isfinite(sample))
                    return false;
        return true;
    }

private:
    nt::vst2::Effect* effect_ = nullptr;
    std::vector<float> in_ = std::vector<float>(kBlock);
    std::vector<float> left_ = std::vector<float>(kBlock);
    std::vector<float> right_ = std::vector<float>(kBlock);
};

TEST(SteadyProcessing, AllocatesNothingAtEveryQualityShortBlocksAndBypassIncluded) {
    Instance instance;
    ASSERT_NE(instance.Effect(), nullptr);
    const int32_t quality = instance.Find("Quality");
    for (const char* item : {"Low", "Medium", "High", "Very high", "Extreme"}) {
        SCOPED_TRACE(item);
        // The change sets the filter up again, outside the audio path; what it leaves for later happens in
        // the first blocks.
        instance.Choose(quality, item);
        for (int b = 0; b < 40; ++b)
            instance.Block();
        ffttest::AllocationCounter counter;
        for (int b = 0; b < 40; ++b) {
            if (b % 10 == 4)
                Dispatch(instance.Effect(), EffectOpcode::SetBypass, 0, (b / 10) % 2 == 0 ? 1 : 0);
            instance.Block(b % 8 == 7 ? 100 : kBlock);
        }
        Dispatch(instance.Effect(), EffectOpcode::SetBypass, 0, 0);
        instance.Block();
        EXPECT_EQ(counter.Count(), 0);
        EXPECT_TRUE(instance.OutputIsFinite());
    }
}

TEST(SteadyProcessing, AMovingGainOrCurvePointAllocatesNothingFromTheFirstBlockAndMoveOn) {
    struct Case {
        const char* parameter;
        float from, to;
    };
    for (const Case& c :
         {Case{"Gain", 0.3f, 0.7f}, Case{"Shape - Point 1 Y", 0.2f, 0.9f},
          Case{"Shape - Point 2 Y", 0.5f, 0.1f}, Case{"Shape - Point 1 curvatur", 0.5f, 0.9f}}) {
        SCOPED_TRACE(c.parameter);
        Instance instance;
        ASSERT_NE(instance.Effect(), nullptr);
        const int32_t index = instance.Find(c.parameter);
        // A host's automation: a new value before every block, back and forth.
        const auto automate = [&](int blocks) {
            for (int b = 0; b < blocks; ++b) {
                const float t = static_cast<float>(b % 16) / 15.0f;
                instance.Effect()->setParameter(instance.Effect(), index, c.from + (c.to - c.from) * t);
                instance.Block();
            }
        };
        // Counted from the first block after set-up: the curve's first change after the instance was made
        // finds the room for its items already made.
        ffttest::AllocationCounter counter;
        automate(104);
        EXPECT_EQ(counter.Count(), 0);
        EXPECT_TRUE(instance.OutputIsFinite());
    }
}

} // namespace
