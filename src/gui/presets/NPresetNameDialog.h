#pragma once

/// Installs the name prompt of new presets (`NSetPresetNameDialog`): the text-entry dialog owned by the
/// prompt's parent control, with the message "Enter name of the new preset", the proposal, Cancel, no
/// caption, every character allowed and no password mask. Installed with the dialogs' services on the
/// window manager (`NInstallDialogServices`). Idempotent.
void NInstallPresetNameDialog() noexcept;
