// The analyser graphs' display path: post-processing, release, display values and their value functions,
// peaks and their labels, colour strips, and the colours they use.

#include "editor/equalizer/NSpectralAnalyzerGraphs.h"

#include "dsp/NFloatArray.h"
#include "editor/equalizer/NFrequencyToNoteName.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NFont.h"
#include "graphics/NTextLayout.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NMeasureText.h"
#include "values/NUnitTexts.h"
#include "vectorkit/vmath/vkMath.h"

#include <algorithm>
#include <cmath>

namespace {

using Graphs = NSpectralAnalyzerGraphs;
constexpr int32_t kPoints = Graphs::kPoints;

/// Octaves per display point: 1024 points over the 9.966 octaves of 20 Hz … 20 kHz.
constexpr double kOctavesPerPoint = 0.0097322265625;
/// 20 / ln 10: natural-log units to dB.
constexpr float kDbPerLn = 8.685889f;
/// Display values in dB go no lower.
constexpr float kLowestDb = -200.0f;
/// A slope nearer 0 than this tilts nothing, dB per octave.
constexpr double kNoSlope = 0.0001;
/// Peaks: the loudest must exceed this; the others a tenth of it (20 dB below).
constexpr float kPeakMinimum = 1e-10f;
constexpr float kPeakThreshold = 0.1f;
/// Peak labels: the label is placed for a point this far above the peak, its box is this much larger than
/// its text and its corners rounded so (pixels at size 1).
constexpr int32_t kLabelRise = 20;
constexpr int32_t kLabelPadding = 4;
constexpr int32_t kLabelCorner = 3;
/// Alternative places tried for a label that would cover another one, above and below in turn.
constexpr int32_t kLabelTries = 6;
/// The colour strip's height in style units.
constexpr int32_t kStripHeight = 10;

/// The log10 display position (0 … 1 over 20 Hz … 20 kHz) of a frequency.
double FrequencyToPosition(double hertz) noexcept {
    return (std::log10(hertz) - kAnalyzerLog10MinFrequency) /
           (kAnalyzerLog10MaxFrequency - kAnalyzerLog10MinFrequency);
}

float Largest(const float* values) noexcept {
    float largest = 0.0f;
    for (int32_t i = 0; i < kPoints; ++i)
        largest = std::max(largest, values[i]);
    return largest;
}

bool Overlaps(const NRect& a, const NRect& b) noexcept {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

/// (19595 R + 38469 G + 7471 B) / 65536: 0 … 255.
int32_t Luminance(NColor color) noexcept {
    return (19595 * color.red + 38469 * color.green + 7471 * color.blue) / 65536;
}
uint8_t Scaled(int32_t alpha, int32_t factor) noexcept {
    return static_cast<uint8_t>(std::clamp((alpha + 1) * factor / 256, 0, 255));
}

/// The rank's fade of a peak label: 255 for the loudest, 31 less for each rank below it.
int32_t RankFade(int32_t rank) noexcept {
    return 255 - 31 * std::clamp(rank, 0, Graphs::kMaxPeaks - 1);
}

/// `a` taken `weight` (0 … 256) of the way toward `b`, opaque.
NColor Mixed(NColor a, NColor b, int32_t weight) noexcept {
    const auto mix = [weight](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>((x * (256 - weight) + y * weight + 128) / 256);
    };
    return NColor{mix(a.blue, b.blue), mix(a.green, b.green), mix(a.red, b.red), 255};
}

/// The relative luminance of an opaque sRGB colour, 0 … 1.
double RelativeLuminance(NColor c) noexcept {
    const auto linear = [](uint8_t channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

/// The bare plot under a label box: of three points along its middle row the one of middle luminance in
/// the editor's static layers (so that neither a grid line through one of them nor a fill or strip another
/// graph drew there tints the box), else as the drawer has them.
NColor BackdropOf(const NGraphEditor& editor, NDrawer& drawer, const NRect& r) {
    const int32_t row = (r.top + r.bottom) / 2;
    const auto at = [&](int32_t x) {
        return editor.GetStaticLayerPixel({x, row}).value_or(drawer.GetPixel(x, row));
    };
    std::array<NColor, 3> samples{at(r.left + 1), at((r.left + r.right) / 2), at(r.right - 1)};
    std::sort(samples.begin(), samples.end(),
              [](NColor a, NColor b) { return RelativeLuminance(a) < RelativeLuminance(b); });
    return samples[1];
}

} // namespace

// ---- Context.

NSpectralAnalyzerGraphs::Context::Context() {
    for (int32_t i = 0; i < kPoints; ++i)
        frequencies[i] = static_cast<float>(NSpectralAnalyzer::kMinFrequency *
                                            std::pow(1000.0, static_cast<double>(i) / (kPoints - 1)));
}

// ---- Post-processing.

int32_t NSpectralAnalyzerGraphs::PostProcessor::BandCount() const noexcept {
    if (viewType == nullptr)
        return 0;
    switch (*viewType) {
    case 1:
        return 30;
    case 2:
        return 10;
    default:
        return 0;
    }
}

void NSpectralAnalyzerGraphs::PostProcessor::ApplyBands(float* values, int32_t bands) noexcept {
    if (bands <= 0)
        return;
    int32_t start = 0;
    for (int32_t band = 0; band < bands; ++band) {
        const int32_t end = static_cast<int32_t>(int64_t{kPoints} * (band + 1) / bands);
        float largest = 0.0f;
        for (int32_t i = start; i < end; ++i)
            largest = std::max(largest, values[i]);
        std::fill(values + start, values + end, largest);
        start = end;
    }
}

void NSpectralAnalyzerGraphs::PostProcessor::Apply(float* values) const {
    if (slope != nullptr) {
        const double s = GetSlope();
        if (std::abs(s) >= kNoSlope)
            NApplyGeometricSlope(values, std::pow(10.0, s * kOctavesPerPoint * 0.05));
    }
    if (gain != nullptr)
        NFloatArrayScale(values, kPoints, static_cast<float>(std::pow(10.0, GetGain() / 20.0)));
    if (kernel != nullptr && kernel->Radius() > 1) {
        if (maximizedSmoothing != nullptr && *maximizedSmoothing)
            kernel->MaxFilter(values, values, kPoints);
        else
            kernel->Smooth(values, values, kPoints, true);
    }
    ApplyBands(values, BandCount());
}

// ---- Interpolation.

void NSpectralAnalyzerGraphs::Interpolator::SetPointsPerPixel(double pointsPerPixel) noexcept {
    if (!(pointsPerPixel > 1.0)) {
        mode_ = Mode::Linear;
        halfWidth_ = 0;
    } else if (pointsPerPixel <= 3.0) {
        mode_ = Mode::MaxPair;
        halfWidth_ = 0;
    } else {
        mode_ = Mode::MaxWindow;
        halfWidth_ = static_cast<int32_t>(std::min(pointsPerPixel, static_cast<double>(kPoints))) / 2;
    }
}

namespace {

/// The integer part of 1023 x, within 0 … 1022, and the fraction beyond it; x is limited to 0 … 1 (a NaN
/// reads as 0), so that nothing is extrapolated past the end points.
int32_t PointBelow(double x, double& fraction) noexcept {
    const double a = (kPoints - 1) * (std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0);
    const double k = std::clamp(std::floor(a), 0.0, static_cast<double>(kPoints - 2));
    fraction = a - k;
    return static_cast<int32_t>(k);
}

} // namespace

double NSpectralAnalyzerGraphs::Interpolator::ValueLinear(double x) const noexcept {
    double t = 0.0;
    const int32_t k = PointBelow(x, t);
    return display[k] * (1.0 - t) + t * display[k + 1];
}

double NSpectralAnalyzerGraphs::Interpolator::ValueMaxPair(double x) const noexcept {
    double t = 0.0;
    const int32_t k = PointBelow(x, t);
    return std::max(display[k], display[k + 1]);
}

double NSpectralAnalyzerGraphs::Interpolator::ValueMaxWindow(double x) const noexcept {
    double t = 0.0;
    const int32_t k = PointBelow(x, t);
    const int32_t from = std::max(k - halfWidth_, 0);
    const int32_t to = std::min(k + halfWidth_, kPoints - 1);
    return *std::max_element(display.begin() + from, display.begin() + to + 1);
}

double NSpectralAnalyzerGraphs::Interpolator::Value(double x) const noexcept {
    switch (mode_) {
    case Mode::MaxPair:
        return ValueMaxPair(x);
    case Mode::MaxWindow:
        return ValueMaxWindow(x);
    case Mode::Linear:
        break;
    }
    return ValueLinear(x);
}

void NSpectralAnalyzerGraphs::Interpolator::MakeDisplayValues(double floorDb) noexcept {
    vkLn(values.data(), display.data(), kPoints);
    const float floor = static_cast<float>(floorDb);
    const float scale = floorDb < 0.0 ? static_cast<float>(1.0 / -floorDb) : 1.0f;
    for (float& value : display) {
        float db = value * kDbPerLn;
        if (!(db >= kLowestDb))
            db = kLowestDb;
        value = (db - floor) * scale;
    }
}

// ---- Peaks.

int32_t NSpectralAnalyzerGraphs::FindPeaks(const float* values, std::span<Peak, kMaxPeaks> peaks) noexcept {
    const float largest = Largest(values);
    if (!(largest > kPeakMinimum))
        return 0;
    const float threshold = kPeakThreshold * largest;
    int32_t count = 0;
    for (int32_t i = 2; i < kPoints - 2; ++i) {
        const float v = values[i];
        if (!(v > threshold && v > values[i - 2] && v > values[i - 1] && v > values[i + 1] &&
              v > values[i + 2]))
            continue;
        // Kept sorted, loudest first; an equal value stays behind the earlier one.
        int32_t at = count;
        while (at > 0 && peaks[at - 1].value < v)
            --at;
        if (at >= kMaxPeaks)
            continue;
        for (int32_t j = std::min(count, kMaxPeaks - 1); j > at; --j)
            peaks[j] = peaks[j - 1];
        peaks[at] = {i, v};
        count = std::min(count + 1, kMaxPeaks);
    }
    return count;
}

double NSpectralAnalyzerGraphs::PeakFrequency(const float* display, const float* frequencies,
                                              int32_t index) noexcept {
    index = std::clamp(index, 1, kPoints - 2);
    const double vl = display[index - 1];
    const double vc = display[index];
    const double vr = display[index + 1];
    const double curvature = vl - 2.0 * vc + vr;
    double offset = curvature < 0.0 ? 0.5 * (vl - vr) / curvature : 0.0;
    if (!std::isfinite(offset))
        offset = 0.0;
    offset = std::clamp(offset, -0.5, 0.5);
    const double fc = frequencies[index];
    const double neighbour = offset >= 0.0 ? frequencies[index + 1] : frequencies[index - 1];
    return fc * std::pow(neighbour / fc, std::abs(offset));
}

NString NSpectralAnalyzerGraphs::PeakLabelText(double frequency) {
    NString text = NFrequencyToText(frequency);
    text += "\n";
    text += NFrequencyToNoteName(frequency);
    return text;
}

// ---- Colours.

NColor NSpectralAnalyzerGraphs::ContrastColor(NColor color) noexcept {
    return Luminance(color) >= 128 ? NColor{0, 0, 0, 255} : NColor{255, 255, 255, 255};
}

double NSpectralAnalyzerGraphs::ContrastRatio(NColor a, NColor b) noexcept {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

NColor NSpectralAnalyzerGraphs::LabelBoxColor(NColor color, int32_t rank, NColor backdrop) noexcept {
    const int32_t alpha = Scaled(color.alpha, RankFade(rank));
    const NColor seen = Mixed(backdrop, color, alpha * 256 / 255);
    const NColor ink = ContrastColor(seen);
    // Away from the ink: toward white behind black text, toward black behind white text; the ink stays.
    const NColor away = ink.red == 0 ? NColor{255, 255, 255, 255} : NColor{0, 0, 0, 255};
    for (int32_t weight = 0; weight < 256; weight += 8) {
        const NColor box = Mixed(seen, away, weight);
        if (ContrastRatio(box, ink) >= kLabelContrast)
            return box;
    }
    return away;
}

NColor NSpectralAnalyzerGraphs::SonogramColor(const NValueToColor<5>& colors, double level) noexcept {
    return colors.GetColor(level);
}

NColor NSpectralAnalyzerGraphs::ChainBColor(NColor color) noexcept {
    NColorHSV hsv = NColorToHSV(color);
    hsv.value = hsv.value >= 128 ? static_cast<uint8_t>(std::max(0, hsv.value - 64))
                                 : static_cast<uint8_t>(std::min(255, hsv.value + 64));
    NColorFromHSV(color, hsv);
    return color;
}

// ---- GraphBase.

NSpectralAnalyzerGraphs::GraphBase::GraphBase() = default;

void NSpectralAnalyzerGraphs::GraphBase::Capture() {
    FillData(captured_.data());
}

float NSpectralAnalyzerGraphs::GraphBase::UpdateData() {
    Capture();
    CompleteCapture();
    return Process();
}

void NSpectralAnalyzerGraphs::GraphBase::ApplyPrefilter(float* data) const noexcept {
    if (context != nullptr && context->prefilterInUse)
        NFloatArrayMultiply(data, data, context->prefilter.data(), kPoints);
}

float NSpectralAnalyzerGraphs::GraphBase::Process() {
    values = captured_;
    ApplyPrefilter(values.data());
    ApplyPostProcessor();
    return Largest(values.data());
}

void NSpectralAnalyzerGraphs::GraphBase::ApplyPostProcessor() {
    PostProcessor::Apply(values.data());
}

void NSpectralAnalyzerGraphs::GraphBase::Normalize() {
    NNormalizeToMaximum(*this, values.data());
}

float NSpectralAnalyzerGraphs::GraphBaseWithRelease::Process() {
    if (decay == nullptr)
        return GraphBase::Process();
    Values fresh = captured_;
    ApplyPrefilter(fresh.data());
    release_.Update(fresh.data(), values.data(), *decay);
    ApplyPostProcessor();
    return Largest(values.data());
}

// ---- ProcessorGraph.

void NSpectralAnalyzerGraphs::ProcessorGraph::PrepareCapture(const NSpectralAnalyzer::ReadSize& size,
                                                             double deharmonize) {
    if (deharmonize > NSpectralAnalyzer::kLeastDeharmonize)
        copy_.Reserve(size.bins, size.levels);
}

void NSpectralAnalyzerGraphs::ProcessorGraph::Capture() {
    copied_ = false;
    if (analyzer == nullptr) {
        captured_.fill(0.0f);
        return;
    }
    deharmonize_ = analyzer->Settings().AppliedDeharmonize();
    wholeCopy_ = deharmonize_ > NSpectralAnalyzer::kLeastDeharmonize;
    if (!wholeCopy_)
        copied_ = analyzer->CopySpectrum(chain, kind, deharmonize_, copy_);
}

void NSpectralAnalyzerGraphs::ProcessorGraph::CompleteCapture() {
    if (analyzer == nullptr)
        return;
    if (wholeCopy_)
        copied_ = analyzer->CopySpectrumInSteps(chain, kind, deharmonize_, copy_);
    if (copied_)
        NSpectralAnalyzerAdvanced::MakeDisplayValues(copy_, deharmonize_, captured_.data());
}

// ---- GraphFunctionBase.

namespace {

double CurveOf(const void* source, double x) {
    return static_cast<const NSpectralAnalyzerGraphs::Interpolator*>(source)->Value(x);
}

} // namespace

void NSpectralAnalyzerGraphs::GraphFunctionBase::Paint(NGraphEditor& editor, NDrawer& drawer) {
    labelCount_ = 0;
    if (!HasUsableMapping())
        return;
    const NRect& plot = editor.GetPlotRectangle();
    const int32_t width = plot.right - plot.left + 1;
    if (width <= 0)
        return;
    const NDrawerClipGuard clip(drawer, plot, NClipMode::Intersect);
    Normalize();
    MakeDisplayValues(context != nullptr ? context->displayFloor : -90.0);
    SetPointsPerPixel((editor.GetViewXEnd() - editor.GetViewXStart()) * kPoints / width);
    const NColor color = GetColor(editor, drawer);
    // A strip that fills the plot lies behind the curve, so that the curve stays readable over it; a
    // strip at the bottom lies over the fill.
    const bool strip = context != nullptr && showColorValues;
    if (strip && showColorValuesFill)
        PaintStrip(editor, drawer, color);
    look.drawFill = GetFlag(Fill);
    NPaintFunctionCurve(drawer, GetMapping(), drawer.GetClipRect(), look, color, &CurveOf,
                        static_cast<const Interpolator*>(this));
    if (context == nullptr)
        return;
    if (strip && !showColorValuesFill)
        PaintStrip(editor, drawer, color);
    labelColor_ = color;
    // A graph faded out entirely takes its labels with it.
    if (peaks && GetOpacity() > 0.0F)
        PlacePeakLabels(editor, drawer);
}

void NSpectralAnalyzerGraphs::GraphFunctionBase::PlacePeakLabels(NGraphEditor& editor, NDrawer& drawer) {
    std::array<Peak, kMaxPeaks> found{};
    const int32_t count = FindPeaks(values.data(), found);
    if (count == 0)
        return;
    const NRect& plot = editor.GetPlotRectangle();
    NFont* font = drawer.GetStdFont(static_cast<int32_t>(NStdFont::Small));
    const int32_t rise = drawer.ScaleY(kLabelRise);
    const int32_t padding = drawer.ScaleX(kLabelPadding);
    // Placed loudest first, so that a quieter label gives way.
    for (int32_t rank = 0; rank < count; ++rank) {
        const int32_t index = found[rank].index;
        const double hertz = PeakFrequency(display.data(), context->frequencies.data(), index);
        const std::optional<int32_t> x = ValueToPixelXInt(FrequencyToPosition(hertz));
        const std::optional<int32_t> y = ValueToPixelYInt(display[index]);
        if (!x || !y || *x < plot.left || *x > plot.right || *y < plot.top || *y > plot.bottom)
            continue;
        PeakLabel& label = labels_[labelCount_];
        label.peak = {*x, *y};
        label.text = PeakLabelText(hertz);
        label.rank = rank;
        NSize size = NMeasureTextLines(font, label.text);
        size.width += padding;
        size.height += padding;
        const NRect first = editor.GetLabelBox({*x, *y - rise}, size);
        // The nearest place, above or below, that no other label takes and that the line of the curve in
        // front leaves whole; where every such place is crossed by it, the nearest free one.
        bool free = false;
        for (const bool clearOfLine : {true, false}) {
            for (int32_t attempt = 0; attempt <= 2 * kLabelTries && !free; ++attempt) {
                const int32_t step = (attempt + 1) / 2 * (attempt % 2 == 1 ? -1 : 1) * (size.height + 2);
                NRect box = first;
                box.top += step;
                box.bottom += step;
                if (box.top <= plot.top || box.bottom >= plot.bottom)
                    continue;
                free = std::none_of(context->placedLabels.begin(), context->placedLabels.end(),
                                    [&](const NRect& other) { return Overlaps(box, other); }) &&
                       !(clearOfLine && editor.ForegroundCrosses(box));
                if (free)
                    label.box = box;
            }
            if (free)
                break;
        }
        if (!free)
            continue;
        context->placedLabels.push_back(label.box);
        ++labelCount_;
    }
}

void NSpectralAnalyzerGraphs::GraphFunctionBase::PaintLabels(NGraphEditor& editor, NDrawer& drawer) {
    if (labelCount_ == 0)
        return;
    const NDrawerClipGuard clip(drawer, editor.GetPlotRectangle(), NClipMode::Intersect);
    NFont* font = drawer.GetStdFont(static_cast<int32_t>(NStdFont::Small));
    const int32_t padding = drawer.ScaleX(kLabelPadding);
    for (int32_t i = labelCount_ - 1; i >= 0; --i) {
        const PeakLabel& label = labels_[i];
        const int32_t rank = label.rank;
        const NRect& r = label.box;
        // The box is opaque, as it would show over the bare plot, so that neither a fill nor a strip
        // under it tints it, and its text is opaque: every label reads alike. The line and the frame keep
        // the graph's opacity and the rank's fade.
        const NColor box = LabelBoxColor(labelColor_, rank, BackdropOf(editor, drawer, r));
        const NColor ink = ContrastColor(box);
        NColor line = labelColor_;
        line.alpha = Scaled(labelColor_.alpha, RankFade(rank));
        const int32_t anchorX = r.left > label.peak.x ? r.left : r.right;
        const int32_t anchorY = std::clamp(label.peak.y, r.top + kLabelCorner, r.bottom - kLabelCorner);
        drawer.MoveTo(label.peak.x, label.peak.y);
        drawer.LineTo(anchorX, anchorY, line, NColorOp::Alphablend);
        drawer.FillRoundRectangle(r.left, r.top, r.right, r.bottom, kLabelCorner, box, NColorOp::Alphablend);
        drawer.RoundRectangle(r.left, r.top, r.right, r.bottom, kLabelCorner,
                              NColor{ink.blue, ink.green, ink.red, Scaled(line.alpha, 96)},
                              NColorOp::Alphablend);
        drawer.AlignedTextOut(font, r.left + padding / 2, r.top + padding / 2, r.right - padding / 2,
                              r.bottom - padding / 2, label.text, NTextAlign::kCenter, ink,
                              NColorOp::Alphablend);
    }
}

void NSpectralAnalyzerGraphs::GraphFunctionBase::PaintStrip(NGraphEditor& editor, NDrawer& drawer,
                                                            NColor color) {
    const NRect& plot = editor.GetPlotRectangle();
    const int32_t height = NStyleConvertSizeY(&editor, kStripHeight);
    const int32_t bottom = showColorValuesFill ? plot.bottom : plot.bottom - height * stripNumber;
    const int32_t top = showColorValuesFill ? plot.top : std::max(plot.top, bottom - height + 1);
    if (bottom < plot.top)
        return;
    const int32_t alpha = showColorValuesFill ? color.alpha / 2 : color.alpha;
    const double left = editor.GetViewXStart();
    const double span = editor.GetViewXEnd() - left;
    const int32_t columns = std::max(1, plot.right - plot.left);
    for (int32_t column = plot.left; column <= plot.right; ++column) {
        const double x = left + span * (column - plot.left) / columns;
        NColor c = SonogramColor(context->colors, Value(x));
        c.alpha = static_cast<uint8_t>((c.alpha + 1) * alpha / 256);
        if (c.alpha == 0)
            continue;
        drawer.MoveTo(column, top);
        drawer.LineTo(column, bottom, c, NColorOp::Alphablend);
    }
}
