#include "gui/widgets/NScroller.h"

#include "foundation/NException.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"
#include "gui/layout/NLayoutCorner.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "gui/widgets/NStatic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

/// The bars' step: pixels a wheel notch or an arrow moves the container.
constexpr int32_t kScrollIncrease = 16;
/// The viewer's free margin around its text, and the least width the text is laid out at.
constexpr int32_t kViewerBorder = 10;
constexpr int32_t kViewerMinimalTextWidth = 200;

/// Inclusive extents; an empty rectangle has none.
int32_t WidthOf(const NRect& r) noexcept {
    return std::max(0, r.right - r.left + 1);
}
int32_t HeightOf(const NRect& r) noexcept {
    return std::max(0, r.bottom - r.top + 1);
}

/// The least size in the units of code that `convert` (the style's sizing of such sizes) turns into at
/// least `pixels`: a measured size set as a minimal client size is then not scaled a second time.
template <class Convert> int32_t ToCodeSize(int32_t pixels, Convert convert) {
    if (pixels <= 0 || convert(pixels) == pixels)
        return pixels;
    int32_t low = 0;
    int32_t high = pixels;
    while (convert(high) < pixels && high < INT32_MAX / 2)
        high *= 2;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (convert(middle) < pixels)
            low = middle + 1;
        else
            high = middle;
    }
    return high;
}

/// What `NScrollBar::Reset` leaves.
bool IsReset(const NScrollBar& bar) noexcept {
    return bar.GetMinimum() == 0 && bar.GetMaximum() == 100 && bar.GetPageSize() == 100 &&
           bar.GetPosition() == 0 && !bar.GetState().enabled;
}

} // namespace

NScroller::NScroller(NControl* parent, NString id, uint8_t bars, NControlType type)
    : NControl(parent, std::move(id)) {
    NControlState& state = EditState();
    state.tabStop = false;
    state.passiveMouse = true;
    state.absoluteChildrenExtendSize = false;
    // Its bars explain themselves through it.
    state.helpGroup = true;
    SetControlType(type);
    corner_ = &MakeLayout<NLayoutCorner>();
    if (NStyle* style = GetStyle())
        corner_->SetGap(style->GetMetric(NStdMetric::ScrollerLayoutSpace));
    const auto makeBar = [this](const char* name, NScrollBar::Direction direction,
                                NLayoutCorner::Target side) {
        auto& bar = AddChild<NScrollBar>(name, direction, 0, 100, 0, 10, kScrollIncrease);
        bar.changeEvent.AddHandler(this, &NScroller::OnBarChange);
        corner_->Place(side, &bar);
        return &bar;
    };
    horizontal_ = makeBar("hscrollbar", NScrollBar::Direction::Horizontal, NLayoutCorner::Target::Bottom);
    vertical_ = makeBar("vscrollbar", NScrollBar::Direction::Vertical, NLayoutCorner::Target::Right);
    SetBars(bars);
    container_ = &AddChild<NContainer>("container");
    ApplyDefaultSize();
}

NScroller::~NScroller() = default;

void NScroller::SetBars(uint8_t bars) {
    NControlWriteLock lock(*this);
    horizontal_->SetVisible((bars & kHorizontalBar) != 0);
    vertical_->SetVisible((bars & kVerticalBar) != 0);
}

void NScroller::LoadFromXml(const NXMLItem& element) {
    NControl::LoadFromXml(element);
    bool shown = false;
    if (NReadDescriptionBool(element, "hscrollbar", shown))
        horizontal_->SetVisible(shown);
    if (NReadDescriptionBool(element, "vscrollbar", shown))
        vertical_->SetVisible(shown);
}

void NScroller::GetMinimalContentSize(int32_t& width, int32_t& height) {
    NControlReadLock lock(*this);
    const NSize content = container_->GetMinimalSize();
    if (!horizontal_->GetState().visible)
        width = content.width;
    if (!vertical_->GetState().visible)
        height = content.height;
}

uint8_t NScroller::GetPlasticDirections() {
    return kPlasticWidth | kPlasticHeight;
}

int32_t NScroller::FitDirection(NScrollBar& bar, int32_t room, int32_t content) {
    if (!bar.GetState().visible)
        return room;
    const int32_t extent = std::max(content, room);
    // One unit a pixel of the container: the last page ends with its last pixel. Placement runs on every
    // scroll step; a bar whose range stays is left alone, unrepainted.
    if (room < extent) {
        if (bar.GetMinimum() != 0 || bar.GetMaximum() != extent - 1 || bar.GetPageSize() != room)
            bar.SetRange(0, extent - 1, bar.GetPosition(), room, false);
    } else if (!IsReset(bar)) {
        bar.Reset(false);
    }
    return extent;
}

int32_t NScroller::ContentHeightFor(int32_t width, int32_t minimal) {
    NControl* form = container_->GetLinkedControl();
    NStyle* style = GetStyle();
    if (form == nullptr || !form->GetState().plastic || style == nullptr)
        return minimal;
    try {
        const int32_t inner = style->RemoveBorders(*container_, false, width);
        return style->AddBorders(*container_, true, form->GetPlasticExtent(NExtent::Width, inner));
    } catch (const NException&) {
        // A control marked plastic that cannot say its height keeps the measured one.
        return minimal;
    }
}

void NScroller::OnPlacementChanged() {
    NControlWriteLock lock(*this);
    NControl::OnPlacementChanged();
    const NRect& room = GetClientRectangle();
    const NSize content = container_->GetMinimalSize();
    const int32_t width = FitDirection(*horizontal_, WidthOf(room), content.width);
    const int32_t height = FitDirection(*vertical_, HeightOf(room), ContentHeightFor(width, content.height));
    const int32_t x = horizontal_->GetState().visible ? -horizontal_->GetPosition() : 0;
    const int32_t y = vertical_->GetState().visible ? -vertical_->GetPosition() : 0;
    container_->StorePosition(0, 0);
    container_->SetScrollOffset(x, y);
    container_->StoreSize(width, height);
}

void NScroller::Actualise() {
    NControlWriteLock lock(*this);
    container_->ComputeMinimalSizes();
    Repaint();
}

bool NScroller::ProcessKeyboardEvent(const NSystemEvent& event) {
    // With nothing to scroll the wheel goes on to the form around, which may scroll instead.
    if (event.type == NSystemEventType::MouseWheel)
        return vertical_->GetState().enabled && vertical_->ProcessKeyboardEvent(event);
    return NControl::ProcessKeyboardEvent(event);
}

void NScroller::OnBarChange(NOnNotifyParams&) {
    Repaint();
}

// ---- Viewer.

NViewer::NViewer(NControl* parent, NString id, NContentRef content, bool autoSize)
    : NScroller(parent, std::move(id), kVerticalBar, NControlType::Panel) {
    const int32_t across = NStyleConvertSizeX(this, kViewerBorder);
    const int32_t down = NStyleConvertSizeY(this, kViewerBorder);
    MakeLayout<NLayoutOccupyBorder>(across, down, across, down);
    // A wrapping static: plastic, growing both ways, its text without the single-line mark.
    auto& text = GetContainer().AddChild<NStatic>("static", std::move(content));
    {
        NControlContentLock lock(text, true);
        NContentData& data = text.GetContentPointer()->MakePrivate();
        data.SetTextFormat(static_cast<uint8_t>(data.GetTextFormat() & ~NContentData::kSingleLineFormat));
    }
    text.SetLayoutRatio(100, 100);
    text.SetMinimalClientSize(kViewerMinimalTextWidth, 0);
    text.EditState().plastic = true;
    GetContainer().SetLinkedControl(&text);
    text_ = &text;
    if (autoSize)
        FitToScreen(text.GetContent());
}

NViewer::~NViewer() = default;

void NViewer::FitToScreen(const NContentRef& content) {
    NStyle* style = GetStyle();
    NRenderer* renderer = style != nullptr ? style->GetRenderer() : nullptr;
    if (renderer == nullptr || !content)
        return;
    std::unique_ptr<NDrawer> drawer = renderer->CreateControlDrawer(*this);
    if (!drawer)
        return;
    const NRect area = NGetWorkAreaForControl(GetWindow());
    const int32_t areaWidth = WidthOf(area);
    const int32_t areaHeight = HeightOf(area);
    const int32_t halfWidth = areaWidth / 2;
    const int32_t halfHeight = std::max(areaHeight / 2, 1);
    int32_t width = 0;
    int32_t height = 0;
    content->GetSize(*drawer, width, height);
    if (width > halfWidth && content->GetSizeForWidth(*drawer, halfWidth) > halfHeight) {
        width = halfWidth;
        height = halfHeight;
    } else {
        if (width > halfWidth) {
            width = halfWidth;
            height = content->GetSizeForWidth(*drawer, halfWidth);
        }
        // About the screen's proportions: width / height as the work area's, at least an eighth of it.
        const double square = static_cast<double>(height) * width * halfWidth / halfHeight;
        width = std::max(static_cast<int32_t>(std::sqrt(std::max(square, 0.0))), areaWidth / 8);
        height = content->GetSizeForWidth(*drawer, width);
    }
    renderer->ReleaseControlDrawer(*this, std::move(drawer));
    // Measured in pixels, while minimal client sizes are sizes of code, which the style scales.
    const int32_t codeWidth = ToCodeSize(width, [style](int32_t size) { return style->ConvertSizeX(size); });
    const int32_t codeHeight =
        ToCodeSize(height, [style](int32_t size) { return style->ConvertSizeY(size); });
    text_->SetMinimalClientSize(codeWidth, codeHeight);
    SetMinimalClientSize(codeWidth, codeHeight);
}
