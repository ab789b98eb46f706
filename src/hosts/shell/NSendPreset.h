#pragma once

class NAudioEffectPluginToAudioPluginAdapter;
class NControl;

/// The main menu's "Submit preset": the submission form ("SendPreset") shown modally over `parent`; OK
/// sends the plug-in's current settings as a preset named "TEST " and the form's name, with the author the
/// form describes, to the maker's note endpoint, and shows "Your preset has successfully been submitted."
/// over the form. A submission that fails shows why over `parent`, then the form again as it was, until one
/// succeeds or the user cancels. When `parent` goes while the form or a box is open (the host closed the
/// editor), the command ends there without touching `adapter`. GUI thread; blocks while it posts.
void NSendPreset(NAudioEffectPluginToAudioPluginAdapter& adapter, NControl* parent);
