#pragma once

#include "foundation/text/NString.h"

class NControl;

/// The separator in front of every help text that `NGatherControlHelp` appends: an empty justified
/// paragraph, one blank line in the current font, after which paragraphs are justified.
inline constexpr const char* kHelpSeparator = "<justify><s/></justify>";

/// What a caller makes of each help text before it is appended (`NReadableHelpText`); null keeps the texts.
using NHelpTextFilter = NString (*)(const NString& text);

/// The help of what `control` holds, as one rich text: the help texts of its caption buttons, then of its
/// visible sub-controls that take part in their parent's help (`NControlState::documented`), in order, each
/// after `kHelpSeparator`. A sub-control that is a group of its own (`NControlState::helpGroup`: windows,
/// panels, containers, compound controls) adds what it holds in turn and no text of its own; another adds
/// its own help text ("info" of its help item). Empty when the control gives no help
/// (`NControlState::help` clear). GUI thread; the controls' help writers take the window lock.
/// The caption panel a style lays over the control's caption is no part of it: its buttons' texts are the
/// caption buttons' own.
NString NGatherControlHelp(NControl& control, NHelpTextFilter filter = nullptr);
