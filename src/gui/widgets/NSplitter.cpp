#include "gui/widgets/NSplitter.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/controls/NTopLevelWindow.h"
#include "gui/styles/NStyle.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/// The usage help, in the order it is shown.
struct HelpTexts {
    const char* controlName;
    const char* description;
    const char* items[2];
};

constexpr HelpTexts kHelp = {
    "Splitter",
    "Splitter is typically used to subdivide an area between multiple editors. ",
    {
        "<control>Drag a separator</control> to resize a row or column.",
        "<control>Drag a crossing of two separators</control> to resize all affected rows and columns.",
    },
};

/// `PaintSplitter`'s direction of a separator between columns and of one between rows.
constexpr int32_t kVerticalSeparator = 2;
constexpr int32_t kHorizontalSeparator = 1;

int32_t ClampToInt32(int64_t value) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The whole pixels of a size that placement, dragging or a weight left in a track.
int64_t WholePixels(double size) noexcept {
    return std::isfinite(size) ? static_cast<int64_t>(std::clamp(std::floor(size), -1e15, 1e15)) : 0;
}

/// Passes of the distribution: a second one shares out what the first left unused.
constexpr int32_t kDistributionPasses = 2;

/// The tracks' whole pixels together.
int64_t PixelsOf(const std::vector<NSplitter::Track>& tracks) noexcept {
    int64_t pixels = 0;
    for (const NSplitter::Track& track : tracks)
        pixels += WholePixels(track.size);
    return pixels;
}

/// Scales the weights to `length` pixels when they do not add up to it already: each track's share is
/// its weight over the sum of the weights raised to at least 1. A track whose share falls below a pixel
/// gets 1, and the others share what that leaves, so that the shares never run past the length while it
/// holds a pixel for every track. Without a length every track gets 1.
void ScaleToLength(int32_t length, std::vector<NSplitter::Track>& tracks) {
    const double total = length;
    double weights = 0.0;
    for (const NSplitter::Track& track : tracks)
        weights += std::max(track.size, 1.0);
    if (total == weights)
        return;
    std::vector<bool> single(tracks.size(), false);
    double shared = total;
    double sum = weights;
    for (bool settled = false; !settled;) {
        settled = true;
        for (size_t n = 0; n < tracks.size(); ++n) {
            // Also catches what no number is.
            if (!single[n] && !(tracks[n].size * shared / sum >= 1.0)) {
                single[n] = true;
                settled = false;
            }
        }
        shared = total;
        sum = 0.0;
        for (size_t n = 0; n < tracks.size(); ++n) {
            if (single[n])
                shared -= 1.0;
            else
                sum += std::max(tracks[n].size, 1.0);
        }
    }
    for (size_t n = 0; n < tracks.size(); ++n)
        tracks[n].size = single[n] ? 1.0 : std::min(tracks[n].size * shared / sum, total);
}

/// Makes every size a whole number of pixels, rounding each track's far edge where the exact sizes put
/// it: together they keep the length the sizes add up to, and placing, painting, hit tests and drags all
/// see the same sizes. A track of at least 1 keeps at least 1.
void RoundToWholePixels(std::vector<NSplitter::Track>& tracks) {
    double exact = 0.0;
    int64_t edge = 0;
    for (NSplitter::Track& track : tracks) {
        exact += track.size;
        const int64_t next = WholePixels(std::round(exact));
        track.size = static_cast<double>(next - edge);
        edge = next;
    }
}

/// Raises the tracks below their minimal size to it, paid first from what the sizes leave of `length`
/// and then from the others' surplus, in order, when the two cover all of it; otherwise (a length below
/// the sum of the minima) the sizes stand.
void PayMinima(int32_t length, std::vector<NSplitter::Track>& tracks) {
    std::vector<int64_t> excess(tracks.size());
    int64_t deficit = 0;
    int64_t surplus = 0;
    int64_t used = 0;
    for (size_t n = 0; n < tracks.size(); ++n) {
        const int64_t pixels = WholePixels(tracks[n].size);
        used += pixels;
        excess[n] = pixels - tracks[n].minimalSize;
        if (excess[n] < 0)
            deficit -= excess[n];
        else
            surplus += excess[n];
    }
    const int64_t unused = std::max<int64_t>(static_cast<int64_t>(length) - used, 0);
    if (deficit <= 0 || surplus + unused < deficit)
        return;
    int64_t owed = std::max<int64_t>(deficit - unused, 0);
    for (size_t n = 0; n < tracks.size(); ++n) {
        if (excess[n] < 0) {
            tracks[n].size = tracks[n].minimalSize;
        } else if (owed > 0) {
            const int64_t given = std::min(excess[n], owed);
            tracks[n].size -= static_cast<double>(given);
            owed -= given;
        }
    }
}

/// The length that the tracks' minima and the separators between them need.
int32_t MinimalLength(const std::vector<NSplitter::Track>& tracks, int32_t separatorSize) {
    int64_t total = static_cast<int64_t>(separatorSize) * (static_cast<int64_t>(tracks.size()) - 1);
    for (const NSplitter::Track& track : tracks)
        total += track.minimalSize;
    return ClampToInt32(std::max<int64_t>(total, 0));
}

/// Lays the tracks out one after another from 0, a separator between neighbours.
void LayOut(std::vector<NSplitter::Track>& tracks, int32_t separatorSize) {
    int64_t position = 0;
    for (NSplitter::Track& track : tracks) {
        const int64_t extent = std::max<int64_t>(WholePixels(track.size), 0);
        track.start = ClampToInt32(position);
        track.extent = ClampToInt32(extent);
        position += extent + separatorSize;
    }
}

/// The separator after track j, 0 ... count - 2, that holds `position` (from the grid origin), with the
/// offset into it; -1 for none.
int32_t SeparatorHolding(const std::vector<NSplitter::Track>& tracks, int32_t separatorSize, int64_t position,
                         int32_t& offset) {
    for (size_t j = 0; j + 1 < tracks.size(); ++j) {
        const int64_t start = static_cast<int64_t>(tracks[j].start) + tracks[j].extent;
        if (position >= start && position <= start + separatorSize - 1) {
            offset = static_cast<int32_t>(position - start);
            return static_cast<int32_t>(j);
        }
    }
    return -1;
}

} // namespace

NSplitter::NSplitter(NControl* parent, NString id, bool border) : NPanel(parent, std::move(id), border) {
    if (border)
        return;
    SetControlType(NControlType::NoBackground);
    // The size of the type it has now, not of the panel's frameless type.
    ApplyDefaultSize();
}

NSplitter::~NSplitter() = default;

// ---- Grid and cells.

void NSplitter::SetGridSize(int32_t columns, int32_t rows) {
    NControlWriteLock lock(*this);
    columns = std::clamp(columns, 0, kMaxTracks);
    rows = std::clamp(rows, 0, kMaxTracks);
    std::vector<Cell> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    std::vector<Cell> dropped;
    for (int32_t row = 0; row < rowCount_; ++row) {
        for (int32_t column = 0; column < columnCount_; ++column) {
            Cell& old = cells_[static_cast<size_t>(row) * columnCount_ + column];
            if (row < rows && column < columns)
                cells[static_cast<size_t>(row) * columns + column] = std::move(old);
            else
                dropped.push_back(std::move(old));
        }
    }
    cells_ = std::move(cells);
    columnCount_ = columns;
    rowCount_ = rows;
    columns_.resize(static_cast<size_t>(columns));
    rows_.resize(static_cast<size_t>(rows));
    for (Cell& cell : dropped)
        ReleaseCell(cell);
    // A dragged separator that is gone ends its drag.
    if ((dragged_.column >= 0 && dragged_.column >= columns - 1) ||
        (dragged_.row >= 0 && dragged_.row >= rows - 1))
        EndDrag(true);
    Repaint();
}

int32_t NSplitter::GetColumnCount() const {
    NControlReadLock lock(*this);
    return columnCount_;
}

int32_t NSplitter::GetRowCount() const {
    NControlReadLock lock(*this);
    return rowCount_;
}

NSplitter::Cell* NSplitter::FindCell(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= columnCount_ || row >= rowCount_)
        return nullptr;
    return &cells_[static_cast<size_t>(row) * columnCount_ + column];
}

const NSplitter::Cell* NSplitter::FindCell(int32_t column, int32_t row) const {
    return const_cast<NSplitter*>(this)->FindCell(column, row);
}

void NSplitter::SetCellControl(int32_t column, int32_t row, NControl* control) {
    NControlWriteLock lock(*this);
    Cell* cell = FindCell(column, row);
    if (cell == nullptr)
        return;
    if (control != nullptr && control->GetParent() != this)
        control = nullptr;
    if (cell->control.Get() != control)
        ReleaseCell(*cell);
    cell->assigned = true;
    if (control == nullptr) {
        Repaint();
        return;
    }
    // A control has one place: a cell that showed it before is empty now.
    for (Cell& other : cells_)
        if (&other != cell && other.control.Get() == control)
            other.control = NControlWatch();
    cell->control = control->Watch();
    control->EditState().laidOut = true;
    control->ComputeMinimalSizes();
    columns_[static_cast<size_t>(column)].size = control->GetLayoutRatioX();
    rows_[static_cast<size_t>(row)].size = control->GetLayoutRatioY();
    Repaint();
}

NControl* NSplitter::GetCellControl(int32_t column, int32_t row) const {
    NControlReadLock lock(*this);
    const Cell* cell = FindCell(column, row);
    return cell != nullptr ? cell->control.Get() : nullptr;
}

void NSplitter::ReleaseCell(Cell& cell) {
    NControl* control = cell.control.Get();
    cell.control = NControlWatch();
    if (control == nullptr)
        return;
    const bool elsewhere = std::any_of(cells_.begin(), cells_.end(), [control](const Cell& other) {
        return other.control.Get() == control;
    });
    if (!elsewhere)
        control->EditState().laidOut = false;
}

void NSplitter::AssignChildrenToCells() {
    NControlWriteLock lock(*this);
    // A copy of the list: each cell runs its control's minimal-size pass between the steps. The caption
    // panel, which the style adds as a child once the splitter is placed, keeps to the caption band.
    std::vector<NControlWatch> children;
    for (NControl* child : GetChildren())
        if (!child->GetState().captionPanel)
            children.push_back(child->Watch());
    size_t next = 0;
    for (int32_t row = 0; row < rowCount_; ++row)
        for (int32_t column = 0; column < columnCount_ && next < children.size(); ++column)
            SetCellControl(column, row, children[next++].Get());
}

void NSplitter::LoadFromXml(const NXMLItem& element) {
    NPanel::LoadFromXml(element);
    NControlWriteLock lock(*this);
    bool background = false;
    if (NReadDescriptionBool(element, "background", background))
        SetBackground(background);
    int32_t columns = 1;
    int32_t rows = 1;
    NReadDescriptionInteger(element, "columns", columns, 1, kMaxDescriptionTracks);
    NReadDescriptionInteger(element, "rows", rows, 1, kMaxDescriptionTracks);
    SetGridSize(columns, rows);
    AssignChildrenToCells();
}

void NSplitter::SetBackground(bool background) {
    SetControlType(background ? NControlType::Control : NControlType::NoBackground);
}

NSplitter::Separators NSplitter::GetDraggedSeparators() const {
    NControlReadLock lock(*this);
    return dragged_;
}

// ---- Sizes.

int32_t NSplitter::VerticalSeparatorSize() const {
    NStyle* style = GetStyle();
    return style != nullptr ? std::max(style->GetMetric(NStdMetric::VSplitterSize), 0) : 0;
}

int32_t NSplitter::HorizontalSeparatorSize() const {
    NStyle* style = GetStyle();
    return style != nullptr ? std::max(style->GetMetric(NStdMetric::HSplitterSize), 0) : 0;
}

void NSplitter::ComputeTrackMinima() {
    // A cell never set needs nothing, an empty one 1 x 1, a shown control its minimal size.
    const auto minimalOf = [](const Cell& cell) -> NSize {
        if (const NControl* control = cell.control.Get())
            return control->GetMinimalSize();
        return cell.assigned ? NSize{1, 1} : NSize{0, 0};
    };
    for (Track& track : columns_)
        track.minimalSize = 0;
    for (Track& track : rows_)
        track.minimalSize = 0;
    for (int32_t row = 0; row < rowCount_; ++row) {
        for (int32_t column = 0; column < columnCount_; ++column) {
            const NSize minimal = minimalOf(cells_[static_cast<size_t>(row) * columnCount_ + column]);
            Track& across = columns_[static_cast<size_t>(column)];
            Track& down = rows_[static_cast<size_t>(row)];
            across.minimalSize = std::max(across.minimalSize, minimal.width);
            down.minimalSize = std::max(down.minimalSize, minimal.height);
        }
    }
    for (Track& track : columns_)
        track.minimalSize = ClampToInt32(static_cast<int64_t>(std::max(track.minimalSize, 0)) + 1);
    for (Track& track : rows_)
        track.minimalSize = ClampToInt32(static_cast<int64_t>(std::max(track.minimalSize, 0)) + 1);
}

void NSplitter::DistributeSizes(int32_t length, std::vector<Track>& tracks) {
    // Weights that all come to less than a pixel leave the length unused but for the minima raised from
    // it: a second pass shares out the rest, so that the next placement at the same length changes
    // nothing.
    const int32_t total = std::max(length, 0);
    for (int32_t pass = 0; pass < kDistributionPasses; ++pass) {
        ScaleToLength(total, tracks);
        RoundToWholePixels(tracks);
        PayMinima(total, tracks);
        if (PixelsOf(tracks) == total)
            break;
    }
}

void NSplitter::DragSeparator(int32_t position, int32_t index, int32_t separatorSize,
                              std::vector<Track>& tracks) {
    if (index < 0 || static_cast<size_t>(index) + 1 >= tracks.size())
        return;
    int64_t wanted = position;
    for (int32_t n = 0; n < index; ++n)
        wanted =
            static_cast<int64_t>(std::trunc(static_cast<double>(wanted) - (separatorSize + tracks[n].size)));
    Track& first = tracks[static_cast<size_t>(index)];
    Track& second = tracks[static_cast<size_t>(index) + 1];
    const int64_t both = static_cast<int64_t>(std::trunc(first.size + second.size));
    const int64_t size = std::max<int64_t>(first.minimalSize, std::min(wanted, both - second.minimalSize));
    first.size = static_cast<double>(size);
    second.size = static_cast<double>(both - size);
}

void NSplitter::GetMinimalContentSize(int32_t& width, int32_t& height) {
    ComputeTrackMinima();
    width = MinimalLength(columns_, VerticalSeparatorSize());
    height = MinimalLength(rows_, HorizontalSeparatorSize());
}

uint8_t NSplitter::GetPlasticDirections() {
    uint8_t directions = 0;
    for (const Cell& cell : cells_) {
        const NControl* control = cell.control.Get();
        if (control == nullptr || !control->GetState().visible)
            continue;
        if (control->GetLayoutRatioX() > 0)
            directions |= kPlasticWidth;
        if (control->GetLayoutRatioY() > 0)
            directions |= kPlasticHeight;
    }
    return directions;
}

void NSplitter::OnPlacementChanged() {
    NPanel::OnPlacementChanged();
    const NRect& area = GetClientRectangle();
    originX_ = area.left;
    originY_ = area.top;
    const int32_t across = VerticalSeparatorSize();
    const int32_t down = HorizontalSeparatorSize();
    ComputeTrackMinima();
    const auto available = [](int32_t first, int32_t last, size_t count, int32_t separator) {
        const int64_t gaps =
            static_cast<int64_t>(separator) * std::max<int64_t>(static_cast<int64_t>(count) - 1, 0);
        return ClampToInt32(static_cast<int64_t>(last) - first + 1 - gaps);
    };
    DistributeSizes(available(area.left, area.right, columns_.size(), across), columns_);
    DistributeSizes(available(area.top, area.bottom, rows_.size(), down), rows_);
    LayOut(columns_, across);
    LayOut(rows_, down);
    for (int32_t row = 0; row < rowCount_; ++row) {
        for (int32_t column = 0; column < columnCount_; ++column) {
            NControl* control = cells_[static_cast<size_t>(row) * columnCount_ + column].control.Get();
            if (control == nullptr)
                continue;
            const Track& x = columns_[static_cast<size_t>(column)];
            const Track& y = rows_[static_cast<size_t>(row)];
            const int64_t left = static_cast<int64_t>(originX_) + x.start;
            const int64_t top = static_cast<int64_t>(originY_) + y.start;
            control->PlaceInRectangle({ClampToInt32(left), ClampToInt32(top),
                                       ClampToInt32(left + x.extent - 1), ClampToInt32(top + y.extent - 1)});
        }
    }
}

// ---- Painting and help.

void NSplitter::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    NStyle* style = GetStyle();
    if (style == nullptr)
        return;
    const NRect& area = GetClientRectangle();
    const int32_t across = VerticalSeparatorSize();
    const int32_t down = HorizontalSeparatorSize();
    // The drag of a splitter that was disabled ends at the next move; until then it shows none.
    const Separators held = TakesInput() ? dragged_ : Separators();
    // Horizontal separators go over the vertical ones.
    for (size_t j = 0; across > 0 && j + 1 < columns_.size(); ++j) {
        const int32_t x =
            ClampToInt32(static_cast<int64_t>(originX_) + columns_[j].start + columns_[j].extent);
        style->PaintSplitter(*this, drawer,
                             {x, area.top, ClampToInt32(static_cast<int64_t>(x) + across - 1), area.bottom},
                             kVerticalSeparator, held.column == static_cast<int32_t>(j));
    }
    for (size_t i = 0; down > 0 && i + 1 < rows_.size(); ++i) {
        const int32_t y = ClampToInt32(static_cast<int64_t>(originY_) + rows_[i].start + rows_[i].extent);
        style->PaintSplitter(*this, drawer,
                             {area.left, y, area.right, ClampToInt32(static_cast<int64_t>(y) + down - 1)},
                             kHorizontalSeparator, held.row == static_cast<int32_t>(i));
    }
}

void NSplitter::GetHelpText(NXMLItem& item) {
    NPanel::GetHelpText(item);
    item.SetAttribute("controlname", NTranslate(kHelp.controlName));
    item.SetAttribute("control", NTranslate(kHelp.description));
    for (const char* line : kHelp.items)
        item.AddSubItem("controlitem", NTranslate(line));
}

// ---- Input.

NSplitter::Separators NSplitter::GetSeparatorAt(int32_t x, int32_t y, bool remember) {
    NControlReadLock lock(*this);
    Separators found;
    if (!NRectContainsPoint(GetClientRectangle(), {x, y}))
        return found;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    found.column =
        SeparatorHolding(columns_, VerticalSeparatorSize(), static_cast<int64_t>(x) - originX_, offsetX);
    found.row =
        SeparatorHolding(rows_, HorizontalSeparatorSize(), static_cast<int64_t>(y) - originY_, offsetY);
    if (remember) {
        if (found.column >= 0)
            grabOffsetX_ = offsetX;
        if (found.row >= 0)
            grabOffsetY_ = offsetY;
    }
    return found;
}

void NSplitter::BeginDrag(const Separators& hit) {
    if (!IsDragging() && GetWindow()->GetTopLevel() != nullptr)
        AddEventHook();
    dragged_ = hit;
    InvalidateInWindow();
}

void NSplitter::EndDrag(bool cancelled) {
    if (!IsDragging())
        return;
    dragged_ = Separators();
    if (NTopLevelWindow* top = GetWindow()->GetTopLevel()) {
        NList<NControl*>& hooks = top->eventHooks;
        for (int32_t index = hooks.GetCount() - 1; index >= 0; --index)
            if (hooks[index] == this)
                hooks.RemoveAt(index);
    }
    if (cancelled) {
        // The release that never came: the press and the mouse end here.
        EditState().leftPressed = false;
        if (HoldsParentCapture())
            ReleaseMouse();
    }
    InvalidateInWindow();
}

void NSplitter::DragTo(int32_t x, int32_t y) {
    if (dragged_.column >= 0)
        DragSeparator(x - grabOffsetX_ - originX_, dragged_.column, VerticalSeparatorSize(), columns_);
    if (dragged_.row >= 0)
        DragSeparator(y - grabOffsetY_ - originY_, dragged_.row, HorizontalSeparatorSize(), rows_);
    Repaint();
}

bool NSplitter::ProcessKeyboardEvent(const NSystemEvent& event) {
    const int32_t x = event.x - GetWindowX();
    const int32_t y = event.y - GetWindowY();
    switch (event.type) {
    case NSystemEventType::LeftButtonDown: {
        NControlWriteLock lock(*this);
        const Separators hit = GetSeparatorAt(x, y, true);
        if (hit.Any())
            BeginDrag(hit);
        return true;
    }
    case NSystemEventType::LeftButtonUp: {
        NControlWriteLock lock(*this);
        EndDrag(false);
        return true;
    }
    case NSystemEventType::MouseMove: {
        NControlWriteLock lock(*this);
        if (!IsDragging())
            return true;
        // A move without the button means the release went elsewhere (the mouse or the window was taken).
        if ((event.modifiers & kModLeftButton) == 0 || !TakesInput() || !IsShownOnScreen())
            EndDrag(true);
        else
            DragTo(x, y);
        return true;
    }
    case NSystemEventType::Hiding:
    case NSystemEventType::FocusLost: {
        NControlWriteLock lock(*this);
        EndDrag(true);
        break;
    }
    default:
        break;
    }
    return NPanel::ProcessKeyboardEvent(event);
}

bool NSplitter::OnMouseDownMoveResize(const NSystemEvent& event) {
    if (event.type == NSystemEventType::WindowFocus && !event.windowGainedFocus) {
        NControlWriteLock lock(*this);
        EndDrag(true);
    }
    return false;
}

NStdCursor NSplitter::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    NControlReadLock lock(*this);
    const Separators under = IsDragging() && TakesInput() ? dragged_ : GetSeparatorAt(x, y, false);
    if (under.column >= 0 && under.row >= 0)
        return NStdCursor::Size;
    if (under.column >= 0)
        return NStdCursor::ArrowLR;
    if (under.row >= 0)
        return NStdCursor::ArrowUD;
    return NPanel::GetCursorAt(x, y, cursor);
}

// ---- State.

bool NSplitter::SaveState(NXMLItem& item) {
    NControlWriteLock lock(*this);
    NPanel::SaveState(item);
    for (size_t i = 0; i < rows_.size(); ++i)
        item.SetAttributeDouble(NString::Format("row%d", static_cast<int>(i)), rows_[i].size);
    for (size_t j = 0; j < columns_.size(); ++j)
        item.SetAttributeDouble(NString::Format("columns%d", static_cast<int>(j)), columns_[j].size);
    return true;
}

void NSplitter::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NPanel::LoadState(item);
    const auto load = [&item](const NString& name, Track& track) {
        const NAttribute* attribute = item.FindAttribute(name);
        if (attribute == nullptr)
            return;
        const double weight = attribute->value.ToDouble();
        if (std::isfinite(weight))
            track.size = std::clamp(weight, 0.0, kMaxWeight);
    };
    for (size_t i = 0; i < rows_.size(); ++i)
        load(NString::Format("row%d", static_cast<int>(i)), rows_[i]);
    for (size_t j = 0; j < columns_.size(); ++j)
        load(NString::Format("columns%d", static_cast<int>(j)), columns_[j]);
}
