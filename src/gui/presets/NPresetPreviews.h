#pragma once

class NContentRef;
class NControl;
class NXMLItem;

/// The picture of a colour preset for the preset window and menu: a bitmap of 48 x 24 (converted by
/// `presetWindow`'s style, the default style without one) filled with the preset's "value" (RRGGBBAA, as
/// `NColorFromHexText` reads it; an empty or missing value gives what it makes of an empty text), which
/// `content` shows and owns. False, with `content` untouched, when no bitmap could be made.
bool NMakeColorPresetPreview(const NXMLItem& preset, NContentRef& content, NControl* presetWindow);
