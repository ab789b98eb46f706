#include "../EqualizerTestSupport.h"

#include "dsp/envelope/NEnvelope.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NControlState.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NStatic.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

using eqtest::Effect;

/// The curve editor at 760 x 420 (wider where its button row needs it) with a drawn curve (a low shelf, a dip
/// at 1 kHz, a lift at the top) and two areas.
class CurveEditorShot : public GalleryDesktopTest {
protected:
    CurveEditorShot() : GalleryDesktopTest("curve editor shot") {}
    void DeleteWindows() override {
        if (equalizer_ != nullptr)
            equalizer_->CloseEditor();
        window_.reset();
        equalizer_.reset();
    }

    std::unique_ptr<eqtest::EqualizerInstance> equalizer_;
};

TEST_P(CurveEditorShot, DrawnCurveWithAreas) {
    equalizer_ = std::make_unique<eqtest::EqualizerInstance>("Curve Shot");
    Effect* effect = equalizer_->effect;
    ASSERT_NE(effect, nullptr);
    {
        NSynchronizerLocker lock(&effect->GetLock());
        NEnvelope& curve = effect->GetShapeEnvelope();
        curve.ClearPoints();
        const double points[][2] = {{Effect::kMinX, 0.35}, {2.0, 0.375}, {2.5, 0.375},
                                    {3.0, -0.25},          {3.5, 0.0},   {3.9, 0.25},
                                    {Effect::kMaxX, 0.25}};
        for (const auto& point : points)
            curve.AddPoint(point[0], point[1], 0.0);
    }
    {
        NFrequencyAreas& areas = effect->GetAreas();
        NSynchronizerLocker lock(&areas.GetLock());
        NFrequencyAreas::Item& bass = areas.AddItem();
        bass.name = "Bass";
        bass.minimum.Set(std::log10(60.0));
        bass.maximum.Set(std::log10(250.0));
        bass.color = NColor{200, 120, 40, 90};
        NFrequencyAreas::Item& presence = areas.AddItem();
        presence.name = "Presence";
        presence.minimum.Set(std::log10(2000.0));
        presence.maximum.Set(std::log10(5000.0));
        presence.color = NColor{60, 160, 220, 90};
    }
    window_ = std::make_unique<NWindow>(nullptr, "curve", "Curve", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    equalizer_->OpenEditorIn(*window_);
    ASSERT_NE(effect->GraphEditor(), nullptr);
    window_->ShowWindow();
    // At least the editor's minimal size, so that the button row shows whole at every size factor.
    window_->SetSize(std::max(760, window_->GetMinimalSize().width), 420);
    Pump();
    auto& graphs = dynamic_cast<NGraphEditor&>(*dynamic_cast<NControl*>(effect->GraphEditor()));
    graphs.InvalidateInWindow();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    std::printf("%s\n", SaveScreenshot(image, "curve-" + NameOf(GetParam())).c_str());

    // The pointer a few pixels beside the dip's point at 1 kHz: the point shows, the label beside it.
    NEqualizerCurveGraph& curve = dynamic_cast<NEqualizerEditor&>(*graphs.GetParent()).GetCurveGraph();
    const NRect place = desktop_->GetWindowRect(*window_);
    const auto pointTo = [&](double x, double y) {
        desktop_->MovePointer(
            place.left + graphs.GetWindowX() + static_cast<int32_t>(curve.ValueToPixelX(x)) + 4,
            place.top + graphs.GetWindowY() + static_cast<int32_t>(curve.ValueToPixelY(y)) - 3);
        Pump();
        graphs.InvalidateInWindow();
        Pump();
    };
    pointTo(3.0, -0.25);
    std::printf(
        "%s\n",
        SaveScreenshot(desktop_->GetWindowImage(*window_), "curve-hover-" + NameOf(GetParam())).c_str());
    // Editing mode (after the right click's switch): every point, the one under the pointer larger.
    {
        NSynchronizerLocker lock(&effect->GetLock());
        effect->GetShapeEnvelope().SetDrawingMode(0);
    }
    pointTo(3.5, 0.0);
    std::printf(
        "%s\n",
        SaveScreenshot(desktop_->GetWindowImage(*window_), "curve-editing-" + NameOf(GetParam())).c_str());

    // The analyser on with its full micro-sonogram, behind the curve.
    desktop_->MovePointer(place.left - 50, place.top - 50);
    NSpectralAnalyzerAdvanced& analyzer = effect->GetAnalyzer();
    {
        NSynchronizerLocker lock(analyzer.GetLock());
        analyzer.Settings().enabled = true;
        analyzer.Settings().processors[0].showColorValuesFill = true;
    }
    analyzer.Configure(eqtest::kRate, true);
    std::array<float, 512> left{};
    std::array<float, 512> right{};
    const float* channels[2] = {left.data(), right.data()};
    std::minstd_rand noise(7);
    std::uniform_real_distribution<double> white(-0.05, 0.05);
    int64_t n = 0;
    // Tones at 110 Hz, 1 kHz and 5 kHz over noise, the right channel 3 dB quieter.
    const auto feed = [&] {
        for (int32_t block = 0; block < 100; ++block) {
            for (size_t i = 0; i < left.size(); ++i, ++n) {
                const double t = static_cast<double>(n) / eqtest::kRate;
                left[i] = static_cast<float>(white(noise) + 0.3 * std::sin(6.283185307179586 * 110.0 * t) +
                                             0.2 * std::sin(6.283185307179586 * 1000.0 * t) +
                                             0.05 * std::sin(6.283185307179586 * 5000.0 * t));
                right[i] = 0.7f * left[i];
            }
            analyzer.FeedTap(NSpectralAnalyzerTap::Output, channels, 512, 2, true);
        }
        graphs.InvalidateInWindow();
        Pump();
    };
    const auto save = [&](const char* name) {
        std::printf("%s\n",
                    SaveScreenshot(desktop_->GetWindowImage(*window_), name + NameOf(GetParam())).c_str());
    };
    feed();
    save("curve-microsonogram-");

    // "Left and right": both channels' peaks at the same frequencies, their labels apart.
    {
        NSynchronizerLocker lock(analyzer.GetLock());
        analyzer.Settings().processors[0].showColorValuesFill = false;
        analyzer.Settings().channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    }
    analyzer.Configure(eqtest::kRate, true);
    feed();
    save("curve-leftright-");
}

INSTANTIATE_TEST_SUITE_P(Looks, CurveEditorShot, testing::ValuesIn(kGalleryLooks), TestNameOf);

} // namespace
