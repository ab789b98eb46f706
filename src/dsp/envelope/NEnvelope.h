#pragma once

#include "dsp/envelope/NEnvelopePoint.h"
#include "foundation/NObject.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class NStoreContext;
class NSynchronizer;

/// The x interval that belongs to a point, or the corner interval it rounds.
struct NEnvelopeSpan {
    double left = 0.0;
    double right = 0.0;
};

/// A drawn curve: points ordered by x, each with the shape of the segment that starts at it, inside an
/// x range and a y range, plus the settings of the graph that edits it. The equalizer's response curve,
/// the analyser's prefilter, the signal generator's shapes and the ADSR's curve are envelopes;
/// `NEnvelopeComputer` evaluates them.
///
/// The envelope is plain data. It has no lock of its own: whoever shares it with another thread guards
/// it with a lock of its own and may lend that lock here (`SetLock`), so that editors and preset
/// operations take the same one. Edits fire nothing: whoever changes the envelope calls
/// `NotifyChanged` when done.
///
/// Points are owned and allocated one by one, so a pointer to a point stays valid while the list is
/// reordered and until the point is removed.
class NEnvelope : public NObject {
public:
    using Point = NEnvelopePoint;

    /// No points; x range 0..1, y range 0..1; display settings 0; ranges not stored.
    NEnvelope();
    /// Copies the points (a new record for each), the ranges, the display settings and the store-ranges
    /// flag; neither the lent lock nor the event's handlers.
    NEnvelope(const NEnvelope& other);
    /// The same copy over this envelope's data; assigning an envelope to itself changes nothing.
    NEnvelope& operator=(const NEnvelope& other);
    /// The same copy into this envelope's own point records as far as it has them (they keep their
    /// serials); only the points beyond them are made, so that a private copy taken again and again (a
    /// snapshot for painting, the filter's copy) allocates only when the curve grows. Whoever keeps a point
    /// of this envelope by address sees it change. On failure (no memory) this envelope is unchanged.
    void CopyFrom(const NEnvelope& other);
    /// Takes over `other`'s points, ranges, display settings and store-ranges flag, leaving it as a new
    /// envelope; neither the lent lock nor the event's handlers. Allocates nothing.
    NEnvelope(NEnvelope&& other) noexcept;
    /// Exchanges the data with `other` (`Swap`), so that this envelope's old points go with `other` and are
    /// freed where it is.
    NEnvelope& operator=(NEnvelope&& other) noexcept;
    /// Exchanges the points, ranges, display settings and store-ranges flag with `other`; each keeps its lent
    /// lock and its event's handlers. Allocates and frees nothing, so it suits a swap under a lock.
    void Swap(NEnvelope& other) noexcept;
    ~NEnvelope() override;

    // Points.

    int32_t GetPointCount() const noexcept { return static_cast<int32_t>(points_.size()); }
    bool IsEmpty() const noexcept { return points_.empty(); }
    /// The point at `index`; "Index out of range." outside 0..count - 1.
    NEnvelopePoint& GetPoint(int32_t index);
    const NEnvelopePoint& GetPoint(int32_t index) const;
    /// Appends a copy of `point` and returns the new record.
    NEnvelopePoint& AddPoint(const NEnvelopePoint& point);
    /// Appends a new point (`NEnvelopePoint::Set`) and returns it.
    NEnvelopePoint& AddPoint(double x, double y, double c);
    /// Inserts a copy before `index`, clamped to 0..count; returns the new record.
    NEnvelopePoint& InsertPoint(int32_t index, const NEnvelopePoint& point);
    /// "Index out of range." outside 0..count - 1.
    void RemovePointAt(int32_t index);
    void ClearPoints() noexcept;
    /// Appends copies of every point of `other` (which may be this envelope).
    void AppendPoints(const NEnvelope& other);

    // Ranges: the points' x and y lie inside them after `CorrectPoints`.

    double GetMinX() const noexcept { return minX_; }
    double GetMaxX() const noexcept { return maxX_; }
    double GetMinY() const noexcept { return minY_; }
    double GetMaxY() const noexcept { return maxY_; }
    void SetRangeX(double minimum, double maximum) noexcept;
    void SetRangeY(double minimum, double maximum) noexcept;
    /// Whether the XML form carries the four range values.
    bool GetStoreRanges() const noexcept { return storeRanges_; }
    void SetStoreRanges(bool store) noexcept { storeRanges_ = store; }

    // Settings of the editing graph, kept and stored with the curve.

    uint8_t GetDrawingMode() const noexcept { return drawingMode_; }
    void SetDrawingMode(uint8_t mode) noexcept { drawingMode_ = mode; }
    uint8_t GetSnapToGridX() const noexcept { return snapToGridX_; }
    void SetSnapToGridX(uint8_t snap) noexcept { snapToGridX_ = snap; }
    uint8_t GetSnapToGridY() const noexcept { return snapToGridY_; }
    void SetSnapToGridY(uint8_t snap) noexcept { snapToGridY_ = snap; }
    /// 3 to 100 ask the graph for a grid of that many units; other values leave its own units.
    int32_t GetOverrideUnitsX() const noexcept { return overrideUnitsX_; }
    void SetOverrideUnitsX(int32_t units) noexcept { overrideUnitsX_ = units; }
    int32_t GetOverrideUnitsY() const noexcept { return overrideUnitsY_; }
    void SetOverrideUnitsY(int32_t units) noexcept { overrideUnitsY_ = units; }

    // Sharing.

    /// The lock that guards the envelope, lent by its owner; null when nobody shares it.
    NSynchronizer* GetLock() const noexcept { return lock_; }
    void SetLock(NSynchronizer* lock) noexcept { lock_ = lock; }

    /// Fired by `NotifyChanged`; the record's sender is the envelope.
    NEvent<NOnNotifyParams> OnChange;
    /// Posts `OnChange` to `processor`, or, without one, calls its handlers at once (on the GUI thread
    /// only, as every immediate call).
    void NotifyChanged(NEventProcessor* processor = nullptr);

    // Keeping the points valid.

    /// Clamps every point into the ranges, then, in list order and leaving points with `kFixedX` or
    /// `kLocked` alone, moves a point that is not right of its predecessor to 1e-10 after it, and then
    /// one that is not left of its successor to 1e-10 before that; a point that this pushes past a range
    /// end is removed. Sorts the points when the clamped x values were out of order, or the moved ones are.
    void CorrectPoints();
    /// Orders the points by x, stably. Two neighbours are out of order when the first's x exceeds the
    /// second's by more than 1e-50, or when their x differ by at most 1e-50 and only the second is fixed
    /// in both axes.
    void SortPoints();
    /// Removes every point whose x and y both equal, within 1e-50, those of the point before it.
    void RemoveDuplicatePoints();
    /// Maps the points' y onto the y range: with lowest and highest the extreme y of all points, when
    /// highest > lowest + 1e-20 every point after the first gets (y - lowest + minimum y) x (maximum y -
    /// minimum y) / (highest - lowest). The first point keeps its y: the release part of a drawn ADSR
    /// keeps the level at which it joins the decay.
    void FitPointsToRangeY() noexcept;
    /// Appends a point at (minimum x, `atMinimum`) and one at (maximum x, `atMaximum`), both "Mode 2"
    /// with `kFixedX` | `kLockSides` | `kProportional` and no curvature or rounding.
    void AddEndPoints(double atMinimum, double atMaximum);

    // Looking at the points.

    /// The x interval of point `index`: halfway to each neighbour, the missing half of an end point
    /// mirrored; with `kProportional` the smaller half-distance on both sides (the first point has no
    /// left limit, the last none on the right). A single point spans only its own x. "Index out of
    /// range." outside 0..count - 1.
    NEnvelopeSpan GetPointSpan(int32_t index) const;
    /// The corner interval of point `index`: x - smoothX1 x (x - span left) .. x + w x (span right - x),
    /// w = smoothX1 with `kLockSides`, else smoothX2.
    NEnvelopeSpan GetSmoothingRange(int32_t index) const;
    /// The index of the point that starts the segment holding `x`: one before the first point whose x is
    /// greater (-1 before the first point), the count when none is greater (0 for no points).
    int32_t FindSegment(double x) const noexcept;
    /// True when every point's y equals `value` within 1e-50 (also for no points).
    bool IsFlatAt(double value) const noexcept;
    /// The curve's value at `x`, through a temporary `NEnvelopeComputer`.
    double GetValueAt(double x) const;

    // Selection (`NEnvelopePoint::kSelected`).

    int32_t CountSelected() const noexcept;
    void SelectAll() noexcept;
    void DeselectAll() noexcept;
    /// Removes every selected point that is fixed in neither axis.
    void DeleteSelected();

    // XML.

    /// Writes the envelope into the context's item or reads it from there. The item's attributes are
    /// "DrawingMode", "SnapToGridX", "SnapToGridY", "OverrideUnitsX", "OverrideUnitsY" and, only with the
    /// store-ranges flag, "MinX", "MinY", "MaxX", "MaxY", each written only when it differs from its
    /// default (0, or 1 for the maxima); then one "Point" sub-item per point (`StorePoints`). Reading
    /// gives a missing attribute its default; a range that is reversed, or too wide for a finite width,
    /// leaves the present range of that axis; the points are corrected afterwards (`CorrectPoints`).
    void Store(NStoreContext& context);
    /// The points alone as sub-items named `name`. Writing appends one sub-item per point, after removing
    /// the item's sub-items of that name when `clearFirst`. Reading appends one point per sub-item of that
    /// name, after clearing the points when `clearFirst`; it does not correct them.
    void StorePoints(NStoreContext& context, const NString& name, bool clearFirst);

private:
    void CopySettingsFrom(const NEnvelope& other) noexcept;
    void StoreRanges(NStoreContext& context);

    std::vector<std::unique_ptr<NEnvelopePoint>> points_;
    double minX_ = 0.0;
    double maxX_ = 1.0;
    double minY_ = 0.0;
    double maxY_ = 1.0;
    uint8_t drawingMode_ = 0;
    uint8_t snapToGridX_ = 0;
    uint8_t snapToGridY_ = 0;
    int32_t overrideUnitsX_ = 0;
    int32_t overrideUnitsY_ = 0;
    bool storeRanges_ = false;
    NSynchronizer* lock_ = nullptr;
};

/// Whether the point lies in the rectangle x0..x1, y0..y1, each edge widened by 1e-50.
bool NEnvelopePointInRect(double x0, double y0, double x1, double y1, const NEnvelopePoint& point) noexcept;
