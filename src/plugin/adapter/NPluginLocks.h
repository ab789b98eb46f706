#pragma once

#include "foundation/threads/NSynchronizer.h"
#include "plugin/audio/NAudioPlugin.h"

/// Holds a plug-in's processing, editor and plug-in lock, taken in that order and released in reverse:
/// what a genuine reconfiguration (set-up, random settings) holds, so that no block sees half of it. Blocks
/// meanwhile are silent, so nothing that can be prepared aside is done under it.
class NPluginLocks {
public:
    explicit NPluginLocks(NAudioPlugin& plugin)
        : processing_(plugin.GetProcessingLock()), editor_(plugin.GetEditorLock()),
          plugin_(plugin.GetPluginLock()) {}

    NPluginLocks(const NPluginLocks&) = delete;
    NPluginLocks& operator=(const NPluginLocks&) = delete;

private:
    NSynchronizerLocker processing_;
    NSynchronizerLocker editor_;
    NSynchronizerLocker plugin_;
};
