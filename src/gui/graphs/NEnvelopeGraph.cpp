/*
 * Ties an envelope graph to the model it shows and to the editor that hosts it. Whether the model
 * is owned or borrowed decides who deletes it, and together with the model's ownership of its
 * envelope it decides whether window state is stored or loaded. Attach must run first for an
 * editor: it remembers the editor, works out the mapping and lends a lock and unit renderers,
 * which the destructor takes back. Envelope data is read under the model's lock, while the drag
 * state and its mode belong to the graph itself. Swapping the envelope ends a running drag before
 * the model changes.
 */
#include "gui/graphs/NEnvelopeGraph.h"

#include "data/xml/NXMLItem.h"
#include "dsp/envelope/NEnvelopeItems.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NAxisRenderer.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/system/NWindows.h"

#include <algorithm>
#include <cmath>

namespace {

/// The integer renderers' range before the envelope asks for units.
constexpr int32_t kUnitsDefaultMax = 10;
/// OverrideUnitsX/Y in this range ask for a grid of that many units.
constexpr int32_t kMinUnits = 3;
constexpr int32_t kMaxUnits = 100;

/// Half up: floor, plus one from a fraction of 0.5 on; 0 for a value that is not finite.
int32_t RoundHalfUp(double value) noexcept {
    return NGraphPixelRounded(value).value_or(0);
}

NString CountText(int32_t count, const char* one, const char* many) {
    // Zero and negative counts also give the singular text. The plural brings its own leading
    // space: 3 with " stairs" gives "3 stairs".
    if (count < 2)
        return NString(one);
    return NFormatter("{0}{1}").Arg(count).Arg(many).GetText();
}

} // namespace

// ---- NEnvelopeGraphBase.

NEnvelopeGraphBase::NEnvelopeGraphBase()
    : ownModel_(std::make_unique<NEnvelopeModel>()), model_(ownModel_.get()) {
    model_->SetSender(this);
}

// ownModel_ stays null here, and that null is how the rest of the class recognises a borrowed
// model.
NEnvelopeGraphBase::NEnvelopeGraphBase(NEnvelopeModel& model) : model_(&model) {
    model_->SetSender(this);
}

NEnvelopeGraphBase::~NEnvelopeGraphBase() {
    // A borrowed model lives on, so it must not keep a pointer to this graph. The sender is
    // compared first because another graph may have taken the model over since; its registration
    // then stays.
    if (ownModel_ == nullptr && model_->GetSender() == this)
        model_->SetSender(nullptr);
}

void NEnvelopeGraphBase::GetRanges(double& minX, double& maxX, double& minY, double& maxY) {
    // One lock spans the four reads, so the limits belong to the same state of the envelope.
    NSynchronizerLocker locker(model_->GetLock());
    const NEnvelope& envelope = model_->Envelope();
    minX = envelope.GetMinX();
    maxX = envelope.GetMaxX();
    minY = envelope.GetMinY();
    maxY = envelope.GetMaxY();
}

void NEnvelopeGraphBase::SetModel(NEnvelopeModel& model) {
    // Needed for more than speed: passing the graph's own model would otherwise reach the reset
    // below, which would delete the very model just selected.
    if (&model == model_)
        return;
    if (ownModel_ == nullptr && model_->GetSender() == this)
        model_->SetSender(nullptr);
    model_ = &model;
    ownModel_.reset();
    model_->SetSender(this);
}

// ---- NEnvelopeGraph: construction and binding.

NEnvelopeGraph::NEnvelopeGraph() {
    Construct();
}

NEnvelopeGraph::NEnvelopeGraph(NEnvelopeModel& model) : NGraphWithRanges<NEnvelopeGraphBase>(model) {
    Construct();
}

// Both constructors end here. The renderers have to exist before the first Attach, because
// UpdateUnitRenderers dereferences them without a test.
void NEnvelopeGraph::Construct() {
    unitsX_ = std::make_unique<NAxisRendererIntegers>(0, kUnitsDefaultMax, 1);
    unitsY_ = std::make_unique<NAxisRendererIntegers>(0, kUnitsDefaultMax, 1);
    ClearFlag(Interacting);
    SetFlag(FillArea);
}

NEnvelopeGraph::~NEnvelopeGraph() {
    // An editor that outlives its graph must not keep the graph's lock or renderers.
    auto* editor = static_cast<NGraphEditor*>(editor_.Get());
    if (editor == nullptr)
        return;
    // The lock and both renderers are compared by address before they are taken back, so whatever
    // somebody else gave the editor stays in place.
    if (editor->GetDataLock() == &ownLock_)
        editor->SetDataLock(nullptr);
    if (editor->GetOverrideAxisRenderer(NGraphEditor::Axis::X) == unitsX_.get())
        editor->SetOverrideAxisRenderer(NGraphEditor::Axis::X, nullptr);
    if (editor->GetOverrideAxisRenderer(NGraphEditor::Axis::Y) == unitsY_.get())
        editor->SetOverrideAxisRenderer(NGraphEditor::Axis::Y, nullptr);
}

void NEnvelopeGraph::SetEnvelope(std::unique_ptr<NEnvelope> envelope) {
    // Comes before the swap, because the index and the grabbed references name points of the
    // outgoing envelope.
    EndInteraction();
    GetModel().SetEnvelope(std::move(envelope));
}

void NEnvelopeGraph::SetEnvelope(NEnvelope& envelope) {
    EndInteraction();
    GetModel().SetEnvelope(envelope);
}

void NEnvelopeGraph::CreateOwnEnvelope() {
    EndInteraction();
    GetModel().CreateOwnEnvelope();
}

void NEnvelopeGraph::Changed(bool pending) {
    GetModel().Changed(pending);
}

// Leaves mode_ at its last value; GetCursorAt reads it only while Interacting is set. Assigning
// null to a reference also sets its serial to 0.
void NEnvelopeGraph::EndInteraction() noexcept {
    ClearFlag(Interacting);
    index_ = -1;
    grabbed_ = nullptr;
    segmentB_ = nullptr;
}

void NEnvelopeGraph::SetLineWidth(double pixels) noexcept {
    // The finite test comes first because clamping a NaN would return the NaN. Infinity therefore
    // gives 1 and not the maximum, while 40 gives 16 and 0.2 gives 1.
    lineWidth_ = std::isfinite(pixels) ? std::clamp(pixels, 1.0, kMaxLineWidth) : 1.0;
}

void NEnvelopeGraph::PrepareStepSequence() noexcept {
    // Only a negative count means unused, so a sequence set to 0 steps is kept.
    if (stepCount_ >= 0)
        return;
    stepCount_ = kInitialSteps;
    // Fills all 32 slots, not just the first 8, so raising the count later uncovers steps at the
    // same level. A later SetFillBase does not alter them.
    stepValues_.fill(static_cast<float>(fillBase_));
}

void NEnvelopeGraph::Attach(NGraphEditor& editor) {
    editor_ = editor.Watch();
    UpdateMapping(editor);
    UpdateUnitRenderers(editor);
}

void NEnvelopeGraph::UpdateUnitRenderers(NGraphEditor& editor) {
    if (editor.GetDataLock() == nullptr)
        editor.SetDataLock(&ownLock_);
    // The data lock is taken first and the envelope lock inside it, just for the two reads.
    // Rebuilding the renderers then does not hold up other users of the envelope.
    NSynchronizerLocker dataLocker(editor.GetDataLock());
    int32_t unitsX = 0;
    int32_t unitsY = 0;
    {
        NSynchronizerLocker locker(GetEnvelopeLock());
        unitsX = GetEnvelope().GetOverrideUnitsX();
        unitsY = GetEnvelope().GetOverrideUnitsY();
    }
    // With 16 units the renderer is rebuilt over 1 to 16 and installed. With 2 or 101 it is
    // withdrawn, but only if the axis is using this graph's renderer; an override from elsewhere
    // is left alone.
    const auto apply = [&](NGraphEditor::Axis axis, NAxisRendererIntegers& renderer, int32_t units) {
        if (units >= kMinUnits && units <= kMaxUnits) {
            renderer.Build(1, units, 1);
            editor.SetOverrideAxisRenderer(axis, &renderer);
        } else if (editor.GetOverrideAxisRenderer(axis) == &renderer) {
            editor.SetOverrideAxisRenderer(axis, nullptr);
        }
    };
    apply(NGraphEditor::Axis::X, *unitsX_, unitsX);
    apply(NGraphEditor::Axis::Y, *unitsY_, unitsY);
}

// ---- Window state.

bool NEnvelopeGraph::Store(NXMLItem& item) {
    // Only a curve that belongs to the graph is the window's to keep; anybody else's envelope (a host's
    // project, a parameter) is stored by its owner.
    if (!OwnsModel() || !GetModel().OwnsEnvelope())
        return false;
    return GetModel().Store(item);
}

void NEnvelopeGraph::Load(const NXMLItem& item) {
    // The same condition as in Store, so saved window state cannot overwrite an envelope that
    // belongs to someone else. It is tested before the drag is ended, so a refused load disturbs
    // nothing.
    if (!OwnsModel() || !GetModel().OwnsEnvelope())
        return;
    EndInteraction();
    // Reading leaves the item as it is; the model's store context takes it by reference for both ways.
    GetModel().Load(const_cast<NXMLItem&>(item));
}

// ---- Help.

void NEnvelopeGraph::AppendHelp(NXMLItem& help) {
    // Adjacent literals join into one string and only the commas separate entries, so losing a
    // comma would merge two help items.
    static const char* const kItems[] = {
        "<control>Left mouse button</control> can be used to select points. If there is a <i>point</i>, you "
        "can move it (or the entire selection) by dragging it. If there is a <i>curvature circle</i>, you "
        "can "
        "setup tension by dragging it. If there is a <i>line</i>, you can drag both edge points of it. If "
        "there is a <i>smoothing controller</i>, you can drag its size. Hold <control>Shift</control> to "
        "drag "
        "more accurately. Hold <control>Ctrl</control> to create a new point and remove any points above or "
        "below.",
        "<control>Left mouse button double click</control> can be used to create a new point. If there is a "
        "<i>point</i>, it will be removed instead. If there is a <i>curvature circle</i>, zero tension will "
        "be "
        "set. If there is a <i>smoothing controller</i>, zero size will be set.",
        "<control>Right mouse button</control> shows a context menu relevant to object under the cursor or "
        "the "
        "entire selection. Hold <control>Ctrl</control> to create or remove any points above or below.",
        "<control>Middle mouse button</control> drag creates a new point and removes any points above or "
        "below. It is equal to holding Ctrl and dragging using left mouse button.",
        "<control>Mouse wheel</control> over a point modifies its smoothing controller. If the point is "
        "selected, the entire selection is modified.",
        "<control>Ctrl+A</control> selects all points. <control>Delete</control> deletes all selected "
        "points.",
    };
    for (const char* text : kItems)
        help.AddSubItem("controlitem", NTranslate(NString(text)));
}

// ---- Cursor.

std::optional<NStdCursor> NEnvelopeGraph::GetCursorAt(NGraphEditor& editor, int32_t x, int32_t y,
                                                      NCursor*& /*cursor*/) {
    // During a drag the cursor follows what was grabbed, not what lies under the pointer, so it
    // stays the same when the pointer runs off the point.
    if (GetFlag(Interacting)) {
        switch (mode_) {
        case NEnvelopeInteraction::Rectangle:
            return NStdCursor::Arrow;
        case NEnvelopeInteraction::Point:
        case NEnvelopeInteraction::Selection:
            return NStdCursor::Move;
        case NEnvelopeInteraction::Curvature:
            return NStdCursor::Link;
        case NEnvelopeInteraction::Segment:
            return NStdCursor::ArrowUD;
        case NEnvelopeInteraction::LeftSmoothing:
        case NEnvelopeInteraction::RightSmoothing:
            return NStdCursor::ArrowLR;
        }
        return NStdCursor::Arrow;
    }
    const uint8_t keys = NGetMouseKeyState();
    if ((keys & kModAlt) != 0)
        return std::nullopt;
    // Must precede IsUsable and the hit tests, which all rely on the mapping.
    UpdateMapping(editor);
    if (!IsUsable() || !editor.HasInputPlot())
        return std::nullopt;
    // Held until the return, so that an index found by a hit test is still valid when the point's
    // flags are read.
    NSynchronizerLocker locker(GetEnvelopeLock());
    NEnvelope& envelope = GetEnvelope();
    if (envelope.GetDrawingMode() != 0)
        return NStdCursor::Pen;
    const auto locked = [&](int32_t index) {
        return (envelope.GetPoint(index).flags & NEnvelopePoint::kLocked) != 0;
    };
    // The order of the tests sets the priority: point, curvature circle, smoothing bar, segment. A
    // hit that cannot be dragged falls through to the next test, so a point fixed in both axes but
    // not locked can still show the cursor of its smoothing bar.
    const int32_t point = FindPointAt(x, y);
    if (point >= 0 && !locked(point) && !envelope.GetPoint(point).IsFixedInBothAxes())
        return NStdCursor::Move;
    const int32_t handle = FindCurvatureHandleAt(x, y);
    // Only the start point's lock counts, because a segment's curvature is kept in its start
    // point.
    if (handle >= 0 && !locked(handle))
        return NStdCursor::Link;
    const NEnvelopeSmoothingHit bar = FindSmoothingHandleAt(x, y);
    if (bar.index >= 0 && !locked(bar.index))
        return NStdCursor::ArrowLR;
    const int32_t segment = FindSegmentAt(x, y);
    // Dragging a segment moves both end points, so a lock on either one rules it out.
    if (segment >= 0 && !locked(segment) && !locked(segment + 1))
        return NStdCursor::ArrowUD;
    return (keys & kModCtrl) != 0 ? NStdCursor::Pen : NStdCursor::Arrow;
}

// ---- Curvature helpers.

bool NEnvelopeTypeHasCurvatureCircle(NEnvelopePointType type) noexcept {
    return (NEnvelopePointTypeFlags(type) & (NEnvelopeTypeFlag::kUsesCx | NEnvelopeTypeFlag::kUsesC)) != 0;
}

NString NEnvelopeCurvatureText(const NEnvelopePoint& point) {
    // Worked out for every type, but used only by the shapes that are described by a count.
    const int32_t count = NCurvatureToCount(point.c);
    switch (point.type) {
    case NEnvelopePointType::Mode1:
    case NEnvelopePointType::Mode2:
    case NEnvelopePointType::Mode3:
    case NEnvelopePointType::Double1:
        // Halves round upwards, also below zero: a curvature of 0.125 reads 13% and -0.125 reads
        // -12%. A value that is not finite reads 0%.
        return NFormatter("{0}%").Arg(RoundHalfUp(point.c * 100.0)).GetText();
    case NEnvelopePointType::Free1:
        return NFormatter("{0}% x {1}%")
            .Arg(RoundHalfUp(point.cx * 100.0))
            .Arg(RoundHalfUp(point.c * 100.0))
            .GetText();
    case NEnvelopePointType::Stairs:
        return CountText(count, "1 stair", " stairs");
    case NEnvelopePointType::Pulses:
        return CountText(count, "1 pulse", " pulses");
    case NEnvelopePointType::Saw:
        return CountText(count, "1 tooth", " teeth");
    case NEnvelopePointType::Triangles:
        return CountText(count, "1 triangle", " triangles");
    case NEnvelopePointType::Sines:
        return CountText(count, "1 wave", " waves");
    case NEnvelopePointType::Smooth1:
    // These types have no curvature text and get the empty string.
    case NEnvelopePointType::Smooth2:
        break;
    }
    return NString();
}

NEnvelopeComputer::Vertex NComputeCurvatureHandle(const NEnvelopePoint& p, const NEnvelopePoint& q,
                                                  NEnvelopeComputer& evaluator) {
    if ((NEnvelopePointTypeFlags(p.type) & NEnvelopeTypeFlag::kRelative) != 0) {
        // On a nearly vertical segment one x does not pick out a single height, so the circle goes
        // midway between the two end values and the evaluator is not asked.
        if (std::fabs(p.x - q.x) < 0.00001)
            return {p.x, (p.y + q.y) / 2.0};
        const double x = (p.x + q.x) / 2.0;
        // The evaluator is positioned before it is read, and it must have been built from a curve
        // that contains this segment.
        evaluator.SetPosition(x);
        return {x, evaluator.GetValue(x)};
    }
    // Each curvature value slides the circle between the end points: -1 lies on p, 0 halfway, 1 on
    // q. From (0, 0) to (10, 4) with cx 0.5 and c -0.5 it sits at (7.5, 1).
    return {((1.0 - p.cx) * p.x + (1.0 + p.cx) * q.x) / 2.0, ((1.0 - p.c) * p.y + (1.0 + p.c) * q.y) / 2.0};
}

std::optional<NEnvelopeComputer::Vertex> NEnvelopeGraph::GetCurvatureHandle(int32_t index) const {
    NSynchronizerLocker locker(GetEnvelopeLock());
    const NEnvelope& envelope = GetEnvelope();
    // The last point starts no segment: with 4 points the indices 0 to 2 have a circle, and with
    // fewer than 2 points none has.
    if (index < 0 || index + 1 >= envelope.GetPointCount())
        return std::nullopt;
    // The points are read live, while the evaluator holds the curve of the last paint. For the
    // relative types the height therefore follows an edit at the next paint.
    return NComputeCurvatureHandle(envelope.GetPoint(index), envelope.GetPoint(index + 1), evaluator_);
}

bool NEnvelopeGraph::IsUsable() const noexcept {
    // Answers from the mapping as last worked out, so a caller brings that up to date first, as
    // GetCursorAt does.
    return HasUsableMapping();
}

void NEnvelopeGraph::Repaint(NGraphEditor& editor) {
    editor.InvalidateInWindow();
}
