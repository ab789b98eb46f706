/*
 * Shows a function curve and three views of one stereo sample in four graph editors, and saves a
 * screenshot for each gallery look. Shoot builds and shows the window, pumps so that the editors
 * have their plots, zooms two of them and pumps again before it takes the image. The checks ask
 * only that no NException is thrown and that the image has pixels; how the graphs look is left to
 * whoever views the screenshot.
 */
#include "audiofiles/NAudioSample.h"
#include "foundation/NException.h"
#include "graphics/NBitmap.h"
#include "gui/graphs/NAudioImageGraph.h"
#include "gui/graphs/NFunctionGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NZoomer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace {

/// A spectrum-like curve: a falling slope with two resonances.
std::array<float, NConstantCurveSource::kValueCount> SpectrumCurve() {
    std::array<float, NConstantCurveSource::kValueCount> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        // Dividing by size - 1 makes x run from 0 to 1 with both ends included.
        const double x = static_cast<double>(i) / (values.size() - 1);
        const double peaks = 0.25 * std::exp(-std::pow((x - 0.3) / 0.03, 2)) +
                             0.15 * std::exp(-std::pow((x - 0.62) / 0.05, 2));
        // The curve stays within 0 to 1: it starts at 0.7, reaches about 0.8 at the first peak
        // (0.7 - 0.135 + 0.25 less a little ripple) and ends near 0.23.
        values[i] = static_cast<float>(0.7 - 0.45 * x + peaks + 0.02 * std::sin(x * 180.0));
    }
    return values;
}

/// A stereo phrase: four notes with decaying envelopes, the right channel quieter.
NAudioSample Phrase() {
    NAudioSample sample;
    const int32_t length = 44100;
    sample.Allocate(2, length);
    for (int32_t c = 0; c < 2; ++c) {
        float* data = sample.GetChannelData(c);
        for (int32_t i = 0; i < length; ++i) {
            // A note lasts 11025 samples. As 44100 divides by 4, the last index still gives note
            // 3.
            const int32_t note = i / (length / 4);
            // Time restarts with each note, so every note begins at full envelope and at sine
            // phase 0.
            const double t = static_cast<double>(i % (length / 4)) / 44100.0;
            const double envelope = std::exp(-t * (6.0 + 2 * note)) * (c == 0 ? 0.9 : 0.55);
            // The notes sound at 220, 330, 440 and 550 Hz.
            data[i] =
                static_cast<float>(envelope * std::sin(2 * std::numbers::pi * (110.0 * (note + 2)) * t));
        }
    }
    return sample;
}

class GraphShot : public GalleryDesktopTest {
protected:
    GraphShot() : GalleryDesktopTest("graph shot") {}
    void Shoot();

    // The graphs outlive the window whose editors show them: the fixture deletes it first.
    std::array<float, NConstantCurveSource::kValueCount> curve_ = SpectrumCurve();
    // Built from a pointer into curve_, which must therefore be declared first, as members are
    // initialised in order of declaration.
    NFunctionGraph<NConstantCurveSource> spectrum_{curve_.data()};
    // Shared by the three image graphs, which get its address in Shoot; declared before them, it
    // is destroyed after them.
    NAudioSample sample_ = Phrase();
    NAudioImageGraph image_;
    NAudioImageGraph magnitude_;
    NAudioImageGraph closeUp_;
};

} // namespace

TEST_P(GraphShot, FunctionGraphAndAudioImagesInGraphEditors) {
    try {
        // A failed ASSERT in Shoot returns from Shoot alone, which is enough as nothing follows
        // the call.
        Shoot();
    } catch (const NException&) {
        FAIL() << "the window could not be built or painted";
    }
}

void GraphShot::Shoot() {
    window_ = std::make_unique<NWindow>(nullptr, "graphs", "Graphs", false);
    NControlState& state = window_->EditState();
    state.autoSaveState = false;
    state.moveToScreenCenter = false;
    state.autoDetectMinimalSize = false;
    NStyle& style = *manager_->GetDefaultStyle();
    // The right and bottom edges are inclusive, hence the - 1: a converted width of 520 gives 40
    // to 559.
    window_->SetWindowRectangle({40, 40, 40 + style.ConvertSizeX(520) - 1, 40 + style.ConvertSizeY(720) - 1});
    auto& column = window_->MakeLayout<NLayoutVertical>();

    auto& spectrumEditor = window_->AddChild<NGraphEditor>("spectrum");
    // The axis is in log10 of the frequency, from about 1.3 to 4.3, so each of its three decades
    // takes a third of the width.
    spectrumEditor.SetXRange(std::log10(20.0), std::log10(20000.0));
    spectrumEditor.SetXValueToText(&NLog10FrequencyValueToText);
    spectrum_.SetOwnColor(NColor{});
    spectrum_.EditLook().thickCurve = true;
    spectrum_.EditLook().baseline = 0.0;
    spectrumEditor.AddGraph(spectrum_);

    auto& imageEditor = window_->AddChild<NGraphEditor>("image");
    image_.SetSample(&sample_);
    imageEditor.AddGraph(image_);

    auto& magnitudeEditor = window_->AddChild<NGraphEditor>("magnitude");
    magnitude_.SetSample(&sample_);
    magnitude_.SetAmplitudeMode(static_cast<int32_t>(NAudioImageMode::Decibels90));
    magnitudeEditor.AddGraph(magnitude_);

    auto& closeUpEditor = window_->AddChild<NGraphEditor>("closeup");
    closeUp_.SetSample(&sample_);
    closeUpEditor.AddGraph(closeUp_);

    for (NGraphEditor* editor : {&spectrumEditor, &imageEditor, &magnitudeEditor, &closeUpEditor}) {
        editor->SetLayoutRatio(1, 1);
        column.AddControl(*editor);
    }
    window_->ShowWindow();
    // The zoom below reads plot rectangles, and these are empty until the editors have been
    // placed.
    Pump();
    // One zoom step into the whole phrase (column mode), and a close-up of a few periods at the start of
    // the third note (line mode).
    imageEditor.ZoomInAt({imageEditor.GetPlotRectangle().left + 2, imageEditor.GetPlotRectangle().top + 40});
    // 0.006 of 44100 samples is about 265, or 2.6 periods of the 440 Hz note that starts at 0.5
    // (sample 22050). The size goes first, since a view spanning the whole axis could not start at
    // 0.5 and stay inside it.
    closeUpEditor.GetZoomerX().SetSize(0.006, false);
    closeUpEditor.GetZoomerX().SetStart(0.5, false);
    closeUpEditor.ApplyZoomChange();
    Pump();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    // The look's name in the file name keeps the shots of the different looks apart.
    std::printf(
        "%s\n",
        SaveScreenshot(image, std::string("graphs-function-audioimage-") + NameOf(GetParam())).c_str());
}

INSTANTIATE_TEST_SUITE_P(Looks, GraphShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
