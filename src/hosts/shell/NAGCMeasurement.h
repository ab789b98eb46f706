#pragma once

#include "gui/dialogs/NProgressWindow.h"

#include <cstdint>
#include <functional>

/// The progress window of the AGC measurement, titled "Computing optimal output gain using AGC" in the
/// style's caption as the editor's other windows are, asking the user to keep the audio playing above a bar
/// of `steps` steps. It runs modally (so that the editor under it takes no input while messages go on being
/// processed). A timer of `stepMs`, started when the window is first placed, advances the bar; after the last
/// step `measured` runs, while the window still shows (what it changes is on screen as the window goes), and
/// the window ends with `kModalAccepted`. It has no Cancel button; its owner's destruction or `CloseWindow`
/// ends it cancelled, without `measured`.
///
/// GUI thread only.
class NAGCMeasurementWindow : public NProgressWindow {
public:
    NAGCMeasurementWindow(NControl* owner, int32_t steps, int32_t stepMs,
                          std::function<void()> measured = {});

    int32_t GetStepsDone() const noexcept { return done_; }

    // NControl.

    void OnPlacementChanged() override;
    /// One step; every tenth also refreshes the time texts.
    void OnTimer() override;

private:
    int32_t steps_;
    int32_t stepMs_;
    std::function<void()> measured_;
    int32_t done_ = 0;
    bool stepTimerStarted_ = false;
};
