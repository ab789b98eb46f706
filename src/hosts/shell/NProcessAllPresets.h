#pragma once

#include <cstdint>

class NControl;
class NNimbrelAudioEffectPlugin;

/// The maker's maintenance run over the plug-in's own preset library (the editor's Set button with Ctrl,
/// Alt and Shift held): every preset is loaded in library order, the gain compensation measures the audio
/// the host plays for `NGetPresetBatchWait` milliseconds with a window of 3 s, the output gain is
/// corrected by the measured gain, and the preset is stored back under its name, the library file written
/// each time.
///
/// A progress window "Processing presets" owned by `editor` shows the run and offers Cancel; while a
/// preset is measured it keeps painting and answering (the editor takes no input meanwhile). Cancel stops
/// before the next preset; the preset being measured is left as it was. A preset that cannot be loaded
/// (damaged, or declined by the plug-in) is skipped and left as it was, and so is one during whose measure
/// the host played less than the gain compensation's window of audio (stopped, or bypassing the plug-in);
/// the presets skipped are named in the error box at the end, together with a failure that ended the run
/// (a library that cannot be written, or one whose presets another instance added, deleted or moved
/// while a preset was measured: the run stops there rather than store into another preset). A library
/// that exists but does not read shows its error and runs nothing. The gain compensation's switch and window
/// length are restored on every way out, and processing is set up again for them.
///
/// When the host closes the editor meanwhile, the run stops before the next preset without a box; when it
/// deletes the plug-in, nothing of it is touched again. GUI thread.
void NProcessAllPresetsWithAGC(NNimbrelAudioEffectPlugin& shell, NControl* editor);

/// How long each preset is measured, in milliseconds: 5000 unless a test set another.
int32_t NGetPresetBatchWait() noexcept;
/// For tests only: each preset is measured `milliseconds` from now on (at least 1); 0 restores 5000.
void NSetPresetBatchWaitForTesting(int32_t milliseconds) noexcept;
