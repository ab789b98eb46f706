#include "gui/system/NMessageLoopCounter.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/system/NWindowSystem.h"

namespace {

/// The counted operations in progress on this thread. Another thread's operations are the system's count
/// less these, whichever thread came or went last.
thread_local int32_t tOwnLoops = 0;

} // namespace

NMessageLoopCounter::NMessageLoopCounter(NWindowSystem& system, Mode mode) : system_(system), mode_(mode) {
    NSynchronizerLocker guard(system_.counterLock_);
    if (mode_ == Mode::CheckOnly) {
        if (system_.loopCount_ - tOwnLoops > 0)
            throw NException(NTranslate("MessageLoopCounter not available."));
        return;
    }
    ++system_.loopCount_;
    ++tOwnLoops;
}

NMessageLoopCounter::~NMessageLoopCounter() {
    if (mode_ == Mode::CheckOnly)
        return;
    NSynchronizerLocker guard(system_.counterLock_);
    --system_.loopCount_;
    --tOwnLoops;
}
