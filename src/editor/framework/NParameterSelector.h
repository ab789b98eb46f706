#pragma once

#include <cstdint>

class NAudioPlugin;
class NControl;
class NControlWatch;
class NStringListBoxWithTreeWindow;

/// Fills a tree chooser with every parameter of `plugin` that hosts see: each identifier is split at
/// " - " into group names and the entry's text ("MIDI controllers - Controller 1 Enabled" lies under the
/// group "MIDI controllers"; an identifier without " - " under the root). Groups are matched without
/// regard to case and made once, each the last child of its parent. An entry's id is its parameter index.
void NFillParameterSelector(NStringListBoxWithTreeWindow& selector, NAudioPlugin& plugin);

/// The parameter selector: the tree chooser "Select parameter" (window id "ParameterSelector", root
/// "Global", keeping only its placement) over `plugin`'s parameters, `current` selected when it is one
/// of them, shown modally beside `anchor` and owned by its window. The chosen parameter's index after OK;
/// -1 after Cancel, Escape, the close box, or a close from outside: while the chooser is shown, `shown`
/// (when given) watches it, so that its caller can end it with `CloseWindow(kModalCancelled)`. Nothing is
/// written to `shown` after the loop, which may have deleted its holder: the watch reads as none once the
/// chooser is gone, and the caller clears it after checking that it is still alive. GUI thread.
int32_t NSelectParameter(NControl& anchor, NAudioPlugin& plugin, int32_t current,
                         NControlWatch* shown = nullptr);
