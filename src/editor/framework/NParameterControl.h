#pragma once

#include "foundation/text/NString.h"

#include <cstdint>

class NControl;
class NValue;
struct NParameterDeclaration;

/// The value of a declaration as the panels exchange it with the effect: copied out of the declaration
/// under the plug-in lock, or written into it there. Only the field of the declaration's type matters.
struct NParameterValue {
    double number = 0.0;
    int32_t integer = 0;
    int32_t index = 0;
    bool toggle = false;
    NString text;
};

/// The current value of `declaration`; the caller holds the plug-in lock.
NParameterValue NReadDeclarationValue(const NParameterDeclaration& declaration);
/// Stores `value` as the declaration's new value where a host's change would store it (the interpolation
/// value of an interpolating number or integer), clamped into its range; the caller holds the plug-in lock.
void NWriteDeclarationValue(NParameterDeclaration& declaration, const NParameterValue& value);

/// The control made for one declaration of a parameter panel.
struct NParameterControl {
    /// Null for the types that make none (none, group start, button).
    NControl* control = nullptr;
    /// The number, integer or list value the control edits (the control owns it); null for switches and
    /// texts.
    NValue* value = nullptr;
    /// Whether the panel puts a label beside the control: not for knobs and switches, which carry the name.
    bool wantsLabel = true;
};

/// Makes the control that edits `declaration` in `parent`, named by its identifier, for editor mode
/// `editorMode` (0 sliders, 1 knobs, 2 value buttons):
///
/// | type | control |
/// |---|---|
/// | number | a tracker, a knob carrying the name, or a value button, by the mode |
/// | integer | a switcher when `asSwitcher`, otherwise as a number |
/// | list | a selector when `asSelector` (at least 24 pixels high), otherwise a switcher |
/// | switch | a switchable button carrying the name when `asButton`, otherwise a check box |
/// | text | an edit |
///
/// The control edits a value of its own, not the declaration: the panel copies the declaration's value
/// in (`NShowParameterValue`) and writes the control's value back through the effect's lock. Numbers step
/// by 0.05 % and 0.5 % of the range (at least a hundredth of it), map their position squared or to the fourth
/// power as the declaration does, and show their text through the declaration's text function or display
/// format. Numbers and integers with a help text add "Range: … to …, default …" to it. The declaration is
/// read under the caller's plug-in lock and must outlive the control. GUI thread, under the window lock.
NParameterControl NCreateParameterControl(const NParameterDeclaration& declaration, NControl& parent,
                                          int32_t editorMode);

/// Shows `value` in a control made by `NCreateParameterControl` for a declaration of `declaration`'s
/// type, without posting a change.
void NShowParameterValue(const NParameterDeclaration& declaration, const NParameterControl& made,
                         const NParameterValue& value);
/// What the control shows now, for writing into the declaration.
NParameterValue NReadParameterControl(const NParameterDeclaration& declaration,
                                      const NParameterControl& made);

/// The text of value `x` of a number or integer declaration: its text function's (on a copy of the
/// declaration holding x), else its display format's, else the plain number (6 decimals for numbers).
NString NParameterValueText(const NParameterDeclaration& declaration, double x);
