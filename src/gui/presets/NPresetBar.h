#pragma once

class NCaptionButton;
class NControl;
class NPresetManagerBase;

// The preset bar: caption buttons through which the window or panel that edits a presettable object
// reaches the presets of its manager. The owner builds the bar once, when it is built, and registers how
// its presets are shown with the manager's view (`NPresetView`); the buttons are caption buttons of the
// owner's control, which owns them, and they act on the manager the click's control belongs to:
//
// - "Random" (`NAddRandomButton`): settings mixed from stored presets (`LoadRandomPreset`), not stored.
// - "presetbutton" ("Presets" beside the "process" icon; the icon alone in a compact bar): opens the
//   preset window (`NShowPresetWindow`); with Ctrl held it loads one whole preset drawn at random
//   instead (`SelectRandomPreset`). In menu mode it shows the preset menu (`NShowPresetMenu`) instead,
//   and the preset window when the user chooses "Edit" there; Ctrl plays no part then.
// - "presetprevious", "presetnext" (full bar only): the preset before or after the current one in library
//   order, wrapping at both ends (`StepPreset`).
//
// Each call's last button ends a group, so that the caption leaves a gap after it: an owner with a
// Random button adds it first and then the preset buttons, which makes two groups. The bar never changes
// its buttons after building them.
//
// A load that fails on a damaged preset shows its message in the error box owned by the control ("The
// preset could not be read." when it has none); an empty or unreadable library makes the arrows and Ctrl
// do nothing. The buttons may outlive the manager (it may be a member the owner destroys first): a click
// then does nothing. GUI thread only.

/// Adds "presetbutton" and, with `full`, "presetprevious" and "presetnext" to `control`'s caption for
/// `manager`; the view remembers the presets button, which is returned for the owner to adjust.
NCaptionButton& NAddPresetButtons(NPresetManagerBase& manager, NControl& control, bool full, bool menuMode);

/// Adds "Random" to `control`'s caption for `manager`; the view remembers it until the preset buttons
/// follow.
void NAddRandomButton(NPresetManagerBase& manager, NControl& control);
