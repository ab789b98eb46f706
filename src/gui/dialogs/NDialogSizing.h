#pragma once

class NControl;

/// Gives a dialog built at its first width and a height of 1 the size its controls need: the default
/// sizes of their kinds, then the minimal-size pass, which keeps the width where the content reflows and
/// grows the height to the content. For windows that do not detect their minimal size when shown, so
/// that the user cannot make them smaller than their content. GUI thread.
void NFitDialogToContent(NControl& window);
