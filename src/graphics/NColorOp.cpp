#include "graphics/NColorOp.h"

#include "values/NEnumParsers.h"

NString NColorOpName(NColorOp op) {
    // One table of names serves the style files' parser and this.
    return NEnumNamesOf(NEnumKind::ColorOp).GetName(static_cast<int>(op));
}
