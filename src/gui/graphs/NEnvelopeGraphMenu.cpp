#include "gui/graphs/NEnvelopeGraphMenu.h"

#include "dsp/envelope/NEnvelope.h"
#include "dsp/envelope/NEnvelopePoint.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "graphics/NFont.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NModalLoops.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NMeasuringDrawer.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

/// The width at which the info text of a control that shares its row wraps (0: never).
struct NInfoLineWidth {
    int32_t lineWidth = 0;
};

/// A check box or button with info of a row it shares with others: its info text wraps at a line width,
/// so that the controls side by side keep the menu narrow. A snap box also holds its grid-units button at
/// its right edge, and the text keeps clear of it.
template <class Base> class NSharedRowControl final : public Base, public NInfoLineWidth {
public:
    using Base::Base;

    void SetMenuButton(NControl* button) noexcept { menuButton_ = button; }

    /// With a line width, the content (mark and text) and the button beside it (which the control's
    /// layout adds) are at most that wide together; the text wraps.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        Base::GetMinimalContentSize(width, height);
        const int32_t textWidth = lineWidth - ButtonSize().width;
        if (lineWidth > 0 && textWidth > 0 && width > textWidth) {
            height = std::max(height, Base::ComputePlasticSize(NExtent::Width, textWidth));
            width = textWidth;
        }
    }
    int32_t ComputePlasticSize(NExtent given, int32_t extent) override {
        const int32_t button = ButtonSize().width;
        if (given == NExtent::Width)
            return Base::ComputePlasticSize(given, std::max(extent - button, 0));
        return Base::ComputePlasticSize(given, extent) + button;
    }
    void AdjustContentSize(NRect& innerRectangle, NRect& clientRectangle) override {
        Base::AdjustContentSize(innerRectangle, clientRectangle);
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

using NSharedRowBox = NSharedRowControl<NCheckBoxWithInfo>;

/// A button with info of a row of buttons: the row's width is shared by the buttons' own widths, not in
/// equal parts, so that a button with a short text leaves room to the others.
class NRowButton final : public NButtonWithInfo {
public:
    NRowButton(NControl* parent, NString id, const NString& title, const NString& info, NStdIcon icon)
        : NButtonWithInfo(parent, std::move(id), title, info, icon) {
        EditState().ratioFromMinimalSize = true;
    }
};

/// The width (style units) that the controls of a row share before their info texts wrap: two boxes side
/// by side, or three buttons, are then about as wide as the twelve type items, and the menu fits a small
/// screen.
constexpr int32_t kSharedRowWidth = 600;

/// The borders (style units) of a type selector item around its icon and name.
constexpr int32_t kTypeItemBorder = 1;
/// The least room (style units) between the names of neighbouring type items.
constexpr int32_t kTypeNameGap = 5;
/// The room (style units) between the type selector and the sides of its panel.
constexpr int32_t kTypeRowBorder = 4;

/// Calls `visit(control, line width, count)` for every control whose info text wraps in a row of `owner`
/// or of its panels, `count` being the number of visible controls in that row.
template <class Visit> void ForEachSharedRowControl(NControl& owner, Visit&& visit) {
    for (NLayout* layout : owner.GetLayouts()) {
        const NList<NControl*>& row = layout->GetControls();
        const auto count = static_cast<int32_t>(
            std::count_if(row.begin(), row.end(), [](const NControl* c) { return c->GetState().visible; }));
        for (NControl* control : row) {
            auto* shared = dynamic_cast<NInfoLineWidth*>(control);
            if (shared != nullptr && control->GetState().visible)
                visit(*control, *shared, count);
        }
    }
    for (NControl* child : owner.GetChildren())
        if (dynamic_cast<NPanel*>(child) != nullptr)
            ForEachSharedRowControl(*child, visit);
}

/// The row layout a control of the menu sits in: one top strip of `owner` per row.
NLayoutTop& NewRow(NControl& owner) {
    return owner.MakeLayout<NLayoutTop>();
}

/// The serial of every point of the envelope, by address (under the envelope lock).
std::unordered_map<const NEnvelopePoint*, uint64_t> SerialsByAddress(const NEnvelope& envelope) {
    std::unordered_map<const NEnvelopePoint*, uint64_t> serials;
    serials.reserve(static_cast<size_t>(envelope.GetPointCount()));
    for (int32_t i = 0; i < envelope.GetPointCount(); ++i)
        serials.emplace(&envelope.GetPoint(i), envelope.GetPoint(i).serial.Get());
    return serials;
}

} // namespace

/// Keeps an empty client area after the rows: without it the size computation drops the spacing of the
/// last row and of the button bar, which then meet with no gap, since nothing lies between them.
class NEnvelopeGraphMenu::RowsGap final : public NLayoutOccupyBorder {
public:
    RowsGap() noexcept : NLayoutOccupyBorder(0, 0, 0, 0) {}
    void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer) override {
        if (kept)
            NLayoutOccupyBorder::ComputeSize(owner, sizes, computer);
    }
    bool kept = true;
};

NEnvelopeGraphMenu::NEnvelopeGraphMenu(NGraphEditor& editor, NEnvelopeGraph& graph, NPoint position,
                                       std::vector<NEnvelopePoint*> targets, bool insertionOffered)
    : NWindowMenu("EnvelopeMenu"), editor_(editor), editorWatch_(editor.Watch()), graph_(graph),
      targets_(std::move(targets)), position_(position) {
    NCatchAll("NEnvelopeGraphMenu::NEnvelopeGraphMenu", [&] {
        {
            // Which point objects the targets are; one already gone gets serial 0, which no point has.
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            const auto serials = SerialsByAddress(graph_.GetEnvelope());
            targetSerials_.reserve(targets_.size());
            for (const NEnvelopePoint* target : targets_) {
                const auto found = serials.find(target);
                targetSerials_.push_back(found != serials.end() ? found->second : 0);
            }
        }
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
    // A load may swap in another envelope at any time: read what the rows show under the lock.
    const NEnvelopeModel& model = graph_.GetModel();
    int32_t pointCount = 0;
    bool drawing = false;
    bool snapX = false;
    bool snapY = false;
    {
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        const NEnvelope& envelope = graph_.GetEnvelope();
        pointCount = envelope.GetPointCount();
        drawing = envelope.GetDrawingMode() != 0;
        snapX = envelope.GetSnapToGridX() != 0;
        snapY = envelope.GetSnapToGridY() != 0;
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
    drawingMode_ = &AddChild<NSharedRowBox>(
        "DrawingMode", Tr("Drawing mode"),
        Tr("Drawing mode hides smoothing and curvatures and lets you draw the shape."));
    drawingMode_->SetCheck(Tick(drawing));
    drawingMode_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnGlobalChange);
    row1.AddControl(*drawingMode_);
    locked_ =
        &AddChild<NSharedRowBox>("Locked", Tr("Locked"), Tr("Locked points cannot be moved or changed."));
    locked_->SetCheck(Tick(lockedCount_ == GetTargetCount()));
    locked_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnLockChange);
    row1.AddControl(*locked_);

    const bool gridX = !editor_.GetXGrid().IsEmpty();
    const bool gridY = !editor_.GetYGrid().IsEmpty();
    if (gridX || gridY) {
        NLayoutTop& row2 = NewRow(*this);
        const NString snapInfo = Tr("In snap to grid mode most operations are moved to the nearest grid.");
        auto makeSnapBox = [&](const char* id, const char* caption, bool on, int32_t axis) {
            auto& box = AddChild<NSharedRowBox>(id, Tr(caption), snapInfo);
            box.SetCheck(Tick(on));
            box.changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnGlobalChange);
            auto& menuButton = box.AddChild<NButton>("Menu", NMakeStdIconContent(NStdIcon::Process));
            menuButton.GetWindowData().InsertOwned(kUnitsAxisTag, std::make_unique<NUnitsAxisTag>(axis));
            menuButton.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnUnitsMenu);
            // As small as its icon: the box's text keeps the rest.
            menuButton.SetLayoutRatio(0, 0);
            menuButton.EditState().takesDefaultSize = false;
            menuButton.SetControlTypeByFlag(false);
            menuButton.StoreSize(0, 0);
            box.SetMenuButton(&menuButton);
            box.MakeLayout<NLayoutRight>().AddControl(menuButton);
            row2.AddControl(box);
            return &box;
        };
        if (gridX)
            snapX_ = makeSnapBox("SnaptogridX", "Snap to grid X", snapX, kAxisX);
        if (gridY)
            snapY_ = makeSnapBox("SnaptogridY", "Snap to grid Y", snapY, kAxisY);
    }

    NLayoutTop& row3 = NewRow(*this);
    if (insertionOffered) {
        auto& insert = AddChild<NRowButton>("Insert", Tr("Insert point"),
                                            Tr("Creates a point at mouse position."), NStdIcon::Pencil);
        insert.SetModalValue(kResultInsertPoint);
        insert.SetEnabled(pointCount < model.GetMaximumPointCount());
        row3.AddControl(insert);
    }
    auto& stepSequencer =
        AddChild<NRowButton>("StepSequencer", Tr("Step sequencer"),
                             Tr("Generates the envelope from step sequencer."), NStdIcon::Process);
    stepSequencer.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnStepSequencer);
    row3.AddControl(stepSequencer);

    if (!targets_.empty())
        BuildTargetRows();
    rowsGap_ = &MakeLayout<RowsGap>();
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
        auto& distribute = AddChild<NRowButton>("Distribute", Tr("Distribute points"),
                                                Tr("Makes all points equally spaced."), NStdIcon::Process);
        distribute.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnDistribute);
        row4.AddControl(distribute);
    }
    auto& randomize = AddChild<NRowButton>("Randomize", Tr("Randomize"),
                                           Tr("Modifies Y coordinates slightly."), NStdIcon::Process);
    randomize.clickEvent.AddHandler(this, &NEnvelopeGraphMenu::OnRandomize);
    row4.AddControl(randomize);
    auto& clear =
        AddChild<NRowButton>("Clear", Tr("Clear points"), Tr("Deletes all points."), NStdIcon::Delete);
    clear.SetModalValue(kResultClearPoints);
    clear.SetEnabled(pointCount > graph_.GetModel().GetMinimumPointCount());
    row4.AddControl(clear);

    auto& curvature = AddChild<NPanel>("Curvature", true);
    curvature.SetCaption(Tr("Curvature"), NCaptionType::Normal);
    NewRow(*this).AddControl(curvature);
    typeSelector_ = &curvature.AddChild<NSelector>("Value");
    {
        const NMeasuringDrawer measuring(*typeSelector_);
        NFont* font = measuring.Get() != nullptr
                          ? measuring.Get()->GetStdFont(static_cast<int32_t>(NStdFont::Small))
                          : nullptr;
        const int32_t border = NStyleConvertSizeX(this, kTypeItemBorder);
        const int32_t nameGap = NStyleConvertSizeX(this, kTypeNameGap);
        for (int32_t type = 0; type < kTypeCount; ++type) {
            const NString name = NTranslate(NEnvelopePointTypeName(static_cast<NEnvelopePointType>(type)));
            NBitmap& icon = icons_[static_cast<size_t>(type)];
            NContentRef item = NMakeTextBitmapContent(name, &icon, NContentLayout::ImageAbove);
            // The small font and thin borders keep twelve items about as narrow as their icons; a name
            // wider than its icon (larger sizes, longer translations) keeps a gap to its neighbours.
            const int32_t nameWidth = font != nullptr ? font->GetTextWidth(name) : 0;
            const int32_t besideName = std::max(0, icon.Width() - nameWidth);
            const int32_t borderX = std::max(border, (nameGap - besideName + 1) / 2);
            NContentData& data = item.MakePrivate();
            data.SetFontId(static_cast<int32_t>(NStdFont::Small));
            data.SetBorders(static_cast<int16_t>(std::min<int32_t>(borderX, INT16_MAX)),
                            static_cast<int16_t>(NStyleConvertSizeY(this, kTypeItemBorder)));
            typeSelector_->AddItem(std::move(item));
        }
    }
    typeSelector_->SetSelected(static_cast<int32_t>(first.type));
    typeSelector_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnCurvatureChange);
    typeSelector_->SetLayoutBorder(NStyleConvertSizeX(this, kTypeRowBorder), 0);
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
    lockSides_ = &smoothing.AddChild<NSharedRowBox>(
        "LockSides", Tr("Lock sides"), Tr("If enabled smoothing factor will be equal on both sides."));
    lockSides_->SetCheck(Tick((first.flags & NEnvelopePoint::kLockSides) != 0));
    lockSides_->changeEvent.AddHandler(this, &NEnvelopeGraphMenu::OnLockSidesChange);
    sides.AddControl(*lockSides_);
    proportional_ = &smoothing.AddChild<NSharedRowBox>(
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
            FitSharedRows();
            FitWorkAreaHeight();
            const NSize size = GetMinimalSize();
            StoreSize(size.width, size.height);
        }
        if (NWindowSystem* system = NControlWindowSystem())
            MoveWithinWorkArea(system->GetCursorPos());
        // The modal loop runs posted events: the host may close the editor meanwhile.
        const int32_t result = NRunModal(*this, &editor_);
        if (!OwnerAlive())
            return result;
        if (result == kResultInsertPoint)
            graph_.AddPointAt(editor_, position_.x, position_.y, 0);
        else if (result == kResultClearPoints)
            ClearTargetPoints();
        return result;
    });
}

void NEnvelopeGraphMenu::FitSharedRows() {
    // First each control of a shared row wraps at its share of the row width, and the menu takes the width
    // of its widest row (often the type selector). Then each wraps at the width it was given instead: the
    // menu stays as wide and becomes no taller than it needs.
    const int32_t rowWidth = NStyleConvertSizeX(this, kSharedRowWidth);
    ForEachSharedRowControl(*this, [rowWidth](NControl&, NInfoLineWidth& shared, int32_t count) {
        shared.lineWidth = count > 1 ? rowWidth / count : 0;
    });
    ComputeMinimalSizes();
    const NSize size = GetMinimalSize();
    StoreSize(size.width, size.height);
    ArrangeLayouts();
    bool widened = false;
    ForEachSharedRowControl(*this, [&widened](NControl& control, NInfoLineWidth& shared, int32_t) {
        const int32_t room = control.GetWidth() - control.GetMinimalSize().width;
        if (room > 0 && shared.lineWidth > 0) {
            shared.lineWidth += room;
            widened = true;
        }
    });
    if (widened)
        ComputeMinimalSizes();
}

namespace {

/// Every control below `control` that is higher than it must be by its default size keeps its least
/// height from now on.
void GiveUpDefaultHeights(NControl& control) {
    for (NControl* child : control.GetChildren()) {
        GiveUpDefaultHeights(*child);
        if (child->GetState().takesDefaultSize && child->GetHeight() > child->GetMinimalSize().height) {
            child->EditState().takesDefaultSize = false;
            child->StoreSize(child->GetWidth(), child->GetMinimalSize().height);
        }
    }
}

} // namespace

void NEnvelopeGraphMenu::FitWorkAreaHeight() {
    const NRect area = NGetWorkAreaForControl(&editor_);
    const auto fits = [&] { return GetMinimalSize().height <= area.bottom - area.top + 1; };
    if (fits())
        return;
    GiveUpDefaultHeights(*this);
    ComputeMinimalSizes();
    if (fits())
        return;
    rowsGap_->kept = false;
    ComputeMinimalSizes();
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
    // By address and serial: a point made later at a freed target's address is no target.
    const auto present = SerialsByAddress(envelope);
    std::vector<NEnvelopePoint*> live;
    live.reserve(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
        const auto found = present.find(targets_[i]);
        if (found != present.end() && i < targetSerials_.size() && found->second == targetSerials_[i])
            live.push_back(targets_[i]);
    }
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
        {
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            NEnvelope& envelope = graph_.GetEnvelope();
            if (drawingMode_ != nullptr)
                envelope.SetDrawingMode(IsTicked(drawingMode_) ? 1 : 0);
            if (snapX_ != nullptr)
                envelope.SetSnapToGridX(IsTicked(snapX_) ? 1 : 0);
            if (snapY_ != nullptr)
                envelope.SetSnapToGridY(IsTicked(snapY_) ? 1 : 0);
        }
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
        const NEnvelopeModel& model = graph_.GetModel();
        bool removed = false;
        {
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            NEnvelope& envelope = graph_.GetEnvelope();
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
        int32_t current = 0;
        {
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            const NEnvelope& envelope = graph_.GetEnvelope();
            current = axis == kAxisX ? envelope.GetOverrideUnitsX() : envelope.GetOverrideUnitsY();
        }
        auto icon = [current](int32_t value) {
            return value == current ? NStdIcon::CheckBoxOn : NStdIcon::CheckBoxOff;
        };

        NMenu menu(this, "EnvelopeUnitsMenu");
        menu.AddItem(Tr("Disable"), icon(0), 0);
        for (int32_t units = kFirstUnits; units <= kLastUnits; ++units)
            menu.AddItem(NIntToString(units), icon(units), units);
        const NControlWatch self = Watch();
        NRunModal(menu, this);
        const int32_t chosen = menu.GetChosenId();
        if (!self.IsAlive() || !OwnerAlive() || chosen < 0)
            return;
        const int32_t units = UnitsFromChoice(chosen);
        {
            NSynchronizerLocker locker(graph_.GetEnvelopeLock());
            NEnvelope& edited = graph_.GetEnvelope();
            if (axis == kAxisX)
                edited.SetOverrideUnitsX(units);
            else
                edited.SetOverrideUnitsY(units);
        }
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
