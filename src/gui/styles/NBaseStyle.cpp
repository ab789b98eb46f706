#include "gui/styles/NBaseStyle.h"

#include "data/module/NResourcePack.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyleDefinitionValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

template <class Table> auto* Entry(Table& table, int32_t index) noexcept {
    return static_cast<uint32_t>(index) < table.size() ? &table[static_cast<size_t>(index)] : nullptr;
}

/// Exchanges two images; what was attached to either (made from its old image) is dropped.
void SwapImages(NBitmap& a, NBitmap& b) noexcept {
    NBitmap held(std::move(a));
    a = std::move(b);
    b = std::move(held);
    a.TaggedData().Clear();
    b.TaggedData().Clear();
}

bool IsKind(NControlType kind) noexcept {
    return static_cast<uint32_t>(kind) < static_cast<uint32_t>(kControlTypeCount);
}

} // namespace

NBaseStyle::NBaseStyle()
    : tables_(std::make_unique<Tables>()), imagePixelsLeft_(NStyleValues::kImagePixelBudget) {}

NBaseStyle::~NBaseStyle() {
    resources_.reset();
    tables_.reset();
}

// Resources and settings.

void NBaseStyle::LoadResources(NStream& stream) {
    auto pack = std::make_unique<NResourcePack>();
    pack->LoadFromStream(stream);
    TakeResources(std::move(pack));
    SetDefinitionCurrent(false);
}

void NBaseStyle::StoreResources(NStream& stream) {
    GetResources().Save(stream);
}

NResourcePack& NBaseStyle::GetResources() const {
    if (!resources_)
        throw NException("Style resources have not been loaded.");
    return *resources_;
}

void NBaseStyle::LoadSettings(const NXMLItem& settings) {
    NStyleValues::ApplySettings(settings, GetResources().GetIndex());
    SetDefinitionCurrent(false);
}

void NBaseStyle::StoreSettings(NXMLItem& settings) const {
    const NXMLItem& root = GetResources().GetIndex();
    for (int32_t i = 0; i < 4; ++i) {
        NString name("maincolor");
        name += NString::Format("%d", i);
        const NAttribute* color = root.FindAttribute(name);
        settings.SetAttribute(name, color != nullptr ? color->value : NColorToHexText(GetMainColor(i)));
    }
    settings.SetAttributeDouble("ResizeX", GetResizeX());
    settings.SetAttributeDouble("ResizeY", GetResizeY());
}

void NBaseStyle::Initialize(NWindows& windowManager) {
    NStyle::Initialize(windowManager);
    if (!HasResources())
        LoadDefaultResources();
    auto tables = std::make_unique<Tables>();
    ReadBaseDefinition(GetResources().GetIndex(), *tables);
    TakeTables(*tables);
    SetDefinitionCurrent(true);
}

void NBaseStyle::LoadDefinition(NStream& stream, NWindows& windowManager) {
    auto pack = std::make_unique<NResourcePack>();
    pack->LoadFromStream(stream);
    const bool wasCurrent = IsDefinitionCurrent();
    std::unique_ptr<NResourcePack> previous = ReleaseResources();
    TakeResources(std::move(pack));
    SetDefinitionCurrent(false);
    try {
        // A reading that fails leaves the tables (and a textured style's elements) as they were.
        Initialize(windowManager);
    } catch (...) {
        TakeResources(std::move(previous));
        SetDefinitionCurrent(wasCurrent);
        throw;
    }
}

NColor& NBaseStyle::MainColorVariable(int32_t index) noexcept {
    return tables_->mainColors[static_cast<size_t>(std::clamp(index, 0, 3))];
}

void NBaseStyle::ApplyMainColors() {
    NXMLItem& root = GetResources().GetIndex();
    for (int32_t i = 0; i < 4; ++i)
        root.SetAttribute(NString("maincolor") + NString::Format("%d", i), NColorToHexText(GetMainColor(i)));
    SetDefinitionCurrent(false);
}

void NBaseStyle::LoadBitmap(NBitmap& bitmap, const NString& name, bool scale) {
    NStyleValues::LoadBitmap(GetResources(), bitmap, name, scale, GetResizeX(), GetResizeY(),
                             imagePixelsLeft_);
}

void NBaseStyle::TakeTables(Tables& tables) noexcept {
    Tables& mine = *tables_;
    for (size_t i = 0; i < mine.cursors.size(); ++i)
        mine.cursors[i].Swap(tables.cursors[i]);
    for (size_t i = 0; i < mine.fonts.size(); ++i)
        mine.fonts[i].Swap(tables.fonts[i]);
    for (size_t i = 0; i < mine.icons.size(); ++i)
        SwapImages(mine.icons[i], tables.icons[i]);
    for (size_t i = 0; i < mine.bitmaps.size(); ++i)
        SwapImages(mine.bitmaps[i], tables.bitmaps[i]);
    std::swap(mine.colors, tables.colors);
    std::swap(mine.metrics, tables.metrics);
    std::swap(mine.disabledAlpha, tables.disabledAlpha);
    std::swap(mine.focusedAlpha, tables.focusedAlpha);
    std::swap(mine.highlightedAlpha, tables.highlightedAlpha);
    std::swap(mine.clickedAlpha, tables.clickedAlpha);
    std::swap(mine.mainColors, tables.mainColors);
    std::swap(mine.iconColor, tables.iconColor);
    std::swap(mine.resizeX, tables.resizeX);
    std::swap(mine.resizeY, tables.resizeY);
    std::swap(mine.defaultSizes, tables.defaultSizes);
    std::swap(mine.minimalSizes, tables.minimalSizes);
    std::swap(mine.contentRendering, tables.contentRendering);
}

void NBaseStyle::TakeResources(std::unique_ptr<NResourcePack> resources) noexcept {
    resources_ = std::move(resources);
}

std::unique_ptr<NResourcePack> NBaseStyle::ReleaseResources() noexcept {
    return std::move(resources_);
}

void NBaseStyle::RaiseKindSize(Tables& tables, NControlType kind, int32_t width, int32_t height) noexcept {
    if (!IsKind(kind))
        return;
    const auto index = static_cast<size_t>(kind);
    for (KindSize* size : {&tables.defaultSizes[index], &tables.minimalSizes[index]}) {
        size->width = std::max(size->width, width);
        size->height = std::max(size->height, height);
    }
}

// Tables.

NBitmap* NBaseStyle::GetStdIcon(NStdIcon icon, const NControl*, uint8_t) {
    return Entry(tables_->icons, static_cast<int32_t>(icon));
}

NBitmap* NBaseStyle::GetStdBitmap(NStdBitmap bitmap, const NControl*, uint8_t) {
    return Entry(tables_->bitmaps, static_cast<int32_t>(bitmap));
}

NFont* NBaseStyle::GetStdFont(NStdFont font, const NControl*, uint8_t) {
    return Entry(tables_->fonts, static_cast<int32_t>(font));
}

NCursor* NBaseStyle::GetStdCursor(NStdCursor cursor, const NControl*, uint8_t) {
    return Entry(tables_->cursors, static_cast<int32_t>(cursor));
}

NColor NBaseStyle::GetColor(NStdColor color, const NControl* control, uint8_t drawState) {
    const NColor* entry = Entry(tables_->colors, static_cast<int32_t>(color));
    if (entry == nullptr)
        return NColor{};
    NColor out = *entry;
    if (control == nullptr)
        return out;
    out.alpha = ScaleAlpha(out.alpha, GetDrawStateFactor(drawState));
    const NControlState& state = control->GetState();
    const bool inverted = state.colorInversion != state.styleInverted;
    NColorHSV hsv = NColorToHSV(out);
    if (color >= NStdColor::Red) {
        const NColor text = tables_->colors[static_cast<size_t>(NStdColor::Text)];
        const int textValue = std::max({text.blue, text.green, text.red});
        const int t = inverted ? 255 - textValue : textValue;
        hsv.value = static_cast<uint8_t>(2 * hsv.value / 3 + t / 3);
        NColorFromHSV(out, hsv);
    } else if (inverted) {
        hsv.value = static_cast<uint8_t>(255 - hsv.value);
        NColorFromHSV(out, hsv);
    }
    return out;
}

int32_t NBaseStyle::GetMetric(NStdMetric metric) {
    const int32_t* entry = Entry(tables_->metrics, static_cast<int32_t>(metric));
    return entry != nullptr ? *entry : 0;
}

uint8_t NBaseStyle::GetTextShadowAlpha(const NControl& control) {
    return GetContentRendering(control.GetControlType()).textShadowAlpha;
}

// Geometry.

namespace {

/// The frame of a control across and down: the plain window border with `plainFrame`, else the kind's.
NSize BorderOf(NBaseStyle& style, const NControl& control, int32_t variant) {
    if (control.GetState().plainFrame)
        return {style.GetMetric(NStdMetric::WindowBorderSizeX),
                style.GetMetric(NStdMetric::WindowBorderSizeY)};
    NSize border;
    style.GetBorderSize(control.GetControlType(), variant, border.width, border.height);
    return border;
}

int32_t CaptionHeightOf(NBaseStyle& style, const NControl& control) {
    return style.GetCaptionHeight(control.GetControlType(), control.GetCaptionType(),
                                  control.GetState().plainFrame);
}

} // namespace

void NBaseStyle::ExcludeCaption(const NControl& control, NRect& rectangle) {
    if (control.GetCaptionType() != NCaptionType::None)
        rectangle.top = CaptionHeightOf(*this, control);
}

int32_t NBaseStyle::AddBorders(const NControl& control, bool vertical, int32_t size) {
    const NSize border = BorderOf(*this, control, 0);
    return size + 2 * (vertical ? border.height : border.width);
}

int32_t NBaseStyle::RemoveBorders(const NControl& control, bool vertical, int32_t size) {
    const NSize border = BorderOf(*this, control, 0);
    return size - 2 * (vertical ? border.height : border.width);
}

void NBaseStyle::ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                         NRect& contentRectangle) {
    int32_t width = control.GetWidth();
    int32_t height = control.GetHeight();
    const NSize collapsed = control.GetCollapsedSize();
    if (control.GetState().collapsed) {
        if (collapsed.width != 0)
            width = collapsed.width;
        if (collapsed.height != 0)
            height = collapsed.height;
    }
    NSize border = BorderOf(*this, control, 0);
    clientRectangle = {border.width, border.height, width - 1 - border.width, height - 1 - border.height};
    ExcludeCaption(control, clientRectangle);
    if (!control.GetState().plainFrame)
        border = BorderOf(*this, control, 1);
    contentRectangle = {border.width, border.height, width - 1 - border.width, height - 1 - border.height};
    ExcludeCaption(control, contentRectangle);
}

bool NBaseStyle::ContainsPoint(const NControl& control, int32_t x, int32_t y) {
    const NRect& visible = control.GetVisibleRectangle();
    return visible.left <= x && x <= visible.right && visible.top <= y && y <= visible.bottom;
}

bool NBaseStyle::IsInCaption(const NControl& control, int32_t, int32_t y) {
    if (control.GetCaptionType() == NCaptionType::None) {
        int32_t x = 0;
        int32_t borderY = 0;
        GetBorderSize(control.GetControlType(), 1, x, borderY);
        return y < borderY;
    }
    return y < GetCaptionHeight(control.GetControlType(), control.GetCaptionType(), false);
}

void NBaseStyle::GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (!IsKind(control.GetControlType()))
        return;
    const KindSize minimal = GetKindMinimalSize(control.GetControlType());
    const NSize border = BorderOf(*this, control, 0);
    width = minimal.width - 2 * border.width;
    height = minimal.height - 2 * border.height;
}

void NBaseStyle::GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) {
    const KindSize defaults = GetKindDefaultSize(control.GetControlType());
    const KindSize minimal = GetKindMinimalSize(control.GetControlType());
    width = std::max(defaults.width, minimal.width);
    height = std::max(defaults.height, minimal.height);
}

void NBaseStyle::GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) {
    width = 0;
    if (control.GetCaptionType() != NCaptionType::None) {
        height = CaptionHeightOf(*this, control);
        return;
    }
    int32_t x = 0;
    int32_t borderY = 0;
    GetBorderSize(control.GetControlType(), 1, x, borderY);
    height = 2 * borderY;
}

NControl* NBaseStyle::GetCaptionButtonControl(const NCaptionButton&) {
    return nullptr;
}

int32_t NBaseStyle::ConvertSizeX(int32_t size) {
    return NStyleValues::ScaleSize(size, tables_->resizeX);
}

int32_t NBaseStyle::ConvertSizeY(int32_t size) {
    return NStyleValues::ScaleSize(size, tables_->resizeY);
}

void NBaseStyle::ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight,
                                   int32_t& width, int32_t& height) {
    const NSize border = BorderOf(*this, control, 0);
    width = clientWidth + 2 * border.width;
    if (control.GetCaptionType() != NCaptionType::None)
        height = clientHeight + CaptionHeightOf(*this, control) + border.height;
    else
        height = clientHeight + 2 * border.height;
}

void NBaseStyle::UpdateControl(NControl& control) {
    bool inverted = false;
    for (const NControl* walk = &control; walk != nullptr; walk = walk->GetParent()) {
        const int8_t invert = GetContentRendering(walk->GetControlType()).invert;
        if (invert == 0 || invert == 1) {
            inverted = invert == 1;
            break;
        }
    }
    control.EditState().styleInverted = inverted;
}

bool NBaseStyle::ProcessSystemEvent(NControl&, const NSystemEvent&) {
    return false;
}

void NBaseStyle::ReleaseControl(NControl&) {}

// What the definition gave.

float NBaseStyle::GetDrawStateFactor(uint8_t drawState) const noexcept {
    float factor = (drawState & kDrawEnabled) != 0 ? 1.0F : tables_->disabledAlpha;
    if ((drawState & kDrawFocused) != 0)
        factor *= tables_->focusedAlpha;
    if ((drawState & kDrawHovered) != 0)
        factor *= tables_->highlightedAlpha;
    if ((drawState & kDrawPressed) != 0)
        factor *= tables_->clickedAlpha;
    return factor;
}

uint8_t NBaseStyle::ScaleAlpha(uint8_t value, float factor) noexcept {
    const float scaled = static_cast<float>(value) * factor;
    if (!(scaled > 0.0F))
        return 0;
    return scaled >= 255.0F ? 255 : static_cast<uint8_t>(scaled);
}

NColor NBaseStyle::GetMainColor(int32_t index) const noexcept {
    const NColor* entry = Entry(tables_->mainColors, index);
    return entry != nullptr ? *entry : NColor{};
}

NColor NBaseStyle::GetIconColor() const noexcept {
    return tables_->iconColor;
}

double NBaseStyle::GetResizeX() const noexcept {
    return tables_->resizeX;
}

double NBaseStyle::GetResizeY() const noexcept {
    return tables_->resizeY;
}

NBaseStyle::KindSize NBaseStyle::GetKindDefaultSize(NControlType kind) const noexcept {
    return IsKind(kind) ? tables_->defaultSizes[static_cast<size_t>(kind)] : KindSize{};
}

NBaseStyle::KindSize NBaseStyle::GetKindMinimalSize(NControlType kind) const noexcept {
    return IsKind(kind) ? tables_->minimalSizes[static_cast<size_t>(kind)] : KindSize{};
}

NBaseStyle::ContentRendering NBaseStyle::GetContentRendering(NControlType kind) const noexcept {
    return IsKind(kind) ? tables_->contentRendering[static_cast<size_t>(kind)] : ContentRendering{};
}
