#include "gui/graphs/NEnvelopeGraphMenu.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePoint.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "gui/controls/NControlGuards.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

/// The axis a "Menu" button of a snap box stands for, kept in the button's tagged data under tag 0.
class NUnitsAxisTag : public NObject {
public:
    explicit NUnitsAxisTag(int32_t axis) noexcept : axis(axis) {}
    int32_t axis;
};

constexpr int32_t kUnitsAxisTag = 0;
constexpr int32_t kAxisX = 0;
constexpr int32_t kAxisY = 1;
/// The grid-units menu: "Disable" (0) and the unit counts 3 to 16.
constexpr int32_t kFirstUnits = 3;
constexpr int32_t kLastUnits = 16;

NString Tr(const char* text) {
    return NTranslate(NString(text));
}

NCheckBoxState Tick(bool on) noexcept {
    return on ? NCheckBoxState::On : NCheckBoxState::Off;
}

bool IsTicked(const NCheckBox* box) {
    return box != nullptr && box->GetCheck() == NCheckBoxState::On;
}

void SetFlag(NEnvelopePoint& point, uint8_t flag, bool on) noexcept {
    point.flags = static_cast<uint8_t>(on ? point.flags | flag : point.flags & ~flag);
}

/// A snap box with its grid-units button at its right edge: the text keeps clear of the button.
class NSnapCheckBox final : public NCheckBoxWithInfo {
public:
    using NCheckBoxWithInfo::NCheckBoxWithInfo;

    void SetMenuButton(NControl* button) noexcept { menuButton_ = button; }

    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        NCheckBoxWithInfo::GetMinimalContentSize(width, height);
        const NSize button = ButtonSize();
        width += button.width;
        height = std::max(height, button.height);
    }
    void AdjustContentSize(NRect& innerRectangle, NRect& clientRectangle) override {
        NCheckBoxWithInfo::AdjustContentSize(innerRectangle, clientRectangle);
        innerRectangle.right -= ButtonSize().width;
    }

private:
    NSize ButtonSize() const {
        if (menuButton_ == nullptr)
            return {0, 0};
        const NSize minimal = menuButton_->GetMinimalSize();
        return {std::max(minimal.width, menuButton_->GetWidth()),
                std::max(minimal.height, menuButton_->GetHeight())};
    }

    NControl* menuButton_ = nullptr;
};

/// The row layout a control of the menu sits in: one top strip of `owner` per row.
NLayoutTop& NewRow(NControl& owner) {
    return owner.MakeLayout<NLayoutTop>();
}

} // namespace

NEnvelopeGraphMenu::NEnvelopeGraphMenu(NGraphEditor& editor, NEnvelopeGraph& graph, NPoint position,
                                       std::vector<NEnvelopePoint*> targets, bool insertionOffered)
    : NWindowMenu("EnvelopeMenu"), editor_(editor), editorWatch_(editor.Watch()), graph_(graph),
      targets_(std::move(targets)), position_(position) {
    NCatchAll("NEnvelopeGraphMenu::NEnvelopeGraphMenu", [&] {
        UseStyleOf(&editor_);
        MakeIcons();
        BuildRows(insertionOffered);
    });
}

NEnvelopeGraphMenu::~NEnvelopeGraphMenu() {
    // The selector's items show the icons: the controls go first.
    DeleteChildren();
    for (NBitmap& icon : icons_)
        icon.FreeImage();
}

NString NEnvelopeGraphMenu::MakeCaption(int32_t targetCount, int32_t pointCount) {
    if (targetCount == pointCount)
        return Tr("Properties of all points");
    if (targetCount == 1)
        return Tr("Point properties");
    return NFormatter(Tr("Properties of {0} points")).Arg(targetCount).GetText();
}

void NEnvelopeGraphMenu::MakeIcons() {
    const NColor color = editor_.GetStyleColor(NStdColor::Shape);
    for (int32_t type = 0; type < kTypeCount; ++type) {
        NBitmap& icon = icons_[static_cast<size_t>(type)];
        icon.Create(kIconSize, kIconSize, true);
        NDrawEnvelopeTypeIcon(icon, type, color);
    }
}

void NEnvelopeGraphMenu::BuildRows(bool insertionOffered) {
    const NEnvelope& envelope = graph_.GetEnvelope();
    const NEnvelopeModel& model = graph_.GetModel();
    int32_t pointCount = 0;
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        pointCount = envelope.GetPointCount();
        const std::vector<NEnvelopePoint*> live = LiveTargets();
        lockedCount_ =
            static_cast<int32_t>(std::count_if(live.begin(), live.end(), [](const NEnvelopePoint* p) {
                return (p->flags & NEnvelopePoint::kLocked) != 0;
            }));
    }
    SetCaption(MakeCaption(GetTargetCount(), pointCount), NCaptionType::Normal);
    SetControlType(NControlType::Window);
    buttonBar_ = NMakeOkCancelButtonBar(*this, false);

    NLayoutTop& row1 = NewRow(*this);
    drawingMode_ = &AddChild<NCheckBoxWithInfo>(
        "DrawingMode", Tr("Drawing mode"),
        Tr("Drawing mode hides smoothing and curvatures and lets you draw the shape."));
    drawingMode_->SetCheck(Tick(envelope.GetDrawingMode() != 0));
    drawingMode_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnGlobalChange);
    row1.AddControl(*drawingMode_);
    locked_ =
        &AddChild<NCheckBoxWithInfo>("Locked", Tr("Locked"), Tr("Locked points cannot be moved or changed."));
    locked_->SetCheck(Tick(lockedCount_ == GetTargetCount()));
    locked_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnLockChange);
    row1.AddControl(*locked_);

    const bool gridX = !editor_.GetXGrid().IsEmpty();
    const bool gridY = !editor_.GetYGrid().IsEmpty();
    if (gridX || gridY) {
        NLayoutTop& row2 = NewRow(*this);
        const NString snapInfo = Tr("In snap to grid mode most operations are moved to the nearest grid.");
        auto makeSnapBox = [&](const char* id, const char* caption, bool on, int32_t axis) {
            auto& box = AddChild<NSnapCheckBox>(NString(id), Tr(caption), snapInfo);
            box.SetCheck(Tick(on));
            box.changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnGlobalChange);
            auto& menuButton = box.AddChild<NButton>("Menu", NMakeStdIconContent(NStdIcon::Process));
            menuButton.GetWindowData().InsertOwned(kUnitsAxisTag, std::make_unique<NUnitsAxisTag>(axis));
            menuButton.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnUnitsMenu);
            // As small as its icon: the box's text keeps the rest.
            menuButton.SetLayoutRatio(0, 0);
            menuButton.EditState().takesDefaultSize = false;
            menuButton.SetControlTypeByFlag(false);
            box.SetMenuButton(&menuButton);
            box.MakeLayout<NLayoutRight>().AddControl(menuButton);
            row2.AddControl(box);
            return &box;
        };
        if (gridX)
            snapX_ = makeSnapBox("SnaptogridX", "Snap to grid X", envelope.GetSnapToGridX() != 0, kAxisX);
        if (gridY)
            snapY_ = makeSnapBox("SnaptogridY", "Snap to grid Y", envelope.GetSnapToGridY() != 0, kAxisY);
    }

    NLayoutTop& row3 = NewRow(*this);
    if (insertionOffered) {
        auto& insert = AddChild<NButtonWithInfo>("Insert", Tr("Insert point"),
                                                 Tr("Creates a point at mouse position."), NStdIcon::Pencil);
        insert.SetModalValue(kResultInsertPoint);
        insert.SetEnabled(pointCount < model.GetMaximumPointCount());
        row3.AddControl(insert);
    }
    auto& stepSequencer =
        AddChild<NButtonWithInfo>("StepSequencer", Tr("Step sequencer"),
                                  Tr("Generates the envelope from step sequencer."), NStdIcon::Process);
    stepSequencer.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnStepSequencer);
    row3.AddControl(stepSequencer);

    if (targets_.empty())
        MakeLayout<NLayoutOccupyBorder>(0, 0, 0, 0);
    else
        BuildTargetRows();
}

void NEnvelopeGraphMenu::BuildTargetRows() {
    NLayoutTop& row4 = NewRow(*this);
    int32_t pointCount = 0;
    NEnvelopePoint first;
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        pointCount = graph_.GetEnvelope().GetPointCount();
        const std::vector<NEnvelopePoint*> live = LiveTargets();
        if (!live.empty())
            first = *live.front();
    }
    if (GetTargetCount() >= 3) {
        auto& distribute = AddChild<NButtonWithInfo>(
            "Distribute", Tr("Distribute points"), Tr("Makes all points equally spaced."), NStdIcon::Process);
        distribute.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnDistribute);
        row4.AddControl(distribute);
    }
    auto& randomize = AddChild<NButtonWithInfo>("Randomize", Tr("Randomize"),
                                                Tr("Modifies Y coordinates slightly."), NStdIcon::Process);
    randomize.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnRandomize);
    row4.AddControl(randomize);
    auto& clear =
        AddChild<NButtonWithInfo>("Clear", Tr("Clear points"), Tr("Deletes all points."), NStdIcon::Delete);
    clear.SetModalValue(kResultClearPoints);
    clear.SetEnabled(pointCount > graph_.GetModel().GetMinimumPointCount());
    row4.AddControl(clear);

    auto& curvature = AddChild<NPanel>("Curvature", true);
    curvature.SetCaption(Tr("Curvature"), NCaptionType::Normal);
    NewRow(*this).AddControl(curvature);
    typeSelector_ = &curvature.AddChild<NSelector>("Value");
    for (int32_t type = 0; type < kTypeCount; ++type) {
        const NString name = NTranslate(NEnvelopePointTypeName(static_cast<NEnvelopePointType>(type)));
        NContentRef item =
            NMakeTextBitmapContent(name, &icons_[static_cast<size_t>(type)], NContentLayout::ImageAbove);
        // The small font keeps twelve items about as narrow as their icons.
        item.MakePrivate().SetFontId(static_cast<int32_t>(NStdFont::Small));
        typeSelector_->AddItem(std::move(item));
    }
    typeSelector_->SetSelected(static_cast<int32_t>(first.type));
    typeSelector_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnCurvatureChange);
    NewRow(curvature).AddControl(*typeSelector_);
    auto& clearCurvature = curvature.AddChild<NButtonWithInfo>(
        "Clear", Tr("Clear curvature"), Tr("Makes the curvature default value, thus straight line."),
        NStdIcon::Delete);
    clearCurvature.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnClearCurvature);
    NewRow(curvature).AddControl(clearCurvature);

    auto& smoothing = AddChild<NPanel>("Smoothing", true);
    smoothing.SetCaption(Tr("Smoothing"), NCaptionType::Normal);
    NewRow(*this).AddControl(smoothing);
    NLayoutTop& sides = NewRow(smoothing);
    lockSides_ = &smoothing.AddChild<NCheckBoxWithInfo>(
        "LockSides", Tr("Lock sides"), Tr("If enabled smoothing factor will be equal on both sides."));
    lockSides_->SetCheck(Tick((first.flags & NEnvelopePoint::kLockSides) != 0));
    lockSides_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnLockSidesChange);
    sides.AddControl(*lockSides_);
    proportional_ = &smoothing.AddChild<NCheckBoxWithInfo>(
        "Proportional", Tr("Proportional"),
        Tr("If enabled the smoothing area size will be defined by the smaller side."));
    proportional_->SetCheck(Tick((first.flags & NEnvelopePoint::kProportional) != 0));
    proportional_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnProportionalChange);
    sides.AddControl(*proportional_);
    fasterSmoothing_ = &smoothing.AddChild<NCheckBoxWithInfo>(
        "FasterSmoothness", Tr("Faster smoothing"),
        Tr("Enables slightly faster algorithm, which can however often cause unnecessary curving."));
    fasterSmoothing_->SetCheck(Tick(first.smoothingType != NEnvelopeSmoothingType::Mode1));
    fasterSmoothing_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnSmoothnessCheckChange);
    NewRow(smoothing).AddControl(*fasterSmoothing_);
    auto& clearSmoothing = smoothing.AddChild<NButtonWithInfo>(
        "Clear", Tr("Clear smoothing"), Tr("Makes the smoothing length zero, thus disabled."),
        NStdIcon::Delete);
    clearSmoothing.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnClearSmoothing);
    NewRow(smoothing).AddControl(clearSmoothing);
}

int32_t NEnvelopeGraphMenu::ExecuteMenu() {
    return NCatchAllResult("NEnvelopeGraphMenu::ExecuteMenu", int32_t{kModalCancelled}, [&] {
        {
            NControlWriteLock lock(*this);
            ApplyDefaultSizes();
            ComputeMinimalSizes();
            const NSize size = GetMinimalSize();
            StoreSize(size.width, size.height);
        }
        if (NWindowSystem* system = NControlWindowSystem())
            MoveWithinWorkArea(system->GetCursorPos());
        // The modal loop runs posted events: the host may close the editor meanwhile.
        const int32_t result = ShowModal(&editor_);
        if (!OwnerAlive())
            return result;
        if (result == kResultInsertPoint)
            graph_.AddPointAt(editor_, position_.x, position_.y, 0);
        else if (result == kResultClearPoints)
            ClearTargetPoints();
        return result;
    });
}

bool NEnvelopeGraphMenu::OwnerAlive() const noexcept {
    if (!editorWatch_.IsAlive())
        return false;
    const NList<NGraph*>& graphs = editor_.GetGraphs();
    for (int32_t i = 0; i < graphs.GetCount(); ++i)
        if (graphs[i] == &graph_)
            return true;
    return false;
}

bool NEnvelopeGraphMenu::PostChange() {
    if (!OwnerAlive())
        return false;
    graph_.GetModel().NotifyChanged();
    RepaintEditor();
    return true;
}

void NEnvelopeGraphMenu::RepaintEditor() {
    if (OwnerAlive())
        editor_.InvalidateInWindow();
}

std::vector<NEnvelopePoint*> NEnvelopeGraphMenu::LiveTargets() const {
    const NEnvelope& envelope = graph_.GetEnvelope();
    std::unordered_set<const NEnvelopePoint*> present;
    present.reserve(static_cast<size_t>(envelope.GetPointCount()));
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        present.insert(&envelope.GetPoint(i));
    std::vector<NEnvelopePoint*> live;
    live.reserve(targets_.size());
    for (NEnvelopePoint* target : targets_)
        if (present.count(target) != 0)
            live.push_back(target);
    return live;
}

template <class Edit> void NEnvelopeGraphMenu::EditTargets(Edit&& edit) {
    if (!OwnerAlive())
        return;
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        std::vector<NEnvelopePoint*> live = LiveTargets();
        if (live.empty())
            return;
        edit(live, graph_.GetEnvelope());
    }
    PostChange();
}

void NEnvelopeGraphMenu::OnGlobalChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnGlobalChange", [&] {
        if (!OwnerAlive())
            return;
        NEnvelope& envelope = graph_.GetEnvelope();
        if (drawingMode_ != nullptr)
            envelope.SetDrawingMode(IsTicked(drawingMode_) ? 1 : 0);
        if (snapX_ != nullptr)
            envelope.SetSnapToGridX(IsTicked(snapX_) ? 1 : 0);
        if (snapY_ != nullptr)
            envelope.SetSnapToGridY(IsTicked(snapY_) ? 1 : 0);
        RepaintEditor();
    });
}

void NEnvelopeGraphMenu::OnLockChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnLockChange", [&] {
        const bool on = IsTicked(locked_);
        EditTargets([on](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points)
                SetFlag(*p, NEnvelopePoint::kLocked, on);
        });
    });
}

void NEnvelopeGraphMenu::OnCurvatureChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnCurvatureChange", [&] {
        if (typeSelector_ == nullptr)
            return;
        const int32_t type = std::clamp(typeSelector_->GetSelected(), 0, kTypeCount - 1);
        EditTargets([type](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points)
                p->type = static_cast<NEnvelopePointType>(type);
        });
    });
}

void NEnvelopeGraphMenu::OnClearCurvature(NOnClickParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnClearCurvature", [&] {
        EditTargets([](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points) {
                p->cx = 0.0;
                p->c = 0.0;
            }
        });
    });
}

void NEnvelopeGraphMenu::OnLockSidesChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnLockSidesChange", [&] {
        const bool on = IsTicked(lockSides_);
        EditTargets([on](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points)
                SetFlag(*p, NEnvelopePoint::kLockSides, on);
        });
    });
}

void NEnvelopeGraphMenu::OnProportionalChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnProportionalChange", [&] {
        const bool on = IsTicked(proportional_);
        EditTargets([on](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points)
                SetFlag(*p, NEnvelopePoint::kProportional, on);
        });
    });
}

void NEnvelopeGraphMenu::OnSmoothnessCheckChange(NOnNotifyParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnSmoothnessCheckChange", [&] {
        const auto type =
            IsTicked(fasterSmoothing_) ? NEnvelopeSmoothingType::Mode2 : NEnvelopeSmoothingType::Mode1;
        EditTargets([type](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points)
                p->smoothingType = type;
        });
    });
}

void NEnvelopeGraphMenu::OnClearSmoothing(NOnClickParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnClearSmoothing", [&] {
        EditTargets([](std::vector<NEnvelopePoint*>& points, NEnvelope&) {
            for (NEnvelopePoint* p : points) {
                p->smoothX1 = 0.0;
                p->smoothX2 = 0.0;
            }
        });
    });
}

void NEnvelopeGraphMenu::OnDistribute(NOnClickParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnDistribute", [&] {
        EditTargets([](std::vector<NEnvelopePoint*>& points, NEnvelope& envelope) {
            const size_t n = points.size();
            if (n < 3)
                return;
            const double a = points.front()->x;
            const double b = points.back()->x;
            const double step = (b - a) / static_cast<double>(n - 1);
            for (size_t i = 1; i + 1 < n; ++i)
                points[i]->x = a + step * static_cast<double>(i);
            // Points between the targets that are not targets may now lie out of order.
            envelope.CorrectPoints();
        });
    });
}

void NEnvelopeGraphMenu::OnRandomize(NOnClickParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnRandomize", [&] {
        EditTargets([](std::vector<NEnvelopePoint*>& points, NEnvelope& envelope) {
            const double range = (envelope.GetMaxY() - envelope.GetMinY()) * 0.1;
            for (NEnvelopePoint* p : points) {
                const int32_t e = NRandomValue(NRandom32()) - 16383;
                p->y += range * e / 16384.0;
            }
            envelope.CorrectPoints();
        });
    });
}

void NEnvelopeGraphMenu::ClearTargetPoints() {
    NCatchAll("NEnvelopeGraphMenu::ClearTargetPoints", [&] {
        NEnvelope& envelope = graph_.GetEnvelope();
        const NEnvelopeModel& model = graph_.GetModel();
        bool removed = false;
        {
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            const std::vector<NEnvelopePoint*> live = LiveTargets();
            const std::unordered_set<const NEnvelopePoint*> targets(live.begin(), live.end());
            // From the end of the list, as the Delete key does, and never below the minimum count.
            for (int32_t i = envelope.GetPointCount() - 1; i >= 0 && model.CanRemovePoint(); --i) {
                const NEnvelopePoint& point = envelope.GetPoint(i);
                if (targets.count(&point) == 0 ||
                    (point.flags & (NEnvelopePoint::kFixedX | NEnvelopePoint::kFixedY)) != 0)
                    continue;
                envelope.RemovePointAt(i);
                removed = true;
            }
        }
        if (removed)
            PostChange();
    });
}

void NEnvelopeGraphMenu::OnUnitsMenu(NOnClickParams& params) {
    NCatchAll("NEnvelopeGraphMenu::OnUnitsMenu", [&] {
        auto* button = dynamic_cast<NControl*>(params.sender);
        if (button == nullptr || !OwnerAlive())
            return;
        auto* tag = dynamic_cast<NUnitsAxisTag*>(button->GetWindowData().FindObject(kUnitsAxisTag));
        if (tag == nullptr)
            return;
        const int32_t axis = tag->axis;
        const NEnvelope& envelope = graph_.GetEnvelope();
        const int32_t current = axis == kAxisX ? envelope.GetOverrideUnitsX() : envelope.GetOverrideUnitsY();
        auto icon = [current](int32_t value) {
            return value == current ? NStdIcon::CheckBoxOn : NStdIcon::CheckBoxOff;
        };

        NMenu menu(this, "EnvelopeUnitsMenu");
        menu.AddItem(Tr("Disable"), icon(0), 0);
        for (int32_t units = kFirstUnits; units <= kLastUnits; ++units)
            menu.AddItem(NIntToString(units), icon(units), units);
        const NControlWatch self = Watch();
        menu.ShowModal(this);
        const int32_t chosen = menu.GetChosenId();
        if (!self.IsAlive() || !OwnerAlive() || chosen < 0)
            return;
        const int32_t units = UnitsFromChoice(chosen);
        NEnvelope& edited = graph_.GetEnvelope();
        if (axis == kAxisX)
            edited.SetOverrideUnitsX(units);
        else
            edited.SetOverrideUnitsY(units);
        graph_.UpdateUnitRenderers(editor_);
        RepaintEditor();
    });
}

void NEnvelopeGraphMenu::OnStepSequencer(NOnClickParams&) {
    NCatchAll("NEnvelopeGraphMenu::OnStepSequencer", [&] {
        if (!OwnerAlive())
            return;
        // Opened and applied in NEnvelopeGraphMenuSteps.cpp.
        if (RunStepSequencer())
            CloseWindow(kModalAccepted);
    });
}

void NEnvelopeGraphMenu::ApplyStepSequence() {
    if (!OwnerAlive())
        return;
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        NEnvelope& envelope = graph_.GetEnvelope();
        const int32_t count = std::clamp(graph_.GetStepCount(), 0, NEnvelopeGraph::kMaxSteps);
        const double minX = envelope.GetMinX();
        const double width = envelope.GetMaxX() - minX;
        envelope.ClearPoints();
        for (int32_t i = 0; i < count; ++i) {
            NEnvelopePoint point;
            point.x = minX + static_cast<double>(i) / count * width;
            point.y = graph_.GetStepValues()[static_cast<size_t>(i)];
            point.flags = NEnvelopePoint::kLockSides | NEnvelopePoint::kProportional;
            point.type = NEnvelopePointType::Stairs;
            point.smoothingType = NEnvelopeSmoothingType::Mode1;
            envelope.AddPoint(point);
        }
        envelope.CorrectPoints();
    }
    PostChange();
}

void NEnvelopeGraph::ShowMenu(NGraphEditor& editor, NPoint position, std::vector<NEnvelopePoint*> targets,
                              bool insertionOffered) {
    NEnvelopeGraphMenu menu(editor, *this, position, std::move(targets), insertionOffered);
    menu.ExecuteMenu();
}
