/*
 * Adds a second content block, the label, to a rotary value control. SetLabel makes its copy
 * private and notes whether it has a font of its own; measuring and painting then write the
 * current label font into that copy just before using it, so a later change of the knob's font is
 * picked up there. The label and the value's text split the height into two halves, in the minimal
 * size as in the painting.
 */
#include "gui/widgets/NKnob.h"

#include "foundation/NException.h"
#include "graphics/NDrawer.h"
#include "gui/controls/NControlGuards.h"
#include "gui/styles/NRenderer.h"
#include "gui/styles/NStyle.h"
#include "values/NValue.h"

#include <algorithm>

namespace {

/// Single line, centred both ways: the format of the value's text.
constexpr uint8_t kLabelTextFormat = 25;

} // namespace

NKnob::NKnob(NControl* parent, NString id, NValue* value) : NRotator(parent, std::move(id), value) {
    NSetUpValueControl(*this, NControlType::Knob, 100, 0);
}

NKnob::NKnob(NControl* parent, NString id, NOwnedPointer<NValue> value)
    : NRotator(parent, std::move(id), std::move(value)) {
    NSetUpValueControl(*this, NControlType::Knob, 100, 0);
}

NKnob::~NKnob() {
    // The label is let go here under the lock; left to the member's own destruction, it would go
    // after this body, with the lock already released.
    NSynchronizerLocker contentLock(GetContentLock());
    label_ = NContentRef();
}

void NKnob::SetLabel(NContentRef label) {
    {
        NControlContentLock lock(*this, true);
        label_ = std::move(label);
        if (label_) {
            NContentData& data = label_.MakePrivate();
            // Must be noted now: ApplyLabelFont later overwrites the font id, after which
            // kControlFont could no longer be found there.
            labelFollowsFont_ = data.GetFontId() == NContentData::kControlFont;
            data.SetTextFormat(kLabelTextFormat);
        }
    }
    InvalidateInWindow();
}

NContentRef NKnob::GetLabel() {
    NControlContentLock lock(*this);
    return label_;
}

NStdFont NKnob::GetLabelFont() const noexcept {
    return GetFont() == NStdFont::Normal ? NStdFont::Bold : GetFont();
}

void NKnob::ApplyLabelFont() {
    if (label_ && labelFollowsFont_)
        label_.MakePrivate().SetFontId(static_cast<int32_t>(GetLabelFont()));
}

bool NKnob::IsInTextArea(NPoint point) {
    // With a height of 40, x = 40 still belongs to the knob and x = 41 to the text.
    return point.x > GetHeight() && NRectContainsPoint(GetClientRectangle(), point);
}

void NKnob::GetMinimalContentSize(int32_t& width, int32_t& height) {
    Actualise();
    NRotator::GetMinimalContentSize(width, height);
    // Takes the maximum with the value's size, so it has to run before the doubling: a value of 40
    // x 12 and a label of 60 x 14 give 60 x 28.
    FitLabel(width, height);
    // The label and the value each take a half, also while there is no label.
    height *= 2;
}

void NKnob::FitLabel(int32_t& width, int32_t& height) {
    NStyle* style = GetStyle();
    NRenderer* renderer = style != nullptr ? style->GetRenderer() : nullptr;
    // Without a renderer or a drawer the size stays that of the value alone, and the caller still
    // doubles its height.
    if (renderer == nullptr)
        return;
    std::unique_ptr<NDrawer> drawer = renderer->CreateControlDrawer(*this);
    if (!drawer)
        return;
    {
        NControlContentLock lock(*this, true);
        if (label_) {
            ApplyLabelFont();
            int32_t labelWidth = 0;
            int32_t labelHeight = 0;
            label_->GetSize(*drawer, labelWidth, labelHeight);
            width = std::max(width, labelWidth);
            height = std::max(height, labelHeight);
        }
    }
    NCatchAll("NKnob::GetMinimalContentSize", [&] { NReleaseControlDrawer(*this, std::move(drawer)); });
}

void NKnob::Paint(NDrawer& drawer) {
    NControlContentLock lock(*this);
    const NRect area = GetContentRectangle();
    // Integer division: a top of 0 and a bottom of 41 give 20, so the label ends at 20 and the
    // value takes 20 to 41.
    const int32_t middle = (area.top + area.bottom) / 2;
    if (label_) {
        ApplyLabelFont();
        label_->Paint(drawer, {area.left, area.top, area.right, middle});
    }
    if (const NContentRef* content = GetContentPointer(); content != nullptr && *content)
        (*content)->Paint(drawer, {area.left, middle, area.right, area.bottom});
}

uint8_t NKnob::GetPlasticDirections() {
    return kPlasticWidth;
}
