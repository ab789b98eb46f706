#pragma once

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopeComputer.h"
#include "equalizer/NEnvelopeModel.h"
#include "foundation/NRect.h"
#include "foundation/containers/NOwnedPointer.h"
#include "foundation/text/NString.h"
#include "foundation/threads/NLock.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/graphs/NGraph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class NAxisRendererIntegers;
class NControl;
class NDrawer;
class NGraphEditor;
class NXMLItem;

/// The ranges of an envelope graph: those of the envelope its model shows, read under the model's lock.
/// The model is owned (made by the graph) or borrowed from its owner (the equalizer's curve).
class NEnvelopeGraphBase : public NGraph {
public:
    /// MinX, MaxX, MinY, MaxY of the envelope.
    void GetRanges(double& minX, double& maxX, double& minY, double& maxY) override;

    /// The model the graph shows; never null.
    NEnvelopeModel& GetModel() const noexcept { return *model_; }
    /// Shows `model`, which must outlive the graph (or the next `SetModel`); the graph becomes the sender
    /// of its notices. A model the graph made itself is deleted.
    void SetModel(NEnvelopeModel& model);
    /// Whether the graph made its model itself.
    bool OwnsModel() const noexcept { return ownModel_ != nullptr; }

protected:
    /// A model of the graph's own, with an empty owned envelope.
    NEnvelopeGraphBase();
    explicit NEnvelopeGraphBase(NEnvelopeModel& model);
    ~NEnvelopeGraphBase() override;

private:
    std::unique_ptr<NEnvelopeModel> ownModel_;
    NEnvelopeModel* model_ = nullptr;
};

/// What a left press grabbed; the drag that follows works on it until the left release.
enum class NEnvelopeInteraction : int32_t {
    /// A rectangle that selects the points inside it.
    Rectangle = 0,
    /// One point.
    Point = 1,
    /// Every selected point, grabbed by one of them.
    Selection = 2,
    /// The curvature circle of a segment.
    Curvature = 3,
    /// A whole segment, moved up and down by both its end points.
    Segment = 4,
    /// The left or right end of a point's smoothing bar.
    LeftSmoothing = 5,
    RightSmoothing = 6,
};

/// A hit on a smoothing bar: the point's index and the side of the point the pointer is on.
struct NEnvelopeSmoothingHit {
    int32_t index = -1;
    bool left = false;
};

/// A point kept from one event to the next: its address and serial, which together name that point object
/// and no other, also after it was freed and another point was made at its address.
struct NEnvelopePointRef {
    NEnvelopePointRef() noexcept = default;
    /// `point` must live now (or be null).
    NEnvelopePointRef(const NEnvelopePoint* live) noexcept
        : point(live), serial(live != nullptr ? live->serial.Get() : 0) {}

    const NEnvelopePoint* point = nullptr;
    uint64_t serial = 0;
};

/// One hand-drawn curve (an `NEnvelope`) shown and edited inside an `NGraphEditor`: the equalizer's
/// response, the analyser's prefilter, envelope parameters and the envelope editors all draw with it.
///
/// What the user does: the left button selects points with a rectangle (Shift adds to the selection),
/// drags a point or the whole selection (Shift: 1/10000 of the range per pixel), bends a segment by its
/// curvature circle, drags a whole segment up and down (Ctrl: finely) and widens a point's smoothing bar
/// by one of its ends. A double click removes the point under the pointer, zeroes the curvature or the
/// smoothing under it, or adds a point that the same gesture drags. Ctrl with the left button, the middle
/// button, or any left drag in drawing mode draws freehand; Ctrl with the right button erases. The right
/// button alone opens the envelope menu (`ShowMenu`). The wheel over a smoothing bar changes the smoothing
/// of that point (or of the selection it belongs to). On key release Ctrl+A selects every point and Delete
/// removes the selected ones. Moves snap to the editor's grid with the envelope's SnapToGridX/Y.
///
/// The envelope is the truth: the graph reads and writes its points only under the model's lock (which
/// the owner lends: the equalizer its plug-in lock), each hit test or edit step holding it for that step
/// alone, and it paints from a copy taken under the lock, so that processing never waits for a paint.
/// Every change goes through the model's `Changed`, which posts (never calls) `OnChange` and
/// `OnParameterChange`, sender the graph; while the model's `NotifyImmediately` is off, changes are held
/// back and flushed by the next left, middle or modified right release.
///
/// Painting: the area between the curve and the fill base value (`FillArea`), the curve, and while the
/// graph is `Enabled` and the envelope not in drawing mode, every point with its smoothing bar (green when
/// selected, red when locked), the curvature circles and the hint of the running drag. An envelope without
/// points, or with an empty range, paints nothing and takes no input. Editing keeps the model's point
/// limits: nothing adds a point past the maximum or removes one below the minimum.
///
/// Units: x and y in the envelope's own values; pixels in the editor's control coordinates. Points that a
/// drag holds are found again by identity before every step, so a Delete, a preset load or automation on
/// another thread that removed them ends the drag instead of touching freed points.
///
/// Window state: the graph stores the curve under its editor's "graph" sub-item only when it made the
/// model itself and the model owns its envelope; over anybody else's envelope it stores and loads nothing.
///
/// GUI thread only.
class NEnvelopeGraph : public NGraphWithRanges<NEnvelopeGraphBase> {
public:
    enum Flags : uint32_t {
        /// A drag or a rectangle selection is in progress.
        Interacting = 0x10,
        /// The area between the curve and the fill base value is filled (on at construction).
        FillArea = 0x20,
        /// In drawing mode too, the points within `kHoverPointRadius` of the pointer are shown while the
        /// graph is `Enabled`; in editing mode the point nearest the pointer is drawn larger.
        PointsUnderPointer = 0x40,
    };

    /// The hover text of a dragged point; `graph` reaches the owner's `UserObject`.
    using PointToTextFunction = NString (*)(NEnvelopeGraph& graph, const NEnvelopePoint& point);

    /// How near the pointer (pixels, in both directions) a point must be for `PointsUnderPointer`.
    static constexpr int32_t kHoverPointRadius = 12;
    /// The widest curve line, in pixels.
    static constexpr double kMaxLineWidth = 16.0;

    /// The step sequencer behind the menu: at most this many steps.
    static constexpr int32_t kMaxSteps = 32;
    /// The step count a first use of the step sequencer starts with.
    static constexpr int32_t kInitialSteps = 8;

    /// Over a model of its own with an empty owned envelope (0..1 on both axes).
    NEnvelopeGraph();
    /// Over `model`, borrowed.
    explicit NEnvelopeGraph(NEnvelopeModel& model);
    ~NEnvelopeGraph() override;

    // The graph's operations.

    void Paint(NGraphEditor& editor, NDrawer& drawer) override;
    /// Whether the curve's line, at its width, passes through the box, as this paint of the editor will
    /// draw it: the curve is read at the first question of a paint, and the paint reads it again, so a
    /// change in between shows in the answers at the next paint.
    bool Crosses(NGraphEditor& editor, const NRect& box) override;
    bool ProcessEvent(NGraphEditor& editor, const NSystemEvent& event) override;
    std::optional<NStdCursor> GetCursorAt(NGraphEditor& editor, int32_t x, int32_t y,
                                          NCursor*& cursor) override;
    void AppendHelp(NXMLItem& help) override;
    /// The mapping, then the unit renderers.
    void Attach(NGraphEditor& editor) override;
    bool Store(NXMLItem& item) override;
    void Load(const NXMLItem& item) override;
    /// The fill's band image.
    void ReleaseImages() noexcept override;
    /// Bytes held by that image, for tests.
    int64_t GetImageBytes() const noexcept;

    // The envelope (the model's; these forward for the editors and the menu).

    NEnvelope& GetEnvelope() const noexcept { return *GetModel().GetEnvelope(); }
    /// The model's lock; null locks nothing.
    NSynchronizer* GetEnvelopeLock() const noexcept { return GetModel().GetLock(); }
    /// Ends any drag; the next paint takes a new copy.
    void SetEnvelope(std::unique_ptr<NEnvelope> envelope);
    void SetEnvelope(NEnvelope& envelope);
    void CreateOwnEnvelope();
    /// The model's `Changed`.
    void Changed(bool pending = true);

    // Options.

    /// The value the area fill reaches to from the curve; also the level a first step sequence starts at.
    double GetFillBase() const noexcept { return fillBase_; }
    void SetFillBase(double value) noexcept { fillBase_ = value; }
    /// The area fill's opacity as a share of the graph colour's, in 256ths (100 at construction); held to
    /// 0 ... 256. A lighter fill lets graphs behind it show through.
    int32_t GetFillOpacity() const noexcept { return fillOpacity_; }
    void SetFillOpacity(int32_t share) noexcept { fillOpacity_ = std::clamp(share, 0, 256); }
    /// The curve's line width in pixels: 1 (at construction) draws the thin sampled line; a wider one is
    /// drawn column by column with antialiased edges, as wide across the curve wherever it runs. Held to
    /// 1 ... `kMaxLineWidth`; a width that is not finite is 1.
    double GetLineWidth() const noexcept { return lineWidth_; }
    void SetLineWidth(double pixels) noexcept;
    PointToTextFunction GetPointToText() const noexcept { return pointToText_; }
    void SetPointToText(PointToTextFunction function) noexcept { pointToText_ = function; }
    /// Whatever the owner's `PointToText` needs; the graph never reads it. An owned object is deleted with
    /// the graph.
    NOwnedPointer<NObject> UserObject;

    // Interaction state (read by the menu and tests).

    NEnvelopeInteraction GetInteraction() const noexcept { return mode_; }
    bool IsInteracting() const noexcept { return GetFlag(Interacting); }
    /// The index of the point or segment the interaction concerns; -1 when it is gone.
    int32_t GetInteractionIndex() const noexcept { return index_; }

    // The step sequence that the menu's "Step sequencer" edits; not part of the envelope.

    /// -1 until the step sequencer was first opened.
    int32_t GetStepCount() const noexcept { return stepCount_; }
    void SetStepCount(int32_t count) noexcept { stepCount_ = count; }
    std::array<float, kMaxSteps>& GetStepValues() noexcept { return stepValues_; }
    /// On the first use (count below 0): 8 steps, every value at the fill base value.
    void PrepareStepSequence() noexcept;

    // Pixels and values (the editor's control coordinates; the mapping of the last `Attach`).

    /// The value of a column; with `snap`, the nearest x grid position the editor drew.
    double PixelToX(NGraphEditor& editor, double column, bool snap) const;
    double PixelToY(NGraphEditor& editor, double row, bool snap) const;

    // Hit tests, each under the envelope lock; -1 (or an index of -1) for none.

    /// The first point within 5 pixels in both directions.
    int32_t FindPointAt(int32_t x, int32_t y) const;
    /// The first segment whose curvature circle lies within 4 pixels.
    int32_t FindCurvatureHandleAt(int32_t x, int32_t y) const;
    /// The first point whose smoothing bar (at least 8 pixels each side) is under the pointer.
    NEnvelopeSmoothingHit FindSmoothingHandleAt(int32_t x, int32_t y) const;
    /// The segment whose curve passes within 2 rows of the pointer.
    int32_t FindSegmentAt(int32_t x, int32_t y) const;
    /// Where the curvature circle of the segment from point `index` sits, in values, under the lock; none
    /// for an index without a following point.
    std::optional<NEnvelopeComputer::Vertex> GetCurvatureHandle(int32_t index) const;

    // Editing operations, each under the envelope lock; they report the change and repaint the editor.

    /// Adds a point at (x, y) unless the maximum count is reached; `direction` is 0 for a double click and
    /// the pointer's horizontal step while drawing, which prunes a neighbour a straight stroke makes
    /// redundant. The new point becomes the interaction's point.
    void AddPointAt(NGraphEditor& editor, int32_t x, int32_t y, int32_t direction);
    /// Removes the point under (x, y) when it is neither fixed nor locked and more than the minimum count
    /// remain; true when it did.
    bool RemovePointAt(NGraphEditor& editor, int32_t x, int32_t y);
    /// Freehand drawing over the columns swept from `lastX` to `x`.
    void DrawAt(NGraphEditor& editor, int32_t x, int32_t y, int32_t lastX);
    /// Erasing over the columns swept from `lastX` to `x`.
    void EraseColumns(NGraphEditor& editor, int32_t x, int32_t y, int32_t lastX);
    /// Appends every selected point, or every point when none is selected. The caller holds the lock.
    void CollectTargetPoints(std::vector<NEnvelopePoint*>& targets) const;
    /// Removes the selected points that are fixed in neither axis, from the end of the list, while more
    /// than the minimum count remain; true when one was removed. The caller holds the lock.
    bool DeleteSelectedWithinLimits();
    /// Opens the envelope menu at `position` (control coordinates) for `targets`, offering "Insert point"
    /// when `insertionOffered`; returns when it closed.
    void ShowMenu(NGraphEditor& editor, NPoint position, std::vector<NEnvelopePoint*> targets,
                  bool insertionOffered);

    /// Lends the editor its data lock when it has none, and hands it the unit renderers while the
    /// envelope's OverrideUnitsX/Y lies in 3 to 100.
    void UpdateUnitRenderers(NGraphEditor& editor);

private:
    struct PaintState;
    struct FillColumns;

    void Construct();

    // Painting steps (NEnvelopeGraphPaint.cpp).
    void SampleColumns(PaintState& state);
    /// The curve of the envelope copy at each column from `left` to `right` (none when right < left).
    void SampleColumnRange(int32_t left, int32_t right, std::vector<double>& samples);
    /// Takes a new copy of the model's envelope and works out the mapping and the curve for it, as a paint
    /// does first; false when there is no curve to show.
    bool PrepareCurve(NGraphEditor& editor);
    void PaintFill(NDrawer& drawer, const PaintState& state);
    /// Blends the written part of a band whose first column is `left`.
    void BlendFillBand(NDrawer& drawer, int32_t left, int32_t width, int32_t firstRow, int32_t lastRow);
    /// The fill's columns from `first` on (`width` of them, at most a band) for rows from `firstRow` on.
    void PrepareFillColumns(int32_t first, int32_t width, int32_t firstRow);
    /// One row of the fill's picture over `count` columns (a multiple of 4).
    static void WriteFillRow(NColor* line, int32_t row, FillColumns& lanes, size_t count, NColor near,
                             NColor far) noexcept;
    void PaintCurve(NDrawer& drawer, const PaintState& state);
    /// The curve at `lineWidth_` over the sampled columns, each column's rows blended once.
    void PaintWideCurve(NDrawer& drawer, const PaintState& state);
    void PaintPoints(NDrawer& drawer, const PaintState& state);
    void PaintCurvatureCircles(NDrawer& drawer, const PaintState& state);
    void PaintHint(NGraphEditor& editor, NDrawer& drawer);
    /// The hint of the running interaction, empty when there is none.
    NString MakeHint(NGraphEditor& editor);
    NString PointText(NGraphEditor& editor, const NEnvelopePoint& point);

    // Input steps (NEnvelopeGraphEditing.cpp).
    static bool IsInside(const NGraphEditor& editor, int32_t x, int32_t y) noexcept;
    bool HandleLeftPress(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    /// Takes what lies under the pointer for the drag that follows. The caller holds the lock.
    void Grab(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    bool HandleMove(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    bool DrawsWithLeftButton(uint8_t modifiers) const;
    bool HandleLeftRelease(NGraphEditor& editor, uint8_t modifiers);
    bool HandleRightRelease(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    bool HandleDoubleClick(NGraphEditor& editor, int32_t x, int32_t y);
    bool HandleWheel(NGraphEditor& editor, const NSystemEvent& event, int32_t x, int32_t y);
    bool HandleKeyRelease(NGraphEditor& editor, uint32_t key, uint8_t modifiers);
    /// Posts the held-back change; false when none was pending.
    bool FlushPending();
    // One step of each drag; false when it changed nothing (the grabbed points are gone).
    bool DragPoints(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    bool DragCurvature(NGraphEditor& editor, int32_t x, int32_t y);
    bool DragSegment(NGraphEditor& editor, int32_t x, int32_t y, uint8_t modifiers);
    bool DragSmoothing(NGraphEditor& editor, int32_t x);
    /// Removes the stroke's previous point when the new one makes it redundant. The caller holds the lock.
    void PruneStroke(NGraphEditor& editor, const NEnvelopePointRef& added, int32_t x, int32_t y,
                     int32_t direction);
    bool CanAddPointLocked() const;
    /// Removes points that repeat their predecessor, from the end, while more than the minimum remain.
    /// The caller holds the lock.
    bool RemoveDuplicatesWithinLimits();
    /// Finds the grabbed points again by identity and sets the index; false, ending the drag, when they
    /// are gone. The caller holds the lock.
    bool RefindGrabbed();
    void EndInteraction() noexcept;
    /// Whether the graph may paint and take input: a usable mapping (non-empty ranges and plot).
    bool IsUsable() const noexcept;
    void Repaint(NGraphEditor& editor);

    // Interaction.
    NEnvelopeInteraction mode_ = NEnvelopeInteraction::Rectangle;
    int32_t index_ = -1;
    /// The grabbed point (the segment's start in the segment and curvature drags) and the end point of a
    /// dragged segment, kept only to be found again by identity.
    NEnvelopePointRef grabbed_;
    NEnvelopePointRef segmentB_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    /// Corners of the selection rectangle, in values.
    double x1_ = 0.0;
    double y1_ = 0.0;
    double x2_ = 0.0;
    double y2_ = 0.0;

    PointToTextFunction pointToText_ = nullptr;
    double lineWidth_ = 1.0;
    /// The copy of the envelope that a paint reads, kept with its point records.
    NEnvelope snapshot_;
    /// Built from the copy of the last paint; the segment hit test reads it.
    mutable NEnvelopeComputer evaluator_;
    /// Work buffers of the paint, kept with their capacity: the column samples, each column's fill rows and
    /// the fill's picture.
    std::vector<double> samples_;
    /// The line's rows at each column from `lineLeft_` on, as the paint numbered `lineSerial_` of the
    /// editor draws it (`Crosses`).
    std::vector<double> lineRows_;
    int32_t lineLeft_ = 0;
    uint64_t lineSerial_ = 0;
    struct Span {
        int32_t top = 0;
        int32_t bottom = 0;
    };
    std::vector<Span> spans_;
    /// The fill columns' rows and gradient steps (255 (row - top) / (bottom - top), as quotient and
    /// remainder with their growth per row), one list per field so that a row is written in one sweep.
    struct FillColumns {
        using Lane = std::vector<int32_t>;
        Lane top;
        Lane bottom;
        Lane steps;
        Lane step;
        Lane remainder;
        Lane quotientStep;
        Lane remainderStep;
        void Resize(size_t count);
        /// A padding column that no row lies in.
        void SetOutside(size_t i) noexcept;
    };
    FillColumns fillColumns_;
    /// The fill is written and blended in bands of this many columns.
    static constexpr int32_t kFillBand = 64;
    NBitmap fill_;
    double fillBase_ = 0.0;
    int32_t fillOpacity_ = 100;
    int32_t stepCount_ = -1;
    std::array<float, kMaxSteps> stepValues_{};
    /// The editor's data lock when the editor has none.
    NLock ownLock_;
    std::unique_ptr<NAxisRendererIntegers> unitsX_;
    std::unique_ptr<NAxisRendererIntegers> unitsY_;
    /// The editor of the last `Attach`, from which the destructor takes back the lock and the renderers.
    NControlWatch editor_;
};

/// The index of the point in the envelope's list, found by identity; -1 when it is no longer there.
int32_t NEnvelopeIndexOf(const NEnvelope& envelope, const NEnvelopePointRef& point) noexcept;

/// Whether a segment of this type has a curvature circle: its curvature can be set in x or in y.
bool NEnvelopeTypeHasCurvatureCircle(NEnvelopePointType type) noexcept;

/// The hint of a segment's curvature, by the type of its start point: "25%", "10% x -5%", "3 stairs", ...
/// Not translated.
NString NEnvelopeCurvatureText(const NEnvelopePoint& point);

/// Where the curvature circle of the segment from `p` to `q` sits, in values: on the curve at the middle
/// for the relative types (`evaluator` gives the value there), else at the curvature values themselves.
NEnvelopeComputer::Vertex NComputeCurvatureHandle(const NEnvelopePoint& p, const NEnvelopePoint& q,
                                                  NEnvelopeComputer& evaluator);
