#include "equalizer/effect/NShapeGraph.h"

void NShapeGraph::CallChangeHandlers() {
    OnChange.Call(NOnNotifyParams{nullptr, GetSender()});
}

void NShapeGraph::SetHoverText(HoverTextFunction function, const void* context) noexcept {
    hoverText_ = function;
    hoverContext_ = context;
}

NString NShapeGraph::GetHoverText(double x, double y) const {
    return hoverText_ != nullptr ? hoverText_(hoverContext_, x, y) : NString();
}
