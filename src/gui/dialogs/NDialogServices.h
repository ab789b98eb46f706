#pragma once

class NWindows;

/// Installs the question box, the error box and the text-entry dialogs of this package on `windows`, so
/// that close questions, error reports and typed values work in every window, and the name prompt of new
/// presets. Idempotent; a test installs them on its own window manager the same way.
void NInstallDialogServices(NWindows& windows) noexcept;
