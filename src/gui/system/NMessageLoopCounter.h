#pragma once

#include "foundation/threads/NLock.h"

#include <cstdint>

class NWindowSystem;

/// Counts the window-system operations in progress, so that a system message they cause synchronously
/// skips the event processing that normally follows a message, and a message arriving on another thread
/// meanwhile is refused instead of running into them.
///
/// The counting form surrounds an operation; the checking form, used by the message handler, throws
/// `NException` "MessageLoopCounter not available." when another thread is inside one.
class NMessageLoopCounter {
public:
    enum class Mode : bool { Count, CheckOnly };

    NMessageLoopCounter(NWindowSystem& system, Mode mode);
    ~NMessageLoopCounter();
    NMessageLoopCounter(const NMessageLoopCounter&) = delete;
    NMessageLoopCounter& operator=(const NMessageLoopCounter&) = delete;

private:
    NWindowSystem& system_;
    Mode mode_;
};
