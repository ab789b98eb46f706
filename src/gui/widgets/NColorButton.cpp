/*
 * Shows one colour as a framed swatch on a button and carries it to and from the description and
 * the saved state. Colours that come in later, from a caller, a description or a state, pass
 * through SetColor, which repaints only if the colour in use or the place it is read from has
 * changed. Painting and saving read that same colour under the window lock.
 */
#include "gui/widgets/NColorButton.h"

#include "data/xml/NXMLItem.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NDescriptionAttributes.h"

namespace {

constexpr NColor kOpaqueBlack{0, 0, 0, 255};
constexpr int32_t kSwatchInset = 4;
constexpr int32_t kMinimalWidth = 32;
constexpr int32_t kMinimalHeight = 16;
constexpr const char* kColorAttribute = "color";

} // namespace

NColorButton::NColorButton(NControl* parent, NString id, const NValueOrReference<NColor>& color)
    : NButton(parent, std::move(id), NMakeTextContent(NString())), color_(kOpaqueBlack, color) {}

void NColorButton::GetMinimalContentSize(int32_t& width, int32_t& height) {
    width = NStyleConvertSizeX(this, kMinimalWidth);
    height = NStyleConvertSizeY(this, kMinimalHeight);
}

void NColorButton::Paint(NDrawer& drawer) {
    NControlReadLock lock(*this);
    const NRect& client = GetClientRectangle();
    const NRect frame{client.left + kSwatchInset, client.top + kSwatchInset, client.right - kSwatchInset,
                      client.bottom - kSwatchInset};
    // A client too small for the inset turns the frame inside out: left 0 and right 7 give 4 to 3,
    // so nothing is drawn, while right 8 gives 4 to 4 and passes.
    if (frame.right < frame.left || frame.bottom < frame.top)
        return;
    const NColor shape = GetStyleColor(NStdColor::Shape);
    drawer.Rectangle(frame.left, frame.top, frame.right, frame.bottom, shape, NColorOp::Alphablend);
    NColor swatch = color_.Get();
    // Only the local copy loses its alpha, so the stored colour is untouched and a fully
    // transparent one is still painted as strongly as the frame.
    swatch.alpha = shape.alpha;
    drawer.FillRectangle(frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1, swatch,
                         NColorOp::Alphablend);
}

void NColorButton::LoadFromXml(const NXMLItem& element) {
    NButton::LoadFromXml(element);
    NColor color;
    if (NReadDescriptionColor(element, kColorAttribute, color))
        SetColor(color);
}

bool NColorButton::SaveState(NXMLItem& item) {
    NControlWriteLock lock(*this);
    NButton::SaveState(item);
    item.SetAttribute(kColorAttribute, NColorToHexText(color_.Get()));
    return true;
}

void NColorButton::LoadState(const NXMLItem& item) {
    NControlWriteLock lock(*this);
    NButton::LoadState(item);
    // The present colour is the fallback text, so a state without the attribute leaves the shown
    // colour as it is.
    const NString text = item.GetAttributeOr(kColorAttribute, NColorToHexText(color_.Get()));
    SetColor(NColorFromHexText(text));
}

void NColorButton::SetColor(const NValueOrReference<NColor>& color) {
    NControlWriteLock lock(*this);
    // The address and the value are both remembered, because Apply may switch to another variable
    // or overwrite the same one. The value has to be copied first: after an overwrite, the old
    // address already shows the new colour.
    const NColor* before = &color_.Get();
    const NColor old = *before;
    color_.Apply(color);
    if (&color_.Get() != before || color_.Get() != old)
        InvalidateInWindow();
}

NColor NColorButton::GetColor() const {
    NControlReadLock lock(*this);
    return color_.Get();
}
