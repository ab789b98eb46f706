// The analyser view on the windowless desktop: the appearance it copies onto its graphs, the colour strips
// it paints, the sonogram's ring, the comparison's clipboard exchange with bad input, and its lifetime
// beside the editor.

#include "../EqualizerTestSupport.h"

#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/system/NClipboard.h"
#include "support/NGuiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace {

using Graphs = NSpectralAnalyzerGraphs;
using Values = Graphs::Values;
using eqtest::kRate;

/// A sonogram whose frames count up: frame n is n at every point.
class CountingSonogram : public Graphs::GraphSonogramBase {
public:
    float next = 1.0f;
    void FillData(float* values) override { std::fill(values, values + Graphs::kPoints, next++); }
};

class AnalyzerView : public NGuiFixture, protected eqtest::AnalyzerOwner {
protected:
    /// The view's editor filling a window of `size`, shown and painted.
    NSpectralAnalyzerCustomGraphEditor& ShowEditor(NSize size = {500, 300}) {
        window_ = &MakeWindow(size);
        NSpectralAnalyzerCustomGraphEditor& editor = view_->CreateGraphEditor(window_);
        window_->SetLinkedControl(&editor);
        Show(*window_);
        return editor;
    }
    void MakeView() { view_ = std::make_unique<NSpectralAnalyzerView>(analyzer_); }
    /// The comparison alone, flat but for a peak at each of `indices` (the first loudest), unsmoothed, its
    /// peak labels on or off, in an editor of 400 x 250.
    NSpectralAnalyzerCustomGraphEditor& ShowComparisonPeaks(std::initializer_list<int32_t> indices,
                                                            bool peaks) {
        NSpectralAnalyzerSettings& s = Settings();
        s.comparisonEnable = true;
        s.comparison.peaks = peaks;
        s.processors[0].enabled = false;
        s.smoothness = 0.0;
        s.slope = 0.0;
        s.comparisonSpectrum.fill(0.001f);
        for (const int32_t index : indices)
            s.comparisonSpectrum[index] = 1.0f - 0.001f * (index - *indices.begin());
        analyzer_.Configure(kRate, true);
        MakeView();
        return ShowEditor({400, 250});
    }
    /// The window painted anew as a whole.
    NBitmap RepaintedImage() {
        window_->InvalidateInWindow();
        Pump();
        return Desktop().GetWindowImage(*window_);
    }
    static bool SamePixels(const NBitmap& a, const NBitmap& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::memcmp(a.Pixels(), b.Pixels(), sizeof(NColor) * a.Width() * a.Height()) == 0;
    }
    /// `sonogram` alone in a graph editor filling a shown window of `size`.
    NWindow& ShowSonogram(CountingSonogram& sonogram, Graphs::Context& context, NSize size) {
        NWindow& window = MakeWindow(size);
        auto& editor = window.AddChild<NGraphEditor>("graph");
        window.SetLinkedControl(&editor);
        sonogram.context = &context;
        editor.AddGraph(sonogram);
        Show(window);
        return window;
    }
    void TearDown() override {
        view_.reset();
        NGuiFixture::TearDown();
    }

    std::unique_ptr<NSpectralAnalyzerView> view_;
    NWindow* window_ = nullptr;
};

/// Whether a painted pixel shows `color`, blended with an alpha of 254 or more: each channel within 1.
bool Shows(NColor pixel, NColor color) {
    const auto near = [](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) <= 1; };
    return near(pixel.blue, color.blue) && near(pixel.green, color.green) && near(pixel.red, color.red);
}

std::vector<uint8_t> Block(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

std::string HexOf(const std::vector<float>& values) {
    std::string hex;
    static const char* digits = "0123456789ABCDEF";
    for (float value : values) {
        uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        for (uint8_t b : bytes) {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
    }
    return hex;
}

} // namespace

TEST_F(AnalyzerView, AppearanceNumbersTheStripsAndShadesChainB) {
    NSpectralAnalyzerSettings& s = Settings();
    s.channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    s.alpha = 0.5;
    s.sonogramAlpha = 0.5;
    s.processors[1].enabled = true;
    s.processors[1].showColorValues = true;
    s.processors[1].showColorValuesFill = true;
    s.processors[2].enabled = true;
    s.processors[2].showColorValues = true;
    s.processors[2].overrideColor = true;
    s.processors[2].color = NColor{50, 50, 200, 255};
    s.comparisonEnable = true;
    s.comparison.showColorValues = true;
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();

    struct Row {
        int32_t kind;
        int32_t chain;
        bool visible;
        int32_t strip;
    };
    // Chain A, then B, for each kind; the full-size strips of kind 1 take no number.
    const Row rows[] = {{0, 0, true, 0}, {0, 1, true, 1}, {1, 0, true, -1},  {1, 1, true, -1},
                        {2, 0, true, 2}, {2, 1, true, 3}, {3, 0, false, -1}, {3, 1, false, -1}};
    for (const Row& row : rows) {
        Graphs::ProcessorGraph& graph = view_->GetProcessorGraph(row.kind, row.chain);
        EXPECT_EQ(graph.GetFlag(NGraph::Visible), row.visible) << row.kind << "/" << row.chain;
        if (row.strip >= 0) {
            EXPECT_EQ(graph.stripNumber, row.strip) << row.kind << "/" << row.chain;
        }
        EXPECT_FLOAT_EQ(graph.GetOpacity(), 0.5f);
    }
    EXPECT_EQ(view_->GetComparisonGraph().stripNumber, 4);
    EXPECT_TRUE(view_->GetComparisonGraph().GetFlag(NGraph::Visible));
    EXPECT_FALSE(view_->GetSonogramGraph().GetFlag(NGraph::Visible));
    EXPECT_FLOAT_EQ(view_->GetSonogramGraph().GetOpacity(), 0.25f);

    // The style's colour for processor 0, the own colour for 2, shaded for chain B.
    EXPECT_EQ(view_->GetProcessorGraph(0, 0).GetOwnColor().alpha, 0);
    EXPECT_EQ(view_->GetProcessorGraph(0, 0).GetColorIndex(), static_cast<int32_t>(NStdColor::Shape));
    EXPECT_EQ(view_->GetProcessorGraph(2, 0).GetOwnColor().red, 200);
    EXPECT_EQ(NColorToHSV(view_->GetProcessorGraph(2, 1).GetOwnColor()).value, 136);
    EXPECT_TRUE(view_->GetProcessorGraph(0, 0).GetFlag(Graphs::GraphBase::Fill));
    EXPECT_FALSE(view_->GetProcessorGraph(2, 0).GetFlag(Graphs::GraphBase::Fill));

    // The sonogram shown takes the strip after the processors' (its picture fills the plot), so the
    // comparison's moves up by one.
    s.sonogramEnabled = true;
    analyzer_.Configure(kRate, true);
    window_->InvalidateInWindow();
    Pump();
    ASSERT_TRUE(view_->GetSonogramGraph().GetFlag(NGraph::Visible));
    EXPECT_EQ(view_->GetSonogramGraph().stripNumber, 4);
    EXPECT_EQ(view_->GetComparisonGraph().stripNumber, 5);
}

TEST_F(AnalyzerView, LevelRangeFollowsTheResolutionAtTheNextPaint) {
    analyzer_.Configure(kRate, true);
    MakeView();
    NSpectralAnalyzerCustomGraphEditor& editor = ShowEditor();
    EXPECT_EQ(editor.GetMinY2(), -60.0);
    EXPECT_EQ(editor.GetMaxY2(), 0.0);
    EXPECT_EQ(editor.GetAxisRenderer(NGraphEditor::Axis::Y2), &view_->GetLevelAxis());

    // A configuration from elsewhere (a state load, the settings window) only marks the editor.
    Settings().resolutionDb = -90;
    analyzer_.Configure(kRate, false);
    EXPECT_EQ(editor.GetMinY2(), -60.0);
    window_->InvalidateInWindow();
    Pump();
    EXPECT_EQ(editor.GetMinY2(), -90.0);
    EXPECT_EQ(view_->GetContext().displayFloor, -90.0);

    // The settings window's appearance update, with no configuration after it: the labels and the floor of
    // every later paint take the new resolution.
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        Settings().resolutionDb = -120;
    }
    view_->UpdateGraphAppearance();
    for (int32_t paint = 0; paint < 2; ++paint) {
        window_->InvalidateInWindow();
        Pump();
        EXPECT_EQ(editor.GetMinY2(), -120.0);
        EXPECT_EQ(view_->GetContext().displayFloor, -120.0);
    }
}

TEST_F(AnalyzerView, SlopeAndGainApplyAsStoredAndOnlyNonFiniteOnesAreRefused) {
    // The window offers -9 ... +9 and -48 ... +48; a state or preset may hold more, and the display takes
    // it. A number that is not finite paints with the initial value.
    struct Case {
        double slope, gain;
        double shownSlope, shownGain;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12.0, -60.0, 12.0, -60.0},    {-20.0, 100.0, -20.0, 100.0},   {1e6, -1e6, 1e6, -1e6},
        {std::nan(""), inf, 3.0, 0.0}, {-inf, std::nan(""), 3.0, 0.0},
    };
    Settings().comparisonEnable = true;
    Settings().comparisonSpectrum.fill(0.01f);
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    for (const Case& c : cases) {
        Settings().slope = c.slope;
        Settings().gain = c.gain;
        window_->InvalidateInWindow();
        Pump();
        const NSpectralAnalyzerView::ComparisonGraph& graph = view_->GetComparisonGraph();
        EXPECT_EQ(graph.GetSlope(), c.shownSlope) << c.slope;
        EXPECT_EQ(graph.GetGain(), c.shownGain) << c.gain;
        for (const float value : graph.display)
            ASSERT_TRUE(std::isfinite(value)) << c.slope << " " << c.gain;
    }
}

TEST_F(AnalyzerView, StripsStackFromTheBottomTenStyleUnitsEach) {
    NSpectralAnalyzerSettings& s = Settings();
    s.alpha = 1.0;
    for (NColor& color : s.sonogramColors.colors)
        color = NColor{0, 0, 255, 255};
    s.processors[0].fill = false;
    s.comparisonEnable = true;
    s.comparison.showColorValues = true;
    // Far below the floor: no curve shows, only the strips.
    s.comparisonSpectrum.fill(1e-9f);
    analyzer_.Configure(kRate, true);
    MakeView();
    NSpectralAnalyzerCustomGraphEditor& editor = ShowEditor();
    ASSERT_EQ(view_->GetProcessorGraph(0, 0).stripNumber, 0);
    ASSERT_EQ(view_->GetComparisonGraph().stripNumber, 1);
    const NRect plot = editor.GetPlotRectangle();
    const int32_t u = NStyleConvertSizeY(&editor, 10);
    const int32_t x = editor.GetX() + (plot.left + plot.right) / 2;
    const auto red = [&](int32_t y) { return PixelAt(*window_, x, editor.GetY() + y).red > 240; };
    const auto blue = [&](int32_t y) { return PixelAt(*window_, x, editor.GetY() + y).blue; };
    for (int32_t y = plot.bottom - 2 * u + 1; y < plot.bottom; ++y)
        EXPECT_TRUE(red(y) && blue(y) < 16) << y;
    EXPECT_FALSE(red(plot.bottom - 2 * u - 1));
}

TEST_F(AnalyzerView, SonogramRingKeepsTheNewestRowsInOrder) {
    Graphs::Context context;
    CountingSonogram sonogram;
    NWindow& window = ShowSonogram(sonogram, context, {400, 200});
    NSpectralAnalysisChain chain;

    // Without pending rows (the sonogram off) nothing is recorded.
    sonogram.OnFrame(chain);
    EXPECT_EQ(sonogram.GetPendingCount(), 0);
    sonogram.PreparePending();
    window.InvalidateInWindow();
    Pump();
    const int32_t height = sonogram.GetRingSize();
    ASSERT_GT(height, 10);
    ASSERT_LT(height, 256);

    // 300 frames between two paints: the first 256 are kept, the ring shows the newest of them.
    for (int32_t i = 0; i < 300; ++i)
        sonogram.OnFrame(chain);
    EXPECT_EQ(sonogram.GetPendingCount(), Graphs::GraphSonogramBase::kPendingRows);
    window.InvalidateInWindow();
    Pump();
    std::vector<Values> ring = sonogram.RingInOrder();
    ASSERT_EQ(static_cast<int32_t>(ring.size()), height);
    for (int32_t k = 0; k < height; ++k)
        ASSERT_EQ(ring[k][0], static_cast<float>(256 - height + 1 + k)) << k;

    // A few more (frames 257 to 259: the refused ones were never read): only those rows are rendered; a
    // slope change renders them all.
    const int64_t rendered = sonogram.GetRenderedRows();
    for (int32_t i = 0; i < 3; ++i)
        sonogram.OnFrame(chain);
    window.InvalidateInWindow();
    Pump();
    EXPECT_EQ(sonogram.GetRenderedRows() - rendered, 3);
    EXPECT_EQ(sonogram.RingInOrder().back()[0], 259.0f);
    const double slope = 3.0;
    sonogram.slope = &slope;
    window.InvalidateInWindow();
    Pump();
    EXPECT_EQ(sonogram.GetRenderedRows() - rendered, 3 + height);

    // A lower plot keeps the newest rows, a taller one adds empty rows above them.
    const std::vector<Values> before = sonogram.RingInOrder();
    window.SetWindowRectangle({0, 0, 399, 149});
    Pump();
    const int32_t lower = sonogram.GetRingSize();
    ASSERT_LT(lower, height);
    ring = sonogram.RingInOrder();
    for (int32_t k = 0; k < lower; ++k)
        ASSERT_EQ(ring[k][0], before[height - lower + k][0]) << k;
    window.SetWindowRectangle({0, 0, 399, 199});
    Pump();
    ring = sonogram.RingInOrder();
    ASSERT_EQ(static_cast<int32_t>(ring.size()), height);
    EXPECT_EQ(ring[height - lower - 1][0], 0.0f);
    EXPECT_EQ(ring.back()[0], 259.0f);

    // Hidden, the images go and the rows stay; switched off, everything goes.
    EXPECT_GT(sonogram.GetImageBytes(), 0);
    sonogram.ReleaseImages();
    EXPECT_EQ(sonogram.GetImageBytes(), 0);
    EXPECT_EQ(sonogram.RingInOrder().back()[0], 259.0f);
    sonogram.ClearRows();
    EXPECT_EQ(sonogram.GetRingSize(), 0);
    sonogram.OnFrame(chain);
    EXPECT_EQ(sonogram.GetPendingCount(), 0);
}

TEST_F(AnalyzerView, RowsRenderedAgainShowTheirNewLevels) {
    // Where the system blends bitmaps, it reads a premultiplied copy of each row image: a row written again
    // (a new frame in a ring row, a changed gain) must not show what the row held before.
    Graphs::Context context;
    NInitRainbowColors5(context.colors);
    CountingSonogram sonogram;
    NWindow& window = ShowSonogram(sonogram, context, {400, 200});
    const auto& editor = dynamic_cast<const NGraphEditor&>(*window.GetChildren()[0]);
    NSpectralAnalysisChain chain;
    sonogram.PreparePending();
    window.InvalidateInWindow();
    Pump();
    const NBitmap empty = Desktop().GetWindowImage(window);
    const NRect& plot = editor.GetPlotRectangle();
    const NPoint origin{editor.GetWindowX(), editor.GetWindowY()};
    const int32_t x = origin.x + (plot.left + plot.right) / 2;
    const auto pixel = [&](const NBitmap& image, int32_t y) { return image.Pixels()[y * image.Width() + x]; };
    const int32_t bottom = origin.y + plot.bottom;
    const int32_t top = origin.y + plot.top;

    // Frames 1 to 3 are 0 dB and more: the top colour, nearly opaque over the plot's background.
    for (int32_t i = 0; i < 3; ++i)
        sonogram.OnFrame(chain);
    window.InvalidateInWindow();
    Pump();
    const NBitmap recorded = Desktop().GetWindowImage(window);
    const NColor loud = Graphs::SonogramColor(context.colors, 1.0);
    for (int32_t y = bottom - 2; y <= bottom; ++y)
        EXPECT_TRUE(Shows(pixel(recorded, y), loud)) << "row " << bottom - y;
    EXPECT_EQ(pixel(recorded, bottom - 3), pixel(empty, bottom - 3));

    // Rendered again whole with the gain lowered by 48 dB: the oldest recorded row (0 dB) moves down the
    // scale to -48 dB over the floor of -90 dB; the empty rows stay empty.
    const double gain = -48.0;
    sonogram.gain = &gain;
    window.InvalidateInWindow();
    Pump();
    const NBitmap lowered = Desktop().GetWindowImage(window);
    const NColor quieter = Graphs::SonogramColor(context.colors, (-48.0 + 90.0) / 90.0);
    EXPECT_TRUE(Shows(pixel(lowered, bottom - 2), quieter));
    EXPECT_EQ(pixel(lowered, top), pixel(empty, top));
}

TEST_F(AnalyzerView, AHiddenSonogramKeepsOnlyItsNewestRowsAndIsWholeAgainAtTheNextPaint) {
    using Sonogram = Graphs::GraphSonogramBase;
    Graphs::Context context;
    CountingSonogram sonogram;
    NWindow& window = ShowSonogram(sonogram, context, {400, 400});
    NSpectralAnalysisChain chain;
    sonogram.PreparePending();
    window.InvalidateInWindow();
    Pump();
    const int32_t height = sonogram.GetRingSize();
    ASSERT_GT(height, Sonogram::kHiddenRows);
    for (int32_t i = 0; i < height; ++i) {
        sonogram.OnFrame(chain);
        if (i % 100 == 99 || i == height - 1) {
            window.InvalidateInWindow();
            Pump();
        }
    }
    const std::vector<Values> shown = sonogram.RingInOrder();
    ASSERT_EQ(shown.back()[0], static_cast<float>(height));

    sonogram.ReleaseWhileHidden();
    EXPECT_EQ(sonogram.GetImageBytes(), 0);
    EXPECT_EQ(sonogram.GetRowBytes(), int64_t{Sonogram::kHiddenRows} * static_cast<int64_t>(sizeof(Values)));
    const std::vector<Values> kept(shown.end() - Sonogram::kHiddenRows, shown.end());
    EXPECT_EQ(sonogram.RingInOrder(), kept);
    sonogram.OnFrame(chain);
    EXPECT_EQ(sonogram.GetPendingCount(), 0) << "nothing is recorded while hidden";

    // Shown again: the kept rows at the bottom under empty ones, and recording again.
    window.InvalidateInWindow();
    Pump();
    const std::vector<Values> again = sonogram.RingInOrder();
    ASSERT_EQ(static_cast<int32_t>(again.size()), height);
    EXPECT_EQ(again[height - Sonogram::kHiddenRows - 1][0], 0.0f);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), again.end() - Sonogram::kHiddenRows));
    EXPECT_GT(sonogram.GetImageBytes(), 0);
    sonogram.OnFrame(chain);
    EXPECT_EQ(sonogram.GetPendingCount(), 1);
}

TEST_F(AnalyzerView, ATranslucentSonogramOverCachedLayersPaintsWhatAFullPaintPaints) {
    Graphs::Context context;
    NInitRainbowColors5(context.colors);
    CountingSonogram sonogram;
    sonogram.SetOpacity(0.5f);
    NWindow& window = ShowSonogram(sonogram, context, {400, 240});
    auto& editor = dynamic_cast<NGraphEditor&>(*window.GetChildren()[0]);
    editor.SetOption(NGraphEditor::CacheStaticLayers, true);
    NSpectralAnalysisChain chain;
    sonogram.PreparePending();
    const auto record = [&](int32_t frames) {
        for (int32_t i = 0; i < frames; ++i)
            sonogram.OnFrame(chain);
    };
    const auto repaint = [&](bool cached, const NRect& part) {
        editor.SetOption(NGraphEditor::CacheStaticLayers, cached);
        editor.InvalidatePart(part);
        Pump();
        return Desktop().GetWindowImage(window);
    };
    const NRect whole{0, 0, editor.GetWidth() - 1, editor.GetHeight() - 1};
    record(40);
    repaint(true, whole);
    ASSERT_GT(editor.GetStaticLayerPaints(), 0);
    const int64_t paints = editor.GetStaticLayerPaints();

    // From the cache and painted anew, the picture is the same; the zoomers keep what lies under them.
    record(3);
    const NBitmap cached = repaint(true, whole);
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints) << "the second paint takes the cache";
    EXPECT_TRUE(SamePixels(cached, repaint(false, whole)));

    // A part painted from the cache after new rows equals that part of a full paint.
    record(3);
    const NRect part{whole.right / 2, whole.bottom / 3, whole.right, whole.bottom};
    repaint(true, whole); // the cache again, which the switch dropped
    record(3);
    const NBitmap partly = repaint(true, part);
    const NBitmap full = repaint(false, whole);
    const NPoint origin{editor.GetWindowX(), editor.GetWindowY()};
    for (int32_t y = part.top; y <= part.bottom; ++y)
        for (int32_t x = part.left; x <= part.right; ++x)
            ASSERT_EQ(partly.Pixels()[(y + origin.y) * partly.Width() + x + origin.x],
                      full.Pixels()[(y + origin.y) * full.Width() + x + origin.x])
                << x << ", " << y;
}

TEST_F(AnalyzerView, SonogramSwitchedOffAndOnBetweenTwoPaintsStartsEmpty) {
    Settings().sonogramEnabled = true;
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    Graphs::SonogramGraph& sonogram = view_->GetSonogramGraph();
    const auto recorded = [&] {
        int32_t rows = 0;
        for (const Values& row : sonogram.RingInOrder())
            rows += row[0] != 0.0f ? 1 : 0;
        return rows;
    };
    for (int32_t i = 0; i < 5; ++i)
        sonogram.OnFrame(analyzer_.GetChain(NSpectralAnalyzer::kChainA));
    window_->InvalidateInWindow();
    Pump();
    ASSERT_EQ(recorded(), 5);

    // Off and on again with no paint between (a preset, a state load, two quick clicks).
    for (const bool on : {false, true}) {
        Settings().sonogramEnabled = on;
        analyzer_.Configure(kRate, true);
    }
    window_->InvalidateInWindow();
    Pump();
    EXPECT_GT(sonogram.GetRingSize(), 0);
    EXPECT_EQ(recorded(), 0);
    sonogram.OnFrame(analyzer_.GetChain(NSpectralAnalyzer::kChainA));
    window_->InvalidateInWindow();
    Pump();
    EXPECT_EQ(recorded(), 1) << "and records again";
}

TEST(AnalyzerResults, ClipboardBlocksReadSafely) {
    std::vector<float> spectrum(1024, 0.5f);
    spectrum[1] = std::numeric_limits<float>::quiet_NaN();
    spectrum[2] = std::numeric_limits<float>::infinity();
    spectrum[3] = -1.0f;
    spectrum[4] = 1e30f;
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        bool read;
        float first;
    };
    const std::string good = HexOf(spectrum);
    const Case cases[] = {
        {"our own form", Block("<NAnalyzerSpectrum>" + good + "</NAnalyzerSpectrum>"), true, 0.5f},
        {"another root is read the same", Block("<Other>" + good + "</Other>"), true, 0.5f},
        {"a short text gives zeros", Block("<NAnalyzerSpectrum>" + good.substr(2) + "</NAnalyzerSpectrum>"),
         true, 0.0f},
        {"an empty element gives zeros", Block("<NAnalyzerSpectrum/>"), true, 0.0f},
        {"not XML", Block("0.5 0.5 0.5"), false, 0.0f},
        {"the right length but not hexadecimal gives zeros", Block("<x>" + good.substr(0, 8190) + "G0</x>"),
         true, 0.0f},
        {"empty", Block(""), false, 0.0f},
        {"no zero byte at the end", std::vector<uint8_t>{'<', 'a', '/', '>'}, true, 0.0f},
        {"larger than a state", std::vector<uint8_t>((size_t{64} << 20) + 1, ' '), false, 0.0f},
    };
    for (const Case& c : cases) {
        const std::optional<Values> values = NParseAnalyzerResults(c.block);
        ASSERT_EQ(values.has_value(), c.read) << c.what;
        if (values) {
            EXPECT_EQ((*values)[0], c.first) << c.what;
        }
    }
    const std::optional<Values> bad =
        NParseAnalyzerResults(Block("<NAnalyzerSpectrum>" + good + "</NAnalyzerSpectrum>"));
    ASSERT_TRUE(bad);
    EXPECT_EQ((*bad)[1], 0.0f);
    EXPECT_EQ((*bad)[2], 0.0f);
    EXPECT_EQ((*bad)[3], 0.0f);
    EXPECT_EQ((*bad)[4], 1e30f);

    Values round{};
    for (int32_t i = 0; i < 1024; ++i)
        round[i] = static_cast<float>(i) * 0.001f;
    const std::vector<uint8_t> block = NFormatAnalyzerResults(round);
    EXPECT_EQ(block.back(), 0);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 19), "<NAnalyzerSpectrum>");
    EXPECT_EQ(NParseAnalyzerResults(block), round);
}

TEST_F(AnalyzerView, PasteShowsTheComparisonAndBadDataChangesNothing) {
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    const uint32_t format = NRegisterClipboardFormat(kAnalyzerResultsFormat);
    for (const std::string& junk : {std::string("not xml"), std::string("")}) {
        NSetClipboardData(format, Block(junk));
        view_->OnComparePaste();
        EXPECT_FALSE(Settings().comparisonEnable) << junk;
    }
    NSetClipboardData(format, std::vector<uint8_t>((size_t{64} << 20) + 16, '<'));
    view_->OnComparePaste();
    EXPECT_FALSE(Settings().comparisonEnable);

    Values copied{};
    copied.fill(0.25f);
    NSpectralAnalyzerView::CopySpectrumToClipboard(copied);
    view_->OnComparePaste();
    EXPECT_TRUE(Settings().comparisonEnable);
    EXPECT_EQ(Settings().comparisonSpectrum, copied);
    window_->InvalidateInWindow();
    Pump();
    EXPECT_TRUE(view_->GetComparisonGraph().GetFlag(NGraph::Visible));
}

TEST_F(AnalyzerView, CopyTakesTheFirstEnabledProcessorOrNothing) {
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    const uint32_t format = NRegisterClipboardFormat(kAnalyzerResultsFormat);
    NSetClipboardData(format, Block("marker"));
    for (auto& processor : Settings().processors)
        processor.enabled = false;
    view_->OnCompareCopy();
    EXPECT_EQ(NGetClipboardData(format)[0], 'm');
    view_->OnCompareCopy(2);
    EXPECT_EQ(NGetClipboardData(format)[0], 'm');
    Settings().processors[2].enabled = true;
    view_->OnCompareCopy();
    EXPECT_TRUE(NParseAnalyzerResults(NGetClipboardData(format)).has_value());
}

TEST_F(AnalyzerView, APaintShowsTheReadOutWithAndWithoutDeharmonizing) {
    // Deharmonizing copies every bin, into room made before the lock, also right after a larger transform,
    // and at the larger sizes in several steps; without it the copy holds only the display points. Either
    // way a paint shows, bit for bit, what the read-out gives in one hold, for every graph of both chains.
    Settings().enabled = true;
    Settings().channelMode = NSpectralAnalyzerChannelMode::LeftAndRight;
    for (auto& processor : Settings().processors)
        processor.enabled = true;
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    std::vector<float> left(70000);
    std::vector<float> right(left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        const auto t = static_cast<float>(i);
        left[i] = 0.5f * std::sin(0.13f * t) + 0.2f * std::sin(0.26f * t);
        right[i] = 0.4f * std::sin(0.05f * t) + 0.1f * std::sin(0.15f * t);
    }
    const float* channels[2] = {left.data(), right.data()};
    const std::pair<int32_t, double> cases[] = {{12, 0.0}, {12, 0.7}, {16, 0.7}, {16, 0.0}};
    for (const auto& [fftSizePow, deharmonize] : cases) {
        SCOPED_TRACE(fftSizePow);
        SCOPED_TRACE(deharmonize);
        {
            NSynchronizerLocker locker(analyzer_.GetLock());
            Settings().fftSizePow = fftSizePow;
            Settings().deharmonize = deharmonize;
        }
        analyzer_.Configure(kRate, true);
        analyzer_.Feed(channels, static_cast<int32_t>(left.size()), 2);
        window_->InvalidateInWindow();
        Pump();
        for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
            for (int32_t chain = 0; chain < NSpectralAnalyzer::kChains; ++chain) {
                SCOPED_TRACE(kind * 10 + chain);
                std::vector<float> expected(Graphs::kPoints);
                analyzer_.GetSpectrum(chain, expected.data(), static_cast<NSpectralProcessorKind>(kind),
                                      deharmonize);
                const Values& captured = view_->GetProcessorGraph(kind, chain).Captured();
                EXPECT_EQ(std::vector<float>(captured.begin(), captured.end()), expected);
                EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.01f);
            }
        }
        // The comparison's copy, made outside the locks, is the same read-out.
        view_->OnCompareCopy(0);
        const std::optional<Values> copied =
            NParseAnalyzerResults(NGetClipboardData(NRegisterClipboardFormat(kAnalyzerResultsFormat)));
        ASSERT_TRUE(copied.has_value());
        std::vector<float> expected(Graphs::kPoints);
        analyzer_.GetSpectrum(NSpectralAnalyzer::kChainA, expected.data(), NSpectralProcessorKind::Average,
                              deharmonize);
        EXPECT_EQ(std::vector<float>(copied->begin(), copied->end()), expected);
    }
}

TEST_F(AnalyzerView, ViewAndEditorGoInEitherOrder) {
    analyzer_.Configure(kRate, true);
    MakeView();
    ShowEditor();
    EXPECT_NE(analyzer_.GetDisplay(), nullptr);
    EXPECT_EQ(analyzer_.GetChain(0).listeners.size(), 1u);
    view_.reset();
    EXPECT_EQ(analyzer_.GetDisplay(), nullptr);
    EXPECT_TRUE(analyzer_.GetChain(0).listeners.empty());
    window_->InvalidateInWindow();
    Pump();

    MakeView();
    ShowEditor();
    DeleteWindow(*window_);
    EXPECT_EQ(analyzer_.GetDisplay(), nullptr);
    EXPECT_EQ(view_->GetGraphEditor(), nullptr);
    view_->UpdateGraphAppearance();
}

TEST_F(AnalyzerView, PeakLabelsStayInsideThePlotAndNeverOverlap) {
    // Four peaks a few pixels apart, whose labels would all want the same place.
    NSpectralAnalyzerCustomGraphEditor& editor = ShowComparisonPeaks({500, 520, 540, 560}, true);
    const std::vector<NRect>& boxes = view_->GetContext().placedLabels;
    ASSERT_EQ(boxes.size(), 4u);
    const NRect& plot = editor.GetPlotRectangle();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const NRect& box = boxes[i];
        EXPECT_TRUE(box.left >= plot.left && box.right <= plot.right && box.top > plot.top &&
                    box.bottom < plot.bottom)
            << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const NRect& other = boxes[j];
            EXPECT_TRUE(box.right < other.left || other.right < box.left || box.bottom < other.top ||
                        other.bottom < box.top)
                << i << " and " << j;
        }
    }
}

TEST_F(AnalyzerView, PeakLabelsFadeWithTheGraphsOpacity) {
    NSpectralAnalyzerCustomGraphEditor& editor = ShowComparisonPeaks({500}, false);
    NSpectralAnalyzerSettings& s = Settings();
    const auto paint = [&](double alpha, bool peaks) {
        s.alpha = alpha;
        s.comparison.peaks = peaks;
        view_->UpdateGraphAppearance();
        window_->InvalidateInWindow();
        Pump();
    };
    paint(1.0, true);
    ASSERT_EQ(view_->GetContext().placedLabels.size(), 1u);
    const NRect box = view_->GetContext().placedLabels[0];
    // Inside the frame, left of the text: the box's fill alone.
    const int32_t x = editor.GetWindowX() + box.left + 1;
    const int32_t y = editor.GetWindowY() + (box.top + box.bottom) / 2;
    // At full opacity the loudest label's box is the graph's colour, as far from its text as reading needs.
    const NColor opaque = PixelAt(*window_, x, y);
    for (const double alpha : {0.5, 0.25}) {
        SCOPED_TRACE(alpha);
        paint(alpha, false);
        const NColor under = PixelAt(*window_, x, y);
        paint(alpha, true);
        ASSERT_EQ(view_->GetContext().placedLabels.size(), 1u);
        ASSERT_EQ(view_->GetContext().placedLabels[0], box);
        const NColor label = PixelAt(*window_, x, y);
        ASSERT_GT(std::abs(opaque.red - under.red) + std::abs(opaque.green - under.green) +
                      std::abs(opaque.blue - under.blue),
                  40)
            << "the box stands out from what lies under it";
        // The graph's colour at the graph's opacity over what lies under the box, taken as far from its
        // text as reading needs.
        NColor faded = view_->GetComparisonGraph().GetOwnColor();
        faded.alpha = static_cast<uint8_t>(alpha * 255.0);
        const NColor expected = Graphs::LabelBoxColor(faded, 0, under);
        EXPECT_NEAR(label.red, expected.red, 4.0);
        EXPECT_NEAR(label.green, expected.green, 4.0);
        EXPECT_NEAR(label.blue, expected.blue, 4.0);
        if (alpha < 0.3) {
            EXPECT_GT(std::abs(label.red - opaque.red) + std::abs(label.green - opaque.green), 40)
                << "a translucent graph's label box is not drawn in the graph's colour";
        }
    }
    // Faded out entirely, the graph shows no labels: the plot is as without them.
    paint(0.0, false);
    const NBitmap bare = RepaintedImage();
    paint(0.0, true);
    EXPECT_TRUE(view_->GetContext().placedLabels.empty());
    EXPECT_TRUE(SamePixels(RepaintedImage(), bare));
}

namespace {

/// A graph in front that counts as crossing every box.
class EverywhereInFront : public NGraph {
public:
    EverywhereInFront() { SetFlag(Foreground, true); }
    bool Crosses(NGraphEditor&, const NRect&) override { return true; }
};

} // namespace

TEST_F(AnalyzerView, PeakLabelsKeepClearOfTheCurveInFrontWhereThePlotHasRoom) {
    // The equalizer's curve is drawn in front of the labels: a label moves off its line, above or below,
    // rather than be crossed by it; where every place is crossed, it stays where it would be without it.
    NSpectralAnalyzerCustomGraphEditor& editor = ShowComparisonPeaks({500}, true);
    ASSERT_EQ(view_->GetContext().placedLabels.size(), 1u);
    const NRect alone = view_->GetContext().placedLabels[0];

    // A flat curve through the middle of that box, two pixels wide, in a colour of its own.
    NEnvelopeGraph curve;
    const NColor ink{255, 0, 255, 255};
    curve.SetFlag(NGraph::Foreground, true);
    curve.SetFlag(NGraph::Enabled, false);
    curve.SetFlag(NEnvelopeGraph::FillArea, false);
    curve.SetOwnColor(ink);
    curve.SetLineWidth(2.0);
    const auto level = [&](double y) {
        curve.GetEnvelope().ClearPoints();
        curve.GetEnvelope().AddPoint(0.0, y, 0.0);
        curve.GetEnvelope().AddPoint(1.0, y, 0.0);
    };
    level(0.5);
    editor.AddGraph(curve);
    struct Removal {
        NGraphEditor& editor;
        NGraph& graph;
        ~Removal() { editor.RemoveGraph(graph); }
    } removal{editor, curve};
    RepaintedImage();
    const double row = (alone.top + alone.bottom) / 2.0;
    const double perValue = curve.ValueToPixelY(1.0) - curve.ValueToPixelY(0.0);
    level(0.5 + (row - curve.ValueToPixelY(0.5)) / perValue);
    RepaintedImage();
    ASSERT_EQ(view_->GetContext().placedLabels.size(), 1u);
    const NRect moved = view_->GetContext().placedLabels[0];
    EXPECT_NE(moved, alone);
    EXPECT_TRUE(moved.bottom + 2 < row || moved.top - 2 > row) << moved.top << " .. " << moved.bottom;
    for (int32_t y = moved.top; y <= moved.bottom; ++y)
        for (int32_t x = moved.left; x <= moved.right; ++x)
            ASSERT_FALSE(Shows(PixelAt(*window_, editor.GetWindowX() + x, editor.GetWindowY() + y), ink))
                << x << ", " << y;

    EverywhereInFront wall;
    editor.AddGraph(wall);
    RepaintedImage();
    editor.RemoveGraph(wall);
    ASSERT_EQ(view_->GetContext().placedLabels.size(), 1u);
    EXPECT_EQ(view_->GetContext().placedLabels[0], alone);
}

TEST_F(AnalyzerView, AHiddenEditorGivesBackItsStaticLayersAndPaintsThemAnewWhenShown) {
    Settings().processors[0].peaks = false;
    analyzer_.Configure(kRate, true);
    MakeView();
    NSpectralAnalyzerCustomGraphEditor& editor = ShowEditor();
    const NBitmap cached = RepaintedImage();
    const int64_t paints = editor.GetStaticLayerPaints();
    editor.ReleaseImagesWhileHidden();
    const NBitmap again = RepaintedImage();
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints + 1);
    EXPECT_TRUE(SamePixels(again, cached));
}

TEST_F(AnalyzerView, CachedStaticLayersPaintWhatAFullPaintPaints) {
    Settings().processors[0].peaks = false;
    analyzer_.Configure(kRate, true);
    MakeView();
    NSpectralAnalyzerCustomGraphEditor& editor = ShowEditor();
    const NBitmap cached = RepaintedImage();
    const int64_t paints = editor.GetStaticLayerPaints();
    RepaintedImage();
    EXPECT_EQ(editor.GetStaticLayerPaints(), paints);
    editor.SetOption(NGraphEditor::CacheStaticLayers, false);
    const NBitmap full = RepaintedImage();
    EXPECT_TRUE(SamePixels(full, cached));

    // New level labels are drawn anew: the renderer's marks changed.
    editor.SetOption(NGraphEditor::CacheStaticLayers, true);
    RepaintedImage();
    const int64_t before = editor.GetStaticLayerPaints();
    Settings().resolutionDb = -120;
    analyzer_.Configure(kRate, false);
    const NBitmap relabelled = RepaintedImage();
    EXPECT_EQ(editor.GetStaticLayerPaints(), before + 1);
    editor.SetOption(NGraphEditor::CacheStaticLayers, false);
    const NBitmap relabelledFull = RepaintedImage();
    EXPECT_TRUE(SamePixels(relabelled, relabelledFull));
}
