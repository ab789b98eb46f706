#pragma once

#include <functional>

/// Hands `call` to the GUI thread: it runs at that thread's next processing of posted events (after the
/// window message being handled has returned, or from the host's idle call), in posting order. Any
/// thread. An exception from `call` is reported and goes no further.
void NPostToGUIThread(std::function<void()> call);
