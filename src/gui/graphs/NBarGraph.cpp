/*
 * Draws an array of borrowed values as bars and turns mouse input back into new values. Painting
 * and input both derive their scales afresh from the editor's current plot and view through one
 * helper, so a bar is hit where it was drawn. Input ends in the virtual SetBar, then posts the
 * bar's index and asks for a repaint. The step sequencer version overrides that write to set the
 * step's type along with the value, under the generator's lock.
 */
#include "gui/graphs/NBarGraph.h"

#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/threads/NSynchronizer.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerClipGuard.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <cmath>

// Keeps each index the graph accepts within the steps a sequence can have, since SetBar uses it on
// the generator's type list too.
static_assert(NStepSequencerGraph::kCapacity <= NStepSequence::kMaxSteps);

namespace {

/// The scales of the bars in the editor's plot and view; only usable ones exist.
struct BarGeometry {
    NRect plot;
    int32_t count = 0;
    /// Pixels per whole x axis and per bar.
    double pixelsX = 0.0;
    double barWidth = 0.0;
    double offsetX = 0.0;
    /// Pixels per whole y axis and per value unit, and the y offset of the view.
    double pixelsY = 0.0;
    double scaleY = 0.0;
    double offsetY = 0.0;
};

// Empty when nothing can be drawn or hit; the negated comparison also turns away a NaN limit. With
// a plot 400 pixels wide, a view from 0.25 to 0.75 and 16 bars, the whole axis takes 800 pixels, a
// bar 50 and the offset is 200, so bar 4 starts at the plot's left edge.
std::optional<BarGeometry> MakeBarGeometry(const NGraphEditor& editor, int32_t count, double min,
                                           double max) {
    if (count < 1 || !(max > min))
        return std::nullopt;
    BarGeometry geometry;
    geometry.plot = editor.GetPlotRectangle();
    geometry.count = count;
    const NRect& plot = geometry.plot;
    // The plot's edges are inclusive, hence the 1: left 10 and right 409 make 400 pixels.
    const double width = static_cast<double>(plot.right) - plot.left + 1.0;
    const double height = static_cast<double>(plot.bottom) - plot.top + 1.0;
    // A view of zero width gives an infinite scale and a reversed one a negative bar width; the
    // check below stops both.
    geometry.pixelsX = width / (editor.GetViewXEnd() - editor.GetViewXStart());
    geometry.barWidth = geometry.pixelsX / count;
    // Bars narrower than 2 pixels are neither drawn nor edited.
    if (!std::isfinite(geometry.barWidth) || geometry.barWidth < NBarGraphBase::kMinimalBarWidth)
        return std::nullopt;
    geometry.offsetX = editor.GetViewXStart() * geometry.pixelsX;
    geometry.pixelsY = height / (editor.GetViewYEnd() - editor.GetViewYStart());
    geometry.scaleY = geometry.pixelsY / (max - min);
    geometry.offsetY = editor.GetViewYStart() * geometry.pixelsY;
    if (!(height >= 1.0) || !std::isfinite(geometry.pixelsY) || !std::isfinite(geometry.scaleY) ||
        !std::isfinite(geometry.offsetX) || !std::isfinite(geometry.offsetY))
        return std::nullopt;
    return geometry;
}

// Adding 1 lets full opacity map exactly: 255 with 100 gives 256 * 100 / 256 = 100. The sum is
// computed as int, so it cannot wrap.
uint8_t ScaleAlpha(uint8_t alpha, int32_t percentOf256) {
    return static_cast<uint8_t>((alpha + 1) * percentOf256 / 256);
}

} // namespace

NBarGraphBase::NBarGraphBase(float* values, int32_t* count, int32_t capacity) noexcept
    : values_(values), count_(count), capacity_(std::max(capacity, 0)) {}

// The capacity stays as constructed, so a newly bound array must hold at least that many elements.
void NBarGraphBase::Bind(float* values, int32_t* count) noexcept {
    values_ = values;
    count_ = count;
}

int32_t NBarGraphBase::GetBarCount() const noexcept {
    if (values_ == nullptr || count_ == nullptr)
        return 0;
    return std::clamp(*count_, 0, capacity_);
}

void NBarGraphBase::SetRange(double minimum, double maximum) noexcept {
    min_ = minimum;
    max_ = maximum;
}

void NBarGraphBase::SetBar(int32_t index, float value) {
    if (index >= 0 && index < GetBarCount())
        values_[index] = value;
}

void NBarGraphBase::Paint(NGraphEditor& editor, NDrawer& drawer) {
    const std::optional<BarGeometry> geometry = MakeBarGeometry(editor, GetBarCount(), min_, max_);
    if (!geometry)
        return;
    const NRect& plot = geometry->plot;
    // For a range of -1 to 1, reset value 0 and a fully visible plot 200 pixels high, the scale is
    // 100 and the baseline lies 100 pixels above the plot's bottom.
    const std::optional<int32_t> baseOffset =
        NGraphPixel(geometry->scaleY * (resetValue_ - min_) - geometry->offsetY);
    if (!baseOffset)
        return;
    const int32_t baseline = plot.bottom - *baseOffset;

    NDrawerClipGuard clip(drawer, plot, NClipMode::Intersect);
    const NColor color = GetColor(editor, drawer);
    const NColor evenFill{color.blue, color.green, color.red, ScaleAlpha(color.alpha, 100)};
    const NColor oddFill{color.blue, color.green, color.red, ScaleAlpha(color.alpha, 80)};
    const bool outline = GetFlag(Enabled);
    for (int32_t index = 0; index < geometry->count; ++index) {
        const std::optional<int32_t> left = NGraphPixel(index * geometry->barWidth - geometry->offsetX);
        const std::optional<int32_t> right =
            NGraphPixel((index + 1) * geometry->barWidth - geometry->offsetX);
        const std::optional<int32_t> level =
            NGraphPixel((static_cast<double>(values_[index]) - min_) * geometry->scaleY - geometry->offsetY);
        if (!left || !right || !level)
            continue;
        const int32_t x0 = plot.left + *left;
        // One pixel short of the next bar's start, so neighbours touch without overlapping.
        const int32_t x1 = plot.left + *right - 1;
        if (x1 < plot.left || x0 > plot.right)
            continue;
        const int32_t y = plot.bottom - *level;
        // Ordering the two levels lets a value below the baseline hang down from it.
        const int32_t top = std::max(std::min(baseline, y), plot.top);
        const int32_t bottom = std::min(std::max(baseline, y), plot.bottom);
        drawer.FillRectangle(x0, top, x1, bottom, index % 2 == 0 ? evenFill : oddFill, NColorOp::Alphablend);
        if (outline)
            drawer.Rectangle(x0, top, x1, bottom, color, NColorOp::Alphablend);
    }
}

bool NBarGraphBase::ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) {
    const int32_t count = GetBarCount();
    if (count <= 0)
        return false;
    const bool leftHeld = (event.modifiers & kModLeftButton) != 0;
    const bool rightHeld = (event.modifiers & kModRightButton) != 0;
    bool reset = false;
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        break;
    case NSystemEventType::RightButtonDown:
        reset = true;
        break;
    case NSystemEventType::MouseMove:
        if (!leftHeld && !rightHeld)
            return false;
        // With both buttons held, the left one wins and the drag paints.
        reset = !leftHeld;
        break;
    default:
        return false;
    }
    const std::optional<BarGeometry> geometry = MakeBarGeometry(editor, count, min_, max_);
    if (!geometry)
        return false;
    const NRect& plot = geometry->plot;
    const double x = event.x - editor.GetWindowX();
    const double y = event.y - editor.GetWindowY();
    // Truncated toward zero: up to one bar's width left of the plot still reaches bar 0, so that a
    // drag that overshoots the left edge sets the first bar; further left there is no bar.
    const double bar = std::trunc((x - plot.left + geometry->offsetX) / geometry->barWidth);
    double value = resetValue_;
    if (!reset) {
        // Inverts the scaling used in Paint. In a fully visible plot 200 pixels high, a pointer
        // 150 pixels above the bottom gives 0.75, which is 0.5 in a range of -1 to 1.
        const double height = editor.GetViewYStart() + (plot.bottom - y) / geometry->pixelsY;
        value = std::clamp(min_ + (max_ - min_) * height, min_, max_);
    }
    // Tested while still a double, because converting a NaN or an out-of-range number to int is
    // undefined. Truncating -0.4 gives -0.0, which passes as bar 0.
    if (bar >= 0.0 && bar < count && std::isfinite(value)) {
        const auto index = static_cast<int32_t>(bar);
        SetBar(index, static_cast<float>(value));
        itemEvent.Post(&gEventProcessor, NOnItemParams<int32_t>{nullptr, this, index});
        editor.InvalidateInWindow();
    }
    // Input counts as handled even when the pointer is over no bar.
    return true;
}

void NStepSequencerGraph::SetBar(int32_t index, float value) {
    // Checked here as well as in the base class, because the type list is written before the base
    // method runs.
    if (index < 0 || index >= GetBarCount())
        return;
    if (generator_ == nullptr) {
        NBarGraphBase::SetBar(index, value);
        return;
    }
    const bool setType = selectedType_ >= 0 && selectedType_ < kStepTypes;
    {
        NSynchronizerLocker lock(generator_->GetLock());
        if (setType)
            generator_->steps.types[static_cast<size_t>(index)] = static_cast<int8_t>(selectedType_);
        NBarGraphBase::SetBar(index, value);
    }
    // Posted once the lock's scope has ended, and ahead of the itemEvent that ProcessEvent posts
    // after this call.
    if (setType && stepTypesEvent_ != nullptr)
        stepTypesEvent_->Post(&gEventProcessor, NOnItemParams<int32_t>{nullptr, this, index});
}
