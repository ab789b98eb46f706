#pragma once

#include <cstdint>

class NControl;
class NDrawer;
class NTexturedStyle;

// The painters of the kinds whose look follows a value: check boxes (radio buttons when grouped), trackers
// and progress bars, rotators, knobs and scroll bars. `NTexturedStyle::PaintControl` calls them for the
// control's draw state (`NDrawStateBits`); each paints into {0, 0, W - 1, H - 1} of the control's effective
// size through the drawer, so the drawer's origin and clip rectangle hold as for any drawer operation. A
// control of the kind that is not of the widget class gets the parts that need no widget data (its
// background); a part whose element has no image is skipped. GUI thread only; nothing here throws for
// missing images.

void NPaintTexturedCheckBox(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState);
/// Trackers (with their value button when both the style and the control ask for one) and progress bars.
void NPaintTexturedRangeBar(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState);
void NPaintTexturedRotator(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState);
void NPaintTexturedKnob(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState);
void NPaintTexturedScrollBar(NTexturedStyle& style, NControl& control, NDrawer& drawer, uint8_t drawState);
