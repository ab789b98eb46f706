#include "gui/graphs/NValueToColorEditor.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NRect.h"
#include "foundation/text/NFormatter.h"
#include "graphics/NBitmap.h"
#include "graphics/NColorOp.h"
#include "graphics/NDrawer.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NColorEditor.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <memory>

namespace {

constexpr NColor kOpaqueBlack{0, 0, 0, 255};
constexpr NColor kOpaqueWhite{255, 255, 255, 255};
/// The preview's inset from the editor's client rectangle.
constexpr int32_t kPreviewInset = 4;
/// The editor's least content size and the preset picture's size, in style units.
constexpr int32_t kMinimalWidth = 96;
constexpr int32_t kMinimalHeight = 24;
constexpr int32_t kPreviewWidth = 200;
constexpr int32_t kPreviewHeight = 24;

/// The first odd number at or after `value`.
int64_t FirstOdd(int32_t value) noexcept {
    return int64_t{value} | 1;
}

} // namespace

void NPaintColorSet(NDrawer& drawer, const NValueToColor<5>* colors, const NRect& full,
                    const NRect& painted) {
    // Only what the drawer shows is visited, so that a huge rectangle costs no more than the clip.
    const NRect visible = NRectIntersection(painted, drawer.GetClipRect());
    if (visible.right < visible.left || visible.bottom < visible.top)
        return;
    drawer.FillRectangle(visible.left, visible.top, visible.right, visible.bottom, kOpaqueBlack,
                         NColorOp::Alphablend);
    for (int64_t y = FirstOdd(visible.top); y <= visible.bottom; y += 2)
        for (int64_t x = FirstOdd(visible.left); x <= visible.right; x += 2)
            drawer.SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), kOpaqueWhite);
    if (colors == nullptr)
        return;
    const double span = static_cast<double>(full.right) - full.left + 1.0;
    for (int64_t x = visible.left; x <= visible.right; ++x) {
        const double position = (static_cast<double>(x) - full.left) / span;
        drawer.FillRectangle(static_cast<int32_t>(x), visible.top, static_cast<int32_t>(x), visible.bottom,
                             colors->GetColor(position), NColorOp::Alphablend);
    }
}

NValueToColorEditor::NValueToColorEditor(NControl* parent, NString id, NValueToColor<5>* colors)
    : NControl(parent, std::move(id)), colors_(colors) {
    SetLayoutRatio(100, 100);
    presets_.SetLibraryName(kPresetLibrary);
    presets_.SetManagedObject(this);
    presets_.SetDisplay(this);
    presets_.presetLoaded.AddHandler(this, &NValueToColorEditor::OnPresetLoaded);
    NPresetView::Of(presets_).ShowByPicture(&NValueToColorEditor::MakePresetPreview);
    NAddPresetButtons(presets_, *this, true, true);
    auto& row = MakeLayout<NLayoutTop>();
    for (int32_t i = 0; i < NValueToColor<5>::kCount; ++i) {
        const NValueOrReference<NColor> color = colors_ != nullptr
                                                    ? NValueOrReference<NColor>::Bind(colors_->colors[i])
                                                    : NValueOrReference<NColor>::Own();
        auto& button = AddChild<NColorSelectButton>(NIntToString(i), color);
        // The colours are the scale's, never a window state's.
        button.EditState().enableSaveState = false;
        button.changeEvent.AddHandler(this, &NValueToColorEditor::OnButtonChange);
        row.AddControl(button);
        buttons_[static_cast<size_t>(i)] = &button;
    }
}

NValueToColorEditor::~NValueToColorEditor() {
    // The buttons are bound into the scale; they go before anything else of the editor.
    DeleteChildren();
}

void NValueToColorEditor::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = NStyleConvertSizeX(this, kMinimalWidth);
    height = NStyleConvertSizeY(this, kMinimalHeight);
}

void NValueToColorEditor::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NRect full{0, 0, GetWidth() - 1, GetHeight() - 1};
    const NRect& client = GetClientRectangle();
    // From right under the buttons: the spacing below their row grows with the size factor and would
    // otherwise leave the preview no row at the least height.
    int32_t buttonsBottom = -1;
    for (const NColorSelectButton* button : buttons_)
        buttonsBottom = std::max(buttonsBottom, button->GetY() + button->GetHeight() - 1);
    const int32_t top = std::min(client.top, buttonsBottom + 1) + kPreviewInset;
    const NRect painted{client.left + kPreviewInset, top, client.right - kPreviewInset,
                        client.bottom - kPreviewInset};
    NPaintColorSet(drawer, colors_, full, painted);
}

void NValueToColorEditor::Actualise() {
    NControlReadLock lock(*this);
    for (NColorSelectButton* button : buttons_)
        button->InvalidateInWindow();
    InvalidateInWindow();
}

NColorSelectButton& NValueToColorEditor::GetButton(int32_t index) const noexcept {
    return *buttons_[static_cast<size_t>(std::clamp(index, 0, NValueToColor<5>::kCount - 1))];
}

bool NValueToColorEditor::LoadPreset(NXMLItem& item, NObject*) {
    if (colors_ == nullptr)
        return false;
    NStoreContext context(NStoreContext::Direction::Load, item);
    colors_->Store(context);
    return true;
}

bool NValueToColorEditor::StoreNewPreset(NXMLItem& item, int32_t, NObject*, bool) {
    if (colors_ == nullptr)
        return false;
    NStoreContext context(NStoreContext::Direction::Store, item);
    colors_->Store(context);
    return true;
}

bool NValueToColorEditor::MakePresetPreview(const NXMLItem& item, NContentRef& content,
                                            NControl* presetWindow) {
    NValueToColor<5> colors;
    NInitRainbowColors5(colors);
    {
        // Reading goes through a store context, which takes an item it may write; the preset stays as it is.
        NXMLItem preset(item);
        NStoreContext context(NStoreContext::Direction::Load, preset);
        colors.Store(context);
    }

    const int32_t width = NStyleConvertSizeX(presetWindow, kPreviewWidth);
    const int32_t height = NStyleConvertSizeY(presetWindow, kPreviewHeight);
    if (width <= 0 || height <= 0 || int64_t{width} * height > NBitmap::kMaxPixels)
        return false;
    auto bitmap = std::make_unique<NBitmap>(width, height);
    // The picture asks the style nothing, so a plain bitmap drawer paints it as the preset window's would.
    NDrawerToNBitmap drawer(bitmap.get());
    const NRect whole{0, 0, width - 1, height - 1};
    NPaintColorSet(drawer, &colors, whole, whole);
    drawer.UpdateBitmap(*bitmap);

    NContentData& data = content.MakePrivate();
    data.SetBitmap(bitmap.get());
    data.SetBorders(1, 1);
    data.SetExtraObject(NOwnedPointer<NObject>(std::move(bitmap)));
    return true;
}

void NValueToColorEditor::RepaintAfterPreset() {
    Repaint();
}

void NValueToColorEditor::OnButtonChange(NOnNotifyParams&) {
    PostChange();
    Actualise();
}

void NValueToColorEditor::OnPresetLoaded(NOnNotifyParams&) {
    PostChange();
    Actualise();
}
