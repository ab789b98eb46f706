#include "gui/system/NMessageLoopCounter.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "gui/system/NWindowSystem.h"

#include <thread>

NMessageLoopCounter::NMessageLoopCounter(NWindowSystem& system, Mode mode) : system_(system), mode_(mode) {
    NSynchronizerLocker guard(system_.counterLock_);
    const std::thread::id self = std::this_thread::get_id();
    if (mode_ == Mode::CheckOnly) {
        if (system_.loopCount_ > 0 && system_.loopOwner_ != self)
            throw NException(NTranslate("MessageLoopCounter not available."));
        return;
    }
    ++system_.loopCount_;
    system_.loopOwner_ = self;
}

NMessageLoopCounter::~NMessageLoopCounter() {
    if (mode_ == Mode::CheckOnly)
        return;
    NSynchronizerLocker guard(system_.counterLock_);
    --system_.loopCount_;
}
