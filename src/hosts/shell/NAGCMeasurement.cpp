#include "hosts/shell/NAGCMeasurement.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/system/NWindows.h"
#include "hosts/shell/NNimbrelAudioEffectPlugin.h"

#include <cmath>
#include <utility>

NAGCMeasurementWindow::NAGCMeasurementWindow(NControl* owner, int32_t steps, int32_t stepMs,
                                             std::function<void()> measured)
    : NProgressWindow(
          NMakeTextContent(NTranslate("Keep the audio playing in your host while the plug-in listens.")),
          owner, 0.0, static_cast<double>(steps), 0.0, false, 1,
          NTranslate("Computing optimal output gain using AGC"), Title::Caption),
      steps_(steps), stepMs_(stepMs), measured_(std::move(measured)) {}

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
    // The bar's repaint runs the messages that wait, a late tick among them, which comes here again: each
    // call acts on its own step, and only the last step's ends the measurement.
    const int32_t step = ++done_;
    SetProgress(static_cast<double>(step));
    if (step % 10 == 0)
        UpdateStatistics();
    if (step == steps_) {
        StopTimer();
        if (measured_)
            measured_();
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
        // The measured gain goes in as the window closes, so that the editor shows it from then on.
        bool measured = false;
        bool folded = false;
        const auto fold = [&] {
            NCatchAll("NNimbrelAudioEffectPlugin::OnSetAGC", [&] {
                // The stage starts at 0 and reports its first gain with the first processed block.
                const double factor = GetGainCompensation().CurrentGain();
                measured = factor > 0.0 && std::isfinite(factor);
                if (!measured)
                    return;
                folded = ApplyGainCorrection(factor);
                editor.UpdateWindowNow();
            });
        };
        int32_t result = kModalCancelled;
        {
            ForcedCursor cursor;
            NAGCMeasurementWindow window(&editor, kAGCSteps, kAGCStepMs, fold);
            result = RunModal(window, &editor);
        }
        if (life.expired() || result != kModalAccepted)
            return;
        if (!measured) {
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
        if (folded)
            SendAllParametersToHost();
    });
}
