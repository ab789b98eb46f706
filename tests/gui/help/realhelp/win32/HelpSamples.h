// A small equalizer-like panel whose controls explain themselves, as the help pages of these programs
// show it.
#pragma once

#include "gui/controls/NControl.h"

/// Fills `window` with a captioned section of four knobs; the section and its own usage help explain
/// them, each knob has a help text and the knobs' usage lines. The section; `firstKnob` the first knob.
NControl& AddHelpedSection(NWindow& window, NControl*& firstKnob);
