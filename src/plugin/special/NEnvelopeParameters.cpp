/*
 * Exposes the points of an envelope curve as a fixed set of host parameters, a few parts per
 * point, and lets the morph copy, blend and replace the curve as a whole. The base class does the
 * work on whatever curve GetEnvelope returns; the two derived classes supply the curve, the object
 * whose handlers a change calls, and the editor to repaint. A glide writes straight into the
 * curve: its start saves the points, its end puts them back, and the host's closing write is then
 * absorbed if it repeats the restored value. The curve, the snapshot and the two glide masks are
 * accessed under the plug-in lock.
 */
#include "plugin/special/NEnvelopeParameters.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeBlend.h"
#include "foundation/text/NFormatter.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/special/NSpecialParameterLinks.h"
#include "values/NUnitTexts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum Part : int32_t { kX = 0, kY = 1, kCurvature = 2, kSmoothness = 3 };

constexpr const char* kNameFormats[ParameterEnvelopeBase::kPartsPerPoint] = {
    "Point {0} X", "Point {0} Y", "Point {0} curvature", "Point {0} smoothness"};

/// How close the glide's final write must come to the value before the glide to be absorbed.
constexpr double kSettleTolerance = 1e-6;

// Parameters run point by point: with four parts per point, index 9 is point 2 (counted from 0),
// part 1, its Y.
int32_t PointOf(int32_t index) noexcept {
    return index / ParameterEnvelopeBase::kPartsPerPoint;
}

int32_t PartOf(int32_t index) noexcept {
    return index % ParameterEnvelopeBase::kPartsPerPoint;
}

// Position of v between low and high: 0 in −1 ... 1 gives 0.5. An empty or non-finite range gives
// 0 instead of a division that yields NaN or infinity. The result is not clamped.
double Share(double v, double low, double high) noexcept {
    const double width = high - low;
    return width != 0.0 && std::isfinite(width) ? (v - low) / width : 0.0;
}

/// A whole curve, as the morph blends it.
class CurveSource : public NAudioPlugin::AutomationAdapter::MorphSource {
public:
    explicit CurveSource(const NEnvelope& curve) : curve_(curve) {}
    CurveSource() = default;

    NEnvelope& Curve() noexcept { return curve_; }
    const NEnvelope& Curve() const noexcept { return curve_; }

private:
    // Held by value, so that a blend works on this copy and needs no lock on the plug-in's curve.
    NEnvelope curve_;
};

} // namespace

std::unique_ptr<NAudioPlugin::AutomationAdapter::MorphSource> ParameterEnvelopeBase::TakeMorphSource() const {
    // A load swaps the curve under the lock: the one to read is the one that the lock finds.
    NPluginLockGuard lock(GetPlugin());
    const NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return nullptr;
    return std::make_unique<CurveSource>(*envelope);
}

// Collects the curves in the order of the sources, because each weight belongs to the source at
// the same position. A single null source or one of another adapter's type abandons the whole
// blend with a null result. The pointers reach into the sources, which must therefore live until
// the call returns.
std::unique_ptr<NAudioPlugin::AutomationAdapter::MorphSource>
ParameterEnvelopeBase::BlendMorphSources(std::span<const MorphSource* const> sources,
                                         std::span<const double> weights) const {
    std::vector<const NEnvelope*> curves;
    curves.reserve(sources.size());
    for (const MorphSource* source : sources) {
        const auto* curve = dynamic_cast<const CurveSource*>(source);
        if (curve == nullptr)
            return nullptr;
        curves.push_back(&curve->Curve());
    }
    auto blend = std::make_unique<CurveSource>();
    NBlendEnvelopes(curves, weights, blend->Curve());
    return blend;
}

// Returns true only when the curve was really replaced. It calls no change handlers and sends no
// notification itself, so the result is the caller's only sign of a change.
bool ParameterEnvelopeBase::SetFromMorphSource(const MorphSource& blend) {
    const auto* curve = dynamic_cast<const CurveSource*>(&blend);
    if (curve == nullptr)
        return false;
    NPluginLockGuard lock(GetPlugin());
    NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return false;
    // An equal curve leaves the glide state alone too, so a running glide keeps its snapshot and
    // an expected final write is still absorbed.
    if (NEnvelopesEqual(*envelope, curve->Curve()))
        return false;
    envelope->CopyFrom(curve->Curve());
    // A glide under way ends on the blend, not on the curve it started from; a final write still to come
    // belongs to the curve that is gone.
    if (gliding_ != 0)
        TakeSnapshot(*envelope);
    settling_ = 0;
    return true;
}

ParameterEnvelopeBase::ParameterEnvelopeBase(const NString& name, NPlugin& plugin,
                                             NObject** editorReference) noexcept
    : ParameterSpecialMainBase(name, plugin, editorReference) {
    SetParameterCount(kCount);
}

double ParameterEnvelopeBase::ValueOf(const NEnvelope& envelope, const NEnvelopePoint& point,
                                      int32_t part) noexcept {
    switch (part) {
    case kX:
        return Share(point.x, envelope.GetMinX(), envelope.GetMaxX());
    case kY:
        return Share(point.y, envelope.GetMinY(), envelope.GetMaxY());
    case kCurvature:
        return (point.c + 1.0) * 0.5;
    // Write gives smoothX1 and smoothX2 the same value, and only the first is read back.
    default:
        return point.smoothX1;
    }
}

double ParameterEnvelopeBase::GetParameter(int32_t index) const {
    if (index < 0 || index >= kCount)
        return 0.0;
    NPluginLockGuard lock(GetPlugin());
    const NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return 0.0;
    const int32_t p = PointOf(index);
    // The parameter count is fixed while the curve's point count varies, so an index in range may
    // have no point behind it.
    if (p >= envelope->GetPointCount())
        return 0.0;
    return ValueOf(*envelope, envelope->GetPoint(p), PartOf(index));
}

// Sets one part from a normalised x and returns false if the point's flags forbid it, so that the
// caller reports no change. The caller holds the lock and has checked that p exists. A locked
// point refuses every part; the fixed flags refuse only X or only Y.
bool ParameterEnvelopeBase::Write(NEnvelope& envelope, int32_t p, int32_t part, double x) {
    NEnvelopePoint& point = envelope.GetPoint(p);
    if ((point.flags & NEnvelopePoint::kLocked) != 0)
        return false;
    switch (part) {
    case kX: {
        if ((point.flags & NEnvelopePoint::kFixedX) != 0)
            return false;
        double v = envelope.GetMinX() + x * (envelope.GetMaxX() - envelope.GetMinX());
        // Keeps the points in order: in a range of 0 ... 1 with neighbours at 0.2 and 0.5, x = 0.9
        // lands at 0.5 − kNeighbourGap. The right-hand limit is applied last, so it wins when the
        // neighbours leave too little room for both gaps.
        if (p > 0)
            v = std::max(v, envelope.GetPoint(p - 1).x + kNeighbourGap);
        if (p + 1 < envelope.GetPointCount())
            v = std::min(v, envelope.GetPoint(p + 1).x - kNeighbourGap);
        point.x = v;
        envelope.CorrectPoints();
        return true;
    }
    case kY:
        if ((point.flags & NEnvelopePoint::kFixedY) != 0)
            return false;
        point.y = envelope.GetMinY() + x * (envelope.GetMaxY() - envelope.GetMinY());
        return true;
    case kCurvature:
        point.c = 2.0 * x - 1.0;
        return true;
    default:
        point.smoothX1 = x;
        point.smoothX2 = x;
        return true;
    }
}

void ParameterEnvelopeBase::SetParameter(int32_t index, double value, bool silent) {
    if (index < 0 || index >= kCount || !NormaliseInput(value))
        return;
    NPluginLockGuard lock(GetPlugin());
    NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return;
    const int32_t p = PointOf(index);
    if (p >= envelope->GetPointCount())
        return;
    // Must come before Write, which would otherwise already have altered the restored point.
    if (AbsorbsFinalGlideWrite(*envelope, index, value))
        return;
    // Write stands first in the condition, so a silent set still changes the curve and skips only
    // the handlers and the notification.
    if (!Write(*envelope, p, PartOf(index), value) || silent)
        return;
    if (NEnvelopeGraphLink* graph = GetChangeTarget())
        graph->CallChangeHandlers();
    NotifyChanged();
}

// Tells whether a write merely repeats the value that the end of a glide has restored. If a glide
// began at 0.3, a closing write of 0.3 is dropped, while 0.7 goes through. Dropping it keeps the
// restored point exact: writing smoothness, for instance, would overwrite a smoothX2 that differed
// from smoothX1.
bool ParameterEnvelopeBase::AbsorbsFinalGlideWrite(const NEnvelope& envelope, int32_t index,
                                                   double x) noexcept {
    // One bit per parameter in a 32-bit mask, so kCount must not exceed 32.
    const uint32_t bit = 1u << index;
    if ((settling_ & bit) == 0)
        return false;
    // Cleared whatever the comparison says: only the first write after a glide can be absorbed.
    settling_ &= ~bit;
    const int32_t p = PointOf(index);
    return p < envelope.GetPointCount() &&
           std::fabs(x - ValueOf(envelope, envelope.GetPoint(p), PartOf(index))) < kSettleTolerance;
}

void ParameterEnvelopeBase::SetParameterInterpolating(int32_t index, bool on) {
    if (index < 0 || index >= kCount)
        return;
    NPluginLockGuard lock(GetPlugin());
    NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return;
    const uint32_t bit = 1u << index;
    if (on) {
        // Only the first of several overlapping glides takes the snapshot; a later one would save
        // points that are already displaced.
        if (gliding_ == 0) {
            TakeSnapshot(*envelope);
            settling_ = 0;
        }
        gliding_ |= bit;
        return;
    }
    // An end without a start must not restore, as the snapshot may be stale or never taken.
    if ((gliding_ & bit) == 0)
        return;
    gliding_ &= ~bit;
    // Puts back whole points, including parts that other running glides have moved; those glides
    // set them again with their next writes.
    RestoreSnapshot(*envelope);
    settling_ |= bit;
}

void ParameterEnvelopeBase::TakeSnapshot(const NEnvelope& envelope) noexcept {
    // The full count is kept even above kPoints, for RestoreSnapshot to compare; points past
    // kPoints are neither saved nor restored.
    snapshotCount_ = envelope.GetPointCount();
    const int32_t n = std::min(snapshotCount_, kPoints);
    for (int32_t p = 0; p < n; ++p)
        snapshot_[static_cast<size_t>(p)] = envelope.GetPoint(p);
}

void ParameterEnvelopeBase::RestoreSnapshot(NEnvelope& envelope) noexcept {
    // The points cannot have been removed during the glide, which holds the lock; should the count differ
    // all the same, the snapshot no longer describes these points.
    if (envelope.GetPointCount() != snapshotCount_)
        return;
    const int32_t n = std::min(snapshotCount_, kPoints);
    for (int32_t p = 0; p < n; ++p)
        envelope.GetPoint(p) = snapshot_[static_cast<size_t>(p)];
}

NString ParameterEnvelopeBase::GetParameterName(int32_t index) const {
    if (index < 0)
        return NString();
    // Built from the index alone, so parameters without a point have names too. Points count from
    // 1 here: index 9 reads "Point 3 Y".
    return NFormatter(kNameFormats[PartOf(index)]).Arg(PointOf(index) + 1).GetText();
}

NString ParameterEnvelopeBase::GetParameterValueName(int32_t index) const {
    if (index < 0 || index >= kCount)
        return NString();
    NPluginLockGuard lock(GetPlugin());
    const NEnvelope* envelope = GetEnvelope();
    if (envelope == nullptr)
        return NString();
    const int32_t p = PointOf(index);
    if (p >= envelope->GetPointCount())
        return NString();
    const NEnvelopePoint& point = envelope->GetPoint(p);
    const int32_t part = PartOf(index);
    // Curvature is shown signed, −100 to 100 percent; X and Y appear as shares of the curve's
    // range, not as coordinates.
    return NPercentsToText(part == kCurvature ? point.c : ValueOf(*envelope, point, part));
}

NString ParameterEnvelopeBase::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index < 0 || index >= kCount)
        return NString();
    return NPercentsToText(PartOf(index) == kCurvature ? 2.0 * value - 1.0 : value);
}

double ParameterEnvelopeBase::ParseParameterValueName(int32_t index, const NString& text) const {
    if (index < 0 || index >= kCount)
        return 0.0;
    const double t = LeadingNumber(text);
    // Inverse of the shown percentages: −50 as a curvature gives −0.25 + 0.5 = 0.25, and 25 for
    // another part gives 0.25.
    return PartOf(index) == kCurvature ? t * 0.005 + 0.5 : t * 0.01;
}

bool ParameterEnvelopeBase::IsParameterInterpolated(int32_t index) const {
    return index >= 0 && index < kCount;
}

void ParameterEnvelopeBase::Randomize(double amount) {
    (void)amount;
}

void ParameterEnvelopeBase::OnEditorParameterChange(NOnNotifyParams& params) {
    (void)params;
    SendAllAutomation();
}

void ParameterEnvelopeBase::RepaintGraphEditor() {
    if (NSpecialParameterEditor* editor = GetGraphEditor())
        editor->Invalidate();
}

ParameterEnvelope::ParameterEnvelope(const NString& name, NPlugin& plugin, NEnvelope* envelope,
                                     NObject** editorReference, NObject** graphEditorReference) noexcept
    : ParameterEnvelopeBase(name, plugin, editorReference), envelope_(envelope),
      graphEditorReference_(graphEditorReference) {}

NEnvelopeGraphLink* ParameterEnvelope::GetChangeTarget() const noexcept {
    // Null without an editor or with one that is no graph link; callers then skip the handlers.
    return dynamic_cast<NEnvelopeGraphLink*>(GetEditor());
}

NSpecialParameterEditor* ParameterEnvelope::GetGraphEditor() const noexcept {
    // Read through the reference at each call, since the editor behind it can come and go after
    // construction.
    NObject* editor = graphEditorReference_ != nullptr ? *graphEditorReference_ : nullptr;
    return dynamic_cast<NSpecialParameterEditor*>(editor);
}

void ParameterEnvelope::ConnectEvents() {
    if (NEnvelopeGraphLink* graph = GetChangeTarget()) {
        NEvent<NOnNotifyParams>& event = graph->GetParameterChangeEvent();
        event.RemoveTarget(this);
        // The handler is a member of the base class, so the target is passed as a base pointer to
        // match.
        event.AddHandler(static_cast<ParameterEnvelopeBase*>(this),
                         &ParameterEnvelope::OnEditorParameterChange);
    }
}

void ParameterEnvelope::UpdateControl() {
    RepaintGraphEditor();
}

ParameterEnvelopeGraph::ParameterEnvelopeGraph(const NString& name, NPlugin& plugin,
                                               NEnvelopeGraphLink& graph, NObject** editorReference) noexcept
    : ParameterEnvelopeBase(name, plugin, editorReference), graph_(graph) {}

NEnvelope* ParameterEnvelopeGraph::GetEnvelope() const noexcept {
    return &graph_.GetLinkedEnvelope();
}

void ParameterEnvelopeGraph::ConnectEvents() {
    // The graph outlives its editors: without one, an edit of the graph (a reset, a loaded curve) is no
    // user's edit in an editor and goes to no host.
    NEvent<NOnNotifyParams>& event = graph_.GetParameterChangeEvent();
    // Comes before the editor check, so that a call after the editor has closed disconnects the
    // handler.
    event.RemoveTarget(this);
    if (GetEditor() == nullptr)
        return;
    event.AddHandler(static_cast<ParameterEnvelopeBase*>(this),
                     &ParameterEnvelopeGraph::OnEditorParameterChange);
}

void ParameterEnvelopeGraph::UpdateControl() {
    RepaintGraphEditor();
}
