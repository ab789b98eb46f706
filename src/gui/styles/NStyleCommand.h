#pragma once

class NAudioPlugin;
class NControl;

/// The editor's Style command: the user changes the window manager's default style in its configuration
/// window (owned by `editor`), the style's settings are written to "Style.cfg" (also when the user
/// cancelled), and the host is asked to give the editor window the editor's size, its collapsed size while
/// it is collapsed, since the new style may have changed it. An editor deleted while the window is open
/// (the host deleting the plug-in) is not touched again.
///
/// GUI thread. Lets no exception out: an `NException` is dropped (the old "Style.cfg" then stays whole);
/// any other is reported as "SYSTEM EXCEPTION! NSpecialEventTarget::OnEditStyle". Nothing without a window
/// manager or a module.
void NRunStyleCommand(NAudioPlugin& plugin, NControl& editor) noexcept;
