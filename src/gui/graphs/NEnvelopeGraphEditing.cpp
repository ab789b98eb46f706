/*
 * Turns mouse and keyboard events on an envelope graph into edits of the envelope's points. A left
 * press picks a mode and remembers what it hit, the moves apply that mode's drag or a drawing or
 * erasing stroke, and the left release ends the gesture and flushes a change still pending.
 * Grabbed points are kept as references with a serial and looked up again for a drag, since the
 * curve can change between events. Where both locks are needed, the control's write lock comes
 * before the envelope lock; change notices and repaints follow once the envelope lock is released.
 */
#include "foundation/NException.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"

#include <algorithm>
#include <cmath>

namespace {

/// A fine drag moves by this share of the range per pixel.
constexpr double kFineStep = 0.0001;
/// A curvature drag changes a relative curvature by this much per pixel.
constexpr double kCurvatureStep = 0.005;
/// The wheel changes a smoothing by this much per notch.
constexpr double kWheelSmoothingStep = 0.05;
/// A curvature set from the circle's position needs at least this extent of the segment in that axis.
constexpr double kMinimumExtent = 1e-12;
/// How far past the pointer's column a stroke reaches.
constexpr int32_t kStrokeReach = 3;
/// Values closer than this are the same point.
constexpr double kNegligible = 1e-50;
constexpr uint32_t kKeyDelete = 0x2E;
constexpr uint32_t kKeyA = 0x41;

bool IsLocked(const NEnvelopePoint& point) noexcept {
    return (point.flags & NEnvelopePoint::kLocked) != 0;
}
bool IsFixedX(const NEnvelopePoint& point) noexcept {
    return (point.flags & NEnvelopePoint::kFixedX) != 0;
}
bool IsFixedY(const NEnvelopePoint& point) noexcept {
    return (point.flags & NEnvelopePoint::kFixedY) != 0;
}
/// Neither fixed in an axis nor locked: a point the user may remove.
bool IsFree(const NEnvelopePoint& point) noexcept {
    return (point.flags & (NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY | NEnvelopePoint::kLocked)) == 0;
}

/// `delta` reduced so that `value + delta` stays within minimum .. maximum.
double ReducedStep(double value, double delta, double minimum, double maximum) noexcept {
    // Clamps the target, not the step: value 0.9 with delta 0.3 and maximum 1.0 gives 0.1.
    // `std::clamp` needs minimum not to exceed maximum.
    return std::clamp(value + delta, minimum, maximum) - value;
}

/// The columns a stroke from `lastX` to `x` sweeps; `reachBack` is how far left of the pointer a stroke
/// that did not move reaches.
struct Columns {
    int32_t first;
    int32_t last;
};
// Leaves out the column of `lastX`, so that a stroke does not sweep away the point it has just
// placed there. From 10 to 14 gives 11 .. 17, from 14 to 10 gives 7 .. 13. Without movement at 10,
// a `reachBack` of 3 gives 7 .. 13 and one of 0 gives 10 .. 13.
Columns SweptColumns(int32_t x, int32_t lastX, int32_t reachBack) noexcept {
    if (lastX < x)
        return {lastX + 1, x + kStrokeReach};
    if (lastX > x)
        return {x - kStrokeReach, lastX - 1};
    return {x - reachBack, x + kStrokeReach};
}

} // namespace

// Finds the current index of a remembered point, or -1 when the reference is empty or the point is
// gone. The remembered pointer is only compared, never followed, so it may be stale.
int32_t NEnvelopeIndexOf(const NEnvelope& envelope, const NEnvelopePointRef& point) noexcept {
    if (point.point == nullptr)
        return -1;
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        const NEnvelopePoint& candidate = envelope.GetPoint(i);
        // The address alone is not enough: a removed point's storage can be taken by a new one,
        // and the serial tells the two apart.
        if (&candidate == point.point && candidate.serial.Get() == point.serial)
            return i;
    }
    return -1;
}

// Returns whether the event was used. Handlers get coordinates relative to the editor's window.
bool NEnvelopeGraph::ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) {
    return NCatchAllResult("NEnvelopeGraph::ProcessEvent", false, [&] {
        // Comes before all else because the hit tests and the conversions between pixels and
        // values below depend on the current mapping.
        UpdateMapping(editor);
        if (!IsUsable() || !editor.HasInputPlot()) {
            // An empty range or plot: no pixel means anything, and a drag in progress cannot go on.
            EndInteraction();
            return false;
        }
        const int32_t x = event.x - editor.GetWindowX();
        const int32_t y = event.y - editor.GetWindowY();
        const uint8_t modifiers = event.modifiers;
        switch (event.type) {
        case NSystemEventType::LeftButtonDown:
            return HandleLeftPress(editor, x, y, modifiers);
        case NSystemEventType::RightButtonDown:
            // A plain right press is left alone; its menu opens on the release.
            if ((modifiers & kModCtrl) == 0)
                return false;
            {
                const NControlWriteLock lock(editor);
                // Passing `x` as the last column too marks a stroke that has not moved, so this
                // sweeps x .. x + 3. Storing the position afterwards lets the first move continue
                // from here.
                EraseColumns(editor, x, y, x);
                lastX_ = x;
                lastY_ = y;
            }
            return true;
        case NSystemEventType::MiddleButtonDown:
            DrawAt(editor, x, y, x);
            lastX_ = x;
            lastY_ = y;
            return true;
        case NSystemEventType::LeftButtonUp:
            return HandleLeftRelease(editor, modifiers);
        case NSystemEventType::RightButtonUp:
            return HandleRightRelease(editor, x, y, modifiers);
        case NSystemEventType::MiddleButtonUp:
            return FlushPending();
        case NSystemEventType::LeftDoubleClick:
            return HandleDoubleClick(editor, x, y);
        case NSystemEventType::MouseMove:
            return HandleMove(editor, x, y, modifiers);
        case NSystemEventType::MouseWheel:
            return HandleWheel(editor, event, x, y);
        case NSystemEventType::KeyUp:
            return HandleKeyRelease(editor, event.key, modifiers);
        default:
            return false;
        }
    });
}

// The result tells whether there was anything to flush, which the release handlers use as their
// own answer.
bool NEnvelopeGraph::FlushPending() {
    if (!GetModel().IsChangePending())
        return false;
    GetModel().FlushPendingChange();
    return true;
}

bool NEnvelopeGraph::IsInside(const NGraphEditor& editor, int32_t x, int32_t y) noexcept {
    return x >= 0 && y >= 0 && x < editor.GetWidth() && y < editor.GetHeight();
}

// Starts a gesture: Ctrl or the envelope's drawing mode begins a stroke, anything else goes to
// `Grab`. A press outside the editor still ends an earlier interaction but starts none.
bool NEnvelopeGraph::HandleLeftPress(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    const NControlWriteLock lock(editor);
    // A new gesture starts with nothing held back (with immediate notices there is nothing to clear).
    if (!GetModel().GetNotifyImmediately())
        GetModel().Changed(false);
    EndInteraction();
    if (!IsInside(editor, x, y))
        return false;
    lastX_ = x;
    lastY_ = y;
    bool drawing = (modifiers & kModCtrl) != 0;
    if (!drawing) {
        // This lock covers both the mode query and `Grab`, which takes none itself. Its scope ends
        // before `DrawAt`, which locks the envelope on its own.
        NSynchronizerLocker locker(GetEnvelopeLock());
        drawing = GetEnvelope().GetDrawingMode() != 0;
        if (!drawing)
            Grab(editor, x, y, modifiers);
    }
    // A rectangle needs a repaint at once because `Grab` may have cleared the selection; the other
    // grabs change nothing visible until the first move.
    if (drawing)
        DrawAt(editor, x, y, x);
    else if (mode_ == NEnvelopeInteraction::Rectangle)
        Repaint(editor);
    return true;
}

// Picks what the following moves will drag, in a fixed priority: point, curvature circle,
// smoothing bar, segment, and a selection rectangle when none of them applies. A locked hit does
// not stop the search but falls through to the next kind. The caller holds the envelope lock.
void NEnvelopeGraph::Grab(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    NEnvelope& envelope = GetEnvelope();
    SetFlag(Interacting);
    // `index_` is valid only until the points change; `grabbed_` is what later moves use to find
    // the point again.
    const auto grab = [&](NEnvelopeInteraction mode, int32_t index) {
        mode_ = mode;
        index_ = index;
        grabbed_ = &envelope.GetPoint(index);
    };
    const int32_t point = FindPointAt(x, y);
    // A point fixed in just one axis can still be grabbed, as it moves along the other.
    if (point >= 0 && !IsLocked(envelope.GetPoint(point)) && !envelope.GetPoint(point).IsFixedInBothAxes()) {
        // Grabbing one of several selected points moves them all. A point that is unselected, or
        // the only one selected, moves alone.
        const bool selection = envelope.GetPoint(point).IsSelected() && envelope.CountSelected() > 1;
        grab(selection ? NEnvelopeInteraction::Selection : NEnvelopeInteraction::Point, point);
        return;
    }
    const int32_t handle = FindCurvatureHandleAt(x, y);
    if (handle >= 0 && !IsLocked(envelope.GetPoint(handle))) {
        grab(NEnvelopeInteraction::Curvature, handle);
        return;
    }
    const NEnvelopeSmoothingHit bar = FindSmoothingHandleAt(x, y);
    if (bar.index >= 0 && !IsLocked(envelope.GetPoint(bar.index))) {
        grab(bar.left ? NEnvelopeInteraction::LeftSmoothing : NEnvelopeInteraction::RightSmoothing,
             bar.index);
        return;
    }
    const int32_t segment = FindSegmentAt(x, y);
    // Both ends move with a segment, so one locked end is enough to refuse it.
    if (segment >= 0 && !IsLocked(envelope.GetPoint(segment)) && !IsLocked(envelope.GetPoint(segment + 1))) {
        grab(NEnvelopeInteraction::Segment, segment);
        segmentB_ = &envelope.GetPoint(segment + 1);
        return;
    }
    mode_ = NEnvelopeInteraction::Rectangle;
    // The corners are kept as envelope values, without snapping, so that the release can compare
    // them with the points directly.
    x1_ = x2_ = PixelToX(editor, x, false);
    y1_ = y2_ = PixelToY(editor, y, false);
    if ((modifiers & kModShift) == 0)
        envelope.DeselectAll();
}

// Brings `index_` up to date before a drag and ends the interaction when its points are gone. Must
// run under the same envelope lock as the edit that follows, otherwise the index could be outdated
// again.
bool NEnvelopeGraph::RefindGrabbed() {
    if (mode_ == NEnvelopeInteraction::Rectangle)
        return true;
    const NEnvelope& envelope = GetEnvelope();
    index_ = NEnvelopeIndexOf(envelope, grabbed_);
    bool found = index_ >= 0;
    // A segment drag also needs its second end, and a curvature drag needs a following point,
    // because `DragCurvature` reads the one at `index_ + 1`.
    if (mode_ == NEnvelopeInteraction::Segment)
        found = found && NEnvelopeIndexOf(envelope, segmentB_) >= 0;
    else if (mode_ == NEnvelopeInteraction::Curvature)
        found = found && index_ + 1 < envelope.GetPointCount();
    if (!found)
        EndInteraction();
    return found;
}

// Continues a held interaction, or else a stroke: the middle button draws, the left one draws with
// Ctrl or in drawing mode, and Ctrl with the right one erases. A move is reported as used even
// when nothing changed.
bool NEnvelopeGraph::HandleMove(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    const NControlWriteLock lock(editor);
    if (GetFlag(Interacting)) {
        bool changed = false;
        switch (mode_) {
        case NEnvelopeInteraction::Rectangle:
            x2_ = PixelToX(editor, x, false);
            y2_ = PixelToY(editor, y, false);
            Repaint(editor);
            break;
        case NEnvelopeInteraction::Point:
        case NEnvelopeInteraction::Selection:
            changed = DragPoints(editor, x, y, modifiers);
            break;
        case NEnvelopeInteraction::Curvature:
            changed = DragCurvature(editor, x, y);
            break;
        case NEnvelopeInteraction::Segment:
            changed = DragSegment(editor, x, y, modifiers);
            break;
        case NEnvelopeInteraction::LeftSmoothing:
        case NEnvelopeInteraction::RightSmoothing:
            changed = DragSmoothing(editor, x);
            break;
        }
        // The drag helpers have released the envelope lock by now, so the notice goes out without
        // it.
        if (changed) {
            Changed(true);
            Repaint(editor);
        }
    } else if ((modifiers & kModMiddleButton) != 0 ||
               ((modifiers & kModLeftButton) != 0 && DrawsWithLeftButton(modifiers))) {
        DrawAt(editor, x, y, lastX_);
    } else if ((modifiers & kModCtrl) != 0 && (modifiers & kModRightButton) != 0) {
        EraseColumns(editor, x, y, lastX_);
    }
    // Updated last, because the drags and strokes above measure their movement from the previous
    // position.
    lastX_ = x;
    lastY_ = y;
    return true;
}

// Ctrl is tested first, which spares the envelope lock. The drawing mode is read afresh for each
// move, as it may change while the button is down.
bool NEnvelopeGraph::DrawsWithLeftButton(uint8_t modifiers) const {
    if ((modifiers & kModCtrl) != 0)
        return true;
    NSynchronizerLocker locker(GetEnvelopeLock());
    return GetEnvelope().GetDrawingMode() != 0;
}

// Moves the grabbed point, or the whole selection by the step of the grabbed point. Shift gives a
// fine relative drag; without it the grabbed point goes to the pointer, snapped to the grid where
// that is on.
bool NEnvelopeGraph::DragPoints(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    NSynchronizerLocker locker(GetEnvelopeLock());
    if (!RefindGrabbed())
        return false;
    NEnvelope& envelope = GetEnvelope();
    NEnvelopePoint& grabbed = envelope.GetPoint(index_);
    // The flags may have changed since the press, so they are tested again.
    if (IsLocked(grabbed) || grabbed.IsFixedInBothAxes())
        return false;
    const bool single = mode_ == NEnvelopeInteraction::Point;
    const double minX = envelope.GetMinX();
    const double maxX = envelope.GetMaxX();
    const double minY = envelope.GetMinY();
    const double maxY = envelope.GetMaxY();
    // Moves every target that the axis' fixed bit and the lock leave free by `delta`.
    const auto moveTargets = [&](uint8_t fixedBit, double NEnvelopePoint::*axis, double delta) {
        for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
            NEnvelopePoint& point = envelope.GetPoint(i);
            const bool target = single ? &point == &grabbed : point.IsSelected();
            // Tested per axis: a selected point with a fixed x stays in its column but still
            // follows in y.
            if (target && (point.flags & (fixedBit | NEnvelopePoint::kLocked)) == 0)
                point.*axis += delta;
        }
    };
    // With a range of 0 .. 1, ten pixels move the point by 0.001. Rows grow downwards while values
    // grow upwards, hence `lastY_ - y` for the vertical step. The step is limited for the grabbed
    // point only; the rest of the selection gets the same step.
    if ((modifiers & kModShift) != 0) {
        if (!IsFixedX(grabbed))
            moveTargets(NEnvelopePoint::kFixedX, &NEnvelopePoint::x,
                        ReducedStep(grabbed.x, (x - lastX_) * kFineStep * (maxX - minX), minX, maxX));
        if (!IsFixedY(grabbed))
            moveTargets(NEnvelopePoint::kFixedY, &NEnvelopePoint::y,
                        ReducedStep(grabbed.y, (lastY_ - y) * kFineStep * (maxY - minY), minY, maxY));
    } else {
        // For a selection the distance from the grabbed point to the pointer becomes the common
        // step, so the points keep their spacing. It is computed before any point moves, although
        // the loop also moves the grabbed one.
        if (!IsFixedX(grabbed)) {
            const double vx = PixelToX(editor, x, envelope.GetSnapToGridX() != 0);
            if (single)
                grabbed.x = vx;
            else
                moveTargets(NEnvelopePoint::kFixedX, &NEnvelopePoint::x,
                            ReducedStep(grabbed.x, vx - grabbed.x, minX, maxX));
        }
        if (!IsFixedY(grabbed)) {
            const double vy = PixelToY(editor, y, envelope.GetSnapToGridY() != 0);
            if (single)
                grabbed.y = vy;
            else
                moveTargets(NEnvelopePoint::kFixedY, &NEnvelopePoint::y,
                            ReducedStep(grabbed.y, vy - grabbed.y, minY, maxY));
        }
    }
    // The correction may drop or shift points, so the `grabbed` reference must not be used after
    // it and the index is looked up again. If that yields -1, the next move's `RefindGrabbed` ends
    // the drag.
    envelope.CorrectPoints();
    index_ = NEnvelopeIndexOf(envelope, grabbed_);
    return true;
}

// Changes the curvature of the segment that starts at the grabbed point. Relative types add up
// pointer movement; the others derive the curvature from where the pointer lies between the two
// ends.
bool NEnvelopeGraph::DragCurvature(NGraphEditor& editor, int32_t x, int32_t y) {
    NSynchronizerLocker locker(GetEnvelopeLock());
    if (!RefindGrabbed())
        return false;
    NEnvelope& envelope = GetEnvelope();
    NEnvelopePoint& p = envelope.GetPoint(index_);
    const NEnvelopePoint& q = envelope.GetPoint(index_ + 1);
    const uint8_t capabilities = NEnvelopePointTypeFlags(p.type);
    const bool usesCx = (capabilities & NEnvelopeTypeFlag::kUsesCx) != 0;
    const bool usesC = (capabilities & NEnvelopeTypeFlag::kUsesC) != 0;
    if ((capabilities & NEnvelopeTypeFlag::kRelative) != 0) {
        // Moving left raises the value: twenty pixels add 0.1.
        if (usesCx)
            p.cx += (lastX_ - x) * kCurvatureStep;
        if (usesC) {
            // The sign follows the segment's direction: on a rising segment a downward move raises
            // `c`, on a falling or level one an upward move does.
            const double d = q.y > p.y ? y - lastY_ : lastY_ - y;
            p.c += d * kCurvatureStep;
        }
    } else {
        // The circle sits where the curvature puts it between the segment's ends; a segment without
        // extent in an axis has no position to read that axis' curvature from.
        const double width = q.x - p.x;
        const double height = q.y - p.y;
        // Maps the segment's start to -1, its middle to 0 and its end to 1. With ends at 2 and 6
        // and the pointer at 5, this is 3 * 2 / 4 - 1 = 0.5. The extent check avoids a division by
        // nearly zero.
        if (usesCx && std::fabs(width) >= kMinimumExtent)
            p.cx = (PixelToX(editor, x, false) - p.x) * 2.0 / width - 1.0;
        // Works for falling segments too, since the two negative signs cancel: from 1 down to 0
        // with the pointer at 0.25 gives -0.75 * 2 / -1 - 1 = 0.5.
        if (usesC && std::fabs(height) >= kMinimumExtent)
            p.c = (PixelToY(editor, y, false) - p.y) * 2.0 / height - 1.0;
    }
    // Needed by both branches: relative steps add up without end, and the pointer may lie beyond
    // the segment.
    p.cx = std::clamp(p.cx, -1.0, 1.0);
    p.c = std::clamp(p.c, -1.0, 1.0);
    return true;
}

// Shifts both ends of the segment vertically by the same amount; x is never changed. Here Ctrl,
// not Shift, selects the fine relative drag.
bool NEnvelopeGraph::DragSegment(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    NSynchronizerLocker locker(GetEnvelopeLock());
    if (!RefindGrabbed())
        return false;
    NEnvelope& envelope = GetEnvelope();
    double d = 0.0;
    if ((modifiers & kModCtrl) != 0) {
        d = (envelope.GetMaxY() - envelope.GetMinY()) * (lastY_ - y) * kFineStep;
    } else {
        // So that the curve under the pointer follows it.
        const double vx = PixelToX(editor, x, envelope.GetSnapToGridX() != 0);
        // The distance from the curve to the pointer at the pointer's own x, not at either end. If
        // the curve is at 0.4 there and the pointer at 0.55, both ends go up by 0.15.
        d = PixelToY(editor, y, envelope.GetSnapToGridY() != 0) - envelope.GetValueAt(vx);
    }
    // A single NaN or infinity added here would stay in the points' y values for good.
    if (!std::isfinite(d))
        return false;
    // `RefindGrabbed` found both ends under this same lock and nothing has been removed since, so
    // neither lookup can give -1. An end that is fixed in y or locked stays put while the other
    // moves, which tilts the segment.
    for (const NEnvelopePointRef& end : {grabbed_, segmentB_}) {
        NEnvelopePoint& point = envelope.GetPoint(NEnvelopeIndexOf(envelope, end));
        if (!IsFixedY(point) && !IsLocked(point))
            point.y += d;
    }
    envelope.CorrectPoints();
    index_ = NEnvelopeIndexOf(envelope, grabbed_);
    return true;
}

// Sets a smoothing as the share of the way from the point to the end of its span on the grabbed
// side.
bool NEnvelopeGraph::DragSmoothing(NGraphEditor& editor, int32_t x) {
    NSynchronizerLocker locker(GetEnvelopeLock());
    if (!RefindGrabbed())
        return false;
    NEnvelope& envelope = GetEnvelope();
    NEnvelopePoint& point = envelope.GetPoint(index_);
    const NEnvelopeSpan span = envelope.GetPointSpan(index_);
    const bool left = mode_ == NEnvelopeInteraction::LeftSmoothing;
    // Negative on the left side, as is the pointer's offset there, so the share comes out
    // positive: a point at 4 with a span from 2 and the pointer at 3 gives -1 / -2 = 0.5. A span
    // without extent on this side would divide by zero.
    const double reach = (left ? span.left : span.right) - point.x;
    if (reach == 0.0)
        return false;
    const double share = std::clamp((PixelToX(editor, x, false) - point.x) / reach, 0.0, 1.0);
    // With linked sides, dragging either bar writes the same share to both.
    const bool both = (point.flags & NEnvelopePoint::kLockSides) != 0;
    if (left || both)
        point.smoothX1 = share;
    if (!left || both)
        point.smoothX2 = share;
    return true;
}

// Ends the interaction; a rectangle applies its selection now, not while it is being drawn.
bool NEnvelopeGraph::HandleLeftRelease(NGraphEditor& editor, uint8_t modifiers) {
    const NControlWriteLock lock(editor);
    bool handled = false;
    if (GetFlag(Interacting)) {
        handled = true;
        // Read before `EndInteraction`, which closes the gesture that the mode belongs to.
        const bool selecting = mode_ == NEnvelopeInteraction::Rectangle;
        EndInteraction();
        if (selecting) {
            NSynchronizerLocker locker(GetEnvelopeLock());
            NEnvelope& envelope = GetEnvelope();
            // Shift adds the enclosed points to the selection instead of replacing it.
            if ((modifiers & kModShift) == 0)
                envelope.DeselectAll();
            // The rectangle may have been drawn in any direction, so its corners are sorted first.
            const double left = std::min(x1_, x2_);
            const double right = std::max(x1_, x2_);
            const double bottom = std::min(y1_, y2_);
            const double top = std::max(y1_, y2_);
            for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
                NEnvelopePoint& point = envelope.GetPoint(i);
                if (NEnvelopePointInRect(left, bottom, right, top, point))
                    point.flags |= NEnvelopePoint::kSelected;
            }
        }
        Repaint(editor);
    }
    // `FlushPending` stands on the left so that it runs even when `handled` is already true.
    return FlushPending() || handled;
}

// Opens the menu for the points under the pointer. With Shift or Ctrl there is no menu and only a
// pending change is flushed, as at the end of an erasing stroke.
bool NEnvelopeGraph::HandleRightRelease(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers) {
    if ((modifiers & (kModShift | kModCtrl)) != 0)
        return FlushPending();
    // Filled under the envelope lock by the same priority as in `Grab`, except that locked hits
    // count as well. `insertion` is false only when the pointer is on a point outside drawing
    // mode.
    std::vector<NEnvelopePoint*> targets;
    bool insertion = true;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        NEnvelope& envelope = GetEnvelope();
        const auto only = [&](std::initializer_list<int32_t> indices) {
            for (const int32_t index : indices)
                targets.push_back(&envelope.GetPoint(index));
        };
        if (envelope.GetDrawingMode() != 0) {
            // In drawing mode nothing is hit-tested; the menu gets the selection, or all points
            // when none is selected.
            CollectTargetPoints(targets);
        } else if (const int32_t point = FindPointAt(x, y); point >= 0) {
            insertion = false;
            if (envelope.GetPoint(point).IsSelected() && envelope.CountSelected() > 1)
                CollectTargetPoints(targets);
            else
                only({point});
        } else if (const int32_t handle = FindCurvatureHandleAt(x, y); handle >= 0) {
            only({handle});
        } else if (const NEnvelopeSmoothingHit bar = FindSmoothingHandleAt(x, y); bar.index >= 0) {
            only({bar.index});
        } else if (const int32_t segment = FindSegmentAt(x, y); segment >= 0) {
            // A segment is represented by both of its end points.
            only({segment, segment + 1});
        } else {
            CollectTargetPoints(targets);
        }
    }
    // The menu runs modally; the graph may be gone when it returns, so nothing follows it here.
    ShowMenu(editor, NPoint{x, y}, std::move(targets), insertion);
    return true;
}

// Tries three things in order: remove the point under the pointer, reset the curvature or
// smoothing handle there, or clear the selection and add a new point.
bool NEnvelopeGraph::HandleDoubleClick(NGraphEditor& editor, int32_t x, int32_t y) {
    const NControlWriteLock lock(editor);
    if (!IsInside(editor, x, y))
        return false;
    // Also false for a point that is not free or when no point may be removed; the steps below
    // then run for that position.
    if (RemovePointAt(editor, x, y))
        return true;
    bool zeroed = false;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        NEnvelope& envelope = GetEnvelope();
        if (const int32_t handle = FindCurvatureHandleAt(x, y);
            handle >= 0 && !IsLocked(envelope.GetPoint(handle))) {
            envelope.GetPoint(handle).cx = 0.0;
            envelope.GetPoint(handle).c = 0.0;
            zeroed = true;
        } else if (const NEnvelopeSmoothingHit bar = FindSmoothingHandleAt(x, y);
                   bar.index >= 0 && !IsLocked(envelope.GetPoint(bar.index))) {
            envelope.GetPoint(bar.index).smoothX1 = 0.0;
            envelope.GetPoint(bar.index).smoothX2 = 0.0;
            zeroed = true;
        } else {
            envelope.DeselectAll();
        }
    }
    if (zeroed) {
        Repaint(editor);
        GetModel().NotifyChanged();
        return true;
    }
    // The new point is dragged by the moves that follow, until the release.
    mode_ = NEnvelopeInteraction::Point;
    // The mode and this flag are set before `AddPointAt`, which ends the interaction itself when
    // no point can be added or the new one is dropped. Setting them afterwards would start a drag
    // with nothing held.
    SetFlag(Interacting);
    lastX_ = x;
    lastY_ = y;
    AddPointAt(editor, x, y, 0);
    return true;
}

// Changes smoothing only with the pointer on a smoothing bar and outside drawing mode; otherwise
// the event is reported as unused.
bool NEnvelopeGraph::HandleWheel(NGraphEditor& editor, const NSystemEvent& event, int32_t x, int32_t y) {
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        NEnvelope& envelope = GetEnvelope();
        if (envelope.GetDrawingMode() != 0)
            return false;
        const NEnvelopeSmoothingHit bar = FindSmoothingHandleAt(x, y);
        if (bar.index < 0)
            return false;
        const NEnvelopePoint* hit = &envelope.GetPoint(bar.index);
        // On a selected point the wheel changes all selected points, otherwise just the one hit.
        // Two notches change the value by 0.1.
        const bool selection = hit->IsSelected();
        const double step = kWheelSmoothingStep * event.GetWheelSteps();
        for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
            NEnvelopePoint& point = envelope.GetPoint(i);
            if (selection ? !point.IsSelected() : &point != hit)
                continue;
            point.smoothX1 = std::clamp(point.smoothX1 + step, 0.0, 1.0);
            // Linked sides copy the left value after its change, so sides that differed before
            // become equal.
            point.smoothX2 = (point.flags & NEnvelopePoint::kLockSides) != 0
                                 ? point.smoothX1
                                 : std::clamp(point.smoothX2 + step, 0.0, 1.0);
        }
    }
    GetModel().NotifyChanged();
    Repaint(editor);
    return true;
}

// Delete removes the selection and Ctrl+A selects all points. Delete without a selection is
// reported as unused; with one it counts as used even if no point could go.
bool NEnvelopeGraph::HandleKeyRelease(NGraphEditor& editor, uint32_t key, uint8_t modifiers) {
    if (key == kKeyDelete) {
        bool removed = false;
        {
            NSynchronizerLocker locker(GetEnvelopeLock());
            if (GetEnvelope().CountSelected() == 0)
                return false;
            removed = DeleteSelectedWithinLimits();
        }
        if (removed)
            GetModel().NotifyChanged();
        Repaint(editor);
        return true;
    }
    if (key == kKeyA && (modifiers & kModCtrl) != 0) {
        {
            NSynchronizerLocker locker(GetEnvelopeLock());
            GetEnvelope().SelectAll();
        }
        Repaint(editor);
        return true;
    }
    return false;
}

// ---- Editing operations.

void NEnvelopeGraph::CollectTargetPoints(std::vector<NEnvelopePoint*>& targets) const {
    NEnvelope& envelope = GetEnvelope();
    // An existing selection limits the targets; without one all points are taken. The collected
    // pointers refer to the envelope's own points, and the caller holds its lock.
    const bool selectedOnly = envelope.CountSelected() > 0;
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i) {
        NEnvelopePoint& point = envelope.GetPoint(i);
        if (!selectedOnly || point.IsSelected())
            targets.push_back(&point);
    }
}

bool NEnvelopeGraph::DeleteSelectedWithinLimits() {
    NEnvelope& envelope = GetEnvelope();
    bool removed = false;
    // Runs backwards so that a removal does not shift the indices still to be visited. The limit
    // is asked again before each step, so when it is reached the earlier points are the ones that
    // remain.
    for (int32_t i = envelope.GetPointCount() - 1; i >= 0 && GetModel().CanRemovePoint(); --i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        if (point.IsSelected() && !IsFixedX(point) && !IsFixedY(point)) {
            envelope.RemovePointAt(i);
            removed = true;
        }
    }
    return removed;
}

// Inserts a point at the pointer and makes it the grabbed one. `direction` is the stroke's
// horizontal movement, of which only the sign counts; 0 means no stroke and skips the pruning.
void NEnvelopeGraph::AddPointAt(NGraphEditor& editor, int32_t x, int32_t y, int32_t direction) {
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        if (!GetModel().CanAddPoint()) {
            EndInteraction();
            return;
        }
        NEnvelope& envelope = GetEnvelope();
        NEnvelopePoint point;
        point.Set(PixelToX(editor, x, envelope.GetSnapToGridX() != 0),
                  PixelToY(editor, y, envelope.GetSnapToGridY() != 0), 0.0);
        int32_t position = 0;
        // Keeps the points ordered by x and puts the new one after those with an equal x: among 0,
        // 1, 1, 2 a new 1 gets position 3.
        while (position < envelope.GetPointCount() && envelope.GetPoint(position).x <= point.x)
            ++position;
        // The new point continues the shape of the segment it splits.
        if (envelope.GetPointCount() > 0) {
            // The point that starts the split segment, or the first point when the new one lies
            // before all others. An empty envelope has no model and the defaults stay.
            const NEnvelopePoint& model = envelope.GetPoint(position > 0 ? position - 1 : 0);
            constexpr uint8_t kInherited = NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional;
            point.type = model.type;
            point.smoothingType = model.smoothingType;
            // Just the two inherited bits are copied, so the new point does not become selected,
            // fixed or locked because its neighbour is.
            point.flags = static_cast<uint8_t>((point.flags & ~kInherited) | (model.flags & kInherited));
        }
        // Named before the correction, which may drop the new point (squeezed against a fixed one).
        const NEnvelopePointRef added(&envelope.InsertPoint(position, point));
        envelope.CorrectPoints();
        if (direction != 0)
            PruneStroke(editor, added, x, y, direction);
        // Looked up only now because both the correction and the pruning can shift or remove
        // points.
        index_ = NEnvelopeIndexOf(envelope, added);
        grabbed_ = index_ >= 0 ? added : NEnvelopePointRef();
        // The point-drag mode has nothing left to hold when the new point was dropped, so it ends
        // here.
        if (index_ < 0 && mode_ == NEnvelopeInteraction::Point)
            EndInteraction();
    }
    Repaint(editor);
    Changed(true);
}

// Thins out a stroke while it is drawn: a point that lies on a nearly straight run is removed, so
// that mainly the bends remain. Called with the envelope lock held.
void NEnvelopeGraph::PruneStroke(NGraphEditor& /*editor*/, const NEnvelopePointRef& added, int32_t x,
                                 int32_t y, int32_t direction) {
    NEnvelope& envelope = GetEnvelope();
    const int32_t i = NEnvelopeIndexOf(envelope, added);
    if (i < 0 || !GetModel().CanRemovePoint())
        return;
    // The stroke's previous point lies behind the pointer: left of the new point when moving right. It
    // goes when it lies within half a row of the straight line from the point before it to the pointer.
    const int32_t middle = direction > 0 ? i - 1 : i + 1;
    // The point two places behind the new one serves as the line's start; without it there is no
    // line to test against.
    const int32_t far = direction > 0 ? i - 2 : i + 2;
    if (far < 0 || far >= envelope.GetPointCount())
        return;
    const NEnvelopePoint& candidate = envelope.GetPoint(middle);
    if (!IsFree(candidate))
        return;
    const NEnvelopePoint& anchor = envelope.GetPoint(far);
    const double anchorColumn = ValueToPixelX(anchor.x);
    const double span = x - anchorColumn;
    // Written as a negated comparison so that a NaN span returns as well as a zero one, before the
    // division below.
    if (!(std::fabs(span) > 0.0))
        return;
    // With the anchor at column 10, row 100, the pointer at column 20, row 50, and the candidate
    // at column 16, t is 0.6 and the line passes row 70. A candidate at row 70.2 is removed, one
    // at row 71 stays.
    const double t = (ValueToPixelX(candidate.x) - anchorColumn) / span;
    const double lineRow = ValueToPixelY(anchor.y) + t * (y - ValueToPixelY(anchor.y));
    if (std::fabs(ValueToPixelY(candidate.y) - lineRow) < 0.5)
        envelope.RemovePointAt(middle);
}

// Removes the point under the pointer if it is free and the model allows one fewer; otherwise
// returns false and leaves the curve as it is.
bool NEnvelopeGraph::RemovePointAt(NGraphEditor& editor, int32_t x, int32_t y) {
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        if (!GetModel().CanRemovePoint())
            return false;
        NEnvelope& envelope = GetEnvelope();
        index_ = FindPointAt(x, y);
        if (index_ < 0 || !IsFree(envelope.GetPoint(index_)))
            return false;
        envelope.RemovePointAt(index_);
        // The index and the reference would otherwise still name a removed point.
        grabbed_ = nullptr;
        envelope.CorrectPoints();
    }
    Changed(true);
    Repaint(editor);
    return true;
}

// Applies one step of a drawing stroke. Free points in the swept columns are removed, those that
// must stay take the pointer's value, and a new point is added only if none stayed.
void NEnvelopeGraph::DrawAt(NGraphEditor& editor, int32_t x, int32_t y, int32_t lastX) {
    bool met = false;
    bool changed = false;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        NEnvelope& envelope = GetEnvelope();
        const bool snapX = envelope.GetSnapToGridX() != 0;
        const bool snapY = envelope.GetSnapToGridY() != 0;
        Columns columns = SweptColumns(x, lastX, kStrokeReach);
        // With a grid the stroke covers the columns of the snapped positions, plus one on each
        // side against rounding. A position without a usable column keeps the unsnapped one.
        if (snapX) {
            columns.first =
                ValueToPixelXInt(PixelToX(editor, columns.first, true)).value_or(columns.first) - 1;
            columns.last = ValueToPixelXInt(PixelToX(editor, columns.last, true)).value_or(columns.last) + 1;
        }
        const int32_t firstColumn =
            NGraphPixelRounded(ValueToPixelX(envelope.GetMinX())).value_or(columns.first);
        const int32_t lastColumn =
            NGraphPixelRounded(ValueToPixelX(envelope.GetMaxX())).value_or(columns.last);
        // Beyond the range both ends collapse onto the edge column: 3 .. 9 with a first column of
        // 20 becomes 20 .. 20. The stroke then still reaches a point on the edge.
        columns.first = std::clamp(columns.first, firstColumn, lastColumn);
        columns.last = std::clamp(columns.last, firstColumn, lastColumn);
        // Despite its name this is a y value, not a pixel row.
        const double row = PixelToY(editor, y, snapY);
        for (int32_t i = 0; i < envelope.GetPointCount();) {
            NEnvelopePoint& point = envelope.GetPoint(i);
            const std::optional<int32_t> column = ValueToPixelXInt(point.x);
            // A point whose x gives no pixel column is skipped like one outside the sweep.
            if (!column || *column < columns.first || *column > columns.last) {
                ++i;
                continue;
            }
            if (!snapX && IsFree(point) && GetModel().CanRemovePoint()) {
                // The stroke replaces the points it sweeps over; the next point takes this index.
                envelope.RemovePointAt(i);
                changed = true;
                continue;
            }
            // Records that a point stayed in the sweep, even one that cannot follow in y; it
            // suppresses the new point below.
            met = true;
            // A point that cannot go (fixed in x, kept by the grid or by the minimum) follows the stroke
            // in y, unless it is fixed there or locked.
            if (!IsFixedY(point) && !IsLocked(point)) {
                point.y = row;
                changed = true;
            }
            ++i;
        }
        envelope.CorrectPoints();
        // The call comes first in the expression because `||` would skip it once `changed` is
        // true.
        changed = RemoveDuplicatesWithinLimits() || changed;
    }
    if (changed) {
        Changed(true);
        Repaint(editor);
    }
    // Runs after the envelope lock is released, as both calls take it themselves. `AddPointAt`
    // asks for the limit again, since the points may change in between.
    if (!met && CanAddPointLocked())
        AddPointAt(editor, x, y, x - lastX);
}

bool NEnvelopeGraph::RemoveDuplicatesWithinLimits() {
    // As `NEnvelope::RemoveDuplicatePoints`, but a curve with a fixed number of points (the envelope
    // parameters) keeps its minimum.
    NEnvelope& envelope = GetEnvelope();
    bool removed = false;
    // Going backwards keeps the earlier point of an equal pair and leaves the indices still to
    // visit unchanged. Index 0 has no predecessor to compare with.
    for (int32_t i = envelope.GetPointCount() - 1; i > 0 && GetModel().CanRemovePoint(); --i) {
        const NEnvelopePoint& point = envelope.GetPoint(i);
        const NEnvelopePoint& before = envelope.GetPoint(i - 1);
        // Both coordinates must match, so a vertical step of two points at the same x survives. At
        // ordinary magnitudes the threshold is far below the spacing of doubles and amounts to
        // equality.
        if (std::fabs(point.x - before.x) <= kNegligible && std::fabs(point.y - before.y) <= kNegligible) {
            envelope.RemovePointAt(i);
            removed = true;
        }
    }
    return removed;
}

// For callers that do not hold the envelope lock; code that already holds it asks the model
// directly.
bool NEnvelopeGraph::CanAddPointLocked() const {
    NSynchronizerLocker locker(GetEnvelopeLock());
    return GetModel().CanAddPoint();
}

// Removes the free points in the swept columns at any height, as the row plays no part. Points
// that are fixed or locked, or that the model needs to keep, stay unchanged.
void NEnvelopeGraph::EraseColumns(NGraphEditor& editor, int32_t x, int32_t /*y*/, int32_t lastX) {
    bool changed = false;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        NEnvelope& envelope = GetEnvelope();
        const Columns columns = SweptColumns(x, lastX, 0);
        // The index advances only when nothing was removed, because the next point moves into the
        // freed place and would otherwise be skipped.
        for (int32_t i = 0; i < envelope.GetPointCount();) {
            const NEnvelopePoint& point = envelope.GetPoint(i);
            const std::optional<int32_t> column = ValueToPixelXInt(point.x);
            if (column && *column >= columns.first && *column <= columns.last && IsFree(point) &&
                GetModel().CanRemovePoint()) {
                envelope.RemovePointAt(i);
                changed = true;
                continue;
            }
            ++i;
        }
        envelope.CorrectPoints();
    }
    if (changed)
        Changed(true);
    Repaint(editor);
}
