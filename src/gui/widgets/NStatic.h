#pragma once

#include "gui/controls/NContentData.h"
#include "gui/controls/NControlContent.h"

#include <cstdint>

// The passive controls forms are built from. They take no input of their own (no tab stop; the pointer
// shows the cursor of the form under them), post nothing and keep no state beyond the control's; their
// look is the style's.

/// Shows a content (text, icon, bitmap or rich text). It keeps its natural width unless it grows (`grow`:
/// it takes its share of the free width of its layout row); it fills its slot's height.
class NStatic : public NControlContent {
public:
    NStatic(NControl* parent, NString id, NContentRef content, bool grow = false);
    /// A text label.
    NStatic(NControl* parent, NString id, const NString& text, bool grow = false);
};

/// A text that wraps to the width it is given and whose height follows the wrapped text; it grows in both
/// directions.
class NStaticMultiLine : public NStatic {
public:
    /// `textFormat` as for `NMakeTextContent`, without its single-line bit.
    NStaticMultiLine(NControl* parent, NString id, const NString& text,
                     uint8_t textFormat = NContentData::kBuilderTextFormat);
};

/// An empty control that holds children and layouts, with the style's panel frame or (`frame` false)
/// nothing painted of its own. Help gathers its children's texts under it.
class NPanel : public NControl {
public:
    NPanel(NControl* parent, NString id, bool frame);
};

/// Keeps free space of a fixed size in a layout: its minimal client size is `size` and it never grows.
/// Paints nothing.
class NSpacer : public NControl {
public:
    NSpacer(NControl* parent, NString id, NSize size);
};

/// A frameless panel that lays out and scrolls a form: its scroll offsets (`NControl::SetScrollOffset`)
/// shift its children. A scroller holds one.
class NContainer : public NPanel {
public:
    NContainer(NControl* parent, NString id);
};
