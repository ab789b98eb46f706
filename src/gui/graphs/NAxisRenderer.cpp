#include "gui/graphs/NAxisRenderer.h"

#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "gui/graphs/NGraph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

/// Positions this close to 0 or 1 count as the axis ends; views this close to 0 .. 1 as unzoomed.
constexpr double kEndTolerance = 1e-50;

/// A level within this share of the range beyond an end of a decibel axis counts as on it (the rounding of
/// the position's arithmetic).
constexpr double kLevelTolerance = 1e-9;

bool IsAt(double value, double target) noexcept {
    return std::abs(value - target) <= kEndTolerance;
}

/// The view transform v = (position + shift) * scale; none for a view that shows nothing.
struct ViewTransform {
    double shift = 0.0;
    double scale = 1.0;
    bool zoomed = false;
};

std::optional<ViewTransform> MakeViewTransform(double viewStart, double viewEnd) noexcept {
    if (IsAt(viewStart, 0.0) && IsAt(viewEnd, 1.0))
        return ViewTransform{};
    const double span = viewEnd - viewStart;
    const double scale = 1.0 / span;
    if (!(span > 0.0) || !std::isfinite(scale) || !std::isfinite(viewStart))
        return std::nullopt;
    return ViewTransform{-viewStart, scale, true};
}

/// A label's span along the axis, inclusive, in pixels.
struct Span {
    int64_t first = 0;
    int64_t last = -1;
};

/// Writes the laid-out span into the mark's rectangle, across the whole band.
void PlaceLabel(NAxisMark& mark, const Span& span, const NRect& band, NAxisDirection direction) noexcept {
    const auto clampPixel = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, -kGraphPixelLimit, kGraphPixelLimit));
    };
    if (direction == NAxisDirection::Horizontal) {
        mark.labelRect = {clampPixel(span.first), band.top, clampPixel(span.last), band.bottom};
        return;
    }
    mark.pixelPosition = band.bottom - mark.pixelPosition;
    mark.labelRect = {band.left, clampPixel(band.bottom - span.last), band.right,
                      clampPixel(band.bottom - span.first)};
}

/// Rounds half up: floor, plus one from a fraction of 0.5 on.
double RoundHalfUp(double value) noexcept {
    const double lower = std::floor(value);
    return value - lower >= 0.5 ? lower + 1.0 : lower;
}

bool FitsInt32(double value) noexcept {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

/// The number of marks from `first` to `last` in steps of `step`, or none when the range is empty, the
/// step not positive or the marks too many.
std::optional<int64_t> MarkCount(int64_t first, int64_t last, int64_t step) noexcept {
    if (step <= 0 || last < first)
        return std::nullopt;
    const int64_t count = (last - first) / step + 1;
    if (count > NAxisRendererList::kMaxMarks)
        return std::nullopt;
    return count;
}

NString DecimalText(int64_t value) {
    return NFormatter("{0}").Arg(static_cast<long long>(value)).GetText();
}

/// One entry of the frequency axis: where its label stands and how many linear steps lie up to the next.
struct FrequencyEntry {
    double hertz;
    const char* label;
    int32_t subdivisions;
};

constexpr std::array<FrequencyEntry, 10> kFrequencyEntries{{
    {20.0, "20", 3},
    {50.0, "50", 5},
    {100.0, "100", 1},
    {200.0, "200", 3},
    {500.0, "500", 5},
    {1000.0, "1k", 1},
    {2000.0, "2k", 3},
    {5000.0, "5k", 5},
    {10000.0, "10k", 1},
    {20000.0, "20k", 0},
}};

/// Entries inside the range by this much still count (rounding of the logarithms).
constexpr double kFrequencyTolerance = 1e-20;

} // namespace

void NAxisMarks::Free() noexcept {
    std::vector<NAxisMark*>().swap(labels);
    std::vector<NAxisMinorMark>().swap(minorMarks);
    hasMinor = false;
}

NAxisMark& NAxisRendererList::AddMark(double position, NContentRef label) {
    MarksChanged();
    NAxisMark& mark = marks_.emplace_back();
    mark.position = position;
    mark.label = std::move(label);
    return mark;
}

void NAxisRendererList::ClearMarks() noexcept {
    marks_.clear();
    MarksChanged();
}

void NAxisRendererList::Layout(NDrawer& drawer, const NRect& band, NAxisDirection direction, NAxisMarks& out,
                               const NAxisLayoutParameters& parameters, double viewStart, double viewEnd) {
    if (marks_.empty())
        return;
    const std::optional<ViewTransform> view = MakeViewTransform(viewStart, viewEnd);
    if (!view)
        return;
    const bool horizontal = direction == NAxisDirection::Horizontal;
    const double a0 = horizontal ? band.left : 0.0;
    const double a1 = horizontal ? band.right : static_cast<double>(band.bottom) - band.top;
    const int64_t gap = parameters.gap;

    for (NAxisMark& mark : marks_) {
        mark.viewPosition = (mark.position + view->shift) * view->scale;
        int32_t width = 0;
        int32_t height = 0;
        if (mark.label)
            mark.label->GetSize(drawer, width, height);
        mark.labelExtent = horizontal ? width : height;
        mark.pixelPosition = (a1 - a0) * mark.viewPosition + a0;
    }
    out.hasMinor = hasMinor_;

    const size_t labelsStart = out.labels.size();
    const size_t minorStart = out.minorMarks.size();
    int64_t hi = std::numeric_limits<int32_t>::max();
    int64_t lo = std::numeric_limits<int32_t>::min();
    size_t first = 0;
    size_t end = marks_.size();

    // The axis ends keep their labels, centred on their marks as far as the room past the band allows,
    // else moved inwards; the inner labels give way to them.
    NAxisMark& last = marks_.back();
    const std::optional<int32_t> lastX = NGraphPixel(last.pixelPosition);
    if (IsAt(last.position, 1.0) && lastX) {
        const int64_t latest =
            static_cast<int64_t>(a1) + std::max(0, parameters.endRoom) - last.labelExtent + 1;
        const int64_t start = std::max(int64_t{*lastX} - last.labelExtent + 1,
                                       std::min(int64_t{*lastX} - last.labelExtent / 2, latest));
        const Span span{start, start + last.labelExtent - 1};
        PlaceLabel(last, span, band, direction);
        out.labels.push_back(&last);
        hi = span.first - gap - 1;
        --end;
    }
    NAxisMark* firstKept = nullptr;
    Span firstSpan;
    if (marks_.size() >= 2 && IsAt(marks_.front().position, 0.0)) {
        NAxisMark& mark = marks_.front();
        if (const std::optional<int32_t> x = NGraphPixel(mark.pixelPosition)) {
            const int64_t earliest = static_cast<int64_t>(a0) - std::max(0, parameters.startRoom);
            const int64_t start =
                std::min(int64_t{*x}, std::max(int64_t{*x} - mark.labelExtent / 2, earliest));
            firstSpan = {start, start + mark.labelExtent - 1};
            lo = firstSpan.last + 1 + gap;
            firstKept = &mark;
        }
        first = 1;
    }

    // Inner labels from the right, each against the last one kept and the first label.
    for (size_t index = end; index-- > first;) {
        NAxisMark& mark = marks_[index];
        const std::optional<int32_t> x = NGraphPixel(mark.pixelPosition);
        Span span;
        if (x) {
            span.first = *x - mark.labelExtent / 2;
            span.last = span.first + mark.labelExtent - 1;
        }
        if (!x || span.first < lo || span.last > hi) {
            const bool inView = !view->zoomed || (mark.viewPosition >= 0.0 && mark.viewPosition < 1.0);
            if (hasMinor_ && inView)
                out.minorMarks.push_back({mark.position, mark.position});
            continue;
        }
        PlaceLabel(mark, span, band, direction);
        out.labels.push_back(&mark);
        hi = span.first - gap - 1;
    }
    if (firstKept != nullptr) {
        PlaceLabel(*firstKept, firstSpan, band, direction);
        out.labels.push_back(firstKept);
    }
    std::reverse(out.labels.begin() + static_cast<std::ptrdiff_t>(labelsStart), out.labels.end());

    if (!hasMinor_)
        return;
    // A crowded axis shows grid lines where its labels were dropped, else the fine steps of its labels.
    if (out.minorMarks.size() == minorStart) {
        for (size_t index = labelsStart; index < out.labels.size(); ++index)
            for (const double position : out.labels[index]->minorPositions)
                out.minorMarks.push_back({position, position});
    }
    for (size_t index = minorStart; index < out.minorMarks.size(); ++index) {
        NAxisMinorMark& minor = out.minorMarks[index];
        const double along = a0 + (a1 - a0) * view->scale * (minor.position + view->shift);
        minor.pixelPosition = horizontal ? along : band.bottom - along;
    }
}

NAxisRendererVolumedBValues::NAxisRendererVolumedBValues(double minDb, double maxDb, int32_t step,
                                                         bool withUnit) {
    Build(minDb, maxDb, step, withUnit);
}

void NAxisRendererVolumedBValues::Build(double minDb, double maxDb, int32_t step, bool withUnit) {
    ClearMarks();
    if (!(maxDb > minDb) || step <= 0 || !std::isfinite(maxDb - minDb))
        return;
    const double roundedMin = RoundHalfUp(minDb);
    const double roundedMax = RoundHalfUp(maxDb);
    if (!FitsInt32(roundedMin) || !FitsInt32(roundedMax))
        return;
    const double scale = 1.0 / (maxDb - minDb);
    int64_t level = static_cast<int64_t>(roundedMin);
    const int64_t top = static_cast<int64_t>(roundedMax);
    // Labels fall on multiples of the step where the range holds 0 (-25 starts at -24 with steps of 6).
    if (level < 0 && top >= 0)
        level = step * (level / step);
    if (!MarkCount(level, top, step))
        return;
    const NString format = NTranslate("{0} dB");
    for (; level <= top; level += step) {
        // Each label at its own level; one that the rounding of the ends took outside the range has no
        // place on the axis (at the end it would name a level the axis does not reach).
        const double position = (static_cast<double>(level) - minDb) * scale;
        if (position < -kLevelTolerance || position > 1.0 + kLevelTolerance)
            continue;
        NString text =
            withUnit ? NFormatter(format).Arg(static_cast<long long>(level)).GetText() : DecimalText(level);
        AddMark(std::clamp(position, 0.0, 1.0), NMakeTextContent(text, kLabelTextFormat));
    }
}

NAxisRendererFrequencyLog::NAxisRendererFrequencyLog(double log10Min, double log10Max) {
    hasMinor_ = true;
    Build(log10Min, log10Max);
}

void NAxisRendererFrequencyLog::Build(double log10Min, double log10Max) {
    ClearMarks();
    const double range = log10Max - log10Min;
    if (!(range > 0.0) || !std::isfinite(range))
        return;
    const auto toPosition = [&](double hertz) { return (std::log10(hertz) - log10Min) / range; };
    for (size_t index = 0; index < kFrequencyEntries.size(); ++index) {
        const FrequencyEntry& entry = kFrequencyEntries[index];
        const double logarithm = std::log10(entry.hertz);
        if (logarithm < log10Min - kFrequencyTolerance || logarithm > log10Max + kFrequencyTolerance)
            continue;
        NAxisMark& mark =
            AddMark(toPosition(entry.hertz), NMakeTextContent(NString(entry.label), kLabelTextFormat));
        if (index + 1 == kFrequencyEntries.size() || entry.subdivisions <= 1)
            continue;
        // Linear steps in hertz up to the next entry (30, 40 after 20), placed on the logarithmic scale.
        const double next = kFrequencyEntries[index + 1].hertz;
        const double count = entry.subdivisions;
        for (int32_t step = 1; step < entry.subdivisions; ++step) {
            const double fraction = step / count;
            mark.minorPositions.push_back(toPosition((1.0 - fraction) * entry.hertz + fraction * next));
        }
    }
}

namespace {

/// Labels from `min` to `max` every `step`, at (v - min) / (max - min), the text of v followed by `suffix`.
void BuildLinearMarks(NAxisRendererList& renderer, int32_t min, int32_t max, int32_t step,
                      const char* suffix) {
    renderer.ClearMarks();
    if (max <= min || !MarkCount(min, max, step))
        return;
    const double scale = 1.0 / (static_cast<double>(max) - min);
    for (int64_t value = min; value <= max; value += step) {
        NString text = DecimalText(value);
        text += suffix;
        renderer.AddMark((static_cast<double>(value) - min) * scale,
                         NMakeTextContent(text, NAxisRendererList::kLabelTextFormat));
    }
}

} // namespace

NAxisRendererPercents::NAxisRendererPercents(int32_t min, int32_t max, int32_t step) {
    Build(min, max, step);
}

void NAxisRendererPercents::Build(int32_t min, int32_t max, int32_t step) {
    BuildLinearMarks(*this, min, max, step, "%");
}

NAxisRendererIntegers::NAxisRendererIntegers(int32_t min, int32_t max, int32_t step) {
    Build(min, max, step);
}

void NAxisRendererIntegers::Build(int32_t min, int32_t max, int32_t step) {
    BuildLinearMarks(*this, min, max, step, "");
}
