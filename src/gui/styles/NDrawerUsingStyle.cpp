/*
 * Answers a drawer's style questions by passing them to the style together with the bound control
 * and the current draw state. The state is copied from the control once, at construction;
 * SetDrawState changes only this copy, and later icon, bitmap, font, colour and opacity lookups
 * follow it. Control and style are held by pointer and reference, so both must outlive the drawer.
 */
#include "gui/styles/NDrawerUsingStyle.h"

#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NControl.h"
#include "gui/styles/NStyle.h"

template <class D>
NDrawerUsingStyle<D>::NDrawerUsingStyle(NControl* control, NStyle& style) : control_(control), style_(style) {
    // Without a control the draw state stays 0, so GetStateAlpha then yields the disabled opacity.
    if (control_ != nullptr) {
        drawState_ = control_->GetDrawState();
        if (control_->GetState().textShadow)
            D::SetTextShadowStrength(style_.GetTextShadowAlpha(*control_));
    }
}

template <class D> NBitmap* NDrawerUsingStyle<D>::GetStdIconElement(int32_t index) {
    return style_.GetStdIcon(static_cast<NStdIcon>(index), control_, drawState_);
}

template <class D> NBitmap* NDrawerUsingStyle<D>::GetStdBitmapElement(int32_t index) {
    return style_.GetStdBitmap(static_cast<NStdBitmap>(index), control_, drawState_);
}

template <class D> NFont* NDrawerUsingStyle<D>::GetStdFont(int32_t index) {
    NStdFont font = static_cast<NStdFont>(index);
    // The control's font is looked up at each call, so a font changed after construction is picked
    // up.
    if (index == -1)
        font = control_ != nullptr ? control_->GetFont() : NStdFont::Normal;
    return style_.GetStdFont(font, control_, drawState_);
}

template <class D> NColor NDrawerUsingStyle<D>::GetStyleColor(int32_t index) {
    return style_.GetColor(static_cast<NStdColor>(index), control_, drawState_);
}

template <class D> int32_t NDrawerUsingStyle<D>::GetStyleMetric(int32_t index) {
    return style_.GetMetric(static_cast<NStdMetric>(index));
}

template <class D> int32_t NDrawerUsingStyle<D>::GetStateAlpha() {
    return style_.GetMetric((drawState_ & kDrawEnabled) != 0 ? NStdMetric::AlphaEnabled
                                                             : NStdMetric::AlphaDisabled);
}

template <class D> int32_t NDrawerUsingStyle<D>::ScaleX(int32_t length) {
    return style_.ConvertSizeX(length);
}

template <class D> int32_t NDrawerUsingStyle<D>::ScaleY(int32_t length) {
    return style_.ConvertSizeY(length);
}

template <class D> uint8_t NDrawerUsingStyle<D>::GetDrawState() {
    return drawState_;
}

template <class D> void NDrawerUsingStyle<D>::SetDrawState(uint8_t state) {
    drawState_ = state;
}

// The member bodies are visible only here, so a drawer over another base needs its own
// instantiation line to link.
template class NDrawerUsingStyle<NDrawerToNBitmap>;
