#include "gui/richtext/NSTMLTable.h"

#include "gui/richtext/NSTMLPaint.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kWidest = std::numeric_limits<int32_t>::max();

/// ceil(width x 100 / percent) for a positive percentage: the row width at which the share is `width`.
int64_t WidthForShare(int64_t width, int32_t percent) {
    return (std::max<int64_t>(width, 0) * 100 + percent - 1) / percent;
}

/// The width an autosized cell measures its content at, margins included.
int32_t AutosizeLimit(const NSTMLContext& context, const NSTMLTableCell& cell) {
    if (!cell.maxWidth.IsSet() || cell.maxWidth.mode == NSTMLSize::Mode::Percent)
        return kWidest;
    return NSTMLClamp(int64_t{cell.maxWidth.Resolve(context.drawer, false)} + 2 * int64_t{cell.GetMargin()});
}

} // namespace

std::unique_ptr<NSTMLItem> NSTMLTableCell::Clone() const {
    return std::make_unique<NSTMLTableCell>(*this);
}

int32_t NSTMLTableCell::LayoutHeight(const NSTMLContext& context, int32_t width, int32_t height) {
    const int32_t margins = 2 * GetMargin();
    const int32_t content = NSTMLContainer::LayoutHeight(context, NSTMLClamp(int64_t{width} - margins),
                                                         NSTMLClamp(int64_t{height} - margins));
    const int32_t result = NSTMLClamp(int64_t{content} + margins);
    SetHeight(result);
    return result;
}

int32_t NSTMLTableCell::MeasureHeightForWidth(const NSTMLContext& context, int32_t width,
                                              int32_t& naturalWidth) {
    const int32_t margins = 2 * GetMargin();
    const int32_t content =
        NSTMLContainer::MeasureHeightForWidth(context, NSTMLClamp(int64_t{width} - margins), naturalWidth);
    naturalWidth = NSTMLClamp(int64_t{naturalWidth} + margins);
    return NSTMLClamp(int64_t{content} + margins);
}

int32_t NSTMLTableCell::MeasureMinimalWidth(const NSTMLContext& context) {
    int32_t least = NSTMLContainer::MeasureMinimalWidth(context);
    if (width.mode != NSTMLSize::Mode::Percent)
        least = std::max(least, width.Resolve(context.drawer, false));
    return NSTMLClamp(int64_t{least} + 2 * GetMargin());
}

int32_t NSTMLTableCell::MeasureMinimalHeight(const NSTMLContext& context) {
    return NSTMLClamp(int64_t{NSTMLContainer::MeasureMinimalHeight(context)} + 2 * GetMargin());
}

void NSTMLTableCell::PaintItem(const NSTMLContext& context, const NRect& r, bool inverted) {
    const bool contentInverted = PaintBackground(context, r, inverted, border, borderAlpha);
    const int32_t m = GetMargin();
    int64_t top = int64_t{r.top} + m;
    int64_t bottom = int64_t{r.bottom} - m;
    // The content's height, as an inclusive span.
    const int64_t span = int64_t{GetHeight()} - 2 * m - 1;
    if (valign == VAlign::Center) {
        const int64_t start = (int64_t{r.top} + r.bottom) / 2 - span / 2;
        if (top < start) {
            top = start;
            bottom = start + span;
        }
    } else if (valign == VAlign::Bottom) {
        const int64_t start = bottom - span;
        if (start >= top)
            top = start;
    }
    PaintChildren(context, NSTMLRect(int64_t{r.left} + m, top, int64_t{r.right} - m, bottom),
                  contentInverted);
}

NSTMLTableRow::NSTMLTableRow(const NSTMLTableRow& other)
    : NSTMLItem(other), height(other.height), padding(other.padding), borderAlpha(other.borderAlpha),
      border(other.border), cellSpacing(other.cellSpacing) {
    cells_.reserve(other.cells_.size());
    for (const auto& cell : other.cells_)
        cells_.push_back(std::make_unique<NSTMLTableCell>(*cell));
}

NSTMLTableRow::~NSTMLTableRow() = default;

std::unique_ptr<NSTMLItem> NSTMLTableRow::Clone() const {
    return std::make_unique<NSTMLTableRow>(*this);
}

NSTMLTableCell& NSTMLTableRow::AddCell(std::unique_ptr<NSTMLTableCell> cell) {
    cells_.push_back(std::move(cell));
    return *cells_.back();
}

bool NSTMLTableRow::HasPercentShare(const NSTMLTableCell& cell) noexcept {
    return !cell.autosize && cell.width.mode == NSTMLSize::Mode::Percent && cell.width.value > 0;
}

int64_t NSTMLTableRow::GetFrameWidth() const noexcept {
    const int64_t gaps = std::max<int64_t>(0, static_cast<int64_t>(cells_.size()) - 1);
    return int64_t{cellSpacing} * gaps + 2 * int64_t{GetMargin()};
}

int64_t NSTMLTableRow::ShareWidths(const NSTMLContext& context, int64_t available) {
    int64_t fixed = 0;
    int64_t percent = 0;
    int32_t unset = 0;
    for (const auto& cell : cells_) {
        const int64_t margins = 2 * int64_t{cell->GetMargin()};
        if (cell->autosize) {
            int32_t natural = 0;
            cell->MeasureHeightForWidth(context, AutosizeLimit(context, *cell), natural);
            cell->widthInUse = NSTMLClamp(natural + margins);
            fixed += cell->widthInUse;
        } else if (cell->width.mode == NSTMLSize::Mode::Percent) {
            percent += cell->width.value;
            if (cell->width.value == 0)
                ++unset;
        } else {
            cell->widthInUse = NSTMLClamp(cell->width.Resolve(context.drawer, false) + margins);
            fixed += cell->widthInUse;
        }
    }
    // Cells without a percentage share what the others leave of 100, once; when the others take 100 or
    // more, nothing is left for them.
    int64_t rest = 100 - percent;
    for (const auto& cell : cells_) {
        if (unset == 0)
            break;
        if (cell->autosize || cell->width.mode != NSTMLSize::Mode::Percent || cell->width.value != 0)
            continue;
        const int64_t share = std::max<int64_t>(0, rest / unset);
        cell->width.value = static_cast<int32_t>(share);
        --unset;
        rest -= share;
    }
    for (const auto& cell : cells_) {
        if (!cell->autosize && cell->width.mode == NSTMLSize::Mode::Percent)
            cell->widthInUse =
                NSTMLClamp(std::max<int64_t>(0, (available - fixed) * cell->width.value / 100));
    }
    return fixed;
}

int32_t NSTMLTableRow::LayoutHeight(const NSTMLContext& context, int32_t width, int32_t availableHeight) {
    const int32_t margins = 2 * GetMargin();
    ShareWidths(context, width - GetFrameWidth());
    int64_t tallest = 0;
    for (const auto& cell : cells_) {
        tallest =
            std::max<int64_t>(tallest, cell->LayoutHeight(context, cell->widthInUse,
                                                          NSTMLClamp(int64_t{availableHeight} - margins)));
    }
    int64_t result = tallest + margins;
    if (height.IsSet()) {
        if (height.mode == NSTMLSize::Mode::Percent)
            result = std::max<int64_t>(result, int64_t{availableHeight} * height.value / 100);
        else
            result = std::max<int64_t>(
                result, std::min<int64_t>(availableHeight, height.Resolve(context.drawer, true)));
    }
    SetHeight(NSTMLClamp(result));
    return GetHeight();
}

int32_t NSTMLTableRow::MeasureHeightForWidth(const NSTMLContext& context, int32_t width,
                                             int32_t& naturalWidth) {
    if (HasFixedHeight()) {
        naturalWidth = MeasureMinimalWidth(context);
        return height.Resolve(context.drawer, true);
    }
    const int64_t frame = GetFrameWidth();
    ShareWidths(context, width - frame);
    int64_t natural = frame;
    int64_t widestShare = 0;
    int64_t tallest = 0;
    for (const auto& cell : cells_) {
        int32_t cellNatural = 0;
        tallest =
            std::max<int64_t>(tallest, cell->MeasureHeightForWidth(context, cell->widthInUse, cellNatural));
        if (HasPercentShare(*cell))
            widestShare = std::max(widestShare, WidthForShare(cellNatural, cell->width.value));
        else if (cell->autosize || cell->width.mode != NSTMLSize::Mode::Percent)
            natural += cell->widthInUse;
    }
    naturalWidth = NSTMLClamp(natural + widestShare);
    return NSTMLClamp(tallest + 2 * GetMargin());
}

int32_t NSTMLTableRow::MeasureMinimalWidth(const NSTMLContext& context) {
    const int64_t fixed = ShareWidths(context, 0);
    int64_t widestShare = 0;
    for (const auto& cell : cells_) {
        if (HasPercentShare(*cell))
            widestShare =
                std::max(widestShare, WidthForShare(cell->MeasureMinimalWidth(context), cell->width.value));
    }
    return NSTMLClamp(fixed + GetFrameWidth() + widestShare);
}

int32_t NSTMLTableRow::MeasureMinimalHeight(const NSTMLContext& context) {
    if (HasFixedHeight())
        return height.Resolve(context.drawer, true);
    int64_t tallest = 0;
    for (const auto& cell : cells_)
        tallest = std::max<int64_t>(tallest, cell->MeasureMinimalHeight(context));
    return NSTMLClamp(tallest + 2 * GetMargin());
}

void NSTMLTableRow::PaintItem(const NSTMLContext& context, const NRect& r, bool inverted) {
    const bool contentInverted = PaintBackground(context, r, inverted, border, borderAlpha);
    const int32_t m = GetMargin();
    ShareWidths(context, int64_t{r.right} - r.left + 1 - GetFrameWidth());
    int64_t x = int64_t{r.left} + m;
    for (const auto& cell : cells_) {
        cell->PaintItem(context,
                        NSTMLRect(x, int64_t{r.top} + m, x + cell->widthInUse - 1, int64_t{r.bottom} - m),
                        contentInverted);
        x += int64_t{cell->widthInUse} + cellSpacing;
    }
}

bool NSTMLTableRow::CanWrap() const {
    return std::any_of(cells_.begin(), cells_.end(), [](const auto& cell) { return cell->CanWrap(); });
}
