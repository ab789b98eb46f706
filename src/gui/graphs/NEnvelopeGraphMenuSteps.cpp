/*
 * Runs the step sequencer as a nested modal window on copies of the graph's steps, and turns them
 * into envelope points only on acceptance.
 */
#include "foundation/NTranslate.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NModalLoops.h"
#include "gui/graphs/NEnvelopeGraph.h"
#include "gui/graphs/NEnvelopeGraphMenu.h"
#include "gui/graphs/NStepSequencerEditor.h"

#include <array>

bool NEnvelopeGraphMenu::RunStepSequencer() {
    graph_.PrepareStepSequence();
    // The window edits copies: the graph may go while it runs, and takes the steps back only if it lives.
    int32_t count = graph_.GetStepCount();
    std::array<float, NEnvelopeGraph::kMaxSteps> values = graph_.GetStepValues();
    int32_t result = kModalCancelled;
    double minY = 0.0;
    double maxY = 1.0;
    {
        // Held just to read the range, so the lock is free again before the modal loop starts.
        NSynchronizerLocker locker(graph_.GetEnvelopeLock());
        const NEnvelope& envelope = graph_.GetEnvelope();
        minY = envelope.GetMinY();
        maxY = envelope.GetMaxY();
    }
    {
        NStepSequencerEditor window("EnvelopeStepSequencerEditor", NTranslate(NString("Step sequencer")),
                                    count, values.data(), nullptr, nullptr);
        window.GetGraph().SetRange(minY, maxY);
        window.GetGraph().SetResetValue(graph_.GetFillBase());
        window.UseStyleOf(this);
        const NControlWatch self = Watch();
        result = NRunModal(window, this);
        // The menu itself may be gone after the loop, so `self` is tested first: `OwnerAlive`
        // reads members.
        if (!self.IsAlive() || !OwnerAlive())
            return false;
    }
    // Precedes the result check, so a cancel also writes the copies back but leaves the envelope's
    // points alone.
    graph_.SetStepCount(count);
    graph_.GetStepValues() = values;
    if (result != kModalAccepted)
        return false;
    ApplyStepSequence();
    return true;
}
