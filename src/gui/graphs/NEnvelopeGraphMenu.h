#pragma once

#include "foundation/NRect.h"
#include "foundation/events/NEventParams.h"
#include "graphics/NBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NWindowMenu.h"

#include <array>
#include <cstdint>
#include <vector>

class NCheckBox;
class NEnvelope;
class NEnvelopeGraph;
class NGraphEditor;
class NSelector;
struct NEnvelopePoint;

/// The pop-up property sheet that a right-button release over an envelope graph opens, for the points
/// under the pointer, the selection or the whole envelope (the targets).
///
/// What the user does: ticks "Drawing mode", "Snap to grid X" and "Snap to grid Y" (the snap boxes only
/// for an axis the editor drew grid lines for; each has a "Menu" button that opens the grid-units menu:
/// "Disable", 3 to 16), "Locked", and the smoothing boxes "Lock sides", "Proportional" and "Faster
/// smoothing"; picks a segment type in the curvature selector (twelve items, each with its name and a
/// 48 x 48 icon); clicks "Clear curvature", "Clear smoothing", "Distribute points", "Randomize" or
/// "Step sequencer". Each of these acts at once, on every target still in the envelope, under the
/// envelope lock, and posts the graph's two change notices. "Insert point" (result 10) and "Clear points"
/// (result 12) close the menu and act after it closed.
///
/// Lifetimes: the menu runs modally while the host may close the editor, and a state load, a preset step
/// or automation may replace the envelope's points. The menu therefore watches the editor control and
/// finds every target again in the envelope (by identity) before it touches it; a target that is gone is
/// left out, and nothing is touched once the editor is gone.
///
/// GUI thread only. The drawing-mode and snap switches are written without the lock and post nothing.
class NEnvelopeGraphMenu : public NWindowMenu {
public:
    /// "Insert point": `NEnvelopeGraph::AddPointAt` at the remembered position after the menu closed.
    static constexpr int32_t kResultInsertPoint = 10;
    /// "Clear points": the targets fixed in neither axis are removed after the menu closed.
    static constexpr int32_t kResultClearPoints = 12;
    /// One icon per segment type, in type order.
    static constexpr int32_t kTypeCount = 12;
    static constexpr int32_t kIconSize = 48;

    /// Builds the whole menu for `targets` (borrowed point records of the graph's envelope) at `position`
    /// (the editor's control coordinates); "Insert point" only when `insertionOffered`.
    NEnvelopeGraphMenu(NGraphEditor& editor, NEnvelopeGraph& graph, NPoint position,
                       std::vector<NEnvelopePoint*> targets, bool insertionOffered);
    /// Destroys the icons, then the window.
    ~NEnvelopeGraphMenu() override;

    /// Sizes the menu, places it at the pointer inside the work area, shows it modally with the editor
    /// control as owner and carries out results 10 and 12. The modal result.
    int32_t ExecuteMenu();

    /// Posts the graph's `OnChange` and `OnParameterChange` and repaints the editor control (when it still
    /// lives). True.
    bool PostChange() override;

    // Handlers, connected to the controls' events; public so that owners and tests can drive them.

    void OnGlobalChange(NOnNotifyParams& params);
    void OnLockChange(NOnNotifyParams& params);
    void OnCurvatureChange(NOnNotifyParams& params);
    void OnClearCurvature(NOnClickParams& params);
    void OnLockSidesChange(NOnNotifyParams& params);
    void OnProportionalChange(NOnNotifyParams& params);
    void OnSmoothnessCheckChange(NOnNotifyParams& params);
    void OnClearSmoothing(NOnClickParams& params);
    void OnDistribute(NOnClickParams& params);
    void OnRandomize(NOnClickParams& params);
    void OnStepSequencer(NOnClickParams& params);
    /// The sender is one of the "Menu" buttons, whose tagged data 0 names the axis (0 x, 1 y).
    void OnUnitsMenu(NOnClickParams& params);

    // What the menu holds (null where absent).

    NCheckBox* GetDrawingModeBox() const noexcept { return drawingMode_; }
    NCheckBox* GetSnapXBox() const noexcept { return snapX_; }
    NCheckBox* GetSnapYBox() const noexcept { return snapY_; }
    NCheckBox* GetLockedBox() const noexcept { return locked_; }
    NCheckBox* GetProportionalBox() const noexcept { return proportional_; }
    NCheckBox* GetLockSidesBox() const noexcept { return lockSides_; }
    NCheckBox* GetFasterSmoothingBox() const noexcept { return fasterSmoothing_; }
    NSelector* GetTypeSelector() const noexcept { return typeSelector_; }
    /// The icon of segment type `type` (0 to 11).
    const NBitmap& GetTypeIcon(int32_t type) const { return icons_.at(static_cast<size_t>(type)); }
    /// Replaces every point of the envelope by the graph's step sequence: one "Stairs" point per step at
    /// x = MinX + i / count of the range, y = the step's value, then posts the change. Nothing once the
    /// editor is gone.
    void ApplyStepSequence();

    /// The number of targets given to the menu, gone or not.
    int32_t GetTargetCount() const noexcept { return static_cast<int32_t>(targets_.size()); }

    /// The caption by target count: "Properties of all points" when the count equals the envelope's point
    /// count, "Point properties" for one target, else "Properties of {0} points".
    static NString MakeCaption(int32_t targetCount, int32_t pointCount);
    /// The grid-units value a choice in the grid-units menu stores: 0 below 3, else the choice.
    static int32_t UnitsFromChoice(int32_t choice) noexcept { return choice < 3 ? 0 : choice; }

private:
    void BuildRows(bool insertionOffered);
    void BuildTargetRows();
    void MakeIcons();
    /// Computes the minimal sizes, the info texts of the controls that share a row wrapped to fit the
    /// width of the menu's widest row. The caller holds the window lock.
    void FitSharedRows();
    /// On a screen too low for the menu (a small one at a large size factor), the controls give up the
    /// height their default sizes add to their least heights, and then, where that is not enough, the
    /// gap above the button bar goes. The caller holds the window lock.
    void FitWorkAreaHeight();
    /// The targets still in the envelope, in target order. The caller holds the envelope lock.
    std::vector<NEnvelopePoint*> LiveTargets() const;
    /// Whether the editor control still lives and still shows the graph (a graph leaves its editors when
    /// it is destroyed).
    bool OwnerAlive() const noexcept;
    void RepaintEditor();
    /// Applies `edit` to every live target under the envelope lock, then posts the change; nothing once
    /// the editor is gone.
    template <class Edit> void EditTargets(Edit&& edit);
    void ClearTargetPoints();
    /// Edits the graph's step sequence in the step sequencer window, modally; on OK applies it. True on
    /// OK with the editor still alive.
    bool RunStepSequencer();

    NGraphEditor& editor_;
    NControlWatch editorWatch_;
    NEnvelopeGraph& graph_;
    std::vector<NEnvelopePoint*> targets_;
    /// The targets' serials when the menu was made (`NEnvelopePointSerial`).
    std::vector<uint64_t> targetSerials_;
    NPoint position_;
    int32_t lockedCount_ = 0;
    NCheckBox* drawingMode_ = nullptr;
    NCheckBox* snapX_ = nullptr;
    NCheckBox* snapY_ = nullptr;
    NCheckBox* locked_ = nullptr;
    NCheckBox* proportional_ = nullptr;
    NCheckBox* lockSides_ = nullptr;
    NCheckBox* fasterSmoothing_ = nullptr;
    NSelector* typeSelector_ = nullptr;
    std::array<NBitmap, kTypeCount> icons_;
    NOkCancelButtonBar buttonBar_;
    /// The empty client area between the rows and the button bar; owned by the menu's layouts.
    class RowsGap;
    RowsGap* rowsGap_ = nullptr;
};

/// Draws the icon of segment type `type` (0 to 11) into a 48 x 48 bitmap: transparent black, the curve and
/// dots in `color` with Overlay. Another type leaves the bitmap transparent.
void NDrawEnvelopeTypeIcon(NBitmap& bitmap, int32_t type, NColor color);
