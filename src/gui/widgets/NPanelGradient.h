#pragma once

#include "graphics/NColor.h"
#include "gui/controls/NContentData.h"
#include "gui/styles/NStyleTypes.h"
#include "gui/widgets/NStatic.h"

#include <cstdint>

/// A banner: a static content (text, icon or rich text) over a vertical two-colour gradient of its own,
/// with optional one-pixel lines along its edges; the style paints no frame for it (kind "nobackground").
///
/// Colours: the gradient runs from the top colour to the bottom colour, each an explicit colour when its
/// alpha is not 0, else the style colour of its index (light and dark at first) for the panel's draw
/// state with blue, green and red times its factor (1 at first; a product of 255 or more gives 255, others
/// are truncated); the gradient is opaque. An edge line takes the style colour of its index (-1, the
/// default, draws none) times its factor, with the style's alpha, blended; each line drawn moves that edge
/// of the gradient one pixel inwards. Forms set the public fields after construction.
///
/// Input: a press of the left button posts `changeEvent` (`Activate`) and is not consumed, so the press
/// still reaches what lies under the banner; everything else is handled as by every control. The pointer
/// shows the cursor of what lies under it while `passiveMouse` is set, as for every static; clear it to
/// show the link cursor of a clickable banner.
///
/// GUI thread only; fields are read while painting.
class NPanelGradient : public NStatic {
public:
    static constexpr int32_t kNoLine = -1;

    NPanelGradient(NControl* parent, NString id, NContentRef content);

    /// Posts `changeEvent`.
    virtual void Activate();

    void Paint(NDrawer& drawer) override;
    bool ProcessKeyboardEvent(const NSystemEvent& event) override;
    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override;

    /// `NStdColor` indexes of the gradient's ends.
    int32_t topColorIndex = static_cast<int32_t>(NStdColor::Light);
    int32_t bottomColorIndex = static_cast<int32_t>(NStdColor::Dark);
    /// Used instead of the index while their alpha is not 0.
    NColor explicitTopColor{};
    NColor explicitBottomColor{};
    /// `NStdColor` indexes of the edge lines, or `kNoLine`.
    int32_t leftLineIndex = kNoLine;
    int32_t rightLineIndex = kNoLine;
    int32_t topLineIndex = kNoLine;
    int32_t bottomLineIndex = kNoLine;
    /// Multiply blue, green and red of the style colours.
    float topColorFactor = 1.0F;
    float bottomColorFactor = 1.0F;
    float leftLineFactor = 1.0F;
    float rightLineFactor = 1.0F;
    float topLineFactor = 1.0F;
    float bottomLineFactor = 1.0F;
};

/// A gradient banner from grey (64, 64, 64) to black with white text, the look of progress windows; with
/// `contentBorders` the content keeps 8 pixels from the edges.
class NPanelGradientBlack : public NPanelGradient {
public:
    NPanelGradientBlack(NControl* parent, NString id, NContentRef content, bool contentBorders);
};

/// A gradient banner from dark red (128, 32, 32) to darker red (64, 0, 0) with white text, 5 pixels from
/// the edges.
class NPanelGradientRed : public NPanelGradient {
public:
    NPanelGradientRed(NControl* parent, NString id, NContentRef content);
};
