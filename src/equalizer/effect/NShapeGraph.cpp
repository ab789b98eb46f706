#include "equalizer/effect/NShapeGraph.h"

void NShapeGraph::CallChangeHandlers() {
    if (observer_ != nullptr)
        observer_(observerContext_);
}

void NShapeGraph::SetChangeObserver(ChangeObserver observer, void* context) noexcept {
    observer_ = observer;
    observerContext_ = context;
}

void NShapeGraph::SetHoverText(HoverTextFunction function, const void* context) noexcept {
    hoverText_ = function;
    hoverContext_ = context;
}

NString NShapeGraph::GetHoverText(double x, double y) const {
    return hoverText_ != nullptr ? hoverText_(hoverContext_, x, y) : NString();
}
