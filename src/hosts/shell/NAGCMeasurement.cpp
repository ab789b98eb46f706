#include "hosts/shell/NAGCMeasurement.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/system/NWindows.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include <cmath>

NAGCMeasurementWindow::NAGCMeasurementWindow(NControl* owner, int32_t steps, int32_t stepMs)
    : NProgressWindow(
          NMakeTextContent(NTranslate("Keep the audio playing in your host while the plug-in listens.")),
          owner, 0.0, static_cast<double>(steps), 0.0, false, 1,
          NTranslate("Computing optimal output gain using AGC")),
      steps_(steps), stepMs_(stepMs) {}

void NAGCMeasurementWindow::OnPlacementChanged() {
    NProgressWindow::OnPlacementChanged();
    // Once: a window moved or laid out again keeps its pace.
    if (stepTimerStarted_)
        return;
    stepTimerStarted_ = true;
    StartTimer(stepMs_);
}

void NAGCMeasurementWindow::OnTimer() {
    if (done_ >= steps_)
        return;
    ++done_;
    SetProgress(static_cast<double>(done_));
    if (done_ % 10 == 0)
        UpdateStatistics();
    if (done_ >= steps_) {
        StopTimer();
        CloseWindow(kModalAccepted);
    }
}

namespace {

/// The wait cursor while the measurement runs, and the cursor as it was on every way out.
class ForcedCursor {
public:
    ForcedCursor() {
        if (manager_ != nullptr) {
            before_ = manager_->GetForcedCursor();
            manager_->RestoreMouseState(static_cast<int32_t>(NStdCursor::Wait));
        }
    }
    ~ForcedCursor() {
        if (manager_ != nullptr && NGetWindowManager() == manager_)
            manager_->RestoreMouseState(before_);
    }
    ForcedCursor(const ForcedCursor&) = delete;
    ForcedCursor& operator=(const ForcedCursor&) = delete;

private:
    NWindows* manager_ = NGetWindowManager();
    int32_t before_ = -1;
};

} // namespace

void NNimbrelAudioEffectPlugin::OnAGCChange() {
    NCatchAll("NSpecialEventTarget::OnAGCChange", [&] { InitProcessing(); });
}

void NNimbrelAudioEffectPlugin::OnSetAGC(NControl& editor) {
    NCatchAll("NNimbrelAudioEffectPlugin::OnSetAGC", [&] {
        if (IsGainCompensationRequested()) {
            if (ApplyGainCorrection(GetGainCompensation().CurrentGain()))
                SendAllParametersToHost();
            return;
        }
        const std::weak_ptr<const void> life = WatchLife();
        // The switch goes off again, and processing without it, however the measurement ends.
        class SwitchBack {
        public:
            SwitchBack(NNimbrelAudioEffectPlugin& shell, const std::weak_ptr<const void>& life)
                : shell_(shell), life_(life) {}
            ~SwitchBack() { Now(); }
            SwitchBack(const SwitchBack&) = delete;
            SwitchBack& operator=(const SwitchBack&) = delete;
            /// Switches back at once, not again on the way out.
            void Now() {
                if (done_ || life_.expired())
                    return;
                done_ = true;
                NCatchAll("NNimbrelAudioEffectPlugin::OnSetAGC", [&] {
                    shell_.SetGainCompensationRequested(false);
                    shell_.InitProcessing();
                });
            }

        private:
            NNimbrelAudioEffectPlugin& shell_;
            const std::weak_ptr<const void>& life_;
            bool done_ = false;
        };
        SetGainCompensationRequested(true);
        SwitchBack switchBack(*this, life);
        InitProcessing();
        int32_t result = kModalCancelled;
        {
            ForcedCursor cursor;
            NAGCMeasurementWindow window(&editor, kAGCSteps, kAGCStepMs);
            result = RunModal(window, &editor);
        }
        if (life.expired() || result != kModalAccepted)
            return;
        // The stage starts at 0 and reports its first gain with the first processed block.
        const double factor = GetGainCompensation().CurrentGain();
        if (!(factor > 0.0) || !std::isfinite(factor)) {
            // Not while the box waits for the user: the audio goes on uncompensated meanwhile.
            switchBack.Now();
            // The measurement may have ended by itself just as the host closed the editor: no box then.
            if (life.expired() || !IsEditorShown())
                return;
            NShowInformationMessage(NMakeTextContent(NTranslate(
                                        "No audio reached the plug-in while measuring, so the output gain "
                                        "was left unchanged. Start playback in your host and try again.")),
                                    &editor);
            return;
        }
        if (ApplyGainCorrection(factor))
            SendAllParametersToHost();
    });
}
