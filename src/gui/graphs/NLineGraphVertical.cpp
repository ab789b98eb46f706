/*
 * Keeps a draggable vertical line and the bound double in step inside a graph editor. Painting and
 * hit testing turn the value into an x through ValueToDisplay and the range mapping, and a drag
 * runs the same path backwards through PixelToValue and DisplayToValue, so overrides of the two
 * conversions have to be inverse to each other. The Dragging flag carries the state from button
 * press to release; Paint and GetCursorAt read it as well.
 */
#include "gui/graphs/NLineGraphVertical.h"

#include "foundation/events/NEventProcessor.h"
#include "graphics/NDrawer.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

NLineGraphBase::NLineGraphBase() noexcept {
    // These two bits are Dragging and Wide of the derived line graph, so a new graph starts idle
    // and one pixel wide.
    ClearFlag(kFirstClassFlag | (kFirstClassFlag << 1));
}

NLineGraphBase::NLineGraphBase(double* value) noexcept : NLineGraphBase() {
    value_ = value;
}

double NLineGraphVertical::ValueToDisplay(const double& value) const {
    return value;
}

double NLineGraphVertical::DisplayToValue(const double& display) const {
    return display;
}

std::optional<int32_t> NLineGraphVertical::LinePixel() const {
    if (value_ == nullptr || !HasUsableMapping())
        return std::nullopt;
    return NGraphPixelRounded(ValueToPixelX(ValueToDisplay(*value_)));
}

bool NLineGraphVertical::HitTest(NGraphEditor& /*editor*/, int32_t x) const {
    if (value_ == nullptr || !HasUsableMapping())
        return false;
    const std::optional<int32_t> line = ValueToPixelXInt(ValueToDisplay(*value_));
    // The 64-bit difference cannot overflow for extreme coordinates. With a line at 100 the pixels
    // 97 to 103 hit.
    return line && std::abs(int64_t{*line} - x) <= kHitWidth;
}

double NLineGraphVertical::PixelToValue(NGraphEditor& /*editor*/, int32_t x) const {
    const double value = PixelToValueX(x);
    // Has to come before the clamp, which would pass a NaN through into the bound value.
    if (!std::isfinite(value))
        return mapping_.minX;
    return std::clamp(value, mapping_.minX, mapping_.maxX);
}

void NLineGraphVertical::Paint(NGraphEditor& editor, NDrawer& drawer) {
    const std::optional<int32_t> x = LinePixel();
    if (!x)
        return;
    NColor color = GetColor(editor, drawer);
    // Scales the alpha to a little under half: 255 becomes 30720 / 256 = 120, and 0 stays 0.
    color.alpha = static_cast<uint8_t>((color.alpha * 120 + 120) / 256);
    const NRect& plot = editor.GetPlotRectangle();
    const auto drawLine = [&](int32_t at) {
        drawer.MoveToF(at, plot.top);
        drawer.LineToF(at, plot.bottom, color, NColorOp::Alphablend);
    };
    drawLine(*x);
    if (IsWide()) {
        // Halves the already reduced alpha, so 120 gives 60 for the outer lines.
        color.alpha = static_cast<uint8_t>((color.alpha + 1) / 2);
        drawLine(*x - 1);
        drawLine(*x + 1);
    }
    if (IsDragging()) {
        editor.SetHoverText(editor.FormatX(*value_));
        editor.SetHoverColor(NColor{});
    }
}

bool NLineGraphVertical::ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) {
    if (value_ == nullptr || !HasUsableMapping())
        return false;
    // Events arrive in window coordinates, while the mapping expects the editor's own.
    const int32_t x = event.x - editor.GetWindowX();
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        if (!HitTest(editor, x))
            return false;
        SetFlag(Dragging);
        editor.InvalidateInWindow();
        return true;
    case NSystemEventType::LeftButtonUp:
        if (!IsDragging())
            return false;
        ClearFlag(Dragging);
        editor.InvalidateInWindow();
        return true;
    case NSystemEventType::MouseMove:
        if (!IsDragging())
            return false;
        // A release the editor never saw (outside every window) ends the drag.
        if ((event.modifiers & kModLeftButton) == 0) {
            ClearFlag(Dragging);
            editor.InvalidateInWindow();
            return false;
        }
        *value_ = DisplayToValue(PixelToValue(editor, x));
        editor.InvalidateInWindow();
        // Posted after the write, so a handler that reads the value finds the new one.
        changeEvent.Post(&gEventProcessor, NOnNotifyParams{nullptr, this});
        return true;
    default:
        return false;
    }
}

std::optional<NStdCursor> NLineGraphVertical::GetCursorAt(NGraphEditor& editor, int32_t x, int32_t /*y*/,
                                                          NCursor*& /*cursor*/) {
    if (value_ == nullptr)
        return std::nullopt;
    // The drag test comes first because the pointer may be far from the line once the value is
    // clamped at an edge.
    if (IsDragging() || HitTest(editor, x))
        return NStdCursor::ArrowLR;
    return std::nullopt;
}
