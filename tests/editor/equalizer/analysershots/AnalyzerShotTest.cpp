#include "../EqualizerTestSupport.h"

#include "graphics/NBitmap.h"
#include "graphics/NDrawer.h"
#include "gui/styles/NStyle.h"
#include "gui/styles/gallery/GalleryLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

using eqtest::kRate;
constexpr int32_t kBlock = 512;

/// Pink noise (Kellet's filter over white noise) and three tones; the right channel's tones sit elsewhere.
class TestSignal {
public:
    void Render(float* left, float* right, int32_t frames) {
        for (int32_t i = 0; i < frames; ++i, ++n_) {
            const double white = noise_(random_);
            b0_ = 0.99886 * b0_ + white * 0.0555179;
            b1_ = 0.99332 * b1_ + white * 0.0750759;
            b2_ = 0.96900 * b2_ + white * 0.1538520;
            b3_ = 0.86650 * b3_ + white * 0.3104856;
            b4_ = 0.55000 * b4_ + white * 0.5329522;
            b5_ = -0.7616 * b5_ - white * 0.0168980;
            const double pink = 0.02 * (b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + white * 0.5362);
            b6_ = white * 0.115926;
            const double t = static_cast<double>(n_) / kRate;
            const auto tone = [t](double hertz, double level) {
                return level * std::sin(6.283185307179586 * hertz * t);
            };
            left[i] = static_cast<float>(pink + tone(110.0, 0.3) + tone(1000.0, 0.2) + tone(6000.0, 0.1));
            right[i] = static_cast<float>(pink + tone(220.0, 0.25) + tone(2500.0, 0.15) + tone(9000.0, 0.08));
        }
    }

private:
    std::mt19937 random_{7};
    std::uniform_real_distribution<double> noise_{-1.0, 1.0};
    double b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
    int64_t n_ = 0;
};

class AnalyzerShot : public GalleryDesktopTest, protected eqtest::AnalyzerOwner {
protected:
    AnalyzerShot() : GalleryDesktopTest("analyser shot") {
        // As the equalizer sets its analyser up.
        analyzer_.Settings().alpha = 0.5;
        analyzer_.Settings().processors[0].overrideColor = true;
    }
    void DeleteWindows() override {
        window_.reset();
        view_.reset();
    }
    void Open() {
        analyzer_.Configure(kRate, true);
        view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_);
        window_ = std::make_unique<NWindow>(nullptr, "analyser", "Analyzer", false);
        NControlState& state = window_->EditState();
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        editor_ = &view_->CreateGraphEditor(window_.get());
        editor_->SetOption(NGraphEditor::LeftLabels, false);
        window_->SetLinkedControl(editor_);
        window_->ShowWindow();
        NStyle& style = *manager_->GetDefaultStyle();
        window_->SetWindowRectangle(
            {40, 40, 40 + style.ConvertSizeX(640) - 1, 40 + style.ConvertSizeY(340) - 1});
        Pump();
    }
    /// Feeds `seconds` of the signal, painting every 50 ms as the editor's tick would.
    void Feed(double seconds) {
        std::array<float, kBlock> left{};
        std::array<float, kBlock> right{};
        const float* channels[2] = {left.data(), right.data()};
        const auto blocks = static_cast<int32_t>(seconds * kRate / kBlock);
        for (int32_t b = 0; b < blocks; ++b) {
            signal_.Render(left.data(), right.data(), kBlock);
            analyzer_.FeedTap(NSpectralAnalyzerTap::Output, channels, kBlock, 2, true);
            if (b % 5 == 4) {
                editor_->InvalidateInWindow();
                Pump();
            }
        }
        editor_->InvalidateInWindow();
        Pump();
    }
    void Save(const std::string& name) {
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        ASSERT_TRUE(image.HasPixels());
        std::printf("%s\n", SaveScreenshot(image, name + "-" + NameOf(GetParam())).c_str());
    }

    std::unique_ptr<NSpectralAnalyzerView> view_;
    NSpectralAnalyzerCustomGraphEditor* editor_ = nullptr;
    TestSignal signal_;
};

} // namespace

TEST_P(AnalyzerShot, AveragesWithFillPeaksAndStrip) {
    Open();
    Feed(1.5);
    Save("analyser-average");
}

TEST_P(AnalyzerShot, SonogramAndFullMicroSonogram) {
    Settings().sonogramEnabled = true;
    Open();
    Feed(3.0);
    Save("analyser-sonogram");
    Settings().sonogramEnabled = false;
    Settings().processors[0].showColorValuesFill = true;
    analyzer_.Configure(kRate, true);
    Feed(0.5);
    Save("analyser-microsonogram");
}

TEST_P(AnalyzerShot, LeftAndRightWithFourProcessorsAndTheComparison) {
    NSpectralAnalyzerSettings& s = Settings();
    s.channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    for (auto& processor : s.processors) {
        processor.enabled = true;
        processor.showColorValues = true;
    }
    s.processors[2].peaks = true;
    s.comparisonEnable = true;
    s.comparison.showColorValues = true;
    for (int32_t i = 0; i < NSpectralAnalyzerGraphs::kPoints; ++i) {
        const double position = i / 1023.0;
        s.comparisonSpectrum[i] =
            static_cast<float>(0.02 * std::pow(10.0, -1.5 * position) *
                               (1.0 + 0.8 * std::exp(-std::pow((position - 0.45) * 25.0, 2.0))));
    }
    Open();
    Feed(1.5);
    Save("analyser-leftright");
}

TEST_P(AnalyzerShot, ThirdOctaveBands) {
    Settings().viewType = 1;
    Open();
    Feed(1.5);
    Save("analyser-bands");
}

TEST_P(AnalyzerShot, EveryPeakLabelReadsAsWellOnAFillAsOffIt) {
    // At the equalizer's defaults (half opaque) every label, the quieter ones included, and also where a
    // full-size strip lies under it, keeps its text 7:1 from its box.
    for (const bool fullStrip : {false, true}) {
        Settings().processors[0].showColorValuesFill = fullStrip;
        Open();
        Feed(1.5);
        const NBitmap& image = desktop_->GetWindowImage(*window_);
        const std::vector<NRect>& boxes = view_->GetContext().placedLabels;
        ASSERT_EQ(boxes.size(), 4u) << fullStrip;
        for (size_t rank = 0; rank < boxes.size(); ++rank) {
            const NRect& box = boxes[rank];
            const int32_t x = editor_->GetWindowX();
            const int32_t y = editor_->GetWindowY();
            // Inside the frame and clear of the rounded corners: the box's fill and the text on it.
            const NRect inside{x + box.left + 3, y + box.top + 2, x + box.right - 3, y + box.bottom - 2};
            EXPECT_GE(InkContrast(image, inside), NSpectralAnalyzerGraphs::kLabelContrast)
                << "rank " << rank << (fullStrip ? " over the strip" : "");
        }
        DeleteWindows();
    }
}

namespace {

/// A foreground graph over the analyser's, as the equalizer's curve is: opaque over the whole plot.
class CoveringGraph : public NGraph {
public:
    CoveringGraph() { SetFlag(Foreground, true); }
    void Paint(NGraphEditor& editor, NDrawer& drawer) override {
        const NRect& plot = editor.GetPlotRectangle();
        drawer.FillRectangle(plot.left, plot.top, plot.right, plot.bottom, kColor, NColorOp::Copy);
    }
    static constexpr NColor kColor{200, 120, 40, 255};
};

} // namespace

TEST_P(AnalyzerShot, ForegroundGraphsStayInFrontOfThePeakLabels) {
    // The equalizer's curve and areas are foreground graphs: in front of all, the analyser's labels too.
    CoveringGraph cover;
    Open();
    editor_->AddGraph(cover);
    struct Removal {
        NGraphEditor& editor;
        NGraph& graph;
        ~Removal() { editor.RemoveGraph(graph); }
    } removal{*editor_, cover};
    Feed(1.5);
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    const std::vector<NRect>& boxes = view_->GetContext().placedLabels;
    ASSERT_FALSE(boxes.empty());
    for (const NRect& box : boxes)
        for (int32_t y = box.top; y <= box.bottom; ++y)
            for (int32_t x = box.left; x <= box.right; ++x) {
                const NColor pixel =
                    image.Pixels()[(editor_->GetWindowY() + y) * image.Width() + editor_->GetWindowX() + x];
                ASSERT_EQ((std::array<int, 3>{pixel.red, pixel.green, pixel.blue}),
                          (std::array<int, 3>{CoveringGraph::kColor.red, CoveringGraph::kColor.green,
                                              CoveringGraph::kColor.blue}))
                    << "label box pixel " << x << ", " << y;
            }
}

namespace {

/// A level spectrum drawn as the analyser draws `like`: in its colour, opacity, fill and curve look.
class LevelGraph : public NSpectralAnalyzerGraphs::ComparisonGraph {
public:
    LevelGraph(const NSpectralAnalyzerGraphs::GraphFunctionBase& like, double height) {
        look = like.look;
        SetOwnColor(like.GetOwnColor());
        SetOpacity(like.GetOpacity());
        SetFlag(Fill, like.GetFlag(Fill));
        showColorValues = false;
        spectrum = &level_;
        // `height` 0 … 1 from the plot's bottom, on the display scale of a graph without the view's context.
        level_.fill(static_cast<float>(std::pow(10.0, (height - 1.0) * 90.0 / 20.0)));
        UpdateData();
    }

private:
    NSpectralAnalyzerGraphs::Values level_{};
};

} // namespace

TEST_P(AnalyzerShot, DefaultLinesStandOutFromThePlotAndFromAFill) {
    // Half opaque, with Average filled as the analyser opens: every line in its default colour (each
    // processor's in both chains of "Left and right", the comparison's) stands out 3:1 in the picture from
    // what it is drawn over: the bare plot, its own fill, Average's fills (its two, or its one when mixed),
    // those and its own. The view is set up for each case and its shown graphs are drawn level in their
    // looks; the line is painted with and without its curve, and its core is the pixel of a column that
    // the curve changes most, read against the same pixel without the curve, away from the grid.
    using Graph = NSpectralAnalyzerGraphs::GraphFunctionBase;
    using Mode = NSpectralAnalyzerChannelMode;
    NSpectralAnalyzerSettings& s = Settings();
    Open();
    // Smaller than the other pictures: every case paints twice.
    NStyle& style = *manager_->GetDefaultStyle();
    window_->SetWindowRectangle({40, 40, 40 + style.ConvertSizeX(280) - 1, 40 + style.ConvertSizeY(170) - 1});
    Pump();
    const NRect plot = editor_->GetPlotRectangle();
    const NColor surface = editor_->GetStaticLayerPixel({plot.left + 2, plot.top + 2}).value();
    const auto paint = [&] {
        editor_->InvalidateInWindow();
        Pump();
        return desktop_->GetWindowImage(*window_);
    };
    const auto at = [&](const NBitmap& image, int32_t x, int32_t y) {
        return image.Pixels()[(editor_->GetWindowY() + y) * image.Width() + editor_->GetWindowX() + x];
    };
    const auto distance = [](NColor a, NColor b) {
        return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
    };
    // The lowest contrast of the line's core over the plot's columns.
    const auto worstContrast = [&](LevelGraph& line) {
        const NBitmap with = paint();
        line.look.drawCurve = false;
        const NBitmap without = paint();
        line.look.drawCurve = true;
        double worst = 21.0;
        int32_t columns = 0;
        for (int32_t x = plot.left + 4; x <= plot.right - 4; ++x) {
            int32_t core = plot.top;
            for (int32_t y = plot.top; y <= plot.bottom; ++y)
                if (distance(at(with, x, y), at(without, x, y)) >
                    distance(at(with, x, core), at(without, x, core)))
                    core = y;
            if (editor_->GetStaticLayerPixel({x, core}) != surface)
                continue;
            worst = std::min(worst, ContrastRatio(at(with, x, core), at(without, x, core)));
            ++columns;
        }
        EXPECT_GT(columns, (plot.right - plot.left) / 2);
        return worst;
    };
    // The line is a processor's graph of one chain or the comparison (`kComparison`), filled or not, drawn
    // at `height`: above Average's fills or inside them.
    struct Case {
        Mode mode;
        int32_t kind;
        int32_t chain;
        bool fill;
        double height;
    };
    std::vector<Case> cases;
    constexpr int32_t kComparison = kSpectralProcessorKinds;
    for (int32_t kind = 0; kind <= kComparison; ++kind)
        for (const bool fill : {false, true}) {
            for (int32_t chain = 0; chain < (kind < kComparison ? 2 : 1); ++chain)
                for (const double height : {0.9, 0.4})
                    cases.push_back({Mode::LeftAndRight, kind, chain, fill, height});
            // Mixed, Average has a single fill to itself.
            if (kind != 0)
                cases.push_back({Mode::Mix, kind, 0, fill, 0.4});
        }
    for (const Case& c : cases) {
        s.channelMode = c.mode;
        for (int32_t k = 0; k < kSpectralProcessorKinds; ++k)
            s.processors[k] = {.enabled = k == 0,
                               .fill = k == 0,
                               .overrideColor = true,
                               .color = NSpectralAnalyzerSettings::kDefaultColors[k]};
        s.comparisonEnable = c.kind == kComparison;
        NSpectralGraphSettings& own = s.comparisonEnable ? s.comparison : s.processors[c.kind];
        own.enabled = true;
        own.fill = c.fill;
        analyzer_.Configure(kRate, true);
        view_->UpdateGraphAppearance();
        // The view's shown graphs drawn level in their looks instead: Average's two at 0.7 and 0.65, the
        // line at its height and its other chain's just below it (unless that is Average's).
        std::vector<std::unique_ptr<LevelGraph>> shown;
        LevelGraph* line = nullptr;
        for (int32_t kind = 0; kind <= kComparison; ++kind)
            for (int32_t chain = 0; chain < (kind < kComparison ? 2 : 1); ++chain) {
                Graph& graph = kind < kComparison ? static_cast<Graph&>(view_->GetProcessorGraph(kind, chain))
                                                  : view_->GetComparisonGraph();
                if (!graph.GetFlag(NGraph::Visible))
                    continue;
                const bool isLine = kind == c.kind && chain == c.chain;
                const double level = isLine                        ? c.height
                                     : kind == c.kind && kind != 0 ? c.height - 0.05
                                                                   : 0.7 - 0.05 * chain;
                shown.push_back(std::make_unique<LevelGraph>(graph, level));
                if (isLine)
                    line = shown.back().get();
                graph.SetFlag(NGraph::Visible, false);
            }
        ASSERT_NE(line, nullptr);
        for (auto& graph : shown)
            editor_->AddGraph(*graph);
        const double worst = worstContrast(*line);
        for (auto& graph : shown)
            editor_->RemoveGraph(*graph);
        const bool inAverage = c.height < 0.5 && (c.kind != 0 || c.fill);
        const char* ground = inAverage ? (c.fill ? "Average's fills and its own" : "Average's fills")
                                       : (c.fill ? "its own fill" : "the bare plot");
        const NColor color = line->GetOwnColor();
        EXPECT_GE(worst, 3.0) << color.red + 0 << "," << color.green + 0 << "," << color.blue + 0 << " over "
                              << ground << (c.mode == Mode::Mix ? " (mixed)" : "");
    }
}

TEST_P(AnalyzerShot, AnOwnColourIsDrawnAsStored) {
    // A dark colour of the user's own, also on a dark style's plot: the loudest peak's label box, drawn
    // opaque in the graph's colour, shows it unchanged.
    const NColor own{90, 30, 30, 255};
    NSpectralAnalyzerSettings& s = Settings();
    s.alpha = 1.0;
    s.slope = 0.0;
    s.smoothness = 0.0;
    s.processors[0].enabled = false;
    s.comparisonEnable = true;
    s.comparison.overrideColor = true;
    s.comparison.color = own;
    s.comparison.peaks = true;
    s.comparisonSpectrum.fill(0.001f);
    s.comparisonSpectrum[500] = 1.0f;
    Open();
    const NBitmap& image = desktop_->GetWindowImage(*window_);
    ASSERT_TRUE(image.HasPixels());
    int32_t drawn = 0;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            const NColor pixel = image.Pixels()[y * image.Width() + x];
            drawn += std::abs(pixel.blue - own.blue) + std::abs(pixel.green - own.green) +
                         std::abs(pixel.red - own.red) <=
                     3;
        }
    EXPECT_GT(drawn, 200);
}

INSTANTIATE_TEST_SUITE_P(Looks, AnalyzerShot, testing::ValuesIn(kGalleryLooks), TestNameOf);
