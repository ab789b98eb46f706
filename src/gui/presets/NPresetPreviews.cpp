/*
 * Draws a colour preset as a filled bitmap whose size follows the window's style, and hands the
 * bitmap to the content block that shows it.
 */
#include "gui/presets/NPresetPreviews.h"

#include "data/xml/NXMLItem.h"
#include "foundation/containers/NOwnedPointer.h"
#include "graphics/NBitmap.h"
#include "graphics/NColor.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"

#include <cstdint>
#include <memory>

namespace {

constexpr int32_t kColorPreviewWidth = 48;
constexpr int32_t kColorPreviewHeight = 24;

} // namespace

bool NMakeColorPresetPreview(const NXMLItem& preset, NContentRef& content, NControl* presetWindow) {
    const NColor color = NColorFromHexText(preset.GetAttributeOr(NString("value"), NString()));
    const int32_t width = NStyleConvertSizeX(presetWindow, kColorPreviewWidth);
    const int32_t height = NStyleConvertSizeY(presetWindow, kColorPreviewHeight);
    // Widening before the multiplication keeps a product such as 65536 x 65536 from overflowing 32
    // bits.
    if (width <= 0 || height <= 0 || int64_t{width} * height > NBitmap::kMaxPixels)
        return false;
    auto bitmap = std::make_unique<NBitmap>(width, height);
    bitmap->Fill(color);
    NContentData& data = content.MakePrivate();
    data.SetBitmap(bitmap.get());
    // Ownership moves only after SetBitmap took the raw pointer, because `bitmap` is null once
    // moved from.
    data.SetExtraObject(NOwnedPointer<NObject>(std::move(bitmap)));
    return true;
}
