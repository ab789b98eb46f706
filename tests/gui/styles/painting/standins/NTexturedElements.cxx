// Temporary: the element records' choices that painting uses, until the records' own code is in the library.

#include "gui/styles/NTexturedElements.h"

namespace {

bool IsDefined(const NTexturedElement& element, NElementState state) noexcept {
    return element.states[static_cast<size_t>(state)].present;
}

} // namespace

// Tries pressed, then focused, then hovered, and drops to the next when the element does not
// define a state. Pressed, focused and hovered together on an element with only Focused and Normal
// defined end at Focused.
const NTexturedStateImages& NTexturedElement::ChooseState(uint8_t drawState) const noexcept {
    const bool highlighted = (drawState & kDrawHovered) != 0;
    const auto pick = [&](NElementState state) -> const NTexturedStateImages& {
        return states[static_cast<size_t>(state)];
    };
    // A disabled control goes straight to Disabled or Normal; its pressed, focused and hovered
    // bits are not looked at.
    if ((drawState & kDrawEnabled) == 0)
        return IsDefined(*this, NElementState::Disabled) ? pick(NElementState::Disabled)
                                                         : pick(NElementState::Normal);
    if ((drawState & kDrawPressed) != 0) {
        if (highlighted && IsDefined(*this, NElementState::ClickedHighlighted))
            return pick(NElementState::ClickedHighlighted);
        if (IsDefined(*this, NElementState::Clicked))
            return pick(NElementState::Clicked);
    }
    if ((drawState & kDrawFocused) != 0) {
        if (highlighted && IsDefined(*this, NElementState::FocusedHighlighted))
            return pick(NElementState::FocusedHighlighted);
        if (IsDefined(*this, NElementState::Focused))
            return pick(NElementState::Focused);
    }
    if (highlighted && IsDefined(*this, NElementState::Highlighted))
        return pick(NElementState::Highlighted);
    // Normal is the last resort and is returned even when it is not present, so a caller that
    // cares must check `present` itself.
    return pick(NElementState::Normal);
}

// Uses the order of `ChooseState` but no fallback. For pressed and hovered the alpha is that of
// ClickedHighlighted, even where the images come from Clicked because the combined state is
// undefined.
uint8_t NTexturedElement::ChooseAlpha(uint8_t drawState) const noexcept {
    const bool highlighted = (drawState & kDrawHovered) != 0;
    const auto alpha = [&](NElementState state) { return alphas[static_cast<size_t>(state)]; };
    if ((drawState & kDrawEnabled) == 0)
        return alpha(NElementState::Disabled);
    if ((drawState & kDrawPressed) != 0)
        return alpha(highlighted ? NElementState::ClickedHighlighted : NElementState::Clicked);
    if ((drawState & kDrawFocused) != 0)
        return alpha(highlighted ? NElementState::FocusedHighlighted : NElementState::Focused);
    return alpha(highlighted ? NElementState::Highlighted : NElementState::Normal);
}

NSize NTexturedElement::NaturalSize() const noexcept {
    const NTexturedStateImages& normal = states[0];
    // Without images the size comes from the parameters, as for a state that is painted as a plain
    // colour.
    if (normal.images.empty())
        return {normal.parameters.width, normal.parameters.height};
    // Takes the largest minimum on each axis separately, so the result may match no single image:
    // 10 x 4 and 6 x 8 give 10 x 8.
    if (normal.parameters.minimalSizeByCorners) {
        NSize size;
        for (const auto& image : normal.images) {
            size.width = std::max(size.width, image->geometry.minWidth);
            size.height = std::max(size.height, image->geometry.minHeight);
        }
        return size;
    }
    // The last image decides here, whereas `FirstNormalBitmap` returns the first.
    const NBitmap& last = normal.images.back()->bitmap;
    return {last.Width(), last.Height()};
}

// Null when the normal state has no images. Otherwise the pointer refers to a bitmap the element
// holds and is valid only as long as that image stays in it.
const NBitmap* NTexturedElement::FirstNormalBitmap() const noexcept {
    const NTexturedStateImages& normal = states[0];
    return normal.images.empty() ? nullptr : &normal.images.front()->bitmap;
}
