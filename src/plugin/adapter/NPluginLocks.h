#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "plugin/audio/NAudioPlugin.h"

/// Holds a plug-in's processing and plug-in lock, taken in that order and released in reverse: what a
/// genuine reconfiguration (set-up, random settings) holds, so that no block sees half of it. Blocks
/// meanwhile are silent, so nothing that can be prepared aside is done under it. Not the editor lock: an
/// editor build holds that one for as long as it takes, and the blocks would stay silent as long.
class NPluginLocks {
public:
    explicit NPluginLocks(NAudioPlugin& plugin)
        : processing_(plugin.GetProcessingLock()), plugin_(plugin.GetPluginLock()) {}

    NPluginLocks(const NPluginLocks&) = delete;
    NPluginLocks& operator=(const NPluginLocks&) = delete;

private:
    NSynchronizerLocker processing_;
    NSynchronizerLocker plugin_;
};
